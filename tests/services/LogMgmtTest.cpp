/*
 * Tests the game log. InitLog reads the current game's [LOG] keys and empties the store.
 * StoreLogItem keeps at most max_log_items entries, dropping the oldest, and tells a LogObserver
 * about each store and each emptying. The LogCard functions write an entry only for actions listed
 * in log_card_actions, and name the card by its info text, its image, or a placeholder. UseGame
 * writes the game, calls InitLog and then sets the names, the current player and card 3 that the
 * tests log about.
 */
#include "GameFixture.h"

#include "services/LogMgmt.h"
#include "state/CardStore.h"
#include "state/LogStore.h"
#include "state/Model.h"

#include <gtest/gtest.h>

#include <functional>

#include <string>
#include <utility>
#include <vector>

namespace {

class LogMgmtTest : public GameFixture {
  protected:
    void TearDown() override {
        // The observers live on the test's stack. Clearing the observer before the base teardown
        // keeps the store from calling one that has already been destroyed.
        SetLogObserver(nullptr);
        GameFixture::TearDown();
    }

    // A game with the given [LOG] keys, two seats and a card 3 "ace" in deck 0.
    void UseGame(const std::string& logKeys) {
        // The card info value holds a text and a description separated by a bar. The entries show
        // only "Ace of Spades".
        WriteGame("[GAME]\nplayers=2\n[LOG]\n" + logKeys + "\n[CARD INFO]\nace=Ace of Spades|the best\n");
        // InitLog runs after the file is written so the new [LOG] keys take effect. It also
        // empties the log, as the last test checks.
        InitLog();
        Game.players[1].name = "Ann";
        Game.players[2].name = "Bo";
        // Seat 2 is Bo, who is named when the player-name prefix applies.
        Game.CurrentPlayer = 2;
        Game.decks[0].section = "COMMON 1";
        WritableCards()[3].key = "ace";
        WritableCards()[3].image = "ace.bmp";
        WritableCards()[3].deck = 0;
    }
};

// Records each stored entry with its dropped flag, and counts how many times the log was emptied.
struct RecordingObserver : LogObserver {
    std::vector<std::pair<std::string, bool>> stored;
    int emptied = 0;
    void LogEntryStored(const std::string& entry, bool dropped) override {
        stored.emplace_back(entry, dropped);
    }
    void LogEmptied() override { ++emptied; }
};

} // namespace

TEST_F(LogMgmtTest, AFullLogDropsItsOldestEntry) {
    UseGame("max_log_items=3");
    RecordingObserver observer;
    SetLogObserver(&observer);
    // With room for 3, the fourth and fifth stores each drop the oldest entry, "one" and then
    // "two". So the flag is false for "three" and true from "four" on.
    for (const char* text : {"one", "two", "three", "four", "five"})
        StoreLogItem(text);
    EXPECT_EQ(LogEntries(), (std::vector<std::string>{"three", "four", "five"}));
    ASSERT_EQ(observer.stored.size(), 5u);
    EXPECT_FALSE(observer.stored[2].second);
    EXPECT_TRUE(observer.stored[3].second);
    EXPECT_EQ(observer.stored[4], std::make_pair(std::string("five"), true));
}

TEST_F(LogMgmtTest, WithoutAUsableMaximumTheLogHolds200Entries) {
    // An empty, zero or negative maximum falls back to 200. The 201st store drops "entry 1".
    // LogEntry counts from 1, so LogEntry(1) is the oldest entry kept.
    for (const char* keys : {"", "max_log_items=0", "max_log_items=-4"}) {
        UseGame(keys);
        for (int n = 1; n <= 201; ++n)
            StoreLogItem("entry " + std::to_string(n));
        EXPECT_EQ(LogCount, 200) << keys;
        EXPECT_EQ(LogEntry(1), "entry 2") << keys;
        EXPECT_EQ(LogEntry(200), "entry 201") << keys;
    }
}

