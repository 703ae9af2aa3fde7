// Loading the design file: every design error with its exact message and path, reloading without a
// leak, the tooltip, redefinitions, and the truth rule of type conditions.
#include "gui/design_file.h"

#include "gui/control.h"
#include "gui/control_lifecycle.h"
#include "gui/control_variables.h"
#include "gui/design_resources.h"
#include "platform/core/paths.h"
#include "platform/core/short_quote.h"
#include "script/evaluate.h"
#include "script/variables.h"
#include "tests/gui/design_fixture.h"

namespace {

using DesignFile = DesignTest;

// Each case loads one broken design through LoadText, which writes the XML as design.xml into the
// scratch folder beside copies of panel.png, icons.png, broken.png and small.tf. The load must
// return 0 and raise exactly one report. Paths join element names with slashes and number a
// repeated sibling name only from its second occurrence, so the second Graphic is Graphic[2] and
// the first plain Graphic. The failing attribute follows after a dot.
TEST_F(DesignFile, EveryDesignErrorIsReportedWithItsMessageAndPath) {
  // what labels the case in the trace, xml is the whole design text, and message is the report
  // text expected byte for byte after conversion to UTF-8.
  struct Case {
    const char* what;
    const char* xml;
    const char* message;
  } cases[] = {
      {"malformed XML", "<Controls>\n  <ControlType>\n</Controls>\n",
       "Designdatei 'design.xml' enthält einen XML-Syntax-Fehler:\n  Position 3, 2 : mismatched tag\n"},
      {"missing graphic file",
       "<Controls><Resources><Graphic Name='A' File='panel.png'/><Graphic Name='B' File='Pictures\\gone.png'/>"
       "</Resources></Controls>",
       "Pfad: /Controls/Resources/Graphic[2].File\nGrafik 'gone.png' konnte nicht geladen werden!"},
      {"graphic without File (the design's folder)",
       "<Controls><Resources><Graphic Name='A' Rile='panel.png'/></Resources></Controls>",
       "Pfad: /Controls/Resources/Graphic.File\nGrafik '' konnte nicht geladen werden!"},
      {"graphic file that is no picture",
       "<Controls><Resources/><Resources><Graphic Name='A' File='broken.png'/></Resources></Controls>",
       "Pfad: /Controls/Resources[2]/Graphic.File\nGrafik 'broken.png' konnte nicht geladen werden!"},
      {"missing typeface file", "<Controls><Resources><Typeface Name='A' File='Fonts/gone.tf'/></Resources></Controls>",
       "Pfad: /Controls/Resources/Typeface.File\nSchrift 'gone.tf' konnte nicht geladen werden!"},
      {"missing sound file", "<Controls><Resources><Sound Name='A' File='missing.ogg'/></Resources></Controls>",
       "Pfad: /Controls/Resources/Sound.File\nSound 'missing.ogg' konnte nicht geladen werden!"},
      {"global variables", "<Controls><Resources Variables='Volume.i = nothing'/></Controls>",
       "!Scriptfehler!\nPfad: /Controls/Resources.Variables\n"
       "Fehler: Semantischer Fehler: Die Variable \"nothing\" ist nicht definiert."},
      {"layer attribute",
       "<Controls><ControlType Name='A' Parameters='X.i'><Design Name='N'/><Design Name='M'><Graphic/><Text/>"
       "<Graphic/><Graphic X='Y'/></Design></ControlType></Controls>",
       "!Scriptfehler!\nPfad: /Controls/ControlType/Design[2]/Graphic[3].X\n"
       "Fehler: Semantischer Fehler: Die Variable \"Y\" ist nicht definiert."},
      {"duplicate design name",
       "<Controls><ControlType Name='A' Parameters='X.i'><Design Name='Normal'/><Design Name='Normal'/>"
       "</ControlType></Controls>",
       "Design-Name 'Normal' wurde bereits definiert!"},
      {"unknown event type",
       "<Controls><ControlType Name='A' Parameters='X.i'/><ControlType Name='B' Parameters='X.i'><EventArea>"
       "<Event Type='MouseDown'/><Event Type='MouseHover'/></EventArea></ControlType></Controls>",
       "Unbekannter Ereignistyp: 'MouseHover' in /Controls/ControlType[2]/EventArea/Event[2]"},
      {"event without type",
       "<Controls><ControlType Name='A' Parameters='X.i'><EventArea><Click Name='Go'/></EventArea>"
       "</ControlType></Controls>",
       "Unbekannter Ereignistyp: '' in /Controls/ControlType/EventArea/Click"},
      {"type without Parameters", "<Controls><ControlType Name='A'/></Controls>",
       "!Scriptfehler!\nPfad: /Controls/ControlType.Parameters\nFehler: Lexikalischer Fehler: Kein Code gefunden."},
      {"Parameters that do not compile", "<Controls><ControlType Name='A' Parameters='X.i = Y'/></Controls>",
       "!Scriptfehler!\nPfad: /Controls/ControlType.Parameters\n"
       "Fehler: Semantischer Fehler: Die Variable \"Y\" ist nicht definiert."},
      {"Parameters taking an implicit name with another type",
       "<Controls><ControlType Name='A' Parameters='Time.i'/></Controls>",
       "!Scriptfehler!\nPfad: /Controls/ControlType.Parameters\n"
       "Fehler: Semantischer Fehler: Die Variable \"Time\" wurde bereits mit einem anderen Typen (Integer) "
       "definiert."},
      {"items without Parameters",
       "<Controls><ControlType Name='A' Parameters='X.i'><Content Type='Items'/></ControlType></Controls>",
       "!Scriptfehler!\nPfad: /Controls/ControlType/Content.Parameters\nFehler: Lexikalischer Fehler: Kein Code gefunden."},
      {"type Variables", "<Controls><ControlType Name='A' Parameters='X.i' Variables='Z.i = W'/></Controls>",
       "!Scriptfehler!\nPfad: /Controls/ControlType.Variables\n"
       "Fehler: Semantischer Fehler: Die Variable \"W\" ist nicht definiert."},
      {"effect term",
       "<Controls><ControlType Name='A' Parameters='X.i'><Effect Name='E'><Change Term='X = 1'/>"
       "<Function Term='Q = 1'/></Effect></ControlType></Controls>",
       "!Scriptfehler!\nPfad: /Controls/ControlType/Effect/Function.Term\n"
       "Fehler: Semantischer Fehler: Die Variable \"Q\" ist nicht definiert."},
      {"event condition",
       "<Controls><ControlType Name='A' Parameters='X.i'><EventArea><E Type='MouseUp' Condition='Q'/></EventArea>"
       "</ControlType></Controls>",
       "!Scriptfehler!\nPfad: /Controls/ControlType/EventArea/E.Condition\n"
       "Fehler: Semantischer Fehler: Die Variable \"Q\" ist nicht definiert."},
      {"item design attribute",
       "<Controls><ControlType Name='A' Parameters='X.i'><Content Type='Items' Parameters='L.s'><Design>"
       "<Text Text='L + M'/></Design></Content></ControlType></Controls>",
       "!Scriptfehler!\nPfad: /Controls/ControlType/Content/Design/Text.Text\n"
       "Fehler: Semantischer Fehler: Die Variable \"M\" ist nicht definiert."},
      {"tooltip", "<Controls><ToolTip Parameters='X.i, Y.i, Text.s'><Condition Term='Z'/></ToolTip></Controls>",
       "!Scriptfehler!\nPfad: /Controls/ToolTip/Condition.Term\n"
       "Fehler: Semantischer Fehler: Die Variable \"Z\" ist nicht definiert."},
  };
  // An empty file named missing.ogg is written into the scratch folder and its full path goes into
  // the fake sound service's missing set. The sound case expects that file's load to fail. It is
  // written once before the loop, and only TearDown removes the scratch folder, so the file stays
  // for every case.
  sound.missing.insert(WriteDesign("", "missing.ogg"));
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Cleared per case so that the size check counts only this load's report.
    report.reports.clear();
    // 0 is what LoadDesignFile gives for a load that stopped on an error.
    EXPECT_EQ(LoadText(c.xml), 0);
    ASSERT_EQ(report.reports.size(), 1u);
    // The title is the same whatever the message, and the message text carries the path.
    EXPECT_EQ(A(report.reports[0].title), "GraphicalUserInterface - Report");
    EXPECT_EQ(A(report.reports[0].text), c.message);
    // Whatever the failed load built is freed by the next free.
    FreeDesign();
    // These four counts reaching zero show that whatever was built before the error was released.
    // That includes the graphic A loaded before the missing second graphic.
    EXPECT_EQ(ScriptCount(), 0u);
    EXPECT_EQ(GraphicCount(), 0u);
    EXPECT_EQ(TypefaceCount(), 0u);
    EXPECT_EQ(ControlCount(), 0u);
  }
}

