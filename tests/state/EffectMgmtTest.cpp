/*
 * Tests reading effect definitions from a game file, looking effects up by name, setting a card's
 * effect flags, and dealing ON_HAND cards with ProcessOnHandCards. Each test writes a game file
 * into a temporary folder, points CurrentGameFile at it and calls LoadEffects, with
 * Model().Reset() before and after. Defined effects fill slots from 1, and ON_HAND and ON_PLAY
 * take the next two slots. The dealing tests build decks with MakeDeck and check draw-pile
 * positions through the local DrawPile, which returns positions rather than card numbers.
 */
#include "TestSupport.h"

#include "state/CardStore.h"
#include "state/EffectMgmt.h"
#include "state/Model.h"
#include "state/PropertyMgmt.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

namespace {

// The [SPY] section is written in capitals for the effect named "Spy", and its params must still
// be read. The test expects discard=True to give kTrue and discard=yes to give kFalse.
const char* const kTwoEffects =
    "[EFFECTS]\nnum_effects=2\neffect1=peek\neffect2=Spy\n"
    "[peek]\nroutine=show_deck\nparams=3\nlabel=Peek at the deck\ndiscard=True\n"
    "[SPY]\nroutine=show_hand\nparams=ShowHidden,TakeCard\nlabel=Spy\ndiscard=yes\n";

class EffectMgmtTest : public ::testing::Test {
  protected:
    void SetUp() override { Model().Reset(); }
    void TearDown() override { Model().Reset(); }

    // The path is joined with a backslash. Every call replaces the effects of the previous load.
    void LoadFrom(const std::string& name, const std::string& text) {
        folder_.Write(name, text);
        CurrentGameFile = folder_.Path() + "\\" + name;
        LoadEffects();
    }

    testsupport::TempProgramFolder folder_;
};

} // namespace

// A file with no [EFFECTS] section leaves only the built-in effects in slots 1 and 2, each using
// its own name as the routine, with an empty label and discard off. Slot 3 stays empty.
TEST_F(EffectMgmtTest, WithoutDefinedEffectsTheTableHoldsTheTwoBuiltInOnes) {
    LoadFrom("none.game", "[GAME]\nplayers=2\n");
    EXPECT_EQ(Game.effectCount, 2);
    EXPECT_EQ(EffectDef[1].name, "ON_HAND");
    EXPECT_EQ(EffectDef[1].routine, "ON_HAND");
    EXPECT_EQ(EffectDef[2].name, "ON_PLAY");
    EXPECT_EQ(EffectDef[2].routine, "ON_PLAY");
    EXPECT_EQ(EffectDef[2].label, "");
    EXPECT_EQ(EffectDef[2].discard, kFalse);
    EXPECT_EQ(EffectDef[3].name, "");
}

// The two defined effects take slots 1 and 2, the built-in effects move to 3 and 4, and
// effectCount counts all four.
TEST_F(EffectMgmtTest, DefinedEffectsAreReadFromTheirOwnSections) {
    LoadFrom("two.game", kTwoEffects);
    EXPECT_EQ(Game.effectCount, 4);
    EXPECT_EQ(EffectDef[1].name, "peek");
    EXPECT_EQ(EffectDef[1].routine, "show_deck");
    EXPECT_EQ(EffectDef[1].params, "3");
    EXPECT_EQ(EffectDef[1].label, "Peek at the deck");
    EXPECT_EQ(EffectDef[1].discard, kTrue);
    EXPECT_EQ(EffectDef[2].name, "Spy");
    EXPECT_EQ(EffectDef[2].params, "ShowHidden,TakeCard");
    EXPECT_EQ(EffectDef[2].discard, kFalse);
    EXPECT_EQ(EffectDef[3].name, "ON_HAND");
    EXPECT_EQ(EffectDef[4].name, "ON_PLAY");
}

// Only two defined effects fit beside the built-in ones. The third, "c", is dropped with a message
// and cannot be found afterwards.
TEST_F(EffectMgmtTest, EffectsBeyondTheTableAreLeftOutWithAMessage) {
    testsupport::MessageRecorder messages;
    LoadFrom("three.game", "[EFFECTS]\nnum_effects=3\neffect1=a\neffect2=b\neffect3=c\n");
    EXPECT_EQ(messages.Messages(),
              std::vector<std::string>{"The game defines 3 effects: only the first 2 are used"});
    EXPECT_EQ(Game.effectCount, 4);
    EXPECT_EQ(EffectDef[2].name, "b");
    EXPECT_EQ(EffectDef[4].name, "ON_PLAY");
    EXPECT_EQ(FindEffect("c"), -1);
}

