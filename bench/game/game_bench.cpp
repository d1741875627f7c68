// The game object's per-impulse and per-frame work: the turn order, the
// flying texts of a frame, the reports file and the score tally.
#include <benchmark/benchmark.h>

#include "core/fatal.h"
#include "core/services.h"
#include "game/flying_texts.h"
#include "game/gra.h"
#include "game/reports.h"
#include "support/drop_log.h"
#include "units/unit.h"
#include "world/country/country.h"

namespace {

struct QuietGame {
  QuietGame() {
    vsk::startCoreServices();
    vsk::setLogSink(&vsk::test::dropLogLine);
  }
  cGra game;
};

void addCountries(cGra& game, int n) {
  for (int i = 0; i < n; ++i) {
    auto* c = new cCountry();
    c->id = i + 1;
    c->name = L"C";
    c->alliance = i % 7;
    c->politicalStrength = (i * 37) % 100;
    game.countries.push_back(c);
  }
}

// One whole impulse: every country handed out once.
void BM_ImpulseTurnOrder(benchmark::State& state) {
  QuietGame q;
  addCountries(q.game, static_cast<int>(state.range(0)));
  for (auto _ : state) {
    for (cCountry* c : q.game.countries) c->finishedTurn = false;
    while (cCountry* c = q.game.temp.getNextCountry(q.game.countries)) c->finishedTurn = true;
  }
}
BENCHMARK(BM_ImpulseTurnOrder)->Arg(40);

// One frame's ageing of the texts in flight.
void BM_FlyingTextsFrame(benchmark::State& state) {
  QuietGame q;
  cFlyingTextManager& m = *q.game.flyingTexts;
  for (int i = 0; i < state.range(0); ++i) m.addText(L"Default", L"-12", nullptr, i, i, 0);
  for (auto _ : state) {
    m.update(0.0f);
    benchmark::DoNotOptimize(m.getCount());
  }
}
BENCHMARK(BM_FlyingTextsFrame)->Arg(50);

// Reading a long game's "reports.dat" from memory.
void BM_ReportsParse(benchmark::State& state) {
  QuietGame q;
  cReportsManager m;
  for (int i = 0; i < state.range(0); ++i) {
    sReport r;
    r.type = i % 40;
    r.country = i % 30;
    r.text = L"Land battle near Warsaw: the attacker lost 12.5, the defender 30.0 combat value.";
    m.appendStamped(r);
  }
  const std::string bytes = m.serialize();
  for (auto _ : state) {
    cReportsManager back;
    benchmark::DoNotOptimize(back.parse(bytes));
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * static_cast<std::int64_t>(bytes.size()));
}
BENCHMARK(BM_ReportsParse)->Arg(10000);

// The score of one country with a full order of battle.
void BM_CountryScore(benchmark::State& state) {
  QuietGame q;
  addCountries(q.game, 30);
  for (int i = 0; i < state.range(0); ++i) {
    auto* u = new cJednostkaLadowa();
    u->countryId = i % 30 + 1;
    u->strength = 50;
    q.game.landUnits.push_back(u);
  }
  for (auto _ : state) benchmark::DoNotOptimize(q.game.computeCountryScore(1));
}
BENCHMARK(BM_CountryScore)->Arg(3000);

}  // namespace
