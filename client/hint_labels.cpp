// Hint labels: the bubble, the tutorial's labels by step, and the badge hints under the mouse.
//
// Label positions are worked out in real numbers from the board's quantities and rounded once at the
// end to whole pixels, halves to the even neighbour: intermediate roundings would move labels by a
// pixel at scales other than 1.
#include "client/hint_labels.h"

#include "client/interface_access.h"
#include "client/ui_scale.h"
#include "game/match.h"
#include "gui/graphic.h"
#include "gui/input_state.h"
#include "gui/text.h"
#include "gui/typeface.h"
#include "script/number_text.h"
#include "support/localisation.h"

namespace {

// Draw depth passed to DisplayGraphic for either bubble picture.
constexpr float kDepth = -200.0f;
// The same size is used to measure the text and to draw it, so the bubble is sized for the text as
// drawn.
constexpr float kLabelTextSize = 0.6f;
constexpr int64_t kLabelColour = 0xE0E0E0;
// The accent character: switches a label's text to the accent colour and back.
constexpr char16_t kAccent = 27;

// Translation of `key` with one placeholder filled and the other two empty, as in
// Tr1(u"collection", Tr(u"heroes")).
std::u16string Tr1(std::u16string_view key, std::u16string_view parameter) {
  return TranslateText(key, parameter, u"", u"");
}

// The board's quantities the labels are placed by.
struct Board {
  // The UI scale and the card width and height, held as doubles so label positions stay unrounded
  // until Labels::Add.
  double s, w, h;
  const Match& match;
  const MatchPlayer& me;
  double ax, ay;  // the local player's panel anchor
};

// The local player is always taken as players[0], and the anchor is copied from that player's
// panel.
Board CurrentBoard() {
  const UiScale& ui = CurrentUiScale();
  const Match& match = CurrentMatch();
  const MatchPlayer& me = match.players[0];
  return {ui.scale, static_cast<double>(ui.card_width), static_cast<double>(ui.card_height), match, me,
          me.panel_x, me.panel_y};
}

struct Labels {
  std::vector<HintLabel> list;
  void Add(std::u16string text, bool right, double x, double y) {
    // The one rounding of the label's position.
    list.push_back({std::move(text), right, FloatToInteger(x), FloatToInteger(y)});
  }
};

// A pile's point and width limit, as the labels use them.
struct Pile {
  double x, y, L, spacing;
};
// Width and spacing are widened to double so every label sum is done in real numbers.
Pile Of(const CardPile& pile) {
  return {pile.x, pile.y, static_cast<double>(pile.width), static_cast<double>(pile.spacing)};
}
Pile Stack(const Match& match, size_t k) {
  // A stack index past the end gives an all-zero pile: a label on stack 7 with only five stacks
  // points at (0, -h/2).
  return k < match.table_stacks.size() ? Of(match.table_stacks[k]) : Pile{0, 0, 0, 0};
}

}  // namespace

// The bubble is the measured text plus 40 in each dimension (text 100×20 gives a 140×60 bubble).
// Right-pointing bubbles are drawn at x+30 with text at x+7; left-pointing ones at x-23 with text
// at x-7. Text is drawn 14 pixels above the tip.
void DrawHintLabel(int64_t x, int64_t y, std::u16string_view text, bool pointing_right) {
  float width = 0, height = 0;
  MeasureText(kLabelTypeface, text, width, height, kLabelTextSize);
  const float w = width + 40, h = height + 40;
  const float fx = static_cast<float>(x), fy = static_cast<float>(y);
  if (pointing_right) {
    SetGraphicSize(kBubbleRightPicture, w, h);
    DisplayGraphic(kBubbleRightPicture, fx + 30, fy + 15, kDepth);
    SetTypefaceAlignment(kLabelTypeface, 1, 1);
    DrawText(kLabelTypeface, fx + 7, fy - 14, text, 255, kLabelColour, kLabelTextSize, kOwnValue);
  } else {
    SetGraphicSize(kBubbleLeftPicture, w, h);
    DisplayGraphic(kBubbleLeftPicture, fx - 23, fy + 15, kDepth);
    SetTypefaceAlignment(kLabelTypeface, 0, 1);
    DrawText(kLabelTypeface, fx - 7, fy - 14, text, 255, kLabelColour, kLabelTextSize, kOwnValue);
  }
}

