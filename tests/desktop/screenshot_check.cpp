// Reads a screenshot of the desktop window and says whether the game was drawn: not
// blank or one colour, something standing out from the background in the middle (the
// board), and dark text at the top (the caption).
//   screenshot_check FILE.png
#include <cmath>
#include <cstdio>
#include <set>

#define STB_IMAGE_IMPLEMENTATION
#include <stb/stb_image.h>

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: screenshot_check FILE.png\n");
    return 2;
  }
  int w = 0, h = 0, n = 0;
  unsigned char* px = stbi_load(argv[1], &w, &h, &n, 3);
  if (!px || w < 100 || h < 100) {
    std::fprintf(stderr, "screenshot_check: cannot read %s\n", argv[1]);
    return 1;
  }
  auto at = [&](int x, int y) { return px + (static_cast<long>(y) * w + x) * 3; };
  auto luma = [](const unsigned char* p) { return 0.299 * p[0] + 0.587 * p[1] + 0.114 * p[2]; };
  // The background, from the corners' average.
  double bg[3] = {0, 0, 0};
  for (auto [x, y] : {std::pair{2, 2}, {w - 3, 2}, {2, h - 3}, {w - 3, h - 3}}) {
    for (int c = 0; c < 3; ++c) bg[c] += at(x, y)[c] / 4.0;
  }
  std::set<int> colours;
  long standOut = 0, middle = 0, dark = 0, top = 0;
  for (int y = 0; y < h; ++y) {
    for (int x = 0; x < w; ++x) {
      const unsigned char* p = at(x, y);
      colours.insert((p[0] >> 2) << 12 | (p[1] >> 2) << 6 | (p[2] >> 2));
      if (x > w * 3 / 10 && x < w * 7 / 10 && y > h * 3 / 10 && y < h * 7 / 10) {
        ++middle;
        const double d = std::fabs(p[0] - bg[0]) + std::fabs(p[1] - bg[1]) + std::fabs(p[2] - bg[2]);
        if (d > 60) ++standOut;
      }
      if (y > h / 20 && y < h / 5) {
        ++top;
        if (luma(p) < 100) ++dark;
      }
    }
  }
  const double board = static_cast<double>(standOut) / static_cast<double>(middle);
  const double caption = static_cast<double>(dark) / static_cast<double>(top);
  std::printf("%s: %d x %d, %zu colours, board %.1f%% of the middle, caption %.2f%% of the top band\n", argv[1], w, h,
              colours.size(), board * 100, caption * 100);
  bool ok = true;
  if (colours.size() < 50) ok = !std::puts("blank or nearly one colour");
  if (board < 0.03) ok = !std::puts("no board in the middle of the window");
  if (caption < 0.002) ok = !std::puts("no caption at the top");
  stbi_image_free(px);
  return ok ? 0 : 1;
}
