// Tasks and task groups.
//
// Sections: state and lookup; the queue; creating (thread start, due-order sorting); freeing; then the
// operations in the header's order, groups last.
// Call flow: CreateTask -> (thread tasks) ThreadBody -> procedure; RunDueTasks -> procedure ->
// FreeTask; the creator of a thread task polls IsTaskFinished, then receives the result and frees it.
//
// The list `order` holds every task; timer tasks stand in it in the order they run. Tasks are owned
// by the registry under their handles; slots map a number 0..65535 to a handle.
#include "support/tasks.h"

#include <atomic>
#include <condition_variable>
#include <deque>
#include <memory>
#include <system_error>
#include <thread>
#include <vector>

#include "platform/core/clock.h"
#include "platform/core/registry.h"

namespace {

// ---- state and lookup

struct TaskMessage {
  int64_t integer = 0;
  std::u16string text;
};

struct Task {
  int64_t handle = 0;  // never changes, never reused
  int64_t id = 0;      // the slot number, or the handle once the task has none
  int64_t mode = kTimerTask;
  TaskProcedure procedure = nullptr;
  int64_t due_time = 0;

  // The queue is shared by a thread task's creator and its worker.
  std::mutex queue_lock;
  std::condition_variable queue_signal;
  std::deque<TaskMessage> messages;
  int64_t signalled = 0;  // messages posted while the thread existed, not yet taken

  bool has_thread = false;  // a thread was started; fixed before the thread runs
  std::thread thread;
  std::atomic<bool> thread_running{false};

  bool has_run = false;
  bool end_requested = false;
  bool free_when_possible = false;
  int64_t group = 0;  // handle of the group, 0 for none
};

struct TaskGroup {
  int64_t handle = 0;
  int64_t id = 0;
  std::vector<int64_t> members;  // task handles
};

struct TaskState {
  Registry<Task> tasks;
  std::vector<int64_t> slots;  // slot number -> handle, 0 when empty
  std::vector<Task*> order;

  Registry<TaskGroup> groups;
  std::vector<int64_t> group_slots;
  int64_t current_group = 0;

