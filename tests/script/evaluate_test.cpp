// Running scripts: results as text, parameter passing, links, entry points, assignment.
#include "script/evaluate.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>
#include <random>

#include "script/function_registry.h"
#include "script/variables.h"
#include "tests/script/script_test_support.h"

namespace {

// Same setup as the checker fixture: test vocabulary registered before each test, the whole
// language reset after it.
class Evaluate : public ::testing::Test {
 protected:
  void SetUp() override { RegisterTestVocabulary(); }
  void TearDown() override { ResetScriptLanguage(); }
};

// Floats are single precision, so 0.1 prints as 0.1000000015. Converting a result to integer
// rounds ties to even (2.5 gives 2, 3.5 gives 4) and reads a string's leading digits ('12abc'
// gives 12). The minus binds to the literal before ^, so -2 ^ 2 is 4. Integer arithmetic wraps in
// 64 bits, and a 16-digit hex literal of all F is read as two's complement -1.
TEST_F(Evaluate, ResultsAsText) {
  struct Case {
    const char* source;
    int64_t flags;
    const char* text;
  } cases[] = {
      {"7", 0, "7"},
      {"0.1", 0, "0.1000000015"},
      {"'x'", 0, "x"},
      {"1 + 1", kCompileResultString, "2"},
      {"2.5", kCompileResultInteger, "2"},
      {"3.5", kCompileResultInteger, "4"},
      {"'12abc'", kCompileResultInteger, "12"},
      {"7", kCompileResultFloat, "7"},
      {"1 + 2 * 3", 0, "7"},
      {"(1 + 2) * 3", 0, "9"},
      {"-2 ^ 2", 0, "4"},
      {"1.0 / 0.0", 0, "+Infinity"},
      {"'a' + 'b' + 'c'", 0, "abc"},
      {"a.i = 1; b.i = a + 1", 0, "0"},
      {"a.i = 1; b.i = a + 1; b", 0, "0"},
      {"a.i = 1, a = a + 41", 0, "0"},
      {"a.i = 5", 0, "5"},
      {"t.s = 'v'", 0, "v"},
      {"If(x.i = 3, x * 2, 0)", 0, "6"},
      {"x.i = 0, While(x < 10, x = x + 1), x", kCompileResultString, "0"},
      {"List(1, 2.5, 'z')", 0, "1|2.5|z"},
      {"Max(3, 9, 4)", 0, "9"},
      {"-9223372036854775808 - 1", 0, "9223372036854775807"},
      {"$FFFFFFFFFFFFFFFF", 0, "-1"},
  };
  for (const auto& c : cases) EXPECT_EQ(RunText(c.source, c.flags), c.text) << c.source;
}

// Float to integer assignment rounds ties to even, also below zero (-2.5 gives -2), and prints
// -0.4 as 0 without sign. Infinity, NaN and values beyond the int64 range all give the int64
// minimum. Integer to float keeps 24 bits of mantissa: 16777217 ties between neighbours and goes
// to even 16777216, while 16777219 rounds to 16777220.
TEST_F(Evaluate, AssignmentRounding) {
  struct Case {
    const char* source;
    const char* text;
  } cases[] = {
      {"x.i = 2.5", "2"},
      {"x.i = 3.5", "4"},
      {"x.i = -2.5", "-2"},
      {"x.i = -0.4", "0"},
      {"x.i = 1.0 / 0.0", "-9223372036854775808"},
      {"x.i = 0.0 / 0.0", "-9223372036854775808"},
      {"x.i = 10000000000000000000.0", "-9223372036854775808"},
      {"x.f = 16777217", "16777216"},
      {"x.f = 16777219", "16777220"},
      {"x.f = -9223372036854775808", "-9223372036854775808"},
      {"s.s = String(5)", "5"},
  };
  for (const auto& c : cases) EXPECT_EQ(RunText(c.source), c.text) << c.source;
}

TEST_F(Evaluate, ParameterPassing) {
  Script* type = CompileScript(1, u"a.i, b.s, c.f", 0x100000);
  ASSERT_NE(type, nullptr);
  // The frame gets one slot per variable script 1 declared: Integer a, String b and Float c, in
  // that order.
  VariableFrame* frame = NewVariableFrame(1);

  Script* params = CompileScript(-1, u"10, 'a'", 0x201100, 1);
  ASSERT_NE(params, nullptr);
  // Literals are written into consecutive slots from the start slot given last: 10 into slot 0 and
  // 'a' into slot 1, with no result text and no error.
  EXPECT_EQ(A(RunScript(params, frame, true, 0)), "");
  EXPECT_EQ(frame->slots[0].value.integer, 10);
  EXPECT_EQ(A(frame->slots[1].text), "a");
  EXPECT_EQ(A(ScriptErrorText()), "");

  // From a later slot: 'b' into the String slot 1, then 2.5 into the Float slot 2.
  Script* later = CompileScript(-1, u"'b', 2.5", 0x201100, 1);
  RunScript(later, frame, true, 1);
  EXPECT_EQ(A(frame->slots[1].text), "b");
  EXPECT_EQ(frame->slots[2].value.real, 2.5f);

  // A mismatch stops the passing; earlier slots keep their new values.
  Script* wrong = CompileScript(-1, u"11, 12", 0x201100, 1);
  // 11 fits the Integer slot 0, but 12 meets the String slot 1, so passing stops there; the
  // message counts parameters from 1, so it names the 2nd.
  RunScript(wrong, frame, true, 0);
  EXPECT_EQ(frame->slots[0].value.integer, 11);
  EXPECT_EQ(A(frame->slots[1].text), "b");
  EXPECT_EQ(A(ScriptErrorText()), "Der 2. Parameter wurde mit einem anderen Typen (String) definiert!");
  // The 3 meets the Float slot 2 and stops with the Float message: an integer is not converted
  // into a float slot here.
  Script* floaty = CompileScript(-1, u"1, 'x', 3", 0x201100, 1);
  RunScript(floaty, frame, true, 0);
  EXPECT_EQ(A(ScriptErrorText()), "Der 3. Parameter wurde mit einem anderen Typen (Float) definiert!");

  // One literal passes one parameter; a call passes its arguments; past the frame's end it stops.
  Script* one = CompileScript(-1, u"42", 0x201100, 1);
  RunScript(one, frame, true, 0);
  EXPECT_EQ(frame->slots[0].value.integer, 42);
  Script* sum = CompileScript(-1, u"2 + 3", 0x201100, 1);
  // The error text is cleared first so the check sees only this run's message.
  SetScriptErrorText(u"");
  RunScript(sum, frame, true, 0);
  // The sum is not evaluated: its arguments 2 and 3 are passed as two parameters, 2 into slot 0
  // and then 3 failing against the String slot.
  EXPECT_EQ(frame->slots[0].value.integer, 2);
  EXPECT_EQ(A(ScriptErrorText()), "Der 2. Parameter wurde mit einem anderen Typen (String) definiert!");
  Script* none = CompileScript(-1, u"List()", 0x201100, 1);
  SetScriptErrorText(u"");
  RunScript(none, frame, true, 0);
  // List() passes no parameters, so slot 0 keeps the 2 of the previous run and no error is set.
  EXPECT_EQ(frame->slots[0].value.integer, 2);
  EXPECT_EQ(A(ScriptErrorText()), "");
  Script* tail = CompileScript(-1, u"2.0, 3, 4", 0x201100, 1);
  SetScriptErrorText(u"");
  // Starting at slot 2, 2.0 fills the Float slot and the 3 would land past the three-slot frame,
  // so passing stops without an error.
  RunScript(tail, frame, true, 2);
  EXPECT_EQ(frame->slots[2].value.real, 2.0f);
  EXPECT_EQ(A(ScriptErrorText()), "");
  FreeVariableFrame(frame);
}

TEST_F(Evaluate, IntegerParameterIntoIntegerSlotsStopsWithIntegerMessage) {
  Script* type = CompileScript(1, u"a.i, b.i", 0x100000);
  ASSERT_NE(type, nullptr);
  VariableFrame* frame = NewVariableFrame(1);
  Script* params = CompileScript(-1, u"10, 'a'", 0x201100, 1);
  RunScript(params, frame, true, 0);
  EXPECT_EQ(frame->slots[0].value.integer, 10);
  // The message names the type of the slot that refused the value, here Integer for b.
  EXPECT_EQ(A(ScriptErrorText()), "Der 2. Parameter wurde mit einem anderen Typen (Integer) definiert!");
  FreeVariableFrame(frame);
}

TEST_F(Evaluate, LinkReadsAndWritesThroughAFrame) {
  Script* control = CompileScript(1, u"Text.s = 'hello', Count.i = 3", 0x100000);
  ASSERT_NE(control, nullptr);
  Script* item = CompileScript(2, u"Own.i = 0", 0x100400, 1);
  ASSERT_NE(item, nullptr);
  // The item frame holds the two link slots first and its own Own after them, three in all.
  ASSERT_EQ(item->frame->slots.size(), 3u);
  VariableFrame* control_frame = control->frame.get();
  ASSERT_TRUE(SetLinkSlot(item->frame.get(), 0, control_frame, 0));
  ASSERT_TRUE(SetLinkSlot(item->frame.get(), 1, control_frame, 1));

  Script* read = CompileScript(-1, u"Text + String(Count)", 0x1100, 2);
  ASSERT_NE(read, nullptr);
  // Both names resolve through the links into the control frame: 'hello' and Count 3 make
  // "hello3".
  EXPECT_EQ(A(EvaluateString(read, item->frame.get())), "hello3");
  Script* write = CompileScript(-1, u"Count = Count + Own + 1; Text = 'bye'", 0x1100, 2);
  // Count becomes 3 + 0 + 1 = 4 and Text becomes 'bye', both written into the control frame, not
  // the item frame.
  ExecuteScript(write, item->frame.get());
  EXPECT_EQ(control_frame->slots[1].value.integer, 4);
  EXPECT_EQ(A(control_frame->slots[0].text), "bye");
  EXPECT_EQ(item->frame->slots[1].link_frame, control_frame);  // the link slot still names the slot
  // The link slot's integer is the index of its target slot, 1, untouched by the write of 4.
  EXPECT_EQ(item->frame->slots[1].value.integer, 1);

  // The linked frame may grow; the link follows it.
  control_frame->slots.resize(1000);
  EXPECT_EQ(A(EvaluateString(read, item->frame.get())), "bye4");

  // An unset link reads 0 / "" and ignores writes; so does a link to a missing slot.
  VariableFrame loose;
  loose.slots.resize(3);
  // With no links set, Text reads "" and Count 0, giving "0"; the write before the next read
  // changes nothing.
  EXPECT_EQ(A(EvaluateString(read, &loose)), "0");
  ExecuteScript(write, &loose);
  EXPECT_EQ(A(EvaluateString(read, &loose)), "0");
  // Index 5000 lies past the control frame's 1000 slots, so the link reads as unset.
  SetLinkSlot(&loose, 0, control_frame, 5000);
  EXPECT_EQ(A(EvaluateString(read, &loose)), "0");
  // Slot 3 is outside the loose frame's three slots, so the link is refused.
  EXPECT_FALSE(SetLinkSlot(&loose, 3, control_frame, 0));
}

TEST_F(Evaluate, EntryPointsConvertTheRootAndRestoreTheFrame) {
  Script* s = CompileScript(1, u"v.f = 2.5", 0x100000);
  ASSERT_NE(s, nullptr);
  // The float 2.5 converts to integer 2 by the same ties-to-even rounding as assignment.
  EXPECT_EQ(EvaluateInteger(s, nullptr), 2);
  EXPECT_EQ(EvaluateFloat(s, nullptr), 2.5f);
  EXPECT_EQ(A(EvaluateString(s, nullptr)), "2.5");
  EXPECT_EQ(A(RunResultText()), "2.5");
  Script* text = CompileScript(2, u"'$1F'", 0);
  // A string converts to integer with $ read as hex ('$1F' gives 31) but to float as 0.
  EXPECT_EQ(EvaluateInteger(text, nullptr), 31);
  EXPECT_EQ(EvaluateFloat(text, nullptr), 0.0f);
  Script* integer = CompileScript(3, u"16777217", 0);
  EXPECT_EQ(EvaluateFloat(integer, nullptr), 16777216.0f);
  EXPECT_EQ(EvaluateInteger(nullptr, nullptr), 0);
  EXPECT_EQ(A(EvaluateString(nullptr, nullptr)), "");
  // Every entry point accepts a null script, giving 0 or "" and doing nothing.
  EXPECT_EQ(A(RunScript(nullptr, nullptr, false, 0)), "");
  ExecuteScript(nullptr, nullptr);

  // A handler that runs another script in the middle of an evaluation gets its frame back.
  static Script* inner = nullptr;
  inner = CompileScript(4, u"q.i = 9", 0x100000);
  RegisterScriptFunction(u"RunInner", +[](const ScriptNode*) -> int64_t { return EvaluateInteger(inner, nullptr); }, u"i");
  Script* outer = CompileScript(5, u"a.i = 1, b.i = RunInner(), a + b", 0x100000);
  ASSERT_NE(outer, nullptr);
  EXPECT_EQ(A(VariableText(outer, u"b")), "9");
  // Once the nested and the outer run have ended, no frame is left current.
  EXPECT_EQ(CurrentFrame(), nullptr);
}

TEST_F(Evaluate, LoopBudgetEndsEndlessLoops) {
  g_script_loop_budget = 1000;
  // The budget stops the endless While, after which the whole expression still yields 0, as in the
  // results cases.
  EXPECT_EQ(RunText("x.i = 0, While(1, x = x + 1), x"), "0");
  g_script_loop_budget = 5;
  Script* s = CompileScript(-1, u"x.i = 0, While(1, x = x + 1)", 0x100000);
  // With a budget of 5 the body runs five times, so x ends at 5.
  EXPECT_EQ(A(VariableText(s, u"x")), "5");
  // The budget is a global, so it is set back to -1 before the next test runs.
  g_script_loop_budget = -1;
}

}  // namespace

