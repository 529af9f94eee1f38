/*
 * Resolves UI rectangles to screen pixels and works out the order graphics are drawn in. Layout
 * goes top-down: a root canvas yields a UiFrame, and each rectangle turns its parent's frame into
 * the one its children get. Drawing order comes from a separate walk that gathers graphics into
 * one batch per sorting canvas, then sorts the batches. That walk skips graphics whose rectangle
 * is unresolved, so a new element needs a layout before it appears.
 */
#include "platform/ui/ui_system.h"

#include <algorithm>
#include <cmath>
#include <deque>

#include "platform/core/engine.h"
#include "platform/core/modules.h"
#include "platform/core/scratch.h"
#include "platform/render/screen.h"
#include "platform/ui/canvas.h"
#include "platform/ui/clip_player.h"
#include "platform/ui/event_system.h"
#include "platform/ui/graphic.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/selectable.h"
#include "platform/ui/ui_registry.h"

namespace platform {

namespace {

// The UI layer's module: the layout step is its own; it adds the event system's
// dispatch right after the input snapshot and the clip players' advance after the
// tweens when the engine is built, ahead of any system game code adds to those steps.
class UiModule final : public Module {
 public:
  explicit UiModule(Engine& engine);
  void Step() override { UiSystem::LayoutNow(); }
  UiRegistry registry;
};

}  // namespace

UiRegistry& CurrentUiRegistry() { return Engine::Current().ModuleAt<UiModule>(FrameStep::Layout).registry; }

// The parent's resolved space, as its children see it.
struct UiFrame {
  Rect rect;             // parent-local, relative to the parent's pivot
  glm::mat3 matrix{1.0f};  // parent-local units to screen pixels
  float rotation = 0.0f;   // degrees
  glm::vec2 scale{1.0f};
};

struct UiLayout {
  // Frame 0 is stamped as 1, because IsResolved reads a stamp of 0 as never laid out.
  static std::uint64_t Stamp() { return std::max<std::uint64_t>(1, Engine::Current().clock().frameCount); }

  static glm::mat3 Translate(const glm::vec2& t) {
    glm::mat3 m(1.0f);
    m[2] = glm::vec3(t, 1.0f);
    return m;
  }
  static glm::mat3 Scale(const glm::vec2& s) {
    glm::mat3 m(1.0f);
    m[0][0] = s.x;
    m[1][1] = s.y;
    return m;
  }
  static glm::mat3 Rotate(float radians) {
    glm::mat3 m(1.0f);
    const float c = std::cos(radians), s = std::sin(radians);
    m[0][0] = c;
    m[0][1] = s;
    m[1][0] = -s;
    m[1][1] = c;
    return m;
  }

  // Needs rt._rect set beforehand, since it puts that rectangle's corners through the matrix. The
  // first corner seeds lo and hi; starting them from zero would stretch the box to the screen's
  // origin.
  static void Finish(RectTransform& rt, const glm::mat3& m, float rotation, const glm::vec2& scale) {
    rt._screenMatrix = m;
    rt._screenRotation = rotation;
    rt._screenScale = scale;
    const Rect& r = rt._rect;
    const glm::vec2 local[4] = {r.min, {r.min.x, r.max.y}, r.max, {r.max.x, r.min.y}};
    glm::vec2 lo(0.0f), hi(0.0f);
    for (int i = 0; i < 4; ++i) {
      const glm::vec3 p = m * glm::vec3(local[i], 1.0f);
      rt._corners[static_cast<std::size_t>(i)] = glm::vec2(p);
      lo = i == 0 ? glm::vec2(p) : glm::min(lo, glm::vec2(p));
      hi = i == 0 ? glm::vec2(p) : glm::max(hi, glm::vec2(p));
    }
    rt._screenRect = {lo, hi};
    rt._resolvedFrame = Stamp();
  }

  // A root canvas covers the screen.
  static UiFrame ResolveRoot(Canvas& canvas) {
    // On a 1080 by 1920 screen with scale factor 2 the canvas measures 540 by 960 units, from
    // (-270, -480) to (270, 480), and the matrix takes (0, 0) to pixel (540, 960).
    const glm::vec2 screen(static_cast<float>(Screen::width()), static_cast<float>(Screen::height()));
    const float sf = canvas.scaleFactor();
    const glm::vec2 size = screen / sf;
    UiFrame f;
    f.rect = {-size * 0.5f, size * 0.5f};
    f.matrix = Translate(screen * 0.5f) * Scale(glm::vec2(sf));
    f.scale = glm::vec2(sf);
    // The canvas object's own rectangle is overwritten on every resolve, so values set on it by
    // hand do not last.
    if (auto* rt = canvas.gameObject().GetComponent<RectTransform>()) {
      rt->_anchorMin = rt->_anchorMax = glm::vec2(0.0f);
      rt->_pivot = glm::vec2(0.5f);
      rt->_sizeDelta = size;
      rt->_anchoredPosition = size * 0.5f;
      rt->_anchorReference = glm::vec2(0.0f);
      rt->_rect = f.rect;
      Finish(*rt, f.matrix, 0.0f, f.scale);
    }
    return f;
  }

