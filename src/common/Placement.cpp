#include "common/Placement.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>

using platform::TwipRect;

namespace {

// The positions of one axis at which a box of `size` may start inside [low, high): a grid from
// `low`, the last position, where the box would stand, and the places that touch an obstacle.
std::vector<int> Starts(int low, int high, int size, int wanted, int step, const std::vector<int>& edges) {
    const int last = high - size;
    std::vector<int> starts;
    for (int at = low; at < last; at += step)
        starts.push_back(at);
    starts.push_back(last);
    starts.push_back(std::clamp(wanted, low, last));
    for (int edge : edges)
        if (edge >= low && edge <= last) starts.push_back(edge);
    std::sort(starts.begin(), starts.end());
    starts.erase(std::unique(starts.begin(), starts.end()), starts.end());
    return starts;
}

int ClampedAxis(int start, int size, int move, int low, int high) {
    // Where the item lies inside: from the surface's start to where its end meets the surface's
    // end (for an item larger than the surface, the places where it covers the whole surface).
    const int first = std::min(low, high - size);
    const int last = std::max(low, high - size);
    return std::clamp(start + move, std::min(first, start), std::max(last, start)) - start;
}

} // namespace

std::optional<TwipRect> FreePlace(const TwipRect& box, const TwipRect& bounds,
                                  const std::vector<TwipRect>& obstacles, int step) {
    if (box.width > bounds.width || box.height > bounds.height || box.width <= 0 || box.height <= 0)
        return std::nullopt;
    step = std::max(step, 1);
    std::vector<int> xEdges, yEdges;
    for (const TwipRect& o : obstacles) {
        xEdges.insert(xEdges.end(), {o.Right(), o.left - box.width});
        yEdges.insert(yEdges.end(), {o.Bottom(), o.top - box.height});
    }
    const std::vector<int> xs = Starts(bounds.left, bounds.Right(), box.width, box.left, step, xEdges);
    const std::vector<int> ys = Starts(bounds.top, bounds.Bottom(), box.height, box.top, step, yEdges);
    std::optional<TwipRect> best;
    std::int64_t bestDistance = 0;
    for (int y : ys) {
        for (int x : xs) {
            const std::int64_t dx = x - box.left, dy = y - box.top;
            const std::int64_t distance = dx * dx + dy * dy;
            if (best && distance >= bestDistance) continue;
            const TwipRect place{x, y, box.width, box.height};
            if (std::any_of(obstacles.begin(), obstacles.end(),
                            [&place](const TwipRect& o) { return place.Overlaps(o); }))
                continue;
            best = place;
            bestDistance = distance;
        }
    }
    return best;
}

namespace {

// What of each stacked item shows in a box, on a grid of cells laid over the box: enough to tell a
// corner in sight from none, at a cost that does not grow with the twips of the box.
class ShownSquares {
  public:
    static constexpr int kCell = 30;

    // `side`: the side of the square an item must show, in twips.
    ShownSquares(const TwipRect& box, const std::vector<TwipRect>& stacked, int side)
        : box_(box), columns_(std::max(0, box.width / kCell)), rows_(std::max(0, box.height / kCell)),
          side_(std::max(1, (side + kCell - 1) / kCell)), squares_(stacked.size()) {
        // Each item paints its cells over the ones before it; what is left of each is what shows.
        std::vector<int> top(static_cast<std::size_t>(columns_) * static_cast<std::size_t>(rows_), -1);
        for (std::size_t item = 0; item < stacked.size(); ++item) {
            const Cells c = CellsOf(stacked[item]);
            for (int y = c.top; y < c.bottom; ++y)
                for (int x = c.left; x < c.right; ++x)
                    top[At(x, y)] = static_cast<int>(item);
        }
        // The squares of `side_` cells that one item shows whole, by their top left cell.
        for (int y = 0; y + side_ <= rows_; ++y)
            for (int x = 0; x + side_ <= columns_; ++x) {
                const int owner = top[At(x, y)];
                bool whole = owner >= 0;
                for (int dy = 0; dy < side_ && whole; ++dy)
                    for (int dx = 0; dx < side_ && whole; ++dx)
                        whole = top[At(x + dx, y + dy)] == owner;
                if (whole) squares_[static_cast<std::size_t>(owner)].push_back({x, y});
            }
    }

