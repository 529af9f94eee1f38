#include "platform/core/modules.h"

#include "platform/core/engine.h"

namespace platform {
namespace {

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

void Engine::CreateModules() {
  for (const ModuleEntry& entry : kModules) _modules.push_back({entry.step, entry.create(*this)});
}

}  // namespace platform
