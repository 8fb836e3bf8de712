#include "table/HandCards.h"

#include "common/GraphicsMgmt.h"
#include "common/Numbers.h"
#include "controls/TranspImg.h"
#include "services/LogMgmt.h"
#include "state/CardMgmt.h"
#include "state/CardTransitions.h"
#include "state/DecksMgmt.h"
#include "state/GameMgmt.h"
#include "state/HandMgmt.h"
#include "state/Helpers.h"
#include "state/TableState.h"
#include "state/ZOrder.h"
#include "table/CardActions.h"
#include "table/CarriedMarkers.h"
#include "table/HandForm.h"
#include "table/InfoPanel.h"
#include "table/MainForm.h"
#include "table/Outbox.h"
#include "table/RunningGame.h"
#include "table/TableSetup.h"

namespace {

// The bodies run for the game on the table, whichever side acted; between games they change
// the records alone.
CardActions* GameActions() {
    MainForm* table = CurrentTable();
    return table ? table->cardActions.get() : nullptr;
}

HandForm* LoadedHand() {
    RunningGame* game = CurrentGame();
    return game ? LoadedHandWindow(*game) : nullptr;
}

// The card's table control, with its markers and its place in the stacking order, goes.
void LeaveTable(std::int16_t card, std::int16_t control) {
    if (CardActions* actions = GameActions())
        actions->TakeOffTable(card, control);
    else
        RemoveFromZOrder(kZCard, card);
}

// A card the local player holds shows in the window at the cascade's next place, on top of the
// others.
void ShowInHandWindow(HandForm& hand, std::int16_t card) {
    // One element per card, also when a card arrives twice.
    hand.ReleaseElementOf(card);
    const std::int16_t element = hand.NewElement();
    controls::TranspImg* image = hand.crd(element);
    if (!image) {
        PlaceInHandWindow(card, element, Cards[card].handLeft, Cards[card].handTop);
        return;
    }
    platform::ControlSurface& s = image->Surface();
    LoadHandCardPicture(*image, card);
    s.SetTag(std::to_string(card));
    // The picture decides its place: it lies on the cascade after the cards held.
    PlaceInHandWindow(card, element, s.Left(), s.Top());
    hand.PlaceAtNextCascadePlace(element);
    s.SetVisible(true);
    s.BringToFront();
}

void BringHandWindowForward(HandForm& hand) {
    KeepAboveTable(hand.form);
    hand.form.Show();
    hand.form.Activate();
}

} // namespace

void LoadHandCardPicture(controls::TranspImg& element, std::int16_t card) {
    if (!CardTable::Contains(card)) return;
    const CardRecord& c = Cards[card];
    const DeckRecord* deck = ValidDeck(c.deck) ? &Game.decks[c.deck] : nullptr;
    element.reset();
    if (deck && !deck->transparentColor.empty())
        element.MaskColor(static_cast<controls::Colour>(ParseColour(deck->transparentColor)));
    element.loadNewPicture(GameImagePath(c.image));
    if (deck && deck->zoom != 100.0f && GetBoolDirective("GAME", "zoom_external_hand", false))
        element.zoom(CardZoom(element, deck->zoom));
}

void PutCardInHand(std::int16_t card, std::int16_t control, std::int16_t player) {
    if (!CardTable::Contains(card)) return;
    // Counted before the card is flagged: the new card's slot follows the cards already held.
    const std::int16_t slot = ClampToInt16(CountHandCards(player) + 1);
    if (control != -1) LeaveTable(card, control);
    HandForm* hand = LoadedHand();
    if (hand) hand->ReleaseElementOf(card);
    TakeIntoHand(card, player, slot);
    // A card that reaches this seat's open hand window shows there at once.
    if (hand && Game.external_hand != kFalse && player == Game.CurrentPlayer) {
        ShowFace(card, true);
        ShowInHandWindow(*hand, card);
    }
    UpdateHandSizeCaptions();
}

