// The render list: everything one frame draws, as flat data. The render step
// (FrameStep::Render) extracts it from the scene's cameras, renderers and UI, then
// hands it to the backend, which draws it without walking the object tree or
// asking any component anything.
//
// Order. `cameras` are in drawing order (increasing depth, then creation order).
// `items` are sorted by `sortKey`: camera by camera; opaque items first, then
// blended ones; within those by sorting order; opaque items grouped by mesh and
// shader, blended ones far to near (ties in the order the renderers woke). An
// object seen by two cameras gives an item for each. `ui` comes after all cameras,
// canvas by canvas in sorting order, each element in drawing order (see ui items).
//
// Colours are final (renderer.h gives the rule), straight alpha, 0 to 1.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include <glm/glm.hpp>

#include "platform/render/camera.h"
#include "platform/render/render_ids.h"
#include "platform/render/renderer.h"
#include "platform/ui/graphic.h"

namespace platform {

struct CameraItem {
  glm::mat4 view{1.0f};
  glm::mat4 projection{1.0f};
  glm::vec3 position{0.0f};       // world
  glm::ivec4 viewport{0};         // pixels: x, y from the bottom-left, width, height
  CameraClearFlags clear = CameraClearFlags::SolidColor;
  glm::vec4 clearColor{0.0f};
  float depth = 0.0f;
  LayerMask cullingMask;
  std::uint64_t objectId = 0;     // the camera's object (tests, debugging)
};

struct DrawItem {
  DrawKind kind = DrawKind::Mesh;
  RenderIds::Id asset = RenderIds::None;   // mesh or sprite name
  RenderIds::Id shader = RenderIds::None;  // the material's shader
  bool blended = false;
  bool lit = true;
  std::uint8_t layer = 0;
  std::uint16_t camera = 0;                // index into RenderList::cameras
  int sortingOrder = 0;
  glm::mat4 world{1.0f};
  glm::vec4 color{1.0f};
  // A skeleton on the sprite's object poses it: skin, the animation on track 0 and
  // how far it has played (seconds of `animationLength`). None when there is none.
  RenderIds::Id skin = RenderIds::None;
  RenderIds::Id animation = RenderIds::None;
  float animationTime = 0.0f;
  float animationLength = 0.0f;
  std::uint64_t sortKey = 0;
  std::uint64_t sequence = 0;              // the order its renderer woke; breaks sortKey ties
  std::uint64_t objectId = 0;              // the renderer's object (tests, debugging)
};

enum class UiKind : std::uint8_t { Image, Text };

// One UI element (a graphic of platform/ui), in screen pixels.
struct UiItem {
  UiKind kind = UiKind::Image;
  glm::vec4 rect{0.0f};  // bounding box: x, y from the bottom-left, width, height
  // The rectangle's corners as laid out (turns and scales included): lower-left,
  // upper-left, upper-right, lower-right.
  std::array<glm::vec2, 4> corners{};
  RenderIds::Id sprite = RenderIds::None;  // None: a plain rectangle of `color`
  bool preserveAspect = false;             // fit the sprite inside, keeping its shape
  glm::vec4 color{1.0f};                   // with the canvas groups' alpha applied
  std::uint32_t textOffset = 0;            // into RenderList::text
  std::uint32_t textLength = 0;
  float fontSize = 0.0f;                   // pixels
  TextAnchor alignment = TextAnchor::MiddleCenter;
  bool bold = false;
  int canvasOrder = 0;                     // the sorting order its canvas draws with
  int camera = -1;                         // the camera it is the backdrop of; -1: overlay
  std::uint64_t objectId = 0;
};

struct RenderList {
  std::uint64_t frame = 0;  // the engine's frame count when extracted
  int screenWidth = 0;      // pixels
  int screenHeight = 0;
  std::vector<CameraItem> cameras;
  std::vector<DrawItem> items;
  std::vector<UiItem> ui;
  std::string text;         // the UI texts, back to back

  std::string_view Text(const UiItem& item) const {
    return std::string_view(text).substr(item.textOffset, item.textLength);
  }
  // Empties the list and keeps its storage, so a steady frame allocates nothing.
  void Clear();
};

// What draws a render list: the GL renderer, or the headless recorder.
class RenderBackend {
 public:
  virtual ~RenderBackend() = default;
  virtual void Draw(const RenderList& list) = 0;
};

namespace Render {

// Installs the backend of the current engine; from the next render step on the list
// is extracted and drawn each frame. Empty: nothing is extracted. Returns the old one.
// The render module keeps it until the engine goes, after every object.
std::shared_ptr<RenderBackend> SetBackend(std::shared_ptr<RenderBackend> backend);
RenderBackend* Backend();

// Fills `out` from the current engine's scene, as the render step does.
void Extract(RenderList& out);

// The list of the last render step (empty before the first).
const RenderList& LastList();

}  // namespace Render
}  // namespace platform