TEST_F(LogMgmtTest, CardEntriesAreWordedAsTheTableWritesThem) {
    struct Case {
        const char* what;
        std::string keys;
        std::function<void()> act;
        std::vector<std::string> entries;
    };
    const std::vector<Case> cases = {
        {"flip to back",
         "log_card_actions=PLAY,FLIP",
         [] {
             WritableCards()[3].faceShown = kFalse;
             LogCardFlipped(3);
         },
         {"Card Flipped to back: Ace of Spades"}},
        {"flip to front",
         "log_card_actions=FLIP",
         [] {
             WritableCards()[3].faceShown = kTrue;
             LogCardFlipped(3);
         },
         {"Card Flipped to front: Ace of Spades"}},
        {"discard not asked for", "log_card_actions=PLAY,FLIP", [] { LogCardDiscarded(3); }, {}},
        {"discard",
         "log_card_actions=DISCARD",
         [] { LogCardDiscarded(3); },
         {"Card Discarded: Ace of Spades"}},
        {"eliminate",
         "log_card_actions=ELIMINATE",
         [] { LogCardEliminated(3); },
         {"Card Eliminated: Ace of Spades"}},
        {"played face down with its number",
         "log_card_actions=PLAY\nadd_card_ID=true",
         [] { LogCardPlayed(3); },
         {"Card Played: <facedown>"}},
        {"played face up with its number",
         "log_card_actions=PLAY\nadd_card_ID=TRUE",
         [] {
             WritableCards()[3].faceShown = kTrue;
             LogCardPlayed(3);
         },
         {"Card Played: Ace of Spades (#3)"}},
        {"played from the discard pile",
         "log_card_actions=PLAY",
         [] { LogCardPlayedFromDiscard(3); },
         {"Card Played from discard pile of common 1: Ace of Spades"}},
        {"rotated",
         "log_card_actions=ROTATE",
         [] {
             WritableCards()[3].faceShown = kTrue;
             WritableCards()[3].rotation = 90;
             // A non-zero rotation shows its value; rotation 0 is written as the normal position.
             LogCardRotated(3);
             WritableCards()[3].rotation = 0;
             LogCardRotated(3);
         },
         {"Card rotated (90) : Ace of Spades", "Card rotated to normal position: Ace of Spades"}},
        {"drawn",
         "log_card_actions=DRAW",
         [] {
             // Draw entries name the deck, not the card. The second argument chooses the deck's
             // discard pile.
             Game.decks[0].name = "Tavern";
             LogCardDrawn(3, false);
             LogCardDrawn(3, true);
         },
         {"Draw from Tavern", "Draw from discard pile of Tavern"}},
        {"in a hand",
         "log_card_actions=DISCARD",
         [] {
             // When external_hand is on, a card in a hand is written as "<on hand>" instead of its
             // name.
             Game.external_hand = kTrue;
             WritableCards()[3].inHand = kTrue;
             LogCardDiscarded(3);
         },
         {"Card Discarded: <on hand>"}},
        {"a card without key is named by its image",
         "log_card_actions=DISCARD",
         [] {
             // A card without a key is named by its image file.
             WritableCards()[3].key.clear();
             LogCardDiscarded(3);
         },
         {"Card Discarded: ace.bmp"}},
        {"a card number outside the table",
         "log_card_actions=PLAY,FLIP,DISCARD,DRAW",
         [] {
             // Card numbers 0, 501 and -1 lie outside the card table, so none of them is logged,
             // even though every action is listed.
             LogCardDiscarded(0);
             LogCardFlipped(501);
             LogCardDrawn(-1, true);
         },
         {}},
    };
    for (const Case& c : cases) {
        // Resetting the model before UseGame returns card 3 to the state UseGame sets, so changes
        // made by one case do not leak into the next.
        Model().Reset();
        UseGame(c.keys);
        c.act();
        EXPECT_EQ(LogEntries(), c.entries) << c.what;
    }
}

TEST_F(LogMgmtTest, TheLogWindowNamesTheArbitratorWhileCardEntriesNameTheActingPlayer) {
    UseGame("add_player_name=true\nlog_card_actions=DISCARD");
    // While ArbitratorLoggedIn is set, AddLogEntryToList prefixes "[Arbitrator]". Card entries and
    // AddLogEntry still name the current player, Bo.
    ArbitratorLoggedIn = kTrue;
    AddLogEntryToList("<the bridge is down>");
    LogCardDiscarded(3);
    AddLogEntry("Reshuffle");
    ArbitratorLoggedIn = kFalse;
    AddLogEntryToList("<mine>");
    EXPECT_EQ(LogEntries(), (std::vector<std::string>{"[Arbitrator] <the bridge is down>",
                                                      "[Bo] Card Discarded: Ace of Spades", "[Bo] Reshuffle",
                                                      "[Bo] <mine>"}));
}

TEST_F(LogMgmtTest, TheSwitchesReadTrueInAnyCaseAndNothingElse) {
    // "True" counts as on because case is ignored, but "yes" does not. A missing use_log reads as
    // off.
    UseGame("use_log=True\nlog_all_dice_rolls=yes");
    EXPECT_TRUE(IsLogEnabled());
    EXPECT_FALSE(LogAllDiceRolls());
    UseGame("");
    EXPECT_FALSE(IsLogEnabled());
}

TEST_F(LogMgmtTest, AnEntryOfSeveralLinesIsListedWithItsFurtherLinesIndented) {
    for (const std::string entry :
         {"Attack: Hit\r\nMiss\r\nagain", "one line", "", "ends\r\n", "lone\rcr\nlf"}) {
        // For every entry, LogListLineCount, LogListLine and LogListLines must agree. An index
        // below 0 or at the count gives "".
        const auto lines = LogListLines(entry);
        ASSERT_EQ(LogListLineCount(entry), static_cast<int>(lines.size())) << entry;
        for (int n = 0; n < LogListLineCount(entry); ++n)
            EXPECT_EQ(LogListLine(entry, n), lines[static_cast<std::size_t>(n)]) << entry << " line " << n;
        EXPECT_EQ(LogListLine(entry, -1), "");
        EXPECT_EQ(LogListLine(entry, LogListLineCount(entry)), "");
    }
    // Entries are split at "\r\n", and every line after the first starts with a tab. A trailing
    // "\r\n" therefore leaves a last line holding only a tab.
    EXPECT_EQ(LogListLines("Attack: Hit\r\nMiss\r\nagain"),
              (std::vector<std::string>{"Attack: Hit", "\tMiss", "\tagain"}));
    EXPECT_EQ(LogListLines("one line"), std::vector<std::string>{"one line"});
    EXPECT_EQ(LogListLines("ends\r\n"), (std::vector<std::string>{"ends", "\t"}));
}

TEST_F(LogMgmtTest, EmptyingTheStoreTellsTheObserver) {
    UseGame("max_log_items=5");
    StoreLogItem("before");
    RecordingObserver observer;
    // The observer is set after "before" was stored, so it sees only InitLog's emptying: one
    // emptying and no stores.
    SetLogObserver(&observer);
    InitLog();
    EXPECT_EQ(observer.emptied, 1);
    EXPECT_EQ(LogCount, 0);
    EXPECT_TRUE(observer.stored.empty());
}
