// Helpers shared by the test programs: recorders for the platform's seams and a temporary
// program folder.
#pragma once

#include "platform/Twips.h"

#include <functional>
#include <ostream>
#include <string>
#include <vector>

namespace platform {
// A rectangle in a test's failure message: left,top widthxheight.
inline void PrintTo(const TwipRect& r, std::ostream* os) {
    *os << r.left << "," << r.top << " " << r.width << "x" << r.height;
}
} // namespace platform

namespace testsupport {

// Thrown by the recorded end of the program, so that the code under test stops there.
struct ProgramEnded {
    int code;
};

// Default seams for tests: messages go to stderr-free storage, questions answer no (Cancel where
// they offer it), the program's end throws ProgramEnded, and modal forms, pop-up menus and
// choosers never wait.
void InstallQuietSeams();

// Runs as each MessageRecorder starts. The programs above the platform make it forget the faults
// already shown (CommonTestSupport.cpp), so that each recording starts as a new game does; the
// platform's own tests have no such faults and link nothing of the shared helpers.
void OnEachRecording(std::function<void()> hook);

// Records every message shown while it lives.
class MessageRecorder {
  public:
    MessageRecorder();
    ~MessageRecorder();
    MessageRecorder(const MessageRecorder&) = delete;
    MessageRecorder& operator=(const MessageRecorder&) = delete;

    const std::vector<std::string>& Messages() const { return messages_; }
    void Clear() { messages_.clear(); }

  private:
    std::vector<std::string> messages_;
};

// Answers yes/no questions from a script while it lives, recording the questions.
class QuestionScript {
  public:
    explicit QuestionScript(std::vector<bool> answers);
    ~QuestionScript();
    QuestionScript(const QuestionScript&) = delete;
    QuestionScript& operator=(const QuestionScript&) = delete;

    const std::vector<std::string>& Questions() const { return questions_; }

  private:
    std::vector<bool> answers_;
    std::vector<std::string> questions_;
};

// A fresh, empty program folder for one test; removed with everything in it afterwards.
class TempProgramFolder {
  public:
    TempProgramFolder();
    ~TempProgramFolder();
    TempProgramFolder(const TempProgramFolder&) = delete;
    TempProgramFolder& operator=(const TempProgramFolder&) = delete;

    // The folder's path (UTF-8, equal to its ANSI form for our temporary names).
    const std::string& Path() const { return path_; }
    // Writes a file below the folder, creating its folders; `relative` uses "/".
    void Write(const std::string& relative, const std::string& bytes) const;
    std::string Read(const std::string& relative) const;
    // Copies a file or folder of tests/fixtures (or any absolute path) into the folder.
    void CopyIn(const std::string& source, const std::string& relativeTarget) const;

  private:
    std::string path_;
};

// The names of the files directly in a folder below the program folder ("/" separates), sorted.
std::vector<std::string> FileNamesIn(const TempProgramFolder& folder, const std::string& relative);

// Lays beside the saves of a program folder what the clean-up of cut-short writes meets there, all
// but one a minute old and more: the temporary files of a save and of a game received in direct
// play that the program was ended in the middle of, one of another copy's save under way, one of a
// definition's write, the last game received, and the player's own copies with names such as
// "x.save.backup" or "x.save.2024Q1". Returns the names the clean-up must leave: all but the first
// two.
std::vector<std::string> LayBesideSaves(const TempProgramFolder& folder);

// The files beside the program (paths relative to the program folder) that the clean-up of
// cut-short writes must remove, and those it must leave.
struct Leftovers {
    std::vector<std::string> removed, kept;
};
// Lays directly beside the program what the clean-up meets there: the temporary files of a
// definition's, a category list's and a settings file's writes cut short a minute ago and more,
// one of a definition's write under way, and the player's own files with names like them
// ("Half.game.backup", "usercat.dat.old").
Leftovers LayBesideProgram(const TempProgramFolder& folder);

// A file of tests/fixtures, whole.
std::string FixturePath(const std::string& name);

} // namespace testsupport
