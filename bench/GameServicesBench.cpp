// The game log and the dice on what a long game asks of them: logging into a full log costs what
// logging into an empty one costs, opening the log window over a full log costs little more than
// building its lines, and a roll costs little more than what it asks of the evaluator. Each and its
// baseline take turns within every iteration (see TimeInTurns).
#include "BenchSupport.h"

#include "platform/Seams.h"
#include "services/DiceRoller.h"
#include "services/Evaluator.h"
#include "services/LogMgmt.h"
#include "state/LogStore.h"
#include "state/Model.h"
#include "table/LogForm.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

namespace {

constexpr int kFullLog = 32767;
const std::string kEntry = "[Ann] Card Discarded: Ace of Spades (#12)";

benchsupport::TempFolder* g_folder = nullptr;

void UseGame() {
    Model().Reset();
    g_folder->Write("bench.game", "[LOG]\nuse_log=TRUE\nmax_log_items=32767\n[DICE]\nnum_dices=1\n"
                                  "dice1=dice(6)+dice(6)+2,Two dice\n");
    CurrentGameFile = g_folder->Path().string() + "\\bench.game";
    InitLog();
    LoadDice();
}

void FillLog() {
    for (int n = 0; n < kFullLog; ++n)
        StoreLogItem(kEntry);
}

} // namespace

// A log store as the model holds it, kept aside while the other is in the model.
struct KeptLog {
    std::vector<std::string> lines;
    std::int16_t count = 0;
    std::int16_t first = 1;

    void SwapWithTheModel() {
        std::swap(lines, LogLines);
        std::swap(count, LogCount);
        std::swap(first, LogFirst);
    }
};

// Logging into a full log and into a nearly empty one in turns: each turn swaps its own store
// into the model (untimed), a hundred entries a turn.
static void BM_LogIntoFullInTurns(benchmark::State& state) {
    UseGame();
    KeptLog empty;
    empty.SwapWithTheModel(); // the model's empty store is kept aside
    UseGame();
    FillLog();
    KeptLog aside; // what the model does not hold now: the empty store at first
    std::swap(aside, empty);
    int inModel = 0;
    benchsupport::TimeInTurns(
        state, [] { StoreLogItem(kEntry); },
        [] {
            StoreLogItem(kEntry);
            // Emptied without a new allocation: every entry goes into a store that is nearly empty.
            if (LogCount == 1000) LogCount = 0;
        },
        [&](int piece) {
            if (piece == inModel) return;
            aside.SwapWithTheModel();
            inModel = piece;
        },
        benchsupport::Turns{.rounds = 100});
}
BENCHMARK(BM_LogIntoFullInTurns);

// Every entry's lines as the log window lists them.
void BuildLogTexts() {
    std::vector<std::string> lines;
    for (int n = 1; n <= LogCount; ++n)
        for (std::string& line : LogListLines(LogEntry(n)))
            lines.push_back(std::move(line));
    benchmark::DoNotOptimize(lines.data());
}

// Opening the log window over the full log and building its lines in turns; the window is closed
// again before each opening, untimed.
static void BM_OpenLogWindowInTurns(benchmark::State& state) {
    UseGame();
    FillLog();
    LogForm window;
    benchsupport::TimeInTurns(
        state,
        [&] {
            window.form.Show();
            // Open means seen: the window lays its list out and draws its first page.
            platform::PumpEvents();
            benchmark::DoNotOptimize(window.LogTxt.TopIndex());
        },
        BuildLogTexts,
        [&](int piece) {
            if (piece != 0) return;
            window.form.Unload();
            platform::PumpEvents();
        });
}
BENCHMARK(BM_OpenLogWindowInTurns)->Unit(benchmark::kMillisecond);

// A roll and the evaluation of its formula in turns, twenty of each a turn.
static void BM_RollDiceInTurns(benchmark::State& state) {
    UseGame();
    benchsupport::TimeInTurns(
        state, [] { benchmark::DoNotOptimize(RollDice(1, false, false)); },
        [] {
            ev.SetFormula(Dice[1].formula);
            benchmark::DoNotOptimize(ev.Evaluate());
        },
        benchsupport::Turns{.rounds = 20});
}
BENCHMARK(BM_RollDiceInTurns);

int main(int argc, char** argv) {
    benchsupport::OffscreenTable table(argc, argv, 100, 100);
    benchsupport::MessageLog log;
    benchsupport::TempFolder folder;
    benchsupport::Initialize(argc, argv, 5);
    g_folder = &folder;
    benchsupport::MedianReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    Model().Reset();
    std::vector<benchsupport::Ratio> ratios;
    benchsupport::AddTurnsRatio(ratios, reporter, "logging into a full log / into an empty one",
                                "BM_LogIntoFullInTurns", 2.0);
    benchsupport::AddTurnsRatio(ratios, reporter,
                                "opening the log window over 32767 entries / building their lines",
                                "BM_OpenLogWindowInTurns", 3.0);
    benchsupport::AddTurnsRatio(ratios, reporter, "a roll / the evaluation it asks for", "BM_RollDiceInTurns",
                                2.0);
    return benchsupport::Finish(ratios, reporter, log);
}
