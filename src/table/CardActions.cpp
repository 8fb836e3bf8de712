// The card actions object: its menus wired to their actions, the table's cards, decks and
// discard piles wired to the mouse handlers, and the card an element shows (the other rooms of the
// card actions are listed in CardActions.h).
#include "table/CardActions.h"
#include "state/CardTransitions.h"

#include "table/DiscardPileForm.h"
#include "table/HandCards.h"
#include "table/HandForm.h"
#include "table/MainForm.h"
#include "table/RunningGame.h"
#include "table/ShowCardsForm.h"
#include "table/ZoomForm.h"

#include <cstdlib>

// Null both when no table window is current and when the current table holds no actions object, so
// callers running between games must check it.
CardActions* CurrentActions() {
    MainForm* table = CurrentTable();
    return table ? table->cardActions.get() : nullptr;
}

// The table must outlive this object: table_ and the lambdas placed on the table's controls keep
// using both the table and this.
CardActions::CardActions(MainForm& table)
    : SelectionRectangle(table.BasePict.Handle()), table_(table), zoom_(std::make_unique<ZoomForm>()) {
    // These items start hidden and stay off the card menu until other code shows them, as
    // BuildEffectMenu does for EffectMenu.
    for (auto* hidden :
         {&InvertCardMenuItem, &MoveToHandMenuAction, &InfoMenuItem, &Move2BottomOfDrawDeckItem, &GiveToMenu,
          &PutBackAndReshuffle, &EffectMenu, &DiscardAllBtn, &FlipAllMenuItem})
        hidden->SetVisible(false);
    // Seats count from 1, so giveTo[0] stays null. Each item's index and click carry its seat, so
    // the third item calls giveTo_Click(3).
    for (int seat = 1; seat <= kMaxPlayers; ++seat) {
        giveTo[static_cast<std::size_t>(seat)] = std::make_unique<platform::Menu>(GiveToMenu);
        giveTo[static_cast<std::size_t>(seat)]->SetIndex(seat);
        giveTo[static_cast<std::size_t>(seat)]->OnClick = [this, seat] { giveTo_Click(seat); };
    }
    // Item k stands for effect slot k+1 (BuildEffectMenu fills effect[k-1] from slot k) and its
    // click passes the zero-based k.
    for (int k = 0; k < kEffectSlots; ++k) {
        effect[static_cast<std::size_t>(k)] = std::make_unique<platform::Menu>(EffectMenu);
        effect[static_cast<std::size_t>(k)]->SetIndex(k);
        effect[static_cast<std::size_t>(k)]->OnClick = [this, k] { effect_Click(k); };
    }
    RotateCrd.OnClick = [this] { RotateCrd_Click(); };
    InvertCardMenuItem.OnClick = [this] { InvertCardMenuItem_Click(); };
    Flip.OnClick = [this] { Flip_Click(); };
    DiscardAction.OnClick = [this] { DiscardCardProcedure(); };
    EliminateAction.OnClick = [this] { EliminateAction_Click(); };
    MoveToHandMenuAction.OnClick = [this] { MoveToHandMenuAction_Click(); };
    TakeCardMenuItem.OnClick = [this] { TakeCardMenuItem_Click(); };
    InfoMenuItem.OnClick = [this] { InfoMenuItem_Click(); };
    Move2BottomOfDrawDeckItem.OnClick = [this] { Move2BottomOfDrawDeckItem_Click(); };
    PutBackAndReshuffle.OnClick = [this] { PutBackAndReshuffle_Click(); };
    DiscardAllBtn.OnClick = [this] { DiscardAllSelectedCards(); };
    FlipAllMenuItem.OnClick = [this] { FlipAllMenuItem_Click(); };
    DisplayDrawDeckMenuItem.OnClick = [this] { DisplayDrawDeckMenuItem_Click(); };
    ReshuffleDrawDeckMenuItem.OnClick = [this] { ReshuffleDrawDeckMenuItem_Click(); };
    // MenuDeck is -1 while no pile has been picked, and then the click shows nothing.
    DisplayDrawPileItem.OnClick = [this] {
        if (MenuDeck != -1) ShowDiscardPile(MenuDeck);
    };
    ReshuffleAction.OnClick = [this] { ReshuffleAction_Click(); };
    DrawLastDiscardItem.OnClick = [this] { DrawLastDiscardItem_Click(); };
    MoveLastDiscard2Bottom.OnClick = [this] { MoveLastDiscard2Bottom_Click(); };

    // The rubber band rectangle stays hidden until a drag on the bare table draws it.
    SelectionRectangle.SetVisible(false);
    SelectionRectangle.SetBorderWidth(1);

    // The table window wires its own card events (the balloon, the panel); the actions come first.
    for (int index : table.crd.Indexes())
        WireCard(index, *table.crd(index));
    // The handler installed before this one runs first, so the table's own MouseMove exists by the
    // time WireCard wraps it. Keeping it in `previous` stops it from being lost when OnLoaded is
    // replaced.
    auto previous = table.crd.OnLoaded;
    table.crd.OnLoaded = [this, previous](int index, controls::TranspImg& card) {
        if (previous) previous(index, card);
        WireCard(index, card);
    };
    // WireDeck wires both the draw pile and the discard pile of a deck index. Loading either one
    // rewires both, and a pile that is not loaded is passed over.
    for (int deck : table.DeckImg.Indexes())
        WireDeck(deck);
    table.DeckImg.OnLoaded = [this](int deck, controls::TranspImg&) { WireDeck(deck); };
    table.DiscardImg.OnLoaded = [this](int deck, controls::TranspImg&) { WireDeck(deck); };
    table.EndGameBtn.Click = [this] { EndGameBtn_Click(); };
    table.BasePict.OnMouseDown = [this](const platform::MouseEvent& e) {
        BasePict_MouseDown(e.button, e.x, e.y);
    };
    table.BasePict.OnMouseMove = [this](const platform::MouseEvent& e) { BasePict_MouseMove(e.x, e.y); };
    table.BasePict.OnMouseUp = [this](const platform::MouseEvent& e) {
        BasePict_MouseUp(e.button, e.x, e.y);
    };
    table.BasePict.OnDragDrop = [](const platform::DragEvent& e) { BasePict_DragDrop(e.source, e.x, e.y); };
    // The table is captured by reference, which is sound only while it outlives this object.
    OpenDiscardWindow = [&table](std::int16_t deck) { DiscardForm::Open(table.Running(), deck); };
}

