/*
 * Turns pixel rectangles into texture fractions and stores them in an array indexed by render id,
 * so a lookup costs one bounds check. AddSheet and AddWhole both store through Put, and Find reads
 * the result. The two free functions fit or slice a frame over a rectangle without touching the
 * atlas.
 */
#include "platform/render/sprite_atlas.h"

#include <algorithm>

#include "platform/data/json.h"

namespace platform {

bool SpriteAtlas::AddSheet(std::string_view text, int page) {
  const nlohmann::json doc = ReadJson(text);
  if (!doc.is_object() || !doc.contains("sprites") || !doc["sprites"].is_object()) return false;
  const float w = doc.value("width", 0.0f), h = doc.value("height", 0.0f);
  // Both are divisors below.
  if (w <= 0.0f || h <= 0.0f) return false;
  for (const auto& [name, r] : doc["sprites"].items()) {
    if (!r.is_object()) continue;
    const float x = r.value("x", 0.0f), y = r.value("y", 0.0f), rw = r.value("w", 0.0f), rh = r.value("h", 0.0f);
    // In a 200 x 100 sheet, x 50, y 20, w 100, h 40 gives uv 0.25, 0.2, 0.75, 0.6.
    Put(RenderIds::Of(name), {page, {x / w, y / h, (x + rw) / w, (y + rh) / h}, {rw, rh}, r.value("border", 0.0f)});
  }
  return true;
}

void SpriteAtlas::AddWhole(std::string_view name, int page, int width, int height) {
  Put(RenderIds::Of(name), {page, {0.0f, 0.0f, 1.0f, 1.0f}, {static_cast<float>(width), static_cast<float>(height)}});
}

void SpriteAtlas::Put(RenderIds::Id id, const SpriteFrame& frame) {
  if (id == RenderIds::None) return;
  // Ids skipped by the growth hold default frames, which read as not found. Growing can move the
  // array, so a reference from Find must not be kept across an add.
  if (_frames.size() <= id) _frames.resize(id + 1);
  if (!_frames[id].found()) ++_count;
  _frames[id] = frame;
}

const SpriteFrame& SpriteAtlas::Find(RenderIds::Id sprite) const {
  static const SpriteFrame kNone;
  return sprite < _frames.size() ? _frames[sprite] : kNone;
}

glm::vec4 FitPreservingAspect(const glm::vec4& rect, glm::vec2 size) {
  if (size.x <= 0.0f || size.y <= 0.0f || rect.z <= 0.0f || rect.w <= 0.0f) return rect;
  // A 50 x 100 sprite in a 200 x 100 rectangle scales by min(4, 1) = 1 and starts 75 in from the
  // left.
  const float s = std::min(rect.z / size.x, rect.w / size.y);
  const glm::vec2 fitted = size * s;
  return {rect.x + (rect.z - fitted.x) * 0.5f, rect.y + (rect.w - fitted.y) * 0.5f, fitted.x, fitted.y};
}

NineSlice SliceFrame(const SpriteFrame& frame, glm::vec2 size) {
  NineSlice n{};
  const float b = frame.border;
  // Corners shrink together when the rectangle is smaller than two borders.
  const float fit = std::min({1.0f, size.x > 0 ? size.x / (2 * b) : 1.0f, size.y > 0 ? size.y / (2 * b) : 1.0f});
  // A border of 20 across a width of 30, with ample height, gives fit 30 / 40 = 0.75 and bx 0.5:
  // the middle column vanishes.
  const float bx = size.x > 0 ? b * fit / size.x : 0.0f;
  const float by = size.y > 0 ? b * fit / size.y : 0.0f;
  // The texture cuts leave out `fit`, so shrunken corners still show the whole border.
  const float bu = frame.size.x > 0 ? b / frame.size.x : 0.0f;
  const float bv = frame.size.y > 0 ? b / frame.size.y : 0.0f;
  const float xs[4] = {0, bx, 1 - bx, 1}, ys[4] = {0, by, 1 - by, 1};
  const float us[4] = {0, bu, 1 - bu, 1}, vs[4] = {1, 1 - bv, bv, 0};  // v from the top: the bottom row is v = 1
  for (int i = 0; i < 4; ++i) {
    n.x[i] = xs[i];
    n.y[i] = ys[i];
    n.u[i] = us[i];
    n.v[i] = vs[i];
  }
  return n;
}

}  // namespace platform