  static UiFrame ScreenFrame() {
    UiFrame f;
    f.rect = {glm::vec2(0.0f), glm::vec2(static_cast<float>(Screen::width()), static_cast<float>(Screen::height()))};
    return f;
  }

  static UiFrame ResolveOne(RectTransform& rt, const UiFrame& parent) {
    const Rect& pr = parent.rect;
    // Along x, with a parent from -200 to 200, anchors 0 and 1, sizeDelta -20 and pivot 0.5: the
    // size is 400 - 20 = 380, ref is 0 and the rectangle runs from -190 to 190.
    const glm::vec2 aMin = pr.min + pr.size() * rt._anchorMin;
    const glm::vec2 aMax = pr.min + pr.size() * rt._anchorMax;
    const glm::vec2 size = (aMax - aMin) + rt._sizeDelta;
    const glm::vec2 ref = aMin + (aMax - aMin) * rt._pivot;
    Transform& t = rt.transform();
    const glm::vec3 local = t.localPosition();
    // The comparison is exact: x and y equal to what was last written mean nobody moved the
    // Transform, and anchoredPosition decides. Otherwise the Transform wins: moved to 180 with ref
    // 200, anchoredPosition becomes -20.
    if (glm::vec2(local) != rt._writtenLocal) rt._anchoredPosition = glm::vec2(local) - ref;
    const glm::vec2 pos = ref + rt._anchoredPosition;
    t.SetLocalPosition(glm::vec3(pos, local.z));
    rt._writtenLocal = pos;
    rt._anchorReference = ref;
    rt._rect = {-size * rt._pivot, size * (glm::vec2(1.0f) - rt._pivot)};

    const glm::vec3 xAxis = t.localRotation() * glm::vec3(1.0f, 0.0f, 0.0f);
    const float turn = std::atan2(xAxis.y, xAxis.x);
    const glm::vec2 scale(t.localScale());
    UiFrame f;
    f.rect = rt._rect;
    // Read from the right: scale, turn, move to the pivot's place in the parent, then the parent's
    // own mapping. The pivot is at zero in rt._rect, so scaling and turning leave it where it is.
    f.matrix = parent.matrix * Translate(pos) * Rotate(turn) * Scale(scale);
    f.rotation = parent.rotation + glm::degrees(turn);
    f.scale = parent.scale * scale;
    Finish(rt, f.matrix, f.rotation, f.scale);
    return f;
  }

  // Resolves `object` (when it has a rectangle) and, when `recurse`, its active subtree.
  static void Walk(GameObject& object, const UiFrame& parent) {
    // An object without a RectTransform hands its parent's frame on unchanged, so its own
    // Transform has no effect on the rectangles below it.
    UiFrame here = parent;
    if (auto* rt = object.GetComponent<RectTransform>()) here = ResolveOne(*rt, parent);
    for (const auto& c : object.components()) {
      if (auto* s = dynamic_cast<Selectable*>(c.get())) s->RefreshLook();
    }
    Scratch<GameObject*> kids(object.children());
    for (GameObject* child : kids) {
      if (child->activeInHierarchy()) Walk(*child, here);
    }
  }

  // Searches down through plain objects to the first canvas. Below that Walk takes over, and it
  // treats a nested canvas as an ordinary rectangle.
  static void WalkRoot(GameObject& object) {
    if (!object.activeInHierarchy()) return;
    if (auto* canvas = object.GetComponent<Canvas>()) {
      const UiFrame f = ResolveRoot(*canvas);
      for (const auto& c : object.components()) {
        if (auto* s = dynamic_cast<Selectable*>(c.get())) s->RefreshLook();
      }
      Scratch<GameObject*> kids(object.children());
      for (GameObject* child : kids) {
        if (child->activeInHierarchy()) Walk(*child, f);
      }
      return;
    }
    Scratch<GameObject*> kids(object.children());
    for (GameObject* child : kids) WalkRoot(*child);
  }

  // Resolves the chain from the root canvas (or the screen) down to `target`.
  static void ResolveChain(RectTransform& target) {
    // Siblings and children of the chain are not visited and keep the values of their last layout.
    std::vector<GameObject*> chain;
    for (GameObject* o = &target.gameObject(); o; o = o->parent()) chain.push_back(o);
    std::reverse(chain.begin(), chain.end());
    // Start from the outermost canvas on the chain.
    std::size_t start = chain.size();
    for (std::size_t i = 0; i < chain.size(); ++i) {
      if (chain[i]->GetComponent<Canvas>()) {
        start = i;
        break;
      }
    }
    UiFrame f = ScreenFrame();
    std::size_t i = 0;
    if (start < chain.size()) {
      f = ResolveRoot(*chain[start]->GetComponent<Canvas>());
      i = start + 1;
    }
    for (; i < chain.size(); ++i) {
      if (auto* rt = chain[i]->GetComponent<RectTransform>()) f = ResolveOne(*rt, f);
    }
  }
};

namespace {

struct Batch {
  Canvas* canvas;
  int order;
  std::vector<Graphic*> items;
};

// The walk's storage, kept between frames so a steady UI sorts without allocating. The
// walk runs no component code, so the tree cannot change under it.
struct BatchScratch {
  std::vector<Batch> batches;  // the first `used` are this walk's
  std::size_t used = 0;
  std::vector<std::pair<int, std::size_t>> order;  // (sorting order, batch): sorts stably

