#include "net/NetSocket.h"

#include "common/Messages.h"
#include "net/WireWords.h"
#include "platform/Seams.h"
#include "platform/Socket.h"
#include "platform/Timer.h"
#include "services/DebugMgmt.h"

#include <algorithm>
#include <chrono>
#include <memory>
#include <optional>
#include <utility>

std::optional<std::string> BuildNetMessage(const std::string& command,
                                           const std::vector<std::string>& fields) {
    std::size_t size = command.size();
    // A separator inside a field is harmless only where no field with content follows it: the
    // other side then reads the field cut short, never the later fields out of place.
    bool contentFollows = false;
    for (auto f = fields.rbegin(); f != fields.rend(); ++f) {
        if (f->find(kNetTerminator) != std::string::npos) return std::nullopt;
        if (contentFollows && f->find(kNetSeparator) != std::string::npos) return std::nullopt;
        contentFollows = contentFollows || !f->empty();
        size += 1 + f->size();
    }
    if (command.find(kNetTerminator) != std::string::npos) return std::nullopt;
    std::string message;
    message.reserve(size);
    message += command;
    for (const std::string& f : fields) {
        message += kNetSeparator;
        message += f;
    }
    return message;
}

NetCommand ParseNetMessage(std::string_view message) {
    NetCommand command;
    std::size_t cut = message.find(kNetSeparator);
    command.word = std::string(message.substr(0, cut));
    while (cut != std::string_view::npos) {
        const std::size_t from = cut + 1;
        cut = message.find(kNetSeparator, from);
        command.fields.emplace_back(message.substr(from, cut == std::string_view::npos ? cut : cut - from));
    }
    return command;
}

void NetFrameReader::SetLongLimit(std::size_t bytes, std::vector<std::string> words) {
    longLimit_ = bytes;
    longWords_ = std::move(words);
}

std::size_t NetFrameReader::LimitOf(std::string_view beginning) const {
    if (longLimit_ <= limit_) return limit_;
    for (const std::string& word : longWords_) {
        // The word and its separator, or as much of them as has arrived.
        const std::size_t n = std::min(beginning.size(), word.size());
        if (beginning.substr(0, n) != std::string_view(word).substr(0, n)) continue;
        if (beginning.size() <= word.size() || beginning[word.size()] == kNetSeparator) return longLimit_;
    }
    return limit_;
}

void NetFrameReader::Feed(std::string_view bytes) {
    buffer_.append(bytes);
    for (;;) {
        // A terminator may have begun in the bytes already searched.
        const std::size_t from =
            std::max(start_, searched_ >= kNetTerminator.size() - 1 ? searched_ - (kNetTerminator.size() - 1)
                                                                    : std::size_t{0});
        const std::size_t end = buffer_.find(kNetTerminator, from);
        if (end == std::string::npos) {
            searched_ = buffer_.size();
            break;
        }
        const std::size_t length = end - start_;
        if (skipping_ || length > LimitOf(std::string_view(buffer_).substr(start_, length))) {
            if (!skipping_) NoteOverlong(length);
            skipping_ = false;
            ++dropped_;
            DebugLog("net",
                     "a message of " + std::to_string(length) + " bytes or more was dropped: too long");
        } else {
            messages_.emplace_back(buffer_, start_, length);
            waiting_ += length + kMessageCost;
            ++queued_;
        }
        start_ = end + kNetTerminator.size();
        searched_ = start_;
    }
    // An unfinished message already past its limit is dropped as it comes; only a possible
    // beginning of the terminator is kept (and counted: a message of the limit's length whose
    // terminator has half arrived is still taken).
    // The limit is that of the bytes before the possible beginning of a terminator, so that the
    // message is judged as it will be once whole, however it arrives.
    const std::size_t keep = kNetTerminator.size() - 1;
    const std::size_t unfinished = buffer_.size() - start_;
    if (unfinished > keep && (skipping_ || unfinished - keep > LimitOf(std::string_view(buffer_).substr(
                                                                   start_, unfinished - keep)))) {
        if (!skipping_) NoteOverlong(unfinished - keep);
        start_ = buffer_.size() - keep;
        searched_ = start_;
        skipping_ = true;
    }
    if (start_ > 0 && start_ * 2 >= buffer_.size()) {
        buffer_.erase(0, start_);
        searched_ -= start_;
        start_ = 0;
    }
}

