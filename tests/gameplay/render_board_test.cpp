// What the board would draw, read from the render list the headless backend records.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>

#include <glm/gtc/epsilon.hpp>

#include "app/constants.h"
#include "app/g.h"
#include "audio/audio_player.h"
#include "gameplay/box.h"
#include "gameplay/game_controller.h"
#include "gameplay/gameplay_rig.h"
#include "gameplay/tile.h"
#include "levels/data_service.h"
#include "levels/player_pref_helper.h"
#include "levels/x_random.h"
#include "platform/audio/audio.h"
#include "platform/backends/headless/render_recorder.h"
#include "platform/core/engine.h"
#include "platform/data/prefs.h"
#include "platform/data/resources.h"
#include "platform/input/input.h"
#include "platform/render/screen.h"

using namespace platform;
using Gameplay::GameController;

namespace {

constexpr float kStep = 1.0f / 60.0f;

bool Near(const glm::vec4& a, const glm::vec4& b, float eps = 1e-4f) { return glm::all(glm::epsilonEqual(a, b, eps)); }

class RenderBoardTest : public ::testing::Test {
 protected:
  void SetUp() override {
    PlayerPrefs::UseMemory();
    Utils::XRandom::Seed(11);
    Screen::SetSize(1080, 1920, 420);
    previous = Resources::SetProvider(std::make_shared<FolderResourceProvider>(TESSARY_ASSETS_DIR));
    G::SetDataService(std::make_shared<Data::DataService>());
    auto* audio = engine.CreateObject("AudioPlayer")->AddComponent<AudioPlayer>();
    audio->Init();
    audio->Ready({{AudioClip::Silent("flip_sfx_final", 0.2f), "flip_sfx_final"},
                  {AudioClip::Silent("finish_level_sfx", 0.2f), "finish_level_sfx"}},
                 {});
    G::SetAudioPlayer(audio);
    recorder = std::make_shared<RenderRecorder>();
    Render::SetBackend(recorder);
    rig = Gameplay::MakeGameplayRig();
    controller = rig.Controller;
    controller->Setup();
  }
  void TearDown() override {
    Resources::SetProvider(previous);
    G::Reset();
    Screen::Reset();
  }

  void StartLevel(const char* name) {
    Data::PlayerPrefHelper::SetCurrentLevelMapId(name);
    controller->Init();
    engine.Tick(kStep);
  }

  const DrawItem* ItemOf(const Component* c) const {
    for (const DrawItem& i : recorder->last().items) {
      if (i.objectId == c->gameObject().id()) return &i;
    }
    return nullptr;
  }

