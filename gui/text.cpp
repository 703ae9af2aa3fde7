// Text layout and drawing.
//
// Call flow: DrawText -> MeasureText (when aligned) -> per line BreakTextLine -> per character
// GlyphQuad (slant, bend, projection) -> ClipQuad -> the surface.
#include "gui/text.h"

#include <algorithm>
#include <cmath>

#include "gui/projection.h"

namespace {

// Reads past the end as 0, so the line breaker and the kerning look-ahead treat the end of the
// text like a character 0.
char16_t CharacterAt(std::u16string_view text, size_t index) { return index < text.size() ? text[index] : 0; }

// The pair key is character * 65536 + next, the same packing AddKerningPair stores; a typeface
// whose kerning field is 0 skips the lookup.
float Kerning(const Typeface& typeface, char16_t character, char16_t next) {
  if (!typeface.kerning) return 0;
  return static_cast<float>(KerningAmount(typeface, static_cast<int64_t>(character) * 65536 + next));
}

struct Quad {
  ProjectedPoint p[4];  // top left, top right, bottom right, bottom left
};

// Cuts the quad and its source rectangle to the clip rectangle, side by side; false when nothing of the
// glyph is left.
bool ClipQuad(const Typeface& t, float s, Quad& q, float& sx, float& sy, float& sw, float& sh) {
  // Each side is cut on the projected quad, and the source rectangle shrinks by the cut divided by
  // the size. For example, 6 pixels cut at size 2 remove 3 source pixels. Only the two corners on
  // that side move.
  float cx = t.clip_x, cy = t.clip_y, cw = t.clip_width, ch = t.clip_height;
  if (q.p[0].x < cx) {
    float d = (cx - q.p[0].x) / s;
    sx += d;
    sw -= d;
    q.p[0].x = q.p[3].x = cx;
  }
  if (q.p[1].x > cx + cw) {
    sw -= (q.p[1].x - cx - cw) / s;
    q.p[1].x = q.p[2].x = cx + cw;
  }
  if (q.p[0].y < cy) {
    float d = (cy - q.p[0].y) / s;
    sy += d;
    sh -= d;
    q.p[0].y = q.p[1].y = cy;
  }
  if (q.p[3].y > cy + ch) {
    sh -= (q.p[3].y - cy - ch) / s;
    q.p[2].y = q.p[3].y = cy + ch;
  }
  // The rounding matches the one applied to the source rectangle, so a remnant under half a source
  // pixel counts as nothing left.
  return std::lrint(sw) > 0 && std::lrint(sh) > 0;
}

void SetCorners(Picture picture, const ProjectedPoint& a, const ProjectedPoint& b, const ProjectedPoint& c,
                const ProjectedPoint& d) {
  Corner corners[4] = {{a.x, a.y, a.depth}, {b.x, b.y, b.depth}, {c.x, c.y, c.depth}, {d.x, d.y, d.depth}};
  CurrentSurface().SetPictureCornersWithDepth(picture, corners);
}

// Character 0 ends a text wherever it stands, for measuring and drawing alike.
std::u16string_view UpToEnd(std::u16string_view text) {
  size_t end = text.find(u'\0');
  return end == std::u16string_view::npos ? text : text.substr(0, end);
}

}  // namespace

int64_t BreakTextLine(const Typeface& typeface, std::u16string_view text, float size, float& width,
                      float& height) {
  width = 0;
  // Empty text and a typeface without glyphs both give a zero-size line of 0 characters, which
  // makes MeasureText stop.
  if (text.empty()) {
    height = 0;
    return 0;
  }
  const GlyphSet* set = typeface.glyphs.get();
  if (!set) {
    height = 0;
    return 0;
  }
  // The line height is the space glyph's outlay height times the size; without a space glyph
  // `height` keeps what the caller passed in (the callers here pass 0).
  if (const Glyph* space = set->Find(u' ')) height = static_cast<float>(space->outlay_height) * size;
  float wrap = typeface.style.wrap_width;
  float x = 0, xb = 0;
  size_t b = 0;
  // x sums each glyph's advance and kerning, while b and xb remember the last break and the width
  // up to it. The wrap test runs at the top of the next round, after the character that went past
  // the wrap width was added, so the line falls back to the last break.
  for (size_t i = 0;; ++i) {
    // Without a break to fall back on, an over-wide word runs on to its end rather than losing
    // characters.
    if (wrap != 0 && x > wrap && b > 0) break;
    char16_t c = CharacterAt(text, i);
    if (c == 0) {
      b = i;
      xb = x;
      break;
    }
    // A newline is counted into the line (b = i + 1), so the next line starts after it; a
    // character 0 is not counted.
    if (c == 10) {
      b = i + 1;
      xb = x;
      break;
    }
    // A space or hyphen is a break that includes itself. Its width is taken before its own advance
    // is added, so that character is left out of the line width.
    if (c == u' ' || c == u'-') {
      b = i + 1;
      xb = x;
    }
    if (const Glyph* glyph = set->Find(c)) {
      x += (static_cast<float>(glyph->outlay_width) + typeface.style.letter_spacing) * size;
      x += Kerning(typeface, c, CharacterAt(text, i + 1)) * size;
    }
  }
  // A break width of 0 falls back to the whole run x, e.g. when the only break came before any
  // advance was added.
  width = xb != 0 ? xb : x;
  return static_cast<int64_t>(b);
}

