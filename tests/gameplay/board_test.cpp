// Board construction through the board rig and its registered templates.
#include <gtest/gtest.h>

#include <algorithm>
#include <limits>
#include <string>
#include <vector>

#include "app/constants.h"
#include "gameplay/board/map_builder.h"
#include "gameplay/board/object_factory.h"
#include "gameplay/box.h"
#include "gameplay/templates_board.h"
#include "gameplay/tile.h"
#include "platform/render/collider.h"
#include "platform/core/engine.h"
#include "platform/render/renderer.h"
#include "util/errors.h"

using namespace platform;
using namespace Gameplay;
using Data::MapData;
using Data::ObjectType;

namespace {

constexpr float kEps = 1e-5f;

// Size is taken from the first row and the row count, so rows should be equally long. Tests that
// need a Size at odds with the matrix overwrite it afterwards.
MapData Level(std::vector<std::vector<int>> rows, std::vector<MapData::MapObject> objects = {}) {
  MapData m;
  m.Size = {rows.empty() ? 0 : static_cast<int>(rows[0].size()), static_cast<int>(rows.size())};
  m.TileWidth = m.TileHeight = 64;
  m.BoardMatrix = std::move(rows);
  m.MainObjects = std::move(objects);
  return m;
}

// An object anchored as the level editor writes it: the bottom-left corner of (c, r).
MapData::MapObject On(ObjectType type, int c, int r) {
  MapData::MapObject o;
  o.Type = type;
  // Map y grows downwards, so the bottom edge of row r lies at 64 * (r + 1): cell (4, 0) gives
  // (256, 64).
  o.Position = {64.0f * c, 64.0f * (r + 1)};
  o.Size = {64.0f, 64.0f};
  return o;
}

// Holds a board rig and records what its builder reports. The handlers append for as long as the
// rig lives, so a test that builds more than once must clear the lists itself or count on the
// total. The order list merges both events, which shows their relative sequence.
class BoardTest : public ::testing::Test {
 protected:
  void SetUp() override {
    rig = MakeBoardRig();
    rig.Builder->OnMapTileAdded += [this](Tile* t) {
      tiles.push_back(t);
      order.push_back("tile");
    };
    rig.Builder->OnMapObjectAdded += [this](GameObject* o, ObjectType type) {
      objects.push_back({o, type});
      order.push_back("object");
    };
  }

  // Init takes the level and the rotation, and Load creates the pieces and raises the events.
  // Tests that need another rotation, or expect one of the two steps to throw, call them
  // separately.
  void Build(const MapData& level) {
    rig.Builder->Init(level, 0);
    rig.Builder->Load();
  }

  // Pieces carry the name of their template, so the name tells cells from boundary. Only direct
  // children of TileParent are looked at.
  std::vector<GameObject*> Pieces(const char* name) const {
    std::vector<GameObject*> out;
    for (GameObject* c : rig.TileParent->children())
      if (c->name() == name) out.push_back(c);
    return out;
  }

