/*
 * Implements Picture over a QImage kept in Impl, always in RGB32, so each scan line reads as
 * 32-bit pixels of the form 0xFFRRGGBB. Copies share one QImage through Qt's implicit sharing; any
 * write through the non-const Bits, Row or a QPainter detaches the writer first. Block operations
 * clip with ClipBlock, then walk rows from one Bits pointer and Stride, and go through a temporary
 * when source and destination are the same picture. PictureAccess gives the Qt side the QImage and
 * brings foreign images into the format. ResolveColour maps system colour indices onto the
 * application palette.
 */
#include "platform/Picture.h"

#include "platform/QtFont.h"
#include "platform/QtPicture.h"
#include "platform/QtText.h"

#include <QApplication>
#include <QFontMetrics>
#include <QPainter>
#include <QPalette>

#include <algorithm>
#include <cstring>
#include <vector>

namespace platform {

namespace {

// The backing store's own format: painting a picture is a copy, not a conversion (a conversion
// of a card's picture costs ten times the copy, and Qt spreads it over threads it then waits for).
constexpr QImage::Format kFormat = QImage::Format_RGB32;

// Negative sides become 0 and oversized ones are cut, so 10000 gives 8192 and -5 gives 0.
int ClampSide(int side) {
    return std::clamp(side, 0, Picture::kMaxSide);
}

QImage NewImage(int width, int height, Colour fill) {
    width = ClampSide(width);
    height = ClampSide(height);
    // Sides within the limit can still ask for 256 MB: such a picture stays empty instead.
    if (width == 0 || height == 0 || std::int64_t{width} * height > Picture::kMaxPixels) return QImage();
    QImage image(width, height, kFormat);
    image.fill(QColor(RedOf(fill), GreenOf(fill), BlueOf(fill)));
    return image;
}

QColor ToQColor(Colour c) {
    return QColor(RedOf(c), GreenOf(c), BlueOf(c));
}

} // namespace

// Each axis first moves a negative source origin and then a negative destination origin to zero,
// shortening the block by the same amount. It then cuts the length to what is left in both
// pictures. Example: sx=-3, dx=10, width=20, sw=100, dw=25 gives sx=0, dx=13, width=17, then
// min(17, 100, 12) = 12.
bool ClipBlock(int& dx, int& dy, int& width, int& height, int& sx, int& sy, int sw, int sh, int dw, int dh) {
    auto clipAxis = [](int& d, int& s, int& len, int sLimit, int dLimit) {
        if (s < 0) {
            d -= s;
            len += s;
            s = 0;
        }
        if (d < 0) {
            s -= d;
            len += d;
            d = 0;
        }
        len = std::min({len, sLimit - s, dLimit - d});
        return len > 0;
    };
    return clipAxis(dx, sx, width, sw, dw) && clipAxis(dy, sy, height, sh, dh);
}

struct Picture::Impl {
    QImage image;
};

Picture::Picture() : impl_(std::make_unique<Impl>()) {}
Picture::Picture(int width, int height, Colour fill) : impl_(std::make_unique<Impl>()) {
    impl_->image = NewImage(width, height, fill);
}
// Copying the Impl copies the QImage handle, so both pictures share pixels until one is written.
Picture::Picture(const Picture& other) : impl_(std::make_unique<Impl>(*other.impl_)) {}
Picture& Picture::operator=(const Picture& other) {
    if (this != &other) impl_->image = other.impl_->image;
    return *this;
}
// The moved-from picture gets a fresh Impl holding a null image, so impl_ is never null and the
// source stays usable but empty.
Picture::Picture(Picture&& other) noexcept : impl_(std::make_unique<Impl>()) {
    impl_->image.swap(other.impl_->image);
}
// Swapping hands this picture's old pixels to other rather than freeing them here.
Picture& Picture::operator=(Picture&& other) noexcept {
    impl_->image.swap(other.impl_->image);
    return *this;
}
Picture::~Picture() = default;

int Picture::Width() const {
    return impl_->image.width();
}
int Picture::Height() const {
    return impl_->image.height();
}
bool Picture::IsEmpty() const {
    return impl_->image.isNull();
}

const QImage& PictureAccess::Image(const Picture& picture) {
    return picture.impl_->image;
}
QImage& PictureAccess::MutableImage(Picture& picture) {
    return picture.impl_->image;
}

// Images of any format are converted to RGB32. A side above kMaxSide is cut to its top-left part,
// not scaled.
Picture PictureAccess::FromImage(const QImage& image) {
    Picture picture;
    if (image.isNull()) return picture;
    QImage converted = image.convertToFormat(kFormat);
    if (converted.width() > Picture::kMaxSide || converted.height() > Picture::kMaxSide)
        converted = converted.copy(0, 0, ClampSide(converted.width()), ClampSide(converted.height()));
    picture.impl_->image = converted;
    return picture;
}

bool Picture::PixelsShared() const {
    // A shared QImage reports not detached while another handle holds the same data.
    return !impl_->image.isNull() && !impl_->image.isDetached();
}

std::int64_t Picture::Identity() const {
    // Qt's cache key stays the same across shared copies and changes when the image is detached or
    // modified.
    return impl_->image.cacheKey();
}

bool Picture::SaveAsPng(const std::string& fileName) const {
    if (IsEmpty()) return false;
    return impl_->image.save(QString::fromUtf8(fileName.c_str()), "PNG");
}

Colour Picture::GetPixel(int x, int y) const {
    if (x < 0 || y < 0 || x >= Width() || y >= Height()) return kNoPixel;
    return ColourOf(Row(y)[x]);
}

void Picture::SetPixel(int x, int y, Colour c) {
    if (x < 0 || y < 0 || x >= Width() || y >= Height()) return;
    Row(y)[x] = PixelOf(c);
}

bool Picture::SamePixels(const Picture& other) const {
    if (Width() != other.Width() || Height() != other.Height()) return false;
    for (int y = 0; y < Height(); ++y)
        if (std::memcmp(Row(y), other.Row(y), static_cast<std::size_t>(Width()) * 4) != 0) return false;
    return true;
}

const std::uint32_t* Picture::Row(int y) const {
    return reinterpret_cast<const std::uint32_t*>(impl_->image.constScanLine(y));
}
// scanLine on a non-const image detaches, so each call costs a sharing check.
std::uint32_t* Picture::Row(int y) {
    return reinterpret_cast<std::uint32_t*>(impl_->image.scanLine(y));
}

const std::uint32_t* Picture::Bits() const {
    return reinterpret_cast<const std::uint32_t*>(impl_->image.constBits());
}
std::uint32_t* Picture::Bits() {
    return reinterpret_cast<std::uint32_t*>(impl_->image.bits());
}
int Picture::Stride() const {
    return static_cast<int>(impl_->image.bytesPerLine() / 4);
}

void Picture::Resize(int width, int height, Colour fill) {
    width = ClampSide(width);
    height = ClampSide(height);
    // Cut sizes are compared, so a request for 9000 on a picture of 8192 does nothing.
    if (width == Width() && height == Height()) return;
    Picture resized(width, height, fill);
    // Copy clips to the smaller of the two sizes. Growing keeps the whole old picture at the
    // origin; shrinking keeps its top-left part.
    resized.Copy(0, 0, Width(), Height(), *this, 0, 0);
    *this = std::move(resized);
}

void Picture::Fill(Colour c) {
    if (!IsEmpty()) impl_->image.fill(ToQColor(c));
}

void Picture::FillRect(int x, int y, int width, int height, Colour c) {
    int x1 = std::max(x, 0), y1 = std::max(y, 0);
    // The rectangle is intersected with the picture; a negative or zero width leaves x1 >= x2 and
    // draws nothing.
    int x2 = std::min(x + width, Width()), y2 = std::min(y + height, Height());
    if (x1 >= x2 || y1 >= y2) return;
    const std::uint32_t p = PixelOf(c);
    // The bits are fetched once: each row's own fetch checks whether the picture must be copied
    // first, which costs more than filling a short row.
    std::uint32_t* bits = Bits();
    const int stride = Stride();
    for (int row = y1; row < y2; ++row) {
        std::uint32_t* line = bits + static_cast<std::ptrdiff_t>(row) * stride;
        std::fill(line + x1, line + x2, p);
    }
}

void Picture::DrawLine(int x1, int y1, int x2, int y2, Colour c) {
    if (IsEmpty()) return;
    // The painter is bound to the Impl's image, so it detaches it from any sharers before drawing.
    QPainter painter(&impl_->image);
    painter.setPen(QPen(ToQColor(c), 1));
    painter.drawLine(x1, y1, x2, y2);
}

void Picture::Copy(int dx, int dy, int width, int height, const Picture& src, int sx, int sy, RasterOp op) {
    if (!ClipBlock(dx, dy, width, height, sx, sy, src.Width(), src.Height(), Width(), Height())) return;
    // Without the detour, a block moved down or right over itself would read rows it had already
    // overwritten.
    if (&src == this) {
        // A block moved within one picture may overlap itself: move it through a copy.
        Picture copy(width, height);
        copy.Copy(0, 0, width, height, src, sx, sy);
        Copy(dx, dy, width, height, copy, 0, 0, op);
        return;
    }
    // src.Bits() is the const overload and never detaches the source; only the destination is
    // detached, once.
    const std::uint32_t* srcBits = src.Bits();
    std::uint32_t* destBits = Bits();
    const int srcStride = src.Stride(), destStride = Stride();
    for (int row = 0; row < height; ++row) {
        const std::uint32_t* s = srcBits + static_cast<std::ptrdiff_t>(sy + row) * srcStride + sx;
        std::uint32_t* d = destBits + static_cast<std::ptrdiff_t>(dy + row) * destStride + dx;
        switch (op) {
        case RasterOp::Copy:
            std::memcpy(d, s, static_cast<std::size_t>(width) * 4);
            break;
        case RasterOp::And:
            // And and Or work on whole pixels; the top byte is 0xFF on both sides, so it stays
            // 0xFF.
            for (int i = 0; i < width; ++i)
                d[i] &= s[i];
            break;
        case RasterOp::Or:
            for (int i = 0; i < width; ++i)
                d[i] |= s[i];
            break;
        }
    }
}

void Picture::CopyColourKey(int dx, int dy, int width, int height, const Picture& src, int sx, int sy,
                            Colour key) {
    if (!ClipBlock(dx, dy, width, height, sx, sy, src.Width(), src.Height(), Width(), Height())) return;
    if (&src == this) {
        Picture copy(width, height);
        copy.Copy(0, 0, width, height, src, sx, sy);
        CopyColourKey(dx, dy, width, height, copy, 0, 0, key);
        return;
    }
    // The key is compared in pixel form, so no pixel needs converting back to a Colour.
    std::uint32_t k = PixelOf(key);
    for (int row = 0; row < height; ++row) {
        const std::uint32_t* s = src.Row(sy + row) + sx;
        std::uint32_t* d = Row(dy + row) + dx;
        for (int i = 0; i < width; ++i)
            if (s[i] != k) d[i] = s[i];
    }
}

void Picture::Stretch(int dx, int dy, int dw, int dh, const Picture& src, int sx, int sy, int sw, int sh,
                      StretchMode mode) {
    if (dw <= 0 || dh <= 0 || sw <= 0 || sh <= 0 || src.IsEmpty() || IsEmpty()) return;
    dw = ClampSide(dw);
    dh = ClampSide(dh);
    if (mode == StretchMode::Halftone) {
        // Smooth scaling averages the pixels. Going through FromImage and Copy clips the scaled
        // block to this picture.
        QImage block = src.impl_->image.copy(sx, sy, sw, sh);
        QImage scaled = block.scaled(dw, dh, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
        Copy(dx, dy, dw, dh, PictureAccess::FromImage(scaled), 0, 0);
        return;
    }
    // When src is this picture, fetching Bits below detaches this one, while source still holds
    // the old pixels.
    const Picture source = src; // keeps the source's pixels if the destination is the same picture
    // Columns map onto the source in order, so the ones that land inside both pictures are one run.
    std::vector<int> columns;
    columns.reserve(static_cast<std::size_t>(dw));
    int first = -1;
    for (int i = 0; i < dw; ++i) {
        const int x = dx + i;
        // Nearest source column by floor division: with sw=2 and dw=5, i = 0..4 maps to source
        // columns 0,0,0,1,1.
        const int srcX = sx + static_cast<int>(static_cast<long long>(i) * sw / dw);
        if (x < 0 || x >= Width() || srcX < 0 || srcX >= source.Width()) {
            // The mapping never decreases, so once the run has started, a column that falls
            // outside ends it.
            if (first >= 0) break;
            continue;
        }
        if (first < 0) first = i;
        columns.push_back(srcX);
    }
    if (columns.empty()) return;
    const std::uint32_t* srcBits = source.Bits();
    std::uint32_t* destBits = Bits();
    const int srcStride = source.Stride(), destStride = Stride();
    for (int j = 0; j < dh; ++j) {
        const int y = dy + j;
        const int srcY = sy + static_cast<int>(static_cast<long long>(j) * sh / dh);
        // Rows are checked one by one because a destination row outside either picture is simply
        // skipped.
        if (y < 0 || y >= Height() || srcY < 0 || srcY >= source.Height()) continue;
        const std::uint32_t* s = srcBits + static_cast<std::ptrdiff_t>(srcY) * srcStride;
        // d starts at the first column that fell inside, matching columns[0].
        std::uint32_t* d = destBits + static_cast<std::ptrdiff_t>(y) * destStride + dx + first;
        for (std::size_t i = 0; i < columns.size(); ++i)
            d[i] = s[columns[i]];
    }
}

void Picture::DrawText(int x, int y, const std::string& text, const FontSpec& font, Colour c, bool rotated) {
    if (IsEmpty() || text.empty()) return;
    QPainter painter(&impl_->image);
    painter.setRenderHint(QPainter::TextAntialiasing, true);
    QFont qfont = ToQFont(font);
    painter.setFont(qfont);
    painter.setPen(ToQColor(c));
    // drawText places the baseline at the given point. Moving down by the ascent puts the cell's
    // top at y, or its left edge at x once rotated.
    int ascent = QFontMetrics(qfont).ascent();
    painter.translate(x, y);
    // After a -90 degree turn, the text's x axis points up the picture and its y axis points
    // right.
    if (rotated) painter.rotate(-90);
    painter.drawText(QPointF(0, ascent), ToQString(text));
}

Colour ResolveColour(Colour c) {
    // Ordinary colours lose only their top byte, keeping 0x00BBGGRR.
    if ((c & kSystemColourFlag) == 0) return c & 0xFFFFFFu;
    QPalette palette = QApplication::palette();
    QPalette::ColorRole role = QPalette::Window;
    // Only the low byte selects a role; any index not listed falls back to QPalette::Window.
    switch (c & 0xFF) {
    case 5:
        role = QPalette::Base;
        break; // window background
    case 8:
        role = QPalette::Text;
        break; // window text
    case 13:
        role = QPalette::Highlight;
        break; // selected items
    case 14:
        role = QPalette::HighlightedText;
        break;
    case 15:
        role = QPalette::Button;
        break; // button face
    case 16:
        role = QPalette::Dark;
        break; // button shadow
    case 18:
        role = QPalette::ButtonText;
        break; // button text
    case 20:
        role = QPalette::Light;
        break; // button highlight
    case 21:
        role = QPalette::Shadow;
        break; // 3-D dark shadow
    case 22:
        role = QPalette::Midlight;
        break; // 3-D light
    case 23:
        role = QPalette::ToolTipText;
        break;
    case 24:
        role = QPalette::ToolTipBase;
        break;
    default:
        break;
    }
    QColor colour = palette.color(role);
    // Qt's red, green and blue are packed back into the red-in-low-byte layout.
    return MakeColour(colour.red(), colour.green(), colour.blue());
}

} // namespace platform
