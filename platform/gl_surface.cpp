// The drawing surface on OpenGL 3.3 core (libepoxy) inside the main window.
//
// Sections: shaders; pictures (decode, upload, placement); the frame record (clears and batches of
// quads); drawing a record; frame (clear, present with pacing, read back); opening and closing.
// Flow: Clear and Draw* only add to the frame record (a clear, or a quad of four vertices appended to
// the last batch when its picture, filter and blend factors match). Present compares the record with
// the one last shown: the same clears, batches and vertices of the same picture contents make the
// same picture, so nothing is drawn and only the refresh interval is waited for; otherwise the record
// is drawn straight into the window's back buffer and swapped. The shown record is kept: ReadFrame
// draws it again into an offscreen framebuffer (the snapshot), which is also taken before a picture
// it uses is rewritten, so a screenshot is always exactly the frame on screen. A picture it uses that
// is freed keeps its texture until the frame has left the screen instead, and the snapshot is released
// then too: it is a whole window's pixels, far more than the one picture. Pictures live in their
// textures alone; main memory holds their pixels only while they are locked.
#include <algorithm>
#include <chrono>
#include <cstring>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include <epoxy/gl.h>

#include "platform/core/file_reader.h"
#include "platform/core/paths.h"
#include "platform/core/registry.h"
#include "platform/gl_surface.h"
#include "platform/picture_decode.h"
#include "platform/sdl_window.h"
#include "platform/surface.h"
#include "platform/window.h"

namespace {

// ---- Shaders ----------------------------------------------------------------------------------------

// One program per kind of draw, chosen per batch, so a software renderer runs the least work per
// fragment: PROJECTIVE for corners with depth (the texture coordinate arrives multiplied by
// q = 1 / depth and is divided per fragment: the perspective-correct mapping), REPLACE for drawing in
// a colour. The plain kind is one texture read and one multiplication.
const char* kVertexShader = R"(
layout(location = 0) in vec2 position;
layout(location = 1) in vec3 texcoord;
layout(location = 2) in vec4 colour;
uniform vec2 scale;
#ifdef PROJECTIVE
out vec3 v_texcoord;
#else
out vec2 v_texcoord;
#endif
out vec4 v_colour;
void main() {
  gl_Position = vec4(position.x * scale.x - 1.0, 1.0 - position.y * scale.y, 0.0, 1.0);
#ifdef PROJECTIVE
  v_texcoord = texcoord;
#else
  v_texcoord = texcoord.xy;
#endif
  v_colour = colour;
}
)";

const char* kFragmentShader = R"(
#ifdef PROJECTIVE
in vec3 v_texcoord;
#else
in vec2 v_texcoord;
#endif
in vec4 v_colour;
uniform sampler2D picture;
out vec4 fragment;
void main() {
#ifdef PROJECTIVE
  vec4 texel = textureProj(picture, v_texcoord);
#else
  vec4 texel = texture(picture, v_texcoord);
#endif
#ifdef REPLACE
  fragment = vec4(v_colour.rgb, texel.a * v_colour.a);
#else
  fragment = texel * v_colour;  // the colour is white: only the intensity acts
#endif
}
)";

GLuint CompileShader(GLenum kind, const char* source, const char* prefix = "") {
  GLuint shader = glCreateShader(kind);
  const char* parts[2] = {prefix, source};
  glShaderSource(shader, 2, parts, nullptr);
  glCompileShader(shader);
  GLint ok = 0;
  glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
  if (!ok) {
    glDeleteShader(shader);
    return 0;
  }
  return shader;
}

GLuint LinkShaders(const char* vertex, const char* fragment, const std::string& prefix) {
  GLuint vs = CompileShader(GL_VERTEX_SHADER, vertex, prefix.c_str());
  GLuint fs = CompileShader(GL_FRAGMENT_SHADER, fragment, prefix.c_str());
  if (!vs || !fs) {
    if (vs) glDeleteShader(vs);
    if (fs) glDeleteShader(fs);
    return 0;
  }
  GLuint program = glCreateProgram();
  glAttachShader(program, vs);
  glAttachShader(program, fs);
  glLinkProgram(program);
  glDeleteShader(vs);
  glDeleteShader(fs);
  GLint ok = 0;
  glGetProgramiv(program, GL_LINK_STATUS, &ok);
  if (!ok) {
    glDeleteProgram(program);
    return 0;
  }
  return program;
}

