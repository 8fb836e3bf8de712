/*
 * Shows a list of cards two at a time in a window that the running game owns. The user walks
 * through the list and, where taking is allowed, marks cards with a right-click menu and takes the
 * marked ones into the current player's hand. The constructor snapshots each card's owner, pile
 * place, discard flag and control, and sizes both pictures to the largest card image. A left click
 * on picture 0 steps forward and on picture 1 steps back. Picture 0 shows position current_ and
 * picture 1 shows current_ - 1, counted from 1, with 0 giving the empty-pile picture.
 * ConfirmGetCards_Click takes each marked card that is still where the snapshot saw it, either at
 * once or when the outbox returns it, then sends the draw and closes the window.
 */
#include "table/ShowCardsForm.h"

#include "common/GraphicsMgmt.h"
#include "common/Messages.h"
#include "common/Numbers.h"
#include "controls/ImageInfo.h"
#include "platform/Keys.h"
#include "platform/Twips.h"
#include "services/LogMgmt.h"
#include "state/CaptionMgmt.h"
#include "state/CardTransitions.h"
#include "state/DecksMgmt.h"
#include "state/GameMgmt.h"
#include "table/CardActions.h"
#include "table/HandCards.h"
#include "table/MainForm.h"
#include "table/Outbox.h"
#include "table/RunningGame.h"
#include "table/TableSetup.h"

#include <algorithm>
#include <cstdio>

namespace {

// Twips of margin around and between the two pictures.
constexpr int kGap = 100;

} // namespace

void ShowCardsForm::Open(RunningGame& game, const std::vector<std::int16_t>& cards, std::int16_t deck,
                         const std::string& caption, bool modal) {
    std::unique_ptr<ShowCardsForm>& viewer = game.viewer;
    // Any earlier viewer of the game is destroyed before the new one is made, so a game holds at
    // most one.
    viewer.reset();
    viewer = std::make_unique<ShowCardsForm>(game, cards, deck);
    if (!caption.empty()) viewer->form.SetCaption(caption);
    if (modal) {
        viewer->form.ShowModal();
        // A modal window is destroyed as soon as it closes; a modeless one lives in game.viewer
        // until something replaces or resets it.
        viewer.reset();
    } else {
        KeepAboveTable(viewer->form);
        viewer->form.Show();
        viewer->form.Activate();
    }
}