// A damaged file can quote anything at any length into a report: each quoted text is cut to a length
// the report window shows in a line or two, with a mark, and the message's own words stay whole.
TEST_F(DesignFile, LongTextsQuotedFromTheFileAreCutInTheReport) {
  // The mark is the single ellipsis character that every cut quote and cut path ends with.
  const std::string mark = "\u2026";
  // Expected form of any cut quote: exactly kShortQuoteLength copies of the character, then the
  // mark.
  const auto cut = [&](char c) { return std::string(kShortQuoteLength, c) + mark; };
  // 300,000 characters each, far beyond any quote limit, so each case can only pass if the text is
  // cut.
  const std::string digits(300000, '1'), file(300000, 'f'), type(300000, 'T'), name(300000, 'N');
  // Items in items, each a level deeper, to the deepest element the reader takes: the innermost has
  // no Parameters. Its path shows only the levels that fit behind the mark.
  std::string deep_xml = "<Controls><ControlType Name='A' Parameters='X.i'>", deep_path = mark;
  // Controls and ControlType are levels 1 and 2, and levels 3 to 999 add 997 nested Content
  // elements. The innermost Content then sits at level 1000, the deepest the XML reader accepts.
  for (int level = 3; level < 1000; ++level)
    deep_xml += "<Content Type='Items' Parameters='L" + std::to_string(level) + ".i'>";
  // The innermost item list lacks Parameters, which gives the same "Kein Code gefunden" error as
  // the shallow case in the first test.
  deep_xml += "<Content Type='Items'/>";
  for (int level = 3; level < 1000; ++level) deep_xml += "</Content>";
  deep_xml += "</ControlType></Controls>";
  // The expected path keeps only its end: the mark takes one unit of kShortPathLength and each
  // "/Content" takes 8, so (kShortPathLength - 1) / 8 whole levels fit. A partial level is never
  // shown.
  for (size_t level = 0; level < (kShortPathLength - 1) / 8; ++level) deep_path += "/Content";
  const std::string deep_message =
      "!Scriptfehler!\nPfad: " + deep_path + ".Parameters\nFehler: Lexikalischer Fehler: Kein Code gefunden.";
  // The strings are built at run time from the long texts, hence std::string instead of const
  // char*.
  struct Case {
    const char* what;
    std::string xml;
    std::string message;
  } cases[] = {
      {"number", "<Controls><Resources><Graphic Name='A' File='panel.png' X='" + digits + "'/></Resources></Controls>",
       "Pfad: /Controls/Resources/Graphic.X\nGrafik 'panel.png': Zahl X = " + cut('1') + " passt nicht in 64 Bit!"},
      {"file name", "<Controls><Resources><Graphic Name='A' File='Skin/" + file + "'/></Resources></Controls>",
       "Pfad: /Controls/Resources/Graphic.File\nGrafik '" + cut('f') + "' konnte nicht geladen werden!"},
      {"event type",
       "<Controls><ControlType Name='A' Parameters='X.i'><EventArea><Event Type='" + type +
           "'/></EventArea></ControlType></Controls>",
       "Unbekannter Ereignistyp: '" + cut('T') + "' in /Controls/ControlType/EventArea/Event"},
      {"element name in the path",
       "<Controls><ControlType Name='A' Parameters='X.i'><EventArea><Event Type='MouseUp'/><" + name +
           "/></EventArea></ControlType></Controls>",
       "Unbekannter Ereignistyp: '' in /Controls/ControlType/EventArea/" + cut('N')},
      {"design name",
       "<Controls><ControlType Name='A' Parameters='X.i'><Design Name='" + name + "'/><Design Name='" + name +
           "'/></ControlType></Controls>",
       "Design-Name '" + cut('N') + "' wurde bereits definiert!"},
      {"name in a script", "<Controls><Resources Variables='Volume.i = " + name + "'/></Controls>",
       "!Scriptfehler!\nPfad: /Controls/Resources.Variables\nFehler: Semantischer Fehler: Die Variable \"" + cut('N') +
           "\" ist nicht definiert."},
      {"function name in a script", "<Controls><Resources Variables='" + name + "(1,)'/></Controls>",
       "!Scriptfehler!\nPfad: /Controls/Resources.Variables\nFehler: Syntaktischer Fehler: Fehlender Parameter zur "
       "Funktion: \"" + cut('N') + "\""},
      {"name declared again with another type",
       "<Controls><ControlType Name='A' Parameters='" + name + ".i' Variables='" + name + ".f = 1'/></Controls>",
       "!Scriptfehler!\nPfad: /Controls/ControlType.Variables\nFehler: Semantischer Fehler: Die Variable \"" +
           cut('N') + "\" wurde bereits mit einem anderen Typen (Integer) definiert."},
      {"element name in a script error's path",
       "<Controls><ControlType Name='A' Parameters='X.i'><Design Name='D'><" + name + " X='Y'/></Design>"
       "</ControlType></Controls>",
       "!Scriptfehler!\nPfad: /Controls/ControlType/Design/" + cut('N') +
           ".X\nFehler: Semantischer Fehler: Die Variable \"Y\" ist nicht definiert."},
      {"element name in a resource's path",
       "<" + name + "><Resources><Graphic Name='A' File='gone.png'/></Resources></" + name + ">",
       "Pfad: /" + cut('N') + "/Resources/Graphic.File\nGrafik 'gone.png' konnte nicht geladen werden!"},
      {"element name in a graphic field's path",
       "<" + name + "><Resources/><Resources><Graphic Name='A' File='panel.png' Top='-3'/></Resources></" + name + ">",
       "Pfad: /" + cut('N') + "/Resources[2]/Graphic.Top\nGrafik 'panel.png': Rand Top = -3 ist negativ!"},
      {"element nested a thousand levels deep", deep_xml, deep_message},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    report.reports.clear();
    EXPECT_EQ(LoadText(c.xml), 0);
    ASSERT_EQ(report.reports.size(), 1u);
    // Converted to UTF-8 here, so the size check below counts bytes, with the mark taking more
    // than one.
    const std::string shown = A(report.reports[0].text);
    // Quoted whole, the text would fill the failure's output with a million characters.
    ASSERT_LT(shown.size(), 1000u) << shown.substr(0, 200);
    // Beyond the length bound, the exact text shows that the message's own words around each quote
    // are kept whole.
    EXPECT_EQ(shown, c.message);
    // Freed per case so that each load starts from an empty design.
    FreeDesign();
  }
}