// kind: bit 0 REPLACE, bit 1 PROJECTIVE.
GLuint LinkProgram(int kind) {
  std::string prefix = "#version 330 core\n";
  if (kind & 1) prefix += "#define REPLACE\n";
  if (kind & 2) prefix += "#define PROJECTIVE\n";
  return LinkShaders(kVertexShader, kFragmentShader, prefix);
}

const GLenum kBlendFactors[10] = {
    GL_ZERO,      GL_ONE,           GL_SRC_COLOR,           GL_ONE_MINUS_SRC_COLOR, GL_DST_COLOR,
    GL_ONE_MINUS_DST_COLOR, GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_DST_ALPHA, GL_ONE_MINUS_DST_ALPHA};

struct Vertex {
  float x, y;
  float s, t, q;
  uint8_t r, g, b, a;
};
// Frames are compared byte for byte: no padding may hide differences or invent them.
static_assert(sizeof(Vertex) == 24);

constexpr int kMaxBatchQuads = 16384;  // 65536 vertices: the reach of 16-bit indices

struct GlPicture {
  GLuint texture = 0;
  int width = 0;
  int height = 0;
  // RGBA in main memory, from a lock to its unlock only: otherwise the texture is the one copy (read
  // back when the picture is duplicated or locked), so no picture is held twice, neither the card
  // faces nor the typefaces' flipped atlases, which are rewritten once when they are made.
  std::vector<uint8_t> pixels;
  uint64_t content = 0;         // changes with every upload of pixels (see NextContentStamp)
  int source_x = 0, source_y = 0, source_width = 0, source_height = 0;
  float shown_width = 0, shown_height = 0;
  bool has_corners = false;
  bool with_depth = false;
  Corner corners[4];
};

// Numbers outlive a surface: after the surface is reopened, a number kept from before reaches nothing
// instead of a newer picture.
Registry<GlPicture>& AllPictures() {
  static Registry<GlPicture> pictures;
  return pictures;
}

// Never reused, also across surfaces: a texture name can come back for other pixels, a stamp cannot.
uint64_t NextContentStamp() {
  static uint64_t stamp = 0;
  return ++stamp;
}

struct BatchKey {
  GLuint texture = 0;
  uint64_t content = 0;
  bool bilinear = false;
  bool projective = false;
  bool replace = false;
  int blend_source = kBlendSourceAlpha;
  int blend_destination = kBlendInverseSourceAlpha;
  bool operator==(const BatchKey&) const = default;
};

// A clear of the whole frame, or a batch of quads (count vertices from first) drawn with one key.
struct FrameCommand {
  bool clear = false;
  uint32_t colour = 0;
  BatchKey key;
  size_t first = 0;
  size_t count = 0;
  bool operator==(const FrameCommand&) const = default;
};

// Everything one frame draws, in order. Only what follows the last clear can be seen, so a clear
// starts the record again.
struct FrameRecord {
  std::vector<FrameCommand> commands;
  std::vector<Vertex> vertices;

  void Reset() {
    commands.clear();
    vertices.clear();
  }
  bool SameAs(const FrameRecord& other) const {
    return commands == other.commands && vertices.size() == other.vertices.size() &&
           (vertices.empty() || std::memcmp(vertices.data(), other.vertices.data(), vertices.size() * sizeof(Vertex)) == 0);
  }
  bool Uses(GLuint texture, size_t from = 0) const {
    for (size_t i = from; i < commands.size(); ++i)
      if (!commands[i].clear && commands[i].key.texture == texture) return true;
    return false;
  }
};

class GlSurface : public DrawingSurface {
 public:
  ~GlSurface() override { Close(); }

  bool Open(SDL_Window* window);
  void Close();
  // Draws what the frame holds so far into the back buffer and waits for it.
  void Finish() {
    DrawPending();
    glFinish();
  }
  // The window's contents were lost (exposed, restored, resized): the next frame is drawn and shown
  // even when it equals the last.
  void Redraw() { must_show_ = true; }
  WindowSurfaceFrames Frames() const { return frames_; }
  int64_t HeldPixelBytes() const {
    int64_t bytes = 0;
    pictures_.ForEach([&](int64_t, GlPicture& p) { bytes += static_cast<int64_t>(p.pixels.capacity()); });
    return bytes;
  }

  int Width() override { return width_; }
  int Height() override { return height_; }
  void Clear(uint32_t colour) override;
  void Present() override;
  bool ReadFrame(std::vector<uint8_t>& rgb, int& width, int& height) override;

