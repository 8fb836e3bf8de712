// Setting a new game's table up with every card dealt onto it (definition read, controls made,
// faces and backs loaded, piles placed), against loading the same number of card pictures into
// bare card controls; and a 500-card table against a 250-card one. The pictures are the bundled
// card game's, shared per file. Loads that a definition or a saved game can make as large as it
// likes cost what the table shows: a deck dealing 32767 cards to each seat sets up about as fast as
// one dealing out the same 52 cards (at most 1.3 times), and a saved game of 300 numerical markers
// with captions of 64 KiB loads about as fast as the same game with captions of the longest length a
// label keeps (at most 1.5 times). A table whose faces are files of 4096 x 4096 pixels, set up with
// every face shown, costs at most 1.5 times the same table with faces of 512 x 512 and one decode
// of each large file: each large file is decoded once, for every look of it. Each ratio's two
// sides take turns within every iteration (see TimeInTurns: timed apart, the medians of the
// 500-card and the 250-card set-ups moved by a sixth between runs on a busy machine).
#include "BenchSupport.h"

#include "controls/TranspImg.h"
#include "controls/zLabelA.h"
#include "platform/Picture.h"
#include "platform/Seams.h"
#include "state/Model.h"
#include "state/SaveRecord.h"
#include "state/TableState.h"
#include "table/MainForm.h"
#include "table/RunningGame.h"
#include "table/SaveGameMgmt.h"
#include "table/TableSetup.h"

#include <benchmark/benchmark.h>

#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace {

std::vector<std::string> g_cards; // model paths of the 52 faces
std::string g_folder;

// One common deck of n cards dealt out whole to two seats with areas.
// The game on the bench's table, and its table window.
std::unique_ptr<RunningGame> g_running;
MainForm* g_table = nullptr;
// By the benchmark's argument: the definition and the card controls its set-up hands out. 250 and
// 500 cards are dealt out whole to two seats; 26 and 32767 are the deals a seat of 52 cards, the
// second running out of cards (every attempt still takes a control number).
std::map<int, std::pair<std::string, int>> g_games;

// Sets up the game of that key anew; false when the table was not set up whole.
bool SetUp(int key) {
    Model().Reset();
    Game.CurrentPlayer = 1;
    const auto& [game, controls] = g_games[key];
    return SetUpNewGame(*g_table, game) && LoadedCardControls == controls;
}

// Two set-ups in turns, for the ratio of the two: 500 cards and 250, or a deal of 32767 cards a
// seat and one of 26. Each clears a table of its own size, as each does when it runs on its own:
// the old table is laid untimed first.
void SetUpTablesInTurns(benchmark::State& state, int timed, int baseline) {
    bool whole = true;
    benchsupport::TimeInTurns(
        state, [&] { whole = SetUp(timed) && whole; }, [&] { whole = SetUp(baseline) && whole; },
        [&](int piece) {
            SetUp(piece == 0 ? timed : baseline);
            platform::PumpEvents();
        });
    if (!whole) state.SkipWithError("table not set up whole");
}
BENCHMARK_CAPTURE(SetUpTablesInTurns, 500_against_250, 500, 250)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(SetUpTablesInTurns, 32767_a_seat_against_26, 32767, 26)->Unit(benchmark::kMillisecond);

// 500 card pictures loaded into bare card controls.
void LoadCardPictures() {
    std::vector<std::unique_ptr<controls::TranspImg>> cards;
    for (int k = 0; k < 500; ++k) {
        auto card = std::make_unique<controls::TranspImg>(g_table->BasePict.Handle());
        card->loadNewPicture(g_folder + "\\" + g_cards[static_cast<std::size_t>(k) % g_cards.size()]);
        cards.push_back(std::move(card));
    }
    benchmark::DoNotOptimize(cards);
}

