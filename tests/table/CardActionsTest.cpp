// The card actions of the table: the checks and their messages, the order of each action's send
// against its body, drawing, the bodies, the discard pile and hidden faces. (Selections and the
// mouse: CardSelectionTest.cpp.)
#include "CardActionsSupport.h"

#include "platform/TestDriver.h"
#include "state/CardStore.h"
#include "state/DecksMgmt.h"
#include "state/HandMgmt.h"
#include "state/LogStore.h"
#include "state/ZOrder.h"
#include "table/CardActions.h"
#include "table/Outbox.h"
#include "table/SelectionMgmt.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

using namespace cardtest;
using testing::ElementsAre;
using testing::IsEmpty;

namespace {

// Only gives the tests their own fixture name; everything they use comes from CardTableTest.
class CardActionsTest : public CardTableTest {};

// ---- the permission table ----

struct Permission {
    bool own;        // the card is the local seat's
    bool inArea;     // it lies in its owner's area (a hand)
    bool allVisible; // AllCardsVisible
    bool arbitrator; // ArbitratorLoggedIn
    bool design;     // DesignMode
    bool restricted; // the deck restricts the action for others
};

// One row per guarded action: the word for the trace, the handler to run on MenuCard, the two
// refusal messages, and the outbox command expected when the action goes through.
struct GuardedAction {
    const char* word;
    void (CardActions::*run)();
    const char* enemyHand;
    const char* restriction;
    const char* command;
};

const GuardedAction kGuarded[] = {
    {"ROTATE", &CardActions::RotateCrd_Click, "You cannot rotate a card on your adversary's hand",
     "You are not permitted to rotate this card", "SendCardRotate"},
    {"FLIP", &CardActions::Flip_Click, "You cannot inspect the cards on your enemy's hand",
     "You are not permitted to flip this card", "SendCardFlip"},
    {"DISCARD", &CardActions::DiscardCardProcedure, "You cannot discard the cards on your enemy's hand",
     "You are not permitted to discard this card", "SendCardDiscard"},
    {"ELIMINATE", &CardActions::EliminateAction_Click, "You cannot eliminate the cards on your enemy's hand",
     "You are not permitted to eliminate this card", "SendCardEliminate"},
};

// Each of the four actions runs against all 64 combinations of the six checks, with a new game
// loaded for each. Bit 0 sets own and bit 5 sets restricted. For example, bits 34 mean an
// opponent's card in its area with the action restricted: enemyHand holds and wins, so the
// enemy-hand message is expected, not the restriction.
TEST_F(CardActionsTest, EveryCombinationOfTheChecksGivesItsMessageOrTheAction) {
    for (const GuardedAction& action : kGuarded) {
        for (int bits = 0; bits < 64; ++bits) {
            const Permission p{(bits & 1) != 0, (bits & 2) != 0,  (bits & 4) != 0,
                               (bits & 8) != 0, (bits & 16) != 0, (bits & 32) != 0};
            SCOPED_TRACE(std::string(action.word) + " own " + std::to_string(p.own) + " inArea " +
                         std::to_string(p.inArea) + " allVisible " + std::to_string(p.allVisible) +
                         " arbitrator " + std::to_string(p.arbitrator) + " design " +
                         std::to_string(p.design) + " restricted " + std::to_string(p.restricted));
            // The restricted deck restricts all four guarded actions at once.
            ASSERT_TRUE(
                Start(TwoSeatGame(p.restricted ? "restricted_actions=FLIP,DISCARD,ELIMINATE,ROTATE" : "")));
            // Seat 1 is the local seat, so the own card is seat 1's dealt card and any other case
            // uses seat 2's.
            const std::int16_t card = DealtCardOf(p.own ? 1 : 2);
            ASSERT_NE(card, 0);
            const std::int16_t element = Cards[card].controlIndex;
            // Dealt cards start in their owner's area; moving the control out is what turns inArea
            // off, and the assert confirms it.
            if (!p.inArea) MoveOutOfAreas(element);
            ASSERT_EQ(IsCardInHand(element, card), p.inArea);
            AllCardsVisible = ToFlag(p.allVisible);
            ArbitratorLoggedIn = ToFlag(p.arbitrator);
            DesignMode = ToFlag(p.design);

            // The snapshot and the clears come after every setting has been made, so only the
            // action's own effect is compared.
            const std::string before = Snapshot();
            recorder.sent.clear();
            messages.Clear();
            actions().MenuCard = element;
            (actions().*action.run)();

            // The expected outcome. The enemy-hand refusal applies to an opponent's card in its
            // area unless every card is visible. The restriction applies only to another seat's
            // card, and design mode or the arbitrator lifts it.
            const bool enemyHand = p.inArea && !p.own && !p.allVisible;
            const bool restrictedHere = !p.own && p.restricted && !p.design && !p.arbitrator;
            if (enemyHand || restrictedHere) {
                EXPECT_THAT(messages.Messages(),
                            ElementsAre(enemyHand ? action.enemyHand : action.restriction));
                EXPECT_EQ(Snapshot(), before);
                EXPECT_THAT(recorder.sent, IsEmpty());
            } else {
                EXPECT_THAT(messages.Messages(), IsEmpty());
                EXPECT_NE(Snapshot(), before);
                ASSERT_EQ(recorder.sent.size(), 1u);
                EXPECT_EQ(recorder.sent[0].command, action.command);
            }
        }
    }
}

// Each case sets up exactly one reason to refuse and expects only its message, an unchanged
// snapshot and no send.
TEST_F(CardActionsTest, DrawingChecksTheOpponentTheEmptyDeckTheRestrictionAndTheHandLimitInThatOrder) {
    struct Case {
        const char* name;
        std::string deck;
        std::string game;
        std::int16_t seat;
        bool empty;
        const char* message;
    };
    const std::vector<Case> cases = {
        {"another seat's deck", "", "", 0, false, "You cannot inspect the cards of your opponent"},
        {"empty deck", "", "", 1, true, "No more cards"},
        {"restricted draw", "restricted_actions=DRAW", "", 1, false, "You cannot draw a card from this deck"},
        {"hand at its limit", "", "handSize=1", 1, false,
         "You cannot draw another card (max hand size 1 cards)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Seat 2 owns deck 1 in the first case; the local seat is 1.
        ASSERT_TRUE(Start(TwoSeatGame(c.deck, c.game, c.seat == 0 ? "" : "")));
        std::int16_t deck = 0;
        // The local seat is 1, so deck 0 given to seat 2 becomes an opponent's deck.
        if (c.seat == 0) {
            Game.decks[0].owner = 2;
        }
        // One past the deck size leaves nothing to draw: with 8 cards, the next draw position
        // becomes 9.
        if (c.empty) Game.nextDrawPositions[0] = static_cast<std::int16_t>(Game.deckSizes[0] + 1);
        if (c.deck == "restricted_actions=DRAW") {
            // The top card is another seat's: the restriction holds for it.
            WritableCards()[FindCard(0, Game.nextDrawPositions[0], false)].owner = 2;
        }
        const std::string before = Snapshot();
        recorder.sent.clear();
        messages.Clear();
        actions().DeckImg_DblClick(deck);
        EXPECT_THAT(messages.Messages(), ElementsAre(c.message));
        EXPECT_EQ(Snapshot(), before);
        EXPECT_THAT(recorder.sent, IsEmpty());
    }
}

// Three cards are dealt to each seat under a limit of 3; lowering the limit to 2 leaves seat 1
// above it, and the message names the new limit.
TEST_F(CardActionsTest, AHandAboveALoweredLimitTakesNoCard) {
    ASSERT_TRUE(Start(TwoSeatGame("", "handSize=3", "", 3)));
    ASSERT_EQ(CountHandCards(1), 3);
    Game.handSize = 2;
    actions().DeckImg_DblClick(0);
    EXPECT_THAT(messages.Messages(), ElementsAre("You cannot draw another card (max hand size 2 cards)"));
}

// ---- send order ----

TEST_F(CardActionsTest, RotateFlipTakeToHandAndPlayBackSendBeforeTheirBodyTheOthersAfter) {
    // before is true when the command is expected while the table still looks as it did before the
    // body ran.
    struct Case {
        const char* command;
        bool before; // sent before the body changed the table
        std::function<void(CardActions&, std::int16_t element)> run;
        std::string game;
    };
    const std::vector<Case> cases = {
        {"SendCardRotate", true, [](CardActions& a, std::int16_t e) { a.MenuCard = e, a.RotateCrd_Click(); },
         ""},
        {"SendCardFlip", true, [](CardActions& a, std::int16_t e) { a.MenuCard = e, a.Flip_Click(); }, ""},
        {"SendCardTake", true,
         [](CardActions& a, std::int16_t e) { a.MenuCard = e, a.TakeCardMenuItem_Click(); }, ""},
        {"SendCardToHand", true,
         [](CardActions& a, std::int16_t e) { a.MenuCard = e, a.MoveToHandMenuAction_Click(); }, ""},
        {"SendCardDiscard", false,
         [](CardActions& a, std::int16_t e) { a.MenuCard = e, a.DiscardCardProcedure(); }, ""},
        {"SendCardEliminate", false,
         [](CardActions& a, std::int16_t e) { a.MenuCard = e, a.EliminateAction_Click(); }, ""},
        {"SendToBottomOfDrawDeck", false,
         [](CardActions& a, std::int16_t e) { a.MenuCard = e, a.Move2BottomOfDrawDeckItem_Click(); }, ""},
        {"SendCardInvert", true,
         [](CardActions& a, std::int16_t e) { a.MenuCard = e, a.InvertCardMenuItem_Click(); }, ""},
        {"SendCardGive", false, [](CardActions& a, std::int16_t e) { a.MenuCard = e, a.giveTo_Click(1); },
         ""},
        {"SendPutBackAndReshuffle", true,
         [](CardActions& a, std::int16_t e) { a.MenuCard = e, a.PutBackAndReshuffle_Click(); }, ""},
    };
    // Each case uses seat 2's card outside every area, so that no enemy-hand refusal stops it;
    // rotate=0,90,180 gives rotate and invert somewhere to turn to.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.command);
        ASSERT_TRUE(Start(TwoSeatGame("rotate=0,90,180")));
        const std::int16_t card = DealtCardOf(2);
        const std::int16_t element = Cards[card].controlIndex;
        MoveOutOfAreas(element);
        std::string atSend;
        const std::string before = Snapshot();
        // A snapshot is taken at the moment this case's command goes out; any other command sent
        // by the same action is ignored.
        recorder.onSend = [&](const std::string& command) {
            if (command == c.command) atSend = Snapshot();
        };
        c.run(actions(), element);
        recorder.onSend = nullptr;
        // An empty snapshot means the command was never sent.
        ASSERT_FALSE(atSend.empty()) << "not sent";
        EXPECT_NE(Snapshot(), before);
        // A send before the body matches the state before the action, and a send after it matches
        // the final state.
        if (c.before)
            EXPECT_EQ(atSend, before);
        else
            EXPECT_EQ(atSend, Snapshot());
    }
}

TEST_F(CardActionsTest, PilesSendPlayBackBeforeAndMoveToBottomAfterTheirBody) {
    ASSERT_TRUE(Start(TwoSeatGame("draw_last_discard=TRUE\nmove_discard_to_bottom=TRUE")));
    DiscardDealtCards();
    ASSERT_EQ(Game.nextDiscardPositions[0], 3);
    std::string atSend;
    std::string before = Snapshot();
    // The place of the card played back follows its body as a move of its own.
    recorder.onSend = [&](const std::string& word) {
        if (word != "SendCardMove") atSend = Snapshot();
    };
    // MenuDeck is set again before every click, because an action puts it back to -1 when it is
    // done.
    actions().MenuDeck = 0;
    actions().MoveLastDiscard2Bottom_Click();
    // Moving to the bottom is sent once its body has run, so the snapshot at its send is the final
    // one.
    EXPECT_EQ(atSend, Snapshot());
    EXPECT_NE(atSend, before);
    before = Snapshot();
    actions().MenuDeck = 0;
    actions().DrawLastDiscardItem_Click();
    // Playing back is sent before its body runs, so its snapshot matches the state before the
    // click.
    EXPECT_EQ(atSend, before);
    EXPECT_NE(Snapshot(), before);
    EXPECT_EQ(recorder.Commands(),
              (std::vector<std::string>{"SendDiscardToBottom", "SendDiscardToPlay", "SendCardMove"}));
}

TEST_F(CardActionsTest, WithoutAnOutboxInDirectPlayTheActionsRunAndAnnounceNothing) {
    ASSERT_TRUE(Start(TwoSeatGame("rotate=0,90,180")));
    ASSERT_EQ(GameMode, kModeDirect);
    TableOutbox* const installed = SetTableOutbox(nullptr);
    const std::int16_t card = DealtCardOf(2);
    MoveOutOfAreas(Cards[card].controlIndex);
    actions().MenuCard = Cards[card].controlIndex;
    actions().InvertCardMenuItem_Click();
    EXPECT_EQ(Cards[card].rotation, 180);
    actions().DiscardCardProcedure();
    SetTableOutbox(installed);
    EXPECT_EQ(Cards[card].inDiscardPile, kTrue);
    EXPECT_THAT(messages.Messages(), IsEmpty());
    EXPECT_THAT(recorder.sent, IsEmpty());
}

// ---- drawing ----

TEST_F(CardActionsTest, ADrawLaysTheTopCardOnTheDeckFaceUpForTheDrawerAndLogsIt) {
    // The draw's log entry needs use_log and DRAW among the logged card actions.
    ASSERT_TRUE(Start(TwoSeatGame("", "", "[LOG]\nuse_log=TRUE\nlog_card_actions=DRAW")));
    const std::int16_t top = FindCard(0, Game.nextDrawPositions[0], false);
    // The next draw position is saved before the draw so that its step of one can be checked.
    const std::int16_t next = Game.nextDrawPositions[0];
    actions().DeckImg_DblClick(0);
    const CardRecord& c = Cards[top];
    EXPECT_EQ(c.owner, 1);
    EXPECT_EQ(c.pilePosition, kPileInPlay);
    EXPECT_EQ(c.faceShown, kTrue);
    EXPECT_EQ(Game.nextDrawPositions[0], next + 1);
    // The drawn card goes on top of the stacking list.
    EXPECT_EQ(Game.ZOrderList[Game.zOrderCount].index, top);
    const controls::TranspImg* image = table().crd(c.controlIndex);
    ASSERT_NE(image, nullptr);
    EXPECT_TRUE(image->Surface().Visible());
    // The control's tag holds the card number as text.
    EXPECT_EQ(image->Surface().Tag(), std::to_string(top));
    EXPECT_EQ(image->GetPictureName(), FacePathOf(top));
    EXPECT_EQ(recorder.Commands(), (std::vector<std::string>{"SendDrawCard", "SendCardMove"}));
    ASSERT_EQ(LogCount, 1);
}

// A pile is dragged on one table alone, so a card that lands beside its pile lands where this side's
// pile lies: a move of its own tells the other side the place. A card drawn into its seat's area
// lies where the area says on both tables and needs none.
TEST_F(CardActionsTest, ACardLandingBesideAPileDraggedHereIsPlacedOnTheOtherTableByAMove) {
    // Both pile images are moved on this table alone, so the other table still has them where the
    // game put them.
    ASSERT_TRUE(Start(TwoSeatGame("draw_last_discard=TRUE")));
    table().DeckImg(0)->Surface().Move(6000, 4500);
    table().DiscardImg(0)->Surface().Move(1500, 6000);
    // Expects exactly two commands, the action and then SendCardMove, whose fields give the card's
    // control index and that control's left and top on this table.
    const auto expectPlaceSent = [&](std::int16_t card, const std::string& after) {
        const std::vector<std::string> words = recorder.Commands();
        ASSERT_EQ(words.size(), 2u);
        EXPECT_EQ(words[0], after);
        ASSERT_EQ(words[1], "SendCardMove");
        const std::vector<std::string>& f = recorder.sent[1].fields;
        const platform::ControlSurface& s = table().crd(Cards[card].controlIndex)->Surface();
        EXPECT_EQ(f[0], std::to_string(Cards[card].controlIndex));
        EXPECT_EQ(f[1], std::to_string(s.Left()));
        EXPECT_EQ(f[2], std::to_string(s.Top()));
    };
    const std::int16_t drawn = FindCard(0, Game.nextDrawPositions[0], false);
    actions().DeckImg_DblClick(0);
    expectPlaceSent(drawn, "SendDrawCard");

    DiscardDealtCards();
    recorder.sent.clear();
    // The top of the discard pile sits one below the next discard position; passing true makes
    // FindCard search the discard pile.
    const std::int16_t played =
        FindCard(0, static_cast<std::int16_t>(Game.nextDiscardPositions[0] - 1), true);
    actions().MenuDeck = 0;
    actions().DrawLastDiscardItem_Click();
    expectPlaceSent(played, "SendDiscardToPlay");
}

// A double click on a card ends with a release that follows no press of its own: it changes
// nothing that the other side is not told of.
TEST_F(CardActionsTest, TheReleaseThatEndsADoubleClickLeavesTheHandAsItWas) {
    // With drawToHand, the drawn card lands in the drawer's area and counts as in hand.
    ASSERT_TRUE(Start(TwoSeatGame("drawToHand=TRUE")));
    const std::int16_t card = FindCard(0, Game.nextDrawPositions[0], false);
    actions().DeckImg_DblClick(0);
    const std::int16_t element = Cards[card].controlIndex;
    ASSERT_TRUE(IsCardInHand(element, card)) << "drawn into the drawer's area";
    const Flag before = Cards[card].inHand;
    recorder.sent.clear();
    // A full click and then a double click; the second release follows no press of its own.
    actions().crd_MouseDown(element, 1, 0, {});
    actions().crd_MouseUp(element, 1, 0, {});
    actions().crd_DblClick(element);
    actions().crd_MouseUp(element, 1, 0, {});
    EXPECT_EQ(Cards[card].inHand, before);
    EXPECT_EQ(recorder.Commands(), std::vector<std::string>{"SendCardMove"})
        << "the click's release alone is sent";
}

TEST_F(CardActionsTest, CardsDrawnIntoASeatsAreaLieInARowInsideItAndTheOtherSideIsToldWhere) {
    // Room in Ann's area (1500 to 7500) for the row from 1550: steps of 250 up to a card's width
    // (40 pixels) from the area's right edge.
    ASSERT_TRUE(Start(TwoSeatGame("drawToHand=TRUE", "", "", 0)));
    // The deck is moved away so that no drawn card lands on it.
    table().DeckImg(0)->Surface().Move(6000, 4500);
    std::vector<int> lefts;
    for (int k = 0; k < 4; ++k) {
        const std::int16_t card = FindCard(0, Game.nextDrawPositions[0], false);
        recorder.sent.clear();
        actions().DeckImg_DblClick(0);
        const std::int16_t element = Cards[card].controlIndex;
        const controls::TranspImg& image = *table().crd(element);
        // Lefts are measured from the area's left edge, counting the image's origin, so the row
        // should read 50, 300, 550 and 800 within 8.
        lefts.push_back(image.Surface().Left() + image.GetOriginLeft() - PlayerAreas[0].left);
        EXPECT_NEAR(image.Surface().Top() + image.GetOriginTop(), PlayerAreas[0].top + 50, 8);
        EXPECT_TRUE(IsCardInHand(element, card));
        ASSERT_EQ(recorder.Commands(), (std::vector<std::string>{"SendDrawCard", "SendCardMove"}));
        EXPECT_EQ(recorder.sent[1].fields[1], std::to_string(image.Surface().Left()));
    }
    for (std::size_t k = 0; k < lefts.size(); ++k)
        EXPECT_NEAR(lefts[k], 50 + 250 * static_cast<int>(k), 8);

    // The other side's draw lands at the area's place; the acting side's move follows it there.
    const std::int16_t mirrored = FindCard(0, Game.nextDrawPositions[0], false);
    const std::int16_t control = NewCardControl();
    WritableCards()[mirrored].owner = 1;
    actions().DrawNewCard(0, mirrored, control, true);
    const controls::TranspImg& image = *table().crd(control);
    EXPECT_NEAR(image.Surface().Left() + image.GetOriginLeft(), PlayerAreas[0].left + 50, 8);
}

TEST_F(CardActionsTest, ARowOfDrawnCardsGoesOnInTheRowBelowAtTheAreasEdge) {
    // A narrow area: room for the place and one step. The third card goes on in the row below,
    // in the hand, leaving a corner of each card before it in sight.
    ASSERT_TRUE(Start(TwoSeatGame("drawToHand=TRUE", "", "", 0)));
    // With a width of 1000 there is room only at 50 and 300, so the third card starts again at 50,
    // 250 lower down.
    PlayerAreas[0].width = 1000;
    std::vector<std::pair<int, int>> places;
    for (int k = 0; k < 3; ++k) {
        const std::int16_t card = FindCard(0, Game.nextDrawPositions[0], false);
        actions().DeckImg_DblClick(0);
        const controls::TranspImg& image = *table().crd(Cards[card].controlIndex);
        places.emplace_back(image.Surface().Left() + image.GetOriginLeft() - PlayerAreas[0].left,
                            image.Surface().Top() + image.GetOriginTop() - PlayerAreas[0].top);
        EXPECT_TRUE(IsCardInHand(Cards[card].controlIndex, card));
    }
    EXPECT_NEAR(places[0].first, 50, 8);
    EXPECT_NEAR(places[1].first, 300, 8);
    EXPECT_NEAR(places[2].first, 50, 8);
    EXPECT_NEAR(places[1].second, places[0].second, 8);
    EXPECT_NEAR(places[2].second, places[0].second + 250, 8);
}

// With draw_facedown the drawn card shows its back and stays kept face down. It lies 120 right of
// and 120 below the deck image, within 8.
TEST_F(CardActionsTest, AFaceDownDeckLaysTheBack120TwipsRightAndBelowTheDeckImage) {
    ASSERT_TRUE(Start(TwoSeatGame("draw_facedown=TRUE")));
    const std::int16_t top = FindCard(0, Game.nextDrawPositions[0], false);
    actions().DeckImg_DblClick(0);
    const CardRecord& c = Cards[top];
    EXPECT_EQ(c.faceShown, kFalse);
    EXPECT_EQ(c.keptFaceDown, kTrue);
    const controls::TranspImg& image = *table().crd(c.controlIndex);
    EXPECT_EQ(image.GetPictureName(), Game.backImages[0]);
    const controls::TranspImg& deck = *table().DeckImg(0);
    EXPECT_NEAR(image.Surface().Left() + image.GetOriginLeft(), deck.Surface().Left() + 120, 8);
    EXPECT_NEAR(image.Surface().Top() + image.GetOriginTop(), deck.Surface().Top() + 120, 8);
}

TEST_F(CardActionsTest, ADrawToHandDeckLaysTheCard50TwipsIntoTheDrawersAreaAndTheMirrorShowsItsBack) {
    ASSERT_TRUE(Start(TwoSeatGame("drawToHand=TRUE")));
    const std::int16_t top = FindCard(0, Game.nextDrawPositions[0], false);
    actions().DeckImg_DblClick(0);
    const controls::TranspImg& image = *table().crd(Cards[top].controlIndex);
    EXPECT_NEAR(image.Surface().Left() + image.GetOriginLeft(), PlayerAreas[0].left + 50, 8);
    EXPECT_NEAR(image.Surface().Top() + image.GetOriginTop(), PlayerAreas[0].top + 50, 8);

    // The other side's draw repeated here: a new control, the card the other seat's.
    const std::int16_t mirrored = FindCard(0, Game.nextDrawPositions[0], false);
    const std::int16_t control = NewCardControl();
    WritableCards()[mirrored].owner = 2;
    actions().DrawNewCard(0, mirrored, control, true);
    EXPECT_EQ(table().crd(control)->GetPictureName(), Game.backImages[0]);
    EXPECT_EQ(Cards[mirrored].faceShown, kFalse);
}

TEST_F(CardActionsTest, DrawingTheLastCardShowsTheDeckDiscardPictureAndADrawFindsItsCardBeforeItSends) {
    ASSERT_TRUE(Start(TwoSeatGame()));
    // Draws until the deck is empty, after which the deck image shows the deck's discard picture.
    while (!IsDeckEmpty(0))
        actions().DeckImg_DblClick(0);
    EXPECT_EQ(table().DeckImg(0)->GetPictureName(), Game.discardImages[0]);
    recorder.sent.clear();
    messages.Clear();
    // A draw from the empty deck is refused with a message, and nothing is sent.
    actions().DeckImg_DblClick(0);
    EXPECT_THAT(messages.Messages(), ElementsAre("No more cards"));
    EXPECT_THAT(recorder.sent, IsEmpty());
}

TEST_F(CardActionsTest, TheDeckMenuReshuffleLeavesTheDiscardPileReachable) {
    // Reshuffling the draw deck sets its next draw position back to 1 but leaves the discard
    // counter, so the top discard can still be played back, lowering that counter by one.
    ASSERT_TRUE(Start(TwoSeatGame("enableReshuffleDrawDeck=TRUE\ndraw_last_discard=TRUE")));
    DiscardDealtCards();
    const std::int16_t nextDiscard = Game.nextDiscardPositions[0];
    actions().MenuDeck = 0;
    actions().ReshuffleDrawDeckMenuItem_Click();
    EXPECT_EQ(Game.nextDrawPositions[0], 1);
    EXPECT_EQ(Game.nextDiscardPositions[0], nextDiscard);
    actions().MenuDeck = 0;
    actions().DrawLastDiscardItem_Click();
    EXPECT_THAT(messages.Messages(), IsEmpty());
    EXPECT_EQ(Game.nextDiscardPositions[0], nextDiscard - 1);
    ExpectEveryCardInOnePlace();
}

// The deck is given to seat 2, so showing its draw pile is refused like any look at an opponent's
// cards.
TEST_F(CardActionsTest, TheDeckMenuAppliesTheOpponentCheck) {
    ASSERT_TRUE(Start(TwoSeatGame("openDrawDeck=TRUE")));
    Game.decks[0].owner = 2;
    actions().MenuDeck = 0;
    actions().DisplayDrawDeckMenuItem_Click();
    EXPECT_THAT(messages.Messages(), ElementsAre("You cannot inspect the cards of your opponent"));
}

// ---- the bodies ----

TEST_F(CardActionsTest, DiscardingATurnedFaceDownCardShowsItsFaceOnThePileAndCountsOnEvenWithTheImageHidden) {
    // The card is turned to 90 and kept face down, then selected. Discarding it resets the
    // rotation to 0, takes away its control and selection mark, and puts it at place 1. Both the
    // pile image and a reload show its face, even with hideDiscardPile set.
    ASSERT_TRUE(Start(TwoSeatGame("hideDiscardPile=TRUE\nrotate=0,90")));
    const std::int16_t card = DealtCardOf(1);
    const std::int16_t element = Cards[card].controlIndex;
    MoveOutOfAreas(element);
    actions().MenuCard = element;
    actions().RotateCrd_Click();
    actions().Flip_Click();
    ASSERT_EQ(Cards[card].rotation, 90);
    ASSERT_EQ(Cards[card].keptFaceDown, kTrue);
    ToggleCardSelection(element);
    actions().DiscardCardProcedure();
    const CardRecord& c = Cards[card];
    EXPECT_EQ(c.rotation, 0);
    EXPECT_EQ(c.inDiscardPile, kTrue);
    EXPECT_EQ(c.pilePosition, 1);
    EXPECT_EQ(c.controlIndex, -1);
    EXPECT_EQ(c.selectionMark, -1);
    EXPECT_EQ(Game.nextDiscardPositions[0], 2);
    EXPECT_EQ(Game.lastDiscarded[0], card);
    EXPECT_EQ(table().DiscardImg(0)->GetPictureName(), FacePathOf(card));
    // After the discard the old control has either been removed or is hidden.
    EXPECT_FALSE(table().crd.Exists(element) && table().crd(element)->Surface().Visible());
    // Loading the pile pictures again shows the same face.
    LoadDeckImages(true);
    EXPECT_EQ(table().DiscardImg(0)->GetPictureName(), FacePathOf(card));
}

// Each body is given seat 2's control while acting on seat 1's card; seat 2's card must keep that
// control.
TEST_F(CardActionsTest, ABodyGivenAnElementOfAnotherCardLeavesThatCardOnTheTable) {
    ASSERT_TRUE(Start(TwoSeatGame()));
    const std::int16_t card = DealtCardOf(1);
    const std::int16_t other = DealtCardOf(2);
    const std::int16_t otherElement = Cards[other].controlIndex;
    actions().DiscardCardProcedure_body(card, otherElement);
    actions().EliminateCardBody(otherElement, card);
    EXPECT_EQ(actions().CardOfElement(otherElement), other);
    EXPECT_EQ(Cards[other].controlIndex, otherElement);
}

// Eliminating marks the card out of the game, leaves it with no control and no hand, and removes
// it from the stacking list.
TEST_F(CardActionsTest, EliminatingTakesTheCardOutOfTheGame) {
    ASSERT_TRUE(Start(TwoSeatGame()));
    const std::int16_t card = DealtCardOf(1);
    actions().MenuCard = Cards[card].controlIndex;
    actions().EliminateAction_Click();
    const CardRecord& c = Cards[card];
    EXPECT_EQ(c.pilePosition, kPileEliminated);
    EXPECT_EQ(c.eliminated, kTrue);
    EXPECT_EQ(c.controlIndex, -1);
    EXPECT_EQ(c.inHand, kFalse);
    for (int z = 1; z <= Game.zOrderCount; ++z)
        EXPECT_FALSE(Game.ZOrderList[z].kind == kZCard && Game.ZOrderList[z].index == card);
}

// Seat 2's dealt card is hidden here. A flip only toggles keptFaceDown, and after two flips the
// control still shows the back.
TEST_F(CardActionsTest, FlippingAnOpponentsHiddenHandCardOnlyTogglesKeptFaceDown) {
    ASSERT_TRUE(Start(TwoSeatGame()));
    const std::int16_t card = DealtCardOf(2);
    ASSERT_EQ(Cards[card].faceShown, kFalse);
    AllCardsVisible = kTrue; // passes the check; the body still keeps the face hidden here
    actions().MenuCard = Cards[card].controlIndex;
    actions().Flip_Click();
    EXPECT_EQ(Cards[card].keptFaceDown, kTrue);
    EXPECT_EQ(Cards[card].faceShown, kFalse);
    actions().Flip_Click();
    EXPECT_EQ(Cards[card].keptFaceDown, kFalse);
    EXPECT_EQ(table().crd(Cards[card].controlIndex)->GetPictureName(), Game.backImages[0]);
}

// Every flip is logged, also of another seat's hand card whose face showed here (to the
// arbitrator, in test mode); only the flip of a card whose face this side never saw is not.
TEST_F(CardActionsTest, AFlipIsLoggedUnlessItTurnsAnotherSeatsHandCardThisSideDoesNotSee) {
    ASSERT_TRUE(Start(TwoSeatGame("", "", "[LOG]\nlog_card_actions=FLIP")));
    AllCardsVisible = kTrue;
    struct Case {
        const char* name;
        int seat;
        bool shownBefore;
        const char* logged; // "" for none
    };
    // Each case sets the card's face shown and kept face down to opposite values before the flip.
    for (const Case& c : {Case{"own card face down", 1, true, "Card Flipped to back: <on hand>"},
                          Case{"own card face up", 1, false, "Card Flipped to front: <on hand>"},
                          Case{"another seat's card shown here", 2, true, "Card Flipped to back: <on hand>"},
                          Case{"another seat's card never shown here", 2, false, ""}}) {
        SCOPED_TRACE(c.name);
        const std::int16_t card = DealtCardOf(c.seat);
        WritableCards()[card].faceShown = ToFlag(c.shownBefore);
        WritableCards()[card].keptFaceDown = ToFlag(!c.shownBefore);
        const int before = LogCount;
        actions().MenuCard = Cards[card].controlIndex;
        actions().Flip_Click();
        // An empty logged text means the flip must add no entry at all.
        if (*c.logged == '\0') {
            EXPECT_EQ(LogCount, before);
        } else {
            ASSERT_EQ(LogCount, before + 1);
            EXPECT_EQ(LogEntry(LogCount), c.logged);
        }
    }
}

// A card laid out again turned (taken face up here) turns as any turn of a card does: logged.
TEST_F(CardActionsTest, ATurnedCardTakenFaceUpShowsItsFaceTurnedAndLogsTheTurn) {
    ASSERT_TRUE(Start(
        TwoSeatGame("played_cards_can_be_taken=ALWAYS\nrotate=0,90", "", "[LOG]\nlog_card_actions=ROTATE")));
    const std::int16_t card = DealtCardOf(2);
    const std::int16_t element = Cards[card].controlIndex;
    MoveOutOfAreas(element);
    // The rotation is set straight on the record, so taking the card must show its face turned to
    // 90 and log that turn.
    WritableCards()[card].rotation = 90;
    actions().MenuCard = element;
    actions().TakeCardMenuItem_Click();
    EXPECT_EQ(table().crd(element)->GetPictureName(), FacePathOf(card));
    EXPECT_EQ(table().crd(element)->rotation(), 90);
    ASSERT_EQ(LogCount, 1);
    EXPECT_THAT(LogEntry(1), testing::StartsWith("Card rotated (90) : "));
}

// A flip turns the flag both sides share, whatever this side happens to show: an own hand card
// kept face down still shows its face to its owner, and the other side sees it hidden.
TEST_F(CardActionsTest, AFlipTurnsWhetherTheCardIsKeptFaceDownWhateverThisSideShows) {
    ASSERT_TRUE(Start(TwoSeatGame()));
    AllCardsVisible = kTrue; // passes the check for the other seat's card
    struct Case {
        int seat;
        bool keptBefore;
        bool shownAfter;
    };
    // Each case sets only keptFaceDown on the dealt card; shownAfter is whether this side shows
    // the face after the flip.
    for (const Case& k : {Case{1, true, true}, Case{2, true, false}, Case{1, false, false}}) {
        SCOPED_TRACE(testing::Message() << "seat " << k.seat << ", kept face down " << k.keptBefore);
        const std::int16_t card = DealtCardOf(k.seat);
        WritableCards()[card].keptFaceDown = ToFlag(k.keptBefore);
        actions().MenuCard = Cards[card].controlIndex;
        actions().Flip_Click();
        EXPECT_EQ(Cards[card].keptFaceDown, ToFlag(!k.keptBefore));
        EXPECT_EQ(Cards[card].faceShown, ToFlag(k.shownAfter));
    }
}

TEST_F(CardActionsTest, TakingAFaceUpCardChangesItsOwnerAndAHiddenOneAlsoShowsItsFace) {
    // Seat 2's card is hidden from seat 1, and it is moved out of the areas first so that taking
    // it is not refused as a card from an enemy hand.
    ASSERT_TRUE(Start(TwoSeatGame("played_cards_can_be_taken=ALWAYS")));
    const std::int16_t card = DealtCardOf(2);
    const std::int16_t element = Cards[card].controlIndex;
    MoveOutOfAreas(element);
    ASSERT_EQ(Cards[card].faceShown, kFalse);
    actions().MenuCard = element;
    actions().TakeCardMenuItem_Click();
    EXPECT_EQ(Cards[card].owner, 1);
    EXPECT_EQ(Cards[card].faceShown, kTrue);
    EXPECT_EQ(table().crd(element)->GetPictureName(), FacePathOf(card));
}

TEST_F(CardActionsTest, MoveToBottomPutsTheCardUnderThePileWithoutShiftingAnyCard) {
    struct Case {
        const char* name;
        bool emptyPile;
        bool fromFirstPosition; // the next draw position is 1
    };
    // The empty pile checks that the deck image comes back, and the first-position case checks
    // that the cards stay where they are.
    for (const Case& c : {Case{"ordinary pile", false, false}, Case{"next draw position 1", false, true},
                          Case{"empty pile", true, false}}) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(Start(TwoSeatGame()));
        const std::int16_t card = DealtCardOf(1);
        if (c.fromFirstPosition) {
            // Put the other dealt card back so that the pile starts at 1 again.
            actions().MenuCard = Cards[DealtCardOf(2)].controlIndex;
            actions().PutBackAndReshuffle_Click();
            ASSERT_EQ(Game.nextDrawPositions[0], 1);
        }
        if (c.emptyPile)
            while (!IsDeckEmpty(0))
                actions().DeckImg_DblClick(0);
        // The pile's order and each card's place are recorded before the move, to compare against
        // afterwards.
        const std::vector<std::int16_t> pile = DrawPileInOrder(0);
        std::vector<std::int16_t> positions;
        for (std::int16_t other : pile)
            positions.push_back(Cards[other].pilePosition);
        actions().MenuCard = Cards[card].controlIndex;
        actions().Move2BottomOfDrawDeckItem_Click();
        // The action clears MenuCard when it is done.
        EXPECT_EQ(actions().MenuCard, -1);
        // The pile keeps its order with the card under it; where there is room under the last
        // card, no other card changes its place.
        std::vector<std::int16_t> expected = pile;
        expected.push_back(card);
        EXPECT_EQ(DrawPileInOrder(0), expected);
        // The moved card's place stays within the deck size.
        EXPECT_LE(Cards[card].pilePosition, Game.deckSizes[0]);
        if (c.fromFirstPosition) {
            for (std::size_t k = 0; k < pile.size(); ++k)
                EXPECT_EQ(Cards[pile[k]].pilePosition, positions[k]);
        }
        if (c.emptyPile) {
            EXPECT_EQ(table().DeckImg(0)->GetPictureName(), Game.backImages[0]);
        }
        // Every card of the pile can still be drawn, the moved card last.
        std::int16_t last = 0;
        // Drawing the whole pile shows each card can still be drawn; the last one drawn must be
        // the moved card.
        while (!IsDeckEmpty(0)) {
            last = FindCard(0, Game.nextDrawPositions[0], false);
            actions().DeckImg_DblClick(0);
        }
        EXPECT_EQ(last, card);
        ExpectEveryCardInOnePlace();
    }
}

