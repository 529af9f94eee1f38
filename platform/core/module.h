// The steps of a frame and the engine layers that own one. The engine makes its
// modules when it is built, in the order of platform/core/modules.h, and runs a
// step's module before the systems added to that step.
#pragma once

#include <memory>

namespace platform {

// The steps of a frame, in the order Engine::Tick runs them (see engine.h).
enum class FrameStep { Idle, Clock, Scenes, Input, Update, Sequences, Tween, Layout, Render, EndOfFrame, Destroys };

// An engine layer with a step of its own (scenes, input, tweens, layout, render). Its
// state lives as long as the engine that made it.
class Module {
 public:
  virtual ~Module() = default;
  // The layer's work in its frame step.
  virtual void Step() = 0;
};

}  // namespace platform
