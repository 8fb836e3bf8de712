/*
 * Moves single cards between the places that CardPlaces checks: a draw pile place from 1 up, a
 * discard pile place, a table control, a hand, or out of the game. Each move sets the card's
 * flags, its pile position and the deck's next draw position, next discard position and last
 * discarded card together, so they keep agreeing. A card number that names no card makes a
 * transition do nothing, and most deck-wide ones return on an invalid deck. Pile order comes from
 * DrawPileInOrder and DiscardPileInOrder, and several functions renumber a whole pile from that
 * order.
 */
#include "state/CardTransitions.h"

#include "common/Numbers.h"
#include "state/CardStore.h"
#include "state/DecksMgmt.h"
#include "state/SaveRecord.h"
#include "state/TableState.h"

#include <algorithm>
#include <vector>

namespace {

// The record of a card of the table; nullptr for a number that names none.
CardRecord* Record(std::int16_t card) {
    // The nullptr is what lets every transition below ignore a bad number quietly.
    return CardTable::Contains(card) ? &WritableCards()[card] : nullptr;
}

// A card's record to write, for a number known to name one.
CardRecord& Write(std::int16_t card) {
    // Nothing is checked here; callers pass numbers taken from a pile list or already checked.
    return WritableCards()[card];
}

// The deck of a card, when it is one of the game's decks.
bool InGameDeck(const CardRecord& c) {
    return ValidDeck(c.deck);
}

// Where the hand window shows a card that enters it, twips from its top-left corner.
constexpr std::int16_t kHandEntry = 250;

} // namespace

// This returns the lowest-numbered card on the table that uses the control, or 0 when there is
// none or `control` is negative.
std::int16_t CardOnTableControl(std::int16_t control) {
    if (control < 0) return 0;
    const int last = std::clamp<int>(Game.totalCards, 0, kMaxCards);
    for (int card = 1; card <= last; ++card)
        if (Cards[card].controlIndex == control && IsTableCard(Cards[card], Game))
            return static_cast<std::int16_t>(card);
    return 0;
}

void LeaveTable(std::int16_t card) {
    if (CardRecord* c = Record(card)) {
        // Only the control and the selection are cleared; the pile position and flags stay for the
        // caller to set.
        c->controlIndex = -1;
        c->selectionMark = -1;
    }
}

// The owner, the in-hand flag and the face stay as they were.
void PutOnTable(std::int16_t card, std::int16_t control) {
    if (CardRecord* c = Record(card)) {
        c->controlIndex = control;
        c->pilePosition = kPileInPlay;
        c->inDiscardPile = kFalse;
    }
}

void PlayFromHand(std::int16_t card, std::int16_t control, std::int16_t owner, bool faceDown) {
    CardRecord* c = Record(card);
    if (!c) return;
    c->owner = owner;
    c->inHand = kFalse;
    c->inDiscardPile = kFalse;
    c->eliminated = kFalse;
    c->controlIndex = control;
    c->pilePosition = kPileInPlay;
    // The two flags are always opposite here: a face-down play gives faceShown false and
    // keptFaceDown true.
    c->faceShown = ToFlag(!faceDown);
    c->keptFaceDown = ToFlag(faceDown);
}

void PlayFromDiscardPile(std::int16_t card, std::int16_t owner) {
    CardRecord* c = Record(card);
    if (!c || !InGameDeck(*c)) return;
    c->inDiscardPile = kFalse;
    c->inHand = kFalse;
    c->pilePosition = kPileInPlay;
    c->owner = owner;
    // The next discard position drops by one, whichever place the card held.
    Game.nextDiscardPositions[c->deck] = ClampToInt16(Game.nextDiscardPositions[c->deck] - 1);
}

