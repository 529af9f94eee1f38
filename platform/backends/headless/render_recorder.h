// The headless backend's renderer: it draws nothing and keeps the render lists it
// is handed, so tests check what would be drawn. Object names are taken when a
// list is recorded, for readable failures and the text form.
#pragma once

#include <cstddef>
#include <deque>
#include <string>
#include <unordered_map>

#include "platform/render/render_list.h"

namespace platform {

class RenderRecorder : public RenderBackend {
 public:
  // Keeps the last `keep` frames (at least one).
  explicit RenderRecorder(std::size_t keep = 1) : _keep(keep < 1 ? 1 : keep) {}

  void Draw(const RenderList& list) override;

  std::size_t framesDrawn() const { return _drawn; }
  bool empty() const { return _frames.empty(); }
  // The newest recorded list; frame(1) the one before, and so on.
  const RenderList& last() const { return frame(0); }
  const RenderList& frame(std::size_t back) const;
  std::size_t kept() const { return _frames.size(); }
  // The name of a recorded object with its parent's ("Cube/Body"), "" when it was
  // never seen.
  const std::string& NameOf(std::uint64_t objectId) const;

  // The first item of the newest list whose object has this name (as NameOf), or none.
  const DrawItem* FindItem(std::string_view objectName, std::size_t back = 0) const;

  // One line per camera, item and UI element, numbers to 3 decimals.
  std::string Text(std::size_t back = 0) const;

 private:
  std::size_t _keep;
  std::size_t _drawn = 0;
  std::deque<RenderList> _frames;
  std::unordered_map<std::uint64_t, std::string> _names;
};

// Compares two texts made by RenderRecorder::Text, numbers within `tolerance`.
// Returns "" when they match, else a description of the first difference.
std::string CompareRenderText(const std::string& expected, const std::string& actual, double tolerance = 2e-3);

}  // namespace platform
