// A card's balloon, as a player meets it with real input, with a window manager (openbox) and
// without one: the balloon lies over the table, but the pointer and the clicks go through it to
// the card below, and it goes once the pointer has left its card.
#include "Table.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

using namespace e2e;

namespace {

class CardBalloon : public ::testing::TestWithParam<bool> {};

const WindowInfo* Tip(const Scene& scene) {
    return scene.OfKind("tip");
}

// The card controls of the window that show a card, left to right.
std::vector<WidgetInfo> CardsIn(const Scene& scene, int window) {
    std::vector<WidgetInfo> cards;
    for (const WidgetInfo* w : scene.NamedLike("crd("))
        if (w->window == window && !w->tag.empty() && w->click.Valid()) cards.push_back(*w);
    std::sort(cards.begin(), cards.end(), [](const WidgetInfo& a, const WidgetInfo& b) {
        return a.rect.x != b.rect.x ? a.rect.x < b.rect.x : a.rect.y < b.rect.y;
    });
    return cards;
}

// The points of `card` within the box that the window's other cards leave uncovered, as the
// program finds them (before a balloon lies there).
std::vector<Point> UncoveredPoints(Session& s, const WidgetInfo& card, const Rect& within) {
    std::vector<Point> points;
    const int right = std::min(card.rect.x + card.rect.w, within.x + within.w);
    const int bottom = std::min(card.rect.y + card.rect.h, within.y + within.h);
    for (int y = std::max(card.rect.y, within.y); y < bottom; y += 4)
        for (int x = std::max(card.rect.x, within.x); x < right; x += 4)
            if (s.WidgetAt(Point{x, y}) == card.name) points.push_back(Point{x, y});
    return points;
}

// Rests the pointer on the top strip of `first` until its balloon opens, then moves it onto
// `second` where the balloon lies over it: the X server gives the pointer to the window below the
// balloon, and the first card's balloon goes. The point on `second`, for a click there.
Point RestThenMoveUnderTheBalloon(Session& s, const std::string& window, const WidgetInfo& first,
                                  const WidgetInfo& second) {
    // The top of the first card's picture (its control's square frame is wider than a tall card).
    Point rest;
    for (int y = first.rect.y; y < first.click.y && !rest.Valid(); y += 2)
        if (s.WidgetAt(Point{first.click.x, y}) == first.name) rest = Point{first.click.x, y + 4};
    if (!rest.Valid()) throw Failure("no point of " + first.name + " shows");
    // The balloon opens 22 pixels below the pointer, at its left: where it will lie over the
    // second card.
    const std::vector<Point> candidates = UncoveredPoints(s, second, Rect{rest.x, rest.y + 24, 60, 16});
    s.Input().MoveTo(rest);
    Scene scene = s.Until([](const Scene& now) { return Tip(now) != nullptr; }, "the first card's balloon");
    s.Step("balloon-" + first.name);
    const Rect balloon = Tip(scene)->frame;
    Point under;
    for (const Point& p : candidates)
        if (!under.Valid() && balloon.Contains(p)) under = p;
    if (!under.Valid())
        throw Failure("the balloon of " + first.name + " lies over no free part of " + second.name);
    s.Input().MoveTo(under);
    EXPECT_EQ(s.Input().UnderPointer(), window) << "the balloon takes the pointer from " << second.name;
    EXPECT_EQ(s.WidgetAt(under), second.name);
    s.Until([&](const Scene& now) { return !Tip(now) || !Tip(now)->frame.Contains(under); },
            "the first card's balloon to go once the pointer is on another card");
    return under;
}

} // namespace

INSTANTIATE_TEST_SUITE_P(Screen, CardBalloon, ::testing::Values(false, true),
                         [](const ::testing::TestParamInfo<bool>& info) { return Managed(info.param); });

// North's dealt cards lie in a row, each over the last: the balloon of the first, opened below the
// pointer, lies over the next one, which a Ctrl-click through the balloon selects.
TEST_P(CardBalloon, APointerUnderATableCardsBalloonReachesTheCardBelow) {
    Session s("balloon-table-" + Managed(GetParam()), "Karvel", {"Parlour Cards.game"}, 1280, 800,
              GetParam());
    s.Until([](const Scene& now) { return now.Named("crd(0)") && now.Window("Tools"); }, "the dealt table");
    FocusTable(s);
    const Scene dealt = s.Now();
    const std::vector<WidgetInfo> cards = CardsIn(dealt, TableWindow(dealt)->id);
    // Two neighbours of one row.
    const WidgetInfo* first = nullptr;
    const WidgetInfo* second = nullptr;
    for (std::size_t k = 1; k < cards.size() && !first; ++k)
        if (cards[k].rect.y == cards[k - 1].rect.y &&
            cards[k].rect.x < cards[k - 1].rect.x + cards[k - 1].rect.w)
            first = &cards[k - 1], second = &cards[k];
    ASSERT_TRUE(first && second) << "no two cards of a row lie over each other";
    const std::string table = TableWindow(dealt)->title;
    const Point under = RestThenMoveUnderTheBalloon(s, table, *first, *second);

    const long long look = s.Now().Named(second->name)->look;
    s.Input().Hold("Control_L", true);
    s.Input().Click(under);
    s.Input().Hold("Control_L", false);
    s.Until(
        [&](const Scene& now) { return now.Named(second->name) && now.Named(second->name)->look != look; },
        "the card under the balloon selected by the Ctrl-click");
    s.Step("selected-through-balloon");
    s.Finish();
}

// The hand window's cascade: the balloon of one card's title lies over the next card, and the
// pointer moved there is the hand window's.
TEST_P(CardBalloon, APointerUnderAHandCardsBalloonReachesTheCardBelow) {
    Session s("balloon-hand-" + Managed(GetParam()), "Karvel", {"Spice Harbour.game"}, 1280, 800, GetParam());
    s.Until([](const Scene& now) { return now.Named("crd(0)") && now.Window("Tools"); }, "the dealt table");
    s.AnswerDialogs(300);
    FocusTable(s);
    s.Input().Key("F9");
    Scene scene = s.UntilWindow("Hand");
    const WindowInfo* hand = scene.Window("Hand");
    // The keys and the balloons go to the active window: a click on the window's bare corner.
    s.Input().Click(Point{hand->inner.x + hand->inner.w - 3, hand->inner.y + hand->inner.h - 3});
    scene = s.Until([](const Scene& now) { return now.Window("Hand") && now.Window("Hand")->Is("active"); },
                    "the hand window to take the keys");
    const std::vector<WidgetInfo> cards = CardsIn(scene, scene.Window("Hand")->id);
    ASSERT_GE(cards.size(), 2u);
    RestThenMoveUnderTheBalloon(s, "Hand", cards[0], cards[1]);
    s.Finish();
}
