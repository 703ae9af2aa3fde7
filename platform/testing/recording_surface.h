// A drawing surface for tests that keeps pictures in memory and records every draw with the placement
// and blend state in force at that moment, so tests can check corners, depths, sources and colours.
#pragma once

#include <array>
#include <cstdint>
#include <map>
#include <span>
#include <string>
#include <vector>

#include "platform/surface.h"

enum class DrawKind { kPlain, kIntensity, kColour };

struct RecordedDraw {
  DrawKind kind = DrawKind::kPlain;
  Picture picture = 0;
  float x = 0, y = 0;
  int intensity = 255;
  uint32_t colour = 0;
  // Source rectangle in force (whole picture when none was set).
  int source_x = 0, source_y = 0, source_width = 0, source_height = 0;
  // Corners top left, top right, bottom right, bottom left; a plain rectangle of the displayed size
  // when none were set.
  std::array<Corner, 4> corners{};
  bool has_corners = false;
  bool with_depth = false;
  int blend_source = kBlendSourceAlpha, blend_destination = kBlendInverseSourceAlpha;
};

class RecordingSurface : public DrawingSurface {
 public:
  RecordingSurface(int width = 1600, int height = 900) : width_(width), height_(height) {}

  // A picture of the given size; `rgba` (4 bytes a pixel) may be empty for transparent black.
  Picture AddPicture(int width, int height, std::vector<uint8_t> rgba = {});
  // Pixels of a live picture (empty for none).
  const std::vector<uint8_t>& Pixels(Picture picture);

  std::vector<RecordedDraw> draws;
  std::vector<std::pair<int, int>> blend_calls;
  std::vector<Picture> freed;
  int clears = 0, presents = 0;

  int Width() override { return width_; }
  int Height() override { return height_; }
  void Clear(uint32_t) override { ++clears; }
  void Present() override { ++presents; }
  bool ReadFrame(std::vector<uint8_t>& rgb, int& width, int& height) override;
  Picture LoadPicture(const std::string& path) override;
  Picture LoadPictureFromMemory(std::span<const uint8_t> file) override;
  Picture DuplicatePicture(Picture picture) override;
  void FreePicture(Picture picture) override;
  bool PictureExists(Picture picture) override { return pictures_.count(picture) != 0; }
  bool LockPicture(Picture picture, PictureRows& rows) override;
  void UnlockPicture(Picture) override {}
  int PictureWidth(Picture picture) override;
  int PictureHeight(Picture picture) override;
  void SetPictureSource(Picture picture, int x, int y, int width, int height) override;
  void SetPictureSize(Picture picture, int width, int height) override;
  void SetPictureCorners(Picture picture, const Corner corners[4]) override;
  void SetPictureCornersWithDepth(Picture picture, const Corner corners[4]) override;
  void DrawPicture(Picture picture, float x, float y) override;
  void DrawPictureWithIntensity(Picture picture, float x, float y, int intensity) override;
  void DrawPictureWithColour(Picture picture, float x, float y, int intensity, uint32_t colour) override;
  void SetBlendFactors(int source, int destination) override;
  void SetBilinearFiltering(bool) override {}

 private:
  struct FakePicture {
    int width = 0, height = 0;
    std::vector<uint8_t> rgba;
    int source_x = 0, source_y = 0, source_width = 0, source_height = 0;
    int shown_width = 0, shown_height = 0;
    std::array<Corner, 4> corners{};
    bool has_corners = false, with_depth = false;
  };
  void Record(DrawKind kind, Picture picture, float x, float y, int intensity, uint32_t colour);

  int width_, height_;
  Picture next_ = 1;
  int blend_source_ = kBlendSourceAlpha, blend_destination_ = kBlendInverseSourceAlpha;
  std::map<Picture, FakePicture> pictures_;
};

// Installs a surface while it lives and restores the previous one.
class ScopedSurface {
 public:
  explicit ScopedSurface(DrawingSurface& surface);
  ~ScopedSurface();
  ScopedSurface(const ScopedSurface&) = delete;
  ScopedSurface& operator=(const ScopedSurface&) = delete;

 private:
  DrawingSurface* previous_;
};