// Two ways a design file cannot be read are covered: a path that does not exist, and a path naming
// a folder. Either way the report quotes only the last part of the path, and a backslash separates
// parts just like a slash does.
TEST_F(DesignFile, AMissingDesignFileIsReportedByItsName) {
  EXPECT_EQ(LoadDesignFile(Fixture("Interface\\absent.xml")), 0);
  EXPECT_EQ(Report(), "Designdatei 'absent.xml' konnte nicht geladen werden!");
  report.reports.clear();
  // The designs folder exists, but it is a directory and not a file, so it cannot be loaded as a
  // design.
  EXPECT_EQ(LoadDesignFile(std::string(QV_SOURCE_DIR) + "/tests/gui/designs"), 0);
  EXPECT_EQ(Report(), "Designdatei 'designs' konnte nicht geladen werden!");
}

// A relative path with a backslash is resolved against the folder SetProgramFolder set.
TEST_F(DesignFile, RelativePathsHangOffTheProgramsFolder) {
  SetProgramFolder(std::string(QV_SOURCE_DIR) + "/tests/gui");
  EXPECT_EQ(LoadDesignFile("designs\\types.xml"), 1) << Report();
  // The folder is reset before the checks, which shows the loaded types and graphics do not depend
  // on it after the load.
  SetProgramFolder("");
  EXPECT_NE(FindControlType(u"Button"), nullptr);
  // FindGraphicResource gives the named entry, and its graphic handle must resolve through
  // FindGraphic to a loaded picture.
  EXPECT_NE(FindGraphic(FindGraphicResource(u"Panel").graphic), nullptr);
}

