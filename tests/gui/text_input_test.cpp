// Text editing through the input pass: a control starts editing its String variable from a script,
// typed characters and keys edit that variable itself, the clipboard goes in once, and editing ends or
// moves as the scripts say; hiding a field, or a window it sits in, ends its editing.
#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "gui/control.h"
#include "gui/control_lifecycle.h"
#include "gui/control_type.h"
#include "gui/control_variables.h"
#include "gui/text_editing.h"
#include "script/evaluate.h"
#include "script/script.h"
#include "tests/gui/control_fixture.h"

namespace {

using TextInput = ControlTest;

constexpr const char* kInputDesign = R"xml(<Controls>
  <ControlType Name="Input" Parameters="X.i, Y.i, Text.s, Count.i" Variables="Other.s">
    <Effect Name="Edit"><Change Term="StartEdit('Text')" /></Effect>
    <Effect Name="EditOther"><Change Term="StartEdit('Other')" /></Effect>
    <Effect Name="EditCount"><Change Term="StartEdit('Count')" /></Effect>
    <Effect Name="Stop"><Change Term="StopEdit()" /></Effect>
    <Effect Name="Home"><Change Term="SetCursor(0)" /></Effect>
    <EventArea X="X" Y="Y" Width="100" Height="20">
      <Event Type="MouseDown" />
      <Event Type="MouseClick" Name="Click" Effect="Edit" />
      <Event Type="MouseWheel" Effect="Stop" />
      <Event Type="MouseDoubleClick" Effect="EditOther" />
    </EventArea>
    <Active Effect="Edit" />
  </ControlType>
  <ControlType Name="Rows" Parameters="Text.s">
    <Content Type="Items" Parameters="Label.s">
      <Effect Name="EditOwner"><Change Term="StartEdit('Text')" /></Effect>
      <EventArea X="0" Y="Item * 20" Width="100" Height="20">
        <Event Type="MouseDown" />
        <Event Type="MouseClick" Effect="EditOwner" />
      </EventArea>
    </Content>
  </ControlType>
</Controls>)xml";

// One input of a sequence: a typed character, or a key (with Ctrl when `control`).
struct Input {
  char16_t character = 0;
  int key = 0;
  bool control = false;
};
Input Ch(char16_t c) { return {c, 0, false}; }
Input K(int k, bool control = false) { return {0, k, control}; }

