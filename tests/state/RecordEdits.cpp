/*
 * Lists edits that each make one decoded save record contradict itself about where its cards lie.
 * Each edit returns the exact error text the reader is expected to give for it. Edited decodes
 * bytes into a new record, applies one edit and encodes the result again, returning the new bytes
 * with the expected text. The helpers look only at deck 0 and read the record as it stands when
 * called, so an edit takes the values for its message from before or after its change as the
 * message needs. Messages number decks from 1, while the record indexes them from 0.
 */
#include "RecordEdits.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace recordedits {

namespace {

std::string Deck0(const SaveRecord& r) {
    // Deck 0 is named "deck 1" together with its section, for example "deck 1 [COMMON 1]".
    return "deck 1 [" + r.game.decks[0].section + "]";
}

// The cards of deck 0 of a pile, by their places.
std::vector<int> Pile(const SaveRecord& r, bool discard) {
    std::vector<int> pile;
    // Any discard flag other than kFalse counts as discarded, and cards at positions below 1
    // belong to neither pile.
    for (int c = 1; c <= r.game.totalCards; ++c)
        if (r.cards[c].deck == 0 && (r.cards[c].inDiscardPile != kFalse) == discard &&
            r.cards[c].pilePosition >= 1)
            pile.push_back(c);
    std::sort(pile.begin(), pile.end(),
              [&](int a, int b) { return r.cards[a].pilePosition < r.cards[b].pilePosition; });
    return pile;
}

std::string CardCount(std::size_t count) {
    return std::to_string(count) + (count == 1 ? " card" : " cards");
}

int CountOfDeck0(const SaveRecord& r) {
    int count = 0;
    // Each comparison adds 0 or 1.
    for (int c = 1; c <= r.game.totalCards; ++c)
        count += r.cards[c].deck == 0;
    return count;
}

// The first card of deck 0's draw pile, checked to be there.
int DrawCard(const SaveRecord& r, std::size_t k = 0) {
    const std::vector<int> pile = Pile(r, false);
    EXPECT_GT(pile.size(), k) << "the record has cards left to draw";
    // Returns the k-th card from the top. When the pile is too short, the failed EXPECT marks the
    // test and card 1 is returned so the edit can still run.
    return pile.size() > k ? pile[k] : 1;
}

} // namespace

std::vector<RecordEdit> ContradictingEdits() {
    return {
        {"a deck size one above its cards",
         [](SaveRecord& r) {
             // The count of deck 0's cards does not depend on the size being changed. With six
             // cards the size becomes 7, and the message reads "holds 6 cards but its size is 7".
             const int held = CountOfDeck0(r);
             r.game.deckSizes[0] = static_cast<std::int16_t>(held + 1);
             return Deck0(r) + " holds " + CardCount(static_cast<std::size_t>(held)) + " but its size is " +
                    std::to_string(held + 1);
         }},
        {"a deck size one below its cards",
         [](SaveRecord& r) {
             const int held = CountOfDeck0(r);
             r.game.deckSizes[0] = static_cast<std::int16_t>(held - 1);
             return Deck0(r) + " holds " + CardCount(static_cast<std::size_t>(held)) + " but its size is " +
                    std::to_string(held - 1);
         }},
        {"a deck size of 0",
         [](SaveRecord& r) {
             r.game.deckSizes[0] = 0;
             return Deck0(r) + " holds " + CardCount(static_cast<std::size_t>(CountOfDeck0(r))) +
                    " but its size is 0";
         }},
        {"a card at pile position -30000",
         [](SaveRecord& r) {
             const int c = DrawCard(r);
             // A position of -30000 puts the card in no place that the place checks accept, since
             // every other flag stays as it was.
             r.cards[c].pilePosition = -30000;
             return "card " + std::to_string(c) +
                    " lies nowhere: it is in no pile, not on the table, in no hand and not eliminated "
                    "(pile position -30000)";
         }},
        {"a card eliminated with a place in its draw pile",
         [](SaveRecord& r) {
             const int c = DrawCard(r);
             r.cards[c].eliminated = kTrue;
             // The message gives the card's draw-pile position, which the edit leaves unchanged.
             return "card " + std::to_string(c) + " is eliminated and also has a place (pile position " +
                    std::to_string(r.cards[c].pilePosition) + ")";
         }},
        {"a discard flag of 2",
         [](SaveRecord& r) {
             const std::vector<int> pile = Pile(r, true);
             EXPECT_FALSE(pile.empty()) << "the record has a discard pile";
             // The edit takes the card at the top of the discard pile, the one with the highest
             // position.
             const int c = pile.empty() ? 1 : pile.back();
             r.cards[c].inDiscardPile = 2;
             return "card " + std::to_string(c) + "'s discard flag is 2, neither true nor false";
         }},
        {"a next discard position above the pile",
         [](SaveRecord& r) {
             const std::size_t cards = Pile(r, true).size();
             // With one discarded card the next discard position is normally 2, so cards + 2 = 3
             // lies one beyond it.
             r.game.nextDiscardPositions[0] = static_cast<std::int16_t>(cards + 2);
             return Deck0(r) + "'s discard pile holds " + CardCount(cards) +
                    " but its next discard position is " + std::to_string(cards + 2);
         }},
        {"two cards at one place of the draw pile",
         [](SaveRecord& r) {
             const int a = DrawCard(r);
             const int b = DrawCard(r, 1);
             // Card b takes card a's place. The message names the lower card number first
             // whichever card moved.
             r.cards[b].pilePosition = r.cards[a].pilePosition;
             return "cards " + std::to_string(std::min(a, b)) + " and " + std::to_string(std::max(a, b)) +
                    " share place " + std::to_string(r.cards[a].pilePosition) + " of " + Deck0(r) +
                    "'s draw pile";
         }},
        {"a card below the draw pile's last place",
         [](SaveRecord& r) {
             const int c = DrawCard(r);
             const int size = r.game.deckSizes[0];
             // The position size + 1 lies one past the pile's last place. The message gives the
             // range from the deck's next draw position to its size.
             r.cards[c].pilePosition = static_cast<std::int16_t>(size + 1);
             return "card " + std::to_string(c) + " lies at place " + std::to_string(size + 1) + " of " +
                    Deck0(r) + "'s draw pile, outside the places " +
                    std::to_string(r.game.nextDrawPositions[0]) + " to " + std::to_string(size) +
                    " left to draw";
         }},
        {"a card in its draw pile and on the table",
         [](SaveRecord& r) {
             const int c = DrawCard(r);
             // The card gets a control on the table while it keeps its draw-pile position.
             r.cards[c].controlIndex = 450;
             return "card " + std::to_string(c) + " is in its draw pile and also on the table";
         }},
        {"a card in play neither on the table nor in a hand",
         [](SaveRecord& r) {
             const int c = DrawCard(r);
             // The card is marked as in play with neither a hand flag nor a change to its control.
             r.cards[c].pilePosition = kPileInPlay;
             return "card " + std::to_string(c) + " is in play but neither on the table nor in a hand";
         }},
    };
}

EditedBytes Edited(const std::string& bytes, const RecordEdit& edit) {
    auto record = NewSaveRecord();
    std::string error;
    // A failed decode or encode is reported through EXPECT, but whatever was produced is still
    // returned so the caller's own checks run.
    EXPECT_TRUE(DecodeSaveRecord(bytes, *record, error)) << error;
    EditedBytes edited;
    edited.contradiction = edit.apply(*record);
    EXPECT_TRUE(EncodeSaveRecord(*record, edited.bytes, error)) << error;
    return edited;
}

} // namespace recordedits
