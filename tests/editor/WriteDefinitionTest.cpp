// What saving writes into the game file: the keys of a new game in their order, nothing at all
// for a definition saved without an edit, and only the changed keys of an edited deck.
#include "EditorSupport.h"

#include "common/Helpers.h"
#include "editor/DeckPropForm.h"
#include "editor/DefinitionKeys.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>

using editortest::Editor;
using testing::ElementsAre;
using testing::HasSubstr;

namespace {

// The user walks from the first step to the common decks and opens one.
void ShowCommonDeck(Editor& e, int number) {
    // Two Forward presses walk from the first step to step 3, the list of common decks. A failed
    // ASSERT here returns only from this helper, so the calling test goes on and then fails on its
    // own checks.
    e.Forward();
    e.Forward();
    ASSERT_EQ(e.window.CurrentStep, 3);
    // The deck number counts from 1 and the buttons from 0, so deck 1 presses ShowCommonDeck[0].
    // Every deck, whatever its number, is shown on step 4.
    e.Press(*e.window.ShowCommonDeck[number - 1]);
    ASSERT_EQ(e.window.CurrentStep, 4);
}

// A one-character separator is cut in a pass of its own: it must cut as the general field
// functions do, empty fields and a trailing separator included.
TEST(WizardWrite, SplittingAtOneCharacterCutsAsTheFieldFunctions) {
    // Each text is split at each of three separators, and SplitAll must give exactly what
    // GetFields gives for CountFields fields. The cases cover empty text, a lone separator,
    // separators at both ends and doubled, a card line with an empty field, and runs of blanks
    // split at a space. The loop variables are std::string, so every literal becomes a string
    // before it is passed.
    for (const std::string text : {"", ",", "a", "a,b", ",a,,b,", "c1.gif,,power=1|suit=2,K1,", "a b  c "})
        for (const std::string separator : {",", " ", "|"}) {
            SCOPED_TRACE("\"" + text + "\" at \"" + separator + "\"");
            EXPECT_EQ(wizard::SplitAll(text, separator),
                      GetFields(text, CountFields(text, separator), separator));
        }
    // A card line always comes back as five fields. "a.gif,,p=1" holds three, so two empty strings
    // are added after "p=1".
    EXPECT_EQ(wizard::SplitCardFields("a.gif,,p=1"), (std::vector<std::string>{"a.gif", "", "p=1", "", ""}));
}

// The expected text shows the order of the keys: name, description, players, directory,
// common_decks, desktop, and then one "[Player n]" section per player with a blank line before it.
// common_decks=0 and an empty desktop are written though neither was typed. The CRLF typed into
// the description is stored as a literal backslash-n.
TEST(WizardWrite, ANewGameGetsItsKeysInTheirOrder) {
    Editor e;
    auto& w = e.window;
    w.NameTXT->SetText("Duel");
    e.Forward();
    e.Type(*w.PlNum, "2");
    e.Type(*w.PLname[0], "Red");
    e.Type(*w.PLname[1], "Blue");
    w.DirName->SetText("pics");
    w.descTxt->SetText("Two lines\r\nof rules");
    e.Save();
    EXPECT_EQ(e.Read("Duel.game"),
              "[GAME]\r\nname=Duel\r\ndescription=Two lines\\nof rules\r\nplayers=2\r\n"
              "directory=pics\r\ncommon_decks=0\r\ndesktop=\r\n\r\n[Player 1]\r\nname=Red\r\n"
              "\r\n[Player 2]\r\nname=Blue\r\n");
    EXPECT_TRUE(e.messages.Messages().empty());
    // An empty LastCheckReport means the check found nothing missing, so no Check Phase window had
    // to be answered.
    EXPECT_EQ(w.LastCheckReport, "") << "nothing is missing";
}

// The definition keeps spellings that a writer could easily normalise: a comment line, mixed-case
// section names, camelCase keys, players and common_decks set to 7 with gaps among the sections,
// card3 missing under lastCard, empty trailing fields, and sections that no step edits. %LONG%
// stands where HandWritten puts the long description.
const char* const kHandWritten =
    "; written by hand\r\n"
    "[GAME]\r\nname=Hand\r\n"
    "description=%LONG%\r\n"
    "players=7\r\ndirectory=pics\r\ncommon_decks=7\r\ndesktop=felt.jpg\r\nhandSize=5\r\n"
    "[PLAYER 1]\r\nname=Red\r\ndecks=1\r\n[player 2]\r\nname=Blue\r\n[PLAYER 7]\r\nname=Seventh\r\n"
    "[COMMON 1]\r\ndeckSize=5\r\nlastCard=4\r\nimg_back=back.bmp\r\nimg_discard=disc.bmp\r\n"
    "card1=(x2)a.bmp,burn,power=3,K1,opt\r\ncard2=b.bmp,,,,\r\ncard4=c.bmp\r\nviewDiscard=FALSE\r\n"
    "[DECK 1 PLAYER 1]\r\ndecksize=3\r\ncard1=x.bmp,,,,\r\ncard2=y.bmp\r\n"
    "[PROP LISTS]\r\ntotal=1\r\nlist1=Combat,power\r\n"
    "[REPORTS]\r\nnum_reports=1\r\nreport1=Power,SUM,ALL,FALSE,power\r\n"
    "[DICE]\r\ndice1=2d6\r\n[EFFECTS]\r\nburn=ELIMINATE\r\n[setup default]\r\nplayer1=0,0,1000,1000\r\n";

std::string HandWritten() {
    std::string text = kHandWritten;
    // 6 is the length of "%LONG%". The 300 characters that replace it are past the 254 at which
    // the check report warns that a value is read cut.
    text.replace(text.find("%LONG%"), 6, std::string(300, 'w'));
    return text;
}

// Every step is visited and saved in turn: the first step, a player's deck, a common deck, the
// property lists and a report, with Forward and Back between them. Nothing was edited, so the file
// must come back byte for byte, including the counts of 7 and the sections no step knows.
TEST(WizardWrite, SavingWithoutAnEditLeavesAnyDefinitionByteForByte) {
    Editor e;
    const std::string text = HandWritten();
    e.Write("Hand.game", text);
    e.Write("pics/a.bmp", "");
    auto& w = e.window;
    e.OpenGame("Hand");
    e.Save();
    e.Forward();
    e.Press(*w.PL_data[0]);
    e.Press(*w.ShowPlayerDeck[0]);
    e.Save();
    e.Back();
    e.Back();
    e.Forward();
    e.Press(*w.ShowCommonDeck[0]);
    // lastCard=4 with card3 missing gives three entries. The (x2) on card1 makes the total 2 + 1 +
    // 1 = 4.
    EXPECT_EQ(w.commLabel->Caption(), "Cards: 3 (tot: 4)");
    e.Save();
    e.Forward();
    e.Back();
    e.Back();
    e.Forward();
    EXPECT_EQ(w.CurrentStep, 6);
    e.Save();
    e.Press(*w.ShowReport[0]);
    e.Back();
    e.Back();
    // Each save and each move between steps must have written nothing.
    EXPECT_EQ(e.Read("Hand.game"), text);
    EXPECT_TRUE(e.messages.Messages().empty());
}

// Saved under a new name, with the deck shown, the game is copied as it is: the counts the window
// shows cut down, the long description and the lastCard deck stay as the file has them.
TEST(WizardWrite, AGameSavedUnderANewNameDiffersFromItInItsNameAlone) {
    Editor e;
    const std::string text = HandWritten();
    e.Write("Hand.game", text);
    e.Write("pics/a.bmp", "");
    e.OpenGame("Hand");
    e.window.NameTXT->SetText("Hand Copy");
    ShowCommonDeck(e, 1);
    EXPECT_EQ(e.window.commLabel->Caption(), "Cards: 3 (tot: 4)");
    e.Save();
    std::string copy = text;
    // 11 is the length of "name=Hand\r\n". The copy differs from the original only in that line,
    // and the original file must be left untouched.
    copy.replace(copy.find("name=Hand\r\n"), 11, "name=Hand Copy\r\n");
    EXPECT_EQ(e.Read("Hand Copy.game"), copy);
    EXPECT_EQ(e.Read("Hand.game"), text);
    EXPECT_TRUE(e.messages.Messages().empty());
}

// A five-card deck gets a changed count on card1 and loses two cards. The check then shows that
// decksize and card1 alone are rewritten; card1 keeps its effect, properties and other fields.
TEST(WizardWrite, AnEditedDeckRewritesOnlyItsChangedLinesAndKeepsTheFieldsItDoesNotEdit) {
    Editor e;
    e.Write("Deck.game",
            "[GAME]\r\nname=Deck\r\ncommon_decks=1\r\ndirectory=pics\r\n[COMMON 1]\r\ndecksize=5\r\n"
            "card1=a.bmp,burn,power=3,K1,opt\r\ncard2=b.bmp,,,,\r\ncard3=c.bmp\r\ncard4=d.bmp\r\n"
            "card5=e.bmp\r\n");
    auto& w = e.window;
    e.OpenGame("Deck");
    ShowCommonDeck(e, 1);
    w.SetCardEntry(0, "(x3)a.bmp");
    // The higher index goes first: e.bmp at index 4, then d.bmp at index 3. Removing index 3 first
    // would move e.bmp down to index 3.
    w.commonList->SetListIndex(4);
    e.Press(*w.RemoveCard);
    w.commonList->SetListIndex(3);
    e.Press(*w.RemoveCard);
    e.Save();
    EXPECT_EQ(e.Read("Deck.game"),
              "[GAME]\r\nname=Deck\r\ncommon_decks=1\r\ndirectory=pics\r\n[COMMON 1]\r\ndecksize=3\r\n"
              "card1=(x3)a.bmp,burn,power=3,K1,opt\r\ncard2=b.bmp,,,,\r\ncard3=c.bmp\r\n"
              "card4=d.bmp\r\ncard5=e.bmp\r\n")
        << "only the changed keys; lines above the new size stay";
    // The save before this one wrote "(x3)a.bmp", so going back to the file's first value is still
    // a change and gets written.
    w.SetCardEntry(0, "a.bmp");
    e.Save();
    EXPECT_THAT(e.Read("Deck.game"), HasSubstr("decksize=3\r\ncard1=a.bmp,burn,power=3,K1,opt\r\n"))
        << "an edit taken back after a save is saved too";
}

TEST(WizardWrite, CardsEditedOverSeveralSavesKeepTheirOtherFieldsAndTheirProperties) {
    Editor e;
    e.Write("Many.game",
            "[GAME]\r\nname=Many\r\ncommon_decks=1\r\ndirectory=pics\r\n[COMMON 1]\r\ndecksize=3\r\n"
            "card1=a.bmp,burn,power=3,K1,opt\r\ncard2=b.bmp\r\ncard3=c.bmp,,luck=1\r\n");
    e.Write("pics/d.bmp", "");
    auto& w = e.window;
    e.OpenGame("Many");
    ShowCommonDeck(e, 1);
    // The ids are taken before any edit. They stay with their cards after entries are removed or
    // added, so the removed third card can still be asked for its properties.
    const long first = w.CardId(0), second = w.CardId(1), third = w.CardId(2);
    // Only the third field of card1 changes, from "power=3" to "power=10|mana=2". "burn", "K1" and
    // "opt" are written back as they were.
    w.Deck.SetProperties(first, "power=10|mana=2");
    w.SetCardEntry(1, "(x2)b.bmp");
    w.commonList->SetListIndex(2);
    // Removing c.bmp brings decksize down to 2. Its card3 line stays in the file, above the new
    // size.
    e.Press(*w.RemoveCard);
    e.Save();
    EXPECT_EQ(e.Read("Many.game"),
              "[GAME]\r\nname=Many\r\ncommon_decks=1\r\ndirectory=pics\r\n[COMMON 1]\r\ndecksize=2\r\n"
              "card1=a.bmp,burn,power=10|mana=2,K1,opt\r\ncard2=(x2)b.bmp\r\n"
              "card3=c.bmp,,luck=1\r\n");
    EXPECT_EQ(w.Deck.Properties(first), "power=10|mana=2");
    EXPECT_EQ(w.Deck.Properties(third), "luck=1") << "a card taken off the list keeps what it had";

    // The second save starts from what the first one wrote.
    e.Press(*w.SelectAll);
    // d.bmp is the only picture in the folder, so SelectAll and AddCards add one entry. It takes
    // the card3 line, replacing c.bmp and luck=1 with d.bmp and its own properties.
    e.Press(*w.AddCards);
    ASSERT_EQ(w.commonList->ListCount(), 3);
    w.Deck.SetProperties(w.CardId(2), "power=1");
    w.SetCardEntry(0, "(x3)a.bmp");
    // b.bmp never had properties, so clearing them leaves card2 as "(x2)b.bmp" with no fields
    // added.
    w.Deck.SetProperties(second, "");
    e.Save();
    const std::string saved =
        "[GAME]\r\nname=Many\r\ncommon_decks=1\r\ndirectory=pics\r\n[COMMON 1]\r\ndecksize=3\r\n"
        "card1=(x3)a.bmp,burn,power=10|mana=2,K1,opt\r\ncard2=(x2)b.bmp\r\n"
        "card3=d.bmp,,power=1\r\n";
    EXPECT_EQ(e.Read("Many.game"), saved);
    // Setting each card's properties to the value they already hold must not count as an edit, so
    // the third save writes the same text again.
    for (const long id : {first, second, w.CardId(2)})
        w.Deck.SetProperties(id, w.Deck.Properties(id));
    e.Save();
    EXPECT_EQ(e.Read("Many.game"), saved) << "properties set to what they were change nothing";
    // Back and the deck button read the deck again from the file. The properties must therefore
    // have been written, not only kept in memory.
    e.Back();
    e.Press(*w.ShowCommonDeck[0]);
    EXPECT_EQ(w.Deck.Properties(w.CardId(0)), "power=10|mana=2");
    EXPECT_EQ(w.Deck.Properties(w.CardId(2)), "power=1");
    EXPECT_TRUE(e.messages.Messages().empty());
}

// The file has no [COMMON 1] section, so the deck is written whole. The defaults come first (empty
// discard image and deal, split and draw_facedown false), then the cards. card2 has no properties
// and is written as the bare picture name.
TEST(WizardWrite, ANewDeckIsWrittenWithItsDefaultsAndItsCardsProperties) {
    Editor e;
    e.Write("New.game", "[GAME]\r\ncommon_decks=1\r\ndirectory=pics\r\n[PLAYER 1]\r\nname=Red\r\n");
    e.Write("pics/a.bmp", "");
    e.Write("pics/b.bmp", "");
    auto& w = e.window;
    e.OpenGame("New");
    ShowCommonDeck(e, 1);
    e.Press(*w.SelectAll);
    e.Press(*w.AddCards);
    w.SetCardEntry(0, "(x2)a.bmp");
    w.Deck.SetProperties(w.CardId(0), "power=3");
    // With the second picture deselected, AddBack takes only a.bmp as the deck's back image.
    w.File1->SetSelected(1, false);
    e.Press(*w.AddBack);
    e.Save();
    EXPECT_THAT(e.Read("New.game"), HasSubstr("[COMMON 1]\r\ndecksize=2\r\nimg_back=a.bmp\r\nimg_discard=\r\n"
                                              "deal=\r\nsplit=false\r\ndraw_facedown=false\r\n"
                                              "card1=(x2)a.bmp,,power=3\r\ncard2=b.bmp\r\n"));
}

// The user presses "Save" on a deck without a back or discard image: the check report that
// says so is read and closed.
void SaveThroughTheCheck(Editor& e) {
    // The script lives only for this helper. Its modal answer checks that the window shown by the
    // save is the check report. A save that shows no modal window leaves that check unrun.
    platform::testdriver::DialogScript script;
    script.AnswerModal([](platform::Form& form) { EXPECT_EQ(form.Caption(), "Check Phase"); });
    e.Save();
    EXPECT_TRUE(script.Problems().empty());
    EXPECT_TRUE(script.Messages().empty());
}

TEST(WizardWrite, ADeckTheFileLacksWritesNothingUntilItHoldsSomethingAndThenItsDefaults) {
    Editor e;
    const std::string text = "[GAME]\r\nname=New\r\nplayers=1\r\ndirectory=pics\r\ncommon_decks=2\r\n"
                             "[PLAYER 1]\r\nname=Red\r\n";
    e.Write("New.game", text);
    e.Write("pics/a.bmp", "");
    auto& w = e.window;
    e.OpenGame("New");
    ShowCommonDeck(e, 1);
    // Saved twice, walked to the next deck and back, saved again: nobody touched the decks.
    SaveThroughTheCheck(e);
    // The deck is new to the file and still empty, so no save and no move between decks may add a
    // section.
    SaveThroughTheCheck(e);
    e.Forward();
    SaveThroughTheCheck(e);
    e.Back();
    SaveThroughTheCheck(e);
    e.Back();
    ASSERT_EQ(w.CurrentStep, 3);
    // After four saves and two moves, the file is exactly as it was written.
    EXPECT_EQ(e.Read("New.game"), text);

    // Cards added after the empty saves: the deck is new to the file and is neither split nor
    // drawn face down.
    e.Press(*w.ShowCommonDeck[0]);
    e.Press(*w.SelectAll);
    e.Press(*w.AddCards);
    SaveThroughTheCheck(e);
    // The second deck: the deck property window chose to draw it face down before it had cards.
    e.Forward();
    platform::testdriver::DialogScript script;
    // The deck property window is answered by turning face-down drawing on while it is open,
    // before deck 2 has any cards.
    script.AnswerModal([&](platform::Form&) { w.DeckProperties().DrawFacedownOpt->SetValue(1); });
    e.Press(*w.AdvancedProps);
    e.Press(*w.SelectAll);
    e.Press(*w.AddCards);
    // Back from deck 2 writes that deck with no Save pressed. draw_facedown=true comes first in
    // its section, ahead of the keys written with the cards.
    e.Back();
    EXPECT_EQ(e.Read("New.game"), text +
                                      "\r\n[COMMON 1]\r\ndecksize=1\r\nimg_back=\r\nimg_discard=\r\ndeal=\r\n"
                                      "split=false\r\ndraw_facedown=false\r\ncard1=a.bmp\r\n"
                                      "\r\n[COMMON 2]\r\ndraw_facedown=true\r\ndecksize=1\r\nimg_back=\r\n"
                                      "img_discard=\r\ndeal=\r\nsplit=false\r\ncard1=a.bmp\r\n");
    EXPECT_TRUE(script.Problems().empty());
}

// Each header differs: the same name, another name, a different key spelling with blanks and case,
// and no name at all. In every case the file's name must become Alpha.
TEST(WizardWrite, SaveWritesTheGamesNameWhereTheFileHoldsAnotherOrNone) {
    struct Case {
        const char* header; // the [GAME] lines before players
        const char* saved;  // the same lines after Save
    };
    const Case cases[] = {
        {"name=Alpha\r\n", "name=Alpha\r\n"},
        {"name=Beta\r\n", "name=Alpha\r\n"},
        {"NAME = alpha\r\n", "NAME=Alpha\r\n"},
        {"", ""},
    };
    for (const Case& c : cases) {
        Editor e;
        const std::string rest = "players=1\r\ndirectory=pics\r\n";
        // The file is named Alpha.game, so Alpha is the game's name whatever its name line says.
        e.Write("Alpha.game", "[GAME]\r\n" + std::string(c.header) + rest + "[PLAYER 1]\r\nname=Red\r\n");
        e.OpenGame("Alpha");
        e.Save();
        // When the header has no name line, Save adds one after directory. When the header has
        // one, it is rewritten in place, keeping the key's spelling ("NAME") but not the blanks
        // around "=".
        const std::string name = *c.header ? "" : "name=Alpha\r\n";
        EXPECT_EQ(e.Read("Alpha.game"),
                  "[GAME]\r\n" + std::string(c.saved) + rest + name + "[PLAYER 1]\r\nname=Red\r\n")
            << c.header;
        EXPECT_TRUE(e.messages.Messages().empty());
    }
}

TEST(WizardWrite, AnImageWhoseNameWouldBreakItsCardLineIsNotAdded) {
    Editor e;
    // a,b.bmp is refused with a message because its comma would split the card line into other
    // fields. c.bmp is added as the only entry.
    e.Write("Comma.game", "[GAME]\r\ncommon_decks=1\r\ndirectory=pics\r\n");
    e.Write("pics/a,b.bmp", "");
    e.Write("pics/c.bmp", "");
    auto& w = e.window;
    e.OpenGame("Comma");
    ShowCommonDeck(e, 1);
    e.Press(*w.SelectAll);
    e.Press(*w.AddCards);
    EXPECT_THAT(e.messages.Messages(),
                ElementsAre("The image a,b.bmp has a \",\" in its name, which would break its card line"));
    ASSERT_EQ(w.CardEntries().size(), 1u);
    EXPECT_EQ(w.CardEntries()[0].text, "c.bmp");
}

// Only the card's picture changes. The saved text gains no split or draw_facedown line, because
// the deck is already in the file; the keys a new deck gets are not added to it.
TEST(WizardWrite, AnExistingDeckKeepsItsSplitAndFaceDownChoice) {
    Editor e;
    e.Write("Old.game",
            "[GAME]\r\nname=Old\r\ncommon_decks=1\r\n[COMMON 1]\r\ndecksize=1\r\ncard1=a.bmp\r\n");
    auto& w = e.window;
    e.OpenGame("Old");
    ShowCommonDeck(e, 1);
    w.SetCardEntry(0, "z.bmp");
    e.Save();
    EXPECT_EQ(e.Read("Old.game"),
              "[GAME]\r\nname=Old\r\ncommon_decks=1\r\n[COMMON 1]\r\ndecksize=1\r\ncard1=z.bmp\r\n");
}

// The deck has deckSize=6 and lastCard=4, with card3 missing. Removing b.bmp leaves (x3)a.bmp and
// d.bmp, written as card1 and card2 with no gap, so lastCard=2. deckSize becomes the card total, 3
// + 1 = 4. The old card4 line is left where it was.
TEST(WizardWrite, ALastCardDeckIsWrittenWithoutGapsAndItsNewLineCount) {
    Editor e;
    e.Write("Last.game", "[GAME]\r\nname=Last\r\ncommon_decks=1\r\n[COMMON 1]\r\ndeckSize=6\r\nlastCard=4\r\n"
                         "card1=(x3)a.bmp\r\ncard2=b.bmp\r\ncard4=d.bmp\r\n");
    auto& w = e.window;
    e.OpenGame("Last");
    ShowCommonDeck(e, 1);
    ASSERT_EQ(w.commonList->ListCount(), 3) << "a missing line under lastCard makes no entry";
    w.commonList->SetListIndex(1);
    e.Press(*w.RemoveCard);
    e.Save();
    EXPECT_EQ(e.Read("Last.game"),
              "[GAME]\r\nname=Last\r\ncommon_decks=1\r\n[COMMON 1]\r\ndeckSize=4\r\nlastCard=2\r\n"
              "card1=(x3)a.bmp\r\ncard2=d.bmp\r\ncard4=d.bmp\r\n");
}

// DeckData is loaded straight from the file, without the window. The card1 value is read with its
// blanks and quotes removed, so its picture is "a.bmp" and its properties "power=1". The second
// section, named in lower case, is not read, so card3 stays an empty entry.
TEST(WizardWrite, ADeckFindsItsCardLinesAsTheTableLooksThemUp) {
    Editor e;
    // Key names match without regard to case, the first of two spellings wins, a number with a
    // leading zero or past the deck size names no line.
    e.Write("Keys.game", "[GAME]\r\ncommon_decks=1\r\n[COMMON 1]\r\ndecksize=4\r\n"
                         "CARD2=b.bmp,,power=2\r\ncard02=zero.bmp\r\ncard1= \"a.bmp,fx,power=1\" \r\n"
                         "Card2=late.bmp\r\ncard5=five.bmp\r\ncard=none.bmp\r\ncard4x=x.bmp\r\n"
                         "card4=d.bmp\r\n[common 1]\r\ncard3=hidden.bmp\r\n");
    wizard::DeckData deck;
    deck.Load("Keys.game", "COMMON 1");
    std::vector<std::string> texts;
    for (const wizard::DeckEntry& entry : deck.LoadedEntries())
        texts.push_back(entry.text);
    EXPECT_THAT(texts, ElementsAre("a.bmp", "b.bmp", "", "d.bmp"));
    EXPECT_EQ(deck.Properties(deck.LoadedEntries()[0].id), "power=1");
    EXPECT_EQ(deck.Properties(deck.LoadedEntries()[1].id), "power=2");

    // Under lastCard, lines after a higher number and missing ones: the cards still come by number.
    e.Write("Late.game",
            "[GAME]\r\ncommon_decks=1\r\n[COMMON 1]\r\nlastCard=5\r\n"
            "card2=b.bmp,,power=2,K\r\ncard5=e.bmp,x\r\ncard1=a.bmp,,power=1\r\ncard4=d.bmp\r\n");
    // Loading again into the same DeckData replaces the entries of Keys.game.
    deck.Load("Late.game", "COMMON 1");
    texts.clear();
    std::vector<std::string> properties;
    for (const wizard::DeckEntry& entry : deck.LoadedEntries()) {
        texts.push_back(entry.text);
        properties.push_back(deck.Properties(entry.id));
    }
    // e.bmp's "x" is its second field, not its properties, so its properties are empty like
    // d.bmp's. The missing card3 makes no entry.
    EXPECT_THAT(texts, ElementsAre("a.bmp", "b.bmp", "d.bmp", "e.bmp"));
    EXPECT_THAT(properties, ElementsAre("power=1", "power=2", "", ""));
}

TEST(WizardWrite, ADeckOfMoreCardsThanAGameHoldsIsRefusedAndLeftAlone) {
    Editor e;
    // COMMON 1 has decksize=501 and no card lines of its own; the 500 lines the loop appends all
    // belong to COMMON 2. Lines missing below the size still count, so COMMON 1 has 501 card lines
    // and is refused, while COMMON 2 is full.
    std::string text = "[GAME]\r\nname=Huge\r\ncommon_decks=2\r\n"
                       "[COMMON 1]\r\ndecksize=501\r\n[COMMON 2]\r\ndecksize=500\r\n";
    for (int k = 1; k <= 500; ++k)
        text += "card" + std::to_string(k) + "=c" + std::to_string(k) + ".bmp\r\n";
    e.Write("Huge.game", text);
    e.Write("pics/x.bmp", "");
    auto& w = e.window;
    e.OpenGame("Huge");
    w.DirName->SetText("pics");
    ShowCommonDeck(e, 1);
    EXPECT_THAT(e.messages.Messages(), ElementsAre(HasSubstr("has 501 card lines")));
    EXPECT_EQ(w.commonList->ListCount(), 0);
    // NextStep moves on to the second common deck, at CurrentIndex 2. That deck loads all 500 of
    // its cards.
    e.Press(*w.NextStep);
    EXPECT_EQ(w.CurrentIndex, 2);
    EXPECT_EQ(w.commonList->ListCount(), 500);
    e.messages.Clear();
    w.File1->SetSelected(0, true);
    e.Press(*w.AddCards);
    // A deck of 500 takes no further card. The message replaces the add, and the list keeps 500
    // entries.
    EXPECT_THAT(e.messages.Messages(), ElementsAre("A deck holds at most 500 cards"));
    EXPECT_EQ(w.commonList->ListCount(), 500);
    w.DirName->SetText("");
    e.Save();
    // Neither the refused deck nor the full one may be rewritten.
    EXPECT_EQ(e.Read("Huge.game"), text) << "the refused deck and the full one are as they were";
}

TEST(WizardWrite, PropertyListsBeyondTheBoxesAreKeptWithAMessage) {
    // One case has five lists; the other has a single list of seven properties. Both times the
    // file holds more than the step's boxes show, so the lists are kept as they are and one
    // message is given.
    for (const std::string lists :
         {"total=5\r\nlist1=A,a\r\nlist2=B,b\r\nlist3=C,c\r\nlist4=D,d\r\nlist5=E,e\r\n",
          "total=1\r\nlist1=A,a,b,c,d,e,f,g\r\n"}) {
        Editor e;
        const std::string text = "[GAME]\r\nname=Lists\r\nplayers=1\r\ndirectory=pics\r\n"
                                 "[PLAYER 1]\r\nname=Red\r\n[PROP LISTS]\r\n" +
                                 lists;
        e.Write("Lists.game", text);
        auto& w = e.window;
        e.OpenGame("Lists");
        e.Forward();
        e.Forward();
        e.Forward();
        ASSERT_EQ(w.CurrentStep, 6);
        EXPECT_EQ(e.messages.Messages().size(), 1u) << lists;
        w.pListName[0]->SetText("Changed");
        w.UsePropOpt->SetValue(0);
        e.Back();
        EXPECT_EQ(w.CurrentStep, 3);
        // Renaming the first list and turning the lists off are not written, because the lists the
        // file holds are kept whole. Back from the property lists returns to step 3.
        EXPECT_EQ(e.Read("Lists.game"), text) << lists;
        // Told once for the game opened, not at every visit of the step; opened again, told again.
        e.Forward();
        e.Save();
        e.Back();
        e.Forward();
        // Saving and visiting the step again add no message.
        EXPECT_EQ(e.messages.Messages().size(), 1u) << lists;
        EXPECT_EQ(e.Read("Lists.game"), text) << lists;
        e.Back();
        e.OpenGame("Lists");
        e.Forward();
        // Opening the game again gives the message a second time, bringing the total to two.
        EXPECT_EQ(e.messages.Messages().size(), 2u) << lists;
    }
}

TEST(WizardWrite, PropertyListsAreWrittenInTheOrderOfTheirBoxes) {
    Editor e;
    auto& w = e.window;
    w.NameTXT->SetText("Props");
    e.Forward();
    e.Forward();
    e.Forward();
    w.UsePropOpt->SetValue(1);
    w.pListName[0]->SetText("Combat");
    w.pName[0]->SetText("power");
    w.pName[1]->SetText("defence");
    w.pListName[2]->SetText("Magic");
    // pName[12] is the first property box of the third list, pListName[2]. The empty second list
    // is not written, so Magic is saved as list2.
    w.pName[12]->SetText("mana");
    e.Back();
    EXPECT_EQ(e.Read("Props.game"),
              "[PROP LISTS]\r\ntotal=2\r\nlist1=Combat,power,defence\r\nlist2=Magic,mana\r\n");
    e.Forward();
    w.UsePropOpt->SetValue(0);
    e.Back();
    // With the lists turned off, total becomes 0, but the list lines stay in the file.
    EXPECT_EQ(e.Read("Props.game"),
              "[PROP LISTS]\r\ntotal=0\r\nlist1=Combat,power,defence\r\nlist2=Magic,mana\r\n");
    e.Forward();
    w.UsePropOpt->SetValue(1);
    w.pName[1]->SetText("a,b");
    e.Back();
    // The comma in "a,b" would split the list line, so Back stays on the step with a single
    // message.
    EXPECT_EQ(w.CurrentStep, 6) << "a name that would break its line is refused";
    EXPECT_EQ(e.messages.Messages().size(), 1u);

    // A card chooses its list by name: a second list of one name could never be chosen.
    w.pListName[0]->SetText("Combat");
    w.pName[0]->SetText("power");
    w.pName[1]->SetText("defence");
    w.pListName[2]->SetText("Combat");
    w.pName[12]->SetText("mana");
    e.messages.Clear();
    e.Back();
    EXPECT_EQ(w.CurrentStep, 6);
    e.Save();
    // Back and Save each refuse the duplicate, which is why the message appears twice.
    EXPECT_THAT(e.messages.Messages(), ElementsAre("Two property lists may not have the same name: Combat",
                                                   "Two property lists may not have the same name: Combat"));
    EXPECT_THAT(e.Read("Props.game"), HasSubstr("[PROP LISTS]\r\ntotal=0\r\n"))
        << "the lists are not written";
    // The file gives a value back without the blanks around it: names that differ by them are one.
    for (const char* blanked : {" Combat", "Combat ", "\tCombat  "}) {
        w.pListName[2]->SetText(blanked);
        e.messages.Clear();
        e.Back();
        EXPECT_EQ(w.CurrentStep, 6) << blanked;
        EXPECT_THAT(e.messages.Messages(),
                    ElementsAre("Two property lists may not have the same name: Combat"))
            << blanked;
    }
    EXPECT_THAT(e.Read("Props.game"), HasSubstr("[PROP LISTS]\r\ntotal=0\r\n"));
    // A distinct name lets Back write the lists, with total=2.
    w.pListName[2]->SetText("Magic");
    e.Back();
    EXPECT_THAT(e.Read("Props.game"),
                HasSubstr("total=2\r\nlist1=Combat,power,defence\r\nlist2=Magic,mana\r\n"));
}

TEST(WizardWrite, AFailedWriteSaysSoAndKeepsTheWindow) {
    Editor e;
    // A folder named Locked.game takes the place of the game file, so the save cannot write it.
    std::filesystem::create_directories(e.folder.Path() + "/Locked.game");
    auto& w = e.window;
    w.NameTXT->SetText("Locked");
    w.DirName->SetText("pics");
    e.Type(*w.PlNum, "1");
    e.Type(*w.PLname[0], "Red");
    e.Save();
    EXPECT_THAT(e.messages.Messages(), ElementsAre("The game file Locked.game could not be written"));
    EXPECT_TRUE(w.Window().Visible());
}

// A file the program can read but not replace: the name leaves no room in the folder for the
// file written beside it before it takes the old one's place.
TEST(WizardWrite, AFailedSaveIsToldOnceByTheGamesFileNameWhereverItHappens) {
    // The name is 245 characters, so the game file's name is 250 characters with ".game". Each
    // case makes one edit at its step and then presses a button that writes, so every way of
    // saving meets the same failure.
    const std::string name(245, 'L');
    const std::string text =
        "[GAME]\r\nname=" + name +
        "\r\nplayers=1\r\ndirectory=pics\r\ncommon_decks=2\r\n[PLAYER 1]\r\nname=Red\r\n"
        "[COMMON 1]\r\ndecksize=1\r\nimg_back=b.bmp\r\nimg_discard=d.bmp\r\ncard1=a.bmp\r\n"
        "[PROP LISTS]\r\ntotal=1\r\nlist1=Combat,power\r\n";
    struct Case {
        const char* what;
        int step;                         // where the edit is made
        std::function<void(Editor&)> act; // the press that writes
    };
    const Case cases[] = {
        {"Save on the first step", 0, [](Editor& e) { e.Save(); }},
        {"Save on a deck", 4, [](Editor& e) { e.Save(); }},
        {"Forward from a deck", 4, [](Editor& e) { e.Forward(); }},
        {"Save on the property lists", 6, [](Editor& e) { e.Save(); }},
        {"Back from the property lists", 6, [](Editor& e) { e.Back(); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Editor e;
        e.Write(name + ".game", text);
        auto& w = e.window;
        e.OpenGame(name);
        e.Forward();
        e.Forward();
        // Step 0 is reached by going back twice from step 3. A deck is shown by its button, and
        // the property lists by a third Forward.
        if (c.step == 0) {
            e.Back();
            e.Back();
            w.descTxt->SetText("Edited");
        } else if (c.step == 4) {
            e.Press(*w.ShowCommonDeck[0]);
            w.SetCardEntry(0, "(x2)a.bmp");
        } else {
            e.Forward();
            w.pName[1]->SetText("defence");
        }
        ASSERT_EQ(w.CurrentStep, c.step);
        ASSERT_TRUE(e.messages.Messages().empty());
        c.act(e);
        EXPECT_THAT(e.messages.Messages(),
                    ElementsAre("The game file " + name + ".game could not be written"));
        EXPECT_EQ(w.CurrentStep, c.step) << "a failed write keeps the window where it was";
        // The file must not be touched by the failed write.
        EXPECT_EQ(e.Read(name + ".game"), text);
    }
}

// The user presses "Save"; the check report shown on the way ("" when none was shown).
std::string SaveReadingTheCheckReport(Editor& e) {
    std::string report;
    platform::testdriver::DialogScript script;
    // The report is copied while the check window is open. If no modal window shows, report stays
    // "", which is what the callers take as "no report".
    script.AnswerModal([&](platform::Form& form) {
        EXPECT_EQ(form.Caption(), "Check Phase");
        report = e.window.LastCheckReport;
    });
    e.Save();
    return report;
}

TEST(WizardWrite, TheCheckReportListsWhatIsMissingOrTooBigAndTheFileIsSavedAnyway) {
    Editor e;
    auto& w = e.window;
    std::string report;
    const auto saveReading = [&] { report = SaveReadingTheCheckReport(e); };
    e.Type(*w.PlNum, "2");
    e.Type(*w.PLname[0], "Red");
    saveReading();
    EXPECT_EQ(report, "** Missing or incorrect information **\r\n\r\n- Missing game name\r\n"
                      "- Missing directory name\r\n- No Name specified for player #2");
    // Without a game name there is no file name, so nothing at all is written to the folder.
    EXPECT_TRUE(std::filesystem::is_empty(e.folder.Path())) << "without a name nothing is written";

    e.Write("Big.game", "[GAME]\r\nplayers=2\r\ndirectory=pics\r\ncommon_decks=1\r\n"
                        "[Player 1]\r\nname=Red\r\ndecks=6\r\n[Player 2]\r\ndecks=6\r\n");
    {
        // What was typed for the game without a name is dropped, as the author agrees.
        testsupport::QuestionScript drop({true});
        // The question about the unsaved work of the game with no name is answered Yes, so its
        // work is dropped and Big opens.
        e.OpenGame("Big");
        EXPECT_EQ(drop.Questions().size(), 1u);
    }
    w.descTxt->SetText(std::string(300, 'd'));
    w.PLname[1]->SetText("Blue");
    // The deck count is 6 + 6 player decks plus 1 common deck, which is 13, one more than the 12
    // the report allows.
    e.Forward();
    e.Forward();
    e.Press(*w.ShowCommonDeck[0]);
    e.messages.Clear();
    saveReading();
    EXPECT_EQ(report, "** Missing or incorrect information **\r\n\r\n"
                      "- No back image specified for  common deck #1\r\n"
                      "- No discard image specified for  common deck #1\r\n"
                      "- The value of description in [GAME] is longer than 254 characters and will be "
                      "read cut\r\n- The game has 13 decks; Karvel plays at most 12");
    const std::string saved = e.Read("Big.game");
    EXPECT_THAT(saved, HasSubstr("description=" + std::string(300, 'd') + "\r\n")) << "saved all the same";
    // Player 2's name, which the file lacked, is added after the player's existing decks line.
    EXPECT_THAT(saved, HasSubstr("[Player 2]\r\ndecks=6\r\nname=Blue\r\n"));
    EXPECT_TRUE(e.messages.Messages().empty());
}

TEST(WizardWrite, TheCheckReportCountsTheCardsOfEveryDeckAsTheTableDoes) {
    Editor e;
    auto& w = e.window;
    // 300 + 2 (a missing line is a card) + 150 (lastCard skips the missing line) + 49 = 501.
    e.Write("Full.game",
            "[GAME]\r\nname=Full\r\nplayers=1\r\ndirectory=pics\r\ncommon_decks=3\r\n"
            "[PLAYER 1]\r\nname=Red\r\ndecks=1\r\n"
            "[COMMON 1]\r\ndecksize=1\r\nimg_back=b.bmp\r\nimg_discard=d.bmp\r\n"
            "card1=(x300)a.bmp,,power=1\r\n"
            "[COMMON 2]\r\ndecksize=2\r\nimg_back=b.bmp\r\nimg_discard=d.bmp\r\ncard2=(x0)z.bmp\r\n"
            "[COMMON 3]\r\nlastCard=3\r\ncard1=(x100)a.bmp\r\ncard3=(x50)c.bmp\r\n"
            "[DECK 1 PLAYER 1]\r\ndecksize=1\r\ncard1=(x49)p.bmp\r\n");
    for (const char* picture : {"a", "b", "c", "d", "p", "z"})
        e.Write("pics/" + std::string(picture) + ".bmp", "");
    std::string report;
    const auto saveReading = [&] { report = SaveReadingTheCheckReport(e); };
    e.OpenGame("Full");
    saveReading();
    EXPECT_EQ(
        report,
        "** Missing or incorrect information **\r\n\r\n- The game has 501 cards; Karvel plays at most 500");
    // Removing the first entry of deck 2 brings the total under 500, so the next report is empty.
    ShowCommonDeck(e, 2);
    w.commonList->SetListIndex(0);
    e.Press(*w.RemoveCard);
    saveReading();
    EXPECT_EQ(report, "") << "the deck shown counts as its list holds it";
    // Setting the remaining entry to (x2) brings the total back to 501. The report returns and the
    // deck is saved anyway.
    w.SetCardEntry(0, "(x2)z.bmp");
    saveReading();
    EXPECT_EQ(
        report,
        "** Missing or incorrect information **\r\n\r\n- The game has 501 cards; Karvel plays at most 500");
    EXPECT_THAT(e.Read("Full.game"),
                HasSubstr("[COMMON 2]\r\ndecksize=1\r\nimg_back=b.bmp\r\nimg_discard=d.bmp\r\n"
                          "card2=(x0)z.bmp\r\ncard1=(x2)z.bmp\r\n"))
        << "saved all the same";
}

// Seven common decks and seven players owning 43 decks: the boxes show six of each, and the
// report speaks of what the file holds until the author types another count.
TEST(WizardWrite, TheCheckReportCountsTheDecksTheFileHoldsWhereTheBoxesShowThemClamped) {
    Editor e;
    auto& w = e.window;
    std::string text = "[GAME]\r\nname=Crowd\r\nplayers=7\r\ndirectory=pics\r\ncommon_decks=7\r\n";
    for (int p = 1; p <= 7; ++p)
        text += "[PLAYER " + std::to_string(p) + "]\r\nname=Seat" + std::to_string(p) +
                "\r\ndecks=" + (p == 7 ? "7" : "6") + "\r\n";
    e.Write("Crowd.game", text);
    e.OpenGame("Crowd");
    const std::string head = "** Missing or incorrect information **\r\n\r\n- The game has ";
    // Six players with 6 decks and one with 7 make 43 decks. Adding the 7 common decks gives 50.
    EXPECT_EQ(SaveReadingTheCheckReport(e), head + "50 decks; Karvel plays at most 12");
    EXPECT_EQ(e.Read("Crowd.game"), text);
    e.Forward();
    // The box already shows six, so the count goes through 5 to become one the author typed. Six
    // seats of 6 decks plus the 7 common decks give 43.
    w.PlNum->SetText("5");
    w.PlNum->SetText("6");
    EXPECT_EQ(SaveReadingTheCheckReport(e), head + "43 decks; Karvel plays at most 12") << "six seats now";
    e.Forward();
    w.CommDecksNum->SetText("2");
    // Two common decks give 36 + 2 = 38.
    EXPECT_EQ(SaveReadingTheCheckReport(e), head + "38 decks; Karvel plays at most 12");
}

// The table finds a game's pictures in its image folder: each picture a deck names that the folder
// lacks is told once, the deck shown as its lists hold it; a folder that is not there is told once.
TEST(WizardWrite, TheCheckReportNamesEveryPictureTheImageFolderLacks) {
    Editor e;
    auto& w = e.window;
    e.Write("Pics.game",
            "[GAME]\r\nname=Pics\r\nplayers=1\r\ndirectory=pics\r\ncommon_decks=2\r\n"
            "[PLAYER 1]\r\nname=Red\r\ndecks=1\r\n"
            "[COMMON 1]\r\ndecksize=3\r\nimg_back=back.bmp\r\nimg_discard=disc.bmp\r\n"
            "card1=a.bmp\r\ncard2=(x2)b.bmp,,power=1\r\ncard3=B.BMP\r\n"
            "[COMMON 2]\r\ndecksize=1\r\nimg_back=back.bmp\r\nimg_discard=back.bmp\r\ncard1=b.bmp\r\n"
            "[DECK 1 PLAYER 1]\r\ndecksize=1\r\nimg_back=back.bmp\r\nimg_discard=back.bmp\r\n"
            "card1=k.bmp\r\n");
    // The folder holds only back.bmp and A.bmp. The report shows that a.bmp is found as A.bmp,
    // while b.bmp and B.BMP are reported once as b.bmp.
    for (const char* picture : {"back.bmp", "A.bmp"})
        e.Write(std::string("pics/") + picture, "");
    e.OpenGame("Pics");
    const std::string head = "** Missing or incorrect information **\r\n\r\n";
    // b.bmp is used by both common decks but reported only for the first one. COMMON 2's discard
    // is back.bmp, so that deck adds nothing else.
    EXPECT_EQ(SaveReadingTheCheckReport(e),
              head + "- File: disc.bmp not found on directory pics (common deck #1)\r\n"
                     "- File: b.bmp not found on directory pics (common deck #1)\r\n"
                     "- File: k.bmp not found on directory pics (deck #1 of player #1)");
    ShowCommonDeck(e, 1);
    // Deck 1 no longer uses b.bmp, and its discard image becomes back.bmp. b.bmp is now reported
    // for deck 2, and k.bmp is still reported.
    w.SetCardEntry(1, "(x2)a.bmp");
    w.SetCardEntry(2, "a.bmp");
    w.discardImg->Clear();
    w.discardImg->AddItem("back.bmp");
    EXPECT_EQ(SaveReadingTheCheckReport(e),
              head + "- File: b.bmp not found on directory pics (common deck #2)\r\n"
                     "- File: k.bmp not found on directory pics (deck #1 of player #1)");
    w.DirName->SetText("gone");
    // With a folder that does not exist, the report gives that single line instead of one line per
    // picture.
    EXPECT_EQ(SaveReadingTheCheckReport(e), head + "- Directory gone not found");
}

TEST(WizardWrite, LoadTakesTheChosenFilesNameWithoutItsFinalExtension) {
    Editor e;
    e.Write("Card Lines v1.2.game", "[GAME]\r\nplayers=1\r\ndirectory=lines\r\n[PLAYER 1]\r\nname=Solo\r\n");
    auto& w = e.window;
    platform::testdriver::DialogScript script;
    // The file dialog is answered with the full path. Only the final ".game" is taken off, so ".2"
    // stays in the name.
    script.AnswerFile(e.folder.Path() + "/Card Lines v1.2.game");
    e.Press(*w.LoadBtn);
    EXPECT_EQ(w.NameTXT->Text(), "Card Lines v1.2");
    EXPECT_EQ(w.DirName->Text(), "lines");
    EXPECT_EQ(w.PLname[0]->Text(), "Solo");
    EXPECT_TRUE(script.Problems().empty());

    platform::testdriver::DialogScript cancel;
    cancel.AnswerFile(std::nullopt);
    // The file dialog is answered with no file, and the window must keep the game it holds.
    e.Press(*w.LoadBtn);
    EXPECT_EQ(w.NameTXT->Text(), "Card Lines v1.2") << "cancelling changes nothing";
}

} // namespace
