/*
 * Shows the local player's hand cards in their own window, one card per element of an image array
 * lying on the card area, with the card number kept as the element's tag. Loading fills the
 * elements from the card records when the game keeps hands outside the table, and unloading saves
 * the window's place and drops every element but element 0. Each element's mouse handlers move its
 * card inside the window, open the actions menu (info, discard, drag onto the table face up or
 * down) and name the hovered card for a timer that shows its balloon. The free functions at the
 * end make, load, show, close and destroy the window the running game holds.
 */
#include "table/HandForm.h"

#include "common/Helpers.h"
#include "common/Numbers.h"
#include "controls/MInfoTip.h"
#include "platform/Keys.h"
#include "platform/Twips.h"
#include "services/LogMgmt.h"
#include "state/CaptionMgmt.h"
#include "state/CardTransitions.h"
#include "state/Helpers.h"
#include "state/TableState.h"
#include "table/CardActions.h"
#include "table/CardInfoForm.h"
#include "table/CardTags.h"
#include "table/HandCards.h"
#include "table/InfoPanel.h"
#include "table/MainForm.h"
#include "table/Outbox.h"
#include "table/RunningGame.h"
#include "table/TableSetup.h"

#include <algorithm>
#include <cstdlib>
#include <utility>

namespace {

// The window's first size in a game.
constexpr int kFirstWidth = 9000;
constexpr int kFirstHeight = 6000;

// Each card of the cascade lies this far right of the one before, and a fifth of the tallest
// card's height lower (at least as far): the title band at the top of every card shows.
constexpr int kCascadeStep = 150;
constexpr int kCascadeRows = 5;
// The cascade's first place.
constexpr int kCascadeLeft = 200;
constexpr int kCascadeTop = 100;
// How soon a balloon already on screen moves to the card the mouse went onto.
constexpr int kFollowMs = 5;
// The designed mask colour of a card element, until a card's deck sets its own.
constexpr platform::Colour kDefaultMask = platform::MakeColour(128, 128, 128);

// Each element the array loads later is a fresh image on the given parent, hidden until a card is
// put on it; the two elements the factory is handed are not used.
platform::ControlArray<controls::TranspImg>::Factory CardsIn(platform::NativeWidget* parent) {
    return [parent](const controls::TranspImg&, const controls::TranspImg&) {
        auto image = std::make_unique<controls::TranspImg>(parent);
        image->Surface().SetVisible(false);
        return image;
    };
}

} // namespace

// Element 0 is made and wired here by hand; every later element is wired through OnLoaded, so each
// element's handlers carry its own index.
HandForm::HandForm(RunningGame& game) : crd(CardsIn(BasePict.Handle())), game_(game) {
    form.SetCaption("Hand");
    form.SetKeyPreview(true);
    BasePict.SetBorderStyle(0);
    auto first = std::make_unique<controls::TranspImg>(BasePict.Handle());
    first->Surface().SetVisible(false);
    WireElement(0, *first);
    crd.Place(0, std::move(first));
    crd.SetName("crd");
    crd.OnLoaded = [this](int index, controls::TranspImg& element) { WireElement(index, element); };
    ToolTipTimer.SetEnabled(false);
    ToolTipTimer.OnTimer = [this] { ToolTipTimer_Timer(); };

    form.OnLoad = [this] { Form_Load(); };
    form.OnUnload = [this](bool&) { Form_Unload(); };
    // The card area always covers the whole client area, so clamping to BasePict's size keeps
    // cards inside the visible window.
    form.OnResize = [this] { BasePict.Move(0, 0, form.ScaleWidth(), form.ScaleHeight()); };
    form.OnMouseMove = [this](const platform::MouseEvent&) { HideHandCardTip(); };
    // The shift state must be exactly Ctrl, so Ctrl+Shift+A does not rearrange.
    form.OnKeyDown = [this](int keyCode, int shift) {
        if (keyCode == platform::keys::kEscape)
            form.Unload();
        else if (keyCode == platform::keys::kA && shift == platform::keys::kCtrl)
            ArrangeHandCards();
    };
    // Moving over the bare card area clears the hovered card, so the timer's next tick also
    // forgets the balloon's card.
    BasePict.OnMouseMove = [this](const platform::MouseEvent&) {
        hovered_.clear();
        HideHandCardTip();
    };

    Move2Desktop.OnClick = [this] { StartDragToTable(false); };
    Move2DesktopFaceDown.OnClick = [this] { StartDragToTable(true); };
    InfoMenuItem.OnClick = [this] {
        if (const std::int16_t card = CardOfElement(menuElement_)) ShowCardInfoForm(game_.Table(), card);
    };
    DiscardAction.OnClick = [this] { DiscardCardProcedure(); };
}