// Steps not listed in the switch, such as 3, 9 and 12, give an empty list. Most labels sit half a
// card height above a pile: with hand.y 500 and h 120 the tip is at y 440.
std::vector<HintLabel> TutorialLabels(int64_t step) {
  const Board b = CurrentBoard();
  const Match& m = b.match;
  const double s = b.s, w = b.w, h = b.h;
  const Pile hand = Of(b.me.hand), soldiers = Of(b.me.soldiers), heroes = Of(b.me.heroes);
  const Pile officers = Of(b.me.officers), kings = Of(b.me.kings), draw = Of(m.draw_pile);
  // The opponent's panel anchor, used only for step 7's label on the opponent's badge row.
  const double bx = m.players[1].panel_x, by = m.players[1].panel_y;
  Labels l;
  switch (step) {
    case 1:
      l.Add(Tr(u"hand cards"), false, hand.x, hand.y - h / 2);
      l.Add(Tr(u"stack cards"), false, draw.x, draw.y - h / 2);
      l.Add(Tr(u"community cards"), true, Stack(m, 7).x, Stack(m, 7).y - h / 2);
      l.Add(Tr(u"hero"), false, Stack(m, 2).x + w / 4, Stack(m, 2).y + h / 6);
      l.Add(Tr(u"officer"), false, Stack(m, 0).x + w / 4, Stack(m, 0).y + h / 6);
      l.Add(Tr(u"number"), false, Stack(m, 6).x - w / 4, Stack(m, 6).y - h / 2);
      l.Add(Tr(u"king"), false, hand.x + hand.L - 1.25 * w, hand.y + h / 6);
      break;
    case 2:
      l.Add(Tr(u"points"), false, b.ax + 410 * s, b.ay - 10 * s);
      l.Add(Tr(u"card sets"), false, b.ax, b.ay - 10 * s);
      // With L 900 and w 100 this is hand.x + 800·7/9 − 30 = hand.x + 592.22…, which is rounded
      // only once in Add.
      l.Add(Tr(u"counts twice"), true, hand.x + (hand.L - w) * 7 / 9 - 0.3 * w, hand.y + h / 8);
      break;
    case 4:
      l.Add(Tr(u"matching card"), false, hand.x + (hand.L - w) / 9, hand.y - h / 2);
      l.Add(Tr(u"matching card"), false, Stack(m, 3).x, Stack(m, 3).y - h / 2);
      break;
    case 5:
      l.Add(Tr(u"pair"), false, Stack(m, 3).x + Stack(m, 3).spacing, Stack(m, 3).y - h / 2);
      l.Add(Tr(u"pair"), false, Stack(m, 6).x + Stack(m, 6).spacing, Stack(m, 6).y - h / 2);
      l.Add(Tr1(u"collection", Tr(u"heroes")), false, heroes.x, heroes.y - h / 2);
      l.Add(Tr1(u"collection", Tr(u"officers")), false, officers.x, officers.y - h / 2);
      l.Add(Tr1(u"collection", Tr(u"kings")), false, kings.x, kings.y - h / 2);
      l.Add(Tr1(u"collection", Tr(u"soldiers")), false, soldiers.x, soldiers.y - h / 2);
      break;
    case 6:
      l.Add(Tr1(u"almost complete", Tr(u"green kings")), false, b.ax + 50 * s, b.ay - 10 * s);
      break;
    case 7:
      // At the opponent's badge row.
      l.Add(Tr1(u"almost complete", Tr(u"red kings")), false, bx, by - 10 * s);
      l.Add(Tr(u"joker"), false, soldiers.x + 2 * w, soldiers.y - h / 2);
      break;
    case 8:
      l.Add(Tr1(u"complete", Tr(u"green kings")), false, b.ax + 50 * s, b.ay - 50 * s);
      break;
    case 10:
      l.Add(Tr(u"points"), false, b.ax + 410 * s, b.ay - 10 * s);
      // Lifted a further 20·s above the usual half-card offset.
      l.Add(Tr(u"many kings"), false, kings.x + kings.L - w / 2, kings.y - h / 2 - 20 * s);
      break;
    case 11:
      // Centred on stack 1: its middle minus half a card. The tip sits at the stack's own y, not
      // above it.
      l.Add(Tr(u"death kiss"), false, Stack(m, 1).x + Stack(m, 1).L / 2 - w / 2, Stack(m, 1).y);
      break;
    case 13:
      l.Add(Tr(u"smash"), false, b.ax + 300 * s, b.ay - 10 * s);
      l.Add(Tr(u"multiplier"), false, b.ax + 485 * s, b.ay - 10 * s);
      l.Add(Tr(u"from opponent"), true, soldiers.x + soldiers.L - w, soldiers.y - h / 2);
      l.Add(Tr(u"hidden cards"), true, hand.x + 3 * w, hand.y - h / 2);
      break;
    default:
      break;
  }
  return l.list;
}

