// The whole road of a level file, headless: arbitrary bytes served as a level
// resource, loaded by the level service, built into a board by the game controller,
// then swiped once in each direction. Only the game's own errors may stop it (and the
// controller's "no start point"); anything else (another exception, a sanitizer
// report, a hang, a huge allocation) is a finding.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>

#include "app/g.h"
#include "audio/audio_player.h"
#include "gameplay/game_controller.h"
#include "gameplay/gameplay_rig.h"
#include "levels/data_service.h"
#include "levels/x_random.h"
#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/data/prefs.h"
#include "platform/data/resources.h"
#include "platform/input/input.h"
#include "platform/render/screen.h"
#include "util/errors.h"
#include "quiet_log.h"

namespace {

// Serves the current input as every level.
class InputLevel : public platform::ResourceProvider {
 public:
  std::optional<std::string> LoadText(std::string_view path) override {
    if (path.rfind("Levels/", 0) != 0) return std::nullopt;
    return text;
  }
  std::string text;
};

struct World {
  World() {
    fuzzing::SilenceLog();
    platform::Resources::SetProvider(level);
    platform::Screen::SetSize(1080, 1920, 420);
    platform::GameObject* audioObject = engine.CreateObject("AudioPlayer");
    auto* audio = audioObject->AddComponent<AudioPlayer>();
    audio->Init();
    audio->Ready({}, {});
    G::SetAudioPlayer(audio);
    rig = Gameplay::MakeGameplayRig();
    rig.Controller->Setup();
  }
  std::shared_ptr<InputLevel> level = std::make_shared<InputLevel>();
  platform::Engine engine;
  Gameplay::GameplayRig rig;
};

constexpr float kStep = 1.0f / 60.0f;

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static World world;
  world.level->text.assign(reinterpret_cast<const char*>(data), size);
  // A fresh service and store each time: nothing cached from the last input.
  G::SetDataService(std::make_shared<Data::DataService>());
  platform::PlayerPrefs::UseMemory();
  Utils::XRandom::Seed(1);
  Gameplay::GameController& game = *world.rig.Controller;
  try {
    game.Restart();
  } catch (const Utils::GameError&) {
  } catch (const std::logic_error& e) {
    if (std::string_view(e.what()).find("has no start point") == std::string_view::npos) throw;
  }
  world.engine.Tick(kStep);
  if (game.State() == Gameplay::GameController::GameState::Running) {
    const glm::vec2 from(540.0f, 960.0f);
    for (const glm::vec2 dir : {glm::vec2(0, 1), glm::vec2(1, 0), glm::vec2(0, -1), glm::vec2(-1, 0)}) {
      platform::Input::Feed().Drag(0, from, from + dir * 160.0f, 3);
      world.engine.RunUntil([&] { return game.State() == Gameplay::GameController::GameState::Running; }, 120,
                            kStep);
    }
  }
  return 0;
}
