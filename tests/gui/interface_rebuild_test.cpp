// The application frees and rebuilds the whole interface from inside its reactions to control events
// (a language preview, new settings, leaving the tutorial), and may even load the design again. The
// events still queued from the freed controls must not reach the rebuilt ones, nothing may keep
// pointing at a freed control (pressed area, edited text, current control, key bindings), and
// dispatching and typing must go on working. Run under the address sanitizer as well.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "gui/control.h"
#include "gui/control_drawing.h"
#include "gui/control_lifecycle.h"
#include "gui/text_editing.h"
#include "tests/gui/control_fixture.h"

namespace {

constexpr const char* kDesign = R"xml(<Controls>
  <ControlType Name="Window" Parameters="X.i, Y.i">
    <Content Type="Controls" X="X" Y="Y" />
    <EventArea X="X" Y="Y" Width="400" Height="300"><Event Type="MouseLeave" Name="Gone" /></EventArea>
  </ControlType>
  <ControlType Name="Button" Parameters="X.i, Y.i, Text.s">
    <EventArea X="X" Y="Y" Width="100" Height="40">
      <Event Type="MouseDown" Name="Down" />
      <Event Type="MouseClick" Name="Click" />
      <Event Type="MouseUp" Name="Up" />
    </EventArea>
  </ControlType>
  <ControlType Name="Input" Parameters="X.i, Y.i, Text.s">
    <Effect Name="Edit"><Change Term="StartEdit('Text')" /></Effect>
    <Active Effect="Edit" />
    <EventArea X="X" Y="Y" Width="100" Height="20"><Event Type="MouseMove" Name="Over" /></EventArea>
  </ControlType>
</Controls>)xml";

class InterfaceRebuild : public ControlTest {
 protected:
  // What a reaction does: rebuild the windows, or load the design again and then rebuild.
  enum class Rebuild { kNone, kWindows, kDesign };
  Rebuild on_click = Rebuild::kNone;
  Rebuild on_down = Rebuild::kNone;
  int rebuilds = 0;
  std::string design_path;

  void LoadAndBuild() {
    design_path = WriteDesign(kDesign);
    ASSERT_EQ(LoadDesignFile(design_path), 1) << Report();
    Build();
  }

  // The interface: window 10 with buttons 11 and 12 and input 13, Return bound to 11's click, the
  // input edited.
  void Build() {
    CreateControl(10, u"Window", u"0, 0");
    PushContext(10, -1);
    CreateControl(11, u"Button", u"10, 10, 'ok'");
    CreateControl(12, u"Button", u"10, 60, 'cancel'");
    CreateControl(13, u"Input", u"10, 120, ''");
    PopContext();
    BindKey(13, 11, u"Click");
    SetActiveControl(13);
  }

  void Apply(Rebuild what) {
    if (what == Rebuild::kNone) return;
    ++rebuilds;
    if (what == Rebuild::kDesign) ASSERT_EQ(LoadDesignFile(design_path), 1) << Report();
    else FreeControl(10);
    Build();
  }

  // One pass as the main loop runs it: each queued event handled before the next is taken.
  FiredList React(const WindowEvent& event) {
    if (event.kind == kWindowMouseMove || event.kind == kWindowLeftDown || event.kind == kWindowLeftUp) {
      mouse_x = event.x;
      mouse_y = event.y;
    }
    FiredList handled;
    HandleWindowEvent(event);
    int64_t control = 0;
    std::u16string name;
    while (TakeNextControlEvent(control, name)) {
      handled.push_back({control, A(name)});
      if (A(name) == "Click") Apply(on_click);
      if (A(name) == "Down") Apply(on_down);
    }
    // The frame is drawn after the events, over whatever the reactions left.
    DrawControls();
    return handled;
  }
  FiredList ReactMove(int x, int y) { return React(MouseEvent(kWindowMouseMove, x, y)); }
  FiredList ReactPress(int x, int y) { return React(MouseEvent(kWindowLeftDown, x, y)); }
  FiredList ReactRelease(int x, int y) { return React(MouseEvent(kWindowLeftUp, x, y)); }
  FiredList ReactKey(int key) {
    WindowEvent event;
    event.kind = kWindowKeyDown;
    event.key = key;
    return React(event);
  }
  void ReactType(std::u16string_view text) {
    for (char16_t c : text) {
      WindowEvent event;
      event.kind = kWindowCharacter;
      event.character = c;
      React(event);
    }
  }
};

