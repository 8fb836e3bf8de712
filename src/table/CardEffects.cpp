/*
 * Offers a card's own effects on its menu and runs the one chosen. BuildEffectMenu fills the
 * Effect submenu from the card's enabled slots and leaves out the built-in ones. RunEffect sends a
 * slot's routine to ShowDeckEffect or ShowHandEffect; each asks for a deck or a player, lists the
 * cards and opens the cards window. Both routines report an error or a cancelled choice through
 * game.effectCancelled, which RunEffect clears first and reads afterwards to decide whether the
 * card is discarded.
 */
#include "table/CardEffects.h"

#include "common/Helpers.h"
#include "common/Messages.h"
#include "common/Numbers.h"
#include "platform/Codec.h"
#include "services/Evaluator.h"
#include "state/DecksMgmt.h"
#include "state/EffectMgmt.h"
#include "state/TableState.h"
#include "table/CardActions.h"
#include "table/PlayerSelectForm.h"
#include "table/RunningGame.h"
#include "table/ShowCardsForm.h"

#include <algorithm>
#include <vector>

namespace {

// Slots named kOnPlay or kOnHand never appear on the Effect submenu, whatever the card's flags
// say.
bool BuiltIn(const EffectSlot& slot) {
    return slot.name == kOnPlay || slot.name == kOnHand;
}

// Marks this side's own seat in a choice list.
std::string Yourself(int seat) {
    return seat == Game.CurrentPlayer ? " [Yourself]" : "";
}

// Fields are counted from 1, stripped of blanks and compared upper-cased, so "TakeCard,
// showhidden" holds both ShowHidden and TakeCard.
bool HasOption(const std::string& params, const std::string& word) {
    const int n = CountFields(params, ",");
    const std::string wanted = platform::AnsiUpper(word);
    for (int k = 1; k <= n; ++k)
        if (platform::AnsiUpper(StripBlanks(GetField(params, k, ","))) == wanted) return true;
    return false;
}

} // namespace

void BuildEffectMenu(CardActions& actions, std::int16_t card) {
    if (!CardTable::Contains(card)) return;
    const CardRecord& c = Cards[card];
    int offered = 0;
    // The card's flags are zero-based while EffectDef counts slots from 1, so slot k is read from
    // effects[k-1].
    for (int k = 1; k <= kEffectSlots; ++k)
        if (c.effects[static_cast<std::size_t>(k - 1)] != kFalse && !BuiltIn(EffectDef[k])) ++offered;
    // The whole submenu is hidden unless this seat owns the card and at least one non-built-in
    // slot is enabled.
    if (c.owner != Game.CurrentPlayer || offered == 0) {
        actions.EffectMenu.SetVisible(false);
        return;
    }
    actions.EffectMenu.SetVisible(true);
    for (int k = 1; k <= kEffectSlots; ++k) {
        platform::Menu& item = *actions.effect[static_cast<std::size_t>(k - 1)];
        if (c.effects[static_cast<std::size_t>(k - 1)] != kFalse && !BuiltIn(EffectDef[k])) {
            item.SetVisible(true);
            // The tag keeps the one-based slot number, while the item itself sits at effect[k-1].
            item.SetTag(std::to_string(k));
            item.SetCaption(EffectDef[k].label);
        } else {
            item.SetVisible(false);
        }
    }
}

// Slot is one-based. Any routine other than the two named here returns at once, so the card is
// never discarded for it.
void RunEffect(RunningGame& game, std::int16_t element, std::int16_t slot) {
    game.effectCancelled = false;
    CardActions* actions = game.Table().cardActions.get();
    if (!actions || slot < 1 || slot > kEffectSlots) return;
    const std::int16_t card = actions->CardOfElement(element);
    if (card == 0) return;
    const EffectSlot effect = EffectDef[slot];
    if (effect.routine == "show_deck")
        ShowDeckEffect(game, effect.params);
    else if (effect.routine == "show_hand")
        ShowHandEffect(game, effect.params);
    else
        return;
    // The routine's window let events run: the card is discarded only where it still lies, and
    // only while its game is the one on the table.
    if (CurrentGame() != &game) return;
    // The actions object is fetched again because the one read before the window opened cannot be
    // relied on afterwards.
    actions = game.Table().cardActions.get();
    if (game.effectCancelled || effect.discard == kFalse || !actions ||
        actions->CardOfElement(element) != card)
        return;
    // DiscardCardProcedure works on MenuCard, so the element is set first; it then runs the same
    // checked discard the card menu runs.
    actions->MenuCard = element;
    actions->DiscardCardProcedure();
}

