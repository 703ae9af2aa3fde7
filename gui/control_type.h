// Control types: the design's reusable description of a kind of control, compiled from a ControlType
// element (or the ToolTip element, or a Content element of kind Items): parameters and variables,
// content, designs made of layers, effects, event areas with typed events, and the four state slots.
//
// Every property is a compiled Script sharing the variable map and frame of the type's Parameters.
// A type owns all its scripts, designs, effects, event areas and its item design; the records are
// built once per load and never move afterwards, so controls, events and queued work may refer to
// designs, effects and events by address until the next load frees the type.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

struct Script;
struct VariableFrame;
struct XmlElement;
struct GraphicResource;
struct TypefaceResource;

// DesignLayer::kind
enum LayerKind : int64_t {
  kLayerNone = -1,    // none of Graphic, Typeface, Sprite3D, Image was given: draws nothing
  kLayerGraphic = 0,
  kLayerText = 1,
  kLayerSprite = 2,   // a picture the application prepared, drawn as it stands
  kLayerPicture = 3,
};

// DesignLayer::flags
enum LayerFlags : int64_t {
  kLayerClip = 1,     // ClipX.. or RegionX.. were given
  kLayerBorders = 4,  // Top, Right, Bottom or Left were given
};

struct DesignLayer {
  int64_t kind = kLayerNone;
  // The resource by kind: graphic layers the named graphic, text layers the named typeface (the zeroed
  // entry for a name Resources does not define), sprite and picture layers a script giving the picture.
  const GraphicResource* graphic = nullptr;
  const TypefaceResource* typeface = nullptr;
  Script* picture = nullptr;
  Script* begin = nullptr;      // none unless given
  Script* condition = nullptr;  // none unless given
  Script* iteration = nullptr;  // none unless given
  int64_t flags = 0;
  // Always set, from the attribute or its default.
  Script* x = nullptr;
  Script* y = nullptr;
  Script* width = nullptr;
  Script* height = nullptr;
  Script* clip_x = nullptr;
  Script* clip_y = nullptr;
  Script* clip_width = nullptr;
  Script* clip_height = nullptr;
  Script* top = nullptr;
  Script* right = nullptr;
  Script* bottom = nullptr;
  Script* left = nullptr;
  Script* align_h = nullptr;
  Script* align_v = nullptr;
  Script* italic = nullptr;
  Script* size = nullptr;
  Script* color = nullptr;
  Script* transparency = nullptr;
  Script* text = nullptr;
  Script* letter_space = nullptr;
  Script* word_wrap_width = nullptr;
};

// One named look: layers drawn in order.
struct Design {
  std::u16string name;
  std::vector<DesignLayer> layers;
};

struct EffectFunction {
  int64_t length = 0;  // milliseconds
  Script* term = nullptr;
};

struct EffectChange {
  Script* term = nullptr;
};

struct EffectSound {
  int64_t sound = 0;  // 0 = none
  Script* volume = nullptr;
};

struct Effect {
  std::u16string name;
  std::vector<EffectFunction> functions;
  std::vector<EffectChange> changes;
  std::vector<EffectSound> sounds;
};

// What FireControlEvent applies: a state of the type, or the first part of an event.
struct StateSlot {
  const Design* design = nullptr;
  const Effect* effect = nullptr;
  std::u16string name;  // empty: not reported to the application (always empty for states)
};

// The bits of EventTypes.
enum EventTypeBit : int64_t {
  kMouseMove = 1,
  kMouseWheel = 2,
  kMouseEnter = 4,
  kMouseLeave = 8,
  kMouseDown = 16,
  kMouseUp = 32,
  kMousePushed = 64,
  kMousePulled = 128,
  kMouseClick = 256,
  kMouseDoubleClick = 512,
};

struct ControlEvent : StateSlot {
  int64_t type = 0;             // one EventTypeBit
  Script* condition = nullptr;  // none unless given
};

struct EventArea {
  int64_t used = 0;
  Script* x = nullptr;
  Script* y = nullptr;
  Script* width = nullptr;
  Script* height = nullptr;
  std::vector<ControlEvent> events;
};

// ControlType::content_type, the values of ContentTypes.
enum ContentKind : int64_t { kContentNone = 0, kContentControls = 1, kContentItems = 2 };

struct ControlType {
  std::u16string name;
  // Its map and frame hold the type's variables: parameters, then the implicit ones, then Variables.
  Script* parameters = nullptr;
  Script* evaluate = nullptr;   // none unless given
  Script* condition = nullptr;  // none unless given; judged by TypeConditionHolds
  int64_t time_slot = 0;        // slot of the Float "Time"
  int64_t item_slot = 0;        // slot of the Integer "Item" (item designs only)
  int64_t first_own_slot = 0;   // item designs: slots below it link to the owner's
  int64_t content_type = kContentNone;
  std::unique_ptr<ControlType> item_design;  // content_type kContentItems only
  Script* content_x = nullptr;
  Script* content_y = nullptr;
  Script* content_condition = nullptr;  // none unless given; children react and draw only at exactly 1
  // Node-based: events and controls keep pointers to designs and effects.
  std::map<std::u16string, Design> designs;
  std::map<std::u16string, Effect> effects;
  // At least one element; a type without event areas has one that is not used.
  std::vector<EventArea> event_areas = std::vector<EventArea>(1);
  StateSlot visible, disable, enable, active;
  bool is_item_design = false;

  ControlType() = default;
  ControlType(const ControlType&) = delete;
  ControlType& operator=(const ControlType&) = delete;
  // Frees every script the type owns (FreeControlType).
  ~ControlType();
};

// Builds the type of `node`. Without `parent` the node is a ControlType or the ToolTip element; with
// one it is a Content element of kind Items and the result is its item design. Gives nullptr after a
// design error has been reported (whatever was built is freed).
std::unique_ptr<ControlType> DefineControlType(const XmlElement& node, const ControlType* parent);

// Frees every script of the type, its designs, effects, event areas and item design; leaves it empty.
void FreeControlType(ControlType& type);

// The type-level Condition by the truth rule of its result: an Integer or Float not zero, a String not
// empty. A type without Condition holds.
bool TypeConditionHolds(const ControlType& type, VariableFrame* frame);
// The same rule for any script (nullptr holds).
bool ScriptHolds(const Script* script, VariableFrame* frame);
