// One game on two tables where it is easiest to split: cards lying over each other, moved each way
// a player moves them, with markers dropped where they overlap; and two players acting at the same
// moment over a slow link. After each step both quick saves hold the same table, the stacking
// order and the card each marker lies on included, and neither side is told the tables differ.
#include "DirectPlay.h"
#include "DirectPlayers.h"

#include <gtest/gtest.h>

#include <chrono>
#include <string>

using namespace e2e;

namespace {

Rect RectOf(Session& s, const std::string& tag) {
    const Scene now = s.Now();
    const WidgetInfo* card = TableCard(s, now, tag);
    return card ? card->rect : Rect{};
}

// The middle of where two cards overlap, as the screen shows them.
Point Overlap(const Rect& a, const Rect& b) {
    const int left = std::max(a.x, b.x), right = std::min(a.x + a.w, b.x + b.w);
    const int top = std::max(a.y, b.y), bottom = std::min(a.y + a.h, b.y + b.h);
    if (left >= right || top >= bottom) return Point{};
    return Point{(left + right) / 2, (top + bottom) / 2};
}

// Drags from a point to another with a key held (Shift_L, Alt_L, Control_L; "" for none).
void DragWith(Session& s, const std::string& key, Point from, Point to) {
    if (!key.empty()) s.Input().Hold(key, true);
    s.Input().Drag(from, to);
    if (!key.empty()) s.Input().Hold(key, false);
}

// Drags the last control named like the prefix so that its middle lands on the point.
bool DragLastTo(Player& p, const std::string& prefix, Point to) {
    const Scene now = p.S().Now();
    const WidgetInfo* last = nullptr;
    for (const WidgetInfo* w : now.NamedLike(prefix))
        if (Reachable(p.S(), now, *w)) last = w;
    if (!last || !to.Valid()) return false;
    const Point middle = last->rect.Centre();
    p.S().Input().Drag(last->click, Point{to.x + last->click.x - middle.x, to.y + last->click.y - middle.y});
    return true;
}

} // namespace

// Each side lays two cards half over each other and moves them: the pair dragged together, the
// upper one sent to the back with Shift, the lower one moved with Alt (which keeps its place among
// the others), a plain click on the lower one. Then a marker of each kind goes where they overlap
// and the first card is dragged away, carrying what lies on it.
TEST(DirectPlayStacking, CardsOverEachOtherAndTheirMarkersStayAlikeOnBothTables) {
    const std::string game = "Parlour Cards.game";
    DirectGame g("direct-stacking", game);
    Referee referee(g);
    referee.Check("both tables opened");
    const char* moves[] = {"a group drag", "a Shift move", "an Alt move", "a plain click"};
    for (int side = 0; side < 2; ++side)
        for (const char* move : moves) {
            Player p(g, side);
            const std::string who = std::string(DirectGame::SideName(side)) + ", " + move + ": ";
            const std::string a = p.LayCard();
            const std::string b = p.LayCard();
            ASSERT_FALSE(a.empty() || b.empty()) << who << "no cards to lay";
            // The second card half over the first.
            const Rect ra = RectOf(p.S(), a);
            const Scene laid = p.S().Now();
            const WidgetInfo* cardB = TableCard(p.S(), laid, b);
            ASSERT_NE(cardB, nullptr);
            p.S().Input().Drag(cardB->click, Point{ra.x + ra.w / 2 + (cardB->click.x - cardB->rect.x),
                                                   ra.y + ra.h / 3 + (cardB->click.y - cardB->rect.y)});
            p.Settle();

            const Point upper = TableCard(p.S(), p.S().Now(), b)->click;
            const Point lower = TableCard(p.S(), p.S().Now(), a)->click;
            const std::string m = move;
            if (m == "a group drag") {
                FocusTable(p.S());
                p.S().Input().Key("Escape");
                p.S().Input().Hold("Control_L", true);
                p.S().Input().Click(lower);
                p.S().Input().Click(upper);
                p.S().Input().Hold("Control_L", false);
                DragWith(p.S(), "", upper, Point{upper.x + 25, upper.y + 10});
            } else if (m == "a Shift move") {
                DragWith(p.S(), "Shift_L", upper, Point{upper.x + 15, upper.y + 5});
            } else if (m == "an Alt move") {
                DragWith(p.S(), "Alt_L", lower, Point{lower.x - 10, lower.y + 5});
            } else {
                p.S().Input().Click(lower);
            }
            p.Settle();
            referee.Check(who + "moved");

            const Point overlap = Overlap(RectOf(p.S(), a), RectOf(p.S(), b));
            ASSERT_TRUE(overlap.Valid()) << who << "the cards no longer overlap";
            ASSERT_TRUE(p.PlaceImageMarker()) << who << "no image marker";
            ASSERT_TRUE(DragLastTo(p, "mrk(", overlap));
            p.Settle();
            ASSERT_TRUE(p.Roll("1"));
            ASSERT_TRUE(p.QuickResultToMarker());
            ASSERT_TRUE(DragLastTo(p, "markerNum(", Point{overlap.x - 6, overlap.y - 6}));
            p.Settle();
            referee.Check(who + "a marker of each kind dropped where the cards overlap");

            ASSERT_TRUE(p.DragCard(a));
            p.Settle();
            referee.Check(who + "the first card dragged away");
            // The cards leave the table, with the markers on them, for the next move.
            FocusTable(p.S());
            p.S().Input().Key("Escape");
            for (const std::string& card : {a, b})
                if (TableCard(p.S(), p.S().Now(), card)) p.CardItem(card, "Discard");
            p.Settle();
        }
    g.Finish();
}