// Loading a file without effects after kTwoEffects must clear slots 3 and 4, including their
// discard flag, and put ON_PLAY back in slot 2.
TEST_F(EffectMgmtTest, EffectsOfAPreviousGameNeverStay) {
    LoadFrom("two.game", kTwoEffects);
    LoadFrom("none.game", "[GAME]\n");
    EXPECT_EQ(FindEffect("peek"), -1);
    EXPECT_EQ(FindEffect("ON_PLAY"), 2);
    EXPECT_EQ(EffectDef[3].name, "");
    EXPECT_EQ(EffectDef[4].name, "");
    EXPECT_EQ(EffectDef[3].discard, kFalse);
}

// FindEffect ignores case and reads the name only up to '='. "peeks" matches nothing, and an empty
// name or a name that starts with '=' gives -1. Routine names are not searched.
TEST_F(EffectMgmtTest, EffectNamesAreFoundWithoutCaseUpToTheirEqualsSign) {
    LoadFrom("two.game", kTwoEffects);
    struct Case {
        const char* name;
        std::int16_t slot;
    } cases[] = {
        {"peek", 1},      {"PEEK", 1},   {"peek=3", 1}, {"spy", 2},    {"on_hand", 3},
        {"ON_PLAY=x", 4}, {"peeks", -1}, {"", -1},      {"=peek", -1}, {"show_deck", -1},
    };
    for (const auto& c : cases)
        EXPECT_EQ(FindEffect(c.name), c.slot) << c.name;
}

// Effect names are joined by '+' and may carry "=value". A repeated name sets one flag.
// "peek++unknown" sets only peek, because reading ends at the empty name before "unknown".
TEST_F(EffectMgmtTest, CardEffectFlagsFollowTheCardLine) {
    LoadFrom("two.game", kTwoEffects);
    struct Case {
        const char* effects;
        std::array<Flag, kEffectSlots> flags;
    } cases[] = {
        {"peek=3+ON_HAND", {kTrue, kFalse, kTrue, kFalse}}, {"on_play", {kFalse, kFalse, kFalse, kTrue}},
        {"Spy+spy", {kFalse, kTrue, kFalse, kFalse}},       {"", {kFalse, kFalse, kFalse, kFalse}},
        {"peek++unknown", {kTrue, kFalse, kFalse, kFalse}}, // reading stops at the first empty name
    };
    for (const auto& c : cases) {
        // All flags are set to kTrue before each call, so the check proves the call clears every
        // flag it does not name.
        WritableCards()[7].effects.fill(kTrue);
        AssignCardEffects(7, c.effects);
        EXPECT_EQ(Cards[7].effects, c.flags) << c.effects;
    }

    // CardHasEffect uses the same matching as FindEffect. An empty name, card 8 with no effects,
    // and card 0 all give kFalse.
    AssignCardEffects(7, "peek=3+ON_HAND");
    EXPECT_EQ(CardHasEffect(7, "PEEK"), kTrue);
    EXPECT_EQ(CardHasEffect(7, "on_hand=1"), kTrue);
    EXPECT_EQ(CardHasEffect(7, "ON_PLAY"), kFalse);
    EXPECT_EQ(CardHasEffect(7, "spy"), kFalse);
    EXPECT_EQ(CardHasEffect(7, ""), kFalse);
    EXPECT_EQ(CardHasEffect(8, "peek"), kFalse);
    EXPECT_EQ(CardHasEffect(0, "peek"), kFalse);
}

TEST_F(EffectMgmtTest, AnUnknownEffectOnACardIsNamedAndSetsNothing) {
    LoadFrom("two.game", kTwoEffects);
    testsupport::MessageRecorder messages;
    // The first unknown entry is returned as written, with its "=2", while peek, which comes
    // before it, is still set. A line with no unknown entry returns an empty string.
    EXPECT_EQ(AssignCardEffects(12, "peek+Teleport=2+Fly"), "Teleport=2");
    EXPECT_EQ(CardHasEffect(12, "peek"), kTrue);
    EXPECT_EQ(AssignCardEffects(12, "peek"), "");
    EXPECT_TRUE(messages.Messages().empty()) << "the definition reader refuses the game with its message";
}

