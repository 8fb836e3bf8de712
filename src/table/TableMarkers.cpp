/*
 * Places, moves, steps, flips, rotates and deletes the table's two kinds of markers. Numerical
 * counters are zLabelA labels indexed from 0. Image markers are TranspImg controls at index n-1
 * for the 1-based record GraphMarkers[n]. The free functions change the controls and the shared
 * state (NumMarkerInUse, GraphMarkers, the z-order list), while TableMarkers turns mouse and menu
 * events into calls of them and into commands for Outbox. When Outbox defers, a change is only
 * sent and runs once the server returns it; otherwise it runs here at once and an undo is
 * registered, so the server's earlier commands find the marker as the server had it. Control 0 of
 * each array is never unloaded here, only hidden.
 */
#include "table/TableMarkers.h"

#include "common/FaultMessages.h"
#include "common/GraphicsMgmt.h"
#include "common/Helpers.h"
#include "common/Messages.h"
#include "common/Numbers.h"
#include "controls/TranspImg.h"
#include "controls/zLabelA.h"
#include "platform/Controls.h"
#include "platform/Files.h"
#include "platform/Keys.h"
#include "platform/Seams.h"
#include "platform/Twips.h"
#include "services/DebugMgmt.h"
#include "services/DiceRoller.h"
#include "state/Helpers.h"
#include "state/MarkersMgmt.h"
#include "state/TableState.h"
#include "state/ZOrder.h"
#include "table/CarriedMarkers.h"
#include "table/MainForm.h"
#include "table/MarkerForm.h"
#include "table/Outbox.h"
#include "table/RunningGame.h"

#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace {

// The side of a newly loaded counter control before its caption may autosize it.
constexpr int kNewMarkerSize = 345; // twips
// Used when the game names no transparent colour; a kind owned by "0" takes kGlobalMask instead.
constexpr platform::Colour kDefaultMask = platform::MakeColour(255, 0, 255);
constexpr platform::Colour kGlobalMask = platform::MakeColour(128, 128, 128);
// The key code that closes the counter's property dialog.
constexpr int kEscape = 27;

const std::string kNoMoreNumMarkers = "You cannot place more than 300 numerical markers in one game";
const std::string kNoMoreImageMarkers = "You cannot place more than 300 image markers in one game";
const std::string kCannotFlip = "You cannot flip this marker";

// nullptr when no table is current or its marker handlers were not made, so every caller tests it.
TableMarkers* Markers() {
    MainForm* table = CurrentTable();
    return table ? table->Markers.get() : nullptr;
}

// The middle of the window at the present scroll position, in table twips.
void WindowMiddle(MainForm& table, int& left, int& top) {
    // Subtracting BasePict's offset turns the window's half size into table coordinates: a window
    // 8000 wide with BasePict.Left at -2000 gives 4000 + 2000 = 6000.
    left = table.Window().ScaleWidth() / 2 - table.BasePict.Left();
    top = table.Window().ScaleHeight() / 2 - table.BasePict.Top();
}

// The record of image marker control `index`, when it holds a marker of a defined kind.
MarkerInstanceRecord* RecordOfControl(int index) {
    // Controls count from 0 and records from 1, so control 3 is record 4.
    if (!MarkerInstanceTable::Contains(index + 1)) return nullptr;
    MarkerInstanceRecord& record = GraphMarkers[index + 1];
    if (record.inUse == kFalse || !MarkerKindTable::Contains(record.kind)) return nullptr;
    return &record;
}

// The label of a numerical marker in use; nullptr for a marker the other side deleted meanwhile
// (the first label stays loaded, hidden, when its marker goes).
controls::zLabelA* NumMarkerInUseLabel(MainForm& table, int index) {
    // The index is range-checked before NumMarkerInUse is read; a hidden, unused control 0 also
    // yields nullptr.
    if (!MarkerFlags::Contains(index) || NumMarkerInUse[index] == kFalse) return nullptr;
    return table.markerNum(index);
}

// A picture of the game's image folder.
std::string GameImagePath(const std::string& name) {
    // Built from the program folder, the game's directory and the name with backslashes; no
    // existence check is made here.
    return platform::ProgramFolder() + "\\" + Game.directory + "\\" + name;
}

std::string NumberText(double value) {
    return FormatNumber(value);
}

// An angle kept within -360..360: a step that never sums to 360 would otherwise walk it out of its
// 16 bits. 360 itself is 0.
std::int16_t KeptAngle(int angle) {
    // C++ % keeps the sign: 370 gives 10, -370 gives -10, and -360 is left as it is. Example: 350
    // plus a step of 45 is 395, kept as 35.
    if (angle == 360 || angle < -360 || angle > 360) angle %= 360;
    return static_cast<std::int16_t>(angle);
}

// Shows a face of an image marker: loading a picture makes the control see-through again, which
// an OPAQUE kind is not.
void LoadMarkerFace(controls::TranspImg& marker, const std::string& path, std::int16_t kind) {
    // The BackStyle call must follow the load, since the load itself makes the control see-through
    // again.
    marker.loadNewPicture(path);
    if (MarkerKindTable::Contains(kind) && MarkerKinds[kind].opaque != kFalse) marker.BackStyle(1);
}

} // namespace

// --- Numerical markers -------------------------------------------------------------------------

void ApplyNumMarkerFont(controls::zLabelA& marker) {
    // Both entries are read from the game file on every call.
    const std::string fontSize = GetIni("NUMERICAL MARKERS", "fontsize", CurrentGameFile);
    const std::string fontName = GetIni("NUMERICAL MARKERS", "fontname", CurrentGameFile);
    if (fontSize.empty() && fontName.empty()) return;
    platform::Font font = marker.Font();
    // A size no label can show leaves the designed one.
    const double size = LeadingNumber(fontSize);
    // Size and name are applied independently: the size only within 1..144, the name only when
    // given.
    if (size >= 1 && size <= 144) font.size = size;
    if (!fontName.empty()) font.name = fontName;
    marker.Font(font);
}

