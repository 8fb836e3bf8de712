// The lowest layer of direct play: the program's one socket, the framing of the text messages that
// travel over it, sending with a wait for the send to complete, and cutting the bytes received
// into messages for the command dispatcher.
//
// A message is the command word, then for each field the byte 0xA7 and the field's bytes, then the
// terminator "@#EnD!". Nothing is escaped and there is no length: the terminator alone ends a
// message, so a field that contains it cannot be sent.
#pragma once

#include "state/SaveRecord.h"

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

inline constexpr std::string_view kNetTerminator = "@#EnD!";
inline constexpr char kNetSeparator = '\xA7';

// A message of the connection, cut into its command word and its fields.
struct NetCommand {
    std::string word;
    std::vector<std::string> fields;
    // Dropped for its length: only its word is known, none of its fields.
    bool overlong = false;
};

// The message for a command and its fields, without the terminator; none when a field holds the
// terminator (it would end the message there and the rest would be read as a further command),
// or the separator with a field of some content after it (that field would be read in the wrong
// place).
std::optional<std::string> BuildNetMessage(const std::string& command,
                                           const std::vector<std::string>& fields);
NetCommand ParseNetMessage(std::string_view message);

// The largest message taken, in every phase; only the game's record (wire::kNewGame, kSavedGame)
// may be longer, up to the second limit, while a client waits for the game it joins.
inline constexpr std::size_t kMaxNetMessage = 64 * 1024;
inline constexpr std::size_t kMaxGameTransferMessage = 32 * 1024 * 1024;

// Cuts a byte stream into messages. Bytes are searched once: a terminator that arrives in pieces
// is still found. A message longer than its limit is dropped up to its terminator.
class NetFrameReader {
  public:
    void SetLimit(std::size_t bytes) { limit_ = bytes; }
    std::size_t Limit() const { return limit_; }
    // The messages of these command words may reach `bytes` (above the limit); every other message
    // keeps the limit. No words: every message keeps it.
    void SetLongLimit(std::size_t bytes, std::vector<std::string> words);
    // The limit of a message that begins with these bytes: the long limit while they may still
    // begin one of the long words' messages.
    std::size_t LimitOf(std::string_view beginning) const;
    void Feed(std::string_view bytes);
    bool HasMessage() const { return !messages_.empty(); }
    // What the messages cut and not yet taken cost to keep: their bytes, and kMessageCost for each
    // (a flood of one-byte words costs more to keep than its bytes).
    std::size_t Waiting() const { return waiting_; }
    static constexpr std::size_t kMessageCost = 64;
    // The oldest message received and not yet taken, without its terminator.
    std::string TakeMessage();
    // Messages dropped for their length since the reader was made.
    std::size_t Dropped() const { return dropped_; }
    // The command words of the messages dropped for their length, so that this side can still
    // answer what the other asked: each is noted once its message passed its limit (the bytes
    // before its first separator, at most kOverlongWord of them), and is due, in the order the
    // messages came, once every message that came before it was taken. A reader that answers them
    // takes the one due before the next message.
    static constexpr std::size_t kOverlongWord = 32;
    bool HasOverlong() const { return !overlong_.empty() && overlong_.front().after <= taken_; }
    std::string TakeOverlong();
    // Forgets everything received and not yet taken.
    void Clear();

  private:
    // Notes the word of the message that begins at start_, of which `length` bytes are known.
    void NoteOverlong(std::size_t length);

    std::string buffer_;
    // Where the unread part of the buffer begins, and how far it was searched.
    std::size_t start_ = 0;
    std::size_t searched_ = 0;
    // Bytes of an overlong message are being dropped up to its terminator.
    bool skipping_ = false;
    std::size_t limit_ = kMaxNetMessage;
    std::size_t longLimit_ = 0;
    std::vector<std::string> longWords_;
    std::size_t dropped_ = 0;
    std::deque<std::string> messages_;
    std::size_t waiting_ = 0;
    // Messages cut since the reader was made or cleared, and taken.
    std::size_t queued_ = 0;
    std::size_t taken_ = 0;
    struct Overlong {
        std::string word;
        // The messages cut before it.
        std::size_t after;
    };
    std::deque<Overlong> overlong_;
};

