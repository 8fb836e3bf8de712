// The game list: the categories, the descriptions, the saved games' entries and the sequence
// that starts a new game, with its ways of stopping.
#include "StartTestSupport.h"

#include "platform/Dates.h"
#include "platform/TestDriver.h"
#include "start/CategoryMgmt.h"
#include "start/LoginForm.h"
#include "start/StartForm.h"
#include "start/StartWindows.h"
#include "state/CaptionMgmt.h"
#include "state/OptionMgmt.h"
#include "state/TableState.h"
#include "table/MainForm.h"

#include <gtest/gtest.h>

#include <ctime>
#include <filesystem>
#include <string>
#include <vector>

#include <sys/time.h>

namespace drive = platform::testdriver;
using starttest::IndexOf;
using starttest::Items;
using starttest::Press;
using Names = std::vector<std::string>;

namespace {

const char* const kCategories = "[CATEGORIES]\nnum_categ=3\ncat1=Card games\ncat2=Board games\ncat3=Dice\n";

// Two seats and an empty common deck: a game needs players and a deck to be played.
std::string SmallGame(const std::string& description) {
    return "[GAME]\nplayers=2\ndescription=" + description +
           "\ncommon_decks=1\n[COMMON 1]\nname=Pile\n[PLAYER 1]\nname=Ann\n[PLAYER 2]\nname=Bo\n";
}

class GameListTest : public starttest::StartFixture {
  protected:
    void SetUp() override {
        StartFixture::SetUp();
        folder_.Write("base_categ.dat", kCategories);
        for (const char* name : {"Alpha", "Beta", "Gamma"})
            folder_.Write(std::string(name) + ".game", SmallGame(std::string(name) + " line one\\nline two"));
        folder_.Write("notes.txt", "not a game");
    }

    // The right button released over the list's chosen item.
    void RightClickList(StartForm& list) {
        // The y coordinate is taken from the chosen row: 100 plus 195 per row, so row 1 gives 295.
        // Button 2 is the right button.
        const int y = 100 + 195 * list.List1.ListIndex();
        ASSERT_TRUE(drive::MouseDown(list.List1, 2, 0, 300, y));
        ASSERT_TRUE(drive::MouseUp(list.List1, 2, 0, 300, y));
    }
};

void ChooseCategory(StartForm& list, const std::string& name) {
    // Setting the list index is what refills the game list. The loop does not stop at a match, so
    // the last matching entry wins.
    for (int n = 0; n < list.CategList.ListCount(); ++n)
        if (list.CategList.List(n) == name) list.CategList.SetListIndex(n);
}

} // namespace

TEST_F(GameListTest, TheListShowsEveryGameOfTheChosenCategoryAndTheChosenGamesDescription) {
    // The file puts Alpha under Card games and Gamma under Dice. Beta is not listed in it, so it
    // counts as "(generic)".
    folder_.Write("usercat.dat", "[USER CATALOG]\nAlpha=Card games\nGamma=Dice\n");
    StartForm list;
    list.form.Show();
    EXPECT_EQ(folder_.Read("categ.dat"), kCategories) << "made from base_categ.dat";
    EXPECT_EQ(Items(list.CategList), (Names{"(All games)", "Card games", "Board games", "Dice"}));
    EXPECT_EQ(list.CategList.Text(), "(All games)");
    EXPECT_EQ(Items(list.List1), (Names{"Alpha", "Beta", "Gamma"}));
    // After showing, the list holds games rather than saves, the mode is local, and the phase is
    // the game list.
    EXPECT_EQ(GameListKind, kTrue);
    EXPECT_EQ(GameMode, kModeLocal);
    EXPECT_EQ(Game.GamePhase, kPhaseGameList);
    EXPECT_EQ(list.startLabel.Caption(), "Start the select game");

    ChooseCategory(list, "Card games");
    EXPECT_EQ(Items(list.List1), Names{"Alpha"});
    ChooseCategory(list, "Board games");
    EXPECT_TRUE(Items(list.List1).empty());
    // Typed text lists the games filed under exactly that text.
    list.CategList.SetText("(generic)");
    EXPECT_EQ(Items(list.List1), Names{"Beta"});
    list.CategList.SetText("dice");
    EXPECT_TRUE(Items(list.List1).empty());
    list.CategList.SetText("Dice");
    EXPECT_EQ(Items(list.List1), Names{"Gamma"});

    list.List1.SetListIndex(0);
    // After "Dice", row 0 is Gamma. Its description has the literal "\n" turned into "\r\n".
    EXPECT_EQ(list.DescTxt.Text(), "Gamma line one\r\nline two");
    EXPECT_TRUE(list.StartGameBtn.Enabled());
    EXPECT_TRUE(list.DesignBtn.Enabled());
}

