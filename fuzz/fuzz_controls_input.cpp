// Fuzzes the input pass with random window-event sequences over a small interface (a window with
// buttons, an edited input, a list with rows and a checkbox, and the tooltip): mouse moves, presses,
// releases, double clicks, wheel turns, keys with and without Ctrl, typed characters, the clock
// moving on, the clipboard's text, and what the application does in between (activating, hiding,
// disabling, binding keys, and rebuilding the whole interface from inside a reaction). Every pass is
// followed by taking its named events and by drawing a frame.
//
// Input: a sequence of 6-byte records {kind, a, b, c, d, e}; see Step below.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "gui/control.h"
#include "gui/control_drawing.h"
#include "gui/control_events.h"
#include "gui/control_lifecycle.h"
#include "gui/design_file.h"
#include "gui/host_functions.h"
#include "gui/input_pass.h"
#include "gui/input_services.h"
#include "gui/input_state.h"
#include "platform/core/clock.h"
#include "platform/testing/recording_report.h"
#include "platform/testing/recording_surface.h"
#include "script/library_table.h"
#include "tests/fixtures/fixture_design.h"

namespace {

struct World {
  RecordingSurface surface{640, 480};
  FakeClock clock;
  RecordingReportWindow report;
  std::u16string clipboard;
  int mouse_x = -1, mouse_y = -1;
  bool rebuild_on_click = false;
};

World* world = nullptr;

// Window 0 with buttons 1..3, input 4, list 5 with four rows, checkbox 6; Return bound to button 1.
void Build() {
  CreateControl(0, u"Window", u"10, 10, 400, 300, 'Fenster'");
  PushContext(0, -1);
  CreateControl(1, u"Button", u"10, 10, 80, 24, 'Eins'");
  CreateControl(2, u"Button", u"100, 10, 80, 24, 'Zwei'");
  CreateControl(3, u"Button", u"60, 20, 80, 24, 'Drei'");
  CreateControl(4, u"Input", u"10, 50, 200, 'Name', 0");
  CreateControl(5, u"List", u"10, 80, 200, 60");
  for (const char16_t* row : {u"'a'", u"'b'", u"'c'", u"'d'"}) AddItem(5, -1, row);
  CreateControl(6, u"Checkbox", u"10, 150, 0");
  PopContext();
  SetControlToolTip(2, u"Hilfe");
  BindKey(13, 1, u"Click");
  SetActiveControl(4);
}

void SetUpOnce() {
  world = new World;
  SetCurrentSurface(&world->surface);
  SetCurrentClock(&world->clock);
  SetCurrentFatalReportWindow(&world->report);
  GuiInputServices services;
  services.mouse_position = [](int& x, int& y) {
    x = world->mouse_x;
    y = world->mouse_y;
  };
  services.clipboard_text = []() { return world->clipboard; };
  CurrentGuiInputServices() = services;
  HostFunctions host;
  FillGuiHostFunctions(host);
  RegisterScriptLibrary(host);
  const std::string folder =
      (std::filesystem::temp_directory_path() / ("quorvel_fuzz_controls_" + std::to_string(getpid()))).string();
  if (LoadDesignFile(WriteFixtureDesign(folder)) != 1) __builtin_trap();
}

int Coordinate(uint8_t low, uint8_t high, int range) { return (low | high << 8) % (range + 100) - 50; }

void TakeEvents() {
  int64_t control = 0;
  std::u16string name;
  while (TakeNextControlEvent(control, name)) {
    // A reaction of the application may free and rebuild everything, while events are still queued.
    if (world->rebuild_on_click && name == u"Click") {
      FreeControl(0);
      Build();
    }
  }
}

void Step(const uint8_t* r) {
  WindowEvent event;
  const uint8_t a = r[1], b = r[2], c = r[3], d = r[4], e = r[5];
  switch (r[0] % 14) {
    case 0: break;
    case 1: event.kind = kWindowMouseMove; break;
    case 2: event.kind = kWindowLeftDown; break;
    case 3: event.kind = kWindowLeftUp; break;
    case 4: event.kind = kWindowLeftDoubleClick; break;
    case 5: event.kind = kWindowRightUp; break;
    case 6:
      event.kind = kWindowWheel;
      event.wheel_steps = static_cast<int8_t>(a);
      break;
    case 7:
      event.kind = kWindowKeyDown;
      event.key = a;
      event.control = (b & 1) != 0;
      break;
    case 8:
      event.kind = kWindowCharacter;
      event.character = static_cast<char16_t>(a | b << 8);
      break;
    case 9: world->clock.Advance(a * 4 + b); return;
    case 10: world->clipboard.assign(static_cast<size_t>(a % 40), static_cast<char16_t>(b | c << 8)); return;
    case 11:
      // The application between passes.
      switch (a % 8) {
        case 0: SetActiveControl(static_cast<int8_t>(b) % 8); break;
        case 1: SetControlHidden(b % 8, c & 1); break;
        case 2: SetControlDisabled(static_cast<int8_t>(b) % 8, c & 1); break;
        case 3: SetItemDisabled(5, b % 6, c & 1); break;
        case 4: BindKey(c, b % 8, (d & 1) ? u"Click" : u"Down"); break;
        case 5: FreeControl(b % 8); break;
        case 6: world->rebuild_on_click = (c & 1) != 0; break;
        case 7: RemoveItem(5, b % 6); break;
      }
      return;
    case 12:
      FreeControl(0);
      Build();
      return;
    case 13: CurrentInput().TextCursor = static_cast<int8_t>(a); return;
  }
  if (event.kind == kWindowMouseMove || event.kind == kWindowLeftDown || event.kind == kWindowLeftUp ||
      event.kind == kWindowLeftDoubleClick || event.kind == kWindowRightUp) {
    event.x = Coordinate(b, c, 640);
    event.y = Coordinate(d, e, 480);
    world->mouse_x = event.x;
    world->mouse_y = event.y;
  }
  HandleWindowEvent(event);
  TakeEvents();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (world == nullptr) SetUpOnce();
  FreeChildControls(-1);
  ResetInputState();
  ClearEventQueue();
  world->clock.now = 100000;
  world->clipboard.clear();
  world->mouse_x = world->mouse_y = -1;
  world->rebuild_on_click = false;
  if (Control* tooltip = CurrentDesign().tooltip_control) SetControlHidden(tooltip->number, 1);
  Build();
  for (size_t i = 0; i + 6 <= size && i < 6 * 400; i += 6) {
    Step(data + i);
    // The recording surface keeps every draw and blend change; only this frame's matter.
    world->surface.draws.clear();
    world->surface.blend_calls.clear();
    DrawControls();
  }
  return 0;
}
