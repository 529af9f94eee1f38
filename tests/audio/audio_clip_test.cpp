/*
 * Builds WAV and Ogg Opus files byte by byte and checks how clips are decoded, measured or
 * refused. A WAV becomes signed 16-bit samples, while an Opus clip stays encoded and gets its
 * length from the positions written in its pages. The last tests write such bytes into a temporary
 * clip folder, which is set process-wide, and load them by id.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "audio/wav_bytes.h"
#include "platform/audio/audio.h"
#include "platform/core/log.h"

using namespace platform;
using wavtest::Wav;
namespace fs = std::filesystem;

namespace {

TEST(AudioClipWav, DecodesPcmLayouts) {
  struct Case {
    const char* name;
    Wav wav;
    int channels;
    int frames;
    float length;
  };
  // Frames count per channel and length is frames over rate: 22050 stereo frames at 22050 Hz last
  // 1 s and hold 44100 values. RIFF pads odd chunks to an even size, so the 3-byte chunk takes up
  // 4. Data declared too long is cut to the 800 frames present, and no data at all still gives a
  // clip.
  const std::vector<Case> cases = {
      {"mono 16-bit", {.channels = 1, .rate = 8000, .bits = 16, .frames = 4000}, 1, 4000, 0.5f},
      {"stereo 16-bit", {.channels = 2, .rate = 22050, .bits = 16, .frames = 22050}, 2, 22050, 1.0f},
      {"mono 8-bit", {.channels = 1, .rate = 11025, .bits = 8, .frames = 2205}, 1, 2205, 0.2f},
      {"stereo 8-bit", {.channels = 2, .rate = 8000, .bits = 8, .frames = 2000}, 2, 2000, 0.25f},
      {"odd chunk before the format", {.frames = 800, .extraChunk = "abc"}, 1, 800, 0.1f},
      {"declared data longer than the file", {.frames = 800, .dataSizeDelta = 1000}, 1, 800, 0.1f},
      {"empty data", {.frames = 0}, 1, 0, 0.0f},
  };
  for (const Case& c : cases) {
    std::string error;
    auto clip = AudioClip::FromWav("c", wavtest::Bytes(c.wav), &error);
    ASSERT_NE(clip, nullptr) << c.name << ": " << error;
    EXPECT_EQ(clip->channels(), c.channels) << c.name;
    EXPECT_EQ(clip->samples(), c.frames) << c.name;
    EXPECT_NEAR(clip->length(), c.length, 1e-6) << c.name;
    EXPECT_EQ(clip->data().size(), static_cast<std::size_t>(c.frames * c.channels)) << c.name;
  }
}

TEST(AudioClipWav, SamplesBecomeSigned16Bit) {
  // 8-bit WAV samples are unsigned around 128, so each becomes (value - 128) * 256: 0 gives
  // -32768, 128 gives 0 and 255 gives 32512.
  Wav eight{.bits = 8, .samples = {0x00, 0x80, 0xFF}};
  auto clip8 = AudioClip::FromWav("8", wavtest::Bytes(eight));
  ASSERT_NE(clip8, nullptr);
  EXPECT_EQ(clip8->data(), (std::vector<std::int16_t>{-32768, 0, 32512}));

  // Low byte first: 0x2E, 0xFB is 0xFB2E, or 64302, which is -1234 as a signed value.
  Wav sixteen{.bits = 16, .samples = {0x2E, 0xFB, 0xFF, 0x7F}};  // -1234, 32767
  auto clip16 = AudioClip::FromWav("16", wavtest::Bytes(sixteen));
  ASSERT_NE(clip16, nullptr);
  EXPECT_EQ(clip16->data(), (std::vector<std::int16_t>{-1234, 32767}));
}

TEST(AudioClipWav, RefusesWhatItCannotPlay) {
  auto riffOnly = wavtest::Bytes(Wav{});
  // Keeps the RIFF tag and the size, and ends just before the WAVE tag that starts at byte 8.
  riffOnly.resize(8);
  auto notWave = wavtest::Bytes(Wav{});
  notWave[8] = 'X';
  const std::vector<std::pair<const char*, std::vector<std::uint8_t>>> cases = {
      {"empty", {}},
      {"header only", riffOnly},
      {"not WAVE", notWave},
      {"float samples", wavtest::Bytes(Wav{.format = 3, .bits = 32})},
      {"24-bit", wavtest::Bytes(Wav{.bits = 24})},
      {"three channels", wavtest::Bytes(Wav{.channels = 3})},
      {"no format chunk", wavtest::Bytes(Wav{.withFmt = false})},
      {"no data chunk", wavtest::Bytes(Wav{.withData = false})},
      {"bad block alignment", wavtest::Bytes(Wav{.blockAlignDelta = 1})},
      {"zero sample rate", wavtest::Bytes(Wav{.rate = 0})},
  };
  for (const auto& [name, bytes] : cases) {
    std::string error;
    EXPECT_EQ(AudioClip::FromWav("c", bytes, &error), nullptr) << name;
    EXPECT_FALSE(error.empty()) << name;
  }
}

// An Ogg page: its granule position and one packet as its body.
void OggPage(std::vector<std::uint8_t>& out, std::int64_t granule, const std::vector<std::uint8_t>& body) {
  // Tag, version and flags take 6 bytes; with the position, the 12 zero bytes and the segment
  // count, the fixed header comes to 27.
  const std::uint8_t head[] = {'O', 'g', 'g', 'S', 0, 0};
  out.insert(out.end(), head, head + sizeof head);
  // Low byte first. Going through unsigned turns -1 into eight 0xFF bytes, the Ogg mark for a page
  // on which no packet ends.
  for (int i = 0; i < 8; ++i) out.push_back(static_cast<std::uint8_t>(static_cast<std::uint64_t>(granule) >> (8 * i)));
  // The checksum stays zero, so these streams load only as long as the loader does not verify it.
  out.insert(out.end(), 12, 0);  // serial, sequence, checksum
  // A packet is laced as 255s followed by one smaller value, which marks its end: 300 bytes give
  // 255, 45 and exactly 255 give 255, 0. The count must fit in one byte, so a body has to stay
  // below 65025 bytes.
  std::vector<std::uint8_t> lacing(body.size() / 255, 255);
  lacing.push_back(static_cast<std::uint8_t>(body.size() % 255));
  out.push_back(static_cast<std::uint8_t>(lacing.size()));
  out.insert(out.end(), lacing.begin(), lacing.end());
  out.insert(out.end(), body.begin(), body.end());
}

// A stream as an encoder writes it: the head, the tags, then audio pages.
std::vector<std::uint8_t> Opus(int channels, int preSkip, std::vector<std::int64_t> granules) {
  // The pre-skip is stored low byte first, 312 as 0x38, 0x01. The bytes 0x80, 0xBB, 0, 0 are
  // 48000, the input rate.
  std::vector<std::uint8_t> head = {'O', 'p', 'u', 's', 'H', 'e', 'a', 'd', 1, static_cast<std::uint8_t>(channels),
                                    static_cast<std::uint8_t>(preSkip), static_cast<std::uint8_t>(preSkip >> 8),
                                    0x80, 0xBB, 0, 0, 0, 0, 0};
  std::vector<std::uint8_t> out;
  OggPage(out, 0, head);
  OggPage(out, 0, {'O', 'p', 'u', 's', 'T', 'a', 'g', 's'});
  // The 300 bytes are filler and not real Opus packets, which is enough because the clip is never
  // decoded here.
  for (const std::int64_t g : granules) OggPage(out, g, std::vector<std::uint8_t>(300, 7));
  return out;
}

TEST(AudioClipOpus, TakesLengthAndChannelsFromTheStream) {
  struct Case {
    const char* name;
    std::vector<std::uint8_t> bytes;
    int channels;
    int frames;
  };
  // Frames are the last valid position minus the pre-skip: 48312 - 312 = 48000. A final position
  // of -1 is passed over, so the third stream uses 12312 and gives 12000.
  const std::vector<Case> cases = {
      {"mono", Opus(1, 312, {20000, 48312}), 1, 48000},
      {"stereo", Opus(2, 0, {24000}), 2, 24000},
      {"a last page that ends no packet", Opus(1, 312, {12312, -1}), 1, 12000},
  };
  for (const Case& c : cases) {
    std::string error;
    auto clip = AudioClip::FromOggOpus("o", c.bytes, &error);
    ASSERT_NE(clip, nullptr) << c.name << ": " << error;
    EXPECT_EQ(clip->channels(), c.channels) << c.name;
    EXPECT_EQ(clip->frequency(), 48000) << c.name;
    EXPECT_EQ(clip->samples(), c.frames) << c.name;
    EXPECT_TRUE(clip->encoded()) << c.name;
    EXPECT_TRUE(clip->data().empty()) << c.name;
  }
}

TEST(AudioClipOpus, RefusesWhatIsNotAWholeOpusStream) {
  auto cut = Opus(1, 312, {48312});
  // The last page now holds 10 bytes fewer than its lacing announces.
  cut.resize(cut.size() - 10);
  auto vorbis = Opus(1, 312, {48312});
  // The first page has a 27-byte header and one lacing value, so byte 28 is the O of OpusHead.
  vorbis[28] = 'V';
  // A position of 100 with a pre-skip of 312 would make the length negative, and a lone -1 gives
  // no position to measure from.
  const std::vector<std::pair<const char*, std::vector<std::uint8_t>>> cases = {
      {"empty", {}},
      {"a WAV file", wavtest::Bytes(Wav{})},
      {"cut short", cut},
      {"not Opus", vorbis},
      {"three channels", Opus(3, 312, {48312})},
      {"shorter than its pre-skip", Opus(1, 312, {100})},
      {"no audio page", Opus(1, 312, {-1})},
  };
  for (const auto& [name, bytes] : cases) {
    std::string error;
    EXPECT_EQ(AudioClip::FromOggOpus("o", bytes, &error), nullptr) << name;
    EXPECT_FALSE(error.empty()) << name;
  }
}

class ClipFolder : public ::testing::Test {
 protected:
  void SetUp() override {
    // Named after the running test, so tests do not share files; leftovers of an earlier run are
    // removed before use.
    root_ = fs::temp_directory_path() /
            ("tessary-audio-" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
    fs::remove_all(root_);
    previous_ = Audio::SetClipFolder(root_);
  }
  void TearDown() override {
    Audio::SetClipFolder(previous_);
    fs::remove_all(root_);
  }
  fs::path root_, previous_;
};

TEST_F(ClipFolder, LoadsClipsByIdFromTheAudioFolder) {
  wavtest::Write(root_ / "Audio" / "button_click.wav", wavtest::Bytes(Wav{.frames = 1600}));
  auto clip = Audio::LoadClip("button_click");
  ASSERT_NE(clip, nullptr);
  EXPECT_EQ(clip->name(), "button_click");
  EXPECT_NEAR(clip->length(), 0.2f, 1e-6);
}

TEST_F(ClipFolder, AnOpusFileServesWhereThereIsNoWav) {
  wavtest::Write(root_ / "Audio" / "flip.opus", Opus(1, 312, {24312}));
  wavtest::Write(root_ / "Audio" / "both.opus", Opus(1, 312, {24312}));
  // The two files differ in length, 0.2 s for the WAV and 0.5 s for the Opus, so the length below
  // also shows that the WAV wins.
  wavtest::Write(root_ / "Audio" / "both.wav", wavtest::Bytes(Wav{.frames = 1600}));
  auto flip = Audio::LoadClip("flip");
  ASSERT_NE(flip, nullptr);
  EXPECT_TRUE(flip->encoded());
  EXPECT_NEAR(flip->length(), 0.5f, 1e-6);
  auto both = Audio::LoadClip("both");
  ASSERT_NE(both, nullptr);
  EXPECT_FALSE(both->encoded());
  EXPECT_NEAR(both->length(), 0.2f, 1e-6);
}

TEST_F(ClipFolder, MissingBadOrUnsafeIdGivesNoneAndALogLine) {
  wavtest::Write(root_ / "Audio" / "broken.wav", {'R', 'I', 'F', 'F', 0, 0});
  wavtest::Write(root_ / "Audio" / "broken-opus.opus", {'O', 'g', 'g', 'S', 0});
  // A good file exactly where "../outside" leads from the Audio folder, so a null result means
  // that the id itself was refused.
  wavtest::Write(root_ / "outside.wav", wavtest::Bytes(Wav{}));
  for (const char* id : {"missing", "broken", "broken-opus", "../outside", "", "a/b"}) {
    // A new capture for each id, so the single line counted belongs to that id.
    LogCapture log;
    EXPECT_EQ(Audio::LoadClip(id), nullptr) << id;
    EXPECT_EQ(log.Lines().size(), 1u) << id;
  }
}

}  // namespace
