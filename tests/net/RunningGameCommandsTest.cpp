// Between two games the other side's table commands find no game to act on: they are dropped,
// and neither the records nor the table that went are touched.
#include "DirectPlayTableSupport.h"

#include "table/RunningGame.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>

using namespace cardtest;

namespace {

class RunningGameCommandsTest : public DirectPlayTableTest {};

TEST_F(RunningGameCommandsTest, ATableCommandBetweenGamesIsDroppedWithoutTouchingAnything) {
    ASSERT_TRUE(Start(TwoSeatGame("", "", "", 2)));
    fixture.EndGame();
    ASSERT_EQ(CurrentGame(), nullptr);
    const std::string before = Snapshot();
    Receive("CMOVE", {"0", "10", "10"});
    Receive("CDISCARD", {"1", "0"});
    EXPECT_EQ(Snapshot(), before);
    EXPECT_THAT(messages.Messages(), testing::IsEmpty());
}

} // namespace
