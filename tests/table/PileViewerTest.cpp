// The pile viewer and card picker, the card menu's items, and the card effects that open the
// viewer on a deck or a hand.
#include "CardActionsSupport.h"

#include "platform/TestDriver.h"
#include "state/DecksMgmt.h"
#include "state/EffectMgmt.h"
#include "state/LogStore.h"
#include "table/CardEffects.h"
#include "table/PlayerSelectForm.h"
#include "table/RunningGame.h"
#include "table/SelectionMgmt.h"
#include "table/ShowCardsForm.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace cardtest;
using testing::ElementsAre;
using testing::HasSubstr;
using testing::IsEmpty;

namespace drive = platform::testdriver;

namespace {

// The effects definition shared by the effect tests. "peek" runs show_deck with the parameter 2
// and discards its card afterwards. "spy" runs show_hand with the options ShowHidden and takecard.
// Effects are numbered in list order, so peek is effect 1 and spy effect 2, which is what the
// RunEffect calls below pass.
const std::string kEffects = "[EFFECTS]\nnum_effects=2\neffect1=peek\neffect2=spy\n"
                             "[peek]\nroutine=show_deck\nparams=2\nlabel=Peek\ndiscard=true\n"
                             "[spy]\nroutine=show_hand\nparams=ShowHidden, takecard\nlabel=Spy\n";

// Builds on the card table fixture. The viewer it reaches is the one the running game holds, so
// each test must open it before using viewer().
class PileViewerTest : public CardTableTest {
  protected:
    // Dereferences the game's viewer without checking it. Call it only after something has opened
    // the viewer, as OpenDeck asserts.
    ShowCardsForm& viewer() { return *game().viewer; }

    // Marks a list position through the right-click menu of the left picture.
    void Mark(int position) {
        // Steps the viewer's list position forward or back until it equals the wanted one; the
        // popup menu then acts on the card at that position. For example, going from position 1 to
        // 3 takes two forward steps.
        while (viewer().Position() < position)
            viewer().StepForward();
        while (viewer().Position() > position)
            viewer().StepBack();
        // The scripted answer must exist before MarkMenu opens the popup, so that the popup is
        // answered with "Move to hand". The script is local, so it answers only within this call.
        drive::DialogScript script;
        script.AnswerPopup("Move to hand");
        viewer().MarkMenu(0);
    }

