// A player's drag as it reaches the real program: the release build of Karvel on a virtual X
// screen of its own (Xvfb), a card pressed and moved by the X server's own input events (XTEST).
// Two programs run side by side on the same table but for its pictures: 500 cards of 200x280 from
// 52 BMP files, or 500 of the bundled 71x96 cards, at the same places on the same felt (a grid in
// which each big card overlaps its neighbours by three quarters of its width and seven eighths of
// its height). The card pressed, raised over the others, lies over some 80 big cards or 14 small
// ones. A step moves the pointer by a few pixels, back and forth, and lasts from the motion event
// to the first damage of the screen it causes: the program has then taken the event, moved the
// card, painted the table where it changed and sent the pixels to the screen. Each timed figure is
// the median of a batch of steps; the program's CPU time (all its threads) a step shows beside it.
// The batches of the two programs take turns within every iteration, and a repetition's figure is
// the ratio of each side's best batch (see TimeInTurns). Both programs run on one processor and
// both X servers on another (see Placement).
// Limit: the big-card step at most 1.5 times the small-card step, the cost following the area the
// step changes rather than the size of the card's frame or the cards under it.
#include "BenchSupport.h"

#include "../tests/controls/TestImages.h"

#include "Session.h"
#include "Table.h"
#include "platform/Picture.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <string>
#include <tuple>
#include <vector>

#include <dirent.h>
#include <poll.h>
#include <sched.h>

// Last: Xlib's macros (None, Status, ...) must not meet the headers above.
#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>
#include <X11/extensions/Xdamage.h>

namespace {

constexpr platform::Colour kMagenta = platform::MakeColour(255, 0, 255);
constexpr int kColumns = 25;
constexpr int kRows = 20;
constexpr int kCards = kColumns * kRows;
// The felt both tables lie on, in pixels; the big cards' grid fills it but for a margin.
constexpr int kFeltWidth = 1480, kFeltHeight = 1040;
constexpr int kMargin = 40;
constexpr int kStepX = (kFeltWidth - 2 * kMargin - 200) / (kColumns - 1);
constexpr int kStepY = (kFeltHeight - 2 * kMargin - 280) / (kRows - 1);
// The card pressed, whole in the part of the table the window shows as it opens (its top left).
constexpr int kDragged = 4 * kColumns + 6 + 1;
constexpr int kScreenWidth = 1280, kScreenHeight = 1024;
// A step's motion, each way, in pixels.
constexpr int kStepPixels = 4;
constexpr int kStepsPerBatch = 15;
constexpr int kStepTimeoutMs = 5000;

using Clock = std::chrono::steady_clock;

// The CPU time in seconds that the process's threads have spent so far, read from the scheduler's
// own figures (nanoseconds, unlike the clock ticks of /proc/<pid>/stat).
double ProcessCpuSeconds(pid_t pid) {
    const std::string tasks = "/proc/" + std::to_string(pid) + "/task";
    double total = 0;
    DIR* dir = opendir(tasks.c_str());
    if (!dir) return 0;
    while (const dirent* entry = readdir(dir)) {
        if (entry->d_name[0] == '.') continue;
        std::ifstream in(tasks + "/" + entry->d_name + "/schedstat");
        unsigned long long running = 0;
        if (in >> running) total += static_cast<double>(running) * 1e-9;
    }
    closedir(dir);
    return total;
}

// The processors the two sides run on: every thread of each program on the first that this
// benchmark may use, each X server on the second (none where it may use only one). Left to the
// scheduler, a program's threads (the main one and the reader of its X connection) run on one
// core or on two, and move at the scheduler's own moments, one program at a time: apart, each X
// event wakes a thread on the other core, and a step took up to twice the processor time. On two
// busy cores the two programs went in and out of that state each on its own, and the ratio of one
// run's stretches of a thousand steps went from 0.7 to 2.4. Placed alike, the two sides meet the
// same costs (a step still goes from the X server to the program and back across two cores), and
// the ratio held at 1.1 to 1.25 there, as it did with programs and servers all on one core.
struct Placement {
    int program = -1;
    int server = -1;
};

Placement PlacementOf() {
    cpu_set_t allowed;
    CPU_ZERO(&allowed);
    if (sched_getaffinity(0, sizeof allowed, &allowed) != 0) return {};
    std::vector<int> cpus;
    for (int cpu = 0; cpu < CPU_SETSIZE && cpus.size() < 2; ++cpu)
        if (CPU_ISSET(cpu, &allowed)) cpus.push_back(cpu);
    if (cpus.size() < 2) return {};
    return {cpus[0], cpus[1]};
}

// Every thread of the process on the processor alone; the threads it starts later inherit it.
void PinProcess(pid_t pid, int cpu) {
    cpu_set_t one;
    CPU_ZERO(&one);
    CPU_SET(cpu, &one);
    const std::string tasks = "/proc/" + std::to_string(pid) + "/task";
    DIR* dir = opendir(tasks.c_str());
    if (!dir) return;
    while (const dirent* entry = readdir(dir)) {
        if (entry->d_name[0] == '.') continue;
        sched_setaffinity(static_cast<pid_t>(std::atoi(entry->d_name)), sizeof one, &one);
    }
    closedir(dir);
}

// The screen's damage, as the X server reports it to a client of its own: drawing anywhere on the
// screen, by any program, makes the damage non-empty and sends one event.
class DamageWatch {
  public:
    explicit DamageWatch(const std::string& name) {
        display_ = XOpenDisplay(name.c_str());
        if (!display_) throw e2e::Failure("cannot open the display " + name);
        int error = 0;
        if (!XDamageQueryExtension(display_, &eventBase_, &error))
            throw e2e::Failure("the X server has no damage extension");
        damage_ = XDamageCreate(display_, DefaultRootWindow(display_), XDamageReportNonEmpty);
        XSync(display_, False);
    }
    ~DamageWatch() {
        XDamageDestroy(display_, damage_);
        XCloseDisplay(display_);
    }
    DamageWatch(const DamageWatch&) = delete;
    DamageWatch& operator=(const DamageWatch&) = delete;

