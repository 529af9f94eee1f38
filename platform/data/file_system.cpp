/*
 * Keeps the one installed file system and gives backends default range reads and truncation built
 * on whole-file operations, plus a lock that is granted every time.
 */
#include "platform/data/file_system.h"

#include <algorithm>

#include "platform/data/atomic_file.h"

namespace platform {
namespace {

std::shared_ptr<FileSystem>& Current() {
  // Never destroyed: nothing that still runs while the program exits finds it gone.
  static auto* files = new std::shared_ptr<FileSystem>(MakeDefaultFileSystem());
  return *files;
}

}  // namespace

std::optional<std::string> FileSystem::ReadRange(const std::filesystem::path& path, std::uint64_t offset,
                                                 std::size_t maxBytes, std::uint64_t& size, std::string& why) {
  // A file over kReadCap fails here, even when the range asked for is small.
  std::optional<std::string> text = ReadFile(path, why);
  if (!text) return std::nullopt;
  // Set before the offset check, so a read at or past the end returns empty text yet still reports
  // the size.
  size = text->size();
  if (offset >= text->size()) return std::string();
  return text->substr(static_cast<std::size_t>(offset), maxBytes);
}

bool FileSystem::Truncate(const std::filesystem::path& path, std::uint64_t size, std::string& why) {
  std::optional<std::string> text = ReadFile(path, why);
  if (!text) return false;
  // Only ever shortens: a size beyond the end rewrites the same bytes.
  if (size < text->size()) text->resize(static_cast<std::size_t>(size));
  if (WriteFileAtomically(path, *text)) return true;
  why = "could not rewrite it";
  return false;
}

std::unique_ptr<FileSystem::Lock> FileSystem::TryLock(const std::filesystem::path&, std::string&) {
  return std::make_unique<Lock>();
}

FileSystem& Files() { return *Current(); }

std::shared_ptr<FileSystem> SetFileSystem(std::shared_ptr<FileSystem> files) {
  std::shared_ptr<FileSystem> previous = Current();
  // Passing none builds a fresh default, not the earlier instance.
  Current() = files ? std::move(files) : MakeDefaultFileSystem();
  return previous;
}

}  // namespace platform
