// FlattenScript: the checked tree -> one flat evaluation buffer, allocated once at its exact size.
#pragma once

#include <cstddef>
#include <memory>

#include "script/syntax.h"

struct FlatBuffer {
  std::unique_ptr<std::byte[]> bytes;
  const ScriptNode* root = nullptr;
};

// Converts the root to the requested result type first. Nodes lie in pre-order; the texts of string
// constants lie behind the nodes, in the same block.
FlatBuffer FlattenScript(CompileContext& context);

// Destroys the string constants' texts; the bytes are released by the caller's unique_ptr.
void FreeNodeTree(const ScriptNode* root);

// For every call node, the offsets of its arguments within the buffer (a development aid).
std::u16string NodeOffsetDump(const ScriptNode* root);
