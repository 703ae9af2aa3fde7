// Typeface sheet: every glyph of the given typeface files at their own size, sixteen codes a row with
// the row's first code beside it and the baseline drawn through each row, so a person can check the
// faces at a glance (tools/content/typeface-sheet.png). The labels are set in the first face given.
//
//   typeface_sheet <output .png> <typeface .tf>...
//
// Reads the files without a display: the loader keeps the atlas file, which is decoded here.
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "gui/typeface.h"
#include "gui/typeface_file.h"
#include "platform/picture_decode.h"
#include "platform/png_writer.h"

namespace {

struct Face {
  std::string name;
  const GlyphSet* set = nullptr;
  DecodedPicture atlas;
  int baseline = 0;
  int line = 0;
  bool coloured = false;
};

struct Rgb {
  uint8_t r, g, b;
};

constexpr Rgb kPage = {0x3b, 0x5a, 0x48};
constexpr Rgb kCell = {0x2c, 0x45, 0x37};
constexpr Rgb kBaseline = {0x5f, 0x86, 0x6e};
constexpr Rgb kLabel = {0xc8, 0xd8, 0xcc};
constexpr int kColumns = 16;
constexpr int kGap = 2;

struct Sheet {
  int width = 0, height = 0;
  std::vector<uint8_t> rgb;

  void Fill(int x, int y, int w, int h, Rgb c) {
    for (int yy = std::max(0, y); yy < std::min(height, y + h); ++yy)
      for (int xx = std::max(0, x); xx < std::min(width, x + w); ++xx) {
        uint8_t* p = &rgb[(static_cast<size_t>(yy) * width + xx) * 3];
        p[0] = c.r, p[1] = c.g, p[2] = c.b;
      }
  }

  // Blends the glyph's atlas cell over the sheet: a plain face in `tint`, a coloured one as it is.
  void DrawGlyph(const Face& face, const Glyph& g, int pen_x, int line_top, Rgb tint) {
    for (int y = 0; y < g.source_height; ++y)
      for (int x = 0; x < g.source_width; ++x) {
        int dx = pen_x + g.outlay_x + x, dy = line_top + g.outlay_y + y;
        int sx = g.source_x + x, sy = g.source_y + y;
        if (dx < 0 || dy < 0 || dx >= width || dy >= height || sx >= face.atlas.width || sy >= face.atlas.height)
          continue;
        const uint8_t* s = &face.atlas.rgba[(static_cast<size_t>(sy) * face.atlas.width + sx) * 4];
        uint8_t* d = &rgb[(static_cast<size_t>(dy) * width + dx) * 3];
        const uint8_t colour[3] = {face.coloured ? s[0] : tint.r, face.coloured ? s[1] : tint.g,
                                   face.coloured ? s[2] : tint.b};
        for (int k = 0; k < 3; ++k) d[k] = static_cast<uint8_t>((colour[k] * s[3] + d[k] * (255 - s[3]) + 127) / 255);
      }
  }

  void DrawText(const Face& face, const std::string& text, int x, int line_top) {
    for (char c : text) {
      const Glyph* g = face.set->Find(static_cast<unsigned char>(c));
      if (g == nullptr) continue;
      DrawGlyph(face, *g, x, line_top, kLabel);
      x += g->outlay_width;
    }
  }
};

// The blocks of sixteen codes that hold at least one glyph, in code order.
std::vector<int> Rows(const GlyphSet& set) {
  std::vector<int> rows;
  for (const Glyph& g : set.glyphs) rows.push_back(g.character & ~(kColumns - 1));
  std::sort(rows.begin(), rows.end());
  rows.erase(std::unique(rows.begin(), rows.end()), rows.end());
  return rows;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 3) {
    std::fprintf(stderr, "usage: typeface_sheet <output .png> <typeface .tf>...\n");
    return 2;
  }
  std::vector<Face> faces;
  for (int i = 2; i < argc; ++i) {
    Typeface* typeface = LoadTypefaceFile(i, argv[i]);
    Face face;
    face.name = argv[i];
    face.name = face.name.substr(face.name.find_last_of('/') + 1);
    if (typeface == nullptr || !DecodePicture(typeface->glyphs->atlas_file, face.atlas) ||
        typeface->glyphs->glyphs.empty()) {
      std::fprintf(stderr, "cannot read %s\n", argv[i]);
      return 1;
    }
    face.set = typeface->glyphs.get();
    const auto& attributes = face.set->attributes;
    auto number = [&](const char* key) { return attributes.count(key) ? std::atoi(attributes.at(key).c_str()) : 0; };
    face.baseline = number("Baseline");
    face.line = number("LineHeight");
    face.coloured = number("Coloured") != 0;
    faces.push_back(std::move(face));
  }
  const Face& labels = faces.front();