// Returns the counter's index, or -1 when no table is current, the next index is out of range or
// its control cannot be loaded. A top of -1 centres it in the window and ignores left.
std::int16_t NewMarkerNumProc(const std::string& value, std::int16_t left, std::int16_t top,
                              const std::string& label) {
    MainForm* table = CurrentTable();
    if (!table) return -1;
    // NextNumMarker is one past the index to use; it is raised only after a successful placement,
    // and PlaceDefaultMarkers resets it to 1.
    const int i = NextNumMarker - 1;
    if (i < 0 || i >= kMaxMarkers) {
        ShowMsg(kNoMoreNumMarkers);
        return -1;
    }
    controls::zLabelA* marker = table->markerNum(i);
    // Control 0 always exists and keeps its designed size; any other is loaded if needed and reset
    // to the square new size with autosize off before its caption is set.
    if (i != 0) {
        if (!marker) marker = table->markerNum.Load(i);
        if (!marker) return -1;
        marker->AutoSize(false);
        marker->Surface().SetWidth(kNewMarkerSize);
        marker->Surface().SetHeight(kNewMarkerSize);
    }
    if (!marker) return -1;
    ApplyNumMarkerFont(*marker);
    std::string caption;
    // With a value the control grows to fit its caption; without one it shows the game's base
    // number.
    if (!value.empty()) {
        marker->AutoSize(true);
        caption = value;
    } else {
        caption = std::to_string(Game.baseMarker);
    }
    if (!label.empty()) {
        marker->AutoSize(true);
        // Example: label "HP" and value "12" give "HP: 12", the form that CaptionValue,
        // SteppedCaption and the property dialog split again at ": ".
        caption = label + ": " + caption;
    }
    marker->caption(caption);
    int placeTop = top, placeLeft = left;
    if (top == -1) WindowMiddle(*table, placeLeft, placeTop);
    marker->Surface().Move(placeLeft, placeTop);
    marker->Surface().SetVisible(true);
    // Tag "-1" marks the control as placed; the delete and clear functions set it back to "", and
    // FlipMrk_Click tests it for image markers.
    marker->Surface().SetTag("-1");
    marker->Surface().BringToFront();
    NumMarkerInUse[i] = kTrue;
    // The z-order list is updated as well as the control, so ZOrderNow and RestoreZOrder see the
    // counter on top.
    BringToFrontZOrder(kZNumMarker, static_cast<std::int16_t>(i), 0);
    ++NextNumMarker;
    return static_cast<std::int16_t>(i);
}

namespace {

// Where a marker lay before a move of it that this side sent and ran at once: its place and the card
// it lay on (0: none).
struct MarkerFrom {
    // Table twips of the control's top-left corner, as Surface().Left() and Top() give them.
    int left = 0;
    int top = 0;
    std::int16_t card = 0;
    // The stacking order then (a drag raises the marker, and a move refused must not).
    std::vector<ZOrderEntry> stacking;
};

// What the undo of a marker's move needs of the marker, whatever its kind: its surface while it is
// in use (none once the other side deleted it), the card it lies on, and laying it on a card.
struct MarkerOfKind {
    // Returns nullptr once the marker is gone, which makes every restorer do nothing.
    std::function<platform::ControlSurface*()> surface;
    std::function<std::int16_t()> card;
    std::function<void(std::int16_t)> layOn;
};

// In ordered play, the undo of a move of the marker that ran here at once: the marker goes back to
// `from` while the server's commands that come before the move in its order run here, or to where
// the last of them left it, so that they find it as the server did.
void UndoMarkerMoveWith(const MarkerOfKind& marker, MarkerFrom from) {
    // backTo(to) builds a restorer that moves the marker to `to`, lays it on `to.card` and
    // restores the stacking of then; it holds copies of the marker's accessors, so it outlives
    // this call.
    const auto backTo = [marker](MarkerFrom to) {
        return [marker, to] {
            platform::ControlSurface* surface = marker.surface();
            if (!surface) return;
            surface->Move(to.left, to.top);
            marker.layOn(to.card);
            RestoreZOrder(to.stacking);
        };
    };
    // The first restorer goes back to `from`. The second argument, each time it is called,
    // snapshots the marker's place, card and stacking at that moment and returns a restorer for
    // them, or an empty function when the marker is gone.
    Outbox().UndoWith(backTo(std::move(from)), [marker, backTo]() -> std::function<void()> {
        const platform::ControlSurface* surface = marker.surface();
        if (!surface) return {};
        return backTo({surface->Left(), surface->Top(), marker.card(), ZOrderNow()});
    });
}

void UndoNumMarkerMoveWith(std::int16_t m, MarkerFrom from) {
    // The table is looked up anew on each call, since the table or the label may be gone when the
    // undo runs.
    UndoMarkerMoveWith({[m]() -> platform::ControlSurface* {
                            MainForm* table = CurrentTable();
                            controls::zLabelA* label = table ? NumMarkerInUseLabel(*table, m) : nullptr;
                            return label ? &label->Surface() : nullptr;
                        },
                        [m] { return CardUnderNumericalMarker(m); },
                        [m](std::int16_t card) { AttachNumericalMarkerTo(m, card); }},
                       std::move(from));
}

// Image marker `index` (its control).
void UndoImageMarkerMoveWith(std::int16_t index, MarkerFrom from) {
    // Cards are looked up and laid by the 1-based record n, while the control is found by index.
    const auto n = static_cast<std::int16_t>(index + 1);
    UndoMarkerMoveWith({[index]() -> platform::ControlSurface* {
                            MainForm* table = CurrentTable();
                            controls::TranspImg* image = table ? table->mrk(index) : nullptr;
                            // A loaded control whose record is no longer in use counts as gone.
                            return image && RecordOfControl(index) ? &image->Surface() : nullptr;
                        },
                        [n] { return CardUnderImageMarker(n); },
                        [n](std::int16_t card) { AttachImageMarkerTo(n, card); }},
                       std::move(from));
}

} // namespace

void SendNumMarkerCreated(std::int16_t index, const std::string& value) {
    // The value is sent before the place, so the other side makes the counter before it learns
    // where it lies.
    Outbox().SendMarkerNew(value);
    SendNumMarkerPlace(index);
}

