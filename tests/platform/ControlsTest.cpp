// Stock controls and control arrays through the test driver.
#include "platform/Controls.h"
#include "platform/ControlArray.h"
#include "platform/Form.h"
#include "platform/Graphics.h"
#include "platform/Keys.h"
#include "platform/Lists.h"
#include "platform/QtRuntime.h"
#include "platform/ScrollBar.h"
#include "platform/TestDriver.h"

#include "TestSupport.h"

#include <gtest/gtest.h>

#include <QClipboard>
#include <QComboBox>
#include <QGuiApplication>
#include <QImage>
#include <QLineEdit>
#include <QListView>
#include <QMimeData>

#include <algorithm>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

using namespace platform;
namespace drive = platform::testdriver;

// Index 0 is the model a loaded element copies: the checks below show the new one taking element
// 0's caption ("Label 0"), its width and its tag, and starting hidden. Indexes 0 to 3 come from
// Place, so the array owns them from here on.
TEST(ControlArray, LoadingANewIndexGivesAnElementLikeTheFirstWithItsOwnTag) {
    Form form;
    ControlArray<Label> labels(LikeFirst<Label>());
    for (int i = 0; i < 4; ++i) {
        auto label = std::make_unique<Label>(form.Handle());
        // Each label stands 150 twips (10 pixels) further right but has the same 900 twip width,
        // so the caption alone shows which element Load copied.
        label->Move(150 * i, 300, 900, 300);
        label->SetTag("design");
        label->SetCaption("Label " + std::to_string(i));
        // Place moves ownership of the label into the array under index i.
        labels.Place(i, std::move(label));
    }
    std::vector<int> wired;
    // The handler is set only after the four Place calls, and ends up holding just {5}, so
    // elements given by Place never reach OnLoaded; only Load does.
    labels.OnLoaded = [&](int index, Label&) { wired.push_back(index); };

    // Loading 5 skips index 4 and leaves a gap, which is why Exists(4) is false below.
    Label* fifth = labels.Load(5);
    ASSERT_NE(fifth, nullptr);
    EXPECT_EQ(fifth->Index(), 5);
    EXPECT_FALSE(fifth->Visible()) << "a new element starts hidden";
    EXPECT_EQ(fifth->Caption(), "Label 0");
    EXPECT_EQ(fifth->Width(), 900);
    EXPECT_EQ(fifth->Tag(), "design");
    fifth->SetTag("mine");
    // The copy's tag can change without touching element 0's, so the tag is copied and not shared.
    EXPECT_EQ(labels(0)->Tag(), "design") << "the tag is the element's own";
    // UBound is the highest index in use (5), while Count counts elements: four placed plus one
    // loaded, the empty slot at 4 not counted.
    EXPECT_EQ(labels.UBound(), 5);
    EXPECT_EQ(labels.Count(), 5);
    EXPECT_FALSE(labels.Exists(4));
    EXPECT_EQ(wired, std::vector<int>{5});

    // A taken index gives nullptr rather than the element already there.
    EXPECT_EQ(labels.Load(5), nullptr) << "an index in use is not loaded twice";
    EXPECT_EQ(labels.Load(-1), nullptr);
    // The array keeps a slot for every index up to its highest: an index past what the program
    // numbers (from a damaged file, say) makes nothing, and no room for it.
    EXPECT_EQ(labels.Load(ControlArray<Label>::kMaxIndex + 1), nullptr);
    // An index far past kMaxIndex is turned down the same way, with no room made for the slots up
    // to it.
    EXPECT_EQ(labels.Load(2'000'000'000), nullptr);
    // Place reports the same refusal as false, and the upper bound stays at 5.
    EXPECT_FALSE(labels.Place(2'000'000'000, std::make_unique<Label>(form.Handle())));
    EXPECT_EQ(labels.UBound(), 5);
    // Only elements made by Load can be unloaded; Place's elements stay and Unload returns false
    // for them.
    EXPECT_FALSE(labels.Unload(2)) << "elements placed with the window stay";
    EXPECT_TRUE(labels.Unload(5));
    EXPECT_EQ(labels(5), nullptr);
    EXPECT_FALSE(labels.Unload(5));
    // With 5 gone and 4 never made, the highest index left is 3.
    EXPECT_EQ(labels.UBound(), 3);
    EXPECT_NE(labels.Load(5), nullptr) << "an unloaded index can be loaded again";
}

// Generation is a counter read before and after each step; only a step that adds or removes an
// element may move it.
TEST(ControlArray, TheGenerationChangesWhenAnElementComesOrGoesAndOnlyThen) {
    Form form;
    ControlArray<Label> labels(LikeFirst<Label>());
    const auto place = [&] { return labels.Place(0, std::make_unique<Label>(form.Handle())); };
    struct Step {
        const char* name;
        std::function<bool()> run;
        bool succeeds;
        bool changes;
    };
    // The steps run in order on one shared array, so each outcome depends on the steps before it;
    // for example, "unload a missing index" follows the unload of index 1.
    const std::vector<Step> steps = {
        {"place", place, true, true},
        {"place on a taken index", place, false, false},
        {"load", [&] { return labels.Load(1) != nullptr; }, true, true},
        {"load a taken index", [&] { return labels.Load(1) != nullptr; }, false, false},
        {"look up and list", [&] { return labels(1) && labels.Exists(1) && labels.Indexes().size() == 2; },
         true, false},
        {"unload a placed element", [&] { return labels.Unload(0); }, false, false},
        {"unload", [&] { return labels.Unload(1); }, true, true},
        {"unload a missing index", [&] { return labels.Unload(1); }, false, false},
        {"load the same index again", [&] { return labels.Load(1) != nullptr; }, true, true},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.name);
        // A step that fails, or only reads, must leave the value read here unchanged.
        const std::uint64_t before = labels.Generation();
        EXPECT_EQ(step.run(), step.succeeds);
        EXPECT_EQ(labels.Generation() != before, step.changes);
    }
}

// With no elements there is no model to copy, so Load(0) makes nothing, and both bounds read -1.
TEST(ControlArray, AnEmptyArrayLoadsNothing) {
    ControlArray<Label> labels(LikeFirst<Label>());
    EXPECT_EQ(labels.Load(0), nullptr);
    EXPECT_EQ(labels.LBound(), -1);
    EXPECT_EQ(labels.UBound(), -1);
}

// Each value is kept as a whole number of pixels of 15 twips. In the fourth case 157 twips is
// 10.47 pixels and reads back as 10 × 15 = 150; 22, 1207 and 457 fall the same way to 15, 1200 and
// 450. Negative sizes read back as 0.
TEST(Control, GeometryReadsBackInTwipsAtFifteenTwipsAPixel) {
    Form form;
    CommandButton button(form.Handle());
    struct Case {
        int left, top, width, height;
        int readLeft, readTop, readWidth, readHeight;
    } cases[] = {
        {150, 300, 1200, 450, 150, 300, 1200, 450},
        {0, 0, 15, 15, 0, 0, 15, 15},
        {-300, 30, 0, 0, -300, 30, 0, 0},
        {157, 22, 1207, 457, 150, 15, 1200, 450}, // whole pixels
        {0, 0, -100, -15, 0, 0, 0, 0},            // no negative sizes
    };
    for (const Case& c : cases) {
        // The four-argument Move sets place and size at once, so each case replaces the whole
        // geometry of the one button.
        button.Move(c.left, c.top, c.width, c.height);
        EXPECT_EQ(button.Left(), c.readLeft);
        EXPECT_EQ(button.Top(), c.readTop);
        EXPECT_EQ(button.Width(), c.readWidth);
        EXPECT_EQ(button.Height(), c.readHeight);
    }
    // SetWidth changes only the width; the height stays at the 0 the last case left after the -15
    // was clamped.
    button.SetWidth(3000);
    EXPECT_EQ(button.Width(), 3000);
    EXPECT_EQ(button.Height(), 0);
}

namespace {

// Shows the form of a list of at most a few items: a click on the first row chooses it (one
// Click), a double click below the items opens nothing and one on the first row opens it.
template <typename List>
void ExpectTheMouseChoosesAndOpensTheFirstRow(Form& form, List& list, int& clicks, int& doubles) {
    // The counters are reset after Show, so only the mouse actions below are counted; 300, 20
    // twips lies a little inside the first row.
    form.Show();
    clicks = 0;
    doubles = 0;
    drive::Click(list, 300, 20);
    EXPECT_EQ(list.ListIndex(), 0);
    EXPECT_EQ(clicks, 1);
    // With no point given, the double click lands at a place the expectation shows is below the
    // items of a list this short, so it opens nothing.
    drive::DoubleClick(list);
    EXPECT_EQ(doubles, 0) << "below the items";
    drive::DoubleClick(list, 300, 20);
    EXPECT_EQ(doubles, 1);
}

} // namespace

// Items are added with AddItem, optionally at an index; ItemData holds a number beside each item.
TEST(ListBox, ItemsIndexesDataAndClicks) {
    Form form;
    ListBox list(form.Handle());
    list.Move(0, 0, 3000, 3000);
    int clicks = 0, doubles = 0;
    list.OnClick = [&] { ++clicks; };
    list.OnDblClick = [&] { ++doubles; };
    list.AddItem("b");
    list.AddItem("c");
    // Inserting at index 0 puts "a" in front, giving a, b, c; NewIndex reports where the last
    // added item went.
    list.AddItem("a", 0);
    EXPECT_EQ(list.NewIndex(), 0);
    list.SetItemData(0, 42);
    EXPECT_EQ(list.ListCount(), 3);
    EXPECT_EQ(list.List(0), "a");
    EXPECT_EQ(list.List(2), "c");
    // Reads past the end give an empty text, and ItemData gives 0, rather than failing.
    EXPECT_EQ(list.List(3), "");
    EXPECT_EQ(list.ItemData(0), 42);
    EXPECT_EQ(list.ItemData(7), 0);
    EXPECT_EQ(list.ListIndex(), -1);
    EXPECT_EQ(clicks, 0) << "adding items raises nothing";

    list.SetListIndex(1);
    EXPECT_EQ(list.ListIndex(), 1);
    EXPECT_EQ(clicks, 1) << "choosing an item by code raises Click";
    // An index past the three items leaves nothing chosen (-1).
    list.SetListIndex(9);
    EXPECT_EQ(list.ListIndex(), -1);
    // Removing index 5 of three does nothing; removing 0 then leaves "b", "c".
    list.RemoveItem(5); // ignored
    list.RemoveItem(0);
    EXPECT_EQ(list.List(0), "b");

    // The list now holds "b" and "c", few enough for the helper's click on the first row and its
    // double click below the items.
    ExpectTheMouseChoosesAndOpensTheFirstRow(form, list, clicks, doubles);
    clicks = 0;
    // Clicks were reset just above, so the expectation after Clear covers only these removals.
    list.RemoveItem(0);
    list.Clear();
    EXPECT_EQ(list.ListCount(), 0);
    EXPECT_EQ(clicks, 0) << "removing items is not a click";
}

// Mouse events of a list report the pointer's place in twips counted from the list's own corner.
TEST(ListBox, ReportsTheMouseOverItsItemsInTwipsOfTheList) {
    Form form;
    ListBox list(form.Handle());
    list.Move(0, 0, 3000, 3000);
    list.AddItem("a");
    std::vector<MouseEvent> downs, ups;
    list.OnMouseDown = [&](const MouseEvent& e) { downs.push_back(e); };
    list.OnMouseUp = [&](const MouseEvent& e) { ups.push_back(e); };
    form.Show();
    // Button 2 at 600, 60 twips; the tolerance of 45 twips (3 pixels) allows for the viewport's
    // inset inside the frame.
    ASSERT_TRUE(drive::MouseDown(list, 2, 0, 600, 60));
    ASSERT_TRUE(drive::MouseUp(list, 2, 0, 600, 60));
    ASSERT_EQ(downs.size(), 1u);
    ASSERT_EQ(ups.size(), 1u);
    EXPECT_EQ(ups[0].button, 2);
    // The items' viewport lies inside the list's frame: a pixel or two off its corner.
    EXPECT_NEAR(ups[0].x, 600, 45);
    EXPECT_NEAR(ups[0].y, 60, 45);
}

// A list that wraps shows an item longer than its width whole, over several lines, and lays it
// out anew when it grows wider; one that does not shows a line of it alone.
TEST(ListBox, AWrappingListShowsALongItemWholeOverSeveralLines) {
    // The height of the band of the list's picture that holds the text's dark pixels (above where
    // a scroll bar would show its arrows).
    const auto inkHeight = [](const ListBox& list) {
        // The scan starts 3 pixels in from the left, top and right edges and stops 40 pixels above
        // the bottom; a pixel counts as ink when all three channels are below 100, and no ink
        // gives a height of 0.
        const Picture shown = drive::Grab(list);
        int top = -1, bottom = -1;
        for (int y = 3; y < shown.Height() - 40; ++y)
            for (int x = 3; x < shown.Width() - 3; ++x) {
                const Colour c = shown.GetPixel(x, y);
                if (RedOf(c) < 100 && GreenOf(c) < 100 && BlueOf(c) < 100) {
                    if (top < 0) top = y;
                    bottom = y;
                }
            }
        return top < 0 ? 0 : bottom - top + 1;
    };
    // heights[wrap][0] is measured at 2400 twips (160 pixels) wide and heights[wrap][1] after
    // widening to 9000 twips (600 pixels).
    int heights[2][2] = {};
    for (const bool wrap : {false, true}) {
        Form form;
        ListBox list(form.Handle());
        list.Move(0, 0, 2400, 3000);
        list.SetWordWrap(wrap);
        // The item is longer than 160 pixels, so at the narrow width it must either wrap or be
        // cut.
        list.AddItem("1\tWeather\tGale: every captain discards a Voyage card");
        form.Show();
        heights[wrap][0] = inkHeight(list);
        list.SetWidth(9000);
        heights[wrap][1] = inkHeight(list);
    }
    // The item on one line, whole.
    const int line = heights[0][1];
    EXPECT_GT(line, 0);
    EXPECT_LE(heights[0][0], line) << "without wrapping an item is one line, cut";
    // An ink band taller than two lines shows the narrow wrapping list broke the item over more
    // than two lines.
    EXPECT_GT(heights[1][0], 2 * line) << "the item was cut instead of wrapped";
    EXPECT_EQ(heights[1][1], line) << "wide enough, the item is one line again";
}

// A list with columns shows each item's tab-separated fields from their columns: a field starts
// at its column, or a blank after a longer field before it; the further lines of an item after
// three tabs stand under its third field; with word wrap the last field breaks within its column.
TEST(ListBox, ColumnsLineTheFieldsOfTheItemsUp) {
    // The left edge of the dark pixels of each field of row `row` (items one line high).
    const auto fieldStarts = [](const ListBox& list, int rowTop, int rowBottom) {
        // A column of the row with any dark pixel is ink; a field starts where ink follows a gap
        // of more than 8 pixels, so the spaces inside "A name wider than its column" do not split
        // it.
        const Picture shown = drive::Grab(list);
        std::vector<int> starts;
        int lastInk = -100;
        for (int x = 3; x < shown.Width() - 20; ++x) {
            bool ink = false;
            for (int y = rowTop; y < rowBottom; ++y) {
                const Colour c = shown.GetPixel(x, y);
                ink |= RedOf(c) < 100 && GreenOf(c) < 100 && BlueOf(c) < 100;
            }
            if (ink && x - lastInk > 8) starts.push_back(x);
            if (ink) lastInk = x;
        }
        return starts;
    };
    Form form;
    ListBox list(form.Handle());
    list.Move(0, 0, 6000, 3000);
    // Column stops in twips: 0, 1500 (100 pixels) and 3000 (200 pixels) twice, so a fourth field
    // starts at the same place as the third.
    list.SetColumns({0, 1500, 3000, 3000});
    list.AddItem("1\tX\t5");
    list.AddItem("2\tA name wider than its column\t6");
    list.AddItem("\t\t\tY");
    form.Show();
    // Rows of 16 pixels, the text from the third.
    const std::vector<int> first = fieldStarts(list, 2, 14);
    ASSERT_EQ(first.size(), 3u);
    EXPECT_NEAR(first[1] - first[0], 100, 3);
    EXPECT_NEAR(first[2] - first[0], 200, 3);
    // The third item is "\t\t\tY": its only field should start where the first row's third field
    // does.
    const std::vector<int> third = fieldStarts(list, 2 + 2 * 16, 14 + 2 * 16);
    ASSERT_EQ(third.size(), 1u);
    EXPECT_NEAR(third[0], first[2], 2) << "a further line of the result stands under the result";
    // The long name runs past the third column: the 6 follows it, a blank on, instead of
    // standing on it (its ink would end before the name's).
    const std::vector<int> second = fieldStarts(list, 2 + 16, 14 + 16);
    ASSERT_GE(second.size(), 2u);
    // The picture is taken again to find the rightmost ink of the second row, which belongs to its
    // last field.
    const Picture shown = drive::Grab(list);
    int right = 0;
    for (int x = 3; x < shown.Width() - 20; ++x)
        for (int y = 2 + 16; y < 14 + 16; ++y)
            if (const Colour c = shown.GetPixel(x, y); RedOf(c) < 100 && GreenOf(c) < 100 && BlueOf(c) < 100)
                right = x;
    // The second row's ink ends more than 40 pixels past the third column, so its "6" was drawn
    // after the long name rather than on it at 200 pixels.
    EXPECT_GT(right, first[2] + 40) << "a long field pushes the next one on instead of running into it";
}

// The second constructor argument makes the list one where several items can be selected at once.
TEST(ListBox, MultiSelectKeepsSeveralItemsSelected) {
    Form form;
    ListBox list(form.Handle(), true);
    for (const char* item : {"one", "two", "three"})
        list.AddItem(item);
    list.SetSelected(0, true);
    list.SetSelected(2, true);
    EXPECT_TRUE(list.Selected(0));
    EXPECT_FALSE(list.Selected(1));
    EXPECT_TRUE(list.Selected(2));
    EXPECT_EQ(list.SelCount(), 2);
    list.SetSelected(0, false);
    EXPECT_EQ(list.SelCount(), 1);
    // A negative index reads as not selected rather than failing.
    EXPECT_FALSE(list.Selected(-1));

    list.Move(0, 0, 3000, 3000);
    int clicks = 0;
    list.OnClick = [&] { ++clicks; };
    form.Show();
    drive::Click(list, 300, 20);
    EXPECT_TRUE(list.Selected(0));
    // Before the click only item 2 was selected; the plain click leaves item 0 alone selected.
    EXPECT_EQ(list.SelCount(), 1) << "a plain click selects that item alone";
    // Below the first row, inside another whatever the font's line height.
    drive::MouseDown(list, 1, platform::keys::kCtrl, 300, 400);
    drive::MouseUp(list, 1, platform::keys::kCtrl, 300, 400);
    EXPECT_EQ(list.SelCount(), 2) << "Ctrl+click adds an item";
    EXPECT_GT(list.ListIndex(), 0) << "the item clicked last is the current one";
    EXPECT_TRUE(list.Selected(list.ListIndex()));
    drive::MouseDown(list, 1, platform::keys::kCtrl, 300, 20);
    drive::MouseUp(list, 1, platform::keys::kCtrl, 300, 20);
    EXPECT_FALSE(list.Selected(0)) << "Ctrl+click lets go of a selected item";
    // Three clicks: the plain one, the Ctrl+click that adds an item and the Ctrl+click that lets
    // go of one.
    EXPECT_EQ(clicks, 3) << "picking and letting go of an item are clicks";
}

// The list holds no texts: SetItemSource gives it a function from index to text, and ResetItems
// gives only the count.
TEST(VirtualListBox, ReadsTheTextsOfTheItemsItShowsAndNoOthers) {
    Form form;
    form.Resize(4000, 3000);
    VirtualListBox list(form.Handle());
    list.Move(0, 0, 3000, 2000);
    std::vector<int> asked;
    // Every index asked for is recorded, so the test can check that drawing asks only for the
    // items on screen.
    list.SetItemSource([&](int index) {
        asked.push_back(index);
        return "line " + std::to_string(index);
    });
    list.ResetItems(100000);
    form.Show();
    // Grabbing the list paints it, and painting is when the source is asked for texts.
    drive::Grab(list);
    EXPECT_EQ(list.ListCount(), 100000);
    ASSERT_FALSE(asked.empty()) << "the visible items are drawn with their texts";

    EXPECT_NE(std::find(asked.begin(), asked.end(), 0), asked.end());
    EXPECT_LT(asked.size(), 200u) << "a few screens of items at most, of 100000";

    // A read inside 0..99999 gives the source's text; reads outside that range give an empty text.
    EXPECT_EQ(list.List(99999), "line 99999");
    EXPECT_EQ(list.List(100000), "");
    EXPECT_EQ(list.List(-1), "");
    // The record is cleared so the bound below covers only the paint after the scroll to item
    // 99999.
    asked.clear();
    list.SetListIndex(99999);
    drive::Grab(list);
    EXPECT_GT(list.TopIndex(), 99000) << "the chosen item is scrolled into view";
    EXPECT_LT(asked.size(), 200u);
}

// An item whose text changed is drawn anew at once, not when the pointer next passes over it: the
// view is told which items changed, and so repaints them (a repaint of the list's frame alone
// leaves the old text on screen).
TEST(VirtualListBox, TellsTheViewOfAChangedItemAtOnce) {
    Form form;
    VirtualListBox list(form.Handle());
    list.Move(0, 0, 3000, 2000);
    std::vector<std::string> items{"a", "b", "c"};
    // at() takes the index as a std::size_t, so the list must never hand the source an index
    // outside 0..2.
    list.SetItemSource([&](int index) { return items.at(static_cast<std::size_t>(index)); });
    list.ResetItems(3);
    form.Show();
    std::vector<std::pair<int, int>> told;
    // The test reaches the QListView's model to watch the dataChanged signals the list sends to
    // its view.
    const QAbstractItemModel* model = static_cast<QListView*>(WidgetOf(list))->model();
    QObject::connect(model, &QAbstractItemModel::dataChanged,
                     [&](const QModelIndex& first, const QModelIndex& last) {
                         told.emplace_back(first.row(), last.row());
                     });
    items[1] = "(x3)b";
    // The second argument is a count: (1, 1) tells row 1; (2, 5) is cut to row 2, the last of
    // three; a start of -1, or 3 past the end, tells nothing.
    list.ItemsChanged(1, 1);
    list.ItemsChanged(2, 5); // beyond the list: only item 2
    list.ItemsChanged(-1, 1);
    list.ItemsChanged(3, 1);
    // The expected vector is in parentheses so its comma does not split the macro's arguments.
    EXPECT_EQ(told, (std::vector<std::pair<int, int>>{{1, 1}, {2, 2}}));
    EXPECT_EQ(list.List(1), "(x3)b");
}

TEST(VirtualListBox, FollowsItemsComingAndGoingAndRaisesClickOnlyForAChoice) {
    Form form;
    VirtualListBox list(form.Handle());
    list.Move(0, 0, 3000, 3000);
    std::vector<std::string> items{"b", "c"};
    list.SetItemSource([&](int index) { return items.at(static_cast<std::size_t>(index)); });
    int clicks = 0, doubles = 0;
    list.OnClick = [&] { ++clicks; };
    list.OnDblClick = [&] { ++doubles; };
    // ResetItems raises no Click and leaves nothing chosen.
    list.ResetItems(2);
    EXPECT_EQ(list.ListIndex(), -1);

    list.SetListIndex(1);
    EXPECT_EQ(clicks, 1) << "choosing an item by code raises Click";
    // The texts are changed first and the list told afterwards, since it reads every text through
    // the source.
    items.insert(items.begin(), "a");
    // One item inserted before the chosen item 1 moves it to 2, and the choice follows it.
    list.ItemsInserted(0, 1);
    EXPECT_EQ(list.ListIndex(), 2) << "the chosen item stays chosen where it went";
    items.insert(items.end(), {"d", "e"});
    // Inserting at ListCount appends "d" and "e" after the chosen "c", which stays at 2.
    list.ItemsInserted(list.ListCount(), 2);
    items.erase(items.begin(), items.begin() + 2);
    // Removing a and b moves the chosen "c" to 0. The next removal takes "c" itself, and "d", now
    // at 0, is chosen in its place.
    list.ItemsRemoved(0, 2);
    EXPECT_EQ(list.ListIndex(), 0);
    EXPECT_EQ(list.List(0), "c");
    items.erase(items.begin());
    list.ItemsRemoved(0, 1);
    EXPECT_EQ(list.ListIndex(), 0) << "the chosen item left: the one that took its place is chosen";
    EXPECT_EQ(list.List(0), "d");
    EXPECT_EQ(clicks, 1) << "items coming and going raise no Click";

    // An insert at 7 in a list of 2 and a negative count change nothing; the removal is cut to the
    // one item at 1, and the vector drops "e" to match.
    list.ItemsInserted(7, 1);
    list.ItemsInserted(0, -3);
    list.ItemsRemoved(1, 5); // the list holds 2: only item 1 can go
    items.pop_back();
    EXPECT_EQ(list.ListCount(), 1);
    EXPECT_EQ(list.List(0), "d");
    // An index past the single item leaves nothing chosen.
    list.SetListIndex(4);
    EXPECT_EQ(list.ListIndex(), -1);

    ExpectTheMouseChoosesAndOpensTheFirstRow(form, list, clicks, doubles);
    // Emptying the list also clears the choice to -1.
    list.ResetItems(0);
    EXPECT_EQ(list.ListCount(), 0);
    EXPECT_EQ(list.ListIndex(), -1);
}

TEST(ComboBox, ChangeWhileTypingAndClickWhenChoosing) {
    Form form;
    ComboBox combo(form.Handle());
    combo.Move(0, 0, 3000, 330);
    std::vector<std::string> events;
    combo.OnChange = [&] { events.push_back("change:" + combo.Text()); };
    combo.OnClick = [&] { events.push_back("click:" + combo.Text()); };
    combo.AddItem("Alpha");
    combo.AddItem("Beta");
    form.Show();
    // The driver types the characters one at a time, and each raises Change with the text so far;
    // "Be" matches the start of "Beta", but typing chooses no item.
    drive::TypeText(combo, "Be");
    EXPECT_EQ(events, (std::vector<std::string>{"change:B", "change:Be"}));
    EXPECT_EQ(combo.ListIndex(), -1);
    events.clear();
    // Choosing by code raises Click and no Change, and shows the item's text.
    combo.SetListIndex(1);
    EXPECT_EQ(events, std::vector<std::string>{"click:Beta"});
    EXPECT_EQ(combo.Text(), "Beta");
    events.clear();
    drive::TypeText(combo, "x");
    EXPECT_EQ(combo.ListIndex(), -1) << "typing leaves the chosen item";
    // Typing one character after a choice raises a single event and clears the choice.
    EXPECT_EQ(events.size(), 1u);

    // "two" chooses "Two", so this kind of box matches the item's text regardless of case.
    ComboBox fixed(form.Handle(), 2);
    fixed.AddItem("One");
    fixed.AddItem("Two");
    fixed.SetText("two");
    EXPECT_EQ(fixed.ListIndex(), 1) << "a drop-down list chooses the item of that text";
}

TEST(FileListBox, ListsTheMatchingFilesOfAFolderSorted) {
    // The temporary program folder is where the file list looks; "sub.game" is a folder holding a
    // file.
    testsupport::TempProgramFolder folder;
    folder.Write("b.game", "");
    folder.Write("A.GAME", "");
    folder.Write("notes.txt", "");
    folder.Write("sub.game/inner.game", "");
    Form form;
    FileListBox files(form.Handle());
    files.SetPattern("*.game");
    // Two matches: "A.GAME" matches "*.game" whatever its case, and the folder "sub.game" is not
    // listed though its name matches.
    EXPECT_EQ(files.ListCount(), 2);
    EXPECT_EQ(files.List(0), "A.GAME");
    EXPECT_EQ(files.List(1), "b.game");
    // While no item is chosen, FileName is empty.
    EXPECT_EQ(files.FileName(), "");
    files.SetListIndex(1);
    EXPECT_EQ(files.FileName(), "b.game");
    // Patterns joined by ';' are all matched: the two game files and "notes.txt".
    files.SetPattern("*.txt;*.game");
    EXPECT_EQ(files.ListCount(), 3);
    files.SetPath("..");
    EXPECT_EQ(files.ListCount(), 0) << "nothing outside the program folder";
}

// The loop runs the same checks on a one-line box and a box of several lines (second constructor
// argument true).
TEST(TextBox, MaxLengthSelectionAndLocking) {
    Form form;
    TextBox line(form.Handle());
    TextBox lines(form.Handle(), true);
    form.Show();
    for (TextBox* box : {&line, &lines}) {
        box->SetMaxLength(5);
        // With MaxLength 5, typing eight characters keeps only the first five.
        drive::TypeText(*box, "abcdefgh");
        EXPECT_EQ(box->Text(), "abcde") << box->MultiLine();
        box->SetSelStart(1);
        box->SetSelLength(2);
        EXPECT_EQ(box->SelText(), "bc");
        // Once locked, typing changes nothing, though the box still has a selection.
        box->SetLocked(true);
        drive::TypeText(*box, "z");
        EXPECT_EQ(box->Text(), "abcde");
    }
    int changes = 0;
    lines.OnChange = [&] { ++changes; };
    // After MaxLength is set to 0, the 13-character text with its "\r\n" is kept whole, and one
    // SetText raises one Change.
    lines.SetMaxLength(0);
    lines.SetText("first\r\nsecond");
    EXPECT_EQ(lines.Text(), "first\r\nsecond");
    EXPECT_EQ(changes, 1);
}

// A paste takes text and nothing else: with the clipboard empty, as on a fresh desktop, or holding
// only a picture, the box keeps its text and its selection (a box of several lines used to end
// the program there), and with text the selection is replaced by it. Both paste keys, in each kind
// of box one types into.
TEST(TextBox, APasteTakesTextAndNothingElse) {
    // Each clipboard is built by a function, because QClipboard::setMimeData takes ownership of
    // the QMimeData it is given and each paste needs a new one.
    struct Clipboard {
        const char* what;
        std::function<QMimeData*()> data;
        std::string expected; // the box's text after the paste over "middle" of "keep middle"
    };
    const std::vector<Clipboard> clipboards = {
        {"empty", [] { return new QMimeData; }, "keep middle"},
        {"a picture alone",
         [] {
             auto* data = new QMimeData;
             QImage picture(4, 4, QImage::Format_RGB32);
             picture.fill(Qt::red);
             data->setImageData(picture);
             return data;
         },
         "keep middle"},
        {"text",
         [] {
             auto* data = new QMimeData;
             data->setText("pasted");
             return data;
         },
         "keep pasted"},
    };
    // Pairs of key code and modifier: kA + ('V' - 'A') is the code of V, with Ctrl; the other pair
    // is Insert with Shift.
    const std::vector<std::pair<int, int>> pasteKeys = {{keys::kA + ('V' - 'A'), keys::kCtrl},
                                                        {keys::kInsert, keys::kShift}};
    for (const Clipboard& clipboard : clipboards)
        for (const auto& [key, shift] : pasteKeys)
            for (int kind = 0; kind < 3; ++kind) {
                Form form;
                TextBox line(form.Handle());
                TextBox lines(form.Handle(), true);
                ComboBox combo(form.Handle());
                form.Show();
                const std::string where = std::string(clipboard.what) + ", key " + std::to_string(key) +
                                          ", box " + std::to_string(kind);
                std::function<std::string()> text;
                if (kind < 2) {
                    TextBox& box = kind == 0 ? line : lines;
                    box.SetText("keep middle");
                    drive::TypeText(box, "");
                    // Start 5 and length 6 select "middle" in "keep middle", the part a paste of
                    // text replaces.
                    box.SetSelStart(5);
                    box.SetSelLength(6);
                    text = [&box] { return box.Text(); };
                } else {
                    combo.SetText("keep middle");
                    drive::TypeText(combo, "");
                    // The combo box's selection is set through its Qt line edit, with the same
                    // start 5 and length 6.
                    static_cast<QComboBox*>(WidgetOf(combo))->lineEdit()->setSelection(5, 6);
                    text = [&combo] { return combo.Text(); };
                }
                // The clipboard is filled just before the key press that pastes it.
                QGuiApplication::clipboard()->setMimeData(clipboard.data());
                drive::PressKey(form, key, shift);
                EXPECT_EQ(text(), clipboard.expected) << where;
            }
    // The clipboard is emptied afterwards, so no later test pastes what this one left.
    QGuiApplication::clipboard()->clear();
}

TEST(CheckAndOption, ValuesAndClicks) {
    Form form;
    CheckBox check(form.Handle());
    int checkClicks = 0;
    check.OnClick = [&] { ++checkClicks; };
    // Each SetValue raises Click: 1 and then 2 give two clicks, and 2 reads back as 2.
    check.SetValue(1);
    EXPECT_EQ(check.Value(), 1);
    check.SetValue(2);
    EXPECT_EQ(check.Value(), 2);
    EXPECT_EQ(checkClicks, 2);

    Frame group(form.Handle());
    // a and b are on the form and other is in the frame, so other's group is a separate one.
    OptionButton a(form.Handle()), b(form.Handle()), other(group.Handle());
    a.Move(0, 600, 1500, 300);
    b.Move(0, 900, 1500, 300);
    std::vector<char> clicked;
    a.OnClick = [&] { clicked.push_back('a'); };
    b.OnClick = [&] { clicked.push_back('b'); };
    other.SetValue(true);
    // Setting a by code raises its Click, the 'a' recorded first.
    a.SetValue(true);
    form.Show();
    drive::Click(b);
    EXPECT_FALSE(a.Value());
    EXPECT_TRUE(b.Value());
    EXPECT_TRUE(other.Value()) << "options in another container are another group";
    EXPECT_EQ(clicked, (std::vector<char>{'a', 'b'}));
    // Code can clear an option, leaving no option of the group set.
    b.SetValue(false);
    EXPECT_FALSE(b.Value());
}

TEST(ScrollBar, ValuesStayInRangeAndChangeIsRaised) {
    Form form;
    ScrollBar bar(form.Handle(), false);
    int changes = 0, scrolls = 0;
    bar.OnChange = [&] { ++changes; };
    bar.OnScroll = [&] { ++scrolls; };
    // The value starts below the new minimum of 10, is moved up to it, and that move raises Change
    // once; SetMax(20) changes nothing.
    bar.SetMin(10);
    bar.SetMax(20);
    bar.SetSmallChange(2);
    bar.SetLargeChange(5);
    EXPECT_EQ(bar.Value(), 10);
    EXPECT_EQ(changes, 1) << "the new minimum moved the value";
    changes = 0;
    struct Case {
        int set, read;
    } cases[] = {{15, 15}, {25, 20}, {-4, 10}, {20, 20}};
    for (const Case& c : cases) {
        bar.SetValue(c.set);
        EXPECT_EQ(bar.Value(), c.read) << c.set;
    }
    EXPECT_EQ(changes, 4);
    EXPECT_EQ(scrolls, 0);
    EXPECT_EQ(bar.SmallChange(), 2);
    EXPECT_EQ(bar.LargeChange(), 5);
    // A lower maximum pulls the value of 20 down to 12.
    bar.SetMax(12);
    EXPECT_EQ(bar.Value(), 12) << "a smaller range brings the value in";
    bar.SetMin(100);
    bar.SetMax(0);
    bar.SetValue(40);
    EXPECT_EQ(bar.Value(), 40) << "Min above Max runs the bar the other way";
    // A small change of 0 reads back as 1.
    bar.SetSmallChange(0);
    EXPECT_EQ(bar.SmallChange(), 1);
}

TEST(PictureBox, KeepsWhatIsDrawnAndShowsIt) {
    Form form;
    PictureBox box(form.Handle());
    box.SetBackColor(MakeColour(0, 0, 255));
    // At 15 twips a pixel the box stands 10 pixels in from the form's corner and is 20 pixels
    // square; ScaleWidth reads its width in twips.
    box.Move(150, 150, 300, 300);
    EXPECT_EQ(box.ScaleWidth(), 300);
    // Cls fills the drawing with the back colour, so the part the red square leaves shows blue.
    box.Cls();
    box.Drawing().FillRect(0, 0, 10, 10, MakeColour(255, 0, 0));
    box.Refresh();
    form.SetBackColor(MakeColour(0, 255, 0));
    form.Show();
    Picture shown = drive::Grab(form);
    // Form pixel 15, 15 lies inside the red 10 pixel square, 25, 25 in the blue rest of the box,
    // and 5, 5 outside the box on the green form.
    EXPECT_EQ(shown.GetPixel(10 + 5, 10 + 5), MakeColour(255, 0, 0));
    EXPECT_EQ(shown.GetPixel(10 + 15, 10 + 15), MakeColour(0, 0, 255));
    EXPECT_EQ(shown.GetPixel(5, 5), MakeColour(0, 255, 0));

    Picture face(4, 3, MakeColour(9, 9, 9));
    box.SetAutoSize(true);
    box.SetPicture(face);
    // With AutoSize on, the box takes the picture's size: 4 pixels × 15 = 60 twips.
    EXPECT_EQ(box.Width(), 60);
    EXPECT_EQ(box.Drawing().GetPixel(3, 2), MakeColour(9, 9, 9));
}

TEST(Label, ShowsItsContainersBackgroundUnlessGivenAColour) {
    Form form;
    PictureBox box(form.Handle());
    box.SetBackColor(MakeColour(0, 0, 255));
    box.Move(0, 0, 1500, 1500);
    box.Cls();
    Label plain(box.Handle()), coloured(box.Handle()), clear(box.Handle());
    // The three labels stand at 0, 450 and 900 twips, that is 0, 30 and 60 pixels, so pixels 5, 35
    // and 65 fall one inside each.
    plain.Move(0, 0, 300, 300);
    plain.SetForeColor(MakeColour(255, 255, 0)); // a fore colour alone gives no background
    coloured.Move(450, 0, 300, 300);
    coloured.SetBackColor(MakeColour(255, 0, 0));
    clear.Move(900, 0, 300, 300);
    clear.SetBackColor(MakeColour(255, 0, 0));
    clear.SetBackStyle(0);
    form.Show();
    Picture shown = drive::Grab(form);
    EXPECT_EQ(shown.GetPixel(5, 5), MakeColour(0, 0, 255)) << "no colour of its own: the box's";
    EXPECT_EQ(shown.GetPixel(35, 5), MakeColour(255, 0, 0)) << "its own colour";
    EXPECT_EQ(shown.GetPixel(65, 5), MakeColour(0, 0, 255)) << "transparent despite its colour";
}

TEST(ControlRects, AreTheVisibleControlsThatHoldNoneInTheContainersTwips) {
    Form form;
    form.Resize(6000, 4500);
    Frame frame(form.Handle());
    frame.Move(300, 300, 4500, 3000);
    CommandButton ok(frame.Handle()), hidden(frame.Handle());
    ok.Move(150, 600, 1200, 450);
    hidden.Move(1500, 600, 1200, 450);
    hidden.SetVisible(false);
    Label note(form.Handle()), empty(form.Handle());
    note.Move(300, 3600, 3000, 300);
    note.SetCaption("A note");
    empty.Move(3600, 300, 1500, 300);
    PictureBox box(form.Handle());
    box.Move(3600, 3600, 600, 600);
    form.Show();
    // The box's handle is passed in the list as one to leave out.
    const std::vector<TwipRect> rects = ControlRectsIn(form.Handle(), {box.Handle()});
    // The order is the button in the frame, then the label.
    ASSERT_EQ(rects.size(), 2u) << "the button in the frame and the label; not the frame, the hidden "
                                   "button, the empty label or the box left out";
    // The button's place is counted from the form: the frame's 300, 300 plus the button's 150,
    // 600.
    EXPECT_EQ(rects[0], (TwipRect{300 + 150, 300 + 600, 1200, 450}))
        << "counted from the form, through the frame";
    EXPECT_EQ(rects[1].left, 300);
    EXPECT_EQ(rects[1].top, 3600);
    EXPECT_GT(rects[1].width, 0);
    EXPECT_LT(rects[1].width, 3000) << "a label by the part its text takes";
    // AreaOf gives the form's whole inner area in twips, from 0, 0.
    EXPECT_EQ(AreaOf(form.Handle()), (TwipRect{0, 0, form.ScaleWidth(), form.ScaleHeight()}));
}

TEST(Shape, TakesNoClicksAndDrawsItsBorder) {
    Form form;
    form.SetBackColor(MakeColour(255, 255, 255));
    Label below(form.Handle());
    below.Move(0, 0, 1500, 1500);
    below.SetBackStyle(0);
    // The label below is transparent, so the white of the form shows inside the shape's border.
    int clicks = 0;
    below.OnClick = [&] { ++clicks; };
    Shape area(form.Handle());
    area.Move(0, 0, 1500, 1500);
    area.SetBorderColor(MakeColour(255, 0, 0));
    area.SetBorderWidth(2);
    form.Show();
    // 750, 750 twips is the middle of both the shape and the label below it.
    drive::Click(form, 750, 750);
    EXPECT_EQ(clicks, 1) << "the click goes through the shape";
    Picture shown = drive::Grab(form);
    // Pixel 0, 50 is on the shape's left border, and 50, 50 in the unfilled middle.
    EXPECT_EQ(shown.GetPixel(0, 50), MakeColour(255, 0, 0));
    EXPECT_EQ(shown.GetPixel(50, 50), MakeColour(255, 255, 255));
}

TEST(ScrollBar, DraggingTheThumbScrollsAndLettingGoChanges) {
    Form form;
    ScrollBar bar(form.Handle(), false);
    // 3000 by 255 twips is a bar 200 pixels long and 17 high, with a range of 0 to 100.
    bar.Move(0, 0, 3000, 255);
    bar.SetMax(100);
    bar.SetLargeChange(10);
    std::vector<std::string> events;
    bar.OnScroll = [&] { events.push_back("scroll " + std::to_string(bar.Value())); };
    bar.OnChange = [&] { events.push_back("change " + std::to_string(bar.Value())); };
    form.Show();
    // The thumb sits at the left end; take it and carry it to the middle of the track.
    drive::MouseDown(bar, 1, 0, 20 * 15, 8 * 15);
    drive::MouseMove(bar, 1, 0, 60 * 15, 8 * 15);
    drive::MouseMove(bar, 1, 0, 100 * 15, 8 * 15);
    drive::MouseUp(bar, 1, 0, 100 * 15, 8 * 15);
    ASSERT_GE(events.size(), 3u);
    // rfind with a start of 0 checks that the first event begins with "scroll "; Change comes
    // last, with the final value.
    EXPECT_EQ(events.front().rfind("scroll ", 0), 0u) << events.front();
    EXPECT_EQ(events.back(), "change " + std::to_string(bar.Value()));
    EXPECT_GT(bar.Value(), 20);
    EXPECT_LT(bar.Value(), 80);
}

TEST(Line, DrawsBetweenItsPointsAndTakesNoClicks) {
    Form form;
    form.SetBackColor(MakeColour(255, 255, 255));
    Line line(form.Handle());
    line.SetBorderColor(MakeColour(0, 0, 0));
    // In pixels the line runs from 10, 20 to 100, 20.
    line.SetPoints(150, 300, 1500, 300);
    EXPECT_EQ(line.X2(), 1500);
    int clicks = 0;
    form.OnClick = [&] { ++clicks; };
    form.Show();
    // The click lands on the line itself, and the form still gets it.
    drive::Click(form, 750, 300);
    EXPECT_EQ(clicks, 1);
    Picture shown = drive::Grab(form);
    EXPECT_EQ(shown.GetPixel(50, 20), MakeColour(0, 0, 0));
    EXPECT_EQ(shown.GetPixel(50, 25), MakeColour(255, 255, 255));
    // Pixel 5, 20 lies left of the line's first point at pixel 10.
    EXPECT_EQ(shown.GetPixel(5, 20), MakeColour(255, 255, 255)) << "the line starts at its first point";
}

TEST(Image, TakesThePicturesSizeUnlessStretched) {
    Form form;
    form.SetBackColor(MakeColour(255, 255, 255));
    Image logo(form.Handle());
    logo.Move(0, 0, 1500, 1500);
    Picture face(4, 2, MakeColour(255, 0, 0));
    face.SetPixel(3, 1, MakeColour(0, 0, 255));
    logo.SetPicture(face);
    // Without stretching, the picture's 4 by 2 pixels set the size, 60 by 30 twips, whatever Move
    // gave.
    EXPECT_EQ(logo.Width(), 60);
    EXPECT_EQ(logo.Height(), 30);
    form.Show();
    EXPECT_EQ(drive::Grab(form).GetPixel(3, 1), MakeColour(0, 0, 255));
    EXPECT_EQ(drive::Grab(form).GetPixel(5, 1), MakeColour(255, 255, 255));
    logo.SetStretch(true);
    logo.Move(0, 0, 120, 60);
    // Stretched to 120 by 60 twips (8 by 4 pixels), each picture pixel covers 2 by 2, so the blue
    // pixel at 3, 1 covers 6..7, 2..3.
    EXPECT_EQ(drive::Grab(form).GetPixel(7, 3), MakeColour(0, 0, 255)) << "the corner pixel, twice as large";
    int clicks = 0;
    logo.OnClick = [&] { ++clicks; };
    drive::Click(logo);
    EXPECT_EQ(clicks, 1);
}
