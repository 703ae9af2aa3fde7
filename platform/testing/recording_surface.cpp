// Recording drawing surface: pictures in memory (PNG decoded with libpng), draws kept in a list.
#include "platform/testing/recording_surface.h"

#include <png.h>

#include "platform/core/file_reader.h"

// Negative sizes become 0, and `rgba` is padded with zeros or cut to width * height * 4 bytes (2 x
// 3 gives 24). Handles count up from 1, so 0 is never a live picture and can stand for failure.
Picture RecordingSurface::AddPicture(int width, int height, std::vector<uint8_t> rgba) {
  FakePicture picture;
  picture.width = width > 0 ? width : 0;
  picture.height = height > 0 ? height : 0;
  rgba.resize(static_cast<size_t>(picture.width) * picture.height * 4);
  picture.rgba = std::move(rgba);
  picture.source_width = picture.shown_width = picture.width;
  picture.source_height = picture.shown_height = picture.height;
  Picture handle = next_++;
  pictures_.emplace(handle, std::move(picture));
  return handle;
}

const std::vector<uint8_t>& RecordingSurface::Pixels(Picture picture) {
  // The static empty vector gives unknown handles a reference that stays valid.
  static const std::vector<uint8_t> none;
  auto it = pictures_.find(picture);
  return it == pictures_.end() ? none : it->second.rgba;
}

bool RecordingSurface::ReadFrame(std::vector<uint8_t>& rgb, int& width, int& height) {
  width = width_;
  height = height_;
  // The frame is always all black at the surface's size, 3 bytes a pixel, and the call never
  // fails.
  rgb.assign(static_cast<size_t>(width_) * height_ * 3, 0);
  return true;
}

Picture RecordingSurface::LoadPicture(const std::string& path) {
  std::vector<uint8_t> bytes;
  if (!ReadRegularFile(path, kLargestPictureFile, bytes)) return 0;
  return LoadPictureFromMemory(bytes);
}

Picture RecordingSurface::LoadPictureFromMemory(std::span<const uint8_t> file) {
  if (file.empty()) return 0;
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  if (!png_image_begin_read_from_memory(&image, file.data(), file.size())) return 0;
  // A header may promise any size; a test surface has no use for more than 16 million pixels.
  if (image.width == 0 || image.height == 0 || static_cast<uint64_t>(image.width) * image.height > (1u << 24)) {
    // Once begin_read has succeeded, each early return must free the image.
    png_image_free(&image);
    return 0;
  }
  // Whether the file had alpha is taken before the format is overwritten with RGBA, which libpng
  // converts to.
  bool had_alpha = (image.format & PNG_FORMAT_FLAG_ALPHA) != 0;
  image.format = PNG_FORMAT_RGBA;
  std::vector<uint8_t> rgba(PNG_IMAGE_SIZE(image));
  // A row stride of 0 lets libpng use packed rows, matching the PNG_IMAGE_SIZE buffer.
  if (!png_image_finish_read(&image, nullptr, rgba.data(), 0, nullptr)) {
    png_image_free(&image);
    return 0;
  }
  // Without alpha, pure black becomes the transparent key: (0,0,0) gets alpha 0, and (0,0,1) gets
  // 255.
  if (!had_alpha) {
    for (size_t i = 0; i + 3 < rgba.size(); i += 4)
      rgba[i + 3] = (rgba[i] | rgba[i + 1] | rgba[i + 2]) ? 255 : 0;
  }
  return AddPicture(static_cast<int>(image.width), static_cast<int>(image.height), std::move(rgba));
}

Picture RecordingSurface::DuplicatePicture(Picture picture) {
  auto it = pictures_.find(picture);
  if (it == pictures_.end()) return 0;
  // Only the size and pixels are copied. The duplicate's source, shown size and corners start as
  // AddPicture sets them.
  std::vector<uint8_t> copy = it->second.rgba;
  return AddPicture(it->second.width, it->second.height, std::move(copy));
}

void RecordingSurface::FreePicture(Picture picture) {
  // Only live handles are recorded, so freeing twice appears once in `freed`.
  if (pictures_.erase(picture)) freed.push_back(picture);
}

bool RecordingSurface::LockPicture(Picture picture, PictureRows& rows) {
  auto it = pictures_.find(picture);
  if (it == pictures_.end()) return false;
  rows.pixels = it->second.rgba.data();
  // Rows are packed, and unlocking does nothing, so writes through `pixels` land directly in the
  // stored picture.
  rows.bytes_per_row = static_cast<int64_t>(it->second.width) * 4;
  rows.width = it->second.width;
  rows.height = it->second.height;
  return true;
}

int RecordingSurface::PictureWidth(Picture picture) {
  auto it = pictures_.find(picture);
  return it == pictures_.end() ? 0 : it->second.width;
}

