// Script objects: compiled scripts, variable maps and frames, compile flags, and the compiler's entry.
//
// A name lives in one of three scopes: the script's own map (local: read and written in the current
// frame), the global map (the global frame), or the script's link map (link: the current frame's slot
// at that index is a link slot naming a slot of another frame). Maps and frames are shared between a
// script and its parent as the compile flags say; sharing keeps them alive, so freeing a parent before
// its children never leaves a child with a dangling map or frame.
//
// Numbers: scripts follow the registry rule (0..65535 slots, -1 a fresh handle above 65535).
// In this interface a null Script* scope means the global scope, and a null frame the script's own.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "script/node.h"

struct VariableFrame;

struct VariableSlot {
  ValueType type = ValueType::None;
  union {
    int64_t integer;
    float real;
  } value{0};
  // A link slot names the slot value.integer of this frame; null in every other slot.
  VariableFrame* link_frame = nullptr;
  std::u16string text;
};

// A growing array of slots, one per slot index. Slots are reached by (frame, index) and every access
// checks the index, so a frame may grow while links point into it.
struct VariableFrame {
  std::vector<VariableSlot> slots;
};

struct VariableEntry {
  ValueType type = ValueType::None;
  int64_t slot = 0;
};

// Name (case-sensitive) -> type and slot index.
using VariableMap = std::unordered_map<std::u16string, VariableEntry>;

// The bits of the flag word of CompileScript.
enum CompileFlags : int64_t {
  kCompileGlobalMap = 0x1,        // the map is the global map itself
  kCompileGlobalMapCopy = 0x2,    // the map is a new copy of the global map
  kCompileGlobalFrame = 0x10,     // the frame is the global frame itself
  kCompileGlobalFrameCopy = 0x20, // the frame is a new copy of the global frame
  kCompileParentMap = 0x100,      // the map is the parent's map itself
  kCompileParentMapCopy = 0x200,  // the map is a new copy of the parent's map
  kCompileLinkParent = 0x400,     // the link map is the parent's map
  kCompileParentFrame = 0x1000,   // the frame is the parent's frame itself
  kCompileParentFrameCopy = 0x2000,
  kCompileResultInteger = 0x10000,
  kCompileResultFloat = 0x20000,
  kCompileResultString = 0x40000,
  kCompileRunOnce = 0x100000,     // run once right after compiling
  kCompileReserved = 0x200000,    // accepted, no effect
  kCompileFreeAfter = 0x400000,   // free right after compiling (and the run)
};

struct Script {
  int64_t id = 0;
  int64_t flags = 0;
  const ScriptNode* root = nullptr;       // into buffer; null when there is none
  std::unique_ptr<std::byte[]> buffer;    // the flat evaluation buffer
  std::shared_ptr<VariableMap> link_map;  // may be null
  std::shared_ptr<VariableMap> variables;
  std::shared_ptr<VariableFrame> frame;
};

// Compiles `source` under number `id` (0..65535 or -1) with `flags`, sharing with script `parent`
// (a number, or -1 for none). Gives the script, or nullptr on failure with ScriptErrorText() set (an
// id outside the rule is refused and leaves the error text alone). With kCompileFreeAfter the script
// is gone afterwards and the result is only a non-null success marker that designates no script.
Script* CompileScript(int64_t id, std::u16string_view source, int64_t flags, int64_t parent = -1);

// The script with number `id`, or nullptr.
Script* GetScript(int64_t id);
void FreeScript(int64_t id);
// As FreeScript, doing nothing for 0.
void FreeScriptIfSet(int64_t id);

// A copy of the script's frame (types, values, texts); the caller owns it and frees it with
// FreeVariableFrame. Null for an unknown script.
VariableFrame* NewVariableFrame(int64_t script_id);
void FreeVariableFrame(VariableFrame* frame);

// Declares `name` with `type` in `scope` (null: the global map and frame) and `frame` (null: the
// scope's own frame). Gives the slot, or nullptr on a type clash (the error text then names it).
// Type None finds an existing name and reports its type in *found_type.
VariableSlot* DeclareVariable(Script* scope, std::u16string_view name, ValueType type,
                              VariableFrame* frame = nullptr, ValueType* found_type = nullptr);

// The message of the last failed compilation, declaration, lookup or parameter passing.
const std::u16string& ScriptErrorText();
void SetScriptErrorText(std::u16string text);

// The global map and frame (they live for the whole run).
VariableMap& GlobalVariableMap();
VariableFrame& GlobalFrame();

// Frees every script and empties the global map and frame; the function registry stays. For tests.
void ResetScriptLanguage();
// How many scripts are alive (for tests that look for leaks).
size_t ScriptCount();
