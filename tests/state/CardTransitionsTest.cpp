// The card transitions on the model alone, without a window: each leaves the card in exactly one
// place with the flags that place means, keeps the deck's piles numbered, and changes nothing for
// a number that names no card.
#include "ReaderTestSupport.h"

#include "state/CardStore.h"
#include "state/CardTransitions.h"
#include "state/DecksMgmt.h"
#include "state/TableState.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

using readertest::DrawPile;
using testing::ElementsAre;

namespace {

constexpr std::int16_t kDeck = 0;

// Where a card lies, read from its flags; "two places" when the flags contradict each other.
std::string PlaceOf(std::int16_t card) {
    const CardRecord& c = Cards[card];
    std::vector<std::string> places;
    if (c.eliminated != kFalse || c.pilePosition == kPileEliminated) places.push_back("eliminated");
    if (c.inDiscardPile != kFalse) places.push_back("discard pile");
    if (c.inHand != kFalse && c.pilePosition == kPileInPlay) places.push_back("hand");
    if (c.inHand == kFalse && c.inDiscardPile == kFalse && c.pilePosition == kPileInPlay)
        places.push_back("table");
    if (c.inDiscardPile == kFalse && c.eliminated == kFalse && c.pilePosition >= 1 && c.inHand == kFalse)
        places.push_back("draw pile");
    if (c.inDiscardPile == kFalse && c.pilePosition == 0 && c.inHand == kFalse) places.push_back("deck");
    if (places.size() != 1) return std::to_string(places.size()) + " places";
    return places.front();
}

class CardTransitionsTest : public testing::Test {
  protected:
    void SetUp() override {
        readertest::ResetReaderState();
        Game.deckCount = 1;
        Game.playerCount = 2;
        Game.CurrentPlayer = 1;
        Game.decks[kDeck].section = "COMMON 1";
        for (int n = 1; n <= 6; ++n) {
            CardRecord& c = WritableCards()[n];
            c = NewCardRecord(kDeck);
            c.key = "c" + std::to_string(n);
            c.pilePosition = static_cast<std::int16_t>(n);
        }
        Game.totalCards = 6;
        CardsCreated = 6;
        Game.deckSizes[kDeck] = 6;
        Game.nextDrawPositions[kDeck] = 1;
        Game.nextDiscardPositions[kDeck] = 1;
        Game.lastDiscarded[kDeck] = -1;
    }
    void TearDown() override { readertest::ResetReaderState(); }

