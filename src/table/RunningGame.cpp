#include "table/RunningGame.h"

#include "table/CardActions.h"
#include "table/DiscardPileForm.h"
#include "table/HandForm.h"
#include "table/ShowCardsForm.h"

#include <utility>

namespace {

RunningGame* g_current = nullptr;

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
