/*
 * Drives two Karvel programs through their own screens into a direct-play game, and offers the
 * helpers the end-to-end tests use around it. The connection dialog is found by its window title,
 * and its controls by where they sit beside their labels. OpenConnectionDialog, ChooseSeat and
 * AskAsClient/PressClient click through that dialog, and DirectGame chains them for a server and a
 * client. Quick saves come in two halves, so that both sides can save at once. RawPeer is a
 * loopback socket that frames messages with a field separator byte and a terminator, keeping
 * partial reads in received_ between calls.
 */
#include "DirectPlay.h"
#include "ReservedPort.h"

#include "Table.h"

#include <cerrno>
#include <chrono>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <netinet/in.h>
#include <poll.h>
#include <sstream>
#include <sys/socket.h>
#include <thread>
#include <unistd.h>

namespace fs = std::filesystem;

namespace e2e {
namespace {

using Clock = std::chrono::steady_clock;

// Title of the connection dialog; once a role is pressed, a window whose title starts with
// "Connect as" may show instead, and the lookups below accept either.
const char kDialog[] = "Direct Play options";

// Chooses the seat in the dialog's "Player #" list: the list opens at a click, the seat's row
// (seats count from 1, rows from 0) is clicked.
void ChooseSeat(Session& s, int seat) {
    // The first wait makes sure the dialog is ready, even for seat 1; `before` is the list's
    // starting text, which later tells that the new choice took.
    Scene scene =
        s.Until([](const Scene& now) { return DialogControl(now, "Player #", "QComboBox") != nullptr; },
                "the seat list of the connection dialog");
    const std::string before = DialogControl(scene, "Player #", "QComboBox")->text;
    if (seat == 1) return; // the dialog chooses the first seat itself
    s.Input().Click(DialogControl(scene, "Player #", "QComboBox")->click);
    // The open list shows its entries as rows; seat 3, for example, waits for row 2.
    scene = s.Until(
        [&](const Scene& now) {
            for (const RowInfo& r : now.rows)
                if (r.row == seat - 1) return true;
            return false;
        },
        "the seat list to open");
    for (const RowInfo& r : scene.rows)
        if (r.row == seat - 1) {
            s.Input().Click(r.click);
            break;
        }
    // Waits until the list shows other text than before and no menu is left open, so that the next
    // click cannot land in the popup.
    s.Until(
        [&](const Scene& now) {
            const WidgetInfo* list = DialogControl(now, "Player #", "QComboBox");
            return list && list->text != before && now.Menus().empty();
        },
        "seat " + std::to_string(seat) + " chosen");
}

void Sleep(int milliseconds) {
    std::this_thread::sleep_for(std::chrono::milliseconds(milliseconds));
}

} // namespace

// Picks by geometry. A control must start at or right of the label's right edge, with 4 pixels of
// slack, and its height must span the label's centre line; of those, the leftmost wins. With a
// label at x=10, w=60, only controls with x≥66 count.
const WidgetInfo* DialogControl(const Scene& scene, const std::string& label, const std::string& cls) {
    const WindowInfo* w = scene.Window(kDialog);
    if (!w) w = scene.WindowStarting("Connect as");
    if (!w) return nullptr;
    const WidgetInfo* caption = scene.WithText(w->id, label, "QLabel");
    if (!caption) return nullptr;
    const int line = caption->rect.Centre().y;
    const WidgetInfo* found = nullptr;
    for (const WidgetInfo* c : scene.In(w->id, cls))
        if (c->rect.x >= caption->rect.x + caption->rect.w - 4 && c->rect.y <= line &&
            c->rect.y + c->rect.h >= line && (!found || c->rect.x < found->rect.x))
            found = c;
    return found;
}

// Prefers the "Connect as" window here, the reverse of DialogControl's order.
const WidgetInfo* DialogButton(const Scene& scene, const std::string& text) {
    const WindowInfo* w = scene.WindowStarting("Connect as");
    if (!w) w = scene.Window(kDialog);
    return w ? scene.WithText(w->id, text, "QPushButton") : nullptr;
}

// ReservedPort gives 0 when it found no port; that is turned into a failure here.
int FreePort() {
    const int port = directplay::ReservedPort();
    if (port == 0) throw Failure("no free port on the loopback");
    return port;
}

// Overwrites the file each time, with CR LF line ends, e.g.
// "[DIRECTPLAY]\r\nport=5000\r\nGAME=...\r\nnickname=Host\r\n".
void WriteDirectIni(const std::string& home, int port, const std::string& game, const std::string& nickname) {
    std::ofstream(home + "/direct.ini")
        << "[DIRECTPLAY]\r\nport=" << port << "\r\nGAME=" << game << "\r\nnickname=" << nickname << "\r\n";
}

void OpenConnectionDialog(Session& s) {
    // While the game type window is not there, one click in the middle of the first window moves
    // the splash on.
    Scene scene = s.Until([](const Scene& now) { return !now.windows.empty(); }, "the first window");
    if (!scene.Window("Game Type")) s.Input().Click(scene.windows.front().inner.Centre());
    // The picture button of direct play shows its text only as its own.
    auto button = [](const Scene& now) -> const WidgetInfo* {
        const WindowInfo* w = now.Window("Game Type");
        const WidgetInfo* b = w ? now.WithText(w->id, "Start a new Direct Play Session", "Surface") : nullptr;
        // A button without a valid click point does not count as found yet.
        return b && b->click.Valid() ? b : nullptr;
    };
    scene = s.Until([&](const Scene& now) { return button(now) != nullptr; }, "the game type window");
    s.Input().Click(button(scene)->click);
    s.UntilWindow(kDialog);
}

// A card control ("crd(") in the table window is enough; otherwise a control named "BasePict"
// anywhere on screen counts.
bool TableShown(const Scene& scene) {
    const WindowInfo* table = TableWindow(scene);
    if (!table) return false;
    for (const WidgetInfo* card : scene.NamedLike("crd("))
        if (card->window == table->id) return true;
    return scene.Named("BasePict") != nullptr;
}

std::string QuickSavePath(const Session& s, const std::string& game) {
    // Drops the last five characters, which is ".game" for game names: "Parlour Cards.game" gives
    // "<home>/save/Parlour Cards.pack.save". The suffix is not checked, and names of five
    // characters or fewer are kept whole.
    const std::string stem = game.size() > 5 ? game.substr(0, game.size() - 5) : game;
    return s.Home() + "/save/" + stem + ".pack.save";
}

bool TablesApartMessage(const std::string& text) {
    return text.find("does not fit this table") != std::string::npos;
}

// At most 30 rounds, each handling one kind of obstacle and starting over; the loop ends early
// only when nothing is left and the table takes the focus. After 30 rounds the texts gathered so
// far are returned anyway.
std::vector<std::string> CalmTable(Session& s) {
    std::vector<std::string> texts;
    for (int round = 0; round < 30; ++round) {
        const Scene scene = s.Now();
        if (!scene.Menus().empty()) {
            s.Input().Key("Escape");
            continue;
        }
        if (const WindowInfo* dialog = scene.Dialog()) {
            std::string text;
            for (const WidgetInfo* w : scene.In(dialog->id, "QLabel"))
                if (!w->text.empty()) text += (text.empty() ? "" : " ") + w->text;
            const WidgetInfo* answer = nullptr;
            // The first of these buttons that the dialog has is pressed, in this order.
            for (const char* choice : {"OK", "Cancel", "No", "Close"})
                if (!answer) answer = scene.WithText(dialog->id, choice, "QPushButton");
            if (answer && answer->click.Valid()) {
                texts.push_back(text);
                const int id = dialog->id;
                s.Input().Click(answer->click);
                // Waits until this dialog is gone or another one replaced it (a different id), so
                // that a following message is answered in the next round.
                s.Until([&](const Scene& now) { return !now.Dialog() || now.Dialog()->id != id; },
                        "the message to close");
            } else {
                // A message without any of these buttons is closed by its title.
                s.Input().Close(dialog->title);
            }
            continue;
        }
        const WindowInfo* table = TableWindow(scene);
        bool closed = false;
        // Every window except tips, menus and the table is closed; Close reports whether it closed
        // anything.
        for (const WindowInfo& w : scene.windows)
            if (w.kind != "tip" && w.kind != "menu" && (!table || w.id != table->id))
                closed |= s.Input().Close(w.title);
        if (closed) {
            // A short pause gives the closed windows time to go before the scene is looked at
            // again.
            Sleep(100);
            continue;
        }
        // A message that the last event raises a moment later is answered at the next round.
        if (table && !TryFocusTable(s)) continue;
        break;
    }
    return texts;
}

bool StartQuickSave(Session& s, const std::string& game) {
    std::error_code ignored;
    // The old file goes first so that FinishQuickSave cannot mistake it for the new save; a
    // missing file is not an error here.
    fs::remove(QuickSavePath(s, game), ignored);
    // F7 is sent only when the table took the focus.
    if (!TryFocusTable(s)) return false;
    s.Input().Key("F7");
    return true;
}

std::optional<std::string> FinishQuickSave(Session& s, const std::string& game, int timeoutMs) {
    const std::string path = QuickSavePath(s, game);
    const auto deadline = Clock::now() + std::chrono::milliseconds(timeoutMs);
    // Polls every 50 ms. A dialog that shows ends the wait with a failure that quotes its labels,
    // even after the deadline has passed, because the dialog is checked first.
    while (!fs::exists(path)) {
        const Scene now = s.Now();
        if (const WindowInfo* dialog = now.Dialog()) {
            std::string text;
            for (const WidgetInfo* w : now.In(dialog->id, "QLabel"))
                text += w->text + " ";
            throw Failure("the quick save showed \"" + text + "\" instead of writing " + path);
        }
        if (Clock::now() > deadline) return std::nullopt;
        Sleep(50);
    }
    // The save replaces the file whole (it is renamed into place): once it is there, it is complete.
    std::ifstream in(path, std::ios::binary);
    // Reads the whole file as raw bytes.
    std::ostringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

std::optional<std::string> TryQuickSave(Session& s, const std::string& game, int timeoutMs) {
    // The save is written while the key is handled: once the program has handled the input that
    // followed F7, the file is there, or a message, or the key did not reach the table. On two
    // busy cores the last happened once (no save, no message, after the table said it had the
    // keys): the key is given again, and what the program showed is told, instead of waiting a
    // minute for a save that cannot come.
    for (int attempt = 1;; ++attempt) {
        // At most three presses of F7. The loop stops retrying when a dialog shows or the file
        // exists once the input is handled, and FinishQuickSave decides what comes of it.
        if (!StartQuickSave(s, game)) return std::nullopt;
        const Scene handled = s.Handled();
        if (attempt == 3 || handled.Dialog() || fs::exists(QuickSavePath(s, game))) break;
        std::cerr
            << "F7 handled without a quick save; the table is given the keys again. The program showed:\n"
            << handled.Summary() << "\n";
    }
    return FinishQuickSave(s, game, timeoutMs);
}

std::string QuickSave(Session& s, const std::string& game) {
    // Waits a minute for the file; a missing save becomes a failure.
    if (std::optional<std::string> bytes = TryQuickSave(s, game, 60000)) return *bytes;
    throw Failure("F7 wrote no quick save to " + QuickSavePath(s, game));
}

void AskAsClient(Session& client, int seat) {
    ChooseSeat(client, seat);
    Scene scene = client.Now();
    const WidgetInfo* address = DialogControl(scene, "Address", "QLineEdit");
    if (!address) throw Failure("the connection dialog shows no address box");
    client.ClickInto(*address);
    // Selecting all first makes the typed address replace whatever text the box held.
    client.Input().Key("Control_L+a");
    client.Input().Type("127.0.0.1");
    // Waits for the exact text, so Client is not pressed before the address is complete.
    client.Until(
        [](const Scene& now) {
            const WidgetInfo* box = DialogControl(now, "Address", "QLineEdit");
            return box && box->text == "127.0.0.1";
        },
        "the server's address typed");
    PressClient(client);
}

void PressClient(Session& client) {
    // The first press may find the connection not made yet ("Connection not active"): the request
    // goes at a later press, once it is.
    for (int press = 0;; ++press) {
        const Scene scene = client.Now();
        if (TableShown(scene)) return;
        const WidgetInfo* button = DialogButton(scene, "Client");
        // A press happens only when Client is enabled and clickable; otherwise the round only
        // watches.
        if (button && button->Enabled() && button->click.Valid()) client.Input().Click(button->click);
        const auto until = Clock::now() + std::chrono::seconds(3);
        while (Clock::now() < until) {
            const Scene now = client.Now();
            const WidgetInfo* b = DialogButton(now, "Client");
            if (TableShown(now) || (b && !b->Enabled())) return;
            // Messages such as the one about an inactive connection are answered, so the next
            // press can reach the button.
            if (now.Dialog()) client.AnswerDialogs(200);
            Sleep(50);
        }
        if (press == 20) {
            const Scene last = client.Now();
            throw Failure("the client's request never went to the server\nOn screen:\n" + last.Summary());
        }
    }
}

namespace {

// Ends every message in both directions; RawPeer buffers bytes until it sees this.
constexpr const char* kTerminator = "@#EnD!";

sockaddr_in Loopback(int port) {
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    address.sin_port = htons(static_cast<std::uint16_t>(port));
    return address;
}

} // namespace

// As the client, buffer sizes are set before connect, and the connection is made at once. As the
// server, it binds and listens with a backlog of 1, and accepting waits for the first Receive.
RawPeer::RawPeer(int port, Role role, int receiveBuffer, int sendBuffer) {
    const sockaddr_in address = Loopback(port);
    if (role == Role::Client) {
        peer_ = socket(AF_INET, SOCK_STREAM, 0);
        if (receiveBuffer > 0) setsockopt(peer_, SOL_SOCKET, SO_RCVBUF, &receiveBuffer, sizeof receiveBuffer);
        if (sendBuffer > 0) setsockopt(peer_, SOL_SOCKET, SO_SNDBUF, &sendBuffer, sizeof sendBuffer);
        if (connect(peer_, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0)
            throw Failure("the test's client cannot connect to port " + std::to_string(port));
        return;
    }
    listener_ = socket(AF_INET, SOCK_STREAM, 0);
    const int yes = 1;
    // SO_REUSEADDR lets the bind succeed while older connections on the port still linger in
    // TIME_WAIT.
    setsockopt(listener_, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof yes);
    // The connection accepted takes the listening socket's buffer sizes.
    if (receiveBuffer > 0) setsockopt(listener_, SOL_SOCKET, SO_RCVBUF, &receiveBuffer, sizeof receiveBuffer);
    if (sendBuffer > 0) setsockopt(listener_, SOL_SOCKET, SO_SNDBUF, &sendBuffer, sizeof sendBuffer);
    if (bind(listener_, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0 ||
        listen(listener_, 1) != 0)
        throw Failure("the test's server cannot listen on port " + std::to_string(port));
}

// Either descriptor may still be -1, depending on the role and on Drop.
RawPeer::~RawPeer() {
    if (peer_ >= 0) close(peer_);
    if (listener_ >= 0) close(listener_);
}

// A complete buffered message is returned first; otherwise it polls in 100 ms steps. Further
// messages that came in the same read stay buffered for later calls. End of stream or a read error
// gives "", as does the deadline.
std::string RawPeer::Receive(int timeoutMs) {
    const auto deadline = Clock::now() + std::chrono::milliseconds(timeoutMs);
    while (Clock::now() < deadline) {
        if (const std::size_t end = received_.find(kTerminator); end != std::string::npos) {
            const std::string message = received_.substr(0, end);
            received_.erase(0, end + std::strlen(kTerminator));
            return message;
        }
        pollfd waiting{peer_ >= 0 ? peer_ : listener_, POLLIN, 0};
        if (poll(&waiting, 1, 100) <= 0) continue;
        if (peer_ < 0) {
            // If accept fails, peer_ stays -1 and the next round polls the listener again.
            peer_ = accept(listener_, nullptr, nullptr);
            continue;
        }
        char buffer[4096];
        const ssize_t got = read(peer_, buffer, sizeof buffer);
        if (got <= 0) return "";
        received_.append(buffer, static_cast<std::size_t>(got));
    }
    return "";
}

// Send("CMOVE", {"3", "40", "60"}) writes CMOVE, then the separator byte before each of 3, 40 and
// 60, then "@#EnD!".
void RawPeer::Send(const std::string& word, const std::vector<std::string>& fields) {
    std::string message = word;
    for (const std::string& field : fields)
        message += "\xA7" + field;
    SendRaw(message + kTerminator);
}

// send may take only part of the bytes, so it loops; MSG_NOSIGNAL turns a broken connection into
// an error instead of SIGPIPE.
void RawPeer::SendRaw(const std::string& bytes) {
    for (std::size_t sent = 0; sent < bytes.size();) {
        const ssize_t n = send(peer_, bytes.data() + sent, bytes.size() - sent, MSG_NOSIGNAL);
        if (n <= 0) throw Failure("the test's peer could not send " + bytes.substr(0, 10));
        sent += static_cast<std::size_t>(n);
    }
}

// Waits for the socket to be writable within the time left, then sends without blocking. At the
// deadline it stops, possibly in the middle of a message, which the caller must finish (Flood
// does).
std::size_t RawPeer::SendSome(const std::string& bytes, int timeoutMs) {
    std::size_t sent = 0;
    const auto deadline = Clock::now() + std::chrono::milliseconds(timeoutMs);
    while (sent < bytes.size()) {
        const auto left =
            std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
        pollfd writable{peer_, POLLOUT, 0};
        if (left <= 0 || poll(&writable, 1, static_cast<int>(left)) <= 0) break;
        const ssize_t n = send(peer_, bytes.data() + sent, bytes.size() - sent, MSG_NOSIGNAL | MSG_DONTWAIT);
        // A full buffer after poll said writable is only retried, not treated as a lost
        // connection.
        if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) continue;
        if (n <= 0) throw Failure("the test's peer lost the connection while sending");
        sent += static_cast<std::size_t>(n);
    }
    return sent;
}

// Drains without blocking until recv finds nothing more or the connection ended, then counts what
// became complete.
void RawPeer::ReadArrived() {
    char buffer[65536];
    for (;;) {
        const ssize_t got = recv(peer_, buffer, sizeof buffer, MSG_DONTWAIT);
        if (got <= 0) break;
        received_.append(buffer, static_cast<std::size_t>(got));
    }
    TakeMessages();
}

// Counts each complete message, and counts it as ordered when its last separator is followed by
// '^' (a CMOVE ending in separator, "^0" counts). Counted messages are erased; a partial tail
// stays. received_ is shared with Receive, so this discards messages Receive would have returned.
void RawPeer::TakeMessages() {
    std::size_t from = 0;
    for (std::size_t end; (end = received_.find(kTerminator, from)) != std::string::npos;
         from = end + std::strlen(kTerminator)) {
        ++read_;
        const std::size_t field = received_.rfind('\xA7', end);
        // field >= from keeps a separator of an earlier message from counting for this one.
        if (field != std::string::npos && field >= from && received_[field + 1] == '^') ++ordered_;
    }
    received_.erase(0, from);
}

// The listener stays open, so a server-role peer accepts a fresh connection at its next Receive.
void RawPeer::Drop() {
    close(peer_);
    peer_ = -1;
    received_.clear();
}

// The port is reserved first; with a latency the relay sits in between, and only the client's
// direct.ini names the relay's port.
DirectGame::DirectGame(const std::string& run, const std::string& game, int serverSeat, int clientSeat,
                       const std::vector<std::string>& extraGames, std::chrono::milliseconds latency)
    : game_(game), serverSeat_(serverSeat), clientSeat_(clientSeat) {
    const int port = FreePort();
    if (latency.count() > 0) relay_ = std::make_unique<directplay::LatencyRelay>(port, latency);
    server_ = std::make_unique<Session>(run + "-server", "Karvel");
    client_ = std::make_unique<Session>(run + "-client", "Karvel");
    // Read when the connection dialog loads, which is after this.
    WriteDirectIni(server_->Home(), port, game, "Host");
    WriteDirectIni(client_->Home(), relay_ ? relay_->Port() : port, game, "Guest");
    // Each extra game goes into both program folders, overwriting any file of the same name.
    for (const std::string& extra : extraGames)
        for (Session* s : {server_.get(), client_.get()})
            fs::copy_file(extra, s->Home() + "/" + fs::path(extra).filename().string(),
                          fs::copy_options::overwrite_existing);
    // Both dialogs are opened before either side picks a role.
    for (Session* s : {server_.get(), client_.get()})
        OpenConnectionDialog(*s);

    // The server picks its seat and presses Server; the client asks only after the "Connect as
    // Server" window shows.
    ChooseSeat(*server_, serverSeat);
    server_->ClickText(kDialog, "Server");
    server_->UntilWindow("Connect as Server");

    AskAsClient(*client_, clientSeat);
    // Each side waits for an active table or a message; a message fails the run, quoting its
    // labels.
    for (Session* s : {server_.get(), client_.get()}) {
        const Scene shown = s->Until(
            [](const Scene& now) {
                return (TableShown(now) && TableWindow(now)->Is("active")) || now.Dialog();
            },
            "the direct-play table");
        if (const WindowInfo* dialog = shown.Dialog()) {
            std::string text;
            for (const WidgetInfo* w : shown.In(dialog->id, "QLabel"))
                text += w->text + " ";
            throw Failure(run + ": the " + (s == server_.get() ? "server" : "client") + " said \"" + text +
                          "\" instead of showing the table");
        }
    }
    server_->Step("table");
    client_->Step("table");
}

// The programs go before the link between them.
DirectGame::~DirectGame() {
    client_.reset();
    server_.reset();
}

void DirectGame::CutLink() {
    // Without a latency there is no relay, and nothing is cut.
    if (relay_) relay_->Cut();
}

void DirectGame::Finish() {
    // The client leaves first: the server is told, and closes its own table then.
    client_->Finish();
    server_->Finish();
}

} // namespace e2e