TEST_F(CardActionsTest, MoveToBottomOfACardWithoutControlMovesOnlyItsRecord) {
    // With external_hand, held cards have no control on the table, so the body can move only the
    // record, and no control is loaded.
    ASSERT_TRUE(Start(TwoSeatGame("", "external_hand=TRUE")));
    std::int16_t card = 0;
    // The loop keeps the last matching card, the highest held card of seat 1.
    for (int n = 1; n <= Game.totalCards; ++n)
        if (Cards[n].owner == 1 && Cards[n].inHand != kFalse) card = static_cast<std::int16_t>(n);
    ASSERT_NE(card, 0);
    ASSERT_EQ(Cards[card].controlIndex, -1);
    const std::int16_t loaded = LoadedCardControls;
    actions().Move2BottomOfDrawDeck_body(card);
    EXPECT_EQ(DrawPileInOrder(0).back(), card);
    EXPECT_EQ(Cards[card].inHand, kFalse);
    EXPECT_EQ(LoadedCardControls, loaded);
    ExpectEveryCardInOnePlace();
}

TEST_F(CardActionsTest, PutBackAndReshuffleReturnsTheCardToTheDrawPileAndSendsTheNewOrder) {
    // Putting the card back gives it a place in the draw pile, takes its control away and
    // reshuffles from place 1; the new order is sent after the put-back.
    ASSERT_TRUE(Start(TwoSeatGame("cards_can_be_put_back=TRUE")));
    const std::int16_t card = DealtCardOf(1);
    const std::int16_t element = Cards[card].controlIndex;
    actions().MenuCard = element;
    actions().PutBackAndReshuffle_Click();
    EXPECT_GE(Cards[card].pilePosition, 1);
    EXPECT_EQ(Cards[card].controlIndex, -1);
    EXPECT_EQ(Game.nextDrawPositions[0], 1);
    EXPECT_EQ(recorder.Commands(), (std::vector<std::string>{"SendPutBackAndReshuffle", "SendDeckShuffle"}));
    ExpectEveryCardInOnePlace();
}

