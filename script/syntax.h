// Token / SyntaxNode and the CompileContext: what the lexer, parser, check and flattening share.
#pragma once

#include <cstdint>
#include <deque>
#include <string>
#include <string_view>
#include <vector>

#include "script/node.h"

struct Script;

enum class TokenKind : int64_t {
  Integer = 1,
  Float = 2,
  String = 3,
  Operator = 4,
  Punctuation = 5,
  Identifier = 6,  // after the check: a resolved variable
  Call = 8,
};

// A token of the lexer, which the parser and the check turn into a node of the syntax tree.
struct SyntaxNode {
  TokenKind kind = TokenKind::Integer;
  union {
    int64_t integer;  // Integer; Operator / Punctuation: the character code(s); variable: the slot index
    float real;       // Float
  } value{0};
  std::u16string text;  // String: the contents; Identifier: the name; Operator: the characters / name
  int64_t argument_count = 0;
  int64_t precedence = 0;
  int64_t depth = 1;  // levels of the subtree below and including this node
  std::vector<SyntaxNode*> arguments;
  ScriptHandler handler;
  ValueType type = ValueType::None;
  int64_t scope = 0;  // variable: 0 local, 1 global, 2 link
};

// Deeper syntax trees are refused, so that checking, flattening and evaluating cannot overflow the stack.
inline constexpr int64_t kMaxSyntaxDepth = 256;

struct CompileContext {
  std::u16string_view source;
  Script* script = nullptr;
  std::deque<SyntaxNode> nodes;  // owns every token and node; stable addresses
  std::vector<SyntaxNode*> tokens;
  std::vector<SyntaxNode*> operators;
  std::vector<SyntaxNode*> operands;
  SyntaxNode* root = nullptr;
  ValueType result_type = ValueType::None;
  std::u16string error;

  SyntaxNode* NewNode() { return &nodes.emplace_back(); }
};
