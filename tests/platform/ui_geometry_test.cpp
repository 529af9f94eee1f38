#include <gtest/gtest.h>

#include <vector>

#include <glm/gtc/epsilon.hpp>

#include "platform/render/ui_geometry.h"

using namespace platform;

namespace {

bool Near(glm::vec2 a, glm::vec2 b) { return glm::all(glm::epsilonEqual(a, b, 1e-3f)); }

UiItem Picture(const char* sprite, glm::vec4 rect, int camera = -1) {
  UiItem u;
  u.kind = UiKind::Image;
  u.sprite = RenderIds::Of(sprite);
  u.rect = rect;
  u.corners = {glm::vec2(rect.x, rect.y), glm::vec2(rect.x, rect.y + rect.w), glm::vec2(rect.x + rect.z, rect.y + rect.w),
               glm::vec2(rect.x + rect.z, rect.y)};
  u.camera = camera;
  return u;
}

class UiGeometryTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(atlas.AddSheet(R"({"width": 100, "height": 100, "sprites": {
        "icon": {"x": 0, "y": 0, "w": 50, "h": 25},
        "panel": {"x": 50, "y": 0, "w": 50, "h": 50, "border": 10}}})", 1));
    atlas.AddWhole("background", 2, 90, 160);
  }
  SpriteAtlas atlas;
  RenderList list;
  UiGeometry geometry;
};

TEST_F(UiGeometryTest, PicturesStretchFitOrSliceAndRunsFollowTexturesAndCameras) {
  list.ui.push_back(Picture("icon", {0, 0, 100, 100}));
  list.ui.back().preserveAspect = true;
  list.ui.push_back(Picture("", {0, 0, 10, 10}));            // a plain rectangle fits any run
  list.ui.push_back(Picture("panel", {0, 0, 200, 100}));     // nine slices, same texture
  list.ui.push_back(Picture("background", {0, 0, 10, 10}));  // another texture: a new run
  list.ui.push_back(Picture("icon", {0, 0, 10, 10}, 0));     // a camera's backdrop: a new run
  list.ui.push_back(Picture("nowhere", {0, 0, 10, 10}, 0));  // no picture: plain
  geometry.Build(list, atlas, nullptr);

  ASSERT_EQ(geometry.quadCount(), 1u + 1u + 9u + 1u + 1u + 1u);
  const auto& v = geometry.vertices();
  // Fitted: 100 wide, 50 tall, centred; the sprite's top row at the quad's top.
  EXPECT_TRUE(Near(v[0].position, {0, 25}));
  EXPECT_TRUE(Near(v[2].position, {100, 75}));
  EXPECT_TRUE(Near(v[1].uv, {0.0f, 0.0f}));
  EXPECT_TRUE(Near(v[0].uv, {0.0f, 0.25f}));
  EXPECT_EQ(v[4].shade, static_cast<float>(UiShade::Plain));
  // The panel's lower-left corner slice keeps its 10 px.
  EXPECT_TRUE(Near(v[8].position, {0, 0}));
  EXPECT_TRUE(Near(v[10].position, {10, 10}));
  EXPECT_EQ(v.back().shade, static_cast<float>(UiShade::Plain));

  std::vector<std::tuple<std::uint32_t, std::uint32_t, int, int>> runs;
  for (const UiRun& r : geometry.runs()) runs.emplace_back(r.firstQuad, r.quadCount, r.page, r.camera);
  EXPECT_EQ(runs, (std::vector<std::tuple<std::uint32_t, std::uint32_t, int, int>>{
                      {0, 11, 1, -1}, {11, 1, 2, -1}, {12, 2, 1, 0}}));
}

TEST_F(UiGeometryTest, TurnedItemsKeepTheirCornersAndTextsFollowThem) {
  // A text on a rectangle turned a quarter counter-clockwise: its line runs upwards.
  const FontGlyph glyphs[] = {{'?', 0, 0, 10, 10, 0, -10, 10}, {'A', 0, 0, 10, 10, 0, -10, 10}};
  const BakedFontSet fonts{20.0f, 4.0f, 100, 100, nullptr, 0, 1, {"T", 16, -4, 0, glyphs, 2, nullptr, 0},
                           {"T", 16, -4, 0, glyphs, 2, nullptr, 0}};
  UiItem text;
  text.kind = UiKind::Text;
  text.corners = {glm::vec2(100, 0), glm::vec2(0, 0), glm::vec2(0, 200), glm::vec2(100, 200)};  // 200 wide, 100 tall
  text.fontSize = 20;
  text.alignment = TextAnchor::MiddleLeft;
  text.color = {1, 1, 1, 1};
  list.text = "AA";
  text.textLength = 2;
  list.ui.push_back(text);
  list.ui.push_back(text);
  list.ui.back().color = {0.1f, 0.1f, 0.1f, 1};
  geometry.Build(list, atlas, &fonts);
  ASSERT_EQ(geometry.quadCount(), 4u);
  const auto& v = geometry.vertices();
  // The second 'A' sits 10 px further along the line: up the screen.
  EXPECT_NEAR(v[4].position.y - v[0].position.y, 10.0f, 1e-3f);
  EXPECT_NEAR(v[4].position.x, v[0].position.x, 1e-3f);
  EXPECT_EQ(v[0].shade, static_cast<float>(UiShade::HaloText));  // light text gets its halo
  EXPECT_EQ(v[8].shade, static_cast<float>(UiShade::Text));
  EXPECT_EQ(geometry.runs().size(), 1u);
}

}  // namespace
