/*
 * Tests the stacking list that Game.ZOrderList keeps: (kind, index) pairs from slot 1 up to
 * Game.zOrderCount, bottom first. SetList writes the global list directly and List reads it back,
 * so each case compares the whole list after one call to BringToFrontZOrder, RemoveFromZOrder or
 * ReplaceInZOrder. Other tests check the list at its kMaxZOrder capacity, a count outside the
 * table, finding cards by control index and ApplyZOrder restacking controls through a
 * RecordingView. The fixture resets the model before and after each test, so no list or card
 * record carries over between tests.
 */
#include "state/ZOrder.h"
#include "RecordingView.h"
#include "state/CardStore.h"
#include "state/Model.h"

#include <gtest/gtest.h>

#include <functional>
#include <utility>
#include <vector>

namespace {

using Pairs = std::vector<std::pair<int, int>>;

// Replaces the whole GameState first, so no entry or count from an earlier case is left past the
// new count; pairs go into slots 1 to n, and slot 0 is never written.
void SetList(const Pairs& pairs) {
    Game = GameState{};
    Game.zOrderCount = static_cast<std::int16_t>(pairs.size());
    for (std::size_t i = 0; i < pairs.size(); ++i)
        Game.ZOrderList[static_cast<int>(i) + 1] = ZOrderEntry{static_cast<std::int16_t>(pairs[i].first),
                                                               static_cast<std::int16_t>(pairs[i].second)};
}

// Reads only slots 1 to zOrderCount, so entries beyond the count do not show, and a count of zero
// or below gives an empty vector.
Pairs List() {
    Pairs pairs;
    for (int i = 1; i <= Game.zOrderCount; ++i)
        pairs.emplace_back(Game.ZOrderList[i].kind, Game.ZOrderList[i].index);
    return pairs;
}

// A list filled to kMaxZOrder with kind 1 pairs numbered from 1: (1, 1) at the bottom and (1,
// kMaxZOrder) on top.
Pairs FullList() {
    Pairs pairs;
    for (int i = 1; i <= kMaxZOrder; ++i)
        pairs.emplace_back(1, i);
    return pairs;
}

class ZOrderTest : public ::testing::Test {
  protected:
    // The list and the card records are globals, so both ends of every test reset the model.
    void SetUp() override { Model().Reset(); }
    void TearDown() override { Model().Reset(); }
};

} // namespace

// In every case the front of the vector is the bottom and the back is the top. toBack 0 puts the
// pair on top; -1 and 1 both put it at the bottom. A pair already listed is moved rather than
// added twice.
TEST_F(ZOrderTest, OperationsMoveAddAndRemovePairs) {
    const Pairs three = {{1, 5}, {2, 3}, {3, 7}};
    struct Case {
        const char* name;
        Pairs before;
        std::function<void()> op;
        Pairs after;
    } cases[] = {
        {"a listed pair goes on top", three, [] { BringToFrontZOrder(1, 5, 0); }, {{2, 3}, {3, 7}, {1, 5}}},
        {"a new pair is appended on top",
         three,
         [] { BringToFrontZOrder(2, 9, 0); },
         {{1, 5}, {2, 3}, {3, 7}, {2, 9}}},
        {"the top pair stays on top", three, [] { BringToFrontZOrder(3, 7, 0); }, three},
        {"a listed pair goes to the bottom",
         three,
         [] { BringToFrontZOrder(3, 7, -1); },
         {{3, 7}, {1, 5}, {2, 3}}},
        {"any toBack but 0 means the bottom",
         three,
         [] { BringToFrontZOrder(2, 3, 1); },
         {{2, 3}, {1, 5}, {3, 7}}},
        {"a new pair is put at the bottom",
         three,
         [] { BringToFrontZOrder(3, 8, -1); },
         {{3, 8}, {1, 5}, {2, 3}, {3, 7}}},
        {"the first pair into an empty list", {}, [] { BringToFrontZOrder(1, 1, -1); }, {{1, 1}}},
        {"removing a middle pair closes the gap", three, [] { RemoveFromZOrder(2, 3); }, {{1, 5}, {3, 7}}},
        {"removing the top pair only lowers the count",
         three,
         [] { RemoveFromZOrder(3, 7); },
         {{1, 5}, {2, 3}}},
        {"removing an unlisted pair changes nothing", three, [] { RemoveFromZOrder(2, 5); }, three},
        {"one index under two kinds is two pairs",
         {{1, 4}, {2, 4}},
         [] { RemoveFromZOrder(2, 4); },
         {{1, 4}}},
        {"replace renumbers the first match of its kind",
         {{2, 3}, {3, 3}, {2, 3}},
         [] { ReplaceInZOrder(3, 0, 2); },
         {{2, 0}, {3, 3}, {2, 3}}},
        {"replace without a match changes nothing", three, [] { ReplaceInZOrder(3, 1, 1); }, three},
    };
    // Each case rebuilds its list from scratch, and its name goes with any failure to identify it.
    for (const auto& c : cases) {
        SetList(c.before);
        c.op();
        EXPECT_EQ(List(), c.after) << c.name;
    }
}

