// The save dialog and the saved-game picker: the name offered, names refused, the overwrite
// question, and the description of the game a save was made from.
#include "table/TableTestSupport.h"

#include "platform/TestDriver.h"
#include "start/SaveForm.h"
#include "start/SavedGamesForm.h"
#include "state/SaveRecord.h"
#include "table/SaveGameMgmt.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace drive = platform::testdriver;
using tabletest::TableFixture;

namespace {

// A two-seat game with one common deck of two cards; its description holds a backslash followed by
// n, not a line break, and the picker is expected to show it unchanged.
const std::string kGame =
    "[GAME]\nname=Duel\ndescription=Two seats\\nface to face\nplayers=2\ncommon_decks=1\n"
    "directory=img\n[PLAYER 1]\nname=Ann\n[PLAYER 2]\nname=Bob\n"
    "[COMMON 1]\nname=Stock\ndeckSize=2\nimg_back=back.png\nimg_discard=empty.png\n"
    "card1=f1.png,,,k1,\ncard2=f2.png,,,k2,\n";

class SaveDialogsTest : public testing::Test {
  protected:
    // A game that fails to start skips the test body, since gtest runs no test body after a fatal
    // failure in SetUp.
    void SetUp() override { ASSERT_TRUE(fixture.Start(kGame)); }
    // Copies a list box's entries in display order, index 0 up to ListCount() - 1, so a whole list
    // can be compared with one vector.
    std::vector<std::string> Items(const platform::ListBox& list) const {
        std::vector<std::string> items;
        for (int i = 0; i < list.ListCount(); ++i)
            items.push_back(list.List(i));
        return items;
    }
    TableFixture fixture;
};

} // namespace

TEST(SaveNames, TheOfferedNameIsTheDateAndUnfitNamesAreRefused) {
    // The offered name is "save" followed by day, month and the year's last two digits, two digits
    // each: 9 December 2026 gives 09, 12, 26, hence "save091226".
    EXPECT_EQ(DefaultSaveName({2026, 12, 9}), "save091226");
    EXPECT_EQ(DefaultSaveName({2031, 1, 30}), "save300131");
    // Accepted names include spaces, brackets, a dot inside the name and a byte beyond ASCII.
    for (const std::string name : {"duel", "a (b)", "caf\xE9", "two words", "x.y"})
        EXPECT_EQ(SaveNameProblem(name), "") << name;
    // Refused names: empty, the dot names, path separators, a drive colon, wildcards, quotes,
    // angle brackets, a pipe, a tab and an embedded zero byte; the length-taking string
    // constructor keeps the trailing '\0', which a plain literal would drop.
    for (const std::string& name :
         std::vector<std::string>{"", ".", "..", "a\\b", "a/b", "c:", "a*", "a?", "say \"hi\"", "<a>", "a|b",
                                  "tab\there", std::string("nul\0", 4)})
        EXPECT_NE(SaveNameProblem(name), "") << name;
}

TEST_F(SaveDialogsTest, ASaveUnderANewNameAsksNothingAndClosesTheDialog) {
    fixture.Folder().Write("save/older.save", "x");
    SaveForm dialog;
    dialog.form.Show();
    // Saves are listed by name without their ".save" ending.
    EXPECT_EQ(Items(dialog.SaveList), (std::vector<std::string>{"older"}));
    // rfind from position 0 returns 0 only when the text starts with "save"; four letters and six
    // date digits make the 10 characters checked next.
    EXPECT_EQ(dialog.SaveName.Text().rfind("save", 0), 0u);
    EXPECT_EQ(dialog.SaveName.Text().size(), 10u);
    EXPECT_EQ(dialog.SaveName.SelLength(), 10) << "typing replaces the offered name";
    EXPECT_TRUE(dialog.SaveName.HasFocus()) << "typing goes to the name";
    EXPECT_EQ(dialog.SaveList.ListIndex(), -1) << "no save's name is offered";

    // The script collects the questions and messages shown while it lives; a new name must raise
    // none.
    drive::DialogScript script;
    dialog.SaveName.SetText("duel");
    ASSERT_TRUE(drive::Click(dialog.Command1));
    EXPECT_TRUE(script.Questions().empty());
    EXPECT_FALSE(dialog.form.Visible());
    // A readable header under the chosen name shows the record was written.
    EXPECT_NE(ReadSaveHeader("duel"), "");
}

