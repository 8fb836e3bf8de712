// The program's start: the splash, the game type window, and a bundled game started from the
// game list with a seat taken.
#include "StartTestSupport.h"

#include "common/Version.h"
#include "platform/Files.h"
#include "platform/Keys.h"
#include "platform/TestDriver.h"
#include "platform/Timer.h"
#include "start/LoginForm.h"
#include "start/StartWindows.h"
#include "state/DiceRecords.h"
#include "state/Model.h"
#include "state/SaveRecord.h"
#include "state/TableState.h"
#include "table/CardActions.h"
#include "table/MainForm.h"
#include "table/SaveGameMgmt.h"
#include "table/TableSetup.h"
#include "table/ToolBarForm.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

namespace drive = platform::testdriver;
using starttest::IndexOf;
using starttest::Press;

namespace {

// The start support fixture supplies folder_, the program folder the windows read games from and
// the working directory Start sets.
class StartWindowsTest : public starttest::StartFixture {};

// The seat login answers by taking a seat's button, typing nothing and pressing Login.
std::function<void(platform::Form&)> LogInto(int seat) {
    // Seats are numbered from 1 and SideOption from 0, so LogInto(3) sets SideOption(2); an ASSERT
    // failing inside the lambda returns from the lambda only.
    return [seat](platform::Form&) {
        LoginForm* login = LoginWindow();
        ASSERT_NE(login, nullptr);
        login->SideOption(seat - 1)->SetValue(true);
        ASSERT_TRUE(drive::Click(login->Command1));
    };
}

} // namespace

TEST_F(StartWindowsTest, TheSplashShowsTheVersionAndClosesAfterTwoSecondsIntoTheGameType) {
    // With manual timers nothing fires until AdvanceTimers, so the splash's two seconds can be
    // stepped exactly.
    platform::ManualTimers timers;
    // Both flags are set first so that Start's resetting them to kFalse can be seen.
    DesignMode = kTrue;
    AllCardsVisible = kTrue;
    StartWindows windows;
    windows.Start();
    ASSERT_TRUE(windows.splash.form.Visible());
    EXPECT_EQ(windows.splash.lblVersion.Caption(), "Version " + std::string(kVersionText) + " ");
    EXPECT_EQ(DesignMode, kFalse);
    EXPECT_EQ(AllCardsVisible, kFalse);
    EXPECT_EQ(std::filesystem::current_path(), std::filesystem::path(folder_.Path()));

    // At 1990 ms the splash still stands; ten more reach 2000 ms, the moment it gives way to the
    // game type window.
    platform::AdvanceTimers(1990);
    EXPECT_TRUE(windows.splash.form.Visible());
    EXPECT_FALSE(windows.gameType.form.Visible());
    platform::AdvanceTimers(10);
    EXPECT_FALSE(windows.splash.form.Visible());
    EXPECT_TRUE(windows.gameType.form.Visible());
    EXPECT_EQ(windows.gameType.form.Caption(), "Game Type");
    // The timer went with the splash: it opens nothing further.
    windows.gameType.form.Unload();
    platform::AdvanceTimers(4000);
    EXPECT_FALSE(windows.gameType.form.Visible());
}

TEST_F(StartWindowsTest, AKeyOrAClickOnTheLogoItsFrameOrTheNameClosesTheSplashOtherLabelsDoNot) {
    platform::ManualTimers timers;
    // closes says whether the action hides the splash and shows the game type window; each case
    // builds its own windows so no case sees another's closed splash.
    struct Case {
        const char* what;
        std::function<bool(SplashForm&)> act;
        bool closes;
    } cases[] = {
        {"a click on the logo", [](SplashForm& s) { return drive::Click(s.imgLogo); }, true},
        {"a click on the product's name", [](SplashForm& s) { return drive::Click(s.lblProductName); }, true},
        {"a click on the frame's free part", [](SplashForm& s) { return drive::Click(s.Frame1, 7000, 3200); },
         true},
        {"a key", [](SplashForm& s) { return drive::PressKey(s.form, 'A'); }, true},
        {"a click on the version line", [](SplashForm& s) { return drive::Click(s.lblVersion); }, false},
        {"a click on the product line", [](SplashForm& s) { return drive::Click(s.lblProductLine); }, false},
    };
    for (const Case& c : cases) {
        StartWindows windows;
        windows.Start();
        ASSERT_TRUE(c.act(windows.splash)) << c.what;
        EXPECT_EQ(windows.splash.form.Visible(), !c.closes) << c.what;
        EXPECT_EQ(windows.gameType.form.Visible(), c.closes) << c.what;
    }
}