TEST_F(TextInput, KeySequencesLeaveTextAndCursor) {
  struct Case {
    const char* name;
    const char16_t* start;  // the text; editing starts with the cursor at its end
    const char16_t* clip;
    std::vector<Input> inputs;
    const char* text;
    int64_t cursor;
  };
  const Case cases[] = {
      {"typing", u"", u"", {Ch(u'A'), Ch(u'b')}, "Ab", 2},
      {"home then type", u"bc", u"", {K(kKeyHome), Ch(u'a')}, "abc", 1},
      {"left twice then backspace", u"abcd", u"", {K(kKeyLeft), K(kKeyLeft), K(kKeyBackspace)}, "acd", 1},
      {"end after home", u"ab", u"", {K(kKeyHome), K(kKeyEnd), Ch(u'c')}, "abc", 3},
      {"delete before the last", u"abc", u"", {K(kKeyLeft), K(kKeyDelete)}, "ab", 2},
      {"backspace at the start", u"ab", u"", {K(kKeyHome), K(kKeyBackspace)}, "ab", 0},
      {"delete at the end", u"ab", u"", {K(kKeyDelete)}, "ab", 2},
      {"left at 0 and right at the end", u"ab", u"", {K(kKeyRight), K(kKeyHome), K(kKeyLeft)}, "ab", 0},
      // Ctrl+V also types character 22, which is ignored: the clipboard goes in once.
      {"ctrl+v", u"a", u"xy", {K(kKeyHome), K(kKeyV, true), Ch(22)}, "xya", 2},
      {"a pasted line break and tab go nowhere", u"ab", u"\tJ\u00FCrgen\r\n\u0001", {K(kKeyV, true)},
       "abJ\xC3\xBCrgen", 8},
      {"e acute in, euro sign ignored", u"", u"", {Ch(u'\u00E9'), Ch(u'\u20AC'), Ch(9)}, "\xC3\xA9", 1},
      // An emoji is two units: pasted it stays whole, typed (one event per unit) it is ignored, and the
      // keys step over and remove it whole, so no half of it goes out as U+FFFD.
      {"a pasted emoji survives", u"ab", u"\U0001F600", {K(kKeyLeft), K(kKeyV, true)}, "a\xF0\x9F\x98\x80" "b", 3},
      {"an emoji typed is ignored", u"ab", u"", {Ch(u'\xD83D'), Ch(u'\xDE00')}, "ab", 2},
      {"backspace removes a whole emoji", u"a\U0001F600", u"", {K(kKeyBackspace)}, "a", 1},
      {"delete removes a whole emoji", u"\U0001F600a", u"", {K(kKeyHome), K(kKeyDelete)}, "a", 0},
      {"left steps over a whole emoji", u"\U0001F600\U0001F600", u"", {K(kKeyLeft), Ch(u'x')},
       "\xF0\x9F\x98\x80x\xF0\x9F\x98\x80", 3},
  };
  ASSERT_EQ(LoadText(kInputDesign), 1) << Report();
  for (const Case& c : cases) {
    FreeControl(1);
    CreateControl(1, u"Input", u"0, 0, '" + std::u16string(c.start) + u"', 0");
    clipboard = c.clip;
    SetActiveControl(1);
    for (const Input& in : c.inputs) {
      if (in.key != 0) Key(in.key, in.control);
      else Type(in.character);
    }
    EXPECT_EQ(Var(1, "Text"), c.text) << c.name;
    EXPECT_EQ(CurrentInput().TextCursor, c.cursor) << c.name;
  }
}

TEST_F(TextInput, AClickStartsEditingAndOnlyTheEditingControlStopsIt) {
  ASSERT_EQ(LoadText(kInputDesign), 1) << Report();
  CreateControl(1, u"Input", u"0, 0, 'one', 0");
  CreateControl(2, u"Input", u"0, 50, 'two', 0");
  // Nothing is edited yet: typing goes nowhere.
  TypeText(u"zz");
  EXPECT_EQ(Var(1, "Text"), "one");
  EXPECT_EQ(Click(10, 10), FiredList{F(1, "Click")});
  TypeText(u"A");
  EXPECT_EQ(Var(1, "Text"), "oneA");
  // The other input's StopEdit does not end this editing; this one's does.
  Move(10, 60);
  Wheel(1);
  TypeText(u"B");
  EXPECT_EQ(Var(1, "Text"), "oneAB");
  Move(10, 10);
  Wheel(1);
  TypeText(u"C");
  EXPECT_EQ(Var(1, "Text"), "oneAB");
  // Clicking the second input moves the editing there, the cursor at the end of its text.
  Click(10, 60);
  EXPECT_EQ(CurrentInput().TextCursor, 3);
  TypeText(u"D");
  EXPECT_EQ(Var(2, "Text"), "twoD");
  EXPECT_EQ(Var(1, "Text"), "oneAB");
}

TEST_F(TextInput, OnlyAStringVariableCanBeEdited) {
  ASSERT_EQ(LoadText(kInputDesign), 1) << Report();
  Control* one = CreateControl(1, u"Input", u"0, 0, 'one', 5");
  ASSERT_NE(one, nullptr);
  CurrentInput().CurrentControl = one;
  // An Integer variable and a name the type lacks leave editing as it was (none here).
  Script* script = CompileScript(-1, u"StartEdit('Count'), StartEdit('Nothing')",
                                 kCompileParentMap | kCompileParentFrame, one->type->parameters->id);
  ASSERT_NE(script, nullptr);
  ExecuteScript(script, one->frame.get());
  FreeScript(script->id);
  EXPECT_EQ(CurrentInput().EditedControl, nullptr);
  // A String from Variables works as well as a parameter.
  Move(10, 10);
  DoubleClick(10, 10);
  EXPECT_EQ(CurrentInput().EditedControl, one);
  TypeText(u"ab");
  EXPECT_EQ(Var(1, "Other"), "ab");
  EXPECT_EQ(Var(1, "Count"), "5");
}

