// The definition reader: card lines and their copies, options, deck directives, the [GAME] keys,
// the refusal of definitions beyond the tables and the clearing of what a previous game left.
#include "ReaderTestSupport.h"
#include "RecordingView.h"

#include "common/FaultMessages.h"
#include "platform/Files.h"
#include "platform/Seams.h"
#include "state/EffectMgmt.h"
#include "state/GameMgmt.h"
#include "state/MarkersMgmt.h"
#include "state/OptionMgmt.h"
#include "state/PlayerMgmt.h"
#include "state/PropertyMgmt.h"
#include "state/TableState.h"

#include <gmock/gmock.h>

#include <gtest/gtest.h>

#include <functional>

using readertest::DefinitionFolder;
using readertest::FixtureText;
using testing::ElementsAre;
using testsupport::MessageRecorder;

namespace {

// How a missing picture of the game's image folder is named: by its path, as the system writes
// paths.
std::string NotFound(const std::string& folder, const std::string& name) {
    // For folder "cards" and an empty name this gives "File <program folder>/cards/ not found".
    // The card-line tests expect that text when a line made a card with no picture.
    return "File " + platform::ProgramFolder() + "/" + folder + "/" + name + " not found";
}

// Shared fixture for the reader. It resets the reader's global state before and after each test,
// so Game, Cards, the option, effect, marker and report tables start empty and nothing carries
// over to the next test.
class GameDefinitionTest : public testing::Test {
  protected:
    void SetUp() override { readertest::ResetReaderState(); }
    void TearDown() override { readertest::ResetReaderState(); }

    // Walks cards 1 to totalCards and collects the keys whose deck field matches, in card order.
    // Cards are numbered from 1, so Cards[0] is never looked at, and copies show up as repeated
    // keys next to each other.
    std::vector<std::string> KeysOfDeck(int deck) const {
        std::vector<std::string> keys;
        for (int card = 1; card <= Game.totalCards; ++card)
            if (Cards[card].deck == deck) keys.push_back(Cards[card].key);
        return keys;
    }

