// The rolling block driven frame by frame with a manual clock.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include <glm/glm.hpp>

#include "gameplay/box.h"
#include "gameplay/tile.h"
#include "gameplay/tile_grid.h"
#include "platform/core/engine.h"
#include "platform/sdk/haptics.h"
#include "platform/render/renderer.h"
#include "util/errors.h"

using namespace platform;
using Gameplay::Box;
using Gameplay::Direction;
using Gameplay::Tile;
using Gameplay::TileGrid;
namespace BoxRules = Gameplay::BoxRules;

namespace {

constexpr float kEps = 1e-4f;
constexpr float k60 = 1.0f / 60.0f;

void ExpectNear(const glm::vec3& actual, const glm::vec3& expected, float eps = kEps) {
  EXPECT_NEAR(actual.x, expected.x, eps);
  EXPECT_NEAR(actual.y, expected.y, eps);
  EXPECT_NEAR(actual.z, expected.z, eps);
}

// Turn between two rotations, degrees.
float AngleBetween(const glm::quat& a, const glm::quat& b) {
  const float d = std::min(1.0f, std::abs(glm::dot(a, b)));
  return glm::degrees(2.0f * std::acos(d));
}

class BoxTest : public ::testing::Test {
 protected:
  void SetUp() override {
    GameObject* obj = engine.CreateObject("Cube");
    box = obj->AddComponent<Box>();
    box->SetMeshRenderer(obj->AddComponent<MeshRenderer>());
    // Where the board puts a standing block: the tile surface plus half its height.
    obj->transform().SetPosition({0.0f, 1.05f, 0.0f});
    box->Init({3, 0, 3});  // grid (5, 5)
    engine.Tick(k60);
    Haptics::ClearImpacts();
  }

  // Runs a sequence on the block at frames of `dt` until it ends; returns the frames.
  int RunToEnd(Routine routine, float dt = k60) {
    Coroutine c = box->StartCoroutine(std::move(routine));
    int frames = 0;
    while (!c.IsDone() && frames < 1000) {
      engine.Tick(dt);
      ++frames;
    }
    return frames;
  }

  void Roll(Direction d) { RunToEnd(box->Move(BoxRules::VectorFromDirection(d))); }

  Engine engine;
  Box* box = nullptr;
};

struct PivotCase {
  Direction dir;
  glm::vec3 pivot;
  glm::vec3 end;
  glm::vec3 halfExtents;
};

TEST_F(BoxTest, RollTurnsAboutTheBottomEdgeOnTheSideOfTravel) {
  const PivotCase cases[] = {
      {Direction::Up, {0, 0.05f, 0.5f}, {0, 0.55f, 1.5f}, {0.5f, 0.5f, 1}},
      {Direction::Right, {0.5f, 0.05f, 0}, {1.5f, 0.55f, 0}, {1, 0.5f, 0.5f}},
      {Direction::Down, {0, 0.05f, -0.5f}, {0, 0.55f, -1.5f}, {0.5f, 0.5f, 1}},
      {Direction::Left, {-0.5f, 0.05f, 0}, {-1.5f, 0.55f, 0}, {1, 0.5f, 0.5f}},
  };
  for (const PivotCase& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.dir));
    box->transform().SetPosition({0.0f, 1.05f, 0.0f});
    box->transform().SetRotation(glm::quat(1, 0, 0, 0));
    box->Init({3, 0, 3});
    Roll(c.dir);
    ExpectNear(box->Pivot(), c.pivot);
    ExpectNear(box->transform().position(), c.end);
    ExpectNear(box->HalfExtents(), c.halfExtents);
    // The top went over towards the direction of travel.
    ExpectNear(box->transform().rotation() * glm::vec3(0, 1, 0), BoxRules::VectorFromDirection(c.dir));
    // Init leaves the half-extents alone (the board makes a new block per level), so roll home.
    Roll(BoxRules::Opposite(c.dir));
  }
}

struct StepCase {
  float dt;
  int steps;  // frames that turn the block
};

