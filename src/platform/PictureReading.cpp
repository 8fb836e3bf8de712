#include "platform/PictureReading.h"

#include "platform/Files.h"
#include "platform/QtPicture.h"

#include <QBuffer>
#include <QImageReader>

#include <algorithm>
#include <cstdint>

namespace platform {

namespace {

bool FitsTheLimits(QSize size) {
    if (!size.isValid()) return true; // the decoder could not tell: the decoded size is checked
    return size.width() <= Picture::kMaxSide && size.height() <= Picture::kMaxSide &&
           static_cast<qint64>(size.width()) * size.height() <= Picture::kMaxPixels;
}

std::uint32_t LittleEndian(const std::string& bytes, std::size_t at, int count) {
    std::uint32_t value = 0;
    for (int i = count - 1; i >= 0; --i)
        value = (value << 8) | static_cast<unsigned char>(bytes[at + static_cast<std::size_t>(i)]);
    return value;
}

// An uncompressed BMP stores every row whole, so a file shorter than its rows declares a
// picture it does not hold; the decoder would still hand out the declared size, blank.
bool BmpRowsFit(const std::string& bytes) {
    if (bytes.size() < 26 || bytes[0] != 'B' || bytes[1] != 'M') return true;
    const std::uint32_t offset = LittleEndian(bytes, 10, 4);
    const std::uint32_t headerSize = LittleEndian(bytes, 14, 4);
    std::int64_t width = 0, height = 0;
    std::uint32_t bits = 0, compression = 0;
    if (headerSize == 12) {
        width = static_cast<std::int16_t>(LittleEndian(bytes, 18, 2));
        height = static_cast<std::int16_t>(LittleEndian(bytes, 20, 2));
        bits = LittleEndian(bytes, 24, 2);
    } else {
        if (bytes.size() < 34) return false;
        width = static_cast<std::int32_t>(LittleEndian(bytes, 18, 4));
        height = static_cast<std::int32_t>(LittleEndian(bytes, 22, 4));
        bits = LittleEndian(bytes, 28, 2);
        compression = LittleEndian(bytes, 30, 4);
    }
    if (width < 0) width = -width;
    if (height < 0) height = -height;
    if (width > Picture::kMaxSide || height > Picture::kMaxSide) return false;
    constexpr std::uint32_t kPlain = 0, kBitFields = 3, kAlphaBitFields = 6;
    if (compression != kPlain && compression != kBitFields && compression != kAlphaBitFields) return true;
    if (offset > bytes.size()) return false;
    const std::int64_t rowBytes = (width * bits + 31) / 32 * 4;
    return rowBytes * height <= static_cast<std::int64_t>(bytes.size() - offset);
}

// Whether LZW codes in `dataBytes` bytes can give `pixels` pixels at all. The k-th code after a
// clear stands for at most k + 1 pixels (4096 at most) and takes at least as many bits as the
// table's size needs; the bound is generous, so only a frame its data could never fill fails.
bool LzwCanFill(int minCodeSize, std::uint64_t dataBytes, std::uint64_t pixels) {
    if (minCodeSize < 1 || minCodeSize > 11) return true; // the decoder refuses these itself
    constexpr std::uint64_t kLongest = 4096;
    std::uint64_t bits = dataBytes * 8, produced = 0, k = 0;
    std::uint64_t next = (std::uint64_t{1} << minCodeSize) + 2;
    int width = minCodeSize + 1;
    while (produced < pixels) {
        if (bits < static_cast<std::uint64_t>(width)) return false;
        bits -= static_cast<std::uint64_t>(width);
        produced += std::min(++k, kLongest);
        if (next < kLongest && ++next > (std::uint64_t{1} << width) && width < 12) ++width;
    }
    return true;
}

// The first frame of a GIF (the one shown) must have image data enough for its size: a frame of
// a thousand rows in a few bytes would be handed out whole, filled with the background.
bool GifFrameFits(const std::string& bytes) {
    if (bytes.size() < 13 || bytes.compare(0, 3, "GIF") != 0) return true;
    auto byte = [&](std::size_t at) { return static_cast<unsigned char>(bytes[at]); };
    std::size_t p = 13;
    if (byte(10) & 0x80) p += 3 * (std::size_t{1} << ((byte(10) & 7) + 1));
    auto skipSubBlocks = [&](std::size_t& at, std::uint64_t& total) {
        while (at < bytes.size() && byte(at) != 0) {
            total += byte(at);
            at += std::size_t{byte(at)} + 1;
        }
        ++at;
    };
    while (p < bytes.size()) {
        if (byte(p) == 0x21 && p + 1 < bytes.size()) { // an extension
            std::uint64_t ignored = 0;
            p += 2;
            skipSubBlocks(p, ignored);
        } else if (byte(p) == 0x2C && p + 10 < bytes.size()) { // the first image
            const std::uint64_t pixels =
                std::uint64_t{LittleEndian(bytes, p + 5, 2)} * LittleEndian(bytes, p + 7, 2);
            const unsigned char packed = byte(p + 9);
            p += 10;
            if (packed & 0x80) p += 3 * (std::size_t{1} << ((packed & 7) + 1));
            if (p >= bytes.size()) return pixels == 0;
            const int minCodeSize = byte(p++);
            std::uint64_t data = 0;
            skipSubBlocks(p, data);
            // Sub-block lengths may promise more than the file holds.
            data = std::min<std::uint64_t>(data, bytes.size());
            return LzwCanFill(minCodeSize, data, pixels);
        } else {
            return true; // the trailer or a broken file: the decoder says what it makes of it
        }
    }
    return true;
}

// Info headers of 52 and 56 bytes (the 40-byte header followed by its colour masks, and by an
// alpha mask in the longer one) come from common image editors, and the decoder knows neither:
// such a file is read as the 40-byte header, followed by its colour masks where its bit fields
// use them, as a 40-byte header with bit fields keeps them. The alpha mask is not read.
void ReadShortMaskHeaderAsPlain(std::string& bytes) {
    if (bytes.size() < 34 || bytes[0] != 'B' || bytes[1] != 'M') return;
    const std::uint32_t headerSize = LittleEndian(bytes, 14, 4);
    if ((headerSize != 52 && headerSize != 56) || bytes.size() < 14 + headerSize) return;
    constexpr std::uint32_t kBitFields = 3;
    const std::uint32_t kept = LittleEndian(bytes, 30, 4) == kBitFields ? 52 : 40;
    const std::uint32_t dropped = headerSize - kept;
    bytes.erase(14 + kept, dropped);
    auto put = [&](std::size_t at, std::uint32_t value) {
        for (int i = 0; i < 4; ++i)
            bytes[at + static_cast<std::size_t>(i)] = static_cast<char>((value >> (8 * i)) & 0xFF);
    };
    put(14, 40);
    // The pixels move up with the header; an offset pointing into the header is left for the
    // decoder to refuse.
    const std::uint32_t offset = LittleEndian(bytes, 10, 4);
    if (offset >= 14 + headerSize) put(10, offset - dropped);
}

// A grey PNG's transparent grey comes out of the decoder as see-through black: it keeps the grey
// the file stores, as the see-through pixels of every other kind keep their colour.
void KeepTransparentGrey(QImage& image, const std::string& bytes) {
    constexpr unsigned char kGreyPng = 0;
    if (image.format() != QImage::Format_Indexed8 || bytes.size() < 26 ||
        static_cast<unsigned char>(bytes[0]) != 0x89 || bytes.compare(1, 3, "PNG") != 0 ||
        static_cast<unsigned char>(bytes[25]) != kGreyPng)
        return;
    // The decoder gives a grey of d bits the table of 2^d evenly spaced greys.
    QList<QRgb> table = image.colorTable();
    const auto count = table.size();
    if (count < 2) return;
    for (qsizetype i = 0; i < count; ++i)
        if (table[i] == 0) {
            const int grey = static_cast<int>(i * 255 / (count - 1));
            table[i] = qRgba(grey, grey, grey, 0);
        }
    image.setColorTable(table);
}

std::int64_t g_decodes = 0;

} // namespace

std::optional<DecodedImage> DecodeImageFile(const std::string& path, int maxSide) {
    if (path.empty()) return std::nullopt;
    ++g_decodes;
    std::optional<std::string> bytes = ReadFileBytes(path);
    if (bytes) ReadShortMaskHeaderAsPlain(*bytes);
    if (!bytes || !BmpRowsFit(*bytes) || !GifFrameFits(*bytes)) return std::nullopt;
    QByteArray data = QByteArray::fromRawData(bytes->data(), static_cast<qsizetype>(bytes->size()));
    QBuffer buffer(&data);
    QImageReader reader(&buffer);
    reader.setDecideFormatFromContent(true);
    // Files show as stored, at the size their header gives: an orientation tag is not applied.
    reader.setAutoTransform(false);
    // The decoders' own backstop, for sizes a header does not show (a GIF's frames, say).
    // Eight bytes a pixel leaves room for the decoders that work in 16 bits a channel.
    QImageReader::setAllocationLimit(static_cast<int>(std::int64_t{Picture::kMaxPixels} * 8 / (1024 * 1024)));
    const QSize declared = reader.size();
    if (!FitsTheLimits(declared)) return std::nullopt;
    const auto fitted = [maxSide](QSize size) {
        return size.scaled(QSize(maxSide, maxSide), Qt::KeepAspectRatio).expandedTo(QSize(1, 1));
    };
    const bool shrink =
        maxSide > 0 && declared.isValid() && std::max(declared.width(), declared.height()) > maxSide;
    // The decoders that can shrink while they decode (JPEG) never hold the whole picture.
    if (shrink) reader.setScaledSize(fitted(declared));
    QImage image;
    if (!reader.read(&image) || image.isNull()) return std::nullopt;
    if (!FitsTheLimits(image.size())) return std::nullopt;
    KeepTransparentGrey(image, *bytes);
    if (maxSide > 0 && std::max(image.width(), image.height()) > maxSide)
        image = image.scaled(fitted(image.size()), Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    DecodedImage decoded;
    if (image.hasAlphaChannel()) {
        // A see-through pixel keeps the colour the file gives it (a GIF's transparent colour is
        // the control's mask colour); Qt would otherwise hand out premultiplied black.
        QImage plain = image.convertToFormat(QImage::Format_ARGB32);
        std::vector<bool> seeThrough(static_cast<std::size_t>(plain.width()) * plain.height());
        bool any = false;
        for (int y = 0; y < plain.height(); ++y) {
            auto* line = reinterpret_cast<QRgb*>(plain.scanLine(y));
            for (int x = 0; x < plain.width(); ++x) {
                if (qAlpha(line[x]) < 128) {
                    seeThrough[static_cast<std::size_t>(y) * plain.width() + x] = true;
                    any = true;
                }
                line[x] |= 0xFF000000u;
            }
        }
        if (any) decoded.seeThrough = std::move(seeThrough);
        image = plain;
    }
    decoded.picture = PictureAccess::FromImage(image);
    return decoded;
}

std::optional<Picture> Picture::Load(const std::string& path) {
    std::optional<DecodedImage> decoded = DecodeImageFile(path, 0);
    if (!decoded) return std::nullopt;
    return std::move(decoded->picture);
}

std::int64_t Picture::Decodes() {
    return g_decodes;
}

} // namespace platform
