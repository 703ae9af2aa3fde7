// LoadResources in its order: logo frame, design file, languages, sound start, numbered pictures with
// their settings, typefaces, card tables, and at start-up the rest of the logo's minimum time.
#include "client/resources.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "client/client_session.h"
#include "client/sounds.h"
#include "client/translation_keys.h"
#include "client/ui_scale.h"
#include "game/cards.h"
#include "game/match_setup.h"
#include "gui/control.h"
#include "gui/control_variables.h"
#include "gui/design_file.h"
#include "gui/design_report.h"
#include "gui/graphic.h"
#include "gui/typeface.h"
#include "gui/typeface_file.h"
#include "platform/core/clock.h"
#include "platform/core/paths.h"
#include "platform/core/utf.h"
#include "platform/sound.h"
#include "platform/surface.h"
#include "script/number_text.h"
#include "support/localisation.h"

namespace {

constexpr uint32_t kLoadingScreenColour = 0xE0E0E0;
constexpr int64_t kLogoPicture = 0;

// One numbered picture and what it is given after loading; kKeep (and flags false) for "as loaded".
struct NumberedPicture {
  int64_t number;
  const char* file;
  bool borders = false;
  float top = 0, right = 0, bottom = 0, left = 0;
  bool origin = false;
  float origin_x = 0, origin_y = 0;
  bool additive = false;  // source alpha onto one: drawn additively
};

NumberedPicture Plain(int64_t number, const char* file) { return {number, file}; }
NumberedPicture Bordered(int64_t number, const char* file, float top, float right, float bottom, float left) {
  NumberedPicture p{number, file};
  p.borders = true;
  p.top = top;
  p.right = right;
  p.bottom = bottom;
  p.left = left;
  return p;
}
NumberedPicture WithOrigin(NumberedPicture p, float x, float y) {
  p.origin = true;
  p.origin_x = x;
  p.origin_y = y;
  return p;
}
NumberedPicture Additive(NumberedPicture p) {
  p.additive = true;
  return p;
}

// In loading order. Number 2 is not loaded; the logo (0) is loaded a second time near the end, and
// its settings are set by LoadResources itself.
const NumberedPicture kPictures[] = {
    Bordered(14, "Interface/Input.png", 20, -1, -1, -1),
    Plain(15, "Sets/RedKings.png"),
    Plain(16, "Sets/GreenKings.png"),
    Plain(17, "Sets/BlueKings.png"),
    Plain(18, "Sets/GoldenOfficers.png"),
    Plain(19, "Sets/OfficerPower.png"),
    Plain(20, "Sets/FiveHeroes.png"),
    Plain(21, "Sets/DoubleChance.png"),
    Plain(22, "Sets/Mission.png"),
    WithOrigin(Bordered(3, "Background.png", 36, 10, 10, 10), 0, 0),
    Plain(1, "Cards/Deck.png"),
    Additive(Plain(4, "Cards/Highlight.png")),
    Plain(5, "Cards/Down.png"),
    Plain(6, "Cards/Up.png"),
    Plain(13, "Cards/Tip.png"),
    Plain(7, "DeathKiss.png"),
    Plain(8, "DeathKissRed.png"),
    WithOrigin(Bordered(9, "Border.png", 4, -1, -1, -1), 0, 0),
    WithOrigin(Bordered(10, "BorderLight.png", 6, -1, -1, -1), 0, 0),
    Bordered(11, "Info2.png", 16, 16, 20, 20),
    Plain(12, "Attack.png"),
    Plain(31, "Loading.png"),
    Additive(Plain(23, "Light.png")),
    Plain(24, "Interface/Close.png"),
    Plain(25, "Interface/Minimize.png"),
    Plain(26, "Interface/Options.png"),
    Plain(27, "Interface/Leave.png"),
    WithOrigin(Bordered(29, "Interface/ToolTipL.png", 20, 24, 36, 36), 0, 1),
    WithOrigin(Bordered(30, "Interface/ToolTipR.png", 20, 40, 36, 20), 1, 1),
    Plain(28, "Logo2.png"),
};
const NumberedPicture kBanners[] = {
    Bordered(32, "Banner1.png", 32, 0, 32, 0),
    Bordered(33, "Banner2.png", 64, 0, 64, 0),
};

std::string InResources(std::string_view file) { return ResolvePath(JoinPath(ResourceFolder(), file)); }

// The program cannot be played without the files it checks: one that is missing or damaged ends it in
// the report window, naming the file. Gives false (a test's recording window lets the call return).
bool ReportUnusable(ResourceKind kind, const std::string& path) {
  ShowFatalReport(ResourceFileNotLoadedMessage(kind, Utf8ToUtf16(path)));
  return false;
}

// The picture is checked as it is decoded: a file that is missing, unreadable or not a picture.
bool LoadPictureFile(int64_t number, const std::string& path) {
  if (LoadGraphicFile(number, path) != nullptr && GraphicSprite(number, 0) != 0) return true;
  return ReportUnusable(ResourceKind::kGraphic, path);
}

bool LoadNumberedPicture(const NumberedPicture& picture) {
  if (!LoadPictureFile(picture.number, InResources(picture.file))) return false;
  if (picture.borders)
    SetGraphicBorders(picture.number, picture.top, picture.right, picture.bottom, picture.left, 0);
  if (picture.origin) SetGraphicOrigin(picture.number, picture.origin_x, picture.origin_y);
  if (picture.additive) SetGraphicBlendMode(picture.number, kBlendSourceAlpha, kBlendOne, 0);
  return true;
}

bool ShowLogo() {
  DrawingSurface& surface = CurrentSurface();
  surface.Clear(kLoadingScreenColour);
  if (!LoadPictureFile(kLogoPicture, InResources("Halvenmark.png"))) return false;
  SetGraphicOrigin(kLogoPicture, 0.5f, 0.5f);
  DisplayGraphic(kLogoPicture, static_cast<float>(surface.Width()) / 2, static_cast<float>(surface.Height()) / 2,
                 -200.0f);
  surface.Present();
  return true;
}

// A file cut short loads without its atlas or glyphs; one whose chunks are whole can still hold a
// damaged glyph table or a stand-in picture, which would start the program with no text anywhere.
bool LoadTypefaceChecked(int64_t number, const std::string& path) {
  const Typeface* typeface = LoadTypefaceFile(number, path);
  if (typeface != nullptr && TypefaceIsUsable(*typeface)) return true;
  return ReportUnusable(ResourceKind::kTypeface, path);
}

bool FallBackToEnglish(std::u16string_view unreadable_file) {
  std::fprintf(stderr, "quorvel: language file '%s' could not be read; English is used for this run\n",
               Utf16ToUtf8(unreadable_file).c_str());
  ClientSession& session = Session();
  return LoadLanguages(kBaseLanguageFile, session.Language, session.Languages);
}

std::string EnglishPath() { return InResources("Languages/" + Utf16ToUtf8(kBaseLanguageFile)); }

// The listing's entry for English.
bool IsReadableEnglish(const LanguageEntry& entry) { return entry.readable && IsBaseLanguageFile(entry.file); }

// Whether English has a text for every key the program translates: every other language takes the
// English text where it has none, so a key English lacks would show as the bare key.
bool EnglishHasEveryKey() {
  const std::vector<std::u16string>& keys = TranslationKeysInUse();
  return std::all_of(keys.begin(), keys.end(), BaseLanguageHasText);
}

// The languages and the configured one. English is the language every text exists in: without its
// file, or with a key of the program missing or empty in it, the program cannot run. The scan has
// read every file once, so English is checked without reading it again.
bool LoadConfiguredLanguage() {
  ClientSession& session = Session();
  const bool loaded = LoadLanguages(u"", session.Language, session.Languages);
  if (std::none_of(session.Languages.begin(), session.Languages.end(), IsReadableEnglish))
    return ReportUnusable(ResourceKind::kLanguage, EnglishPath());
  if (!loaded && !FallBackToEnglish(session.Language + u".xml"))
    return ReportUnusable(ResourceKind::kLanguage, EnglishPath());
  if (!EnglishHasEveryKey()) return ReportUnusable(ResourceKind::kLanguage, EnglishPath());
  return true;
}

// Starts the sound output. A missing device only marks sound unavailable for this run: the player's
// sound switch is theirs and is kept (and saved) as it is.
void StartSound() {
  ClientSession& session = Session();
  if (CurrentSoundService().Start()) {
    session.SoundAvailable = 1;
    if (session.SoundEnabled != 0) LoadSounds(ResourceFolder());
  } else {
    session.SoundAvailable = 0;
  }
  const bool audible = session.SoundAvailable != 0 && session.SoundEnabled != 0;
  const int64_t volume = audible ? FloatToInteger(static_cast<double>(session.EffectVolume)) : 0;
  SetGlobalVariable(u"Volume", IntegerAsText(volume));
}

double LapTimer(double scale, int64_t number) { return ElapsedTimer(scale, number); }

}  // namespace

