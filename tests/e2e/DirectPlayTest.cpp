// One game on two tables: two real Karvel processes, server and client, connected over the
// loopback, for each bundled game. Right after both tables open, and after each of a round of
// card, deck, pile, marker and dice actions from each side, the two quick saves hold the same
// table, and neither side is told that a command of the other does not fit its table.
#include "DirectPlay.h"
#include "DirectPlayers.h"
#include "Table.h"
#include "TableRecords.h"

#include <gtest/gtest.h>

#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstring>
#include <functional>
#include <iostream>
#include <set>
#include <thread>

using namespace e2e;

namespace {

// One side's round: each action of the table once, the tables compared after each.
void PlayRound(DirectGame& g, int side, Referee& referee) {
    Player p(g, side);
    const std::string who = std::string(DirectGame::SideName(side)) + ": ";
    std::vector<std::string> notOffered;
    // An action the table does not offer (the game has no such item, the pile is empty) is left
    // out; those every game has must be there.
    auto act = [&](const std::string& what, const std::function<bool()>& body, bool essential = false) {
        const bool done = body();
        p.Settle();
        p.S().Step(Short(g.Game()) + "-" + std::string(DirectGame::SideName(side)) + "-" + what);
        if (!done) {
            notOffered.push_back(what);
            if (essential) ADD_FAILURE() << who << "could not " << what;
        }
        referee.Check(who + what);
    };
    const int ownDeck = g.Seat(side);
    auto pileItem = [&](const std::string& item) {
        for (int d = 0; d < 12; ++d)
            if (ChooseAt(p.S(), p.Control("DiscardImg(" + std::to_string(d) + ")"), item)) return true;
        return false;
    };
    std::string card;
    auto lay = [&] {
        card = p.LayCard();
        return !card.empty();
    };

    act(
        "draw from the common deck", [&] { return p.Draw(0); }, true);
    // Piles are dragged on one table alone: a card drawn beside a pile lies where the drawer sees it.
    act("drag the seat's draw pile", [&] { return p.DragPile("DeckImg(" + std::to_string(ownDeck) + ")"); });
    act("draw from the seat's deck", [&] { return p.Draw(ownDeck); });
    act("lay a card of the hand on the table", lay, true);
    act(
        "drag the card", [&] { return p.DragCard(card); }, true);
    act(
        "flip the card", [&] { return p.CardItem(card, "Flip"); }, true);
    act("rotate the card", [&] { return p.CardItem(card, "Rotate"); });
    act("invert the card", [&] { return p.CardItem(card, "Invert"); });
    act("flip the card back", [&] { return p.CardItem(card, "Flip"); });
    act("move the card to the hand", [&] { return p.CardItem(card, "Move To Hand"); });
    act("lay a card again", lay, true);
    act(
        "discard the card", [&] { return p.CardItem(card, "Discard"); }, true);
    act("drag the common discard pile", [&] { return p.DragPile("DiscardImg(0)"); });
    act("play the last discard", [&] { return pileItem("Play  last card"); });
    act("lay a card to give", lay, true);
    // The seats are listed in their order: the other side's seat.
    act("give the card to the other seat",
        [&] { return p.CardItem(card, "Give to player", g.Seat(1 - side) - 1); });
    act("take the card", [&] { return p.CardItem(card, "Take the card"); });
    act("lay a card to discard", lay, true);
    act(
        "discard it", [&] { return p.CardItem(card, "Discard"); }, true);
    act("move the last discard to the bottom", [&] { return pileItem("Move to bottom"); });
    act("lay a card for the draw deck", lay);
    act("move it to the bottom of its draw deck",
        [&] { return p.CardItem(card, "Move to bottom of Draw deck"); });
    act("lay a card to put back", lay);
    act("put it back in its deck", [&] { return p.CardItem(card, "Put it in the deck and reshuffle"); });
    act("lay a card to eliminate", lay);
    act("eliminate it", [&] { return p.CardItem(card, "Eliminate"); });
    act("reshuffle the common deck", [&] { return ChooseAt(p.S(), p.Control("DeckImg(0)"), "Reshuffle"); });
    act("reshuffle the seat's deck",
        [&] { return ChooseAt(p.S(), p.Control("DeckImg(" + std::to_string(ownDeck) + ")"), "Reshuffle"); });
    if (p.HandWindowGame())
        act(
            "discard from the hand window", [&] { return ChooseAt(p.S(), p.HandCard(), "Discard"); }, true);
    act(
        "place an image marker", [&] { return p.PlaceImageMarker(); }, true);
    act(
        "drag the image marker", [&] { return p.DragLast("mrk("); }, true);
    act("flip an image marker", [&] { return p.AnyMarkerItem("mrk(", "Flip"); });
    act("rotate an image marker", [&] { return p.AnyMarkerItem("mrk(", "Rotate to right"); });
    act(
        "delete the image marker", [&] { return ChooseAt(p.S(), p.Last("mrk("), "Delete"); }, true);
    act(
        "roll the first die", [&] { return p.Roll("1"); }, true);
    act(
        "keep the roll as a numerical marker", [&] { return p.QuickResultToMarker(); }, true);
    act(
        "drag the numerical marker", [&] { return p.DragLast("markerNum("); }, true);
    act(
        "increase the numerical marker",
        [&] { return ChooseAt(p.S(), p.Last("markerNum("), "Increase by 1"); }, true);
    act(
        "delete the numerical marker", [&] { return ChooseAt(p.S(), p.Last("markerNum("), "Delete"); }, true);
    act(
        "roll the second die", [&] { return p.Roll("2"); }, true);
    for (const std::string& what : notOffered)
        std::cout << "  " << Short(g.Game()) << ", " << who << "not offered: " << what << "\n";
}

} // namespace

