// The data store's files on a POSIX system.
#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include <dirent.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/data/file_system.h"

namespace platform {
namespace fs = std::filesystem;

namespace {

// Player data is nobody else's business.
constexpr mode_t kPrivateFolder = 0700;

std::string Reason(int error) { return std::strerror(error); }

// write may take only part of the bytes, so the loop moves on by what was taken; a call
// interrupted by a signal is repeated. After a failure, some of the bytes may already be in the
// file.
bool WriteAll(int fd, std::string_view bytes, std::string& why) {
  const char* p = bytes.data();
  std::size_t left = bytes.size();
  while (left > 0) {
    const ssize_t n = ::write(fd, p, left);
    if (n < 0) {
      if (errno == EINTR) continue;
      why = Reason(errno);
      return false;
    }
    p += n;
    left -= static_cast<std::size_t>(n);
  }
  return true;
}

// Makes a changed folder entry durable, which syncing the file alone does not promise. It reports
// no failure, because the rename before it has already taken effect. A bare file name has an empty
// parent path, which means the current folder.
void SyncFolder(const fs::path& folder) {
  const int fd = ::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd >= 0) {
    ::fsync(fd);
    ::close(fd);
  }
}

// Opens a regular file; a link at `path` itself is refused unless followed. O_NONBLOCK:
// a planted fifo must not hang the reader before fstat tells.
int OpenRegular(const fs::path& path, int mode, Links links, std::string& why) {
  const int fd = ::open(path.c_str(), mode | O_CLOEXEC | O_NONBLOCK | (links == Links::Refuse ? O_NOFOLLOW : 0));
  if (fd < 0) {
    // With O_NOFOLLOW, open reports a link at the last part of the path as ELOOP.
    why = errno == ELOOP ? "it is a link, which is not followed" : Reason(errno);
    return -1;
  }
  // The type is checked on the open descriptor, not on the path, so the file checked is the file
  // that is then used.
  struct stat st {};
  if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
    why = "not a regular file";
    ::close(fd);
    return -1;
  }
  return fd;
}

// Appends up to `limit` bytes of `fd` to `text`.
bool ReadUpTo(int fd, std::size_t limit, std::string& text, std::string& why) {
  char buffer[16384];
  while (limit > 0) {
    const ssize_t n = ::read(fd, buffer, std::min(sizeof buffer, limit));
    if (n < 0) {
      if (errno == EINTR) continue;
      why = Reason(errno);
      return false;
    }
    // Zero bytes means the end of the file, which is a success: the caller gets fewer bytes than
    // the limit.
    if (n == 0) break;
    text.append(buffer, static_cast<std::size_t>(n));
    limit -= static_cast<std::size_t>(n);
  }
  return true;
}

// Owns the descriptor that carries the lock; closing it releases the lock. The file itself stays
// in place.
class FdLock final : public FileSystem::Lock {
 public:
  explicit FdLock(int fd) : _fd(fd) {}
  ~FdLock() override { ::close(_fd); }

 private:
  int _fd;
};

class PosixFileSystem final : public FileSystem {
 public:
  // stat follows links, so a link to a regular file counts as a file.
  FileKind Kind(const fs::path& path) override {
    struct stat st {};
    if (::stat(path.c_str(), &st) != 0) {
      // ENOTDIR means that a part of the path before the last is not a folder, so nothing can
      // exist there. Other errors, such as a folder that may not be searched, do not prove absence
      // and give Other.
      return errno == ENOENT || errno == ENOTDIR ? FileKind::Missing : FileKind::Other;
    }
    if (S_ISREG(st.st_mode)) return FileKind::File;
    if (S_ISDIR(st.st_mode)) return FileKind::Folder;
    return FileKind::Other;
  }

  // canonical follows every link and needs the path to exist, so a missing file is a failure with
  // its reason.
  std::optional<fs::path> Resolve(const fs::path& path, std::string& why) override {
    std::error_code error;
    fs::path real = fs::canonical(path, error);
    if (error) {
      why = error.message();
      return std::nullopt;
    }
    return real;
  }

  std::optional<std::string> ReadFile(const fs::path& path, std::string& why, std::size_t maxBytes,
                                      Links links) override {
    const int fd = OpenRegular(path, O_RDONLY, links, why);
    if (fd < 0) return std::nullopt;
    struct stat st {};
    ::fstat(fd, &st);
    // Refuses by the reported size before reserving memory or reading anything.
    if (static_cast<std::uint64_t>(st.st_size) > maxBytes) {
      why = kTooLarge;
      ::close(fd);
      return std::nullopt;
    }
    std::string text;
    text.reserve(static_cast<std::size_t>(st.st_size));
    // Asks for one byte more than allowed, to notice growth: with a limit of 100, a file that has
    // grown to 150 yields 101 bytes and is refused below rather than cut off unnoticed.
    const bool ok = ReadUpTo(fd, maxBytes + 1, text, why);
    ::close(fd);
    if (!ok) return std::nullopt;
    if (text.size() > maxBytes) {  // it grew while read
      why = kTooLarge;
      return std::nullopt;
    }
    return text;
  }

