// The listener that looks at every probe before and after each test and suite.
#include "tests/state/state_check.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <iterator>
#include <utility>
#include <vector>

namespace {

struct NamedProbe {
  std::string name;
  StateProbe probe;
};

std::vector<NamedProbe>& Probes() {
  static std::vector<NamedProbe> probes;
  return probes;
}

using Snapshot = std::vector<std::string>;

Snapshot Take() {
  Snapshot snapshot;
  snapshot.reserve(Probes().size());
  for (const NamedProbe& probe : Probes()) snapshot.push_back(probe.probe());
  return snapshot;
}

// The stretch around the first difference of two long descriptions, so a report shows what changed
// rather than both texts whole.
std::string Around(const std::string& text, size_t at) {
  constexpr size_t kBefore = 60, kLength = 200;
  const size_t from = at > kBefore ? at - kBefore : 0;
  std::string part = text.substr(from, kLength);
  if (from > 0) part = "..." + part;
  if (from + kLength < text.size()) part += "...";
  return part;
}

// A description made of items ("a; b; c; "), split into them.
std::vector<std::string> Items(const std::string& text) {
  std::vector<std::string> items;
  for (size_t at = 0, end; at < text.size(); at = end + 2) {
    end = text.find("; ", at);
    if (end == std::string::npos) end = text.size();
    items.push_back(text.substr(at, end - at));
  }
  std::sort(items.begin(), items.end());
  return items;
}

// The first few items of `from` that `without` lacks.
std::string Missing(const std::vector<std::string>& from, const std::vector<std::string>& without) {
  std::vector<std::string> missing;
  std::set_difference(from.begin(), from.end(), without.begin(), without.end(), std::back_inserter(missing));
  constexpr size_t kShown = 6;
  std::string text;
  for (size_t i = 0; i < missing.size() && i < kShown; ++i) text += (i ? "; " : "") + missing[i];
  if (missing.size() > kShown) text += "; ... " + std::to_string(missing.size() - kShown) + " more";
  return text;
}

// What changed in one part: for a list of items the items gone and the items new, else the stretch
// of both texts around the first difference.
std::string Change(const std::string& before, const std::string& after) {
  if (before.find("; ") != std::string::npos || after.find("; ") != std::string::npos) {
    const std::vector<std::string> old_items = Items(before), new_items = Items(after);
    return "gone [" + Missing(old_items, new_items) + "], new [" + Missing(new_items, old_items) + "]";
  }
  const auto [b, a] = std::mismatch(before.begin(), before.end(), after.begin(), after.end());
  const size_t at = static_cast<size_t>(b - before.begin());
  return "before [" + Around(before, at) + "], after [" + Around(after, at) + "]";
}

// One line per part that differs and is not already `blamed` on a test; empty when none does. Every
// part that differs is added to `blamed`.
std::string Differences(const Snapshot& before, const Snapshot& after, std::vector<bool>& blamed) {
  std::string report;
  blamed.resize(Probes().size());
  for (size_t i = 0; i < Probes().size() && i < before.size() && i < after.size(); ++i) {
    if (before[i] == after[i] || blamed[i]) continue;
    report += "\n  " + Probes()[i].name + ": " + Change(before[i], after[i]);
    blamed[i] = true;
  }
  return report;
}

// Appended after the result printer: listeners hear the end of a test in the reverse order, so a
// failure added here still belongs to the test that ends and is printed with it.
class StateCheck : public ::testing::EmptyTestEventListener {
 public:
  void OnTestSuiteStart(const ::testing::TestSuite&) override {
    suite_before_ = Take();
    blamed_in_suite_.assign(Probes().size(), false);
  }
  void OnTestStart(const ::testing::TestInfo&) override { test_before_ = Take(); }
  void OnTestEnd(const ::testing::TestInfo& test) override {
    std::vector<bool> blamed;
    const std::string changed = Differences(test_before_, Take(), blamed);
    if (!changed.empty())
      ADD_FAILURE() << test.test_suite_name() << "." << test.name()
                    << " left process-wide state changed:" << changed;
    for (size_t i = 0; i < blamed.size() && i < blamed_in_suite_.size(); ++i)
      if (blamed[i]) blamed_in_suite_[i] = true;
  }
  // What a test of the suite was already failed for is not told again.
  void OnTestSuiteEnd(const ::testing::TestSuite& suite) override {
    const std::string changed = Differences(suite_before_, Take(), blamed_in_suite_);
    if (!changed.empty())
      ADD_FAILURE() << "The suite " << suite.name()
                    << " left process-wide state changed (in its set-up or tear-down):" << changed;
  }

 private:
  Snapshot suite_before_;
  Snapshot test_before_;
  std::vector<bool> blamed_in_suite_;
};

}  // namespace

void AddStateProbe(const char* name, StateProbe probe) {
  for (const NamedProbe& known : Probes())
    if (known.name == name) return;
  Probes().push_back({name, probe});
}

void CheckStateAroundEveryTest() {
  static bool installed = false;
  if (installed) return;
  installed = true;
  ::testing::UnitTest::GetInstance()->listeners().Append(new StateCheck);
}

std::string TableText(const void* table, size_t size) {
  // One item per entry (a procedure's address), so that a report names the entries that changed.
  std::string text;
  const auto* bytes = static_cast<const unsigned char*>(table);
  char hex[3];
  for (size_t i = 0; i < size; ++i) {
    if (i % sizeof(void*) == 0) text += (i ? "; " : "") + std::to_string(i / sizeof(void*)) + "=";
    std::snprintf(hex, sizeof hex, "%02x", bytes[i]);
    text += hex;
  }
  return text;
}

std::string AddressText(const void* address) {
  char text[32];
  std::snprintf(text, sizeof text, "%p", address);
  return text;
}