  Engine engine;
  BoardRig rig;
  std::vector<Tile*> tiles;
  std::vector<std::pair<GameObject*, ObjectType>> objects;
  std::vector<std::string> order;
};

// The ring around W x H cells has (W + 2) * (H + 2) - W * H pieces: 5 x 5 - 9 = 16, four of them
// corners. With seven floor tiles and two white ones that makes 25 children.
TEST_F(BoardTest, ThreeByThreeBoardMakesNineCellPiecesAndARingOfSixteen) {
  Build(Level({{1, 0, 1}, {1, 1, 1}, {0, 1, 1}}));
  EXPECT_EQ(tiles.size(), 7u);
  EXPECT_EQ(Pieces(BoardTemplates::FloorTile).size(), 7u);
  EXPECT_EQ(Pieces(BoardTemplates::WhiteTile).size(), 2u);
  EXPECT_EQ(Pieces(BoardTemplates::Boundary).size() + Pieces(BoardTemplates::BoundaryCorner).size(), 16u);
  EXPECT_EQ(Pieces(BoardTemplates::BoundaryCorner).size(), 4u);
  EXPECT_EQ(rig.TileParent->children().size(), 25u);
  // A zero cell is never a Tile.
  for (GameObject* white : Pieces(BoardTemplates::WhiteTile)) EXPECT_EQ(white->GetComponent<Tile>(), nullptr);
}

// Column c of a board W wide lies at c - (W - 1) / 2. A width of 4 starts at -1.5 and one of 5 at
// -2, so an even board has no cell on the origin.
TEST_F(BoardTest, CellCentresAreCentredOnTheOrigin) {
  struct Case {
    int width;
    std::vector<float> xs;
  };
  const Case cases[] = {{4, {-1.5f, -0.5f, 0.5f, 1.5f}}, {5, {-2, -1, 0, 1, 2}}, {1, {0}}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.width);
    // The handler appends to this list, and Clear on the builder does not empty it.
    tiles.clear();
    rig.Builder->Clear();
    Build(Level({std::vector<int>(static_cast<std::size_t>(c.width), 1)}));
    std::vector<float> xs;
    for (Tile* t : tiles) {
      xs.push_back(t->transform().position().x);
      EXPECT_EQ(t->transform().position().y, 0.0f);
      EXPECT_EQ(t->transform().position().z, 0.0f);
    }
    ASSERT_EQ(xs.size(), c.xs.size());
    for (std::size_t i = 0; i < xs.size(); ++i) EXPECT_NEAR(xs[i], c.xs[i], kEps);
  }
}

// The grid position is (column + 2, H - 1 - row + 2). With H = 3, row 0 gets y = 4 and row 2 gets
// y = 2; column 3 gets x = 5.
TEST_F(BoardTest, GridPositionsCountRowsFromTheBottomWithAMarginOfTwo) {
  // 4 wide, 3 high, ids numbered so each tile names its cell.
  Build(Level({{1, 2, 3, 4}, {5, 6, 7, 8}, {9, 10, 11, 12}}));
  ASSERT_EQ(tiles.size(), 12u);
  EXPECT_EQ(tiles.front()->Id(), 1);
  EXPECT_EQ(tiles.front()->GridPosition(), glm::ivec2(2, 4));  // first row, first column: (2, H + 1)
  EXPECT_EQ(tiles.back()->Id(), 12);
  EXPECT_EQ(tiles.back()->GridPosition(), glm::ivec2(5, 2));  // last row, last column: (W + 1, 2)
  for (Tile* t : tiles) EXPECT_FALSE(t->IsCollected());
  // Top of the screen is +z: the first row lies furthest away.
  EXPECT_NEAR(tiles.front()->transform().position().z, 1.0f, kEps);
  EXPECT_NEAR(tiles.front()->transform().position().x, -1.5f, kEps);
}

