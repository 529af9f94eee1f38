// Cuts a sorted render list into batches: runs of items that one instanced draw can
// take. A run keeps one camera, one kind and one blend state; meshes also keep one
// mesh and one lighting; sprites of any name share one run (the backend looks up
// each one's place in its textures, and cuts a run where the texture changes). No
// GL here, so it is tested plainly.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/render/render_list.h"

namespace platform {

struct DrawBatch {
  std::uint32_t first = 0;  // index into the items
  std::uint32_t count = 0;
  std::uint16_t camera = 0;
  DrawKind kind = DrawKind::Mesh;
  RenderIds::Id mesh = RenderIds::None;  // meshes only
  bool blended = false;
  bool lit = false;

  bool Takes(const DrawItem& item) const;
};

// Fills `out` (emptied first, storage kept); no batch holds more than `maxCount`.
void BuildBatches(const std::vector<DrawItem>& items, std::vector<DrawBatch>& out, std::uint32_t maxCount);

}  // namespace platform
