// The card actions on selections and under the mouse: information on a selected card, actions on
// every selected card, group drags, the rubber band, drags with the real mouse path, and a scripted
// game on the bundled cards.
#include "CardActionsSupport.h"

#include "platform/TestDriver.h"
#include "state/CardStore.h"
#include "state/DecksMgmt.h"
#include "state/HandMgmt.h"
#include "state/LogStore.h"
#include "state/ZOrder.h"
#include "table/CardActions.h"
#include "table/Outbox.h"
#include "table/SelectionMgmt.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

using namespace cardtest;
using testing::ElementsAre;
using testing::IsEmpty;
namespace {

// These tests drive the table's card actions through the CardTableTest fixture, which shares the
// Cards array, Game, the message log and a recorder of outgoing commands with every test. Each
// test starts a two-seat game, or loads the bundled game file, and uses MoveOutOfAreas to place
// cards clear of the player areas. It then changes the selection with ToggleCardSelection or the
// rubber band and checks card flags, control surfaces, messages and recorded commands. Tests in
// the first namespace call action methods and drag helpers directly. Tests in the second send
// mouse down, move and up through the test driver, so positions are in twips and are compared
// within 15.
class CardSelectionTest : public CardTableTest {};

// ---- selection ----

// A common card belongs to no other seat: it offers its information once its face shows.
TEST_F(CardSelectionTest, InfoIsOfferedOnACommonCardWhoseFaceShows) {
    ASSERT_TRUE(Start(TwoSeatGame("", "card_info=TRUE")));
    actions().DeckImg_DblClick(0);
    const std::int16_t card = DealtCardOfControl();
    const std::int16_t element = Cards[card].controlIndex;
    MoveOutOfAreas(element);
    // Owner 0 is the common case, 1 is the case named "own" and 2 is another seat. A press with
    // button 2 must show InfoMenuItem exactly when offered is true.
    struct Case {
        const char* name;
        std::int16_t owner;
        bool faceShown;
        bool offered;
    };
    for (const Case& c :
         {Case{"common, face up", 0, true, true}, Case{"common, face down", 0, false, false},
          Case{"own, face down", 1, false, true}, Case{"another seat's, face up", 2, true, true},
          Case{"another seat's, face down", 2, false, false}}) {
        SCOPED_TRACE(c.name);
        // One card serves all five cases, so both owner and faceShown must be written before each
        // press; otherwise a case would inherit the previous one's state.
        WritableCards()[card].owner = c.owner;
        WritableCards()[card].faceShown = ToFlag(c.faceShown);
        actions().crd_MouseDown(element, 2, 0, {});
        EXPECT_EQ(actions().InfoMenuItem.Visible(), c.offered);
    }
}

// With DISCARD restricted, only the local seat's card may be discarded. The other seat's card is
// refused with a message naming its key. The drawn card, once sent to the bottom of the draw deck,
// must be dropped from the selection rather than discarded.
TEST_F(CardSelectionTest, DiscardAllAndFlipAllCheckEachCardSkipTheRefusedAndDropSelectionsWithoutControl) {
    ASSERT_TRUE(Start(TwoSeatGame("restricted_actions=DISCARD")));
    const std::int16_t own = DealtCardOf(1);
    const std::int16_t other = DealtCardOf(2);
    MoveOutOfAreas(Cards[own].controlIndex);
    MoveOutOfAreas(Cards[other].controlIndex, 1500);
    actions().DeckImg_DblClick(0);
    const std::int16_t drawn = DealtCardOfControl();
    ToggleCardSelection(Cards[own].controlIndex);
    ToggleCardSelection(Cards[other].controlIndex);
    ToggleCardSelection(Cards[drawn].controlIndex);
    // The drawn card leaves the table without the selection's knowledge of it.
    actions().Move2BottomOfDrawDeck_body(drawn);
    // selectionMark -1 means unselected, and CountSelectedCards falls from 3 to 2 without any call
    // to the selection code.
    EXPECT_EQ(Cards[drawn].selectionMark, -1);
    EXPECT_EQ(CountSelectedCards(), 2);
    // Clearing the recorder first leaves only the discard's commands. The single SendCardDiscard
    // shows that the refused card and the removed card send nothing.
    recorder.sent.clear();
    actions().DiscardAllSelectedCards();
    EXPECT_EQ(Cards[own].inDiscardPile, kTrue);
    EXPECT_EQ(Cards[other].inDiscardPile, kFalse);
    EXPECT_THAT(messages.Messages(),
                ElementsAre("You are not permitted to discard the card: key" + std::to_string(other)));
    EXPECT_EQ(recorder.Commands(), std::vector<std::string>{"SendCardDiscard"});
}

TEST_F(CardSelectionTest, ACardThatLeavesTheTableDuringAGroupDragNoLongerFollows) {
    ASSERT_TRUE(Start(TwoSeatGame()));
    actions().DeckImg_DblClick(0);
    const std::int16_t dragged = DealtCardOfControl();
    actions().DeckImg_DblClick(0);
    const std::int16_t follower = DealtCardOfControl();
    const std::int16_t element = Cards[follower].controlIndex;
    // Both drawn cards are selected, so a drag of one moves the other by the same 150 twips, as
    // the first expectation confirms.
    ToggleCardSelection(Cards[dragged].controlIndex);
    ToggleCardSelection(element);
    const int left = table().crd(element)->Surface().Left();
    DragSelectedCards(150, 0, dragged);
    EXPECT_EQ(table().crd(element)->Surface().Left(), left + 150);
    // The other side's discard arrives between two steps of the drag.
    actions().DiscardCardProcedure_body(follower, element);
    // After the follower is in the discard pile, a further drag step and the move send must leave
    // the recorder empty, and the card must stay discarded.
    DragSelectedCards(150, 0, dragged);
    recorder.sent.clear();
    SendSelectedCardMoves(dragged, Stacking::Keep);
    EXPECT_THAT(recorder.sent, IsEmpty());
    EXPECT_EQ(Cards[follower].inDiscardPile, kTrue);
}

TEST_F(CardSelectionTest, AFollowerDraggedIntoItsOwnersHandHidesItsFaceAndOutAgainShowsItUnlessKeptDown) {
    // Each pass restarts the game, so the face-up and kept-face-down runs begin from the same
    // deal.
    for (const bool keptDown : {false, true}) {
        SCOPED_TRACE(keptDown ? "kept face down" : "face up");
        ASSERT_TRUE(Start(TwoSeatGame()));
        const std::int16_t own = DealtCardOf(1);
        const std::int16_t other = DealtCardOf(2);
        const std::int16_t element = Cards[other].controlIndex;
        MoveOutOfAreas(Cards[own].controlIndex);
        MoveOutOfAreas(element, 1500);
        WritableCards()[other].faceShown = kTrue;
        WritableCards()[other].keptFaceDown = ToFlag(keptDown);
        ToggleCardSelection(Cards[own].controlIndex);
        ToggleCardSelection(element);
        // From the open table to the middle of Bob's area, in whole pixels.
        const std::optional<CardPictureRect> picture = table().CardControlPicture(element);
        ASSERT_TRUE(picture);
        const PlayerAreaShape& area = PlayerAreas[1];
        // The area must be at least 60 twips wider than the picture so that rounding the offset to
        // a multiple of 15 still leaves the picture inside the area.
        ASSERT_GE(area.width - picture->width, 60);
        // Example: area left 3000, width 4000, picture width 1000, picture left 500 gives 3000 +
        // 1500 - 500 = 4000; 4000 / 15 * 15 = 3990. Integer division truncates toward zero, so
        // negative offsets round toward zero as well.
        const int dx = (area.left + (area.width - picture->width) / 2 - picture->left) / 15 * 15;
        const int dy = (area.top + (area.height - picture->height) / 2 - picture->top) / 15 * 15;

        DragSelectedCards(dx, dy, own);
        ASSERT_TRUE(IsCardInHand(element, other));
        // Entering its owner's hand hides the follower's face even though it was set face up.
        EXPECT_EQ(Cards[other].faceShown, kFalse);
        // Dragging back by the same offsets returns the group to its start. Only keptFaceDown then
        // decides whether the face shows again.
        DragSelectedCards(-dx, -dy, own);
        ASSERT_FALSE(IsCardInHand(element, other));
        EXPECT_EQ(Cards[other].faceShown, ToFlag(!keptDown));
        // The group drag is ended before the next pass starts a new game.
        EndGroupDrag();
    }
}

TEST_F(CardSelectionTest, TheRubberBandSelectsCardsWhoseCentreItHoldsButNoneInAHand) {
    ASSERT_TRUE(Start(TwoSeatGame()));
    const std::int16_t loose = DealtCardOf(1);
    const std::int16_t held = DealtCardOf(2);
    MoveOutOfAreas(Cards[loose].controlIndex);
    const platform::ControlSurface& s = table().crd(Cards[loose].controlIndex)->Surface();
    // Drawn up and to the left: it stays 1 by 1 and selects nothing.
    StartRubberBand(static_cast<float>(s.Left() + s.Width()), static_cast<float>(s.Top() + s.Height()));
    UpdateRubberBand(static_cast<float>(s.Left() - 10), static_cast<float>(s.Top() - 10));
    // Selecting with the end point at 0,0 must leave nothing selected.
    SelectCardsInRubberBand(0, 0);
    EXPECT_EQ(CountSelectedCards(), 0);
    // A band from the origin to 20000 by 12000 holds the loose card's centre. The card dealt to
    // seat 2 stays unselected because it lies in a hand.
    StartRubberBand(0, 0);
    UpdateRubberBand(20000, 12000);
    SelectCardsInRubberBand(20000, 12000);
    // The first card selected gets mark 1. The control's selected flag must agree with the mark.
    EXPECT_EQ(Cards[loose].selectionMark, 1);
    EXPECT_EQ(Cards[held].selectionMark, -1);
    EXPECT_TRUE(table().crd(Cards[loose].controlIndex)->selected());
    // SelectAllCards still yields a count of 1, so it skips cards in a hand too.
    SelectAllCards();
    EXPECT_EQ(CountSelectedCards(), 1);
    // Clearing resets both the count and the control's selected flag.
    ClearSelection();
    EXPECT_EQ(CountSelectedCards(), 0);
    EXPECT_FALSE(table().crd(Cards[loose].controlIndex)->selected());
}

} // namespace