  bool running = false;  // a pass is under way
};

// Never destroyed: a worker may still run while the program ends.
TaskState& State() {
  static auto* state = new TaskState;
  return *state;
}

bool IsSlotNumber(int64_t number) { return number >= 0 && number <= kLastSlotNumber; }

int64_t SaturatingAdd(int64_t a, int64_t b) {
  int64_t sum;
  if (!__builtin_add_overflow(a, b, &sum)) return sum;
  return b > 0 ? INT64_MAX : INT64_MIN;
}

// The task a number names, cancelled or not (slot or handle). Under the task-list lock.
Task* GetTask(int64_t number) {
  TaskState& s = State();
  if (IsSlotNumber(number)) {
    auto index = static_cast<size_t>(number);
    return index < s.slots.size() && s.slots[index] != 0 ? s.tasks.Find(s.slots[index]) : nullptr;
  }
  return number > kLastSlotNumber ? s.tasks.Find(number) : nullptr;
}

bool Names(const Task& t, int64_t number) { return t.id == number || t.handle == number; }

// FindTask's walk: the task found (skipping cancelled ones) and the position a new task goes after:
// the found task, else the last task; -1 when the list is empty.
Task* FindInOrder(int64_t number, std::ptrdiff_t* position) {
  auto& order = State().order;
  auto count = static_cast<std::ptrdiff_t>(order.size());
  *position = count - 1;
  if (number == kAfterLastTask) {
    for (std::ptrdiff_t i = count - 1; i >= 0; --i)
      if (!order[i]->end_requested) return *position = i, order[i];
    return nullptr;
  }
  if (number < 0) return nullptr;
  for (std::ptrdiff_t i = 0; i < count; ++i)
    if (!order[i]->end_requested && Names(*order[i], number)) return *position = i, order[i];
  return nullptr;
}

void RemoveFromOrder(Task* t) {
  auto& order = State().order;
  for (auto it = order.begin(); it != order.end(); ++it)
    if (*it == t) {
      order.erase(it);
      return;
    }
}

TaskGroup* GetGroup(int64_t number) {
  TaskState& s = State();
  if (IsSlotNumber(number)) {
    auto index = static_cast<size_t>(number);
    return index < s.group_slots.size() && s.group_slots[index] != 0 ? s.groups.Find(s.group_slots[index])
                                                                      : nullptr;
  }
  return number > kLastSlotNumber ? s.groups.Find(number) : nullptr;
}

// ---- the queue

// Set while this thread runs a pass of RunDueTasks, which holds the task-list lock throughout.
thread_local bool in_due_pass = false;

void Post(int64_t number, TaskMessage message) {
  // The list lock stays held while the message goes in: another thread may free the task (a timer
  // task freeing itself, say) the moment the lock is let go.
  std::lock_guard list_guard(TaskListLock());
  Task* t = GetTask(number);
  if (!t) return;
  std::lock_guard guard(t->queue_lock);
  t->messages.push_back(std::move(message));
  if (t->has_thread) {
    ++t->signalled;
    t->queue_signal.notify_one();
  }
}

bool Receive(int64_t number, int64_t flags, TaskMessage* out) {
  std::unique_lock list_guard(TaskListLock());
  Task* t = GetTask(number);
  if (!t) return false;
  std::unique_lock guard(t->queue_lock);
  if (t->has_thread) {
    // Waiting inside a pass would hold the list lock that the poster needs: never wait there.
    if ((flags & kWaitForMessage) && !in_due_pass) {
      // Only the waiting case lets the list lock go; the record then outlives the wait because only
      // the task's creator frees it, and never while its own thread or the creator waits on it.
      list_guard.unlock();
      t->queue_signal.wait(guard, [t] { return t->signalled > 0; });
    } else if (t->signalled == 0) {
      return false;
    }
    --t->signalled;
  }
  if (t->messages.empty()) return false;
  *out = std::move(t->messages.front());
  t->messages.pop_front();
  return true;
}

// ---- creating

void ThreadBody(Task* t, bool delayed) {
  bool cancelled = false;
  if (delayed) {
    for (;;) {
      {
        std::lock_guard guard(TaskListLock());
        if (t->end_requested) {
          cancelled = true;
          break;
        }
      }
      if (t->due_time <= NowMilliseconds()) break;
      SleepMilliseconds(1);
    }
  }
  if (!cancelled) t->procedure(t->handle);
  // The last touch of the record: the creator may free it from here on.
  t->thread_running.store(false, std::memory_order_release);
}

void StartThread(Task* t, int64_t delay) {
  t->has_thread = true;
  t->thread_running.store(true, std::memory_order_relaxed);
  try {
    t->thread = std::thread(ThreadBody, t, delay >= 1);
  } catch (const std::system_error&) {
    // Without a thread the task runs on the main thread like a timer task once it is due.
    t->has_thread = false;
    t->thread_running.store(false, std::memory_order_relaxed);
  }
}

// Moves a new timer task in front of the first task due strictly later; it stays put when none is.
void SortIn(Task* t) {
  auto& order = State().order;
  for (size_t i = 0; i < order.size(); ++i) {
    if (order[i] != t && order[i]->due_time > t->due_time) {
      RemoveFromOrder(t);
      order.insert(order.begin() + static_cast<std::ptrdiff_t>(i), t);
      return;
    }
  }
}

// ---- freeing

void ReleaseTask(Task* t) {
  TaskState& s = State();
  if (t->has_thread && t->thread.joinable()) t->thread.join();
  if (t->group != 0) {
    std::lock_guard group_guard(TaskGroupLock());
    if (TaskGroup* g = s.groups.Find(t->group)) std::erase(g->members, t->handle);
  }
  RemoveFromOrder(t);
  s.tasks.Remove(t->handle);
}

}  // namespace

