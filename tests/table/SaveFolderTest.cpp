// The save folder as the disk leaves it to a save: a write the system refuses (a full disk, a
// folder without the right to write) says why and keeps the old file and the table, and what a
// write cut short left behind goes at the next save, the player's own files staying.
#include "TableTestSupport.h"

#include "platform/Files.h"
#include "state/TableState.h"
#include "table/SaveGameMgmt.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <linux/fs.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <filesystem>
#include <string>
#include <vector>

using tabletest::TableFixture;
using testsupport::MessageRecorder;

namespace {

// Makes a folder unwritable for this test, whoever runs it: its mode, and for a user whom modes
// do not bind, the immutable attribute. Undone when it goes.
class UnwritableFolder {
  public:
    explicit UnwritableFolder(const std::string& path) : path_(path) {
        std::filesystem::permissions(path_,
                                     std::filesystem::perms::owner_read | std::filesystem::perms::owner_exec);
        if (geteuid() != 0) {
            locked_ = true;
            return;
        }
        const int fd = open(path_.c_str(), O_RDONLY | O_DIRECTORY);
        if (fd < 0) return;
        int flags = 0;
        if (ioctl(fd, FS_IOC_GETFLAGS, &flags) == 0) {
            flags |= FS_IMMUTABLE_FL;
            immutable_ = locked_ = ioctl(fd, FS_IOC_SETFLAGS, &flags) == 0;
        }
        close(fd);
    }
    ~UnwritableFolder() {
        if (immutable_) {
            const int fd = open(path_.c_str(), O_RDONLY | O_DIRECTORY);
            int flags = 0;
            if (fd >= 0 && ioctl(fd, FS_IOC_GETFLAGS, &flags) == 0) {
                flags &= ~FS_IMMUTABLE_FL;
                ioctl(fd, FS_IOC_SETFLAGS, &flags);
            }
            if (fd >= 0) close(fd);
        }
        std::filesystem::permissions(path_, std::filesystem::perms::owner_all);
    }
    UnwritableFolder(const UnwritableFolder&) = delete;
    UnwritableFolder& operator=(const UnwritableFolder&) = delete;
    bool Locked() const { return locked_; }

  private:
    std::string path_;
    bool immutable_ = false;
    bool locked_ = false;
};

class SaveFolderTest : public testing::Test {
  protected:
    void SetUp() override {
        ASSERT_TRUE(fixture.Start("[GAME]\nplayers=1\ncommon_decks=1\ndirectory=img\n[PLAYER 1]\nname=Ann\n"
                                  "[COMMON 1]\nname=Stock\nimg_back=back.png\nimg_discard=empty.png\n"
                                  "split=FALSE\ncard1=f1.png\n"));
        NotesText = "as first saved";
    }
    std::string SaveBytes(const std::string& file) { return folder().Read("save/" + file); }
    const testsupport::TempProgramFolder& folder() const { return fixture.Folder(); }

    TableFixture fixture;
};

} // namespace

TEST_F(SaveFolderTest, AFullDiskSaysSoAndKeepsTheOldFileAndTheTable) {
    ASSERT_TRUE(SaveGame("victim.save"));
    const std::string old = SaveBytes("victim.save");
    NotesText = "changed since";
    platform::FailNextAtomicWrites(ENOSPC);
    MessageRecorder messages;
    EXPECT_FALSE(SaveGame("victim.save"));
    EXPECT_EQ(messages.Messages(),
              (std::vector<std::string>{"The game could not be saved in " + folder().Path() +
                                        "/save/victim.save: there is no space left on the disk"}));
    EXPECT_EQ(SaveBytes("victim.save"), old);
    EXPECT_EQ(NotesText, "changed since");
}

TEST_F(SaveFolderTest, AReadOnlySaveFolderKeepsTheOldFileAndLeavesNoTemporaryFile) {
    ASSERT_TRUE(SaveGame("kept.save"));
    const std::string old = SaveBytes("kept.save");
    NotesText = "changed since";
    const std::string folderPath = folder().Path() + "/save";
    {
        UnwritableFolder readOnly(folderPath);
        if (!readOnly.Locked()) GTEST_SKIP() << "the folder cannot be made unwritable here";
        MessageRecorder messages;
        EXPECT_FALSE(SaveGame("kept.save"));
        // The path in one form throughout, as the program folder writes it.
        EXPECT_EQ(messages.Messages(),
                  (std::vector<std::string>{"The game could not be saved in " + folder().Path() +
                                            "/save/kept.save: there is no permission to write there"}));
    }
    EXPECT_EQ(SaveBytes("kept.save"), old);
    std::vector<std::string> files;
    for (const auto& entry : std::filesystem::directory_iterator(folderPath))
        files.push_back(entry.path().filename().string());
    EXPECT_EQ(files, (std::vector<std::string>{"kept.save"}));
}

TEST_F(SaveFolderTest, TheNextSaveRemovesWhatASaveCutShortLeftAndNoneOfThePlayersFiles) {
    std::vector<std::string> kept = testsupport::LayBesideSaves(folder());
    ASSERT_EQ(kept.size(), 7u);
    ASSERT_TRUE(SaveGame("turn 6.save"));
    kept.push_back("turn 6.save");
    std::sort(kept.begin(), kept.end());
    EXPECT_EQ(testsupport::FileNamesIn(folder(), "save"), kept);
}
