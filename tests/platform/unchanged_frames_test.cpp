// The drawing surface shows a frame only when it differs from the one on screen, and its screenshots
// are always the frame on screen (run under a virtual display).
#include <gtest/gtest.h>

#include <SDL.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "platform/gl_surface.h"
#include "platform/surface.h"
#include "platform/testing/private_display.h"
#include "platform/window.h"
#include "tests/platform/picture_files.h"
#include "tests/platform/window_pixels.h"

namespace {

constexpr int kSize = 120;

class UnchangedFramesTest : public ::testing::Test {
 public:
  // Set in SetUp, once the test is not skipped; DISPLAY goes back after TearDown.
  std::optional<ScopedPrivateDisplay> private_display_;
  void SetUp() override {
    if (!std::getenv("DISPLAY")) GTEST_SKIP() << "needs a display (run under xvfb-run)";
    // What is on screen is read back, so no other program's window may cover this one.
    private_display_.emplace();
    ASSERT_TRUE(OpenMainWindow(kSize, kSize, u"unchanged frames test"));
    ASSERT_TRUE(OpenWindowSurface());
    DrainEvents();
    red_ = Solid(4, 4, 255, 0, 0, 200);
    green_ = Solid(4, 4, 0, 255, 0, 255);
  }
  void TearDown() override { CloseMainWindow(); }

  DrawingSurface& S() { return CurrentSurface(); }

  Picture Solid(int width, int height, uint8_t r, uint8_t g, uint8_t b, uint8_t a) {
    std::vector<uint8_t> px;
    for (int i = 0; i < width * height; ++i) px.insert(px.end(), {r, g, b, a});
    return S().LoadPictureFromMemory(MakePng(width, height, px, true));
  }

  // The scene every test starts from: a clear, a stretched picture with its own alpha over another
  // drawn in a colour, and a picture placed by corners with depth.
  void DrawScene() {
    S().Clear(0x302010);
    S().SetBilinearFiltering(true);
    S().SetPictureSize(green_, 50, 40);
    S().DrawPictureWithColour(green_, 30, 30, 160, 0xFF8040);
    S().SetPictureSize(red_, 60, 30);
    S().DrawPicture(red_, 10, 10);
    const Corner corners[4] = {{0, 0, 1}, {40, 5, 2}, {40, 35, 2}, {0, 40, 1}};
    S().SetPictureCornersWithDepth(red_, corners);
    S().DrawPictureWithIntensity(red_, 70, 70, 128);
    S().SetBilinearFiltering(false);
  }

  void DrainEvents() {
    WindowEvent event;
    while (PollWindowEvent(event)) {
    }
  }

  std::vector<uint8_t> OnScreen() {
    std::vector<uint8_t> rgb;
    int w = 0, h = 0;
    EXPECT_TRUE(ReadWindowPixels(rgb, w, h));
    EXPECT_EQ(w, kSize);
    EXPECT_EQ(h, kSize);
    return rgb;
  }

  std::vector<uint8_t> Screenshot() {
    std::vector<uint8_t> rgb;
    int w = 0, h = 0;
    EXPECT_TRUE(S().ReadFrame(rgb, w, h));
    return rgb;
  }