ShowCardsForm::ShowCardsForm(RunningGame& game, const std::vector<std::int16_t>& cards, std::int16_t deck)
    : game_(game), deck_(deck) {
    form.SetCaption("View cards");
    CloseOnEscape(form);
    for (std::int16_t card : cards) {
        // Card numbers that the table does not contain are dropped, so Count can be smaller than
        // the list given.
        if (!CardTable::Contains(card)) continue;
        const CardRecord& c = Cards[card];
        // This snapshot is what StillListed compares against when the cards are taken.
        cards_.push_back({card, c.owner, c.pilePosition, c.inDiscardPile, c.controlIndex});
    }
    // Indexed by position from 1; slot 0 stays unused.
    marked_.assign(cards_.size() + 1, false);
    int width = 0;
    int height = 0;
    if (!cards_.empty()) {
        const std::int16_t first = cards_.front().card;
        const int d = Cards[first].deck;
        // The back and empty pictures come from the first listed card's deck, and only when that
        // deck is a valid slot.
        if (IsDeckSlot(d)) {
            backPicture_ = Game.backImages[d];
            emptyPicture_ = Game.discardImages[d];
            fitEmpty_ = Game.decks[d].resize != kFalse;
        }
    }
    for (const Listed& listed : cards_) {
        controls::ImageInfo info;
        info.ReadImageInfo(GameImagePath(Cards[listed.card].image));
        width = std::max<int>(width, info.ImageWidth());
        height = std::max<int>(height, info.ImageHeight());
    }
    // Each side is the largest image dimension in pixels, at least 20, turned into twips.
    width = platform::TwipsFromPixelsX(std::max(width, 20));
    height = platform::TwipsFromPixelsY(std::max(height, 20));

    for (int k = 0; k < 2; ++k) {
        const auto i = static_cast<std::size_t>(k);
        DiscardPile[i] = std::make_unique<controls::TranspImg>(form.Handle());
        cPos[i] = std::make_unique<platform::Label>(form.Handle());
        handIcon[i] = std::make_unique<platform::PictureBox>(form.Handle());
        controls::TranspImg& picture = *DiscardPile[i];
        picture.MaskColor(DeckMaskColour(deck));
        // Picture k starts kGap plus k widths and gaps from the left: with a width of 1500,
        // picture 1 starts at 1700.
        picture.Surface().Move(kGap + k * (width + kGap), kGap, width, height);
        picture.Surface().SetVisible(true);
        cPos[i]->Move(kGap + k * (width + kGap), kGap + height + 50, width, 250);
        cPos[i]->SetAlignment(2);
        // The mark icon is 240 twips square, centred on the picture near its bottom.
        handIcon[i]->Move(kGap + k * (width + kGap) + width / 2 - 120, kGap + height - 300, 240, 240);
        handIcon[i]->SetBackColor(platform::MakeColour(255, 255, 0));
        handIcon[i]->SetVisible(false);
        picture.MouseUp = [this, k](std::int16_t button, std::int16_t, platform::PixelPoint) {
            if (button != platform::keys::kLeftButton) return;
            if (k == 0)
                StepForward();
            else
                StepBack();
        };
        picture.MouseDown = [this, k](std::int16_t button, std::int16_t, platform::PixelPoint) {
            if (button == platform::keys::kRightButton) MarkMenu(k);
        };
    }
    // The button sits 10 twips below the position labels and spans both pictures.
    const int buttonTop = kGap + height + 50 + 250 + 10;
    const int formWidth = 2 * width + 3 * kGap;
    ConfirmGetCards.Move(kGap, buttonTop, formWidth - 2 * kGap, 400);
    ConfirmGetCards.SetCaption("Select the cards to draw and then click here");
    ConfirmGetCards.OnClick = [this] { ConfirmGetCards_Click(); };
    const bool marking = MayMark();
    ConfirmGetCards.SetVisible(marking);
    form.Resize(formWidth + 240, buttonTop + 400 + kGap + 500);
    Move2HandMenuItem.OnClick = [this] {
        if (menuPosition_ < 1 || menuPosition_ > Count()) return;
        const auto at = static_cast<std::size_t>(menuPosition_);
        // markedCount_ follows each toggle, so Refresh and the confirm click need no recount.
        marked_[at] = !marked_[at];
        markedCount_ += marked_[at] ? 1 : -1;
        Refresh();
    };
    form.SetBackColor(game_.Table().BasePict.BackColor());
    current_ = 1;
    // Starting at position 1 puts the first card on the left and the empty picture on the right.
    ShowAt(0, 1);
    ShowAt(1, 0);
    Refresh();
}

ShowCardsForm::~ShowCardsForm() = default;

std::int16_t ShowCardsForm::CardAt(int position) const {
    // Positions count from 1; anything outside the list gives card 0.
    if (position < 1 || position > Count()) return 0;
    return cards_[static_cast<std::size_t>(position - 1)].card;
}

bool ShowCardsForm::Marked(int position) const {
    return position >= 1 && position <= Count() && marked_[static_cast<std::size_t>(position)];
}

bool ShowCardsForm::MayMark() const {
    const CardActions* actions = game_.Table().cardActions.get();
    if (actions && actions->TakeCard != kFalse) return true;
    return IsDeckSlot(deck_) && Game.decks[deck_].chooseCardFromDrawDeck != kFalse;
}