TEST_F(GameListTest, FilingAGameThroughTheMenuMovesItBetweenCategories) {
    StartForm list;
    list.form.Show();
    // categ.dat holds three categories, so menu entries 1 to 3 show and entries 4 to
    // kMaxCategories stay hidden.
    EXPECT_TRUE(list.CategoryMenu(3)->Visible());
    for (int i = 4; i <= kMaxCategories; ++i)
        EXPECT_FALSE(list.CategoryMenu(i)->Visible()) << i;
    EXPECT_TRUE(GameInCategory("Beta", "(generic)")) << "without usercat.dat every game is generic";
    EXPECT_FALSE(GameInCategory("Beta", "Board games"));

    list.List1.SetListIndex(IndexOf(list.List1, "Beta"));
    drive::DialogScript script;
    // The two answers are used by the two right-clicks in order. The first files Beta under Board
    // games and writes usercat.dat. The second files it back under "(generic)".
    script.AnswerPopup("Board games").AnswerPopup("(generic)");
    RightClickList(list);
    EXPECT_EQ(folder_.Read("usercat.dat").find("Beta=Board games") != std::string::npos, true);
    ChooseCategory(list, "Board games");
    EXPECT_EQ(Items(list.List1), Names{"Beta"});

    // With Board games chosen, Beta is the only game listed, so row 0 is Beta.
    list.List1.SetListIndex(0);
    RightClickList(list);
    EXPECT_TRUE(GameInCategory("Beta", "(generic)"));
    EXPECT_FALSE(GameInCategory("Beta", "Board games"));
    EXPECT_TRUE(script.Problems().empty());

    // A category renamed in categ.dat loses its games: the filing keeps the old name.
    folder_.Write("usercat.dat", "[USER CATALOG]\nAlpha=Card games\n");
    folder_.Write("categ.dat", "[CATEGORIES]\nnum_categ=1\ncat1=Cards\n");
    EXPECT_FALSE(GameInCategory("Alpha", "Cards"));
    EXPECT_FALSE(GameInCategory("Alpha", "(generic)"));
    EXPECT_TRUE(GameInCategory("Alpha", "(All games)"));
}

TEST_F(GameListTest, FilingWithoutAChosenGameAsksForOneAndWritesNothing) {
    StartForm list;
    list.form.Show();
    drive::DialogScript script;
    // No game is chosen, so the test gets a message and no usercat.dat is created.
    SetGameCategory(list, 1, "");
    EXPECT_EQ(script.Messages(), Names{"Please select a game"});
    EXPECT_FALSE(std::filesystem::exists(folder_.Path() + "/usercat.dat"));
}

TEST_F(GameListTest, TheCategoryCountIsKeptToTheMenuAndMissingFilesLeaveOnlyAllGames) {
    struct Case {
        // Every case first removes both files and then writes only what it names. When categ.dat
        // exists it is used, and its count is read leniently: a negative count or "many" gives no
        // categories, and 1.6 gives two, so there are 3 entries with "(All games)". With neither
        // file present there is one message and only "(All games)".
        const char* categ; // nullptr: no categ.dat
        bool base;
        size_t entries;
        size_t messages;
    } cases[] = {
        {"[CATEGORIES]\nnum_categ=12\ncat1=a\ncat2=b\ncat3=c\ncat4=d\ncat5=e\ncat6=f\ncat7=g\ncat8=h\n", true,
         8, 0},
        {"[CATEGORIES]\nnum_categ=-3\ncat1=a\n", true, 1, 0},
        {"[CATEGORIES]\nnum_categ=1.6\ncat1=a\ncat2=b\n", true, 3, 0},
        {"[CATEGORIES]\nnum_categ=many\n", true, 1, 0},
        {nullptr, false, 1, 1},
    };
    for (const Case& c : cases) {
        std::filesystem::remove(folder_.Path() + "/categ.dat");
        std::filesystem::remove(folder_.Path() + "/base_categ.dat");
        if (c.categ) folder_.Write("categ.dat", c.categ);
        if (c.base) folder_.Write("base_categ.dat", kCategories);
        drive::DialogScript script;
        StartForm list;
        list.form.Show();
        EXPECT_EQ(list.CategList.ListCount(), static_cast<int>(c.entries))
            << (c.categ ? c.categ : "no files");
        EXPECT_EQ(script.Messages().size(), c.messages);
        // Games are listed whatever happens to the categories.
        EXPECT_EQ(Items(list.List1).size(), 3u) << "every game is listed";
    }
}

