// Pixel tests of the OpenGL drawing surface in a real window (run under a virtual display).
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <chrono>
#include <cstring>
#include <filesystem>
#include <optional>
#include <string>

#include <unistd.h>
#include <zlib.h>

#include "platform/surface.h"
#include "platform/testing/private_display.h"
#include "platform/window.h"
#include "tests/platform/picture_files.h"

namespace {

constexpr int kSize = 160;

struct Rgb {
  int r, g, b;
};

class SurfaceTest : public ::testing::Test {
 protected:
  // Set in SetUp, once the test is not skipped; DISPLAY goes back after TearDown.
  std::optional<ScopedPrivateDisplay> private_display_;
  void SetUp() override {
    if (!std::getenv("DISPLAY")) GTEST_SKIP() << "needs a display (run under xvfb-run)";
    private_display_.emplace();
    ASSERT_TRUE(OpenMainWindow(kSize, kSize, u"surface test"));
    ASSERT_TRUE(OpenWindowSurface());
  }
  void TearDown() override { CloseMainWindow(); }

  DrawingSurface& S() { return CurrentSurface(); }

  // A picture filled with one RGBA colour.
  Picture Solid(int width, int height, uint8_t r, uint8_t g, uint8_t b, uint8_t a) {
    std::vector<uint8_t> px;
    for (int i = 0; i < width * height; ++i) px.insert(px.end(), {r, g, b, a});
    return S().LoadPictureFromMemory(MakePng(width, height, px, true));
  }

  void Frame() {
    S().Present();
    ASSERT_TRUE(S().ReadFrame(frame_, width_, height_));
    ASSERT_EQ(width_, kSize);
    ASSERT_EQ(height_, kSize);
  }

  Rgb At(int x, int y) {
    size_t i = (size_t(y) * size_t(width_) + size_t(x)) * 3;
    return {frame_[i], frame_[i + 1], frame_[i + 2]};
  }