void HoldOnTable(std::int16_t card, std::int16_t player, std::int16_t control) {
    CardRecord* c = Record(card);
    if (!c) return;
    c->owner = player;
    c->controlIndex = control;
    c->pilePosition = kPileInPlay;
    c->inHand = kTrue;
    c->eliminated = kFalse;
    c->inDiscardPile = kFalse;
    // The hand lies on the table: the card is in a hand yet has a control, and only its owner sees
    // its face when it is the current player.
    c->faceShown = ToFlag(player == Game.CurrentPlayer);
}

void HoldInHand(std::int16_t card, bool held) {
    if (CardRecord* c = Record(card)) c->inHand = ToFlag(held);
}

void TakeIntoHand(std::int16_t card, std::int16_t player, std::int16_t slot) {
    CardRecord* c = Record(card);
    if (!c) return;
    // The card becomes the holder's, and nothing of its life on the table or in a pile stays.
    c->owner = player;
    // In the hand window the slot is kept as the control index, and the rotation is reset to 0.
    c->controlIndex = slot;
    c->pilePosition = kPileInPlay;
    c->inHand = kTrue;
    c->inDiscardPile = kFalse;
    c->eliminated = kFalse;
    c->rotation = 0;
    c->selectionMark = -1;
}

void TakeIntoHand(std::int16_t card, std::int16_t player) {
    // The card's current control index serves as its slot.
    if (const CardRecord* c = Record(card)) TakeIntoHand(card, player, c->controlIndex);
}

namespace {

// The deck's next draw moves past the card drawn from its top.
void AdvanceDraw(const CardRecord& c) {
    if (InGameDeck(c)) Game.nextDrawPositions[c.deck] = ClampToInt16(Game.nextDrawPositions[c.deck] + 1);
}

} // namespace

void DrawOntoTable(std::int16_t card, std::int16_t control) {
    const CardRecord* c = Record(card);
    if (!c) return;
    // The draw pile moves past the card before it is put on the table.
    AdvanceDraw(*c);
    PutOnTable(card, control);
}

void DrawIntoHand(std::int16_t card, std::int16_t player, std::int16_t slot, bool seenHere) {
    CardRecord* c = Record(card);
    if (!c) return;
    AdvanceDraw(*c);
    // The deck's draw_facedown decides it. For example, with draw_facedown set and seenHere false,
    // the card is kept face down and its face is not shown. keptFaceDown is left unchanged when
    // the deck draws face up.
    const bool faceDown = InGameDeck(*c) && Game.decks[c->deck].draw_facedown != kFalse;
    c->owner = player;
    c->controlIndex = slot;
    c->pilePosition = kPileInPlay;
    c->inHand = kTrue;
    c->inDiscardPile = kFalse;
    // A drawn card enters the hand window at 250 twips from both the left and the top.
    c->handLeft = kHandEntry;
    c->handTop = kHandEntry;
    if (faceDown) c->keptFaceDown = kTrue;
    c->faceShown = ToFlag(seenHere || !faceDown);
}

void PlaceInHandWindow(std::int16_t card, std::int16_t element, int left, int top) {
    CardRecord* c = Record(card);
    if (!c) return;
    c->controlIndex = element;
    c->handLeft = ClampToInt16(left);
    c->handTop = ClampToInt16(top);
}

void MoveInHandWindow(std::int16_t card, int left, int top) {
    CardRecord* c = Record(card);
    if (!c) return;
    c->handLeft = ClampToInt16(left);
    c->handTop = ClampToInt16(top);
}

void DiscardCard(std::int16_t card) {
    CardRecord* c = Record(card);
    if (!c || !InGameDeck(*c)) return;
    const std::int16_t deck = c->deck;
    c->controlIndex = -1;
    c->selectionMark = -1;
    c->inDiscardPile = kTrue;
    // A card held on the table is held no more once discarded.
    c->inHand = kFalse;
    c->eliminated = kFalse;
    c->faceShown = kFalse;
    c->rotation = 0;
    // For example, with a next discard position of 4 the card takes place 4, the next position
    // becomes 5 and the card becomes the deck's last discarded.
    c->pilePosition = Game.nextDiscardPositions[deck];
    Game.nextDiscardPositions[deck] = ClampToInt16(Game.nextDiscardPositions[deck] + 1);
    Game.lastDiscarded[deck] = card;
}

