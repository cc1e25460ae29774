// Archive reads and writes on a scratch data directory (µs per call). Every write is committed to
// the journal before it returns (safe against a kill, no sync); a safe point adds the checkpoint with
// its syncs, which is what every write cost before writes were batched.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "game/archive/Archive.h"
#include "platform/core/Log.h"
#include "platform/prefs/PreferenceStore.h"

namespace {

class ScratchArchive {
 public:
  ScratchArchive() {
    dir_ = std::filesystem::temp_directory_path() / ("bench-archive-" + std::to_string(::getpid()));
    std::filesystem::remove_all(dir_);
    std::filesystem::create_directories(dir_);
    engine::Log::SetConsole(false);
    engine::PreferenceStore::Instance().Open(dir_);
  }
  ~ScratchArchive() {
    engine::PreferenceStore::Instance().Close();
    std::filesystem::remove_all(dir_);
  }

 private:
  std::filesystem::path dir_;
};

void BM_ArchiveGetInt(benchmark::State& state) {
  ScratchArchive scratch;
  game::Archive::Set<int>("car_level_3", 7);
  for (auto _ : state) benchmark::DoNotOptimize(game::Archive::GetCarLevel(3));
}
BENCHMARK(BM_ArchiveGetInt)->Unit(benchmark::kMicrosecond);

void BM_ArchiveGetMissingKey(benchmark::State& state) {
  ScratchArchive scratch;
  for (auto _ : state) benchmark::DoNotOptimize(game::Archive::HaveCar(12345));
}
BENCHMARK(BM_ArchiveGetMissingKey)->Unit(benchmark::kMicrosecond);

void BM_ArchiveSetInt(benchmark::State& state) {
  ScratchArchive scratch;
  int value = 0;
  for (auto _ : state) game::Archive::Set<int>("car_level_3", ++value);
}
BENCHMARK(BM_ArchiveSetInt)->Unit(benchmark::kMicrosecond);

void BM_ArchiveSetInt64(benchmark::State& state) {
  ScratchArchive scratch;
  std::int64_t value = 1LL << 40;
  for (auto _ : state) game::Archive::Set<std::int64_t>("firstLaunchTime", ++value);
}
BENCHMARK(BM_ArchiveSetInt64)->Unit(benchmark::kMicrosecond);

// A player action: read, saturating add, write, raise CoinChange.
void BM_ArchiveAddCoin(benchmark::State& state) {
  ScratchArchive scratch;
  for (auto _ : state) game::Archive::AddCoin(1);
}
BENCHMARK(BM_ArchiveAddCoin)->Unit(benchmark::kMicrosecond);

// The end of a race: the level progress and the pass count in one group, then the safe point.
void BM_ArchiveRaceEndSafePoint(benchmark::State& state) {
  ScratchArchive scratch;
  int value = 0;
  for (auto _ : state) {
    game::Archive::Group race;
    game::Archive::SetLevelIndex(++value % 7);
    game::Archive::AddPassLevelCount();
  }
}
BENCHMARK(BM_ArchiveRaceEndSafePoint)->Unit(benchmark::kMicrosecond);

}  // namespace
