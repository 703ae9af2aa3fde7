// Typeface files: chunked binary reading and writing, XML description reading and writing.
//
// Sections: byte helpers; atlas; binary reader (chunk walk -> per-type readers); XML reader; writers.
#include "gui/typeface_file.h"

#include <zlib.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <string_view>

#include "gui/graphic.h"
#include "platform/png_writer.h"
#include "gui/xml_document.h"
#include "platform/core/file_reader.h"
#include "platform/core/paths.h"
#include "platform/core/utf.h"
#include "script/number_text.h"

namespace {

// ---- Byte helpers ---------------------------------------------------------------------------------

uint32_t Read32(const uint8_t* p) {
  // Little-endian: the bytes 01 02 03 04 give 0x04030201, the same order Put32 writes, so the
  // readers and writers agree on every integer in the file.
  return static_cast<uint32_t>(p[0]) | static_cast<uint32_t>(p[1]) << 8 | static_cast<uint32_t>(p[2]) << 16 |
         static_cast<uint32_t>(p[3]) << 24;
}

// Two bytes, low byte first; callers cast the result to int16_t where a field is signed, so 0xFFFE
// comes back as -2.
uint16_t Read16(const uint8_t* p) { return static_cast<uint16_t>(p[0] | p[1] << 8); }

void Put32(std::vector<uint8_t>& out, uint32_t value) {
  // Lowest byte first, so Read32 gets back the same value.
  for (int shift = 0; shift < 32; shift += 8) out.push_back(static_cast<uint8_t>(value >> shift));
}

void Put16(std::vector<uint8_t>& out, uint16_t value) {
  out.push_back(static_cast<uint8_t>(value));
  out.push_back(static_cast<uint8_t>(value >> 8));
}

uint32_t Crc32(const uint8_t* data, size_t size) {
  uLong crc = crc32(0L, Z_NULL, 0);
  while (size > 0) {
    // zlib's crc32 takes a uInt length, so a large buffer goes in pieces of at most 2^30 bytes;
    // the running value carries across pieces and gives the same checksum as a single call.
    auto piece = static_cast<uInt>(std::min<size_t>(size, 1u << 30));
    crc = crc32(crc, data, piece);
    data += piece;
    size -= piece;
  }
  return static_cast<uint32_t>(crc);
}


bool WriteWholeFile(const std::string& path, const void* data, size_t size) {
  // trunc replaces an existing file whole, so a shorter write leaves no tail of the old content.
  std::ofstream file(path, std::ios::binary | std::ios::trunc);
  if (!file) return false;
  file.write(static_cast<const char*>(data), static_cast<std::streamsize>(size));
  // A short or failed write leaves the stream in a failed state, which reads as false here.
  return static_cast<bool>(file);
}

int16_t ClampToInt16(int64_t value) {
  // Out-of-range values saturate rather than wrap: 40000 becomes 32767 and -40000 becomes -32768.
  return static_cast<int16_t>(std::clamp<int64_t>(value, INT16_MIN, INT16_MAX));
}

// ---- Atlas ----------------------------------------------------------------------------------------

// A later atlas replaces an earlier one, which is freed.
void SetAtlas(GlyphSet& set, std::vector<uint8_t> file) {
  DrawingSurface& surface = CurrentSurface();
  // An old picture is freed only while the surface still holds it; the flipped copy is handled the
  // same way.
  if (set.atlas != 0 && surface.PictureExists(set.atlas)) surface.FreePicture(set.atlas);
  if (set.flipped != 0 && surface.PictureExists(set.flipped)) surface.FreePicture(set.flipped);
  // If the surface cannot load the bytes, atlas, flipped and flipped_height all end up 0, yet the
  // bytes are still kept in atlas_file.
  set.atlas = surface.LoadPictureFromMemory(file);
  set.flipped = set.atlas ? FlippedCopy(set.atlas) : 0;
  set.flipped_height = set.flipped ? surface.PictureHeight(set.flipped) : 0;
  set.atlas_file = std::move(file);
}

// The kept atlas as a PNG file image: as kept when it is one, else re-encoded from the picture's pixels.
std::vector<uint8_t> AtlasAsPng(const GlyphSet& set) {
  // An empty file, or one that is already PNG, is returned unchanged and no re-encoding happens.
  if (set.atlas_file.empty() || IsPngFile(set.atlas_file)) return set.atlas_file;
  DrawingSurface& surface = CurrentSurface();
  PictureRows rows;
  // When the picture cannot be locked, the kept bytes are returned in whatever format they have.
  if (!surface.LockPicture(set.atlas, rows)) return set.atlas_file;
  std::vector<uint8_t> rgba;
  // Copying row by row packs the pixels tightly whatever bytes_per_row is, giving width * height *
  // 4 bytes at four bytes per pixel.
  for (int y = 0; y < rows.height; ++y) {
    const uint8_t* row = rows.pixels + rows.bytes_per_row * y;
    rgba.insert(rgba.end(), row, row + static_cast<size_t>(rows.width) * 4);
  }
  int width = rows.width, height = rows.height;
  surface.UnlockPicture(set.atlas);
  std::vector<uint8_t> png = EncodePng(width, height, 4, rgba);
  // A failed encode falls back to the kept bytes.
  return png.empty() ? set.atlas_file : png;
}

// ---- Binary reader --------------------------------------------------------------------------------

void ReadGlyphs(GlyphSet& set, const uint8_t* p, size_t size) {
  // Layout: a 32-bit count, then 18 bytes per glyph, which are the character and eight 16-bit
  // metrics with outlay before source.
  if (size < 4) return;
  uint64_t count = Read32(p);
  uint64_t fits = (size - 4) / 18;
  // The stated count is cut to what the chunk holds. A 40-byte body fits (40 - 4) / 18 = 2 glyphs,
  // whatever the count says.
  if (count > fits) count = fits;
  p += 4;
  for (uint64_t i = 0; i < count; ++i, p += 18) {
    Glyph glyph;
    glyph.character = Read16(p);
    int16_t* metrics[8] = {&glyph.outlay_x, &glyph.outlay_y, &glyph.outlay_width, &glyph.outlay_height,
                           &glyph.source_x, &glyph.source_y, &glyph.source_width, &glyph.source_height};
    // Metrics are stored unsigned and read back as signed, so negative offsets survive a round
    // trip through TypefaceBinary.
    for (int k = 0; k < 8; ++k) *metrics[k] = static_cast<int16_t>(Read16(p + 2 + 2 * k));
    // A repeated character appends another glyph, and that glyph replaces the earlier one in
    // lookups.
    set.AddGlyph(glyph);
  }
}

// Each pair takes 6 bytes: first character, second character, then a signed amount. A 34-byte body
// holds (34 - 4) / 6 = 5 pairs.
void ReadKerning(Typeface& typeface, const uint8_t* p, size_t size) {
  if (size < 4) return;
  uint64_t count = Read32(p);
  uint64_t fits = (size - 4) / 6;
  if (count > fits) count = fits;
  p += 4;
  for (uint64_t i = 0; i < count; ++i, p += 6)
    AddKerningPair(typeface, Read16(p), Read16(p + 2), static_cast<int16_t>(Read16(p + 4)));
}

// Reads one zero-terminated text; false when the chunk ends before its terminator.
bool ReadText(const uint8_t*& p, const uint8_t* end, std::string& text) {
  // memchr searches only up to end, so a text never reads past its chunk.
  const void* zero = std::memchr(p, 0, static_cast<size_t>(end - p));
  if (!zero) return false;
  auto* stop = static_cast<const uint8_t*>(zero);
  text.assign(reinterpret_cast<const char*>(p), static_cast<size_t>(stop - p));
  p = stop + 1;
  return true;
}

void ReadAttributes(GlyphSet& set, const uint8_t* p, size_t size) {
  if (size < 4) return;
  // The count is not checked against the size. A chunk that ends early stops the loop at the first
  // text without a terminator, and the pairs read before it are kept.
  uint32_t count = Read32(p);
  const uint8_t* end = p + size;
  p += 4;
  for (uint32_t i = 0; i < count; ++i) {
    std::string name, value;
    if (!ReadText(p, end, name) || !ReadText(p, end, value)) return;
    // A repeated name keeps the later value.
    set.attributes[name] = value;
  }
}

// ---- XML reader -----------------------------------------------------------------------------------

int64_t IntegerAttribute(const XmlElement* element, std::string_view name) {
  // An absent element reads as 0, so a Character without Source or Outlay gets zeros for those
  // four fields.
  if (!element) return 0;
  return TextAsInteger(Utf8ToUtf16(element->Attribute(name)));
}

std::string FolderWithSlash(const std::string& folder) {
  // An empty folder stays empty, so the picture name is resolved as given.
  if (folder.empty() || folder.back() == '/' || folder.back() == '\\') return folder;
  return folder + '/';
}

std::string FileNameOf(const std::string& path) {
  // Both slash kinds separate: "a/b\\c.xml" yields "c.xml".
  size_t cut = path.find_last_of("/\\");
  return cut == std::string::npos ? path : path.substr(cut + 1);
}

}  // namespace

