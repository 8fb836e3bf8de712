// A hostile or broken peer against a real Karvel, in each role: a peer of the test's own floods it
// with table commands, junk words and chat as fast as the link takes them and reads nothing. The
// program stays small and answers throughout, tells its player that the other side no longer
// reads, and once the flood ends plays what comes at a player's pace.
#include "DirectPlay.h"
#include "Table.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>
#include <vector>

using namespace e2e;

namespace {

using Clock = std::chrono::steady_clock;

constexpr const char* kGame = "Parlour Cards.game";

// The flooding peer's send buffer. The program takes the flood as fast as it runs it, whatever the
// peer's buffer; what the buffer holds when the flood ends only waits to run before the moves at a
// player's pace, a command at a time. Left to the system, it grows to megabytes: on two busy cores
// the program runs the flood's commands at about 100 KB a second, and the moves after the flood
// waited half a minute and more for that remainder.
constexpr int kFloodSendBuffer = 64 * 1024;

// Resident memory of the process in MB, as the kernel counts it; 0 once it is gone.
long ResidentMb(pid_t pid) {
    std::ifstream status("/proc/" + std::to_string(pid) + "/status");
    std::string key;
    long kb = 0;
    while (status >> key)
        if (key == "VmRSS:" && status >> kb) return kb / 1024;
    return 0;
}

// The address sanitizer keeps freed memory a while to catch a late use of it; with its usual
// quarantine (256 MB) a busy program's resident memory says more of the sanitizer than of the
// program. The programs started while this lives keep a few megabytes.
class SmallQuarantine {
  public:
    SmallQuarantine() {
        const char* options = std::getenv("ASAN_OPTIONS");
        if (options) previous_ = options;
        had_ = options != nullptr;
        setenv("ASAN_OPTIONS", ((had_ ? previous_ + ":" : "") + "quarantine_size_mb=8").c_str(), 1);
    }
    ~SmallQuarantine() {
        if (had_)
            setenv("ASAN_OPTIONS", previous_.c_str(), 1);
        else
            unsetenv("ASAN_OPTIONS");
    }
    SmallQuarantine(const SmallQuarantine&) = delete;
    SmallQuarantine& operator=(const SmallQuarantine&) = delete;

