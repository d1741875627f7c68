// The scripted events' load and check: 1,000 generated events read from XML,
// validated and built; an event check over them with 20 firings.
#include <benchmark/benchmark.h>

#include <string>

#include "core/fatal.h"
#include "core/services.h"
#include "events/events.h"
#include "game/gra.h"
#include "game/reports.h"
#include "support/drop_log.h"
#include "world/country/country.h"

namespace {

// 1,000 events over 10 countries, each with a date range, an AND of two flag
// tests and an OR, and two options of two effects. Events whose ID is a
// multiple of 50 are due (20 of them) and set their own flag when they fire.
std::string generatedEvents() {
  std::string xml = "<events>\n";
  for (int id = 0; id < 1000; ++id) {
    const bool due = id % 50 == 0;
    // Flags 100 to 1099, one for each event, stay clear of flag 1, which the second test reads and
    // no effect writes. While flag 1 is 0, "equals 0" holds for the due events and "greater than
    // 0" fails for the other 980.
    const std::string flag = std::to_string(100 + id);
    // Country ids run from 1 to 10, matching those EventsGame creates. A due id is a multiple of
    // 50, so id % 10 is 0 and all 20 due events belong to country 1.
    xml += "<event eventID=\"" + std::to_string(id) + "\" countryID=\"" + std::to_string(1 + id % 10) +
           "\" visibleByPlayer=\"1\" oneTimeChecking=\"0\">\n<title>Event " + std::to_string(id) +
           "</title><description>Text</description>\n"
           "<beginDate day=\"1\" month=\"9\" year=\"1939\"/><endDate day=\"1\" month=\"5\" year=\"1945\"/>\n"
           "<condition><and>\n"
           "<expression><leftOperand method=\"Flag.GetValue\" param0=\"" + flag +
           "\"/><operator value=\"equals\"/><rightOperand constValue=\"0\"/></expression>\n"
           "<expression><leftOperand method=\"Flag.GetValue\" param0=\"1\"/><operator value=\"" +
           (due ? "equals" : "greater") +
           "\"/><rightOperand constValue=\"0\"/></expression>\n"
           "<or><expression><leftOperand method=\"Country.IsActive\" param0=\"1\"/><operator value=\"equals\"/>"
           "<rightOperand constValue=\"1\"/></expression></or>\n"
           "</and></condition>\n<options>\n"
           "<option optionID=\"1\" chanceAI=\"50\"><description>Yes</description><effects>"
           "<effect method=\"Flag.SetValue\" param0=\"" + flag + "\" param1=\"1\"/>"
           "<effect method=\"Country.ChangeDiplomaticPoints\" param0=\"1\" param1=\"5\"/></effects></option>\n"
           "<option optionID=\"2\" chanceAI=\"50\"><description>No</description><effects>"
           "<effect method=\"Flag.SetValue\" param0=\"" + flag + "\" param1=\"2\"/>"
           "<effect method=\"Country.ChangeProductionPoints\" param0=\"1\" param1=\"5\"/></effects></option>\n"
           "</options></event>\n";
  }
  return xml + "</events>\n";
}

// A game with just ten countries and the events installed, enough for the ids the generated XML
// names. As a member, game is constructed before the constructor's body starts the core services.
struct EventsGame {
  EventsGame() {
    vsk::startCoreServices();
    vsk::setLogSink(&vsk::test::dropLogLine);
    for (int i = 1; i <= 10; ++i) {
      auto* c = new cCountry();
      c->id = i;
      c->name = L"C";
      game.countries.push_back(c);
    }
    installEvents(game);
  }
  // The body of the destructor runs before game is destroyed, so the log sink is already reset by
  // then.
  ~EventsGame() { vsk::setLogSink(nullptr); }
  cGra game;
};

void BM_LoadAndValidate1000Events(benchmark::State& state) {
  EventsGame g;
  // Built once outside the loop, so joining the strings is not timed.
  const std::string xml = generatedEvents();
  for (auto _ : state) {
    g.game.events->loadEventFilesFromList("");
    g.game.events->addDocument("bench.xml", xml);
    // The order matters: the document is added first, then validated, and only then turned into
    // events.
    g.game.events->validateEvents();
    g.game.events->loadEventsFromDom();
    benchmark::DoNotOptimize(g.game.events->getEvents().size());
  }
}
BENCHMARK(BM_LoadAndValidate1000Events)->Unit(benchmark::kMillisecond);

void BM_CheckWith20Firings(benchmark::State& state) {
  EventsGame g;
  g.game.events->addDocument("bench.xml", generatedEvents());
  g.game.events->validateEvents();
  g.game.events->loadEventsFromDom();
  for (auto _ : state) {
    state.PauseTiming();
    // A fired event leaves its own flag at 1 or 2, and its first test needs 0. Without this reset
    // the 20 events would be due in the first pass only. The points their options change may pile
    // up, as no condition reads them.
    std::fill(g.game.eventFlags.begin(), g.game.eventFlags.end(), 0);
    // Emptied outside the timing so that reports from earlier passes do not pile up.
    g.game.getReports().clear();
    state.ResumeTiming();
    g.game.checkEvents();
  }
}
BENCHMARK(BM_CheckWith20Firings)->Unit(benchmark::kMillisecond);

}  // namespace