std::recursive_mutex& TaskListLock() {
  static auto* lock = new std::recursive_mutex;
  return *lock;
}

std::recursive_mutex& TaskGroupLock() {
  static auto* lock = new std::recursive_mutex;
  return *lock;
}

int64_t CreateTask(int64_t number, TaskProcedure procedure, int64_t mode, int64_t delay, int64_t after) {
  std::lock_guard guard(TaskListLock());
  TaskState& s = State();
  if (!Registry<Task>::IsCreatableNumber(number) || !procedure) return 0;
  std::ptrdiff_t position;
  Task* found = FindInOrder(after, &position);
  // Read now: `found` may be the slot's old task, which is freed below.
  const int64_t base_time = found ? found->due_time : NowMilliseconds();

  auto record = std::make_unique<Task>();
  Task* t = record.get();
  t->handle = s.tasks.Add(kNewNumber, std::move(record));
  t->id = t->handle;
  s.order.insert(s.order.begin() + (position + 1), t);
  if (IsSlotNumber(number)) {
    auto index = static_cast<size_t>(number);
    if (index >= s.slots.size()) s.slots.resize(index + 1, 0);
    if (s.slots[index] != 0) FreeTask(s.slots[index]);
    s.slots[index] = t->handle;
    t->id = number;
  }
  {
    std::lock_guard group_guard(TaskGroupLock());
    if (TaskGroup* g = s.groups.Find(s.current_group)) {
      t->group = g->handle;
      g->members.push_back(t->handle);
    }
  }
  t->mode = mode == kThreadTask ? kThreadTask : kTimerTask;
  t->procedure = procedure;
  t->due_time = SaturatingAdd(base_time, delay);
  if (t->mode == kThreadTask)
    StartThread(t, delay);
  else
    SortIn(t);
  return t->handle;
}

int64_t RunDueTasks() {
  std::lock_guard guard(TaskListLock());
  TaskState& s = State();
  if (s.running) return 0;  // a procedure called it: the pass under way goes on
  s.running = true;
  in_due_pass = true;
  // A chain of steps with delay 0 runs through in one pass however deep it goes; only a task that
  // keeps re-creating due tasks forever is cut off, and what is left runs in the next pass.
  int64_t runs = 0;
  int64_t now = NowMilliseconds();
  size_t i = 0;
  while (i < s.order.size()) {
    Task* t = s.order[i];
    if (t->free_when_possible) {
      FreeTask(t->handle);
      if (i < s.order.size() && s.order[i] == t) ++i;
      continue;
    }
    if (!t->has_thread && !t->has_run && !t->end_requested && t->due_time <= now) {
      if (runs == kTaskRunsPerPass) break;
      ++runs;
      int64_t handle = t->handle;
      t->procedure(handle);
      // The procedure usually frees its own task; only a task still there is marked.
      if (Task* still = s.tasks.Find(handle); still && !still->end_requested) still->has_run = true;
      // Each restart compares with the clock as it is now: a long procedure may have let more fall due.
      now = NowMilliseconds();
      i = 0;
      continue;
    }
    ++i;
  }
  s.running = false;
  in_due_pass = false;
  return 0;
}

void PostTaskInteger(int64_t number, int64_t value) { Post(number, TaskMessage{value, {}}); }

void PostTaskString(int64_t number, std::u16string_view text) {
  Post(number, TaskMessage{0, std::u16string(text)});
}

int64_t ReceiveTaskInteger(int64_t number, int64_t flags, int64_t fallback) {
  TaskMessage message;
  return Receive(number, flags, &message) ? message.integer : fallback;
}

std::u16string ReceiveTaskString(int64_t number, int64_t flags, std::u16string_view fallback) {
  TaskMessage message;
  return Receive(number, flags, &message) ? std::move(message.text) : std::u16string(fallback);
}

