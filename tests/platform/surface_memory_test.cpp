// What the OpenGL drawing surface keeps besides its pictures' textures (run under a virtual display): a
// picture's pixels in main memory only from a lock to its unlock, the screenshot's copy of the frame only
// while that frame is on screen, and a freed picture's texture only while the frame on screen uses it.
#include <gtest/gtest.h>

#include <epoxy/gl.h>

#include <cstdlib>
#include <functional>
#include <optional>
#include <ostream>
#include <vector>

#include "platform/gl_surface.h"
#include "platform/surface.h"
#include "platform/testing/private_display.h"
#include "platform/window.h"
#include "tests/platform/picture_files.h"

namespace {

constexpr int kSize = 64;

// Texture and framebuffer objects alive in the surface's context, asked of OpenGL itself, so that one the
// surface forgets to delete counts whatever its own records say. A new context numbers its objects from 1,
// and no test here makes more than a few.
struct GlObjects {
  int textures = 0;
  int framebuffers = 0;
  bool operator==(const GlObjects&) const = default;
};

GlObjects AliveGlObjects() {
  GlObjects alive;
  for (GLuint name = 1; name <= 4096; ++name) {
    alive.textures += glIsTexture(name) ? 1 : 0;
    alive.framebuffers += glIsFramebuffer(name) ? 1 : 0;
  }
  return alive;
}

void PrintTo(const GlObjects& objects, std::ostream* out) {
  *out << objects.textures << " textures, " << objects.framebuffers << " framebuffers";
}

class SurfaceMemoryTest : public ::testing::Test {
 public:
  // Set in SetUp, once the test is not skipped; DISPLAY goes back after TearDown.
  std::optional<ScopedPrivateDisplay> private_display_;
  void SetUp() override {
    if (!std::getenv("DISPLAY")) GTEST_SKIP() << "needs a display (run under xvfb-run)";
    private_display_.emplace();
    ASSERT_TRUE(OpenMainWindow(kSize, kSize, u"surface memory test"));
    ASSERT_TRUE(OpenWindowSurface());
  }
  void TearDown() override { CloseMainWindow(); }

  DrawingSurface& S() { return CurrentSurface(); }

  Picture Solid(int width, int height, uint8_t r, uint8_t g, uint8_t b) {
    std::vector<uint8_t> px;
    for (int i = 0; i < width * height; ++i) px.insert(px.end(), {r, g, b, 255});
    return S().LoadPictureFromMemory(MakePng(width, height, px, true));
  }

  // Shows a frame with `picture` in it (none for 0).
  void Show(Picture picture) {
    S().Clear(0x203040);
    if (picture != 0) {
      S().SetPictureSize(picture, 16, 16);
      S().DrawPicture(picture, 0, 0);
    }
    S().Present();
  }

  void Rewrite(Picture picture) {
    PictureRows rows;
    ASSERT_TRUE(S().LockPicture(picture, rows));
    rows.pixels[0] ^= 0xFF;
    S().UnlockPicture(picture);
  }

