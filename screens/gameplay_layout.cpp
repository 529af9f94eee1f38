#include "screens/gameplay_layout.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "app/constants.h"
#include "gameplay/board/map_builder.h"
#include "gameplay/box.h"
#include "gameplay/game_controller.h"
#include "gameplay/tutorial.h"
#include "platform/core/engine.h"
#include "platform/render/camera.h"
#include "platform/render/screen.h"
#include "platform/ui/canvas.h"
#include "platform/ui/graphic.h"
#include "platform/ui/rect_transform.h"
#include "ui/button_holder.h"

namespace Scenes {

namespace {

constexpr float kGap = 12.0f;
constexpr glm::vec2 kCaption{300.0f, 64.0f};
constexpr glm::vec2 kSkip{260.0f, 92.0f};
constexpr float kTutorialHeight = 50.0f;
constexpr float kCounterHeight = 44.0f;
constexpr float kTutorialWidth = 360.0f;
// Fonts (canvas units) of the caption and the tutorial's line, upright and wide.
constexpr int kCaptionFont = 44, kCaptionFontWide = 36;
constexpr int kTutorialFont = 30, kTutorialFontWide = 24;
constexpr int kCounterFont = 26, kCounterFontWide = 20;  // the wide column is two buttons wide
// How far the fingertip of the tutorial's hand sits above the hand's centre, units.
constexpr float kFingertip = 40.0f;
constexpr float kHandCells = 1.5f;  // how far the hand swipes, board cells

// Extents of the board beyond its cells, world units: the rim reaches 0.7 past the last
// cell, and the block stands up to two cells above the floor.
constexpr float kRimReach = 0.7f;
constexpr float kBlockTop = 2.05f;
constexpr float kRimTop = 0.3f;

void PlaceRect(platform::RectTransform* rect, const Rect& r) {  // none: nothing to place
  if (!rect) return;
  rect->SetAnchors(glm::vec2(0.0f), glm::vec2(0.0f));
  rect->SetPivot(glm::vec2(0.5f));
  rect->SetSizeDelta({r.z, r.w});
  rect->SetAnchoredPosition({r.x + r.z / 2.0f, r.y + r.w / 2.0f});
}

void SetFont(platform::RectTransform* rect, int size) {  // none: nothing to size
  if (!rect) return;
  if (auto* text = rect->gameObject().GetComponent<platform::Text>()) text->SetFontSize(size);
}

}  // namespace

HudLayout LayOutHud(glm::vec2 canvas, float cssPerUnit, const glm::vec4& insets) {
  HudLayout l;
  // Laid out in the safe area, then moved to its place in the canvas.
  const glm::vec2 inner = glm::max(canvas - glm::vec2(insets.x + insets.z, insets.y + insets.w), glm::vec2(1.0f));
  const float W = inner.x, H = inner.y;
  const float c = std::max(cssPerUnit, 1e-3f);
  const float m = std::max(20.0f, 8.0f / c);
  const float b = std::max(88.0f, kMinTouchCss / c);
  glm::vec2 skip = kSkip * std::max(1.0f, kMinTouchCss / c / kSkip.y);
  skip.x = std::min(skip.x, W - 2.0f * m);  // a narrow window keeps its height, to touch
  const float tutorialWidth = std::min(kTutorialWidth, W - 2.0f * m);
  l.wide = W > 1.1f * H;
  const float top = H - m;
  l.restart = {m, top - b, b, b};
  l.undo = {m + b + kGap, top - b, b, b};
  l.settings = {W - m - b, top - b, b, b};
  l.hint = {W - m - 2.0f * b - kGap, top - b, b, b};
  if (!l.wide) {
    // Too narrow for four buttons in a row: undo goes under restart, the hint under settings.
    if (2.0f * m + 4.0f * b + 3.0f * kGap > W) {
      l.undo = {m, top - 2.0f * b - kGap, b, b};
      l.hint = {W - m - b, top - 2.0f * b - kGap, b, b};
    }
    const float captionWidth = std::min(kCaption.x, W - 2.0f * m);
    const float left = std::max(l.undo.x, l.restart.x) + b + kGap, right = std::min(l.hint.x, l.settings.x) - kGap;
    const bool inRow = W / 2.0f - captionWidth / 2.0f >= left && W / 2.0f + captionWidth / 2.0f <= right;
    const float captionY =
        inRow ? top - b / 2.0f - kCaption.y / 2.0f
              : std::min({l.restart.y, l.undo.y, l.hint.y}) - kGap - kCaption.y;
    l.levelText = {W / 2.0f - captionWidth / 2.0f, captionY, captionWidth, kCaption.y};
    // A hair apart, so the two rectangles never share an edge's rounding.
    l.counter = {l.levelText.x, l.levelText.y - 2.0f - kCounterHeight, l.levelText.z, kCounterHeight};
    const float barBottom = std::min(l.restart.y, l.counter.y) - kGap;
    l.skipShown = {W / 2.0f - skip.x / 2.0f, m, skip.x, skip.y};
    l.skipHidden = {l.skipShown.x, -skip.y - m, skip.x, skip.y};
    l.tutorialText = {W / 2.0f - tutorialWidth / 2.0f, m + skip.y + kGap, tutorialWidth, kTutorialHeight};
    const float boardBottom = l.tutorialText.y + kTutorialHeight + kGap;
    l.board = {m, boardBottom, W - 2.0f * m, barBottom - boardBottom};
  } else {
    // Left column: the caption over restart and undo. Right: settings at the top, the
    // tutorial's line in the middle, the skip button at the bottom.
    const float leftWidth = 2.0f * b + kGap;
    l.restart.y = l.undo.y = top - kCaption.y - kGap - b;
    l.levelText = {m, top - kCaption.y, leftWidth, kCaption.y};
    l.counter = {m, l.restart.y - kGap - kCounterHeight, leftWidth, kCounterHeight};
    const float rightWidth = std::max(b, skip.x);
    const float rightX = W - m - rightWidth;
    l.hint = {W - m - b, l.settings.y - kGap - b, b, b};
    l.skipShown = {W - m - skip.x, m, skip.x, skip.y};
    l.skipHidden = {W + m, m, skip.x, skip.y};
    // Room for the line to wrap once in the narrower column.
    l.tutorialText = {rightX, H / 2.0f - kTutorialHeight, rightWidth, 2.0f * kTutorialHeight};
    const float boardLeft = m + leftWidth + kGap;
    l.board = {boardLeft, m, rightX - kGap - boardLeft, H - 2.0f * m};
  }
  l.board.z = std::max(l.board.z, 1.0f);
  l.board.w = std::max(l.board.w, 1.0f);
  const Rect shift{insets.x, insets.y, 0.0f, 0.0f};
  for (Rect* r : {&l.levelText, &l.restart, &l.undo, &l.settings, &l.hint, &l.skipShown, &l.skipHidden, &l.tutorialText,
                  &l.counter, &l.board}) {
    *r += shift;
  }
  // The parked skip button waits outside the whole canvas, not just the safe area.
  if (l.wide) {
    l.skipHidden.x = canvas.x + m;
  } else {
    l.skipHidden.y = -skip.y - m;
  }
  l.canvas = canvas;
  return l;
}

void GameplayLayout::Awake() {
  if (_parts.camera) _cameraHome = _parts.camera->transform().localPosition();
  // After the frame's tweens and layout: the camera helper may have sized the camera
  // anywhere in this frame, and the block has moved.
  _system = gameObject().engine().AddSystem(platform::FrameStep::Layout, [this] {
    if (!gameObject().activeInHierarchy()) return;
    frameBoard();
    followBlock();
  });
}

void GameplayLayout::OnDestroy() {
  if (_system >= 0) gameObject().engine().RemoveSystem(_system);
  _system = -1;
}

void GameplayLayout::Update() {
  const glm::ivec2 screen{platform::Screen::width(), platform::Screen::height()};
  const platform::Screen::Insets s = platform::Screen::safeInsets();
  const glm::vec4 insets{s.left, s.bottom, s.right, s.top};
  const float pixelsPerPoint = platform::Screen::pixelsPerPoint();
  if (screen == _screen && pixelsPerPoint == _pixelsPerPoint && insets == _insets) return;
  _screen = screen;
  _pixelsPerPoint = pixelsPerPoint;
  _insets = insets;
  place();
}

void GameplayLayout::place() {
  if (!_parts.canvas) return;
  const float scale = _parts.canvas->scaleFactor();
  const glm::vec2 canvas = glm::vec2(_screen) / scale;
  _layout = LayOutHud(canvas, scale / std::max(_pixelsPerPoint, 1e-3f), _insets / scale);
  PlaceRect(_parts.levelText.get(), _layout.levelText);
  PlaceRect(_parts.restart.get(), _layout.restart);
  PlaceRect(_parts.undo.get(), _layout.undo);
  PlaceRect(_parts.settings.get(), _layout.settings);
  PlaceRect(_parts.hint.get(), _layout.hint);
  PlaceRect(_parts.skipShown.get(), _layout.skipShown);
  PlaceRect(_parts.skipHidden.get(), _layout.skipHidden);
  const bool offered = _parts.skip && _parts.skip->IsEnable();
  PlaceRect(_parts.skipButton.get(), offered ? _layout.skipShown : _layout.skipHidden);
  PlaceRect(_parts.tutorialText.get(), _layout.tutorialText);
  PlaceRect(_parts.counter.get(), _layout.counter);
  SetFont(_parts.levelText.get(), _layout.wide ? kCaptionFontWide : kCaptionFont);
  SetFont(_parts.tutorialText.get(), _layout.wide ? kTutorialFontWide : kTutorialFont);
  SetFont(_parts.counter.get(), _layout.wide ? kCounterFontWide : kCounterFont);
}

// Fits the board (rim and a standing block included) into the layout's board area:
// the field of view makes it as large as the area allows, and the camera slides in its
// own plane so the board's picture sits in the middle of the area.
void GameplayLayout::frameBoard() {
  platform::Camera* camera = _parts.camera.get();
  Gameplay::MapBuilder* builder = _parts.controller ? _parts.controller->MapBuilder : nullptr;
  if (!camera || !builder || builder->MapWidth() <= 0 || builder->MapHeight() <= 0 || _screen.x <= 0 ||
      _screen.y <= 0 || !_parts.canvas) {
    return;
  }
  const float cell = C::GameplayConfig::TileWidth;
  const auto box = [&](float cells, float fallback) { return std::max(cells, fallback) * cell / 2.0f + kRimReach; };
  const float realX = box(static_cast<float>(builder->MapWidth()), 0.0f);
  const float realZ = box(static_cast<float>(builder->MapHeight()), 0.0f);
  const float fitX = box(static_cast<float>(builder->MapWidth()), MinFramedCells);
  const float fitZ = box(static_cast<float>(builder->MapHeight()), MinFramedCells);

  const float scale = _parts.canvas->scaleFactor();
  const glm::vec4 area = ToPixels(_layout.board, scale);
  const glm::vec2 screen(_screen);
  // The area in normalised device coordinates.
  const glm::vec2 corner{area.x, area.y}, size{area.z, area.w};
  const glm::vec2 lo = corner / screen * 2.0f - 1.0f;
  const glm::vec2 hi = (corner + size) / screen * 2.0f - 1.0f;
  const float aspect = screen.x / screen.y;

  platform::Transform& t = camera->transform();
  const glm::mat3 basis = glm::mat3_cast(t.rotation());
  const glm::vec3 right = basis[0], up = basis[1], forward = basis[2];
  glm::vec3 offset(0.0f);  // world units, in the camera's right and up
  float s = 1.0f;          // 1 / tan(half the vertical field of view)

  const auto bounds = [&](float hx, float hz, const glm::vec3& eye, float& depth) {
    glm::vec4 b(1e9f, 1e9f, -1e9f, -1e9f);  // tangent-space min x, min y, max x, max y
    depth = 0.0f;
    const std::array<float, 2> heights{0.0f, kBlockTop};
    for (float y : heights) {
      const float reach = y > kRimTop ? kRimReach : 0.0f;  // the block stays on the cells
      for (float sx : {-1.0f, 1.0f}) {
        for (float sz : {-1.0f, 1.0f}) {
          const glm::vec3 d = glm::vec3(sx * (hx - reach), y, sz * (hz - reach)) - eye;
          const float z = glm::dot(d, forward);
          const glm::vec2 p{glm::dot(d, right) / z, glm::dot(d, up) / z};
          b = {std::min(b.x, p.x), std::min(b.y, p.y), std::max(b.z, p.x), std::max(b.w, p.y)};
          depth += z / 8.0f;
        }
      }
    }
    return b;
  };

  const glm::vec3 rigOrigin = t.parent() ? t.parent()->position() : glm::vec3(0.0f);
  const glm::vec3 home = rigOrigin + (t.parent() ? glm::mat3_cast(t.parent()->rotation()) * _cameraHome : _cameraHome);
  for (int i = 0; i < 4; ++i) {
    const glm::vec3 eye = home + offset;
    float depth = 0.0f;
    const glm::vec4 fit = bounds(fitX, fitZ, eye, depth);
    // The largest picture whose padded box fits the area both ways.
    s = std::min((hi.y - lo.y) / (fit.w - fit.y), (hi.x - lo.x) * aspect / (fit.z - fit.x));
    const glm::vec4 real = bounds(realX, realZ, eye, depth);
    const glm::vec2 centre{(real.x + real.z) / 2.0f, (real.y + real.w) / 2.0f};
    const glm::vec2 want{(lo.x + hi.x) / 2.0f * aspect / s, (lo.y + hi.y) / 2.0f / s};
    const glm::vec2 move = (centre - want) * depth;  // sliding the camera by d moves points by -d / depth
    offset += move.x * right + move.y * up;
  }
  camera->SetFieldOfView(2.0f * std::atan(1.0f / s) * 57.29578f);
  // Back into the camera's local space under the rig.
  const glm::vec3 local =
      t.parent() ? glm::inverse(glm::mat3_cast(t.parent()->rotation())) * offset : offset;
  t.SetLocalPosition(_cameraHome + local);
}

void GameplayLayout::followBlock() {
  platform::RectTransform* track = _parts.handTrack.get();
  if (!track || !track->gameObject().activeInHierarchy() || !_parts.camera || !_parts.controller ||
      !_parts.controller->Cube() || !_parts.canvas) {
    return;
  }
  // The hand starts its swipe on the block's cell and runs along the turned track for
  // a cell and a half: the track is scaled to that length on screen, and the hand (with
  // its trail) scaled back to its own size.
  const glm::vec3 block = _parts.controller->Cube()->transform().position();
  const glm::vec3 along = track->transform().localRotation() * glm::vec3(1.0f, 0.0f, 0.0f);
  const float scale = _parts.canvas->scaleFactor();
  const glm::vec3 from = _parts.camera->WorldToScreenPoint({block.x, 0.0f, block.z}) / scale;
  const glm::vec3 to = _parts.camera->WorldToScreenPoint(
                           {block.x + along.x * C::GameplayConfig::TileWidth, 0.0f, block.z + along.y * C::GameplayConfig::TileWidth}) /
                       scale;
  const float cell = glm::length(glm::vec2(to - from));
  const float k = std::clamp(kHandCells * cell / (2.0f * Gameplay::Tutorial::HandReach), 0.05f, 1.0f);
  track->transform().SetLocalScale({k, k, 1.0f});
  if (platform::GameObject* hand = track->gameObject().FindChild("Hand")) hand->transform().SetLocalScale({1.0f / k, 1.0f / k, 1.0f});
  const glm::vec2 start{from.x, from.y - kFingertip};
  track->SetAnchors(glm::vec2(0.0f), glm::vec2(0.0f));
  track->SetAnchoredPosition(start + Gameplay::Tutorial::HandReach * k * glm::vec2(along.x, along.y));
}

}  // namespace Scenes
