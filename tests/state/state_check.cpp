// The listener that looks at every probe before and after each test and suite.
#include "tests/state/state_check.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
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

// One line per part that differs; empty when none does.
std::string Differences(const Snapshot& before, const Snapshot& after) {
  std::string report;
  for (size_t i = 0; i < Probes().size() && i < before.size() && i < after.size(); ++i) {
    if (before[i] == after[i]) continue;
    const auto [b, a] = std::mismatch(before[i].begin(), before[i].end(), after[i].begin(), after[i].end());
    const size_t at = static_cast<size_t>(b - before[i].begin());
    report += "\n  " + Probes()[i].name + ": before [" + Around(before[i], at) + "], after [" +
              Around(after[i], at) + "]";
  }
  return report;
}

// Appended after the result printer: listeners hear the end of a test in the reverse order, so a
// failure added here still belongs to the test that ends and is printed with it.
class StateCheck : public ::testing::EmptyTestEventListener {
 public:
  void OnTestSuiteStart(const ::testing::TestSuite&) override { suite_before_ = Take(); }
  void OnTestStart(const ::testing::TestInfo&) override { test_before_ = Take(); }
  void OnTestEnd(const ::testing::TestInfo& test) override {
    const std::string changed = Differences(test_before_, Take());
    if (!changed.empty())
      ADD_FAILURE() << test.test_suite_name() << "." << test.name()
                    << " left process-wide state changed:" << changed;
  }
  void OnTestSuiteEnd(const ::testing::TestSuite& suite) override {
    const std::string changed = Differences(suite_before_, Take());
    if (!changed.empty())
      ADD_FAILURE() << "The suite " << suite.name()
                    << " left process-wide state changed (in its set-up or tear-down):" << changed;
  }

 private:
  Snapshot suite_before_;
  Snapshot test_before_;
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
  std::string text;
  const auto* bytes = static_cast<const unsigned char*>(table);
  char hex[3];
  for (size_t i = 0; i < size; ++i) {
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
