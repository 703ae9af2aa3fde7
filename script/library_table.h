// The script library's registration table: every operator and function name with its overloads, in
// the order in which the compiler tries them, and the one start-up procedure that registers them.
//
// The generic handlers live in script/; the interface-bound ("host") handlers come from the GUI
// framework through HostFunctions, so that this folder never depends on it. A host handler left unset
// is replaced by a stand-in that evaluates its arguments and gives 0, 0.0 or "".
#pragma once

#include <cstddef>
#include <span>

#include "script/node.h"

struct HostFunctions {
  FloatHandler text_width = nullptr;             // TextWidth "fis"
  FloatHandler text_width_scaled = nullptr;      // TextWidth "fisf"
  FloatHandler text_height = nullptr;            // TextHeight "fis"
  FloatHandler text_height_scaled = nullptr;     // TextHeight "fisf"
  IntegerHandler get_cursor = nullptr;           // GetCursor "i"
  IntegerHandler set_cursor = nullptr;           // SetCursor "ii"
  IntegerHandler set_cursor_in_text = nullptr;   // SetCursor "iisi"
  IntegerHandler is_edit = nullptr;              // IsEdit "i"
  IntegerHandler start_edit = nullptr;           // StartEdit "is"
  IntegerHandler stop_edit = nullptr;            // StopEdit "i"
  IntegerHandler mouse_x = nullptr;              // MouseX "i"
  IntegerHandler mouse_y = nullptr;              // MouseY "i"
  IntegerHandler output_width = nullptr;         // OutputWidth "i"
  IntegerHandler output_height = nullptr;        // OutputHeight "i"
  IntegerHandler mouse_wheel = nullptr;          // MouseWheel "i"
  IntegerHandler count_items = nullptr;          // CountItems "i"
  IntegerHandler parent_x = nullptr;             // ParentX "i"
  IntegerHandler parent_y = nullptr;             // ParentY "i"
  // Called once between the generic functions and the host functions: start-up creates the design
  // loader's two empty name maps (event types, content types) there.
  void (*between_generic_and_host)() = nullptr;
};

// One registration: a generic handler, or (host set) the HostFunctions member that supplies it.
struct LibraryEntry {
  const char16_t* name;
  const char16_t* signature;
  ScriptHandler handler;
  ScriptHandler (*host)(const HostFunctions& functions);
};

// Every registration in order; position k of the sequence is entry k - 1.
std::span<const LibraryEntry> ScriptLibraryTable();
// How many leading entries are generic (the hook runs after them).
size_t GenericLibraryEntryCount();

// Registers the whole table in order with RegisterScriptFunction, once at start-up, before the first
// script is compiled.
void RegisterScriptLibrary(const HostFunctions& host);
