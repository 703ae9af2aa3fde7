// A window hides what lies behind it: the program started in this process on a virtual display of its
// own with the shipped data and a fake clock, its lobby filled with rows of text, and a window opened
// over it. The frame on screen, read as the F12 screenshot reads it, is taken once with the lobby's
// text behind the window and once with that text blanked; inside the window nothing may differ, so no
// stroke of the text behind comes through its body.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "client/client_session.h"
#include "client/client_steps.h"
#include "client/control_reactions.h"
#include "client/interface_access.h"
#include "client/lobby.h"
#include "client/lobby_lists.h"
#include "client/main_loop.h"
#include "client/main_program.h"
#include "client/resources.h"
#include "game/interface_numbers.h"
#include "gui/control_events.h"
#include "gui/control_variables.h"
#include "gui/design_file.h"
#include "gui/input_services.h"
#include "platform/core/clock.h"
#include "platform/core/paths.h"
#include "platform/core/utf.h"
#include "platform/surface.h"
#include "platform/testing/fake_sound.h"
#include "platform/testing/recording_report.h"
#include "platform/window.h"
#include "script/function_registry.h"
#include "tests/client/client_in_process.h"
#include "tests/client/client_test_support.h"
#include "tests/client/program_support.h"

namespace {

namespace fs = std::filesystem;

struct Frame {
  std::vector<uint8_t> rgb;
  int width = 0, height = 0;
  // The largest difference of a channel from the same pixel of `other`.
  int Difference(const Frame& other, int x, int y) const {
    const size_t at = (static_cast<size_t>(y) * static_cast<size_t>(width) + static_cast<size_t>(x)) * 3;
    int most = 0;
    for (size_t c = 0; c < 3; ++c) most = std::max(most, std::abs(int(rgb[at + c]) - int(other.rgb[at + c])));
    return most;
  }
};

// A stroke a player can make out: a channel more than this off. Renderers differ in the last bit of
// a blend, never by more.
constexpr int kVisible = 2;

// The rows of the lobby's lists: every column filled with wide letters, so that the text lies behind
// every part of a window in the middle of the board; blanked, the same rows without a letter.
void FillLobby(bool with_text) {
  const std::u16string wide = with_text ? u"WMWMWMWMWMWMWMWMWMWMWMWMWMWMWMWMWMWMWMWM" : u"";
  const std::u16string row = wide + u"\t" + wide + u"\t" + wide + u"\t" + wide + u"\t" + wide;
  for (int64_t list : {kMatchList, kPlayerList, kChatList}) {
    ClearRows(list);
    for (int64_t i = 0; i < 30; ++i) AppendRow(list, row, i + 1);
  }
}

struct Rectangle {
  int left, top, right, bottom;
};

class WindowBodies : public ProgramOnScreen {
 public:
  // The frame on screen once everything that moved has come to rest.
  Frame Shot() {
    Frames(20);
    Frame frame;
    EXPECT_TRUE(CurrentSurface().ReadFrame(frame.rgb, frame.width, frame.height));
    return frame;
  }

  // Two frames, with the text behind the window and without it. `through`: the pixels of the window
  // (its 30-pixel title band and its body, without the rounded corners) that differ visibly between
  // them; `beside`: those of the rectangle `around` the window, to show that the text is there at all.
  void Compare(int64_t window, const std::function<void(bool)>& text_behind, const Rectangle& around,
               int64_t& through, int64_t& beside) {
    through = beside = 0;
    text_behind(true);
    const Frame with_text = Shot();
    text_behind(false);
    const Frame without_text = Shot();
    ASSERT_EQ(with_text.width, without_text.width);
    ASSERT_EQ(with_text.height, without_text.height);
    const int width = std::stoi(Utf16ToUtf8(GetControlVariable(window, u"Width")));
    const int height = std::stoi(Utf16ToUtf8(GetControlVariable(window, u"Height")));
    const int left = std::stoi(Utf16ToUtf8(GetControlVariable(window, u"X"))) - width / 2;
    const int top = std::stoi(Utf16ToUtf8(GetControlVariable(window, u"Y"))) - height / 2 - 30;
    const int right = left + width, bottom = top + height + 30;
    ASSERT_TRUE(left >= 0 && top >= 0 && right <= with_text.width && bottom <= with_text.height);
    constexpr int kCorner = 8;
    for (int y = top; y < bottom; ++y)
      for (int x = left; x < right; ++x) {
        const bool corner = (x < left + kCorner || x >= right - kCorner) && (y < top + kCorner || y >= bottom - kCorner);
        if (!corner && with_text.Difference(without_text, x, y) > kVisible) ++through;
      }
    for (int y = around.top; y < around.bottom; ++y)
      for (int x = around.left; x < around.right; ++x)
        if (with_text.Difference(without_text, x, y) > kVisible) ++beside;
  }
};

// Both windows in one program: the program's display connection lives as long as the process.
TEST_F(WindowBodies, NoStrokeOfTheTextBehindTheSettingsOrTheValidationWindowComesThrough) {
  // The settings, opened from the top strip over the lobby; beside them, the match list's rows.
  ShowLobby();
  int64_t through = 0, beside = 0;
  HandleControlEvent(kSettingsIcon, u"Click");
  Compare(kSettingsWindow, FillLobby, {60, 200, 500, 500}, through, beside);
  EXPECT_GT(beside, 1000) << "the lobby's text shows beside the settings window";
  EXPECT_EQ(through, 0) << "pixels of the settings window show the lobby's text behind it";
  HandleControlEvent(kSettingsWindow, u"Close");

  // The validation after a registration, over the online window with its texts and a typed name.
  for (int64_t window : {kProfileWindow, kPlayerListWindow, kMatchListWindow, kChatWindow}) Hide(window);
  Show(kValidationWindow);
  const auto online_window = [](bool shown) {
    SetControlVariable(kLoginName, u"Text", u"WMWMWMWMWMWMWMWMWMWMWMWMWMWM");
    SetControlHidden(kOnlineWindow, shown ? 0 : 1);
  };
  Compare(kValidationWindow, online_window, {620, 300, 1140, 360}, through, beside);
  EXPECT_GT(beside, 500) << "the online window shows beside the validation window";
  EXPECT_EQ(through, 0) << "pixels of the validation window show the online window's text behind it";
  EXPECT_TRUE(report.reports.empty());
}

}  // namespace
