// Games and saves named in characters the program's code page lacks: the program reads such a name
// with "?" for each of them, where every save of four Cyrillic letters reads "????". Each is
// refused where it enters, saying that its name cannot be stored; never is one file taken for
// another, nor a save written that the program will not load. A name the code page holds (an
// accent, a blank) plays, saves and loads back.
#include "StartTestSupport.h"

#include "platform/TestDriver.h"
#include "start/LoginForm.h"
#include "start/SaveForm.h"
#include "start/SavedGamesForm.h"
#include "start/StartWindows.h"
#include "state/SaveRecord.h"
#include "state/TableState.h"
#include "table/MainForm.h"
#include "table/SaveGameMgmt.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

namespace drive = platform::testdriver;
using starttest::IndexOf;
using starttest::Press;

namespace {

class StoredNamesTest : public starttest::StartFixture {
  protected:
    void SetUp() override {
        StartFixture::SetUp();
        folder_.CopyIn(KARVEL_GAMES, "");
        const std::string parlour = folder_.Read("Parlour Cards.game");
        for (const char* game : {"\xD0\x96\xD1\x83\xD0\xBA.game", "Caf\xC3\xA9.game", "x y.game"})
            folder_.Write(game, parlour);
    }

    // Chooses the entry of the list and starts or loads it, logging in to the first seat when
    // asked; whether a table opened.
    static bool Choose(StartForm& list, const std::string& entry, drive::DialogScript& script) {
        const int index = IndexOf(list.List1, entry);
        EXPECT_NE(index, -1) << entry << " is not listed";
        if (index < 0) return false;
        list.List1.SetListIndex(index);
        script.AnswerModal([](platform::Form&) {
            LoginForm* login = LoginWindow();
            ASSERT_NE(login, nullptr);
            login->SideOption(0)->SetValue(true);
            ASSERT_TRUE(drive::Click(login->Command1));
        });
        list.SelectGame();
        return list.Table() != nullptr && list.Table()->Window().Visible();
    }

    // Types the name (UTF-8, as the keyboard gives it) into the save dialog and presses "save".
    static void SaveAs(const std::string& name) {
        SaveForm dialog;
        dialog.form.Show();
        dialog.SaveName.SetText("");
        drive::TypeUtf8(dialog.SaveName, name);
        drive::Click(dialog.Command1);
    }
};

const std::string kCyrillicSaves[] = {"\xD0\x98\xD0\xB2\xD0\xB0\xD0\xBD.save",  // Ivan
                                      "\xD0\x9E\xD0\xBB\xD0\xB5\xD0\xB3.save",  // Oleg
                                      "\xD0\x90\xD0\xBD\xD0\xBD\xD0\xB0.save"}; // Anna

} // namespace

TEST_F(StoredNamesTest, AGameNamedBeyondTheCodePageIsRefusedAndOthersPlaySaveAndLoadBack) {
    StartWindows windows;
    StartForm& list = windows.gameList;
    list.form.Show();
    struct Game {
        const char* file; // as on disk, in UTF-8
        const char* entry;
        const char* save; // typed into the save dialog, in UTF-8
        const char* saveEntry;
    };
    const Game games[] = {
        {"\xD0\x96\xD1\x83\xD0\xBA.game", "???", nullptr, nullptr},
        {"Caf\xC3\xA9.game", "Caf\xE9", "Caf\xC3\xA9 night", "Caf\xE9 night"},
        {"x y.game", "x y", "x y evening", "x y evening"},
    };
    for (const Game& game : games) {
        SCOPED_TRACE(game.file);
        ASSERT_TRUE(Press(list.NewGameBtn));
        drive::DialogScript script;
        const bool opened = Choose(list, game.entry, script);
        if (!game.save) {
            EXPECT_FALSE(opened);
            EXPECT_EQ(script.Messages(), std::vector<std::string>{
                                             "The name of the game ???.game cannot be stored: Karvel's files "
                                             "hold only the letters, digits and signs of Western European "
                                             "languages. Rename the file to play it."});
            EXPECT_EQ(script.Problems().size(), 1u) << "no seat is asked for";
            continue;
        }
        ASSERT_TRUE(opened) << testing::PrintToString(script.Messages());
        SaveAs(game.save);
        ASSERT_TRUE(drive::PressCloseBox(list.Table()->Window()));
        EXPECT_TRUE(script.Messages().empty()) << script.Messages().front();

        ASSERT_TRUE(Press(list.LoadGameBtn));
        std::string listed;
        for (const std::string& line : starttest::Items(list.List1))
            if (line.rfind(std::string(game.saveEntry) + " (Parlour Cards) - ", 0) == 0) listed = line;
        ASSERT_FALSE(listed.empty()) << testing::PrintToString(starttest::Items(list.List1));
        drive::DialogScript load;
        ASSERT_TRUE(Choose(list, listed, load));
        EXPECT_TRUE(load.Messages().empty()) << load.Messages().front();
        EXPECT_EQ(CurrentGameFile, folder_.Path() + "\\" + game.entry + ".game");
        ASSERT_TRUE(drive::PressCloseBox(list.Table()->Window()));
    }
}

