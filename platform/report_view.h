// The fatal report's text view without a window: a system font through FreeType, word-wrapped lines,
// scrolling, and drawing into 32-bit pixels. Internal to the platform folder; the window is in
// report_window.cpp.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

inline constexpr int kReportWidth = 400;
inline constexpr int kReportHeight = 300;
// Code points of a report laid out; a longer one is cut there with a mark ("…").
inline constexpr size_t kLongestReport = 16384;

class ReportView {
 public:
  ReportView();
  ~ReportView();
  ReportView(const ReportView&) = delete;
  ReportView& operator=(const ReportView&) = delete;

  // False when no system font could be loaded; the view then draws no text.
  bool HasFont() const { return face_ != nullptr; }
  // Lays out `text` in time linear in its length.
  void SetText(std::u16string_view text);
  const std::vector<std::u32string>& Lines() const { return lines_; }
  int LineHeight() const { return line_height_; }
  // Width of one line of text in pixels.
  int Measure(std::u32string_view line) const;

  // First line shown; scrolling keeps it between 0 and the last full page.
  int Top() const { return top_; }
  void ScrollBy(int lines);
  void ScrollToEnd();
  int VisibleLines() const;

  // 0x00RRGGBB pixels, kReportWidth x kReportHeight, `pitch` pixels a row.
  void Draw(uint32_t* pixels, int pitch) const;

 private:
  // The advance of `c` in 1/64 pixels, loaded once per code point.
  long Advance(char32_t c) const;

  void* library_ = nullptr;  // FT_Library
  void* face_ = nullptr;     // FT_Face
  int line_height_ = 16;
  int ascent_ = 12;
  int top_ = 0;
  std::vector<std::u32string> lines_;
  mutable std::unordered_map<char32_t, long> advances_;
};
