/*
 * Keeps the preference values as one encoded entry in a text storage, and provides an in-memory
 * storage with switchable failures. Load reads and decodes the entry and records in two fields
 * what went wrong: storage that could not be read, or a damaged text that could not be copied
 * aside. Save consults both before it writes, so Load has to run first for them to protect
 * anything. Side entries go through the same storage but depend on the first field alone.
 */
#include "platform/data/storage_prefs.h"

#include <chrono>
#include <exception>

#include "platform/core/log.h"
#include "platform/data/prefs_text.h"

namespace platform {

TextStorage::Status MemoryTextStorage::Get(std::string_view key, std::string& text) {
  if (unavailable) return Status::Unavailable;
  auto it = entries.find(key);
  if (it == entries.end()) return Status::Missing;
  text = it->second;
  return Status::Ok;
}

TextStorage::Status MemoryTextStorage::Set(std::string_view key, std::string_view text) {
  if (unavailable) return Status::Unavailable;
  if (failSets) return *failSets;
  if (quota) {
    std::size_t used = key.size() + text.size();
    // The entry being replaced does not count: with a quota of 10 and "a" holding 4 bytes, setting
    // "a" to 9 bytes uses 1 + 9 = 10 and fits.
    for (const auto& [name, value] : entries) used += name == key ? 0 : name.size() + value.size();
    if (used > *quota) return Status::Full;
  }
  entries.insert_or_assign(std::string(key), std::string(text));
  return Status::Ok;
}

TextStorage::Status MemoryTextStorage::Remove(std::string_view key) {
  if (unavailable) return Status::Unavailable;
  return entries.erase(std::string(key)) > 0 ? Status::Ok : Status::Missing;
}

PrefMap StoragePrefsBackend::Load() {
  std::string text;
  switch (_storage->Get(_key, text)) {
    // No entry is an ordinary first start, so saving stays allowed.
    case TextStorage::Status::Missing: return {};
    case TextStorage::Status::Ok: break;
    case TextStorage::Status::Unavailable:
    case TextStorage::Status::Full:
      _unusable = true;
      Log::Error("preferences storage is not available: progress cannot be kept; starting from defaults");
      return {};
  }
  try {
    return PrefsText::Decode(text);
  } catch (const std::exception& e) {
    auto aside = KeepAside(text);
    if (!aside) _damagedInPlace = text;
    Log::Error("preferences in " + _key + " could not be read (" + e.what() + "); " +
               (aside ? "kept as " + *aside : std::string("left in place, and not saved over until it can be kept aside")) +
               "; starting from defaults");
    return {};
  }
}

bool StoragePrefsBackend::Save(const PrefMap& values) {
  if (_unusable) return false;
  // The copy is tried again on each save; once it succeeds the held text is dropped and the new
  // values are written.
  if (_damagedInPlace) {
    if (!KeepAside(*_damagedInPlace)) {
      Log::Error("preferences: the damaged entry " + _key + " cannot be kept aside yet; not saving over it");
      return false;
    }
    _damagedInPlace.reset();
  }
  switch (_storage->Set(_key, PrefsText::Encode(values))) {
    case TextStorage::Status::Ok: return true;
    case TextStorage::Status::Full:
      Log::Error("preferences do not fit in the storage left");
      return false;
    default:
      Log::Error("preferences storage is not available");
      return false;
  }
}

std::string StoragePrefsBackend::SideKey(const std::string& name) const {
  // The slash is kept: "tessary/prefs.json" gives "tessary/" plus the name, and a key without a
  // slash gives the bare name.
  const std::size_t slash = _key.rfind('/');
  return (slash == std::string::npos ? std::string() : _key.substr(0, slash + 1)) + name;
}

std::optional<std::string> StoragePrefsBackend::LoadSide(const std::string& name, std::size_t maxBytes) {
  if (_unusable) return std::nullopt;
  std::string text;
  if (_storage->Get(SideKey(name), text) != TextStorage::Status::Ok || text.size() > maxBytes) return std::nullopt;
  return text;
}

bool StoragePrefsBackend::SaveSide(const std::string& name, std::string_view bytes) {
  if (_unusable) return false;
  return _storage->Set(SideKey(name), bytes) == TextStorage::Status::Ok;
}

std::optional<std::string> StoragePrefsBackend::KeepAside(const std::string& text) {
  const auto stamp =
      std::chrono::duration_cast<std::chrono::seconds>(std::chrono::system_clock::now().time_since_epoch()).count();
  const std::string base = _key + ".damaged-" + std::to_string(stamp);
  // Several damaged entries within one second each keep a copy of their own.
  for (int n = 1; n <= 1000; ++n) {
    const std::string aside = n == 1 ? base : base + "-" + std::to_string(n);
    std::string existing;
    // Only a name reported Missing is free. A taken one moves on to "-2", "-3" and so on; any
    // other answer ends the search with none.
    const TextStorage::Status there = _storage->Get(aside, existing);
    if (there == TextStorage::Status::Ok) continue;
    if (there != TextStorage::Status::Missing) break;
    if (_storage->Set(aside, text) != TextStorage::Status::Ok) break;
    // Removed only after the copy was stored, so a failed copy leaves the original where it was.
    _storage->Remove(_key);
    return aside;
  }
  return std::nullopt;
}

}  // namespace platform
