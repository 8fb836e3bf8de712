// The decks and the discard piles: drawing a card from a deck (the acting side's draw and the
// other side's repeated here), the deck menu (look, reshuffle), the discard pile looked at, its last
// card played back or moved to the bottom, and the pile reshuffled into the deck.
#include "table/CardActions.h"

#include "common/Helpers.h"
#include "common/Messages.h"
#include "common/Numbers.h"
#include "common/Placement.h"
#include "services/LogMgmt.h"
#include "state/CaptionMgmt.h"
#include "state/CardTransitions.h"
#include "state/DecksMgmt.h"
#include "state/HandMgmt.h"
#include "state/Helpers.h"
#include "state/PlayerMgmt.h"
#include "state/ZOrder.h"
#include "table/CardActionsInternal.h"
#include "table/HandCards.h"
#include "table/HandForm.h"
#include "table/InfoPanel.h"
#include "table/MainForm.h"
#include "table/Outbox.h"
#include "table/RunningGame.h"
#include "table/ShowCardsForm.h"
#include "table/TableSetup.h"

using namespace card_actions;

namespace {

// A card drawn into a seat's area onto the cards lying there goes along the row in steps of this
// (the step of the opening deal's row), and so do the rows below a full one.
constexpr int kRowStep = 250;
// A full area's rows go on with half that step.
constexpr int kMinRowStep = kRowStep / 2;
// What each card in the area keeps in sight at least (a square of 6 pixels' side): the corner
// that tells the card.
constexpr int kShownCorner = 90;

} // namespace

// ---- drawing ----

void CardActions::DeckImg_DblClick(std::int16_t deck) {
    PressedDeck = -1;
    if (!ValidDeck(deck)) return;
    if (OpponentsDeck(deck)) {
        ShowMsg("You cannot inspect the cards of your opponent");
        return;
    }
    if (IsDeckEmpty(deck)) {
        ShowMsg("No more cards");
        return;
    }
    const std::int16_t top = FindCard(deck, Game.nextDrawPositions[deck], false);
    if (RestrictionRefuses(top, "DRAW", "You cannot draw a card from this deck")) return;
    if (HandIsFull()) return;

    const bool toHandWindow = ArbitratorLoggedIn == kFalse && Game.external_hand != kFalse &&
                              Game.decks[deck].drawToTable == kFalse;
    if (toHandWindow) ShowHandForm(table_.Running());
    if (Outbox().Defers()) {
        // Which card comes is the server's to say: the draw is made when it returns, as the
        // server made it, after whatever the server ran before it.
        if (toHandWindow)
            Outbox().SendDrawCardToHand(deck);
        else
            Outbox().SendDrawCard(deck);
        Outbox().WhenReturned([deck, toHandWindow] {
            if (CardActions* now = CurrentActions())
                now->DrawFromDeck(deck, toHandWindow ? std::int16_t{0} : NewCardControl(), toHandWindow);
        });
        return;
    }
    std::int16_t control = 0;
    if (toHandWindow) {
        Outbox().SendDrawCardToHand(deck);
    } else {
        control = NewCardControl();
        Outbox().SendDrawCard(deck);
    }
    DrawFromDeck(deck, control, toHandWindow);
}

void CardActions::DrawFromDeck(std::int16_t deck, std::int16_t control, bool toHandWindow) {
    // The top card as it is now (where the server orders the table, when it returns the draw).
    const std::int16_t card = FindCard(deck, Game.nextDrawPositions[deck], false);
    if (card == -1) {
        ShowMsg("No more cards");
        if (!toHandWindow) RemoveCardControl(control);
        return;
    }
    GiveCard(card, CurrentPlayer());
    DrawNewCard(deck, card, control, false);
    // A card that lands beside its pile lands beside this side's pile: the other side is told where.
    // (A card drawn into its seat's area may have been laid beside a card lying at its place.)
    if (!toHandWindow && CardOfElement(control) == card) SendPlaceOfCard(control);
    UpdateHandSizeCaptions();
    LogCardDrawn(card, false);
}

