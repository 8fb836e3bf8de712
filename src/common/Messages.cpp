/*
 * Shows fault messages to the user, each fault key at most once until ForgetShownFaults empties
 * the set of keys already seen. FaultBatch objects nest and share one count: while any is open,
 * only kShownFaultsPerBatch new faults are shown and the rest go to the error log. When the
 * outermost batch closes, one message gives the number logged. That message's wording depends on
 * the test installed by SetFaultLogReadable.
 */
#include "common/Messages.h"

#include "common/FaultMessages.h"
#include "common/Helpers.h"

#include "platform/Codec.h"
#include "platform/Seams.h"

#include <algorithm>
#include <unordered_set>

namespace {

std::unordered_set<std::string>& ShownFaults() {
    static std::unordered_set<std::string> shown;
    return shown;
}

// The open batches, and what the outermost one has shown and only logged so far.
struct BatchState {
    int depth = 0;
    int shown = 0;
    int logged = 0;
};

BatchState& Batch() {
    static BatchState batch;
    return batch;
}

std::function<bool()>& ReadableTest() {
    static std::function<bool()> test;
    return test;
}

} // namespace

void ShowMsg(const std::string& text) {
    platform::ShowMessage(text);
}

void ShowMsgOnce(const std::string& fault, const std::string& text) {
    BatchState& batch = Batch();
    // A repeated fault returns here, before the batch counts change, so it is neither shown nor
    // counted as logged.
    if (!ShownFaults().insert(fault).second) return;
    if (batch.depth > 0 && batch.shown >= kShownFaultsPerBatch) {
        ++batch.logged;
        platform::LogError(text);
        return;
    }
    if (batch.depth > 0) ++batch.shown;
    ShowMsg(text);
}

void ForgetShownFaults() {
    ShownFaults().clear();
}

std::string FileFault(const std::string& path) {
    std::string key = platform::AnsiUpper(path);
    // Upper case and backslashes make "c:/a/b.png" and "C:\A\B.PNG" one key, "file C:\A\B.PNG".
    // Both file faults share it, so only the first shows for a path.
    std::replace(key.begin(), key.end(), '/', '\\');
    return "file " + key;
}

void MissingFileFault(const std::string& path) {
    ShowMsgOnce(FileFault(path), "File " + ShownPath(path) + " not found");
}

void UnshownPictureFault(const std::string& path) {
    ShowMsgOnce(FileFault(path), "File " + ShownPath(path) + " cannot be shown as a picture");
}

FaultBatch::FaultBatch() {
    BatchState& batch = Batch();
    // Only the outermost batch resets the counts, so inner batches share its limit.
    if (batch.depth++ == 0) batch.shown = batch.logged = 0;
}

FaultBatch::~FaultBatch() {
    BatchState& batch = Batch();
    // Closing an inner batch, or one that logged nothing, shows no message.
    if (--batch.depth > 0 || batch.logged == 0) return;
    const int more = batch.logged;
    batch.shown = batch.logged = 0;
    try {
        const std::function<bool()>& readable = ReadableTest();
        // With no test set, the log counts as unreadable, so the text tells how to turn on debug.
        ShowMsg(MoreFaultsText(more, readable && readable()));
    } catch (...) {
        // Nothing may leave a destructor; the faults themselves are in the log.
        platform::LogError("The count of faults not shown could not be shown");
    }
}

std::string MoreFaultsText(int more, bool readable) {
    const std::string count = std::to_string(more);
    std::string text = more == 1
                           ? "1 more missing or broken file or marker without a label was found"
                           : count + " more missing or broken files and markers without a label were found";
    const std::string them = more == 1 ? "it" : "them";
    if (readable) return text + ": the debug log lists " + them + ".";
    return text + ": the debug log lists " + them + " when the game's [GAME] section says debug=TRUE.";
}

void SetFaultLogReadable(std::function<bool()> test) {
    ReadableTest() = std::move(test);
}
