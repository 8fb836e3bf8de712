// The game's name and image folder as the author types them: the lists never complete what is
// typed, a new name reads and writes no other game, a folder the table would refuse is refused,
// and the list of folders offers only folders that can hold a game's images.
#include "EditorSupport.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>

using editortest::Editor;
namespace drive = editortest::drive;
using testing::ElementsAre;
using testing::HasSubstr;

namespace {

const char kParlour[] =
    "[GAME]\r\nname=Parlour Cards\r\ndescription=Tricks\r\nplayers=2\r\ndirectory=parlour\r\n"
    "common_decks=1\r\n[PLAYER 1]\r\nname=North\r\n[PLAYER 2]\r\nname=South\r\n"
    "[COMMON 1]\r\ndecksize=1\r\ncard1=a.bmp\r\n";

// The author types into a list of the active window and leaves it with Tab, as any box.
void TypeAndLeave(Editor& e, platform::Control& list, const std::string& text) {
    e.window.Window().Activate();
    platform::PumpEvents();
    drive::TypeText(list, text);
    drive::PressKey(e.window.Window(), platform::keys::kTab);
    platform::PumpEvents();
}

TEST(WizardGameName, WhatIsTypedIntoTheNameAndFolderListsStaysAsTyped) {
    Editor e;
    e.Write("Parlour Cards.game", kParlour);
    e.Write("parlour/a.bmp", "");
    e.Write("parlour red/a.bmp", "");
    auto& w = e.window;
    w.FillDirList();
    ASSERT_EQ(w.NameTXT->ListCount(), 0) << "the window listed the games before the test wrote one";
    w.NameTXT->AddItem("Parlour Cards");

    TypeAndLeave(e, *w.NameTXT, "Parlour");
    EXPECT_EQ(w.NameTXT->Text(), "Parlour");
    EXPECT_EQ(w.descTxt->Text(), "") << "no other game was read";
    TypeAndLeave(e, *w.DirName, "parlour r");
    EXPECT_EQ(w.DirName->Text(), "parlour r");
    EXPECT_TRUE(e.messages.Messages().empty());
}

// A name typed in characters the code page lacks would name a file with "?" for each, which other
// names share: it is refused, saying that it cannot be stored, and nothing is written. One with an
// accent or a blank names its own file.
TEST(WizardGameName, ANameTheCodePageCannotHoldIsRefusedAndNothingIsWritten) {
    const std::string refusal = "The game's name cannot be stored: Karvel's files hold only the letters, "
                                "digits and signs of Western European languages";
    const struct {
        const char* typed; // UTF-8, as the keyboard gives it
        const char* file;  // what Save writes; "" nothing
    } cases[] = {{"\xD0\x96\xD1\x83\xD0\xBA", ""}, {"Caf\xC3\xA9", "Caf\xC3\xA9.game"}, {"x y", "x y.game"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        Editor e;
        auto& w = e.window;
        drive::TypeUtf8(*w.NameTXT, c.typed);
        e.Forward();
        const bool refused = std::string(c.file).empty();
        EXPECT_EQ(w.CurrentStep, refused ? 0 : 1);
        e.Type(*w.PlNum, "1");
        drive::DialogScript script;
        script.AnswerModal([](platform::Form&) {}); // the check window
        e.Save();
        EXPECT_EQ(script.Messages(),
                  refused ? std::vector<std::string>{refusal} : std::vector<std::string>{});
        if (refused) {
            EXPECT_EQ(e.messages.Messages(), std::vector<std::string>{refusal});
            EXPECT_EQ(testsupport::FileNamesIn(e.folder, "").size(), 0u) << "a file was written";
        } else {
            EXPECT_TRUE(e.Exists(c.file));
        }
    }
}

// A new game whose name begins as an existing one's, built step by step and saved, is a file of
// its own; the existing game is neither read nor written.
TEST(WizardGameName, ANewGameNamedLikeTheBeginningOfAnotherIsWrittenToItsOwnFile) {
    Editor e;
    e.Write("Parlour Cards.game", kParlour);
    auto& w = e.window;
    w.NameTXT->AddItem("Parlour Cards");
    TypeAndLeave(e, *w.NameTXT, "Parlour");
    e.Forward();
    ASSERT_EQ(w.CurrentStep, 1);
    EXPECT_EQ(w.PlNum->Text(), "") << "nothing of the other game shows";
    e.Type(*w.PlNum, "1");
    e.Type(*w.PLname[0], "Solo");
    e.Press(*w.PL_data[0]);
    e.Type(*w.NumPLdecks, "1");
    e.Back();
    e.Back();
    w.DirName->SetText("pics");
    {
        drive::DialogScript script;
        script.AnswerModal([](platform::Form& form) { EXPECT_EQ(form.Caption(), "Check Phase"); });
        e.Save();
    }
    EXPECT_EQ(e.Read("Parlour Cards.game"), kParlour);
    const std::string saved = e.Read("Parlour.game");
    EXPECT_THAT(saved,
                HasSubstr("[GAME]\r\nname=Parlour\r\ndescription=\r\nplayers=1\r\ndirectory=pics\r\n"));
    EXPECT_THAT(saved, HasSubstr("decks=1\r\nname=Solo\r\n"));
}

TEST(WizardGameName, AnImageFolderThatLeavesTheProgramFolderIsRefusedAsTheTableRefusesIt) {
    const char* const refused[] = {"..\\..\\x", "..", "pics\\..\\..\\x", "\\x", "/x", "C:\\x", "../x"};
    for (const char* folder : refused) {
        Editor e;
        auto& w = e.window;
        w.NameTXT->SetText("Far");
        w.DirName->SetText(folder);
        e.Forward();
        EXPECT_EQ(w.CurrentStep, 0) << folder;
        const std::string refusal =
            std::string("The image folder \"") + folder + "\" cannot be used: it leaves the program folder";
        EXPECT_THAT(e.messages.Messages(), ElementsAre(refusal)) << folder;
        e.Save();
        EXPECT_THAT(e.messages.Messages(), ElementsAre(refusal, refusal))
            << folder << ": Save refuses it too";
        EXPECT_TRUE(std::filesystem::is_empty(e.folder.Path())) << folder << ": nothing is written";
    }
    // A folder below another one is the table's too.
    Editor e;
    e.window.NameTXT->SetText("Near");
    e.window.DirName->SetText("art\\cards");
    e.Forward();
    EXPECT_EQ(e.window.CurrentStep, 1);
    EXPECT_TRUE(e.messages.Messages().empty());
}

TEST(WizardGameName, TheFolderListOffersNoSaveFolder) {
    Editor e;
    for (const char* folder : {"save/x.save", "Save2/a.bmp", "pics/a.bmp"})
        e.Write(folder, "");
    auto& w = e.window;
    w.FillDirList();
    std::vector<std::string> offered;
    for (int i = 0; i < w.DirName->ListCount(); ++i)
        offered.push_back(w.DirName->List(i));
    EXPECT_THAT(offered, testing::UnorderedElementsAre("pics", "Save2"));
}

} // namespace

// A definition's write the editor or Karvel was ended in the middle of leaves a temporary file
// beside the program: opening the editor removes it once it is a minute old, and leaves the
// player's own files and another write under way.
TEST(WizardGameName, OpeningRemovesWhatADefinitionsWriteCutShortLeft) {
    testsupport::TempProgramFolder folder;
    testsupport::MessageRecorder messages;
    const testsupport::Leftovers beside = testsupport::LayBesideProgram(folder);
    wizard::MainForm window;
    window.Show();
    for (const std::string& name : beside.removed)
        EXPECT_FALSE(std::filesystem::exists(folder.Path() + "/" + name)) << name;
    for (const std::string& name : beside.kept)
        EXPECT_TRUE(std::filesystem::exists(folder.Path() + "/" + name)) << name;
}
