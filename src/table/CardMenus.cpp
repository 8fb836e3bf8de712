// The card menu and the checks of the acting side: which items the menu shows for a card, the
// permission checks that refuse an action with their message, and what each item does (check,
// announce through the outbox, run the body), alone or on every selected card; the end of the game.
#include "table/CardActions.h"

#include "common/Helpers.h"
#include "common/Messages.h"
#include "platform/Seams.h"
#include "state/CaptionMgmt.h"
#include "state/CardTransitions.h"
#include "state/DecksMgmt.h"
#include "state/GameMgmt.h"
#include "state/HandMgmt.h"
#include "state/Helpers.h"
#include "table/CardActionsInternal.h"
#include "table/CardEffects.h"
#include "table/CardInfoForm.h"
#include "table/HandCards.h"
#include "table/MainForm.h"
#include "table/Outbox.h"
#include "table/SelectionMgmt.h"
#include "table/TableSetup.h"

#include <algorithm>
#include <cstdlib>

using namespace card_actions;

namespace {

// Clamps the card count into 0..kMaxCards, so loops over Cards stay inside the table; a negative
// count gives no iterations.
int LastCard() {
    return std::clamp<int>(Game.totalCards, 0, kMaxCards);
}

} // namespace

// ---- checks ----

bool CardActions::EnemyHandRefuses(std::int16_t card, std::int16_t element,
                                   const std::string& message) const {
    // Refuses only when cards are hidden, the card belongs to another player and it lies in a
    // hand. It returns true after showing the message, so the caller just stops.
    if (AllCardsVisible != kFalse || Cards[card].owner == CurrentPlayer()) return false;
    if (!IsCardInHand(element, card)) return false;
    ShowMsg(message);
    return true;
}

bool CardActions::RestrictionRefuses(std::int16_t card, const std::string& word, const std::string& message) {
    // True means refused: IsActionAllowed denied this action word, such as "ROTATE", for the
    // current player on this card.
    if (IsActionAllowed(CurrentPlayer(), word, card)) return false;
    ShowMsg(message);
    return true;
}

bool CardActions::HandIsFull() {
    // A limit lowered during play is not passed either: a hand at or above it takes no card. The
    // cards this side's player took that wait for the server to return them count as held: two
    // quick draws at the limit less one must not both pass.
    if (!HandAtLimit(CurrentPlayer(), Outbox().CardsComingToHand())) return false;
    ShowMsg("You cannot draw another card (max hand size " + std::to_string(Game.handSize) + " cards)");
    return true;
}

bool CardActions::OpponentsDeck(std::int16_t deck) {
    // A deck with owner 0 belongs to nobody, so it never counts as the opponent's. With all cards
    // visible, no deck does.
    if (AllCardsVisible != kFalse || !ValidDeck(deck)) return false;
    const std::int16_t owner = Game.decks[deck].owner;
    return owner != 0 && owner != CurrentPlayer();
}

bool CardActions::FaceVisibleHere(std::int16_t card, std::int16_t element) {
    // With all cards visible every face counts as seen. Otherwise only the owner's cards count, or
    // a card whose face is shown and which is not in a hand.
    if (AllCardsVisible != kFalse) return true;
    const CardRecord& c = Cards[card];
    return c.owner == CurrentPlayer() || (c.faceShown != kFalse && !IsCardInHand(element, card));
}

// ---- the card menu ----

void CardActions::SetSpecialMenu() {
    const auto key = [](const char* section, const char* name, bool fallback) {
        return GetBoolDirective(section, name, fallback);
    };
    // These two flags are kept because OpenCardMenu re-shows the Discard All and Flip All items
    // only when the single-card items are enabled.
    useFlip_ = key("CARDMENU", "useFlip", true);
    useDiscard_ = key("CARDMENU", "useDiscard", true);
    Flip.SetVisible(useFlip_);
    InvertCardMenuItem.SetVisible(key("CARDMENU", "useInvert", false));
    DiscardAction.SetVisible(useDiscard_);
    RotateCrd.SetVisible(key("CARDMENU", "useRotate", true));
    EliminateAction.SetVisible(key("CARDMENU", "useEliminate", true));
    Move2BottomOfDrawDeckItem.SetVisible(key("GAME", "useMove2BottomOfDrawDeck", false));
    // A caption from the game file replaces the default only when it is non-empty.
    if (const std::string caption = GetIni("CARDMENU", "rotateDescription", CurrentGameFile);
        !caption.empty())
        RotateCrd.SetCaption(caption);
    if (const std::string caption = GetIni("CARDMENU", "invertDescription", CurrentGameFile);
        !caption.empty())
        InvertCardMenuItem.SetCaption(caption);
}

