// The game's sound effects, synthesised as 16-bit mono 22.05 kHz WAV files: the clips
// hold nothing above a few kHz, and the web page downloads them.
#include "tools/assetgen/audio.h"

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

namespace {

constexpr int kRate = 22050;  // samples per second
constexpr double kPi = 3.14159265358979323846;

// A fixed noise source (no library randomness, so the bytes never change).
struct Noise {
  uint32_t state = 0x1234567u;
  double Next() {
    state = state * 1664525u + 1013904223u;
    return (state >> 8) / double(1 << 24) * 2.0 - 1.0;
  }
};

using Samples = std::vector<double>;  // -1 .. 1

Samples Render(double seconds, const std::function<double(double)>& f) {
  Samples s(static_cast<size_t>(seconds * kRate));
  for (size_t i = 0; i < s.size(); ++i) s[i] = f(static_cast<double>(i) / kRate);
  return s;
}

// A short bright tick: a fast-decaying high tone over a touch of noise.
Samples ButtonClick() {
  Noise noise;
  return Render(0.05, [&](double t) {
    const double tone = std::sin(2 * kPi * 1900 * t) * std::exp(-t * 140);
    const double tick = noise.Next() * std::exp(-t * 600) * 0.35;
    return 0.55 * (tone + tick);
  });
}

// A soft thud: a low tone sliding down in pitch with a muffled noise puff.
Samples Flip() {
  Noise noise;
  double low = 0, phase = 0;
  // The low-pass's step per sample and the noise's level, set for the same cutoff and
  // loudness at any rate (white noise at a lower rate packs its power into a narrower band).
  const double smooth = 1 - std::pow(0.92, 44100.0 / kRate);
  const double puff = 0.5 * std::sqrt(kRate / 44100.0);
  return Render(0.16, [&](double t) {
    const double freq = 95 + 90 * std::exp(-t * 30);
    phase += 2 * kPi * freq / kRate;
    low += (noise.Next() - low) * smooth;  // one-pole low-pass keeps the noise dull
    const double attack = std::min(1.0, t / 0.004);
    const double tail = std::min(1.0, (0.16 - t) / 0.02);  // end in silence, no click
    return attack * tail * (0.7 * std::sin(phase) + puff * low) * std::exp(-t * 24);
  });
}

// A short rising arpeggio: C5 E5 G5 C6, each note ringing into the next.
Samples Finish() {
  const double notes[] = {523.25, 659.25, 783.99, 1046.50};
  constexpr double kStep = 0.09, kLength = 0.5;
  return Render(kLength, [&](double t) {
    double v = 0;
    for (int n = 0; n < 4; ++n) {
      const double start = n * kStep;
      if (t < start) continue;
      const double u = t - start;
      const double env = std::min(1.0, u / 0.005) * std::exp(-u * (n == 3 ? 7 : 12));
      v += env * (std::sin(2 * kPi * notes[n] * u) + 0.3 * std::sin(4 * kPi * notes[n] * u));
    }
    // Fade the tail so the clip ends in silence.
    return 0.35 * v * std::min(1.0, (kLength - t) / 0.03);
  });
}

void Put16(std::ofstream& f, uint16_t v) { f.put(char(v & 0xff)).put(char(v >> 8)); }
void Put32(std::ofstream& f, uint32_t v) { Put16(f, uint16_t(v & 0xffff)), Put16(f, uint16_t(v >> 16)); }

bool WriteWav(const std::filesystem::path& path, const Samples& s) {
  std::ofstream f(path, std::ios::binary);
  const uint32_t bytes = static_cast<uint32_t>(s.size() * 2);
  f.write("RIFF", 4);
  Put32(f, 36 + bytes);
  f.write("WAVEfmt ", 8);
  Put32(f, 16);
  Put16(f, 1);  // PCM
  Put16(f, 1);  // mono
  Put32(f, kRate);
  Put32(f, kRate * 2);
  Put16(f, 2);
  Put16(f, 16);
  f.write("data", 4);
  Put32(f, bytes);
  for (double v : s) {
    const double clipped = std::max(-1.0, std::min(1.0, v));
    Put16(f, static_cast<uint16_t>(static_cast<int16_t>(std::lround(clipped * 32767))));
  }
  return static_cast<bool>(f);
}

}  // namespace

bool WriteAudio(const std::filesystem::path& folder) {
  std::filesystem::create_directories(folder);
  const std::pair<const char*, Samples> clips[] = {
      {"button_click", ButtonClick()}, {"flip_sfx_final", Flip()}, {"finish_level_sfx", Finish()}};
  for (const auto& [id, samples] : clips) {
    const auto path = folder / (std::string(id) + ".wav");
    if (!WriteWav(path, samples)) {
      std::fprintf(stderr, "assetgen: cannot write %s\n", path.string().c_str());
      return false;
    }
    std::printf("%s (%.2f s)\n", path.string().c_str(), double(samples.size()) / kRate);
  }
  return true;
}
