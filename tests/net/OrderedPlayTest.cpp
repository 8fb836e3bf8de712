// The client of a server that orders the table: each action of its player only announces itself,
// and runs when the server returns it. What it then does must be what the same action does at once
// on a side that does not wait (a local game, or the unordered play of the first protocol): the
// same cards, piles, places, stacking and markers.
#include "DirectPlayTableSupport.h"

#include "controls/zBar.h"
#include "controls/zLabelA.h"
#include "net/TableOrder.h"
#include "platform/Keys.h"
#include "state/DecksMgmt.h"
#include "state/DiceRecords.h"
#include "state/Helpers.h"
#include "state/MarkersMgmt.h"
#include "state/TableState.h"
#include "table/CarriedMarkers.h"
#include "table/HandCards.h"
#include "table/MarkerForm.h"
#include "table/SaveGameMgmt.h"
#include "table/SelectionMgmt.h"
#include "table/TableMarkers.h"
#include "table/ToolBarForm.h"

#include <gtest/gtest.h>

#include <functional>
#include <sstream>
#include <string>
#include <vector>

namespace {

using T = class OrderedPlayTest;

class OrderedPlayTest : public cardtest::DirectPlayTableTest {
  public:
    OrderedPlayTest() {
        for (const char* name : {"coin.png", "cback.png"})
            fixture.WritePicture(name, 20, 20);
    }
    ~OrderedPlayTest() override { StartTablePlay(TablePlay::Unordered); }

    using CardTableTest::actions;
    using CardTableTest::MoveOutOfAreas;
    using CardTableTest::table;

    // Two seats with areas, a common deck of eight whose discard pile gives cards back, a marker
    // kind for seat 1, cards added during play.
    static std::string Game(const std::string& gameExtra = "") {
        std::string text = "[GAME]\nplayers=2\ncommon_decks=1\ndirectory=img\ncards_can_be_added=TRUE\n" +
                           gameExtra +
                           "\n[PLAYER 1]\nname=Ann\nlayout=3000,1500,2400,6000\nmarkers=1\n"
                           "marker1=coin.png,Coin,cback.png,90,\n"
                           "[PLAYER 2]\nname=Bob\nlayout=6500,1500,1500,6000\n"
                           "[COMMON 1]\nname=Stock\ndeckSize=8\nimg_back=back.png\nimg_discard=empty.png\n"
                           "split=FALSE\ndeal=1\ndraw_last_discard=TRUE\nmove_discard_to_bottom=TRUE\n";
        for (int k = 1; k <= 8; ++k)
            text += "card" + std::to_string(k) + "=f" + std::to_string(k) + ".png,,,key" + std::to_string(k) +
                    ",\n";
        return text;
    }

    // The server returns every command this side sent, in its order, and those this side sends
    // while it runs them too.
    void ReturnAll() {
        for (std::size_t i = 0; i < recorder.sent.size(); ++i) {
            const tabletest::Sent s = recorder.sent[i];
            Receive(s.command, {WriteOrderField({OrderField::Returned, static_cast<long>(i + 1)})});
        }
    }

