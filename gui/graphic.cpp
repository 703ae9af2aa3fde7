// Graphics: registry, frames, setters and drawing.
//
// Sections: picture use counts; registry; frames and loading; setters; drawing (plain quad with back
// face, nine-slice grid with its borders fitted to the region, colour rule).
// Call flow: DisplayGraphic -> DrawGraphicFrame -> (DrawPlainFrame | DrawNineSlice) ->
// DrawPictureByColourRule.
#include "gui/graphic.h"

#include <cmath>
#include <memory>
#include <mutex>
#include <unordered_map>

#include "platform/core/file_reader.h"
#include "platform/core/paths.h"
#include "platform/core/registry.h"

namespace {

// ---- Picture use counts ---------------------------------------------------------------------------
// Clones share their source's pictures and back faces may be borrowed from another graphic; a picture
// is freed when its last user lets go, so freeing one user never pulls the picture from under another.
std::unordered_map<Picture, int64_t>& PictureUsers() {
  // Maps each picture handle to the number of frame slots (picture or back face, in any graphic)
  // that hold it; a picture never retained has no entry.
  static std::unordered_map<Picture, int64_t> users;
  return users;
}

// Handle 0 stands for no picture and is never counted, so empty frames add nothing to the map.
void RetainPicture(Picture picture) {
  if (picture != 0) ++PictureUsers()[picture];
}

// With a count of 2 the decrement leaves 1 and the picture stays; with 1 the entry is erased and
// the picture freed. A picture with no entry at all is freed at once.
void ReleasePicture(Picture picture) {
  if (picture == 0) return;
  auto& users = PictureUsers();
  auto it = users.find(picture);
  if (it != users.end() && --it->second > 0) return;
  if (it != users.end()) users.erase(it);
  DrawingSurface& surface = CurrentSurface();
  // The existence check keeps a picture already freed through the surface from being freed a
  // second time.
  if (surface.PictureExists(picture)) surface.FreePicture(picture);
}

// Zeroing both handles after releasing them makes a second ReleaseFrame on the same frame release
// nothing, because ReleasePicture returns at once for 0.
void ReleaseFrame(GraphicFrame& frame) {
  ReleasePicture(frame.picture);
  ReleasePicture(frame.back_face);
  frame.picture = 0;
  frame.back_face = 0;
}

// ---- Registry -------------------------------------------------------------------------------------
std::recursive_mutex& GraphicsLock() {
  // Recursive, so a thread already holding it can lock it again, as CloneGraphic does when it
  // calls CreateGraphic.
  static std::recursive_mutex lock;
  return lock;
}

Registry<Graphic>& Graphics() {
  static Registry<Graphic> graphics;
  return graphics;
}

// Built once and never destroyed, numbered -1 and kept outside the registry. It holds one empty
// frame whose origin, rotation, colour and blend values seed new graphics and frames; setters
// called with number -1 change it through GetGraphic.
Graphic& DefaultGraphic() {
  static Graphic* graphic = [] {
    auto* g = new Graphic;
    g->number = -1;
    g->frames.push_back(GraphicFrame{});
    g->current_frame = 0;
    return g;
  }();
  return *graphic;
}

// The default graphic's current frame, not necessarily its first: AddGraphicFrame on number -1
// inserts frames there and moves current_frame.
const GraphicFrame& DefaultFrame() {
  Graphic& d = DefaultGraphic();
  return d.frames[static_cast<size_t>(d.current_frame)];
}

// The frame with that position, made current; nullptr when there is none.
GraphicFrame* FrameAt(Graphic* graphic, int64_t frame) {
  if (!graphic || frame < 0 || frame >= static_cast<int64_t>(graphic->frames.size())) return nullptr;
  graphic->current_frame = frame;
  return &graphic->frames[static_cast<size_t>(frame)];
}

// kKeepValue is the setters' way of saying "leave this value as it is".
float Keep(float value, float current) { return value == kKeepValue ? current : value; }

// Picture positions: held to a range where differences of two of them cannot overflow (regions come
// from design expressions and may be anything, NaN included).
int RoundToInt(float value) {
  // The negated test is true for NaN as well as for values at or below -1e8, and NaN is not below
  // 0, so it maps to 0. For example, -5e9 gives -100000000, 3e9 gives 100000000 and 2.4 gives 2.
  if (!(value > -1e8f)) return value < 0 ? -100000000 : 0;
  if (value > 1e8f) return 100000000;
  return static_cast<int>(std::lrint(value));
}

}  // namespace

