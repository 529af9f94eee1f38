/*
 * Drives AudioPlayer in a headless engine and reads what sounded from the shared
 * Audio::HeadlessLog(). Each fixture test starts with a player after Init over in-memory
 * preferences, may store switches, then calls Ready, plays ids and steps the engine by fixed
 * ticks, so expected volumes follow from known times. Ids on Ready's second list are throttled on
 * the regular source, while other ids and plays with an explicit volume go to the sound source.
 * Music has a play-once and a looping source. The last two tests stand outside the fixture, for a
 * player without Init and for clips read from disk.
 */
#include <gtest/gtest.h>
#include <gmock/gmock.h>

#include <filesystem>
#include <optional>

#include "app/constants.h"
#include "audio/audio_player.h"
#include "audio/wav_bytes.h"
#include "platform/audio/audio_log.h"
#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/data/prefs.h"
#include "support/temp_folder.h"

using namespace platform;
using ::testing::ElementsAreArray;
using ::testing::FloatNear;
using ::testing::Pointwise;
namespace Keys = C::PlayerPrefKeys;

namespace {

constexpr float kStep = 0.01f;

// SetUp stops after Init and leaves Ready to the test, because Ready reads the stored switches: a
// test that wants one off must write it before MakeReady. The raw pointers belong to the engine's
// object and are valid only while the engine lives.
class Player : public ::testing::Test {
 protected:
  void SetUp() override {
    // A new memory store for each test keeps switches written by one test from reaching the next.
    store = PlayerPrefs::UseMemory();
    object = engine.CreateObject("AudioPlayer");
    player = object->AddComponent<AudioPlayer>();
    player->Init();
  }
  void MakeReady() { player->Ready(catalogue, {"flip"}); }
  // The cast holds only while the store comes from UseMemory, whose backend counts its saves.
  int saves() { return static_cast<MemoryPrefsBackend&>(store->backend()).saveCount; }
  std::vector<AudioEvent> Starts(const char* clip = "") { return Audio::HeadlessLog().Starts(clip); }
  // Adding 0.5 rounds to the nearest whole step. 0.35 s gives 35 ticks even if the float division
  // lands just under 35, where plain truncation would lose one.
  void RunSeconds(float seconds) { engine.Run(static_cast<int>(seconds / kStep + 0.5f), kStep); }

