// Two cards lying over each other, moved on one side in each way a player moves cards (a group
// drag, Shift, Alt, a plain click), then a marker of each kind dropped where they overlap and the
// lower card dragged away: the other side, receiving what this side sent, stacks the cards alike
// and lays each marker on the same card, so that it travels with that card on both tables.
#include "DirectPlayTableSupport.h"

#include "controls/zLabelA.h"
#include "platform/Keys.h"
#include "state/MarkersMgmt.h"
#include "state/TableState.h"
#include "state/ZOrder.h"
#include "table/CarriedMarkers.h"
#include "table/Outbox.h"
#include "table/SaveGameMgmt.h"
#include "table/SelectionMgmt.h"
#include "table/TableMarkers.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

namespace {

using platform::keys::kLeftButton;
constexpr int kShiftKey = 1;
constexpr int kCtrlKey = 2;
constexpr int kAltKey = 4;

std::string MarkedGame() {
    std::string text = "[GAME]\nplayers=2\ncommon_decks=1\ndirectory=img\n"
                       "[PLAYER 1]\nname=Ann\nlayout=3000,1500,2400,6000\nmarkers=1\n"
                       "marker1=coin.png,Coin,,0,\n"
                       "[PLAYER 2]\nname=Bob\nlayout=6500,1500,1500,6000\n"
                       "[COMMON 1]\nname=Stock\ndeckSize=8\nimg_back=back.png\nimg_discard=empty.png\n"
                       "split=FALSE\ndeal=1\n";
    for (int k = 1; k <= 8; ++k)
        text +=
            "card" + std::to_string(k) + "=f" + std::to_string(k) + ".png,,,key" + std::to_string(k) + ",\n";
    return text;
}

class StackingTest : public cardtest::DirectPlayTableTest {
  public:
    StackingTest() { fixture.WritePicture("coin.png", 20, 20); }

    // A press on the card control, a move by (dx, dy) pixels and the release, with the keys held.
    void Drag(std::int16_t element, int shift, float dx, float dy) {
        actions().crd_MouseDown(element, kLeftButton, shift, {0, 0});
        if (dx != 0 || dy != 0) actions().crd_MouseMove(element, kLeftButton, shift, {dx, dy});
        actions().crd_MouseUp(element, kLeftButton, shift, {dx, dy});
    }

    // A new numerical marker dragged so that its corner lies at (left, top) twips.
    void DropNumericalMarker(int left, int top) {
        const std::int16_t m = NewMarkerNumProc("", -1, -1, "");
        ASSERT_GE(m, 0);
        SendNumMarkerCreated(m, "");
        platform::ControlSurface& s = table().markerNum(m)->Surface();
        table().Markers->markerNum_MouseDown(m, kLeftButton, 0, 0);
        table().Markers->markerNum_MouseMove(m, static_cast<float>(left - s.Left()),
                                             static_cast<float>(top - s.Top()));
        table().Markers->markerNum_MouseUp(m);
    }

    // A new image marker of the seat's kind, placed and dragged so that its corner lies near (left,
    // top) twips.
    void DropImageMarker(int left, int top) {
        const std::int16_t n = AddGraphMarker(ParseListEntry(1, "1"), 1, 6000, 500, false);
        ASSERT_GT(n, 0);
        platform::ControlSurface& s = table().mrk(n - 1)->Surface();
        const std::optional<MarkerPlace> place = ImageMarkerPicturePlace(n);
        ASSERT_TRUE(place);
        Outbox().SendGraphMarkerNew(GraphMarkers[n].kind, 1, place->left, place->top);
        const auto index = static_cast<std::int16_t>(n - 1);
        table().Markers->mrk_MouseDown(index, kLeftButton, 0, 0);
        table().Markers->mrk_MouseMove(index, static_cast<float>((left - s.Left()) / 15),
                                       static_cast<float>((top - s.Top()) / 15));
        table().Markers->mrk_MouseUp(index);
    }

