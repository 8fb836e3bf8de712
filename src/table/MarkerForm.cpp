#include "table/MarkerForm.h"

#include "common/FaultMessages.h"
#include "common/GraphicsMgmt.h"
#include "common/Helpers.h"
#include "common/Messages.h"
#include "common/Numbers.h"
#include "common/Placement.h"
#include "platform/Files.h"
#include "platform/Twips.h"
#include "state/MarkersMgmt.h"
#include "state/TableState.h"
#include "table/MainForm.h"
#include "table/Outbox.h"
#include "table/RunningGame.h"
#include "table/TableMarkers.h"

namespace {

constexpr int kEscape = 27;
constexpr platform::Colour kGlobalKey = platform::MakeColour(128, 128, 128);
// A new marker on another's place (its corner within half a step) goes this far right and down,
// at most this many times.
constexpr int kMarkerStep = 180;
constexpr int kMaxMarkerSteps = 40;

} // namespace

MarkerForm::MarkerForm(MainForm& table) : table_(table) {
    form_.SetCaption("Markers");
    form_.Resize(2700, 6000);
    form_.SetKeyPreview(true);
    form_.OnKeyDown = [this](int keyCode, int) {
        if (keyCode == kEscape) form_.Unload();
    };
    form_.OnResize = [this] { Form_Resize(); };
    Reload();
}

MarkerForm::~MarkerForm() = default;

void MarkerForm::Reload() {
    form_.Unload();
    markerBar_ = std::make_unique<controls::zBar>(form_.Handle());
    markerBar_->ImageSelected = [this](std::int16_t& id) { markerBar_ImageSelected(id); };
    form_.Load();
    Form_Resize();
}

void MarkerForm::Form_Resize() {
    if (!markerBar_) return;
    const int width = platform::PixelsFromTwipsX(form_.ScaleWidth());
    const int height = platform::PixelsFromTwipsY(form_.ScaleHeight());
    platform::ControlSurface& bar = markerBar_->Surface();
    bar.Move(platform::TwipsFromPixelsX(3), platform::TwipsFromPixelsY(3));
    bar.SetSizePixels(std::max(0, width - 5), std::max(0, height - 5));
}

void MarkerForm::markerBar_ImageSelected(std::int16_t id) {
    const std::int16_t player = Game.CurrentPlayer;
    if (Outbox().Defers()) {
        // Which marker it is (its number) is the server's to say: it is made when the server
        // returns it, and where it then lies here follows.
        if (id < 1 || id > MarkerKindCount || !MarkerKindTable::Contains(id)) return;
        Outbox().SendGraphMarkerNew(id, player, 0, 0);
        Outbox().WhenReturned([id, player] {
            MainForm* table = CurrentTable();
            if (const std::int16_t n = table ? PlacePickedMarker(*table, id, player) : 0)
                SendImageMarkerPlace(n);
        });
        return;
    }
    const std::int16_t n = PlacePickedMarker(table_, id, player);
    // Only a marker that was made is announced, or the two sides would number them apart.
    if (n == 0) return;
    if (const std::optional<MarkerPlace> place = ImageMarkerPicturePlace(n))
        Outbox().SendGraphMarkerNew(id, player, place->left, place->top);
}

