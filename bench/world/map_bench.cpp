// Reading and writing a 100 x 100 "map.ksx", neighbour walks, and the memory
// a full map takes.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <string>

#include "core/fatal.h"
#include "core/paths.h"
#include "support/drop_log.h"
#include "world/map.h"

namespace {

// A 100 x 100 map with land, sea, rivers, railroads, owners and chances.
void fillMap(cMap& m) {
  m.allocate(100, 100);
  int i = 0;
  for (cHex& h : m.hexes) {
    // Counted up before use, so i runs from 1 to 10000. The values below depend on i alone, which
    // makes each filled map the same.
    ++i;
    // Every sixth hex gets terrain 0, the others 1 to 7: i = 6 gives 0, i = 13 gives 1 + 6 = 7.
    h.terrain = static_cast<std::uint8_t>(i % 6 == 0 ? 0 : 1 + i % 7);
    // Set after the terrain, because a sea hex gets no river. Otherwise every fifth hex has a
    // single bit out of six: i = 10 gives 1 << 4 = 16.
    h.riverSides = h.isSea() ? 0 : static_cast<std::uint8_t>(i % 5 == 0 ? 1 << (i % 6) : 0);
    // Every ninth hex gets a node id from 1 to 200, the rest 0: i = 9 gives 10, i = 1800 gives 1.
    h.seaNodeId = static_cast<std::uint16_t>(i % 9 == 0 ? 1 + i % 200 : 0);
    h.controller = h.owner = h.originalOwner = static_cast<std::uint8_t>(h.isSea() ? 0 : 1 + i % 40);
    h.railroad = static_cast<std::uint8_t>(i % 3 == 0);
    for (int mo = 0; mo < 12; ++mo) {
      // Mud stays within 0 to 39 and winter within 0 to 59; i = 39 and mo = 1 give 0 and 41.
      h.mudChance[mo] = static_cast<std::uint8_t>((i + mo) % 40);
      h.winterChance[mo] = static_cast<std::uint8_t>((i + 2 * mo) % 60);
    }
  }
}

const std::string& sampleBytes() {
  // Built on the first call and kept until the program ends, so the returned reference stays
  // valid. Callers that fetch it before their loop keep the building out of the timing.
  static const std::string bytes = [] {
    cMap m;
    fillMap(m);
    return m.serializeMapFile();
  }();
  return bytes;
}

void BM_MapParse100x100(benchmark::State& state) {
  vsk::setLogSink(&vsk::test::dropLogLine);
  const std::string& bytes = sampleBytes();
  for (auto _ : state) {
    // A new map for each round, so parsing never meets hexes left by the round before.
    cMap m;
    std::wstring error;
    benchmark::DoNotOptimize(m.parseMapFile(bytes, error));
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * bytes.size()));
  vsk::setLogSink(nullptr);
}
BENCHMARK(BM_MapParse100x100)->Unit(benchmark::kMicrosecond);

void BM_MapSerialize100x100(benchmark::State& state) {
  cMap m;
  fillMap(m);
  for (auto _ : state) benchmark::DoNotOptimize(m.serializeMapFile());
  // sampleBytes() comes from the same fill, so its size equals what each round wrote.
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * sampleBytes().size()));
}
BENCHMARK(BM_MapSerialize100x100)->Unit(benchmark::kMicrosecond);

// Through the file system: the load the game does and the save it writes.
void BM_MapLoadFile100x100(benchmark::State& state) {
  vsk::setLogSink(&vsk::test::dropLogLine);
  const auto dir = std::filesystem::temp_directory_path() / "vsk_map_bench";
  std::filesystem::create_directories(dir);
  // The file is written once before the loop, so only reading is timed.
  vsk::writeWholeFile(dir / "map.ksx", sampleBytes());
  for (auto _ : state) {
    cMap m(dir);
    benchmark::DoNotOptimize(m.getWidth());
  }
  std::filesystem::remove_all(dir);
  vsk::setLogSink(nullptr);
}
BENCHMARK(BM_MapLoadFile100x100)->Unit(benchmark::kMicrosecond);

void BM_MapSaveFile100x100(benchmark::State& state) {
  cMap m;
  fillMap(m);
  // A folder of its own, apart from the one the load benchmark deletes.
  const auto dir = std::filesystem::temp_directory_path() / "vsk_map_bench_save";
  std::filesystem::create_directories(dir);
  for (auto _ : state) benchmark::DoNotOptimize(m.save(dir));
  std::filesystem::remove_all(dir);
}
BENCHMARK(BM_MapSaveFile100x100)->Unit(benchmark::kMicrosecond);

// Every hex asks for its six neighbours.
void BM_NeighbourWalk100x100(benchmark::State& state) {
  cMap m;
  fillMap(m);
  for (auto _ : state) {
    int land = 0;
    // A direction that leads off the map yields null and adds nothing to the sum.
    for (int y = 0; y < 100; ++y)
      for (int x = 0; x < 100; ++x)
        for (int d = 0; d < 6; ++d)
          if (const cHex* n = m.getNeighbour(x, y, d)) land += n->isLand();
    benchmark::DoNotOptimize(land);
  }
  // 100 x 100 hexes times 6 directions make 60000 lookups a round, including those that yield
  // null.
  state.SetItemsProcessed(state.iterations() * 60000);
}
BENCHMARK(BM_NeighbourWalk100x100);

// The memory of a loaded 100 x 100 map, reported as counters.
void BM_MapMemory100x100(benchmark::State& state) {
  vsk::setLogSink(&vsk::test::dropLogLine);
  cMap m;
  std::wstring error;
  m.parseMapFile(sampleBytes(), error);
  // Adds up the index of coastal hexes: key, vector storage and a flat 48 bytes for each entry.
  // Capacity is used instead of size, because reserved space takes memory too.
  std::size_t coastal = 0;
  for (const auto& [zone, v] : m.coastalHexes) coastal += sizeof(zone) + v.capacity() * sizeof(sHexCoord) + 48;
  // The loop has no work to time; the library expects it to run, and the results are the counters
  // below.
  for (auto _ : state) benchmark::DoNotOptimize(m.hexes.data());
  state.counters["hex_bytes"] = sizeof(cHex);
  state.counters["hexes_KiB"] = static_cast<double>(m.hexes.capacity() * sizeof(cHex)) / 1024.0;
  state.counters["decorations_KiB"] = static_cast<double>(m.decorations.capacity() * sizeof(sEyecandy)) / 1024.0;
  state.counters["front_grid_KiB"] = static_cast<double>(m.frontGrid.capacity()) / 1024.0;
  state.counters["coastal_index_KiB"] = static_cast<double>(coastal) / 1024.0;
  // Also includes sizeof(cMap), so the total is larger than the four KiB counters above together.
  state.counters["total_KiB"] = static_cast<double>(sizeof(cMap) + m.hexes.capacity() * sizeof(cHex) +
                                                    m.decorations.capacity() * sizeof(sEyecandy) +
                                                    m.frontGrid.capacity() + coastal) /
                                1024.0;
  vsk::setLogSink(nullptr);
}
BENCHMARK(BM_MapMemory100x100)->Iterations(1);

}  // namespace
