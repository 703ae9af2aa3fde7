// The registration table: the registry after start-up holds exactly the library's names and
// signatures in order, host functions come from the caller or from stand-ins, and the start-up hook
// runs between the generic and the host functions.
#include "tests/script/library_test_helpers.h"

#include <set>
#include <vector>

namespace {

// One script function name and its overloads in the order the registry keeps them; each pair gives
// the 1-based position of that overload in ScriptLibraryTable and its signature.
struct ExpectedName {
  const char16_t* name;
  std::vector<std::pair<int, const char16_t*>> overloads;  // position in the whole sequence, signature
};

// The vocabulary as the language defines it: by name, each overload with its position.
const std::vector<ExpectedName>& ExpectedLibrary() {
  // Built once on the first call. Names are listed in vocabulary order, not table order, and a
  // name's positions need not be adjacent. For example, Minus's fifth and sixth overloads sit at
  // positions 44 and 45, after Divide's 40 to 43, and Plus's last overload sits at 131. The test
  // therefore checks the per-name overload order and the table order separately. There are 60
  // names and 171 positions in all.
  static const std::vector<ExpectedName> expected = {
    {u"Set", {{1, u""}}},
    {u"SetGlobal", {{2, u"iii"}, {3, u"iif"}, {4, u"ffi"}, {5, u"fff"}, {6, u"sss"}}},
    {u"SetLocal", {{7, u"iii"}, {8, u"iif"}, {9, u"ffi"}, {10, u"fff"}, {11, u"sss"}}},
    {u"SetLink", {{12, u"iii"}, {13, u"iif"}, {14, u"ffi"}, {15, u"fff"}, {16, u"sss"}}},
    {u"Compound", {{17, u"i**_"}}},
    {u"Get", {{18, u"si"}}},
    {u"Integer", {{19, u"ii"}, {20, u"if"}, {21, u"is"}}},
    {u"Float", {{22, u"fi"}, {23, u"ff"}, {24, u"fs"}}},
    {u"String", {{25, u"si"}, {26, u"sf"}, {27, u"ss"}}},
    {u"Plus", {{28, u"iii"}, {29, u"fif"}, {30, u"ffi"}, {31, u"fff"}, {131, u"sss"}}},
    {u"Minus", {{32, u"iii"}, {33, u"fif"}, {34, u"ffi"}, {35, u"fff"}, {44, u"ii"}, {45, u"ff"}}},
    {u"Times", {{36, u"iii"}, {37, u"fif"}, {38, u"ffi"}, {39, u"fff"}}},
    {u"Divide", {{40, u"iii"}, {41, u"fif"}, {42, u"ffi"}, {43, u"fff"}}},
    {u"Power", {{46, u"iii"}, {47, u"fif"}, {48, u"ffi"}, {49, u"fff"}}},
    {u"Mod", {{50, u"iii"}, {51, u"fif"}, {52, u"ffi"}, {53, u"fff"}}},
    {u"Equal", {{54, u"iii"}, {55, u"iif"}, {56, u"ifi"}, {57, u"iff"}, {132, u"iss"}}},
    {u"Unequal", {{58, u"iii"}, {59, u"iif"}, {60, u"ifi"}, {61, u"iff"}, {133, u"iss"}}},
    {u"Less", {{62, u"iii"}, {63, u"iif"}, {64, u"ifi"}, {65, u"iff"}}},
    {u"Greater", {{66, u"iii"}, {67, u"iif"}, {68, u"ifi"}, {69, u"iff"}}},
    {u"LessEqual", {{70, u"iii"}, {71, u"iif"}, {72, u"ifi"}, {73, u"iff"}}},
    {u"GreaterEqual", {{74, u"iii"}, {75, u"iif"}, {76, u"ifi"}, {77, u"iff"}}},
    {u"And", {{78, u"iii"}, {79, u"iif"}, {80, u"ifi"}, {81, u"iff"}, {82, u"iis"}, {83, u"ifs"}, {84, u"isi"}, {85, u"isf"}, {86, u"iss"}}},
    {u"Or", {{87, u"iii"}, {88, u"iif"}, {89, u"ifi"}, {90, u"iff"}, {91, u"iis"}, {92, u"ifs"}, {93, u"isi"}, {94, u"isf"}, {95, u"iss"}}},
    {u"XOr", {{96, u"iii"}, {97, u"iif"}, {98, u"ifi"}, {99, u"iff"}, {100, u"iis"}, {101, u"ifs"}, {102, u"isi"}, {103, u"isf"}, {104, u"iss"}}},
    {u"Not", {{105, u"ii"}, {106, u"if"}, {107, u"is"}}},
    {u"If", {{108, u"iiii"}, {109, u"fiff"}, {110, u"siss"}, {111, u"ifii"}, {112, u"ffff"}, {113, u"sfss"}, {114, u"isii"}, {115, u"fsff"}, {116, u"ssss"}}},
    {u"Sin", {{117, u"fi"}, {118, u"ff"}}},
    {u"Cos", {{119, u"fi"}, {120, u"ff"}}},
    {u"Tan", {{121, u"fi"}, {122, u"ff"}}},
    {u"Abs", {{123, u"ii"}, {124, u"ff"}}},
    {u"Sign", {{125, u"ii"}, {126, u"ff"}}},
    {u"Max", {{127, u"iii_"}}},
    {u"Min", {{128, u"iii_"}}},
    {u"Limit", {{129, u"ffff"}, {130, u"iiii"}}},
    {u"Length", {{134, u"is"}}},
    {u"Part", {{135, u"ssi"}, {136, u"ssii"}}},
    {u"Space", {{137, u"sis"}}},
    {u"StringField", {{138, u"ssis"}}},
    {u"List", {{139, u"sS_"}}},
    {u"Count", {{140, u"is"}}},
    {u"Take", {{141, u"ssi"}}},
    {u"While", {{142, u"iii"}, {143, u"iif"}, {144, u"iis"}, {145, u"ifi"}, {146, u"iff"}, {147, u"ifs"}, {148, u"isi"}, {149, u"isf"}, {150, u"iss"}}},
    {u"Blend", {{151, u"iiif"}}},
    {u"TextWidth", {{152, u"fis"}, {153, u"fisf"}}},
    {u"TextHeight", {{154, u"fis"}, {155, u"fisf"}}},
    {u"GetCursor", {{156, u"i"}}},
    {u"SetCursor", {{157, u"ii"}, {158, u"iisi"}}},
    {u"IsEdit", {{159, u"i"}}},
    {u"StartEdit", {{160, u"is"}}},
    {u"StopEdit", {{161, u"i"}}},
    {u"MouseX", {{162, u"i"}}},
    {u"MouseY", {{163, u"i"}}},
    {u"OutputWidth", {{164, u"i"}}},
    {u"OutputHeight", {{165, u"i"}}},
    {u"MouseWheel", {{166, u"i"}}},
    {u"CountItems", {{167, u"i"}}},
    {u"Time", {{168, u"i"}}},
    {u"Debug", {{169, u"ii"}}},
    {u"ParentX", {{170, u"i"}}},
    {u"ParentY", {{171, u"i"}}},  };
  // Returns a reference to the function-local static, which lives until the program ends.
  return expected;
}

// The LibraryTest fixture has already run RegisterScriptLibrary(HostFunctions{}), so this checks
// the registry exactly as start-up leaves it.
TEST_F(LibraryTest, RegistryHoldsExactlyTheLibraryInOrder) {
  // These counts match the 60 entries and 171 positions of ExpectedLibrary, so nothing is
  // registered beyond that list.
  EXPECT_EQ(ScriptFunctionNameCount(), 60u);
  EXPECT_EQ(ScriptFunctionOverloadCount(), 171u);
  std::set<int> positions;
  for (const ExpectedName& name : ExpectedLibrary()) {
    // An unknown name gives nullptr. The ASSERT stops the test before the dereference below.
    const std::vector<FunctionOverload>* overloads = FindScriptFunction(name.name);
    ASSERT_NE(overloads, nullptr) << Utf16ToUtf8(name.name);
    ASSERT_EQ(overloads->size(), name.overloads.size()) << Utf16ToUtf8(name.name);
    // k indexes the name's own overload vector. Its order must equal the order of the pairs in
    // ExpectedLibrary, even where their table positions jump.
    for (size_t k = 0; k < overloads->size(); ++k) {
      auto [position, signature] = name.overloads[k];
      EXPECT_EQ((*overloads)[k].signature, signature) << Utf16ToUtf8(name.name) << " overload " << k;
      // Only Set, with its empty signature, has no handler.
      EXPECT_EQ((*overloads)[k].handler.IsSet(), *signature != u'\0') << Utf16ToUtf8(name.name);
      // The table registers in the order of the positions.
      ASSERT_LT(size_t(position - 1), ScriptLibraryTable().size());
      const LibraryEntry& entry = ScriptLibraryTable()[size_t(position - 1)];
      EXPECT_EQ(std::u16string(entry.name), name.name) << position;
      EXPECT_EQ(std::u16string(entry.signature), signature) << position;
      // Duplicate positions collapse in the set, so the size check below catches two overloads
      // that claim the same slot.
      positions.insert(position);
    }
  }
  // 171 distinct positions whose smallest is 1 and largest is 171 must be exactly 1..171, each
  // used once.
  EXPECT_EQ(positions.size(), 171u);
  EXPECT_EQ(*positions.begin(), 1);
  EXPECT_EQ(*positions.rbegin(), 171);
  // Define appears in parsed trees but is not a registered function. Lookup is case-sensitive, so
  // "plus" does not find Plus.
  EXPECT_EQ(FindScriptFunction(u"Define"), nullptr);
  EXPECT_EQ(FindScriptFunction(u"plus"), nullptr);
}

// Host entries are those with a non-null host factory. They carry no handler of their own. The
// factory builds one from HostFunctions, and even from an empty HostFunctions it must return a set
// handler.
TEST_F(LibraryTest, EighteenHostOverloadsEveryOneSuppliedByTheHost) {
  size_t host = 0;
  for (const LibraryEntry& entry : ScriptLibraryTable()) {
    if (entry.host == nullptr) continue;
    ++host;
    EXPECT_FALSE(entry.handler.IsSet()) << Utf16ToUtf8(entry.name);
    EXPECT_TRUE(entry.host(HostFunctions{}).IsSet()) << Utf16ToUtf8(entry.name);  // a stand-in
  }
  EXPECT_EQ(host, 18u);
  // The generic entries end with Blend at position 151. Everything after it is registered only
  // once the start-up hook has run.
  EXPECT_EQ(GenericLibraryEntryCount(), 151u);
}

// These are globals because the hook lambda captures nothing. The starting values are the opposite
// of what the test expects, so a hook that never ran leaves the test failing.
size_t g_overloads_at_hook = 0;
bool g_blend_at_hook = false;
bool g_text_width_at_hook = true;

// No fixture is used. The test clears the registry itself, registers with its own hook, and leaves
// the registry empty afterwards.
TEST(LibraryRegistration, HookRunsOnceBetweenBlendAndTextWidth) {
  ClearScriptFunctions();
  HostFunctions host;
  // Records the registry's state at the moment RegisterScriptLibrary calls the hook.
  host.between_generic_and_host = [] {
    g_overloads_at_hook = ScriptFunctionOverloadCount();
    g_blend_at_hook = FindScriptFunction(u"Blend") != nullptr;
    g_text_width_at_hook = FindScriptFunction(u"TextWidth") != nullptr;
  };
  RegisterScriptLibrary(host);
  // 151 means every generic entry, through Blend, is registered before the hook, and no host entry
  // is yet registered.
  EXPECT_EQ(g_overloads_at_hook, 151u);
  EXPECT_TRUE(g_blend_at_hook);
  EXPECT_FALSE(g_text_width_at_hook);
  // After the hook, the host entries bring the total to the full 171.
  EXPECT_EQ(ScriptFunctionOverloadCount(), 171u);
  ClearScriptFunctions();
}

// The test resets the language and clears the registry both before and after, because it registers
// with its own host handlers. Without the trailing reset, later tests could see those handlers and
// the global variables declared here.
TEST(LibraryRegistration, HostHandlersFromTheCallerAndStandIns) {
  ResetScriptLanguage();
  ClearScriptFunctions();
  HostFunctions host;
  // Host handlers receive the call's node and read their arguments by index with IntegerArgument
  // and StringArgument.
  host.mouse_x = [](const ScriptNode*) -> int64_t { return 42; };
  host.text_width = [](const ScriptNode* node) -> float {
    // For TextWidth(2, 'abc'), this gives 2 + 3 = 5.
    return static_cast<float>(IntegerArgument(node, 0)) + static_cast<float>(StringArgument(node, 1).size());
  };
  // SetCursor with three arguments reaches set_cursor_in_text and returns its third argument, so
  // SetCursor(1, 'x', 9) gives 9.
  host.set_cursor_in_text = [](const ScriptNode* node) -> int64_t { return IntegerArgument(node, 2); };
  RegisterScriptLibrary(host);
  EXPECT_EQ(RunSource("MouseX()"), "42");
  EXPECT_EQ(RunSource("TextWidth(2, 'abc')"), "5");
  EXPECT_EQ(RunSource("SetCursor(1, 'x', 9)"), "9");
  // Unset host functions give 0, 0.0 or "" and still run their arguments.
  EXPECT_EQ(RunSource("MouseY() + OutputWidth() + CountItems() + ParentX()"), "0");
  EXPECT_EQ(RunSource("TextHeight(1, 'a', 2.5)"), "0");
  // Declares x as an Integer. RunSource compiles in the global scope, so x persists into the
  // following calls.
  EXPECT_EQ(RunSource("x.i = 0"), "0");
  EXPECT_EQ(RunSource("StartEdit(String(x = 3))"), "0");
  EXPECT_EQ(RunSource("x"), "3");
  // A wrong argument count is rejected at compile time, whether or not a host handler was
  // supplied.
  EXPECT_EQ(RunSource("TextWidth(1)"),
            "error: Semantischer Fehler: Falsche Parameter-Anzahl f\u00fcr die Funktion \"TextWidth()\".");
  ResetScriptLanguage();
  ClearScriptFunctions();
}

// ExpectResults runs the cases in order, so x declared by "x.i = 0" is available to Set(x, 5) and
// the read that follows. "%" is not an operator (Mod is), and function names must match case
// exactly.
TEST_F(LibraryTest, VocabularyEdgeCases) {
  ExpectResults({
      {"Plus(1, 2)", "3"}, {"Mod(7, 3)", "1"}, {"XOr(1, 0)", "1"}, {"Max(7)", "7"}, {"List()", "\x02\x03"},
      {"7 % 3", "error: Lexikalischer Fehler: Ung\u00fcltiges Zeichen \"%\""},
      {"x.i = 0", "0"}, {"Set(x, 5)", "5"}, {"x", "5"},
      {"Max()", "error: Semantischer Fehler: Falsche Parameter-Anzahl f\u00fcr die Funktion \"Max()\"."},
      {"If(1, 2, 3.5)", "error: Semantischer Fehler: Falscher Parameter-Typ f\u00fcr die Funktion \"If()\"."},
      {"plus(1, 2)", "error: Semantischer Fehler: Die Funktion \"plus()\" ist nicht definiert."},
      {"Minus(1.5)", "-1.5"}, {"Minus(2, 1.5)", "0.5"}, {"Compound(1, 'a', 2.5)", "0"}, {"Time() >= 0", "1"},
  });
}

}  // namespace