    // The card lies on the table in the control, as a draw leaves it.
    static void OnTable(std::int16_t card, std::int16_t control) {
        Game.nextDrawPositions[kDeck] = static_cast<std::int16_t>(Game.nextDrawPositions[kDeck] + 1);
        PutOnTable(card, control);
        ShowFace(card, true);
        MarkSelected(card, true);
    }
};

// Every way a card changes place, from the place it starts in: the place it reaches, its control
// and whether its face shows here afterwards.
TEST_F(CardTransitionsTest, EachTransitionLeavesTheCardInOnePlace) {
    struct Case {
        const char* name;
        std::function<void()> act;
        const char* place;
        std::int16_t control;
        bool faceShown;
    };
    const std::vector<Case> cases = {
        {"drawn to the table", [] { OnTable(1, 4); }, "table", 4, true},
        {"discarded from the table",
         [] {
             OnTable(1, 4);
             DiscardCard(1);
         },
         "discard pile", -1, false},
        {"eliminated from the table",
         [] {
             OnTable(1, 4);
             EliminateCard(1);
         },
         "eliminated", -1, false},
        {"eliminated in the draw pile", [] { EliminateCard(1); }, "eliminated", -1, false},
        {"put back into the deck",
         [] {
             OnTable(1, 4);
             LeaveTable(1);
             PutBackIntoDeck(1);
         },
         "deck", -1, false},
        {"taken into a hand",
         [] {
             OnTable(1, 4);
             LeaveTable(1);
             TakeIntoHand(1, 2, 1);
         },
         "hand", 1, true},
        {"drawn into another seat's hand", [] { DrawIntoHand(1, 2, 3, false); }, "hand", 3, true},
        {"held on the table by another seat", [] { HoldOnTable(1, 2, 7); }, "hand", 7, false},
        {"held on the table by this seat", [] { HoldOnTable(1, 1, 7); }, "hand", 7, true},
        {"played from a hand face down",
         [] {
             TakeIntoHand(1, 1, 1);
             PlayFromHand(1, 5, 1, true);
         },
         "table", 5, false},
        {"played from a hand face up",
         [] {
             TakeIntoHand(1, 1, 1);
             PlayFromHand(1, 5, 1, false);
         },
         "table", 5, true},
        {"discarded from a hand",
         [] {
             TakeIntoHand(1, 1, 1);
             DiscardCard(1);
         },
         "discard pile", -1, false},
        {"played back from the discard pile",
         [] {
             OnTable(1, 4);
             DiscardCard(1);
             PlayFromDiscardPile(1, 2);
             PutOnTable(1, 6);
         },
         "table", 6, false},
        {"put under the draw pile from the table",
         [] {
             OnTable(1, 4);
             LeaveTable(1);
             PutUnderDrawPile(1);
         },
         "draw pile", -1, false},
        {"returned to the draw pile by a shuffle",
         [] {
             OnTable(1, 4);
             ReturnToDrawPile(1, 6, 90);
         },
         "draw pile", -1, false},
        {"a held card played out of its owner's area",
         [] {
             HoldOnTable(1, 1, 7);
             HoldInHand(1, false);
         },
         "table", 7, true},
    };
    for (const Case& c : cases) {
        SetUp();
        c.act();
        EXPECT_EQ(PlaceOf(1), c.place) << c.name;
        EXPECT_EQ(Cards[1].controlIndex, c.control) << c.name;
        EXPECT_EQ(Cards[1].faceShown != kFalse, c.faceShown) << c.name;
        if (std::string(c.place) != "table") {
            EXPECT_EQ(Cards[1].selectionMark, -1) << c.name;
        }
    }
}

// A card leaving the table for a pile, a hand or the deck is upright again; a turn on the table
// and a flip's kept face stay with it while it lies there.
TEST_F(CardTransitionsTest, TurnsAndFlipsLastUntilTheCardLeavesTheTable) {
    OnTable(1, 4);
    TurnCard(1, 90);
    EXPECT_TRUE(TurnOver(1));
    EXPECT_EQ(Cards[1].rotation, 90);
    EXPECT_NE(Cards[1].keptFaceDown, kFalse);
    EXPECT_FALSE(TurnOver(1));
    EXPECT_EQ(Cards[1].keptFaceDown, kFalse);
    DiscardCard(1);
    EXPECT_EQ(Cards[1].rotation, 0);

    TurnCard(2, 180);
    TakeIntoHand(2, 1, 1);
    EXPECT_EQ(Cards[2].rotation, 0);
    TurnCard(3, 270);
    PutBackIntoDeck(3);
    EXPECT_EQ(Cards[3].rotation, 0);
}

// Discards stack up: each goes on top, the pile's next place moves on and its top is the last.
// A card that leaves the middle closes the pile up; its top card can go to the bottom.
TEST_F(CardTransitionsTest, TheDiscardPileStaysNumberedFromItsBottom) {
    for (std::int16_t card : {3, 1, 5})
        OnTable(card, card), DiscardCard(card);
    EXPECT_THAT(DiscardPileInOrder(kDeck), ElementsAre(3, 1, 5));
    EXPECT_EQ(Game.nextDiscardPositions[kDeck], 4);
    EXPECT_EQ(Game.lastDiscarded[kDeck], 5);

    EXPECT_TRUE(DiscardTopToBottom(kDeck));
    EXPECT_THAT(DiscardPileInOrder(kDeck), ElementsAre(5, 3, 1));
    EXPECT_EQ(Game.lastDiscarded[kDeck], 1);

    // Card 3 leaves the middle (as a pile viewer's take does); a place still holding a card is
    // not closed.
    EXPECT_FALSE(CloseDiscardPileGap(kDeck, 2));
    TakeIntoHand(3, 1, 1);
    EXPECT_TRUE(CloseDiscardPileGap(kDeck, 2));
    EXPECT_THAT(DiscardPileInOrder(kDeck), ElementsAre(5, 1));
    EXPECT_EQ(Game.nextDiscardPositions[kDeck], 3);
    EXPECT_EQ(Game.lastDiscarded[kDeck], 1);

    // The top played back: the pile's next place is its own and the card below is the top.
    PlayFromDiscardPile(1, 2);
    SettleDiscardPileTop(kDeck);
    EXPECT_THAT(DiscardPileInOrder(kDeck), ElementsAre(5));
    EXPECT_EQ(Game.nextDiscardPositions[kDeck], 2);
    EXPECT_EQ(Game.lastDiscarded[kDeck], 5);
    EXPECT_EQ(Cards[1].owner, 2);
    PlayFromDiscardPile(5, 2);
    SettleDiscardPileTop(kDeck);
    EXPECT_EQ(Game.lastDiscarded[kDeck], -1);
    EXPECT_FALSE(DiscardTopToBottom(kDeck));
}

// Under the draw pile: below its last card where there is room, else the pile closes up from 1
// and the next draw is its top; a pile packed against its bottom keeps its order.
TEST_F(CardTransitionsTest, APileTakesACardUnderItAndPacksAgainstItsBottom) {
    OnTable(2, 1);
    OnTable(6, 2);
    LeaveTable(2);
    PutUnderDrawPile(2);
    EXPECT_THAT(DrawPile(kDeck), ElementsAre(1, 3, 4, 5, 2));
    EXPECT_EQ(Cards[2].pilePosition, 6) << "under the last card, the others where they lay";
    EXPECT_EQ(Cards[3].pilePosition, 3);

    OnTable(1, 3);
    LeaveTable(1);
    PutUnderDrawPile(1);
    EXPECT_THAT(DrawPile(kDeck), ElementsAre(3, 4, 5, 2, 1));
    EXPECT_EQ(Cards[3].pilePosition, 1) << "no room under 6: the pile closed up";
    EXPECT_EQ(Game.nextDrawPositions[kDeck], 1);

    EliminateCard(4);
    PackDrawPile(kDeck);
    EXPECT_THAT(DrawPile(kDeck), ElementsAre(3, 5, 2, 1));
    EXPECT_EQ(Cards[3].pilePosition, 3);
    EXPECT_EQ(Game.nextDrawPositions[kDeck], 3);
}

// A card drawn into a hand from a deck that draws face down is kept face down; whether its face
// shows depends on whose hand window sees it.
TEST_F(CardTransitionsTest, ADrawIntoAHandShowsTheFaceAsTheDeckAndTheSeatSay) {
    struct Case {
        bool deckFaceDown;
        bool seenHere;
        bool faceShown;
        bool keptFaceDown;
    };
    for (const Case& c : std::vector<Case>{{false, false, true, false},
                                           {false, true, true, false},
                                           {true, false, false, true},
                                           {true, true, true, true}}) {
        SetUp();
        Game.decks[kDeck].draw_facedown = ToFlag(c.deckFaceDown);
        DrawIntoHand(1, 2, 1, c.seenHere);
        EXPECT_EQ(Cards[1].faceShown != kFalse, c.faceShown) << c.deckFaceDown << c.seenHere;
        EXPECT_EQ(Cards[1].keptFaceDown != kFalse, c.keptFaceDown) << c.deckFaceDown << c.seenHere;
        EXPECT_EQ(Cards[1].owner, 2);
        EXPECT_EQ(Cards[1].handLeft, 250);
    }
}

// Cards a pile viewer took out of a draw pile are marked until the pile closes up, then in play;
// another deck's marks stay.
TEST_F(CardTransitionsTest, TakesFromAPileAreSettledPerDeck) {
    Game.deckCount = 2;
    WritableCards()[6].deck = 1;
    MarkTakenFromPile(2);
    MarkTakenFromPile(6);
    SettlePileTakes(kDeck);
    EXPECT_EQ(Cards[2].pilePosition, kPileInPlay);
    EXPECT_EQ(Cards[6].pilePosition, kPileTaken);
}

// A number from a file or the other side that names no card changes nothing.
TEST_F(CardTransitionsTest, ANumberThatNamesNoCardChangesNothing) {
    const CardTable before = Cards;
    for (std::int16_t card :
         {std::int16_t{0}, std::int16_t{-1}, std::int16_t{kMaxCards + 1}, std::int16_t{32767}}) {
        LeaveTable(card);
        PutOnTable(card, 3);
        PlayFromHand(card, 3, 1, false);
        PlayFromDiscardPile(card, 1);
        HoldOnTable(card, 1, 3);
        HoldInHand(card, true);
        TakeIntoHand(card, 1, 1);
        TakeIntoHand(card, 1);
        DrawIntoHand(card, 1, 1, true);
        PlaceInHandWindow(card, 1, 10, 10);
        MoveInHandWindow(card, 10, 10);
        DiscardCard(card);
        EliminateCard(card);
        PutUnderDrawPile(card);
        PutBackIntoDeck(card);
        ReturnToDrawPile(card, 1, 0);
        MarkTakenFromPile(card);
        ShowFace(card, true);
        KeepFaceDown(card, true);
        EXPECT_FALSE(TurnOver(card));
        TurnCard(card, 90);
        GiveCard(card, 2);
        MarkSelected(card, true);
    }
    for (std::int16_t deck : {std::int16_t{-1}, std::int16_t{1}, std::int16_t{kMaxDecks}}) {
        PackDrawPile(deck);
        EXPECT_FALSE(DiscardTopToBottom(deck));
        EXPECT_FALSE(CloseDiscardPileGap(deck, 1));
        SettleDiscardPileTop(deck);
    }
    for (int card = 1; card <= kMaxCards; ++card)
        EXPECT_EQ(Cards[card].pilePosition, before[card].pilePosition) << card;
    EXPECT_EQ(Game.nextDrawPositions[kDeck], 1);
}

} // namespace
