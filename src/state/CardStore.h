// The card table as the model writes it. Only the model includes this (scripts/check-includes
// refuses it elsewhere): everyone else reads the cards through the const view `Cards`
// (state/TableState.h) and changes them through the model's transitions (state/CardTransitions.h),
// so that a write of a card's record outside the model does not compile.
#pragma once

#include "state/TableState.h"

CardTable& WritableCards();
