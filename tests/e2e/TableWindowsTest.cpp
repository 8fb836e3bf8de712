// What a player meets on the table with the windows of a running game open, with a window manager
// (openbox) and without one: the stacking the X server shows and what the screen shows, never
// coordinates or waits for a time.
#include "Table.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <functional>
#include <string>
#include <thread>
#include <vector>

using namespace e2e;

namespace {

// Spice Harbour started from the command line (for the first seat): the dealt table and its tool
// bar.
void StartHarbour(Session& s) {
    s.Until([](const Scene& now) { return now.Named("crd(0)") && now.Window("Tools"); }, "the dealt table");
    s.AnswerDialogs(300);
}

// The place of the window in the X server's stacking (0: the bottom), -1 when it does not show.
int StackPlace(const std::vector<Shown>& stacking, const std::string& title) {
    for (std::size_t i = 0; i < stacking.size(); ++i)
        if (stacking[i].title == title) return static_cast<int>(i);
    return -1;
}

std::string Text(const std::vector<Shown>& stacking) {
    std::string out;
    for (const Shown& w : stacking)
        out += (out.empty() ? "" : ", ") + w.title;
    return out;
}

class TableWindows : public ::testing::TestWithParam<bool> {};

} // namespace

INSTANTIATE_TEST_SUITE_P(Screen, TableWindows, ::testing::Values(false, true),
                         [](const ::testing::TestParamInfo<bool>& info) { return Managed(info.param); });

// The hand, the marker picker, the reports, the log and the dice window, opened from the table,
// stay above it when the player clicks the table: the stacking keeps each over the table, and
// the middle of each shows that window, not the table.
TEST_P(TableWindows, TheGamesWindowsStayAboveTheTableWhenItIsClicked) {
    Session s("table-windows-" + Managed(GetParam()), "Karvel", {"Spice Harbour.game"}, 1280, 800,
              GetParam());
    StartHarbour(s);
    const std::string table = TableWindow(s.Now())->title;
    const auto open = [&](const std::string& key, const std::string& title) {
        FocusTable(s);
        s.Input().Key(key);
        s.UntilWindow(title);
    };
    open("F9", "Hand");
    open("m", "Markers");
    open("F5", "Reports");
    FocusTable(s);
    s.ClickText("Tools", "Notes");
    s.UntilWindow("Game log");
    FocusTable(s);
    s.ClickText("Tools", "Dice");
    s.UntilWindow("Dice roller");
    const std::vector<std::string> windows = {"Hand",     "Markers",     "Reports",
                                              "Game log", "Dice roller", "Tools"};

    // The player goes back to the table: a click on its bare felt.
    FocusTable(s);
    s.Step("table-clicked");
    const std::vector<Shown> stacking = s.Input().Stacking();
    const int tablePlace = StackPlace(stacking, table);
    ASSERT_GE(tablePlace, 0) << Text(stacking);
    for (const std::string& title : windows) {
        const int place = StackPlace(stacking, title);
        EXPECT_GT(place, tablePlace) << title << " is below the table: " << Text(stacking);
        if (place < 0) continue;
        const Shown& w = stacking[static_cast<std::size_t>(place)];
        const std::string top = s.Input().TopAt(Point{w.x + w.w / 2, w.y + w.h / 2});
        EXPECT_NE(top, table) << "the table shows in the middle of " << title << ": " << Text(stacking);
    }
    s.Finish();
}