TEST_F(DesignFile, ReloadingFiftyTimesKeepsTheCountsOfTheFirstLoad) {
  ASSERT_EQ(LoadFixture("types.xml"), 1) << Report();
  ASSERT_NE(CreateControl(3, u"Button", u"1, 2"), nullptr);
  ASSERT_NE(CreateControl(-1, u"List", u"1, 2, 'x'"), nullptr);
  // Baseline taken after the first load and its two controls, and compared after fifty more loads.
  size_t graphics = GraphicCount(), typefaces = TypefaceCount(), sounds = sound.Count(), scripts = ScriptCount();
  // Without any graphics, typefaces or sounds in the fixture, the equal counts at the end would
  // prove nothing.
  ASSERT_GT(graphics, 0u);
  ASSERT_GT(typefaces, 0u);
  ASSERT_GT(sounds, 0u);
  for (int i = 0; i < 50; ++i) {
    ASSERT_EQ(LoadFixture("types.xml"), 1) << Report();
    // Every load frees the previous load's controls; the application builds them again.
    EXPECT_EQ(ControlCount(), 0u);
    ASSERT_NE(CreateControl(3, u"Button", u"1, 2"), nullptr);
    ASSERT_NE(CreateControl(-1, u"List", u"1, 2, 'x'"), nullptr);
  }
  // Equal counts after fifty-one loads show each reload releases the previous load's resources and
  // scripts, as well as adding its own.
  EXPECT_EQ(GraphicCount(), graphics);
  EXPECT_EQ(TypefaceCount(), typefaces);
  EXPECT_EQ(sound.Count(), sounds);
  EXPECT_EQ(ScriptCount(), scripts);
  // Only the two controls built after the last load remain.
  EXPECT_EQ(ControlCount(), 2u);
}