void SendNumMarkerPlace(std::int16_t index) {
    MainForm* table = CurrentTable();
    const controls::zLabelA* marker = table ? table->markerNum(index) : nullptr;
    // Without a table or loaded control nothing is attached or sent.
    if (!marker) return;
    // The marker lies on the card under it, and the other side is told which, or a card dragged
    // later would carry the marker on one side only.
    if (MarkerFlags::Contains(index) && NumMarkerInUse[index] != kFalse) AttachNumericalMarker(index);
    // The index is sent as both the moved and the released counter, since no drag is involved.
    Outbox().SendMarkerMove(index, index, marker->Surface().Left(), marker->Surface().Top(),
                            CardUnderNumericalMarker(index));
    // Until the place reaches the server, the marker lies there on no card, as the server made it:
    // the server's player may lay it on a card and take the card away meanwhile.
    UndoNumMarkerMoveWith(index, {marker->Surface().Left(), marker->Surface().Top(), 0, ZOrderNow()});
}

void MakeNumMarker(const std::string& value, const std::function<int()>& make) {
    // When deferring, `make` runs only in WhenReturned, after the server returned the new counter,
    // and only the place follows. Otherwise it runs now, and both the creation and the place are
    // sent. A negative result from `make` sends nothing more.
    if (Outbox().Defers()) {
        // Which index it takes is the server's to say: it is made when the server returns it.
        Outbox().SendMarkerNew(value);
        Outbox().WhenReturned([value, make] {
            const int made = make();
            if (made >= 0) SendNumMarkerPlace(static_cast<std::int16_t>(made));
        });
        return;
    }
    const int made = make();
    if (made >= 0) SendNumMarkerCreated(static_cast<std::int16_t>(made), value);
}

// n is the 1-based record; nothing is sent for a record out of range, an unloaded control or a
// marker not in use.
void SendImageMarkerPlace(std::int16_t n) {
    MainForm* table = CurrentTable();
    const controls::TranspImg* marker =
        table && MarkerInstanceTable::Contains(n) ? table->mrk(n - 1) : nullptr;
    if (!marker || GraphMarkers[n].inUse == kFalse) return;
    // The command carries the 0-based control index, not n.
    const auto index = static_cast<std::int16_t>(n - 1);
    Outbox().SendGraphMarkerMove(index, index, marker->Surface().Left(), marker->Surface().Top(),
                                 CardUnderImageMarker(n));
    // As a counter's place above.
    UndoImageMarkerMoveWith(index, {marker->Surface().Left(), marker->Surface().Top(), 0, ZOrderNow()});
}

void DeleteMarkerProc(std::int16_t index) {
    MainForm* table = CurrentTable();
    // Control 0 is only hidden and untagged, so it remains loaded for the next counter at index 0.
    if (!table || !MarkerFlags::Contains(index)) return;
    if (controls::zLabelA* marker = table->markerNum(index)) {
        marker->Surface().SetVisible(false);
        marker->Surface().SetTag("");
        if (index != 0) table->markerNum.Unload(index);
    }
    NumMarkerInUse[index] = kFalse;
    // Removing the entry keeps ZOrderNow from listing a deleted counter.
    RemoveFromZOrder(kZNumMarker, index);
}

double CaptionValue(const std::string& caption) {
    // The value is what follows the first ": ", or the whole caption without one. Example: "HP:
    // 12" gives 12, and "7" gives 7.
    const std::size_t p = caption.find(": ");
    return LeadingNumber(p == std::string::npos ? caption : caption.substr(p + 2));
}

std::string SteppedCaption(const std::string& caption, double step) {
    const std::size_t p = caption.find(": ");
    // Example: "HP: 12" stepped by -5 gives "HP: 7", with the label part kept as typed.
    if (p == std::string::npos) return NumberText(LeadingNumber(caption) + step);
    return caption.substr(0, p + 2) + NumberText(LeadingNumber(caption.substr(p + 2)) + step);
}

// --- Image markers -----------------------------------------------------------------------------

std::int16_t AddGraphMarker(std::int16_t kind, std::int16_t player, std::int16_t left, std::int16_t top,
                            bool back) {
    // Returns the new 1-based record, or 0 when no table is current, the kind is out of range or
    // undefined, its front image is missing, the count is at kMaxMarkers or the control cannot be
    // loaded. A player of -1 means the current player.
    MainForm* table = CurrentTable();
    if (!table) return 0;
    if (player == -1) player = Game.CurrentPlayer;
    if (kind < 1 || kind > MarkerKindCount || !MarkerKindTable::Contains(kind)) return 0;
    const MarkerTypeRecord type = MarkerKinds[kind];
    // A kind without a front image names the image folder itself, which is no file: the message
    // says where the picture was looked for.
    const std::string front = MarkerKindImagePath(kind);
    if (!FileExists(front)) {
        MissingFileFault(front);
        return 0;
    }
    // Deleting a marker here does not lower GraphMarkerCount, so deleted markers still count
    // toward the limit.
    if (GraphMarkerCount >= kMaxMarkers) {
        ShowMsg(kNoMoreImageMarkers);
        return 0;
    }
    // A kind with several faces placed flipped shows its first back face.
    std::string picture = front;
    bool flipped = false;
    // A missing first back face leaves the front shown and the marker unflipped.
    if (back && !type.backFaces.empty()) {
        const std::string first = GameImagePath(GetField(type.backFaces, 1, "+"));
        if (FileExists(first)) {
            picture = first;
            flipped = true;
        }
    }
    // The new marker takes the record after the last one counted and the control before it: with 4
    // counted, record 5 and control 4.
    const int n = GraphMarkerCount + 1;
    const int i = n - 1;
    controls::TranspImg* marker = table->mrk(i);
    if (!marker) marker = table->mrk.Load(i);
    if (!marker) return 0;
    // The count is raised only after the control is loaded, so a failed load leaves it unchanged.
    GraphMarkerCount = static_cast<std::int16_t>(n);
    marker->reset();
    marker->Surface().SetToolTipText("");
    // Only the current player's own markers get the kind's label as a tooltip, and only when the
    // game's directive asks for it.
    if (GetBoolDirective("GAME", "displayMarkerTooltips", false) && player == Game.CurrentPlayer)
        marker->Surface().SetToolTipText(type.label);
    platform::Colour mask = kDefaultMask;
    if (!Game.transparentColor.empty())
        mask = static_cast<platform::Colour>(ParseColour(Game.transparentColor));
    // Kinds owned by "0" use the gray mask, whatever colour the game names.
    if (type.owner == "0") mask = kGlobalMask;
    marker->MaskColor(mask);
    LoadMarkerFace(*marker, picture, kind);
    if (top != -1) {
        // The given place is that of the picture, which sits at the control's origin offset: a
        // left of 1000 with an origin of 60 puts the control at 940.
        marker->Surface().Move(left - marker->GetOriginLeft(), top - marker->GetOriginTop());
    } else {
        int middleTop = 0, middleLeft = 0;
        WindowMiddle(*table, middleLeft, middleTop);
        marker->Surface().Move(middleLeft, middleTop);
    }
    marker->Surface().SetVisible(true);
    marker->Surface().SetTag("-1");
    marker->Surface().BringToFront();
    MarkerInstanceRecord& record = GraphMarkers[n];
    // The record is reset whole, so nothing of a marker that held this number before remains.
    record = MarkerInstanceRecord{};
    record.flipped = ToFlag(flipped);
    // Face 0 is the front, and face k is the k-th back face.
    record.face = flipped ? 1 : 0;
    record.inUse = kTrue;
    record.kind = kind;
    record.owner = player;
    BringToFrontZOrder(kZImageMarker, static_cast<std::int16_t>(i), 0);
    // With keep set, only the record's rotation, just reset, is given to the control;
    // PlaceDefaultMarkers may set a start angle afterwards.
    if (type.number > 0) RotateGraphMarker(static_cast<std::int16_t>(n), true, "R");
    if (IsDebugMode())
        table->Window().SetCaption("new marker @ " + std::to_string(marker->Surface().Top()) + " " +
                                   std::to_string(marker->Surface().Left()));
    return static_cast<std::int16_t>(n);
}