TEST_F(TextInput, AnItemEditsItsOwnersVariableThroughItsLink) {
  ASSERT_EQ(LoadText(kInputDesign), 1) << Report();
  CreateControl(3, u"Rows", u"'list'");
  AddItem(3, -1, u"'row'");
  Click(10, 10);
  ASSERT_EQ(CurrentInput().EditedControl, GetItem(3, 0));
  EXPECT_EQ(CurrentInput().TextCursor, 4);
  TypeText(u"ab");
  Key(kKeyBackspace);
  EXPECT_EQ(Var(3, "Text"), "lista");
}

TEST_F(TextInput, ACursorLeftOutsideTheTextByAScriptIsTakenBackIntoIt) {
  ASSERT_EQ(LoadText(kInputDesign), 1) << Report();
  CreateControl(1, u"Input", u"0, 0, 'abc', 0");
  SetActiveControl(1);
  CurrentInput().TextCursor = 40;
  TypeText(u"d");
  EXPECT_EQ(Var(1, "Text"), "abcd");
  EXPECT_EQ(CurrentInput().TextCursor, 4);
  // The design emptied the text behind the editing's back.
  SetControlVariable(1, u"Text", u"");
  Key(kKeyBackspace);
  Key(kKeyLeft);
  TypeText(u"x");
  EXPECT_EQ(Var(1, "Text"), "x");
  EXPECT_EQ(CurrentInput().TextCursor, 1);
}

// Window 1 holds group 2 with field 3 and list 4 (whose row edits the list's text), and button 5;
// window 6 holds field 7. A field and a row show "Act" while active and "Shown" in their Visible state.
// A panel shows one page at a time, the page whose tab was pressed last; a folding window is drawn
// only while its Open is 1.
constexpr const char* kWindowsDesign = R"xml(<Controls>
  <ControlType Name="Window" Parameters="X.i, Y.i">
    <Content Type="Controls" X="X" Y="Y" />
  </ControlType>
  <ControlType Name="Panel" Parameters="X.i, Y.i" Variables="State.i = 0">
    <Content Type="Items" X="X" Y="Y" Parameters="Label.s">
      <Content Type="Controls" X="0" Y="30" Condition="Item == State" />
      <Effect Name="Pick"><Change Term="State = Item" /></Effect>
      <EventArea X="Item * 100" Y="0" Width="100" Height="30">
        <Event Type="MouseDown" Effect="Pick" />
      </EventArea>
    </Content>
  </ControlType>
  <ControlType Name="Folding" Parameters="X.i, Y.i" Variables="Open.i = 1">
    <Condition Term="Open" />
    <Content Type="Controls" X="X" Y="Y" />
  </ControlType>
  <ControlType Name="Field" Parameters="X.i, Y.i, Text.s">
    <Design Name="Shown" />
    <Design Name="Act" />
    <Effect Name="Edit"><Change Term="StartEdit('Text')" /></Effect>
    <EventArea X="X" Y="Y" Width="100" Height="20">
      <Event Type="MouseDown" Effect="Edit" />
    </EventArea>
    <Visible Design="Shown" />
    <Active Design="Act" Effect="Edit" />
  </ControlType>
  <ControlType Name="Button" Parameters="X.i, Y.i">
    <EventArea X="X" Y="Y" Width="50" Height="20">
      <Event Type="MouseDown" />
      <Event Type="MouseClick" Name="Send" />
    </EventArea>
  </ControlType>
  <ControlType Name="List" Parameters="X.i, Y.i, Text.s">
    <Content Type="Items" X="X" Y="Y" Parameters="Label.s">
      <Design Name="Shown" />
      <Design Name="Act" />
      <Effect Name="Edit"><Change Term="StartEdit('Text')" /></Effect>
      <Visible Design="Shown" />
      <Active Design="Act" Effect="Edit" />
    </Content>
  </ControlType>
