/*
 * Draws a set of boards into one RGB image in memory and saves it as a PNG. RenderSheet sizes the
 * image from the number of entries, then draws each frame, board and label through a Canvas, which
 * clips its writes to the image. It keeps the order it is given, so names have to go through
 * CatalogueOrder before the entries are built if play order is wanted.
 */
#include "tools/levelkit/sheet.h"

#include <algorithm>
#include <array>
#include <map>

#include "app/constants.h"
#include "tools/levelkit/generator.h"

#define STB_IMAGE_WRITE_STATIC
#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb/stb_image_write.h>

namespace Levelkit {

namespace {

constexpr int kCell = 6;                          // pixels per board cell
constexpr int kPad = 3;
constexpr int kLabel = 14;                        // label strip under each board
// Every frame has the same size whatever its board, which keeps the grid regular: 9 x 12 cells
// give 9 * 6 + 6 = 60 by 12 * 6 + 6 + 14 = 92 pixels.
constexpr int kFrameW = kMaxWidth * kCell + 2 * kPad;
constexpr int kFrameH = kMaxHeight * kCell + 2 * kPad + kLabel;
constexpr int kGap = 2;

using Rgb = std::array<uint8_t, 3>;
constexpr Rgb kBackground{24, 27, 33}, kFrame{40, 45, 54}, kFloor{196, 202, 210}, kStart{232, 86, 74};

// 3 x 5 glyphs, one row of three bits per entry, top row first.
const std::map<char, std::array<uint8_t, 5>>& Glyphs() {
  static const std::map<char, std::array<uint8_t, 5>> g = {
      {'0', {7, 5, 5, 5, 7}}, {'1', {2, 6, 2, 2, 7}}, {'2', {7, 1, 7, 4, 7}}, {'3', {7, 1, 3, 1, 7}},
      {'4', {5, 5, 7, 1, 1}}, {'5', {7, 4, 7, 1, 7}}, {'6', {7, 4, 7, 5, 7}}, {'7', {7, 1, 1, 2, 2}},
      {'8', {7, 5, 7, 5, 7}}, {'9', {7, 5, 7, 1, 7}}, {'E', {7, 4, 6, 4, 7}}, {'H', {5, 5, 7, 5, 5}},
      {'B', {6, 5, 6, 5, 6}}, {'?', {7, 1, 2, 0, 2}},
  };
  return g;
}

struct Canvas {
  // Borrowed, not owned. Put checks only width and height, so rgb must already be sized to match
  // them.
  Image& img;
  void Put(int x, int y, Rgb c) {
    if (x < 0 || y < 0 || x >= img.width || y >= img.height) return;
    std::copy(c.begin(), c.end(), img.rgb.begin() + (static_cast<size_t>(y) * img.width + x) * 3);
  }
  void Box(int x, int y, int w, int h, Rgb c) {
    for (int j = 0; j < h; ++j)
      for (int i = 0; i < w; ++i) Put(x + i, y + j, c);
  }
  void Text(int x, int y, const std::string& s, Rgb c, int scale) {
    for (char ch : s) {
      auto it = Glyphs().find(ch);
      // A character without a glyph is drawn as '?', so that entry must stay in the table or at()
      // throws.
      const auto& rows = it != Glyphs().end() ? it->second : Glyphs().at('?');
      for (int r = 0; r < 5; ++r)
        for (int b = 0; b < 3; ++b)
          if (rows[static_cast<size_t>(r)] & (4 >> b)) Box(x + b * scale, y + r * scale, scale, scale, c);
      // Three columns and a blank one: at scale 2 each character advances 8 pixels.
      x += 4 * scale;
    }
  }
};

// "E12" for "level_easy_12", with the tier's colour.
std::pair<std::string, Rgb> Label(const std::string& name) {
  struct Tier {
    const char* prefix;
    char letter;
    Rgb colour;
  };
  static const Tier tiers[] = {{"level_easy_", 'E', {120, 200, 140}},
                               {"level_hard_", 'H', {236, 110, 100}},
                               {"level_bonus_", 'B', {230, 200, 90}}};
  for (const Tier& t : tiers)
    if (name.rfind(t.prefix, 0) == 0) {
      std::string label(1, t.letter);
      // Copies the name from the end of the prefix: "level_easy_12" loses 11 characters and leaves
      // "12".
      label.append(name, std::string(t.prefix).size());
      return {label, t.colour};
    }
  return {"?", {200, 200, 200}};
}

}  // namespace

Image RenderSheet(const std::vector<SheetEntry>& entries, int columns) {
  Image img;
  // No more columns than entries, but at least one, so an empty set does not divide by zero below.
  columns = std::max(1, std::min(columns, static_cast<int>(entries.size())));
  // Rounds up: 17 entries in 16 columns give (17 + 15) / 16 = 2 rows.
  const int rows = (static_cast<int>(entries.size()) + columns - 1) / columns;
  img.width = kGap + columns * (kFrameW + kGap);
  img.height = kGap + rows * (kFrameH + kGap);
  img.rgb.assign(static_cast<size_t>(img.width) * img.height * 3, 0);
  Canvas cv{img};
  cv.Box(0, 0, img.width, img.height, kBackground);
  for (size_t i = 0; i < entries.size(); ++i) {
    // Entry 17 of a 16-column sheet lands in column 1 of row 1, both counted from 0.
    const int fx = kGap + static_cast<int>(i) % columns * (kFrameW + kGap);
    const int fy = kGap + static_cast<int>(i) / columns * (kFrameH + kGap);
    cv.Box(fx, fy, kFrameW, kFrameH, kFrame);
    const Level& l = entries[i].level;
    // Centred in the frame; rows from the bottom, so z runs upwards on the picture.
    const int ox = fx + kPad + (kMaxWidth - std::min(l.width, kMaxWidth)) * kCell / 2;
    // A board 4 high in a frame for 12 moves down (12 - 4) * 6 / 2 = 24 pixels. The min keeps the
    // offset from going negative for a larger board, which then starts at the padding and runs
    // past its frame.
    const int oy = fy + kPad + (kMaxHeight - std::min(l.height, kMaxHeight)) * kCell / 2;
    const std::vector<Cell> starts = l.Starts();
    for (Cell c : l.FloorCells()) {
      const bool start = std::find(starts.begin(), starts.end(), c) != starts.end();
      // Drawing one pixel less than the cell leaves a thin line of frame colour between
      // neighbours.
      cv.Box(ox + c.x * kCell, oy + (l.height - 1 - c.z) * kCell, kCell - 1, kCell - 1, start ? kStart : kFloor);
    }
    const auto [text, colour] = Label(entries[i].name);
    cv.Text(fx + kPad, fy + kFrameH - kLabel + 2, text, colour, 2);
  }
  return img;
}

bool WritePng(const std::string& path, const Image& image) {
  // The last argument is the bytes per row: rows are packed with no padding, three bytes a pixel.
  return stbi_write_png(path.c_str(), image.width, image.height, 3, image.rgb.data(), image.width * 3) != 0;
}

std::vector<std::string> CatalogueOrder(std::vector<std::string> names) {
  // Position of each name in the catalogue. emplace leaves an existing key alone, so a name listed
  // twice keeps its earliest place.
  std::map<std::string, size_t> rank;
  for (const std::string& n : C::GameplayConfig::DefaultLevels()) rank.emplace(n, rank.size());
  for (const auto& [number, pool] : C::GameplayConfig::LevelPools())
    for (const std::string& n : pool) rank.emplace(n, rank.size());
  std::stable_sort(names.begin(), names.end(), [&](const std::string& a, const std::string& b) {
    const auto ra = rank.find(a), rb = rank.find(b);
    // Names outside the catalogue share the largest rank, so they come last and the tie is settled
    // by name.
    const size_t ia = ra == rank.end() ? SIZE_MAX : ra->second, ib = rb == rank.end() ? SIZE_MAX : rb->second;
    return ia != ib ? ia < ib : a < b;
  });
  return names;
}

}  // namespace Levelkit
