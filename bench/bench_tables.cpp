// Start-up cost of the design tables: parsing the built data.bytes (already in memory) into the 21
// containers.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <vector>

#include "game/data/GameDataManager.h"
#include "platform/core/Log.h"

namespace {

// Returns an empty vector when the file is missing, which the caller treats as a reason to skip.
std::vector<uint8_t> ReadImage() {
  std::ifstream in(std::filesystem::path(ROADBRAWL_CONTENT_DIR) / "ResEx" / "data.bytes", std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void BM_LoadAll(benchmark::State& state) {
  // Static because the library may call this function several times while it settles on an
  // iteration count; the file is read only once.
  static const std::vector<uint8_t> image = ReadImage();
  if (image.empty()) {
    state.SkipWithError("data.bytes is missing or empty; build the content target first");
    return;
  }
  engine::Log::SetConsole(false);
  // A local manager keeps the singleton's tables out of the measurement.
  game::GameDataManager tables;
  for (auto _ : state) {
    tables.loadAll(image);
    benchmark::DoNotOptimize(tables.CarContainer.getList().data());
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(image.size()));
  state.counters["image_bytes"] = static_cast<double>(image.size());
  // Counts rows over all containers after the loop, so the walk is not timed.
  state.counters["rows"] = [&] {
    double rows = 0;
    tables.ForEachContainer([&](const auto& c) { rows += static_cast<double>(c.getList().size()); });
    return rows;
  }();
}
BENCHMARK(BM_LoadAll)->Unit(benchmark::kMicrosecond);

}  // namespace