TEST_F(BoxTest, RollTurnsAtSpeedAndClipsTheLastStepToExactlyNinetyDegrees) {
  const StepCase cases[] = {
      {0.2f, 1},        // 140 degrees clipped to 90
      {k60, 8},         // 11.67 degrees a frame
      {1.0f / 30.0f, 4},
  };
  for (const StepCase& c : cases) {
    SCOPED_TRACE(c.dt);
    engine.Tick(c.dt);  // the roll's first step uses the frame it starts in
    Haptics::ClearImpacts();
    const glm::quat start = box->transform().rotation();
    std::vector<float> angles;
    std::vector<std::uint64_t> turnFrames;
    Coroutine roll = box->StartCoroutine(box->Move({0, 0, 1}));
    auto note = [&] {
      const float a = AngleBetween(start, box->transform().rotation());
      if (angles.empty() || a != angles.back()) {
        angles.push_back(a);
        turnFrames.push_back(engine.clock().frameCount);
      }
    };
    note();
    int frames = 0;
    while (!roll.IsDone() && frames < 100) {
      engine.Tick(c.dt);
      ++frames;
      if (!roll.IsDone()) note();
    }
    ASSERT_EQ(static_cast<int>(angles.size()), c.steps);
    EXPECT_NEAR(angles.back(), 90.0f, 1e-2f);
    if (c.steps > 1) {
      EXPECT_NEAR(angles[0], 700.0f * c.dt, 1e-2f);
    }
    EXPECT_EQ(frames, c.steps) << "ends in the frame after the last step";
    ASSERT_EQ(Haptics::ImpactCount(), 1);
    EXPECT_EQ(Haptics::Impacts()[0].strength, HapticStrength::Medium);
    EXPECT_EQ(Haptics::Impacts()[0].frame, turnFrames.back());
    Roll(Direction::Down);
  }
}

TEST_F(BoxTest, LogicalStateChangesAsTheRollStarts) {
  Coroutine roll = box->StartCoroutine(box->Move({0, 0, 1}));
  EXPECT_FALSE(roll.IsDone());
  EXPECT_EQ(box->GridPositionOld(), glm::ivec3(5, 0, 5));
  EXPECT_EQ(box->GridPosition(), glm::ivec3(5, 0, 6));
  EXPECT_TRUE(box->IsLandscape());
  EXPECT_TRUE(box->IsUp());
}

TEST_F(BoxTest, RollThenOppositeReturnsTransformAndStateFromEveryState) {
  const std::vector<Direction> toState[] = {{}, {Direction::Up}, {Direction::Right}};
  for (const auto& prefix : toState) {
    for (Direction d : BoxRules::AllDirections) {
      SCOPED_TRACE(::testing::Message() << "state " << prefix.size() << " dir " << static_cast<int>(d));
      for (Direction p : prefix) Roll(p);
      const glm::vec3 position = box->transform().position();
      const glm::quat rotation = box->transform().rotation();
      const glm::vec3 half = box->HalfExtents();
      const BoxRules::Pose pose = box->Pose();
      Roll(d);
      Roll(BoxRules::Opposite(d));
      ExpectNear(box->transform().position(), position);
      EXPECT_LT(AngleBetween(box->transform().rotation(), rotation), 0.01f);
      EXPECT_EQ(box->HalfExtents(), half);
      EXPECT_EQ(box->Pose(), pose);
      for (auto it = prefix.rbegin(); it != prefix.rend(); ++it) Roll(BoxRules::Opposite(*it));
    }
  }
}

TEST_F(BoxTest, RefusedMoveTiltsSevenDegreesAndRestoresExactly) {
  Roll(Direction::Up);  // lying, off the origin, with a turned rotation
  Roll(Direction::Right);
  Haptics::ClearImpacts();
  const glm::vec3 position = box->transform().localPosition();
  const glm::quat rotation = box->transform().localRotation();
  const BoxRules::Pose pose = box->Pose();
  const glm::vec3 half = box->HalfExtents();

  Coroutine tilt = box->StartCoroutine(box->FakeMove({-1, 0, 0}));
  std::vector<float> angles;
  std::vector<std::uint64_t> impactsAt;
  int frames = 0;
  while (!tilt.IsDone() && frames < 100) {
    engine.Tick(k60);
    ++frames;
    angles.push_back(AngleBetween(rotation, box->transform().localRotation()));
  }
  // 0.5 degrees a frame: 14 forward steps, the turn back, the restore.
  ASSERT_GE(angles.size(), 3u);
  EXPECT_NEAR(*std::max_element(angles.begin(), angles.end()), 7.0f, 1e-2f);
  EXPECT_EQ(frames, 16);
  ASSERT_EQ(Haptics::ImpactCount(), 1);
  EXPECT_EQ(Haptics::Impacts()[0].frame, engine.clock().frameCount - 1) << "with the turn back";
  EXPECT_EQ(box->transform().localPosition(), position);
  EXPECT_EQ(box->transform().localRotation(), rotation);
  EXPECT_EQ(box->Pose(), pose);
  EXPECT_EQ(box->HalfExtents(), half);
}

TEST_F(BoxTest, MoveTestReadsTheGridAndAppendsTheNewFootprintInOrder) {
  TileGrid grid(6, 6);  // 10 x 10 with the margin
  std::vector<GameObject*> owners;
  auto put = [&](int x, int z) {
    GameObject* o = engine.CreateObject("tile");
    Tile* t = o->AddComponent<Tile>();
    t->Init({x - 2, z - 2}, 1);
    grid[z][x] = t;
    return t;
  };
  Tile* a = put(5, 6);
  Tile* b = put(5, 7);
  put(6, 5);  // Right needs (6, 5) and (7, 5): only one is floor

  std::vector<Tile*> tiles;
  EXPECT_TRUE(box->CanMove(grid, {0, 0, 1}, tiles));
  EXPECT_EQ(tiles, (std::vector<Tile*>{a, b}));

  tiles.clear();
  EXPECT_FALSE(box->CanMove(grid, {1, 0, 0}, tiles));
  EXPECT_FALSE(box->CanMove(grid, {0, 0, -1}, tiles));
  EXPECT_TRUE(tiles.empty());
}

