/*
 * Keeps a showing flag that a coroutine clears after a delay.
 */
#include "gameplay/hint_controller.h"

#include "app/constants.h"

namespace Gameplay {

void HintController::Show(const TileGrid&, glm::ivec3) {
  _isShowing = true;
  StartCoroutine(autoClose());
}

void HintController::hide() {
  // Cleared before the event, so listeners already see IsShowing as false.
  _isShowing = false;
  OnClose.Invoke();
}

platform::Routine HintController::autoClose() {
  co_yield platform::WaitForSeconds{C::GameplayConfig::DelayShowHintInSeconds};
  hide();
}

}  // namespace Gameplay
