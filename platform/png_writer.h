// Encoding pictures as PNG with libpng: 8 bits a channel, no row filtering, compression level 9.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

// `pixels` holds width * height * channels bytes (3: RGB, 4: RGBA), top row first. Empty on bad sizes
// or a libpng failure.
std::vector<uint8_t> EncodePng(int width, int height, int channels, std::span<const uint8_t> pixels);
// Whether the bytes start with the PNG signature.
bool IsPngFile(std::span<const uint8_t> file);