  Picture LoadPicture(const std::string& path) override;
  Picture LoadPictureFromMemory(std::span<const uint8_t> file) override;
  Picture DuplicatePicture(Picture picture) override;
  void FreePicture(Picture picture) override;
  bool PictureExists(Picture picture) override { return pictures_.Find(picture) != nullptr; }
  bool LockPicture(Picture picture, PictureRows& rows) override;
  void UnlockPicture(Picture picture) override;
  int PictureWidth(Picture picture) override;
  int PictureHeight(Picture picture) override;

  void SetPictureSource(Picture picture, int x, int y, int width, int height) override;
  void SetPictureSize(Picture picture, int width, int height) override;
  void SetPictureCorners(Picture picture, const Corner corners[4]) override;
  void SetPictureCornersWithDepth(Picture picture, const Corner corners[4]) override;

  void DrawPicture(Picture picture, float x, float y) override { Draw(picture, x, y, 255, false, 0); }
  void DrawPictureWithIntensity(Picture picture, float x, float y, int intensity) override {
    Draw(picture, x, y, intensity, false, 0);
  }
  void DrawPictureWithColour(Picture picture, float x, float y, int intensity, uint32_t colour) override {
    Draw(picture, x, y, intensity, true, colour);
  }
  void SetBlendFactors(int source, int destination) override;
  void SetBilinearFiltering(bool bilinear) override { state_.bilinear = bilinear; }

 private:
  GlPicture* Find(Picture picture) { return pictures_.Find(picture); }
  Picture Create(DecodedPicture&& decoded);
  // Makes the picture's texture from its pixels, which are dropped then.
  void Upload(GlPicture& picture);
  // `picture`'s pixels as its texture holds them, into `pixels`.
  void ReadBackPixels(const GlPicture& picture, std::vector<uint8_t>& pixels);
  void Draw(Picture picture, float x, float y, int intensity, bool replace, uint32_t colour);
  void DrawRecord(const FrameRecord& record, size_t from, GLuint framebuffer);
  void DrawPending();
  bool MakeSnapshotFramebuffer();
  void ReleaseSnapshotFramebuffer();
  void TakeSnapshot();
  void CopyBackBufferToSnapshot();
  void BeforeChanging(const GlPicture& picture);
  // Deletes the textures of freed pictures that the frame on screen can no longer be drawn with.
  void DeleteRetiredTextures();
  void WaitForRefresh();
  bool MakeFramebuffer(GLuint& framebuffer, GLuint& colour);

  SDL_Window* window_ = nullptr;
  SDL_GLContext context_ = nullptr;
  int width_ = 0, height_ = 0;
  GLuint programs_[4] = {0, 0, 0, 0};  // by kind, see LinkProgram
  GLuint vao_ = 0, vbo_ = 0, ibo_ = 0;
  GLuint samplers_[2] = {0, 0};
  // The offscreen copy of the frame on screen, made only when it is asked for (see TakeSnapshot).
  GLuint snapshot_fbo_ = 0, snapshot_colour_ = 0;
  bool snapshot_current_ = false;
  // Textures of freed pictures that the shown record uses, while it may be drawn again (see ReadFrame).
  std::vector<GLuint> retired_;
  GLint max_texture_ = 0;
  Registry<GlPicture>& pictures_ = AllPictures();
  BatchKey state_;  // what the next draw uses
  FrameRecord pending_;  // the frame being drawn
  FrameRecord shown_;    // the frame on screen
  // Commands of pending_ already drawn into the back buffer (a picture they use was about to change).
  size_t drawn_ = 0;
  bool must_show_ = true;
  WindowSurfaceFrames frames_;
  double refresh_ms_ = 1000.0 / 60.0;
  std::chrono::steady_clock::time_point last_refresh_{};
};

// ---- Pictures ---------------------------------------------------------------------------------------

void GlSurface::Upload(GlPicture& p) {
  p.content = NextContentStamp();
  if (!p.texture) glGenTextures(1, &p.texture);
  glBindTexture(GL_TEXTURE_2D, p.texture);
  glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, p.width, p.height, 0, GL_RGBA, GL_UNSIGNED_BYTE, p.pixels.data());
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAX_LEVEL, 0);
  std::vector<uint8_t>().swap(p.pixels);
}

