// Where each sprite lies in the renderer's textures, with no GL: the sprite sheet's
// rectangles ("Sprites/sprites.json", made by tools/assetgen) and whole pictures
// (the backgrounds), looked up by render id.
#pragma once

#include <string_view>
#include <vector>

#include <glm/glm.hpp>

#include "platform/render/render_ids.h"

namespace platform {

struct SpriteFrame {
  int page = -1;          // which texture; -1: no such sprite
  glm::vec4 uv{0.0f};     // u0, v0 (top-left), u1, v1 (bottom-right); v counts rows from the top
  glm::vec2 size{0.0f};   // pixels, for keeping its shape
  float border = 0.0f;    // pixels kept unstretched at each edge (nine slices); 0: stretched
  bool found() const { return page >= 0; }
};

class SpriteAtlas {
 public:
  // Reads a sheet's rectangles as texture `page`. False (nothing added) when the text
  // is not a sheet: {"width": W, "height": H, "sprites": {name: {x, y, w, h[, border]}}}.
  bool AddSheet(std::string_view json, int page);
  // A picture that fills texture `page` on its own.
  void AddWhole(std::string_view name, int page, int width, int height);

  // The sprite's frame; a frame that is not found() for an unknown one.
  const SpriteFrame& Find(RenderIds::Id sprite) const;
  std::size_t size() const { return _count; }

 private:
  void Put(RenderIds::Id id, const SpriteFrame& frame);
  std::vector<SpriteFrame> _frames;  // by id
  std::size_t _count = 0;
};

// The part of `rect` (x, y, width, height) a sprite of `size` covers when it keeps
// its shape: as large as fits, centred.
glm::vec4 FitPreservingAspect(const glm::vec4& rect, glm::vec2 size);

// Nine slices of a bordered sprite drawn over a rectangle of `size` pixels: the
// corners keep their size (shrunk together when the rectangle is too small), the
// edges stretch along, the middle both ways. Positions are fractions of the
// rectangle, texture coordinates fractions of the frame's uv; 4 cuts each way.
struct NineSlice {
  float x[4], y[4];  // position cuts, 0 to 1, from the lower-left
  float u[4], v[4];  // texture cuts, 0 to 1 across the frame, v from the top
};
NineSlice SliceFrame(const SpriteFrame& frame, glm::vec2 size);

}  // namespace platform