  std::vector<uint8_t> frame_;
  int width_ = 0, height_ = 0;
};

void ExpectNear(Rgb actual, Rgb expected, int tolerance, const std::string& what) {
  EXPECT_NEAR(actual.r, expected.r, tolerance) << what;
  EXPECT_NEAR(actual.g, expected.g, tolerance) << what;
  EXPECT_NEAR(actual.b, expected.b, tolerance) << what;
}

TEST_F(SurfaceTest, BlendFactorsFollowTheirFormulas) {
  // Source texel (200, 100, 50) with alpha 128 over a frame cleared to (40, 80, 160); the frame has
  // no alpha channel, so destination alpha is 1.
  const double src[3] = {200 / 255.0, 100 / 255.0, 50 / 255.0}, sa = 128 / 255.0;
  const double dst[3] = {40 / 255.0, 80 / 255.0, 160 / 255.0}, da = 1.0;
  auto factor = [&](int f, int channel) {
    switch (f) {
      case 0: return 0.0;
      case 1: return 1.0;
      case 2: return src[channel];
      case 3: return 1 - src[channel];
      case 4: return dst[channel];
      case 5: return 1 - dst[channel];
      case 6: return sa;
      case 7: return 1 - sa;
      case 8: return da;
      default: return 1 - da;
    }
  };
  Picture p = Solid(4, 4, 200, 100, 50, 128);
  ASSERT_NE(p, 0);
  S().Clear(0xA05028);
  for (int s = 0; s < 10; ++s)
    for (int d = 0; d < 10; ++d) {
      S().SetBlendFactors(s, d);
      S().DrawPicture(p, float(s * 16 + 6), float(d * 16 + 6));
    }
  S().SetBlendFactors(-1, -1);
  S().DrawPicture(p, 0, 0);  // restored: source alpha, inverse source alpha
  Frame();
  for (int s = 0; s < 10; ++s)
    for (int d = 0; d < 10; ++d) {
      int e[3];
      for (int c = 0; c < 3; ++c)
        e[c] = int(std::lround(std::clamp(src[c] * factor(s, c) + dst[c] * factor(d, c), 0.0, 1.0) * 255));
      ExpectNear(At(s * 16 + 8, d * 16 + 8), {e[0], e[1], e[2]}, 1,
                 "source " + std::to_string(s) + " destination " + std::to_string(d));
    }
  ExpectNear(At(1, 1), {120, 90, 105}, 1, "restored");
}

// At intensity 0 the source's alpha is 0: the alpha blends leave the frame as it was (and such draws
// are left out), every other pair of factors still acts on the source's colour.
TEST_F(SurfaceTest, AtIntensityZeroEveryBlendStillFollowsItsFormula) {
  const double src[3] = {200 / 255.0, 100 / 255.0, 50 / 255.0}, sa = 0.0;
  const double dst[3] = {40 / 255.0, 80 / 255.0, 160 / 255.0}, da = 1.0;
  auto factor = [&](int f, int channel) {
    switch (f) {
      case 0: return 0.0;
      case 1: return 1.0;
      case 2: return src[channel];
      case 3: return 1 - src[channel];
      case 4: return dst[channel];
      case 5: return 1 - dst[channel];
      case 6: return sa;
      case 7: return 1 - sa;
      case 8: return da;
      default: return 1 - da;
    }
  };
  Picture p = Solid(4, 4, 200, 100, 50, 128);
  ASSERT_NE(p, 0);
  S().Clear(0xA05028);
  for (int s = 0; s < 10; ++s)
    for (int d = 0; d < 10; ++d) {
      S().SetBlendFactors(s, d);
      S().DrawPictureWithIntensity(p, float(s * 16 + 6), float(d * 16 + 6), 0);
    }
  S().SetBlendFactors(-1, -1);
  Frame();
  for (int s = 0; s < 10; ++s)
    for (int d = 0; d < 10; ++d) {
      int e[3];
      for (int c = 0; c < 3; ++c)
        e[c] = int(std::lround(std::clamp(src[c] * factor(s, c) + dst[c] * factor(d, c), 0.0, 1.0) * 255));
      ExpectNear(At(s * 16 + 8, d * 16 + 8), {e[0], e[1], e[2]}, 1,
                 "source " + std::to_string(s) + " destination " + std::to_string(d));
    }
}

TEST_F(SurfaceTest, PicturesWithoutAlphaAreTransparentWherePureBlack) {
  // Left half black, right half white, in 8x8 blocks so the JPEG keeps them exact.
  std::vector<uint8_t> rgb;
  for (int y = 0; y < 16; ++y)
    for (int x = 0; x < 16; ++x) rgb.insert(rgb.end(), 3, x < 8 ? 0 : 255);
  struct Case {
    const char* name;
    std::vector<uint8_t> file;
  } cases[] = {{"png", MakePng(16, 16, rgb, false)}, {"jpeg", MakeJpeg(16, 16, rgb, 100)}};
  for (const Case& c : cases) {
    Picture p = S().LoadPictureFromMemory(c.file);
    ASSERT_NE(p, 0) << c.name;
    PictureRows rows;
    ASSERT_TRUE(S().LockPicture(p, rows));
    EXPECT_EQ(rows.pixels[4 * 3 + 3], 0) << c.name;
    EXPECT_EQ(rows.pixels[4 * 12 + 3], 255) << c.name;
    S().UnlockPicture(p);
    S().Clear(0x0000FF);  // red
    S().DrawPicture(p, 10, 10);
    Frame();
    ExpectNear(At(12, 12), {255, 0, 0}, 0, c.name);  // black part shows the red behind it
    ExpectNear(At(22, 12), {255, 255, 255}, 1, c.name);
  }
}

TEST_F(SurfaceTest, DrawModes) {
  Picture p = Solid(8, 8, 200, 100, 50, 255);
  Picture half = Solid(8, 8, 200, 100, 50, 128);
  S().Clear(0x000000);
  S().DrawPicture(p, 0, 0);
  S().DrawPictureWithIntensity(p, 20, 0, 128);
  S().DrawPictureWithColour(p, 40, 0, 255, 0x00FF00);      // green, texel alpha kept
  S().DrawPictureWithColour(p, 60, 0, 128, 0xFF0000);      // blue at half intensity
  S().DrawPictureWithColour(half, 80, 0, 255, 0x0000FF);   // red at the texel's half alpha
  S().DrawPictureWithIntensity(half, 100, 0, 0);           // nothing
  Frame();
  ExpectNear(At(4, 4), {200, 100, 50}, 0, "own alpha");
  ExpectNear(At(24, 4), {100, 50, 25}, 1, "intensity");
  ExpectNear(At(44, 4), {0, 255, 0}, 0, "colour");
  ExpectNear(At(64, 4), {0, 0, 128}, 1, "colour and intensity");
  ExpectNear(At(84, 4), {128, 0, 0}, 1, "colour and texel alpha");
  ExpectNear(At(104, 4), {0, 0, 0}, 0, "intensity 0");
}

TEST_F(SurfaceTest, CornersWithDepthMapPerspectiveCorrectly) {
  // A 3x3 checkerboard on the picture of a rectangle in perspective: the top edge three times as far
  // as the bottom, so a third as wide. Halfway down the screen the mapping is three quarters down the
  // picture (in its bottom row), where an affine mapping would give its middle row.
  const uint8_t a[4] = {255, 0, 0, 255}, b[4] = {0, 0, 255, 255};
  std::vector<uint8_t> px;
  for (int y = 0; y < 3; ++y)
    for (int x = 0; x < 3; ++x) px.insert(px.end(), ((x + y) % 2 ? b : a), ((x + y) % 2 ? b : a) + 4);
  Picture p = S().LoadPictureFromMemory(MakePng(3, 3, px, true));
  ASSERT_NE(p, 0);
  const Corner corners[4] = {{30, 0, 3}, {60, 0, 3}, {90, 90, 1}, {0, 90, 1}};
  S().SetPictureCornersWithDepth(p, corners);
  S().Clear(0);
  S().DrawPicture(p, 10, 20);
  Frame();
  // Down the middle column, every screen row shows the texel the projective mapping names.
  int checked = 0;
  for (int py = 20; py < 110; ++py) {
    double f = (py + 0.5 - 20) / 90.0;
    double v = f * 1.0 / ((1 - f) / 3.0 + f * 1.0);
    double row = v * 3;
    if (std::fabs(row - std::round(row)) < 0.08) continue;  // too near a texel edge
    bool is_a = (1 + int(row)) % 2 == 0;
    Rgb c = At(55, py);
    EXPECT_EQ(c.r, is_a ? 255 : 0) << "row " << py;
    EXPECT_EQ(c.b, is_a ? 0 : 255) << "row " << py;
    ++checked;
  }
  EXPECT_GT(checked, 60);
  Rgb middle = At(55, 65);
  EXPECT_EQ(middle.b, 255) << "the middle of the screen shows the bottom row's texel, not the middle one";

  // Without depths the same corners map affinely: the middle texel at the middle of the screen.
  S().SetPictureCorners(p, corners);
  S().Clear(0);
  S().DrawPicture(p, 10, 20);
  Frame();
  EXPECT_EQ(At(55, 65).r, 255);
}

TEST_F(SurfaceTest, ScreenshotIsTheLastPresentedFrameAsPlainLevel9Png) {
  Picture red = Solid(2, 2, 255, 0, 0, 255);
  Picture green = Solid(2, 2, 0, 255, 0, 255);
  S().Clear(0x302010);
  S().SetPictureSize(red, 40, 30);
  S().DrawPicture(red, 10, 20);
  S().Present();
  // Drawn after the present: not part of the frame that is shown.
  S().DrawPicture(green, 0, 0);
  std::string path = std::string(QV_BINARY_DIR) + "/surface_test_shot_" + std::to_string(getpid()) + ".png";
  ASSERT_TRUE(SaveScreenshot(path));
  std::vector<uint8_t> file = ReadWholeFile(path.c_str());
  std::remove(path.c_str());
  std::vector<uint8_t> rgb;
  int w = 0, h = 0;
  ASSERT_TRUE(ReadPngRgb(file, rgb, w, h));
  ASSERT_EQ(w, kSize);
  ASSERT_EQ(h, kSize);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      bool inside = x >= 10 && x < 50 && y >= 20 && y < 50;
      const uint8_t* c = &rgb[(size_t(y) * w + x) * 3];
      Rgb expected = inside ? Rgb{255, 0, 0} : Rgb{0x10, 0x20, 0x30};
      ASSERT_TRUE(c[0] == expected.r && c[1] == expected.g && c[2] == expected.b) << x << "," << y;
    }
  // 8-bit RGB, a level-9 zlib stream, and no row filter on any row.
  ASSERT_GT(file.size(), 33u);
  EXPECT_EQ(file[24], 8);  // bit depth
  EXPECT_EQ(file[25], 2);  // colour type RGB
  std::vector<uint8_t> idat;
  for (size_t at = 8; at + 12 <= file.size();) {
    uint32_t length = uint32_t(file[at]) << 24 | uint32_t(file[at + 1]) << 16 | uint32_t(file[at + 2]) << 8 | file[at + 3];
    if (std::memcmp(&file[at + 4], "IDAT", 4) == 0) idat.insert(idat.end(), &file[at + 8], &file[at + 8] + length);
    at += 12 + length;
  }
  ASSERT_GE(idat.size(), 2u);
  EXPECT_EQ(idat[1] >> 6, 3) << "compression level 9 is marked as maximum";
  std::vector<uint8_t> raw(size_t(h) * (size_t(w) * 3 + 1));
  uLongf raw_size = raw.size();
  ASSERT_EQ(uncompress(raw.data(), &raw_size, idat.data(), idat.size()), Z_OK);
  ASSERT_EQ(raw_size, raw.size());
  for (int y = 0; y < h; ++y) ASSERT_EQ(raw[size_t(y) * (size_t(w) * 3 + 1)], 0) << "row " << y;
}

