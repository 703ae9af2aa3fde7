// The real fatal-report window: a second window with read-only, scrollable text over the program's
// window; closing it ends the program with exit code 1, nothing saved. Without a display the report
// goes to standard error and the program ends the same way.
#pragma once

#include "platform/fatal_report.h"

// The one report window of the program.
FatalReportWindow& SystemFatalReportWindow();
// Installs SystemFatalReportWindow() as CurrentFatalReportWindow(); called once at start-up.
void InstallSystemFatalReportWindow();