void CardActions::OpenCardMenu(int index) {
    const auto element = static_cast<std::int16_t>(index);
    const std::int16_t card = CardOfElement(element);
    // A control without a card opens nothing. MenuCard is set before the popup because every click
    // handler reads the element from it.
    if (card == 0) return;
    MenuCard = element;
    // The all-cards items need at least two selected cards; below that they are hidden even when
    // enabled.
    if (CountSelectedCards() < 2) {
        DiscardAllBtn.SetVisible(false);
        FlipAllMenuItem.SetVisible(false);
    } else {
        if (useDiscard_) DiscardAllBtn.SetVisible(true);
        if (useFlip_) FlipAllMenuItem.SetVisible(true);
    }
    const CardRecord& c = Cards[card];
    const DeckRecord* deck = ValidDeck(c.deck) ? &Game.decks[c.deck] : nullptr;
    PutBackAndReshuffle.SetVisible(deck && deck->cards_can_be_put_back != kFalse);
    MoveToHandMenuAction.SetVisible(Game.external_hand != kFalse && c.owner == CurrentPlayer());
    if (c.owner == CurrentPlayer() || !deck) {
        TakeCardMenuItem.SetVisible(false);
    } else {
        // played_cards_can_be_taken: 0 never allows taking; 1 allows it only for a face-shown card
        // outside a hand; any other value always allows it. Own cards and deckless cards can never
        // be taken.
        switch (deck->played_cards_can_be_taken) {
        case 0:
            TakeCardMenuItem.SetVisible(false);
            break;
        case 1:
            TakeCardMenuItem.SetVisible(!IsCardInHand(element, card) && c.faceShown != kFalse);
            break;
        default:
            TakeCardMenuItem.SetVisible(true);
            break;
        }
    }
    // A common card belongs to no other player: its face shown, it has its information too.
    InfoMenuItem.SetVisible(Game.card_info != kFalse &&
                            (c.owner == CurrentPlayer() || c.faceShown != kFalse) &&
                            FaceVisibleHere(card, element));
    BuildGiveToMenu(card);
    BuildEffectMenu(*this, card);
    // Rotate is decided again for each card, overriding SetSpecialMenu. The directive must allow
    // it and the card's deck must exist with a rotate value other than "0".
    const bool useRotate = GetBoolDirective("CARDMENU", "useRotate", true);
    RotateCrd.SetVisible(useRotate && deck && deck->rotate != "0");
    // The hover state is cleared and the tip hidden so no balloon stays over the popup menu.
    table_.HoveredCard.clear();
    table_.Window().PopupMenu(ActionsMenu);
    table_.CTip_Hide();
}

void CardActions::BuildGiveToMenu(std::int16_t card) {
    // The give menu appears only for the arbitrator or for the card's owner, and only when cards
    // can be given at all.
    if ((ArbitratorLoggedIn == kFalse && Cards[card].owner != CurrentPlayer()) || !CardsCanBeGiven()) {
        GiveToMenu.SetVisible(false);
        return;
    }
    GiveToMenu.SetVisible(true);
    const int players = std::clamp<int>(Game.playerCount, 0, kMaxPlayers);
    // Every seat up to kMaxPlayers is visited so that leftover items are hidden. With 3 players,
    // seats 4 and above are hidden, and the current player's own seat is hidden unless the
    // arbitrator is logged in.
    for (int seat = 1; seat <= kMaxPlayers; ++seat) {
        platform::Menu& item = *giveTo[static_cast<std::size_t>(seat)];
        if (seat > players) {
            item.SetVisible(false);
            continue;
        }
        item.SetCaption(Game.players[seat].name);
        item.SetVisible(ArbitratorLoggedIn != kFalse || seat != CurrentPlayer());
    }
}

// ---- the checked actions ----

void CardActions::RotateCrd_Click() {
    // The pattern of this handler and the next ones: take the element from MenuCard, refuse with a
    // message if needed, announce through the outbox, then apply locally.
    const std::int16_t element = MenuCard;
    const std::int16_t card = CardOfElement(element);
    if (card == 0) return;
    if (EnemyHandRefuses(card, element, "You cannot rotate a card on your adversary's hand")) return;
    if (RestrictionRefuses(card, "ROTATE", "You are not permitted to rotate this card")) return;
    Outbox().SendCardRotate(element);
    // Nothing runs locally when the outbox defers to the server. The element is checked again
    // after the send, and the body runs only if it still holds the same card.
    if (Outbox().Defers() || CardOfElement(element) != card) return;
    RotateCard(element, -1);
}

