// Feeds arbitrary bytes to the stored level state's reader, as the game meets it after
// a damaged or edited preference file. What it accepts must write out and read back
// the same; checked against an all-floor board of its size, a state that fits must
// only ever step to states that fit, and a state that does not fit is named so.
// Anything else (a crash, a trap) is a finding.
#include <cstddef>
#include <cstdint>
#include <string>

#include "gameplay/level_model.h"
#include "quiet_log.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  fuzzing::SilenceLog();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  namespace M = Gameplay::Model;
  const std::string text(reinterpret_cast<const char*>(data), size);
  const auto stored = M::Decode(text);
  if (!stored) return 0;
  M::Board board(stored->width, stored->height);
  for (int z = 0; z < board.Height(); ++z)
    for (int x = 0; x < board.Width(); ++x) board.SetFloor({x, z});
  const auto again = M::Decode(M::Encode(stored->level, board, stored->state));
  if (!again || !(again->state == stored->state) || again->level != stored->level) __builtin_trap();
  if (M::Misfit(board, stored->state)) return 0;
  for (Gameplay::Direction d : Gameplay::BoxRules::AllDirections) {
    if (const auto next = M::Step(board, stored->state, d); next && M::Misfit(board, *next)) __builtin_trap();
  }
  return 0;
}