// Spice Harbour opened from the game list (logged in through the login window: a click into the
// ID box and the ID typed) and from the command line: the tool bar opens at the same place by the
// table on both roads, clear of every pile, card, seat area, marker and counter the table shows.
TEST_P(TableWindows, TheToolBarOpensClearOfTheTableAtOnePlaceOnBothRoads) {
    std::vector<std::pair<int, int>> places;
    for (const bool fromList : {true, false}) {
        const std::string road = fromList ? "list" : "command-line";
        SCOPED_TRACE(road);
        Session s("tool-bar-" + road + "-" + Managed(GetParam()), "Karvel",
                  fromList ? std::vector<std::string>{} : std::vector<std::string>{"Spice Harbour.game"},
                  1280, 800, GetParam());
        if (fromList) {
            StartFromList(s, "Spice Harbour");
            LogIn(s, "alice");
        }
        StartHarbour(s);
        // What the bar covers of the table's things; the bar may dock again once the window
        // manager has framed the table.
        std::pair<int, int> place;
        const auto covers = [&](const Scene& scene) {
            const WindowInfo* table = TableWindow(scene);
            const std::vector<Shown> stacking = s.Input().Stacking();
            const int tools = StackPlace(stacking, "Tools");
            const int below = table ? StackPlace(stacking, table->title) : -1;
            if (tools <= below || below < 0) return "the tool bar below the table: " + Text(stacking);
            const Shown& bar = stacking[static_cast<std::size_t>(tools)];
            const Shown& window = stacking[static_cast<std::size_t>(below)];
            place = {bar.x - window.x, bar.y - window.y};
            std::string covered;
            int items = 0;
            for (const WidgetInfo& w : scene.widgets) {
                bool item = false;
                for (const char* kind :
                     {"crd(", "DeckImg(", "DiscardImg(", "mrk(", "markerNum(", "PlayerArea("})
                    item |= w.name.rfind(kind, 0) == 0;
                // What of it the window shows.
                const int left = std::max(w.rect.x, table->inner.x), top = std::max(w.rect.y, table->inner.y);
                const int right = std::min(w.rect.x + w.rect.w, table->inner.x + table->inner.w);
                const int bottom = std::min(w.rect.y + w.rect.h, table->inner.y + table->inner.h);
                if (w.window != table->id || !item || right <= left || bottom <= top) continue;
                ++items;
                if (left < bar.x + bar.w && bar.x < right && top < bar.y + bar.h && bar.y < bottom)
                    covered += " " + w.name;
            }
            if (items < 10) return std::string("too few of the table's things to tell");
            return covered.empty() ? covered : "the tool bar covers" + covered;
        };
        std::string covered;
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        while (!(covered = covers(s.Now())).empty() && std::chrono::steady_clock::now() < deadline)
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        EXPECT_EQ(covered, "");
        s.Step("tool-bar");
        places.push_back(place);
        s.Finish();
    }
    EXPECT_EQ(places[0], places[1]) << "the tool bar opens elsewhere by the table on the two roads";
}

namespace {

// The cards of the hand window that show a card.
std::vector<const WidgetInfo*> HandCards(const Scene& now) {
    std::vector<const WidgetInfo*> shown;
    const WindowInfo* window = now.Window("Hand");
    for (const WidgetInfo* w : now.NamedLike("crd("))
        if (window && w->window == window->id && !w->tag.empty()) shown.push_back(w);
    return shown;
}

// The names of the table's widgets that start so.
std::vector<std::string> NamesLike(const Scene& scene, const std::string& prefix) {
    std::vector<std::string> names;
    const WindowInfo* table = TableWindow(scene);
    for (const WidgetInfo* w : scene.NamedLike(prefix))
        if (table && w->window == table->id) names.push_back(w->name);
    return names;
}

// The widget of the names in `now` that `before` did not have.
const WidgetInfo* NewOne(const Scene& now, const std::vector<std::string>& before,
                         const std::string& prefix) {
    for (const std::string& name : NamesLike(now, prefix))
        if (std::find(before.begin(), before.end(), name) == before.end()) return now.Named(name);
    return nullptr;
}

// Does `act` twice, each time until the table shows one more widget named with the prefix; the
// names of the two new ones.
std::vector<std::string> TwoNew(Session& s, const std::string& prefix, const std::string& what,
                                const std::function<void()>& act) {
    std::vector<std::string> before = NamesLike(s.Now(), prefix);
    std::vector<std::string> made;
    for (int k = 0; k < 2; ++k) {
        act();
        const Scene scene =
            s.Until([&](const Scene& now) { return NewOne(now, before, prefix) != nullptr; }, what);
        made.push_back(NewOne(scene, before, prefix)->name);
        before = NamesLike(scene, prefix);
    }
    return made;
}

} // namespace