    // Writes definition files and images into a scratch folder and loads them through the reader.
    DefinitionFolder definition;
    // Records each message the reader shows, in order, so expectations compare the exact list;
    // Clear empties it between loads.
    MessageRecorder messages;
};

TEST_F(GameDefinitionTest, CopyPrefixesAndMissingLinesMakeTheCardsTheLinesSay) {
    ASSERT_TRUE(definition.LoadText(FixtureText("copies.game")));

    // (x3) makes three cards, (x0) and (x1) one each: the deck grows by the two extra copies.
    EXPECT_THAT(KeysOfDeck(0), ElementsAre("K1", "K1", "K1", "A0", "B1", "P"));
    // 3 copies of K1 plus A0, B1 and P, one card each, make 6.
    EXPECT_EQ(Game.deckSizes[0], 6);
    EXPECT_EQ(Cards[1].image, "knight.bmp");
    EXPECT_EQ(Cards[3].image, "knight.bmp");
    EXPECT_EQ(Cards[4].image, "a.bmp");
    // With lastCard the deck holds the cards its lines made, not the five deckSize names.
    EXPECT_THAT(KeysOfDeck(1), ElementsAre("C", "C", "D"));
    EXPECT_EQ(Game.deckSizes[1], 3);
    // Deck 1 records the line its lastCard names; -1 on deck 0 means the deck has no lastCard.
    EXPECT_EQ(Game.lastCardLines[1], 4);
    EXPECT_EQ(Game.lastCardLines[0], -1);
    // Without lastCard a missing line still makes its empty card.
    EXPECT_THAT(KeysOfDeck(2), ElementsAre("E1", "E2", ""));
    EXPECT_EQ(Game.deckSizes[2], 3);
    // 6 + 3 + 3 cards over the three decks.
    EXPECT_EQ(Game.totalCards, 12);
    // Decks are numbered on from each other: deck 0 holds cards 1 to 6, so deck 1 starts at 7, and
    // 7 + 3 = 10 for deck 2.
    EXPECT_EQ(Game.decks[1].firstCard, 7);
    EXPECT_EQ(Game.decks[2].firstCard, 10);

    // The first message is for the missing line of deck index 2, which the message counts from 1
    // as #3. The second is for the empty card that line made, which has no picture name.
    EXPECT_THAT(messages.Messages(),
                ElementsAre("Card 3 on common deck #3 not found", NotFound("cards", "")));
    // Card placement made no faults either.
    EXPECT_TRUE(readertest::CardPlaceFaults().empty());
}

TEST_F(GameDefinitionTest, MissingImageIsReportedAndTheCardKept) {
    const std::string text = "[GAME]\ncommon_decks=1\nplayers=1\ndirectory=cards\n[COMMON 1]\ndeckSize=2\n"
                             "split=FALSE\ncard1=here.bmp,,,H,\ncard2=gone.bmp,,,G,\n";
    definition.Write("test.game", text, true);
    // The file is written and then deleted so that only its picture is absent while the folder
    // exists.
    definition.Folder().Write("cards/gone.bmp", ""); // made by Write; take it away again
    std::remove((definition.Folder().Path() + "/cards/gone.bmp").c_str());
    ASSERT_TRUE(definition.Load(definition.Folder().Path() + "\\test.game"));
    // Only the missing file is reported; here.bmp exists, so it gives no message.
    EXPECT_THAT(messages.Messages(), ElementsAre(NotFound("cards", "gone.bmp")));
    // The card whose picture is missing is still made, with its key.
    EXPECT_EQ(Game.totalCards, 2);
    EXPECT_EQ(Cards[2].key, "G");
}

// Pictures missing several times are named once each, up to five names; the rest are summed up in
// one count.
TEST_F(GameDefinitionTest, EachMissingCardPictureIsNamedOnceAndAPileOfThemIsCounted) {
    const struct {
        int missing;
        int shown;
        int more;
    } cases[] = {{2, 2, 0}, {5, 5, 0}, {7, 5, 2}};
    for (const auto& c : cases) {
        // Labels any failure with the case's number of missing files.
        SCOPED_TRACE(c.missing);
        std::string text = "[GAME]\ncommon_decks=1\nplayers=1\ndirectory=cards\n[COMMON 1]\nsplit=FALSE\n"
                           "deckSize=" +
                           std::to_string(2 * c.missing) + "\n";
        // Each missing picture twice: a second card of the same file names it no more.
        for (int k = 1; k <= 2 * c.missing; ++k)
            text += "card" + std::to_string(k) + "=gone" + std::to_string((k + 1) / 2) + ".png,,,G,\n";
        // Both resets run for each case because gone1.png and gone2.png recur in every case. The
        // expected list must start from nothing, as for a new game.
        messages.Clear();
        ForgetShownFaults(); // a new game
        ASSERT_TRUE(definition.LoadText(text));
        // Cards k and k+1 share a file through (k+1)/2, for example cards 3 and 4 both use
        // gone2.png. So 2*missing cards name missing distinct files, and the first shown of them
        // are expected in order.
        std::vector<std::string> expected;
        for (int k = 1; k <= c.shown; ++k)
            expected.push_back(NotFound("cards", "gone" + std::to_string(k) + ".png"));
        // The summary text comes from the same helper the reader uses, with the number of faults
        // left unnamed.
        if (c.more > 0) expected.push_back(MoreFaultsText(c.more, false));
        EXPECT_EQ(messages.Messages(), expected);
    }
}

// name labels the instance; player1 and player2 go into selectedOption[1] and [2]; keys are the
// deck 0 keys expected after filtering.
struct OptionCase {
    const char* name;
    std::int16_t player1;
    std::int16_t player2;
    std::vector<std::string> keys;
};

class OptionFilterTest : public GameDefinitionTest, public testing::WithParamInterface<OptionCase> {};

TEST_P(OptionFilterTest, LinesTakePartOnlyWhenOneOfTheirOptionsIsSelected) {
    const OptionCase& c = GetParam();
    // The options fixture is written under its own name and made the current game file, so
    // InitGameOptions reads its option table.
    const std::string path = definition.Write("options.game", FixtureText("options.game"));
    CurrentGameFile = path;
    InitGameOptions();
    // The selections are set after InitGameOptions has read the table and before the load that
    // filters card lines by them.
    GameOptionTable.selectedOption[1] = c.player1;
    GameOptionTable.selectedOption[2] = c.player2;
    ASSERT_TRUE(LoadGameDefinition(path));
    EXPECT_EQ(KeysOfDeck(0), c.keys);
    // A line left out makes no card and is not counted.
    EXPECT_EQ(Game.deckSizes[0], static_cast<int>(c.keys.size()));
    EXPECT_EQ(Game.totalCards, static_cast<int>(c.keys.size()));
    EXPECT_TRUE(messages.Messages().empty());
    EXPECT_TRUE(readertest::CardPlaceFaults().empty());
}

// Across the cases A takes part every time. B takes part whenever option 1 or 2 is selected, X
// only with option 2, and both Y lines only with option 3. With nothing selected only A is left.
INSTANTIATE_TEST_SUITE_P(Selections, OptionFilterTest,
                         testing::Values(OptionCase{"Defaults", 1, 0, {"A", "B"}},
                                         OptionCase{"Expansion", 1, 2, {"A", "X", "B"}},
                                         OptionCase{"ExpansionAlone", 0, 2, {"A", "X", "B"}},
                                         OptionCase{"Solo", 0, 3, {"A", "Y", "Y"}},
                                         OptionCase{"Nothing", 0, 0, {"A"}}),
                         [](const testing::TestParamInfo<OptionCase>& info) { return info.param.name; });

TEST_F(GameDefinitionTest, WithoutOptionsEveryLineTakesPartWhateverItsOptionsField) {
    // Nobody can choose an option the game does not offer: leaving such lines out would lose them.
    std::string text = FixtureText("options.game");
    // Cuts the text from the [OPTIONS] header up to [COMMON 1]. The card lines keep their option
    // fields, but the game offers no options.
    text.erase(text.find("[OPTIONS]"), text.find("[COMMON 1]") - text.find("[OPTIONS]"));
    const std::string path = definition.Write("plain.game", text);
    CurrentGameFile = path;
    InitGameOptions();
    // Confirms the cut left the game with no option table before the load is judged.
    ASSERT_EQ(GameOptionTable.num_options, 0);
    ASSERT_TRUE(LoadGameDefinition(path));
    // All five lines are read, both Y copies included, even though each carries an option field.
    EXPECT_EQ(KeysOfDeck(0), (std::vector<std::string>{"A", "X", "B", "Y", "Y"}));
    EXPECT_EQ(Game.totalCards, 5);
    EXPECT_TRUE(messages.Messages().empty());
}

// section names the fixture section that is read. before may preset deck 0 first, check judges the
// deck after the read, and messages lists the exact messages expected.
struct DirectiveCase {
    const char* section;
    std::function<void(DeckRecord&)> before;
    std::function<void(const DeckRecord&)> check;
    std::vector<std::string> messages;
};

class DeckDirectiveTest : public GameDefinitionTest, public testing::WithParamInterface<DirectiveCase> {};

TEST_P(DeckDirectiveTest, ReadsTheDirectiveAsDefinitionsExpect) {
    const DirectiveCase& c = GetParam();
    const std::string path = definition.Write("directives.game", FixtureText("directives.game"));
    CurrentGameFile = path;
    // The external hand is switched on only for ROTATE_EXT, where it makes shuffleAndRotate
    // refused. Every other section reads with it off.
    Game.external_hand = std::string(c.section) == "ROTATE_EXT" ? kTrue : kFalse;
    // TAKEN_SOMETIMES is the only case with a preset. It sets 1 where the default would be 2 and
    // expects 1 afterwards.
    if (c.before) c.before(Game.decks[0]);
    // Reads section c.section into deck index 0 for owner 3.
    ReadDeckDirectives(0, c.section, path, 3);
    EXPECT_EQ(Game.decks[0].section, c.section);
    EXPECT_EQ(Game.decks[0].owner, 3);
    // Owner and section are recorded whatever the section holds; check then judges the fields it
    // is about.
    c.check(Game.decks[0]);
    EXPECT_EQ(messages.Messages(), c.messages);
}

INSTANTIATE_TEST_SUITE_P(
    Sections, DeckDirectiveTest,
    testing::Values(
        DirectiveCase{"DEFAULTS",
                      nullptr,
                      [](const DeckRecord& d) {
                          EXPECT_EQ(d.name, "Plain");
                          EXPECT_EQ(d.viewDiscard, kTrue);
                          EXPECT_EQ(d.split, kTrue);
                          EXPECT_EQ(d.resize, kFalse);
                          // Zoom defaults to 100, and ZOOM0 also ends at 100, while ZOOM150 gives
                          // 150.
                          EXPECT_EQ(d.zoom, 100.0f);
                          // played_cards_can_be_taken defaults to 2, TAKEN_FACEUP gives 1 and
                          // TAKEN_NEVER gives 0.
                          EXPECT_EQ(d.played_cards_can_be_taken, 2);
                          EXPECT_EQ(d.rotate, "0,90");
                          // splitCount starts at 0, while SPLITDECKS sets it to 3 along with its
                          // text, deal count and rotation.
                          EXPECT_EQ(d.splitCount, 0);
                      },
                      {}},
        DirectiveCase{"ZOOM0", nullptr, [](const DeckRecord& d) { EXPECT_EQ(d.zoom, 100.0f); }, {}},
        DirectiveCase{"ZOOM150", nullptr, [](const DeckRecord& d) { EXPECT_EQ(d.zoom, 150.0f); }, {}},
        DirectiveCase{"TAKEN_FACEUP",
                      nullptr,
                      [](const DeckRecord& d) { EXPECT_EQ(d.played_cards_can_be_taken, 1); },
                      {}},
        DirectiveCase{"TAKEN_NEVER",
                      nullptr,
                      [](const DeckRecord& d) { EXPECT_EQ(d.played_cards_can_be_taken, 0); },
                      {}},
        DirectiveCase{"TAKEN_SOMETIMES",
                      [](DeckRecord& d) { d.played_cards_can_be_taken = 1; },
                      [](const DeckRecord& d) { EXPECT_EQ(d.played_cards_can_be_taken, 1); },
                      {}},
        DirectiveCase{"VIEW_MAYBE",
                      nullptr,
                      [](const DeckRecord& d) { EXPECT_EQ(d.viewDiscard, kFalse); },
                      {"Directive viewDiscard in section [VIEW_MAYBE] has an invalid value: maybe"}},
        DirectiveCase{"SPLIT_FALSE", nullptr, [](const DeckRecord& d) { EXPECT_EQ(d.split, kFalse); }, {}},
        DirectiveCase{"RESTRICTED",
                      nullptr,
                      [](const DeckRecord& d) { EXPECT_EQ(d.restricted_actions, "DISCARD,TAKE"); },
                      {}},
        DirectiveCase{"ROTATE_EXT",
                      nullptr,
                      [](const DeckRecord& d) { EXPECT_EQ(d.shuffleAndRotate, kFalse); },
                      {"When using the External Hand the directive shuffleAndRotate cannot be used: \n"
                       "ROTATE_EXT reset to default"}},
        DirectiveCase{"VISIBLE_TRUE",
                      nullptr,
                      [](const DeckRecord& d) { EXPECT_EQ(d.only_visible_to_owner, kTrue); },
                      {}},
        DirectiveCase{"VISIBLE_YES",
                      nullptr,
                      [](const DeckRecord& d) { EXPECT_EQ(d.only_visible_to_owner, kFalse); },
                      {}},
        DirectiveCase{"SPLITDECKS",
                      nullptr,
                      [](const DeckRecord& d) {
                          EXPECT_EQ(d.splitCount, 3);
                          EXPECT_EQ(d.splitText, "ROW");
                          EXPECT_EQ(d.deal, 7);
                          EXPECT_EQ(d.rotate, "0,180");
                      },
                      {}}),
    [](const testing::TestParamInfo<DirectiveCase>& info) { return std::string(info.param.section); });

// Reads every [GAME] key once, then loads a second, nearly empty definition to see the defaults
// and counts it leaves.
TEST_F(GameDefinitionTest, GameKeysAndTheirDefaults) {
    ASSERT_TRUE(
        definition.LoadText("[GAME]\ncommon_decks=1\nplayers=3\ndirectory=art\ntransparentColor=255,0,255\n"
                            "handSize=7\nexternal_hand=TRUE\ncard_info=true\ndesktop=felt.jpg\nbaseMarker=\n"
                            "[COMMON 1]\ndeckSize=1\nsplit=FALSE\nimg_back=b.bmp\nimg_discard=d.bmp\n"
                            "card1=c.bmp,,,C,\n"));
    EXPECT_EQ(Game.common_decks, 1);
    EXPECT_EQ(Game.playerCount, 3);
    EXPECT_EQ(Game.directory, "art");
    EXPECT_EQ(Game.transparentColor, "255,0,255");
    EXPECT_EQ(Game.handSize, 7);
    EXPECT_EQ(Game.external_hand, kTrue);
    EXPECT_EQ(Game.card_info, kTrue);
    EXPECT_EQ(Game.desktop, "felt.jpg");
    // An empty baseMarker value reads as 1; the second load shows that an explicit 0 stays 0.
    EXPECT_EQ(Game.baseMarker, 1);
    // After a load the game is in the game-list phase.
    EXPECT_EQ(Game.GamePhase, kPhaseGameList);
    // Picture paths are built as folder + "\\" + directory + "\\" + name, with the game's
    // directory key.
    EXPECT_EQ(Game.backImages[0], definition.Folder().Path() + "\\art\\b.bmp");
    EXPECT_EQ(Game.discardImages[0], definition.Folder().Path() + "\\art\\d.bmp");
    // Draw and discard positions start at 1 and lastDiscarded at -1. They are checked at indices
    // 11 and 5, past the single deck, so they are set beyond the decks the game has.
    EXPECT_EQ(Game.nextDrawPositions[0], 1);
    EXPECT_EQ(Game.nextDiscardPositions[11], 1);
    EXPECT_EQ(Game.lastDiscarded[5], -1);
    EXPECT_TRUE(messages.Messages().empty());

    // A definition without decks loads and leaves no decks or cards.
    ASSERT_TRUE(definition.LoadText("[GAME]\nplayers=1\nbaseMarker=0\n"));
    EXPECT_EQ(Game.baseMarker, 0);
    EXPECT_EQ(Game.deckCount, 0);
    EXPECT_EQ(Game.totalCards, 0);
}

TEST_F(GameDefinitionTest, MissingDefinitionReadsAsEmpty) {
    // A definition file that does not exist loads as true, makes nothing and shows no message.
    ASSERT_TRUE(definition.Load(definition.Folder().Path() + "\\absent.game"));
    EXPECT_EQ(Game.deckCount, 0);
    EXPECT_EQ(Game.totalCards, 0);
    EXPECT_TRUE(messages.Messages().empty());
}

// value is the raw cards_can_be_given text with up to two comma fields; externalHand is set before
// asking; canBeGiven and toHand are the expected answers of the two queries.
struct GivingCase {
    const char* value;
    bool externalHand;
    bool canBeGiven;
    bool toHand;
};

class CardGivingTest : public GameDefinitionTest, public testing::WithParamInterface<GivingCase> {};

TEST_P(CardGivingTest, AnswersFromBothFieldsOfTheKey) {
    const GivingCase& c = GetParam();
    // The queries read the key from the current game file, so only that file is written and set;
    // no load runs.
    CurrentGameFile =
        definition.Write("give.game", std::string("[GAME]\ncards_can_be_given=") + c.value + "\n");
    Game.external_hand = ToFlag(c.externalHand);
    EXPECT_EQ(CardsCanBeGiven(), c.canBeGiven);
    EXPECT_EQ(GivenCardsGoToHand(), c.toHand);
}

// "true" alone allows giving but not to hand. "TRUE,TRUE" without the external hand still answers
// false for the hand. "yes,TRUE" with it answers no for giving but yes for the hand, so the two
// fields are judged independently.
INSTANTIATE_TEST_SUITE_P(Values, CardGivingTest,
                         testing::Values(GivingCase{"", true, false, false},
                                         GivingCase{"true", false, true, false},
                                         GivingCase{"TRUE,true", true, true, true},
                                         GivingCase{"TRUE,TRUE", false, true, false},
                                         GivingCase{"yes,TRUE", true, false, true}));

TEST_F(GameDefinitionTest, CopyrightPictureIsShownOnlyWhenItsFileExists) {
    RecordingView view;
    CurrentGameFile = definition.Write("c.game", "[GAME]\ndirectory=art\ncopyright=logo.bmp\n");
    Game.directory = "art";
    ShowGameCopyright();
    CurrentGameFile = definition.Write("d.game", "[GAME]\ndirectory=art\ncopyright=nothere.bmp\n", false);
    ShowGameCopyright();
    CurrentGameFile = definition.Write("e.game", "[GAME]\ndirectory=art\n");
    ShowGameCopyright();
    // Only the existing picture reaches the view. The missing one and the file without the key
    // show nothing, and neither gives a message.
    EXPECT_THAT(view.copyrightPictures, ElementsAre(definition.Folder().Path() + "\\art\\logo.bmp"));
    EXPECT_TRUE(messages.Messages().empty());
}

// name labels the instance, text is the whole definition, and message is what must follow the
// common refusal prefix.
struct RefusalCase {
    const char* name;
    const char* text;
    const char* message;
};

class RefusalTest : public GameDefinitionTest, public testing::WithParamInterface<RefusalCase> {};

TEST_P(RefusalTest, DefinitionBeyondTheTablesIsRefusedAndTheLoadedGameStays) {
    // A game is loaded first so that the refusal can be seen to leave it in place.
    ASSERT_TRUE(definition.LoadText(FixtureText("copies.game")));
    messages.Clear();
    // Snapshot of the loaded state and of the count of created cards to compare with after the
    // refused load.
    const GameState before = Game;
    const std::string firstKey = Cards[1].key;
    const int created = CardsCreated;

    // The refused load returns false and shows exactly one message.
    EXPECT_FALSE(definition.Load(definition.Write("big.game", GetParam().text)));
    EXPECT_THAT(messages.Messages(),
                ElementsAre(std::string("The game cannot be loaded: ") + GetParam().message));
    EXPECT_EQ(Game.totalCards, before.totalCards);
    EXPECT_EQ(Game.deckCount, before.deckCount);
    EXPECT_EQ(Game.decks[0].section, before.decks[0].section);
    EXPECT_EQ(Game.deckSizes[1], before.deckSizes[1]);
    EXPECT_EQ(Cards[1].key, firstKey);
    // An unchanged CardsCreated shows the refused read made no cards at all.
    EXPECT_EQ(CardsCreated, created);
    EXPECT_TRUE(readertest::CardPlaceFaults().empty());
}

// The limits are 7 players, 12 decks and 500 cards. "1e9" is read as 1000000000. 10 common decks
// plus 2 and 1 player decks make 13. 300 + 201 and 500 + 1 cards make 501, and deckSize=501 with
// no lines also counts 501, since missing lines make empty cards.
INSTANTIATE_TEST_SUITE_P(
    Limits, RefusalTest,
    testing::Values(
        RefusalCase{"EightPlayers", "[GAME]\nplayers=8\n", "it has 8 players, at most 7 are possible"},
        RefusalCase{"HugePlayerCount", "[GAME]\nplayers=1e9\n",
                    "it has 1000000000 players, at most 7 are possible"},
        RefusalCase{"NegativeDeckCount", "[GAME]\nplayers=2\ncommon_decks=-1\n",
                    "it has -1 common decks, at most 12 decks are possible"},
        RefusalCase{"ThirteenCommonDecks", "[GAME]\nplayers=2\ncommon_decks=13\n",
                    "it has 13 common decks, at most 12 decks are possible"},
        RefusalCase{"PlayerDecksBeyondTwelve",
                    "[GAME]\nplayers=2\ncommon_decks=10\n[PLAYER 1]\ndecks=2\n[PLAYER 2]\ndecks=1\n",
                    "it has more than 12 decks, at most 12 are possible"},
        RefusalCase{"FiveHundredAndOneCards",
                    "[GAME]\nplayers=2\ncommon_decks=1\n[COMMON 1]\ndeckSize=2\ncard1=(x500)a.bmp,,,,\n"
                    "card2=b.bmp,,,,\n",
                    "it has 501 cards, at most 500 are possible"},
        RefusalCase{"CardsOfPlayerDecksCount",
                    "[GAME]\nplayers=2\ncommon_decks=1\n[COMMON 1]\ndeckSize=1\ncard1=(x300)a.bmp,,,,\n"
                    "[PLAYER 1]\ndecks=1\n[DECK 1 PLAYER 1]\ndecksize=1\ncard1=(x201)p.bmp,,,,\n",
                    "it has 501 cards, at most 500 are possible"},
        RefusalCase{"CopyPrefixWithoutClose",
                    "[GAME]\nplayers=2\ncommon_decks=1\n[COMMON 1]\ndeckSize=1\ncard1=(x3 a.bmp,,,,\n",
                    "card 1 of [COMMON 1] has an invalid copy count: (x3 a.bmp"},
        RefusalCase{
            "CopyCountOverflowing",
            "[GAME]\nplayers=2\ncommon_decks=1\n[COMMON 1]\ndeckSize=1\ncard1=(x99999999999)a.bmp,,,,\n",
            "card 1 of [COMMON 1] has an invalid copy count: (x99999999999)a.bmp"},
        RefusalCase{"CopyCountInPlayerDeck",
                    "[GAME]\nplayers=1\n[PLAYER 1]\ndecks=1\n[DECK 1 PLAYER 1]\ndecksize=2\ncard1=a.bmp,,,,\n"
                    "card2=(x600)p.bmp,,,,\n",
                    "card 2 of [DECK 1 PLAYER 1] has an invalid copy count: (x600)p.bmp"},
        RefusalCase{"MissingLinesBeyondTheTable",
                    "[GAME]\nplayers=2\ncommon_decks=1\n[COMMON 1]\ndeckSize=501\n",
                    "it has 501 cards, at most 500 are possible"}),
    [](const testing::TestParamInfo<RefusalCase>& info) { return std::string(info.param.name); });

// 489 copies in deck 1 plus one card in each of the other 11 decks give exactly 500, with 12 decks
// and 7 players.
TEST_F(GameDefinitionTest, ExactlyTheLimitsLoad) {
    std::string text = "[GAME]\nplayers=7\ncommon_decks=12\ndirectory=cards\n";
    for (int n = 1; n <= 12; ++n)
        text += "[COMMON " + std::to_string(n) + "]\nsplit=FALSE\ndeckSize=1\ncard1=(x" +
                std::to_string(n == 1 ? 489 : 1) + ")c.bmp,,,,\n";
    ASSERT_TRUE(definition.LoadText(text));
    EXPECT_EQ(Game.totalCards, 500);
    EXPECT_EQ(Game.deckCount, 12);
    EXPECT_TRUE(messages.Messages().empty());
    EXPECT_TRUE(readertest::CardPlaceFaults().empty());
}

TEST_F(GameDefinitionTest, NothingOfThePreviousGameStays) {
    ASSERT_TRUE(definition.LoadText(
        "[GAME]\nplayers=2\ncommon_decks=3\ndirectory=cards\n"
        "[OPTIONS]\nnum_options=1\noption1=ALL,All,1,TRUE\n"
        "[EFFECTS]\nnum_effects=1\neffect1=peek\n[peek]\nroutine=show_deck\nlabel=Peek\n"
        "[REPORTS]\nnum_reports=1\nreport1=Score,SUM,ALL,FALSE,points\n"
        "[PLAYER 1]\nmarkers=1\nmarker1=m.bmp,M,,,\n"
        "[MARKER GROUPS]\ngroups=1\ngroup1=G,GEMS,\n[GEMS MARKERS]\nmarkers=1\nmarker1=g.bmp,G,,,\n"
        "[COMMON "
        "1]\nsplit=FALSE\ndeckSize=2\nrestricted_actions=FLIP\ncard1=a.bmp,peek,,A,\ncard2=b.bmp,,v=1,B,\n"
        "[COMMON 2]\nsplit=FALSE\ndeckSize=1\ncard1=c.bmp,,,C,\n"
        "[COMMON 3]\nsplit=FALSE\ndeckSize=1\nzoom=50\ncard1=d.bmp,,,D,\n"));
    ASSERT_EQ(Game.totalCards, 4);
    // The first game must have made markers so that clearing them is shown.
    ASSERT_GT(MarkerKindCount, 0);

    ASSERT_TRUE(definition.LoadText("[GAME]\nplayers=1\ncommon_decks=1\ndirectory=cards\n"
                                    "[COMMON 1]\nsplit=FALSE\ndeckSize=1\ncard1=z.bmp,,,Z,\n"));
    EXPECT_EQ(Game.totalCards, 1);
    EXPECT_EQ(Game.deckCount, 1);
    // Deck 0 is reused by the second game, and its restriction from the first game does not
    // remain.
    EXPECT_EQ(Game.decks[0].restricted_actions, "");
    // Every deck index past the one the second game uses is back to empty, including the zoom of
    // 50 on the third deck, which returns to 100.
    for (int deck = 1; deck < kMaxDecks; ++deck) {
        EXPECT_EQ(Game.decks[deck].section, "") << deck;
        EXPECT_EQ(Game.decks[deck].zoom, 100.0f) << deck;
        EXPECT_EQ(Game.deckSizes[deck], 0) << deck;
        EXPECT_EQ(Game.backImages[deck], "") << deck;
    }
    // Cards 2 to 4 of the first game are emptied, not just hidden behind the new total.
    for (int card = 2; card <= 4; ++card) {
        EXPECT_EQ(Cards[card].key, "") << card;
        EXPECT_EQ(Cards[card].properties, "") << card;
    }
    EXPECT_EQ(MarkerKindCount, 0);
    EXPECT_EQ(MarkerGroupCount, 0);
    // Once groups are cleared, the old group name finds nothing and gives 0.
    EXPECT_EQ(GroupIndexByName("GEMS"), 0);
    EXPECT_EQ(ReportCount, 0);
    // The effect of the first game is gone, so its name is no longer found.
    EXPECT_EQ(FindEffect("peek"), -1);
    EXPECT_EQ(GameOptionTable.num_options, 0);
    EXPECT_EQ(GameOptionTable.optionNames[1], "");
    EXPECT_TRUE(messages.Messages().empty());
}

// The report message is shown again when the same definition is loaded a second time.
TEST_F(GameDefinitionTest, ReportMessagesAreShownOncePerDefinition) {
    const std::string text = "[GAME]\nplayers=1\ncommon_decks=3\n[REPORTS]\nnum_reports=1\n"
                             "report1=Score,AVERAGE,ALL,FALSE,points\n";
    ASSERT_TRUE(definition.LoadText(text));
    EXPECT_THAT(messages.Messages(), ElementsAre("Report type for report 1 unknown"));
    messages.Clear();
    ASSERT_TRUE(definition.LoadText(text));
    EXPECT_THAT(messages.Messages(), ElementsAre("Report type for report 1 unknown"));
}

TEST_F(GameDefinitionTest, ImageFolderChangesAreSeenByTheNextLoad) {
    const std::string path =
        definition.Write("img.game",
                         "[GAME]\ncommon_decks=1\nplayers=1\ndirectory=cards\n[COMMON 1]\ndeckSize=1\n"
                         "split=FALSE\ncard1=Late.BMP,,,L,\n",
                         false);
    // An unrelated file makes the folder exist, so only the card's picture is missing.
    definition.Folder().Write("cards/other.bmp", "");
    ASSERT_TRUE(definition.Load(path));
    EXPECT_THAT(messages.Messages(), ElementsAre(NotFound("cards", "Late.BMP")));

    messages.Clear();
    // The lower-case file satisfies the card's upper-case name.
    definition.Folder().Write("cards/late.bmp", ""); // found without regard to case
    ASSERT_TRUE(definition.Load(path));
    EXPECT_TRUE(messages.Messages().empty());

    // Removing the file is seen by the next load, so the folder is looked at again on each load.
    std::remove((definition.Folder().Path() + "/cards/late.bmp").c_str());
    ASSERT_TRUE(definition.Load(path));
    EXPECT_THAT(messages.Messages(), ElementsAre(NotFound("cards", "Late.BMP")));
}

TEST_F(GameDefinitionTest, SeatIdsAndTheActingSeatAreLeftAsTheLoginSetThem) {
    const std::string path = definition.Write("s.game", "[GAME]\nplayers=2\n[PLAYER 1]\nname=Ann\n");
    CurrentGameFile = path;
    InitGameOptions();
    // Player names are read first, as at login; the seat ids and acting seat are set after that.
    LoadPlayerNames(path);
    Game.players[1].seatId = "ann-id";
    // Index 8 lies past the 7-player limit, and the load must keep it too.
    Game.players[8].seatId = "judge";
    Game.CurrentPlayer = 2;
    Game.turnCounter = 9;
    ASSERT_TRUE(LoadGameDefinition(path));
    EXPECT_EQ(Game.players[1].name, "Ann");
    EXPECT_EQ(Game.players[1].seatId, "ann-id");
    // The second seat, never given an id, holds the no-seat value after the load.
    EXPECT_EQ(Game.players[2].seatId, kNoSeatId);
    EXPECT_EQ(Game.players[8].seatId, "judge");
    EXPECT_EQ(Game.CurrentPlayer, 2);
    // The acting seat is kept, but the turn counter starts over at 0.
    EXPECT_EQ(Game.turnCounter, 0);
}

TEST_F(GameDefinitionTest, DefinitionReadWhileAMessageOfAnotherReadIsOpenLeavesTheFirstReadWhole) {
    // A message box lets other events run; one of them may start reading another definition.
    const std::string inner = definition.Write(
        "inner.game", "[GAME]\nplayers=1\ncommon_decks=1\ndirectory=other\n[COMMON 1]\nsplit=FALSE\n"
                      "deckSize=2\ncard1=x.bmp,,,X,\ncard2=y.bmp,,,Y,\n");
    const std::string outer = definition.Write(
        "outer.game", "[GAME]\nplayers=1\ncommon_decks=1\ndirectory=cards\n[COMMON 1]\nsplit=FALSE\n"
                      "deckSize=3\ncard1=a.bmp,,,A,\ncard3=c.bmp,,,C,\n");
    std::vector<std::string> shown;
    // The handler gets each shown message. The previous handler is returned so it can be put back
    // after the outer read.
    const auto previous = platform::SetMessageHandler([&](const std::string& text) {
        shown.push_back(text);
        // Only the first message, shown while the outer read is under way, starts the nested read,
        // which must be refused.
        if (shown.size() == 1) {
            EXPECT_FALSE(LoadGameDefinition(inner));
        }
    });
    CurrentGameFile = outer;
    EXPECT_TRUE(LoadGameDefinition(outer));
    platform::SetMessageHandler(previous);
    EXPECT_THAT(shown,
                ElementsAre("Card 2 on common deck #1 not found",
                            "The game cannot be loaded: another game is being read", NotFound("cards", "")));
    // The first read finishes with its own lines and its own image folder.
    EXPECT_EQ(Game.directory, "cards");
    EXPECT_EQ(Game.totalCards, 3);
    EXPECT_EQ(Cards[3].key, "C");
}

} // namespace