// With the list full, a new pair on top pushes out the bottom pair (1, 1), so (1, 2) becomes the
// bottom and the count stays kMaxZOrder.
TEST_F(ZOrderTest, AFullListKeepsItsTopTwoHundred) {
    SetList(FullList());
    BringToFrontZOrder(2, 0, 0);
    ASSERT_EQ(Game.zOrderCount, kMaxZOrder);
    EXPECT_EQ(List().front(), std::make_pair(1, 2)) << "the bottom entry gave way";
    EXPECT_EQ(List().back(), std::make_pair(2, 0));

    SetList(FullList());
    BringToFrontZOrder(1, 50, 0); // listed: moves, nothing is lost
    EXPECT_EQ(Game.zOrderCount, kMaxZOrder);
    EXPECT_EQ(List().back(), std::make_pair(1, 50));
    EXPECT_EQ(List().front(), std::make_pair(1, 1));

    SetList(FullList());
    BringToFrontZOrder(3, 1, -1); // a new bottom pair would be the one dropped
    EXPECT_EQ(List(), FullList());
    // (1, 200) is already in the full list, so sending it to the bottom only moves it there:
    // nothing is dropped and the count stays the same.
    BringToFrontZOrder(1, 200, -1);
    EXPECT_EQ(List().front(), std::make_pair(1, 200));
    EXPECT_EQ(Game.zOrderCount, kMaxZOrder);
}

// A count of 900 is pulled back to kMaxZOrder by the next bring-to-front. A count of -4 acts as an
// empty list: nothing is found, and a bring-to-front leaves just the one new pair.
TEST_F(ZOrderTest, ACountOutsideTheTableIsKeptInside) {
    SetList({{1, 1}, {1, 2}});
    Game.zOrderCount = 900;
    BringToFrontZOrder(2, 2, 0);
    EXPECT_EQ(Game.zOrderCount, kMaxZOrder);
    Game.zOrderCount = -4;
    EXPECT_EQ(FindCardInZOrder(0), -1);
    BringToFrontZOrder(2, 2, 0);
    EXPECT_EQ(List(), (Pairs{{2, 2}}));
}

// FindCardInZOrder looks up a control index: it returns the 1-based slot of the first kind 1 entry
// whose card has that control. Here card 5 has control 2 and lies in slot 2, and card 9 has
// control 0 and lies in slot 3. The kind 2 entry with index 2 is not a card, and no card has
// control 5, so that search gives -1.
TEST_F(ZOrderTest, FindsCardsByTheirControlIndex) {
    EXPECT_EQ(FindCardInZOrder(0), -1) << "empty list";
    WritableCards()[5].controlIndex = 2;
    WritableCards()[9].controlIndex = 0;
    SetList({{2, 2}, {1, 5}, {1, 9}, {1, 700}});
    EXPECT_EQ(FindCardInZOrder(2), 2) << "not the marker with index 2";
    EXPECT_EQ(FindCardInZOrder(0), 3);
    EXPECT_EQ(FindCardInZOrder(5), -1) << "matched by control, not by card number";
}

// Of the nine entries, only three reach the view. Card 1 goes as its control (1, 4). The kind 2
// and kind 3 pairs pass as they are, unless the view marks them missing like (3, 8). Card 2 is
// skipped because it is discarded, card 3 because it has no control, and kind 7, card 0 and card
// 999 are skipped as well.
TEST_F(ZOrderTest, ApplyRestacksExistingControlsInListOrder) {
    RecordingView view;
    view.missing = {{3, 8}};
    WritableCards()[1].controlIndex = 4;
    WritableCards()[2].controlIndex = 6;
    WritableCards()[2].inDiscardPile = kTrue; // gone to its pile
    WritableCards()[3].controlIndex = -1;     // no control
    SetList({{1, 1}, {2, 0}, {1, 2}, {3, 8}, {1, 3}, {7, 1}, {1, 0}, {1, 999}, {3, 1}});
    ApplyZOrder();
    EXPECT_EQ(view.broughtToFront, (Pairs{{1, 4}, {2, 0}, {3, 1}}));
    EXPECT_EQ(Game.zOrderCount, 9) << "applying leaves the list alone";
}

// No RecordingView is set up here, so ApplyZOrder has no view to restack, and the list keeps its
// one entry.
TEST_F(ZOrderTest, ApplyWithoutATableWindowDoesNothing) {
    SetList({{2, 0}});
    ApplyZOrder();
    EXPECT_EQ(Game.zOrderCount, 1);
}
