// PNGs from stb_image_write deflated by zlib at its best level: stb's own deflate
// leaves about a third of the bytes on the table, and these pictures are downloaded by
// every player of the web page. Include this just before stb_image_write.h where
// STB_IMAGE_WRITE_IMPLEMENTATION is defined, and link zlib.
#pragma once

#include <zlib.h>

#include <cstdlib>

// stb_image_write's compressor hook: a malloc'd zlib stream of `data`, its size in
// `outSize`; none when zlib fails. The quality stb asks for is not used.
inline unsigned char* PngDeflate(unsigned char* data, int size, int* outSize, int /*quality*/) {
  uLongf length = compressBound(static_cast<uLong>(size));
  auto* out = static_cast<unsigned char*>(std::malloc(length));
  if (!out) return nullptr;
  if (compress2(out, &length, data, static_cast<uLong>(size), Z_BEST_COMPRESSION) != Z_OK) {
    std::free(out);
    return nullptr;
  }
  *outSize = static_cast<int>(length);
  return out;
}

#define STBIW_ZLIB_COMPRESS PngDeflate