// The set-up of the 500-card table and the 500 loads in turns; the window system's events run
// before each set-up, untimed, as between two set-ups of a game.
void SetUpAgainstPictureLoadsInTurns(benchmark::State& state) {
    bool whole = SetUp(500);
    benchsupport::TimeInTurns(
        state, [&] { whole = SetUp(500) && whole; }, LoadCardPictures,
        [](int piece) {
            if (piece == 0) platform::PumpEvents();
        });
    if (!whole) state.SkipWithError("table not set up whole");
}
BENCHMARK(SetUpAgainstPictureLoadsInTurns)->Unit(benchmark::kMillisecond);

// The table of large or of small faces, by the side of its files: kFaceFiles cards dealt face up
// to the seat played, each card a file of its own; every set-up decodes the files anew.
constexpr int kFaceFiles = 8;
std::map<int, std::string> g_faceGames;
std::vector<std::string> g_largeFaces; // full paths of the 4096 x 4096 files

// Sets up the table of faces of that side; false unless each file was decoded once (the faces,
// the deck's back and its empty pile).
bool SetUpFaces(int side) {
    Model().Reset();
    Game.CurrentPlayer = 1;
    const std::int64_t decodes = platform::Picture::Decodes();
    return SetUpNewGame(*g_table, g_faceGames[side]) &&
           platform::Picture::Decodes() - decodes == kFaceFiles + 2;
}

// One decode of each large face file, as the platform's decoder gives it; false when one failed.
bool DecodeLargeFaces() {
    for (const std::string& face : g_largeFaces) {
        auto picture = platform::Picture::Load(face);
        if (!picture) return false;
        benchmark::DoNotOptimize(picture);
    }
    return true;
}

// The table of large faces against the table of small ones and a decode of each large file, in
// turns; the shared pictures are forgotten and the window system's events run before each,
// untimed.
void SetUpFacesInTurns(benchmark::State& state) {
    bool whole = true;
    benchsupport::TimeInTurns(
        state, [&] { whole = SetUpFaces(4096) && whole; },
        [&] { whole = SetUpFaces(512) && DecodeLargeFaces() && whole; },
        [](int) {
            platform::Picture::ForgetShared();
            platform::PumpEvents();
        });
    if (!whole) state.SkipWithError("table not set up with one decode of each file");
}
BENCHMARK(SetUpFacesInTurns)->Unit(benchmark::kMillisecond);

// kFaceFiles faces of side x side, each a bundled card stretched with a mark of its own, and the
// game that deals them face up to the first seat.
void WriteFaceGame(const benchsupport::TempFolder& folder, int side) {
    std::vector<std::string> faces;
    for (int k = 0; k < kFaceFiles; ++k) {
        const platform::Picture small =
            *platform::Picture::Load(g_folder + "\\" + g_cards[static_cast<std::size_t>(k)]);
        platform::Picture face(side, side);
        face.Stretch(0, 0, side, side, small, 0, 0, small.Width(), small.Height(),
                     platform::StretchMode::ColourOnColour);
        face.FillRect(side / 8 + k * side / 16, side / 8, side / 32, side / 32,
                      platform::MakeColour(k * 30, 40, 200));
        const std::string name = "face" + std::to_string(side) + "-" + std::to_string(k) + ".png";
        face.SaveAsPng((folder.Path() / "cards" / name).string());
        faces.push_back("cards\\" + name);
        if (side > controls::kMaxPictureSide) g_largeFaces.push_back(g_folder + "\\cards\\" + name);
    }
    // Only the first seat has an area on the table: it is dealt every card.
    g_faceGames[side] =
        benchsupport::WriteOneDeckGame(folder, "faces" + std::to_string(side) + ".game", faces, kFaceFiles,
                                       kFaceFiles, "", "layout=300,300,6000,20000\r\n");
}

// The save of 300 markers with captions of 64 KiB and the same with captions of the longest kept
// length, loaded in turns.
void LoadMarkedSavesInTurns(benchmark::State& state) {
    bool loaded = true;
    benchsupport::TimeInTurns(
        state, [&] { loaded = LoadSavedGame("huge.save", false) && loaded; },
        [&] { loaded = LoadSavedGame("longest.save", false) && loaded; });
    if (!loaded) state.SkipWithError("a save did not load");
}
BENCHMARK(LoadMarkedSavesInTurns)->Unit(benchmark::kMillisecond);

