// Speed of loading the shipped typefaces, of text layout and drawing with the text face, and of
// nine-slice drawing, on a surface that only counts draws (so the figures are the GUI's own work).
#include <benchmark/benchmark.h>

#include <string>

#include "gui/graphic.h"
#include "gui/text.h"
#include "gui/typeface_file.h"
#include "platform/testing/recording_surface.h"

namespace {

// Decodes pictures like the recording surface but keeps no record of draws.
class CountingSurface : public RecordingSurface {
 public:
  int64_t count = 0;
  void DrawPicture(Picture, float, float) override { ++count; }
  void DrawPictureWithIntensity(Picture, float, float, int) override { ++count; }
  void DrawPictureWithColour(Picture, float, float, int, uint32_t) override { ++count; }
};

const std::u16string kParagraph =
    u"Größere Spieler legen ihre Karten auf den Tisch, nehmen passende Stapel und sammeln Punkte. "
    u"Wer zuerst \x1B" u"dreißig Punkte\x1B erreicht, gewinnt die Runde × zwei. "
    u"Ein langer Absatz prüft Zeilenumbruch, Unterschneidung und Ausrichtung zugleich.";

void SetUpFace(CountingSurface& surface) {
  SetCurrentSurface(&surface);
  LoadTypefaceFile(1, std::string(QV_SOURCE_DIR) + "/Resources/Interface/Salsa28.tf");
  SetTypefaceWrapWidth(1, 400);
  SetTypefaceAlignment(1, 0.5f, 0.5f);
  SetTypefaceAccent(1, 0x40C0FF, 27);
}

// The whole load of one shipped face: file, checksums, atlas decoding and its flipped copy, glyphs and
// kerning pairs; its share of start-up grows with the atlas.
void BM_LoadShippedTypeface(benchmark::State& state) {
  CountingSurface surface;
  SetCurrentSurface(&surface);
  const std::string path = std::string(QV_SOURCE_DIR) + "/Resources/Interface/Salsa" +
                           std::to_string(state.range(0)) + ".tf";
  for (auto _ : state) {
    benchmark::DoNotOptimize(LoadTypefaceFile(1, path));
    FreeTypeface(1);
  }
  SetCurrentSurface(nullptr);
}
BENCHMARK(BM_LoadShippedTypeface)->Arg(28)->Arg(64)->Unit(benchmark::kMillisecond);

void BM_MeasureParagraph(benchmark::State& state) {
  CountingSurface surface;
  SetUpFace(surface);
  for (auto _ : state) benchmark::DoNotOptimize(MeasureTextHeight(1, kParagraph, 1));
  state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(kParagraph.size()));
  FreeTypeface(-1);
  SetCurrentSurface(nullptr);
}
BENCHMARK(BM_MeasureParagraph);

void BM_DrawParagraph(benchmark::State& state) {
  CountingSurface surface;
  SetUpFace(surface);
  if (state.range(0)) SetTypefaceRotation(1, 10, 20, 0);
  for (auto _ : state) DrawText(1, 800, 450, kParagraph, 255, 0xFFFFFF, 1, 0);
  state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(kParagraph.size()));
  FreeTypeface(-1);
  SetCurrentSurface(nullptr);
}
BENCHMARK(BM_DrawParagraph)->Arg(0)->Arg(1);

void BM_DrawNineSlice(benchmark::State& state) {
  CountingSurface surface;
  SetCurrentSurface(&surface);
  CreateGraphic(1);
  AddGraphicFrame(1, surface.AddPicture(64, 64));
  SetGraphicSize(1, 300, 120);
  SetGraphicBorders(1, 16, -1, -1, -1, 0);
  for (auto _ : state) DisplayGraphic(1, 100, 100, -200);
  state.SetItemsProcessed(state.iterations());
  FreeGraphic(-1);
  SetCurrentSurface(nullptr);
}
BENCHMARK(BM_DrawNineSlice);

}  // namespace

BENCHMARK_MAIN();
