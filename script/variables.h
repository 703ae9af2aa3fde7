// Script variables by name from outside a script, slot accessors, and quoting texts for literals.
//
// Each operation works in one scope: a script's own map with a frame (null: the script's own), or,
// for a null script, the global map with the global frame. No fallback between scopes here.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "script/script.h"

// The name's slot index in the scope's map; 0 when absent.
int64_t VariableSlotIndex(const Script* scope, std::u16string_view name);

// The name's slot, or nullptr when absent, of another type (then ScriptErrorText names it) or outside
// the frame. Type None accepts any type and reports it in *found_type.
VariableSlot* FindVariableSlot(Script* scope, std::u16string_view name, ValueType type,
                               VariableFrame* frame = nullptr, ValueType* found_type = nullptr);

// The variable's value as text; empty when absent.
std::u16string VariableText(Script* scope, std::u16string_view name, VariableFrame* frame = nullptr);
// The text of a String variable; empty when absent or of another type.
std::u16string StringVariableText(Script* scope, std::u16string_view name, VariableFrame* frame = nullptr);
// Stores `text` by the variable's type (number-text rules for Integer and Float). A name the scope
// does not know: the global scope keeps it (typed by its first declaration); a script's map declares
// nothing and gives false.
bool SetVariableText(Script* scope, std::u16string_view name, std::u16string_view text,
                     VariableFrame* frame = nullptr);
// Stores a Float, declaring the name as Float when new; false on a type clash.
bool SetFloatVariable(Script* scope, std::u16string_view name, float value, VariableFrame* frame = nullptr);

// Every apostrophe becomes backslash + apostrophe; nothing else changes, so a translated "\n" still
// becomes a line break inside the literal. Only for trusted texts.
std::u16string EscapeScriptString(std::u16string_view text);
// The complete quoting for untrusted texts (player names, chat, server texts): backslashes doubled and
// apostrophes escaped, so that "'" + QuoteScriptLiteral(t) + "'" compiles to exactly t.
std::u16string QuoteScriptLiteral(std::u16string_view text);

// Slot accessors for the GUI framework.
size_t VariableCount(const Script* scope);  // entries of the scope's map
VariableSlot* FrameSlot(VariableFrame* frame, int64_t index);  // nullptr outside the frame
// Makes slot `index` of `frame` a link to slot `target_index` of `target`; false when `index` is
// outside `frame`. The link is checked on every use, so a link to a missing slot reads 0 / "".
bool SetLinkSlot(VariableFrame* frame, int64_t index, VariableFrame* target, int64_t target_index);
