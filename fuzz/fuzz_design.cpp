// Fuzzes the design file loader: any text as the design, with small pictures and a typeface beside it,
// under the recording report window. A design that loads is then used: a control of every type with
// items, nested children, variables, every event and state applied, and every layer script evaluated.
// Script loops run on a budget, and names of device and process files are refused (reading them never
// ends), as no design on disk names them.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>
#include <vector>

#include "gui/control.h"
#include "gui/control_events.h"
#include "gui/control_lifecycle.h"
#include "gui/control_type.h"
#include "gui/control_variables.h"
#include "gui/design_file.h"
#include "platform/core/clock.h"
#include "platform/png_writer.h"
#include "platform/testing/fake_sound.h"
#include "platform/testing/recording_report.h"
#include "platform/testing/recording_surface.h"
#include "script/evaluate.h"
#include "script/library_table.h"
#include "script/script.h"

namespace {

// A folder with the files fuzzed designs may name: panel.png, icons.png, broken.png, small.tf.
std::string ResourceFolder() {
  // The folder is made once per process by the static initializer. The process id in its name
  // keeps concurrent fuzzing processes apart.
  static const std::string folder = [] {
    namespace fs = std::filesystem;
    fs::path path = fs::temp_directory_path() / ("quorvel_fuzz_design_" + std::to_string(getpid()));
    fs::create_directories(path);
    // An 8 x 6 RGBA picture with every byte set to 200.
    std::vector<uint8_t> rgba(8 * 6 * 4, 200);
    std::vector<uint8_t> png = EncodePng(8, 6, 4, rgba);
    std::ofstream(path / "panel.png", std::ios::binary).write(reinterpret_cast<const char*>(png.data()),
                                                              static_cast<std::streamsize>(png.size()));
    // icons.png receives only the first 40 bytes of the same encoded picture, and broken.png holds
    // text rather than a picture.
    std::ofstream(path / "icons.png", std::ios::binary).write(reinterpret_cast<const char*>(png.data()), 40);
    std::ofstream(path / "broken.png", std::ios::binary) << "no picture";
    // A typeface with a single character, index 65.
    std::ofstream(path / "small.tf", std::ios::binary)
        << "<Typeface><Character Index='65'><Source X='0' Y='0' Width='4' Height='4'/>"
           "<Outlay X='0' Y='0' Width='5' Height='8'/></Character></Typeface>";
    return path.string();
  }();
  return folder;
}

// This is a plain substring search in both slash directions, so a match anywhere in the text
// rejects the whole input.
bool NamesSystemFiles(std::string_view text) {
  for (std::string_view bad : {"/dev", "/proc", "/sys", "\\dev", "\\proc", "\\sys"})
    if (text.find(bad) != std::string_view::npos) return true;
  return false;
}

// Every script of every layer of every design runs in the control's own frame. The results are
// discarded; only the evaluation itself is exercised.
void EvaluateLayers(Control& control) {
  VariableFrame* frame = control.frame.get();
  for (const auto& [name, design] : control.type->designs)
    for (const DesignLayer& layer : design.layers) {
      for (const Script* script : {layer.begin, layer.condition, layer.iteration, layer.picture, layer.x, layer.y,
                                   layer.width, layer.height, layer.clip_x, layer.clip_width, layer.top})
        ExecuteScript(script, frame);
      EvaluateFloat(layer.size, frame);
      EvaluateString(layer.text, frame);
    }
}

// Runs the type's condition, its evaluate script and its content x, then the layers, each event
// area's width, and each event's condition and firing, and finally the four state slots.
void Exercise(Control& control) {
  const ControlType& type = *control.type;
  TypeConditionHolds(type, control.frame.get());
  ExecuteScript(type.evaluate, control.frame.get());
  EvaluateInteger(type.content_x, control.frame.get());
  EvaluateLayers(control);
  for (const EventArea& area : type.event_areas) {
    EvaluateInteger(area.width, control.frame.get());
    for (const ControlEvent& event : area.events) {
      ScriptHolds(event.condition, control.frame.get());
      FireControlEvent(control, event);
    }
  }
  for (const StateSlot* state : {&type.visible, &type.disable, &type.enable, &type.active})
    FireControlEvent(control, *state);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  // The script library is registered once per process, with empty host functions.
  static const bool registered = [] {
    RegisterScriptLibrary(HostFunctions{});
    return true;
  }();
  (void)registered;
  std::string_view text(reinterpret_cast<const char*>(data), size);
  // A rejected input returns before any fake is installed.
  if (NamesSystemFiles(text)) return 0;

  // The scoped objects install the recording and fake services for this call only.
  RecordingSurface surface;
  ScopedSurface installed_surface(surface);
  FakeSoundService sound;
  ScopedSoundService installed_sound(sound);
  RecordingReportWindow report;
  ScopedReportWindow installed_report(report);
  FakeClock clock;
  ScopedClock installed_clock(clock);

  // The budget makes endless script loops end; it is set back to -1 after the run.
  g_script_loop_budget = 256;
  if (LoadDesignText(text, ResourceFolder() + "/fuzz.xml") == 1) {
    // Names are collected before any control is created, so the loop below does not walk the type
    // map while creation runs.
    std::vector<std::u16string> names;
    for (const auto& [name, type] : CurrentDesign().control_types) names.push_back(name);
    int64_t slot = 0;
    for (const std::u16string& name : names) {
      // Control numbers cycle through 0 to 3, so every fifth type reuses a number. A type that
      // rejects this parameter text returns null and is skipped.
      Control* control = CreateControl(slot++ % 4, name, u"1, 2.5, 'x', 3");
      if (control == nullptr) continue;
      int64_t number = control->number;
      // One item is appended with position -1, and a second is added at position 0.
      AddItem(number, -1, u"'a', 1");
      AddItem(number, 0, u"2");
      // Nothing is pushed for a type without children or items, so the nested child is created
      // only when the push succeeds.
      if (PushContext(number, 0)) {
        CreateControl(-1, name, u"");
        PopContext();
      }
      SetControlVariable(number, u"X", u"$10");
      SetControlVariable(number, u"Text", u"t");
      GetControlVariable(number, u"Text");
      SetItemVariable(number, 1, u"X", u"7");
      Exercise(*control);
      // Item 0 is exercised while it exists and is then removed, so removal runs on a used item.
      if (Control* item = GetItem(number, 0)) Exercise(*item);
      RemoveItem(number, 0);
    }
    if (Control* tooltip = CurrentDesign().tooltip_control) Exercise(*tooltip);
  }
  // The design, the root container and the script language are torn down after every input, so the
  // next input starts from nothing.
  FreeDesign();
  ResetRootContainer();
  ResetScriptLanguage();
  g_script_loop_budget = -1;
  return 0;
}