std::string NetFrameReader::TakeMessage() {
    std::string message = std::move(messages_.front());
    messages_.pop_front();
    waiting_ -= message.size() + kMessageCost;
    ++taken_;
    return message;
}

std::string NetFrameReader::TakeOverlong() {
    std::string word = std::move(overlong_.front().word);
    overlong_.pop_front();
    return word;
}

void NetFrameReader::NoteOverlong(std::size_t length) {
    const std::string_view message = std::string_view(buffer_).substr(start_, length);
    overlong_.push_back(
        {std::string(message.substr(0, std::min(message.find(kNetSeparator), kOverlongWord))), queued_});
}

void NetFrameReader::Clear() {
    buffer_.clear();
    start_ = searched_ = 0;
    skipping_ = false;
    messages_.clear();
    waiting_ = 0;
    overlong_.clear();
    queued_ = taken_ = 0;
}

int NetPortFromValue(long long value) {
    return value >= 1 && value <= 65535 ? static_cast<int>(value) : kDefaultNetPort;
}

int NetPort = kDefaultNetPort;

namespace {

using Clock = std::chrono::steady_clock;

struct Connection {
    platform::Socket socket;
    NetFrameReader reader;
    NetCommandHandler handler;
    // Guards against running a message inside another.
    bool dispatching = false;
    bool drainQueued = false;
    // Reading stopped: too much received waits to run.
    bool paused = false;
    // Watches what waits to be written: a peer that stops reading is noticed by it.
    platform::Timer stallTimer;
    std::optional<SendStallWatch> stall;
    // The player was told that the other side reads nothing; told again only once everything sent
    // has left.
    bool toldUnread = false;
    // Chat lines received and not yet shown: the game's commands overtake them, so that play
    // never waits behind a conversation however long. What they cost to keep, and how many were
    // dropped since the debug log last said so.
    std::deque<NetCommand> chat;
    std::size_t chatBytes = 0;
    std::size_t chatDropped = 0;
    int serial = 0;
    // This side ended the connection made last; or ended it for the other side's fault (a flood,
    // reading nothing), telling the player why.
    bool closedHere = false;
    bool endTold = false;
};

void Drain();
void QueueDrain();
void ForgetPeer();

// An amount as a player reads it.
std::string Amount(std::size_t bytes) {
    constexpr std::size_t kKilo = 1024;
    return bytes >= kKilo * kKilo ? std::to_string(bytes / (kKilo * kKilo)) + " MB"
                                  : std::to_string((bytes + kKilo - 1) / kKilo) + " KB";
}

// Ends the connection at once, without the closing word (a peer that floods or reads nothing
// would hold it up), and tells the player why once the work under way is done.
void EndConnection(Connection& c, std::string why) {
    DebugLog("net", why);
    c.socket.Close();
    ForgetPeer();
    c.endTold = true;
    platform::RunLater([why = std::move(why)] { ShowMsg(why); });
}

// What was sent and the peer's side has not taken (waiting here or in the system). Once nothing of
// it has left for the patience, the peer stopped reading: the player is told (sooner when much
// waits), the bytes stay queued, and the watch ends when they have gone or the connection has.
// Past kMaxUnsent the connection ends.
void EndUnread(Connection& c, std::size_t waiting) {
    EndConnection(c, "Your adversary read nothing of the last " + Amount(waiting) +
                         " this side sent: the connection was closed. Save the game to keep this table.");
}

void WatchWrites(Connection& c) {
    const std::size_t waiting = c.socket.BytesNotTaken();
    if (waiting > kMaxUnsent) return EndUnread(c, waiting);
    if (waiting == 0 || c.socket.State() != platform::Socket::kConnected) {
        c.stall.reset();
        c.toldUnread = false;
        c.stallTimer.SetEnabled(false);
        return;
    }
    const auto now = Clock::now();
    const std::uint64_t left = c.socket.BytesTaken();
    if (!c.stall) c.stall.emplace(left, now);
    const Clock::duration still = c.stall->Still(left, now);
    const bool unread = (still >= SendStallWatch::kPatience && waiting >= kUnreadTold) ||
                        (still >= std::chrono::seconds(1) && waiting > kUnreadToldAtOnce);
    if (unread && !c.toldUnread) {
        c.toldUnread = true;
        const std::string why = "Your adversary no longer reads what this side sends (" + Amount(waiting) +
                                " wait to be sent): its program may have stopped or the link broken. "
                                "Save the game to keep this table.";
        DebugLog("net", why);
        platform::RunLater([why] { ShowMsg(why); });
    }
    c.stallTimer.SetEnabled(true);
}

void OnSocketError(int number, const std::string& description) {
    switch (number) {
    case 10061:
        return ShowMsg("Server refused the connection (not active?)");
    case 11001:
        return ShowMsg("Server not found (wrong IP address?)");
    case 10013:
        return ShowMsg("Winsock error: 10013 - " + description +
                       " (a port below 1024 needs special rights on this "
                       "system: choose another with the key port of [DIRECTPLAY] in direct.ini)");
    default:
        return ShowMsg("Winsock error: " + std::to_string(number) + " - " + description);
    }
}

void RegulateReceiving(Connection& c);

Connection& Net() {
    static Connection* connection = [] {
        auto* c = new Connection;
        c->socket.Error = OnSocketError;
        c->socket.ConnectionRequest = [c](long id) {
            const int state = c->socket.State();
            if (state != platform::Socket::kClosed && state != platform::Socket::kClosing) c->socket.Close();
            c->socket.Accept(id);
            ForgetPeer();
            ++c->serial;
            c->closedHere = false;
            c->endTold = false;
        };
        c->stallTimer.SetEnabled(false);
        c->stallTimer.SetInterval(1000);
        c->stallTimer.OnTimer = [c] { WatchWrites(*c); };
        c->socket.DataArrival = [c] {
            const std::string bytes = c->socket.GetData(c->socket.BytesReceived());
            // A game's record (wire::kNewGame, and wire::kSavedGame, which begins with it) is the
            // whole game, up to megabytes: the debug log never takes it.
            if (!bytes.starts_with(wire::kNewGame)) DebugLog("get", bytes);
            c->reader.Feed(bytes);
            // Judged before anything runs: a message that runs may wait for the player, and
            // reading must not go on meanwhile.
            RegulateReceiving(*c);
            Drain();
        };
        return c;
    }();
    return *connection;
}

// Whether received messages wait to run: the game's, the word of one dropped for its length,
// or chat held back.
bool Waiting(const Connection& c) {
    return c.reader.HasMessage() || c.reader.HasOverlong() || !c.chat.empty();
}

void QueueDrain() {
    Connection& c = Net();
    if (c.drainQueued || !Waiting(c)) return;
    c.drainQueued = true;
    platform::RunLater([] {
        Net().drainQueued = false;
        Drain();
    });
}

// How long received messages run within one event before the window's own events (input,
// painting) get their turn: a flood of messages must not freeze the window.
constexpr auto kDrainSlice = std::chrono::milliseconds(50);

// Chat waiting to be shown is bounded: a peer that floods it loses its oldest lines, not the
// memory of this side. Each line held costs its text and kHeldChatCost (an empty line is not free).
constexpr std::size_t kMaxChatBacklogBytes = 4 * 1024 * 1024;
constexpr std::size_t kHeldChatCost = 128;

std::size_t HeldCost(const NetCommand& line) {
    std::size_t cost = kHeldChatCost;
    for (const std::string& field : line.fields)
        cost += field.size();
    return cost;
}

void Dispatch(const NetCommand& command) {
    Connection& c = Net();
    if (c.handler)
        c.handler(command);
    else
        DebugLog("net", "no handler for " + command.word);
}

void HoldChat(NetCommand command) {
    Connection& c = Net();
    c.chatBytes += HeldCost(command);
    c.chat.push_back(std::move(command));
    while (c.chatBytes > kMaxChatBacklogBytes && c.chat.size() > 1) {
        c.chatBytes -= HeldCost(c.chat.front());
        c.chat.pop_front();
        ++c.chatDropped;
    }
}

// The lines dropped go to the debug log as one count, not one line each.
void NoteDroppedChat(Connection& c) {
    if (c.chatDropped == 0) return;
    DebugLog("net", std::to_string(c.chatDropped) + " chat line(s) dropped: too much chat waits to be shown");
    c.chatDropped = 0;
}

std::size_t g_floodLimit = kReceiveFlood;

// Reads on while little waits to run, stops reading while much does (the system's buffers then
// hold the sender back), and ends a flood.
void RegulateReceiving(Connection& c) {
    const std::size_t waiting = c.reader.Waiting();
    if (waiting > g_floodLimit) {
        return EndConnection(c, "Your adversary flooded the connection (" + Amount(waiting) +
                                    " of commands waited to run): the connection was closed. Save the "
                                    "game to keep this table.");
    }
    if (!c.paused && waiting > kReceivePaused) {
        c.paused = true;
        c.socket.SetReceiving(false);
    } else if (c.paused && waiting < kReceiveResumed) {
        c.paused = false;
        c.socket.SetReceiving(true);
    }
}

// The next message to run: the game's (with the words of those dropped for their length, in their
// place), then the chat held back. None when nothing waits, or when the time is up while chat
// lines were being set aside.
std::optional<NetCommand> NextCommand(Clock::time_point until) {
    Connection& c = Net();
    for (std::size_t held = 0;;) {
        // What the other side asked in a message too long to read may still want an answer.
        if (c.reader.HasOverlong())
            return NetCommand{.word = c.reader.TakeOverlong(), .fields = {}, .overlong = true};
        if (!c.reader.HasMessage()) break;
        NetCommand command = ParseNetMessage(c.reader.TakeMessage());
        if (command.word != wire::kChat) return command;
        HoldChat(std::move(command));
        // The clock is read every few hundred lines: a line is set aside faster than it is read.
        if (++held % 256 == 0 && Clock::now() >= until) return std::nullopt;
    }
    if (c.chat.empty()) return std::nullopt;
    NetCommand command = std::move(c.chat.front());
    c.chat.pop_front();
    c.chatBytes -= HeldCost(command);
    return command;
}

// How often a drain held back by the player's gesture looks whether the button was let go.
constexpr int kHeldButtonLookMs = 25;

void Drain() {
    Connection& c = Net();
    if (c.dispatching) return;
    // Nothing of the other side runs while the player holds a mouse button: a gesture under way
    // (a card or marker half dragged) ends first. A command run in its middle would judge the
    // dragged card where the drag has it for now, and a message it raised would take the mouse
    // from the drag, whose drop, never made, the other side would never hear of. A counter's
    // caption being typed is such a gesture too (its width places it on a card turned meanwhile).
    if (platform::PlayerMidGesture()) {
        if (!c.drainQueued && Waiting(c)) {
            c.drainQueued = true;
            platform::RunAfter(kHeldButtonLookMs, [] {
                Net().drainQueued = false;
                Drain();
            });
        }
        return;
    }
    {
        c.dispatching = true;
        struct Reset {
            Connection& c;
            ~Reset() { c.dispatching = false; }
        } reset{c};
        const auto until = Clock::now() + kDrainSlice;
        while (std::optional<NetCommand> command = NextCommand(until)) {
            Dispatch(*command);
            if (Clock::now() >= until) break;
        }
    }
    NoteDroppedChat(c);
    RegulateReceiving(c);
    // What is left runs at the next turn of the loop, after the window's own events.
    QueueDrain();
}

// Forgets the peer: what it sent and did not run, and how it read what was sent to it.
void ForgetPeer() {
    Connection& c = Net();
    c.reader.Clear();
    c.chat.clear();
    c.chatBytes = 0;
    c.chatDropped = 0;
    if (c.paused) {
        c.paused = false;
        c.socket.SetReceiving(true);
    }
    c.stall.reset();
    c.toldUnread = false;
    c.stallTimer.SetEnabled(false);
}

} // namespace

