// Decoding whole PNG and JPEG files held in memory into 8-bit RGBA, chosen by the file's signature.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

struct DecodedPicture {
  int width = 0;
  int height = 0;
  std::vector<uint8_t> rgba;  // width * height * 4 bytes, top row first
};

// The largest side and pixel count accepted from a file; larger sizes are refused before decoding.
inline constexpr int kMaxPictureSide = 16384;
inline constexpr int64_t kMaxPicturePixels = int64_t{8192} * 8192;

// False for anything that is not a complete, sane PNG or JPEG. A picture without an alpha channel gets
// alpha 0 where it is pure black and 255 elsewhere.
bool DecodePicture(std::span<const uint8_t> file, DecodedPicture& picture);
