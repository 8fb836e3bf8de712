// One order of the table's commands for both sides of a game between two copies of this program:
// the server's. Two players acting at the same moment would otherwise each run their own action
// first and the other's after it, and a draw from one deck, two new markers or a counter changed
// on both sides would end differently on the two tables.
//
// The server runs every command as it comes, its own and the client's, and returns each of the
// client's commands to it once it has run it (or refused it), so that the stream the server sends
// is the one order of the game. The client runs what the server sends in that order: the server's
// own commands, and its own commands when they come back. Only a card or marker dragged to a place,
// and a deck's new order, take effect on the client at once (the player has already seen them); they
// run again when they come back, after what the server ran before them.
//
// Each table command carries one last field for this ("^..."), which a side that does not order
// its table never sees: the order is agreed in the handshake, where each side that can adds the
// word kOrderedPlayWord to its request (SETUP) or its answer (SRVDATA), as a last field that a side
// following the first protocol does not read.
#pragma once

#include "net/NetSocket.h"

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

inline constexpr const char* kOrderedPlayWord = "ORDERED";

enum class TablePlay {
    Unordered, // each side runs its own commands first, as the protocol first had it
    Server,    // this side orders the table
    Client,    // the server orders this side's table
};

// Set when a game's table shows on this side, for the connection it came on: the counts start anew.
void StartTablePlay(TablePlay play);
TablePlay CurrentTablePlay();
// What this side's player does on the shared table takes effect when the server returns it.
bool AwaitsServerOrder();

// The last field of a table command: what this side adds to one it sends, and what it reads from
// one it receives.
struct OrderField {
    enum Kind {
        Sent,     // a client's command: `number` is how many of the server's it had run
        Own,      // the server's own command
        Returned, // the client's command `number`, run by the server
        Refused,  // the client's command `number`, which did not fit the server's table
    };
    Kind kind = Own;
    long number = 0;
};
std::string WriteOrderField(const OrderField& field);
std::optional<OrderField> ReadOrderField(const std::string& text);

// The field a command this side sends now carries (counted as sent), and on the client the command
// kept until the server returns it.
std::string OrderFieldOfSend(const NetCommand& command);

// The server: a client command received; whether it crossed a command of the server's (sent
// before the server had run it); its number among the client's commands.
struct ReceivedFromClient {
    bool crossed = false;
    long number = 0;
};
ReceivedFromClient ClientCommandReceived(const OrderField& field);
// The field of the answer to the client's command `number`, counted as sent.
std::string AnswerField(long number, bool ran);

// The client: what runs when the command last sent comes back, in place of the command's own
// handler (an action that needs more of this side than its command carries).
void WhenLastSentReturns(std::function<void()> act);
// The client: what runs after the command's own handler when the command last sent comes back
// (what an action does on this side besides what its command does).
void AfterLastSentReturns(std::function<void()> act);

// The client: one more of the server's commands run; for a command of its own returned or
// refused, that command as it was sent, taken off the waiting ones. None when the server returns a
// command this side did not send next: the two sides no longer agree on the order.
struct WaitingCommand {
    NetCommand command;
    std::function<void()> whenReturned;
    std::function<void()> afterReturned;
    // It ran here when it was sent (a drag, a caption typed in): it comes back with nothing to do.
    bool ranHere = false;
    // Takes back what it did here, so that a command of the server's that came before it in the
    // server's order runs on the table as the server had it (none: it runs again as it is).
    std::function<void()> undo;
    // The undo taken from the table as it stands just before the command runs again: a command of
    // the server's that ran before it may have moved what it moves, and taking it back later must
    // leave that move, not the place it had when the player first made it.
    std::function<std::function<void()>()> undoFromHere;
    // Sent while a command of this side's ran (the place this side gives a marker or card the
    // server returned to it): not an action of the player's, whose refusal goes unsaid.
    bool followsOwnCommand = false;
};
std::optional<WaitingCommand> ServerCommandReceived(const OrderField& field);
// The client's commands that the server has not returned yet; and the commands themselves, in the
// order they were sent.
std::size_t CommandsAwaitingOrder();
std::vector<NetCommand> CommandsAwaiting();
// The client: the command last sent already ran here; `undo` takes it back, and `undoFromHere`
// makes the undo anew from the table as it stands before the command runs again.
void LastSentRanHere();
// The client: the command last sent follows from a command of this side's that ran (WaitingCommand).
void LastSentFollowsOwnCommand();
void UndoLastSentWith(std::function<void()> undo, std::function<std::function<void()>()> undoFromHere);
// The client: takes back, latest first, what its commands that ran here and wait for the server
// did, so that a command the server ran before them runs on the table the server had.
void TakeBackWhatRanHere();
// The client: runs again, in the order they were sent, those of its commands that the server has
// not returned yet and that already ran here, each undo made anew from the table just before its
// command runs. A command of the server's that ran here in the meantime came before them in the
// server's order: they run again after it, so that they end on top of it as on the server's table.
void RunAgainWhatRanHere(const std::function<void(const NetCommand&)>& run);
