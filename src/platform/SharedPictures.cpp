// The shared pictures: a file decoded once for everyone who shows it while it stays as it is, at
// its own size or down to a side, with its see-through pixels painted in each key asked for.
#include "platform/Files.h"
#include "platform/Picture.h"
#include "platform/PictureReading.h"

#include <QImageReader>

#include <sys/stat.h>

#include <algorithm>
#include <map>
#include <unordered_map>
#include <vector>

namespace platform {

namespace {

// The picture with the pixels a file marks see-through painted in the key colour.
Picture PaintedSeeThrough(const Picture& picture, const std::vector<bool>& seeThrough, Colour key) {
    Picture painted = picture;
    const std::uint32_t pixel = Picture::PixelOf(key);
    for (int y = 0; y < painted.Height(); ++y) {
        std::uint32_t* row = painted.Row(y);
        const std::size_t first = static_cast<std::size_t>(y) * painted.Width();
        for (int x = 0; x < painted.Width(); ++x)
            if (seeThrough[first + static_cast<std::size_t>(x)]) row[x] = pixel;
    }
    return painted;
}

// Whether every pixel a file marks see-through shows the key colour already (as a GIF's
// transparent pixels show its transparent colour): the picture then serves that key as it is.
bool SeeThroughShows(const Picture& picture, const std::vector<bool>& seeThrough, Colour key) {
    const std::uint32_t pixel = Picture::PixelOf(key);
    for (int y = 0; y < picture.Height(); ++y) {
        const std::uint32_t* row = picture.Row(y);
        const std::size_t first = static_cast<std::size_t>(y) * picture.Width();
        for (int x = 0; x < picture.Width(); ++x)
            if (seeThrough[first + static_cast<std::size_t>(x)] && row[x] != pixel) return false;
    }
    return true;
}

// A decoded file, with what tells whether the file is still the one that was decoded. Where the
// file marks pixels see-through, the picture with them painted in each key asked for; no
// picture where the decoded one shows that key there already.
struct SharedFile {
    Picture picture;
    std::vector<bool> seeThrough;
    std::map<Colour, std::optional<Picture>> keyed;
    std::int64_t seconds = 0;
    std::int64_t nanoseconds = 0;
    std::int64_t size = 0;

