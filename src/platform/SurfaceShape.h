// The shapes of transparent surfaces, as the window system wants them: the region of the pixels a
// surface shows, which also take its clicks.
#pragma once

#include <QRect>
#include <QRegion>

#include <cstddef>
#include <cstdint>
#include <utility>
#include <vector>

namespace platform {

// The pixels of a w x h block for which shown(x, y) holds, as the window system wants a region:
// rows with the same runs make one band of rectangles, bands from top to bottom and runs from left
// to right, so that no rectangle overlaps or touches another on its row.
template <typename Shown> QRegion BandRegion(int w, int h, Shown shown) {
    std::vector<QRect> rects;
    std::vector<std::pair<int, int>> band, row; // runs [start, end) of shown pixels
    int bandTop = 0;
    auto closeBand = [&](int bottom) {
        for (auto [start, end] : band)
            rects.emplace_back(start, bandTop, end - start, bottom - bandTop);
    };
    for (int y = 0; y < h; ++y) {
        row.clear();
        for (int x = 0; x < w;) {
            while (x < w && !shown(x, y))
                ++x;
            const int start = x;
            while (x < w && shown(x, y))
                ++x;
            if (x > start) row.emplace_back(start, x);
        }
        if (row != band) {
            closeBand(y);
            band.swap(row);
            bandTop = y;
        }
    }
    closeBand(h);
    QRegion region;
    if (!rects.empty()) region.setRects(rects.data(), static_cast<int>(rects.size()));
    return region;
}

// The one rule of what a transparent surface shows, and takes clicks on, of its mask picture: a
// pixel that is neither the mask colour (`key`, as a raw pixel) nor marked see-through by the
// picture itself (its alpha byte 0; the screen ignores that byte, so the pixel keeps its colour).
constexpr bool Shows(std::uint32_t pixel, std::uint32_t key) {
    return pixel != key && (pixel >> 24) != 0;
}

// Where a w x h mask shows.
inline QRegion ShownRegion(const std::uint32_t* bits, int stride, int w, int h, std::uint32_t key) {
    return BandRegion(
        w, h, [&](int x, int y) { return Shows(bits[static_cast<std::ptrdiff_t>(y) * stride + x], key); });
}

} // namespace platform