TEST_F(StartWindowsTest, TheGameTypeButtonsLeadToTheGameListOrTheConnectionDialog) {
    // A one-seat game; the list shows its file name without ".game".
    folder_.Write("Solo.game", "[GAME]\nplayers=1\n");
    {
        StartWindows windows;
        // DesignMode is set before New Game so that the button's clearing it shows; the Design
        // button in the second block sets it again.
        DesignMode = kTrue;
        windows.gameType.form.Show();
        EXPECT_EQ(windows.gameType.NewGameBtn.Surface().ToolTipText(), "Start a new PBEM game");
        ASSERT_TRUE(Press(windows.gameType.NewGameBtn));
        EXPECT_FALSE(windows.gameType.form.Visible());
        ASSERT_TRUE(windows.gameList.form.Visible());
        EXPECT_EQ(DesignMode, kFalse);
        EXPECT_EQ(windows.gameList.form.Caption(), "Start or Load a PBEM game");
        EXPECT_TRUE(windows.gameList.PBEMdisplayFrame.Visible());
        EXPECT_TRUE(windows.gameList.PBEMstartFrame.Visible());
        EXPECT_FALSE(windows.gameList.DESIGNstartFrame.Visible());
        EXPECT_EQ(starttest::Items(windows.gameList.List1), std::vector<std::string>{"Solo"});
    }
    {
        StartWindows windows;
        windows.gameType.form.Show();
        ASSERT_TRUE(Press(windows.gameType.DesignBtn));
        EXPECT_FALSE(windows.gameType.form.Visible());
        ASSERT_TRUE(windows.gameList.form.Visible());
        EXPECT_EQ(DesignMode, kTrue);
        EXPECT_EQ(windows.gameList.form.Caption(), "Start a new Design session");
        EXPECT_FALSE(windows.gameList.PBEMdisplayFrame.Visible());
        EXPECT_FALSE(windows.gameList.PBEMstartFrame.Visible());
        EXPECT_TRUE(windows.gameList.DESIGNstartFrame.Visible());
    }
    {
        StartWindows windows;
        windows.gameType.form.Show();
        // Direct Play opens the connection dialog and leaves both list windows hidden.
        ASSERT_TRUE(Press(windows.gameType.DirectPlayBtn));
        EXPECT_TRUE(windows.connection.form.Visible());
        EXPECT_EQ(windows.connection.form.Caption(), "Direct Play options");
        EXPECT_FALSE(windows.gameType.form.Visible());
        EXPECT_FALSE(windows.gameList.form.Visible());
    }
}

// The start windows end a margin below their lowest control: no window manager's frame takes a
// band of their height, so none stands empty under the content when there is none. The login
// fits the seats of the game it opens for.
TEST_F(StartWindowsTest, TheStartWindowsFitTheirContent) {
    // The bundled games land at the folder's top, where the later paths to their files look for
    // them.
    folder_.CopyIn(KARVEL_GAMES, "");
    StartWindows windows;
    // bottom is a control's lowest edge; the expected margins under it are 60 for the splash frame
    // and 120 for the game type frame and the game list.
    const auto bottom = [](const platform::Control& c) { return c.Top() + c.Height(); };
    EXPECT_EQ(windows.splash.form.ScaleHeight(), bottom(windows.splash.Frame1) + 60);
    EXPECT_EQ(windows.gameType.form.ScaleHeight(), bottom(windows.gameType.Frame3) + 120);
    EXPECT_EQ(windows.gameList.form.ScaleHeight(), bottom(windows.gameList.List1) + 120);

    windows.gameType.form.Show();
    ASSERT_TRUE(Press(windows.gameType.NewGameBtn));
    for (const char* game : {"Parlour Cards", "Spice Harbour"}) {
        windows.gameList.List1.SetListIndex(IndexOf(windows.gameList.List1, game));
        // lowest becomes the greatest bottom over every seat option and the Login button; the
        // login's inner height must be exactly 240 more, for two-seat and larger games alike.
        int lowest = 0, height = 0;
        drive::DialogScript script;
        script.AnswerModal([&](platform::Form&) {
            LoginForm* login = LoginWindow();
            ASSERT_NE(login, nullptr);
            for (int index : login->SideOption.Indexes())
                lowest = std::max(lowest, bottom(*login->SideOption(index)));
            lowest = std::max(lowest, bottom(login->Command1));
            height = login->form.ScaleHeight();
            // Command2 ends the modal login, so Press returns and the next game can be measured.
            ASSERT_TRUE(drive::Click(login->Command2));
        });
        ASSERT_TRUE(Press(windows.gameList.StartGameBtn));
        EXPECT_EQ(height, lowest + 240) << game;
    }
}