HandForm::~HandForm() {
    HideHandCardTip();
}

void HandForm::WireElement(int index, controls::TranspImg& element) {
    element.MouseDown = [this, index](std::int16_t button, std::int16_t shift, platform::PixelPoint at) {
        crd_MouseDown(index, button, shift, at);
    };
    element.MouseMove = [this, index](std::int16_t, std::int16_t, platform::PixelPoint at) {
        crd_MouseMove(index, at);
    };
    element.MouseUp = [this](std::int16_t, std::int16_t, platform::PixelPoint) { crd_MouseUp(); };
    element.DblClick = [this, index] { crd_DblClick(index); };
    // Where the pointer first meets the dragged card is where it holds it; passing over another
    // card on the way says nothing about that.
    element.Surface().OnDragOver = [this, index](const platform::DragEvent& e) {
        // StartDragToTable sets GrabX to -1, so only the first drag-over of the element being
        // dragged to the table records the grab point; values are clamped to the 16-bit fields.
        if (GrabX != -1 || index != desktopDrag_) return;
        GrabX = ClampToInt16(static_cast<long long>(e.x));
        GrabY = ClampToInt16(static_cast<long long>(e.y));
    };
}

std::int16_t HandForm::CardOfElement(int element) const {
    return CardShownBy(crd(element));
}

// An element already loaded at index ControlCount is reused rather than loaded twice; ControlCount
// then grows by one, clamped to the 16-bit range.
std::int16_t HandForm::NewElement() {
    const std::int16_t element = ControlCount;
    if (!crd(element)) crd.Load(element);
    ControlCount = ClampToInt16(ControlCount + 1);
    return element;
}

// Every element showing the card is blanked and hidden, not just the first; if the element being
// dragged inside the window no longer shows a card afterwards, that drag ends.
void HandForm::ReleaseElementOf(std::int16_t card) {
    for (int index : crd.Indexes()) {
        if (CardOfElement(index) != card) continue;
        controls::TranspImg& image = *crd(index);
        image.Surface().SetTag("");
        image.Surface().SetVisible(false);
        image.reset();
    }
    if (CardOfElement(dragged_) == 0) dragged_ = -1;
}

void HandForm::Form_Load() {
    // The element indexes left from an earlier opening would point at elements that no longer
    // exist.
    dragged_ = -1;
    menuElement_ = -1;
    desktopDrag_ = -1;
    // Where it was last closed; the first time, centred over the table.
    if (HandWindowWidth > 0)
        form.Move(game_.handLeft, game_.handTop, HandWindowWidth, game_.handHeight);
    else
        form.Resize(kFirstWidth, kFirstHeight);
    // Element 0 survives unloading, so it gets the default mask and is enabled again before the
    // cards are filled in.
    if (controls::TranspImg* first = crd(0)) {
        first->MaskColor(kDefaultMask);
        first->Enabled(true);
    }
    FillHandWindow();
    // Only the first opening (no saved width) lays the cards out as a cascade; later openings keep
    // each card's saved place.
    if (HandWindowWidth < 1) ArrangeHandCards();
    InfoMenuItem.SetVisible(Game.card_info != kFalse);
    DiscardAction.SetVisible(GetBoolDirective("CARDMENU", "useDiscard", true));
    BasePict.SetBackColor(game_.Table().BasePict.BackColor());
    BasePict.Move(0, 0, form.ScaleWidth(), form.ScaleHeight());
    ToolTipTimer.SetInterval(controls::CardTooltipDelay());
    ToolTipTimer.SetEnabled(true);
    hovered_.clear();
    lastTip_.clear();
    HideHandCardTip();
}

// Saves the window's place and size in the game for the next opening, and clears the elements:
// element 0 stays, blanked and hidden, every other one is unloaded.
void HandForm::Form_Unload() {
    game_.handLeft = form.Left();
    game_.handTop = form.Top();
    game_.handHeight = form.Height();
    HandWindowWidth = ClampToInt16(form.Width());
    ToolTipTimer.SetEnabled(false);
    HideHandCardTip();
    // The next opening builds the elements afresh from the card table.
    for (int index : crd.Indexes())
        if (index > 0) crd.Unload(index);
    if (controls::TranspImg* first = crd(0)) {
        first->Surface().SetTag("");
        first->Surface().SetVisible(false);
    }
    dragged_ = -1;
    menuElement_ = -1;
    desktopDrag_ = -1;
    hovered_.clear();
}

