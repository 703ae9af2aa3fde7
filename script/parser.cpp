// The precedence parser. Parentheses add 100 per level to the precedence of what they enclose instead
// of becoming nodes; an identifier followed by "(" is a call; "," outside parentheses and ";" make one
// sequence node per run. Flow: ParseScript walks the tokens once -> ReduceOperators builds nodes.
#include "script/parser.h"

#include <algorithm>

#include "platform/core/short_quote.h"
#include "script/number_text.h"

namespace {

struct OperatorInfo {
  std::u16string_view text;
  int64_t precedence;
  std::u16string_view name;
};

// Base precedences run from 1 to 9. A parenthesis level adds 100, a unary sign adds 10 and a call
// sits at 50 within its level, so everything inside a level stays below the next level's 100.
constexpr OperatorInfo kOperators[] = {
    {u";", 1, u"Compound"},   {u"=", 2, u"Set"},          {u"&", 3, u"And"},
    {u"|", 3, u"Or"},         {u"!", 4, u"Not"},          {u"==", 5, u"Equal"},
    {u"!=", 5, u"Unequal"},   {u"<", 5, u"Less"},         {u">", 5, u"Greater"},
    {u"<=", 5, u"LessEqual"}, {u">=", 5, u"GreaterEqual"}, {u"+", 6, u"Plus"},
    {u"-", 6, u"Minus"},      {u"*", 7, u"Times"},        {u"/", 7, u"Divide"},
    {u"^", 8, u"Power"},      {u".", 9, u"Define"},
};

// Unknown text gives 0, which ranks such an operator below every listed one at the same depth.
int64_t OperatorPrecedence(std::u16string_view text) {
  for (const auto& op : kOperators)
    if (op.text == text) return op.precedence;
  return 0;
}

std::u16string Quoted(std::u16string_view text) { return u"\"" + ShortQuote(text) + u"\""; }

// Always gives false, so callers can write `return Fail(...)`.
bool Fail(CompileContext& context, std::u16string message) {
  context.error = u"Syntaktischer Fehler: " + std::move(message);
  return false;
}

// Pops each stacked operator whose precedence is at least `precedence` and makes it an operand
// holding its top argument_count operands. Because equal precedence is popped too, operators are
// left-associative: in "1-2-3" the second "-" pops the first, giving Minus(Minus(1, 2), 3).
bool ReduceOperators(CompileContext& context, int64_t precedence) {
  while (!context.operators.empty() && context.operators.back()->precedence >= precedence) {
    SyntaxNode* op = context.operators.back();
    context.operators.pop_back();
    int64_t count = op->argument_count;
    if (count > static_cast<int64_t>(context.operands.size())) {
      if (op->kind == TokenKind::Call)
        return Fail(context, u"Fehlender Parameter zur Funktion: " + Quoted(op->text));
      return Fail(context, u"Fehlender Parameter zum Operator: " + Quoted(op->text));
    }
    // The last `count` operands, kept in left-to-right order.
    auto first = context.operands.end() - count;
    op->arguments.assign(first, context.operands.end());
    context.operands.erase(first, context.operands.end());
    int64_t depth = 0;
    // A node's depth is one more than its deepest argument, so an operand-only leaf keeps the
    // depth it already has.
    for (const SyntaxNode* argument : op->arguments) depth = std::max(depth, argument->depth);
    op->depth = depth + 1;
    if (op->depth > kMaxSyntaxDepth)
      return Fail(context, u"Der Ausdruck ist zu tief verschachtelt.");
    context.operands.push_back(op);
  }
  return true;
}

}  // namespace

std::u16string OperatorName(std::u16string_view text) {
  for (const auto& op : kOperators)
    if (op.text == text) return std::u16string(op.name);
  return {};
}