TEST_F(SurfaceTest, SourceRectangleSizeAndRewrittenPixels) {
  // Four columns of colour; the source picks the third, the size stretches it.
  std::vector<uint8_t> px;
  const uint8_t cols[4][4] = {{255, 0, 0, 255}, {0, 255, 0, 255}, {0, 0, 255, 255}, {255, 255, 0, 255}};
  for (int y = 0; y < 4; ++y)
    for (int x = 0; x < 4; ++x) px.insert(px.end(), cols[x], cols[x] + 4);
  Picture p = S().LoadPictureFromMemory(MakePng(4, 4, px, true));
  ASSERT_NE(p, 0);
  EXPECT_EQ(S().PictureWidth(p), 4);
  EXPECT_EQ(S().PictureHeight(p), 4);
  Picture copy = S().DuplicatePicture(p);
  ASSERT_NE(copy, 0);
  S().SetPictureSource(p, 2, 0, 1, 4);
  S().SetPictureSize(p, 20, 20);
  PictureRows rows;
  ASSERT_TRUE(S().LockPicture(copy, rows));
  ASSERT_EQ(rows.bytes_per_row, 16);
  rows.pixels[0] = 0;  // first texel red -> black, alpha kept
  rows.pixels[3] = 255;
  S().UnlockPicture(copy);
  S().Clear(0x808080);
  S().DrawPicture(p, 0, 0);
  S().SetPictureSize(copy, 40, 40);
  S().DrawPicture(copy, 40, 0);
  Frame();
  ExpectNear(At(10, 10), {0, 0, 255}, 0, "source column");
  ExpectNear(At(25, 10), {128, 128, 128}, 0, "outside the displayed size");
  ExpectNear(At(44, 4), {0, 0, 0}, 0, "rewritten texel of the copy");
  ExpectNear(At(54, 4), {0, 255, 0}, 0, "the copy's own second column");
  S().FreePicture(copy);
  EXPECT_FALSE(S().PictureExists(copy));
  EXPECT_TRUE(S().PictureExists(p));
  EXPECT_EQ(S().PictureWidth(copy), 0);
}

