#include "start/StartWindows.h"

#include "platform/Files.h"
#include "start/SavedGamesForm.h"
#include "start/TableDialogs.h"
#include "state/SaveRecord.h"
#include "state/TableState.h"
#include "table/MainForm.h"
#include "table/RunningGame.h"
#include "table/SaveGameMgmt.h"

#include <vector>

namespace {

// The saves of the save folder as the game list shows them.
std::vector<GameListSave> ListSaves() {
    std::vector<GameListSave> list;
    for (const SavedGameEntry& save : ListSavedGames())
        list.push_back(MakeGameListSave(save.fileName, save.gameFile, !save.damage.empty()));
    return list;
}

} // namespace

StartWindows::StartWindows() {
    SetSavedGameSeams(SavedGameSeams{
        ListSaves,
        [](const GameListSave& save) { return LoadSavedGame(save.fileName, false); },
        RestoreLoadedTable,
        [] { DeleteOldFormatSaves(); },
    });
    splash.ShowGameType = [this] { gameType.form.Show(); };
    gameType.ShowGameList = [this] {
        // The list reads the design flag as it opens: a list left open takes the new choice too.
        gameList.form.Unload();
        gameList.form.Show();
    };
    // Direct play: the connection dialog, and the game list once its table closes.
    SetConnectionDialogOpener([this] { connection.form.Show(); });
    connection.ShowGameList = [this] { gameList.form.Show(); };
    connection.ShowGameType = [this] { gameType.form.Show(); };
    connection.WireTable = WireTableDialogs;
    connection.ChooseSavedGame = PickSavedGame;
}

StartWindows::~StartWindows() {
    // The game goes while every window its closing may call on is still there.
    EndRunningGame();
    SetConnectionDialogOpener(nullptr);
}

void StartWindows::Start() {
    splash.form.Show();
}

void StartWindows::StartFromCommandLine(const std::vector<std::string>& arguments) {
    const bool design = arguments.size() > 1 && arguments[0] == "--design";
    DesignMode = ToFlag(design);
    std::string game = arguments.empty() ? std::string() : arguments[design ? 1 : 0];
    if (game.find_first_of("/\\") == std::string::npos) game = platform::ProgramFolder() + "\\" + game;
    if (!gameList.StartGameForSeat(game, 1)) {
        gameList.form.Show();
        return;
    }
    if (!design && arguments.size() > 1 && arguments[1] == "hand") gameList.Table()->showHandAreaBtn_Click();
}