TEST_F(StartWindowsTest, ABundledGameStartedForASeatOpensItsDealtTableWithThatSeatsFacesShown) {
    folder_.CopyIn(KARVEL_GAMES, "");
    StartWindows windows;
    windows.gameType.form.Show();
    ASSERT_TRUE(Press(windows.gameType.NewGameBtn));
    StartForm& list = windows.gameList;
    const int parlour = IndexOf(list.List1, "Parlour Cards");
    ASSERT_GE(parlour, 0);
    // Start stays disabled until a game is selected.
    EXPECT_FALSE(list.StartGameBtn.Enabled());
    list.List1.SetListIndex(parlour);
    EXPECT_TRUE(list.StartGameBtn.Enabled());
    // A prefix check: rfind from position 0 is 0 only when the description begins with the quoted
    // text, whose lines are joined by "\r\n".
    EXPECT_EQ(list.DescTxt.Text().rfind("A standard deck of 52 cards for 2 to 4 players.\r\nFive cards", 0),
              0u)
        << list.DescTxt.Text();

    drive::DialogScript script;
    script.AnswerModal(LogInto(3));
    ASSERT_TRUE(Press(list.StartGameBtn));
    // gtest evaluates the streamed message only on failure, so front() is never called on an empty
    // list.
    EXPECT_TRUE(script.Messages().empty()) << script.Messages().front();
    EXPECT_TRUE(script.Problems().empty());

    ASSERT_NE(list.Table(), nullptr);
    MainForm& table = *list.Table();
    EXPECT_TRUE(table.Window().Visible());
    EXPECT_FALSE(list.form.Visible());
    EXPECT_EQ(Game.GamePhase, kPhasePlaying);
    EXPECT_EQ(Game.CurrentPlayer, 3);
    EXPECT_EQ(table.SideName(2)->Caption(), "South");
    int mine = 0, others = 0;
    // Cards are numbered from 1; only cards in play that have a control are checked, each must be
    // visible, face up for seat 3 and face down for every other owner.
    for (int card = 1; card <= Game.totalCards; ++card) {
        const CardRecord& c = Cards[card];
        if (c.controlIndex < 0 || c.pilePosition != kPileInPlay) continue;
        const controls::TranspImg* image = table.crd(c.controlIndex);
        ASSERT_NE(image, nullptr);
        EXPECT_TRUE(image->Surface().Visible());
        if (c.owner == 3) {
            ++mine;
            EXPECT_EQ(c.faceShown, kTrue) << "card " << card;
        } else {
            ++others;
            EXPECT_EQ(c.faceShown, kFalse) << "card " << card;
        }
    }
    // Five cards of seat 3 and fifteen of others make twenty cards dealt onto the table.
    EXPECT_EQ(mine, 5);
    EXPECT_EQ(others, 15);

    // Closing the table brings the list back as it was.
    ASSERT_TRUE(drive::PressCloseBox(table.Window()));
    EXPECT_TRUE(list.form.Visible());
    // The list comes back with the same game still selected.
    EXPECT_EQ(list.List1.ListIndex(), parlour);
}

