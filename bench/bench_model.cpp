// The level model per roll: the step itself, the stored form, and the store's write of
// it to the preference file (a real file in a temporary folder, flushed to the disk as
// the game does after every roll).
#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>
#include <string>

#include "gameplay/level_model.h"
#include "levels/player_pref_helper.h"
#include "platform/data/prefs.h"

namespace {

using namespace Gameplay;

// A full 9 x 12 board, the generator's largest, the block standing in the middle.
Model::Board Wide() {
  Model::Board b(9, 12);
  for (int z = 0; z < 12; ++z)
    for (int x = 0; x < 9; ++x) b.SetFloor({x, z});
  b.SetStart({4, 6});
  return b;
}

void BM_ModelStep(benchmark::State& state) {
  const Model::Board board = Wide();
  Model::State s = Model::StartState(board, 0);
  int i = 0;
  for (auto _ : state) {
    // Up and back down: every step allowed.
    auto next = Model::Step(board, s, (i++ & 1) ? Direction::Down : Direction::Up);
    s = std::move(*next);
    benchmark::DoNotOptimize(s);
  }
}
BENCHMARK(BM_ModelStep);

void BM_EncodeAndDecodeState(benchmark::State& state) {
  const Model::Board board = Wide();
  const Model::State s = *Model::Step(board, Model::StartState(board, 3), Direction::Up);
  for (auto _ : state) {
    const std::string text = Model::Encode("level_hard_45", board, s);
    benchmark::DoNotOptimize(Model::Decode(text));
  }
}
BENCHMARK(BM_EncodeAndDecodeState);

// What a roll costs the frame it starts in: the state stored and the store saved.
void BM_StoreStateAfterARoll(benchmark::State& state) {
  const std::filesystem::path folder = std::filesystem::temp_directory_path() / "tessary_bench_model";
  std::filesystem::remove_all(folder);
  std::filesystem::create_directories(folder);
  auto previous = platform::PlayerPrefs::Use(std::make_shared<platform::PrefsStore>(
      std::make_shared<platform::FilePrefsBackend>(folder / "prefs.json")));
  // A store as full as a player's after some levels.
  Data::PlayerPrefHelper::SetCurrentLevelMapId("level_hard_45");
  Data::PlayerPrefHelper::SaveIgnoreLevels({"level_easy_1", "level_easy_2", "level_easy_3", "level_medium_4"});
  const Model::Board board = Wide();
  Model::State s = Model::StartState(board, 0);
  int i = 0;
  for (auto _ : state) {
    s = *Model::Step(board, s, (i++ & 1) ? Direction::Down : Direction::Up);
    Data::PlayerPrefHelper::SetCurrentLevelState(Model::Encode("level_hard_45", board, s));
  }
  platform::PlayerPrefs::Use(previous);
  std::filesystem::remove_all(folder);
}
BENCHMARK(BM_StoreStateAfterARoll)->Unit(benchmark::kMicrosecond)->UseRealTime();

}  // namespace