class DirectPlay : public testing::TestWithParam<const char*> {};

TEST_P(DirectPlay, BothSidesKeepOneTableThroughARoundOfActions) {
    const std::string game = GetParam();
    DirectGame g("direct-" + Short(game), game);
    Referee referee(g);
    referee.Check("both tables opened");
    for (int side = 0; side < 2; ++side)
        PlayRound(g, side, referee);
    g.Finish();
}

// Every session deals anew: two sessions of the game, each server and client started afresh, do
// not deal the same cards (two deals of the same order by chance are out of reach for these decks).
TEST_P(DirectPlay, TwoSessionsDealDifferently) {
    const std::string game = GetParam();
    std::string deals[2];
    for (int session = 0; session < 2; ++session) {
        DirectGame g("direct-deal-" + Short(game) + "-" + std::to_string(session + 1), game);
        deals[session] = DealOf(QuickSave(g.Server(), game));
        g.Finish();
        ASSERT_FALSE(deals[session].empty())
            << "the quick save of session " << session + 1 << " does not read";
    }
    EXPECT_TRUE(deals[0] != deals[1]) << "two sessions dealt the same cards:\n" << deals[0];
}

// A common deck split among seats that have no decks of their own makes a deck for each seat: the
// client takes the game as the server set it up, and both tables open equal.
TEST(DirectPlaySplit, ADeckSplitAmongSeatsWithoutDecksOpensEqualOnBothTables) {
    DirectGame g("direct-split", "Split Pack.game", 1, 2, {KARVEL_FIXTURES "/direct/Split Pack.game"});
    Referee referee(g);
    referee.Check("both tables opened");
    g.Finish();
}

namespace {

// The chat window of the side opened from its table (F4), and a line typed into it and sent.
void SendChatLine(Session& s, const std::string& line) {
    FocusTable(s);
    s.Input().Key("F4");
    const Scene scene = s.UntilWindow("Chat");
    const WindowInfo* chat = scene.Window("Chat");
    const std::vector<const WidgetInfo*> boxes = scene.In(chat->id, "QLineEdit");
    if (boxes.empty()) throw Failure("the chat window has no box to type into");
    s.ClickInto(*boxes.front());
    s.Input().Type(line);
    s.ClickText("Chat", "Send");
}

bool ChatShows(const Scene& scene, const std::string& line) {
    const WindowInfo* chat = scene.Window("Chat");
    if (!chat) return false;
    for (const WidgetInfo* w : scene.In(chat->id))
        if (w->text.find(line) != std::string::npos) return true;
    return false;
}

} // namespace