TEST_F(BoxTest, DirectionOtherThanTheFourUnitVectorsRaises) {
  TileGrid grid(2, 2);
  std::vector<Tile*> tiles;
  for (const glm::vec3 v : {glm::vec3(1, 0, 1), glm::vec3(0, 1, 0), glm::vec3(0, 0, 0.5f)}) {
    EXPECT_THROW(box->CanMove(grid, v, tiles), Utils::InvalidOperationError);
    EXPECT_THROW(box->Move(v), Utils::InvalidOperationError);
    EXPECT_THROW(box->FakeMove(v), Utils::InvalidOperationError);
  }
  EXPECT_EQ(box->GridPosition(), glm::ivec3(5, 0, 5));
}

TEST_F(BoxTest, RollOutlivingTheBlockStopsTouchingIt) {
  GameObject* controller = engine.CreateObject("controller");
  bool after = false;
  controller->StartCoroutine([](Box* b, bool& flag) -> Routine {
    co_yield b->Move({0, 0, 1});
    flag = true;
  }(box, after));
  engine.DestroyImmediate(&box->gameObject());
  engine.Run(3);
  EXPECT_TRUE(after);
}

// The block drawn from its pose alone matches the block the rolls left there: the same
// place and the same extent along each world axis (the turn itself may differ by one
// the block's shape does not show: a half turn, or a quarter turn about its long
// axis), the same half-extents for the next roll, at its rest scale.
TEST_F(BoxTest, RestDrawsAnyPoseAsTheRollsToItLeftTheBlock) {
  GameObject* obj = engine.CreateObject("Rebuilt");
  Box* rebuilt = obj->AddComponent<Box>();
  obj->transform().SetPosition({0.0f, 1.05f, 0.0f});
  rebuilt->Init({3, 0, 3});
  // Every orientation, both isLeft values, and rolls along the lying axis.
  const Direction path[] = {Direction::Up,    Direction::Up,   Direction::Right, Direction::Right, Direction::Down,
                            Direction::Left,  Direction::Left, Direction::Down,  Direction::Right, Direction::Up,
                            Direction::Right, Direction::Down};
  for (std::size_t i = 0; i < std::size(path); ++i) {
    SCOPED_TRACE(i);
    Roll(path[i]);
    box->EffectMoveFinish();
    rebuilt->Rest(box->Pose());
    ExpectNear(rebuilt->transform().position(), box->transform().position(), 1e-3f);
    ExpectNear(rebuilt->HalfExtents(), box->HalfExtents());
    // World extents of a 1 x 2 x 1 body under each turn.
    auto extents = [](const glm::quat& q) {
      const glm::mat3 r = glm::mat3_cast(q);
      return glm::abs(r[0]) * 0.5f + glm::abs(r[1]) * 1.0f + glm::abs(r[2]) * 0.5f;
    };
    ExpectNear(extents(rebuilt->transform().rotation()), extents(box->transform().rotation()), 1e-3f);
    ExpectNear(extents(box->transform().rotation()), box->HalfExtents(), 1e-3f);
    EXPECT_EQ(rebuilt->transform().localScale(), rebuilt->RestScale());
  }
}

TEST_F(BoxTest, LandingSquashWidensAndFlattensThenSettles) {
  box->EffectMoveFinish();
  engine.Run(10, 0.016f);  // 0.16 s
  ExpectNear(box->transform().localScale(), {1.3f, 0.7f, 1.3f}, 1e-3f);
  engine.Run(10, 0.016f);
  ExpectNear(box->transform().localScale(), {1, 1, 1}, 1e-3f);
}

TEST_F(BoxTest, ShowDropsInAndFadesAlphaFromHiddenToOne) {
  auto& material = *box->meshRenderer()->material();
  EXPECT_EQ(material.GetFloat("_Alpha", -1), 0.0f) << "Init hides";
  box->StartCoroutine(box->Show(0.5f));  // 0.5 - 1.0 / 2: starts at once
  engine.Tick(k60);
  EXPECT_NEAR(box->transform().position().y, 1.5f, 0.05f);
  engine.Run(70);
  EXPECT_NEAR(box->transform().position().y, 0.685f, 1e-3f);
  EXPECT_NEAR(material.GetFloat("_Alpha"), 1.0f, 1e-3f);
}

}  // namespace