  Engine engine;
  std::shared_ptr<PrefsStore> store;
  GameObject* object = nullptr;
  AudioPlayer* player = nullptr;
  // Not const, since the missing-id test appends to it and calls Ready again.
  std::vector<AudioPlayer::AudioClipData> catalogue = {
      {AudioClip::Silent("flip", 1.0f), "flip"},   // regular: throttled, window 0.4 s
      {AudioClip::Silent("click", 0.2f), "click"},
      {AudioClip::Silent("music", 3.0f), "music"},
  };
};

TEST_F(Player, InitMakesFourQuietSourcesThatSurviveSceneChanges) {
  const auto& components = object->components();
  ASSERT_EQ(components.size(), 5u);  // the player, then sound, regular, music, looping music
  EXPECT_EQ(components[1].get(), player->SoundSource());
  EXPECT_EQ(components[2].get(), player->RegularSource());
  EXPECT_EQ(components[3].get(), player->MusicSource());
  EXPECT_EQ(components[4].get(), player->MusicLoopSource());
  for (AudioSource* s : {player->SoundSource(), player->RegularSource(), player->MusicSource()}) {
    EXPECT_FALSE(s->loop());
    EXPECT_FLOAT_EQ(s->volume(), 1.0f);
  }
  EXPECT_TRUE(player->MusicLoopSource()->loop());
  EXPECT_FLOAT_EQ(player->MusicLoopSource()->volume(), 0.3f);
  // Creating the sources must not start a voice by itself.
  EXPECT_TRUE(Audio::HeadlessLog().Events().empty());
  EXPECT_EQ(object->sceneHandle(), 0);
}

// The volume falls by 0.1 for each copy still counted: the first sounds at 1.0 and the tenth at
// 0.1. An eleventh would be at 0, so it is neither started nor counted.
TEST_F(Player, ElevenQuickPlaysOfARegularIdSoundTenCopiesEachQuieter) {
  MakeReady();
  for (int i = 0; i < 11; ++i) {
    player->PlaySound("flip");
    engine.Tick(kStep);  // all eleven fall well within 0.4 s
  }
  const std::vector<float> expected = {1.0f, 0.9f, 0.8f, 0.7f, 0.6f, 0.5f, 0.4f, 0.3f, 0.2f, 0.1f};
  EXPECT_THAT(Audio::HeadlessLog().StartVolumes("flip"), Pointwise(FloatNear(1e-5f), expected));
  for (const AudioEvent& e : Starts("flip")) EXPECT_EQ(e.source, "AudioPlayer");
  ASSERT_EQ(player->PlayedTimes().size(), 1u);
  EXPECT_EQ(player->PlayedTimes()[0].SimultaneousPlayCount, 10);

  // Each copy counts for 40% of the clip's length; after that the id plays loudly again.
  RunSeconds(0.4f);
  // The tenth copy was counted at 0.09 s and is released at 0.49 s; the clock now stands at about
  // 0.51 s. The id's entry stays in the list with a count of zero, so indexing it is still valid.
  EXPECT_EQ(player->PlayedTimes()[0].SimultaneousPlayCount, 0);
  player->PlaySound("flip");
  EXPECT_FLOAT_EQ(Audio::HeadlessLog().StartVolumes("flip").back(), 1.0f);
}

// Every copy has its own 0.4 s window. The plays fall at 0, 0.35 and 0.45 s: the second finds one
// copy counted, and the third again finds one, since the first was released at 0.4 s and the
// second holds until 0.75 s.
TEST_F(Player, ThrottledCopyCountsForFortyPercentOfItsLength) {
  MakeReady();
  player->PlaySound("flip");
  RunSeconds(0.35f);
  player->PlaySound("flip");  // the first still counts
  RunSeconds(0.1f);
  player->PlaySound("flip");  // the first has gone, the second still counts
  EXPECT_THAT(Audio::HeadlessLog().StartVolumes("flip"), Pointwise(FloatNear(1e-5f), {1.0f, 0.9f, 0.9f}));
}

// Twelve plays exceed the limit of ten, so throttling would show as missing or quieter starts.
// "flip" is a regular id, yet the overload with a volume bypasses the count and uses the sound
// source, which therefore holds all 24 one-shots.
TEST_F(Player, OtherIdsAndVolumeScaledPlaysAreNeverThrottled) {
  MakeReady();
  for (int i = 0; i < 12; ++i) player->PlaySound("click");
  for (int i = 0; i < 12; ++i) player->PlaySound("flip", 0.5f);
  EXPECT_THAT(Audio::HeadlessLog().StartVolumes("click"), ElementsAreArray(std::vector<float>(12, 1.0f)));
  EXPECT_THAT(Audio::HeadlessLog().StartVolumes("flip"), ElementsAreArray(std::vector<float>(12, 0.5f)));
  for (const AudioEvent& e : Starts()) EXPECT_TRUE(e.oneShot);
  EXPECT_TRUE(player->PlayedTimes().empty());
  // No tick has passed since the first play, so none of the one-shots has ended.
  EXPECT_EQ(player->SoundSource()->oneShotsPlaying(), 24);
}

TEST_F(Player, SoundOffPlaysNothingAndLeavesTheCounts) {
  // Must come before MakeReady, which takes the switch from the preferences.
  PlayerPrefs::SetInt(Keys::IsEnableSound, 0);
  MakeReady();
  EXPECT_FALSE(player->IsEnableSound());
  player->PlaySound("flip");
  player->PlaySound("click");
  player->PlaySound("click", 0.5f);
  EXPECT_TRUE(Starts().empty());
  // The switch is checked before a regular id is counted; otherwise silent plays would use up the
  // id's copies.
  EXPECT_TRUE(player->PlayedTimes().empty());
}

TEST_F(Player, StopSoundStopsTheSoundSourceOnly) {
  MakeReady();
  player->PlaySound("click");
  player->PlaySound("flip");
  // The argument does not select a clip: an id that was never played still ends the "click"
  // one-shot. "flip" sounds on the regular source and goes on.
  player->StopSound("anything");
  EXPECT_EQ(player->SoundSource()->oneShotsPlaying(), 0);
  EXPECT_EQ(player->RegularSource()->oneShotsPlaying(), 1);
}

TEST_F(Player, MissingIdIsLookedUpOnceAndRememberedAsNone) {
  MakeReady();
  player->PlaySound("missing");
  EXPECT_TRUE(Starts().empty());
  // Even once the catalogue holds it, the remembered none stands.
  catalogue.push_back({AudioClip::Silent("missing", 0.5f), "missing"});
  catalogue.push_back({AudioClip::Silent("late", 0.5f), "late"});
  // The second Ready takes the longer catalogue but keeps earlier lookups. "late" was never asked
  // for before, so it is found.
  MakeReady();
  player->PlaySound("missing");
  player->PlaySound("late");
  EXPECT_TRUE(Starts("missing").empty());
  EXPECT_EQ(Starts("late").size(), 1u);
}

// The count is taken before the clip is known to be absent. With no clip length to wait for, it is
// given back by the next tick instead of blocking the id.
TEST_F(Player, RegularIdWithoutAClipPlaysNothingAndItsCountComesBack) {
  player->Ready(catalogue, {"ghost"});
  player->PlaySound("ghost");
  engine.Tick(kStep);
  EXPECT_TRUE(Starts().empty());
  ASSERT_EQ(player->PlayedTimes().size(), 1u);
  EXPECT_EQ(player->PlayedTimes()[0].SimultaneousPlayCount, 0);
}

TEST_F(Player, ReadyAppliesTheStoredSwitches) {
  struct Case {
    std::optional<int> sound, music;
    bool soundOn, musicOn;
  };
  // An absent key means on. Values other than 0 and 1 are covered too: 2 reads as on and -1 as
  // off.
  for (const Case& c : std::vector<Case>{{std::nullopt, std::nullopt, true, true},
                                         {0, 0, false, false},
                                         {1, 0, true, false},
                                         {2, -1, true, false}}) {
    // Ready writes the switches back, so without an empty store the next case could see keys it
    // means to leave absent.
    store = PlayerPrefs::UseMemory();
    if (c.sound) PlayerPrefs::SetInt(Keys::IsEnableSound, *c.sound);
    if (c.music) PlayerPrefs::SetInt(Keys::IsEnableMusic, *c.music);
    GameObject* other = engine.CreateObject("AudioPlayer");
    auto* fresh = other->AddComponent<AudioPlayer>();
    fresh->Init();
    EXPECT_FALSE(fresh->IsEnableSound());  // off until Ready
    fresh->Ready(catalogue, {});
    EXPECT_EQ(fresh->IsEnableSound(), c.soundOn);
    EXPECT_EQ(fresh->IsEnableMusic(), c.musicOn);
  }
}

TEST_F(Player, SwitchesAreWrittenButNeverSaved) {
  MakeReady();
  // The default of -1 tells a key that was never written from a stored 0.
  EXPECT_EQ(PlayerPrefs::GetInt(Keys::IsEnableSound, -1), 1);
  EXPECT_EQ(PlayerPrefs::GetInt(Keys::IsEnableMusic, -1), 1);
  player->SetIsEnableSound(false);
  player->SetIsEnableMusic(false);
  EXPECT_EQ(PlayerPrefs::GetInt(Keys::IsEnableSound, -1), 0);
  EXPECT_EQ(PlayerPrefs::GetInt(Keys::IsEnableMusic, -1), 0);
  // Setting a switch changes the store in memory but does not ask the backend to save.
  EXPECT_EQ(saves(), 0);

  // Setting the music switch to what it is writes nothing at all.
  PlayerPrefs::DeleteKey(Keys::IsEnableMusic);
  player->SetIsEnableMusic(false);
  EXPECT_FALSE(PlayerPrefs::HasKey(Keys::IsEnableMusic));
  // The sound switch is written every time.
  PlayerPrefs::DeleteKey(Keys::IsEnableSound);
  player->SetIsEnableSound(false);
  EXPECT_EQ(PlayerPrefs::GetInt(Keys::IsEnableSound, -1), 0);
}

TEST_F(Player, MusicSwitchStopsAndRestartsTheCurrentMusic) {
  MakeReady();
  player->PlayLoopBackgroundMusic("music");
  AudioSource* loop = player->MusicLoopSource();
  EXPECT_TRUE(loop->isPlaying());
  EXPECT_TRUE(loop->loop());
  player->PlayLoopBackgroundMusic("music");  // already playing: not started again
  EXPECT_EQ(Starts("music").size(), 1u);

  // Switching off stops the voice but keeps the clip as the current music, which is what lets
  // switching on start it again.
  player->SetIsEnableMusic(false);
  EXPECT_FALSE(loop->isPlaying());
  player->SetIsEnableMusic(true);
  EXPECT_TRUE(loop->isPlaying());

  player->PauseLoopBackgroundMusic();
  EXPECT_FALSE(loop->isPlaying());
  player->ResumeLoopBackgroundMusic();
  EXPECT_TRUE(loop->isPlaying());
  player->SetMusicVolume(0.7f);
  EXPECT_FLOAT_EQ(loop->volume(), 0.7f);

  // Once stopped there is no current music: the switch has nothing to bring back.
  player->StopLoopBackgroundMusic();
  player->SetIsEnableMusic(false);
  player->SetIsEnableMusic(true);
  EXPECT_FALSE(loop->isPlaying());
}

TEST_F(Player, MusicAskedForWhileOffStartsWhenTheSwitchComesOn) {
  PlayerPrefs::SetInt(Keys::IsEnableMusic, 0);
  MakeReady();
  // The request is remembered although nothing starts, and the switch later starts it on the
  // play-once source.
  player->PlayBackgroundMusic("music");
  EXPECT_TRUE(Starts("music").empty());
  player->SetIsEnableMusic(true);
  EXPECT_TRUE(player->MusicSource()->isPlaying());
  EXPECT_FALSE(player->MusicSource()->loop());
  RunSeconds(3.1f);
  EXPECT_FALSE(player->MusicSource()->isPlaying());  // the once-source does not loop
}

// Uses no fixture because Player's SetUp calls Init. "click" is on the regular list here, so the
// two PlaySound calls try both the throttled and the direct path without sources.
TEST(PlayerBeforeInit, SourceOperationsDoNothing) {
  Engine engine;
  PlayerPrefs::UseMemory();
  auto* player = engine.CreateObject("AudioPlayer")->AddComponent<AudioPlayer>();
  player->Ready({{AudioClip::Silent("click", 0.2f), "click"}}, {"click"});
  player->PlaySound("click");
  player->PlaySound("click", 0.5f);
  player->StopSound("click");
  player->PlayBackgroundMusic("click");
  player->PlayLoopBackgroundMusic("click");
  player->PauseLoopBackgroundMusic();
  player->ResumeLoopBackgroundMusic();
  player->SetMusicVolume(0.5f);
  player->StopBackgroundMusic();
  player->SetIsEnableMusic(false);
  // 0.3 s outlasts the 0.08 s window of a 0.2 s clip, so any delayed work of the throttled play
  // has run before the log is checked.
  engine.Run(30, 0.01f);
  EXPECT_TRUE(Audio::HeadlessLog().Events().empty());
}

TEST(PlayerCatalogue, LoadsClipsFromTheClipFolder) {
  namespace fs = std::filesystem;
  testsupport::TempFolder temp;
  const fs::path& root = temp.path();
  // An id maps to Audio/<id>.wav under the clip folder. 8000 frames at Wav's default rate of 8000
  // make the 1 s length checked below.
  wavtest::Write(root / "Audio" / "finish_level_sfx.wav", wavtest::Bytes(wavtest::Wav{.frames = 8000}));
  const fs::path previous = Audio::SetClipFolder(root);
  std::vector<AudioPlayer::AudioClipData> loaded;
  {
    LogCapture log;  // the missing one is reported
    loaded = AudioPlayer::LoadCatalogue({"finish_level_sfx", "absent"});
    EXPECT_EQ(log.Lines().size(), 1u);
  }
  // The folder is global state, so it is put back before the ASSERTs, which return from the test
  // at once on failure.
  Audio::SetClipFolder(previous);
  ASSERT_EQ(loaded.size(), 2u);
  EXPECT_EQ(loaded[0].AudioId, "finish_level_sfx");
  ASSERT_NE(loaded[0].AudioClip, nullptr);
  EXPECT_NEAR(loaded[0].AudioClip->length(), 1.0f, 1e-6);
  // An id without a file keeps its place in the result with a null clip.
  EXPECT_EQ(loaded[1].AudioId, "absent");
  EXPECT_EQ(loaded[1].AudioClip, nullptr);
}

}  // namespace
