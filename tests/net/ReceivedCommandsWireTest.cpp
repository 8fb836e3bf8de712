// Every table command from end to end: the exact bytes a sender puts on the wire, and what those
// bytes, received, do to the table.
#include "DirectPlayTableSupport.h"

#include "net/NetCommands.h"
#include "net/NetSocket.h"
#include "state/DecksMgmt.h"
#include "state/MarkersMgmt.h"
#include "state/TableState.h"
#include "table/TableMarkers.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <string>

using testing::IsEmpty;

namespace {

// A message as the tests write it: "|" stands for the field separator, and {name} for a number
// of the table at hand.
std::string Wire(std::string text, const std::map<std::string, int>& values) {
    // Each {name} is replaced at every place it occurs, and only then does each "|" become
    // kNetSeparator. For example, "CDISCARD|{c}|{e}" with c = 3 and e = 0 becomes CDISCARD,
    // separator, 3, separator, 0.
    for (const auto& [name, value] : values)
        for (std::size_t at; (at = text.find("{" + name + "}")) != std::string::npos;)
            text.replace(at, name.size() + 2, std::to_string(value));
    for (char& ch : text)
        if (ch == '|') ch = kNetSeparator;
    return text;
}

// The game text defines one image-marker kind labelled Orc, which SetUpTable finds by that label
// to set {k}.
const std::string kMarkerKinds = "[MARKER GROUPS]\ngroups=1\ngroup1=Orc band,ORCS,1\n"
                                 "[ORCS MARKERS]\nmarkers=1\nmarker1=orc.png,Orc,oback.png,90,\n";

// Each case rebuilds the same table through SetUpTable. The numbers of that table are kept in v,
// where both Wire and the cases' checks read them.
class ReceivedCommandsWireTest : public cardtest::DirectPlayTableTest {
  public:
    // The cases of the table reach the table through these.
    using CardTableTest::actions;
    using CardTableTest::table;

    // A game with a card of seat 1 on the table ({c} on control {e}), deck 0's next card ({top}),
    // the two dealt cards on the discard pile (seat 2's on top: {pile}), a numerical marker {m}
    // and an image marker on control {g} of kind {k}.
    void SetUpTable() {
        // The kind's two pictures are written before Start loads the game that names them.
        fixture.WritePicture("orc.png", 20, 20);
        fixture.WritePicture("oback.png", 20, 20);
        ASSERT_TRUE(Start(cardtest::TwoSeatGame("", "", kMarkerKinds)));
        DiscardDealtCards();
        // This card is found before the double click draws it. After the draw, {top} at the next
        // draw position is the card that follows it.
        const std::int16_t card = FindCard(0, Game.nextDrawPositions[0], false);
        actions().DeckImg_DblClick(0);
        v["c"] = card;
        v["e"] = Cards[card].controlIndex;
        v["top"] = FindCard(0, Game.nextDrawPositions[0], false);
        v["pile"] = Game.lastDiscarded[0];
        v["m"] = NewMarkerNumProc("5", 300, 300, "");
        for (int kind = 1; kind <= MarkerKindCount; ++kind)
            if (MarkerKinds[kind].label == "Orc") v["k"] = kind;
        // The control number is one below what AddGraphMarker returns. The wire carries the
        // control number, so the checks read GraphMarkers[g + 1].
        v["g"] = AddGraphMarker(static_cast<std::int16_t>(v["k"]), 1, 600, 600, false) - 1;
        ASSERT_GE(v["e"], 0);
        ASSERT_GE(v["m"], 0);
        ASSERT_GE(v["g"], 0);
        // The sends made while the table was set up are dropped, so each case sees only the one
        // command it sends itself.
        recorder.sent.clear();
    }

    // at throws on a name SetUpTable did not set, instead of quietly reading 0.
    std::int16_t N(const std::string& name) { return static_cast<std::int16_t>(v.at(name)); }

