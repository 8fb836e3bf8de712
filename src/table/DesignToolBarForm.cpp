/*
 * Builds the design bar as a column of option buttons, one for "No seat" and one per seat, above
 * three tool buttons, and hands the chosen seat to the table's design mouse. On load, seats beyond
 * the player count are hidden, no option is set, and the buttons move up under the last shown
 * seat. SetPlayerArea turns the chosen seat into placedArea_, which DesignArea_MouseDown and
 * DesignArea_MouseMove then resize in PlayerAreas. The caller owns the drawing flag, so a press
 * must come before the moves it governs. TableLayoutOf reads the window, decks, markers and cards
 * for SaveLayout.
 */
#include "table/DesignToolBarForm.h"

#include "common/Helpers.h"
#include "common/Messages.h"
#include "common/Numbers.h"
#include "state/CardTransitions.h"
#include "state/MarkersMgmt.h"
#include "state/PlayerMgmt.h"
#include "state/TableView.h"
#include "table/MainForm.h"
#include "table/MarkerForm.h"
#include "table/TableMarkers.h"
#include "table/ToolBarForm.h"

#include <algorithm>

namespace {

// Each option's height is also the step between options: seat 3's option starts at 60 + 3 * 285 =
// 915.
constexpr int kOptionHeight = 285;
constexpr int kWidth = 2400;

} // namespace

DesignToolBarForm::DesignToolBarForm(MainForm& table) : table_(table) {
    form.SetCaption("Design");
    CloseOnEscape(form);
    int top = 60;
    // This makes kMaxPlayers + 1 options, filling options_ exactly. Option 0 gets no click
    // handler, so choosing it loads no stored area.
    for (int seat = 0; seat <= kMaxPlayers; ++seat) {
        auto option = std::make_unique<platform::OptionButton>(form.Handle());
        option->Move(120, top, kWidth - 240, kOptionHeight);
        option->SetCaption(seat == 0 ? "No seat" : "Seat " + std::to_string(seat));
        if (seat > 0) {
            option->SetForeColor(static_cast<platform::Colour>(SeatColour(seat)));
            option->OnClick = [this, seat] { plaSelected_Click(seat); };
        }
        options_[static_cast<std::size_t>(seat)] = std::move(option);
        top += kOptionHeight;
    }
    DressToolButton(GraphMrk, "Markers", 120, 0);
    DressToolButton(NewMarkerNumBtn, "Counter", 120 + kToolButtonWidth + kToolButtonGap, 0);
    DressToolButton(Save, "Save layout", 120, 0, 2);
    // This first layout makes room for every seat; Form_Load lays the buttons out again once the
    // player count is known.
    PlaceButtons(kMaxPlayers);

    GraphMrk.Click = [this] { GraphMrk_Click(); };
    NewMarkerNumBtn.Click = [] { NewMarkerNumProc("", -1, -1, ""); };
    Save.Click = [this] { Save_Click(); };
    form.OnLoad = [this] { Form_Load(); };
}

DesignToolBarForm::~DesignToolBarForm() = default;

// With seats = 4, the buttons' top is 60 + 5 * 285 + 60 = 1545. Save sits one button height and
// one gap lower, and the client area covers both rows plus 120.
void DesignToolBarForm::PlaceButtons(int seats) {
    // The buttons stand below the options of the game's seats.
    const int top = 60 + (seats + 1) * kOptionHeight + 60;
    GraphMrk.Surface().SetTop(top);
    NewMarkerNumBtn.Surface().SetTop(top);
    Save.Surface().SetTop(top + kToolButtonHeight + kToolButtonGap);
    form.SetClientSize(kWidth, top + 2 * kToolButtonHeight + kToolButtonGap + 120);
}

// Callers in this file pass only 0 to kMaxPlayers and dereference the result without a check.
platform::OptionButton* DesignToolBarForm::plaSelected(int seat) const {
    if (seat < 0 || seat > kMaxPlayers) return nullptr;
    return options_[static_cast<std::size_t>(seat)].get();
}

void DesignToolBarForm::Form_Load() {
    // The count is clamped so that a player count outside 0 to kMaxPlayers neither indexes past
    // the options nor shows seats that don't exist.
    const int players = std::clamp<int>(Game.playerCount, 0, kMaxPlayers);
    for (int seat = 1; seat <= kMaxPlayers; ++seat) {
        platform::OptionButton& option = *plaSelected(seat);
        if (seat <= players) option.SetCaption(Game.players[seat].name);
        option.SetVisible(seat <= players);
    }
    // Every option, "No seat" included, is cleared, so ChosenSeat returns 0 until the user picks a
    // seat.
    for (int seat = 0; seat <= kMaxPlayers; ++seat)
        plaSelected(seat)->SetValue(false);
    PlaceButtons(players);
}

// Only the visible seats are scanned, and the first one set wins. Choosing "No seat" yields 0
// because no seat option is then set.
int DesignToolBarForm::ChosenSeat() const {
    const int players = std::clamp<int>(Game.playerCount, 0, kMaxPlayers);
    for (int seat = 1; seat <= players; ++seat)
        if (plaSelected(seat)->Value()) return seat;
    return 0;
}

