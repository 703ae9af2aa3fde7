// The PNG writer of screenshots: 8-bit RGB, no row filtering, compression level 9, and the screenshot
// itself (the last presented frame of the installed surface).
#include <csetjmp>
#include <cstdio>

#include <png.h>

#include "platform/surface.h"
#include "platform/window.h"

namespace {

// Kept free of objects with destructors: libpng leaves through longjmp on errors.
bool WritePng(std::FILE* file, const uint8_t* rgb, int width, int height) {
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  if (!png) return false;
  png_infop info = png_create_info_struct(png);
  if (!info) {
    png_destroy_write_struct(&png, nullptr);
    return false;
  }
  if (setjmp(png_jmpbuf(png))) {
    png_destroy_write_struct(&png, &info);
    return false;
  }
  png_init_io(png, file);
  png_set_compression_level(png, 9);
  png_set_filter(png, PNG_FILTER_TYPE_BASE, PNG_FILTER_NONE);
  png_set_IHDR(png, info, static_cast<png_uint_32>(width), static_cast<png_uint_32>(height), 8,
               PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_BASE, PNG_FILTER_TYPE_BASE);
  png_write_info(png, info);
  for (int y = 0; y < height; ++y)
    png_write_row(png, rgb + static_cast<size_t>(y) * static_cast<size_t>(width) * 3);
  png_write_end(png, nullptr);
  png_destroy_write_struct(&png, &info);
  return true;
}

}  // namespace

bool WritePngFile(const std::string& path, const std::vector<uint8_t>& rgb, int width, int height) {
  if (width <= 0 || height <= 0 || width > 65535 || height > 65535) return false;
  if (rgb.size() != static_cast<size_t>(width) * static_cast<size_t>(height) * 3) return false;
  std::FILE* file = std::fopen(path.c_str(), "wb");
  if (!file) return false;
  bool written = WritePng(file, rgb.data(), width, height);
  if (std::fclose(file) != 0) written = false;
  if (!written) std::remove(path.c_str());
  return written;
}

bool SaveScreenshot(const std::string& path) {
  std::vector<uint8_t> rgb;
  int width = 0, height = 0;
  if (!CurrentSurface().ReadFrame(rgb, width, height)) return false;
  return WritePngFile(path, rgb, width, height);
}
