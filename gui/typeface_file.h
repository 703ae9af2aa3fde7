// Typeface files: the chunked binary form (magic, then chunks each with length, CRC-32 and type: atlas
// picture, glyphs, kerning pairs, attributes, end) and the XML description with a separate atlas
// picture. Reading is bounded by each chunk and by the data, so a damaged file loads what is valid.
#pragma once

#include <cstdint>
#include <span>
#include <string>

#include "gui/typeface.h"

inline constexpr uint64_t kTypefaceMagic = 0x7C30342E317C8354ull;
// Typeface files and their atlas pictures are small; a larger file reads as missing.
inline constexpr uint64_t kLargestTypefaceFile = uint64_t{64} << 20;

// `path` is taken as the system's bytes, then found ignoring case; the XML form's picture name is the
// data's, and only its slashes are turned.
Typeface* LoadTypefaceFile(int64_t number, const std::string& path);
// `folder` (with or without a trailing "/") is where the XML form's atlas picture is looked for.
Typeface* LoadTypeface(int64_t number, std::span<const uint8_t> memory, const std::string& folder);
// Whether a loaded typeface can show text: it has an atlas picture and at least one glyph with an
// image, every glyph's image lies inside the atlas, and no advance, offset or line height is negative
// where it must not be or larger than the atlas's larger side. A file whose chunks are whole can
// still hold a damaged glyph table or a stand-in picture; loading takes what it finds, so a caller
// that cannot go on without the typeface checks this.
bool TypefaceIsUsable(const Typeface& typeface);
// `data` are the bytes after the magic.
Typeface* ParseTypefaceBinary(Typeface& typeface, std::span<const uint8_t> data);
Typeface* LoadTypefaceXml(Typeface& typeface, std::span<const uint8_t> memory, const std::string& folder);

// The binary form as bytes (what SaveTypefaceBinary writes).
std::vector<uint8_t> TypefaceBinary(const Typeface& typeface);
int64_t SaveTypefaceBinary(const Typeface& typeface, const std::string& path);
// Writes path and the atlas beside it as path + ".png"; 0 when either cannot be written.
int64_t SaveTypefaceXml(const Typeface& typeface, const std::string& path);
