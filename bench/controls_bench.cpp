// One frame's work of the interface on the recording surface: an input pass (a mouse movement over
// the controls, with their enter and leave effects) and the drawing of every control tree, over 170
// controls (the size of the real interface): ten windows, each with a title, six buttons, texts, an
// input being edited, a list of eight rows, a picture and a checkbox, all shown at once.
#include <benchmark/benchmark.h>

#include <unistd.h>

#include <filesystem>
#include <string>

#include "gui/control.h"
#include "gui/control_drawing.h"
#include "gui/control_events.h"
#include "gui/control_lifecycle.h"
#include "gui/design_file.h"
#include "gui/host_functions.h"
#include "gui/input_pass.h"
#include "gui/input_services.h"
#include "gui/input_state.h"
#include "platform/core/utf.h"
#include "platform/testing/recording_surface.h"
#include "script/library_table.h"
#include "script/script.h"
#include "tests/fixtures/fixture_design.h"

namespace {

std::string Folder() {
  return (std::filesystem::temp_directory_path() / ("quorvel_controls_bench_" + std::to_string(getpid()))).string();
}

std::u16string U(const std::string& text) { return Utf8ToUtf16(text); }

// Ten windows of sixteen controls: 170 controls (0..169), 80 list rows. Gives the number of controls.
int64_t BuildInterface(Picture picture) {
  int64_t number = 0;
  for (int w = 0; w < 10; ++w) {
    const int x = 20 + (w % 5) * 310, y = 40 + (w / 5) * 420;
    const int64_t window = number++;
    CreateControl(window, u"Window", U(std::to_string(x) + ", " + std::to_string(y) + ", 300, 400, 'Fenster " +
                                       std::to_string(w) + "'"));
    PushContext(window, -1);
    CreateControl(number++, u"Text", U("10, 0, 280, 'Spieler, Partien und Nachrichten'"));
    for (int b = 0; b < 6; ++b)
      CreateControl(number++, u"Button",
                    U(std::to_string(10 + (b % 3) * 95) + ", " + std::to_string(30 + (b / 3) * 40) + ", 90, 34, 'Knopf " +
                      std::to_string(b) + "'"));
    CreateControl(number++, u"Text", U("10, 115, 280, 'Ein längerer Text, der umgebrochen wird, damit die Zeilen zählen.'"));
    CreateControl(number++, u"Text", U("10, 150, 140, 'Münzen: 1.250'"));
    CreateControl(number++, u"Input", U("10, 175, 280, 'Halvenmark', " + std::to_string(w % 2)));
    const int64_t list = number++;
    CreateControl(list, u"List", U("10, 210, 280, 120"));
    for (int r = 0; r < 8; ++r) AddItem(list, -1, U("'Zeile " + std::to_string(r) + "', " + std::to_string(r * 7)));
    CreateControl(number++, u"Image", U("220, 335, " + std::to_string(picture)));
    CreateControl(number++, u"Checkbox", U("10, 340, 1, 'Ton an'"));
    CreateControl(number++, u"Text", U("10, 365, 200, 'Version 0.4'"));
    CreateControl(number++, u"Button", U("160, 340, 50, 24, 'OK'"));
    CreateControl(number++, u"Text", U("160, 0, 120, 'Stufe 12'"));
    PopContext();
    SetControlToolTip(list, u"Doppelklick tritt bei");
  }
  SetActiveControl(10);
  return number;
}

void BM_InputAndDrawingPass(benchmark::State& state) {
  RecordingSurface surface;
  SetCurrentSurface(&surface);
  GuiInputServices services;
  services.mouse_position = [](int& x, int& y) { x = y = -1; };
  services.clipboard_text = []() { return std::u16string(); };
  ScopedGuiInputServices installed(services);
  HostFunctions host;
  FillGuiHostFunctions(host);
  RegisterScriptLibrary(host);
  if (LoadDesignFile(WriteFixtureDesign(Folder())) != 1) {
    state.SkipWithError("design did not load");
    return;
  }
  if (BuildInterface(surface.AddPicture(128, 96)) != 170 || ControlCount() != 170 + 80 + 1)
    state.SkipWithError("interface incomplete");

  // The mouse sweeps across the windows, entering and leaving buttons and rows.
  WindowEvent move;
  move.kind = kWindowMouseMove;
  int step = 0;
  size_t draws = 0;
  for (auto _ : state) {
    move.x = 30 + (step * 37) % 1500;
    move.y = 60 + (step * 23) % 800;
    ++step;
    HandleWindowEvent(move);
    surface.draws.clear();
    surface.blend_calls.clear();
    DrawControls();
    draws = surface.draws.size();
  }
  state.counters["draws"] = static_cast<double>(draws);
  state.counters["records"] = static_cast<double>(ControlCount());  // controls, rows and the tooltip
  FreeDesign();
  ResetInputState();
  SetCurrentSurface(nullptr);
  std::filesystem::remove_all(Folder());
}
BENCHMARK(BM_InputAndDrawingPass)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
