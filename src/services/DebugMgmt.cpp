/*
 * Appends lines to debug.log and routes surviving faults there while the current game's [GAME]
 * debug is TRUE. A cached setting, tied to the game file it was read from, decides this; it is
 * read on first use or when the game file changes, and ReadDebugSetting refreshes it.
 * InstallDebugErrorLogger chains onto the previous error logger, so with debugging off, faults go
 * to that logger, or to stderr if there is none.
 */
#include "services/DebugMgmt.h"

#include "common/FaultMessages.h"
#include "common/Numbers.h"
#include "platform/Codec.h"
#include "platform/Files.h"
#include "platform/Seams.h"
#include "state/HandMgmt.h"
#include "state/Helpers.h"
#include "state/TableState.h"

#include <chrono>
#include <cstdio>
#include <ctime>
#include <fstream>
#include <memory>

namespace {

std::string TimeOfDay() {
    const std::time_t now = std::chrono::system_clock::to_time_t(std::chrono::system_clock::now());
    std::tm local{};
    localtime_r(&now, &local);
    char text[16];
    // The time has the form HH:MM:SS in local time, which fits the 16-byte buffer with room to
    // spare.
    std::snprintf(text, sizeof text, "%02d:%02d:%02d", local.tm_hour, local.tm_min, local.tm_sec);
    return text;
}

std::string Bounded(const std::string& text) {
    if (text.size() <= kDebugTextLimit) return text;
    // A text of 300 bytes is written as its first 256 bytes followed by " ... (300 bytes)".
    return text.substr(0, kDebugTextLimit) + " ... (" + std::to_string(text.size()) + " bytes)";
}

// Debug mode read without the directive's message, and once per game: what asks for it runs on
// every received buffer, mouse move or fault (a flood of them must not read the file each time),
// and a bad value would repeat the message each time.
struct DebugSetting {
    std::string file;
    bool read = false;
    bool on = false;
};
DebugSetting g_debug;

bool DebugSwitchOn() {
    // With no game in use, debugging is off and the cache is left as it is.
    if (CurrentGameFile.empty()) return false;
    // The file is read again only on first use or when another game file is in use.
    if (!g_debug.read || g_debug.file != CurrentGameFile) ReadDebugSetting();
    return g_debug.on;
}

} // namespace

void ReadDebugSetting() {
    // The value is compared in upper case, so "true" also turns debugging on; any other value
    // turns it off.
    g_debug = DebugSetting{CurrentGameFile, true,
                           !CurrentGameFile.empty() &&
                               platform::AnsiUpper(GetIni("GAME", "debug", CurrentGameFile)) == "TRUE"};
}

bool IsDebugMode() {
    // Reads the directive on each call instead of using the cache.
    return !CurrentGameFile.empty() && GetBoolDirective("GAME", "debug", false);
}

void DebugLog(const std::string& kind, const std::string& text) {
    if (!DebugSwitchOn()) return;
    const auto file = platform::ResolvePath("debug.log");
    if (!file) return;
    // The file is opened per line in append mode and closed at the end of scope; a path or stream
    // failure drops the line silently.
    std::ofstream out(*file, std::ios::binary | std::ios::app);
    if (!out) return;
    out << TimeOfDay() << " [" << kind << "] " << Bounded(text) << "\n";
}

void InstallDebugErrorLogger() {
    SetFaultLogReadable(DebugSwitchOn);
    // The logger it replaces keeps the faults of a session without debugging.
    auto previous = std::make_shared<platform::ErrorLogger>();
    *previous = platform::SetErrorLogger([previous](const std::string& text) {
        if (DebugSwitchOn()) {
            DebugLog("error", text);
        } else if (*previous) {
            (*previous)(text);
        } else {
            std::fprintf(stderr, "%s\n", text.c_str());
        }
    });
}

void CardDebugText(platform::Label& label, int element, const std::string& tag, int x, int y) {
    if (!DebugSwitchOn()) return;
    std::string text = "Crd index: " + std::to_string(element) + " - " + " deckIndex: " + tag;
    // The tag's leading number is taken as the card; a card Cards does not hold adds no marks.
    const std::int16_t card = LeadingInt16(tag);
    if (Cards.Contains(card)) {
        const CardRecord& record = Cards[card];
        if (IsCardInHand(static_cast<std::int16_t>(element), card)) text += " [hand]";
        if (record.faceShown) text += " [shown]";
        if (record.selectionMark != -1) text += " [selected]";
    }
    text += "[coord: " + std::to_string(x) + "," + std::to_string(y) + "]";
    label.SetCaption(text);
    label.SetVisible(true);
}
