// The checked command table: one row per command word with its fields, phases and handler, the
// reading of a field (a number as the protocol writes it, a position in pixels), the check of each
// field against its kind, and the dispatch that drops what does not fit before anything changes.
// The checks the fields alone cannot make are in NetCommandChecks.cpp, the handlers in
// NetCardCommands.cpp and NetMarkerCommands.cpp.
#include "net/NetCommands.h"

#include "common/Messages.h"
#include "common/Numbers.h"
#include "net/ActionNames.h"
#include "net/MultiplayerMgmt.h"
#include "net/NetCommandsInternal.h"
#include "net/TableOrder.h"
#include "net/WireWords.h"
#include "platform/Twips.h"
#include "services/DebugMgmt.h"
#include "services/DiceRoller.h"
#include "state/DecksMgmt.h"
#include "state/MarkersMgmt.h"
#include "state/TableState.h"
#include "table/CardActions.h"
#include "table/MainForm.h"
#include "table/RunningGame.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace net_commands {

std::int16_t Whole(const std::string& field) {
    return static_cast<std::int16_t>(std::nearbyint(*WireNumber(field)));
}

// A position received in pixels, in this side's twips.
int Twips(const std::string& field) {
    return static_cast<int>(std::nearbyint(*WireNumber(field) * platform::kTwipsPerPixelX));
}

namespace {

struct StackingName {
    Stacking stacking;
    const char* word;
};
constexpr StackingName kStackings[] = {{Stacking::Front, "FRONT"},
                                       {Stacking::Back, "BACK"},
                                       {Stacking::Keep, "KEEP"},
                                       {Stacking::Still, "STILL"}};

} // namespace

Stacking StackingOf(const std::string& field) {
    for (const StackingName& s : kStackings)
        if (field == s.word) return s.stacking;
    return Stacking::Front;
}

} // namespace net_commands

const char* StackingWord(Stacking stacking) {
    for (const net_commands::StackingName& s : net_commands::kStackings)
        if (s.stacking == stacking) return s.word;
    return "FRONT";
}

namespace net_commands {

bool Fits(Field kind, const std::string& field) {
    if (kind == Field::Text) return true;
    if (kind == Field::Turn) return field == "L" || field == "R";
    if (kind == Field::Stacking)
        return std::any_of(std::begin(kStackings), std::end(kStackings),
                           [&field](const StackingName& s) { return field == s.word; });
    if (kind == Field::Pixels) {
        const std::optional<double> pixels = WireNumber(field);
        if (!pixels) return false;
        const double twips = std::nearbyint(*pixels * platform::kTwipsPerPixelX);
        return twips >= -32768 && twips <= 32767;
    }
    const std::optional<double> value = WireNumber(field);
    if (!value || std::nearbyint(*value) != *value || *value < -32768 || *value > 32767) return false;
    const auto n = static_cast<std::int16_t>(*value);
    switch (kind) {
    case Field::Card:
        return n >= 1 && n <= Game.totalCards && CardTable::Contains(n);
    case Field::LaidOn:
        return n == 0 || (n >= 1 && n <= Game.totalCards && CardTable::Contains(n) && OnTable(n));
    case Field::Control: {
        const MainForm* table = CurrentTable();
        return table && table->cardActions && table->cardActions->CardOfElement(n) != 0;
    }
    case Field::Seat:
        return n >= 1 && n <= Game.playerCount && n <= kMaxPlayers;
    case Field::Owner:
        // 0: nobody's, as a marker a roll places.
        return (n >= 0 && n <= Game.playerCount && n <= kMaxPlayers) || n == kArbitratorSeat;
    case Field::Kind:
        return n >= 1 && n <= MarkerKindCount && MarkerKindTable::Contains(n);
    case Field::Deck:
        return n >= 0 && n < Game.deckCount && n < kMaxDecks;
    case Field::NumMarker:
        return MarkerFlags::Contains(n) && NumMarkerInUse[n] != kFalse;
    case Field::ImageMarker:
        return MarkerInstanceTable::Contains(n + 1) && GraphMarkers[n + 1].inUse != kFalse;
    case Field::Die:
        return IsDefinedDie(n);
    case Field::Whole:
    case Field::Text:
    case Field::Turn:
    case Field::Stacking:
    case Field::Pixels:
        return true;
    }
    return false;
}

} // namespace net_commands