// A double click on a kind in the marker picker lays a marker where the player sees it: in the
// table window, with no window and nothing of the table over it.
TEST_P(TableWindows, AMarkerFromThePickerLandsWhereThePlayerSeesIt) {
    Session s("picked-marker-" + Managed(GetParam()), "Karvel", {"Spice Harbour.game"}, 1280, 800,
              GetParam());
    StartHarbour(s);
    FocusTable(s);
    const std::vector<std::string> before = NamesLike(s.Now(), "mrk(");
    PickFirstMarkerKind(s);
    const Scene scene =
        s.Until([&](const Scene& now) { return NewOne(now, before, "mrk(") != nullptr; }, "a new marker");
    s.Step("marker-placed");
    const WidgetInfo* marker = NewOne(scene, before, "mrk(");
    ASSERT_TRUE(marker->click.Valid()) << "the table's own things cover the new marker";
    EXPECT_EQ(s.Input().TopAt(marker->click), TableWindow(scene)->title)
        << "a window covers the new marker: " << Text(s.Input().Stacking());
    EXPECT_EQ(s.WidgetAt(marker->click), marker->name);
    s.Finish();
}

// Each window the table opens comes up with its close box (the top right corner of its frame)
// uncovered by the tool bar, and Esc closes it once it has the keys: without a window manager
// there is no close box, and Esc is the player's way out. Parlour Cards' tool bar stands by the
// table's right edge, where a game log centred over the table would reach.
TEST_P(TableWindows, EachWindowTheTableOpensShowsItsCloseBoxAndEscClosesIt) {
    struct Opening {
        std::string title;
        std::string key;  // a key on the table, or "" for the tool bar's button
        std::string tool; // the tool bar's button
    };
    const std::vector<std::pair<std::string, std::vector<Opening>>> games = {
        {"Parlour Cards.game", {{"Game log", "", "Notes"}, {"Markers", "m", ""}}},
        {"Spice Harbour.game",
         {{"Hand", "F9", ""},
          {"Markers", "m", ""},
          {"Reports", "F5", ""},
          {"Game log", "", "Notes"},
          {"Dice roller", "", "Dice"}}},
    };
    for (const auto& [game, openings] : games) {
        SCOPED_TRACE(game);
        Session s("close-box-esc-" + game.substr(0, game.find(' ')) + "-" + Managed(GetParam()), "Karvel",
                  {game}, 1280, 800, GetParam());
        s.Until([](const Scene& now) { return now.Named("crd(0)") && now.Window("Tools"); },
                "the dealt table");
        s.AnswerDialogs(300);
        for (const Opening& o : openings) {
            SCOPED_TRACE(o.title);
            FocusTable(s);
            if (o.key.empty())
                s.ClickText("Tools", o.tool);
            else
                s.Input().Key(o.key);
            const Scene scene = s.UntilWindow(o.title);
            s.Step("opened-" + o.title);
            const WindowInfo* w = scene.Window(o.title);
            const Point closeBox{w->frame.x + w->frame.w - 8, w->frame.y + 6};
            EXPECT_EQ(s.Input().TopAt(closeBox), o.title)
                << "something covers the close box: " << Text(s.Input().Stacking());
            // The keys go to the window a click in its lower right corner gives them.
            s.Input().Click(Point{w->inner.x + w->inner.w - 3, w->inner.y + w->inner.h - 3});
            s.Until(
                [&](const Scene& now) { return now.Window(o.title) && now.Window(o.title)->Is("active"); },
                "the window to take the keys");
            s.Input().Key("Escape");
            s.UntilGone(o.title);
        }
        s.Finish();
    }
}

