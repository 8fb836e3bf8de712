/*
 * Keeps the multi-card selection of the table. Ctrl+click toggles one card, and the rubber band or
 * select all marks every selectable card; each change goes through Select, so a card record's
 * selectionMark and its control's halo agree. When a card is dragged, FollowersOf gathers once the
 * selected cards that may follow it and caches them in the running game's DragFollowers.
 * CheckedFollowersOf checks their images again only when the table's card controls changed
 * generation. DragSelectedCards moves those followers and their markers at each step,
 * FollowersExtent bounds them, and SendSelectedCardMoves sends each one's move at the drop and
 * ends the group drag.
 */
#include "table/SelectionMgmt.h"

#include "common/Numbers.h"
#include "common/Placement.h"
#include "state/CardTransitions.h"
#include "state/HandMgmt.h"
#include "state/SaveRecord.h"
#include "state/TableState.h"
#include "table/CardActions.h"
#include "table/CarriedMarkers.h"
#include "table/MainForm.h"
#include "table/Outbox.h"
#include "table/RunningGame.h"

#include <algorithm>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace {

// Between games there is no table and no selection rectangle.
CardActions* GameActions() {
    // Null when no table is current; callers then skip all rectangle work.
    MainForm* table = CurrentTable();
    return table ? table->cardActions.get() : nullptr;
}

int LastCard() {
    // Card numbers run from 1 to this; the clamp keeps every loop within 1..kMaxCards even when
    // totalCards is negative or too large.
    return std::clamp<int>(Game.totalCards, 0, kMaxCards);
}

// The control that shows the card on the table; nullptr when it has none (any more).
controls::TranspImg* LiveControl(int card) {
    MainForm* table = CurrentTable();
    const std::int16_t control = Cards[card].controlIndex;
    // A negative controlIndex means no control, and a card that IsTableCard rejects gets none even
    // with an index set.
    if (!table || control < 0) return nullptr;
    if (!IsTableCard(Cards[card], Game)) return nullptr;
    return table->crd(control);
}

// Cards that a rectangle or select all may take: on the table, in no pile and no hand.
bool Selectable(int card) {
    const CardRecord& c = Cards[card];
    return LiveControl(card) && c.inDiscardPile == kFalse &&
           !IsCardInHand(c.controlIndex, static_cast<std::int16_t>(card));
}

// A selected card follows a dragged one only where it could be dragged itself: not out of
// another seat's hand. Its control when it follows; nullptr otherwise.
controls::TranspImg* Follower(int card) {
    const CardRecord& c = Cards[card];
    // A selectionMark of -1 means the card is not selected.
    if (c.selectionMark == -1 || c.eliminated != kFalse) return nullptr;
    controls::TranspImg* image = LiveControl(card);
    if (!image) return nullptr;
    // Outside design mode, and unless all cards are shown, a card in the hand of a seat other than
    // the current player's stays where it is.
    if (DesignMode == kFalse && AllCardsVisible == kFalse && c.owner != Game.CurrentPlayer &&
        IsCardInHand(c.controlIndex, static_cast<std::int16_t>(card)))
        return nullptr;
    return image;
}

using Follow = DragFollowers::Follow;

void ForgetFollowers() {
    // An `of` of 0 marks that no list is held; card numbers start at 1, so the next FollowersOf
    // builds a fresh list.
    if (RunningGame* game = CurrentGame()) {
        game->followers.cards.clear();
        game->followers.of = 0;
    }
}

// Between games no card is on a table to follow.
std::vector<Follow>& FollowersOf(std::int16_t dragged) {
    // Returned when no game runs, so callers can iterate without a check; nothing here fills it.
    static std::vector<Follow> none;
    RunningGame* game = CurrentGame();
    if (!game) return none;
    DragFollowers& f = game->followers;
    // Same dragged card: the list made at the start of its drag serves every later step.
    if (f.of == dragged) return f.cards;
    ForgetFollowers();
    f.of = dragged;
    MainForm* table = &game->Table();
    f.table = table;
    // Recording the generation now lets CheckedFollowersOf accept the fresh images without
    // checking them again.
    f.generation = table->crd.Generation();
    // The dragged card is left out; it moves by its own drag.
    for (int card = 1; card <= LastCard(); ++card)
        if (card != dragged)
            if (controls::TranspImg* image = Follower(card))
                f.cards.push_back({card, Cards[card].controlIndex, image});
    return f.cards;
}