// Cards 1 to min(totalCards, kMaxCards) owned by the current player and held take elements 0, 1, 2
// in card-number order. A card with no saved place (handLeft -1) goes to 200n twips on both axes:
// the third card filled, with none saved, lies at (600, 600). PlaceInHandWindow records the
// element and place; ControlCount ends as n, 0 when hands stay on the table.
void HandForm::FillHandWindow() {
    int n = 0;
    // Only a game that keeps its hands here: elsewhere a held card's control is a table control.
    if (Game.external_hand != kFalse) {
        for (int number = 1; number <= std::min<int>(Game.totalCards, kMaxCards); ++number) {
            const auto card = static_cast<std::int16_t>(number);
            const CardRecord& c = Cards[card];
            if (c.owner != Game.CurrentPlayer || c.inHand == kFalse) continue;
            ++n;
            const int element = n - 1;
            if (!crd(element)) crd.Load(element);
            controls::TranspImg* image = crd(element);
            if (!image) break;
            LoadHandCardPicture(*image, card);
            platform::ControlSurface& s = image->Surface();
            int left = c.handLeft;
            int top = c.handTop;
            if (left != -1) {
                s.Move(left, top);
            } else {
                s.Move(200 * n, 200 * n);
                left = s.Left();
                top = s.Top();
            }
            s.SetVisible(true);
            s.BringToFront();
            s.SetTag(std::to_string(card));
            PlaceInHandWindow(card, static_cast<std::int16_t>(element), left, top);
        }
    }
    ControlCount = ClampToInt16(n);
}

// The tallest picture among elements showing a card sets the step down: tallest 1200 twips gives
// 240; tallest 600 gives 120, raised to the 150-twip minimum.
int HandForm::CascadeDown() const {
    int tallest = 0;
    for (int index : crd.Indexes())
        if (CardOfElement(index) != 0)
            tallest = std::max(tallest, MainForm::PictureRectOf(*crd(index)).height);
    return std::max(kCascadeStep, tallest / kCascadeRows);
}

// Element 0 always goes to the first place, even when it shows no card; each later element with a
// card goes one step right and one step down from the card placed before it. It is brought to the
// front, so each card covers the lower part of the one before and leaves that card's title band
// showing. With a 240-twip step down the next two cards lie at (350, 340) and (500, 580).
void HandForm::ArrangeHandCards() {
    controls::TranspImg* previous = crd(0);
    if (!previous) return;
    const int down = CascadeDown();
    previous->Surface().Move(kCascadeLeft, kCascadeTop);
    if (const std::int16_t card = CardOfElement(0)) MoveInHandWindow(card, kCascadeLeft, kCascadeTop);
    for (int index : crd.Indexes()) {
        const std::int16_t card = CardOfElement(index);
        if (index == 0 || card == 0) continue;
        platform::ControlSurface& s = crd(index)->Surface();
        s.Move(previous->Surface().Left() + kCascadeStep, previous->Surface().Top() + down);
        s.BringToFront();
        MoveInHandWindow(card, s.Left(), s.Top());
        previous = crd(index);
    }
}

// The lowest card is the one with the greatest top; on a tie, the one further right. The element
// itself and elements without a card are skipped, so a lone card goes to the first place.
void HandForm::PlaceAtNextCascadePlace(int element) {
    controls::TranspImg* image = crd(element);
    if (!image) return;
    const controls::TranspImg* lowest = nullptr;
    for (int index : crd.Indexes()) {
        const controls::TranspImg* other = crd(index);
        if (index == element || !other || CardOfElement(index) == 0) continue;
        const platform::ControlSurface& s = other->Surface();
        const platform::ControlSurface* low = lowest ? &lowest->Surface() : nullptr;
        if (!low || s.Top() > low->Top() || (s.Top() == low->Top() && s.Left() > low->Left())) lowest = other;
    }
    platform::ControlSurface& s = image->Surface();
    if (!lowest) {
        s.Move(kCascadeLeft, kCascadeTop);
    } else {
        s.Move(lowest->Surface().Left() + kCascadeStep, lowest->Surface().Top() + CascadeDown());
        // A cascade that reached the window's edge goes on inside it, where the card is seen.
        const platform::TwipRect picture = MainForm::PictureRectOf(*image);
        const platform::TwipRect inside =
            platform::FitInto(picture, {0, 0, BasePict.Width(), BasePict.Height()});
        // The element moves by however far FitInto moved its picture, since the picture rectangle
        // need not start at the element's corner.
        s.Move(s.Left() + inside.left - picture.left, s.Top() + inside.top - picture.top);
    }
    if (const std::int16_t card = CardOfElement(element)) MoveInHandWindow(card, s.Left(), s.Top());
}

