#include "tests/state/platform_core_probes.h"

#include <unistd.h>

#include <algorithm>
#include <clocale>
#include <string>
#include <vector>

#include "platform/core/clock.h"
#include "platform/core/file_reader.h"
#include "platform/core/paths.h"
#include "platform/core/tcp.h"
#include "tests/state/state_check.h"

extern char** environ;

namespace {

// Every variable, sorted: the locale's (LANG, LC_*), the display, the configuration's home folders.
std::string Environment() {
  std::vector<std::string> variables;
  for (char** variable = environ; variable && *variable; ++variable) variables.emplace_back(*variable);
  std::sort(variables.begin(), variables.end());
  std::string text;
  for (const std::string& variable : variables) text += variable + "; ";
  return text;
}

std::string CLocale() {
  const char* locale = std::setlocale(LC_ALL, nullptr);
  return locale ? locale : "(none)";
}

std::string WorkingFolder() {
  std::vector<char> path(4096);
  return getcwd(path.data(), path.size()) ? path.data() : "(unknown)";
}

}  // namespace

void AddPlatformCoreStateProbes() {
  AddStateProbe("connections", [] { return std::to_string(TcpConnectionCount()); });
  AddStateProbe("the clock", [] { return AddressText(&CurrentClock()); });
  AddStateProbe("the file reader's calls", [] { return TableText(CurrentFileReaderCalls()); });
  AddStateProbe("the environment", Environment);
  AddStateProbe("the C locale", CLocale);
  AddStateProbe("the program folder", [] { return ProgramFolder(); });
  AddStateProbe("the working folder", WorkingFolder);
}
