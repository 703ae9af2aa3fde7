// The check that every test leaves the process-wide state as it found it: before each test (and each
// suite) every probe describes the part of the state it watches, and afterwards a part described
// differently fails that test (or that suite, for what its set-up or tear-down left) by name. A test
// program runs in any order, so what one test leaves behind is what another one starts from.
#pragma once

#include <string>
#include <type_traits>

// Describes one part of the state as text; equal texts mean the part is as it was.
using StateProbe = std::string (*)();

// Adds a probe under `name` ("the session", "animated values", ...); a name already added is kept
// as it is, so each layer's probes may add those of the layers below.
void AddStateProbe(const char* name, StateProbe probe);

// Checks every probe around every test and suite of the program. Called once, from a static
// initialiser of the test program, before its tests run; later calls do nothing.
void CheckStateAroundEveryTest();

// The bytes of a table of procedure pointers (or of any record without padding) in hexadecimal, one
// item per entry: an installed table differs from the one it replaced in at least one entry.
std::string TableText(const void* table, size_t size);
template <class Table>
std::string TableText(const Table& table) {
  static_assert(std::has_unique_object_representations_v<Table>, "the table has padding");
  return TableText(&table, sizeof table);
}
// An address, for an installed service.
std::string AddressText(const void* address);