  private:
    std::string previous_;
    bool had_ = false;
};

struct Card {
    std::string control; // its control's index
    std::string number;  // the card in it (the control's tag)
    Rect rect;
};

// The cards of the table window, in the order the probe lists them.
std::vector<Card> CardsOnTable(const Scene& scene) {
    std::vector<Card> cards;
    const WindowInfo* table = TableWindow(scene);
    for (const WidgetInfo* w : scene.NamedLike("crd("))
        if (table && w->window == table->id && !w->tag.empty())
            cards.push_back({w->name.substr(4, w->name.size() - 5), w->tag, w->rect});
    return cards;
}

const WidgetInfo* CardControl(const Scene& scene, const std::string& control) {
    return scene.Named("crd(" + control + ")");
}

// What the peer floods with: moves and flips of the cards (all but the last, which the
// player's pace after the flood moves), chat lines, and words no program knows. An ordered peer
// ends each table command with the order field of a client that has run none of the server's.
std::string FloodBlock(const std::vector<Card>& cards, bool ordered) {
    const std::string order = ordered ? "\xA7^0" : "";
    std::string block;
    for (int round = 0; block.size() < 1024 * 1024; ++round) {
        const Card& c = cards[static_cast<std::size_t>(round) % (cards.size() - 1)];
        const std::string x = std::to_string(100 + round % 300), y = std::to_string(100 + round % 200);
        block += "CMOVE\xA7" + c.control + "\xA7" + x + "\xA7" + y + order + "@#EnD!";
        if (round % 50 == 0) block += "CFLIP\xA7" + c.number + "\xA7" + c.control + order + "@#EnD!";
        if (round % 5 == 0)
            block += "CHAT\xA7"
                     "flood line " +
                     std::to_string(round) + "@#EnD!";
        if (round % 11 == 0) block += "XYZZY\xA7" + std::to_string(round) + "@#EnD!";
    }
    return block;
}

// The text of each message the program shows now, answered as a player does with its OK, added to
// those shown before.
void AnswerShown(Session& s, std::vector<std::string>& shown) {
    if (!s.Now().Dialog()) return;
    for (const std::string& text : s.AnswerDialogs(100))
        shown.push_back(text);
}

// The peer floods the program for 15 seconds and reads nothing. Several times a second the program
// must answer within half a second, hold less than 300 MB and be alive and silent; what it tells
// meanwhile is answered. The texts it showed.
std::vector<std::string> Flood(Session& s, RawPeer& peer, const std::string& block) {
    std::vector<std::string> shown;
    std::size_t sent = 0;
    long most = 0;
    int slow = 0, checks = 0;
    const auto start = Clock::now();
    auto nextAnswer = start;
    while (Clock::now() - start < std::chrono::seconds(15)) {
        // Whatever of the block the link takes within a fifth of a second.
        sent += peer.SendSome(block.substr(sent % block.size()), 200);
        ++checks;
        if (!s.Answers(500)) ++slow;
        const long resident = ResidentMb(s.Pid());
        most = std::max(most, resident);
        EXPECT_LT(resident, 300) << "resident memory after " << sent << " bytes of the flood";
        if (!s.Alive() || !SanitizerReport(s.Log()).empty()) {
            ADD_FAILURE() << "the program failed under the flood:\n" << SanitizerReport(s.Log());
            break;
        }
        if (Clock::now() >= nextAnswer) {
            AnswerShown(s, shown);
            nextAnswer = Clock::now() + std::chrono::seconds(1);
        }
    }
    // The message under way is sent whole: what the peer sends next would otherwise join its cut
    // end as one message, and the first move at a player's pace would be lost in it.
    if (const std::size_t at = sent % block.size(); at > 0) {
        const std::size_t end = block.find("@#EnD!", at >= 6 ? at - 6 : 0) + 6;
        if (end > at) peer.SendRaw(block.substr(at, end - at));
    }
    std::cout << "  the link took " << sent / (1024 * 1024) << " MB of the flood; the program held at most "
              << most << " MB\n";
    EXPECT_EQ(slow, 0) << slow << " of " << checks << " looks found the program not answering within 0.5 s";
    return shown;
}

// After the flood, at a player's pace: the last card (which the flood left alone) moved twice; the
// table shows it where the second move put it, beside the first.
void PlayerPaceMoves(Session& s, RawPeer& peer, const Card& card, bool ordered) {
    const auto order = [&] {
        peer.ReadArrived();
        return ordered ? std::vector<std::string>{"^" + std::to_string(peer.OrderedRead())}
                       : std::vector<std::string>{};
    };
    auto fields = [&](int x, int y) {
        std::vector<std::string> f{card.control, std::to_string(x), std::to_string(y)};
        for (const std::string& o : order())
            f.push_back(o);
        return f;
    };
    peer.Send("CMOVE", fields(40, 60));
    const Scene first = s.Until(
        [&](const Scene& now) {
            peer.ReadArrived();
            const WidgetInfo* c = CardControl(now, card.control);
            return c && (c->rect.x != card.rect.x || c->rect.y != card.rect.y);
        },
        "the first move after the flood");
    const Rect was = CardControl(first, card.control)->rect;
    peer.Send("CMOVE", fields(100, 90));
    s.Until(
        [&](const Scene& now) {
            peer.ReadArrived();
            const WidgetInfo* c = CardControl(now, card.control);
            return c && c->rect.x == was.x + 60 && c->rect.y == was.y + 30;
        },
        "the second move after the flood, 60 and 30 pixels from the first");
}

bool Mentions(const std::vector<std::string>& texts, const std::string& part) {
    for (const std::string& text : texts)
        if (text.find(part) != std::string::npos) return true;
    return false;
}

void ExpectNoInternalError(const std::vector<std::string>& shown) {
    for (const std::string& text : shown)
        EXPECT_EQ(text.find("internal error"), std::string::npos) << text;
}

} // namespace

