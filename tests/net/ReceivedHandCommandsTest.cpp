// The other side's commands of the hand window: each runs the body the acting side ran, sends
// nothing back, and one that does not fit changes nothing.
#include "DirectPlayTableSupport.h"

#include "net/NetCommands.h"
#include "state/DecksMgmt.h"
#include "state/TableState.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

namespace {

class ReceivedHandCommandsTest : public cardtest::DirectPlayTableTest {
  protected:
    // A game with hands in the hand window, `deal` cards dealt to each seat.
    bool StartHands(int deal) { return Start(cardtest::TwoSeatGame("", "external_hand=TRUE\n", "", deal)); }
};

TEST_F(ReceivedHandCommandsTest, TheOtherSidesHandCommandsRunTheirBodiesSendNothingAndBadOnesChangeNothing) {
    ASSERT_TRUE(StartHands(1));
    // Makes this side the server and gives the second net player seat 2, so the received commands
    // act for seat 2: the owner of 2 expected below rests on this. The seat is cleared at the end
    // so later tests do not inherit it.
    IsServerSide = true;
    NetPlayerData[1].seatId = "2";
    // Hands the command straight to the dispatcher, as if it had arrived from the other side.
    const auto receive = [](const std::string& word, const std::vector<std::string>& fields) {
        DispatchNetCommand(NetCommand{word, fields});
    };
    // The top card of deck 0's draw pile is found before the draw, so that the card the received
    // draw gives seat 2 can be checked afterwards.
    const std::int16_t top = FindCard(0, Game.nextDrawPositions[0], false);
    receive("CLDONHAND", {"0"});
    EXPECT_EQ(Cards[top].owner, 2);
    EXPECT_EQ(Cards[top].inHand, kTrue);

    // The fields after the card are top and left in pixels: 200 and 300 times 15 twips give Top
    // 3000 and Left 4500. "TRUE" keeps the card face down.
    receive("CDRPHND", {std::to_string(top), "200", "300", "2", "TRUE"});
    const std::int16_t control = Cards[top].controlIndex;
    ASSERT_EQ(actions().CardOfElement(control), top);
    EXPECT_EQ(table().crd(control)->Surface().Top(), 3000);
    EXPECT_EQ(table().crd(control)->Surface().Left(), 4500);
    EXPECT_EQ(Cards[top].keptFaceDown, kTrue);

    // With one card dealt to each seat, the card seat 2 still holds after the drop is its dealt
    // card.
    const std::int16_t held = HeldBy(2).front();
    receive("CHNDDSCARD", {std::to_string(held), "0"});
    EXPECT_EQ(Cards[held].inDiscardPile, kTrue);
    receive("C2HAND", {std::to_string(held), "-1", "2"});
    receive("DSC2HND", {"1", "0"});
    EXPECT_EQ(Cards[held].inHand, kTrue);
    EXPECT_EQ(Game.nextDiscardPositions[0], 1);
    // The card went from the hand to the discard pile and back, so no card may be counted in two
    // places.
    ExpectEveryCardInOnePlace();

    const std::string before = Snapshot();
    // Each bad command has one field an accepted form lacks: a letter where a pixel goes, a flag
    // that is neither TRUE nor FALSE, or an index beyond what this two-seat game has.
    const std::vector<std::pair<std::string, std::vector<std::string>>> bad = {
        {"CDRPHND", {std::to_string(held), "x", "300", "2", "TRUE"}},
        {"CDRPHND", {std::to_string(held), "200", "300", "2", "maybe"}},
        {"C2HAND", {std::to_string(held), "-1", "9"}},
        {"CHNDDSCARD", {"9999", "0"}},
        {"DSC2HND", {"7", "0"}},
        {"CLDONHAND", {"11"}},
    };
    for (const auto& [word, fields] : bad) {
        // The word alone would not tell apart the two CDRPHND cases, so the first field is traced
        // too.
        SCOPED_TRACE(word + " " + fields[0]);
        receive(word, fields);
        EXPECT_EQ(Snapshot(), before);
    }
    // Neither the good nor the bad commands above may be echoed back to the other side.
    EXPECT_TRUE(recorder.sent.empty());
    NetPlayerData[1].seatId.clear();
}

} // namespace