TEST_F(BoardTest, ObjectStandsOnTheCentreOfItsCellAndTheBlockTakesTheCell) {
  std::vector<std::vector<int>> rows(5, std::vector<int>(5, 1));
  // An id that no other cell has, so that the search below finds exactly the tile under the block.
  rows[2][2] = 33;
  MapData::MapObject start;
  start.Type = ObjectType::Box;
  // 128 / 64 is column 2 and 192 / 64 - 1 is row 2, the middle of the 5 x 5 board. On the grid
  // that is x = 2 + 2 and z = (4 - 2) + 2, hence (4, 0, 4).
  start.Position = {128, 192};
  Build(Level(rows, {start, On(ObjectType::ExitPoint, 4, 0)}));

  ASSERT_EQ(objects.size(), 2u);
  GameObject* cube = objects[0].first;
  EXPECT_EQ(objects[0].second, ObjectType::Box);
  Box* box = cube->GetComponent<Box>();
  ASSERT_NE(box, nullptr);
  EXPECT_EQ(box->GridPosition(), glm::ivec3(4, 0, 4));
  EXPECT_FALSE(box->IsLandscape());
  EXPECT_TRUE(box->IsLeft());

  Tile* under = *std::find_if(tiles.begin(), tiles.end(), [](Tile* t) { return t->Id() == 33; });
  EXPECT_EQ(under->GridPosition(), glm::ivec2(4, 4));
  const glm::vec3 p = cube->transform().position();
  EXPECT_NEAR(p.x, under->transform().position().x, kEps);
  EXPECT_NEAR(p.z, under->transform().position().z, kEps);
  // On the tile's top face, raised by half the block's 2-unit collider.
  EXPECT_NEAR(p.y, C::GameplayConfig::TileHeight / 2 + 1.0f, kEps);
  EXPECT_EQ(cube->parent(), rig.ObjectsParent);

  // The exit marker on the top-right cell (4, 0).
  const glm::vec3 e = objects[1].first->transform().position();
  // Column 4 gives x = 4 - 2 and row 0 gives z = 2 - 0.
  EXPECT_NEAR(e.x, 2.0f, kEps);
  EXPECT_NEAR(e.z, 2.0f, kEps);

  // Init hid the block through "_Alpha", yet its opaque material still draws it whole.
  MeshRenderer* body = box->meshRenderer();
  ASSERT_NE(body, nullptr);
  // The default of -1 would show a property that was never set, as distinct from the 0 stored by
  // Init.
  EXPECT_EQ(body->material()->GetFloat("_Alpha", -1), 0.0f);
  EXPECT_EQ(body->material()->shader(), "Standard");
  EXPECT_EQ(body->material()->alpha(), 1.0f);
  EXPECT_TRUE(body->IsDrawn());
}

TEST_F(BoardTest, EveryTileIsReportedBeforeAnyObject) {
  // Three tiles, not four, because the zero cell raises no tile event.
  Build(Level({{1, 1}, {1, 0}}, {On(ObjectType::Box, 0, 0), On(ObjectType::Plus, 1, 0), On(ObjectType::Color, 0, 1)}));
  EXPECT_EQ(order, (std::vector<std::string>{"tile", "tile", "tile", "object", "object", "object"}));
}

// Corners belong to the top and bottom rows and are turned with them; only the pieces between the
// corners at left and right stay unturned.
TEST_F(BoardTest, BoundaryRingLiesOneCellOutPulledInAndTurnedOnTopAndBottom) {
  Build(Level({{1, 1, 1}, {1, 1, 1}, {1, 1, 1}}));
  const float pull = 0.15f;
  const float height = BoardTemplates::BoundaryHeight / 2;
  struct Expect {
    glm::vec3 position;
    bool turned;
    const char* name;
  };
  // Ring of 5 x 5 around cells at -1..1: outer centres at +-2, pulled 0.15 inwards.
  const Expect expected[] = {
      {{-2 + pull, height, 2 - pull}, true, BoardTemplates::BoundaryCorner},   // top-left
      {{0, height, 2 - pull}, true, BoardTemplates::Boundary},                 // top
      {{0, height, -2 + pull}, true, BoardTemplates::Boundary},                // bottom
      {{-2 + pull, height, 0}, false, BoardTemplates::Boundary},               // left
      {{2 - pull, height, 1}, false, BoardTemplates::Boundary},                // right
      {{2 - pull, height, -2 + pull}, true, BoardTemplates::BoundaryCorner},   // bottom-right
  };
  for (const Expect& e : expected) {
    SCOPED_TRACE(::testing::Message() << e.position.x << ", " << e.position.z);
    GameObject* found = nullptr;
    for (GameObject* c : rig.TileParent->children()) {
      // Pieces are matched by position, so the test does not depend on the order in which the ring
      // is created.
      if (glm::length(c->transform().position() - e.position) < 1e-4f) found = c;
    }
    ASSERT_NE(found, nullptr);
    EXPECT_EQ(found->name(), e.name);
    // The quaternion's angle is a size without direction, so this tells turned from unturned but
    // not which way.
    const float yaw = glm::degrees(glm::angle(found->transform().localRotation()));
    EXPECT_NEAR(yaw, e.turned ? 90.0f : 0.0f, 1e-3f);
  }
}