// In twice, G, T and type A are each defined twice, and the later definition must win. A single
// definition in once gives the baseline counts that twice must match.
TEST_F(DesignFile, ANameDefinedAgainReplacesItsEntryWithoutALeak) {
  const char* once =
      "<Controls><Resources><Graphic Name='G' File='icons.png'/><Typeface Name='T' File='small.tf'/></Resources>"
      "<ControlType Name='A' Parameters='Second.i = 2'><Design Name='D'><Text Typeface='T'/></Design></ControlType>"
      "</Controls>";
  const char* twice =
      "<Controls><Resources><Graphic Name='G' File='panel.png'/><Typeface Name='T' File='small.tf' Size='3'/>"
      "<Graphic Name='G' File='icons.png'/><Typeface Name='T' File='small.tf'/></Resources>"
      "<ControlType Name='A' Parameters='First.i = 1'><Design Name='D'><Graphic Graphic='G'/></Design>"
      "<Design Name='E'/></ControlType>"
      "<ControlType Name='A' Parameters='Second.i = 2'><Design Name='D'><Text Typeface='T'/></Design></ControlType>"
      "</Controls>";
  ASSERT_EQ(LoadText(once), 1) << Report();
  size_t scripts = ScriptCount(), typefaces = TypefaceCount(), graphics = GraphicCount();
  ASSERT_EQ(LoadText(twice), 1) << Report();
  ControlType* type = FindControlType(u"A");
  ASSERT_NE(type, nullptr);
  // The parameter comes from the second definition of A, whose Parameters give Second the value 2.
  EXPECT_EQ(A(VariableText(type->parameters, u"Second")), "2");
  // Only design D of the second A remains, and design E of the first A went with it.
  EXPECT_EQ(type->designs.size(), 1u);
  // The first A's scripts are released when it is replaced, so the count equals the single
  // definition's.
  EXPECT_EQ(ScriptCount(), scripts);
  // The typeface T loaded with Size='3' is released when the second T replaces it.
  EXPECT_EQ(TypefaceCount(), typefaces);
  // panel.png stays loaded as a file of this design; only the replaced copy of it is gone.
  EXPECT_EQ(GraphicCount(), graphics + 1);
  // Size 1.0 shows the entry left is the second T, the one loaded without a Size.
  EXPECT_EQ(GetTypeface(FindTypefaceResource(u"T").typeface)->style.size, 1.0f);
}

// The two Change terms of the first E are not merged into the second E. The event that names E
// sits between the two definitions.
TEST_F(DesignFile, ASecondEffectOfTheSameNameReplacesTheFirst) {
  ASSERT_EQ(LoadText("<Controls><ControlType Name='A' Parameters='X.i'>"
                     "<Effect Name='E'><Change Term='X = 1'/><Change Term='X = 2'/></Effect>"
                     "<EventArea><Go Type='MouseDown' Effect='E'/></EventArea>"
                     "<Effect Name='E'><Function Length='9' Term='X = 3'/></Effect>"
                     "</ControlType></Controls>"),
            1)
      << Report();
  ControlType* type = FindControlType(u"A");
  ASSERT_EQ(type->effects.size(), 1u);
  const Effect& effect = type->effects.at(u"E");
  // Empty changes show that the first definition was dropped, not extended.
  EXPECT_TRUE(effect.changes.empty());
  ASSERT_EQ(effect.functions.size(), 1u);
  EXPECT_EQ(effect.functions[0].length, 9);
  // The event resolved E while the first definition was current, so the test checks its pointer
  // was moved to the surviving entry.
  EXPECT_EQ(type->event_areas[0].events[0].effect, &effect) << "the event never names a freed effect";
}