</Controls>)xml";

class HiddenField : public TextInput {
 protected:
  void BuildWindows() {
    FreeControl(1);
    FreeControl(6);
    CreateControl(1, u"Window", u"0, 0");
    PushContext(1, -1);
    CreateControl(2, u"Window", u"10, 10");
    PushContext(2, -1);
    CreateControl(3, u"Field", u"0, 0, 'mail'");
    CreateControl(4, u"List", u"0, 30, 'list'");
    AddItem(4, -1, u"'row'");
    PopContext();
    CreateControl(5, u"Button", u"0, 100");
    PopContext();
    CreateControl(6, u"Window", u"300, 0");
    PushContext(6, -1);
    CreateControl(7, u"Field", u"0, 0, 'other'");
    PopContext();
  }
  // Every way a keystroke edits: characters, Ctrl+V (with its character 22), Backspace, Delete.
  void TypeAndPaste() {
    clipboard = u"PASTE";
    TypeText(u"zz");
    Key(kKeyV, true);
    Type(22);
    Key(kKeyBackspace);
    Key(kKeyHome);
    Key(kKeyDelete);
  }
  static std::u16string DesignOf(const Control* control) {
    return control != nullptr && control->design != nullptr ? control->design->name : u"(none)";
  }
};

TEST_F(HiddenField, NothingTypedOrPastedReachesAFieldOnceItOrAWindowAroundItIsHidden) {
  using Step = std::function<void()>;
  const Step activate_field = [] { SetActiveControl(3); };
  const Step activate_row = [] { SetActiveControl(GetItem(4, 0)->number); };
  const Step click_field = [this] {
    Click(20, 20);
  };
  const Step hide_window = [] { SetControlHidden(1, 1); };
  // The application's reaction to the button's event hides the window, as a login reply hides its form.
  const auto react = [](const FiredList& fired) {
    EXPECT_EQ(fired, FiredList{F(5, "Send")});
    for (const Fired& event : fired)
      if (event == F(5, "Send")) SetControlHidden(1, 1);
  };
  const Step bound_key_reaction = [this, react] {
    BindKey(13, 5, u"Send");
    react(Key(13));
  };
  const Step click_reaction = [this, react] {
    react(Click(10, 110));
  };
  struct Case {
    const char* name;
    Step start;
    Step hide;
    int64_t text_of;  // the control whose Text is edited
    bool hidden_first = false;  // editing starts after the hiding
  };
  const Case cases[] = {
      {"the window is hidden", activate_field, hide_window, 3},
      {"the group between is hidden", activate_field, [] { SetControlHidden(2, 1); }, 3},
      {"the field itself is hidden", activate_field, [] { SetControlHidden(3, 1); }, 3},
      {"a click started the editing", click_field, hide_window, 3},
      {"a reaction to a bound key hides the window", activate_field, bound_key_reaction, 3},
      {"a reaction to a click hides the window", activate_field, click_reaction, 3},
      {"a row's window is hidden", activate_row, hide_window, 4},
      {"a row's list is hidden", activate_row, [] { SetControlHidden(4, 1); }, 4},
      {"made active inside a hidden window", activate_field, hide_window, 3, true},
      {"a row made active inside a hidden window", activate_row, hide_window, 4, true},
  };
  ASSERT_EQ(LoadText(kWindowsDesign), 1) << Report();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    BuildWindows();
    std::string text = Var(c.text_of, "Text");
    if (c.hidden_first) {
      c.hide();
      c.start();
    } else {
      c.start();
      TypeText(u"x");
      ASSERT_EQ(Var(c.text_of, "Text"), text + "x");
      text += "x";
      const Control* edited = CurrentInput().EditedControl;
      c.hide();
      // Ended at once, the way the application ends it: the Visible state applied.
      EXPECT_EQ(CurrentInput().EditedControl, nullptr);
      EXPECT_EQ(DesignOf(edited), u"Shown");
    }
    const Control* edited = CurrentInput().EditedControl;
    TypeAndPaste();
    EXPECT_EQ(Var(c.text_of, "Text"), text);
    EXPECT_EQ(CurrentInput().EditedControl, nullptr);
    if (c.hidden_first) {
      EXPECT_EQ(DesignOf(edited), u"Shown");
    }
    // Shown again, the field is no longer edited: it takes nothing until the player picks it again.
    for (int64_t number : {1, 2, 3, 4}) SetControlHidden(number, 0);
    TypeAndPaste();
    EXPECT_EQ(Var(c.text_of, "Text"), text);
  }
}

