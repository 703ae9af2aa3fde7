// A fatal report window for tests: it keeps every report and returns instead of ending the program.
#pragma once

#include <string>
#include <vector>

#include "platform/fatal_report.h"

struct RecordedReport {
  std::u16string title;
  std::u16string text;
};

class RecordingReportWindow : public FatalReportWindow {
 public:
  std::vector<RecordedReport> reports;
  void ShowAndEnd(std::u16string_view title, std::u16string_view text) override {
    reports.push_back({std::u16string(title), std::u16string(text)});
  }
};

// Installs a report window while it lives and restores the previous one.
class ScopedReportWindow {
 public:
  explicit ScopedReportWindow(FatalReportWindow& window);
  ~ScopedReportWindow();
  ScopedReportWindow(const ScopedReportWindow&) = delete;
  ScopedReportWindow& operator=(const ScopedReportWindow&) = delete;

 private:
  FatalReportWindow* previous_;
};
