// The preference store: integers, reals and texts under text keys, each read with a
// default. Changes stay in memory until Save(). Reading a key stored with another type
// gives the default, as if it were absent. A store may be used from several threads
// (analytics handlers read it on the ads network's thread); each call is atomic.
#pragma once

#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <variant>

namespace platform {

class Worker;

using PrefValue = std::variant<int, float, std::string>;
using PrefMap = std::map<std::string, PrefValue>;

// Where a store's values live between runs.
class PrefsBackend {
 public:
  virtual ~PrefsBackend() = default;
  virtual PrefMap Load() = 0;
  // Returns false when the values could not be written.
  virtual bool Save(const PrefMap& values) = 0;

  // A side file kept with the values but written on its own (a service's cache that
  // must not ride along with every save of the values): its bytes, none when there is
  // none or it is larger than `maxBytes`. By default kept in memory. Any thread.
  virtual std::optional<std::string> LoadSide(const std::string& name, std::size_t maxBytes);
  virtual bool SaveSide(const std::string& name, std::string_view bytes);

  // A backend slow to save (a file and its sync to disk) splits a save in two: the
  // bytes of the values, made on the thread that asks, and their write, which the store
  // makes on a thread of its own (SaveInBackground). None: it saves only whole.
  virtual std::optional<std::string> Encode(const PrefMap& /*values*/) const { return std::nullopt; }
  virtual bool Write(const std::string& /*bytes*/) { return false; }

 private:
  std::mutex _sideMutex;
  std::map<std::string, std::string> _sides;
};

// Keeps nothing between runs (tests).
class MemoryPrefsBackend : public PrefsBackend {
 public:
  PrefMap Load() override { return saved; }
  bool Save(const PrefMap& values) override {
    saved = values;
    ++saveCount;
    return true;
  }
  PrefMap saved;
  int saveCount = 0;
};

// A JSON file (the text form of prefs_text.h), written atomically. A file that
// cannot be decoded, or is a link (which is never followed), is logged and the store
// starts from defaults; one that cannot be decoded is moved aside (never deleted). Anything else in the file's place (a folder, say) is reported at
// load, and every save then fails: progress is never silently dropped.
class FilePrefsBackend : public PrefsBackend {
 public:
  // A larger file is taken as damaged (moved aside), never read into memory.
  static constexpr std::size_t kMaxBytes = std::size_t{16} << 20;
  explicit FilePrefsBackend(std::filesystem::path file) : _file(std::move(file)) {}
  PrefMap Load() override;
  bool Save(const PrefMap& values) override;
  const std::filesystem::path& file() const { return _file; }
  // Side files sit beside the preference file, under their own names.
  std::optional<std::string> LoadSide(const std::string& name, std::size_t maxBytes) override;
  bool SaveSide(const std::string& name, std::string_view bytes) override;
  std::optional<std::string> Encode(const PrefMap& values) const override;
  bool Write(const std::string& bytes) override;

 private:
  std::filesystem::path _file;
};

class PrefsStore {
 public:
  explicit PrefsStore(std::shared_ptr<PrefsBackend> backend);
  // Writes a background save not yet made before it goes.
  ~PrefsStore();
  PrefsStore(const PrefsStore&) = delete;
  PrefsStore& operator=(const PrefsStore&) = delete;

  int GetInt(const std::string& key, int defaultValue = 0) const;
  float GetFloat(const std::string& key, float defaultValue = 0.0f) const;
  std::string GetString(const std::string& key, const std::string& defaultValue = "") const;
  void SetInt(const std::string& key, int value) { Set(key, value); }
  void SetFloat(const std::string& key, float value) { Set(key, value); }
  void SetString(const std::string& key, const std::string& value) { Set(key, value); }
  bool HasKey(const std::string& key) const;
  void DeleteKey(const std::string& key);
  void DeleteAll();
  // Writes every value to the backend; false (logged) when it could not. Inside a
  // batch it only marks the store, and the batch saves once at its end.
  bool Save();
  // Save() for the frame thread: where the backend is slow to save and workers have
  // threads, the values as they stand are encoded here and written by the store's own
  // thread, and this returns without waiting for the write. Saves land in the order asked for, whole: one not yet begun gives
  // way to any later save, so the backend only ever moves forward and always holds
  // the values of some save. A failure is logged and shows in SaveFailing().
  void SaveInBackground();

