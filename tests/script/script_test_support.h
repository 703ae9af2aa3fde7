// Test support: a small stand-in vocabulary registered through RegisterScriptFunction, and helpers
// that compile a text and give its result or its message.
#pragma once

#include <string>
#include <string_view>

#include "platform/core/utf.h"
#include "script/script.h"

// Clears the registry and the script state, then registers the assignments, Compound, the
// conversions and a few arithmetic, comparison and list stand-ins in the real registration order.
void RegisterTestVocabulary();

// Compiles `source` as a new script (-1) with `flags`; gives the run result text of one run, or
// "error: " + ScriptErrorText() when the compilation fails.
std::string RunText(std::string_view source, int64_t flags = 0);

// The compiler's message for `source` ("" when it compiles).
std::string CompileError(std::string_view source, int64_t flags = 0);

inline std::u16string U(std::string_view text) { return Utf8ToUtf16(text); }
inline std::string A(std::u16string_view text) { return Utf16ToUtf8(text); }
