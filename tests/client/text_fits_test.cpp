// Every text of the interface against its box, as the program draws it: the shipped resources loaded
// by the program's own loading (design, language, typefaces, pictures), the whole interface built at
// every window size the program offers, and each window drawn once for every text the client puts
// into it (titles, labels, buttons, messages, tutorial pages and their hint labels, attack questions,
// the online match's windows). Every draw is noted with the control being drawn, and every glyph is
// measured by the ink of its atlas cell, so the checks see the letters a player sees:
//   - a glyph outside the box its control gives it (a window's client area or title band, a button, a
//     panel's page or tab, a framed group) or outside the window of the program;
//   - a glyph cut by its control's clip (a caption or cell too wide for its place);
//   - a glyph over another text's glyph or over another control's drawing (a field, a button, a
//     slider, a picture), and a hint label's text under another label's bubble;
//   - a glyph drawn too small to read (below kMinimumCapitalHeight), however well it fits.
// Failures name the language, the window size, the scene and the text. Beside them, SettingsLabels
// reads the settings window's labels as built in each language: no two may read the same.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "client/client_session.h"
#include "client/hint_labels.h"
#include "client/lobby_lists.h"
#include "client/offline_game.h"
#include "client/resources.h"
#include "client/ui_scale.h"
#include "client/user_interface.h"
#include "client/window_sizes.h"
#include "game/board.h"
#include "game/interface_numbers.h"
#include "game/match.h"
#include "game/match_result.h"
#include "game/game_interface.h"
#include "gui/control.h"
#include "gui/control_drawing.h"
#include "gui/control_events.h"
#include "gui/control_lifecycle.h"
#include "gui/control_type.h"
#include "gui/control_variables.h"
#include "gui/design_resources.h"
#include "gui/graphic.h"
#include "gui/input_services.h"
#include "gui/input_state.h"
#include "gui/typeface.h"
#include "game/cards.h"
#include "platform/core/paths.h"
#include "platform/core/utf.h"
#include "platform/testing/fake_sound.h"
#include "platform/testing/recording_report.h"
#include "platform/testing/recording_surface.h"
#include "script/number_text.h"
#include "support/localisation.h"
#include "tests/client/client_test_support.h"
#include "tests/client/match_reset.h"
#include "tests/client/session_fixture.h"

namespace {

struct Rect {
  float x0 = 0, y0 = 0, x1 = 0, y1 = 0;
  // Overlap by more than `slack` pixels in both directions.
  bool Overlaps(const Rect& o, float slack) const {
    return std::min(x1, o.x1) - std::max(x0, o.x0) > slack && std::min(y1, o.y1) - std::max(y0, o.y0) > slack;
  }
  bool Inside(const Rect& box, float slack) const {
    return x0 >= box.x0 - slack && y0 >= box.y0 - slack && x1 <= box.x1 + slack && y1 <= box.y1 + slack;
  }
};

// The least room between a letter and another control's drawing (a field, a button), in pixels: less
// and the two read as touching.
constexpr float kMinimumGap = 4.0f;

// The least height, in screen pixels, of a capital letter of the size a text is drawn at; smaller and
// the text is a smudge however well it fits its box. The capital height (the ink of "H" at the drawn
// scale) measures the size of the face as drawn, whatever letters the text holds: a text of small
// letters or digits only is as small as its capitals would be, and neither the padding of the atlas
// cells nor the room the line height keeps above and below the letters counts (by the line height a
// button caption at its least size, with 7-pixel capitals, would pass as over 11 pixels). The windows,
// labels and bubbles are drawn in screen pixels at the same size at every window size (only the board
// scales), so one floor holds for all sizes: the smallest window, 1200 x 675, shows the same pixels as
// the largest, and a larger window does not make them harder to read.
constexpr float kMinimumCapitalHeight = 9.0f;
// The drawn scale comes through float arithmetic: a size that gives exactly the minimum may measure a
// hundred-thousandth of a pixel under it.
constexpr float kHeightRounding = 0.01f;

// Who drew: a control of the interface, or (for the hint labels, drawn outside any control) a label.
constexpr int64_t kNoLabel = -1;

struct Mark {
  Control* control = nullptr;
  int64_t label = kNoLabel;
  int64_t origin_x = 0, origin_y = 0;
  bool glyph = false;
  char16_t character = 0;
  bool cut = false;  // the control's clip took ink off the glyph
  float capital_height = 0;  // of the glyph's face at the scale it is drawn at
  Rect ink;
};

// A recording surface that notes, for every draw, the control being drawn (or the label being drawn)
// and the ink it puts on the screen.
class NotingSurface : public RecordingSurface {
 public:
  using RecordingSurface::RecordingSurface;
  std::vector<Mark> marks;
  int64_t label = kNoLabel;
  bool noting = false;