  // Reads at most maxBytes from offset and reports the file's full size as well. In a file of 100
  // bytes, offset 90 with a limit of 50 returns the last 10. An offset at or past the end gives an
  // empty string, not a failure, so callers can tell by size.
  std::optional<std::string> ReadRange(const fs::path& path, std::uint64_t offset, std::size_t maxBytes,
                                       std::uint64_t& size, std::string& why) override {
    const int fd = OpenRegular(path, O_RDONLY, Links::Refuse, why);
    if (fd < 0) return std::nullopt;
    struct stat st {};
    ::fstat(fd, &st);
    size = static_cast<std::uint64_t>(st.st_size);
    std::string text;
    bool ok = true;
    if (offset < size) {
      if (::lseek(fd, static_cast<off_t>(offset), SEEK_SET) < 0) {
        why = Reason(errno);
        ok = false;
      } else {
        ok = ReadUpTo(fd, maxBytes, text, why);
      }
    }
    ::close(fd);
    if (!ok) return std::nullopt;
    return text;
  }

  // A size beyond the present end extends the file with zero bytes. Success also means that the
  // change was synced.
  bool Truncate(const fs::path& path, std::uint64_t size, std::string& why) override {
    const int fd = OpenRegular(path, O_WRONLY, Links::Refuse, why);
    if (fd < 0) return false;
    bool ok = ::ftruncate(fd, static_cast<off_t>(size)) == 0 && ::fsync(fd) == 0;
    if (!ok) why = Reason(errno);
    ::close(fd);
    return ok;
  }

