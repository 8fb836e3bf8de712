// The program folder and the files beside the program. Paths in the model keep their Windows
// form ("folder\dir\name"); only this unit turns them into real file names, matching every
// component without regard to case and never leaving the program folder.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace platform {

// The folder everything "beside the program" lives in, as ANSI text without a closing
// separator: the folder named by KARVEL_HOME when it is set, else the executable's folder.
std::string ProgramFolder();

// Tests point the program folder at a temporary folder; "" goes back to the default.
void SetProgramFolder(const std::string& ansiFolder);

// The real (UTF-8) file name of a model path. "\" and "/" both separate components and each
// component is matched without regard to case; components that do not exist yet keep the
// spelling given. A relative path starts at the program folder. Refused (nullopt) when the
// path would leave the program folder: an absolute path elsewhere, a ".." component, or a
// link inside the folder that leads outside it.
std::optional<std::string> ResolvePath(const std::string& path);

// Like ResolvePath, for a file the user chose anywhere with a file chooser.
std::optional<std::string> ResolveUserPath(const std::string& path);

// True when the path names a regular, visible file (not a folder); "*" and "?" in the last
// component match any name. "" is false without touching the file system.
bool IsRegularFile(const std::string& path);

// The whole content of a file; nullopt when it cannot be read or lies outside the program folder.
std::optional<std::string> ReadFileBytes(const std::string& path);

// What one look at a file tells: whether it is a regular file, its size, and its last change in
// nanoseconds since 1970 (UTC).
struct FileStamp {
    bool regular = false;
    std::uintmax_t size = 0;
    std::int64_t modifiedNs = 0;
};

// The stamp of a real (UTF-8) file name, following links; `regular` is false when there is no
// regular file by that name.
FileStamp StampOfFile(const std::string& realPath);

// ReadFileBytes for a real (UTF-8) file name that ResolvePath gave, for a caller that resolved
// the path already. `stamp`, when given, receives the stamp of the very file that was opened,
// taken before its bytes were read: a change during the read leaves a later stamp on disk. A
// regular file that cannot be read gives nullopt with `regular` true.
std::optional<std::string> ReadResolvedFileBytes(const std::string& realPath, FileStamp* stamp = nullptr);

// For tests: the next `count` reads (ReadFileBytes, ReadResolvedFileBytes, SequentialFile::Open)
// fail as for a file that exists but cannot be read (a permission, a disk fault), whoever runs the
// tests.
void FailNextFileReads(int count = 1);

// A file read from its start a piece at a time: what is passed over is not read at all, so that a
// reader that keeps a few bytes of each long text in a file costs neither the memory of the whole
// file nor the reading of it.
class SequentialFile {
  public:
    SequentialFile() = default;
    ~SequentialFile();
    SequentialFile(const SequentialFile&) = delete;
    SequentialFile& operator=(const SequentialFile&) = delete;

    // Opens a regular file as ReadFileBytes would read it; false when it cannot be read.
    bool Open(const std::string& path);
    // The size the file had when opened, and how much of it is still ahead.
    std::uintmax_t Size() const { return size_; }
    std::uintmax_t Left() const { return size_ - pos_; }
    // Copies the next n bytes / passes over them. False when the file gives fewer than n (it
    // shrank since it was opened, or the system failed to read it); Failed() then stays true.
    bool Read(char* out, std::size_t n);
    bool Skip(std::size_t n);
    bool Failed() const { return failed_; }

  private:
    bool Fill();
    bool Fail() {
        failed_ = true;
        return false;
    }

    int fd_ = -1;
    std::vector<char> buffer_;
    std::size_t begin_ = 0, end_ = 0; // the bytes of buffer_ not taken yet
    std::uintmax_t size_ = 0, pos_ = 0;
    bool failed_ = false;
};

// Writes a file through a temporary file renamed over the old one, so that a failed write
// leaves the old file whole. The temporary file is the file's name, ".karvel-write-" and six
// letters or digits, a form of the program's own. False when the path is refused or the write
// fails.
bool WriteFileAtomic(const std::string& path, const std::string& bytes);
// The same, telling on a failure why the system refused the write, as words a message can end
// with ("there is no space left on the disk", "there is no permission to write there").
bool WriteFileAtomic(const std::string& path, const std::string& bytes, std::string& failure);

// Removes the temporary files that atomic writes of files matching the pattern (such as "*.save")
// left in a folder when the program was ended during the write: such a file is never listed and
// would stay for ever. Only the atomic writer's own form is taken, whatever else lies beside the
// files, and only files older than a minute go, so that another copy's write under way is left
// alone. The number removed.
int RemoveStaleAtomicWrites(const std::string& folder, const std::string& pattern);
// The same for the files of several patterns, in one pass over the folder.
int RemoveStaleAtomicWrites(const std::string& folder, const std::vector<std::string>& patterns);

// For tests: the next `count` atomic writes stop as a program ended during the write does: the
// temporary file stays, the file is not replaced, and the write fails.
void AbandonNextAtomicWrites(int count = 1);
// For tests: the next `count` atomic writes fail as the system fails a write with the error
// number `error` (a full disk, a folder without the right to write), the old file untouched.
void FailNextAtomicWrites(int error, int count = 1);

// The size of a regular file and its last change in local time as "YYYY-MM-DD hh:mm:ss";
// nullopt when it is not a regular file of the program folder.
struct FileFacts {
    std::uintmax_t size = 0;
    std::string modified;
};
std::optional<FileFacts> FileStatus(const std::string& path);

// Deletes a regular file of the program folder; false when it cannot.
bool RemoveFile(const std::string& path);

// Names (ANSI) of the regular files in a folder whose names match a pattern such as "*.game",
// without regard to case, sorted without regard to case.
std::vector<std::string> ListFiles(const std::string& folder, const std::string& pattern);

// The names (ANSI) of the visible regular files directly in a folder given by its real (UTF-8)
// name, in no particular order; none when the folder cannot be read. One pass over the folder,
// for callers that look many names up in it.
std::vector<std::string> RegularFileNames(const std::string& realFolder);

// True when a name matches a pattern with "*" and "?", without regard to case.
bool WildcardMatch(const std::string& pattern, const std::string& name);

} // namespace platform