void MeasureText(int64_t number, std::u16string_view text, float& width, float& height, float size) {
  width = 0;
  height = 0;
  const Typeface* typeface = GetTypeface(number);
  if (!typeface || !typeface->glyphs) return;
  if (size == kOwnValue) size = typeface->style.size;
  text = UpToEnd(text);
  size_t position = 0;
  while (position < text.size()) {
    float line_width = 0, line_height = 0;
    int64_t n = BreakTextLine(*typeface, text.substr(position), size, line_width, line_height);
    // Stopping at 0 keeps the loop from running forever on a line that yields nothing.
    if (n == 0) break;
    width = std::max(width, line_width);
    height += line_height;
    position += static_cast<size_t>(n);
  }
}

float MeasureTextWidth(int64_t typeface, std::u16string_view text, float size) {
  float width = 0, height = 0;
  MeasureText(typeface, text, width, height, size);
  return width;
}

float MeasureTextHeight(int64_t typeface, std::u16string_view text, float size) {
  float width = 0, height = 0;
  MeasureText(typeface, text, width, height, size);
  return height;
}

void DrawText(int64_t number, float x, float y, std::u16string_view text, int64_t transparency,
              int64_t colour, float size, float italic) {
  const Typeface* typeface = GetTypeface(number);
  text = UpToEnd(text);
  if (!typeface || !typeface->glyphs || text.empty()) return;
  const GlyphSet& set = *typeface->glyphs;
  if (set.atlas == 0) return;
  const TypefaceStyle& style = typeface->style;
  if (transparency == -65535) transparency = style.transparency;
  if (colour == -65535) colour = style.colour;
  if (size == kOwnValue) size = style.size;
  if (italic == kOwnValue) italic = style.italic;
  // Transparency is used as a 0..255 intensity, e.g. 300 draws at 255 and -5 at 0.
  int intensity = static_cast<int>(std::clamp<int64_t>(transparency, 0, 255));
  const float s = size;
  // Italic degrees become a shear per unit of height. At 10 degrees the factor is about 0.176, so
  // a glyph 20 units tall at size 1 leans about 3.5 units.
  const float t = std::tan(italic * 3.14159265358979323846f / 180.0f);
  const float ah = style.align_horizontal, av = style.align_vertical;
  int64_t other = style.accent_colour;
  DrawingSurface& surface = CurrentSurface();

  float block_width = 0, block_height = 0, off_x = 0, off_y = 0;
  // Only alignment needs the block size: ah and av are the fractions of its width and height to
  // shift left and up, e.g. ah 0.5 on a 100-wide block moves it 50 left.
  if (ah != 0 || av != 0) {
    MeasureText(number, text, block_width, block_height, s);
    off_x = -ah * block_width;
    off_y = -av * block_height;
  }
  float line_top = off_y;
  size_t position = 0;
  while (position < text.size()) {
    float line_width = 0, line_height = 0;
    int64_t n = BreakTextLine(*typeface, text.substr(position), s, line_width, line_height);
    // Each line is placed inside the block by the same fraction. A 60-wide line in a 100-wide
    // block at ah 0.5 starts at round(20) - 50 = -30.
    float pen = std::round((block_width - line_width) * ah) + off_x;
    if (n == 0) {
      ++position;
    } else {
      for (size_t i = position; i < position + static_cast<size_t>(n); ++i) {
        char16_t c = text[i];
        char16_t next = CharacterAt(text, i + 1);
        // The accent character swaps the current and accent colours before its own glyph is drawn.
        // Each occurrence toggles them, and the accent character itself takes the new colour.
        if (c == style.accent_character) std::swap(colour, other);
        const Glyph* glyph = set.Find(c);
        if (!glyph) continue;
        float ox = glyph->outlay_x, oy = glyph->outlay_y, ow = glyph->outlay_width, oh = glyph->outlay_height;
        float sx = glyph->source_x, sy = glyph->source_y, sw = glyph->source_width, sh = glyph->source_height;
        Quad q;
        // The quad starts at the glyph's outlay offset, and its top carries an extra (oh - oy) * t
        // * av shift. The bottom corners then move left by sh * t * s to slant the glyph.
        q.p[0] = {pen + (ox + (oh - oy) * t * av) * s, line_top + oy * s, 0};
        q.p[1] = {q.p[0].x + sw * s, q.p[0].y, 0};
        q.p[2] = {q.p[1].x - sh * t * s, q.p[1].y + sh * s, 0};
        q.p[3] = {q.p[0].x - sh * t * s, q.p[0].y + sh * s, 0};
        float advance = (ow + style.letter_spacing) * s;
        // Bending takes each corner relative to the pen position after this glyph and rotates it
        // by theta = a / (r - line_top). It then moves the corner onto the circle at (r·sin θ,
        // r·(1 − cos θ)), so the angle grows along the line.
        if (style.bend_radius != 0) {
          float r = style.bend_radius;
          float a = pen + advance;
          float theta = a / (r - line_top);
          float ct = std::cos(theta), st = std::sin(theta);
          for (ProjectedPoint& p : q.p) {
            float px = p.x, py = p.y;
            p.x = r * st + (px - a) * ct - py * st;
            p.y = py * ct + (px - a) * st + r * (1 - ct);
          }
        }
        for (ProjectedPoint& p : q.p) {
          // Every corner goes through the style's rotation at depth -200, where an unrotated point
          // keeps its place, and is then moved to the anchor (x, y).
          p = ProjectPoint(p.x, p.y, style.rotation, 0, 0, -200);
          p.x += x;
          p.y += y;
        }
        const ProjectedPoint* p = q.p;
        // The sign of the cross product of the left and top edges shows whether the rotation
        // turned the glyph's back to the viewer. In that case the flipped atlas is used with its
        // source row mirrored (flipped_height - y - height), the corners are given bottom-up, and
        // no clipping is done.
        bool faces_away = (p[3].y - p[0].y) * (p[1].x - p[0].x) - (p[3].x - p[0].x) * (p[1].y - p[0].y) < 0;
        Picture picture = set.atlas;
        if (faces_away) {
          picture = set.flipped;
          if (picture != 0) {
            surface.SetPictureSource(picture, glyph->source_x,
                                     static_cast<int>(set.flipped_height) - glyph->source_y - glyph->source_height,
                                     glyph->source_width, glyph->source_height);
            SetCorners(picture, p[3], p[2], p[1], p[0]);
          }
        } else {
          bool visible = sw > 0 && sh > 0;
          // Clipping applies only when the typeface has a nonzero clip width.
          if (visible && typeface->clip_width != 0) visible = ClipQuad(*typeface, s, q, sx, sy, sw, sh);
          if (!visible) picture = 0;
          if (picture != 0) {
            surface.SetPictureSource(picture, static_cast<int>(std::lrint(sx)), static_cast<int>(std::lrint(sy)),
                                     static_cast<int>(std::lrint(sw)), static_cast<int>(std::lrint(sh)));
            SetCorners(picture, p[0], p[1], p[2], p[3]);
          }
        }
        // Colour -1 draws the atlas untinted; any other colour tints with its low 24 bits.
        if (picture != 0 && glyph->source_width > 0 && glyph->source_height > 0) {
          if (colour == -1)
            surface.DrawPictureWithIntensity(picture, 0, 0, intensity);
          else
            surface.DrawPictureWithColour(picture, 0, 0, intensity, static_cast<uint32_t>(colour & 0xFFFFFF));
        }
        pen += advance;
        // Word spacing is added only after a space, and kerning with the next character is added
        // after each glyph found in the set.
        if (c == u' ') pen += style.word_spacing * s;
        pen += Kerning(*typeface, c, next) * s;
      }
      position += static_cast<size_t>(n);
    }
    // Lines stack by each one's height from BreakTextLine.
    line_top += line_height;
  }
}
