// The texts of cards, piles and the table window's caption, and the card turn's next angle.
#include "TestSupport.h"

#include "state/CaptionMgmt.h"
#include "state/CardMgmt.h"
#include "state/CardStore.h"
#include "state/LayoutMgmt.h"
#include "state/Model.h"
#include "state/PlayerMgmt.h"
#include "state/TableState.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using testsupport::TempProgramFolder;

namespace {

// Builds a two-seat game, Ann and Bob, with one card keyed "ace". Ann is the current seat. The
// flag set below makes "in hand" mean the hand window. The game file on disk starts with no card
// information.
class CaptionMgmtTest : public testing::Test {
  protected:
    void SetUp() override {
        // The model is reset before any field is set, so the values below are not wiped.
        // ForgetCardInfo drops a [CARD INFO] section that a previous test read and kept.
        Model().Reset();
        ForgetCardInfo();
        Game.playerCount = 2;
        Game.players[1].name = "Ann";
        Game.players[2].name = "Bob";
        Game.CurrentPlayer = 1;
        Game.deckCount = 1;
        Game.external_hand = kTrue; // hands are told by the in-hand flag
        Game.totalCards = 1;
        WritableCards()[1] = NewCardRecord(0);
        WritableCards()[1].key = "ace";
        WritableCards()[1].image = "ace.gif";
        WriteGame("");
    }
    // Clears the kept card information and the model again, so neither carries into the next test.
    void TearDown() override {
        ForgetCardInfo();
        Model().Reset();
    }

    // The cardInfo text goes between the [GAME] and [PLAYER 1] lines, so it must end in its own
    // newline. The card information is forgotten afterwards, so the next read sees this file
    // rather than the section kept from the last one.
    void WriteGame(const std::string& cardInfo) {
        folder.Write("t.game", "[GAME]\nplayers=2\n" + cardInfo + "[PLAYER 1]\nname=Ann\n");
        CurrentGameFile = folder.Path() + "\\t.game";
        ForgetCardInfo();
    }