Typeface* ParseTypefaceBinary(Typeface& typeface, std::span<const uint8_t> data) {
  // typeface.glyphs must be non-null. Atlas, glyphs and attributes go into this shared set, while
  // kerning goes through the typeface.
  GlyphSet& set = *typeface.glyphs;
  size_t offset = 0;
  // A chunk is a 4-byte length, a 4-byte CRC-32, then that many payload bytes starting with a
  // 4-byte type, so 12 bytes is the smallest whole chunk.
  while (data.size() - offset >= 12) {
    const uint8_t* chunk = data.data() + offset;
    uint64_t length = Read32(chunk);
    // The payload must hold at least the type and must end inside the data. A bad length stops the
    // walk and keeps whatever earlier chunks loaded.
    if (length < 4 || length > data.size() - offset - 8) break;
    const uint8_t* payload = chunk + 8;
#ifndef QV_FUZZ_BUILD  // the fuzzer could hardly ever guess a checksum, so it reads past them
    // The checksum covers type and body together, as PutChunk computes it; a mismatch ends the
    // walk.
    if (Crc32(payload, static_cast<size_t>(length)) != Read32(chunk + 4)) break;
#endif
    auto type = static_cast<int32_t>(Read32(payload));
    const uint8_t* body = payload + 4;
    auto body_size = static_cast<size_t>(length - 4);
    // Type 0 marks the end, and any bytes after it are ignored.
    if (type == 0) break;
    switch (type) {
      case 1: SetAtlas(set, std::vector<uint8_t>(body, body + body_size)); break;
      case 2: ReadGlyphs(set, body, body_size); break;
      case 3: ReadKerning(typeface, body, body_size); break;
      case 4: ReadAttributes(set, body, body_size); break;
      // Unknown types are stepped over by their length.
      default: break;
    }
    // A chunk with length 22 moves the next chunk 30 bytes on: 8 header bytes plus 22 payload
    // bytes.
    offset += static_cast<size_t>(length) + 8;
  }
  // The typeface is returned even when no chunk was valid; TypefaceIsUsable tells whether anything
  // drawable was loaded.
  return &typeface;
}

