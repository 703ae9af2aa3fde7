// Writing RGBA pixels as a PNG file image (for typeface atlases).
#pragma once

#include <cstdint>
#include <vector>

// `rgba` holds width * height * 4 bytes, top row first. Empty on bad sizes.
std::vector<uint8_t> EncodePng(int width, int height, const std::vector<uint8_t>& rgba);
bool IsPngFile(const std::vector<uint8_t>& file);
