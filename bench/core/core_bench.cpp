// Per-call costs of the core services: a text lookup, a log line, reading a
// ';'-separated file.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <filesystem>
#include <string>
#include <unistd.h>

#include "core/csv.h"
#include "core/fatal.h"
#include "core/format.h"
#include "core/log.h"
#include "core/paths.h"
#include "core/textbase.h"

namespace {

std::filesystem::path benchFolder() {
  auto dir = std::filesystem::temp_directory_path() / ("vsk_core_bench." + std::to_string(::getpid()));
  std::filesystem::create_directories(dir);
  return dir;
}

void BM_GetTextHit(benchmark::State& state) {
  cTextBase texts;
  std::vector<vsk::StringBaseRecord> records;
  for (int i = 0; i < 3000; ++i) records.push_back({"text_key_number_" + std::to_string(i), L"Some translated text"});
  std::string db;
  vsk::encodeStringBase(records, db);
  texts.loadBytes(db, true, L"bench");
  const std::string key = "text_key_number_1234";
  for (auto _ : state) benchmark::DoNotOptimize(texts.getText(key));
}
BENCHMARK(BM_GetTextHit)->Threads(1)->Threads(2);

void BM_LogLine(benchmark::State& state) {
  static cConsoleLog* log = nullptr;
  if (state.thread_index() == 0) log = new cConsoleLog(benchFolder() / "ConsoleOut.txt");
  const std::wstring text = L"[AI] Moving unit 1234 from (12, 34) to (13, 35), action points left 3";
  for (auto _ : state) log->write(text);
  if (state.thread_index() == 0) {
    std::filesystem::remove_all(log->path().parent_path());
    delete log;
    log = nullptr;
  }
}
BENCHMARK(BM_LogLine)->Threads(1)->Threads(2)->UseRealTime();

void BM_LogLineFormatted(benchmark::State& state) {
  cConsoleLog log(benchFolder() / "ConsoleOut.txt");
  int i = 0;
  for (auto _ : state) log.write("[AI] Moving unit %d from (%d, %d) to (%d, %d)", ++i, 12, 34, 13, 35);
  std::filesystem::remove_all(log.path().parent_path());
}
BENCHMARK(BM_LogLineFormatted);

// The computer player's line as it is written many times a turn: formatted
// into the thread's line buffer and put into the game log's block.
void BM_LogFormatToTheGameLog(benchmark::State& state) {
  static cConsoleLog* log = nullptr;
  log = new cConsoleLog(benchFolder() / "ConsoleOut.txt");
  vsk::setLogSink([](std::wstring_view line) { log->write(line); });
  const std::wstring city = L"Warszawa";
  int i = 0;
  for (auto _ : state)
    vsk::logFormat(" Miasto %s Typ %i Sila: %f Wlasciciel: %i ", city, ++i & 7, 12.5f, 3);
  vsk::setLogSink(nullptr);
  std::filesystem::remove_all(log->path().parent_path());
  delete log;
  log = nullptr;
}
BENCHMARK(BM_LogFormatToTheGameLog);

// The computer player's battle-odds lines, the most written of a turn: a
// dozen short lines of fixed-point numbers, into the game log.
void BM_LogBattleOddsLinesToTheGameLog(benchmark::State& state) {
  static cConsoleLog* log = nullptr;
  log = new cConsoleLog(benchFolder() / "ConsoleOut.txt");
  vsk::setLogSink([](std::wstring_view line) { log->write(line); });
  float a = 12.5f;
  for (auto _ : state) {
    a += 0.25f;
    vsk::logFormat(" 1 : %f ", a);
    vsk::logFormat(" 2 : %f ", 7.75f);
    vsk::logFormat(" 3 : %f ", 1.25f);
    vsk::logFormat(" Bonus: %f", 0.3f);
    vsk::logFormat(" Sila sojusz: %f Current bonus: %f", 6.5f, 1.95f);
    vsk::logFormat(" Total bonus: %f", 1.95f);
    vsk::logFormat(" 4 : %f plus %f ", 0.8f, 1.95f);
    vsk::logFormat(" 5 : %f ", 0.8f);
    vsk::logFormat(" Liczenie kolumny : (%f * %f) / (%f * %f) + %f = %f (%i)", a, 1.25f, 7.75f, 0.8f, 1.95f,
                   a / 6.2f, 2);
    vsk::logFormat(" 6 : %i ", 2);
    vsk::logLine(L" 7 ");
  }
  vsk::setLogSink(nullptr);
  std::filesystem::remove_all(log->path().parent_path());
  delete log;
  log = nullptr;
}
BENCHMARK(BM_LogBattleOddsLinesToTheGameLog);

// The computer player's most written lines, formatted and put into the game
// log's block as a turn writes them: a node-strength line ("Wroga"/"Nasza",
// a name, a city, two "%5.2f"), formatted into a text and then written, and a
// sea path line ("SCIEZKA", two names) formatted straight into the log.
// The log starts again every 65536 lines, outside the timing, so that the
// file stays small.
void BM_LogComputerLinesToTheGameLog(benchmark::State& state) {
  static cConsoleLog* log = nullptr;
  log = new cConsoleLog(benchFolder() / "ConsoleOut.txt");
  vsk::setLogSink([](std::wstring_view line) { log->write(line); });
  const std::wstring unit = L"17. Armia Pancerna", city = L"Dnipropetrovsk", from = L"Morze Czarne", to = L"Bosfor";
  float added = 3.25f, sum = 12.5f;
  std::int64_t lines = 0;
  for (auto _ : state) {
    added += 0.125f;
    sum += added;
    const std::wstring node = vsk::format("%hs %s Wezel %s. Dod.sile %5.2f. Silawezla=%5.2f", (lines & 2) ? "Wroga" : "Nasza",
                                          unit, city, static_cast<double>(added), static_cast<double>(sum));
    vsk::logLine(node);
    vsk::logFormatted("SCIEZKA: Wyznaczanie sciezki miedzy %s a %s", from, to);
    if ((lines += 2) % 65536 == 0) {
      state.PauseTiming();
      log->restart();
      if (sum > 1e6f) sum = 12.5f;
      state.ResumeTiming();
    }
  }
  state.SetItemsProcessed(lines);
  vsk::setLogSink(nullptr);
  std::filesystem::remove_all(log->path().parent_path());
  delete log;
  log = nullptr;
}
BENCHMARK(BM_LogComputerLinesToTheGameLog);

// A 1 MB unit table: 12 fields per record, numbers and names.
void BM_CsvRead1MB(benchmark::State& state) {
  vsk::CsvWriter w;
  w.comment("id;type;country;x;y;name;strength;supply;experience;ap;mode;flags");
  for (int i = 0; w.bytes().size() < (1u << 20); ++i) {
    w.field(i).field(i % 7).field(i % 40 + 1).field(i % 100).field(i % 97).field(L"Infanterie-Division \u00d6sterreich " + std::to_wstring(i));
    w.field(100).field(5).field(2.5f).field(3).field(0).field(L"").endRecord();
  }
  const std::string bytes = w.bytes();
  size_t fields = 0;
  for (auto _ : state) {
    cCsvReader r;
    r.openBytes(bytes);
    while (!r.isAtEnd()) fields += r.readRecord(true);
  }
  benchmark::DoNotOptimize(fields);
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(bytes.size()));
}
BENCHMARK(BM_CsvRead1MB);

void BM_CsvReadFile1MB(benchmark::State& state) {
  vsk::CsvWriter w;
  for (int i = 0; w.bytes().size() < (1u << 20); ++i)
    w.field(i).field(i % 7).field(L"Division " + std::to_wstring(i)).field(2.5f).field(3).endRecord();
  const auto path = benchFolder() / "units.csv";
  w.save(path);
  for (auto _ : state) {
    cCsvReader r(vsk::widePath(path));
    while (!r.isAtEnd()) benchmark::DoNotOptimize(r.readRecord(false));
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(w.bytes().size()));
  std::filesystem::remove_all(path.parent_path());
}
BENCHMARK(BM_CsvReadFile1MB);

}  // namespace
