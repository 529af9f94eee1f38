/*
 * Zeroes an arrow's alpha at start; an object without a renderer stays untouched.
 */
#include "gameplay/board/map_object.h"

#include "platform/render/renderer.h"

namespace Gameplay {

void Arrow::Start() {
  if (auto* renderer = gameObject().GetComponent<platform::Renderer>()) renderer->material()->SetAlpha(0.0f);
}

}  // namespace Gameplay
