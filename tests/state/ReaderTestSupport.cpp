/*
 * Builds a game definition in a temporary folder, loads it through the same steps a game uses, and
 * then inspects the global card table that the load fills. DefinitionFolder::Write stores the text
 * and can also create an empty image file for each image name in the text. It then clears the INI
 * cache so the next read sees the new file, which is why Load or LoadText must come after Write.
 * DrawPile and CardPlaceFaults read Game and Cards as the last load left them, and
 * ResetReaderState clears the model between tests.
 */
#include "ReaderTestSupport.h"

#include "platform/Ini.h"
#include "state/CardPlaces.h"
#include "state/EffectMgmt.h"
#include "state/GameMgmt.h"
#include "state/Helpers.h"
#include "state/MarkersMgmt.h"
#include "state/Model.h"
#include "state/OptionMgmt.h"
#include "state/PlayerMgmt.h"
#include "state/TableState.h"

#include <algorithm>
#include <fstream>
#include <map>
#include <regex>
#include <set>
#include <sstream>

namespace readertest {

void ResetReaderState() {
    Model().Reset();
}

std::string FixtureText(const std::string& name) {
    // Binary mode keeps line endings as stored. A fixture that cannot be opened yields an empty
    // string, because the failed stream ends the iterator range at once.
    std::ifstream in(testsupport::FixturePath("reader/" + name), std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

std::string DefinitionFolder::Write(const std::string& name, const std::string& text, bool withImages) const {
    folder_.Write(name, text);
    if (withImages) {
        std::smatch dir;
        std::string directory = "images";
        // The image folder is the text after the first "directory =" up to the end of that line,
        // with no trimming at the end, so "directory = art" gives "art". Without such a line the
        // folder is "images".
        if (std::regex_search(text, dir, std::regex(R"(directory\s*=\s*([^\r\n]*))")))
            directory = dir[1].str();
        // Each name made of letters, digits, underscores or hyphens and ending in bmp, gif or jpg,
        // in any case, gets an empty file so the loader finds it. For "my ship.bmp" only
        // "ship.bmp" matches.
        const std::regex image(R"([A-Za-z0-9_\-]+\.(bmp|gif|jpg))", std::regex::icase);
        for (auto it = std::sregex_iterator(text.begin(), text.end(), image); it != std::sregex_iterator();
             ++it)
            folder_.Write(directory + "/" + it->str(), "");
    }
    platform::IniClearCache();
    // The returned path joins the folder and the name with a backslash, which is the form Load
    // expects.
    return folder_.Path() + "\\" + name;
}

bool DefinitionFolder::Load(const std::string& path) const {
    // Options and player names are set up before the definition is read, and only the definition
    // load decides the result.
    CurrentGameFile = path;
    InitGameOptions();
    LoadPlayerNames(path);
    return LoadGameDefinition(path);
}

bool DefinitionFolder::LoadText(const std::string& text, bool withImages) const {
    return Load(Write("test.game", text, withImages));
}

std::vector<int> DrawPile(int deck) {
    std::vector<int> pile;
    // Cards are numbered from 1 to totalCards. Discarded cards and cards at position 0 or below
    // are left out.
    for (int card = 1; card <= Game.totalCards; ++card)
        if (Cards[card].deck == deck && !Cards[card].inDiscardPile && Cards[card].pilePosition >= 1)
            pile.push_back(card);
    // The pile is sorted so that position 1, the next card to draw, comes first: cards 5, 6 and 7
    // at positions 3, 1 and 2 give 6, 7, 5.
    std::sort(pile.begin(), pile.end(),
              [](int a, int b) { return Cards[a].pilePosition < Cards[b].pilePosition; });
    return pile;
}

// Returns one message per inconsistency and an empty list when the card table agrees with the
// game's totals.
std::vector<std::string> CardPlaceFaults() {
    std::vector<std::string> faults;
    auto fault = [&](const std::string& text) { faults.push_back(text); };
    if (Game.totalCards != CardsCreated)
        fault("total " + std::to_string(Game.totalCards) + " but " + std::to_string(CardsCreated) + " made");
    std::map<int, int> perDeck;
    std::map<int, std::vector<int>> positions;
    for (int card = 1; card <= Game.totalCards; ++card) {
        const CardRecord& c = Cards[card];
        const std::string name = "card " + std::to_string(card);
        // A card with an out-of-range deck is reported and skipped, so it counts toward no deck
        // size and gets no place check.
        if (c.deck < 0 || c.deck >= Game.deckCount) {
            fault(name + " in deck " + std::to_string(c.deck) + " beyond the deck count");
            continue;
        }
        ++perDeck[c.deck];
        // The five places below exclude one another by their flags, and each card must fit exactly
        // one. For example, a card flagged both in hand and discarded fits none and is reported as
        // lying in 0 places.
        const bool drawPile = !c.inDiscardPile && c.pilePosition >= 1 && !c.inHand && !c.eliminated;
        const bool discardPile = c.inDiscardPile && c.pilePosition >= 1 && !c.inHand && !c.eliminated;
        const bool hand = c.inHand && c.pilePosition == kPileInPlay && !c.inDiscardPile && !c.eliminated;
        // A card at position 0 counts as waiting for the table only if it has an on-play effect.
        const bool awaitsTable = !c.inDiscardPile && c.pilePosition == 0 && !c.inHand && !c.eliminated &&
                                 CardHasEffect(static_cast<std::int16_t>(card), kOnPlay);
        const bool eliminated = c.eliminated && c.pilePosition == kPileEliminated;
        const int places = drawPile + discardPile + hand + awaitsTable + eliminated;
        if (places != 1)
            fault(name + " lies in " + std::to_string(places) + " places (position " +
                  std::to_string(c.pilePosition) + ")");
        if (drawPile) positions[c.deck].push_back(c.pilePosition);
    }
    for (int deck = 0; deck < Game.deckCount; ++deck) {
        // Reading perDeck through operator[] gives 0 for a deck with no cards, so an empty deck
        // with a nonzero size is still reported.
        if (perDeck[deck] != Game.deckSizes[deck])
            fault("deck " + std::to_string(deck) + " has size " + std::to_string(Game.deckSizes[deck]) +
                  " but " + std::to_string(perDeck[deck]) + " cards");
        std::vector<int>& pile = positions[deck];
        std::sort(pile.begin(), pile.end());
        // Once sorted, the draw positions must run 1, 2, … n. The positions {1, 2, 4} fail at i =
        // 2, and the duplicates in {1, 1, 2} fail at i = 1. Only one fault is reported per deck.
        for (std::size_t i = 0; i < pile.size(); ++i)
            if (pile[i] != static_cast<int>(i) + 1) {
                fault("deck " + std::to_string(deck) + " draw pile is not numbered 1.." +
                      std::to_string(pile.size()));
                break;
            }
    }
    // What a game received before its deal must keep to be taken.
    if (const std::string problem = CardPlaceProblem(Game, Cards, true); !problem.empty()) fault(problem);
    // Every slot past the total must have no key and no image. The max with 0 makes a negative
    // total start the scan at card 1, and only the first non-blank slot is reported.
    for (int card = std::max<int>(Game.totalCards, 0) + 1; card <= kMaxCards; ++card)
        if (!Cards[card].key.empty() || !Cards[card].image.empty()) {
            fault("card " + std::to_string(card) + " beyond the total is not blank");
            break;
        }
    return faults;
}

} // namespace readertest
