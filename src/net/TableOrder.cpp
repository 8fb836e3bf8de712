#include "net/TableOrder.h"

#include <algorithm>
#include <charconv>
#include <deque>
#include <utility>

namespace {

struct Order {
    TablePlay play = TablePlay::Unordered;
    // The server: its table commands sent (its own and its answers), and the client's received.
    long serverSent = 0;
    long clientReceived = 0;
    // The client: the server's table commands run, its own sent, and those not returned yet.
    long serverRun = 0;
    long clientSent = 0;
    std::deque<std::pair<long, WaitingCommand>> waiting;
    // The client: the last command that TakeBackWhatRanHere took back. One sent after it ran here
    // out of its place, while a command of the server's ran (the place given to a marker the
    // server returned), and is taken back before the commands before it run again.
    long takenBackThrough = 0;
};

Order g_order;

constexpr char kMark = '^';

} // namespace

void StartTablePlay(TablePlay play) {
    g_order = Order{};
    g_order.play = play;
}

TablePlay CurrentTablePlay() {
    return g_order.play;
}

bool AwaitsServerOrder() {
    return g_order.play == TablePlay::Client;
}

std::string WriteOrderField(const OrderField& field) {
    switch (field.kind) {
    case OrderField::Sent:
        return kMark + std::to_string(field.number);
    case OrderField::Own:
        return std::string(1, kMark);
    case OrderField::Returned:
        return std::string(1, kMark) + "=" + std::to_string(field.number);
    case OrderField::Refused:
        return std::string(1, kMark) + "!" + std::to_string(field.number);
    }
    return std::string(1, kMark);
}

std::optional<OrderField> ReadOrderField(const std::string& text) {
    if (text.empty() || text[0] != kMark) return std::nullopt;
    if (text.size() == 1) return OrderField{OrderField::Own, 0};
    OrderField field;
    std::size_t at = 1;
    if (text[1] == '=' || text[1] == '!') {
        field.kind = text[1] == '=' ? OrderField::Returned : OrderField::Refused;
        at = 2;
    } else {
        field.kind = OrderField::Sent;
    }
    const char* first = text.data() + at;
    const char* last = text.data() + text.size();
    const auto [stop, error] = std::from_chars(first, last, field.number);
    if (first == last || error != std::errc() || stop != last || field.number < 0) return std::nullopt;
    return field;
}

std::string OrderFieldOfSend(const NetCommand& command) {
    if (g_order.play == TablePlay::Server) {
        ++g_order.serverSent;
        return WriteOrderField({OrderField::Own, 0});
    }
    const long number = ++g_order.clientSent;
    WaitingCommand waiting;
    waiting.command = command;
    g_order.waiting.emplace_back(number, std::move(waiting));
    return WriteOrderField({OrderField::Sent, g_order.serverRun});
}

ReceivedFromClient ClientCommandReceived(const OrderField& field) {
    return {field.number < g_order.serverSent, ++g_order.clientReceived};
}

std::string AnswerField(long number, bool ran) {
    ++g_order.serverSent;
    return WriteOrderField({ran ? OrderField::Returned : OrderField::Refused, number});
}

void WhenLastSentReturns(std::function<void()> act) {
    if (g_order.play == TablePlay::Client && !g_order.waiting.empty())
        g_order.waiting.back().second.whenReturned = std::move(act);
}

void AfterLastSentReturns(std::function<void()> act) {
    if (g_order.play == TablePlay::Client && !g_order.waiting.empty())
        g_order.waiting.back().second.afterReturned = std::move(act);
}

std::optional<WaitingCommand> ServerCommandReceived(const OrderField& field) {
    ++g_order.serverRun;
    if (field.kind != OrderField::Returned && field.kind != OrderField::Refused) return std::nullopt;
    if (g_order.waiting.empty() || g_order.waiting.front().first != field.number) return std::nullopt;
    WaitingCommand command = std::move(g_order.waiting.front().second);
    g_order.waiting.pop_front();
    return command;
}

std::size_t CommandsAwaitingOrder() {
    return g_order.waiting.size();
}

std::vector<NetCommand> CommandsAwaiting() {
    std::vector<NetCommand> commands;
    commands.reserve(g_order.waiting.size());
    for (const auto& [number, waiting] : g_order.waiting)
        commands.push_back(waiting.command);
    return commands;
}

void LastSentRanHere() {
    if (g_order.play == TablePlay::Client && !g_order.waiting.empty())
        g_order.waiting.back().second.ranHere = true;
}

void LastSentFollowsOwnCommand() {
    if (g_order.play == TablePlay::Client && !g_order.waiting.empty())
        g_order.waiting.back().second.followsOwnCommand = true;
}

void UndoLastSentWith(std::function<void()> undo, std::function<std::function<void()>()> undoFromHere) {
    if (g_order.play == TablePlay::Client && !g_order.waiting.empty()) {
        g_order.waiting.back().second.undo = std::move(undo);
        g_order.waiting.back().second.undoFromHere = std::move(undoFromHere);
    }
}

namespace {

// Takes back, latest first, what the waiting commands after `after` that ran here did.
void TakeBackAfter(long after) {
    // Copied first: an undo may send nothing, but it runs table code.
    std::vector<std::function<void()>> undos;
    for (auto it = g_order.waiting.rbegin(); it != g_order.waiting.rend() && it->first > after; ++it)
        if (it->second.ranHere && it->second.undo) undos.push_back(it->second.undo);
    for (const auto& undo : undos)
        undo();
}

} // namespace

void TakeBackWhatRanHere() {
    g_order.takenBackThrough = g_order.clientSent;
    TakeBackAfter(0);
}

void RunAgainWhatRanHere(const std::function<void(const NetCommand&)>& run) {
    // What ran here since the others were taken back goes too: each undo below is made from the
    // table as the server has it before the command, which what ran out of its place is not.
    TakeBackAfter(g_order.takenBackThrough);
    g_order.takenBackThrough = g_order.clientSent;
    // By number: a command run again may send more, which joins the waiting ones.
    std::vector<long> numbers;
    for (const auto& [number, waiting] : g_order.waiting)
        if (waiting.ranHere) numbers.push_back(number);
    for (const long number : numbers) {
        const auto it = std::find_if(g_order.waiting.begin(), g_order.waiting.end(),
                                     [number](const auto& entry) { return entry.first == number; });
        if (it == g_order.waiting.end()) continue;
        if (it->second.undoFromHere) it->second.undo = it->second.undoFromHere();
        const NetCommand command = it->second.command;
        run(command);
    }
}