std::optional<MarkerPlace> ImageMarkerPicturePlace(std::int16_t n) {
    MainForm* table = CurrentTable();
    const controls::TranspImg* marker = table ? table->mrk(n - 1) : nullptr;
    if (!marker) return std::nullopt;
    // Adds back the origin offset that AddGraphMarker takes off, giving the picture's place in the
    // form AddGraphMarker accepts.
    return MarkerPlace{marker->Surface().Left() + marker->GetOriginLeft(),
                       marker->Surface().Top() + marker->GetOriginTop()};
}

void DeleteGraphicalMarkerProc(std::int16_t index) {
    MainForm* table = CurrentTable();
    // index is the control, and the record is index + 1.
    if (!table || !MarkerInstanceTable::Contains(index + 1)) return;
    if (controls::TranspImg* marker = table->mrk(index)) {
        marker->Surface().SetVisible(false);
        marker->Surface().SetTag("");
        if (index != 0) table->mrk.Unload(index);
    }
    RemoveFromZOrder(kZImageMarker, index);
    MarkerInstanceRecord& record = GraphMarkers[index + 1];
    // Deleting a marker the dice placed resets the dice cascade counter.
    if (record.dicePlaced != kFalse) {
        DiceMarkerCascade = 0;
        record.dicePlaced = kFalse;
    }
    // The record's other fields remain until a new marker takes its number; RecordOfControl
    // ignores it from now on.
    record.inUse = kFalse;
}

// With keep set, this only shows the stored rotation. Otherwise the kind's step is added first,
// negated for "L": a step of 45 at 330 turning right gives 375, kept as 15.
void RotateGraphMarker(std::int16_t n, bool keep, const std::string& direction) {
    MainForm* table = CurrentTable();
    if (!MarkerInstanceTable::Contains(n)) return;
    MarkerInstanceRecord& record = GraphMarkers[n];
    // A kind no longer defined leaves the rotation as it is.
    if (!keep && MarkerKindTable::Contains(record.kind)) {
        int step = MarkerKinds[record.kind].number;
        if (direction == "L") step = -step;
        record.rotation = KeptAngle(record.rotation + step);
    }
    // The record changes even without a table or control, so the angle is right when the control
    // is shown later.
    if (table)
        if (controls::TranspImg* marker = table->mrk(n - 1)) marker->rotation(record.rotation);
}

bool HasSeveralBackFaces(std::int16_t n) {
    if (!MarkerInstanceTable::Contains(n)) return false;
    const std::int16_t kind = GraphMarkers[n].kind;
    // Back faces are separated by "+"; a single name is handled by FlipMrk_Procedure's two-sided
    // case.
    return MarkerKindTable::Contains(kind) && CountFields(MarkerKinds[kind].backFaces, "+") >= 2;
}

void NextMarkerFace(std::int16_t n) {
    MainForm* table = CurrentTable();
    if (!table || !MarkerInstanceTable::Contains(n)) return;
    MarkerInstanceRecord& record = GraphMarkers[n];
    if (!MarkerKindTable::Contains(record.kind)) return;
    const MarkerTypeRecord& type = MarkerKinds[record.kind];
    controls::TranspImg* marker = table->mrk(n - 1);
    if (!marker) return;
    // A FIXED_BACK kind loses its rotation at each step, so every face then shows upright.
    if (HasMarkerFlag(record.kind, "FIXED_BACK") != kFalse) record.rotation = 0;
    if (!type.backFaces.empty()) {
        const int faces = CountFields(type.backFaces, "+");
        // Faces run in a ring from the front through back 1 to back N and back to the front. With
        // 3 back faces: 0 to 1, 1 to 2, 2 to 3, then 3 back to 0.
        if (record.flipped != kFalse) {
            if (record.face >= faces) {
                record.flipped = kFalse;
                record.face = 0;
                LoadMarkerFace(*marker, MarkerKindImagePath(record.kind), record.kind);
            } else {
                ++record.face;
                LoadMarkerFace(*marker, GameImagePath(GetField(type.backFaces, record.face, "+")),
                               record.kind);
            }
        } else {
            record.flipped = kTrue;
            record.face = 1;
            LoadMarkerFace(*marker, GameImagePath(GetField(type.backFaces, 1, "+")), record.kind);
        }
    }
    // Loading a face shows it unrotated, so a kept rotation is given to the control again.
    if (record.rotation != 0) marker->rotation(record.rotation);
}

