#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "app/constants.h"
#include "app/g.h"
#include "audio/audio_player.h"
#include "gameplay/board/map_builder.h"
#include "gameplay/box.h"
#include "gameplay/game_controller.h"
#include "gameplay/gameplay_rig.h"
#include "gameplay/tile.h"
#include "levels/data_service.h"
#include "levels/player_pref_helper.h"
#include "levels/x_random.h"
#include "platform/audio/audio.h"
#include "platform/audio/audio_log.h"
#include "platform/core/engine.h"
#include "platform/sdk/game_analytics.h"
#include "platform/sdk/haptics.h"
#include "platform/input/input.h"
#include "platform/data/prefs.h"
#include "platform/data/resources.h"
#include "platform/render/screen.h"

using namespace platform;
using Gameplay::GameController;

namespace {

// Levels drawn as text: '#' floor, 'S' the start cell (floor), '.' no floor.
std::string LevelText(const std::vector<std::string>& rows) {
  const int h = static_cast<int>(rows.size());
  const int w = static_cast<int>(rows[0].size());
  std::string data;
  std::string objects;
  for (int r = 0; r < h; ++r) {
    for (int c = 0; c < w; ++c) {
      const char ch = rows[static_cast<std::size_t>(r)][static_cast<std::size_t>(c)];
      if (!data.empty()) data += ',';
      data += ch == '.' ? '0' : '1';
      if (ch == 'S') {
        objects = "{\"x\":" + std::to_string(64 * c) + ",\"y\":" + std::to_string(64 * (r + 1)) +
                  ",\"width\":64,\"height\":64,\"properties\":[{\"name\":\"type\",\"value\":\"start_point\"}]}";
      }
    }
  }
  return "{\"width\":" + std::to_string(w) + ",\"height\":" + std::to_string(h) +
         ",\"tilewidth\":64,\"tileheight\":64,\"layers\":[{\"name\":\"board\",\"data\":[" + data +
         "]},{\"name\":\"main\",\"objects\":[" + objects + "]}]}";
}

class MemoryLevels : public ResourceProvider {
 public:
  std::map<std::string, std::string> files;
  std::optional<std::string> LoadText(std::string_view path) override {
    auto it = files.find(std::string(path));
    if (it == files.end()) return std::nullopt;
    return it->second;
  }
};

class GameControllerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    PlayerPrefs::UseMemory();
    Utils::XRandom::Seed(7);
    GameAnalytics::ClearSent();
    Screen::SetSize(1080, 1920, 420);
    auto levels = std::make_shared<MemoryLevels>();
    // One roll up paints all three cells.
    levels->files["Levels/level_easy_1"] = LevelText({"#", "#", "S"});
    levels->files["Levels/level_easy_2"] = LevelText({"S##"});
    // Up, Down, Down: the middle roll goes back over painted cells.
    levels->files["Levels/level_easy_3"] = LevelText({"#", "#", "S", "#", "#"});
    previous = Resources::SetProvider(levels);
    G::SetDataService(std::make_shared<Data::DataService>());
    GameObject* audio = engine.CreateObject("AudioPlayer");
    auto* player = audio->AddComponent<AudioPlayer>();
    player->Init();
    std::vector<AudioPlayer::AudioClipData> clips;
    for (const char* id : {"flip_sfx_final", "finish_level_sfx"}) clips.push_back({AudioClip::Silent(id, 0.2f), id});
    player->Ready(clips, {});
    G::SetAudioPlayer(player);
    rig = Gameplay::MakeGameplayRig();
    controller = rig.Controller;
    controller->OnGameComplete.Add([this] { ++completions; });
    controller->OnGameStart.Add([this] { ++starts; });
    controller->Setup();
  }
  void TearDown() override {
    Resources::SetProvider(previous);
    G::Reset();
  }

  void StartLevel(const std::string& name) {
    if (!name.empty()) Data::PlayerPrefHelper::SetCurrentLevelMapId(name);
    controller->Init();
    engine.Tick(kStep);
  }

  // A quick flick in screen space, then frames until the controller reads input again.
  void Swipe(glm::vec2 dir) {
    const glm::vec2 from(540, 960);
    Input::Feed().Drag(0, from, from + dir * 150.0f, 2);
    engine.Run(4, kStep);
    engine.RunUntil([&] { return controller->State() == GameController::GameState::Running; }, 120, kStep);
  }

  int PaintedTiles() const {
    int painted = 0;
    const auto& grid = controller->GridTiles();
    for (int y = 0; y < grid.rows(); ++y) {
      for (int x = 0; x < grid.columns(); ++x) painted += grid[y][x] && grid[y][x]->IsCollected();
    }
    return painted;
  }

  static constexpr float kStep = 1.0f / 60.0f;
  static inline const glm::vec2 kUp{0, 1}, kDown{0, -1}, kLeft{-1, 0};
  Engine engine;
  std::shared_ptr<ResourceProvider> previous;
  Gameplay::GameplayRig rig;
  GameController* controller = nullptr;
  int completions = 0;
  int starts = 0;
};