TEST_F(StartWindowsTest, SpiceHarbourOpensWithItsToolBarAndDiceFromTheListAndFromTheCommandLine) {
    folder_.CopyIn(KARVEL_GAMES, "");
    // The same checks run for a game picked from the list with a login answer, and for one started
    // straight for seat 1, with no login.
    for (const bool commandLine : {false, true}) {
        SCOPED_TRACE(commandLine ? "command line" : "game list");
        StartWindows windows;
        StartForm& list = windows.gameList;
        drive::DialogScript script;
        if (commandLine) {
            ASSERT_TRUE(list.StartGameForSeat(folder_.Path() + "\\Spice Harbour.game", 1));
        } else {
            list.form.Show();
            list.List1.SetListIndex(IndexOf(list.List1, "Spice Harbour"));
            script.AnswerModal(LogInto(1));
            list.SelectGame();
        }
        ASSERT_NE(list.Table(), nullptr);
        MainForm& table = *list.Table();
        EXPECT_TRUE(table.Window().Visible());
        EXPECT_FALSE(list.form.Visible());
        EXPECT_EQ(Game.CurrentPlayer, 1);
        EXPECT_EQ(Game.GamePhase, kPhasePlaying);
        ASSERT_TRUE(table.ToolBar) << "the game's information panel does not carry the buttons";
        EXPECT_TRUE(table.ToolBar->form.Visible());
        // The digit keys roll the game's dice.
        ASSERT_TRUE(drive::PressKey(table.Window(), platform::keys::kDigit0 + 1));
        EXPECT_TRUE(table.QuickMsg.Visible());
        EXPECT_EQ(table.QuickMsg.Caption().rfind("[", 0), 0u) << table.QuickMsg.Caption();
        EXPECT_TRUE(script.Messages().empty()) << script.Messages().front();

        // Closing the table brings the game list, however the game started.
        ASSERT_TRUE(drive::PressCloseBox(table.Window()));
        EXPECT_TRUE(list.form.Visible());
    }
}

// The command line answers as the game list does: a game that cannot be started says why and the
// list opens; a name beyond ASCII opens its game.
TEST_F(StartWindowsTest, TheCommandLineOpensAGameOfAnyNameAndAnswersABrokenOneWithTheGameList) {
    folder_.CopyIn(KARVEL_GAMES, "");
    // Parlour Cards is copied under other names, so the cases differ only in the file's name or in
    // one image.
    std::string parlour = folder_.Read("Parlour Cards.game");
    folder_.Write("Caf\xC3\xA9.game", parlour); // the file system's name, in UTF-8
    const std::string back = "img_back=back.gif";
    ASSERT_NE(parlour.find(back), std::string::npos);
    // Broken.game names a back image that does not exist, so its load fails on the first deck.
    folder_.Write("Broken.game", parlour.replace(parlour.find(back), back.size(), "img_back=gone.gif"));
    // Cafe.game differs from Caf?.game in one character only; the last case must still refuse
    // instead of opening it.
    folder_.Write("Cafe.game", "[GAME]\nplayers=1\n");
    const std::string home = folder_.Path() + "\\";
    struct Case {
        std::vector<std::string> arguments;
        bool opens;
        std::string message;
    } cases[] = {
        {{"Caf\xE9.game"}, true, ""},
        {{"Caf\xE9.game", "hand"}, true, ""},
        {{"--design", "Caf\xE9.game"}, true, ""},
        {{"Broken.game"}, false, "The game cannot be loaded: Back image for deck 0 not found:"},
        {{"Gone.game"}, false, "The game " + home + "Gone.game is not in the program folder"},
        // A character the code page cannot hold comes as "?", which takes no other game: its saves
        // could not name it.
        {{"Caf?.game"}, false, "The name of the game Caf?.game cannot be stored"},
    };
    // Each case starts fresh windows; an opened game must leave the list hidden, and a refused one
    // must show the list and a message beginning with the expected text.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.arguments.back());
        StartWindows windows;
        drive::DialogScript script;
        windows.StartFromCommandLine(c.arguments);
        EXPECT_EQ(windows.gameList.Table() != nullptr, c.opens);
        EXPECT_NE(windows.gameList.form.Visible(), c.opens);
        if (c.opens) {
            EXPECT_TRUE(script.Messages().empty()) << script.Messages().front();
            // Every opening case names the same game in the command line's single-byte spelling,
            // with or without the extra arguments.
            EXPECT_EQ(CurrentGameFile, home + "Caf\xE9.game");
            ASSERT_TRUE(drive::PressCloseBox(windows.gameList.Table()->Window()));
            EXPECT_TRUE(windows.gameList.form.Visible());
        } else {
            ASSERT_FALSE(script.Messages().empty());
            EXPECT_EQ(script.Messages().front().rfind(c.message, 0), 0u) << script.Messages().front();
            // The list answers: it lists the games.
            EXPECT_NE(IndexOf(windows.gameList.List1, "Parlour Cards"), -1);
        }
        // Cleared after each case so that the --design case does not carry design mode into the
        // next.
        DesignMode = kFalse;
    }
}

