/*
 * Turns the list's UI items into quads of four vertices and groups neighbouring quads into runs
 * that share a camera and at most one sprite page. Build drops the previous result and walks the
 * items in list order, which must be kept because later elements draw over earlier ones. Image and
 * Text work out corners and texture coordinates, and Quad alone adds vertices and runs. Positions
 * are fractions along the item's laid-out edges, so turned items take the same path as upright
 * ones.
 */
#include "platform/render/ui_geometry.h"

#include <cmath>

namespace platform {
namespace {

// A point given in fractions of the item's own rectangle, on the screen.
struct Frame {
  glm::vec2 origin, across, up;  // lower-left corner; the rectangle's x and y edges
  glm::vec2 At(float fx, float fy) const { return origin + across * fx + up * fy; }
};

Frame FrameOf(const UiItem& item) {
  // Corner 2 is not read: for a parallelogram it equals At(1, 1).
  return {item.corners[0], item.corners[3] - item.corners[0], item.corners[1] - item.corners[0]};
}

}  // namespace

void UiGeometry::Build(const RenderList& list, const SpriteAtlas& atlas, const BakedFontSet* fonts) {
  _vertices.clear();
  _runs.clear();
  for (const UiItem& item : list.ui) {
    if (item.color.a <= 0.0f) continue;
    if (item.kind == UiKind::Image) {
      Image(item, atlas);
    } else if (fonts) {
      Text(list, item, *fonts);
    }
  }
}

void UiGeometry::Quad(const std::array<glm::vec2, 4>& c, glm::vec4 uv, glm::vec4 color, UiShade shade, int page,
                      int camera) {
  const bool needsPage = shade == UiShade::Picture;
  // Plain and text quads need no page and join the open run: text, page 0, text, page 1 makes two
  // runs, the first of three quads.
  if (_runs.empty() || _runs.back().camera != camera || (needsPage && _runs.back().page >= 0 && _runs.back().page != page)) {
    // The count is taken before this quad's vertices are added, so it is the index of the run's
    // first quad.
    _runs.push_back({static_cast<std::uint32_t>(quadCount()), 0, needsPage ? page : -1, camera});
  }
  UiRun& run = _runs.back();
  // A run opened by pageless quads takes the page of its first picture.
  if (needsPage) run.page = page;
  ++run.quadCount;
  const float s = static_cast<float>(shade);
  _vertices.push_back({c[0], {uv.x, uv.w}, color, s});
  _vertices.push_back({c[1], {uv.x, uv.y}, color, s});
  _vertices.push_back({c[2], {uv.z, uv.y}, color, s});
  _vertices.push_back({c[3], {uv.z, uv.w}, color, s});
}

void UiGeometry::Image(const UiItem& item, const SpriteAtlas& atlas) {
  const Frame f = FrameOf(item);
  const SpriteFrame& sprite = atlas.Find(item.sprite);
  if (!sprite.found()) {  // no picture: a plain rectangle in its colour
    Quad(item.corners, glm::vec4(0.0f), item.color, UiShade::Plain, -1, item.camera);
    return;
  }
  const glm::vec2 size(glm::length(f.across), glm::length(f.up));
  if (item.preserveAspect) {
    const glm::vec4 r = FitPreservingAspect({0.0f, 0.0f, size.x, size.y}, sprite.size);
    // Pixels go back to fractions: a 50 x 100 sprite in a 200 x 100 rectangle spans x 0.375 to
    // 0.625. A side of zero length takes 0 to 1 instead of dividing by it.
    const float x0 = size.x > 0 ? r.x / size.x : 0, x1 = size.x > 0 ? (r.x + r.z) / size.x : 1;
    const float y0 = size.y > 0 ? r.y / size.y : 0, y1 = size.y > 0 ? (r.y + r.w) / size.y : 1;
    Quad({f.At(x0, y0), f.At(x0, y1), f.At(x1, y1), f.At(x1, y0)}, sprite.uv, item.color, UiShade::Picture,
         sprite.page, item.camera);
    return;
  }
  if (sprite.border <= 0.0f) {
    Quad(item.corners, sprite.uv, item.color, UiShade::Picture, sprite.page, item.camera);
    return;
  }
  const NineSlice n = SliceFrame(sprite, size);
  const glm::vec4 uv = sprite.uv;
  for (int j = 0; j < 3; ++j) {
    for (int i = 0; i < 3; ++i) {
      // Maps cuts within the frame into the texture: a frame from u 0.25 to 0.75 with a cut at 0.1
      // gives 0.3.
      const float u0 = uv.x + (uv.z - uv.x) * n.u[i], u1 = uv.x + (uv.z - uv.x) * n.u[i + 1];
      // Rows go upwards while n.v falls from 1 to 0, so n.v[j] is the slice's lower edge.
      const float vBottom = uv.y + (uv.w - uv.y) * n.v[j], vTop = uv.y + (uv.w - uv.y) * n.v[j + 1];
      Quad({f.At(n.x[i], n.y[j]), f.At(n.x[i], n.y[j + 1]), f.At(n.x[i + 1], n.y[j + 1]), f.At(n.x[i + 1], n.y[j])},
           {u0, vTop, u1, vBottom}, item.color, UiShade::Picture, sprite.page, item.camera);
    }
  }
}

void UiGeometry::Text(const RenderList& list, const UiItem& item, const BakedFontSet& fonts) {
  const Frame f = FrameOf(item);
  const glm::vec2 size(glm::length(f.across), glm::length(f.up));
  if (size.x <= 0.0f || size.y <= 0.0f) return;
  _glyphs.clear();
  _layout.Layout(fonts, item.bold ? fonts.bold : fonts.regular, list.Text(item), item.fontSize, size, item.alignment,
                 _glyphs);
  // Glyphs are laid out in an unturned rectangle of this size; as fractions they follow the item's
  // turned edges.
  const glm::vec2 inv(1.0f / size.x, 1.0f / size.y);
  // Weighted brightness picks the shade: yellow (1, 1, 0) gives 0.886 and takes HaloText, mid grey
  // 0.5 takes Text.
  const float luma = 0.299f * item.color.r + 0.587f * item.color.g + 0.114f * item.color.b;
  const UiShade shade = luma > 0.75f ? UiShade::HaloText : UiShade::Text;
  for (const GlyphQuad& g : _glyphs) {
    const glm::vec2 lo = g.min * inv, hi = g.max * inv;
    Quad({f.At(lo.x, lo.y), f.At(lo.x, hi.y), f.At(hi.x, hi.y), f.At(hi.x, lo.y)},
         {g.uvMin.x, g.uvMax.y, g.uvMax.x, g.uvMin.y}, item.color, shade, -1, item.camera);
  }
}

}  // namespace platform