TEST_F(GameListTest, StartingWithoutAChosenGameAsksForOne) {
    StartForm list;
    list.form.Show();
    drive::DialogScript script;
    list.SelectGame();
    EXPECT_EQ(script.Messages().back(), "Please select one game");
    // No table is opened when no game is chosen.
    EXPECT_EQ(list.Table(), nullptr);
}

TEST_F(GameListTest, ACancelledLoginReadsNothingAndTheCloseBoxStopsAfterTheDefinition) {
    StartForm list;
    list.form.Show();
    list.List1.SetListIndex(IndexOf(list.List1, "Beta"));
    drive::DialogScript script;
    // Command2 closes the login without a choice. DialogResult stays empty, no seat is taken and
    // the definition is not read.
    script.AnswerModal([](platform::Form&) { ASSERT_TRUE(drive::Click(LoginWindow()->Command2)); });
    list.SelectGame();
    EXPECT_EQ(DialogResult, "");
    EXPECT_EQ(Game.CurrentPlayer, -1);
    EXPECT_EQ(Game.GamePhase, kPhaseGameList);
    EXPECT_EQ(list.Table(), nullptr);
    EXPECT_TRUE(list.form.Visible());

    // The close box leaves "Continue" and no seat: the definition is read, then the list stays.
    Game.GamePhase = 7;
    script.AnswerModal([](platform::Form& login) { ASSERT_TRUE(drive::PressCloseBox(login)); });
    list.SelectGame();
    EXPECT_EQ(DialogResult, "Continue");
    EXPECT_EQ(Game.CurrentPlayer, -1);
    EXPECT_EQ(Game.GamePhase, kPhaseGameList) << "the definition was read";
    EXPECT_EQ(list.Table(), nullptr);
    EXPECT_TRUE(list.form.Visible());
    EXPECT_TRUE(script.Problems().empty());
}

TEST_F(GameListTest, ARefusedDefinitionKeepsTheListOpenWithItsMessageAndShowsNoTable) {
    // Huge has nine seats and an option, and is refused with a message. A table was opened and
    // closed for Alpha first, to show it does not come back. Refusing also clears the options that
    // were read.
    folder_.Write("Huge.game", "[GAME]\nplayers=9\n[OPTIONS]\nnum_options=1\noption1=A,Alpha,1,TRUE\n");
    StartForm list;
    list.form.Show();
    // A game played before stays closed.
    list.List1.SetListIndex(IndexOf(list.List1, "Alpha"));
    drive::DialogScript script;
    script.AnswerModal([](platform::Form&) { ASSERT_TRUE(drive::Click(LoginWindow()->Command1)); });
    list.SelectGame();
    ASSERT_NE(list.Table(), nullptr);
    // Command1 accepts the login, so Alpha's table opens. Its close box then closes it again
    // before Huge is tried.
    ASSERT_TRUE(drive::PressCloseBox(list.Table()->Window()));

    list.List1.SetListIndex(IndexOf(list.List1, "Huge"));
    script.AnswerModal([](platform::Form&) { ASSERT_TRUE(drive::Click(LoginWindow()->Command1)); });
    list.SelectGame();
    ASSERT_EQ(script.Messages().size(), 1u);
    EXPECT_EQ(script.Messages()[0].rfind("The game cannot be loaded: ", 0), 0u) << script.Messages()[0];
    EXPECT_TRUE(list.form.Visible());
    EXPECT_EQ(list.Table(), nullptr);
    EXPECT_EQ(HasOptions(), kFalse) << "the refused game's options are gone";
}

TEST_F(GameListTest, AGameFileRemovedAfterListingIsReportedAndTheListIsRead) {
    StartForm list;
    list.form.Show();
    list.List1.SetListIndex(IndexOf(list.List1, "Gamma"));
    // The file is removed after the list was read. SelectGame reports the missing game, reads the
    // folder again and shows no login, so no modal answer is queued.
    std::filesystem::remove(folder_.Path() + "/Gamma.game");
    drive::DialogScript script;
    list.SelectGame();
    EXPECT_EQ(script.Messages(), Names{"The game Gamma is no longer beside the program"});
    EXPECT_EQ(Items(list.List1), (Names{"Alpha", "Beta"}));
    EXPECT_TRUE(script.Problems().empty()) << "no login was shown";
}