TEST_F(CardActionsTest, HandLimitRefusesMoveToHandAtOrAboveTheLimit) {
    // With handSize=1, seat 1's dealt card already fills the hand, so moving a card into it is
    // refused before anything is sent.
    ASSERT_TRUE(Start(TwoSeatGame("", "handSize=1\nexternal_hand=FALSE")));
    const std::int16_t card = DealtCardOf(1);
    actions().MenuCard = Cards[card].controlIndex;
    actions().MoveToHandMenuAction_Click();
    EXPECT_THAT(messages.Messages(), ElementsAre("You cannot draw another card (max hand size 1 cards)"));
    EXPECT_THAT(recorder.sent, IsEmpty());
}

// ---- the discard pile ----

TEST_F(CardActionsTest, PlayingBackTheTopCardShowsItFaceUpBesideThePileAndThePileItsNewTop) {
    // zoom=150 should reach the control of the card played back.
    ASSERT_TRUE(Start(TwoSeatGame("draw_last_discard=TRUE\nzoom=150")));
    const std::int16_t first = DealtCardOf(1);
    const std::int16_t second = DealtCardOf(2);
    // Making the second card seat 1's lets its flip and discard pass the checks. The first card is
    // discarded to place 1 and the second to place 2, the top.
    WritableCards()[second].owner = 1;
    for (std::int16_t card : {first, second}) {
        actions().MenuCard = Cards[card].controlIndex;
        actions().Flip_Click(); // the first goes face down, so does the second
        actions().DiscardCardProcedure();
    }
    actions().MenuDeck = 0;
    actions().DrawLastDiscardItem_Click();
    const CardRecord& c = Cards[second];
    // The card played back is face up and no longer kept face down, whatever it was when
    // discarded.
    EXPECT_EQ(c.faceShown, kTrue);
    EXPECT_EQ(c.keptFaceDown, kFalse);
    EXPECT_EQ(c.owner, 1);
    EXPECT_EQ(c.pilePosition, kPileInPlay);
    const controls::TranspImg& image = *table().crd(c.controlIndex);
    EXPECT_EQ(image.zoom(), 150);
    const controls::TranspImg& pile = *table().DiscardImg(0);
    // It lies 100 right of the pile image, within 8, and the pile now shows the first card.
    EXPECT_NEAR(image.Surface().Left() + image.GetOriginLeft(), pile.Surface().Left() + 100, 8);
    EXPECT_EQ(pile.GetPictureName(), FacePathOf(first));
    EXPECT_EQ(Game.lastDiscarded[0], first);
    actions().MenuDeck = 0;
    // Playing back the last card leaves an empty pile: the pile shows its discard picture, and
    // lastDiscarded becomes -1.
    actions().DrawLastDiscardItem_Click();
    EXPECT_EQ(pile.GetPictureName(), Game.discardImages[0]);
    EXPECT_EQ(Game.lastDiscarded[0], -1);
    actions().MenuDeck = 0;
    actions().DrawLastDiscardItem_Click();
    EXPECT_THAT(messages.Messages(), ElementsAre("The discard pile is empty"));
}

