// The handler only sets a flag: nothing else is safe inside a signal handler. The main loop reads it
// in every pass.
#include "platform/end_request.h"

#include <csignal>

namespace {

volatile std::sig_atomic_t end_requested = 0;
struct sigaction earlier {};

void OnEndSignal(int signal) {
  end_requested = 1;
  if (!(earlier.sa_flags & SA_SIGINFO) && earlier.sa_handler != SIG_DFL && earlier.sa_handler != SIG_IGN &&
      earlier.sa_handler != OnEndSignal)
    earlier.sa_handler(signal);
}

}  // namespace

void WatchEndRequests() {
  struct sigaction action {};
  action.sa_handler = OnEndSignal;
  sigemptyset(&action.sa_mask);
  action.sa_flags = SA_RESTART;
  sigaction(SIGTERM, &action, &earlier);
}

bool EndRequested() { return end_requested != 0; }
