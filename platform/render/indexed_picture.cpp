/*
 * Turns the bytes of an indexed picture into premultiplied RGBA. The decoder checks the header and
 * the total size before it reads the palette, and checks the indices before it writes to the
 * caller's picture.
 */
#include "platform/render/indexed_picture.h"

#include <cstring>

namespace platform {
namespace {

constexpr char kMagic[4] = {'I', 'P', 'I', 'C'};
constexpr std::size_t kHeader = 10;

unsigned U16(const char* p) {
  // Through unsigned char first: where char is signed, a byte of 0x80 or more would otherwise
  // spread its sign over the high bits.
  return static_cast<unsigned>(static_cast<unsigned char>(p[0])) |
         static_cast<unsigned>(static_cast<unsigned char>(p[1])) << 8;
}

}  // namespace

std::string IndexedPictureName(std::string_view path) {
  std::string name(path);
  const std::size_t slash = name.find_last_of('/');
  const std::size_t dot = name.find_last_of('.');
  // A dot counts only after the last slash, so "a.b/c" becomes "a.b/c.ipic".
  if (dot != std::string::npos && (slash == std::string::npos || dot > slash)) name.resize(dot);
  return name + ".ipic";
}

bool IsIndexedPicture(std::string_view bytes) {
  return bytes.size() >= sizeof kMagic && std::memcmp(bytes.data(), kMagic, sizeof kMagic) == 0;
}

bool DecodeIndexedPicture(std::string_view bytes, int& width, int& height, std::vector<std::uint8_t>& rgba,
                          std::string& error) {
  if (!IsIndexedPicture(bytes) || bytes.size() < kHeader) {
    error = "not an indexed picture";
    return false;
  }
  const unsigned w = U16(bytes.data() + 4), h = U16(bytes.data() + 6), colours = U16(bytes.data() + 8);
  if (w == 0 || h == 0) {
    error = "no pixels";
    return false;
  }
  if (colours == 0 || colours > 256) {
    error = "a palette of " + std::to_string(colours) + " colours";
    return false;
  }
  const std::size_t pixels = static_cast<std::size_t>(w) * h;
  // The size must match exactly: 2 x 2 pixels in 3 colours take 10 + 12 + 4 = 26 bytes. The reads
  // below rely on this and test no bounds.
  if (bytes.size() != kHeader + colours * 4 + pixels) {
    error = "the size does not match its " + std::to_string(w) + " x " + std::to_string(h) + " pixels";
    return false;
  }
  // Premultiplied once per colour, so filtering never pulls in the colour of clear pixels.
  std::uint8_t palette[256][4];
  const auto* p = reinterpret_cast<const std::uint8_t*>(bytes.data()) + kHeader;
  for (unsigned c = 0; c < colours; ++c, p += 4) {
    // Adding 127 rounds to the nearest: 200 at alpha 128 gives 25727 / 255 = 100.
    for (int k = 0; k < 3; ++k) palette[c][k] = static_cast<std::uint8_t>((p[k] * p[3] + 127) / 255);
    palette[c][3] = p[3];
  }
  // Checked first, so the copy below runs without a test per pixel.
  unsigned highest = 0;
  // The palette loop has moved p on to the first index.
  for (std::size_t i = 0; i < pixels; ++i) highest = p[i] > highest ? p[i] : highest;
  if (highest >= colours) {
    error = "a pixel names colour " + std::to_string(highest) + " of " + std::to_string(colours);
    return false;
  }
  // The outputs are written only from here on, so a failed decode leaves the caller's picture as
  // it was.
  rgba.resize(pixels * 4);
  std::uint8_t* out = rgba.data();
  for (std::size_t i = 0; i < pixels; ++i, out += 4) std::memcpy(out, palette[p[i]], 4);
  width = static_cast<int>(w);
  height = static_cast<int>(h);
  return true;
}

}  // namespace platform