void DrawCardToHandWindow(std::int16_t deck, std::int16_t card) {
    RunningGame* game = CurrentGame();
    if (!game || !ValidDeck(deck) || !CardTable::Contains(card)) return;
    HandForm& hand = HandWindow(*game);
    // The window gives the card its element and its place.
    DrawIntoHand(card, Cards[card].owner, Cards[card].controlIndex, true);
    ShowInHandWindow(hand, card);
    if (IsDeckEmpty(deck))
        if (controls::TranspImg* image = game->Table().DeckImg(deck))
            image->loadNewPicture(Game.discardImages[deck], true);
    BringHandWindowForward(hand);
    UpdateDeckCountCaption(deck);
}

void MoveCardToHandWindow(std::int16_t card, std::int16_t control) {
    RunningGame* game = CurrentGame();
    if (!game || !CardTable::Contains(card)) return;
    HandForm& hand = HandWindow(*game);
    if (control != -1) LeaveTable(card, control);
    TakeIntoHand(card, Game.CurrentPlayer);
    ShowFace(card, true);
    ShowInHandWindow(hand, card);
    BringHandWindowForward(hand);
    UpdateHandSizeCaptions();
}

void ShowOwnHandFaces() {
    if (AllCardsVisible != kFalse || Game.external_hand != kFalse) return;
    const CardActions* actions = GameActions();
    if (!actions) return;
    for (int n = 1; n <= std::min<int>(Game.totalCards, kMaxCards); ++n) {
        const auto card = static_cast<std::int16_t>(n);
        const CardRecord& c = Cards[card];
        const std::int16_t control = c.controlIndex;
        if (c.inDiscardPile != kFalse || actions->CardOfElement(control) != card) continue;
        if (!IsCardInHand(control, card)) continue;
        if (c.faceShown != kFalse && c.owner != Game.CurrentPlayer) {
            LoadCardPicture(control, card, true, true);
            MoveAttachedMarkers(control, 0, 0, kMarkersHide);
        } else if (c.faceShown == kFalse && c.owner == Game.CurrentPlayer && c.keptFaceDown == kFalse) {
            ShowFace(card, true);
            LoadCardPicture(control, card, false, true);
            MoveAttachedMarkers(control, 0, 0, kMarkersShow);
        }
    }
}

std::int16_t DropCardFromHand_body(std::int16_t card, int left, int top, std::int16_t owner, bool faceDown) {
    MainForm* table = CurrentTable();
    // Only a card still held can be laid out of a hand; another copy would show it twice.
    if (!table || !CardTable::Contains(card) || Cards[card].inHand == kFalse) return -1;
    if (HandForm* hand = LoadedHand()) hand->ReleaseElementOf(card);
    const std::int16_t control = NewCardControl();
    controls::TranspImg* image = table->crd(control);
    if (!image) return -1;
    PlayFromHand(card, control, owner, faceDown);
    LoadCardPicture(control, card, faceDown, true);
    platform::ControlSurface& s = image->Surface();
    s.SetTag(std::to_string(card));
    s.Move(left, top);
    s.SetVisible(true);
    s.BringToFront();
    if (ControlFlags::Contains(control)) CardControlFree[control] = kFalse;
    BringToFrontZOrder(kZCard, card, 0);
    UpdateHandSizeCaptions();
    return control;
}

