// Flattening: size the tree, allocate one block, write nodes in pre-order with their argument
// addresses behind each call, and the string constants' texts at the end.
#include "script/flatten.h"

#include <new>
#include <string>

#include "script/checker.h"
#include "script/number_text.h"

namespace {

// Sizes must follow the tree exactly as FlattenNode writes it. For example, a call with two
// integer literals needs 3·sizeof(ScriptNode) + 2·sizeof(ScriptNode*) and no texts.
void Measure(const SyntaxNode* node, size_t& node_bytes, size_t& texts) {
  node_bytes += sizeof(ScriptNode);
  if (node->kind == TokenKind::Call) {
    node_bytes += node->arguments.size() * sizeof(ScriptNode*);
    for (const SyntaxNode* argument : node->arguments) Measure(argument, node_bytes, texts);
  } else if (node->kind == TokenKind::String) {
    ++texts;
  }
}

// `position` walks the node area. `next_text` walks the text area that follows it.
struct Writer {
  std::byte* position;
  std::u16string* next_text;
};

// Pre-order layout: the node, its argument pointer array right behind it, then each argument's
// subtree in turn.
const ScriptNode* FlattenNode(const SyntaxNode* syntax, Writer& writer) {
  auto* node = new (writer.position) ScriptNode{};
  writer.position += sizeof(ScriptNode);
  node->type = syntax->type;
  node->evaluate = syntax->handler;
  switch (syntax->kind) {
    case TokenKind::Integer:
      node->kind = NodeKind::IntegerConstant;
      node->value.integer = syntax->value.integer;
      break;
    case TokenKind::Float:
      node->kind = NodeKind::FloatConstant;
      // The field is zeroed first so the bytes beyond the Float are defined.
      node->value.integer = 0;
      node->value.real = syntax->value.real;
      break;
    case TokenKind::String:
      node->kind = NodeKind::StringConstant;
      // The string is constructed in place in the text area. The byte array runs no destructors,
      // so DestroyTexts must end it.
      node->value.text = new (writer.next_text++) std::u16string(syntax->text);
      break;
    case TokenKind::Identifier:
      node->kind = NodeKind::Variable;
      node->value.slot = syntax->value.integer;
      break;
    // After checking, every non-leaf node is a Call, which is the kind Measure reserved argument
    // space for.
    default: {
      node->kind = NodeKind::Call;
      size_t count = syntax->arguments.size();
      node->value.count = static_cast<int64_t>(count);
      auto** arguments = reinterpret_cast<const ScriptNode**>(writer.position);
      writer.position += count * sizeof(ScriptNode*);
      for (size_t k = 0; k < count; ++k) arguments[k] = FlattenNode(syntax->arguments[k], writer);
      break;
    }
  }
  return node;
}

void AppendOffsets(const ScriptNode* node, const std::byte* base, std::u16string& out) {
  if (node->kind != NodeKind::Call) return;
  // Each line is the call's offset, a colon, then its arguments' offsets. The first argument lies
  // at sizeof(ScriptNode) + count·sizeof(ScriptNode*) past its call.
  out += IntegerAsText(reinterpret_cast<const std::byte*>(node) - base) + u":";
  for (int64_t k = 0; k < ArgumentCount(node); ++k)
    out += u" " + IntegerAsText(reinterpret_cast<const std::byte*>(Argument(node, k)) - base);
  out += u"\n";
  for (int64_t k = 0; k < ArgumentCount(node); ++k) AppendOffsets(Argument(node, k), base, out);
}

void DestroyTexts(const ScriptNode* node) {
  if (node->kind == NodeKind::StringConstant) {
    using String = std::u16string;
    // The destructor is called explicitly because the string was placement-constructed.
    const_cast<String*>(node->value.text)->~String();
  } else if (node->kind == NodeKind::Call) {
    for (int64_t k = 0; k < ArgumentCount(node); ++k) DestroyTexts(Argument(node, k));
  }
}

}  // namespace

FlatBuffer FlattenScript(CompileContext& context) {
  FlatBuffer flat;
  if (context.root == nullptr) return flat;
  // The root conversion is inserted before measuring so its node is counted and written.
  if (context.result_type != ValueType::None)
    context.root = InsertConversion(context, context.root, context.result_type);
  size_t node_bytes = 0;
  size_t texts = 0;
  Measure(context.root, node_bytes, texts);
  // Both sizes are multiples of the string's alignment, so the text area that starts at node_bytes
  // is suitably aligned.
  static_assert(sizeof(ScriptNode) % alignof(std::u16string) == 0 && sizeof(ScriptNode*) % alignof(std::u16string) == 0);
  flat.bytes = std::make_unique<std::byte[]>(node_bytes + texts * sizeof(std::u16string));
  Writer writer{flat.bytes.get(), reinterpret_cast<std::u16string*>(flat.bytes.get() + node_bytes)};
  flat.root = FlattenNode(context.root, writer);
  return flat;
}

// This must run before the bytes are released, or the constant texts' own storage is never freed.
void FreeNodeTree(const ScriptNode* root) {
  if (root != nullptr) DestroyTexts(root);
}

std::u16string NodeOffsetDump(const ScriptNode* root) {
  std::u16string out;
  if (root != nullptr) AppendOffsets(root, reinterpret_cast<const std::byte*>(root), out);
  return out;
}