  Picture red_ = 0, green_ = 0;
};

TEST_F(UnchangedFramesTest, TheSameFrameAgainIsNotDrawnAndTheScreenKeepsIt) {
  DrawScene();
  S().Present();
  const std::vector<uint8_t> first = OnScreen();
  WindowSurfaceFrames before = WindowSurfaceFrameCounts();
  for (int i = 0; i < 3; ++i) {
    DrawScene();
    S().Present();
  }
  WindowSurfaceFrames after = WindowSurfaceFrameCounts();
  EXPECT_EQ(after.shown, before.shown);
  EXPECT_EQ(after.unchanged, before.unchanged + 3);
  EXPECT_EQ(OnScreen(), first);
  EXPECT_EQ(Screenshot(), first) << "the screenshot is the frame on screen";
}

TEST_F(UnchangedFramesTest, AnyChangeOfCallsArgumentsOrPictureContentsIsShown) {
  struct Case {
    const char* what;
    std::function<void(UnchangedFramesTest&)> change;  // runs after the scene, before presenting
  };
  const std::vector<Case> cases = {
      {"moved by one pixel", [](UnchangedFramesTest& t) { t.S().DrawPicture(t.red_, 1, 100); }},
      {"other intensity", [](UnchangedFramesTest& t) { t.S().DrawPictureWithIntensity(t.red_, 0, 100, 127); }},
      {"other colour", [](UnchangedFramesTest& t) { t.S().DrawPictureWithColour(t.red_, 0, 100, 128, 0x0000FE); }},
      {"other blend factors",
       [](UnchangedFramesTest& t) {
         t.S().SetBlendFactors(kBlendOne, kBlendOne);
         t.S().DrawPictureWithIntensity(t.red_, 0, 100, 128);
         t.S().SetBlendFactors(-1, -1);
       }},
      {"other filtering",
       [](UnchangedFramesTest& t) {
         t.S().SetBilinearFiltering(true);
         t.S().DrawPictureWithIntensity(t.red_, 0, 100, 128);
         t.S().SetBilinearFiltering(false);
       }},
      {"other source rectangle",
       [](UnchangedFramesTest& t) {
         t.S().SetPictureSource(t.red_, 1, 1, 2, 2);
         t.S().SetPictureSize(t.red_, 60, 30);
         t.S().DrawPictureWithIntensity(t.red_, 0, 100, 128);
         t.S().SetPictureSource(t.red_, -1, -1, -1, -1);
       }},
      {"other clear colour", [](UnchangedFramesTest& t) { t.S().Clear(0x302011); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // The base frame: the scene and one picture at a fixed place.
    auto base = [&] {
      DrawScene();
      S().SetPictureSize(red_, 60, 30);
      S().DrawPictureWithIntensity(red_, 0, 100, 128);
    };
    base();
    S().Present();
    base();
    S().Present();
    WindowSurfaceFrames before = WindowSurfaceFrameCounts();
    DrawScene();
    c.change(*this);
    S().Present();
    WindowSurfaceFrames after = WindowSurfaceFrameCounts();
    EXPECT_EQ(after.shown, before.shown + 1);
    EXPECT_EQ(after.unchanged, before.unchanged);
    EXPECT_EQ(Screenshot(), OnScreen());
  }
}

TEST_F(UnchangedFramesTest, TheSameCallsWithRewrittenPixelsAreShown) {
  DrawScene();
  S().Present();
  PictureRows rows;
  ASSERT_TRUE(S().LockPicture(red_, rows));
  for (int i = 0; i < 16; ++i) rows.pixels[i * 4 + 1] = 255;
  S().UnlockPicture(red_);
  WindowSurfaceFrames before = WindowSurfaceFrameCounts();
  DrawScene();
  S().Present();
  EXPECT_EQ(WindowSurfaceFrameCounts().shown, before.shown + 1);
  std::vector<uint8_t> screen = OnScreen();
  EXPECT_GT(screen[(size_t(15) * kSize + 15) * 3 + 1], 150) << "the red picture is yellow now";
  EXPECT_EQ(Screenshot(), screen);
}

TEST_F(UnchangedFramesTest, APictureFreedAndAnotherLoadedIsNotTakenForTheOld) {
  Picture blue = Solid(4, 4, 0, 0, 255, 255);
  S().Clear(0);
  S().SetPictureSize(blue, 30, 30);
  S().DrawPicture(blue, 10, 10);
  S().Present();
  S().FreePicture(blue);
  // The new picture may well get the freed one's texture.
  Picture yellow = Solid(4, 4, 255, 255, 0, 255);
  S().Clear(0);
  S().SetPictureSize(yellow, 30, 30);
  S().DrawPicture(yellow, 10, 10);
  WindowSurfaceFrames before = WindowSurfaceFrameCounts();
  S().Present();
  EXPECT_EQ(WindowSurfaceFrameCounts().shown, before.shown + 1);
  std::vector<uint8_t> screen = OnScreen();
  const uint8_t* pixel = &screen[(size_t(20) * kSize + 20) * 3];
  EXPECT_EQ(pixel[0], 255);
  EXPECT_EQ(pixel[1], 255);
  EXPECT_EQ(pixel[2], 0);
}

TEST_F(UnchangedFramesTest, ScreenshotsStayTheFrameOnScreenWhenItsPicturesChangeAfterwards) {
  DrawScene();
  S().Present();
  const std::vector<uint8_t> shown = OnScreen();
  // Rewritten, then freed, after the frame was shown and before the screenshot.
  PictureRows rows;
  ASSERT_TRUE(S().LockPicture(green_, rows));
  for (int i = 0; i < 16; ++i) rows.pixels[i * 4 + 3] = 0;
  S().UnlockPicture(green_);
  S().FreePicture(red_);
  EXPECT_EQ(Screenshot(), shown);
  // The next frame is drawn with what is left, and its screenshot follows it.
  S().Clear(0x102030);
  S().SetPictureSize(green_, 50, 40);
  S().DrawPicture(green_, 0, 0);
  S().Present();
  EXPECT_NE(OnScreen(), shown);
  EXPECT_EQ(Screenshot(), OnScreen());
}

// A picture freed while its frame is on screen is still in that frame's screenshot, also when pictures
// loaded after it could take its place; once the next frame is shown, screenshots follow that one.
TEST_F(UnchangedFramesTest, ScreenshotsKeepAFreedPictureUntilItsFrameIsReplaced) {
  DrawScene();
  S().Present();
  const std::vector<uint8_t> shown = OnScreen();
  S().FreePicture(red_);
  const Picture blue = Solid(4, 4, 0, 0, 255, 255);
  EXPECT_EQ(Screenshot(), shown);
  S().Clear(0x102030);
  S().SetPictureSize(blue, 50, 40);
  S().DrawPicture(blue, 0, 0);
  S().SetPictureSize(green_, 30, 30);
  S().DrawPicture(green_, 60, 60);
  S().Present();
  const std::vector<uint8_t> next = OnScreen();
  EXPECT_NE(next, shown);
  S().FreePicture(blue);
  S().FreePicture(green_);
  Solid(4, 4, 255, 255, 0, 255);
  EXPECT_EQ(Screenshot(), next);
  S().Clear(0);
  S().Present();
  EXPECT_EQ(Screenshot(), OnScreen());
}

TEST_F(UnchangedFramesTest, AFrameWhosePicturesChangeWhileDrawnIsShownAsDrawn) {
  Picture p = Solid(2, 2, 255, 0, 0, 255);
  S().Clear(0);
  S().SetPictureSize(p, 20, 20);
  S().DrawPicture(p, 0, 0);
  PictureRows rows;
  ASSERT_TRUE(S().LockPicture(p, rows));
  for (int i = 0; i < 4; ++i) rows.pixels[i * 4] = 0, rows.pixels[i * 4 + 2] = 255;
  S().UnlockPicture(p);
  S().DrawPicture(p, 40, 0);
  S().Present();
  std::vector<uint8_t> screen = OnScreen();
  EXPECT_EQ(screen[(size_t(10) * kSize + 10) * 3], 255) << "red, drawn before the rewrite";
  EXPECT_EQ(screen[(size_t(10) * kSize + 50) * 3 + 2], 255) << "blue, drawn after it";
  EXPECT_EQ(Screenshot(), screen);
}

// The screenshot's copy of a frame is made when asked for and given up when the frame leaves the screen;
// one made again later, for a picture rewritten while the next frame is drawn, keeps that frame intact.
TEST_F(UnchangedFramesTest, AFrameRewrittenWhileDrawnAfterAnEarlierScreenshotIsShownAsDrawn) {
  Picture p = Solid(2, 2, 255, 0, 0, 255);
  S().SetPictureSize(p, 20, 20);
  S().Clear(0);
  S().DrawPicture(p, 0, 0);
  S().Present();
  EXPECT_EQ(Screenshot(), OnScreen());
  // The next frame leaves the copy behind; the picture is rewritten while the one after it is drawn.
  S().Clear(0);
  S().DrawPicture(p, 40, 0);
  S().Present();
  S().Clear(0);
  S().DrawPicture(p, 80, 0);
  PictureRows rows;
  ASSERT_TRUE(S().LockPicture(p, rows));
  for (int i = 0; i < 4; ++i) rows.pixels[i * 4] = 0, rows.pixels[i * 4 + 2] = 255;
  S().UnlockPicture(p);
  S().DrawPicture(p, 80, 40);
  S().Present();
  std::vector<uint8_t> screen = OnScreen();
  auto at = [&](int x, int y) {
    const uint8_t* pixel = &screen[(size_t(y) * kSize + size_t(x)) * 3];
    return std::vector<uint8_t>(pixel, pixel + 3);
  };
  EXPECT_EQ(at(90, 10), (std::vector<uint8_t>{255, 0, 0})) << "drawn before the rewrite";
  EXPECT_EQ(at(90, 50), (std::vector<uint8_t>{0, 0, 255})) << "drawn after it";
  EXPECT_EQ(at(50, 10), (std::vector<uint8_t>{0, 0, 0})) << "the frame before is gone";
  EXPECT_EQ(Screenshot(), screen);
}

TEST_F(UnchangedFramesTest, AnExposedWindowIsDrawnAgainEvenWithoutChange) {
  DrawScene();
  S().Present();
  const std::vector<uint8_t> shown = OnScreen();
  DrawScene();
  S().Present();
  ASSERT_TRUE(DamageWindow());
  EXPECT_NE(OnScreen(), shown);
  DrainEvents();
  WindowSurfaceFrames before = WindowSurfaceFrameCounts();
  DrawScene();
  S().Present();
  EXPECT_EQ(WindowSurfaceFrameCounts().shown, before.shown + 1);
  EXPECT_EQ(OnScreen(), shown);
}

TEST_F(UnchangedFramesTest, UnchangedFramesStillWaitForTheRefresh) {
  DrawScene();
  S().Present();
  auto start = std::chrono::steady_clock::now();
  for (int i = 0; i < 10; ++i) {
    DrawScene();
    S().Present();
  }
  double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
  EXPECT_GT(ms, 10 * 12.0) << "ten presents must take about ten refresh intervals";
}

}  // namespace

namespace {

// The exit handlers run after the driver's own: a surface still open then must not be closed by them.
TEST(SurfaceAtExit, AProgramEndingWithItsSurfaceOpenEndsCleanly) {
  if (!std::getenv("DISPLAY")) GTEST_SKIP() << "needs a display (run under xvfb-run)";
  if (SDL_WasInit(SDL_INIT_VIDEO) != 0) GTEST_SKIP() << "needs a process of its own (as under ctest)";
  ScopedPrivateDisplay private_display;
  const pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    if (!OpenMainWindow(kSize, kSize, u"exit test") || !OpenWindowSurface()) _exit(3);
    DrawingSurface& surface = CurrentSurface();
    std::vector<uint8_t> px(4 * 4 * 4, 200);
    const Picture picture = surface.LoadPictureFromMemory(MakePng(4, 4, px, true));
    for (int frame = 0; frame < 5; ++frame) {
      surface.Clear(0x102030);
      surface.SetPictureSize(picture, kSize, kSize);
      surface.DrawPictureWithIntensity(picture, 0, 0, 128 + frame);
      surface.Present();
    }
    std::exit(0);
  }
  int status = 0;
  ASSERT_EQ(waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFEXITED(status)) << "ended by signal " << (WIFSIGNALED(status) ? WTERMSIG(status) : 0);
  EXPECT_EQ(WEXITSTATUS(status), 0);
}

}  // namespace
