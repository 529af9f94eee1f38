/*
 * Checks how AudioSource voices start, end, pause and change volume, using silent clips whose
 * lengths alone decide the timing. Each test makes a source on an engine object, plays it and
 * steps the engine, then compares the source's own state with the events in Audio::HeadlessLog().
 * The source's clip and its one-shots are separate: isPlaying and time follow the clip,
 * oneShotsPlaying counts the rest, and Stop ends both kinds.
 */
#include <gtest/gtest.h>

#include "platform/audio/audio.h"
#include "platform/audio/audio_log.h"
#include "platform/core/engine.h"

using namespace platform;
using Kind = AudioEvent::Kind;

namespace {

constexpr float kStep = 0.05f;

class Source : public ::testing::Test {
 protected:
  AudioSource* MakeSource(AudioClipPtr clip = nullptr) {
    GameObject* object = engine.CreateObject("speaker");
    // The false turns off play on awake, so a test decides when the first start is logged.
    return object->AddComponent<AudioSource>(std::move(clip), false);
  }
  void RunSeconds(float seconds) { engine.Run(static_cast<int>(seconds / kStep + 0.5f), kStep); }
  int Count(Kind kind) {
    int n = 0;
    for (const AudioEvent& e : Audio::HeadlessLog().Events()) n += e.kind == kind;
    return n;
  }