using namespace net_commands;

namespace {

// In which phases a command is taken: the handshake and chat at any time, the table's commands
// only while the transferred table is loaded, the card actions only while its window is open too.
enum class Phase { Any, Table, TableWindow };

struct Row {
    const char* word;
    std::vector<Field> fields = {};
    // A command whose last field may be followed by one more, empty or not, that is not read.
    bool trailingField = false;
    // Its senders write a number that is not negative after one blank, where its sign would go,
    // as the first senders of the command wrote it; receivers read past the blank.
    bool signPlace = false;
    Phase phase = Phase::Any;
    void (*handler)(const NetCommand&) = nullptr;
    // The handler of a command of the table window, given the game whose table it acts on.
    void (*play)(RunningGame&, const NetCommand&) = nullptr;
    // Where this side's own command, returned by the server in its order, runs otherwise than the
    // other side's would (a draw for this side's seat, with what this side's player sees of it).
    void (*own)(RunningGame&, const NetCommand&) = nullptr;
    // The fields that name a card and the sender's control of it (-1 when none, else field
    // indexes from 0). The card must lie on this table; its control here stands in for the
    // sender's, which may number it otherwise.
    int cardField = -1;
    int controlField = -1;
    // What the fields alone cannot tell (an empty deck, a well-formed list): the reason the
    // command does not fit the table, or nullptr.
    const char* (*fits)(const NetCommand&) = nullptr;
    // Fields at the end of the row that a sender may leave out.
    std::size_t optionalFields = 0;
};

NetCommandHook g_handshake;
NetCommandHook g_chat;
// The connections on which "not known" and the tables gone apart were last told.
int g_toldUnknownOn = -1;
int g_toldApartOn = -1;

void ToHandshake(const NetCommand& c) {
    if (g_handshake)
        g_handshake(c);
    else
        DebugLog("dropped", c.word + ": no connection dialog is open");
}

void ToChat(const NetCommand& c) {
    if (g_chat)
        g_chat(c);
    else
        DebugLog("dropped", c.word + ": no chat is open");
}

const std::vector<Row>& Rows() {
    static const std::vector<Row> rows = {
        // Missing fields read as empty and further ones are not read: every request is answered.
        {.word = wire::kSetup,
         .fields = {Field::Text, Field::Text, Field::Text, Field::Text},
         .trailingField = true,
         .phase = Phase::Any,
         .handler = ToHandshake,
         .optionalFields = 4},
        {.word = wire::kRefusal, .phase = Phase::Any, .handler = ToHandshake},
        {.word = wire::kClosed, .phase = Phase::Any, .handler = ToHandshake},
        // The server's name, game, seat and option, and whether it orders the table.
        {.word = wire::kServerData,
         .fields = {Field::Text, Field::Text, Field::Text, Field::Text},
         .trailingField = true,
         .signPlace = true,
         .phase = Phase::Any,
         .handler = ToHandshake},
        // The record's own bytes may hold the separator: the connection dialog joins the fields.
        {.word = wire::kNewGame,
         .fields = {Field::Text},
         .trailingField = true,
         .phase = Phase::Any,
         .handler = ToHandshake},
        {.word = wire::kSavedGame,
         .fields = {Field::Text},
         .trailingField = true,
         .phase = Phase::Any,
         .handler = ToHandshake},
        // A chat line that held the separator arrives cut there: the rest is not read.
        {.word = wire::kChat,
         .fields = {Field::Text},
         .trailingField = true,
         .phase = Phase::Any,
         .handler = ToChat},
        {.word = wire::kDeckLock, .fields = {Field::Deck}, .phase = Phase::Table, .handler = RecvDeckLock},
        {.word = wire::kDeckUnlock, .fields = {Field::Deck}, .phase = Phase::Table, .handler = RecvDeckLock},
        {.word = wire::kDiceRoll,
         .fields = {Field::Die, Field::Text, Field::Whole},
         .phase = Phase::Table,
         .handler = RecvDiceRoll},
        {.word = wire::kCardDiscard,
         .fields = {Field::Card, Field::Whole},
         .phase = Phase::TableWindow,
         .play = RecvCardDiscard,
         .cardField = 0,
         .controlField = 1},
        {.word = wire::kCardEliminate,
         .fields = {Field::Card, Field::Whole},
         .phase = Phase::TableWindow,
         .play = RecvCardEliminate,
         .fits = FitsEliminate},
        {.word = wire::kCardFlip,
         .fields = {Field::Card, Field::Whole},
         .phase = Phase::TableWindow,
         .play = RecvCardFlip,
         .cardField = 0,
         .controlField = 1},
        {.word = wire::kCardTake,
         .fields = {Field::Card, Field::Whole, Field::Seat},
         .phase = Phase::TableWindow,
         .play = RecvCardTake,
         .cardField = 0,
         .controlField = 1},
        // The sender's control, and the card it shows there (which a sender may leave out).
        {.word = wire::kCardRotate,
         .fields = {Field::Whole, Field::Card},
         .phase = Phase::TableWindow,
         .play = RecvCardRotate,
         .cardField = 1,
         .controlField = 0,
         .optionalFields = 1},
        {.word = wire::kCardToBottomOfDrawDeck,
         .fields = {Field::Card},
         .signPlace = true,
         .phase = Phase::TableWindow,
         .play = RecvToBottomOfDrawDeck,
         .fits = FitsToBottom},
        {.word = wire::kDiscardToBottom,
         .fields = {Field::Deck},
         .phase = Phase::TableWindow,
         .play = RecvDiscardToBottom,
         .fits = DiscardPileHasACard},
        {.word = wire::kMarkerDelete,
         .fields = {Field::NumMarker},
         .phase = Phase::TableWindow,
         .play = RecvMarkerDelete},
        {.word = wire::kImageMarkerDelete,
         .fields = {Field::ImageMarker},
         .phase = Phase::TableWindow,
         .play = RecvGraphMarkerDelete},
        {.word = wire::kImageMarkerFlip,
         .fields = {Field::ImageMarker},
         .phase = Phase::TableWindow,
         .play = RecvGraphMarkerFlip},
        {.word = wire::kMarkerRotate,
         .fields = {Field::ImageMarker, Field::Turn},
         .phase = Phase::TableWindow,
         .play = RecvMarkerRotate},
        {.word = wire::kDrawCard,
         .fields = {Field::Deck},
         .phase = Phase::TableWindow,
         .play = RecvDrawCard,
         .fits = DeckHasACard},
        // The sender's control, the place, the card it shows there and how it stands among the
        // others (both of which a sender may leave out).
        {.word = wire::kCardMove,
         .fields = {Field::Whole, Field::Pixels, Field::Pixels, Field::Card, Field::Stacking},
         .phase = Phase::TableWindow,
         .play = RecvCardMove,
         .cardField = 3,
         .controlField = 0,
         .optionalFields = 2},
        {.word = wire::kDiscardToPlay,
         .fields = {Field::Deck},
         .phase = Phase::TableWindow,
         .play = RecvDiscardToPlay,
         .fits = DiscardPileHasACard},
        // The deck and its cards taken, each written with three digits.
        {.word = wire::kSelectedDraw,
         .fields = {Field::Deck, Field::Text},
         .signPlace = true,
         .phase = Phase::TableWindow,
         .play = RecvSelectedDraw,
         .fits = FitsSelectedDraw},
        // The turns follow only from a deck that turns its cards as it shuffles.
        {.word = wire::kDeckShuffle,
         .fields = {Field::Deck, Field::Text, Field::Text},
         .phase = Phase::TableWindow,
         .play = RecvDeckShuffle,
         .fits = FitsDeckShuffle,
         .optionalFields = 1},
        {.word = wire::kCardInvert,
         .fields = {Field::Whole, Field::Card},
         .phase = Phase::TableWindow,
         .play = RecvCardInvert,
         .cardField = 1,
         .controlField = 0,
         .optionalFields = 1},
        {.word = wire::kCardGive,
         .fields = {Field::Card, Field::Whole, Field::Seat},
         .phase = Phase::TableWindow,
         .play = RecvCardGive,
         .cardField = 0,
         .controlField = 1},
        {.word = wire::kCardPutBack,
         .fields = {Field::Card, Field::Whole},
         .phase = Phase::TableWindow,
         .play = RecvPutBack,
         .cardField = 0,
         .controlField = 1},
        {.word = wire::kEndGame, .phase = Phase::TableWindow, .play = RecvEndGame},
        // The definition is followed by an empty field; a definition that held the separator is cut.
        {.word = wire::kMarkerNew,
         .fields = {Field::Text},
         .trailingField = true,
         .phase = Phase::TableWindow,
         .play = RecvMarkerNew,
         .fits = NumMarkerFree},
        // The marker, its stacking entry, its place and the card it lies on (which a sender may leave
        // out: the marker then lies on the card this side finds under it).
        {.word = wire::kMarkerMove,
         .fields = {Field::NumMarker, Field::NumMarker, Field::Pixels, Field::Pixels, Field::LaidOn},
         .phase = Phase::TableWindow,
         .play = RecvMarkerMove,
         .optionalFields = 1},
        // The marker, its new caption and, from a step, the caption it stepped from.
        {.word = wire::kMarkerUpdate,
         .fields = {Field::NumMarker, Field::Text, Field::Text},
         .trailingField = true,
         .phase = Phase::TableWindow,
         .play = RecvMarkerUpdate,
         .optionalFields = 1},
        {.word = wire::kImageMarkerNew,
         .fields = {Field::Kind, Field::Owner, Field::Pixels, Field::Pixels},
         .phase = Phase::TableWindow,
         .play = RecvGraphMarkerNew,
         .fits = GraphMarkerCanBeMade},
        {.word = wire::kImageMarkerMove,
         .fields = {Field::ImageMarker, Field::ImageMarker, Field::Pixels, Field::Pixels, Field::LaidOn},
         .phase = Phase::TableWindow,
         .play = RecvGraphMarkerMove,
         .optionalFields = 1},
        {.word = wire::kNewCard,
         .fields = {Field::Deck, Field::Text, Field::Whole, Field::Whole},
         .phase = Phase::TableWindow,
         .play = RecvNewCard,
         .fits = FitsNewCard},
        // The hands.
        {.word = wire::kDrawCardToHand,
         .fields = {Field::Deck},
         .phase = Phase::TableWindow,
         .play = RecvDrawCardToHand,
         .fits = FitsDrawToHand},
        {.word = wire::kCardDropFromHand,
         .fields = {Field::Card, Field::Pixels, Field::Pixels, Field::Seat, Field::Text},
         .phase = Phase::TableWindow,
         .play = RecvCardDropFromHand,
         .fits = FitsHeldCard},
        {.word = wire::kCardToWindowHand,
         .fields = {Field::Card, Field::Whole, Field::Whole, Field::Seat},
         .phase = Phase::TableWindow,
         .play = RecvCardToWindowHand,
         .fits = FitsToTableHand},
        {.word = wire::kCardToHand,
         .fields = {Field::Card, Field::Whole, Field::Seat},
         .phase = Phase::TableWindow,
         .play = RecvCardToHand,
         .fits = FitsToHandWindow},
        {.word = wire::kDiscardToHand,
         .fields = {Field::Whole, Field::Deck},
         .phase = Phase::TableWindow,
         .play = RecvDiscardToHand},
        {.word = wire::kHandDiscard,
         .fields = {Field::Card, Field::Whole},
         .phase = Phase::TableWindow,
         .play = RecvHandDiscard,
         .fits = FitsHeldCard},
    };
    return rows;
}

// A table command that does not fit this table means that the two tables went apart (or that the
// other side is not an honest copy): the players are told once per connection, for they should
// bring the tables together again, and every drop goes to the debug log. One that crossed a command
// of this side on the wire (the server's order says so) only lost a race: it is dropped unsaid.
void Drop(const Row& row, const NetCommand& c, const std::string& why, bool quiet = false) {
    DebugLog("dropped", c.word + " (" + std::to_string(c.fields.size()) + " fields): " + why +
                            (quiet ? " (it crossed a command of this side)" : ""));
    if (quiet || row.phase == Phase::Any || g_toldApartOn == NetConnectionSerial()) return;
    g_toldApartOn = NetConnectionSerial();
    ShowMsg("The other side's command " + c.word +
            " does not fit this table: the two tables differ. Save the game and continue it from the save "
            "on both sides to play on with equal tables.");
}

const Row* RowOf(std::string_view word) {
    for (const Row& row : Rows())
        if (word == row.word) return &row;
    return nullptr;
}

// Why a received command does not fit its row and this table (its fields' count and kinds, what its
// row's own check finds, a card it names that does not lie here), or nothing; the fields a sender
// left out are completed, and the card's control here stands in for the sender's.
std::optional<std::string> Unfit(const Row& row, NetCommand& command, CardActions* actions) {
    const std::size_t n = row.fields.size();
    const std::size_t given = command.fields.size();
    if ((given > n && !row.trailingField) || given + row.optionalFields < n)
        return "expected " + std::to_string(n) + " fields";
    for (std::size_t i = 0; i < std::min(n, given); ++i)
        if (!Fits(row.fields[i], command.fields[i]))
            return "field " + std::to_string(i + 2) + " is out of range: " + command.fields[i];
    // Fields a sender left out read as empty.
    if (command.fields.size() < n) command.fields.resize(n);
    if (row.fits)
        if (const char* why = row.fits(command)) return why;
    if (row.cardField < 0) return std::nullopt;
    const auto cardField = static_cast<std::size_t>(row.cardField);
    const auto controlField = static_cast<std::size_t>(row.controlField);
    if (command.fields[cardField].empty()) {
        // A sender that names no card: the control it names must show one here.
        if (actions->CardOfElement(Whole(command.fields[controlField])) == 0)
            return "the control shows no card";
        return std::nullopt;
    }
    const std::int16_t card = Whole(command.fields[cardField]);
    const std::int16_t mine = Cards[card].controlIndex;
    if (actions->CardOfElement(mine) != card) return "the card is not on the table";
    // The card's control here stands in for the sender's, which may number it otherwise.
    command.fields[controlField] = std::to_string(mine);
    return std::nullopt;
}

// Whether a table's command can run now: a table arrives only while a game is played (a command
// before that is not a sign of tables gone apart), and the card actions need the table's window.
// What cannot run goes to the debug log.
bool Playable(const Row& row, const NetCommand& received) {
    if (row.phase != Phase::Any && Game.GamePhase != kPhasePlaying && Game.GamePhase != kPhaseEnded) {
        DebugLog("dropped", received.word + ": no table is being played");
        return false;
    }
    if (row.phase == Phase::TableWindow && !CurrentActions()) {
        DebugLog("dropped", received.word + ": no table window is open");
        return false;
    }
    return true;
}

// Checks a received command against its row and this table, and runs its handler (this side's own
// handler when `own`, or `instead` when given); false when it was dropped.
bool Run(const Row& row, const NetCommand& received, bool quiet, bool own,
         const std::function<void()>& instead = {}) {
    if (!Playable(row, received)) return false;
    // The one game the table's commands act on: the game on the table as the command arrives.
    RunningGame* game = CurrentGame();
    NetCommand command = received;
    if (const std::optional<std::string> why = Unfit(row, command, CurrentActions())) {
        Drop(row, command, *why, quiet);
        return false;
    }
    const auto run = [&row, game, own, &instead](const NetCommand& checked) {
        if (instead) return instead();
        if (own && row.own) return row.own(*game, checked);
        return row.play ? row.play(*game, checked) : row.handler(checked);
    };
    if (own) {
        const OwnCommandScope scope;
        run(command);
    } else {
        run(command);
    }
    return true;
}

// The rule of the table that a command of the other side's player breaks on this table, as this
// side's player would be refused the same action here (the hand size), or nullptr. The server
// checks the client's commands as it orders them: a check the client made against its own table
// could not count what crossed it on the wire.
const char* BrokenRule(const Row& row, const NetCommand& received, std::int16_t actor) {
    if (row.phase != Phase::TableWindow || !Playable(row, received)) return nullptr;
    NetCommand command = received;
    if (Unfit(row, command, CurrentActions())) return nullptr;
    const std::int16_t seat = SeatBoundByHandSize(command, actor);
    if (seat >= 1 && HandAtLimit(seat)) return "the hand is at the game's hand size";
    return nullptr;
}

// What this side's player is told when the server did not run a command of theirs: the words a
// local game gives for the same refusal where it has them, else what came first, from this table,
// which stands as the server's did when it refused.
std::string RefusalMessage(const Row& row, const NetCommand& mine) {
    const std::string& word = mine.word;
    if (BrokenRule(row, mine, Game.CurrentPlayer))
        return "You cannot draw another card (max hand size " + std::to_string(Game.handSize) + " cards)";
    NetCommand command = mine;
    const std::optional<std::string> why =
        Playable(row, mine) ? Unfit(row, command, CurrentActions()) : "no table is being played";
    if (why && (word == wire::kDrawCard || word == wire::kDrawCardToHand) &&
        why->find("empty") != std::string::npos)
        return "No more cards";
    if (why && word == wire::kDiscardToPlay) return "The discard pile is empty";
    return "Your " + ActionName(word) + " was not carried out: the other player's action came first" +
           (why ? " (" + *why + ")" : std::string()) + ".";
}

// The refusals of this side's commands told, so that the steps of one action that the server refused
// together (a card taken from a discard pile, the pile then closed) are told once.
long g_lastRefused = -1;
std::string g_lastRefusal;

void TellRefusal(long number, const std::string& message) {
    const bool again = number == g_lastRefused + 1 && message == g_lastRefusal;
    g_lastRefused = number;
    g_lastRefusal = message;
    if (!again) ShowMsg(message);
}

// The client's commands that ran here when they were sent and that the server has yet to run run
// again, after a command that the server ran before them: a card dragged here lies where it was
// dropped and on top, as it will on the server's table.
void RunAgainOwnCommands() {
    RunAgainWhatRanHere([](const NetCommand& mine) {
        if (const Row* row = RowOf(mine.word)) Run(*row, mine, true, true);
    });
}

// A table command in ordered play: its last field says where it stands in the server's order.
void RunInOrder(const Row& row, const NetCommand& received) {
    NetCommand command = received;
    const std::optional<OrderField> field =
        command.fields.empty() ? std::nullopt : ReadOrderField(command.fields.back());
    if (!field) {
        Drop(row, received, "it has no place in the order of the table");
        return;
    }
    command.fields.pop_back();
    if (CurrentTablePlay() == TablePlay::Server) {
        if (field->kind != OrderField::Sent)
            return Drop(row, received, "the client sent a server's order field");
        const ReceivedFromClient from = ClientCommandReceived(*field);
        if (const char* rule = BrokenRule(row, command, AdversarySeat())) {
            DebugLog("refused", row.word + std::string(" of the client: ") + rule);
            return SendOrderAnswer(row.word, AnswerField(from.number, false));
        }
        const bool ran = Run(row, command, from.crossed, false);
        return SendOrderAnswer(row.word, AnswerField(from.number, ran));
    }
    if (field->kind == OrderField::Sent) return Drop(row, received, "the server sent a client's order field");
    if (field->kind == OrderField::Own) {
        ServerCommandReceived(*field);
        // The server ran it before this side's drags that it has not returned yet: it runs on the
        // table as it was before them, and they run again after it.
        TakeBackWhatRanHere();
        Run(row, command, false, false);
        RunAgainOwnCommands();
        return;
    }
    const std::optional<WaitingCommand> mine = ServerCommandReceived(*field);
    if (!mine || mine->command.word != row.word) {
        Drop(row, received, "the server returned a command this side did not send next");
        return;
    }
    if (field->kind == OrderField::Refused) {
        DebugLog("net",
                 row.word + std::string(" of this side did not fit the server's table: it is not run"));
        // Told as a local game tells the refusal, from this table as the server had it: without
        // what ran here since and waits for the server, and without the refused command itself
        // where it ran here (a drag the server did not run ends where the server's table has it).
        TakeBackWhatRanHere();
        if (mine->ranHere && mine->undo) mine->undo();
        const std::string message = RefusalMessage(row, mine->command);
        RunAgainOwnCommands();
        // The place given to what the server returned is no action of the player's to be told of:
        // what the server's commands did to it shows on the table.
        if (mine->followsOwnCommand)
            DebugLog("net", row.word + std::string(" sent after a returned command was not run: ") + message);
        else
            TellRefusal(field->number, message);
        return;
    }
    // What ran here when it was sent ran in this order already.
    if (mine->ranHere) return;
    TakeBackWhatRanHere();
    if (Run(row, mine->command, false, true, mine->whenReturned) && mine->afterReturned) {
        const OwnCommandScope scope;
        mine->afterReturned();
    }
    RunAgainOwnCommands();
}

} // namespace

