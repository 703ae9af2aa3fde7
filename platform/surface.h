// The drawing surface every frame is drawn on, as an interface: the real one draws with OpenGL, tests
// install a recording fake. Pictures are textured quads addressed by handle (0 = none).
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <vector>

using Picture = int64_t;

// Compressed pictures larger than this are not pictures this program draws: a picture file is
// refused beyond it.
inline constexpr uint64_t kLargestPictureFile = uint64_t{256} << 20;

// Pixels of a picture opened for rewriting: 4 bytes a pixel in the order R, G, B, A.
struct PictureRows {
  uint8_t* pixels = nullptr;
  int64_t bytes_per_row = 0;
  int width = 0;
  int height = 0;
};

// One corner of a picture placed freely on the surface; depth 0 means "no depth" only for the plain
// corner setter.
struct Corner {
  float x = 0;
  float y = 0;
  float depth = 1;
};

enum BlendFactor : int {
  kBlendZero = 0,
  kBlendOne = 1,
  kBlendSourceColor = 2,
  kBlendInverseSourceColor = 3,
  kBlendDestinationColor = 4,
  kBlendInverseDestinationColor = 5,
  kBlendSourceAlpha = 6,
  kBlendInverseSourceAlpha = 7,
  kBlendDestinationAlpha = 8,
  kBlendInverseDestinationAlpha = 9,
};

struct DrawingSurface {
  virtual ~DrawingSurface() = default;

  virtual int Width() = 0;
  virtual int Height() = 0;
  // Colours are 0x00BBGGRR.
  virtual void Clear(uint32_t colour) = 0;
  // Shows the frame, waiting for the vertical retrace (or sleeping to the refresh interval).
  virtual void Present() = 0;
  // The last presented frame as 8-bit RGB rows, top row first.
  virtual bool ReadFrame(std::vector<uint8_t>& rgb, int& width, int& height) = 0;

  // Pictures keep their alpha; one without alpha gets alpha 0 where it is pure black, 255 elsewhere.
  // A path that is not a regular file, or one larger than kLargestPictureFile, gives no picture.
  virtual Picture LoadPicture(const std::string& path) = 0;
  virtual Picture LoadPictureFromMemory(std::span<const uint8_t> file) = 0;
  virtual Picture DuplicatePicture(Picture picture) = 0;
  virtual void FreePicture(Picture picture) = 0;
  virtual bool PictureExists(Picture picture) = 0;
  // Opens the pixels for rewriting until UnlockPicture; false for no picture.
  virtual bool LockPicture(Picture picture, PictureRows& rows) = 0;
  virtual void UnlockPicture(Picture picture) = 0;
  // Natural size; 0 for no picture.
  virtual int PictureWidth(Picture picture) = 0;
  virtual int PictureHeight(Picture picture) = 0;

  // Placement for the next draws of this picture. The source rectangle (-1 = whole picture) also sets
  // the displayed size to its own; the displayed size resets the corners to a plain rectangle.
  virtual void SetPictureSource(Picture picture, int x, int y, int width, int height) = 0;
  virtual void SetPictureSize(Picture picture, int width, int height) = 0;
  // Corners top left, top right, bottom right, bottom left, relative to the draw position.
  virtual void SetPictureCorners(Picture picture, const Corner corners[4]) = 0;
  // The same with depths: the picture maps perspective-correctly (interpolation by 1 / depth).
  virtual void SetPictureCornersWithDepth(Picture picture, const Corner corners[4]) = 0;

  // With its own alpha.
  virtual void DrawPicture(Picture picture, float x, float y) = 0;
  // Alpha multiplied by intensity / 255.
  virtual void DrawPictureWithIntensity(Picture picture, float x, float y, int intensity) = 0;
  // Every texel's colour replaced by `colour` (0x00BBGGRR); alpha = texel alpha * intensity / 255.
  virtual void DrawPictureWithColour(Picture picture, float x, float y, int intensity, uint32_t colour) = 0;

  // Factors 0..9 (BlendFactor); -1 restores source alpha / inverse source alpha.
  virtual void SetBlendFactors(int source, int destination) = 0;
  virtual void SetBilinearFiltering(bool bilinear) = 0;
};

// The surface every caller draws on: a surface that does nothing until one is installed.
DrawingSurface& CurrentSurface();
// Installs `surface` (nullptr restores the one that does nothing). The caller keeps it alive.
void SetCurrentSurface(DrawingSurface* surface);
