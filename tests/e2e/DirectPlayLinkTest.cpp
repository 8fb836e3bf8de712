// Two players far apart, through a slow link: the rules of the table hold for the client's quick
// actions as they do in a game of one table, a card taken while the other player drags it ends
// alike on both tables, and a link that fails while actions are under way is told to both players
// at once, without either acting.
#include "DirectPlay.h"
#include "DirectPlayers.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <chrono>
#include <string>

using namespace e2e;
using testing::HasSubstr;

namespace {

// The texts of the messages the side shows, once one shows; each answered.
std::string AwaitMessages(Session& s, const std::string& what) {
    s.Until([](const Scene& now) { return now.Dialog() != nullptr; }, what);
    std::string texts;
    for (const std::string& text : s.AnswerDialogs(300))
        texts += text + "\n";
    return texts;
}

// Waits until the side's quick save says what the test waits for.
std::string UntilSaved(Session& s, const std::string& game,
                       const std::function<bool(const std::string&)>& done, const std::string& what) {
    const auto deadline = Clock::now() + std::chrono::seconds(60);
    for (;;) {
        const std::string save = QuickSave(s, game);
        if (done(save)) return save;
        if (Clock::now() > deadline) {
            ADD_FAILURE() << "timed out waiting for " << what;
            return save;
        }
    }
}

} // namespace

// Blue holds six of the seven cards its hand may hold and double-clicks the Voyage pile twice in
// quick succession, three seconds before the server can return the first draw: the second is
// refused with the words a game of one table gives, and both tables hold seven.
TEST(DirectPlayRules, TwoQuickDrawsAtTheHandSizeLessOneOverAVerySlowLink) {
    const std::string game = "Spice Harbour.game";
    DirectGame g("direct-hand-size", game, 1, 2, {}, std::chrono::milliseconds(1500));
    Referee referee(g);
    Player blue(g, 1);
    int held = HeldCards(QuickSave(g.Client(), game), 2);
    ASSERT_GE(held, 0);
    ASSERT_LE(held, 6) << "the test needs room for one more card";
    while (held < 6) {
        ASSERT_TRUE(blue.Draw(0));
        const int before = held;
        held = HeldCards(UntilSaved(
                             g.Client(), game,
                             [before](const std::string& save) { return HeldCards(save, 2) > before; },
                             "the draw to come back"),
                         2);
    }
    referee.Check("Blue holds six");

    ASSERT_TRUE(blue.Draw(0));
    ASSERT_TRUE(blue.Draw(0));
    EXPECT_EQ(AwaitMessages(g.Client(), "the second draw refused"),
              "You cannot draw another card (max hand size 7 cards)\n");
    UntilSaved(
        g.Client(), game, [](const std::string& save) { return HeldCards(save, 2) == 7; }, "the first draw");
    referee.Check("two quick draws at the limit less one");
    EXPECT_EQ(HeldCards(QuickSave(g.Server(), game), 2), 7);
    EXPECT_EQ(HeldCards(QuickSave(g.Client(), game), 2), 7);
    g.Finish();
}

// Parlour Cards at 300 ms each way: the server takes a card of the client's while the client drags
// it, the drop crossing the take on the wire, or made once the server's take is on its way (the
// client runs it after the drop: nothing of the other side runs while a player holds the card).
// Both tables hold the card alike, whether it counts as held in a hand included.
TEST(DirectPlayRules, ACardTakenWhileTheOtherPlayerDragsItEndsAlike) {
    const std::string game = "Parlour Cards.game";
    DirectGame g("direct-take-drag", game, 1, 2, {}, std::chrono::milliseconds(300));
    Referee referee(g);
    Player server(g, 0);
    Player client(g, 1);
    for (const bool releaseLater : {false, true, false}) {
        const std::string what =
            releaseLater ? "the card let go once the server has taken it" : "the take crossing the drop";
        const std::string tag = client.LayCard();
        ASSERT_FALSE(tag.empty());
        client.Settle();
        referee.Check(what + ": the client lays a card");

        const Scene atClient = client.S().Now();
        const WidgetInfo* mine = TableCard(client.S(), atClient, tag);
        ASSERT_NE(mine, nullptr);
        const Point from = mine->click;
        client.S().Input().MoveTo(from);
        client.S().Input().Press(1);
        client.S().Input().MoveTo(Point{from.x + 8, from.y + 4});
        const Scene atServer = server.S().Now();
        const WidgetInfo* theirs = TableCard(server.S(), atServer, tag);
        ASSERT_NE(theirs, nullptr);
        ASSERT_TRUE(ChooseAt(server.S(), theirs->click, "Take the card"));
        // The take reaches the client while its player still holds the card: it runs once the
        // card is let go, after the drop.
        if (releaseLater)
            UntilSaved(
                g.Server(), game,
                [&tag](const std::string& save) { return CardOwner(save, std::stoi(tag)) == 1; },
                "the server to take the card");
        client.S().Input().MoveTo(Point{from.x + 60, from.y + 30});
        client.S().Input().Release(1);
        server.Settle();
        client.Settle();
        referee.Check(what);
    }
    g.Finish();
}

// The client lays a card and drags it through a link of a second each way, and the link fails
// before the server has returned either move: both players are told at once, the client which of
// its actions never came back, and neither needs to act for it.
TEST(DirectPlayRules, ALinkThatFailsWhileActionsAreUnderWayIsToldToBothAtOnce) {
    const std::string game = "Parlour Cards.game";
    DirectGame g("direct-cut", game, 1, 2, {}, std::chrono::milliseconds(1000));
    Player client(g, 1);
    const std::string tag = client.LayCard();
    ASSERT_FALSE(tag.empty());
    ASSERT_TRUE(client.DragCard(tag));
    g.CutLink();
    EXPECT_THAT(AwaitMessages(g.Server(), "the server to be told"),
                HasSubstr("The connection to the other player is lost"));
    const std::string told = AwaitMessages(g.Client(), "the client to be told");
    EXPECT_THAT(told, HasSubstr("The connection to the other player is lost"));
    EXPECT_THAT(told, HasSubstr("Your last actions did not come back from the server and are not part of the "
                                "game: move of a card, move of a card."));
    // Each table plays on alone: a save of it loads as any other.
    EXPECT_FALSE(QuickSave(g.Server(), game).empty());
    EXPECT_FALSE(QuickSave(g.Client(), game).empty());
    g.Finish();
}