void EliminateCard(std::int16_t card) {
    CardRecord* c = Record(card);
    if (!c) return;
    c->controlIndex = -1;
    // The deck's next positions are not touched; the card simply leaves the pile counts.
    c->pilePosition = kPileEliminated;
    c->selectionMark = -1;
    c->eliminated = kTrue;
    c->inHand = kFalse;
    c->inDiscardPile = kFalse;
    c->faceShown = kFalse;
}

void PutUnderDrawPile(std::int16_t card) {
    CardRecord* c = Record(card);
    if (!c || !InGameDeck(*c)) return;
    const std::int16_t deck = c->deck;
    c->inHand = kFalse;
    c->inDiscardPile = kFalse;
    c->eliminated = kFalse;
    c->faceShown = kFalse;
    c->pilePosition = -99; // out of the pile listed below
    const std::vector<std::int16_t> pile = DrawPileInOrder(deck);
    const int size = Game.deckSizes[deck];
    // With a size of 10 and the last card at 8, the card goes to 9. With the last card at 10 (the
    // pile is full to the bottom), the pile is renumbered: cards at 8, 9 and 10 become 1, 2 and 3,
    // the card goes to 4, and the next draw becomes 1.
    if (!pile.empty() && Cards[pile.back()].pilePosition < size) {
        // Under the last card: the cards above keep their places.
        c->pilePosition = ClampToInt16(Cards[pile.back()].pilePosition + 1);
    } else {
        // No room under the pile (or no pile): it closes up from 1, the card under it.
        for (std::size_t k = 0; k < pile.size(); ++k)
            Write(pile[k]).pilePosition = ClampToInt16(static_cast<long long>(k) + 1);
        c->pilePosition = ClampToInt16(static_cast<long long>(pile.size()) + 1);
        Game.nextDrawPositions[deck] = 1;
    }
}

void PutBackIntoDeck(std::int16_t card) {
    CardRecord* c = Record(card);
    if (!c) return;
    // Position 0 leaves the card in its deck without a place, the way an ON_PLAY card waits before
    // the deal.
    c->pilePosition = 0;
    c->faceShown = kFalse;
    c->rotation = 0;
    c->inHand = kFalse;
    c->inDiscardPile = kFalse;
    c->eliminated = kFalse;
}

void ReturnToDrawPile(std::int16_t card, std::int16_t position, std::int16_t rotation) {
    CardRecord* c = Record(card);
    if (!c) return;
    c->inDiscardPile = kFalse;
    c->controlIndex = -1;
    c->selectionMark = -1;
    // Back in the draw pile a card lies face down and in no hand: a card discarded from a hand on
    // the table kept its in-hand flag.
    c->inHand = kFalse;
    c->faceShown = kFalse;
    // The caller picks the place; the deck's next draw position is not changed here.
    c->pilePosition = position;
    c->rotation = rotation;
}

void MarkTakenFromPile(std::int16_t card) {
    // kPileTaken marks a card taken from a pile during a move; SettlePileTakes later turns every
    // such card of a deck into a card in play.
    if (CardRecord* c = Record(card)) c->pilePosition = kPileTaken;
}

void SettlePileTakes(std::int16_t deck) {
    for (int n = 1; n <= std::min<int>(Game.totalCards, kMaxCards); ++n)
        if (Cards[n].deck == deck && Cards[n].pilePosition == kPileTaken)
            Write(static_cast<std::int16_t>(n)).pilePosition = kPileInPlay;
}

void ShowFace(std::int16_t card, bool shown) {
    if (CardRecord* c = Record(card)) c->faceShown = ToFlag(shown);
}

void KeepFaceDown(std::int16_t card, bool faceDown) {
    if (CardRecord* c = Record(card)) c->keptFaceDown = ToFlag(faceDown);
}

