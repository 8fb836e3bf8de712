// Menus, pop-up menus and the dialog seams, answered by script.
#include "platform/ControlArray.h"
#include "platform/Form.h"
#include "platform/Menu.h"
#include "platform/Seams.h"
#include "platform/TestDriver.h"

#include "TestSupport.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

using namespace platform;
namespace drive = platform::testdriver;

namespace {

// A card menu as the table window builds it: pop-up items under a hidden top menu.
struct CardMenu {
    Form form;
    // The members are built in declaration order: main hangs on the form's menu bar, the four
    // items and give hang on main, and player1 hangs on give, so give is a submenu inside the tree
    // that PopupMenu walks.
    Menu main{form.Menus(), "Main"};
    Menu flip{main, "&Flip"};
    Menu discard{main, "Discard"};
    Menu take{main, "Take the card"};
    Menu give{main, "Give to player"};
    Menu player1{give, "Alice"};
    // Holds the caption of each item whose OnClick ran, in the order they ran. The tests compare
    // it against the expected captions.
    std::vector<std::string> ran;

    CardMenu() {
        // main is hidden, as the table window's top menu is. PopupMenu(main) still offers its
        // items, but ChooseMenu on the menu bar cannot reach them until main is shown again, as
        // the second test proves.
        main.SetVisible(false);
        // give gets no handler because it only opens its submenu. Each handler captures its own
        // item, so it records that item's caption as stored, mark included: choosing "Flip"
        // records "&Flip".
        for (Menu* item : {&flip, &discard, &take, &player1})
            item->OnClick = [this, item] { ran.push_back(item->Caption()); };
    }
};

} // namespace

// The test builds one table of cases. Each case scripts a single pop-up answer and checks three
// things: what PopupMenu returns, which handler ran, and whether the script reported a problem.
TEST(PopupMenu, AnsweredByCaptionRunsThatItem) {
    struct Case {
        const char* answer;
        bool chosen;
        const char* ran;
    } cases[] = {
        {"Discard", true, "Discard"},
        {"Flip", true, "&Flip"},      // the access-key mark is not part of what the user reads
        {"Alice", true, "Alice"},     // inside a submenu
        {"Take the card", false, ""}, // hidden
        {"Dummy", false, ""},         // no such item
        {"", false, ""},              // dismissed
    };
    // A fresh CardMenu for each case starts ran empty and undoes the visibility changes made by
    // earlier cases.
    for (const Case& c : cases) {
        CardMenu menu;
        menu.take.SetVisible(false);
        drive::DialogScript script;
        script.AnswerPopup(c.answer);
        EXPECT_EQ(menu.form.PopupMenu(menu.main), c.chosen) << c.answer;
        EXPECT_EQ(menu.ran, c.chosen ? std::vector<std::string>{c.ran} : std::vector<std::string>{})
            << c.answer;
        // Problems stay empty only when an item was chosen or the answer was empty, which means a
        // dismissal. For example, "Dummy" has chosen false and a non-empty answer, so a problem
        // must be reported, while "" reports none.
        EXPECT_EQ(script.Problems().empty(), c.chosen || std::string(c.answer).empty()) << c.answer;
    }
}

TEST(PopupMenu, DisabledItemsAndItemsOfHiddenSubmenusCannotBeChosen) {
    CardMenu menu;
    menu.discard.SetEnabled(false);
    menu.give.SetVisible(false);
    drive::DialogScript script;
    // The two queued answers are used by the two PopupMenu calls in order. "Discard" fails because
    // that item is disabled, and "Alice" fails because its parent give is hidden.
    script.AnswerPopup("Discard").AnswerPopup("Alice");
    EXPECT_FALSE(menu.form.PopupMenu(menu.main));
    EXPECT_FALSE(menu.form.PopupMenu(menu.main));
    EXPECT_TRUE(menu.ran.empty());
    EXPECT_FALSE(drive::ChooseMenu(menu.form, "Discard"));
    menu.discard.SetEnabled(true);
    EXPECT_FALSE(drive::ChooseMenu(menu.form, "Discard")) << "the menu bar's hidden menu hides its items";
    menu.main.SetVisible(true);
    EXPECT_TRUE(drive::ChooseMenu(menu.form, "Discard"));
    EXPECT_EQ(menu.ran, std::vector<std::string>{"Discard"});
}

