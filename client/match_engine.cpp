// The card game's procedures called by the server's messages.
#include "client/match_engine.h"

MatchEngine DefaultMatchEngine() {
  MatchEngine engine;
  return engine;
}

MatchEngine& CurrentMatchEngine() {
  static MatchEngine engine = DefaultMatchEngine();
  return engine;
}

int64_t ScheduleMatchStep(TaskProcedure step, int64_t delay, bool after_last, std::initializer_list<int64_t> parameters) {
  if (step == nullptr) return 0;
  const int64_t task = CreateTask(-1, step, kTimerTask, delay, after_last ? kAfterLastTask : kAfterNoTask);
  if (task == 0) return 0;
  for (int64_t value : parameters) PostTaskInteger(task, value);
  return task;
}
