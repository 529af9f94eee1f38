// Feeds arbitrary stored text to the level selection's ignore list, beside a stored
// level number, pool position and level name taken from the same bytes, then plays a
// few levels on: with the game's catalogue and with a small one whose pools never run
// empty (so a stored list is kept and drawn around). Nothing may throw; a list that
// reads must store and read back the same; every level played is a catalogue name; each
// finished level moves the number on by exactly one; after a pool draw the stored
// position lies inside the formula and the stored list reads again.
#include <climits>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "app/constants.h"
#include "fuzz_input.h"
#include "quiet_log.h"
#include "levels/level_selection.h"
#include "levels/player_pref_helper.h"
#include "levels/x_random.h"
#include "platform/core/log.h"
#include "platform/data/prefs.h"

namespace {

using Gameplay::LevelSelection;
using Data::PlayerPrefHelper;
namespace Keys = C::PlayerPrefKeys::GameConfig;

void Check(bool promise) {
  if (!promise) __builtin_trap();
}

// Three defaults and two pools that overlap them and each other.
const LevelSelection::Catalogue& SmallCatalogue() {
  static const C::GameplayConfig::LevelList defaults{"a", "b", "c"};
  static const C::GameplayConfig::LevelPoolMap pools{{1, {"a", "d", "e", "d"}}, {2, {"f", "b", "g"}}};
  static const std::vector<int> formula{1, 2, 2};
  static const LevelSelection::Catalogue catalogue{defaults, pools, formula};
  return catalogue;
}

void Play(fuzzing::FuzzInput& in, const LevelSelection::Catalogue& catalogue, std::string_view ignoreText) {
  platform::PlayerPrefs::UseMemory();
  const int level = static_cast<std::int16_t>(in.Word());  // below 1 and far past the defaults
  const int pool = static_cast<std::int8_t>(in.Byte());    // -1, inside and outside the formula
  platform::PlayerPrefs::SetInt(Keys::CurrentLevel, in.Flag() ? INT_MAX - 1 : level);
  platform::PlayerPrefs::SetInt(Keys::CurrentPoolIndex, pool);
  if (in.Flag()) platform::PlayerPrefs::SetString(Keys::CurrentLevelMapId, in.Text(12));
  if (in.Flag()) {
    platform::PlayerPrefs::SetString(Keys::IgnoreLevels, std::string(ignoreText));
  } else if (in.Flag()) {
    platform::PlayerPrefs::SetInt(Keys::IgnoreLevels, level);  // stored under another type
  }

  if (auto list = PlayerPrefHelper::GetIgnoreLevels()) {
    PlayerPrefHelper::SaveIgnoreLevels(*list);
    Check(PlayerPrefHelper::GetIgnoreLevels() == list);
  }
  Check(LevelSelection::IsInCatalogue(catalogue, LevelSelection::CurrentLevelMapId(catalogue)));
  const int formula = static_cast<int>(catalogue.poolFormula.size());
  for (int i = 0; i < 4; ++i) {
    const int before = PlayerPrefHelper::GetCurrentLevel();
    const std::string name = LevelSelection::AdvanceLevel(catalogue);
    const int after = PlayerPrefHelper::GetCurrentLevel();
    Check(after == (before == INT_MAX ? INT_MAX : before + 1));
    Check(LevelSelection::IsInCatalogue(catalogue, name));
    Check(PlayerPrefHelper::GetCurrentLevelMapId() == name);
    // A stored position below -1 never reaches the formula: every draw falls back to a
    // default level and leaves it, as a failed draw does.
    if (pool >= -1 && after > static_cast<int>(catalogue.defaultLevels.size())) {
      const int position = PlayerPrefHelper::GetCurrentPoolIndex();
      Check(position >= 0 && position < formula);
      Check(PlayerPrefHelper::GetIgnoreLevels().has_value());
    }
  }
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  fuzzing::SilenceLog();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  // The first eight bytes steer the stored values, the rest is the list's text.
  constexpr std::size_t kHead = 8;
  const std::size_t head = size < kHead ? size : kHead;
  const std::string_view ignoreText(reinterpret_cast<const char*>(data) + head, size - head);
  Utils::XRandom::Seed(static_cast<std::uint32_t>(size));
  fuzzing::FuzzInput first(data, head);
  Play(first, LevelSelection::GameCatalogue(), ignoreText);
  fuzzing::FuzzInput second(data, head);
  Play(second, SmallCatalogue(), ignoreText);
  return 0;
}
