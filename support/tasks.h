// Tasks: procedures run later, either on the main thread when due (timer tasks, the game's deferred
// steps) or in a worker thread of their own (thread tasks, the login and the registration), each with
// one first-in-first-out queue of integers and texts.
//
// Every task has a handle above 65535 that is never given out twice; a task created into a slot
// (0..65535) is reachable by both. Every operation takes a slot number or a handle and validates it.
//
// Locks: the task-list lock guards the tasks and is held while RunDueTasks runs procedures (it is
// re-entrant, so procedures may call any operation here). It is taken before the task-group lock, and
// never while the network message lock is held.
#pragma once

#include <cstdint>
#include <mutex>
#include <string>
#include <string_view>

// A task's procedure; it receives its own task's handle.
using TaskProcedure = void (*)(int64_t task);

inline constexpr int64_t kTimerTask = 0;
inline constexpr int64_t kThreadTask = 1;
// `after` of CreateTask: after the task due last, or after no task (the delay counts from now).
inline constexpr int64_t kAfterLastTask = -1;
inline constexpr int64_t kAfterNoTask = -65535;
// `flags` of the receive operations: wait until a message comes (thread tasks only).
inline constexpr int64_t kWaitForMessage = 1;

// The two locks of this module. Created on first use and never destroyed; the client calls both
// during start-up, before any thread exists.
std::recursive_mutex& TaskListLock();
std::recursive_mutex& TaskGroupLock();

// Creates a task in slot `number` (an older task there is freed first) or, with -1, under a new
// handle. Its due time is `delay` ms after the due time of the task `after` names (-1: the task due
// last), or after now when that names no task. A thread task's thread starts at once, or after the
// delay when it is 1 or more. Gives the new task's handle; 0 for a number above 65535 or below -1, or
// without a procedure.
int64_t CreateTask(int64_t number, TaskProcedure procedure, int64_t mode, int64_t delay, int64_t after);

// At most this many procedures run in one pass of RunDueTasks; the rest wait for the next pass.
inline constexpr int64_t kTaskRunsPerPass = 10000;

// Runs every timer task that is due, in list order, and frees cancelled thread tasks whose thread has
// ended. Main thread only. A task created during the pass that is already due by the clock's current
// time runs in the same pass, however deep the chain of creations, so a chain of steps with delay 0
// plays out in one frame. Tasks that keep creating due tasks forever are stopped by the bound above.
// Gives 0.
int64_t RunDueTasks();

void PostTaskInteger(int64_t number, int64_t value);
void PostTaskString(int64_t number, std::u16string_view text);
// Take the oldest message, or give `fallback` when there is none (with kWaitForMessage on a task whose
// thread was started: wait for one). A text message read as an integer gives 0, an integer message read
// as a text gives ""; either way the message is used up.
int64_t ReceiveTaskInteger(int64_t number, int64_t flags, int64_t fallback);
std::u16string ReceiveTaskString(int64_t number, int64_t flags, std::u16string_view fallback);

// 1 when the task (not cancelled) has run: a timer task's procedure returned, a thread task's thread
// ended. 0 otherwise or for an unknown number.
int64_t IsTaskFinished(int64_t number);
// 1 once FreeTask was called for a task that still exists (a worker asks with its own handle).
int64_t IsTaskEndRequested(int64_t number);
// The handle of the task a number names (-1: the task due last), skipping cancelled tasks; 0 for none.
int64_t FindTask(int64_t number);
// The tasks not cancelled: all of them (group -1) or the members of a group.
int64_t CountTasks(int64_t group);
// Cancels and frees a task (-1: every task). A thread task whose thread still runs is only marked: its
// slot is free at once, RunDueTasks frees it once the thread has ended; the result is then its handle,
// otherwise 0.
int64_t FreeTask(int64_t number);

// Task groups: while a current group is set, every task created joins it.
inline constexpr int64_t kNoTaskGroup = -2;
// A group in slot `number` (an older group there is freed first) or under a new handle (-1); its
// handle, 0 when the number is refused.
int64_t CreateTaskGroup(int64_t number);
// The group new tasks join; a number that names no group (kNoTaskGroup) ends joining.
void SetCurrentTaskGroup(int64_t number);
// The handle of the group a number names, 0 for none.
int64_t FindTaskGroup(int64_t number);
// Frees the group; its tasks stay and belong to no group.
void FreeTaskGroup(int64_t number);
