#include "table/DiscardPileForm.h"

#include "common/Numbers.h"
#include "platform/Keys.h"
#include "platform/Picture.h"
#include "services/LogMgmt.h"
#include "state/CardTransitions.h"
#include "state/DecksMgmt.h"
#include "state/GameMgmt.h"
#include "state/TableState.h"
#include "table/CardActions.h"
#include "table/HandCards.h"
#include "table/MainForm.h"
#include "table/Outbox.h"
#include "table/RunningGame.h"
#include "table/TableSetup.h"

#include <utility>

#include <algorithm>

namespace {

constexpr int kMargin = 100;
constexpr int kGap = 100;

std::string FacePath(std::int16_t card) {
    return GameImagePath(Cards[card].image);
}

// A picture's size in twips; a missing file counts as a small square.
std::pair<int, int> PictureSize(const std::string& file) {
    const auto picture = platform::Picture::LoadShared(file);
    const int w = picture ? picture->Width() : 20;
    const int h = picture ? picture->Height() : 20;
    return {platform::TwipsFromPixelsX(std::max(w, 1)), platform::TwipsFromPixelsY(std::max(h, 1))};
}

} // namespace

void DiscardForm::Open(RunningGame& game, std::int16_t deck) {
    if (!ValidDeck(deck)) return;
    game.discardPile.reset();
    game.discardPile = std::make_unique<DiscardForm>(game, deck);
    KeepAboveTable(game.discardPile->form);
    game.discardPile->form.Show();
    game.discardPile->form.Activate();
}

DiscardForm::DiscardForm(RunningGame& game, std::int16_t deck) : game_(game), deck_(deck) {
    form.SetCaption("Discard Pile");
    CloseOnEscape(form);
    for (int k = 0; k < 2; ++k) {
        auto picture = std::make_unique<platform::Image>(form.Handle());
        picture->OnMouseUp = [this, k](const platform::MouseEvent& e) { DiscardPile_MouseUp(k, e.button); };
        DiscardPile[static_cast<std::size_t>(k)] = std::move(picture);
    }
    Move2HandMenuItem.OnClick = [this] { Move2HandMenuItem_Click(); };
    if (!ValidDeck(deck_)) return;
    const std::string& empty = Game.discardImages[deck_];
    const bool resize = Game.decks[deck_].resize != kFalse;
    const int last = LastPosition();
    // A deck whose piles are drawn at one size shows both pictures at the size of its top card.
    const std::string& model = resize && last >= 1 ? PictureAt(last) : empty;
    const auto [width, height] = PictureSize(model);
    for (int k = 0; k < 2; ++k) {
        platform::Image& picture = *DiscardPile[static_cast<std::size_t>(k)];
        picture.SetStretch(true);
        picture.Move(kMargin + k * (width + kGap), kMargin, width, height);
        picture.SetVisible(true);
    }
    form.Resize(2 * width + 600, height + 1000);
    current_ = last;
    // The pictures are drawn on the window's colour: it is set first.
    form.SetBackColor(game_.Table().BasePict.BackColor());
    Show(0, PictureAt(current_));
    Show(1, empty);
}

int DiscardForm::LastPosition() const {
    return ValidDeck(deck_) ? Game.nextDiscardPositions[deck_] - 1 : 0;
}

std::string DiscardForm::PictureAt(int position) const {
    if (!ValidDeck(deck_)) return "";
    const std::int16_t card =
        position >= 1 ? FindCard(deck_, ClampToInt16(position), true) : std::int16_t{-1};
    return card == -1 ? Game.discardImages[deck_] : FacePath(card);
}

void DiscardForm::Show(int picture, const std::string& file) {
    const auto k = static_cast<std::size_t>(picture);
    shown_[k] = file;
    const auto loaded = platform::Picture::LoadShared(file);
    if (!loaded) return DiscardPile[k]->SetPicture(platform::Picture());
    // The deck's see-through colour shows the window behind the picture, as the pile on the table
    // shows the felt: the picture is laid over the window's colour with that colour left out.
    platform::Picture shown(loaded->Width(), loaded->Height(), platform::ResolveColour(form.BackColor()));
    shown.CopyColourKey(0, 0, loaded->Width(), loaded->Height(), *loaded, 0, 0, DeckMaskColour(deck_));
    DiscardPile[k]->SetPicture(shown);
}

void DiscardForm::DiscardPile_MouseUp(int picture, int button) {
    if (button == platform::keys::kRightButton) {
        if (!ValidDeck(deck_) || Game.decks[deck_].chooseCardFromDiscardPile == kFalse) return;
        menuPosition_ = picture == 0 ? current_ : current_ + 1;
        form.PopupMenu(DiscardMenu);
        return;
    }
    if (picture == 1) {
        if (current_ >= LastPosition()) return;
        Show(0, shown_[1]);
        ++current_;
        Show(1, PictureAt(current_ + 1));
    } else {
        if (current_ < 1) return;
        Show(1, shown_[0]);
        --current_;
        Show(0, PictureAt(current_));
    }
}

void DiscardForm::Move2HandMenuItem_Click() {
    // What the take needs after the window goes is copied first.
    RunningGame& game = game_;
    const std::int16_t deck = deck_;
    if (!ValidDeck(deck) || menuPosition_ < 1) return;
    const auto position = ClampToInt16(menuPosition_);
    std::int16_t card = FindCard(deck, position, true);
    if (card == -1 || CardActions::HandIsFull()) return;
    const std::int16_t player = Game.CurrentPlayer;
    if (Outbox().Defers()) {
        // The card is taken when the server returns the take, as the server took it.
        if (Game.external_hand != kFalse) {
            Outbox().SendCardToHand(card, -1, player);
            Outbox().WhenReturned([card] { MoveCardToHandWindow(card, -1); });
        } else {
            Outbox().SendCardToWindowHand(card, 0, 0, player);
            Outbox().WhenReturned([card, player] {
                if (CurrentTable()) SendPlaceOfCard(TakePileCardToTable(card, player, 1));
            });
        }
        Outbox().SendDiscardToHand(position, deck);
        Outbox().WhenReturned([card, position, deck] {
            UpdateDIscardList(position, deck);
            // The take itself may have been refused (the hand filled meanwhile): the card stayed.
            if (Cards[card].inDiscardPile == kFalse) LogCardDrawn(card, true);
            UpdateDeckCountCaption(deck);
        });
        if (game.discardPile.get() == this) game.discardPile.reset();
        return;
    }
    if (Game.external_hand != kFalse) {
        Outbox().SendCardToHand(card, -1, player);
        if (FindCard(deck, position, true) != card) return;
        MoveCardToHandWindow(card, -1);
    } else {
        const std::int16_t control = TakePileCardToTable(card, player, 1);
        const auto* image = game.Table().crd(control);
        if (image)
            Outbox().SendCardToWindowHand(card, image->Surface().Left(), image->Surface().Top(), player);
    }
    UpdateDIscardList(position, deck);
    LogCardDrawn(card, true);
    UpdateDeckCountCaption(deck);
    Outbox().SendDiscardToHand(position, deck);
    // The window goes: the sends may have closed it already.
    if (game.discardPile.get() == this) game.discardPile.reset();
}

void DiscardForm::UpdateDIscardList(std::int16_t position, std::int16_t deck) {
    // The pile's top is its last card now; a card that left it is no longer its top.
    if (!CloseDiscardPileGap(deck, position)) return;
    RunningGame* game = CurrentGame();
    if (CardActions* actions = game ? game->Table().cardActions.get() : nullptr) actions->ShowPileTop(deck);
}