TEST_F(GameListTest, SavedGamesJoinTheListThroughTheirSeams) {
    std::vector<std::string> read;
    int restored = 0;
    const SavedGameSeams previous = SetSavedGameSeams(SavedGameSeams{
        [] {
            return std::vector<GameListSave>{
                {"Monday (late).save", "Monday (late) (Alpha) - 1/2/25 9:00 PM", "Alpha\\nsaved", false},
                {"Old.save", "Old (** Old savegame format **) - 1/1/20 8:00 AM", "", true},
            };
        },
        [&read](const GameListSave& entry) {
            read.push_back(entry.fileName);
            Game.playerCount = 2;
            Game.players[1].name = "Ann";
            Game.players[2].name = "Bo";
            return true;
        },
        [&restored] { ++restored; },
        {}});
    StartForm list;
    list.form.Show();
    // Pressing LoadGameBtn switches the list to saves and disables the category list, since saves
    // are not filed by category.
    ASSERT_TRUE(Press(list.LoadGameBtn));
    EXPECT_EQ(GameListKind, kFalse);
    EXPECT_FALSE(list.CategList.Enabled());
    EXPECT_EQ(list.startLabel.Caption(), "Load the select game");
    EXPECT_EQ(list.List1.ListCount(), 2);

    drive::DialogScript script;
    // The pop-up answer hides the old-format entry and swaps which of the two menu items shows.
    // The second answer brings the entry back.
    script.AnswerPopup("Hide old format games");
    list.List1.SetListIndex(0);
    RightClickList(list);
    EXPECT_EQ(Items(list.List1), Names{"Monday (late) (Alpha) - 1/2/25 9:00 PM"});
    EXPECT_FALSE(list.HideOldFormatItem.Visible());
    EXPECT_TRUE(list.ShowOldFormatItem.Visible());
    script.AnswerPopup("Show old format games");
    list.List1.SetListIndex(0);
    RightClickList(list);
    EXPECT_EQ(list.List1.ListCount(), 2);

    list.List1.SetListIndex(1);
    list.SelectGame();
    // An old-format save is refused with a message, and design mode refuses every save.
    EXPECT_EQ(script.Messages().back(),
              "This is a game saved with a previous version of Karvel and cannot be used.");
    DesignMode = kTrue;
    list.SelectGame();
    EXPECT_EQ(script.Messages().back(), "You cannot load a saved game in design mode");
    DesignMode = kFalse;

    // A save whose name holds " (" is loaded by its own file.
    list.List1.SetListIndex(0);
    EXPECT_EQ(list.DescTxt.Text(), "Alpha\r\nsaved");
    script.AnswerModal([](platform::Form&) {
        LoginForm* login = LoginWindow();
        EXPECT_FALSE(login->testModeOpt.Visible()) << "a loaded game has no test mode";
        ASSERT_TRUE(drive::Click(login->Command1));
    });
    list.SelectGame();
    SetSavedGameSeams(previous);
    // The reader gets the entry's fileName, "Monday (late).save", rather than a name cut from the
    // list text at " (".
    EXPECT_EQ(read, Names{"Monday (late).save"});
    EXPECT_EQ(restored, 1);
    ASSERT_NE(list.Table(), nullptr);
    EXPECT_TRUE(list.Table()->Window().Visible());
    EXPECT_FALSE(list.form.Visible());
    EXPECT_EQ(Game.CurrentPlayer, 1);
    // After Command1 the table shows, the list hides, seat 1 is taken and play has begun.
    EXPECT_EQ(Game.GamePhase, kPhasePlaying);
    EXPECT_TRUE(script.Problems().empty());
}

