// Typeface files: round trips through the chunked and the XML form, damaged files loading only what
// is valid, and whole files that cannot show text found unusable.
#include <zlib.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>

#include "platform/png_writer.h"
#include "gui/text.h"
#include "gui/typeface_file.h"
#include "platform/testing/folder_names.h"
#include "tests/gui/gui_fixture.h"

namespace {

class TypefaceFiles : public GuiTest {
 protected:
  // Temporary folder for the files each test writes and removes.
  std::string folder = ::testing::TempDir();

  // A typeface with a 4 x 2 atlas, three glyphs, three kerning pairs and two attributes.
  Typeface* Sample(int64_t number) {
    Typeface* t = CreateTypeface(number, nullptr);
    std::vector<uint8_t> rgba;
    // Eight pixels, each with its own red and alpha, so the pixel comparison after a round trip
    // catches swapped rows or columns.
    for (int i = 0; i < 8; ++i) rgba.insert(rgba.end(), {uint8_t(i * 30), 7, 9, uint8_t(255 - i)});
    std::vector<uint8_t> png = EncodePng(4, 2, 4, rgba);
    GlyphSet& set = *t->glyphs;
    set.atlas = surface.LoadPictureFromMemory(png);
    // Keeping the encoded PNG as atlas_file lets the binary form write out those same picture
    // bytes.
    set.atlas_file = png;
    set.AddGlyph(Glyph{'A', 0, 1, 3, 2, 0, 0, 2, 2});
    set.AddGlyph(Glyph{u'ß', -2, 0, 4, 2, 2, 0, 2, 1});
    // Character 0xFFFF with a negative width and a height of 300 checks that signed and larger
    // 16-bit values survive both forms.
    set.AddGlyph(Glyph{0xFFFF, 1, -1, -5, 300, 1, 1, 1, 1});
    AddKerningPair(*t, 'A', 'V', -3);
    AddKerningPair(*t, 0xFFFF, 1, 32767);
    // A,V is added a second time with 4, yet after a binary load KerningAmount still returns -3
    // for it.
    AddKerningPair(*t, 'A', 'V', 4);
    // Names and values with non-ASCII letters, XML-special characters, tabs, CR LF and leading or
    // trailing spaces must come back unchanged from both forms.
    set.attributes["Name"] = "Größe & <Test>";
    set.attributes["Lines\tand\r\nbreaks"] = " two\r\nlines \n";
    set.attributes["Height"] = "28";
    return t;
  }

  // Compares glyphs, kerning pairs and attributes in stored order, and the atlas by its pixels, so
  // both forms must keep the order of the typeface they were saved from.
  void ExpectSameContent(const Typeface& a, const Typeface& b) {
    const GlyphSet& x = *a.glyphs;
    const GlyphSet& y = *b.glyphs;
    ASSERT_EQ(x.glyphs.size(), y.glyphs.size());
    for (size_t i = 0; i < x.glyphs.size(); ++i) {
      const Glyph &g = x.glyphs[i], &h = y.glyphs[i];
      EXPECT_EQ(g.character, h.character);
      EXPECT_EQ(g.outlay_x, h.outlay_x);
      EXPECT_EQ(g.outlay_y, h.outlay_y);
      EXPECT_EQ(g.outlay_width, h.outlay_width);
      EXPECT_EQ(g.outlay_height, h.outlay_height);
      EXPECT_EQ(g.source_x, h.source_x);
      EXPECT_EQ(g.source_y, h.source_y);
      EXPECT_EQ(g.source_width, h.source_width);
      EXPECT_EQ(g.source_height, h.source_height);
    }
    ASSERT_EQ(x.kerning.size(), y.kerning.size());
    for (size_t i = 0; i < x.kerning.size(); ++i) {
      EXPECT_EQ(x.kerning[i].key, y.kerning[i].key);
      EXPECT_EQ(x.kerning[i].amount, y.kerning[i].amount);
    }
    EXPECT_EQ(x.attributes, y.attributes);
    EXPECT_EQ(surface.Pixels(x.atlas), surface.Pixels(y.atlas));
    // Finding the first glyph by its character checks that the loaded set's lookup works, not only
    // its vector; an empty set gives nullptr and fails.
    EXPECT_NE(y.glyphs.size() ? y.Find(y.glyphs[0].character) : nullptr, nullptr);
  }