void FlipMrk_Procedure() {
    MainForm* table = CurrentTable();
    TableMarkers* markers = Markers();
    if (!table || !markers) return;
    // The marker is the one whose menu was opened or that a click auto-flipped; AutoFlipClicked
    // sets MenuMarker before this runs.
    const int m = markers->MenuMarker;
    MarkerInstanceRecord* record = RecordOfControl(m);
    controls::TranspImg* marker = table->mrk(m);
    if (!record || !marker) return;
    const auto n = static_cast<std::int16_t>(m + 1);
    if (HasSeveralBackFaces(n)) {
        NextMarkerFace(n);
        return;
    }
    const MarkerTypeRecord& type = MarkerKinds[record->kind];
    if (!type.backFaces.empty()) {
        const bool toBack = record->flipped == kFalse;
        if (toBack) {
            // With a single back face, the whole backFaces string is its file name.
            LoadMarkerFace(*marker, GameImagePath(type.backFaces), record->kind);
            // A fixed back is always shown upright.
            if (HasMarkerFlag(record->kind, "FIXED_BACK") == kFalse && record->rotation != 0)
                marker->rotation(record->rotation);
            record->face = 1;
        } else {
            LoadMarkerFace(*marker, MarkerKindImagePath(record->kind), record->kind);
            record->face = 0;
            // Back on the front, the stored rotation is shown again, FIXED_BACK or not.
            RotateGraphMarker(n, true, "R");
        }
        record->flipped = ToFlag(toBack);
    }
    if (GameMode == kModeDirect) table->BasePict.Refresh();
}

// --- Default markers and menus -----------------------------------------------------------------

void PlaceDefaultMarkers() {
    // Counted from 1 before the first default marker, so that it takes element 0.
    NextNumMarker = 1;
    // Every marker on the table is removed first, so placing the defaults twice does not double
    // them.
    ClearMarkerControls();
    const std::string section = "Setup Default";
    // Each line's comma-separated fields are kind, value or list position, owner, top, left, label
    // or back flag, and angle.
    const int count = LeadingInt16(GetIni(section, "markers", CurrentGameFile));
    for (int i = 1; i <= count; ++i) {
        const std::string line = GetIni(section, "marker" + std::to_string(i), CurrentGameFile);
        const std::string kind = GetField(line, 1, ",");
        if (kind == "NUM") {
            // The line gives the place top before left.
            NewMarkerNumProc(StripBlanks(GetField(line, 2, ",")), LeadingInt16(GetField(line, 5, ",")),
                             LeadingInt16(GetField(line, 4, ",")), GetField(line, 6, ","));
        } else if (kind == "IMG") {
            // ParseListEntry turns the list position and owner into a kind number, or 0 for none.
            const std::int16_t position = LeadingInt16(GetField(line, 2, ","));
            const std::string owner = StripBlanks(GetField(line, 3, ","));
            const std::int16_t type = ParseListEntry(position, owner);
            // A line that names no defined kind places nothing.
            if (type == 0) continue;
            const std::int16_t m =
                AddGraphMarker(type, LeadingInt16(owner), LeadingInt16(GetField(line, 5, ",")),
                               LeadingInt16(GetField(line, 4, ",")), GetField(line, 6, ",") == "TRUE");
            if (m == 0) continue;
            const std::int16_t angle = LeadingInt16(GetField(line, 7, ","));
            if (angle != 0) {
                // A start angle of 400 is kept as 40, and RotateGraphMarker with keep set then
                // shows it.
                GraphMarkers[m].rotation = KeptAngle(angle);
                RotateGraphMarker(m, true, "R");
            }
        }
    }
    SetIncrementMenus();
}

void SetIncrementMenus() {
    TableMarkers* markers = Markers();
    if (!markers) return;
    // Example: a maximum increment of 5 gives "Increase by 5" and "Decrease by 5".
    const std::string step = std::to_string(GetMaxIncrement());
    markers->IncreaseMax.SetCaption("Increase by " + step);
    markers->DecreaseMax.SetCaption("Decrease by " + step);
}

void ClearMarkerControls() {
    MainForm* table = CurrentTable();
    if (!table) return;
    for (int index : table->markerNum.Indexes())
        if (index != 0) table->markerNum.Unload(index);
    for (int index : table->mrk.Indexes())
        if (index != 0) table->mrk.Unload(index);
    if (controls::zLabelA* first = table->markerNum(0)) {
        first->Surface().SetVisible(false);
        first->Surface().SetTag("");
    }
    if (controls::TranspImg* first = table->mrk(0)) {
        first->Surface().SetVisible(false);
        first->Surface().SetTag("");
    }
    // The state arrays are reset along with the controls, so no in-use flag or record of the old
    // table survives.
    NumMarkerInUse.Fill(kFalse);
    GraphMarkerCount = 0;
    GraphMarkers.Fill(MarkerInstanceRecord{});
    // -1 means no marker's menu is open, so every menu handler finds no marker.
    if (TableMarkers* markers = table->Markers.get()) markers->MenuMarker = -1;
}

// --- The window's handlers ---------------------------------------------------------------------

TableMarkers::TableMarkers(MainForm& table)
    : Increase1(MakerNumMenu, "Increase by 1"), IncreaseMax(MakerNumMenu, "Increase by MAX"),
      Decrease1(MakerNumMenu, "Decrease by 1"), DecreaseMax(MakerNumMenu, "Decrease by MAX"),
      DeleteMarkerNum(MakerNumMenu, "Delete"), FlipMrk(MrkMenu, "Flip"), DeleteMrk(MrkMenu, "Delete"),
      MrkIncrementRotate(MrkMenu, "Incremental rotation"),
      MrkIncrementRotateLeft(MrkMenu, "Incremental rotation"), table_(table) {
    // Both rotation items share one caption here; mrk_MouseDown names them with the kind's step
    // before the menu opens.
    MakerNumMenu.SetCaption("MarkerNum");
    Increase1.OnClick = [this] { StepMarker(1); };
    IncreaseMax.OnClick = [this] { StepMarker(GetMaxIncrement()); };
    Decrease1.OnClick = [this] { StepMarker(-1); };
    DecreaseMax.OnClick = [this] { StepMarker(-GetMaxIncrement()); };
    DeleteMarkerNum.OnClick = [this] { DeleteMarkerNum_Click(); };
    FlipMrk.OnClick = [this] { FlipMrk_Click(); };
    DeleteMrk.OnClick = [this] { DeleteMrk_Click(); };
    MrkIncrementRotate.OnClick = [this] { RotateMarker(false); };
    MrkIncrementRotateLeft.OnClick = [this] { RotateMarker(true); };

    // Controls loaded later are wired through OnLoaded; control 0 exists already, so it is wired
    // directly.
    table_.markerNum.OnLoaded = [this](int index, controls::zLabelA& label) { WireNumMarker(index, label); };
    table_.mrk.OnLoaded = [this](int index, controls::TranspImg& marker) { WireImageMarker(index, marker); };
    if (controls::zLabelA* first = table_.markerNum(0)) WireNumMarker(0, *first);
    if (controls::TranspImg* first = table_.mrk(0)) WireImageMarker(0, *first);
}