TEST_F(GameListTest, ASavedGamesEntryNamesItsGameAndItsDateInTheUsersLocale) {
    folder_.Write("save/Turn 3.save", "record");
    folder_.Write("save/Ancient.save", "record");
    std::tm written{};
    // tm_mon counts from 0, so this is 2 January 2025 at 21:05. tm_isdst = -1 lets mktime decide
    // whether daylight saving applies.
    written.tm_year = 2025 - 1900;
    written.tm_mon = 0;
    written.tm_mday = 2;
    written.tm_hour = 21;
    written.tm_min = 5;
    written.tm_isdst = -1;
    const std::time_t when = std::mktime(&written);
    for (const char* file : {"/save/Turn 3.save", "/save/Ancient.save"}) {
        // utimes sets the access and modification times. The entry's date is taken from the
        // modification time.
        const timeval times[2] = {{when, 0}, {when, 0}};
        ASSERT_EQ(utimes((folder_.Path() + file).c_str(), times), 0);
    }
    folder_.Write("Alpha.game", "[GAME]\nname=Alpha Deluxe\ndescription=Two seats\\nand a deck\n");
    platform::SetDateLocale("de_DE");
    // With the de_DE locale the date reads "02.01.25 21:05". The game is named by its name key,
    // "Alpha Deluxe", and the description keeps its literal backslash-n. A save given no game file
    // is marked as old format.
    const GameListSave saved = MakeGameListSave("Turn 3.save", folder_.Path() + "\\Alpha.game");
    const GameListSave old = MakeGameListSave("Ancient.save", "");
    platform::SetDateLocale("");
    EXPECT_EQ(saved.listText, "Turn 3 (Alpha Deluxe) - 02.01.25 21:05");
    EXPECT_EQ(saved.description, "Two seats\\nand a deck");
    EXPECT_FALSE(saved.oldFormat);
    EXPECT_EQ(old.listText, "Ancient (** Old savegame format **) - 02.01.25 21:05");
    EXPECT_TRUE(old.oldFormat);
}

TEST_F(GameListTest, OpeningRemovesWhatASaveCutShortLeftAndNoneOfThePlayersFiles) {
    // The support files lay out seven save-folder files that must stay, plus files beside the
    // program split into removed and kept. Showing the list must delete exactly the removed ones.
    const std::vector<std::string> kept = testsupport::LayBesideSaves(folder_);
    ASSERT_EQ(kept.size(), 7u);
    const testsupport::Leftovers beside = testsupport::LayBesideProgram(folder_);
    StartForm list;
    list.form.Show();
    EXPECT_EQ(testsupport::FileNamesIn(folder_, "save"), kept);
    for (const std::string& name : beside.removed)
        EXPECT_FALSE(std::filesystem::exists(folder_.Path() + "/" + name)) << name;
    for (const std::string& name : beside.kept)
        EXPECT_TRUE(std::filesystem::exists(folder_.Path() + "/" + name)) << name;
}

TEST_F(GameListTest, TheStartListsTheSaveFolderAndDeletesOnlyWhatIsNotARecord) {
    folder_.Write("save/Old.save", "a record of an older format");
    // A save of this version cut short: its version text, then too little of the record.
    const std::string version = ProgramVersion();
    // The record starts with two bytes, the version text's length and a zero, followed by the
    // version text and then "cut", which is too little for a full record.
    folder_.Write("save/Cut.save", std::string{static_cast<char>(version.size()), '\0'} + version + "cut");
    StartWindows start;
    StartForm& list = start.gameList;
    list.form.Show();
    ASSERT_TRUE(Press(list.LoadGameBtn));
    ASSERT_EQ(list.List1.ListCount(), 2);
    // The cut save is marked damaged rather than old, and it is refused with its own reason.
    EXPECT_EQ(list.List1.List(0).rfind("Cut (** Damaged saved game **) - ", 0), 0u) << list.List1.List(0);
    EXPECT_EQ(list.List1.List(1).rfind("Old (** Old savegame format **) - ", 0), 0u) << list.List1.List(1);

    // The damaged one says what is wrong with it, not that it is old.
    drive::DialogScript script;
    list.List1.SetListIndex(0);
    list.SelectGame();
    ASSERT_FALSE(script.Messages().empty());
    EXPECT_EQ(script.Messages().back().rfind("The saved game Cut.save cannot be loaded: ", 0), 0u)
        << script.Messages().back();
    EXPECT_EQ(list.Table(), nullptr);

    // Answering yes confirms the deletion. Only Old.save is deleted; the damaged Cut.save stays
    // and remains listed.
    script.AnswerYesNo(true);
    list.DeleteOldFormatItem.OnClick();
    EXPECT_EQ(Items(list.List1).size(), 1u);
    EXPECT_FALSE(std::filesystem::exists(folder_.Path() + "/save/Old.save"));
    EXPECT_TRUE(std::filesystem::exists(folder_.Path() + "/save/Cut.save"));
    EXPECT_TRUE(script.Problems().empty());
}