void CardActions::DrawNewCard(std::int16_t deck, std::int16_t card, std::int16_t control, bool mirrored) {
    if (!ValidDeck(deck) || !CardTable::Contains(card)) return;
    const DeckRecord& d = Game.decks[deck];
    // The other side's draw that this side repeats always came to the table: a draw into its hand
    // window arrives as a command of its own.
    if (!mirrored && ArbitratorLoggedIn == kFalse && Game.external_hand != kFalse &&
        d.drawToTable == kFalse) {
        DrawCardToHandWindow(deck, card);
        return;
    }
    controls::TranspImg* image = table_.crd(control);
    if (!image) return;
    DrawOntoTable(card, control);
    const CardRecord& c = Cards[card];
    BringToFrontZOrder(kZCard, card, 0);
    platform::ControlSurface& s = image->Surface();
    s.SetTag(std::to_string(card));
    if (d.draw_facedown != kFalse) KeepFaceDown(card, true);
    // A card drawn face down, or drawn by the other side into a hand, shows its back; the other
    // side's draw can only be judged once the card lies where it lands.
    bool show = d.draw_facedown == kFalse && (!mirrored || d.drawToHand == kFalse);
    const controls::TranspImg* pile = table_.DeckImg(deck);
    const int pileLeft = pile ? pile->Surface().Left() : 0;
    const int pileTop = pile ? pile->Surface().Top() : 0;
    // The picture decides the control's origin, so the card is placed after each load.
    const auto load_and_place = [&] {
        ShowFace(card, show);
        LoadCardPicture(control, card, !show, true);
        if (d.drawToHand != kFalse && c.owner >= 1 && c.owner <= kMaxPlayers) {
            const std::string offset = GetIni(d.section, "cardOffset", CurrentGameFile);
            const auto fields = GetFields(offset, 2, ",");
            int x = RoundToInt32(LeadingNumber(fields[0]));
            int y = RoundToInt32(LeadingNumber(fields[1]));
            if (x == 0) x = 50;
            if (y == 0) y = 50;
            const PlayerAreaShape& area = PlayerAreas[c.owner - 1];
            s.SetLeft(area.left - image->GetOriginLeft() + x);
            s.SetTop(area.top - image->GetOriginTop() + y);
        } else if (d.draw_facedown != kFalse) {
            s.SetLeft(pileLeft + 120 - image->GetOriginLeft());
            s.SetTop(pileTop + 120 - image->GetOriginTop());
        } else {
            const int originLeft = pile ? pile->GetOriginLeft() : 0;
            const int originTop = pile ? pile->GetOriginTop() : 0;
            s.SetLeft(pileLeft - originLeft - image->GetOriginLeft());
            s.SetTop(pileTop - originTop - image->GetOriginTop());
        }
    };
    load_and_place();
    if (mirrored && show && IsCardInHand(control, card)) {
        show = false;
        load_and_place();
    }
    // A second card drawn into a seat's area would lie exactly on the first: the acting side lays
    // it one step along the row (in the area, where it stays in the hand), and tells the other
    // side where.
    if (!mirrored && d.drawToHand != kFalse && c.owner >= 1 && c.owner <= kMaxPlayers)
        LayBesideCardsThere(control);
    s.SetVisible(true);
    s.BringToFront();
    if (ControlFlags::Contains(control)) CardControlFree[control] = kFalse;
    if (IsDeckEmpty(deck))
        if (controls::TranspImg* empty = table_.DeckImg(deck))
            empty->loadNewPicture(Game.discardImages[deck], true);
    UpdateDeckCountCaption(deck);
}

