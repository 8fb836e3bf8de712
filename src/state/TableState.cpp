/*
 * Sets up a new game's defaults, bounds a deck's zoom, and makes or clears card records, writing
 * through the writable card table.
 */
#include "state/TableState.h"

#include "state/CardStore.h"

#include <algorithm>
#include <cmath>

GameState::GameState() {
    lastCardLines.Fill(-1);
    nextDrawPositions.Fill(1);
    nextDiscardPositions.Fill(1);
    lastDiscarded.Fill(-1);
    players[kArbitratorSeat].name = kArbitratorName;
}

float DeckZoom(double percent) {
    // A NaN fails `percent > 0` and an infinity fails isfinite, so both give 100; otherwise 500
    // becomes 400 and 5 becomes 10.
    if (!(percent > 0) || !std::isfinite(percent)) return 100.0f;
    return static_cast<float>(std::clamp(percent, double{kMinDeckZoom}, double{kMaxDeckZoom}));
}

CardRecord NewCardRecord(std::int16_t deck) {
    CardRecord card;
    card.deck = deck;
    return card;
}

void ClearCardTable() {
    WritableCards().Fill(CardRecord{});
}
