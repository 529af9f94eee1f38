/*
 * Reads and replaces the store's files through the platform layer and turns its failure results
 * into StoreIoError; only a missing file comes back as an empty optional.
 */
#include "storage/local_persistent_service.h"

#include "platform/data/atomic_file.h"
#include "platform/data/file_system.h"

namespace ZUserData::detail {

std::optional<std::string> ReadStoreFile(const std::string& fullPath) {
  platform::FileSystem& files = platform::Files();
  switch (files.Kind(fullPath)) {
    case platform::FileKind::Missing: return std::nullopt;
    case platform::FileKind::File: break;
    default: throw StoreIoError("the store file " + fullPath + " is not a readable file");
  }
  std::string why;
  std::optional<std::string> text = files.ReadFile(fullPath, why);
  if (!text) throw StoreIoError("could not read the store file " + fullPath + ": " + why);
  // Base64::Decode would reject these three bytes in an enciphered file, so they are dropped
  // before any decoding.
  if (text->starts_with("\xEF\xBB\xBF")) text->erase(0, 3);
  return text;
}

void WriteStoreFile(const std::string& fullPath, std::string_view text) {
  if (!platform::WriteFileAtomically(fullPath, text)) {
    throw StoreIoError("could not write the store file " + fullPath);
  }
}

}  // namespace ZUserData::detail
