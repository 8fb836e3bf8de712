/*
 * Starts a private Xvfb server, learns the display number it picks through a pipe, and opens one
 * connection to it. Every later call goes through that connection, so the constructor must succeed
 * before anything else is used. Input is faked with XTest and flushed with XSync after each event,
 * so events reach the server in the order they are called. Window lookups walk the root's mapped
 * children and a few levels of their descendants, so a title set on a window manager's frame or on
 * its client is found either way. Press keeps the last press so that separate clicks are not read
 * as a double click. The destructor stops the manager, then the connection, then the server.
 */
#include "Screen.h"

#include <X11/XKBlib.h>
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XTest.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <poll.h>
#include <stdexcept>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace e2e {
namespace {

// The programs under test go on for a moment after the last input; a pause between the events
// of one gesture lets the window system tell a press from a drag, as a hand does.
void Pause(int milliseconds) {
    std::this_thread::sleep_for(std::chrono::milliseconds(milliseconds));
}

std::string WindowName(Display* display, Window window) {
    Atom utf8 = XInternAtom(display, "UTF8_STRING", False);
    Atom netName = XInternAtom(display, "_NET_WM_NAME", False);
    Atom type = None;
    int format = 0;
    unsigned long count = 0, after = 0;
    unsigned char* data = nullptr;
    std::string name;
    // The length 1024 is counted in 32-bit units, so names up to 4096 bytes are read; when
    // _NET_WM_NAME is missing, the plain WM_NAME through XFetchName is the fallback, and "" comes
    // back when neither exists.
    if (XGetWindowProperty(display, window, netName, 0, 1024, False, utf8, &type, &format, &count, &after,
                           &data) == Success &&
        data) {
        // For an 8-bit property, count is the number of bytes, so the copy does not depend on a
        // terminating zero.
        name.assign(reinterpret_cast<char*>(data), count);
        XFree(data);
        return name;
    }
    char* plain = nullptr;
    if (XFetchName(display, window, &plain) && plain) {
        name = plain;
        XFree(plain);
    }
    return name;
}

// The title a window shows: its own, or that of the client window a window manager's frame holds
// (the client is the descendant the manager marked with WM_STATE).
std::string ShownTitle(Display* display, Window window, int depth = 0) {
    std::string name = WindowName(display, window);
    // Recursion stops at depth 4. A frame's client is found only within four levels below the
    // top-level window.
    if (!name.empty() || depth > 3) return name;
    Window root = 0, parent = 0, *children = nullptr;
    unsigned int count = 0;
    if (!XQueryTree(display, window, &root, &parent, &children, &count)) return name;
    // XQueryTree lists children bottom first, so walking from the end tries the topmost viewable
    // child first; the loop stops at the first non-empty title.
    for (unsigned int i = count; i-- > 0 && name.empty();) {
        XWindowAttributes attributes;
        if (XGetWindowAttributes(display, children[i], &attributes) && attributes.map_state == IsViewable)
            name = ShownTitle(display, children[i], depth + 1);
    }
    if (children) XFree(children);
    return name;
}

// The window of that title: the window itself or, in a window manager's frame, the client.
Window Titled(Display* display, Window window, const std::string& title, int depth = 0) {
    // The first exact match in a depth-first walk in child order wins. Unlike ShownTitle, mapped
    // state is not checked here, and 0 comes back when no window within four levels carries the
    // title.
    if (WindowName(display, window) == title) return window;
    if (depth > 3) return 0;
    Window root = 0, parent = 0, *children = nullptr, found = 0;
    unsigned int count = 0;
    if (!XQueryTree(display, window, &root, &parent, &children, &count)) return 0;
    for (unsigned int i = 0; i < count && !found; ++i)
        found = Titled(display, children[i], title, depth + 1);
    if (children) XFree(children);
    return found;
}

// Whether a window manager has taken the window: it marks the clients it manages with WM_STATE.
bool HasWmState(Display* display, Window window) {
    const Atom wmState = XInternAtom(display, "WM_STATE", False);
    Atom type = None;
    int format = 0;
    unsigned long count = 0, after = 0;
    unsigned char* data = nullptr;
    // The request asks for type WM_STATE; when the property is absent, type comes back None and
    // the result is false.
    const bool has = XGetWindowProperty(display, window, wmState, 0, 2, False, wmState, &type, &format,
                                        &count, &after, &data) == Success &&
                     type == wmState;
    if (data) XFree(data);
    return has;
}

// Windows come and go while the driver looks at them: a window gone between two requests is no
// fault of the run (Xlib's own handler would end the process).
int IgnoreXErrors(Display*, XErrorEvent*) {
    // Returning 0 lets Xlib go on. A request on a vanished window then just reports failure, and
    // the callers check for that, such as a zero from XGetWindowAttributes.
    return 0;
}

} // namespace

