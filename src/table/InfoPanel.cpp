/*
 * Keeps the info panel at the table's right edge. It reads the INFOPANEL settings into the running
 * game, where the other functions read them back. Layout places the zoom picture, the card
 * description, the hand-size labels with their card icons, and two rows of tool buttons.
 * ShowCardInfo refreshes the zoom and description for one card, caching the zoomed card and its
 * picture path in the game. UpdateHandSizeCaptions refreshes each seat's caption and the number of
 * icons it shows.
 */
#include "table/InfoPanel.h"

#include "common/GraphicsMgmt.h"
#include "common/Helpers.h"
#include "common/Numbers.h"
#include "platform/Codec.h"
#include "platform/Files.h"
#include "state/CaptionMgmt.h"
#include "state/DecksMgmt.h"
#include "state/GameMgmt.h"
#include "state/HandMgmt.h"
#include "state/Helpers.h"
#include "table/MainForm.h"
#include "table/RunningGame.h"
#include "table/TableSetup.h"

#include <algorithm>

namespace {

// Shown when the card has no key, is hidden from this seat, or its info file reads empty.
const char* const kNoInfo = "No info is available on the card";
// The room kept clear at the panel's right edge, and the closest two hand icons come (twips).
constexpr int kIconMargin = 60;
constexpr int kNarrowestIconStep = 30;

// Only "TRUE" in any case counts; "1", "yes" or an empty value are false.
bool IsTrue(const std::string& value) {
    return platform::AnsiEqualNoCase(value, "TRUE");
}

// A negative or unreadable leading number becomes 0.
std::int16_t Positive(const std::string& value) {
    return std::max<std::int16_t>(0, LeadingInt16(value));
}

const InfoPanelSettingsRecord& SettingsOf(MainForm& table) {
    return table.Running().infoPanel;
}

bool HandLabelsShown(MainForm& table) {
    return SettingsOf(table).showHandSize != kFalse && Game.external_hand != kFalse;
}

// Clamped to 0 to kMaxPlayers, so loops over seats never pass the label and player arrays.
int Players() {
    return std::clamp<int>(Game.playerCount, 0, kMaxPlayers);
}

// The seat's name followed by its hand count in brackets: a seat holding seven cards reads "name
// (7)".
std::string HandCaption(int seat) {
    return Game.players[seat].name + " (" + std::to_string(CountHandCards(static_cast<std::int16_t>(seat))) +
           ")";
}

// A seat's icons are elements (seat - 1) x 12 to (seat - 1) x 12 + 11 of the icon array.
int IconIndex(int seat, int k) {
    return (seat - 1) * kHandIcons + (k - 1);
}

} // namespace

// Starts from a fresh record, so any key the file lacks keeps that record's default. showHandSize
// holds "top,left,colour"; a left below 1 becomes 20, and hideHandIcons is read only when
// showHandSize is present. Clearing the zoom cache makes the next ShowCardInfo load its picture.
void ReadInfoPanelSettings(MainForm& table, const std::string& file) {
    InfoPanelSettingsRecord s;
    const auto key = [&](const char* name) { return GetIni("INFOPANEL", name, file); };
    s.width = Positive(key("width"));
    s.showZoom = ToFlag(IsTrue(key("showZoom")));
    s.showInfo = ToFlag(IsTrue(key("showInfo")));
    s.showToolbar = ToFlag(IsTrue(key("showToolbar")));
    if (const std::string hand = key("showHandSize"); !hand.empty()) {
        s.showHandSize = kTrue;
        const auto fields = GetFields(hand, 3, ",");
        s.handTop = LeadingInt16(fields[0]);
        s.handLeft = LeadingInt16(fields[1]);
        if (s.handLeft < 1) s.handLeft = 20;
        s.handColour = fields[2];
        s.hideHandIcons = ToFlag(IsTrue(key("hideHandIcons")));
    }
    s.background = key("background");
    s.cardInfoPosY = Positive(key("CardInfoPosY"));
    s.maxHeightForCardInfo = Positive(key("maxHeightForCardInfo"));
    s.minHeightForCardInfo = Positive(key("minHeightForCardInfo"));
    RunningGame& game = table.Running();
    game.infoPanel = s;
    game.zoomedCard = 0;
    game.zoomedPicture.clear();
}

