/*
 * One pass over the sorted items extends the last batch or opens a new one, so order is kept and
 * batches cover consecutive ranges.
 */
#include "platform/render/batching.h"

namespace platform {
namespace {

DrawBatch Open(const DrawItem& item, std::uint32_t index) {
  DrawBatch b;
  b.first = index;
  b.camera = item.camera;
  b.kind = item.kind;
  b.blended = item.blended;
  if (item.kind == DrawKind::Mesh) {
    b.mesh = item.asset;
    b.lit = item.lit;
  }
  return b;
}

}  // namespace

bool DrawBatch::Takes(const DrawItem& item) const {
  if (item.camera != camera || item.kind != kind || item.blended != blended) return false;
  return kind != DrawKind::Mesh || (item.asset == mesh && item.lit == lit);
}

void BuildBatches(const std::vector<DrawItem>& items, std::vector<DrawBatch>& out, std::uint32_t maxCount) {
  out.clear();
  if (maxCount == 0) maxCount = 1;
  for (std::uint32_t i = 0; i < items.size(); ++i) {
    // Open leaves count at 0 and the increment below counts the item. With a limit of 2, five
    // matching items give counts 2, 2 and 1.
    if (out.empty() || out.back().count >= maxCount || !out.back().Takes(items[i])) out.push_back(Open(items[i], i));
    ++out.back().count;
  }
}

}  // namespace platform
