// The interface-bound script functions, each called from design scripts the way designs call them:
// in a control's Evaluate script while it is drawn, and in the changes of an event's effect.
#include <gtest/gtest.h>

#include "gui/control.h"
#include "gui/control_drawing.h"
#include "gui/control_lifecycle.h"
#include "script/evaluate.h"
#include "script/function_registry.h"
#include "script/library_table.h"
#include "script/script.h"
#include "tests/gui/control_fixture.h"

namespace {

class HostFunctionsTest : public ControlTest {
 protected:
  void SetUp() override {
    ControlTest::SetUp();
    WriteGlyphTypeface();
    ASSERT_EQ(LoadText(R"xml(<Controls>
      <Resources><Typeface Name="Glyphs" File="glyphs.tf" ID="1" /></Resources>
      <ControlType Name="Probe" Parameters="X.i, Y.i, Text.s, Measured.s"
                   Variables="W.f, WS.f, H.f, HS.f, Empty.f, Unknown.f, OW.i, OH.i, PX.i, PY.i, Items.i,
                              MX.i, MY.i, Wheel.i, Cursor.i, Edit.i">
        <Content Type="Items" X="X" Y="Y" Parameters="Label.s" />
        <Evaluate Term="W = TextWidth(1, Measured), WS = TextWidth(1, Measured, 2.0), H = TextHeight(1, Measured),
                        HS = TextHeight(1, Measured, 0.5), Empty = TextWidth(1, ''), Unknown = TextWidth(9, Measured),
                        OW = OutputWidth(), OH = OutputHeight(), PX = ParentX(), PY = ParentY(),
                        Items = CountItems(), Edit = IsEdit()" />
        <Effect Name="Read"><Change Term="MX = MouseX(), MY = MouseY(), PX = ParentX(), PY = ParentY()" /></Effect>
        <Effect Name="Scroll"><Change Term="Wheel = MouseWheel()" /></Effect>
        <Effect Name="Edit"><Change Term="StartEdit('Text'), Edit = IsEdit(), Cursor = GetCursor()" /></Effect>
        <Effect Name="Stop"><Change Term="StopEdit(), Edit = IsEdit()" /></Effect>
        <Effect Name="Place"><Change Term="SetCursor(1, Text, MouseX()), Cursor = GetCursor()" /></Effect>
        <Effect Name="Set"><Change Term="SetCursor(1), Cursor = GetCursor()" /></Effect>
        <EventArea X="X" Y="Y" Width="100" Height="100">
          <Event Type="MouseMove" Effect="Read" />
          <Event Type="MouseWheel" Effect="Scroll" />
          <Event Type="MouseDown" Effect="Edit" />
          <Event Type="MouseUp" Effect="Place" />
        </EventArea>
      </ControlType>
      <ControlType Name="Box" Parameters="X.i">
        <Content Type="Controls" X="X" Y="X" />
      </ControlType>
    </Controls>)xml"),
              1)
        << Report();
  }
};

TEST_F(HostFunctionsTest, TheStandInsAreGone) {
  const auto* overloads = FindScriptFunction(u"MouseX");
  ASSERT_NE(overloads, nullptr);
  HostFunctions empty;
  EXPECT_NE(overloads->front().handler.integer, ScriptLibraryTable()[161].host(empty).integer);
}

TEST_F(HostFunctionsTest, TextsAreMeasuredInTheTypefaceOfTheirId) {
  CreateControl(1, u"Probe", u"0, 0, '', 'AB\nab'");
  DrawControls();
  // Glyphs are 10 wide and lines 8 high.
  EXPECT_EQ(Var(1, "W"), "20");
  EXPECT_EQ(Var(1, "WS"), "40");
  EXPECT_EQ(Var(1, "H"), "16");
  EXPECT_EQ(Var(1, "HS"), "8");
  EXPECT_EQ(Var(1, "Empty"), "0");
  EXPECT_EQ(Var(1, "Unknown"), "0");
  EXPECT_EQ(Var(1, "OW"), "1600");
  EXPECT_EQ(Var(1, "OH"), "900");
}

TEST_F(HostFunctionsTest, ParentPositionAndItemCountAreThoseOfTheControlBeingDrawn) {
  CreateControl(1, u"Box", u"30");
  PushContext(1, -1);
  CreateControl(2, u"Probe", u"5, 6, '', ''");
  PopContext();
  CreateControl(3, u"Probe", u"300, 0, '', ''");
  AddItem(3, -1, u"'a'");
  AddItem(3, -1, u"'b'");
  DrawControls();
  EXPECT_EQ(Var(2, "PX"), "30");
  EXPECT_EQ(Var(2, "PY"), "30");
  EXPECT_EQ(Var(2, "Items"), "0");
  EXPECT_EQ(Var(3, "PX"), "0");
  EXPECT_EQ(Var(3, "Items"), "2");
  // In an event script ParentX and ParentY give the origin of what was drawn last (3's last item, at
  // 3's content origin); MouseX and MouseY are relative to the level of the control whose event it is.
  Move(40, 45);
  EXPECT_EQ(Var(2, "MX"), "10");
  EXPECT_EQ(Var(2, "MY"), "15");
  EXPECT_EQ(Var(2, "PX"), "300");
  EXPECT_EQ(Var(2, "PY"), "0");
  Move(307, 8);
  EXPECT_EQ(Var(3, "MX"), "307");
  EXPECT_EQ(Var(3, "MY"), "8");
}

TEST_F(HostFunctionsTest, MouseWheelGivesTheNotchesOfTheLastWheelEvent) {
  CreateControl(1, u"Probe", u"0, 0, '', ''");
  Move(10, 10);
  Wheel(3);
  EXPECT_EQ(Var(1, "Wheel"), "3");
  Wheel(-1);
  EXPECT_EQ(Var(1, "Wheel"), "-1");
}

TEST_F(HostFunctionsTest, EditingFunctionsActOnTheCurrentControl) {
  CreateControl(1, u"Probe", u"0, 0, 'abc', ''");
  CreateControl(2, u"Probe", u"200, 0, 'xy', ''");
  DrawControls();
  EXPECT_EQ(Var(1, "Edit"), "0");
  // A press starts editing with the cursor at the end; the release places it by the mouse.
  Move(14, 10);
  Press(14, 10);
  EXPECT_EQ(Var(1, "Edit"), "1");
  EXPECT_EQ(Var(1, "Cursor"), "3");
  Release(14, 10);
  EXPECT_EQ(Var(1, "Cursor"), "1");
  DrawControls();
  EXPECT_EQ(Var(1, "Edit"), "1");
  EXPECT_EQ(Var(2, "Edit"), "0");
  TypeText(u"Z");
  EXPECT_EQ(Var(1, "Text"), "aZbc");
}

// Runs a script text in the global scope.
void RunGlobal(std::u16string_view text) {
  Script* script = CompileScript(-1, text, kCompileGlobalMap | kCompileGlobalFrame);
  ASSERT_NE(script, nullptr) << A(ScriptErrorText());
  ExecuteScript(script, nullptr);
  FreeScript(script->id);
}

TEST_F(HostFunctionsTest, SetCursorWithATextTakesTheNearestPlace) {
  // Prefix widths of 'abc': 0, 10, 20, 30; a tie takes the smaller place.
  struct Case {
    const char16_t* x;
    int64_t cursor;
  } cases[] = {{u"-5", 0}, {u"4", 0}, {u"5", 0}, {u"6", 1}, {u"15", 1}, {u"16", 2}, {u"26", 3}, {u"99", 3}};
  for (const Case& c : cases) {
    RunGlobal(u"SetCursor(1, 'abc', " + std::u16string(c.x) + u")");
    EXPECT_EQ(CurrentInput().TextCursor, c.cursor) << A(c.x);
  }
  // An unknown typeface measures nothing: every place is 0 away from 0.
  RunGlobal(u"SetCursor(9, 'abc', 0)");
  EXPECT_EQ(CurrentInput().TextCursor, 0);
  RunGlobal(u"SetCursor(42)");
  EXPECT_EQ(CurrentInput().TextCursor, 42);
}

TEST_F(HostFunctionsTest, TheMousePlacesTheCursorOnlyBetweenWholeCharacters) {
  // The fixture's typeface measures each half of U+1F600 10 wide, so a place inside the pair lies
  // nearest to some clicks; the cursor must still land before or after the whole pair.
  struct Case {
    const char16_t* text;
    int x;
    int64_t cursor;
  } cases[] = {
      // 'a', pair, 'b': the places 0, 10, (20 inside), 30, 40.
      {u"a\U0001F600b", 6, 1},  {u"a\U0001F600b", 19, 1}, {u"a\U0001F600b", 20, 1},
      {u"a\U0001F600b", 21, 3}, {u"a\U0001F600b", 34, 3}, {u"a\U0001F600b", 36, 4},
      // Pair at the start and at the end, adjacent to each other: 0, (10), 20, (30), 40.
      {u"\U0001F600\U0001F600", 9, 0}, {u"\U0001F600\U0001F600", 11, 2}, {u"\U0001F600\U0001F600", 30, 2},
      {u"\U0001F600\U0001F600", 31, 4},
  };
  for (const Case& c : cases) {
    FreeControl(1);
    CreateControl(1, u"Probe", u"0, 0, '" + std::u16string(c.text) + u"', ''");
    DrawControls();
    Move(c.x, 10);
    Press(c.x, 10);
    Release(c.x, 10);
    EXPECT_EQ(Var(1, "Cursor"), std::to_string(c.cursor)) << A(c.text) << " at " << c.x;
  }
}

TEST_F(HostFunctionsTest, AScriptCannotPutTheCursorInsideAPairOfTheEditedText) {
  CreateControl(1, u"Probe", u"0, 0, 'a\U0001F600b', ''");
  DrawControls();
  Move(10, 10);
  Press(10, 10);
  ASSERT_EQ(Var(1, "Edit"), "1");
  struct Case {
    const char16_t* script;
    int64_t cursor;
  } cases[] = {
      {u"SetCursor(2)", 1},
      {u"SetCursor(3)", 3},
      {u"SetCursor(1)", 1},
      // A password field measures its stars: the second star is inside the pair of the real text.
      {u"SetCursor(1, '****', 20)", 1},
      {u"SetCursor(1, '****', 30)", 3},
      // Outside the text the place is kept; the next edit takes it in.
      {u"SetCursor(42)", 42},
  };
  for (const Case& c : cases) {
    RunGlobal(c.script);
    EXPECT_EQ(CurrentInput().TextCursor, c.cursor) << A(c.script);
  }
}

TEST_F(HostFunctionsTest, OnlyTheEditedControlStopsEditing) {
  Control* one = CreateControl(1, u"Probe", u"0, 0, 'abc', ''");
  Control* two = CreateControl(2, u"Probe", u"300, 0, 'xy', ''");
  CurrentInput().CurrentControl = one;
  RunGlobal(u"StartEdit('Text')");
  EXPECT_EQ(CurrentInput().EditedControl, one);
  CurrentInput().CurrentControl = two;
  RunGlobal(u"StopEdit()");
  EXPECT_EQ(CurrentInput().EditedControl, one);
  CurrentInput().CurrentControl = one;
  RunGlobal(u"StopEdit()");
  EXPECT_EQ(CurrentInput().EditedControl, nullptr);
  // Without a current control nothing starts, and nothing is edited.
  CurrentInput().CurrentControl = nullptr;
  RunGlobal(u"StartEdit('Text'), IsEdit()");
  EXPECT_EQ(CurrentInput().EditedControl, nullptr);
}

}  // namespace
