#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <vector>

#include "platform/audio/audio_mixer.h"

using namespace platform;

namespace {

AudioClipPtr Clip(std::vector<std::int16_t> samples, int frequency = 4, int channels = 1) {
  return std::make_shared<AudioClip>("c", channels, frequency, std::move(samples));
}

VoiceStart Voice(VoiceId id, AudioClipPtr clip, float volume = 1.0f, bool loop = false) {
  return {id, std::move(clip), volume, loop, false, "src"};
}

std::vector<float> Left(AudioMixer& m, int frames) {
  std::vector<float> out(static_cast<std::size_t>(frames) * 2);
  m.Mix(out.data(), frames);
  std::vector<float> left;
  for (int i = 0; i < frames; ++i) left.push_back(out[static_cast<std::size_t>(i) * 2]);
  return left;
}

constexpr std::int16_t kHalf = 16384;  // 0.5

TEST(AudioMixerTest, VoicesAddUpAtTheirVolumesAndClip) {
  AudioMixer m(4);  // as many frames a second as the clips: no resampling
  m.Start(Voice(1, Clip({kHalf, kHalf, kHalf, kHalf})));
  m.Start(Voice(2, Clip({kHalf, kHalf, kHalf, kHalf}), 0.5f));
  EXPECT_EQ(Left(m, 2), (std::vector<float>{0.75f, 0.75f}));
  m.SetVolume(2, 2.0f);
  EXPECT_EQ(Left(m, 2), (std::vector<float>{1.0f, 1.0f}));  // 1.5 clipped
  EXPECT_EQ(Left(m, 2), (std::vector<float>{0.0f, 0.0f}));  // both clips have ended
}

TEST(AudioMixerTest, LoopsWrapPausesHoldAndStopsEnd) {
  AudioMixer m(4);
  m.Start(Voice(1, Clip({kHalf, 0}), 1.0f, true));  // the music: round and round
  EXPECT_EQ(Left(m, 5), (std::vector<float>{0.5f, 0.0f, 0.5f, 0.0f, 0.5f}));
  m.SetPaused(1, true);
  EXPECT_EQ(Left(m, 2), (std::vector<float>{0.0f, 0.0f}));
  m.SetPaused(1, false);
  EXPECT_EQ(Left(m, 2), (std::vector<float>{0.0f, 0.5f}));  // on from where it was held
  m.SetLoop(1, false);
  EXPECT_EQ(Left(m, 3), (std::vector<float>{0.0f, 0.0f, 0.0f}));
  m.Stop(1);
  EXPECT_EQ(m.voices(), 0u);
}

TEST(AudioMixerTest, AnEncodedClipSoundsSilentBesideOthers) {
  AudioMixer m(4);
  m.Start(Voice(1, std::make_shared<AudioClip>("opus", 1, 4, 4)));  // a length, no samples
  m.Start(Voice(2, Clip({kHalf, kHalf})));
  EXPECT_EQ(Left(m, 3), (std::vector<float>{0.5f, 0.5f, 0.0f}));
}

TEST(AudioMixerTest, ResamplesToTheDeviceRateAndSpreadsMonoToBothSides) {
  AudioMixer m(8);  // twice the clip's rate: every other frame lies between two samples
  m.Start(Voice(1, Clip({0, kHalf, 0})));
  std::vector<float> out(8);
  m.Mix(out.data(), 4);
  EXPECT_FLOAT_EQ(out[2], 0.25f);  // halfway from 0 to 0.5
  EXPECT_FLOAT_EQ(out[3], 0.25f);  // and on the right as well
  EXPECT_FLOAT_EQ(out[4], 0.5f);
  AudioMixer stereo(4);
  stereo.Start(Voice(2, Clip({kHalf, 0, 0, kHalf}, 4, 2)));
  std::vector<float> two(4);
  stereo.Mix(two.data(), 2);
  EXPECT_EQ(two, (std::vector<float>{0.5f, 0.0f, 0.0f, 0.5f}));
}

}  // namespace