// A second card drawn into a seat's area (Parlour Cards) and a second marker of one kind from the
// picker lie beside the first, each shown whole where a click reaches it; a card drawn into the
// hand window (Spice Harbour) takes the cascade's next place, below the last card's title.
TEST_P(TableWindows, ASecondDrawAndASecondMarkerShowBesideTheFirst) {
    {
        Session s("second-draw-" + Managed(GetParam()), "Karvel", {"Parlour Cards.game"}, 1280, 800,
                  GetParam());
        s.Until([](const Scene& now) { return now.Named("crd(0)") && now.Window("Tools"); },
                "the dealt table");
        const std::vector<std::string> drawn = TwoNew(s, "crd(", "a drawn card", [&] {
            FocusTable(s);
            s.Input().DoubleClick(s.Now().Named("DeckImg(0)")->click);
        });
        s.Step("second-draw");
        const Scene scene = s.Now();
        const WidgetInfo* first = scene.Named(drawn[0]);
        const WidgetInfo* second = scene.Named(drawn[1]);
        ASSERT_TRUE(first && second);
        EXPECT_NE(first->rect.x, second->rect.x) << "the second card lies on the first";
        for (const WidgetInfo* card : {first, second}) {
            ASSERT_TRUE(card->click.Valid()) << card->name << " is covered";
            EXPECT_EQ(s.WidgetAt(card->click), card->name);
        }
        s.Finish();
    }
    {
        Session s("second-marker-" + Managed(GetParam()), "Karvel", {"Spice Harbour.game"}, 1280, 800,
                  GetParam());
        StartHarbour(s);
        const std::vector<std::string> placed =
            TwoNew(s, "mrk(", "a new marker", [&] { PickFirstMarkerKind(s); });
        s.Step("second-marker");
        const Scene scene = s.Now();
        const WidgetInfo* first = scene.Named(placed[0]);
        const WidgetInfo* second = scene.Named(placed[1]);
        ASSERT_TRUE(first && second);
        EXPECT_TRUE(first->rect.x != second->rect.x || first->rect.y != second->rect.y)
            << "the second marker lies on the first";
        for (const WidgetInfo* marker : {first, second}) {
            ASSERT_TRUE(marker->click.Valid()) << marker->name << " is covered";
            EXPECT_EQ(s.WidgetAt(marker->click), marker->name);
            EXPECT_EQ(s.Input().TopAt(marker->click), TableWindow(scene)->title);
        }

        // The hand window opens on the draw: the dealt cards cascaded, the drawn card one step past
        // the last.
        FocusTable(s);
        s.Input().DoubleClick(s.Now().Named("DeckImg(0)")->click);
        const Scene hand = s.Until([&](const Scene& now) { return HandCards(now).size() >= 7; },
                                   "the dealt cards and the drawn one in the hand window");
        s.Step("drawn-into-hand");
        std::vector<const WidgetInfo*> shown = HandCards(hand);
        std::sort(shown.begin(), shown.end(),
                  [](const WidgetInfo* a, const WidgetInfo* b) { return a->rect.y < b->rect.y; });
        for (std::size_t k = 1; k < shown.size(); ++k) {
            EXPECT_GE(shown[k]->rect.y - shown[k - 1]->rect.y, 10) << shown[k]->name << " hides a title";
            EXPECT_GT(shown[k]->rect.x, shown[k - 1]->rect.x) << shown[k]->name;
        }
        s.Finish();
    }
}

