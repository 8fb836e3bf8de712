// A game whose pictures are missing or broken, played with real input, with a window manager
// (openbox) and without one: each file is named once a game, in one wording, whatever reads it
// (the set-up, the marker picker opened again and again, the cards drawn), with its path as the
// system writes paths.
#include "Table.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

using namespace e2e;

namespace {

std::string Replaced(std::string text, const std::string& from, const std::string& to) {
    const std::size_t at = text.find(from);
    if (at == std::string::npos) throw Failure("the bundled game has no " + from);
    return text.replace(at, from.size(), to);
}

// Spice Harbour as "Worn Harbour" beside it: the Red Captain's ship marker (laid at the start and
// listed in the picker) and a cargo marker (listed in the picker) name missing pictures, and so
// does the board; another cargo marker has no label, and every Voyage card after the four ports
// shows one file that holds no picture. The hand holds up to 20 cards.
void WriteWornHarbour(const std::string& home) {
    std::ifstream in(home + "/Spice Harbour.game", std::ios::binary);
    std::stringstream read;
    read << in.rdbuf();
    std::string text = Replaced(read.str(), "name=Spice Harbour", "name=Worn Harbour");
    text = Replaced(text, "desktop=board.jpg", "desktop=gone_board.jpg");
    // Room in the hand for the cards drawn.
    text = Replaced(text, "handSize=7", "handSize=20");
    text = Replaced(text, "marker1=ship_red.gif", "marker1=gone_ship.gif");
    text = Replaced(text, "marker1=cargo_token_pepper.gif", "marker1=gone_crate.gif");
    text = Replaced(text, "marker2=cargo_token_silk.gif,Bale of silk,", "marker2=cargo_token_silk.gif,,");
    for (const char* face : {"cargo_pepper", "cargo_silk", "cargo_saffron", "cargo_pearls", "ev_fairwind",
                             "ev_squall", "ev_reef", "ev_spyglass", "ev_marque"})
        text = Replaced(text, std::string(") ") + face + ".gif", ") broken.gif");
    text = Replaced(text, "=ev_serpent.gif", "=broken.gif");
    std::ofstream(home + "/Worn Harbour.game", std::ios::binary) << text;
    std::ofstream(home + "/harbour/broken.gif", std::ios::binary) << "GIF89a, but no picture follows";
}

class MissingPictures : public ::testing::TestWithParam<bool> {};

} // namespace

INSTANTIATE_TEST_SUITE_P(Screen, MissingPictures, ::testing::Values(false, true),
                         [](const ::testing::TestParamInfo<bool>& info) { return Managed(info.param); });

TEST_P(MissingPictures, EachMissingOrBrokenFileIsNamedOnceAGameInOneWording) {
    Session s("missing-pictures-" + Managed(GetParam()), "Karvel", {"Worn Harbour.game"}, 1280, 800,
              GetParam(), WriteWornHarbour);
    std::vector<std::string> said;
    // Answers every message until the state comes and no message follows it.
    const auto answerUntil = [&](const std::function<bool(const Scene&)>& done, const std::string& what) {
        for (;;) {
            const Scene now = s.Until([&](const Scene& n) { return n.Dialog() || done(n); }, what);
            const std::vector<std::string> texts = s.AnswerDialogs(now.Dialog() ? 300 : 600);
            said.insert(said.end(), texts.begin(), texts.end());
            if (texts.empty() && done(s.Now())) return;
        }
    };
    answerUntil([](const Scene& now) { return now.Named("crd(0)") && now.Window("Tools"); },
                "the dealt table");
    s.Step("dealt");

    for (int opening = 1; opening <= 3; ++opening) {
        FocusTable(s);
        s.Input().Key("m");
        answerUntil([](const Scene& now) { return now.Window("Markers") != nullptr; }, "the marker picker");
        s.Step("picker-" + std::to_string(opening));
        s.Input().Key("Escape");
        s.UntilGone("Markers");
    }

    // The hand shows its Voyage cards, and each card drawn into it reads the broken file again. A
    // card whose picture cannot be shown shows nothing: the information panel tells the hand's size.
    FocusTable(s);
    s.Input().Key("F9");
    answerUntil([](const Scene& now) { return now.Window("Hand") != nullptr; }, "the hand window");
    const auto held = [](const Scene& now) {
        for (const WidgetInfo& w : now.widgets)
            if (w.cls == "QLabel" && w.text.rfind("Red Captain (", 0) == 0)
                return std::atoi(w.text.c_str() + 13);
        return -1;
    };
    for (int draw = 1; draw <= 4; ++draw) {
        // The hand window takes the keys as a card comes in: the table is the active one again.
        FocusTable(s);
        const Scene now = s.Now();
        const int before = held(now);
        ASSERT_GT(before, 0) << "the panel shows no hand size";
        const WidgetInfo* voyage = now.Named("DeckImg(0)");
        ASSERT_TRUE(voyage && voyage->click.Valid());
        s.Input().DoubleClick(voyage->click);
        answerUntil([&](const Scene& now) { return held(now) > before; }, "a card drawn into the hand");
    }
    s.Step("drawn");

    std::string all;
    for (const std::string& text : said)
        all += "\n  " + text;
    const auto count = [&](const std::string& part) {
        int n = 0;
        for (const std::string& text : said)
            n += text.find(part) != std::string::npos;
        return n;
    };
    const std::string folder = s.Home() + "/harbour/";
    for (const std::string name : {"gone_ship.gif", "gone_crate.gif", "gone_board.jpg"}) {
        EXPECT_EQ(count(name), 1) << name << " is not named once:" << all;
        EXPECT_EQ(count("File " + folder + name + " not found"), 1) << name << ":" << all;
    }
    EXPECT_EQ(count("File " + folder + "broken.gif cannot be shown as a picture"), 1) << all;
    EXPECT_EQ(count("broken.gif"), 1) << all;
    EXPECT_EQ(count("owner by CARGO has no label"), 1) << all;
    EXPECT_EQ(count("\\"), 0) << "a path written with backslashes:" << all;
    EXPECT_EQ(said.size(), 5u) << all;
    s.Finish();
}
