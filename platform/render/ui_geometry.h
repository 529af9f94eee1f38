// The UI items of a render list as quads for one shader, with no GL: images (plain,
// stretched, fitted or in nine slices), texts as glyph quads, all placed on the
// items' laid-out corners so turned and scaled elements come out right. Runs group
// consecutive quads that one draw call can take: the same camera (or the overlay)
// and the same picture texture (texts and plain rectangles fit any run).
#pragma once

#include <cstdint>
#include <vector>

#include <glm/glm.hpp>

#include "platform/render/font_data.h"
#include "platform/render/render_list.h"
#include "platform/render/sprite_atlas.h"
#include "platform/render/text_layout.h"

namespace platform {

// Light texts get a soft dark halo, so they read on the light backgrounds too.
enum class UiShade : std::uint8_t { Picture = 0, Text = 1, Plain = 2, HaloText = 3 };

struct UiVertex {
  glm::vec2 position;  // screen pixels from the lower-left
  glm::vec2 uv;        // picture or font atlas, v from the top
  glm::vec4 color;     // straight alpha
  float shade;         // a UiShade
};

struct UiRun {
  std::uint32_t firstQuad = 0;
  std::uint32_t quadCount = 0;
  int page = -1;    // the picture texture; -1 when the run has none
  int camera = -1;  // the camera it is the backdrop of; -1: overlay
};

class UiGeometry {
 public:
  // Rebuilds from `list`; storage is reused. Texts need `fonts`; without, none show.
  void Build(const RenderList& list, const SpriteAtlas& atlas, const BakedFontSet* fonts);

  // Four vertices a quad: lower-left, upper-left, upper-right, lower-right.
  const std::vector<UiVertex>& vertices() const { return _vertices; }
  const std::vector<UiRun>& runs() const { return _runs; }
  std::size_t quadCount() const { return _vertices.size() / 4; }

 private:
  void Quad(const std::array<glm::vec2, 4>& corners, glm::vec4 uv, glm::vec4 color, UiShade shade, int page,
            int camera);
  void Image(const UiItem& item, const SpriteAtlas& atlas);
  void Text(const RenderList& list, const UiItem& item, const BakedFontSet& fonts);

  std::vector<UiVertex> _vertices;
  std::vector<UiRun> _runs;
  std::vector<GlyphQuad> _glyphs;
  TextLayout _layout;
};

}  // namespace platform
