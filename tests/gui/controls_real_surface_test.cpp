// Controls on the real window and drawing surface, on a virtual display of the test's own: a button, an
// input and a list drawn and read back pixel by pixel; a real click (through the window system) at the
// button's place fires its named event, a click on the input starts editing and typed text arrives in
// it, and a click on a row selects it.
#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "gui/control.h"
#include "gui/control_drawing.h"
#include "gui/control_lifecycle.h"
#include "gui/control_variables.h"
#include "gui/design_file.h"
#include "gui/graphic.h"
#include "gui/typeface.h"
#include "gui/host_functions.h"
#include "gui/input_pass.h"
#include "gui/input_state.h"
#include "platform/core/utf.h"
#include "platform/png_writer.h"
#include "platform/surface.h"
#include "platform/testing/hang_limit.h"
#include "platform/testing/private_display.h"
#include "platform/testing/recording_report.h"
#include "platform/window.h"
#include "script/function_registry.h"
#include "script/library_table.h"
#include "script/script.h"

namespace {

using namespace std::chrono_literals;

constexpr const char* kTitle = "gui controls on the real surface";
constexpr int kWidth = 480, kHeight = 240;

std::string Shell(const std::string& command) {
  std::string output;
  if (std::FILE* pipe = popen(command.c_str(), "r")) {
    char buffer[256];
    size_t got;
    while ((got = std::fread(buffer, 1, sizeof buffer, pipe)) > 0) output.append(buffer, got);
    pclose(pipe);
  }
  while (!output.empty() && (output.back() == '\n' || output.back() == '\r')) output.pop_back();
  return output;
}

struct Rgb {
  int r, g, b;
};

class ControlsOnRealSurface : public ::testing::Test {
 protected:
  // Set in SetUp, once the test is not skipped; DISPLAY goes back after TearDown.
  std::optional<ScopedPrivateDisplay> private_display_;
  void SetUp() override {
    if (!std::getenv("DISPLAY")) GTEST_SKIP() << "needs a display (run under xvfb-run)";
    if (std::system("command -v xdotool >/dev/null 2>&1") != 0) GTEST_SKIP() << "needs xdotool";
    // The window and xdotool meet on a display nobody else uses.
    private_display_.emplace();
    ASSERT_TRUE(OpenMainWindow(kWidth, kHeight, Utf8ToUtf16(kTitle)));
    ASSERT_TRUE(OpenWindowSurface());
    window_ = Shell(std::string("xdotool search --name '^") + kTitle + "$' 2>/dev/null | head -n 1");
    if (window_.empty()) GTEST_SKIP() << "the window is on another display (run this test in a process of its own)";

    ClearScriptFunctions();
    HostFunctions host;
    FillGuiHostFunctions(host);
    RegisterScriptLibrary(host);
    ASSERT_EQ(LoadDesignFile(WriteDesign()), 1) << (report_.reports.empty() ? "" : Utf16ToUtf8(report_.reports[0].text));
  }
  void TearDown() override {
    FreeDesign();
    ResetInputState();
    ResetScriptLanguage();
    FreeGraphic(-1);
    FreeTypeface(-1);
    CloseWindowSurface();
    CloseMainWindow();
    ScriptFunctionRegistry() = saved_functions_;
    std::filesystem::remove_all(folder_);
  }

