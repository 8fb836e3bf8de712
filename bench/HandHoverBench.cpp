// The hand window's balloon timer while the mouse rests on a card with its balloon shown, against
// the same window open with the mouse over no card: the processor time of ten seconds of each,
// timed once the window has settled (the balloon up, or as long as it takes to come up); the
// periods of the two take turns (see TimeInTurns).
#include "BenchSupport.h"

#include "controls/MInfoTip.h"
#include "platform/Seams.h"
#include "state/TableState.h"
#include "table/HandForm.h"
#include "table/MainForm.h"
#include "table/RunningGame.h"
#include "table/TableSetup.h"

#include <chrono>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

namespace {

// The game on the bench's table, and its table window.
std::unique_ptr<RunningGame> g_running;
MainForm* g_table = nullptr;
std::string g_game;

// Ten seconds; a fifth of a second once through (see benchsupport::Smoke).
std::chrono::steady_clock::duration Period() {
    if (benchsupport::Smoke()) return std::chrono::milliseconds(200);
    return std::chrono::seconds(10);
}

// The event loop runs as the program's would, for the whole period.
void RunEventsFor(std::chrono::steady_clock::duration period) {
    const auto end = std::chrono::steady_clock::now() + period;
    for (auto now = std::chrono::steady_clock::now(); now < end; now = std::chrono::steady_clock::now())
        platform::WaitForEvents(
            static_cast<int>(std::chrono::duration_cast<std::chrono::milliseconds>(end - now).count() + 1));
}

// The hand window of a fresh game, shown and active, the mouse on its first card or on no card,
// and settled: its events run until the balloon is up (the resting is what is timed, not the
// balloon's one appearance, whose window costs as much as a second of resting and swings with the
// machine's load), and the idle window's as long, so that both start their period alike.
HandForm& OpenHand(bool hovering) {
    Game.CurrentPlayer = 1;
    if (!SetUpNewGame(*g_table, g_game)) std::abort();
    Game.GamePhase = kPhasePlaying;
    ShowHandForm(*g_running);
    HandForm& hand = HandWindow(*g_running);
    hand.form.Activate();
    platform::PumpEvents();
    if (hovering) hand.crd(0)->MouseMove(0, 0, {5, 5});
    const auto settle =
        std::chrono::milliseconds(controls::CardTooltipDelay()) + std::chrono::milliseconds(500);
    if (hovering) {
        const auto end = std::chrono::steady_clock::now() + 4 * settle;
        while (!hand.CTipH && std::chrono::steady_clock::now() < end)
            platform::WaitForEvents(10);
    } else {
        RunEventsFor(settle);
    }
    return hand;
}

// A period with the mouse resting on a card, its balloon up, and one of the idle window, in turns:
// each opens its window anew and lets it settle before its period, untimed.
void HoverInTurns(benchmark::State& state) {
    bool balloonWhenHovering = true, balloonWhenIdle = false;
    int open = -1;
    const auto close = [&] {
        if (open < 0) return;
        HandForm& hand = HandWindow(*g_running);
        (open == 0 ? balloonWhenHovering : balloonWhenIdle) = hand.CTipH != nullptr;
        UnloadHandForm(*g_running);
        open = -1;
    };
    benchsupport::TimeInTurns(
        state, [] { RunEventsFor(Period()); }, [] { RunEventsFor(Period()); },
        [&](int piece) {
            close();
            OpenHand(piece == 0);
            open = piece;
        });
    close();
    if (!balloonWhenHovering) state.SkipWithError("no balloon was shown");
    if (balloonWhenIdle) state.SkipWithError("a balloon was shown");
}
BENCHMARK(HoverInTurns)
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond)
    ->ComputeStatistics(benchsupport::MedianReporter::kLeast, benchsupport::LeastOf);

} // namespace

int main(int argc, char** argv) {
    benchsupport::MessageLog log;
    benchsupport::TempFolder folder;
    const std::vector<std::string> cards = benchsupport::CopyBundledDeck(folder);
    benchsupport::OffscreenTable screen(argc, argv, 800, 600);
    g_running = std::make_unique<RunningGame>();
    g_table = &g_running->Table();
    // The window keeps the hands, five cards each.
    g_game = benchsupport::WriteOneDeckGame(folder, "hands.game", cards, 20, 5);
    {
        const std::string path = (folder.Path() / "hands.game").string();
        std::ifstream in(path, std::ios::binary);
        std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        text.replace(text.find("external_hand=FALSE"), 19, "external_hand=TRUE");
        folder.Write("hands.game", text);
    }
    // Five repetitions: with three, the idle window's few milliseconds varied by two thirds while two
    // other programs kept two cores busy, and the ratio came within a tenth of its limit.
    benchsupport::Initialize(argc, argv, 5);
    benchsupport::MedianReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    DestroyHandForm(*g_running);
    g_running.reset();
    g_table = nullptr;
    std::vector<benchsupport::Ratio> ratios;
    // Both sides are a few milliseconds of processor time in ten seconds (2 to 4 ms on the
    // development machine), nearly all of it the system waking the program for its timers: a
    // median of five moved by two thirds while two other programs kept two cores busy, since each
    // wake-up costs more when it finds its core's cache cold. Other programs only add to that
    // cost, so the least of the five periods of each side is the window's own; the periods of the
    // two take turns, so that both meet the same moments of the machine. A balloon timer that
    // keeps ticking fast while the mouse rests costs about fourteen times the idle window and still
    // fails.
    benchsupport::AddTurnsLeastRatio(
        ratios, reporter, "10 s on a hand card with its balloon / 10 s of an idle hand window (least of 5)",
        "HoverInTurns", 2);
    return benchsupport::Finish(ratios, reporter, log);
}
