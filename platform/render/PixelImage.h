#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/core/Math.h"

namespace hh {

// RGBA8 pixels read back from the GPU, rows from the bottom (as GL and WorldToScreenPoint count).
struct PixelImage {
    int width = 0;
    int height = 0;
    std::vector<uint8_t> rgba;

    bool Empty() const { return rgba.empty(); }
    // The pixel at (x, y) from the bottom-left; clear black outside the image.
    Color At(int x, int y) const;
    // Writes a PNG (top row first, as image viewers expect); false after one error line.
    bool WritePng(const std::string& path) const;
};

}  // namespace hh
