/*
 * Tests for dealing cards from a deck's draw pile: onto the table as card controls or into the
 * hand window, and refused for an empty pile, a deck of another seat or a seat that does not
 * exist. It also covers the opening deal of definitions loaded through the reader helpers, ending
 * with ON_HAND processing, and the rebasing of deck image paths. Cards, Game, the z-order and the
 * control counters are globals shared by every test. So each fixture resets the model or reader
 * state both before and after it runs.
 */
#include "ReaderTestSupport.h"
#include "TestSupport.h"

#include "state/CardMgmt.h"
#include "state/EffectMgmt.h"
#include "state/TableState.h"
#include "state/ZOrder.h"

#include "state/CardStore.h"
#include "state/Model.h"
#include <gmock/gmock.h>

#include <gtest/gtest.h>

#include <vector>

namespace {

// Cards 4 and 5 sit at draw positions 1 and 2 (card number minus 3). Both decks draw next from
// position 1. Three seats exist, so seat 3 is valid and seat 9 is not.
class DealCardTest : public ::testing::Test {
  protected:
    void SetUp() override {
        Model().Reset();
        // Deck 0 common with cards 1..3, deck 1 of seat 2 with cards 4..5, in draw order.
        for (int card = 1; card <= 5; ++card) {
            const std::int16_t deck = card <= 3 ? 0 : 1;
            WritableCards()[card] = NewCardRecord(deck);
            WritableCards()[card].pilePosition = static_cast<std::int16_t>(deck == 0 ? card : card - 3);
        }
        Game.decks[1].owner = 2;
        Game.deckSizes[0] = 3;
        Game.deckSizes[1] = 2;
        Game.deckCount = 2;
        Game.totalCards = 5;
        Game.playerCount = 3;
        Game.nextDrawPositions[0] = 1;
        Game.nextDrawPositions[1] = 1;
        Game.CurrentPlayer = 1;
    }
    void TearDown() override { Model().Reset(); }
};

} // namespace

// The first deal takes card 1 from position 1 to seat 1 in control 0. The second takes card 2 to
// seat 3 in control 1. Each moves the next draw on by one, from 1 to 3.
TEST_F(DealCardTest, DealsTheNextCardOfTheDrawPileOntoTheTable) {
    DealCard(0, 1, 1, -1, true);
    DealCard(0, 3, 1, -1, true);
    EXPECT_EQ(Cards[1].owner, 1);
    EXPECT_EQ(Cards[1].pilePosition, kPileInPlay);
    EXPECT_EQ(Cards[1].inHand, kTrue);
    EXPECT_EQ(Cards[1].controlIndex, 0);
    EXPECT_EQ(Cards[1].faceShown, kTrue); // the local seat sees its own card
    EXPECT_EQ(Cards[2].owner, 3);
    EXPECT_EQ(Cards[2].controlIndex, 1);
    EXPECT_EQ(Cards[2].faceShown, kFalse); // another seat's card shows its back
    EXPECT_EQ(Game.nextDrawPositions[0], 3);
    EXPECT_EQ(LoadedCardControls, 2);

    AllCardsVisible = kTrue;
    // Position 3 holds card 3. With AllCardsVisible its face shows even in seat 2's hand.
    DealCard(0, 3, 2, -1, false);
    EXPECT_EQ(Cards[3].faceShown, kTrue);
    EXPECT_EQ(Game.nextDrawPositions[0], 3); // without advance
}

TEST_F(DealCardTest, NothingIsDealtFromAnEmptyPileOrAnotherSeatsDeck) {
    // Position 4 is past the three cards of deck 0, so that pile is empty.
    Game.nextDrawPositions[0] = 4;
    DealCard(0, 1, 1, -1, true);
    DealCard(1, 1, 1, -1, true); // seat 2's deck
    DealCard(0, 9, 1, 1, true);  // no such seat
    for (int card = 1; card <= 5; ++card) {
        EXPECT_EQ(Cards[card].inHand, kFalse) << card;
        EXPECT_GE(Cards[card].pilePosition, 1) << card;
    }
    EXPECT_EQ(Game.nextDrawPositions[0], 4);
    EXPECT_EQ(Game.nextDrawPositions[1], 1);
    // Hands on the table take a control on every attempt.
    EXPECT_EQ(LoadedCardControls, 3);
}