// The followers' images, checked again only when card controls came or went since the last
// check: while none did, every image is still the control at its index, showing its card.
std::vector<Follow>& CheckedFollowersOf(std::int16_t dragged, RunningGame& game) {
    std::vector<Follow>& followers = FollowersOf(dragged);
    DragFollowers& kept = game.followers;
    const MainForm& table = game.Table();
    if (kept.table == &table && kept.generation == table.crd.Generation()) return followers;
    for (Follow& f : followers)
        if (kept.table != &table || LiveControl(f.card) != f.image) f.image = nullptr;
    kept.table = &table;
    kept.generation = table.crd.Generation();
    return followers;
}

void Select(int card, bool on) {
    MarkSelected(static_cast<std::int16_t>(card), on);
    // The halo is written only when it differs from the wanted state.
    if (controls::TranspImg* image = LiveControl(card))
        if (image->selected() != on) image->selected(on);
}

} // namespace

void ToggleCardSelection(std::int16_t element) {
    // Any change of selection drops the cached followers, so a drag started later picks up the new
    // set.
    ForgetFollowers();
    MainForm* table = CurrentTable();
    controls::TranspImg* image = table ? table->crd(element) : nullptr;
    if (!image) return;
    const std::int16_t card = CardOnTableControl(element);
    // A control that shows no card toggles nothing.
    if (card == 0) return;
    const bool on = !image->selected();
    image->selected(on);
    MarkSelected(card, on);
}

void StartRubberBand(float x, float y) {
    CardActions* actions = GameActions();
    if (!actions) return;
    actions->RubberBandActive = true;
    platform::Shape& band = actions->SelectionRectangle;
    band.SetVisible(false);
    // The band starts as a 1-by-1 rectangle at the press point and is hidden while it is moved
    // there.
    band.Move(static_cast<int>(x), static_cast<int>(y), 1, 1);
    band.SetVisible(true);
}

void UpdateRubberBand(float x, float y) {
    CardActions* actions = GameActions();
    if (!actions || !actions->RubberBandActive) return;
    platform::Shape& band = actions->SelectionRectangle;
    // The band only grows right and down from its start. From a start at (1000, 2000), a pointer
    // at (1500, 2600) gives width 500 and height 600; a pointer at (900, 2600) leaves the last
    // size as it was.
    if (x > band.Left() && y > band.Top())
        band.Move(band.Left(), band.Top(), static_cast<int>(x) - band.Left(),
                  static_cast<int>(y) - band.Top());
}

// The release point is ignored; the band's last size decides which cards are taken.
void SelectCardsInRubberBand(float, float) {
    CardActions* actions = GameActions();
    if (!actions) return;
    actions->RubberBandActive = false;
    platform::Shape& band = actions->SelectionRectangle;
    band.SetVisible(false);
    // The new rectangle replaces the former selection rather than adding to it.
    ClearSelection();
    const int left = band.Left();
    const int top = band.Top();
    const int right = left + band.Width();
    const int bottom = top + band.Height();
    for (int card = 1; card <= LastCard(); ++card) {
        if (Cards[card].selectionMark != -1 || !Selectable(card)) continue;
        // Selectable has already required a live control, so one exists here.
        const platform::ControlSurface& s = LiveControl(card)->Surface();
        // A card is taken when its centre lies in the band: a card at left 1000 with width 700 has
        // its centre x at 1350.
        const double cx = s.Left() + s.Width() / 2.0;
        const double cy = s.Top() + s.Height() / 2.0;
        // A centre on the border counts as inside.
        if (cx >= left && cx <= right && cy >= top && cy <= bottom) Select(card, true);
    }
}

void SelectAllCards() {
    if (CardActions* actions = GameActions()) {
        actions->RubberBandActive = true;
        actions->SelectionRectangle.SetVisible(false);
    }
    // Cards in piles or hands are never taken, and any earlier selection, including such cards, is
    // cleared first.
    ClearSelection();
    for (int card = 1; card <= LastCard(); ++card)
        if (Selectable(card)) Select(card, true);
}