// Watches what was sent leave: it has stalled once no byte of it left for the patience (10
// seconds). What leaves is counted from the start of the connection, so that a long record on a
// slow link, or play that goes on sending while the peer reads slowly, moves all along and is never
// taken for a stall.
class SendStallWatch {
  public:
    using Clock = std::chrono::steady_clock;
    static constexpr Clock::duration kPatience = std::chrono::seconds(10);
    // `left`: the bytes that have left so far.
    SendStallWatch(std::uint64_t left, Clock::time_point now) : left_(left), since_(now) {}
    // How long nothing more has left, now that `left` bytes have.
    Clock::duration Still(std::uint64_t left, Clock::time_point now) {
        if (left != left_) {
            left_ = left;
            since_ = now;
        }
        return now - since_;
    }
    bool Stalled(std::uint64_t left, Clock::time_point now) { return Still(left, now) >= kPatience; }

  private:
    std::uint64_t left_;
    Clock::time_point since_;
};

// What a peer that reads nothing is allowed. What waits is what the peer's side has not taken:
// queued here, or held by the system unacknowledged. Once nothing has left for the patience while
// at least kUnreadTold bytes wait (or for a second while more than kUnreadToldAtOnce wait: a peer
// that reads at all takes something within a second), the player is told that the other side no
// longer reads. More than kMaxUnsent waiting ends the connection: no honest peer leaves that much
// unread, since even a game's largest record is smaller.
inline constexpr std::size_t kUnreadTold = 64 * 1024;
inline constexpr std::size_t kUnreadToldAtOnce = 4 * 1024 * 1024;
inline constexpr std::size_t kMaxUnsent = kMaxSaveRecordBytes + 16 * 1024 * 1024;

// What a peer that sends faster than this side runs its commands is allowed. Once the messages
// received and waiting to run cost more than kReceivePaused, nothing more is read (the system's
// buffers fill and hold the sender back) until they cost less than kReceiveResumed. More than
// kReceiveFlood waiting is a flood, and ends the connection; the pause keeps a peer below it, and
// only a whole game's record may come near it.
inline constexpr std::size_t kReceivePaused = 1024 * 1024;
inline constexpr std::size_t kReceiveResumed = kReceivePaused / 2;
inline constexpr std::size_t kReceiveFlood = kMaxGameTransferMessage + 16 * 1024 * 1024;
// For a test of what happens past the limit, which the pause keeps out of a peer's reach: another
// limit, or 0 for kReceiveFlood.
void SetReceiveFloodLimit(std::size_t bytes);

// The port for listening and connecting: 1 to 65535, else the default 188.
inline constexpr int kDefaultNetPort = 188;
int NetPortFromValue(long long value);
extern int NetPort;

// The socket's state as the engine tests it: 0 closed, 2 listening, 7 connected, 8 closing.
int NetSocketState();
// Closes the socket and listens on NetPort for one peer.
void StartListening();
// Connects to a server on NetPort, only while the socket is closed or closing; does not wait.
void ConnectToHost(const std::string& host);
// Counts the connections made since the program started: what is told once per connection is
// told again on the next.
int NetConnectionSerial();
// This machine's address as the other player would reach it.
std::string GetLocalIP();
// Sends one message: it is queued behind the messages sent before it and written as the peer
// takes it, from the event loop, so that nothing runs inside a send. False with a message when
// the socket is not connected. A peer that reads nothing is told to the player (see kUnreadTold);
// what it has not read stays queued, up to kMaxUnsent, past which the connection ends (false).
bool SendNetData(const std::string& message);
// Ends the connection: tells a connected peer first (wire::kClosed).
void CloseConnection();
// This side ended the connection (CloseConnection) since it was made: its end is no news to tell.
bool NetConnectionClosedHere();
// This side ended the connection for the other side's fault (a flood, reading nothing) and told the
// player why.
bool NetConnectionEndTold();

// Runs each received message, one at a time and in order, from the event loop; never while another
// runs. Messages that arrive together run within one event while they take little time; a
// run that takes longer goes on after the window's own events had their turn. Chat lines
// (wire::kChat) keep their order among themselves but wait behind the game's commands, and a backlog of more
// than a few megabytes of chat loses its oldest lines. While much waits to run nothing more is read
// (see kReceivePaused). Nothing runs while the player holds a mouse button: the gesture ends first.
using NetCommandHandler = std::function<void(const NetCommand&)>;
NetCommandHandler SetNetCommandHandler(NetCommandHandler handler);
// What the messages received and waiting to run cost to keep (NetFrameReader::Waiting), the chat
// held back included.
std::size_t NetReceiveBacklog();
// Whether received messages wait to run, or one runs now.
bool NetReceivePending();
// While a client waits for the game it joins, the game's record may reach kMaxGameTransferMessage;
// every other message keeps kMaxNetMessage.
void AllowGameTransferMessages(bool allow);
