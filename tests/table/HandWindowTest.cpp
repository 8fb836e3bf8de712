// The hand window of a game that keeps hands outside the table: filling and arranging it, its
// mouse, menu, balloon and discard, drawing and moving cards into it, dropping a card from it
// onto the table, and what the other side's copies of these actions do to the records.
#include "CardActionsSupport.h"

#include "platform/TestDriver.h"
#include "platform/Timer.h"
#include "state/CardMgmt.h"
#include "state/CardStore.h"
#include "state/DecksMgmt.h"
#include "state/HandMgmt.h"
#include "table/HandCards.h"
#include "table/HandForm.h"
#include "table/ToolBarForm.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <utility>
#include <vector>

using namespace cardtest;
using testing::ElementsAre;

namespace {

// A place in twips as a window keeps it: whole pixels of 15 twips.
int Snap(int twips) {
    // A window keeps places in whole pixels of 15 twips. Rounding is to nearest, so 200 becomes 13
    // pixels (195) and 100 becomes 7 pixels (105).
    return static_cast<int>(std::nearbyint(twips / 15.0)) * 15;
}
// Snaps both coordinates, for comparison with a control's surface place.
std::pair<int, int> Place(int left, int top) {
    return {Snap(left), Snap(top)};
}

// Fixture for games whose hands live in the separate hand window rather than on the table.
class HandWindowTest : public CardTableTest {
  protected:
    // A game with hands in the hand window, `deal` cards dealt to each seat.
    bool StartHands(int deal, const std::string& deckExtra = "", const std::string& gameExtra = "",
                    const std::string& tail = "") {
        // Each game gets external_hand=TRUE ahead of the caller's own game directives, and deals
        // `deal` cards to each of the two seats.
        return Start(TwoSeatGame(deckExtra, "external_hand=TRUE\n" + gameExtra, tail, deal));
    }
    // Where the k-th card (from 0) of the cascade lies: 150 twips right of the one before and a
    // fifth of the cards' height lower, in whole pixels.
    static std::pair<int, int> Cascade(int k) {
        // Every step is snapped, as the window snaps each card's place. Cascade(0) is (195, 105),
        // and the lefts then run 345, 495, and so on; each top adds a fifth of the face height,
        // snapped.
        int left = Snap(200), top = Snap(100);
        for (int i = 0; i < k; ++i) {
            left = Snap(left + 150);
            top = Snap(top + tabletest::kFaceHeight * 15 / 5);
        }
        return {left, top};
    }
    // The element's place as its surface holds it, already in whole pixels.
    static std::pair<int, int> PlaceOf(const HandForm& hand, int element) {
        const platform::ControlSurface& s = hand.crd(element)->Surface();
        return {s.Left(), s.Top()};
    }
    // Searches from the newest record, so if one command was sent more than once, the last copy is
    // returned. Returns null when the command was never sent.
    const Sent* LastSent(const std::string& command) const {
        for (auto it = recorder.sent.rbegin(); it != recorder.sent.rend(); ++it)
            if (it->command == command) return &*it;
        return nullptr;
    }
};

// Even an empty hand has element 0 created. Its empty tag marks it as holding no card, and
// ControlCount stays 0.
TEST_F(HandWindowTest, AnEmptyHandOpensEmptyWithNoElementInUse) {
    ASSERT_TRUE(StartHands(0));
    ShowHandForm(game());
    HandForm& hand = HandWindow(game());
    EXPECT_EQ(hand.ControlCount, 0);
    EXPECT_EQ(hand.crd.Count(), 1);
    EXPECT_EQ(hand.crd(0)->Surface().Tag(), "");
    EXPECT_EQ(hand.form.Caption(), "Hand");
}

// Seat 1 holds three dealt cards. The first opening has no saved places, so they cascade from
// element 0.
TEST_F(HandWindowTest, TheFirstOpeningCascadesAndALaterOneRestoresPlacesAndPutsNewCardsAt200PerCard) {
    ASSERT_TRUE(StartHands(3));
    const std::vector<std::int16_t> held = HeldBy(1);
    ASSERT_EQ(held.size(), 3u);
    ShowHandForm(game());
    HandForm& hand = HandWindow(game());
    EXPECT_EQ(hand.ControlCount, 3);
    EXPECT_EQ(PlaceOf(hand, 0), Cascade(0));
    EXPECT_EQ(PlaceOf(hand, 1), Cascade(1));
    EXPECT_EQ(PlaceOf(hand, 2), Cascade(2));
    // Opening writes each card's place back into its record, so a later opening can restore it.
    EXPECT_EQ(Cards[held[2]].handLeft, Cascade(2).first);
    EXPECT_EQ(Cards[held[2]].controlIndex, 2);
    // Another seat's hand shows nowhere here.
    for (int element : hand.crd.Indexes())
        EXPECT_EQ(Cards[hand.CardOfElement(element)].owner, 1);

    // The window's place and size are kept when it unloads. Reopening keeps left 1500 and the
    // width it had.
    hand.form.Move(1500, 1200, 7000, 5000);
    const int width = hand.form.Width();
    UnloadHandForm(game());
    // Clearing the saved place of the third card makes it a new card to the window. It lands at
    // 600, 600, while element 1 keeps its saved cascade place.
    WritableCards()[held[2]].handLeft = -1;
    WritableCards()[held[2]].handTop = -1;
    ShowHandForm(game());
    EXPECT_EQ(hand.form.Left(), 1500);
    EXPECT_EQ(hand.form.Width(), width);
    EXPECT_EQ(PlaceOf(hand, 1), Cascade(1));
    EXPECT_EQ(PlaceOf(hand, 2), Place(600, 600));
    EXPECT_EQ(Cards[held[2]].handLeft, 600);

    // A new game forgets the place: the window cascades its cards again.
    UnloadHandForm(game());
    // Starting a new game drops the saved places, so the second card returns to Cascade(1).
    ASSERT_TRUE(StartHands(2));
    ShowHandForm(game());
    EXPECT_EQ(PlaceOf(HandWindow(game()), 1), Cascade(1));
}

// The piles lie beyond what the window shows of the table.
TEST_F(HandWindowTest, ItOpensCentredOverTheTableAndADraggedCardStaysInsideIt) {
    // The two piles lie at tops 15000 and 16500, below the table window's bottom at 600 + 7500 =
    // 8100. Nothing keeps the hand window off-centre, so both centres agree to within one pixel.
    ASSERT_TRUE(StartHands(3, "layout_deck=100,15000,1500,1000\nlayout_discard=100,16500,1500,1000"));
    platform::Form& window = table().Window();
    window.Move(900, 600, 9000, 7500);
    window.Show();
    window.Activate();
    ShowHandForm(game());
    HandForm& hand = HandWindow(game());
    EXPECT_NEAR(hand.form.Left() + hand.form.Width() / 2, window.Left() + window.Width() / 2, 15);
    EXPECT_NEAR(hand.form.Top() + hand.form.Height() / 2, window.Top() + window.Height() / 2, 15);

    controls::TranspImg& card = *hand.crd(1);
    // A drag of 4000 pixels either way would take the card far outside the window. Its picture is
    // held at the window's top-left corner, or at the bottom-right corner of BasePict.
    for (const int far : {-60000, 60000}) {
        SCOPED_TRACE(far);
        // The card's mouse, in pixels of the card.
        card.MouseDown(1, 0, {5, 5});
        // The drag is given in pixels of the card, so the twip offset is divided by 15.
        card.MouseMove(1, 0, {5.0f + far / 15.0f, 5.0f + far / 15.0f});
        card.MouseUp(1, 0, {5, 5});
        const platform::TwipRect p = MainForm::PictureRectOf(card);
        if (far < 0) {
            EXPECT_NEAR(p.left, 0, 15);
            EXPECT_NEAR(p.top, 0, 15);
        } else {
            EXPECT_NEAR(p.Right(), hand.BasePict.Width(), 15);
            EXPECT_NEAR(p.Bottom(), hand.BasePict.Height(), 15);
        }
        // Even when the card is clamped, its saved left follows the place it actually ended at.
        EXPECT_EQ(Cards[hand.CardOfElement(1)].handLeft, card.Surface().Left());
    }
}

// Centred over the table the window would cover the piles, which the player draws from into it:
// it opens as near the middle as it can, clear of them.
TEST_F(HandWindowTest, ItOpensClearOfThePilesNearTheTablesMiddle) {
    // Both piles lie inside the table window, which runs from 900 to 9900 across and 600 to 8100
    // down, so a centred hand window would cover them.
    ASSERT_TRUE(StartHands(3, "layout_deck=2700,3500,1500,1000\nlayout_discard=2700,4700,1500,1000"));
    platform::Form& window = table().Window();
    window.Move(900, 600, 9000, 7500);
    window.Show();
    window.Activate();
    const std::vector<platform::TwipRect> piles = PilePlacesOnScreen(table());
    ASSERT_EQ(piles.size(), 2u);
    ShowHandForm(game());
    const platform::Form& hand = HandWindow(game()).form;
    const platform::TwipRect opened{hand.Left(), hand.Top(), hand.Width(), hand.Height()};
    for (const platform::TwipRect& pile : piles)
        EXPECT_FALSE(opened.Overlaps(pile));
    // Moved off the middle along one side only, no further than past the piles.
    const int dx = std::abs(opened.left + opened.width / 2 - (window.Left() + window.Width() / 2));
    const int dy = std::abs(opened.top + opened.height / 2 - (window.Top() + window.Height() / 2));
    // The window moves along one axis only; the other stays within a pixel of the middle. The
    // distance moved is at most half the hand window's width plus 2200 plus 120 twips.
    EXPECT_LE(std::min(dx, dy), 15);
    EXPECT_LE(std::max(dx, dy), opened.width / 2 + 2200 + 120);
}

TEST_F(HandWindowTest, DiscardingFromTheHandSendsItsCommandLeavesAnEmptyElementAndTheCascadeClosesUp) {
    ASSERT_TRUE(StartHands(3));
    ShowHandForm(game());
    HandForm& hand = HandWindow(game());
    const std::int16_t card = hand.CardOfElement(1);
    hand.SetMenuElement(1);
    // Discards the card at element 1, the element the menu was opened on.
    hand.DiscardCardProcedure();

    // The element stays allocated but is emptied and hidden. The other elements keep their
    // indexes.
    EXPECT_EQ(hand.crd(1)->Surface().Tag(), "");
    EXPECT_FALSE(hand.crd(1)->Surface().Visible());
    EXPECT_EQ(Cards[card].inHand, kFalse);
    EXPECT_EQ(Cards[card].inDiscardPile, kTrue);
    // The pile was empty, so the card takes position 1 and the next free position becomes 2.
    EXPECT_EQ(Cards[card].pilePosition, 1);
    EXPECT_EQ(Cards[card].owner, 1);
    EXPECT_EQ(Game.nextDiscardPositions[0], 2);
    EXPECT_EQ(Game.lastDiscarded[0], card);
    ASSERT_THAT(recorder.Commands(), ElementsAre("SendHandDiscard"));
    // Fields are the card and the discarding seat, 1.
    EXPECT_THAT(recorder.sent[0].fields, ElementsAre(std::to_string(card), "1"));
    // The table's pile shows the discarded face.
    EXPECT_EQ(table().DiscardImg(0)->GetPictureName(), FacePathOf(card));

    // Arranging skips the emptied element, so element 2 moves up to the cascade's second place.
    hand.ArrangeHandCards();
    EXPECT_EQ(PlaceOf(hand, 0), Cascade(0));
    EXPECT_EQ(PlaceOf(hand, 2), Cascade(1));
    ExpectEveryCardInOnePlace();
}

TEST_F(HandWindowTest, TheOtherSidesHandDiscardChangesTheSameRecordsAndRefreshesThePile) {
    ASSERT_TRUE(StartHands(2));
    const std::int16_t theirs = HeldBy(2).back();
    // The static body is the path a received hand discard takes. It works on the records and the
    // table's pile picture without any hand window.
    HandForm::DiscardCardProcedure_body(theirs);
    EXPECT_EQ(Cards[theirs].inDiscardPile, kTrue);
    EXPECT_EQ(Cards[theirs].pilePosition, 1);
    EXPECT_EQ(table().DiscardImg(0)->GetPictureName(), FacePathOf(theirs));
    // A card that is not held (a repeated or stale command) stays where it is.
    const std::string before = Snapshot();
    // A second call finds the card no longer held and leaves every record as it was.
    HandForm::DiscardCardProcedure_body(theirs);
    EXPECT_EQ(Snapshot(), before);
    ExpectEveryCardInOnePlace();
}

TEST_F(HandWindowTest, DoubleClickZoomsOnlyACardOfAZoomedDeck) {
    for (const auto& [deckExtra, zooms] :
         std::vector<std::pair<std::string, bool>>{{"", false}, {"zoom=150", true}}) {
        SCOPED_TRACE(deckExtra);
        ASSERT_TRUE(StartHands(1, deckExtra));
        // ZoomCard is reset before each case, so a result of -1 shows that no zoom happened rather
        // than a value left over from the previous case.
        actions().ZoomCard = -1;
        ShowHandForm(game());
        HandForm& hand = HandWindow(game());
        hand.crd(0)->DblClick();
        EXPECT_EQ(actions().ZoomCard, zooms ? hand.CardOfElement(0) : -1);
        UnloadHandForm(game());
    }
}

TEST_F(HandWindowTest, TheCardMenuFollowsTheFlipAndDiscardDirectives) {
    struct Case {
        const char* tail;
        bool faceDownEnabled;
        bool discardVisible;
    };
    // The tail adds a [CARDMENU] section. useFlip=FALSE leaves the face-down item shown but
    // disabled, and useDiscard=FALSE hides the discard item.
    for (const Case& c : {Case{"", true, true}, Case{"[CARDMENU]\nuseFlip=FALSE", false, true},
                          Case{"[CARDMENU]\nuseDiscard=FALSE", true, false}}) {
        SCOPED_TRACE(c.tail);
        ASSERT_TRUE(StartHands(1, "", "", c.tail));
        ShowHandForm(game());
        HandForm& hand = HandWindow(game());
        platform::testdriver::DialogScript script;
        // An empty answer closes the popup without choosing an item, leaving the item states to
        // check.
        script.AnswerPopup("");
        // Button 2 on element 0 opens the card menu and records 0 as the menu's element.
        hand.crd(0)->MouseDown(2, 0, {5, 5});
        EXPECT_EQ(hand.MenuElement(), 0);
        EXPECT_TRUE(hand.Move2DesktopFaceDown.Visible());
        EXPECT_EQ(hand.Move2DesktopFaceDown.Enabled(), c.faceDownEnabled);
        EXPECT_EQ(hand.DiscardAction.Visible(), c.discardVisible);
        UnloadHandForm(game());
    }
}

TEST_F(HandWindowTest, ACardDraggedInsideTheWindowFollowsTheMouseAndKeepsItsPlace) {
    ASSERT_TRUE(StartHands(2));
    ShowHandForm(game());
    HandForm& hand = HandWindow(game());
    controls::TranspImg& element = *hand.crd(0);
    const std::int16_t card = hand.CardOfElement(0);
    const auto [left, top] = PlaceOf(hand, 0);
    // From (10, 10) to (14, 12) in pixels is 4 and 2 pixels, or 60 and 30 twips. The card's place
    // and its saved record follow the mouse during the drag.
    element.MouseDown(1, 0, {10, 10});
    element.MouseMove(1, 0, {14, 12});
    EXPECT_EQ(PlaceOf(hand, 0), Place(left + 60, top + 30));
    EXPECT_EQ(Cards[card].handLeft, left + 60);
    EXPECT_EQ(Cards[card].handTop, top + 30);
    element.MouseUp(1, 0, {14, 12});
    // A move with no button held after the release does not drag the card any further.
    element.MouseMove(0, 0, {20, 20});
    EXPECT_EQ(PlaceOf(hand, 0), Place(left + 60, top + 30));
    // Arranging cards inside the window is local to this side, so no command is sent.
    EXPECT_TRUE(recorder.sent.empty());
}

TEST_F(HandWindowTest, TheBalloonWaitsForTheDelayFollowsTheMouseTo5MsAndNeverShowsDuringADrag) {
    ASSERT_TRUE(StartHands(2));
    // Timers run only when advanced, so each step is an exact number of milliseconds.
    platform::ManualTimers timers;
    ShowHandForm(game());
    HandForm& hand = HandWindow(game());
    hand.form.Activate();
    platform::PumpEvents();
    ASSERT_TRUE(hand.form.IsActive());
    EXPECT_EQ(hand.ToolTipTimer.Interval(), 1500);

    // Resting on element 0 starts the 1500 ms wait. There is no balloon at 1495 ms; it appears at
    // 1500 ms.
    hand.crd(0)->MouseMove(0, 0, {5, 5});
    platform::AdvanceTimers(1495);
    EXPECT_FALSE(hand.CTipH);
    platform::AdvanceTimers(5);
    ASSERT_TRUE(hand.CTipH);
    const auto first = hand.CTipH;
    // Resting on the card keeps its balloon without waking the window often.
    EXPECT_EQ(hand.ToolTipTimer.Interval(), 1500);
    platform::AdvanceTimers(3000);
    EXPECT_EQ(hand.CTipH, first);
    // Onto the next card, the balloon follows within 5 ms.
    hand.crd(1)->MouseMove(0, 0, {5, 5});
    // Once a balloon is showing, moving onto another card shortens the interval to 5 ms, so the
    // balloon moves with the pointer.
    EXPECT_EQ(hand.ToolTipTimer.Interval(), 5);
    platform::AdvanceTimers(5);
    ASSERT_TRUE(hand.CTipH);
    EXPECT_NE(hand.CTipH, first);

    // A press of button 1 starts a drag, and no balloon appears during it however long the timer
    // runs.
    hand.crd(1)->MouseDown(1, 0, {5, 5});
    platform::AdvanceTimers(1500);
    EXPECT_FALSE(hand.CTipH);
    hand.crd(1)->MouseUp(1, 0, {5, 5});
    // A move over the window's background clears the hovered card, so the timer that follows has
    // nothing to show.
    hand.BasePict.OnMouseMove(platform::MouseEvent{});
    EXPECT_TRUE(hand.HoveredCard().empty());
    platform::AdvanceTimers(1500);
    EXPECT_FALSE(hand.CTipH);
}

TEST_F(HandWindowTest, DrawingIntoTheHandShowsTheWindowSendsTheDrawAndLaysNewCardsOnTheCascade) {
    ASSERT_TRUE(StartHands(0));
    // Each double-click on deck 0 draws one card into seat 1's hand. The first loads and shows the
    // window.
    actions().DeckImg_DblClick(0);
    actions().DeckImg_DblClick(0);
    HandForm* hand = LoadedHandWindow(game());
    ASSERT_NE(hand, nullptr);
    EXPECT_TRUE(hand->form.Visible());
    EXPECT_THAT(recorder.Commands(), ElementsAre("SendDrawCardToHand", "SendDrawCardToHand"));
    EXPECT_EQ(hand->ControlCount, 2);
    for (int element : {0, 1}) {
        const std::int16_t card = hand->CardOfElement(element);
        ASSERT_NE(card, 0);
        // The first card at the cascade's first place, the next one step on: its title shows.
        EXPECT_EQ(PlaceOf(*hand, element), Cascade(element));
        EXPECT_EQ(Cards[card].handLeft, PlaceOf(*hand, element).first);
        EXPECT_EQ(Cards[card].controlIndex, element);
        EXPECT_EQ(Cards[card].owner, 1);
        EXPECT_EQ(Cards[card].faceShown, kTrue);
        EXPECT_EQ(hand->crd(element)->GetPictureName(), FacePathOf(card));
    }
    // Two cards were drawn from the start at position 1, so the next draw position is 3.
    EXPECT_EQ(Game.nextDrawPositions[0], 3);
    ExpectEveryCardInOnePlace();
}

TEST_F(HandWindowTest, ACardEnteringAnArrangedHandTakesTheCascadesNextPlaceInsideTheWindow) {
    ASSERT_TRUE(StartHands(2));
    ShowHandForm(game());
    HandForm& hand = HandWindow(game());
    // Drawn, and moved from the table: each lies past the last card of the cascade.
    actions().DeckImg_DblClick(0);
    EXPECT_EQ(PlaceOf(hand, 2), Cascade(2));
    const std::int16_t played = FindCard(0, Game.nextDrawPositions[0], false);
    Game.nextDrawPositions[0] = static_cast<std::int16_t>(Game.nextDrawPositions[0] + 1);
    MoveCardToHandWindow(played, -1);
    EXPECT_EQ(PlaceOf(hand, 3), Cascade(3));
    // A card the player dragged down the window is the one the next card follows.
    const int low = Snap(hand.BasePict.Height() / 2);
    // Element 1, moved to 3000 across and half the window's height down, now lies lowest. The next
    // card is laid 150 to its right and one step down, at 3150.
    hand.crd(1)->Surface().Move(Snap(3000), low);
    actions().DeckImg_DblClick(0);
    ASSERT_NE(hand.crd(4), nullptr);
    EXPECT_EQ(PlaceOf(hand, 4), Place(3150, low + tabletest::kFaceHeight * 15 / 5));
    // A cascade that reaches the window's bottom edge goes on inside it (to the pixel).
    hand.crd(4)->Surface().Move(Snap(4000), Snap(hand.BasePict.Height() - 300));
    actions().DeckImg_DblClick(0);
    ASSERT_NE(hand.crd(5), nullptr);
    const platform::TwipRect picture = MainForm::PictureRectOf(*hand.crd(5));
    EXPECT_EQ(PlaceOf(hand, 5).first, Snap(4150));
    EXPECT_LE(picture.Bottom(), hand.BasePict.Height() + 15);
    ExpectEveryCardInOnePlace();
}

TEST_F(HandWindowTest, TheArbitratorAndADrawToTableDeckStillDrawOntoTheTable) {
    for (const auto& [deckExtra, arbitrator] :
         std::vector<std::pair<std::string, bool>>{{"drawToTable=TRUE", false}, {"", true}}) {
        SCOPED_TRACE(deckExtra);
        ASSERT_TRUE(StartHands(0, deckExtra));
        ArbitratorLoggedIn = ToFlag(arbitrator);
        AllCardsVisible = ToFlag(arbitrator);
        actions().DeckImg_DblClick(0);
        // The card lies beside this side's pile: its place follows.
        EXPECT_THAT(recorder.Commands(), ElementsAre("SendDrawCard", "SendCardMove"));
        EXPECT_EQ(LoadedHandWindow(game()), nullptr);
        // These are global flags. They are reset so the next case, and the following tests, start
        // without the arbitrator.
        ArbitratorLoggedIn = kFalse;
        AllCardsVisible = kFalse;
    }
}

TEST_F(HandWindowTest, TheOtherSidesDrawIntoItsHandOnlyChangesRecords) {
    ASSERT_TRUE(StartHands(1, "draw_facedown=TRUE"));
    const std::int16_t top = FindCard(0, Game.nextDrawPositions[0], false);
    // Draws from deck 0 into seat 2's hand as a received command would. draw_facedown leaves the
    // card's face hidden and marks it kept face down.
    DrawCardToOtherHand(0, 2);
    EXPECT_EQ(Cards[top].owner, 2);
    EXPECT_EQ(Cards[top].inHand, kTrue);
    EXPECT_EQ(Cards[top].faceShown, kFalse);
    EXPECT_EQ(Cards[top].keptFaceDown, kTrue);
    // Seat 2 held one dealt card, so after the draw it counts two. No window opens for another
    // seat's hand.
    EXPECT_EQ(Cards[top].controlIndex, 2) << "the slot after the one card the seat held";
    EXPECT_EQ(CountHandCards(2), 2);
    EXPECT_EQ(LoadedHandWindow(game()), nullptr);
    ExpectEveryCardInOnePlace();
}

TEST_F(HandWindowTest, ACardPutIntoThisSeatsOpenHandShowsThereOnceAndLeavesItForAnotherSeat) {
    ASSERT_TRUE(StartHands(1));
    ShowHandForm(game());
    HandForm& hand = HandWindow(game());
    const std::int16_t card = FindCard(0, Game.nextDrawPositions[0], false);
    Game.nextDrawPositions[0] = static_cast<std::int16_t>(Game.nextDrawPositions[0] + 1);
    // The same card is put into seat 1's hand twice, as a repeated command would do. The window
    // still shows it in just one element.
    for (int times = 0; times < 2; ++times)
        PutCardInHand(card, -1, 1);
    int shown = 0;
    for (int element : hand.crd.Indexes())
        shown += hand.CardOfElement(element) == card ? 1 : 0;
    EXPECT_EQ(shown, 1);
    ExpectEveryCardInOnePlace();
    // Putting the card into seat 2's hand takes it out of this seat's window.
    PutCardInHand(card, -1, 2);
    for (int element : hand.crd.Indexes())
        EXPECT_NE(hand.CardOfElement(element), card);
    EXPECT_EQ(Cards[card].owner, 2);
    ExpectEveryCardInOnePlace();
}

TEST_F(HandWindowTest, MoveToHandTakesATableCardIntoTheWindowAndThePeerPutsItInTheSameHand) {
    ASSERT_TRUE(StartHands(0, "drawToTable=TRUE"));
    actions().DeckImg_DblClick(0);
    const std::int16_t card = DealtCardOfControl();
    ASSERT_NE(card, 0);
    const std::int16_t element = Cards[card].controlIndex;
    WritableCards()[card].rotation = 90;
    WritableCards()[card].selectionMark = 1;
    recorder.sent.clear();
    std::string atSend;
    // Takes a snapshot at the moment of sending. Comparing it with the one before the click shows
    // that the command goes out before any record changes.
    recorder.onSend = [&](const std::string&) { atSend = Snapshot(); };
    const std::string before = Snapshot();
    actions().MenuCard = element;
    actions().MoveToHandMenuAction_Click();
    recorder.onSend = nullptr;
    ASSERT_THAT(recorder.Commands(), ElementsAre("SendCardToHand"));
    // Fields are the card, the table control it leaves, and seat 1.
    EXPECT_THAT(recorder.sent[0].fields, ElementsAre(std::to_string(card), std::to_string(element), "1"));
    EXPECT_EQ(atSend, before);
    EXPECT_EQ(actions().CardOfElement(element), 0);
    HandForm* hand = LoadedHandWindow(game());
    ASSERT_NE(hand, nullptr);
    EXPECT_EQ(hand->CardOfElement(Cards[card].controlIndex), card);
    // Entering the hand clears the table state: rotation returns to 0 and the selection mark to
    // -1.
    EXPECT_EQ(Cards[card].rotation, 0);
    EXPECT_EQ(Cards[card].selectionMark, -1);
    ExpectEveryCardInOnePlace();

    // The other side's copy: the card leaves its table control for the seat's hand records.
    UnloadHandForm(game());
    ASSERT_TRUE(StartHands(0, "drawToTable=TRUE"));
    actions().DeckImg_DblClick(0);
    const std::int16_t theirs = DealtCardOfControl();
    WritableCards()[theirs].owner = 2;
    // Seat 2 held no cards, so the card leaves its table control for seat 2's first hand slot, 1.
    // This side's window stays unloaded.
    PutCardInHand(theirs, Cards[theirs].controlIndex, 2);
    EXPECT_EQ(Cards[theirs].inHand, kTrue);
    EXPECT_EQ(Cards[theirs].controlIndex, 1);
    EXPECT_EQ(CountHandCards(2), 1);
    EXPECT_EQ(LoadedHandWindow(game()), nullptr);
    ExpectEveryCardInOnePlace();
}

TEST_F(HandWindowTest, ADropOnTheTableLaysTheCardUnderThePointerAndSendsItsFields) {
    for (const bool faceDown : {false, true}) {
        SCOPED_TRACE(faceDown ? "face down" : "face up");
        ASSERT_TRUE(StartHands(2));
        ShowHandForm(game());
        HandForm& hand = HandWindow(game());
        const std::int16_t card = hand.CardOfElement(1);
        hand.SetMenuElement(1);
        // Starts carrying element 1 to the table, face down in the second pass.
        hand.StartDragToTable(faceDown);
        // The drag first passes over the card, 90 x 45 twips into it.
        const int originLeft = hand.crd(1)->GetOriginLeft();
        const int originTop = hand.crd(1)->GetOriginTop();
        // The first drag-over on the card, 90 by 45 twips from its picture's origin, records the
        // grab offset. The later drag-over elsewhere must not change it.
        hand.crd(1)->Surface().OnDragOver(
            platform::DragEvent{nullptr, originLeft + 90.0, originTop + 45.0, 0});
        hand.crd(1)->Surface().OnDragOver(platform::DragEvent{nullptr, 300, 300, 2});
        EXPECT_EQ(hand.GrabX, originLeft + 90);
        EXPECT_EQ(hand.GrabY, originTop + 45);
        // A drop of anything else is not a hand card's.
        table().BasePict.OnDragDrop(platform::DragEvent{nullptr, 9000, 7500, 2});
        EXPECT_EQ(Cards[card].inHand, kTrue);
        table().BasePict.OnDragDrop(platform::DragEvent{hand.crd(1)->Surface().Handle(), 9000, 7500, 2});

        const std::int16_t control = Cards[card].controlIndex;
        ASSERT_EQ(actions().CardOfElement(control), card);
        const controls::TranspImg& image = *table().crd(control);
        // Within the half pixel a control's place is rounded to.
        EXPECT_NEAR(tabletest::PictureLeft(image), 9000 - 90, 8);
        EXPECT_NEAR(tabletest::PictureTop(image), 7500 - 45, 8);
        EXPECT_TRUE(image.Surface().Visible());
        EXPECT_EQ(Cards[card].inHand, kFalse);
        EXPECT_EQ(Cards[card].faceShown, ToFlag(!faceDown));
        EXPECT_EQ(Cards[card].keptFaceDown, ToFlag(faceDown));
        EXPECT_EQ(image.GetPictureName(), faceDown ? CardBackImagePath(card) : FacePathOf(card));
        EXPECT_EQ(hand.crd(1)->Surface().Tag(), "");
        // The laid card goes on top of the stacking order.
        EXPECT_EQ(Game.ZOrderList[Game.zOrderCount].index, card);
        const Sent* sent = LastSent("SendCardDropFromHand");
        ASSERT_NE(sent, nullptr);
        ASSERT_EQ(sent->fields.size(), 5u);
        EXPECT_EQ(sent->fields[0], std::to_string(card));
        EXPECT_EQ(sent->fields[1], std::to_string(image.Surface().Left()));
        EXPECT_EQ(sent->fields[2], std::to_string(image.Surface().Top()));
        EXPECT_EQ(sent->fields[3], "1");
        // Fields are the card, the control's left and top, seat 1, and the face-down choice as
        // "true" or "false".
        EXPECT_EQ(sent->fields[4], faceDown ? "true" : "false");
        ExpectEveryCardInOnePlace();

        // The other side lays its copy at the same place and face.
        const std::int16_t theirs = HeldBy(2).front();
        // The other side's copy lays seat 2's card at the received place and returns the table
        // control it used. A second call returns -1, because the card is no longer held.
        const std::int16_t copy = DropCardFromHand_body(theirs, 4500, 3000, 2, faceDown);
        ASSERT_EQ(actions().CardOfElement(copy), theirs);
        EXPECT_EQ(table().crd(copy)->Surface().Top(), 3000);
        EXPECT_EQ(table().crd(copy)->Surface().Left(), 4500);
        EXPECT_EQ(Cards[theirs].keptFaceDown, ToFlag(faceDown));
        EXPECT_EQ(DropCardFromHand_body(theirs, 0, 0, 2, faceDown), -1) << "a card laid once is not held";
        ExpectEveryCardInOnePlace();
        UnloadHandForm(game());
    }
}

TEST_F(HandWindowTest, ADropOnACardLyingOnTheTableLandsAtThatPointOfTheTable) {
    ASSERT_TRUE(StartHands(2, "drawToTable=TRUE"));
    actions().DeckImg_DblClick(0);
    const std::int16_t onTable = DealtCardOfControl();
    ASSERT_NE(onTable, 0);
    controls::TranspImg& target = *table().crd(Cards[onTable].controlIndex);
    // Places the target card at a known spot, so the expected landing point can be worked out from
    // it.
    target.Surface().Move(4500, 3000);
    ShowHandForm(game());
    HandForm& hand = HandWindow(game());
    const std::int16_t card = hand.CardOfElement(0);
    hand.SetMenuElement(0);
    hand.StartDragToTable(false);
    const controls::TranspImg& dragged = *hand.crd(0);
    // Grabbed 60 by 90 twips into the carried card's picture.
    dragged.Surface().OnDragOver(
        platform::DragEvent{nullptr, dragged.GetOriginLeft() + 60.0, dragged.GetOriginTop() + 90.0, 0});
    // The drop point is relative to the target card. The carried card lands at the target's left +
    // 300 - 60 and top + 450 - 90, on the table beneath.
    target.Surface().OnDragDrop(platform::DragEvent{dragged.Surface().Handle(), 300, 450, 2});

    const std::int16_t control = Cards[card].controlIndex;
    ASSERT_EQ(actions().CardOfElement(control), card);
    const controls::TranspImg& image = *table().crd(control);
    EXPECT_NEAR(tabletest::PictureLeft(image), target.Surface().Left() + 300 - 60, 8);
    EXPECT_NEAR(tabletest::PictureTop(image), target.Surface().Top() + 450 - 90, 8);
    EXPECT_EQ(actions().CardOfElement(Cards[onTable].controlIndex), onTable) << "the card below stays";
    ExpectEveryCardInOnePlace();
}

TEST_F(HandWindowTest, EscapeClosesTheWindowAndCtrlAArrangesIt) {
    ASSERT_TRUE(StartHands(2));
    ShowHandForm(game());
    HandForm& hand = HandWindow(game());
    hand.crd(1)->Surface().Move(3000, 3000);
    // Key 65 with the Ctrl flag, 2, arranges the window, returning element 1 from 3000, 3000 to
    // its cascade place. Key 27, Escape, unloads the window.
    hand.form.OnKeyDown(65, 2);
    EXPECT_EQ(PlaceOf(hand, 1), Cascade(1));
    hand.form.OnKeyDown(27, 0);
    EXPECT_FALSE(hand.form.Loaded());
}

// ---- after a load, with hands on the table ----

TEST_F(HandWindowTest, AfterALoadOwnHandCardsShowTheirFacesAndOthersTheirBacks) {
    // Each case records whether ShowOwnHandFaces should change anything. With a hand window or all
    // cards visible, it leaves every record as it was.
    struct Case {
        const char* name;
        std::string gameExtra;
        bool allVisible;
        bool keptDown;
        bool changes;
    };
    const std::vector<Case> cases = {
        {"table hands", "", false, false, true},
        {"own card kept face down", "", false, true, true},
        {"hand window", "external_hand=TRUE", false, false, false},
        {"all cards visible", "", true, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(Start(TwoSeatGame("", c.gameExtra)));
        const std::int16_t mine = DealtCardOf(1);
        const std::int16_t theirs = DealtCardOf(2);
        if (Game.external_hand != kFalse) {
            const std::string before = Snapshot();
            ShowOwnHandFaces();
            EXPECT_EQ(Snapshot(), before);
            continue;
        }
        // As a save of the other seat would leave them: its card face up, this seat's face down.
        WritableCards()[theirs].faceShown = kTrue;
        LoadCardPicture(Cards[theirs].controlIndex, theirs, false, true);
        WritableCards()[mine].faceShown = kFalse;
        WritableCards()[mine].keptFaceDown = ToFlag(c.keptDown);
        LoadCardPicture(Cards[mine].controlIndex, mine, true, true);
        AllCardsVisible = ToFlag(c.allVisible);
        const std::string before = Snapshot();
        ShowOwnHandFaces();
        const std::string theirPicture = table().crd(Cards[theirs].controlIndex)->GetPictureName();
        const std::string myPicture = table().crd(Cards[mine].controlIndex)->GetPictureName();
        if (!c.changes) {
            EXPECT_EQ(Snapshot(), before);
            EXPECT_EQ(theirPicture, FacePathOf(theirs));
            continue;
        }
        // The other seat's card now shows something other than its face on this table, while its
        // record still says face up.
        EXPECT_NE(theirPicture, FacePathOf(theirs));
        EXPECT_EQ(Cards[theirs].faceShown, kTrue) << "the record keeps what its owner sees";
        // This seat's own card shows its face unless it was kept face down.
        EXPECT_EQ(Cards[mine].faceShown, ToFlag(!c.keptDown));
        EXPECT_EQ(myPicture == FacePathOf(mine), !c.keptDown);
    }
}

// ---- a scripted mix ----

TEST_F(HandWindowTest, AMixOfDrawsMovesDropsAndDiscardsKeepsEveryCardInOnePlace) {
    // Runs a mix of actions on one game, checking after each step that every card is in exactly
    // one place.
    ASSERT_TRUE(StartHands(2, "openDiscardPile=TRUE\nchooseCardFromDiscardPile=TRUE"));
    ShowHandForm(game());
    HandForm& hand = HandWindow(game());
    actions().DeckImg_DblClick(0);
    ExpectEveryCardInOnePlace();
    hand.SetMenuElement(0);
    hand.StartDragToTable(false);
    // The card drawn into element 0 is carried to the table and dropped at 9000, 6000, then moved
    // back into the hand.
    table().BasePict.OnDragDrop(platform::DragEvent{hand.crd(0)->Surface().Handle(), 9000, 6000, 2});
    ExpectEveryCardInOnePlace();
    const std::int16_t played = DealtCardOfControl();
    actions().MenuCard = Cards[played].controlIndex;
    actions().MoveToHandMenuAction_Click();
    ExpectEveryCardInOnePlace();
    for (int element : {1, 2}) {
        hand.SetMenuElement(element);
        hand.DiscardCardProcedure();
        ExpectEveryCardInOnePlace();
    }
    // A received discard of seat 2's first held card, played in between this seat's own actions.
    HandForm::DiscardCardProcedure_body(HeldBy(2).front());
    ExpectEveryCardInOnePlace();
    UnloadHandForm(game());
    // Reopening must build one element for each card seat 1 still holds.
    ShowHandForm(game());
    EXPECT_EQ(hand.ControlCount, static_cast<std::int16_t>(HeldBy(1).size()));
    ExpectEveryCardInOnePlace();
}

} // namespace

// While a card of the hand is carried to the table ("Move to desktop"), the press and release that
// lay it belong to that gesture: the table card under the pointer is neither raised nor dragged,
// and the other side hears only of the card laid, so both tables keep one stacking order.
TEST_F(HandWindowTest, ThePressThatLaysACarriedCardLeavesTheCardUnderItAsItStands) {
    ASSERT_TRUE(StartHands(3));
    ShowHandForm(game());
    const std::vector<std::int16_t> held = HeldBy(1);
    ASSERT_EQ(held.size(), 3u);
    // Two cards half over each other on the table, the first one under.
    const std::int16_t under = DropCardFromHand_body(held[0], 6000, 4000, 1, false);
    DropCardFromHand_body(held[1], 6600, 4300, 1, false);
    HandForm& hand = HandWindow(game());
    int carried = -1;
    for (int element = 0; element < hand.ControlCount; ++element)
        if (hand.CardOfElement(element) == held[2]) carried = element;
    ASSERT_NE(carried, -1);
    // The stacking order before the gesture. The only change allowed is the carried card being
    // added on top.
    std::vector<std::pair<int, int>> stacking;
    for (int z = 1; z <= Game.zOrderCount; ++z)
        stacking.emplace_back(Game.ZOrderList[z].kind, Game.ZOrderList[z].index);
    recorder.sent.clear();

    table().Window().Show();
    hand.SetMenuElement(carried);
    hand.StartDragToTable(false);
    const controls::TranspImg& lower = *table().crd(under);
    // Press 60 twips inside the lower card's picture, then move 300 by 150 and release. Without
    // the carried card, that gesture would raise and drag the lower card.
    const int x = lower.GetOriginLeft() + 60, y = lower.GetOriginTop() + 60;
    ASSERT_TRUE(platform::testdriver::MouseDown(lower.Surface(), 1, 0, x, y));
    platform::testdriver::MouseMove(lower.Surface(), 1, 0, x + 300, y + 150);
    platform::testdriver::MouseUp(lower.Surface(), 1, 0, x + 300, y + 150);

    ASSERT_EQ(Cards[held[2]].inHand, kFalse) << "the carried card is laid";
    stacking.emplace_back(kZCard, held[2]);
    std::vector<std::pair<int, int>> now;
    for (int z = 1; z <= Game.zOrderCount; ++z)
        now.emplace_back(Game.ZOrderList[z].kind, Game.ZOrderList[z].index);
    EXPECT_EQ(now, stacking);
    // No table card is left in a drag, and only the laying of the carried card is sent.
    EXPECT_EQ(DraggedCard, -1);
    EXPECT_EQ(recorder.Commands(), std::vector<std::string>{"SendCardDropFromHand"});
}