int NetSocketState() {
    return Net().socket.State();
}

void StartListening() {
    Connection& c = Net();
    c.socket.Close();
    ForgetPeer();
    c.socket.LocalPort = NetPort;
    if (c.socket.State() == platform::Socket::kClosed) c.socket.Listen();
}

void ConnectToHost(const std::string& host) {
    Connection& c = Net();
    const int state = c.socket.State();
    if (state != platform::Socket::kClosed && state != platform::Socket::kClosing) return;
    c.socket.Close();
    ForgetPeer();
    ++c.serial;
    c.closedHere = false;
    c.endTold = false;
    c.socket.Connect(host, NetPort);
    platform::PumpEvents();
}

int NetConnectionSerial() {
    return Net().serial;
}

std::string GetLocalIP() {
    return platform::Socket::LocalIP();
}

bool SendNetData(const std::string& message) {
    Connection& c = Net();
    const int state = c.socket.State();
    if (state != platform::Socket::kConnected) {
        ShowMsg("Unable to send data:  (state: " + std::to_string(state) + ")");
        return false;
    }
    // Queued, in order: the socket writes it as the peer takes it, from the event loop. Nothing of
    // the table can change while an action sends.
    c.socket.SendData(message + std::string(kNetTerminator));
    // Only the limit is judged at each send, on what waits here (the system holds a few megabytes
    // at most); the watch looks at the rest once a second while anything waits.
    if (const std::size_t waiting = c.socket.BytesToWrite(); waiting > kMaxUnsent) {
        EndUnread(c, waiting);
        return false;
    }
    if (!c.stallTimer.Enabled()) WatchWrites(c);
    return true;
}

