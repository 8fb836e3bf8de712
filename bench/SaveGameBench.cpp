// Saved games: saving a full game costs at most three times writing the same bytes atomically.
// Reading a save's header takes the whole record through the strict decoder (a save that does not
// decode whole is an old one), so it is compared with reading the file and decoding its bytes once:
// at most twice that; listing 200 saves with their games' descriptions at most twice reading and
// decoding the 200 files. Each ratio's two sides take turns within every iteration (see
// TimeInTurns), as the file system's work for both varies with what other programs do. The bare
// reads are shown for scale: the reader copies a file about as fast as memory does, so against
// them a ratio would time the decoder alone.
// The full game is one the program makes: dealt and played on the table window, so that the save
// holds what a save of a game in play holds and passes the checks every save passes.
#include "BenchSupport.h"
#include "platform/Files.h"
#include "services/DiceRoller.h"
#include "state/LogStore.h"
#include "state/Model.h"
#include "state/SaveRecord.h"
#include "state/TableState.h"
#include "table/CardActions.h"
#include "table/MainForm.h"
#include "table/RunningGame.h"
#include "table/SaveGameMgmt.h"
#include "table/TableMarkers.h"
#include "table/TableSetup.h"

#include <memory>
#include <sstream>
#include <string>
#include <vector>

namespace {

// Fifteen: with nine, the header's ratio moved by a third between runs while two other programs
// kept two cores busy.
constexpr int kRepetitions = 15;
constexpr int kSaves = 200;
constexpr int kCommonDecks = 5;
constexpr int kSeats = 7;
// Of the 175 cards dealt onto the seats' areas.
constexpr int kDiscarded = 30;
constexpr int kEliminated = 15;

std::string DeckDirectives(int deal) {
    return "viewDiscard=TRUE\r\nsplit=FALSE\r\nzoom=100\r\nrotate=0,90\r\nimg_back=back.gif\r\n"
           "img_discard=empty.gif\r\ndeal=" +
           std::to_string(deal) + "\r\n";
}

// A game at the tables' limits: 500 cards with their texts in 12 decks (five common ones of 60,
// one of 28 or 29 for each of seven seats), each seat with an area on the table, a marker kind
// and a die; the cards cycle through the bundled card game's faces.
std::string WriteFullGame(const benchsupport::TempFolder& folder, const std::vector<std::string>& faces) {
    std::ostringstream game;
    game << "[GAME]\r\nname=Full table\r\ndescription=Every table at its limit\r\nplayers=" << kSeats
         << "\r\ncommon_decks=" << kCommonDecks << "\r\ndirectory=cards\r\nexternal_hand=FALSE\r\n"
         << "[LOG]\r\nmax_log_items=500\r\n[DICE]\r\nnum_dices=1\r\ndice1=dice(6)+dice(6),Two dice\r\n";
    int card = 0;
    const auto cardLines = [&](int count) {
        for (int i = 1; i <= count; ++i, ++card) {
            const std::string& face = faces[static_cast<std::size_t>(card) % faces.size()];
            game << "card" << i << "=" << face.substr(face.find('\\') + 1) << ",,power=" << card % 9
                 << "|cost=" << card % 5 << ",Card number " << card + 1 << ",\r\n";
        }
    };
    for (int n = 1; n <= kCommonDecks; ++n) {
        game << "[COMMON " << n << "]\r\nname=Deck " << n << "\r\ndeckSize=60\r\n" << DeckDirectives(4);
        cardLines(60);
    }
    for (int p = 1; p <= kSeats; ++p) {
        // Seven areas of 2800 x 6000 twips in two rows.
        const int top = 300 + (p - 1) / 4 * 3200, left = 300 + (p - 1) % 4 * 6300;
        game << "[PLAYER " << p << "]\r\nname=Player " << p << "\r\ndecks=1\r\nlayout=" << top << "," << left
             << ",2800,6000\r\nmarkers=1\r\nmarker1=2c.gif,Marker,,90,\r\n";
        const int size = p <= 4 ? 29 : 28; // 4 x 29 + 3 x 28 = 200 beside the 300 common cards
        game << "[DECK 1 PLAYER " << p << "]\r\nname=Own deck\r\ndeckSize=" << size << "\r\n"
             << DeckDirectives(5);
        cardLines(size);
    }
    folder.Write("full.game", game.str());
    return folder.Path().string() + "\\full.game";
}

// The game dealt and played as players do, on the table window: some of the dealt cards
// discarded and some eliminated, 300 markers of each kind laid, the roll log and the game log
// filled, and notes written. False when the game could not be laid.
bool PlayFullGame(MainForm& table, const std::string& gameFile) {
    Model().Reset();
    Game.CurrentPlayer = 1;
    if (!SetUpNewGame(table, gameFile)) return false;
    LoadDice();
    if (Game.totalCards != kMaxCards || Game.deckCount != kMaxDecks) return false;
    int discarded = 0, eliminated = 0;
    for (std::int16_t card = 1; card <= Game.totalCards; ++card) {
        const std::int16_t element = Cards[card].controlIndex;
        if (element < 0) continue;
        if (card % 5 == 0 && discarded < kDiscarded) {
            table.cardActions->DiscardCardProcedure_body(card, element);
            ++discarded;
        } else if (card % 7 == 0 && eliminated < kEliminated) {
            table.cardActions->EliminateCardBody(element, card);
            ++eliminated;
        }
    }
    for (int m = 0; m < kMaxMarkers; ++m) {
        const auto left = static_cast<std::int16_t>(100 + m % 40 * 450),
                   top = static_cast<std::int16_t>(6800 + m / 40 * 400);
        if (NewMarkerNumProc(std::to_string(m), left, top, "HP") < 0) return false;
        if (AddGraphMarker(1, static_cast<std::int16_t>(1 + m % kSeats), left,
                           static_cast<std::int16_t>(top + 200), false) == 0)
            return false;
    }
    for (int k = 1; k <= kDiceLogSize; ++k)
        RollDice(1, false, false);
    NotesText = std::string(2000, 'n');
    for (int n = 1; n <= LogCapacity(); ++n)
        StoreLogItem("Card Drawn: card number " + std::to_string(n));
    return discarded == kDiscarded && eliminated == kEliminated;
}

std::string SaveBytesOfTheGame() {
    const auto record = NewSaveRecord();
    FillSaveRecord(*record);
    std::string bytes;
    std::string error;
    EncodeSaveRecord(*record, bytes, error);
    return bytes;
}

// Shown for scale: the bare read of the file.
void BM_ReadTheFile(benchmark::State& state) {
    for (auto _ : state)
        benchmark::DoNotOptimize(platform::ReadFileBytes(SaveFilePath("full.save")));
}

// Shown for scale: the bare reads of the 200 files.
void BM_ReadTwoHundredSaves(benchmark::State& state) {
    const std::vector<std::string> files = platform::ListFiles(SaveFolder(), "*.save");
    for (auto _ : state)
        for (const std::string& file : files)
            benchmark::DoNotOptimize(platform::ReadFileBytes(SaveFilePath(file)));
}

// The header of the save read, and the file read and decoded into a record made once, as the
// listing does, in turns.
void BM_ReadSaveHeaderInTurns(benchmark::State& state) {
    const auto record = NewSaveRecord();
    std::string error;
    bool read = true;
    benchsupport::TimeInTurns(
        state, [&] { read = !ReadSaveHeader("full").empty() && read; },
        [&] { read = ReadSaveFile("full.save", *record, error) == SaveReadResult::ok && read; });
    if (!read) state.SkipWithError("the save did not read");
}

// The save folder listed with the games' descriptions, and its 200 saves read and decoded, in
// turns.
void BM_ListTwoHundredSavesInTurns(benchmark::State& state) {
    const std::vector<std::string> files = platform::ListFiles(SaveFolder(), "*.save");
    const auto record = NewSaveRecord();
    std::string error;
    bool read = true;
    benchsupport::TimeInTurns(
        state, [&] { read = ListSavedGames().size() == kSaves + 2 && read; },
        [&] {
            for (const std::string& file : files)
                read = ReadSaveFile(file, *record, error) == SaveReadResult::ok && read;
        });
    if (!read) state.SkipWithError("the saves were not all listed or decoded");
}

// The save and the plain write of its bytes in turns, for the ratio of the two.
void BM_SaveGameInTurns(benchmark::State& state) {
    const std::string bytes = SaveBytesOfTheGame();
    bool saved = true;
    benchsupport::TimeInTurns(
        state, [&] { saved = SaveGame("full.save") && saved; },
        [&] { saved = platform::WriteFileAtomic(SaveFilePath("plain.save"), bytes) && saved; });
    if (!saved) state.SkipWithError("the game or its bytes were not saved");
}

} // namespace

