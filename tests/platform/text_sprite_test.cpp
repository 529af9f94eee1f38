#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <glm/gtc/epsilon.hpp>

#include "platform/render/sprite_atlas.h"
#include "platform/render/text_layout.h"

using namespace platform;

namespace {

// A tiny font baked at 20 px: 'A' and 'B' 10 px wide with an 8 x 10 bitmap, a space,
// and the '?' that stands in for anything missing. "AB" kerns by -2.
const FontGlyph kGlyphs[] = {
    {' ', 0, 0, 0, 0, 0, 0, 5},    {'?', 20, 0, 6, 10, 0, -10, 6},
    {'A', 0, 0, 8, 10, 1, -10, 10}, {'B', 10, 0, 8, 10, 1, -10, 10},
};
const FontKern kKerns[] = {{'A', 'B', -2}};
const BakedFontSet kSet{20.0f, 4.0f, 100, 50, nullptr, 0, 1,
                        {"Test", 16.0f, -4.0f, 2.0f, kGlyphs, 4, kKerns, 1},
                        {"Test", 16.0f, -4.0f, 2.0f, kGlyphs, 4, kKerns, 1}};

struct Laid {
  int lines;
  std::vector<GlyphQuad> quads;
};

Laid Lay(std::string_view text, float size, glm::vec2 box, TextAnchor align) {
  TextLayout layout;
  Laid out;
  out.lines = layout.Layout(kSet, kSet.regular, text, size, box, align, out.quads);
  return out;
}

TEST(TextLayoutTest, AlignmentPlacesTheKernedLineInItsRectangle) {
  // "AB" is 10 - 2 + 10 = 18 px wide; a line is 20 px from descender to ascender.
  struct Case {
    TextAnchor align;
    glm::vec2 firstMin;  // the 'A' bitmap's lower-left corner
  } cases[] = {
      {TextAnchor::UpperLeft, {1, 24}},      // baseline 16 under the top, bitmap 10 tall above it
      {TextAnchor::MiddleCenter, {42, 14}},  // the 18 x 20 line centred in 100 x 40
      {TextAnchor::LowerRight, {83, 4}},     // baseline 4 above the bottom
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.align));
    const Laid l = Lay("AB", 20, {100, 40}, c.align);
    ASSERT_EQ(l.quads.size(), 2u);
    EXPECT_TRUE(glm::all(glm::epsilonEqual(l.quads[0].min, c.firstMin, 1e-4f)))
        << l.quads[0].min.x << "," << l.quads[0].min.y;
    EXPECT_FLOAT_EQ(l.quads[1].min.x - l.quads[0].min.x, 8.0f);  // kerned
  }
  // The atlas rectangle: v counts rows from the top, so the bitmap's bottom is v1.
  const GlyphQuad q = Lay("B", 20, {100, 40}, TextAnchor::UpperLeft).quads[0];
  EXPECT_TRUE(glm::all(glm::epsilonEqual(q.uvMin, glm::vec2(0.1f, 0.2f), 1e-6f)));
  EXPECT_TRUE(glm::all(glm::epsilonEqual(q.uvMax, glm::vec2(0.18f, 0.0f), 1e-6f)));
}

