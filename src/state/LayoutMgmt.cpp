/*
 * Reads each seat's table area from the game definition, shows or hides the area outlines, and
 * writes the arranged table back into the game file. SaveLayout makes every write inside one
 * IniWriteScope and changes the file only through the single Commit at the end. It checks what the
 * window hands it against the model: markers must be in use, and cards must be in the z-order and
 * have the on-play effect. Numerical and image default markers share one counter, so the keys run
 * marker1, marker2 and so on across both kinds.
 */
#include "state/LayoutMgmt.h"

#include "common/Helpers.h"
#include "common/Messages.h"
#include "common/Numbers.h"
#include "platform/Ini.h"
#include "state/EffectMgmt.h"
#include "state/MarkersMgmt.h"
#include "state/PlayerMgmt.h"
#include "state/TableState.h"
#include "state/ZOrder.h"

#include <algorithm>
#include <cstdlib>

namespace {

// A negative or oversized player count is clamped to 0..kMaxPlayers, so the seat loops never index
// past the players or their areas.
int SeatsWithAreas() {
    return std::clamp<int>(Game.playerCount, 0, kMaxPlayers);
}

// Positions are written as the 32-bit floats the table keeps them as.
std::string Position(double twips) {
    return FormatNumber(static_cast<float>(twips));
}

std::string RectText(const LayoutRect& r) {
    return Position(r.top) + "," + Position(r.left) + "," + Position(r.height) + "," + Position(r.width);
}

std::string Int16Text(double value) {
    return std::to_string(RoundToInt16(value));
}

} // namespace

void LoadPlayerLayouts() {
    for (int p = 1; p <= SeatsWithAreas(); ++p) {
        const std::string rect = GetIni("PLAYER " + std::to_string(p), "layout", CurrentGameFile);
        if (rect.empty()) continue;
        Game.players[p].hasTableArea = kTrue;
        // Seat p's area is PlayerAreas record p - 1, while Game.players counts from 1.
        SetPlayerAreaShape(static_cast<std::int16_t>(p - 1), rect, kFalse);
    }
}

void ShowHandLines(const std::string& file) {
    const bool hideAll = GetIni("GAME", "show_hand_lines", file) == "false" || Game.external_hand != kFalse;
    for (int p = 1; p <= SeatsWithAreas(); ++p)
        ShowPlayerArea(static_cast<std::int16_t>(p - 1), hideAll ? kFalse : Game.players[p].hasTableArea);
}

std::string DeckLayoutSection(int deck) {
    const DeckRecord& d = Game.decks[deck];
    // A negative splitCount marks a split deck: a count of -2 with section X gives "X SPLIT 2".
    // Zero or positive counts use the section itself.
    if (d.splitCount < 0) return d.section + " SPLIT " + std::to_string(-d.splitCount);
    return d.section;
}

std::string NumMarkerLayoutLine(const std::string& caption, double left, double top) {
    std::string label;
    std::string value = caption;
    // The caption "Strength: 7" gives the label "Strength" and the value "7". A bare "7" gives an
    // empty label, and the line becomes "NUM,7,,top,left,".
    if (const auto colon = caption.find(": "); colon != std::string::npos) {
        label = caption.substr(0, colon);
        value = caption.substr(colon + 2);
    }
    return "NUM," + Int16Text(LeadingNumber(value)) + ",," + Position(top) + "," + Position(left) + "," +
           label;
}

std::string ImageMarkerLayoutLine(std::int16_t record, double left, double top) {
    const MarkerInstanceRecord& marker = GraphMarkers[record];
    std::string owner;
    int ordinal = 0;
    // A kind outside the table writes ordinal 0 and an empty owner.
    if (MarkerKindTable::Contains(marker.kind)) {
        owner = MarkerKinds[marker.kind].owner;
        // The kind is named by its place among the kinds of the same owner, which survives kinds
        // of other owners being added before it.
        for (int k = 1; k <= marker.kind; ++k)
            if (MarkerKinds[k].owner == owner) ++ordinal;
    }
    std::string line =
        "IMG," + std::to_string(ordinal) + "," + owner + "," + Position(top) + "," + Position(left);
    // With ordinal 2, owner "1", no flip and rotation 90, the line is "IMG,2,1,top,left,,90". An
    // unset flip or a rotation of 0 leaves its field empty, so the field count stays the same.
    line += marker.flipped != kFalse ? ",TRUE" : ",";
    line += marker.rotation != 0 ? "," + std::to_string(marker.rotation) : ",";
    return line;
}

