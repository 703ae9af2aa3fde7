// Script objects: numbers, the flag table choosing maps and frames, declarations, freeing.
#include "script/script.h"

#include <gtest/gtest.h>

#include "script/evaluate.h"
#include "script/variables.h"
#include "tests/script/script_test_support.h"

namespace {

// Each test starts with the test vocabulary registered and ends by resetting the script language.
// The tests rely on this clean start: DeclareVariable, for one, expects the global map to hold
// exactly one name after its first declaration.
class ScriptObjects : public ::testing::Test {
 protected:
  void SetUp() override { RegisterTestVocabulary(); }
  void TearDown() override { ResetScriptLanguage(); }
};

// A number of -1 asks for a fresh number. Explicit numbers are taken as given from 0 up to 65535,
// while 65536 and -2 are refused.
TEST_F(ScriptObjects, Numbers) {
  Script* a = CompileScript(-1, u"1", 0);
  Script* b = CompileScript(-1, u"2", 0);
  ASSERT_NE(a, nullptr);
  ASSERT_NE(b, nullptr);
  // A number picked for -1 lies above 65535, outside the range an explicit number may take.
  EXPECT_GT(a->id, 65535);
  EXPECT_NE(a->id, b->id);
  EXPECT_EQ(GetScript(a->id), a);

  SetScriptErrorText(u"before");
  // Out-of-range numbers give nullptr but set no message: the text "before", set just above,
  // survives both calls.
  EXPECT_EQ(CompileScript(65536, u"1", 0), nullptr);
  EXPECT_EQ(CompileScript(-2, u"1", 0), nullptr);
  EXPECT_EQ(A(ScriptErrorText()), "before");

  Script* five = CompileScript(5, u"5", 0);
  ASSERT_NE(five, nullptr);
  EXPECT_EQ(five->id, 5);
  EXPECT_EQ(GetScript(5), five);
  // A new compilation into 5 frees the old script, also when the new text fails.
  EXPECT_EQ(CompileScript(5, u"5 +", 0), nullptr);
  // The failed recompilation leaves number 5 empty rather than keeping the old script.
  EXPECT_EQ(GetScript(5), nullptr);
  EXPECT_EQ(A(ScriptErrorText()), "Syntaktischer Fehler: Fehlender Parameter zum Operator: \"+\"");

  // The id is copied out first because `a` must not be read once FreeScript has run.
  int64_t a_id = a->id;
  FreeScript(a_id);
  EXPECT_EQ(GetScript(a_id), nullptr);
  FreeScript(a_id);  // twice is harmless
  Script* zero = CompileScript(0, u"0", 0);
  ASSERT_NE(zero, nullptr);
  // FreeScriptIfSet with 0 frees nothing: script 0 is still found afterwards.
  FreeScriptIfSet(0);
  EXPECT_EQ(GetScript(0), zero);
  // Unused numbers look up to nullptr. So does -1, which only means "pick a number" when
  // compiling.
  EXPECT_EQ(GetScript(12345), nullptr);
  EXPECT_EQ(GetScript(-1), nullptr);
}

// Child scripts with parent 1 (a, b, c) are compiled under each flag set, with g1 and g2 as the
// global names. Reading the table: 0x100 shares the parent's map, 0x200 copies it, 0x400 makes a
// new map that links the parent's, 0x1 shares the global map and 0x2 copies it. Bits 0x1000/0x2000
// share or copy the parent's frame and 0x10/0x20 the global frame. When a parent bit and a global
// bit are both set, the parent bit wins.
TEST_F(ScriptObjects, FlagTableChoosesMapAndFrame) {
  DeclareVariable(nullptr, u"g1", ValueType::Integer);
  DeclareVariable(nullptr, u"g2", ValueType::Integer);
  Script* parent = CompileScript(1, u"a.i, b.i, c.s", 0);
  ASSERT_NE(parent, nullptr);
  // One slot for each of a, b and c; the frame sizes in the table count from these three.
  ASSERT_EQ(parent->frame->slots.size(), 3u);

  // frame_size is the child's slot count. It is 0 for a new unlinked map, because "0" declares
  // nothing, and 3 under 0x400, where the link scope's slots come first. link tells whether
  // link_map is the parent's map.
  struct Case {
    int64_t flags;
    const char* map;    // "parent", "global", "new", "copy"
    const char* frame;  // "parent", "global", "new", "copy"
    size_t frame_size;
    bool link;
  } cases[] = {
      {0, "new", "new", 0, false},
      {0x100, "parent", "new", 3, false},
      {0x200, "copy-parent", "new", 3, false},
      {0x400, "new", "new", 3, true},
      {0x1, "global", "new", 2, false},
      {0x2, "copy-global", "new", 2, false},
      {0x1100, "parent", "parent", 3, false},
      {0x2100, "parent", "copy-parent", 3, false},
      {0x11, "global", "global", 2, false},
      {0x21, "global", "copy-global", 2, false},
      {0x101, "parent", "new", 3, false},  // bit 8 before bit 0
      {0x1010, "new", "parent", 3, false},  // bit 12 before bit 4
  };
  for (const auto& c : cases) {
    Script* s = CompileScript(-1, u"0", c.flags, 1);
    ASSERT_NE(s, nullptr) << c.flags;
    // The map is classified by identity first, then by content. A copy of the parent's map has 3
    // names, a copy of the global map has 2 including g1, and anything else counts as new.
    std::string map = s->variables == parent->variables                            ? "parent"
                      : s->variables.get() == &GlobalVariableMap()                  ? "global"
                      : s->variables->size() == 3                                   ? "copy-parent"
                      : s->variables->size() == 2 && s->variables->count(u"g1") > 0 ? "copy-global"
                                                                                    : "new";
    // A copied frame can't be told from a new one by identity, and a new frame over the parent's
    // map also has 3 slots. So the copy cases are labelled from the case's own bits 0x2000 and
    // 0x20 rather than observed.
    std::string frame = s->frame == parent->frame              ? "parent"
                        : s->frame.get() == &GlobalFrame()     ? "global"
                        : c.flags & 0x2000                     ? "copy-parent"
                        : c.flags & 0x20                       ? "copy-global"
                                                               : "new";
    EXPECT_EQ(map, c.map) << std::hex << c.flags;
    EXPECT_EQ(frame, c.frame) << std::hex << c.flags;
    EXPECT_EQ(s->frame->slots.size(), c.frame_size) << std::hex << c.flags;
    EXPECT_EQ(s->link_map == parent->variables, c.link) << std::hex << c.flags;
    // Each child is freed before the next case, so the cases do not see each other's scripts.
    FreeScript(s->id);
  }
  // The parent's own shared parts are untouched by freeing the children.
  EXPECT_EQ(parent->variables->size(), 3u);
  // Still just g1 and g2: no child declared into the global map.
  EXPECT_EQ(GlobalVariableMap().size(), 2u);
}

// Flags that need a parent fail when none is usable. 0x1100 (parent map and frame) is tried with
// parent -1, and 0x400 (link) with 77, a number no script holds in this test.
TEST_F(ScriptObjects, ParentFlagsWithoutParentFail) {
  EXPECT_EQ(CompileScript(-1, u"1", 0x1100, -1), nullptr);
  EXPECT_EQ(CompileScript(-1, u"1", 0x400, 77), nullptr);
  EXPECT_NE(CompileScript(-1, u"1", 0x100000, 77), nullptr);  // a parent nobody needs is ignored
}

// The child shares script 1's map and frame through 0x1100, so after script 1 is freed the child
// still reads a.
TEST_F(ScriptObjects, SharingOutlivesTheParent) {
  Script* parent = CompileScript(1, u"a.i = 4", 0x100000);
  ASSERT_NE(parent, nullptr);
  Script* child = CompileScript(2, u"a + 1", 0x1100 | kCompileResultInteger, 1);
  ASSERT_NE(child, nullptr);
  FreeScript(1);
  // a reads 4 with no run other than the parent's compilation with 0x100000, so a + 1 gives 5.
  EXPECT_EQ(EvaluateInteger(child, nullptr), 5);
  // Compiling into the parent's own number with itself as parent takes the parts before freeing it.
  Script* again = CompileScript(2, u"a + 2", 0x1100, 2);
  ASSERT_NE(again, nullptr);
  // The new script runs a + 2 over the same shared frame where a is 4, giving "6". The parts taken
  // over from script 2 survived its freeing.
  EXPECT_EQ(A(RunScript(again, nullptr, false, 0)), "6");
}

// 0x501100 combines 0x1100 (share the parent's map and frame), the run-once bit 0x100000 and
// 0x400000. With 0x400000 the returned pointer has a null root and its id no longer looks up.
TEST_F(ScriptObjects, RunOnceAndFree) {
  Script* parent = CompileScript(1, u"w.i", 0x100000);
  ASSERT_NE(parent, nullptr);
  Script* result = CompileScript(-1, u"v.f = 2.5, w = 3", 0x501100, 1);
  ASSERT_NE(result, nullptr);
  EXPECT_EQ(A(ScriptErrorText()), "");
  EXPECT_EQ(result->root, nullptr);  // a marker only: the script is gone
  EXPECT_EQ(GetScript(result->id), nullptr);
  EXPECT_EQ(A(VariableText(parent, u"v")), "2.5");
  EXPECT_EQ(A(VariableText(parent, u"w")), "3");
  // The run declared v into the parent's shared map, so the parent's frame grew from one slot (w)
  // to two.
  EXPECT_EQ(parent->frame->slots.size(), 2u);

  // 0x500011 runs the text once against the global map and frame, then frees the script. Volume
  // stays behind as a global that a later, separate script can read.
  ASSERT_NE(CompileScript(-1, u"Volume.f = 0.5", 0x500011), nullptr);
  EXPECT_EQ(A(VariableText(nullptr, u"Volume")), "0.5");
  EXPECT_EQ(RunText("Volume"), "0.5");

  // A failing declaration text leaves its earlier declarations but no script.
  size_t before = parent->variables->size();
  EXPECT_EQ(CompileScript(-1, u"n.i = 1, undefined", 0x501100, 1), nullptr);
  // n was declared before "undefined" failed, so the map keeps one more name even though no script
  // comes back.
  EXPECT_EQ(parent->variables->size(), before + 1);
}

// DeclareVariable hands back the existing slot for a repeated name of the same type. With
// ValueType::None it only looks the name up. A different type gives nullptr and a message.
TEST_F(ScriptObjects, DeclareVariable) {
  VariableSlot* x = DeclareVariable(nullptr, u"x", ValueType::Integer);
  ASSERT_NE(x, nullptr);
  EXPECT_EQ(x->type, ValueType::Integer);
  EXPECT_EQ(DeclareVariable(nullptr, u"x", ValueType::Integer), x);
  ValueType found = ValueType::None;
  // With None, nothing new is declared; the stored type is written to `found`.
  EXPECT_EQ(DeclareVariable(nullptr, u"x", ValueType::None, nullptr, &found), x);
  EXPECT_EQ(found, ValueType::Integer);
  EXPECT_EQ(DeclareVariable(nullptr, u"x", ValueType::Float), nullptr);
  EXPECT_EQ(A(ScriptErrorText()), "Die Variable \"x\" wurde bereits mit einem anderen Typen (Integer) definiert.");
  EXPECT_EQ(GlobalVariableMap().size(), 1u);
  EXPECT_EQ(GlobalVariableMap().at(u"x").type, ValueType::Integer);
  VariableSlot* y = DeclareVariable(nullptr, u"y", ValueType::String);
  // y is the second global, so it gets index 1 of the global frame: slots follow declaration
  // order.
  EXPECT_EQ(y, &GlobalFrame().slots[1]);

  // Own variables follow the slots of the link scope.
  Script* parent = CompileScript(1, u"a.i, b.i, c.i", 0);
  Script* item = CompileScript(2, u"0", 0x400, 1);
  ASSERT_NE(item, nullptr);
  ASSERT_NE(DeclareVariable(item, u"own", ValueType::Float), nullptr);
  // item links script 1, whose a, b and c hold slots 0 to 2, so item's own variable gets index 3
  // and its frame grows to 4 slots.
  EXPECT_EQ(VariableSlotIndex(item, u"own"), 3);
  EXPECT_EQ(item->frame->slots.size(), 4u);
  // Linked to that script, whose own slots follow links of its own, own names start after them all.
  Script* nested = CompileScript(3, u"0", 0x400, 2);
  ASSERT_NE(nested, nullptr);
  ASSERT_NE(DeclareVariable(nested, u"deep", ValueType::Integer), nullptr);
  // nested links item. item's linked slots 0 to 2 and its own slot 3 come first, so deep gets
  // index 4.
  EXPECT_EQ(VariableSlotIndex(nested, u"deep"), 4);
  // A script's map declares only typed names.
  EXPECT_EQ(DeclareVariable(parent, u"untyped", ValueType::None), nullptr);
  // The rejected untyped name is not left behind in the map.
  EXPECT_EQ(parent->variables->count(u"untyped"), 0u);

  // A frame copied before a later declaration grows when that variable is declared into it.
  VariableFrame* copy = NewVariableFrame(1);
  ASSERT_NE(copy, nullptr);
  // late goes into the parent's own frame only; the copy taken earlier stays at 3 slots.
  DeclareVariable(parent, u"late", ValueType::String);
  EXPECT_EQ(copy->slots.size(), 3u);
  // Declaring the same name and type again with the copy as target returns a slot and grows the
  // copy to 4.
  EXPECT_NE(DeclareVariable(parent, u"late", ValueType::String, copy), nullptr);
  EXPECT_EQ(copy->slots.size(), 4u);
  FreeVariableFrame(copy);
  // There is no script 999, so no frame can be copied from it.
  EXPECT_EQ(NewVariableFrame(999), nullptr);
}

// NewVariableFrame(1) copies script 1's slot types and values. The string text is a separate copy,
// so changing it in the copy leaves "abc" in the script's frame.
TEST_F(ScriptObjects, NewVariableFrameCopiesValuesAndTexts) {
  Script* s = CompileScript(1, u"i.i = 7, f.f = 1.5, t.s = 'abc'", 0x100000);
  ASSERT_NE(s, nullptr);
  VariableFrame* copy = NewVariableFrame(1);
  ASSERT_EQ(copy->slots.size(), 3u);
  EXPECT_EQ(copy->slots[0].value.integer, 7);
  // 1.5 is exactly representable as a float, so the exact comparison holds.
  EXPECT_EQ(copy->slots[1].value.real, 1.5f);
  EXPECT_EQ(copy->slots[2].type, ValueType::String);
  EXPECT_EQ(A(copy->slots[2].text), "abc");
  copy->slots[2].text = u"changed";
  EXPECT_EQ(A(s->frame->slots[2].text), "abc");
  FreeVariableFrame(copy);
}

}  // namespace

