// Where the things on a window go: clear of what they would cover, and kept on the surface they
// are dragged over. Plain arithmetic on rectangles in twips, shared by Karvel and wizard (the
// places of windows on the screen are the platform's: FitInto and CentreOver in Twips.h).
#pragma once

#include "platform/Twips.h"

#include <functional>
#include <optional>
#include <vector>

// The place nearest to where `box` stands at which it lies inside `bounds` and overlaps none of
// the obstacles; nullopt when there is none. Places are tried on a grid of `step` twips and beside
// every obstacle's edges.
std::optional<platform::TwipRect> FreePlace(const platform::TwipRect& box, const platform::TwipRect& bounds,
                                            const std::vector<platform::TwipRect>& obstacles, int step);

// Where a new item goes when its place is another's: `box` moved by 0, 1, 2, ... up to `steps`
// cascade steps of (dx, dy), the first whose top-left corner lies `near` twips or more (on one
// axis at least) from the top-left corner of each of `others`, and that `fits`; nullopt when none
// does. Laid on another's corner, a new item would hide it, or look as if nothing happened.
std::optional<platform::TwipRect> CascadePlace(const platform::TwipRect& box,
                                               const std::vector<platform::TwipRect>& others, int dx, int dy,
                                               int near, int steps,
                                               const std::function<bool(const platform::TwipRect&)>& fits);

// Where a new item goes among items stacked in a box (each of `stacked` over the ones before it,
// the new item over them all), so that every item keeps a corner in sight: from `start` along a
// row in steps of `step` twips, then along the rows below, one step apart; when no place of those
// will do, the same again with half the step, down to `minStep`. A place will do when it lies
// strictly inside `box` (the start itself too) and each stacked item that shows a square of
// `shownSide` twips' side in the box still shows one with the new item over it. nullopt when no
// place will do.
std::optional<platform::TwipRect> RowPlace(const platform::TwipRect& start, const platform::TwipRect& box,
                                           const std::vector<platform::TwipRect>& stacked, int step,
                                           int minStep, int shownSide);

// The smallest rectangle holding both; an empty rectangle (no width or height) adds nothing.
platform::TwipRect Enclosing(const platform::TwipRect& a, const platform::TwipRect& b);

// A move of an item that must stay on a surface, as far as it may go: the item ends inside the
// surface, or, where it already lies partly outside (or is larger than the surface), no further
// out than it was. A move towards the inside is always allowed.
struct Shift {
    int dx = 0;
    int dy = 0;
};
Shift ClampedShift(const platform::TwipRect& item, int dx, int dy, const platform::TwipRect& surface);
