// Control events through scripted window events: every mouse event type in its order, pressing and
// dragging out, the held button's repetition, overlapping controls, children and items, disabled
// parents, conditions, the tooltip, effects over time, key bindings and the state operations.
#include <gtest/gtest.h>

#include <cstdint>

#include "gui/control.h"
#include "gui/control_events.h"
#include "gui/control_lifecycle.h"
#include "gui/control_type.h"
#include "gui/control_variables.h"
#include "gui/input_state.h"
#include "tests/gui/control_fixture.h"

namespace {

using ControlEvents = ControlTest;

// A box reporting every event type under the type's own name, in this list order.
constexpr const char* kBoxType = R"xml(
  <ControlType Name="Box" Parameters="X.i, Y.i, Width.i = 100, Height.i = 50">
    <EventArea X="X" Y="Y" Width="Width" Height="Height">
      <Event Type="MouseEnter" Name="Enter" />
      <Event Type="MouseMove" Name="Move" />
      <Event Type="MouseDown" Name="Down" />
      <Event Type="MousePushed" Name="Pushed" />
      <Event Type="MousePulled" Name="Pulled" />
      <Event Type="MouseUp" Name="Up" />
      <Event Type="MouseClick" Name="Click" />
      <Event Type="MouseDoubleClick" Name="DoubleClick" />
      <Event Type="MouseLeave" Name="Leave" />
      <Event Type="MouseWheel" Name="Wheel" />
    </EventArea>
  </ControlType>)xml";

std::string Design(std::string_view types) { return "<Controls>" + std::string(types) + "</Controls>"; }

TEST_F(ControlEvents, EveryMouseEventTypeInItsOrder) {
  ASSERT_EQ(LoadText(Design(kBoxType)), 1) << Report();
  ASSERT_NE(CreateControl(1, u"Box", u"10, 20"), nullptr);

  EXPECT_EQ(Move(5, 5), FiredList{});
  EXPECT_EQ(Move(15, 25), (FiredList{F(1, "Enter"), F(1, "Move")}));
  EXPECT_EQ(Move(16, 26), FiredList{F(1, "Move")});
  EXPECT_EQ(Press(16, 26), FiredList{F(1, "Down")});
  // Held still: nothing until more than 400 ms after the press, then every 100 ms.
  clock.Advance(400);
  EXPECT_EQ(Idle(), FiredList{});
  clock.Advance(1);
  EXPECT_EQ(Idle(), FiredList{F(1, "Pushed")});
  clock.Advance(99);
  EXPECT_EQ(Idle(), FiredList{});
  clock.Advance(1);
  EXPECT_EQ(Idle(), FiredList{F(1, "Pushed")});
  // Moving while pressed pulls.
  EXPECT_EQ(Move(17, 27), (FiredList{F(1, "Move"), F(1, "Pulled")}));
  EXPECT_EQ(Release(17, 27), (FiredList{F(1, "Up"), F(1, "Click")}));
  // Releasing stopped the repetition.
  clock.Advance(1000);
  EXPECT_EQ(Idle(), FiredList{});
  // A double click presses and double-clicks in one pass, and its release clicks.
  EXPECT_EQ(DoubleClick(17, 27), (FiredList{F(1, "Down"), F(1, "DoubleClick")}));
  EXPECT_EQ(Release(17, 27), (FiredList{F(1, "Up"), F(1, "Click")}));
  EXPECT_EQ(Wheel(-2), FiredList{F(1, "Wheel")});
  EXPECT_EQ(CurrentInput().WheelSteps, -2);
  EXPECT_EQ(Move(300, 300), FiredList{F(1, "Leave")});
  EXPECT_EQ(Wheel(1), FiredList{});
}

TEST_F(ControlEvents, PressDragOutAndReleaseGivesNoClick) {
  ASSERT_EQ(LoadText(Design(kBoxType)), 1) << Report();
  CreateControl(1, u"Box", u"0, 0");
  Move(50, 20);
  EXPECT_EQ(Press(50, 20), FiredList{F(1, "Down")});
  // Leaving while pressed: up (pressed, was inside), no leave yet.
  EXPECT_EQ(Move(150, 20), (FiredList{F(1, "Pulled"), F(1, "Up")}));
  EXPECT_EQ(Move(160, 20), FiredList{F(1, "Pulled")});
  // The release outside leaves.
  EXPECT_EQ(Release(160, 20), FiredList{F(1, "Leave")});
  EXPECT_EQ(CurrentInput().Pressed.control, nullptr);
  // Coming back enters again.
  EXPECT_EQ(Move(50, 20), (FiredList{F(1, "Enter"), F(1, "Move")}));
}

