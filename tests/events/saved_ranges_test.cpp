// Whatever the game holds, it saves and loads back: country and commander
// values at the edges of their ranges, set by the scenario's files or by
// scripted effects, played through a month's end (income, upkeep, research,
// the country values, the units' effectiveness), saved and loaded back.
#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "core/fatal.h"
#include "core/test_files.h"
#include "core/text.h"
#include "events/events.h"
#include "game/actions.h"
#include "game/game_fixture.h"
#include "game/reports.h"
#include "game/save/saver.h"
#include "game/sim.h"
#include "support/europe1939.h"
#include "units/convoy.h"
#include "units/naval_rules.h"
#include "units/saved_unit_ranges.h"
#include "units/unit.h"
#include "units/unit_rules.h"
#include "world/city.h"
#include "world/country/commander.h"
#include "world/country/saved_ranges.h"

namespace {

namespace fs = std::filesystem;
using vsk::test::LogCapture;
using vsk::test::RecordingPresentation;

// The bundled scenario's copy, with the log, the screen and fatal errors
// that throw.
struct EdgeScenario : vsk::test::EditableScenario {
  LogCapture log;
  RecordingPresentation screen;
  vsk::FatalErrorsThrow throws;

  // Field `column` (1-based) of the record with ID `id` in a ';' file of
  // two header lines.
  void setField(const char* file, int id, int column, const std::string& value) {
    std::string text = readFile(scenario / file);
    std::size_t line = text.find("\r\n" + std::to_string(id) + ";");
    ASSERT_NE(line, std::string::npos) << file << " " << id;
    std::size_t start = line + 2;
    for (int k = 1; k < column; ++k) start = text.find(';', start) + 1;
    text.replace(start, text.find(';', start) - start, value);
    writeFile(scenario / file, text);
  }

