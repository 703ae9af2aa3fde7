// BuildUserInterface: the whole interface, window by window, in stacking order.
//
// The stacking rule: first the screens the settings window may be opened over (the top strip, the
// hint window beside the board, the tutorial, the main menu, the online window, the lobby), then the
// settings window, then every window that asks the player something or shows what waits (the match's
// questions, the mission, validation and waiting, the join request, create match, the result and the
// decision wait, and last the progress window). Whatever of these shows while the settings window is
// open lies above it, whole, and takes the clicks at its buttons; the screens stay under it.
//
// Sections: parameter-text pieces; the builder (checked creation, contexts); the windows, one
// procedure each; BuildUserInterface at the end, which calls them in stacking order.
//
// Call flow: BuildUserInterface -> Builder::Make (type and parameter check, then create) for every
// control, Builder::Enter/Leave around each window's children -> the state calls of the ops table.
#include "client/user_interface.h"

#include <vector>

#include "client/client_session.h"
#include "client/ui_scale.h"
#include "client/window_sizes.h"
#include "game/interface_numbers.h"
#include "gui/design_report.h"
#include "script/number_text.h"
#include "script/variables.h"
#include "support/localisation.h"

namespace {

// ---- Parameter-text pieces ------------------------------------------------------------------------

std::u16string I(int64_t value) { return IntegerAsText(value); }

// A translated key as a string literal.
std::u16string Tr(std::u16string_view key) { return u"'" + TranslateAsLiteral(key) + u"'"; }

// A text the program did not write itself (a login name, a language's name), quoted completely.
std::u16string Quoted(std::u16string_view text) { return u"'" + QuoteScriptLiteral(text) + u"'"; }

// The arguments joined with ", ".
std::u16string P(std::initializer_list<std::u16string> arguments) {
  // The separator goes in only once text holds something, so P({u"10", u"35", u"'x'"}) gives "10,
  // 35, 'x'". An argument that already holds several values, such as a centre "800, 450", simply
  // adds them in place.
  std::u16string text;
  for (const std::u16string& argument : arguments) {
    if (!text.empty()) text += u", ";
    text += argument;
  }
  return text;
}

int64_t Round(double value) { return FloatToInteger(value); }

// ---- The builder ----------------------------------------------------------------------------------

std::u16string UnknownTypeMessage(std::u16string_view type, int64_t number) {
  return u"Unbekannter Steuerelementtyp: '" + std::u16string(type) + u"' für Steuerelement " + I(number);
}

// The report puts the control number and type, the full parameter text and the error from the ops
// table on separate lines.
std::u16string RejectedParametersMessage(std::u16string_view type, int64_t number, std::u16string_view text,
                                         std::u16string_view error) {
  return u"!Parameterfehler!\nSteuerelement: " + I(number) + u" (" + std::u16string(type) + u")\nParameter: " +
         std::u16string(text) + u"\nFehler: " + std::u16string(error);
}

// Wraps the ops table so that the first failed creation stops all further building: Make, Hide and
// Disable do nothing afterwards, and Enter refuses. Enter and Leave keep a stack with one flag per
// Enter, so a window's children go into it only when its context could be pushed.
class Builder {
 public:
  // Keeps only a reference. BuildUserInterface passes the static table from CurrentInterfaceOps,
  // which outlives the builder.
  explicit Builder(const InterfaceOps& ops) : ops_(ops) {}

  // False once a design error was reported: nothing more is built.
  bool ok() const { return ok_; }

  // Creates a control in the current context; its number (a handle for -1), or -1 after a report.
  int64_t Make(int64_t number, std::u16string_view type, const std::u16string& parameters) {
    // After a failure nothing is checked or created, and no second report is shown.
    if (!ok_) return 0;
    // The checks run in this order, type first and then parameter text, so create_control only
    // sees a known type with accepted parameters.
    if (!ops_.type_exists(type)) return Fail(UnknownTypeMessage(type, number));
    std::u16string error = ops_.parameter_error(type, parameters);
    if (!error.empty()) return Fail(RejectedParametersMessage(type, number, parameters, error));
    int64_t control = ops_.create_control(number, type, parameters);
    // A creation that still fails is reported with the unknown-type message.
    if (control == -1) return Fail(UnknownTypeMessage(type, number));
    return control;
  }

  // Makes the control (or one of its items) the target of the following creations; whether it could.
  // A control that cannot be entered has its children skipped, and its Leave then does nothing.
  bool Enter(int64_t control, int64_t item = -1) {
    // The flag is pushed even when entering fails, so every Enter must be followed by exactly one
    // Leave; the window procedures therefore call Leave outside their if blocks. Entering fails
    // after a design error, for a control of -1, or when push_context refuses.
    bool entered = ok_ && control != -1 && ops_.push_context(control, item);
    entered_.push_back(entered);
    return entered;
  }
  void Leave() {
    // Only a context that was really pushed is popped. A Leave without its Enter would read from
    // an empty stack.
    bool entered = entered_.back();
    entered_.pop_back();
    if (entered) ops_.pop_context();
  }

  void Hide(int64_t control) {
    // The 1 sets the flag. After a failure the control may not exist, so the call is skipped;
    // Disable works the same way.
    if (ok_) ops_.set_hidden(control, 1);
  }
  void Disable(int64_t control) {
    if (ok_) ops_.set_disabled(control, 1);
  }