TEST_F(ControlEvents, ComingBackIntoThePressedAreaPressesAgainAndNothingElseEnters) {
  ASSERT_EQ(LoadText(Design(kBoxType)), 1) << Report();
  CreateControl(1, u"Box", u"0, 0");
  CreateControl(2, u"Box", u"0, 100");
  Move(50, 20);
  Press(50, 20);
  // While an area is pressed no other area is entered (moves still arrive), and the pressed one
  // does not leave.
  EXPECT_EQ(Move(50, 120), (FiredList{F(2, "Move"), F(1, "Pulled"), F(1, "Up")}));
  EXPECT_EQ(Move(50, 20), (FiredList{F(1, "Move"), F(1, "Down"), F(1, "Pulled")}));
  EXPECT_EQ(Release(50, 20), (FiredList{F(1, "Up"), F(1, "Click")}));
  EXPECT_EQ(Move(50, 120), (FiredList{F(2, "Enter"), F(2, "Move"), F(1, "Leave")}));
}

TEST_F(ControlEvents, OverlappingSiblingsTheLaterOneTakesTheMouse) {
  ASSERT_EQ(LoadText(Design(kBoxType)), 1) << Report();
  CreateControl(1, u"Box", u"0, 0");
  CreateControl(2, u"Box", u"50, 0");
  EXPECT_EQ(Move(75, 20), (FiredList{F(2, "Enter"), F(2, "Move")}));
  EXPECT_EQ(Press(75, 20), FiredList{F(2, "Down")});
  EXPECT_EQ(Release(75, 20), (FiredList{F(2, "Up"), F(2, "Click")}));
  // The lower one was under the mouse all along (only covered), so it is not entered again.
  EXPECT_EQ(Move(25, 20), (FiredList{F(2, "Leave"), F(1, "Move")}));
  EXPECT_EQ(Move(75, 20), (FiredList{F(2, "Enter"), F(2, "Move")}));
  // Leaving both from the overlap: the covered one still gets its leave.
  EXPECT_EQ(Move(300, 20), (FiredList{F(2, "Leave"), F(1, "Leave")}));
}