  std::unique_ptr<cGra> load(const fs::path& folder, int mode) {
    try {
      return std::unique_ptr<cGra>(loadGame({folder, mode}));
    } catch (const vsk::FatalError& e) {
      ADD_FAILURE() << "the load was refused: " << vsk::toUtf8(e.message());
      return nullptr;
    }
  }
};

void runEffect(const wchar_t* method, std::vector<double> params, const wchar_t* text = L"") {
  sEventEffect e;
  e.method = method;
  e.line = 1;
  for (std::size_t i = 0; i < params.size(); ++i) e.params[i] = params[i];
  e.paramStrings[0] = text;
  e.execute();
}

// Every ranged value of the countries and commanders, in one list.
std::vector<double> rangedValues(const cGra& game) {
  std::vector<double> out;
  for (const cCountry* c : game.countries)
    forEachRangedField(*c, [&](const sSavedRange&, const auto& field) { out.push_back(saved_range::valueOf(field)); });
  for (const cCommander* k : game.commanders) {
    out.push_back(k->skill);
    out.push_back(k->experience);
  }
  return out;
}

constexpr int kUk = 1, kFrance = 2, kPoland = 3, kGermany = 4, kSoviets = 6, kItaly = 7, kSpain = 8;

TEST(SavedRanges, ValuesAtTheirEdgesPlayThroughAMonthAndLoadBack) {
  EdgeScenario s;
  struct Row {
    const char* what;
    std::function<void()> set;                // before the game loads: a file
    std::function<void(cGra&)> effect;        // on the loaded game
    std::function<void(const cGra&)> expect;  // after the reload
  };
  const auto country = [](const cGra& g, int id) -> const cCountry& { return *g.countries[id - 1]; };
  const Row rows[] = {
      {"production points at the file's limit, then an income",
       [&] { s.setField("countries.csv", kUk, 22, "1000000000.000000"); }, nullptr,
       [&](const cGra& g) { EXPECT_LE(country(g, kUk).productionPoints, 1e9); }},
      {"a war economy at the file's limit", [&] { s.setField("countries.csv", kSpain, 49, "1000000.000000"); },
       nullptr, [&](const cGra& g) { EXPECT_EQ(country(g, kSpain).warEconomy, 1e6f); }},
      {"six research investments at the top of an int",
       [&] {
         for (int column = 30; column <= 35; ++column) s.setField("countries.csv", kSoviets, column, "2147483647");
       },
       nullptr, [&](const cGra& g) { EXPECT_LE(country(g, kSoviets).techInvestment[kTechTanks], 3); }},
      {"diplomatic points and progress at the top of an int",
       [&] {
         s.setField("countries.csv", kItaly, 23, "2147483647");
         s.setField("countries.csv", kItaly, 36, "2147483647");
       },
       nullptr, [&](const cGra& g) { EXPECT_EQ(country(g, kItaly).diplomaticPoints, 1'000'000'000); }},
      {"a commander's skill and experience at the top of an int",
       [&] {
         s.setField("commanders.csv", 1, 5, "2147483647");
         s.setField("commanders.csv", 1, 6, "2147483647");
       },
       nullptr, [&](const cGra& g) { EXPECT_EQ(g.findCommanderById(1)->skill, 100); }},
      {"the production points changed and set by the top of an int", nullptr,
       [](cGra&) {
         runEffect(L"Country.ChangeProductionPoints", {kGermany, 2147483647});
         runEffect(L"Country.SetProductionPoints", {kFrance, 2147483647});
       },
       [&](const cGra& g) { EXPECT_LE(country(g, kFrance).productionPoints, 1e9); }},
      {"the war economy changed and set", nullptr,
       [](cGra&) {
         runEffect(L"Country.ChangeWarEconomy", {kGermany, 2147483647});
         runEffect(L"Country.SetWarEconomy", {kFrance, 2147483647});
       },
       [&](const cGra& g) { EXPECT_EQ(country(g, kGermany).warEconomy, 1e6f); }},
      {"the upkeep changed", nullptr, [](cGra&) { runEffect(L"Country.ChangeUpkeepCost", {kPoland, 2147483647}); },
       [&](const cGra& g) { EXPECT_EQ(country(g, kPoland).unitUpkeepModifier, 1e6f); }},
      {"an orientation and a zone of influence", nullptr,
       [](cGra&) {
         runEffect(L"Country.SetOrientation", {kUk, 2147483647});
         runEffect(L"Country.SetZoneOfInfluence", {kUk, 2147483647});
       },
       [&](const cGra& g) { EXPECT_LE(country(g, kUk).orientation, 5); }},
      {"a technology level, an investment and a progress", nullptr,
       [](cGra&) {
         runEffect(L"Country.SetTechLevel", {kGermany, kTechAircraft, 2147483647});
         runEffect(L"Country.SetTechInvestment", {kGermany, kTechNavy, 2147483647});
         runEffect(L"Country.SetTechResearchProgress", {kGermany, kTechSubmarines, 2147483647});
       },
       [&](const cGra& g) { EXPECT_EQ(country(g, kGermany).techLevel[kTechAircraft], 99); }},
      {"a commander's level set and a commander added", nullptr,
       [](cGra&) {
         runEffect(L"Commander.SetLevel", {2, 2147483647});
         runEffect(L"Commander.AddNew", {kGermany, 2147483647, 2147483647}, L"Hero");
       },
       [&](const cGra& g) { EXPECT_EQ(g.findCommanderById(2)->skill, 100); }},
  };
  for (const Row& r : rows)
    if (r.set) r.set();
  const fs::path saved = s.dir.path() / "A";
  std::vector<double> held;
  {
    auto game = s.load(s.scenario, load_mode::kNewGame);
    ASSERT_TRUE(game);
    for (const Row& r : rows)
      if (r.effect) r.effect(*game);
    // A month's end: income, upkeep, research, the country values and the
    // units' effectiveness with their commanders.
    for (cCountry* c : game->countries) {
      if (!c->isActive) continue;
      sReportTexts report;
      actions::collectProduction(*c, report);
      actions::payUpkeep(*c, report);
      actions::researchMonthly(*c, report);
    }
    actions::renewCountryValues(*game, true);
    actions::refreshUnits(*game);
    held = rangedValues(*game);
    ASSERT_TRUE(game->saver->saveAll(saved));
  }
  auto game = s.load(saved, load_mode::kSavedGame);
  ASSERT_TRUE(game);
  EXPECT_EQ(rangedValues(*game), held) << "what the game held comes back";
  for (const Row& r : rows) {
    SCOPED_TRACE(r.what);
    r.expect(*game);
  }
  const fs::path again = s.dir.path() / "B";
  ASSERT_TRUE(game->saver->saveAll(again));
  for (const char* file : {"countries.csv", "commanders.csv", "land_units.csv", "air_units.csv"})
    EXPECT_EQ(readFile(again / file), readFile(saved / file)) << file;
}

// The values a ranged parameter of an effect is tried at: a value set at
// its field's two ends, just past them and at the ends of an int; a change
// by the width of the range, just past it and by the ends of an int. Event
// files hold whole ints only.
std::vector<double> edgesOf(const sEventParamRange& p) {
  const sSavedRange& r = *p.range;
  const double width = r.hi - r.lo;
  std::vector<double> v = p.change ? std::vector<double>{width, -width, width + 1, -width - 1}
                                   : std::vector<double>{r.lo, r.hi, r.lo - 1, r.hi + 1};
  v.push_back(INT_MIN);
  v.push_back(INT_MAX);
  for (double& x : v) x = std::clamp(x, static_cast<double>(INT_MIN), static_cast<double>(INT_MAX));
  // -2147483647 is an event file's "not given".
  std::erase(v, kEventUnset);
  return v;
}

// Every effect of the effect table with a parameter that sets or changes a
// saved field, each such parameter at its edges (edgesOf), on the bundled
// scenario: the game then saves, loads back and saves the same files again.
// Walks the table, so an effect added later with a ranged parameter is
// tried here too.
TEST(SavedRanges, EveryRangedEffectParameterAtItsEdgesSavesAndLoadsBack) {
  EdgeScenario s;
  const fs::path saved = s.dir.path() / "A";
  int tried = 0;
  {
    auto game = s.load(s.scenario, load_mode::kNewGame);
    ASSERT_TRUE(game);
    for (const sEventMethodInfo& info : effectMethodTable()) {
      if (info.ranged.empty()) continue;
      SCOPED_TRACE(vsk::toUtf8(info.name));
      ASSERT_GE(info.sample.size(), static_cast<std::size_t>(info.params)) << "every ranged effect has a sample";
      for (const sEventParamRange& p : info.ranged)
        for (const double value : edgesOf(p)) {
          sEventEffect e;
          e.method = info.name;
          e.line = 1;
          std::copy(info.sample.begin(), info.sample.end(), e.params);
          e.params[p.param] = value;
          for (int t = 0; t < info.texts; ++t) e.paramStrings[t] = L"Edge";
          e.execute();
          ++tried;
        }
    }
    ASSERT_TRUE(game->saver->saveAll(saved));
  }
  EXPECT_GT(tried, 300);
  {
    const std::lock_guard lock(LogCapture::mutex());
    LogCapture::lines().clear();
  }
  // The load refuses nothing and brings nothing into range; a second round
  // trip saves the same files (the first recomputes what the units derive
  // from their commanders).
  const fs::path again = s.dir.path() / "B", third = s.dir.path() / "C";
  {
    auto game = s.load(saved, load_mode::kSavedGame);
    ASSERT_TRUE(game);
    ASSERT_TRUE(game->saver->saveAll(again));
  }
  for (const std::wstring& line : LogCapture::lines())
    EXPECT_FALSE(line.starts_with(L"WARNING") && line.find(L" line ") != std::wstring::npos) << vsk::toUtf8(line);
  auto game = s.load(again, load_mode::kSavedGame);
  ASSERT_TRUE(game);
  ASSERT_TRUE(game->saver->saveAll(third));
  for (const char* file : {"countries.csv", "commanders.csv", "cities.csv", "ai_data.csv", "land_units.csv",
                           "air_units.csv"})
    EXPECT_TRUE(readFile(third / file) == readFile(again / file)) << file;
}

// A game holding as many reports as a saved game's reader takes and a unit
// with the last ID plays two impulses, each saved and loaded back: the
// reports stay within the reader's limits (the oldest go) and the units
// bought meanwhile take IDs the reader takes.
TEST(SavedRanges, AGameAtTheReadersLimitsPlaysOnAndLoadsBack) {
  EdgeScenario s;
  sSimOptions options;
  options.scenario = vsk::test::europe1939Folder();
  options.seed = 1;
  options.impulses = 2;
  options.reloadEvery = 1;
  options.saveDir = s.dir.path() / "sim";
  int loads = 0;
  std::size_t reportsLoaded = 0;
  bool lastIdLoaded = false;
  options.onGameLoaded = [&](cGra& game) {
    if (loads++ > 0) {
      reportsLoaded = game.getReports().getReports().size();
      lastIdLoaded = std::any_of(game.reservePool.begin(), game.reservePool.end(),
                                 [](const cJednostka* u) { return u->id == unit_limits::kMaxId; });
      return;
    }
    game.getReports().clear();
    sReport report;
    report.type = sReport::kEventOutcome;
    report.country = kGermany;
    report.year = 1939;
    report.month = 9;
    report.day = 1;
    report.text = L"A report of the reader's limit";
    for (int i = 0; i < cReportsManager::kMaxReports; ++i) game.getReports().appendStamped(report);
    auto* unit = new cJednostkaLadowa();
    unit->id = unit_limits::kMaxId;
    unit->setName(L"The last ID");
    unit->countryId = kGermany;
    unit->setType(unit_type::kInfantryDivision);
    unit->level = 1;
    unit->strength = 10;
    unit->inReserve = true;
    unit->hexX = unit->hexY = -1;
    game.reservePool.push_back(unit);
    game.computeNextIds();
    // Past the last ID the next units take free ones, each its own.
    const int first = game.takeNextLandUnitId();
    const int second = game.takeNextLandUnitId();
    EXPECT_TRUE(first >= 1 && first < unit_limits::kMaxId) << first;
    EXPECT_TRUE(second >= 1 && second < unit_limits::kMaxId && second != first) << second;
    game.forEachIdInUse(game.landUnitIdCounter, [&](int id) { EXPECT_NE(id, first); });
  };
  const sSimResult result = runSimulation(options);
  ASSERT_TRUE(result.ok) << vsk::toUtf8(result.error);
  EXPECT_GE(loads, 2);
  EXPECT_GT(reportsLoaded, 190'000u);
  EXPECT_LE(reportsLoaded, static_cast<std::size_t>(cReportsManager::kMaxReports));
  EXPECT_TRUE(lastIdLoaded);
  EXPECT_TRUE(s.log.contains(L"the oldest"));
  EXPECT_FALSE(s.log.contains(L"without its reports"));
}

// Units and convoys the game makes from a country's rules (a rules file or
// an event's Country.SetConst may hold any int): a ship bought or added by
// an event at a strength past the ships' file, a build time below 0, a land
// unit and a supply convoy given a maximum supply past what land_units.csv
// and convoys.csv take.
// Each is held inside its file's range, and the game saves and loads back.
TEST(SavedRanges, WhatTheGameMakesFromItsRulesSavesAndLoadsBack) {
  EdgeScenario s;
  const fs::path saved = s.dir.path() / "A";
  {
    auto game = s.load(s.scenario, load_mode::kNewGame);
    ASSERT_TRUE(game);
    cCountry& uk = *game->countries[kUk - 1];
    uk.rules.setIntAt(naval_rules::maximumStrengthSlot(41), 5000);
    uk.rules.setIntAt(unit_rules::kMaximumSupply, 2147483647);
    uk.productionPoints = 1000;
    uk.rules.setFromText("UnitsBuildTime/UnitType41", "-3");
    const actions::Result bought =
        actions::purchase(*game, uk, actions::Purchase{.type = 41}, actions::Actor::kPlayer);
    ASSERT_TRUE(bought.done());
    game->navalReservePool.back()->name = L"Bought";
    // A land unit added with the country's maximum supply.
    runEffect(L"Hex.AddLandUnit", {-1, -1, kUk, 0, 1, 100}, L"Supplied");
    EXPECT_EQ(game->reservePool.back()->supplyLevel, 1'000'000'000);
    runEffect(L"Hex.AddNavalUnit", {kUk, 41}, L"Added");
    const cJednostkaMorska* last = game->navalReservePool.back();
    EXPECT_EQ(last->name, L"Added");
    EXPECT_EQ(last->maxHp, unit_limits::kMaxHp);
    EXPECT_EQ(last->hp, unit_limits::kMaxHp);
    // London to Portsmouth.
    cCity* london = game->map->getHex(25, 34)->city;
    cCity* portsmouth = game->map->getHex(23, 34)->city;
    ASSERT_TRUE(london && portsmouth);
    ASSERT_GT(game->getConvoys().addSupplyConvoy(london, portsmouth, kUk), 0);
    EXPECT_EQ(game->getConvoys().getConvoys(kUk).back()->value, 1'000'000'000);
    ASSERT_TRUE(game->saver->saveAll(saved));
  }
  auto game = s.load(saved, load_mode::kSavedGame);
  ASSERT_TRUE(game);
  const auto named = [&](const wchar_t* name) -> const cJednostkaMorska* {
    for (const cJednostkaMorska* ship : game->navalReservePool)
      if (ship->name == name) return ship;
    return nullptr;
  };
  ASSERT_TRUE(named(L"Bought"));
  EXPECT_EQ(named(L"Bought")->maxHp, unit_limits::kMaxHp);
  EXPECT_EQ(named(L"Bought")->availableInTurns, 0);
  ASSERT_TRUE(named(L"Added"));
  EXPECT_FALSE(s.log.contains(L"WARNING: naval_units.csv"));
  EXPECT_FALSE(s.log.contains(L"WARNING: land_units.csv"));
}

}  // namespace
