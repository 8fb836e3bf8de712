// A table set up for the card actions' tests: two seats with areas on the table and one common
// deck of eight cards, direct play with every announcement of the table recorded, and the checks
// the tests share.
#pragma once

#include "OutboxRecorder.h"
#include "TableTestSupport.h"
#include "TestSupport.h"

#include "table/CardActions.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

namespace cardtest {

using tabletest::OutboxRecorder;
using tabletest::Sent;

// Seats Ann (1) and Bob (2) with areas, a common deck "Stock" of 8 cards (faces f1.png to f8.png,
// keys key1 to key8) dealing `deal` cards to each seat; extra lines for the deck section, the
// [GAME] section and after everything.
std::string TwoSeatGame(const std::string& deckExtra = "", const std::string& gameExtra = "",
                        const std::string& tail = "", int deal = 1);

class CardTableTest : public testing::Test {
  protected:
    CardTableTest();
    ~CardTableTest() override;

    // Sets a new game up on the table for seat `seat`, in direct play while it is played.
    bool Start(const std::string& definition, std::int16_t seat = 1);

    MainForm& table() { return fixture.Table(); }
    CardActions& actions() { return *table().cardActions; }
    RunningGame& game() { return fixture.Running(); }

    // Draws deck 0's top card onto the table as the local seat does, without a record of the
    // send; its card and control.
    std::pair<std::int16_t, std::int16_t> DrawOne();
    // A text of everything an action may change: the cards, the piles, the stacking order.
    static std::string Snapshot();
    // Moves a card's control onto bare table, outside every area (further down by `below`).
    void MoveOutOfAreas(std::int16_t element, int below = 0);
    // The two dealt cards go onto the discard pile, seat 1's first.
    void DiscardDealtCards();
    // The card of the control loaded last.
    std::int16_t DealtCardOfControl();
    static std::string FacePathOf(std::int16_t card);
    // The cards held by a seat, in card order.
    static std::vector<std::int16_t> HeldBy(std::int16_t seat);
    // Every card lies in exactly one place: one place of a pile, the table, a hand or out of the
    // game, and no two cards share a place.
    void ExpectEveryCardInOnePlace();

    tabletest::TableFixture fixture;
    testsupport::MessageRecorder messages;
    OutboxRecorder recorder;

  private:
    int games_ = 0;
};

using tabletest::DealtCardOf;

} // namespace cardtest