void CardActions::LayBesideCardsThere(std::int16_t control) {
    controls::TranspImg* image = table_.crd(control);
    const std::int16_t card = CardOfElement(control);
    if (!image || card == 0) return;
    const std::int16_t owner = Cards[card].owner;
    if (owner < 1 || owner > kMaxPlayers) return;
    const PlayerAreaShape& area = PlayerAreas[owner - 1];
    const platform::TwipRect box{area.left, area.top, area.width, area.height};
    // The cards lying in the area, the lowest in the table's stacking first (one the stacking does
    // not list lies below every listed one).
    std::vector<std::pair<int, platform::TwipRect>> there;
    for (int other : table_.crd.Indexes()) {
        const auto index = static_cast<std::int16_t>(other);
        if (other == control || CardOfElement(index) == 0 || !table_.crd(other)->Surface().Visible())
            continue;
        const platform::TwipRect picture = MainForm::PictureRectOf(*table_.crd(other));
        if (picture.Overlaps(box)) there.emplace_back(FindCardInZOrder(index), picture);
    }
    std::stable_sort(there.begin(), there.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });
    std::vector<platform::TwipRect> stacked;
    for (const auto& [place, picture] : there)
        stacked.push_back(picture);
    // Further along the row, then in the rows below and with a tighter step, only while the card
    // stays in its owner's hand (strictly inside the area, as a card held there lies) and every
    // card there keeps a corner in sight.
    const platform::TwipRect picture = MainForm::PictureRectOf(*image);
    const std::optional<platform::TwipRect> place =
        RowPlace(picture, box, stacked, kRowStep, kMinRowStep, kShownCorner);
    platform::ControlSurface& s = image->Surface();
    if (place) s.Move(s.Left() + place->left - picture.left, s.Top() + place->top - picture.top);
}

void CardActions::DisplayDrawDeckMenuItem_Click() {
    const std::int16_t deck = MenuDeck;
    if (!ValidDeck(deck)) return;
    if (OpponentsDeck(deck)) {
        ShowMsg("You cannot inspect the cards of your opponent");
        return;
    }
    AddLogEntry("Looking at " + DeckDisplayName(deck));
    // What a show_hand effect left is not this opener's: it shows the deck as the deck allows.
    ShowHidden = kFalse;
    TakeCard = kFalse;
    ShowCardsForm::Open(table_.Running(), ListDrawPileCards(deck, 501), deck, "", false);
}

void CardActions::ReshuffleDrawDeckMenuItem_Click() {
    PressedDeck = -1;
    if (!ValidDeck(MenuDeck)) return;
    if (Outbox().Defers()) {
        // The new order is this side's; the deck takes it in the server's order.
        const std::int16_t deck = MenuDeck;
        Outbox().SendPlannedShuffle(deck, PlanShuffle(deck, false, true));
        Outbox().AfterReturned([deck] {
            if (IsLogEnabled()) AddLogEntry(DeckDisplayName(deck) + " reshuffled (without discard)");
        });
        return;
    }
    ReshuffleDrawDeck_body(MenuDeck);
}

void CardActions::ReshuffleDrawDeck_body(std::int16_t deck) {
    if (!ValidDeck(deck)) return;
    // The discard pile keeps its cards, so its positions stay as they are.
    ShuffleDeck(deck, false, true);
    LoadDeckImages(true);
    if (IsLogEnabled()) AddLogEntry(DeckDisplayName(deck) + " reshuffled (without discard)");
}

// ---- the discard pile ----

void CardActions::ShowDiscardPile(std::int16_t deck) {
    if (!ValidDeck(deck)) return;
    if (OpponentsDeck(deck)) {
        ShowMsg("You cannot inspect the cards of your opponent");
        PressedDeck = -1;
        MenuDeck = -1;
        return;
    }
    if (Game.decks[deck].openDiscardPile == kFalse) {
        ShowMsg("You cannot examine the discard pile");
        return;
    }
    if (Game.nextDiscardPositions[deck] <= 1) {
        ShowMsg("No card has been discarded");
        return;
    }
    MenuDeck = deck;
    if (OpenDiscardWindow) OpenDiscardWindow(deck);
}

void CardActions::DrawLastDiscardItem_Click() {
    const std::int16_t deck = MenuDeck;
    if (!ValidDeck(deck)) return;
    if (Game.nextDiscardPositions[deck] <= 1) {
        ShowMsg("The discard pile is empty");
        return;
    }
    const std::int16_t player = CurrentPlayer();
    const auto top = static_cast<std::int16_t>(Game.nextDiscardPositions[deck] - 1);
    const std::int16_t card = FindCard(deck, top, true);
    // A pile whose top place holds no card has nothing to play: nothing changes, nothing is sent.
    if (card == -1) return;
    Outbox().SendDiscardToPlay(deck);
    if (Outbox().Defers())
        return Outbox().WhenReturned([deck, player] {
            if (CardActions* now = CurrentActions()) now->PlayLastDiscard(deck, player);
        });
    if (Game.nextDiscardPositions[deck] - 1 != top || FindCard(deck, top, true) != card) return;
    PlayLastDiscard(deck, player);
}

