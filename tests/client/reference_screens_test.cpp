// The program's screens as they look: started in this process on a virtual display of its own with the
// shipped data, a fake clock (every animation and pulse stands still between frames) and silent sound,
// driven through its control reactions and main loop passes; the frame on screen, read as the F12
// screenshot reads it, is compared with a reference picture under tests/client/references.
//
// A deliberate change of the look is a new reference: run this test with QV_UPDATE_REFERENCES=1 and
// look at the pictures it writes before committing them. A failing comparison leaves the frame and a
// picture of its differences in the build folder.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "client/client_session.h"
#include "client/client_steps.h"
#include "client/display.h"
#include "client/interface_access.h"
#include "client/main_loop.h"
#include "client/main_program.h"
#include "client/resources.h"
#include "game/match.h"
#include "gui/design_file.h"
#include "gui/input_services.h"
#include "platform/core/clock.h"
#include "platform/core/paths.h"
#include "platform/core/utf.h"
#include "platform/picture_decode.h"
#include "platform/png_writer.h"
#include "platform/surface.h"
#include "platform/testing/fake_sound.h"
#include "platform/testing/recording_report.h"
#include "platform/window.h"
#include "script/function_registry.h"
#include "support/tasks.h"
#include "tests/client/client_in_process.h"
#include "tests/client/client_test_support.h"
#include "tests/client/tutorial_walk.h"

namespace {

namespace fs = std::filesystem;

struct Screen {
  std::vector<uint8_t> rgb;
  int width = 0, height = 0;
};

fs::path ReferenceFolder() { return fs::path(QV_SOURCE_DIR) / "tests" / "client" / "references"; }

void WritePng(const fs::path& path, const Screen& screen) {
  const std::vector<uint8_t> png = EncodePng(screen.width, screen.height, 3, screen.rgb);
  std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(png.data()), static_cast<std::streamsize>(png.size()));
}

bool ReadReference(const fs::path& path, Screen& screen) {
  std::ifstream file(path, std::ios::binary);
  const std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
  DecodedPicture picture;
  if (bytes.empty() || !DecodePicture(bytes, picture)) return false;
  screen.width = picture.width;
  screen.height = picture.height;
  screen.rgb.clear();
  for (size_t k = 0; k + 3 < picture.rgba.size(); k += 4)
    screen.rgb.insert(screen.rgb.end(), {picture.rgba[k], picture.rgba[k + 1], picture.rgba[k + 2]});
  return true;
}

// Renderers differ in the last bit of a blend and in the odd edge pixel: the frame matches when no
// channel anywhere is more than 24 off, and at most 1 pixel in 500 more than 4.
void ExpectLooksLike(const std::string& name) {
  SCOPED_TRACE(name);
  Screen shot;
  ASSERT_TRUE(CurrentSurface().ReadFrame(shot.rgb, shot.width, shot.height));
  const fs::path reference_path = ReferenceFolder() / (name + ".png");
  if (std::getenv("QV_UPDATE_REFERENCES")) {
    fs::create_directories(ReferenceFolder());
    WritePng(reference_path, shot);
    return;
  }
  Screen reference;
  ASSERT_TRUE(ReadReference(reference_path, reference)) << reference_path;
  ASSERT_EQ(shot.width, reference.width);
  ASSERT_EQ(shot.height, reference.height);
  Screen difference = shot;
  size_t off = 0;
  int worst = 0;
  for (size_t p = 0; p < shot.rgb.size(); p += 3) {
    int most = 0;
    for (size_t c = 0; c < 3; ++c) most = std::max(most, std::abs(int(shot.rgb[p + c]) - int(reference.rgb[p + c])));
    worst = std::max(worst, most);
    off += most > 4 ? 1 : 0;
    const uint8_t shade = static_cast<uint8_t>(std::min(255, most * 8));
    difference.rgb[p] = difference.rgb[p + 1] = difference.rgb[p + 2] = shade;
  }
  const size_t pixels = shot.rgb.size() / 3;
  const bool matches = worst <= 24 && off * 500 <= pixels;
  EXPECT_TRUE(matches) << "largest difference " << worst << ", " << off << " of " << pixels
                       << " pixels more than 4 off; see " << QV_BINARY_DIR << "/reference_failures/";
  if (!matches) {
    const fs::path failures = fs::path(QV_BINARY_DIR) / "reference_failures";
    fs::create_directories(failures);
    WritePng(failures / (name + ".png"), shot);
    WritePng(failures / (name + "-difference.png"), difference);
  }
}

class ReferenceScreens : public ProgramOnScreen {
 public:
  // Passes until no step is pending and the computer is not to move, then a second's worth more, so
  // everything that moved has come to rest.
  void Settle() {
    const Match& match = CurrentMatch();
    for (int i = 0; i < 4000; ++i) {
      const bool computer = match.state == MatchState::WaitForHandCard && match.current_player == 1;
      if (CountTasks(-1) == 0 && !computer) break;
      Frames(1);
    }
    Frames(20);
  }
  void PlayUntilStep(int64_t step) {
    for (int guard = 0; guard < 40 && Session().TutorialStep < step; ++guard) {
      Settle();
      if (!ActOnTutorialStep(Session().TutorialStep)) break;
    }
    Settle();
    ASSERT_EQ(Session().TutorialStep, step);
  }
};

TEST_F(ReferenceScreens, MenuSettingsAndTutorialStepsLookAsTheirReferences) {
  Frames(20);
  ExpectLooksLike("main_menu");

  HandleControlEvent(89, u"Click");
  Frames(20);
  ExpectLooksLike("settings");
  HandleControlEvent(46, u"Close");
  Frames(20);

  HandleControlEvent(87, u"Click");
  PlayUntilStep(1);
  ExpectLooksLike("tutorial_step_1");
  PlayUntilStep(7);
  ExpectLooksLike("tutorial_step_7");
  PlayUntilStep(17);
  ExpectLooksLike("tutorial_step_17");
  EXPECT_TRUE(report.reports.empty());

  HandleControlEvent(164, u"Click");
}

}  // namespace