// Each frame gives up its picture and back face, and the surface frees a picture only when this
// graphic was its last user.
Graphic::~Graphic() {
  for (GraphicFrame& frame : frames) ReleaseFrame(frame);
}

// Only origin and rotation come from the default graphic. Width and height are left to the first
// frame with a picture (AddGraphicFrame). The number stored is the one Add returns, which is what
// callers read back after asking for -1.
Graphic* CreateGraphic(int64_t number) {
  std::lock_guard<std::recursive_mutex> hold(GraphicsLock());
  if (!Registry<Graphic>::IsCreatableNumber(number)) return nullptr;
  auto graphic = std::make_unique<Graphic>();
  const Graphic& d = DefaultGraphic();
  graphic->origin_x = d.origin_x;
  graphic->origin_y = d.origin_y;
  graphic->rotation = d.rotation;
  Graphic* raw = graphic.get();
  raw->number = Graphics().Add(number, std::move(graphic));
  return raw;
}

// Unlike GetGraphic, this never yields the default graphic for -1, and it takes the lock.
Graphic* FindGraphic(int64_t number) {
  std::lock_guard<std::recursive_mutex> hold(GraphicsLock());
  return Graphics().Find(number);
}

Graphic* GetGraphic(int64_t number) {
  if (number == -1) return &DefaultGraphic();
  return Graphics().Find(number);
}

size_t GraphicCount() {
  std::lock_guard<std::recursive_mutex> hold(GraphicsLock());
  return Graphics().Count();
}

void FreeGraphic(int64_t number) {
  std::lock_guard<std::recursive_mutex> hold(GraphicsLock());
  // Number -1 empties the whole registry and leaves the default graphic untouched.
  if (number == -1) {
    Graphics().Clear();
    return;
  }
  Graphics().Remove(number);
}

// ---- Frames and loading ---------------------------------------------------------------------------

GraphicFrame* AddGraphicFrame(int64_t number, Picture picture) {
  // The caller hands the picture over. The new frame is inserted after the current one and becomes
  // current: with frames [A, B] and current 0, the result is [A, N, B] with current 1. The frame's
  // region covers the whole picture.
  Graphic* graphic = GetGraphic(number);
  if (!graphic) {
    // Nobody will own the picture, so it must not leak.
    if (picture != 0 && CurrentSurface().PictureExists(picture)) CurrentSurface().FreePicture(picture);
    return nullptr;
  }
  DrawingSurface& surface = CurrentSurface();
  GraphicFrame frame;
  frame.picture = picture;
  // A freshly loaded picture has no entry yet, so this makes its count 1, owned by the new frame.
  RetainPicture(picture);
  frame.image_width = picture ? surface.PictureWidth(picture) : 0;
  frame.image_height = picture ? surface.PictureHeight(picture) : 0;
  frame.region_width = static_cast<float>(frame.image_width);
  frame.region_height = static_cast<float>(frame.image_height);
  frame.colour = DefaultFrame().colour;
  frame.blend_source = DefaultFrame().blend_source;
  frame.blend_destination = DefaultFrame().blend_destination;
  auto at = static_cast<size_t>(graphic->current_frame + 1);
  graphic->frames.insert(graphic->frames.begin() + static_cast<std::ptrdiff_t>(at), frame);
  graphic->current_frame = static_cast<int64_t>(at);
  // The size is set only while either side is still zero. Later frames therefore leave it alone,
  // and a frame whose picture is 0 leaves it at zero.
  if (graphic->width == 0 || graphic->height == 0) {
    graphic->width = static_cast<float>(frame.image_width);
    graphic->height = static_cast<float>(frame.image_height);
  }
  return &graphic->frames[at];
}

void FreeGraphicFrame(int64_t number, int64_t frame) {
  Graphic* graphic = GetGraphic(number);
  if (!graphic || frame < 0 || frame >= static_cast<int64_t>(graphic->frames.size())) return;
  ReleaseFrame(graphic->frames[static_cast<size_t>(frame)]);
  graphic->frames.erase(graphic->frames.begin() + static_cast<std::ptrdiff_t>(frame));
  if (graphic->current_frame >= static_cast<int64_t>(graphic->frames.size()))
    graphic->current_frame = static_cast<int64_t>(graphic->frames.size()) - 1;
}

