// Builds small WAV files in memory for the audio tests.
#pragma once

#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace wavtest {

struct Wav {
  std::uint16_t format = 1;  // PCM
  std::uint16_t channels = 1;
  std::uint32_t rate = 8000;
  std::uint16_t bits = 16;
  std::uint32_t frames = 800;
  bool withFmt = true;
  bool withData = true;
  int blockAlignDelta = 0;         // to build a damaged header
  std::string extraChunk{};        // an odd-sized chunk before the format, when not empty
  std::uint32_t dataSizeDelta = 0;  // declared data size beyond what is there
  std::vector<std::uint8_t> samples{};  // raw sample bytes; zeros of the right size when empty
};

inline void Put32(std::vector<std::uint8_t>& b, std::uint32_t v) {
  for (int i = 0; i < 4; ++i) b.push_back(static_cast<std::uint8_t>(v >> (8 * i)));
}
inline void Put16(std::vector<std::uint8_t>& b, std::uint16_t v) {
  b.push_back(static_cast<std::uint8_t>(v));
  b.push_back(static_cast<std::uint8_t>(v >> 8));
}
inline void PutTag(std::vector<std::uint8_t>& b, const char* tag) { b.insert(b.end(), tag, tag + 4); }

inline std::vector<std::uint8_t> Bytes(const Wav& w) {
  std::vector<std::uint8_t> b;
  PutTag(b, "RIFF");
  Put32(b, 0);  // patched below
  PutTag(b, "WAVE");
  if (!w.extraChunk.empty()) {
    PutTag(b, "LIST");
    Put32(b, static_cast<std::uint32_t>(w.extraChunk.size()));
    b.insert(b.end(), w.extraChunk.begin(), w.extraChunk.end());
    if (w.extraChunk.size() % 2) b.push_back(0);
  }
  const std::uint16_t align = static_cast<std::uint16_t>(w.channels * w.bits / 8 + w.blockAlignDelta);
  if (w.withFmt) {
    PutTag(b, "fmt ");
    Put32(b, 16);
    Put16(b, w.format);
    Put16(b, w.channels);
    Put32(b, w.rate);
    Put32(b, w.rate * align);
    Put16(b, align);
    Put16(b, w.bits);
  }
  if (w.withData) {
    std::vector<std::uint8_t> data = w.samples;
    if (data.empty()) data.assign(static_cast<std::size_t>(w.frames) * w.channels * w.bits / 8, w.bits == 8 ? 128 : 0);
    PutTag(b, "data");
    Put32(b, static_cast<std::uint32_t>(data.size()) + w.dataSizeDelta);
    b.insert(b.end(), data.begin(), data.end());
  }
  const auto riff = static_cast<std::uint32_t>(b.size() - 8);
  std::memcpy(b.data() + 4, &riff, 4);  // little-endian hosts only, as the tests run
  return b;
}

inline void Write(const std::filesystem::path& file, const std::vector<std::uint8_t>& bytes) {
  std::filesystem::create_directories(file.parent_path());
  std::ofstream out(file, std::ios::binary);
  out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

}  // namespace wavtest
