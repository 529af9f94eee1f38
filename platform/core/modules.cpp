#include "platform/core/modules.h"

#include "platform/core/engine.h"

namespace platform {
namespace {

// A step whose layer has no per-frame work yet; systems added to the step still run.
class EmptyModule final : public Module {
 public:
  void Step() override {}
};

struct ModuleEntry {
  FrameStep step;
  std::unique_ptr<Module> (*create)(Engine&);
};

// The order the engine makes its modules in, whatever game code touches first: a
// layer's state exists from the start, and its step runs before the systems added to
// that step. Frame order is FrameStep's; this list follows it.
constexpr ModuleEntry kModules[] = {
    {FrameStep::Scenes, CreateSceneModule}, {FrameStep::Input, CreateInputModule},
    {FrameStep::Tween, CreateTweenModule},  {FrameStep::Layout, CreateLayoutModule},
    {FrameStep::Render, CreateRenderModule},
};

}  // namespace

std::unique_ptr<Module> CreateLayoutModule(Engine&) { return std::make_unique<EmptyModule>(); }

void Engine::CreateModules() {
  for (const ModuleEntry& entry : kModules) _modules.push_back({entry.step, entry.create(*this)});
}

}  // namespace platform
