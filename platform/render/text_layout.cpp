/*
 * Breaks UTF-8 text into lines, then places a quad for each glyph that has a picture. Layout works
 * in two passes: the first fills _lines with byte ranges and widths, the second uses the line
 * count to place the block and each width to align its line. Width and the second pass advance
 * through the text by the same rules for substitutes, kerning and advances; change them together,
 * or wrapping and alignment no longer match what is drawn. _lines is reused between calls, so one
 * TextLayout must not serve two threads at once.
 */
#include "platform/render/text_layout.h"

#include <algorithm>

namespace platform {
namespace {

constexpr std::uint32_t kMissing = '?';

// Null when the face lacks '?' too; callers then skip the character without moving the pen.
const FontGlyph* GlyphOf(const FontFace& face, std::uint32_t cp) {
  const FontGlyph* g = face.Find(cp);
  return g ? g : face.Find(kMissing);
}

// Width of text[begin, end) at `scale`, kerned.
float Width(const FontFace& face, std::string_view text, std::size_t begin, std::size_t end, float scale) {
  float w = 0.0f;
  std::uint32_t prev = 0;
  for (std::size_t pos = begin; pos < end;) {
    const std::uint32_t cp = NextCodepoint(text, pos);
    const FontGlyph* g = GlyphOf(face, cp);
    if (!g) continue;
    // Kerning goes by the glyph shown, so a substituted character kerns as '?'; a `prev` of 0
    // means no glyph came before.
    if (prev) w += face.Kern(prev, g->codepoint) * scale;
    w += g->advance * scale;
    prev = g->codepoint;
  }
  return w;
}

}  // namespace

std::uint32_t NextCodepoint(std::string_view s, std::size_t& pos) {
  const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(s[i]); };
  const unsigned char c = byte(pos);
  int extra = c < 0x80 ? 0 : (c >> 5) == 0x6 ? 1 : (c >> 4) == 0xE ? 2 : (c >> 3) == 0x1E ? 3 : -1;
  // Needs pos < s.size(). A sequence cut off by the end fails here: a three-byte lead with one
  // byte after it has pos + 2 equal to the size.
  if (extra < 0 || pos + static_cast<std::size_t>(extra) >= s.size() + (extra == 0 ? 1 : 0)) {
    ++pos;
    return extra == 0 ? c : 0xFFFD;
  }
  // The mask keeps the lead byte's payload bits: E2 82 AC gives 0x2, then 0x82, then 0x20AC.
  std::uint32_t cp = extra == 0 ? c : c & (0x3F >> extra);
  for (int i = 1; i <= extra; ++i) {
    const unsigned char n = byte(pos + static_cast<std::size_t>(i));
    if ((n & 0xC0) != 0x80) {
      ++pos;
      return 0xFFFD;
    }
    cp = (cp << 6) | (n & 0x3F);
  }
  pos += static_cast<std::size_t>(extra) + 1;
  return cp;
}

float TextLayout::MeasureLine(const FontFace& face, std::string_view text, float fontSize, float pixelHeight) {
  return Width(face, text, 0, text.size(), pixelHeight > 0 ? fontSize / pixelHeight : 0.0f);
}

int TextLayout::Layout(const BakedFontSet& set, const FontFace& face, std::string_view text, float fontSize,
                       glm::vec2 size, TextAnchor alignment, std::vector<GlyphQuad>& out) {
  if (fontSize <= 0.0f || set.pixelHeight <= 0.0f) return 0;
  const float scale = fontSize / set.pixelHeight;

  // Lines: hard breaks at '\n', soft ones at the last space that still fits.
  _lines.clear();
  std::size_t lineStart = 0;
  // The `<=` gives empty text, and text ending in '\n', an empty last line, so _lines is not empty
  // below.
  while (lineStart <= text.size()) {
    const std::size_t hard = std::min(text.find('\n', lineStart), text.size());
    std::size_t begin = lineStart;
    while (true) {
      std::size_t end = hard;
      if (Width(face, text, begin, end, scale) > size.x) {
        // Grow word by word while it fits; at least one word per line.
        std::size_t fit = std::string_view::npos;
        for (std::size_t sp = text.find(' ', begin); sp < hard; sp = text.find(' ', sp + 1)) {
          // The first space is taken even when too wide, which lets a long word overflow. With
          // room for "aa bb", the text "aa bb cc" splits into bytes 0 to 5 and 6 to 8.
          if (Width(face, text, begin, sp, scale) > size.x && fit != std::string_view::npos) break;
          fit = sp;
        }
        if (fit != std::string_view::npos) end = fit;
      }
      _lines.push_back({begin, end, Width(face, text, begin, end, scale)});
      if (end >= hard) break;
      // `end` is at least `begin`, so this moves forward even when a line starts with a space.
      begin = end + 1;  // past the space
    }
    if (hard >= text.size()) break;
    lineStart = hard + 1;
  }

  const float lineHeight = face.LineHeight() * scale;
  const float blockHeight = (face.ascent - face.descent) * scale + lineHeight * static_cast<float>(_lines.size() - 1);
  // Relies on TextAnchor listing its values row by row, three to a row, from upper left.
  const int column = static_cast<int>(alignment) % 3;  // left, centre, right
  const int row = static_cast<int>(alignment) / 3;     // upper, middle, lower
  // With y up, a height of 100 and a block of 40 put the top at 100, 70 or 40.
  const float top = row == 0 ? size.y : row == 1 ? (size.y + blockHeight) * 0.5f : blockHeight;
  float baseline = top - face.ascent * scale;
  const float iw = 1.0f / static_cast<float>(set.atlasWidth);
  const float ih = 1.0f / static_cast<float>(set.atlasHeight);
  for (const Line& line : _lines) {
    float pen = column == 0 ? 0.0f : column == 1 ? (size.x - line.width) * 0.5f : size.x - line.width;
    std::uint32_t prev = 0;
    for (std::size_t pos = line.begin; pos < line.end;) {
      const FontGlyph* g = GlyphOf(face, NextCodepoint(text, pos));
      if (!g) continue;
      if (prev) pen += face.Kern(prev, g->codepoint) * scale;
      prev = g->codepoint;
      if (g->w > 0 && g->h > 0) {
        GlyphQuad q;
        const float glyphTop = baseline - g->yoff * scale;
        q.min = {pen + g->xoff * scale, glyphTop - static_cast<float>(g->h) * scale};
        q.max = {pen + (g->xoff + static_cast<float>(g->w)) * scale, glyphTop};
        // Atlas rows count downwards, so the quad's lower edge takes the larger v.
        q.uvMin = {static_cast<float>(g->x) * iw, static_cast<float>(g->y + g->h) * ih};
        q.uvMax = {static_cast<float>(g->x + g->w) * iw, static_cast<float>(g->y) * ih};
        out.push_back(q);
      }
      pen += g->advance * scale;
    }
    baseline -= lineHeight;
  }
  return static_cast<int>(_lines.size());
}

}  // namespace platform
