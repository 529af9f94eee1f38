// The screen framework's own pieces as templates:
//   "SceneTransition"  the fade overlay: a canvas above every screen (sorting order
//                      kOverlaySortingOrder) with a full-screen black image, the clip
//                      player with one-second clips "FadeIn" (covering to transparent,
//                      event "OnFadedIn" at its end) and "FadeOut" (transparent to
//                      covering, event "OnFadedOut"), the overlay and its event trigger.
//                      Made inactive: the overlay is down until a fade or shield.
//   "Shield"           a plain image (sprite kShieldSprite) that stretches with its
//                      rectangle and catches the touches meant for what lies beneath.
// Registering keeps a template that is already registered, so scene content may
// supply its own.
#pragma once

namespace platform {
class GameObject;
}

namespace ZZ {

inline constexpr char kSceneTransitionTemplate[] = "SceneTransition";
inline constexpr char kShieldTemplate[] = "Shield";
inline constexpr char kShieldSprite[] = "ui/shield";
inline constexpr int kOverlaySortingOrder = 1000;

void RegisterFrameworkTemplates();

// The framework's own fade overlay, as the "SceneTransition" template makes it; scene
// content that supplies its own template may start from it.
platform::GameObject* MakeSceneTransition(platform::GameObject* parent);

}  // namespace ZZ