int64_t IsTaskFinished(int64_t number) {
  std::lock_guard guard(TaskListLock());
  std::ptrdiff_t position;
  Task* t = FindInOrder(number, &position);
  if (!t) return 0;
  if (t->has_thread) return t->thread_running.load(std::memory_order_acquire) ? 0 : 1;
  return t->has_run ? 1 : 0;
}

int64_t IsTaskEndRequested(int64_t number) {
  std::lock_guard guard(TaskListLock());
  if (number < 0) return 0;
  for (Task* t : State().order)
    if (Names(*t, number)) return t->end_requested ? 1 : 0;
  return 0;
}

int64_t FindTask(int64_t number) {
  std::lock_guard guard(TaskListLock());
  std::ptrdiff_t position;
  Task* t = FindInOrder(number, &position);
  return t ? t->handle : 0;
}

int64_t CountTasks(int64_t group) {
  std::lock_guard guard(TaskListLock());
  TaskState& s = State();
  int64_t count = 0;
  if (group == -1) {
    for (Task* t : s.order)
      if (!t->end_requested) ++count;
    return count;
  }
  std::lock_guard group_guard(TaskGroupLock());
  TaskGroup* g = GetGroup(group);
  if (!g) return 0;
  for (int64_t member : g->members)
    if (Task* t = s.tasks.Find(member); t && !t->end_requested) ++count;
  return count;
}

int64_t FreeTask(int64_t number) {
  std::lock_guard guard(TaskListLock());
  TaskState& s = State();
  if (number == -1) {
    std::vector<int64_t> handles;
    for (Task* t : s.order) handles.push_back(t->handle);
    for (int64_t handle : handles) FreeTask(handle);
    return 0;
  }
  Task* t = GetTask(number);
  if (!t) return 0;
  t->end_requested = true;
  if (IsSlotNumber(t->id)) {
    auto index = static_cast<size_t>(t->id);
    if (index < s.slots.size() && s.slots[index] == t->handle) s.slots[index] = 0;
  }
  if (t->has_thread && t->thread_running.load(std::memory_order_acquire)) {
    t->free_when_possible = true;
    t->id = t->handle;
    return t->handle;
  }
  ReleaseTask(t);
  return 0;
}

int64_t CreateTaskGroup(int64_t number) {
  std::lock_guard list_guard(TaskListLock());
  std::lock_guard guard(TaskGroupLock());
  TaskState& s = State();
  if (!Registry<TaskGroup>::IsCreatableNumber(number)) return 0;
  if (IsSlotNumber(number)) FreeTaskGroup(number);
  auto record = std::make_unique<TaskGroup>();
  TaskGroup* g = record.get();
  g->handle = s.groups.Add(kNewNumber, std::move(record));
  g->id = g->handle;
  if (IsSlotNumber(number)) {
    auto index = static_cast<size_t>(number);
    if (index >= s.group_slots.size()) s.group_slots.resize(index + 1, 0);
    s.group_slots[index] = g->handle;
    g->id = number;
  }
  return g->handle;
}

void SetCurrentTaskGroup(int64_t number) {
  std::lock_guard guard(TaskGroupLock());
  TaskGroup* g = GetGroup(number);
  State().current_group = g ? g->handle : 0;
}

int64_t FindTaskGroup(int64_t number) {
  std::lock_guard guard(TaskGroupLock());
  TaskGroup* g = GetGroup(number);
  return g ? g->handle : 0;
}

void FreeTaskGroup(int64_t number) {
  std::lock_guard list_guard(TaskListLock());
  std::lock_guard guard(TaskGroupLock());
  TaskState& s = State();
  TaskGroup* g = GetGroup(number);
  if (!g) return;
  for (int64_t member : g->members)
    if (Task* t = s.tasks.Find(member)) t->group = 0;
  if (IsSlotNumber(g->id)) s.group_slots[static_cast<size_t>(g->id)] = 0;
  if (s.current_group == g->handle) s.current_group = 0;
  s.groups.Remove(g->handle);
}