// Closes the running game's viewer, discard pile window and hand window together with the actions
// object.
CardActions::~CardActions() {
    RunningGame& game = table_.Running();
    game.viewer.reset();
    game.discardPile.reset();
    DestroyHandForm(game);
}

// MouseDown, MouseUp and DblClick are replaced outright. The table's earlier MouseMove is kept as
// `hover` and runs only when crd_MouseMove returns true.
void CardActions::WireCard(int index, controls::TranspImg& card) {
    auto hover = card.MouseMove;
    card.MouseDown = [this, index](std::int16_t button, std::int16_t shift, platform::PixelPoint at) {
        crd_MouseDown(index, button, shift, at);
    };
    card.MouseMove = [this, index, hover](std::int16_t button, std::int16_t shift, platform::PixelPoint at) {
        if (crd_MouseMove(index, button, shift, at) && hover) hover(button, shift, at);
    };
    card.MouseUp = [this, index](std::int16_t button, std::int16_t shift, platform::PixelPoint at) {
        crd_MouseUp(index, button, shift, at);
    };
    card.DblClick = [this, index] { crd_DblClick(index); };
    // A hand card dropped on a card lands on the table all the same.
    card.Surface().OnDragDrop = [&card](const platform::DragEvent& e) {
        // Drop points arrive relative to the card's surface and are shifted by its position: a
        // drop 50 into a card whose surface stands at left 1000 reaches the table at 1050.
        BasePict_DragDrop(e.source, card.Surface().Left() + e.x, card.Surface().Top() + e.y);
    };
}

// Either image may be missing for a deck, and each one found is wired independently.
void CardActions::WireDeck(int deck) {
    const auto d = static_cast<std::int16_t>(deck);
    if (controls::TranspImg* pile = table_.DeckImg(deck)) {
        pile->MouseDown = [this, d](std::int16_t button, std::int16_t, platform::PixelPoint at) {
            DeckImg_MouseDown(d, button, at);
        };
        pile->MouseMove = [this, d](std::int16_t, std::int16_t, platform::PixelPoint at) {
            DeckImg_MouseMove(d, at);
        };
        // Releasing any button on the draw pile clears PressedDeck back to -1, meaning none.
        pile->MouseUp = [this](std::int16_t, std::int16_t, platform::PixelPoint) { PressedDeck = -1; };
        pile->DblClick = [this, d] { DeckImg_DblClick(d); };
    }
    if (controls::TranspImg* discard = table_.DiscardImg(deck)) {
        discard->MouseDown = [this, d](std::int16_t button, std::int16_t, platform::PixelPoint at) {
            DiscardImg_MouseDown(d, button, at);
        };
        discard->MouseMove = [this, d](std::int16_t, std::int16_t, platform::PixelPoint at) {
            DiscardImg_MouseMove(d, at);
        };
        discard->MouseUp = [this, d](std::int16_t button, std::int16_t, platform::PixelPoint) {
            DiscardImg_MouseUp(d, button);
        };
        discard->DblClick = [this, d] { ShowDiscardPile(d); };
    }
}

// An element with no loaded control gives 0, the value the bodies treat as no card. Otherwise the
// card comes from CardOnTableControl.
std::int16_t CardActions::CardOfElement(std::int16_t element) const {
    return table_.crd(element) ? CardOnTableControl(element) : std::int16_t{0};
}