  void DrawPicture(Picture picture, float x, float y) override {
    RecordingSurface::DrawPicture(picture, x, y);
    Note();
  }
  void DrawPictureWithIntensity(Picture picture, float x, float y, int intensity) override {
    RecordingSurface::DrawPictureWithIntensity(picture, x, y, intensity);
    Note();
  }
  void DrawPictureWithColour(Picture picture, float x, float y, int intensity, uint32_t colour) override {
    RecordingSurface::DrawPictureWithColour(picture, x, y, intensity, colour);
    Note();
  }

 private:
  // The inked part of a picture's rectangle (none for a fully transparent one).
  bool InkOf(Picture picture, int sx, int sy, int sw, int sh, int& ix0, int& iy0, int& ix1, int& iy1) {
    const std::vector<uint8_t>& rgba = Pixels(picture);
    const int width = PictureWidth(picture), height = PictureHeight(picture);
    ix0 = iy0 = 1 << 30;
    ix1 = iy1 = -1;
    for (int y = std::max(0, sy); y < std::min(height, sy + sh); ++y)
      for (int x = std::max(0, sx); x < std::min(width, sx + sw); ++x)
        if (rgba[(static_cast<size_t>(y) * static_cast<size_t>(width) + static_cast<size_t>(x)) * 4 + 3] > 24) {
          ix0 = std::min(ix0, x);
          iy0 = std::min(iy0, y);
          ix1 = std::max(ix1, x + 1);
          iy1 = std::max(iy1, y + 1);
        }
    return ix1 >= 0;
  }

  // The inked height of the face's capital H in its atlas, in atlas pixels.
  float CapitalInk(const Typeface& face) {
    const Glyph* h = face.glyphs->Find(u'H');
    int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    if (h == nullptr || !InkOf(face.glyphs->atlas, h->source_x, h->source_y, h->source_width, h->source_height, x0, y0, x1, y1)) {
      ADD_FAILURE() << "a typeface without an inked capital H to measure its size by";
      return 0;
    }
    return static_cast<float>(y1 - y0);
  }

  const Glyph* GlyphAt(const Typeface& face, int sx, int sy, int sw, int sh) {
    for (const Glyph& g : face.glyphs->glyphs)
      if (sx >= g.source_x && sy >= g.source_y && sx + sw <= g.source_x + g.source_width &&
          sy + sh <= g.source_y + g.source_height && g.source_width > 0)
        return &g;
    return nullptr;
  }

