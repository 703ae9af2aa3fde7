// The shipped design file against what the client asks of it: every control and item the interface
// creates takes its parameter text (count and types), every variable the client reads or writes by
// name is declared with the type it is used as, each kind of control reports the event names the
// client relies on, every graphic, typeface and sound the design names exists, and a few reactions
// the client depends on (editing on activation, the close box, the list's double click).
#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>
#include <vector>

#include "client/client_session.h"
#include "client/ui_scale.h"
#include "client/user_interface.h"
#include "game/board.h"
#include "gui/control.h"
#include "gui/control_drawing.h"
#include "gui/control_events.h"
#include "gui/control_variables.h"
#include "gui/design_file.h"
#include "gui/design_resources.h"
#include "gui/graphic.h"
#include "gui/input_pass.h"
#include "gui/input_services.h"
#include "gui/input_state.h"
#include "gui/typeface.h"
#include "platform/core/clock.h"
#include "platform/core/utf.h"
#include "platform/testing/fake_sound.h"
#include "platform/testing/recording_report.h"
#include "platform/testing/recording_surface.h"
#include "script/evaluate.h"
#include "script/script.h"
#include "platform/core/paths.h"
#include "support/localisation.h"
#include "tests/client/client_test_support.h"
#include "tests/client/match_reset.h"
#include "tests/client/session_fixture.h"

namespace {

std::string A(std::u16string_view text) { return Utf16ToUtf8(text); }
std::u16string U(std::string_view text) { return Utf8ToUtf16(text); }

struct Created {
  int64_t number;
  std::string type;
  std::u16string text;
};
struct AddedItem {
  int64_t owner;
  std::u16string text;
};

std::vector<Created>* created = nullptr;
std::vector<AddedItem>* added = nullptr;
InterfaceOps real_ops;

int mouse_x = -1, mouse_y = -1;

// The real operations, with every creation and every added item noted on the way.
InterfaceOps NotingOps() {
  real_ops = RealInterfaceOps();
  InterfaceOps ops = real_ops;
  ops.create_control = [](int64_t number, std::u16string_view type, std::u16string_view text) {
    int64_t made = real_ops.create_control(number, type, text);
    created->push_back({made, A(type), std::u16string(text)});
    return made;
  };
  ops.add_item = [](int64_t control, int64_t position, std::u16string_view text) {
    added->push_back({control, std::u16string(text)});
    return real_ops.add_item(control, position, text);
  };
  return ops;
}

class ShippedDesign : public ::testing::Test {
 protected:
  RecordingSurface surface;
  ScopedSurface installed_surface{surface};
  FakeSoundService sound;
  ScopedSoundService installed_sound{sound};
  RecordingReportWindow report;
  ScopedReportWindow installed_report{report};
  FakeClock clock;
  ScopedClock installed_clock{clock};
  GuiInputServices input;
  std::vector<Created> made;
  std::vector<AddedItem> items;
  InterfaceOps saved = CurrentInterfaceOps();

  static void SetUpTestSuite() { RegisterGuiScriptLibrary(); }

  void SetUp() override {
    input.mouse_position = [](int& x, int& y) {
      x = mouse_x;
      y = mouse_y;
    };
    input.clipboard_text = [] { return std::u16string(); };
    CurrentGuiInputServices() = input;
    created = &made;
    added = &items;
    clock.now = 100000;
    ResetInputState();
    ClearEventQueue();
    std::vector<LanguageEntry> none;
    LoadLanguages(u"no such language.xml", u"", none);

    ClientSession& session = ResetSessionWithFiveWindowSizes();
    session.Width = 1600;
    session.Height = 900;
    session.LoginName = u"it's me\\";
    session.SoundAvailable = 1;
    session.SoundEnabled = 1;
    session.EffectVolume = 0.25f;
    session.VoiceVolume = 0.5f;
    session.MusicVolume = 0.25f;
    session.GameTips = 1;
    session.CoinsFactorState = 1;
    session.Language = u"English";
    session.Languages = {{u"English.xml", u"English"}, {u"German.xml", u"Deutsch"}};
    SetCurrentUiScale(ComputeUiScale(1600, 900));

    ASSERT_EQ(LoadDesignFile(std::string(QV_SOURCE_DIR) + "/Resources/Interface/Controls.xml"), 1) << Report();
    BoardGeometry(1600, 900, 1.0f);
    CurrentInterfaceOps() = NotingOps();
    BuildUserInterface();
    ASSERT_EQ(Report(), "");
  }

