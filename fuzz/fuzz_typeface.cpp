// Fuzzes the typeface reader (chunked form, and the XML form for anything else), checks whether what it
// loaded can show text, and then measures and draws with it, on a recording surface that decodes real
// PNG atlases.
#include <cstddef>
#include <cstdint>
#include <span>

#include "gui/text.h"
#include "gui/typeface_file.h"
#include "platform/testing/recording_surface.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  RecordingSurface surface;
  ScopedSurface installed(surface);
  Typeface* typeface = LoadTypeface(1, std::span<const uint8_t>(data, size), "/nonexistent/");
  if (typeface) {
    (void)TypefaceIsUsable(*typeface);
    SetTypefaceWrapWidth(1, 40);
    SetTypefaceClip(1, 2, 2, 30, 30);
    MeasureTextWidth(1, u"Ab -c\nÄ\x1B×", 1.5f);
    DrawText(1, 3, 4, u"Ab -c\nÄ\x1B×", 255, -1, 1.5f, 10);
    std::vector<uint8_t> again = TypefaceBinary(*typeface);
    (void)again;
  }
  FreeTypeface(-1);
  return 0;
}
