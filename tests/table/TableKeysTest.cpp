// The table window's keys: which key does what under which condition, the dice of the digit row
// and their quick-message label, the chat texts of Ctrl with a function key, and the quick save.
#include "TableTestSupport.h"

#include "platform/Ini.h"
#include "platform/Keys.h"
#include "platform/TestDriver.h"
#include "services/DiceRoller.h"
#include "state/TableState.h"
#include "table/CardInfoForm.h"
#include "table/DesignToolBarForm.h"
#include "table/DiceRollerForm.h"
#include "table/DiscardPileForm.h"
#include "table/LogForm.h"
#include "table/ShowCardsForm.h"
#include "table/TableKeys.h"
#include "table/ToolBarForm.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace keys = platform::keys;
using platform::testdriver::KeyDown;
using platform::testdriver::PressKey;
using tabletest::TableFixture;
using testing::ElementsAre;
using testing::IsEmpty;

namespace {

// Function-key codes are taken as consecutive from F1, so F3 is kF1 + 2 and F8 is kF1 + 7.
constexpr int kF3 = keys::kF1 + 2;
constexpr int kF4 = keys::kF1 + 3;
constexpr int kF7 = keys::kF1 + 6;
constexpr int kF8 = keys::kF1 + 7;

// Four seats, one common deck, three dice (the third with a long name), chat texts 1 and 2.
std::string KeyGame() {
    // Die 1 is "2+2" and die 3 is "3", so their results are fixed: the digit-key tests can expect
    // "Four: 4" and ": 3" exactly.
    return "[GAME]\nplayers=4\ncommon_decks=1\ndirectory=img\n"
           "[PLAYER 1]\nname=Ann\n[PLAYER 2]\nname=Bob\n[PLAYER 3]\nname=Cid\n[PLAYER 4]\nname=Dee\n"
           "[COMMON 1]\nname=Stock\nsplit=FALSE\ndecksize=2\nimg_back=back.png\nimg_discard=empty.png\n"
           "card1=f1.png,,,k1\ncard2=f2.png,,,k2\n"
           "[DICE]\nnum_dices=3\ndice1=2+2,Four\ndice2=1,One\n"
           "dice3=3,The die with the very long name that needs a wide label\n"
           "[CHAT]\nmessage1=Hello there\nmessage2=Your turn\n";
}

// The constructor starts the game, loads its dice, shows the table and replaces showChat with a
// recorder. The destructor puts back the shared mode flags (GameMode, AllCardsVisible, DesignMode)
// that tests change, because they outlive the fixture.
class TableKeysTest : public testing::Test {
  protected:
    TableKeysTest() {
        EXPECT_TRUE(fixture.Start(KeyGame()));
        LoadDice();
        table.Window().Show();
        // showChat receives the text to put into the chat. An empty string means the chat opened
        // blank.
        table.Others.showChat = [this](const std::string& text) { chats.push_back(text); };
    }
    ~TableKeysTest() override {
        GameMode = kModeLocal;
        AllCardsVisible = kFalse;
        DesignMode = kFalse;
    }

    // The table window must accept the key. shift is a mask of keys::kShift, kCtrl and kAlt.
    void Press(int keyCode, int shift = 0) { EXPECT_TRUE(PressKey(table.Window(), keyCode, shift)); }