// A chat line that arrives while a message waits for the player opens the chat window below the
// message, whose button stays where the player can press it.
TEST(DirectPlayChat, AChatLineArrivingDuringAMessageLeavesTheMessageOnTop) {
    DirectGame g("direct-chat-message", "Parlour Cards.game");
    Session& client = g.Client();
    // The game has no dice: the tool bar's Dice button says so, and the message waits for the
    // player while the client's chat window is still closed.
    FocusTable(client);
    client.ClickText("Tools", "Dice");
    client.Until([](const Scene& now) { return now.Dialog() != nullptr; }, "the message");
    SendChatLine(g.Server(), "hello from the server");
    const Scene scene = client.Until([](const Scene& now) { return ChatShows(now, "hello from the server"); },
                                     "the chat line");
    client.Step("line-arrived");
    const WindowInfo* message = scene.Dialog();
    ASSERT_NE(message, nullptr) << scene.Summary();
    const WidgetInfo* ok = scene.WithText(message->id, "OK", "QPushButton");
    ASSERT_NE(ok, nullptr) << scene.Summary();
    const std::string top =
        client.Input().TopAt(Point{ok->rect.x + ok->rect.w / 2, ok->rect.y + ok->rect.h / 2});
    EXPECT_EQ(top, message->title) << "the message's button is under " << top;
    EXPECT_EQ(client.AnswerDialogs(300).size(), 1u);
    g.Finish();
}

// The chat as a player uses it: F4, the words typed at once, Send pressed with the mouse, the next
// words typed at once and sent with Enter. Both lines arrive as typed, nothing else does, and the
// box is empty for the next line.
TEST(DirectPlayChat, TypingGoesIntoTheMessageBoxAtOnceAndAfterEachLine) {
    DirectGame g("direct-chat-typing", "Parlour Cards.game");
    Session& client = g.Client();
    FocusTable(client);
    client.Input().Key("F4");
    // The window manager hands the keys to a new window a moment after it shows: the player types
    // once the window has them, wherever it put them.
    client.Until(
        [](const Scene& now) {
            const WindowInfo* chat = now.Window("Chat");
            if (!chat || !chat->Is("active")) return false;
            for (const WidgetInfo* w : now.In(chat->id))
                if (w->state.find("focus") != std::string::npos) return true;
            return false;
        },
        "the chat window to have the keys");
    client.Input().Type("good game");
    client.ClickText("Chat", "Send");
    client.Input().Type("well played");
    client.Input().Key("Return");
    const Scene arrived = g.Server().Until(
        [](const Scene& now) {
            return ChatShows(now, "*** > good game") && ChatShows(now, "*** > well played");
        },
        "both lines on the server");
    g.Server().Step("lines-arrived");
    const Scene sent = client.Until([](const Scene& now) { return ChatShows(now, "You > well played"); },
                                    "the second line sent");
    client.Step("lines-sent");
    const WindowInfo* chat = sent.Window("Chat");
    const std::vector<const WidgetInfo*> boxes = sent.In(chat->id, "QLineEdit");
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes.front()->text, "") << "the box keeps the line sent";
    EXPECT_NE(boxes.front()->state.find("focus"), std::string::npos) << "the keys left the box";
    // Exactly the two lines: no empty line, no line sent twice.
    std::string conversation;
    for (const WidgetInfo* w : arrived.In(arrived.Window("Chat")->id))
        if (w->text.find("*** > ") != std::string::npos) conversation = w->text;
    std::size_t lines = 0;
    for (std::size_t at = conversation.find("*** > "); at != std::string::npos;
         at = conversation.find("*** > ", at + 1))
        ++lines;
    EXPECT_EQ(lines, 2u) << conversation;
    g.Finish();
}

