// Script objects: the numbered scripts, the global map and frame, declarations, and CompileScript.
//
// CompileScript: number check -> parent's map / frame / link map by the flags -> lexer -> parser ->
// check -> flattening -> (run once) -> (free). A failure leaves no script behind.
#include "script/script.h"

#include <algorithm>

#include "platform/core/registry.h"
#include "platform/core/short_quote.h"
#include "script/checker.h"
#include "script/evaluate.h"
#include "script/flatten.h"
#include "script/lexer.h"
#include "script/number_text.h"
#include "script/parser.h"
#include "script/runtime.h"
#include "script/syntax.h"

namespace {

// The node buffer's texts must be destroyed before the bytes go; Script owns both.
struct ScriptRecord : Script {
  ~ScriptRecord() { FreeNodeTree(root); }
};

Registry<ScriptRecord>& Scripts() {
  static Registry<ScriptRecord> scripts;
  return scripts;
}

std::shared_ptr<VariableMap>& GlobalMapPointer() {
  static auto map = std::make_shared<VariableMap>();
  return map;
}

// The global frame is a plain static object, so that its address is fixed before any code runs; the
// scripts that share it hold a pointer that owns nothing.
VariableFrame g_global_frame_storage;

std::shared_ptr<VariableFrame>& GlobalFramePointer() {
  static std::shared_ptr<VariableFrame> frame(std::shared_ptr<VariableFrame>(), &g_global_frame_storage);
  return frame;
}

std::u16string& ErrorText() {
  static std::u16string text;
  return text;
}

// The one success marker of a script freed right after compiling: it designates no script.
Script g_freed_marker;

}  // namespace

VariableFrame* const g_global_frame = &g_global_frame_storage;

VariableMap& GlobalVariableMap() { return *GlobalMapPointer(); }
VariableFrame& GlobalFrame() { return *GlobalFramePointer(); }

const std::u16string& ScriptErrorText() { return ErrorText(); }
void SetScriptErrorText(std::u16string text) { ErrorText() = std::move(text); }

Script* GetScript(int64_t id) { return Scripts().Find(id); }

void FreeScript(int64_t id) { Scripts().Remove(id); }

void FreeScriptIfSet(int64_t id) {
  if (id != 0) FreeScript(id);
}

VariableFrame* NewVariableFrame(int64_t script_id) {
  Script* script = GetScript(script_id);
  if (script == nullptr || script->frame == nullptr) return nullptr;
  auto* frame = new VariableFrame(*script->frame);
  return frame;
}

void FreeVariableFrame(VariableFrame* frame) { delete frame; }

VariableSlot* DeclareVariable(Script* scope, std::u16string_view name, ValueType type, VariableFrame* frame,
                              ValueType* found_type) {
  VariableMap* map = scope ? scope->variables.get() : &GlobalVariableMap();
  const VariableMap* link_map = scope ? scope->link_map.get() : nullptr;
  if (scope == nullptr) frame = &GlobalFrame();
  else if (frame == nullptr) frame = scope->frame.get();
  if (map == nullptr || frame == nullptr) return nullptr;

  std::u16string key(name);
  auto it = map->find(key);
  if (it != map->end()) {
    VariableEntry& entry = it->second;
    if (type != ValueType::None && entry.type == ValueType::None) {
      // A name set by text before its declaration takes the declared type; its text becomes the value.
      entry.type = type;
    } else if (type != ValueType::None && type != entry.type) {
      ErrorText() = u"Die Variable \"" + ShortQuote(key) + u"\" wurde bereits mit einem anderen Typen " + ValueTypeLabel(entry.type) +
                    u" definiert.";
      return nullptr;
    }
  } else {
    // Only the global scope keeps a name without type; a script's map declares only typed names.
    if (type == ValueType::None && scope != nullptr) return nullptr;
    int64_t slot = static_cast<int64_t>(map->size()) + (link_map ? static_cast<int64_t>(link_map->size()) : 0);
    // A map shared by scopes with and without a link scope (the global map used by a linked script)
    // holds slots past its size; a new name never takes a slot another name already has.
    for (const auto& [other_name, other] : *map) slot = std::max(slot, other.slot + 1);
    // A link map whose own slots start after links of its own (the map of an item whose owner is an
    // item) reaches beyond its size: own names start after its highest slot.
    if (link_map)
      for (const auto& [other_name, other] : *link_map) slot = std::max(slot, other.slot + 1);
    it = map->emplace(std::move(key), VariableEntry{type, slot}).first;
  }
  const VariableEntry& entry = it->second;
  if (found_type != nullptr) *found_type = entry.type;
  // Frames only grow, so slots of other variables are never dropped.
  if (frame->slots.size() <= static_cast<size_t>(entry.slot)) frame->slots.resize(static_cast<size_t>(entry.slot) + 1);
  VariableSlot& slot = frame->slots[static_cast<size_t>(entry.slot)];
  if (slot.type == ValueType::None && entry.type != ValueType::None && !slot.text.empty()) {
    if (entry.type == ValueType::Integer) slot.value.integer = TextAsInteger(slot.text);
    else if (entry.type == ValueType::Float) slot.value.real = TextAsFloat(slot.text);
    if (entry.type != ValueType::String) slot.text.clear();
  }
  slot.type = entry.type;
  return &slot;
}

