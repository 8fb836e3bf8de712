// Faults that repeat: each shown once a game, and a set-up's pile of them cut to a few boxes and
// a count.
#include "TestSupport.h"

#include "common/FaultMessages.h"
#include "platform/Files.h"
#include "platform/Seams.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

using testing::ElementsAre;

namespace {

// The lines logged while it lives.
class LoggedLines {
  public:
    LoggedLines() {
        previous_ = platform::SetErrorLogger([this](const std::string& text) { lines.push_back(text); });
    }
    ~LoggedLines() { platform::SetErrorLogger(previous_); }
    std::vector<std::string> lines;

  private:
    platform::ErrorLogger previous_;
};

void Missing(const std::string& name) {
    ShowMsgOnce(FileFault("img\\" + name), "File " + name + " not found");
}

} // namespace

// A repeat is not even logged: a broken card drawn again and again would fill the log.
TEST(ShowMsgOnce, NamesEachFaultOnceAGameAndNothingOfItsRepeats) {
    testsupport::MessageRecorder messages;
    LoggedLines logged;
    Missing("gone1.png");
    Missing("gone2.png");
    // The same file however its path is spelled.
    ShowMsgOnce(FileFault("IMG/GONE1.PNG"), "File GONE1.PNG not found");
    Missing("gone2.png");
    EXPECT_THAT(messages.Messages(), ElementsAre("File gone1.png not found", "File gone2.png not found"));
    EXPECT_TRUE(logged.lines.empty());
    ForgetShownFaults(); // the next game
    Missing("gone1.png");
    EXPECT_EQ(messages.Messages().size(), 3u);
}

TEST(ShowMsgOnce, ABatchShowsFiveFaultsAndThenHowManyMoreTheLogHolds) {
    const struct {
        int faults;
        std::vector<std::string> last;
    } cases[] = {
        {3, {"File f3 not found"}},
        {5, {"File f5 not found"}},
        {6, {"File f5 not found", MoreFaultsText(1, false)}},
        {12, {"File f5 not found", MoreFaultsText(7, false)}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.faults);
        testsupport::MessageRecorder messages;
        LoggedLines logged;
        {
            const FaultBatch setUp;
            {
                // A reading inside the set-up is part of it: no count at its end.
                const FaultBatch reading;
                for (int k = 1; k <= c.faults; ++k)
                    Missing("f" + std::to_string(k));
            }
            // Repeats within the batch are neither shown, logged nor counted.
            Missing("f1");
            Missing("f" + std::to_string(c.faults));
            EXPECT_EQ(messages.Messages().size(), static_cast<std::size_t>(std::min(c.faults, 5)));
        }
        const std::vector<std::string>& shown = messages.Messages();
        ASSERT_GE(shown.size(), c.last.size());
        EXPECT_EQ(std::vector<std::string>(shown.end() - static_cast<long>(c.last.size()), shown.end()),
                  c.last);
        EXPECT_EQ(logged.lines.size(), static_cast<std::size_t>(std::max(0, c.faults - 5)));
        // The next batch shows five new faults again.
        {
            const FaultBatch next;
            Missing("later");
        }
        EXPECT_EQ(messages.Messages().back(), "File later not found");
    }
}

TEST(MoreFaultsText, SaysHowManyAndWhereTheyAreListed) {
    EXPECT_EQ(
        MoreFaultsText(7, true),
        "7 more missing or broken files and markers without a label were found: the debug log lists them.");
    EXPECT_EQ(MoreFaultsText(1, true),
              "1 more missing or broken file or marker without a label was found: the debug log lists it.");
    EXPECT_EQ(
        MoreFaultsText(2, false),
        "2 more missing or broken files and markers without a label were found: the debug log lists them "
        "when the game's [GAME] section says debug=TRUE.");
}

// A missing or broken picture is named in one wording, whoever reads it, with its path as the
// system writes paths; the file is one fault however its path is spelled, missing or broken.
TEST(PictureFaults, NameEachFileOnceInOneWordingWithTheSystemsSeparators) {
    testsupport::MessageRecorder messages;
    LoggedLines logged;
    const std::string folder = platform::ProgramFolder();
    MissingFileFault(folder + "\\img\\gone.png");
    MissingFileFault(folder + "/IMG/GONE.PNG");
    UnshownPictureFault(folder + "\\img\\gone.png");
    UnshownPictureFault(folder + "\\img\\broken.gif");
    MissingFileFault(folder + "\\img\\broken.gif");
    EXPECT_THAT(messages.Messages(),
                ElementsAre("File " + folder + "/img/gone.png not found",
                            "File " + folder + "/img/broken.gif cannot be shown as a picture"));
    EXPECT_TRUE(logged.lines.empty());
}
