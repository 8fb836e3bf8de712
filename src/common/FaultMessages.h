// Messages of faults that may repeat many times in one game: each fault shown once, then logged.
#pragma once

#include <functional>
#include <string>

// Shows the text the first time the fault it names (`fault`, a key of the caller's choosing: one
// missing file, one marker kind without a label) is met in a game; each later time says nothing,
// not even to the log. A broken picture on the table would otherwise be named every time it is
// drawn, and a definition's fault once per line it repeats. While a FaultBatch is open, only the
// first kShownFaultsPerBatch new faults raise a box; the others are logged and counted, and the
// batch's end says how many there were.
void ShowMsgOnce(const std::string& fault, const std::string& text);
// A game starts: every fault may show its message once again.
void ForgetShownFaults();

// The fault key of a file that is missing or cannot be shown: one per file, however its path is
// spelled (paths match without regard to case or to the kind of slash).
std::string FileFault(const std::string& path);

// A picture file the game names (a card's face, a pile, a marker, the table's board or felt) that
// is missing, or that is there but cannot be shown as a picture: named once a game, whichever part
// of the program reads it, in one wording ("File <path> not found", "File <path> cannot be shown
// as a picture") with the path written as the system writes paths.
void MissingFileFault(const std::string& path);
void UnshownPictureFault(const std::string& path);

inline constexpr int kShownFaultsPerBatch = 5;

// One set-up or load of a game, whose faults pile up: the first few are shown, and when the
// outermost open batch ends, one message tells how many more were only logged. Batches nest.
class FaultBatch {
  public:
    FaultBatch();
    ~FaultBatch();
    FaultBatch(const FaultBatch&) = delete;
    FaultBatch& operator=(const FaultBatch&) = delete;
};

// The message that ends a batch whose `more` faults were only logged; `readable` says whether
// the log they went to is the debug log beside the program (the game asks for it).
std::string MoreFaultsText(int more, bool readable);
// Tells whether logged faults reach the debug log beside the program; set by the program's
// debug log, which writes only for a game that asks for it. Without a test, they do not.
void SetFaultLogReadable(std::function<bool()> test);
