// The commands of direct play: one table that names, for each command word, its fields with their
// kinds and ranges, the phases of the game in which it is taken, the state of the table it fits,
// and the handler that runs the same body the local action runs. A received message that does not
// fit its row is dropped before anything changes; a sender writes its fields from the same row.
#pragma once

#include "net/NetSocket.h"
#include "table/Outbox.h"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

// Checks one received message against the command table and runs its handler. An unknown command
// shows "Command <word> not known" once per connection (the word cut to 40 characters); a table
// command that does not fit this table (the two tables went apart) is told once per connection
// with its word, so that the players bring their tables together again. Both are written to the
// debug log every time.
void DispatchNetCommand(const NetCommand& command);
// Makes DispatchNetCommand the connection's handler of received messages, with its notices told
// afresh.
void InstallNetDispatcher();
// What was told once per connection is told again at the next fault.
void ResetNetNotices();

// The client of ordered play: how many of its player's actions that wait for the server bring a
// card into the hand of this side's seat (a draw into the hand window or the seat's area, a card
// moved or taken into the hand), which the hand size counts as held already.
std::size_t OwnCardsComingToHand();

// One value a sender gives for a field of its command. The kind of the field in the command's row
// says how a number is written: a position in twips as pixels (fractions kept), anything else as a
// whole number; a text goes as it is.
class WireValue {
  public:
    WireValue(long long number) : number_(number), isNumber_(true) {}
    WireValue(int number) : WireValue(static_cast<long long>(number)) {}
    WireValue(std::int16_t number) : WireValue(static_cast<long long>(number)) {}
    WireValue(std::string text) : text_(std::move(text)) {}
    WireValue(const char* text) : text_(text) {}
    // A flag has no kind of field: a sender writes the text the command's receiver reads.
    WireValue(bool) = delete;

    bool IsNumber() const { return isNumber_; }
    long long Number() const { return number_; }
    const std::string& Text() const { return text_; }

  private:
    long long number_ = 0;
    std::string text_;
    bool isNumber_ = false;
};

// The fields of a command written from its row: one value per field, fewer where the row lets a
// sender leave its last fields out, one more where the row takes a trailing field. None when the
// word has no row or the values do not fit it (a text where a number is declared, too many or too
// few): a fault of this side's sender, which the senders' tests catch.
std::optional<std::vector<std::string>> ComposeFields(std::string_view word,
                                                      const std::vector<WireValue>& values);
// The whole message: the fields composed and framed (BuildNetMessage), none when either refuses.
std::optional<std::string> ComposeMessage(std::string_view word, const std::vector<WireValue>& values);

// The connection dialog takes the handshake and the game transfer (wire::kSetup, kRefusal, kClosed,
// kServerData, kNewGame, kSavedGame); the chat window takes wire::kChat. Until they are set, those
// commands are dropped and logged.
using NetCommandHook = std::function<void(const NetCommand&)>;
NetCommandHook SetHandshakeHandler(NetCommandHook handler);
NetCommandHook SetChatHandler(NetCommandHook handler);

// How a moved card stands among the others, as a CMOVE's last field writes it.
const char* StackingWord(Stacking stacking);

// A number field as the protocol writes it: decimal, perhaps signed, perhaps with a fraction and
// surrounded by blanks; none for anything else, NaN, infinities and numbers beyond a double.
std::optional<double> WireNumber(const std::string& field);