TEST_F(DealCardTest, TheHandWindowCascadesTheDealtCardsFaceUp) {
    // With the hand window, dealt cards take no table control and no z-order entry.
    Game.external_hand = kTrue;
    Game.CurrentPlayer = 1;
    DealCard(1, 2, 1, -1, true);
    DealCard(1, 2, 2, -1, true);
    // Each further card of the same deal step lies 100 further right: the first at 350, the second
    // at 450, both at top 350. Seat 2 owns deck 1, so both deals are allowed.
    EXPECT_EQ(Cards[4].handLeft, 350);
    EXPECT_EQ(Cards[4].handTop, 350);
    EXPECT_EQ(Cards[5].handLeft, 450);
    EXPECT_EQ(Cards[5].faceShown, kTrue);
    EXPECT_EQ(Cards[5].controlIndex, -1);
    EXPECT_EQ(LoadedCardControls, 0);
    EXPECT_EQ(Game.zOrderCount, 0); // nothing lies on the table
}

TEST_F(DealCardTest, ACardDealtOntoTheTableGoesOnTopAndItsControlCarriesNoMarkerYet) {
    // Card 2 is put in the z-order first, so the dealt card must end up above it.
    BringToFrontZOrder(kZCard, 2, 0);
    CardControlFree.Fill(kTrue); // controls whose cards had left the table
    DealCard(0, 1, 1, 2, false);
    DealCard(0, 3, 1, -1, true);
    ASSERT_EQ(Game.zOrderCount, 2);
    EXPECT_EQ(Game.ZOrderList[1].index, 2);
    EXPECT_EQ(Game.ZOrderList[2].kind, kZCard);
    EXPECT_EQ(Game.ZOrderList[2].index, 1);
    // The two deals used controls 0 and 1 and marked them taken; control 2 stays free.
    EXPECT_EQ(CardControlFree[0], kFalse);
    EXPECT_EQ(CardControlFree[1], kFalse);
    EXPECT_EQ(CardControlFree[2], kTrue);

    // A refused deal takes a control but puts nothing on the table.
    DealCard(1, 1, 1, -1, true);
    // A refused deal adds nothing to the z-order and leaves control 2 free.
    EXPECT_EQ(Game.zOrderCount, 2);
    EXPECT_EQ(CardControlFree[2], kTrue);
}

namespace {

// One opening-deal scenario. The name becomes the test's name, and the definition is loaded as a
// game file.
struct OpeningDealCase {
    const char* name;
    const char* definition;
    // The seat each ON_HAND card ends with, in card order.
    std::vector<std::int16_t> onHandSeats;
};

class OpeningDealTest : public testing::TestWithParam<OpeningDealCase> {
  protected:
    // Loading a definition fills the shared model, so it is cleared on both sides of each case.
    void SetUp() override { readertest::ResetReaderState(); }
    void TearDown() override { readertest::ResetReaderState(); }
};

// The opening deal of every deck's `deal` count, round the seats, then the ON_HAND cards.
void DealOpeningCards() {
    // For deal=N every seat gets one card per round, N rounds. A common deck (owner 0) deals to
    // every seat and an owned deck only to its owner. With no players nothing is dealt.
    // ProcessOnHandCards runs only after all rounds.
    for (int deck = 0; deck < Game.deckCount; ++deck)
        for (int k = 1; k <= Game.decks[deck].deal; ++k)
            for (int seat = 1; seat <= Game.playerCount; ++seat)
                if (Game.decks[deck].owner == 0 || Game.decks[deck].owner == seat)
                    DealCard(static_cast<std::int16_t>(deck), static_cast<std::int16_t>(seat),
                             static_cast<std::int16_t>(k), -1, true);
    ProcessOnHandCards();
}

} // namespace

TEST_P(OpeningDealTest, EveryCardLiesInOnePlaceAndOnHandCardsReachASeat) {
    readertest::DefinitionFolder definition;
    testsupport::MessageRecorder messages;
    ASSERT_TRUE(definition.LoadText(GetParam().definition));
    DealOpeningCards();
    EXPECT_THAT(messages.Messages(), testing::IsEmpty());
    EXPECT_THAT(readertest::CardPlaceFaults(), testing::IsEmpty());

    std::vector<std::int16_t> seats;
    for (int card = 1; card <= Game.totalCards; ++card) {
        // An ON_HAND card that reached no hand is recorded as seat 0, so it still shows up in the
        // expected list.
        if (CardHasEffect(static_cast<std::int16_t>(card), kOnHand))
            seats.push_back(Cards[card].inHand ? Cards[card].owner : std::int16_t{0});
        if (Cards[card].inHand) {
            EXPECT_GE(Cards[card].owner, 1) << card;
            EXPECT_LE(Cards[card].owner, Game.playerCount) << card;
        }
    }
    EXPECT_EQ(seats, GetParam().onHandSeats);
    for (int deck = 0; deck < Game.deckCount; ++deck) {
        const std::vector<int> pile = readertest::DrawPile(deck);
        if (!pile.empty()) {
            // After the deal, the deck's next draw position must point at the first card left in
            // its draw pile.
            EXPECT_EQ(Cards[pile.front()].pilePosition, Game.nextDrawPositions[deck]) << deck;
        }
    }
}

