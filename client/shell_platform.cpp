// The platform table of the client shell and the end of the process.
#include "client/shell_platform.h"

#include <cstdio>
#include <cstdlib>

namespace {
ShellPlatform shell_platform;
}  // namespace

bool DesktopSessionAvailable() {
  for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY", "SDL_VIDEODRIVER"}) {
    const char* value = std::getenv(name);
    if (value && *value) return true;
  }
  return false;
}

ShellPlatform& CurrentShellPlatform() { return shell_platform; }

void EndProcessNow(int code) {
  std::fflush(nullptr);
  std::_Exit(code);
}

void EndProcess(int code) {
  if (shell_platform.end_process) {
    shell_platform.end_process(code);
    return;
  }
  EndProcessNow(code);
}
