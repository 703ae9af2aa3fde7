// Drawing controls layer by layer.
//
// DrawControl: current control, origin -> Hidden -> Evaluate -> Condition -> layers of the design
// (Begin; Condition, draw by kind, Iteration; repeated) -> ContentCondition: children ->
// ContentCondition again: items with their "Item" index.
//
// Shared resource state: a graphic layer sets its graphic's colour and size before each use and puts
// back region and borders; a text layer puts back the typeface's spacing, wrap width, alignment and
// clip, so measuring a text (TextWidth, SetCursor) never depends on what was drawn last.
#include "gui/control_drawing.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <memory>
#include <string>

#include "gui/control.h"
#include "gui/control_type.h"
#include "gui/design_file.h"
#include "gui/design_resources.h"
#include "gui/graphic.h"
#include "gui/input_dispatch.h"
#include "gui/input_state.h"
#include "gui/text.h"
#include "gui/typeface.h"
#include "platform/surface.h"
#include "script/evaluate.h"
#include "script/variables.h"

namespace {

// Every graphic layer is displayed at this same depth.
constexpr float kDepth = -200.0f;

int64_t Integer(const Script* script, VariableFrame* frame) { return EvaluateInteger(script, frame); }
float Float(const Script* script, VariableFrame* frame) { return EvaluateFloat(script, frame); }

// Clamps script results to 0..255. For example, 300 gives 255 and -5 gives 0.
int Intensity(int64_t value) { return static_cast<int>(std::clamp<int64_t>(value, 0, 255)); }

// Sizes and positions handed to the surface, which takes int.
int ToInt(int64_t value) {
  // Clamps rather than truncates. For example, 3e9 becomes the largest int instead of wrapping
  // negative.
  return static_cast<int>(std::clamp<int64_t>(value, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
}

// Sets the current control and origin that the control's scripts read while it draws. The relative
// mouse position is subtracted as uint64 so an extreme origin wraps instead of overflowing signed
// arithmetic. For example, cursor 150 and origin 100 give 50.
void MakeCurrent(Control& control, int64_t ox, int64_t oy) {
  InputState& input = CurrentInput();
  input.CurrentControl = &control;
  input.DrawOriginX = ox;
  input.DrawOriginY = oy;
  input.RelativeMouseX = static_cast<int64_t>(uint64_t(input.CursorX) - uint64_t(ox));
  input.RelativeMouseY = static_cast<int64_t>(uint64_t(input.CursorY) - uint64_t(oy));
}

void DrawGraphicLayer(const DesignLayer& layer, VariableFrame* frame, int64_t ox, int64_t oy) {
  if (layer.graphic == nullptr) return;
  const GraphicResource& resource = *layer.graphic;
  const int64_t number = resource.graphic;
  const int64_t x = AddOffset(ox, Integer(layer.x, frame));
  const int64_t y = AddOffset(oy, Integer(layer.y, frame));
  int64_t w = Integer(layer.width, frame);
  int64_t h = Integer(layer.height, frame);
  // Colour keeps 24 bits and intensity takes the top byte. For example, colour 0x123456 with
  // transparency 128 gives 0x80123456.
  const int64_t colour = Integer(layer.color, frame) & 0xFFFFFF;
  const int64_t intensity = Intensity(Integer(layer.transparency, frame));
  // The position, size, colour and transparency scripts have already run at this point, so they
  // run even when the graphic is missing or has no frames.
  Graphic* graphic = GetGraphic(number);
  if (graphic == nullptr || graphic->frames.empty()) return;

  SetGraphicColor(number, colour | (intensity << 24), 0);
  if (layer.flags & kLayerBorders)
    SetGraphicBorders(number, static_cast<float>(Integer(layer.top, frame)), static_cast<float>(Integer(layer.right, frame)),
                      static_cast<float>(Integer(layer.bottom, frame)), static_cast<float>(Integer(layer.left, frame)), 0);
  if (layer.flags & kLayerClip)
    SetGraphicRegion(number, static_cast<float>(Integer(layer.clip_x, frame)), static_cast<float>(Integer(layer.clip_y, frame)),
                     static_cast<float>(Integer(layer.clip_width, frame)),
                     static_cast<float>(Integer(layer.clip_height, frame)), 0);
  // -1 sizes follow the region shown (a part cut from a larger picture), not the whole picture.
  const GraphicFrame& shown = graphic->frames.front();
  if (w == -1) w = static_cast<int64_t>(shown.region_width);
  // A -1 height keeps the shown region's proportion. For example, a region 200×100 with w 50 gives
  // h 25. When both are -1, w becomes 200 first and h then 100. A zero region width gives 0.
  if (h == -1) h = shown.region_width != 0 ? static_cast<int64_t>(shown.region_height * static_cast<float>(w) / shown.region_width) : 0;
  SetGraphicSize(number, static_cast<float>(w), static_cast<float>(h));
  DisplayGraphic(number, static_cast<float>(x), static_cast<float>(y), kDepth);

  // Puts back the resource's own region and borders, not whatever was set before this layer.
  if (layer.flags & kLayerClip)
    SetGraphicRegion(number, static_cast<float>(resource.x), static_cast<float>(resource.y),
                     static_cast<float>(resource.width), static_cast<float>(resource.height), 0);
  if (layer.flags & kLayerBorders)
    SetGraphicBorders(number, static_cast<float>(resource.top), static_cast<float>(resource.right),
                      static_cast<float>(resource.bottom), static_cast<float>(resource.left), 0);
}

void DrawTextLayer(const DesignLayer& layer, VariableFrame* frame, int64_t ox, int64_t oy) {
  if (layer.typeface == nullptr) return;
  const int64_t number = layer.typeface->typeface;
  Typeface* typeface = GetTypeface(number);
  if (typeface == nullptr) return;
  // The whole style is copied, but only spacing, wrap width and alignment are restored below. The
  // clip is instead reset to zeros after a clipped draw.
  const TypefaceStyle saved = typeface->style;

  SetTypefaceSpacing(number, Float(layer.letter_space, frame), kOwnValue);
  SetTypefaceWrapWidth(number, Float(layer.word_wrap_width, frame));
  const std::u16string text = EvaluateString(layer.text, frame);
  const float size = Float(layer.size, frame);
  const float italic = Float(layer.italic, frame);
  const int64_t x = AddOffset(ox, Integer(layer.x, frame));
  const int64_t y = AddOffset(oy, Integer(layer.y, frame));
  const int64_t colour = Integer(layer.color, frame);
  const int64_t transparency = Integer(layer.transparency, frame);
  SetTypefaceAlignment(number, Float(layer.align_h, frame), Float(layer.align_v, frame));
  if (layer.flags & kLayerClip) {
    // A text clip is shifted by the draw origin, unlike a graphic layer's clip region, which is
    // passed unshifted.
    SetTypefaceClip(number, static_cast<float>(AddOffset(ox, Integer(layer.clip_x, frame))),
                    static_cast<float>(AddOffset(oy, Integer(layer.clip_y, frame))),
                    static_cast<float>(Integer(layer.clip_width, frame)), static_cast<float>(Integer(layer.clip_height, frame)));
    DrawText(number, static_cast<float>(x), static_cast<float>(y), text, transparency, colour, size, italic);
    SetTypefaceClip(number, 0, 0, 0, 0);
  } else {
    DrawText(number, static_cast<float>(x), static_cast<float>(y), text, transparency, colour, size, italic);
  }
  typeface->style.letter_spacing = saved.letter_spacing;
  typeface->style.wrap_width = saved.wrap_width;
  typeface->style.align_horizontal = saved.align_horizontal;
  typeface->style.align_vertical = saved.align_vertical;
}

void DrawSpriteLayer(const DesignLayer& layer, VariableFrame* frame, int64_t ox, int64_t oy) {
  // A sprite is drawn at the picture's own size; only position and intensity come from the layer.
  const Picture picture = Integer(layer.picture, frame);
  const int intensity = Intensity(Integer(layer.transparency, frame));
  const int64_t x = AddOffset(ox, Integer(layer.x, frame));
  const int64_t y = AddOffset(oy, Integer(layer.y, frame));
  DrawingSurface& surface = CurrentSurface();
  if (!surface.PictureExists(picture)) return;
  surface.DrawPictureWithIntensity(picture, static_cast<float>(x), static_cast<float>(y), intensity);
}

void DrawPictureLayer(const DesignLayer& layer, VariableFrame* frame, int64_t ox, int64_t oy) {
  const Picture picture = Integer(layer.picture, frame);
  // A negative picture number stops here, before the width and height scripts run.
  if (picture <= -1) return;
  int64_t w = Integer(layer.width, frame);
  int64_t h = Integer(layer.height, frame);
  DrawingSurface& surface = CurrentSurface();
  if (!surface.PictureExists(picture)) return;
  const int64_t pw = surface.PictureWidth(picture), ph = surface.PictureHeight(picture);
  // A picture without a size has no proportion to keep: nothing is drawn.
  if (w == -1 && h == -1) {
    w = pw;
    h = ph;
  } else if (w == -1) {
    if (ph == 0) return;
    // The product is taken in 128 bits so large sizes cannot overflow before the division. For
    // example, a 400×200 picture with h 50 gives w 100.
    w = static_cast<int64_t>(static_cast<__int128>(pw) * h / ph);
  } else if (h == -1) {
    if (pw == 0) return;
    h = static_cast<int64_t>(static_cast<__int128>(ph) * w / pw);
  }
  // Clamped to int because the surface takes int sizes.
  const int width = ToInt(w), height = ToInt(h);
  const float align_h = Float(layer.align_h, frame), align_v = Float(layer.align_v, frame);
  const int64_t lx = Integer(layer.x, frame), ly = Integer(layer.y, frame);
  // Alignment is a fraction of the drawn size subtracted from the position. For example, origin
  // plus x of 300, width 100 and align_h 0.5 give 250, rounded to a whole pixel.
  const float x = std::nearbyint(static_cast<float>(AddOffset(ox, lx)) - align_h * static_cast<float>(width));
  const float y = std::nearbyint(static_cast<float>(AddOffset(oy, ly)) - align_v * static_cast<float>(height));
  const int intensity = Intensity(Integer(layer.transparency, frame));

  // Source, corners and size are set on the picture each time this layer draws, from this layer's
  // values.
  surface.SetPictureSource(picture, -1, -1, -1, -1);
  // The corners span the rectangle from (0,0) to (width,height).
  const Corner corners[4] = {{0, 0, 1}, {static_cast<float>(width), 0, 1},
                             {static_cast<float>(width), static_cast<float>(height), 1}, {0, static_cast<float>(height), 1}};
  surface.SetPictureCorners(picture, corners);
  surface.SetPictureSize(picture, width, height);
  surface.DrawPictureWithIntensity(picture, x, y, intensity);
}

void DrawLayer(const DesignLayer& layer, VariableFrame* frame, int64_t ox, int64_t oy) {
  // Any other layer kind draws nothing.
  switch (layer.kind) {
    case kLayerGraphic: DrawGraphicLayer(layer, frame, ox, oy); break;
    case kLayerText: DrawTextLayer(layer, frame, ox, oy); break;
    case kLayerSprite: DrawSpriteLayer(layer, frame, ox, oy); break;
    case kLayerPicture: DrawPictureLayer(layer, frame, ox, oy); break;
    default: break;
  }
}

// For each layer, Begin runs once. Then the loop checks Condition, draws, and runs Iteration. A
// layer without Iteration draws once, and Condition 0 stops before drawing. For example, Begin
// i=0, Condition i<3 and Iteration i+=1 draw the layer three times.
void DrawLayers(const Design& design, VariableFrame* frame, int64_t ox, int64_t oy) {
  for (const DesignLayer& layer : design.layers) {
    if (layer.begin != nullptr) ExecuteScript(layer.begin, frame);
    for (int64_t repetition = 0; repetition < kMaxLayerRepetitions; ++repetition) {
      if (layer.condition != nullptr && EvaluateInteger(layer.condition, frame) == 0) break;
      DrawLayer(layer, frame, ox, oy);
      if (layer.iteration == nullptr) break;
      ExecuteScript(layer.iteration, frame);
    }
  }
}

bool ContentShown(const ControlType& type, VariableFrame* frame) {
  // Content shows only for exactly 1, while a layer's Condition accepts any nonzero value.
  return type.content_condition == nullptr || EvaluateInteger(type.content_condition, frame) == 1;
}

void DrawContainer(ControlContainer* container, int64_t cx, int64_t cy, bool items) {
  // The size is re-read on every pass, so the loop follows a list changed by the drawn controls'
  // scripts.
  for (size_t k = 0; k < container->controls.size(); ++k) {
    Control& child = *container->controls[k];
    // Before each item draws, its index is written into its item slot, but only when that slot
    // holds an Integer. For example, the third item gets 2.
    if (items && child.type->is_item_design)
      if (VariableSlot* slot = FrameSlot(child.frame.get(), child.type->item_slot); slot && slot->type == ValueType::Integer)
        slot->value.integer = static_cast<int64_t>(k);
    DrawControl(child, cx, cy);
  }
}

}  // namespace

void DrawControl(Control& c, int64_t ox, int64_t oy) {
  // Made current before the hidden test, so a hidden control remains the current control after
  // returning.
  MakeCurrent(c, ox, oy);
  // Only the control's own flag is checked, and the return comes before Evaluate. A hidden control
  // therefore skips its scripts, design, children and items.
  if (c.hidden != 0) return;
  const ControlType& type = *c.type;
  VariableFrame* frame = c.frame.get();
  if (type.evaluate != nullptr) ExecuteScript(type.evaluate, frame);
  if (!TypeConditionHolds(type, frame)) return;
  if (c.design != nullptr) DrawLayers(*c.design, frame, ox, oy);

  // Held here, so the lists stay alive whatever the layer scripts do.
  std::shared_ptr<ControlContainer> children = c.children, items = c.items;
  // The content condition and content position scripts run again for the items, so a control with
  // both children and items evaluates them twice.
  if (children && ContentShown(type, frame)) {
    const int64_t cx = AddOffset(ox, Integer(type.content_x, frame));
    const int64_t cy = AddOffset(oy, Integer(type.content_y, frame));
    DrawContainer(children.get(), cx, cy, false);
  }
  if (items) {
    // The children's drawing made them current: c's content scripts run as c again.
    MakeCurrent(c, ox, oy);
    if (ContentShown(type, frame)) {
      const int64_t cx = AddOffset(ox, Integer(type.content_x, frame));
      const int64_t cy = AddOffset(oy, Integer(type.content_y, frame));
      DrawContainer(items.get(), cx, cy, true);
    }
  }
}

void DrawControls() {
  // Holding the root keeps the list alive while the controls draw, and its size is re-read on each
  // pass.
  std::shared_ptr<ControlContainer> root = CurrentContextStack().containers.front();
  for (size_t k = 0; k < root->controls.size(); ++k) DrawControl(*root->controls[k], 0, 0);
  DesignState& design = CurrentDesign();
  // The tooltip draws last, on top of everything, at origin 0,0, and only when the design has both
  // a tooltip type and a tooltip control.
  if (design.tooltip_type != nullptr && design.tooltip_control != nullptr) DrawControl(*design.tooltip_control, 0, 0);
}
