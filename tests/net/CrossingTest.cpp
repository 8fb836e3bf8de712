// Two players acting at the same moment: the server's command and the client's cross on the wire.
// Each pair is played as the two programs would play it, one after the other from the same table:
// the client's requests; the server's own action, then the client's requests as they arrive; the
// client's action, then everything the server sent, in its order; then the server takes what the
// client sent while it ran the returned commands (the places of what it drew or made). Both tables
// must then be equal, with no message on either side.
#include "DirectPlayTableSupport.h"

#include "common/Messages.h"
#include "controls/zBar.h"
#include "controls/zLabelA.h"
#include "net/MultiplayerMgmt.h"
#include "net/TableOrder.h"
#include "net/WireWords.h"
#include "platform/Keys.h"
#include "platform/TestDriver.h"
#include "state/DecksMgmt.h"
#include "state/Helpers.h"
#include "state/MarkersMgmt.h"
#include "state/TableState.h"
#include "table/CarriedMarkers.h"
#include "table/DiscardPileForm.h"
#include "table/HandCards.h"
#include "table/MarkerForm.h"
#include "table/RunningGame.h"
#include "table/SaveGameMgmt.h"
#include "table/TableMarkers.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>
#include <sstream>
#include <string>
#include <vector>

namespace {

class CrossingTest : public cardtest::DirectPlayTableTest {
  public:
    CrossingTest() {
        fixture.WritePicture("coin.png", 20, 20);
        NetPlayerData[0] = NetPlayer{"Ann", "", "", "1"};
        NetPlayerData[1] = NetPlayer{"Bob", "", "", "2"};
    }
    ~CrossingTest() override {
        StartTablePlay(TablePlay::Unordered);
        IsServerSide = true;
    }

    using CardTableTest::actions;
    using CardTableTest::DrawOne;
    using CardTableTest::MoveOutOfAreas;

    DiscardForm& OpenDiscardWindow() {
        actions().ShowDiscardPile(0);
        return *game().discardPile;
    }
    using CardTableTest::table;

    static std::string Game(const std::string& gameExtra) {
        std::string text = "[GAME]\nplayers=2\ncommon_decks=1\ndirectory=img\n" + gameExtra +
                           "\n[PLAYER 1]\nname=Ann\nlayout=3000,1500,2400,6000\nmarkers=1\n"
                           "marker1=coin.png,Coin,,0,\n"
                           "[PLAYER 2]\nname=Bob\nlayout=6500,1500,1500,6000\nmarkers=1\n"
                           "marker1=coin.png,Coin,,0,\n"
                           "[COMMON 1]\nname=Stock\ndeckSize=8\nimg_back=back.png\nimg_discard=empty.png\n"
                           "split=FALSE\ndeal=1\nopenDiscardPile=TRUE\nchooseCardFromDiscardPile=TRUE\n";
        for (int k = 1; k <= 8; ++k)
            text += "card" + std::to_string(k) + "=f" + std::to_string(k) + ".png,,,key" + std::to_string(k) +
                    ",\n";
        return text;
    }

    // One side's table from the save the pair starts from: the server plays seat 1, the client
    // seat 2.
    void Become(bool server, const std::string& save) {
        ASSERT_TRUE(LoadSavedGame(save, true));
        IsServerSide = server;
        RestoreLoadedTable();
        ::Game.CurrentPlayer = server ? 1 : 2;
        StartTablePlay(server ? TablePlay::Server : TablePlay::Client);
        recorder.sent.clear();
    }

    // The client's player was told `told` (a refusal checked before the request went may be told
    // each time the pair plays the client's action), or nothing at all.
    void ExpectTold(const char* told) {
        if (told)
            EXPECT_THAT(messages.Messages(),
                        testing::AllOf(testing::Not(testing::IsEmpty()), testing::Each(std::string(told))));
        else
            EXPECT_TRUE(messages.Messages().empty()) << testing::PrintToString(messages.Messages());
        messages.Clear();
    }

    static void ReceiveAll(const std::vector<tabletest::Sent>& sent) {
        for (const tabletest::Sent& s : sent)
            Receive(s.command, s.fields);
    }