// The 4 x 1 level reports 1 x 4 after 90 degrees. Its four cells are still built, and the ring is
// 3 x 6 - 4 = 14 pieces.
TEST_F(BoardTest, RotationSwapsTheRingsWidthAndHeightOnly) {
  rig.Builder->Init(Level({{1, 1, 1, 1}}), 90);  // 4 x 1
  EXPECT_EQ(rig.Builder->MapWidth(), 1);
  EXPECT_EQ(rig.Builder->MapHeight(), 4);
  rig.Builder->Load();
  EXPECT_EQ(tiles.size(), 4u);
  EXPECT_EQ(Pieces(BoardTemplates::Boundary).size() + Pieces(BoardTemplates::BoundaryCorner).size(),
            3u * 6u - 1u * 4u);
}

TEST_F(BoardTest, ObjectTypeWithoutTemplateRaisesAndKeepsWhatWasBuilt) {
  // Relies on Plus being the last entry of the factory's list.
  rig.Factory->ObjectTemplates.pop_back();  // no Plus template
  EXPECT_THROW(rig.Factory->NewObject(ObjectType::Plus), Utils::InvalidOperationError);
  rig.Factory->ObjectTemplates.clear();
  EXPECT_THROW(rig.Factory->NewObject(ObjectType::Box), Utils::InvalidOperationError);

  // Only Box can be made now. Load places both tiles and the Box before it reaches Plus and
  // throws, and it does not roll back: two tiles and one object remain.
  rig.Factory->ObjectTemplates = {{ObjectType::Box, {BoardTemplates::Cube}}};
  rig.Builder->Init(Level({{1, 1}}, {On(ObjectType::Box, 0, 0), On(ObjectType::Plus, 1, 0)}), 0);
  EXPECT_THROW(rig.Builder->Load(), Utils::InvalidOperationError);
  EXPECT_EQ(tiles.size(), 2u);
  EXPECT_EQ(objects.size(), 1u);
  EXPECT_EQ(rig.ObjectsParent->children().size(), 1u);
}

// Init checks the declared Size as well as the real matrix. The first two levels have a bad Size,
// while the last two declare 1 x 1 but carry a row or a column of MaxSide + 1 cells.
TEST_F(BoardTest, RecordBeyondTheBoardLimitIsRefusedBeforeAnythingIsBuilt) {
  const int over = MapData::MaxSide + 1;
  MapData wide;  // the absurd file's shape: millions of columns, no rows
  wide.Size = {5000000, 0};
  // An empty matrix that is present, as opposed to none at all.
  wide.BoardMatrix.emplace();
  MapData negative = Level({{1}});
  negative.Size = {-3, 1};
  MapData longRow = Level({std::vector<int>(static_cast<std::size_t>(over), 1)});
  longRow.Size = {1, 1};
  MapData manyRows = Level(std::vector<std::vector<int>>(static_cast<std::size_t>(over), {1}));
  manyRows.Size = {1, 1};
  for (const MapData* level : {&wide, &negative, &longRow, &manyRows}) {
    EXPECT_THROW(rig.Builder->Init(*level, 0), Utils::OverflowError) << level->Size.x << " x " << level->Size.y;
  }
  EXPECT_TRUE(rig.TileParent->children().empty());

  // The largest board is built.
  Build(Level(std::vector<std::vector<int>>(MapData::MaxSide, std::vector<int>(MapData::MaxSide, 1))));
  // MaxSide itself is allowed on both sides, and the refused levels leave the builder usable.
  EXPECT_EQ(tiles.size(), static_cast<std::size_t>(MapData::MaxSide * MapData::MaxSide));
}