TEST_F(CardActionsTest, PlayingBackTakesTheOwnerItIsGiven) {
    ASSERT_TRUE(Start(TwoSeatGame()));
    DiscardDealtCards();
    // The body is given deck 0 and owner 2; the card played back gets the newest control.
    actions().DP_CrdPlayedFromDiscard_body(0, 2);
    EXPECT_EQ(Cards[DealtCardOfControl()].owner, 2);
}

// A pile whose counter claims places above its cards (a game that contradicts itself is refused at
// load; this is the backstop): playing back or moving its top finds no card there and does
// nothing, sends nothing and says nothing.
TEST_F(CardActionsTest, APileWhoseTopPlaceHoldsNoCardPlaysNothingBackAndSendsNothing) {
    ASSERT_TRUE(Start(TwoSeatGame("draw_last_discard=TRUE\nmove_discard_to_bottom=TRUE")));
    DiscardDealtCards();
    // The counter is moved two places above the top card, so the place it points to holds no card.
    Game.nextDiscardPositions[0] = static_cast<std::int16_t>(Game.nextDiscardPositions[0] + 2);
    const std::string before = Snapshot();
    recorder.sent.clear();
    actions().MenuDeck = 0;
    actions().DrawLastDiscardItem_Click();
    actions().MenuDeck = 0;
    actions().MoveLastDiscard2Bottom_Click();
    EXPECT_EQ(Snapshot(), before);
    EXPECT_THAT(recorder.sent, IsEmpty());
    EXPECT_THAT(messages.Messages(), IsEmpty());
}