  void TearDown() override {
    CurrentInterfaceOps() = saved;
    created = nullptr;
    added = nullptr;
    ResetTheMatch();
    FreeSlideValues();
    FreeDesign();
    ResetRootContainer();
    ResetScriptLanguage();
    ResetInputState();
    ClearEventQueue();
    FreeGraphic(-1);
    FreeTypeface(-1);
    std::vector<LanguageEntry> none;
    LoadLanguages(u"no such language.xml", u"", none);
    CurrentGuiInputServices() = WindowInputServices();
    ResetClientState();
  }

  std::string Report() const { return report.reports.empty() ? std::string() : A(report.reports.front().text); }

  // One input pass; the named events it queued as "number name".
  std::vector<std::string> Pass(WindowEventKind kind, int x = -1, int y = -1) {
    WindowEvent event;
    event.kind = kind;
    event.x = x;
    event.y = y;
    if (x >= 0) {
      mouse_x = x;
      mouse_y = y;
    }
    HandleWindowEvent(event);
    std::vector<std::string> fired;
    int64_t control = 0;
    std::u16string name;
    while (TakeNextControlEvent(control, name)) fired.push_back(std::to_string(control) + " " + A(name));
    return fired;
  }
  // A frame: the effects of the passes so far run on, and everything is drawn once.
  void Frame(int64_t milliseconds = 40) {
    clock.Advance(milliseconds);
    Pass(kWindowNone);
    DrawControls();
  }
  // Moves there, presses and releases, with a frame before each step as the program runs them; the
  // named events of the three passes.
  std::vector<std::string> Click(int x, int y) {
    std::vector<std::string> fired;
    for (WindowEventKind kind : {kWindowMouseMove, kWindowLeftDown, kWindowLeftUp}) {
      Frame();
      for (const std::string& event : Pass(kind, x, y)) fired.push_back(event);
    }
    return fired;
  }
  static std::string Var(int64_t number, const char16_t* name) { return A(GetControlVariable(number, name)); }
};

// The parameters a type declares: its Parameters come first, then the implicit variables.
int64_t DeclaredParameters(const ControlType& type) {
  return type.is_item_design ? type.time_slot - type.first_own_slot : type.time_slot - 1;
}

// Compiles `text` as a parameter text of `type` and passes it into a copy of the type's frame from
// `first` on; the error, or "" when every argument went into a slot of its own type.
std::string PassError(const ControlType& type, std::u16string_view text, int64_t first) {
  Script* compiled = CompileScript(-1, text, 0x201100, type.parameters->id);
  if (!compiled) return "does not compile: " + A(ScriptErrorText());
  std::string error;
  const int64_t passed =
      compiled->root && compiled->root->kind == NodeKind::Call ? ArgumentCount(compiled->root) : 1;
  if (passed > DeclaredParameters(type)) error = "passes " + std::to_string(passed) + " arguments";
  VariableFrame* frame = NewVariableFrame(type.parameters->id);
  SetScriptErrorText(u"");
  RunScript(compiled, frame, true, first);
  if (error.empty()) error = A(ScriptErrorText());
  FreeVariableFrame(frame);
  FreeScript(compiled->id);
  return error;
}

// The type of `name` in the type's map; None when it is not declared there.
ValueType DeclaredType(const ControlType& type, std::u16string_view name) {
  const VariableMap& map = *type.parameters->variables;
  auto it = map.find(std::u16string(name));
  return it == map.end() ? ValueType::None : it->second.type;
}

TEST_F(ShippedDesign, EveryControlTheInterfaceCreatesTakesItsParameterText) {
  ASSERT_GT(made.size(), 150u);
  for (const Created& control : made) {
    ASSERT_NE(control.number, -1) << control.type;
    const ControlType* type = FindControlType(U(control.type));
    ASSERT_NE(type, nullptr) << control.type;
    EXPECT_EQ(PassError(*type, control.text, 0), "") << control.number << " " << control.type << ": "
                                                     << A(control.text);
    EXPECT_EQ(A(ParameterTextError(U(control.type), control.text)), "") << control.number;
  }
  ASSERT_FALSE(items.empty());
  for (const AddedItem& item : items) {
    const ControlType& owner = *GetControl(item.owner)->type;
    ASSERT_NE(owner.item_design, nullptr) << A(owner.name);
    const ControlType& design = *owner.item_design;
    EXPECT_EQ(PassError(design, item.text, design.first_own_slot), "") << item.owner << ": " << A(item.text);
  }
  // The texts arrive whole: a quoted login name with an apostrophe and a backslash, a tab list.
  EXPECT_EQ(Var(113, u"Text"), "it's me\\");
  EXPECT_EQ(Var(126, u"Title"), "name\tcoins\tlevel");
  EXPECT_EQ(A(GetItemVariable(126, 0, u"Text")), "\t\tloading...");
  EXPECT_EQ(Var(52, u"State"), "3");
  EXPECT_EQ(GetControlValue(52), 3);
  EXPECT_EQ(Var(50, u"State"), "0");
  EXPECT_EQ(Var(111, u"Height"), "280");
  EXPECT_EQ(Var(112, u"Height"), "180");
}

// The variables the client reads and writes by name, by control type, with the type it writes them as.
TEST_F(ShippedDesign, EveryVariableTheClientTouchesIsDeclared) {
  const ValueType i = ValueType::Integer, s = ValueType::String;
  const std::map<std::string, std::map<std::string, ValueType>> used = {
      {"Window", {{"Title", s}, {"X", i}, {"Y", i}, {"Width", i}, {"Height", i}}},
      {"Button", {{"Text", s}}},
      {"Text", {{"Text", s}}},
      {"Image", {{"Image", i}, {"X", i}}},
      {"Item", {{"Text1", s}, {"Text2", s}, {"Color1", i}}},
      {"Input", {{"Text", s}}},
      {"List", {{"State", i}, {"Scroll", i}, {"Height", i}}},
      {"Panel", {{"State", i}, {"Height", i}}},
      {"Slider", {{"State", i}}},
      {"Checkbox", {{"State", i}}},
      {"Select", {{"State", i}}},
      {"Menu", {}},
      {"Container", {}},
  };
  for (const auto& [type_name, variables] : used) {
    const ControlType* type = FindControlType(U(type_name));
    ASSERT_NE(type, nullptr) << type_name;
    for (const auto& [name, value_type] : variables)
      EXPECT_EQ(DeclaredType(*type, U(name)), value_type) << type_name << "." << name;
  }
  // The rows of lists, the choices of a select and the pages of a panel keep their text in "Text".
  for (const char16_t* owner : {u"List", u"Select", u"Panel"})
    EXPECT_EQ(DeclaredType(*FindControlType(owner)->item_design, u"Text"), s) << A(owner);
  // The tooltip receives its place and text.
  const ControlType& tooltip = *CurrentDesign().tooltip_type;
  EXPECT_EQ(DeclaredType(tooltip, u"X"), i);
  EXPECT_EQ(DeclaredType(tooltip, u"Y"), i);
  EXPECT_EQ(DeclaredType(tooltip, u"Text"), s);
  // The global the client sets after starting the sound output.
  auto volume = GlobalVariableMap().find(u"Volume");
  ASSERT_NE(volume, GlobalVariableMap().end());
  EXPECT_EQ(volume->second.type, i);
}

// The named events of a type and its item design, over all event areas.
std::set<std::string> EventNames(const ControlType& type) {
  std::set<std::string> names;
  for (const EventArea& area : type.event_areas)
    for (const ControlEvent& event : area.events)
      if (!event.name.empty()) names.insert(A(event.name));
  if (type.item_design)
    for (const std::string& name : EventNames(*type.item_design)) names.insert(name);
  return names;
}

TEST_F(ShippedDesign, EachKindOfControlReportsTheEventNamesTheClientReliesOn) {
  const std::map<std::string, std::set<std::string>> expected = {
      {"Menu", {"Click"}},      {"Button", {"Click"}},   {"Checkbox", {"Click"}},
      {"Slider", {"Change"}},   {"Select", {"Change"}},  {"Panel", {"Change"}},
      {"Window", {"Close"}},    {"List", {"Click", "DoubleClick"}},
      {"Image", {}},            {"Container", {}},       {"Text", {}},
      {"Input", {}},            {"Item", {}},
  };
  for (const auto& [type_name, names] : expected)
    EXPECT_EQ(EventNames(*FindControlType(U(type_name))), names) << type_name;
  EXPECT_TRUE(EventNames(*CurrentDesign().tooltip_type).empty());
}

// Every layer that names a graphic or a typeface names one the design defines (an undefined name
// would draw graphic 0, the maker's logo), and every sound an effect plays exists.
void ExpectResourcesDefined(const ControlType& type, const GraphicResource& undefined_graphic) {
  for (const auto& [design_name, design] : type.designs) {
    for (size_t k = 0; k < design.layers.size(); ++k) {
      const DesignLayer& layer = design.layers[k];
      EXPECT_NE(layer.kind, kLayerNone) << A(type.name) << "/" << A(design_name) << " layer " << k;
      if (layer.kind == kLayerGraphic) {
        ASSERT_NE(layer.graphic, nullptr);
        EXPECT_NE(layer.graphic, &undefined_graphic) << A(type.name) << "/" << A(design_name) << " layer " << k;
        EXPECT_NE(layer.graphic->graphic, kNoGraphic) << A(type.name) << "/" << A(design_name) << " layer " << k;
        EXPECT_NE(layer.graphic->graphic, 0);
      }
      if (layer.kind == kLayerText) {
        ASSERT_NE(layer.typeface, nullptr);
        EXPECT_NE(layer.typeface->typeface, kNoTypeface) << A(type.name) << "/" << A(design_name);
      }
    }
  }
  for (const auto& [effect_name, effect] : type.effects)
    for (const EffectSound& played : effect.sounds) EXPECT_NE(played.sound, 0) << A(type.name) << "/" << A(effect_name);
  if (type.item_design) ExpectResourcesDefined(*type.item_design, undefined_graphic);
}

TEST_F(ShippedDesign, EveryGraphicTypefaceAndSoundItNamesIsDefined) {
  const GraphicResource& undefined = FindGraphicResource(u"no graphic of this name");
  ASSERT_EQ(undefined.graphic, kNoGraphic);
  for (const auto& [name, type] : CurrentDesign().control_types) ExpectResourcesDefined(*type, undefined);
  ExpectResourcesDefined(*CurrentDesign().tooltip_type, undefined);
  // Text is measured through typeface ID 1.
  ASSERT_NE(TypefaceById(1), nullptr);
}

TEST_F(ShippedDesign, AnInputStartsEditingWhenItIsMadeTheActiveControl) {
  // The chat input, in its window shown as the lobby shows it: a hidden field takes no typing.
  SetControlHidden(37, 0);
  SetActiveControl(39);
  ASSERT_NE(CurrentInput().EditedControl, nullptr);
  EXPECT_EQ(CurrentInput().EditedControl->number, 39);
  ASSERT_NE(EditedTextSlot(), nullptr);
  SetControlVariable(39, u"Text", u"");
  Pass(kWindowCharacter);  // nothing typed yet
  WindowEvent typed;
  typed.kind = kWindowCharacter;
  typed.character = u'h';
  HandleWindowEvent(typed);
  typed.character = u'i';
  HandleWindowEvent(typed);
  EXPECT_EQ(Var(39, u"Text"), "hi");
}

// The settings window reports only its close box; its body never cancels the settings.
TEST_F(ShippedDesign, OnlyTheCloseBoxOfTheSettingsWindowReports) {
  SetControlHidden(46, 0);
  Frame(500);
  // The window: 500 x 480 around (800, 462), its 30-pixel title band above; the close box 22 pixels
  // square, 4 in from the band's top-right corner.
  EXPECT_EQ(Click(800, 300), std::vector<std::string>{});
  EXPECT_EQ(Click(560, 207), std::vector<std::string>{});
  EXPECT_EQ(Click(1035, 207), std::vector<std::string>{"46 Close"});
}

TEST_F(ShippedDesign, ClicksReportOneNamedEventEach) {
  SetControlHidden(46, 0);
  Frame(500);
  // Main menu: centred on (210, 462), 260 x 300; its first button at (130, 45) in it.
  EXPECT_EQ(Click(210, 357), std::vector<std::string>{"87 Click"});
  // The practice button under it never reacts.
  EXPECT_EQ(Click(210, 407), std::vector<std::string>{});
  // The settings icon of the top strip: 35 pixels wide from x = 1495.
  EXPECT_EQ(Click(1512, 12), std::vector<std::string>{"93 Click"});
  // Settings window origin (550, 222); the game group at (20, 20), its hints switch at (150, 75).
  EXPECT_EQ(Var(48, u"State"), "1");
  EXPECT_EQ(Click(735, 317), std::vector<std::string>{"48 Click"});
  EXPECT_EQ(Var(48, u"State"), "0");
  // The effects slider: audio group (20, 240), volume rows (0, 50), slider from x 150 at y 20, 250 wide.
  EXPECT_EQ(Click(720 + 200, 532), std::vector<std::string>{"57 Change"});
  EXPECT_EQ(Var(57, u"State"), "80");
  // The language select: group row (0, 20), box from x 150 at y 15. Opening reports nothing; the
  // second language, one row below the first in the open list, reports the change.
  EXPECT_EQ(Click(800, 277), std::vector<std::string>{});
  EXPECT_EQ(Var(50, u"Open"), "1");
  EXPECT_EQ(Click(800, 277 + 20 + 26 + 13), std::vector<std::string>{"50 Change"});
  EXPECT_EQ(Var(50, u"State"), "1");
  EXPECT_EQ(Var(50, u"Open"), "0");
}

TEST_F(ShippedDesign, TheMatchListReportsADoubleClickOnARow) {
  SetControlHidden(69, 0);
  SetItemDisabled(70, 0, 0);
  SetItemVariable(70, 0, u"Text", u"Ann (Lvl 3)\t\t50\t100\t");
  Frame(500);
  // Window 69: 1140 x 555 around (590, 342), origin (20, 65); the list at (20, 75) with a 26-pixel
  // header, so its first row spans y 166..190.
  EXPECT_EQ(Click(300, 178), std::vector<std::string>{"70 Click"});
  EXPECT_EQ(Var(70, u"State"), "0");
  Frame();
  EXPECT_EQ(Pass(kWindowLeftDoubleClick, 300, 178), (std::vector<std::string>{"70 Click", "70 DoubleClick"}));
  Pass(kWindowLeftUp, 300, 178);
  // The Return key sends the chat line.
  SetControlHidden(37, 0);
  Frame();
  WindowEvent enter;
  enter.kind = kWindowKeyDown;
  enter.key = 13;
  HandleWindowEvent(enter);
  int64_t control = 0;
  std::u16string name;
  ASSERT_TRUE(TakeNextControlEvent(control, name));
  EXPECT_EQ(control, 40);
  EXPECT_EQ(A(name), "Click");
}

// A language preview builds the whole interface again in the new language: every window is replaced
// in place, the configured language stays the chosen item.
TEST_F(ShippedDesign, BuildingAgainInAnotherLanguageReplacesTheTexts) {
  SetProgramFolder(QV_SOURCE_DIR);
  std::vector<LanguageEntry> languages;
  LoadLanguages(u"", u"English", languages);
  Session().Languages = languages;
  BuildUserInterface();
  EXPECT_EQ(Var(87, u"Text"), "Tutorial");
  const size_t controls = ControlCount();

  LoadLanguages(u"German.xml", u"English", languages);
  made.clear();
  BuildUserInterface();
  EXPECT_EQ(Report(), "");
  EXPECT_EQ(Var(87, u"Text"), "Einführung");
  EXPECT_EQ(Var(86, u"Title"), "Hauptmenü");
  EXPECT_EQ(Var(46, u"Title"), "Einstellungen");
  EXPECT_EQ(ControlCount(), controls);
  ASSERT_EQ(ItemCount(50), 2);
  EXPECT_EQ(Var(50, u"State"), "0");
  SetProgramFolder("");
}

}  // namespace
