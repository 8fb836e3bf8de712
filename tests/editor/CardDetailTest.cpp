// The card detail window: the copy count and the property values of one card of the deck.
#include "EditorSupport.h"

#include "editor/CardDetailForm.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

using editortest::Editor;
using testing::ElementsAre;

namespace {

// A game with two property lists and a deck of the given card lines, shown on its step.
void OpenDeck(Editor& e, const std::string& cards) {
    // The game declares two property lists, Combat with power and defence and Magic with mana,
    // which the property tests below switch between. The caller's card lines go straight after the
    // [COMMON 1] header, so they must begin with decksize.
    e.Write("Cards.game", "[GAME]\r\ncommon_decks=1\r\ndirectory=pics\r\n[PROP LISTS]\r\ntotal=2\r\n"
                          "list1=Combat,power,defence\r\nlist2=Magic,mana\r\n[COMMON 1]\r\n" +
                              cards);
    // Two Forward presses lead from the name step to the common decks' step. ShowCommonDeck is
    // pressed only there, and that press fills commonList with the first deck's cards.
    e.OpenGame("Cards");
    e.Forward();
    e.Forward();
    e.Press(*e.window.ShowCommonDeck[0]);
}

// Each case traces the entry's "(xN)" prefix. "(x12)dragon.bmp" shows 12, and with 3 typed it
// becomes "(x3)dragon.bmp". A typed 1 or 0 writes the bare name, "(x0)" shows as 1, a blank after
// the prefix is dropped from the image, and " 4 " with blanks still gives "(x4)".
TEST(WizardCardDetail, TheEntryGivesTheCountAndTheImageAndUpdateWritesThemBack) {
    struct Case {
        const char* entry;
        const char* shownCount;
        const char* shownImage;
        const char* typedCount;
        const char* updated;
    };
    const Case cases[] = {
        {"(x12)dragon.bmp", "12", "dragon.bmp", "3", "(x3)dragon.bmp"},
        {"dragon.bmp", "1", "dragon.bmp", "1", "dragon.bmp"},
        {"(x2) dragon.bmp", "2", "dragon.bmp", "0", "dragon.bmp"},
        {"(x0)dragon.bmp", "1", "dragon.bmp", " 4 ", "(x4)dragon.bmp"},
    };
    for (const Case& c : cases) {
        // A fresh Editor for each case, so one entry's update cannot show in the next case's list.
        Editor e;
        OpenDeck(e, std::string("decksize=1\r\ncard1=") + c.entry + "\r\n");
        auto& w = e.window;
        // The detail window opens on the selected row, so the index is set before the double
        // click.
        w.commonList->SetListIndex(0);
        editortest::drive::DoubleClick(*w.commonList, 300, 90);
        wizard::CardDetailForm& detail = w.CardDetail();
        // Every check streams the entry, so a failure names its case.
        EXPECT_TRUE(detail.form_.Visible()) << c.entry;
        EXPECT_EQ(detail.CrdX->Text(), c.shownCount) << c.entry;
        EXPECT_EQ(detail.Label1->Caption(), c.shownImage) << c.entry;
        detail.CrdX->SetText(c.typedCount);
        e.Press(*detail.UpdateBtn);
        EXPECT_FALSE(detail.form_.Visible()) << c.entry;
        EXPECT_EQ(w.commonList->List(0), c.updated) << c.entry;
    }
}

TEST(WizardCardDetail, UpdateSetsTheChosenListsValuesAndKeepsTheOtherLists) {
    Editor e;
    // luck belongs to neither property list, so no box shows it, yet the update must keep it.
    // defence has no value yet.
    OpenDeck(e, "decksize=1\r\ncard1=a.bmp,,power=5|mana=2|luck=1\r\n");
    auto& w = e.window;
    w.commonList->SetListIndex(0);
    editortest::drive::DoubleClick(*w.commonList, 300, 90);
    wizard::CardDetailForm& d = w.CardDetail();
    ASSERT_TRUE(d.propFrame->Visible());
    // The first list is chosen on opening, so label 1 is defence and box 0 holds power's 5.
    EXPECT_EQ(d.pListNames->Text(), "Combat");
    EXPECT_EQ(d.lbl[1]->Caption(), "defence");
    EXPECT_EQ(d.pName[0]->Text(), "5");
    d.pName[0]->SetText("6");
    d.pName[1]->SetText("2");
    e.Press(*d.UpdateBtn);
    // power changes in place, mana and luck keep their order, and the newly given defence is
    // appended at the end.
    EXPECT_EQ(w.Deck.Properties(w.CardId(0)), "power=6|mana=2|luck=1|defence=2");

    w.commonList->SetListIndex(0);
    editortest::drive::DoubleClick(*w.commonList, 300, 90);
    // Choosing the Magic list puts mana in box 0 with its stored value.
    d.pListNames->SetListIndex(1);
    EXPECT_EQ(d.lbl[0]->Caption(), "mana");
    EXPECT_EQ(d.pName[0]->Text(), "2");
    d.pName[0]->SetText("");
    e.Press(*d.UpdateBtn);
    // An emptied box removes the pair instead of writing "mana=".
    EXPECT_EQ(w.Deck.Properties(w.CardId(0)), "power=6|luck=1|defence=2") << "an emptied value goes";
    e.Save();
    // The properties are written as the card line's third comma field, after an empty second
    // field.
    EXPECT_THAT(e.Read("Cards.game"), testing::HasSubstr("card1=a.bmp,,power=6|luck=1|defence=2\r\n"));
}

TEST(WizardCardDetail, ABadValueOrNoSelectedCardChangesNothing) {
    Editor e;
    OpenDeck(e, "decksize=1\r\ncard1=a.bmp,,power=5\r\n");
    auto& w = e.window;
    // Each value holds a comma, a bar or an equals sign. Each is refused with one message and
    // leaves "power=5", so three messages are expected after the loop.
    for (const char* bad : {"1,2", "a|b", "x=y"}) {
        w.commonList->SetListIndex(0);
        editortest::drive::DoubleClick(*w.commonList, 300, 90);
        w.CardDetail().pName[0]->SetText(bad);
        e.Press(*w.CardDetail().UpdateBtn);
        EXPECT_TRUE(w.CardDetail().form_.Visible()) << bad << ": the window stays for a better value";
        EXPECT_EQ(w.Deck.Properties(w.CardId(0)), "power=5") << bad;
        // The refusal leaves the window open, so it is unloaded before the next value's double
        // click opens it again.
        w.CardDetail().form_.Unload();
    }
    EXPECT_EQ(e.messages.Messages().size(), 3u);

    // With no row selected, Update only closes the window and leaves the first entry as "a.bmp".
    w.commonList->SetListIndex(-1);
    w.CardDetail().Open(false);
    w.CardDetail().CrdX->SetText("4");
    e.Press(*w.CardDetail().UpdateBtn);
    EXPECT_FALSE(w.CardDetail().form_.Visible());
    EXPECT_EQ(w.commonList->List(0), "a.bmp");
}

TEST(WizardCardDetail, ACopyCountPastTheCardsAGameHoldsIsRefused) {
    Editor e;
    // card2 already holds 400 copies. A count of 101 on card1 would make 501 and is refused,
    // leaving "a.bmp". 100 makes exactly 500, which the total then shows.
    OpenDeck(e, "decksize=2\r\ncard1=a.bmp\r\ncard2=(x400)b.bmp\r\n");
    auto& w = e.window;
    w.commonList->SetListIndex(0);
    editortest::drive::DoubleClick(*w.commonList, 300, 90);
    w.CardDetail().CrdX->SetText("101");
    e.Press(*w.CardDetail().UpdateBtn);
    EXPECT_THAT(e.messages.Messages(), ElementsAre("A deck holds at most 500 cards"));
    EXPECT_EQ(w.commonList->List(0), "a.bmp");
    w.CardDetail().CrdX->SetText("100");
    e.Press(*w.CardDetail().UpdateBtn);
    EXPECT_EQ(w.commLabel->Caption(), "Cards: 2 (tot: 500)");
}

// Card Detail open on the second card of the first common deck, then the deck under it changes
// in each way an author changes it. The window closes with its deck, and an Update still reaching
// it writes nothing: every deck numbers its cards from 1, so the second card of another deck has
// the same identifier. No deck of the saved file holds the first deck's picture.
TEST(WizardCardDetail, ADeckChangingUnderItClosesItAndItsUpdateWritesIntoNoOtherDeck) {
    struct Change {
        const char* what;
        std::function<void(Editor&)> run;
        const char* shownSecond; // the second entry of the card list afterwards ("" none)
    };
    const std::vector<Change> changes = {
        {"Forward to the next common deck", [](Editor& e) { e.Forward(); }, "d2.bmp"},
        {"a jump to a player's deck", [](Editor& e) { e.window.JumpTo(4, 1, 1); }, "p2.bmp"},
        {"Back to the decks' step", [](Editor& e) { e.Back(); }, "c2.bmp"},
        {"another game opened", [](Editor& e) { e.OpenGame("Other"); }, ""},
    };
    // Each deck's second card has its own picture, so the list's second entry tells which deck is
    // shown after a change. The player's deck is the one the jump reaches.
    const std::string game = "[GAME]\r\ncommon_decks=2\r\ndirectory=pics\r\nplayers=1\r\n[PLAYER 1]\r\n"
                             "name=Solo\r\ndecks=1\r\n[COMMON 1]\r\ndecksize=2\r\ncard1=c1.bmp\r\n"
                             "card2=c2.bmp\r\n[COMMON 2]\r\ndecksize=2\r\ncard1=d1.bmp\r\ncard2=d2.bmp\r\n"
                             "[DECK 1 PLAYER 1]\r\ndecksize=2\r\ncard1=p1.bmp\r\ncard2=p2.bmp\r\n";
    for (const Change& change : changes) {
        Editor e;
        e.Write("Cards.game", game);
        e.Write("Other.game", "[GAME]\r\ncommon_decks=1\r\n[COMMON 1]\r\ndecksize=2\r\ncard1=o1.bmp\r\n"
                              "card2=o2.bmp\r\n");
        e.OpenGame("Cards");
        e.Forward();
        e.Forward();
        e.Press(*e.window.ShowCommonDeck[0]);
        auto& w = e.window;
        // The window is opened on row 1, the c2.bmp card of the first common deck.
        w.commonList->SetListIndex(1);
        editortest::drive::DoubleClick(*w.commonList, 300, 300);
        wizard::CardDetailForm& detail = w.CardDetail();
        ASSERT_TRUE(detail.form_.Visible()) << change.what;
        ASSERT_EQ(detail.Label1->Caption(), "c2.bmp") << change.what;

        change.run(e);
        EXPECT_FALSE(detail.form_.Visible())
            << change.what << ": the window stayed on a deck no longer shown";
        // Update is called directly because the window is hidden. Row 1 is selected again so that
        // a card in the same place exists in whatever list is now shown, and no entry may gain
        // "(x3)".
        detail.CrdX->SetText("3");
        w.commonList->SetListIndex(1);
        detail.Update();
        EXPECT_EQ(w.commonList->List(1), change.shownSecond) << change.what;
        e.Save();
        // Both files are read, so a write into the other game's deck is caught as well.
        for (const char* name : {"Cards.game", "Other.game"})
            EXPECT_THAT(e.Read(name), testing::Not(testing::HasSubstr("(x3)")))
                << change.what << ", " << name;
    }
}

} // namespace