bool TurnOver(std::int16_t card) {
    CardRecord* c = Record(card);
    if (!c) return false;
    // This flips keptFaceDown and returns true when the card is now face down; faceShown is not
    // touched.
    c->keptFaceDown = ToFlag(c->keptFaceDown == kFalse);
    return c->keptFaceDown != kFalse;
}

void TurnCard(std::int16_t card, std::int16_t angle) {
    if (CardRecord* c = Record(card)) c->rotation = angle;
}

void GiveCard(std::int16_t card, std::int16_t seat) {
    if (CardRecord* c = Record(card)) c->owner = seat;
}

void MarkSelected(std::int16_t card, bool selected) {
    // 1 means selected and -1 not selected, the same value the other transitions use to clear a
    // mark.
    if (CardRecord* c = Record(card)) c->selectionMark = selected ? std::int16_t{1} : std::int16_t{-1};
}

void PackDrawPile(std::int16_t deck) {
    if (!ValidDeck(deck)) return;
    const std::vector<std::int16_t> pile = DrawPileInOrder(deck);
    // The pile is moved to the bottom places of the deck. For example, a size of 10 with 3 cards
    // gives places 8, 9 and 10, and the next draw becomes 8. Taking the max keeps place from
    // dropping below 1 when the pile holds more cards than the size.
    const int size = std::max<int>(Game.deckSizes[deck], static_cast<int>(pile.size()));
    int place = size - static_cast<int>(pile.size()) + 1;
    Game.nextDrawPositions[deck] = ClampToInt16(place);
    for (std::int16_t card : pile)
        Write(card).pilePosition = ClampToInt16(place++);
}

bool DiscardTopToBottom(std::int16_t deck) {
    if (!ValidDeck(deck)) return false;
    const std::vector<std::int16_t> pile = DiscardPileInOrder(deck);
    // With fewer than two cards, moving the top to the bottom would change nothing, so it reports
    // false.
    if (pile.size() < 2) return false;
    const std::int16_t top = pile.back();
    for (std::size_t k = 0; k + 1 < pile.size(); ++k)
        Write(pile[k]).pilePosition = ClampToInt16(Cards[pile[k]].pilePosition + 1);
    // For example, cards at 1, 2 and 3 move to 2, 3 and 1; the card that was at 2 is now the top
    // and becomes the last discarded.
    Write(top).pilePosition = 1;
    Game.lastDiscarded[deck] = pile[pile.size() - 2];
    return true;
}

bool CloseDiscardPileGap(std::int16_t deck, std::int16_t /*position*/) {
    if (!ValidDeck(deck)) return false;
    const std::vector<std::int16_t> pile = DiscardPileInOrder(deck);
    // Renumbers the pile 1..n in its order and sets the next position to n+1. For example, places
    // 1, 3 and 4 with next 5 become 1, 2 and 3 with next 4. It returns false only when nothing
    // changed.
    bool closed = Game.nextDiscardPositions[deck] != static_cast<int>(pile.size()) + 1;
    for (std::size_t k = 0; k < pile.size(); ++k) {
        const auto place = ClampToInt16(static_cast<int>(k) + 1);
        if (Cards[pile[k]].pilePosition == place) continue;
        Write(pile[k]).pilePosition = place;
        closed = true;
    }
    if (!closed) return false;
    Game.nextDiscardPositions[deck] = ClampToInt16(static_cast<int>(pile.size()) + 1);
    SettleDiscardPileTop(deck);
    return true;
}

void SettleDiscardPileTop(std::int16_t deck) {
    if (!ValidDeck(deck)) return;
    // An empty pile (next position 1) leaves -1 as the last discarded.
    const int last = Game.nextDiscardPositions[deck] - 1;
    Game.lastDiscarded[deck] = last >= 1 ? FindCard(deck, ClampToInt16(last), true) : std::int16_t{-1};
}

