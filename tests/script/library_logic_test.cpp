// Logic operators, If and While, run from script texts: truth of each type, skipped and repeated
// arguments, and NaN conditions.
#include "tests/script/library_test_helpers.h"

namespace {

TEST_F(LibraryTest, TruthOfEachTypeInAndOrXOr) {
  ExpectResults({
      {"'' & 1", "0"}, {"'a' & 2.5", "1"}, {"0.0 | ''", "0"}, {"1 & 1", "1"}, {"2 & 0.0", "0"},
      {"'x' | 0", "1"}, {"-0.0 | 0", "0"}, {"0.5 & 'a'", "1"}, {"'a' & 'b'", "1"}, {"'' | ''", "0"},
      {"XOr(1, 2)", "0"}, {"XOr(0, 'a')", "1"}, {"XOr(1, 0)", "1"}, {"XOr(0.0, 0)", "0"}, {"XOr('', 0.1)", "1"},
      {"XOr('a', 'b')", "0"}, {"XOr(0.0, 'b')", "1"}, {"And(1, 'a')", "1"}, {"Or(0, 0.0)", "0"},
  });
}

TEST_F(LibraryTest, AndOrSkipTheRightOperandXOrNever) {
  ExpectResults({
      {"x.i = 0", "0"}, {"0 & (x = 1)", "0"}, {"x", "0"}, {"1 | (x = 1)", "1"}, {"x", "0"},
      {"XOr(1, x = 5)", "0"}, {"x", "5"}, {"1 & (x = 0)", "0"}, {"x", "0"}, {"0 | (x = 2)", "1"}, {"x", "2"},
      {"s.s = ''", ""}, {"s & (x = 9)", "0"}, {"x", "2"}, {"'a' | (s = 'b')", "1"}, {"s", ""},
  });
}

TEST_F(LibraryTest, NotOfNumbers) {
  ExpectResults({{"!0", "1"}, {"!0.0", "1"}, {"!3", "0"}, {"!-0.0", "1"}, {"!0.25", "0"}, {"Not(7)", "0"}});
}

// Intended: Not of a text gives the text's own truth, not its opposite.
TEST_F(LibraryTest, NotOfTextGivesItsTruthOnPurpose) {
  ExpectResults({{"!''", "0"}, {"!'a'", "1"}, {"Not('x')", "1"}, {"Not('')", "0"}});
}

TEST_F(LibraryTest, IfEvaluatesOnlyTheChosenBranch) {
  ExpectResults({
      {"If('', 1, 2)", "2"}, {"If(0.5, 'yes', 'no')", "yes"}, {"If(0, 1.5, 2.5)", "2.5"}, {"If('a', 'b', 'c')", "b"},
      {"If(1, 2, 3.5)", "error: Semantischer Fehler: Falscher Parameter-Typ f\u00fcr die Funktion \"If()\"."},
      {"x.i = 0", "0"}, {"If(x = 1, 10, 20)", "10"}, {"x", "1"},
      {"If(1, x = 5, x = 6)", "5"}, {"x", "5"}, {"If(0, x = 7, 8)", "8"}, {"x", "5"},
      {"y.f = 0.0", "0"}, {"If(y = 0.5, y = 2.0, 0.0)", "2"}, {"If(-0.0, 'z', 'n')", "n"},
  });
}

TEST_F(LibraryTest, WhileRepeatsAndGivesZero) {
  ExpectResults({
      {"i.i = 0", "0"}, {"While(i < 10, i = i + 1)", "0"}, {"i", "10"}, {"While(0, i = 99)", "0"}, {"i", "10"},
      {"s.s = ''", ""}, {"While(Length(s) < 3, s = s + 'ab')", "0"}, {"s", "abab"},
      {"f.f = 1.0", "1"}, {"While(f < 100.0, f = f * 3.0)", "0"}, {"f", "243"},
      {"i = 3", "3"}, {"While(i, (i = i - 1; s = s + 'x'))", "0"}, {"s", "ababxxx"},
      {"While(s != '', s = Part(s, 2))", "0"}, {"s", ""}, {"i = 2", "2"}, {"While(i, i = i - 1.0)", "0"},
      {"s = 'abc'", "abc"}, {"While(s, s = Part(s, 2))", "0"}, {"s", ""}, {"f = 2.0", "2"},
      {"While(f, f = f - 0.5)", "0"}, {"f", "0"}, {"While(f, i = 5)", "0"}, {"i", "0"},
  });
}

TEST_F(LibraryTest, NaNIsFalse) {
  ExpectResults({
      {"n.f = 0.0 / 0.0", "NaN"}, {"If(n, 1, 2)", "2"}, {"!n", "1"}, {"n & 1", "0"}, {"n | 0", "0"},
      {"XOr(n, 1)", "1"}, {"i.i = 0", "0"}, {"While(n, i = i + 1)", "0"}, {"i", "0"},
  });
}

// An endless While ends when a test or the fuzzer sets a pass budget; normal runs have none.
TEST_F(LibraryTest, WhileStopsWhenThePassBudgetRunsOut) {
  g_script_loop_budget = 1000;
  ExpectResults({{"i.i = 0", "0"}, {"While(1, i = i + 1)", "0"}, {"i", "1000"}});
}

}  // namespace

