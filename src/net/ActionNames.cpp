/*
 * Turns a command word of the table into the name a player gives its action, by a scan of one
 * fixed table of pairs. A word the table lacks gets the catch-all "action".
 */
#include "net/ActionNames.h"

#include "net/WireWords.h"

#include <iterator>

namespace {

// One pair: the command word as the table sends it, and what a player calls that action.
struct Named {
    const char* word;
    const char* name;
};

// Two words may share one name, as both draws read "draw". If a word were listed twice, the first
// row would win, since the scan stops there.
constexpr Named kNames[] = {
    {wire::kDeckLock, "lock of a deck"},
    {wire::kDeckUnlock, "unlock of a deck"},
    {wire::kDiceRoll, "roll"},
    {wire::kDeckShuffle, "shuffle"},
    {wire::kDiscardToBottom, "move of the discard pile's top card to its bottom"},
    {wire::kDrawCard, "draw"},
    {wire::kCardMove, "move of a card"},
    {wire::kCardDiscard, "discard"},
    {wire::kCardEliminate, "elimination of a card"},
    {wire::kCardFlip, "flip of a card"},
    {wire::kCardTake, "take of a card"},
    {wire::kCardRotate, "turn of a card"},
    {wire::kCardInvert, "inversion of a card"},
    {wire::kCardGive, "gift of a card"},
    {wire::kCardPutBack, "return of a card to its deck"},
    {wire::kCardToBottomOfDrawDeck, "move of a card to the bottom of its deck"},
    {wire::kDiscardToPlay, "play of the last discard"},
    {wire::kSelectedDraw, "choice of cards from a pile"},
    {wire::kNewCard, "addition of a card"},
    {wire::kEndGame, "ending of the game"},
    {wire::kDrawCardToHand, "draw"},
    {wire::kCardDropFromHand, "laying of a card from the hand"},
    {wire::kCardToWindowHand, "take of a card into the hand"},
    {wire::kCardToHand, "move of a card to the hand"},
    {wire::kDiscardToHand, "take of a card from a discard pile"},
    {wire::kHandDiscard, "discard from the hand"},
    {wire::kMarkerNew, "placing of a counter"},
    {wire::kMarkerMove, "move of a counter"},
    {wire::kMarkerUpdate, "change of a counter"},
    {wire::kMarkerRotate, "turn of a marker"},
    {wire::kMarkerDelete, "deletion of a counter"},
    {wire::kImageMarkerNew, "placing of a marker"},
    {wire::kImageMarkerMove, "move of a marker"},
    {wire::kImageMarkerFlip, "flip of a marker"},
    {wire::kImageMarkerDelete, "deletion of a marker"},
};

} // namespace

// Comparing a string_view with a const char* compares the characters, not the pointers, so a word
// cut from a received message still matches its constant.
std::string ActionName(std::string_view word) {
    for (const Named& n : kNames)
        if (word == n.word) return n.name;
    return "action";
}