Screen::Screen(int width, int height) : width_(width), height_(height) {
    int pipeFds[2];
    // The read end stays here. The write end's descriptor number is handed to Xvfb on its command
    // line, and the server writes the display number there.
    if (pipe(pipeFds) != 0) throw std::runtime_error("no pipe for the X server");
    const std::string geometry = std::to_string(width) + "x" + std::to_string(height) + "x24";
    const std::string fd = std::to_string(pipeFds[1]);
    server_ = fork();
    // The child sends its output to /dev/null and replaces itself with Xvfb. Exit code 127 means
    // the exec failed.
    if (server_ == 0) {
        close(pipeFds[0]);
        int devnull = open("/dev/null", O_WRONLY);
        if (devnull >= 0) {
            dup2(devnull, 1);
            dup2(devnull, 2);
        }
        // -displayfd: the server picks a free display number itself and writes it to the pipe,
        // so that runs side by side never race for one.
        execlp("Xvfb", "Xvfb", "-displayfd", fd.c_str(), "-screen", "0", geometry.c_str(), "-nolisten", "tcp",
               "-ac", "-noreset", static_cast<char*>(nullptr));
        _exit(127);
    }
    // Closing our copy of the write end leaves the server as its only holder, so when the server
    // dies the read sees end-of-file instead of waiting forever.
    close(pipeFds[1]);
    if (server_ < 0) throw std::runtime_error("cannot start Xvfb");
    std::string number;
    pollfd waiting{pipeFds[0], POLLIN, 0};
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    while (std::chrono::steady_clock::now() < deadline) {
        // Reads one character at a time until the newline. Polling in 200 ms slices lets the loop
        // notice an exited server and the 60 s deadline. Example: the server writes "7\n", so
        // number becomes "7" and name_ becomes ":7".
        if (poll(&waiting, 1, 200) > 0) {
            char c = 0;
            const ssize_t got = read(pipeFds[0], &c, 1);
            if (got <= 0 || c == '\n') break;
            number += c;
        }
        int status = 0;
        if (waitpid(server_, &status, WNOHANG) == server_) {
            // A server that has already been reaped is marked -1, so Stop in the destructor leaves
            // it alone.
            server_ = -1;
            break;
        }
    }
    close(pipeFds[0]);
    // number is empty when the server exited, closed the pipe or said nothing within 60 s.
    if (number.empty()) throw std::runtime_error("Xvfb did not start (is the xvfb package installed?)");
    name_ = ":" + number;
    // The handler is installed before the connection opens, so it covers every request from the
    // first on.
    XSetErrorHandler(IgnoreXErrors);
    display_ = XOpenDisplay(name_.c_str());
    if (!display_) throw std::runtime_error("cannot open the display " + name_);
    int event = 0, error = 0, major = 0, minor = 0;
    // Every input method depends on the XTest extension, so a server without it is refused here.
    if (!XTestQueryExtension(display_, &event, &error, &major, &minor))
        throw std::runtime_error("the X server has no test extension");
}

namespace {

// Ends a child of ours: asked first, killed after two seconds.
void Stop(pid_t child) {
    // SIGTERM is followed by up to 100 polls of 20 ms, about two seconds. The SIGKILL and the
    // blocking wait then follow in every case.
    if (child <= 0) return;
    kill(child, SIGTERM);
    int status = 0;
    for (int i = 0; i < 100 && waitpid(child, &status, WNOHANG) == 0; ++i)
        Pause(20);
    kill(child, SIGKILL);
    waitpid(child, &status, 0);
}

} // namespace

Screen::~Screen() {
    // The manager is stopped while the server still runs, and the connection is closed before the
    // server goes.
    Stop(manager_);
    if (display_) XCloseDisplay(display_);
    Stop(server_);
}

void Screen::Sync() const {
    // XSync waits until the server has processed every request sent so far, so a faked event is in
    // the server's queue before the caller's next step; False keeps pending events.
    XSync(display_, False);
}

