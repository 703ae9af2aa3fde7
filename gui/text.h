// Text layout and drawing with bitmap typefaces: line breaking at spaces, hyphens and newlines within
// the wrap width, measuring, and drawing glyph by glyph with alignment, italic slant, bending, 3D
// rotation, clipping and the accent colour toggle. Measuring and drawing break lines the same way.
#pragma once

#include <cstdint>
#include <string_view>

#include "gui/typeface.h"

inline constexpr float kOwnValue = -65535.0f;

// The number of characters of the first line of `text` (0 only when the text is empty or begins with a
// character 0); its width and height go to the out parameters. A word wider than the wrap width is
// kept whole on its own line.
int64_t BreakTextLine(const Typeface& typeface, std::u16string_view text, float size, float& width,
                      float& height);
// Widest line and the sum of line heights; size -65535 takes the typeface's own. 0, 0 for a number that
// holds no typeface.
void MeasureText(int64_t typeface, std::u16string_view text, float& width, float& height, float size);
float MeasureTextWidth(int64_t typeface, std::u16string_view text, float size);
float MeasureTextHeight(int64_t typeface, std::u16string_view text, float size);

// Anchored at (x, y); -65535 for transparency, colour, size or italic takes the typeface's own.
void DrawText(int64_t typeface, float x, float y, std::u16string_view text, int64_t transparency,
              int64_t colour, float size, float italic);
