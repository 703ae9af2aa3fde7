// Text layout and drawing of the fatal report: DejaVu Sans from the system's fonts at 13 pixels,
// dark text on white, words wrapped to the width left of a thin scroll bar.
#include "platform/report_view.h"

#include <algorithm>

#include <ft2build.h>
#include FT_FREETYPE_H

#include "platform/core/utf.h"

namespace {

constexpr int kMargin = 6;
constexpr int kScrollBar = 6;
constexpr int kTextWidth = kReportWidth - 2 * kMargin - kScrollBar;

const char* const kFontPaths[] = {
    "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf",
    "/usr/share/fonts/truetype/dejavu/DejaVuSansMono.ttf",
    "/usr/share/fonts/dejavu/DejaVuSans.ttf",
    "/usr/share/fonts/TTF/DejaVuSans.ttf",
};

FT_Face Face(void* face) { return static_cast<FT_Face>(face); }

std::u32string CodePoints(std::u16string_view text) {
  std::u32string out;
  for (size_t i = 0; i < text.size();) out += NextCodePoint(text, i);
  return out;
}

}  // namespace

ReportView::ReportView() {
  FT_Library library = nullptr;
  if (FT_Init_FreeType(&library) != 0) return;
  library_ = library;
  for (const char* path : kFontPaths) {
    FT_Face face = nullptr;
    if (FT_New_Face(library, path, 0, &face) != 0) continue;
    if (FT_Set_Pixel_Sizes(face, 0, 13) != 0) {
      FT_Done_Face(face);
      continue;
    }
    face_ = face;
    line_height_ = std::max(1, int(face->size->metrics.height >> 6));
    ascent_ = int(face->size->metrics.ascender >> 6);
    break;
  }
}

ReportView::~ReportView() {
  if (face_) FT_Done_Face(Face(face_));
  if (library_) FT_Done_FreeType(static_cast<FT_Library>(library_));
}

long ReportView::Advance(char32_t c) const {
  auto known = advances_.find(c);
  if (known != advances_.end()) return known->second;
  long advance = 0;
  if (face_ && FT_Load_Char(Face(face_), c, FT_LOAD_DEFAULT) == 0) advance = Face(face_)->glyph->advance.x;
  advances_.emplace(c, advance);
  return advance;
}

int ReportView::Measure(std::u32string_view line) const {
  long width = 0;
  for (char32_t c : line) width += Advance(c);
  return int(width >> 6);
}

void ReportView::SetText(std::u16string_view text) {
  lines_.clear();
  top_ = 0;
  std::u32string all = CodePoints(text);
  // Nobody reads that far in a window of 300 pixels. The cut also bounds a line that never reaches the
  // edge (characters without width), which is drawn whole.
  if (all.size() > kLongestReport) {
    all.resize(kLongestReport);
    all += U'\u2026';
  }
  const auto fits = [](long width) { return (width >> 6) <= kTextWidth; };
  size_t start = 0;
  while (start <= all.size()) {
    size_t end = all.find(U'\n', start);
    if (end == std::u32string::npos) end = all.size();
    std::u32string paragraph = all.substr(start, end - start);
    std::erase(paragraph, U'\r');
    std::replace(paragraph.begin(), paragraph.end(), U'\t', U' ');
    // Greedy wrapping at blanks; a word wider than the line is broken where it reaches the edge. The
    // line's width is kept as it grows instead of measuring the whole line again for every character.
    std::u32string line;
    long width = 0;
    const long blank = Advance(U' ');
    size_t i = 0;
    bool emitted = false;
    while (i < paragraph.size()) {
      size_t word_end = paragraph.find(U' ', i);
      if (word_end == std::u32string::npos) word_end = paragraph.size();
      std::u32string_view word(paragraph.data() + i, word_end - i);
      long word_width = 0;
      for (char32_t c : word) word_width += Advance(c);
      long joined = line.empty() ? word_width : width + blank + word_width;
      if (fits(joined)) {
        if (!line.empty()) line += U' ';
        line += word;
        width = joined;
      } else {
        if (!line.empty()) {
          lines_.push_back(line);
          emitted = true;
        }
        line.clear();
        width = 0;
        for (char32_t c : word) {
          long advance = Advance(c);
          if (!line.empty() && !fits(width + advance)) {
            lines_.push_back(line);
            emitted = true;
            line.clear();
            width = 0;
          }
          line += c;
          width += advance;
        }
      }
      i = word_end + 1;
    }
    if (!line.empty() || !emitted) lines_.push_back(line);
    start = end + 1;
  }
}

int ReportView::VisibleLines() const { return std::max(1, (kReportHeight - 2 * kMargin) / line_height_); }

void ReportView::ScrollBy(int lines) {
  int last = std::max(0, int(lines_.size()) - VisibleLines());
  top_ = std::clamp(top_ + lines, 0, last);
}

void ReportView::ScrollToEnd() { ScrollBy(int(lines_.size())); }

void ReportView::Draw(uint32_t* pixels, int pitch) const {
  for (int y = 0; y < kReportHeight; ++y) std::fill_n(pixels + size_t(y) * size_t(pitch), kReportWidth, 0xFFFFFFu);
  // Scroll bar: a grey track with a darker thumb when the text is longer than the window.
  int total = int(lines_.size()), visible = VisibleLines();
  if (total > visible) {
    int x0 = kReportWidth - kScrollBar;
    int thumb = std::max(12, kReportHeight * visible / total);
    int thumb_top = (kReportHeight - thumb) * top_ / std::max(1, total - visible);
    for (int y = 0; y < kReportHeight; ++y)
      for (int x = x0; x < kReportWidth; ++x)
        pixels[size_t(y) * size_t(pitch) + size_t(x)] = (y >= thumb_top && y < thumb_top + thumb) ? 0x808080u : 0xE0E0E0u;
  }
  if (!face_) return;
  FT_Face face = Face(face_);
  for (int row = 0; row < visible && top_ + row < total; ++row) {
    int baseline = kMargin + row * line_height_ + ascent_;
    long pen = long(kMargin) << 6;
    for (char32_t c : lines_[size_t(top_ + row)]) {
      if (FT_Load_Char(face, c, FT_LOAD_RENDER) != 0) continue;
      FT_GlyphSlot g = face->glyph;
      int gx = int(pen >> 6) + g->bitmap_left, gy = baseline - g->bitmap_top;
      for (unsigned by = 0; by < g->bitmap.rows; ++by)
        for (unsigned bx = 0; bx < g->bitmap.width; ++bx) {
          int x = gx + int(bx), y = gy + int(by);
          if (x < 0 || y < 0 || x >= kReportWidth - kScrollBar || y >= kReportHeight) continue;
          unsigned coverage = g->bitmap.buffer[int(by) * g->bitmap.pitch + int(bx)];
          uint32_t& p = pixels[size_t(y) * size_t(pitch) + size_t(x)];
          unsigned v = 255 - coverage * (255 - 0x20) / 255;  // dark grey text on white
          unsigned old = p & 0xFF;
          v = std::min(v, old);
          p = v << 16 | v << 8 | v;
        }
      pen += g->advance.x;
    }
  }
}
