#include "net/MultiplayerMgmt.h"

#include "common/Numbers.h"
#include "net/NetCommands.h"
#include "net/NetSocket.h"
#include "net/TableOrder.h"
#include "net/WireWords.h"
#include "services/DebugMgmt.h"
#include "state/CardTransitions.h"
#include "state/TableState.h"

#include <algorithm>
#include <optional>
#include <string>
#include <utility>

namespace {

// A text field holding the message terminator would end the message early and run the rest as a
// command on the other side, and one holding a separator would shift the fields after it: such a
// command is not sent at all.
void SendOverConnection(const std::string& command, const std::vector<std::string>& fields) {
    if (const std::optional<std::string> message = BuildNetMessage(command, fields))
        SendNetData(*message);
    else
        DebugLog("net",
                 command + " not sent: a field holds the message terminator or shifts the fields after it");
}

NetSendHook g_sendHook = SendOverConnection;
int g_ownCommands = 0;

// Copied first: a hook may replace itself while it sends.
void Hand(const std::string& command, const std::vector<std::string>& fields) {
    const NetSendHook hook = g_sendHook;
    if (hook) hook(command, fields);
}

using Values = std::vector<WireValue>;

// A command that names a card by the sender's control also names the card, as its last field, so
// that the other side acts on its own control of that card whatever it numbered it; without a card
// it is left out.
Values WithCard(Values values, std::int16_t control) {
    if (const std::int16_t card = CardOnTableControl(control)) values.emplace_back(card);
    return values;
}

// The fields are written as the received command table's row of the word declares them.
void Send(const char* command, const Values& values) {
    if (GameMode != kModeDirect) return;
    std::optional<std::vector<std::string>> fields = ComposeFields(command, values);
    if (!fields) {
        DebugLog("net", std::string(command) + " not sent: its values do not fit the command's fields");
        return;
    }
    if (CurrentTablePlay() != TablePlay::Unordered) {
        fields->push_back(OrderFieldOfSend({command, *fields}));
        if (RunningOwnCommand()) LastSentFollowsOwnCommand();
    }
    Hand(command, *fields);
}

} // namespace

DirectPlayOutbox& NetOutbox() {
    static DirectPlayOutbox outbox;
    return outbox;
}

void WithdrawNetOutbox() {
    if (&Outbox() == &NetOutbox()) SetTableOutbox(nullptr);
}

NetSendHook SetNetSendHook(NetSendHook hook) {
    return std::exchange(g_sendHook, std::move(hook));
}

void SendOrderAnswer(const std::string& word, const std::string& field) {
    Hand(word, {field});
}

OwnCommandScope::OwnCommandScope() {
    ++g_ownCommands;
}
OwnCommandScope::~OwnCommandScope() {
    --g_ownCommands;
}
bool RunningOwnCommand() {
    return g_ownCommands > 0;
}

bool DirectPlayOutbox::Defers() const {
    return GameMode == kModeDirect && AwaitsServerOrder();
}

void DirectPlayOutbox::WhenReturned(std::function<void()> act) {
    WhenLastSentReturns(std::move(act));
}

void DirectPlayOutbox::AfterReturned(std::function<void()> act) {
    AfterLastSentReturns(std::move(act));
}

void DirectPlayOutbox::UndoWith(std::function<void()> undo,
                                std::function<std::function<void()>()> undoFromHere) {
    UndoLastSentWith(std::move(undo), std::move(undoFromHere));
}

std::size_t DirectPlayOutbox::CardsComingToHand() const {
    return Defers() ? OwnCardsComingToHand() : 0;
}

void DirectPlayOutbox::SendPlannedShuffle(std::int16_t deck, const std::vector<PlannedPlace>& plan) {
    if (GameMode != kModeDirect) return;
    Values values = {deck, DeckOrderText(deck, plan)};
    if (deck >= 0 && deck < kMaxDecks && Game.decks[deck].shuffleAndRotate != kFalse)
        values.emplace_back(DeckTurnsText(deck, plan));
    Send(wire::kDeckShuffle, values);
}

void DirectPlayOutbox::SendDrawCard(std::int16_t deck) {
    Send(wire::kDrawCard, {deck});
}

void DirectPlayOutbox::SendDrawCardToHand(std::int16_t deck) {
    Send(wire::kDrawCardToHand, {deck});
}