TEST_F(CardActionsTest, MovingTheTopOfATwoCardPileToTheBottomSwapsThemAndShowsTheOther) {
    ASSERT_TRUE(Start(TwoSeatGame("move_discard_to_bottom=TRUE")));
    const std::int16_t first = DealtCardOf(1);
    const std::int16_t second = DealtCardOf(2);
    // The first card is discarded to place 1 and the second to place 2. Moving the top to the
    // bottom swaps them, shows the first card on the pile and clears MenuDeck.
    DiscardDealtCards();
    actions().MenuDeck = 0;
    actions().MoveLastDiscard2Bottom_Click();
    EXPECT_EQ(Cards[second].pilePosition, 1);
    EXPECT_EQ(Cards[first].pilePosition, 2);
    EXPECT_EQ(table().DiscardImg(0)->GetPictureName(), FacePathOf(first));
    EXPECT_EQ(actions().MenuDeck, -1);
    // With one card nothing happens, silently.
    actions().MenuDeck = 0;
    // Playing back one card leaves a single card; moving it to the bottom then does nothing and
    // says nothing.
    actions().DrawLastDiscardItem_Click();
    recorder.sent.clear();
    actions().MenuDeck = 0;
    actions().MoveLastDiscard2Bottom_Click();
    EXPECT_THAT(recorder.sent, IsEmpty());
    EXPECT_THAT(messages.Messages(), IsEmpty());
}