 private:
  int64_t Fail(const std::u16string& message) {
    // ok_ is cleared before the report, so every later Make, Enter, Hide and Disable stops. The -1
    // is the failure value Make's callers test for.
    ok_ = false;
    ShowFatalReport(message);
    return -1;
  }

  const InterfaceOps& ops_;
  bool ok_ = true;
  // One entry per open Enter, innermost last, true where push_context succeeded.
  std::vector<bool> entered_;
};

// Everything the formulas use, read once.
struct Layout {
  // Filled by ops.board when the build starts; positions are taken from these values, with T + H /
  // 2 as the board's vertical middle.
  int64_t W = 0, H = 0, T = 0;  // board width, height and top
  // Copied from CurrentUiScale when the build starts.
  int64_t cw = 0, ch = 0, g = 0;  // card width and height, gap
};

// ---- The windows ----------------------------------------------------------------------------------

void BuildTopStrip(Builder& b, const InterfaceOps& ops, const Layout& l) {
  // The four icons stand 35 apart, counted from the board's right edge: at W = 1600 their x values
  // are 1460, 1495, 1530 and 1565.
  b.Make(kLeaveMatchIcon, u"Menu", P({I(l.W - 140), u"35", Tr(u"leave match"), I(ops.picture_sprite(27)), u"5"}));
  b.Make(kSettingsIcon, u"Menu", P({I(l.W - 105), u"35", Tr(u"settings"), I(ops.picture_sprite(26)), u"40"}));
  b.Make(kMinimizeIcon, u"Menu", P({I(l.W - 70), u"35", Tr(u"minimize"), I(ops.picture_sprite(25)), u"75"}));
  b.Make(kQuitIcon, u"Menu", P({I(l.W - 35), u"35", Tr(u"quit"), I(ops.picture_sprite(24)), u"110"}));
  // Leaving a match starts out unavailable.
  b.Disable(kLeaveMatchIcon);
}

void BuildMatchQuestions(Builder& b, const InterfaceOps& ops, const Layout& l) {
  // A ready "x, y" pair for P. With W = 1600, T = 50 and H = 800 it is "800, 450", and integer
  // division drops any half.
  const std::u16string centre = P({I(l.W / 2), I(l.T + l.H / 2)});
  const std::u16string back = I(ops.picture_sprite(1));

  // The opening draw: five face-down cards, each with a mark image over it, and their pick buttons.
  b.Make(kOpeningDrawWindow, u"Window", P({centre, u"620, 205", Tr(u"choose card")}));
  if (b.Enter(kOpeningDrawWindow)) {
    for (int64_t i = 0; i < 5; ++i) {
      // Columns at 70 + 120 × i give x = 70, 190, 310, 430 and 550 across the 620-wide window.
      // Each mark takes its card's place and size but has no sprite argument.
      b.Make(kOpeningDrawFirstCard + i, u"Image", P({I(70 + 120 * i), u"80, 96, 132", back}));
      b.Make(kOpeningDrawFirstMarker + i, u"Image", P({I(70 + 120 * i), u"80, 96, 132"}));
    }
    b.Make(kOpeningDrawInstruction, u"Container", u"0, 160, 620, 70");
    if (b.Enter(kOpeningDrawInstruction)) {
      for (int64_t i = 0; i < 5; ++i)
        b.Make(kOpeningDrawFirstPick + i, u"Button", P({I(70 + 120 * i), u"10, 100, 30", Tr(u"pick")}));
    }
    // This Leave closes the container's Enter; the one after the block closes the window's.
    b.Leave();
    // The result text starts empty at x 310, half the window's width.
    b.Make(kOpeningDrawResult, u"Text", u"310, 170, '', 0.8, 0.5");
  }
  b.Leave();
  b.Hide(kOpeningDrawWindow);

  b.Make(kCardChoiceWindow, u"Window", P({centre, u"300, 205", Tr(u"choose card")}));
  if (b.Enter(kCardChoiceWindow)) {
    // The offsets are written into the parameter text as arithmetic: 70 to either side of 150,
    // which is half of the 300-wide window.
    b.Make(kCardChoiceFirst, u"Image", P({u"150-70, 80, 96, 132", back}));
    b.Make(kCardChoiceSecond, u"Image", P({u"150+70, 80, 96, 132", back}));
    b.Make(kCardChoiceFirstButton, u"Button", P({u"150-70, 170, 100, 30", Tr(u"pick")}));
    b.Make(kCardChoiceSecondButton, u"Button", P({u"150+70, 170, 100, 30", Tr(u"pick")}));
  }
  b.Leave();
  b.Hide(kCardChoiceWindow);

  b.Make(kNinthOfficerWindow, u"Window", P({centre, u"480, 150", Tr(u"9th officer")}));
  if (b.Enter(kNinthOfficerWindow)) {
    // Without the card data the image shows no picture.
    int64_t officer = ops.card_sprite(u"9Oxx");
    b.Make(kNinthOfficerImage, u"Image",
           officer < 0 ? std::u16string(u"60, 75, 96, 132") : P({u"60, 75, 96, 132", I(officer)}));
    b.Make(kNinthOfficerText, u"Text", P({u"290, 50", Tr(u"should drawn 9th officer"), u"0.6, 0.5, $FFFFFF, 340"}));
    b.Make(kNinthOfficerYesButton, u"Button", P({u"290-80, 110, 120, 30", Tr(u"yes")}));
    b.Make(kNinthOfficerNoButton, u"Button", P({u"290+80, 110, 120, 30", Tr(u"no")}));
  }
  b.Leave();
  b.Hide(kNinthOfficerWindow);

  // Double chance and smash are built alike.
  struct ThreeCards {
    // first_image + 1 and first_image + 2 are used as well, so each window's three image numbers
    // must be consecutive.
    int64_t window, first_image, question_text, yes_button, no_button;
    const char16_t* title;
    const char16_t* question;
    const char16_t* yes;
    const char16_t* no;
  };
  for (const ThreeCards& w :
       {ThreeCards{kDoubleChanceWindow, kDoubleChanceFirstImage, kDoubleChanceText, kDoubleChanceShowButton,
                   kDoubleChanceHideButton, u"double chance", u"should show equal cards", u"show", u"hide"},
        ThreeCards{kSmashWindow, kSmashFirstImage, kSmashText, kSmashButton, kSmashHoldButton, u"smash",
                   u"should play equal cards", u"play", u"hold"}}) {
    const int64_t n = w.window;
    // Only the title key is translated. " (×2)" is added inside the quotes after translation, so
    // it is not part of the key.
    b.Make(n, u"Window", P({centre, u"540, 150", u"'" + TranslateAsLiteral(w.title) + u" (×2)'"}));
    if (b.Enter(n)) {
      // The three backs step 30 apart (60, 90, 120) while each is 96 wide, so they overlap.
      b.Make(w.first_image, u"Image", P({u"60, 75, 96, 132", back}));
      b.Make(w.first_image + 1, u"Image", P({u"90, 75, 96, 132", back}));
      b.Make(w.first_image + 2, u"Image", P({u"120, 75, 96, 132", back}));
      b.Make(w.question_text, u"Text", P({u"350, 50", Tr(w.question), u"0.6, 0.5, $FFFFFF, 340"}));
      b.Make(w.yes_button, u"Button", P({u"350-100, 110, 120, 30", Tr(w.yes)}));
      b.Make(w.no_button, u"Button", P({u"350+80, 110, 160, 30", Tr(w.no)}));
    }
    b.Leave();
    b.Hide(n);
  }

  // The title and the text start empty.
  b.Make(kAttackWindow, u"Window", P({centre, u"500, 150, ''"}));
  if (b.Enter(kAttackWindow)) {
    b.Make(kAttackImage, u"Image", P({u"60, 75, 100, 100", I(ops.picture_sprite(12))}));
    b.Make(kAttackText, u"Text", u"300, 50, '', 0.6, 0.5, $FFFFFF, 340");
    b.Make(kAttackButton, u"Button", P({u"300-100, 110, 130, 30", Tr(u"attack")}));
    b.Make(kInstantVictoryButton, u"Button", P({u"300+80, 110, 170, 30", Tr(u"instant victory")}));
  }
  b.Leave();
  b.Hide(kAttackWindow);
}

// The hint and mission windows stay in view, outside the board until their values move them in.
void BuildHintWindow(Builder& b, const InterfaceOps& ops, const Layout& l) {
  // create_animated_value and animated_value_now go to the ops table directly, not through the
  // builder, so this check keeps them from running after a failure.
  if (!b.ok()) return;
  // The window's x is read from the value right after the value is created, so both start at -200.
  ops.create_animated_value(kHintSlideValue, -200.0f);
  b.Make(kHintWindow, u"Window",
         P({I(Round(ops.animated_value_now(kHintSlideValue))), I(l.T + l.H / 2 - 10), u"260, 200, '', 0.7, 1"}));
  if (b.Enter(kHintWindow)) {
    // All nine pictures are created at the same place, 130, 65.
    for (int64_t i = 0; i < 9; ++i) b.Make(kHintFirstPicture + i, u"Image", u"130, 65, 80, -1, -1");
    b.Make(kHintText, u"Text", u"130, 150, '', 0.5, 0.5, $FFFFFF, 220");
  }
  b.Leave();
}

void BuildMissionWindow(Builder& b, const InterfaceOps& ops, const Layout& l) {
  if (!b.ok()) return;
  // Starts W + 250 to the right, so at W = 1600 the window's x is 1850.
  ops.create_animated_value(kMissionSlideValue, static_cast<float>(l.W + 250));
  // At scale 1 (card 72 x 108, gap 12) this gives 96 x 132, the size the other windows write as
  // literals. The picture is the same one the match questions use as back.
  const std::u16string card = P({I(l.cw + 2 * l.g), I(l.ch + 2 * l.g), I(ops.picture_sprite(1))});
  b.Make(kMissionWindow, u"Window",
         P({I(Round(ops.animated_value_now(kMissionSlideValue))), I(l.T + l.H / 2 - 40), I(4 * l.cw + 7 * l.g),
            I(l.ch + 4 * l.g), Tr(u"mission")}));
  if (b.Enter(kMissionWindow)) {
    for (int64_t i = 0; i < 4; ++i) {
      // x = (cw + g) × i + 2g + cw / 2 and y = ch / 2 + 2g. At scale 1 the cards sit at x 60, 144,
      // 228 and 312 with y 78, and each mark gets the same text as its card.
      const std::u16string text = P({I((l.cw + l.g) * i + 2 * l.g + l.cw / 2), I(l.ch / 2 + 2 * l.g), card});
      b.Make(kMissionFirstCard + i, u"Image", text);
      b.Make(kMissionFirstMark + i, u"Image", text);
    }
  }
  b.Leave();
}

void BuildTutorialAndMainMenu(Builder& b, const Layout& l) {
  // Its y is 0.4 × H without the board top T, unlike the main menu's T + 0.5 × H; H = 800 gives
  // 320.
  b.Make(kTutorialWindow, u"Window",
         P({u"220", I(Round(0.4 * static_cast<double>(l.H))), u"380, 360", Tr(u"tutorial")}));
  if (b.Enter(kTutorialWindow)) {
    b.Make(kTutorialHeadline, u"Text", u"20, 20, '', 0.8, 0.0, $FFFFFF, 340, 0.0");
    b.Make(kTutorialText, u"Text", u"20, 60, '', 0.6, 0.0, $FFFFFF, 340, 0.0");
    b.Make(kTutorialLeaveButton, u"Button", P({u"80, 325, 120, 30", Tr(u"leave")}));
    b.Make(kTutorialNextButton, u"Button", P({u"280, 325, 120, 30", Tr(u"next")}));
  }
  b.Leave();
  b.Hide(kTutorialWindow);

  b.Make(
      kMainMenuWindow, u"Window",
      P({u"210", I(Round(static_cast<double>(l.T) + 0.5 * static_cast<double>(l.H))), u"260, 300", Tr(u"main menu")}));
  if (b.Enter(kMainMenuWindow)) {
    b.Make(kTutorialButton, u"Button", P({u"130, 45, 200, 30", Tr(u"tutorial")}));
    // Practice has no number and never reacts.
    int64_t practice = b.Make(-1, u"Button", P({u"130, 95, 200, 30", Tr(u"practice")}));
    // A failed creation returns -1, so the returned handle is checked before it is disabled.
    if (practice != -1) b.Disable(practice);
    b.Make(kOnlineMatchButton, u"Button", P({u"130, 145, 200, 30", Tr(u"online match")}));
    b.Make(kSettingsButton, u"Button", P({u"130, 195, 200, 30", Tr(u"settings")}));
    b.Make(kQuitButton, u"Button", P({u"130, 245, 200, 30", Tr(u"quit")}));
  }
  b.Leave();
}

void BuildOnlineWindow(Builder& b, const InterfaceOps& ops, const Layout& l) {
  const ClientSession& session = Session();
  const std::u16string middle = I(Round(static_cast<double>(l.T) + 0.5 * static_cast<double>(l.H)));
  b.Make(kOnlineWindow, u"Window",
         P({I(Round(0.55 * static_cast<double>(l.W))), middle, u"560, 280", Tr(u"online match")}));
  // Nothing has been entered yet, so returning here keeps Enter and Leave paired. The Height read
  // below needs the created window.
  if (!b.ok()) return;
  // The page panel takes its height from the window as the design computed it.
  const int64_t window_height = TextAsInteger(ops.get_variable(kOnlineWindow, u"Height"));
  if (b.Enter(kOnlineWindow)) {
    b.Make(-1, u"Text", P({u"20, 20", Tr(u"online match hint"), u"0.6, 0.0, $FFFFFF, 520, 0.0"}));
    b.Make(kGuestButton, u"Button", P({u"465, 90, 150, 30", Tr(u"guest")}));
    b.Make(kOnlinePages, u"Panel", P({u"20, 80, 520", I(window_height - 100)}));
    // Each page is added as item 0 or 1 of the panel and then entered through that item, so its
    // fields land on that page. The ok() check guards this direct ops call.
    if (b.ok()) ops.add_item(kOnlinePages, 0, Tr(u"login"));
    if (b.Enter(kOnlinePages, 0)) {
      b.Make(-1, u"Text", P({u"20, 35", u"'" + TranslateAsLiteral(u"user name") + u":'", u"0.6, 0.0"}));
      // Prefilled with the session's login name.
      b.Make(kLoginName, u"Input", P({u"150, 35, 350, 30", Quoted(session.LoginName)}));
      b.Make(-1, u"Text", P({u"20, 75", u"'" + TranslateAsLiteral(u"password") + u":'", u"0.6, 0.0"}));
      b.Make(kLoginPassword, u"Input", u"150, 75, 350, 30, '', 1");
      b.Make(kLoginButton, u"Button", P({u"260, 115, 150, 30", Tr(u"login")}));
    }
    b.Leave();
    if (b.ok()) ops.add_item(kOnlinePages, 1, Tr(u"register"));
    if (b.Enter(kOnlinePages, 1)) {
      b.Make(-1, u"Text", P({u"20, 35", u"'" + TranslateAsLiteral(u"user name") + u":'", u"0.6, 0.0"}));
      // The tooltip is set only when the input was created.
      if (b.Make(kRegisterName, u"Input", u"150, 35, 350, 30") != -1)
        ops.set_tooltip(kRegisterName, TranslateText(u"alpha-numeric, -[](){} and space", u"", u"", u""));
      b.Make(-1, u"Text", P({u"20, 75", u"'" + TranslateAsLiteral(u"password") + u":'", u"0.6, 0.0"}));
      b.Make(kRegisterPassword, u"Input", u"150, 75, 350, 30, '', 1");
      b.Make(-1, u"Text", P({u"20, 115", u"'" + TranslateAsLiteral(u"mail") + u":'", u"0.6, 0.0"}));
      b.Make(kRegisterMail, u"Input", u"150, 115, 350, 30");
      b.Make(-1, u"Text", P({u"20, 160", Tr(u"confirm mail"), u"0.5, 0.0, $FFFFFF, 480"}));
      b.Make(kTransmitButton, u"Button", P({u"260, 205, 150, 30", Tr(u"transmit")}));
    }
    b.Leave();
  }
  // Closes the window's Enter; the two inner Leaves close the pages.
  b.Leave();
  b.Hide(kOnlineWindow);
}

void BuildValidationAndWaiting(Builder& b, const Layout& l) {
  b.Make(kValidationWindow, u"Window",
         P({I(l.W / 2), I(Round(static_cast<double>(l.T) + 0.5 * static_cast<double>(l.H))), u"300, 140",
            Tr(u"account validation"), u"0.8, 1"}));
  if (b.Enter(kValidationWindow)) {
    b.Make(-1, u"Text", P({u"20, 30", u"'" + TranslateAsLiteral(u"validation code") + u":'", u"0.6, 0.0"}));
    b.Make(kValidationCode, u"Input", u"20, 65, 260, 30, ''");
    b.Make(kVerifyButton, u"Button", P({u"150, 105, 150, 30", Tr(u"verify")}));
  }
  b.Leave();
  b.Hide(kValidationWindow);

  // Uses T + H / 2 in integers, while the validation window rounds T + 0.5 × H. Both give 450 for
  // T = 50 and H = 800.
  b.Make(kWaitingForOpponentWindow, u"Window",
         P({I(l.W / 2), I(l.T + l.H / 2), u"600, 140", Tr(u"waiting for opponent")}));
  if (b.Enter(kWaitingForOpponentWindow)) {
    b.Make(-1, u"Text", P({u"300, 45", Tr(u"waiting for opponent joins"), u"0.6, 0.5, $FFFFFF, 500"}));
    b.Make(kPlayComputerButton, u"Button", P({u"300, 100, 200, 30", Tr(u"play against AI")}));
  }
  b.Leave();
  b.Hide(kWaitingForOpponentWindow);
}

void BuildJoinRequest(Builder& b, const InterfaceOps& ops, const Layout& l) {
  if (!b.ok()) return;
  // Starts at -150, the same value written literally as the window's y below.
  ops.create_animated_value(kJoinRequestSlideValue, -150.0f);
  b.Make(kJoinRequestWindow, u"Window", P({I(l.W / 2), u"-150, 500, 140", Tr(u"request to join")}));
  if (b.Enter(kJoinRequestWindow)) {
    b.Make(kJoinRequestText, u"Text", u"250, 45, '', 0.6, 0.5, $FFFFFF, 460");
    b.Make(kJoinAcceptButton, u"Button", P({u"130, 100, 170, 30", Tr(u"accept")}));
    b.Make(kJoinRejectButton, u"Button", P({u"370, 100, 170, 30", Tr(u"reject")}));
  }
  b.Leave();
}

// A list's one disabled placeholder row.
void AddLoadingRow(Builder& b, const InterfaceOps& ops, int64_t list) {
  if (!b.ok()) return;
  // The text starts with two tabs, the separator the list headers use between columns. The row
  // number returned by add_item is the row that gets disabled.
  int64_t row = ops.add_item(list, -1, u"'\t\t" + TranslateAsLiteral(u"loading") + u"...'");
  ops.set_item_disabled(list, row, 1);
}

void BuildLobby(Builder& b, const InterfaceOps& ops, const Layout& l) {
  const std::u16string tab = u"\t";
  // y = T + H - 130, which is 720 for T = 50 and H = 800.
  b.Make(kProfileWindow, u"Window", P({u"190", I(l.T + l.H - 130), u"340, 180, '', 0.7"}));
  if (b.Enter(kProfileWindow)) {
    // The four rows step 25 apart, each with '0' as its starting value.
    b.Make(kProfileExperience, u"Item",
           P({u"20, 30", u"'" + TranslateAsLiteral(u"experience") + u":'", u"300, '0', 0.5, $FFFFFF, $FFC040"}));
    b.Make(kProfileCoins, u"Item",
           P({u"20, 55", u"'" + TranslateAsLiteral(u"coins") + u":'", u"300, '0', 0.5, $FFFFFF, $00E0FF"}));
    b.Make(kProfileWon, u"Item",
           P({u"20, 80", u"'" + TranslateAsLiteral(u"won games") + u":'", u"300, '0', 0.5, $FFFFFF, $00C040"}));
    b.Make(kProfileLost, u"Item",
           P({u"20, 105", u"'" + TranslateAsLiteral(u"lost games") + u":'", u"300, '0', 0.5, $FFFFFF, $0020FF"}));
    b.Make(kReloadCoinsButton, u"Button", P({u"230, 145, 180, 30", Tr(u"reload coins")}));
    b.Make(kLogoutButton, u"Button", P({u"70, 145, 100, 30", Tr(u"logout")}));
  }
  b.Leave();
  b.Hide(kProfileWindow);

  // The player and match lists share this y: T + (H - 320) / 2 + 40, which is 330 for T = 50 and H
  // = 800. Both windows are H - 320 = 480 high.
  const std::u16string lobby_y = I(l.T + (l.H - 320) / 2 + 40);
  b.Make(kPlayerListWindow, u"Window",
         P({I(l.W - 220), lobby_y, u"400", I(l.H - 320), Tr(u"connected players"), u"0.7"}));
  if (b.Enter(kPlayerListWindow)) {
    // The list is 40 shorter than its window: H - 360.
    b.Make(kPlayerList, u"List",
           P({u"20, 20, 360", I(l.H - 360),
              u"'" + TranslateAsLiteral(u"name") + tab + TranslateAsLiteral(u"coins") + tab +
                  TranslateAsLiteral(u"level") + u"'"}));
    AddLoadingRow(b, ops, kPlayerList);
  }
  b.Leave();
  b.Hide(kPlayerListWindow);

  b.Make(kMatchListWindow, u"Window",
         P({I((l.W - 460) / 2 + 20), lobby_y, I(l.W - 460), I(l.H - 320), Tr(u"current matches"), u"0.7"}));
  if (b.Enter(kMatchListWindow)) {
    // The join button is disabled as soon as it exists.
    if (b.Make(kJoinButton, u"Button", P({I(l.W - 560), u"40, 160, 30", Tr(u"join")})) != -1) b.Disable(kJoinButton);
    b.Make(kCreateMatchButton, u"Button", P({u"100, 40, 160, 30", Tr(u"create match")}));
    b.Make(kMatchList, u"List",
           P({u"20, 75", I(l.W - 500), I(l.H - 420),
              u"'" + TranslateAsLiteral(u"player (level)") + tab + TranslateAsLiteral(u"player (level)") + tab +
                  TranslateAsLiteral(u"entry") + tab + TranslateAsLiteral(u"coins") + tab +
                  TranslateAsLiteral(u"coins") + u"'"}));
    AddLoadingRow(b, ops, kMatchList);
  }
  b.Leave();
  b.Hide(kMatchListWindow);

  b.Make(kChatWindow, u"Window",
         P({I((l.W - 400) / 2 + 380), I(l.T + l.H - 130), I(l.W - 400), u"180", Tr(u"chat"), u"0.7"}));
  if (b.Enter(kChatWindow)) {
    b.Make(kChatList, u"List", P({u"20, 20", I(l.W - 440), u"100, '', 20"}));
    b.Make(kChatInput, u"Input", P({u"20, 145", I(l.W - 540), u"30, ''"}));
    b.Make(kChatSendButton, u"Button", P({I(l.W - 460), u"145, 80, 30", Tr(u"send")}));
  }
  b.Leave();
  b.Hide(kChatWindow);
  // Return sends the chat line.
  if (b.ok()) ops.bind_key(13, kChatSendButton, u"Click");
}

void BuildCreateMatch(Builder& b, const Layout& l) {
  const std::u16string centre = P({I(l.W / 2), I(l.T + l.H / 2)});
  b.Make(kCreateMatchWindow, u"Window", P({centre, u"350, 140", Tr(u"create match"), u"0.8, 1"}));
  if (b.Enter(kCreateMatchWindow)) {
    b.Make(-1, u"Text", P({u"20, 35", u"'" + TranslateAsLiteral(u"entry") + u":'", u"0.6, 0.0"}));
    // The slider starts at the session's CoinsFactorState.
    b.Make(kStakeSlider, u"Slider", P({u"100, 35, 230, 10", I(Session().CoinsFactorState)}));
    b.Make(kStakeText, u"Text", u"215, 65, ''");
    b.Make(kCreateButton, u"Button", P({u"175, 105, 150, 30", Tr(u"create")}));
  }
  b.Leave();
  b.Hide(kCreateMatchWindow);
}

void BuildResult(Builder& b, const Layout& l) {
  b.Make(kResultWindow, u"Window", P({I(l.W / 2), I(l.T + l.H / 2), u"500, 430, ''"}));
  if (b.Enter(kResultWindow)) {
    struct Row {
      int64_t number;
      const char16_t* place;
      const char16_t* key;
      const char16_t* rest;
    };
    // The left column sits at x 30 with values at 160, and the right column at x 225 with values
    // at 245; rows are 25 apart. The points row drops to y 230 and starts at '+ 0'.
    const Row rows[] = {
        {kResultHeroesRow, u"30, 40", u"heroes", u"160"},
        {kResultOfficersRow, u"30, 65", u"officers", u"160"},
        {kResultKingsRow, u"30, 90", u"kings", u"160"},
        {kResultSoldiersRow, u"30, 115", u"soldiers", u"160"},
        {kResultAttacksRow, u"30, 140", u"attacks", u"160"},
        {kResultDeathKissRow, u"30, 165", u"3th death kiss", u"160"},
        {kResultFourCardVictoryRow, u"30, 190", u"4-card victory", u"160"},
        {kPointsRow, u"30, 230", u"points", u"160, '+ 0', 0.6, $40C0FF"},
        {kResultNoHeroesRow, u"225, 40", u"punishment no heroes", u"245"},
        {kResultFewSoldiersRow, u"225, 65", u"punishment few soldiers", u"245"},
        {kResultCounterattackRow, u"225, 90", u"punishment counterattack", u"245"},
        {kResultMissionRow, u"225, 115", u"mission", u"245"},
        {kResultOfficerPowerRow, u"225, 140", u"officer power", u"245"},
        {kResultDoubleChanceRow, u"225, 165", u"double chance", u"245"},
    };
    for (const Row& row : rows) b.Make(row.number, u"Item", P({row.place, Tr(row.key), row.rest}));
    b.Make(kAttackMultiplierRow, u"Item", P({u"225, 190", u"'?. " + TranslateAsLiteral(u"attack") + u"'", u"245"}));
    // Sits across from points at y 230 and starts at '× 1'.
    b.Make(kMultiplierRow, u"Item", P({u"225, 230", Tr(u"multiplier"), u"245, '× 1', 0.6, $40C0FF"}));
    // Both totals span 420 from x 40 and start at '+ 1'.
    b.Make(kFinalScoreRow, u"Item", P({u"40, 280", Tr(u"experience"), u"420, '+ 1', 0.8, $40C0FF"}));
    b.Make(kResultCoinsRow, u"Item", P({u"40, 310", Tr(u"coins"), u"420, '+ 1', 0.8, $40C0FF"}));
    b.Make(kLobbyButton, u"Button", P({u"120, 395, 160, 30", Tr(u"leave")}));
    b.Make(kNextGameButton, u"Button", P({u"380, 395, 160, 30", Tr(u"continue")}));
    b.Make(kResultFootnote, u"Text", u"250, 350, '', 0.45");
  }
  b.Leave();
  b.Hide(kResultWindow);

  // Placed an eighth of the board down from its top, with an empty title: y 150 for T = 50 and H =
  // 800.
  b.Make(kDecisionWaitWindow, u"Window", P({I(l.W / 2), I(l.T + l.H / 8), u"400, 70, ''"}));
  // There is only one child, so Enter and Make share the if; Leave still follows unconditionally.
  if (b.Enter(kDecisionWaitWindow)) b.Make(-1, u"Text", P({u"200, 35", Tr(u"waiting for decision")}));
  b.Leave();
  b.Hide(kDecisionWaitWindow);
}

// The progress window, last of all: what it waits for (a login on its way) must stay in reach of its
// button whatever else is open.
void BuildProgress(Builder& b, const Layout& l) {
  b.Make(kProgressWindow, u"Window", P({I(l.W / 2), I(l.T + l.H / 2), u"600, 120, ''"}));
  if (b.Enter(kProgressWindow)) {
    b.Make(kProgressText, u"Text", u"300, 35, ''");
    b.Make(kProgressButton, u"Button", P({u"300, 80, 200, 30", Tr(u"cancel")}));
  }
  b.Leave();
  b.Hide(kProgressWindow);
}

// The settings window, above the screens it may be opened over and under every window that asks.
void BuildSettings(Builder& b, const InterfaceOps& ops, const Layout& l) {
  const ClientSession& session = Session();
  b.Make(kSettingsWindow, u"Window",
         P({I(l.W / 2), I(Round(static_cast<double>(l.T) + 0.5 * static_cast<double>(l.H))), u"500, 480",
            Tr(u"settings"), u"0.8, 1"}));
  // Returns before reading Height from a window that may not exist. No Enter is open yet.
  if (!b.ok()) return;
  // The apply button goes 35 above this height, so a height of 480 gives 445.
  const int64_t window_height = TextAsInteger(ops.get_variable(kSettingsWindow, u"Height"));
  // Every label sits at x 130 in its group, left of its control at x 150.
  const auto label = [](std::u16string_view key, const char16_t* place) {
    return P({place, u"'" + TranslateAsLiteral(key) + u":'", u"0.6, 1.0"});
  };
  if (b.Enter(kSettingsWindow)) {
    b.Make(kApplyButton, u"Button", P({u"250", I(window_height - 35), u"200, 30", Tr(u"apply")}));

    b.Make(kVideoGroup, u"Container", P({u"20, 150, 460, 70", Tr(u"video")}));
    if (b.Enter(kVideoGroup)) {
      b.Make(-1, u"Text", label(u"window size", u"130, 35"));
      // The slider remembers the size the window was opened with.
      if (b.Make(kWindowSizeSlider, u"Slider",
                 P({u"150, 35, 150", I(session.WindowSizeCount - 1),
                    I(FindWindowSizeIndex(session.Width, session.Height) - 1)})) != -1)
        ops.set_value(kWindowSizeSlider, TextAsInteger(ops.get_variable(kWindowSizeSlider, u"State")));
      // Shows the size the session runs at, such as '1600 × 900'.
      b.Make(kWindowSizeText, u"Text",
             P({u"320, 35", u"'" + I(session.Width) + u" × " + I(session.Height) + u"'", u"0.6, 0.0"}));
    }
    b.Leave();

    b.Make(kAudioGroup, u"Container", P({u"20, 240, 460, 160", Tr(u"audio")}));
    if (b.Enter(kAudioGroup)) {
      b.Make(-1, u"Text", label(u"volume", u"130, 35"));
      // Two tab-separated labels, off then on, with SoundEnabled as the initial state.
      b.Make(kSoundSwitch, u"Checkbox",
             P({u"150, 35", u"'" + TranslateAsLiteral(u"off") + u"\t" + TranslateAsLiteral(u"on") + u"'",
                I(session.SoundEnabled)}));
      // The three volume sliders share this container, so they can be disabled together when sound
      // is off.
      b.Make(kVolumeGroup, u"Container", u"0, 50");
      if (b.Enter(kVolumeGroup)) {
        b.Make(-1, u"Text", label(u"effects", u"130, 20"));
        b.Make(-1, u"Text", label(u"speech", u"130, 50"));
        b.Make(-1, u"Text", label(u"music", u"130, 80"));
        b.Make(kEffectsSlider, u"Slider",
               P({u"150, 20, 250, 100", I(Round(100.0 * static_cast<double>(session.EffectVolume)))}));
        b.Make(kVoiceSlider, u"Slider",
               P({u"150, 50, 250, 100", I(Round(100.0 * static_cast<double>(session.VoiceVolume)))}));
        b.Make(kMusicSlider, u"Slider",
               P({u"150, 80, 250, 100", I(Round(100.0 * static_cast<double>(session.MusicVolume)))}));
      }
      b.Leave();
    }
    b.Leave();

    // This group has no number and is entered through the returned handle.
    int64_t game = b.Make(-1, u"Container", P({u"20, 20, 460, 110", Tr(u"game")}));
    if (b.Enter(game)) {
      b.Make(-1, u"Text", label(u"show hints", u"130, 75"));
      b.Make(kGameTipsSwitch, u"Checkbox",
             P({u"150, 75", u"'" + TranslateAsLiteral(u"no") + u"\t" + TranslateAsLiteral(u"yes") + u"'",
                I(session.GameTips)}));
      b.Make(kLanguageGroup, u"Container", u"0, 20, 460, 30");
      if (b.Enter(kLanguageGroup)) {
        b.Make(-1, u"Text", label(u"language", u"130, 15"));
        b.Make(kLanguageSelect, u"Select", u"150, 15, 200, 150");
      }
      b.Leave();
    }
    b.Leave();
  }
  b.Leave();
  // The language items are added straight through the ops table, so a failure ends the procedure
  // here.
  if (!b.ok()) return;

  // One item per language; the configured one is chosen.
  for (size_t k = 0; k < session.Languages.size(); ++k) {
    const LanguageEntry& entry = session.Languages[k];
    // Each item's value is its index k in session.Languages.
    int64_t item = ops.add_item(kLanguageSelect, -1, Quoted(entry.display_name));
    ops.set_item_value(kLanguageSelect, item, static_cast<int64_t>(k));
    // State becomes the item whose file stem equals the configured language. If several items
    // match, the last wins; if none does, State is left as it is.
    if (LanguageStem(entry.file) == session.Language) ops.set_variable(kLanguageSelect, u"State", I(item));
  }
  // Switched-off sound disables only the volume sliders; missing sound output disables the whole
  // audio group, switch included.
  if (session.SoundEnabled == 0) b.Disable(kVolumeGroup);
  if (session.SoundAvailable == 0) b.Disable(kAudioGroup);
  // Hidden only after it has been filled.
  b.Hide(kSettingsWindow);
}

}  // namespace