    // What both tables share (the faces a seat sees of cards in hands are each side's own).
    std::string Table() {
        std::ostringstream out;
        for (int card = 1; card <= ::Game.totalCards; ++card) {
            const CardRecord& c = Cards[card];
            // A card in the hand window is shown by an element of that window, each side's own.
            const bool handWindow = ::Game.external_hand != kFalse && c.inHand != kFalse;
            out << card << ':' << (handWindow ? -9 : c.controlIndex) << ',' << c.inDiscardPile << ','
                << c.pilePosition << ',' << c.eliminated << ',' << c.rotation << ',' << c.owner << ','
                << c.inHand << ';';
            if (actions().CardOfElement(c.controlIndex) == card)
                out << '@' << table().crd(c.controlIndex)->Surface().Left() << ','
                    << table().crd(c.controlIndex)->Surface().Top() << ';';
        }
        for (int d = 0; d < ::Game.deckCount; ++d)
            out << 'd' << d << ':' << ::Game.nextDrawPositions[d] << ',' << ::Game.nextDiscardPositions[d]
                << ',' << ::Game.lastDiscarded[d] << ';';
        for (int z = 1; z <= ::Game.zOrderCount; ++z)
            out << 'z' << ::Game.ZOrderList[z].kind << '/' << ::Game.ZOrderList[z].index;
        out << '|';
        for (int m = 0; m + 1 < NextNumMarker; ++m)
            if (NumMarkerInUse[m] != kFalse)
                out << 'n' << m << '=' << table().markerNum(m)->caption() << '@'
                    << table().markerNum(m)->Surface().Left() << ',' << table().markerNum(m)->Surface().Top()
                    << " on " << CardUnderNumericalMarker(m) << ' ';
        for (int n = 1; n <= GraphMarkerCount; ++n)
            if (GraphMarkers[n].inUse != kFalse)
                out << 'i' << n << ':' << GraphMarkers[n].kind << '/' << GraphMarkers[n].owner << '@'
                    << table().mrk(n - 1)->Surface().Left() << ',' << table().mrk(n - 1)->Surface().Top()
                    << " on " << CardUnderImageMarker(n) << ' ';
        return out.str();
    }

    // When the server acts: before the client's requests arrive, or once it has run them (and so
    // acts on what they made, before the client hears of it).
    enum class ServerActs { First, AfterRequests };

    // Sets the game up, arranges its table and plays the pair from there: both tables must end equal.
    void Play(const std::string& gameExtra, const std::function<void(CrossingTest&)>& arrange,
              const std::function<void(CrossingTest&)>& server,
              const std::function<void(CrossingTest&)>& client, ServerActs when = ServerActs::First) {
        ASSERT_TRUE(Start(Game(gameExtra)));
        arrange(*this);
        ASSERT_TRUE(SaveGame("before.save"));
        const auto [serverTable, clientTable] = Cross(server, client, when);
        EXPECT_EQ(serverTable, clientTable);
    }

