// Small utilities around timed sequences: a wrapper that records how a sequence ended,
// a shared persistent host that runs actions some frames later, and tagged log lines.
#pragma once

#include <any>
#include <exception>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <typeinfo>
#include <vector>

#include "platform/core/game_object.h"
#include "platform/core/routine.h"

namespace ZTask {

// How a sequence started with TaskExtensions::StartTask ended.
template <typename T>
class ResultTask {
 public:
  T returnVal{};                // the final value, or T's default
  std::exception_ptr e;         // the error the sequence raised, or none
  platform::Coroutine coroutine;  // wait on this to wait until the sequence has ended

  // Raises the kept error if there is one; otherwise the final value.
  const T& Value() const {
    if (e) std::rethrow_exception(e);
    return returnVal;
  }
};

namespace detail {

// Steps `inner` once per engine step and forwards whatever it waits for, so the
// wrapper waits for the same things; ends at the first yielded value of exactly T.
// Never raises: an error is kept in the result instead.
template <typename T>
platform::Routine RecordResult(std::shared_ptr<ResultTask<T>> result, platform::Routine inner) {
  for (;;) {
    bool alive = false;
    try {
      alive = inner.MoveNext();
    } catch (...) {
      result->e = std::current_exception();
      co_return;
    }
    if (!alive) co_return;
    platform::Yielded& yielded = inner.Current();
    if (yielded.HasValue() && yielded.value().type() == typeid(T)) {
      result->returnVal = std::any_cast<T>(yielded.value());
      co_return;
    }
    co_yield yielded;
  }
}

}  // namespace detail

namespace TaskExtensions {

template <typename T>
std::shared_ptr<ResultTask<T>> StartTask(platform::GameObject& owner, platform::Routine task) {
  auto result = std::make_shared<ResultTask<T>>();
  result->coroutine = owner.StartCoroutine(detail::RecordResult<T>(result, std::move(task)));
  return result;
}

template <typename T>
std::shared_ptr<ResultTask<T>> StartTask(platform::Component& owner, platform::Routine task) {
  return StartTask<T>(owner.gameObject(), std::move(task));
}

}  // namespace TaskExtensions

// The component on the shared host object. Its task list, action queue and pause flag
// are kept for tools that manage tasks by hand; nothing here reads them.
class TaskRunnerHost : public platform::Component {
 public:
  std::vector<platform::Coroutine> managedTasks;
  std::vector<std::function<void()>> mainThreadActions;
  bool Paused = false;
};

// The single shared task host, made on first use as a scene object named
// "_TaskRunner" that survives scene changes.
class TaskRunner {
 public:
  static TaskRunner& Instance();

  // Starts `task` on the host when it exists and is enabled; otherwise none.
  std::optional<platform::Coroutine> Run(platform::Routine task);

  platform::GameObject* hostObject() const;

 private:
  TaskRunner() = default;
  void EnsureHost();
  platform::ObjectRef<TaskRunnerHost> _runner;
};

namespace TaskManager {

// Runs `act` after `yieldCount` frames on the shared host; at once when yieldCount <= 0.
void DoNextFrame(std::function<void()> act, int yieldCount = 1);

}  // namespace TaskManager
}  // namespace ZTask

namespace ZLog {

// Tagged lines in the engine console's rich-text colour form.
class LogColor {
 public:
  explicit LogColor(std::string tag) : _tag(std::move(tag)) {}

  void Log(const std::string& log) const;        // "{tag}: {log}"
  void LogGreen(const std::string& log) const;   // "{tag}: <color=green>{log}</color>"
  void LogYellow(const std::string& log) const;
  void LogRed(const std::string& log) const;

 private:
  std::string _tag;
};

}  // namespace ZLog
