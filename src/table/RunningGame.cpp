#include "table/RunningGame.h"

#include "state/Model.h"
#include "table/CardActions.h"
#include "table/DiscardPileForm.h"
#include "table/HandForm.h"
#include "table/ShowCardsForm.h"

#include <memory>
#include <utility>

namespace {

RunningGame* g_current = nullptr;
// The game OpenRunningGame made. Games a test makes on its own stand beside it: they are the
// game on the table while they live, and this one is left alone.
std::unique_ptr<RunningGame> g_opened;

} // namespace

RunningGame* CurrentGame() {
    return g_current;
}

MainForm* CurrentTable() {
    return g_current ? &g_current->Table() : nullptr;
}

RunningGame::RunningGame(TableHooks hooks) : table_(*this) {
    MainForm::OtherWindows& others = table_.Others;
    others.showGameList = std::move(hooks.showGameList);
    others.unloadConnection = std::move(hooks.unloadConnection);
    others.showSaveForm = std::move(hooks.showSaveForm);
    others.showSeatIds = std::move(hooks.showSeatIds);
    others.showChat = std::move(hooks.showChat);
    g_current = this;
}

RunningGame::~RunningGame() {
    // The game's windows close while the game is still the one on the table.
    table_.CloseGame();
    if (g_current == this) g_current = nullptr;
}

RunningGame& OpenRunningGame(TableHooks hooks) {
    EndRunningGame();
    g_opened = std::make_unique<RunningGame>(std::move(hooks));
    return *g_opened;
}

void EndRunningGame() {
    // Out of the owner before it goes: what its closing windows start finds no game to end twice.
    std::unique_ptr<RunningGame> going = std::move(g_opened);
    going.reset();
}

void BeginNewGame() {
    EndRunningGame();
    Model().ResetForNewGame();
}
