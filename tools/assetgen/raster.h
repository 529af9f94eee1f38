// A small raster for drawing sprites: straight-alpha RGBA in floats, shapes given as
// signed distance functions (pixels; negative inside) and filled with one pixel of
// anti-aliasing, composited "over" what is there. Output as PNG (straight alpha; the
// renderer premultiplies on loading, so transparent pixels filter cleanly).
#pragma once

#include <filesystem>
#include <functional>
#include <vector>

#include <glm/glm.hpp>

namespace Raster {

using Sdf = std::function<float(glm::vec2)>;  // pixel centre -> signed distance, pixels

struct Image {
  int width = 0;
  int height = 0;
  std::vector<glm::vec4> pixels;  // straight alpha, rows from the top

  Image(int w, int h) : width(w), height(h), pixels(static_cast<std::size_t>(w * h), glm::vec4(0.0f)) {}
  glm::vec4& at(int x, int y) { return pixels[static_cast<std::size_t>(y * width + x)]; }
  const glm::vec4& at(int x, int y) const { return pixels[static_cast<std::size_t>(y * width + x)]; }

  // Composites `color` over the image where `sdf` is inside; `feather` widens the
  // soft edge (pixels) for glows and shadows.
  void Fill(const Sdf& sdf, const glm::vec4& color, float feather = 0.0f);
  // Fills every pixel with color(x, y) over what is there (gradients).
  void Paint(const std::function<glm::vec4(glm::vec2 uv)>& color);
  // Copies `src` with its top-left corner at (x, y).
  void Blit(const Image& src, int x, int y);
  bool WritePng(const std::filesystem::path& path) const;
};

// Shapes. Points and sizes in pixels.
float Circle(glm::vec2 p, glm::vec2 centre, float radius);
float RoundBox(glm::vec2 p, glm::vec2 centre, glm::vec2 halfSize, float radius);
float Capsule(glm::vec2 p, glm::vec2 a, glm::vec2 b, float radius);
float Ring(glm::vec2 p, glm::vec2 centre, float radius, float halfWidth);
// A convex polygon, corners in either winding.
float Polygon(glm::vec2 p, const std::vector<glm::vec2>& corners);
// Part of a ring from angle `from` to `to` (radians, counter-clockwise on screen).
float Arc(glm::vec2 p, glm::vec2 centre, float radius, float halfWidth, float from, float to);

inline float Union(float a, float b) { return a < b ? a : b; }
inline float Cut(float a, float b) { return a > -b ? a : -b; }  // a without b

// A colour from bytes.
constexpr glm::vec4 Rgb(int r, int g, int b, float a = 1.0f) { return {r / 255.0f, g / 255.0f, b / 255.0f, a}; }

}  // namespace Raster