namespace {

// A deck of `count` cards numbered from `first`, in its draw pile at positions 1..count.
void MakeDeck(std::int16_t deck, std::int16_t owner, int first, int count) {
    // Unlike AddDeck in the deck tests, the deck number and first card are chosen by the caller
    // and drawing starts at place 1. deckCount and totalCards only ever grow, so decks can be
    // built in any order.
    Game.decks[deck].owner = owner;
    Game.decks[deck].firstCard = static_cast<std::int16_t>(first);
    Game.deckSizes[deck] = static_cast<std::int16_t>(count);
    Game.nextDrawPositions[deck] = 1;
    for (int i = 0; i < count; ++i) {
        WritableCards()[first + i] = NewCardRecord(deck);
        WritableCards()[first + i].owner = owner;
        WritableCards()[first + i].pilePosition = static_cast<std::int16_t>(i + 1);
    }
    Game.deckCount = std::max<std::int16_t>(Game.deckCount, static_cast<std::int16_t>(deck + 1));
    Game.totalCards = std::max<std::int16_t>(Game.totalCards, static_cast<std::int16_t>(first + count - 1));
}

// The draw-pile positions of a deck's cards, sorted.
std::vector<int> DrawPile(std::int16_t deck) {
    // Cards in hand or on the table sit at kPileInPlay and are left out here. Position 0 counts,
    // so a card waiting at 0 would show up.
    std::vector<int> positions;
    for (int card = 1; card <= Game.totalCards; ++card) {
        if (Cards[card].deck == deck && Cards[card].inDiscardPile == kFalse && Cards[card].pilePosition >= 0)
            positions.push_back(Cards[card].pilePosition);
    }
    std::sort(positions.begin(), positions.end());
    return positions;
}

std::vector<int> OneTo(int n) {
    std::vector<int> positions(static_cast<std::size_t>(n));
    for (int i = 0; i < n; ++i)
        positions[static_cast<std::size_t>(i)] = i + 1;
    return positions;
}

} // namespace

// Cards 2, 3, 6 and 7 go round the seats as 1, 2, 1, 2. Card 5 goes to player 2 by its $OWNER
// value without taking a turn, and card 7's $OWNER=9 names no seat. Each player's cards fill hand
// slots in order: player 1 gets slots 1 and 2, player 2 gets slots 1 to 3. That gives handLeft and
// handTop of slot*100+250, for example 550 for card 7. Cards 1, 4 and 8 are left in the pile.
TEST_F(EffectMgmtTest, CommonOnHandCardsGoToTheirOwnerPropertyOrRoundTheSeats) {
    LoadFrom("two.game", kTwoEffects);
    Game.playerCount = 2;
    Game.external_hand = kTrue;
    MakeDeck(0, 0, 1, 8);
    for (int card : {2, 3, 5, 6, 7})
        AssignCardEffects(static_cast<std::int16_t>(card), "ON_HAND");
    SetCardProperties(5, "$OWNER=2");
    SetCardProperties(7, "$OWNER=9"); // names no seat of this game: dealt round the seats
    ProcessOnHandCards();

    struct Expect {
        int card;
        std::int16_t owner;
        std::int16_t slot;
    } expected[] = {{2, 1, 1}, {3, 2, 1}, {5, 2, 2}, {6, 1, 2}, {7, 2, 3}};
    for (const auto& e : expected) {
        const CardRecord& card = Cards[e.card];
        EXPECT_EQ(card.owner, e.owner) << e.card;
        EXPECT_EQ(card.inHand, kTrue) << e.card;
        EXPECT_EQ(card.pilePosition, kPileInPlay) << e.card;
        EXPECT_EQ(card.faceShown, kTrue) << e.card;
        EXPECT_EQ(card.handLeft, e.slot * 100 + 250) << e.card;
        EXPECT_EQ(card.handTop, e.slot * 100 + 250) << e.card;
    }
    // The three cards left are shuffled into a pile without gaps, drawn from its first place.
    EXPECT_EQ(DrawPile(0), OneTo(3));
    EXPECT_EQ(Game.nextDrawPositions[0], 1);
    EXPECT_EQ(Cards[1].owner, 0);
    EXPECT_EQ(Cards[1].inHand, kFalse);
}

// Three ON_HAND cards go round two seats as 1, 2, 1, which leaves the draw pile empty.
TEST_F(EffectMgmtTest, ThreeCommonOnHandCardsInATwoPlayerGameGoToPlayersOneTwoOne) {
    LoadFrom("none.game", "[GAME]\n");
    Game.playerCount = 2;
    Game.external_hand = kTrue;
    MakeDeck(0, 0, 1, 3);
    for (int card = 1; card <= 3; ++card)
        AssignCardEffects(static_cast<std::int16_t>(card), "ON_HAND");
    ProcessOnHandCards();
    EXPECT_EQ(Cards[1].owner, 1);
    EXPECT_EQ(Cards[2].owner, 2);
    EXPECT_EQ(Cards[3].owner, 1);
    EXPECT_TRUE(DrawPile(0).empty());
}