    // Members are initialised in declaration order, so fixture must come before table, which is
    // bound to fixture.Table().
    TableFixture fixture;
    MainForm& table = fixture.Table();
    testsupport::MessageRecorder messages;
    std::vector<std::string> chats;
};

TEST_F(TableKeysTest, F4OpensTheChatOnlyInDirectPlay) {
    // In local play F4 opens nothing.
    Press(kF4);
    EXPECT_THAT(chats, IsEmpty());
    GameMode = kModeDirect;
    Press(kF4, keys::kShift);
    EXPECT_THAT(chats, ElementsAre("")) << "Shift does not change the command";
}

TEST_F(TableKeysTest, F8StepsThroughTheSeatsOnlyWhileAllCardsAreVisible) {
    // Outside all-cards-visible mode F8 leaves the seat at 1.
    Press(kF8);
    EXPECT_EQ(Game.CurrentPlayer, 1);
    AllCardsVisible = kTrue;
    std::vector<int> seats;
    // With four seats, five presses from seat 1 give 2, 3, 4, then wrap to 1 and 2.
    for (int i = 0; i < 5; ++i) {
        Press(kF8);
        seats.push_back(Game.CurrentPlayer);
    }
    EXPECT_THAT(seats, ElementsAre(2, 3, 4, 1, 2));
    // The caption follows the current seat: after the fifth press it is seat 2's name.
    EXPECT_THAT(table.Window().Caption(), testing::HasSubstr("Bob"));
    Game.CurrentPlayer = kArbitratorSeat;
    Press(kF8);
    EXPECT_EQ(Game.CurrentPlayer, 1) << "the arbitrator's seat steps to the first seat, not beyond the seats";
    GameMode = kModeDirect;
    Press(kF8);
    EXPECT_EQ(Game.CurrentPlayer, 1) << "in direct play the seat stays the one agreed with the other side";
}

TEST_F(TableKeysTest, DigitKeysRollTheirDieIntoTheQuickMessageAtLeast2300TwipsWide) {
    struct Case {
        int key;
        std::string caption; // "" when nothing may change
        bool rolled;
        bool wider;
    };
    // The bracketed number counts the rolls made so far, so the order of these cases matters. The
    // long-named die is the second roll and shows [2]. Digit 5 names an undefined die and only
    // reports it, while numpad digits and Subtract do nothing at all.
    const std::vector<Case> cases = {
        {keys::kDigit0 + 5, "Dice # 5 not defined", false, false},
        {keys::kDigit0 + 1, "[1] Four: 4", true, false},
        {keys::kDigit0 + 3, "[2] The die with the very long name that needs a wide label: 3", true, true},
        {keys::kNumpad0 + 1, "", false, false},
        {keys::kSubtract, "", false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.key);
        // The label is hidden and captioned "before" each round, so a key that does nothing is
        // seen to leave both untouched.
        table.QuickMsg.SetVisible(false);
        table.QuickMsg.SetCaption("before");
        // diceSerial changes with every roll; comparing it before and after the key tells whether
        // a roll happened.
        const std::int16_t serial = Game.diceSerial;
        Press(c.key);
        EXPECT_EQ(Game.diceSerial != serial, c.rolled);
        if (c.caption.empty()) {
            EXPECT_EQ(table.QuickMsg.Caption(), "before");
            EXPECT_FALSE(table.QuickMsg.Visible());
            continue;
        }
        EXPECT_EQ(table.QuickMsg.Caption(), c.caption);
        EXPECT_TRUE(table.QuickMsg.Visible());
        if (c.wider)
            EXPECT_GT(table.QuickMsg.Width(), 2300);
        else // to the pixel: 15 twips each
            EXPECT_NEAR(table.QuickMsg.Width(), 2300, 14);
    }
}

// Alt with a button's access key (its caption's first character here) presses the shown button;
// of "Save" and "Show Hand area" the first in the panel takes S.
TEST_F(TableKeysTest, AltWithAnAccessKeyPressesTheShownButtonThatHasIt) {
    // The info panel with its tool buttons is shown, and the first seat gets an area so that "Show
    // Hand area" has something to toggle.
    std::string game = KeyGame() + "[INFOPANEL]\nwidth=3000\nshowToolbar=TRUE\n";
    // The 9 characters replaced are exactly "name=Ann\n", which is put back with the layout line
    // after it.
    game.replace(game.find("name=Ann\n"), 9, "name=Ann\nlayout=3000,1500,2400,6000\n");
    ASSERT_TRUE(fixture.Start(game));
    table.setSB();
    ASSERT_TRUE(table.InfoPanel.Visible());
    int saves = 0;
    // The save form is counted instead of opened.
    table.Others.showSaveForm = [&saves] { ++saves; };
    struct Case {
        const char* name;
        int key;
        int shift;
        int saves;
        bool diceShown;
    };
    // Alt+S presses Save once. S alone and Ctrl+Alt+S press nothing. Alt+D shows the dice roller.
    // Alt+Q matches no button.
    for (const Case& c :
         {Case{"Alt+S", 'S', keys::kAlt, 1, false}, Case{"S alone", 'S', 0, 0, false},
          Case{"Ctrl+Alt+S", 'S', keys::kCtrl | keys::kAlt, 0, false},
          Case{"Alt+D", 'D', keys::kAlt, 0, true}, Case{"Alt+Q, no button", 'Q', keys::kAlt, 0, false}}) {
        SCOPED_TRACE(c.name);
        saves = 0;
        // The roller is hidden before each case, so only the Alt+D case can leave it shown.
        if (table.DiceRoller) table.DiceRoller->form.Hide();
        EXPECT_TRUE(KeyDown(table.Window(), c.key, c.shift));
        EXPECT_EQ(saves, c.saves);
        EXPECT_EQ(table.DiceRoller && table.DiceRoller->form.Visible(), c.diceShown);
    }
    // A disabled or hidden button takes no key: S goes on to the next button that has it.
    saves = 0;
    // With Save disabled, Alt+S falls through to "Show Hand area", which flips the first area's
    // visibility.
    table.saveGameBtn.Enabled(false);
    const bool areaShown = table.PlayerArea(0)->Visible();
    EXPECT_TRUE(KeyDown(table.Window(), 'S', keys::kAlt));
    EXPECT_EQ(saves, 0);
    EXPECT_NE(table.PlayerArea(0)->Visible(), areaShown) << "Show Hand area toggled the areas";
    // With the panel hidden its buttons take no key: the area keeps the state the previous press
    // left it in instead of flipping back.
    table.InfoPanel.SetVisible(false);
    EXPECT_TRUE(KeyDown(table.Window(), 'S', keys::kAlt));
    EXPECT_EQ(table.PlayerArea(0)->Visible(), !areaShown);
}

// Only Ctrl alone with F2 gives a chat text here. F3 and F9 have no text defined, and adding Shift
// or Alt, or leaving out Ctrl, sends nothing.
TEST_F(TableKeysTest, CtrlWithAFunctionKeyPutsTheGamesChatTextIntoTheChat) {
    struct Case {
        int key;
        int shift;
        std::vector<std::string> chats;
    };
    const std::vector<Case> cases = {
        {keys::kF1 + 1, keys::kCtrl, {"Your turn"}},
        {kF3, keys::kCtrl, {}}, // no message3
        {keys::kF1, keys::kCtrl | keys::kShift, {}},
        {keys::kF1, keys::kCtrl | keys::kAlt, {}},
        {keys::kF1, 0, {}},
        {keys::kF1 + 8, keys::kCtrl, {}}, // F9 has no text
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.key) + " shift " + std::to_string(c.shift));
        chats.clear();
        EXPECT_TRUE(KeyDown(table.Window(), c.key, c.shift));
        EXPECT_EQ(chats, c.chats);
    }
    // Ctrl+F1's text is checked through ChatMacroText reading the game file directly.
    EXPECT_EQ(ChatMacroText(keys::kF1, fixture.GameFile()), "Hello there");
}

