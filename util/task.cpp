/*
 * Runs routines on one shared host component and writes tagged console lines. DoNextFrame wraps
 * its action in RunLater and hands that to TaskRunner::Run. Instance checks for the host on every
 * call, before Run needs it.
 */
#include "util/task.h"

#include "platform/core/engine.h"
#include "platform/core/log.h"

namespace ZTask {

TaskRunner& TaskRunner::Instance() {
  static TaskRunner instance;
  instance.EnsureHost();
  return instance;
}

void TaskRunner::EnsureHost() {
  // The host lives as long as its engine; a new engine (a test, a restart of the
  // front end) gets a new host on first use.
  if (_runner) return;
  platform::Engine& engine = platform::Engine::Current();
  platform::GameObject* host = engine.CreateObject("_TaskRunner");
  engine.DontDestroyOnLoad(host);
  _runner = host->AddComponent<TaskRunnerHost>();
}

platform::GameObject* TaskRunner::hostObject() const { return _runner ? &_runner->gameObject() : nullptr; }

// Without an enabled host the routine is dropped unrun. Otherwise the host's object is set active
// first, so one that was switched off is brought back.
std::optional<platform::Coroutine> TaskRunner::Run(platform::Routine task) {
  TaskRunnerHost* host = _runner.get();
  if (!host || !host->enabled()) return std::nullopt;
  host->gameObject().SetActive(true);
  return host->StartCoroutine(std::move(task));
}

namespace TaskManager {

namespace {
// Parameters are taken by value so the suspended coroutine owns them across frames. With
// yieldCount 2 it waits twice, then calls act.
platform::Routine RunLater(std::function<void()> act, int yieldCount) {
  for (int i = 0; i < yieldCount; ++i) co_yield platform::WaitForNextFrame{};
  act();
}
}  // namespace

void DoNextFrame(std::function<void()> act, int yieldCount) {
  TaskRunner::Instance().Run(RunLater(std::move(act), yieldCount));
}

}  // namespace TaskManager
}  // namespace ZTask

namespace ZLog {

void LogColor::Log(const std::string& log) const { platform::Log::Info(_tag + ": " + log); }
void LogColor::LogGreen(const std::string& log) const {
  platform::Log::Info(_tag + ": <color=green>" + log + "</color>");
}
void LogColor::LogYellow(const std::string& log) const {
  platform::Log::Info(_tag + ": <color=yellow>" + log + "</color>");
}
// Goes through Info like the others: the red is only markup, not a higher log level.
void LogColor::LogRed(const std::string& log) const {
  platform::Log::Info(_tag + ": <color=red>" + log + "</color>");
}

}  // namespace ZLog