    // Starts a two-seat game whose draw deck may be looked at and, by default, chosen from.
    // deckExtra replaces the choosing line, so passing "" gives a deck that can only be looked at.
    // The log is switched on so the look gets logged. Then opens the viewer on deck 0 through the
    // deck menu.
    void OpenDeck(const std::string& deckExtra = "chooseCardFromDrawDeck=TRUE",
                  const std::string& game = "") {
        ASSERT_TRUE(Start(TwoSeatGame("openDrawDeck=TRUE\n" + deckExtra, game, "[LOG]\nuse_log=TRUE")));
        // The deck menu acts on the deck stored in MenuDeck, so this sets it as a right-click on
        // deck 0 would.
        actions().MenuDeck = 0;
        actions().DisplayDrawDeckMenuItem_Click();
        // The game() call is qualified because the string parameter named game hides the fixture's
        // method inside this function.
        ASSERT_NE(CardTableTest::game().viewer.get(), nullptr);
    }
};

// Position 1 of the viewer is the top of the draw pile, and the left picture shows that card's
// face. The newest log entry records the look at the deck named Stock.
TEST_F(PileViewerTest, DisplayDeckListsTheDrawPileFromTheTopAndLogsTheLook) {
    OpenDeck();
    const std::vector<std::int16_t> pile = DrawPileInOrder(0);
    ASSERT_EQ(viewer().Count(), static_cast<int>(pile.size()));
    EXPECT_EQ(viewer().CardAt(1), pile.front());
    EXPECT_EQ(viewer().DiscardPile[0]->GetPictureName(), FacePathOf(pile.front()));
    EXPECT_EQ(viewer().form.Caption(), "View cards");
    EXPECT_THAT(LogEntry(LogCount), HasSubstr("Looking at Stock"));
}

// A list of one card, opened directly. After one forward step the left picture shows the deck's
// empty-pile picture and the right one shows the card. A second forward step leaves the position
// at 2, and one step back returns the card to the left at position 1.
TEST_F(PileViewerTest, BrowsingAOneCardListShowsTheEmptyPictureAndStepsBack) {
    ASSERT_TRUE(Start(TwoSeatGame()));
    const std::int16_t card = FindCard(0, Game.nextDrawPositions[0], false);
    ShowCardsForm::Open(game(), {card}, 0, "", false);
    viewer().StepForward();
    EXPECT_EQ(viewer().DiscardPile[0]->GetPictureName(), Game.discardImages[0]);
    EXPECT_EQ(viewer().DiscardPile[1]->GetPictureName(), FacePathOf(card));
    viewer().StepForward();
    EXPECT_EQ(viewer().Position(), 2);
    viewer().StepBack();
    EXPECT_EQ(viewer().DiscardPile[0]->GetPictureName(), FacePathOf(card));
    EXPECT_EQ(viewer().Position(), 1);
}

// Marking is a toggle. Marking positions 1 and 2 gives a count of 2 and the plural caption.
// Marking 2 and then 1 again unmarks both and brings back the prompt caption.
TEST_F(PileViewerTest, MarkingTwiceUnmarksAndTheButtonFollowsTheCount) {
    OpenDeck();
    EXPECT_TRUE(viewer().ConfirmGetCards.Visible());
    Mark(1);
    EXPECT_EQ(viewer().ConfirmGetCards.Caption(), "Move the selected card to hand");
    Mark(2);
    EXPECT_EQ(viewer().ConfirmGetCards.Caption(), "Move the selected cards (2) to hand");
    Mark(2);
    Mark(1);
    EXPECT_EQ(viewer().ConfirmGetCards.Caption(), "Select the cards to draw and then click here");
    // Confirming with nothing marked only shows a message, and the viewer stays open.
    viewer().ConfirmGetCards_Click();
    EXPECT_THAT(messages.Messages(),
                ElementsAre("Please select one or more cards (right-click to open the menu)"));
    EXPECT_TRUE(viewer().form.Visible());
}

// With an empty deckExtra the chooseCardFromDrawDeck line is absent, so the confirm button stays
// hidden.
TEST_F(PileViewerTest, ADeckThatDoesNotLetChooseShowsNoButton) {
    OpenDeck("");
    EXPECT_FALSE(viewer().ConfirmGetCards.Visible());
}

// handSize=3 with one card already in seat 1's hand leaves room for two. Of the three marked
// cards, the first two go to the hand, each announced with SendCardToWindowHand, and the third is
// refused with the hand-limit message. The single SendSelectedDraw and the log line count only the
// two taken, and the viewer closes.
TEST_F(PileViewerTest, TakingStopsAtTheHandLimitAndFinishesTheBookkeepingForTheCardsTaken) {
    OpenDeck("chooseCardFromDrawDeck=TRUE", "handSize=3");
    // Precondition for the arithmetic: one card in hand plus two taken reaches the limit of 3.
    ASSERT_EQ(CountHandCards(1), 1);
    const std::int16_t first = viewer().CardAt(1);
    const std::int16_t second = viewer().CardAt(2);
    Mark(1);
    Mark(2);
    Mark(3);
    viewer().ConfirmGetCards_Click();
    EXPECT_THAT(messages.Messages(), ElementsAre("You cannot draw another card (max hand size 3 cards)"));
    EXPECT_EQ(Cards[first].owner, 1);
    EXPECT_EQ(Cards[second].owner, 1);
    EXPECT_EQ(CountHandCards(1), 3);
    EXPECT_EQ(recorder.Commands(),
              (std::vector<std::string>{"SendCardToWindowHand", "SendCardToWindowHand", "SendSelectedDraw"}));
    EXPECT_THAT(LogEntry(LogCount), HasSubstr("2 cards drawn from Stock"));
    EXPECT_FALSE(viewer().form.Visible());
    ExpectEveryCardInOnePlace();
    // The pile closed up: the next draw takes the card that was third.
    EXPECT_FALSE(IsDeckEmpty(0));
}

TEST_F(PileViewerTest, ACardTakenAlreadyIsNotTakenTwice) {
    OpenDeck();
    const std::int16_t first = viewer().CardAt(1);
    Mark(1);
    // The card left the pile while the viewer was open (drawn by the other side).
    actions().DeckImg_DblClick(0);
    ASSERT_EQ(Cards[first].pilePosition, kPileInPlay);
    // Clears the draw's own announcement, so that only what the confirm sends is checked. Because
    // the marked card is already in play, the confirm must load no control and send nothing.
    recorder.sent.clear();
    const std::int16_t loaded = LoadedCardControls;
    viewer().ConfirmGetCards_Click();
    EXPECT_EQ(LoadedCardControls, loaded);
    EXPECT_THAT(recorder.sent, IsEmpty());
    ExpectEveryCardInOnePlace();
}

// ---- the card menu ----

TEST_F(PileViewerTest, TheCardMenuOffersWhatTheGameAndTheCardAllow) {
    // The deck options allow taking face-up played cards, set the rotate list to "0" and allow
    // putting cards back. The game options turn on card information and giving.
    ASSERT_TRUE(Start(TwoSeatGame("played_cards_can_be_taken=FACEUP\nrotate=0\ncards_can_be_put_back=TRUE",
                                  "card_info=TRUE\ncards_can_be_given=TRUE")));
    const std::int16_t own = DealtCardOf(1);
    const std::int16_t other = DealtCardOf(2);
    MoveOutOfAreas(Cards[own].controlIndex);
    // A right-click (button 2) on the player's own card opens the card menu and records which
    // control it was opened for.
    actions().crd_MouseDown(Cards[own].controlIndex, 2, 0, {});
    EXPECT_EQ(actions().MenuCard, Cards[own].controlIndex);
    EXPECT_FALSE(actions().RotateCrd.Visible()); // rotate list "0"
    EXPECT_FALSE(actions().TakeCardMenuItem.Visible());
    EXPECT_TRUE(actions().InfoMenuItem.Visible());
    EXPECT_TRUE(actions().PutBackAndReshuffle.Visible());
    EXPECT_TRUE(actions().GiveToMenu.Visible());
    // The give-to list has one entry per seat. Seat 1 is the player's own and is hidden, seat 2
    // shows its player's name, and seat 3 stays hidden in a two-seat game.
    EXPECT_FALSE(actions().giveTo[1]->Visible());
    EXPECT_TRUE(actions().giveTo[2]->Visible());
    EXPECT_EQ(actions().giveTo[2]->Caption(), "Bob");
    EXPECT_FALSE(actions().giveTo[3]->Visible());
    EXPECT_FALSE(actions().DiscardAllBtn.Visible());

    // Another seat's hidden hand card: not to be taken face down, no information, no giving.
    ToggleCardSelection(Cards[own].controlIndex);
    ToggleCardSelection(Cards[other].controlIndex);
    // The second menu is opened with only the other seat's card selected. That card is hidden in
    // the other hand, so take, information and give are withheld, while the discard-all and
    // flip-all items show.
    actions().crd_MouseDown(Cards[other].controlIndex, 2, 0, {});
    EXPECT_FALSE(actions().TakeCardMenuItem.Visible());
    EXPECT_FALSE(actions().InfoMenuItem.Visible());
    EXPECT_FALSE(actions().GiveToMenu.Visible());
    EXPECT_TRUE(actions().DiscardAllBtn.Visible());
    EXPECT_TRUE(actions().FlipAllMenuItem.Visible());
}

// ---- effects ----

TEST_F(PileViewerTest, OnlyTheOwnerSeesACardsOwnEffectsNeverTheBuiltInOnes) {
    // kEffects is passed as the third definition text, which is where the effect sections go.
    ASSERT_TRUE(Start(TwoSeatGame("", "", kEffects)));
    const std::int16_t own = DealtCardOf(1);
    const std::int16_t other = DealtCardOf(2);
    // The own card's list names peek, 3 and ON_PLAY. Only the first menu slot shows, captioned
    // with peek's label and tagged with its effect number 1; slots 1 and 3 stay hidden. The menu
    // built for the other seat's card stays hidden even though that card lists spy. So does the
    // menu for a card whose list holds only ON_PLAY.
    AssignCardEffects(own, "peek=3+ON_PLAY");
    AssignCardEffects(other, "spy");
    BuildEffectMenu(actions(), own);
    EXPECT_TRUE(actions().EffectMenu.Visible());
    EXPECT_TRUE(actions().effect[0]->Visible());
    EXPECT_EQ(actions().effect[0]->Caption(), "Peek");
    EXPECT_EQ(actions().effect[0]->Tag(), "1");
    EXPECT_FALSE(actions().effect[1]->Visible());
    EXPECT_FALSE(actions().effect[3]->Visible()); // ON_PLAY
    BuildEffectMenu(actions(), other);
    EXPECT_FALSE(actions().EffectMenu.Visible());
    AssignCardEffects(own, "ON_PLAY");
    BuildEffectMenu(actions(), own);
    EXPECT_FALSE(actions().EffectMenu.Visible());
}

TEST_F(PileViewerTest, ShowDeckShowsTheNextCardsAndThenDiscardsTheCard) {
    ASSERT_TRUE(Start(TwoSeatGame("", "", kEffects)));
    const std::int16_t own = DealtCardOf(1);
    const std::int16_t element = Cards[own].controlIndex;
    AssignCardEffects(own, "peek");
    const std::vector<std::int16_t> pile = DrawPileInOrder(0);
    // The viewer is shown modally, so the answer callback reads its caption and cards while it is
    // open, before RunEffect returns.
    drive::DialogScript script;
    std::vector<std::int16_t> shown;
    std::string caption;
    script.AnswerModal([&](platform::Form&) {
        caption = game().viewer.get()->form.Caption();
        for (int k = 1; k <= game().viewer.get()->Count(); ++k)
            shown.push_back(game().viewer.get()->CardAt(k));
    });
    RunEffect(game(), element, 1);
    EXPECT_EQ(caption, "Next cards on the Stock deck");
    // params=2 shows the first two cards of the draw pile, in pile order.
    EXPECT_EQ(shown, (std::vector<std::int16_t>{pile[0], pile[1]}));
    EXPECT_FALSE(game().effectCancelled);
    // Because of peek's discard=true, the card goes to the discard pile after the look, and that
    // is the only announcement.
    EXPECT_EQ(Cards[own].inDiscardPile, kTrue);
    EXPECT_EQ(recorder.Commands(), std::vector<std::string>{"SendCardDiscard"});
}

TEST_F(PileViewerTest, AnEvaluatorErrorOrACancelledChoiceLeavesTheCardInPlace) {
    ASSERT_TRUE(
        Start(TwoSeatGame("", "", kEffects + "[bad]\nroutine=show_deck\nparams=(1+\ndiscard=true\n")));
    const std::int16_t own = DealtCardOf(1);
    const std::int16_t element = Cards[own].controlIndex;
    // Also sets the live definition of effect 1 to the unbalanced text. Running peek then yields
    // exactly one message starting with "Error ", and the effect is cancelled.
    EffectDef[1].params = "(1+";
    AssignCardEffects(own, "peek+spy");
    {
        drive::DialogScript script;
        RunEffect(game(), element, 1);
        ASSERT_EQ(script.Messages().size(), 1u);
        EXPECT_THAT(script.Messages()[0], testing::StartsWith("Error "));
        EXPECT_TRUE(game().effectCancelled);
    }
    {
        // The player window is left without a choice.
        drive::DialogScript script;
        // An answer that does nothing closes the player window with no seat chosen, which cancels
        // spy.
        script.AnswerModal([](platform::Form&) {});
        // Discard is switched on for spy, so the check below shows that a cancelled effect does
        // not discard its card.
        EffectDef[2].discard = kTrue;
        RunEffect(game(), element, 2);
        EXPECT_TRUE(game().effectCancelled);
    }
    // Neither run reached its discard: the card keeps its control and nothing was sent.
    EXPECT_EQ(Cards[own].inDiscardPile, kFalse);
    EXPECT_EQ(Cards[own].controlIndex, element);
    EXPECT_THAT(recorder.sent, IsEmpty());
}

TEST_F(PileViewerTest, ShowHandTakesACardOnTheTableWithoutASecondControlAndItsOptionsDoNotCarryOver) {
    ASSERT_TRUE(Start(TwoSeatGame("openDrawDeck=TRUE", "", kEffects)));
    const std::int16_t own = DealtCardOf(1);
    const std::int16_t other = DealtCardOf(2);
    const std::int16_t otherElement = Cards[other].controlIndex;
    AssignCardEffects(own, "spy");
    const std::int16_t loaded = LoadedCardControls;
    drive::DialogScript script;
    bool hidden = false;
    // Two modal windows are answered in order. The first is the player selection, where list index
    // 1, the other seat, is chosen. The second is the viewer on that seat's hand.
    script
        .AnswerModal([](platform::Form&) {
            PlayerSelectForm& select = *PlayerSelectForm::Current();
            EXPECT_EQ(select.form.Caption(), "Select player");
            EXPECT_EQ(select.NameList.List(0), "Ann [Yourself]");
            select.NameList.SetListIndex(1);
            select.Accept();
        })
        .AnswerModal([&](platform::Form&) {
            ShowCardsForm& viewer = *game().viewer.get();
            EXPECT_EQ(viewer.form.Caption(), "Hand of Bob");
            // Records whether the left picture shows the deck's back picture, which the test
            // expects for the other seat's hand.
            hidden = viewer.DiscardPile[0]->GetPictureName() == Game.backImages[0];
            // A nested script answers the mark popup inside the modal answer, and the confirm then
            // takes the marked card into seat 1's hand.
            drive::DialogScript marking;
            marking.AnswerPopup("Move to hand");
            viewer.MarkMenu(0);
            viewer.ConfirmGetCards_Click();
        });
    RunEffect(game(), Cards[own].controlIndex, 2);
    EXPECT_TRUE(hidden);
    EXPECT_EQ(Cards[other].owner, 1);
    // The taken card keeps the control it already had and no control is loaded, so it is not shown
    // a second time.
    EXPECT_EQ(Cards[other].controlIndex, otherElement);
    EXPECT_EQ(LoadedCardControls, loaded);
    ExpectEveryCardInOnePlace();

    // Opening the draw-deck viewer afterwards checks that spy's options were reset. The flags are
    // off, the deck without chooseCardFromDrawDeck shows no button, and the first card shows its
    // face.
    actions().MenuDeck = 0;
    actions().DisplayDrawDeckMenuItem_Click();
    EXPECT_EQ(actions().ShowHidden, kFalse);
    EXPECT_EQ(actions().TakeCard, kFalse);
    EXPECT_FALSE(game().viewer.get()->ConfirmGetCards.Visible());
    EXPECT_EQ(game().viewer.get()->DiscardPile[0]->GetPictureName(),
              FacePathOf(game().viewer.get()->CardAt(1)));
}

} // namespace