void DrawTutorialLabels(int64_t step) {
  // The labels are recomputed from the current board on every call, so they follow the board as it
  // moves or rescales.
  for (const HintLabel& label : TutorialLabels(step)) DrawHintLabel(label.x, label.y, label.text, label.pointing_right);
}

// ---- Badge hints ---------------------------------------------------------------------------------

namespace {

constexpr int64_t kBadgeSlots = 9;  // the eight set badges and the points box

}  // namespace

// Slot k is centred 50·s right of the anchor, with a hit square 32·s wide. With s 1 and ax 100,
// slot 2 spans x 184..216, both ends excluded. The squares never overlap, since 32 < 50. A mouse
// in the gaps between them gives -1.
int64_t BadgeSlotUnderMouse() {
  const Board b = CurrentBoard();
  const InputState& input = CurrentInput();
  const double mx = static_cast<double>(input.CursorX), my = static_cast<double>(input.CursorY);
  const double half = 16 * b.s;
  for (int64_t k = 0; k < kBadgeSlots; ++k) {
    const double cx = b.ax + 50 * b.s * static_cast<double>(k);
    if (mx > cx - half && mx < cx + half && my > b.ay - half && my < b.ay + half) return k;
  }
  return -1;
}

std::u16string BadgeSlotText(int64_t slot) {
  // Builds "name (amount what)", with the accent character before the amount and after `what`, so
  // only the bracketed part changes colour.
  auto with = [](std::u16string name, std::u16string_view amount, std::u16string_view what) {
    return name + u" (" + kAccent + std::u16string(amount) + u" " + Tr(what) + kAccent + u")";
  };
  switch (slot) {
    case 0: return with(Tr(u"red kings"), u"+3", u"points");
    case 1: return with(Tr(u"green kings"), u"+3", u"points");
    case 2: return with(Tr(u"blue kings"), u"+3", u"points");
    case 3: return with(Tr(u"golden officers"), u"+5", u"points");
    case 4: return with(Tr(u"officer power"), u"×2", u"multiplier");
    case 5: return with(Tr(u"five heroes"), u"+10", u"points");
    case 6: return with(Tr(u"smash") + u"/" + Tr(u"double chance"), u"×2", u"multiplier");
    case 7: {
      const float factor = CurrentMatch().mission.factor;
      // A factor of 1 or less shows the bare word. A factor of 3 shows "mission (×3 multiplier)".
      if (factor <= 1) return Tr(u"mission");
      return with(Tr(u"mission"), u"×" + IntegerAsText(FloatToInteger(factor)), u"multiplier");
    }
    case 8: return Tr(u"points");
    // Slots outside 0..8 have no text.
    default: return u"";
  }
}

void DrawBonusHint() {
  const int64_t slot = BadgeSlotUnderMouse();
  if (slot < 0) return;
  const Board b = CurrentBoard();
  // The tip is at the slot's centre x and at the top edge of its hit square, 16·s above the
  // anchor. The bubble always points left.
  DrawHintLabel(FloatToInteger(b.ax + 50 * b.s * static_cast<double>(slot)), FloatToInteger(b.ay - 16 * b.s),
                BadgeSlotText(slot), false);
}