  std::string WriteDesign() {
    namespace fs = std::filesystem;
    fs::create_directories(folder_);
    auto solid = [&](const char* name, uint8_t r, uint8_t g, uint8_t b) {
      std::vector<uint8_t> rgba;
      for (int i = 0; i < 16 * 16; ++i) rgba.insert(rgba.end(), {r, g, b, 255});
      std::vector<uint8_t> png = EncodePng(16, 16, 4, rgba);
      std::ofstream(folder_ + "/" + name, std::ios::binary)
          .write(reinterpret_cast<const char*>(png.data()), static_cast<std::streamsize>(png.size()));
    };
    solid("red.png", 255, 0, 0);
    solid("grey.png", 96, 96, 96);
    solid("blue.png", 0, 0, 255);
    solid("green.png", 0, 255, 0);
    const std::string face = std::string(QV_SOURCE_DIR) + "/Resources/Interface/Salsa28.tf";
    const std::string path = folder_ + "/design.xml";
    std::ofstream(path) << R"xml(<Controls>
      <Resources>
        <Graphic Name="Red" File="red.png" /><Graphic Name="Grey" File="grey.png" />
        <Graphic Name="Blue" File="blue.png" /><Graphic Name="Green" File="green.png" />
        <Typeface Name="Body" File=")xml" + face + R"xml(" ID="1" Color="$FFFFFF" />
      </Resources>
      <ControlType Name="Button" Parameters="X.i, Y.i, Width.i, Height.i">
        <Design Name="Normal"><Layer Graphic="Red" X="X" Y="Y" Width="Width" Height="Height" /></Design>
        <EventArea X="X" Y="Y" Width="Width" Height="Height">
          <Event Type="MouseDown" />
          <Event Type="MouseClick" Name="Click" />
        </EventArea>
      </ControlType>
      <ControlType Name="Input" Parameters="X.i, Y.i, Width.i, Text.s">
        <Design Name="Normal">
          <Layer Graphic="Grey" X="X" Y="Y" Width="Width" Height="40" />
          <Layer Typeface="Body" X="X + 6" Y="Y + 4" Text="Text" />
        </Design>
        <Effect Name="Edit"><Change Term="StartEdit('Text')" /></Effect>
        <EventArea X="X" Y="Y" Width="Width" Height="40">
          <Event Type="MouseDown" />
          <Event Type="MouseClick" Name="Edit" Effect="Edit" />
        </EventArea>
      </ControlType>
      <ControlType Name="List" Parameters="X.i, Y.i, State.i = -1">
        <Content Type="Items" X="X" Y="Y" Parameters="Label.s">
          <Design Name="Row">
            <Layer Graphic="Blue" Condition="Item != State" Y="Item * 30" Width="160" Height="28" />
            <Layer Graphic="Green" Condition="Item == State" Y="Item * 30" Width="160" Height="28" />
          </Design>
          <Effect Name="Pick"><Change Term="State = Item" /></Effect>
          <EventArea X="0" Y="Item * 30" Width="160" Height="28">
            <Event Type="MouseDown" Name="Row" Effect="Pick" />
          </EventArea>
        </Content>
      </ControlType>
    </Controls>)xml";
    return path;
  }

  void Frame() {
    DrawingSurface& surface = CurrentSurface();
    surface.Clear(0);
    DrawControls();
    surface.Present();
    ASSERT_TRUE(surface.ReadFrame(frame_, width_, height_));
    ASSERT_EQ(width_, kWidth);
  }
  Rgb At(int x, int y) const {
    size_t i = (static_cast<size_t>(y) * width_ + x) * 3;
    return {frame_[i], frame_[i + 1], frame_[i + 2]};
  }
  void ExpectColour(int x, int y, Rgb want, const char* what) {
    Rgb got = At(x, y);
    EXPECT_NEAR(got.r, want.r, 8) << what << " at " << x << "," << y;
    EXPECT_NEAR(got.g, want.g, 8) << what << " at " << x << "," << y;
    EXPECT_NEAR(got.b, want.b, 8) << what << " at " << x << "," << y;
  }

  // Runs input passes over the window's events (and one more when none is pending, as the main loop
  // does) until `done` holds or the limit passes, at least one; collects the named events. Without a
  // limit only a hang stops it.
  bool PumpUntil(const std::function<bool()>& done, std::chrono::milliseconds limit = kHangLimit) {
    const auto end = std::chrono::steady_clock::now() + limit;
    for (bool first = true; first || std::chrono::steady_clock::now() < end; first = false) {
      WindowEvent event;
      bool got = PollWindowEvent(event);
      HandleWindowEvent(got ? event : WindowEvent{});
      int64_t control = 0;
      std::u16string name;
      while (TakeNextControlEvent(control, name)) fired_.push_back(std::to_string(control) + " " + Utf16ToUtf8(name));
      if (done()) return true;
      if (!got) std::this_thread::sleep_for(5ms);
    }
    return false;
  }
  bool Fired(const std::string& what) const {
    for (const std::string& f : fired_)
      if (f == what) return true;
    return false;
  }
  void ClickAt(int x, int y) {
    Shell("xdotool mousemove --window " + window_ + " " + std::to_string(x) + " " + std::to_string(y) +
          " sleep 0.1 click 1");
  }

