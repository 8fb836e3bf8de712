// The received commands of the cards, decks, dice and hands: each runs on this table the body the
// other side's action ran there, with the same arguments.
#include "common/Helpers.h"
#include "common/Numbers.h"
#include "controls/TranspImg.h"
#include "net/MultiplayerMgmt.h"
#include "net/NetCommandsInternal.h"
#include "net/TableOrder.h"
#include "net/WireWords.h"
#include "services/DebugMgmt.h"
#include "services/DiceRoller.h"
#include "services/LogMgmt.h"
#include "state/CardTransitions.h"
#include "state/DecksMgmt.h"
#include "state/HandMgmt.h"
#include "state/Sarnell.h"
#include "state/TableState.h"
#include "state/ZOrder.h"
#include "table/CardActions.h"
#include "table/CarriedMarkers.h"
#include "table/DiscardPileForm.h"
#include "table/HandCards.h"
#include "table/HandForm.h"
#include "table/InfoPanel.h"
#include "table/MainForm.h"
#include "table/RunningGame.h"
#include "table/TableSetup.h"
#include "table/ToolBarForm.h"

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

namespace net_commands {

namespace {

// An elimination and a move to the bottom of the draw deck of one card may cross on the wire: each
// side then runs its own action first and receives the other's. The elimination wins on both
// sides: a card put out of the game stays out of it. The side that moved the card takes it out of
// its draw pile again when the elimination arrives; the side that eliminated it ignores the move.
// The move may have closed the pile up from 1, so both sides then lay their pile against its
// bottom in its order, and the two piles are equal again, also after draws made meanwhile.
void SettleCrossedElimination(std::int16_t deck) {
    PackDrawPile(deck);
    UpdateDeckCountCaption(deck);
}

} // namespace

void RecvDeckLock(const NetCommand& c) {
    Game.decks[Whole(c.fields[0])].locked = c.word == wire::kDeckLock ? kTrue : kFalse;
}

void RecvDiceRoll(const NetCommand& c) {
    ReceiveDiceRoll(Whole(c.fields[0]), c.fields[1]);
    ExpectRolledMarker(Whole(c.fields[2]));
}

// The card actions: each handler runs the body the acting side ran, with the same arguments.
void RecvCardDiscard(RunningGame& game, const NetCommand& c) {
    game.Actions().DiscardCardProcedure_body(Whole(c.fields[0]), Whole(c.fields[1]));
}
void RecvCardEliminate(RunningGame& game, const NetCommand& c) {
    const std::int16_t card = Whole(c.fields[0]);
    if (OnTable(card)) return game.Actions().EliminateCardBody(Cards[card].controlIndex, card);
    // The move to the bottom this side made lost the race.
    const std::int16_t deck = Cards[card].deck;
    const bool wasEmpty = IsDeckEmpty(deck);
    EliminateCard(card);
    LogCardEliminated(card);
    SettleCrossedElimination(deck);
    if (!wasEmpty && IsDeckEmpty(deck)) LoadDeckImages(true);
}
void RecvCardFlip(RunningGame& game, const NetCommand& c) {
    game.Actions().MenuCard = Whole(c.fields[1]);
    game.Actions().Flip_Click_body(Whole(c.fields[0]));
}
void RecvCardTake(RunningGame& game, const NetCommand& c) {
    game.Actions().MenuCard = Whole(c.fields[1]);
    game.Actions().TakeCard_body(Whole(c.fields[1]), Whole(c.fields[0]), Whole(c.fields[2]));
}
void RecvCardRotate(RunningGame& game, const NetCommand& c) {
    game.Actions().MenuCard = Whole(c.fields[0]);
    RotateCard(game.Actions().MenuCard, -1);
}
void RecvToBottomOfDrawDeck(RunningGame& game, const NetCommand& c) {
    const std::int16_t card = Whole(c.fields[0]);
    if (OnTable(card)) return game.Actions().Move2BottomOfDrawDeck_body(card);
    // This side's elimination of the card won the race (see SettleCrossedElimination).
    DebugLog("net", std::string(wire::kCardToBottomOfDrawDeck) + " of card " + std::to_string(card) +
                        ": the card was eliminated here first");
    SettleCrossedElimination(Cards[card].deck);
}
void RecvDiscardToBottom(RunningGame& game, const NetCommand& c) {
    if (GameMode == kModeDirect) game.Actions().MoveDiscard2Bottom_body(Whole(c.fields[0]));
}

void RecvDrawCard(RunningGame& game, const NetCommand& c) {
    const std::int16_t deck = Whole(c.fields[0]);
    // A control is taken as the other side took one for its draw, so that both number them alike.
    const std::int16_t control = NewCardControl();
    const std::int16_t card = FindCard(deck, Game.nextDrawPositions[deck], false);
    GiveCard(card, AdversarySeat());
    game.Actions().DrawNewCard(deck, card, control, true);
    // A card that went to the hand window here leaves its control unused.
    if (game.Actions().CardOfElement(control) != card) RemoveCardControl(control);
    UpdateHandSizeCaptions();
}

void RecvCardMove(RunningGame& game, const NetCommand& c) {
    game.Actions().MoveCard_body(Whole(c.fields[0]), Twips(c.fields[1]), Twips(c.fields[2]),
                                 StackingOf(c.fields[4]));
}

void RecvDiscardToPlay(RunningGame& game, const NetCommand& c) {
    game.Actions().DP_CrdPlayedFromDiscard_body(Whole(c.fields[0]), AdversarySeat());
}

void RecvSelectedDraw(RunningGame&, const NetCommand& c) {
    const std::int16_t deck = Whole(c.fields[0]);
    const std::string& list = c.fields[1];
    // The other side marks the cards it took as out of the pile only when they went to its hand
    // window; a card it took to the table came here as a command of its own.
    if (Game.external_hand != kFalse)
        for (std::size_t at = 0; at < list.size(); at += 3) {
            const auto card = static_cast<std::int16_t>(ListEntry(list, at));
            const CardRecord& rec = Cards[card];
            // In ordered play each card's take into the hand came first as a command of its own:
            // a card still at its place in the pile was not taken (its take was refused).
            if (rec.controlIndex == -1 && rec.inDiscardPile == kFalse && rec.eliminated == kFalse &&
                (CurrentTablePlay() == TablePlay::Unordered || rec.pilePosition < 1))
                MarkTakenFromPile(card);
        }
    CloseDrawPileGaps(deck, Game.nextDrawPositions[deck]);
    SettlePileTakes(deck);
    UpdateDeckCountCaption(deck);
}

void RecvDeckShuffle(RunningGame& game, const NetCommand& c) {
    const std::int16_t deck = Whole(c.fields[0]);
    const std::vector<std::int16_t> cards = CardsOfDeck(deck);
    const std::vector<std::string> turns = Turns(c);
    const std::string& order = c.fields[1];
    game.Actions().MenuDeck = deck;
    for (std::size_t k = 0; k < cards.size(); ++k) {
        if (order.compare(3 * k, 3, kNotInDrawPile) == 0) continue;
        const std::int16_t card = cards[k];
        // A card the other side put back may still lie here: it must not stay as a ghost.
        if (Cards[card].controlIndex != -1) game.Actions().TakeOffTable(card, Cards[card].controlIndex);
        ReturnToDrawPile(card, static_cast<std::int16_t>(ListEntry(order, 3 * k)),
                         turns.empty() ? std::int16_t{0} : Whole(turns[k]));
    }
    // A shuffle of the draw pile alone leaves the discard pile as it is.
    SettleShuffledDeck(deck);
    LoadDeckImages(true);
    UpdateDeckCountCaption(deck);
}

void RecvCardInvert(RunningGame& game, const NetCommand& c) {
    game.Actions().InvertCard_body(Whole(c.fields[0]));
}
void RecvCardGive(RunningGame& game, const NetCommand& c) {
    game.Actions().GiveCard_body(Whole(c.fields[1]), Whole(c.fields[0]), Whole(c.fields[2]));
}
// The deck's new order follows as a shuffle command of its own. Until it comes the card lies under
// the draw pile, so that it is in its deck even when no shuffle follows.
void RecvPutBack(RunningGame& game, const NetCommand& c) {
    const std::int16_t card = Whole(c.fields[0]);
    game.Actions().PutBack_body(Whole(c.fields[1]));
    game.Actions().Move2BottomOfDrawDeck_body(card);
}
void RecvEndGame(RunningGame& game, const NetCommand&) {
    game.Actions().EndGame_body();
}

void RecvNewCard(RunningGame& game, const NetCommand& c) {
    const std::int16_t card = CreateNewCard(Whole(c.fields[0]), c.fields[1]);
    if (card == 0) return;
    GiveCard(card, AdversarySeat());
    PlaceNewCard_body(game.Table(), card);
}

// The hand commands. A hand card's table control, when a command names one, must show that card.
void RecvDrawCardToHand(RunningGame&, const NetCommand& c) {
    DrawCardToOtherHand(Whole(c.fields[0]), AdversarySeat());
}
void RecvCardDropFromHand(RunningGame&, const NetCommand& c) {
    if (c.fields[4] != "TRUE" && c.fields[4] != "FALSE") return DebugLog("dropped", c.word + ": no face");
    // The place travels top before left.
    DropCardFromHand_body(Whole(c.fields[0]), Twips(c.fields[2]), Twips(c.fields[1]), Whole(c.fields[3]),
                          c.fields[4] == "TRUE");
}
void RecvCardToWindowHand(RunningGame&, const NetCommand& c) {
    TakeCardToTableHand(Whole(c.fields[0]), Whole(c.fields[2]), Whole(c.fields[1]), Whole(c.fields[3]));
}
// As with the other card commands, the card's own control here, whatever the other side numbered.
void RecvCardToHand(RunningGame&, const NetCommand& c) {
    const std::int16_t card = Whole(c.fields[0]);
    PutCardInHand(card, Cards[card].controlIndex, Whole(c.fields[2]));
}
void RecvDiscardToHand(RunningGame&, const NetCommand& c) {
    DiscardForm::UpdateDIscardList(Whole(c.fields[0]), Whole(c.fields[1]));
    UpdateDeckCountCaption(Whole(c.fields[1]));
}
void RecvHandDiscard(RunningGame&, const NetCommand& c) {
    // The second field, the card's element in the other side's hand window, means nothing here.
    HandForm::DiscardCardProcedure_body(Whole(c.fields[0]));
}

} // namespace net_commands
