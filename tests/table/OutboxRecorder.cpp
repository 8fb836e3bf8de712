/*
 * Records every outgoing table command as text so tests can check what the code under test sent,
 * in order. Constructing an OutboxRecorder installs it as the table outbox and keeps the one it
 * replaced, and the destructor puts that one back, so recorders must be destroyed in reverse order
 * of creation. Each Send method turns its arguments into text with the Text overloads and passes
 * them to Record. Record appends a Sent entry and fires the optional onSend callback. Line and
 * Commands then render those entries for comparison.
 */
#include "OutboxRecorder.h"

#include <utility>

namespace tabletest {
namespace {

// Each argument type has exactly one text form, so expected lines in tests can be written as fixed
// strings.
std::string Text(int value) {
    return std::to_string(value);
}
std::string Text(bool value) {
    // Booleans appear as words, not as 1 or 0.
    return value ? "true" : "false";
}
std::string Text(Stacking stacking) {
    switch (stacking) {
    case Stacking::Front:
        return "front";
    case Stacking::Back:
        return "back";
    case Stacking::Keep:
        return "keep";
    case Stacking::Still:
        return "still";
    }
    // Reached only for a Stacking value outside the four cases, which then shows as "?" instead of
    // an empty field.
    return "?";
}

std::string Text(const std::string& value) {
    return value;
}
// Cards are joined with commas and no spaces so the whole list stays one field, e.g. {3,17,5}
// gives "3,17,5"; an empty list gives an empty string.
std::string Text(const std::vector<std::int16_t>& cards) {
    std::string text;
    for (std::int16_t card : cards)
        text += (text.empty() ? "" : ",") + std::to_string(card);
    return text;
}

} // namespace

// For example, "SendSelectedDraw" with fields {"2",""} first builds "SendSelectedDraw 2 " and is
// trimmed to "SendSelectedDraw 2". The loop also strips blanks that end a text field, while an
// empty field in the middle still leaves a double blank.
std::string Line(const Sent& sent) {
    std::string line = sent.command;
    for (const std::string& field : sent.fields)
        line += " " + field;
    // An empty last argument leaves no blank behind.
    while (!line.empty() && line.back() == ' ')
        line.pop_back();
    return line;
}

// SetTableOutbox returns the outbox being replaced; keeping it in previous_ lets the destructor
// restore it.
OutboxRecorder::OutboxRecorder() : previous_(SetTableOutbox(this)) {}

OutboxRecorder::~OutboxRecorder() {
    SetTableOutbox(previous_);
}

// Keeps the order of sending and repeats a command once for each time it was sent.
std::vector<std::string> OutboxRecorder::Commands() const {
    std::vector<std::string> commands;
    for (const Sent& s : sent)
        commands.push_back(s.command);
    return commands;
}

// The entry is stored before onSend runs, so a callback already sees it in sent; an empty onSend
// is skipped.
void OutboxRecorder::Record(const std::string& command, std::vector<std::string> fields) {
    sent.push_back({command, std::move(fields)});
    if (onSend) onSend(command);
}

void OutboxRecorder::SendDrawCard(std::int16_t deck) {
    Record("SendDrawCard", {Text(deck)});
}

void OutboxRecorder::SendDrawCardToHand(std::int16_t deck) {
    Record("SendDrawCardToHand", {Text(deck)});
}

// Twip coordinates are written as plain integers and stacking as a lowercase word.
void OutboxRecorder::SendCardMove(std::int16_t control, int leftTwips, int topTwips, Stacking stacking) {
    Record("SendCardMove", {Text(control), Text(leftTwips), Text(topTwips), Text(stacking)});
}

void OutboxRecorder::SendCardDiscard(std::int16_t card, std::int16_t control) {
    Record("SendCardDiscard", {Text(card), Text(control)});
}

void OutboxRecorder::SendCardEliminate(std::int16_t card, std::int16_t control) {
    Record("SendCardEliminate", {Text(card), Text(control)});
}

void OutboxRecorder::SendCardFlip(std::int16_t card, std::int16_t control) {
    Record("SendCardFlip", {Text(card), Text(control)});
}

void OutboxRecorder::SendCardTake(std::int16_t card, std::int16_t control, std::int16_t player) {
    Record("SendCardTake", {Text(card), Text(control), Text(player)});
}

void OutboxRecorder::SendCardRotate(std::int16_t control) {
    Record("SendCardRotate", {Text(control)});
}

void OutboxRecorder::SendCardInvert(std::int16_t control) {
    Record("SendCardInvert", {Text(control)});
}

void OutboxRecorder::SendCardGive(std::int16_t card, std::int16_t control, std::int16_t player) {
    Record("SendCardGive", {Text(card), Text(control), Text(player)});
}

void OutboxRecorder::SendPutBackAndReshuffle(std::int16_t card, std::int16_t control) {
    Record("SendPutBackAndReshuffle", {Text(card), Text(control)});
}

// Stored with no fields, so Line renders it as the bare command name.
void OutboxRecorder::SendEndGame() {
    Record("SendEndGame", {});
}

void OutboxRecorder::SendToBottomOfDrawDeck(std::int16_t card) {
    Record("SendToBottomOfDrawDeck", {Text(card)});
}

void OutboxRecorder::SendDiscardToBottom(std::int16_t deck) {
    Record("SendDiscardToBottom", {Text(deck)});
}

void OutboxRecorder::SendDiscardToPlay(std::int16_t deck) {
    Record("SendDiscardToPlay", {Text(deck)});
}

void OutboxRecorder::SendDeckShuffle(std::int16_t deck) {
    Record("SendDeckShuffle", {Text(deck)});
}

// The card list becomes a single field after the deck.
void OutboxRecorder::SendSelectedDraw(std::int16_t deck, const std::vector<std::int16_t>& cards) {
    Record("SendSelectedDraw", {Text(deck), Text(cards)});
}

// keptFaceDown is always the fifth field, written as true or false.
void OutboxRecorder::SendCardDropFromHand(std::int16_t card, int leftTwips, int topTwips, std::int16_t owner,
                                          bool keptFaceDown) {
    Record("SendCardDropFromHand",
           {Text(card), Text(leftTwips), Text(topTwips), Text(owner), Text(keptFaceDown)});
}

void OutboxRecorder::SendCardToWindowHand(std::int16_t card, int leftTwips, int topTwips,
                                          std::int16_t player) {
    Record("SendCardToWindowHand", {Text(card), Text(leftTwips), Text(topTwips), Text(player)});
}

void OutboxRecorder::SendCardToHand(std::int16_t card, std::int16_t control, std::int16_t player) {
    Record("SendCardToHand", {Text(card), Text(control), Text(player)});
}

void OutboxRecorder::SendDiscardToHand(std::int16_t position, std::int16_t deck) {
    Record("SendDiscardToHand", {Text(position), Text(deck)});
}

void OutboxRecorder::SendHandDiscard(std::int16_t card, std::int16_t handControl) {
    Record("SendHandDiscard", {Text(card), Text(handControl)});
}

void OutboxRecorder::SendMarkerNew(const std::string& definition) {
    // The definition is stored unchanged, so blanks inside it mean Line's output cannot be split
    // back into fields by blanks.
    Record("SendMarkerNew", {Text(definition)});
}

void OutboxRecorder::SendMarkerMove(std::int16_t marker, std::int16_t zOrderIndex, int leftTwips,
                                    int topTwips, std::int16_t card) {
    Record("SendMarkerMove", {Text(marker), Text(zOrderIndex), Text(leftTwips), Text(topTwips), Text(card)});
}

void OutboxRecorder::SendMarkerUpdate(std::int16_t marker, const std::string& text, const std::string& was) {
    // An empty was adds no third field, e.g. marker 4 and text "x" give "SendMarkerUpdate 4 x";
    // otherwise was follows as a third field.
    if (was.empty()) return Record("SendMarkerUpdate", {Text(marker), Text(text)});
    Record("SendMarkerUpdate", {Text(marker), Text(text), Text(was)});
}

void OutboxRecorder::SendMarkerRotate(std::int16_t marker, bool toLeft) {
    // toLeft is written as true or false.
    Record("SendMarkerRotate", {Text(marker), Text(toLeft)});
}

void OutboxRecorder::SendMarkerDelete(std::int16_t marker) {
    Record("SendMarkerDelete", {Text(marker)});
}

void OutboxRecorder::SendGraphMarkerNew(std::int16_t kind, std::int16_t owner, int leftTwips, int topTwips) {
    Record("SendGraphMarkerNew", {Text(kind), Text(owner), Text(leftTwips), Text(topTwips)});
}

void OutboxRecorder::SendGraphMarkerMove(std::int16_t marker, std::int16_t zOrderIndex, int leftTwips,
                                         int topTwips, std::int16_t card) {
    Record("SendGraphMarkerMove",
           {Text(marker), Text(zOrderIndex), Text(leftTwips), Text(topTwips), Text(card)});
}

void OutboxRecorder::SendGraphMarkerDelete(std::int16_t marker) {
    Record("SendGraphMarkerDelete", {Text(marker)});
}

void OutboxRecorder::SendGraphMarkerFlip(std::int16_t marker) {
    Record("SendGraphMarkerFlip", {Text(marker)});
}

void OutboxRecorder::SendNewCard(std::int16_t deck, const std::string& line, std::int16_t card,
                                 std::int16_t control) {
    // The line text is stored unchanged as the second of four fields.
    Record("SendNewCard", {Text(deck), Text(line), Text(card), Text(control)});
}

void OutboxRecorder::SendDiceRoll(std::int16_t die, const std::string& result, std::int16_t kind) {
    // The roll result is stored as given, between the die and kind numbers.
    Record("SendDiceRoll", {Text(die), Text(result), Text(kind)});
}

} // namespace tabletest
