// CheckScript: resolves names, declares variables, folds minus signs, matches overloads and inserts
// conversions; the seven semantic German messages.
#pragma once

#include "script/syntax.h"

bool CheckScript(CompileContext& context);

// The node itself when it already has `type`, else a new conversion node around it.
SyntaxNode* InsertConversion(CompileContext& context, SyntaxNode* node, ValueType type);