Typeface* LoadTypefaceXml(Typeface& typeface, std::span<const uint8_t> memory, const std::string& folder) {
  ParsedXml document =
      ParseXml(std::string_view(reinterpret_cast<const char*>(memory.data()), memory.size()));
  // Malformed XML or a missing root gives nullptr before anything goes into the set.
  if (document.status != 0 || !document.root) return nullptr;
  GlyphSet& set = *typeface.glyphs;
  const XmlElement& root = *document.root;
  // The root's name is not checked; only its Image attribute and its children are read.
  const std::string& image = root.Attribute("Image");
  if (!image.empty()) {
    std::vector<uint8_t> file;
    // A picture that is absent or larger than kLargestTypefaceFile leaves the set without an
    // atlas, while the glyphs and kerning are still read.
    if (ReadRegularFile(ResolvePath(FolderWithSlash(folder) + NormalizeSlashes(image)), kLargestTypefaceFile, file))
      SetAtlas(set, std::move(file));
  }
  // Children are handled in document order, and unknown element names are skipped.
  for (const auto& child : root.children) {
    if (child->name == "Attribute") {
      // The value is the element's joined character data, kept as UTF-8; a repeated name keeps the
      // last value.
      set.attributes[child->Attribute("Name")] = child->text;
    } else if (child->name == "KerningPair") {
      // Left and Right are cut to their low 16 bits by the casts (65601 becomes 65), while Amount
      // stays whole here; TypefaceBinary later clamps it to 16 bits.
      AddKerningPair(typeface, static_cast<uint16_t>(IntegerAttribute(child.get(), "Left")),
                     static_cast<uint16_t>(IntegerAttribute(child.get(), "Right")),
                     IntegerAttribute(child.get(), "Amount"));
    } else if (child->name == "Character") {
      int64_t index = IntegerAttribute(child.get(), "Index");
      // The glyph table has room for 16-bit codes only, as the binary form.
      if (index < 0 || index > 65535) continue;
      const XmlElement* source = child->Child("Source");
      const XmlElement* outlay = child->Child("Outlay");
      Glyph glyph;
      glyph.character = static_cast<uint16_t>(index);
      // Values outside the int16 range saturate, so X="70000" becomes 32767.
      glyph.source_x = ClampToInt16(IntegerAttribute(source, "X"));
      glyph.source_y = ClampToInt16(IntegerAttribute(source, "Y"));
      glyph.source_width = ClampToInt16(IntegerAttribute(source, "Width"));
      glyph.source_height = ClampToInt16(IntegerAttribute(source, "Height"));
      glyph.outlay_x = ClampToInt16(IntegerAttribute(outlay, "X"));
      glyph.outlay_y = ClampToInt16(IntegerAttribute(outlay, "Y"));
      glyph.outlay_width = ClampToInt16(IntegerAttribute(outlay, "Width"));
      glyph.outlay_height = ClampToInt16(IntegerAttribute(outlay, "Height"));
      // A repeated Index replaces the earlier glyph in lookups, as in the binary reader.
      set.AddGlyph(glyph);
    }
  }
  return &typeface;
}

