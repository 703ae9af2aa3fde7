// The one ClientSession of the run and the offered window sizes.
#include "client/client_session.h"

#include "client/progress_window.h"
#include "client/settings_visit.h"

namespace {
ClientSession session;
WindowSizeList window_sizes;
}  // namespace

ClientSession& Session() { return session; }
WindowSizeList& WindowSizes() { return window_sizes; }

void ResetClientState() {
  session = ClientSession{};
  window_sizes.clear();
  ResetSettingsVisit();
  DropWaitingNotice();
}
