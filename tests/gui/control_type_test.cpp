// Control types read from the design file: variables and slots, designs with every layer kind and
// their defaults, effects, event areas and events, state designs, content and item designs.
#include "gui/control_type.h"

#include "gui/design_resources.h"
#include "gui/control_lifecycle.h"
#include "gui/control_variables.h"
#include "script/evaluate.h"
#include "script/variables.h"
#include "tests/gui/design_fixture.h"

namespace {

class ControlTypes : public DesignTest {
 protected:
  // Every test starts from the types.xml design; LoadFixture must return 1.
  void SetUp() override { ASSERT_EQ(LoadFixture("types.xml"), 1) << Report(); }

  static ControlType& Type(const char16_t* name) {
    ControlType* type = FindControlType(name);
    EXPECT_NE(type, nullptr) << A(name);
    return *type;
  }
  // A script's value in its type's own frame.
  static int64_t Int(const ControlType& type, const Script* script) {
    // Scripts are evaluated in the type's own parameter frame, so they see the type's default
    // values.
    return EvaluateInteger(script, type.parameters->frame.get());
  }
  static float Real(const ControlType& type, const Script* script) {
    return EvaluateFloat(script, type.parameters->frame.get());
  }
  static std::string Text(const ControlType& type, const Script* script) {
    return A(EvaluateString(script, type.parameters->frame.get()));
  }
  // at throws when the design is missing, which fails the test.
  static const Design& DesignOf(const ControlType& type, const char16_t* name) { return type.designs.at(name); }
};

TEST_F(ControlTypes, VariablesTakeSlotsInDeclarationOrder) {
  ControlType& button = Type(u"Button");
  const char16_t* names[] = {u"X", u"Y", u"Width", u"Height", u"Text", u"Disable", u"Time", u"Glow", u"Count"};
  // Slots follow the order of the Parameters declaration, 0 through 8.
  for (int64_t slot = 0; slot < 9; ++slot) EXPECT_EQ(VariableSlotIndex(button.parameters, names[slot]), slot) << slot;
  // Time is at slot 6 and is also recorded as the type's time_slot.
  EXPECT_EQ(button.time_slot, 6);
  // The defaults read as text: Width 100, Glow 0.5, Text OK.
  EXPECT_EQ(A(VariableText(button.parameters, u"Width")), "100");
  EXPECT_EQ(A(VariableText(button.parameters, u"Glow")), "0.5");
  EXPECT_EQ(A(VariableText(button.parameters, u"Text")), "OK");
  EXPECT_FALSE(button.is_item_design);
}

TEST_F(ControlTypes, TheFirstDesignIsEveryStatesDefaultUntilAStateNamesAnother) {
  ControlType& plain = Type(u"Plain");
  const Design* a = &DesignOf(plain, u"A");
  // Plain defines only design A and no state elements, so all four states fall back to A, with no
  // effect and no name.
  for (const StateSlot* state : {&plain.visible, &plain.disable, &plain.enable, &plain.active}) {
    EXPECT_EQ(state->design, a);
    EXPECT_EQ(state->effect, nullptr);
    EXPECT_TRUE(state->name.empty());
  }
  ControlType& button = Type(u"Button");
  EXPECT_EQ(button.visible.design, &DesignOf(button, u"Normal"));
  EXPECT_EQ(button.enable.design, &DesignOf(button, u"Normal"));
  // Disable names Down and the Pulse effect, while Visible and Enable use Normal.
  EXPECT_EQ(button.disable.design, &DesignOf(button, u"Down"));
  EXPECT_EQ(button.disable.effect, &button.effects.at(u"Pulse"));
  // "Later" is defined after the Active element: the state gets no design.
  EXPECT_EQ(button.active.design, nullptr);
}

TEST_F(ControlTypes, LayersTakeTheirKindResourceFlagsAndDefaults) {
  ControlType& button = Type(u"Button");
  const GraphicResource* panel = &FindGraphicResource(u"Panel");
  const std::vector<DesignLayer>& layers = DesignOf(button, u"Normal").layers;
  // Button's Normal design has nine layers, checked one by one against the rows below.
  ASSERT_EQ(layers.size(), 9u);
  struct Row {
    int64_t kind;
    int64_t flags;
    int64_t top, right, bottom, left;
    int64_t clip_x, clip_y, clip_width, clip_height;
  } rows[] = {
      {kLayerGraphic, 0, 2, 3, 1, 4, 1, 2, 7, 3},                    // Back: the named graphic's values
      {kLayerGraphic, kLayerBorders, 7, 3, 1, 4, 1, 2, 7, 3},        // Edge: Top given, others from Panel
      {kLayerGraphic, kLayerClip, 2, 3, 1, 4, 9, 2, 7, 3},           // Cut: ClipX given
      {kLayerGraphic, kLayerClip, 2, 3, 1, 4, 0, 0, 4, 0},           // Both: the region replaces the clip
      {kLayerText, 0, 0, 0, 0, 0, 0, 0, 0, 0},                       // Label: text layers default to 0
      {kLayerSprite, 0, 0, 0, 0, 0, 0, 0, 0, 0},
      {kLayerPicture, 0, 0, 0, 0, 0, 0, 0, 0, 0},
      {kLayerNone, 0, 0, 0, 0, 0, 0, 0, 0, 0},                       // Nothing: no kind attribute
      {kLayerGraphic, kLayerBorders, 5, 0, 0, 0, 0, 0, 0, 0},        // Ghost: an undefined graphic
  };
  for (size_t i = 0; i < layers.size(); ++i) {
    SCOPED_TRACE(i);
    const DesignLayer& layer = layers[i];
    const Row& row = rows[i];
    EXPECT_EQ(layer.kind, row.kind);
    EXPECT_EQ(layer.flags, row.flags);
    EXPECT_EQ(Int(button, layer.top), row.top);
    EXPECT_EQ(Int(button, layer.right), row.right);
    EXPECT_EQ(Int(button, layer.bottom), row.bottom);
    EXPECT_EQ(Int(button, layer.left), row.left);
    EXPECT_EQ(Int(button, layer.clip_x), row.clip_x);
    EXPECT_EQ(Int(button, layer.clip_y), row.clip_y);
    EXPECT_EQ(Int(button, layer.clip_width), row.clip_width);
    EXPECT_EQ(Int(button, layer.clip_height), row.clip_height);
    // Every attribute script is set; the loop scripts only when given.
    for (const Script* script : {layer.x, layer.y, layer.width, layer.height, layer.align_h, layer.align_v,
                                 layer.italic, layer.size, layer.color, layer.transparency, layer.text,
                                 layer.letter_space, layer.word_wrap_width})
      EXPECT_NE(script, nullptr);
    // Only layer 6, the picture layer, gives begin, condition and iteration.
    EXPECT_EQ(layer.begin != nullptr, i == 6);
    EXPECT_EQ(layer.condition != nullptr, i == 6);
    EXPECT_EQ(layer.iteration != nullptr, i == 6);
  }
  EXPECT_EQ(layers[0].graphic, panel);
  EXPECT_EQ(layers[4].typeface, &FindTypefaceResource(u"Body"));
  EXPECT_EQ(layers[4].graphic, nullptr) << "an empty Graphic attribute counts as missing";
  // Ghost names an undefined graphic, yet it still gets a record, with the graphic kNoGraphic.
  EXPECT_EQ(layers[8].graphic->graphic, kNoGraphic);
  EXPECT_EQ(layers[7].graphic, nullptr);
  EXPECT_EQ(layers[7].picture, nullptr);

  // Attribute values and defaults, evaluated in the type's frame.
  const DesignLayer& back = layers[0];
  // The Back layer's width equals Button's Width default of 100.
  EXPECT_EQ(Int(button, back.width), 100);
  EXPECT_EQ(Int(button, back.height), 20);
  const DesignLayer& label = layers[4];
  EXPECT_EQ(Int(button, label.x), 2);
  EXPECT_EQ(Int(button, label.y), 0);
  // A text layer's width and height default to -1.
  EXPECT_EQ(Int(button, label.width), -1);
  EXPECT_EQ(Int(button, label.height), -1);
  EXPECT_EQ(Text(button, label.text), "OK");
  EXPECT_EQ(Real(button, label.size), 2.0f);
  EXPECT_EQ(Real(button, label.align_h), 0.5f);
  EXPECT_EQ(Real(button, label.align_v), 0.0f);
  EXPECT_EQ(Int(button, label.color), 255);
  EXPECT_EQ(Real(button, layers[0].size), -65535.0f) << "keeps the typeface's own size";
  // Italic gets the same -65535 as size, so it too keeps the typeface's own value.
  EXPECT_EQ(Real(button, layers[0].italic), -65535.0f);
  // Unset layers default to transparency 255, colour 0xFFFFFF, empty text, and zero letter spacing
  // and wrap width.
  EXPECT_EQ(Int(button, layers[0].transparency), 255);
  EXPECT_EQ(Int(button, layers[0].color), 0xFFFFFF);
  EXPECT_EQ(Text(button, layers[0].text), "");
  EXPECT_EQ(Real(button, layers[0].letter_space), 0.0f);
  EXPECT_EQ(Real(button, layers[0].word_wrap_width), 0.0f);
  EXPECT_EQ(Int(button, layers[5].picture), 43);
  // Layer 5 has the picture 43; layer 6 has the picture 7 and width 100.
  EXPECT_EQ(Int(button, layers[6].picture), 7);
  EXPECT_EQ(Int(button, layers[6].width), 100);
}

TEST_F(ControlTypes, EffectsKeepFunctionsChangesAndSoundsInOrder) {
  ControlType& button = Type(u"Button");
  const Effect& pulse = button.effects.at(u"Pulse");
  ASSERT_EQ(pulse.functions.size(), 2u);
  // Pulse keeps its two functions in order, with lengths 300 and 0.
  EXPECT_EQ(pulse.functions[0].length, 300);
  EXPECT_EQ(pulse.functions[1].length, 0);
  ASSERT_EQ(pulse.changes.size(), 1u);
  ASSERT_EQ(pulse.sounds.size(), 3u);
  int64_t click = FindSoundResource(u"Click").sound;
  // The Click sound must be nonzero so that 0 can mark a missing sound below.
  ASSERT_NE(click, 0);
  EXPECT_EQ(pulse.sounds[0].sound, click);
  EXPECT_EQ(Int(button, pulse.sounds[0].volume), 40) << "the named sound's volume";
  EXPECT_EQ(pulse.sounds[1].sound, click);
  // The second sound gives its own volume of 55 in place of the named sound's 40.
  EXPECT_EQ(Int(button, pulse.sounds[1].volume), 55);
  EXPECT_EQ(pulse.sounds[2].sound, 0) << "a sound Resources does not define";
  EXPECT_EQ(Int(button, pulse.sounds[2].volume), 0);
  const Effect& fade = button.effects.at(u"Fade");
  EXPECT_TRUE(fade.functions.empty() && fade.changes.empty() && fade.sounds.empty());
}

TEST_F(ControlTypes, EventAreasHoldTypedEventsWithTheirDesignsAndEffects) {
  ControlType& button = Type(u"Button");
  ASSERT_EQ(button.event_areas.size(), 2u);
  const EventArea& first = button.event_areas[0];
  // The first area is used, takes Width for its width, and holds three events in file order.
  EXPECT_EQ(first.used, 1);
  EXPECT_EQ(Int(button, first.width), 100);
  ASSERT_EQ(first.events.size(), 3u);
  const ControlEvent& press = first.events[0];
  EXPECT_EQ(press.type, kMouseDown);
  EXPECT_EQ(press.design, &DesignOf(button, u"Down"));
  EXPECT_EQ(press.effect, &button.effects.at(u"Pulse"));
  EXPECT_TRUE(press.name.empty());
  EXPECT_EQ(press.condition, nullptr);
  const ControlEvent& click = first.events[1];
  EXPECT_EQ(click.type, kMouseClick);
  EXPECT_EQ(A(click.name), "Click");
  ASSERT_NE(click.condition, nullptr);
  // The Click event's condition evaluates to 1 in the type's frame.
  EXPECT_EQ(Int(button, click.condition), 1);
  // Names resolve only to designs and effects defined before the event.
  const ControlEvent& early = first.events[2];
  EXPECT_EQ(early.type, kMouseUp);
  EXPECT_EQ(early.design, nullptr);
  EXPECT_EQ(early.effect, nullptr);

  // An area without attributes covers the whole window.
  const EventArea& second = button.event_areas[1];
  EXPECT_EQ(second.used, 1);
  // The defaults -32768 for x and y and 65535 for width and height make the area cover the whole
  // window.
  EXPECT_EQ(Int(button, second.x), -32768);
  EXPECT_EQ(Int(button, second.y), -32768);
  EXPECT_EQ(Int(button, second.width), 65535);
  EXPECT_EQ(Int(button, second.height), 65535);
  EXPECT_EQ(second.events.at(0).type, kMouseWheel);

  // A type without event areas has one that is not used.
  ControlType& plain = Type(u"Plain");
  ASSERT_EQ(plain.event_areas.size(), 1u);
  // The single area of a type without event areas has used 0.
  EXPECT_EQ(plain.event_areas[0].used, 0);
}

TEST_F(ControlTypes, EvaluateConditionAndContentAreCompiledInTheTypesScope) {
  ControlType& button = Type(u"Button");
  ASSERT_NE(button.evaluate, nullptr);
  ASSERT_NE(button.condition, nullptr);
  // Button's Evaluate and Condition scripts compile, and its condition holds in the type's own
  // frame.
  EXPECT_TRUE(TypeConditionHolds(button, button.parameters->frame.get()));
  EXPECT_EQ(button.content_type, kContentNone);
  EXPECT_EQ(button.item_design, nullptr);

  ControlType& window = Type(u"Window");
  // Window's content holds controls and has a compiled X, but no condition and no item design.
  EXPECT_EQ(window.content_type, kContentControls);
  ASSERT_NE(window.content_x, nullptr);
  EXPECT_EQ(window.content_condition, nullptr);
  EXPECT_EQ(window.item_design, nullptr);
  // An unknown content type is no content, and its position is not even compiled.
  ControlType& odd = Type(u"Odd");
  EXPECT_EQ(odd.content_type, kContentNone);
  EXPECT_EQ(odd.content_x, nullptr);
}

TEST_F(ControlTypes, ItemDesignsLinkTheOwnersVariablesAndStartTheirOwnAfterThem) {
  ControlType& list = Type(u"List");
  EXPECT_EQ(list.content_type, kContentItems);
  // List's content holds items and is placed at X 4, with an item design built for it.
  EXPECT_EQ(Int(list, list.content_x), 4);
  ASSERT_NE(list.content_condition, nullptr);
  ASSERT_NE(list.item_design, nullptr);
  const ControlType& item = *list.item_design;
  EXPECT_TRUE(item.is_item_design);
  // The owner's Evaluate stands after Content and declares Late; the item design is built after it,
  // so its own slots start behind every owner slot, Late included.
  EXPECT_EQ(VariableSlotIndex(list.parameters, u"Late"), 6);
  // Owner slots run 0 to 6, ending with Late; the item's own slots start at 7, with Label 7, Mark
  // 8, Time 9, Item 10 and Extra 11.
  EXPECT_EQ(item.first_own_slot, 7);
  EXPECT_EQ(VariableSlotIndex(item.parameters, u"Label"), 7);
  EXPECT_EQ(VariableSlotIndex(item.parameters, u"Mark"), 8);
  EXPECT_EQ(item.time_slot, 9);
  EXPECT_EQ(item.item_slot, 10);
  EXPECT_EQ(VariableSlotIndex(item.parameters, u"Extra"), 11);
  EXPECT_EQ(item.designs.count(u"Row"), 1u);
  EXPECT_EQ(item.visible.design, &item.designs.at(u"Row"));
  ASSERT_EQ(item.event_areas.size(), 1u);
  // The item design's only event area holds the Pick event.
  EXPECT_EQ(A(item.event_areas[0].events.at(0).name), "Pick");
}

TEST_F(ControlTypes, AnOwnerVariableDeclaredAfterContentNeverSharesASlotWithAnItems) {
  Control* list = CreateControl(1, u"List", u"1, 2, 'fruit'");
  ASSERT_NE(list, nullptr);
  ASSERT_EQ(AddItem(1, -1, u"'apple', 4"), 0);
  // Late in slot 6 and the item's Label in slot 7 are written separately, and each keeps its own
  // value.
  SetControlVariable(1, u"Late", u"9");
  SetItemVariable(1, 0, u"Label", u"pear");
  EXPECT_EQ(A(GetControlVariable(1, u"Late")), "9");
  EXPECT_EQ(A(GetItemVariable(1, 0, u"Label")), "pear");
  // The second parameter, 4, landed in the item's Mark.
  EXPECT_EQ(A(GetItemVariable(1, 0, u"Mark")), "4");
  // The owner's Evaluate writes Late; the item still reads its own Label.
  ExecuteScript(list->type->evaluate, list->frame.get());
  EXPECT_EQ(A(GetControlVariable(1, u"Late")), "1");
  Control* item = GetItem(1, 0);
  const Script* line = item->type->designs.at(u"Row").layers.at(0).text;
  EXPECT_EQ(A(EvaluateString(line, item->frame.get())), "fruitpear");
}

}  // namespace