// The frame is added even when decoding yields picture 0. The graphic then exists with an empty
// frame, which is why the resources code checks HasPicture after loading.
Graphic* CatchGraphic(int64_t number, std::span<const uint8_t> memory) {
  Graphic* graphic = CreateGraphic(number);
  if (!graphic) return nullptr;
  Picture picture = CurrentSurface().LoadPictureFromMemory(memory);
  AddGraphicFrame(graphic->number, picture);
  return graphic;
}

Graphic* LoadGraphicFile(int64_t number, const std::string& path) {
  std::string resolved = ResolvePath(path);
  std::vector<uint8_t> bytes;
  // A file that cannot be read, or that is larger than kLargestPictureFile, creates no graphic and
  // gives nullptr.
  if (!ReadRegularFile(resolved, kLargestPictureFile, bytes)) return nullptr;
  return CatchGraphic(number, bytes);
}

// The clone gets the source's frames, each picture and back face gaining one user, so either
// graphic can be freed first. Size and position are not copied; origin and rotation come from the
// default graphic.
Graphic* CloneGraphic(int64_t source_number, int64_t number) {
  Graphic* source = GetGraphic(source_number);
  if (!source) return nullptr;
  // Copy the frames first: creating into the source's own slot frees the source.
  std::vector<GraphicFrame> frames = source->frames;
  for (const GraphicFrame& frame : frames) {
    RetainPicture(frame.picture);
    RetainPicture(frame.back_face);
  }
  Graphic* graphic = CreateGraphic(number);
  if (!graphic) {
    // If creation fails, the retains just taken are undone, so the use counts are as before.
    for (GraphicFrame& frame : frames) ReleaseFrame(frame);
    return nullptr;
  }
  graphic->frames = std::move(frames);
  // The clone's current frame is its last, so the next AddGraphicFrame on it appends.
  graphic->current_frame = static_cast<int64_t>(graphic->frames.size()) - 1;
  return graphic;
}

// ---- Setters --------------------------------------------------------------------------------------

void SetGraphicSize(int64_t number, float width, float height) {
  // A width of -1 takes the first frame's picture width. A height of -1 keeps that picture's
  // aspect: a 200x100 picture at width 50 gets height 100*50/200 = 25. With no picture width,
  // height equals width.
  Graphic* graphic = GetGraphic(number);
  if (!graphic) return;
  const GraphicFrame* first = graphic->frames.empty() ? nullptr : &graphic->frames.front();
  width = Keep(width, graphic->width);
  height = Keep(height, graphic->height);
  if (width == -1) width = first ? static_cast<float>(first->image_width) : 0;
  if (height == -1) {
    if (first && first->image_width != 0)
      height = static_cast<float>(first->image_height) * width / static_cast<float>(first->image_width);
    else
      height = width;
  }
  graphic->width = width;
  graphic->height = height;
}

void SetGraphicOrigin(int64_t number, float x, float y) {
  Graphic* graphic = GetGraphic(number);
  if (!graphic) return;
  // A y of -1 copies x before Keep runs, so (0.5, -1) gives 0.5 for both, and a kept x keeps y
  // too.
  if (y == -1) y = x;
  graphic->origin_x = Keep(x, graphic->origin_x);
  graphic->origin_y = Keep(y, graphic->origin_y);
}

void SetGraphicRotation(int64_t number, float a, float b, float c) {
  if (Graphic* graphic = GetGraphic(number)) graphic->rotation = RotationMatrix(a, b, c);
}

// The region is resolved against the frame's current region and picture size, the same rule
// RegionAndBordersFit checks in whole numbers before this is called. The frame passed also becomes
// current.
void SetGraphicRegion(int64_t number, float x, float y, float width, float height, int64_t frame) {
  GraphicFrame* f = FrameAt(GetGraphic(number), frame);
  if (!f) return;
  const FrameRegion<float> region = ResolveGraphicRegion<float>(
      {x, y, width, height}, {f->region_x, f->region_y, f->region_width, f->region_height},
      static_cast<float>(f->image_width), static_cast<float>(f->image_height));
  f->region_x = region.x;
  f->region_y = region.y;
  f->region_width = region.width;
  f->region_height = region.height;
}