// A Condition holds when its result is true: a number must be nonzero, and a string must be
// nonempty, so '0' holds. X is declared without a value and evaluates as false, and X + 0.5 gives
// 0.5, which holds.
TEST_F(DesignFile, TypeConditionsFollowTheTruthRuleOfTheirResult) {
  struct Case {
    const char* term;
    bool holds;
  } cases[] = {{"0", false}, {"2", true},     {"0.0", false},  {"0.25", true},
               {"''", false}, {"'0'", true},  {"X", false},    {"X + 0.5", true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.term);
    std::string xml = std::string("<Controls><ControlType Name='A' Parameters='X.i'><Condition Term=\"") + c.term +
                      "\"/></ControlType></Controls>";
    ASSERT_EQ(LoadText(xml), 1) << Report();
    ControlType* type = FindControlType(u"A");
    // The condition is evaluated in the frame of the type's own parameters.
    EXPECT_EQ(TypeConditionHolds(*type, type->parameters->frame.get()), c.holds);
  }
  ASSERT_EQ(LoadText("<Controls><ControlType Name='A' Parameters='X.i'/></Controls>"), 1);
  // Without a Condition the type holds even with a null frame, so no evaluation takes place.
  EXPECT_TRUE(TypeConditionHolds(*FindControlType(u"A"), nullptr)) << "no Condition holds";
}

// The ToolTip element builds a type and one control at load time. The control is hidden and
// belongs to no container, and the type is kept apart from the named control types.
TEST_F(DesignFile, TheToolTipIsAHiddenControlOutsideEveryContainer) {
  ASSERT_EQ(LoadText("<Controls><ToolTip Parameters=\"X.i = 5, Y.i = 6, Text.s = 't'\"><Design Name='Tip'/>"
                     "</ToolTip><ControlType Name='A' Parameters='X.i'/></Controls>"),
            1)
      << Report();
  // The same DesignState reference is read again after the reload further down.
  DesignState& design = CurrentDesign();
  ASSERT_NE(design.tooltip_type, nullptr);
  Control* tooltip = design.tooltip_control;
  ASSERT_NE(tooltip, nullptr);
  EXPECT_EQ(tooltip->hidden, 1);
  EXPECT_EQ(tooltip->container, nullptr);
  // The root container stays empty, so the tooltip is never one of its controls.
  EXPECT_TRUE(RootContainer().controls.empty());
  // The control uses the design named Tip of the tooltip type.
  EXPECT_EQ(tooltip->design, &design.tooltip_type->designs.at(u"Tip"));
  // The parameter text "0, 0, ''" replaced the defaults.
  EXPECT_EQ(A(GetControlVariable(tooltip->number, u"X")), "0");
  EXPECT_EQ(A(GetControlVariable(tooltip->number, u"Text")), "");
  // The tooltip type cannot be reached by name, not even by the element's own name.
  EXPECT_EQ(FindControlType(u"ToolTip"), nullptr) << "the tooltip type is not in the map";

  // A design without ToolTip has neither type nor control.
  ASSERT_EQ(LoadText("<Controls><ControlType Name='A' Parameters='X.i'/></Controls>"), 1);
  EXPECT_EQ(design.tooltip_type, nullptr);
  EXPECT_EQ(design.tooltip_control, nullptr);
  EXPECT_EQ(ControlCount(), 0u);
}

// Even an empty Controls element fills both tables. Each event name maps to a distinct power of
// two from 1 to 512, and the two content types map to 1 and 2.
TEST_F(DesignFile, EventAndContentTypesAreFilledByEveryLoad) {
  ASSERT_EQ(LoadText("<Controls/>"), 1) << Report();
  const DesignState& design = CurrentDesign();
  const std::pair<const char16_t*, int64_t> events[] = {
      {u"MouseMove", 1},   {u"MouseWheel", 2},   {u"MouseEnter", 4},   {u"MouseLeave", 8},
      {u"MouseDown", 16},  {u"MouseUp", 32},     {u"MousePushed", 64}, {u"MousePulled", 128},
      {u"MouseClick", 256}, {u"MouseDoubleClick", 512}};
  EXPECT_EQ(design.event_types.size(), 10u);
  for (const auto& [name, bit] : events) EXPECT_EQ(design.event_types.at(name), bit) << A(name);
  EXPECT_EQ(design.content_types.size(), 2u);
  EXPECT_EQ(design.content_types.at(u"Controls"), 1);
  EXPECT_EQ(design.content_types.at(u"Items"), 2);
}

}  // namespace
