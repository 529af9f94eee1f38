/*
 * Builds clips from WAV and Ogg Opus bytes and finds those bytes by clip id below an asset folder.
 * LoadClip checks the id, chooses a path and reads the file through the file system in use. WAV
 * samples become 16-bit values here, while an Opus clip gets just its channel count, rate and
 * length and leaves its sample data empty. The parsers return null with a reason, which the
 * loaders put in a warning. The folder is one static value that LoadClip reads and SetClipFolder
 * replaces.
 */
#include <cctype>
#include <optional>

#include "platform/audio/audio.h"
#include "platform/core/log.h"
#include "platform/data/file_system.h"
#include "platform/data/resources.h"

namespace platform {
namespace fs = std::filesystem;

// The later initialisers read the fields set before them, so the class has to declare the fields
// in this order. The count is taken before `samples` is moved from, and the floors of 1 keep both
// divisions defined. Seven samples in two channels count as 3 frames.
AudioClip::AudioClip(std::string name, int channels, int frequency, std::vector<std::int16_t> samples)
    : _name(std::move(name)),
      _channels(channels < 1 ? 1 : channels),
      _frequency(frequency < 1 ? 1 : frequency),
      _frames(static_cast<int>(samples.size() / static_cast<std::size_t>(_channels))),
      _length(static_cast<float>(static_cast<double>(_frames) / _frequency)),
      _data(std::move(samples)) {}

// Leaves the sample data empty, which is how the mixer recognises an encoded clip. 96000 frames at
// 48000 give a length of 2 seconds.
AudioClip::AudioClip(std::string name, int channels, int frequency, int frames)
    : _name(std::move(name)),
      _channels(channels < 1 ? 1 : channels),
      _frequency(frequency < 1 ? 1 : frequency),
      _frames(frames < 0 ? 0 : frames),
      _length(static_cast<float>(static_cast<double>(_frames) / _frequency)) {}

namespace {

// Little-endian on whatever machine runs it. Widening before the shift keeps a high top byte out
// of a signed int's sign bit.
std::uint32_t U32(const std::uint8_t* p) {
  return std::uint32_t(p[0]) | std::uint32_t(p[1]) << 8 | std::uint32_t(p[2]) << 16 | std::uint32_t(p[3]) << 24;
}
std::uint16_t U16(const std::uint8_t* p) { return static_cast<std::uint16_t>(p[0] | p[1] << 8); }
// Reads four bytes without a length, so callers check the size first.
bool Tag(const std::uint8_t* p, const char* tag) {
  return p[0] == tag[0] && p[1] == tag[1] && p[2] == tag[2] && p[3] == tag[3];
}

// No clip, and why where the caller asked.
std::shared_ptr<const AudioClip> Fail(std::string* error, const char* why) {
  if (error) *error = why;
  return nullptr;
}

constexpr std::uint16_t kFormatPcm = 1;
constexpr std::uint16_t kFormatExtensible = 0xFFFE;

}  // namespace

// Walks the chunks in file order, remembers the format and the data, and judges them after the
// walk, so either may come first. If a chunk is repeated, the later one wins.
std::shared_ptr<const AudioClip> AudioClip::FromWav(std::string name, const std::vector<std::uint8_t>& bytes,
                                                    std::string* error) {
  const std::size_t size = bytes.size();
  const std::uint8_t* b = bytes.data();
  if (size < 12 || !Tag(b, "RIFF") || !Tag(b + 8, "WAVE")) return Fail(error, "not a RIFF/WAVE file");

  bool haveFormat = false;
  std::uint16_t channels = 0, bits = 0, blockAlign = 0;
  std::uint32_t frequency = 0;
  const std::uint8_t* data = nullptr;
  std::size_t dataSize = 0;

  std::size_t at = 12;
  // Eight readable bytes hold the chunk's tag and size; this also keeps `available` from wrapping
  // below zero.
  while (at + 8 <= size) {
    const std::uint8_t* chunk = b + at;
    const std::size_t declared = U32(chunk + 4);
    const std::size_t available = size - at - 8;
    if (Tag(chunk, "fmt ")) {
      // The fields read below end 16 bytes into the chunk's body.
      if (declared < 16 || declared > available) return Fail(error, "format chunk is too short");
      std::uint16_t format = U16(chunk + 8);
      channels = U16(chunk + 10);
      frequency = U32(chunk + 12);
      blockAlign = U16(chunk + 20);
      bits = U16(chunk + 22);
      if (format == kFormatExtensible && declared >= 40) format = U16(chunk + 8 + 24);  // sub-format
      if (format != kFormatPcm) return Fail(error, "samples are not PCM");
      haveFormat = true;
    } else if (Tag(chunk, "data")) {
      data = chunk + 8;
      // Streaming writers leave the size unset or too large: take what is there.
      dataSize = declared > available ? available : declared;
    }
    // A chunk that runs past the end has no successor to step to.
    if (declared > available) break;
    at += 8 + declared + (declared & 1);  // chunks are padded to an even length
  }
  if (!haveFormat) return Fail(error, "no format chunk");
  if (!data) return Fail(error, "no data chunk");
  if (channels != 1 && channels != 2) return Fail(error, "only mono and stereo are supported");
  if (bits != 8 && bits != 16) return Fail(error, "only 8-bit and 16-bit samples are supported");
  if (frequency == 0 || frequency > 384000) return Fail(error, "bad sample rate");
  // Stereo at 16 bits needs 2 * 16 / 8 = 4. Having passed the channel and bit checks, the value
  // cannot be zero when it divides below.
  if (blockAlign != channels * bits / 8) return Fail(error, "bad block alignment");

  // A partial last frame is dropped: 10 bytes at 4 a frame make 2 frames.
  const std::size_t frames = dataSize / blockAlign;
  std::vector<std::int16_t> samples(frames * channels);
  for (std::size_t i = 0; i < samples.size(); ++i) {
    if (bits == 16) {
      samples[i] = static_cast<std::int16_t>(U16(data + 2 * i));
    } else {
      // 0 becomes -32768, 128 becomes 0 and 255 becomes 32512.
      samples[i] = static_cast<std::int16_t>((static_cast<int>(data[i]) - 128) * 256);  // 8-bit is unsigned
    }
  }
  return std::make_shared<const AudioClip>(std::move(name), channels, static_cast<int>(frequency), std::move(samples));
}

// Decodes no sound: it steps from page header to page header, takes the channels and pre-skip from
// the first page, and gets the length from the last granule position it meets.
std::shared_ptr<const AudioClip> AudioClip::FromOggOpus(std::string name, const std::vector<std::uint8_t>& bytes,
                                                        std::string* error) {
  // Pages: "OggS", version, flags, 64-bit granule position, serial, sequence, CRC, the
  // segment count and table, then the segments. The first page's packet is the head.
  const std::size_t size = bytes.size();
  const std::uint8_t* b = bytes.data();
  int channels = 0;
  std::uint32_t preSkip = 0;
  std::uint64_t granule = 0;
  bool haveGranule = false;
  std::size_t at = 0;
  for (int page = 0; at < size; ++page) {
    // 27 bytes is the fixed part of a page header. Each later check subtracts what an earlier one
    // proved to be there, so the unsigned sizes do not wrap.
    if (size - at < 27 || !Tag(b + at, "OggS")) return Fail(error, page == 0 ? "not an Ogg stream" : "a page is cut short");
    const std::size_t segments = b[at + 26];
    if (size - at - 27 < segments) return Fail(error, "a page is cut short");
    std::size_t body = 0;
    // The table holds one length byte per segment: 255, 255 and 10 make a body of 520 bytes.
    for (std::size_t k = 0; k < segments; ++k) body += b[at + 27 + k];
    const std::size_t data = at + 27 + segments;
    if (size - data < body) return Fail(error, "a page is cut short");
    if (page == 0) {
      if (body < 19 || !Tag(b + data, "Opus") || !Tag(b + data + 4, "Head")) return Fail(error, "not an Opus stream");
      channels = b[data + 9];
      preSkip = U16(b + data + 10);
    }
    const std::uint64_t position = std::uint64_t(U32(b + at + 6)) | std::uint64_t(U32(b + at + 10)) << 32;
    if (position != ~std::uint64_t{0}) {  // all ones: no packet ends on this page
      granule = position;
      haveGranule = true;
    }
    at = data + body;
  }
  // Empty input skips the loop and would otherwise be reported as a wrong channel count.
  if (size == 0) return Fail(error, "not an Ogg stream");
  if (channels != 1 && channels != 2) return Fail(error, "only mono and stereo are supported");
  // The order of the tests matters, as the unsigned subtraction would wrap if the pre-skip were
  // larger. A granule of 96312 with a pre-skip of 312 leaves 96000 frames, or 2 seconds; the
  // one-hour limit keeps the count within an int.
  if (!haveGranule || granule < preSkip || granule - preSkip > 48000ull * 3600) return Fail(error, "bad length");
  return std::make_shared<const AudioClip>(std::move(name), channels, 48000, static_cast<int>(granule - preSkip));
}

namespace {

// Larger than any clip a game plays whole from memory.
constexpr std::size_t kMaxClipBytes = std::size_t{256} << 20;

// The whole file, or none (with a log line). Through the file system in use, which on
// the web page is its bundle in memory.
std::optional<std::vector<std::uint8_t>> ReadClipFile(const fs::path& file) {
  if (Files().Kind(file) != FileKind::File) {
    Log::Warning("audio clip not found: " + file.string());
    return std::nullopt;
  }
  std::string why;
  const std::optional<std::string> text = Files().ReadFile(file, why, kMaxClipBytes, Links::Follow);
  if (!text) {
    Log::Warning("audio clip could not be read (" + why + "): " + file.string());
    return std::nullopt;
  }
  return std::vector<std::uint8_t>(text->begin(), text->end());
}

}  // namespace

std::shared_ptr<const AudioClip> AudioClip::LoadWav(const fs::path& file, std::string name) {
  const std::optional<std::vector<std::uint8_t>> bytes = ReadClipFile(file);
  // ReadClipFile has already logged why.
  if (!bytes) return nullptr;
  std::string why;
  auto clip = FromWav(std::move(name), *bytes, &why);
  if (!clip) Log::Warning("audio clip is not a usable WAV file (" + why + "): " + file.string());
  return clip;
}

std::shared_ptr<const AudioClip> AudioClip::Silent(std::string name, float seconds, int frequency) {
  // Adding a half rounds to the nearest frame; zero or negative seconds give an empty clip.
  const auto frames = static_cast<std::size_t>(seconds > 0 ? seconds * static_cast<float>(frequency) + 0.5f : 0);
  return std::make_shared<const AudioClip>(std::move(name), 1, frequency, std::vector<std::int16_t>(frames, 0));
}

namespace Audio {
namespace {

// Set up on first use, and returned by reference so that SetClipFolder can assign to it.
fs::path& Folder() {
  static fs::path folder = Resources::DefaultAssetsFolder();
  return folder;
}

// Dots and separators are refused, so an id cannot name a path outside the Audio folder. The cast
// is needed because isalnum is undefined for negative chars.
bool IsClipId(std::string_view id) {
  if (id.empty()) return false;
  for (char c : id) {
    if (!std::isalnum(static_cast<unsigned char>(c)) && c != '_' && c != '-') return false;
  }
  return true;
}

}  // namespace

AudioClipPtr LoadClip(std::string_view id) {
  if (!IsClipId(id)) {
    Log::Warning("audio clip id refused: \"" + std::string(id) + "\"");
    return nullptr;
  }
  const fs::path wav = Folder() / "Audio" / (std::string(id) + ".wav");
  const fs::path opus = Folder() / "Audio" / (std::string(id) + ".opus");
  // A WAV wins over an Opus file of the same id. With neither present this branch is taken too, so
  // the warning names the .wav path.
  if (Files().Kind(wav) != FileKind::Missing || Files().Kind(opus) != FileKind::File) return AudioClip::LoadWav(wav, std::string(id));
  const std::optional<std::vector<std::uint8_t>> bytes = ReadClipFile(opus);
  if (!bytes) return nullptr;
  std::string why;
  auto clip = AudioClip::FromOggOpus(std::string(id), *bytes, &why);
  if (!clip) Log::Warning("audio clip is not a usable Ogg Opus file (" + why + "): " + opus.string());
  return clip;
}

// Hands back the old folder so that a caller can restore it; clips loaded earlier are not touched.
fs::path SetClipFolder(fs::path folder) {
  fs::path previous = Folder();
  Folder() = std::move(folder);
  return previous;
}

fs::path ClipFolder() { return Folder(); }

}  // namespace Audio
}  // namespace platform
