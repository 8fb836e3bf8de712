/*
 * Builds the tables of marker kinds and marker groups from a game definition and the program's
 * globals file, and answers lookups on them. LoadMarkerDefinitions clears both tables and hands
 * out kind records in order: each player's kinds, then the global kinds, then each group's kinds
 * through LoadMarkerGroups. A kind's record number therefore depends on everything read before it.
 * A kind is found again by its owner text and its place among the kinds of that owner, which
 * ParseListEntry and ListEntryOfType convert between. FitKinds keeps MarkerKindCount within
 * kMaxMarkerKinds by shortening a request, with a message.
 */
#include "state/MarkersMgmt.h"

#include "common/FaultMessages.h"
#include "common/GraphicsMgmt.h"
#include "common/Messages.h"
#include "common/Numbers.h"
#include "platform/Codec.h"
#include "platform/Files.h"
#include "state/Helpers.h"

#include <algorithm>

namespace {

// The number of kinds a key asks for; -1 when the key is empty (the source contributes nothing).
int RequestedKinds(const std::string& value) {
    // Reads only the leading number, and a negative number counts as 0 kinds.
    if (value.empty()) return -1;
    return std::max(0, static_cast<int>(LeadingInt16(value)));
}

// Cuts a request to the free records of the kind table, with the message that names the source.
int FitKinds(int requested, const std::string& what) {
    // With room for 100 kinds and 95 used, a request for 10 gives 5 and a message.
    const int free = kMaxMarkerKinds - MarkerKindCount;
    if (requested <= free) return requested;
    ShowMsg("Max " + std::to_string(kMaxMarkerKinds) + " for game are available: " + what + " reduced to " +
            std::to_string(free));
    return free;
}

std::int16_t NextKind() {
    // Kind records start at 1. Every caller fits its request first, so the count stays within the
    // table.
    return ++MarkerKindCount;
}

// The owner text of the kinds every player may use.
const std::string kGlobalOwner = "0";

std::string GlobalsFile() {
    return platform::ProgramFolder() + "\\globals.dat";
}

} // namespace

void ParseMarkerDefinition(std::int16_t n, const std::string& line, const std::string& owner) {
    MarkerTypeRecord& kind = MarkerKinds[n];
    // Clearing the record first means no field of a kind read earlier survives.
    kind = MarkerTypeRecord{};
    kind.owner = StripBlanks(owner);
    kind.frontImage = GetField(line, 1, ",");
    kind.label = GetField(line, 2, ",");
    // A definition may ask for hundreds of kinds without a line: the first few are shown, the
    // others logged (the reading is one batch of faults).
    if (kind.label.empty())
        ShowMsgOnce("marker without label " + std::to_string(n),
                    "Marker " + (kind.frontImage.empty() ? std::to_string(n) : kind.frontImage) +
                        " owner by " + kind.owner + " has no label");
    kind.backFaces = GetField(line, 3, ",");
    // Only the leading number of the field counts.
    kind.number = LeadingInt16(GetField(line, 4, ","));
    kind.flags = platform::AnsiUpper(GetField(line, 5, ","));
    // Substring tests, as definitions have always been read: NOT_LOCKED also locks.
    auto has = [&](const char* word) { return kind.flags.find(word) != std::string::npos; };
    kind.locked = ToFlag(has("LOCKED"));
    kind.autoFlip = ToFlag(has("AUTOFLIP"));
    kind.restrictedFlip = ToFlag(has("RESTRICTED_FLIP"));
    kind.opaque = ToFlag(has("OPAQUE"));
}

void LoadMarkerDefinitions(const std::string& file) {
    const FaultBatch faults;
    MarkerKinds.Fill(MarkerTypeRecord{});
    MarkerKindCount = 0;
    MarkerGroups.Fill(MarkerGroupRecord{});
    MarkerGroupCount = 0;

    for (int p = 1; p <= std::min<int>(Game.playerCount, kMaxPlayers); ++p) {
        const std::string section = "PLAYER " + std::to_string(p);
        int n = RequestedKinds(GetIni(section, "markers", file));
        if (n < 0) continue;
        n = FitKinds(n, "markers for player " + std::to_string(p));
        for (int i = 1; i <= n; ++i) {
            const std::int16_t kind = NextKind();
            ParseMarkerDefinition(kind, GetIni(section, "marker" + std::to_string(i), file),
                                  std::to_string(p));
        }
    }

    // Global kinds take only an image and a label, under owner "0". They get no flags, number or
    // back faces, and no message for a missing label.
    const std::string globals = GlobalsFile();
    int n = RequestedKinds(GetIni("GLOBAL MARKERS", "markers", globals));
    if (n >= 0) {
        n = FitKinds(n, "common markers");
        for (int i = 1; i <= n; ++i) {
            const std::string line = GetIni("GLOBAL MARKERS", "marker" + std::to_string(i), globals);
            MarkerTypeRecord& kind = MarkerKinds[NextKind()];
            kind.frontImage = GetField(line, 1, ",");
            kind.label = GetField(line, 2, ",");
            kind.owner = kGlobalOwner;
        }
    }

    LoadMarkerGroups(file);
}