    bool Shown() const {
        return picture.PixelsShared() || std::any_of(keyed.begin(), keyed.end(), [](const auto& k) {
                   return k.second && k.second->PixelsShared();
               });
    }
    bool SameStamp(const SharedFile& other) const {
        return seconds == other.seconds && nanoseconds == other.nanoseconds && size == other.size;
    }
};

// What the looks of a LookScope found: where each path leads and each file's stamp (nothing
// where it could not be looked at).
struct FileStamp {
    std::int64_t seconds = 0;
    std::int64_t nanoseconds = 0;
    std::int64_t size = 0;
};
struct Looks {
    int depth = 0;
    std::unordered_map<std::string, std::optional<std::string>> paths;
    std::unordered_map<std::string, std::optional<FileStamp>> stamps;
};
Looks& LooksInScope() {
    static Looks looks;
    return looks;
}

// Where a path of the model leads, as ResolvePath says; within a LookScope, as it said first.
std::optional<std::string> RealPathOf(const std::string& path) {
    if (path.empty()) return std::nullopt;
    Looks& looks = LooksInScope();
    if (looks.depth == 0) return ResolvePath(path);
    if (auto known = looks.paths.find(path); known != looks.paths.end()) return known->second;
    return looks.paths.emplace(path, ResolvePath(path)).first->second;
}

// The modification time and size of a file, in one look at it (a table of hundreds of cards asks
// for each card's file; within a LookScope the first look answers); false when it cannot be
// looked at.
bool Stamp(const std::string& real, SharedFile& file) {
    Looks& looks = LooksInScope();
    const auto look = [&real]() -> std::optional<FileStamp> {
        struct stat status {};
        if (::stat(real.c_str(), &status) != 0) return std::nullopt;
        return FileStamp{status.st_mtim.tv_sec, status.st_mtim.tv_nsec, status.st_size};
    };
    std::optional<FileStamp> stamp;
    if (looks.depth == 0) {
        stamp = look();
    } else if (auto known = looks.stamps.find(real); known != looks.stamps.end()) {
        stamp = known->second;
    } else {
        stamp = looks.stamps.emplace(real, look()).first->second;
    }
    if (!stamp) return false;
    file.seconds = stamp->seconds;
    file.nanoseconds = stamp->nanoseconds;
    file.size = stamp->size;
    return true;
}

// A file's shared pictures are told apart by the largest side they were decoded within: 0 for the
// file's own size, else the side a larger file was decoded down to.
struct SharedKey {
    std::string real;
    int maxSide = 0;
    bool operator==(const SharedKey&) const = default;
};
struct SharedKeyHash {
    std::size_t operator()(const SharedKey& key) const {
        return std::hash<std::string>()(key.real) ^ (std::hash<int>()(key.maxSide) << 1);
    }
};
std::unordered_map<SharedKey, SharedFile, SharedKeyHash>& SharedFiles() {
    static std::unordered_map<SharedKey, SharedFile, SharedKeyHash> files;
    return files;
}

// The shared entry of a file unchanged since it was decoded within maxSide (0: at its own size),
// by the stamp of a look at it (`stamped` false when it could not be looked at); nullptr when
// there is none.
SharedFile* KnownShared(const std::string& real, int maxSide, const SharedFile& stamp, bool stamped) {
    auto& files = SharedFiles();
    const auto known = files.find(SharedKey{real, maxSide});
    if (known == files.end()) return nullptr;
    if (stamped && known->second.SameStamp(stamp)) return &known->second;
    files.erase(known);
    return nullptr;
}

// Decodes a file within maxSide (0: at its own size) into the shared entry for it, or into
// `unshared` when the file's time or size could not be read; nullptr when it cannot be decoded.
SharedFile* DecodeShared(const std::string& path, const std::string& real, int maxSide, SharedFile& stamp,
                         bool stamped, SharedFile& unshared) {
    std::optional<DecodedImage> decoded = DecodeImageFile(path, maxSide);
    if (!decoded) return nullptr;
    SharedFile& into = stamped ? stamp : unshared;
    into.picture = std::move(decoded->picture);
    into.seeThrough = std::move(decoded->seeThrough);
    if (!stamped) return &unshared;
    auto& files = SharedFiles();
    // Pictures nobody shows any more go, so that the files a long game passed through do not
    // pile up; the sweep costs one look at each file still in use.
    std::erase_if(files, [](const auto& entry) { return !entry.second.Shown(); });
    return &files.insert_or_assign(SharedKey{real, maxSide}, std::move(stamp)).first->second;
}

// The shared entry of a file at its own size, decoded anew when the file changed; nullptr when it
// cannot be decoded. A file whose time or size cannot be read is decoded into `unshared`.
SharedFile* SharedFileOf(const std::string& path, SharedFile& unshared) {
    const std::optional<std::string> real = RealPathOf(path);
    if (!real) return nullptr;
    SharedFile stamp;
    const bool stamped = Stamp(*real, stamp);
    if (SharedFile* known = KnownShared(*real, 0, stamp, stamped)) return known;
    return DecodeShared(path, *real, 0, stamp, stamped, unshared);
}

// The shared entry of a file's picture no larger than maxSide a side: the file's own when it fits
// (known by a shared picture of it, else by its header), else one decoded down to that side, which
// is decoded once for everyone who shows the file while it stays as it is, as the file's own is.
SharedFile* SharedFileWithin(const std::string& path, int maxSide, SharedFile& unshared) {
    const std::optional<std::string> real = RealPathOf(path);
    if (!real) return nullptr;
    const auto fits = [maxSide](int width, int height) { return width <= maxSide && height <= maxSide; };
    SharedFile stamp;
    const bool stamped = Stamp(*real, stamp);
    if (SharedFile* down = KnownShared(*real, maxSide, stamp, stamped)) return down;
    if (SharedFile* whole = KnownShared(*real, 0, stamp, stamped))
        return fits(whole->picture.Width(), whole->picture.Height())
                   ? whole
                   : DecodeShared(path, *real, maxSide, stamp, stamped, unshared);
    QImageReader header(QString::fromStdString(*real));
    header.setDecideFormatFromContent(true);
    const QSize size = header.size();
    // Most files are small enough: they are decoded once for everyone who shows them.
    const bool small = size.isValid() && fits(size.width(), size.height());
    return DecodeShared(path, *real, small ? 0 : maxSide, stamp, stamped, unshared);
}

// The picture of a shared entry with the file's own see-through pixels painted in `key`.
Picture KeyedPicture(SharedFile& file, Colour key, bool& seeThrough) {
    seeThrough = false;
    if (file.seeThrough.empty()) return file.picture;
    seeThrough = true;
    key = ResolveColour(key);
    auto known = file.keyed.find(key);
    if (known == file.keyed.end()) {
        std::erase_if(file.keyed, [](const auto& k) { return k.second && !k.second->PixelsShared(); });
        std::optional<Picture> painted;
        if (!SeeThroughShows(file.picture, file.seeThrough, key))
            painted = PaintedSeeThrough(file.picture, file.seeThrough, key);
        known = file.keyed.emplace(key, std::move(painted)).first;
    }
    return known->second ? *known->second : file.picture;
}

} // namespace

std::optional<Picture> Picture::LoadShared(const std::string& path) {
    SharedFile unshared;
    const SharedFile* file = SharedFileOf(path, unshared);
    if (!file) return std::nullopt;
    return file->picture;
}

std::optional<Picture> Picture::LoadShared(const std::string& path, Colour key, bool& seeThrough) {
    seeThrough = false;
    SharedFile unshared;
    SharedFile* file = SharedFileOf(path, unshared);
    if (!file) return std::nullopt;
    return KeyedPicture(*file, key, seeThrough);
}

std::optional<Picture> Picture::LoadWithin(const std::string& path, int maxSide) {
    SharedFile unshared;
    const SharedFile* file = SharedFileWithin(path, maxSide, unshared);
    if (!file) return std::nullopt;
    return file->picture;
}

std::optional<Picture> Picture::LoadWithin(const std::string& path, int maxSide, Colour key,
                                           bool& seeThrough) {
    seeThrough = false;
    SharedFile unshared;
    SharedFile* file = SharedFileWithin(path, maxSide, unshared);
    if (!file) return std::nullopt;
    return KeyedPicture(*file, key, seeThrough);
}

void Picture::ForgetShared() {
    SharedFiles().clear();
}

Picture::LookScope::LookScope() {
    ++LooksInScope().depth;
}

Picture::LookScope::~LookScope() {
    Looks& looks = LooksInScope();
    if (--looks.depth > 0) return;
    looks.paths.clear();
    looks.stamps.clear();
}

} // namespace platform
