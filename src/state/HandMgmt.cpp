/*
 * Decides whether a card is in its owner's hand, and holds the cards that have the on-hand effect
 * for the opening hand. When the game keeps hands outside the table, the card's own flag answers.
 * Otherwise CardInHandWherever settles the cases that need no picture and returns no value when
 * the picture must decide, which PictureInOwnersArea tests against the owner's area.
 */
#include "state/HandMgmt.h"

#include "state/CardTransitions.h"

#include "state/EffectMgmt.h"
#include "state/PlayerMgmt.h"
#include "state/TableState.h"
#include "state/TableView.h"

bool IsCardInHand(std::int16_t control, std::int16_t card) {
    // The picture comes through a callback, so the view is asked for the control's picture only
    // when the overload calls it.
    return IsCardInHand(control, card, [control] { return View().CardControlPicture(control); });
}

// Gives false for an unknown card, a negative control or an owner that is not a seat with a table
// area. It gives the card's inHand flag when hands are kept outside the table, and no value when
// the picture must decide.
std::optional<bool> CardInHandWherever(std::int16_t control, std::int16_t card) {
    if (!CardTable::Contains(card)) return false;
    const CardRecord& c = Cards[card];
    if (Game.external_hand) return c.inHand != kFalse;
    if (control < 0) return false;
    // The owner's area first: asking where the control lies costs more.
    if (c.owner < 1 || c.owner > kMaxPlayers || !Game.players[c.owner].hasTableArea) return false;
    return std::nullopt;
}

bool PictureInOwnersArea(std::int16_t card, const CardPictureRect& picture) {
    if (!CardTable::Contains(card)) return false;
    const CardRecord& c = Cards[card];
    if (c.owner < 1 || c.owner > kMaxPlayers) return false;
    // Owners count seats from 1, while PlayerAreas counts from 0.
    const PlayerAreaShape& area = PlayerAreas[c.owner - 1];
    // A card touching an edge of the area is not in the hand.
    return picture.top > area.top && picture.left > area.left &&
           area.top + area.height > picture.top + picture.height &&
           area.left + area.width > picture.left + picture.width;
}

void DealOnHandCards() {
    // The loop stops at the first number outside the card table, even when totalCards is larger.
    for (int card = 1; card <= Game.totalCards && CardTable::Contains(card); ++card) {
        if (!CardHasEffect(static_cast<std::int16_t>(card), kOnHand)) continue;
        HoldForOpeningHand(static_cast<std::int16_t>(card));
    }
}
