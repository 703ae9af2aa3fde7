// Script language against Lua 5.4: the same design-file expressions, each compiled once and evaluated
// many times, timed per evaluation. Prints both times and their ratio (Lua time / script time).
// Run: build/<folder>/bench/script_bench (five interleaved repetitions; the table takes the fastest).
//
// Sections: the expressions (script text and Lua text side by side) -> set-up of both languages ->
// one benchmark per expression and language -> a reporter that collects the times -> main, which
// prints the comparison table after Google Benchmark's own output.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <map>
#include <string>
#include <vector>

#include <lua5.4/lua.hpp>

#include "platform/core/utf.h"
#include "script/evaluate.h"
#include "script/function_registry.h"
#include "script/library_table.h"
#include "script/library_text.h"
#include "script/script.h"

namespace {

enum class Result { Integer, String };

struct Expression {
  const char* name;
  const char* script;  // evaluated in a scope that declared the variables below
  const char* lua;     // the body of a Lua function whose upvalues are those variables
  Result result;
};

// Variables of a control as a design file keeps them. Lua gets them as upvalues of its closures, its
// fastest way to reach a variable that outlives one call.
const char* const kScriptVariables =
    "x.i = 10, w.i = 800, tw.i = 120, pad.i = 8, y.i = 37, state.i = 3, hover.i = 1, pressed.i = 0,"
    "t.i = 123456, title.s = 'Quorvel lobby', row.s = 'alpha;beta;gamma;delta', i.i = 0, s.i = 0";
const char* const kLuaPrelude =
    "local x, w, tw, pad, y, state, hover, pressed = 10, 800, 120, 8, 37, 3, 1, 0\n"
    "local t, title, row, i, s = 123456, 'Quorvel lobby', 'alpha;beta;gamma;delta', 0, 0\n"
    "local sub, find, Blend = string.sub, string.find, Blend\n"
    "local function field(text, n, sep)\n"
    "  local start = 1\n"
    "  for k = 2, n do\n"
    "    local a, b = find(text, sep, start, true)\n"
    "    if not a then return '' end\n"
    "    start = b + 1\n"
    "  end\n"
    "  local a = find(text, sep, start, true)\n"
    "  return sub(text, start, (a or #text + 1) - 1)\n"
    "end\n";

const Expression kExpressions[] = {
    {"layout", "x + (w - tw) / 2 + pad * 2 - y / 4", "return x + (w - tw) // 2 + pad * 2 - y // 4", Result::Integer},
    {"layout_limit", "Limit(x + w / 3 - pad, 0, w - tw) * 2 + Max(pad, y, 16)",
     "local v = x + w // 3 - pad\n"
     "if v < 0 then v = 0 elseif v > w - tw then v = w - tw end\n"
     "return v * 2 + math.max(pad, y, 16)",
     Result::Integer},
    {"if_chain", "If(state == 1, 10, If(state == 2, 20, If(state == 3, 30, 40))) + If(pressed, 2, If(hover, 1, 0))",
     "local a\n"
     "if state == 1 then a = 10 elseif state == 2 then a = 20 elseif state == 3 then a = 30 else a = 40 end\n"
     "local b\n"
     "if pressed ~= 0 then b = 2 elseif hover ~= 0 then b = 1 else b = 0 end\n"
     "return a + b",
     Result::Integer},
    {"blend_time", "Blend($FF0000, $0000FF, Float(Mod(t, 1000)) / 1000.0)",
     "return Blend(0xFF0000, 0x0000FF, (t % 1000) / 1000.0)", Result::Integer},
    {"text", "Part(title, 2, 5) + ': ' + StringField(row, 3, ';')",
     "return sub(title, 2, 6) .. ': ' .. field(row, 3, ';')", Result::String},
    {"text_length", "Length(title) + Length(StringField(row, 2, ';')) * 2",
     "return #title + #field(row, 2, ';') * 2", Result::Integer},
    {"while_loop", "i = 0, s = 0, While(i < 10, (s = s + i; i = i + 1))",
     "i = 0 s = 0 while i < 10 do s = s + i i = i + 1 end return 0", Result::Integer},
};

// --- Set-up ---------------------------------------------------------------------------------------

// Blend as the host would offer it to Lua: a C function with the script library's arithmetic.
int LuaBlend(lua_State* state) {
  lua_Integer colour1 = luaL_checkinteger(state, 1);
  lua_Integer colour2 = luaL_checkinteger(state, 2);
  double factor = luaL_checknumber(state, 3);
  lua_pushinteger(state, BlendColours(colour1, colour2, static_cast<float>(factor)));
  return 1;
}

struct Languages {
  std::vector<Script*> scripts;
  lua_State* lua = nullptr;
  std::vector<int> lua_functions;  // registry references of the compiled closures