TEST_F(SaveDialogsTest, AnExistingNameAsksFirstAndNoKeepsTheFileAndTheDialog) {
    fixture.Folder().Write("save/duel.save", "the old file");
    SaveForm dialog;
    dialog.form.Show();
    dialog.SaveList.SetListIndex(0);
    EXPECT_EQ(dialog.SaveName.Text(), "duel") << "a click on a save copies its name";

    drive::DialogScript script;
    // The scripted No answers the overwrite question, so the old file's text must survive and the
    // dialog stay open.
    script.AnswerYesNo(false);
    ASSERT_TRUE(drive::Click(dialog.Command1));
    EXPECT_EQ(script.Questions(), (std::vector<std::string>{"File exists: do you want to overwrite it?"}));
    EXPECT_EQ(fixture.Folder().Read("save/duel.save"), "the old file");
    EXPECT_TRUE(dialog.form.Visible());

    // The second attempt answers Yes and goes through a double click on the list instead of the
    // button.
    script.AnswerYesNo(true);
    // On the first entry; the window closes before the button is released.
    drive::DoubleClick(dialog.SaveList, 300, 90);
    EXPECT_NE(ReadSaveHeader("duel"), "") << "the new record replaced the old file";
    EXPECT_FALSE(dialog.form.Visible());
}

TEST_F(SaveDialogsTest, AnUnfitNameIsRefusedWithAMessageAndTheDialogStays) {
    SaveForm dialog;
    dialog.form.Show();
    drive::DialogScript script;
    // Each name is refused on its own click, so one message per name makes four, and nothing
    // reaches the save folder.
    for (const std::string name : {"", "..", "a/b", "what?"}) {
        dialog.SaveName.SetText(name);
        ASSERT_TRUE(drive::Click(dialog.Command1));
    }
    EXPECT_EQ(script.Messages().size(), 4u);
    EXPECT_TRUE(dialog.form.Visible());
    EXPECT_TRUE(ListSavedGames().empty());

    // Command2 closes the dialog without writing anything.
    ASSERT_TRUE(drive::Click(dialog.Command2));
    EXPECT_FALSE(dialog.form.Visible());
    EXPECT_TRUE(ListSavedGames().empty()) << "Cancel saves nothing";
}

TEST_F(SaveDialogsTest, EnterInTheNameSaves) {
    SaveForm dialog;
    dialog.form.Show();
    drive::DialogScript script;
    ASSERT_TRUE(drive::TypeText(dialog.SaveName, "by key"));
    // Key code 13 is Enter; it goes to the form, not the text box, and still saves the typed name.
    ASSERT_TRUE(drive::PressKey(dialog.form, 13));
    EXPECT_NE(ReadSaveHeader("by key"), "");
    EXPECT_FALSE(dialog.form.Visible());
}

TEST_F(SaveDialogsTest, ThePickerShowsTheGamesDescriptionAndChoosesByDoubleClick) {
    // One real record sits beside a file that is not a record, so the picker meets both a readable
    // and an unreadable save.
    ASSERT_TRUE(SaveGame("current.save"));
    fixture.Folder().Write("save/old.save", "an older format");
    SavedGamesForm picker;
    picker.form.Show();
    EXPECT_EQ(Items(picker.List1), (std::vector<std::string>{"current", "old"}));

    // The unreadable save shows an empty description instead of failing.
    picker.List1.SetListIndex(1);
    EXPECT_EQ(picker.DescTxt.Caption(), "");
    picker.List1.SetListIndex(0);
    EXPECT_EQ(picker.DescTxt.Caption(), "Two seats\\nface to face") << "shown as it stands";
    // A single click chooses nothing; only the double click sets chosen and closes the picker.
    EXPECT_EQ(picker.chosen, "");

    drive::DoubleClick(picker.List1, 300, 90); // on the first entry; the window closes at once
    EXPECT_EQ(picker.chosen, "current");
    EXPECT_FALSE(picker.form.Visible());
}