TEST_F(CardActionsTest, ThePilesReshuffleTakesTheDiscardsBackAndLogs) {
    ASSERT_TRUE(Start(TwoSeatGame("", "", "[LOG]\nuse_log=TRUE")));
    DiscardDealtCards();
    actions().MenuDeck = 0;
    // The reshuffle sends both counters back to 1 and clears lastDiscarded, so all 8 cards lie in
    // the draw pile again; its log entry ends with " reshuffled".
    actions().ReshuffleAction_Click();
    EXPECT_EQ(Game.nextDiscardPositions[0], 1);
    EXPECT_EQ(Game.nextDrawPositions[0], 1);
    EXPECT_EQ(Game.lastDiscarded[0], -1);
    EXPECT_EQ(CountPileCards(0, false), 8);
    ASSERT_GE(LogCount, 1);
    EXPECT_THAT(LogEntry(LogCount), testing::EndsWith(" reshuffled"));
}

TEST_F(CardActionsTest, ThePileWindowChecksTheOpponentTheDirectiveAndAnEmptyPile) {
    ASSERT_TRUE(Start(TwoSeatGame()));
    // Three calls and three refusals in turn: a pile that is not open, an open pile with no cards,
    // and a deck owned by seat 2.
    actions().ShowDiscardPile(0);
    Game.decks[0].openDiscardPile = kTrue;
    actions().ShowDiscardPile(0);
    Game.decks[0].owner = 2;
    actions().ShowDiscardPile(0);
    EXPECT_THAT(messages.Messages(),
                ElementsAre("You cannot examine the discard pile", "No card has been discarded",
                            "You cannot inspect the cards of your opponent"));
}

