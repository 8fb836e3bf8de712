// The card actions on a full table: the pile operations of a 500-card deck against one pass over
// the card table; select all, the rectangle and clear over 500 cards against toggling their 500
// selection halos; and one step of dragging 500 selected cards against moving 500 bare controls.
// Each operation and its baseline take turns within every iteration (see TimeInTurns).
#include "BenchSupport.h"

#include "controls/TranspImg.h"
#include "state/DecksMgmt.h"
#include "state/Model.h"
#include "state/TableState.h"
#include "table/CardActions.h"
#include "table/MainForm.h"
#include "table/RunningGame.h"
#include "table/SelectionMgmt.h"
#include "table/TableSetup.h"

#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace {

constexpr int kCards = 500;

std::vector<std::string> g_cards;
// The game on the bench's table, and its table window.
std::unique_ptr<RunningGame> g_running;
MainForm* g_table = nullptr;
std::string g_game;
bool g_drawn = false;

// One common deck of 500 cards; the seats have no areas, so every card drawn lies on bare table.
void NewGame() {
    g_drawn = false;
    Model().Reset();
    Game.CurrentPlayer = 1;
    if (!SetUpNewGame(*g_table, g_game)) std::abort();
    Game.GamePhase = kPhasePlaying;
}

// ---- piles: each operation and one pass over the card table in turns ----

void CardTablePass() {
    benchmark::DoNotOptimize(CountPileCards(0, false));
}

// A pile operation against the pass, on a fresh deck of 500 cards, twenty rounds a turn: one
// round of either takes a microsecond or less.
template <class Operation> void PileInTurns(benchmark::State& state, Operation operation) {
    NewGame();
    benchsupport::TimeInTurns(state, operation, CardTablePass, benchsupport::Turns{.rounds = 20});
}
BENCHMARK_CAPTURE(PileInTurns, ListPile, [] { benchmark::DoNotOptimize(ListDrawPileCards(0, kCards + 1)); });
BENCHMARK_CAPTURE(PileInTurns, FindTopCard, [] {
    benchmark::DoNotOptimize(IsDeckEmpty(0));
    benchmark::DoNotOptimize(FindCard(0, Game.nextDrawPositions[0], false));
});
BENCHMARK_CAPTURE(PileInTurns, MoveTopToBottom, [] {
    g_table->cardActions->Move2BottomOfDrawDeck_body(FindCard(0, Game.nextDrawPositions[0], false));
});
BENCHMARK_CAPTURE(PileInTurns, ReshuffleDrawPile, [] { ShuffleDeck(0, false, true); });

// ---- selection and group drag, on 500 drawn cards ----

// Once for the benchmarks below: every card drawn onto the table.
void DrawEverything() {
    if (g_drawn) return;
    NewGame();
    while (!IsDeckEmpty(0))
        g_table->cardActions->DeckImg_DblClick(0);
    g_drawn = true;
}

std::vector<controls::TranspImg*> CardControls() {
    DrawEverything();
    std::vector<controls::TranspImg*> controls;
    for (int card = 1; card <= kCards; ++card)
        if (controls::TranspImg* image = g_table->crd(Cards[card].controlIndex)) controls.push_back(image);
    return controls;
}

// Every card's halo drawn and taken away again, control by control: what a selection of them
// all cannot do without.
void ToggleHalos(const std::vector<controls::TranspImg*>& controls) {
    for (controls::TranspImg* image : controls)
        image->selected(true);
    for (controls::TranspImg* image : controls)
        image->selected(false);
}

void SelectAllAndClear(benchmark::State& state) {
    const std::vector<controls::TranspImg*> controls = CardControls();
    benchsupport::TimeInTurns(
        state,
        [] {
            SelectAllCards();
            ClearSelection();
        },
        [&] { ToggleHalos(controls); });
    if (CountSelectedCards() != 0) state.SkipWithError("selection left");
}
BENCHMARK(SelectAllAndClear)->Unit(benchmark::kMillisecond);

void RubberBandAndClear(benchmark::State& state) {
    const std::vector<controls::TranspImg*> controls = CardControls();
    benchsupport::TimeInTurns(
        state,
        [] {
            StartRubberBand(0, 0);
            UpdateRubberBand(30000, 30000);
            SelectCardsInRubberBand(30000, 30000);
            ClearSelection();
        },
        [&] { ToggleHalos(controls); });
    if (CountSelectedCards() != 0) state.SkipWithError("selection left");
}
BENCHMARK(RubberBandAndClear)->Unit(benchmark::kMillisecond);

// One step of dragging the 500 selected cards against moving their 500 controls by the same step
// directly. The selection stays made throughout: a step right after it is made or cleared draws
// what it changed, which neither side of the ratio is about.
void DragSelection(benchmark::State& state) {
    const std::vector<controls::TranspImg*> controls = CardControls();
    SelectAllCards();
    int step = 15;
    benchsupport::TimeInTurns(
        state,
        [&] {
            // The dragged card itself moves too, as the mouse handler moves it.
            controls::TranspImg* dragged = g_table->crd(Cards[1].controlIndex);
            dragged->Surface().Move(dragged->Surface().Left() + step, dragged->Surface().Top() + step);
            DragSelectedCards(step, step, 1);
            step = -step;
        },
        [&] {
            for (controls::TranspImg* image : controls)
                image->Surface().Move(image->Surface().Left() + step, image->Surface().Top() + step);
            step = -step;
        });
    ClearSelection();
}
BENCHMARK(DragSelection)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv) {
    benchsupport::MessageLog log;
    benchsupport::TempFolder folder;
    g_cards = benchsupport::CopyBundledDeck(folder);
    benchsupport::OffscreenTable screen(argc, argv, 800, 600);
    g_running = std::make_unique<RunningGame>();
    g_table = &g_running->Table();
    g_game = benchsupport::WriteOneDeckGame(folder, "actions.game", g_cards, kCards, 0);
    // Fifteen repetitions: with five, the selection ratios' medians swung past their limit on a
    // busy machine, and with nine they came within a twentieth of it.
    benchsupport::Initialize(argc, argv, 15);
    benchsupport::MedianReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    g_running.reset();
    g_table = nullptr;
    std::vector<benchsupport::Ratio> ratios;
    for (const auto& [label, name] : {std::pair<const char*, const char*>{
                                          "listing a 500-card pile / one pass over the cards", "ListPile"},
                                      {"finding the top card / one pass", "FindTopCard"},
                                      {"top card to the bottom / one pass", "MoveTopToBottom"},
                                      {"reshuffling the draw pile / one pass", "ReshuffleDrawPile"}})
        benchsupport::AddTurnsRatio(ratios, reporter, label, std::string("PileInTurns/") + name, 10);
    benchsupport::AddTurnsRatio(ratios, reporter, "select all and clear / 500 halos on and off",
                                "SelectAllAndClear", 1.2);
    benchsupport::AddTurnsRatio(ratios, reporter, "rectangle and clear / 500 halos on and off",
                                "RubberBandAndClear", 1.2);
    benchsupport::AddTurnsRatio(ratios, reporter, "dragging 500 selected cards / moving 500 bare controls",
                                "DragSelection", 1.5);
    return benchsupport::Finish(ratios, reporter, log);
}