std::optional<double> WireNumber(const std::string& field) {
    std::size_t begin = field.find_first_not_of(' ');
    if (begin == std::string::npos) return std::nullopt;
    const std::size_t end = field.find_last_not_of(' ') + 1;
    if (field[begin] == '+') ++begin;
    double value = 0;
    const char* first = field.data() + begin;
    const char* last = field.data() + end;
    const auto [stop, error] = std::from_chars(first, last, value, std::chars_format::fixed);
    if (error != std::errc() || stop != last || !std::isfinite(value)) return std::nullopt;
    return value;
}

void DispatchNetCommand(const NetCommand& received) {
    if (received.overlong) {
        DebugLog("dropped", received.word + ": longer than a message may be");
        // A request is answered whatever it asks.
        if (received.word == wire::kSetup) ToHandshake(received);
        return;
    }
    if (const Row* row = RowOf(received.word)) {
        if (row->phase != Phase::Any && CurrentTablePlay() != TablePlay::Unordered)
            return RunInOrder(*row, received);
        Run(*row, received, false, false);
        return;
    }
    const std::string word = received.word.substr(0, 40);
    DebugLog("dropped", "unknown command " + word);
    if (g_toldUnknownOn == NetConnectionSerial()) return;
    g_toldUnknownOn = NetConnectionSerial();
    ShowMsg("Command " + word + " not known");
}

