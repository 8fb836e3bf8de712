// Definitions whose counts and indexes do not fit the tables: each is refused, or cut to fit,
// with its message where it is read, and no checked table's throw ever gets out.
#include "ReaderTestSupport.h"

#include "state/CardTransitions.h"
#include "state/DecksMgmt.h"
#include "state/MarkersMgmt.h"
#include "state/Model.h"
#include "state/PlayerMgmt.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>
#include <string>

using readertest::DefinitionFolder;
using testing::Contains;
using testing::HasSubstr;
using testsupport::MessageRecorder;

namespace {

// A sound game of two seats and one common deck of three cards, loaded before each hostile one.
const std::string kSound = "[GAME]\nplayers=2\ncommon_decks=1\ndirectory=img\n"
                           "[PLAYER 1]\nname=Ann\n[PLAYER 2]\nname=Bo\n"
                           "[COMMON 1]\nname=Pile\ndeckSize=3\ncard1=a.bmp\ncard2=b.bmp\ncard3=c.bmp\n";

// Builds a definition from a [GAME] section with directory=img, then the given game keys, then the
// other sections; Game2("players=8\n", "") gives "[GAME]\ndirectory=img\nplayers=8\n".
std::string Game2(const std::string& game, const std::string& rest) {
    return "[GAME]\ndirectory=img\n" + game + rest;
}

// One hostile definition: name becomes the test's suffix, and message need only be part of some
// recorded message.
struct HostileCase {
    const char* name;
    std::string definition;
    bool loads;          // refused (false) or loaded with the excess cut (true)
    const char* message; // a message that says what was wrong
};

// The model is reset around each case; the folder and the recorder are fresh for each case.
class HostileDefinitionTest : public testing::TestWithParam<HostileCase> {
  protected:
    void SetUp() override { Model().Reset(); }
    void TearDown() override { Model().Reset(); }

    DefinitionFolder definition;
    MessageRecorder messages;
};

} // namespace

// The sound game is loaded first and copied, and the recorder is cleared, so a refusal can be
// checked against values that existed before it and only the hostile load's messages are searched.
TEST_P(HostileDefinitionTest, IsRefusedOrCutWithAMessageAndNeverThrows) {
    const HostileCase& c = GetParam();
    ASSERT_TRUE(definition.LoadText(kSound));
    const GameState sound = Game;
    messages.Clear();

    bool loaded = false;
    // loaded starts false, so if Load threw, the comparison below still has a value to compare.
    EXPECT_NO_THROW(loaded = definition.Load(definition.Write("hostile.game", c.definition)));
    EXPECT_EQ(loaded, c.loads);
    EXPECT_THAT(messages.Messages(), Contains(HasSubstr(c.message)));
    // A refused load must leave the sound game's three cards, its deck named Pile and card 2's
    // image b.bmp in place.
    if (!c.loads) {
        // Refused before anything changed: the sound game is still there.
        EXPECT_EQ(Game.totalCards, sound.totalCards);
        EXPECT_EQ(Game.deckCount, sound.deckCount);
        EXPECT_EQ(Game.decks[0].name, "Pile");
        EXPECT_EQ(Cards[2].image, "b.bmp");
    } else {
        // A load that cuts must leave no card place fault, and the deck, marker-kind and
        // marker-group counts within their limits.
        EXPECT_THAT(readertest::CardPlaceFaults(), testing::IsEmpty());
        EXPECT_LE(Game.deckCount, kMaxDecks);
        EXPECT_LE(MarkerKindCount, kMaxMarkerKinds);
        EXPECT_LE(MarkerGroupCount, kMaxMarkerGroups);
    }
}

