#include "state/CardPlaces.h"

#include "state/SaveRecord.h"

#include <algorithm>
#include <array>
#include <utility>
#include <vector>

namespace {

std::string CardName(int card) {
    return "card " + std::to_string(card);
}

std::string CardCount(std::size_t count) {
    return std::to_string(count) + (count == 1 ? " card" : " cards");
}

std::string DeckName(const GameState& game, int deck) {
    const std::string& section = game.decks[deck].section;
    return "deck " + std::to_string(deck + 1) + (section.empty() ? "" : " [" + section + "]");
}

// A stored flag holds -1 or 0; any other value says neither.
std::string FlagProblem(int card, const char* flag, Flag value) {
    if (value == kTrue || value == kFalse) return {};
    return CardName(card) + "'s " + flag + " flag is " + std::to_string(value) + ", neither true nor false";
}

// The cards of one pile of a deck by their places.
using PilePlaces = std::vector<std::pair<int, int>>; // (place, card)

// Where one card lies; "" when it lies in exactly one place. Cards of a pile are added to it. The
// words are made only for a problem: a sound game of 500 cards is checked at every save.
std::string OneCardProblem(const GameState& game, const CardRecord& c, int card, bool awaitingDeal,
                           std::array<PilePlaces, kMaxDecks>& draw,
                           std::array<PilePlaces, kMaxDecks>& discard) {
    const std::array<std::pair<const char*, Flag>, 3> flags = {
        {{"discard", c.inDiscardPile}, {"eliminated", c.eliminated}, {"hand", c.inHand}}};
    for (const auto& [flag, value] : flags)
        if (std::string problem = FlagProblem(card, flag, value); !problem.empty()) return problem;
    const auto name = [card] { return CardName(card); };
    const bool held = game.external_hand != kFalse && c.inHand != kFalse; // in the hand window
    const bool onTable = IsTableCard(c, game);
    const auto position = [&c] { return " (pile position " + std::to_string(c.pilePosition) + ")"; };
    if (c.eliminated != kFalse) {
        if (c.inDiscardPile != kFalse) return name() + " is eliminated and also in a discard pile";
        if (onTable) return name() + " is eliminated and also on the table";
        if (held) return name() + " is eliminated and also in a hand";
        if (c.pilePosition != kPileEliminated)
            return name() + " is eliminated and also has a place" + position();
        return {};
    }
    if (c.pilePosition == kPileEliminated)
        return name() + " has the place of an eliminated card but is not eliminated";
    if (c.inDiscardPile != kFalse) {
        if (c.pilePosition < 1) return name() + " is in a discard pile without a place in it" + position();
        if (held) return name() + " is in a discard pile and also in a hand";
        discard[static_cast<std::size_t>(c.deck)].emplace_back(c.pilePosition, card);
        return {};
    }
    if (c.pilePosition >= 1) {
        if (onTable) return name() + " is in its draw pile and also on the table";
        if (held) return name() + " is in its draw pile and also in a hand";
        draw[static_cast<std::size_t>(c.deck)].emplace_back(c.pilePosition, card);
        return {};
    }
    if (c.pilePosition == kPileInPlay) {
        // Before the deal an ON_HAND card of a game whose hands lie on the table is in its hand
        // without a control: the deal lays it out.
        if (onTable || held || (awaitingDeal && c.inHand != kFalse && c.controlIndex == -1)) return {};
        return name() + " is in play but neither on the table nor in a hand";
    }
    // An ON_PLAY card waits in its deck for its place on the table.
    if (awaitingDeal && c.pilePosition == 0 && !onTable && !held) return {};
    return name() + " lies nowhere: it is in no pile, not on the table, in no hand and not eliminated" +
           position();
}

// Two cards at one place of a pile; "" when every place holds one card. The pile's name is made
// only for the message.
template <class PileName> std::string SharedPlace(PilePlaces& pile, const PileName& pileName) {
    std::sort(pile.begin(), pile.end());
    for (std::size_t k = 1; k < pile.size(); ++k)
        if (pile[k].first == pile[k - 1].first)
            return "cards " + std::to_string(pile[k - 1].second) + " and " + std::to_string(pile[k].second) +
                   " share place " + std::to_string(pile[k].first) + " of " + pileName();
    return {};
}

// `held` is the number of cards of the game that belong to the deck.
std::string DeckProblem(const GameState& game, int deck, int held, PilePlaces& draw, PilePlaces& discard) {
    const auto name = [&game, deck] { return DeckName(game, deck); };
    const int size = game.deckSizes[deck];
    if (held != size)
        return name() + " holds " + CardCount(static_cast<std::size_t>(held)) + " but its size is " +
               std::to_string(size);

    const int nextDraw = game.nextDrawPositions[deck];
    if (nextDraw < 1 || nextDraw > size + 1)
        return name() + "'s next draw position " + std::to_string(nextDraw) + " lies outside its " +
               std::to_string(size) + " places";
    if (std::string problem = SharedPlace(draw, [&] { return name() + "'s draw pile"; }); !problem.empty())
        return problem;
    for (const auto& [place, card] : draw)
        if (place < nextDraw || place > size)
            return CardName(card) + " lies at place " + std::to_string(place) + " of " + name() +
                   "'s draw pile, outside the places " + std::to_string(nextDraw) + " to " +
                   std::to_string(size) + " left to draw";

    const int nextDiscard = game.nextDiscardPositions[deck];
    if (std::string problem = SharedPlace(discard, [&] { return name() + "'s discard pile"; });
        !problem.empty())
        return problem;
    for (const auto& [place, card] : discard)
        if (place >= nextDiscard)
            return CardName(card) + " lies at place " + std::to_string(place) + " of " + name() +
                   "'s discard pile, not below its next discard position " + std::to_string(nextDiscard);
    if (nextDiscard - 1 != static_cast<int>(discard.size()))
        return name() + "'s discard pile holds " + CardCount(discard.size()) +
               " but its next discard position is " + std::to_string(nextDiscard);
    return {};
}

} // namespace

std::string CardPlaceProblem(const GameState& game, const CardTable& cards, bool awaitingDeal) {
    const int decks = std::clamp<int>(game.deckCount, 0, kMaxDecks);
    const int total = std::clamp<int>(game.totalCards, 0, kMaxCards);
    std::array<PilePlaces, kMaxDecks> draw;
    std::array<PilePlaces, kMaxDecks> discard;
    std::array<int, kMaxDecks> held{};
    for (int card = 1; card <= total; ++card) {
        const CardRecord& c = cards[card];
        if (c.deck < 0 || c.deck >= decks) return CardName(card) + "'s deck is out of range";
        ++held[static_cast<std::size_t>(c.deck)];
        if (std::string problem = OneCardProblem(game, c, card, awaitingDeal, draw, discard);
            !problem.empty())
            return problem;
    }
    for (int deck = 0; deck < decks; ++deck) {
        const auto d = static_cast<std::size_t>(deck);
        if (std::string problem = DeckProblem(game, deck, held[d], draw[d], discard[d]); !problem.empty())
            return problem;
    }
    return {};
}