  RecordingReportWindow report_;
  ScopedReportWindow installed_report_{report_};
  // This test registers the library with the interface-bound functions; the suites after it get theirs.
  FunctionRegistry saved_functions_ = ScriptFunctionRegistry();
  std::string window_;
  std::string folder_ =
      (std::filesystem::temp_directory_path() / ("quorvel_real_controls_" + std::to_string(getpid()))).string();
  std::vector<uint8_t> frame_;
  int width_ = 0, height_ = 0;
  std::vector<std::string> fired_;
};

TEST_F(ControlsOnRealSurface, DrawnReadBackClickedAndTypedInto) {
  ASSERT_NE(CreateControl(1, u"Button", u"20, 20, 120, 40"), nullptr);
  ASSERT_NE(CreateControl(2, u"Input", u"20, 100, 200, ''"), nullptr);
  ASSERT_NE(CreateControl(3, u"List", u"280, 20, 1"), nullptr);
  for (const char16_t* row : {u"'a'", u"'b'", u"'c'"}) AddItem(3, -1, row);

  Frame();
  const Rgb black{0, 0, 0}, red{255, 0, 0}, grey{96, 96, 96}, blue{0, 0, 255}, green{0, 255, 0};
  ExpectColour(21, 21, red, "button's top left");
  ExpectColour(138, 58, red, "button's bottom right");
  ExpectColour(141, 40, black, "right of the button");
  ExpectColour(80, 139, grey, "input");
  ExpectColour(350, 30, blue, "row 0");
  ExpectColour(350, 65, green, "row 1, selected");
  ExpectColour(350, 95, blue, "row 2");
  ExpectColour(350, 49, black, "between rows 0 and 1");
  ExpectColour(350, 115, black, "below the list");

  // A click on the button fires its named event. The window takes the focus first, and its events are
  // taken at once, as the main loop would: the window system drops a click that it sees together with
  // the focus change.
  Shell("xdotool windowfocus --sync " + window_);
  PumpUntil([] { return false; }, 200ms);
  ClickAt(80, 40);
  EXPECT_TRUE(PumpUntil([&] { return Fired("1 Click"); })) << "events: " << fired_.size();

  // A click on the input starts editing; typed text arrives in it.
  ClickAt(60, 120);
  ASSERT_TRUE(PumpUntil([&] { return Fired("2 Edit"); }));
  Shell("xdotool type --window " + window_ + " --delay 20 'Hi'");
  EXPECT_TRUE(PumpUntil([] { return GetControlVariable(2, u"Text") == u"Hi"; }))
      << Utf16ToUtf8(GetControlVariable(2, u"Text"));
  Shell("xdotool key --window " + window_ + " BackSpace");
  EXPECT_TRUE(PumpUntil([] { return GetControlVariable(2, u"Text") == u"H"; }))
      << Utf16ToUtf8(GetControlVariable(2, u"Text"));

  // A click on the last row selects it; the frame shows the text and the new selection.
  ClickAt(350, 90);
  EXPECT_TRUE(PumpUntil([] { return GetControlVariable(3, u"State") == u"2"; }));
  Frame();
  ExpectColour(350, 65, blue, "row 1 after the click");
  ExpectColour(350, 95, green, "row 2 after the click");
  int white = 0;
  for (int y = 100; y < 140; ++y)
    for (int x = 20; x < 220; ++x) {
      Rgb c = At(x, y);
      if (c.r > 200 && c.g > 200 && c.b > 200) ++white;
    }
  EXPECT_GT(white, 20) << "the typed H is drawn in the input";
}

}  // namespace
