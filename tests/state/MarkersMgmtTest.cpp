// Marker kinds and groups: reading them from a definition and globals.dat, the cuts at the
// tables' limits with their messages, and the lookups on both tables.
#include "ReaderTestSupport.h"

#include "common/FaultMessages.h"
#include "state/Helpers.h"
#include "state/MarkersMgmt.h"
#include "state/TableState.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

using readertest::DefinitionFolder;
using testing::ElementsAre;
using testing::IsEmpty;
using testsupport::MessageRecorder;

namespace {

// Reader state is reset before and after each test, so kinds and groups never carry over from one
// test to the next.
class MarkersMgmtTest : public testing::Test {
  protected:
    void SetUp() override { readertest::ResetReaderState(); }
    void TearDown() override { readertest::ResetReaderState(); }

    // Reads the kinds of a definition for its [GAME] players.
    void LoadKinds(const std::string& text) {
        // Points CurrentGameFile at the written definition and sets three seats and the image
        // directory tokens before reading, so globals.dat must be written before this call.
        const std::string path = definition.Write("m.game", text, false);
        CurrentGameFile = path;
        Game.playerCount = 3;
        Game.directory = "tokens";
        LoadMarkerDefinitions(path);
    }

    // Kinds("PLAYER 1", 2, "a") gives [PLAYER 1], markers=2, then marker1=a1.bmp,L,,, and
    // marker2=a2.bmp,L,,,; each line has the label L, so no missing-label message is raised.
    static std::string Kinds(const std::string& section, int count, const std::string& stem) {
        std::string text = "[" + section + "]\nmarkers=" + std::to_string(count) + "\n";
        for (int i = 1; i <= count; ++i)
            text += "marker" + std::to_string(i) + "=" + stem + std::to_string(i) + ".bmp,L,,,\n";
        return text;
    }