  // Returns an index rather than a pointer, because push_back can move the batches when a nested
  // canvas opens another. Clearing keeps the capacity of `items` for the next frame.
  std::size_t Open(Canvas* canvas) {
    if (used == batches.size()) batches.push_back({});
    Batch& b = batches[used];
    b.canvas = canvas;
    b.order = canvas->sortingOrder();
    b.items.clear();
    return used++;
  }
};

constexpr std::size_t kNoBatch = static_cast<std::size_t>(-1);

// `current` is passed by value, so a nested canvas that opens a batch affects its own subtree,
// while its siblings go on filling the outer one.
void CollectGraphics(GameObject& object, BatchScratch& scratch, std::size_t current) {
  if (!object.activeInHierarchy()) return;
  if (auto* canvas = object.GetComponent<Canvas>()) {
    // A disabled canvas hides everything below it, including nested canvases that sort on their
    // own.
    if (!canvas->enabled()) return;
    if (current == kNoBatch || canvas->overrideSorting()) current = scratch.Open(canvas);
  }
  if (current != kNoBatch) {
    for (const auto& c : object.components()) {
      auto* g = dynamic_cast<Graphic*>(c.get());
      if (g && g->enabled() && g->rectTransform() && g->rectTransform()->IsResolved()) {
        scratch.batches[current].items.push_back(g);
      }
    }
  }
  for (GameObject* child : object.children()) CollectGraphics(*child, scratch, current);
}

// The batches of the current engine back to front, in `scratch.order`.
BatchScratch& SortedBatches() {
  // Shared by all callers and refilled on each call, so a result has to be read before the next
  // call.
  static BatchScratch scratch;
  scratch.used = 0;
  for (GameObject* root : Engine::Current().roots()) CollectGraphics(*root, scratch, kNoBatch);
  scratch.order.clear();
  for (std::size_t i = 0; i < scratch.used; ++i) scratch.order.emplace_back(scratch.batches[i].order, i);
  // Pairs compare by sorting order, then by index, and no index repeats, so plain std::sort keeps
  // ties in tree order: (5,0), (0,1), (0,2) become (0,1), (0,2), (5,0).
  std::sort(scratch.order.begin(), scratch.order.end());
  return scratch;
}

void AdvanceClips() {
  auto& players = CurrentUiRegistry().clipPlayers;
  // Dead references are dropped before the pass; the null check in the loop covers a player that
  // dies while the pass is running.
  players.erase(std::remove_if(players.begin(), players.end(), [](const auto& p) { return !p.IsAlive(); }),
                players.end());
  Scratch<ObjectRef<ClipPlayer>> snapshot(players);
  for (const auto& ref : snapshot) {
    ClipPlayer* p = ref.get();
    if (!p || !p->isActiveAndEnabled()) continue;
    p->Advance(p->ignoreTimeScale() ? Time::unscaledDeltaTime() : Time::deltaTime());
  }
}

}  // namespace

UiModule::UiModule(Engine& engine) {
  engine.AddSystem(FrameStep::Input, [] {
    if (EventSystem* es = EventSystem::current()) es->Process();
  });
  engine.AddSystem(FrameStep::Tween, [] { AdvanceClips(); });
}

std::unique_ptr<Module> CreateLayoutModule(Engine& engine) { return std::make_unique<UiModule>(engine); }

namespace UiSystem {

void LayoutNow() {
  Scratch<GameObject*> roots(Engine::Current().roots());
  for (GameObject* root : roots) UiLayout::WalkRoot(*root);
}

void GraphicsInDrawOrder(std::vector<Graphic*>& out) {
  out.clear();
  const BatchScratch& s = SortedBatches();
  for (const auto& [order, i] : s.order) out.insert(out.end(), s.batches[i].items.begin(), s.batches[i].items.end());
}

std::vector<Graphic*> GraphicsInDrawOrder() {
  std::vector<Graphic*> out;
  GraphicsInDrawOrder(out);
  return out;
}

std::vector<Canvas*> SortingCanvasesInDrawOrder() {
  std::vector<Canvas*> out;
  const BatchScratch& s = SortedBatches();
  for (const auto& [order, i] : s.order) out.push_back(s.batches[i].canvas);
  return out;
}

}  // namespace UiSystem

// RectTransform members that need the layout.
void RectTransform::Resolve() { UiLayout::ResolveChain(*this); }

glm::vec2 RectTransform::LocalPositionNow() {
  // Resolving brings the anchor point up to date and also takes over a position that someone else
  // wrote to the Transform.
  Resolve();
  return _anchorReference + _anchoredPosition;
}

}  // namespace platform
