/*
 * Builds the shared fixture for the card action tests. TwoSeatGame writes the text of a game
 * definition; Start saves it to a new file, loads it with SetUpNewGame, and then switches to the
 * playing phase and direct mode. It also clears the sends and messages the load produced, so a
 * test sees only what its own actions cause. The other helpers either drive CardActions as the
 * local seat would (DrawOne, DiscardDealtCards) or read the global Game and Cards records
 * (Snapshot, HeldBy). ExpectEveryCardInOnePlace checks the model's own rules first, then checks
 * each card against the controls of the table and the hand window.
 */
#include "CardActionsSupport.h"

#include "state/CardPlaces.h"
#include "state/DecksMgmt.h"
#include "state/GameMgmt.h"
#include "state/HandMgmt.h"
#include "state/TableState.h"
#include "table/HandForm.h"

#include <map>
#include <set>
#include <sstream>
#include <utility>

namespace cardtest {

// gameExtra goes at the end of the [GAME] section, and deckExtra after the Stock section's deal
// line, so it belongs to that deck; tail comes after the cards. For example, TwoSeatGame("",
// "handSize=1") adds handSize=1 to [GAME].
std::string TwoSeatGame(const std::string& deckExtra, const std::string& gameExtra, const std::string& tail,
                        int deal) {
    std::string text = "[GAME]\nplayers=2\ncommon_decks=1\ndirectory=img\n" + gameExtra +
                       "\n[PLAYER 1]\nname=Ann\nlayout=3000,1500,2400,6000\n"
                       "[PLAYER 2]\nname=Bob\nlayout=6500,1500,1500,6000\n"
                       "[COMMON 1]\nname=Stock\ndeckSize=8\nimg_back=back.png\nimg_discard=empty.png\n"
                       "split=FALSE\ndeal=" +
                       std::to_string(deal) + "\n" + deckExtra + "\n";
    // Eight card lines, card1 to card8, to match deckSize=8; each line names face fk.png and key
    // keyk.
    for (int k = 1; k <= 8; ++k)
        text +=
            "card" + std::to_string(k) + "=f" + std::to_string(k) + ".png,,,key" + std::to_string(k) + ",\n";
    return text + tail + "\n";
}

CardTableTest::CardTableTest() = default;

// Start leaves GameMode set to direct, and GameMode is global, so it is put back to local here for
// later tests.
CardTableTest::~CardTableTest() {
    GameMode = kModeLocal;
}

// Every global flag is cleared before the load, so the last test's visibility, arbitrator or
// design setting cannot change this game's checks. CurrentPlayer is set before SetUpNewGame so the
// game is set up for that seat. The phase and mode are set even when the load fails; the return
// value is what tells.
bool CardTableTest::Start(const std::string& definition, std::int16_t seat) {
    AllCardsVisible = kFalse;
    ArbitratorLoggedIn = kFalse;
    DesignMode = kFalse;
    GameMode = kModeLocal;
    // A file of its own per game: the definition reader keeps what it read of a file.
    const std::string name = "game" + std::to_string(++games_) + ".game";
    fixture.Folder().Write(name, definition);
    Game.CurrentPlayer = seat;
    // The file's path is the fixture folder joined to its name with a backslash.
    const bool started = SetUpNewGame(table(), fixture.Folder().Path() + "\\" + name);
    Game.GamePhase = kPhasePlaying;
    GameMode = kModeDirect;
    recorder.sent.clear();
    messages.Clear();
    return started;
}

// The card is looked up before the double click, because the draw moves deck 0's next draw
// position on. Its control index is read after the draw, once the card has one.
std::pair<std::int16_t, std::int16_t> CardTableTest::DrawOne() {
    const std::int16_t card = FindCard(0, Game.nextDrawPositions[0], false);
    actions().DeckImg_DblClick(0);
    recorder.sent.clear();
    return {card, Cards[card].controlIndex};
}

// Two snapshots are equal only when no card field, pile counter or z-order pair has changed, so
// tests use them to show that a refused action touched nothing. A card's fields are written in a
// fixed order and separated by commas, with a semicolon after each card.
std::string CardTableTest::Snapshot() {
    std::ostringstream out;
    for (int card = 1; card <= Game.totalCards; ++card) {
        const CardRecord& c = Cards[card];
        out << card << ':' << c.controlIndex << ',' << c.faceShown << ',' << c.keptFaceDown << ','
            << c.inDiscardPile << ',' << c.pilePosition << ',' << c.eliminated << ',' << c.rotation << ','
            << c.owner << ',' << c.selectionMark << ',' << c.inHand << ';';
    }
    for (int d = 0; d < Game.deckCount; ++d)
        out << 'd' << d << ':' << Game.nextDrawPositions[d] << ',' << Game.nextDiscardPositions[d] << ','
            << Game.lastDiscarded[d] << ';';
    for (int z = 1; z <= Game.zOrderCount; ++z)
        out << 'z' << Game.ZOrderList[z].kind << '/' << Game.ZOrderList[z].index;
    return out.str();
}

// Nothing happens if the element has no image on the table.
void CardTableTest::MoveOutOfAreas(std::int16_t element, int below) {
    // Between the two areas and right of them, where the window shows it.
    if (controls::TranspImg* image = table().crd(element)) image->Surface().Move(8500, 5600 + below);
}

// The body is called directly with each card's current control. On a fresh pile seat 1's card
// takes place 1 and seat 2's card place 2, which leaves the next discard position at 3.
void CardTableTest::DiscardDealtCards() {
    for (std::int16_t seat : {1, 2}) {
        const std::int16_t card = DealtCardOf(seat);
        actions().DiscardCardProcedure_body(card, Cards[card].controlIndex);
    }
}

// LoadedCardControls counts the card controls loaded so far, so one less than it is the newest
// control's index; CardOfElement maps that control back to its card.
std::int16_t CardTableTest::DealtCardOfControl() {
    return actions().CardOfElement(static_cast<std::int16_t>(LoadedCardControls - 1));
}

std::string CardTableTest::FacePathOf(std::int16_t card) {
    return GameImagePath(Cards[card].image);
}

// Counts only a card that has the seat as owner and the inHand flag set; cards are collected from
// 1 upward.
std::vector<std::int16_t> CardTableTest::HeldBy(std::int16_t seat) {
    std::vector<std::int16_t> held;
    for (int n = 1; n <= Game.totalCards; ++n)
        if (Cards[n].owner == seat && Cards[n].inHand != kFalse) held.push_back(static_cast<std::int16_t>(n));
    return held;
}

void CardTableTest::ExpectEveryCardInOnePlace() {
    // The model's own rules, as a game loaded from outside must keep them; then what the windows
    // show of them.
    EXPECT_EQ(CardPlaceProblem(Game, Cards, false), "");
    // Each set gathers places that have already been claimed, so a second card in the same place
    // makes its insert return false and the check fail.
    std::set<std::pair<int, int>> drawPlaces;
    std::set<std::pair<int, int>> discardPlaces;
    std::set<int> controls;
    std::set<int> handElements;
    for (int n = 1; n <= Game.totalCards; ++n) {
        SCOPED_TRACE("card " + std::to_string(n));
        const auto card = static_cast<std::int16_t>(n);
        const CardRecord& c = Cards[card];
        int places = 0;
        if (c.eliminated != kFalse) ++places;
        // Discard places run from 1 to one below the deck's next discard position.
        if (c.inDiscardPile != kFalse) {
            ++places;
            EXPECT_GE(c.pilePosition, 1);
            EXPECT_LT(c.pilePosition, Game.nextDiscardPositions[c.deck]);
            EXPECT_TRUE(discardPlaces.insert({c.deck, c.pilePosition}).second);
        }
        // A card not on the discard pile with a place of 1 or more is on the draw pile. Its place
        // lies between the next draw position and the deck size; a place below the next draw
        // position would mean it had already been drawn.
        if (c.inDiscardPile == kFalse && c.pilePosition >= 1) {
            ++places;
            EXPECT_GE(c.pilePosition, Game.nextDrawPositions[c.deck]);
            EXPECT_LE(c.pilePosition, Game.deckSizes[c.deck]);
            EXPECT_TRUE(drawPlaces.insert({c.deck, c.pilePosition}).second);
        }
        // A held card counts as a place only when the game keeps hands outside the table
        // (external_hand).
        if (Game.external_hand != kFalse && c.inHand != kFalse) {
            // Held: in the hand window when it is this seat's hand and the window is loaded, else
            // only a record.
            ++places;
            EXPECT_EQ(c.pilePosition, kPileInPlay);
            const HandForm* hand = LoadedHandWindow(game());
            if (hand && c.owner == Game.CurrentPlayer) {
                EXPECT_EQ(hand->CardOfElement(c.controlIndex), card);
                EXPECT_TRUE(handElements.insert(c.controlIndex).second);
            }
        } else if (c.controlIndex != -1) {
            ++places;
            EXPECT_EQ(actions().CardOfElement(c.controlIndex), card);
            EXPECT_TRUE(controls.insert(c.controlIndex).second);
        } else if (c.pilePosition == kPileInPlay) {
            ADD_FAILURE() << "in play without a control or a hand";
        }
        // A card flagged both eliminated and discarded counts two places, and a card with no place
        // counts none; either way the test fails.
        EXPECT_EQ(places, 1);
    }
    // No element of the hand window shows a card that is not held there.
    if (const HandForm* hand = LoadedHandWindow(game()))
        for (int element : hand->crd.Indexes()) {
            const std::int16_t card = hand->CardOfElement(element);
            // Card 0 means the element shows no card.
            if (card == 0) continue;
            SCOPED_TRACE("hand element " + std::to_string(element));
            EXPECT_EQ(Cards[card].inHand, kTrue);
            EXPECT_EQ(Cards[card].controlIndex, element);
        }
}

} // namespace cardtest
