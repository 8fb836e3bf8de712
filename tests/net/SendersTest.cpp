// The senders of direct play: what each puts on the wire, and that nothing leaves this side
// outside direct play.
#include "net/MultiplayerMgmt.h"
#include "net/NetCommands.h"
#include "state/CardStore.h"
#include "state/Model.h"
#include "state/TableState.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <string>
#include <vector>

using testing::ElementsAre;
using testing::ElementsAreArray;
using testing::IsEmpty;

namespace {

// One captured send: the command word and its fields, kept apart rather than joined into a
// message.
struct Sent {
    std::string command;
    std::vector<std::string> fields;
};

// Installs itself as the send hook while it lives and keeps what was sent.
class SendRecorder {
  public:
    // Keeps the hook it replaces so the destructor can put it back, and recorders can nest. The
    // lambda captures this, so a copy would still record into the original; copying is therefore
    // deleted.
    SendRecorder()
        : previous_(
              SetNetSendHook([this](const std::string& command, const std::vector<std::string>& fields) {
                  sent.push_back({command, fields});
              })) {}
    ~SendRecorder() { SetNetSendHook(previous_); }
    SendRecorder(const SendRecorder&) = delete;
    SendRecorder& operator=(const SendRecorder&) = delete;

    std::vector<Sent> sent;

