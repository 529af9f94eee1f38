// The operating system's files, as the data store uses them: what is at a path, read
// a whole file, make private folders, write a new private file durably, replace or
// move a file in one step, remove one. The linked backend provides the default (the
// POSIX one on desktop and headless); tests install their own to make a step fail.
#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

enum class FileKind { Missing, File, Folder, Other };
enum class Links { Refuse, Follow };

// Largest file read whole unless the caller names another cap.
inline constexpr std::size_t kReadCap = std::size_t{16} << 20;
// The reason a read gives for a file over its cap.
inline constexpr char kTooLarge[] = "larger than allowed";

class FileSystem {
 public:
  virtual ~FileSystem() = default;

  // What `path` names, links followed. Other covers what cannot be looked at.
  virtual FileKind Kind(const std::filesystem::path& path) = 0;

  // `path` made absolute with every link on the way resolved; none when nothing is there.
  virtual std::optional<std::filesystem::path> Resolve(const std::filesystem::path& path, std::string& why) = 0;

  // The whole regular file; none when it cannot be read, with the reason in `why`
  // (exactly kTooLarge for a file of more than `maxBytes`, which is never read into
  // memory). A link at `path` itself is refused unless `links` says Follow.
  virtual std::optional<std::string> ReadFile(const std::filesystem::path& path, std::string& why,
                                              std::size_t maxBytes = kReadCap, Links links = Links::Refuse) = 0;

  // Up to `maxBytes` of the regular file `path` from `offset` on (a link is refused),
  // and the file's size in `size`; none when it cannot be read.
  virtual std::optional<std::string> ReadRange(const std::filesystem::path& path, std::uint64_t offset,
                                               std::size_t maxBytes, std::uint64_t& size, std::string& why);

  // Cuts the regular file `path` (a link is refused) to its first `size` bytes, durably.
  virtual bool Truncate(const std::filesystem::path& path, std::uint64_t size, std::string& why);

  // An advisory lock on `file` (created readable by the owner only), held until the
  // returned object goes; none when another process holds it (`why` then says so) or
  // it cannot be taken. Backends without processes to share with always grant it.
  class Lock {
   public:
    virtual ~Lock() = default;
  };
  virtual std::unique_ptr<Lock> TryLock(const std::filesystem::path& file, std::string& why);

  // Whether the process `pid` of this machine still runs (true where that cannot be told).
  virtual bool ProcessAlive(long /*pid*/) { return true; }
  // This process's id (0 where there is none).
  virtual long ProcessId() { return 0; }

  // Makes `folder` and its missing parents, each readable by the owner only. True
  // when `folder` is a folder afterwards; folders that exist keep their modes.
  virtual bool MakeFolders(const std::filesystem::path& folder, std::string& why) = 0;

  // Creates a file of a fresh, unique name that starts with `prefix` inside `folder`:
  // exclusively (never through a planted link), readable by the owner only, holding
  // `bytes` flushed to disk. Its path, or none with nothing left behind.
  virtual std::optional<std::filesystem::path> WriteNewFile(const std::filesystem::path& folder,
                                                            std::string_view prefix, std::string_view bytes,
                                                            std::string& why) = 0;

  // Adds `bytes` at the end of the regular file `path` in one write, creating it readable
  // by the owner only; a link planted at the name is never followed.
  virtual bool Append(const std::filesystem::path& path, std::string_view bytes, std::string& why) = 0;

  // Renames `from` over `to` in one step and flushes the folder, so the new name
  // survives a power loss.
  virtual bool Replace(const std::filesystem::path& from, const std::filesystem::path& to, std::string& why) = 0;

  // Renames `from` to `to` only while nothing is at `to`.
  virtual bool MoveNoReplace(const std::filesystem::path& from, const std::filesystem::path& to,
                             std::string& why) = 0;

  // Removes a file; nothing when it is not there.
  virtual void Remove(const std::filesystem::path& path) = 0;

  // The names of what `folder` holds, in no order; none when it cannot be listed (or
  // the backend keeps no folders to list).
  virtual std::vector<std::string> List(const std::filesystem::path& /*folder*/) { return {}; }
};

// The file system in use; the backend's until a test installs another.
FileSystem& Files();
// Installs `files` (none puts the backend's back) and returns the previous one.
std::shared_ptr<FileSystem> SetFileSystem(std::shared_ptr<FileSystem> files);

// Defined by the linked backend.
std::shared_ptr<FileSystem> MakeDefaultFileSystem();

}  // namespace platform