  Engine engine;
  std::shared_ptr<ResourceProvider> previous;
  std::shared_ptr<RenderRecorder> recorder;
  Gameplay::GameplayRig rig;
  GameController* controller = nullptr;
};

TEST_F(RenderBoardTest, AfterARollTheBlockIsDrawnLyingOnItsNewCells) {
  StartLevel("level_easy_1");  // one column of three cells, the block at the bottom
  const platform::MeshRenderer* body = controller->Cube()->meshRenderer();
  const DrawItem* before = ItemOf(body);
  ASSERT_NE(before, nullptr);
  EXPECT_TRUE(Near(before->world[1], {0, 2, 0, 0}));  // standing: the 2-unit axis is up

  Input::Feed().Drag(0, {540, 900}, {540, 1100}, 2);
  ASSERT_TRUE(engine.RunUntil([&] { return controller->State() == GameController::GameState::Waiting; }, 20, kStep));
  ASSERT_TRUE(engine.RunUntil([&] { return controller->IsLevelComplete(); }, 60, kStep));
  engine.Run(30, kStep);  // past the landing squash

  const DrawItem* after = ItemOf(body);
  ASSERT_NE(after, nullptr);
  // Lying along z over the two upper cells (z = 0 and 1), resting on the tile tops.
  const float top = C::GameplayConfig::TileHeight / 2.0f;
  EXPECT_TRUE(Near(after->world[3], {0, top + 0.5f, 0.5f, 1}, 1e-3f));
  EXPECT_TRUE(Near(glm::abs(after->world[1]), {0, 0, 2, 0}, 1e-3f));  // its long axis now runs along z
  EXPECT_TRUE(Near(after->color, C::GameplayConfig::CubeColors[controller->ColorCurrent()]));
}

TEST_F(RenderBoardTest, ALandingPaintsTheTilesInTheLevelsTileColour) {
  StartLevel("level_easy_1");
  const auto& grid = controller->GridTiles();
  std::vector<const Gameplay::Tile*> tiles;
  for (int y = 0; y < grid.rows(); ++y) {
    for (int x = 0; x < grid.columns(); ++x) {
      if (grid[y][x]) tiles.push_back(grid[y][x]);
    }
  }
  ASSERT_EQ(tiles.size(), 3u);
  const glm::vec4 paint = C::GameplayConfig::TileColors[controller->ColorCurrent()];
  auto drawnPainted = [&] {
    int n = 0;
    for (const Gameplay::Tile* t : tiles) n += Near(ItemOf(t->Body)->color, paint);
    return n;
  };
  EXPECT_EQ(drawnPainted(), 1);  // the start tile
  Input::Feed().Drag(0, {540, 900}, {540, 1100}, 2);
  ASSERT_TRUE(engine.RunUntil([&] { return controller->IsLevelComplete(); }, 80, kStep));
  engine.Tick(kStep);
  EXPECT_EQ(drawnPainted(), 3);
  // The tile's own sprite layer stays drawn over the painted body.
  const DrawItem* layer = ItemOf(tiles[0]->Layer);
  ASSERT_NE(layer, nullptr);
  EXPECT_TRUE(layer->blended);
  EXPECT_GT(layer->sortKey, ItemOf(tiles[0]->Body)->sortKey);
}

// Quick play must not grow the block: each landing's squash springs back to the
// block's own size, not to whatever a squash still running had reached.
TEST_F(RenderBoardTest, FortyQuickRollsLeaveTheBlockTheSizeOfATile) {
  StartLevel("level_easy_12");  // two floor cells above the start: up and down, over and over
  const platform::MeshRenderer* body = controller->Cube()->meshRenderer();
  const Gameplay::Tile* tile = nullptr;
  const auto& grid = controller->GridTiles();
  for (int y = 0; y < grid.rows() && !tile; ++y) {
    for (int x = 0; x < grid.columns() && !tile; ++x) tile = grid[y][x];
  }
  ASSERT_NE(tile, nullptr);
  auto width = [&](const Component* c) { return glm::length(glm::vec3(ItemOf(c)->world[0])); };
  const float tileWidth = width(tile->Body);
  float widest = 0.0f;
  for (int i = 0; i < 40; ++i) {
    // Each swipe as soon as the board reads swipes again: inside the last squash.
    Input::Feed().Drag(0, {540, 960}, {540.0f, i % 2 ? 810.0f : 1110.0f}, 2);
    engine.Run(4, kStep);
    engine.RunUntil([&] { return controller->State() == GameController::GameState::Running; }, 120, kStep);
    widest = std::max(widest, width(body));
  }
  EXPECT_EQ(controller->Mid().Rolls(), 40);
  EXPECT_LE(widest, tileWidth * 1.31f) << "at most one squash wide";
  engine.Run(30, kStep);
  EXPECT_NEAR(width(body), tileWidth, 1e-3f);
}

// The camera that CameraHelper sizes shows the whole board on phones and tablets
// alike: every floor tile's centre lands inside the picture.
TEST_F(RenderBoardTest, TheBoardCameraShowsEveryTileOfTheWidestLevels) {
  struct Case {
    int width, height;
  } screens[] = {{1080, 1920}, {1080, 2400}, {1536, 2048}, {540, 960}};
  bool started = false;
  for (const Case& screen : screens) {
    // The smallest board, the widest (9 x 9) and the tallest (8 x 12).
    for (const char* level : {"level_easy_1", "level_hard_43", "level_bonus_71"}) {
      SCOPED_TRACE(std::string(level) + " on " + std::to_string(screen.width) + "x" + std::to_string(screen.height));
      Screen::SetSize(screen.width, screen.height, 420);
      Data::PlayerPrefHelper::SetCurrentLevelMapId(level);
      if (started) {
        controller->Restart();  // builds the current level anew, camera sized for this screen
      } else {
        controller->Init();
        started = true;
      }
      engine.Run(2, kStep);  // the old board is gone by the second frame
      const RenderList& list = recorder->last();
      ASSERT_EQ(list.cameras.size(), 1u);
      const glm::mat4 vp = list.cameras[0].projection * list.cameras[0].view;
      // The vertical field of view is the one CameraHelper set on the camera.
      EXPECT_NEAR(list.cameras[0].projection[1][1],
                  1.0f / std::tan(glm::radians(rig.Board.Camera->fieldOfView()) / 2.0f), 1e-4f);
      int tiles = 0;
      for (const DrawItem& i : list.items) {
        if (recorder->NameOf(i.objectId) != "FloorTile/Body") continue;
        const glm::vec4 clip = vp * i.world[3];
        EXPECT_LT(std::fabs(clip.x / clip.w), 0.98f);
        EXPECT_LT(std::fabs(clip.y / clip.w), 0.98f);
        ++tiles;
      }
      EXPECT_GT(tiles, 0);
    }
  }
}

// The first frame of a level, item by item, against the stored list. Run with
// TESSARY_UPDATE_RENDER_LISTS=1 to write the file anew after a deliberate change.
TEST_F(RenderBoardTest, FirstFrameOfTheFirstLevelMatchesTheStoredList) {
  StartLevel("level_easy_1");
  const std::string actual = recorder->Text();
  const std::string path = std::string(TESSARY_TEST_DATA) + "/render/level_easy_1_first_frame.txt";
  if (std::getenv("TESSARY_UPDATE_RENDER_LISTS")) {
    std::ofstream(path) << actual;
    GTEST_SKIP() << "wrote " << path;
  }
  std::ifstream in(path);
  ASSERT_TRUE(in) << "missing " << path;
  std::stringstream expected;
  expected << in.rdbuf();
  EXPECT_EQ(CompareRenderText(expected.str(), actual), "") << actual;
}

}  // namespace