  private:
    NetSendHook previous_;
};

class SendersTest : public testing::Test {
  protected:
    // Direct play in the playing phase is the state in which every sender below sends.
    // Model().Reset() both before and after keeps the globals of one test out of the next.
    void SetUp() override {
        Model().Reset();
        GameMode = kModeDirect;
        Game.GamePhase = kPhasePlaying;
    }
    void TearDown() override { Model().Reset(); }
};

struct SenderCase {
    const char* name;
    std::function<void()> send;
    std::string command;
    std::vector<std::string> fields;
};

// Every sender with arguments, and what it puts on the wire. Positions are twips here and travel as
// pixels of 15 twips, fractions kept.
std::vector<SenderCase> SenderCases() {
    // Worked values: 1500 twips / 15 = 100 pixels, and 187 / 15 = 12.4666666666667, fraction kept.
    // -30 gives -2. Selected draws and deck orders write each card as three digits, so 7, 12 and
    // 345 give "007012345". The drop from hand sends top before left: 300 / 15 = 20, then 45 / 15
    // = 3. The window hand sends its two numbers swapped but not divided.
    return {
        {"draw", [] { NetOutbox().SendDrawCard(3); }, "CLOAD", {"3"}},
        {"draw to hand", [] { NetOutbox().SendDrawCardToHand(0); }, "CLDONHAND", {"0"}},
        {"move",
         [] { NetOutbox().SendCardMove(7, 1500, 187, Stacking::Front); },
         "CMOVE",
         {"7", "100", "12.4666666666667"}},
        {"move negative",
         [] { NetOutbox().SendCardMove(2, -30, 0, Stacking::Back); },
         "CMOVE",
         {"2", "-2", "0"}},
        {"discard", [] { NetOutbox().SendCardDiscard(12, 4); }, "CDISCARD", {"12", "4"}},
        {"eliminate", [] { NetOutbox().SendCardEliminate(12, 4); }, "CELIM", {"12", "4"}},
        {"flip", [] { NetOutbox().SendCardFlip(9, 0); }, "CFLIP", {"9", "0"}},
        {"take", [] { NetOutbox().SendCardTake(9, 3, 2); }, "CTAKE", {"9", "3", "2"}},
        {"rotate", [] { NetOutbox().SendCardRotate(5); }, "CROTATE", {"5"}},
        {"to bottom", [] { NetOutbox().SendToBottomOfDrawDeck(17); }, "C2BTMDD", {" 17"}},
        {"discard to bottom", [] { NetOutbox().SendDiscardToBottom(1); }, "DKMD2B", {"1"}},
        {"discard to play", [] { NetOutbox().SendDiscardToPlay(2); }, "CDSC2PLAY", {"2"}},
        {"selected draw",
         [] {
             NetOutbox().SendSelectedDraw(1, {7, 12, 345});
         },
         "CSELDR",
         {" 1", "007012345"}},
        {"drop from hand",
         [] { NetOutbox().SendCardDropFromHand(4, 45, 300, 2, true); },
         "CDRPHND",
         {"4", "20", "3", "2", "TRUE"}},
        {"drop face up",
         [] { NetOutbox().SendCardDropFromHand(4, 15, 0, 1, false); },
         "CDRPHND",
         {"4", "0", "1", "1", "FALSE"}},
        {"to window hand",
         [] { NetOutbox().SendCardToWindowHand(6, 567, 1234, 3); },
         "C2WINHAND",
         {"6", "1234", "567", "3"}},
        {"to hand", [] { NetOutbox().SendCardToHand(6, -1, 3); }, "C2HAND", {"6", "-1", "3"}},
        {"discard to hand", [] { NetOutbox().SendDiscardToHand(2, 5); }, "DSC2HND", {"2", "5"}},
        {"hand discard", [] { NetOutbox().SendHandDiscard(8, 1); }, "CHNDDSCARD", {"8", "1"}},
        {"marker new", [] { NetOutbox().SendMarkerNew("Gold: 3"); }, "MRKLOAD", {"Gold: 3", ""}},
        {"marker move",
         [] { NetOutbox().SendMarkerMove(2, 14, 450, 900, 0); },
         "MRKMV",
         {"2", "14", "30", "60", "0"}},
        {"marker move onto a card",
         [] { NetOutbox().SendMarkerMove(2, 14, 450, 900, 17); },
         "MRKMV",
         {"2", "14", "30", "60", "17"}},
        {"marker update", [] { NetOutbox().SendMarkerUpdate(2, "Gold: 4"); }, "MRKUPD", {"2", "Gold: 4"}},
        {"marker left", [] { NetOutbox().SendMarkerRotate(1, true); }, "MRKROT", {"1", "L"}},
        {"marker right", [] { NetOutbox().SendMarkerRotate(1, false); }, "MRKROT", {"1", "R"}},
        {"marker delete", [] { NetOutbox().SendMarkerDelete(3); }, "MRKDEL", {"3"}},
        {"image marker new",
         [] { NetOutbox().SendGraphMarkerNew(5, 2, 150, 30); },
         "GPHMRKLOAD",
         {"5", "2", "10", "2"}},
        {"image marker move",
         [] { NetOutbox().SendGraphMarkerMove(0, 3, 15, 15, 4); },
         "GPHMRKMV",
         {"0", "3", "1", "1", "4"}},
        {"image marker delete", [] { NetOutbox().SendGraphMarkerDelete(4); }, "GPHMRKDEL", {"4"}},
        {"image marker flip", [] { NetOutbox().SendGraphMarkerFlip(4); }, "GPHMRKFLP", {"4"}},
        {"dice", [] { NetOutbox().SendDiceRoll(2, "5", -1); }, "DCENEW", {"2", "5", "-1"}},
        {"invert", [] { NetOutbox().SendCardInvert(3); }, "CINVERT", {"3"}},
        {"give", [] { NetOutbox().SendCardGive(9, 3, 2); }, "CGIVE", {"9", "3", "2"}},
        {"put back", [] { NetOutbox().SendPutBackAndReshuffle(9, 3); }, "CPUTBACK", {"9", "3"}},
        {"end of game", [] { NetOutbox().SendEndGame(); }, "GAMEEND", {}},
        {"shuffle", [] { NetOutbox().SendDeckShuffle(0); }, "DKSHUFF", {"0", ""}},
    };
}

// A fresh recorder per case means sent holds only this sender's output, so exactly one command is
// expected.
TEST_F(SendersTest, EachSenderPutsItsCommandAndFieldsOnTheWire) {
    for (const SenderCase& c : SenderCases()) {
        SCOPED_TRACE(c.name);
        SendRecorder recorder;
        c.send();
        ASSERT_EQ(recorder.sent.size(), 1u);
        EXPECT_EQ(recorder.sent[0].command, c.command);
        EXPECT_THAT(recorder.sent[0].fields, ElementsAreArray(c.fields));
    }
}

// The senders write their fields from the received command table's rows; values that do not fit
// a row are a fault of this side and nothing goes out.
TEST_F(SendersTest, FieldsAreWrittenFromTheCommandsRowAndValuesThatDoNotFitItAreRefused) {
    // A fields value of nullopt means ComposeFields refuses the values and nothing would be sent.
    struct Case {
        const char* word;
        std::vector<WireValue> values;
        std::optional<std::vector<std::string>> fields;
    };
    using F = std::vector<std::string>;
    // Worked values: CMOVE's 30 twips become "2". SRVDATA's 2 is written as " 2" because its row
    // asks for a leading blank. In the refused cases, "100" fails where the row declares a number,
    // and CFLIP fails with three values or with text first.
    const std::vector<Case> cases = {
        // Positions in twips travel as pixels, other numbers whole.
        {"CMOVE", {7, 1500, -30, 4}, F{"7", "100", "-2", "4"}},
        // A last field the row lets a sender leave out, and a trailing field the receiver skips.
        {"CMOVE", {7, 1500, 30}, F{"7", "100", "2"}},
        {"MRKLOAD", {"Gold: 3", ""}, F{"Gold: 3", ""}},
        // Numbers after a blank where the row says so, negative ones as they are.
        {"SRVDATA", {"Ann", "g.game", 2, ""}, F{"Ann", "g.game", " 2", ""}},
        {"C2BTMDD", {-1}, F{"-1"}},
        {"TERM", {}, F{}},
        // Too few, too many, a text where a number is declared, a word without a row.
        {"CMOVE", {7, 1500}, std::nullopt},
        {"CFLIP", {1, 2, 3}, std::nullopt},
        {"CFLIP", {"1", 2}, std::nullopt},
        {"CMOVE", {7, "100", 30}, std::nullopt},
        {"NOSUCH", {}, std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.word);
        EXPECT_EQ(ComposeFields(c.word, c.values), c.fields);
    }
    // ComposeMessage joins the word and the fields with the single separator byte, placing none
    // after the last field.
    EXPECT_EQ(ComposeMessage("CFLIP", {9, 0}), "CFLIP\xA7"
                                               "9\xA7"
                                               "0");
    // A text the composer rejects yields no message at all, rather than one with that text
    // removed.
    EXPECT_EQ(ComposeMessage("CHAT", {"a@#EnD!b"}), std::nullopt);
}

// Every sender is run in local mode, and the recorder must stay empty.
TEST_F(SendersTest, NothingIsSentOutsideDirectPlay) {
    GameMode = kModeLocal;
    SendRecorder recorder;
    for (const SenderCase& c : SenderCases())
        c.send();
    EXPECT_THAT(recorder.sent, IsEmpty());
}

// While the list of games is shown a shuffle stays local. In the playing and ended phases each
// call sends once.
TEST_F(SendersTest, AShuffleIsSentOnceTheGameIsPlayedAndAfterItsEnd) {
    SendRecorder recorder;
    Game.GamePhase = kPhaseGameList;
    NetOutbox().SendDeckShuffle(0);
    EXPECT_THAT(recorder.sent, IsEmpty());
    for (std::int16_t phase : {kPhasePlaying, kPhaseEnded})
        Game.GamePhase = phase, NetOutbox().SendDeckShuffle(0);
    ASSERT_EQ(recorder.sent.size(), 2u);
    EXPECT_EQ(recorder.sent[0].command, "DKSHUFF");
    EXPECT_EQ(recorder.sent[1].command, "DKSHUFF");
}

// Cards 1 and 3 are in deck 0 at positions 1 and 3, and card 2 is in deck 1, so the order is
// "001003". With shuffleAndRotate set, a third field lists deck 0's rotations in card order: 1 ×
// 90 and 3 × 90 give "90,270".
TEST_F(SendersTest, ADeckThatTurnsItsCardsAsItShufflesSendsTheTurnsToo) {
    Game.totalCards = 3;
    for (int card = 1; card <= 3; ++card) {
        WritableCards()[card].deck = card == 2 ? 1 : 0;
        WritableCards()[card].pilePosition = static_cast<std::int16_t>(card);
        WritableCards()[card].rotation = static_cast<std::int16_t>(card * 90);
    }
    SendRecorder recorder;
    NetOutbox().SendDeckShuffle(0);
    Game.decks[0].shuffleAndRotate = kTrue;
    NetOutbox().SendDeckShuffle(0);
    ASSERT_EQ(recorder.sent.size(), 2u);
    EXPECT_THAT(recorder.sent[0].fields, ElementsAre("0", "001003"));
    EXPECT_THAT(recorder.sent[1].fields, ElementsAre("0", "001003", "90,270"));
}

TEST_F(SendersTest, TheDeckOrderListsDrawPositionsInCardOrderAndHidesOtherPlaces) {
    // Deck 0 holds cards 1 to 3, deck 1 cards 4 to 6; card 3 is in a hand, card 5 discarded
    // with a place in its discard pile, card 6 eliminated.
    Game.totalCards = 6;
    // Pairs of deck and pile position for cards 1 to 6.
    const std::vector<std::pair<std::int16_t, std::int16_t>> decksAndPlaces = {
        {0, 2}, {0, 1}, {0, kPileInPlay}, {1, 12}, {1, 1}, {1, kPileEliminated}};
    for (int card = 1; card <= 6; ++card) {
        WritableCards()[card].deck = decksAndPlaces[card - 1].first;
        WritableCards()[card].pilePosition = decksAndPlaces[card - 1].second;
    }
    WritableCards()[5].inDiscardPile = kTrue;

    // Each card of the deck takes three characters in card number order. Deck 0: card 1 at 2, card
    // 2 at 1, card 3 in play is hidden as "$$$". Deck 1: card 4 at 12, while card 5 is hidden
    // despite its position 1 because it is discarded, and card 6 is eliminated.
    EXPECT_EQ(DeckOrderText(0), "002001$$$");
    EXPECT_EQ(DeckOrderText(1), "012$$$$$$");

    SendRecorder recorder;
    // The shuffle's fields carry the deck number followed by that same deck order text.
    NetOutbox().SendDeckShuffle(1);
    ASSERT_EQ(recorder.sent.size(), 1u);
    EXPECT_THAT(recorder.sent[0].fields, ElementsAre("1", "012$$$$$$"));
}

} // namespace