void LayoutInfoPanel(MainForm& table) {
    const InfoPanelSettingsRecord& s = SettingsOf(table);
    // A zero width hides the panel, and nothing else in it is laid out.
    if (s.width == 0) {
        table.InfoPanel.SetVisible(false);
        return;
    }
    const int W = table.Window().ScaleWidth();
    const int H = table.Window().ScaleHeight();
    table.InfoPanel.Move(W - s.width, 0, s.width, H);
    if (!s.background.empty()) {
        const auto back = static_cast<platform::Colour>(ParseColour(s.background));
        table.InfoPanel.SetBackColor(back);
        table.InfoPanel.Cls();
        // The description stays readable on a dark panel.
        const int light = platform::RedOf(back) * 3 + platform::GreenOf(back) * 6 + platform::BlueOf(back);
        table.CardInfoLabel.SetForeColor(light < 1280 ? platform::MakeColour(255, 255, 255) : 0);
    }
    table.InfoPanel.SetVisible(true);
    table.InfoPanel.ZOrder(true);

    controls::TranspImg& zoom = table.ZoomImg;
    zoom.Surface().SetVisible(s.showZoom != kFalse);
    // Centred on the panel, then 50 twips further right, 120 twips from its top.
    if (s.showZoom) zoom.Surface().Move((s.width - zoom.Surface().Width()) / 2 + 50, 120);

    platform::Label& info = table.CardInfoLabel;
    info.SetVisible(s.showInfo != kFalse);
    if (s.showInfo) {
        const int top = s.cardInfoPosY > 0 ? s.cardInfoPosY : info.Top();
        // Half the window, less what the tool bar or the panel's margin takes.
        int height = H / 2 - (s.showToolbar ? 2100 : 1200);
        if (s.maxHeightForCardInfo > 0) height = std::min<int>(height, s.maxHeightForCardInfo);
        if (s.minHeightForCardInfo > 0) height = std::max<int>(height, s.minHeightForCardInfo);
        info.Move(100, top, std::max(0, s.width - 200), std::max(0, height));
    }
    if (s.showHandSize) DrawHandIcons(table);
    if (s.showToolbar) LayoutToolBar(table);
}

// Eight buttons in two rows of four, ending 50 twips above hsb's top, rows and columns 20 twips
// apart. A 1500-twip panel gives buttons (1500 - 160) / 4 = 335 wide; narrower panels still get
// 300.
void LayoutToolBar(MainForm& table) {
    const int panelWidth = SettingsOf(table).width;
    if (panelWidth <= 0) return;
    controls::cpvButton* rows[2][4] = {
        {&table.addNumMarker, &table.addGraphMakerBtn, &table.diceRollerBtn, &table.showNotesBtn},
        {&table.saveGameBtn, &table.reportBtn, &table.EndGameBtn, &table.showHandAreaBtn},
    };
    // Four buttons share the panel's width between margins of 50 twips.
    const int width = std::max(300, (panelWidth - 100 - 3 * 20) / 4);
    const int height = table.addNumMarker.Surface().Height();
    int top = table.hsb.Top() - 2 * height - 50;
    for (auto& row : rows) {
        int left = 50;
        for (controls::cpvButton* button : row) {
            button->Surface().Move(left, top, width, height);
            button->Surface().SetVisible(true);
            left += button->Surface().Width() + 20;
        }
        top += height + 20;
    }
}

void ShowCardInfo(MainForm& table, std::int16_t card) {
    if (!CardTable::Contains(card)) return;
    RunningGame& game = table.Running();
    const InfoPanelSettingsRecord& s = game.infoPanel;
    const CardRecord& c = Cards[card];
    // Another seat's card in a hand or face down keeps its face and its description hidden.
    const bool hidden =
        c.owner != Game.CurrentPlayer && (IsCardInHand(c.controlIndex, card) || c.faceShown == kFalse);
    if (s.showZoom) {
        const bool validDeck = c.deck >= 0 && c.deck < kMaxDecks;
        // A hidden card zooms its deck's back picture, or an empty path when its deck index is out
        // of range.
        const std::string path =
            hidden ? (validDeck ? Game.backImages[c.deck] : std::string()) : GameImagePath(c.image);
        // The picture is reloaded only when the card or the path changed.
        if (card != game.zoomedCard || path != game.zoomedPicture) {
            // The card's see-through colour shows the panel, as the card on the table shows the felt.
            table.ZoomImg.MaskColor(DeckMaskColour(c.deck));
            table.ZoomImg.loadNewPicture(path, true);
            game.zoomedCard = card;
            game.zoomedPicture = path;
        }
    }
    if (s.showInfo) {
        const std::string info = c.key.empty() || hidden ? std::string() : ReadCardInfoFile(c.key);
        std::string text = kNoInfo;
        if (!info.empty()) {
            // Field 1 of the info becomes the heading, with a blank line before the description.
            text = GetField(info, 1, "|") + "\r\n\r\n" + CardInfoDescription(info);
        }
        table.CardInfoLabel.SetCaption(text);
    }
}

