// A game's end is its running game's: the windows it opened over the table and what the window
// layer kept of it go with it, nothing between games reaches a table that went, and the game
// started next starts clean.
#include "CardActionsSupport.h"

#include "state/TableView.h"
#include "table/DiscardPileForm.h"
#include "table/HandForm.h"
#include "table/InfoPanel.h"
#include "table/MarkerForm.h"
#include "table/RunningGame.h"
#include "table/ShowCardsForm.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>

using namespace cardtest;

namespace {

class RunningGameTest : public CardTableTest {
  protected:
    // Hands in the hand window, piles that may be looked at, and a zooming information panel.
    bool StartGame() {
        return Start(TwoSeatGame("openDrawDeck=TRUE\nopenDiscardPile=TRUE", "external_hand=TRUE\n",
                                 "[INFOPANEL]\nwidth=3000\nshowZoom=TRUE\n", 2));
    }
    // Opens every window a game opens over its table, and leaves a mark in its window state.
    void OpenEverything() {
        ShowHandForm(game());
        DiscardForm::Open(game(), 0);
        actions().MenuDeck = 0;
        actions().DisplayDrawDeckMenuItem_Click();
        FillMarkerList(table(), 2);
        ShowCardInfo(table(), 1);
    }
};

TEST_F(RunningGameTest, EndingAGameClosesItsWindowsAndNothingReachesItsTableAfterwards) {
    ASSERT_TRUE(StartGame());
    EXPECT_EQ(CurrentGame(), &game());
    EXPECT_EQ(CurrentTable(), &table());
    EXPECT_EQ(&View(), &table()) << "the table is the model's view while its game runs";
    OpenEverything();
    ASSERT_TRUE(game().hand && game().discardPile && game().viewer);
    EXPECT_TRUE(game().hand->form.Visible());
    EXPECT_TRUE(game().discardPile->form.Visible());
    EXPECT_TRUE(game().viewer->form.Visible());
    const TableView* ended = &table();

    fixture.EndGame();
    EXPECT_EQ(CurrentGame(), nullptr);
    EXPECT_EQ(CurrentTable(), nullptr);
    EXPECT_NE(&View(), ended);

    // Between games the procedures both sides run change the records alone: none of them may
    // touch the table that went. (The other side's commands between games: tests/net.)
    const std::string before = Snapshot();
    UpdateHandSizeCaptions();
    EXPECT_EQ(Snapshot(), before);
    EXPECT_THAT(messages.Messages(), testing::IsEmpty());
}

TEST_F(RunningGameTest, AGameStartedAfterAnotherStartsWithNoneOfItsWindowsOrState) {
    ASSERT_TRUE(StartGame());
    OpenEverything();
    UnloadHandForm(game());
    ASSERT_EQ(game().markerListOwner, "2");
    ASSERT_EQ(game().zoomedCard, 1);
    fixture.EndGame();

    fixture.NewGame();
    ASSERT_TRUE(StartGame());
    EXPECT_EQ(CurrentGame(), &game());
    EXPECT_EQ(&View(), &table());
    EXPECT_EQ(game().hand, nullptr);
    EXPECT_EQ(game().discardPile, nullptr);
    EXPECT_EQ(game().viewer, nullptr);
    EXPECT_EQ(game().markerListOwner, "");
    // The new table's zoom shows a picture of the card, though the game before zoomed the same.
    ShowCardInfo(table(), 1);
    EXPECT_NE(table().ZoomImg.GetPictureName(), "");
    // Its hand window opens at its first size, not where the first game's was closed.
    ShowHandForm(game());
    ASSERT_NE(LoadedHandWindow(game()), nullptr);
    EXPECT_EQ(game().hand->form.Width(), 9000);
    EXPECT_EQ(game().hand->form.Height(), 6000);
}

} // namespace
