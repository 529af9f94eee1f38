// The web page's pictures: a palette of up to 256 colours and one byte a pixel. The
// page's server compresses them on the way far better than PNG's own compression, and
// turning one into texels is a table look-up, with the palette premultiplied once.
//
// Layout, little-endian: "IPIC", width (u16), height (u16), colours (u16, 1 to 256),
// then each colour as R, G, B, A (not premultiplied), then width x height indices,
// row by row from the top.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

// The file name of the indexed form of a picture: "a/b.png" -> "a/b.ipic".
std::string IndexedPictureName(std::string_view path);

// True when `bytes` start as an indexed picture does.
bool IsIndexedPicture(std::string_view bytes);

// The pixels as premultiplied RGBA, row by row from the top; false, with the reason in
// `error`, when the bytes are not a whole, consistent indexed picture.
bool DecodeIndexedPicture(std::string_view bytes, int& width, int& height, std::vector<std::uint8_t>& rgba,
                          std::string& error);

}  // namespace platform