TableMarkers::~TableMarkers() = default;

MarkerForm& TableMarkers::Picker() {
    // Made on first use and kept for later calls.
    if (!picker_) picker_ = std::make_unique<MarkerForm>(table_);
    return *picker_;
}

void TableMarkers::WireNumMarker(int index, controls::zLabelA& label) {
    // Counter events arrive in twips; image markers' events arrive in pixels, which mrk_MouseMove
    // converts.
    label.MouseDown = [this, index](std::int16_t button, std::int16_t, platform::TwipPoint at) {
        markerNum_MouseDown(index, button, at.x, at.y);
    };
    label.MouseMove = [this, index](std::int16_t, std::int16_t, platform::TwipPoint at) {
        markerNum_MouseMove(index, at.x, at.y);
    };
    label.MouseUp = [this, index](std::int16_t, std::int16_t, platform::TwipPoint) {
        markerNum_MouseUp(index);
    };
    label.DblClick = [this, index] { markerNum_DblClick(index); };
}

void TableMarkers::WireImageMarker(int index, controls::TranspImg& marker) {
    marker.MouseDown = [this, index](std::int16_t button, std::int16_t, platform::PixelPoint at) {
        mrk_MouseDown(index, button, at.x, at.y);
    };
    marker.MouseMove = [this, index](std::int16_t, std::int16_t, platform::PixelPoint at) {
        mrk_MouseMove(index, at.x, at.y);
    };
    marker.MouseUp = [this, index](std::int16_t, std::int16_t, platform::PixelPoint) { mrk_MouseUp(index); };
}

void TableMarkers::addNumMarker_Click() {
    if (table_.Others.hideMarkerList) table_.Others.hideMarkerList();
    // The -1 arguments place the counter mid-window with the base value and no label.
    MakeNumMarker("", [] { return NewMarkerNumProc("", -1, -1, ""); });
}

void TableMarkers::addGraphMakerBtn_Click() {
    FillMarkerList(table_, Game.CurrentPlayer);
    if (table_.Others.hideMarkerList) table_.Others.hideMarkerList();
}

void TableMarkers::markerNum_MouseDown(int index, int button, float x, float y) {
    // The left button starts a drag and records the grab point and where the counter lay, card
    // included, for the undo; any other button opens the counter menu.
    if (button == platform::keys::kLeftButton) {
        DraggedMarker = static_cast<std::int16_t>(index);
        dragKind_ = kZNumMarker;
        grabX_ = x;
        grabY_ = y;
        if (controls::zLabelA* marker = table_.markerNum(index)) {
            marker->Surface().BringToFront();
            dragFrom_ = {marker->Surface().Left(), marker->Surface().Top(),
                         CardUnderNumericalMarker(static_cast<std::int16_t>(index))};
        }
        return;
    }
    MenuMarker = static_cast<std::int16_t>(index);
    table_.Window().PopupMenu(MakerNumMenu);
}

void TableMarkers::markerNum_MouseMove(int, float x, float y) {
    // Only a counter drag moves a counter here; an image drag is handled by mrk_MouseMove.
    if (DraggedMarker == -1 || dragKind_ != kZNumMarker) return;
    controls::zLabelA* marker = table_.markerNum(DraggedMarker);
    if (!marker) return;
    platform::ControlSurface& s = marker->Surface();
    // The marker stops at the table's edges.
    const Shift allowed = table_.ShiftOnTable({s.Left(), s.Top(), s.Width(), s.Height()},
                                              static_cast<int>(x - grabX_), static_cast<int>(y - grabY_));
    s.Move(s.Left() + allowed.dx, s.Top() + allowed.dy);
}

void TableMarkers::markerNum_MouseUp(int index) {
    if (DraggedMarker != -1 && dragKind_ == kZNumMarker) {
        // The drag state is cleared before any return, so later mouse moves move nothing.
        const std::int16_t dragged = DraggedMarker;
        DraggedMarker = -1;
        dragKind_ = 0;
        // A marker the other side deleted during the drag has no move to tell.
        const controls::zLabelA* released = NumMarkerInUseLabel(table_, index);
        if (!released || !NumMarkerInUseLabel(table_, dragged)) return;
        // The stacking is snapshotted before the counter is raised, so the undo restores the order
        // from before the drop.
        std::vector<ZOrderEntry> stacking = ZOrderNow();
        BringToFrontZOrder(kZNumMarker, static_cast<std::int16_t>(index), 0);
        // The counter is laid on the card under it before the move is sent, so the command names
        // that card.
        AttachNumericalMarker(dragged);
        Outbox().SendMarkerMove(dragged, static_cast<std::int16_t>(index), released->Surface().Left(),
                                released->Surface().Top(), CardUnderNumericalMarker(dragged));
        UndoNumMarkerMoveWith(dragged, {dragFrom_.left, dragFrom_.top, dragFrom_.card, std::move(stacking)});
    }
    // Also clears the index of an image drag that ended over a counter.
    DraggedMarker = -1;
}

// step is signed: the Decrease items pass a negative amount.
void TableMarkers::StepMarker(double step) {
    // The other side may have deleted the marker while its menu was open.
    controls::zLabelA* marker = NumMarkerInUseLabel(table_, MenuMarker);
    if (!marker) return;
    const std::string caption = SteppedCaption(marker->caption(), step);
    // Where the server orders the table the step runs when it returns: it then steps whatever the
    // marker shows by then, as the server stepped it, so that steps from both sides all count.
    if (Outbox().Defers()) return Outbox().SendMarkerUpdate(MenuMarker, caption, marker->caption());
    marker->caption(caption);
    Outbox().SendMarkerUpdate(MenuMarker, caption);
}