bool SaveLayout(const TableLayout& layout) {
    const std::string& file = CurrentGameFile;
    // Every WriteIni below is held by this scope until Commit.
    platform::IniWriteScope scope;
    WriteIni("GAME", "layout", RectText(layout.window), file);

    const int decks = std::clamp<int>(Game.deckCount, 0, kMaxDecks);
    for (int d = 0; d < decks; ++d) {
        // Decks without cards are skipped. When the window lists fewer piles than there are decks,
        // the missing pile keys are simply not written.
        if (Game.deckSizes[d] <= 0) continue;
        const std::string section = DeckLayoutSection(d);
        const auto at = static_cast<std::size_t>(d);
        if (at < layout.decks.size()) WriteIni(section, "layout_deck", RectText(layout.decks[at]), file);
        if (at < layout.discards.size())
            WriteIni(section, "layout_discard", RectText(layout.discards[at]), file);
    }

    for (int p = 1; p <= SeatsWithAreas(); ++p) {
        const PlayerAreaShape& area = PlayerAreas[p - 1];
        // Hidden areas are not written, so their old key stays in the file.
        if (!area.visible) continue;
        WriteIni("PLAYER " + std::to_string(p), "layout",
                 RectText({static_cast<double>(area.top), static_cast<double>(area.left),
                           static_cast<double>(area.height), static_cast<double>(area.width)}),
                 file);
    }

    int count = 0;
    for (const TableLayout::NumMarker& m : layout.numMarkers) {
        // Accepts only controls handed out so far: with NextNumMarker at 4, controls 0 to 2 pass,
        // and only if they are marked in use.
        if (m.control < 0 || m.control > NextNumMarker - 2 || !MarkerFlags::Contains(m.control) ||
            NumMarkerInUse[m.control] == kFalse)
            continue;
        ++count;
        WriteIni("Setup Default", "marker" + std::to_string(count),
                 NumMarkerLayoutLine(m.caption, m.left, m.top), file);
    }
    // Written even at 0, so an old, larger count from the file is replaced.
    WriteIni("Setup Default", "markers", std::to_string(count), file);

    int images = 0;
    const int lastRecord = std::clamp<int>(GraphMarkerCount, 0, MarkerInstanceTable::kLast);
    for (const TableLayout::ImageMarker& m : layout.imageMarkers) {
        if (m.record < 1 || m.record > lastRecord || GraphMarkers[m.record].inUse == kFalse) continue;
        // Image markers continue the numbering after the numerical ones.
        ++count;
        ++images;
        WriteIni("Setup Default", "marker" + std::to_string(count),
                 ImageMarkerLayoutLine(static_cast<std::int16_t>(m.record), m.left, m.top), file);
    }
    // Without image markers the count is unchanged, and the key written above already holds it.
    if (images > 0) WriteIni("Setup Default", "markers", std::to_string(count), file);

    for (const TableLayout::TableCard& c : layout.cards) {
        // The upper bound is checked before the narrowing cast to a control number.
        if (c.tag.empty() || c.control < 0 || c.control > INT16_MAX ||
            FindCardInZOrder(static_cast<std::int16_t>(c.control)) == -1)
            continue;
        // atoi gives 0 for a tag that does not start with a number; the card must still pass
        // Contains.
        const int card = std::atoi(c.tag.c_str());
        if (!CardTable::Contains(card) || CardHasEffect(static_cast<std::int16_t>(card), kOnPlay) == kFalse)
            continue;
        // The value is top,left,rotation, with the rotation taken from the card record, not from
        // the window.
        WriteIni("Setup Default", "deckIndex" + std::to_string(card),
                 Position(c.top) + "," + Position(c.left) + "," + std::to_string(Cards[card].rotation), file);
    }

    // When the commit fails, this returns false without the saved message.
    if (!scope.Commit()) return false;
    ShowMsg("Layout saved to " + file);
    return true;
}