    // The cards, piles and stacking order, and for each marker its place and the card it lies on.
    std::string Table() {
        std::ostringstream out;
        out << Snapshot() << "|";
        for (int card = 1; card <= Game.totalCards; ++card)
            if (const controls::TranspImg* image =
                    Cards[card].controlIndex >= 0 ? table().crd(Cards[card].controlIndex) : nullptr)
                out << 'c' << card << '@' << image->Surface().Left() << ',' << image->Surface().Top() << ' ';
        for (int m = 0; m + 1 < NextNumMarker; ++m)
            if (NumMarkerInUse[m] != kFalse)
                out << 'n' << m << '@' << table().markerNum(m)->Surface().Left() << ','
                    << table().markerNum(m)->Surface().Top() << " on " << CardUnderNumericalMarker(m) << ' ';
        for (int n = 1; n <= GraphMarkerCount; ++n)
            if (GraphMarkers[n].inUse != kFalse)
                out << 'i' << n << '@' << table().mrk(n - 1)->Surface().Left() << ','
                    << table().mrk(n - 1)->Surface().Top() << " on " << CardUnderImageMarker(n) << ' ';
        return out.str();
    }
};

// Each way of moving the upper card of two that overlap, then the markers and the lower card's drag.
TEST_F(StackingTest, TheOtherSideStacksMovedCardsAndLaysMarkersOnTheSameCards) {
    struct Case {
        const char* what;
        // Moves the cards: `upper` lies half over `lower` when it starts.
        std::function<void(StackingTest&, std::int16_t upper, std::int16_t lower)> move;
    };
    using T = StackingTest;
    const std::vector<Case> cases = {
        {"a group drag by the upper card",
         [](T& t, std::int16_t upper, std::int16_t lower) {
             ToggleCardSelection(lower);
             ToggleCardSelection(upper);
             t.Drag(upper, 0, 2, 1);
             ClearSelection();
         }},
        {"a group drag by the lower card",
         [](T& t, std::int16_t upper, std::int16_t lower) {
             ToggleCardSelection(upper);
             ToggleCardSelection(lower);
             t.Drag(lower, 0, 2, 1);
             ClearSelection();
         }},
        {"a group drag by the upper card sent to the back",
         [](T& t, std::int16_t upper, std::int16_t lower) {
             ToggleCardSelection(lower);
             ToggleCardSelection(upper);
             t.Drag(upper, kShiftKey, 2, 1);
             ClearSelection();
         }},
        {"the upper card moved to the back",
         [](T& t, std::int16_t upper, std::int16_t) { t.Drag(upper, kShiftKey, 1, 1); }},
        {"the lower card moved with Alt, keeping its place",
         [](T& t, std::int16_t, std::int16_t lower) { t.Drag(lower, kAltKey, -1, 0); }},
        {"a plain click on the lower card",
         [](T& t, std::int16_t, std::int16_t lower) { t.Drag(lower, 0, 0, 0); }},
        {"a Ctrl click on the lower card",
         [](T& t, std::int16_t, std::int16_t lower) {
             t.Drag(lower, kCtrlKey, 0, 0);
             ClearSelection();
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_TRUE(Start(MarkedGame()));
        const auto [lower, lowerControl] = DrawOne();
        const auto [upper, upperControl] = DrawOne();
        table().crd(lowerControl)->Surface().Move(8500, 5600);
        table().crd(upperControl)->Surface().Move(8800, 5900);
        // The other side's table, as it stood before this side's moves.
        ASSERT_TRUE(SaveGame("before.save"));

        recorder.sent.clear();
        c.move(*this, upperControl, lowerControl);
        // Where the two cards now overlap, whichever moved.
        const controls::TranspImg& a = *table().crd(upperControl);
        const controls::TranspImg& b = *table().crd(lowerControl);
        const int left = std::max(a.Surface().Left(), b.Surface().Left()) + 60;
        const int top = std::max(a.Surface().Top(), b.Surface().Top()) + 60;
        DropNumericalMarker(left, top);
        DropImageMarker(left, top);
        const std::int16_t bottom =
            FindCardInZOrder(lowerControl) < FindCardInZOrder(upperControl) ? lowerControl : upperControl;
        Drag(bottom, kAltKey, 0, 30);
        const std::string acting = Table();
        const std::vector<tabletest::Sent> sent = recorder.sent;

        ASSERT_TRUE(LoadSavedGame("before.save", true));
        RestoreLoadedTable();
        for (const tabletest::Sent& s : sent)
            Receive(s.command, s.fields);
        EXPECT_EQ(Table(), acting);
        EXPECT_TRUE(messages.Messages().empty());
    }
}

// A side that does not know the stacking field or a marker's card raises each card it moves and lays
// a marker on the card it finds on top: the fields the senders add are ones it need not read.
TEST_F(StackingTest, AMoveWithoutTheNewFieldsRaisesTheCardAndLaysTheMarkerOnTheTopCard) {
    ASSERT_TRUE(Start(MarkedGame()));
    const auto [lower, lowerControl] = DrawOne();
    const auto [upper, upperControl] = DrawOne();
    table().crd(lowerControl)->Surface().Move(8500, 5600);
    table().crd(upperControl)->Surface().Move(8800, 5900);
    Receive("CMOVE", {std::to_string(lowerControl), "566.666666666667", "373.333333333333"});
    EXPECT_EQ(Game.ZOrderList[Game.zOrderCount].index, lower);
    Receive("CMOVE", {std::to_string(upperControl), "586.666666666667", "393.333333333333",
                      std::to_string(upper), "BACK"});
    EXPECT_EQ(Game.ZOrderList[1].index, upper);
    const std::int16_t m = NewMarkerNumProc("", -1, -1, "");
    Receive("MRKMV", {std::to_string(m), std::to_string(m), "590", "400"});
    EXPECT_EQ(CardUnderNumericalMarker(m), lower);
    Receive("MRKMV", {std::to_string(m), std::to_string(m), "590", "400", std::to_string(upper)});
    EXPECT_EQ(CardUnderNumericalMarker(m), upper);
    Receive("MRKMV", {std::to_string(m), std::to_string(m), "590", "400", "0"});
    EXPECT_EQ(CardUnderNumericalMarker(m), 0);
    EXPECT_TRUE(messages.Messages().empty());
}

} // namespace