// In the second case, card 1's $OWNER=3 sends it to seat 3. The lower-case "on_hand" of the last
// card counts as ON_HAND too, giving {3, 1}. With no players the single ON_HAND card stays out of
// any hand, giving {0}.
INSTANTIATE_TEST_SUITE_P(
    Definitions, OpeningDealTest,
    testing::Values(
        // split defaults to TRUE: the ON_HAND cards stayed common while the rest was split.
        OpeningDealCase{"SplitCommonDeck",
                        "[GAME]\nplayers=2\ncommon_decks=1\nexternal_hand=TRUE\ndirectory=cards\n"
                        "[COMMON 1]\ndeckSize=2\ncard1=(x3)h.bmp,ON_HAND,,H,\ncard2=a.bmp,,,A,\n",
                        {1, 2, 1}},
        OpeningDealCase{"OwnerPropertyAndOnPlayOnTableHands",
                        "[GAME]\nplayers=3\ncommon_decks=1\ndirectory=cards\n"
                        "[COMMON 1]\nsplit=FALSE\ndeal=1\ndeckSize=4\ncard1=o.bmp,ON_HAND,$OWNER=3,O,\n"
                        "card2=p.bmp,ON_PLAY,,P,\ncard3=(x2)a.bmp,,,A,\ncard4=h.bmp,on_hand,,H,\n",
                        {3, 1}},
        OpeningDealCase{
            "PlayerDeckAfterItsDeal",
            "[GAME]\nplayers=2\nexternal_hand=TRUE\ndirectory=cards\n[PLAYER 1]\ndecks=1\n[PLAYER "
            "2]\ndecks=1\n"
            "[DECK 1 PLAYER 1]\ndecksize=2\ndeal=2\ncard1=(x3)a.bmp,,,A,\ncard2=h.bmp,ON_HAND,,H,\n"
            "[DECK 1 PLAYER 2]\ndecksize=1\ncard1=h.bmp,ON_HAND,,H,\n",
            {1, 2}},
        OpeningDealCase{"NoPlayers",
                        "[GAME]\nplayers=0\ncommon_decks=1\ndirectory=cards\n"
                        "[COMMON 1]\ndeckSize=2\ncard1=h.bmp,ON_HAND,,H,\ncard2=a.bmp,,,A,\n",
                        {0}}),
    [](const testing::TestParamInfo<OpeningDealCase>& info) { return std::string(info.param.name); });

namespace {

TEST(RebaseImagePaths, DeckPicturesMoveIntoThisProgramsImageFolderByTheirNamesAlone) {
    Model().Reset();
    testsupport::TempProgramFolder folder;
    Game.directory = "cards";
    Game.deckCount = 2;
    // Expected paths are the program folder, then Game.directory, then the file name alone.
    const std::string here = folder.Path() + "\\cards\\";
    struct Case {
        const char* name;
        std::string saved;
        std::string rebased;
    };
    const std::vector<Case> cases = {
        {"another machine's folder", "C:\\Games\\Old\\cards\\back.gif", here + "back.gif"},
        {"a name alone", "empty.gif", here + "empty.gif"},
        {"forward slashes", "/home/someone/cards/red.png", here + "red.png"},
        {"a way out of the folder", "cards\\..\\..", here},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Game.backImages[1] = c.saved;
        Game.discardImages[1] = c.saved;
        Game.backImages[2] = "untouched";
        RebaseImagePaths();
        EXPECT_EQ(Game.backImages[1], c.rebased);
        EXPECT_EQ(Game.discardImages[1], c.rebased);
        EXPECT_EQ(Game.backImages[2], "untouched"); // beyond the deck count
    }
    // Clears the rebased image paths so they do not reach later tests.
    Model().Reset();
}

} // namespace
