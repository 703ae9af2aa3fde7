// Control types from the design file.
//
// DefineControlType: Parameters -> implicit variables ("Disable.i, Time.f" or "Time.f, Item.i") ->
// Variables -> children in order: Content | Evaluate | Condition | Design (layers) | Effect |
// EventArea (events) | Visible | Disable | Enable | Active -> the item design of Content, last.
//
// The item design is compiled after every other child: it takes the owner's variables as its first
// slots, so an owner script that declares a variable must not run after the item slots are laid out.
#include "gui/control_type.h"

#include <set>

#include "gui/design_attributes.h"
#include "gui/design_state.h"
#include "gui/design_report.h"
#include "gui/design_resources.h"
#include "gui/xml_document.h"
#include "script/evaluate.h"
#include "script/number_text.h"
#include "script/script.h"
#include "script/variables.h"

namespace {

constexpr int64_t kTerm = kCompileParentMap | kCompileParentFrame;
constexpr int64_t kInteger = kTerm | kCompileResultInteger;
constexpr int64_t kFloat = kTerm | kCompileResultFloat;
constexpr int64_t kString = kTerm | kCompileResultString;
constexpr int64_t kDeclare = kCompileParentMap | kCompileParentFrame | kCompileRunOnce | kCompileFreeAfter;

// Frees the script by its id and nulls the pointer, so a second call or a null slot does nothing.
// FreeLayer and FreeControlType rely on this for slots that were never compiled or were already
// freed.
void Drop(Script*& script) {
  if (script != nullptr) FreeScript(script->id);
  script = nullptr;
}

// Frees every script slot of the layer. The graphic and typeface pointers point at resources found
// by name, and this does not free them.
void FreeLayer(DesignLayer& layer) {
  for (Script** script :
       {&layer.picture, &layer.begin, &layer.condition, &layer.iteration, &layer.x, &layer.y, &layer.width,
        &layer.height, &layer.clip_x, &layer.clip_y, &layer.clip_width, &layer.clip_height, &layer.top,
        &layer.right, &layer.bottom, &layer.left, &layer.align_h, &layer.align_v, &layer.italic, &layer.size,
        &layer.color, &layer.transparency, &layer.text, &layer.letter_space, &layer.word_wrap_width})
    Drop(*script);
}

// The lists are emptied after their scripts are freed because ReadEffect reuses an existing map
// entry. A redefined effect must start with no functions, changes or sounds left from the first
// definition.
void FreeEffect(Effect& effect) {
  for (EffectFunction& function : effect.functions) Drop(function.term);
  for (EffectChange& change : effect.changes) Drop(change.term);
  for (EffectSound& sound : effect.sounds) Drop(sound.volume);
  effect.functions.clear();
  effect.changes.clear();
  effect.sounds.clear();
}

void FreeEventArea(EventArea& area) {
  Drop(area.x);
  Drop(area.y);
  Drop(area.width);
  Drop(area.height);
  for (ControlEvent& event : area.events) Drop(event.condition);
  area.events.clear();
}

// Turns a resource's number into a fallback text for Compile. For example, a graphic whose top is
// 4 gives the Top fallback "4".
std::u16string Decimal(int64_t value) { return IntegerAsText(value); }

// Compiles into `slot`, freeing what was there; false after a reported error.
bool Compile(Script*& slot, const XmlElement& node, std::string_view attribute, std::u16string_view fallback,
             int64_t flags, const ControlType& type) {
  // Freeing first means that compiling into a slot that already holds a script frees the earlier
  // one. This happens with a second Evaluate element, or with Region values that replace Clip
  // values.
  Drop(slot);
  slot = CompileDesignAttribute(node, attribute, fallback, flags, type.parameters);
  return slot != nullptr;
}

bool AnyGiven(const XmlElement& node, std::initializer_list<std::string_view> attributes) {
  for (std::string_view attribute : attributes)
    if (XmlAttributeGiven(node, attribute)) return true;
  return false;
}

// The design or effect of that name defined so far; none for a missing name.
const Design* DesignNamed(const ControlType& type, const XmlElement& node) {
  // The Given check comes before the lookup because a Design element with no Name is stored under
  // an empty name. Without the check, a missing attribute would find that design.
  if (!XmlAttributeGiven(node, "Design")) return nullptr;
  auto it = type.designs.find(XmlAttributeText(node, "Design", u""));
  return it == type.designs.end() ? nullptr : &it->second;
}

const Effect* EffectNamed(const ControlType& type, const XmlElement& node) {
  if (!XmlAttributeGiven(node, "Effect")) return nullptr;
  auto it = type.effects.find(XmlAttributeText(node, "Effect", u""));
  return it == type.effects.end() ? nullptr : &it->second;
}

// The first of Graphic, Typeface, Sprite3D or Image present decides the kind. With none of them,
// the kind is left as it was. On a false result, some slots may already hold scripts, and the
// caller frees them.
bool ReadLayerInto(DesignLayer& layer, const XmlElement& node, const ControlType& type) {
  const GraphicResource* named = nullptr;
  if (XmlAttributeGiven(node, "Graphic")) {
    layer.kind = kLayerGraphic;
    named = &FindGraphicResource(XmlAttributeText(node, "Graphic", u""));
    layer.graphic = named;
  } else if (XmlAttributeGiven(node, "Typeface")) {
    layer.kind = kLayerText;
    layer.typeface = &FindTypefaceResource(XmlAttributeText(node, "Typeface", u""));
  } else if (XmlAttributeGiven(node, "Sprite3D")) {
    layer.kind = kLayerSprite;
    if (!Compile(layer.picture, node, "Sprite3D", u"-1", kInteger, type)) return false;
  } else if (XmlAttributeGiven(node, "Image")) {
    layer.kind = kLayerPicture;
    if (!Compile(layer.picture, node, "Image", u"-1", kInteger, type)) return false;
  }
  // Layers without a named graphic take their border and clip defaults as "0".
  static const GraphicResource kZero{};
  // Only a Graphic layer takes defaults from a resource. Every other kind takes them from a
  // default-constructed resource.
  const GraphicResource& defaults = named ? *named : kZero;

  // Condition, Begin and Iteration are compiled only when given. Absent ones stay null, and
  // ScriptHolds counts a null script as holding.
  if (XmlAttributeGiven(node, "Condition") && !Compile(layer.condition, node, "Condition", u"1", kInteger, type))
    return false;
  if (XmlAttributeGiven(node, "Begin") && !Compile(layer.begin, node, "Begin", u"0", kTerm, type)) return false;
  if (XmlAttributeGiven(node, "Iteration") && !Compile(layer.iteration, node, "Iteration", u"0", kTerm, type))
    return false;
  if (!Compile(layer.x, node, "X", u"0", kInteger, type) || !Compile(layer.y, node, "Y", u"0", kInteger, type) ||
      !Compile(layer.width, node, "Width", u"-1", kInteger, type) ||
      !Compile(layer.height, node, "Height", u"-1", kInteger, type))
    return false;
  // The flag records that a border was written in the element. The four border slots are compiled
  // either way, so each one always holds a script.
  if (AnyGiven(node, {"Top", "Right", "Bottom", "Left"})) layer.flags |= kLayerBorders;
  if (!Compile(layer.top, node, "Top", Decimal(defaults.top), kInteger, type) ||
      !Compile(layer.right, node, "Right", Decimal(defaults.right), kInteger, type) ||
      !Compile(layer.bottom, node, "Bottom", Decimal(defaults.bottom), kInteger, type) ||
      !Compile(layer.left, node, "Left", Decimal(defaults.left), kInteger, type))
    return false;
  // Clip values fall back to the graphic's own position and size. For example, a graphic at x 16
  // with width 32 gives ClipX "16" and ClipWidth "32".
  if (AnyGiven(node, {"ClipWidth", "ClipHeight", "ClipX", "ClipY"})) layer.flags |= kLayerClip;
  if (!Compile(layer.clip_width, node, "ClipWidth", Decimal(defaults.width), kInteger, type) ||
      !Compile(layer.clip_height, node, "ClipHeight", Decimal(defaults.height), kInteger, type) ||
      !Compile(layer.clip_x, node, "ClipX", Decimal(defaults.x), kInteger, type) ||
      !Compile(layer.clip_y, node, "ClipY", Decimal(defaults.y), kInteger, type))
    return false;
  // A region replaces the clip values read before it.
  if (AnyGiven(node, {"RegionWidth", "RegionHeight", "RegionX", "RegionY"})) {
    // Compile drops the clip scripts read just before. Any region value present replaces all four,
    // with "0" for the region values not given rather than the graphic's numbers.
    layer.flags |= kLayerClip;
    if (!Compile(layer.clip_width, node, "RegionWidth", u"0", kInteger, type) ||
        !Compile(layer.clip_height, node, "RegionHeight", u"0", kInteger, type) ||
        !Compile(layer.clip_x, node, "RegionX", u"0", kInteger, type) ||
        !Compile(layer.clip_y, node, "RegionY", u"0", kInteger, type))
      return false;
  }
  // The && chain stops at the first failure and leaves the later slots null. FreeLayer accepts
  // those null slots.
  return Compile(layer.align_h, node, "AlignH", u"0.0", kFloat, type) &&
         Compile(layer.align_v, node, "AlignV", u"0.0", kFloat, type) &&
         Compile(layer.size, node, "Size", u"-65535.0", kFloat, type) &&
         Compile(layer.italic, node, "Italic", u"-65535.0", kFloat, type) &&
         Compile(layer.transparency, node, "Transparency", u"255", kInteger, type) &&
         Compile(layer.color, node, "Color", u"16777215", kInteger, type) &&
         Compile(layer.text, node, "Text", u"''", kString, type) &&
         Compile(layer.letter_space, node, "LetterSpace", u"0.0", kFloat, type) &&
         Compile(layer.word_wrap_width, node, "WordWrapWidth", u"0.0", kFloat, type);
}

// The states a Visible, Disable, Enable or Active element has set: a design defined later never fills
// them, so a state naming a design that is not yet defined keeps none.
using NamedStates = std::set<const StateSlot*>;

// A repeated design name is fatal here, whereas a repeated effect name replaces the first effect.
// State slots and events hold pointers to designs, so a design is never replaced.
bool ReadDesign(ControlType& type, const XmlElement& node, const NamedStates& named_states) {
  std::u16string name = XmlAttributeText(node, "Name", u"");
  if (type.designs.count(name) != 0) {
    ShowFatalReport(DuplicateDesignNameMessage(name));
    return false;
  }
  // Stored in the map before its layers are read. If a layer fails, the design and its earlier
  // layers stay in the type, and FreeControlType frees them when DefineControlType drops the type.
  Design& design = type.designs[name];
  design.name = name;
  // The first design of a type is its look in every state no element names.
  for (StateSlot* state : {&type.visible, &type.disable, &type.enable, &type.active})
    if (state->design == nullptr && named_states.count(state) == 0) state->design = &design;
  for (const auto& child : node.children) {
    DesignLayer layer;
    // Only the failing layer is freed here, because it was never copied into the design.
    if (!ReadLayerInto(layer, *child, type)) {
      FreeLayer(layer);
      return false;
    }
    // The layer is copied, so the script pointers now belong to the design's copy and are freed
    // through FreeControlType.
    design.layers.push_back(layer);
  }
  return true;
}

bool ReadEffect(ControlType& type, const XmlElement& node) {
  std::u16string name = XmlAttributeText(node, "Name", u"");
  // A second effect of the same name replaces the first in place, so nothing refers to a freed one.
  Effect& effect = type.effects[name];
  FreeEffect(effect);
  effect.name = name;
  for (const auto& child : node.children) {
    if (child->name == "Function") {
      EffectFunction function;
      // A Function with no Length gets 0.
      function.length = XmlAttributeNumber(*child, "Length", 0);
      if (!Compile(function.term, *child, "Term", u"0", kTerm, type)) return false;
      effect.functions.push_back(function);
    } else if (child->name == "Change") {
      EffectChange change;
      if (!Compile(change.term, *child, "Term", u"0", kTerm, type)) return false;
      effect.changes.push_back(change);
    } else if (child->name == "Sound") {
      // A sound's default volume is its resource's volume. For example, a resource with volume 80
      // gives the Volume fallback "80".
      const SoundResource& named = FindSoundResource(XmlAttributeText(*child, "Sound", u""));
      EffectSound sound;
      sound.sound = named.sound;
      if (!Compile(sound.volume, *child, "Volume", Decimal(named.volume), kInteger, type)) return false;
      effect.sounds.push_back(sound);
    }
  }
  return true;
}

bool ReadEventArea(ControlType& type, const XmlElement& node) {
  // The first EventArea element fills the single unused area the type starts with, and each later
  // one appends a new area. This needs event_areas to hold at least one entry, which
  // FreeControlType restores.
  if (type.event_areas.back().used) type.event_areas.emplace_back();
  EventArea& area = type.event_areas.back();
  area.used = 1;
  if (!Compile(area.x, node, "X", u"-$8000", kInteger, type) || !Compile(area.y, node, "Y", u"-$8000", kInteger, type) ||
      !Compile(area.width, node, "Width", u"$FFFF", kInteger, type) ||
      !Compile(area.height, node, "Height", u"$FFFF", kInteger, type))
    return false;
  const auto& event_types = CurrentDesign().event_types;
  for (const auto& child : node.children) {
    std::u16string type_text = XmlAttributeText(*child, "Type", u"");
    // An event type missing from the design's table is fatal and reports the element's path. A
    // known type is stored as the table's value for that name.
    auto bit = event_types.find(type_text);
    if (bit == event_types.end()) {
      ShowFatalReport(UnknownEventTypeMessage(type_text, DesignNodePath(*child)));
      return false;
    }
    ControlEvent event;
    event.type = bit->second;
    event.name = XmlAttributeText(*child, "Name", u"");
    if (XmlAttributeGiven(*child, "Condition") && !Compile(event.condition, *child, "Condition", u"1", kInteger, type))
      return false;
    // These lookups see only designs and effects defined earlier in the element order. An event
    // naming a later one keeps null.
    event.design = DesignNamed(type, *child);
    event.effect = EffectNamed(type, *child);
    area.events.push_back(event);
  }
  return true;
}

bool ReadContent(ControlType& type, const XmlElement& node, std::vector<const XmlElement*>& item_contents) {
  const auto& content_types = CurrentDesign().content_types;
  auto kind = content_types.find(XmlAttributeText(node, "Type", u""));
  // An unknown or missing content type quietly becomes kContentNone. Content coordinates are then
  // not compiled.
  type.content_type = kind == content_types.end() ? kContentNone : kind->second;
  if (type.content_type == kContentControls || type.content_type == kContentItems) {
    if (!Compile(type.content_x, node, "X", u"0", kInteger, type) ||
        !Compile(type.content_y, node, "Y", u"0", kInteger, type))
      return false;
  }
  // The item design is only noted here and built after every other child. Several item Contents
  // are all noted, and ReadType keeps only the last one built.
  if (type.content_type == kContentItems) item_contents.push_back(&node);
  if (XmlAttributeGiven(node, "Condition") &&
      !Compile(type.content_condition, node, "Condition", u"1", kInteger, type))
    return false;
  return true;
}

bool ReportParametersError(const XmlElement& node) {
  ShowFatalReport(ScriptErrorMessage(DesignNodePath(node), u"Parameters", ScriptErrorText()));
  return false;
}

// Parameters, the implicit variables and Variables. The type's own variables all live in the map and
// frame of Parameters, so a type whose Parameters do not compile cannot be built.
bool ReadVariables(ControlType& type, const XmlElement& node, const ControlType* parent) {
  // A top-level type gets its own Parameters map and frame. An item design is compiled linked to
  // its owner's Parameters.
  if (parent == nullptr) {
    type.parameters = CompileDesignAttribute(node, "Parameters", u"", kCompileRunOnce, nullptr);
  } else {
    // The owner's slots come first in an item's frame; the item's own slots start after all of them.
    type.first_own_slot = static_cast<int64_t>(parent->parameters->frame->slots.size());
    type.parameters = CompileDesignAttribute(node, "Parameters", u"", kCompileRunOnce | kCompileLinkParent,
                                             parent->parameters);
  }
  if (type.parameters == nullptr) return false;
  // Top-level types get Disable and Time, and item designs get Time and Item. These are declared
  // into the Parameters map before the Variables are.
  const char16_t* implicit = parent == nullptr ? u"Disable.i, Time.f" : u"Time.f, Item.i";
  // Only a null result is checked. The compiled declaration is not kept.
  if (CompileScript(-1, implicit, kDeclare, type.parameters->id) == nullptr) return ReportParametersError(node);
  type.time_slot = VariableSlotIndex(type.parameters, u"Time");
  // Only item designs have an Item slot, so item_slot is set only when there is a parent.
  if (parent != nullptr) type.item_slot = VariableSlotIndex(type.parameters, u"Item");
  // When Variables is absent, no compile happens at all, so the "0" fallback is never used for a
  // type without Variables.
  if (XmlAttributeGiven(node, "Variables") &&
      !CompileDesignAttribute(node, "Variables", u"0", kDeclare, type.parameters))
    return false;
  return true;
}

// Children are read in document order. That order decides which designs and effects states and
// events can name, and which design fills the unnamed states.
bool ReadType(ControlType& type, const XmlElement& node, const ControlType* parent) {
  if (!ReadVariables(type, node, parent)) return false;
  std::vector<const XmlElement*> item_contents;
  NamedStates named_states;
  for (const auto& owned : node.children) {
    const XmlElement& child = *owned;
    bool ok = true;
    if (child.name == "Content") ok = ReadContent(type, child, item_contents);
    else if (child.name == "Evaluate") ok = Compile(type.evaluate, child, "Term", u"0", kTerm, type);
    else if (child.name == "Condition") ok = Compile(type.condition, child, "Term", u"0", kTerm, type);
    else if (child.name == "Design") ok = ReadDesign(type, child, named_states);
    else if (child.name == "Effect") ok = ReadEffect(type, child);
    else if (child.name == "EventArea") ok = ReadEventArea(type, child);
    else if (child.name == "Visible" || child.name == "Disable" || child.name == "Enable" || child.name == "Active") {
      // The last remaining case is reached only for Active.
      StateSlot& state = child.name == "Visible"   ? type.visible
                         : child.name == "Disable" ? type.disable
                         : child.name == "Enable"  ? type.enable
                                                   : type.active;
      state.design = DesignNamed(type, child);
      state.effect = EffectNamed(type, child);
      // Recorded even when the named design is missing. This keeps a later first Design from
      // filling the state, so the state stays without a design.
      named_states.insert(&state);
    }
    if (!ok) return false;
  }
  for (const XmlElement* content : item_contents) {
    // Resetting before the call frees the previous item design before a new one is built.
    type.item_design.reset();
    type.item_design = DefineControlType(*content, &type);
    if (type.item_design == nullptr) return false;
  }
  return true;
}

}  // namespace

