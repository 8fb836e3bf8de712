/*
 * Tests report lines and end-game statistics over a fixed four-card game, one report at a time.
 * SetUp places the cards, and Define installs a single report as report 1 before ReportLines is
 * called. Each expected total comes from the cards' gold properties. For example, the table holds
 * cards 1 and 2, so a sum over it gives 3 + 4 = 7. The discarded card 4's 100 and the hand card
 * 3's 10 stay out of it.
 */
#include "GameFixture.h"

#include "state/CardStore.h"
#include "state/PropertyMgmt.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Four cards: 1 and 2 on the table (seat 1 and seat 2), 3 in seat 2's hand, 4 in a discard pile.
class ReportsTest : public GameFixture {
  protected:
    void SetUp() override {
        GameFixture::SetUp();
        Game.totalCards = 4;
        Game.external_hand = kTrue;
        // Seat 1 is the current player, so reports limited to "my" cards count only cards owned by
        // seat 1.
        Game.CurrentPlayer = 1;
        SetCard(1, 0, 1, "gold=3|name=Ship");
        SetCard(2, 1, 2, "gold=4");
        // Control -1 together with the hand flag puts card 3 in seat 2's hand rather than on the
        // table.
        SetCard(3, -1, 2, "gold=10");
        WritableCards()[3].inHand = kTrue;
        SetCard(4, 2, 1, "gold=100");
        // Card 4 keeps control 2 but is flagged as discarded. The table sum of 7 shows it is left
        // out.
        WritableCards()[4].inDiscardPile = kTrue;
    }

    static void SetCard(int card, int control, int owner, const std::string& properties) {
        WritableCards()[card].controlIndex = static_cast<std::int16_t>(control);
        WritableCards()[card].owner = static_cast<std::int16_t>(owner);
        WritableCards()[card].properties = properties;
    }

    static void Define(const ReportRecord& report) {
        // With a report count of 1, only this report is drawn.
        ReportCount = 1;
        ReportDef[1] = report;
    }
};

} // namespace

TEST_F(ReportsTest, TheHeaderFramesEachTitleAndTotal) {
    ReportHeader = "Player %TITLE:\\b";
    Define({kReportSum, kScopeAll, "Gold", "gold", kFalse, ""});
    EXPECT_EQ(ReportLines(), std::vector<std::string>{"Player Gold: 7"});
    ReportHeader.clear();
    // With no header, each report line starts with "*** " before the title and total.
    EXPECT_EQ(ReportLines(), std::vector<std::string>{"*** Gold: 7"});
}

TEST_F(ReportsTest, EachScopeCountsItsOwnCards) {
    struct Case {
        const char* what;
        ReportRecord report;
        int total;
    };
    // Worked totals: "my cards" gives 3 because only card 1 belongs to seat 1. An explicit seat
    // "2" gives 10 even though the mine flag is set. "My hand" gives 0 because seat 1 holds
    // nothing. The name count gives 1 because only card 1 has a name.
    const Case cases[] = {
        {"sum over the table", {kReportSum, kScopeAll, "t", "gold", kFalse, ""}, 7},
        {"sum over my cards on the table", {kReportSum, kScopeAll, "t", "gold", kTrue, ""}, 3},
        {"count of every card on the table", {kReportCount, kScopeAll, "t", "", kFalse, ""}, 2},
        {"count of cards with a name", {kReportCount, kScopeAll, "t", "name", kFalse, ""}, 1},
        {"hand of seat 2 whatever mine says", {kReportSum, kScopeHand, "t", "gold", kTrue, "2"}, 10},
        {"my hand", {kReportCount, kScopeHand, "t", "", kTrue, ""}, 0},
        {"every hand", {kReportCount, kScopeHand, "t", "", kFalse, ""}, 1},
        {"played by seat 2", {kReportSum, kScopePlayed, "t", "gold", kFalse, "2"}, 4},
        {"played by anyone", {kReportCount, kScopePlayed, "t", "", kFalse, ""}, 2},
        {"nothing selected", {kReportCount, kScopeSelected, "t", "", kFalse, ""}, 0},
    };
    for (const Case& c : cases) {
        Define(c.report);
        EXPECT_EQ(ReportLines(), std::vector<std::string>{"*** t: " + std::to_string(c.total)}) << c.what;
    }
    // Selecting card 2 gives 4 over all owners but 0 for "mine", since seat 2 is not the current
    // player.
    WritableCards()[2].selectionMark = 1;
    Define({kReportSum, kScopeSelected, "t", "gold", kFalse, ""});
    EXPECT_EQ(ReportLines(), std::vector<std::string>{"*** t: 4"});
    Define({kReportSum, kScopeSelected, "t", "gold", kTrue, ""});
    EXPECT_EQ(ReportLines(), std::vector<std::string>{"*** t: 0"});
}

TEST_F(ReportsTest, ASumBeyondSixteenBitsStopsAtTheLimit) {
    // The sum 30000 + 30000 = 60000 passes the 16-bit signed limit and is held at 32767.
    WritableCards()[1].properties = "gold=30000";
    WritableCards()[2].properties = "gold=30000";
    Define({kReportSum, kScopeAll, "Gold", "gold", kFalse, ""});
    EXPECT_EQ(ReportLines(), std::vector<std::string>{"*** Gold: 32767"});
}

TEST_F(ReportsTest, TheStatisticsListEachDeckWithItsEliminatedAndDiscardedCards) {
    // Cards 1 and 2, in deck 0 as the expected output shows, are eliminated. Card 3 is in a hand
    // and counts as neither eliminated nor discarded. Moving card 4 to deck 2 makes that deck show
    // one discarded card and no eliminated ones.
    Game.deckCount = 3;
    Game.deckSizes[0] = 3;
    Game.deckSizes[1] = 0; // a deck without cards is left out
    Game.deckSizes[2] = 1;
    Game.decks[0].section = "COMMON 1";
    Game.decks[2].section = "DECK 1 PLAYER 1";
    WritableCards()[1].image = "ship.bmp";
    WritableCards()[1].eliminated = kTrue;
    WritableCards()[2].image = "storm.bmp";
    WritableCards()[2].eliminated = kTrue;
    WritableCards()[4].deck = 2;
    WritableCards()[3].deck = 0;
    EXPECT_EQ(EndGameStatistics(),
              (std::vector<std::string>{" ", "*** End Game Statistics", "     > COMMON 1",
                                        "             ship.bmp eliminated",
                                        "             storm.bmp eliminated", "      Total eliminated: 2",
                                        "      Total discarded: 0", "      ", "     > DECK 1 PLAYER 1",
                                        "      Total eliminated: 0", "      Total discarded: 1", "      "}));
}