TEST_F(StartWindowsTest, ThreeSaveAndLoadRoundsLeaveTheTableWindowAsItWas) {
    folder_.CopyIn(KARVEL_GAMES, "");
    // A 1280 x 800 screen whose window manager frames every window.
    drive::SimulatedDesktop desktop({0, 0, 19200, 12000}, 4, 22, 4, 4);
    StartWindows windows;
    StartForm& list = windows.gameList;
    ASSERT_TRUE(list.StartGameForSeat(folder_.Path() + "\\Parlour Cards.game", 1));
    const auto placeOf = [](const platform::Form& w) {
        return platform::TwipRect{w.Left(), w.Top(), w.Width(), w.Height()};
    };
    const platform::TwipRect first = placeOf(list.Table()->Window());
    // The screen is 19200 by 12000 twips; the window is 18600 wide with 300 on each side (300 +
    // 18600 + 300 = 19200) and takes the full 12000 of height.
    EXPECT_EQ(first, (platform::TwipRect{300, 0, 18600, 12000}))
        << "the layout's 820 pixels high window is cut to the screen's 800";
    // Each round saves, closes the table, loads the save from the list for seat 1 and expects the
    // same place and size, so no round may shift or grow the window.
    for (int round = 1; round <= 3; ++round) {
        SCOPED_TRACE(round);
        ASSERT_TRUE(SaveGame("round.save"));
        ASSERT_TRUE(drive::PressCloseBox(list.Table()->Window()));
        ASSERT_TRUE(Press(list.LoadGameBtn));
        // The same save name is used each round, so exactly one save is listed.
        ASSERT_EQ(list.List1.ListCount(), 1);
        list.List1.SetListIndex(0);
        drive::DialogScript script;
        script.AnswerModal(LogInto(1));
        list.SelectGame();
        ASSERT_NE(list.Table(), nullptr);
        EXPECT_TRUE(list.Table()->Window().Visible());
        EXPECT_EQ(placeOf(list.Table()->Window()), first);
        EXPECT_TRUE(list.Table()->ToolBar && list.Table()->ToolBar->form.Visible())
            << "a loaded game opens with its tool bar too";
        EXPECT_TRUE(script.Messages().empty()) << script.Messages().front();
    }
}

namespace {

// A card drawn from each deck that lets the seat draw, then one of them discarded.
void PlayALittle(CardActions& actions) {
    // Decks are indexed from 0 to deckCount - 1, while cards run from 1 to totalCards.
    for (std::int16_t deck = 0; deck < Game.deckCount; ++deck)
        actions.DeckImg_DblClick(deck);
    for (int c = 1; c <= Game.totalCards; ++c)
        if (IsTableCard(Cards[c], Game)) {
            // Only the first table card found is discarded; the break stops after one.
            actions.DiscardCardProcedure_body(static_cast<std::int16_t>(c), Cards[c].controlIndex);
            break;
        }
}

} // namespace

TEST_F(StartWindowsTest, EveryBundledGamePlayedALittleSavesAndLoadsBackWithoutAWord) {
    folder_.CopyIn(KARVEL_GAMES, "");
    // Every .game file in the folder is started for seat 1, played a little, saved, closed and
    // loaded back.
    for (const std::string& file : platform::ListFiles(folder_.Path(), "*.game")) {
        SCOPED_TRACE(file);
        StartWindows windows;
        StartForm& list = windows.gameList;
        drive::DialogScript script;
        ASSERT_TRUE(list.StartGameForSeat(folder_.Path() + "\\" + file, 1));
        PlayALittle(*list.Table()->cardActions);
        ASSERT_TRUE(SaveGame("bundled.save"));
        ASSERT_TRUE(drive::PressCloseBox(list.Table()->Window()));
        // Messages are counted after the save and the close, so only what loading adds can fail
        // the check.
        const std::size_t shown = script.Messages().size();
        EXPECT_TRUE(LoadSavedGame("bundled.save", false));
        EXPECT_EQ(script.Messages().size(), shown) << script.Messages().back();
    }
}