// Player 2's deck (cards 5..10) has dealt cards 5 and 6, and the next draw is place 3. ON_HAND
// cards 8 and 10 go to owner 2, face up because player 2 is the current player. They take table
// controls 2 and 3 after the two already loaded. Cards 7 and 9 close up to places 1 and 2, and
// drawing restarts at 1.
TEST_F(EffectMgmtTest, PlayerDeckOnHandCardsGoToTheirOwnerAfterTheOpeningDeal) {
    LoadFrom("none.game", "[GAME]\n");
    Game.playerCount = 2;
    Game.external_hand = kFalse;
    Game.CurrentPlayer = 2;
    MakeDeck(0, 0, 1, 4);
    MakeDeck(1, 2, 5, 6);
    // The opening deal gave player 2 the first two cards of its deck.
    for (int card : {5, 6}) {
        WritableCards()[card].pilePosition = kPileInPlay;
        WritableCards()[card].inHand = kTrue;
    }
    Game.nextDrawPositions[1] = 3;
    LoadedCardControls = 2;
    AssignCardEffects(8, "ON_HAND");
    AssignCardEffects(10, "ON_HAND+ON_PLAY");
    ProcessOnHandCards();

    for (int card : {8, 10}) {
        EXPECT_EQ(Cards[card].owner, 2) << card;
        EXPECT_EQ(Cards[card].inHand, kTrue) << card;
        EXPECT_EQ(Cards[card].pilePosition, kPileInPlay) << card;
        EXPECT_EQ(Cards[card].faceShown, kTrue) << card; // the local player's own hand
    }
    // Hands on the table: each dealt card takes the next table control.
    EXPECT_EQ(Cards[8].controlIndex, 2);
    EXPECT_EQ(Cards[10].controlIndex, 3);
    EXPECT_EQ(LoadedCardControls, 4);
    EXPECT_EQ(DrawPile(1), OneTo(2));
    EXPECT_EQ(Game.nextDrawPositions[1], 1);
    // The common deck had no ON_HAND card and is not touched.
    EXPECT_EQ(DrawPile(0), OneTo(4));
    for (int card = 1; card <= 4; ++card)
        EXPECT_EQ(Cards[card].pilePosition, card);
}

// With no players, the ON_HAND card keeps owner 0 and stays at its draw place.
TEST_F(EffectMgmtTest, WithoutPlayersCommonOnHandCardsStayInTheirDeck) {
    LoadFrom("none.game", "[GAME]\n");
    Game.playerCount = 0;
    Game.external_hand = kTrue;
    MakeDeck(0, 0, 1, 2);
    AssignCardEffects(1, "ON_HAND");
    ProcessOnHandCards();
    EXPECT_EQ(Cards[1].owner, 0);
    EXPECT_EQ(Cards[1].inHand, kFalse);
    EXPECT_EQ(DrawPile(0), OneTo(2));
}

// Each pass rebuilds the deck with MakeDeck. Cards 1 and 3 are in hand at kPileInPlay and card 2
// is at place 1. With no player to take them, all three end up at places 1..3 with no owner.
TEST_F(EffectMgmtTest, OnHandCardsThatNobodyCanTakeGoBackIntoTheirDrawPile) {
    LoadFrom("none.game", "[GAME]\n");
    Game.playerCount = 0;
    for (Flag external : {kTrue, kFalse}) {
        Game.external_hand = external;
        MakeDeck(0, 0, 1, 3);
        // As the reader leaves them: ON_HAND cards wait in a hand for the opening deal.
        for (int card : {1, 3}) {
            AssignCardEffects(static_cast<std::int16_t>(card), "ON_HAND");
            WritableCards()[card].inHand = kTrue;
            WritableCards()[card].pilePosition = kPileInPlay;
        }
        WritableCards()[2].pilePosition = 1;
        ProcessOnHandCards();
        for (int card = 1; card <= 3; ++card) {
            EXPECT_EQ(Cards[card].inHand, kFalse) << card;
            EXPECT_EQ(Cards[card].owner, 0) << card;
        }
        EXPECT_EQ(DrawPile(0), OneTo(3)) << external;
        EXPECT_EQ(Game.nextDrawPositions[0], 1);
    }
}

// Card 1 was dealt by the opening deal and holds the first hand place. By slot*100+250, the
// ON_HAND cards 2 and 3 take slots 2 and 3 (450 and 550) rather than sharing one. Card 4 is left
// alone at place 1.
TEST_F(EffectMgmtTest, OnHandCardsFlaggedAtLoadEachGetTheirOwnPlaceInTheHandWindow) {
    LoadFrom("none.game", "[GAME]\n");
    Game.playerCount = 2;
    Game.external_hand = kTrue;
    MakeDeck(0, 2, 1, 4);
    // Dealt by the opening deal, and flagged in hand at load as ON_HAND cards.
    WritableCards()[1].inHand = kTrue;
    WritableCards()[1].pilePosition = kPileInPlay;
    for (int card : {2, 3}) {
        AssignCardEffects(static_cast<std::int16_t>(card), "ON_HAND");
        WritableCards()[card].inHand = kTrue;
        WritableCards()[card].pilePosition = kPileInPlay;
    }
    ProcessOnHandCards();
    EXPECT_EQ(Cards[2].handLeft, 450);
    EXPECT_EQ(Cards[3].handLeft, 550);
    EXPECT_EQ(DrawPile(0), OneTo(1));
}
