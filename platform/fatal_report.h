// The window that shows a fatal report; closing it ends the program. An interface so tests can record
// reports instead of ending.
#pragma once

#include <string_view>

struct FatalReportWindow {
  virtual ~FatalReportWindow() = default;
  // Shows `text` under `title` until the user closes it, then ends the program without saving
  // anything. A test fake records the report and returns.
  virtual void ShowAndEnd(std::u16string_view title, std::u16string_view text) = 0;
};

FatalReportWindow& CurrentFatalReportWindow();
void SetCurrentFatalReportWindow(FatalReportWindow* window);