BENCHMARK(BM_ReadTheFile)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ReadTwoHundredSaves)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ReadSaveHeaderInTurns)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ListTwoHundredSavesInTurns)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SaveGameInTurns)->Unit(benchmark::kMicrosecond);

int main(int argc, char** argv) {
    benchsupport::MessageLog log;
    benchsupport::TempFolder folder;
    const std::vector<std::string> faces = benchsupport::CopyBundledDeck(folder);
    benchsupport::OffscreenTable screen(argc, argv, 800, 600);
    auto running = std::make_unique<RunningGame>();
    if (!PlayFullGame(running->Table(), WriteFullGame(folder, faces))) {
        std::printf("the full game could not be laid\n");
        return 1;
    }
    const std::string bytes = SaveBytesOfTheGame();
    for (int k = 1; k <= kSaves; ++k)
        folder.Write("save/game" + std::to_string(k) + ".save", bytes);
    folder.Write("save/full.save", bytes);
    folder.Write("save/plain.save", bytes);

    benchsupport::Initialize(argc, argv, kRepetitions);
    benchsupport::MedianReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    running.reset();
    std::vector<benchsupport::Ratio> ratios;
    benchsupport::AddTurnsRatio(ratios, reporter, "SaveGame of a full game / writing its bytes atomically",
                                "BM_SaveGameInTurns", 3.0);
    benchsupport::AddTurnsRatio(ratios, reporter, "ReadSaveHeader / reading and decoding the file",
                                "BM_ReadSaveHeaderInTurns", 2.0);
    benchsupport::AddTurnsRatio(ratios, reporter, "listing 200 saves / reading and decoding them",
                                "BM_ListTwoHundredSavesInTurns", 2.0);
    return benchsupport::Finish(ratios, reporter, log);
}