TEST_F(SurfaceTest, DrawOrderSurvivesBatchesOfManyTextures) {
  Picture red = Solid(2, 2, 255, 0, 0, 255);
  Picture blue = Solid(2, 2, 0, 0, 255, 255);
  S().Clear(0);
  // Thousands of quads, alternating pictures in runs, each run covering the one before.
  for (int i = 0; i < 4000; ++i) {
    Picture p = (i / 7) % 2 ? blue : red;
    S().SetPictureSize(p, 50, 50);
    S().DrawPicture(p, float(i % 100), 0);
  }
  Frame();
  // The last quad (i = 3999, run 571: blue) lies on top at x 99..148.
  ExpectNear(At(120, 20), {0, 0, 255}, 0, "last drawn");
}

TEST_F(SurfaceTest, BadPictureFilesGiveNoPicture) {
  std::vector<uint8_t> px(8 * 8 * 4, 200);
  std::vector<uint8_t> png = MakePng(8, 8, px, true);
  std::vector<uint8_t> rgb(16 * 16 * 3, 90);
  std::vector<uint8_t> jpeg = MakeJpeg(16, 16, rgb, 90);
  std::vector<uint8_t> huge = png;
  // Width 0x10000000 in the header, with its checksum fixed so only the size is wrong.
  huge[16] = 0x10;
  uLong crc = crc32(0, &huge[12], 17);
  huge[29] = uint8_t(crc >> 24), huge[30] = uint8_t(crc >> 16), huge[31] = uint8_t(crc >> 8), huge[32] = uint8_t(crc);
  std::vector<uint8_t> flipped = png;
  flipped[png.size() / 2] ^= 0x55;
  struct Case {
    const char* name;
    std::vector<uint8_t> file;
  } cases[] = {
      {"empty", {}},
      {"png signature only", std::vector<uint8_t>(png.begin(), png.begin() + 8)},
      {"png truncated", std::vector<uint8_t>(png.begin(), png.begin() + long(png.size() / 2))},
      {"png corrupt data", flipped},
      {"png huge width", huge},
      {"jpeg truncated", std::vector<uint8_t>(jpeg.begin(), jpeg.begin() + long(jpeg.size() / 2))},
      {"jpeg header only", std::vector<uint8_t>(jpeg.begin(), jpeg.begin() + 4)},
      {"neither", {'G', 'I', 'F', '8', '9', 'a', 0, 0}},
  };
  for (const Case& c : cases) EXPECT_EQ(S().LoadPictureFromMemory(c.file), 0) << c.name;
  EXPECT_EQ(S().LoadPicture("/nonexistent/picture.png"), 0);
  EXPECT_NE(S().LoadPictureFromMemory(png), 0);
  EXPECT_NE(S().LoadPictureFromMemory(jpeg), 0);
}

