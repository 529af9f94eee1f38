#include "platform/data/atomic_file.h"

#include <chrono>
#include <string>

#include "platform/core/log.h"
#include "platform/data/file_system.h"

namespace platform {
namespace fs = std::filesystem;

namespace {
std::string TemporaryPrefix(const fs::path& path) { return path.filename().string() + ".tmp-"; }
// A writer's temporary files carry its process id, so a clean-up can tell whose they are.
std::string OwnPrefix(const fs::path& path) {
  return TemporaryPrefix(path) + std::to_string(Files().ProcessId()) + "-";
}
// The process id in a temporary file's name; none in names from before ids were kept.
std::optional<long> Owner(std::string_view rest) {
  const std::size_t dash = rest.find('-');
  if (dash == 0 || dash == std::string_view::npos || dash > 18) return std::nullopt;
  long pid = 0;
  for (char c : rest.substr(0, dash)) {
    if (c < '0' || c > '9') return std::nullopt;
    pid = pid * 10 + (c - '0');
  }
  return pid;
}
}  // namespace

int RemoveLeftoverTemporaries(const fs::path& path) {
  FileSystem& files = Files();
  const std::string prefix = TemporaryPrefix(path);
  int removed = 0;
  for (const std::string& name : files.List(path.parent_path())) {
    if (name.size() <= prefix.size() || name.compare(0, prefix.size(), prefix) != 0) continue;
    // Another copy of the game that runs may be about to rename its file: only the
    // files of a process that is gone are left-overs.
    const std::optional<long> owner = Owner(std::string_view(name).substr(prefix.size()));
    if (owner && files.ProcessAlive(*owner)) continue;
    files.Remove(path.parent_path() / name);
    ++removed;
  }
  if (removed > 0) {
    Log::Info("removed " + std::to_string(removed) + " temporary files an interrupted save left beside " +
              path.string());
  }
  return removed;
}

bool WriteFileAtomically(const fs::path& path, std::string_view bytes) {
  FileSystem& files = Files();
  std::string why;
  const fs::path folder = path.parent_path();
  if (!files.MakeFolders(folder, why)) {
    Log::Error("could not write " + path.string() + ": " + why);
    return false;
  }
  const std::optional<fs::path> temp = files.WriteNewFile(folder, OwnPrefix(path), bytes, why);
  if (!temp) {
    Log::Error("could not write a temporary file beside " + path.string() + ": " + why);
    return false;
  }
  if (!files.Replace(*temp, path, why)) {
    Log::Error("could not replace " + path.string() + ": " + why);
    files.Remove(*temp);
    return false;
  }
  return true;
}

std::optional<std::string> ReadWholeFile(const fs::path& path) {
  FileSystem& files = Files();
  if (files.Kind(path) != FileKind::File) return std::nullopt;
  std::string why;
  return files.ReadFile(path, why, kReadCap, Links::Follow);
}

std::optional<fs::path> MoveAside(const fs::path& path) {
  FileSystem& files = Files();
  const auto stamp = std::chrono::duration_cast<std::chrono::seconds>(
                         std::chrono::system_clock::now().time_since_epoch())
                         .count();
  const std::string base = path.string() + ".damaged-" + std::to_string(stamp);
  std::string why = "every name is taken";
  // Several damaged files within one second each keep a copy of their own.
  for (int n = 1; n <= 1000; ++n) {
    const fs::path aside(n == 1 ? base : base + "-" + std::to_string(n));
    if (files.Kind(aside) != FileKind::Missing) continue;
    if (files.MoveNoReplace(path, aside, why)) return aside;
    if (files.Kind(aside) == FileKind::Missing) break;  // not a name clash: give up
  }
  Log::Error("could not move aside " + path.string() + ": " + why);
  return std::nullopt;
}

}  // namespace platform