    // Moves the pointer to the point and waits for the first damage after it: the time between
    // the two in seconds, or a negative number when no damage came.
    double MoveAndWait(e2e::Point p) {
        Forget();
        const auto start = Clock::now();
        XTestFakeMotionEvent(display_, 0, p.x, p.y, CurrentTime);
        XFlush(display_);
        if (!WaitForDamage(kStepTimeoutMs)) return -1;
        return std::chrono::duration<double>(Clock::now() - start).count();
    }

    // Waits until the screen has shown no change for the time.
    void Settle(int quietMs) {
        do
            Forget();
        while (WaitForDamage(quietMs));
    }

  private:
    // Empties the damage, so that the next drawing reports again, and drops what came before.
    void Forget() {
        XDamageSubtract(display_, damage_, 0, 0);
        XSync(display_, False);
        while (XPending(display_) > 0) {
            XEvent event;
            XNextEvent(display_, &event);
        }
    }

    bool WaitForDamage(int timeoutMs) {
        const auto deadline = Clock::now() + std::chrono::milliseconds(timeoutMs);
        while (true) {
            while (XPending(display_) > 0) {
                XEvent event;
                XNextEvent(display_, &event);
                if (event.type == eventBase_ + XDamageNotify) return true;
            }
            const auto left =
                std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
            if (left <= 0) return false;
            pollfd connection{ConnectionNumber(display_), POLLIN, 0};
            poll(&connection, 1, static_cast<int>(left));
        }
    }

