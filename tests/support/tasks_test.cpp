// Timer tasks on a fake clock, worker tasks on real threads (every wait bounded), groups.
#include "support/tasks.h"

#include <gtest/gtest.h>

#include <atomic>
#include <string>
#include <vector>

#include "platform/core/clock.h"
#include "platform/testing/hang_limit.h"

namespace {

// What the timer procedures did, in order; touched on the main thread only.
std::vector<std::string>& Log() {
  // Cleared by each test's SetUp, so a log never carries over between tests.
  static std::vector<std::string> log;
  return log;
}

// Runs `condition` until it holds, or until only a hang would still wait.
template <class Condition>
bool WaitFor(Condition condition) {
  // WaitUntil comes from the hang-limit support, so a condition that never holds ends the wait
  // instead of the test hanging.
  return WaitUntil(condition);
}

class Tasks : public ::testing::Test {
 protected:
  void SetUp() override { Log().clear(); }
  void TearDown() override {
    // -1 frees every task; running workers are only marked, so TearDown then waits for the passes
    // to free them.
    FreeTask(-1);
    // Cancelled workers are freed by the passes after their threads end.
    EXPECT_TRUE(WaitFor([] {
      RunDueTasks();
      // IsTaskEndRequested gives 0 once the record is gone, which is how the last cancelled worker
      // is known to be freed; with last_worker_ at 0 that part holds at once.
      return FindTask(-1) == 0 && IsTaskEndRequested(last_worker_) == 0;
    }));
    // Resets the current group, or tasks of later tests would be created into it.
    SetCurrentTaskGroup(kNoTaskGroup);
  }
  // Shared by all tests of the fixture: each worker test stores its worker here so TearDown can
  // wait for it to be freed.
  static inline int64_t last_worker_ = 0;
};

// Procedures that log their own posted parameter and free themselves, as game steps do.
void LogAndFree(int64_t self) {
  // A wait of 0 means no waiting; -1 comes back if nothing was posted.
  Log().push_back(std::to_string(ReceiveTaskInteger(self, 0, -1)));
  // A timer task that does not free itself stays pending after its run, as shown below.
  FreeTask(self);
}

void LogOnly(int64_t self) { Log().push_back("ran " + std::to_string(ReceiveTaskInteger(self, 0, -1))); }

class TimerTasks : public Tasks {
 protected:
  // Declared before installed, so the clock exists before ScopedClock installs it and outlives it
  // at teardown.
  FakeClock clock;
  ScopedClock installed{clock};
  void SetUp() override {
    Tasks::SetUp();
    // Starting at 10000 makes the due times in the tests' comments read as 10000 plus the delay.
    clock.now = 10000;
  }
  int64_t Step(int64_t number, int64_t label, int64_t delay, int64_t after = kAfterLastTask) {
    int64_t task = CreateTask(number, LogAndFree, kTimerTask, delay, after);
    PostTaskInteger(task, label);
    return task;
  }
  // Advances the clock and runs one pass; gives what ran in it.
  std::vector<std::string> Pass(int64_t advance) {
    Log().clear();
    clock.Advance(advance);
    RunDueTasks();
    return Log();
  }
};

using Ran = std::vector<std::string>;

TEST_F(TimerTasks, ChainedStepsRunOneAfterAnotherInTheirOwnPasses) {
  // Each step is due 400 after the one before it: 10400, 10800 and 11200, so the frames below see
  // one step per pass, and none before or after.
  Step(-1, 1, 400);
  Step(-1, 2, 400);
  Step(-1, 3, 400);
  struct Frame {
    int64_t advance;
    Ran ran;
  };
  const Frame frames[] = {{0, {}}, {399, {}}, {1, {"1"}}, {399, {}}, {1, {"2"}}, {400, {"3"}}, {1000, {}}};
  for (const Frame& f : frames) EXPECT_EQ(Pass(f.advance), f.ran) << "after " << clock.now;
  EXPECT_EQ(CountTasks(-1), 0);
}

TEST_F(TimerTasks, DueOrderBeatsCreationOrderAndTiesKeepCreationOrder) {
  // kAfterNoTask counts each delay from now: due 10300, 10100, 10300, 10200 and 10100, hence 2, 5,
  // 4, 1, 3, with ties in creation order.
  Step(-1, 1, 300, kAfterNoTask);
  Step(-1, 2, 100, kAfterNoTask);
  Step(-1, 3, 300, kAfterNoTask);
  Step(-1, 4, 200, kAfterNoTask);
  Step(-1, 5, 100, kAfterNoTask);
  EXPECT_EQ(Pass(1000), (Ran{"2", "5", "4", "1", "3"}));
}

TEST_F(TimerTasks, ChainingCountsFromTheTaskDueLastOrFromANamedTask) {
  int64_t first = Step(-1, 1, 1000, kAfterNoTask);  // due 11000
  Step(-1, 2, 500);                                   // after the last: 11500
  Step(-1, 3, 100, first);                            // after task 1: 11100
  Step(-1, 4, 50, 777);                               // names no task: from now, 10050
  // After 50 the clock is 10050: only task 4; then at 11100 both 11000 and 11100 are due, and at
  // 11500 task 2.
  EXPECT_EQ(Pass(50), (Ran{"4"}));
  EXPECT_EQ(Pass(1050), (Ran{"1", "3"}));
  EXPECT_EQ(Pass(400), (Ran{"2"}));
}

void CreatesImmediateTask(int64_t self) {
  Log().push_back("outer");
  // Delay 0 makes the inner task due while the pass still runs, so it runs right after outer.
  int64_t inner = CreateTask(-1, LogAndFree, kTimerTask, 0, kAfterNoTask);
  PostTaskInteger(inner, 7);
  FreeTask(self);
}

TEST_F(TimerTasks, ATaskCreatedDuringAPassAndAlreadyDueRunsInThatPass) {
  CreateTask(-1, CreatesImmediateTask, kTimerTask, 10, kAfterNoTask);
  EXPECT_EQ(Pass(10), (Ran{"outer", "7"}));
  EXPECT_EQ(CountTasks(-1), 0);
}

// A step that schedules the next one with delay 0 after the last task, `depth` times, as the game's
// chained steps do when an animation needs no wait.
void ChainsDeeper(int64_t self) {
  int64_t depth = ReceiveTaskInteger(self, 0, 0);
  Log().push_back(std::to_string(depth));
  if (depth > 0) {
    // A delay of 0 after the last task makes each next step already due, so all run in the same
    // pass.
    int64_t next = CreateTask(-1, ChainsDeeper, kTimerTask, 0, kAfterLastTask);
    PostTaskInteger(next, depth - 1);
  }
  FreeTask(self);
}

TEST_F(TimerTasks, AChainOfDueStepsRunsThroughInOnePassAtAnyDepth) {
  // Depth 6 gives seven runs, 6 down to 0.
  int64_t first = CreateTask(-1, ChainsDeeper, kTimerTask, 0, kAfterNoTask);
  PostTaskInteger(first, 6);
  EXPECT_EQ(Pass(0), (Ran{"6", "5", "4", "3", "2", "1", "0"}));
  EXPECT_EQ(CountTasks(-1), 0);
}

// Set by the test so that the procedure, which receives only its own handle, can move the clock.
FakeClock* slow_clock = nullptr;

// A step whose work takes 50 ms of the clock: what fell due meanwhile runs in the same pass.
void TakesFiftyMilliseconds(int64_t self) {
  Log().push_back("slow");
  slow_clock->Advance(50);
  FreeTask(self);
}

TEST_F(TimerTasks, EachRestartOfTheWalkComparesWithTheClockAsItIsThen) {
  slow_clock = &clock;
  // Due times: slow 10000, step 1 at 10030, step 2 at 10080. When slow ends the clock reads 10050,
  // so step 1 runs in this pass and step 2 waits.
  CreateTask(-1, TakesFiftyMilliseconds, kTimerTask, 0, kAfterNoTask);
  Step(-1, 1, 30, kAfterNoTask);   // due during the slow step
  Step(-1, 2, 80, kAfterNoTask);   // due only after this pass
  EXPECT_EQ(Pass(0), (Ran{"slow", "1"}));
  EXPECT_EQ(Pass(30), (Ran{"2"}));
}

// Replaces itself by a task due at once, forever.
void RecreatesItself(int64_t self) {
  Log().push_back("x");
  CreateTask(-1, RecreatesItself, kTimerTask, 0, kAfterNoTask);
  FreeTask(self);
}

TEST_F(TimerTasks, ATaskThatKeepsRecreatingItselfIsCutOffByTheRunBound) {
  // Each run leaves a new copy due at once, so only kTaskRunsPerPass ends the pass; task 7, due
  // from the start, still runs second.
  CreateTask(-1, RecreatesItself, kTimerTask, 0, kAfterNoTask);
  Step(-1, 7, 0, kAfterNoTask);
  Ran ran = Pass(0);
  ASSERT_EQ(static_cast<int64_t>(ran.size()), kTaskRunsPerPass);
  EXPECT_EQ(ran[1], "7") << "the other due task still got its turn";
  // The single remaining task is the latest copy, which was created but not run.
  EXPECT_EQ(CountTasks(-1), 1);
  EXPECT_EQ(static_cast<int64_t>(Pass(0).size()), kTaskRunsPerPass) << "the next pass goes on";
}

TEST_F(TimerTasks, ATaskCreatedInAPassButDueLaterWaits) {
  struct Local {
    static void Creates(int64_t self) {
      // Created with a delay of 1 counted from now, so it is not due in this pass.
      int64_t later = CreateTask(-1, LogAndFree, kTimerTask, 1, kAfterNoTask);
      PostTaskInteger(later, 2);
      FreeTask(self);
    }
  };
  CreateTask(-1, Local::Creates, kTimerTask, 0, kAfterNoTask);
  EXPECT_EQ(Pass(0), Ran{});
  EXPECT_EQ(Pass(1), (Ran{"2"}));
}

TEST_F(TimerTasks, ReplacingASlotFreesTheOldTaskWhichNeverRuns) {
  // The second task in slot 5 frees the first, so only label 2 ever runs.
  int64_t old_task = Step(5, 1, 100);
  int64_t new_task = Step(5, 2, 100);
  EXPECT_NE(old_task, new_task);
  EXPECT_GT(old_task, 65535);
  EXPECT_EQ(FindTask(old_task), 0);
  EXPECT_EQ(FindTask(5), new_task);
  EXPECT_EQ(Pass(1000), (Ran{"2"}));
}

TEST_F(TimerTasks, RefusedNumbersCreateNothing) {
  // Each of these numbers is refused and nothing is created.
  for (int64_t number : {int64_t{65536}, int64_t{-2}, int64_t{-65535}, INT64_MAX})
    EXPECT_EQ(CreateTask(number, LogAndFree, kTimerTask, 0, kAfterNoTask), 0) << number;
  // A null procedure is refused too.
  EXPECT_EQ(CreateTask(1, nullptr, kTimerTask, 0, kAfterNoTask), 0);
  EXPECT_EQ(CountTasks(-1), 0);
}

TEST_F(TimerTasks, ATaskThatDoesNotFreeItselfRunsOnceAndStaysPending) {
  // LogOnly never frees itself, so after its one run the task reports finished, stays counted, and
  // later passes do not run it again.
  int64_t task = CreateTask(3, LogOnly, kTimerTask, 0, kAfterNoTask);
  PostTaskInteger(3, 9);
  EXPECT_EQ(IsTaskFinished(3), 0);
  EXPECT_EQ(Pass(0), (Ran{"ran 9"}));
  EXPECT_EQ(IsTaskFinished(3), 1);
  EXPECT_EQ(IsTaskFinished(task), 1);
  EXPECT_EQ(Pass(1000), Ran{});
  EXPECT_EQ(CountTasks(-1), 1);
  // FreeTask gives 0 here because the task is not a running worker; it gives the handle only when
  // it can just mark one.
  EXPECT_EQ(FreeTask(3), 0);
  EXPECT_EQ(CountTasks(-1), 0);
  EXPECT_EQ(FindTask(task), 0);
  EXPECT_EQ(IsTaskFinished(task), 0);
}

TEST_F(TimerTasks, AFreedTaskNeverRunsAndItsHandleNamesNothingLater) {
  int64_t task = Step(-1, 1, 10);
  FreeTask(task);
  int64_t next = Step(-1, 2, 10);
  // A freed task's handle is not handed out again to the next task.
  EXPECT_NE(next, task);
  EXPECT_EQ(FindTask(task), 0);
  EXPECT_EQ(IsTaskEndRequested(task), 0);
  EXPECT_EQ(Pass(100), (Ran{"2"}));
}

TEST_F(TimerTasks, TheQueueKeepsPostingOrderAcrossBothKinds) {
  // Due only after 1000 ms and no pass runs, so the task just holds the queue.
  int64_t task = CreateTask(-1, LogOnly, kTimerTask, 1000, kAfterNoTask);
  EXPECT_EQ(ReceiveTaskInteger(task, 0, -7), -7) << "empty queue gives the default";
  EXPECT_EQ(ReceiveTaskString(task, 0, u"none"), u"none");
  PostTaskInteger(task, 1);
  PostTaskString(task, u"two");
  PostTaskInteger(task, 3);
  PostTaskString(task, u"four");
  // Integers and texts share one queue in posting order; a read of the wrong kind still uses up
  // the entry, as 0 or as an empty text.
  EXPECT_EQ(ReceiveTaskInteger(task, 0, -7), 1);
  EXPECT_EQ(ReceiveTaskInteger(task, 0, -7), 0) << "a text read as an integer is used up as 0";
  EXPECT_EQ(ReceiveTaskString(task, 0, u"none"), u"") << "an integer read as a text is used up as empty";
  EXPECT_EQ(ReceiveTaskString(task, 0, u"none"), u"four");
  EXPECT_EQ(ReceiveTaskInteger(task, 0, -7), -7);
}

TEST_F(TimerTasks, OperationsOnNumbersWithoutATaskDoNothing) {
  // 0, 42, -5 and 70000 name no task, the last lying in the handle range without ever being
  // issued.
  for (int64_t number : {int64_t{0}, int64_t{42}, int64_t{70000}, int64_t{-5}}) {
    PostTaskInteger(number, 1);
    PostTaskString(number, u"x");
    // Even with kWaitForMessage, a number without a task returns the default at once.
    EXPECT_EQ(ReceiveTaskInteger(number, kWaitForMessage, 11), 11);
    EXPECT_EQ(ReceiveTaskString(number, kWaitForMessage, u"d"), u"d");
    EXPECT_EQ(IsTaskFinished(number), 0);
    EXPECT_EQ(IsTaskEndRequested(number), 0);
    EXPECT_EQ(FindTask(number), 0);
    EXPECT_EQ(FreeTask(number), 0);
  }
  EXPECT_EQ(FindTask(-1), 0);
}

TEST_F(TimerTasks, FindTaskMinusOneGivesTheTaskDueLast) {
  Step(-1, 1, 300, kAfterNoTask);
  // Due 10300, 10900 and 10100: FindTask(-1) gives the one due at 10900, not the one created last.
  int64_t last = Step(-1, 2, 900, kAfterNoTask);
  Step(-1, 3, 100, kAfterNoTask);
  EXPECT_EQ(FindTask(-1), last);
  FreeTask(last);
  EXPECT_NE(FindTask(-1), last);
}

TEST_F(TimerTasks, FreeingEverythingEndsEveryTask) {
  // One task in slot 1, one without a number, one in slot 2; -1 frees all three.
  Step(1, 1, 10);
  Step(-1, 2, 10);
  CreateTask(2, LogOnly, kTimerTask, 0, kAfterNoTask);
  EXPECT_EQ(CountTasks(-1), 3);
  EXPECT_EQ(FreeTask(-1), 0);
  EXPECT_EQ(CountTasks(-1), 0);
  EXPECT_EQ(Pass(1000), Ran{});
}

// ---- worker tasks on real threads

// The login's shape: take two parameters (waiting), post their sum, end.
void AddsTwo(int64_t self) {
  // Waits on its own queue; the post of the sum below lands in that same queue after both
  // parameters were taken, so it is the only entry left there for the caller.
  int64_t a = ReceiveTaskInteger(self, kWaitForMessage, 0);
  std::u16string b = ReceiveTaskString(self, kWaitForMessage, u"");
  PostTaskInteger(self, a + static_cast<int64_t>(b.size()));
}

TEST_F(Tasks, AWorkerTakesItsParametersAndHandsBackItsResult) {
  int64_t task = CreateTask(5, AddsTwo, kThreadTask, 0, kAfterNoTask);
  ASSERT_GT(task, 65535);
  PostTaskInteger(5, 40);
  PostTaskString(5, u"ab");
  // 40 plus the 2 characters of u"ab" gives the 42 read below.
  ASSERT_TRUE(WaitFor([] { return IsTaskFinished(5) == 1; }));
  EXPECT_EQ(CountTasks(-1), 1) << "a finished worker counts until it is freed";
  EXPECT_EQ(ReceiveTaskInteger(5, kWaitForMessage, -1), 42);
  EXPECT_EQ(FreeTask(5), 0);
  EXPECT_EQ(CountTasks(-1), 0);
}

std::atomic<bool> release_worker{false};
std::atomic<int> worker_saw_end{0};

// Runs until released, watching its own end request the way a cancellable worker does.
void WaitsForRelease(int64_t self) {
  while (!release_worker.load()) SleepMilliseconds(1);
  // Stores the end request plus 1, so 0 means the worker has not got here yet, 1 no request and 2
  // a request seen.
  worker_saw_end.store(static_cast<int>(IsTaskEndRequested(self)) + 1);
}

TEST_F(Tasks, FreeingARunningWorkerOnlyMarksItAndReleasesItsNumberAtOnce) {
  release_worker = false;
  worker_saw_end = 0;
  int64_t worker = CreateTask(5, WaitsForRelease, kThreadTask, 0, kAfterNoTask);
  last_worker_ = worker;
  EXPECT_EQ(IsTaskFinished(5), 0);
  // While its thread runs, FreeTask only marks the worker and returns its handle.
  EXPECT_EQ(FreeTask(5), worker) << "still running: only marked";
  EXPECT_EQ(IsTaskEndRequested(worker), 1);
  // The number and the handle find nothing and the count leaves it out, though IsTaskEndRequested
  // still answers 1 until the record is freed.
  EXPECT_EQ(FindTask(5), 0);
  EXPECT_EQ(FindTask(worker), 0);
  EXPECT_EQ(CountTasks(-1), 0);
  // The number is free for a new task at once; the old worker goes on under its handle.
  int64_t replacement = CreateTask(5, LogOnly, kTimerTask, 0, kAfterNoTask);
  EXPECT_EQ(FindTask(5), replacement);
  RunDueTasks();
  EXPECT_EQ(IsTaskEndRequested(worker), 1) << "not freed while its thread runs";
  release_worker = true;
  ASSERT_TRUE(WaitFor([&] {
    RunDueTasks();
    return IsTaskEndRequested(worker) == 0;
  })) << "the first pass after the thread ended frees it";
  EXPECT_EQ(worker_saw_end.load(), 2) << "the worker learned of its end request";
  EXPECT_EQ(FindTask(5), replacement);
  FreeTask(5);
}

TEST_F(Tasks, CreatingIntoTheSlotOfARunningWorkerOnlyMarksTheWorker) {
  release_worker = false;
  worker_saw_end = 0;
  int64_t worker = CreateTask(5, WaitsForRelease, kThreadTask, 0, kAfterNoTask);
  last_worker_ = worker;
  // Creating into slot 5 marks the running worker just as freeing would, and the new task takes
  // the number.
  int64_t replacement = CreateTask(5, WaitsForRelease, kThreadTask, 0, kAfterNoTask);
  EXPECT_NE(replacement, worker);
  EXPECT_EQ(FindTask(5), replacement);
  EXPECT_EQ(IsTaskEndRequested(worker), 1);
  EXPECT_EQ(IsTaskEndRequested(replacement), 0);
  EXPECT_EQ(CountTasks(-1), 1);
  release_worker = true;
  // Both workers wait on the same flag, so the release ends the replacement too.
  ASSERT_TRUE(WaitFor([&] { return IsTaskFinished(5) == 1; }));
  EXPECT_TRUE(WaitFor([&] {
    RunDueTasks();
    return IsTaskEndRequested(worker) == 0;
  }));
  EXPECT_EQ(FindTask(5), replacement) << "freeing the old worker left the new one alone";
  FreeTask(5);
}

TEST_F(Tasks, FreeingEverythingMarksRunningWorkersAndLaterPassesFreeThem) {
  release_worker = false;
  int64_t worker = CreateTask(-1, WaitsForRelease, kThreadTask, 0, kAfterNoTask);
  last_worker_ = worker;
  CreateTask(1, LogOnly, kTimerTask, 0, kAfterNoTask);
  // Freeing everything gives 0 even though it left a running worker only marked.
  EXPECT_EQ(FreeTask(-1), 0);
  EXPECT_EQ(CountTasks(-1), 0);
  EXPECT_EQ(IsTaskEndRequested(worker), 1);
  release_worker = true;
  EXPECT_TRUE(WaitFor([&] {
    RunDueTasks();
    return IsTaskEndRequested(worker) == 0;
  }));
}

TEST_F(Tasks, AWorkerReceiveWithoutWaitingGivesTheDefaultAtOnce) {
  release_worker = false;
  int64_t worker = CreateTask(-1, WaitsForRelease, kThreadTask, 0, kAfterNoTask);
  last_worker_ = worker;
  // The worker never reads its queue, so a receive without waiting sees the default and then the
  // posted 5.
  EXPECT_EQ(ReceiveTaskInteger(worker, 0, 77), 77);
  EXPECT_EQ(ReceiveTaskString(worker, 0, u"d"), u"d");
  PostTaskInteger(worker, 5);
  EXPECT_EQ(ReceiveTaskInteger(worker, 0, 77), 5);
  // Lets the worker end, so TearDown's wait for it can finish.
  release_worker = true;
}

std::atomic<int64_t> waited_result{0};
std::atomic<int64_t> waited_on{0};

// A step that asks a worker's queue with waiting, as a careless caller might.
void WaitsOnAWorker(int64_t self) {
  // Run inside RunDueTasks, the waiting receive returns -7 at once instead of blocking the pass.
  waited_result.store(ReceiveTaskInteger(waited_on.load(), kWaitForMessage, -7));
  FreeTask(self);
}

TEST_F(Tasks, AWaitInsideADuePassGivesTheDefaultInsteadOfDeadlocking) {
  release_worker = false;
  int64_t worker = CreateTask(-1, WaitsForRelease, kThreadTask, 0, kAfterNoTask);
  last_worker_ = worker;
  waited_on = worker;
  waited_result = 0;
  CreateTask(-1, WaitsOnAWorker, kTimerTask, 0, kAfterNoTask);
  RunDueTasks();
  EXPECT_EQ(waited_result.load(), -7);
  release_worker = true;
}

// A worker keeps posting to steps that free themselves as they run: the post must never reach a
// freed record.
std::atomic<bool> keep_posting{false};
void PostsToStepsInSlot7(int64_t) {
  while (keep_posting.load()) PostTaskInteger(7, 1);
}
void FreesItself(int64_t self) { FreeTask(self); }

TEST_F(Tasks, PostingToATaskThatFreesItselfMeanwhileIsSafe) {
  keep_posting = true;
  int64_t worker = CreateTask(-1, PostsToStepsInSlot7, kThreadTask, 0, kAfterNoTask);
  last_worker_ = worker;
  for (int i = 0; i < 2000; ++i) {
    CreateTask(7, FreesItself, kTimerTask, 0, kAfterNoTask);
    RunDueTasks();
  }
  keep_posting = false;
  // The loop ends once the flag is cleared, so the worker finishes.
  EXPECT_TRUE(WaitFor([worker] { return IsTaskFinished(worker) == 1; }));
}

std::atomic<int64_t> started_at{0};

// Uses the real clock, since the Tasks fixture installs no fake one.
void NotesStart(int64_t) { started_at.store(NowMilliseconds()); }

TEST_F(Tasks, ADelayedWorkerStartsAfterItsDelayAndACancelledOneNeverStarts) {
  started_at = 0;
  int64_t created = NowMilliseconds();
  // A worker with a delay of 30 must not start until 30 ms after creation.
  int64_t task = CreateTask(-1, NotesStart, kThreadTask, 30, kAfterNoTask);
  ASSERT_TRUE(WaitFor([&] { return IsTaskFinished(task) == 1; }));
  EXPECT_GE(started_at.load() - created, 30);
  FreeTask(task);

  started_at = 0;
  // With 60000 ms still to go, the freed worker is marked before it starts; the passes free it and
  // NotesStart never runs.
  int64_t cancelled = CreateTask(-1, NotesStart, kThreadTask, 60000, kAfterNoTask);
  last_worker_ = cancelled;
  FreeTask(cancelled);
  EXPECT_TRUE(WaitFor([&] {
    RunDueTasks();
    return IsTaskEndRequested(cancelled) == 0;
  }));
  EXPECT_EQ(started_at.load(), 0);
}

// Many messages each way at once; ThreadSanitizer watches the queue.
void Echoes(int64_t self) {
  // Takes 2000 integers with waiting, then posts 2000 one-letter texts cycling a to z.
  for (int i = 0; i < 2000; ++i) {
    int64_t value = ReceiveTaskInteger(self, kWaitForMessage, -1);
    (void)value;
  }
  for (int i = 0; i < 2000; ++i) PostTaskString(self, std::u16string(1, static_cast<char16_t>(u'a' + i % 26)));
}

TEST_F(Tasks, AQueueCarriesManyMessagesBetweenTwoThreads) {
  int64_t task = CreateTask(-1, Echoes, kThreadTask, 0, kAfterNoTask);
  for (int i = 0; i < 2000; ++i) PostTaskInteger(task, i);
  ASSERT_TRUE(WaitFor([&] { return IsTaskFinished(task) == 1; }));
  std::u16string all;
  // The worker has finished and used up every integer, so only its texts remain; after them the
  // queue is empty and gives the default.
  for (int i = 0; i < 2000; ++i) all += ReceiveTaskString(task, kWaitForMessage, u"?");
  EXPECT_EQ(all.size(), 2000u);
  EXPECT_EQ(all.substr(0, 3), u"abc");
  EXPECT_EQ(ReceiveTaskString(task, 0, u"end"), u"end");
  FreeTask(task);
}

TEST_F(Tasks, TasksCreatedWhileAGroupIsCurrentCountInIt) {
  int64_t group = CreateTaskGroup(3);
  // A group's handle lies above 65535, apart from the number 3 it is also found by.
  ASSERT_GT(group, 65535);
  EXPECT_EQ(FindTaskGroup(3), group);
  // Tasks created while the group is current belong to it; the third task, created after the
  // reset, does not.
  SetCurrentTaskGroup(3);
  int64_t a = CreateTask(-1, LogOnly, kTimerTask, 1000, kAfterNoTask);
  CreateTask(-1, LogOnly, kTimerTask, 1000, kAfterNoTask);
  SetCurrentTaskGroup(kNoTaskGroup);
  CreateTask(-1, LogOnly, kTimerTask, 1000, kAfterNoTask);
  EXPECT_EQ(CountTasks(3), 2);
  EXPECT_EQ(CountTasks(group), 2);
  EXPECT_EQ(CountTasks(-1), 3);
  FreeTask(a);
  EXPECT_EQ(CountTasks(3), 1);
  // Freeing the group leaves its tasks alive and makes both its number and its handle find
  // nothing.
  FreeTaskGroup(3);
  EXPECT_EQ(FindTaskGroup(3), 0);
  EXPECT_EQ(FindTaskGroup(group), 0);
  EXPECT_EQ(CountTasks(group), 0);
  EXPECT_EQ(CountTasks(-1), 2) << "the tasks stay";
  int64_t again = CreateTaskGroup(3);
  EXPECT_NE(again, group);
  // 65536 is refused as a group number, as it is for tasks.
  EXPECT_EQ(CreateTaskGroup(65536), 0);
  FreeTaskGroup(again);
}

}  // namespace