// F9 opens the hand window clear of the piles: the Voyage draw pile, which a player draws from into
// the hand, stays open to a double-click that lands a card in the hand.
TEST_P(TableWindows, TheHandWindowOpensClearOfThePileItIsFilledFrom) {
    Session s("hand-clear-of-piles-" + Managed(GetParam()), "Karvel", {"Spice Harbour.game"}, 1280, 800,
              GetParam());
    StartHarbour(s);
    FocusTable(s);
    s.Input().Key("F9");
    Scene scene = s.UntilWindow("Hand");
    s.Step("hand-opened");
    const std::size_t held = HandCards(scene).size();
    const WindowInfo* hand = scene.Window("Hand");
    for (const WidgetInfo* pile : scene.NamedLike("DeckImg(")) {
        if (pile->window != TableWindow(scene)->id || !pile->click.Valid()) continue;
        EXPECT_FALSE(hand->frame.Contains(pile->click)) << "the hand window covers " << pile->name;
    }
    const WidgetInfo* voyage = scene.Named("DeckImg(0)");
    ASSERT_TRUE(voyage && voyage->click.Valid()) << "the table's own things cover the Voyage pile";
    EXPECT_EQ(s.Input().TopAt(voyage->click), TableWindow(scene)->title)
        << "a window covers the Voyage pile: " << Text(s.Input().Stacking());
    s.Input().DoubleClick(voyage->click);
    s.Until([&](const Scene& now) { return HandCards(now).size() == held + 1; },
            "the card drawn into the hand");
    s.Finish();
}

// The hand window opened and closed again, then the tool bar moved where the hand stood: the hand
// opens again by its last place, but clear of the bar.
TEST(TableWindowsManaged, TheHandWindowOpensClearOfAMovedToolBar) {
    Session s("hand-clear-of-moved-bar", "Karvel", {"Spice Harbour.game"}, 1280, 800, true);
    StartHarbour(s);
    FocusTable(s);
    s.Input().Key("F9");
    Scene scene = s.UntilWindow("Hand");
    const Rect hand = scene.Window("Hand")->frame;
    s.Input().Key("Escape");
    s.UntilGone("Hand");
    // The bar's title bar, dragged so that the bar lands on the upper middle of where the hand was.
    scene = s.Now();
    const WindowInfo* bar = scene.Window("Tools");
    const Point grip{bar->frame.x + bar->frame.w / 2, bar->frame.y + (bar->inner.y - bar->frame.y) / 2};
    const Point target{hand.x + hand.w / 2, hand.y + hand.h / 4};
    s.Input().Drag(grip, Point{target.x, target.y - bar->frame.h / 2 + (grip.y - bar->frame.y)});
    s.Until(
        [&](const Scene& now) { return now.Window("Tools") && now.Window("Tools")->frame.Contains(target); },
        "the tool bar moved over the hand's place");
    FocusTable(s);
    s.Input().Key("F9");
    scene = s.UntilWindow("Hand");
    s.Step("hand-beside-moved-bar");
    const Rect a = scene.Window("Hand")->frame, b = scene.Window("Tools")->frame;
    EXPECT_FALSE(a.x < b.x + b.w && b.x < a.x + a.w && a.y < b.y + b.h && b.y < a.y + a.h)
        << "the hand window opens over the moved tool bar";
    s.Finish();
}

// A roll's quick result kept on the table as a counter, then another roll: the new result shows
// over the kept one.
TEST_P(TableWindows, TheNewestRollShowsAboveAKeptResult) {
    Session s("kept-roll-" + Managed(GetParam()), "Karvel", {"Spice Harbour.game"}, 1280, 800, GetParam());
    StartHarbour(s);
    FocusTable(s);
    const std::vector<std::string> before = NamesLike(s.Now(), "markerNum(");
    s.Input().Key("1");
    Scene scene =
        s.Until([](const Scene& now) { return now.Named("QuickMsg") != nullptr; }, "the roll's result");
    const std::string first = scene.Named("QuickMsg")->text;
    s.Input().Click(scene.Named("QuickMsg")->click, 3);
    scene = s.Until(
        [&](const Scene& now) {
            return !now.Named("QuickMsg") && NewOne(now, before, "markerNum(") != nullptr;
        },
        "the result kept as a counter");
    const Rect kept = NewOne(scene, before, "markerNum(")->rect;
    s.Input().Key("1");
    scene = s.Until(
        [&](const Scene& now) { return now.Named("QuickMsg") && now.Named("QuickMsg")->text != first; },
        "the second roll's result");
    s.Step("second-roll");
    // The middle of where the result and the kept counter overlap.
    const Rect result = scene.Named("QuickMsg")->rect;
    const int left = std::max(kept.x, result.x), top = std::max(kept.y, result.y);
    const int right = std::min(kept.x + kept.w, result.x + result.w);
    const int bottom = std::min(kept.y + kept.h, result.y + result.h);
    ASSERT_TRUE(right > left && bottom > top) << "the result shows away from the kept one";
    const Point both{(left + right) / 2, (top + bottom) / 2};
    EXPECT_EQ(s.WidgetAt(both), "QuickMsg") << "the kept result covers the new one";
    EXPECT_EQ(s.Input().TopAt(both), TableWindow(scene)->title);
    s.Finish();
}

