// Test picture files written with libpng's and libjpeg's own encoders.
#include "tests/platform/picture_files.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include <jpeglib.h>
#include <png.h>

// Builds the PNG in two calls of libpng's simplified writer. The row stride of 0 means rows are
// packed with no padding: each row is width times 3 bytes for RGB or width times 4 for RGBA.
std::vector<uint8_t> MakePng(int width, int height, const std::vector<uint8_t>& pixels, bool alpha) {
  png_image image;
  std::memset(&image, 0, sizeof image);
  image.version = PNG_IMAGE_VERSION;
  image.width = static_cast<png_uint_32>(width);
  image.height = static_cast<png_uint_32>(height);
  image.format = alpha ? PNG_FORMAT_RGBA : PNG_FORMAT_RGB;
  png_alloc_size_t size = 0;
  // With no buffer, this call only sets `size` to the bytes the file needs. The second call writes
  // into a buffer of that size and sets `size` to what it actually wrote, and the resize trims the
  // file to that.
  png_image_write_to_memory(&image, nullptr, &size, 0, pixels.data(), 0, nullptr);
  std::vector<uint8_t> file(size);
  png_image_write_to_memory(&image, file.data(), &size, 0, pixels.data(), 0, nullptr);
  file.resize(size);
  return file;
}

std::vector<uint8_t> MakeJpeg(int width, int height, const std::vector<uint8_t>& rgb, int quality) {
  jpeg_compress_struct info;
  jpeg_error_mgr error;
  info.err = jpeg_std_error(&error);
  jpeg_create_compress(&info);
  unsigned char* buffer = nullptr;
  unsigned long size = 0;
  // libjpeg allocates `buffer` itself and sets `size` once compression finishes. The bytes are
  // copied out below and the buffer is then released with free.
  jpeg_mem_dest(&info, &buffer, &size);
  info.image_width = static_cast<JDIMENSION>(width);
  info.image_height = static_cast<JDIMENSION>(height);
  info.input_components = 3;
  info.in_color_space = JCS_RGB;
  // The defaults depend on `in_color_space`, so that field must be set before this call.
  jpeg_set_defaults(&info);
  jpeg_set_quality(&info, quality, TRUE);
  jpeg_start_compress(&info, TRUE);
  while (info.next_scanline < info.image_height) {
    // Row y starts at y * width * 3 in the packed RGB input. For example, at width 4, row 2 starts
    // at byte 24.
    JSAMPROW row = const_cast<uint8_t*>(rgb.data()) + size_t(info.next_scanline) * size_t(width) * 3;
    jpeg_write_scanlines(&info, &row, 1);
  }
  jpeg_finish_compress(&info);
  jpeg_destroy_compress(&info);
  std::vector<uint8_t> file(buffer, buffer + size);
  free(buffer);
  return file;
}

bool ReadPngRgb(const std::vector<uint8_t>& file, std::vector<uint8_t>& rgb, int& width, int& height) {
  png_image image;
  std::memset(&image, 0, sizeof image);
  image.version = PNG_IMAGE_VERSION;
  // Reads only the header, which fills in width and height. Setting the format before finishing
  // makes libpng convert any stored format to 3-byte RGB.
  if (!png_image_begin_read_from_memory(&image, file.data(), file.size())) return false;
  image.format = PNG_FORMAT_RGB;
  width = static_cast<int>(image.width);
  height = static_cast<int>(image.height);
  // Sized for packed RGB rows: a 10 x 5 image needs 150 bytes.
  rgb.resize(PNG_IMAGE_SIZE(image));
  return png_image_finish_read(&image, nullptr, rgb.data(), 0, nullptr) != 0;
}

// A file that cannot be opened and an empty file both give an empty vector. Reading in 4096-byte
// chunks stops at the first fread that returns 0.
std::vector<uint8_t> ReadWholeFile(const char* path) {
  std::vector<uint8_t> bytes;
  std::FILE* file = std::fopen(path, "rb");
  if (!file) return bytes;
  uint8_t chunk[4096];
  size_t n;
  while ((n = std::fread(chunk, 1, sizeof chunk, file)) > 0) bytes.insert(bytes.end(), chunk, chunk + n);
  std::fclose(file);
  return bytes;
}
