// Text laid out as glyph quads, with no GL: lines split at '\n' and wrapped at word
// ends to the rectangle's width (a word longer than a line overflows it), placed by
// the alignment, kerned. Sizes are pixels: `fontSize` is the height from the lowest
// descender to the highest ascender. A glyph the font lacks shows as '?'.
#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

#include <glm/glm.hpp>

#include "platform/render/font_data.h"
#include "platform/ui/graphic.h"

namespace platform {

struct GlyphQuad {
  glm::vec2 min{0.0f}, max{0.0f};      // in the rectangle, pixels from its lower-left, y up
  glm::vec2 uvMin{0.0f}, uvMax{0.0f};  // atlas fractions; v counts rows from the top
};

class TextLayout {
 public:
  // Appends the quads of `text` in a rectangle of `size` pixels; returns the line count.
  // Reuses its own storage: a steady stream of texts allocates nothing.
  int Layout(const BakedFontSet& set, const FontFace& face, std::string_view text, float fontSize, glm::vec2 size,
             TextAnchor alignment, std::vector<GlyphQuad>& out);

  // The width of one line of text (no wrapping), pixels.
  static float MeasureLine(const FontFace& face, std::string_view text, float fontSize, float pixelHeight);

 private:
  struct Line {
    std::size_t begin, end;  // byte range in the text
    float width;             // pixels
  };
  std::vector<Line> _lines;
};

// The next codepoint of UTF-8 text at `pos` (advanced past it); a broken sequence
// gives U+FFFD and moves on one byte.
std::uint32_t NextCodepoint(std::string_view text, std::size_t& pos);

}  // namespace platform