    std::map<std::string, int> v;
};

// bytes is the expected message in Wire's notation. send makes this side emit the command, and
// expect checks the table after the same bytes are received back.
struct WireCase {
    const char* bytes;
    std::function<void(ReceivedCommandsWireTest&)> send;
    std::function<void(ReceivedCommandsWireTest&)> expect;
};

TEST_F(ReceivedCommandsWireTest, EachSentCommandRepeatsItsActionOnTheReceivingTable) {
    using T = ReceivedCommandsWireTest;
    // This is the last entry of the stacking order, i.e. the element most recently put on top.
    const auto lastZ = [] { return Game.ZOrderList[Game.zOrderCount]; };
    const std::vector<WireCase> cases = {
        {"CLOAD|0", [](T&) { NetOutbox().SendDrawCard(0); },
         [&](T& t) {
             // A received draw gives the card to seat 2, the other side's seat, and takes a
             // control that maps back to the card.
             const CardRecord& c = Cards[t.N("top")];
             EXPECT_EQ(c.owner, 2);
             EXPECT_EQ(t.actions().CardOfElement(c.controlIndex), t.N("top"));
             EXPECT_EQ(lastZ().index, t.N("top"));
         }},
        {"CMOVE|{e}|12.4666666666667|200|{c}|FRONT",
         [](T& t) { NetOutbox().SendCardMove(t.N("e"), 187, 3000, Stacking::Front); },
         [](T& t) {
             // 187 twips are 12.47 pixels; the control lies on whole pixels.
             EXPECT_EQ(t.table().crd(t.N("e"))->Surface().Left(), 180);
             // The 3000 twips went out as 200 pixels and come back exactly, since 200 * 15 = 3000.
             // The 187 twips lose their fraction, because 12 * 15 = 180.
             EXPECT_EQ(t.table().crd(t.N("e"))->Surface().Top(), 3000);
         }},
        {"CDISCARD|{c}|{e}", [](T& t) { NetOutbox().SendCardDiscard(t.N("c"), t.N("e")); },
         [](T& t) { EXPECT_EQ(Game.lastDiscarded[0], t.N("c")); }},
        {"CELIM|{c}|{e}", [](T& t) { NetOutbox().SendCardEliminate(t.N("c"), t.N("e")); },
         [](T& t) { EXPECT_EQ(Cards[t.N("c")].eliminated, kTrue); }},
        {"CFLIP|{c}|{e}", [](T& t) { NetOutbox().SendCardFlip(t.N("c"), t.N("e")); },
         [](T& t) { EXPECT_EQ(Cards[t.N("c")].faceShown, kFalse); }},
        {"CTAKE|{c}|{e}|2", [](T& t) { NetOutbox().SendCardTake(t.N("c"), t.N("e"), 2); },
         [](T& t) { EXPECT_EQ(Cards[t.N("c")].owner, 2); }},
        {"CROTATE|{e}|{c}", [](T& t) { NetOutbox().SendCardRotate(t.N("e")); },
         [](T& t) { EXPECT_NE(Cards[t.N("c")].rotation, 0); }},
        {"C2BTMDD| {c}", [](T& t) { NetOutbox().SendToBottomOfDrawDeck(t.N("c")); },
         [](T& t) { EXPECT_EQ(DrawPileInOrder(0).back(), t.N("c")); }},
        {"DKMD2B|0", [](T&) { NetOutbox().SendDiscardToBottom(0); },
         [](T& t) { EXPECT_NE(Game.lastDiscarded[0], t.N("pile")); }},
        {"CDSC2PLAY|0", [](T&) { NetOutbox().SendDiscardToPlay(0); },
         [](T& t) {
             // The top of the discard pile is seat 2's dealt card. Played from the pile, it keeps
             // owner 2 and gets a control mapped to it.
             const CardRecord& c = Cards[t.N("pile")];
             EXPECT_EQ(c.owner, 2);
             EXPECT_EQ(t.actions().CardOfElement(c.controlIndex), t.N("pile"));
         }},
        {"CINVERT|{e}|{c}", [](T& t) { NetOutbox().SendCardInvert(t.N("e")); },
         [](T& t) { EXPECT_EQ(Cards[t.N("c")].rotation, 180); }},
        {"CGIVE|{c}|{e}|2", [](T& t) { NetOutbox().SendCardGive(t.N("c"), t.N("e"), 2); },
         [](T& t) { EXPECT_EQ(Cards[t.N("c")].owner, 2); }},
        {"CPUTBACK|{c}|{e}", [](T& t) { NetOutbox().SendPutBackAndReshuffle(t.N("c"), t.N("e")); },
         [](T& t) {
             // Under the draw pile until the shuffle that follows gives it its place.
             EXPECT_EQ(Cards[t.N("c")].controlIndex, -1);
             // The card's former control no longer maps to any card, so a later command naming e
             // finds nothing.
             EXPECT_EQ(DrawPileInOrder(0).back(), t.N("c"));
             EXPECT_EQ(t.actions().CardOfElement(t.N("e")), 0);
         }},
        {"GAMEEND", [](T&) { NetOutbox().SendEndGame(); },
         [](T&) {
             // Ending the game also shows every card.
             EXPECT_EQ(Game.GamePhase, kPhaseEnded);
             EXPECT_EQ(AllCardsVisible, kTrue);
         }},
        {"MRKLOAD|7|", [](T&) { NetOutbox().SendMarkerNew("7"); },
         [](T& t) { EXPECT_EQ(t.table().markerNum(t.N("m") + 1)->caption(), "7"); }},
        {"MRKMV|{m}|{m}|30|60|0", [](T& t) { NetOutbox().SendMarkerMove(t.N("m"), t.N("m"), 450, 900, 0); },
         [&](T& t) {
             // 450 and 900 twips go out as 30 and 60 pixels. The received move puts the marker at
             // those twips and on top of the stacking order.
             EXPECT_EQ(t.table().markerNum(t.N("m"))->Surface().Left(), 450);
             EXPECT_EQ(t.table().markerNum(t.N("m"))->Surface().Top(), 900);
             EXPECT_EQ(lastZ().kind, kZNumMarker);
             EXPECT_EQ(lastZ().index, t.N("m"));
         }},
        {"MRKUPD|{m}|Gold: 4", [](T& t) { NetOutbox().SendMarkerUpdate(t.N("m"), "Gold: 4"); },
         [](T& t) { EXPECT_EQ(t.table().markerNum(t.N("m"))->caption(), "Gold: 4"); }},
        {"MRKDEL|{m}", [](T& t) { NetOutbox().SendMarkerDelete(t.N("m")); },
         [](T& t) { EXPECT_EQ(NumMarkerInUse[t.N("m")], kFalse); }},
        {"MRKROT|{g}|L", [](T& t) { NetOutbox().SendMarkerRotate(t.N("g"), true); },
         [](T& t) { EXPECT_EQ(GraphMarkers[t.N("g") + 1].rotation, -90); }},
        {"GPHMRKLOAD|{k}|2|10|2", [](T& t) { NetOutbox().SendGraphMarkerNew(t.N("k"), 2, 150, 30); },
         [](T& t) {
             // Record g + 1 already holds the setup's marker, so the new one takes record g + 2.
             // Its position of 150 and 30 twips travels as 10 and 2.
             const MarkerInstanceRecord& made = GraphMarkers[t.N("g") + 2];
             EXPECT_EQ(made.inUse, kTrue);
             EXPECT_EQ(made.owner, 2);
             EXPECT_EQ(made.kind, t.N("k"));
         }},
        {"GPHMRKMV|{g}|{g}|100|100|0",
         [](T& t) { NetOutbox().SendGraphMarkerMove(t.N("g"), t.N("g"), 1500, 1500, 0); },
         [&](T& t) {
             EXPECT_EQ(t.table().mrk(t.N("g"))->Surface().Left(), 1500);
             EXPECT_EQ(lastZ().kind, kZImageMarker);
         }},
        {"GPHMRKDEL|{g}", [](T& t) { NetOutbox().SendGraphMarkerDelete(t.N("g")); },
         [](T& t) { EXPECT_EQ(GraphMarkers[t.N("g") + 1].inUse, kFalse); }},
        {"GPHMRKFLP|{g}", [](T& t) { NetOutbox().SendGraphMarkerFlip(t.N("g")); },
         [](T& t) { EXPECT_EQ(GraphMarkers[t.N("g") + 1].flipped, kTrue); }},
    };
    // Each case gets a fresh table. An ASSERT that fails inside SetUpTable only returns from the
    // helper, so HasFatalFailure stops the loop here.
    for (const WireCase& c : cases) {
        SCOPED_TRACE(c.bytes);
        SetUpTable();
        if (HasFatalFailure()) return;
        c.send(*this);
        // The sender must produce exactly one command, and its bytes must match the template once
        // the numbers of this table are put in.
        ASSERT_EQ(recorder.sent.size(), 1u);
        const std::optional<std::string> bytes =
            BuildNetMessage(recorder.sent[0].command, recorder.sent[0].fields);
        ASSERT_TRUE(bytes);
        EXPECT_EQ(*bytes, Wire(c.bytes, v));
        // Clearing the record here means any later entry can only have come from the receiving
        // side.
        recorder.sent.clear();
        // The bytes are parsed and dispatched directly, so the full message path is tested without
        // a socket.
        DispatchNetCommand(ParseNetMessage(*bytes));
        c.expect(*this);
        EXPECT_THAT(recorder.sent, IsEmpty()) << "the receiver sends nothing back";
        EXPECT_THAT(messages.Messages(), IsEmpty());
    }
}

// The other side's flip or turn of an image marker may come while this side has a menu or the
// edit dialog open on a marker of its own: that one stays the marker the menu or dialog changes.
TEST_F(ReceivedCommandsWireTest, AReceivedFlipOrTurnLeavesThisSidesMenuOnItsOwnMarker) {
    SetUpTable();
    if (HasFatalFailure()) return;
    const std::int16_t open = NewMarkerNumProc("6", 400, 400, "");
    ASSERT_NE(open, N("g"));
    // This side's menu is open on a different marker from the one the received commands name.
    table().Markers->MenuMarker = open;
    Receive("GPHMRKFLP", {std::to_string(N("g"))});
    Receive("MRKROT", {std::to_string(N("g")), "L"});
    EXPECT_EQ(GraphMarkers[N("g") + 1].flipped, kTrue);
    EXPECT_EQ(GraphMarkers[N("g") + 1].rotation, -90);
    // Both received commands changed marker g, while the menu still points at this side's own
    // marker.
    EXPECT_EQ(table().Markers->MenuMarker, open);
}

} // namespace