    // Whether each item that shows a square shows one still with `cover` over it.
    bool EachKeeps(const TwipRect& cover) const {
        const Cells c = CellsOf(cover);
        for (const std::vector<Square>& shown : squares_) {
            if (shown.empty()) continue;
            const bool kept = std::any_of(shown.begin(), shown.end(), [&](const Square& q) {
                return q.x >= c.right || q.x + side_ <= c.left || q.y >= c.bottom || q.y + side_ <= c.top;
            });
            if (!kept) return false;
        }
        return true;
    }

  private:
    struct Cells {
        int left, top, right, bottom;
    };
    struct Square {
        int x, y;
    };

    std::size_t At(int x, int y) const {
        return static_cast<std::size_t>(y) * static_cast<std::size_t>(columns_) + static_cast<std::size_t>(x);
    }
    // The cells whose middle the rectangle holds.
    Cells CellsOf(const TwipRect& r) const {
        const auto first = [](int from) { return (from - kCell / 2 + kCell - 1) / kCell; };
        return {std::max(0, first(r.left - box_.left)), std::max(0, first(r.top - box_.top)),
                std::min(columns_, first(r.Right() - box_.left)),
                std::min(rows_, first(r.Bottom() - box_.top))};
    }

    TwipRect box_;
    int columns_;
    int rows_;
    int side_;
    std::vector<std::vector<Square>> squares_;
};

} // namespace

std::optional<TwipRect> RowPlace(const TwipRect& start, const TwipRect& box,
                                 const std::vector<TwipRect>& stacked, int step, int minStep, int shownSide) {
    const auto inside = [&box](const TwipRect& p) {
        return p.left > box.left && p.top > box.top && p.Right() < box.Right() && p.Bottom() < box.Bottom();
    };
    const ShownSquares shown(box, stacked, shownSide);
    for (step = std::max(step, 1); step >= std::max(minStep, 1); step /= 2)
        for (TwipRect row = start; inside(row); row.top += step)
            for (TwipRect place = row; inside(place); place.left += step)
                if (shown.EachKeeps(place)) return place;
    return std::nullopt;
}

TwipRect Enclosing(const TwipRect& a, const TwipRect& b) {
    if (a.width <= 0 || a.height <= 0) return b;
    if (b.width <= 0 || b.height <= 0) return a;
    const int left = std::min(a.left, b.left), top = std::min(a.top, b.top);
    return {left, top, std::max(a.Right(), b.Right()) - left, std::max(a.Bottom(), b.Bottom()) - top};
}

Shift ClampedShift(const TwipRect& item, int dx, int dy, const TwipRect& surface) {
    return {ClampedAxis(item.left, item.width, dx, surface.left, surface.Right()),
            ClampedAxis(item.top, item.height, dy, surface.top, surface.Bottom())};
}

std::optional<TwipRect> CascadePlace(const TwipRect& box, const std::vector<TwipRect>& others, int dx, int dy,
                                     int near, int steps, const std::function<bool(const TwipRect&)>& fits) {
    const auto taken = [&](const TwipRect& place) {
        return std::any_of(others.begin(), others.end(), [&](const TwipRect& other) {
            return std::abs(other.left - place.left) < near && std::abs(other.top - place.top) < near;
        });
    };
    for (int k = 0; k <= steps; ++k) {
        TwipRect place = box;
        place.left += k * dx;
        place.top += k * dy;
        if (!taken(place) && (!fits || fits(place))) return place;
    }
    return std::nullopt;
}
