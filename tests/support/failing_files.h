// The real file system with one step made to fail, to see what a failed save leaves.
#pragma once

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "platform/data/file_system.h"

namespace testsupport {
namespace fs = std::filesystem;
using platform::FileKind;
using platform::FileSystem;
using platform::MakeDefaultFileSystem;
using platform::SetFileSystem;

// Forwards calls to the real file system, except that the step chosen at construction reports
// failure without touching the disk. Earlier steps really happen: with Replace chosen, the new
// file is still written and only its move over the old one fails.
class FailingFiles : public platform::FileSystem {
 public:
  // Only these three operations can be made to fail; None forwards everything.
  enum class Step { None, MakeFolders, WriteNewFile, Replace };
  explicit FailingFiles(Step step) : _step(step) {}

  FileKind Kind(const fs::path& p) override { return _real->Kind(p); }
  std::optional<fs::path> Resolve(const fs::path& p, std::string& why) override { return _real->Resolve(p, why); }
  // Default arguments follow the static type of the caller, so these apply only to calls made
  // through FailingFiles itself, not through a FileSystem pointer.
  std::optional<std::string> ReadFile(const fs::path& p, std::string& why, std::size_t maxBytes = platform::kReadCap,
                                      platform::Links links = platform::Links::Refuse) override {
    return _real->ReadFile(p, why, maxBytes, links);
  }
  bool MakeFolders(const fs::path& f, std::string& why) override {
    if (_step == Step::MakeFolders) return Fail(why);
    return _real->MakeFolders(f, why);
  }
  std::optional<fs::path> WriteNewFile(const fs::path& f, std::string_view prefix, std::string_view bytes,
                                       std::string& why) override {
    // The comma discards the false from Fail and keeps its effect on why; the caller gets an empty
    // optional.
    if (_step == Step::WriteNewFile) return Fail(why), std::nullopt;
    return _real->WriteNewFile(f, prefix, bytes, why);
  }
  bool Append(const fs::path& p, std::string_view bytes, std::string& why) override {
    return _real->Append(p, bytes, why);
  }
  bool Replace(const fs::path& from, const fs::path& to, std::string& why) override {
    if (_step == Step::Replace) return Fail(why);
    return _real->Replace(from, to, why);
  }
  bool MoveNoReplace(const fs::path& from, const fs::path& to, std::string& why) override {
    return _real->MoveNoReplace(from, to, why);
  }
  void Remove(const fs::path& p) override { _real->Remove(p); }
  std::vector<std::string> List(const fs::path& f) override { return _real->List(f); }
  std::optional<std::string> ReadRange(const fs::path& p, std::uint64_t offset, std::size_t maxBytes,
                                       std::uint64_t& size, std::string& why) override {
    return _real->ReadRange(p, offset, maxBytes, size, why);
  }
  bool Truncate(const fs::path& p, std::uint64_t size, std::string& why) override {
    return _real->Truncate(p, size, why);
  }
  std::unique_ptr<Lock> TryLock(const fs::path& f, std::string& why) override { return _real->TryLock(f, why); }
  bool ProcessAlive(long pid) override { return _real->ProcessAlive(pid); }
  long ProcessId() override { return _real->ProcessId(); }

 private:
  // Always returns false, so the bool operations can fill in the reason and fail in one statement.
  static bool Fail(std::string& why) {
    why = "injected failure";
    return false;
  }
  // Made fresh instead of taken from the installed system, so one test double never ends up
  // wrapping another.
  std::shared_ptr<FileSystem> _real = MakeDefaultFileSystem();
  Step _step;
};

// Installs a file system for one scope and puts the earlier one back on leaving it. Nested uses
// must end in reverse order, or an inner system would be restored over the outer one.
struct UseFiles {
  explicit UseFiles(std::shared_ptr<FileSystem> files) : previous(SetFileSystem(std::move(files))) {}
  ~UseFiles() { SetFileSystem(previous); }
  std::shared_ptr<FileSystem> previous;
};

}  // namespace testsupport
