#include "platform/data/atomic_file.h"

#include <chrono>
#include <cstdio>
#include <fstream>
#include <sstream>

#include "platform/core/log.h"

#if !defined(_WIN32)
#include <fcntl.h>
#include <unistd.h>
#endif

namespace platform {
namespace fs = std::filesystem;

namespace {

#if !defined(_WIN32)
bool WriteAndSync(const fs::path& file, std::string_view bytes) {
  const int fd = ::open(file.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  if (fd < 0) return false;
  const char* p = bytes.data();
  std::size_t left = bytes.size();
  while (left > 0) {
    const ssize_t n = ::write(fd, p, left);
    if (n < 0) {
      ::close(fd);
      return false;
    }
    p += n;
    left -= static_cast<std::size_t>(n);
  }
  // Without the sync a power loss after the rename can leave an empty file.
  const bool synced = ::fsync(fd) == 0;
  return ::close(fd) == 0 && synced;
}

void SyncFolder(const fs::path& folder) {
  const int fd = ::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd >= 0) {
    ::fsync(fd);
    ::close(fd);
  }
}
#else
bool WriteAndSync(const fs::path& file, std::string_view bytes) {
  std::ofstream out(file, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  out.flush();
  return static_cast<bool>(out);
}
void SyncFolder(const fs::path&) {}
#endif

}  // namespace

bool WriteFileAtomically(const fs::path& path, std::string_view bytes) {
  std::error_code ec;
  const fs::path folder = path.parent_path();
  if (!folder.empty()) fs::create_directories(folder, ec);
  fs::path temp = path;
  temp += ".tmp";
  if (!WriteAndSync(temp, bytes)) {
    Log::Error("could not write " + temp.string());
    fs::remove(temp, ec);
    return false;
  }
  fs::rename(temp, path, ec);
  if (ec) {
    Log::Error("could not replace " + path.string() + ": " + ec.message());
    fs::remove(temp, ec);
    return false;
  }
  SyncFolder(folder);
  return true;
}

std::optional<std::string> ReadWholeFile(const fs::path& path) {
  std::error_code ec;
  if (!fs::is_regular_file(path, ec)) return std::nullopt;
  std::ifstream in(path, std::ios::binary);
  if (!in) return std::nullopt;
  std::ostringstream out;
  out << in.rdbuf();
  if (in.bad()) return std::nullopt;
  return out.str();
}

std::optional<fs::path> MoveAside(const fs::path& path) {
  const auto stamp = std::chrono::duration_cast<std::chrono::seconds>(
                         std::chrono::system_clock::now().time_since_epoch())
                         .count();
  fs::path aside = path;
  aside += ".damaged-" + std::to_string(stamp);
  std::error_code ec;
  fs::rename(path, aside, ec);
  if (ec) {
    Log::Error("could not move aside " + path.string() + ": " + ec.message());
    return std::nullopt;
  }
  return aside;
}

}  // namespace platform