Typeface* LoadTypeface(int64_t number, std::span<const uint8_t> memory, const std::string& folder) {
  // The typeface is made before the format is known; with nullptr it gets a new, empty glyph set.
  Typeface* typeface = CreateTypeface(number, nullptr);
  if (!typeface) return nullptr;
  if (memory.size() >= 8) {
    // The first 8 bytes are read as two little-endian 32-bit words, low word first, which is the
    // order TypefaceBinary writes the magic in.
    uint64_t magic = static_cast<uint64_t>(Read32(memory.data())) |
                     static_cast<uint64_t>(Read32(memory.data() + 4)) << 32;
    // The binary path cannot fail once the typeface exists. Data shorter than 8 bytes, or without
    // the magic, is tried as XML.
    if (magic == kTypefaceMagic) return ParseTypefaceBinary(*typeface, memory.subspan(8));
  }
  Typeface* loaded = LoadTypefaceXml(*typeface, memory, folder);
  // A slot keeps its empty typeface, as callers expect; a new handle that the caller never learns of
  // would only be a leak.
  if (!loaded && number == -1) FreeTypeface(typeface->number);
  return loaded;
}

Typeface* LoadTypefaceFile(int64_t number, const std::string& path) {
  std::string resolved = ResolvePath(path);
  std::vector<uint8_t> memory;
  // An unreadable or oversized file returns nullptr before any typeface is created.
  if (!ReadRegularFile(resolved, kLargestTypefaceFile, memory)) return nullptr;
  size_t cut = resolved.find_last_of('/');
  // The folder keeps its trailing slash. A resolved path with no '/' gives an empty folder, so the
  // atlas name is resolved as written.
  std::string folder = cut == std::string::npos ? std::string() : resolved.substr(0, cut + 1);
  return LoadTypeface(number, memory, folder);
}

