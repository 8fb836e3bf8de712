// The zoom window, the notes window and the game's help.
#include "GameFixture.h"

#include "common/GraphicsMgmt.h"
#include "controls/TestImages.h"
#include "platform/Keys.h"
#include "platform/TestDriver.h"
#include "services/GameHelp.h"
#include "state/CardStore.h"
#include "table/NotesForm.h"
#include "table/ZoomForm.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

namespace drive = platform::testdriver;

namespace {

class SmallDialogsTest : public GameFixture {
  protected:
    void SetUp() override {
        GameFixture::SetUp();
        Game.directory = "cards";
    }
};

} // namespace

TEST_F(SmallDialogsTest, TheZoomWindowIsAMarginLargerThanTheCardAndClosesOnAnyKey) {
    folder_.Write("cards/wide.bmp",
                  testimages::BmpOf(platform::Picture(200, 120, platform::MakeColour(0, 128, 0))));
    // Card 5 names its picture in upper case while the file on disk is written in lower case, and
    // the sizes checked below come from that picture, so the lookup has to find it despite the
    // case.
    WritableCards()[5].image = "WIDE.BMP";
    ZoomForm window;
    window.ShowCard(5);
    ASSERT_TRUE(window.form.Visible());
    // 3000 twips is the picture's 200 pixels at 15 twips each.
    EXPECT_EQ(window.ZoomImg.Surface().Width(), 3000);
    // A window's size is whole pixels of 15 twips: 3350 twips is 223 1/3 pixels.
    EXPECT_NEAR(window.form.Width(), 3350, 14);
    // The height margin is larger than the width's: 120 rows are 1800 twips, plus 550 gives 2350,
    // against 3000 plus 350 across.
    EXPECT_NEAR(window.form.Height(), 120 * 15 + 550, 14);
    EXPECT_EQ(window.ZoomImg.BackStyle(), 1) << "a deck without transparent colour masks nothing";

    // Q stands for any key here. The press must be delivered, and delivering it hides the window.
    ASSERT_TRUE(drive::PressKey(window.form, 'Q'));
    EXPECT_FALSE(window.form.Visible());

    // Reopening after the first deck gets a transparent colour switches the picture to the
    // transparent back style, masked by exactly that colour as ParseColour reads it.
    Game.decks[0].transparentColor = "MAGENTA";
    window.ShowCard(5);
    EXPECT_EQ(window.ZoomImg.BackStyle(), 0);
    EXPECT_EQ(window.ZoomImg.MaskColor(), static_cast<platform::Colour>(ParseColour("MAGENTA")));

    // Once the form is unloaded, ShowCard does not bring it back.
    window.form.Unload();
    window.ShowCard(0);
    EXPECT_FALSE(window.form.Visible());
}

TEST_F(SmallDialogsTest, NotesSurviveTheWindowClosing) {
    // NotesText is the shared text: the window takes it in when shown and writes it back when
    // closed.
    NotesText = "first turn";
    {
        NotesForm window;
        window.form.Show();
        EXPECT_EQ(window.NotesTxt.Text(), "first turn");
        window.NotesTxt.SetText("first turn\r\nBo owes 3 gold");
        // Esc closes the window, and closing it stores the edited text. The block then destroys
        // the window, so the checks after it show the text outlives it.
        ASSERT_TRUE(drive::PressKey(window.form, platform::keys::kEscape));
        EXPECT_FALSE(window.form.Visible());
    }
    EXPECT_EQ(NotesText, "first turn\r\nBo owes 3 gold");
    // A fresh window starts from the stored text, line break included.
    NotesForm again;
    again.form.Show();
    EXPECT_EQ(again.NotesTxt.Text(), NotesText);
}

TEST_F(SmallDialogsTest, NotesLongerThanTheSavedGameHoldsAreRefused) {
    NotesForm window;
    window.form.Show();
    // Ten characters beyond kMaxNotesLength are offered. The box keeps at most the limit, and
    // unloading writes back no more than that.
    window.NotesTxt.SetText(std::string(kMaxNotesLength + 10, 'n'));
    EXPECT_LE(window.NotesTxt.Text().size(), kMaxNotesLength);
    window.form.Unload();
    EXPECT_LE(NotesText.size(), kMaxNotesLength);
}

TEST_F(SmallDialogsTest, HelpIsOpenedOnlyWhenItIsARegularFileTheViewerCanShow) {
    folder_.Write("cards/rules.pdf", "%PDF-1.4\n");
    folder_.Write("cards/old.hlp", "help");
    folder_.Write("cards/tool.sh", "#!/bin/sh\n");
    // The executable bit is what makes tool.sh fall into the "cannot be opened" case, although the
    // file exists and is regular.
    std::filesystem::permissions(folder_.Path() + "/cards/tool.sh", std::filesystem::perms::owner_exec,
                                 std::filesystem::perm_options::add);
    // The expected messages join the test folder and the file name with backslashes, the form the
    // game's help paths take.
    const std::string folder = folder_.Path() + "\\cards\\";
    struct Case {
        const char* helpfile;
        std::vector<std::string> messages;
        std::size_t documents;
    };
    // In order: no helpfile at all, a PDF that opens as one document with no message, an absent
    // file, a format with no viewer, an executable, and a path climbing out of the folder. The
    // last one is reported as not found, not resolved.
    const Case cases[] = {
        {"", {"This game has no help"}, 0},
        {"rules.pdf", {}, 1},
        {"missing.pdf", {"Help file " + folder + "missing.pdf not found"}, 0},
        {"old.hlp",
         {"Help file " + folder + "old.hlp cannot be shown: there is no viewer for its format here"},
         0},
        {"tool.sh", {"Help file " + folder + "tool.sh cannot be opened"}, 0},
        {"..\\..\\etc\\passwd", {"Help file " + folder + "..\\..\\etc\\passwd not found"}, 0},
    };
    for (const Case& c : cases) {
        // Each round rewrites the game file with only the helpfile key.
        WriteGame(std::string("[GAME]\nhelpfile=") + c.helpfile + "\n");
        // The script is declared inside the loop, so each case sees only its own messages and
        // opened documents.
        drive::DialogScript script;
        ShowGameHelp();
        EXPECT_EQ(script.Messages(), c.messages) << c.helpfile;
        EXPECT_EQ(script.Documents().size(), c.documents) << c.helpfile;
    }
}