// Frees everything the type holds, including after a failed DefineControlType. FreeControlType can
// run again safely because every freed slot is nulled and every list is emptied.
ControlType::~ControlType() { FreeControlType(*this); }

std::unique_ptr<ControlType> DefineControlType(const XmlElement& node, const ControlType* parent) {
  auto type = std::make_unique<ControlType>();
  type->name = XmlAttributeText(node, "Name", u"");
  type->is_item_design = parent != nullptr;
  // On failure the unique_ptr is destroyed, and its destructor frees the partly built type.
  if (!ReadType(*type, node, parent)) return nullptr;
  return type;
}

void FreeControlType(ControlType& type) {
  // The item design goes first. Its Parameters were compiled linked to this type's Parameters,
  // which are dropped later in this function.
  type.item_design.reset();
  for (auto& [name, design] : type.designs)
    for (DesignLayer& layer : design.layers) FreeLayer(layer);
  type.designs.clear();
  for (auto& [name, effect] : type.effects) FreeEffect(effect);
  type.effects.clear();
  for (auto area = type.event_areas.rbegin(); area != type.event_areas.rend(); ++area) FreeEventArea(*area);
  // Ends with one unused area and empty states, the shape ReadEventArea expects for a type read
  // again.
  type.event_areas.assign(1, EventArea{});
  type.visible = type.disable = type.enable = type.active = StateSlot{};
  Drop(type.evaluate);
  Drop(type.condition);
  Drop(type.content_condition);
  Drop(type.content_x);
  Drop(type.content_y);
  Drop(type.parameters);
  type.content_type = kContentNone;
}

// A null script, or one with no root, holds. A typed result holds when it is non-zero or
// non-empty. A script with no result type is executed for its effects and always holds.
bool ScriptHolds(const Script* script, VariableFrame* frame) {
  if (script == nullptr || script->root == nullptr) return true;
  switch (script->root->type) {
    case ValueType::Integer: return EvaluateInteger(script, frame) != 0;
    case ValueType::Float: return EvaluateFloat(script, frame) != 0.0f;
    case ValueType::String: return !EvaluateString(script, frame).empty();
    case ValueType::None: break;
  }
  ExecuteScript(script, frame);
  return true;
}

// A type with no Condition element always holds.
bool TypeConditionHolds(const ControlType& type, VariableFrame* frame) { return ScriptHolds(type.condition, frame); }
