// Speed of loading a design file the size of the real interface: 13 control types with designs,
// layers, effects, event areas and an item list, about 1,500 script attributes, generated here with
// its pictures and typeface in a scratch folder. Each load frees the previous one, as a reload does.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "gui/design_file.h"
#include "platform/png_writer.h"
#include "platform/testing/fake_sound.h"
#include "platform/testing/recording_report.h"
#include "platform/testing/recording_surface.h"
#include "script/library_table.h"
#include "script/script.h"

namespace {

// The generated Controls.xml and how many attributes went into it. The count is reported as a
// counter and does not depend on how many loads run.
struct GeneratedDesign {
  std::string path;
  int attributes = 0;  // script attributes written, Parameters and Variables included
};

// Every call counts one attribute, so only attributes built through here are counted; Name,
// Graphic, Typeface, Type, Design, Effect, Sound and Length are written literally and left out.
// The value is placed between double quotes unchanged, which is why the script texts quote their
// strings with single quotes.
std::string Attribute(GeneratedDesign& design, const std::string& name, const std::string& value) {
  ++design.attributes;
  return " " + name + "=\"" + value + "\"";
}

// One control type: parameters and variables, four designs of four layers, three effects, two event
// areas of four events, states, and (every third type) an item list with its own design and area.
std::string ControlTypeText(GeneratedDesign& d, int index) {
  std::string n = std::to_string(index);
  // Per type this counts 105 attributes: 4 at the top, 20 per design (Back 5, Edge 5, Label 6,
  // Icon 4) times 4, 3 per effect times 3, and 6 per event area times 2. An item list adds 8 more.
  std::string x = "<ControlType Name=\"Type" + n + "\"" +
                  Attribute(d, "Parameters", "X.i = 0, Y.i = 0, Width.i = 200, Height.i = 40, Text.s = '', State.i = 0") +
                  Attribute(d, "Variables", "Glow.f = 0.0, Hover.i = 0, Scroll.i = 0, Image.i = -1") + ">\n";
  x += "  <Evaluate" + Attribute(d, "Term", "Hover = If(Glow > 0.5, 1, 0)") + "/>\n";
  x += "  <Condition" + Attribute(d, "Term", "State >= 0") + "/>\n";
  // Design k draws its back with Frame(k % 3): Normal uses Frame0, Hover Frame1, Pressed Frame2
  // and Disabled Frame0 again. All three are named in the Resources section that Generate writes.
  const char* designs[] = {"Normal", "Hover", "Pressed", "Disabled"};
  for (int k = 0; k < 4; ++k) {
    x += "  <Design Name=\"" + std::string(designs[k]) + "\">\n";
    x += "    <Back Graphic=\"Frame" + std::to_string(k % 3) + "\"" + Attribute(d, "X", "X") +
         Attribute(d, "Y", "Y") + Attribute(d, "Width", "Width") + Attribute(d, "Height", "Height") +
         Attribute(d, "Transparency", "128 + Integer(Glow * 127)") + "/>\n";
    x += "    <Edge Graphic=\"Frame1\"" + Attribute(d, "X", "X + 2") + Attribute(d, "Y", "Y + 2") +
         Attribute(d, "Width", "Width - 4") + Attribute(d, "Top", "3") + Attribute(d, "ClipWidth", "Width - 4") +
         "/>\n";
    x += "    <Label Typeface=\"Body\"" + Attribute(d, "X", "X + Width / 2") + Attribute(d, "Y", "Y + Height / 2") +
         Attribute(d, "Text", "Text") + Attribute(d, "AlignH", "0.5") + Attribute(d, "AlignV", "0.5") +
         Attribute(d, "Color", "If(Hover, $40C0FF, $FFFFFF)") + "/>\n";
    x += "    <Icon" + Attribute(d, "Image", "Image") + Attribute(d, "X", "X + 4") + Attribute(d, "Y", "Y + 4") +
         Attribute(d, "Height", "Height - 8") + Attribute(d, "Condition", "Image >= 0") + "/>\n";
    x += "  </Design>\n";
  }
  const char* effects[] = {"Light", "Dim", "Press"};
  for (const char* effect : effects) {
    x += "  <Effect Name=\"" + std::string(effect) + "\">\n";
    x += "    <Function Length=\"250\"" + Attribute(d, "Term", "Glow = Time") + "/>\n";
    x += "    <Change" + Attribute(d, "Term", "Scroll = Scroll + 1") + "/>\n";
    x += "    <Sound Sound=\"Click\"" + Attribute(d, "Volume", "80") + "/>\n";
    x += "  </Effect>\n";
  }
  // The event areas come after the designs and effects they name (Hover, Normal, Pressed, Light,
  // Dim, Press). The second area covers only the top half of the control.
  for (int area = 0; area < 2; ++area) {
    x += "  <EventArea" + Attribute(d, "X", "X") + Attribute(d, "Y", "Y") + Attribute(d, "Width", "Width") +
         Attribute(d, "Height", area == 0 ? "Height" : "Height / 2") + ">\n";
    x += "    <Event Type=\"MouseEnter\" Design=\"Hover\" Effect=\"Light\"/>\n";
    x += "    <Event Type=\"MouseLeave\" Design=\"Normal\" Effect=\"Dim\"/>\n";
    x += "    <Event Type=\"MouseDown\" Design=\"Pressed\" Effect=\"Press\"" + Attribute(d, "Condition", "State == 0") + "/>\n";
    x += "    <Event Type=\"MouseClick\" Name=\"Click\"" + Attribute(d, "Condition", "Hover == 1") + "/>\n";
    x += "  </EventArea>\n";
  }
  x += "  <Disable Design=\"Disabled\"/>\n  <Enable Design=\"Normal\"/>\n";
  // Types 0, 3, 6, 9 and 12 get the item list, five of thirteen. The whole file therefore counts
  // 13 × 105 + 5 × 8 + 1 for the Resources variables, which is 1406 attributes.
  if (index % 3 == 0) {
    x += "  <Content Type=\"Items\"" + Attribute(d, "X", "X + 4") + Attribute(d, "Y", "Y + 4 - Scroll") +
         Attribute(d, "Parameters", "Line.s, Mark.i = 0") + ">\n";
    x += "    <Design Name=\"Row\"><Text Typeface=\"Body\"" + Attribute(d, "Y", "Item * 20") +
         Attribute(d, "Text", "Line") + Attribute(d, "Color", "If(Mark, $FF, $FFFFFF)") + "/></Design>\n";
    x += "    <EventArea" + Attribute(d, "Y", "Item * 20") + Attribute(d, "Height", "20") +
         "><Pick Type=\"MouseClick\" Name=\"Pick\"/></EventArea>\n";
    x += "  </Content>\n";
  }
  x += "</ControlType>\n";
  return x;
}

GeneratedDesign Generate() {
  namespace fs = std::filesystem;
  GeneratedDesign design;
  // The process id keeps concurrent runs apart; the benchmark removes this folder when it ends.
  fs::path folder = fs::temp_directory_path() / ("quorvel_design_bench_" + std::to_string(getpid()));
  fs::create_directories(folder);
  // Three identical 64 by 64 pictures, every byte 180, are encoded once and written as frame0 to
  // frame2, the files the Graphic entries point to.
  std::vector<uint8_t> rgba(64 * 64 * 4, 180);
  std::vector<uint8_t> png = EncodePng(64, 64, 4, rgba);
  for (int k = 0; k < 3; ++k)
    std::ofstream(folder / ("frame" + std::to_string(k) + ".png"), std::ios::binary)
        .write(reinterpret_cast<const char*>(png.data()), static_cast<std::streamsize>(png.size()));
  // A typeface file with a single character, so that the Body typeface named by the labels and
  // rows has a file to load.
  std::ofstream(folder / "body.tf") << "<Typeface><Character Index='65'><Source X='0' Y='0' Width='8' Height='8'/>"
                                      "<Outlay X='0' Y='0' Width='9' Height='12'/></Character></Typeface>";
  std::string text = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<Controls>\n<Resources";
  text += Attribute(design, "Variables", "Volume.i = 100, Language.s = 'en'") + ">\n";
  for (int k = 0; k < 3; ++k)
    text += "  <Graphic Name=\"Frame" + std::to_string(k) + "\" File=\"frame" + std::to_string(k) +
            ".png\" Top=\"8\" Right=\"8\" Bottom=\"8\" Left=\"8\"/>\n";
  text += "  <Typeface Name=\"Body\" File=\"body.tf\" ID=\"1\"/>\n  <Sound Name=\"Click\" File=\"click.ogg\"/>\n";
  text += "</Resources>\n";
  // Thirteen types, Type0 to Type12, each adding to design.attributes as its text is built.
  for (int i = 0; i < 13; ++i) text += ControlTypeText(design, i);
  text += "</Controls>\n";
  design.path = (folder / "Controls.xml").string();
  std::ofstream(design.path, std::ios::binary) << text;
  return design;
}

void BM_LoadDesignFile(benchmark::State& state) {
  // The script library is registered with empty host functions before any load.
  RegisterScriptLibrary(HostFunctions{});
  RecordingSurface surface;
  // These scoped installs put a recording surface, a fake sound service and a recording report
  // window in place for the loads. The report window collects what a failed load reports.
  ScopedSurface installed_surface(surface);
  FakeSoundService sound;
  ScopedSoundService installed_sound(sound);
  RecordingReportWindow report;
  ScopedReportWindow installed_report(report);
  // The design is generated once, outside the timed loop, so only LoadDesignFile is measured.
  GeneratedDesign design = Generate();
  for (auto _ : state) {
    // A return of 1 means the load succeeded. Nothing is freed between iterations.
    if (LoadDesignFile(design.path) != 1) {
      // Only the first report's text is shown, copied element by element into a narrow string.
      // When nothing was reported, "?" is shown instead.
      std::string why = report.reports.empty() ? std::string("?") : std::string(report.reports[0].text.begin(), report.reports[0].text.end());
      state.SkipWithError(("the generated design did not load: " + why).c_str());
      // Stops at the first failure instead of timing more loads of a file that does not load.
      break;
    }
  }
  // The counters read the design left by the last load, so FreeDesign must come after them. With a
  // good load, control_types is 13.
  state.counters["control_types"] = static_cast<double>(CurrentDesign().control_types.size());
  state.counters["attributes"] = design.attributes;
  state.counters["scripts"] = static_cast<double>(ScriptCount());
  FreeDesign();
  // Removes the whole scratch folder, pictures and typeface included.
  std::filesystem::remove_all(std::filesystem::path(design.path).parent_path());
}
BENCHMARK(BM_LoadDesignFile)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
