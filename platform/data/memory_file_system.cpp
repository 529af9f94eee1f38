/*
 * Holds file bytes in one map and folder names in a set, both under the text Key makes of a path,
 * so different spellings of a path meet at one entry. Kind and Find then tell what is there. Put
 * and MakeFolders create missing folders, while Append, Replace and WriteNewFile need the folder
 * to exist already. The working folder has the empty key, which is never put in the folder set, so
 * the calls that accept it test for it themselves.
 */
#include "platform/data/memory_file_system.h"

#include <algorithm>

namespace platform {
namespace fs = std::filesystem;

namespace {

constexpr char kMissing[] = "No such file or directory";

// The name a path is kept under: lexically normal, without a trailing separator.
std::string Key(const fs::path& path) {
  // "a/./b/../c/" becomes "a/c/" and then "a/c"; "a/.." becomes "." and then the empty key. The
  // loop stops at one character so that "/" survives.
  std::string key = path.lexically_normal().generic_string();
  while (key.size() > 1 && key.back() == '/') key.pop_back();
  return key == "." ? std::string() : key;
}

// "a/b" gives "a", "/a" gives "/", and "a" gives the empty key of the working folder.
std::string ParentKey(const std::string& key) {
  const std::size_t slash = key.rfind('/');
  if (slash == std::string::npos) return std::string();
  return slash == 0 ? std::string("/") : key.substr(0, slash);
}

}  // namespace

bool MemoryFileSystem::ParentExists(const std::string& key, std::string& why) const {
  const std::string parent = ParentKey(key);
  // The root and the working folder are always there.
  if (parent.empty() || parent == "/" || _folders.count(parent)) return true;
  why = kMissing;
  return false;
}

// The pointer leads into the map: it holds until that file is erased, and `why` is set only when
// there is none.
std::string* MemoryFileSystem::Find(const fs::path& path, std::string& why) {
  const auto file = _files.find(Key(path));
  if (file != _files.end()) return &file->second;
  why = Kind(path) == FileKind::Folder ? "not a regular file" : kMissing;
  return nullptr;
}

char* MemoryFileSystem::Put(const fs::path& path, std::size_t size) {
  const std::string key = Key(path);
  std::string why;
  // Kind comes before MakeFolders, so a refused path leaves no new folders behind. An empty file
  // still gives a pointer, since data() is not null for an empty string.
  if (key.empty() || Kind(key) == FileKind::Folder || !MakeFolders(ParentKey(key), why)) return nullptr;
  std::string& bytes = _files[key];
  bytes.assign(size, '\0');
  return bytes.data();
}

FileKind MemoryFileSystem::Kind(const fs::path& path) {
  const std::string key = Key(path);
  if (key == "/" || _folders.count(key)) return FileKind::Folder;
  if (_files.count(key)) return FileKind::File;
  return FileKind::Missing;
}

std::optional<fs::path> MemoryFileSystem::Resolve(const fs::path& path, std::string& why) {
  if (Kind(path) == FileKind::Missing) {
    why = kMissing;
    return std::nullopt;
  }
  // A relative path stays relative: the result is the key itself, not joined to any folder.
  return fs::path(Key(path));  // no links to follow
}

std::optional<std::string> MemoryFileSystem::ReadFile(const fs::path& path, std::string& why, std::size_t maxBytes,
                                                      Links) {
  const std::string* bytes = Find(path, why);
  if (!bytes) return std::nullopt;
  // A file of exactly `maxBytes` is still read. Callers compare `why` with kTooLarge to tell this
  // case from other failures.
  if (bytes->size() > maxBytes) {
    why = kTooLarge;
    return std::nullopt;
  }
  return *bytes;
}

std::optional<std::string> MemoryFileSystem::ReadRange(const fs::path& path, std::uint64_t offset,
                                                       std::size_t maxBytes, std::uint64_t& size, std::string& why) {
  const std::string* bytes = Find(path, why);
  if (!bytes) return std::nullopt;
  // Set before the offset is looked at, so a caller reading past the end still learns the whole
  // size.
  size = bytes->size();
  // Past the end is an empty success, not a failure; substr would throw for an offset beyond the
  // size. With 8 bytes, offset 6 and `maxBytes` 5 give the last 2.
  if (offset >= size) return std::string();
  return bytes->substr(static_cast<std::size_t>(offset), maxBytes);
}

bool MemoryFileSystem::Truncate(const fs::path& path, std::uint64_t size, std::string& why) {
  std::string* bytes = Find(path, why);
  if (!bytes) return false;
  // Only ever shortens: a size at or above the present one changes nothing and still succeeds.
  if (size < bytes->size()) bytes->resize(static_cast<std::size_t>(size));
  return true;
}

bool MemoryFileSystem::MakeFolders(const fs::path& folder, std::string& why) {
  const std::string key = Key(folder);
  if (key.empty() || key == "/" || _folders.count(key)) return true;
  if (_files.count(key)) {
    why = key + " is not a folder";
    return false;
  }
  // Parents first, by recursion up to a folder that exists. A file in the way is met before
  // anything is inserted, so a failure adds no folder.
  if (!MakeFolders(ParentKey(key), why)) return false;
  _folders.insert(key);
  return true;
}

std::optional<fs::path> MemoryFileSystem::WriteNewFile(const fs::path& folder, std::string_view prefix,
                                                       std::string_view bytes, std::string& why) {
  const std::string base = Key(folder);
  if (!base.empty() && Kind(base) != FileKind::Folder) {
    why = kMissing;
    return std::nullopt;
  }
  std::string key;
  do {
    // The counter goes up on each try, and names held by a file or folder are passed over: prefix
    // "t" in folder "a" first tries "a/t1", then "a/t2". The root already ends in its separator
    // and gets no second one.
    key = (base.empty() ? std::string() : base == "/" ? base : base + "/") + std::string(prefix) +
          std::to_string(++_named);
  } while (Kind(key) != FileKind::Missing);
  _files[key] = std::string(bytes);
  return fs::path(key);
}

bool MemoryFileSystem::Append(const fs::path& path, std::string_view bytes, std::string& why) {
  const std::string key = Key(path);
  if (Kind(key) == FileKind::Folder) {
    why = "not a regular file";
    return false;
  }
  if (!ParentExists(key, why)) return false;
  // Makes the file when it is absent, which is why the parent was checked first.
  _files[key].append(bytes);
  return true;
}

bool MemoryFileSystem::Replace(const fs::path& from, const fs::path& to, std::string& why) {
  const std::string source = Key(from), target = Key(to);
  const auto file = _files.find(source);
  if (file == _files.end()) {
    why = kMissing;
    return false;
  }
  if (Kind(target) == FileKind::Folder) {
    why = "Is a directory";
    return false;
  }
  // The last check before anything changes: a failure leaves both files as they were.
  if (!ParentExists(target, why)) return false;
  if (source == target) return true;
  // Taken out before the erase, which destroys the string `file` points to.
  std::string bytes = std::move(file->second);
  _files.erase(file);
  _files[target] = std::move(bytes);
  return true;
}

bool MemoryFileSystem::MoveNoReplace(const fs::path& from, const fs::path& to, std::string& why) {
  // Moving a file onto itself fails here too, as the target exists.
  if (Kind(to) != FileKind::Missing) {
    why = "File exists";
    return false;
  }
  return Replace(from, to, why);
}

// Erases files only; a folder or an absent path is left alone without a word.
void MemoryFileSystem::Remove(const fs::path& path) { _files.erase(Key(path)); }

// Gives bare names of direct children, files before folders, each group in key order. A folder
// that does not exist gives an empty list.
std::vector<std::string> MemoryFileSystem::List(const fs::path& folder) {
  const std::string key = Key(folder);
  std::vector<std::string> names;
  if (Kind(key) != FileKind::Folder && !key.empty()) return names;
  const auto take = [&](const std::string& entry) {
    if (entry == key || ParentKey(entry) != key) return;
    // Cuts the folder and its separator: "a/b" under "a" drops 2 characters, "/b" under "/" only
    // 1.
    names.push_back(key.empty() ? entry : entry.substr(key == "/" ? 1 : key.size() + 1));
  };
  for (const auto& [entry, bytes] : _files) take(entry);
  for (const std::string& entry : _folders) take(entry);
  return names;
}

}  // namespace platform
