// Fonts as the renderer draws them: glyphs baked at build time into one atlas of
// signed distances (tools/fontbake, from Debian's DejaVu Sans and DejaVu Sans Bold),
// so text stays sharp at any size. A distance is 0.5 on the outline, higher inside,
// `spread` pixels (at the baked size) from 0.5 to 0 or 1. The atlas keeps it in a few
// steps over the band the shader reads (beyond it a texel is simply in or out).
#pragma once

#include <cstddef>
#include <cstdint>

namespace platform {

struct FontGlyph {
  std::uint32_t codepoint;
  std::uint16_t x, y, w, h;  // in the atlas, pixels, rows from the top
  float xoff, yoff;          // the bitmap's top-left from the pen on the baseline (y down)
  float advance;             // pen step, pixels
};

struct FontKern {
  std::uint32_t first, second;
  float amount;  // added to the first one's advance, pixels
};

// One face at the baked size. Glyphs and kerning pairs are sorted, for binary search.
struct FontFace {
  const char* name;
  float ascent, descent, lineGap;  // pixels; descent is negative
  const FontGlyph* glyphs;
  std::size_t glyphCount;
  const FontKern* kerns;
  std::size_t kernCount;

  // The glyph of a codepoint, or none.
  const FontGlyph* Find(std::uint32_t codepoint) const;
  float Kern(std::uint32_t first, std::uint32_t second) const;
  float LineHeight() const { return ascent - descent + lineGap; }
};

struct BakedFontSet {
  float pixelHeight;   // the size the faces were baked at
  float spread;        // pixels of distance from the outline to 0 or 255
  int atlasWidth, atlasHeight;
  // The atlas row by row from the top, a texel a byte: t stands for the distance
  // distanceLow + t * distanceStep.
  const unsigned char* texels;
  float distanceLow, distanceStep;
  FontFace regular;
  FontFace bold;
};

// The fonts baked into this build.
const BakedFontSet& BakedFonts();

}  // namespace platform