// Inverting passes neither the enemy-hand check nor the restriction check.
void CardActions::InvertCardMenuItem_Click() {
    const std::int16_t element = MenuCard;
    const std::int16_t card = CardOfElement(element);
    if (card == 0) return;
    Outbox().SendCardInvert(element);
    if (Outbox().Defers() || CardOfElement(element) != card) return;
    InvertCard_body(element);
}
void CardActions::Flip_Click() {
    const std::int16_t element = MenuCard;
    const std::int16_t card = CardOfElement(element);
    if (card == 0) return;
    if (EnemyHandRefuses(card, element, "You cannot inspect the cards on your enemy's hand")) return;
    if (RestrictionRefuses(card, "FLIP", "You are not permitted to flip this card")) return;
    Outbox().SendCardFlip(card, element);
    if (Outbox().Defers() || CardOfElement(element) != card) return;
    MenuCard = element;
    Flip_Click_body(card);
}

void CardActions::DiscardCardProcedure() {
    const std::int16_t element = MenuCard;
    const std::int16_t card = CardOfElement(element);
    if (card == 0) return;
    if (EnemyHandRefuses(card, element, "You cannot discard the cards on your enemy's hand")) return;
    if (RestrictionRefuses(card, "DISCARD", "You are not permitted to discard this card")) return;
    // Discard works the other way round: while deferring it only sends. Otherwise the local body
    // runs first and the announcement follows it.
    if (Outbox().Defers()) return Outbox().SendCardDiscard(card, element);
    DiscardCardProcedure_body(card, element);
    Outbox().SendCardDiscard(card, element);
}

void CardActions::EliminateAction_Click() {
    const std::int16_t element = MenuCard;
    const std::int16_t card = CardOfElement(element);
    if (card == 0) return;
    if (EnemyHandRefuses(card, element, "You cannot eliminate the cards on your enemy's hand")) return;
    if (RestrictionRefuses(card, "ELIMINATE", "You are not permitted to eliminate this card")) return;
    if (Outbox().Defers()) return Outbox().SendCardEliminate(card, element);
    // Same order as discard: the card is eliminated here first, then announced.
    EliminateCardBody(element, card);
    Outbox().SendCardEliminate(card, element);
}

void CardActions::MoveToHandMenuAction_Click() {
    const std::int16_t element = MenuCard;
    const std::int16_t card = CardOfElement(element);
    // A full hand stops the move before anything is sent.
    if (card == 0 || HandIsFull()) return;
    const std::int16_t player = CurrentPlayer();
    Outbox().SendCardToHand(card, element, player);
    if (Outbox().Defers())
        return Outbox().WhenReturned([card] {
            const CardActions* now = CurrentActions();
            const std::int16_t own = Cards[card].controlIndex;
            if (now && now->CardOfElement(own) == card) MoveCardToHandWindow(card, own);
        });
    if (CardOfElement(element) != card) return;
    MoveCardToHandWindow(card, element);
}

void CardActions::TakeCardMenuItem_Click() {
    const std::int16_t element = MenuCard;
    const std::int16_t card = CardOfElement(element);
    if (card == 0) return;
    const std::int16_t player = CurrentPlayer();
    // Taking has no permission check beyond the menu item's visibility; the taker is the current
    // player.
    Outbox().SendCardTake(card, element, player);
    if (Outbox().Defers() || CardOfElement(element) != card) return;
    TakeCard_body(element, card, player);
}

void CardActions::giveTo_Click(int seat) {
    const std::int16_t element = MenuCard;
    const std::int16_t card = CardOfElement(element);
    // The seat must lie in 1..min(playerCount, kMaxPlayers). For example, seat 5 in a 4-player
    // game is ignored.
    if (card == 0 || seat < 1 || seat > std::min<int>(Game.playerCount, kMaxPlayers)) return;
    if (Outbox().Defers()) return Outbox().SendCardGive(card, element, static_cast<std::int16_t>(seat));
    GiveCard_body(element, card, static_cast<std::int16_t>(seat));
    Outbox().SendCardGive(card, element, static_cast<std::int16_t>(seat));
}
void CardActions::InfoMenuItem_Click() {
    const std::int16_t element = MenuCard;
    const std::int16_t card = CardOfElement(element);
    // The visibility check is repeated, so a card whose face is hidden here never shows its
    // information.
    if (card == 0 || !FaceVisibleHere(card, element)) return;
    ShowCardInfoForm(table_, card);
}