// When one player closes the table, the other is told and keeps the table it shows, to save it or
// close it: the client leaving, and the server leaving.
TEST(DirectPlayEnd, TheSideThatStaysKeepsItsTable) {
    for (int leaving = 1; leaving >= 0; --leaving) {
        const int staying = 1 - leaving;
        DirectGame g(std::string("direct-end-") + DirectGame::SideName(leaving) + "-leaves",
                     "Parlour Cards.game");
        Session& leaver = g.Side(leaving);
        leaver.Input().Close(TableWindow(leaver.Now())->title);
        leaver.AnswerDialogs(600, "No");
        leaver.Until([](const Scene& now) { return !TableShown(now); }, "the table to close");
        Session& stayer = g.Side(staying);
        stayer.Until([](const Scene& now) { return now.Dialog() != nullptr || !TableShown(now); },
                     "the other side to be told");
        stayer.Step("told");
        stayer.AnswerDialogs(600);
        const Scene after = stayer.Now();
        EXPECT_TRUE(TableShown(after))
            << "the " << DirectGame::SideName(staying) << "'s table closed when the other side left:\n"
            << after.Summary();
        if (TableShown(after)) {
            EXPECT_FALSE(QuickSave(stayer, g.Game()).empty());
        }
        g.Finish();
    }
}

// Closing the connection dialog goes back to where the player came from (the game type window), also
// once Client was pressed; the address the dialog offers first is one that can answer.
TEST(DirectPlayEnd, ClosingTheConnectionDialogGoesBack) {
    Session s("direct-dialog", "Karvel");
    WriteDirectIni(s.Home(), FreePort(), "Parlour Cards.game", "Guest");
    OpenConnectionDialog(s);
    Scene scene = s.Now();
    const WidgetInfo* address = DialogControl(scene, "Address", "QLineEdit");
    ASSERT_NE(address, nullptr);
    // 127.0.0.1, or an address of this machine: never one of the documentation ranges, which no
    // machine answers at.
    const std::string& offered = address->text;
    EXPECT_FALSE(offered.empty() || offered.rfind("192.0.2.", 0) == 0 ||
                 offered.rfind("198.51.100.", 0) == 0 || offered.rfind("203.0.113.", 0) == 0)
        << "the address first offered, " << offered << ", answers nowhere";
    s.ClickInto(*address);
    s.Input().Key("Control_L+a");
    s.Input().Type("127.0.0.1");
    s.ClickText("Direct Play options", "Client");
    scene = s.UntilWindow("Connect as Client");
    s.AnswerDialogs(300);
    s.Step("client-pressed");
    s.Input().Close("Connect as Client");
    try {
        s.Until([](const Scene& now) { return now.Window("Game Type") != nullptr; }, "the game type window");
        s.Step("back");
    } catch (const Ended&) {
        ADD_FAILURE() << "closing the connection dialog ended Karvel";
        return;
    }
    s.Finish();
}

// A game of every action a deck can offer (played back from the discard pile, sent to the bottom of
// a pile, put back, inverted, taken from the other seat), which the bundled games do not offer.
TEST(DirectPlayEveryAction, BothSidesKeepOneTableThroughARoundOfActions) {
    DirectGame g("direct-open", "Open Table.game", 1, 2, {KARVEL_FIXTURES "/direct/Open Table.game"});
    Referee referee(g);
    referee.Check("both tables opened");
    for (int side = 0; side < 2; ++side)
        PlayRound(g, side, referee);
    g.Finish();
}

// The quick save of a Parlour Cards table just dealt, by a Karvel of its own.
std::string DealtParlourTable(const std::string& run) {
    Session source(run, "Karvel", {"Parlour Cards.game"});
    source.Until([](const Scene& now) { return TableShown(now) && TableWindow(now)->Is("active"); },
                 "the dealt table");
    std::string dealt = QuickSave(source, "Parlour Cards.game");
    source.Finish();
    return dealt;
}

// The client's connection dialog asks the server at the port for seat 2 of Parlour Cards.
void AskForSeat2(Session& client, int port) {
    WriteDirectIni(client.Home(), port, "Parlour Cards.game", "Guest");
    OpenConnectionDialog(client);
    AskAsClient(client, 2);
}

