/*
 * Shared test helpers that stand in for the platform's seams and build a throwaway program folder.
 * InstallQuietSeams gives every seam an answer that never waits. MessageRecorder and
 * QuestionScript each replace one handler while they live, and put back a quiet one when they end.
 * TempProgramFolder points the program folder at a fresh temporary directory, and the Lay* helpers
 * fill it with leftovers of cut-short writes for clean-up tests.
 */
#include "TestSupport.h"

#include "platform/Files.h"
#include "platform/Ini.h"
#include "platform/Seams.h"

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>
#include <utility>

namespace fs = std::filesystem;

namespace testsupport {

void InstallQuietSeams() {
    platform::SetMessageHandler([](const std::string&) {});
    platform::SetQuestionHandler([](const std::string&) { return false; });
    platform::SetChoiceHandler([](const std::string&) { return std::nullopt; });
    // The handler never returns, so no code under test runs past a program end.
    platform::SetEndHandler([](int code) { throw ProgramEnded{code}; });
    // Nothing waits for a person: a modal form is hidden at once, a pop-up menu or chooser is
    // dismissed, and no viewer is started.
    platform::SetModalHandler([](platform::Form&) {});
    platform::SetPopupHandler([](const platform::Menu&) { return std::string(); });
    platform::SetInputHandler([](const std::string&, const std::string&) { return std::nullopt; });
    platform::SetFileHandler([](bool, const platform::FileRequest&) { return std::nullopt; });
    platform::SetColourHandler([](platform::Colour) { return std::nullopt; });
    platform::SetDocumentHandler([](const std::string&) { return false; });
}

namespace {

// A static of its own function: a program's hook is set while its statics are built.
std::function<void()>& RecordingHook() {
    // Built on first use, so a hook set during another file's static initialisation finds it
    // ready.
    static std::function<void()> hook;
    return hook;
}

} // namespace

void OnEachRecording(std::function<void()> hook) {
    RecordingHook() = std::move(hook);
}

MessageRecorder::MessageRecorder() {
    // The hook runs before the recording handler is installed.
    if (RecordingHook()) RecordingHook()();
    platform::SetMessageHandler([this](const std::string& text) { messages_.push_back(text); });
}

MessageRecorder::~MessageRecorder() {
    // Restores a discarding handler, not whatever handler was there before.
    platform::SetMessageHandler([](const std::string&) {});
}

QuestionScript::QuestionScript(std::vector<bool> answers) : answers_(std::move(answers)) {
    platform::SetQuestionHandler([this](const std::string& text) {
        questions_.push_back(text);
        // Questions beyond the script answer no: with answers {true}, the first question gets yes
        // and the second no.
        if (questions_.size() > answers_.size()) return false;
        return static_cast<bool>(answers_[questions_.size() - 1]);
    });
}

QuestionScript::~QuestionScript() {
    platform::SetQuestionHandler([](const std::string&) { return false; });
}

TempProgramFolder::TempProgramFolder() {
    std::random_device rd;
    std::ostringstream name;
    // Two random draws in hex make two folders made at once unlikely to share a name.
    name << "karvel-test-" << std::hex << rd() << rd();
    fs::path p = fs::temp_directory_path() / name.str();
    fs::create_directories(p);
    // The canonical form resolves links in the temporary path, so Path() is the folder's resolved
    // absolute path.
    path_ = fs::canonical(p).string();
    platform::SetProgramFolder(path_);
    // Settings cached from an earlier folder would otherwise be served for this one.
    platform::IniClearCache();
}

TempProgramFolder::~TempProgramFolder() {
    platform::SetProgramFolder("");
    platform::IniClearCache();
    std::error_code ec;
    // The error_code overload keeps a failed removal from throwing out of the destructor.
    fs::remove_all(path_, ec);
}

void TempProgramFolder::Write(const std::string& relative, const std::string& bytes) const {
    fs::path p = fs::path(path_) / relative;
    fs::create_directories(p.parent_path());
    // Binary and truncating, so the file holds exactly `bytes`, replacing any earlier content.
    std::ofstream out(p, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

std::string TempProgramFolder::Read(const std::string& relative) const {
    std::ifstream in(fs::path(path_) / relative, std::ios::binary);
    // A missing file reads as an empty string, because the stream fails to open.
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

void TempProgramFolder::CopyIn(const std::string& source, const std::string& relativeTarget) const {
    fs::path from = fs::path(source).is_absolute() ? fs::path(source) : fs::path(FixturePath(source));
    fs::path to = fs::path(path_) / relativeTarget;
    // A folder is copied onto the target itself, so the target is created; a file needs only its
    // parent.
    fs::create_directories(fs::is_directory(from) ? to : to.parent_path());
    fs::copy(from, to, fs::copy_options::recursive | fs::copy_options::overwrite_existing);
}

std::vector<std::string> FileNamesIn(const TempProgramFolder& folder, const std::string& relative) {
    std::vector<std::string> names;
    std::error_code ec;
    // With an error code, a missing folder yields no names instead of throwing.
    for (const auto& entry : fs::directory_iterator(fs::path(folder.Path()) / relative, ec))
        names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

namespace {

// What a write the program was ended in the middle of leaves behind in a folder of the program
// folder ("" the folder itself): the atomic writer's own temporary file, whatever form it gives it.
std::string CutShort(const TempProgramFolder& folder, const std::string& relative, const std::string& file) {
    // The temporary file is found by difference: the name in the listing after the write that was
    // not there before.
    const std::vector<std::string> before = FileNamesIn(folder, relative);
    platform::AbandonNextAtomicWrites();
    platform::WriteFileAtomic(folder.Path() + "/" + relative + "/" + file, "half a file");
    for (const std::string& name : FileNamesIn(folder, relative))
        if (std::find(before.begin(), before.end(), name) == before.end()) return name;
    // Empty when the write left no new file.
    return std::string();
}

// Everything in the folder but `young` dates from five minutes ago.
void AgeAllBut(const TempProgramFolder& folder, const std::string& relative, const std::string& young) {
    // Ages each entry by setting its write time five minutes back.
    for (const std::string& name : FileNamesIn(folder, relative))
        if (name != young)
            fs::last_write_time(fs::path(folder.Path()) / relative / name,
                                fs::file_time_type::clock::now() - std::chrono::minutes(5));
}

} // namespace

std::vector<std::string> LayBesideSaves(const TempProgramFolder& folder) {
    fs::create_directories(fs::path(folder.Path()) / "save");
    CutShort(folder, "save", "turn 3.save");
    CutShort(folder, "save", "direct.save.data.1");
    const std::string underWay = CutShort(folder, "save", "turn 4.save");
    // Only the first two cut-short files (turn 3 and direct data) are absent here, so they are the
    // ones the clean-up must remove.
    std::vector<std::string> kept = {underWay, CutShort(folder, "save", "turn 5.game")};
    for (const char* name :
         {"x.save.backup", "x.save.2024Q1", "x.save.bak", "x.save.aB3xY9", "direct.save.data.0"}) {
        folder.Write(std::string("save/") + name, "a copy the player keeps");
        kept.push_back(name);
    }
    // The write under way keeps a current time, unlike every other entry.
    AgeAllBut(folder, "save", underWay);
    std::sort(kept.begin(), kept.end());
    return kept;
}

Leftovers LayBesideProgram(const TempProgramFolder& folder) {
    Leftovers files;
    for (const char* written : {"Half.game", "usercat.dat", "direct.ini"})
        files.removed.push_back(CutShort(folder, "", written));
    // Kept although cut short: it is the one left young by AgeAllBut below.
    const std::string underWay = CutShort(folder, "", "Fresh.game");
    files.kept.push_back(underWay);
    for (const char* name : {"Half.game.backup", "usercat.dat.old", "Half.game.aB3xY9", "notes.txt"}) {
        folder.Write(name, "a file the player keeps");
        files.kept.push_back(name);
    }
    AgeAllBut(folder, "", underWay);
    return files;
}

std::string FixturePath(const std::string& name) {
    // Joined with "/" on every system.
    return std::string(KARVEL_FIXTURES) + "/" + name;
}

} // namespace testsupport
