// What a player sees of the table through real input, with a window manager (openbox) and without
// one: every card drawn into a seat's area keeps a part in sight, and no colour meant to be
// see-through shows.
#include "Table.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

using namespace e2e;

namespace {

// The names of the table window's card controls that show a card.
std::vector<std::string> TableCards(const Scene& scene) {
    std::vector<std::string> names;
    const WindowInfo* table = TableWindow(scene);
    for (const WidgetInfo* w : scene.NamedLike("crd("))
        if (table && w->window == table->id && !w->tag.empty()) names.push_back(w->name);
    return names;
}

class TableSight : public ::testing::TestWithParam<bool> {};

} // namespace

INSTANTIATE_TEST_SUITE_P(Screen, TableSight, ::testing::Values(false, true),
                         [](const ::testing::TestParamInfo<bool>& info) { return Managed(info.param); });

// North draws 24 cards from the stock into its area (Parlour Cards): once the row is full the
// cards go on in the rows below and closer together, and a click still reaches every one of them.
TEST_P(TableSight, TwentyFourCardsDrawnIntoASeatsAreaEachKeepAPartInSight) {
    Session s("drawn-in-sight-" + Managed(GetParam()), "Karvel", {"Parlour Cards.game"}, 1280, 800,
              GetParam());
    s.Until([](const Scene& now) { return now.Named("crd(0)") && now.Window("Tools"); }, "the dealt table");
    std::vector<std::string> drawn;
    for (int draw = 1; draw <= 24; ++draw) {
        FocusTable(s);
        const Scene before = s.Now();
        const std::vector<std::string> had = TableCards(before);
        s.Input().DoubleClick(before.Named("DeckImg(0)")->click);
        const Scene after = s.Until([&](const Scene& now) { return TableCards(now).size() > had.size(); },
                                    "card " + std::to_string(draw) + " drawn");
        for (const std::string& name : TableCards(after))
            if (std::find(had.begin(), had.end(), name) == had.end()) drawn.push_back(name);
    }
    s.Step("drawn");
    ASSERT_EQ(drawn.size(), 24u);
    const Scene scene = s.Now();
    for (const std::string& name : drawn) {
        const WidgetInfo* card = scene.Named(name);
        ASSERT_NE(card, nullptr) << name;
        ASSERT_TRUE(card->click.Valid()) << name << " is wholly covered";
        EXPECT_EQ(s.WidgetAt(card->click), name);
        EXPECT_TRUE(InAnyArea(scene, card->click)) << name << " left the seat's area";
    }
    s.Finish();
}

namespace {

// How many pixels of pure magenta, the see-through colour of Spice Harbour's pictures, the screen
// shows in the box.
int Magenta(Session& s, const Rect& r) {
    return s.Input().CountPixels(r.x, r.y, r.w, r.h, 255, 0, 255);
}

} // namespace

// The pictures of Spice Harbour's cards and piles keep their see-through colour (magenta) out of
// sight: the information panel's picture of the card under the pointer, and the discard pile
// window with a discarded card and the empty pile's picture beside it.
TEST_P(TableSight, NoSeeThroughColourShowsInThePanelOrThePileWindow) {
    Session s("see-through-" + Managed(GetParam()), "Karvel", {"Spice Harbour.game"}, 1280, 800, GetParam());
    Scene scene = s.Until([](const Scene& now) { return now.Named("crd(0)") && now.Window("Tools"); },
                          "the dealt table");
    s.AnswerDialogs(300);
    FocusTable(s);
    scene = s.Now();
    const long long before = scene.Named("ZoomImg") ? scene.Named("ZoomImg")->look : 0;
    s.Input().MoveTo(scene.Named("crd(0)")->click);
    scene = s.Until(
        [&](const Scene& now) { return now.Named("ZoomImg") && now.Named("ZoomImg")->look != before; },
        "the panel's picture of the card under the pointer");
    s.Step("panel");
    EXPECT_EQ(Magenta(s, scene.Named("InfoPanel")->rect), 0) << "magenta in the information panel";

    // A card drawn into the hand and discarded from there: the Voyage discard pile holds it.
    s.Input().DoubleClick(scene.Named("DeckImg(0)")->click);
    scene = s.Until(
        [](const Scene& now) {
            const WindowInfo* hand = now.Window("Hand");
            for (const WidgetInfo* w : now.NamedLike("crd("))
                if (hand && w->window == hand->id && !w->tag.empty() && w->click.Valid()) return true;
            return false;
        },
        "the hand window with its cards");
    const WidgetInfo* held = nullptr;
    for (const WidgetInfo* w : scene.NamedLike("crd("))
        if (w->window == scene.Window("Hand")->id && !w->tag.empty() && w->click.Valid()) held = w;
    s.OpenMenuAt(held->click);
    s.Choose("Discard");
    s.Input().Key("Escape");
    s.UntilGone("Hand");
    FocusTable(s);
    s.Input().DoubleClick(s.Now().Named("DiscardImg(0)")->click);
    scene = s.UntilWindow("Discard Pile");
    s.Step("discard-pile");
    EXPECT_EQ(Magenta(s, scene.Window("Discard Pile")->inner), 0) << "magenta in the discard pile window";
    s.Finish();
}

// "Move to desktop" in the hand window: the card's picture follows the pointer over the table, the
// pointer's top left corner holding it, and lets the pointer through to the table, where a click
// lays the card down.
TEST_P(TableSight, ACardMovedToTheDesktopFollowsThePointerUntilAClickLaysIt) {
    Session s("move-to-desktop-" + Managed(GetParam()), "Karvel", {"Spice Harbour.game"}, 1280, 800,
              GetParam());
    s.Until([](const Scene& now) { return now.Named("crd(0)") && now.Window("Tools"); }, "the dealt table");
    s.AnswerDialogs(300);
    FocusTable(s);
    s.Input().Key("F9");
    Scene scene = s.UntilWindow("Hand");
    const WidgetInfo* card = nullptr;
    for (const WidgetInfo* w : scene.NamedLike("crd("))
        if (w->window == scene.Window("Hand")->id && !w->tag.empty() && w->click.Valid()) card = w;
    ASSERT_NE(card, nullptr);
    const std::string tag = card->tag;
    const int width = card->rect.w;
    s.OpenMenuAt(card->click);
    s.Choose("Move to desktop");
    const Point spot = OpenSpot(s, s.Now(), 90);
    ASSERT_TRUE(spot.Valid());
    const std::string table = TableWindow(s.Now())->title;
    for (const Point p : {Point{spot.x - 20, spot.y - 20}, spot}) {
        s.Input().MoveTo(p);
        scene = s.Until(
            [&](const Scene& now) {
                const WindowInfo* picture = now.OfKind("tip");
                return picture && picture->frame.x == p.x && picture->frame.y == p.y;
            },
            "the card's picture at the pointer");
        EXPECT_GE(scene.OfKind("tip")->frame.w, width / 2) << "the picture is not the card's";
        EXPECT_EQ(s.Input().UnderPointer(), table) << "the card's picture takes the pointer";
    }
    s.Step("following");
    s.Input().Click(spot);
    s.Until(
        [&](const Scene& now) {
            const WindowInfo* t = TableWindow(now);
            for (const WidgetInfo* w : now.NamedLike("crd("))
                if (t && w->window == t->id && w->tag == tag) return !now.OfKind("tip");
            return false;
        },
        "the card laid on the table and its picture gone");
    s.Finish();
}