void TableMarkers::DeleteMarkerNum_Click() {
    const std::int16_t index = MenuMarker;
    if (!NumMarkerInUseLabel(table_, index)) return;
    // When deferring, the counter stays until the server returns the delete.
    if (!Outbox().Defers()) DeleteMarkerProc(index);
    MenuMarker = -1;
    Outbox().SendMarkerDelete(index);
}

void TableMarkers::markerNum_DblClick(int index) {
    controls::zLabelA* marker = table_.markerNum(index);
    if (!marker) return;
    MenuMarker = static_cast<std::int16_t>(index);
    marker->AutoSize(true);
    // Kept in propForm_, so the dialog and its controls live as long as the lambdas below use
    // them, until the next double click replaces it.
    propForm_ = std::make_unique<PropertyDialog>();
    PropertyDialog& dialog = *propForm_;
    platform::Form& form = dialog.form;
    form.SetCaption("Marker");
    form.Resize(3600, 1500);
    form.SetKeyPreview(true);
    dialog.labelCaption = std::make_unique<platform::Label>(form.Handle());
    dialog.labelCaption->SetCaption("Label");
    dialog.labelCaption->Move(120, 120, 1000, 285);
    dialog.valueCaption = std::make_unique<platform::Label>(form.Handle());
    dialog.valueCaption->SetCaption("Value");
    dialog.valueCaption->Move(120, 540, 1000, 285);
    dialog.labelTxt = std::make_unique<platform::TextBox>(form.Handle());
    dialog.labelTxt->Move(1200, 120, 2100, 285);
    dialog.ValueTxt = std::make_unique<platform::TextBox>(form.Handle());
    dialog.ValueTxt->Move(1200, 540, 2100, 285);

    const std::string caption = marker->caption();
    const std::size_t p = caption.find(": ");
    // "HP: 12" shows "HP" as the label and "12" as the value, with the space after the colon
    // stripped; without ": " the label is empty. The old label is also kept in labelTxt's tag.
    if (p != std::string::npos) {
        dialog.labelTxt->SetText(caption.substr(0, p));
        dialog.labelTxt->SetTag(caption.substr(0, p));
        dialog.ValueTxt->SetText(StripBlanks(caption.substr(p + 1)));
    } else {
        dialog.labelTxt->SetText("");
        dialog.ValueTxt->SetText(StripBlanks(caption));
    }
    // The other side may delete the marker while the dialog is open: then nothing is rewritten or
    // told.
    const auto rewrite = [this, &dialog] {
        controls::zLabelA* shown = NumMarkerInUseLabel(table_, MenuMarker);
        if (!shown) return;
        const std::string label = dialog.labelTxt->Text();
        // The counter follows each keystroke; an empty label shows the bare value.
        shown->caption(label.empty() ? dialog.ValueTxt->Text() : label + ": " + dialog.ValueTxt->Text());
    };
    dialog.labelTxt->OnChange = rewrite;
    dialog.ValueTxt->OnChange = rewrite;
    form.OnKeyDown = [&form](int keyCode, int) {
        // Closing the form runs OnUnload below.
        if (keyCode == kEscape) form.Unload();
    };
    // The caption is sent only once, on close, with its final text.
    form.OnUnload = [this, caption](bool&) {
        const std::int16_t index = MenuMarker;
        const controls::zLabelA* shown = NumMarkerInUseLabel(table_, index);
        if (!shown) return;
        Outbox().SendMarkerUpdate(index, shown->caption());
        // Where the server orders the table, a command of its own that comes before this caption
        // in its order runs here on the caption the server had then (the counter's width places it
        // on a card the command turns); the typed caption shows again after it.
        const auto captionBack = [](std::int16_t m, std::string was) {
            return [m, was] {
                MainForm* table = CurrentTable();
                if (controls::zLabelA* label = table ? NumMarkerInUseLabel(*table, m) : nullptr)
                    label->caption(was);
            };
        };
        // The first restorer shows `caption`, the text from before the dialog opened; the second
        // argument snapshots the text shown when it is called.
        Outbox().UndoWith(captionBack(index, caption), [index, captionBack]() -> std::function<void()> {
            MainForm* table = CurrentTable();
            const controls::zLabelA* label = table ? NumMarkerInUseLabel(*table, index) : nullptr;
            if (!label) return {};
            return captionBack(index, label->caption());
        });
    };
    // The guard stays in scope for the whole modal dialog.
    const platform::TableEditUnderWay editing;
    form.ShowModal();
}

void TableMarkers::mrk_MouseDown(int index, int button, float x, float y) {
    // Markers whose record is not in use or whose kind is undefined ignore the mouse.
    MarkerInstanceRecord* record = RecordOfControl(index);
    if (!record) return;
    // Touching a marker the dice placed resets the dice cascade counter.
    if (record->dicePlaced != kFalse) DiceMarkerCascade = 0;
    const MarkerTypeRecord& type = MarkerKinds[record->kind];
    // Any other button opens the marker menu. Flip shows only for kinds with back faces, and the
    // rotation items only for kinds with a step, unless a FIXED_BACK marker is showing its back.
    if (button != platform::keys::kLeftButton) {
        MenuMarker = static_cast<std::int16_t>(index);
        FlipMrk.SetVisible(!type.backFaces.empty());
        const bool fixedBackShown =
            HasMarkerFlag(record->kind, "FIXED_BACK") != kFalse && record->flipped != kFalse;
        if (type.number < 1 || fixedBackShown) {
            MrkIncrementRotate.SetVisible(false);
            MrkIncrementRotateLeft.SetVisible(false);
        } else {
            MrkIncrementRotate.SetCaption("Rotate to right (" + std::to_string(type.number) + ")");
            MrkIncrementRotateLeft.SetCaption("Rotate to left (" + std::to_string(type.number) + ")");
            MrkIncrementRotate.SetVisible(true);
            MrkIncrementRotateLeft.SetVisible(true);
        }
        table_.Window().PopupMenu(MrkMenu);
        return;
    }
    // Outside design mode a locked kind does not move; the press is remembered, so a release on
    // the same marker may auto-flip it.
    if (DesignMode == kFalse && type.locked != kFalse) {
        pressedLocked_ = index;
        return;
    }
    DraggedMarker = static_cast<std::int16_t>(index);
    dragKind_ = kZImageMarker;
    // moved_ tells a drag from a click when the button is released.
    moved_ = false;
    grabX_ = x;
    grabY_ = y;
    if (controls::TranspImg* marker = table_.mrk(index)) {
        marker->Surface().BringToFront();
        dragFrom_ = {marker->Surface().Left(), marker->Surface().Top(),
                     CardUnderImageMarker(static_cast<std::int16_t>(index + 1))};
    }
}

