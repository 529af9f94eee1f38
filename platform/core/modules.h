// The engine's modules. Each layer defines its factory beside its own code and reaches
// its state through Engine::ModuleAt<T>(step); the table in modules.cpp gives the
// order the engine makes them in. A new layer with a step of its own adds its factory
// here and to that table.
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
