// Quads per second of the drawing surface against SDL2's own renderer (SDL_RenderGeometry) drawing
// the same textured quads into an offscreen target of the same size, in the same run.
// Run under a display, e.g.: xvfb-run -a -s "-screen 0 1920x1080x24" build/release/bench/surface_bench [quads] [frames]
#include <SDL.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "platform/gl_surface.h"
#include "platform/surface.h"
#include "platform/window.h"

namespace {

// Sizes shared by both contenders, so each draws the same 12x16 cells from one 256x256 atlas into
// a 1280x720 target.
constexpr int kWidth = 1280, kHeight = 720, kAtlas = 256, kGlyphW = 12, kGlyphH = 16;

// One textured quad: where its top-left corner lands on the target (x, y), and the top-left corner
// of its cell in the atlas (sx, sy).
struct Quad {
  float x, y;
  int sx, sy;
};

// A fixed seed makes every run, and both contenders, draw the same quads. x stays below 1280-12
// and y below 720-16, so each quad lies fully on the target. sx and sy fall on whole cells: 256/12
// gives 21 columns (sx 0..240) and 256/16 gives 16 rows (sy 0..240).
std::vector<Quad> MakeQuads(int count) {
  std::vector<Quad> quads;
  uint32_t seed = 12345;
  // A linear congruential step on the captured seed, with unsigned wraparound; each call yields
  // the next value.
  auto next = [&] { return seed = seed * 1664525u + 1013904223u; };
  for (int i = 0; i < count; ++i) {
    Quad q;
    q.x = float(next() % (kWidth - kGlyphW));
    q.y = float(next() % (kHeight - kGlyphH));
    q.sx = int(next() % (kAtlas / kGlyphW)) * kGlyphW;
    q.sy = int(next() % (kAtlas / kGlyphH)) * kGlyphH;
    quads.push_back(q);
  }
  return quads;
}

std::vector<uint8_t> AtlasPixels() {
  // 256*256 pixels of four bytes each (R, G, B, A), stored row after row.
  std::vector<uint8_t> rgba(size_t(kAtlas) * kAtlas * 4);
  for (int y = 0; y < kAtlas; ++y)
    for (int x = 0; x < kAtlas; ++x) {
      uint8_t* p = &rgba[(size_t(y) * kAtlas + size_t(x)) * 4];
      p[0] = p[1] = p[2] = 255;
      // Alpha varies with position, so blending does real work: x=1, y=1 gives (7+13)%256 = 20.
      p[3] = uint8_t((x * 7 + y * 13) % 256);  // glyph-like coverage
    }
  return rgba;
}

// Seconds since start, measured on the monotonic clock.
double Seconds(std::chrono::steady_clock::time_point start) {
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// Opens the program's own window and surface, draws one untimed frame, then times the given number
// of frames. Gives quads per second, or 0 when the window or surface fails to open, which main
// reads as no display.
double OursQuadsPerSecond(const std::vector<Quad>& quads, int frames) {
  if (!OpenMainWindow(kWidth, kHeight, u"surface bench") || !OpenWindowSurface()) return 0;
  DrawingSurface& s = CurrentSurface();
  // The atlas: a white picture of the atlas's size, then its pixels rewritten with glyph-like alpha.
  Picture atlas = 0;
  {
    // The picture comes from an all-white RGB PNG written to a temporary file, loaded and then
    // removed. Its pixels are replaced just below.
    std::vector<uint8_t> rgb(size_t(kAtlas) * kAtlas * 3, 255);
    std::string path = "/tmp/surface_bench_atlas.png";
    WritePngFile(path, rgb, kAtlas, kAtlas);
    atlas = s.LoadPicture(path);
    std::remove(path.c_str());
    PictureRows rows;
    std::vector<uint8_t> px = AtlasPixels();
    // The RGBA pixels are copied in only when the lock succeeds; otherwise the atlas stays white.
    if (s.LockPicture(atlas, rows)) {
      std::copy(px.begin(), px.end(), rows.pixels);
      s.UnlockPicture(atlas);
    }
  }
  // Bilinear filtering, to match the linear scale-quality hint that the SDL side sets.
  s.SetBilinearFiltering(true);
  auto frame = [&] {
    s.Clear(0x202020);
    for (const Quad& q : quads) {
      // Each quad selects its 12x16 cell as the picture's source before it is drawn, so there is
      // one draw per quad.
      s.SetPictureSource(atlas, q.sx, q.sy, kGlyphW, kGlyphH);
      s.DrawPictureWithColour(atlas, q.x, q.y, 255, 0x40C0FF);
    }
    FinishWindowSurfaceDrawing();
  };
  // The untimed first frame keeps one-time setup costs out of the measurement.
  frame();
  auto start = std::chrono::steady_clock::now();
  for (int f = 0; f < frames; ++f) frame();
  double seconds = Seconds(start);
  // The window closes at the end of every round, so each of main's five rounds opens it again.
  CloseMainWindow();
  // For example, 20000 quads times 20 frames in 0.5 s gives 800000 quads/s.
  return double(quads.size()) * frames / seconds;
}

// SDL's renderer: one SDL_RenderGeometry call per quad (the same calls the program makes), or all
// quads of a frame in one call (SDL's best case).
double SdlQuadsPerSecond(const std::vector<Quad>& quads, int frames, bool one_call) {
  // A hidden window hosts the renderer; drawing goes to an offscreen target texture of the same
  // size.
  SDL_Window* window = SDL_CreateWindow("sdl bench", 0, 0, kWidth, kHeight, SDL_WINDOW_HIDDEN);
  if (!window) return 0;
  SDL_Renderer* renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_TARGETTEXTURE);
  if (!renderer) {
    SDL_DestroyWindow(window);
    return 0;
  }
  // SDL reads this hint when it creates a texture, so it is set before both textures below.
  SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "1");
  SDL_Texture* target = SDL_CreateTexture(renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET, kWidth, kHeight);
  SDL_Texture* atlas = SDL_CreateTexture(renderer, SDL_PIXELFORMAT_ABGR8888, SDL_TEXTUREACCESS_STATIC, kAtlas, kAtlas);
  std::vector<uint8_t> px = AtlasPixels();
  SDL_UpdateTexture(atlas, nullptr, px.data(), kAtlas * 4);
  SDL_SetTextureBlendMode(atlas, SDL_BLENDMODE_BLEND);
  SDL_Color colour = {0xFF, 0xC0, 0x40, 0xFF};
  std::vector<SDL_Vertex> vertices;
  std::vector<int> indices;
  // Appends four vertices, going clockwise from the top-left, and two triangles (0,1,2) and
  // (0,2,3), offset by the current vertex count. Texture coordinates are the cell's corners
  // divided by 256: sx=24 gives u0=0.09375 and u1=0.140625.
  auto add = [&](const Quad& q) {
    float u0 = float(q.sx) / kAtlas, v0 = float(q.sy) / kAtlas;
    float u1 = float(q.sx + kGlyphW) / kAtlas, v1 = float(q.sy + kGlyphH) / kAtlas;
    int base = int(vertices.size());
    vertices.push_back({{q.x, q.y}, colour, {u0, v0}});
    vertices.push_back({{q.x + kGlyphW, q.y}, colour, {u1, v0}});
    vertices.push_back({{q.x + kGlyphW, q.y + kGlyphH}, colour, {u1, v1}});
    vertices.push_back({{q.x, q.y + kGlyphH}, colour, {u0, v1}});
    for (int k : {0, 1, 2, 0, 2, 3}) indices.push_back(base + k);
  };
  uint32_t pixel = 0;
  SDL_Rect one = {0, 0, 1, 1};
  auto frame = [&] {
    SDL_SetRenderTarget(renderer, target);
    SDL_SetRenderDrawColor(renderer, 0x20, 0x20, 0x20, 0xFF);
    SDL_RenderClear(renderer);
    if (one_call) {
      // SDL's best case: the buffers are rebuilt with every quad, and a single call draws them
      // all.
      vertices.clear();
      indices.clear();
      for (const Quad& q : quads) add(q);
      SDL_RenderGeometry(renderer, atlas, vertices.data(), int(vertices.size()), indices.data(), int(indices.size()));
    } else {
      for (const Quad& q : quads) {
        // In per-quad mode the buffers hold one quad only, hence 4 vertices and 6 indices.
        vertices.clear();
        indices.clear();
        add(q);
        SDL_RenderGeometry(renderer, atlas, vertices.data(), 4, indices.data(), 6);
      }
    }
    // Reading a pixel back waits until the frame is finished, as glFinish does for ours.
    SDL_RenderReadPixels(renderer, &one, SDL_PIXELFORMAT_ARGB8888, &pixel, 4);
  };
  frame();
  auto start = std::chrono::steady_clock::now();
  for (int f = 0; f < frames; ++f) frame();
  double seconds = Seconds(start);
  // The static flag prints the renderer's name once, across all rounds and both modes.
  static bool named = false;
  SDL_RendererInfo info;
  if (!named && SDL_GetRendererInfo(renderer, &info) == 0) std::printf("SDL renderer: %s\n", info.name);
  named = true;
  SDL_DestroyTexture(atlas);
  SDL_DestroyTexture(target);
  SDL_DestroyRenderer(renderer);
  SDL_DestroyWindow(window);
  return double(quads.size()) * frames / seconds;
}

}  // namespace

