/*
 * Reads all values from a backend once, serves them from memory, and writes them back whole when
 * asked. Save writes on the calling thread; SaveInBackground leaves encoded bytes in `_pending`
 * for WritePending on the worker. Both number their save and report through Settle, so an older
 * outcome never hides a newer one. Where both locks are held, `_mutex` is taken before
 * `_writeMutex`. An open PrefsBatch turns saves into a mark that the outermost batch acts on, and
 * PlayerPrefs shares one replaceable store among callers.
 */
#include "platform/data/prefs.h"

#include <exception>

#include "platform/core/application.h"
#include "platform/core/log.h"
#include "platform/core/worker.h"
#include "platform/data/atomic_file.h"
#include "platform/data/file_system.h"
#include "platform/data/prefs_text.h"

namespace platform {

// Whatever goes wrong here ends in an empty map and a log line, so a store can still be built.
// Only an absent file is passed over quietly.
PrefMap FilePrefsBackend::Load() {
  FileSystem& files = Files();
  RemoveLeftoverTemporaries(_file);
  switch (files.Kind(_file)) {
    case FileKind::Missing: return {};
    case FileKind::File: break;
    case FileKind::Folder:
      Log::Error("preferences at " + _file.string() +
                 " are a folder, not a file: progress cannot be kept until it is moved; starting from defaults");
      return {};
    case FileKind::Other:
      Log::Error("preferences at " + _file.string() + " are not a readable file; starting from defaults");
      return {};
  }
  std::string why;
  const std::optional<std::string> text = files.ReadFile(_file, why, kMaxBytes);
  if (!text && why == kTooLarge) {
    // No store of this game grows so large: damaged, and kept like any damaged file.
    auto aside = MoveAside(_file);
    // The shift turns bytes into MiB: 16 << 20 bytes is shown as 16.
    Log::Error("preferences in " + _file.string() + " are larger than " + std::to_string(kMaxBytes >> 20) +
               " MiB; " + (aside ? "kept as " + aside->string() : std::string("left in place")) +
               "; starting from defaults");
    return {};
  }
  // Unlike a file too large or undecodable, this one stays where it is: the read failed, which
  // says nothing of its contents.
  if (!text) {
    Log::Error("preferences in " + _file.string() + " could not be read (" + why + "); starting from defaults");
    return {};
  }
  try {
    return PrefsText::Decode(*text);
  } catch (const std::exception& e) {
    // Moved before the defaults are returned, so that the next save does not write over the only
    // copy of the damaged text.
    auto aside = MoveAside(_file);
    Log::Error("preferences in " + _file.string() + " could not be read (" + e.what() + "); " +
               (aside ? "kept as " + aside->string() : std::string("left in place")) +
               "; starting from defaults");
    return {};
  }
}

// Encode of this class gives a value for every map, so the dereference holds.
bool FilePrefsBackend::Save(const PrefMap& values) { return Write(*Encode(values)); }

std::optional<std::string> FilePrefsBackend::Encode(const PrefMap& values) const { return PrefsText::Encode(values); }

bool FilePrefsBackend::Write(const std::string& bytes) { return WriteFileAtomically(_file, bytes); }

std::optional<std::string> PrefsBackend::LoadSide(const std::string& name, std::size_t maxBytes) {
  std::lock_guard lock(_sideMutex);
  auto it = _sides.find(name);
  if (it == _sides.end() || it->second.size() > maxBytes) return std::nullopt;
  return it->second;
}

bool PrefsBackend::SaveSide(const std::string& name, std::string_view bytes) {
  std::lock_guard lock(_sideMutex);
  _sides[name] = std::string(bytes);
  return true;
}

// An absent file is quiet, any other failure a warning. One over `maxBytes` is left in place, not
// moved aside as the preference file is.
std::optional<std::string> FilePrefsBackend::LoadSide(const std::string& name, std::size_t maxBytes) {
  const std::filesystem::path file = _file.parent_path() / name;
  RemoveLeftoverTemporaries(file);
  std::string why;
  if (Files().Kind(file) == FileKind::Missing) return std::nullopt;
  std::optional<std::string> text = Files().ReadFile(file, why, maxBytes);
  if (!text) Log::Warning(file.string() + " is not used: " + why);
  return text;
}

bool FilePrefsBackend::SaveSide(const std::string& name, std::string_view bytes) {
  return WriteFileAtomically(_file.parent_path() / name, bytes);
}

// `backend` must not be null. This is the only load: later changes to the backend's own data are
// not seen.
PrefsStore::PrefsStore(std::shared_ptr<PrefsBackend> backend) : _backend(std::move(backend)) {
  _values = _backend->Load();
}

// Writes only a snapshot already asked for; values changed since the last save request are not
// saved. The worker goes first because its job uses this store, and without `_mutex` held, since a
// running job needs that lock to finish.
PrefsStore::~PrefsStore() {
  _writer.reset();  // waits for a write in progress and drops the job of one not begun
  WritePending();
}

int PrefsStore::GetInt(const std::string& key, int defaultValue) const {
  std::lock_guard lock(_mutex);
  auto it = _values.find(key);
  if (it == _values.end()) return defaultValue;
  const int* v = std::get_if<int>(&it->second);
  return v ? *v : defaultValue;
}

float PrefsStore::GetFloat(const std::string& key, float defaultValue) const {
  std::lock_guard lock(_mutex);
  auto it = _values.find(key);
  if (it == _values.end()) return defaultValue;
  const float* v = std::get_if<float>(&it->second);
  return v ? *v : defaultValue;
}

std::string PrefsStore::GetString(const std::string& key, const std::string& defaultValue) const {
  std::lock_guard lock(_mutex);
  auto it = _values.find(key);
  if (it == _values.end()) return defaultValue;
  const std::string* v = std::get_if<std::string>(&it->second);
  return v ? *v : defaultValue;
}

// A key has one value of one type: setting a text over an integer drops the integer, and GetInt
// then gives its default.
void PrefsStore::Set(const std::string& key, PrefValue value) {
  std::lock_guard lock(_mutex);
  _values[key] = std::move(value);
}

bool PrefsStore::HasKey(const std::string& key) const {
  std::lock_guard lock(_mutex);
  return _values.count(key) > 0;
}

void PrefsStore::DeleteKey(const std::string& key) {
  std::lock_guard lock(_mutex);
  _values.erase(key);
}

void PrefsStore::DeleteAll() {
  std::lock_guard lock(_mutex);
  _values.clear();
}

bool PrefsStore::SaveFailing() const {
  std::lock_guard lock(_mutex);
  return _saveFailing;
}

bool PrefsStore::Save() {
  std::unique_lock lock(_mutex);
  // True here means only that the save was noted; its real result comes from the outermost batch's
  // Commit.
  if (_batchDepth > 0) {
    _savePending = true;
    return true;
  }
  const std::uint64_t generation = ++_generation;
  _pending.reset();  // these values hold everything it would have written
  bool saved;
  {
    // `_mutex` stays held during this write, so the values cannot change under the backend, and
    // other threads' calls wait for it.
    std::lock_guard write(_writeMutex);  // after a background write in progress
    saved = _backend->Save(_values);
  }
  Settle(generation, saved);
  lock.unlock();
  if (saved) return true;
  Log::Error("preferences could not be saved: progress since the last save is not kept");
  return false;
}

void PrefsStore::SaveInBackground() {
  std::lock_guard lock(_mutex);
  std::optional<std::string> bytes;
  // An open batch, workers without threads or a backend that encodes nothing all lead to the plain
  // Save below, which may lock `_mutex` again because it is recursive.
  if (_batchDepth == 0 && WorkersHaveThreads()) bytes = _backend->Encode(_values);
  if (!bytes) {
    Save();
    return;
  }
  // One posted job serves every snapshot that replaces the waiting one: three calls before the
  // worker starts write once, with the third call's values.
  const bool posted = _pending.has_value();
  _pending = Snapshot{++_generation, std::move(*bytes)};
  if (posted) return;  // the job posted for it writes these values instead
  if (!_writer) _writer = MakeWorker("preferences");
  _writer->Post([this] { WritePending(); });
}

void PrefsStore::WritePending() {
  std::unique_lock lock(_mutex);
  if (!_pending) return;  // a later Save() wrote these values and more
  const Snapshot snapshot = std::move(*_pending);
  _pending.reset();
  // Taken before `_mutex` is let go. Otherwise a Save() could slip in between, write newer values,
  // and have this older snapshot land on top of them.
  std::unique_lock write(_writeMutex);
  lock.unlock();  // the frame thread goes on setting values while this writes
  const bool saved = _backend->Write(snapshot.bytes);
  // Released before `_mutex` is taken again: Save() waits for `_writeMutex` while holding
  // `_mutex`, so asking in the other order could leave both waiting forever.
  write.unlock();
  lock.lock();
  if (!Settle(snapshot.generation, saved) || saved) return;
  lock.unlock();
  Log::Error("preferences could not be saved: progress since the last save is not kept");
}

// Call with `_mutex` held. If background save 4 fails but Save() number 5 settles first, 4 gets
// false here and the flag keeps the outcome of 5.
bool PrefsStore::Settle(std::uint64_t generation, bool saved) {
  if (generation < _settled) return false;
  _settled = generation;
  _saveFailing = !saved;
  return true;
}

// The count of exceptions in flight is kept, not just whether there is one, so a batch opened
// while another exception unwinds can still end normally.
PrefsBatch::PrefsBatch(PrefsStore& store) : _store(store), _exceptions(std::uncaught_exceptions()) {
  std::lock_guard lock(_store._mutex);
  _before = _store._values;
  ++_store._batchDepth;
}

PrefsBatch::~PrefsBatch() {
  if (!_open) return;
  if (std::uncaught_exceptions() > _exceptions) {
    std::lock_guard lock(_store._mutex);
    _open = false;
    --_store._batchDepth;
    _store._values = std::move(_before);
    // Only the outermost batch forgets the request; an inner one leaves it for the batch around
    // it, which may still end well.
    if (_store._batchDepth == 0) _store._savePending = false;
    return;
  }
  Commit();
}

bool PrefsBatch::Commit() {
  if (!_open) return true;
  std::lock_guard lock(_store._mutex);
  // Closed first, so a second Commit or the destructor does nothing more.
  _open = false;
  // With two batches open, the inner takes the depth from 2 to 1 and returns; the outer takes it
  // to 0 and saves if any save was asked for.
  if (--_store._batchDepth > 0 || !_store._savePending) return true;
  _store._savePending = false;
  return _store.Save();
}

namespace PlayerPrefs {
namespace {
// Never destroyed: analytics and remote configuration threads may still read the store
// while the program exits.
std::mutex& CurrentMutex() {
  static auto* m = new std::mutex();
  return *m;
}
// Hands out a reference to the shared pointer itself, so hold CurrentMutex while using it.
std::shared_ptr<PrefsStore>& Current() {
  static auto* store =
      new std::shared_ptr<PrefsStore>(std::make_shared<PrefsStore>(std::make_shared<MemoryPrefsBackend>()));
  return *store;
}
}  // namespace

// `store` must not be null, as the calls below dereference it. The old store is handed back, so if
// this was its last owner, its final write happens after the lock is released.
std::shared_ptr<PrefsStore> Use(std::shared_ptr<PrefsStore> store) {
  std::lock_guard lock(CurrentMutex());
  auto previous = Current();
  Current() = std::move(store);
  return previous;
}

std::shared_ptr<PrefsStore> UseMemory() {
  auto store = std::make_shared<PrefsStore>(std::make_shared<MemoryPrefsBackend>());
  Use(store);
  return store;
}

// The reference keeps nothing alive: it holds only while the store stays installed or someone else
// owns it. Use Shared() where another may be installed meanwhile.
PrefsStore& Store() { return *Shared(); }

std::shared_ptr<PrefsStore> Shared() {
  std::lock_guard lock(CurrentMutex());
  return Current();
}

std::filesystem::path DefaultFile() { return std::filesystem::path(Application::DataFolder()) / "prefs.json"; }

}  // namespace PlayerPrefs
}  // namespace platform