void SetGraphicBorders(int64_t number, float top, float right, float bottom, float left, int64_t frame) {
  GraphicFrame* f = FrameAt(GetGraphic(number), frame);
  if (!f) return;
  const FrameBorders<float> borders = ResolveGraphicBorders<float>(
      {top, right, bottom, left}, {f->border_top, f->border_right, f->border_bottom, f->border_left});
  f->border_top = borders.top;
  f->border_right = borders.right;
  f->border_bottom = borders.bottom;
  f->border_left = borders.left;
  // border_flag is 1 as soon as any border is nonzero, and DrawGraphicFrame uses it to choose the
  // nine-slice path over the plain quad.
  f->border_flag = (borders.top == 0 && borders.right == 0 && borders.bottom == 0 && borders.left == 0) ? 0 : 1;
}

void SetGraphicColor(int64_t number, int64_t colour, int64_t frame) {
  if (GraphicFrame* f = FrameAt(GetGraphic(number), frame)) f->colour = colour;
}

void SetGraphicBlendMode(int64_t number, int64_t source, int64_t destination, int64_t frame) {
  GraphicFrame* f = FrameAt(GetGraphic(number), frame);
  if (!f) return;
  f->blend_source = source;
  // With a source of -1 the destination is left as it was, and DrawGraphicFrame then sets no blend
  // factors for this frame.
  if (source != -1) f->blend_destination = destination;
}

// The copy is flipped top to bottom by swapping rows inward from the middle. With height 5, k runs
// 1 then 0, swapping rows 1 and 3 and then 0 and 4, and row 2 stays. Each row is width*4 bytes. If
// the lock fails, the copy comes back unflipped. It has no use count, so the caller must retain
// it.
Picture FlippedCopy(Picture picture) {
  DrawingSurface& surface = CurrentSurface();
  Picture copy = surface.DuplicatePicture(picture);
  if (copy == 0) return 0;
  PictureRows rows;
  if (surface.LockPicture(copy, rows)) {
    std::vector<uint8_t> row(static_cast<size_t>(rows.width) * 4);
    for (int k = rows.height / 2 - 1; k >= 0; --k) {
      uint8_t* a = rows.pixels + rows.bytes_per_row * k;
      uint8_t* b = rows.pixels + rows.bytes_per_row * (rows.height - 1 - k);
      std::copy(a, a + row.size(), row.begin());
      std::copy(b, b + row.size(), a);
      std::copy(row.begin(), row.end(), b);
    }
    surface.UnlockPicture(copy);
  }
  return copy;
}

// Only the first frame gets a back face. With -1 it is a flipped copy of its own picture and
// back_face_flag is set. Otherwise it shares the lender's first picture, counted as one more user,
// and leaves the flag as it was. A missing lender leaves no back face.
void SetGraphicBackFace(int64_t number, int64_t source) {
  Graphic* graphic = GetGraphic(number);
  if (!graphic || graphic->frames.empty()) return;
  GraphicFrame& frame = graphic->frames.front();
  ReleasePicture(frame.back_face);
  frame.back_face = 0;
  if (source == -1) {
    frame.back_face = frame.picture ? FlippedCopy(frame.picture) : 0;
    RetainPicture(frame.back_face);
    frame.back_face_flag = 1;
    return;
  }
  Graphic* lender = GetGraphic(source);
  if (lender && !lender->frames.empty()) {
    frame.back_face = lender->frames.front().picture;
    RetainPicture(frame.back_face);
  }
}

// Unlike the setters, reading a frame's picture does not change the current frame.
Picture GraphicSprite(int64_t number, int64_t frame) {
  Graphic* graphic = GetGraphic(number);
  if (!graphic || frame < 0 || frame >= static_cast<int64_t>(graphic->frames.size())) return 0;
  return graphic->frames[static_cast<size_t>(frame)].picture;
}

// The float size is rounded to the nearest whole number; an unknown number gives 0.
int64_t GraphicWidth(int64_t number) {
  Graphic* graphic = GetGraphic(number);
  return graphic ? std::llrint(graphic->width) : 0;
}

int64_t GraphicHeight(int64_t number) {
  Graphic* graphic = GetGraphic(number);
  return graphic ? std::llrint(graphic->height) : 0;
}

// ---- Drawing --------------------------------------------------------------------------------------

