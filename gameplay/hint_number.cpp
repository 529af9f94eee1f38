/*
 * Puts a number's sprite and bump map on a badge and switches it on.
 */
#include "gameplay/hint_number.h"

#include "app/constants.h"
#include "platform/render/material.h"
#include "platform/render/renderer.h"

namespace Gameplay {

void HintNumber::SetNumber(Data::ObjectType type, int num) {
  const auto index = static_cast<std::size_t>(num - 1);
  // A number needs both a sprite and a normal map: with 5 of each, 6 returns here and the badge
  // stays as it was.
  if (num < 1 || index >= _numberSprites.size() || index >= _normalMaps.size()) return;
  gameObject().SetActive(true);
  if (platform::SpriteRenderer* renderer = _renderer.get()) {
    renderer->SetSprite(_numberSprites[index]);
    renderer->material()->SetTexture("_BumpMap", _normalMaps[index]);
  }
  if (type == Data::ObjectType::Color) {
    transform().SetLocalScale(glm::vec3(C::GameplayConfig::SizeTextHintOfTileColor));
  }
}

}  // namespace Gameplay
