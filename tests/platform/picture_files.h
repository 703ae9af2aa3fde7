// Small PNG and JPEG files made in memory for the platform tests.
#pragma once

#include <cstdint>
#include <vector>

// RGBA (4 bytes a pixel) or RGB (3 bytes a pixel) rows as a PNG file.
std::vector<uint8_t> MakePng(int width, int height, const std::vector<uint8_t>& pixels, bool alpha);
// RGB rows as a JPEG file at the given quality.
std::vector<uint8_t> MakeJpeg(int width, int height, const std::vector<uint8_t>& rgb, int quality);
// Decodes a PNG file to RGB rows with libpng's own reader, for checking what was written.
bool ReadPngRgb(const std::vector<uint8_t>& file, std::vector<uint8_t>& rgb, int& width, int& height);
std::vector<uint8_t> ReadWholeFile(const char* path);
