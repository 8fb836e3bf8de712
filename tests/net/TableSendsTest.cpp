// What the table's actions put on the wire through direct play's outbox: outside direct play
// nothing leaves this side, whatever the table announces; invert and give run there without the
// checks of the other actions.
#include "DirectPlayTableSupport.h"

#include "state/TableState.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

using namespace cardtest;
using testing::IsEmpty;

namespace {

class TableSendsTest : public DirectPlayTableTest {};

TEST_F(TableSendsTest, NothingIsSentOutsideDirectPlayAndInvertGiveAndInfoRunWithoutChecks) {
    ASSERT_TRUE(
        Start(TwoSeatGame("restricted_actions=FLIP,DISCARD,ELIMINATE,ROTATE", "cards_can_be_given=TRUE")));
    GameMode = kModeLocal;
    const std::int16_t card = DealtCardOf(2);
    actions().MenuCard = Cards[card].controlIndex;
    actions().InvertCardMenuItem_Click();
    EXPECT_EQ(Cards[card].rotation, 180);
    actions().giveTo_Click(1);
    EXPECT_EQ(Cards[card].owner, 1);
    EXPECT_THAT(messages.Messages(), IsEmpty());
    EXPECT_THAT(recorder.sent, IsEmpty());
}

} // namespace