namespace {

// The global map used by a linked script holds slots past its size; names declared in it later
// without the link must not take those slots.
TEST_F(ScriptObjects, NamesDeclaredAfterALinkedGlobalDeclarationGetSlotsOfTheirOwn) {
  // Script 1's own map declares p and q in slots 0 and 1.
  ASSERT_NE(CompileScript(1, u"p.i = 1, q.i = 2", 0), nullptr);
  // x is declared into the global map while linked to script 1, so its slot follows script 1's
  // slots. It is run once with 41.
  ASSERT_NE(CompileScript(-1, u"x.i = 41", kCompileGlobalMap | kCompileGlobalFrame | kCompileLinkParent | kCompileRunOnce, 1), nullptr);
  VariableSlot* x = FindVariableSlot(nullptr, u"x", ValueType::Integer, nullptr, nullptr);
  ASSERT_NE(x, nullptr);
  ASSERT_NE(DeclareVariable(nullptr, u"y", ValueType::Integer), nullptr);
  ASSERT_NE(DeclareVariable(nullptr, u"z", ValueType::Integer), nullptr);
  EXPECT_NE(VariableSlotIndex(nullptr, u"z"), VariableSlotIndex(nullptr, u"x"));
  EXPECT_NE(VariableSlotIndex(nullptr, u"y"), VariableSlotIndex(nullptr, u"x"));
  // z is written through the global frame. The read of x below still gives 41, which shows the
  // write did not land in x's slot.
  ASSERT_NE(CompileScript(-1, u"z = 7", kCompileGlobalMap | kCompileGlobalFrame | kCompileRunOnce | kCompileFreeAfter), nullptr);
  EXPECT_EQ(EvaluateInteger(CompileScript(-1, u"x", kCompileGlobalMap | kCompileGlobalFrame | kCompileResultInteger), &GlobalFrame()), 41);
}

}  // namespace
