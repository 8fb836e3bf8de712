// What a player calls the action behind each command of the table, for the messages that tell a
// player about an action of theirs that did not reach the other table or was not run there.
#pragma once

#include <string>
#include <string_view>

// "draw", "move of a card", ... (a player says "your draw"); "action" for a word that names no
// action of the table.
std::string ActionName(std::string_view word);
