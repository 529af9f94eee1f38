// The preference store over a store of named texts that outlives the program (the
// browser's localStorage on the web). The values are one entry in the same text form
// as the desktop file (prefs_text.h), and damage is handled the same way: an entry
// that cannot be decoded is logged and kept aside under a name of its own (never
// deleted, never overwritten: while it cannot be copied aside, saves fail and try the
// copy again), and the store starts from defaults; storage that cannot be reached at all
// is reported at load, and every save then fails, so progress is never silently lost.
#pragma once

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "platform/data/prefs.h"

namespace platform {

// Named texts kept between runs.
class TextStorage {
 public:
  enum class Status {
    Ok,
    Missing,      // no entry of that name (Get, Remove)
    Unavailable,  // the storage cannot be used at all (switched off, blocked)
    Full,         // the entry did not fit (Set)
  };
  virtual ~TextStorage() = default;
  virtual Status Get(std::string_view key, std::string& text) = 0;
  virtual Status Set(std::string_view key, std::string_view text) = 0;
  virtual Status Remove(std::string_view key) = 0;
};

// Keeps its texts in memory (tests, and a stand-in where nothing persists).
class MemoryTextStorage : public TextStorage {
 public:
  Status Get(std::string_view key, std::string& text) override;
  Status Set(std::string_view key, std::string_view text) override;
  Status Remove(std::string_view key) override;

  std::map<std::string, std::string, std::less<>> entries;
  std::optional<Status> failSets;    // every Set fails so while set
  bool unavailable = false;          // every call answers Unavailable
  std::optional<std::size_t> quota;  // bytes of names and texts a Set may not go beyond (Full)
};

class StoragePrefsBackend : public PrefsBackend {
 public:
  // The entry the desktop keeps as <data folder>/prefs.json.
  static constexpr std::string_view kDefaultKey = "tessary/prefs.json";

  explicit StoragePrefsBackend(std::shared_ptr<TextStorage> storage, std::string key = std::string(kDefaultKey))
      : _storage(std::move(storage)), _key(std::move(key)) {}
  PrefMap Load() override;
  bool Save(const PrefMap& values) override;
  const std::string& key() const { return _key; }
  // Side entries sit beside the values' entry: "tessary/<name>" for "tessary/prefs.json".
  std::optional<std::string> LoadSide(const std::string& name, std::size_t maxBytes) override;
  bool SaveSide(const std::string& name, std::string_view bytes) override;

 private:
  // Copies a damaged entry to "<key>.damaged-<seconds>[-n]" and removes it; the name
  // it went to, or none when it could not be kept aside (it is then left in place).
  std::optional<std::string> KeepAside(const std::string& text);
  std::string SideKey(const std::string& name) const;

  std::shared_ptr<TextStorage> _storage;
  std::string _key;
  bool _unusable = false;  // the storage could not be reached at load
  // A damaged entry that could not be kept aside (the storage was full): saving over it
  // would lose it, so saves wait until it has been copied aside.
  std::optional<std::string> _damagedInPlace;
};

}  // namespace platform