void Screen::MoveTo(Point p) {
    // Screen 0, absolute root coordinates; CurrentTime sends the event with no delay.
    XTestFakeMotionEvent(display_, 0, p.x, p.y, CurrentTime);
    Sync();
}

void Screen::Press(int button) {
    using namespace std::chrono;
    const long long now = duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
    const Point at = Pointer();
    constexpr long long kDoubleClickMs = 600; // above the window system's interval
    // Waits only for the same button, closer than 10 px on each axis, and less than 600 ms after
    // the last press, outside DoubleClick. Example: last press at 1000 ms, this one at 1250 ms, so
    // the wait is 350 ms.
    if (!doubling_ && button == lastButton_ && std::abs(at.x - lastPress_.x) < 10 &&
        std::abs(at.y - lastPress_.y) < 10 && now - lastPressMs_ < kDoubleClickMs)
        Pause(static_cast<int>(kDoubleClickMs - (now - lastPressMs_)));
    lastButton_ = button;
    lastPress_ = at;
    // The time is read again after any pause, so the next comparison measures from the press
    // actually sent.
    lastPressMs_ = duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
    XTestFakeButtonEvent(display_, static_cast<unsigned>(button), True, CurrentTime);
    Sync();
}

void Screen::Release(int button) {
    XTestFakeButtonEvent(display_, static_cast<unsigned>(button), False, CurrentTime);
    Sync();
}

void Screen::Click(Point p, int button) {
    MoveTo(p);
    Pause(30);
    Press(button);
    Pause(30);
    Release(button);
}

void Screen::DoubleClick(Point p) {
    MoveTo(p);
    Pause(30);
    Press(1);
    Pause(20);
    Release(1);
    Pause(40);
    // doubling_ stops Press from waiting out the interval. The second press comes about 60 ms
    // after the first, well inside the system's double-click time. The flag is cleared right
    // after, so later presses wait again.
    doubling_ = true;
    Press(1);
    doubling_ = false;
    Pause(20);
    Release(1);
}

void Screen::Drag(Point from, Point to, int button, int steps) {
    MoveTo(from);
    Pause(40);
    Press(button);
    Pause(60);
    // At least one step. Integer division makes the last step land exactly on `to`. Example: x
    // from 0 to 100 in 8 steps gives 12, 25, 37, 50, 62, 75, 87, 100.
    steps = std::max(1, steps);
    for (int i = 1; i <= steps; ++i) {
        MoveTo(Point{from.x + (to.x - from.x) * i / steps, from.y + (to.y - from.y) * i / steps});
        Pause(25);
    }
    Pause(40);
    Release(button);
}

void Screen::SendKey(unsigned int code, bool down) {
    XTestFakeKeyEvent(display_, code, down ? True : False, CurrentTime);
    Sync();
}

void Screen::Key(const std::string& chord) {
    std::vector<unsigned int> codes;
    std::size_t start = 0;
    while (start <= chord.size()) {
        // The search starts one past `start`, so a '+' that opens a chunk belongs to the key name
        // instead of being read as a separator.
        std::size_t plus = chord.find('+', start + 1);
        if (plus == std::string::npos) plus = chord.size();
        const std::string name = chord.substr(start, plus - start);
        const KeySym sym = XStringToKeysym(name.c_str());
        if (sym == NoSymbol) throw std::runtime_error("no key named " + name);
        codes.push_back(XKeysymToKeycode(display_, sym));
        start = plus + 1;
    }
    // Every name is resolved before any key goes down, so an unknown name throws without leaving a
    // key held. "Control_L+a" presses Control then a, and releases a then Control.
    for (unsigned int code : codes)
        SendKey(code, true);
    Pause(20);
    for (auto it = codes.rbegin(); it != codes.rend(); ++it)
        SendKey(*it, false);
    Pause(20);
}

void Screen::Hold(const std::string& key, bool down) {
    const KeySym sym = XStringToKeysym(key.c_str());
    if (sym == NoSymbol) throw std::runtime_error("no key named " + key);
    // Unlike Key, there is no pause here; the caller decides when the matching release comes.
    SendKey(XKeysymToKeycode(display_, sym), down);
}

