// Writes 8-bit RGB pictures as PNG files.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace uidriver {

struct RgbImage {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> pixels;  // rows top to bottom, 3 bytes per pixel

    bool operator==(const RgbImage& other) const
    {
        return width == other.width && height == other.height && pixels == other.pixels;
    }
};

bool WritePng(const std::string& path, const RgbImage& image);

}  // namespace uidriver
