// The journals that stand-ins and headless backends keep for tests and diagnostics
// (sounds played, haptic pulses, analytics events sent) hold only recent entries: when
// one is full its oldest half goes, so a long run (a soak, a day of play) keeps a
// bounded amount of memory.
#pragma once

#include <cstddef>
#include <utility>
#include <vector>

namespace platform {

inline constexpr std::size_t kRecentEntries = 512;

template <typename T>
void PushRecent(std::vector<T>& journal, T entry, std::size_t limit = kRecentEntries) {
  if (journal.size() >= limit) {
    journal.erase(journal.begin(), journal.begin() + static_cast<std::ptrdiff_t>(journal.size() - limit / 2));
  }
  journal.push_back(std::move(entry));
}

}  // namespace platform
