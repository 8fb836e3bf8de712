// The received commands of the markers, numerical and image markers alike, by their controls:
// made, moved, changed, flipped, turned and deleted as the other side did.
#include "common/Helpers.h"
#include "common/Numbers.h"
#include "controls/TranspImg.h"
#include "controls/zLabelA.h"
#include "net/NetCommands.h"
#include "net/NetCommandsInternal.h"
#include "net/TableOrder.h"
#include "services/DebugMgmt.h"
#include "state/MarkersMgmt.h"
#include "state/TableState.h"
#include "state/ZOrder.h"
#include "table/CarriedMarkers.h"
#include "table/MainForm.h"
#include "table/RunningGame.h"
#include "table/TableMarkers.h"
#include "table/TableSetup.h"

#include <cstdint>
#include <string>
#include <utility>

namespace net_commands {

// The markers, by their controls.
void RecvMarkerDelete(RunningGame&, const NetCommand& c) {
    DeleteMarkerProc(Whole(c.fields[0]));
}
void RecvGraphMarkerDelete(RunningGame&, const NetCommand& c) {
    DeleteGraphicalMarkerProc(Whole(c.fields[0]));
}
// The flip finds its marker as this side's menu item does, through the menu's marker: a menu or
// edit dialog this side has open meanwhile stays on its own marker, which it changes when closed.
void RecvGraphMarkerFlip(RunningGame& game, const NetCommand& c) {
    std::int16_t& menuMarker = game.Table().Markers->MenuMarker;
    const std::int16_t open = std::exchange(menuMarker, static_cast<std::int16_t>(Whole(c.fields[0])));
    FlipMrk_Procedure();
    menuMarker = open;
}
void RecvMarkerRotate(RunningGame&, const NetCommand& c) {
    RotateGraphMarker(static_cast<std::int16_t>(Whole(c.fields[0]) + 1), false, c.fields[1]);
}

void RecvMarkerNew(RunningGame&, const NetCommand& c) {
    NewMarkerNumProc(c.fields[0], -1, -1, "");
}

void RecvMarkerMove(RunningGame& game, const NetCommand& c) {
    const std::int16_t marker = Whole(c.fields[0]);
    if (controls::zLabelA* label = game.Table().markerNum(marker)) {
        label->Surface().Move(Twips(c.fields[2]), Twips(c.fields[3]));
        label->Surface().BringToFront();
    }
    BringToFrontZOrder(kZNumMarker, Whole(c.fields[1]), 0);
    if (c.fields[4].empty())
        AttachNumericalMarker(marker);
    else
        AttachNumericalMarkerTo(marker, Whole(c.fields[4]));
}

void RecvMarkerUpdate(RunningGame& game, const NetCommand& c) {
    controls::zLabelA* label = game.Table().markerNum(Whole(c.fields[0]));
    if (!label) return;
    std::string text = c.fields[1];
    // A step that crossed another change of the marker (only the server's order makes one cross):
    // the step counts on what the marker shows now.
    const std::string& was = c.fields[2];
    if (CurrentTablePlay() != TablePlay::Unordered && !was.empty() && label->caption() != was)
        text = SteppedCaption(label->caption(), CaptionValue(text) - CaptionValue(was));
    if (!WireNumber(text)) label->AutoSize(true);
    label->caption(text);
    label->Surface().BringToFront();
}

void ExpectRolledMarker(std::int16_t kind) {
    if (RunningGame* game = CurrentGame()) game->awaitedRollMarker = kind > 0 ? kind : std::int16_t{0};
}

void RecvGraphMarkerNew(RunningGame& game, const NetCommand& c) {
    if (GameMode != kModeDirect) return;
    const std::int16_t kind = Whole(c.fields[0]);
    // The marker the roll just announced is a roll's here too, as on the side that rolled.
    const bool rolled = kind == game.awaitedRollMarker;
    game.awaitedRollMarker = 0;
    const std::int16_t n = AddGraphMarker(kind, Whole(c.fields[1]), ClampToInt16(Twips(c.fields[2])),
                                          ClampToInt16(Twips(c.fields[3])), false);
    if (n > 0 && rolled) GraphMarkers[n].dicePlaced = kTrue;
}

void RecvGraphMarkerMove(RunningGame& game, const NetCommand& c) {
    MainForm& table = game.Table();
    const std::int16_t marker = Whole(c.fields[0]);
    const int left = Twips(c.fields[2]);
    const int top = Twips(c.fields[3]);
    if (controls::TranspImg* image = table.mrk(marker)) {
        image->Surface().Move(left, top);
        image->Surface().BringToFront();
    }
    if (IsDebugMode())
        table.Window().SetCaption("$-> marker " + std::to_string(marker) + " moved @ " + std::to_string(top) +
                                  " " + std::to_string(left));
    const std::int16_t z = Whole(c.fields[1]);
    BringToFrontZOrder(kZImageMarker, z, 0);
    if (c.fields[4].empty())
        AttachImageMarker(static_cast<std::int16_t>(z + 1));
    else
        AttachImageMarkerTo(static_cast<std::int16_t>(z + 1), Whole(c.fields[4]));
}

} // namespace net_commands
