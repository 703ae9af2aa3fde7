/*
 * Registers the window and drawing layer's probes after the core's. It also tells the core which
 * handler the video system keeps on its signals, so a signal reset to its default there is
 * reported as a change.
 */
#include "tests/state/platform_probes.h"

#include <string>

#include "platform/fatal_report.h"
#include "platform/sdl_window.h"
#include "platform/sound.h"
#include "platform/surface.h"
#include "platform/window.h"
#include "tests/state/platform_core_probes.h"
#include "tests/state/state_check.h"

void AddPlatformStateProbes() {
  AddPlatformCoreStateProbes();
  // Without this, the core treats the video system's handler as just another handler. That report
  // is the same before and after, so a test that put the default back in its place would go
  // unnoticed.
  KeepSignalHandlers(VideoSystemSignalHandler);
  AddStateProbe("the surface", [] { return AddressText(&CurrentSurface()); });
  AddStateProbe("the sound service", [] { return AddressText(&CurrentSoundService()); });
  AddStateProbe("the report window", [] { return AddressText(&CurrentFatalReportWindow()); });
  AddStateProbe("the main window", [] {
    // A closed window has no size worth comparing, so it is reported by that word alone.
    if (!MainWindowIsOpen()) return std::string("closed");
    return "open at " + std::to_string(MainWindowWidth()) + " x " + std::to_string(MainWindowHeight());
  });
}