TEST_F(GameDefinitionTest, EveryKeyComesFromTheFileGivenNotFromTheGameInUse) {
    // The game in use names one file; the definition read is another (a saved game's or one
    // received from the other side). Nothing of the first may leak into what is read.
    const std::string inUse = definition.Write(
        "in-use.game", "[GAME]\nplayers=1\ncommon_decks=1\ndirectory=img\nexternal_hand=TRUE\n"
                       "[EFFECTS]\nnum_effects=1\neffect1=peek\n[peek]\nroutine=show_deck\n"
                       "[COMMON 1]\ndeckSize=1\ncard1=a.bmp,peek\nresize=TRUE\nlocked=TRUE\n"
                       "cardTooltipFormat=in use\ntransparentColor=1,1,1\nshuffleAndRotate=TRUE\n");
    const std::string read = definition.Write(
        "read.game", "[GAME]\nplayers=1\ncommon_decks=1\ndirectory=img\nexternal_hand=FALSE\n"
                     "[EFFECTS]\nnum_effects=1\neffect1=spy\n[spy]\nroutine=show_hand\n"
                     "[COMMON 1]\ndeckSize=1\ncard1=b.bmp,spy\nresize=FALSE\nlocked=yes\n"
                     "cardTooltipFormat=read\ntransparentColor=2,2,2\n");
    // The current game file names the game in use, while a different file is read.
    CurrentGameFile = inUse;
    ASSERT_TRUE(LoadGameDefinition(read));

    EXPECT_EQ(Game.external_hand, kFalse);
    // The effect table holds only the read file's effect, with its routine.
    EXPECT_EQ(EffectDef[1].name, "spy");
    EXPECT_EQ(EffectDef[1].routine, "show_hand");
    // Card 1 takes its effect from the read file's card line.
    EXPECT_EQ(CardHasEffect(1, "spy"), kTrue);
    const DeckRecord& deck = Game.decks[0];
    EXPECT_EQ(deck.resize, kFalse);
    EXPECT_EQ(deck.locked, kFalse) << "an invalid value counts as false";
    // shuffleAndRotate is absent in the read file and ends false, although the file in use sets it
    // true.
    EXPECT_EQ(deck.shuffleAndRotate, kFalse);
    EXPECT_EQ(deck.cardTooltipFormat, "read");
    EXPECT_EQ(deck.transparentColor, "2,2,2");
    // Only the invalid locked value is reported, and it names the section it came from.
    EXPECT_THAT(messages.Messages(),
                ElementsAre("Directive locked in section [COMMON 1] has an invalid value: yes"));
}
