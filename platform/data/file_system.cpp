#include "platform/data/file_system.h"

namespace platform {
namespace {

std::shared_ptr<FileSystem>& Current() {
  static std::shared_ptr<FileSystem> files = MakeDefaultFileSystem();
  return files;
}

}  // namespace

FileSystem& Files() { return *Current(); }

std::shared_ptr<FileSystem> SetFileSystem(std::shared_ptr<FileSystem> files) {
  std::shared_ptr<FileSystem> previous = Current();
  Current() = files ? std::move(files) : MakeDefaultFileSystem();
  return previous;
}

}  // namespace platform
