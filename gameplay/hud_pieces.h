// Small builders for the game's UI pieces: rectangles, images, texts and buttons laid
// out in the HUD's canvas units (a phone held upright, kHudReference). The tutorial,
// the end panels, the banner and the gameplay screen are assembled from these.
#pragma once

#include <string>

#include <glm/glm.hpp>

#include "platform/core/game_object.h"

namespace platform {
class Button;
class Canvas;
class Image;
class RectTransform;
class Text;
}  // namespace platform

namespace UI {
class XButton;
class XText;
}  // namespace UI

namespace Gameplay::Hud {

// Canvas units of the game's screens: one unit is a pixel of this portrait screen.
inline constexpr glm::vec2 kHudReference{540.0f, 960.0f};

inline constexpr glm::vec4 kWhite{1.0f, 1.0f, 1.0f, 1.0f};
inline constexpr glm::vec4 kInk{0.20f, 0.22f, 0.28f, 1.0f};   // captions on the light background
inline constexpr glm::vec4 kDim{0.0f, 0.0f, 0.0f, 0.6f};      // behind the end panels
inline constexpr glm::vec3 kPlate{0.16f, 0.18f, 0.24f};        // under white text on any backdrop

// A full-screen canvas at `sortingOrder`, scaled from kHudReference.
platform::Canvas* AddCanvas(platform::GameObject& object, int sortingOrder);
// A rectangle that fills its parent.
platform::RectTransform* Fill(const std::string& name, platform::GameObject* parent);
// A rectangle of `size` whose centre sits `offset` from the anchor point (fractions of
// the parent).
platform::RectTransform* Place(const std::string& name, platform::GameObject* parent, glm::vec2 anchor,
                               glm::vec2 size, glm::vec2 offset = glm::vec2(0.0f));
// An image on the rectangle; touches pass through unless `catchesTouches`.
platform::Image* AddImage(platform::RectTransform& rect, const std::string& sprite, bool catchesTouches,
                          glm::vec4 color = kWhite);
// A caption on the rectangle, wrapped by an XText that shows `value`.
UI::XText* AddText(platform::RectTransform& rect, const std::string& value, int fontSize, glm::vec4 color,
                   bool bold = true);
// An image button with its press sound; `caption` may be empty.
UI::XButton* AddButton(platform::RectTransform& rect, const std::string& sprite, const std::string& caption = "",
                       int fontSize = 32);

}  // namespace Gameplay::Hud