  // Each face's cell holds its widest and tallest glyph wherever the outlay places it.
  struct Layout {
    int left = 0, top = 0, cell_width = 0, cell_height = 0;
    std::vector<int> rows;
  };
  std::vector<Layout> layouts;
  const int label_width = 7 * labels.line / 2;
  int width = 0, height = labels.line;
  for (const Face& face : faces) {
    Layout l;
    int right = 0, bottom = face.line;
    for (const Glyph& g : face.set->glyphs) {
      l.left = std::min<int>(l.left, g.outlay_x);
      l.top = std::min<int>(l.top, g.outlay_y);
      right = std::max<int>(right, std::max<int>(g.outlay_width, g.outlay_x + g.source_width));
      bottom = std::max<int>(bottom, g.outlay_y + g.source_height);
    }
    l.cell_width = right - l.left + 2 * kGap;
    l.cell_height = bottom - l.top + 2 * kGap;
    l.rows = Rows(*face.set);
    width = std::max(width, label_width + kColumns * (l.cell_width + kGap) + kGap);
    height += labels.line + static_cast<int>(l.rows.size()) * (l.cell_height + kGap) + labels.line;
    layouts.push_back(l);
  }

  Sheet sheet;
  sheet.width = width;
  sheet.height = height;
  sheet.rgb.resize(static_cast<size_t>(width) * height * 3);
  sheet.Fill(0, 0, width, height, kPage);
  int y = labels.line / 2;
  for (size_t f = 0; f < faces.size(); ++f) {
    const Face& face = faces[f];
    const Layout& l = layouts[f];
    sheet.DrawText(labels, face.name + "  " + std::to_string(face.set->glyphs.size()) + " glyphs, line " +
                               std::to_string(face.line), kGap, y);
    y += labels.line;
    for (int row : l.rows) {
      char code[16];
      std::snprintf(code, sizeof code, "%04X", row);
      sheet.DrawText(labels, code, kGap, y + (l.cell_height - labels.line) / 2);
      for (int column = 0; column < kColumns; ++column) {
        int x = label_width + column * (l.cell_width + kGap);
        const Glyph* g = face.set->Find(static_cast<char16_t>(row + column));
        if (g == nullptr) continue;  // no glyph: the page shows through
        sheet.Fill(x, y, l.cell_width, l.cell_height, kCell);
        int pen_x = x + kGap - l.left, line_top = y + kGap - l.top;
        sheet.Fill(x, line_top + face.baseline, l.cell_width, 1, kBaseline);
        sheet.DrawGlyph(face, *g, pen_x, line_top, {255, 255, 255});
      }
      y += l.cell_height + kGap;
    }
    y += labels.line;
  }
  std::vector<uint8_t> png = EncodePng(sheet.width, sheet.height, 3, sheet.rgb);
  FILE* out = std::fopen(argv[1], "wb");
  bool ok = out != nullptr && !png.empty() && std::fwrite(png.data(), 1, png.size(), out) == png.size();
  if (out != nullptr) ok = std::fclose(out) == 0 && ok;
  FreeTypeface(-1);
  if (!ok) {
    std::fprintf(stderr, "cannot write %s\n", argv[1]);
    return 1;
  }
  std::printf("%s: %dx%d\n", argv[1], sheet.width, sheet.height);
  return 0;
}
