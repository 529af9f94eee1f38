/*
 * Joins three triggers, a timer coroutine, app pause and app quit, into one guarded call of Save.
 * The coroutine handle is the state they share: while it is valid and unfinished, further requests
 * do nothing, and pause and quit drop it before saving so the timer does not save a second time
 * later.
 */
#include "storage/delay_saver.h"

#include <exception>
#include <string>

#include "platform/core/application.h"
#include "platform/core/engine.h"
#include "platform/core/log.h"

namespace ZUserData {

void DelaySaver::Awake() {
  gameObject().engine().DontDestroyOnLoad(&gameObject());
  _pauseHandler = platform::Application::OnApplicationPause().Add([this](bool paused) { onApplicationPause(paused); });
  _quitHandler = platform::Application::OnApplicationQuit().Add([this] { onApplicationQuit(); });
}

// Both handlers capture this, so they must be removed before the component goes away.
void DelaySaver::OnDestroy() {
  platform::Application::OnApplicationPause().Remove(_pauseHandler);
  platform::Application::OnApplicationQuit().Remove(_quitHandler);
}

void DelaySaver::DelaySave() {
  if (IsSaveScheduled()) return;
  _currentCor = StartCoroutine(delayedSave());
}

void DelaySaver::CancelCurrentDelaySaveIfAny() {
  if (IsSaveScheduled()) StopCoroutine(_currentCor);
  _currentCor = platform::Coroutine();
}

platform::Routine DelaySaver::delayedSave() {
  co_yield platform::WaitForSecondsRealtime{DelayInSeconds};
  // Cleared first, so a Save that asks for another delayed save gets one.
  _currentCor = platform::Coroutine();
  saveNow();
}

void DelaySaver::onApplicationPause(bool paused) {
  // A call with false leaves a scheduled save and its time untouched.
  if (!paused) return;
  CancelCurrentDelaySaveIfAny();
  saveNow();
}

void DelaySaver::onApplicationQuit() {
  CancelCurrentDelaySaveIfAny();
  saveNow();
}

void DelaySaver::saveNow() {
  if (!Save) return;
  try {
    Save();
  } catch (const std::exception& e) {
    platform::Log::Error(std::string("DelaySaver: save failed: ") + e.what());
  }
}

}  // namespace ZUserData
