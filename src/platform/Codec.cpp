/*
 * Converts text between Windows-1252 bytes and UTF-8, and changes its case. Utf8FromAnsi maps each
 * byte through CodePointOfAnsi and encodes the result with AppendUtf8. AnsiFromUtf8 and AnsiHolds
 * share ConvertToAnsi, which decodes each UTF-8 sequence and maps it back through AnsiOfCodePoint,
 * counting the characters that have no byte. Lowering uses LowerByte; uppering and comparison use
 * the header's AnsiUpperByte.
 */
#include "platform/Codec.h"

#include <algorithm>
#include <array>

namespace platform {
namespace {

// 0x80..0x9F are the only bytes whose code points differ from Latin-1.
constexpr std::array<char32_t, 32> kHigh = {0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
                                            0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F,
                                            0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
                                            0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};

// Picks 1 to 4 bytes by the code point's range; for example, 0xE9 is below 0x800, so it gives
// 0xC0|(0xE9>>6)=0xC3, then 0x80|0x29=0xA9.
void AppendUtf8(std::string& out, char32_t cp) {
    if (cp < 0x80) {
        out += static_cast<char>(cp);
    } else if (cp < 0x800) {
        out += static_cast<char>(0xC0 | (cp >> 6));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
        out += static_cast<char>(0xE0 | (cp >> 12));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (cp >> 18));
        out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    }
}

} // namespace

char32_t CodePointOfAnsi(unsigned char byte) {
    if (byte >= 0x80 && byte <= 0x9F) return kHigh[byte - 0x80];
    return byte;
}

int AnsiOfCodePoint(char32_t cp) {
    // Values below 0x80 and from 0xA0 to 0xFF are their own byte. Any other value is found by a
    // linear search of the 32 entries of kHigh, giving byte 0x80 plus its position, or -1 when it
    // is not there.
    if (cp < 0x80 || (cp >= 0xA0 && cp <= 0xFF)) return static_cast<int>(cp);
    for (std::size_t i = 0; i < kHigh.size(); ++i)
        if (kHigh[i] == cp) return static_cast<int>(0x80 + i);
    return -1;
}

std::string Utf8FromAnsi(const std::string& ansi) {
    std::string out;
    // Bytes of 0x80 and above grow to 2 or 3 bytes, so this is only an estimate of the size.
    out.reserve(ansi.size() + ansi.size() / 4);
    for (unsigned char c : ansi)
        AppendUtf8(out, CodePointOfAnsi(c));
    return out;
}

namespace {

// AnsiFromUtf8, counting the characters that became "?" in `lost`.
std::string ConvertToAnsi(const std::string& utf8, int& lost) {
    // Most names are plain ASCII, the same bytes in both: every file name of a folder listing
    // passes through here.
    if (std::all_of(utf8.begin(), utf8.end(), [](char c) { return static_cast<unsigned char>(c) < 0x80; }))
        return utf8;
    std::string out;
    out.reserve(utf8.size());
    const auto* s = reinterpret_cast<const unsigned char*>(utf8.data());
    const std::size_t n = utf8.size();
    for (std::size_t i = 0; i < n;) {
        unsigned char c = s[i];
        char32_t cp = 0;
        std::size_t len = 0;
        if (c < 0x80) {
            cp = c;
            len = 1;
        } else if ((c & 0xE0) == 0xC0) {
            cp = c & 0x1F;
            len = 2;
        } else if ((c & 0xF0) == 0xE0) {
            cp = c & 0x0F;
            len = 3;
        } else if ((c & 0xF8) == 0xF0) {
            cp = c & 0x07;
            len = 4;
        }
        // A stray continuation byte or a lead byte of 0xF8 or above leaves len at 0. A sequence
        // cut off by the end of the text fails the bounds test.
        bool valid = len > 0 && i + len <= n;
        for (std::size_t k = 1; valid && k < len; ++k) {
            if ((s[i + k] & 0xC0) != 0x80)
                valid = false;
            else
                cp = (cp << 6) | (s[i + k] & 0x3F);
        }
        // AnsiOfCodePoint returns the byte itself or -1, so the bad byte is always copied
        // unchanged and not counted in lost. Only one byte is consumed, so decoding starts again
        // at the next byte.
        if (!valid) {
            // Not UTF-8 at all: most likely Latin-1 text, which maps byte for byte.
            int b = AnsiOfCodePoint(c);
            out += static_cast<char>(b >= 0 ? b : c);
            ++i;
            continue;
        }
        int b = AnsiOfCodePoint(cp);
        // A well-formed character without a byte, such as U+0416, becomes "?" and is counted.
        if (b < 0) ++lost;
        out += b >= 0 ? static_cast<char>(b) : '?';
        i += len;
    }
    return out;
}

} // namespace

std::string AnsiFromUtf8(const std::string& utf8) {
    int lost = 0;
    return ConvertToAnsi(utf8, lost);
}

// Runs the whole conversion only to get the count; the converted text is discarded.
bool AnsiHolds(const std::string& utf8) {
    int lost = 0;
    ConvertToAnsi(utf8, lost);
    return lost == 0;
}

} // namespace platform

namespace platform {
namespace {

// The inverse of AnsiUpperByte: ASCII capitals and 0xC0..0xDE (except 0xD7) move up by 0x20, and
// the four pairs outside those ranges are listed one by one.
unsigned char LowerByte(unsigned char c) {
    if (c >= 'A' && c <= 'Z') return static_cast<unsigned char>(c + 0x20);
    if (c >= 0xC0 && c <= 0xDE && c != 0xD7) return static_cast<unsigned char>(c + 0x20);
    switch (c) {
    case 0x8A:
        return 0x9A;
    case 0x8C:
        return 0x9C;
    case 0x8E:
        return 0x9E;
    case 0x9F:
        return 0xFF;
    default:
        return c;
    }
}

} // namespace

std::string AnsiUpper(std::string text) {
    for (char& c : text)
        c = static_cast<char>(AnsiUpperByte(static_cast<unsigned char>(c)));
    return text;
}

std::string AnsiLower(std::string text) {
    for (char& c : text)
        c = static_cast<char>(LowerByte(static_cast<unsigned char>(c)));
    return text;
}

bool AnsiEqualNoCase(const std::string& a, const std::string& b) {
    // Case folding never changes a byte count, so texts of different sizes can never match.
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (AnsiUpperByte(static_cast<unsigned char>(a[i])) !=
            AnsiUpperByte(static_cast<unsigned char>(b[i])))
            return false;
    return true;
}

} // namespace platform
