// Fuzz target for the script library: the input bytes steer a generator that writes well-typed calls
// of every registered overload (nested, with extreme literals, assignments inside arguments and loops),
// so that the handlers, not only the compiler's error paths, see hostile values. Loops get a budget.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "script/evaluate.h"
#include "script/function_registry.h"
#include "script/library_table.h"
#include "script/script.h"

namespace {

class ByteSource {
 public:
  ByteSource(const uint8_t* data, size_t size) : data_(data), size_(size) {}
  uint8_t Next() { return position_ < size_ ? data_[position_++] : 0; }
  bool Empty() const { return position_ >= size_; }

 private:
  const uint8_t* data_;
  size_t size_;
  size_t position_ = 0;
};

const char16_t* const kIntegers[] = {
    u"0", u"1", u"2", u"3", u"7", u"10", u"255", u"$FFFFFF", u"$FF0000", u"16777217", u"2147483647",
    u"2147483648", u"4611686018427387904", u"9223372036854775807", u"9223372036854775808", u"-1", u"-2",
    u"-9223372036854775808", u"2000000000", u"63", u"64", u"-3000000000"};
const char16_t* const kFloats[] = {
    u"0.0", u"-0.0", u"0.5", u"1.0", u"2.5", u"-2.5", u"3.5", u"0.1", u"16777217.0",
    u"340282346638528859811704183484516925440.0", u"0.0000000001", u"(0.0 / 0.0)", u"(1.0 / 0.0)",
    u"(-1.0 / 0.0)", u"9223372036854775807.0", u"-9223372036854775808.0", u"1.5"};
const char16_t* const kTexts[] = {
    u"''", u"'a'", u"'abc'", u"'a,b,,c'", u"','", u"'::'", u"'-42abc'", u"'$FF'", u"'%101'", u"'1.5e2x'",
    u"'nan'", u"'-INFINITY'", u"' \t7'", (u"'\x02a\x1E" u"b\x03'"), u"'\x02\x03'", u"'\x02\x02x\x03\x1E'", u"'\x03'",
    u"'\x1E'", u"'\u00e4\U0001F600'", u"'9223372036854775808'", u"'1e39'", u"'\\''"};
const char16_t* const kVariables[3] = {u"a", u"b", u"c"};  // Integer, Float, String

int LetterType(char16_t letter) {
  switch (letter) {
    case u'i': case u'I': return 0;
    case u'f': case u'F': return 1;
    default: return 2;
  }
}

class Generator {
 public:
  explicit Generator(ByteSource& bytes) : bytes_(bytes) {
    for (const LibraryEntry& entry : ScriptLibraryTable()) {
      std::u16string_view signature = entry.signature;
      if (signature.empty()) continue;
      // Assignments need a variable, written below as "v = value"; `Compound` is written as ";".
      std::u16string_view name = entry.name;
      if (name.starts_with(u"Set") && name != u"SetCursor") continue;
      by_result_[LetterType(signature[0])].push_back(&entry);
    }
  }

  // An expression of type 0 Integer, 1 Float, 2 String.
  std::u16string Expression(int type, int depth) {
    uint8_t choice = bytes_.Next();
    if (depth <= 0 || bytes_.Empty() || choice < 64) return Leaf(type, choice);
    if (choice < 80) return u"(" + std::u16string(kVariables[type]) + u" = " + Expression(type, depth - 1) + u")";
    if (choice < 88 && type == 0) {
      // A sequence is an Integer 0 whatever its statements give.
      return u"(" + Expression(bytes_.Next() % 3, depth - 1) + u"; " + Expression(bytes_.Next() % 3, depth - 1) + u")";
    }
    const std::vector<const LibraryEntry*>& entries = by_result_[type];
    const LibraryEntry& entry = *entries[bytes_.Next() % entries.size()];
    std::u16string_view signature = entry.signature;
    std::u16string call = std::u16string(entry.name) + u"(";
    size_t count = 0;
    auto argument = [&](char16_t letter) {
      if (count++ > 0) call += u", ";
      int wanted = (letter == u'i' || letter == u'f' || letter == u's') ? LetterType(letter) : bytes_.Next() % 3;
      call += Expression(wanted, depth - 1);
    };
    for (size_t k = 1; k < signature.size(); ++k) {
      if (k + 1 < signature.size() && signature[k + 1] == u'_') {
        // The letter before "_" occurs any number of times beyond the one already required.
        for (int repeat = bytes_.Next() % 5; repeat > 0; --repeat) argument(signature[k]);
        break;
      }
      argument(signature[k]);
    }
    return call + u")";
  }

 private:
  std::u16string Leaf(int type, uint8_t choice) {
    if (choice % 4 == 0) return kVariables[type];
    uint8_t pick = bytes_.Next();
    if (type == 0) return kIntegers[pick % std::size(kIntegers)];
    if (type == 1) return kFloats[pick % std::size(kFloats)];
    return kTexts[pick % std::size(kTexts)];
  }

  ByteSource& bytes_;
  std::vector<const LibraryEntry*> by_result_[3];
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  // The three variables start from the same values for every input, so that a run is reproducible.
  static const Script* reset = [] {
    RegisterScriptLibrary(HostFunctions{});
    return CompileScript(-1, u"a.i = 1, b.f = 0.5, c.s = 'x'", kCompileGlobalMap | kCompileGlobalFrame);
  }();
  if (size < 1) return 0;
  ExecuteScript(reset, nullptr);
  ByteSource bytes(data, size);
  int type = bytes.Next() % 3;
  Generator generator(bytes);
  std::u16string source = generator.Expression(type, 7);

  g_script_loop_budget = 16;
  Script* script = CompileScript(-1, source, kCompileGlobalMap | kCompileGlobalFrame);
  if (script != nullptr) {
    RunScript(script, nullptr, false, 0);
    EvaluateString(script, nullptr);
    FreeScript(script->id);
  }
  g_script_loop_budget = -1;
  return 0;
}