TEST_F(TableKeysTest, F7WritesTheQuickSaveWithoutADialog) {
    // The quick save is expected at save/test.pack.save in the fixture's folder, and must not
    // exist beforehand.
    const std::string save = fixture.Folder().Path() + "/save/test.pack.save";
    ASSERT_FALSE(std::filesystem::exists(save));
    Press(kF7);
    EXPECT_TRUE(std::filesystem::exists(save));
    // No message is recorded, so no dialog asked the player anything.
    EXPECT_THAT(messages.Messages(), IsEmpty());
}

TEST_F(TableKeysTest, F12ShowsTheDesignToolBarInADesignSessionAndTheGameToolBarOtherwise) {
    Press(keys::kF12);
    ASSERT_TRUE(table.ToolBar);
    EXPECT_TRUE(table.ToolBar->form.Visible());
    EXPECT_FALSE(table.DesignToolBar);
    // The game bar is unloaded, so it is not shown again by the design-mode press below.
    table.ToolBar->form.Unload();

    DesignMode = kTrue;
    // In a design session F12 creates the design bar and leaves the game bar hidden.
    Press(keys::kF12);
    ASSERT_TRUE(table.DesignToolBar);
    EXPECT_TRUE(table.DesignToolBar->form.Visible());
    EXPECT_FALSE(table.ToolBar->form.Visible());
}

} // namespace

TEST_F(TableKeysTest, EscClosesEachWindowTheTableOpens) {
    // Without a window manager a window has no close box: Esc is the player's way out.
    LogForm log;
    DiceRollerForm dice;
    CardInfoForm info;
    ToolBarForm tools(table);
    DesignToolBarForm design(table);
    // The pile window is built for deck 0, and the viewer over cards 1 and 2.
    DiscardForm pile(fixture.Running(), 0);
    ShowCardsForm viewer(fixture.Running(), {1, 2}, 0);
    const std::pair<platform::Form*, const char*> windows[] = {
        {&log.form, "the game log"},       {&dice.form, "the dice roller"},  {&info.form, "the card's info"},
        {&tools.form, "the tool bar"},     {&design.form, "the design bar"}, {&pile.form, "the discard pile"},
        {&viewer.form, "the pile viewer"},
    };
    for (const auto& [window, name] : windows) {
        SCOPED_TRACE(name);
        window->Show();
        ASSERT_TRUE(window->Visible());
        // Q must still be taken by the window, yet it leaves the window open.
        EXPECT_TRUE(PressKey(*window, 'Q'));
        EXPECT_TRUE(window->Visible()) << "another key leaves it open";
        EXPECT_TRUE(PressKey(*window, keys::kEscape));
        EXPECT_FALSE(window->Visible());
    }
}