void GlSurface::ReadBackPixels(const GlPicture& p, std::vector<uint8_t>& pixels) {
  pixels.resize(size_t(p.width) * size_t(p.height) * 4);
  if (pixels.empty()) return;
  glBindTexture(GL_TEXTURE_2D, p.texture);
  glPixelStorei(GL_PACK_ALIGNMENT, 4);
  glGetTexImage(GL_TEXTURE_2D, 0, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
}

Picture GlSurface::Create(DecodedPicture&& decoded) {
  if (!context_ || decoded.width > max_texture_ || decoded.height > max_texture_) return 0;
  auto p = std::make_unique<GlPicture>();
  p->width = decoded.width;
  p->height = decoded.height;
  p->pixels = std::move(decoded.rgba);
  p->source_width = p->width;
  p->source_height = p->height;
  p->shown_width = static_cast<float>(p->width);
  p->shown_height = static_cast<float>(p->height);
  Upload(*p);
  int64_t number = pictures_.Add(kNewNumber, std::move(p));
  return number > 0 ? number : 0;
}

Picture GlSurface::LoadPicture(const std::string& path) {
  std::vector<uint8_t> bytes;
  if (!ReadRegularFile(ResolvePath(path), kLargestPictureFile, bytes)) return 0;
  return LoadPictureFromMemory(bytes);
}

Picture GlSurface::LoadPictureFromMemory(std::span<const uint8_t> file) {
  DecodedPicture decoded;
  if (!DecodePicture(file, decoded)) return 0;
  return Create(std::move(decoded));
}

Picture GlSurface::DuplicatePicture(Picture picture) {
  GlPicture* source = Find(picture);
  if (!source) return 0;
  // A locked source is copied as rewritten so far.
  auto copy = std::make_unique<GlPicture>(*source);
  copy->texture = 0;
  if (copy->pixels.empty()) ReadBackPixels(*source, copy->pixels);
  Upload(*copy);
  int64_t number = pictures_.Add(kNewNumber, std::move(copy));
  return number > 0 ? number : 0;
}

void GlSurface::FreePicture(Picture picture) {
  std::unique_ptr<GlPicture> p = pictures_.Take(picture);
  if (!p) return;
  // The frame being drawn keeps what it drew with the picture; the frame on screen keeps its texture
  // until it has left the screen, so that it can still be drawn again for a screenshot.
  if (pending_.Uses(p->texture, drawn_)) DrawPending();
  if (!snapshot_current_ && shown_.Uses(p->texture)) retired_.push_back(p->texture);
  else glDeleteTextures(1, &p->texture);
}

bool GlSurface::LockPicture(Picture picture, PictureRows& rows) {
  GlPicture* p = Find(picture);
  if (!p) return false;
  if (p->pixels.empty()) ReadBackPixels(*p, p->pixels);
  rows.pixels = p->pixels.data();
  rows.bytes_per_row = int64_t{p->width} * 4;
  rows.width = p->width;
  rows.height = p->height;
  return true;
}

void GlSurface::UnlockPicture(Picture picture) {
  GlPicture* p = Find(picture);
  // Not locked: nothing was rewritten.
  if (!p || p->pixels.empty()) return;
  BeforeChanging(*p);
  p->content = NextContentStamp();
  glBindTexture(GL_TEXTURE_2D, p->texture);
  glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
  glTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, p->width, p->height, GL_RGBA, GL_UNSIGNED_BYTE, p->pixels.data());
  std::vector<uint8_t>().swap(p->pixels);
}

int GlSurface::PictureWidth(Picture picture) {
  GlPicture* p = Find(picture);
  return p ? p->width : 0;
}

int GlSurface::PictureHeight(Picture picture) {
  GlPicture* p = Find(picture);
  return p ? p->height : 0;
}

void GlSurface::SetPictureSource(Picture picture, int x, int y, int width, int height) {
  GlPicture* p = Find(picture);
  if (!p) return;
  if (x < 0) x = 0;
  if (y < 0) y = 0;
  if (width < 0) width = p->width - x;
  if (height < 0) height = p->height - y;
  p->source_x = x;
  p->source_y = y;
  p->source_width = width;
  p->source_height = height;
  p->shown_width = static_cast<float>(width);
  p->shown_height = static_cast<float>(height);
  p->has_corners = false;
}

void GlSurface::SetPictureSize(Picture picture, int width, int height) {
  GlPicture* p = Find(picture);
  if (!p) return;
  p->shown_width = static_cast<float>(width < 0 ? p->source_width : width);
  p->shown_height = static_cast<float>(height < 0 ? p->source_height : height);
  p->has_corners = false;
}