TEST_F(SurfaceTest, NearestAndBilinearFiltering) {
  // Two texels, black-opaque and white, stretched over 64 pixels.
  std::vector<uint8_t> px = {0, 0, 0, 255, 255, 255, 255, 255};
  Picture p = S().LoadPictureFromMemory(MakePng(2, 1, px, true));
  ASSERT_NE(p, 0);
  S().SetPictureSize(p, 64, 4);
  S().Clear(0x0000FF);
  S().DrawPicture(p, 0, 0);
  S().SetBilinearFiltering(true);
  S().DrawPicture(p, 0, 10);
  S().SetBilinearFiltering(false);
  S().DrawPicture(p, 0, 20);
  Frame();
  ExpectNear(At(31, 1), {0, 0, 0}, 0, "nearest, left of the middle");
  ExpectNear(At(32, 1), {255, 255, 255}, 0, "nearest, right of the middle");
  ExpectNear(At(31, 21), {0, 0, 0}, 0, "nearest again");
  Rgb left = At(31, 11), right = At(32, 11);
  EXPECT_GT(left.r, 100);
  EXPECT_LT(left.r, 130);
  EXPECT_GT(right.r, 125);
  EXPECT_LT(right.r, 155);
  ExpectNear(At(0, 11), {0, 0, 0}, 0, "bilinear, edge texel");
}