TEST_F(TableKeysTest, F12BringsTheToolBarBackWhereItClosedAndWindowsOpenClearOfIt) {
    Press(keys::kF12);
    ASSERT_TRUE(table.ToolBar);
    platform::Form& bar = table.ToolBar->form;
    // The player drags the bar over the middle of the table, then closes it.
    const platform::Form& window = table.Window();
    // The bar is centred across the table window and placed 600 twips above its vertical middle.
    bar.Move(window.Left() + window.Width() / 2 - bar.Width() / 2, window.Top() + window.Height() / 2 - 600);
    const std::pair<int, int> left = {bar.Left(), bar.Top()};
    EXPECT_TRUE(PressKey(bar, keys::kEscape));
    ASSERT_FALSE(bar.Visible());
    Press(keys::kF12);
    ASSERT_TRUE(bar.Visible());
    // F12 reopens the bar at the very position it had when Esc closed it.
    EXPECT_EQ(std::make_pair(bar.Left(), bar.Top()), left);

    // A window centred over the table would open under it: it opens beside it instead, as it
    // does after the bar closed (F12 brings it back there). One the code placed keeps its place.
    const platform::TwipRect barRect{bar.Left(), bar.Top(), bar.Width(), bar.Height()};
    // barRect keeps the bar's last place, so the unloaded round still checks against where it
    // stood.
    for (bool barShown : {true, false}) {
        SCOPED_TRACE(barShown);
        if (!barShown) bar.Unload();
        DiceRollerForm dice;
        KeepAboveTable(dice.form);
        dice.form.Show();
        EXPECT_FALSE(
            barRect.Overlaps({dice.form.Left(), dice.form.Top(), dice.form.Width(), dice.form.Height()}));
        EXPECT_TRUE(platform::TwipRect({window.Left(), window.Top(), window.Width(), window.Height()})
                        .Overlaps({dice.form.Left(), dice.form.Top(), dice.form.Width(), dice.form.Height()}))
            << "it opens by the table";
    }
    LogForm log;
    // A window that code has already moved keeps its coordinates through KeepAboveTable.
    log.form.Move(150, 300);
    KeepAboveTable(log.form);
    log.form.Show();
    EXPECT_EQ(std::make_pair(log.form.Left(), log.form.Top()), std::make_pair(150, 300));
}

TEST_F(TableKeysTest, ANewRollCoversAResultKeptAtItsPlaceWhole) {
    // Counters in a larger font than the label's: a kept result is taller than a new one.
    std::ofstream(fixture.GameFile(), std::ios::app) << "[NUMERICAL MARKERS]\nfontsize=16\nfontname=Arial\n";
    platform::IniClearCache();
    Press(keys::kDigit0 + 3);
    // A right mouse-up on the result keeps it as a numerical marker and hides the label. The kept
    // one is markerNum(0), with NextNumMarker then at 2.
    table.QuickMsg_MouseUp(keys::kRightButton);
    ASSERT_FALSE(table.QuickMsg.Visible());
    ASSERT_EQ(NextNumMarker, 2);
    const platform::ControlSurface& kept = table.markerNum(0)->Surface();
    ASSERT_TRUE(kept.Visible());
    // The second roll shows [2] because it is the second roll in this game.
    Press(keys::kDigit0 + 1);
    ASSERT_TRUE(table.QuickMsg.Visible());
    EXPECT_EQ(table.QuickMsg.Caption(), "[2] Four: 4");
    // Together these four checks require the label's rectangle to contain the kept marker's
    // rectangle on every side.
    EXPECT_LE(table.QuickMsg.Left(), kept.Left());
    EXPECT_LE(table.QuickMsg.Top(), kept.Top());
    EXPECT_GE(table.QuickMsg.Left() + table.QuickMsg.Width(), kept.Left() + kept.Width());
    EXPECT_GE(table.QuickMsg.Top() + table.QuickMsg.Height(), kept.Top() + kept.Height())
        << "a strip of the kept result shows under the new one";
}