void GlSurface::SetPictureCorners(Picture picture, const Corner corners[4]) {
  GlPicture* p = Find(picture);
  if (!p) return;
  std::copy(corners, corners + 4, p->corners);
  p->has_corners = true;
  p->with_depth = false;
}

void GlSurface::SetPictureCornersWithDepth(Picture picture, const Corner corners[4]) {
  SetPictureCorners(picture, corners);
  if (GlPicture* p = Find(picture)) p->with_depth = true;
}

void GlSurface::SetBlendFactors(int source, int destination) {
  if (source == -1) {
    state_.blend_source = kBlendSourceAlpha;
    state_.blend_destination = kBlendInverseSourceAlpha;
    return;
  }
  if (source < 0 || source > 9 || destination < 0 || destination > 9) return;
  state_.blend_source = source;
  state_.blend_destination = destination;
}

// ---- The frame record --------------------------------------------------------------------------

void GlSurface::Draw(Picture picture, float x, float y, int intensity, bool replace, uint32_t colour) {
  GlPicture* p = Find(picture);
  if (!p || !context_) return;
  // Drawn at intensity 0 and blended by its alpha, a picture leaves every pixel exactly as it was:
  // a software renderer would still shade each of them (a faded-out banner covers a third of the
  // window), so it is not drawn at all.
  if (intensity <= 0 && state_.blend_source == kBlendSourceAlpha &&
      (state_.blend_destination == kBlendInverseSourceAlpha || state_.blend_destination == kBlendOne))
    return;
  BatchKey key = state_;
  key.texture = p->texture;
  key.content = p->content;
  key.projective = p->has_corners && p->with_depth;
  key.replace = replace;
  std::vector<FrameCommand>& commands = pending_.commands;
  if (commands.size() <= drawn_ || commands.back().clear || !(commands.back().key == key) ||
      commands.back().count >= size_t{kMaxBatchQuads} * 4)
  {
    FrameCommand batch;
    batch.key = key;
    batch.first = pending_.vertices.size();
    commands.push_back(batch);
  }
  commands.back().count += 4;

  float px[4], py[4], q[4] = {1, 1, 1, 1};
  if (p->has_corners) {
    for (int i = 0; i < 4; ++i) {
      px[i] = x + p->corners[i].x;
      py[i] = y + p->corners[i].y;
      if (p->with_depth && p->corners[i].depth > 0) q[i] = 1.0f / p->corners[i].depth;
    }
  } else {
    px[0] = px[3] = x;
    px[1] = px[2] = x + p->shown_width;
    py[0] = py[1] = y;
    py[2] = py[3] = y + p->shown_height;
  }
  float u0 = static_cast<float>(p->source_x) / static_cast<float>(p->width);
  float v0 = static_cast<float>(p->source_y) / static_cast<float>(p->height);
  float u1 = (static_cast<float>(p->source_x) + static_cast<float>(p->source_width)) / static_cast<float>(p->width);
  float v1 = (static_cast<float>(p->source_y) + static_cast<float>(p->source_height)) / static_cast<float>(p->height);
  const float u[4] = {u0, u1, u1, u0};
  const float v[4] = {v0, v0, v1, v1};
  uint8_t alpha = static_cast<uint8_t>(std::clamp(intensity, 0, 255));
  uint8_t r = replace ? static_cast<uint8_t>(colour & 0xFF) : 255;
  uint8_t g = replace ? static_cast<uint8_t>((colour >> 8) & 0xFF) : 255;
  uint8_t b = replace ? static_cast<uint8_t>((colour >> 16) & 0xFF) : 255;
  for (int i = 0; i < 4; ++i)
    pending_.vertices.push_back({px[i], py[i], u[i] * q[i], v[i] * q[i], q[i], r, g, b, alpha});
}

void GlSurface::Clear(uint32_t colour) {
  if (!context_) return;
  // Nothing drawn before a clear can be seen. What was already drawn into the back buffer is cleared
  // over when this record is drawn, and is never shown before that.
  pending_.Reset();
  drawn_ = 0;
  FrameCommand clear;
  clear.clear = true;
  clear.colour = colour;
  pending_.commands.push_back(clear);
}

// ---- Drawing a record ---------------------------------------------------------------------------

