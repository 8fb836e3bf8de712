/*
 * Compares two saved table records (the server's and the client's) member by member, and writes
 * one readable line for each member that differs. TableDifferences decodes both records, builds a
 * Differ that holds each side's game-file folder, then walks the game state, the cards, the
 * markers, the dice log, the seat options and the decks. The card pass skips members that each
 * side keeps for itself. DealOf, HeldCards and CardOwner each decode a record again and sum up one
 * part of it.
 */
#include "TableRecords.h"

#include "common/Helpers.h"
#include "platform/Codec.h"
#include "state/SaveRecord.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <sstream>
#include <utility>

namespace e2e {
namespace {

// Each compared type needs a Show overload, because Differ's generic operator calls Show on
// whatever T it receives.
std::string Show(std::int16_t v) {
    return std::to_string(v);
}
std::string Show(float v) {
    std::ostringstream out;
    out << v;
    return out.str();
}
// Converts the text to UTF-8, then puts a backslash before quotes and backslashes and writes bytes
// below 32 as \xNN, so a tab becomes \x09. Bytes of 128 and above pass unchanged through the
// unsigned cast.
std::string Show(const std::string& text) {
    std::string out = "\"";
    for (char c : platform::Utf8FromAnsi(text)) {
        if (c == '"' || c == '\\') out += '\\';
        if (static_cast<unsigned char>(c) < 32) {
            char escaped[8];
            std::snprintf(escaped, sizeof escaped, "\\x%02x", static_cast<unsigned char>(c));
            out += escaped;
        } else {
            out += c;
        }
    }
    // The length here includes the opening quote. Text longer than 120 keeps 117 characters plus
    // "...", and the closing quote then makes 121.
    if (out.size() > 120) out = out.substr(0, 117) + "...";
    return out + "\"";
}

// Collects the members that differ, each under a readable name. Each side's paths lie in its own
// program folder (the folder of the record's game file): they are compared below it.
class Differ {
  public:
    // Only a reference to lines is kept, so the vector must outlive the Differ.
    Differ(std::vector<std::string>& lines, std::string serverFolder, std::string clientFolder)
        : lines_(lines), folders_{std::move(serverFolder), std::move(clientFolder)} {}
    // Needs only operator== on T, used negated. This overload handles every member type except
    // std::string.
    template <class T> void operator()(const std::string& what, const T& server, const T& client) {
        if (!(server == client))
            lines_.push_back(what + ": server " + Show(server) + ", client " + Show(client));
    }
    // A non-template exact match wins over the template, so every std::string member comes here.
    // The line shows the rewritten paths, not the raw ones.
    void operator()(const std::string& what, const std::string& server, const std::string& client) {
        const std::string a = BelowFolder(server, folders_[0]), b = BelowFolder(client, folders_[1]);
        if (a != b) lines_.push_back(what + ": server " + Show(a) + ", client " + Show(b));
    }

  private:
    // With folder "C:\games", "C:\games\back.bmp" becomes "<program folder>\back.bmp". A text that
    // does not start with the folder comes back unchanged.
    static std::string BelowFolder(const std::string& text, const std::string& folder) {
        if (folder.empty() || text.rfind(folder, 0) != 0) return text;
        return "<program folder>" + text.substr(folder.size());
    }