void ShowCardsForm::ShowAt(int picture, int position) {
    controls::TranspImg& image = *DiscardPile[static_cast<std::size_t>(picture)];
    const std::int16_t card = CardAt(position);
    if (card == 0) {
        image.loadNewPicture(emptyPicture_, true, fitEmpty_);
        return;
    }
    const CardActions* actions = game_.Table().cardActions.get();
    // With ShowHidden every card shows the back picture; the empty position shows the deck's
    // discard picture, fitted when the deck is set to resize.
    const bool hidden = actions && actions->ShowHidden != kFalse;
    image.loadNewPicture(hidden ? backPicture_ : GameImagePath(Cards[card].image), true);
}

void ShowCardsForm::StepForward() {
    // Stepping stops one past the end. With three cards, current_ 3 becomes 4, which shows card 3
    // on the right and the empty picture on the left; a further click does nothing.
    if (current_ > Count()) return;
    current_ = std::max(current_, 0) + 1;
    ShowAt(1, current_ - 1);
    ShowAt(0, current_);
    Refresh();
}

void ShowCardsForm::StepBack() {
    // current_ never drops below 1, where picture 1 shows the empty picture.
    if (current_ < 2) return;
    --current_;
    ShowAt(0, current_);
    ShowAt(1, current_ - 1);
    Refresh();
}

void ShowCardsForm::MarkMenu(int picture) {
    const CardActions* actions = game_.Table().cardActions.get();
    // Wider than MayMark: the menu also opens when the deck allows choosing from its discard pile,
    // though the button and icons show only with TakeCard or choosing from the draw deck.
    const bool allowed = (actions && actions->TakeCard != kFalse) ||
                         (IsDeckSlot(deck_) && (Game.decks[deck_].chooseCardFromDiscardPile != kFalse ||
                                                Game.decks[deck_].chooseCardFromDrawDeck != kFalse));
    if (!allowed) return;
    // Picture 0 stands for current_ and picture 1 for current_ - 1; an empty picture opens no
    // menu.
    menuPosition_ = picture == 0 ? current_ : current_ - 1;
    if (menuPosition_ < 1 || menuPosition_ > Count()) return;
    form.PopupMenu(BaseMenu);
}

void ShowCardsForm::Refresh() {
    const bool marking = MayMark();
    for (int k = 0; k < 2; ++k) {
        const auto i = static_cast<std::size_t>(k);
        const int position = k == 0 ? current_ : current_ - 1;
        if (position < 1 || position > Count()) {
            cPos[i]->SetCaption("");
            handIcon[i]->SetVisible(false);
        } else {
            cPos[i]->SetCaption(std::to_string(position));
            // The icon needs both marking allowed and the position marked.
            handIcon[i]->SetVisible(marking && Marked(position));
        }
    }
    if (markedCount_ == 0)
        ConfirmGetCards.SetCaption("Select the cards to draw and then click here");
    else if (markedCount_ == 1)
        ConfirmGetCards.SetCaption("Move the selected card to hand");
    else
        ConfirmGetCards.SetCaption("Move the selected cards (" + std::to_string(markedCount_) + ") to hand");
}

bool ShowCardsForm::StillListed(int position) const {
    // Expects position within 1..Count. A card is still listed only while its owner, pile
    // position, discard flag and control all match the snapshot.
    const Listed& listed = cards_[static_cast<std::size_t>(position - 1)];
    const CardRecord& c = Cards[listed.card];
    return c.owner == listed.owner && c.pilePosition == listed.pilePosition &&
           c.inDiscardPile == listed.inDiscardPile && c.controlIndex == listed.controlIndex;
}

