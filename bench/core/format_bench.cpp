// The project formatter against the C library's swprintf on typical log and
// report lines.
#include <benchmark/benchmark.h>

#include <cwchar>
#include <string>

#include "core/format.h"

namespace {

// The wide name fills a %s in a narrow format string and the result comes back as a std::wstring,
// so building that string is part of each pass.
void BM_FormatLogLine(benchmark::State& state) {
  const std::wstring name = L"Voskara";
  for (auto _ : state) {
    std::wstring s = vsk::format("Running %s v%.2f, seed: %d, ai seed: %d", name, 0.1f, 123456, -42);
    benchmark::DoNotOptimize(s);
  }
}
BENCHMARK(BM_FormatLogLine);

void BM_SwprintfLogLine(benchmark::State& state) {
  const std::wstring name = L"Voskara";
  // The finished line has 49 characters, well inside 256; swprintf returns a negative value rather
  // than growing the buffer.
  wchar_t buf[256];
  for (auto _ : state) {
    std::swprintf(buf, 256, L"Running %ls v%.2f, seed: %d, ai seed: %d", name.c_str(), 0.1, 123456, -42);
    // This copy belongs to the timing, since vsk::format also yields a std::wstring.
    std::wstring s(buf);
    benchmark::DoNotOptimize(s);
  }
}
BENCHMARK(BM_SwprintfLogLine);

void BM_FormatReportText(benchmark::State& state) {
  const std::wstring city = L"Warszawa", country = L"Polska";
  for (auto _ : state) {
    std::wstring s = vsk::format(L"%s (%s): production %.1f of %d, loss %i", city, country, 12.5, 40, 3);
    benchmark::DoNotOptimize(s);
  }
}
BENCHMARK(BM_FormatReportText);

// The computer player's battle-odds line, six fixed-point numbers.
void BM_FormatFixedPointLine(benchmark::State& state) {
  float a = 12.5f;
  for (auto _ : state) {
    // A changing argument gives each pass different text: 12.75 first, and a third digit before
    // the point from pass 350 (100.0).
    a += 0.25f;
    std::wstring s = vsk::format(" Liczenie kolumny : (%f * %f) / (%f * %f) + %f = %f (%i)", a, 1.25f, 7.75f, 0.8f,
                                 0.0f, a / 6.2f, 4);
    benchmark::DoNotOptimize(s);
  }
}
BENCHMARK(BM_FormatFixedPointLine);

}  // namespace
