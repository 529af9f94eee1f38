// Canvases and canvas groups.
//
// A Canvas is the root of a UI tree: every object under it with a RectTransform is laid
// out inside it and drawn by it. A root canvas (one with no canvas above it) covers the
// whole screen: its rectangle is the screen's size divided by its scale factor, its
// pivot the screen's centre. A canvas inside another one draws with its parent's order,
// unless overrideSorting is set: then it draws (and is hit) by its own sorting order.
//
// Draw and hit order (see ui_system.h): canvases by sorting order, lower first; equal
// orders by tree order (later on top); within a canvas, tree order (children over
// their parent, later siblings over earlier ones).
//
// A CanvasGroup tints and gates everything below its object: the opacity of a graphic
// is its colour's alpha times every group alpha above it; a group that is not
// interactable makes the buttons and toggles below it refuse input; one that does not
// block raycasts lets touches pass through its graphics.
#pragma once

#include <glm/glm.hpp>

#include "platform/core/game_object.h"
#include "platform/render/camera.h"
#include "platform/tween/tween.h"

namespace platform {

class Canvas : public Component {
 public:
  int sortingOrder() const { return _sortingOrder; }
  void SetSortingOrder(int order) { _sortingOrder = order; }

  // Nested canvases only: draw by this canvas's own sorting order.
  bool overrideSorting() const { return _overrideSorting; }
  void SetOverrideSorting(bool value) { _overrideSorting = value; }

  // The camera a camera-space canvas is rendered by; none (overlay) by default.
  // Screens still cover the whole screen either way; the camera is data for the
  // front ends (its layer mask and depth).
  Camera* worldCamera() const { return _worldCamera.get(); }
  void SetWorldCamera(Camera* camera) { _worldCamera = camera; }

  // Scaling with the screen: with a reference resolution set, one canvas unit is
  // scaleFactor pixels, where scaleFactor blends (geometric mean, like a canvas scaler)
  // width / ref.x and height / ref.y by `match` (0 = width, 1 = height). Without one
  // (the default) a canvas unit is a pixel.
  void SetReferenceResolution(const glm::vec2& reference, float match = 0.5f);
  const glm::vec2& referenceResolution() const { return _reference; }
  float matchWidthOrHeight() const { return _match; }
  // Pixels per canvas unit for the current screen size (root canvases; nested ones
  // use their root's).
  float scaleFactor() const;

  // The canvas that decides this one's order: itself when it is a root or overrides
  // sorting, else the nearest such canvas above it.
  Canvas* sortingCanvas();
  const Canvas* sortingCanvas() const;
  Canvas* rootCanvas();
  bool isRootCanvas() const;
  // The sorting order it draws with (its sorting canvas's).
  int effectiveSortingOrder() const;

  void Awake() override;

 private:
  int _sortingOrder = 0;
  bool _overrideSorting = false;
  ObjectRef<Camera> _worldCamera;
  glm::vec2 _reference{0.0f};
  float _match = 0.5f;
};

class CanvasGroup : public Component, public Tweens::Fadeable {
 public:
  float alpha() const { return _alpha; }
  void SetAlpha(float alpha) override { _alpha = alpha; }
  float GetAlpha() const override { return _alpha; }

  bool interactable() const { return _interactable; }
  void SetInteractable(bool value) { _interactable = value; }
  bool blocksRaycasts() const { return _blocksRaycasts; }
  void SetBlocksRaycasts(bool value) { _blocksRaycasts = value; }

 private:
  float _alpha = 1.0f;
  bool _interactable = true;
  bool _blocksRaycasts = true;
};

// Walks up from `object` (itself included). Enabled groups only.
float GroupAlpha(const GameObject& object);
bool GroupsInteractable(const GameObject& object);
bool GroupsBlockRaycasts(const GameObject& object);
// The nearest canvas at or above `object`, or none.
Canvas* CanvasOf(const GameObject& object);

}  // namespace platform