TEST(Menu, IndexedItemsLoadedAtRunTimeFollowTheirArrayInOrder) {
    Form form;
    Menu categories(form.Menus(), "Categories");
    // "After" is created before element 0, so in categories.Items() it comes ahead of every array
    // element.
    Menu after(categories, "After");
    ControlArray<Menu> items(LikeFirst<Menu>());
    auto first = std::make_unique<Menu>(categories, "(generic)", nullptr);
    first->SetTag("0");
    first->SetChecked(true);
    items.Place(0, std::move(first));
    // The first element was added at the end; put "After" behind it as a designed menu would be.
    std::vector<int> chosen;
    // OnLoaded runs for each Load and gives the new item a handler. The handler copies index by
    // value, so each item records its own number: choosing "Category 2" records 2.
    items.OnLoaded = [&](int index, Menu& item) {
        item.OnClick = [&chosen, index] { chosen.push_back(index); };
    };
    for (int i = 1; i <= 3; ++i) {
        // Load returns nullptr when it cannot create the element. ASSERT ends the test there, so
        // the pointer is never dereferenced while null.
        Menu* item = items.Load(i);
        ASSERT_NE(item, nullptr);
        EXPECT_TRUE(item->Visible()) << "a new menu item shows at once";
        item->SetCaption("Category " + std::to_string(i));
    }
    std::vector<std::string> captions;
    for (Menu* item : categories.Items())
        captions.push_back(item->Caption());
    // The loaded items are added after the last existing entry, in load order 1, 2, 3.
    EXPECT_EQ(captions,
              (std::vector<std::string>{"After", "(generic)", "Category 1", "Category 2", "Category 3"}));
    EXPECT_EQ(items(2)->Tag(), "0");
    EXPECT_TRUE(items(2)->Checked());
    EXPECT_EQ(items(2)->Index(), 2);
    EXPECT_TRUE(drive::ChooseMenu(form, "Category 2"));
    EXPECT_EQ(chosen, std::vector<int>{2});
    // Unloading element 2 takes it out of the parent's list as well, so the 5 entries drop to 4
    // and its caption can no longer be chosen.
    EXPECT_TRUE(items.Unload(2));
    EXPECT_EQ(categories.Items().size(), 4u);
    EXPECT_FALSE(drive::ChooseMenu(form, "Category 2"));
}

TEST(DialogSeams, ScriptedAnswersAreGivenInOrderAndMismatchesReported) {
    drive::DialogScript script;
    // Each Answer call queues one answer of its own kind, and each dialog call takes the next one.
    // For AskYesNoCancel, std::nullopt means Cancel; for AskInput it means the input was
    // cancelled.
    script.AnswerYesNo(true)
        .AnswerYesNoCancel(false)
        .AnswerYesNoCancel(std::nullopt)
        .AnswerInput("Bob")
        .AnswerInput(std::nullopt)
        .AnswerFile("C:\\games\\x.game")
        .AnswerColour(MakeColour(1, 2, 3));
    // ShowMessage uses no queued answer, but the script records its text in Messages.
    ShowMessage("Hello");
    EXPECT_TRUE(AskYesNo("Sure?"));
    EXPECT_EQ(AskYesNoCancel("Save?"), std::optional<bool>(false));
    EXPECT_EQ(AskYesNoCancel("Close?"), std::nullopt);
    EXPECT_EQ(AskInput("Name?", "Title"), std::optional<std::string>("Bob"));
    EXPECT_EQ(AskInput("Again?", "Title"), std::nullopt);
    EXPECT_EQ(ChooseFileToOpen(FileRequest{"Load", "Game Files|*.game", "", ""}),
              std::optional<std::string>("C:\\games\\x.game"));
    EXPECT_EQ(ChooseColour(0), std::optional<Colour>(MakeColour(1, 2, 3)));
    EXPECT_EQ(script.Messages(), std::vector<std::string>{"Hello"});
    // Questions holds the prompts of AskYesNo, AskYesNoCancel and AskInput, in call order. The
    // titles and the message text are not included.
    EXPECT_EQ(script.Questions(), (std::vector<std::string>{"Sure?", "Save?", "Close?", "Name?", "Again?"}));
    ASSERT_EQ(script.FileRequests().size(), 1u);
    EXPECT_EQ(script.FileRequests()[0].filter, "Game Files|*.game");
    EXPECT_TRUE(script.Problems().empty());

    // Out of answers, or the wrong kind next: the dialog is cancelled and the script says so.
    script.AnswerYesNo(true);
    // The next queued answer is a yes/no, not a file, so the chooser is cancelled and reports a
    // problem. AskYesNoCancel then finds no answer of its kind and is also cancelled. The yes/no
    // answer stays unused, which is the third problem.
    EXPECT_EQ(ChooseFileToSave(FileRequest{"Save", "", "", ""}), std::nullopt);
    EXPECT_EQ(AskYesNoCancel("Save?"), std::nullopt);
    EXPECT_EQ(script.Problems().size(), 3u) << "the unanswered chooser and question, and the unused answer";
}