  void Note() {
    if (!noting || draws.empty()) return;
    const RecordedDraw& d = draws.back();
    Mark mark;
    mark.label = label;
    if (label == kNoLabel) {
      const InputState& input = CurrentInput();
      mark.control = input.CurrentControl;
      mark.origin_x = input.DrawOriginX;
      mark.origin_y = input.DrawOriginY;
    }
    int ix0 = 0, iy0 = 0, ix1 = 0, iy1 = 0;
    if (d.source_width <= 0 || d.source_height <= 0) return;
    if (!InkOf(d.picture, d.source_x, d.source_y, d.source_width, d.source_height, ix0, iy0, ix1, iy1)) return;
    std::vector<int64_t> faces = {0, 1};
    for (const auto& [name, resource] : LoadedDesignResources().typefaces) faces.push_back(resource.typeface);
    const Typeface* glyph_face = nullptr;
    for (int64_t number : faces) {
      const Typeface* face = GetTypeface(number);
      if (face == nullptr || !face->glyphs || face->glyphs->atlas != d.picture) continue;
      if (mark.glyph) break;
      mark.glyph = true;
      glyph_face = face;
      if (const Glyph* g = GlyphAt(*face, d.source_x, d.source_y, d.source_width, d.source_height)) {
        mark.character = static_cast<char16_t>(g->character);
        int gx0 = 0, gy0 = 0, gx1 = 0, gy1 = 0;
        if (InkOf(d.picture, g->source_x, g->source_y, g->source_width, g->source_height, gx0, gy0, gx1, gy1))
          mark.cut = gx0 != ix0 || gy0 != iy0 || gx1 != ix1 || gy1 != iy1;
      }
    }
    // The source rectangle spread over the corners (the displayed rectangle when none were set); text
    // and bubbles are drawn upright.
    const float cx0 = std::min(d.corners[0].x, d.corners[3].x), cy0 = std::min(d.corners[0].y, d.corners[1].y);
    const float cx1 = std::max(d.corners[1].x, d.corners[2].x), cy1 = std::max(d.corners[2].y, d.corners[3].y);
    const float fx = (cx1 - cx0) / static_cast<float>(d.source_width);
    const float fy = (cy1 - cy0) / static_cast<float>(d.source_height);
    if (glyph_face != nullptr) mark.capital_height = CapitalInk(*glyph_face) * fy;
    mark.ink = {d.x + cx0 + static_cast<float>(ix0 - d.source_x) * fx, d.y + cy0 + static_cast<float>(iy0 - d.source_y) * fy,
                d.x + cx0 + static_cast<float>(ix1 - d.source_x) * fx, d.y + cy0 + static_cast<float>(iy1 - d.source_y) * fy};
    marks.push_back(mark);
  }
};

std::string A(std::u16string_view text) { return Utf16ToUtf8(text); }
std::u16string Tr(std::u16string_view key) { return TranslateText(key, u"", u"", u""); }
std::u16string Num(int64_t value) { return IntegerAsText(value); }

int64_t Var(Control& control, std::u16string_view name) { return TextAsInteger(VariableOf(control, name)); }
bool Named(const Control& control, const char* type) { return control.type != nullptr && control.type->name == Utf8ToUtf16(type); }

// The control holding `control`: its container's owner (an item for a panel's page), null at the root.
Control* Parent(const Control& control) {
  if (control.owner != nullptr) return control.owner;
  return control.container != nullptr ? control.container->owner : nullptr;
}
bool IsAncestor(const Control* ancestor, const Control* control) {
  for (const Control* c = control; c != nullptr; c = Parent(*c))
    if (c == ancestor) return true;
  return false;
}

// The box a text drawn at the content origin (ox, oy) of `parent` may use: a window's client area, a
// panel's page, a framed or sized group; a group without a size passes on its parent's box.
bool ContentBox(Control* parent, float ox, float oy, Rect& box) {
  if (parent == nullptr) return false;
  if (Named(*parent, "Window")) {
    box = {ox, oy, ox + static_cast<float>(Var(*parent, u"Width")), oy + static_cast<float>(Var(*parent, u"Height"))};
    return true;
  }
  if (parent->owner != nullptr && Named(*parent->owner, "Panel")) {  // a page of a panel
    Control& panel = *parent->owner;
    box = {ox, oy, ox + static_cast<float>(Var(panel, u"Width")), oy + static_cast<float>(Var(panel, u"Height") - 30)};
    return true;
  }
  if (Named(*parent, "Container")) {
    const int64_t w = Var(*parent, u"Width"), h = Var(*parent, u"Height");
    if (w > 0 && h > 0) {
      box = {ox, oy, ox + static_cast<float>(w), oy + static_cast<float>(h)};
      return true;
    }
    return ContentBox(Parent(*parent), ox - static_cast<float>(Var(*parent, u"X")),
                      oy - static_cast<float>(Var(*parent, u"Y")), box);
  }
  return false;
}

// The box the control's own glyphs belong in, when it gives them one.
bool GlyphBox(Control& c, float ox, float oy, Rect& box) {
  const auto v = [&](const char16_t* name) { return static_cast<float>(Var(c, name)); };
  if (Named(c, "Button")) {
    box = {ox + v(u"X") - v(u"Width") / 2, oy + v(u"Y") - v(u"Height") / 2, ox + v(u"X") + v(u"Width") / 2,
           oy + v(u"Y") + v(u"Height") / 2};
    return true;
  }
  if (Named(c, "Window")) {  // the title band
    const float top = oy + v(u"Y") - v(u"Height") / 2 + v(u"Dy") - 30;
    box = {ox + v(u"X") - v(u"Width") / 2, top, ox + v(u"X") + v(u"Width") / 2, top + 30};
    return true;
  }
  if (Named(c, "Container")) {
    box = {ox + v(u"X"), oy + v(u"Y"), ox + v(u"X") + v(u"Width"), oy + v(u"Y") + v(u"Height")};
    return true;
  }
  if (c.owner != nullptr && Named(*c.owner, "Panel")) {  // a page's tab
    const float tab = static_cast<float>(Var(*c.owner, u"TabWidth"));
    const float left = ox + static_cast<float>(ItemIndexOf(c)) * (tab + 4);
    box = {left, oy, left + tab, oy + 31};
    return true;
  }
  if (Named(c, "Text") || Named(c, "Checkbox") || Named(c, "Item")) return ContentBox(Parent(c), ox, oy, box);
  return false;
}

void Set(int64_t control, const char16_t* name, const std::u16string& text) { SetControlVariable(control, name, text); }

struct Size {
  int64_t width, height;
};
// Every size the settings offer, as the program lists them for a display larger than all of them.
std::vector<Size> OfferedSizes() {
  ClientSession session;
  session.Width = 1920;
  session.Height = 1080;
  WindowSizeList sizes;
  BuildWindowSizes(session, sizes, {DisplaySize{7680, 4320}});
  std::vector<Size> offered;
  for (int64_t packed : sizes) offered.push_back({PackedWidth(packed), PackedHeight(packed)});
  return offered;
}

// One window shown with one set of texts.
struct Scene {
  std::string name;
  int64_t window;
  std::function<void()> set;
};

class TextFits : public ::testing::Test {
 protected:
  FakeSoundService sound;
  ScopedSoundService installed_sound{sound};
  RecordingReportWindow report;
  ScopedReportWindow installed_report{report};
  GuiInputServices input;
  GameInterface saved_game_interface = CurrentGameInterface();
  LoadingTimer saved_timer = CurrentLoadingTimer();
  ScopedUiScale scale;
  std::vector<std::string> failures;
  std::set<std::string> reported;