void CloseConnection() {
    Connection& c = Net();
    const int state = c.socket.State();
    if (state != platform::Socket::kClosed && state != platform::Socket::kClosing &&
        state != platform::Socket::kListening) {
        SendNetData(wire::kClosed);
        // What is queued, the closing word last, goes before the connection does (a peer that
        // reads nothing holds the close up a few seconds at most, and none once it was found out).
        if (!c.toldUnread) c.socket.Flush(3000);
    }
    c.socket.Close();
    ForgetPeer();
    c.closedHere = true;
}

bool NetConnectionClosedHere() {
    return Net().closedHere;
}

bool NetConnectionEndTold() {
    return Net().endTold;
}

NetCommandHandler SetNetCommandHandler(NetCommandHandler handler) {
    return std::exchange(Net().handler, std::move(handler));
}

std::size_t NetReceiveBacklog() {
    const Connection& c = Net();
    return c.reader.Waiting() + c.chatBytes;
}

bool NetReceivePending() {
    const Connection& c = Net();
    return c.dispatching || Waiting(c);
}

void AllowGameTransferMessages(bool allow) {
    Net().reader.SetLongLimit(allow ? kMaxGameTransferMessage : 0, {wire::kNewGame, wire::kSavedGame});
}

void SetReceiveFloodLimit(std::size_t bytes) {
    g_floodLimit = bytes == 0 ? kReceiveFlood : bytes;
}
