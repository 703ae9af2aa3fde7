// The built interface for the client's reaction tests.
#include "tests/client/reaction_fixture.h"

#include "client/client_session.h"
#include "client/login_tasks.h"
#include "client/sounds.h"
#include "client/ui_scale.h"
#include "client/user_interface.h"
#include "game/board.h"
#include "game/match.h"
#include "gui/animated_value.h"
#include "gui/control.h"
#include "gui/control_drawing.h"
#include "gui/control_events.h"
#include "gui/control_variables.h"
#include "gui/design_file.h"
#include "gui/graphic.h"
#include "gui/input_pass.h"
#include "gui/input_services.h"
#include "gui/input_state.h"
#include "gui/typeface.h"
#include "client/client_steps.h"
#include "platform/core/paths.h"
#include "platform/core/tcp.h"
#include "platform/core/utf.h"
#include "platform/testing/hang_limit.h"
#include "script/script.h"
#include "support/localisation.h"
#include "support/network_message.h"
#include "support/tasks.h"
#include "tests/client/client_test_support.h"
#include "tests/client/match_reset.h"
#include "tests/client/session_fixture.h"

namespace {

// The pointer position the fake input service reports. It stays at -1, -1 until a pass with a
// non-negative x moves it, and SetUp resets it for each test.
int mouse_x = -1, mouse_y = -1;

}  // namespace

void BuiltInterface::SetUpTestSuite() { RegisterGuiScriptLibrary(); }

void BuiltInterface::SetUp() {
  // Design, language and resource files are then read from the source tree.
  SetProgramFolder(QV_SOURCE_DIR);
  GuiInputServices input;
  input.mouse_position = [](int& x, int& y) {
    x = mouse_x;
    y = mouse_y;
  };
  input.clipboard_text = [] { return std::u16string(); };
  CurrentGuiInputServices() = input;
  mouse_x = mouse_y = -1;
  // A fixed start time, so the fake clock's readings are the same in every test.
  clock.now = 100000;
  ResetInputState();
  ClearEventQueue();

  // Fixed settings, so every test builds the same English interface at 1600 x 900, whatever an
  // earlier test changed. The UI scale and the board geometry are set for that same size before
  // the interface is built from them.
  ClientSession& session = ResetSessionWithFiveWindowSizes();
  session.Width = 1600;
  session.Height = 900;
  session.ServerAddress = u"127.0.0.1";
  session.ServerPort = 7016;
  session.SoundAvailable = 1;
  session.SoundEnabled = 1;
  session.EffectVolume = 0.25f;
  session.VoiceVolume = 0.5f;
  session.MusicVolume = 0.25f;
  session.GameTips = 1;
  session.CoinsFactorState = 1;
  session.Language = u"English";
  InstallGameSoundSettings();
  LoadLanguages(u"", session.Language, session.Languages);
  SetCurrentUiScale(ComputeUiScale(1600, 900));

  // A design that fails to load stops the test, showing the report's first text.
  ASSERT_EQ(LoadDesignFile(std::string(QV_SOURCE_DIR) + "/Resources/Interface/Controls.xml"), 1) << Report();
  BoardGeometry(1600, 900, 1.0f);
  BuildUserInterface();
  ASSERT_EQ(Report(), "");
}

void BuiltInterface::TearDown() {
  // Workers still running are cancelled and waited for, so none outlives its test's sockets.
  const int64_t workers[] = {FindTask(kLoginTask), FindTask(kRegistrationTask)};
  CancelServerTask(kLoginTask);
  CancelServerTask(kRegistrationTask);
  FreeTask(-1);
  for (int64_t worker : workers)
    WaitUntil([worker] {
      if (worker == 0 || IsTaskEndRequested(worker) == 0) return true;
      // Due tasks keep running while waiting, so a worker that is asked to end can complete its
      // ending.
      RunDueTasks();
      return false;
    });
  if (Session().Connection != 0) TcpClose(Session().Connection);
  OwnProfile() = PlayerProfile{};
  OpponentProfile() = PlayerProfile{};
  ResetTheMatch();
  FreeSlideValues();
  FreeDesign();
  ResetRootContainer();
  ResetScriptLanguage();
  ResetInputState();
  ClearEventQueue();
  FreeGraphic(-1);
  FreeTypeface(-1);
  CurrentGuiInputServices() = WindowInputServices();
  CurrentLoginWorkerServices() = LoginWorkerServices{};
  ResetClientState();
  std::vector<LanguageEntry> none;
  // Loading a file that does not exist into an empty list leaves no language loaded for the next
  // test.
  LoadLanguages(u"no such language.xml", u"", none);
  SetProgramFolder("");
}