bool TypefaceIsUsable(const Typeface& typeface) {
  const GlyphSet* set = typeface.glyphs.get();
  // Without a glyph set or an atlas picture nothing can be drawn.
  if (set == nullptr || set->atlas == 0) return false;
  DrawingSurface& surface = CurrentSurface();
  const int width = surface.PictureWidth(set->atlas), height = surface.PictureHeight(set->atlas);
  // The atlas holds every glyph's image at the size it is drawn, so a glyph that steps, sits or spaces
  // lines further than the atlas's larger side comes from a damaged table, and would push the rest of
  // a text off the screen.
  const int reach = std::max(width, height);
  // Start and extent must both be non-negative and end within the limit. A glyph at x 100 with
  // width 30 ends at 130 and fails on a 128-wide atlas.
  auto inside = [](int start, int extent, int limit) { return start >= 0 && extent >= 0 && start + extent <= limit; };
  bool shows_something = false;
  for (const Glyph& g : set->glyphs) {
    // One failing glyph makes the whole typeface unusable.
    if (!inside(g.source_x, g.source_width, width) || !inside(g.source_y, g.source_height, height)) return false;
    if (g.outlay_width < 0 || g.outlay_width > reach || g.outlay_height < 0 || g.outlay_height > reach) return false;
    if (std::abs(g.outlay_x) > reach || std::abs(g.outlay_y) > reach) return false;
    // A glyph with an empty source rectangle passes but shows nothing. An empty glyph list
    // therefore gives false.
    shows_something = shows_something || (g.source_width > 0 && g.source_height > 0);
  }
  return shows_something;
}

// ---- Writers --------------------------------------------------------------------------------------

namespace {

void PutChunk(std::vector<uint8_t>& out, int32_t type, const std::vector<uint8_t>& data) {
  std::vector<uint8_t> payload;
  payload.reserve(data.size() + 4);
  Put32(payload, static_cast<uint32_t>(type));
  payload.insert(payload.end(), data.begin(), data.end());
  // The length counts the type plus the data, so the empty end chunk has length 4, the reader's
  // minimum.
  Put32(out, static_cast<uint32_t>(payload.size()));
  // The CRC is taken over the same payload bytes that ParseTypefaceBinary checks.
  Put32(out, Crc32(payload.data(), payload.size()));
  out.insert(out.end(), payload.begin(), payload.end());
}

}  // namespace

std::vector<uint8_t> TypefaceBinary(const Typeface& typeface) {
  const GlyphSet& set = *typeface.glyphs;
  std::vector<uint8_t> out;
  // Low word first, matching how LoadTypeface assembles the magic.
  Put32(out, static_cast<uint32_t>(kTypefaceMagic));
  Put32(out, static_cast<uint32_t>(kTypefaceMagic >> 32));
  std::vector<uint8_t> atlas = AtlasAsPng(set);
  // Without an atlas the picture chunk is left out. The other chunks are always written, even with
  // a count of 0.
  if (!atlas.empty()) PutChunk(out, 1, atlas);

  std::vector<uint8_t> glyphs;
  Put32(glyphs, static_cast<uint32_t>(set.glyphs.size()));
  for (const Glyph& g : set.glyphs) {
    Put16(glyphs, g.character);
    // Outlay before source, the order ReadGlyphs fills the metrics in.
    for (int16_t v : {g.outlay_x, g.outlay_y, g.outlay_width, g.outlay_height, g.source_x, g.source_y,
                      g.source_width, g.source_height})
      Put16(glyphs, static_cast<uint16_t>(v));
  }
  PutChunk(out, 2, glyphs);

  std::vector<uint8_t> kerning;
  Put32(kerning, static_cast<uint32_t>(set.kerning.size()));
  for (const KerningEntry& k : set.kerning) {
    // The key splits back into first (high 16 bits) and second (low 16 bits): 0x00410042 writes
    // 0x0041 then 0x0042.
    Put16(kerning, static_cast<uint16_t>(k.key >> 16));
    Put16(kerning, static_cast<uint16_t>(k.key & 0xFFFF));
    // Amounts beyond 16 bits saturate, so 40000 is stored as 32767.
    Put16(kerning, static_cast<uint16_t>(ClampToInt16(k.amount)));
  }
  PutChunk(out, 3, kerning);

  std::vector<uint8_t> attributes;
  // std::map iterates by name, so attributes are written sorted, not in the order they were read.
  Put32(attributes, static_cast<uint32_t>(set.attributes.size()));
  for (const auto& [name, value] : set.attributes) {
    // A text holding a zero byte would end early on reading; it is cut there on writing too.
    std::string_view n(name.c_str()), v(value.c_str());
    attributes.insert(attributes.end(), n.begin(), n.end());
    attributes.push_back(0);
    attributes.insert(attributes.end(), v.begin(), v.end());
    attributes.push_back(0);
  }
  PutChunk(out, 4, attributes);
  // The type-0 chunk ends reading in ParseTypefaceBinary.
  PutChunk(out, 0, {});
  return out;
}