int main(int argc, char** argv) {
  // The defaults are 20000 quads and 20 frames. atoi gives 0 for non-numeric text, which the next
  // check turns into exit status 2.
  int count = argc > 1 ? std::atoi(argv[1]) : 20000;
  int frames = argc > 2 ? std::atoi(argv[2]) : 20;
  if (count <= 0 || frames <= 0) return 2;
  std::vector<Quad> quads = MakeQuads(count);
  std::printf("%d textured quads (%dx%d from a %d atlas) per frame, %d frames a round, best of 5 rounds, %dx%d offscreen\n", count, kGlyphW,
              kGlyphH, kAtlas, frames, kWidth, kHeight);
  // Rounds take turns, and each contender keeps its best round, so a busy machine disturbs both alike.
  double ours = 0, sdl_each = 0, sdl_one = 0;
  for (int round = 0; round < 5; ++round) {
    double o = OursQuadsPerSecond(quads, frames);
    // 0 from the program's own surface means there is no display, so the run stops with status 1
    // before SDL is tried.
    if (o == 0) {
      std::printf("no drawing surface (run under a display)\n");
      return 1;
    }
    ours = std::max(ours, o);
    sdl_each = std::max(sdl_each, SdlQuadsPerSecond(quads, frames, false));
    sdl_one = std::max(sdl_one, SdlQuadsPerSecond(quads, frames, true));
  }
  std::printf("ours:                                 %12.0f quads/s\n", ours);
  // A ratio above 1 means the program's surface is faster; 0.0 is printed when SDL measured
  // nothing.
  std::printf("SDL_RenderGeometry, a call per quad:  %12.0f quads/s  ratio ours/SDL %.2f\n", sdl_each,
              sdl_each > 0 ? ours / sdl_each : 0.0);
  std::printf("SDL_RenderGeometry, a call per frame: %12.0f quads/s  ratio ours/SDL %.2f\n", sdl_one,
              sdl_one > 0 ? ours / sdl_one : 0.0);
  return 0;
}
