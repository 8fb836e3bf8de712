// A paste through real keys on a fresh desktop, whose clipboard holds nothing: in the editor's
// description box and in the table's notes, both boxes of several lines. Nothing is pasted, the
// program goes on, and what is typed and copied afterwards pastes as it should.
#include "Table.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>

using namespace e2e;

namespace {

const char kWizard[] = "Karvel Wizard - ver 1.0.1";

// The only box of several lines in the window.
const WidgetInfo* LinesBox(const Scene& scene, const std::string& window) {
    const WindowInfo* w = scene.Window(window);
    if (!w) return nullptr;
    const std::vector<const WidgetInfo*> boxes = scene.In(w->id, "QPlainTextEdit");
    return boxes.size() == 1 ? boxes[0] : nullptr;
}

// Ctrl+V into the box with the clipboard empty, then "note" typed, copied whole and pasted at its
// end: the box must read "notenote".
void PasteNothingThenSomething(Session& s, const std::string& window) {
    Scene scene =
        s.Until([&](const Scene& now) { return LinesBox(now, window) != nullptr; }, "the box of " + window);
    s.ClickInto(*LinesBox(scene, window));
    s.Input().Key("Control_L+v");
    s.Step("pasted-nothing");
    s.Input().Type("note");
    s.Until([&](const Scene& now) { return LinesBox(now, window) && LinesBox(now, window)->text == "note"; },
            "the text typed after the paste");
    s.Input().Key("Control_L+a");
    s.Input().Key("Control_L+c");
    s.Input().Key("Control_L+End");
    s.Input().Key("Control_L+v");
    s.Until(
        [&](const Scene& now) { return LinesBox(now, window) && LinesBox(now, window)->text == "notenote"; },
        "the copied text pasted");
    s.Step("pasted-text");
}

} // namespace

TEST(Paste, NothingPastedIntoTheEditorsDescriptionAndItGoesOn) {
    Session s("paste-description", "wizard");
    s.UntilWindow(kWizard);
    PasteNothingThenSomething(s, kWizard);
    s.Finish();
}

// The notes window opens from the tool bar of a game that keeps no log.
TEST(Paste, NothingPastedIntoTheNotesOfAGameAndTheTableStays) {
    Session s("paste-notes", "Karvel", {"Quiet Parlour.game"}, 1280, 800, false, [](const std::string& home) {
        std::ifstream in(home + "/Parlour Cards.game", std::ios::binary);
        std::stringstream text;
        text << in.rdbuf();
        std::string game = text.str();
        const std::size_t log = game.find("use_log=TRUE");
        ASSERT_NE(log, std::string::npos);
        game.replace(log, 12, "use_log=FALSE");
        std::ofstream(home + "/Quiet Parlour.game", std::ios::binary) << game;
    });
    s.Until([](const Scene& now) { return TableWindow(now) && now.Window("Tools"); }, "the dealt table");
    s.ClickText("Tools", "Notes");
    s.UntilWindow("Notes");
    PasteNothingThenSomething(s, "Notes");
    EXPECT_NE(TableWindow(s.Now()), nullptr);
    s.Finish();
}