// The icon picture is crdIcon.jpg in the game's folder, loaded once and shared by every icon.
// Labels and icons are loaded on demand; the first label sits at handTop and each later one 180
// twips below the previous label's bottom. Visibility of the icons is left to the
// UpdateHandSizeCaptions call at the end.
void DrawHandIcons(MainForm& table) {
    if (!HandLabelsShown(table)) return;
    const InfoPanelSettingsRecord& s = SettingsOf(table);
    const auto colour = static_cast<platform::Colour>(ParseColour(s.handColour));
    const std::string iconPath = platform::ProgramFolder() + "\\" + Game.directory + "\\crdIcon.jpg";
    const auto icon = FileExists(iconPath) ? platform::Picture::LoadShared(iconPath) : std::nullopt;
    int top = s.handTop;
    for (int p = 1; p <= Players(); ++p) {
        platform::Label* label = table.HandLabel(p - 1);
        if (!label) label = table.HandLabel.Load(p - 1);
        if (!label) continue;
        if (p > 1) {
            const platform::Label* previous = table.HandLabel(p - 2);
            top = previous->Top() + previous->Height() + 180;
        }
        label->SetForeColor(colour);
        label->SetCaption(HandCaption(p));
        label->Move(s.handLeft, top);
        label->SetVisible(true);
        if (s.hideHandIcons || !icon) continue;
        for (int k = 1; k <= kHandIcons; ++k) {
            const int index = IconIndex(p, k);
            platform::Image* image = table.HandIcon(index);
            if (!image) image = table.HandIcon.Load(index);
            if (image) image->SetPicture(*icon);
        }
        PlaceHandIcons(table, p, kHandIcons);
    }
    UpdateHandSizeCaptions();
}

// Every icon of the seat is placed, but the step is worked out for the shown count only. With a
// 3000-twip panel, icons starting at 1500 and 300 wide, room is 1140. Five icons need 4 × 320 =
// 1280, so the step shrinks to 1140 / 4 = 285. Twelve icons get 103, and any room that would give
// less than 30 still gets a step of 30.
void PlaceHandIcons(MainForm& table, int seat, int shown) {
    const platform::Label* label = table.HandLabel(seat - 1);
    const platform::Image* first = table.HandIcon(IconIndex(seat, 1));
    if (!label || !first) return;
    const int left = label->Left() + label->Width() + 80;
    const int width = first->Width();
    // In a row right of the label, 20 twips apart; a row that would pass the panel's right edge
    // closes up (the icons lie over each other like a fanned hand) so that the last shown ends
    // inside the panel.
    int step = width + 20;
    const int room = SettingsOf(table).width - kIconMargin - left - width;
    if (shown > 1 && room < (shown - 1) * step) step = std::max(kNarrowestIconStep, room / (shown - 1));
    for (int k = 1; k <= kHandIcons; ++k)
        if (platform::Image* image = table.HandIcon(IconIndex(seat, k)))
            image->Move(left + (k - 1) * step, label->Top() - 60);
}

// The window title follows the hand counts whenever the directive is set, even with the labels
// off.
void UpdateHandSizeCaptions() {
    RunningGame* game = CurrentGame();
    if (!game) return;
    MainForm& table = game->Table();
    if (GetBoolDirective("GAME", "showAdversaryHandOnCaption", false)) UpdateTitle();
    if (!HandLabelsShown(table)) return;
    for (int p = 1; p <= Players(); ++p) {
        platform::Label* label = table.HandLabel(p - 1);
        if (!label) continue;
        label->SetCaption(HandCaption(p));
        if (game->infoPanel.hideHandIcons) continue;
        const int cards = CountHandCards(static_cast<std::int16_t>(p));
        // The caption's width and the count decide where the icons lie.
        PlaceHandIcons(table, p, std::clamp(cards, 1, kHandIcons));
        for (int k = 1; k <= kHandIcons; ++k)
            if (platform::Image* image = table.HandIcon(IconIndex(p, k))) image->SetVisible(k <= cards);
    }
}