void BasePict_DragDrop(platform::NativeWidget* source, double x, double y) {
    RunningGame* game = CurrentGame();
    HandForm* hand = game ? LoadedHandWindow(*game) : nullptr;
    if (!hand) return;
    MainForm* table = &game->Table();
    const int element = hand->DesktopDragElement();
    const controls::TranspImg* dragged = hand->crd(element);
    if (!dragged || dragged->Surface().Handle() != source) return;
    const std::int16_t card = hand->CardOfElement(element);
    if (card == 0 || Cards[card].inHand == kFalse) return;
    const bool faceDown = hand->DropFaceDown;
    const std::int16_t owner = Cards[card].owner;
    // The grab point is the hand card's control's; what the pointer holds is that point of its
    // picture, which the new control draws from its own origin.
    const int grabX = hand->GrabX == -1 ? 0 : hand->GrabX - dragged->GetOriginLeft();
    const int grabY = hand->GrabX == -1 ? 0 : hand->GrabY - dragged->GetOriginTop();
    if (Outbox().Defers()) {
        // The card is laid where it was dropped when the server returns the drop, and the place
        // it then takes follows.
        Outbox().SendCardDropFromHand(card, RoundToInt32(x - grabX - dragged->GetOriginLeft()),
                                      RoundToInt32(y - grabY - dragged->GetOriginTop()), owner, faceDown);
        Outbox().WhenReturned([card, owner, faceDown, x, y, grabX, grabY] {
            MainForm* now = CurrentTable();
            if (!now || Cards[card].inHand == kFalse) return;
            const std::int16_t control = LayDroppedCard(*now, card, owner, faceDown, x, y, grabX, grabY);
            if (control >= 0) SendPlaceOfCard(control);
        });
        return;
    }
    const std::int16_t control = LayDroppedCard(*table, card, owner, faceDown, x, y, grabX, grabY);
    if (const controls::TranspImg* image = control >= 0 ? table->crd(control) : nullptr)
        Outbox().SendCardDropFromHand(card, image->Surface().Left(), image->Surface().Top(), owner, faceDown);
}

std::int16_t LayDroppedCard(MainForm& table, std::int16_t card, std::int16_t owner, bool faceDown, double x,
                            double y, int grabX, int grabY) {
    const std::int16_t control = DropCardFromHand_body(card, 0, 0, owner, faceDown);
    controls::TranspImg* image = table.crd(control);
    if (!image) return -1;
    // The card lies under the pointer where it was grabbed.
    const int top = RoundToInt32(y - image->GetOriginTop() - grabY);
    const int left = RoundToInt32(x - image->GetOriginLeft() - grabX);
    image->Surface().Move(left, top);
    // Dropped near an edge, it lies wholly on the table.
    const platform::TwipRect picture = MainForm::PictureRectOf(*image);
    const platform::TwipRect onTable = platform::FitInto(picture, {0, 0, TableWidth, TableHeight});
    if (onTable.left != picture.left || onTable.top != picture.top)
        image->Surface().Move(left + onTable.left - picture.left, top + onTable.top - picture.top);
    LogCardPlayed(card);
    return control;
}

void DrawCardToOtherHand(std::int16_t deck, std::int16_t player) {
    if (!ValidDeck(deck) || player < 1 || player > kMaxPlayers) return;
    const std::int16_t held = CountHandCards(player);
    const std::int16_t card = FindCard(deck, Game.nextDrawPositions[deck], false);
    if (card == -1) return;
    // A slot number, as for any card held by another seat.
    DrawIntoHand(card, player, ClampToInt16(held + 1), false);
    UpdateHandSizeCaptions();
    if (CurrentTable()) UpdateDeckCountCaption(deck);
}

std::int16_t TakePileCardToTable(std::int16_t card, std::int16_t player, std::int16_t k) {
    const CardActions* actions = GameActions();
    if (!actions || !CardTable::Contains(card)) return -1;
    std::int16_t control = Cards[card].controlIndex;
    // A card already on the table (held in an area) keeps its control and its place and only
    // changes hands.
    if (control != -1 && actions->CardOfElement(control) == card) {
        HoldOnTable(card, player, control);
        LoadCardPicture(control, card, player != Game.CurrentPlayer, true);
    } else {
        control = TakeCardToPlayer(card, player, k);
    }
    BringToFrontZOrder(kZCard, card, 0);
    return control;
}

void TakeCardToTableHand(std::int16_t card, int left, int top, std::int16_t player) {
    MainForm* table = CurrentTable();
    if (!table || player < 1 || player > kMaxPlayers) return;
    const std::int16_t control = TakePileCardToTable(card, player, 1);
    if (controls::TranspImg* image = table->crd(control)) image->Surface().Move(left, top);
    UpdateHandSizeCaptions();
}