void ShowCardsForm::ConfirmGetCards_Click() {
    if (markedCount_ == 0) {
        ShowMsg("Please select one or more cards (right-click to open the menu)");
        return;
    }
    // The game the window belongs to, for what follows its close.
    RunningGame& game = game_;
    std::string takenList;
    std::int16_t lastDeck = -1;
    int taken = 0;
    const std::int16_t player = Game.CurrentPlayer;
    // Where the server orders the table, each card is taken when the server returns its take: the
    // hand fills only then.
    const bool later = Outbox().Defers();
    for (int position = 1; position <= Count(); ++position) {
        if (!Marked(position)) continue;
        // The limit counts cards already on their way to the hand. The loop stops at the first
        // card over it, and the cards left are still marked.
        if (HandAtLimit(player, Outbox().CardsComingToHand())) {
            ShowMsg("You cannot draw another card (max hand size " + std::to_string(Game.handSize) +
                    " cards)");
            break;
        }
        // A card that left its place since the list was made (taken already, or moved by the
        // other side while the window was open) is not taken again.
        if (!StillListed(position)) continue;
        // lastDeck ends as the deck of the last card taken, and the draw below is sent for that
        // deck alone.
        const std::int16_t card = CardAt(position);
        lastDeck = Cards[card].deck;
        // taken is also each card's order among the takes and is passed to TakePileCardToTable:
        // the second card taken gets 2.
        ++taken;
        if (later && Game.external_hand != kFalse) {
            Outbox().SendCardToHand(card, -1, player);
            Outbox().WhenReturned([card] {
                MoveCardToHandWindow(card, -1);
                MarkTakenFromPile(card);
            });
        } else if (later) {
            // Sent at (0, 0); the card's table place is sent only when the take returns.
            Outbox().SendCardToWindowHand(card, 0, 0, player);
            Outbox().WhenReturned([card, player, taken] {
                // The returned take is dropped when no table is current by then.
                if (CurrentTable())
                    SendPlaceOfCard(TakePileCardToTable(card, player, static_cast<std::int16_t>(taken)));
            });
        } else if (Game.external_hand != kFalse) {
            MoveCardToHandWindow(card, -1);
            MarkTakenFromPile(card);
            Outbox().SendCardToHand(card, -1, player);
        } else {
            // The new control's place is what is sent, or (0, 0) when it has no image.
            const std::int16_t control = TakePileCardToTable(card, player, static_cast<std::int16_t>(taken));
            const controls::TranspImg* image = game.Table().crd(control);
            Outbox().SendCardToWindowHand(card, image ? image->Surface().Left() : 0,
                                          image ? image->Surface().Top() : 0, player);
        }
        // The loop below reads takenList back in groups of three characters, one group per card.
        takenList += Padded3(card);
        // Only taken cards lose their mark; a card skipped by StillListed stays marked.
        marked_[static_cast<std::size_t>(position)] = false;
        --markedCount_;
        // The take may have closed or replaced this window.
        if (game.viewer.get() != this) return;
    }
    if (taken > 0 && IsDeckSlot(lastDeck)) {
        std::vector<std::int16_t> cards;
        for (std::size_t at = 0; at + 3 <= takenList.size(); at += 3)
            cards.push_back(static_cast<std::int16_t>(std::atoi(takenList.substr(at, 3).c_str())));
        Outbox().SendSelectedDraw(lastDeck, cards);
        // settle captures the deck and the count by value, so it needs nothing of the window.
        const auto settle = [deck = lastDeck, taken] {
            CloseDrawPileGaps(deck, Game.nextDrawPositions[deck]);
            SettlePileTakes(deck);
            AddLogEntry((taken == 1 ? std::string("One card drawn from ")
                                    : std::to_string(taken) + " cards drawn from ") +
                        DeckDisplayName(deck));
            UpdateDeckCountCaption(deck);
        };
        // When sending is deferred, settle waits for the returned draw; otherwise it runs now, and
        // only while this window is still the game's viewer.
        if (later)
            Outbox().WhenReturned(settle);
        else if (game.viewer.get() == this)
            settle();
        if (game.viewer.get() != this) return;
    }
    Refresh();
    // Reached after every pass that did not return early, even one that took nothing, so the
    // window closes then.
    form.Unload();
}
