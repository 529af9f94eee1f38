/*
 * Looks up glyphs and kerning pairs by binary search in the sorted tables of a face.
 */
#include "platform/render/font_data.h"

#include <algorithm>

namespace platform {

const FontGlyph* FontFace::Find(std::uint32_t codepoint) const {
  const FontGlyph* end = glyphs + glyphCount;
  const FontGlyph* it =
      std::lower_bound(glyphs, end, codepoint, [](const FontGlyph& g, std::uint32_t cp) { return g.codepoint < cp; });
  // The search stops at the first entry not below the codepoint, which may be a different glyph.
  return it != end && it->codepoint == codepoint ? it : nullptr;
}

float FontFace::Kern(std::uint32_t first, std::uint32_t second) const {
  const FontKern* end = kerns + kernCount;
  const FontKern* it = std::lower_bound(kerns, end, std::make_pair(first, second), [](const FontKern& k, const auto& key) {
    // Must match the table's order: by first, then by second.
    return k.first != key.first ? k.first < key.first : k.second < key.second;
  });
  return it != end && it->first == first && it->second == second ? it->amount : 0.0f;
}

}  // namespace platform