// Draws record commands from `from` on into `framebuffer` (0: the window's back buffer). A record
// drawn from its start that does not begin with a clear begins on black, so every frame is defined.
void GlSurface::DrawRecord(const FrameRecord& record, size_t from, GLuint framebuffer) {
  glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
  glViewport(0, 0, width_, height_);
  if (from == 0 && (record.commands.empty() || !record.commands.front().clear)) {
    glClearColor(0, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT);
  }
  if (from >= record.commands.size()) return;
  if (!record.vertices.empty()) {
    glBindVertexArray(vao_);
    glBindBuffer(GL_ARRAY_BUFFER, vbo_);
    GLsizeiptr bytes = static_cast<GLsizeiptr>(record.vertices.size() * sizeof(Vertex));
    // A fresh store each time, so the driver never waits for an earlier draw to finish reading.
    glBufferData(GL_ARRAY_BUFFER, bytes, nullptr, GL_STREAM_DRAW);
    glBufferSubData(GL_ARRAY_BUFFER, 0, bytes, record.vertices.data());
  }
  glEnable(GL_BLEND);
  glActiveTexture(GL_TEXTURE0);
  for (size_t i = from; i < record.commands.size(); ++i) {
    const FrameCommand& c = record.commands[i];
    if (c.clear) {
      glClearColor(static_cast<float>(c.colour & 0xFF) / 255.0f, static_cast<float>((c.colour >> 8) & 0xFF) / 255.0f,
                   static_cast<float>((c.colour >> 16) & 0xFF) / 255.0f, 1.0f);
      glClear(GL_COLOR_BUFFER_BIT);
      continue;
    }
    const BatchKey& key = c.key;
    glUseProgram(programs_[(key.projective ? 2 : 0) | (key.replace ? 1 : 0)]);
    glBindTexture(GL_TEXTURE_2D, key.texture);
    glBindSampler(0, samplers_[key.bilinear ? 1 : 0]);
    // The frame's alpha keeps the 1 every clear gives it (zero of the source, all of the destination).
    glBlendFuncSeparate(kBlendFactors[key.blend_source], kBlendFactors[key.blend_destination], GL_ZERO, GL_ONE);
    glDrawElementsBaseVertex(GL_TRIANGLES, static_cast<GLsizei>(c.count / 4 * 6), GL_UNSIGNED_SHORT, nullptr,
                             static_cast<GLint>(c.first));
  }
}

void GlSurface::DrawPending() {
  if (!context_) return;
  DrawRecord(pending_, drawn_, 0);
  drawn_ = pending_.commands.size();
}

bool GlSurface::MakeSnapshotFramebuffer() {
  if (snapshot_fbo_) return true;
  if (MakeFramebuffer(snapshot_fbo_, snapshot_colour_)) return true;
  ReleaseSnapshotFramebuffer();
  return false;
}

void GlSurface::ReleaseSnapshotFramebuffer() {
  if (snapshot_fbo_) glDeleteFramebuffers(1, &snapshot_fbo_);
  if (snapshot_colour_) glDeleteTextures(1, &snapshot_colour_);
  snapshot_fbo_ = snapshot_colour_ = 0;
  snapshot_current_ = false;
}

// The frame on screen, drawn again offscreen, while every picture it uses is still as it was shown.
void GlSurface::TakeSnapshot() {
  if (!MakeSnapshotFramebuffer()) return;
  DrawRecord(shown_, 0, snapshot_fbo_);
  snapshot_current_ = true;
  DeleteRetiredTextures();
}

void GlSurface::CopyBackBufferToSnapshot() {
  if (!MakeSnapshotFramebuffer()) return;
  glBindFramebuffer(GL_READ_FRAMEBUFFER, 0);
  glBindFramebuffer(GL_DRAW_FRAMEBUFFER, snapshot_fbo_);
  glBlitFramebuffer(0, 0, width_, height_, 0, 0, width_, height_, GL_COLOR_BUFFER_BIT, GL_NEAREST);
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
}

// Before a picture's pixels change: the draws of the frame being drawn that use it are drawn now, with
// the pixels they were made with, and the frame on screen is kept for screenshots.
void GlSurface::BeforeChanging(const GlPicture& picture) {
  if (!context_) return;
  if (pending_.Uses(picture.texture, drawn_)) DrawPending();
  if (!snapshot_current_ && shown_.Uses(picture.texture)) TakeSnapshot();
}

void GlSurface::DeleteRetiredTextures() {
  std::erase_if(retired_, [this](GLuint texture) {
    if (!snapshot_current_ && shown_.Uses(texture)) return false;
    glDeleteTextures(1, &texture);
    return true;
  });
}

// ---- Frame ------------------------------------------------------------------------------------------