int64_t SaveTypefaceBinary(const Typeface& typeface, const std::string& path) {
  std::vector<uint8_t> bytes = TypefaceBinary(typeface);
  // 1 when every byte reached the file, else 0.
  return WriteWholeFile(path, bytes.data(), bytes.size()) ? 1 : 0;
}

int64_t SaveTypefaceXml(const Typeface& typeface, const std::string& path) {
  const GlyphSet& set = *typeface.glyphs;
  XmlElement root;
  root.name = "Typeface";
  // Image holds just the file name plus ".png", so LoadTypefaceXml finds the picture beside the
  // XML: "out/sans.xml" gets Image "sans.xml.png" and the atlas goes to "out/sans.xml.png".
  root.attributes = {{"Version", "1.4"}, {"Image", FileNameOf(path) + ".png"}};
  // Each child is heap-allocated and owned by its parent's children, so the returned reference
  // stays valid while more siblings are added.
  auto add = [](XmlElement& parent, std::string name) -> XmlElement& {
    parent.children.push_back(std::make_unique<XmlElement>());
    XmlElement& child = *parent.children.back();
    child.name = std::move(name);
    child.parent = &parent;
    return child;
  };
  auto rectangle = [&](XmlElement& parent, const char* name, int16_t x, int16_t y, int16_t w, int16_t h) {
    XmlElement& e = add(parent, name);
    e.attributes = {{"X", std::to_string(x)}, {"Y", std::to_string(y)}, {"Width", std::to_string(w)},
                    {"Height", std::to_string(h)}};
  };
  // Output order is attributes, characters, then kerning pairs; the reader takes them in any
  // order.
  for (const auto& [name, value] : set.attributes) {
    XmlElement& e = add(root, "Attribute");
    e.attributes = {{"Name", name}};
    e.text = value;
  }
  for (const Glyph& g : set.glyphs) {
    XmlElement& e = add(root, "Character");
    e.attributes = {{"Index", std::to_string(g.character)}};
    rectangle(e, "Source", g.source_x, g.source_y, g.source_width, g.source_height);
    // Every glyph gets both rectangles, so reading it back never meets a missing Source or Outlay.
    rectangle(e, "Outlay", g.outlay_x, g.outlay_y, g.outlay_width, g.outlay_height);
  }
  for (const KerningEntry& k : set.kerning) {
    XmlElement& e = add(root, "KerningPair");
    e.attributes = {{"Left", std::to_string(k.key >> 16)}, {"Right", std::to_string(k.key & 0xFFFF)},
                    {"Amount", std::to_string(k.amount)}};
  }
  std::string text = WriteXml(root);
  // The XML is written first. If the atlas write then fails, the XML stays on disk and the result
  // is still 0.
  if (!WriteWholeFile(path, text.data(), text.size())) return 0;
  std::vector<uint8_t> atlas = AtlasAsPng(set);
  // With no atlas bytes no picture is written, and the result is 1.
  if (!atlas.empty() && !WriteWholeFile(path + ".png", atlas.data(), atlas.size())) return 0;
  return 1;
}