    // Plays the pair from the table saved as before.save; the two tables at the end.
    std::pair<std::string, std::string> Cross(const std::function<void(CrossingTest&)>& server,
                                              const std::function<void(CrossingTest&)>& client,
                                              ServerActs when = ServerActs::First) {
        // What the client asks, as it asks it.
        Become(false, "before.save");
        SeedRandomFromBytes("client");
        client(*this);
        const std::vector<tabletest::Sent> requests = recorder.sent;

        // The server acts, then runs the client's requests as they arrive.
        Become(true, "before.save");
        SeedRandomFromBytes("server");
        if (when == ServerActs::First) server(*this);
        ReceiveAll(requests);
        if (when == ServerActs::AfterRequests) server(*this);
        const std::vector<tabletest::Sent> stream = recorder.sent;
        EXPECT_TRUE(SaveGame("server.save"));

        // The client acts, then runs what the server sent, in its order.
        Become(false, "before.save");
        SeedRandomFromBytes("client");
        client(*this);
        ReceiveAll(stream);
        const std::vector<tabletest::Sent> after(recorder.sent.begin() + static_cast<long>(requests.size()),
                                                 recorder.sent.end());
        // Only what the client sent while it ran the server's commands waits for its answer.
        EXPECT_EQ(CommandsAwaitingOrder(), after.size());
        const std::string clientTable = Table();

        // The server takes what the client sent meanwhile, having sent what it sent.
        Become(true, "server.save");
        for (std::size_t k = 0; k < stream.size(); ++k)
            OrderFieldOfSend({});
        ReceiveAll(after);
        return {Table(), clientTable};
    }
};

// The card in a seat's area: the one dealt to it.
std::int16_t Dealt(int seat) {
    return tabletest::DealtCardOf(static_cast<std::int16_t>(seat));
}

void Drag(CrossingTest& t, std::int16_t card, float dx, float dy) {
    const std::int16_t element = Cards[card].controlIndex;
    t.actions().crd_MouseDown(element, platform::keys::kLeftButton, 0, {0, 0});
    t.actions().crd_MouseMove(element, platform::keys::kLeftButton, 0, {dx, dy});
    t.actions().crd_MouseUp(element, platform::keys::kLeftButton, 0, {dx, dy});
}

void DragMarker(CrossingTest& t, int n, float dx, float dy) {
    const auto index = static_cast<std::int16_t>(n - 1);
    t.table().Markers->mrk_MouseDown(index, platform::keys::kLeftButton, 0, 0);
    t.table().Markers->mrk_MouseMove(index, dx, dy);
    t.table().Markers->mrk_MouseUp(index);
}

// Drags image marker n with the mouse so that it lies on the middle of the card.
void DragMarkerOnto(CrossingTest& t, int n, std::int16_t card) {
    const platform::ControlSurface& c = t.table().crd(Cards[card].controlIndex)->Surface();
    const platform::ControlSurface& s = t.table().mrk(n - 1)->Surface();
    const int left = c.Left() + (c.Width() - s.Width()) / 2;
    const int top = c.Top() + (c.Height() - s.Height()) / 2;
    DragMarker(t, n, static_cast<float>(left - s.Left()) / platform::kTwipsPerPixelX,
               static_cast<float>(top - s.Top()) / platform::kTwipsPerPixelY);
}

// Drags numerical marker m with the mouse so that its corner lands at (left, top), in twips.
void DragNumberTo(CrossingTest& t, int m, float left, float top) {
    const platform::ControlSurface& s = t.table().markerNum(m)->Surface();
    const float dx = left - static_cast<float>(s.Left());
    const float dy = top - static_cast<float>(s.Top());
    t.table().Markers->markerNum_MouseDown(m, platform::keys::kLeftButton, 30, 30);
    t.table().Markers->markerNum_MouseMove(m, 30 + dx, 30 + dy);
    t.table().Markers->markerNum_MouseUp(m);
}

// Drags numerical marker m onto the middle of the card.
void DragNumberOnto(CrossingTest& t, int m, std::int16_t card) {
    const platform::ControlSurface& c = t.table().crd(Cards[card].controlIndex)->Surface();
    const platform::ControlSurface& s = t.table().markerNum(m)->Surface();
    DragNumberTo(t, m, static_cast<float>(c.Left() + (c.Width() - s.Width()) / 2),
                 static_cast<float>(c.Top() + (c.Height() - s.Height()) / 2));
}

using T = CrossingTest;
struct Case {
    const char* what;
    const char* gameExtra;
    std::function<void(T&)> arrange;
    std::function<void(T&)> server;
    std::function<void(T&)> client;
    // What the client's player is told of an action of theirs that the server did not run.
    const char* told = nullptr;
    T::ServerActs when = T::ServerActs::First;
};

TEST_F(CrossingTest, CommandsThatCrossEndAlikeOnBothTables) {
    const auto none = [](T&) {};
    // The dealt cards on bare table, where either seat may act on them.
    const auto outOfAreas = [](T& t) {
        t.MoveOutOfAreas(Cards[Dealt(1)].controlIndex);
        t.MoveOutOfAreas(Cards[Dealt(2)].controlIndex, 1500);
    };
    const auto draw = [](T& t) { t.actions().DeckImg_DblClick(0); };
    // Three cards of the stock on its discard pile.
    const auto threeDiscarded = [](T& t) {
        for (int k = 0; k < 3; ++k) {
            const auto [card, control] = t.DrawOne();
            t.actions().DiscardCardProcedure_body(card, control);
        }
    };
    const auto numericalMarker = [](T& t) { t.table().Markers->addNumMarker_Click(); };
    const auto imageMarker = [](T& t) {
        std::int16_t kind = ParseListEntry(1, std::to_string(::Game.CurrentPlayer));
        t.table().Markers->Picker().markerBar().ImageSelected(kind);
    };
    // The card played from the discard pile.
    std::int16_t played = 0;
    // A coin of seat 1's beside the dealt cards on bare table.
    const auto coinOutOfAreas = [=](T& t) {
        outOfAreas(t);
        AddGraphMarker(ParseListEntry(1, "1"), 1, 4000, 4000, false);
    };
    const std::vector<Case> cases = {
        {"both draw onto the table", "", none, draw, draw},
        {"both draw into their hand windows", "external_hand=TRUE\n", none, draw, draw},
        {"both make a numerical marker", "", none, numericalMarker, numericalMarker},
        {"both make an image marker", "", none, imageMarker, imageMarker},
        {"one steps a counter up, the other down", "", numericalMarker,
         [](T& t) {
             t.table().Markers->MenuMarker = 0;
             t.table().Markers->Increase1.Choose();
         },
         [](T& t) {
             t.table().Markers->MenuMarker = 0;
             t.table().Markers->Decrease1.Choose();
             t.table().Markers->MenuMarker = 0;
             t.table().Markers->Decrease1.Choose();
         }},
        {"both move one card", "", outOfAreas, [](T& t) { Drag(t, Dealt(1), 30, 0); },
         [](T& t) { Drag(t, Dealt(1), 0, 40); }},
        {"both move one image marker", "",
         [](T&) { AddGraphMarker(ParseListEntry(1, "1"), 1, 4000, 4000, false); },
         [](T& t) { DragMarker(t, 1, 30, 0); }, [](T& t) { DragMarker(t, 1, 0, 40); }},
        {"one discards a card the other moves", "", outOfAreas,
         [](T& t) {
             t.actions().MenuCard = Cards[Dealt(1)].controlIndex;
             t.actions().DiscardCardProcedure();
         },
         [](T& t) { Drag(t, Dealt(1), 10, 10); },
         "Your move of a card was not carried out: the other player's action came first (the card is not "
         "on the table)."},
        {"both draw the deck's last card", "",
         [](T& t) {
             while (CountPileCards(0, false) > 1)
                 t.DrawOne();
         },
         draw, draw, "No more cards"},
        {"one moves a card the other discards", "", outOfAreas, [](T& t) { Drag(t, Dealt(2), 10, 10); },
         [](T& t) {
             t.actions().MenuCard = Cards[Dealt(2)].controlIndex;
             t.actions().DiscardCardProcedure();
         }},
        {"both discard a card of one deck", "", none,
         [](T& t) {
             t.actions().MenuCard = Cards[Dealt(1)].controlIndex;
             t.actions().DiscardCardProcedure();
         },
         [](T& t) {
             t.actions().MenuCard = Cards[Dealt(2)].controlIndex;
             t.actions().DiscardCardProcedure();
         }},
        {"one shuffles the deck the other draws from", "", none,
         [](T& t) {
             t.actions().MenuDeck = 0;
             t.actions().ReshuffleDrawDeckMenuItem_Click();
         },
         draw},
        {"one draws and shuffles the deck before the server returns the draw", "", none, none,
         [](T& t) {
             t.actions().DeckImg_DblClick(0);
             t.actions().MenuDeck = 0;
             t.actions().ReshuffleDrawDeckMenuItem_Click();
         }},
        {"one moves a card to the bottom of its deck, the other eliminates it", "", none,
         [](T& t) {
             t.actions().MenuCard = Cards[Dealt(2)].controlIndex;
             t.actions().Move2BottomOfDrawDeckItem_Click();
         },
         [](T& t) {
             t.actions().MenuCard = Cards[Dealt(2)].controlIndex;
             t.actions().EliminateAction_Click();
         }},
        {"each takes another card from one discard pile", "", threeDiscarded,
         [](T& t) {
             // The pile's bottom card: the window opens on its top, two pages back.
             DiscardForm& window = t.OpenDiscardWindow();
             window.DiscardPile_MouseUp(0, platform::keys::kLeftButton);
             window.DiscardPile_MouseUp(0, platform::keys::kLeftButton);
             platform::testdriver::DialogScript script;
             script.AnswerPopup("Move to Hand");
             window.DiscardPile_MouseUp(0, platform::keys::kRightButton);
         },
         [](T& t) {
             DiscardForm& window = t.OpenDiscardWindow();
             platform::testdriver::DialogScript script;
             script.AnswerPopup("Move to Hand");
             window.DiscardPile_MouseUp(0, platform::keys::kRightButton);
         }},
        {"both shuffle the deck", "", none,
         [](T& t) {
             t.actions().MenuDeck = 0;
             t.actions().ReshuffleDrawDeckMenuItem_Click();
         },
         [](T& t) {
             t.actions().MenuDeck = 0;
             t.actions().ReshuffleDrawDeckMenuItem_Click();
         }},
        {"both shuffle the discard pile into the deck", "",
         [](T& t) {
             t.actions().MenuCard = Cards[Dealt(1)].controlIndex;
             t.actions().DiscardCardProcedure();
         },
         [](T& t) {
             t.actions().MenuDeck = 0;
             t.actions().ReshuffleAction_Click();
         },
         [](T& t) {
             t.actions().MenuDeck = 0;
             t.actions().ReshuffleAction_Click();
         }},
        // The client's drop onto the card is refused by the server, which had discarded the card:
        // the counter stays where the server's own drag put it, on both tables.
        {"one drags a counter and discards the card the other lays it on", "",
         [=](T& t) {
             outOfAreas(t);
             numericalMarker(t);
         },
         [](T& t) {
             DragNumberTo(t, 0, 500, 500);
             t.actions().MenuCard = Cards[Dealt(2)].controlIndex;
             t.actions().DiscardCardProcedure();
         },
         [](T& t) { DragNumberOnto(t, 0, Dealt(2)); },
         "Your move of a counter was not carried out: the other player's action came first (field 6 is out "
         "of range: 3)."},
        {"one deletes an image marker the other drags", "", coinOutOfAreas,
         [](T& t) {
             t.table().Markers->MenuMarker = 0;
             t.table().Markers->DeleteMrk.Choose();
         },
         [](T& t) { DragMarker(t, 1, 20, 20); },
         "Your move of a marker was not carried out: the other player's action came first (field 2 is out of "
         "range: 0)."},
        {"one drags an image marker the other deletes", "", coinOutOfAreas,
         [](T& t) { DragMarker(t, 1, 20, 20); },
         [](T& t) {
             t.table().Markers->MenuMarker = 0;
             t.table().Markers->DeleteMrk.Choose();
         }},
        // The marker goes with the card the server took off the table: the client's drag of it
        // off the card is refused.
        {"one discards the card an image marker lies on, the other drags the marker off", "",
         [=](T& t) {
             coinOutOfAreas(t);
             DragMarkerOnto(t, 1, Dealt(1));
         },
         [](T& t) {
             t.actions().MenuCard = Cards[Dealt(1)].controlIndex;
             t.actions().DiscardCardProcedure();
         },
         [](T& t) { DragMarker(t, 1, 150, 150); },
         "Your move of a marker was not carried out: the other player's action came first (field 2 is out of "
         "range: 0)."},
        {"one lays an image marker on a card it then discards, the other drags the marker", "",
         coinOutOfAreas,
         [](T& t) {
             DragMarkerOnto(t, 1, Dealt(1));
             t.actions().MenuCard = Cards[Dealt(1)].controlIndex;
             t.actions().DiscardCardProcedure();
         },
         [](T& t) { DragMarker(t, 1, 150, 150); },
         "Your move of a marker was not carried out: the other player's action came first (field 2 is out of "
         "range: 0)."},
        {"one drags an image marker off a card, the other discards the card", "",
         [=](T& t) {
             coinOutOfAreas(t);
             DragMarkerOnto(t, 1, Dealt(2));
         },
         [](T& t) { DragMarker(t, 1, 150, 150); },
         [](T& t) {
             t.actions().MenuCard = Cards[Dealt(2)].controlIndex;
             t.actions().DiscardCardProcedure();
         }},
        {"one drags an image marker onto a card, the other discards the card", "", coinOutOfAreas,
         [](T& t) {
             t.actions().MenuCard = Cards[Dealt(1)].controlIndex;
             t.actions().DiscardCardProcedure();
         },
         [](T& t) { DragMarkerOnto(t, 1, Dealt(1)); },
         "Your move of a marker was not carried out: the other player's action came first (field 6 is out of "
         "range: 7)."},
        // The turn places the counter by its width, which the caption typed on the client changes.
        {"one turns the card a counter lies on, the other types the counter's caption", "",
         [=](T& t) {
             outOfAreas(t);
             numericalMarker(t);
             DragNumberOnto(t, 0, Dealt(1));
         },
         [](T& t) {
             t.actions().MenuCard = Cards[Dealt(1)].controlIndex;
             t.actions().RotateCrd_Click();
         },
         [](T& t) {
             const platform::ModalHandler previous = platform::SetModalHandler([&t](platform::Form& form) {
                 t.table().Markers->MarkerPropForm()->labelTxt->SetText("Gold pieces");
                 t.table().Markers->MarkerPropForm()->ValueTxt->SetText("12345");
                 form.Unload();
             });
             t.table().Markers->markerNum_DblClick(0);
             platform::SetModalHandler(previous);
         }},
        // The server lays the marker the client made on a card and discards the card, before the
        // place the client gave the marker arrives: the marker goes with the card on both tables.
        {"one lays the other's new image marker on a card and discards it", "", outOfAreas,
         [](T& t) {
             DragMarkerOnto(t, 1, Dealt(1));
             t.actions().MenuCard = Cards[Dealt(1)].controlIndex;
             t.actions().DiscardCardProcedure();
         },
         imageMarker, nullptr, T::ServerActs::AfterRequests},
        {"one lays the other's new counter on a card and discards it", "", outOfAreas,
         [](T& t) {
             DragNumberOnto(t, 0, Dealt(1));
             t.actions().MenuCard = Cards[Dealt(1)].controlIndex;
             t.actions().DiscardCardProcedure();
         },
         numericalMarker, nullptr, T::ServerActs::AfterRequests},
        // A refused drag leaves the marker below the card laid over it, where the server has it.
        {"one discards the card the other drags a counter onto, under another card", "",
         [=](T& t) {
             outOfAreas(t);
             numericalMarker(t);
             Drag(t, Dealt(1), 5, 5);
         },
         [](T& t) {
             t.actions().MenuCard = Cards[Dealt(2)].controlIndex;
             t.actions().DiscardCardProcedure();
         },
         [](T& t) { DragNumberOnto(t, 0, Dealt(2)); },
         "Your move of a counter was not carried out: the other player's action came first (field 6 is out "
         "of range: 8)."},
        {"one discards the card the other drags an image marker onto, under another card", "",
         [=](T& t) {
             coinOutOfAreas(t);
             Drag(t, Dealt(1), 5, 5);
         },
         [](T& t) {
             t.actions().MenuCard = Cards[Dealt(2)].controlIndex;
             t.actions().DiscardCardProcedure();
         },
         [](T& t) { DragMarkerOnto(t, 1, Dealt(2)); },
         "Your move of a marker was not carried out: the other player's action came first (field 6 is out "
         "of range: 8)."},
        // The client's new counter comes to lie on a card, which the server took away before the
        // counter's place arrived: the server keeps the counter where it made it, on no card.
        {"one takes away the card the other's new counter comes to lie on", "",
         [=](T& t) {
             outOfAreas(t);
             // Where a new counter appears, under the card.
             numericalMarker(t);
             const platform::ControlSurface& m = t.table().markerNum(0)->Surface();
             platform::ControlSurface& c = t.table().crd(Cards[Dealt(1)].controlIndex)->Surface();
             c.Move(m.Left() + (m.Width() - c.Width()) / 2, m.Top() + (m.Height() - c.Height()) / 2);
             DeleteMarkerProc(0);
         },
         [](T& t) {
             t.actions().MenuCard = Cards[Dealt(1)].controlIndex;
             t.actions().DiscardCardProcedure();
         },
         numericalMarker, nullptr, T::ServerActs::AfterRequests},
        // The client's place of the card it played comes after the server's moves in the server's
        // order: the card goes there on both tables, carrying the marker the server laid on it.
        {"one moves the card the other plays from the discard pile and lays a marker on it", "",
         [=, &played](T& t) {
             coinOutOfAreas(t);
             played = Dealt(1);
             t.actions().MenuCard = Cards[played].controlIndex;
             t.actions().DiscardCardProcedure();
         },
         [&played](T& t) {
             Drag(t, played, 40, 40);
             DragMarkerOnto(t, 1, played);
         },
         [](T& t) {
             t.actions().MenuDeck = 0;
             t.actions().DrawLastDiscardItem_Click();
         },
         nullptr, T::ServerActs::AfterRequests},
        {"one draws from the deck the other shuffles", "", none, draw,
         [](T& t) {
             t.actions().MenuDeck = 0;
             t.actions().ReshuffleDrawDeckMenuItem_Click();
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Play(c.gameExtra, c.arrange, c.server, c.client, c.when);
        ExpectTold(c.told);
    }
}

// Each seat at its hand size less one: a further card for the client's hand that the client asks
// for before the server returned the one before, or that crosses a card the server put into it, is
// refused with the words of a local game, and both tables keep the limit.
TEST_F(CrossingTest, TheHandSizeHoldsForTheClientsActionsInTheServersOrder) {
    const char* handGame = "external_hand=TRUE\nhandSize=2\ncards_can_be_given=TRUE,TRUE\n";
    // Cards of `seat` laid from its hand onto bare table: drawn into its hand window and dropped.
    const auto laid = [](int seat, int count) {
        return [seat, count](T& t) {
            const std::int16_t was = ::Game.CurrentPlayer;
            ::Game.CurrentPlayer = static_cast<std::int16_t>(seat);
            for (int k = 0; k < count; ++k) {
                const auto [card, control] = t.DrawOne();
                DropCardFromHand_body(card, 7000 + 1200 * k, 1000 + 2000 * (seat - 1),
                                      static_cast<std::int16_t>(seat), false);
            }
            ::Game.CurrentPlayer = was;
        };
    };
    // The client's cards lying on the table, moved to its hand one after the other.
    const auto moveBothToHand = [](T& t) {
        for (int card = 1; card <= ::Game.totalCards; ++card)
            if (Cards[card].owner == 2 && Cards[card].inHand == kFalse &&
                t.actions().CardOfElement(Cards[card].controlIndex) == card) {
                t.actions().MenuCard = Cards[card].controlIndex;
                t.actions().MoveToHandMenuAction_Click();
            }
    };
    const auto draw = [](T& t) { t.actions().DeckImg_DblClick(0); };
    const auto takeTopDiscard = [](T& t) {
        std::vector<std::string> said;
        {
            platform::testdriver::DialogScript script;
            script.AnswerPopup("Move to Hand");
            t.OpenDiscardWindow().DiscardPile_MouseUp(0, platform::keys::kRightButton);
            said = script.Messages();
        }
        // What the window said while the script answered its menu, said where the test listens.
        for (const std::string& message : said)
            ShowMsg(message);
    };
    const std::vector<Case> cases = {
        {"the client draws twice", handGame, [](T&) {}, [](T&) {},
         [draw](T& t) {
             draw(t);
             draw(t);
         }},
        {"the client moves two cards to its hand", handGame, laid(2, 2), [](T&) {}, moveBothToHand},
        {"the client takes two cards from a discard pile", handGame,
         [](T& t) {
             for (int k = 0; k < 2; ++k) {
                 const auto [card, control] = t.DrawOne();
                 DropCardFromHand_body(card, 7000 + 1200 * k, 1000, 1, false);
                 t.actions().DiscardCardProcedure_body(card, Cards[card].controlIndex);
             }
         },
         [](T&) {},
         [takeTopDiscard](T& t) {
             takeTopDiscard(t);
             takeTopDiscard(t);
         }},
        {"the server gives the client a card as the client draws", handGame, laid(1, 1),
         [](T& t) {
             for (int card = 1; card <= ::Game.totalCards; ++card)
                 if (Cards[card].owner == 1 && t.actions().CardOfElement(Cards[card].controlIndex) == card) {
                     t.actions().MenuCard = Cards[card].controlIndex;
                     t.actions().giveTo_Click(2);
                 }
         },
         draw},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Play(c.gameExtra, c.arrange, c.server, c.client);
        // The server's table as the pair left it, which the client's equals.
        EXPECT_EQ(HeldBy(2).size(), 2u);
        ExpectTold("You cannot draw another card (max hand size 2 cards)");
    }
}

// The server takes a card of the client's while the client drags it out of its seat's area: the
// take arrives between the client's press and its release. Both tables must end with the card
// alike, whether it counts as held in a hand included.
TEST_F(CrossingTest, ATakeArrivingDuringADragOfTheSameCardEndsAlike) {
    ASSERT_TRUE(Start(Game("")));
    ASSERT_TRUE(SaveGame("before.save"));
    const std::int16_t card = Dealt(2);
    ASSERT_NE(Cards[card].inHand, kFalse);
    // Pressed in the area, the other side's commands run, then dragged below the area and let go.
    const auto drag = [this, card](const std::vector<tabletest::Sent>& meanwhile) {
        const std::int16_t element = Cards[card].controlIndex;
        actions().crd_MouseDown(element, platform::keys::kLeftButton, 0, {0, 0});
        ReceiveAll(meanwhile);
        actions().crd_MouseMove(element, platform::keys::kLeftButton, 0, {0, 150});
        actions().crd_MouseUp(element, platform::keys::kLeftButton, 0, {0, 150});
    };

    Become(true, "before.save");
    actions().MenuCard = Cards[card].controlIndex;
    actions().TakeCardMenuItem_Click();
    const std::vector<tabletest::Sent> take = recorder.sent;
    ASSERT_TRUE(SaveGame("server.save"));

    Become(false, "before.save");
    drag(take);
    const std::vector<tabletest::Sent> move = recorder.sent;
    ASSERT_FALSE(move.empty());

    Become(true, "server.save");
    for (std::size_t k = 0; k < take.size(); ++k)
        OrderFieldOfSend({});
    ReceiveAll(move);
    const std::vector<tabletest::Sent> answers = recorder.sent;
    const std::string server = Table();

    Become(false, "before.save");
    drag(take);
    ReceiveAll(answers);
    EXPECT_EQ(Table(), server);
    EXPECT_EQ(Cards[card].owner, 1);
    EXPECT_TRUE(messages.Messages().empty()) << testing::PrintToString(messages.Messages());
}

} // namespace

// The place the client gives a marker the server returned to it is no action of the player's: the
// server's refusal of it goes unsaid, while the refusal of the player's own move of it is told.
TEST_F(CrossingTest, ARefusedPlaceOfWhatTheServerReturnedGoesUnsaid) {
    ASSERT_TRUE(Start(Game("")));
    table().Markers->addNumMarker_Click();
    ASSERT_TRUE(SaveGame("before.save"));
    for (const bool followsReturn : {true, false}) {
        SCOPED_TRACE(followsReturn ? "the place of a returned marker" : "a move of the player's");
        Become(false, "before.save");
        if (followsReturn) {
            const OwnCommandScope returned;
            SendNumMarkerPlace(0);
        } else {
            SendNumMarkerPlace(0);
        }
        ASSERT_EQ(CommandsAwaitingOrder(), 1u);
        Receive(wire::kMarkerMove, {"^!1"});
        EXPECT_EQ(CommandsAwaitingOrder(), 0u);
        ExpectTold(followsReturn
                       ? nullptr
                       : "Your move of a counter was not carried out: the other player's action came "
                         "first.");
    }
}