    // Everything the table shows that both sides share: the cards, piles and stacking order, the
    // places of the cards and markers, and the card each marker lies on.
    std::string Table() {
        std::ostringstream out;
        out << Snapshot() << "|";
        for (int card = 1; card <= ::Game.totalCards; ++card)
            if (const controls::TranspImg* image = actions().CardOfElement(Cards[card].controlIndex) == card
                                                       ? table().crd(Cards[card].controlIndex)
                                                       : nullptr)
                out << 'c' << card << '@' << image->Surface().Left() << ',' << image->Surface().Top() << ' ';
        for (int m = 0; m + 1 < NextNumMarker; ++m)
            if (NumMarkerInUse[m] != kFalse)
                out << 'n' << m << '=' << table().markerNum(m)->caption() << '@'
                    << table().markerNum(m)->Surface().Left() << ',' << table().markerNum(m)->Surface().Top()
                    << " on " << CardUnderNumericalMarker(m) << ' ';
        for (int n = 1; n <= GraphMarkerCount; ++n)
            if (GraphMarkers[n].inUse != kFalse)
                out << 'i' << n << ':' << GraphMarkers[n].kind << '/' << GraphMarkers[n].face << '/'
                    << GraphMarkers[n].rotation << '@' << table().mrk(n - 1)->Surface().Left() << ','
                    << table().mrk(n - 1)->Surface().Top() << " on " << CardUnderImageMarker(n) << ' ';
        for (int k = 1; k <= kDiceLogSize; ++k)
            if (DiceLog[k].serial != 0) out << "roll " << DiceLog[k].serial << ':' << DiceLog[k].text << ' ';
        out << "phase " << ::Game.GamePhase << " cards " << ::Game.totalCards;
        return out.str();
    }
};

struct Case {
    const char* what;
    // Brings the table where the action needs it (before the save both roads start from).
    std::function<void(T&)> arrange;
    std::function<void(T&)> act;
    // The action shows something at once on the waiting side too (a drag, a deck's new order).
    bool atOnce = false;
    // The game keeps its hands in the hand window.
    bool handWindow = false;
};

// The card lying on the table on control `element` gets the menu's attention.
void Menu(T& t, std::int16_t card) {
    t.actions().MenuCard = Cards[card].controlIndex;
}

std::int16_t Dealt(int seat) {
    return tabletest::DealtCardOf(static_cast<std::int16_t>(seat));
}

TEST_F(OrderedPlayTest, AnActionReturnedByTheServerEndsAsTheSameActionRunAtOnce) {
    const auto none = [](T&) {};
    // The dealt cards on bare table, where either seat may act on them.
    const auto outOfAreas = [](T& t) {
        t.MoveOutOfAreas(Cards[Dealt(1)].controlIndex);
        t.MoveOutOfAreas(Cards[Dealt(2)].controlIndex, 1500);
    };
    const auto discardOne = [](T& t) {
        const std::int16_t card = Dealt(2);
        t.actions().DiscardCardProcedure_body(card, Cards[card].controlIndex);
    };
    const std::vector<Case> cases = {
        {"a draw onto the table", none, [](T& t) { t.actions().DeckImg_DblClick(0); }},
        {"a flip", none,
         [](T& t) {
             Menu(t, Dealt(1));
             t.actions().Flip_Click();
         }},
        {"a turn", none,
         [](T& t) {
             Menu(t, Dealt(1));
             t.actions().RotateCrd_Click();
         }},
        {"an inversion", none,
         [](T& t) {
             Menu(t, Dealt(1));
             t.actions().InvertCardMenuItem_Click();
         }},
        {"a take", none,
         [](T& t) {
             Menu(t, Dealt(2));
             t.actions().TakeCardMenuItem_Click();
         }},
        {"a give", none,
         [](T& t) {
             Menu(t, Dealt(1));
             t.actions().giveTo_Click(2);
         }},
        {"a discard", none,
         [](T& t) {
             Menu(t, Dealt(1));
             t.actions().DiscardCardProcedure();
         }},
        {"an elimination", none,
         [](T& t) {
             Menu(t, Dealt(1));
             t.actions().EliminateAction_Click();
         }},
        {"a card to the bottom of its deck", none,
         [](T& t) {
             Menu(t, Dealt(1));
             t.actions().Move2BottomOfDrawDeckItem_Click();
         }},
        {"a card put back and its deck shuffled", none,
         [](T& t) {
             Menu(t, Dealt(1));
             t.actions().PutBackAndReshuffle_Click();
         }},
        {"the selected cards discarded", outOfAreas,
         [](T& t) {
             ToggleCardSelection(Cards[Dealt(1)].controlIndex);
             ToggleCardSelection(Cards[Dealt(2)].controlIndex);
             t.actions().DiscardAllSelectedCards();
         }},
        {"the selected cards flipped", outOfAreas,
         [](T& t) {
             ToggleCardSelection(Cards[Dealt(1)].controlIndex);
             ToggleCardSelection(Cards[Dealt(2)].controlIndex);
             t.actions().FlipAllMenuItem_Click();
             ClearSelection();
         }},
        {"the last discard played back", discardOne,
         [](T& t) {
             t.actions().MenuDeck = 0;
             t.actions().DrawLastDiscardItem_Click();
         }},
        {"the last discard to the bottom of the deck",
         [](T& t) {
             const std::int16_t a = Dealt(1), b = Dealt(2);
             t.actions().DiscardCardProcedure_body(a, Cards[a].controlIndex);
             t.actions().DiscardCardProcedure_body(b, Cards[b].controlIndex);
         },
         [](T& t) {
             t.actions().MenuDeck = 0;
             t.actions().MoveLastDiscard2Bottom_Click();
         }},
        {"the draw pile shuffled", none,
         [](T& t) {
             t.actions().MenuDeck = 0;
             t.actions().ReshuffleDrawDeckMenuItem_Click();
         },
         true},
        {"a new numerical marker", none, [](T& t) { t.table().Markers->addNumMarker_Click(); }},
        {"a numerical marker stepped up", [](T& t) { t.table().Markers->addNumMarker_Click(); },
         [](T& t) {
             t.table().Markers->MenuMarker = 0;
             t.table().Markers->Increase1.Choose();
         }},
        {"a numerical marker deleted", [](T& t) { t.table().Markers->addNumMarker_Click(); },
         [](T& t) {
             t.table().Markers->MenuMarker = 0;
             t.table().Markers->DeleteMarkerNum.Choose();
         }},
        {"an image marker from the picker", none,
         [](T& t) {
             std::int16_t kind = ParseListEntry(1, "1");
             t.table().Markers->Picker().markerBar().ImageSelected(kind);
         }},
        {"an image marker flipped, turned and deleted",
         [](T&) { AddGraphMarker(ParseListEntry(1, "1"), 1, 4000, 4000, false); },
         [](T& t) {
             t.table().Markers->MenuMarker = 0;
             t.table().Markers->FlipMrk.Choose();
             t.table().Markers->MenuMarker = 0;
             t.table().Markers->MrkIncrementRotate.Choose();
             t.table().Markers->MenuMarker = 0;
             t.table().Markers->DeleteMrk.Choose();
         }},
        {"a card added during play", none, [](T& t) { AddNewCardDuringPlay(t.table(), 0, "f3.png"); }},
        // The hand window opens at once, and numbers the cards it shows.
        {"a draw into the hand window", none, [](T& t) { t.actions().DeckImg_DblClick(0); }, true, true},
        {"a card from the hand window laid on the table and moved to the hand again",
         [](T&) {
             const std::vector<std::int16_t> held = cardtest::CardTableTest::HeldBy(1);
             ASSERT_FALSE(held.empty());
             DropCardFromHand_body(held.front(), 8500, 5600, 1, false);
         },
         [](T& t) {
             for (int card = 1; card <= ::Game.totalCards; ++card)
                 if (Cards[card].owner == 1 && t.actions().CardOfElement(Cards[card].controlIndex) == card)
                     Menu(t, static_cast<std::int16_t>(card));
             t.actions().MoveToHandMenuAction_Click();
         },
         false, true},
        {"a card dragged", none,
         [](T& t) {
             const std::int16_t element = Cards[Dealt(1)].controlIndex;
             t.actions().crd_MouseDown(element, platform::keys::kLeftButton, 0, {0, 0});
             t.actions().crd_MouseMove(element, platform::keys::kLeftButton, 0, {20, 10});
             t.actions().crd_MouseUp(element, platform::keys::kLeftButton, 0, {20, 10});
         },
         true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_TRUE(Start(Game(c.handWindow ? "external_hand=TRUE\n" : "")));
        c.arrange(*this);
        ClearSelection();
        ASSERT_TRUE(SaveGame("before.save"));
        // Both roads start from the table as the save gives it back.
        ASSERT_TRUE(LoadSavedGame("before.save", true));
        RestoreLoadedTable();
        const std::string before = Table();

        SeedRandomFromBytes("the same shuffle on both roads");
        c.act(*this);
        const std::string atOnce = Table();
        ASSERT_NE(atOnce, before) << "the action changes the table";

        ASSERT_TRUE(LoadSavedGame("before.save", true));
        RestoreLoadedTable();
        StartTablePlay(TablePlay::Client);
        recorder.sent.clear();
        SeedRandomFromBytes("the same shuffle on both roads");
        c.act(*this);
        ASSERT_FALSE(recorder.sent.empty());
        if (!c.atOnce) {
            ClearSelection();
            EXPECT_EQ(Table(), before) << "nothing changes before the server returns it";
        }
        ReturnAll();
        EXPECT_EQ(CommandsAwaitingOrder(), 0u);
        EXPECT_EQ(Table(), atOnce);
        EXPECT_TRUE(messages.Messages().empty()) << testing::PrintToString(messages.Messages());
        StartTablePlay(TablePlay::Unordered);
    }
}

} // namespace
