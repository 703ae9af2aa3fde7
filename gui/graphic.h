// Graphics: pictures placed in space with frames, origin, size, rotation, perspective, nine-slice
// borders, back faces, colour and blend factors. Numbered by the registry rule; -1 in lookups is the
// default graphic whose origin, rotation, colour and blend factors new graphics and frames take over.
// A number that holds no graphic makes every setter and draw do nothing.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "gui/projection.h"
#include "platform/surface.h"

inline constexpr float kKeepValue = -65535.0f;
// Names no graphic ever (unlike 0, which is a slot): what an undefined design graphic holds.
inline constexpr int64_t kNoGraphic = -2;

struct GraphicFrame {
  Picture picture = 0;
  Picture back_face = 0;
  int64_t back_face_flag = 0;  // 1: the back face is this frame's own flipped copy
  int64_t image_width = 0, image_height = 0;
  float region_x = 0, region_y = 0, region_width = 0, region_height = 0;
  int64_t border_flag = 0;
  float border_top = 0, border_right = 0, border_bottom = 0, border_left = 0;
  int64_t colour = -1;  // -1 none; else RGB in bits 0-23, intensity in 24-31
  int64_t blend_source = kBlendSourceAlpha, blend_destination = kBlendInverseSourceAlpha;
};

struct Graphic {
  int64_t number = 0;
  std::vector<GraphicFrame> frames;
  int64_t current_frame = -1;
  float origin_x = 0, origin_y = 0;
  float width = 0, height = 0;
  float x = 0, y = 0, z = 0;
  Matrix3 rotation;

  Graphic() = default;
  Graphic(const Graphic&) = delete;
  Graphic& operator=(const Graphic&) = delete;
  // Releases the frames' pictures (shared pictures stay while another frame uses them).
  ~Graphic();
};

Graphic* CreateGraphic(int64_t number);
Graphic* FindGraphic(int64_t number);
Graphic* GetGraphic(int64_t number);
void FreeGraphic(int64_t number);
// How many graphics are alive (for tests that look for leaks).
size_t GraphicCount();

// The new frame takes ownership of `picture` (0 for a frame without picture).
GraphicFrame* AddGraphicFrame(int64_t graphic, Picture picture);
void FreeGraphicFrame(int64_t graphic, int64_t frame);
Graphic* CatchGraphic(int64_t number, std::span<const uint8_t> memory);
// `path` is taken as the system's bytes (a data name's slashes are turned by whoever joins it to its
// folder), then found ignoring case.
Graphic* LoadGraphicFile(int64_t number, const std::string& path);
Graphic* CloneGraphic(int64_t source, int64_t number);

// A frame's source region and nine-slice borders, as written to the setters or as they take them. The
// setters work in floats; the design loader checks the whole numbers it read before they become floats
// (exactly, at any size). Both resolve them by the rules below, so the check sees what the graphic gets.
template <typename Number>
struct FrameRegion {
  Number x, y, width, height;
};
template <typename Number>
struct FrameBorders {
  Number top, right, bottom, left;
};

// The region as SetGraphicRegion takes it: -1 for x or y is 0, -1 for a size is the picture's size,
// and the keep value keeps the field of `current`.
template <typename Number>
FrameRegion<Number> ResolveGraphicRegion(const FrameRegion<Number>& written, const FrameRegion<Number>& current,
                                         Number image_width, Number image_height) {
  const auto take = [](Number value, Number for_minus_one, Number kept) {
    if (value == -1) return for_minus_one;
    return value == static_cast<Number>(kKeepValue) ? kept : value;
  };
  return {take(written.x, 0, current.x), take(written.y, 0, current.y),
          take(written.width, image_width, current.width), take(written.height, image_height, current.height)};
}

// The borders as SetGraphicBorders takes them: the keep value keeps the field of `current`; then -1
// stands for another border: Right and Bottom take Top, and Left takes Right as just resolved.
template <typename Number>
FrameBorders<Number> ResolveGraphicBorders(const FrameBorders<Number>& written, const FrameBorders<Number>& current) {
  const auto kept = [](Number value, Number kept_value) {
    return value == static_cast<Number>(kKeepValue) ? kept_value : value;
  };
  FrameBorders<Number> taken{kept(written.top, current.top), kept(written.right, current.right),
                             kept(written.bottom, current.bottom), kept(written.left, current.left)};
  if (taken.right == -1) taken.right = taken.top;
  if (taken.bottom == -1) taken.bottom = taken.top;
  if (taken.left == -1) taken.left = taken.right;
  return taken;
}

void SetGraphicSize(int64_t graphic, float width, float height);
void SetGraphicOrigin(int64_t graphic, float x, float y);
void SetGraphicRotation(int64_t graphic, float a, float b, float c);
void SetGraphicRegion(int64_t graphic, float x, float y, float width, float height, int64_t frame);
void SetGraphicBorders(int64_t graphic, float top, float right, float bottom, float left, int64_t frame);
void SetGraphicColor(int64_t graphic, int64_t colour, int64_t frame);
void SetGraphicBlendMode(int64_t graphic, int64_t source, int64_t destination, int64_t frame);
void SetGraphicBackFace(int64_t graphic, int64_t source);

Picture GraphicSprite(int64_t graphic, int64_t frame);
int64_t GraphicWidth(int64_t graphic);
int64_t GraphicHeight(int64_t graphic);

void DisplayGraphic(int64_t graphic, float x, float y, float z);
void DrawGraphicFrame(Graphic& graphic, const GraphicFrame& frame);

// Shared with text drawing: a copy of `picture` with its pixel rows reversed (0 when it cannot be made).
Picture FlippedCopy(Picture picture);
// Draws with own alpha (colour -1), with the intensity only (RGB 0xFFFFFF) or in a solid colour.
void DrawPictureByColourRule(Picture picture, int64_t colour);