TEST_F(StoredNamesTest, SavesNamedBeyondTheCodePageAreListedAndRefusedAndNoneTakesAnothersPlace) {
    StartWindows windows;
    StartForm& list = windows.gameList;
    ASSERT_TRUE(list.StartGameForSeat(folder_.Path() + "\\Parlour Cards.game", 1));
    // The save dialog refuses a typed name it cannot store, and writes nothing.
    {
        drive::DialogScript script;
        SaveAs("\xD0\x98\xD0\xB2\xD0\xB0\xD0\xBD");
        EXPECT_EQ(script.Messages(),
                  std::vector<std::string>{"The name cannot be stored: Karvel's files hold only the letters, "
                                           "digits and signs of Western European languages"});
    }
    EXPECT_TRUE(testsupport::FileNamesIn(folder_, "save").empty());
    // Saves sound in every way but their names (copied from another machine, renamed), each its own.
    std::vector<std::string> records;
    for (const std::string& name : kCyrillicSaves) {
        NotesText = name;
        ASSERT_TRUE(SaveGame("copied.save"));
        std::filesystem::rename(folder_.Path() + "/save/copied.save", folder_.Path() + "/save/" + name);
        records.push_back(folder_.Read("save/" + name));
    }
    ASSERT_TRUE(drive::PressCloseBox(list.Table()->Window()));

    ASSERT_TRUE(Press(list.LoadGameBtn));
    const std::vector<std::string> lines = starttest::Items(list.List1);
    ASSERT_EQ(lines.size(), 3u);
    for (std::size_t i = 0; i < lines.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(lines[i].rfind("???? (** Name Karvel cannot store **) - ", 0), 0u) << lines[i];
        list.List1.SetListIndex(static_cast<int>(i));
        drive::DialogScript script;
        list.SelectGame();
        EXPECT_EQ(list.Table(), nullptr) << "another save was loaded in its place";
        EXPECT_EQ(script.Messages(), std::vector<std::string>{
                                         "The name of the saved game ????.save cannot be stored: Karvel's "
                                         "files hold only the letters, digits and signs of Western European "
                                         "languages. Rename the file to load it."});
        EXPECT_TRUE(script.Problems().empty()) << "no seat is asked for";
    }
    // Nor does direct play's picker take one, nor the deletion of old saves.
    {
        SavedGamesForm picker;
        picker.form.Show();
        ASSERT_EQ(picker.List1.ListCount(), 3);
        picker.List1.SetListIndex(0);
        drive::DialogScript script;
        drive::DoubleClick(picker.List1, 300, 90);
        EXPECT_EQ(picker.chosen, "");
        EXPECT_EQ(script.Messages().size(), 1u);
        EXPECT_EQ(DeleteOldFormatSaves(), 0);
    }
    for (std::size_t i = 0; i < records.size(); ++i)
        EXPECT_EQ(folder_.Read("save/" + kCyrillicSaves[i]), records[i]);
}
