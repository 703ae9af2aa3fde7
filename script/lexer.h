// LexScript: source text -> token list, with the three lexical German messages.
#pragma once

#include "script/syntax.h"

// Fills context.tokens; false with context.error set on an error or when the text holds no token.
bool LexScript(CompileContext& context);
