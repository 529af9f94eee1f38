#include "gameplay/templates_effects.h"

#include "gameplay/paint_effect.h"
#include "platform/core/engine.h"
#include "platform/render/renderer.h"
#include "platform/core/scene.h"

namespace Gameplay {

using platform::GameObject;

std::shared_ptr<const platform::SkeletonData> PaintSplashSkeleton() {
  static const auto data = [] {
    auto d = std::make_shared<platform::SkeletonData>();
    d->name = "paint_splash";
    for (int i = 0; i < 8; ++i) d->skins.push_back(PaintEffect::SkinName(i));
    // Both variants of each end within the splash's 1.2 s life.
    d->animations = {{"Start_Random_1", 0.6f}, {"Start_Random_2", 0.6f},
                     {"End_Random_1", 1.0f},   {"End_Random_2", 1.0f}};
    return d;
  }();
  return data;
}

namespace {

GameObject* MakePaintSplash(GameObject* parent) {
  platform::Engine& engine = platform::Engine::Current();
  GameObject* root = engine.CreateObject(EffectTemplates::PaintSplash, parent);
  auto* effect = root->AddComponent<PaintEffect>();
  GameObject* fx = engine.CreateObject("PaintFx", root);
  fx->transform().SetLocalEulerAngles({90.0f, 0.0f, 0.0f});  // lies flat on the tile, facing up
  fx->transform().SetLocalScale(glm::vec3(1.0f));
  auto* sprite = fx->AddComponent<platform::SpriteRenderer>("paint_splash");
  sprite->SetSortingOrder(1);  // over the tile's own sprite layer
  effect->SetPaintFx(fx->AddComponent<platform::SkeletonAnimation>(PaintSplashSkeleton()));
  return root;
}

GameObject* MakeFirework(GameObject* parent) {
  platform::Engine& engine = platform::Engine::Current();
  GameObject* root = engine.CreateObject(EffectTemplates::Firework, parent);
  engine.CreateObject("Banner", root);
  return root;
}

}  // namespace

void RegisterEffectTemplates() {
  if (!platform::Templates::Has(EffectTemplates::PaintSplash)) {
    platform::Templates::Register(EffectTemplates::PaintSplash, MakePaintSplash);
  }
  if (!platform::Templates::Has(EffectTemplates::Firework)) {
    platform::Templates::Register(EffectTemplates::Firework, MakeFirework);
  }
}

}  // namespace Gameplay