void DirectPlayOutbox::SendCardMove(std::int16_t control, int leftTwips, int topTwips, Stacking stacking) {
    if (GameMode != kModeDirect) return;
    Values values = WithCard({control, leftTwips, topTwips}, control);
    // How the card stands follows the card; a side that does not read it raises the card.
    if (values.size() == 4) values.emplace_back(StackingWord(stacking));
    Send(wire::kCardMove, values);
    // A drag has moved the card here already.
    LastSentRanHere();
}

void DirectPlayOutbox::SendCardDiscard(std::int16_t card, std::int16_t control) {
    Send(wire::kCardDiscard, {card, control});
}

void DirectPlayOutbox::SendCardEliminate(std::int16_t card, std::int16_t control) {
    Send(wire::kCardEliminate, {card, control});
}

void DirectPlayOutbox::SendCardFlip(std::int16_t card, std::int16_t control) {
    Send(wire::kCardFlip, {card, control});
}

void DirectPlayOutbox::SendCardTake(std::int16_t card, std::int16_t control, std::int16_t player) {
    Send(wire::kCardTake, {card, control, player});
}

void DirectPlayOutbox::SendCardInvert(std::int16_t control) {
    if (GameMode != kModeDirect) return;
    Send(wire::kCardInvert, WithCard({control}, control));
}

void DirectPlayOutbox::SendCardGive(std::int16_t card, std::int16_t control, std::int16_t player) {
    Send(wire::kCardGive, {card, control, player});
}

void DirectPlayOutbox::SendPutBackAndReshuffle(std::int16_t card, std::int16_t control) {
    Send(wire::kCardPutBack, {card, control});
}

void DirectPlayOutbox::SendEndGame() {
    Send(wire::kEndGame, {});
}

void DirectPlayOutbox::SendNewCard(std::int16_t deck, const std::string& line, std::int16_t card,
                                   std::int16_t control) {
    Send(wire::kNewCard, {deck, line, card, control});
}

void DirectPlayOutbox::SendCardRotate(std::int16_t control) {
    if (GameMode != kModeDirect) return;
    Send(wire::kCardRotate, WithCard({control}, control));
}

void DirectPlayOutbox::SendToBottomOfDrawDeck(std::int16_t card) {
    Send(wire::kCardToBottomOfDrawDeck, {card});
}

void DirectPlayOutbox::SendDiscardToBottom(std::int16_t deck) {
    Send(wire::kDiscardToBottom, {deck});
}

void DirectPlayOutbox::SendDiscardToPlay(std::int16_t deck) {
    Send(wire::kDiscardToPlay, {deck});
}

void DirectPlayOutbox::SendDeckShuffle(std::int16_t deck) {
    // After the end of the game the players may still play on: the decks must stay alike.
    if (Game.GamePhase != kPhasePlaying && Game.GamePhase != kPhaseEnded) return;
    // The order is written out only when it travels: a shuffle alone at the table sends nothing.
    if (GameMode != kModeDirect) return;
    Values values = {deck, DeckOrderText(deck)};
    if (deck >= 0 && deck < kMaxDecks && Game.decks[deck].shuffleAndRotate != kFalse)
        values.emplace_back(DeckTurnsText(deck));
    Send(wire::kDeckShuffle, values);
    // The deck was shuffled here already (a card's effect shuffles it in place).
    LastSentRanHere();
}

void DirectPlayOutbox::SendSelectedDraw(std::int16_t deck, const std::vector<std::int16_t>& cards) {
    std::string text;
    for (std::int16_t card : cards)
        text += Padded3(card);
    Send(wire::kSelectedDraw, {deck, text});
}

void DirectPlayOutbox::SendCardDropFromHand(std::int16_t card, int leftTwips, int topTwips,
                                            std::int16_t owner, bool keptFaceDown) {
    // Top before left, as the command has them.
    Send(wire::kCardDropFromHand, {card, topTwips, leftTwips, owner, keptFaceDown ? "TRUE" : "FALSE"});
}

void DirectPlayOutbox::SendCardToWindowHand(std::int16_t card, int leftTwips, int topTwips,
                                            std::int16_t player) {
    // Top before left, as the command has them, in twips.
    Send(wire::kCardToWindowHand, {card, topTwips, leftTwips, player});
}

void DirectPlayOutbox::SendCardToHand(std::int16_t card, std::int16_t control, std::int16_t player) {
    Send(wire::kCardToHand, {card, control, player});
}

void DirectPlayOutbox::SendDiscardToHand(std::int16_t position, std::int16_t deck) {
    Send(wire::kDiscardToHand, {position, deck});
}

