// ParseScript: token list -> syntax tree by operator precedence with two stacks; the tree printers.
#pragma once

#include <string>

#include "script/syntax.h"

// Sets context.root; false on a syntax error (context.error holds the message, or stays empty for a
// text without any operand, such as "()").
bool ParseScript(CompileContext& context);

// The library name of an operator's characters ("+" -> "Plus"); empty for a text that is none.
std::u16string OperatorName(std::u16string_view text);

// A one-line form of a (parsed or checked) tree: Plus(1, Times(2, 3)), literals as written in a
// script ('text' for strings). With types, every node gets ":" and its type letter.
std::u16string SyntaxTreeText(const SyntaxNode* node, bool with_types = false);

// The indented development form: " |- ", " '- ", " |  " and four blanks per level; calls and operators
// carry their precedence as "<p> ".
std::u16string SyntaxTreeDump(const SyntaxNode* node);