void Screen::Type(const std::string& text) {
    const unsigned int shift = XKeysymToKeycode(display_, XK_Shift_L);
    for (char c : text) {
        // A character's byte is taken as its keysym, which holds for printable ASCII. Newline has
        // no such keysym and becomes Return.
        KeySym sym = static_cast<unsigned char>(c);
        if (c == ' ') sym = XK_space;
        if (c == '\n') sym = XK_Return;
        const unsigned int code = XKeysymToKeycode(display_, sym);
        // Characters that no key produces are skipped without notice.
        if (code == 0) continue;
        // A character on the key's second level needs Shift.
        const bool shifted = XkbKeycodeToKeysym(display_, static_cast<::KeyCode>(code), 0, 0) != sym;
        if (shifted) SendKey(shift, true);
        SendKey(code, true);
        SendKey(code, false);
        if (shifted) SendKey(shift, false);
        Pause(10);
    }
}

unsigned long Screen::MappedWindow(const std::string& title) const {
    Window root = DefaultRootWindow(display_), parent = 0, *children = nullptr;
    unsigned int count = 0;
    if (!XQueryTree(display_, root, &root, &parent, &children, &count)) return 0;
    Window found = 0;
    // Only viewable top-level windows are searched. The first match in bottom-first order wins,
    // then Titled looks inside that window's frame.
    for (unsigned int i = 0; i < count && !found; ++i) {
        XWindowAttributes attributes;
        if (!XGetWindowAttributes(display_, children[i], &attributes) || attributes.map_state != IsViewable)
            continue;
        found = Titled(display_, children[i], title);
    }
    if (children) XFree(children);
    return found;
}

bool Screen::SendClientMessage(const std::string& title, const char* type, long first, long second) {
    const Window found = MappedWindow(title);
    if (!found) return false;
    XEvent event;
    std::memset(&event, 0, sizeof event);
    event.xclient.type = ClientMessage;
    event.xclient.window = found;
    event.xclient.message_type = XInternAtom(display_, type, False);
    event.xclient.format = 32;
    event.xclient.data.l[0] = first;
    event.xclient.data.l[1] = second;
    // With an empty event mask, the event goes only to the client that created the window. The
    // XSync that follows puts it in the server's order behind all earlier faked input, which is
    // what lets Mark follow the input sent before it.
    XSendEvent(display_, found, False, NoEventMask, &event);
    Sync();
    return true;
}

bool Screen::Close(const std::string& title) {
    // The ICCCM deletion request: the WM_DELETE_WINDOW atom in the first word, a time in the
    // second.
    return SendClientMessage(title, "WM_PROTOCOLS",
                             static_cast<long>(XInternAtom(display_, "WM_DELETE_WINDOW", False)),
                             CurrentTime);
}

bool Screen::Mark(const std::string& title, std::uint32_t number) {
    // The signature the program's probe knows its marks by.
    constexpr long kMarkSignature = 0x4B52564C;
    // The signature goes in the first data word and the mark in the second.
    return SendClientMessage(title, "_KARVEL_PROBE_MARK", kMarkSignature, static_cast<long>(number));
}

Point Screen::Pointer() const {
    Window root = 0, child = 0;
    int x = 0, y = 0, wx = 0, wy = 0;
    unsigned int mask = 0;
    XQueryPointer(display_, DefaultRootWindow(display_), &root, &child, &x, &y, &wx, &wy, &mask);
    return Point{x, y};
}

void Screen::StartWindowManager() {
    // A second call does nothing while the manager runs.
    if (manager_ > 0) return;
    manager_ = fork();
    if (manager_ == 0) {
        int devnull = open("/dev/null", O_WRONLY);
        if (devnull >= 0) {
            dup2(devnull, 1);
            dup2(devnull, 2);
        }
        setenv("DISPLAY", name_.c_str(), 1);
        execlp("openbox", "openbox", "--sm-disable", static_cast<char*>(nullptr));
        _exit(127);
    }
    if (manager_ < 0) throw std::runtime_error("cannot start openbox");
    // It manages windows once it has named the window that proves it runs on the root.
    const Atom check = XInternAtom(display_, "_NET_SUPPORTING_WM_CHECK", False);
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    // Polls every 50 ms for up to 60 s. Success needs the root's _NET_SUPPORTING_WM_CHECK property
    // to hold exactly one window; a manager that exits first makes this throw at once.
    while (std::chrono::steady_clock::now() < deadline) {
        int status = 0;
        if (waitpid(manager_, &status, WNOHANG) == manager_) {
            manager_ = -1;
            throw std::runtime_error("openbox ended at its start (is the openbox package installed?)");
        }
        Atom type = None;
        int format = 0;
        unsigned long count = 0, after = 0;
        unsigned char* data = nullptr;
        const bool found = XGetWindowProperty(display_, DefaultRootWindow(display_), check, 0, 1, False,
                                              XA_WINDOW, &type, &format, &count, &after, &data) == Success &&
                           data && count == 1;
        if (data) XFree(data);
        if (found) return;
        Pause(50);
    }
    throw std::runtime_error("openbox did not take the screen");
}