void TableMarkers::mrk_MouseMove(int, float x, float y) {
    if (DraggedMarker == -1 || dragKind_ != kZImageMarker) return;
    // Distance in pixels from the grab point; a zero distance leaves moved_ false.
    const float dx = x - grabX_;
    const float dy = y - grabY_;
    if (dx == 0 && dy == 0) return;
    controls::TranspImg* marker = table_.mrk(DraggedMarker);
    if (!marker) return;
    platform::ControlSurface& s = marker->Surface();
    // The marker's picture stops at the table's edges.
    const Shift allowed = table_.ShiftOnTable(MainForm::PictureRectOf(*marker),
                                              static_cast<int>(dx * platform::kTwipsPerPixelX),
                                              static_cast<int>(dy * platform::kTwipsPerPixelY));
    // Held against an edge it is still dragged, not clicked.
    moved_ = true;
    // A move clamped to nothing changes no place and repaints nothing.
    if (allowed.dx == 0 && allowed.dy == 0) return;
    s.Move(s.Left() + allowed.dx, s.Top() + allowed.dy);
    table_.BasePict.Refresh();
}

void TableMarkers::mrk_MouseUp(int index) {
    // Cleared at once, so only the release that follows the press can use it.
    const int pressedLocked = pressedLocked_;
    pressedLocked_ = -1;
    if (DraggedMarker == -1 || dragKind_ != kZImageMarker) {
        // Nothing was dragged and so nothing is sent of a move; the click still flips.
        if (pressedLocked == index) AutoFlipClicked(index);
        return;
    }
    const std::int16_t dragged = DraggedMarker;
    const bool moved = moved_;
    DraggedMarker = -1;
    dragKind_ = 0;
    moved_ = false;
    // A marker the other side deleted during the drag has no move to tell.
    const controls::TranspImg* released = table_.mrk(index);
    if (!released || !RecordOfControl(index)) return;
    const int left = released->Surface().Left();
    const int top = released->Surface().Top();
    if (IsDebugMode())
        table_.Window().SetCaption("marker " + std::to_string(dragged) + " moved @ " + std::to_string(top) +
                                   " " + std::to_string(left));
    // As for counters, the stacking is snapshotted before the marker is raised, so the undo
    // restores it.
    std::vector<ZOrderEntry> stacking = ZOrderNow();
    BringToFrontZOrder(kZImageMarker, static_cast<std::int16_t>(index), 0);
    AttachImageMarker(static_cast<std::int16_t>(index + 1));
    // The other side lays the marker on the card this side laid it on.
    Outbox().SendGraphMarkerMove(dragged, static_cast<std::int16_t>(index), left, top,
                                 CardUnderImageMarker(static_cast<std::int16_t>(index + 1)));
    UndoImageMarkerMoveWith(static_cast<std::int16_t>(index),
                            {dragFrom_.left, dragFrom_.top, dragFrom_.card, std::move(stacking)});
    // The marker is checked again before a click may flip it.
    if (!RecordOfControl(index)) return;
    // A release without movement counts as a click.
    if (!moved) AutoFlipClicked(index);
}

void TableMarkers::AutoFlipClicked(int index) {
    const MarkerInstanceRecord* record = RecordOfControl(index);
    // Only autoFlip kinds flip on a click, and restrictedFlip kinds only for their owner.
    if (!record || MarkerKinds[record->kind].autoFlip == kFalse) return;
    if (MarkerKinds[record->kind].restrictedFlip != kFalse && record->owner != Game.CurrentPlayer) {
        ShowMsg(kCannotFlip);
        return;
    }
    // FlipMrk_Procedure reads the marker from MenuMarker.
    MenuMarker = static_cast<std::int16_t>(index);
    if (!Outbox().Defers()) FlipMrk_Procedure();
    Outbox().SendGraphMarkerFlip(static_cast<std::int16_t>(index));
}

void TableMarkers::FlipMrk_Click() {
    const std::int16_t index = MenuMarker;
    const controls::TranspImg* marker = table_.mrk(index);
    const MarkerInstanceRecord* record = RecordOfControl(index);
    // An empty tag marks a control that was deleted or cleared.
    if (!marker || !record || marker->Surface().Tag().empty()) return;
    if (MarkerKinds[record->kind].restrictedFlip != kFalse && record->owner != Game.CurrentPlayer) {
        ShowMsg(kCannotFlip);
        return;
    }
    if (!Outbox().Defers()) FlipMrk_Procedure();
    Outbox().SendGraphMarkerFlip(index);
}

void TableMarkers::RotateMarker(bool toLeft) {
    const std::int16_t index = MenuMarker;
    if (!RecordOfControl(index)) return;
    // The rotation is sent first; it turns here only when not deferring and the marker is still in
    // use after the send.
    Outbox().SendMarkerRotate(index, toLeft);
    if (Outbox().Defers() || !RecordOfControl(index)) return;
    RotateGraphMarker(static_cast<std::int16_t>(index + 1), false, toLeft ? "L" : "R");
}

void TableMarkers::DeleteMrk_Click() {
    const std::int16_t index = MenuMarker;
    if (!RecordOfControl(index)) return;
    Outbox().SendGraphMarkerDelete(index);
    // As in RotateMarker, the delete is sent first and runs here only when not deferring and the
    // marker is still in use; MenuMarker is cleared only then.
    if (Outbox().Defers() || !RecordOfControl(index)) return;
    DeleteGraphicalMarkerProc(index);
    MenuMarker = -1;
}