  Languages() {
    RegisterScriptLibrary(HostFunctions{});
    Script* variables = CompileScript(-1, Utf8ToUtf16(kScriptVariables), kCompileGlobalMap | kCompileGlobalFrame);
    if (variables == nullptr) Fail("script variables", Utf16ToUtf8(ScriptErrorText()));
    RunScript(variables, nullptr, false, 0);

    lua = luaL_newstate();
    luaL_openlibs(lua);
    lua_register(lua, "Blend", LuaBlend);
    for (const Expression& e : kExpressions) {
      Script* script = CompileScript(-1, Utf8ToUtf16(e.script), kCompileGlobalMap | kCompileGlobalFrame);
      if (script == nullptr) Fail(e.name, Utf16ToUtf8(ScriptErrorText()));
      scripts.push_back(script);
      std::string chunk = std::string(kLuaPrelude) + "return function()\n" + e.lua + "\nend\n";
      if (luaL_loadstring(lua, chunk.c_str()) != LUA_OK || lua_pcall(lua, 0, 1, 0) != LUA_OK) {
        Fail(e.name, lua_tostring(lua, -1));
      }
      lua_functions.push_back(luaL_ref(lua, LUA_REGISTRYINDEX));
    }
  }

  [[noreturn]] static void Fail(const char* what, const std::string& message) {
    std::fprintf(stderr, "script_bench: %s: %s\n", what, message.c_str());
    std::exit(1);
  }
};

Languages& Shared() {
  static Languages languages;
  return languages;
}

// --- Benchmarks -----------------------------------------------------------------------------------

void ScriptEvaluation(benchmark::State& state, size_t index) {
  const Script* script = Shared().scripts[index];
  if (kExpressions[index].result == Result::Integer) {
    for (auto _ : state) benchmark::DoNotOptimize(EvaluateInteger(script, nullptr));
  } else {
    for (auto _ : state) benchmark::DoNotOptimize(EvaluateString(script, nullptr));
  }
}

void LuaEvaluation(benchmark::State& state, size_t index) {
  lua_State* lua = Shared().lua;
  int function = Shared().lua_functions[index];
  bool text = kExpressions[index].result == Result::String;
  for (auto _ : state) {
    lua_rawgeti(lua, LUA_REGISTRYINDEX, function);
    lua_call(lua, 0, 1);
    if (text) {
      size_t length = 0;
      benchmark::DoNotOptimize(lua_tolstring(lua, -1, &length));
    } else {
      benchmark::DoNotOptimize(lua_tointeger(lua, -1));
    }
    lua_pop(lua, 1);
  }
}

// --- Comparison -----------------------------------------------------------------------------------

class CollectingReporter : public benchmark::ConsoleReporter {
 public:
  void ReportRuns(const std::vector<Run>& runs) override {
    for (const Run& run : runs) {
      if (run.run_type == Run::RT_Iteration && !run.error_occurred) {
        // With --benchmark_repetitions the fastest run counts: other load only ever slows a run.
        double time = run.GetAdjustedRealTime();
        auto [it, added] = nanoseconds_.emplace(run.benchmark_name(), time);
        if (!added && time < it->second) it->second = time;
      }
    }
    ConsoleReporter::ReportRuns(runs);
  }
  // Time per evaluation in nanoseconds, or a negative value when the benchmark did not run.
  double Nanoseconds(const std::string& name) const {
    auto it = nanoseconds_.find(name);
    return it == nanoseconds_.end() ? -1.0 : it->second;
  }

 private:
  std::map<std::string, double> nanoseconds_;
};

}  // namespace

int main(int argc, char** argv) {
  for (size_t k = 0; k < std::size(kExpressions); ++k) {
    benchmark::RegisterBenchmark((std::string("Script/") + kExpressions[k].name).c_str(), ScriptEvaluation, k);
    benchmark::RegisterBenchmark((std::string("Lua/") + kExpressions[k].name).c_str(), LuaEvaluation, k);
  }
  // Repeated, interleaved runs by default, so that both languages see the same machine load; flags
  // given on the command line come later and win.
  std::vector<char*> arguments(argv, argv + argc);
  char repetitions[] = "--benchmark_repetitions=5";
  char interleaving[] = "--benchmark_enable_random_interleaving=true";
  arguments.insert(arguments.begin() + 1, {repetitions, interleaving});
  argc = static_cast<int>(arguments.size());
  argv = arguments.data();
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  Shared();
  CollectingReporter reporter;
  reporter.SetOutputStream(&std::cout);
  reporter.SetErrorStream(&std::cerr);
  benchmark::RunSpecifiedBenchmarks(&reporter);

  std::printf("\n%-14s %14s %14s %18s\n", "expression", "script ns", "Lua 5.4 ns", "Lua / script");
  for (const Expression& e : kExpressions) {
    double script = reporter.Nanoseconds(std::string("Script/") + e.name);
    double lua = reporter.Nanoseconds(std::string("Lua/") + e.name);
    if (script <= 0 || lua <= 0) continue;
    std::printf("%-14s %14.1f %14.1f %17.2fx\n", e.name, script, lua, lua / script);
  }
  lua_close(Shared().lua);
  benchmark::Shutdown();
  return 0;
}
