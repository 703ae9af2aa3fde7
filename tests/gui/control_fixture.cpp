// The control fixture's set-up and scripted window events.
#include "tests/gui/control_fixture.h"

#include "gui/control.h"
#include "gui/control_variables.h"
#include "gui/host_functions.h"
#include "script/function_registry.h"
#include "script/library_table.h"

void ControlTest::SetUpTestSuite() {
  // Every suite of this program registers the library afresh: the design fixture's suites register
  // the functions without the interface-bound ones.
  ClearScriptFunctions();
  // The host table is filled with the GUI functions before registering, so the registered library
  // includes the interface-bound functions the control tests call.
  HostFunctions host;
  FillGuiHostFunctions(host);
  RegisterScriptLibrary(host);
}

void ControlTest::SetUp() {
  DesignTest::SetUp();
  // The mouse fields are static and shared across tests, so each test starts them at -1 again.
  mouse_x = mouse_y = -1;
  clipboard.clear();
  ResetInputState();
  ClearEventQueue();
  // Far from 0, so "the last movement" at time 0 lies in the past.
  clock.now = 100000;
}

// The input state and event queue are reset after the base tear-down, so no pressed control or
// queued event reaches the next test.
void ControlTest::TearDown() {
  DesignTest::TearDown();
  ResetInputState();
  ClearEventQueue();
}

// The lambdas read the static mouse position and clipboard when called, so later changes made by
// Pass or by a test reach the input pass without reinstalling the services.
GuiInputServices ControlTest::FakeInput() {
  GuiInputServices services;
  services.mouse_position = [](int& x, int& y) {
    x = mouse_x;
    y = mouse_y;
  };
  services.clipboard_text = []() { return clipboard; };
  return services;
}

void ControlTest::WriteGlyphTypeface() {
  std::string xml = "<Typeface Image=\"panel.png\">\n";
  for (int code : {32, 42, 65, 66, 97, 98, 99, 0xD83D, 0xDE00})
    xml += "  <Character Index=\"" + std::to_string(code) +
           "\"><Source X=\"0\" Y=\"0\" Width=\"4\" Height=\"4\"/><Outlay X=\"0\" Y=\"0\" Width=\"10\" Height=\"8\"/>"
           "</Character>\n";
  xml += "</Typeface>\n";
  WriteDesign(xml, "glyphs.tf");
}

FiredList ControlTest::Pass(const WindowEvent& event) {
  // The fake mouse follows the mouse events, as the real one would.
  if (event.kind == kWindowMouseMove || event.kind == kWindowLeftDown || event.kind == kWindowLeftUp ||
      event.kind == kWindowLeftDoubleClick) {
    mouse_x = event.x;
    mouse_y = event.y;
  }
  FiredList fired;
  // HandleWindowEvent returns how many named events this pass queued; the loop below drains the
  // queue in firing order.
  const int64_t count = HandleWindowEvent(event);
  int64_t control = 0;
  std::u16string name;
  while (TakeNextControlEvent(control, name)) fired.push_back({control, A(name)});
  // An event left in the queue by an earlier call would make this count differ, which is why SetUp
  // clears the queue.
  EXPECT_EQ(static_cast<int64_t>(fired.size()), count);
  return fired;
}

FiredList ControlTest::Wheel(int steps) {
  WindowEvent event;
  event.kind = kWindowWheel;
  event.wheel_steps = steps;
  return Pass(event);
}

FiredList ControlTest::Key(int key, bool control) {
  WindowEvent event;
  event.kind = kWindowKeyDown;
  event.key = key;
  event.control = control;
  return Pass(event);
}

FiredList ControlTest::Type(char16_t character) {
  WindowEvent event;
  event.kind = kWindowCharacter;
  event.character = character;
  return Pass(event);
}

void ControlTest::TypeText(std::u16string_view text) {
  for (char16_t c : text) Type(c);
}

WindowEvent ControlTest::MouseEvent(WindowEventKind kind, int x, int y) {
  WindowEvent event;
  event.kind = kind;
  event.x = x;
  event.y = y;
  return event;
}

std::string ControlTest::Var(int64_t number, std::string_view name) { return A(GetControlVariable(number, U(name))); }