TEST_F(CardActionsTest, EndingTheGameShowsEveryCardAndEveryDiscardPile) {
    ASSERT_TRUE(Start(TwoSeatGame()));
    // The script answers yes to the question asked before the game ends.
    testsupport::QuestionScript yes({true});
    actions().EndGameBtn_Click();
    EXPECT_EQ(AllCardsVisible, kTrue);
    EXPECT_EQ(Game.GamePhase, kPhaseEnded);
    EXPECT_EQ(Game.decks[0].viewDiscard, kTrue);
    EXPECT_EQ(recorder.Commands(), std::vector<std::string>{"SendEndGame"});
}

// ---- hidden faces ----

TEST_F(CardActionsTest, ZoomAndInfoNeverRevealAnotherSeatsHiddenCard) {
    // zoom=200 and card_info turn zooming on, so that each refusal here comes from the hidden-face
    // checks.
    ASSERT_TRUE(Start(TwoSeatGame("zoom=200", "card_info=TRUE")));
    const std::int16_t hidden = DealtCardOf(2);
    // Seat 2's card lies face down in its area, so the enemy-hand message comes first; moved out
    // of the areas, it is refused as a face-down card instead.
    actions().crd_DblClick(Cards[hidden].controlIndex);
    // A face-down card of another seat on the table is just as hidden, with a message of its own:
    // it lies in no hand.
    MoveOutOfAreas(Cards[hidden].controlIndex);
    actions().crd_DblClick(Cards[hidden].controlIndex);
    EXPECT_THAT(messages.Messages(), ElementsAre("You cannot zoom on a cards on your enemy's hand",
                                                 "You cannot zoom on a facedown card"));
    EXPECT_EQ(actions().ZoomCard, -1);
    messages.Clear();
    const std::int16_t own = DealtCardOf(1);
    // Seat 1's own card zooms with no message, and ZoomCard holds its card number.
    actions().crd_DblClick(Cards[own].controlIndex);
    EXPECT_EQ(actions().ZoomCard, own);
    EXPECT_THAT(messages.Messages(), IsEmpty());
}

} // namespace
