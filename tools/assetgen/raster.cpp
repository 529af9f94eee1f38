/*
 * Implements the drawing on Image and the distance functions that describe shapes. Fill evaluates
 * a shape at pixel centres, turns the distance into coverage and lays the colour down through
 * Over, as Paint does without a shape. Blit instead replaces pixels, and WritePng rounds the
 * floats to bytes only at the end.
 */
#include "tools/assetgen/raster.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "tools/png_deflate.h"
#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb/stb_image_write.h>

namespace Raster {
namespace {

glm::vec4 Over(const glm::vec4& dst, const glm::vec4& src) {
  const float a = src.a + dst.a * (1.0f - src.a);
  // Two clear pixels would divide by zero below; the source colour is kept with zero alpha.
  if (a <= 0.0f) return glm::vec4(glm::vec3(src), 0.0f);
  const glm::vec3 rgb = (glm::vec3(src) * src.a + glm::vec3(dst) * dst.a * (1.0f - src.a)) / a;
  return {rgb, a};
}

}  // namespace

void Image::Fill(const Sdf& sdf, const glm::vec4& color, float feather) {
  // Coverage falls from 1 at d = -soft to 0 at d = soft. Without feather that is one pixel, with
  // 0.5 on the edge; a feather of 4 fades over 9 pixels, half of them inside the shape.
  const float soft = 0.5f + feather;
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      const float d = sdf({x + 0.5f, y + 0.5f});
      const float cover = std::clamp((soft - d) / (2.0f * soft), 0.0f, 1.0f);
      if (cover <= 0.0f) continue;
      at(x, y) = Over(at(x, y), glm::vec4(glm::vec3(color), color.a * cover));
    }
  }
}

void Image::Paint(const std::function<glm::vec4(glm::vec2)>& color) {
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      at(x, y) = Over(at(x, y), color({(x + 0.5f) / width, (y + 0.5f) / height}));
    }
  }
}

void Image::Blit(const Image& src, int x0, int y0) {
  for (int y = 0; y < src.height; ++y) {
    for (int x = 0; x < src.width; ++x) {
      // Only the right and bottom edges are clipped, so x0 and y0 must not be negative.
      if (x0 + x < width && y0 + y < height) at(x0 + x, y0 + y) = src.at(x, y);
    }
  }
}

bool Image::WritePng(const std::filesystem::path& path) const {
  std::vector<std::uint8_t> bytes(pixels.size() * 4);
  for (std::size_t i = 0; i < pixels.size(); ++i) {
    for (int c = 0; c < 4; ++c) {
      bytes[i * 4 + static_cast<std::size_t>(c)] =
          static_cast<std::uint8_t>(std::lround(std::clamp(pixels[i][c], 0.0f, 1.0f) * 255.0f));
    }
  }
  std::filesystem::create_directories(path.parent_path());
  return stbi_write_png(path.string().c_str(), width, height, 4, bytes.data(), width * 4) != 0;
}

float Circle(glm::vec2 p, glm::vec2 c, float r) { return glm::length(p - c) - r; }

float RoundBox(glm::vec2 p, glm::vec2 c, glm::vec2 half, float r) {
  // The box is shrunk by r and the distance reduced by r again, so half includes the rounded
  // corners.
  const glm::vec2 q = glm::abs(p - c) - half + glm::vec2(r);
  return glm::length(glm::max(q, glm::vec2(0.0f))) + std::min(std::max(q.x, q.y), 0.0f) - r;
}

float Capsule(glm::vec2 p, glm::vec2 a, glm::vec2 b, float r) {
  const glm::vec2 pa = p - a, ba = b - a;
  // The lower bound avoids dividing by zero when a equals b; the capsule is then a circle.
  const float h = std::clamp(glm::dot(pa, ba) / std::max(glm::dot(ba, ba), 1e-6f), 0.0f, 1.0f);
  return glm::length(pa - ba * h) - r;
}

float Ring(glm::vec2 p, glm::vec2 c, float r, float halfWidth) { return std::fabs(glm::length(p - c) - r) - halfWidth; }

float Polygon(glm::vec2 p, const std::vector<glm::vec2>& v) {
  // Exact distance to the edges, signed by a crossing count.
  float d = glm::dot(p - v[0], p - v[0]);
  bool inside = false;
  for (std::size_t i = 0, j = v.size() - 1; i < v.size(); j = i++) {
    const glm::vec2 e = v[j] - v[i], w = p - v[i];
    const glm::vec2 b = w - e * std::clamp(glm::dot(w, e) / glm::dot(e, e), 0.0f, 1.0f);
    d = std::min(d, glm::dot(b, b));
    // Counting one end as above and the other as not makes a shared corner count once, and skips
    // level edges, whose division would be by zero.
    if ((v[i].y > p.y) != (v[j].y > p.y) && p.x < (v[j].x - v[i].x) * (p.y - v[i].y) / (v[j].y - v[i].y) + v[i].x) {
      inside = !inside;
    }
  }
  return (inside ? -1.0f : 1.0f) * std::sqrt(d);
}

float Arc(glm::vec2 p, glm::vec2 c, float r, float halfWidth, float from, float to) {
  const glm::vec2 q = p - c;
  // Screen y grows downwards in the image; angles count counter-clockwise on screen.
  float a = std::atan2(-q.y, q.x);
  const float twoPi = 6.28318530718f;
  float span = to - from;
  while (span < 0) span += twoPi;
  // Measured from the start and wrapped into one turn: with from = 1.2, an angle of -1 becomes
  // about 4.08.
  float rel = a - from;
  while (rel < 0) rel += twoPi;
  while (rel >= twoPi) rel -= twoPi;
  if (rel <= span) return std::fabs(glm::length(q) - r) - halfWidth;
  // Outside the swept angle: distance to the nearer end cap.
  auto end = [&](float ang) { return c + r * glm::vec2(std::cos(ang), -std::sin(ang)); };
  // The nearer end point gives the arc round caps of radius halfWidth.
  return std::min(glm::length(p - end(from)), glm::length(p - end(to))) - halfWidth;
}

}  // namespace Raster
