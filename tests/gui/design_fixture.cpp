// The design fixture's set-up and scratch designs.
#include "tests/gui/design_fixture.h"

#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "gui/design_resources.h"
#include "script/function_registry.h"
#include "script/library_table.h"
#include "script/script.h"

void DesignTest::SetUpTestSuite() {
  // Afresh for every suite: the control fixture's suites register the interface-bound functions too,
  // and registering again on top of them would double every overload.
  ClearScriptFunctions();
  RegisterScriptLibrary(HostFunctions{});
}

namespace {

// One folder a process: the tests of this program run side by side.
std::filesystem::path ScratchFolder() {
  return std::filesystem::path(::testing::TempDir()) / ("quorvel_designs_" + std::to_string(getpid()));
}

}  // namespace

void DesignTest::TearDown() {
  std::error_code ignored;
  std::filesystem::remove_all(ScratchFolder(), ignored);
  FreeDesign();
  ResetRootContainer();
  ResetScriptLanguage();
  GuiTest::TearDown();
}

std::string DesignTest::Fixture(std::string_view name) {
  return std::string(QV_SOURCE_DIR) + "/tests/gui/designs/" + std::string(name);
}

std::string DesignTest::WriteDesign(std::string_view xml, std::string_view name) {
  namespace fs = std::filesystem;
  fs::path folder = ScratchFolder();
  fs::create_directories(folder);
  for (const char* file : {"panel.png", "icons.png", "broken.png", "small.tf"})
    fs::copy_file(Fixture(file), folder / file, fs::copy_options::overwrite_existing);
  fs::path path = folder / std::string(name);
  std::ofstream(path, std::ios::binary) << xml;
  return path.string();
}

std::string DesignTest::Report() {
  EXPECT_LE(report.reports.size(), 1u) << "more than one report";
  return report.reports.empty() ? std::string() : A(report.reports.front().text);
}
