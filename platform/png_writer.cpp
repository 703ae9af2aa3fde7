// The PNG writer (8 bits a channel, no row filtering, compression level 9) and the screenshot: the last
// presented frame of the installed surface as an RGB file.
#include "platform/png_writer.h"

#include <algorithm>
#include <csetjmp>
#include <cstdio>

#include <png.h>

#include "platform/surface.h"
#include "platform/window.h"

namespace {

// Kept free of objects with destructors: libpng leaves through longjmp on errors.
bool Encode(std::vector<uint8_t>& out, const uint8_t* pixels, int width, int height, int channels) {
  // The error and warning handlers are left null, so libpng's defaults apply: on an error, libpng
  // jumps back to the setjmp point set below. Every failure before that point returns false with
  // nothing written to out.
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  if (!png) return false;
  png_infop info = png_create_info_struct(png);
  if (!info) {
    png_destroy_write_struct(&png, nullptr);
    return false;
  }
  // After any later libpng error, control returns here with a nonzero result, and both structs are
  // freed. `out` may then hold a partial stream, which EncodePng discards by returning an empty
  // vector.
  if (setjmp(png_jmpbuf(png))) {
    png_destroy_write_struct(&png, &info);
    return false;
  }
  // The lambda captures nothing, so it converts to libpng's plain function pointer. It appends
  // each chunk to the vector passed as the io pointer. No flush callback is given because output
  // only goes to memory.
  png_set_write_fn(
      png, &out,
      [](png_structp p, png_bytep data, png_size_t length) {
        auto* bytes = static_cast<std::vector<uint8_t>*>(png_get_io_ptr(p));
        bytes->insert(bytes->end(), data, data + length);
      },
      nullptr);
  png_set_compression_level(png, 9);
  png_set_filter(png, PNG_FILTER_TYPE_BASE, PNG_FILTER_NONE);
  png_set_IHDR(png, info, static_cast<png_uint_32>(width), static_cast<png_uint_32>(height), 8,
               channels == 4 ? PNG_COLOR_TYPE_RGBA : PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE,
               PNG_COMPRESSION_TYPE_BASE, PNG_FILTER_TYPE_BASE);
  png_write_info(png, info);
  // Computed in size_t so that the row offset cannot overflow int. For example, 65535 rows of
  // 65535 RGBA pixels come to about 17 GB.
  const size_t row_bytes = static_cast<size_t>(width) * static_cast<size_t>(channels);
  for (int y = 0; y < height; ++y) png_write_row(png, pixels + static_cast<size_t>(y) * row_bytes);
  png_write_end(png, nullptr);
  png_destroy_write_struct(&png, &info);
  return true;
}

const uint8_t kPngSignature[8] = {0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A};

}  // namespace

std::vector<uint8_t> EncodePng(int width, int height, int channels, std::span<const uint8_t> pixels) {
  // For example, width 100, height 50 and 3 channels need exactly 15000 bytes of pixels; 14999 or
  // 15001 bytes give an empty result.
  if (width <= 0 || height <= 0 || width > 65535 || height > 65535 || (channels != 3 && channels != 4)) return {};
  if (pixels.size() != static_cast<size_t>(width) * static_cast<size_t>(height) * static_cast<size_t>(channels))
    return {};
  std::vector<uint8_t> out;
  if (!Encode(out, pixels.data(), width, height, channels)) return {};
  return out;
}

bool IsPngFile(std::span<const uint8_t> file) {
  // Only the first 8 bytes are compared; a shorter input is never a PNG.
  return file.size() >= 8 && std::equal(file.begin(), file.begin() + 8, kPngSignature);
}

// Always encodes with 3 channels, so `rgb` must hold exactly width * height * 3 bytes.
bool WritePngFile(const std::string& path, const std::vector<uint8_t>& rgb, int width, int height) {
  std::vector<uint8_t> png = EncodePng(width, height, 3, rgb);
  if (png.empty()) return false;
  std::FILE* file = std::fopen(path.c_str(), "wb");
  if (!file) return false;
  bool written = std::fwrite(png.data(), 1, png.size(), file) == png.size();
  // A failing fclose also counts as a failed write, since buffered bytes may only reach the file
  // when it is closed.
  if (std::fclose(file) != 0) written = false;
  // Deletes the partly written file so that no truncated PNG is left at `path`.
  if (!written) std::remove(path.c_str());
  return written;
}

bool SaveScreenshot(const std::string& path) {
  std::vector<uint8_t> rgb;
  int width = 0, height = 0;
  // Fails without creating a file when no frame is available, for example when no surface is
  // installed.
  if (!CurrentSurface().ReadFrame(rgb, width, height)) return false;
  return WritePngFile(path, rgb, width, height);
}