int RecordingSurface::PictureHeight(Picture picture) {
  auto it = pictures_.find(picture);
  return it == pictures_.end() ? 0 : it->second.height;
}

void RecordingSurface::SetPictureSource(Picture picture, int x, int y, int width, int height) {
  auto it = pictures_.find(picture);
  if (it == pictures_.end()) return;
  FakePicture& p = it->second;
  // All four -1 selects the whole picture.
  if (x == -1 && y == -1 && width == -1 && height == -1) {
    x = 0;
    y = 0;
    width = p.width;
    height = p.height;
  }
  p.source_x = x;
  p.source_y = y;
  p.source_width = width;
  p.source_height = height;
  // A new source also resets the shown size to the source size and drops any corners.
  p.shown_width = width;
  p.shown_height = height;
  p.has_corners = false;
}

void RecordingSurface::SetPictureSize(Picture picture, int width, int height) {
  auto it = pictures_.find(picture);
  if (it == pictures_.end()) return;
  it->second.shown_width = width;
  it->second.shown_height = height;
  it->second.has_corners = false;
}

void RecordingSurface::SetPictureCorners(Picture picture, const Corner corners[4]) {
  auto it = pictures_.find(picture);
  if (it == pictures_.end()) return;
  for (int i = 0; i < 4; ++i) it->second.corners[i] = corners[i];
  it->second.has_corners = true;
  // SetPictureCornersWithDepth calls this first and then sets with_depth, so the plain call must
  // clear it.
  it->second.with_depth = false;
}

void RecordingSurface::SetPictureCornersWithDepth(Picture picture, const Corner corners[4]) {
  SetPictureCorners(picture, corners);
  auto it = pictures_.find(picture);
  if (it != pictures_.end()) it->second.with_depth = true;
}

void RecordingSurface::Record(DrawKind kind, Picture picture, float x, float y, int intensity,
                              uint32_t colour) {
  auto it = pictures_.find(picture);
  // Draws of unknown pictures are not recorded.
  if (it == pictures_.end()) return;
  const FakePicture& p = it->second;
  RecordedDraw draw;
  draw.kind = kind;
  draw.picture = picture;
  draw.x = x;
  draw.y = y;
  draw.intensity = intensity;
  draw.colour = colour;
  draw.source_x = p.source_x;
  draw.source_y = p.source_y;
  draw.source_width = p.source_width;
  draw.source_height = p.source_height;
  if (p.has_corners) {
    draw.corners = p.corners;
  } else {
    float w = static_cast<float>(p.shown_width), h = static_cast<float>(p.shown_height);
    // Without corners, the draw gets a rectangle of the shown size from the origin, each corner
    // with third value 1. For example, shown 10 x 20 gives (0,0), (10,0), (10,20) and (0,20).
    draw.corners = {Corner{0, 0, 1}, Corner{w, 0, 1}, Corner{w, h, 1}, Corner{0, h, 1}};
  }
  draw.has_corners = p.has_corners;
  draw.with_depth = p.with_depth;
  // The blend factors in force at this draw are stored with it, so later SetBlendFactors calls do
  // not change it.
  draw.blend_source = blend_source_;
  draw.blend_destination = blend_destination_;
  draws.push_back(draw);
}

void RecordingSurface::DrawPicture(Picture picture, float x, float y) {
  // Plain draws are recorded with full intensity 255 and colour 0.
  Record(DrawKind::kPlain, picture, x, y, 255, 0);
}

void RecordingSurface::DrawPictureWithIntensity(Picture picture, float x, float y, int intensity) {
  Record(DrawKind::kIntensity, picture, x, y, intensity, 0);
}

void RecordingSurface::DrawPictureWithColour(Picture picture, float x, float y, int intensity,
                                             uint32_t colour) {
  Record(DrawKind::kColour, picture, x, y, intensity, colour);
}

void RecordingSurface::SetBlendFactors(int source, int destination) {
  // The call is recorded with its raw arguments before -1 is resolved.
  blend_calls.emplace_back(source, destination);
  // A source of -1 restores the default alpha blending, and `destination` is then ignored.
  if (source == -1) {
    blend_source_ = kBlendSourceAlpha;
    blend_destination_ = kBlendInverseSourceAlpha;
  } else {
    blend_source_ = source;
    blend_destination_ = destination;
  }
}

// The previous surface is taken before the new one is installed, so the destructor can put it
// back.
ScopedSurface::ScopedSurface(DrawingSurface& surface) : previous_(&CurrentSurface()) {
  SetCurrentSurface(&surface);
}

ScopedSurface::~ScopedSurface() { SetCurrentSurface(previous_); }
