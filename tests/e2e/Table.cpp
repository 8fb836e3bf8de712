/*
 * Helpers that drive the Karvel table window through a Session with real clicks and keys. Each
 * step waits on the probe through Until, Handled or UntilWindow, never on a fixed time. OpenSpot
 * scans the felt for a bare point, and TryFocusTable clicks there until the table is active.
 * FocusTable comes first in the steps that type on the table, so their keys reach it and not
 * another window.
 */
#include "Table.h"

#include <algorithm>
#include <chrono>
#include <thread>

namespace e2e {

const WindowInfo* TableWindow(const Scene& scene) {
    return scene.WindowStarting("Karvel Engine");
}

std::string Managed(bool manager) {
    return manager ? "openbox" : "bare";
}

void StartFromList(Session& s, const std::string& game) {
    OpenGameList(s);
    // Matches by prefix, so a game name also matches a longer name that starts with it; the first
    // such row of the scene wins. The pointer is only good while that scene lives.
    const auto row = [&](const Scene& now) -> const RowInfo* {
        for (const RowInfo& r : now.rows)
            if (r.text.rfind(game, 0) == 0) return &r;
        return nullptr;
    };
    const Scene scene =
        s.Until([&](const Scene& now) { return now.Window(kGameList) && row(now); }, game + " listed");
    s.Input().Click(row(scene)->click);
    s.Until([&](const Scene& now) { return row(now) && row(now)->selected; }, game + " chosen");
    // The button is looked up in a fresh scene, taken after the row shows as selected.
    s.Input().Click(ButtonBeside(s.Now(), kGameList, "Start the select game"));
}

namespace {

// `margin` from the table's things and edges, `windowMargin` from the other windows.
Point OpenSpotWithin(Session& s, const Scene& scene, int margin, int windowMargin) {
    const WidgetInfo* table = scene.Named("BasePict");
    const WindowInfo* window = TableWindow(scene);
    if (!table || !window) return Point{};
    // The usable area is the smallest of felt, window interior and screen, so every candidate can
    // be clicked.
    const int right =
        std::min({table->rect.x + table->rect.w, window->inner.x + window->inner.w, s.Input().Width()});
    const int bottom =
        std::min({table->rect.y + table->rect.h, window->inner.y + window->inner.h, s.Input().Height()});
    auto overlaps = [](const Rect& r, Point p, int m) {
        // Grows the rectangle by m on every side before testing the point.
        return p.x + m >= r.x && p.x - m < r.x + r.w && p.y + m >= r.y && p.y - m < r.y + r.h;
    };
    // Scans a grid stepping 23 px down and 29 px across. For example, with margin 0 and felt at
    // (100,50), the first candidates are (110,60), then (139,60).
    for (int y = std::max(table->rect.y, window->inner.y) + margin + 10; y < bottom - margin; y += 23)
        for (int x = std::max(table->rect.x, window->inner.x) + margin + 10; x < right - margin; x += 29) {
            const Point p{x, y};
            bool taken = false;
            // Controls as wide as the felt or the window (the seats' areas drawn on it) do not count.
            for (const WidgetInfo& w : scene.widgets)
                taken |= w.window == window->id && w.name != "BasePict" && w.rect.w < table->rect.w &&
                         w.rect.w < window->inner.w && overlaps(w.rect, p, margin);
            for (const WindowInfo& w : scene.windows)
                taken |= w.id != window->id && w.kind != "tip" && overlaps(w.frame, p, windowMargin);
            if (!taken) return p;
        }
    return Point{};
}

} // namespace

Point OpenSpot(Session& s, const Scene& scene, int margin) {
    // What lands there (a card dropped from the hand window) stays clear of the other windows.
    for (int near = margin;; near /= 2) {
        const Point p = OpenSpotWithin(s, scene, near, margin);
        if (p.Valid() || near <= 10) return p;
    }
}

bool Reachable(Session& s, const Scene& scene, const WidgetInfo& widget) {
    const Point p = widget.click;
    // Points that are invalid or off the screen's right or bottom edge are unreachable.
    if (!p.Valid() || p.x >= s.Input().Width() || p.y >= s.Input().Height()) return false;
    const WindowInfo* table = TableWindow(scene);
    for (const WindowInfo& w : scene.windows)
        if (w.id != widget.window && w.kind != "tip" && (!table || w.id != table->id) && w.frame.Contains(p))
            return false;
    return true;
}

bool InAnyArea(const Scene& scene, Point p) {
    for (const WidgetInfo* area : scene.NamedLike("PlayerArea("))
        if (area->rect.Contains(p)) return true;
    return false;
}

bool TryFocusTable(Session& s) {
    const auto settled = [](const Scene& now) {
        return now.Dialog() || (TableWindow(now) && TableWindow(now)->Is("active"));
    };
    // A window the program opens meanwhile (the hand, when a card drawn over a slow link arrives)
    // may come up where the click lands, or take the keys just after it: the table is clicked
    // again, on a spot clear of the windows shown then, until it has the keys.
    for (int attempt = 1; attempt < 10; ++attempt) {
        // Up to nine clicks, each followed by up to 3 s of polling every 40 ms. After that, one
        // last click goes to Until, which throws when nothing settles.
        s.Input().Click(OpenSpot(s, s.Now()));
        s.Handled();
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(3);
        while (std::chrono::steady_clock::now() < deadline) {
            const Scene now = s.Now();
            if (settled(now)) return !now.Dialog();
            std::this_thread::sleep_for(std::chrono::milliseconds(40));
        }
    }
    s.Input().Click(OpenSpot(s, s.Now()));
    return !s.Until(settled, "the table window (or a message) to be active").Dialog();
}

void FocusTable(Session& s) {
    if (!TryFocusTable(s)) throw Failure("a message showed instead of the table taking the keys");
}

void PickFirstMarkerKind(Session& s) {
    FocusTable(s);
    s.Input().Key("m");
    const Scene scene = s.UntilWindow("Markers");
    s.Step("marker-picker");
    const WindowInfo* picker = scene.Window("Markers");
    const WidgetInfo* items = nullptr;
    // Keeps the last Surface in the picker that is taller than 100 px and narrower than its
    // interior.
    for (const WidgetInfo* w : scene.In(picker->id, "Surface"))
        if (w->rect.h > 100 && w->rect.w < picker->inner.w - 4) items = w;
    if (!items) throw Failure("the marker picker shows no items");
    s.Input().DoubleClick(Point{items->rect.Centre().x, items->rect.y + 25});
}

void SelectLastTwo(Session& s, const std::vector<Point>& cards) {
    if (cards.size() < 2) return;
    FocusTable(s);
    // Escape clears the selection. Control is held across both clicks, so the second click adds to
    // the selection rather than replacing it.
    s.Input().Key("Escape");
    s.Input().Hold("Control_L", true);
    s.Input().Click(cards[cards.size() - 1]);
    s.Input().Click(cards[cards.size() - 2]);
    s.Input().Hold("Control_L", false);
}

void SaveGameAs(Session& s, const std::string& name) {
    s.ClickText("Tools", "Save");
    const Scene scene = s.UntilWindow("Save game");
    const WidgetInfo* box = nullptr;
    // Uses the dialog's last line edit.
    for (const WidgetInfo* e : scene.In(scene.Window("Save game")->id, "QLineEdit"))
        box = e;
    if (!box) throw Failure("the save dialog has no box for the name");
    s.ClickInto(*box);
    // Selects any name already in the box, so the typed name replaces it.
    s.Input().Key("Control_L+a");
    s.Input().Type(name);
    s.ClickText("Save game", "save");
    s.UntilGone("Save game");
    // Answers, with OK or Yes, whatever shows within 400 ms of the dialog closing.
    s.AnswerDialogs(400);
}

} // namespace e2e