TEST_F(GameControllerTest, FreshStartPlaysTheFirstLevelAndASolvedLevelStoresTheNext) {
  StartLevel("");
  EXPECT_EQ(Data::PlayerPrefHelper::GetCurrentLevelMapId(), "level_easy_1");
  EXPECT_EQ(controller->State(), GameController::GameState::Running);
  EXPECT_EQ(starts, 1);
  EXPECT_EQ(PaintedTiles(), 1);  // the start tile

  Haptics::ClearImpacts();
  Input::Feed().Drag(0, {540, 900}, {540, 1100}, 2);
  ASSERT_TRUE(engine.RunUntil([&] { return completions == 1; }, 200, kStep));
  EXPECT_EQ(PaintedTiles(), 3);
  // The roll's last step, then three pulses 0.1 s apart, the last one with completion.
  const auto& impacts = Haptics::Impacts();
  ASSERT_EQ(impacts.size(), 4u);
  EXPECT_EQ(impacts[2].frame - impacts[1].frame, 6u);
  EXPECT_EQ(impacts[3].frame - impacts[2].frame, 6u);
  EXPECT_EQ(impacts[3].frame, Time::frameCount());

  EXPECT_EQ(Data::PlayerPrefHelper::GetCurrentLevel(), 2);
  EXPECT_EQ(Data::PlayerPrefHelper::GetCurrentLevelMapId(), "level_easy_2");
  const auto& sent = GameAnalytics::Sent();
  ASSERT_EQ(sent.size(), 2u);
  EXPECT_EQ(sent[0].status, GAProgressionStatus::Start);
  EXPECT_EQ(sent[1].status, GAProgressionStatus::Complete);
  EXPECT_EQ(sent[0].progression02, "00001");
  EXPECT_EQ(sent[1].progression02, "00001");  // the level just finished
  EXPECT_EQ(Audio::HeadlessLog().Starts("flip_sfx_final").size(), 1u);
  EXPECT_EQ(Audio::HeadlessLog().Starts("finish_level_sfx").size(), 1u);

  // Solved: the next swipe is not read until the next level starts.
  Swipe(kDown);
  EXPECT_EQ(controller->State(), GameController::GameState::Waiting);
  controller->Restart();
  engine.Tick(kStep);
  EXPECT_EQ(controller->State(), GameController::GameState::Running);
  EXPECT_EQ(controller->MapBuilder->MapWidth(), 3);  // "level_easy_2" is 3 x 1
  EXPECT_EQ(PaintedTiles(), 1);
}

TEST_F(GameControllerTest, RollingBackOverPaintedTilesRepaintsWithoutCompleting) {
  StartLevel("level_easy_3");
  Swipe(kUp);
  EXPECT_EQ(PaintedTiles(), 3);
  Swipe(kDown);  // back onto the start cell, standing
  EXPECT_EQ(PaintedTiles(), 3);
  EXPECT_EQ(completions, 0);
  EXPECT_EQ(controller->State(), GameController::GameState::Running);
  Swipe(kDown);
  EXPECT_EQ(PaintedTiles(), 5);
  EXPECT_TRUE(engine.RunUntil([&] { return completions == 1; }, 60, kStep));
}