// The keys of what a game lacks say so, in the program's message box: an OK button, no icon.
TEST(TableKeys, HelpAndReportsSayWhenTheGameHasNone) {
    Session s("no-help-no-reports", "Karvel", {"Parlour Cards.game"});
    s.Until([](const Scene& now) { return now.Named("crd(0)") != nullptr; }, "the dealt table");
    for (const auto& [key, text] : {std::pair<std::string, std::string>{"F2", "This game has no help"},
                                    std::pair<std::string, std::string>{"F5", "This game has no reports"}}) {
        FocusTable(s);
        s.Input().Key(key);
        const Scene scene = s.Until([](const Scene& now) { return now.Dialog() != nullptr; }, "a message");
        s.Step("message-" + key);
        const WindowInfo* box = scene.Dialog();
        EXPECT_NE(scene.WithText(box->id, text, "QLabel"), nullptr) << key;
        EXPECT_EQ(scene.Named("qt_msgboxex_icon_label"), nullptr) << "the message shows an icon";
        EXPECT_EQ(s.AnswerDialogs(400), std::vector<std::string>{text});
    }
    s.Finish();
}

// A short message ("No dices defined", from the tool bar of a game without dice) makes a box wide
// enough for its title beside the window manager's icon and buttons, which would cut it short.
TEST(TableKeys, AShortMessageKeepsItsTitleWhole) {
    Session s("short-message", "Karvel", {"Parlour Cards.game"}, 1280, 800, true);
    s.Until([](const Scene& now) { return now.Named("crd(0)") && now.Window("Tools"); }, "the dealt table");
    s.ClickText("Tools", "Dice");
    const Scene scene = s.Until([](const Scene& now) { return now.Dialog() != nullptr; }, "a message");
    s.Step("message");
    const WindowInfo* box = scene.Dialog();
    EXPECT_NE(scene.WithText(box->id, "No dices defined", "QLabel"), nullptr);
    EXPECT_GE(box->frame.w, 200) << "the box leaves no room for its title";
    EXPECT_EQ(s.AnswerDialogs(400), std::vector<std::string>{"No dices defined"});
    s.Finish();
}

// Alt+F4 closes the table as its close box does, and the game list comes back; there Alt+F4
// ends the program. Without a window manager the windows have no close box: the keys are the
// player's way out.
TEST_P(TableWindows, AltF4ClosesTheTableAndThenTheGameList) {
    Session s("close-keys-" + Managed(GetParam()), "Karvel", {}, 1280, 800, GetParam());
    StartFromList(s, "Spice Harbour");
    LogIn(s, "alice");
    StartHarbour(s);
    FocusTable(s);
    s.Input().Key("Alt_L+F4");
    Scene scene = s.Until(
        [](const Scene& now) {
            return !TableWindow(now) && now.Window(kGameList) && now.Window(kGameList)->Is("active");
        },
        "the table to close and the game list to come back");
    EXPECT_EQ(scene.Window("Tools"), nullptr) << "the tool bar outlived its table";
    s.Step("table-closed");
    s.Input().Key("Alt_L+F4");
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    while (s.Alive() && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    EXPECT_FALSE(s.Alive()) << "the program goes on after its game list closed";
    s.CheckEnd();
}
