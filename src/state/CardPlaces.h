// Where the cards of a game lie, checked whole: the rules that the card transitions keep, so that
// a game that comes from outside (a saved game, the game the other side sends) is taken only when
// it could have come from play, and a test can ask the same of a table in play.
#pragma once

#include "state/TableState.h"

#include <string>

// The first contradiction in where the cards of a game lie, in words for a message; "" when there
// is none. Every card lies in exactly one place: a place of its deck's draw pile, a place of its
// deck's discard pile, the table, a hand, or out of the game, and its flags say the same as its
// pile position. Each deck holds as many cards as its size says; no two cards share a place of a
// pile; the draw pile lies between the next draw position and the deck's size, and the discard
// pile fills the places below the next discard position. `awaitingDeal` takes a game read from
// its definition and not yet dealt as sound too: there an ON_PLAY card waits at position 0 for
// its place on the table, and an ON_HAND card lies in its hand before the deal lays it out.
std::string CardPlaceProblem(const GameState& game, const CardTable& cards, bool awaitingDeal);