// Two cases show the count clamped before it is compared: players=1e9 is reported without its
// number, and deckSize=99999 is reported as 32767 cards. Cases with loads set to true are cut and
// loaded; the rest are refused whole, including the picture that leaves the program folder.
INSTANTIATE_TEST_SUITE_P(
    Cases, HostileDefinitionTest,
    testing::Values(
        HostileCase{"SeatsBeyondTheTable", Game2("players=8\n", ""), false, "8 players, at most 7"},
        HostileCase{"NegativeSeats", Game2("players=-2\n", ""), false, "-2 players"},
        HostileCase{"SeatsBeyond16Bits", Game2("players=1e9\n", ""), false, "players, at most 7"},
        HostileCase{"CommonDecksBeyondTheTable", Game2("common_decks=13\n", ""), false,
                    "13 common decks, at most 12"},
        HostileCase{"NegativeCommonDecks", Game2("common_decks=-1\n", ""), false, "-1 common decks"},
        HostileCase{"PlayerDecksBeyondTheTable",
                    Game2("players=2\ncommon_decks=1\n", "[COMMON 1]\ndeckSize=0\n[PLAYER 1]\ndecks=20\n"),
                    false, "more than 12 decks"},
        HostileCase{"CopyCountBeyondTheCardTable",
                    Game2("common_decks=1\n", "[COMMON 1]\ndeckSize=1\ncard1=(x600)a.bmp\n"), false,
                    "invalid copy count: (x600)a.bmp"},
        HostileCase{"HugeCopyCount",
                    Game2("common_decks=1\n", "[COMMON 1]\ndeckSize=1\ncard1=(x1e99)a.bmp\n"), false,
                    "invalid copy count"},
        HostileCase{
            "CardsBeyondTheCardTable",
            Game2("common_decks=1\n", "[COMMON 1]\ndeckSize=2\ncard1=(x300)a.bmp\ncard2=(x300)b.bmp\n"),
            false, "600 cards, at most 500"},
        HostileCase{"DeckSizeBeyond16Bits", Game2("common_decks=1\n", "[COMMON 1]\ndeckSize=99999\n"), false,
                    "32767 cards, at most 500"},
        HostileCase{
            "SplitIntoMorePartsThanDecks",
            Game2("common_decks=1\n", "[COMMON 1]\ndeckSize=2\ncard1=a.bmp\ncard2=b.bmp\nsplit_decks=50\n"),
            true, "Too many decks"},
        HostileCase{"MarkerKindsBeyondTheTable", Game2("players=1\n", "[PLAYER 1]\nname=Ann\nmarkers=400\n"),
                    true, "reduced to 300"},
        HostileCase{"MarkerGroupsBeyondTheTable", Game2("", "[MARKER GROUPS]\ngroups=50\n"), true,
                    "marker groups reduced to 20"},
        HostileCase{"EffectsBeyondTheTable", Game2("", "[EFFECTS]\nnum_effects=9\n"), true,
                    "defines 9 effects: only the first 2"},
        HostileCase{"OptionsBeyondTheTable", Game2("players=1\n", "[OPTIONS]\nnum_options=40\n"), true,
                    "defines 40 options: only the first 15"},
        HostileCase{"ReportsBeyondTheTable",
                    Game2("common_decks=1\n", "[COMMON 1]\ndeckSize=0\n[REPORTS]\nnum_reports=99\n"), true,
                    "defines 99 reports: only the first 15"},
        HostileCase{"CardNamingAMissingImage",
                    Game2("common_decks=1\n", "[COMMON 1]\ndeckSize=1\ncard1=gone.png\n"), true,
                    "/img/gone.png not found"},
        // Its saves would be refused: the game is refused at once.
        HostileCase{
            "CardImageOutsideTheProgramFolder",
            Game2("common_decks=1\n", "[COMMON 1]\ndeckSize=1\ncard1=../../etc/passwd\n"), false,
            "The game cannot be loaded: the picture ../../etc/passwd of card 1 of [COMMON 1] leaves the "
            "program folder"}),
    [](const testing::TestParamInfo<HostileCase>& info) { return std::string(info.param.name); });

// Numbers that reach the model from a saved game or a peer name nothing when they lie outside
// the tables: the answer is empty and nothing changes.
TEST(IndexesOutsideTheTables, NameNothingAndNeverThrow) {
    // Starting from a fresh model, the calls below use decks 12 and -1, cards 0 and 501, marker
    // kinds 0, 301 and -4, and seats 7 and -1.
    Model().Reset();
    // Each call is wrapped in std::function so the loop can run them one by one, and the lookups
    // among them also check that the empty answer comes back.
    const std::function<void()> operations[] = {
        [] { ShuffleDeck(12, false, false); },
        [] { ShuffleDeck(-1, true, false); },
        [] { EXPECT_TRUE(IsDeckEmpty(99)); },
        [] { EXPECT_FALSE(IsCardEliminated(0)); },
        [] { EXPECT_FALSE(IsCardEliminated(501)); },
        [] { CloseDrawPileGaps(-7, 1); },
        [] { EXPECT_TRUE(ListDrawPileCards(12, 5).empty()); },
        [] { EXPECT_EQ(HasMarkerFlag(0, "LOCKED"), kFalse); },
        [] { EXPECT_EQ(HasMarkerFlag(301, "LOCKED"), kFalse); },
        [] { EXPECT_EQ(MarkerKindImagePath(-4), ""); },
        [] { EXPECT_EQ(ListEntryOfType(301), 0); },
        [] { SetPlayerAreaShape(7, "1,2,3,4", kTrue); },
        [] { ShowPlayerArea(-1, kTrue); },
    };
    // Each call is checked on its own, with its index in the failure message, so one throw does
    // not hide the others.
    for (std::size_t i = 0; i < std::size(operations); ++i)
        EXPECT_NO_THROW(operations[i]()) << "operation " << i;
    // Nothing changed: no deck came into being, and the calls on seats 7 and -1 made no area
    // visible.
    EXPECT_EQ(Game.deckCount, 0);
    for (const PlayerAreaShape& area : PlayerAreas)
        EXPECT_FALSE(area.visible);
}
