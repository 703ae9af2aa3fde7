// Installing the recording report window for the length of a test.
#include "platform/testing/recording_report.h"

ScopedReportWindow::ScopedReportWindow(FatalReportWindow& window)
    : previous_(&CurrentFatalReportWindow()) {
  SetCurrentFatalReportWindow(&window);
}

// The previous window may be the standard-error stand-in, which is installed by passing nullptr; the
// stand-in is never compared by address elsewhere, so reinstalling it by pointer is equivalent.
ScopedReportWindow::~ScopedReportWindow() { SetCurrentFatalReportWindow(previous_); }
