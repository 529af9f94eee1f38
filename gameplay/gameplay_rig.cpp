/*
 * Builds the gameplay objects under one root and joins them by raw pointers. Swipe detector,
 * effect controller and game controller share one host object, and the game controller comes last
 * because it points at the others.
 */
#include "gameplay/gameplay_rig.h"

#include "gameplay/board/map_builder.h"
#include "gameplay/effect_controller.h"
#include "gameplay/game_controller.h"
#include "gameplay/templates_effects.h"
#include "input/swipe_manager.h"
#include "platform/core/engine.h"

namespace Gameplay {

GameplayRig MakeGameplayRig(platform::GameObject* parent) {
  platform::Engine& engine = platform::Engine::Current();
  // Registered ahead of the template handles that name these effects further down.
  RegisterEffectTemplates();
  GameplayRig rig;
  rig.Root = engine.CreateObject("Gameplay", parent);
  rig.Board = MakeBoardRig(rig.Root);
  rig.Effects = engine.CreateObject("Effects", rig.Root);

  platform::GameObject* host = engine.CreateObject("GameController", rig.Root);
  rig.Swipes = host->AddComponent<ZInput::SwipeManager>();
  rig.EffectController = host->AddComponent<Gameplay::EffectController>();
  rig.EffectController->paintSplash = platform::Template{EffectTemplates::PaintSplash};
  rig.EffectController->firework = platform::Template{EffectTemplates::Firework};
  rig.EffectController->effectsParent = rig.Effects;

  // The component starts with null pointers; they are filled here, before the caller runs Setup,
  // which subscribes to the builder and the swipe detector.
  rig.Controller = host->AddComponent<GameController>();
  rig.Controller->MapBuilder = rig.Board.Builder;
  rig.Controller->SwipeManager = rig.Swipes;
  rig.Controller->CameraHelper = rig.Board.CameraHelper;
  rig.Controller->EffectController = rig.EffectController;
  return rig;
}

}  // namespace Gameplay