  Engine engine;
  AudioClipPtr second = AudioClip::Silent("second", 1.0f);
};

TEST_F(Source, NonLoopingClipStopsPlayingAtItsEnd) {
  AudioSource* source = MakeSource(second);
  // Two ticks first, so that the logged frame 2 and real time 0.1 s cannot be mistaken for zero
  // defaults.
  engine.Run(2, kStep);
  source->Play();
  EXPECT_TRUE(source->isPlaying());
  const auto starts = Audio::HeadlessLog().Starts("second");
  ASSERT_EQ(starts.size(), 1u);
  EXPECT_EQ(starts[0].frame, 2u);
  EXPECT_NEAR(starts[0].realTime, 0.1, 1e-6);
  EXPECT_EQ(starts[0].source, "speaker");
  EXPECT_FLOAT_EQ(starts[0].volume, 1.0f);

  RunSeconds(0.9f);
  EXPECT_TRUE(source->isPlaying());
  EXPECT_NEAR(source->time(), 0.9f, 1e-4);
  RunSeconds(0.15f);
  EXPECT_FALSE(source->isPlaying());
  EXPECT_EQ(Count(Kind::Stop), 1);  // the voice was let go
}

TEST_F(Source, LoopingClipPlaysOnAndTimeWraps) {
  AudioSource* source = MakeSource(second);
  source->SetLoop(true);
  source->Play();
  RunSeconds(2.5f);
  EXPECT_TRUE(source->isPlaying());
  // 2.5 s into a 1 s loop is two full rounds and 0.5 s.
  EXPECT_NEAR(source->time(), 0.5f, 1e-3);
  EXPECT_EQ(Count(Kind::Stop), 0);
  // Looping switched off: the round under way plays to its end.
  source->SetLoop(false);
  // Counted from 0.5 s in the round, this reaches 0.95 s, still sounding; the next 0.1 s passes
  // the end.
  RunSeconds(0.45f);
  EXPECT_TRUE(source->isPlaying());
  RunSeconds(0.1f);
  EXPECT_FALSE(source->isPlaying());
}

TEST_F(Source, PlaybackFollowsRealTimeNotTheTimeScale) {
  AudioSource* source = MakeSource(second);
  // Scaled time stands still from here, so the clip can end only if playback counts real time.
  engine.SetTimeScale(0);
  source->Play();
  RunSeconds(1.1f);
  EXPECT_FALSE(source->isPlaying());
}

TEST_F(Source, PauseHoldsThePositionAndPlayStartsOver) {
  AudioSource* source = MakeSource(second);
  source->Play();
  RunSeconds(0.3f);
  source->Pause();
  EXPECT_FALSE(source->isPlaying());
  RunSeconds(2.0f);
  source->UnPause();
  EXPECT_TRUE(source->isPlaying());
  EXPECT_NEAR(source->time(), 0.3f, 1e-4);
  // Paused time does not count: 0.3 + 0.65 = 0.95 s is just short of the end, and 0.1 s more
  // passes it.
  RunSeconds(0.65f);
  EXPECT_TRUE(source->isPlaying());
  RunSeconds(0.1f);
  EXPECT_FALSE(source->isPlaying());

  source->Play();
  EXPECT_NEAR(source->time(), 0.0f, 1e-6);
  // UnPause continues the old voice and logs no start; only the two Play calls do.
  EXPECT_EQ(Audio::HeadlessLog().Starts("second").size(), 2u);
}

TEST_F(Source, OneShotsOverlapAndStopEndsThemAll) {
  AudioSource* source = MakeSource();
  source->SetVolume(0.5f);
  source->PlayOneShot(second, 1.0f);
  RunSeconds(0.5f);
  source->PlayOneShot(second, 0.4f);
  source->PlayOneShot(AudioClip::Silent("short", 0.2f), 2.0f);
  EXPECT_EQ(source->oneShotsPlaying(), 3);
  EXPECT_FALSE(source->isPlaying());  // one-shots are not the source's clip
  // Each start volume is the source's 0.5 times the scale: 0.5 x 1.0, 0.5 x 0.4 and 0.5 x 2.0. A
  // scale above 1 is allowed.
  EXPECT_EQ(Audio::HeadlessLog().StartVolumes(), (std::vector<float>{0.5f, 0.2f, 1.0f}));
  for (const AudioEvent& e : Audio::HeadlessLog().Starts()) EXPECT_TRUE(e.oneShot);

  RunSeconds(0.3f);
  EXPECT_EQ(source->oneShotsPlaying(), 2);  // the short one has ended
  // The clock reaches 1.05 s: the first one-shot ended at 1.0 s, while the second, begun at 0.5 s,
  // would last until 1.5 s.
  RunSeconds(0.25f);
  EXPECT_EQ(source->oneShotsPlaying(), 1);  // and the first
  source->Stop();
  EXPECT_EQ(source->oneShotsPlaying(), 0);
  EXPECT_EQ(Count(Kind::Stop), 3);  // two at their ends, one by Stop
}

TEST_F(Source, VolumeChangeReachesSoundingVoices) {
  AudioSource* source = MakeSource(second);
  source->Play();
  source->PlayOneShot(second, 0.5f);
  source->SetVolume(0.6f);
  std::vector<float> volumes;
  for (const AudioEvent& e : Audio::HeadlessLog().Events()) {
    if (e.kind == Kind::Volume) volumes.push_back(e.volume);
  }
  // The clip's voice gets 0.6 and the one-shot keeps its own scale, 0.6 x 0.5 = 0.3.
  EXPECT_EQ(volumes, (std::vector<float>{0.6f, 0.3f}));
  source->SetVolume(3.0f);
  EXPECT_FLOAT_EQ(source->volume(), 1.0f);
}

TEST_F(Source, DisabledSourceIsSilent) {
  AudioSource* source = MakeSource(second);
  source->Play();
  source->SetEnabled(false);
  EXPECT_FALSE(source->isPlaying());
  source->Play();
  source->PlayOneShot(second);
  // The one start is from before the source was disabled; Play and PlayOneShot on a disabled
  // source log nothing.
  EXPECT_EQ(Audio::HeadlessLog().Starts().size(), 1u);
}

TEST_F(Source, PlayOnAwakeStartsAtCreation) {
  GameObject* object = engine.CreateObject("auto");
  // Leaving out the second argument that MakeSource passes as false starts the clip at once.
  AudioSource* source = object->AddComponent<AudioSource>(second);
  EXPECT_TRUE(source->isPlaying());
}

}  // namespace
