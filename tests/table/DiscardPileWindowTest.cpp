// The discard pile window: browsing a pile one card at a time, taking a card from it into the
// hand, and closing the gap the card leaves on both sides of a game.
#include "CardActionsSupport.h"

#include "platform/TestDriver.h"
#include "state/CardStore.h"
#include "state/DecksMgmt.h"
#include "state/HandMgmt.h"
#include "table/DiscardPileForm.h"
#include "table/HandCards.h"
#include "table/HandForm.h"
#include "table/RunningGame.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace cardtest;
using testing::ElementsAre;

namespace {

// Values passed as the button argument of DiscardPile_MouseUp: a left release steps through the
// pile, and a right release opens the card menu that the dialog script answers.
constexpr int kLeft = 1; // mouse buttons
constexpr int kRight = 2;

// Fixture for the discard pile window of deck 0. Each test lays its own pile straight into the
// card records, so the window opens on a known order without a draw or discard being played.
class DiscardPileWindowTest : public CardTableTest {
  protected:
    // A pile of `n` cards from the draw pile (positions 1 to n, in draw order), the hands dealt
    // none; returns the piled cards in pile order.
    std::vector<std::int16_t> StartWithPile(int n, const std::string& gameExtra = "external_hand=TRUE",
                                            const std::string& deckExtra = "") {
        // The two deck directives open the pile window and allow taking a card from it. Any extra
        // deck directives follow them, and the final 0 deals no cards to either seat.
        EXPECT_TRUE(Start(TwoSeatGame("openDiscardPile=TRUE\nchooseCardFromDiscardPile=TRUE\n" + deckExtra,
                                      gameExtra, "", 0)));
        std::vector<std::int16_t> pile;
        for (int k = 0; k < n; ++k) {
            // Takes the card at deck 0's next draw position. Moving that position on at once means
            // the next pass picks the following card, so n passes pile n distinct cards.
            const std::int16_t card = FindCard(0, Game.nextDrawPositions[0], false);
            Game.nextDrawPositions[0] = static_cast<std::int16_t>(Game.nextDrawPositions[0] + 1);
            CardRecord& c = WritableCards()[card];
            c.inDiscardPile = kTrue;
            // The pile position comes from the next free discard position and then advances it. In
            // a fresh game the first card gets 1, and after n cards the next free position is n +
            // 1; for example, four cards give positions 1 to 4 and leave 5.
            c.pilePosition = Game.nextDiscardPositions[0];
            Game.nextDiscardPositions[0] = static_cast<std::int16_t>(Game.nextDiscardPositions[0] + 1);
            // Each pass overwrites the top, so lastDiscarded ends as the last card piled.
            Game.lastDiscarded[0] = card;
            pile.push_back(card);
        }
        // Setting up the records sends nothing, but the start of the game may have recorded
        // commands. Clearing them lets each test see only the commands of the action it plays.
        recorder.sent.clear();
        return pile;
    }
    // Opens deck 0's pile window and returns the one held by the running game, so tests act on the
    // same object the game later clears or keeps.
    DiscardForm& Open() {
        actions().ShowDiscardPile(0);
        EXPECT_NE(game().discardPile.get(), nullptr);
        return *game().discardPile.get();
    }
};

// The window shows two pictures: picture 0 is the card at the current position, and picture 1 is
// the card above it, or the empty-pile image when nothing lies above.
TEST_F(DiscardPileWindowTest, APileOfOneBrowsesBetweenTheCardAndTheEmptyPicture) {
    const std::vector<std::int16_t> pile = StartWithPile(1);
    DiscardForm& window = Open();
    EXPECT_EQ(window.form.Caption(), "Discard Pile");
    const std::string face = FacePathOf(pile[0]);
    const std::string empty = Game.discardImages[0];
    EXPECT_EQ(window.CurrentPosition(), 1);
    EXPECT_EQ(window.Shown(0), face);
    EXPECT_EQ(window.Shown(1), empty);
    window.DiscardPile_MouseUp(1, kLeft); // forward: nothing further
    EXPECT_EQ(window.CurrentPosition(), 1);
    EXPECT_EQ(window.Shown(0), face);
    window.DiscardPile_MouseUp(0, kLeft); // back
    EXPECT_EQ(window.CurrentPosition(), 0);
    EXPECT_EQ(window.Shown(0), empty);
    EXPECT_EQ(window.Shown(1), face);
    window.DiscardPile_MouseUp(0, kLeft); // back: nothing below the pile
    EXPECT_EQ(window.CurrentPosition(), 0);
}

TEST_F(DiscardPileWindowTest, BrowsingStepsOneCardAtATimeThroughThePile) {
    const std::vector<std::int16_t> pile = StartWithPile(3);
    DiscardForm& window = Open();
    // Each pair is (picture released, position expected after it). From the top of 3, picture 0
    // steps back to 2 and then to 1, and picture 1 steps forward to 2 and then to 3. A second
    // forward step at 3 stays at 3.
    const std::vector<std::pair<int, int>> steps = {{0, 2}, {0, 1}, {1, 2}, {1, 3}, {1, 3}};
    for (const auto& [picture, position] : steps) {
        window.DiscardPile_MouseUp(picture, kLeft);
        ASSERT_EQ(window.CurrentPosition(), position);
        // At position p, picture 0 shows the face of pile[p - 1]. Picture 1 shows pile[p], or the
        // empty image once p is the top, 3.
        EXPECT_EQ(window.Shown(0), FacePathOf(pile[static_cast<std::size_t>(position - 1)]));
        EXPECT_EQ(window.Shown(1), position < 3 ? FacePathOf(pile[static_cast<std::size_t>(position)])
                                                : Game.discardImages[0]);
    }
}

TEST_F(DiscardPileWindowTest, TakingTheSecondOfFourRenumbersTheRestAndThePileShowsItsTop) {
    const std::vector<std::int16_t> pile = StartWithPile(4);
    DiscardForm& window = Open();
    // The window opens at the top, 4. Two backward steps reach position 2, which holds pile[1].
    window.DiscardPile_MouseUp(0, kLeft);
    window.DiscardPile_MouseUp(0, kLeft);
    ASSERT_EQ(window.CurrentPosition(), 2);
    platform::testdriver::DialogScript script;
    script.AnswerPopup("Move to Hand");
    // A right release on picture 0 opens the menu for the card at position 2, and the scripted
    // answer picks its "Move to Hand" item.
    window.DiscardPile_MouseUp(0, kRight);
    EXPECT_EQ(game().discardPile.get(), nullptr) << "the window closes";

    const std::int16_t taken = pile[1];
    EXPECT_EQ(Cards[taken].inDiscardPile, kFalse);
    EXPECT_EQ(Cards[taken].inHand, kTrue);
    EXPECT_EQ(Cards[taken].owner, 1);
    // The gap at 2 closes: pile[2] drops from 3 to 2 and pile[3] from 4 to 3. The card below the
    // gap keeps 1, and the next free position falls from 5 to 4.
    EXPECT_EQ(Cards[pile[2]].pilePosition, 2);
    EXPECT_EQ(Cards[pile[3]].pilePosition, 3);
    EXPECT_EQ(Cards[pile[0]].pilePosition, 1);
    EXPECT_EQ(Game.nextDiscardPositions[0], 4);
    EXPECT_EQ(Game.lastDiscarded[0], pile[3]);
    EXPECT_EQ(table().DiscardImg(0)->GetPictureName(), FacePathOf(pile[3]));
    // The hand command carries the card, -1 (the card had no table control) and seat 1. The gap
    // command carries the freed position and the pile's deck, 2 and 0.
    ASSERT_THAT(recorder.Commands(), ElementsAre("SendCardToHand", "SendDiscardToHand"));
    EXPECT_THAT(recorder.sent[0].fields, ElementsAre(std::to_string(taken), "-1", "1"));
    EXPECT_THAT(recorder.sent[1].fields, ElementsAre("2", "0"));
    HandForm* hand = LoadedHandWindow(game());
    ASSERT_NE(hand, nullptr);
    EXPECT_EQ(hand->CardOfElement(Cards[taken].controlIndex), taken);
    ExpectEveryCardInOnePlace();
}

// Plays the two received commands directly, as the other side would apply them after seat 2 takes
// pile[1].
TEST_F(DiscardPileWindowTest, TheOtherSideClosesTheSameGapAndRefusesAPositionStillHeld) {
    const std::vector<std::int16_t> pile = StartWithPile(4);
    // The commands in the order they arrive: the card goes to the taker's hand, then the gap.
    PutCardInHand(pile[1], -1, 2);
    DiscardForm::UpdateDIscardList(2, 0);
    EXPECT_EQ(Cards[pile[1]].inDiscardPile, kFalse);
    EXPECT_EQ(Cards[pile[1]].owner, 2);
    EXPECT_EQ(Cards[pile[3]].pilePosition, 3);
    EXPECT_EQ(Game.nextDiscardPositions[0], 4);
    ExpectEveryCardInOnePlace();

    const std::string before = Snapshot();
    // Position 1 still holds pile[0], 0 and -3 lie below the pile, and 4 is now the next free
    // position, past the top of 3. No record may change for any of them.
    for (const std::int16_t position :
         {std::int16_t{1}, std::int16_t{0}, std::int16_t{4}, std::int16_t{-3}}) {
        SCOPED_TRACE(position);
        DiscardForm::UpdateDIscardList(position, 0);
        EXPECT_EQ(Snapshot(), before);
    }
}

// A pile of one whose only card is taken. This shows both the menu on the empty picture and the
// empty pile left behind.
TEST_F(DiscardPileWindowTest, TakingTheOnlyCardShowsTheEmptyPileAndTheEmptyPictureOffersNothing) {
    const std::vector<std::int16_t> pile = StartWithPile(1);
    DiscardForm& window = Open();
    {
        // Right on the empty picture beyond the top: the menu opens, its item takes nothing.
        platform::testdriver::DialogScript script;
        script.AnswerPopup("Move to Hand");
        window.DiscardPile_MouseUp(1, kRight);
        // The menu's position is one past the top card. Its item then finds no card there, so the
        // window stays open and sends nothing.
        EXPECT_EQ(window.MenuPosition(), 2);
        EXPECT_EQ(game().discardPile.get(), &window);
        EXPECT_TRUE(recorder.sent.empty());
    }
    platform::testdriver::DialogScript script;
    script.AnswerPopup("Move to Hand");
    window.DiscardPile_MouseUp(0, kRight);
    // With the pile emptied, the next free position returns to 1 and there is no last card (-1).
    // The table's pile picture falls back to the deck's empty image.
    EXPECT_EQ(Game.nextDiscardPositions[0], 1);
    EXPECT_EQ(Game.lastDiscarded[0], -1);
    EXPECT_EQ(table().DiscardImg(0)->GetPictureName(), Game.discardImages[0]);
    EXPECT_EQ(Cards[pile[0]].inHand, kTrue);
    ExpectEveryCardInOnePlace();
}

TEST_F(DiscardPileWindowTest, WithoutChoosingTheMenuNeverOpensAndAFullHandTakesNothing) {
    struct Case {
        const char* name;
        std::string deckExtra;
        std::string gameExtra;
        const char* message;
    };
    // A null message marks the case where no menu may open at all, so the script gets no popup
    // answer. The other two cases answer the menu and expect the hand-size refusal.
    const std::vector<Case> cases = {
        {"choosing off", "chooseCardFromDiscardPile=FALSE", "external_hand=TRUE", nullptr},
        {"hand window at its limit", "", "external_hand=TRUE\nhandSize=1",
         "You cannot draw another card (max hand size 1 cards)"},
        {"table hand at its limit", "", "handSize=1", "You cannot draw another card (max hand size 1 cards)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case starts a fresh game with a pile of two, so one case's records cannot leak into
        // the next.
        StartWithPile(2, c.gameExtra, c.deckExtra);
        // One card already held by seat 1 (on the table, or in the hand window).
        const std::int16_t held = FindCard(0, Game.nextDrawPositions[0], false);
        WritableCards()[held].owner = 1;
        // With a hand window, holding the card only needs the record flags. With hands on the
        // table, the card has to be laid as seat 1's table card, which the check on its control
        // confirms.
        if (Game.external_hand != kFalse) {
            WritableCards()[held].inHand = kTrue;
            WritableCards()[held].pilePosition = kPileInPlay;
        } else {
            const std::int16_t control = TakePileCardToTable(held, 1, 1);
            ASSERT_EQ(actions().CardOfElement(control), held);
        }
        // The held card came from the draw position without going through StartWithPile, so the
        // position is moved past it by hand.
        Game.nextDrawPositions[0] = static_cast<std::int16_t>(Game.nextDrawPositions[0] + 1);
        const std::string before = Snapshot();
        DiscardForm& window = Open();
        platform::testdriver::DialogScript script;
        if (c.message) script.AnswerPopup("Move to Hand");
        window.DiscardPile_MouseUp(0, kRight);
        // Compared with the snapshot taken before the window opened. Neither a refused take nor a
        // menu that never opened may change a record or send a command.
        EXPECT_EQ(Snapshot(), before);
        EXPECT_TRUE(recorder.sent.empty());
        if (c.message)
            EXPECT_THAT(script.Messages(), ElementsAre(c.message));
        else
            EXPECT_TRUE(script.Messages().empty());
    }
}

TEST_F(DiscardPileWindowTest, InAGameWithTableHandsTheTakenCardGoesInFrontOfThePlayer) {
    // The empty game directive leaves out external_hand, so this game keeps hands on the table.
    const std::vector<std::int16_t> pile = StartWithPile(2, "");
    DiscardForm& window = Open();
    platform::testdriver::DialogScript script;
    script.AnswerPopup("Move to Hand");
    window.DiscardPile_MouseUp(0, kRight);
    const std::int16_t taken = pile[1];
    const std::int16_t control = Cards[taken].controlIndex;
    ASSERT_EQ(actions().CardOfElement(control), taken);
    EXPECT_TRUE(IsCardInHand(control, taken));
    EXPECT_EQ(LoadedHandWindow(game()), nullptr);
    // In a game with table hands, the card goes to a different command. Its fields carry the card,
    // the left and top of the table control it was laid on, and seat 1, so the other side can lay
    // it at the same place.
    ASSERT_THAT(recorder.Commands(), ElementsAre("SendCardToWindowHand", "SendDiscardToHand"));
    const controls::TranspImg& image = *table().crd(control);
    EXPECT_THAT(recorder.sent[0].fields,
                ElementsAre(std::to_string(taken), std::to_string(image.Surface().Left()),
                            std::to_string(image.Surface().Top()), "1"));
    ExpectEveryCardInOnePlace();

    // The other side's copy puts the card at the same place.
    ASSERT_TRUE(Start(TwoSeatGame("", "", "", 0)));
    const std::int16_t card = FindCard(0, 1, false);
    TakeCardToTableHand(card, 3600, 3000, 2);
    ASSERT_EQ(actions().CardOfElement(Cards[card].controlIndex), card);
    EXPECT_EQ(table().crd(Cards[card].controlIndex)->Surface().Top(), 3000);
    EXPECT_EQ(Cards[card].owner, 2);
    // The card belongs to seat 2, so this side keeps its face hidden.
    EXPECT_EQ(Cards[card].faceShown, kFalse);
}

} // namespace