// A left press starts a move inside the window, remembering the element and the pointer's point in
// whole pixels; with Shift the card goes behind the others instead of in front. Any other button
// opens the menu on that element; the balloon is hidden first.
void HandForm::crd_MouseDown(int index, int button, int shift, platform::PixelPoint at) {
    controls::TranspImg* image = crd(index);
    if (!image) return;
    if (button == platform::keys::kLeftButton) {
        dragged_ = index;
        grab_ = {static_cast<float>(static_cast<int>(at.x)), static_cast<float>(static_cast<int>(at.y))};
        sendToBack_ = shift == platform::keys::kShift;
        if (sendToBack_)
            image->Surface().SendToBack();
        else
            image->Surface().BringToFront();
        return;
    }
    menuElement_ = index;
    Move2DesktopFaceDown.SetEnabled(GetBoolDirective("CARDMENU", "useFlip", true));
    hovered_.clear();
    HideHandCardTip();
    form.PopupMenu(ActionsMenu);
}

void HandForm::crd_MouseMove(int index, platform::PixelPoint at) {
    const std::int16_t card = CardOfElement(index);
    std::string hovered = card == 0 ? std::string() : std::to_string(card);
    // A balloon follows the mouse onto the next card at once, not after the whole delay.
    if (CTipH && hovered != hovered_) ToolTipTimer.SetInterval(kFollowMs);
    hovered_ = std::move(hovered);
    // While the card is held, it moves by the pointer's offset from the grab point, converted from
    // pixels to twips. The offset is clamped so its picture stays inside the card area, and the
    // new place is recorded.
    if (dragged_ != -1 && dragged_ == index && card != 0) {
        platform::ControlSurface& s = crd(index)->Surface();
        // The card stays inside the window, where it can be taken again.
        const Shift allowed = ClampedShift(MainForm::PictureRectOf(*crd(index)),
                                           static_cast<int>((at.x - grab_.x) * platform::kTwipsPerPixelX),
                                           static_cast<int>((at.y - grab_.y) * platform::kTwipsPerPixelY),
                                           {0, 0, BasePict.Width(), BasePict.Height()});
        if (allowed.dx != 0 || allowed.dy != 0) s.Move(s.Left() + allowed.dx, s.Top() + allowed.dy);
        MoveInHandWindow(card, s.Left(), s.Top());
    }
    // The info panel follows every move over a card, held or not.
    if (card != 0) ShowCardInfo(game_.Table(), card);
}

void HandForm::crd_MouseUp() {
    dragged_ = -1;
    sendToBack_ = false;
}

// Zooms only a card whose deck index is in range and whose deck is not at 100% zoom; nothing
// happens when the table has no card actions.
void HandForm::crd_DblClick(int index) {
    const std::int16_t card = CardOfElement(index);
    if (card == 0 || Cards[card].deck < 0 || Cards[card].deck >= kMaxDecks) return;
    if (Game.decks[Cards[card].deck].zoom == 100.0f) return;
    if (CardActions* actions = game_.Table().cardActions.get()) actions->ZoomOn(card);
}

// GrabX -1 lets the first drag-over record the grab point. DropFaceDown and the element are left
// for the table's drop handler to read.
void HandForm::StartDragToTable(bool faceDown) {
    controls::TranspImg* image = crd(menuElement_);
    if (!image || CardOfElement(menuElement_) == 0) return;
    GrabX = -1;
    DropFaceDown = faceDown;
    desktopDrag_ = menuElement_;
    image->Surface().Drag();
}

