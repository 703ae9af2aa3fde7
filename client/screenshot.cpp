// Screenshot names and saving.
#include "client/screenshot.h"

#include <cstdio>
#include <filesystem>

#include "client/client_session.h"
#include "client/shell_platform.h"
#include "platform/core/paths.h"

namespace {
// Beyond this many screenshots within one second something is wrong; the last name is reused.
constexpr int kMostPerSecond = 1000;
}  // namespace

// The year is folded into 0..99 even when negative: -5 gives ((-5 % 100) + 100) % 100 = 95. The
// other fields are only taken modulo 100.
std::string ScreenshotName(const LocalDateTime& time) {
  char name[80];
  std::snprintf(name, sizeof name, "%02d-%02d-%02d-%02d-%02d-%02d", ((time.year % 100) + 100) % 100,
                time.month % 100, time.day % 100, time.hour % 100, time.minute % 100, time.second % 100);
  return name;
}

std::string FreeScreenshotPath(const std::string& folder, const LocalDateTime& time) {
  const std::string stem = folder + ScreenshotName(time);
  std::string path = stem + ".png";
  // Tries "-2" through "-1000" while the file exists; if all of them exist, the "-1000" path is
  // returned anyway and that file is reused.
  for (int n = 2; n <= kMostPerSecond && FileExists(path); ++n) path = stem + "-" + std::to_string(n) + ".png";
  return path;
}

bool TakeScreenshot() {
  const std::string& folder = Session().DataFolder;
  // With no data folder there is nowhere to save, so nothing is created.
  if (folder.empty()) return false;
  std::error_code error;
  // The error_code overload reports failure instead of throwing; a folder that already exists is
  // no error.
  std::filesystem::create_directories(folder, error);
  if (error) return false;
  ShellPlatform& platform = CurrentShellPlatform();
  return platform.save_screenshot(FreeScreenshotPath(folder, platform.local_time()));
}