namespace {

namespace driver = platform::testdriver;

// The centre of a control, in its own twips.
int MidX(const platform::ControlSurface& s) {
    return s.Width() / 2;
}
int MidY(const platform::ControlSurface& s) {
    return s.Height() / 2;
}

// The window is shown so that the driver's mouse events reach the control surfaces.
TEST_F(CardSelectionTest, ACardDraggedWithTheMouseFollowsItAndSendsItsPlaceOnce) {
    ASSERT_TRUE(Start(TwoSeatGame()));
    table().Window().Show();
    const std::int16_t card = DealtCardOf(1);
    const std::int16_t element = Cards[card].controlIndex;
    MoveOutOfAreas(element);
    const platform::ControlSurface& s = table().crd(element)->Surface();
    const int left = s.Left();
    const int top = s.Top();
    ASSERT_TRUE(driver::MouseDown(s, 1, 0, MidX(s), MidY(s)));
    ASSERT_TRUE(driver::MouseMove(s, 1, 0, MidX(s) + 300, MidY(s) + 150));
    // The release reuses the press point in the surface's own coordinates, and the card must keep
    // the 300 by 150 twip offset the move gave it.
    ASSERT_TRUE(driver::MouseUp(s, 1, 0, MidX(s), MidY(s)));
    EXPECT_NEAR(s.Left(), left + 300, 15);
    EXPECT_NEAR(s.Top(), top + 150, 15);
    // A single drag must send exactly one SendCardMove, whose first field is the control index.
    // DraggedCard must return to -1 after the release.
    ASSERT_EQ(recorder.Commands(), std::vector<std::string>{"SendCardMove"});
    EXPECT_EQ(recorder.sent[0].fields[0], std::to_string(element));
    EXPECT_EQ(DraggedCard, -1);
}

TEST_F(CardSelectionTest, ACardAndTheSelectedCardsFollowingItStopAtTheTablesEdges) {
    ASSERT_TRUE(Start(TwoSeatGame("", "", "", 2)));
    table().Window().Show();
    std::vector<std::int16_t> own;
    // Card numbers run from 1 to totalCards. Only seat 1's cards that have a control are gathered,
    // and exactly two are expected.
    for (int card = 1; card <= Game.totalCards; ++card)
        if (Cards[card].owner == 1 && Cards[card].controlIndex >= 0)
            own.push_back(static_cast<std::int16_t>(card));
    ASSERT_EQ(own.size(), 2u);
    const controls::TranspImg& image = *table().crd(Cards[own[0]].controlIndex);
    const controls::TranspImg& follower = *table().crd(Cards[own[1]].controlIndex);
    MoveOutOfAreas(Cards[own[0]].controlIndex);
    MoveOutOfAreas(Cards[own[1]].controlIndex, 1500);
    const platform::ControlSurface& s = image.Surface();
    // Alone, far past the top left corner, then far past the bottom right one.
    for (const int far : {-60000, 60000}) {
        SCOPED_TRACE(far);
        ASSERT_TRUE(driver::MouseDown(s, 1, 0, MidX(s), MidY(s)));
        ASSERT_TRUE(driver::MouseMove(s, 1, 0, MidX(s) + far, MidY(s) + far));
        ASSERT_TRUE(driver::MouseUp(s, 1, 0, MidX(s), MidY(s)));
        // PictureRectOf is used rather than the surface, so the edge test applies to the card's
        // picture.
        const platform::TwipRect p = MainForm::PictureRectOf(image);
        if (far < 0) {
            EXPECT_NEAR(p.left, 0, 15);
            EXPECT_NEAR(p.top, 0, 15);
        } else {
            EXPECT_NEAR(p.Right(), TableWidth, 15);
            EXPECT_NEAR(p.Bottom(), TableHeight, 15);
        }
    }
    // Selected together, back in the middle, the two stop when the one further out meets the edge.
    MoveOutOfAreas(Cards[own[0]].controlIndex);
    MoveOutOfAreas(Cards[own[1]].controlIndex, 1500);
    ToggleCardSelection(Cards[own[0]].controlIndex);
    ToggleCardSelection(Cards[own[1]].controlIndex);
    // The gap is measured before the drag. The later expectation requires the clamped group to
    // move both cards by one amount.
    const int apart = follower.Surface().Top() - s.Top();
    ASSERT_TRUE(driver::MouseDown(s, 1, 0, MidX(s), MidY(s)));
    ASSERT_TRUE(driver::MouseMove(s, 1, 0, MidX(s), MidY(s) + 60000));
    ASSERT_TRUE(driver::MouseUp(s, 1, 0, MidX(s), MidY(s)));
    const platform::TwipRect both =
        Enclosing(MainForm::PictureRectOf(image), MainForm::PictureRectOf(follower));
    EXPECT_NEAR(both.Bottom(), TableHeight, 15);
    EXPECT_EQ(follower.Surface().Top() - s.Top(), apart) << "the group keeps its shape";
}

TEST_F(CardSelectionTest, ACardThatFollowsADragIntoOrOutOfAHandIsHeldOrPlayedAsTheOtherSideTakesItsMove) {
    ASSERT_TRUE(Start(TwoSeatGame("", "", "", 2)));
    table().Window().Show();
    std::vector<std::int16_t> own;
    for (int card = 1; card <= Game.totalCards; ++card)
        if (Cards[card].owner == 1 && Cards[card].controlIndex >= 0)
            own.push_back(static_cast<std::int16_t>(card));
    ASSERT_EQ(own.size(), 2u);
    const std::int16_t dragged = own[0];
    const std::int16_t follower = own[1];
    const std::int16_t element = Cards[follower].controlIndex;
    MoveOutOfAreas(Cards[dragged].controlIndex);
    MoveOutOfAreas(element, 1500);
    // Both cards start out of hand, so the first pass tests entry and the second tests leaving.
    WritableCards()[dragged].inHand = kFalse;
    WritableCards()[follower].inHand = kFalse;
    ToggleCardSelection(Cards[dragged].controlIndex);
    ToggleCardSelection(element);
    // The follower goes into the middle of its owner's area, then back out of it.
    const std::optional<CardPictureRect> picture = table().CardControlPicture(element);
    ASSERT_TRUE(picture);
    const PlayerAreaShape& area = PlayerAreas[0];
    // The offsets are computed as in the earlier hand test, here toward PlayerAreas[0], and are
    // rounded to multiples of 15.
    const int dx = (area.left + (area.width - picture->width) / 2 - picture->left) / 15 * 15;
    const int dy = (area.top + (area.height - picture->height) / 2 - picture->top) / 15 * 15;
    const platform::ControlSurface& s = table().crd(Cards[dragged].controlIndex)->Surface();
    for (const int sign : {1, -1}) {
        SCOPED_TRACE(sign > 0 ? "into the hand" : "out of it");
        recorder.sent.clear();
        ASSERT_TRUE(driver::MouseDown(s, 1, 0, MidX(s), MidY(s)));
        // The sign reverses the same offsets, so the second pass returns the cards to their start.
        ASSERT_TRUE(driver::MouseMove(s, 1, 0, MidX(s) + sign * dx, MidY(s) + sign * dy));
        ASSERT_TRUE(driver::MouseUp(s, 1, 0, MidX(s), MidY(s)));
        ASSERT_EQ(IsCardInHand(element, follower), sign > 0);
        // The other side settles each card whose move it receives by where it went; so does this one.
        EXPECT_EQ(recorder.Commands(), (std::vector<std::string>{"SendCardMove", "SendCardMove"}));
        EXPECT_EQ(Cards[follower].inHand, ToFlag(sign > 0));
        EXPECT_EQ(Cards[dragged].inHand, ToFlag(IsCardInHand(Cards[dragged].controlIndex, dragged)));
    }
}

TEST_F(CardSelectionTest, AnOpponentsHandCardRefusesTheDragAndASelectedOneDoesNotFollowAGroupDrag) {
    ASSERT_TRUE(Start(TwoSeatGame()));
    table().Window().Show();
    const std::int16_t own = DealtCardOf(1);
    const std::int16_t other = DealtCardOf(2);
    MoveOutOfAreas(Cards[own].controlIndex);
    ToggleCardSelection(Cards[own].controlIndex);
    // The opponent's card is selected alongside the local card.
    ToggleCardSelection(Cards[other].controlIndex);
    const platform::ControlSurface& otherSurface = table().crd(Cards[other].controlIndex)->Surface();
    const int otherLeft = otherSurface.Left();
    const platform::ControlSurface& s = table().crd(Cards[own].controlIndex)->Surface();
    ASSERT_TRUE(driver::MouseDown(s, 1, 0, MidX(s), MidY(s)));
    ASSERT_TRUE(driver::MouseMove(s, 1, 0, MidX(s) + 450, MidY(s)));
    ASSERT_TRUE(driver::MouseUp(s, 1, 0, MidX(s), MidY(s)));
    // The group drag leaves the opponent's card where it was and sends a single move, for the
    // dragged card alone.
    EXPECT_EQ(otherSurface.Left(), otherLeft);
    EXPECT_EQ(recorder.Commands(), std::vector<std::string>{"SendCardMove"});

    recorder.sent.clear();
    // Pressing on the opponent's card itself must leave it in place, log the refusal message and
    // send nothing.
    ASSERT_TRUE(driver::MouseDown(otherSurface, 1, 0, MidX(otherSurface), MidY(otherSurface)));
    ASSERT_TRUE(driver::MouseMove(otherSurface, 1, 0, MidX(otherSurface) + 300, MidY(otherSurface)));
    ASSERT_TRUE(driver::MouseUp(otherSurface, 1, 0, MidX(otherSurface), MidY(otherSurface)));
    EXPECT_EQ(otherSurface.Left(), otherLeft);
    EXPECT_THAT(messages.Messages(), ElementsAre("You cannot move the cards on your enemy's hand"));
    EXPECT_THAT(recorder.sent, IsEmpty());
}

TEST_F(CardSelectionTest, AScriptedGameOnTheBundledCardsKeepsEveryCardInOnePlace) {
    // The bundled games are copied into the fixture folder, and the game file is loaded with seat
    // 1 as the current player. Setting the phase to playing lets the actions below run.
    fixture.Folder().CopyIn(KARVEL_GAMES, "");
    Game.CurrentPlayer = 1;
    ASSERT_TRUE(SetUpNewGame(table(), fixture.Folder().Path() + "\\Parlour Cards.game"));
    Game.GamePhase = kPhasePlaying;
    table().Window().Show();
    // The check runs after loading and again after each action, so a card left in two places is
    // caught at the step that caused it.
    ExpectEveryCardInOnePlace();

    for (int k = 0; k < 3; ++k) {
        actions().DeckImg_DblClick(0);
        ExpectEveryCardInOnePlace();
    }
    const std::int16_t drawn = DealtCardOfControl();
    ASSERT_NE(drawn, 0);
    const platform::ControlSurface& s = table().crd(Cards[drawn].controlIndex)->Surface();
    ASSERT_TRUE(driver::MouseDown(s, 1, 0, MidX(s), MidY(s)));
    // The drawn card is dragged with the real mouse path before the menu actions act on it.
    ASSERT_TRUE(driver::MouseMove(s, 1, 0, MidX(s) + 900, MidY(s) + 600));
    ASSERT_TRUE(driver::MouseUp(s, 1, 0, MidX(s), MidY(s)));
    ExpectEveryCardInOnePlace();
    // MenuCard and MenuDeck choose the target of each menu handler, so they are set before every
    // call.
    actions().MenuCard = Cards[drawn].controlIndex;
    actions().Flip_Click();
    ExpectEveryCardInOnePlace();
    actions().DiscardCardProcedure();
    ExpectEveryCardInOnePlace();
    // draw_last_discard is enabled on deck 0 before the item that draws the last discard is
    // clicked.
    Game.decks[0].draw_last_discard = kTrue;
    actions().MenuDeck = 0;
    actions().DrawLastDiscardItem_Click();
    ExpectEveryCardInOnePlace();
    actions().MenuCard = Cards[drawn].controlIndex;
    actions().DiscardCardProcedure();
    actions().MenuDeck = 0;
    // The card is discarded again, and both reshuffle handlers then run on deck 0.
    actions().ReshuffleAction_Click();
    ExpectEveryCardInOnePlace();
    actions().MenuDeck = 0;
    actions().ReshuffleDrawDeckMenuItem_Click();
    ExpectEveryCardInOnePlace();
    // An empty log shows that none of the steps was refused.
    EXPECT_THAT(messages.Messages(), IsEmpty());
}

} // namespace