void GlSurface::Present() {
  if (!context_) return;
  if (!must_show_ && drawn_ == 0 && pending_.SameAs(shown_)) {
    ++frames_.unchanged;
  } else {
    // A frame some of whose pictures changed while it was drawn cannot be drawn again from its
    // record: it is copied for screenshots as it is.
    const bool copy_now = drawn_ != 0;
    // Otherwise the snapshot only holds the frame that is leaving the screen.
    if (!copy_now) ReleaseSnapshotFramebuffer();
    DrawPending();
    if (copy_now) CopyBackBufferToSnapshot();
    SDL_GL_SwapWindow(window_);
    std::swap(shown_, pending_);
    snapshot_current_ = copy_now && snapshot_fbo_ != 0;
    DeleteRetiredTextures();
    must_show_ = false;
    ++frames_.shown;
  }
  pending_.Reset();
  drawn_ = 0;
  WaitForRefresh();
}

// Where the swap did not wait for the retrace (no vertical sync, as on a virtual display) or nothing
// was swapped, sleep out the rest of the refresh interval so the main loop never spins a core.
void GlSurface::WaitForRefresh() {
  auto now = std::chrono::steady_clock::now();
  double elapsed = std::chrono::duration<double, std::milli>(now - last_refresh_).count();
  if (elapsed >= 0 && elapsed < refresh_ms_ - 1.5) {
    std::this_thread::sleep_for(std::chrono::duration<double, std::milli>(refresh_ms_ - elapsed));
    now = std::chrono::steady_clock::now();
  }
  last_refresh_ = now;
}

bool GlSurface::ReadFrame(std::vector<uint8_t>& rgb, int& width, int& height) {
  if (!context_) return false;
  if (!snapshot_current_) TakeSnapshot();
  if (!snapshot_current_) return false;
  std::vector<uint8_t> rows(size_t(width_) * size_t(height_) * 3);
  glBindFramebuffer(GL_READ_FRAMEBUFFER, snapshot_fbo_);
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  glReadPixels(0, 0, width_, height_, GL_RGB, GL_UNSIGNED_BYTE, rows.data());
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
  // OpenGL reads the bottom row first.
  size_t stride = size_t(width_) * 3;
  rgb.resize(rows.size());
  for (int y = 0; y < height_; ++y)
    std::copy_n(rows.data() + size_t(height_ - 1 - y) * stride, stride, rgb.data() + size_t(y) * stride);
  width = width_;
  height = height_;
  return true;
}

// ---- Opening and closing ----------------------------------------------------------------------------

bool GlSurface::MakeFramebuffer(GLuint& framebuffer, GLuint& colour) {
  glGenTextures(1, &colour);
  glBindTexture(GL_TEXTURE_2D, colour);
  // RGBA is the renderers' native layout; alpha is cleared to 1 and blending keeps it (see DrawRecord), so
  // destination alpha reads as 1 as on a display's back buffer without alpha.
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width_, height_, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAX_LEVEL, 0);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
  glGenFramebuffers(1, &framebuffer);
  glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
  glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, colour, 0);
  if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE) return false;
  glClearColor(0, 0, 0, 1);
  glClear(GL_COLOR_BUFFER_BIT);
  return true;
}

