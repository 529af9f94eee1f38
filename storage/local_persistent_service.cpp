#include "storage/local_persistent_service.h"

#include <filesystem>
#include <system_error>

#include "platform/data/atomic_file.h"

namespace ZUserData::detail {
namespace fs = std::filesystem;

std::optional<std::string> ReadStoreFile(const std::string& fullPath) {
  std::error_code ec;
  const bool exists = fs::exists(fullPath, ec);
  if (ec) throw StoreIoError("could not look for the store file " + fullPath + ": " + ec.message());
  if (!exists) return std::nullopt;
  std::optional<std::string> text = platform::ReadWholeFile(fullPath);
  if (!text) throw StoreIoError("could not read the store file " + fullPath);
  if (text->starts_with("\xEF\xBB\xBF")) text->erase(0, 3);
  return text;
}

void WriteStoreFile(const std::string& fullPath, std::string_view text) {
  if (!platform::WriteFileAtomically(fullPath, text)) {
    throw StoreIoError("could not write the store file " + fullPath);
  }
}

}  // namespace ZUserData::detail