namespace {

// What the model holds of the game on the table: its record as a save writes it, and what the
// program keeps of a game beside the record.
std::string ModelOfTheGame() {
    // The record is filled and encoded as a save writes it, so every field it carries takes part
    // in the comparison.
    const auto record = NewSaveRecord();
    FillSaveRecord(*record);
    std::string bytes;
    std::string error;
    EXPECT_TRUE(EncodeSaveRecord(*record, bytes, error)) << error;
    std::string kept;
    // Each marker slot and each card control slot adds one '0' or '1', so a flag left from an
    // earlier game changes the string; control slots stop at kLast or 600, whichever comes first.
    for (int m = 0; m < kMaxMarkers; ++m)
        kept += NumMarkerInUse[m] != kFalse ? '1' : '0';
    for (int c = 0; c <= ControlFlags::kLast && c < 600; ++c)
        kept += CardControlFree[c] != kFalse ? '1' : '0';
    // The values kept beside the record are appended by name after the encoded bytes, so a
    // difference shows which one changed.
    return bytes + "\nall visible " + std::to_string(AllCardsVisible) + " arbitrator " +
           std::to_string(ArbitratorLoggedIn) + " hand width " + std::to_string(HandWindowWidth) +
           " controls " + std::to_string(LoadedCardControls) + " next marker " +
           std::to_string(NextNumMarker) + " image markers " + std::to_string(GraphMarkerCount) +
           " cards made " + std::to_string(CardsCreated) + " dice cascade " +
           std::to_string(DiceMarkerCascade) + " selection " + std::to_string(SelectionColour) + " dragged " +
           std::to_string(DraggedCard) + "/" + std::to_string(DraggedMarker) + "\n" + kept;
}

} // namespace

TEST_F(StartWindowsTest, AGameStartedAfterAnotherHoldsNothingOfTheFirstInTheModel) {
    folder_.CopyIn(KARVEL_GAMES, "");
    const std::string second = folder_.Path() + "\\Parlour Cards.game";
    drive::DialogScript script;
    // The second game as a program that has played nothing before opens it.
    std::string fresh;
    {
        StartWindows windows;
        windows.gameList.form.Load();
        // Seeding 7 before each start of Parlour Cards gives both starts the same random draws, so
        // only leftovers of the first game can make the models differ.
        Model().random.seed(7);
        ASSERT_TRUE(windows.gameList.StartGameForSeat(second, 1));
        fresh = ModelOfTheGame();
    }
    Model().Reset();

    StartWindows windows;
    StartForm& list = windows.gameList;
    ASSERT_TRUE(list.StartGameForSeat(folder_.Path() + "\\Spice Harbour.game", 1));
    // The first game played a little, and what a player leaves behind beside the cards.
    PlayALittle(*list.Table()->cardActions);
    // These are set by hand beside what play changes; none of them may reach the second game's
    // model.
    NotesText = "the first game's notes";
    DiceLog[1] = DiceLogEntry{3, 1, "the first game's roll"};
    AllCardsVisible = kTrue;
    ArbitratorLoggedIn = kTrue;
    DiceMarkerCascade = 4;
    HandWindowWidth = 333;
    ASSERT_TRUE(drive::PressCloseBox(list.Table()->Window()));

    // Messages are counted before the second start, so it is shown to add none.
    const std::size_t told = script.Messages().size();
    Model().random.seed(7);
    ASSERT_TRUE(list.StartGameForSeat(second, 1));
    EXPECT_EQ(ModelOfTheGame(), fresh);
    EXPECT_EQ(script.Messages().size(), told) << script.Messages().back();
}

TEST_F(StartWindowsTest, ClosingTheGameListClosesTheTableWithoutShowingTheListAgain) {
    folder_.CopyIn(KARVEL_GAMES, "");
    // The list stands alone here, without the other start windows.
    StartForm list;
    list.form.Show();
    list.List1.SetListIndex(IndexOf(list.List1, "Spice Harbour"));
    drive::DialogScript script;
    script.AnswerModal(LogInto(1));
    // A double click on the list starts the selected game, with the login answered for seat 1.
    drive::DoubleClick(list.List1, 300, 100);
    ASSERT_NE(list.Table(), nullptr);
    ASSERT_TRUE(list.Table()->Window().Visible());
    // The list is shown again over the open table, and closing it must hide the table too without
    // the table bringing the list back.
    list.form.Show();
    ASSERT_TRUE(drive::PressCloseBox(list.form));
    EXPECT_FALSE(list.Table()->Window().Visible());
    EXPECT_FALSE(list.form.Visible());

    // Escape closes it as well, where no window manager gives it a close box.
    list.form.Show();
    ASSERT_TRUE(list.form.Visible());
    ASSERT_TRUE(drive::PressKey(list.form, platform::keys::kEscape));
    EXPECT_FALSE(list.form.Visible());
}