  // Creates the lock file if needed and tries once, without waiting. The lock belongs to this one
  // opening of the file, so a second TryLock on it fails even within the same process while the
  // first lock lives.
  std::unique_ptr<Lock> TryLock(const fs::path& file, std::string& why) override {
    const int fd = ::open(file.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK, 0600);
    if (fd < 0) {
      why = Reason(errno);
      return nullptr;
    }
    // flock belongs to the open file: it goes with the process, however that ends.
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
      why = errno == EWOULDBLOCK ? "another process holds it" : Reason(errno);
      ::close(fd);
      return nullptr;
    }
    return std::make_unique<FdLock>(fd);
  }

  // Signal 0 delivers nothing and only checks the target. EPERM still proves that the process
  // exists, under another user. Zero and negative numbers are ruled out first because kill takes
  // them as process groups.
  bool ProcessAlive(long pid) override { return pid > 0 && (::kill(static_cast<pid_t>(pid), 0) == 0 || errno == EPERM); }
  long ProcessId() override { return static_cast<long>(::getpid()); }

  // Creates missing parents first: for a/b/c with only a present, it makes a/b and then a/b/c. An
  // empty path is the current folder and ends the recursion for relative paths.
  bool MakeFolders(const fs::path& folder, std::string& why) override {
    if (folder.empty()) return true;
    const FileKind kind = Kind(folder);
    if (kind == FileKind::Folder) return true;
    if (kind != FileKind::Missing) {
      why = folder.string() + " is not a folder";
      return false;
    }
    const fs::path parent = folder.parent_path();
    // The root is its own parent, so this test keeps the recursion from going on forever.
    if (parent != folder && !MakeFolders(parent, why)) return false;
    // Another process may create the folder after the check above; EEXIST is therefore fine as
    // long as a folder is there now.
    if (::mkdir(folder.c_str(), kPrivateFolder) != 0 && !(errno == EEXIST && Kind(folder) == FileKind::Folder)) {
      why = "could not create " + folder.string() + ": " + Reason(errno);
      return false;
    }
    return true;
  }

  // Writes a complete, synced file under a fresh name and returns its path, so that a rename can
  // then put it in place in one step. On failure after creation the partial file is removed.
  std::optional<fs::path> WriteNewFile(const fs::path& folder, std::string_view prefix, std::string_view bytes,
                                       std::string& why) override {
    // mkostemp opens with O_CREAT | O_EXCL (a link at the name is never followed) and
    // mode 0600, and picks another name when one is taken.
    std::string pattern = ((folder.empty() ? fs::path(".") : folder) / (std::string(prefix) + "XXXXXX")).string();
    // mkostemp writes the chosen name over the six X characters, so it needs a writable buffer
    // that ends in a null.
    std::vector<char> name(pattern.begin(), pattern.end());
    name.push_back('\0');
    const int fd = ::mkostemp(name.data(), O_CLOEXEC);
    if (fd < 0) {
      why = Reason(errno);
      return std::nullopt;
    }
    const fs::path path(name.data());
    bool ok = WriteAll(fd, bytes, why);
    // Without the sync a power loss after the rename can leave an empty file.
    if (ok && ::fsync(fd) != 0) {
      why = Reason(errno);
      ok = false;
    }
    // close can report a late write error, so it counts too, but it does not overwrite an earlier
    // reason.
    if (::close(fd) != 0 && ok) {
      why = Reason(errno);
      ok = false;
    }
    if (!ok) {
      ::unlink(path.c_str());
      return std::nullopt;
    }
    return path;
  }

  bool Append(const fs::path& path, std::string_view bytes, std::string& why) override {
    // O_APPEND puts each write at the current end of the file, even when another process has added
    // to it meanwhile. A new file is readable and writable by its owner only.
    const int fd = ::open(path.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK, 0600);
    if (fd < 0) {
      why = Reason(errno);
      return false;
    }
    struct stat st {};
    bool ok = ::fstat(fd, &st) == 0 && S_ISREG(st.st_mode);
    if (!ok) why = "not a regular file";
    // The bytes are written only to a regular file; the short circuit also keeps the reason set
    // above. Nothing is synced here, so success does not mean the bytes would survive a power
    // loss.
    ok = ok && WriteAll(fd, bytes, why);
    if (::close(fd) != 0 && ok) {
      why = Reason(errno);
      ok = false;
    }
    return ok;
  }

  // rename swaps the name in one step: a reader opening the target finds the old file or the new
  // one, never a mixture. Both paths must be on the same file system.
  bool Replace(const fs::path& from, const fs::path& to, std::string& why) override {
    if (::rename(from.c_str(), to.c_str()) != 0) {
      why = Reason(errno);
      return false;
    }
    SyncFolder(to.parent_path());
    return true;
  }

  // Tries three ways in turn, from one step that cannot replace anything down to a check followed
  // by a rename. Each is used only when the one before is not supported.
  bool MoveNoReplace(const fs::path& from, const fs::path& to, std::string& why) override {
#if defined(RENAME_NOREPLACE)
    if (::renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0) {
      SyncFolder(to.parent_path());
      return true;
    }
    // These two codes mean that the kernel or file system lacks the flag. Any other, such as
    // EEXIST for a taken name, is the final answer.
    if (errno != EINVAL && errno != ENOSYS) {
      why = Reason(errno);
      return false;
    }
#endif
    // A hard link fails on an existing name, so nothing there is ever replaced.
    if (::link(from.c_str(), to.c_str()) == 0) {
      ::unlink(from.c_str());
      SyncFolder(to.parent_path());
      return true;
    }
    // Only codes that can mean hard links are unavailable here lead on to the last way; a taken
    // name ends with its reason.
    if (errno != EPERM && errno != EMLINK && errno != ENOTSUP && errno != EOPNOTSUPP) {
      why = Reason(errno);
      return false;
    }
    // No hard links here (vfat, the web's file system): a rename after checking the
    // name is free still keeps the damaged file, which matters more than the small
    // window between the check and the rename.
    struct stat existing {};
    // lstat looks at the name itself, so even a link that points nowhere counts as taken.
    if (::lstat(to.c_str(), &existing) == 0) {
      why = Reason(EEXIST);
      return false;
    }
    if (::rename(from.c_str(), to.c_str()) != 0) {
      why = Reason(errno);
      return false;
    }
    SyncFolder(to.parent_path());
    return true;
  }

  void Remove(const fs::path& path) override { ::unlink(path.c_str()); }

  // A folder that cannot be opened gives the same empty list as an empty one. The names come
  // without their folder and in no particular order.
  std::vector<std::string> List(const fs::path& folder) override {
    std::vector<std::string> names;
    DIR* dir = ::opendir(folder.empty() ? "." : folder.c_str());
    if (!dir) return names;
    while (const dirent* entry = ::readdir(dir)) {
      const std::string name = entry->d_name;
      if (name != "." && name != "..") names.push_back(name);
    }
    ::closedir(dir);
    return names;
  }
};

}  // namespace

std::shared_ptr<FileSystem> MakeDefaultFileSystem() { return std::make_shared<PosixFileSystem>(); }

}  // namespace platform
