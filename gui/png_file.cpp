// A minimal PNG writer: one IHDR, one zlib-compressed IDAT with filter 0 on every row, IEND.
#include "gui/png_file.h"

#include <zlib.h>

#include <cstring>
#include <string>

namespace {

// Writes the four bytes of `value` most significant first, as PNG stores every length and size.
void PutBigEndian(std::vector<uint8_t>& out, uint32_t value) {
  for (int shift = 24; shift >= 0; shift -= 8) out.push_back(static_cast<uint8_t>(value >> shift));
}

// A chunk is its data length, then the four-letter type and the data, then a CRC-32 over type and
// data only; `start` is taken after the length so the length stays out of the CRC.
void PutChunk(std::vector<uint8_t>& out, const char type[5], const std::vector<uint8_t>& data) {
  PutBigEndian(out, static_cast<uint32_t>(data.size()));
  size_t start = out.size();
  out.insert(out.end(), type, type + 4);
  out.insert(out.end(), data.begin(), data.end());
  uLong crc = crc32(0L, out.data() + start, static_cast<uInt>(out.size() - start));
  PutBigEndian(out, static_cast<uint32_t>(crc));
}

const uint8_t kSignature[8] = {0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A};

}  // namespace

bool IsPngFile(const std::vector<uint8_t>& file) {
  return file.size() >= 8 && std::memcmp(file.data(), kSignature, 8) == 0;
}

std::vector<uint8_t> EncodePng(int width, int height, const std::vector<uint8_t>& rgba) {
  // Empty output when a side is not positive or the buffer is not exactly width * height * 4
  // bytes, e.g. 2 x 3 pixels need 24.
  if (width <= 0 || height <= 0 || rgba.size() != static_cast<size_t>(width) * height * 4) return {};
  std::vector<uint8_t> raw;
  size_t row_bytes = static_cast<size_t>(width) * 4;
  raw.reserve((row_bytes + 1) * height);
  for (int y = 0; y < height; ++y) {
    // Each row gets a leading filter byte 0, so a 2-pixel row becomes 1 + 8 = 9 bytes of the
    // stream.
    raw.push_back(0);
    raw.insert(raw.end(), rgba.begin() + static_cast<std::ptrdiff_t>(row_bytes * y),
               rgba.begin() + static_cast<std::ptrdiff_t>(row_bytes * (y + 1)));
  }
  // compressBound sizes the buffer for any input; compress2 at level 9 then sets packed_size to
  // the bytes written.
  uLongf packed_size = compressBound(static_cast<uLong>(raw.size()));
  std::vector<uint8_t> packed(packed_size);
  if (compress2(packed.data(), &packed_size, raw.data(), static_cast<uLong>(raw.size()), 9) != Z_OK) return {};
  packed.resize(packed_size);

  std::vector<uint8_t> out(kSignature, kSignature + 8);
  std::vector<uint8_t> header;
  PutBigEndian(header, static_cast<uint32_t>(width));
  PutBigEndian(header, static_cast<uint32_t>(height));
  header.insert(header.end(), {8, 6, 0, 0, 0});  // 8 bits, RGBA, deflate, filter 0, no interlace
  PutChunk(out, "IHDR", header);
  PutChunk(out, "IDAT", packed);
  PutChunk(out, "IEND", {});
  return out;
}
