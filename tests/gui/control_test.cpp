// Controls and items: creation by number and -1, nesting with the context stack, freeing whole trees,
// items linked to their owner, variables and values by name, and the state a new control starts in.
#include "gui/control.h"

#include "gui/control_type.h"
#include "gui/control_lifecycle.h"
#include "gui/control_variables.h"
#include "gui/design_resources.h"
#include "script/evaluate.h"
#include "script/variables.h"
#include "tests/gui/design_fixture.h"

namespace {

// Fixture for each test below: every test starts from the controls.xml design, and the static
// helpers look controls, items, designs and item labels up by number, index and name.
class Controls : public DesignTest {
 protected:
  // LoadFixture must return 1 or the test stops before running, and the streamed Report() text is
  // shown with the failure.
  void SetUp() override { ASSERT_EQ(LoadFixture("controls.xml"), 1) << Report(); }

  // Reads a control's variable by number and name; the tests below expect "" for a missing control
  // or an undeclared name.
  static std::string Var(int64_t number, const char16_t* name) { return A(GetControlVariable(number, name)); }
  static std::string ItemVar(int64_t number, int64_t index, const char16_t* name) {
    return A(GetItemVariable(number, index, name));
  }
  // designs.at throws std::out_of_range when the type has no design of that name, so a wrong name
  // fails the test instead of comparing against a null pointer.
  static const Design* DesignNamed(const ControlType& type, const char16_t* name) { return &type.designs.at(name); }
  // The labels of the list's items in order.
  static std::string Labels(int64_t number) {
    std::string labels;
    // The separator goes before every label but the first, so items a and b give "a,b", and a list
    // with no items gives "".
    for (int64_t i = 0; i < ItemCount(number); ++i) labels += (i ? "," : "") + ItemVar(number, i, u"Label");
    return labels;
  }
};

TEST_F(Controls, CreatedByNumberWithItsParametersAndVisibleState) {
  // The parameter text is a comma-separated list assigned to the type's parameters in order, so 10
  // lands in X and 'Main' in Title, as the checks below show.
  Control* window = CreateControl(5, u"Window", u"10, 20, 'Main'");
  ASSERT_NE(window, nullptr);
  EXPECT_EQ(window->number, 5);
  EXPECT_EQ(GetControl(5), window);
  // No context has been pushed, so the new control goes into the root container, which then holds
  // exactly this one control.
  EXPECT_EQ(window->container, &RootContainer());
  ASSERT_EQ(RootContainer().controls.size(), 1u);
  EXPECT_EQ(Var(5, u"X"), "10");
  EXPECT_EQ(Var(5, u"Title"), "Main");
  // The Visible state: its design, and its effect's change run once.
  EXPECT_EQ(window->design, DesignNamed(*window->type, u"Shown"));
  // Opened reading "1" right after creation shows that the Visible effect's change has already run
  // once.
  EXPECT_EQ(Var(5, u"Opened"), "1");
  // A Window gets a children container and no items list, and it starts with one inside flag and
  // not hidden.
  ASSERT_NE(window->children, nullptr);
  EXPECT_EQ(window->items, nullptr);
  EXPECT_EQ(window->inside_flags.size(), 1u);
  EXPECT_EQ(window->hidden, 0);

  // Parameters not given keep the type's values; a parameter of another type ends the passing.
  ASSERT_NE(CreateControl(6, u"Label", u"1"), nullptr);
  // Only X is passed; Size was not given and keeps the type's value of 1.
  EXPECT_EQ(Var(6, u"X"), "1");
  EXPECT_EQ(Var(6, u"Size"), "1");
  // 'two' is a string where Y takes a number, so passing stops there: Y keeps 0, and 'three' never
  // reaches Text, which stays "".
  ASSERT_NE(CreateControl(7, u"Label", u"1, 'two', 'three'"), nullptr);
  EXPECT_EQ(Var(7, u"X"), "1");
  EXPECT_EQ(Var(7, u"Y"), "0");
  EXPECT_EQ(Var(7, u"Text"), "");
}

TEST_F(Controls, AParameterTextThatDoesNotCompileStillGivesAFrame) {
  // "1 +" does not compile, yet creation still succeeds with a frame whose defaults are intact and
  // whose variables can be written.
  Control* label = CreateControl(1, u"Label", u"1 +");
  ASSERT_NE(label, nullptr);
  ASSERT_NE(label->frame, nullptr);
  EXPECT_EQ(Var(1, u"Size"), "1");
  SetControlVariable(1, u"Text", u"still works");
  EXPECT_EQ(Var(1, u"Text"), "still works");
}

TEST_F(Controls, AParameterTextThatDeclaresChangesNoType) {
  ControlType* label = FindControlType(u"Label");
  // The name count and slot count are taken before creation so they can be compared after it.
  size_t names = VariableCount(label->parameters);
  size_t slots = label->parameters->frame->slots.size();
  // The parameter text declares Z.i, but the declaration must not reach the Label type: afterwards
  // it has the same names and slots, and Z still reads as "".
  ASSERT_NE(CreateControl(1, u"Label", u"Z.i = 4, 2"), nullptr);
  EXPECT_EQ(VariableCount(label->parameters), names);
  EXPECT_EQ(label->parameters->frame->slots.size(), slots);
  EXPECT_EQ(Var(1, u"Z"), "");
}

TEST_F(Controls, CreatingANumberAgainFreesTheOldControlWithItsTree) {
  ASSERT_NE(CreateControl(5, u"Window", u""), nullptr);
  ASSERT_TRUE(PushContext(5, 0));
  ASSERT_NE(CreateControl(6, u"Label", u"1, 1, 'child'"), nullptr);
  ASSERT_NE(CreateControl(-1, u"List", u""), nullptr);
  PopContext();
  // Three controls: the window, label 6 inside it, and the list made with -1 inside it.
  EXPECT_EQ(ControlCount(), 3u);
  // Creating under number 5 again, even with another type, first frees the old window together
  // with everything it contains.
  Control* second = CreateControl(5, u"Label", u"2, 2, 'again'");
  ASSERT_NE(second, nullptr);
  EXPECT_EQ(second->type, FindControlType(u"Label"));
  EXPECT_EQ(GetControl(5), second);
  EXPECT_EQ(GetControl(6), nullptr) << "the old control's child went with it";
  // Only the new label is left, at the root.
  EXPECT_EQ(ControlCount(), 1u);
  ASSERT_EQ(RootContainer().controls.size(), 1u);
  EXPECT_EQ(RootContainer().controls[0], second);
}

TEST_F(Controls, MinusOneGivesAFreshNumberThatWorksEverywhere) {
  // -1 asks for a fresh number; such numbers lie above 65535, beyond the range an explicit number
  // may use, so they never collide with one.
  Control* a = CreateControl(-1, u"Label", u"1, 2, 'a'");
  Control* b = CreateControl(-1, u"Label", u"3, 4, 'b'");
  ASSERT_NE(a, nullptr);
  ASSERT_NE(b, nullptr);
  EXPECT_GT(a->number, 65535);
  EXPECT_NE(a->number, b->number);
  EXPECT_EQ(GetControl(a->number), a);
  SetControlVariable(a->number, u"Text", u"changed");
  EXPECT_EQ(Var(a->number, u"Text"), "changed");
  SetControlValue(b->number, 9);
  EXPECT_EQ(GetControlValue(b->number), 9);
  int64_t gone = a->number;
  FreeControl(gone);
  EXPECT_EQ(GetControl(gone), nullptr);
  Control* c = CreateControl(-1, u"Label", u"");
  EXPECT_NE(c->number, gone) << "a freed number is never given again";
  // Reading a variable of the freed number gives "", as for any missing control.
  EXPECT_EQ(Var(gone, u"Text"), "");
}

TEST_F(Controls, UnknownTypesAndNumbersOutsideTheRuleCreateNothing) {
  ASSERT_NE(CreateControl(3, u"Label", u""), nullptr);
  struct Case {
    int64_t number;
    const char16_t* type;
  } cases[] = {{3, u"Nothing"}, {3, u"label"}, {65536, u"Label"}, {-2, u"Label"}, {1000000, u"Label"}};
  for (const Case& c : cases) {
    EXPECT_EQ(CreateControl(c.number, c.type, u""), nullptr) << c.number;
    // A failed creation neither adds a control nor frees the one already under the number, so the
    // count stays 1.
    EXPECT_EQ(ControlCount(), 1u);
    EXPECT_NE(GetControl(3), nullptr) << "the control already under the number stays";
  }
}

TEST_F(Controls, TheContextStackPlacesNewControlsAndKeepsItsRoot) {
  Control* window = CreateControl(1, u"Window", u"");
  Control* list = CreateControl(2, u"List", u"");
  ASSERT_NE(window, nullptr);
  ASSERT_NE(list, nullptr);
  ASSERT_EQ(AddItem(2, -1, u"'a'"), 0);

  // The push succeeds because the window has children, so the next creations go into
  // window->children.
  ASSERT_TRUE(PushContext(1, 0));
  Control* inner = CreateControl(3, u"Label", u"");
  EXPECT_EQ(inner->container, window->children.get());
  // A control without children and items pushes nothing: creation goes on into the window.
  EXPECT_FALSE(PushContext(3, 0));
  Control* sibling = CreateControl(4, u"Label", u"");
  EXPECT_EQ(sibling->container, window->children.get());
  // A list's item with children of its own takes the next controls.
  ASSERT_TRUE(PushContext(2, 0));
  Control* in_item = CreateControl(5, u"Label", u"");
  EXPECT_EQ(in_item->container, GetItem(2, 0)->children.get());
  // A list without that item, and without children of its own, pushes nothing.
  EXPECT_FALSE(PushContext(2, 4));
  // Two pops undo the two pushes that succeeded, the item and then the window; the failed pushes
  // added nothing to undo.
  EXPECT_TRUE(PopContext());
  EXPECT_TRUE(PopContext());
  // The root is never popped.
  EXPECT_FALSE(PopContext());
  EXPECT_FALSE(PopContext());
  Control* top = CreateControl(6, u"Label", u"");
  EXPECT_EQ(top->container, &RootContainer());
  // A missing control pushes nothing, so the stack is left holding only the root.
  EXPECT_FALSE(PushContext(99, 0));
  EXPECT_EQ(CurrentContextStack().containers.size(), 1u);
}

TEST_F(Controls, FindingSearchesChildrenAndItemsDepthFirst) {
  CreateControl(1, u"Window", u"");
  PushContext(1, 0);
  CreateControl(2, u"List", u"");
  AddItem(2, -1, u"'a'");
  PushContext(2, 0);
  Control* deep = CreateControl(3, u"Label", u"");
  PopContext();
  PopContext();
  CreateControl(4, u"Label", u"");
  Control* item = GetItem(2, 0);
  // With nullptr the search starts at the root and descends through children and items, so label
  // 3, which sits inside an item of a list inside the window, is still found.
  EXPECT_EQ(FindControlInList(3, nullptr), deep);
  // An item is found by its own number like any control.
  EXPECT_EQ(FindControlInList(item->number, nullptr), item);
  EXPECT_EQ(FindControlInList(4, nullptr), GetControl(4));
  EXPECT_EQ(FindControlInList(3, GetControl(1)->children.get()), deep);
  // Given the window's children as the start, the search stays inside that subtree, so label 4,
  // which sits at the root, is not found.
  EXPECT_EQ(FindControlInList(4, GetControl(1)->children.get()), nullptr);
  EXPECT_EQ(FindControlInList(77, nullptr), nullptr);
}

TEST_F(Controls, FreeingRemovesWholeTreesFromTheirContainersAndNumbers) {
  CreateControl(1, u"Window", u"");
  PushContext(1, 0);
  CreateControl(2, u"List", u"");
  for (const char16_t* label : {u"'a'", u"'b'"}) AddItem(2, -1, label);
  PushContext(2, 1);
  CreateControl(3, u"Label", u"");
  PopContext();
  CreateControl(4, u"Label", u"");
  PopContext();
  CreateControl(5, u"Label", u"");
  // Seven controls: window 1, list 2, its two items, label 3 inside item 1, label 4 in the window,
  // and label 5 at the root.
  EXPECT_EQ(ControlCount(), 7u);

  // Freeing the items also frees label 3 inside the second one: 7 - 3 leaves 4.
  FreeItems(2);
  EXPECT_EQ(ItemCount(2), 0);
  EXPECT_EQ(GetControl(3), nullptr) << "the item's child went with it";
  EXPECT_EQ(ControlCount(), 4u);
  // Only the window's children go, list 2 and label 4, while the window itself stays: 4 - 2 leaves
  // 2.
  FreeChildControls(1);
  EXPECT_TRUE(GetControl(1)->children->controls.empty());
  EXPECT_EQ(GetControl(2), nullptr);
  EXPECT_EQ(ControlCount(), 2u);
  FreeControl(5);
  ASSERT_EQ(RootContainer().controls.size(), 1u);
  // -1 stands for the root container, so this frees window 1 along with everything under it.
  FreeChildControls(-1);
  EXPECT_TRUE(RootContainer().controls.empty());
  EXPECT_EQ(ControlCount(), 0u);
  FreeControl(1);  // already gone: nothing happens
}

TEST_F(Controls, AContainerHeldByAWalkOutlivesItsFreedOwner) {
  CreateControl(1, u"Window", u"");
  PushContext(1, 0);
  CreateControl(2, u"Label", u"");
  // Copying the shared_ptr keeps the container object alive after its owning window is freed.
  std::shared_ptr<ControlContainer> held = GetControl(1)->children;
  int64_t changes = held->changes;
  FreeControl(1);
  EXPECT_TRUE(held->controls.empty());
  EXPECT_EQ(held->owner, nullptr);
  // Freeing the owner empties the held container, clears its owner, and raises its change counter,
  // so anything walking it can see that it changed.
  EXPECT_GT(held->changes, changes);
  // The context stack still holds it too: creation there is harmless, and popping returns to the root.
  Control* stray = CreateControl(3, u"Label", u"");
  ASSERT_NE(stray, nullptr);
  // The pop succeeds because the orphaned container is still on the stack above the root.
  EXPECT_TRUE(PopContext());
  FreeControl(3);
  EXPECT_EQ(ControlCount(), 0u);
}

TEST_F(Controls, ItemsGoWhereTheirPositionSays) {
  CreateControl(2, u"List", u"");
  struct Step {
    int64_t position;
    const char* label;
    int64_t index;
    const char* labels;
  } steps[] = {
      {-1, "a", 0, "a"},       {-1, "b", 1, "a,b"},         {-1, "c", 2, "a,b,c"},
      {0, "front", 0, "front,a,b,c"}, {7, "end", 4, "front,a,b,c,end"}, {2, "mid", 2, "front,a,mid,b,c,end"},
      {6, "six", 6, "front,a,mid,b,c,end,six"},
  };
  // Position -1 appends, a position inside the list inserts before that index, and one past the
  // end appends; the return value is the index the item actually got, for example 7 with four
  // items gives 4.
  for (const Step& s : steps) {
    // The label is wrapped in single quotes so the parameter text is a string literal.
    EXPECT_EQ(AddItem(2, s.position, U(std::string("'") + s.label + "'")), s.index) << s.label;
    EXPECT_EQ(Labels(2), s.labels);
  }
  // Removing index 1 drops "a" and moves the later items up by one.
  RemoveItem(2, 1);
  EXPECT_EQ(Labels(2), "front,mid,b,c,end,six");
  // After that removal six items remain at indices 0 to 5, so removing index 6 and index -1 both
  // leave the count at 6.
  RemoveItem(2, 6);
  RemoveItem(2, -1);
  EXPECT_EQ(ItemCount(2), 6);
  Control* item = GetItem(2, 2);
  ASSERT_NE(item, nullptr);
  EXPECT_EQ(ItemIndexOf(*item), 2);
  // Each item has its own control number from the fresh range, points to its owning list, and uses
  // the owner type's item_design as its type.
  EXPECT_GT(item->number, 65535);
  EXPECT_EQ(item->owner, GetControl(2));
  EXPECT_EQ(item->type, GetControl(2)->type->item_design.get());
  // A control that is not an item has index -1.
  EXPECT_EQ(ItemIndexOf(*GetControl(2)), -1);

  // A control without items and a missing control have none.
  CreateControl(3, u"Label", u"");
  // A Label has no items, so AddItem returns -1 for it, just as it does for the missing control
  // 42.
  EXPECT_EQ(AddItem(3, -1, u"'x'"), -1);
  EXPECT_EQ(ItemCount(3), 0);
  EXPECT_EQ(ItemCount(42), 0);
  EXPECT_EQ(AddItem(42, -1, u"'x'"), -1);
}

TEST_F(Controls, ItemsReadAndWriteTheirOwnersVariablesThroughLinks) {
  CreateControl(2, u"List", u"0, 0, 'fruit'");
  // 'apple' and 7 go to the item design's Label and Count, while Mark keeps its default of 0.
  ASSERT_EQ(AddItem(2, -1, u"'apple', 7"), 0);
  Control* item = GetItem(2, 0);
  const ControlType& design = *item->type;
  EXPECT_EQ(ItemVar(2, 0, u"Label"), "apple");
  EXPECT_EQ(ItemVar(2, 0, u"Count"), "7");
  EXPECT_EQ(ItemVar(2, 0, u"Mark"), "0");
  // The item's Visible effect assigned the owner's Picked through its link.
  EXPECT_EQ(Var(2, u"Picked"), "7");
  // The owner's Text, written from outside, is what the item's scripts read.
  const Script* line = design.designs.at(u"Row").layers.at(0).text;
  // The Row layer's text is evaluated in the item's own frame, yet it reads the owner's Text
  // "fruit" through the link, together with the item's Label.
  EXPECT_EQ(A(EvaluateString(line, item->frame.get())), "fruit:apple");
  SetControlVariable(2, u"Text", u"veg");
  EXPECT_EQ(A(EvaluateString(line, item->frame.get())), "veg:apple");
  // Owner variables are not the item's own: by name they are neither read nor set on the item.
  EXPECT_EQ(ItemVar(2, 0, u"Text"), "");
  // Setting Text by name on the item does not reach the owner, whose Text stays "veg".
  SetItemVariable(2, 0, u"Text", u"ignored");
  EXPECT_EQ(Var(2, u"Text"), "veg");
  // Items added later link the same way, also when inserted in front.
  ASSERT_EQ(AddItem(2, 0, u"'pear', 3"), 0);
  // Inserting at the front runs the new item's Visible effect, so Picked now holds pear's 3.
  EXPECT_EQ(Var(2, u"Picked"), "3");
  EXPECT_EQ(A(EvaluateString(line, GetItem(2, 0)->frame.get())), "veg:pear");
  EXPECT_EQ(A(EvaluateString(line, GetItem(2, 1)->frame.get())), "veg:apple");
}

TEST_F(Controls, ItemsOfItemsKeepTheirOwnSlotsApartFromEveryLinkedOne) {
  CreateControl(2, u"Tree", u"'oak', 1");
  ASSERT_EQ(AddItem(2, -1, u"'north'"), 0);
  Control* branch = GetItem(2, 0);
  // Items of a branch are added by the branch item's own number.
  ASSERT_EQ(AddItem(branch->number, -1, u"'leaf', 5"), 0);
  ASSERT_EQ(AddItem(branch->number, -1, u"'bud', 2"), 1);
  Control* leaf = GetItem(branch->number, 0);
  EXPECT_EQ(A(GetItemVariable(branch->number, 0, u"Leaf")), "leaf");
  EXPECT_EQ(A(GetItemVariable(branch->number, 1, u"Weight")), "2");
  // 7 is leaf's 5 plus bud's 2, each written into the branch's Leaves through the link.
  EXPECT_EQ(ItemVar(2, 0, u"Leaves"), "7") << "each leaf's Visible effect wrote its branch's variable";
  EXPECT_EQ(ItemVar(2, 0, u"Branch"), "north");
  const Script* line = leaf->type->designs.at(u"Tip").layers.at(0).text;
  // The leaf's Tip text reads its branch's Branch and its own Leaf, giving "north/leaf".
  EXPECT_EQ(A(EvaluateString(line, leaf->frame.get())), "north/leaf");
  EXPECT_EQ(Var(2, u"Root"), "oak");
  EXPECT_EQ(Var(2, u"Depth"), "1");
  // Freeing the tree's control also frees its branch and the leaves below it, so nothing is left.
  FreeControl(2);
  EXPECT_EQ(ControlCount(), 0u);
}

TEST_F(Controls, VariablesAreReadAndWrittenByTheirType) {
  CreateControl(1, u"Label", u"");
  struct Case {
    const char16_t* name;
    const char16_t* text;
    const char* read;
  } cases[] = {
      {u"X", u"$1F", "31"},     {u"X", u"%101", "5"},   {u"X", u"abc", "0"}, {u"Y", u"-7", "-7"},
      {u"Size", u"0.5", "0.5"}, {u"Size", u"2", "2"},   {u"Size", u"0.1", "0.1000000015"},
      {u"Text", u"12", "12"},   {u"Text", u"", ""},
  };
  // Text is read by each variable's type: $1F gives 31 and %101 gives 5, non-numeric text sets the
  // integer X to 0, and 0.1 in the float Size reads back as the single-precision value
  // 0.1000000015.
  for (const Case& c : cases) {
    SetControlVariable(1, c.name, c.text);
    EXPECT_EQ(Var(1, c.name), c.read) << A(c.name) << " " << A(c.text);
  }
}

TEST_F(Controls, UndeclaredNamesAreNeitherSetNorRead) {
  Control* one = CreateControl(1, u"Label", u"");
  CreateControl(2, u"List", u"");
  AddItem(2, -1, u"'a'");
  ControlType* label = FindControlType(u"Label");
  size_t names = VariableCount(label->parameters);
  size_t slots = one->frame->slots.size();
  SetControlVariable(1, u"Nothing", u"5");
  SetItemVariable(2, 0, u"Nothing", u"5");
  EXPECT_EQ(Var(1, u"Nothing"), "");
  EXPECT_EQ(ItemVar(2, 0, u"Nothing"), "");
  // Writing an undeclared name must not add it to the type or add a slot to the control's frame.
  EXPECT_EQ(VariableCount(label->parameters), names) << "nothing is declared into the type";
  EXPECT_EQ(one->frame->slots.size(), slots);
  // Missing controls and items read as "" and ignore writes.
  SetControlVariable(9, u"X", u"1");
  EXPECT_EQ(Var(9, u"X"), "");
  // Index 5 is past the list's only item, so the read gives "" and the write below leaves the
  // count at 1.
  EXPECT_EQ(ItemVar(2, 5, u"Label"), "");
  SetItemVariable(2, 5, u"Label", u"x");
  EXPECT_EQ(ItemCount(2), 1);
}

TEST_F(Controls, GlobalVariablesAreDeclaredWhenNeeded) {
  SetGlobalVariable(u"Volume", u"80");
  // nullptr as the variable set reads a global; the first SetGlobalVariable declares the name.
  EXPECT_EQ(A(VariableText(nullptr, u"Volume")), "80");
  SetGlobalVariable(u"Pi", u"3");
  EXPECT_EQ(A(VariableText(nullptr, u"Pi")), "3") << "Pi is a Float";
}

TEST_F(Controls, ValuesBelongToEachControlAndItem) {
  CreateControl(1, u"Label", u"");
  CreateControl(2, u"List", u"");
  AddItem(2, -1, u"'a'");
  AddItem(2, -1, u"'b'");
  SetControlValue(1, -12);
  SetItemValue(2, 1, 99);
  EXPECT_EQ(GetControlValue(1), -12);
  // Every control and item starts with value 0; control 1's value stays apart from item values,
  // and an index past the end reads 0.
  EXPECT_EQ(GetControlValue(2), 0);
  EXPECT_EQ(GetItemValue(2, 0), 0);
  EXPECT_EQ(GetItemValue(2, 1), 99);
  EXPECT_EQ(GetItemValue(2, 2), 0);
  EXPECT_EQ(GetControlValue(8), 0);
  SetControlValue(8, 5);
  SetItemValue(2, 7, 5);
  // Writing values to the missing control 8 and the missing item 7 creates nothing: the count
  // stays at the label, the list and its two items.
  EXPECT_EQ(ControlCount(), 4u);
}

TEST_F(Controls, NewItemsStartDisabledOnlyUnderADisabledOwner) {
  Control* list = CreateControl(2, u"List", u"");
  const ControlType& rows = *list->type->item_design;
  AddItem(2, -1, u"'a'");
  // An item added under an enabled owner starts in Row; once its owner or a window above the owner
  // is disabled, new items start in GreyRow.
  EXPECT_EQ(GetItem(2, 0)->design, DesignNamed(rows, u"Row"));
  list->disabled = 1;
  AddItem(2, -1, u"'b'");
  EXPECT_EQ(GetItem(2, 1)->design, DesignNamed(rows, u"GreyRow"));
  // Under a window that is disabled, a list's new items start disabled too.
  list->disabled = 0;
  CreateControl(1, u"Window", u"");
  PushContext(1, 0);
  CreateControl(3, u"List", u"");
  PopContext();
  GetControl(1)->disabled = 1;
  AddItem(3, -1, u"'c'");
  EXPECT_EQ(GetItem(3, 0)->design, DesignNamed(rows, u"GreyRow"));

  // A type with one design shows it in every state, yet its items are not disabled by that.
  Control* strip = CreateControl(4, u"Strip", u"");
  // Strip's one design is also its disable state's design, so the control shows the same design in
  // every state; its new item still starts in Cell, not in a disabled design.
  ASSERT_EQ(strip->design, strip->type->disable.design);
  AddItem(4, -1, u"5");
  EXPECT_EQ(GetItem(4, 0)->design, DesignNamed(*strip->type->item_design, u"Cell"));
}

TEST_F(Controls, ARecordAndItsNumberAreTheSame) {
  Control* list = CreateControl(-1, u"List", u"");
  ASSERT_EQ(AddItem(list->number, -1, u"'a'"), 0);
  Control* item = GetItem(list->number, 0);
  // An item is also a control: GetControl finds it by its number, and the record-based calls and
  // the number-based calls read the same variable.
  EXPECT_EQ(GetControl(item->number), item);
  SetVariableOf(*item, u"Label", u"b");
  EXPECT_EQ(A(VariableOf(*item, u"Label")), "b");
  EXPECT_EQ(A(GetControlVariable(item->number, u"Label")), "b");
  FreeControl(item->number);
  // Freeing the item by its number removes it from its list.
  EXPECT_EQ(ItemCount(list->number), 0);
}

}  // namespace