bool ParseScript(CompileContext& context) {
  int64_t depth = 0;
  bool expect_operand = true;
  const SyntaxNode* previous = nullptr;
  const auto& tokens = context.tokens;

  for (size_t index = 0; index < tokens.size(); ++index) {
    SyntaxNode* t = tokens[index];
    // The rewrite comes before the switch, so such a comma is then handled exactly like a ";"
    // operator.
    if (t->kind == TokenKind::Punctuation && t->value.integer == u',' && depth == 0) {
      // Outside parentheses a comma separates statements like ";".
      t->kind = TokenKind::Operator;
      t->value.integer = u';';
      t->text = u";";
    }
    switch (t->kind) {
      case TokenKind::Integer:
      case TokenKind::Float:
      case TokenKind::String:
      case TokenKind::Identifier:
        if (!expect_operand) return Fail(context, u"Es wird ein Operator erwartet.");
        context.operands.push_back(t);
        expect_operand = false;
        break;
      case TokenKind::Operator: {
        // Example "(1+2)*3": "+" gets 106 and ")" reduces at 100, so Plus is built before "*" (7)
        // arrives.
        t->precedence = OperatorPrecedence(t->text) + 100 * depth;
        t->argument_count = 2;
        bool sequence = t->text == u";";
        // A sign is unary at the start, after an operator, or after "(" or ",". Its +10 binds it
        // before "^": in "-2^3" the "^" (8) pops Minus first, giving Power(Minus(2), 3).
        if (t->text == u"-" || t->text == u"!") {
          bool unary = previous == nullptr || previous->kind == TokenKind::Operator ||
                       (previous->kind == TokenKind::Punctuation &&
                        (previous->value.integer == u'(' || previous->value.integer == u','));
          if (unary) {
            t->argument_count = 1;
            t->precedence += 10;
          }
        } else if (!sequence && expect_operand) {
          return Fail(context, u"Es wird ein Parameter zum Operator '" + ShortQuote(t->text) + u"' erwartet.");
        }
        if (!ReduceOperators(context, t->precedence + (sequence ? 1 : 0))) return false;
        if (sequence && !context.operators.empty() && context.operators.back()->text == u";" &&
            context.operators.back()->kind == TokenKind::Operator) {
          context.operators.back()->argument_count += 1;
        } else {
          context.operators.push_back(t);
        }
        expect_operand = true;
        break;
      }
      case TokenKind::Punctuation:
        if (t->value.integer == u'(') {
          // "(" right after an identifier that is still the top operand turns that identifier into
          // a Call. The call sits at 100*depth+50 with the depth before the increment, so the
          // matching ")" (reducing at 100*(depth+1)) leaves it stacked until a lower operator or
          // the end pops it.
          if (previous != nullptr && previous->kind == TokenKind::Identifier && !context.operands.empty() &&
              context.operands.back() == previous) {
            SyntaxNode* call = context.operands.back();
            context.operands.pop_back();
            call->kind = TokenKind::Call;
            call->precedence = 100 * depth + 50;
            // "f()" gets 0 arguments, any other call starts at 1, and each comma at its level adds
            // one.
            bool empty = index + 1 >= tokens.size() ||
                         (tokens[index + 1]->kind == TokenKind::Punctuation && tokens[index + 1]->value.integer == u')');
            call->argument_count = empty ? 0 : 1;
            context.operators.push_back(call);
          }
          ++depth;
          expect_operand = true;
        } else if (t->value.integer == u',') {
          // Closes the current argument by reducing everything inside this parenthesis level, then
          // counts one more argument for the operator left on top.
          if (!ReduceOperators(context, 100 * depth)) return false;
          if (!context.operators.empty()) context.operators.back()->argument_count += 1;
          expect_operand = true;
        } else {  // ')'
          if (!ReduceOperators(context, 100 * depth)) return false;
          // Reduces before decrementing, so only operators of the level being closed are popped.
          if (--depth < 0) return Fail(context, u"Zu viele geschlossene Klammern.");
          expect_operand = false;
        }
        break;
      case TokenKind::Call:
        break;
    }
    previous = t;
  }
  // Precedence 0 pops every stacked operator.
  if (!ReduceOperators(context, 0)) return false;
  if (depth > 0) return Fail(context, u"Eine oder mehrere runde Klammern wurde nicht geschlossen.");
  // No operand gives false with no message, as for "()".
  if (context.operands.empty()) return false;
  context.root = context.operands.back();
  context.operands.clear();
  return true;
}

namespace {

std::u16string NodeLabel(const SyntaxNode* node) {
  switch (node->kind) {
    case TokenKind::Integer: return IntegerAsText(node->value.integer);
    case TokenKind::Float: {
      std::u16string text = FloatAsText(node->value.real);
      // A Float whose text has only digits and "-" gets ".0", so it reads back as a Float. For
      // example 3.0 prints "3" and becomes "3.0", while "+Infinity" is left unchanged.
      bool whole = std::all_of(text.begin(), text.end(), [](char16_t c) { return c == u'-' || (c >= u'0' && c <= u'9'); });
      if (whole) text += u".0";
      return text;
    }
    case TokenKind::String: return u"'" + node->text + u"'";
    case TokenKind::Operator: {
      std::u16string name = OperatorName(node->text);
      return name.empty() ? node->text : name;
    }
    default: return node->text;
  }
}

// Operators and calls are the nodes that carry arguments and a precedence.
bool IsCall(const SyntaxNode* node) { return node->kind == TokenKind::Operator || node->kind == TokenKind::Call; }

// Children under a non-last sibling are indented with " |  ", and those under the last with four
// blanks. A vertical bar therefore continues only while siblings follow.
void Dump(const SyntaxNode* node, const std::u16string& prefix, std::u16string& out) {
  for (size_t k = 0; k < node->arguments.size(); ++k) {
    const SyntaxNode* child = node->arguments[k];
    bool last = k + 1 == node->arguments.size();
    out += prefix + (last ? u" '- " : u" |- ");
    if (IsCall(child)) out += u"<" + IntegerAsText(child->precedence) + u"> ";
    out += NodeLabel(child) + u"\n";
    Dump(child, prefix + (last ? u"    " : u" |  "), out);
  }
}

}  // namespace

std::u16string SyntaxTreeText(const SyntaxNode* node, bool with_types) {
  if (node == nullptr) return {};
  std::u16string text = NodeLabel(node);
  // A node without a type shows "?".
  if (with_types) text += std::u16string(u":") + (node->type == ValueType::None ? u'?' : ValueTypeLetter(node->type));
  if (IsCall(node)) {
    text += u"(";
    for (size_t k = 0; k < node->arguments.size(); ++k) {
      if (k > 0) text += u", ";
      text += SyntaxTreeText(node->arguments[k], with_types);
    }
    text += u")";
  }
  return text;
}

std::u16string SyntaxTreeDump(const SyntaxNode* node) {
  if (node == nullptr) return {};
  std::u16string out;
  if (IsCall(node)) out += u"<" + IntegerAsText(node->precedence) + u"> ";
  out += NodeLabel(node) + u"\n";
  Dump(node, u"", out);
  return out;
}
