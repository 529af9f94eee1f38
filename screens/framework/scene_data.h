// What a screen is opened with: the command the scene manager keeps for a scene until
// that scene's controller has registered, and the parameters handed to the screen.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>

#include <glm/glm.hpp>

#include "screens/framework/scene_type.h"

namespace ZZ {

class Controller;

// Called with the controller a notification concerns.
using CallbackDelegate = std::function<void(Controller*)>;

// Parameters and callbacks passed to a screen. Screens derive from it for their own
// parameters. Shared: the caller, the pending command and the open screen all hold it.
class Data {
 public:
  Data() = default;
  Data(CallbackDelegate onShown, CallbackDelegate onHidden)
      : OnShown(std::move(onShown)), OnHidden(std::move(onHidden)) {}
  virtual ~Data() = default;

  CallbackDelegate OnShown;   // after the screen's own shown notification; may be empty
  CallbackDelegate OnHidden;  // after the screen's own hidden notification; may be empty
};

using DataPtr = std::shared_ptr<Data>;

// One command for one screen. Copied, never shared; the default value (all zero) is
// the no-command value.
struct SceneData {
  SceneData() = default;
  SceneData(ZZ::SceneType sceneType, const glm::vec3& position, DataPtr data, bool hasAnimation, std::int32_t minDepth,
            bool inStack)
      : Position(position),
        Data(std::move(data)),
        HasAnimation(hasAnimation),
        SceneType(sceneType),
        MinDepth(minDepth),
        InStack(inStack) {}

  glm::vec3 Position{0.0f};  // world position of the screen's root when executed
  DataPtr Data;               // may be null
  bool HasAnimation = false;  // play the screen's show animation
  ZZ::SceneType SceneType = ZZ::SceneType::DEFAULT;
  std::int32_t MinDepth = 0;  // lowest sorting order given to the screen's canvases
  bool InStack = false;       // push the controller onto the screen stack
};

}  // namespace ZZ