// A client of the test's own floods a Karvel server, then reads nothing for a while: the server's
// player is told that the other side no longer reads. A server of the test's own floods a Karvel
// client. In both roles the program stays bounded and answering, and plays on at a player's pace.
TEST(DirectPlayFlood, EachRoleStaysBoundedAndAnsweringAndPlaysOn) {
    const SmallQuarantine quarantine;
    std::string record;
    {
        const int port = FreePort();
        Session server("direct-flood-server", "Karvel");
        WriteDirectIni(server.Home(), port, kGame, "Host");
        OpenConnectionDialog(server);
        server.ClickText("Direct Play options", "Server");
        server.UntilWindow("Connect as Server");
        // A small receive buffer: what the server sends waits in the server once the peer stops
        // reading.
        RawPeer client(port, RawPeer::Role::Client, 4096, kFloodSendBuffer);
        client.Send("SETUP", {"Guest", kGame, "2", "", "ORDERED"});
        const std::string answer = client.Receive(60000);
        ASSERT_EQ(answer.rfind("SRVDATA", 0), 0u) << answer;
        record = client.Receive(60000);
        ASSERT_EQ(record.rfind("DECKDATA\xA7", 0), 0u) << record.substr(0, 20);
        const Scene table = server.Until(
            [](const Scene& now) { return TableShown(now) && TableWindow(now)->Is("active"); }, "the table");
        const std::vector<Card> cards = CardsOnTable(table);
        ASSERT_GE(cards.size(), 2u) << table.Summary();
        server.Step("before-flood");

        std::vector<std::string> shown = Flood(server, client, FloodBlock(cards, true));
        server.Step("after-flood");
        // Reading nothing still: the server's player is told (other messages are answered meanwhile).
        const auto patience = Clock::now() + std::chrono::seconds(60);
        while (!Mentions(shown, "no longer reads") && Clock::now() < patience) {
            server.Until([](const Scene& now) { return now.Dialog() != nullptr; }, "the player to be told",
                         60000);
            AnswerShown(server, shown);
        }
        server.Step("told");
        EXPECT_TRUE(Mentions(shown, "Your adversary no longer reads what this side sends"))
            << testing::PrintToString(shown);
        AnswerShown(server, shown);
        ExpectNoInternalError(shown);
        PlayerPaceMoves(server, client, cards.back(), true);
        server.Step("played-on");
        server.Finish();
    }
    {
        const int port = FreePort();
        RawPeer server(port, RawPeer::Role::Server, 0, kFloodSendBuffer);
        Session client("direct-flood-client", "Karvel");
        WriteDirectIni(client.Home(), port, kGame, "Guest");
        OpenConnectionDialog(client);
        AskAsClient(client, 2);
        ASSERT_EQ(server.Receive(60000).rfind("SETUP", 0), 0u);
        server.Send("SRVDATA", {"Host", kGame, " 1", ""});
        server.SendRaw(record + "@#EnD!");
        const Scene table = client.Until(
            [](const Scene& now) { return TableShown(now) && TableWindow(now)->Is("active"); }, "the table");
        const std::vector<Card> cards = CardsOnTable(table);
        ASSERT_GE(cards.size(), 2u) << table.Summary();

        std::vector<std::string> shown = Flood(client, server, FloodBlock(cards, false));
        client.Step("after-flood");
        AnswerShown(client, shown);
        ExpectNoInternalError(shown);
        PlayerPaceMoves(client, server, cards.back(), false);
        client.Step("played-on");
        client.Finish();
    }
}
