// The editor's deck of 500 cards: saving it (every line changed) costs at most five times one
// atomic write of the same file, and opening it in the window at most twice the least any reader
// of the deck does: one parse of the file and one visit of each key of the deck's section (the
// parse alone takes under 15 us since the reader cuts a file in one pass, so against it a ratio
// would mostly count the 500 cards). Reading it into the editor without the window is timed as
// well, to tell the reading apart from filling the card list. Each round starts as an event of the window
// does, with the vector registers' stale state cleared (the window system leaves it behind). Each
// ratio's two sides take turns within every iteration (see TimeInTurns): the opening and its
// baseline, timed apart, moved by a fifth between runs while other programs kept cores busy.
#include "BenchSupport.h"

#include "editor/MainForm.h"
#include "platform/Application.h"
#include "platform/Ini.h"

#include <benchmark/benchmark.h>

#include <string>
#include <vector>

namespace {

constexpr int kCards = 500;
const std::string kGame = "Big";

wizard::MainForm* g_window = nullptr;
std::string g_file;

std::string Definition() {
    std::string text = "[GAME]\r\nname=Big\r\nplayers=2\r\ndirectory=cards\r\ncommon_decks=1\r\n\r\n"
                       "[PLAYER 1]\r\nname=North\r\n\r\n[PLAYER 2]\r\nname=South\r\n\r\n[COMMON 1]\r\n"
                       "decksize=" +
                       std::to_string(kCards) + "\r\nimg_back=back.gif\r\nimg_discard=disc.gif\r\n";
    for (int i = 1; i <= kCards; ++i)
        text += "card" + std::to_string(i) + "=c" + std::to_string(i) + ".gif,,power=" + std::to_string(i) +
                ",K" + std::to_string(i) + "\r\n";
    return text + "\r\n[DICE]\r\ndice1=2d6\r\n";
}

// Saving the deck with every card's line changed, and one atomic write of a key of the same file,
// in turns; the lines are changed before each save, untimed.
void BM_SaveDeck500InTurns(benchmark::State& state) {
    int round = 0;
    bool saved = true;
    benchsupport::TimeInTurns(
        state, [&] { saved = g_window->SaveDeckData() && saved; },
        [&] { saved = platform::IniWrite(g_file, "GAME", "handSize", std::to_string(round % 7)) && saved; },
        [&](int piece) {
            ++round;
            if (piece == 0)
                for (int i = 0; i < g_window->commonList->ListCount(); ++i)
                    g_window->Deck.SetProperties(g_window->CardId(i), "power=" + std::to_string(round));
            platform::ClearStaleVectorState();
        });
    if (!saved) state.SkipWithError("the deck or the file was not saved");
}

// Each round starts as an event does, and reads the file anew.
void StartRound() {
    platform::ClearStaleVectorState();
    platform::IniClearCache();
}

void OpenDeck() {
    StartRound();
    g_window->LoadDeckData("COMMON 1");
}

void ParseAndVisitTheDeck() {
    StartRound();
    std::size_t seen = 0;
    platform::IniSectionEach(g_file, "COMMON 1", [&](std::string_view name, std::string_view value) {
        seen += name.size() + value.size();
    });
    benchmark::DoNotOptimize(seen);
}

// Reading the deck without the window, and its baseline, in turns.
void BM_ReadDeck500InTurns(benchmark::State& state) {
    bool whole = true;
    benchsupport::TimeInTurns(
        state,
        [&] {
            StartRound();
            wizard::DeckData deck;
            deck.Load(g_file, "COMMON 1");
            whole = deck.LoadedEntries().size() == kCards && whole;
        },
        ParseAndVisitTheDeck);
    if (!whole) state.SkipWithError("the deck was not read whole");
}

// Shown for scale: the parse alone.
void BM_OneParse(benchmark::State& state) {
    for (auto _ : state) {
        StartRound();
        benchmark::DoNotOptimize(platform::IniRead(g_file, "COMMON 1", "card500"));
    }
}

// Opening the deck and its baseline in turns, for the ratio of the two.
void BM_OpenDeck500InTurns(benchmark::State& state) {
    benchsupport::TimeInTurns(state, OpenDeck, ParseAndVisitTheDeck);
    if (g_window->commonList->ListCount() != kCards) state.SkipWithError("the deck did not open whole");
}

} // namespace

BENCHMARK(BM_SaveDeck500InTurns)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ReadDeck500InTurns)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_OneParse)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_OpenDeck500InTurns)->Unit(benchmark::kMicrosecond);

int main(int argc, char** argv) {
    benchsupport::OffscreenTable offscreen(argc, argv, 16, 16);
    // 21 repetitions: with nine, and then with fifteen while two other programs kept two cores
    // busy, the opening ratio's median swung past its limit.
    benchsupport::Initialize(argc, argv, 21);
    benchsupport::TempFolder folder;
    benchsupport::MessageLog log;
    folder.Write(kGame + ".game", Definition());
    g_file = folder.Path().string() + "\\" + kGame + ".game";
    std::vector<benchsupport::Ratio> ratios;
    benchsupport::MedianReporter reporter;
    {
        wizard::MainForm window;
        g_window = &window;
        // As an author opens the game at its first deck ("wizard Big.game 4"): the window shown,
        // then the game read into it; saving its deck then writes into the game the window shows
        // without asking whether to drop anything.
        window.Show();
        window.OpenAt(kGame + ".game", 4);
        benchmark::RunSpecifiedBenchmarks(&reporter);
        g_window = nullptr;
    }
    benchmark::Shutdown();
    benchsupport::AddTurnsRatio(ratios, reporter, "saving a 500-card deck / one atomic write of the file",
                                "BM_SaveDeck500InTurns", 5.0);
    benchsupport::AddTurnsRatio(ratios, reporter,
                                "reading a 500-card deck / one parse and one visit of its keys",
                                "BM_ReadDeck500InTurns", 2.5);
    benchsupport::AddTurnsRatio(ratios, reporter,
                                "opening a 500-card deck in the window / one parse and one visit of its keys",
                                "BM_OpenDeck500InTurns", 2.0);
    return benchsupport::Finish(ratios, reporter, log);
}