// The running game saved with 300 numerical markers, each captioned with `caption`.
std::string MarkedSave(const std::string& caption) {
    const auto record = NewSaveRecord();
    FillSaveRecord(*record);
    record->numMarkerCount = kMaxMarkers;
    for (int k = 1; k <= kMaxMarkers; ++k) {
        record->numMarkerPositions[k] = {static_cast<std::int16_t>(20 * k),
                                         static_cast<std::int16_t>(30 * k)};
        record->numMarkerCaptions[k] = caption;
        record->numMarkerCards[k] = -1;
    }
    std::string bytes, error;
    if (!EncodeSaveRecord(*record, bytes, error)) std::fprintf(stderr, "not encoded: %s\n", error.c_str());
    return bytes;
}

} // namespace

int main(int argc, char** argv) {
    benchsupport::MessageLog log;
    benchsupport::TempFolder folder;
    g_folder = folder.Path().string();
    g_cards = benchsupport::CopyBundledDeck(folder);
    benchsupport::OffscreenTable screen(argc, argv, 800, 600);
    g_running = std::make_unique<RunningGame>();
    g_table = &g_running->Table();
    const std::string seat1 = "layout=300,300,6000,20000\r\n", seat2 = "layout=7000,300,6000,20000\r\n";
    g_games[250] = {
        benchsupport::WriteOneDeckGame(folder, "table250.game", g_cards, 250, 125, "", seat1, seat2), 250};
    g_games[500] = {
        benchsupport::WriteOneDeckGame(folder, "table500.game", g_cards, 500, 250, "", seat1, seat2), 500};
    g_games[26] = {benchsupport::WriteOneDeckGame(folder, "whole.game", g_cards, 52, 26, "", seat1, seat2),
                   52};
    g_games[32767] = {
        benchsupport::WriteOneDeckGame(folder, "huge.game", g_cards, 52, 32767, "", seat1, seat2), 32767};
    WriteFaceGame(folder, 4096);
    WriteFaceGame(folder, 512);
    Game.CurrentPlayer = 1;
    SetUpNewGame(*g_table, g_games[26].first);
    folder.Write("save/longest.save", MarkedSave(std::string(kMaxCaptionLength, 'w')));
    folder.Write("save/huge.save", MarkedSave(std::string(65535, 'w')));
    // Fifteen repetitions: with five, and then with nine while two other programs kept two cores
    // busy, the ratios' medians swung past their limits.
    benchsupport::Initialize(argc, argv, 15);
    benchsupport::MedianReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    g_running.reset();
    g_table = nullptr;
    std::vector<benchsupport::Ratio> ratios;
    benchsupport::AddTurnsRatio(ratios, reporter, "set-up of a 500-card table / 500 card picture loads",
                                "SetUpAgainstPictureLoadsInTurns", 1.3);
    benchsupport::AddTurnsRatio(ratios, reporter, "set-up of 500 cards / 250 cards",
                                "SetUpTablesInTurns/500_against_250", 2.2);
    benchsupport::AddTurnsRatio(ratios, reporter,
                                "set-up of a deal of 32767 cards a seat / of 26 a seat, from 52",
                                "SetUpTablesInTurns/32767_a_seat_against_26", 1.3);
    benchsupport::AddTurnsRatio(
        ratios, reporter,
        "load of 300 markers with 64 KiB captions / with captions of the longest kept length",
        "LoadMarkedSavesInTurns", 1.5);
    benchsupport::AddTurnsRatio(ratios, reporter,
                                "set-up of " + std::to_string(kFaceFiles) + " faces of 4096x4096 / of " +
                                    std::to_string(kFaceFiles) +
                                    " of 512x512 and a decode of each large file",
                                "SetUpFacesInTurns", 1.5);
    return benchsupport::Finish(ratios, reporter, log);
}
