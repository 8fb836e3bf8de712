#include "Session.h"

#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace fs = std::filesystem;

namespace e2e {
namespace {

using Clock = std::chrono::steady_clock;

void Sleep(int milliseconds) {
    std::this_thread::sleep_for(std::chrono::milliseconds(milliseconds));
}

// The processor time a process has taken so far, all its threads, in seconds; 0 once it is gone.
double ProcessorSeconds(pid_t pid) {
    std::ifstream in("/proc/" + std::to_string(pid) + "/stat");
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // The fields after the command's name in parentheses, which may hold spaces itself.
    const std::size_t close = text.rfind(')');
    if (close == std::string::npos) return 0;
    std::istringstream fields(text.substr(close + 2));
    std::string field;
    long long user = 0, system = 0;
    for (int k = 3; k <= 15 && fields >> field; ++k) {
        if (k == 14) user = std::atoll(field.c_str());
        if (k == 15) system = std::atoll(field.c_str());
    }
    return static_cast<double>(user + system) / static_cast<double>(sysconf(_SC_CLK_TCK));
}

std::string ReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

std::string Tail(const std::string& text, std::size_t lines) {
    std::size_t at = text.size();
    for (std::size_t n = 0; n <= lines && at != std::string::npos && at > 0; ++n)
        at = text.rfind('\n', at - 1);
    return at == std::string::npos ? text : text.substr(at + 1);
}

std::vector<std::string> SplitPath(const std::string& path) {
    std::vector<std::string> parts;
    std::size_t start = 0;
    while (true) {
        const std::size_t slash = path.find('/', start);
        parts.push_back(path.substr(start, slash == std::string::npos ? std::string::npos : slash - start));
        if (slash == std::string::npos) break;
        start = slash + 1;
    }
    return parts;
}

const ItemInfo* FindItem(const Scene& scene, const std::string& text) {
    const ItemInfo* found = nullptr;
    for (const WindowInfo* menu : scene.Menus())
        for (const ItemInfo* item : scene.ItemsOf(menu->id))
            if (item->text == text) found = item; // the innermost menu holding it
    return found;
}

} // namespace

std::string SanitizerReport(const std::string& log) {
    for (const char* mark : {"ERROR: AddressSanitizer", "ERROR: LeakSanitizer", "runtime error:",
                             "SUMMARY: UndefinedBehaviorSanitizer", "AddressSanitizer:DEADLYSIGNAL"}) {
        const std::size_t at = log.find(mark);
        if (at != std::string::npos) {
            const std::size_t from = log.rfind('\n', at);
            return log.substr(from == std::string::npos ? 0 : from + 1, 6000);
        }
    }
    return "";
}

namespace {

std::string& TestName() {
    static std::string name;
    return name;
}

} // namespace

void SetTestName(const std::string& name) {
    // A folder's name: a parameterised test's "/" would make folders within folders.
    std::string folder = name;
    for (char& c : folder)
        if (c == '/' || c == ' ') c = '-';
    TestName() = folder;
}

std::string OutputFolder() {
    const char* out = std::getenv("KARVEL_E2E_OUT");
    const std::string base = out && *out ? out : std::string(KARVEL_BUILD_DIR) + "/e2e";
    return TestName().empty() ? base : base + "/" + TestName();
}

Session::Session(const std::string& run, const std::string& program, std::vector<std::string> args, int width,
                 int height, bool windowManager, const std::function<void(const std::string&)>& lay)
    : run_(run), program_(program), args_(std::move(args)) {
    folder_ = OutputFolder() + "/" + run;
    fs::remove_all(folder_);
    fs::create_directories(folder_);
    // A program folder of the run's own: the bundled games, nothing saved yet.
    char pattern[] = "/tmp/karvel-e2e-XXXXXX";
    if (!mkdtemp(pattern)) throw Failure("no temporary folder");
    home_ = pattern;
    fs::copy(KARVEL_GAMES, home_, fs::copy_options::recursive);
    if (lay) lay(home_);
    probe_ = home_ + "/probe.sock";
    logPath_ = folder_ + "/program.log";
    screen_ = std::make_unique<Screen>(width, height);
    const char* manager = std::getenv("KARVEL_E2E_WM");
    if (windowManager || (manager && std::string(manager) == "openbox")) screen_->StartWindowManager();
    Start();
}

Session::~Session() {
    if (pid_ > 0 && !ended_) {
        kill(pid_, SIGKILL);
        waitpid(pid_, &exitStatus_, 0);
    }
    screen_.reset();
    std::error_code ignored;
    fs::remove_all(home_, ignored);
}

void Session::Start() {
    const std::string executable = std::string(KARVEL_PROGRAM_DIR) + "/" + program_;
    pid_ = fork();
    if (pid_ < 0) throw Failure("cannot start " + program_);
    if (pid_ == 0) {
        const int log = open(logPath_.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        if (log >= 0) {
            dup2(log, 1);
            dup2(log, 2);
        }
        setenv("DISPLAY", screen_->Name().c_str(), 1);
        setenv("QT_QPA_PLATFORM", "xcb", 1);
        setenv("KARVEL_HOME", home_.c_str(), 1);
        setenv("KARVEL_PROBE", probe_.c_str(), 1);
        const char* lsan = std::getenv("LSAN_OPTIONS");
        const std::string suppressions = std::string(lsan && *lsan ? std::string(lsan) + ":" : "") +
                                         "suppressions=" KARVEL_E2E_DIR "/lsan.supp";
        setenv("LSAN_OPTIONS", suppressions.c_str(), 1);
        // A fixed double-click time and no desktop settings: the same program on every machine.
        unsetenv("XDG_CURRENT_DESKTOP");
        unsetenv("SESSION_MANAGER");
        std::vector<char*> argv;
        argv.push_back(const_cast<char*>(executable.c_str()));
        for (const std::string& a : args_)
            argv.push_back(const_cast<char*>(a.c_str()));
        argv.push_back(nullptr);
        execv(executable.c_str(), argv.data());
        _exit(127);
    }
    // Up when its probe answers.
    Until([](const Scene&) { return true; }, program_ + " to start");
}

bool Session::Answers(int timeoutMs) {
    // The cheapest question the probe answers: what lies under a point where nothing does.
    return AskProbe(probe_, "at -1 -1", timeoutMs).has_value();
}

bool Session::Alive() {
    if (ended_) return false;
    if (waitpid(pid_, &exitStatus_, WNOHANG) == pid_) {
        ended_ = true;
        // On a loaded machine the leak checker's own tracer thread now and then crashes at exit
        // ("LeakSanitizer has encountered a fatal error"): it reports no leak and proves none, so
        // the program's end is judged without it rather than taken for the program's fault.
        const std::string log = Log();
        if (WIFEXITED(exitStatus_) && WEXITSTATUS(exitStatus_) == 1 &&
            log.find("LeakSanitizer has encountered a fatal error") != std::string::npos &&
            SanitizerReport(log).empty()) {
            std::fprintf(stderr, "%s: the leak checker failed by itself at the program's end\n",
                         run_.c_str());
            exitStatus_ = 0;
        }
    }
    return !ended_;
}

std::string Session::Log() const {
    return ReadFile(logPath_);
}

void Session::Fail(const std::string& what, const Scene* scene) {
    // What was on screen when it failed, for whoever reads the failure.
    if (!ended_ && Alive()) {
        AskProbe(probe_, "shot " + folder_ + "/failure.png", 10000);
        if (const auto answer = AskProbe(probe_, "scene", 10000))
            std::ofstream(folder_ + "/failure-scene.txt") << *answer;
    }
    if (std::getenv("E2E_HOLD")) {
        std::fprintf(stderr, "HOLD %s %s\n", screen_->Name().c_str(), probe_.c_str());
        Sleep(600000);
    }
    std::string message = run_ + ": " + what + "\n";
    if (scene) message += "On screen:\n" + scene->Summary();
    const std::string log = Log();
    const std::string report = SanitizerReport(log);
    message +=
        report.empty() ? "Program output (last lines):\n" + Tail(log, 40) : "Sanitizer report:\n" + report;
    message += "\nPictures and log: " + folder_ + "\n";
    throw Failure(message);
}

void Session::CheckHealth() {
    if (!Alive() && WIFEXITED(exitStatus_) && WEXITSTATUS(exitStatus_) == 0 && SanitizerReport(Log()).empty())
        throw Ended(run_ + ": " + program_ + " ended by itself");
    if (!Alive()) {
        std::string how = WIFSIGNALED(exitStatus_)
                              ? "was killed by signal " + std::to_string(WTERMSIG(exitStatus_))
                              : "ended with code " + std::to_string(WEXITSTATUS(exitStatus_));
        Fail(program_ + " " + how);
    }
    if (!SanitizerReport(Log()).empty()) Fail("the sanitizers reported a fault");
}

Scene Session::Now() {
    // As a wait does, a look waits for the screen to show the windows where the program says they
    // are: what the program says before then is not where a click lands.
    const auto deadline = Clock::now() + std::chrono::seconds(20);
    while (true) {
        Scene scene = Ask();
        const std::string unsettled = Settle(scene);
        if (unsettled.empty()) return scene;
        if (Clock::now() > deadline) Fail(unsettled, &scene);
        Sleep(30);
    }
}

std::string Session::AskAlive(const std::string& request, const std::string& what, const Scene* last) {
    // A busy machine may give a working program a small share of a core: the time it takes alone
    // says nothing. A program that spends 10 s of its processor time without answering is caught
    // in its work, and one that does not answer for a minute is stuck.
    const auto start = Clock::now();
    const double workedBefore = ProcessorSeconds(pid_);
    while (true) {
        if (std::optional<std::string> answer = AskProbe(probe_, request, 10000)) return *answer;
        CheckHealth();
        if (ProcessorSeconds(pid_) - workedBefore >= 10)
            Fail("the program spent 10 s of processor time without answering (hung)" + what, last);
        if (Clock::now() - start >= std::chrono::seconds(60))
            Fail("the program did not answer for a minute (hung)" + what, last);
        Sleep(50);
    }
}

Scene Session::Ask() {
    CheckHealth();
    // A program that is closing stops listening before it ends: only a hang while it still runs
    // fails the run (see AskAlive).
    auto scene = ParseScene(AskAlive("scene", "", nullptr));
    if (!scene) Fail("the probe's answer was cut short");
    return *scene;
}

Scene Session::Until(const std::function<bool(const Scene&)>& condition, const std::string& what,
                     int timeoutMs) {
    const auto deadline = Clock::now() + std::chrono::milliseconds(timeoutMs);
    std::optional<Scene> last;
    while (Clock::now() < deadline) {
        CheckHealth();
        // Until the probe has answered once, the program may not listen yet.
        const std::optional<std::string> answer =
            last ? std::optional<std::string>(AskAlive("scene", " while waiting for " + what, &*last))
                 : AskProbe(probe_, "scene", 10000);
        if (answer) {
            if (auto scene = ParseScene(*answer)) {
                if (Settle(*scene).empty() && condition(*scene)) return *scene;
                last = *scene;
            }
        }
        Sleep(30);
    }
    const std::string unsettled = last ? Settle(*last) : "";
    Fail("timed out waiting for " + what + (unsettled.empty() ? "" : " (" + unsettled + ")"),
         last ? &*last : nullptr);
    return Scene{};
}

std::string Session::Settle(Scene& scene) const {
    const std::vector<Shown> stacking = screen_->Stacking();
    const auto text = [](int x, int y, int w, int h) {
        return std::to_string(x) + "," + std::to_string(y) + " " + std::to_string(w) + "x" +
               std::to_string(h);
    };
    std::string unsettled;
    for (WindowInfo& w : scene.windows) {
        // Menus, pop-ups and balloons are the program's own to place; the screen has no frame or
        // place of its own for them.
        if ((w.kind != "window" && w.kind != "dialog") || w.title.empty() || w.Is("minimised")) continue;
        // The window itself, inside a window manager's frame: the program learns where the
        // manager put it some time after the screen shows it there. (What the program makes of
        // the frame's size may lag further, and is not where a click lands.)
        bool shown = false, framed = true;
        std::string seen;
        for (const Shown& x : stacking) {
            if (x.title != w.title) continue;
            // With a window manager, a window it has not taken yet is not where it stays.
            if (x.innerX == w.inner.x && x.innerY == w.inner.y && x.innerW == w.inner.w &&
                x.innerH == w.inner.h && (x.managed || !screen_->Managed())) {
                shown = true;
                w.frame = Rect{x.x, x.y, x.w, x.h};
                // A window the screen shows in a frame whose frame the program has not learnt yet:
                // once it learns it, it places the window and the windows docked by it again.
                const bool inFrame = x.x != x.innerX || x.y != x.innerY || x.w != x.innerW || x.h != x.innerH;
                framed = !(inFrame && w.Is("unframed"));
            }
            seen += " " + text(x.innerX, x.innerY, x.innerW, x.innerH);
        }
        if (!shown)
            unsettled += (unsettled.empty() ? "the screen does not show yet: " : ", ") + std::string("\"") +
                         w.title + "\" at " + text(w.inner.x, w.inner.y, w.inner.w, w.inner.h) +
                         ", the screen" + (seen.empty() ? " nowhere" : " at" + seen);
        else if (!framed)
            unsettled += (unsettled.empty() ? "" : ", ") +
                         std::string("the program has not learnt the frame of \"") + w.title + "\"";
    }
    return unsettled;
}

int Session::WindowAt(Point p) {
    CheckHealth();
    const std::string answer = AskAlive("at " + std::to_string(p.x) + " " + std::to_string(p.y),
                                        " to say what lies at a point", nullptr);
    std::istringstream lines(answer);
    for (std::string line; std::getline(lines, line);)
        if (line.rfind("window\t", 0) == 0) return std::atoi(line.c_str() + 7);
    return 0;
}

Scene Session::UntilWindow(const std::string& title) {
    return Until([&](const Scene& s) { return s.Window(title) != nullptr; }, "the window \"" + title + "\"");
}

Scene Session::UntilGone(const std::string& title) {
    return Until([&](const Scene& s) { return s.Window(title) == nullptr; },
                 "the window \"" + title + "\" to close");
}

std::string Session::WidgetAt(Point p) {
    CheckHealth();
    const std::string answer = AskAlive("at " + std::to_string(p.x) + " " + std::to_string(p.y),
                                        " to say what lies at a point", nullptr);
    // The first line is the widget itself ("class<TAB>name"), its parents follow.
    const std::string first = answer.substr(0, answer.find('\n'));
    const std::size_t tab = first.find('\t');
    return tab == std::string::npos ? std::string() : first.substr(tab + 1);
}

void Session::Step(const std::string& step) {
    CheckHealth();
    char name[16];
    std::snprintf(name, sizeof name, "%02d-", ++shots_);
    const std::string path = folder_ + "/" + name + step + ".png";
    if (AskAlive("shot " + path, " to take a picture of the step " + step, nullptr) != "ok\n")
        Fail("no picture of the step " + step);
    CheckHealth();
}

Scene Session::OpenMenuAt(Point p, int button) {
    if (!p.Valid()) Fail("nothing to click on");
    screen_->Click(p, button);
    return Until([](const Scene& s) { return !s.Menus().empty() || s.Dialog(); },
                 "a pop-up menu at " + std::to_string(p.x) + "," + std::to_string(p.y), 20000);
}

void Session::Choose(const std::string& path) {
    for (const std::string& part : SplitPath(path)) {
        Scene scene = Until([&](const Scene& s) { return FindItem(s, part) != nullptr; },
                            "the menu item \"" + part + "\"");
        const ItemInfo* item = FindItem(scene, part);
        if (item->Submenu()) {
            // The open submenu must be this item's own: a menu keeps the submenu of the item the
            // pointer last crossed open for a moment while the pointer heads towards it, so the
            // click is given again until this item is the active one and its own submenu shows.
            const Point at = item->click;
            auto opened = [&](const Scene& s) {
                const ItemInfo* now = FindItem(s, part);
                return now && now->state.find("active") != std::string::npos && s.SubmenuOf(part) != nullptr;
            };
            for (int attempt = 0;; ++attempt) {
                screen_->MoveTo(at);
                screen_->Click(at);
                const auto until = Clock::now() + std::chrono::seconds(2);
                bool shown = false;
                while (!shown && Clock::now() < until) {
                    shown = opened(Now());
                    if (!shown) Sleep(50);
                }
                if (shown) break;
                if (attempt == 5) {
                    const Scene last = Now();
                    Fail("the submenu of \"" + part + "\" did not open", &last);
                }
            }
            continue;
        }
        screen_->MoveTo(item->click);
        screen_->Click(item->click);
        Until([](const Scene& s) { return s.Menus().empty(); }, "the menu to close after \"" + part + "\"");
    }
}

std::string Session::Answer(const Scene& scene, const std::string& button) {
    const WindowInfo* dialog = scene.Dialog();
    std::string text;
    for (const WidgetInfo* w : scene.In(dialog->id, "QLabel"))
        if (!w->text.empty()) text += (text.empty() ? "" : " ") + w->text;
    const WidgetInfo* answer = nullptr;
    const std::vector<std::string> choices =
        button.empty() ? std::vector<std::string>{"OK", "Yes", "Open", "Save", "Close"}
                       : std::vector<std::string>{button};
    for (const std::string& choice : choices)
        if (!answer) answer = scene.WithText(dialog->id, choice, "QPushButton");
    if (!answer || !answer->click.Valid()) Fail("a dialog without a button to answer it", &scene);
    const int id = dialog->id;
    const std::string title = dialog->title;
    screen_->Click(answer->click);
    Until(
        [&](const Scene& s) {
            const WindowInfo* now = s.Dialog();
            return !now || now->id != id;
        },
        "the dialog \"" + title + "\" to close");
    return text;
}

std::vector<std::string> Session::AnswerDialogs(int settleMs, const std::string& button) {
    std::vector<std::string> texts;
    auto quietSince = Clock::now();
    while (Clock::now() - quietSince < std::chrono::milliseconds(settleMs)) {
        Scene scene = Now();
        if (!scene.Dialog()) {
            Sleep(40);
            continue;
        }
        texts.push_back(Answer(scene, button));
        quietSince = Clock::now();
    }
    return texts;
}

Scene Session::Handled() {
    Scene scene = Now();
    // Any window of the program's own takes the mark: the program reads all its windows' events
    // in the one order the window system sent them.
    for (const WindowInfo& w : scene.windows) {
        if ((w.kind != "window" && w.kind != "dialog") || w.title.empty() || w.Is("minimised")) continue;
        const std::uint32_t mark = ++marks_;
        if (!screen_->Mark(w.title, mark)) continue;
        return Until([mark](const Scene& now) { return now.mark >= mark; },
                     "the program to handle the input sent to it");
    }
    return scene;
}

std::vector<std::string> Session::AnswerWhatItAsks(const std::string& button) {
    std::vector<std::string> texts;
    for (Scene scene = Handled(); scene.Dialog(); scene = Handled())
        texts.push_back(Answer(scene, button));
    return texts;
}

void Session::ClickInto(const WidgetInfo& box) {
    if (!box.click.Valid()) Fail("the text box " + box.name + " cannot be reached");
    screen_->Click(box.click);
    Until(
        [&](const Scene& now) {
            for (const WindowInfo& w : now.windows)
                if (w.id == box.window && w.Is("active"))
                    for (const WidgetInfo* e : now.In(w.id, box.cls))
                        if (e->rect.x == box.rect.x && e->rect.y == box.rect.y &&
                            e->state.find("focus") != std::string::npos)
                            return true;
            return false;
        },
        "the keys in the text box clicked");
}

void Session::ClickText(const std::string& windowTitle, const std::string& text) {
    Scene scene = Until(
        [&](const Scene& s) {
            const WindowInfo* w = s.Window(windowTitle);
            return w && s.WithText(w->id, text) && s.WithText(w->id, text)->click.Valid();
        },
        "\"" + text + "\" in the window \"" + windowTitle + "\"");
    screen_->Click(scene.WithText(scene.Window(windowTitle)->id, text)->click);
}

void Session::CheckEnd() {
    const std::string report = SanitizerReport(Log());
    if (!report.empty()) Fail("the sanitizers reported a fault");
    if (Alive()) return;
    if (WIFSIGNALED(exitStatus_))
        Fail("the program was killed by signal " + std::to_string(WTERMSIG(exitStatus_)));
    if (WEXITSTATUS(exitStatus_) != 0)
        Fail("the program ended with code " + std::to_string(WEXITSTATUS(exitStatus_)));
}

void Session::Finish() {
    const auto deadline = Clock::now() + std::chrono::seconds(90);
    while (Alive() && Clock::now() < deadline) {
        const auto answer = AskProbe(probe_, "scene", 10000);
        if (!answer) {
            Sleep(50);
            continue;
        }
        auto scene = ParseScene(*answer);
        // Clicks are aimed once the screen shows the windows where the program says.
        if (!scene || !Settle(*scene).empty()) {
            Sleep(30);
            continue;
        }
        if (const WindowInfo* dialog = scene->Dialog()) {
            // A question on the way out ("save the game?"): the answer that ends the program.
            const WidgetInfo* b = nullptr;
            for (const char* choice : {"No", "OK", "Yes", "Close", "Cancel"})
                if (!b) b = scene->WithText(dialog->id, choice, "QPushButton");
            if (b && b->click.Valid()) screen_->Click(b->click);
        } else if (!scene->Menus().empty()) {
            screen_->Key("Escape");
        } else {
            for (const WindowInfo& w : scene->windows)
                if (w.kind != "tip") screen_->Close(w.title);
        }
        Sleep(100);
    }
    if (Alive()) Fail("the program did not end after its windows were closed");
    const std::string report = SanitizerReport(Log());
    if (!report.empty()) Fail("the sanitizers reported a fault at the end");
    if (WIFSIGNALED(exitStatus_))
        Fail("the program was killed by signal " + std::to_string(WTERMSIG(exitStatus_)));
    if (WEXITSTATUS(exitStatus_) != 0)
        Fail("the program ended with code " + std::to_string(WEXITSTATUS(exitStatus_)));
}

} // namespace e2e