// When the outbox defers, the message goes first and the local discard runs once the outbox
// reports it returned. Otherwise the local discard runs first and the message follows. The card is
// captured by value, so a later change of menu element cannot change what the deferred run
// discards.
void HandForm::DiscardCardProcedure() {
    const int element = menuElement_;
    const std::int16_t card = CardOfElement(element);
    if (card == 0) return;
    if (Outbox().Defers()) {
        Outbox().SendHandDiscard(card, static_cast<std::int16_t>(element));
        return Outbox().WhenReturned([card] {
            DiscardCardProcedure_body(card);
            LogCardDiscarded(card);
        });
    }
    DiscardCardProcedure_body(card);
    LogCardDiscarded(card);
    Outbox().SendHandDiscard(card, static_cast<std::int16_t>(element));
}

// Static, so it works without this window: it finds the current game's loaded window itself, and
// does nothing to a window that is closed. It checks that the card is held and that its deck lies
// within both kMaxDecks and the game's deck count. The element is released before DiscardCard so
// the window stops showing the card, and deck images and the deck count caption are refreshed only
// when a game is current.
void HandForm::DiscardCardProcedure_body(std::int16_t card) {
    // Only a held card: a card elsewhere would be in two places at once.
    if (!CardTable::Contains(card) || Cards[card].inHand == kFalse) return;
    const std::int16_t deck = Cards[card].deck;
    if (deck < 0 || deck >= kMaxDecks || deck >= Game.deckCount) return;
    RunningGame* game = CurrentGame();
    if (HandForm* hand = game ? LoadedHandWindow(*game) : nullptr) hand->ReleaseElementOf(card);
    DiscardCard(card);
    UpdateHandSizeCaptions();
    if (game) {
        LoadDeckImages(true);
        UpdateDeckCountCaption(deck);
    }
}

void HandForm::ToolTipTimer_Timer() {
    // The balloon belongs to the active hand window only; while another form is active it stays
    // hidden.
    if (platform::ActiveForm() != &form) {
        HideHandCardTip();
        return;
    }
    // With no card hovered, or a card held, the last balloon is forgotten so that returning to the
    // same card shows it again.
    if (hovered_.empty() || dragged_ != -1) {
        HideHandCardTip();
        lastTip_.clear();
        ToolTipTimer.SetInterval(controls::CardTooltipDelay());
        return;
    }
    // The balloon on screen is the hovered card's: nothing to do until the mouse moves on (which
    // brings the next tick near) or the window loses the focus. Ticking fast here would cost an
    // idle window's time again and again.
    ToolTipTimer.SetInterval(controls::CardTooltipDelay());
    // Once the balloon on screen is closed (CTipH empty), the same card's balloon is shown again.
    if (hovered_ == lastTip_ && CTipH) return;
    // A tip with more than one field separated by "|" is split so that field 1 becomes the title
    // and field 2 the text; otherwise the whole tip is the text, with no title.
    const std::string tip = CardTooltipText(CardOfTag(hovered_));
    if (CountFields(tip, "|") > 1)
        ShowHandCardTip(GetField(tip, 2, "|"), GetField(tip, 1, "|"));
    else
        ShowHandCardTip(tip, "");
    lastTip_ = hovered_;
}

void HandForm::ShowHandCardTip(const std::string& text, const std::string& title) {
    CTipH = controls::ShowCardBalloon(form.Handle(), text, title);
}

// Does nothing when no balloon is on screen, so callers may hide it at any time.
void HandForm::HideHandCardTip() {
    if (!CTipH) return;
    CTipH->Hide();
    CTipH.reset();
}

// The window is made once per game and kept; Load is requested on every call.
HandForm& HandWindow(RunningGame& game) {
    if (!game.hand) game.hand = std::make_unique<HandForm>(game);
    game.hand->form.Load();
    return *game.hand;
}

// Callers that must not create a window, such as the discard body, use this.
HandForm* LoadedHandWindow(RunningGame& game) {
    return game.hand && game.hand->form.Loaded() ? game.hand.get() : nullptr;
}

void ShowHandForm(RunningGame& game) {
    // A game that keeps hands on the table has no hand window.
    if (Game.external_hand == kFalse) return;
    HandForm& hand = HandWindow(game);
    KeepAboveTable(hand.form);
    hand.form.Show();
    hand.form.Activate();
}

void UnloadHandForm(RunningGame& game) {
    if (game.hand) game.hand->form.Unload();
}

// A width of -1 makes the next Form_Load use the first size and arrange a cascade.
void ForgetHandForm(RunningGame& game) {
    UnloadHandForm(game);
    HandWindowWidth = -1;
}

// Unloading first saves the place and hides the balloon while the form still exists.
void DestroyHandForm(RunningGame& game) {
    UnloadHandForm(game);
    game.hand.reset();
}