TEST(TextLayoutTest, WrapsAtWordsAndBreaksAtNewlines) {
  struct Case {
    const char* text;
    float width;
    int lines;
    std::size_t quads;
  } cases[] = {
      {"AA AA AA", 50, 2, 6},      // "AA AA" is 45 px: fits; the third word wraps
      {"AA AA AA", 1000, 1, 6},
      {"AAAAAAAA", 30, 1, 8},      // one long word overflows rather than breaking
      {"AA\nAA\n\nA", 1000, 4, 5}, // empty lines count
      {"", 100, 1, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    const Laid l = Lay(c.text, 20, {c.width, 100}, TextAnchor::UpperLeft);
    EXPECT_EQ(l.lines, c.lines);
    EXPECT_EQ(l.quads.size(), c.quads);
  }
  // Line two sits one line height (22 px) under line one; sizes scale with the font.
  const Laid two = Lay("A\nA", 40, {100, 100}, TextAnchor::UpperLeft);
  EXPECT_FLOAT_EQ(two.quads[0].min.y - two.quads[1].min.y, 44.0f);
  EXPECT_FLOAT_EQ(two.quads[0].max.x - two.quads[0].min.x, 16.0f);
}

TEST(TextLayoutTest, MissingGlyphsShowAsQuestionMarksAndUtf8Decodes) {
  const Laid l = Lay("A\xC3\xA9Z", 20, {100, 40}, TextAnchor::UpperLeft);  // "AéZ"
  ASSERT_EQ(l.quads.size(), 3u);
  EXPECT_FLOAT_EQ(l.quads[1].uvMin.x, 0.2f);  // the '?' bitmap
  std::size_t pos = 0;
  const std::string text = "\xC3\xA9\xE2\x80\xA6\xFFx";
  EXPECT_EQ(NextCodepoint(text, pos), 0xE9u);
  EXPECT_EQ(NextCodepoint(text, pos), 0x2026u);
  EXPECT_EQ(NextCodepoint(text, pos), 0xFFFDu);
  EXPECT_EQ(NextCodepoint(text, pos), static_cast<std::uint32_t>('x'));
  pos = 0;
  EXPECT_EQ(NextCodepoint("\xE2\x80", pos), 0xFFFDu);  // cut short
  EXPECT_EQ(TextLayout::MeasureLine(kSet.regular, "AB", 40, 20), 36.0f);
}

TEST(SpriteAtlasTest, SheetRectanglesBecomeTextureFractions) {
  SpriteAtlas atlas;
  ASSERT_TRUE(atlas.AddSheet(R"({"width": 200, "height": 100,
      "sprites": {"dot": {"x": 50, "y": 0, "w": 100, "h": 50}}})", 0));
  atlas.AddWhole("background_1", 1, 90, 160);
  const SpriteFrame& dot = atlas.Find(RenderIds::Of("dot"));
  EXPECT_EQ(dot.page, 0);
  EXPECT_EQ(dot.uv, glm::vec4(0.25f, 0.0f, 0.75f, 0.5f));
  EXPECT_EQ(dot.size, glm::vec2(100, 50));
  EXPECT_EQ(atlas.Find(RenderIds::Of("background_1")).page, 1);
  EXPECT_FALSE(atlas.Find(RenderIds::Of("nowhere")).found());
  EXPECT_FALSE(atlas.Find(RenderIds::None).found());
  EXPECT_EQ(atlas.size(), 2u);
  EXPECT_FALSE(atlas.AddSheet("not json", 2));
  EXPECT_FALSE(atlas.AddSheet(R"({"sprites": {}})", 2));  // no size
}

TEST(SpriteAtlasTest, NineSlicesKeepBordersAndShrinkThemWhenTooSmall) {
  SpriteFrame frame;
  frame.page = 0;
  frame.size = {100, 50};
  frame.border = 20;
  struct Case {
    glm::vec2 size;
    float x1, y1;  // the first cut inwards
  } cases[] = {
      {{400, 200}, 0.05f, 0.1f},  // 20 px of 400 and of 200
      {{30, 200}, 0.5f, 0.075f},  // too narrow: corners shrink to 15 px both ways
  };
  for (const Case& c : cases) {
    const NineSlice n = SliceFrame(frame, c.size);
    EXPECT_FLOAT_EQ(n.x[1], c.x1);
    EXPECT_FLOAT_EQ(n.y[1], c.y1);
    EXPECT_FLOAT_EQ(n.x[2], 1 - c.x1);
    EXPECT_FLOAT_EQ(n.u[1], 0.2f);  // texture cuts stay at the sprite's own border
    EXPECT_FLOAT_EQ(n.v[0], 1.0f);  // the bottom edge samples the frame's last row
    EXPECT_FLOAT_EQ(n.v[1], 0.6f);
  }
}

TEST(SpriteAtlasTest, FittingKeepsTheSpritesShapeCentred) {
  EXPECT_EQ(FitPreservingAspect({0, 0, 100, 100}, {50, 25}), glm::vec4(0, 25, 100, 50));
  EXPECT_EQ(FitPreservingAspect({10, 0, 100, 200}, {100, 100}), glm::vec4(10, 50, 100, 100));
  EXPECT_EQ(FitPreservingAspect({0, 0, 100, 100}, {0, 0}), glm::vec4(0, 0, 100, 100));
}

}  // namespace