InterfaceOps& CurrentInterfaceOps() {
  // Filled from RealInterfaceOps on first use. The returned reference is modifiable, and
  // BuildUserInterface reads this same table.
  static InterfaceOps ops = RealInterfaceOps();
  return ops;
}

// Each call makes a new Builder, so a failure in one build does not carry into the next. The sizes
// come from the board and the current scale as they are when the call starts.
void BuildUserInterface() {
  const InterfaceOps& ops = CurrentInterfaceOps();
  Layout l;
  ops.board(l.W, l.H, l.T);
  const UiScale& scale = CurrentUiScale();
  l.cw = scale.card_width;
  l.ch = scale.card_height;
  l.g = scale.gap;

  ops.update_music();
  Builder b(ops);
  // Later windows lie above earlier ones. The screens the settings window may be opened over:
  BuildTopStrip(b, ops, l);
  BuildHintWindow(b, ops, l);
  BuildTutorialAndMainMenu(b, l);
  BuildOnlineWindow(b, ops, l);
  BuildLobby(b, ops, l);
  BuildSettings(b, ops, l);
  // Every window that asks the player something or shows what waits, above the settings window:
  BuildMatchQuestions(b, ops, l);
  BuildMissionWindow(b, ops, l);
  BuildValidationAndWaiting(b, l);
  BuildJoinRequest(b, ops, l);
  BuildCreateMatch(b, l);
  BuildResult(b, l);
  BuildProgress(b, l);
}