// A picture's pixels live in its texture alone outside a lock: what a rewrite left there is what a
// later lock reads, a copy takes and a draw shows, and an unlock without a lock changes nothing.
TEST_F(SurfaceTest, ARewrittenPictureIsReadCopiedAndDrawnAsRewritten) {
  Picture p = Solid(2, 1, 255, 0, 0, 255);
  ASSERT_NE(p, 0);
  PictureRows rows;
  ASSERT_TRUE(S().LockPicture(p, rows));
  const uint8_t blue[4] = {0, 0, 255, 255};
  std::copy(blue, blue + 4, rows.pixels);  // the left pixel
  S().UnlockPicture(p);
  S().UnlockPicture(p);  // again, without a lock
  Picture copy = S().DuplicatePicture(p);
  ASSERT_NE(copy, 0);
  S().UnlockPicture(copy);  // never locked
  for (Picture picture : {p, copy}) {
    SCOPED_TRACE(picture == p ? "the picture" : "its copy");
    ASSERT_TRUE(S().LockPicture(picture, rows));
    EXPECT_EQ(std::vector<uint8_t>(rows.pixels, rows.pixels + 8),
              (std::vector<uint8_t>{0, 0, 255, 255, 255, 0, 0, 255}));
    S().UnlockPicture(picture);
  }
  S().Clear(0);
  S().SetPictureSize(p, 40, 20);
  S().DrawPicture(p, 0, 0);
  S().SetPictureSize(copy, 40, 20);
  S().DrawPicture(copy, 0, 40);
  Frame();
  for (int y : {10, 50}) {
    ExpectNear(At(10, y), {0, 0, 255}, 0, "left half, rewritten, at y " + std::to_string(y));
    ExpectNear(At(30, y), {255, 0, 0}, 0, "right half, as loaded, at y " + std::to_string(y));
  }
}

TEST_F(SurfaceTest, PictureFormatsAndAlpha) {
  // Only a picture without an alpha channel has black made transparent.
  std::vector<uint8_t> rgba = {0, 0, 0, 255, 10, 0, 0, 255, 0, 0, 0, 77, 255, 255, 255, 0};
  Picture with_alpha = S().LoadPictureFromMemory(MakePng(4, 1, rgba, true));
  PictureRows rows;
  ASSERT_TRUE(S().LockPicture(with_alpha, rows));
  EXPECT_EQ(rows.pixels[3], 255) << "black with its own alpha stays opaque";
  EXPECT_EQ(rows.pixels[11], 77);
  EXPECT_EQ(rows.pixels[15], 0);
  S().UnlockPicture(with_alpha);
  std::vector<uint8_t> rgb = {0, 0, 0, 1, 0, 0, 0, 0, 1, 255, 255, 255};
  Picture without = S().LoadPictureFromMemory(MakePng(4, 1, rgb, false));
  ASSERT_TRUE(S().LockPicture(without, rows));
  EXPECT_EQ(rows.pixels[3], 0);
  EXPECT_EQ(rows.pixels[7], 255) << "nearly black is not black";
  EXPECT_EQ(rows.pixels[11], 255);
  EXPECT_EQ(rows.pixels[15], 255);
  S().UnlockPicture(without);
}