    std::vector<std::string>& lines_;
    std::string folders_[2];
};

// Turns the member name into text, so SAME("card 3", key) compares a.key with b.key under "card 3
// key". Callers must have names same, a and b in scope.
#define SAME(label, member) same(std::string(label) + " " #member, a.member, b.member)

void CompareDeck(Differ& same, const std::string& label, const DeckRecord& a, const DeckRecord& b) {
    SAME(label, draw_facedown);
    SAME(label, viewDiscard);
    SAME(label, resize);
    SAME(label, section);
    SAME(label, owner);
    SAME(label, draw_last_discard);
    SAME(label, move_discard_to_bottom);
    SAME(label, split);
    SAME(label, name);
    SAME(label, reserved);
    SAME(label, locked);
    SAME(label, deal);
    SAME(label, firstCard);
    SAME(label, zoom);
    SAME(label, cards_can_be_put_back);
    SAME(label, only_visible_to_owner);
    SAME(label, count_cards_in_draw_pile);
    SAME(label, count_cards_in_discard_pile);
    SAME(label, played_cards_can_be_taken);
    SAME(label, restricted_actions);
    SAME(label, openDrawDeck);
    SAME(label, openDiscardPile);
    SAME(label, chooseCardFromDrawDeck);
    SAME(label, chooseCardFromDiscardPile);
    SAME(label, enableReshuffleDrawDeck);
    SAME(label, hideDiscardPile);
    SAME(label, rotate);
    SAME(label, cardTooltipFormat);
    SAME(label, shuffleAndRotate);
    SAME(label, transparentColor);
    SAME(label, drawToHand);
    SAME(label, drawToTable);
    SAME(label, viewDrawDeck);
    SAME(label, noReshuffle);
    SAME(label, splitCount);
    SAME(label, splitText);
}

// The deck and key come from the server's record, even when the two sides differ in them.
std::string CardLabel(const SaveRecord& r, int card) {
    const CardRecord& c = r.cards[card];
    return "card " + std::to_string(card) + " (deck " + std::to_string(c.deck) + " " + Show(c.key) + ")";
}

// A seat's area of the table, in twips, as the definition lays it ([PLAYER n] layout: top, left,
// height, width).
struct Area {
    int top = 0, left = 0, height = 0, width = 0;
    // The bounds are strict. With top 100 and height 50, y values 101 to 149 are inside, and 100
    // or 150 are not.
    bool Holds(int y, int x) const { return y > top && x > left && y < top + height && x < left + width; }
};

// The layout "100,200,300,400" gives top 100, left 200, height 300 and width 400. Missing fields
// stay 0, and atoi turns non-numbers into 0.
Area SeatArea(const SaveRecord& r, int seat) {
    const std::string layout = GetIni("PLAYER " + std::to_string(seat), "layout", r.gameFile);
    Area area;
    // The pointers follow the layout's field order, so the loop fills the fields in turn.
    int* fields[] = {&area.top, &area.left, &area.height, &area.width};
    std::size_t start = 0;
    for (int* field : fields) {
        const std::size_t comma = layout.find(',', start);
        *field = std::atoi(
            layout.substr(start, comma == std::string::npos ? std::string::npos : comma - start).c_str());
        if (comma == std::string::npos) break;
        start = comma + 1;
    }
    return area;
}

// Which faces a side shows of a seat's card in a hand is the side's own: its own seat's hand shows
// faces, the other seat's backs. A card is in a hand for this when it lies in the hand window, or
// on the table where its corner lies inside its owner's area (the record does not hold the card's
// size, so a card across the area's edge counts as in the hand too).
bool FaceIsTheSidesOwn(const SaveRecord& r, int card) {
    const CardRecord& c = r.cards[card];
    // A card with an owner outside 1 to kMaxPlayers is in nobody's hand, so its face is compared.
    if (c.owner < 1 || c.owner > kMaxPlayers) return false;
    if (c.inHand != kFalse) return true;
    if (r.game.external_hand != kFalse || r.game.players[c.owner].hasTableArea == kFalse ||
        !IsTableCard(c, r.game))
        return false;
    const Area area = SeatArea(r, c.owner);
    // A width of 0 or less (no usable layout) makes the whole table count as the owner's area.
    return area.width <= 0 || area.Holds(r.cardPositions[card].top, r.cardPositions[card].left);
}

bool InHandWindow(const SaveRecord& r, const CardRecord& c) {
    return r.game.external_hand != kFalse && c.inHand != kFalse;
}

void CompareCards(Differ& same, const SaveRecord& ra, const SaveRecord& rb) {
    // Cards are numbered from 1 and checked only up to the smaller total, capped at kMaxCards.
    // CompareGame reports a difference in totalCards.
    const int last = std::min<int>({ra.game.totalCards, rb.game.totalCards, kMaxCards});
    for (int card = 1; card <= last; ++card) {
        const CardRecord& a = ra.cards[card];
        const CardRecord& b = rb.cards[card];
        const std::string label = CardLabel(ra, card);
        SAME(label, key);
        SAME(label, image);
        // A card in the hand window is shown by an element of that window: which one is the side's
        // own (each side's window holds only what it has shown).
        if (!InHandWindow(ra, a) && !InHandWindow(rb, b)) SAME(label, controlIndex);
        // The face is compared only when it is the side's own choice on neither side.
        if (!FaceIsTheSidesOwn(ra, card) && !FaceIsTheSidesOwn(rb, card)) SAME(label, faceShown);
        SAME(label, keptFaceDown);
        SAME(label, inDiscardPile);
        same(label + " pile position", a.pilePosition, b.pilePosition);
        SAME(label, eliminated);
        SAME(label, reserved1);
        SAME(label, reserved2);
        SAME(label, rotation);
        SAME(label, owner);
        SAME(label, deck);
        for (int e = 0; e < kEffectSlots; ++e)
            same(label + " effect " + std::to_string(e), a.effects[static_cast<std::size_t>(e)],
                 b.effects[static_cast<std::size_t>(e)]);
        SAME(label, properties);
        SAME(label, inHand);
        // Where the card lies: only for a card on the table on both sides (a card elsewhere keeps
        // the last place its control had).
        if (IsTableCard(a, ra.game) && IsTableCard(b, rb.game)) {
            same(label + " top", ra.cardPositions[card].top, rb.cardPositions[card].top);
            same(label + " left", ra.cardPositions[card].left, rb.cardPositions[card].left);
        }
    }
}

void CompareGame(Differ& same, const GameState& a, const GameState& b) {
    // The per-deck arrays are compared for all kMaxDecks slots. The game's deck records are
    // compared only below the larger deckCount.
    for (int d = 0; d < kMaxDecks; ++d) {
        const std::string deck = "deck " + std::to_string(d);
        same(deck + " back image", a.backImages[d], b.backImages[d]);
        same(deck + " discard image", a.discardImages[d], b.discardImages[d]);
        same(deck + " size", a.deckSizes[d], b.deckSizes[d]);
        same(deck + " last card line", a.lastCardLines[d], b.lastCardLines[d]);
        same(deck + " next draw position", a.nextDrawPositions[d], b.nextDrawPositions[d]);
        same(deck + " next discard position", a.nextDiscardPositions[d], b.nextDiscardPositions[d]);
        same(deck + " last discarded", a.lastDiscarded[d], b.lastDiscarded[d]);
        if (d < a.deckCount || d < b.deckCount) CompareDeck(same, "game's " + deck, a.decks[d], b.decks[d]);
    }
    SAME("game", desktop);
    SAME("game", baseMarker);
    SAME("game", transparentColor);
    SAME("game", totalCards);
    SAME("game", deckCount);
    SAME("game", common_decks);
    SAME("game", directory);
    // Seats run from 1 to kMaxSeats, whatever playerCount says.
    for (int p = 1; p <= kMaxSeats; ++p) {
        const PlayerRecord& pa = a.players[p];
        const PlayerRecord& pb = b.players[p];
        const std::string seat = "seat " + std::to_string(p);
        same(seat + " name", pa.name, pb.name);
        same(seat + " ID", pa.seatId, pb.seatId);
        same(seat + " deck count", pa.deckCount, pb.deckCount);
        for (int k = 0; k < kMaxDecks; ++k)
            same(seat + " deck " + std::to_string(k), pa.decks[static_cast<std::size_t>(k)],
                 pb.decks[static_cast<std::size_t>(k)]);
        same(seat + " reserved", pa.reserved, pb.reserved);
        same(seat + " has a table area", pa.hasTableArea, pb.hasTableArea);
    }
    SAME("game", playerCount);
    // The stacking order: the same objects in the same order, so that where they overlap the same
    // one lies on top on both tables (a marker dropped there lies on the same card).
    SAME("game", zOrderCount);
    // An index past a side's count (capped at kMaxZOrder) gives "nothing". If a holds 3 entries
    // and b holds 2, entry 3 reads, for example, "card 5" against "nothing".
    const auto entry = [](const GameState& g, int z) {
        if (z > std::min<int>(g.zOrderCount, kMaxZOrder)) return std::string("nothing");
        const ZOrderEntry& e = g.ZOrderList[z];
        return (e.kind == kZCard          ? "card "
                : e.kind == kZNumMarker   ? "numerical marker "
                : e.kind == kZImageMarker ? "image marker "
                                          : "kind " + std::to_string(e.kind) + " ") +
               std::to_string(e.index);
    };
    // Runs to the larger count, capped, so the entries that only the longer list has are still
    // reported.
    for (int z = 1; z <= std::min<int>(std::max(a.zOrderCount, b.zOrderCount), kMaxZOrder); ++z)
        same("stacking order entry " + std::to_string(z), entry(a, z), entry(b, z));
    SAME("game", turnCounter);
    SAME("game", diceLogPosition);
    SAME("game", diceSerial);
    SAME("game", effectCount);
    SAME("game", reserved);
    SAME("game", GamePhase);
    SAME("game", external_hand);
    SAME("game", card_info);
    SAME("game", arbitrator);
    SAME("game", handSize);
}

void CompareMarkers(Differ& same, const SaveRecord& ra, const SaveRecord& rb) {
    same("numerical marker count", ra.numMarkerCount, rb.numMarkerCount);
    // The per-marker loop stops at the smaller count. The line above reports a difference in the
    // counts.
    for (int k = 1; k <= std::min<int>({ra.numMarkerCount, rb.numMarkerCount, kMaxMarkers}); ++k) {
        const std::string label = "numerical marker " + std::to_string(k);
        same(label + " top", ra.numMarkerPositions[k].top, rb.numMarkerPositions[k].top);
        same(label + " left", ra.numMarkerPositions[k].left, rb.numMarkerPositions[k].left);
        same(label + " caption", ra.numMarkerCaptions[k], rb.numMarkerCaptions[k]);
        same(label + " card", ra.numMarkerCards[k], rb.numMarkerCards[k]);
    }
    same("image marker count", ra.imageMarkerCount, rb.imageMarkerCount);
    for (int k = 1; k <= std::min<int>({ra.imageMarkerCount, rb.imageMarkerCount, kMaxMarkers}); ++k) {
        const MarkerInstanceRecord& a = ra.imageMarkers[k];
        const MarkerInstanceRecord& b = rb.imageMarkers[k];
        const std::string label = "image marker " + std::to_string(k);
        SAME(label, top);
        SAME(label, left);
        SAME(label, reserved1);
        SAME(label, card);
        SAME(label, reserved2);
        SAME(label, rotation);
        SAME(label, flipped);
        SAME(label, inUse);
        SAME(label, kind);
        SAME(label, owner);
        SAME(label, face);
        SAME(label, dicePlaced);
    }
}

#undef SAME

// "x/y/z.game" gives "x/y". A path with neither kind of slash gives an empty folder, and
// BelowFolder then leaves that side's paths as they are.
std::string FolderOf(const std::string& path) {
    const std::size_t cut = path.find_last_of("\\/");
    return cut == std::string::npos ? std::string() : path.substr(0, cut);
}

// Returns null when decoding fails, with the reason left in error.
std::unique_ptr<SaveRecord> Read(const std::string& bytes, std::string& error) {
    auto record = NewSaveRecord();
    if (!DecodeSaveRecord(bytes, *record, error)) return nullptr;
    return record;
}

} // namespace

std::vector<std::string> TableDifferences(const std::string& serverSave, const std::string& clientSave) {
    std::vector<std::string> lines;
    std::string error;
    // Both records are read even when the first one fails, so both reasons can be reported. Each
    // message takes error before the next Read overwrites it.
    const auto a = Read(serverSave, error);
    if (!a) lines.push_back("the server's save does not read: " + error);
    const auto b = Read(clientSave, error);
    if (!b) lines.push_back("the client's save does not read: " + error);
    if (!a || !b) return lines;
    // Each side's folder comes from its own game file, so paths that differ only in where the
    // program lies compare equal.
    Differ same(lines, FolderOf(a->gameFile), FolderOf(b->gameFile));
    same("version", a->version, b->version);
    same("game file", a->gameFile, b->gameFile);
    CompareGame(same, a->game, b->game);
    CompareCards(same, *a, *b);
    CompareMarkers(same, *a, *b);
    // The whole fixed dice log is compared, 1 to kDiceLogSize, unused entries included.
    for (int k = 1; k <= kDiceLogSize; ++k) {
        const std::string label = "dice log entry " + std::to_string(k);
        same(label + " serial", a->diceLog[k].serial, b->diceLog[k].serial);
        same(label + " die", a->diceLog[k].die, b->diceLog[k].die);
        same(label + " text", a->diceLog[k].text, b->diceLog[k].text);
    }
    for (int p = 1; p <= kMaxPlayers; ++p)
        same("seat " + std::to_string(p) + " option", a->options[p], b->options[p]);
    // These are the record's own deck array, apart from game.decks, and they get the label without
    // the "game's" prefix.
    for (int d = 0; d < std::max(a->game.deckCount, b->game.deckCount) && d < kMaxDecks; ++d)
        CompareDeck(same, "deck " + std::to_string(d), a->decks[d], b->decks[d]);
    return lines;
}

// With 65 lines and most 60, it shows 60 lines and then "... and 5 more". A most of 0 leaves only
// the count line.
std::string DifferenceReport(const std::vector<std::string>& lines, std::size_t most) {
    std::string out;
    for (std::size_t i = 0; i < lines.size() && i < most; ++i)
        out += "  " + lines[i] + "\n";
    if (lines.size() > most) out += "  ... and " + std::to_string(lines.size() - most) + " more\n";
    return out;
}

// Each card gives "card:pilePosition/owner", then "h" when in hand and "t" when on the table, for
// example "3:7/2h ". Only dice entries with a nonzero serial are added.
std::string DealOf(const std::string& save) {
    std::string error;
    const auto r = Read(save, error);
    if (!r) return "";
    std::string deal;
    for (int card = 1; card <= std::min<int>(r->game.totalCards, kMaxCards); ++card) {
        const CardRecord& c = r->cards[card];
        deal += std::to_string(card) + ":" + std::to_string(c.pilePosition) + "/" + std::to_string(c.owner) +
                (c.inHand != kFalse ? "h" : "") + (IsTableCard(c, r->game) ? "t" : "") + " ";
    }
    for (int k = 1; k <= kDiceLogSize; ++k)
        if (r->diceLog[k].serial != 0) deal += "roll " + r->diceLog[k].text + " ";
    return deal;
}

// Counts the cards whose owner equals seat and whose inHand flag is set. The seat number is not
// range-checked.
int HeldCards(const std::string& save, int seat) {
    std::string error;
    const auto r = Read(save, error);
    if (!r) return -1;
    int held = 0;
    for (int card = 1; card <= std::min<int>(r->game.totalCards, kMaxCards); ++card)
        if (r->cards[card].owner == seat && r->cards[card].inHand != kFalse) ++held;
    return held;
}

int CardOwner(const std::string& save, int card) {
    std::string error;
    const auto r = Read(save, error);
    // A card outside 1 to the smaller of totalCards and kMaxCards gives -1, as an unreadable
    // record does.
    if (!r || card < 1 || card > std::min<int>(r->game.totalCards, kMaxCards)) return -1;
    return r->cards[card].owner;
}

} // namespace e2e
