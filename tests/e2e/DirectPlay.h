// Direct play between two real Karvel processes: a server and a client, each with a program folder
// and a virtual screen of its own (two players at two machines), connected over loopback on a free
// port that both folders' direct.ini name. Both go the player's road: the splash, the game type
// window's direct play, the connection dialog (seat, address, Server or Client), then the table.
#pragma once

#include "Session.h"

#include "LatencyRelay.h"

#include <chrono>

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace e2e {

// A TCP port of the loopback that nothing listens on now.
int FreePort();

class DirectGame {
  public:
    // Starts both programs, opens the connection dialog on each and connects them for the game
    // (a file name beside the program: "Parlour Cards.game"); returns once both tables show, and
    // throws when one side shows a message instead. `extraGames` are copied beside the bundled
    // games in both program folders first.
    // With a latency, the client joins through a link that holds every byte that long each way
    // (two players far apart), so that what both do at once crosses on the wire.
    DirectGame(const std::string& run, const std::string& game, int serverSeat = 1, int clientSeat = 2,
               const std::vector<std::string>& extraGames = {},
               std::chrono::milliseconds latency = std::chrono::milliseconds(0));
    ~DirectGame();

    Session& Server() { return *server_; }
    Session& Client() { return *client_; }
    // 0 the server, 1 the client.
    Session& Side(int side) { return side == 0 ? *server_ : *client_; }
    int Seat(int side) const { return side == 0 ? serverSeat_ : clientSeat_; }
    static const char* SideName(int side) { return side == 0 ? "server" : "client"; }
    const std::string& Game() const { return game_; }

    // Closes both programs as players would, and checks that they ended cleanly.
    void Finish();
    // Cuts the slow link between the two (a game made with a latency) as a failing network does.
    void CutLink();

  private:
    std::string game_;
    int serverSeat_;
    int clientSeat_;
    std::unique_ptr<directplay::LatencyRelay> relay_;
    std::unique_ptr<Session> server_;
    std::unique_ptr<Session> client_;
};

// The connection dialog's control of the class that stands to the right of the label, on its line
// ("Address", "QLineEdit"); its button showing the text ("Client").
const WidgetInfo* DialogControl(const Scene& scene, const std::string& label, const std::string& cls);
const WidgetInfo* DialogButton(const Scene& scene, const std::string& text);

// Opens the connection dialog from the splash: the game type window's direct play.
void OpenConnectionDialog(Session& s);

// Writes the program folder's direct.ini: the port, and the game the dialog preselects.
void WriteDirectIni(const std::string& home, int port, const std::string& game, const std::string& nickname);

// In the open connection dialog: chooses the seat, types the loopback address and presses Client
// until the request has gone (the Client button is disabled) or the table shows.
void AskAsClient(Session& client, int seat);
// Presses Client until the request has gone or the table shows, as AskAsClient does.
void PressClient(Session& client);

// The table window shows the dealt game (its card controls are there).
bool TableShown(const Scene& scene);

// The quick save's file of the game (F7 writes it into the save folder): "<home>/save/<game
// less .game>.pack.save".
std::string QuickSavePath(const Session& s, const std::string& game);

// Presses F7 on the side's table and waits until the quick save's file is written; its bytes.
// Throws when a message comes instead or nothing is written within a minute.
std::string QuickSave(Session& s, const std::string& game);
// The same, for a table that random input may have left busy (a window that keeps the keys, a
// message about to show): nothing when the table would not take the keys or no save came within
// the time; still throws when a message comes instead of the save.
std::optional<std::string> TryQuickSave(Session& s, const std::string& game, int timeoutMs);
// TryQuickSave in two halves, so that two programs save at once: the old file removed and F7 given
// to the table (false when a message shows instead), then the file awaited.
bool StartQuickSave(Session& s, const std::string& game);
std::optional<std::string> FinishQuickSave(Session& s, const std::string& game, int timeoutMs);

// Brings the side's table to rest for a comparison, as a player would before saving: the menus
// closed, every message answered with the button that changes least (OK, Cancel, No, Close), the
// other windows closed, and a click on the bare felt (which lays a card the mouse carries). The
// texts of the messages answered.
std::vector<std::string> CalmTable(Session& s);

// Whether a message tells that a command of the other side did not fit this table.
bool TablesApartMessage(const std::string& text);

// A peer of the test's own on the loopback that speaks the protocol's messages (a word, a field
// separator before each field, the terminator) byte for byte: as the server, it listens on the port
// and takes one connection; as the client, it connects to a program listening there.
class RawPeer {
  public:
    enum class Role { Server, Client };
    // A client may ask for a small receive buffer: what the program sends then waits in the
    // program once the peer stops reading. A small send buffer holds little of what the peer
    // sends beyond what the program has taken.
    RawPeer(int port, Role role, int receiveBuffer = 0, int sendBuffer = 0);
    ~RawPeer();
    RawPeer(const RawPeer&) = delete;
    RawPeer& operator=(const RawPeer&) = delete;

    // The next message from the program, without its terminator; "" when none came in time.
    std::string Receive(int timeoutMs);
    void Send(const std::string& word, const std::vector<std::string>& fields);
    void SendRaw(const std::string& bytes);
    // Sends what the link takes of the bytes within the time, without waiting for the rest; how
    // many went (all, when the link keeps up).
    std::size_t SendSome(const std::string& bytes, int timeoutMs);
    // Reads what has arrived, without waiting; the messages it completed are counted, not kept.
    void ReadArrived();
    // The messages counted by ReadArrived, and those of them that carry an order field ("^...").
    std::size_t MessagesRead() const { return read_; }
    std::size_t OrderedRead() const { return ordered_; }
    // Ends the connection, as a server that goes would; the next Receive takes a new one.
    void Drop();

  private:
    void TakeMessages();

    int listener_ = -1;
    int peer_ = -1;
    std::string received_;
    std::size_t read_ = 0;
    std::size_t ordered_ = 0;
};

} // namespace e2e
