// What the author typed is never dropped without a word: closing the editor or opening another
// game asks first, a deck left without a save says so once, and the boxes whose text is never
// saved take no typing.
#include "EditorSupport.h"

#include "editor/TreeForm.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <string>
#include <vector>

using editortest::Editor;
namespace drive = editortest::drive;
using testing::ElementsAre;
using testing::HasSubstr;

namespace {

const char kCrew[] =
    "[GAME]\r\nname=Crew\r\ndescription=Sail\r\nplayers=1\r\ndirectory=pics\r\ncommon_decks=2\r\n"
    "[PLAYER 1]\r\nname=Red\r\n"
    "[COMMON 1]\r\ndecksize=2\r\nimg_back=back.bmp\r\nimg_discard=disc.bmp\r\ndeal=1\r\n"
    "card1=a.bmp\r\ncard2=b.bmp\r\n"
    "[COMMON 2]\r\ndecksize=1\r\nimg_back=back.bmp\r\nimg_discard=disc.bmp\r\ncard1=a.bmp\r\n"
    "[PROP LISTS]\r\ntotal=1\r\nlist1=Combat,power\r\n"
    "[REPORTS]\r\nnum_reports=1\r\nreport1=Power,SUM,ALL,FALSE,power\r\n";

// The game opened in the window, its pictures beside it.
void OpenCrew(Editor& e) {
    e.Write("Crew.game", kCrew);
    for (const char* picture : {"a.bmp", "b.bmp", "c.bmp", "back.bmp", "disc.bmp"})
        e.Write(std::string("pics/") + picture, "");
    e.OpenGame("Crew");
}

void AddCard(Editor& e, const std::string& picture) {
    auto& w = e.window;
    for (int i = 0; i < w.File1->ListCount(); ++i)
        w.File1->SetSelected(i, w.File1->List(i) == picture);
    e.Press(*w.AddCards);
}

struct Edit {
    const char* name;
    std::function<void(Editor&)> make;
    // What the game file holds once the edit is saved.
    const char* saved;
};

const Edit kEdits[] = {
    {"the description", [](Editor& e) { e.Type(*e.window.descTxt, "Sail on"); }, "description=Sail on\r\n"},
    {"a card added to a deck",
     [](Editor& e) {
         e.window.OpenAt("Crew", 4);
         AddCard(e, "c.bmp");
     },
     "card3=c.bmp\r\n"},
    {"a property list",
     [](Editor& e) {
         e.window.OpenAt("Crew", 6);
         e.Type(*e.window.pName[1], "luck");
     },
     "list1=Combat,power,luck\r\n"},
    {"a new name", [](Editor& e) { e.window.NameTXT->SetText("Crew Two"); }, ""},
};

TEST(WizardUnsavedWork, ClosingWithUnsavedEditsAsksWhetherToSaveThemDropThemOrStay) {
    for (const Edit& edit : kEdits) {
        for (const std::optional<bool> answer :
             {std::optional<bool>(), std::optional<bool>(false), std::optional<bool>(true)}) {
            const std::string way = std::string(edit.name) + ", answered " +
                                    (!answer   ? "Cancel"
                                     : *answer ? "Yes"
                                               : "No");
            SCOPED_TRACE(way);
            Editor e;
            OpenCrew(e);
            edit.make(e);
            drive::DialogScript script;
            script.AnswerYesNoCancel(answer);
            const bool closed = drive::PressCloseBox(e.window.Window());
            EXPECT_EQ(closed, answer.has_value());
            EXPECT_EQ(e.window.Window().Visible(), !closed);
            const std::string name = std::string(edit.name) == "a new name" ? "Crew Two" : "Crew";
            EXPECT_THAT(script.Questions(), ElementsAre("The changes to the game " + name +
                                                        " are not saved. Save them before closing?"));
            EXPECT_TRUE(script.Problems().empty());
            if (answer == true && name == "Crew Two") {
                EXPECT_EQ(e.Read("Crew.game"), kCrew);
                EXPECT_THAT(e.Read("Crew Two.game"), HasSubstr("name=Crew Two\r\n"));
            } else if (answer == true) {
                EXPECT_THAT(e.Read("Crew.game"), HasSubstr(edit.saved));
            } else {
                EXPECT_EQ(e.Read("Crew.game"), kCrew);
                EXPECT_FALSE(e.Exists("Crew Two.game"));
            }
        }
    }
}

TEST(WizardUnsavedWork, AWindowWithNothingUnsavedClosesWithoutAQuestion) {
    const std::function<void(Editor&)> ways[] = {
        [](Editor&) {},
        [](Editor& e) { OpenCrew(e); },
        [](Editor& e) {
            OpenCrew(e);
            e.window.OpenAt("Crew", 4);
            AddCard(e, "c.bmp");
            e.Save();
        },
        // A new game of a name and nothing else has nothing to lose.
        [](Editor& e) { e.window.NameTXT->SetText("Fresh"); },
    };
    for (const auto& way : ways) {
        Editor e;
        way(e);
        drive::DialogScript script;
        EXPECT_TRUE(drive::PressCloseBox(e.window.Window()));
        EXPECT_TRUE(script.Questions().empty());
        EXPECT_TRUE(script.Problems().empty());
    }
}

// Yes saves; a save that cannot be made (a game without a name) keeps the window open.
TEST(WizardUnsavedWork, ASaveThatCannotBeMadeOnClosingKeepsTheWindow) {
    Editor e;
    e.Type(*e.window.descTxt, "A game without a name yet");
    drive::DialogScript script;
    script.AnswerYesNoCancel(true);
    script.AnswerModal([](platform::Form& form) { EXPECT_EQ(form.Caption(), "Check Phase"); });
    EXPECT_FALSE(drive::PressCloseBox(e.window.Window()));
    EXPECT_THAT(script.Questions(), ElementsAre("The changes are not saved. Save them before closing?"));
    EXPECT_THAT(e.window.LastCheckReport, HasSubstr("- Missing game name"));
    EXPECT_TRUE(script.Problems().empty());
}

// A deck left by "<< Back" from the first deck, or by "Index", is not saved: the author is told
// once, and the deck shows as the file holds it when it is shown again.
TEST(WizardUnsavedWork, ADeckLeftWithoutASaveSaysOnceThatItsChangesAreDropped) {
    const char kDropped[] = "The changes to Common Deck #1 were not saved and are dropped (\"Save\", or "
                            "\"Forward >>\" and \"<< Back\" between the decks, keeps them)";
    struct Way {
        const char* name;
        std::function<void(Editor&)> change;
        std::function<void(Editor&, drive::DialogScript&)> leave;
    };
    const auto addCard = [](Editor& e) { AddCard(e, "c.bmp"); };
    const auto changeDeal = [](Editor& e) { e.Type(*e.window.DealCrds, "3"); };
    const auto back = [](Editor& e, drive::DialogScript&) { e.Back(); };
    // The game tree's line of the same deck.
    const auto index = [](Editor& e, drive::DialogScript& script) {
        script.AnswerModal([&](platform::Form&) { e.window.Tree().Choose(4); });
        e.Press(*e.window.TreeBtn);
    };
    const Way ways[] = {{"a card added, then Back", addCard, back},
                        {"a changed deal, then Index", changeDeal, index},
                        {"a card added, then Index", addCard, index}};
    for (const Way& way : ways) {
        SCOPED_TRACE(way.name);
        Editor e;
        OpenCrew(e);
        auto& w = e.window;
        w.OpenAt("Crew", 4);
        ASSERT_EQ(w.commLabel->Caption(), "Cards: 2 (tot: 2)");
        way.change(e);
        drive::DialogScript script;
        way.leave(e, script);
        EXPECT_THAT(script.Messages(), ElementsAre(kDropped));
        EXPECT_TRUE(script.Problems().empty());
        EXPECT_EQ(e.Read("Crew.game"), kCrew);
        w.JumpTo(4, -1, 1);
        EXPECT_EQ(w.commLabel->Caption(), "Cards: 2 (tot: 2)");
        EXPECT_EQ(w.DealCrds->Text(), "1");
        EXPECT_EQ(script.Messages().size(), 1u) << "said once";
    }
}

TEST(WizardUnsavedWork, OpeningAnotherGameWithUnsavedEditsAsksFirst) {
    for (const bool drop : {false, true}) {
        Editor e;
        e.Write("Other.game", "[GAME]\r\ndescription=Other\r\n");
        OpenCrew(e);
        auto& w = e.window;
        e.Type(*w.descTxt, "Sail on");
        drive::DialogScript script;
        script.AnswerYesNo(drop);
        e.OpenGame("Other");
        EXPECT_THAT(
            script.Questions(),
            ElementsAre("The changes in the window are not saved. Drop them and open the game Other?"));
        EXPECT_EQ(w.NameTXT->Text(), drop ? "Other" : "Crew");
        EXPECT_EQ(w.descTxt->Text(), drop ? "Other" : "Sail on");
        EXPECT_EQ(e.Read("Crew.game"), kCrew);
    }
}

// Return in the name box over unsaved work asks once. While the question shows, the window
// system takes the focus from the name box and the Return goes on to choose the list's entry of
// the name; neither asks again. Whatever the answer, the work stays or the chosen game opens.
TEST(WizardUnsavedWork, ReturnInTheNameBoxAsksOnceAndTheAnswerHolds) {
    for (const bool drop : {false, true}) {
        SCOPED_TRACE(drop ? "Yes" : "No");
        Editor e;
        e.Write("Other.game", "[GAME]\r\ndescription=Other\r\n");
        auto& w = e.window;
        w.NameTXT->AddItem("Other");
        w.NameTXT->SetText("Mine");
        w.NameTXT->OnLostFocus(); // Tab
        e.Type(*w.descTxt, "work");
        std::vector<std::string> questions;
        const platform::QuestionHandler before = platform::SetQuestionHandler([&](const std::string& text) {
            questions.push_back(text);
            // What the window system does while the (first) question is up.
            if (questions.size() == 1) {
                w.NameTXT->OnLostFocus();
                w.NameTXT->SetListIndex(0);
            }
            return drop;
        });
        w.NameTXT->SetText("Other");
        w.NameTXT->SetFocus();
        drive::PressKey(w.Window(), platform::keys::kReturn);
        platform::SetQuestionHandler(before);
        EXPECT_THAT(
            questions,
            ElementsAre("The changes in the window are not saved. Drop them and open the game Other?"));
        EXPECT_EQ(w.NameTXT->Text(), drop ? "Other" : "Mine");
        EXPECT_EQ(w.descTxt->Text(), drop ? "Other" : "work");
        EXPECT_EQ(w.HasUnsavedEdits(), !drop);
        EXPECT_FALSE(e.Exists("Mine.game"));
    }
}

// A new game's first player gets a deck count, which is written at once: the file exists before
// the game was ever saved. Dropping the new game (closing with No, opening another game) removes
// that file; saving keeps it, and so does dropping later edits of a game that was saved or read.
TEST(WizardUnsavedWork, ANewGameDroppedUnsavedLeavesNoFileBehind) {
    struct Way {
        const char* name;
        bool savedFirst;  // the new game was saved before the deck count
        bool countUndone; // the player count emptied again: only the file tells of the game
        std::function<void(Editor&, drive::DialogScript&)> leave;
        bool kept; // Half.game is still there
    };
    const auto closeAnswering = [](std::optional<bool> answer) {
        return [answer](Editor& e, drive::DialogScript& script) {
            script.AnswerYesNoCancel(answer);
            script.AnswerModal([](platform::Form&) {}); // the check window of a save
            drive::PressCloseBox(e.window.Window());
        };
    };
    const auto openOther = [](Editor& e, drive::DialogScript& script) {
        script.AnswerYesNo(true);
        e.OpenGame("Other");
    };
    const std::vector<Way> ways = {
        {"closed, answered No", false, false, closeAnswering(false), false},
        {"closed, answered No, the count undone", false, true, closeAnswering(false), false},
        {"another game opened", false, false, openOther, false},
        {"closed, answered Yes", false, false, closeAnswering(true), true},
        {"closed, answered Cancel", false, false, closeAnswering(std::nullopt), true},
        {"saved first, then closed answered No", true, false, closeAnswering(false), true},
    };
    for (const Way& way : ways) {
        SCOPED_TRACE(way.name);
        Editor e;
        e.Write("Other.game", "[GAME]\r\ndescription=Other\r\n");
        auto& w = e.window;
        w.NameTXT->SetText("Half");
        e.Forward();
        e.Type(*w.PlNum, "1");
        if (way.savedFirst) {
            drive::DialogScript check;
            check.AnswerModal([](platform::Form&) {});
            e.Save();
        }
        e.Press(*w.PL_data[0]);
        e.Type(*w.NumPLdecks, "1");
        ASSERT_TRUE(e.Exists("Half.game"));
        if (way.countUndone) {
            e.Back();
            e.Type(*w.PlNum, "");
        }
        drive::DialogScript script;
        way.leave(e, script);
        // A saved game with nothing unsaved closes without a question.
        EXPECT_EQ(script.Questions().size(), way.savedFirst ? 0u : 1u) << "asked before anything is dropped";
        EXPECT_EQ(e.Exists("Half.game"), way.kept);
        EXPECT_TRUE(e.Exists("Other.game"));
    }
}

TEST(WizardUnsavedWork, TheBoxesThatAreNeverSavedTakeNoTyping) {
    Editor e;
    OpenCrew(e);
    auto& w = e.window;
    w.OpenAt("Crew", 6);
    drive::TypeText(*w.repNum, "5");
    EXPECT_EQ(w.repNum->Text(), "1");
    e.Press(*w.ShowReport[0]);
    ASSERT_EQ(w.CurrentStep, 7);
    drive::TypeText(*w.RepTitle, "Gold");
    EXPECT_EQ(w.RepTitle->Text(), "Power");
    for (const platform::Control* choice : {static_cast<const platform::Control*>(w.repType.get()),
                                            static_cast<const platform::Control*>(w.repScope.get()),
                                            static_cast<const platform::Control*>(w.RepPropName.get()),
                                            static_cast<const platform::Control*>(w.RepOnlyOwned.get()),
                                            static_cast<const platform::Control*>(w.MrkUseOption.get())})
        EXPECT_FALSE(choice->Enabled());
    EXPECT_EQ(w.repType->Text(), "SUM") << "the report still shows what the file holds";
}

} // namespace