  static void SetUpTestSuite() { RegisterGuiScriptLibrary(); }

  void SetUp() override {
    input.mouse_position = [](int& x, int& y) { x = y = -1000; };
    input.clipboard_text = [] { return std::u16string(); };
    CurrentGuiInputServices() = input;
    CurrentLoadingTimer() = LoadingTimer{[](double, int64_t) { return 0.0; }, [](int64_t) {}};
    SetProgramFolder(QV_SOURCE_DIR);
    // The game writes its windows (the result) through the client's table, as in the program.
    InstallClientGameInterface();
  }

  void TearDown() override {
    Unload();
    ResetTheMatch();
    FreeSlideValues();
    SetGameInterface(saved_game_interface);
    CurrentLoadingTimer() = saved_timer;
    CurrentGuiInputServices() = WindowInputServices();
    SetProgramFolder("");
    ResetClientState();
  }

  static void Unload() {
    FreeLoadedResources();
    ResetInputState();
    ClearEventQueue();
  }

  // The program's loading and building at a window size, in a language.
  void Load(const Size& size, const char16_t* language) {
    Unload();
    ClientSession& session = ResetSessionWithFiveWindowSizes();
    session.Width = size.width;
    session.Height = size.height;
    session.Language = language;
    session.LoginName = u"";
    session.SoundAvailable = 1;
    session.SoundEnabled = 1;
    session.GameTips = 1;
    session.CoinsFactorState = 1;
    SetCurrentUiScale(ComputeUiScale(size.width, size.height));
    LoadResources(false);
    ASSERT_TRUE(report.reports.empty()) << A(report.reports.front().text);
    ASSERT_NE(GetTypeface(0), nullptr);
    ASSERT_NE(GetTypeface(1), nullptr);
    BoardGeometry(size.width, size.height, CurrentUiScale().scale);
    BuildUserInterface();
    ASSERT_TRUE(report.reports.empty()) << A(report.reports.front().text);
  }

  // The text of a run of glyphs, for the messages.
  static std::string Reading(const std::vector<Mark>& marks, const Mark& mark) {
    std::u16string text;
    const Mark* last = nullptr;
    for (const Mark& m : marks) {
      if (!m.glyph || m.control != mark.control || m.label != mark.label || m.character == 0) continue;
      // A space has no ink: a gap wider than a third of the taller letter, or a new line, stands for it.
      const float gap = std::max(3.5f, std::max(m.ink.y1 - m.ink.y0, last ? last->ink.y1 - last->ink.y0 : 0.0f) / 3);
      if (last != nullptr && (m.ink.x0 - last->ink.x1 > gap || m.ink.x1 < last->ink.x0)) text += u' ';
      text += m.character;
      last = &m;
    }
    return A(text);
  }

