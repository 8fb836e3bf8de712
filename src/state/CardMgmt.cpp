/*
 * Deals cards into hands, picks a card's next rotation angle, finds card back images and moves the
 * decks' image paths into the game's folder. Card records are changed here only through the
 * transitions of state/CardTransitions.h, such as DealTo; deck data is read from Game and written
 * only in RebaseImagePaths.
 */
#include "state/CardMgmt.h"

#include "state/CardTransitions.h"

#include "common/Helpers.h"
#include "common/Numbers.h"
#include "state/DecksMgmt.h"
#include "state/GameMgmt.h"
#include "state/PropertyMgmt.h"
#include "state/TableState.h"
#include "state/ZOrder.h"

#include "platform/Files.h"

#include <algorithm>
#include <vector>

// A `card` of -1 takes the card at the deck's next draw position. A deck whose owner is not 0
// deals only to that owner.
void DealCard(std::int16_t deck, std::int16_t player, std::int16_t slot, std::int16_t card, bool advance) {
    const bool tableHands = Game.external_hand == kFalse;
    // Hands on the table take the next card control even when nothing is dealt, so that the
    // controls the table window loads stay in step with the count.
    if (tableHands) LoadedCardControls = ClampToInt16(LoadedCardControls + 1);
    // This check comes after the control count has already gone up.
    if (deck < 0 || deck >= kMaxDecks || player < 1 || player > kMaxSeats) return;
    if (card == -1) card = FindCard(deck, Game.nextDrawPositions[deck], false);
    if (!CardTable::Contains(card)) return;
    const std::int16_t deckOwner = Game.decks[deck].owner;
    if (deckOwner != 0 && deckOwner != player) return;

    if (tableHands) {
        // The control is the one just counted.
        const auto control = static_cast<std::int16_t>(LoadedCardControls - 1);
        // The face shows to the current player, or to every player when all cards are visible.
        DealTo(card, player, control, player == Game.CurrentPlayer || AllCardsVisible != kFalse, 0, advance);
        // The control shows a card again, so markers may lie on it; the card is put on top.
        if (ControlFlags::Contains(control)) CardControlFree[control] = kFalse;
        BringToFrontZOrder(kZCard, card, 0);
    } else {
        // A diagonal cascade in the hand window.
        DealTo(card, player, -1, true, ClampToInt16(slot * 100 + 250), advance);
    }
}

std::int16_t NextRotationAngle(std::int16_t card) {
    if (!CardTable::Contains(card)) return 0;
    const CardRecord& c = Cards[card];
    if (c.deck < 0 || c.deck >= kMaxDecks) return 0;
    const std::string& list = Game.decks[c.deck].rotate;
    // With a rotate list of "0,90,180", a card at 90 gets 180. A card at 180 (the last entry), or
    // at an angle not in the list, gets 0, so the turns wrap around.
    const int n = CountFields(list, ",");
    const std::vector<std::string> angles = GetFields(list, n, ",");
    std::int16_t next = 0;
    for (int k = 1; k <= n - 1; ++k)
        if (LeadingNumber(angles[static_cast<std::size_t>(k - 1)]) == c.rotation)
            next = RoundToInt16(LeadingNumber(angles[static_cast<std::size_t>(k)]));
    return next;
}

std::string CardBackImagePath(std::int16_t card) {
    if (!CardTable::Contains(card)) return "";
    const std::string own = GetCardProperty(card, "$BACK");
    // The card's own $BACK goes through GameImagePath; otherwise the deck's back image is used,
    // and it is empty for a deck out of range.
    if (!own.empty()) return GameImagePath(own);
    const std::int16_t deck = Cards[card].deck;
    return deck >= 0 && deck < kMaxDecks ? Game.backImages[deck] : std::string();
}

bool HasCardBackProperty(std::int16_t card) {
    return !GetCardProperty(card, "$BACK").empty();
}

void RebaseImagePaths() {
    // Only the last part of the path is kept. A "." or ".." gives an empty name, so the path ends
    // at the folder.
    const auto baseName = [](const std::string& path) {
        const auto at = path.find_last_of("\\/");
        std::string name = at == std::string::npos ? path : path.substr(at + 1);
        return name == "." || name == ".." ? std::string() : name;
    };
    const std::string folder = platform::ProgramFolder() + "\\" + Game.directory + "\\";
    for (int d = 0; d < std::clamp<int>(Game.deckCount, 0, kMaxDecks); ++d) {
        Game.backImages[d] = folder + baseName(Game.backImages[d]);
        Game.discardImages[d] = folder + baseName(Game.discardImages[d]);
    }
}