LoadingTimer& CurrentLoadingTimer() {
  static LoadingTimer timer{LapTimer, SleepMilliseconds};
  return timer;
}

std::string ResourceFolder() { return ProgramPath(std::string_view("Resources")); }

bool LoadLanguageOrEnglish(std::u16string_view file) {
  ClientSession& session = Session();
  return LoadLanguages(file, session.Language, session.Languages) || FallBackToEnglish(file);
}

int64_t LoadResources(bool first) {
  // Each check below ends the program through the report window when it fails; a test's recording
  // window returns, and then nothing more is loaded.
  if (!ShowLogo()) return 0;
  LoadingTimer& timer = CurrentLoadingTimer();
  timer.elapsed(1, 0);

  if (LoadDesignFile("Resources/Interface/Controls.xml") == 0) return 0;
  if (!LoadConfiguredLanguage()) return 0;
  StartSound();

  // Graphics created from now on are placed by their centre.
  SetGraphicOrigin(-1, 0.5f, 0.5f);
  for (const NumberedPicture& picture : kPictures)
    if (!LoadNumberedPicture(picture)) return 0;
  // The logo again, now placed by its bottom-right corner and 128 pixels wide at scale 1.
  if (!LoadPictureFile(kLogoPicture, InResources("Halvenmark.png"))) return 0;
  SetGraphicOrigin(kLogoPicture, 1.0f, 1.0f);
  SetGraphicSize(kLogoPicture, 128.0f * CurrentUiScale().scale, -1.0f);
  for (const NumberedPicture& picture : kBanners)
    if (!LoadNumberedPicture(picture)) return 0;

  if (!LoadTypefaceChecked(0, InResources("Interface/Salsa28.tf")) ||
      !LoadTypefaceChecked(1, InResources("Interface/Salsa64.tf")))
    return 0;
  SetTypefaceAccent(0, kAccentColour, kAccentCharacter);

  SetGraphicOrigin(-1, 0.5f, 0.5f);
  const CardDataFault fault = LoadCardTables(ResourceFolder());
  if (fault.kind != CardDataFault::kNone) {
    ReportUnusable(fault.kind == CardDataFault::kCardData ? ResourceKind::kCardData : ResourceKind::kGraphic,
                   fault.path);
    return 0;
  }
  // Data that loads but holds no whole deal, or lacks a card the tutorial deals, would start a match
  // without cards.
  if (!DeckCanBeDealt()) {
    ReportUnusable(ResourceKind::kCardData, InResources("Cards/Cards.xml"));
    return 0;
  }

  if (first) {
    const int64_t elapsed = FloatToInteger(timer.elapsed(1000, 0));
    if (elapsed < kMinimumLogoMilliseconds) timer.sleep(kMinimumLogoMilliseconds - elapsed);
  }
  return 0;
}