  // One failure per text, scene and kind of fault.
  void Fail(const std::string& where, const std::vector<Mark>& marks, const Mark& mark, const std::string& what) {
    const std::string key = where + "|" + std::to_string(reinterpret_cast<uintptr_t>(mark.control)) + "|" +
                            std::to_string(mark.label) + "|" + what.substr(0, what.find(" ("));
    if (!reported.insert(key).second) return;
    std::ostringstream line;
    line << where << ": \"" << Reading(marks, mark) << "\"";
    if (mark.control != nullptr && mark.control->number <= 65535) line << " (control " << mark.control->number << ")";
    line << " " << what;
    if (std::find(failures.begin(), failures.end(), line.str()) == failures.end()) failures.push_back(line.str());
  }

  // Checks what was drawn: every glyph in its box, uncut, on the screen, and over nothing of another's.
  void Check(const std::string& where, const std::vector<Mark>& marks, const Size& size) {
    const Rect screen{0, 0, static_cast<float>(size.width), static_cast<float>(size.height)};
    for (size_t i = 0; i < marks.size(); ++i) {
      const Mark& m = marks[i];
      if (!m.glyph) continue;
      if (!m.ink.Inside(screen, 0)) {
        Fail(where, marks, m, "runs off the program's window");
        continue;
      }
      if (m.cut) {
        Fail(where, marks, m, "is cut off by its control's clip");
        continue;
      }
      if (m.capital_height < kMinimumCapitalHeight - kHeightRounding) {
        std::ostringstream what;
        what << "is too small to read (capitals " << m.capital_height << " px high, at least " << kMinimumCapitalHeight << ")";
        Fail(where, marks, m, what.str());
        continue;
      }
      Rect box;
      if (m.control != nullptr && GlyphBox(*m.control, static_cast<float>(m.origin_x), static_cast<float>(m.origin_y), box) &&
          !m.ink.Inside(box, 0.5f)) {
        std::ostringstream what;
        what << "is drawn outside its box (ink " << m.ink.x0 << "," << m.ink.y0 << " to " << m.ink.x1 << "," << m.ink.y1
             << "; box " << box.x0 << "," << box.y0 << " to " << box.x1 << "," << box.y1 << ")";
        Fail(where, marks, m, what.str());
        continue;
      }
      for (size_t j = 0; j < marks.size(); ++j) {
        const Mark& o = marks[j];
        if (i == j) continue;
        const bool same = o.control == m.control && o.label == m.label;
        if (same && !o.glyph) continue;  // a control's own frame under its own text
        if (o.control != nullptr && m.control != nullptr && !same && IsAncestor(o.control, m.control)) continue;
        if (same) {
          // Glyphs of one line may touch; glyphs of different lines may not overlap.
          if (std::fabs(o.ink.y1 - m.ink.y1) < 4 || std::fabs(o.ink.y0 - m.ink.y0) < 4) continue;
          if (std::abs(static_cast<long>(i) - static_cast<long>(j)) < 2) continue;
        }
        // A glyph over another's glyph, or closer than kMinimumGap to another control's drawing.
        const float slack = o.glyph ? 0.5f : -kMinimumGap;
        if (m.ink.Overlaps(o.ink, slack)) {
          std::string other = o.glyph ? "the text \"" + Reading(marks, o) + "\"" : "the drawing of another control";
          if (!o.glyph && o.control != nullptr && o.control->type != nullptr)
            other = "a " + A(o.control->type->name) + (o.control->number <= 65535 ? " (control " + std::to_string(o.control->number) + ")" : "");
          if (!o.glyph && o.label != kNoLabel) other = "another label's bubble";
          Fail(where, marks, m, "overlaps " + other);
          break;
        }
      }
    }
  }

  // Draws one window as it stands and checks it.
  void DrawWindow(NotingSurface& surface, const std::string& where, int64_t window, const Size& size) {
    Control* control = GetControl(window);
    ASSERT_NE(control, nullptr) << where;
    control->hidden = 0;
    // The sliding windows where they come to rest.
    const Match& match = CurrentMatch();
    if (window == kMissionWindow || window == kHintWindow)
      Set(window, u"X", Num(window == kHintWindow ? 145 : match.board_width / 2));
    if (window == kJoinRequestWindow) Set(window, u"Y", Num(match.board_height / 4));
    surface.marks.clear();
    surface.noting = true;
    DrawControl(*control, 0, 0);
    surface.noting = false;
    control->hidden = 1;
    Check(where, surface.marks, size);
  }

