/*
 * Builds the fade overlay and the touch shield in code and registers both builders by name, so
 * that other code can instantiate them. In the overlay, the clip player's end events are meant for
 * the trigger, which is given the overlay component and the black image to work on.
 */
#include "screens/framework/framework_templates.h"

#include "platform/core/engine.h"
#include "platform/core/scene.h"
#include "platform/ui/canvas.h"
#include "platform/ui/clip_player.h"
#include "platform/ui/graphic.h"
#include "platform/ui/rect_transform.h"
#include "screens/framework/scene_transition.h"

namespace ZZ {

platform::GameObject* MakeSceneTransition(platform::GameObject* parent) {
  auto& engine = platform::Engine::Current();
  platform::GameObject* root = engine.CreateObject(kSceneTransitionTemplate, parent);
  auto* canvas = root->AddComponent<platform::Canvas>();
  canvas->SetSortingOrder(kOverlaySortingOrder);

  platform::GameObject* fade = engine.CreateObject("Fade", root);
  fade->AddComponent<platform::RectTransform>()->Stretch();
  // Alpha 0 matches the first value of FadeOut, so a fade to black starts without a jump.
  auto* image = fade->AddComponent<platform::Image>("", glm::vec4(0.0f, 0.0f, 0.0f, 0.0f));

  auto* player = root->AddComponent<platform::ClipPlayer>();
  platform::AnimationClip fadeOut;
  fadeOut.name = "FadeOut";
  fadeOut.length = 1.0f;
  // The event sits at 1.0, the clip's full length, where alpha has reached 1 and the screen is
  // covered.
  fadeOut.Curve("alpha", 0.0f, 1.0f).Event(1.0f, "OnFadedOut");
  platform::AnimationClip fadeIn;
  fadeIn.name = "FadeIn";
  fadeIn.length = 1.0f;
  fadeIn.Curve("alpha", 1.0f, 0.0f).Event(1.0f, "OnFadedIn");
  player->AddClip(std::move(fadeOut));
  player->AddClip(std::move(fadeIn));

  auto* transition = root->AddComponent<SceneTransition>();
  transition->m_ShieldAnimation = player;
  auto* trigger = root->AddComponent<SceneTransitionEventTrigger>();
  trigger->target = transition;
  trigger->image = image;
  // Switched off only after every part is attached and linked; whoever uses the overlay has to
  // activate it.
  root->SetActive(false);
  return root;
}

namespace {

platform::GameObject* MakeShield(platform::GameObject* parent) {
  platform::GameObject* shield = platform::Engine::Current().CreateObject(kShieldTemplate, parent);
  shield->AddComponent<platform::RectTransform>()->Stretch();
  shield->AddComponent<platform::Image>(kShieldSprite);
  return shield;
}

}  // namespace

void RegisterFrameworkTemplates() {
  // Each name is checked separately, so content may replace one template and keep the other, and a
  // second call changes nothing.
  if (!platform::Templates::Has(kSceneTransitionTemplate)) {
    platform::Templates::Register(kSceneTransitionTemplate, MakeSceneTransition);
  }
  if (!platform::Templates::Has(kShieldTemplate)) platform::Templates::Register(kShieldTemplate, MakeShield);
}

}  // namespace ZZ
