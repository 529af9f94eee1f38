/*
 * Draws one picture, a small board with a block on it, at two sizes and saves both as PNG. Icon
 * gives its lengths as fractions of the size, so the picture keeps its proportions. Fills land on
 * top of earlier ones, so shadows come before what casts them and the block comes last.
 */
#include "tools/assetgen/icons.h"

#include <cstdio>
#include <string>

#include "tools/assetgen/raster.h"

namespace {

using glm::vec2;
using glm::vec4;
using Raster::Image;
using Raster::Rgb;

Image Icon(int size) {
  Image im(size, size);
  const float s = static_cast<float>(size);
  im.Paint([](vec2 uv) { return glm::mix(Rgb(236, 228, 247), Rgb(214, 238, 236), uv.y); });

  // A 3 x 3 board in the middle, four tiles painted on the block's way.
  const float cell = s * 0.19f, gap = s * 0.025f;
  // Half the board is 1.5 cells and one gap. At 512 pixels that is 158.72, so origin is (97.28,
  // 122.88), the second value including the 5% shift down.
  const vec2 origin = vec2(s * 0.5f) - vec2(1.5f * cell + gap, 1.5f * cell + gap) + vec2(0.0f, s * 0.05f);
  const bool painted[3][3] = {{true, true, false}, {false, true, false}, {false, true, true}};
  for (int row = 0; row < 3; ++row) {
    for (int col = 0; col < 3; ++col) {
      const vec2 c = origin + vec2(col * (cell + gap) + cell / 2, row * (cell + gap) + cell / 2);
      const auto tile = [=](vec2 p) { return Raster::RoundBox(p, c, vec2(cell / 2), cell * 0.18f); };
      im.Fill([=](vec2 p) { return tile(p - vec2(0.0f, s * 0.012f)); }, Rgb(80, 80, 120, 0.20f), s * 0.012f);
      im.Fill(tile, painted[row][col] ? Rgb(240, 138, 108) : Rgb(255, 252, 246));
    }
  }

  // The block standing on the last painted tile: a side face below a lighter top.
  const vec2 foot = origin + vec2(2 * (cell + gap) + cell / 2, 2 * (cell + gap) + cell / 2);
  const vec2 half(cell * 0.44f, cell * 0.44f);
  const float rise = cell * 0.95f;
  const vec2 top = foot - vec2(0.0f, rise);
  // The side reaches from the top face's upper edge to the foot's lower edge, so no gap shows once
  // the top is drawn over it.
  const auto side = [=](vec2 p) {
    return Raster::RoundBox(p, (foot + top) * 0.5f, vec2(half.x, half.y + rise / 2), cell * 0.14f);
  };
  im.Fill([=](vec2 p) { return side(p - vec2(0.0f, s * 0.015f)); }, Rgb(60, 60, 100, 0.28f), s * 0.02f);
  im.Fill(side, Rgb(92, 104, 186));
  im.Fill([=](vec2 p) { return Raster::RoundBox(p, top, half, cell * 0.14f); }, Rgb(146, 158, 228));
  return im;
}

}  // namespace

bool WriteIcons(const std::filesystem::path& assets) {
  bool ok = true;
  for (int size : {192, 512}) {
    const auto path = assets / "Icons" / ("icon-" + std::to_string(size) + ".png");
    std::filesystem::create_directories(path.parent_path());
    if (Icon(size).WritePng(path)) {
      std::printf("%s\n", path.string().c_str());
    } else {
      std::fprintf(stderr, "assetgen: cannot write %s\n", path.string().c_str());
      // The loop goes on after a failure, so the other size is still written.
      ok = false;
    }
  }
  return ok;
}