bool GlSurface::Open(SDL_Window* window) {
  window_ = window;
  context_ = SDL_GL_CreateContext(window);
  if (!context_) return false;
  SDL_GL_MakeCurrent(window, context_);
  if (epoxy_gl_version() < 33) {
    Close();
    return false;
  }
  SDL_GL_SetSwapInterval(1);
  SDL_GL_GetDrawableSize(window, &width_, &height_);
  SDL_DisplayMode mode;
  if (SDL_GetWindowDisplayMode(window, &mode) == 0 && mode.refresh_rate > 0)
    refresh_ms_ = 1000.0 / mode.refresh_rate;
  glGetIntegerv(GL_MAX_TEXTURE_SIZE, &max_texture_);

  bool linked = true;
  for (int kind = 0; kind < 4; ++kind) linked = (programs_[kind] = LinkProgram(kind)) != 0 && linked;
  if (!linked) {
    Close();
    return false;
  }
  for (GLuint program : programs_) {
    glUseProgram(program);
    glUniform2f(glGetUniformLocation(program, "scale"), 2.0f / static_cast<float>(width_),
                2.0f / static_cast<float>(height_));
    glUniform1i(glGetUniformLocation(program, "picture"), 0);
  }
  glGenVertexArrays(1, &vao_);
  glBindVertexArray(vao_);
  glGenBuffers(1, &vbo_);
  glBindBuffer(GL_ARRAY_BUFFER, vbo_);
  glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, sizeof(Vertex), reinterpret_cast<void*>(offsetof(Vertex, x)));
  glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, sizeof(Vertex), reinterpret_cast<void*>(offsetof(Vertex, s)));
  glVertexAttribPointer(2, 4, GL_UNSIGNED_BYTE, GL_TRUE, sizeof(Vertex),
                        reinterpret_cast<void*>(offsetof(Vertex, r)));
  for (GLuint i = 0; i < 3; ++i) glEnableVertexAttribArray(i);
  std::vector<uint16_t> indices;
  indices.reserve(size_t{kMaxBatchQuads} * 6);
  for (int quad = 0; quad < kMaxBatchQuads; ++quad) {
    auto base = static_cast<uint16_t>(quad * 4);
    for (int k : {0, 1, 2, 0, 2, 3}) indices.push_back(static_cast<uint16_t>(base + k));
  }
  glGenBuffers(1, &ibo_);
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, ibo_);
  glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(indices.size() * sizeof(uint16_t)),
               indices.data(), GL_STATIC_DRAW);

  glGenSamplers(2, samplers_);
  for (int i = 0; i < 2; ++i) {
    GLint filter = i ? GL_LINEAR : GL_NEAREST;
    glSamplerParameteri(samplers_[i], GL_TEXTURE_MIN_FILTER, filter);
    glSamplerParameteri(samplers_[i], GL_TEXTURE_MAG_FILTER, filter);
    glSamplerParameteri(samplers_[i], GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glSamplerParameteri(samplers_[i], GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
  }
  glDisable(GL_DEPTH_TEST);
  glDisable(GL_CULL_FACE);
  last_refresh_ = std::chrono::steady_clock::now();
  must_show_ = true;
  return true;
}

void GlSurface::Close() {
  if (!context_) return;
  SDL_GL_MakeCurrent(window_, context_);
  pending_.Reset();
  shown_.Reset();
  drawn_ = 0;
  snapshot_current_ = false;
  pictures_.ForEach([](int64_t, GlPicture& p) { glDeleteTextures(1, &p.texture); });
  pictures_.Clear();
  for (GLuint texture : retired_) glDeleteTextures(1, &texture);
  retired_.clear();
  if (samplers_[0]) glDeleteSamplers(2, samplers_);
  if (ibo_) glDeleteBuffers(1, &ibo_);
  if (vbo_) glDeleteBuffers(1, &vbo_);
  if (vao_) glDeleteVertexArrays(1, &vao_);
  for (GLuint program : programs_)
    if (program) glDeleteProgram(program);
  ReleaseSnapshotFramebuffer();
  SDL_GL_MakeCurrent(window_, nullptr);
  SDL_GL_DeleteContext(context_);
  context_ = nullptr;
  for (GLuint& program : programs_) program = 0;
  vao_ = vbo_ = ibo_ = 0;
  samplers_[0] = samplers_[1] = 0;
  width_ = height_ = 0;
}

// Never destroyed by the exit handlers: by then the driver's own may have freed what closing the
// surface needs (and crash in it). A surface is closed by CloseWindowSurface, or the process ends with it.
std::unique_ptr<GlSurface>& OpenSurface() {
  static auto* surface = new std::unique_ptr<GlSurface>();
  return *surface;
}

}  // namespace

bool OpenWindowSurface() {
  CloseWindowSurface();
  SDL_Window* window = MainSdlWindow();
  if (!window) return false;
  auto surface = std::make_unique<GlSurface>();
  if (!surface->Open(window)) return false;
  OpenSurface() = std::move(surface);
  SetCurrentSurface(OpenSurface().get());
  return true;
}

void CloseWindowSurface() {
  std::unique_ptr<GlSurface>& surface = OpenSurface();
  if (!surface) return;
  if (&CurrentSurface() == surface.get()) SetCurrentSurface(nullptr);
  surface.reset();
}

void FinishWindowSurfaceDrawing() {
  if (OpenSurface()) OpenSurface()->Finish();
}

void RedrawWindowSurface() {
  if (OpenSurface()) OpenSurface()->Redraw();
}

WindowSurfaceFrames WindowSurfaceFrameCounts() {
  return OpenSurface() ? OpenSurface()->Frames() : WindowSurfaceFrames{};
}

int64_t WindowSurfaceHeldPixelBytes() { return OpenSurface() ? OpenSurface()->HeldPixelBytes() : 0; }
