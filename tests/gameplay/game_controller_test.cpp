/*
 * Plays whole levels through a real game controller and checks painting, completion, restart, undo
 * and resuming. Small text drawings become level JSON in a memory-backed resource provider, swipes
 * are fed as touch drags, and the engine is stepped at 60 frames a second until the controller is
 * Running again. The controller is Waiting while a roll, a tilt or a restart is under way, so many
 * checks use that state as their signal. The fixture replaces shared state such as preferences,
 * the resource provider and the services in G, and teardown puts the provider back and resets G.
 */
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
#include "platform/core/log.h"
#include "gameplay/level_model.h"

using namespace platform;
using Gameplay::GameController;

namespace {

// Levels drawn as text: '#' floor, 'S' the start cell (floor), '.' no floor.
std::string LevelText(const std::vector<std::string>& rows) {
  // The width comes from the first row, so there must be at least one row and the others must be
  // at least as long.
  const int h = static_cast<int>(rows.size());
  const int w = static_cast<int>(rows[0].size());
  std::string data;
  std::string objects;
  for (int r = 0; r < h; ++r) {
    for (int c = 0; c < w; ++c) {
      const char ch = rows[static_cast<std::size_t>(r)][static_cast<std::size_t>(c)];
      // The separator goes before each cell except the first, which leaves no trailing comma in
      // the JSON array.
      if (!data.empty()) data += ',';
      data += ch == '.' ? '0' : '1';
      if (ch == 'S') {
        // The y value is the lower edge of the start cell: an 'S' in row 2, column 0 gives x 0 and
        // y 192. A second 'S' would replace the first, and a drawing without one gives an empty
        // object list.
        objects = "{\"x\":" + std::to_string(64 * c) + ",\"y\":" + std::to_string(64 * (r + 1)) +
                  ",\"width\":64,\"height\":64,\"properties\":[{\"name\":\"type\",\"value\":\"start_point\"}]}";
      }
    }
  }
  return "{\"width\":" + std::to_string(w) + ",\"height\":" + std::to_string(h) +
         ",\"tilewidth\":64,\"tileheight\":64,\"layers\":[{\"name\":\"board\",\"data\":[" + data +
         "]},{\"name\":\"main\",\"objects\":[" + objects + "]}]}";
}

// An unknown path gives nullopt, which is how the tests stage a level whose file is missing. Keys
// are full resource paths without an extension.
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
    // The provider is in place before the data service is made, so what the service loads comes
    // from the levels above. The old provider is kept for teardown.
    previous = Resources::SetProvider(levels);
    G::SetDataService(std::make_shared<Data::DataService>());
    GameObject* audio = engine.CreateObject("AudioPlayer");
    auto* player = audio->AddComponent<AudioPlayer>();
    player->Init();
    std::vector<AudioPlayer::AudioClipData> clips;
    // The ids have to match the names that the tests later look up in the audio log.
    for (const char* id : {"flip_sfx_final", "finish_level_sfx"}) clips.push_back({AudioClip::Silent(id, 0.2f), id});
    player->Ready(clips, {});
    G::SetAudioPlayer(player);
    rig = Gameplay::MakeGameplayRig();
    controller = rig.Controller;
    // These listeners belong to this one controller. A test that builds a second rig gets no
    // counts from it and has to watch the stored progress instead.
    controller->OnGameComplete.Add([this] { ++completions; });
    controller->OnGameStart.Add([this] { ++starts; });
    controller->Setup();
  }
  void TearDown() override {
    Resources::SetProvider(previous);
    G::Reset();
  }

  // An empty name leaves the stored level id alone, so Init makes the choice itself. The tick
  // afterwards is needed because the controller is still Waiting until a frame has run.
  void StartLevel(const std::string& name) {
    if (!name.empty()) Data::PlayerPrefHelper::SetCurrentLevelMapId(name);
    controller->Init();
    engine.Tick(kStep);
  }

  // A quick flick in screen space, then frames until the controller reads input again.
  void Swipe(glm::vec2 dir) {
    const glm::vec2 from(540, 960);
    Input::Feed().Drag(0, from, from + dir * 150.0f, 2);
    // These frames let the drag be taken up first. Without them the wait below could end on the
    // Running state from before the swipe.
    engine.Run(4, kStep);
    // The result is ignored on purpose: on a solved board the state stays Waiting and the wait
    // simply runs out after 120 frames, so callers check the state themselves.
    engine.RunUntil([&] { return controller->State() == GameController::GameState::Running; }, 120, kStep);
  }

  int PaintedTiles() const {
    int painted = 0;
    const auto& grid = controller->GridTiles();
    for (int y = 0; y < grid.rows(); ++y) {
      // Cells without floor are null in the grid and count as 0.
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
  // The run stops on the very frame in which completion is reported, which is what lets the last
  // haptic pulse be compared with the current frame count below.
  ASSERT_TRUE(engine.RunUntil([&] { return completions == 1; }, 200, kStep));
  EXPECT_EQ(PaintedTiles(), 3);
  // The roll's last step, then three pulses 0.1 s apart, the last one with completion.
  const auto& impacts = Haptics::Impacts();
  ASSERT_EQ(impacts.size(), 4u);
  // At 60 frames a second, 0.1 s is six frames.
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
  // The stored level id already names the next level, so a restart after a win loads that one
  // rather than the solved board.
  controller->Restart();
  engine.Tick(kStep);
  EXPECT_EQ(controller->State(), GameController::GameState::Running);
  EXPECT_EQ(controller->MapBuilder->MapWidth(), 3);  // "level_easy_2" is 3 x 1
  EXPECT_EQ(PaintedTiles(), 1);
}

TEST_F(GameControllerTest, RollingBackOverPaintedTilesRepaintsWithoutCompleting) {
  StartLevel("level_easy_3");
  Swipe(kUp);
  // The start is the middle of five cells. The block stands there and rolls to lie on the two
  // cells above, so the start and those two make three.
  EXPECT_EQ(PaintedTiles(), 3);
  Swipe(kDown);  // back onto the start cell, standing
  EXPECT_EQ(PaintedTiles(), 3);
  EXPECT_EQ(completions, 0);
  EXPECT_EQ(controller->State(), GameController::GameState::Running);
  Swipe(kDown);
  // The last roll lays the block on the two cells below the start, which brings the count from
  // three to five.
  EXPECT_EQ(PaintedTiles(), 5);
  EXPECT_TRUE(engine.RunUntil([&] { return completions == 1; }, 60, kStep));
}

TEST_F(GameControllerTest, RefusedSwipeTiltsAndPlaysOn) {
  StartLevel("level_easy_1");
  const glm::vec3 before = controller->Cube()->transform().position();
  Swipe(kLeft);
  EXPECT_EQ(controller->State(), GameController::GameState::Running);
  // Compared exactly, so the tilt has to bring the block back to its old position without any
  // drift.
  EXPECT_EQ(controller->Cube()->transform().position(), before);
  EXPECT_EQ(PaintedTiles(), 1);
}

TEST_F(GameControllerTest, RestartDuringARollNeverActsOnTheNewBoard) {
  // The second pass starts the level again on the same rig, so it also shows that the first
  // interrupted roll left nothing behind.
  for (const glm::vec2 dir : {kUp, kLeft}) {  // a roll that would finish the level, and a tilt
    SCOPED_TRACE(dir.x);
    StartLevel("level_easy_1");
    completions = 0;
    Input::Feed().Drag(0, {540, 960}, glm::vec2(540, 960) + dir * 150.0f, 2);
    // Waiting is the sign that the swipe was accepted and the motion has begun.
    ASSERT_TRUE(engine.RunUntil([&] { return controller->State() == GameController::GameState::Waiting; }, 10, kStep));
    engine.Run(2, kStep);  // mid-way
    controller->Restart();
    // The new board is not playable in the same call; the state becomes Running in the frames that
    // follow.
    EXPECT_EQ(controller->State(), GameController::GameState::Waiting);
    // The new block must not get the old roll's landing squash.
    float squash = 0;
    for (int i = 0; i < 60; ++i) {
      engine.Tick(kStep);
      // Keeping the largest deviation over a whole second catches a squash that shows for a single
      // frame.
      squash = std::max(squash, glm::distance(controller->Cube()->transform().localScale(), glm::vec3(1.0f)));
    }
    EXPECT_EQ(squash, 0.0f);
    EXPECT_EQ(completions, 0);
    EXPECT_EQ(PaintedTiles(), 1);
    EXPECT_EQ(Data::PlayerPrefHelper::GetCurrentLevel(), 1);
    EXPECT_EQ(controller->State(), GameController::GameState::Running);
    // Grid positions are two higher than the cell on x and z. The start here is the bottom cell
    // (0, 0), which gives (2, 0, 2), and the middle cell (0, 2) of the five-cell column gives (2,
    // 0, 4).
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
  // The skip, the solving roll and the second call add up to one completion, so progress moves by
  // one level and not by three.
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
  // No file exists under this id in the fixture's levels.
  Data::PlayerPrefHelper::SetCurrentLevelMapId("level_easy_9");
  controller->Init();
  engine.Run(2, kStep);
  EXPECT_EQ(controller->State(), GameController::GameState::Running);
  EXPECT_EQ(starts, 1);
  EXPECT_NE(Data::PlayerPrefHelper::GetCurrentLevelMapId(), "level_easy_9");

  // An empty provider alone might not be enough, as the old service could still hold levels it had
  // loaded, so a new service is made too. Teardown still restores the provider saved in SetUp.
  Resources::SetProvider(std::make_shared<MemoryLevels>());
  G::SetDataService(std::make_shared<Data::DataService>());
  controller->MapBuilder->Clear();
  Data::PlayerPrefHelper::SetCurrentLevelMapId("level_easy_9");
  EXPECT_ANY_THROW(controller->Init());
  engine.Run(2, kStep);
  EXPECT_EQ(controller->State(), GameController::GameState::Waiting);
  // A failed Init must not announce a start, so the count stays at the one from the first half.
  EXPECT_EQ(starts, 1);
}

// What a player sees of the level: where the block stands and which tiles are painted.
struct Board {
  Gameplay::BoxRules::Pose pose;
  glm::vec3 position;
  glm::quat rotation;
  std::vector<bool> painted;
  glm::vec4 cubeColor;
};

// Everything is copied by value, so a snapshot stays usable after the board or the whole rig is
// gone.
Board Seen(const GameController& c) {
  Board b{c.Cube()->Pose(), c.Cube()->transform().position(), c.Cube()->transform().rotation(), {},
          c.Cube()->meshRenderer()->material()->color()};
  const auto& grid = c.GridTiles();
  for (int y = 0; y < grid.rows(); ++y) {
    for (int x = 0; x < grid.columns(); ++x) {
      // Cells without floor are skipped, so the flags run row by row over the floor cells and can
      // be compared one by one between boards of the same layout.
      if (grid[y][x]) b.painted.push_back(grid[y][x]->IsCollected());
    }
  }
  return b;
}

void ExpectSameBoard(const Board& a, const Board& b) {
  EXPECT_EQ(a.pose, b.pose);
  EXPECT_LT(glm::distance(a.position, b.position), 1e-4f);
  // A turn the block's shape does not show may differ: compare its extent along each axis.
  auto extents = [](const glm::quat& q) {
    // The columns of the matrix are the directions of the block's own axes, weighted by its half
    // sizes 0.5, 1 and 0.5. Upright gives (0.5, 1, 0.5), and a quarter turn about z gives (1, 0.5,
    // 0.5). A half turn about the long axis changes nothing, so it counts as the same.
    const glm::mat3 r = glm::mat3_cast(q);
    return glm::abs(r[0]) * 0.5f + glm::abs(r[1]) * 1.0f + glm::abs(r[2]) * 0.5f;
  };
  EXPECT_LT(glm::distance(extents(a.rotation), extents(b.rotation)), 1e-4f);
  EXPECT_EQ(a.painted, b.painted);
  EXPECT_EQ(a.cubeColor, b.cubeColor);
}

TEST_F(GameControllerTest, UndoRollsBackExactlyFinishesARollFirstAndStopsAtTheStartAndAtTheEnd) {
  StartLevel("level_easy_3");
  const Board start = Seen(*controller);
  EXPECT_FALSE(controller->CanUndo());
  EXPECT_FALSE(controller->Undo());

  Swipe(kUp);
  const Board up = Seen(*controller);
  ASSERT_EQ(controller->Mid().Rolls(), 1);
  ASSERT_TRUE(controller->Undo());
  // The roll back takes frames too, so the boards are compared once the controller reads input
  // again.
  engine.RunUntil([&] { return controller->State() == GameController::GameState::Running; }, 120, kStep);
  ExpectSameBoard(Seen(*controller), start);
  EXPECT_EQ(controller->Mid().Rolls(), 0);
  EXPECT_FALSE(controller->CanUndo());

  // Asked in the middle of a roll: the roll ends, then it goes back.
  Input::Feed().Drag(0, {540, 960}, {540, 1110}, 2);
  // The same flick as an upward swipe, but fed directly, because the helper would wait until the
  // roll was over.
  ASSERT_TRUE(engine.RunUntil([&] { return controller->State() == GameController::GameState::Waiting; }, 10, kStep));
  engine.Run(2, kStep);
  ASSERT_TRUE(controller->Undo());
  // The block must first reach the pose after the roll, which shows that the undo is held until
  // then and does not cut the roll short.
  ASSERT_TRUE(engine.RunUntil([&] { return controller->Cube()->Pose() == up.pose; }, 60, kStep)) << "the roll ends";
  engine.RunUntil([&] { return controller->State() == GameController::GameState::Running; }, 120, kStep);
  ExpectSameBoard(Seen(*controller), start);

  // Each press counts: two during a roll take it and the roll before it back.
  Swipe(kUp);
  Swipe(kDown);
  Input::Feed().Drag(0, {540, 960}, {540, 1110}, 2);
  ASSERT_TRUE(engine.RunUntil([&] { return controller->State() == GameController::GameState::Waiting; }, 10, kStep));
  // Rolls so far are up, down and the up still in motion. Two presses remove the last two and
  // leave the board as it was after the first.
  ASSERT_TRUE(controller->Undo());
  ASSERT_TRUE(controller->Undo());
  engine.RunUntil([&] { return controller->State() == GameController::GameState::Running; }, 240, kStep);
  ExpectSameBoard(Seen(*controller), up);
  EXPECT_EQ(controller->Mid().Rolls(), 1);
  // Takes back the remaining roll, so the winning sequence below begins from the start cell.
  ASSERT_TRUE(controller->Undo());
  engine.RunUntil([&] { return controller->State() == GameController::GameState::Running; }, 120, kStep);

  // Undo sends nothing and moves no progress; once complete there is none.
  Swipe(kUp);
  Swipe(kDown);
  Swipe(kDown);
  ASSERT_TRUE(engine.RunUntil([&] { return completions == 1; }, 60, kStep));
  EXPECT_FALSE(controller->Undo());
  EXPECT_EQ(GameAnalytics::Sent().size(), 2u);  // the level's Start and Complete
  EXPECT_EQ(Data::PlayerPrefHelper::GetCurrentLevel(), 2);
}

TEST_F(GameControllerTest, ANewStartResumesTheStoredBoardExactlyWithNoUndoBeforeIt) {
  StartLevel("level_easy_3");
  Swipe(kUp);
  Swipe(kDown);
  const Board played = Seen(*controller);
  EXPECT_NE(Data::PlayerPrefHelper::GetCurrentLevelState(), "");

  // The game starts again: a new board from the stored state alone.
  controller->MapBuilder->Clear();
  // With the old rig destroyed, the preferences are the one place the new controller can get the
  // played board from.
  engine.DestroyImmediate(rig.Root);
  rig = Gameplay::MakeGameplayRig();
  // The fixture's pointer still refers to the destroyed controller and has to be replaced before
  // anything uses it.
  controller = rig.Controller;
  controller->Setup();
  Utils::XRandom::Seed(99);  // another colour would be drawn
  controller->Init();
  engine.Tick(kStep);
  ExpectSameBoard(Seen(*controller), played);
  // The roll count is carried over from the stored state although the undo history is not.
  EXPECT_EQ(controller->Mid().Rolls(), 2);
  EXPECT_FALSE(controller->CanUndo()) << "the history starts at the resumed state";
  Swipe(kDown);
  // Watches the stored level, because the completion counter is not connected to this second
  // controller.
  EXPECT_TRUE(engine.RunUntil([&] { return Data::PlayerPrefHelper::GetCurrentLevel() == 2; }, 60, kStep));
  EXPECT_EQ(Data::PlayerPrefHelper::GetCurrentLevelState(), "") << "a finished level keeps no state";

  // A restart forgets the stored state.
  StartLevel("level_easy_3");
  Swipe(kUp);
  controller->Restart();
  EXPECT_EQ(Data::PlayerPrefHelper::GetCurrentLevelState(), "");

  // A skipped board still takes rolls, but the stored level is the next one now.
  controller->CompleteLevel(false);
  Swipe(kUp);
  EXPECT_EQ(controller->Mid().Rolls(), 1);
  EXPECT_EQ(Data::PlayerPrefHelper::GetCurrentLevelState(), "");
}

TEST_F(GameControllerTest, AStoredStateThatDoesNotFitIsDroppedWithAWarningAndTheLevelStartsFresh) {
  // The same shape as "level_easy_3" in model form: one cell wide, five deep, starting in the
  // middle. A state encoded with it fits that level, so each case below is wrong in one chosen
  // way.
  const Gameplay::Model::Board column = [] {
    Gameplay::Model::Board b(1, 5);
    for (int z = 0; z < 5; ++z) b.SetFloor({0, z});
    b.SetStart({0, 2});
    return b;
  }();
  Gameplay::Model::State offBoard = Gameplay::Model::StartState(column, 1);
  // The column's cells end at z 4, so this pose lies outside it.
  offBoard.pose.ref = {0, 7};
  const std::string fits = Gameplay::Model::Encode("level_easy_3", column, Gameplay::Model::StartState(column, 1));
  const std::string cases[] = {
      Gameplay::Model::Encode("level_easy_2", column, Gameplay::Model::StartState(column, 1)),  // another level
      fits.substr(0, fits.size() - 3),                                                            // damaged
      Gameplay::Model::Encode("level_easy_3", column, offBoard),                                 // off the board
      Gameplay::Model::Encode("level_easy_3", Gameplay::Model::Board(2, 5), Gameplay::Model::State{
          {}, Gameplay::Model::CellSet(10), 0, 0}),                                              // another shape
  };
  for (const std::string& stored : cases) {
    SCOPED_TRACE(stored);
    std::vector<std::string> warnings;
    // The lambda refers to the local list, so the old sink is put back before the checks, where a
    // failed assertion could leave the test early.
    auto sink = Log::SetSink([&](LogLevel level, std::string_view line) {
      if (level == LogLevel::Warning) warnings.emplace_back(line);
    });
    PlayerPrefs::SetString(C::PlayerPrefKeys::GameConfig::CurrentLevelState, stored);
    Data::PlayerPrefHelper::SetCurrentLevelMapId("level_easy_3");
    controller->MapBuilder->Clear();
    controller->Init();
    engine.Tick(kStep);
    Log::SetSink(sink);
    EXPECT_EQ(controller->Mid().Rolls(), 0);
    EXPECT_EQ(controller->Cube()->GridPosition(), glm::ivec3(2, 0, 4));
    EXPECT_EQ(PaintedTiles(), 1);
    ASSERT_EQ(warnings.size(), 1u);
    EXPECT_NE(warnings[0].find("stored level state dropped"), std::string::npos) << warnings[0];
    // The key itself must be gone, so the next start finds nothing to resume and gives no second
    // warning.
    EXPECT_FALSE(PlayerPrefs::HasKey(C::PlayerPrefKeys::GameConfig::CurrentLevelState));
    EXPECT_EQ(Data::PlayerPrefHelper::GetCurrentLevelMapId(), "level_easy_3") << "nothing else is lost";
  }
}

// Five is the least width and not a limit: 123456 keeps its six digits. This is the controller's
// static method, not the helper above that writes level files.
TEST(GameControllerText, LevelTextIsZeroPaddedToFiveDigits) {
  EXPECT_EQ(GameController::LevelText(7), "00007");
  EXPECT_EQ(GameController::LevelText(12), "00012");
  EXPECT_EQ(GameController::LevelText(123456), "123456");
}

}  // namespace
