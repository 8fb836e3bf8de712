// Reading an image file into a picture: the checks that keep a file from declaring more than it
// holds, and the decode itself, which the shared pictures use too.
#pragma once

#include "platform/Picture.h"

#include <optional>
#include <string>
#include <vector>

namespace platform {

// A file's picture with every pixel opaque in the colour the file gives it, and which pixels the
// file marks see-through (alpha below half), row by row; none when it marks none.
struct DecodedImage {
    Picture picture;
    std::vector<bool> seeThrough;
};

// Decodes an image file; with maxSide above 0, a picture the header says is larger than maxSide a
// side is decoded at a size that fits it, its proportions kept.
std::optional<DecodedImage> DecodeImageFile(const std::string& path, int maxSide);

} // namespace platform