namespace {

// A random tree of + - * over small integers, its value with 64-bit wrapping, and its text with only
// the parentheses that precedence and left grouping need.
struct Expression {
  // One of '+', '-' or '*'; a leaf holds its value in number instead.
  char op = 0;  // 0 for a number
  int64_t number = 0;
  std::unique_ptr<Expression> left, right;
};

std::unique_ptr<Expression> RandomExpression(std::mt19937& random, int depth) {
  auto e = std::make_unique<Expression>();
  // A leaf at depth 0 or by a one-in-four chance, with a value from 0 to 999; depth 6 thus bounds
  // a tree to 64 leaves.
  if (depth == 0 || random() % 4 == 0) {
    e->number = static_cast<int64_t>(random() % 1000);
    return e;
  }
  e->op = "+-*"[random() % 3];
  e->left = RandomExpression(random, depth - 1);
  e->right = RandomExpression(random, depth - 1);
  return e;
}

// Leaves get 99 so they are never parenthesised; * binds tighter (7) than + and - (6).
int Precedence(const Expression& e) { return e.op == 0 ? 99 : e.op == '*' ? 7 : 6; }

uint64_t Value(const Expression& e) {
  if (e.op == 0) return static_cast<uint64_t>(e.number);
  // Computed in uint64_t so overflow wraps modulo 2^64 without signed overflow; the caller casts
  // back to int64_t to match the script's wrapping.
  uint64_t a = Value(*e.left), b = Value(*e.right);
  return e.op == '+' ? a + b : e.op == '-' ? a - b : a * b;
}

std::string Text(const Expression& e, bool minimal) {
  if (e.op == 0) return std::to_string(e.number);
  std::string left = Text(*e.left, minimal), right = Text(*e.right, minimal);
  if (!minimal || Precedence(*e.left) < Precedence(e)) left = "(" + left + ")";
  // The right child is parenthesised also at equal precedence because operators group left: 1 - (2
  // - 3) keeps its parentheses while (1 - 2) - 3 prints as 1 - 2 - 3.
  if (!minimal || Precedence(*e.right) <= Precedence(e)) right = "(" + right + ")";
  return left + " " + e.op + " " + right;
}

TEST_F(Evaluate, RandomArithmeticFollowsPrecedenceAndGrouping) {
  // The fixed seed makes all 500 rounds the same from run to run.
  std::mt19937 random(2024);
  for (int round = 0; round < 500; ++round) {
    auto e = RandomExpression(random, 6);
    std::string expected = std::to_string(static_cast<int64_t>(Value(*e)));
    // The minimal text checks precedence and grouping, the fully parenthesised text checks the
    // arithmetic alone; both must give the same value.
    EXPECT_EQ(RunText(Text(*e, true)), expected) << Text(*e, true);
    EXPECT_EQ(RunText(Text(*e, false)), expected) << Text(*e, false);
  }
}

}  // namespace
