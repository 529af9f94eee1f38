/*
 * Builds small indexed pictures byte by byte and checks that the decoder expands them to
 * premultiplied RGBA, or refuses damaged ones with a reason. A last test covers how the picture's
 * file name is derived.
 */
#include "platform/render/indexed_picture.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace {
using platform::DecodeIndexedPicture;

// An indexed picture of w x h with these RGBA colours and indices.
std::string Picture(unsigned w, unsigned h, const std::vector<std::vector<int>>& colours,
                    const std::vector<int>& indices) {
  std::string b = "IPIC";
  for (unsigned v : {w, h, static_cast<unsigned>(colours.size())}) {
    // Each header number takes two bytes, low byte first. A palette of 257 is written as 1, 1, so
    // the header can state more colours than a one-byte index can reach.
    b.push_back(static_cast<char>(v & 255));
    b.push_back(static_cast<char>(v >> 8));
  }
  for (const auto& c : colours) {
    for (int k : c) b.push_back(static_cast<char>(k));
  }
  for (int i : indices) b.push_back(static_cast<char>(i));
  return b;
}

TEST(IndexedPicture, ExpandsToPremultipliedRgba) {
  const std::string bytes = Picture(3, 1, {{255, 255, 255, 255}, {200, 100, 0, 128}, {90, 80, 70, 0}}, {1, 0, 2});
  int w = 0, h = 0;
  std::vector<std::uint8_t> rgba;
  std::string why;
  ASSERT_TRUE(DecodeIndexedPicture(bytes, w, h, rgba, why)) << why;
  EXPECT_EQ(w, 3);
  EXPECT_EQ(h, 1);
  // Index 1 comes first: 200 * 128 / 255 gives 100 and 100 * 128 / 255 gives 50. Zero alpha clears
  // the colour entirely.
  EXPECT_EQ(rgba, (std::vector<std::uint8_t>{100, 50, 0, 128, 255, 255, 255, 255, 0, 0, 0, 0}));
}

TEST(IndexedPicture, DamagedPicturesAreRefused) {
  const std::vector<std::vector<int>> two = {{0, 0, 0, 255}, {255, 0, 0, 255}};
  // Ten header bytes, eight of palette and four indices make 22; cutting at 7 ends inside the
  // height.
  std::string whole = Picture(2, 2, two, {0, 1, 1, 0});
  const struct {
    const char* what;
    std::string bytes;
  } cases[] = {
      {"a PNG", "\x89PNG\r\n\x1a\n"},
      {"cut in its header", whole.substr(0, 7)},
      {"one pixel short", whole.substr(0, whole.size() - 1)},
      {"one byte too many", whole + '\0'},
      {"no pixels", Picture(0, 2, two, {})},
      {"an empty palette", Picture(1, 1, {}, {0})},
      {"a palette of 257", Picture(1, 1, std::vector<std::vector<int>>(257, {0, 0, 0, 0}), {0})},
      {"an index past the palette", Picture(2, 2, two, {0, 1, 2, 0})},
  };
  for (const auto& c : cases) {
    int w = 0, h = 0;
    std::vector<std::uint8_t> rgba;
    std::string why;
    EXPECT_FALSE(DecodeIndexedPicture(c.bytes, w, h, rgba, why)) << c.what;
    EXPECT_FALSE(why.empty()) << c.what;
  }
}

TEST(IndexedPicture, NameBesideThePicture) {
  EXPECT_EQ(platform::IndexedPictureName("Sprites/sprites.png"), "Sprites/sprites.ipic");
  // The dot belongs to the folder, so the extension is appended, not swapped.
  EXPECT_EQ(platform::IndexedPictureName("a.b/c"), "a.b/c.ipic");
}

}  // namespace
