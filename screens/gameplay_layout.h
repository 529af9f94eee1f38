// Where the gameplay screen's pieces go on a screen of any size and shape: the level
// caption and the round buttons, the skip button's two places, the tutorial's line and
// the area left for the board. Upright screens keep the buttons in a bar along the top
// and the board below it; wide screens keep them in columns beside the board, which
// then has the full height. Touch targets stay at least 48 CSS pixels (44 is the
// usual floor), whatever the canvas scale.
//
// GameplayLayout applies it: it places the HUD's rectangles whenever the screen changes
// and, after the frame's tweens and layout, frames the board camera so the board fills
// its area, and keeps the tutorial's hand over the block.
#pragma once

#include <glm/glm.hpp>

#include "platform/core/game_object.h"
#include "platform/render/camera.h"
#include "platform/ui/canvas.h"
#include "platform/ui/rect_transform.h"
#include "gameplay/game_controller.h"
#include "ui/button_holder.h"

namespace Scenes {

// Rectangles in canvas units: x, y of the lower-left corner from the canvas's lower
// left, width, height.
using Rect = glm::vec4;

struct HudLayout {
  glm::vec2 canvas{0.0f};  // the canvas, units
  bool wide = false;       // buttons in columns beside the board
  Rect levelText{0.0f};
  Rect restart{0.0f};
  Rect undo{0.0f};         // beside restart, for the undo button
  Rect settings{0.0f};
  Rect hint{0.0f};         // beside settings, for the hint button
  Rect skipShown{0.0f};
  Rect skipHidden{0.0f};   // just outside the canvas, where the skip button waits
  Rect tutorialText{0.0f};
  Rect counter{0.0f};      // under the caption, for a count beside the level's number
  Rect board{0.0f};        // what the board may fill
};

inline constexpr float kMinTouchCss = 48.0f;  // CSS pixels
inline constexpr float kMinTextCss = 12.0f;

// The layout of a canvas of `canvas` units where one unit is `cssPerUnit` CSS pixels
// (layout points: a CSS pixel on the web, a dp on a phone, a window point on a desktop).
// Everything but the parked skip button stays inside the safe area: `insets` (left,
// bottom, right, top; canvas units) in from the canvas's edges.
HudLayout LayOutHud(glm::vec2 canvas, float cssPerUnit, const glm::vec4& insets = glm::vec4(0.0f));

// The screen-pixel rectangle (x, y from the bottom-left, width, height) of a canvas
// rectangle, for a canvas drawn at `scale` pixels per unit.
inline glm::vec4 ToPixels(const Rect& r, float scale) { return r * scale; }

class GameplayLayout : public platform::Component {
 public:
  // Held weakly: the tutorial, for one, goes before the screen does.
  struct Parts {
    platform::ObjectRef<platform::Canvas> canvas;
    platform::ObjectRef<platform::RectTransform> levelText;
    platform::ObjectRef<platform::RectTransform> restart;
    platform::ObjectRef<platform::RectTransform> undo;  // optional
    platform::ObjectRef<platform::RectTransform> settings;
    platform::ObjectRef<platform::RectTransform> hint;  // optional
    platform::ObjectRef<UI::ButtonHolder> skip;
    platform::ObjectRef<platform::RectTransform> skipButton;
    platform::ObjectRef<platform::RectTransform> skipShown;
    platform::ObjectRef<platform::RectTransform> skipHidden;
    platform::ObjectRef<platform::RectTransform> tutorialText;
    platform::ObjectRef<platform::RectTransform> counter;  // optional
    platform::ObjectRef<platform::RectTransform> handTrack;
    platform::ObjectRef<platform::Camera> camera;
    platform::ObjectRef<Gameplay::GameController> controller;
  };
  explicit GameplayLayout(Parts parts) : _parts(parts) {}

  // Fill the space this leaves: the board is framed at most this many cells across, so
  // a level of one column is not drawn as three giant tiles.
  static constexpr float MinFramedCells = 5.0f;

  const HudLayout& layout() const { return _layout; }

  void Awake() override;
  void Update() override;
  void OnDestroy() override;

 private:
  void place();
  void frameBoard();
  void followBlock();

  Parts _parts;
  HudLayout _layout;
  glm::ivec2 _screen{0};
  float _pixelsPerPoint = -1.0f;
  glm::vec4 _insets{-1.0f};  // the screen's safe insets, pixels
  glm::vec3 _cameraHome{0.0f};  // the camera's local position as the rig set it
  int _system = -1;
};

}  // namespace Scenes