void ClearSelection() {
    ForgetFollowers();
    for (int card = 1; card <= LastCard(); ++card)
        if (Cards[card].selectionMark != -1) Select(card, false);
}

int CountSelectedCards() {
    int count = 0;
    // Counts every marked card, whether or not it still has a live control.
    for (int card = 1; card <= LastCard(); ++card)
        if (Cards[card].selectionMark != -1) ++count;
    return count;
}

void DragSelectedCards(int dx, int dy, std::int16_t dragged) {
    RunningGame* game = CurrentGame();
    if (!game) return;
    std::vector<std::int16_t>& moved = game->followers.moved;
    // Filled again at each step with the controls that moved, for the marker move below.
    moved.clear();
    for (const Follow& f : CheckedFollowersOf(dragged, *game)) {
        const CardRecord& c = Cards[f.card];
        // Skips a follower whose image was voided, whose card now shows through another control,
        // or which was deselected or eliminated since the drag began.
        if (!f.image || c.controlIndex != f.control || c.selectionMark == -1 || c.eliminated != kFalse)
            continue;
        platform::ControlSurface& s = f.image->Surface();
        s.Move(s.Left() + dx, s.Top() + dy);
        moved.push_back(f.control);
        // Whether the card is in a hand is judged from its picture's rectangle after this step's
        // move, so crossing a hand edge flips the face in the same step.
        const bool inHand = IsCardInHand(f.control, static_cast<std::int16_t>(f.card), [&f] {
            return std::optional<CardPictureRect>(MainForm::CardPictureOf(*f.image));
        });
        // Leaving a hand shows the face unless the card is kept face down; entering another seat's
        // hand hides a face that is shown.
        if (!inHand && c.keptFaceDown == kFalse && c.faceShown == kFalse)
            ShowFace(static_cast<std::int16_t>(f.card), true);
        else if (inHand && c.owner != Game.CurrentPlayer && c.faceShown != kFalse)
            ShowFace(static_cast<std::int16_t>(f.card), false);
    }
    // KeepStackingDrag is raised only for the marker move and then set back to its earlier value,
    // not forced off.
    const Flag before = KeepStackingDrag;
    KeepStackingDrag = kTrue;
    MoveMarkersOfCards(moved, ClampToInt16(dx), ClampToInt16(dy));
    KeepStackingDrag = before;
}

platform::TwipRect FollowersExtent(std::int16_t dragged) {
    platform::TwipRect extent;
    RunningGame* game = CurrentGame();
    if (!game) return extent;
    for (const Follow& f : CheckedFollowersOf(dragged, *game))
        if (f.image && Cards[f.card].controlIndex == f.control && Cards[f.card].selectionMark != -1)
            extent = Enclosing(extent, MainForm::PictureRectOf(*f.image));
    return extent;
}

void SendSelectedCardMoves(std::int16_t dragged, Stacking stacking, int movedX, int movedY) {
    // The cards that followed, each asked for its control again.
    std::vector<Follow> followed = FollowersOf(dragged);
    EndGroupDrag();
    CardActions* actions = GameActions();
    for (const Follow& f : followed) {
        const auto card = static_cast<std::int16_t>(f.card);
        // A follower deselected since the drag began, or one without a control, sends nothing.
        const controls::TranspImg* image = Cards[card].selectionMark == -1 ? nullptr : LiveControl(card);
        if (!image) continue;
        const std::int16_t control = Cards[card].controlIndex;
        Outbox().SendCardMove(control, image->Surface().Left(), image->Surface().Top(), stacking);
        // The undo entry gets where the card stood before the drag: at left 3000 after a move of
        // 500, that is 2500.
        UndoMoveWith(card, image->Surface().Left() - movedX, image->Surface().Top() - movedY);
        // If sending the move or recording the undo changed the card's control, the old image is
        // not settled.
        if (LiveControl(card) != image) continue;
        if (actions) actions->SettleStacking(control, stacking);
        // SettleHandCrossing gets LayInHandBefore's result, computed with the move offsets,
        // together with whether the card lies in a hand now.
        SettleHandCrossing(card, LayInHandBefore(control, card, *image, movedX, movedY),
                           IsCardInHand(control, card));
    }
}

void EndGroupDrag() {
    ForgetFollowers();
}