void DirectPlayOutbox::SendHandDiscard(std::int16_t card, std::int16_t handControl) {
    Send(wire::kHandDiscard, {card, handControl});
}

void DirectPlayOutbox::SendMarkerNew(const std::string& definition) {
    // The empty last field: the message ends with a separator.
    Send(wire::kMarkerNew, {definition, ""});
}

void DirectPlayOutbox::SendMarkerMove(std::int16_t marker, std::int16_t zOrderIndex, int leftTwips,
                                      int topTwips, std::int16_t card) {
    Send(wire::kMarkerMove, {marker, zOrderIndex, leftTwips, topTwips, card});
    LastSentRanHere();
}

void DirectPlayOutbox::SendMarkerUpdate(std::int16_t marker, const std::string& text,
                                        const std::string& was) {
    // A caption typed in shows here already; a step waits for the server's order.
    if (was.empty()) {
        Send(wire::kMarkerUpdate, {marker, text});
        return LastSentRanHere();
    }
    Send(wire::kMarkerUpdate, {marker, text, was});
}

void DirectPlayOutbox::SendMarkerRotate(std::int16_t marker, bool toLeft) {
    Send(wire::kMarkerRotate, {marker, toLeft ? "L" : "R"});
}

void DirectPlayOutbox::SendMarkerDelete(std::int16_t marker) {
    Send(wire::kMarkerDelete, {marker});
}

void DirectPlayOutbox::SendGraphMarkerNew(std::int16_t kind, std::int16_t owner, int leftTwips,
                                          int topTwips) {
    Send(wire::kImageMarkerNew, {kind, owner, leftTwips, topTwips});
}

void DirectPlayOutbox::SendGraphMarkerMove(std::int16_t marker, std::int16_t zOrderIndex, int leftTwips,
                                           int topTwips, std::int16_t card) {
    Send(wire::kImageMarkerMove, {marker, zOrderIndex, leftTwips, topTwips, card});
    LastSentRanHere();
}

void DirectPlayOutbox::SendGraphMarkerDelete(std::int16_t marker) {
    Send(wire::kImageMarkerDelete, {marker});
}

void DirectPlayOutbox::SendGraphMarkerFlip(std::int16_t marker) {
    Send(wire::kImageMarkerFlip, {marker});
}

void DirectPlayOutbox::SendDiceRoll(std::int16_t die, const std::string& result, std::int16_t kind) {
    Send(wire::kDiceRoll, {die, result, kind});
}

namespace {

const PlannedPlace* PlannedFor(const std::vector<PlannedPlace>& plan, int card) {
    for (const PlannedPlace& p : plan)
        if (p.card == card) return &p;
    return nullptr;
}

} // namespace

std::string DeckOrderText(std::int16_t deck, const std::vector<PlannedPlace>& plan) {
    std::string text;
    const int last = std::min<int>(Game.totalCards, kMaxCards);
    for (int card = 1; card <= last; ++card) {
        const CardRecord& c = Cards[card];
        if (c.deck != deck) continue;
        if (const PlannedPlace* planned = PlannedFor(plan, card)) {
            text += Padded3(planned->position);
            continue;
        }
        // A discarded card keeps a positive place in its discard pile; the other side must not
        // take that for a place in the draw pile.
        text += c.pilePosition > 0 && !c.inDiscardPile ? Padded3(c.pilePosition) : "$$$";
    }
    return text;
}

std::string DeckTurnsText(std::int16_t deck, const std::vector<PlannedPlace>& plan) {
    std::string text;
    const int last = std::min<int>(Game.totalCards, kMaxCards);
    for (int card = 1; card <= last; ++card) {
        if (Cards[card].deck != deck) continue;
        if (!text.empty()) text += ',';
        const PlannedPlace* planned = PlannedFor(plan, card);
        text += std::to_string(planned ? planned->rotation : Cards[card].rotation);
    }
    return text;
}

bool IsServer() {
    return IsServerSide;
}

std::int16_t AdversarySeat() {
    if (RunningOwnCommand()) return Game.CurrentPlayer;
    const std::int16_t seat = LeadingInt16(NetPlayerData[IsServer() ? 1 : 0].seatId);
    const int seats = std::clamp<int>(Game.playerCount, 0, kMaxPlayers);
    if ((seat >= 1 && seat <= seats) || seat == kArbitratorSeat) return seat;
    return Game.CurrentPlayer == 1 ? std::int16_t{2} : std::int16_t{1};
}