std::string BuiltInterface::Report() const {
  return report.reports.empty() ? std::string() : Utf16ToUtf8(report.reports.front().text);
}

std::string BuiltInterface::Var(int64_t control, std::u16string_view name) {
  return Utf16ToUtf8(GetControlVariable(control, name));
}

std::string BuiltInterface::ItemText(int64_t list, int64_t row) {
  return Utf16ToUtf8(GetItemVariable(list, row, u"Text"));
}

bool BuiltInterface::Shown(int64_t control) {
  const int64_t state = ControlState(control);
  // A control counts as shown when its state is non-zero and has the bit for 8 clear.
  return state != 0 && (state & 8) == 0;
}

bool BuiltInterface::Disabled(int64_t control) {
  const Control* c = GetControl(control);
  return c != nullptr && ControlDisabled(*c);
}

int64_t BuiltInterface::Value(int64_t control) { return GetControlValue(control); }

std::vector<std::string> BuiltInterface::Pass(int kind, int x, int y, int key, char16_t character) {
  WindowEvent event;
  event.kind = static_cast<WindowEventKind>(kind);
  event.x = x;
  event.y = y;
  event.key = key;
  event.character = character;
  // Keyboard and character passes use x = -1, so they leave the pointer where the last mouse pass
  // put it.
  if (x >= 0) {
    mouse_x = x;
    mouse_y = y;
  }
  std::vector<std::string> fired;
  // As the main loop does: what the last event changed is followed before the next reaches a control.
  if (ClientSteps().follow_screen) ClientSteps().follow_screen();
  // When the window event is not taken, the queue is not drained and nothing is reported as fired.
  if (HandleWindowEvent(event) == 0) return fired;
  int64_t control = 0;
  std::u16string name;
  // Handling an event may queue more, and those are taken in this same loop, in order.
  while (TakeNextControlEvent(control, name)) {
    fired.push_back(std::to_string(control) + " " + Utf16ToUtf8(name));
    HandleControlEvent(control, name);
  }
  return fired;
}

void BuiltInterface::Frame(int64_t milliseconds) {
  clock.Advance(milliseconds);
  // An empty pass lets the interface follow the time advanced before DrawControls renders it.
  Pass(kWindowNone);
  DrawControls();
}

std::vector<std::string> BuiltInterface::Click(int x, int y) {
  std::vector<std::string> fired;
  // Each of the three events comes after its own frame, so controls see the pointer arrive before
  // the press and the release. For example, in the tests Click(1512, 12) on the built interface
  // yields just "93 Click".
  for (WindowEventKind kind : {kWindowMouseMove, kWindowLeftDown, kWindowLeftUp}) {
    Frame();
    for (const std::string& event : Pass(kind, x, y)) fired.push_back(event);
  }
  return fired;
}

void BuiltInterface::Type(std::u16string_view text) {
  // One character pass per UTF-16 unit, with the pointer left where it is.
  for (char16_t c : text) Pass(kWindowCharacter, -1, -1, 0, c);
}

void BuiltInterface::RunTasksAndCollect() {
  RunDueTasks();
  CollectLoginResults();
}

bool BuiltInterface::WaitForWorker(int64_t number) {
  // True as soon as the task is gone or reports finished.
  return WaitUntil([number] { return FindTask(number) == 0 || IsTaskFinished(number) != 0; });
}
