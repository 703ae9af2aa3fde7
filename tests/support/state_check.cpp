// Every test of this program fails when it leaves changed what the program's layers keep for the
// whole process, so that no test depends on the order the tests run in.
#include "tests/state/support_probes.h"
#include "tests/state/state_check.h"

namespace {

[[maybe_unused]] const bool checked = [] {
  AddSupportStateProbes();
  CheckStateAroundEveryTest();
  return true;
}();

}  // namespace
