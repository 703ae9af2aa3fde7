// The steps of start-up, display set-up and the main loop that belong to other parts of the client
// (resources, board, interface, input, server, tutorial, drawing), as a table of procedures. Each is
// called at its place when set; an unset step is skipped. ClientSteps() starts as the table of the
// parts that exist; tests replace entries.
#pragma once

#include <cstdint>
#include <string>

#include "game/interface_numbers.h"
#include "platform/window.h"
#include "script/library_table.h"

struct ClientStepTable {
  // ---- Start-up, in this order, before the configuration is read.
  void (*set_up_runtime)() = nullptr;           // the real services (report window, sound)
  void (*create_locks)() = nullptr;             // task list, task groups, network messages
  void (*register_script_library)() = nullptr;  // the 171 registrations, in order
  // The interface-bound script functions handed to the registration (unset ones give 0 or "").
  void (*fill_host_functions)(HostFunctions& host) = nullptr;
  void (*create_game_tables)() = nullptr;       // the empty card-data containers

  // ---- Display set-up, after the window and the drawing surface are open.
  void (*load_resources)(bool first_time) = nullptr;
  void (*board_geometry)() = nullptr;
  void (*build_user_interface)() = nullptr;

  // ---- One pass of the main loop.
  // The input pass over the control trees (also for kind none); how many named events it queued.
  int64_t (*input_pass)(const WindowEvent& event) = nullptr;
  // Takes the next queued named event: the firing control's number and the event's name.
  bool (*next_control_event)(int64_t& control, std::u16string& name) = nullptr;
  // The left button was released (a lifted hand card may be played).
  void (*left_button_released)() = nullptr;
  void (*run_due_tasks)() = nullptr;
  void (*collect_task_results)() = nullptr;  // finished login and registration tasks
  bool (*any_task_exists)() = nullptr;       // unset: none
  void (*poll_server)() = nullptr;           // at most one server message
  void (*tutorial_frame_step)() = nullptr;
  // Before every input event reaches the controls and after the frame's tasks and server message: the
  // settings window follows the screen under it, or its visit ends when something else hid it.
  void (*follow_screen)() = nullptr;
  // Draws onto the cleared frame: menu, match screen, control trees, spinners.
  void (*draw_frame)() = nullptr;
};

ClientStepTable& ClientSteps();
// The table of the parts that exist (what ClientSteps() starts as).
ClientStepTable DefaultClientSteps();

// ---- Named control events, handled by the number of the control that fired them.
using ControlEventHandler = void (*)(int64_t control, const std::u16string& event_name);
// One handler per control number 0..170 (unset: the event is ignored).
ControlEventHandler* ControlEventHandlers();
// Calls the handler of `control`, with the settings window's visit met before and after it
// (settings_visit.h); a number outside 0..170 or without a handler does nothing.
void HandleControlEvent(int64_t control, const std::u16string& event_name);