namespace {

std::optional<std::string> Written(const Row& row, Field kind, const WireValue& value) {
    if (!value.IsNumber()) {
        if (kind == Field::Text || kind == Field::Turn || kind == Field::Stacking) return value.Text();
        return std::nullopt;
    }
    if (kind == Field::Pixels)
        return FormatNumber(static_cast<double>(value.Number()) / platform::kTwipsPerPixelX);
    const std::string digits = std::to_string(value.Number());
    return row.signPlace && value.Number() >= 0 ? " " + digits : digits;
}

} // namespace

std::optional<std::vector<std::string>> ComposeFields(std::string_view word,
                                                      const std::vector<WireValue>& values) {
    const Row* row = RowOf(word);
    if (!row) return std::nullopt;
    const std::size_t n = row->fields.size();
    if (values.size() + row->optionalFields < n || values.size() > n + (row->trailingField ? 1 : 0))
        return std::nullopt;
    std::vector<std::string> fields;
    fields.reserve(values.size());
    for (std::size_t i = 0; i < values.size(); ++i) {
        // The trailing field is not read: any text will do.
        const Field kind = i < n ? row->fields[i] : Field::Text;
        std::optional<std::string> field = Written(*row, kind, values[i]);
        if (!field) return std::nullopt;
        fields.push_back(std::move(*field));
    }
    return fields;
}

std::optional<std::string> ComposeMessage(std::string_view word, const std::vector<WireValue>& values) {
    const std::optional<std::vector<std::string>> fields = ComposeFields(word, values);
    if (!fields) return std::nullopt;
    return BuildNetMessage(std::string(word), *fields);
}

void ResetNetNotices() {
    g_toldUnknownOn = -1;
    g_toldApartOn = -1;
    g_lastRefused = -1;
    g_lastRefusal.clear();
}

void InstallNetDispatcher() {
    ResetNetNotices();
    SetNetCommandHandler(DispatchNetCommand);
}

NetCommandHook SetHandshakeHandler(NetCommandHook handler) {
    return std::exchange(g_handshake, std::move(handler));
}

NetCommandHook SetChatHandler(NetCommandHook handler) {
    return std::exchange(g_chat, std::move(handler));
}
