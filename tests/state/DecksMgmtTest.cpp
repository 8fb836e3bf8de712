// Deck operations on hand-built tables: the three shuffles, finding and listing pile cards, the
// restricted actions, and splitting decks among the players and into parts.
#include "ReaderTestSupport.h"

#include "state/CardStore.h"
#include "state/CardTransitions.h"
#include "state/DecksMgmt.h"
#include "state/EffectMgmt.h"
#include "state/HandMgmt.h"
#include "state/Helpers.h"
#include "state/TableState.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <set>

using readertest::CardPlaceFaults;
using readertest::DrawPile;
using testing::ElementsAre;
using testing::IsEmpty;
using testsupport::MessageRecorder;

namespace {

// Fixture for the deck tests. It resets the reader state before and after each test, names effect
// slots 1 and 2 as kOnHand and kOnPlay, and sets up three players. It seeds the random generator
// with 7, so a shuffle gives the same result on every run. Tests that loop call SetUp again to
// start each pass from a fresh table, since TearDown only runs at the end.
class DecksMgmtTest : public testing::Test {
  protected:
    void SetUp() override {
        readertest::ResetReaderState();
        EffectDef[1].name = kOnHand;
        EffectDef[2].name = kOnPlay;
        Game.effectCount = 2;
        Game.playerCount = 3;
        SeedRandom(7);
    }
    void TearDown() override { readertest::ResetReaderState(); }

    // Adds a deck of n cards numbered on from the last card, at positions 1..n in card order.
    int AddDeck(int n, std::int16_t owner = 0) {
        // The new deck takes the old deckCount as its index, and its cards follow Game.totalCards,
        // counting from 1. For example, AddDeck(4) then AddDeck(3, 2) gives deck 0 cards 1..4 and
        // deck 1 cards 5..7, with firstCard 5, owner 2, section "COMMON 2" and keys d1c1..d1c3.
        const int deck = Game.deckCount++;
        Game.decks[deck].owner = owner;
        Game.decks[deck].section = "COMMON " + std::to_string(deck + 1);
        Game.decks[deck].firstCard = static_cast<std::int16_t>(Game.totalCards + 1);
        for (int i = 1; i <= n; ++i) {
            CardRecord& c = WritableCards()[++Game.totalCards];
            c = NewCardRecord(static_cast<std::int16_t>(deck));
            c.owner = owner;
            c.key = "d" + std::to_string(deck) + "c" + std::to_string(i);
            c.pilePosition = static_cast<std::int16_t>(i);
        }
        Game.deckSizes[deck] = static_cast<std::int16_t>(n);
        // CardsCreated is kept equal to totalCards so that code reading either count sees the same
        // set of cards.
        CardsCreated = Game.totalCards;
        return deck;
    }

    // Slots are counted from 1 as in EffectDef, while the effects array counts from 0, so slot 1
    // (kOnHand) is effects[0].
    static void Give(int card, int slot) {
        WritableCards()[card].effects[static_cast<std::size_t>(slot - 1)] = kTrue;
    }
    static void OnPlay(int card) { Give(card, 2); }
    // Only this card's place changes; draw-pile positions of the other cards are left as they
    // were.
    static void Discarded(int card, int position) {
        WritableCards()[card].inDiscardPile = kTrue;
        WritableCards()[card].pilePosition = static_cast<std::int16_t>(position);
    }
    // Turns card numbers into keys, so that split results show which source card each dealt card
    // came from.
    static std::vector<std::string> Keys(const std::vector<int>& cards) {
        std::vector<std::string> keys;
        for (int card : cards)
            keys.push_back(Cards[card].key);
        return keys;
    }

