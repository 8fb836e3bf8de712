/*
 * Tests how debug output depends on the current game's debug key, which counts as on when it reads
 * TRUE, and stays off when it reads FALSE, false or is empty. UseGame writes a two-seat game with
 * the given debug value, and LogLines reads debug.log back line by line. DebugLog writes one line
 * per call: the time, the kind in brackets and the text, with long text cut and its length added.
 * The installed error logger sends faults to that file only in debug mode. CardDebugText writes
 * its description to a label instead of the file.
 */
#include "GameFixture.h"

#include "platform/Controls.h"
#include "platform/Files.h"
#include "platform/Form.h"
#include "platform/Seams.h"
#include "services/DebugMgmt.h"
#include "state/CardStore.h"
#include "state/Model.h"

#include <gtest/gtest.h>

#include <regex>
#include <sstream>
#include <string>
#include <vector>

namespace {

class DebugMgmtTest : public GameFixture {
  protected:
    void UseGame(const std::string& debugValue) {
        // The value is put into the file exactly as given, so the tests can try TRUE, FALSE, lower
        // case and an empty value.
        WriteGame("[GAME]\nplayers=2\ndebug=" + debugValue + "\n");
    }

    bool LogExists() const { return platform::IsRegularFile("debug.log"); }

    std::vector<std::string> LogLines() const {
        std::vector<std::string> lines;
        // Lines are split on '\n'. A trailing newline adds no empty last line.
        std::istringstream in(folder_.Read("debug.log"));
        for (std::string line; std::getline(in, line);)
            lines.push_back(line);
        return lines;
    }
};

} // namespace

TEST_F(DebugMgmtTest, LinesCarryTheTimeOfDayTheKindAndTheText) {
    UseGame("TRUE");
    // The text is split into two literals so the hex escape ends before "12". Written as one
    // literal, the following hex digits would become part of the escape.
    DebugLog("get", "CFLIP\xA7"
                    "12@#EnD!");
    DebugLog("peek", "second");
    const auto lines = LogLines();
    ASSERT_EQ(lines.size(), 2u);
    // The regex is split the same way, so the byte is matched literally. The pattern
    // \d\d:\d\d:\d\d stands for the time of day, which changes from run to run.
    EXPECT_TRUE(std::regex_match(lines[0], std::regex(R"(\d\d:\d\d:\d\d \[get\] CFLIP\xA7)"
                                                      "12@#EnD!")))
        << lines[0];
    EXPECT_TRUE(std::regex_match(lines[1], std::regex(R"(\d\d:\d\d:\d\d \[peek\] second)"))) << lines[1];
}

TEST_F(DebugMgmtTest, NothingIsWrittenUnlessTheGameAsksForIt) {
    // UseGame rewrites the game file on each pass. None of the three values may create the file.
    for (const std::string value : {"", "FALSE", "false"}) {
        UseGame(value);
        DebugLog("get", "anything");
        EXPECT_FALSE(LogExists()) << "debug=" << value;
    }
    // With no current game file, no debug key can be read, so nothing is written.
    CurrentGameFile.clear();
    DebugLog("get", "no game in use");
    EXPECT_FALSE(LogExists());
}

TEST_F(DebugMgmtTest, ALongReceivedBufferIsCutAndItsLengthWritten) {
    UseGame("TRUE");
    // Text exactly at the limit is written whole. Three bytes more is cut back to the limit and
    // followed by its full length: 259 = kDebugTextLimit + 3, so the limit is 256.
    const std::string exact(kDebugTextLimit, 'a');
    DebugLog("get", exact);
    DebugLog("get", exact + "bcd");
    const auto lines = LogLines();
    ASSERT_EQ(lines.size(), 2u);
    // substr(9) skips the "hh:mm:ss " prefix, which is eight characters plus a space.
    EXPECT_EQ(lines[0].substr(9), "[get] " + exact);
    EXPECT_EQ(lines[1].substr(9), "[get] " + exact + " ... (259 bytes)");
}

TEST_F(DebugMgmtTest, EscapedFaultsLandInTheLogOnlyInDebugMode) {
    std::vector<std::string> elsewhere;
    // SetErrorLogger returns the logger it replaces. The recorder is installed first, so it is the
    // logger in place when InstallDebugErrorLogger runs. The checks show the recorder still gets
    // faults when debug is off.
    const auto original =
        platform::SetErrorLogger([&](const std::string& text) { elsewhere.push_back(text); });
    InstallDebugErrorLogger();

    UseGame("TRUE");
    platform::LogError("a handler failed");
    UseGame("FALSE");
    platform::LogError("quiet session");

    platform::SetErrorLogger(original);
    const auto lines = LogLines();
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_NE(lines[0].find("[error] a handler failed"), std::string::npos);
    EXPECT_EQ(elsewhere, std::vector<std::string>{"quiet session"});
}

TEST_F(DebugMgmtTest, TheCardUnderTheMouseIsDescribedInTheLabelOnlyInDebugMode) {
    platform::Form form;
    platform::Label label(form.Handle());
    label.SetCaption("untouched");
    label.SetVisible(false);
    // These settings on card 12 produce the "[hand] [shown] [selected]" part of the first case.
    // Card 13 has none of them, and tags "" and "9999" name no card, so those cases show no flags.
    Game.external_hand = kTrue;
    WritableCards()[12].inHand = kTrue;
    WritableCards()[12].faceShown = kTrue;
    WritableCards()[12].selectionMark = 1;

    UseGame("FALSE");
    // With debug off the label's caption and visibility are left exactly as set above.
    CardDebugText(label, 3, "12", 40, 7);
    EXPECT_EQ(label.Caption(), "untouched");
    EXPECT_FALSE(label.Visible());

    UseGame("TRUE");
    struct Case {
        const char* tag;
        std::string caption;
    };
    const Case cases[] = {
        {"12", "Crd index: 3 -  deckIndex: 12 [hand] [shown] [selected][coord: 40,7]"},
        {"13", "Crd index: 3 -  deckIndex: 13[coord: 40,7]"},
        {"", "Crd index: 3 -  deckIndex: [coord: 40,7]"},
        {"9999", "Crd index: 3 -  deckIndex: 9999[coord: 40,7]"},
    };
    for (const Case& c : cases) {
        CardDebugText(label, 3, c.tag, 40, 7);
        EXPECT_EQ(label.Caption(), c.caption) << c.tag;
    }
    EXPECT_TRUE(label.Visible());
    EXPECT_FALSE(LogExists()) << "the card line goes to the label, not to the file";
}
