// Every loader of a data or settings file, handed each kind of path where it expects its file: it
// loads the file itself, and refuses a pipe, a device, a folder, a file larger than its limit or one
// that grows past it, and a file it may not open, without waiting on any of them, without reading
// more than its limit and without leaving any of them open.
#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

#include "client/configuration.h"
#include "gui/design_file.h"
#include "gui/graphic.h"
#include "gui/typeface.h"
#include "gui/typeface_file.h"
#include "platform/core/utf.h"
#include "platform/openal_sound.h"
#include "platform/sound_decode.h"
#include "platform/surface.h"
#include "platform/testing/path_kinds.h"
#include "platform/testing/recording_report.h"
#include "platform/testing/recording_surface.h"
#include "platform/window.h"
#include "support/xml_document.h"
#include "tests/client/client_test_support.h"

namespace {

// The main window with its OpenGL surface, when there is a display; closed again afterwards.
class RealSurface {
 public:
  RealSurface() {
    open_ = std::getenv("DISPLAY") != nullptr && OpenMainWindow(64, 64, u"data file kinds") && OpenWindowSurface();
    if (open_) surface_ = &CurrentSurface();
  }
  ~RealSurface() {
    CloseWindowSurface();
    CloseMainWindow();
  }
  RealSurface(const RealSurface&) = delete;
  RealSurface& operator=(const RealSurface&) = delete;
  // nullptr without a display.
  DrawingSurface* surface() const { return surface_; }

 private:
  bool open_ = false;
  DrawingSurface* surface_ = nullptr;
};

std::string Shipped(const std::string& file) { return ReadFileBytes(std::string(QV_SOURCE_DIR) + "/Resources/" + file); }

struct Loader {
  const char* name;
  uint64_t limit;
  std::string content;  // a file of its kind that it loads
  // Loads `path`, true when it took the file; frees what it made.
  std::function<bool(const std::string& path)> load;
  uint64_t other_bytes = 0;  // what the load reads of other files than `path`
};

TEST(DataFileKinds, EveryLoaderTakesItsFileAndRefusesEveryOtherKindWithoutWaitingOrReadingPastItsLimit) {
  const TemporaryFolder folder;
  const RealSurface real;
  RecordingSurface recording;
  const ScopedSurface installed_surface(recording);
  RecordingReportWindow report;
  const ScopedReportWindow installed_report(report);
  const std::unique_ptr<LoopbackSound> loopback = CreateLoopbackSound(44100);
  ASSERT_NE(loopback, nullptr) << "OpenAL Soft's loopback device is required";
  loopback->Service().EnableOggVorbis();

  // The XML form of a typeface names its atlas picture beside it: the path under test is the picture.
  const std::string atlas_typeface = "<Typeface Image=\"file\"/>";
  WriteFileBytes(folder.path() + "/atlas.xml", atlas_typeface);

  std::vector<Loader> loaders = {
      {"numbered picture or card face", kLargestPictureFile, Shipped("Interface/Skin/Arrow.png"),
       [](const std::string& path) {
         const Graphic* graphic = LoadGraphicFile(-1, path);
         const bool loaded = graphic != nullptr && GraphicSprite(graphic->number, 0) != 0;
         if (graphic != nullptr) FreeGraphic(graphic->number);
         return loaded;
       }},
      {"sound", kLargestSoundFile, Shipped("Interface/Skin/Click.ogg"),
       [&](const std::string& path) {
         const int64_t sound = loopback->Service().LoadSound(-1, path);
         loopback->Service().FreeSound(sound);
         return sound != 0;
       }},
      {"typeface", kLargestTypefaceFile, Shipped("Interface/Salsa28.tf"),
       [](const std::string& path) {
         const Typeface* typeface = LoadTypefaceFile(-1, path);
         if (typeface != nullptr) FreeTypeface(typeface->number);
         return typeface != nullptr;
       }},
      {"typeface's atlas picture", kLargestTypefaceFile, Shipped("Interface/Skin/Arrow.png"),
       [&](const std::string&) {
         const Typeface* typeface = LoadTypefaceFile(-1, folder.path() + "/atlas.xml");
         const bool loaded = typeface != nullptr && typeface->glyphs->atlas != 0;
         if (typeface != nullptr) FreeTypeface(typeface->number);
         return loaded;
       },
       atlas_typeface.size()},
      {"design file", kLargestDesignFile, "<Design/>",
       [&](const std::string& path) {
         report.reports.clear();
         const bool loaded = LoadDesignFile(path) == 1;
         FreeDesign();
         ResetScriptLanguage();  // the global the loading declares (Pi)
         // A design that cannot be read ends the program through the report.
         EXPECT_EQ(report.reports.size(), loaded ? 0u : 1u);
         return loaded;
       }},
      {"card data, missions or language (XML)", kLargestXmlFile, "<Cards><Card Name=\"a\"/></Cards>",
       [](const std::string& path) {
         XmlDocument document;
         return LoadXmlDocument(document, Utf8ToUtf16(path), kXmlFromFile) == 1;
       }},
      {"settings", kLargestConfigurationFile, "[General]\r\nServerPort = 7100\r\n",
       [](const std::string& path) { return ReadConfigurationFile(path).state == ConfigurationFileState::kRead; }},
  };
  if (DrawingSurface* gl = real.surface()) {
    loaders.push_back({"picture on the OpenGL surface", kLargestPictureFile, Shipped("Interface/Skin/Arrow.png"),
                       [gl](const std::string& path) {
                         const Picture picture = gl->LoadPicture(path);
                         if (picture != 0) gl->FreePicture(picture);
                         return picture != 0;
                       }});
  }

  const std::string path = folder.path() + "/file";
  for (const Loader& loader : loaders) {
    SCOPED_TRACE(loader.name);
    ASSERT_FALSE(loader.content.empty());
    {
      PathOfKind file(PathKind::kRegularFile, path, loader.content, loader.limit);
      ASSERT_TRUE(file.made());
      bool loaded = false;
      const WatchedLoad watched = file.Watch([&] { loaded = loader.load(path); });
      EXPECT_TRUE(loaded) << "the file itself";
      EXPECT_EQ(watched.bytes_read, loader.other_bytes + loader.content.size());
      EXPECT_EQ(watched.left_open, 0u) << "the file stayed open";
    }
    for (const PathKind kind : kRefusedPathKinds) {
      SCOPED_TRACE(PathKindName(kind));
      PathOfKind refused(kind, path, loader.content, loader.limit);
      ASSERT_TRUE(refused.made());
      bool loaded = true;
      const WatchedLoad watched = refused.Watch([&] { loaded = loader.load(path); });
      EXPECT_FALSE(watched.waited) << "the load waited on the path";
      EXPECT_FALSE(loaded);
      EXPECT_EQ(watched.left_open, 0u) << "the path stayed open";
      // Only a file that grows after its size was looked at is read at all, and never past the limit.
      EXPECT_LE(watched.bytes_read, loader.other_bytes + (kind == PathKind::kGrowsPastLimit ? loader.limit + 1 : 0));
    }
  }
  if (real.surface() == nullptr && !HasFailure()) GTEST_SKIP() << "the OpenGL surface's loader needs a display (run under Xvfb)";
}

}  // namespace
