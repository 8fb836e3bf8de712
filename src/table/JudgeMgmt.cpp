/*
 * Lets the user choose which seated player acts, storing the choice as the game's current player
 * and refreshing the table title when a table is open.
 */
#include "table/JudgeMgmt.h"

#include "state/TableState.h"
#include "table/MainForm.h"
#include "table/PlayerSelectForm.h"
#include "table/RunningGame.h"
#include "table/TableSetup.h"

#include <algorithm>
#include <string>
#include <vector>

void SelectActingPlayer() {
    std::vector<std::string> names;
    // Seats run from 1, and the clamp keeps an out-of-range player count from reading past the
    // players table.
    for (int seat = 1; seat <= std::clamp<int>(Game.playerCount, 0, kMaxPlayers); ++seat)
        names.push_back(Game.players[seat].name);
    // Esc, or a double click beside the names, keeps the acting player.
    const int chosen = PlayerSelectForm::Choose("Select player", names);
    if (chosen == -1) return;
    Game.CurrentPlayer = static_cast<std::int16_t>(chosen);
    if (CurrentTable()) UpdateTitle();
}
