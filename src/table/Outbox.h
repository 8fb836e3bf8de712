// What the table's actions announce once their body has run, so that the other side of direct
// play can repeat them: one function per command, named after the action. Direct play installs its
// outbox while its connection dialog is loaded; without one installed every call does nothing, as
// in a local game, a game by exchange of saved games or a design session.
//
// A call only queues what it announces: nothing of the table changes inside it. Positions are twips
// of the table.
#pragma once

#include "state/DecksMgmt.h"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

// How a card moved on the table stands among the others afterwards: brought to the front with its
// markers (a plain drag or click), sent to the back with them (Shift), left where it stood with its
// image markers raised (Alt, and the cards that follow a dragged one), or left where it stood with
// everything on it (the cards that follow one sent to the back).
enum class Stacking { Front, Back, Keep, Still };

class TableOutbox {
  public:
    virtual ~TableOutbox() = default;

    // An action on the shared table does not run its body here now: it only announces itself, and
    // runs when the other side (the server of direct play, which orders both sides' actions)
    // returns it. Only a card or marker dragged to its place, and a deck's new order, run at once
    // all the same.
    virtual bool Defers() const { return false; }
    // Where the action needs more of this side than its announcement carries: `act` runs in place
    // of the other side's handler when the action announced last comes back.
    virtual void WhenReturned(std::function<void()> /*act*/) {}
    // What the action does on this side besides what its announcement does: `act` runs after the
    // other side's handler when the action announced last comes back.
    virtual void AfterReturned(std::function<void()> /*act*/) {}
    // A move announced last already ran here (a drag): `undo` takes it back, when a command of the
    // other side's that comes before it in the server's order is to run on the table without it.
    // `undoFromHere` makes the undo from the table as it stands when the move is to run again
    // after such a command (which may have moved what the move moves); it gives none for a thing
    // that is gone.
    virtual void UndoWith(std::function<void()> /*undo*/,
                          std::function<std::function<void()>()> /*undoFromHere*/) {}
    // This side's actions announced and not run yet (they wait for the other side to return them)
    // that bring a card into this side's hand: the hand size counts them as held already.
    virtual std::size_t CardsComingToHand() const { return 0; }

    virtual void SendDrawCard(std::int16_t /*deck*/) {}
    virtual void SendDrawCardToHand(std::int16_t /*deck*/) {}
    // A card moved on the table by this side's control of it, and how it stands afterwards.
    virtual void SendCardMove(std::int16_t /*control*/, int /*leftTwips*/, int /*topTwips*/,
                              Stacking /*stacking*/ = Stacking::Front) {}
    virtual void SendCardDiscard(std::int16_t /*card*/, std::int16_t /*control*/) {}
    virtual void SendCardEliminate(std::int16_t /*card*/, std::int16_t /*control*/) {}
    virtual void SendCardFlip(std::int16_t /*card*/, std::int16_t /*control*/) {}
    virtual void SendCardTake(std::int16_t /*card*/, std::int16_t /*control*/, std::int16_t /*player*/) {}
    virtual void SendCardRotate(std::int16_t /*control*/) {}
    // Turning a card upside down, giving it to a seat, putting it back into its deck before the
    // deck's shuffle (whose new order follows as its own announcement), and ending the game.
    virtual void SendCardInvert(std::int16_t /*control*/) {}
    virtual void SendCardGive(std::int16_t /*card*/, std::int16_t /*control*/, std::int16_t /*player*/) {}
    virtual void SendPutBackAndReshuffle(std::int16_t /*card*/, std::int16_t /*control*/) {}
    virtual void SendEndGame() {}
    virtual void SendToBottomOfDrawDeck(std::int16_t /*card*/) {}
    virtual void SendDiscardToBottom(std::int16_t /*deck*/) {}
    virtual void SendDiscardToPlay(std::int16_t /*deck*/) {}
    // A deck's new draw order; the shuffles of a game's set-up are not announced.
    virtual void SendDeckShuffle(std::int16_t /*deck*/) {}
    // The order a shuffle of the deck would give (PlanShuffle), announced before it is given: the
    // deck takes it when the other side returns it.
    virtual void SendPlannedShuffle(std::int16_t /*deck*/, const std::vector<PlannedPlace>& /*plan*/) {}
    // The cards chosen from a deck's draw pile.
    virtual void SendSelectedDraw(std::int16_t /*deck*/, const std::vector<std::int16_t>& /*cards*/) {}
    virtual void SendCardDropFromHand(std::int16_t /*card*/, int /*leftTwips*/, int /*topTwips*/,
                                      std::int16_t /*owner*/, bool /*keptFaceDown*/) {}
    virtual void SendCardToWindowHand(std::int16_t /*card*/, int /*leftTwips*/, int /*topTwips*/,
                                      std::int16_t /*player*/) {}
    // control -1: the card has no table control.
    virtual void SendCardToHand(std::int16_t /*card*/, std::int16_t /*control*/, std::int16_t /*player*/) {}
    virtual void SendDiscardToHand(std::int16_t /*position*/, std::int16_t /*deck*/) {}
    virtual void SendHandDiscard(std::int16_t /*card*/, std::int16_t /*handControl*/) {}
    virtual void SendMarkerNew(const std::string& /*definition*/) {}
    // A marker moved, and the card it now lies on (0: none).
    virtual void SendMarkerMove(std::int16_t /*marker*/, std::int16_t /*zOrderIndex*/, int /*leftTwips*/,
                                int /*topTwips*/, std::int16_t /*card*/) {}
    // A marker's new caption; `was`, when given, is the caption it stepped from, so that a step
    // crossing another one is added to it rather than replacing it.
    virtual void SendMarkerUpdate(std::int16_t /*marker*/, const std::string& /*text*/,
                                  const std::string& /*was*/ = "") {}
    virtual void SendMarkerRotate(std::int16_t /*marker*/, bool /*toLeft*/) {}
    virtual void SendMarkerDelete(std::int16_t /*marker*/) {}
    virtual void SendGraphMarkerNew(std::int16_t /*kind*/, std::int16_t /*owner*/, int /*leftTwips*/,
                                    int /*topTwips*/) {}
    virtual void SendGraphMarkerMove(std::int16_t /*marker*/, std::int16_t /*zOrderIndex*/, int /*leftTwips*/,
                                     int /*topTwips*/, std::int16_t /*card*/) {}
    virtual void SendGraphMarkerDelete(std::int16_t /*marker*/) {}
    virtual void SendGraphMarkerFlip(std::int16_t /*marker*/) {}
    // A card added during play: its deck, its definition line (its picture's file name), the card
    // number it got and the index of its table control, so that the other side adds the same card.
    virtual void SendNewCard(std::int16_t /*deck*/, const std::string& /*line*/, std::int16_t /*card*/,
                             std::int16_t /*control*/) {}
    // kind -1: the die shows no marker.
    virtual void SendDiceRoll(std::int16_t /*die*/, const std::string& /*result*/, std::int16_t /*kind*/) {}
};

// Installs the outbox (nullptr for none) and returns the one it replaced; it is not owned.
TableOutbox* SetTableOutbox(TableOutbox* outbox);
// The outbox installed, or one that announces nothing.
TableOutbox& Outbox();