// Two players far apart (150 ms each way) doing the same thing at the same moment: both draw from
// the stock, both lay a marker from the picker, one counter stepped up on one side and down on the
// other, one card dragged on both. The server's order is both tables' order.
TEST(DirectPlayAtOnce, TwoPlayersActingAtOnceOverASlowLinkKeepOneTable) {
    const std::string game = "Parlour Cards.game";
    DirectGame g("direct-at-once", game, 1, 2, {}, std::chrono::milliseconds(150));
    Referee referee(g);
    referee.Check("both tables opened");
    Player server(g, 0);
    Player client(g, 1);
    const auto both = [&](const std::string& what, const std::function<void(Player&)>& act) {
        act(server);
        act(client);
        server.Settle();
        client.Settle();
        referee.Check("both " + what);
    };
    for (int round = 0; round < 3; ++round)
        both("draw from the stock", [](Player& p) { p.Draw(0); });
    both("lay a marker from the picker", [](Player& p) { p.PlaceImageMarker(); });

    // A counter both sides see: the server keeps a roll as a numerical marker.
    ASSERT_TRUE(server.Roll("1"));
    ASSERT_TRUE(server.QuickResultToMarker());
    server.Settle();
    referee.Check("the server keeps a roll as a counter");
    // Both menus open first, then both steps are chosen, as close together as two players can.
    for (Player* p : {&server, &client}) {
        const Point counter = p->Last("markerNum(");
        ASSERT_TRUE(counter.Valid());
        p->S().OpenMenuAt(counter);
    }
    server.S().Choose(MenuItem(server.S().Now(), "Increase by 1")->text);
    client.S().Choose(MenuItem(client.S().Now(), "Decrease by 1")->text);
    server.Settle();
    client.Settle();
    referee.Check("step one counter up and down at once");

    // One card on the open table, dragged by both.
    const std::string card = server.LayCard();
    ASSERT_FALSE(card.empty());
    server.Settle();
    referee.Check("the server lays a card");
    const Point atServer = TableCard(server.S(), server.S().Now(), card)->click;
    const Point atClient = TableCard(client.S(), client.S().Now(), card)->click;
    server.S().Input().Drag(atServer, Point{atServer.x + 60, atServer.y});
    client.S().Input().Drag(atClient, Point{atClient.x, atClient.y + 50});
    server.Settle();
    client.Settle();
    referee.Check("both drag one card");
    g.Finish();
}
