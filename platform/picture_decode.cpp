// Picture decoding: PNG through libpng's simplified reader, JPEG through libjpeg with an error handler
// that jumps back instead of exiting. Every size is checked before memory is taken.
#include "platform/picture_decode.h"
#include "platform/png_writer.h"

#include <csetjmp>
#include <cstdio>
#include <cstring>

#include <jpeglib.h>
#include <png.h>

namespace {

// Each side must be positive and within its limit, and the area within the pixel limit; callers
// check this before sizing any buffer, so a header's claimed size cannot force a huge allocation.
bool SaneSize(int64_t width, int64_t height) {
  return width > 0 && height > 0 && width <= kMaxPictureSide && height <= kMaxPictureSide &&
         width * height <= kMaxPicturePixels;
}

// Pictures drawn without an alpha channel treat pure black as transparent.
void AlphaFromBlack(DecodedPicture& picture) {
  uint8_t* p = picture.rgba.data();
  // Pixels are four bytes with alpha at offset 3, and any alpha already there is overwritten:
  // (0,0,0) becomes alpha 0, (0,0,1) becomes 255.
  for (size_t i = 0, n = picture.rgba.size(); i < n; i += 4)
    p[i + 3] = (p[i] | p[i + 1] | p[i + 2]) == 0 ? 0 : 255;
}

bool DecodePng(std::span<const uint8_t> file, DecodedPicture& picture) {
  png_image image;
  std::memset(&image, 0, sizeof image);
  image.version = PNG_IMAGE_VERSION;
  if (!png_image_begin_read_from_memory(&image, file.data(), file.size())) return false;
  if (!SaneSize(image.width, image.height)) {
    png_image_free(&image);
    return false;
  }
  // Read before the format is replaced below, since this must reflect the file's own channels.
  bool has_alpha = (image.format & PNG_FORMAT_FLAG_ALPHA) != 0;
  image.format = PNG_FORMAT_RGBA;
  std::vector<uint8_t> rgba(size_t{image.width} * image.height * 4);
  // A row stride of 0 lets libpng use the packed stride, width times 4, which matches the buffer
  // sized above.
  if (!png_image_finish_read(&image, nullptr, rgba.data(), 0, nullptr)) {
    png_image_free(&image);
    return false;
  }
  picture.width = static_cast<int>(image.width);
  picture.height = static_cast<int>(image.height);
  picture.rgba = std::move(rgba);
  if (!has_alpha) AlphaFromBlack(picture);
  return true;
}

// The manager comes first, so info->err, which points at it, can be cast back to the whole struct.
struct JpegError {
  jpeg_error_mgr manager;
  std::jmp_buf jump;
  bool warned;  // corrupt or truncated data that libjpeg would paper over with grey
};

// Replaces libjpeg's exit on fatal errors with a jump back to the setjmp in DecodeJpegInto.
[[noreturn]] void JpegFail(j_common_ptr info) {
  std::longjmp(reinterpret_cast<JpegError*>(info->err)->jump, 1);
}
void JpegMessage(j_common_ptr info, int level) {
  // Negative levels are warnings and mark the decode as failed; trace messages at level 0 and
  // above are ignored.
  if (level < 0) reinterpret_cast<JpegError*>(info->err)->warned = true;
}

// Kept free of objects with destructors: a longjmp out of libjpeg must not skip any.
bool DecodeJpegInto(std::span<const uint8_t> file, std::vector<uint8_t>& rgb, int& width, int& height) {
  jpeg_decompress_struct info;
  JpegError error;
  info.err = jpeg_std_error(&error.manager);
  error.manager.error_exit = JpegFail;
  error.manager.emit_message = JpegMessage;
  error.warned = false;
  // Non-zero only after JpegFail jumps here; the object is destroyed and the decode fails.
  if (setjmp(error.jump)) {
    jpeg_destroy_decompress(&info);
    return false;
  }
  jpeg_create_decompress(&info);
  jpeg_mem_src(&info, file.data(), static_cast<unsigned long>(file.size()));
  if (jpeg_read_header(&info, TRUE) != JPEG_HEADER_OK || !SaneSize(info.image_width, info.image_height)) {
    jpeg_destroy_decompress(&info);
    return false;
  }
  info.out_color_space = JCS_RGB;
  jpeg_start_decompress(&info);
  // Checked again after start, because output size and component count can differ from what the
  // header gives.
  if (info.output_components != 3 || !SaneSize(info.output_width, info.output_height)) {
    jpeg_destroy_decompress(&info);
    return false;
  }
  width = static_cast<int>(info.output_width);
  height = static_cast<int>(info.output_height);
  rgb.resize(size_t(width) * size_t(height) * 3);
  while (info.output_scanline < info.output_height) {
    JSAMPROW row = rgb.data() + size_t(info.output_scanline) * size_t(width) * 3;
    if (jpeg_read_scanlines(&info, &row, 1) != 1) {
      jpeg_destroy_decompress(&info);
      return false;
    }
  }
  jpeg_finish_decompress(&info);
  jpeg_destroy_decompress(&info);
  // A picture that raised any warning is rejected even though its pixels were read.
  return !error.warned;
}

bool DecodeJpeg(std::span<const uint8_t> file, DecodedPicture& picture) {
  std::vector<uint8_t> rgb;
  int width = 0, height = 0;
  if (!DecodeJpegInto(file, rgb, width, height)) return false;
  picture.width = width;
  picture.height = height;
  picture.rgba.resize(size_t(width) * size_t(height) * 4);
  // resize leaves alpha at 0; AlphaFromBlack then sets it for every pixel.
  for (size_t i = 0, n = size_t(width) * size_t(height); i < n; ++i) {
    picture.rgba[i * 4] = rgb[i * 3];
    picture.rgba[i * 4 + 1] = rgb[i * 3 + 1];
    picture.rgba[i * 4 + 2] = rgb[i * 3 + 2];
  }
  AlphaFromBlack(picture);
  return true;
}

}  // namespace

bool DecodePicture(std::span<const uint8_t> file, DecodedPicture& picture) {
  // Decoding into a local leaves the caller's picture untouched on failure; anything neither PNG
  // nor starting with JPEG's opening bytes fails.
  DecodedPicture result;
  bool ok = false;
  if (IsPngFile(file))
    ok = DecodePng(file, result);
  else if (file.size() >= 3 && file[0] == 0xFF && file[1] == 0xD8 && file[2] == 0xFF)
    ok = DecodeJpeg(file, result);
  if (ok) picture = std::move(result);
  return ok;
}