void LoadMarkerGroups(const std::string& file) {
    // Only the leading number counts, and a negative count means no groups.
    int groups = std::max(0, static_cast<int>(LeadingInt16(GetIni("MARKER GROUPS", "groups", file))));
    // With no groups this returns before the reserved records below are named.
    if (groups == 0) {
        MarkerGroupCount = 0;
        return;
    }
    if (groups > kMaxMarkerGroups) {
        ShowMsg("Max " + std::to_string(kMaxMarkerGroups) +
                " for game are available: marker groups reduced to " + std::to_string(kMaxMarkerGroups));
        groups = kMaxMarkerGroups;
    }
    MarkerGroupCount = static_cast<std::int16_t>(groups);
    for (int i = 1; i <= groups; ++i) {
        const std::string entry = GetIni("MARKER GROUPS", "group" + std::to_string(i), file);
        MarkerGroupRecord& group = MarkerGroups[i];
        group.caption = GetField(entry, 1, ",");
        group.name = GetField(entry, 2, ",");
        group.members = GetField(entry, 3, ",");
        const std::string section = group.name + " MARKERS";
        int k = RequestedKinds(GetIni(section, "markers", file));
        // A missing key gives -1 and an empty one 0; both leave the loop below empty.
        if (k > 0) k = FitKinds(k, "markers for group " + group.name);
        for (int j = 1; j <= k; ++j) {
            const std::int16_t kind = NextKind();
            ParseMarkerDefinition(kind, GetIni(section, "marker" + std::to_string(j), file), group.name);
        }
        // The colour is read even for a group without kinds.
        group.transparentColour = ParseColour(GetIni(section, "transparentColor", file));
    }
    // Record 0 is the global group, whose empty members admit everyone. Record -p is seat p's
    // group, whose only member is that seat.
    MarkerGroups[0].name = kGlobalMarkersName;
    MarkerGroups[0].members = "";
    for (int p = 1; p <= std::min<int>(Game.playerCount, kMaxPlayers); ++p)
        MarkerGroups[-p].members = std::to_string(p);
}

std::int16_t GetMaxIncrement() {
    const std::string value = GetIni("NUMERICAL MARKERS", "max_increment", CurrentGameFile);
    // A missing key gives 10; otherwise the leading number of the value is used.
    if (value.empty()) return 10;
    return LeadingInt16(value);
}

// Suppose kinds 1, 2 and 3 have owners "1", "0" and "1". Then position 2 with owner "1" gives kind
// 3, and ListEntryOfType(3) gives 2 back. An unmatched position gives 0.
std::int16_t ParseListEntry(std::int16_t position, const std::string& owner) {
    const std::string wanted = StripBlanks(owner);
    int seen = 0;
    for (int kind = 1; kind <= MarkerKindCount; ++kind) {
        if (MarkerKinds[kind].owner != wanted) continue;
        if (++seen == position) return static_cast<std::int16_t>(kind);
    }
    return 0;
}

std::int16_t ListEntryOfType(std::int16_t kind) {
    if (!MarkerKindTable::Contains(kind)) return 0;
    int position = 1;
    for (int other = 1; other < kind; ++other)
        if (MarkerKinds[other].owner == MarkerKinds[kind].owner) ++position;
    return static_cast<std::int16_t>(position);
}

std::int16_t GroupIndexByName(const std::string& name) {
    // Only the groups of the definition: the reserved records have empty names that an empty
    // owner text would otherwise find.
    for (int group = 1; group <= MarkerGroupCount; ++group)
        if (MarkerGroups[group].name == name) return static_cast<std::int16_t>(group);
    return 0;
}

Flag IsMemberOfGroup(const std::string& name, const std::string& groupName) {
    const std::int16_t group = GroupIndexByName(groupName);
    if (group == 0) return kFalse;
    const std::string& members = MarkerGroups[group].members;
    // An empty member list admits every name; otherwise names must match one of the '+'-separated
    // fields exactly.
    if (members.empty()) return kTrue;
    const int count = CountFields(members, "+");
    for (int i = 1; i <= count; ++i)
        if (GetField(members, i, "+") == name) return kTrue;
    return kFalse;
}

Flag HasMarkerFlag(std::int16_t kind, const std::string& word) {
    if (!MarkerKindTable::Contains(kind)) return kFalse;
    const std::string& flags = MarkerKinds[kind].flags;
    // Here the flags are matched as whole '+'-separated fields, unlike the substring tests made
    // when the kind was read. Global kinds have no flags and always give false.
    if (flags.empty()) return kFalse;
    const std::string wanted = platform::AnsiUpper(word);
    const int count = CountFields(flags, "+");
    for (int i = 1; i <= count; ++i)
        if (GetField(flags, i, "+") == wanted) return kTrue;
    return kFalse;
}

std::string MarkerKindImagePath(std::int16_t kind) {
    if (!MarkerKindTable::Contains(kind)) return "";
    const std::string& front = MarkerKinds[kind].frontImage;
    // A leading backslash makes the image path relative to the program folder; otherwise it lies
    // under the game's own directory.
    if (!front.empty() && front[0] == '\\') return platform::ProgramFolder() + front;
    return platform::ProgramFolder() + "\\" + Game.directory + "\\" + front;
}