    // Records the messages raised while a test runs; the split tests expect none, or exactly the
    // "Too many decks" line.
    MessageRecorder messages;
};

// Positions are set in reverse of card order, yet with noReshuffle both the draw-pile shuffle and
// the discard shuffle must give cards 1..5 in card order.
TEST_F(DecksMgmtTest, NoReshuffleKeepsCardOrderInEveryMode) {
    const int deck = AddDeck(5);
    Game.decks[deck].noReshuffle = kTrue;
    for (int card = 1; card <= 5; ++card) // positions run against card order
        WritableCards()[card].pilePosition = static_cast<std::int16_t>(6 - card);
    ShuffleDeck(0, false, true);
    EXPECT_THAT(DrawPile(0), ElementsAre(1, 2, 3, 4, 5));
    // Card 3 is moved into the discard pile first, so the second shuffle must also bring it back
    // into its card-order place.
    Discarded(3, 1);
    ShuffleDeck(0, true, false);
    EXPECT_THAT(DrawPile(0), ElementsAre(1, 2, 3, 4, 5));
}

// Over 20 seeds, only cards 1..4 may be rearranged. Discarded cards 5 and 6 keep discard places 1
// and 2, and card 7 on the table keeps kPileInPlay and control 0.
TEST_F(DecksMgmtTest, DrawPileReshuffleLeavesTheDiscardPileAndTheTable) {
    AddDeck(7);
    Discarded(5, 1);
    Discarded(6, 2);
    WritableCards()[7].pilePosition = kPileInPlay;
    WritableCards()[7].controlIndex = 0;
    for (int seed = 0; seed < 20; ++seed) {
        SeedRandom(seed);
        ShuffleDeck(0, false, true);
        std::vector<int> pile = DrawPile(0);
        // The order depends on the seed, so only the set of cards is compared.
        std::sort(pile.begin(), pile.end());
        EXPECT_THAT(pile, ElementsAre(1, 2, 3, 4));
        EXPECT_TRUE(Cards[5].inDiscardPile && Cards[5].pilePosition == 1);
        EXPECT_TRUE(Cards[6].inDiscardPile && Cards[6].pilePosition == 2);
        EXPECT_EQ(Cards[7].pilePosition, kPileInPlay);
        EXPECT_EQ(Cards[7].controlIndex, 0);
    }
}

// Cards 5 and 6 join cards 1..4, leaving a discard count of 0. Card 7 on the table and card 8 in
// player 2's hand stay where they are.
TEST_F(DecksMgmtTest, DiscardReshuffleJoinsBothPilesAndLeavesHandsAndTable) {
    Game.external_hand = kTrue;
    AddDeck(8);
    Discarded(5, 1);
    Discarded(6, 2);
    WritableCards()[7].pilePosition = kPileInPlay;
    WritableCards()[7].controlIndex = 0;
    WritableCards()[8].pilePosition = kPileInPlay;
    WritableCards()[8].inHand = kTrue;
    WritableCards()[8].owner = 2;
    ShuffleDeck(0, true, false);
    std::vector<int> pile = DrawPile(0);
    std::sort(pile.begin(), pile.end());
    EXPECT_THAT(pile, ElementsAre(1, 2, 3, 4, 5, 6));
    EXPECT_EQ(CountPileCards(0, true), 0);
    EXPECT_EQ(Cards[7].pilePosition, kPileInPlay);
    EXPECT_EQ(Cards[8].pilePosition, kPileInPlay);
    EXPECT_TRUE(Cards[8].inHand);
}

// All six cards start at position 0, as at load. Card 2 is ON_PLAY and card 5 is ON_HAND;
// DealOnHandCards takes card 5 to kPileInPlay. The first shuffle then numbers only cards 1, 3, 4
// and 6, leaves card 2 at 0, and CardPlaceFaults must report no hole in either hand mode.
TEST_F(DecksMgmtTest, FirstShuffleLeavesOnPlayAndHandCardsOutWithoutAGap) {
    // In a game whose hands lie on the table an ON_HAND card has no control at load, so it is in a
    // hand by its flag only; it must neither be counted nor leave a hole in the numbering.
    for (const bool externalHand : {false, true}) {
        SetUp();
        Game.external_hand = ToFlag(externalHand);
        AddDeck(6);
        for (int card = 1; card <= 6; ++card)
            WritableCards()[card].pilePosition = 0;
        OnPlay(2);
        Give(5, 1);
        DealOnHandCards();
        ShuffleDeck(0, false, false);
        std::vector<int> pile = DrawPile(0);
        std::sort(pile.begin(), pile.end());
        EXPECT_THAT(pile, ElementsAre(1, 3, 4, 6)) << externalHand;
        EXPECT_EQ(Cards[2].pilePosition, 0);
        EXPECT_EQ(Cards[5].pilePosition, kPileInPlay);
        EXPECT_THAT(CardPlaceFaults(), IsEmpty()) << externalHand;
    }
}

// Unlike on the first shuffle, a discarded ON_PLAY card must come back at a real draw place, 1 or
// more, and not be parked at 0.
TEST_F(DecksMgmtTest, DiscardedOnPlayCardIsShuffledBackRatherThanLost) {
    AddDeck(4);
    OnPlay(2);
    Discarded(2, 1);
    WritableCards()[3].pilePosition = 2; // closes the pile after card 2 left it
    WritableCards()[4].pilePosition = 3;
    ShuffleDeck(0, true, false);
    EXPECT_FALSE(Cards[2].inDiscardPile);
    EXPECT_GE(Cards[2].pilePosition, 1);
    EXPECT_THAT(CardPlaceFaults(), IsEmpty());
}

// The loop tests both the discard shuffle (true, false) and the draw-pile shuffle (false, true).
// In each, card 2 at position 0 must come back at place 1 or later.
TEST_F(DecksMgmtTest, OnPlayCardPutBackDuringPlayJoinsTheDrawPile) {
    // At load an ON_PLAY card waits at position 0 for the table; once play has started, position 0
    // means "put back, waiting for the shuffle", and the card must not stay hidden there.
    for (const bool withDiscard : {false, true}) {
        SetUp();
        AddDeck(4);
        OnPlay(2);
        WritableCards()[2].pilePosition = 0; // put back from the table
        WritableCards()[3].pilePosition = 2;
        WritableCards()[4].pilePosition = 3;
        Game.GamePhase = kPhasePlaying;
        ShuffleDeck(0, withDiscard, !withDiscard);
        std::vector<int> pile = DrawPile(0);
        std::sort(pile.begin(), pile.end());
        EXPECT_THAT(pile, ElementsAre(1, 2, 3, 4)) << withDiscard;
        EXPECT_GE(Cards[2].pilePosition, 1) << withDiscard;
    }
}

// Card 1 is owned by player 1, is flagged in hand and face up, and is also discarded at place 1.
// Cards 2..4 fill draw places 1..3.
TEST_F(DecksMgmtTest, CardDiscardedFromATableHandIsReshuffledWithItsPileIntoNoHand) {
    // In a game whose hands lie on the table, a card discarded straight from its owner's area
    // keeps its in-hand flag; it lies in the discard pile all the same and must come back.
    AddDeck(4);
    WritableCards()[1].owner = 1;
    WritableCards()[1].inHand = kTrue;
    WritableCards()[1].faceShown = kTrue;
    Discarded(1, 1);
    WritableCards()[2].pilePosition = 1;
    WritableCards()[3].pilePosition = 2;
    WritableCards()[4].pilePosition = 3;
    ShuffleDeck(0, true, false);
    EXPECT_FALSE(Cards[1].inDiscardPile);
    // Back in the draw pile it lies face down in no hand, as the other side's copy of the order
    // leaves it.
    EXPECT_FALSE(Cards[1].inHand);
    EXPECT_FALSE(Cards[1].faceShown);
    std::vector<int> pile = DrawPile(0);
    std::sort(pile.begin(), pile.end());
    EXPECT_THAT(pile, ElementsAre(1, 2, 3, 4));
    EXPECT_EQ(CountPileCards(0, true), 0);
}

// Every card starts at rotation 90. A plain shuffle sets each card to 0, the first entry of
// "0,180". With shuffleAndRotate set, each card gets an angle from the list, and with 30 cards
// under seed 7 both angles appear. ElementsAre works on the set because a std::set is sorted.
TEST_F(DecksMgmtTest, ShuffleAndRotateTurnsCardsToAngleOfTheList) {
    AddDeck(30);
    Game.decks[0].rotate = "0,180";
    for (int card = 1; card <= 30; ++card)
        WritableCards()[card].rotation = 90;
    ShuffleDeck(0, false, true);
    for (int card = 1; card <= 30; ++card)
        EXPECT_EQ(Cards[card].rotation, 0);
    Game.decks[0].shuffleAndRotate = kTrue;
    ShuffleDeck(0, false, true);
    std::set<int> seen;
    for (int card = 1; card <= 30; ++card)
        seen.insert(Cards[card].rotation);
    EXPECT_THAT(seen, ElementsAre(0, 180));
}

// Cards 2 and 3 both lie at place 2 and FindCard returns 2, the lower card. Place 4 holds no card,
// and no card is discarded at place 1, so both of those searches give -1. IsDeckEmpty looks at the
// card at the next draw position: place 3 is within size 4 but empty, so the deck counts as empty;
// place 1 holds card 1; place 5 lies past the size.
TEST_F(DecksMgmtTest, FindCardAndEmptyDeck) {
    AddDeck(4);
    WritableCards()[3].pilePosition = 2; // cards 2 and 3 share place 2
    WritableCards()[4].pilePosition = 5;
    EXPECT_EQ(FindCard(0, 2, false), 2);
    EXPECT_EQ(FindCard(0, 4, false), -1);
    EXPECT_EQ(FindCard(0, 1, true), -1);
    Game.nextDrawPositions[0] = 3; // inside the size, but no card lies there
    EXPECT_TRUE(IsDeckEmpty(0));
    Game.nextDrawPositions[0] = 1;
    EXPECT_FALSE(IsDeckEmpty(0));
    Game.nextDrawPositions[0] = 5;
    EXPECT_TRUE(IsDeckEmpty(0));
}

// The listing starts at the next draw position and skips face-shown card 2. With a maximum of 2 it
// stops after cards 1 and 3. A start past the last place, or a deck number that does not exist,
// gives an empty list.
TEST_F(DecksMgmtTest, ListDrawPileCardsPassesOverFaceUpCardsAndStopsAtTheMaximum) {
    AddDeck(6);
    WritableCards()[2].faceShown = kTrue;
    Game.nextDrawPositions[0] = 1;
    EXPECT_THAT(ListDrawPileCards(0, 501), ElementsAre(1, 3, 4, 5, 6));
    EXPECT_THAT(ListDrawPileCards(0, 2), ElementsAre(1, 3));
    Game.nextDrawPositions[0] = 7;
    EXPECT_THAT(ListDrawPileCards(0, 501), IsEmpty());
    EXPECT_THAT(ListDrawPileCards(12, 501), IsEmpty()) << "no such deck";
}

// Cards 4 and 2 are put in hand in that order, but they are listed as 2, 4. The draw-pile count of
// 3 covers cards 1, 3 and 5 only.
TEST_F(DecksMgmtTest, HandCardsAreListedAndCountedInCardOrder) {
    Game.external_hand = kTrue;
    AddDeck(5);
    for (int card : {4, 2}) {
        WritableCards()[card].inHand = kTrue;
        WritableCards()[card].owner = 2;
        WritableCards()[card].pilePosition = kPileInPlay;
    }
    EXPECT_EQ(CountHandCards(2), 2);
    EXPECT_THAT(ListHandCards(2), ElementsAre(2, 4));
    EXPECT_EQ(CountPileCards(0, false), 3);
}

// One table row: the acting player, the action name, the deck owner, the deck's restricted_actions
// text, the DesignMode and ArbitratorLoggedIn flags, and the expected IsActionAllowed result for
// card 1.
struct ActionCase {
    const char* name;
    std::int16_t player;
    const char* action;
    std::int16_t owner;
    const char* restricted;
    bool design;
    bool arbitrator;
    bool allowed;
};

class ActionTest : public DecksMgmtTest, public testing::WithParamInterface<ActionCase> {};

// The single card takes the deck owner from the row, so the row decides whether the acting player
// owns it.
TEST_P(ActionTest, RestrictionsBindOtherPlayersCards) {
    const ActionCase& c = GetParam();
    AddDeck(1, c.owner);
    Game.decks[0].restricted_actions = c.restricted;
    DesignMode = ToFlag(c.design);
    ArbitratorLoggedIn = ToFlag(c.arbitrator);
    EXPECT_EQ(IsActionAllowed(c.player, c.action, 1), c.allowed);
}

// The table shows these rules. A player may always act on their own card, while a common card
// (owner 0) is barred to every seat. The list is searched as plain text, so "FLIPDISCARD" bars
// FLIP, and blanks or commas change nothing. An action not in the list is allowed. A design
// session or a logged-in arbitrator lifts the bar. TAKE is allowed even when listed, and lowercase
// "flip" does not match "FLIP".
INSTANTIATE_TEST_SUITE_P(
    Cases, ActionTest,
    testing::Values(ActionCase{"OwnCard", 1, "DISCARD", 1, "DISCARD", false, false, true},
                    ActionCase{"CommonCard", 1, "DISCARD", 0, "DISCARD", false, false, false},
                    ActionCase{"CommonCardOtherSeat", 3, "DISCARD", 0, "DISCARD", false, false, false},
                    ActionCase{"OtherPlayersCard", 2, "FLIP", 1, "FLIPDISCARD", false, false, false},
                    ActionCase{"BlankSeparated", 2, "DISCARD", 1, "FLIP DISCARD", false, false, false},
                    ActionCase{"NotRestricted", 2, "ROTATE", 1, "FLIP,DISCARD", false, false, true},
                    ActionCase{"DesignSession", 2, "FLIP", 1, "FLIP", true, false, true},
                    ActionCase{"Arbitrator", 2, "FLIP", 1, "FLIP", false, true, true},
                    ActionCase{"OutsideTheFive", 2, "TAKE", 1, "TAKE", false, false, true},
                    ActionCase{"LowerCaseNameSearchedAsPassed", 2, "flip", 1, "FLIP", false, false, true}),
    [](const testing::TestParamInfo<ActionCase>& info) { return std::string(info.param.name); });

// Ten cards are dealt round three players in pile order: player 1 gets 1, 4, 7 and 10, player 2
// gets 2, 5 and 8, and player 3 gets 3, 6 and 9. Each player gets a new deck named "DECK 1 PLAYER
// n" that they own. The source deck is left at size 0, and each dealt card takes the new owner.
TEST_F(DecksMgmtTest, SplitAmongThreePlayersDealsInTurn) {
    AddDeck(10);
    Game.decks[0].split = kTrue;
    SplitDeckAmongPlayers();
    ASSERT_EQ(Game.deckCount, 4);
    EXPECT_EQ(Game.decks[1].section, "DECK 1 PLAYER 1");
    EXPECT_EQ(Game.decks[1].owner, 1);
    EXPECT_THAT(Keys(DrawPile(1)), ElementsAre("d0c1", "d0c4", "d0c7", "d0c10"));
    EXPECT_THAT(Keys(DrawPile(2)), ElementsAre("d0c2", "d0c5", "d0c8"));
    EXPECT_EQ(Game.deckSizes[0], 0);
    EXPECT_EQ(Game.deckSizes[1], 4);
    EXPECT_EQ(Cards[4].owner, 1);
    EXPECT_THAT(CardPlaceFaults(), IsEmpty());
    EXPECT_THAT(messages.Messages(), IsEmpty());
}

// With one player, deck 1 already exists for that player, so no deck is added. The common cards 1
// and 2 are dealt under its existing three, which brings its size from 3 to 5.
TEST_F(DecksMgmtTest, SplitCardsGoUnderThePlayersDeckWithoutAGap) {
    // The player's deck holds an ON_PLAY card that waits for the table: its size says 3, its draw
    // pile holds 2, and the cards dealt to it must follow at 3 and 4.
    Game.playerCount = 1;
    AddDeck(2);
    Game.decks[0].split = kTrue;
    AddDeck(3, 1);
    OnPlay(5);
    WritableCards()[5].pilePosition = 0;
    SplitDeckAmongPlayers();
    EXPECT_THAT(Keys(DrawPile(1)), ElementsAre("d1c1", "d1c2", "d0c1", "d0c2"));
    EXPECT_EQ(Game.deckSizes[1], 5);
    EXPECT_THAT(CardPlaceFaults(), IsEmpty());
}

// Card 3 is in a hand, and cards 4 and 5 have closed up to places 3 and 4, while the size still
// says 5. Places 1..4 alternate between the players, place 5 is empty and skipped, and deck 0
// keeps size 1 for the hand card.
TEST_F(DecksMgmtTest, SplitPassesOverPlacesWithoutACard) {
    Game.playerCount = 2;
    AddDeck(5);
    Game.decks[0].split = kTrue;
    WritableCards()[3].pilePosition = kPileInPlay; // an ON_HAND card dealt at load
    WritableCards()[3].inHand = kTrue;
    WritableCards()[4].pilePosition = 3;
    WritableCards()[5].pilePosition = 4;
    Game.deckSizes[0] = 5;
    SplitDeckAmongPlayers();
    EXPECT_THAT(Keys(DrawPile(1)), ElementsAre("d0c1", "d0c4"));
    EXPECT_THAT(Keys(DrawPile(2)), ElementsAre("d0c2", "d0c5"));
    EXPECT_EQ(Game.deckSizes[0], 1); // the hand card stays in its deck
    EXPECT_THAT(CardPlaceFaults(), IsEmpty());
}

// Card 3 waits at 0 and is dealt to neither part. The turn alternates over the cards found in
// place order: 1 stays, 2 moves, 4 stays, 5 moves, 6 stays, 7 moves. The new part holds splitCount
// -2, the negated count.
TEST_F(DecksMgmtTest, SplitInTwoLeavesOddPlacesAndMovesEvenOnes) {
    AddDeck(7);
    Game.decks[0].splitCount = 2;
    Game.decks[0].noReshuffle = kTrue;
    WritableCards()[3].pilePosition = 0; // a hole at place 3 does not shift the turn
    OnPlay(3);
    SplitDecks();
    ASSERT_EQ(Game.deckCount, 2);
    EXPECT_EQ(Game.decks[1].splitCount, -2);
    EXPECT_THAT(Keys(DrawPile(0)), ElementsAre("d0c1", "d0c4", "d0c6"));
    EXPECT_THAT(Keys(DrawPile(1)), ElementsAre("d0c2", "d0c5", "d0c7"));
    EXPECT_THAT(CardPlaceFaults(), IsEmpty());
}

// Nine cards are split three ways, and the deal of 10 is shared as 4, 3, 3, with the first part
// taking the remainder. Each new part copies the back and discard images and starts drawing at
// place 1.
TEST_F(DecksMgmtTest, SplitShareTheDealAndTheImages) {
    AddDeck(9);
    Game.decks[0].splitCount = 3;
    Game.decks[0].deal = 10;
    Game.backImages[0] = "back";
    Game.discardImages[0] = "discard";
    SplitDecks();
    ASSERT_EQ(Game.deckCount, 3);
    EXPECT_EQ(Game.decks[0].deal, 4);
    EXPECT_EQ(Game.decks[1].deal, 3);
    EXPECT_EQ(Game.decks[2].deal, 3);
    EXPECT_EQ(Game.decks[2].splitCount, -3);
    EXPECT_EQ(Game.backImages[2], "back");
    EXPECT_EQ(Game.discardImages[1], "discard");
    EXPECT_EQ(Game.nextDrawPositions[2], 1);
    EXPECT_THAT(CardPlaceFaults(), IsEmpty());
}

// Deck 0 plus nine empty decks makes ten, so a four-way split needs three new decks but only two
// fit under kMaxDecks. The sizes of decks 0, 10 and 11 must still add up to 9, so no card is lost.
// After that the table is full, so splitting among players cannot add player decks either, and it
// raises the same message.
TEST_F(DecksMgmtTest, SplittingStopsWhenTheDeckTableIsFull) {
    Game.playerCount = 3;
    AddDeck(9);
    Game.decks[0].splitCount = 4;
    for (int d = 1; d < 10; ++d)
        AddDeck(0);
    SplitDecks(); // room for two parts only
    EXPECT_EQ(Game.deckCount, kMaxDecks);
    EXPECT_THAT(messages.Messages(),
                ElementsAre("Too many decks: [COMMON 1] cannot be split further (at most 12 decks)"));
    EXPECT_EQ(Game.deckSizes[0] + Game.deckSizes[10] + Game.deckSizes[11], 9);
    EXPECT_THAT(CardPlaceFaults(), IsEmpty());

    messages.Clear();
    Game.decks[0].split = kTrue;
    SplitDeckAmongPlayers(); // no player has a deck and there is no room for one
    EXPECT_THAT(messages.Messages(),
                ElementsAre("Too many decks: [COMMON 1] cannot be split further (at most 12 decks)"));
    EXPECT_THAT(CardPlaceFaults(), IsEmpty());
}

// From place 3 on, positions 3, 5 and 7 close up to 3, 4 and 5, keeping their order. Starting at
// 8, past every card, changes nothing.
TEST_F(DecksMgmtTest, CloseDrawPileGapsClosesUpInOrder) {
    AddDeck(3);
    WritableCards()[1].pilePosition = 3;
    WritableCards()[2].pilePosition = 5;
    WritableCards()[3].pilePosition = 7;
    Game.deckSizes[0] = 7;
    CloseDrawPileGaps(0, 3);
    EXPECT_EQ(Cards[1].pilePosition, 3);
    EXPECT_EQ(Cards[2].pilePosition, 4);
    EXPECT_EQ(Cards[3].pilePosition, 5);
    CloseDrawPileGaps(0, 8);
    EXPECT_EQ(Cards[3].pilePosition, 5);
}

// Each n from 1 to 500 must give every number from 1 to n exactly once. Passing true gives 1..n in
// order, and a negative count gives an empty list.
TEST_F(DecksMgmtTest, RandomOrderIsAPermutation) {
    for (int n : {1, 2, 3, 52, 500}) {
        std::vector<std::int16_t> order = BuildRandomOrder(static_cast<std::int16_t>(n), false);
        ASSERT_EQ(order.size(), static_cast<std::size_t>(n));
        std::sort(order.begin(), order.end());
        for (int k = 1; k <= n; ++k)
            ASSERT_EQ(order[static_cast<std::size_t>(k - 1)], k) << n;
    }
    EXPECT_THAT(BuildRandomOrder(4, true), ElementsAre(1, 2, 3, 4));
    EXPECT_THAT(BuildRandomOrder(-3, false), IsEmpty());
}

// Player 2 owns decks 1 and 2 and gets the first, 1. Player 1 owns no deck and gets -1.
TEST_F(DecksMgmtTest, FindPlayerDeckGivesTheFirstDeckOfTheOwner) {
    AddDeck(1);
    AddDeck(1, 2);
    AddDeck(1, 2);
    EXPECT_EQ(FindPlayerDeck(2), 1);
    EXPECT_EQ(FindPlayerDeck(1), -1);
}

} // namespace