  // True while the last save failed (a full disk or browser storage): the values are
  // still all here, and the next Save() tries again.
  bool SaveFailing() const;

  // For inspection while no other thread uses the store (tests).
  const PrefMap& values() const { return _values; }
  PrefsBackend& backend() { return *_backend; }

 private:
  friend class PrefsBatch;
  void Set(const std::string& key, PrefValue value);
  void WritePending();
  // The outcome of the save numbered `generation`, unless a later one has told already.
  bool Settle(std::uint64_t generation, bool saved);

  // Each call is atomic: analytics handlers read the store on the ads network's thread
  // while the frame thread writes it. Guards everything below.
  mutable std::recursive_mutex _mutex;
  std::shared_ptr<PrefsBackend> _backend;
  PrefMap _values;
  int _batchDepth = 0;       // open batches
  bool _savePending = false;  // a save was asked for inside a batch
  bool _saveFailing = false;  // the last save failed
  // Saves are numbered as asked for; the newest background one waits in `_pending`.
  struct Snapshot {
    std::uint64_t generation;
    std::string bytes;
  };
  std::uint64_t _generation = 0;
  std::uint64_t _settled = 0;  // the newest save whose outcome is known
  std::optional<Snapshot> _pending;
  // Held while the backend writes: after _mutex, never before it.
  std::mutex _writeMutex;
  std::unique_ptr<Worker> _writer;
};

// One change made of several saves, kept whole: the saves asked for while it is open
// become one save when it ends, so a crash can only leave the state before or the
// state after. Ended by an exception, it puts the values back as they were at its
// start and saves nothing. Batches nest; the outermost one saves.
class PrefsBatch {
 public:
  explicit PrefsBatch(PrefsStore& store);
  ~PrefsBatch();
  PrefsBatch(const PrefsBatch&) = delete;
  PrefsBatch& operator=(const PrefsBatch&) = delete;

  // Ends the batch now; the save's result (true when none was asked for).
  bool Commit();

 private:
  PrefsStore& _store;
  PrefMap _before;
  int _exceptions;  // in flight when the batch began
  bool _open = true;
};

// The game's store. Until a front end installs one, an in-memory store is used.
namespace PlayerPrefs {

std::shared_ptr<PrefsStore> Use(std::shared_ptr<PrefsStore> store);
std::shared_ptr<PrefsStore> UseMemory();  // a fresh, empty in-memory store
PrefsStore& Store();
// The current store, kept alive for the caller even if another is installed meanwhile.
std::shared_ptr<PrefsStore> Shared();
// The desktop file: <data folder>/prefs.json.
std::filesystem::path DefaultFile();

inline int GetInt(const std::string& key, int defaultValue = 0) { return Shared()->GetInt(key, defaultValue); }
inline float GetFloat(const std::string& key, float defaultValue = 0.0f) { return Shared()->GetFloat(key, defaultValue); }
inline std::string GetString(const std::string& key, const std::string& defaultValue = "") {
  return Shared()->GetString(key, defaultValue);
}
inline void SetInt(const std::string& key, int value) { Shared()->SetInt(key, value); }
inline void SetFloat(const std::string& key, float value) { Shared()->SetFloat(key, value); }
inline void SetString(const std::string& key, const std::string& value) { Shared()->SetString(key, value); }
inline bool HasKey(const std::string& key) { return Shared()->HasKey(key); }
inline void DeleteKey(const std::string& key) { Shared()->DeleteKey(key); }
inline void DeleteAll() { Shared()->DeleteAll(); }
inline bool Save() { return Shared()->Save(); }
inline void SaveInBackground() { Shared()->SaveInBackground(); }

}  // namespace PlayerPrefs
}  // namespace platform