TEST_F(GameControllerTest, RefusedSwipeTiltsAndPlaysOn) {
  StartLevel("level_easy_1");
  const glm::vec3 before = controller->Cube()->transform().position();
  Swipe(kLeft);
  EXPECT_EQ(controller->State(), GameController::GameState::Running);
  EXPECT_EQ(controller->Cube()->transform().position(), before);
  EXPECT_EQ(PaintedTiles(), 1);
}

TEST_F(GameControllerTest, RestartDuringARollNeverActsOnTheNewBoard) {
  for (const glm::vec2 dir : {kUp, kLeft}) {  // a roll that would finish the level, and a tilt
    SCOPED_TRACE(dir.x);
    StartLevel("level_easy_1");
    completions = 0;
    Input::Feed().Drag(0, {540, 960}, glm::vec2(540, 960) + dir * 150.0f, 2);
    ASSERT_TRUE(engine.RunUntil([&] { return controller->State() == GameController::GameState::Waiting; }, 10, kStep));
    engine.Run(2, kStep);  // mid-way
    controller->Restart();
    EXPECT_EQ(controller->State(), GameController::GameState::Waiting);
    // The new block must not get the old roll's landing squash.
    float squash = 0;
    for (int i = 0; i < 60; ++i) {
      engine.Tick(kStep);
      squash = std::max(squash, glm::distance(controller->Cube()->transform().localScale(), glm::vec3(1.0f)));
    }
    EXPECT_EQ(squash, 0.0f);
    EXPECT_EQ(completions, 0);
    EXPECT_EQ(PaintedTiles(), 1);
    EXPECT_EQ(Data::PlayerPrefHelper::GetCurrentLevel(), 1);
    EXPECT_EQ(controller->State(), GameController::GameState::Running);
    EXPECT_EQ(controller->Cube()->GridPosition(), glm::ivec3(2, 0, 2));
  }
}

TEST_F(GameControllerTest, ABoardCompletesOnceEvenWhenSolvedAfterASkip) {
  StartLevel("level_easy_1");
  controller->CompleteLevel(false);  // the skip: the board stays Running
  EXPECT_EQ(controller->State(), GameController::GameState::Running);
  EXPECT_TRUE(controller->IsBoardCompleted());
  Swipe(kUp);  // solves it
  engine.Run(30, kStep);
  controller->CompleteLevel(false);
  EXPECT_EQ(completions, 1);
  EXPECT_EQ(Data::PlayerPrefHelper::GetCurrentLevel(), 2);
  EXPECT_EQ(Data::PlayerPrefHelper::GetCurrentLevelMapId(), "level_easy_2");

  // The next board completes again.
  controller->Restart();
  engine.Tick(kStep);
  EXPECT_FALSE(controller->IsBoardCompleted());
  controller->CompleteLevel(false);
  EXPECT_EQ(completions, 2);
  EXPECT_EQ(Data::PlayerPrefHelper::GetCurrentLevel(), 3);
}

// A stored level without a file is chosen again and play goes on; only when no level
// loads at all does Init raise, leaving the state Waiting.
TEST_F(GameControllerTest, MissingLevelIsChosenAgainAndNoLoadableLevelRaises) {
  Data::PlayerPrefHelper::SetCurrentLevelMapId("level_easy_9");
  controller->Init();
  engine.Run(2, kStep);
  EXPECT_EQ(controller->State(), GameController::GameState::Running);
  EXPECT_EQ(starts, 1);
  EXPECT_NE(Data::PlayerPrefHelper::GetCurrentLevelMapId(), "level_easy_9");

  Resources::SetProvider(std::make_shared<MemoryLevels>());
  G::SetDataService(std::make_shared<Data::DataService>());
  controller->MapBuilder->Clear();
  Data::PlayerPrefHelper::SetCurrentLevelMapId("level_easy_9");
  EXPECT_ANY_THROW(controller->Init());
  engine.Run(2, kStep);
  EXPECT_EQ(controller->State(), GameController::GameState::Waiting);
  EXPECT_EQ(starts, 1);
}

TEST(GameControllerText, LevelTextIsZeroPaddedToFiveDigits) {
  EXPECT_EQ(GameController::LevelText(7), "00007");
  EXPECT_EQ(GameController::LevelText(12), "00012");
  EXPECT_EQ(GameController::LevelText(123456), "123456");
}

}  // namespace