namespace {

bool NeedsParent(int64_t flags) {
  return (flags & (kCompileParentMap | kCompileParentMapCopy | kCompileLinkParent | kCompileParentFrame |
                   kCompileParentFrameCopy)) != 0;
}

}  // namespace

Script* CompileScript(int64_t id, std::u16string_view source, int64_t flags, int64_t parent_id) {
  if (!Registry<ScriptRecord>::IsCreatableNumber(id)) return nullptr;

  // Take what the parent shares before the number's old script is freed: it may be the parent.
  std::shared_ptr<VariableMap> parent_map, parent_link;
  std::shared_ptr<VariableFrame> parent_frame;
  bool has_parent = false;
  if (parent_id != -1) {
    if (Script* parent = GetScript(parent_id)) {
      has_parent = true;
      parent_map = parent->variables;
      parent_link = parent->link_map;
      parent_frame = parent->frame;
    }
  }

  auto record = std::make_unique<ScriptRecord>();
  ScriptRecord* script = record.get();
  int64_t number = Scripts().Add(id, std::move(record));
  script->id = number;
  script->flags = flags;
  if (NeedsParent(flags) && !has_parent) {
    // Sharing with a parent that does not exist would leave the script without map or frame.
    Scripts().Remove(number);
    ErrorText().clear();
    return nullptr;
  }
  if (has_parent) script->link_map = parent_link;

  if (flags & kCompileParentMap) script->variables = parent_map;
  else if (flags & kCompileParentMapCopy) script->variables = std::make_shared<VariableMap>(*parent_map);
  else if (flags & kCompileGlobalMap) script->variables = GlobalMapPointer();
  else if (flags & kCompileGlobalMapCopy) script->variables = std::make_shared<VariableMap>(GlobalVariableMap());
  else script->variables = std::make_shared<VariableMap>();

  if (flags & kCompileLinkParent) script->link_map = parent_map;

  if (flags & kCompileParentFrame) {
    script->frame = parent_frame;
  } else if (flags & kCompileParentFrameCopy) {
    script->frame = std::make_shared<VariableFrame>(*parent_frame);
  } else if (flags & kCompileGlobalFrame) {
    script->frame = GlobalFramePointer();
  } else if (flags & kCompileGlobalFrameCopy) {
    script->frame = std::make_shared<VariableFrame>(GlobalFrame());
  } else {
    script->frame = std::make_shared<VariableFrame>();
    size_t size = 0;
    if (flags & (kCompileParentMap | kCompileParentMapCopy | kCompileLinkParent)) size = parent_frame ? parent_frame->slots.size() : 0;
    else if (flags & (kCompileGlobalMap | kCompileGlobalMapCopy)) size = GlobalFrame().slots.size();
    script->frame->slots.resize(size);
  }

  CompileContext context;
  context.source = source;
  context.script = script;
  if (flags & kCompileResultInteger) context.result_type = ValueType::Integer;
  else if (flags & kCompileResultFloat) context.result_type = ValueType::Float;
  else if (flags & kCompileResultString) context.result_type = ValueType::String;

  bool ok = LexScript(context) && ParseScript(context) && CheckScript(context);
  if (ok) {
    FlatBuffer flat = FlattenScript(context);
    script->buffer = std::move(flat.bytes);
    script->root = flat.root;
  }
  ErrorText() = context.error;
  if (!ok) {
    Scripts().Remove(number);
    return nullptr;
  }
  if (flags & kCompileRunOnce) RunScript(script, nullptr, false, 0);
  if (flags & kCompileFreeAfter) {
    Scripts().Remove(number);
    return &g_freed_marker;
  }
  return script;
}

size_t ScriptCount() { return Scripts().Count(); }

void ResetScriptLanguage() {
  Scripts().Clear();
  GlobalVariableMap().clear();
  GlobalFrame().slots.clear();
  ErrorText().clear();
  g_current_frame = nullptr;
}