TEST(DialogSeams, TheViewerOpensOnlyPlainFilesInsideTheProgramFolder) {
    // Case is ignored and backslashes are accepted: "games\\HELP.TXT" opens help.txt. An absolute
    // path inside the folder also opens. An executable, a folder, a missing file, a path climbing
    // out with "..", a path outside the folder and an empty path are all refused.
    testsupport::TempProgramFolder folder;
    folder.Write("games/help.txt", "help");
    folder.Write("games/run.sh", "#!/bin/sh\n");
    // Adding owner_exec makes run.sh executable, and being executable is why that case must be
    // refused.
    std::filesystem::permissions(folder.Path() + "/games/run.sh", std::filesystem::perms::owner_exec,
                                 std::filesystem::perm_options::add);
    const std::string outside = testing::TempDir() + "karvel-outside.txt";
    { std::ofstream(outside) << "x"; }
    drive::DialogScript script;
    struct Case {
        std::string path;
        bool opened;
    } cases[] = {
        {"games\\HELP.TXT", true},
        {folder.Path() + "/games/help.txt", true},
        {"games\\run.sh", false}, // executable
        {"games", false},         // a folder
        {"games\\missing.txt", false},
        {"..\\karvel-outside.txt", false},
        {outside, false},
        {"", false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(OpenDocument(c.path), c.opened) << c.path;
    // Only the two help.txt cases reach the viewer, so exactly two documents are recorded.
    ASSERT_EQ(script.Documents().size(), 2u);
    // The recorded path carries the file's real name, not the upper-case name typed in the first
    // case.
    EXPECT_EQ(std::filesystem::path(script.Documents()[0]).filename(), "help.txt");
    std::filesystem::remove(outside);
}

TEST(Menu, ItemsMayOutliveTheirForm) {
    auto form = std::make_unique<Form>();
    Menu file(form->Menus(), "File");
    Menu open(file, "Open");
    form->Show();
    // file and open are declared after the form and still exist once it is destroyed. Setting
    // visibility and captions must keep working, and file must still list its single item.
    form.reset();
    file.SetVisible(false);
    open.SetCaption("Open...");
    EXPECT_EQ(open.Caption(), "Open...");
    EXPECT_EQ(file.Items().size(), 1u);
}

// A button pressed on a window of the program is held until it is let go.
TEST(HeldButton, AButtonPressedOnAWindowIsHeldUntilLetGo) {
    Form form;
    // The form is given an area that contains both points the mouse uses below, 300,300 and
    // 450,300.
    form.Move(0, 0, 3000, 2000);
    form.Show();
    EXPECT_FALSE(PlayerHoldsMouseButton());
    ASSERT_TRUE(drive::MouseDown(form, 1, 0, 300, 300));
    EXPECT_TRUE(PlayerHoldsMouseButton());
    // Moving the mouse while the button is down keeps it held. Only MouseUp clears the hold.
    drive::MouseMove(form, 1, 0, 450, 300);
    EXPECT_TRUE(PlayerHoldsMouseButton());
    ASSERT_TRUE(drive::MouseUp(form, 1, 0, 450, 300));
    EXPECT_FALSE(PlayerHoldsMouseButton());
}
