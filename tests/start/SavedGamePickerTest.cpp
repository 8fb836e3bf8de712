// The connection dialog's button for a saved game, on the start road's picker of saved games:
// the save chosen there names the save and the game to play, and the seats of that game.
#include "net/DirectPlaySupport.h"

#include "net/ConnectionForm.h"
#include "platform/TestDriver.h"
#include "start/SavedGamesForm.h"
#include "state/Model.h"
#include "state/TableState.h"
#include "table/MainForm.h"
#include "table/RunningGame.h"
#include "table/SaveGameMgmt.h"
#include "table/TableSetup.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <memory>

using testing::IsEmpty;

namespace {

class SavedGamePickerTest : public testing::Test {
  protected:
    void OpenDialog() {
        dialog_ = std::make_unique<ConnectionForm>();
        dialog_->form.Show();
    }

    void TearDown() override { dialog_.reset(); }

    directplay::Folder folder_;
    testsupport::MessageRecorder messages_;
    std::unique_ptr<ConnectionForm> dialog_;
};

TEST_F(SavedGamePickerTest, TheSavedGamePickerChoosesTheSaveAndItsGame) {
    folder_.WriteGame("b.game", directplay::kGame);
    {
        RunningGame game;
        MainForm& table = game.Table();
        Game.CurrentPlayer = 1;
        ASSERT_TRUE(SetUpNewGame(table, folder_.Files().Path() + "\\test.game"));
        ASSERT_TRUE(SaveGame("cont.save"));
    }
    Model().Reset();
    OpenDialog();
    ASSERT_EQ(dialog_->GameName.Text(), "b.game");
    dialog_->ChooseSavedGame = PickSavedGame;
    platform::testdriver::DialogScript script;
    // The only save is the list's first line.
    script.AnswerModal([](platform::Form& picker) { platform::testdriver::DoubleClick(picker, 600, 200); });
    dialog_->Command4_Click();
    EXPECT_THAT(script.Problems(), IsEmpty());
    EXPECT_EQ(dialog_->SavedName.Text(), "cont");
    EXPECT_EQ(dialog_->GameName.Text(), "test.game");
    EXPECT_EQ(dialog_->GameName.Tag(), folder_.Files().Path() + "\\test.game");
    EXPECT_EQ(dialog_->PlayerID.ListCount(), 2);
}

} // namespace
