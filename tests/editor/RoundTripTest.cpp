// A game made through the editor's controls is played by Karvel's own reader, and the editor
// gives back, unchanged, whatever it did not edit.
#include "EditorSupport.h"

#include "editor/DeckPropForm.h"

#include "state/GameMgmt.h"
#include "state/Model.h"
#include "state/OptionMgmt.h"
#include "state/PlayerMgmt.h"
#include "state/TableState.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>
#include <sstream>

using editortest::Editor;
using testing::HasSubstr;

namespace {

// Returns the row of the named file in File1, or -1 when no row has that name.
int FileIndex(const wizard::MainForm& w, const std::string& name) {
    for (int i = 0; i < w.File1->ListCount(); ++i)
        if (w.File1->List(i) == name) return i;
    return -1;
}

// FileIndex is asked again for each row, and only the row it returns is selected. A name that is
// not listed gives -1, which matches no row, so every row is cleared.
void SelectOnly(wizard::MainForm& w, const std::string& name) {
    for (int i = 0; i < w.File1->ListCount(); ++i)
        w.File1->SetSelected(i, i == FileIndex(w, name));
}

// Reads the definition as the game list starts a game.
bool LoadWithKarvel(const std::string& path) {
    // The model is reset first so that an earlier game's players and decks cannot mix into this
    // load. The result is that of LoadGameDefinition alone.
    Model().Reset();
    CurrentGameFile = path;
    InitGameOptions();
    LoadPlayerNames(path);
    return LoadGameDefinition(path);
}

// The destructor resets the model even when an ASSERT leaves the test early, so the next test
// starts from an empty model.
struct ModelReset {
    ~ModelReset() { Model().Reset(); }
};

TEST(WizardRoundTrip, AGameBuiltInTheEditorIsReadByKarvelAndSavedAgainUnchanged) {
    const ModelReset reset;
    Editor e;
    for (const char* image : {"a.bmp", "b.bmp", "back.bmp", "disc.bmp"})
        e.Write(std::string("pics/") + image, "");
    auto& w = e.window;

    w.NameTXT->SetText("Round");
    w.DirName->SetText("pics");
    // The description's line break is written as a literal "\n" within one line, as checked below.
    w.descTxt->SetText("Draw two cards.\r\nHighest power wins.");
    e.Forward();
    e.Type(*w.PlNum, "2");
    e.Type(*w.PLname[0], "Red");
    e.Type(*w.PLname[1], "Blue");
    e.Forward();
    e.Type(*w.CommDecksNum, "1");
    e.Forward();
    // UsePropOpt turns the property lists on. Back must return to the common decks' step so that
    // the deck can be filled.
    w.UsePropOpt->SetValue(1);
    e.Type(*w.pListName[0], "Combat");
    e.Type(*w.pName[0], "power");
    e.Back();
    EXPECT_EQ(w.CurrentStep, 3);

    e.Press(*w.ShowCommonDeck[0]);
    SelectOnly(w, "a.bmp");
    e.Press(*w.AddCards);
    SelectOnly(w, "b.bmp");
    e.Press(*w.AddCards);
    w.commonList->SetListIndex(0);
    editortest::drive::DoubleClick(*w.commonList, 300, 90);
    // a.bmp is given 2 copies and power 3. With b.bmp the deck has 2 entries and 3 cards, hence
    // "Cards: 2 (tot: 3)".
    w.CardDetail().CrdX->SetText("2");
    w.CardDetail().pName[0]->SetText("3");
    e.Press(*w.CardDetail().UpdateBtn);
    SelectOnly(w, "back.bmp");
    e.Press(*w.AddBack);
    SelectOnly(w, "disc.bmp");
    e.Press(*w.AddDiscard);
    e.Type(*w.DealCrds, "1");
    EXPECT_EQ(w.commLabel->Caption(), "Cards: 2 (tot: 3)");
    e.Save();

    // The path joins the folder with a backslash, as the reader is given it.
    const std::string path = e.folder.Path() + "\\Round.game";
    const std::string saved = e.Read("Round.game");
    EXPECT_THAT(saved, HasSubstr("description=Draw two cards.\\nHighest power wins.\r\n"));
    EXPECT_THAT(saved, HasSubstr("[PROP LISTS]\r\ntotal=1\r\nlist1=Combat,power\r\n"));
    // The streamed message is evaluated only when the check fails, and so only when the list is
    // not empty.
    EXPECT_TRUE(e.messages.Messages().empty()) << e.messages.Messages()[0];

    ASSERT_TRUE(LoadWithKarvel(path)) << saved;
    EXPECT_TRUE(e.messages.Messages().empty()) << e.messages.Messages()[0];
    EXPECT_EQ(Game.playerCount, 2);
    // Players are numbered from 1.
    EXPECT_EQ(Game.players[1].name, "Red");
    EXPECT_EQ(Game.players[2].name, "Blue");
    EXPECT_EQ(Game.deckCount, 1) << saved;
    EXPECT_EQ(Game.totalCards, 3);
    EXPECT_EQ(Game.decks[0].deal, 1);
    EXPECT_EQ(Game.decks[0].split, 0) << "a new deck is not split";
    int powered = 0;
    // Cards are numbered from 1 to totalCards. Both copies of a.bmp carry power=3, hence 2.
    for (int card = 1; card <= Game.totalCards; ++card)
        powered += Cards[card].image == "a.bmp" && Cards[card].properties == "power=3";
    EXPECT_EQ(powered, 2);

    // Opened again and saved again, step by step, the file stays as it is.
    Model().Reset();
    // A second window reopens the game by typing its name and pressing Return. It is driven by
    // clicks alone, so the file comes only from what this window reads and saves.
    wizard::MainForm again;
    again.Show();
    again.NameTXT->SetText("Round");
    again.NameTXT->SetFocus();
    editortest::drive::PressKey(again.Window(), platform::keys::kReturn);
    EXPECT_EQ(again.PLname[1]->Text(), "Blue");
    editortest::drive::Click(*again.SaveBtn);
    editortest::drive::Click(*again.NextStep);
    editortest::drive::Click(*again.NextStep);
    editortest::drive::Click(*again.ShowCommonDeck[0]);
    EXPECT_EQ(again.commLabel->Caption(), "Cards: 2 (tot: 3)");
    editortest::drive::Click(*again.SaveBtn);
    EXPECT_EQ(e.Read("Round.game"), saved);
    EXPECT_TRUE(e.messages.Messages().empty());
}

// An author makes a game from nothing: two players, a deck of the first player's own and a common
// deck, each saved once while still empty (as an author presses Save to see where things stand).
// Reopened and saved again it stays as built, and Karvel plays it so: the common deck stays whole.
TEST(WizardRoundTrip, ANewGameWithACommonAndAPlayersDeckPlaysAsBuiltAfterItIsReopenedAndSaved) {
    const ModelReset reset;
    Editor e;
    for (const char* image : {"a.bmp", "b.bmp", "r.bmp", "back.bmp", "disc.bmp"})
        e.Write(std::string("pics/") + image, "");
    auto& w = e.window;
    // Each deck is saved once while still empty, and the Check Phase window it brings up is
    // answered. The script lives only in that block, so the Save after the pictures and deal are
    // set must open no window.
    const auto fillDeck = [&](const std::vector<std::string>& cards, const std::string& deal) {
        {
            platform::testdriver::DialogScript script;
            script.AnswerModal([](platform::Form& form) { EXPECT_EQ(form.Caption(), "Check Phase"); });
            e.Save();
            EXPECT_TRUE(script.Problems().empty());
        }
        for (const std::string& card : cards) {
            SelectOnly(w, card);
            e.Press(*w.AddCards);
        }
        SelectOnly(w, "back.bmp");
        e.Press(*w.AddBack);
        SelectOnly(w, "disc.bmp");
        e.Press(*w.AddDiscard);
        e.Type(*w.DealCrds, deal);
        e.Save();
    };
    w.NameTXT->SetText("Duel");
    w.DirName->SetText("pics");
    e.Forward();
    e.Type(*w.PlNum, "2");
    e.Type(*w.PLname[0], "Red");
    e.Type(*w.PLname[1], "Blue");
    e.Press(*w.PL_data[0]);
    e.Type(*w.NumPLdecks, "1");
    e.Press(*w.ShowPlayerDeck[0]);
    // The player's deck gets one card and no deal.
    fillDeck({"r.bmp"}, "");
    // Two Backs lead from the player's deck to step 1, and Forward then skips to the common decks'
    // step, as asserted.
    e.Back();
    e.Back();
    e.Forward();
    ASSERT_EQ(w.CurrentStep, 3);
    e.Type(*w.CommDecksNum, "1");
    e.Press(*w.ShowCommonDeck[0]);
    fillDeck({"a.bmp", "b.bmp"}, "1");
    e.Back();
    e.Back();
    e.Back();
    ASSERT_EQ(w.CurrentStep, 0);
    e.Save();
    const std::string built = e.Read("Duel.game");
    // A new common deck is written with split=false and draw_facedown=false after its deal.
    EXPECT_THAT(built, HasSubstr("[COMMON 1]\r\ndecksize=2\r\nimg_back=back.bmp\r\nimg_discard=disc.bmp\r\n"
                                 "deal=1\r\nsplit=false\r\ndraw_facedown=false\r\n"));
    EXPECT_TRUE(e.messages.Messages().empty()) << e.messages.Messages()[0];

    {
        // The reopened window lives in its own block, so it is gone before the file is compared.
        wizard::MainForm again;
        again.Show();
        again.NameTXT->SetText("Duel");
        again.NameTXT->SetFocus();
        editortest::drive::PressKey(again.Window(), platform::keys::kReturn);
        const auto press = [](platform::CommandButton& button) { editortest::drive::Click(button); };
        press(*again.SaveBtn);
        press(*again.NextStep);
        press(*again.PL_data[0]);
        press(*again.ShowPlayerDeck[0]);
        // The player's deck shows one entry and one card, r.bmp.
        EXPECT_EQ(again.commLabel->Caption(), "Cards: 1 (tot: 1)");
        press(*again.SaveBtn);
        press(*again.PrevStep);
        press(*again.PrevStep);
        press(*again.NextStep);
        press(*again.ShowCommonDeck[0]);
        EXPECT_EQ(again.commLabel->Caption(), "Cards: 2 (tot: 2)");
        press(*again.SaveBtn);
    }
    EXPECT_EQ(e.Read("Duel.game"), built);

    ASSERT_TRUE(LoadWithKarvel(e.folder.Path() + "\\Duel.game")) << built;
    EXPECT_TRUE(e.messages.Messages().empty()) << e.messages.Messages()[0];
    EXPECT_EQ(Game.playerCount, 2);
    ASSERT_EQ(Game.deckCount, 2) << built;
    EXPECT_EQ(Game.totalCards, 3);
    // Common decks come first: deck 0 is the common one, deck 1 the first player's.
    EXPECT_EQ(Game.decks[0].owner, 0);
    EXPECT_EQ(Game.decks[0].split, 0) << "a new common deck is not split";
    EXPECT_EQ(Game.decks[0].deal, 1);
    EXPECT_EQ(Game.decks[1].owner, 1);
    int common = 0, red = 0;
    for (int card = 1; card <= Game.totalCards; ++card) {
        // Deck 0 with owner 0 is the common deck, which should hold a.bmp and b.bmp. Deck 1 with
        // owner 1 holds Red's r.bmp.
        common += Cards[card].deck == 0 && Cards[card].owner == 0;
        red += Cards[card].deck == 1 && Cards[card].owner == 1 && Cards[card].image == "r.bmp";
    }
    EXPECT_EQ(common, 2) << "the common deck's cards stay in it";
    EXPECT_EQ(red, 1);
}

TEST(WizardRoundTrip, AnEditOfAHandWrittenDefinitionKeepsEveryLineTheEditorDoesNotOwn) {
    Editor e;
    // The lines the editor has no control for must come back in place: external_hand, the player1
    // layout, rotate, effects, keys, the EXPANSION option, dice and the setup section.
    const std::string text = "[GAME]\r\nname=Hand\r\nplayers=2\r\ndirectory=pics\r\ncommon_decks=1\r\n"
                             "handSize=7\r\nexternal_hand=TRUE\r\nplayer1=0,0,3000,4000\r\n"
                             "[PLAYER 1]\r\nname=Red\r\n[PLAYER 2]\r\nname=Blue\r\n"
                             "[COMMON 1]\r\ndecksize=2\r\nrotate=0,90,180\r\n"
                             "card1=(x2)a.bmp,burn+heal,power=3,KEY1,EXPANSION\r\ncard2=b.bmp,,,KEY2\r\n"
                             "[EFFECTS]\r\nburn=ELIMINATE\r\nheal=SHOW_HAND\r\n[DICE]\r\ndice1=2d6\r\n"
                             "[OPTIONS]\r\noption1=EXPANSION\r\n[setup default]\r\ndeck1=100,100,900,600\r\n";
    e.Write("Hand.game", text);
    auto& w = e.window;
    e.OpenGame("Hand");
    e.Forward();
    e.Type(*w.PLname[0], "Crimson");
    e.Forward();
    e.Press(*w.ShowCommonDeck[0]);
    // Index 1 is the deck's second line, card2.
    w.SetCardEntry(1, "(x2)b.bmp");
    e.Save();
    // The expected text is the original with two replacements of equal spans: 8 characters are
    // "name=Red" and 11 are "card2=b.bmp". Every other byte must match.
    std::string expected = text;
    expected.replace(expected.find("name=Red"), 8, "name=Crimson");
    expected.replace(expected.find("card2=b.bmp"), 11, "card2=(x2)b.bmp");
    EXPECT_EQ(e.Read("Hand.game"), expected);
}

// A game opened, given a new name on the first step and saved is written whole under that name,
// whichever write comes first; Karvel plays the copy as it plays the game, which stays as it was.
TEST(WizardRoundTrip, AGameSavedUnderANewNameIsWrittenWholeAndPlaysAsTheGame) {
    const ModelReset reset;
    const std::string parlour =
        "[GAME]\r\nname=Parlour\r\ndescription=Tricks\r\nplayers=2\r\ndirectory=parlour\r\n"
        "common_decks=1\r\nhandSize=5\r\n[PLAYER 1]\r\nname=North\r\ndecks=1\r\n[PLAYER 2]\r\nname=South\r\n"
        "[COMMON 1]\r\ndecksize=2\r\nimg_back=back.bmp\r\nimg_discard=disc.bmp\r\ndeal=1\r\nsplit=false\r\n"
        "card1=(x3)a.bmp,,power=2\r\ncard2=b.bmp\r\n"
        "[DECK 1 PLAYER 1]\r\ndecksize=1\r\nimg_back=back.bmp\r\nimg_discard=disc.bmp\r\ncard1=n.bmp\r\n"
        "[DICE]\r\ndice1=2d6\r\n";
    struct Way {
        const char* name;
        std::function<void(Editor&)> write;
        int deal;
        // The deal field is the deal the copy's deck must have when Karvel reads it.
        bool saved; // the header was saved: the copy has its new name
    };
    // toDeck reaches the common deck's list and checks that it shows both entries of the game.
    const auto toDeck = [](Editor& e) {
        e.Forward();
        e.Forward();
        e.Press(*e.window.ShowCommonDeck[0]);
        ASSERT_EQ(e.window.commonList->ListCount(), 2) << "the deck shows as the game holds it";
    };
    // Save on step 0 writes the header, so the copy is renamed and keeps deal 1. The deck
    // properties window changes only draw_facedown and writes the copy without the header, so the
    // name stays Parlour. The edited deck's Save sets deal 2 and the new name.
    const Way ways[] = {
        {"Save on the first step", [](Editor& e) { e.Save(); }, 1, true},
        {"the deck's properties",
         [&](Editor& e) {
             toDeck(e);
             platform::testdriver::DialogScript script;
             script.AnswerModal(
                 [&](platform::Form&) { e.window.DeckProperties().DrawFacedownOpt->SetValue(1); });
             e.Press(*e.window.AdvancedProps);
         },
         1, false},
        {"Save of an edited deck",
         [&](Editor& e) {
             toDeck(e);
             e.Type(*e.window.DealCrds, "2");
             e.Save();
         },
         2, true},
    };
    for (const Way& way : ways) {
        SCOPED_TRACE(way.name);
        Editor e;
        e.Write("Parlour.game", parlour);
        for (const char* image : {"a.bmp", "b.bmp", "n.bmp", "back.bmp", "disc.bmp"})
            e.Write(std::string("parlour/") + image, "");
        e.OpenGame("Parlour");
        // Only the name box changes; each way then makes the first write.
        e.window.NameTXT->SetText("Parlour Two");
        way.write(e);
        EXPECT_EQ(e.Read("Parlour.game"), parlour) << "the game opened stays as it was";
        ASSERT_TRUE(e.Exists("Parlour Two.game"));
        // Every line of the game is in the copy, but for the name and what the way changed.
        const std::string copy = e.Read("Parlour Two.game");
        std::istringstream lines(parlour);
        // getline splits at "\n" and leaves each "\r", so each line is searched with its "\n"
        // appended. The name and deal lines are skipped because the ways may change them.
        for (std::string line; std::getline(lines, line);) {
            if (line.rfind("name=Parlour", 0) == 0 || line.rfind("deal=", 0) == 0) continue;
            EXPECT_THAT(copy, HasSubstr(line + "\n"));
        }
        EXPECT_THAT(copy, HasSubstr(way.saved ? "name=Parlour Two\r\n" : "name=Parlour\r\n"));

        const std::string path = e.folder.Path() + "\\Parlour Two.game";
        ASSERT_TRUE(LoadWithKarvel(path)) << e.Read("Parlour Two.game");
        // The copy keeps directory=parlour, where every deck picture was written.
        EXPECT_EQ(MissingDeckPicture(Game), "");
        EXPECT_EQ(Game.playerCount, 2);
        EXPECT_EQ(Game.deckCount, 2);
        // Five cards: three copies of a.bmp, b.bmp and the player's n.bmp.
        EXPECT_EQ(Game.totalCards, 5);
        EXPECT_EQ(Game.decks[0].deal, way.deal);
        EXPECT_TRUE(e.messages.Messages().empty()) << e.messages.Messages()[0];
    }
}

} // namespace
