// The number of units, fleets, convoys and commanders a saved game holds: a
// game at the most its reader takes plays on, saves and loads back, nothing
// brings one more into it (the computer's purchases, scripted events), and a
// file with one record more is refused naming the file.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "core/fatal.h"
#include "core/paths.h"
#include "core/test_files.h"
#include "core/text.h"
#include "events/events.h"
#include "game/game_fixture.h"
#include "game/save/saver.h"
#include "game/sim.h"
#include "support/europe1939.h"
#include "units/convoy.h"
#include "units/unit.h"
#include "world/country/commander.h"
#include "world/saved_counts.h"

namespace {

namespace fs = std::filesystem;
using vsk::test::LogCapture;

constexpr int kCountedGermany = 4;

// Units of the kind in Germany's reserve until the game holds the most a
// saved game keeps; they arrive in a thousand turns, so that the computer
// leaves them where they are.
void fillToTheBound(cGra& game, int kind) {
  for (int n = game.unitsHeld(kind); n < saved_count::ofUnitKind(kind).most; ++n) {
    if (kind == kUnitKindNaval) {
      auto* ship = new cJednostkaMorska();
      ship->id = game.takeNextNavalUnitId();
      ship->setName(L"Counted ship");
      ship->countryId = kCountedGermany;
      ship->setType(unit_type::kSubmarine);
      ship->hp = ship->maxHp = 5;
      ship->inReserve = true;
      ship->availableInTurns = 1000;
      game.navalReservePool.push_back(ship);
      continue;
    }
    cJednostka* unit = nullptr;
    if (kind == kUnitKindLand) {
      auto* land = new cJednostkaLadowa();
      land->id = game.takeNextLandUnitId();
      land->setType(unit_type::kInfantryDivision);
      unit = land;
    } else {
      auto* air = new cJednostkaLotnicza();
      air->id = game.takeNextAirUnitId();
      air->setType(unit_type::kFighter);
      unit = air;
    }
    unit->setName(L"Counted unit");
    unit->countryId = kCountedGermany;
    unit->level = 1;
    unit->strength = 5;
    unit->inReserve = true;
    unit->hexX = unit->hexY = -1;
    unit->availableInTurns = 1000;
    game.reservePool.push_back(unit);
  }
}

void fillCommanders(cGra& game) {
  int id = 0;
  for (const cCommander* c : game.commanders) id = std::max(id, c->id);
  while (!saved_count::kCommanders.reached(game.commanders.size())) {
    auto* c = new cCommander();
    c->reset();
    c->id = ++id;
    c->name = L"Counted commander";
    c->countryId = kCountedGermany;
    c->skill = 10;
    game.commanders.push_back(c);
  }
}

void clearLog() {
  const std::lock_guard lock(LogCapture::mutex());
  LogCapture::lines().clear();
}

// A game holding as many land, air and naval units as a saved game's
// readers take, Germany rich enough to buy more, plays two impulses, saved
// and loaded back after each: what it holds stays within the readers'
// bounds.
TEST(SavedCounts, AGameHoldingTheMostUnitsPlaysOnSavesAndLoadsBack) {
  vsk::test::EditableScenario s;
  LogCapture log;
  vsk::test::RecordingPresentation screen;
  sSimOptions options;
  options.scenario = vsk::test::europe1939Folder();
  options.seed = 1;
  options.impulses = 2;
  options.reloadEvery = 1;
  options.saveDir = s.dir.path() / "sim";
  int loads = 0;
  std::vector<int> held[3];
  options.onGameLoaded = [&](cGra& game) {
    if (loads++ == 0) {
      for (const int kind : {kUnitKindLand, kUnitKindAir, kUnitKindNaval}) fillToTheBound(game, kind);
      game.countries[kCountedGermany - 1]->productionPoints = 1e6;
    }
    for (const int kind : {kUnitKindLand, kUnitKindAir, kUnitKindNaval}) held[kind].push_back(game.unitsHeld(kind));
  };
  const sSimResult result = runSimulation(options);
  ASSERT_TRUE(result.ok) << vsk::toUtf8(result.error);
  EXPECT_GE(loads, 2);
  for (const int kind : {kUnitKindLand, kUnitKindAir, kUnitKindNaval}) {
    const sSavedCount& bound = saved_count::ofUnitKind(kind);
    SCOPED_TRACE(bound.what);
    ASSERT_GE(held[kind].size(), 2u);
    EXPECT_EQ(held[kind][0], bound.most);
    // Battles take a few; nothing adds one.
    for (const int n : held[kind]) EXPECT_TRUE(n <= bound.most && n > bound.most - 200) << n;
  }
}

// A save of the bundled scenario with one convoy, so that each file holds a
// record to copy.
void saveWithAConvoy(const fs::path& scenario, const fs::path& saved) {
  std::unique_ptr<cGra> game(loadGame({scenario, load_mode::kNewGame}));
  ASSERT_TRUE(game);
  sEventEffect convoy;
  convoy.method = L"Country.AddConvoy";
  convoy.line = 1;
  const double params[] = {2, 0, 10, 29, 49, 23, 60};
  std::copy(std::begin(params), std::end(params), convoy.params);
  convoy.execute();
  ASSERT_TRUE(game->saver->saveAll(saved));
}

const sSavedCount* const kCountedFiles[] = {&saved_count::kLandUnits, &saved_count::kAirUnits,
                                            &saved_count::kNavalUnits, &saved_count::kFleets,
                                            &saved_count::kConvoys,    &saved_count::kCommanders};

// The load of the save refused with a message holding each of `parts`.
void expectRefused(const fs::path& saved, const std::vector<std::string>& parts) {
  try {
    std::unique_ptr<cGra> game(loadGame({saved, load_mode::kSavedGame}));
    ADD_FAILURE() << "loaded";
  } catch (const vsk::FatalError& e) {
    const std::string message = vsk::toUtf8(e.message());
    for (const std::string& part : parts) EXPECT_NE(message.find(part), std::string::npos) << message;
  }
}

// A file of a save with one record past its bound is refused, naming the
// file, the line and the bound.
TEST(SavedCounts, AFileWithOneRecordPastItsBoundIsRefused) {
  vsk::test::EditableScenario s;
  LogCapture log;
  vsk::test::RecordingPresentation screen;
  vsk::FatalErrorsThrow throws;
  const fs::path saved = s.dir.path() / "saved", original = s.dir.path() / "original";
  saveWithAConvoy(s.scenario, original);
  fs::copy(original, saved, fs::copy_options::recursive);
  // The file grown to `records` records with copies of its first, each with
  // an ID of its own after the highest.
  const auto grow = [&](const char* file, int records) {
    std::string text = readFile(saved / file);
    std::vector<std::string> rows;
    int highest = 0;
    std::size_t start = 0;
    while (start < text.size()) {
      std::size_t end = text.find("\r\n", start);
      if (end == std::string::npos) end = text.size();
      const std::string line = text.substr(start, end - start);
      if (!line.empty() && line[0] != '#') {
        rows.push_back(line);
        highest = std::max(highest, std::stoi(line));
      }
      start = end + 2;
    }
    ASSERT_FALSE(rows.empty()) << file;
    const std::string tail = rows[0].substr(rows[0].find(';'));
    for (int n = static_cast<int>(rows.size()); n < records; ++n) text += "\r\n" + std::to_string(++highest) + tail;
    writeFile(saved / file, text);
  };
  for (const sSavedCount* bound : kCountedFiles) {
    SCOPED_TRACE(bound->file);
    grow(bound->file, bound->most + 1);
    expectRefused(saved, {std::string("ERROR: ") + bound->file + " line ",
                          "more than " + vsk::groupedThousands(bound->most) + " " + bound->what});
    fs::copy_file(original / bound->file, saved / bound->file, fs::copy_options::overwrite_existing);
  }
}

// A file larger than its bound of records can be is refused before it is
// read, naming the file.
TEST(SavedCounts, AFileLargerThanItsRecordsCanBeIsRefused) {
  vsk::test::EditableScenario s;
  LogCapture log;
  vsk::test::RecordingPresentation screen;
  vsk::FatalErrorsThrow throws;
  const fs::path saved = s.dir.path() / "saved", original = s.dir.path() / "original";
  saveWithAConvoy(s.scenario, original);
  fs::copy(original, saved, fs::copy_options::recursive);
  for (const sSavedCount* bound : kCountedFiles) {
    SCOPED_TRACE(bound->file);
    const std::size_t bytes = static_cast<std::size_t>(vsk::savedFileBound(bound->file));
    ASSERT_LT(bytes, vsk::kMaxDataFileSize);
    std::string text = readFile(original / bound->file);
    text.resize(bytes + 1, '#');
    writeFile(saved / bound->file, text);
    expectRefused(saved, {bound->file, "more than a game writes in it"});
    fs::copy_file(original / bound->file, saved / bound->file, fs::copy_options::overwrite_existing);
  }
}

// A country's own rules one byte past their bound end the load, as a unit
// file does: the country would otherwise play by the general rules, and the
// next save lose its own for good. At the bound the file is read.
TEST(SavedCounts, ACountryRulesFilePastItsBoundIsRefused) {
  vsk::test::EditableScenario s;
  LogCapture log;
  vsk::test::RecordingPresentation screen;
  vsk::FatalErrorsThrow throws;
  const fs::path saved = s.dir.path() / "saved";
  saveWithAConvoy(s.scenario, saved);
  const std::string rules = readFile(saved / "consts_Germany.ini");
  const std::size_t bound = static_cast<std::size_t>(vsk::savedFileBound("consts_Germany.ini"));
  ASSERT_LT(rules.size(), bound);
  const auto padded = [&](std::size_t bytes) {
    std::string text = rules + "\r\n";
    text.resize(bytes, ';');  // a comment to the end
    return text;
  };
  writeFile(saved / "consts_Germany.ini", padded(bound + 1));
  expectRefused(saved, {"consts_Germany.ini cannot be read", "the rules of Germany would be lost"});
  writeFile(saved / "consts_Germany.ini", padded(bound));
  std::unique_ptr<cGra> game(loadGame({saved, load_mode::kSavedGame}));
  EXPECT_TRUE(game->getCountry(4)->rules.modified);
}

// At the bound, every effect that brings a unit, a convoy or a commander
// into the game adds none and says why, naming its event; the game's counts
// stay at the bound.
TEST(SavedCounts, EffectsAtTheBoundAddNothingAndSaySo) {
  vsk::test::EditableScenario s;
  LogCapture log;
  vsk::test::RecordingPresentation screen;
  vsk::FatalErrorsThrow throws;
  std::unique_ptr<cGra> game(loadGame({s.scenario, load_mode::kNewGame}));
  ASSERT_TRUE(game);
  for (const int kind : {kUnitKindLand, kUnitKindAir, kUnitKindNaval}) fillToTheBound(*game, kind);
  fillCommanders(*game);
  const auto convoys = [&] {
    std::size_t total = 0;
    for (int c = 1; c <= static_cast<int>(game->countries.size()); ++c) total += game->convoys->getConvoys(c).size();
    return total;
  };
  for (std::size_t n = convoys(); !saved_count::kConvoys.reached(n); ++n)
    ASSERT_NE(game->convoys->addConvoy(2, 0, 10, 29, 49, 23, 60), -1);
  const auto counts = [&] {
    const std::size_t total = convoys();
    return std::vector<std::size_t>{static_cast<std::size_t>(game->unitsHeld(kUnitKindLand)),
                                    static_cast<std::size_t>(game->unitsHeld(kUnitKindAir)),
                                    static_cast<std::size_t>(game->unitsHeld(kUnitKindNaval)), game->fleets.size(),
                                    game->commanders.size(), total};
  };
  const std::vector<std::size_t> before = counts();
  struct Case {
    const wchar_t* method;
    std::vector<double> params;
    const char* says;
  };
  // The ranged ones as the effect table's samples call them.
  const auto sample = [](const wchar_t* method) { return findEffectMethod(method)->sample; };
  const Case cases[] = {
      {L"Hex.AddLandUnit", sample(L"Hex.AddLandUnit"), "20,000 land units"},
      {L"Hex.AddLandUnitWithExp", sample(L"Hex.AddLandUnitWithExp"), "20,000 land units"},
      {L"Hex.AddUnitAndPassControlOverHexIfEmpty", sample(L"Hex.AddLandUnitAndPassControlOverHexIfEmpty"),
       "20,000 land units"},
      {L"Hex.AddLandUnitAndPassControlOverHexIfEmpty", sample(L"Hex.AddLandUnitAndPassControlOverHexIfEmpty"),
       "20,000 land units"},
      {L"City.FirePartisans", sample(L"City.FirePartisans"), "20,000 land units"},
      {L"Hex.AddMulberry", {1, 24, 37}, "20,000 land units"},
      {L"Hex.AddAirUnit", sample(L"Hex.AddAirUnit"), "5,000 air units"},
      {L"Hex.AddNavalUnit", {1, 43}, "5,000 naval units"},
      {L"SeaNode.AddNavalUnit", {2, 1, 42, 4, 0}, "5,000 naval units"},
      {L"SeaNode.AddLandUnit", sample(L"SeaNode.AddLandUnit"), "20,000 land units"},
      {L"SeaNode.AddLandUnitWithDest", sample(L"SeaNode.AddLandUnitWithDest"), "20,000 land units"},
      {L"SeaNode.AddLandingLandUnit", sample(L"SeaNode.AddLandingLandUnit"), "20,000 land units"},
      {L"Commander.AddNew", sample(L"Commander.AddNew"), "2,000 commanders"},
      {L"Country.AddConvoy", {2, 0, 10, 29, 49, 23, 60}, "5,000 convoys"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(vsk::toUtf8(c.method));
    clearLog();
    sEventEffect e;
    e.method = c.method;
    e.line = 7;
    std::copy(c.params.begin(), c.params.end(), e.params);
    e.paramStrings[0] = L"One too many";
    e.execute();
    EXPECT_EQ(counts(), before);
    EXPECT_TRUE(log.contains(std::wstring(L"\"") + c.method + L"\" at line 7 skipped: the game holds " +
                             vsk::fromUtf8(c.says) + L", the most a saved game keeps"));
  }
  // A convoy, whoever sets it up, is refused at the convoys' bound.
  clearLog();
  EXPECT_EQ(game->convoys->addConvoy(2, 0, 10, 29, 49, 23, 60), -1);
  EXPECT_TRUE(log.contains(L"the most a saved game keeps"));
  EXPECT_EQ(counts(), before);
}

}  // namespace
