// Whatever the game holds, it saves and loads back: country and commander
// values at the edges of their ranges, set by the scenario's files or by
// scripted effects, played through a month's end (income, upkeep, research,
// the country values, the units' effectiveness), saved and loaded back.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "core/fatal.h"
#include "core/test_files.h"
#include "core/text.h"
#include "events/events.h"
#include "game/actions.h"
#include "game/game_fixture.h"
#include "game/saver.h"
#include "support/europe1939.h"
#include "world/country/commander.h"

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

}  // namespace