    Display* display_ = nullptr;
    Damage damage_ = 0;
    int eventBase_ = 0;
};

// The files of a table laid into a program folder: the game's definition and its pictures.
using Files = std::map<std::string, std::string>;

// A picture stretched to the size, as a BMP file's bytes.
std::string StretchedBmp(const std::string& path, int width, int height) {
    const platform::Picture picture = *platform::Picture::Load(path);
    platform::Picture large(width, height, kMagenta);
    large.Stretch(0, 0, width, height, picture, 0, 0, picture.Width(), picture.Height(),
                  platform::StretchMode::ColourOnColour);
    return testimages::BmpOf(large);
}

// The definition of a table of kCards cards of the 52 faces (named as the bundled card game names
// them, with the extension given) in the folder, each starting on the table at its place in the
// grid, on the felt "felt.bmp".
std::string Definition(const std::string& folder, const std::string& extension,
                       const std::vector<std::string>& faces) {
    std::string text = "[GAME]\r\nname=Drag\r\nplayers=2\r\ncommon_decks=1\r\ndirectory=" + folder +
                       "\r\nexternal_hand=FALSE\r\ntransparentColor=255,0,255\r\ndesktop=felt.bmp\r\n"
                       "[PLAYER 1]\r\nname=One\r\n[PLAYER 2]\r\nname=Two\r\n"
                       "[COMMON 1]\r\nname=Deck\r\nsplit=FALSE\r\ndeckSize=" +
                       std::to_string(kCards) + "\r\nimg_back=back" + extension + "\r\nimg_discard=empty" +
                       extension + "\r\ndeal=0\r\ntransparentColor=255,0,255\r\n";
    for (int k = 1; k <= kCards; ++k)
        text += "card" + std::to_string(k) + "=" + faces[static_cast<std::size_t>(k - 1) % faces.size()] +
                extension + ",ON_PLAY,,K" + std::to_string(k) + ",\r\n";
    text += "[setup default]\r\n";
    for (int k = 1; k <= kCards; ++k) {
        const int left = kMargin + (k - 1) % kColumns * kStepX, top = kMargin + (k - 1) / kColumns * kStepY;
        text += "deckindex" + std::to_string(k) + "=" + std::to_string(top * 15) + "," +
                std::to_string(left * 15) + ",0\r\n";
    }
    return text;
}

// Both tables' files: "Big.game" with its pictures in "big", "Small.game" on the bundled cards.
void MakeTables(Files& big, Files& small) {
    benchsupport::TempFolder folder;
    const std::vector<std::string> cards = benchsupport::CopyBundledDeck(folder);
    std::vector<std::string> faces;
    for (const std::string& card : cards) {
        const std::string name = card.substr(card.find('\\') + 1);
        faces.push_back(name.substr(0, name.find('.')));
        big["big/" + faces.back() + ".bmp"] = StretchedBmp(card, 200, 280);
    }
    for (const char* name : {"back", "empty"})
        big[std::string("big/") + name + ".bmp"] =
            StretchedBmp(std::string("cards\\") + name + ".gif", 200, 280);
    std::filesystem::copy_file(std::filesystem::path(KARVEL_GAMES) / "parlour" / "felt.jpg",
                               folder.Path() / "felt.jpg");
    const std::string felt = StretchedBmp("felt.jpg", kFeltWidth, kFeltHeight);
    big["big/felt.bmp"] = felt;
    small["parlour/felt.bmp"] = felt;
    big["Big.game"] = Definition("big", ".bmp", faces);
    small["Small.game"] = Definition("parlour", ".gif", faces);
}

// One program on its table, its card pressed, and the screen's damage watched.
struct Drag {
    std::unique_ptr<e2e::Session> session;
    std::unique_ptr<DamageWatch> damage;
    e2e::Point at;
    int step = 0;
    // The program's CPU time a step, one figure a repetition.
    std::vector<double> cpu;
};

Drag g_big, g_small;

void Start(Drag& drag, const std::string& run, const std::string& game, const Files& files) {
    drag.session =
        std::make_unique<e2e::Session>(run, "Karvel", std::vector<std::string>{game}, kScreenWidth,
                                       kScreenHeight, false, [&](const std::string& home) {
                                           for (const auto& [name, bytes] : files) {
                                               const std::filesystem::path file =
                                                   std::filesystem::path(home) / name;
                                               std::filesystem::create_directories(file.parent_path());
                                               std::ofstream(file, std::ios::binary) << bytes;
                                           }
                                       });
    e2e::Session& s = *drag.session;
    const std::string tag = std::to_string(kDragged);
    const auto pressable = [&](const e2e::Scene& scene) -> const e2e::WidgetInfo* {
        const e2e::WindowInfo* table = e2e::TableWindow(scene);
        if (!table || scene.Dialog() || scene.NamedLike("crd(").size() < static_cast<std::size_t>(kCards))
            return nullptr;
        for (const e2e::WidgetInfo* card : scene.NamedLike("crd("))
            if (card->tag == tag && card->window == table->id && card->click.Valid()) return card;
        return nullptr;
    };
    const e2e::Scene scene = s.Until([&](const e2e::Scene& now) { return pressable(now) != nullptr; },
                                     "the table with its " + std::to_string(kCards) + " cards");
    drag.at = pressable(scene)->click;
    if (const Placement placement = PlacementOf(); placement.program >= 0) {
        PinProcess(s.Pid(), placement.program);
        PinProcess(s.Input().ServerPid(), placement.server);
    }
    drag.damage = std::make_unique<DamageWatch>(s.Input().Name());
    s.Input().MoveTo(drag.at);
    drag.damage->Settle(300);
    s.Input().Press(1);
    drag.damage->Settle(300);
    s.Step("pressed");
    // A step's damage is the card's: the card follows the pointer there and back.
    const auto place = [&] {
        // The card points into the scene: the scene lives while it is read.
        const e2e::Scene now = s.Now();
        const e2e::WidgetInfo* card = pressable(now);
        if (!card) throw e2e::Failure(run + ": the card dragged is gone");
        return card->rect;
    };
    const e2e::Rect before = place();
    for (const int d : {kStepPixels, 0}) {
        if (drag.damage->MoveAndWait(e2e::Point{drag.at.x + d, drag.at.y + d}) < 0)
            throw e2e::Failure(run + ": the screen did not change as the card was dragged");
        const e2e::Rect now = place();
        if (now.x != before.x + d || now.y != before.y + d)
            throw e2e::Failure(run + ": the card did not follow the pointer");
    }
}

// A batch of steps of the drag: its median step, and the program's CPU time a step added to the
// drag's figures of this repetition; below 0 when a step reached no screen.
double BatchMedian(Drag& drag, double& cpu) {
    std::vector<double> steps(kStepsPerBatch);
    const pid_t pid = drag.session->Pid();
    const double cpuBefore = ProcessCpuSeconds(pid);
    for (double& step : steps) {
        const int d = (drag.step++ % 2 == 0) ? kStepPixels : 0;
        step = drag.damage->MoveAndWait(e2e::Point{drag.at.x + d, drag.at.y + d});
        if (step < 0) return step;
    }
    cpu += (ProcessCpuSeconds(pid) - cpuBefore) / kStepsPerBatch;
    std::nth_element(steps.begin(), steps.begin() + kStepsPerBatch / 2, steps.end());
    return steps[kStepsPerBatch / 2];
}

double Median(std::vector<double> values) {
    if (values.empty()) return 0;
    std::sort(values.begin(), values.end());
    const std::size_t n = values.size();
    return n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

// A batch of steps of the big card and one of the small card in turns (each goes first every
// other iteration): the two programs meet the same moments of the machine. The ratio of their
// best batches' median steps in the repetition is its figure (see TimeInTurns).
void DragInTurns(benchmark::State& state) {
    double best[2] = {0, 0}, cpu[2] = {0, 0};
    Drag* drags[2] = {&g_big, &g_small};
    int round = 0;
    for (auto _ : state) {
        double both = 0;
        for (int k = 0; k < 2; ++k) {
            const int side = (round + k) % 2;
            const double step = BatchMedian(*drags[side], cpu[side]);
            if (step < 0) {
                state.SkipWithError("a step of the drag reached no screen");
                return;
            }
            if (round == 0 || step < best[side]) best[side] = step;
            both += step;
        }
        ++round;
        state.SetIterationTime(both);
    }
    const double n = static_cast<double>(state.iterations());
    for (int side = 0; side < 2; ++side)
        drags[side]->cpu.push_back(cpu[side] / n);
    state.counters[benchsupport::kTurnsRatio] = best[0] / best[1];
    state.counters["timed"] = best[0];
    state.counters["baseline"] = best[1];
}
BENCHMARK(DragInTurns)->Unit(benchmark::kMicrosecond)->UseManualTime()->Iterations(4);

} // namespace

int main(int argc, char** argv) {
    benchsupport::MessageLog log;
    // The two programs' pictures and logs go into a folder of the benchmark's own.
    e2e::SetTestName("RealDragBench");
    Files big, small;
    {
        benchsupport::OffscreenTable screen(argc, argv, 10, 10);
        MakeTables(big, small);
    }
    try {
        Start(g_big, "real-drag-big", "Big.game", big);
        Start(g_small, "real-drag-small", "Small.game", small);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "%s\n", e.what());
        return 1;
    }

    benchsupport::Initialize(argc, argv, 15);
    benchsupport::MedianReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    std::vector<benchsupport::Ratio> ratios;
    benchsupport::AddTurnsRatio(
        ratios, reporter,
        "real drag step (X motion to screen damage) of a 200x280 card over 500 such cards / of a 71x96 card",
        "DragInTurns", 1.5);
    for (const auto& [name, counter, drag] :
         {std::tuple{"big card", "timed", &g_big}, {"small card", "baseline", &g_small}})
        if (const double wall = reporter.CounterMedian("DragInTurns", counter); wall > 0)
            std::printf(
                "%s: median %.0f us a step from the motion to the screen, %.0f us of the program's CPU\n",
                name, wall * 1e6, Median(drag->cpu) * 1e6);
    for (Drag* drag : {&g_big, &g_small}) {
        drag->session->Input().Release(1);
        drag->damage.reset();
        drag->session.reset();
    }
    return benchsupport::Finish(ratios, reporter, log);
}
