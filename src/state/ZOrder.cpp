/*
 * Keeps the stacking order in Game.ZOrderList, numbered from 1, bottom first up to
 * Game.zOrderCount, and hands it to the table view. Each operation first clamps the count to
 * 0..kMaxZOrder through Count, so a bad count from a loaded game cannot index outside the table.
 * Moves shift entries rather than swap them, so the others keep their order. ApplyZOrder then
 * brings each control to the front in list order, so the last entry ends on top.
 */
#include "state/ZOrder.h"

#include "state/TableState.h"
#include "state/TableView.h"

#include <algorithm>

namespace {

// The count in use, kept inside the table whatever a loaded game holds.
int Count() {
    // The clamped count is written back, so later arithmetic on zOrderCount also stays within the
    // table.
    Game.zOrderCount = static_cast<std::int16_t>(std::clamp<int>(Game.zOrderCount, 0, kMaxZOrder));
    return Game.zOrderCount;
}

int Search(std::int16_t kind, std::int16_t index) {
    const int count = Count();
    for (int i = 1; i <= count; ++i)
        if (Game.ZOrderList[i].kind == kind && Game.ZOrderList[i].index == index) return i;
    // 0 means not found, because positions start at 1.
    return 0;
}

} // namespace

void RemoveFromZOrder(std::int16_t kind, std::int16_t index) {
    const int found = Search(kind, index);
    if (found == 0) return;
    const int count = Count();
    // The entries above the found one move down a place. For example, with count 5 and found 2,
    // entries 3..5 go to 2..4 and the count becomes 4.
    for (int j = found + 1; j <= count; ++j)
        Game.ZOrderList[j - 1] = Game.ZOrderList[j];
    Game.zOrderCount = static_cast<std::int16_t>(count - 1);
}

void BringToFrontZOrder(std::int16_t kind, std::int16_t index, std::int16_t toBack) {
    const int found = Search(kind, index);
    int count = Count();
    if (toBack == 0) {
        if (found != 0) {
            // An entry already listed rises to the top and the count stays the same.
            for (int j = found + 1; j <= count; ++j)
                Game.ZOrderList[j - 1] = Game.ZOrderList[j];
        } else if (count == kMaxZOrder) {
            // Full: the bottom entry gives way.
            for (int j = 2; j <= count; ++j)
                Game.ZOrderList[j - 1] = Game.ZOrderList[j];
        } else {
            ++count;
        }
        // In all three cases, count is now the top place.
        Game.ZOrderList[count] = ZOrderEntry{kind, index};
    } else {
        if (found != 0) {
            // Moving to the bottom shifts the entries below it up a place. For found 3, entries 1
            // and 2 go to 2 and 3.
            for (int j = found - 1; j >= 1; --j)
                Game.ZOrderList[j + 1] = Game.ZOrderList[j];
        } else {
            // When the list is full, a new entry sent toward the back is dropped and the list is
            // left as it was.
            if (count == kMaxZOrder) return;
            for (int j = count; j >= 1; --j)
                Game.ZOrderList[j + 1] = Game.ZOrderList[j];
            ++count;
        }
        Game.ZOrderList[1] = ZOrderEntry{kind, index};
    }
    Game.zOrderCount = static_cast<std::int16_t>(count);
}

std::vector<ZOrderEntry> ZOrderNow() {
    const int count = Count();
    std::vector<ZOrderEntry> entries;
    entries.reserve(static_cast<std::size_t>(count));
    for (int i = 1; i <= count; ++i)
        entries.push_back(Game.ZOrderList[i]);
    return entries;
}

void RestoreZOrder(const std::vector<ZOrderEntry>& entries) {
    // Entries beyond kMaxZOrder are dropped, and the first ones are kept.
    const int count = std::min<int>(static_cast<int>(entries.size()), kMaxZOrder);
    for (int i = 1; i <= count; ++i)
        Game.ZOrderList[i] = entries[static_cast<std::size_t>(i - 1)];
    Game.zOrderCount = static_cast<std::int16_t>(count);
    ApplyZOrder();
}

void ApplyZOrder() {
    const int count = Count();
    for (int i = 1; i <= count; ++i) {
        const ZOrderEntry entry = Game.ZOrderList[i];
        std::int16_t control = entry.index;
        if (entry.kind == kZCard) {
            if (!CardTable::Contains(entry.index)) continue;
            const CardRecord& card = Cards[entry.index];
            // A discarded card, or one without a control, has nothing on the table to raise.
            if (card.inDiscardPile != kFalse || card.controlIndex < 0) continue;
            control = card.controlIndex;
        } else if (entry.kind != kZNumMarker && entry.kind != kZImageMarker) {
            continue;
        }
        // The do-nothing view reports no control, so without a table nothing is raised.
        if (control < 0 || !View().ControlExists(entry.kind, control)) continue;
        View().BringControlToFront(entry.kind, control);
    }
}

std::int16_t FindCardInZOrder(std::int16_t controlIndex) {
    const int count = Count();
    for (int i = 1; i <= count; ++i) {
        const ZOrderEntry& entry = Game.ZOrderList[i];
        if (entry.kind == kZCard && CardTable::Contains(entry.index) &&
            Cards[entry.index].controlIndex == controlIndex)
            return static_cast<std::int16_t>(i);
    }
    // Returns the list position, or -1 when no listed card has that control index.
    return -1;
}

void ReplaceInZOrder(std::int16_t oldIndex, std::int16_t newIndex, std::int16_t kind) {
    const int count = Count();
    for (int i = 1; i <= count; ++i) {
        ZOrderEntry& entry = Game.ZOrderList[i];
        // Only the first match changes, so a pair listed twice keeps its later copy.
        if (entry.index == oldIndex && entry.kind == kind) {
            entry.index = newIndex;
            return;
        }
    }
}
