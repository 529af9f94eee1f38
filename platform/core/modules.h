// The engine's modules. Each layer defines its factory beside its own code; the table
// in modules.cpp gives the order the engine makes them in. A layer that grows
// per-frame work of its own (UI layout, the render list) replaces its placeholder
// factory and reaches its state through Engine::ModuleAt<T>(step).
#pragma once

#include <memory>

#include "platform/core/module.h"

namespace platform {

class Engine;

std::unique_ptr<Module> CreateSceneModule(Engine& engine);   // platform/core/scene.cpp
std::unique_ptr<Module> CreateInputModule(Engine& engine);   // platform/input/input.cpp
std::unique_ptr<Module> CreateTweenModule(Engine& engine);   // platform/tween/tween.cpp
std::unique_ptr<Module> CreateLayoutModule(Engine& engine);  // platform/ui/ui_system.cpp
std::unique_ptr<Module> CreateRenderModule(Engine& engine);  // platform/render/render_list.cpp

}  // namespace platform
