// What the page links in place of the POSIX backend's defaults, which the web build's
// tests keep (Node runs them on the machine's own files): the browser as the host, and
// the page's files, the bundle of level files, pictures and clips that the page hands
// over file by file before main() runs, kept in memory under /assets. The page has no
// other file system: preferences live in localStorage (web_storage.cpp).
#include <emscripten.h>

#include <filesystem>
#include <memory>

#include "platform/backends/web/web_host.h"
#include "platform/data/memory_file_system.h"

namespace platform {
namespace {

std::shared_ptr<MemoryFileSystem>& Store() {
  // Never destroyed, like the file system in use that it is.
  static auto* store = new std::shared_ptr<MemoryFileSystem>(std::make_shared<MemoryFileSystem>());
  return *store;
}

}  // namespace

std::shared_ptr<System> MakeDefaultSystem() { return web::MakeWebSystem(); }

std::shared_ptr<FileSystem> MakeDefaultFileSystem() { return Store(); }

}  // namespace platform

// A file of the bundle: `name` is its path inside the bundle ("Levels/level_easy_1.json"),
// `size` its length in bytes. Returns where the page writes its bytes, or null for a
// name that is absolute or climbs out of the bundle.
extern "C" EMSCRIPTEN_KEEPALIVE char* tessary_bundle_file(const char* name, std::size_t size) {
  const std::filesystem::path path(name);
  if (path.empty() || path.is_absolute()) return nullptr;
  for (const std::filesystem::path& part : path) {
    if (part == "..") return nullptr;
  }
  return platform::Store()->Put(std::filesystem::path(platform::web::kAssetsFolder) / path, size);
}