TEST_F(InterfaceRebuild, AClickWhoseReactionRebuildsEverythingLeavesNothingBehind) {
  for (Rebuild what : {Rebuild::kWindows, Rebuild::kDesign}) {
    SCOPED_TRACE(what == Rebuild::kWindows ? "windows rebuilt" : "design loaded again");
    rebuilds = 0;
    LoadAndBuild();
    on_click = what;
    ReactType(u"ab");
    EXPECT_EQ(Var(13, "Text"), "ab");

    ReactMove(20, 20);
    ReactPress(20, 20);
    // Click and Up are queued together; the click's reaction frees the button, so its Up never comes.
    EXPECT_EQ(ReactRelease(20, 20), FiredList{F(11, "Click")});
    EXPECT_EQ(rebuilds, 1);
    EXPECT_EQ(CurrentInput().Pressed.control, nullptr);
    // The rebuilt input is edited and takes the typing; the old text went with the old input.
    ReactType(u"cd");
    EXPECT_EQ(Var(13, "Text"), "cd");
    ReactKey(kKeyBackspace);
    EXPECT_EQ(Var(13, "Text"), "c");

    // The rebuilt button reacts like the old one, and Return is bound to it again.
    ReactMove(21, 21);
    ReactPress(21, 21);
    EXPECT_EQ(ReactRelease(21, 21), FiredList{F(11, "Click")});
    EXPECT_EQ(rebuilds, 2);
    EXPECT_EQ(ReactKey(13), FiredList{F(11, "Click")});
    EXPECT_EQ(rebuilds, 3);
    EXPECT_EQ(ReactKey(13), FiredList{F(11, "Click")});
    EXPECT_EQ(rebuilds, 4);

    // Leaving the window reaches the rebuilt window only, once a pass has seen the mouse inside it.
    React(WindowEvent{});
    EXPECT_EQ(ReactMove(500, 500), FiredList{F(10, "Gone")});
    on_click = Rebuild::kNone;
  }
}

TEST_F(InterfaceRebuild, APressWhoseReactionRebuildsForgetsThePressedArea) {
  LoadAndBuild();
  on_down = Rebuild::kWindows;
  ReactMove(20, 20);
  EXPECT_EQ(ReactPress(20, 20), FiredList{F(11, "Down")});
  EXPECT_EQ(rebuilds, 1);
  EXPECT_EQ(CurrentInput().Pressed.control, nullptr);
  // Held still: no repetition reaches anything; the release clicks nothing, since the new button was
  // never pressed.
  clock.Advance(1000);
  React(WindowEvent{});
  EXPECT_EQ(ReactRelease(20, 20), FiredList{F(11, "Up")});
  ReactType(u"x");
  EXPECT_EQ(Var(13, "Text"), "x");
}

TEST_F(InterfaceRebuild, FreeingTheEditedOrCurrentControlEndsTheirReferences) {
  LoadAndBuild();
  Control* input = GetControl(13);
  ASSERT_EQ(CurrentInput().EditedControl, input);
  CurrentInput().CurrentControl = input;
  FreeControl(13);
  EXPECT_EQ(CurrentInput().EditedControl, nullptr);
  EXPECT_EQ(CurrentInput().CurrentControl, nullptr);
  ReactType(u"lost");
  ReactKey(kKeyBackspace);
  EXPECT_EQ(GetControl(13), nullptr);
  // Freeing the window that holds the bound button unbinds Return.
  FreeControl(10);
  EXPECT_EQ(CurrentInput().KeyBindings[13].control, nullptr);
  EXPECT_EQ(ReactKey(13), FiredList{});
}

}  // namespace
