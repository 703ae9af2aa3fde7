// The table of client steps as far as they exist, and the dispatch of named control events.
#include "client/client_steps.h"

#include <array>

#include "client/client_session.h"
#include "client/control_reactions.h"
#include "client/frame_drawing.h"
#include "client/login_tasks.h"
#include "client/offline_game.h"
#include "client/resources.h"
#include "client/server_connection.h"
#include "client/settings_visit.h"
#include "client/sounds.h"
#include "client/ui_scale.h"
#include "client/user_interface.h"
#include "game/board.h"
#include "game/cards.h"
#include "gui/host_functions.h"
#include "gui/input_pass.h"
#include "platform/openal_sound.h"
#include "platform/report_window.h"
#include "support/network_message.h"
#include "support/tasks.h"

namespace {

ClientStepTable& StepTable() {
  static ClientStepTable table = DefaultClientSteps();
  return table;
}

std::array<ControlEventHandler, kControlCount> control_handlers = ControlReactions();

// The real report window and sound output of the shipped program; tests that bring fakes leave this
// step out. The sound device itself is opened later, while the resources load.
void SetUpRuntime() {
  InstallSystemFatalReportWindow();
  InstallSystemSoundService();
  CurrentSoundService().EnableOggVorbis();
}

void CreateLocks() {
  TaskListLock();
  TaskGroupLock();
  NetworkMessageLock();
}

void RegisterClientScriptLibrary() {
  HostFunctions host;
  if (ClientSteps().fill_host_functions) ClientSteps().fill_host_functions(host);
  RegisterScriptLibrary(host);
}

// The card tables start with the hidden card alone, and the game reads the session's sound settings.
void CreateGameTables() {
  SetUpHiddenCard();
  InstallGameSoundSettings();
  // The whole table, the tutorial's entries included (the card game's interface of the server
  // messages is a part of it).
  InstallClientGameInterface();
}

// The board is laid out for the window's size and the interface scale of the display set-up.
void LayOutBoard() { BoardGeometry(Session().Width, Session().Height, CurrentUiScale().scale); }

void LoadEveryResource(bool first_time) { LoadResources(first_time); }

void RunTasksThatAreDue() { RunDueTasks(); }

// Any task at all: a pending timer task, or a worker task finished or not that is not freed yet.
bool AnyTaskExists() { return CountTasks(-1) != 0; }

}  // namespace

ClientStepTable DefaultClientSteps() {
  ClientStepTable steps;
  steps.set_up_runtime = SetUpRuntime;
  steps.create_locks = CreateLocks;
  steps.register_script_library = RegisterClientScriptLibrary;
  steps.create_game_tables = CreateGameTables;
  steps.load_resources = LoadEveryResource;
  steps.board_geometry = LayOutBoard;
  steps.build_user_interface = BuildUserInterface;
  steps.fill_host_functions = FillGuiHostFunctions;
  steps.input_pass = HandleWindowEvent;
  steps.next_control_event = TakeNextControlEvent;
  steps.run_due_tasks = RunTasksThatAreDue;
  steps.any_task_exists = AnyTaskExists;
  steps.collect_task_results = CollectLoginResults;
  steps.left_button_released = HandCardRelease;
  steps.poll_server = PollServer;
  steps.tutorial_frame_step = RunTutorialFrameStep;
  steps.follow_screen = FollowScreenUnderSettings;
  steps.draw_frame = DrawFrame;
  return steps;
}

ClientStepTable& ClientSteps() { return StepTable(); }

ControlEventHandler* ControlEventHandlers() { return control_handlers.data(); }

void HandleControlEvent(int64_t control, const std::u16string& event_name) {
  if (control < 0 || control >= kControlCount) return;
  ControlEventHandler handler = control_handlers[static_cast<size_t>(control)];
  if (handler == nullptr) return;
  // The settings window's visit is met before and after every reaction, so that no reaction has to end
  // it: a language on trial goes before another screen is shown, and whatever hid the window ends
  // what was tried in it before the next event.
  SettingsBeforeReaction(control);
  handler(control, event_name);
  FollowScreenUnderSettings();
}
