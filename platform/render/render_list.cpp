/*
 * Builds the frame's flat list of things to draw and gives it to the installed backend. Each frame
 * the module's Step calls Extract, which gathers the cameras, then one item per renderer and
 * camera that sees it, sorts those by a packed 64-bit key, and adds the UI last. Later stages
 * refer to cameras by their index in the list, so the cameras must be in place and in order first.
 * The module keeps its vectors between frames to reuse their memory.
 */
#include "platform/render/render_list.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include <glm/gtc/matrix_transform.hpp>

#include "platform/core/engine.h"
#include "platform/core/modules.h"
#include "platform/render/render_registry.h"
#include "platform/render/screen.h"
#include "platform/sdk/skeleton.h"
#include "platform/ui/canvas.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/ui_system.h"

namespace platform {
namespace {

// The render step: with a backend installed, extract the list and hand it over.
struct RenderState final : Module {
  std::shared_ptr<RenderBackend> backend;
  RenderList list;
  std::vector<Camera*> cameras;  // this frame's, in drawing order
  std::vector<Graphic*> graphics;

  void Step() override {
    // Without a backend nothing is extracted, so the list stays as it was.
    if (!backend) return;
    Render::Extract(list);
    backend->Draw(list);
  }
};

RenderState& State() { return Engine::Current().ModuleAt<RenderState>(FrameStep::Render); }

// The depth field of a blended item's key, bits 15 to 38, just below the sorting order.
constexpr int kDepthBits = 24;

// See the order promised in render_list.h.
std::uint64_t SortKey(std::size_t cameraRank, const DrawItem& item, float viewDepth, float farPlane) {
  // The top 8 bits hold the camera, so each camera's items stay together; ranks past 255 share the
  // last value.
  std::uint64_t key = static_cast<std::uint64_t>(std::min<std::size_t>(cameraRank, 255)) << 56;
  // Within a camera, opaque items come before blended ones, whatever their sorting order.
  key |= static_cast<std::uint64_t>(item.blended) << 55;
  // Shifts the signed order to 0 to 65535 so that it compares as unsigned: -1 becomes 32767, just
  // under the 32768 of order 0.
  const int order = std::clamp(item.sortingOrder, -0x8000, 0x7fff) + 0x8000;
  key |= static_cast<std::uint64_t>(order) << 39;
  if (!item.blended) {
    // Opaque items group by asset, then shader. Ids are cut to 16 bits, so two that share their
    // low bits only mix in the order; the item keeps the full id.
    key |= static_cast<std::uint64_t>(item.asset & 0xffffu) << 23;
    key |= static_cast<std::uint64_t>(item.shader & 0xffffu) << 7;
    key |= static_cast<std::uint64_t>(item.kind) << 6;
  } else {
    const float d = farPlane > 0.0f ? std::clamp(viewDepth / farPlane, 0.0f, 1.0f) : 0.0f;
    const auto maxDepth = static_cast<float>((1u << kDepthBits) - 1u);
    // Far items get the smaller number and draw first, so nearer ones blend over them. Depth 250
    // with a far plane of 1000 gives 0.75 of the range, while depth 750 gives 0.25 and sorts
    // earlier when inverted into the key as 1 - d.
    const auto farFirst = static_cast<std::uint64_t>(std::lround((1.0f - d) * maxDepth));
    key |= farFirst << 15;
    key |= static_cast<std::uint64_t>(item.kind) << 14;
    key |= static_cast<std::uint64_t>(item.asset & 0x3fffu);
  }
  return key;
}

void CollectCameras(std::vector<Camera*>& out) {
  out.clear();
  for (Camera* c : Camera::allCameras()) {
    if (c->isActiveAndEnabled() && !c->gameObject().IsDestroyed()) out.push_back(c);
  }
  // By depth, equal depths in creation order. An insertion sort: there are few cameras,
  // and std::stable_sort would take a buffer every frame.
  for (std::size_t i = 1; i < out.size(); ++i) {
    // The strict comparison leaves equal depths in creation order.
    for (std::size_t j = i; j > 0 && out[j]->depth() < out[j - 1]->depth(); --j) std::swap(out[j], out[j - 1]);
  }
}

// What a skeleton does to the picture on its object (skeleton.h): the skin's tint, and
// the size, opacity and turn of the animation on track 0.
struct Pose {
  glm::vec4 tint{1.0f};
  float scale = 1.0f;
  float turn = 0.0f;  // degrees
};

// Always sets the skin, but writes animation, time and length only when track 0 is playing, so the
// caller's starting values must make sense on their own. Without skeleton data or a look for the
// animation, the scale and turn stay neutral.
Pose PoseOf(const SkeletonAnimation& skeleton, RenderIds::Id& skin, RenderIds::Id& animation, float& time,
            float& length) {
  Pose pose;
  skin = RenderIds::Of(skeleton.skinName());
  const SkeletonData* data = skeleton.skeletonData().get();
  if (data) {
    auto tint = data->skinTints.find(skeleton.skinName());
    if (tint != data->skinTints.end()) pose.tint = tint->second;
  }
  const TrackEntry* entry = skeleton.state().GetCurrent(0);
  if (!entry) return pose;
  animation = RenderIds::Of(entry->animation);
  time = entry->trackTime;
  length = entry->duration;
  if (!data) return pose;
  auto look = data->looks.find(entry->animation);
  if (look == data->looks.end()) return pose;
  const glm::vec2 at = look->second.At(entry->trackTime, entry->duration);
  pose.scale = at.x;
  // Opacity multiplies the skin's own alpha: 0.5 under a tint of 0.8 gives 0.4.
  pose.tint.a *= at.y;
  pose.turn = look->second.turn;
  return pose;
}

void PoseFromSkeleton(const SkeletonAnimation& skeleton, DrawItem& item) {
  const Pose pose = PoseOf(skeleton, item.skin, item.animation, item.animationTime, item.animationLength);
  // Multiplied on the right, so the picture scales and turns about the object's own origin, before
  // its world placement.
  glm::mat4 m = glm::scale(item.world, glm::vec3(pose.scale, pose.scale, 1.0f));
  if (pose.turn != 0.0f) m = glm::rotate(m, glm::radians(pose.turn), glm::vec3(0, 0, 1));
  item.world = m;
  item.color *= pose.tint;
}

// The same for a UI picture: it grows and turns about its rectangle's centre.
void PoseUiFromSkeleton(const SkeletonAnimation& skeleton, UiItem& item) {
  // A UI item takes only the tint and the shape; these values are needed for the call and then
  // dropped.
  RenderIds::Id skin = RenderIds::None, animation = RenderIds::None;
  float time = 0.0f, length = 0.0f;
  const Pose pose = PoseOf(skeleton, skin, animation, time, length);
  item.color *= pose.tint;
  glm::vec2 centre(0.0f);
  // A quarter of each of the four corners adds up to the centre.
  for (const glm::vec2& c : item.corners) centre += c * 0.25f;
  const float a = glm::radians(pose.turn), cs = std::cos(a), sn = std::sin(a);
  glm::vec2 lo(std::numeric_limits<float>::max()), hi(std::numeric_limits<float>::lowest());
  for (glm::vec2& c : item.corners) {
    const glm::vec2 d = (c - centre) * pose.scale;
    c = centre + glm::vec2(d.x * cs - d.y * sn, d.x * sn + d.y * cs);
    lo = glm::min(lo, c);
    hi = glm::max(hi, c);
  }
  // The rectangle becomes the upright box around the moved corners: a 100 x 100 square turned by
  // 45 degrees gets one about 141 wide.
  item.rect = {lo.x, lo.y, hi.x - lo.x, hi.y - lo.y};
}

void ExtractUi(RenderList& out, std::vector<Graphic*>& graphics, const RenderRegistry& registry) {
  UiSystem::GraphicsInDrawOrder(graphics);
  for (const Graphic* g : graphics) {
    const RectTransform* rt = g->rectTransform();
    if (!rt) continue;
    UiItem u;
    const Rect r = rt->screenRect();
    u.rect = {r.min.x, r.min.y, r.width(), r.height()};
    u.corners = rt->screenCorners();
    u.color = g->effectiveColor();
    u.canvasOrder = g->canvasSortingOrder();
    if (const Canvas* canvas = g->canvas()) {
      const Canvas* root = canvas->sortingCanvas();
      if (const Camera* cam = root ? root->worldCamera() : nullptr) {
        for (std::size_t k = 0; k < out.cameras.size(); ++k) {
          // Matched by object id against this frame's cameras. If the canvas's camera is not
          // drawing, the item keeps its default camera value.
          if (out.cameras[k].objectId == cam->gameObject().id()) u.camera = static_cast<int>(k);
        }
      }
    }
    u.objectId = g->gameObject().id();
    if (const auto* image = dynamic_cast<const Image*>(g)) {
      u.kind = UiKind::Image;
      u.sprite = RenderIds::Of(image->activeSprite());
      u.preserveAspect = image->preserveAspect();
      // Runs after the corners and colour are filled in, since it changes them in place.
      if (const SkeletonAnimation* skeleton = registry.SkeletonOn(u.objectId)) PoseUiFromSkeleton(*skeleton, u);
    } else if (const auto* text = dynamic_cast<const Text*>(g)) {
      u.kind = UiKind::Text;
      // All texts share one string, and the offset is taken before appending: "Hi" then "Score"
      // get offsets 0 and 2, lengths 2 and 5. Lengths count bytes, not characters.
      u.textOffset = static_cast<std::uint32_t>(out.text.size());
      u.textLength = static_cast<std::uint32_t>(text->text().size());
      out.text += text->text();
      // Scaled to screen pixels: size 20 at a vertical scale of 1.5 becomes 30.
      u.fontSize = static_cast<float>(text->fontSize()) * rt->screenScale().y;
      u.alignment = text->alignment();
      u.bold = text->bold();
    } else {
      // Any other kind of graphic is left out of the list.
      continue;
    }
    out.ui.push_back(u);
  }
}

}  // namespace

// Clearing the vectors keeps their capacity, so a list reused each frame soon stops allocating.
void RenderList::Clear() {
  frame = 0;
  screenWidth = screenHeight = 0;
  cameras.clear();
  items.clear();
  ui.clear();
  text.clear();
}

namespace Render {

// Hands back the previous backend, so a caller can put it back later. Passing null stops drawing.
std::shared_ptr<RenderBackend> SetBackend(std::shared_ptr<RenderBackend> backend) {
  RenderState& s = State();
  std::shared_ptr<RenderBackend> previous = std::move(s.backend);
  s.backend = std::move(backend);
  return previous;
}

RenderBackend* Backend() { return Engine::HasCurrent() ? State().backend.get() : nullptr; }

// Refers to the module's own list, which the next drawn frame overwrites.
const RenderList& LastList() { return State().list; }

void Extract(RenderList& out) {
  Engine& engine = Engine::Current();
  RenderState& s = State();
  out.Clear();
  out.frame = engine.clock().frameCount;
  out.screenWidth = Screen::width();
  out.screenHeight = Screen::height();

  // From here s.cameras and out.cameras run in parallel: the same index means the same camera,
  // which the far plane lookup below needs.
  CollectCameras(s.cameras);
  for (const Camera* c : s.cameras) {
    CameraItem ci;
    ci.view = c->ViewMatrix();
    ci.projection = c->ProjectionMatrix();
    ci.position = c->transform().position();
    ci.viewport = c->pixelRect();
    ci.clear = c->clearFlags();
    ci.clearColor = c->backgroundColor();
    ci.depth = c->depth();
    ci.cullingMask = c->cullingMask();
    ci.objectId = c->gameObject().id();
    out.cameras.push_back(ci);
  }

  const RenderRegistry& registry = RenderRegistry::Of(engine);
  for (const Renderer* r : registry.renderers()) {
    if (!r->IsDrawn() || r->assetId() == RenderIds::None) continue;
    const GameObject& object = r->gameObject();
    if (object.IsDestroyed()) continue;
    // An unknown layer name gives -1, which no mask contains, so the object is skipped below.
    const int layer = Layers::NameToLayer(object.layer());
    bool seen = false;
    for (const CameraItem& ci : out.cameras) seen = seen || ci.cullingMask.Contains(layer);
    if (!seen) continue;

    DrawItem item;
    item.kind = r->kind();
    item.asset = r->assetId();
    const std::shared_ptr<const Material> material = r->material();
    item.shader = material->shaderId();
    item.blended = r->IsBlended();
    item.lit = r->kind() == DrawKind::Mesh && material->traits().lit;
    item.layer = static_cast<std::uint8_t>(std::clamp(layer, 0, Layers::Count - 1));
    item.sortingOrder = r->sortingOrder();
    item.world = object.transform().LocalToWorld();
    item.color = r->FinalColor();
    item.objectId = object.id();
    if (item.kind == DrawKind::Sprite) {
      if (const SkeletonAnimation* skeleton = registry.SkeletonOn(object.id())) PoseFromSkeleton(*skeleton, item);
    }
    // Taken after the skeleton's pose. Depth is measured at the object's origin, not at its
    // nearest point.
    const glm::vec3 origin(item.world[3]);
    // The item is copied once per camera that sees it, with only the camera, key and sequence
    // changed.
    for (std::size_t rank = 0; rank < out.cameras.size(); ++rank) {
      const CameraItem& ci = out.cameras[rank];
      if (!ci.cullingMask.Contains(layer)) continue;
      item.camera = static_cast<std::uint16_t>(rank);
      const float viewDepth = (ci.view * glm::vec4(origin, 1.0f)).z;
      item.sortKey = SortKey(rank, item, viewDepth, s.cameras[rank]->farClipPlane());
      item.sequence = RenderRegistry::WakeOrder(*r);
      out.items.push_back(item);
    }
  }
  std::sort(out.items.begin(), out.items.end(), [](const DrawItem& a, const DrawItem& b) {
    // std::sort may reorder equals, so the wake order settles ties and keeps the picture steady
    // from frame to frame.
    return a.sortKey != b.sortKey ? a.sortKey < b.sortKey : a.sequence < b.sequence;
  });
  // Comes after the cameras, whose indices the UI items look up.
  ExtractUi(out, s.graphics, registry);
}

}  // namespace Render

std::unique_ptr<Module> CreateRenderModule(Engine&) { return std::make_unique<RenderState>(); }

}  // namespace platform
