// Text resources by path ("Levels/level_easy_1"), read from the assets folder.
// A path names a file without its extension; ".json", ".txt" and the bare name are
// tried in that order, as the content tools write them.
#pragma once

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace platform {

// Where text resources come from. The default reads the assets folder; tests may
// install one of their own.
class ResourceProvider {
 public:
  virtual ~ResourceProvider() = default;
  virtual std::optional<std::string> LoadText(std::string_view path) = 0;
};

// Reads files under a root folder. A file that resolves outside the root (through a
// link) is not read, nor one larger than kMaxResourceBytes (every asset is far
// smaller); both are logged and give none.
class FolderResourceProvider : public ResourceProvider {
 public:
  static constexpr std::size_t kMaxResourceBytes = std::size_t{4} << 20;
  explicit FolderResourceProvider(std::filesystem::path root) : _root(std::move(root)) {}
  std::optional<std::string> LoadText(std::string_view path) override;
  const std::filesystem::path& Root() const { return _root; }

 private:
  std::filesystem::path _root;
};

namespace Resources {

// The text at `path`, or none when there is no such resource. A path that is
// absolute or climbs out of the root ("..") is refused and gives none.
std::optional<std::string> LoadText(std::string_view path);

// Replaces the provider; returns the previous one (tests put it back).
std::shared_ptr<ResourceProvider> SetProvider(std::shared_ptr<ResourceProvider> provider);

// The assets folder: TESSARY_ASSETS when set, else "assets" beside the executable
// or one of its parents (a build tree inside the source tree), else the
// platform's install folder. Never the working directory alone.
std::filesystem::path DefaultAssetsFolder();

}  // namespace Resources
}  // namespace platform