void DesignToolBarForm::plaSelected_Click(int seat) {
    // The seat's stored area is read from the "layout" key of its "PLAYER n" section in the
    // current game file. An empty value draws nothing.
    const std::string rect = GetIni("PLAYER " + std::to_string(seat), "layout", CurrentGameFile);
    if (!rect.empty()) SetPlayerAreaShape(static_cast<std::int16_t>(seat - 1), rect, kTrue);
}

bool DesignToolBarForm::SetPlayerArea() {
    const int seat = ChosenSeat();
    if (seat == 0) return false;
    // Areas are zero-based: seat 1 places area 0.
    placedArea_ = static_cast<std::int16_t>(seat - 1);
    ShowPlayerArea(placedArea_, kTrue);
    return true;
}

void DesignToolBarForm::GraphMrk_Click() {
    const int seat = ChosenSeat();
    if (seat == 0) {
        ShowMsg("Please select a player");
        return;
    }
    // This call takes the seat number itself, not the zero-based area index.
    FillMarkerList(table_, static_cast<std::int16_t>(seat));
}

void DesignToolBarForm::Save_Click() {
    SaveLayout(TableLayoutOf(table_));
}

void ShowDesignToolBar(MainForm& table) {
    // The bar is created once and then reused, so its docked flag carries over to later showings.
    if (!table.DesignToolBar) table.DesignToolBar = std::make_unique<DesignToolBarForm>(table);
    ShowTableBar(table.DesignToolBar->form, table.DesignToolBar->docked, table);
}

TableLayout TableLayoutOf(MainForm& table) {
    TableLayout layout;
    const platform::Form& window = table.Window();
    layout.window = {static_cast<double>(window.Top()), static_cast<double>(window.Left()),
                     static_cast<double>(window.Height()), static_cast<double>(window.Width())};
    // A missing image gives an empty rect rather than being skipped, so entry d of decks and
    // discards always belongs to deck d.
    const auto rectOf = [](const controls::TranspImg* image) {
        if (!image) return LayoutRect{};
        const platform::ControlSurface& s = image->Surface();
        return LayoutRect{static_cast<double>(s.Top()), static_cast<double>(s.Left()),
                          static_cast<double>(s.Height()), static_cast<double>(s.Width())};
    };
    for (int d = 0; d < std::clamp<int>(Game.deckCount, 0, kMaxDecks); ++d) {
        layout.decks.push_back(rectOf(table.DeckImg(d)));
        layout.discards.push_back(rectOf(table.DiscardImg(d)));
    }
    for (int i : table.markerNum.Indexes()) {
        const platform::ControlSurface& s = table.markerNum(i)->Surface();
        layout.numMarkers.push_back(
            {i, table.markerNum(i)->caption(), static_cast<double>(s.Top()), static_cast<double>(s.Left())});
    }
    for (int i : table.mrk.Indexes()) {
        const controls::TranspImg& marker = *table.mrk(i);
        const platform::ControlSurface& s = marker.Surface();
        // Image markers are numbered from 1 here, and their position is the control's corner moved
        // by the picture's origin offsets.
        layout.imageMarkers.push_back({i + 1, static_cast<double>(s.Top() + marker.GetOriginTop()),
                                       static_cast<double>(s.Left() + marker.GetOriginLeft())});
    }
    for (int i : table.crd.Indexes()) {
        const platform::ControlSurface& s = table.crd(i)->Surface();
        const std::int16_t card = CardOnTableControl(static_cast<std::int16_t>(i));
        // A control that holds no card (0) is saved with an empty card text.
        layout.cards.push_back({i, card == 0 ? std::string() : std::to_string(card),
                                static_cast<double>(s.Top()), static_cast<double>(s.Left())});
    }
    return layout;
}

void DesignArea_MouseDown(MainForm& table, bool& drawing, float x, float y) {
    DesignToolBarForm* bar = table.DesignToolBar.get();
    // Nothing happens without a bar, or while "No seat" is chosen.
    if (!bar || bar->plaSelected(0)->Value()) return;
    if (!bar->SetPlayerArea() || drawing) return;
    drawing = true;
    const std::int16_t area = bar->PlayerAreaBeingPlaced();
    PlayerAreaShape& shape = PlayerAreas[area];
    // The area starts as a visible 1 by 1 square at the rounded press point; moves then stretch
    // it.
    shape.top = RoundToInt32(y);
    shape.left = RoundToInt32(x);
    shape.height = 1;
    shape.width = 1;
    shape.visible = true;
    View().PlayerAreaChanged(area);
}

void DesignArea_MouseMove(MainForm& table, bool drawing, float x, float y) {
    DesignToolBarForm* bar = table.DesignToolBar.get();
    if (!drawing || !bar) return;
    const std::int16_t area = bar->PlayerAreaBeingPlaced();
    PlayerAreaShape& shape = PlayerAreas[area];
    const int right = RoundToInt32(x);
    const int bottom = RoundToInt32(y);
    // For an area at left 100, top 200, a mouse at (350, 260) gives width 250 and height 60. A
    // mouse at x 90 leaves the area unchanged.
    if (right <= shape.left || bottom <= shape.top) return;
    shape.height = bottom - shape.top;
    shape.width = right - shape.left;
    View().PlayerAreaChanged(area);
}