// Converting a float outside int's range, or a NaN, to int is undefined in C++, so the cell has to
// be checked before the conversion. Init accepts such a level; the error comes from Load, when the
// object is placed.
TEST_F(BoardTest, ObjectWhoseCellIsNoIntRaisesOverflow) {
  for (float x : {1e30f, -1e30f, std::numeric_limits<float>::infinity(), std::numeric_limits<float>::quiet_NaN()}) {
    MapData::MapObject far = On(ObjectType::Normal, 0, 0);
    far.Position.x = x;
    rig.Builder->Init(Level({{1}}, {far}), 0);
    EXPECT_THROW(rig.Builder->Load(), Utils::OverflowError) << x;
  }
}

TEST_F(BoardTest, ClearTakesEveryPieceByTheEndOfTheFrame) {
  Build(Level({{1, 0}, {1, 1}}, {On(ObjectType::Box, 0, 0)}));
  rig.Builder->Clear();
  // Built in the same frame as Clear, while the old pieces may still be attached. The removal at
  // the end of the frame must take only the old ones and spare these.
  Build(Level({{1}}, {On(ObjectType::Box, 0, 0)}));
  engine.Tick(1.0f / 60);
  EXPECT_EQ(rig.ObjectsParent->children().size(), 1u);
  // One cell and its ring of 3 x 3 - 1 = 8.
  EXPECT_EQ(rig.TileParent->children().size(), 1u + 8u);
}

TEST_F(BoardTest, EmptyLevelStillGetsItsRing) {
  MapData level;
  level.Size = {2, 1};
  level.BoardMatrix.emplace();
  level.MainObjects.emplace();
  Build(level);
  EXPECT_TRUE(tiles.empty());
  // The ring depends on Size alone: for 2 x 1 it is 4 x 3 - 2 = 10 pieces, although the matrix has
  // no rows and yields no cell pieces.
  EXPECT_EQ(rig.TileParent->children().size(), 4u * 3u - 2u);
}

TEST_F(BoardTest, RegisteringTheTemplatesAgainChangesNothing) {
  RegisterBoardTemplates();
  RegisterBoardTemplates();
  GameObject* tile = Templates::Instantiate(BoardTemplates::FloorTile);
  ASSERT_NE(tile, nullptr);
  Tile* t = tile->GetComponent<Tile>();
  ASSERT_NE(t, nullptr);
  ASSERT_NE(t->Body, nullptr);
  // One cell wide, TileHeight thick: the block rolls over its top face.
  const Bounds b = tile->GetComponent<BoxCollider>()->bounds();
  EXPECT_NEAR(b.size.x, 1.0f, kEps);
  EXPECT_NEAR(b.size.y, C::GameplayConfig::TileHeight, kEps);
  t->ChangeColor(C::GameplayConfig::ColorTile3);
  // ChangeColor does more than paint: after it, the tile counts as collected.
  EXPECT_TRUE(t->IsCollected());
  EXPECT_EQ(t->Body->material()->color(), C::GameplayConfig::ColorTile3);
}

TEST_F(BoardTest, TileAppearsAfterItsDelayRisingFromBelowAndFadingIn) {
  Build(Level({{7}}));
  Tile* t = tiles.at(0);
  // Both materials start transparent, so that the full alpha at the end can only come from Show.
  t->Body->material()->SetAlpha(0);
  t->Layer->material()->SetAlpha(0);
  t->StartCoroutine(t->Show(0.25f));
  // The 0.25 s delay is over by 0.05 s, so the tile is still well below its place. The next 0.6 s
  // must be enough to finish both the rise and the fade.
  engine.Run(15, 0.02f);  // 0.3 s: waited, then started
  EXPECT_LT(t->transform().position().y, -0.5f);
  engine.Run(30, 0.02f);
  EXPECT_NEAR(t->transform().position().y, 0.0f, 1e-4f);
  EXPECT_NEAR(t->Body->material()->alpha(), 1.0f, 1e-4f);
  EXPECT_NEAR(t->Layer->material()->alpha(), 1.0f, 1e-4f);
}

}  // namespace
