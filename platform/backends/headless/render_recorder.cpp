/*
 * Keeps copies of render lists in a bounded queue and turns them into text that a test can
 * compare. Draw appends a list and, while an engine is current, looks up the names of the objects
 * in it; the other methods read only that stored state, so names stay available after an object is
 * gone. One name map serves all kept frames, so an older frame shows the latest name recorded for
 * an id. CompareRenderText works on two finished texts and needs no recorder.
 */
#include "platform/backends/headless/render_recorder.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <sstream>
#include <vector>

#include "platform/core/engine.h"

namespace platform {
namespace {

// Rounds before formatting so the zero test sees the value as printed: -0.0004 rounds to -0.0,
// which equals 0.0f and is replaced by plain zero. The leading space is the separator, so callers
// add none.
void Num(std::string& out, float v) {
  char buf[32];
  const float r = std::round(v * 1000.0f) / 1000.0f;
  std::snprintf(buf, sizeof buf, " %.3f", r == 0.0f ? 0.0f : r);  // no "-0.000"
  out += buf;
}

void Nums(std::string& out, const glm::vec4& v, int n = 4) {
  for (int i = 0; i < n; ++i) Num(out, v[i]);
}

const char* ClearName(CameraClearFlags f) {
  switch (f) {
    case CameraClearFlags::SolidColor: return "solid";
    case CameraClearFlags::Depth: return "depth";
    case CameraClearFlags::Nothing: break;
  }
  return "nothing";
}

// Quotes and newlines become underscores, so a name can neither end its field early nor start a
// new line, which would upset the comparison line by line. Spaces stay, so such a name counts as
// several tokens there.
std::string Quoted(const std::string& s) {
  std::string out = "\"";
  for (char c : s) out += (c == '"' || c == '\n') ? '_' : c;
  return out + "\"";
}

std::vector<std::string> Tokens(const std::string& line) {
  std::vector<std::string> out;
  std::istringstream in(line);
  std::string t;
  while (in >> t) out.push_back(t);
  return out;
}

// The whole token must be consumed: 1.500 is a number, while 1.5x or a number still in its quotes
// is compared as text.
bool AsNumber(const std::string& t, double& v) {
  char* end = nullptr;
  v = std::strtod(t.c_str(), &end);
  return end && *end == '\0' && end != t.c_str();
}

}  // namespace

void RenderRecorder::Draw(const RenderList& list) {
  ++_drawn;
  // Dropping first keeps the queue at no more than _keep frames; _keep is at least one, so there
  // is a frame to drop.
  if (_frames.size() == _keep) _frames.pop_front();
  _frames.push_back(list);
  // Without an engine the frame is still recorded, only no names are added or refreshed.
  if (!Engine::HasCurrent()) return;
  const Engine& engine = Engine::Current();
  auto remember = [&](std::uint64_t id) {
    // With the parent's name: "FloorTile/Body" reads better than a row of "Body".
    if (const GameObject* o = engine.FindById(id)) {
      _names[id] = o->parent() ? o->parent()->name() + "/" + o->name() : o->name();
    }
  };
  for (const CameraItem& c : list.cameras) remember(c.objectId);
  for (const DrawItem& i : list.items) remember(i.objectId);
  for (const UiItem& u : list.ui) remember(u.objectId);
}

const RenderList& RenderRecorder::frame(std::size_t back) const {
  static const RenderList kEmpty;
  if (back >= _frames.size()) return kEmpty;
  // With three frames kept, back 0 reads index 2 and back 2 reads index 0. The reference holds
  // until Draw drops that frame.
  return _frames[_frames.size() - 1 - back];
}

const std::string& RenderRecorder::NameOf(std::uint64_t objectId) const {
  static const std::string kNone;
  auto it = _names.find(objectId);
  return it == _names.end() ? kNone : it->second;
}

// The pointer leads into the stored frame and ends with it. An empty name matches an item whose
// object was never named.
const DrawItem* RenderRecorder::FindItem(std::string_view objectName, std::size_t back) const {
  for (const DrawItem& i : frame(back).items) {
    if (NameOf(i.objectId) == objectName) return &i;
  }
  return nullptr;
}

std::string RenderRecorder::Text(std::size_t back) const {
  const RenderList& list = frame(back);
  std::string out = "screen " + std::to_string(list.screenWidth) + " " + std::to_string(list.screenHeight) + "\n";
  for (std::size_t k = 0; k < list.cameras.size(); ++k) {
    const CameraItem& c = list.cameras[k];
    // Appended piece by piece: g++ 12 warns wrongly about `"literal" + std::string`.
    out.append("camera ").append(std::to_string(k)).append(" ").append(Quoted(NameOf(c.objectId))).append(" viewport");
    for (int i = 0; i < 4; ++i) out.append(" ").append(std::to_string(c.viewport[i]));
    out += std::string(" clear ") + ClearName(c.clear);
    Nums(out, c.clearColor);
    out += " position";
    Nums(out, glm::vec4(c.position, 0.0f), 3);
    out += " projection";
    for (int col = 0; col < 4; ++col) Nums(out, c.projection[col]);
    out += "\n";
  }
  for (const DrawItem& i : list.items) {
    out += i.kind == DrawKind::Mesh ? "mesh " : "sprite ";
    out += Quoted(NameOf(i.objectId)) + " " + Quoted(RenderIds::Name(i.asset)) + " " +
           Quoted(RenderIds::Name(i.shader)) + (i.blended ? " blended" : " opaque") + " camera " +
           std::to_string(i.camera) + " layer " + std::to_string(i.layer) + " order " +
           std::to_string(i.sortingOrder) + " color";
    Nums(out, i.color);
    out += " world";
    // Three numbers per column leave out the bottom row, which is 0 0 0 1 for an affine transform.
    for (int col = 0; col < 4; ++col) Nums(out, i.world[col], 3);
    if (i.skin != RenderIds::None || i.animation != RenderIds::None) {
      out += " skin " + Quoted(RenderIds::Name(i.skin)) + " animation " + Quoted(RenderIds::Name(i.animation));
      Num(out, i.animationTime);
      Num(out, i.animationLength);
    }
    out += "\n";
  }
  for (const UiItem& u : list.ui) {
    out += u.kind == UiKind::Image ? "image " : "text ";
    out += Quoted(NameOf(u.objectId)) + " canvas " + std::to_string(u.canvasOrder);
    if (u.camera >= 0) out += " camera " + std::to_string(u.camera);
    out += " rect";
    Nums(out, u.rect);
    out += " color";
    Nums(out, u.color);
    // An upright element's first edge has no x part: from (10, 5) to (10, 25) the difference is 0,
    // and the rect alone is written.
    const glm::vec2 up = u.corners[1] - u.corners[0];
    if (std::fabs(up.x) > 1e-3f) {  // turned: the corners say how
      out += " corners";
      for (const glm::vec2& c : u.corners) Nums(out, glm::vec4(c, 0, 0), 2);
    }
    if (u.kind == UiKind::Image) {
      out += " sprite " + Quoted(RenderIds::Name(u.sprite));
    } else {
      out += " size";
      Num(out, u.fontSize);
      out += " align " + std::to_string(static_cast<int>(u.alignment)) + " " + Quoted(std::string(list.Text(u)));
    }
    out += "\n";
  }
  return out;
}

std::string CompareRenderText(const std::string& expected, const std::string& actual, double tolerance) {
  std::istringstream e(expected), a(actual);
  std::string le, la;
  for (int line = 1;; ++line) {
    const bool he = static_cast<bool>(std::getline(e, le));
    const bool ha = static_cast<bool>(std::getline(a, la));
    if (!he && !ha) return {};
    if (he != ha) {
      return "line " + std::to_string(line) + ": " + (he ? "missing, expected: " + le : "extra: " + la);
    }
    const auto te = Tokens(le), ta = Tokens(la);
    bool same = te.size() == ta.size();
    // The token counts are compared first, so ta[i] is in range, and the loop ends at the first
    // mismatch.
    for (std::size_t i = 0; same && i < te.size(); ++i) {
      double x = 0, y = 0;
      if (AsNumber(te[i], x) && AsNumber(ta[i], y)) {
        // With a tolerance of 0.002, 1.000 and 1.001 match. A NaN matches nothing, not even
        // another NaN, since the comparison is then false.
        same = std::fabs(x - y) <= tolerance;
      } else {
        same = te[i] == ta[i];
      }
    }
    if (!same) return "line " + std::to_string(line) + ":\n  expected: " + le + "\n  actual:   " + la;
  }
}

}  // namespace platform
