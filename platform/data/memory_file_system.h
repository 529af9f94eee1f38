// Files kept in memory, for a host with no file system of its own: the web page, whose
// bundle of level files, pictures and clips is handed over before the game starts.
// Paths are compared made lexically normal; a folder exists once made, or once a file
// is put under it. There are no links, no other processes and nothing durable: a
// write is done when it returns.
#pragma once

#include <map>
#include <set>
#include <string>

#include "platform/data/file_system.h"

namespace platform {

class MemoryFileSystem final : public FileSystem {
 public:
  // Makes `path` a file of `size` bytes (zeros), its missing folders with it, replacing
  // a file there; where its bytes are, for the caller to fill. None when a folder is at
  // `path` or a file is where one of its folders should be.
  char* Put(const std::filesystem::path& path, std::size_t size);

  FileKind Kind(const std::filesystem::path& path) override;
  std::optional<std::filesystem::path> Resolve(const std::filesystem::path& path, std::string& why) override;
  std::optional<std::string> ReadFile(const std::filesystem::path& path, std::string& why, std::size_t maxBytes,
                                      Links links) override;
  std::optional<std::string> ReadRange(const std::filesystem::path& path, std::uint64_t offset, std::size_t maxBytes,
                                       std::uint64_t& size, std::string& why) override;
  bool Truncate(const std::filesystem::path& path, std::uint64_t size, std::string& why) override;
  bool MakeFolders(const std::filesystem::path& folder, std::string& why) override;
  std::optional<std::filesystem::path> WriteNewFile(const std::filesystem::path& folder, std::string_view prefix,
                                                    std::string_view bytes, std::string& why) override;
  bool Append(const std::filesystem::path& path, std::string_view bytes, std::string& why) override;
  bool Replace(const std::filesystem::path& from, const std::filesystem::path& to, std::string& why) override;
  bool MoveNoReplace(const std::filesystem::path& from, const std::filesystem::path& to, std::string& why) override;
  void Remove(const std::filesystem::path& path) override;
  std::vector<std::string> List(const std::filesystem::path& folder) override;

 private:
  // The folder a new file at `key` goes in exists; `why` says otherwise.
  bool ParentExists(const std::string& key, std::string& why) const;
  std::string* Find(const std::filesystem::path& path, std::string& why);

  std::map<std::string, std::string> _files;  // by normal path
  std::set<std::string> _folders;             // by normal path, without the root
  unsigned _named = 0;                        // WriteNewFile's names so far
};

}  // namespace platform