// A server that sends a game already dealt as the new game (DECKDATA): the client refuses it with
// a message, or takes it as the saved game it is; it never deals over it (which made cards share a
// control, a table no save can hold).
TEST(DirectPlayPeer, AGameAlreadyDealtSentAsANewGameIsRefusedOrTakenWhole) {
    const std::string dealt = DealtParlourTable("direct-peer-source");
    const int port = FreePort();
    RawPeer server(port, RawPeer::Role::Server);
    Session client("direct-peer-client", "Karvel");
    AskForSeat2(client, port);
    const std::string setup = server.Receive(30000);
    ASSERT_EQ(setup.rfind("SETUP", 0), 0u) << "the client's request: " << setup;
    server.Send("SRVDATA", {"Host", "Parlour Cards.game", " 1", ""});
    server.Send("DECKDATA", {dealt});
    const Scene answer = client.Until([](const Scene& now) { return TableShown(now) || now.Dialog(); },
                                      "the client to take the game or refuse it");
    client.Step("answer");
    if (answer.Dialog()) {
        // Refused with a message: the client is still there, and nothing was dealt.
        client.AnswerDialogs(400);
        EXPECT_FALSE(TableShown(client.Now()))
            << "the client refused the game and shows a table all the same";
    } else {
        std::optional<std::string> saved;
        try {
            saved = TryQuickSave(client, "Parlour Cards.game", 60000);
        } catch (const Failure& f) {
            ADD_FAILURE() << "the client's table cannot be saved: " << f.what();
        }
        if (saved) {
            const std::vector<std::string> lines = TableDifferences(dealt, *saved);
            EXPECT_TRUE(lines.empty()) << "the client's table is not the game sent (server: the game sent):\n"
                                       << DifferenceReport(lines);
        }
    }
    client.AnswerDialogs(300);
    client.Finish();
}

// A server that goes halfway through sending the game: the client's dialog says that the connection
// closed and its Client button asks again; the game that comes then is played.
TEST(DirectPlayPeer, AServerThatGoesBeforeTheGameArrivedLetsTheClientAskAgain) {
    const std::string saved = DealtParlourTable("direct-gone-source");
    const int port = FreePort();
    RawPeer server(port, RawPeer::Role::Server);
    Session client("direct-gone-client", "Karvel");
    AskForSeat2(client, port);
    ASSERT_EQ(server.Receive(30000).rfind("SETUP", 0), 0u);
    server.Send("SRVDATA", {"Host", "Parlour Cards.game", " 1", ""});
    server.SendRaw("DECKDATALD\xA7" + saved.substr(0, saved.size() / 2));
    server.Drop();
    const auto told = [](const Scene& now) {
        const WindowInfo* dialog = now.WindowStarting("Connect as");
        if (!dialog) return false;
        for (const WidgetInfo* log : now.In(dialog->id, "QPlainTextEdit"))
            if (log->text.find(">Status: The server closed the connection before the game arrived") !=
                std::string::npos)
                return true;
        return false;
    };
    const Scene gone = client.Until(told, "the client to tell that the server went");
    client.Step("server-gone");
    EXPECT_EQ(gone.Dialog(), nullptr) << "the log tells it; no message box waits";
    const WidgetInfo* again = DialogButton(gone, "Client");
    ASSERT_NE(again, nullptr);
    EXPECT_TRUE(again->Enabled()) << "the player can ask again";

    PressClient(client);
    ASSERT_EQ(server.Receive(30000).rfind("SETUP", 0), 0u) << "the request went again";
    server.Send("SRVDATA", {"Host", "Parlour Cards.game", " 1", ""});
    server.Send("DECKDATALD", {saved});
    client.Until([](const Scene& now) { return TableShown(now) || now.Dialog(); }, "the game to arrive");
    client.Step("game-arrived");
    ASSERT_TRUE(TableShown(client.Now())) << "a message came instead of the table";
    const std::vector<std::string> lines = TableDifferences(saved, QuickSave(client, "Parlour Cards.game"));
    EXPECT_TRUE(lines.empty()) << "the client's table is not the game sent (server: the game sent):\n"
                               << DifferenceReport(lines);
    client.Finish();
}

INSTANTIATE_TEST_SUITE_P(BundledGames, DirectPlay,
                         testing::Values("Parlour Cards.game", "Spice Harbour.game"),
                         [](const testing::TestParamInfo<const char*>& info) { return Short(info.param); });
