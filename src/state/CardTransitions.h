// The ways a card goes from one place to another, and turns, flips and changes hands: the only
// writers of the fields that say where a card is and how it shows (its pile position, control,
// owner, face shown, kept face down, in discard pile, eliminated, in hand, rotation and place in
// the hand window). The table's actions call these and then redraw; both sides of direct play
// run the same actions, so each transition is the one road by which a card's record changes.
// A card or deck number outside the tables names nothing: nothing changes.
#pragma once

#include <cstdint>
#include <string>

// The pile position of a card a pile viewer took out of a draw pile, until the pile closes up.
constexpr std::int16_t kPileTaken = -30;

// -- Which card a table control shows --------------------------------------------------------

// The card that lies on the table in the control, as the cards record it (the control index of a
// card on the table); 0 when none does. This is the one answer for the table, its markers, the
// saves and direct play: a card's control index is the other direction.
std::int16_t CardOnTableControl(std::int16_t control);

// -- On the table ----------------------------------------------------------------------------

// The card leaves the control that showed it and any selection.
void LeaveTable(std::int16_t card);
// The card lies on the table in the control: in play, out of its discard pile.
void PutOnTable(std::int16_t card, std::int16_t control);
// A held card laid out of its hand into the control, face up or face down, as the owner's.
void PlayFromHand(std::int16_t card, std::int16_t control, std::int16_t owner, bool faceDown);
// The top card of its discard pile is played back as the owner's: in play, in no hand, and the
// pile's next place is the card's own.
void PlayFromDiscardPile(std::int16_t card, std::int16_t owner);
// The card lies in the control in front of the player, held: its face shows only to its owner.
void HoldOnTable(std::int16_t card, std::int16_t player, std::int16_t control);
// A card on the table crosses the edge of its owner's area: held inside it, played outside.
void HoldInHand(std::int16_t card, bool held);

// -- Into a hand -----------------------------------------------------------------------------

// The card goes into the player's hand as its slot-th card: in play, held, out of every pile,
// upright and unselected.
void TakeIntoHand(std::int16_t card, std::int16_t player, std::int16_t slot);
// The same for a card that keeps the control number it has (the hand window gives it one).
void TakeIntoHand(std::int16_t card, std::int16_t player);
// The top card of its draw pile is drawn into the player's hand as its slot-th card, at the hand
// window's entry place, and the deck's next draw moves past it. A deck that draws face down keeps
// it face down; its face shows here when seenHere (the local player's own hand window) or when the
// deck draws face up.
void DrawIntoHand(std::int16_t card, std::int16_t player, std::int16_t slot, bool seenHere);
// The top card of its draw pile is drawn onto the table in the control, and the deck's next draw
// moves past it.
void DrawOntoTable(std::int16_t card, std::int16_t control);
// The card shows in the local player's hand window on the element, at (left, top) twips.
void PlaceInHandWindow(std::int16_t card, std::int16_t element, int left, int top);
// The card was moved within the hand window to (left, top) twips.
void MoveInHandWindow(std::int16_t card, int left, int top);

// -- Into a pile or out of the game ----------------------------------------------------------

// The card goes on top of its deck's discard pile, face down, upright, in no hand and no control.
void DiscardCard(std::int16_t card);
// The card leaves the game: out of every pile, hand and control.
void EliminateCard(std::int16_t card);
// The card goes under its deck's draw pile, face down and in no hand; where the pile has no room
// below its last card, the pile closes up from 1 and the card lies under it.
void PutUnderDrawPile(std::int16_t card);
// The card goes back into its deck, face down and upright, to be shuffled in (position 0).
void PutBackIntoDeck(std::int16_t card);
// A shuffle lays the card at the position of its deck's draw pile, turned by rotation degrees.
void ReturnToDrawPile(std::int16_t card, std::int16_t position, std::int16_t rotation);
// A pile viewer took the card out of its draw pile; SettlePileTakes puts it in play.
void MarkTakenFromPile(std::int16_t card);
void SettlePileTakes(std::int16_t deck);

// -- Faces, turns and owners -----------------------------------------------------------------

// Whether the card's face shows on this table.
void ShowFace(std::int16_t card, bool shown);
// Whether the card is kept face down, which both sides of direct play hold alike.
void KeepFaceDown(std::int16_t card, bool faceDown);
// A flip: the card kept face down is kept face up and the other way round; returns whether it is
// kept face down now.
bool TurnOver(std::int16_t card);
// The card's rotation in degrees.
void TurnCard(std::int16_t card, std::int16_t angle);
// The card becomes the seat's.
void GiveCard(std::int16_t card, std::int16_t seat);
// The card is selected on this table, or not.
void MarkSelected(std::int16_t card, bool selected);

// -- The deal, the cards a game starts with and the cards it adds ---------------------------

// A card dealt to a seat's hand: onto table control `control` with its face as `faceShown` says
// (hands kept on the table), or, with control -1, into the hand window at `handPlace` twips of its
// top-left corner, face up. With `advance` the deck's next draw moves past it.
void DealTo(std::int16_t card, std::int16_t player, std::int16_t control, bool faceShown,
            std::int16_t handPlace, bool advance);
// A card whose effect puts it in a hand as the game starts waits there for its seat.
void HoldForOpeningHand(std::int16_t card);
// A card that waited for the opening deal and that no seat can take joins its draw pile, to be
// shuffled into it.
void JoinDrawPileUnplaced(std::int16_t card);
// A card added during play: a new record of the deck, its picture `image`, face up on the table
// for the seat `owner`.
void MakeNewCard(std::int16_t card, std::int16_t deck, const std::string& image, std::int16_t owner);
// A card of one deck goes under the draw pile of deck `to`, as the seat `owner`'s (a deck split
// among seats or into parts at load).
void MoveUnderOtherDeck(std::int16_t card, std::int16_t to, std::int16_t owner);

// -- The piles of a deck ---------------------------------------------------------------------

// A deck was shuffled: its next draw is its first place, and a discard pile the shuffle emptied
// starts again from its first place with no card on top.
void SettleShuffledDeck(std::int16_t deck);
// The draw pile is numbered 1..N again in its order (after cards left it).
void NumberDrawPileFromOne(std::int16_t deck);
// The cards of the draw pile from place `from` on move down over the empty places below them.
void CloseDrawPileGaps(std::int16_t deck, std::int16_t from);

// The draw pile lies against its bottom in its order, the next draw at its top card.
void PackDrawPile(std::int16_t deck);
// The discard pile's top card goes under the others, which each move up by one; false (nothing
// changes) for a pile of fewer than two cards.
bool DiscardTopToBottom(std::int16_t deck);
// A card left the discard pile (at `position` of the pile as the side that took it saw it): the
// cards above every place left empty close up, and the pile's top is its last card. The place
// itself is not trusted: a card the other side took from the pile meanwhile moved the others
// down. Nothing changes (false) when the pile has no empty place.
bool CloseDiscardPileGap(std::int16_t deck, std::int16_t position);
// The pile's top is the card at its last place, none when it is empty.
void SettleDiscardPileTop(std::int16_t deck);
