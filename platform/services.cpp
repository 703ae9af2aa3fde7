// The installed drawing surface, sound service and report window, with do-nothing stand-ins for when
// none is installed (a program without a display or audio device keeps running).
#include <cstdio>
#include <cstdlib>

#include "platform/core/utf.h"
#include "platform/fatal_report.h"
#include "platform/sound.h"
#include "platform/surface.h"

namespace {

// Reports a size of 0 x 0, returns handle 0 for every picture request, fails every query and lock,
// and draws nothing.
struct NullSurface : DrawingSurface {
  int Width() override { return 0; }
  int Height() override { return 0; }
  void Clear(uint32_t) override {}
  void Present() override {}
  // Returns false, so SaveScreenshot writes no file while this is the current surface.
  bool ReadFrame(std::vector<uint8_t>&, int&, int&) override { return false; }
  Picture LoadPicture(const std::string&) override { return 0; }
  Picture LoadPictureFromMemory(std::span<const uint8_t>) override { return 0; }
  Picture DuplicatePicture(Picture) override { return 0; }
  void FreePicture(Picture) override {}
  bool PictureExists(Picture) override { return false; }
  bool LockPicture(Picture, PictureRows&) override { return false; }
  void UnlockPicture(Picture) override {}
  int PictureWidth(Picture) override { return 0; }
  int PictureHeight(Picture) override { return 0; }
  void SetPictureSource(Picture, int, int, int, int) override {}
  void SetPictureSize(Picture, int, int) override {}
  void SetPictureCorners(Picture, const Corner[4]) override {}
  void SetPictureCornersWithDepth(Picture, const Corner[4]) override {}
  void DrawPicture(Picture, float, float) override {}
  void DrawPictureWithIntensity(Picture, float, float, int) override {}
  void DrawPictureWithColour(Picture, float, float, int, uint32_t) override {}
  void SetBlendFactors(int, int) override {}
  void SetBilinearFiltering(bool) override {}
};

// Start fails, every load returns 0, and every state query gives kNoSuchSound, so callers see that
// no sounds exist.
struct SilentSoundService : SoundService {
  bool Start() override { return false; }
  void EnableOggVorbis() override {}
  int64_t LoadSound(int64_t, const std::string&) override { return 0; }
  bool SoundExists(int64_t) override { return false; }
  void PlaySound(int64_t, int, int) override {}
  void StopSound(int64_t) override {}
  int SoundState(int64_t) override { return kNoSuchSound; }
  void SetSoundVolume(int64_t, int) override {}
  void SetSoundFrequency(int64_t, int) override {}
  void FreeSound(int64_t) override {}
};

// Without a display the report goes to standard error and the program ends the same way.
struct StandardErrorReport : FatalReportWindow {
  // Flushes explicitly because _Exit does not flush stdio buffers. _Exit also skips atexit
  // handlers and static destructors, so nothing is saved.
  void ShowAndEnd(std::u16string_view title, std::u16string_view text) override {
    std::fprintf(stderr, "%s\n%s\n", Utf16ToUtf8(title).c_str(), Utf16ToUtf8(text).c_str());
    std::fflush(stderr);
    std::_Exit(1);
  }
};

// These objects live for the whole program and are returned whenever nothing is installed.
NullSurface null_surface;
SilentSoundService silent_sound;
StandardErrorReport standard_error_report;
// A null pointer means nothing is installed. The setters only store the pointer and never delete
// it, so the installed object must outlive its installation.
DrawingSurface* current_surface = nullptr;
SoundService* current_sound = nullptr;
FatalReportWindow* current_report = nullptr;

}  // namespace

// Passing nullptr to the setter brings back the fallback.
DrawingSurface& CurrentSurface() { return current_surface ? *current_surface : null_surface; }
void SetCurrentSurface(DrawingSurface* surface) { current_surface = surface; }

SoundService& CurrentSoundService() { return current_sound ? *current_sound : silent_sound; }
void SetCurrentSoundService(SoundService* service) { current_sound = service; }

// Returns the standard error report until a window is installed, for example by
// InstallSystemFatalReportWindow.
FatalReportWindow& CurrentFatalReportWindow() {
  return current_report ? *current_report : standard_error_report;
}
void SetCurrentFatalReportWindow(FatalReportWindow* window) { current_report = window; }