TEST_F(SurfaceTest, PicturesLoadFromFilesByCaseInsensitivePath) {
  std::vector<uint8_t> px(4 * 4 * 4, 255);
  std::string dir = std::string(QV_BINARY_DIR) + "/surface_test_files_" + std::to_string(getpid());
  std::filesystem::create_directories(dir + "/Pics");
  std::string path = dir + "/Pics/Card.PNG";
  std::vector<uint8_t> file = MakePng(4, 4, px, true);
  std::FILE* f = std::fopen(path.c_str(), "wb");
  ASSERT_NE(f, nullptr);
  std::fwrite(file.data(), 1, file.size(), f);
  std::fclose(f);
  Picture p = S().LoadPicture(dir + "/pics/card.png");
  EXPECT_NE(p, 0);
  EXPECT_EQ(S().PictureWidth(p), 4);
  std::filesystem::remove_all(dir);
}

TEST_F(SurfaceTest, ReopeningAtAnotherSizeStartsWithoutPictures) {
  Picture p = Solid(2, 2, 1, 2, 3, 255);
  ASSERT_TRUE(S().PictureExists(p));
  CloseWindowSurface();
  EXPECT_EQ(S().Width(), 0) << "the do-nothing surface is installed while none is open";
  ASSERT_TRUE(OpenMainWindow(96, 54, u"surface test"));
  ASSERT_TRUE(OpenWindowSurface());
  EXPECT_EQ(S().Width(), 96);
  EXPECT_EQ(S().Height(), 54);
  EXPECT_FALSE(S().PictureExists(p));
  Picture q = Solid(2, 2, 1, 2, 3, 255);
  EXPECT_NE(q, p) << "numbers are never reused";
  S().Clear(0x00FF00);
  S().Present();
  std::vector<uint8_t> rgb;
  int w = 0, h = 0;
  ASSERT_TRUE(S().ReadFrame(rgb, w, h));
  EXPECT_EQ(w, 96);
  EXPECT_EQ(h, 54);
  EXPECT_EQ(rgb[1], 255);
}

TEST_F(SurfaceTest, RewritingAndFreeingMidFrameKeepEarlierDraws) {
  Picture p = Solid(2, 2, 255, 0, 0, 255);
  Picture gone = Solid(2, 2, 0, 255, 0, 255);
  S().Clear(0);
  S().SetPictureSize(p, 10, 10);
  S().SetPictureSize(gone, 10, 10);
  S().DrawPicture(p, 0, 0);
  S().DrawPicture(gone, 40, 0);
  S().FreePicture(gone);  // drawn before it was freed: stays in the frame
  S().DrawPicture(gone, 60, 0);  // no picture: nothing
  PictureRows rows;
  ASSERT_TRUE(S().LockPicture(p, rows));
  for (int i = 0; i < 4; ++i) rows.pixels[i * 4] = 0, rows.pixels[i * 4 + 2] = 255;
  S().UnlockPicture(p);
  S().DrawPicture(p, 20, 0);
  Frame();
  ExpectNear(At(5, 5), {255, 0, 0}, 0, "drawn before the rewrite");
  ExpectNear(At(25, 5), {0, 0, 255}, 0, "drawn after the rewrite");
  ExpectNear(At(45, 5), {0, 255, 0}, 0, "drawn before the free");
  ExpectNear(At(65, 5), {0, 0, 0}, 0, "drawn after the free");
}

TEST_F(SurfaceTest, PresentSleepsToTheRefreshInterval) {
  S().Present();
  auto start = std::chrono::steady_clock::now();
  for (int i = 0; i < 10; ++i) S().Present();
  double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
  EXPECT_GT(ms, 10 * 12.0) << "ten presents must take about ten refresh intervals";
}

}  // namespace