void DealTo(std::int16_t card, std::int16_t player, std::int16_t control, bool faceShown,
            std::int16_t handPlace, bool advance) {
    CardRecord* c = Record(card);
    if (!c) return;
    c->owner = player;
    c->pilePosition = kPileInPlay;
    c->inHand = kTrue;
    if (advance) AdvanceDraw(*c);
    // A control of 0 or more is a hand on the table, whose face follows `faceShown`. A negative
    // control puts the card in the hand window at `handPlace` on both axes, face up.
    if (control >= 0) {
        c->controlIndex = control;
        c->faceShown = ToFlag(faceShown);
        c->keptFaceDown = kFalse;
    } else {
        c->handLeft = handPlace;
        c->handTop = handPlace;
        c->faceShown = kTrue;
    }
}

void HoldForOpeningHand(std::int16_t card) {
    if (CardRecord* c = Record(card)) {
        // The card sits in its hand without a control, as CardPlaces allows before the deal.
        c->pilePosition = kPileInPlay;
        c->inHand = kTrue;
    }
}

void JoinDrawPileUnplaced(std::int16_t card) {
    if (CardRecord* c = Record(card)) {
        c->inHand = kFalse;
        // Position 0 puts the card back into its deck without a place and out of any hand.
        c->pilePosition = 0;
    }
}

void MakeNewCard(std::int16_t card, std::int16_t deck, const std::string& image, std::int16_t owner) {
    if (!CardTable::Contains(card)) return;
    CardRecord& c = Write(card);
    // The record starts again from the deck's new record before the fields below are set, so
    // nothing of an earlier card stays.
    c = NewCardRecord(deck);
    c.image = image;
    c.faceShown = kTrue;
    c.keptFaceDown = kFalse;
    c.inDiscardPile = kFalse;
    c.eliminated = kFalse;
    c.pilePosition = kPileInPlay;
    c.owner = owner;
    c.deck = deck;
    c.selectionMark = -1;
}

void MoveUnderOtherDeck(std::int16_t card, std::int16_t to, std::int16_t owner) {
    CardRecord* c = Record(card);
    if (!c) return;
    c->owner = owner;
    c->deck = to;
    // Under the cards already there: one past the last placed card, even when the deck also holds
    // cards that are not in its draw pile (hand or ON_PLAY cards).
    int placed = 0;
    const int last = std::clamp<int>(Game.totalCards, 0, kMaxCards);
    for (int other = 1; other <= last; ++other)
        if (Cards[other].deck == to && !Cards[other].inDiscardPile && Cards[other].pilePosition >= 1)
            ++placed;
    // The moved card still holds its old place, so it is counted.
    c->pilePosition = ClampToInt16(placed);
}

void NumberDrawPileFromOne(std::int16_t deck) {
    const std::vector<std::int16_t> pile = DrawPileInOrder(deck);
    // The next draw position is not set here; the caller must set it to match.
    for (std::size_t i = 0; i < pile.size(); ++i)
        Write(pile[i]).pilePosition = ClampToInt16(static_cast<long long>(i) + 1);
}

void CloseDrawPileGaps(std::int16_t deck, std::int16_t from) {
    if (!ValidDeck(deck)) return;
    const int size = Game.deckSizes[deck];
    // Each card from `from` on moves down by the empty places below it.
    int next = from;
    for (std::int16_t card : DrawPileInOrder(deck)) {
        const int position = Cards[card].pilePosition;
        if (position < from || position > size) continue;
        Write(card).pilePosition = ClampToInt16(next++);
    }
}

void SettleShuffledDeck(std::int16_t deck) {
    if (!ValidDeck(deck)) return;
    // The discard pile is reset only when it holds no cards; otherwise its positions stay as they
    // were.
    Game.nextDrawPositions[deck] = 1;
    if (DiscardPileInOrder(deck).empty()) {
        Game.nextDiscardPositions[deck] = 1;
        Game.lastDiscarded[deck] = -1;
    }
}