void DrawPictureByColourRule(Picture picture, int64_t colour) {
  // -1 draws the picture untinted. Otherwise bits 24-31 are the intensity and the low 24 bits the
  // colour: 0x80FFFFFF draws white at intensity 128 through the intensity call, and 0x40FF0000
  // tints with 0xFF0000 at intensity 64.
  DrawingSurface& surface = CurrentSurface();
  if (colour == -1) {
    surface.DrawPicture(picture, 0, 0);
    return;
  }
  int intensity = static_cast<int>((colour >> 24) & 0xFF);
  uint32_t rgb = static_cast<uint32_t>(colour & 0xFFFFFF);
  if (rgb == 0xFFFFFF)
    surface.DrawPictureWithIntensity(picture, 0, 0, intensity);
  else
    surface.DrawPictureWithColour(picture, 0, 0, intensity, rgb);
}

namespace {

Corner ToCorner(const ProjectedPoint& p) { return Corner{p.x, p.y, p.depth}; }

// a, b, c and d are the projected top-left, top-right, bottom-left and bottom-right corners. The
// cross product of (b - a) and (d - a) turns negative when the projected quad's winding reverses,
// which here means the back is turned to the viewer.
void DrawPlainFrame(const Graphic& g, const GraphicFrame& f, float x0, float y0, float x3, float y3) {
  DrawingSurface& surface = CurrentSurface();
  ProjectedPoint a = ProjectPoint(x0, y0, g.rotation, g.x, g.y, g.z);
  ProjectedPoint b = ProjectPoint(x3, y0, g.rotation, g.x, g.y, g.z);
  ProjectedPoint c = ProjectPoint(x0, y3, g.rotation, g.x, g.y, g.z);
  ProjectedPoint d = ProjectPoint(x3, y3, g.rotation, g.x, g.y, g.z);
  bool faces_away = (d.y - a.y) * (b.x - a.x) - (d.x - a.x) * (b.y - a.y) < 0;
  if (faces_away && f.back_face != 0) {
    // The back face's source rectangle is mirrored vertically to match the flipped rows: with
    // image height 100, region y 10 and height 30, it starts at 60.
    surface.SetPictureSource(f.back_face, RoundToInt(f.region_x),
                             RoundToInt(static_cast<float>(f.image_height) - f.region_y - f.region_height),
                             RoundToInt(f.region_width), RoundToInt(f.region_height));
    Corner corners[4];
    // A flipped copy of its own picture (flag 1) is laid on the corners c, d, b, a. A lent
    // picture, which is not flipped, uses b, a, c, d.
    if (f.back_face_flag) {
      corners[0] = ToCorner(c), corners[1] = ToCorner(d), corners[2] = ToCorner(b), corners[3] = ToCorner(a);
    } else {
      corners[0] = ToCorner(b), corners[1] = ToCorner(a), corners[2] = ToCorner(c), corners[3] = ToCorner(d);
    }
    surface.SetPictureCornersWithDepth(f.back_face, corners);
    // The back face is always drawn with colour and intensity, even for white, unlike
    // DrawPictureByColourRule.
    if (f.colour == -1) {
      surface.DrawPicture(f.back_face, 0, 0);
    } else {
      surface.DrawPictureWithColour(f.back_face, 0, 0, static_cast<int>((f.colour >> 24) & 0xFF),
                                    static_cast<uint32_t>(f.colour & 0xFFFFFF));
    }
    return;
  }
  // A frame with no front picture draws nothing when facing the viewer; when turned away, a back
  // face alone still shows.
  if (f.picture == 0) return;
  surface.SetPictureSource(f.picture, RoundToInt(f.region_x), RoundToInt(f.region_y),
                           RoundToInt(f.region_width), RoundToInt(f.region_height));
  Corner corners[4] = {ToCorner(a), ToCorner(b), ToCorner(d), ToCorner(c)};
  surface.SetPictureCornersWithDepth(f.picture, corners);
  DrawPictureByColourRule(f.picture, f.colour);
}

// Splits one axis into screen positions s0..s3 and picture positions p0..p3: the borders keep the
// picture's scale and the middle stretches; a size below both borders cuts them in their ratio.
void SplitAxis(float s0, float size, float near_border, float far_border, float region_start,
               float region_size, float s[4], float p[4]) {
  s[0] = s0;
  s[3] = s0 + size;
  p[0] = region_start;
  p[3] = region_start + region_size;
  float both = near_border + far_border;
  if (size < both && both != 0) {
    s[1] = s[2] = s0 + size * near_border / both;
    p[1] = region_start + near_border * size / both;
    p[2] = region_start + region_size - far_border * size / both;
  } else {
    s[1] = s0 + near_border;
    s[2] = s[3] - far_border;
    p[1] = region_start + near_border;
    p[2] = region_start + region_size - far_border;
  }
}

// Borders come from design expressions and may be anything: each is held within the region's side
// and the two together to that side, cut in their ratio, so that no cell reaches outside the region.
void FitBorders(float side, float& near_border, float& far_border) {
  // NaN or a negative side counts as 0, as do NaN or negative borders. With side 40 and borders 30
  // and 30, the double sum 60 exceeds 40, so near becomes 20 and far 40 - 20 = 20. Summing in
  // double keeps two huge floats from overflowing.
  if (!(side > 0)) side = 0;
  for (float* border : {&near_border, &far_border}) {
    if (!(*border > 0)) *border = 0;
    if (*border > side) *border = side;
  }
  const double both = static_cast<double>(near_border) + far_border;
  if (both > side) {
    near_border = static_cast<float>(near_border * static_cast<double>(side) / both);
    far_border = side - near_border;
  }
}

void DrawNineSlice(const Graphic& g, const GraphicFrame& f, float x0, float y0) {
  if (f.picture == 0) return;
  DrawingSurface& surface = CurrentSurface();
  // The borders are fitted in local copies, so the frame's stored borders are left as set.
  float top = f.border_top, right = f.border_right, bottom = f.border_bottom, left = f.border_left;
  FitBorders(f.region_width, left, right);
  FitBorders(f.region_height, top, bottom);
  float xs[4], us[4], ys[4], ts[4];
  SplitAxis(x0, g.width, left, right, f.region_x, f.region_width, xs, us);
  // The x split uses left and right, the y split top and bottom. Together they give a 4x4 grid of
  // points and nine cells, each drawn from its own rounded source rectangle.
  SplitAxis(y0, g.height, top, bottom, f.region_y, f.region_height, ys, ts);
  ProjectedPoint grid[4][4];
  for (int row = 0; row < 4; ++row)
    for (int column = 0; column < 4; ++column)
      grid[row][column] = ProjectPoint(xs[column], ys[row], g.rotation, g.x, g.y, g.z);
  for (int row = 0; row < 3; ++row) {
    for (int column = 0; column < 3; ++column) {
      int u = RoundToInt(us[column]), t = RoundToInt(ts[row]);
      int source_width = RoundToInt(us[column + 1]) - u;
      int source_height = RoundToInt(ts[row + 1]) - t;
      // An empty or inverted cell shows nothing; passing it on would read as "the whole picture".
      if (source_width <= 0 || source_height <= 0) continue;
      surface.SetPictureSource(f.picture, u, t, source_width, source_height);
      Corner corners[4] = {ToCorner(grid[row][column]), ToCorner(grid[row][column + 1]),
                           ToCorner(grid[row + 1][column + 1]), ToCorner(grid[row + 1][column])};
      surface.SetPictureCornersWithDepth(f.picture, corners);
      DrawPictureByColourRule(f.picture, f.colour);
    }
  }
}

}  // namespace

void DrawGraphicFrame(Graphic& graphic, const GraphicFrame& frame) {
  // Blend factors are set on the surface and left there for whatever draws next; nothing here
  // restores them.
  if (frame.blend_source != -1)
    CurrentSurface().SetBlendFactors(static_cast<int>(frame.blend_source),
                                     static_cast<int>(frame.blend_destination));
  // The origin is a fraction of the size: width 80 with origin_x 0.5 spans -40 to 40 around the
  // graphic's position.
  float x0 = -graphic.width * graphic.origin_x, y0 = -graphic.height * graphic.origin_y;
  if (frame.border_flag)
    DrawNineSlice(graphic, frame, x0, y0);
  else
    DrawPlainFrame(graphic, frame, x0, y0, x0 + graphic.width, y0 + graphic.height);
}

// The position is stored on the graphic, even the default one, before every frame is drawn in
// order, each over the one before, not just the current frame.
void DisplayGraphic(int64_t number, float x, float y, float z) {
  Graphic* graphic = GetGraphic(number);
  if (!graphic) return;
  graphic->x = x;
  graphic->y = y;
  graphic->z = z;
  for (const GraphicFrame& frame : graphic->frames) DrawGraphicFrame(*graphic, frame);
}
