// A steady frame's render list is extracted without allocating: the list keeps its
// storage from frame to frame. Counted by replacing the global allocator in this test
// program (it counts only while a test asks it to).
#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <new>
#include <string>

#include "platform/core/engine.h"
#include "platform/core/routine.h"
#include "platform/render/camera.h"
#include "platform/render/render_list.h"
#include "platform/render/renderer.h"
#include "platform/sdk/skeleton.h"
#include "platform/ui/ui.h"

namespace {
std::atomic<bool> g_counting{false};
std::atomic<long> g_allocations{0};
}  // namespace

// The replacements pair malloc with free; g++ cannot see that through inlining.
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
#endif

void* operator new(std::size_t size) {
  if (g_counting.load(std::memory_order_relaxed)) g_allocations.fetch_add(1, std::memory_order_relaxed);
  if (void* p = std::malloc(size ? size : 1)) return p;
  throw std::bad_alloc();
}
// The library's temporary buffers come from the nothrow form and go back through the
// plain delete above, so it must come from the same malloc.
void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
  if (g_counting.load(std::memory_order_relaxed)) g_allocations.fetch_add(1, std::memory_order_relaxed);
  return std::malloc(size ? size : 1);
}
void operator delete(void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }

namespace {

using namespace platform;

// A board of boxes and decals, a posed splash and a column of captioned buttons.
void BuildScene(Engine& engine) {
  engine.CreateObject("cam")->AddComponent<Camera>(true)->transform().SetLocalPosition({0, 5, -10});
  for (int i = 0; i < 200; ++i) {
    GameObject* o = engine.CreateObject("piece");
    o->transform().SetLocalPosition({i % 20, 0, i / 20});
    o->AddComponent<MeshRenderer>("cube");
    o->AddComponent<SpriteRenderer>("tile_layer")->material()->SetFloat(kAlphaProperty, 0.5f);
  }
  auto data = std::make_shared<SkeletonData>();
  data->animations = {{"burst", 1.0f}};
  data->looks["burst"] = {.scaleFrom = 0.5f};
  GameObject* fx = engine.CreateObject("splash");
  fx->AddComponent<SpriteRenderer>("paint_splash");
  fx->AddComponent<SkeletonAnimation>(data)->state().SetAnimation(0, "burst", false);

  GameObject* canvas = engine.CreateObject("canvas");
  canvas->AddComponent<Canvas>();
  for (int i = 0; i < 20; ++i) {
    GameObject* o = engine.CreateObject("label", canvas);
    o->AddComponent<RectTransform>()->Place({0.5f, 0.5f}, {100, 40}, {0, i * 40.0f});
    o->AddComponent<Image>("ui/button");
    GameObject* t = engine.CreateObject("text", o);
    t->AddComponent<RectTransform>()->Stretch();
    t->AddComponent<Text>("a caption long enough to need the heap " + std::to_string(i));
  }
  UiSystem::LayoutNow();
}

TEST(RenderAllocationTest, ASteadyFrameExtractsWithoutAllocating) {
  Engine engine;
  BuildScene(engine);
  RenderList list;
  Render::Extract(list);  // the first frames size the list
  Render::Extract(list);
  g_allocations = 0;
  g_counting = true;
  for (int frame = 0; frame < 10; ++frame) Render::Extract(list);
  g_counting = false;
  EXPECT_EQ(g_allocations.load(), 0);
  EXPECT_EQ(list.items.size(), 401u);
  EXPECT_EQ(list.ui.size(), 40u);
}

class NullBackend final : public RenderBackend {
 public:
  void Draw(const RenderList& list) override { items = list.items.size(); }
  std::size_t items = 0;
};

Routine Forever(int& ticks) {
  for (;;) {
    ++ticks;
    co_yield WaitForNextFrame{};
  }
}

// The whole frame: systems, updates, a running sequence, clips, layout and the render
// step each keep their snapshots' storage between frames.
TEST(RenderAllocationTest, ASteadyEngineFrameAllocatesNothing) {
  Engine engine;
  BuildScene(engine);
  auto backend = std::make_shared<NullBackend>();
  const auto previous = Render::SetBackend(backend);
  int systemRuns = 0, ticks = 0;
  engine.AddSystem(FrameStep::Tween, [&systemRuns, big = std::string(64, 'x')] { systemRuns += big.size() > 0; });
  engine.CreateObject("runner")->StartCoroutine(Forever(ticks));
  engine.Run(3, 1.0f / 60);
  const int ticksBefore = ticks;
  g_allocations = 0;
  g_counting = true;
  engine.Run(10, 1.0f / 60);
  g_counting = false;
  EXPECT_EQ(g_allocations.load(), 0);
  EXPECT_EQ(systemRuns, 13);
  EXPECT_EQ(ticks - ticksBefore, 10);
  EXPECT_EQ(backend->items, 401u);
  Render::SetBackend(previous);
}

}  // namespace
