// One frame's work of the interface on the recording surface: an input pass (a mouse movement over
// the controls, with their enter and leave effects) and the drawing of every control tree, over 170
// controls (the size of the real interface): ten windows, each with a title, six buttons, texts, an
// input being edited, a list of eight rows, a picture and a checkbox, all shown at once.
#include <benchmark/benchmark.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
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
#include "platform/core/utf.h"
#include "platform/png_writer.h"
#include "platform/testing/recording_surface.h"
#include "script/library_table.h"
#include "script/script.h"

namespace {

constexpr const char* kTypes = R"xml(
  <ControlType Name="Window" Parameters="X.i, Y.i, Width.i, Height.i, Title.s" Variables="Slide.f">
    <Content Type="Controls" X="X" Y="Y + 30" />
    <Design Name="Normal">
      <Layer Graphic="Frame" X="X" Y="Y" Width="Width" Height="Height" Top="8" Transparency="230" />
      <Layer Typeface="Title" X="X + Width / 2" Y="Y + 6" AlignH="0.5" Text="Title" Size="0.8" />
    </Design>
    <Effect Name="SlideIn"><Function Length="300" Term="Slide = 1.0 - Time" /></Effect>
    <Visible Effect="SlideIn" />
    <EventArea X="X" Y="Y" Width="Width" Height="30"><Event Type="MouseDown" Name="Drag" /></EventArea>
  </ControlType>
  <ControlType Name="Button" Parameters="X.i, Y.i, Width.i, Height.i, Text.s" Variables="Glow.f, Pressed.i">
    <Design Name="Normal">
      <Layer Graphic="Frame" X="X" Y="Y" Width="Width" Height="Height" Top="6" Transparency="160 + Glow * 95"
             Color="If(Pressed, $40C0FF, $FFFFFF)" />
      <Layer Typeface="Body" X="X + Width / 2" Y="Y + Height / 2" AlignH="0.5" AlignV="0.5" Text="Text"
             Color="If(Pressed, $40C0FF, $FFFFFF)" />
    </Design>
    <Design Name="Off">
      <Layer Graphic="Frame" X="X" Y="Y" Width="Width" Height="Height" Top="6" Transparency="80" />
      <Layer Typeface="Body" X="X + Width / 2" Y="Y + Height / 2" AlignH="0.5" AlignV="0.5" Text="Text"
             Transparency="120" />
    </Design>
    <Effect Name="GlowIn"><Function Length="200" Term="Glow = Time" /></Effect>
    <Effect Name="GlowOut"><Function Length="200" Term="Glow = 1.0 - Time" /></Effect>
    <Effect Name="Press"><Change Term="Pressed = 1" /></Effect>
    <Effect Name="Release"><Change Term="Pressed = 0" /></Effect>
    <Disable Design="Off" />
    <Enable Design="Normal" />
    <EventArea X="X" Y="Y" Width="Width" Height="Height">
      <Event Type="MouseEnter" Effect="GlowIn" />
      <Event Type="MouseLeave" Effect="GlowOut" />
      <Event Type="MouseDown" Effect="Press" />
      <Event Type="MouseUp" Effect="Release" />
      <Event Type="MouseClick" Name="Click" />
    </EventArea>
  </ControlType>
  <ControlType Name="Text" Parameters="X.i, Y.i, Width.i, Text.s">
    <Design Name="Normal">
      <Layer Typeface="Body" X="X" Y="Y" Text="Text" WordWrapWidth="Width" Size="0.7" />
    </Design>
  </ControlType>
  <ControlType Name="Input" Parameters="X.i, Y.i, Width.i, Text.s, Secret.i">
    <Design Name="Normal">
      <Layer Graphic="Frame" X="X" Y="Y" Width="Width" Height="28" Top="4" />
      <Layer Typeface="Body" X="X + 6" Y="Y + 4" Size="0.7" ClipX="X + 4" ClipY="Y" ClipWidth="Width - 8" ClipHeight="28"
             Text="If(Secret, Space(Length(Text), '*'), Text)" />
      <Layer Graphic="Frame" Condition="IsEdit()" X="X + 6 + TextWidth(1, Part(Text, 1, GetCursor()), 0.7)" Y="Y + 4"
             Width="2" Height="20" />
    </Design>
    <Effect Name="Edit"><Change Term="StartEdit('Text')" /></Effect>
    <Active Effect="Edit" />
    <EventArea X="X" Y="Y" Width="Width" Height="28">
      <Event Type="MouseDown" Effect="Edit" />
      <Event Type="MouseUp" />
    </EventArea>
  </ControlType>
  <ControlType Name="List" Parameters="X.i, Y.i, Width.i, Height.i, State.i = -1" Variables="Scroll.i">
    <Content Type="Items" X="X" Y="Y - Scroll" Condition="1" Parameters="Label.s, Count.i" Variables="Hover.i">
      <Design Name="Row">
        <Layer Graphic="Frame" Condition="Hover | Item == State" X="0" Y="Item * 22" Width="Width" Height="22"
               Transparency="If(Item == State, 200, 90)" />
        <Layer Typeface="Body" X="8" Y="Item * 22 + 3" Text="Label" Size="0.6" />
        <Layer Typeface="Body" X="Width - 8" Y="Item * 22 + 3" AlignH="1.0" Text="String(Count)" Size="0.6" />
      </Design>
      <Effect Name="In"><Change Term="Hover = 1" /></Effect>
      <Effect Name="Out"><Change Term="Hover = 0" /></Effect>
      <Effect Name="Pick"><Change Term="State = Item" /></Effect>
      <EventArea X="0" Y="Item * 22 - Scroll" Width="Width" Height="22">
        <Event Type="MouseEnter" Effect="In" />
        <Event Type="MouseLeave" Effect="Out" />
        <Event Type="MouseDown" Effect="Pick" />
        <Event Type="MouseDoubleClick" Name="DoubleClick" />
      </EventArea>
    </Content>
    <Design Name="Normal">
      <Layer Graphic="Frame" X="X" Y="Y" Width="Width" Height="Height" Top="4" Transparency="120" />
    </Design>
    <Effect Name="Wheel"><Change Term="Scroll = Limit(Scroll - MouseWheel() * 22, 0, CountItems() * 22)" /></Effect>
    <EventArea X="X" Y="Y" Width="Width" Height="Height"><Event Type="MouseWheel" Effect="Wheel" /></EventArea>
  </ControlType>
  <ControlType Name="Image" Parameters="X.i, Y.i, Image.i">
    <Design Name="Normal"><Layer Image="Image" X="X" Y="Y" Width="64" Height="-1" /></Design>
  </ControlType>
  <ControlType Name="Checkbox" Parameters="X.i, Y.i, State.i, Text.s">
    <Design Name="Normal">
      <Layer Graphic="Frame" X="X" Y="Y" Width="20" Height="20" />
      <Layer Graphic="Frame" Condition="State" X="X + 4" Y="Y + 4" Width="12" Height="12" Color="$40C0FF" />
      <Layer Typeface="Body" X="X + 28" Y="Y + 2" Text="Text" Size="0.6" />
    </Design>
    <Effect Name="Toggle"><Change Term="State = 1 - State" /></Effect>
    <EventArea X="X" Y="Y" Width="200" Height="20">
      <Event Type="MouseDown" />
      <Event Type="MouseClick" Name="Click" Effect="Toggle" />
    </EventArea>
  </ControlType>
  <ToolTip Parameters="X.i, Y.i, Text.s">
    <Design Name="Tip"><Layer Typeface="Body" X="X + 12" Y="Y + 16" Text="Text" Size="0.6" /></Design>
  </ToolTip>)xml";

