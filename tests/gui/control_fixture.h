// A test fixture for reacting and drawing controls: the design fixture with the interface-bound script
// functions registered, a fake mouse and clipboard for the input pass, scripted window events, and the
// named events each pass queued.
#pragma once

#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "gui/control_events.h"
#include "gui/input_pass.h"
#include "gui/input_services.h"
#include "gui/input_state.h"
#include "tests/gui/design_fixture.h"

// One named event as the application takes it: control number and event name.
using Fired = std::pair<int64_t, std::string>;
using FiredList = std::vector<Fired>;

class ControlTest : public DesignTest {
 protected:
  // Where the fake mouse is for passes whose event carries no position.
  static inline int mouse_x = -1, mouse_y = -1;
  static inline std::u16string clipboard;
  ScopedGuiInputServices installed_input{FakeInput()};

  static void SetUpTestSuite();
  void SetUp() override;
  void TearDown() override;
  static GuiInputServices FakeInput();

  // A typeface file "glyphs.tf" beside the scratch designs: glyphs A, B, a, b, c, blank, star and the
  // two halves of U+1F600 (so that a place inside that pair measures apart from its ends), each 10
  // units wide, 8 high, cut from panel.png, so text layers draw and measure.
  static void WriteGlyphTypeface();

  // One input pass each; every named event it queued, in firing order.
  FiredList Pass(const WindowEvent& event);
  FiredList Idle() { return Pass(WindowEvent{}); }
  FiredList Move(int x, int y) { return Pass(MouseEvent(kWindowMouseMove, x, y)); }
  FiredList Press(int x, int y) { return Pass(MouseEvent(kWindowLeftDown, x, y)); }
  FiredList Release(int x, int y) { return Pass(MouseEvent(kWindowLeftUp, x, y)); }
  FiredList DoubleClick(int x, int y) { return Pass(MouseEvent(kWindowLeftDoubleClick, x, y)); }
  // The pointer moved to (x, y), the left button pressed and released there: what the release fired.
  FiredList Click(int x, int y) {
    Move(x, y);
    Press(x, y);
    return Release(x, y);
  }
  FiredList Wheel(int steps);
  FiredList Key(int key, bool control = false);
  FiredList Type(char16_t character);
  // Types every unit of `text` as characters.
  void TypeText(std::u16string_view text);

  static WindowEvent MouseEvent(WindowEventKind kind, int x, int y);
  // A control's variable as UTF-8 text.
  static std::string Var(int64_t number, std::string_view name);
};

inline Fired F(int64_t control, std::string name) { return {control, std::move(name)}; }