TEST_F(HiddenField, HidingWhatDoesNotHoldTheFieldLeavesItsEditingAlone) {
  ASSERT_EQ(LoadText(kWindowsDesign), 1) << Report();
  BuildWindows();
  SetActiveControl(3);
  // Another window, a sibling in the same group, a control inside that sibling, the button.
  for (int64_t number : {int64_t{6}, int64_t{7}, int64_t{4}, GetItem(4, 0)->number, int64_t{5}}) SetControlHidden(number, 1);
  TypeText(u"x");
  clipboard = u"Y";
  Key(kKeyV, true);
  EXPECT_EQ(Var(3, "Text"), "mailxY");
  EXPECT_EQ(CurrentInput().EditedControl, GetControl(3));
}


// A field that no control is hiding can still be out of sight: on a page of a panel that the player
// has left for another, or in a window whose own condition no longer holds. Nothing draws it, so
// nothing typed may change it, and its editing ends as hiding would end it.
TEST_F(HiddenField, AFieldThatIsNoLongerDrawnTakesNothingTypedOrPasted) {
  // Panel 1's first page holds field 2, its second field 3; folding window 4 holds field 5.
  ASSERT_EQ(LoadText(kWindowsDesign), 1) << Report();
  CreateControl(1, u"Panel", u"0, 0");
  AddItem(1, -1, u"'login'");
  AddItem(1, -1, u"'register'");
  PushContext(1, 0);
  CreateControl(2, u"Field", u"0, 0, 'name'");
  PopContext();
  PushContext(1, 1);
  CreateControl(3, u"Field", u"0, 0, 'mail'");
  PopContext();
  CreateControl(4, u"Folding", u"300, 0");
  PushContext(4, -1);
  CreateControl(5, u"Field", u"0, 0, 'note'");
  PopContext();

  // The name field on the first page, clicked and typed into.
  Click(10, 40);
  TypeText(u"x");
  ASSERT_EQ(Var(2, "Text"), "namex");
  // The second page's tab: the first page and its field are no longer drawn.
  Click(150, 10);
  EXPECT_EQ(CurrentInput().EditedControl, nullptr);
  EXPECT_EQ(DesignOf(GetControl(2)), u"Shown");
  TypeAndPaste();
  EXPECT_EQ(Var(2, "Text"), "namex");
  EXPECT_EQ(Var(3, "Text"), "mail");
  // The field of the page on view takes typing as before.
  Click(10, 40);
  TypeText(u"y");
  EXPECT_EQ(Var(3, "Text"), "maily");

  // A window that its condition keeps from being drawn.
  SetActiveControl(5);
  Idle();
  TypeText(u"z");
  ASSERT_EQ(Var(5, "Text"), "notez");
  SetControlVariable(4, u"Open", u"0");
  Idle();
  EXPECT_EQ(CurrentInput().EditedControl, nullptr);
  TypeAndPaste();
  EXPECT_EQ(Var(5, "Text"), "notez");
  EXPECT_EQ(Var(3, "Text"), "maily");
}

}  // namespace