namespace {

// A false and a true value of each type, as script text; the false Float is NaN.
struct TypedValue {
  char letter;
  const char* falsy;
  const char* truthy;
};
const TypedValue kValues[] = {{'i', "0", "7"}, {'f', "(0.0 / 0.0)", "0.5"}, {'s', "''", "'a'"}};

// Every And, Or and XOr overload (nine operand type pairs each) against its truth table.
TEST_F(LibraryTest, EveryLogicOverloadFollowsItsTruthTable) {
  for (const TypedValue& left : kValues) {
    for (const TypedValue& right : kValues) {
      for (int l = 0; l < 2; ++l) {
        for (int r = 0; r < 2; ++r) {
          std::string a = l ? left.truthy : left.falsy;
          std::string b = r ? right.truthy : right.falsy;
          EXPECT_EQ(RunSource("And(" + a + ", " + b + ")"), (l && r) ? "1" : "0") << a << " & " << b;
          EXPECT_EQ(RunSource("Or(" + a + ", " + b + ")"), (l || r) ? "1" : "0") << a << " | " << b;
          EXPECT_EQ(RunSource("XOr(" + a + ", " + b + ")"), (l != r) ? "1" : "0") << a << " XOr " << b;
        }
      }
    }
  }
}

// Every If overload (condition type x branch type) takes the branch its condition's truth picks, and
// every While overload (condition type x body type) runs its body while the condition holds.
TEST_F(LibraryTest, EveryIfAndWhileOverload) {
  const char* branches[3][2] = {{"1", "2"}, {"1.5", "2.5"}, {"'then'", "'else'"}};
  const char* bodies[3] = {"(n = n + 1)", "Float(n = n + 1)", "String(n = n + 1)"};
  for (int c = 0; c < 3; ++c) {
    for (int t = 0; t < 3; ++t) {
      for (int truth = 0; truth < 2; ++truth) {
        std::string condition = truth ? kValues[c].truthy : kValues[c].falsy;
        std::string source = "If(" + condition + ", " + branches[t][0] + ", " + branches[t][1] + ")";
        std::string expected = branches[t][truth ? 0 : 1];
        if (t == 2) expected = expected.substr(1, expected.size() - 2);
        EXPECT_EQ(RunSource(source), expected) << source;
      }
      // The condition holds for three passes: n counts 0, 1, 2 and stops at 3.
      const char* conditions[3] = {"3 - n", "Float(3 - n)", "Part('abc', n + 1)"};
      EXPECT_EQ(RunSource("n.i = 0"), "0");
      std::string loop = std::string("While(") + conditions[c] + ", " + bodies[t] + ")";
      EXPECT_EQ(RunSource(loop), "0") << loop;
      EXPECT_EQ(RunSource("n"), "3") << loop;
    }
  }
}

}  // namespace