TEST_F(ControlEvents, TheFirstAreaHoldingTheMouseTakesItWithinAControl) {
  ASSERT_EQ(LoadText(Design(R"xml(
    <ControlType Name="Two" Parameters="X.i">
      <EventArea X="0" Y="0" Width="100" Height="100"><Event Type="MouseMove" Name="First" /></EventArea>
      <EventArea X="0" Y="0" Width="50" Height="50"><Event Type="MouseMove" Name="Second" /></EventArea>
    </ControlType>)xml")), 1) << Report();
  CreateControl(1, u"Two", u"0");
  EXPECT_EQ(Move(10, 10), FiredList{F(1, "First")});
}

constexpr const char* kNestedTypes = R"xml(
  <ControlType Name="Panel" Parameters="X.i, Y.i" Variables="Ticks.i">
    <Content Type="Controls" X="X" Y="Y" />
    <Effect Name="Tick"><Function Length="1000" Term="Ticks = Ticks + 1" /></Effect>
    <EventArea X="X" Y="Y" Width="300" Height="300">
      <Event Type="MouseEnter" Name="Enter" />
      <Event Type="MouseDown" Name="Down" />
      <Event Type="MouseWheel" Name="Wheel" />
    </EventArea>
  </ControlType>
  <ControlType Name="Child" Parameters="X.i, Y.i" Variables="Ticks.i">
    <Effect Name="Tick"><Function Length="1000" Term="Ticks = Ticks + 1" /></Effect>
    <Visible Effect="Tick" />
    <EventArea X="X" Y="Y" Width="50" Height="50">
      <Event Type="MouseEnter" Name="Enter" />
      <Event Type="MouseDown" Name="Down" />
      <Event Type="MouseWheel" Name="Wheel" />
    </EventArea>
  </ControlType>
  <ControlType Name="List" Parameters="X.i, Y.i">
    <Content Type="Items" X="X" Y="Y" Parameters="Label.s">
      <EventArea X="0" Y="Item * 20" Width="100" Height="20">
        <Event Type="MouseEnter" Name="Row" />
        <Event Type="MouseDown" Name="RowDown" />
        <Event Type="MouseWheel" Name="RowWheel" />
      </EventArea>
    </Content>
    <EventArea X="X" Y="Y" Width="100" Height="100">
      <Event Type="MouseEnter" Name="Enter" />
      <Event Type="MouseDown" Name="Down" />
      <Event Type="MouseWheel" Name="Wheel" />
    </EventArea>
  </ControlType>)xml";

TEST_F(ControlEvents, AChildKeepsItsParentsAreasFromEnteringAndPressing) {
  ASSERT_EQ(LoadText(Design(kNestedTypes)), 1) << Report();
  CreateControl(1, u"Panel", u"100, 100");
  ASSERT_TRUE(PushContext(1, -1));
  CreateControl(2, u"Child", u"10, 10");  // at 110..160 on the screen
  PopContext();
  EXPECT_EQ(Move(300, 300), FiredList{F(1, "Enter")});
  EXPECT_EQ(Move(120, 120), FiredList{F(2, "Enter")});
  EXPECT_EQ(Press(120, 120), FiredList{F(2, "Down")});
  Release(120, 120);
  EXPECT_EQ(Wheel(1), FiredList{F(2, "Wheel")});
}

TEST_F(ControlEvents, AnItemLetsItsOwnerReactAndReportsAsTheOwner) {
  ASSERT_EQ(LoadText(Design(kNestedTypes)), 1) << Report();
  CreateControl(3, u"List", u"0, 0");
  EXPECT_EQ(AddItem(3, -1, u"'first'"), 0);
  EXPECT_EQ(AddItem(3, -1, u"'second'"), 1);
  // The second row (y 20..40): the row fires under its owner's number, and the owner's areas still react.
  EXPECT_EQ(Move(10, 30), (FiredList{F(3, "Row"), F(3, "Enter")}));
  EXPECT_EQ(Wheel(-1), (FiredList{F(3, "RowWheel"), F(3, "Wheel")}));
  EXPECT_EQ(Press(10, 30), (FiredList{F(3, "RowDown"), F(3, "Down")}));
  // The item walked last was told its index.
  EXPECT_EQ(GetItemVariable(3, 1, u"Item"), u"1");
}

TEST_F(ControlEvents, ADisabledParentsChildrenAreWalkedButDoNotReact) {
  ASSERT_EQ(LoadText(Design(kNestedTypes)), 1) << Report();
  CreateControl(1, u"Panel", u"0, 0");
  PushContext(1, -1);
  CreateControl(2, u"Child", u"10, 10");
  PopContext();
  SetControlDisabled(1, 1);
  // The disabling (a state without effect) ended the running effect; showing starts it again.
  SetControlVisible(2, 1);
  const std::string ticks = Var(2, "Ticks");
  EXPECT_EQ(Move(20, 20), FiredList{});
  EXPECT_EQ(Press(20, 20), FiredList{});
  // The child's effect still advanced.
  EXPECT_NE(Var(2, "Ticks"), ticks);
  SetControlDisabled(1, 0);
  EXPECT_EQ(Release(20, 20), FiredList{F(2, "Enter")});
}

TEST_F(ControlEvents, EventConditionsAndTheTypeConditionSeeTheControlAndTheMouse) {
  ASSERT_EQ(LoadText(Design(R"xml(
    <ControlType Name="Half" Parameters="On.i = 1">
      <Condition Term="On" />
      <EventArea X="0" Y="0" Width="100" Height="100">
        <Event Type="MouseMove" Name="Left" Condition="MouseX() &lt; 50" />
        <Event Type="MouseMove" Name="Right" Condition="MouseX() &gt;= 50" />
      </EventArea>
    </ControlType>)xml")), 1) << Report();
  CreateControl(1, u"Half", u"1");
  EXPECT_EQ(Move(10, 10), FiredList{F(1, "Left")});
  EXPECT_EQ(Move(60, 10), FiredList{F(1, "Right")});
  // A Condition of 0 keeps the control from reacting at all.
  SetControlVariable(1, u"On", u"0");
  EXPECT_EQ(Move(61, 10), FiredList{});
}

// The type's Condition and content offsets run with their own control current and the mouse relative
// to its level, not with whatever control the walk saw before.
TEST_F(ControlEvents, TheTypeConditionAndContentOffsetsSeeTheirOwnControl) {
  ASSERT_EQ(LoadText(Design(R"xml(
    <ControlType Name="List" Parameters="X.i">
      <Condition Term="CountItems() &gt; 0" />
      <Content Type="Items" X="X + MouseX() / 2" Parameters="Label.s">
        <EventArea X="0" Y="0" Width="10" Height="10"><Event Type="MouseMove" Name="Row" /></EventArea>
      </Content>
      <EventArea X="X" Y="0" Width="100" Height="100"><Event Type="MouseMove" Name="Move" /></EventArea>
    </ControlType>)xml")), 1) << Report();
  CreateControl(1, u"List", u"0");
  CreateControl(2, u"List", u"200");
  CreateControl(3, u"List", u"400");
  AddItem(1, -1, u"'row'");
  AddItem(2, -1, u"'row'");
  // The walk goes 3, 2 (and its row), 1. Control 3 has no items: its Condition keeps it still.
  EXPECT_EQ(Move(450, 5), FiredList{});
  // Control 1 counts its own items, and its rows sit at MouseX() / 2 of its own level (7..17 for the
  // mouse at 15), although the walk has just been inside control 2's row.
  EXPECT_EQ(Move(15, 5), (FiredList{F(1, "Row"), F(1, "Move")}));
  EXPECT_EQ(Move(250, 5), FiredList{F(2, "Move")});
}

TEST(MouseInRect, TakesAnyNumbersWithoutOverflow) {
  ResetInputState();
  CurrentInput().CursorX = 10;
  CurrentInput().CursorY = -1;
  struct Case {
    int64_t x, y, w, h, inside;
  } cases[] = {
      {10, -1, 1, 1, 1},          {0, -5, 10, 10, 0},      {0, -5, 11, 10, 1},        {11, -1, 5, 5, 0},
      // The far edge lies beyond the 64-bit range, or just before the cursor.
      {0, -1, INT64_MAX, INT64_MAX, 1},                    {INT64_MIN, INT64_MIN, INT64_MAX, INT64_MAX, 0},
      {INT64_MIN, -1, INT64_MAX, 1, 0},                    {0, -1, 0, 5, 0},          {0, -1, -5, 5, 0},
      {INT64_MAX, 0, INT64_MAX, 1, 0},                     {-32768, -32768, 65535, 65535, 1},
  };
  for (const Case& c : cases) EXPECT_EQ(MouseInRect(c.x, c.y, c.w, c.h), c.inside) << c.x << " " << c.y << " " << c.w;
  ResetInputState();
}

TEST_F(ControlEvents, TheTooltipAppearsAfterTheMouseRestsAndGoesWhenItLeaves) {
  ASSERT_EQ(LoadText(Design(std::string(kBoxType) + R"xml(
    <ToolTip Parameters="X.i, Y.i, Text.s"><Design Name="Tip" /></ToolTip>)xml")), 1) << Report();
  CreateControl(1, u"Box", u"0, 0");
  SetControlToolTip(1, u"helps");
  Control* tip = CurrentDesign().tooltip_control;
  ASSERT_NE(tip, nullptr);
  EXPECT_EQ(tip->hidden, 1);
  Move(30, 20);
  clock.Advance(400);
  Idle();
  EXPECT_EQ(tip->hidden, 1) << "400 ms is not yet more than 400";
  clock.Advance(1);
  Idle();
  EXPECT_EQ(tip->hidden, 0);
  EXPECT_EQ(A(VariableOf(*tip, u"Text")), "helps");
  EXPECT_EQ(A(VariableOf(*tip, u"X")), "30");
  EXPECT_EQ(A(VariableOf(*tip, u"Y")), "20");
  // Leaving the area hides it.
  Move(300, 300);
  EXPECT_EQ(tip->hidden, 1);
  // A control without a tooltip text shows none.
  SetControlToolTip(1, u"");
  Move(30, 20);
  clock.Advance(1000);
  Idle();
  EXPECT_EQ(tip->hidden, 1);
}

constexpr const char* kFaderType = R"xml(
  <Resources><Sound Name="Click" File="click.ogg" Volume="30" /></Resources>
  <ControlType Name="Fader" Parameters="X.i" Variables="Fade.f, Changes.i, Zero.f">
    <Design Name="Normal" />
    <Design Name="Lit" />
    <Effect Name="FadeIn">
      <Function Length="1000" Term="Fade = Time" />
      <Change Term="Changes = Changes + 1" />
      <Sound Sound="Click" />
      <Sound Sound="Click" Volume="150" />
    </Effect>
    <Effect Name="Instant"><Function Length="0" Term="Zero = Time" /></Effect>
    <Effect Name="Empty" />
    <EventArea X="0" Y="0" Width="100" Height="100">
      <Event Type="MouseEnter" Name="Enter" Design="Lit" Effect="FadeIn" />
      <Event Type="MouseLeave" Name="Leave" />
      <Event Type="MouseDown" Effect="Instant" />
      <Event Type="MouseWheel" Effect="Empty" />
    </EventArea>
  </ControlType>)xml";

TEST_F(ControlEvents, EffectsRunOverTimeAndEnd) {
  ASSERT_EQ(LoadText(Design(kFaderType)), 1) << Report();
  Control* c = CreateControl(1, u"Fader", u"0");
  ASSERT_NE(c, nullptr);
  Move(10, 10);
  EXPECT_EQ(c->design->name, u"Lit");
  EXPECT_EQ(Var(1, "Changes"), "1");
  // The effect's sounds played on their own channels, the volume clamped to 100.
  auto plays = sound.CallsOf(SoundCallKind::kPlay);
  ASSERT_EQ(plays.size(), 2u);
  EXPECT_EQ(plays[0].flags, kPlayOverlap);
  EXPECT_EQ(plays[0].value, 30);
  EXPECT_EQ(plays[1].value, 100);

  clock.Advance(250);
  Idle();
  EXPECT_EQ(Var(1, "Fade"), "0.25");
  clock.Advance(500);
  Idle();
  EXPECT_EQ(Var(1, "Fade"), "0.75");
  EXPECT_NE(c->effect, nullptr);
  clock.Advance(250);
  Idle();
  EXPECT_EQ(Var(1, "Fade"), "1");
  EXPECT_EQ(c->effect, nullptr);
  // Only the changes of a started effect ran.
  EXPECT_EQ(Var(1, "Changes"), "1");
}

TEST_F(ControlEvents, ZeroLengthAndEmptyEffectsEndAtTheNextPass) {
  ASSERT_EQ(LoadText(Design(kFaderType)), 1) << Report();
  Control* c = CreateControl(1, u"Fader", u"0");
  Move(10, 10);
  Press(10, 10);
  EXPECT_EQ(c->effect->name, u"Instant");
  Idle();
  EXPECT_EQ(Var(1, "Zero"), "1");
  EXPECT_EQ(c->effect, nullptr);
  Release(10, 10);
  Wheel(1);
  EXPECT_EQ(c->effect->name, u"Empty");
  Idle();
  EXPECT_EQ(c->effect, nullptr);
}

// An event without an effect shows the running effect at its end and ends it there, so the next pass
// does not take the look back to where the effect's clock stands.
TEST_F(ControlEvents, AnEventWithoutEffectEndsTheRunningOneAtItsEnd) {
  ASSERT_EQ(LoadText(Design(kFaderType)), 1) << Report();
  Control* c = CreateControl(1, u"Fader", u"0");
  Move(10, 10);
  clock.Advance(250);
  Idle();
  EXPECT_EQ(Var(1, "Fade"), "0.25");
  EXPECT_EQ(Move(300, 300), FiredList{F(1, "Leave")});
  EXPECT_EQ(Var(1, "Fade"), "1");
  EXPECT_EQ(c->effect, nullptr);
  clock.Advance(250);
  Idle();
  EXPECT_EQ(Var(1, "Fade"), "1");
  // The design stays what the last event with a design gave.
  EXPECT_EQ(c->design->name, u"Lit");
}

TEST_F(ControlEvents, AnotherEffectReplacesTheRunningOneAfterShowingItsEnd) {
  ASSERT_EQ(LoadText(Design(kFaderType)), 1) << Report();
  Control* c = CreateControl(1, u"Fader", u"0");
  Move(10, 10);
  clock.Advance(100);
  Idle();
  Press(10, 10);
  EXPECT_EQ(Var(1, "Fade"), "1");
  EXPECT_EQ(c->effect->name, u"Instant");
}

TEST_F(ControlEvents, HiddenControlsNeitherReactNorAdvance) {
  ASSERT_EQ(LoadText(Design(kFaderType)), 1) << Report();
  Control* c = CreateControl(1, u"Fader", u"0");
  Move(10, 10);
  SetControlHidden(1, 1);
  clock.Advance(500);
  EXPECT_EQ(Move(300, 300), FiredList{});
  EXPECT_EQ(Var(1, "Fade"), "0");
  EXPECT_NE(c->effect, nullptr);
}

constexpr const char* kStateType = R"xml(
  <ControlType Name="Stateful" Parameters="X.i, Text.s" Variables="Shows.i">
    <Content Type="Controls" />
    <Design Name="Shown" />
    <Design Name="Off" />
    <Design Name="On" />
    <Design Name="Act" />
    <Effect Name="Show"><Change Term="Shows = Shows + 1" /></Effect>
    <Effect Name="Edit"><Change Term="StartEdit('Text')" /></Effect>
    <Visible Design="Shown" Effect="Show" />
    <Disable Design="Off" />
    <Enable Design="On" />
    <Active Design="Act" Effect="Edit" />
    <EventArea X="0" Y="0" Width="100" Height="100">
      <Event Type="MouseClick" Name="Go" Design="Shown" />
      <Event Type="MouseMove" Name="Go" Design="Off" />
    </EventArea>
    <EventArea X="0" Y="0" Width="10" Height="10">
      <Event Type="MouseMove" Name="Go" Design="On" />
      <Event Type="MouseMove" Name="Other" Design="Act" />
    </EventArea>
  </ControlType>
  <ControlType Name="Rows" Parameters="X.i">
    <Content Type="Items" Parameters="Label.s">
      <Design Name="RowShown" />
      <Design Name="RowOff" />
      <Design Name="RowOn" />
      <Disable Design="RowOff" />
      <Enable Design="RowOn" />
    </Content>
  </ControlType>)xml";

std::u16string DesignName(int64_t number) {
  Control* c = GetControl(number);
  return c && c->design ? c->design->name : u"(none)";
}

TEST_F(ControlEvents, ShowingAgainRestartsTheVisibleState) {
  ASSERT_EQ(LoadText(Design(kStateType)), 1) << Report();
  CreateControl(1, u"Stateful", u"0, ''");
  EXPECT_EQ(Var(1, "Shows"), "1");
  SetControlVisible(1, 1);
  EXPECT_EQ(Var(1, "Shows"), "2");
  SetControlHidden(1, 1);
  EXPECT_EQ(ControlState(1), 1 | 8);
  SetControlHidden(1, 0);
  EXPECT_EQ(Var(1, "Shows"), "3");
  EXPECT_EQ(ControlState(1), 1 | 4);
  EXPECT_EQ(ControlState(99), 0);
}

TEST_F(ControlEvents, DisablingPassesDownAndAnOwnDisablingSurvivesTheParentsEnabling) {
  ASSERT_EQ(LoadText(Design(kStateType)), 1) << Report();
  CreateControl(1, u"Stateful", u"0, ''");
  PushContext(1, -1);
  CreateControl(2, u"Stateful", u"0, ''");
  CreateControl(3, u"Stateful", u"0, ''");
  PopContext();
  SetControlDisabled(2, 1);
  SetControlDisabled(1, 1);
  struct Row {
    int64_t number;
    const char16_t* design;
    int64_t state;
  };
  for (const Row& row : {Row{1, u"Off", 2 | 4}, Row{2, u"Off", 2 | 4}, Row{3, u"Off", 1 | 4}}) {
    EXPECT_EQ(DesignName(row.number), row.design) << row.number;
    EXPECT_EQ(ControlState(row.number), row.state) << row.number;
  }
  SetControlEnabled(1, 1);
  for (const Row& row : {Row{1, u"On", 1 | 4}, Row{2, u"Off", 2 | 4}, Row{3, u"On", 1 | 4}}) {
    EXPECT_EQ(DesignName(row.number), row.design) << row.number;
    EXPECT_EQ(ControlState(row.number), row.state) << row.number;
  }
  // Disabling what is already disabled changes nothing, not even below it.
  SetControlEnabled(3, 1);
  SetControlDisabled(2, 1);
  EXPECT_EQ(DesignName(2), u"Off");
  // -1 reaches every top-level control.
  CreateControl(4, u"Stateful", u"0, ''");
  SetControlDisabled(-1, 1);
  EXPECT_EQ(DesignName(1), u"Off");
  EXPECT_EQ(DesignName(4), u"Off");
  EXPECT_EQ(DesignName(3), u"Off");
}

TEST_F(ControlEvents, ItemsAreDisabledAndEnabledOneByOne) {
  ASSERT_EQ(LoadText(Design(kStateType)), 1) << Report();
  CreateControl(5, u"Rows", u"0");
  AddItem(5, -1, u"'a'");
  AddItem(5, -1, u"'b'");
  SetItemDisabled(5, 1, 1);
  EXPECT_EQ(GetItem(5, 1)->design->name, u"RowOff");
  EXPECT_EQ(GetItem(5, 0)->design->name, u"RowShown");
  EXPECT_EQ(ItemState(5, 1), 2 | 4);
  EXPECT_EQ(ItemState(5, 0), 1 | 4);
  EXPECT_EQ(ItemState(5, 2), 0);
  EnableItem(5, 1);
  EXPECT_EQ(GetItem(5, 1)->design->name, u"RowOn");
  EXPECT_EQ(ItemState(5, 1), 1 | 4);
  // Enabling an enabled item applies nothing.
  EnableItem(5, 0);
  EXPECT_EQ(GetItem(5, 0)->design->name, u"RowShown");
}

TEST_F(ControlEvents, ActivatingRunsTheActiveStateOnThatControlAndMinusOneEndsEditing) {
  ASSERT_EQ(LoadText(Design(kStateType)), 1) << Report();
  Control* one = CreateControl(1, u"Stateful", u"0, 'abc'");
  CreateControl(2, u"Stateful", u"0, ''");
  SetActiveControl(1);
  EXPECT_EQ(CurrentInput().CurrentControl, one);
  EXPECT_EQ(CurrentInput().EditedControl, one);
  EXPECT_EQ(CurrentInput().TextCursor, 3);
  EXPECT_EQ(DesignName(1), u"Act");
  EXPECT_EQ(DesignName(2), u"Shown");
  const std::string shows = Var(1, "Shows");
  SetActiveControl(-1);
  EXPECT_EQ(CurrentInput().EditedControl, nullptr);
  EXPECT_EQ(DesignName(1), u"Shown");
  EXPECT_NE(Var(1, "Shows"), shows);
  // Without an edited control a negative number does nothing.
  SetActiveControl(-1);
  EXPECT_EQ(DesignName(1), u"Shown");
}

TEST_F(ControlEvents, BindKeyTakesTheLastEventOfTheFirstAreaThatHasOne) {
  ASSERT_EQ(LoadText(Design(kStateType)), 1) << Report();
  CreateControl(1, u"Stateful", u"0, ''");
  BindKey(13, 1, u"Go");
  EXPECT_EQ(Key(13), FiredList{F(1, "Go")});
  EXPECT_EQ(DesignName(1), u"Off");
  // A name no event carries leaves the binding; keys outside 0..255 bind nothing.
  BindKey(13, 1, u"Nothing");
  BindKey(256, 1, u"Other");
  BindKey(-1, 1, u"Other");
  EXPECT_EQ(Key(13), FiredList{F(1, "Go")});
  BindKey(13, 1, u"Other");
  EXPECT_EQ(Key(13), FiredList{F(1, "Other")});
  EXPECT_EQ(Key(14), FiredList{});
}

TEST_F(ControlEvents, ABoundKeyFiresWhileATextIsEditedAndStillEdits) {
  ASSERT_EQ(LoadText(Design(kStateType)), 1) << Report();
  CreateControl(1, u"Stateful", u"0, 'abc'");
  CreateControl(2, u"Stateful", u"0, ''");
  SetActiveControl(1);
  // Backspace is bound to control 2's event and edits control 1's text.
  BindKey(8, 2, u"Other");
  EXPECT_EQ(Key(8), FiredList{F(2, "Other")});
  EXPECT_EQ(Var(1, "Text"), "ab");
  EXPECT_EQ(DesignName(2), u"Act");
}

TEST_F(ControlEvents, ABindingDiesWithItsControl) {
  ASSERT_EQ(LoadText(Design(kStateType)), 1) << Report();
  CreateControl(1, u"Stateful", u"0, ''");
  BindKey(13, 1, u"Go");
  FreeControl(1);
  EXPECT_EQ(Key(13), FiredList{});
  // A new control under the old number is not bound by the old binding.
  CreateControl(1, u"Stateful", u"0, ''");
  EXPECT_EQ(Key(13), FiredList{});
}

}  // namespace
