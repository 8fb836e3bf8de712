// Records what the table announces through its outbox while it lives, in the order it announces
// it: each call by the name of the outbox's function and its arguments.
#pragma once

#include "table/Outbox.h"

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace tabletest {

struct Sent {
    // The outbox's function, as "SendCardMove".
    std::string command;
    // Its arguments in their order: numbers in decimal (positions in twips), flags "true" or
    // "false", a list of cards comma-separated.
    std::vector<std::string> fields;
};

// An announcement as one line: the function, then each argument after a blank.
std::string Line(const Sent& sent);

class OutboxRecorder final : public TableOutbox {
  public:
    OutboxRecorder();
    ~OutboxRecorder() override;
    OutboxRecorder(const OutboxRecorder&) = delete;
    OutboxRecorder& operator=(const OutboxRecorder&) = delete;

    std::vector<std::string> Commands() const;
    // Keeps one announcement, then runs onSend. The tests of direct play keep here the commands
    // its outbox sends instead.
    void Record(const std::string& command, std::vector<std::string> fields);

    std::vector<Sent> sent;
    // Runs at each announcement once it is kept, as a send would let the other side's commands run.
    std::function<void(const std::string& command)> onSend;

    void SendDrawCard(std::int16_t deck) override;
    void SendDrawCardToHand(std::int16_t deck) override;
    void SendCardMove(std::int16_t control, int leftTwips, int topTwips, Stacking stacking) override;
    void SendCardDiscard(std::int16_t card, std::int16_t control) override;
    void SendCardEliminate(std::int16_t card, std::int16_t control) override;
    void SendCardFlip(std::int16_t card, std::int16_t control) override;
    void SendCardTake(std::int16_t card, std::int16_t control, std::int16_t player) override;
    void SendCardRotate(std::int16_t control) override;
    void SendCardInvert(std::int16_t control) override;
    void SendCardGive(std::int16_t card, std::int16_t control, std::int16_t player) override;
    void SendPutBackAndReshuffle(std::int16_t card, std::int16_t control) override;
    void SendEndGame() override;
    void SendToBottomOfDrawDeck(std::int16_t card) override;
    void SendDiscardToBottom(std::int16_t deck) override;
    void SendDiscardToPlay(std::int16_t deck) override;
    void SendDeckShuffle(std::int16_t deck) override;
    void SendSelectedDraw(std::int16_t deck, const std::vector<std::int16_t>& cards) override;
    void SendCardDropFromHand(std::int16_t card, int leftTwips, int topTwips, std::int16_t owner,
                              bool keptFaceDown) override;
    void SendCardToWindowHand(std::int16_t card, int leftTwips, int topTwips, std::int16_t player) override;
    void SendCardToHand(std::int16_t card, std::int16_t control, std::int16_t player) override;
    void SendDiscardToHand(std::int16_t position, std::int16_t deck) override;
    void SendHandDiscard(std::int16_t card, std::int16_t handControl) override;
    void SendMarkerNew(const std::string& definition) override;
    void SendMarkerMove(std::int16_t marker, std::int16_t zOrderIndex, int leftTwips, int topTwips,
                        std::int16_t card) override;
    void SendMarkerUpdate(std::int16_t marker, const std::string& text, const std::string& was) override;
    void SendMarkerRotate(std::int16_t marker, bool toLeft) override;
    void SendMarkerDelete(std::int16_t marker) override;
    void SendGraphMarkerNew(std::int16_t kind, std::int16_t owner, int leftTwips, int topTwips) override;
    void SendGraphMarkerMove(std::int16_t marker, std::int16_t zOrderIndex, int leftTwips, int topTwips,
                             std::int16_t card) override;
    void SendGraphMarkerDelete(std::int16_t marker) override;
    void SendGraphMarkerFlip(std::int16_t marker) override;
    void SendNewCard(std::int16_t deck, const std::string& line, std::int16_t card,
                     std::int16_t control) override;
    void SendDiceRoll(std::int16_t die, const std::string& result, std::int16_t kind) override;

  private:
    TableOutbox* previous_;
};

} // namespace tabletest
