/*
 * Finds a resource's text by a relative name without extension. Resources::LoadText refuses names
 * that could climb out, then asks the current provider; the folder provider tries each extension
 * and reads a file only if its resolved path lies under the resolved root. The default folder is
 * worked out once, when a provider is first needed.
 */
#include "platform/data/resources.h"

#include "platform/core/log.h"
#include "platform/core/quoted.h"
#include "platform/core/system.h"
#include "platform/data/atomic_file.h"
#include "platform/data/file_system.h"

namespace platform {
namespace fs = std::filesystem;

namespace {

bool IsSafeRelative(std::string_view path) {
  if (path.empty()) return false;
  fs::path p{std::string(path)};
  if (p.is_absolute() || p.has_root_name() || p.has_root_directory()) return false;
  for (const fs::path& part : p) {
    // Compared part by part: "a..b/c" passes, while "a/../b" is refused even though it would stay
    // inside.
    if (part == "..") return false;
  }
  return true;
}

std::shared_ptr<ResourceProvider>& Provider() {
  static std::shared_ptr<ResourceProvider> provider =
      std::make_shared<FolderResourceProvider>(Resources::DefaultAssetsFolder());
  return provider;
}

// True when `file` lies under `root` (both resolved).
bool Inside(const fs::path& root, const fs::path& file) {
  // Whole parts are compared, not characters, so "/x/assets2/f" is not under "/x/assets". The root
  // itself does not count as inside.
  auto r = root.begin();
  auto f = file.begin();
  for (; r != root.end(); ++r, ++f) {
    if (f == file.end() || *r != *f) return false;
  }
  return f != file.end();
}

}  // namespace

std::optional<std::string> FolderResourceProvider::LoadText(std::string_view path) {
  const std::string base(path);
  std::string why;
  // The root is resolved like the file, or an assets folder reached through a link would seem to
  // hold none of its own files.
  const std::optional<fs::path> root = Files().Resolve(_root, why);
  if (!root) return std::nullopt;
  // "a/b" is looked for as "a/b.json", "a/b.txt", then "a/b". One that is refused or unreadable
  // gives way to the next.
  for (const char* ext : {".json", ".txt", ""}) {
    const fs::path candidate = _root / (base + ext);
    if (Files().Kind(candidate) != FileKind::File) continue;
    // Links inside the assets are fine; one that leads out of them is not an asset.
    const std::optional<fs::path> real = Files().Resolve(candidate, why);
    if (!real) continue;
    if (!Inside(*root, *real)) {
      Log::Warning("resource " + QuotedIfOdd(base, 120) + " leads outside the assets folder; it is not read");
      continue;
    }
    if (auto text = Files().ReadFile(*real, why, kMaxResourceBytes)) return text;
    Log::Warning("resource " + QuotedIfOdd(base, 120) + " could not be read: " + why);
  }
  return std::nullopt;
}

namespace Resources {

std::optional<std::string> LoadText(std::string_view path) {
  // Checked before any provider is asked, so an installed one does not get such names from here.
  if (!IsSafeRelative(path)) return std::nullopt;
  return Provider()->LoadText(path);
}

std::shared_ptr<ResourceProvider> SetProvider(std::shared_ptr<ResourceProvider> provider) {
  // With none installed yet, this first builds the default provider, so the caller always gets one
  // it can put back.
  std::shared_ptr<ResourceProvider> previous = Provider();
  Provider() = std::move(provider);
  return previous;
}

fs::path DefaultAssetsFolder() {
  // The setting first: a host with its assets in one fixed place (the web page's
  // bundle) gives that place through it.
  if (auto env = GetSetting("TESSARY_ASSETS")) return fs::path(*env);
  if (const auto exe = CurrentSystem().ExecutablePath()) {
    for (fs::path dir = exe->parent_path(); !dir.empty(); dir = dir.parent_path()) {
      // Looks for "Levels" inside, so that an unrelated folder named "assets" higher up is not
      // taken.
      if (Files().Kind(dir / "assets" / "Levels") == FileKind::Folder) return dir / "assets";
      // The root's parent is the root itself, so without this the loop would never end.
      if (dir == dir.root_path()) break;
    }
    // For a program in /usr/bin this looks under /usr/share.
    fs::path shared = exe->parent_path().parent_path() / "share" / "tessary" / "assets";
    if (Files().Kind(shared) == FileKind::Folder) return shared;
  }
  // Relative to the working folder and not checked: loads simply find nothing if it is absent.
  return fs::path("assets");
}

}  // namespace Resources
}  // namespace platform