std::int16_t PlacePickedMarker(MainForm& table, std::int16_t id, std::int16_t player) {
    const std::int16_t n = AddGraphMarker(id, player, -1, -1, false);
    if (n == 0) return 0;
    // The window's middle may lie under this picker or another window of the game, or off the
    // screen: the new marker goes to the nearest place where the player sees it. A marker placed
    // there before (the second of a kind) would hide under the new one: the new one lies a
    // cascade step beside it, and beside the next, while the player still sees it there.
    if (controls::TranspImg* marker = table.mrk(n - 1)) {
        const platform::TwipRect was = MainForm::PictureRectOf(*marker);
        if (std::optional<platform::TwipRect> seen = table.PlaceInView(was)) {
            std::vector<platform::TwipRect> others;
            for (int other : table.mrk.Indexes())
                if (other != n - 1 && table.mrk(other)->Surface().Visible())
                    others.push_back(MainForm::PictureRectOf(*table.mrk(other)));
            const auto inView = [&table](const platform::TwipRect& place) {
                return table.PlaceInView(place) == place;
            };
            if (const auto beside = CascadePlace(*seen, others, kMarkerStep, kMarkerStep, kMarkerStep / 2,
                                                 kMaxMarkerSteps, inView))
                seen = beside;
            platform::ControlSurface& surface = marker->Surface();
            surface.Move(surface.Left() + seen->left - was.left, surface.Top() + seen->top - was.top);
        }
    }
    return n;
}

void FillMarkerList(MainForm& table, std::int16_t player) {
    if (!table.Markers) return;
    MarkerForm* picker = &table.Markers->Picker();
    platform::Form& form = picker->Window();
    if (form.Visible() && DesignMode == kFalse) {
        form.Activate();
        return;
    }
    const std::string owner = StripBlanks(std::to_string(player));
    table.Running().markerListOwner = owner;
    picker->Reload();
    controls::zBar& bar = picker->markerBar();

    const std::string listing = GetIni("GAME", "markerList", CurrentGameFile);
    if (listing.find("TEXT_ONLY") != std::string::npos) bar.ShowOnlyText(true);
    if (listing.find("PICTURE_ONLY") != std::string::npos) bar.ShowOnlyImages(true);

    const std::string folder = platform::ProgramFolder();
    const std::string imageFolder = folder + "\\" + Game.directory + "\\";
    // Each kind's picture is read again at every opening: a missing or broken one is named once
    // a game, as the markers placed at the start named it, and a list of many counted.
    const FaultBatch faults;
    const auto addItem = [&bar](int kind, const std::string& path, bool transparent, platform::Colour key) {
        if (!FileExists(path)) {
            MissingFileFault(path);
            return;
        }
        if (!bar.AddImage(static_cast<std::int16_t>(kind), path, MarkerKinds[kind].label, transparent, key))
            UnshownPictureFault(path);
    };
    const int kinds = std::min<int>(MarkerKindCount, kMaxMarkerKinds);

    bar.AddGroup("Player");
    const bool gameKey = !Game.transparentColor.empty();
    const auto gameColour = static_cast<platform::Colour>(gameKey ? ParseColour(Game.transparentColor) : 0);
    for (int k = 1; k <= kinds; ++k)
        if (MarkerKinds[k].owner == owner)
            addItem(k, imageFolder + MarkerKinds[k].frontImage, gameKey, gameColour);

    bool shown[kMaxMarkerGroups + 1] = {};
    for (int k = 1; k <= kinds; ++k) {
        const MarkerTypeRecord& kind = MarkerKinds[k];
        if (kind.owner == owner || kind.owner == "0" || IsMemberOfGroup(owner, kind.owner) == kFalse)
            continue;
        const std::int16_t g = GroupIndexByName(kind.owner);
        // Only the definition's groups 1 to 20 are listed.
        if (g < 1 || g > kMaxMarkerGroups) continue;
        if (!shown[g]) {
            shown[g] = true;
            bar.AddGroup(MarkerGroups[g].caption);
        }
        const std::int32_t colour = MarkerGroups[g].transparentColour;
        addItem(k, imageFolder + kind.frontImage, colour != -1, static_cast<platform::Colour>(colour));
    }

    if (LeadingNumber(GetIni("GLOBAL MARKERS", "markers", folder + "\\globals.dat")) > 0) {
        bar.AddGroup("Dices");
        for (int k = 1; k <= kinds; ++k)
            if (MarkerKinds[k].owner == "0") addItem(k, folder + MarkerKinds[k].frontImage, true, kGlobalKey);
    }
    bar.SelectGroup(1);
    KeepAboveTable(form);
    form.Show();
}