// The first comma field of params is a formula for the evaluator. An evaluation error is shown and
// cancels the effect, so the card stays.
void ShowDeckEffect(RunningGame& game, const std::string& params) {
    double value = 0;
    try {
        ev.SetFormula(GetField(params, 1, ","));
        value = ev.Evaluate();
    } catch (const EvaluatorError& error) {
        ShowMsg("Error " + std::to_string(error.Number()) + ": " + error.Description());
        game.effectCancelled = true;
        return;
    }
    // The result is clamped: a formula giving -2 lists no cards, and one beyond kMaxCards is
    // capped at kMaxCards.
    const int count = std::clamp<int>(RoundToInt32(value), 0, kMaxCards);
    std::int16_t deck = 0;
    // With one deck, deck 0 is used without asking. Otherwise decks whose size is 0 or less are
    // left out, so `decks` maps each listed line back to its deck: listing decks 0 and 2 makes
    // choice 2 mean deck 2.
    if (Game.deckCount > 1) {
        std::vector<std::string> lines;
        std::vector<std::int16_t> decks;
        for (int d = 0; d < std::min<int>(Game.deckCount, kMaxDecks); ++d) {
            if (Game.deckSizes[d] <= 0) continue;
            const DeckRecord& record = Game.decks[d];
            if (record.owner == 0) {
                lines.push_back("COMMON " + std::to_string(d));
            } else {
                // The section name loses its last character before it is shown in lower case.
                const std::string section = record.section.empty()
                                                ? std::string()
                                                : record.section.substr(0, record.section.size() - 1);
                const std::string owner =
                    record.owner >= 1 && record.owner <= kMaxSeats ? Game.players[record.owner].name : "";
                lines.push_back(owner + ": " + platform::AnsiLower(section) + Yourself(record.owner));
            }
            decks.push_back(static_cast<std::int16_t>(d));
        }
        const int chosen = PlayerSelectForm::Choose("Select deck", lines);
        // A choice outside the listed lines, such as a closed chooser, cancels the effect.
        if (chosen < 1 || chosen > static_cast<int>(decks.size())) {
            game.effectCancelled = true;
            return;
        }
        deck = decks[static_cast<std::size_t>(chosen - 1)];
    }
    // A count of 0 also ends here, with the same empty-deck message.
    const std::vector<std::int16_t> cards =
        count > 0 ? ListDrawPileCards(deck, static_cast<std::int16_t>(count)) : std::vector<std::int16_t>{};
    if (cards.empty()) {
        ShowMsg("DECK is empty");
        game.effectCancelled = true;
        return;
    }
    ShowCardsForm::Open(game, cards, deck, "Next cards on the " + Game.decks[deck].name + " deck", true);
}

void ShowHandEffect(RunningGame& game, const std::string& params) {
    std::vector<std::string> lines;
    // Lines run in seat order from 1, so the chosen line number is the seat itself.
    const int players = std::clamp<int>(Game.playerCount, 0, kMaxPlayers);
    for (int seat = 1; seat <= players; ++seat)
        lines.push_back(Game.players[seat].name + Yourself(seat));
    const int chosen = PlayerSelectForm::Choose("Select player", lines);
    if (chosen < 1 || chosen > players) {
        game.effectCancelled = true;
        return;
    }
    const std::vector<std::int16_t> hand = ListHandCards(static_cast<std::int16_t>(chosen));
    if (hand.empty()) {
        ShowMsg("Hand is empty");
        game.effectCancelled = true;
        return;
    }
    // The two options are left on the actions object for the pile viewer that the cards window
    // opens. Deck -1 marks the list as a hand.
    if (CardActions* actions = game.Table().cardActions.get()) {
        actions->ShowHidden = ToFlag(HasOption(params, "ShowHidden"));
        actions->TakeCard = ToFlag(HasOption(params, "TakeCard"));
    }
    ShowCardsForm::Open(game, hand, -1, "Hand of " + Game.players[chosen].name, true);
}