void CardActions::PlayLastDiscard(std::int16_t deck, std::int16_t player) {
    const std::int16_t card =
        FindCard(deck, static_cast<std::int16_t>(Game.nextDiscardPositions[deck] - 1), true);
    if (card == -1) return;
    DP_CrdPlayedFromDiscard_body(deck, player);
    // The card lands beside this side's discard pile: the other side is told where.
    if (Cards[card].pilePosition == kPileInPlay) SendPlaceOfCard(Cards[card].controlIndex);
}

void CardActions::DP_CrdPlayedFromDiscard_body(std::int16_t deck, std::int16_t owner) {
    if (!ValidDeck(deck)) return;
    MenuDeck = deck;
    const std::int16_t card =
        FindCard(deck, static_cast<std::int16_t>(Game.nextDiscardPositions[deck] - 1), true);
    if (card == -1) return;
    PlayFromDiscardPile(card, owner);
    const std::int16_t control = NewCardControl();
    controls::TranspImg* image = table_.crd(control);
    if (!image) return;
    PutOnTable(card, control);
    // Played back face up, whatever way it went onto the pile.
    ShowFace(card, true);
    KeepFaceDown(card, false);
    LoadCardPicture(control, card, false, false);
    const controls::TranspImg* pile = table_.DiscardImg(deck);
    platform::ControlSurface& s = image->Surface();
    s.SetTop((pile ? pile->Surface().Top() : 0) + 100 - image->GetOriginTop());
    s.SetLeft((pile ? pile->Surface().Left() : 0) + 100 - image->GetOriginLeft());
    s.SetTag(std::to_string(card));
    s.SetVisible(true);
    if (ControlFlags::Contains(control)) CardControlFree[control] = kFalse;
    SettleDiscardPileTop(deck);
    ShowPileTop(deck);
    // A card on the table belongs to the stacking order, as a drawn card does.
    BringToFrontZOrder(kZCard, card, 0);
    s.BringToFront();
    UpdateDeckCountCaption(deck);
    LogCardPlayedFromDiscard(card);
}

void CardActions::MoveLastDiscard2Bottom_Click() {
    const std::int16_t deck = MenuDeck;
    if (!ValidDeck(deck) || Game.nextDiscardPositions[deck] <= 2) return;
    // A top place that holds no card has nothing to move: nothing changes, nothing is sent.
    const auto top = static_cast<std::int16_t>(Game.nextDiscardPositions[deck] - 1);
    if (FindCard(deck, top, true) == -1 || DiscardPileInOrder(deck).size() < 2) return;
    if (!Outbox().Defers()) MoveDiscard2Bottom_body(deck);
    Outbox().SendDiscardToBottom(deck);
    MenuDeck = -1;
}

void CardActions::MoveDiscard2Bottom_body(std::int16_t deck) {
    if (DiscardTopToBottom(deck)) ShowPileTop(deck);
}

void CardActions::ReshuffleAction_Click() {
    PressedDeck = -1;
    if (!ValidDeck(MenuDeck)) return;
    if (Outbox().Defers()) {
        const std::int16_t deck = MenuDeck;
        Outbox().SendPlannedShuffle(deck, PlanShuffle(deck, true, false));
        Outbox().AfterReturned([deck] {
            if (IsLogEnabled()) AddLogEntry(DeckDisplayName(deck) + " reshuffled");
        });
        return;
    }
    ReshuffleDiscardPile_body(MenuDeck);
}

void CardActions::ReshuffleDiscardPile_body(std::int16_t deck) {
    if (!ValidDeck(deck)) return;
    ShuffleDeck(deck, true, false);
    LoadDeckImages(true);
    if (IsLogEnabled()) AddLogEntry(DeckDisplayName(deck) + " reshuffled");
}