  std::vector<Scene> Scenes();
  // Draws and checks on a noting surface of each offered window size with the shipped resources loaded
  // in `language`; `where` begins each failure's name with the language and the size.
  using SizeCheck = std::function<void(NotingSurface& surface, const Size& size, const std::string& where)>;
  void AtEverySize(const char16_t* language, const SizeCheck& check);
  void CheckLanguage(const char16_t* language);
  void CheckHintLabels(const char16_t* language);
  void Report() {
    std::ostringstream all;
    for (const std::string& f : failures) all << "\n  " << f;
    EXPECT_TRUE(failures.empty()) << failures.size() << " texts do not fit:" << all.str();
  }
};

std::vector<Scene> TextFits::Scenes() {
  std::vector<Scene> scenes;
  // Every window as built, each page of the online window.
  for (Control* c : RootContainer().controls) {
    if (!Named(*c, "Window") || c->number > 65535) continue;
    const int64_t n = c->number;
    scenes.push_back({"window " + std::to_string(n) + " as built", n, [] {}});
  }
  // The register page makes the window taller, as choosing its tab does.
  scenes.push_back({"online window, register page", kOnlineWindow, [] {
                      Set(kOnlinePages, u"State", u"1");
                      Set(kOnlineWindow, u"Height", u"370");
                      Set(kOnlinePages, u"Height", u"270");
                    }});

  // The tutorial's pages.
  for (int64_t step = 1; step <= 17; ++step) {
    if (step == 3) continue;
    scenes.push_back({"tutorial page " + std::to_string(step), kTutorialWindow, [step] {
                        Set(kTutorialHeadline, u"Text", Tr(u"tutorial headline " + Num(step)));
                        Set(kTutorialText, u"Text", Tr(u"tutorial " + Num(step)));
                      }});
  }
  // The attack questions, with the countdown on the instant victory.
  for (int64_t n = 1; n <= 10; ++n)
    scenes.push_back({"attack question " + std::to_string(n), kAttackWindow, [n] {
                        Set(kAttackWindow, u"Title", Num(n) + u". " + Tr(u"attack or instant victory"));
                        Set(kAttackText, u"Text", Tr(u"should attack " + Num(n)));
                        Set(kInstantVictoryButton, u"Text", Tr(u"instant victory") + u" (10)");
                      }});
  // The other questions of a match with their countdowns.
  scenes.push_back({"ninth officer with countdown", kNinthOfficerWindow,
                    [] { Set(kNinthOfficerNoButton, u"Text", Tr(u"no") + u" (10)"); }});
  scenes.push_back({"pick with countdown", kCardChoiceWindow,
                    [] { Set(kCardChoiceSecondButton, u"Text", Tr(u"pick") + u" (10)"); }});
  scenes.push_back({"smash with countdown", kSmashWindow, [] { Set(kSmashHoldButton, u"Text", Tr(u"hold") + u" (10)"); }});
  scenes.push_back({"double chance with countdown", kDoubleChanceWindow,
                    [] { Set(kDoubleChanceHideButton, u"Text", Tr(u"hide") + u" (10)"); }});
  // The result line replaces the pick buttons.
  for (const char16_t* key : {u"you start the match", u"your opponent starts the match"})
    scenes.push_back({"opening draw: " + A(key), kOpeningDrawWindow, [key] {
                        SetControlHidden(kOpeningDrawInstruction, 1);
                        Set(kOpeningDrawResult, u"Text", Tr(key));
                      }});
  scenes.push_back({"mission with factor", kMissionWindow, [] {
                      Set(kMissionWindow, u"Title", Tr(u"mission") + u" (\u00D74)");
                    }});
  // Tips during a match.
  for (const char16_t* name : {u"five heroes", u"double star soldiers", u"9th officer", u"red kings", u"green kings",
                               u"blue kings", u"golden officers", u"attack", u"joker", u"officer power"}) {
    std::u16string hint = u"hint " + std::u16string(name);
    scenes.push_back({"tip " + A(name), kHintWindow, [name, hint] {
                        Set(kHintWindow, u"Title", Tr(name));
                        Set(kHintText, u"Text", Tr(hint));
                      }});
  }
  // The waiting window's titles.
  for (const char16_t* key : {u"next game", u"choose card", u"9th officer", u"attack or instant victory"})
    scenes.push_back({"decision wait: " + A(key), kDecisionWaitWindow, [key] { Set(kDecisionWaitWindow, u"Title", Tr(key)); }});
  // The progress window's messages.
  struct Progress {
    const char16_t* title;
    const char16_t* text;
    const char16_t* suffix;
    const char16_t* button;
  };
  for (const Progress& p : {Progress{u"login", u"connect to server", u"...", u"cancel"},
                            Progress{u"register", u"connect to server", u"...", u"cancel"},
                            Progress{u"login", u"login in progress", u"...", u"cancel"},
                            Progress{u"register", u"registration in progress", u"...", u"cancel"},
                            Progress{u"login", u"connection failed", u"", u"ok"},
                            Progress{u"", u"connection to server lost", u"", u"ok"},
                            Progress{u"", u"checking validation code", u"...", u"cancel"},
                            Progress{u"", u"registration successful", u"!", u"ok"},
                            Progress{u"", u"waiting for opening of game", u"...", u"cancel"},
                            Progress{u"request to join", u"waiting for confirmation", u"...", u"cancel"},
                            Progress{u"", u"joining was denied", u"", u"ok"},
                            Progress{u"settings", u"settings not saved", u"", u"ok"},
                            Progress{u"settings", u"settings file unreadable", u"", u"ok"},
                            Progress{u"settings", u"settings folder not writable", u"", u"ok"}})
    scenes.push_back({"progress: " + A(p.text), kProgressWindow, [p] {
                        Set(kProgressWindow, u"Title", *p.title ? Tr(p.title) : u"");
                        Set(kProgressText, u"Text", Tr(p.text) + p.suffix);
                        Set(kProgressButton, u"Text", Tr(p.button));
                      }});
  scenes.push_back({"join request", kJoinRequestWindow, [] {
                      Set(kJoinRequestText, u"Text", TranslateText(u"would like to join", u"Lindwurm-Jaeger", u"27", u"1.234.567"));
                    }});
  scenes.push_back({"create match with stake", kCreateMatchWindow,
                    [] { Set(kStakeText, u"Text", u"1.000 " + Tr(u"coins per point")); }});
  scenes.push_back({"profile with level", kProfileWindow,
                    [] { Set(kProfileWindow, u"Title", u"Lindwurm-Jaeger   (" + Tr(u"level") + u" 27)"); }});
  // The result window as the game writes it, for either side and every way the coins were settled.
  for (int64_t winner : {0, 1})
    for (int64_t settlement : {kSettlementNormal, kSettlementPayerShort, kSettlementCappedDouble, kSettlementComputer})
      scenes.push_back({"result for " + std::string(winner == 0 ? "the winner" : "the loser") + ", settlement " +
                            std::to_string(settlement),
                        kResultWindow, [winner, settlement] {
                          Match& match = CurrentMatch();
                          match.coins_per_point = 1250;
                          match.tax_rate = 0.1f;
                          for (MatchPlayer& player : match.players) {
                            player.points = 48;
                            player.multiplier = 16;
                            player.attacks = 10;
                          }
                          WriteMatchResult(match, winner, settlement, 1234567);
                        }});
  // The lists' placeholder rows.
  for (const char16_t* key : {u"no players available", u"loading"})
    scenes.push_back({"player list: " + A(key), kPlayerListWindow,
                      [key] { SetRowText(kPlayerList, 0, u"\t\t" + Tr(key) + (std::u16string_view(key) == u"loading" ? u"..." : u"")); }});
  for (const char16_t* key : {u"no matches available", u"loading"})
    scenes.push_back({"match list: " + A(key), kMatchListWindow,
                      [key] { SetRowText(kMatchList, 0, u"\t\t" + Tr(key) + (std::u16string_view(key) == u"loading" ? u"..." : u"")); }});
  return scenes;
}

void TextFits::AtEverySize(const char16_t* language, const SizeCheck& check) {
  const std::vector<Size> sizes = OfferedSizes();
  ASSERT_GE(sizes.size(), 5u);
  for (const Size& size : sizes) {
    NotingSurface surface{static_cast<int>(size.width), static_cast<int>(size.height)};
    ScopedSurface installed{surface};
    Load(size, language);
    if (HasFatalFailure()) return;
    check(surface, size, A(language) + " " + std::to_string(size.width) + "x" + std::to_string(size.height) + ", ");
    Unload();
  }
  Report();
}

void TextFits::CheckLanguage(const char16_t* language) {
  AtEverySize(language, [&](NotingSurface& surface, const Size& size, const std::string& where) {
    for (const Scene& scene : Scenes()) {
      scene.set();
      DrawWindow(surface, where + scene.name, scene.window, size);
    }
  });
}

void TextFits::CheckHintLabels(const char16_t* language) {
  AtEverySize(language, [&](NotingSurface& surface, const Size& size, const std::string& where) {
    for (int64_t step = 1; step <= 17; ++step) {
      surface.marks.clear();
      surface.noting = true;
      int64_t k = 0;
      for (const HintLabel& label : TutorialLabels(step)) {
        surface.label = k++;
        DrawHintLabel(label.x, label.y, label.text, label.pointing_right);
      }
      surface.noting = false;
      surface.label = kNoLabel;
      Check(where + "tutorial labels of page " + std::to_string(step), surface.marks, size);
    }
    // The badge hints of a match, each with the mouse on its badge (the mission's with a factor).
    CurrentMatch().mission.factor = 4;
    const MatchPlayer& me = CurrentMatch().players[0];
    for (int64_t slot = 0; slot < 9; ++slot) {
      CurrentInput().CursorX = FloatToInteger(me.panel_x + 50.0 * CurrentUiScale().scale * static_cast<double>(slot));
      CurrentInput().CursorY = FloatToInteger(me.panel_y);
      surface.marks.clear();
      surface.noting = true;
      surface.label = 0;
      DrawBonusHint();
      surface.noting = false;
      surface.label = kNoLabel;
      EXPECT_FALSE(surface.marks.empty()) << "no hint for badge " << slot;
      Check(where + "badge hint " + std::to_string(slot), surface.marks, size);
    }
  });
}

TEST_F(TextFits, EveryEnglishWindowAtEverySize) { CheckLanguage(u"English"); }
TEST_F(TextFits, EveryGermanWindowAtEverySize) { CheckLanguage(u"German"); }
TEST_F(TextFits, EnglishHintLabelsAtEverySize) { CheckHintLabels(u"English"); }
TEST_F(TextFits, GermanHintLabelsAtEverySize) { CheckHintLabels(u"German"); }

// The settings window names each of its rows and groups by a label; two that read the same leave the
// player guessing which control is which. The labels are read as the program builds them in each
// language (its row texts and group titles), a trailing colon set aside: a group "Audio" and a row
// "Audio:" read the same.
class SettingsLabels : public TextFits, public ::testing::WithParamInterface<const char16_t*> {
 protected:
  // Kept until the fixture's tear-down has freed the pictures loaded on it.
  RecordingSurface surface{1600, 900};
  ScopedSurface installed_surface{surface};
};

void CollectLabels(Control& control, std::vector<std::u16string>& labels) {
  std::u16string label;
  if (Named(control, "Text")) label = VariableOf(control, u"Text");
  if (Named(control, "Container")) label = VariableOf(control, u"Title");
  while (!label.empty() && (label.back() == u':' || label.back() == u' ')) label.pop_back();
  if (!label.empty()) labels.push_back(label);
  if (control.children)
    for (Control* child : control.children->controls) CollectLabels(*child, labels);
}

TEST_P(SettingsLabels, NoTwoReadTheSame) {
  Load({1600, 900}, GetParam());
  if (HasFatalFailure()) return;
  Control* settings = GetControl(kSettingsWindow);
  ASSERT_NE(settings, nullptr);
  std::vector<std::u16string> labels;
  CollectLabels(*settings, labels);
  // The three groups and the rows inside them, down to the volume rows two groups deep.
  ASSERT_GE(labels.size(), 11u) << "the walk missed labels of the settings window";
  std::set<std::u16string> seen;
  for (const std::u16string& label : labels) EXPECT_TRUE(seen.insert(label).second) << "two labels read \"" << A(label) << "\"";
}

INSTANTIATE_TEST_SUITE_P(EachLanguage, SettingsLabels, ::testing::Values(u"English", u"German"),
                         [](const ::testing::TestParamInfo<const char16_t*>& info) { return A(info.param); });

}  // namespace