    // Holds t.game; CurrentGameFile points into it for every test.
    TempProgramFolder folder;
};

TEST_F(CaptionMgmtTest, TheCardTipFillsItsDecksFormatWhenTheCardMayBeSeen) {
    struct Case {
        const char* name;
        std::int16_t owner;
        bool faceShown;
        bool inHand;
        std::string format;
        std::string info; // the [CARD INFO] section's lines
        std::string tip;
    };
    // The key is written "ACE" while the card's key is "ace", and each case still finds it, so the
    // key match ignores case. The "\\n" in the file comes out as "\r\n" in the tip.
    const std::string section = "[CARD INFO]\nACE=Ace of Spades|Highest card\\nof all\n";
    // How the cases resolve: a card of another seat that is face down, or face up but in that
    // seat's hand, gives only the owner in brackets, "[Bob]". The current seat's own hand card
    // shows its text even face down. A common card fills %PL with "COMMON", and an empty format
    // gives "[COMMON]". A missing line gives the key plus "<no info available>". The search stops
    // at the next header and needs "[CARD INFO]" spelled in capitals.
    const std::vector<Case> cases = {
        {"another seat's face-down card", 2, false, false, "%ID", section, "[Bob]"},
        {"the same card face up", 2, true, false, "%ID: %INFO", section,
         "Ace of Spades: Highest card\r\nof all"},
        {"a face-up card in another seat's hand", 2, true, true, "%ID", section, "[Bob]"},
        {"an own card in the hand", 1, false, true, "%PL has %ID", section, "Ann has Ace of Spades"},
        {"a common card", 0, true, false, "%PL", section, "COMMON"},
        {"no format", 0, true, false, "", section, "[COMMON]"},
        {"no info line", 1, true, false, "%ID: %INFO", "", "ace: <no info available>"},
        {"an empty information", 1, true, false, "%INFO|", "[CARD INFO]\nace=Ace|\n", ""},
        {"title and text", 1, true, false, "%ID|%INFO|x", section, "Ace of Spades|Highest card\r\nof all|x"},
        {"a later section is not searched", 1, true, false, "%ID", "[CARD INFO]\n[OTHER]\nace=Other|x\n",
         "ace"},
        {"the header's spelling counts", 1, true, false, "%ID", "[card info]\nace=Other|x\n", "ace"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Rewriting the file also forgets the kept section, so each case reads its own
        // information.
        WriteGame(c.info);
        WritableCards()[1].owner = c.owner;
        WritableCards()[1].faceShown = ToFlag(c.faceShown);
        WritableCards()[1].inHand = ToFlag(c.inHand);
        Game.decks[0].cardTooltipFormat = c.format;
        EXPECT_EQ(CardTooltipText(1), c.tip);
    }
}

TEST_F(CaptionMgmtTest, TheInformationIsReadOncePerGame) {
    WriteGame("[CARD INFO]\nace=First|one\n");
    // A key given in capitals still finds the "ace=" line.
    EXPECT_EQ(ReadCardInfoFile("ACE"), "First|one");
    // The same game file again: the section read before stands.
    folder.Write("t.game", "[CARD INFO]\nace=Second|two\n");
    EXPECT_EQ(ReadCardInfoFile("ace"), "First|one");
    ForgetCardInfo();
    EXPECT_EQ(ReadCardInfoFile("ace"), "Second|two");
    // An empty key gives an empty text even though the section exists.
    EXPECT_EQ(ReadCardInfoFile(""), "");
}

// Two cards sit at draw positions 1 and 2. Once card 2 is flagged as discarded it counts for the
// discard pile only, despite its pilePosition. This gives "1 card" in the singular on each pile.
// With no deck name, the owner stands in brackets. With the draw count off, the draw tip is that
// name alone.
TEST_F(CaptionMgmtTest, PileTipsCountCardsInTheRightNumber) {
    Game.totalCards = 2;
    WritableCards()[2] = NewCardRecord(0);
    WritableCards()[1].pilePosition = 1;
    WritableCards()[2].pilePosition = 2;
    Game.decks[0].count_cards_in_draw_pile = kTrue;
    EXPECT_EQ(DeckCountTips(0).drawPile, "[COMMON] (2 cards)");
    EXPECT_FALSE(DeckCountTips(0).discardPile.has_value());
    WritableCards()[2].inDiscardPile = kTrue;
    Game.decks[0].count_cards_in_discard_pile = kTrue;
    Game.decks[0].name = "Stock";
    EXPECT_EQ(DeckCountTips(0).drawPile, "Stock (1 card)");
    EXPECT_EQ(DeckCountTips(0).discardPile, "Stock discard pile (1 card)") << "a count names its pile";
    Game.decks[0].owner = 2;
    Game.decks[0].name = "";
    Game.decks[0].count_cards_in_draw_pile = kFalse;
    EXPECT_EQ(DeckCountTips(0).drawPile, "[Bob]");
    EXPECT_EQ(DeckCountTips(0).discardPile, "[Bob] discard pile (1 card)");
}

TEST_F(CaptionMgmtTest, TheCaptionNamesTheSeatsAndTheAdversarysHand) {
    EXPECT_EQ(TableCaption(), "Karvel Engine - 1.0.0 [Ann]");
    // The file is rewritten without calling WriteGame, so the kept card information is not
    // forgotten; only the caption option changes.
    folder.Write("t.game", "[GAME]\nshowAdversaryHandOnCaption=TRUE\n");
    Game.playerCount = 3;
    Game.players[3].name = "Cy";
    Game.CurrentPlayer = 3;
    Game.GamePhase = kPhaseEnded;
    WritableCards()[1].owner = 1;
    WritableCards()[1].inHand = kTrue;
    WritableCards()[1].pilePosition = kPileInPlay;
    // Cy is current, but Ann's in-play hand card is counted as the adversary's hand, and the ended
    // phase appends the end marker.
    EXPECT_EQ(TableCaption(), "Karvel Engine - 1.0.0 [Cy] - [Adversary hand: 1] *** END GAME ***");
    GameMode = kModeDirect;
    Model().NetPlayerData[1].seatId = "2";
    Game.GamePhase = kPhasePlaying;
    // In direct mode the seatId "2" of the first net player brings in Bob's name after "vs". The
    // ended marker goes once the phase is playing again.
    EXPECT_EQ(TableCaption(), "Karvel Engine - 1.0.0 [Cy vs Bob] - [Adversary hand: 1]");
}

// The result is the entry after the last one equal to the current angle, else 0. For "0,90,0,180"
// from 0, the match is the third entry, so the result is 180. From the last entry, or from 45
// (absent), the result is 0. So "90" from 90 gives 0, not 90.
TEST_F(CaptionMgmtTest, ACardTurnsToTheNextAngleOfItsDecksList) {
    struct Case {
        std::string list;
        std::int16_t from;
        std::int16_t to;
    };
    const std::vector<Case> cases = {
        {"0,90", 0, 90},         {"0,90", 90, 0},        {"0,90,180,270", 270, 0},
        {"0,90,180,270", 45, 0}, {"0,90,0,180", 0, 180}, {"90", 90, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.list + " from " + std::to_string(c.from));
        Game.decks[0].rotate = c.list;
        WritableCards()[1].rotation = c.from;
        EXPECT_EQ(NextRotationAngle(1), c.to);
    }
}

TEST_F(CaptionMgmtTest, AreasShowForSeatsWithLayoutsUnlessHandLinesAreOff) {
    // Hands lie on the table here, so the seats' layout areas matter.
    Game.external_hand = kFalse;
    struct Case {
        std::string showHandLines;
        bool shown;
    };
    // Only the lower-case "false" hides the area; an empty value and "FALSE" both leave it shown.
    for (const Case& c : std::vector<Case>{{"", true}, {"FALSE", true}, {"false", false}}) {
        SCOPED_TRACE("show_hand_lines=" + c.showHandLines);
        folder.Write("t.game", "[GAME]\nshow_hand_lines=" + c.showHandLines +
                                   "\n[PLAYER 1]\nlayout=100,200,300,400\n[PLAYER 2]\nname=Bob\n");
        Game.players[1].hasTableArea = kFalse;
        LoadPlayerLayouts();
        ShowHandLines(CurrentGameFile);
        // The layout "100,200,300,400" marks seat 1 as having an area. Its second field is read as
        // left and its fourth as width. PlayerAreas is zero-based, so index 0 is seat 1. Seat 2
        // has no layout and stays hidden.
        EXPECT_EQ(Game.players[1].hasTableArea, kTrue);
        EXPECT_EQ(PlayerAreas[0].left, 200);
        EXPECT_EQ(PlayerAreas[0].width, 400);
        EXPECT_EQ(PlayerAreas[0].visible, c.shown);
        EXPECT_FALSE(PlayerAreas[1].visible);
    }
}

} // namespace