void CardActions::effect_Click(int index) {
    const std::int16_t element = MenuCard;
    if (index < 0 || index >= kEffectSlots || CardOfElement(element) == 0) return;
    // The effect slot comes from the item's Tag. atoi turns a non-numeric tag into slot 0.
    const int slot = std::atoi(effect[static_cast<std::size_t>(index)]->Tag().c_str());
    RunEffect(table_.Running(), element, static_cast<std::int16_t>(slot));
}

void CardActions::Move2BottomOfDrawDeckItem_Click() {
    const std::int16_t card = CardOfElement(MenuCard);
    if (card == 0) return;
    // The body runs locally only when not deferring. MenuCard is cleared either way, and the card
    // is always sent to the bottom.
    if (!Outbox().Defers()) Move2BottomOfDrawDeck_body(card);
    MenuCard = -1;
    Outbox().SendToBottomOfDrawDeck(card);
}

void CardActions::PutBackAndReshuffle_Click() {
    const std::int16_t element = MenuCard;
    const std::int16_t card = CardOfElement(element);
    if (card == 0) return;
    // Before the body: the other side takes the card off its table first, and the new order that
    // the shuffle sends then finds the card in the deck on both sides.
    Outbox().SendPutBackAndReshuffle(card, element);
    // The deck's new order is this side's shuffle, made once the card is back in the deck, and
    // taken in the server's order as well.
    if (Outbox().Defers())
        return Outbox().AfterReturned([card] {
            // The deck is read when the callback runs, after the card is back. The shuffle is
            // skipped if the card then has no valid deck.
            const std::int16_t deck = Cards[card].deck;
            if (ValidDeck(deck)) Outbox().SendPlannedShuffle(deck, PlanShuffle(deck, false, true));
        });
    if (CardOfElement(element) != card) return;
    PutBackAndReshuffle_body(element);
}

void CardActions::ForEachSelectedCard(
    const std::string& word, const std::string& verb, const std::string& enemyHand,
    const std::function<void(std::int16_t card, std::int16_t element)>& act) {
    // Walks cards 1..LastCard. A card with selectionMark -1 is not selected.
    for (int n = 1; n <= LastCard(); ++n) {
        const auto card = static_cast<std::int16_t>(n);
        if (Cards[card].selectionMark == -1) continue;
        const std::int16_t element = Cards[card].controlIndex;
        // A selection outlives nothing: a card without its control is no longer on the table.
        if (CardOfElement(element) != card) {
            MarkSelected(card, false);
            continue;
        }
        // Each refusal shows its message and moves on to the next card, so one refused card does
        // not stop the others.
        if (EnemyHandRefuses(card, element, enemyHand)) continue;
        if (!IsActionAllowed(CurrentPlayer(), word, card)) {
            // A card kept face down is not named in the message, so the refusal reveals nothing
            // about it.
            ShowMsg(Cards[card].keptFaceDown == kFalse
                        ? "You are not permitted to " + verb + " the card: " + CardDisplayName(card)
                        : "You are not permitted to " + verb + " this facedown card");
            continue;
        }
        act(card, element);
    }
}

void CardActions::DiscardAllSelectedCards() {
    ForEachSelectedCard("DISCARD", "discard", "You cannot discard the cards on your enemy's hand",
                        [this](std::int16_t card, std::int16_t element) {
                            // The same order as a single discard: local body first unless
                            // deferring, then the announcement.
                            if (!Outbox().Defers()) DiscardCardProcedure_body(card, element);
                            Outbox().SendCardDiscard(card, element);
                        });
}

void CardActions::FlipAllMenuItem_Click() {
    ForEachSelectedCard("FLIP", "flip", "You cannot inspect the cards on your enemy's hand",
                        [this](std::int16_t card, std::int16_t element) {
                            // Like Flip_Click: announce first, then flip locally only when not
                            // deferring and the control still holds the card.
                            Outbox().SendCardFlip(card, element);
                            if (Outbox().Defers() || CardOfElement(element) != card) return;
                            MenuCard = element;
                            Flip_Click_body(card);
                        });
}

void CardActions::EndGameBtn_Click() {
    // Declining the question does nothing. Otherwise the game ends locally unless deferring, and
    // the end is always announced.
    if (!platform::AskYesNo("Do you really want to end this game ?")) return;
    if (!Outbox().Defers()) EndGame_body();
    Outbox().SendEndGame();
}
