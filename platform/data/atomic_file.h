// Whole-file writes that never leave a half-written file behind: the bytes go to a
// new temporary file of a unique name beside the target, are flushed to disk, and
// the temporary file is renamed over the target. A crash at any point leaves either
// the old or the new file; two writers never share a temporary file.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace platform {

// Returns false (and logs why) when the file could not be written; the previous
// file, if any, is then untouched and no temporary file is left. Missing folders are
// made readable by the owner only, and so is the file.
bool WriteFileAtomically(const std::filesystem::path& path, std::string_view bytes);

// Removes the temporary files that writes of `path` left behind when the program was
// killed between writing one and renaming it over `path`; returns how many went. Only
// files of a process that no longer runs go (a temporary file's name holds its
// writer's process id; names from before that are taken as left-overs). Call it as
// the file is first read, before anything of this run writes it.
int RemoveLeftoverTemporaries(const std::filesystem::path& path);

// The whole file (a file the user names: links are followed), or none when it does not
// exist, cannot be read or is larger than kReadCap.
std::optional<std::string> ReadWholeFile(const std::filesystem::path& path);

// Moves a damaged file aside (never deletes it, never replaces an earlier copy) and
// returns where it went.
std::optional<std::filesystem::path> MoveAside(const std::filesystem::path& path);

}  // namespace platform
