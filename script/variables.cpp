// Variables by name in one scope, slot accessors, and the two quoting procedures for literals.
#include "script/variables.h"

#include "platform/core/short_quote.h"
#include "script/number_text.h"
#include "script/runtime.h"

namespace {

// A null scope selects the global map. A script whose map pointer is empty yields null, which
// every caller here treats as a scope with no variables.
const VariableMap* MapOf(const Script* scope) { return scope ? scope->variables.get() : &GlobalVariableMap(); }

// Globals always resolve in the global frame, whatever frame is passed. For a script, a non-null
// frame overrides the script's own frame.
VariableFrame* FrameOf(Script* scope, VariableFrame* frame) {
  if (scope == nullptr) return &GlobalFrame();
  return frame != nullptr ? frame : scope->frame.get();
}

}  // namespace

// Also 0 when the scope has no map at all.
int64_t VariableSlotIndex(const Script* scope, std::u16string_view name) {
  const VariableMap* map = MapOf(scope);
  if (map == nullptr) return 0;
  auto it = map->find(std::u16string(name));
  return it == map->end() ? 0 : it->second.slot;
}

VariableSlot* FindVariableSlot(Script* scope, std::u16string_view name, ValueType type, VariableFrame* frame,
                               ValueType* found_type) {
  const VariableMap* map = MapOf(scope);
  if (map == nullptr) return nullptr;
  auto it = map->find(std::u16string(name));
  if (it == map->end()) return nullptr;
  const VariableEntry& entry = it->second;
  // A type mismatch is refused in both cases. Only an entry with a concrete type sets the error
  // text; an entry typed None is refused silently.
  if (type != ValueType::None && type != entry.type) {
    if (entry.type != ValueType::None)
      SetScriptErrorText(u"Die Variable \"" + ShortQuote(name) + u"\" wurde mit einem anderen Typen " +
                         ValueTypeLabel(entry.type) + u" definiert.");
    return nullptr;
  }
  if (found_type != nullptr) *found_type = entry.type;
  // The entry's index is resolved in the chosen frame, so SlotAt decides whether it is in range.
  return SlotAt(FrameOf(scope, frame), entry.slot);
}

std::u16string VariableText(Script* scope, std::u16string_view name, VariableFrame* frame) {
  ValueType type = ValueType::None;
  const VariableSlot* slot = FindVariableSlot(scope, name, ValueType::None, frame, &type);
  // An absent or refused name gives the same empty text as an empty String variable.
  if (slot == nullptr) return {};
  switch (type) {
    case ValueType::Integer: return IntegerAsText(slot->value.integer);
    case ValueType::Float: return FloatAsText(slot->value.real);
    default: return slot->text;
  }
}

std::u16string StringVariableText(Script* scope, std::u16string_view name, VariableFrame* frame) {
  const VariableSlot* slot = FindVariableSlot(scope, name, ValueType::String, frame);
  return slot ? slot->text : std::u16string();
}

bool SetVariableText(Script* scope, std::u16string_view name, std::u16string_view text, VariableFrame* frame) {
  ValueType type = ValueType::None;
  // Type None accepts whatever type the name already has and reports it, so the text is converted
  // by that type below.
  VariableSlot* slot = DeclareVariable(scope, name, ValueType::None, frame, &type);
  if (slot == nullptr) return false;
  switch (type) {
    case ValueType::Integer: slot->value.integer = TextAsInteger(text); break;
    case ValueType::Float:
      // Zeroing the integer first leaves no stale integer bits beside the float.
      slot->value.integer = 0;
      slot->value.real = TextAsFloat(text);
      break;
    default: slot->text = std::u16string(text); break;
  }
  return true;
}

bool SetFloatVariable(Script* scope, std::u16string_view name, float value, VariableFrame* frame) {
  VariableSlot* slot = DeclareVariable(scope, name, ValueType::Float, frame);
  if (slot == nullptr) return false;
  slot->value.integer = 0;
  slot->value.real = value;
  return true;
}

std::u16string EscapeScriptString(std::u16string_view text) {
  std::u16string out;
  out.reserve(text.size());
  for (char16_t c : text) {
    // An existing backslash passes through unchanged. For example, it's becomes it\'s, while \n
    // stays an escape inside the literal.
    if (c == u'\'') out += u'\\';
    out += c;
  }
  return out;
}

std::u16string QuoteScriptLiteral(std::u16string_view text) {
  std::u16string out;
  out.reserve(text.size());
  for (char16_t c : text) {
    // Both characters gain a backslash, so a\'b becomes a\\\'b.
    if (c == u'\'' || c == u'\\') out += u'\\';
    out += c;
  }
  return out;
}

size_t VariableCount(const Script* scope) {
  const VariableMap* map = MapOf(scope);
  return map ? map->size() : 0;
}

VariableSlot* FrameSlot(VariableFrame* frame, int64_t index) { return SlotAt(frame, index); }

// The slot keeps the target frame, and value.integer now holds the target's slot index instead of
// a value.
bool SetLinkSlot(VariableFrame* frame, int64_t index, VariableFrame* target, int64_t target_index) {
  VariableSlot* slot = SlotAt(frame, index);
  if (slot == nullptr) return false;
  slot->link_frame = target;
  slot->value.integer = target_index;
  return true;
}