    DefinitionFolder definition;
    MessageRecorder messages;
};

// Kinds are numbered in reading order: the players' kinds come first, globals.dat's two sit at 7
// and 8, and the groups' kinds run from 9 to 11.
TEST_F(MarkersMgmtTest, ReadsPlayersKindsThenGlobalKindsThenGroups) {
    definition.Folder().Write("globals.dat", "[GLOBAL MARKERS]\nmarkers=2\nmarker1=star.bmp,Star,ignored,45\n"
                                             "marker2=moon.bmp,Moon\n");
    LoadKinds(readertest::FixtureText("markers.game"));
    ASSERT_EQ(MarkerKindCount, 11);
    const MarkerTypeRecord& coin = MarkerKinds[1];
    EXPECT_EQ(coin.frontImage, "coin.bmp");
    EXPECT_EQ(coin.label, "Coin");
    EXPECT_EQ(coin.backFaces, "coin_back.bmp+coin_side.bmp");
    EXPECT_EQ(coin.number, 90);
    EXPECT_EQ(coin.owner, "1");
    EXPECT_EQ(coin.flags, "LOCKED+FIXED_BACK");
    EXPECT_EQ(coin.locked, kTrue);
    // Flag lookup ignores case and matches whole flags: FIXED is not found in LOCKED+FIXED_BACK.
    EXPECT_EQ(HasMarkerFlag(1, "fixed_back"), kTrue);
    EXPECT_EQ(HasMarkerFlag(1, "FIXED"), kFalse);
    EXPECT_EQ(MarkerKinds[2].locked, kTrue); // NOT_LOCKED holds LOCKED
    EXPECT_EQ(MarkerKinds[3].label, "");
    EXPECT_EQ(MarkerKinds[3].number, 0);
    const MarkerTypeRecord& b = MarkerKinds[5];
    EXPECT_EQ(b.autoFlip, kTrue);
    EXPECT_EQ(b.opaque, kTrue);
    EXPECT_EQ(b.restrictedFlip, kTrue);
    EXPECT_EQ(b.locked, kFalse);
    // The global kinds: front image and label only, owner "0".
    EXPECT_EQ(MarkerKinds[7].frontImage, "star.bmp");
    EXPECT_EQ(MarkerKinds[7].label, "Star");
    // The third and fourth fields of star's line are dropped, which leaves no back faces and
    // number 0 rather than 45.
    EXPECT_EQ(MarkerKinds[7].backFaces, "");
    EXPECT_EQ(MarkerKinds[7].number, 0);
    EXPECT_EQ(MarkerKinds[7].owner, "0");
    EXPECT_EQ(MarkerKinds[9].owner, "TOWNS");
    EXPECT_EQ(MarkerKinds[11].owner, "ROADS");

    ASSERT_EQ(MarkerGroupCount, 2);
    EXPECT_EQ(MarkerGroups[1].caption, "Towns");
    EXPECT_EQ(MarkerGroups[1].members, "1+3");
    EXPECT_EQ(MarkerGroups[1].transparentColour, 0xFF00FF);
    EXPECT_EQ(MarkerGroups[2].transparentColour, -1);
    // Index 0 holds the global record under kGlobalMarkersName, and negative indexes hold records
    // too: -2 lists member "2".
    EXPECT_EQ(MarkerGroups[0].name, kGlobalMarkersName);
    EXPECT_EQ(MarkerGroups[-2].members, "2");
    // 25 comes from the definition; a game without the key gives 10, as MaxIncrementDefaultsToTen
    // shows.
    EXPECT_EQ(GetMaxIncrement(), 25);
    // Only one message is raised: a kind of seat 1 named bare.bmp has no label.
    EXPECT_THAT(messages.Messages(), ElementsAre("Marker bare.bmp owner by 1 has no label"));
}

// Seat 1's 250 kinds fit, but seat 2's 60 would make 310, so seat 2 keeps 300 - 250 = 50 and kind
// 300 is b50. The global kinds and group MORE's kinds then get 0, each with its own message in
// reading order.
TEST_F(MarkersMgmtTest, KindsBeyondThreeHundredAreCutWithAMessage) {
    definition.Folder().Write("globals.dat", Kinds("GLOBAL MARKERS", 2, "g"));
    LoadKinds(Kinds("PLAYER 1", 250, "a") + Kinds("PLAYER 2", 60, "b") +
              "[MARKER GROUPS]\ngroups=1\ngroup1=More,MORE,\n" + Kinds("MORE MARKERS", 4, "m"));
    EXPECT_EQ(MarkerKindCount, kMaxMarkerKinds);
    EXPECT_EQ(MarkerKinds[300].frontImage, "b50.bmp");
    EXPECT_THAT(messages.Messages(),
                ElementsAre("Max 300 for game are available: markers for player 2 reduced to 50",
                            "Max 300 for game are available: common markers reduced to 0",
                            "Max 300 for game are available: markers for group MORE reduced to 0"));
}

// 9999 is cut to 300, and none of the 300 has a label: the first five are named, and
// MoreFaultsText(295, false) stands for the other 300 - 5.
TEST_F(MarkersMgmtTest, KindsWithoutLabelsAreNamedOnceAGameFiveAtATime) {
    // A group that asks for thousands of kinds and writes none of their lines.
    const std::string text =
        "[MARKER GROUPS]\ngroups=1\ngroup1=Cargo,CARGO,\n[CARGO MARKERS]\nmarkers=9999\n";
    LoadKinds(text);
    EXPECT_EQ(MarkerKindCount, kMaxMarkerKinds);
    EXPECT_THAT(messages.Messages(),
                ElementsAre("Max 300 for game are available: markers for group CARGO reduced to 300",
                            "Marker 1 owner by CARGO has no label", "Marker 2 owner by CARGO has no label",
                            "Marker 3 owner by CARGO has no label", "Marker 4 owner by CARGO has no label",
                            "Marker 5 owner by CARGO has no label", MoreFaultsText(295, false)));
    // Read again within the game (a saved game checks its markers): logged only.
    messages.Clear();
    LoadKinds(text);
    EXPECT_THAT(messages.Messages(),
                ElementsAre("Max 300 for game are available: markers for group CARGO reduced to 300"));
    // The next game shows them once again.
    ForgetShownFaults();
    messages.Clear();
    LoadKinds(text);
    // 7 = the cut message, the five named kinds and the summary line.
    EXPECT_EQ(messages.Messages().size(), 7u);
}

// 22 groups are cut to 20: N20 still has index 20, and N21 is not found, which reads as 0.
TEST_F(MarkersMgmtTest, GroupsBeyondTwentyAreCutWithAMessage) {
    std::string text = "[MARKER GROUPS]\ngroups=22\n";
    for (int i = 1; i <= 22; ++i)
        text += "group" + std::to_string(i) + "=G" + std::to_string(i) + ",N" + std::to_string(i) + ",\n";
    LoadKinds(text);
    EXPECT_EQ(MarkerGroupCount, kMaxMarkerGroups);
    EXPECT_EQ(GroupIndexByName("N20"), 20);
    EXPECT_EQ(GroupIndexByName("N21"), 0);
    EXPECT_THAT(messages.Messages(),
                ElementsAre("Max 20 for game are available: marker groups reduced to 20"));
}

// Empty counts read as none: seat 2's marker1 line is skipped because no count asks for it,
// groups=0 adds no group, and nothing is reported.
TEST_F(MarkersMgmtTest, EmptyOrMissingCountsContributeNothing) {
    definition.Folder().Write("globals.dat", "[GLOBAL MARKERS]\nmarkers=\n");
    LoadKinds("[PLAYER 1]\nmarkers=\n[PLAYER 2]\nmarker1=x.bmp,X,,,\n[MARKER GROUPS]\ngroups=0\n");
    EXPECT_EQ(MarkerKindCount, 0);
    EXPECT_EQ(MarkerGroupCount, 0);
    EXPECT_THAT(messages.Messages(), IsEmpty());
}

// Seat and group are passed as text, as IsMemberOfGroup takes them; member is the expected answer.
struct MemberCase {
    const char* name;
    const char* seat;
    const char* group;
    Flag member;
};

// Reuses the marker fixture, so each case gets the same reset and the same loading helper.
class GroupMemberTest : public MarkersMgmtTest, public testing::WithParamInterface<MemberCase> {};

TEST_P(GroupMemberTest, MembershipFollowsTheMembersText) {
    LoadKinds(readertest::FixtureText("markers.game"));
    EXPECT_EQ(IsMemberOfGroup(GetParam().seat, GetParam().group), GetParam().member);
}

// TOWNS lists 1+3, so seat 3 is in and seat 2 is out; ROADS lists no one, and that admits seat 2;
// group names are matched with case; the reserved records are not reachable by name.
INSTANTIATE_TEST_SUITE_P(Cases, GroupMemberTest,
                         testing::Values(MemberCase{"NotListed", "2", "TOWNS", kFalse},
                                         MemberCase{"Listed", "3", "TOWNS", kTrue},
                                         MemberCase{"EveryoneWhenEmpty", "2", "ROADS", kTrue},
                                         MemberCase{"UndefinedGroup", "1", "RIVERS", kFalse},
                                         MemberCase{"CaseCounts", "1", "towns", kFalse},
                                         // The reserved records have empty names: no lookup reaches them.
                                         MemberCase{"EmptyGroupName", "7", "", kFalse},
                                         MemberCase{"GlobalRecord", "1", "$GLOBAL MARKERS$", kFalse}),
                         [](const testing::TestParamInfo<MemberCase>& info) {
                             return std::string(info.param.name);
                         });

// Positions within an owner's list and kind numbers map both ways: kind 6 is third in seat 2's
// list, and ParseListEntry(3, "  2 ") trims the owner text and gives 6 back. Position 4 of seat
// 2's list names no kind, so the answer is 0.
TEST_F(MarkersMgmtTest, ListPositionsMapBothWays) {
    LoadKinds(readertest::FixtureText("markers.game"));
    EXPECT_EQ(ListEntryOfType(6), 3); // the third kind of player 2
    EXPECT_EQ(ParseListEntry(3, "  2 "), 6);
    EXPECT_EQ(ParseListEntry(4, "2"), 0);
    EXPECT_EQ(ParseListEntry(2, "TOWNS"), 8);
    EXPECT_EQ(ListEntryOfType(8), 2);
    EXPECT_EQ(GroupIndexByName("ROADS"), 2);
    // An empty name finds no group and answers 0.
    EXPECT_EQ(GroupIndexByName(""), 0);
}

TEST_F(MarkersMgmtTest, MaxIncrementDefaultsToTen) {
    CurrentGameFile = definition.Write("n.game", "[GAME]\nplayers=1\n", false);
    EXPECT_EQ(GetMaxIncrement(), 10);
}

// A plain name resolves below the game's folder and its directory tokens; a name starting with a
// backslash resolves below the program folder instead.
TEST_F(MarkersMgmtTest, ImagePathIsInTheGameFolderOrBelowTheProgram) {
    LoadKinds("[PLAYER 1]\nmarkers=2\nmarker1=coin.bmp,C,,,\nmarker2=\\shared\\dot.bmp,D,,,\n");
    EXPECT_EQ(MarkerKindImagePath(1), definition.Folder().Path() + "\\tokens\\coin.bmp");
    EXPECT_EQ(MarkerKindImagePath(2), definition.Folder().Path() + "\\shared\\dot.bmp");
}

// A second load replaces everything: the earlier kinds beyond the first, the groups and their
// memberships are all gone.
TEST_F(MarkersMgmtTest, ReloadingForgetsThePreviousKindsAndGroups) {
    LoadKinds(readertest::FixtureText("markers.game"));
    LoadKinds("[PLAYER 1]\nmarkers=1\nmarker1=only.bmp,Only,,,\n");
    EXPECT_EQ(MarkerKindCount, 1);
    EXPECT_EQ(MarkerKinds[2].frontImage, "");
    EXPECT_EQ(MarkerGroupCount, 0);
    EXPECT_EQ(MarkerGroups[1].name, "");
    EXPECT_EQ(IsMemberOfGroup("1", "TOWNS"), kFalse);
}

} // namespace