std::vector<Shown> Screen::Stacking() const {
    std::vector<Shown> shown;
    Window root = DefaultRootWindow(display_), parent = 0, *children = nullptr;
    unsigned int count = 0;
    if (!XQueryTree(display_, root, &root, &parent, &children, &count)) return shown;
    // XQueryTree lists the root's children bottom first: the stacking order itself.
    for (unsigned int i = 0; i < count; ++i) {
        XWindowAttributes a;
        if (!XGetWindowAttributes(display_, children[i], &a) || a.map_state != IsViewable) continue;
        std::string title = ShownTitle(display_, children[i]);
        if (title.empty()) continue;
        // The attributes place the window relative to its parent, here the root, so these are
        // screen coordinates. The border counts on both sides: width 300 with border 1 gives w
        // 302.
        Shown s{title, a.x, a.y, a.width + 2 * a.border_width, a.height + 2 * a.border_width};
        s.innerX = s.x, s.innerY = s.y, s.innerW = a.width, s.innerH = a.height;
        XWindowAttributes inner;
        Window client = Titled(display_, children[i], title), ignored = 0;
        // The inner box stays the top-level's own box unless a distinct client with the title is
        // found. Its corner is then translated into root coordinates.
        if (client && client != children[i] && XGetWindowAttributes(display_, client, &inner) &&
            XTranslateCoordinates(display_, client, root, 0, 0, &s.innerX, &s.innerY, &ignored)) {
            s.innerW = inner.width;
            s.innerH = inner.height;
        }
        // WM_STATE is looked for on the client when there is one, otherwise on the top-level
        // window.
        s.managed = HasWmState(display_, client ? client : children[i]);
        shown.push_back(s);
    }
    if (children) XFree(children);
    return shown;
}

std::string Screen::TopAt(Point p) const {
    const std::vector<Shown> shown = Stacking();
    // Scans from the top of the stack and uses each window's box including its frame, not its
    // input shape.
    for (auto it = shown.rbegin(); it != shown.rend(); ++it)
        if (it->Contains(p)) return it->title;
    return "";
}

std::string Screen::UnderPointer() const {
    Window root = 0, child = 0;
    int x = 0, y = 0, wx = 0, wy = 0;
    unsigned int mask = 0;
    // The server finds the root's child under the pointer as it finds where to send the pointer's
    // events: through each window's input shape, not its box.
    if (!XQueryPointer(display_, DefaultRootWindow(display_), &root, &child, &x, &y, &wx, &wy, &mask) ||
        !child)
        return "";
    const std::string title = ShownTitle(display_, child);
    return title.empty() ? "(untitled)" : title;
}

int Screen::CountPixels(int x, int y, int w, int h, int red, int green, int blue) const {
    // The box is clipped to the screen. Example: width 800, x 780, w 50 gives w 20; an empty or
    // off-screen box counts 0.
    x = std::max(0, x);
    y = std::max(0, y);
    w = std::min(w, width_ - x);
    h = std::min(h, height_ - y);
    if (w <= 0 || h <= 0) return 0;
    XImage* image = XGetImage(display_, DefaultRootWindow(display_), x, y, static_cast<unsigned>(w),
                              static_cast<unsigned>(h), AllPlanes, ZPixmap);
    if (!image) return 0;
    int count = 0;
    for (int row = 0; row < h; ++row)
        for (int column = 0; column < w; ++column) {
            const unsigned long pixel = XGetPixel(image, column, row);
            // The fixed shifts take red from bits 16–23, green from bits 8–15 and blue from bits
            // 0–7, the 24-bit layout the server was started with. Each channel must match exactly.
            const int r = static_cast<int>((pixel & image->red_mask) >> 16);
            const int g = static_cast<int>((pixel & image->green_mask) >> 8);
            const int b = static_cast<int>(pixel & image->blue_mask);
            count += r == red && g == green && b == blue;
        }
    XDestroyImage(image);
    return count;
}

} // namespace e2e