  void Screenshot() {
    std::vector<uint8_t> rgb;
    int width = 0, height = 0;
    ASSERT_TRUE(S().ReadFrame(rgb, width, height));
  }
};

TEST_F(SurfaceMemoryTest, APictureHoldsItsPixelsInMemoryOnlyFromALockToItsUnlock) {
  constexpr int64_t kBytes = 200 * 100 * 4;
  const Picture p = Solid(200, 100, 10, 20, 30);
  ASSERT_NE(p, 0);
  EXPECT_EQ(WindowSurfaceHeldPixelBytes(), 0) << "after the upload of a loaded picture";
  const Picture copy = S().DuplicatePicture(p);
  ASSERT_NE(copy, 0);
  EXPECT_EQ(WindowSurfaceHeldPixelBytes(), 0) << "after the upload of a copy";
  PictureRows rows;
  ASSERT_TRUE(S().LockPicture(p, rows));
  EXPECT_GE(WindowSurfaceHeldPixelBytes(), kBytes) << "while locked";
  S().UnlockPicture(p);
  EXPECT_EQ(WindowSurfaceHeldPixelBytes(), 0) << "after the unlock";
  ASSERT_TRUE(S().LockPicture(copy, rows));
  const Picture copy_of_locked = S().DuplicatePicture(copy);
  ASSERT_NE(copy_of_locked, 0);
  EXPECT_LT(WindowSurfaceHeldPixelBytes(), 2 * kBytes) << "a copy of a locked picture holds none of its own";
  S().FreePicture(copy);
  EXPECT_EQ(WindowSurfaceHeldPixelBytes(), 0) << "after freeing a locked picture";
}

// However the copy came to be made, it goes when its frame leaves the screen: a whole window's pixels.
TEST_F(SurfaceMemoryTest, TheScreenshotsCopyIsGivenUpWhenItsFrameLeavesTheScreen) {
  struct Case {
    const char* how;
    std::function<void(SurfaceMemoryTest&, Picture)> make_copy;  // the frame with the picture is on screen
  };
  const std::vector<Case> cases = {
      {"a screenshot", [](SurfaceMemoryTest& t, Picture) { t.Screenshot(); }},
      {"a picture on screen rewritten", [](SurfaceMemoryTest& t, Picture p) { t.Rewrite(p); }},
      {"a picture rewritten while the next frame is drawn",
       [](SurfaceMemoryTest& t, Picture p) {
         t.S().Clear(0);
         t.S().DrawPicture(p, 0, 0);
         t.Rewrite(p);
         t.S().DrawPicture(p, 20, 0);
         t.S().Present();
       }},
  };
  const Picture p = Solid(4, 4, 255, 0, 0);
  ASSERT_NE(p, 0);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.how);
    Show(p);
    Show(0);
    const GlObjects before = AliveGlObjects();
    Show(p);
    c.make_copy(*this, p);
    const GlObjects with_copy = AliveGlObjects();
    ASSERT_EQ(with_copy.textures, before.textures + 1) << "the case makes the copy";
    ASSERT_EQ(with_copy.framebuffers, before.framebuffers + 1);
    Show(0);
    EXPECT_EQ(AliveGlObjects(), before);
  }
}

// A freed picture's texture stays only while the frame on screen can still be drawn again with it (for a
// screenshot); then it is deleted.
TEST_F(SurfaceMemoryTest, AFreedPicturesTextureGoesOnceNoFrameOnScreenCanNeedIt) {
  enum Drawn { kNever, kInTheFrameBeingDrawn, kInTheFrameOnScreen };
  struct Case {
    const char* what;
    Drawn drawn;                                          // where the picture is when it is freed
    std::function<void(SurfaceMemoryTest&)> afterwards;  // after the free
    int textures;  // then alive beyond those before the picture was loaded
  };
  const std::vector<Case> cases = {
      {"never drawn", kNever, [](SurfaceMemoryTest&) {}, 0},
      {"in the frame being drawn", kInTheFrameBeingDrawn, [](SurfaceMemoryTest&) {}, 0},
      {"on screen, then the next frame shown", kInTheFrameOnScreen, [](SurfaceMemoryTest& t) { t.Show(0); }, 0},
      // The copy holds the frame now, so the frame no longer needs the picture.
      {"on screen, then a screenshot taken", kInTheFrameOnScreen, [](SurfaceMemoryTest& t) { t.Screenshot(); }, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Show(0);
    Show(0);
    const int before = AliveGlObjects().textures;
    const Picture p = Solid(4, 4, 0, 0, 255);
    ASSERT_NE(p, 0);
    if (c.drawn == kInTheFrameOnScreen) {
      Show(p);
    } else {
      S().Clear(0);
      if (c.drawn == kInTheFrameBeingDrawn) S().DrawPicture(p, 0, 0);
    }
    S().FreePicture(p);
    if (c.drawn == kInTheFrameOnScreen) {
      EXPECT_EQ(AliveGlObjects().textures, before + 1) << "kept while its frame is on screen";
    }
    c.afterwards(*this);
    EXPECT_EQ(AliveGlObjects().textures, before + c.textures);
  }
}

}  // namespace