std::string Folder() {
  return (std::filesystem::temp_directory_path() / ("quorvel_controls_bench_" + std::to_string(getpid()))).string();
}

// Writes the design and its picture; gives the design's path.
std::string WriteDesign() {
  namespace fs = std::filesystem;
  fs::create_directories(Folder());
  std::vector<uint8_t> rgba;
  for (int i = 0; i < 32 * 32; ++i) rgba.insert(rgba.end(), {90, 120, 200, 255});
  std::vector<uint8_t> png = EncodePng(32, 32, 4, rgba);
  std::ofstream(Folder() + "/frame.png", std::ios::binary).write(reinterpret_cast<const char*>(png.data()),
                                                                  static_cast<std::streamsize>(png.size()));
  const std::string face = std::string(QV_SOURCE_DIR) + "/Resources/Interface/Salsa28.tf";
  std::string xml = "<Controls><Resources><Graphic Name=\"Frame\" File=\"frame.png\" />"
                    "<Typeface Name=\"Body\" File=\"" + face + "\" ID=\"1\" />"
                    "<Typeface Name=\"Title\" File=\"" + face + "\" ID=\"2\" Color=\"$40C0FF\" /></Resources>" +
                    kTypes + "</Controls>";
  const std::string path = Folder() + "/design.xml";
  std::ofstream(path, std::ios::binary) << xml;
  return path;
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
  if (LoadDesignFile(WriteDesign()) != 1) {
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