  static std::vector<uint8_t> ReadFile(const std::string& path) {
    std::ifstream file(path, std::ios::binary);
    // The extra parentheses keep the first iterator from being read as a function declaration.
    return std::vector<uint8_t>((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
  }
  static void WriteFile(const std::string& path, const std::vector<uint8_t>& bytes) {
    std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()),
                                                static_cast<std::streamsize>(bytes.size()));
  }
  // Opened in binary mode so newlines are written exactly as given.
  static void WriteText(const std::string& path, const std::string& text) {
    std::ofstream(path, std::ios::binary) << text;
  }
};

// offset is where the chunk's length field starts. length counts the 4-byte type and the payload,
// but not the length and checksum words before them.
struct ChunkAt {
  size_t offset;
  uint32_t length;
  int32_t type;
};

uint32_t Le32(const std::vector<uint8_t>& b, size_t at) {
  // The top byte is widened to uint32_t first so that shifting it by 24 cannot run into the sign
  // bit of int.
  return b[at] | b[at + 1] << 8 | b[at + 2] << 16 | static_cast<uint32_t>(b[at + 3]) << 24;
}

void SetLe32(std::vector<uint8_t>& b, size_t at, uint32_t value) {
  for (int i = 0; i < 4; ++i) b[at + i] = static_cast<uint8_t>(value >> (8 * i));
}

// Chunks start after the 8-byte magic. Each one is a length, a checksum, then length bytes
// beginning with the type, so a chunk at 8 with length 100 is followed by one at 116. The walk
// stops when fewer than 12 bytes remain and checks no checksum.
std::vector<ChunkAt> Chunks(const std::vector<uint8_t>& bytes) {
  std::vector<ChunkAt> chunks;
  for (size_t at = 8; at + 12 <= bytes.size();) {
    ChunkAt c{at, Le32(bytes, at), static_cast<int32_t>(Le32(bytes, at + 8))};
    chunks.push_back(c);
    at += c.length + 8;
  }
  return chunks;
}

ChunkAt ChunkOfType(const std::vector<uint8_t>& bytes, int32_t type) {
  for (const ChunkAt& c : Chunks(bytes))
    if (c.type == type) return c;
  // A missing type records a failure and returns an all-zero chunk so the test can go on.
  ADD_FAILURE() << "no chunk of type " << type;
  return {};
}

void FixCrc(std::vector<uint8_t>& bytes, const ChunkAt& c) {
  // The checksum covers the type and payload, the length bytes from offset + 8, and is stored at
  // offset + 4.
  SetLe32(bytes, c.offset + 4, static_cast<uint32_t>(crc32(0, bytes.data() + c.offset + 8, c.length)));
}

TEST_F(TypefaceFiles, BinaryRoundTrip) {
  Typeface* original = Sample(1);
  std::string path = folder + "/round.tf";
  ASSERT_EQ(SaveTypefaceBinary(*original, path), 1);
  std::vector<uint8_t> bytes = ReadFile(path);
  ASSERT_GE(bytes.size(), 8u);
  EXPECT_EQ(bytes[0], 0x54);
  EXPECT_EQ(bytes[7], 0x7C);
  std::vector<ChunkAt> chunks = Chunks(bytes);
  // The sample writes five chunks, the last an end chunk of type 0 holding only its type.
  ASSERT_EQ(chunks.size(), 5u);
  EXPECT_EQ(chunks.back().type, 0);
  EXPECT_EQ(chunks.back().length, 4u);
  Typeface* loaded = LoadTypefaceFile(2, path);
  ASSERT_NE(loaded, nullptr);
  ExpectSameContent(*original, *loaded);
  // flipped_height follows the loaded picture's height, 2.
  EXPECT_EQ(loaded->glyphs->flipped_height, 2);
  // Kerning keys pack left * 65536 + right.
  EXPECT_EQ(KerningAmount(*loaded, 'A' * 65536 + 'V'), -3);
  // Saved again, the bytes are the same.
  std::string again = folder + "/round2.tf";
  SaveTypefaceBinary(*loaded, again);
  EXPECT_EQ(ReadFile(again), bytes);
  std::remove(path.c_str());
  std::remove(again.c_str());
}

TEST_F(TypefaceFiles, XmlRoundTrip) {
  Typeface* original = Sample(1);
  std::string path = folder + "/round.xml";
  ASSERT_EQ(SaveTypefaceXml(*original, path), 1);
  std::vector<uint8_t> text = ReadFile(path);
  std::string xml(text.begin(), text.end());
  EXPECT_EQ(xml.rfind("<?xml", 0), 0u);
  // The picture is saved beside the XML under the file's name plus .png, and the Image attribute
  // names it without a folder.
  EXPECT_NE(xml.find("<Typeface Version=\"1.4\" Image=\"round.xml.png\">"), std::string::npos);
  EXPECT_NE(xml.find("\n  <Attribute"), std::string::npos);
  Typeface* loaded = LoadTypefaceFile(2, path);
  ASSERT_NE(loaded, nullptr);
  ExpectSameContent(*original, *loaded);
  // Saving into a folder that does not exist returns 0.
  EXPECT_EQ(SaveTypefaceXml(*original, folder + "/no/such/folder/x.xml"), 0);
  std::remove(path.c_str());
  // Both the XML and the picture written next to it are removed.
  std::remove((path + ".png").c_str());
}

// The file's folder is the system's bytes; only the picture's name, which the file gives, has its
// backslash turned.
TEST_F(TypefaceFiles, XmlFormFindsItsPictureInAFolderOfAnyName) {
  Typeface* original = Sample(1);
  for (const FolderName& f : kFolderNames) {
    SCOPED_TRACE(f.label);
    const std::filesystem::path where = std::filesystem::path(folder) / f.name;
    std::filesystem::create_directories(where / "Atlas");
    const std::string path = (where / "face.xml").string();
    ASSERT_EQ(SaveTypefaceXml(*original, path), 1);
    // Moving the picture into an Atlas subfolder means the file can only find it through the
    // edited name below.
    std::filesystem::rename(path + ".png", where / "Atlas" / "face.xml.png");
    std::vector<uint8_t> bytes = ReadFile(path);
    std::string xml(bytes.begin(), bytes.end());
    const std::string image = "Image=\"face.xml.png\"";
    ASSERT_NE(xml.find(image), std::string::npos);
    // The Image name now holds a backslash, which the loader must turn into this system's folder
    // separator.
    xml.replace(xml.find(image), image.size(), "Image=\"Atlas\\face.xml.png\"");
    std::ofstream(path, std::ios::binary) << xml;

    Typeface* loaded = LoadTypefaceFile(2, path);
    ASSERT_NE(loaded, nullptr);
    // Picture{0} stands for no picture.
    EXPECT_NE(loaded->glyphs->atlas, Picture{0});
    ExpectSameContent(*original, *loaded);
    std::filesystem::remove_all(where);
  }
}

TEST_F(TypefaceFiles, DamagedBinaryFilesLoadOnlyWhatIsValid) {
  // TypefaceBinary gives the chunked form in memory. The cases rely on its chunk order: picture 1,
  // glyphs 2, kerning 3, attributes 4, then end 0.
  std::vector<uint8_t> good = TypefaceBinary(*Sample(1));
  struct Case {
    const char* name;
    void (*damage)(std::vector<uint8_t>&);
    size_t glyphs, kerning, attributes;
    bool atlas;
  };
  // Inside a chunk, +4 is the checksum, +8 the type and +12 the first payload word, here a record
  // count. A bad checksum, a cut or a wrong length stops the load at that chunk and keeps what
  // came before. A count larger than the chunk holds still yields the three stored records. An
  // unknown type is skipped and reading goes on.
  const Case cases[] = {
      {"bad glyph checksum", [](std::vector<uint8_t>& b) { b[ChunkOfType(b, 2).offset + 14] ^= 1; }, 0, 0, 0,
       true},
      {"bad atlas checksum", [](std::vector<uint8_t>& b) { b[ChunkOfType(b, 1).offset + 4] ^= 1; }, 0, 0, 0,
       false},
      {"cut inside the kerning chunk",
       [](std::vector<uint8_t>& b) { b.resize(ChunkOfType(b, 3).offset + 14); }, 3, 0, 0, true},
      {"length beyond the data",
       [](std::vector<uint8_t>& b) { SetLe32(b, ChunkOfType(b, 3).offset, 0x7FFFFFF0); }, 3, 0, 0, true},
      {"length below the type field",
       [](std::vector<uint8_t>& b) { SetLe32(b, ChunkOfType(b, 2).offset, 2); }, 0, 0, 0, true},
      {"huge glyph count",
       [](std::vector<uint8_t>& b) {
         ChunkAt c = ChunkOfType(b, 2);
         SetLe32(b, c.offset + 12, 0xFFFFFFFF);
         FixCrc(b, c);
       },
       3, 3, 3, true},
      {"huge kerning count",
       [](std::vector<uint8_t>& b) {
         ChunkAt c = ChunkOfType(b, 3);
         SetLe32(b, c.offset + 12, 0x80000000);
         FixCrc(b, c);
       },
       3, 3, 3, true},
      {"huge attribute count",
       [](std::vector<uint8_t>& b) {
         ChunkAt c = ChunkOfType(b, 4);
         SetLe32(b, c.offset + 12, 0xFFFFFFFF);
         FixCrc(b, c);
       },
       3, 3, 3, true},
      {"unterminated last attribute text",
       [](std::vector<uint8_t>& b) {
         ChunkAt c = ChunkOfType(b, 4);
         b[c.offset + 8 + c.length - 1] = 'x';
         FixCrc(b, c);
       },
       3, 3, 2, true},
      {"unknown chunk type skipped",
       [](std::vector<uint8_t>& b) {
         ChunkAt c = ChunkOfType(b, 3);
         SetLe32(b, c.offset + 8, 77);
         FixCrc(b, c);
       },
       3, 0, 3, true},
      {"end chunk first",
       [](std::vector<uint8_t>& b) {
         ChunkAt c = ChunkOfType(b, 1);
         SetLe32(b, c.offset + 8, 0);
         FixCrc(b, c);
       },
       0, 0, 0, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<uint8_t> bytes = good;
    c.damage(bytes);
    // Slot 5 is loaded afresh for each case and freed at the end of the loop.
    Typeface* t = LoadTypeface(5, bytes, "");
    ASSERT_NE(t, nullptr);
    EXPECT_EQ(t->glyphs->glyphs.size(), c.glyphs);
    EXPECT_EQ(t->glyphs->kerning.size(), c.kerning);
    EXPECT_EQ(t->glyphs->attributes.size(), c.attributes);
    EXPECT_EQ(t->glyphs->atlas != 0, c.atlas);
    // Whatever was loaded draws without trouble.
    surface.draws.clear();
    DrawText(5, 0, 0, u"A\u00DF", -65535, -65535, -65535.0f, -65535.0f);
    // Without glyphs nothing may be drawn; otherwise the draw only has to complete.
    if (c.glyphs == 0) {
      EXPECT_TRUE(surface.draws.empty());
    }
    FreeTypeface(5);
  }
}

// Builds a chunked file by hand: magic, then (type, payload) chunks with correct checksums.
std::vector<uint8_t> ChunkedFile(const std::vector<std::pair<int32_t, std::vector<uint8_t>>>& chunks) {
  // The fixed 8-byte magic the loader recognises; the chunks follow it.
  std::vector<uint8_t> out = {0x54, 0x83, 0x7C, 0x31, 0x2E, 0x34, 0x30, 0x7C};
  for (const auto& [type, data] : chunks) {
    // The payload begins with the type as a 4-byte little-endian word, and both the length and the
    // checksum cover it.
    std::vector<uint8_t> payload(4);
    SetLe32(payload, 0, static_cast<uint32_t>(type));
    payload.insert(payload.end(), data.begin(), data.end());
    size_t at = out.size();
    out.resize(at + 8);
    SetLe32(out, at, static_cast<uint32_t>(payload.size()));
    SetLe32(out, at + 4, static_cast<uint32_t>(crc32(0, payload.data(), static_cast<uInt>(payload.size()))));
    out.insert(out.end(), payload.begin(), payload.end());
  }
  return out;
}

TEST_F(TypefaceFiles, LaterChunksAddToOrReplaceEarlierOnes) {
  std::vector<uint8_t> small = EncodePng(1, 1, 4, std::vector<uint8_t>(4, 9));
  std::vector<uint8_t> big = EncodePng(3, 2, 4, std::vector<uint8_t>(24, 7));
  // Attribute payloads are a count, then NUL-terminated name and value strings: one pair N = a
  // here, and below N = b plus M with an empty value.
  std::vector<uint8_t> attributes1 = {1, 0, 0, 0, 'N', 0, 'a', 0};
  std::vector<uint8_t> attributes2 = {2, 0, 0, 0, 'N', 0, 'b', 0, 'M', 0, 0};
  // One glyph record: count 1, character A, then the eight 16-bit fields 1 to 8, from outlay x to
  // source height.
  std::vector<uint8_t> glyph = {1, 0, 0, 0, 'A', 0, 1, 0, 2, 0, 3, 0, 4, 0, 5, 0, 6, 0, 7, 0, 8, 0};
  std::vector<uint8_t> bytes =
      ChunkedFile({{1, small}, {4, attributes1}, {2, glyph}, {1, big}, {4, attributes2}, {0, {}}, {2, glyph}});
  Typeface* t = LoadTypeface(1, bytes, "");
  ASSERT_NE(t, nullptr);
  const GlyphSet& set = *t->glyphs;
  EXPECT_EQ(surface.PictureWidth(set.atlas), 3);
  EXPECT_EQ(set.flipped_height, 2);
  EXPECT_EQ(set.atlas_file, big);
  EXPECT_EQ(surface.freed.size(), 2u);  // the first atlas and its flipped copy
  EXPECT_EQ(set.attributes.at("N"), "b");
  EXPECT_EQ(set.attributes.at("M"), "");
  ASSERT_EQ(set.glyphs.size(), 1u);  // nothing after the end chunk
  const Glyph* a = set.Find('A');
  ASSERT_NE(a, nullptr);
  EXPECT_EQ(a->outlay_x, 1);
  EXPECT_EQ(a->source_height, 8);
  // A picture chunk that does not decode leaves the typeface without a picture.
  Typeface* broken = LoadTypeface(2, ChunkedFile({{1, {1, 2, 3}}, {2, glyph}}), "");
  ASSERT_NE(broken, nullptr);
  EXPECT_EQ(broken->glyphs->atlas, 0);
  EXPECT_EQ(broken->glyphs->glyphs.size(), 1u);
  // Nothing but the magic is an empty typeface.
  Typeface* empty = LoadTypeface(3, ChunkedFile({}), "");
  ASSERT_NE(empty, nullptr);
  EXPECT_TRUE(empty->glyphs->glyphs.empty());
}

// The same chunks in the same order, with `type`'s payload (after the type field) replaced.
std::vector<uint8_t> WithChunk(const std::vector<uint8_t>& bytes, int32_t type, const std::vector<uint8_t>& data) {
  std::vector<std::pair<int32_t, std::vector<uint8_t>>> chunks;
  for (const ChunkAt& c : Chunks(bytes)) {
    // The payload after the type starts 12 bytes in and is length - 4 bytes long.
    auto payload = bytes.begin() + static_cast<std::ptrdiff_t>(c.offset + 12);
    chunks.emplace_back(c.type, c.type == type ? data
                                               : std::vector<uint8_t>(payload, payload + (c.length - 4)));
  }
  return ChunkedFile(chunks);
}

// The glyph records of a file as they are stored: character, then outlay x, y, width, height and
// source x, y, width, height.
constexpr int kOutlayX = 0, kOutlayY = 1, kOutlayWidth = 2, kOutlayHeight = 3, kSourceX = 4, kSourceY = 5, kSourceWidth = 6, kSourceHeight = 7;

// Edits the glyph chunk of bytes in place. The chunk and count are read once at construction, so
// bytes must not be resized while this object lives.
struct GlyphRecords {
  std::vector<uint8_t>& bytes;
  ChunkAt chunk = ChunkOfType(bytes, 2);
  size_t count = Le32(bytes, chunk.offset + 12);
  // A record is 18 bytes, a character and eight 16-bit fields, placed after the 16 bytes of
  // length, checksum, type and count. For example, field 2 of glyph 1 sits at offset + 16 + 18 + 2
  // + 4.
  size_t At(size_t glyph, int field) const { return chunk.offset + 16 + glyph * 18 + 2 + 2 * field; }
  int16_t Get(size_t glyph, int field) const {
    // Fields are signed little-endian 16-bit values.
    return static_cast<int16_t>(bytes[At(glyph, field)] | bytes[At(glyph, field) + 1] << 8);
  }
  void Set(size_t glyph, int field, int value) {
    bytes[At(glyph, field)] = static_cast<uint8_t>(value);
    bytes[At(glyph, field) + 1] = static_cast<uint8_t>(value >> 8);
  }
  // The first glyph with an image whose far edge on one axis touches the atlas's edge.
  size_t Touching(int start, int extent, int edge) const {
    for (size_t i = 0; i < count; ++i)
      if (Get(i, kSourceWidth) > 0 && Get(i, start) + Get(i, extent) == edge) return i;
    ADD_FAILURE() << "no glyph touches " << edge;
    return 0;
  }
  // Recomputing the checksum on destruction keeps each edited chunk whole, so the damage shows
  // only in the values. It runs when the temporary, or the named g in a case, goes out of scope,
  // which is before the bytes are loaded.
  ~GlyphRecords() { FixCrc(bytes, chunk); }
};

// Files whose every chunk is whole but whose glyph table or picture cannot show text load, and are
// found unusable; the shipped typefaces are usable.
TEST_F(TypefaceFiles, WholeFilesThatCannotShowTextAreFoundUnusable) {
  // The shipped typeface file is the base that every case below damages.
  const std::vector<uint8_t> shipped = ReadFile(std::string(QV_SOURCE_DIR) + "/Resources/Interface/Salsa28.tf");
  ASSERT_GT(shipped.size(), 8u);
  const ChunkAt atlas_chunk = ChunkOfType(shipped, 1);
  // The picture chunk's payload after its type field is decoded here only to learn the atlas's
  // width and height for the edge cases.
  const std::vector<uint8_t> atlas_file(shipped.begin() + static_cast<std::ptrdiff_t>(atlas_chunk.offset + 12),
                                        shipped.begin() + static_cast<std::ptrdiff_t>(atlas_chunk.offset + 8 +
                                                                                     atlas_chunk.length));
  const Picture atlas = surface.LoadPictureFromMemory(atlas_file);
  const int width = surface.PictureWidth(atlas), height = surface.PictureHeight(atlas);
  // The atlas must be larger than 16 on both sides, so the 16 x 16 picture case really makes it
  // smaller.
  ASSERT_GT(width, 16);
  ASSERT_GT(height, 16);

  // Overwrites every glyph record after the count with one byte value, keeping the count and
  // restoring the checksum.
  auto fill_glyphs = [](std::vector<uint8_t>& b, uint8_t value) {
    ChunkAt c = ChunkOfType(b, 2);
    std::fill(b.begin() + static_cast<std::ptrdiff_t>(c.offset + 16),
              b.begin() + static_cast<std::ptrdiff_t>(c.offset + 8 + c.length), value);
    FixCrc(b, c);
  };
  // An opaque white PNG, side by side pixels.
  auto picture = [](int side) { return EncodePng(side, side, 4, std::vector<uint8_t>(size_t(side) * side * 4, 255)); };
  struct Case {
    std::string name;
    std::function<void(std::vector<uint8_t>&)> damage;
  };
  const Case cases[] = {
      {"glyph table all 0xFF", [&](std::vector<uint8_t>& b) { fill_glyphs(b, 0xFF); }},
      {"glyph table all 0x7F", [&](std::vector<uint8_t>& b) { fill_glyphs(b, 0x7F); }},
      {"glyph table all zero", [&](std::vector<uint8_t>& b) { fill_glyphs(b, 0x00); }},
      {"1 x 1 picture", [&](std::vector<uint8_t>& b) { b = WithChunk(b, 1, picture(1)); }},
      {"16 x 16 picture", [&](std::vector<uint8_t>& b) { b = WithChunk(b, 1, picture(16)); }},
      {"image one pixel past the right edge",
       [&](std::vector<uint8_t>& b) {
         GlyphRecords g{b};
         // The glyph whose image ends exactly at the right edge grows by one column, so it reaches
         // one pixel outside the picture.
         size_t i = g.Touching(kSourceX, kSourceWidth, width);
         g.Set(i, kSourceWidth, g.Get(i, kSourceWidth) + 1);
       }},
      {"image one pixel past the bottom edge",
       [&](std::vector<uint8_t>& b) {
         GlyphRecords g{b};
         size_t i = g.Touching(kSourceY, kSourceHeight, height);
         g.Set(i, kSourceHeight, g.Get(i, kSourceHeight) + 1);
       }},
      {"image one pixel before the left edge",
       [&](std::vector<uint8_t>& b) {
         GlyphRecords g{b};
         // The same glyph's image now starts at column -1.
         g.Set(g.Touching(kSourceX, kSourceWidth, width), kSourceX, -1);
       }},
      {"huge advance", [&](std::vector<uint8_t>& b) { GlyphRecords{b}.Set(0, kOutlayWidth, 30000); }},
      {"advance one past the atlas's side",
       [&](std::vector<uint8_t>& b) { GlyphRecords{b}.Set(0, kOutlayWidth, std::max(width, height) + 1); }},
      {"negative advance", [&](std::vector<uint8_t>& b) { GlyphRecords{b}.Set(0, kOutlayWidth, -1); }},
      {"huge offset", [&](std::vector<uint8_t>& b) { GlyphRecords{b}.Set(0, kOutlayX, -30000); }},
      {"offset down one past the atlas's side",
       [&](std::vector<uint8_t>& b) { GlyphRecords{b}.Set(0, kOutlayY, std::max(width, height) + 1); }},
      {"offset up one past the atlas's side",
       [&](std::vector<uint8_t>& b) { GlyphRecords{b}.Set(0, kOutlayY, -std::max(width, height) - 1); }},
      {"line height one past the atlas's side",
       [&](std::vector<uint8_t>& b) { GlyphRecords{b}.Set(0, kOutlayHeight, std::max(width, height) + 1); }},
      {"negative line height", [&](std::vector<uint8_t>& b) { GlyphRecords{b}.Set(0, kOutlayHeight, -1); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<uint8_t> bytes = shipped;
    c.damage(bytes);
    Typeface* t = LoadTypeface(5, bytes, "");
    ASSERT_NE(t, nullptr);
    // These asserts show that the load kept both the picture and the glyphs, so only
    // TypefaceIsUsable can reject the file.
    ASSERT_NE(t->glyphs->atlas, 0) << "every chunk is whole";
    ASSERT_FALSE(t->glyphs->glyphs.empty()) << "every chunk is whole";
    EXPECT_FALSE(TypefaceIsUsable(*t));
    FreeTypeface(5);
  }
  // Both shipped files must pass the same check.
  for (const char* name : {"Salsa28.tf", "Salsa64.tf"}) {
    SCOPED_TRACE(name);
    Typeface* t = LoadTypefaceFile(5, std::string(QV_SOURCE_DIR) + "/Resources/Interface/" + name);
    ASSERT_NE(t, nullptr);
    EXPECT_TRUE(TypefaceIsUsable(*t));
    FreeTypeface(5);
  }
  // Without a picture or any glyph there is nothing to show either.
  EXPECT_FALSE(TypefaceIsUsable(*LoadTypeface(6, WithChunk(shipped, 1, {1, 2, 3}), "")));
  EXPECT_FALSE(TypefaceIsUsable(*LoadTypeface(7, WithChunk(shipped, 2, {0, 0, 0, 0}), "")));
}

TEST_F(TypefaceFiles, DamagedMagicIsReadAsXmlAndFails) {
  std::vector<uint8_t> bytes = TypefaceBinary(*Sample(1));
  // Flipping one bit of the fourth magic byte means the bytes are no longer taken as chunked, so
  // they are read as XML and fail.
  bytes[3] ^= 0x40;
  EXPECT_EQ(LoadTypeface(5, bytes, ""), nullptr);
  // The slot keeps its empty typeface; a failed load into a new handle leaves nothing behind.
  ASSERT_NE(GetTypeface(5), nullptr);
  EXPECT_TRUE(GetTypeface(5)->glyphs->glyphs.empty());
  // CreateTypeface with -1 picks a new number. After a failed load that also asked for a new
  // number, the number after it must still be empty.
  int64_t before = CreateTypeface(-1, nullptr)->number;
  EXPECT_EQ(LoadTypeface(-1, bytes, ""), nullptr);
  EXPECT_EQ(GetTypeface(before + 1), nullptr);
  EXPECT_EQ(LoadTypefaceFile(6, folder + "/missing.tf"), nullptr);
  // A device that yields only zero bytes fails as a missing file does, and so does a folder on the
  // next line.
  EXPECT_EQ(LoadTypefaceFile(6, "/dev/zero"), nullptr);
  EXPECT_EQ(LoadTypefaceFile(6, folder), nullptr);
}

TEST_F(TypefaceFiles, XmlReaderDefaultsAndNumberForms) {
  std::string atlas_path = folder + "/atlas_xml.png";
  // A 2 x 2 picture with every byte 200.
  std::vector<uint8_t> rgba(2 * 2 * 4, 200);
  WriteFile(atlas_path, EncodePng(2, 2, 4, rgba));
  std::string path = folder + "/described.xml";
  // The root element's name is not checked. The number forms $41, %1, " 1" and 1px are read as the
  // values expected below, 65 and 1. Characters 70000 and -1 are dropped, and unknown elements and
  // comments are ignored.
  WriteText(path,
            "<?xml version=\"1.0\"?>\n<Anything Image=\"atlas_xml.png\">\n"
            "  <Attribute Name=\"Name\">Salsa</Attribute>\n"
            "  <Character Index=\"$41\"><Source X=\"1\" Y=\"%1\" Width=\" 1\" Height=\"1px\"/></Character>\n"
            "  <Character Index=\"70000\"><Outlay Width=\"3\"/></Character>\n"
            "  <Character Index=\"-1\"/>\n"
            "  <KerningPair Left=\"65\" Right=\"66\" Amount=\"-2\"/>\n"
            "  <Unknown/><!-- ignored -->\n"
            "</Anything>\n");
  Typeface* t = LoadTypefaceFile(1, path);
  ASSERT_NE(t, nullptr);
  const GlyphSet& set = *t->glyphs;
  ASSERT_EQ(set.glyphs.size(), 1u);
  const Glyph* a = set.Find('A');
  ASSERT_NE(a, nullptr);
  EXPECT_EQ(a->source_x, 1);
  EXPECT_EQ(a->source_y, 1);
  EXPECT_EQ(a->source_width, 1);
  EXPECT_EQ(a->source_height, 1);
  EXPECT_EQ(a->outlay_width, 0);  // no Outlay: advance 0
  EXPECT_EQ(KerningAmount(*t, 65 * 65536 + 66), -2);
  EXPECT_EQ(set.attributes.at("Name"), "Salsa");
  EXPECT_NE(set.atlas, 0);
  // The flipped copy is made for XML files too.
  EXPECT_NE(set.flipped, 0);

  WriteText(path, "<Typeface Image=\"atlas_xml.png\"><Character Index=\"65\">");
  // An XML file cut off inside an element fails to load.
  EXPECT_EQ(LoadTypefaceFile(2, path), nullptr);
  WriteText(path, "<Typeface Image=\"nothing_here.png\"><Character Index=\"65\"/></Typeface>");
  // A missing picture still loads the glyphs, with atlas 0, and nothing is then drawn.
  Typeface* without_picture = LoadTypefaceFile(3, path);
  ASSERT_NE(without_picture, nullptr);
  EXPECT_EQ(without_picture->glyphs->atlas, 0);
  DrawText(3, 0, 0, u"A", -65535, -65535, -65535.0f, -65535.0f);
  EXPECT_TRUE(surface.draws.empty());
  std::remove(path.c_str());
  std::remove(atlas_path.c_str());
}

}  // namespace
