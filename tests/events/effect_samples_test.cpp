// Every effect of the effect table played once on the bundled scenario, as
// its own events call it: the game then saves, loads back and saves the same
// files again. The ranged effects carry their sample call in the table; the
// others have theirs here, and an effect added to the table without either
// fails the test.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "core/fatal.h"
#include "core/test_files.h"
#include "core/text.h"
#include "events/events.h"
#include "game/game_fixture.h"
#include "game/save/saver.h"
#include "support/europe1939.h"
#include "world/country/saved_ranges.h"

namespace {

namespace fs = std::filesystem;
using vsk::test::LogCapture;

struct sEffectSample {
  const wchar_t* name;
  std::vector<double> params;
  std::vector<std::wstring> texts = {};
};

// The calls of the effects without a ranged parameter, most as the
// scenario's own events make them (hexes, cities, nodes and units of the
// 1939 map).
const std::vector<sEffectSample>& unrangedSamples() {
  static const std::vector<sEffectSample> samples = {
      {L"Country.AnnexOtherCountry", {6, 19}},
      {L"Country.MoveAllUnitsOfKindToReserve", {2, 4}},
      {L"Unit.KillRandomNavalUnitOfKind", {41, 1}},
      {L"Country.SetAlliance", {7, 2}},
      {L"Flag.SetValue", {1000, 1}},
      {L"Flag.ChangeValue", {1031, 1}},
      {L"HexStripe.ChangeControllerAndOwner", {55, 32, 9, 6}},
      {L"HexStripe.ChangeControllerOwnerAndOriginalOwner", {59, 16, 5, 6}},
      {L"Country.ChangeTerritoryControllerOwnerAndOriginalOwner", {13, 4}},
      {L"Country.ChangeTerritoryController", {14, 4}},
      {L"Country.DeclareWarOnCountry", {6, 17}},
      {L"Country.UnFreezeAllUnits", {6}},
      {L"AI.AddInvasionTarget", {4, 36, 19, 1}},
      {L"Unit.Teleport", {29, 36, 25, 33}},
      {L"AI.SetMakesSeaInvasionsParameter", {7, 1}},
      {L"AI.RemoveDoNotAttackCity", {4, 65, 54}},
      {L"Unit.Unfreeze", {61, 21}},
      {L"Country.KillAllLandUnits", {14}},
      {L"Country.KillAllAirUnits", {2}},
      {L"Country.KillAllNavalUnits", {2}},
      {L"Country.ChangeOwnershipOfAllNavalUnits", {15, 1}},
      {L"Country.ChangeOwnershipOfAllAirUnits", {2, 1}},
      {L"Country.KillAllUnitsInReserve", {2}},
      {L"Country.SetActive", {14, 0}},
      {L"AI.AddCountryToPress", {6, 17}},
      {L"Hex.SetFortLevel", {18, 37, 3}},
      {L"Hex.AddRailroads", {94, 53}},
      {L"Hex.RemoveRailroads", {62, 37}},
      {L"Hex.KillUnit", {84, 36}},
      {L"Country.AddConvoy", {2, 0, 10, 29, 49, 23, 60}},
      {L"Country.RemoveConvoy", {2, 1, -1, -1, -1, -1}},
      {L"Hex.AddNavalUnit", {1, 43}, {L"Town Class Escorts"}},
      {L"SeaNode.AddNavalUnit", {2, 1, 42, 4, 0}, {L"Narvik Cruisers"}},
      {L"Port.SetSize", {58, 2}},
      {L"Port.ChangeSize", {87, 1}},
      {L"Hex.AddMulberry", {1, 24, 37}, {L"Mulberry B"}},
      {L"New.StartWinterArea", {58, 10, 90, 45, 1}},
      {L"New.EndWinterArea", {58, 10, 90, 45}},
      {L"New.StartMudArea", {58, 10, 90, 45, 1}},
      {L"New.EndMudArea", {58, 10, 90, 45}},
      {L"AI.AddExtraCityToGarrison", {4, 22, 36}},
      {L"AI.AddDoNotAttackCity", {4, 65, 54}},
      {L"AI.RemoveInvasionTarget", {4, 36, 19}},
      {L"AI.AddSeaZoneToPatrolList", {1, 1, 3}},
      {L"AI.RemoveSeaZoneFromPatrolList", {1, 3}},
      {L"Country.MakePeace", {17, 1}},
      {L"AI.AddPortForObligatoryInvasion", {4, 60, 64, 0}},
      {L"AI.RemovePortForObligatoryInvasion", {4, 60, 64}},
      {L"AI.TransportUnitsToFrontsBySea", {1, 1}},
      {L"Hex.ChangeFortLevel", {55, 55, 1}},
      {L"Country.SetOverrideNavalSupremacy", {1}},
      {L"Country.DamageRandomShipsInSeaZone", {4, 3, 0.2, 0.6}},
      {L"Country.ChangeMonthsToReachWarfareDoctrineLevel", {4, -2}},
      {L"Unit.Remove", {4, 0, -1}},
      {L"View.CenterAt", {24, 37}},
      {L"Country.SetConst", {1}, {L"SupplyLevels/MaximumSupply", L"55"}},
      {L"Country.ChangeConst", {4, 1}, {L"SupplyLevels/MaximumSupply"}},
      {L"Unit.KillNavalUnitByID", {3}},
  };
  return samples;
}

// The sample call of an effect: the table's own (an effect that gains a
// ranged parameter brings one), else the one above; null for an effect with
// neither.
std::unique_ptr<sEventEffect> sampleCall(const sEventMethodInfo& info) {
  auto e = std::make_unique<sEventEffect>();
  e->method = info.name;
  e->line = 1;
  if (!info.sample.empty()) {
    std::copy(info.sample.begin(), info.sample.end(), e->params);
    for (int t = 0; t < info.texts; ++t) e->paramStrings[t] = L"Sample";
    return e;
  }
  const auto& samples = unrangedSamples();
  const auto found = std::find_if(samples.begin(), samples.end(),
                                  [&](const sEffectSample& s) { return std::wstring_view(s.name) == info.name; });
  if (found == samples.end()) return nullptr;
  std::copy(found->params.begin(), found->params.end(), e->params);
  for (std::size_t t = 0; t < found->texts.size(); ++t) e->paramStrings[t] = found->texts[t];
  return e;
}

// The clock of the saves compared: Info.ini's save time would differ when a
// minute turns between them.
std::chrono::system_clock::time_point saveClock() { return std::chrono::system_clock::from_time_t(1800000000); }

std::map<std::string, std::string> savedFiles(const fs::path& folder) {
  std::map<std::string, std::string> out;
  for (const auto& entry : fs::directory_iterator(folder))
    if (entry.is_regular_file()) out[entry.path().filename().string()] = readFile(entry.path());
  return out;
}

TEST(EffectSamples, EveryEffectHasASampleCallOfItsShape) {
  for (const sEventMethodInfo& info : effectMethodTable()) {
    SCOPED_TRACE(vsk::toUtf8(info.name));
    const std::unique_ptr<sEventEffect> e = sampleCall(info);
    ASSERT_TRUE(e) << "an effect without a sample call: give it one in the table (ranged) or in unrangedSamples";
    EXPECT_TRUE(info.sample.empty() || info.sample.size() >= static_cast<std::size_t>(info.params));
  }
  for (const sEffectSample& s : unrangedSamples()) {
    const sEventMethodInfo* info = findEffectMethod(s.name);
    ASSERT_TRUE(info) << vsk::toUtf8(s.name) << " is no effect of the table";
    EXPECT_GE(s.params.size(), static_cast<std::size_t>(info->params)) << vsk::toUtf8(s.name);
    EXPECT_EQ(s.texts.size(), static_cast<std::size_t>(info->texts)) << vsk::toUtf8(s.name);
  }
}

// Each effect once, in the table's order, on one game: every sample is a
// call its effect takes (no event error), and what the effects made is
// saved, loaded and saved again byte for byte, twice.
TEST(EffectSamples, EveryEffectPlayedOnceSavesAndLoadsBackTwice) {
  vsk::test::EditableScenario s;
  LogCapture log;
  vsk::test::RecordingPresentation screen;
  vsk::FatalErrorsThrow throws;
  const auto load = [&](const fs::path& folder, int mode) -> std::unique_ptr<cGra> {
    try {
      return std::unique_ptr<cGra>(loadGame({folder, mode}));
    } catch (const vsk::FatalError& e) {
      ADD_FAILURE() << vsk::toUtf8(folder.filename().wstring()) << " was refused: " << vsk::toUtf8(e.message());
      return nullptr;
    }
  };
  const fs::path first = s.dir.path() / "A", second = s.dir.path() / "B", third = s.dir.path() / "C";
  {
    auto game = load(s.scenario, load_mode::kNewGame);
    ASSERT_TRUE(game);
    for (const sEventMethodInfo& info : effectMethodTable()) {
      const std::unique_ptr<sEventEffect> e = sampleCall(info);
      ASSERT_TRUE(e) << vsk::toUtf8(info.name);
      {
        const std::lock_guard lock(LogCapture::mutex());
        LogCapture::lines().clear();
      }
      e->execute();
      for (const std::wstring& line : LogCapture::lines())
        EXPECT_EQ(line.find(L"EVENT ERROR"), std::wstring::npos) << vsk::toUtf8(info.name) << ": " << vsk::toUtf8(line);
    }
    ASSERT_TRUE(game->saver->saveAll(first));
  }
  {
    const std::lock_guard lock(LogCapture::mutex());
    LogCapture::lines().clear();
  }
  {
    auto game = load(first, load_mode::kSavedGame);
    ASSERT_TRUE(game);
    game->saver->clock = saveClock;
    ASSERT_TRUE(game->saver->saveAll(second));
  }
  // The reader brings nothing the effects made into its range.
  for (const std::wstring& line : LogCapture::lines())
    EXPECT_FALSE(line.starts_with(L"WARNING") && line.find(L" line ") != std::wstring::npos) << vsk::toUtf8(line);
  auto game = load(second, load_mode::kSavedGame);
  ASSERT_TRUE(game);
  game->saver->clock = saveClock;
  ASSERT_TRUE(game->saver->saveAll(third));
  const auto again = savedFiles(second), last = savedFiles(third);
  EXPECT_EQ(again.size(), last.size());
  for (const auto& [name, bytes] : again) {
    const auto other = last.find(name);
    ASSERT_NE(other, last.end()) << name;
    EXPECT_TRUE(bytes == other->second) << name << " differs after its second load";
  }
}

// A name longer than a record keeps is cut where the reader cuts it, with a
// warning naming the effect, so the game saved, loaded and saved again
// gives the same bytes; a harbour's months from a rule set past any game's
// are held where its file takes them.
TEST(EffectSamples, LongNamesAndRulesAreHeldWhereTheFilesKeepThem) {
  vsk::test::EditableScenario s;
  LogCapture log;
  vsk::test::RecordingPresentation screen;
  vsk::FatalErrorsThrow throws;
  const std::wstring name = std::wstring(140, L'N') + L"tail";
  const wchar_t* const named[] = {L"Hex.AddNavalUnit", L"Hex.AddAirUnit", L"Hex.AddLandUnit", L"Hex.AddMulberry",
                                  L"Commander.AddNew"};
  const fs::path first = s.dir.path() / "A", second = s.dir.path() / "B";
  {
    auto game = std::unique_ptr<cGra>(loadGame({s.scenario, load_mode::kNewGame}));
    ASSERT_TRUE(game);
    sEventEffect rule;
    rule.method = L"Country.SetConst";
    rule.params[0] = 1;
    rule.paramStrings[0] = L"Mulberry/MonthsRunning";
    rule.paramStrings[1] = L"2147483647";
    rule.execute();
    for (const wchar_t* method : named) {
      SCOPED_TRACE(vsk::toUtf8(method));
      std::unique_ptr<sEventEffect> e = sampleCall(*findEffectMethod(method));
      e->paramStrings[0] = name;
      e->execute();
      EXPECT_TRUE(log.contains(vsk::format(L"effect \"%s\" at line 1 gives a name of 144 characters, more than 99; "
                                           L"the first 99 kept",
                                           method)));
    }
    EXPECT_TRUE(log.contains(L"makes a harbour of 2147483647 months (Mulberry/MonthsRunning), outside "
                             L"-1000000000..1000000000; 1000000000 used"));
    game->saver->clock = saveClock;
    ASSERT_TRUE(game->saver->saveAll(first));
  }
  auto game = std::unique_ptr<cGra>(loadGame({first, load_mode::kSavedGame}));
  ASSERT_TRUE(game);
  game->saver->clock = saveClock;
  ASSERT_TRUE(game->saver->saveAll(second));
  const auto before = savedFiles(first), after = savedFiles(second);
  ASSERT_EQ(before.size(), after.size());
  for (const auto& [file, bytes] : before) EXPECT_TRUE(bytes == after.at(file)) << file << " differs after a load";
  for (const char* file : {"naval_units.csv", "air_units.csv", "land_units.csv", "commanders.csv"}) {
    const std::string& text = before.at(file);
    EXPECT_NE(text.find(std::string(99, 'N') + ";"), std::string::npos) << file << " lacks the name cut at 99";
    EXPECT_EQ(text.find(std::string(100, 'N')), std::string::npos) << file;
  }
}

// The hostile calls of an effect: its sample call with each parameter in
// turn at the values of its kind (a ranged field's edges and beyond, an ID
// or a hex that names nothing, a city that is no port, the int range's
// ends), each text 100,000 characters long, and the sample itself 300 times.
std::vector<std::unique_ptr<sEventEffect>> hostileCalls(const sEventMethodInfo& info) {
  std::vector<std::unique_ptr<sEventEffect>> out;
  const auto variant = [&](int param, double value, int rowParam = -1, double row = 0) {
    auto e = sampleCall(info);
    e->params[param] = value;
    if (rowParam >= 0) e->params[rowParam] = row;
    out.push_back(std::move(e));
  };
  for (int p = 0; p < info.params; ++p)
    for (const double v : {-2147483648.0, 2147483647.0}) variant(p, v);
  for (const sEventParamRange& r : info.ranged)
    for (const double v : {r.range->lo, r.range->hi, r.range->lo - 1, r.range->hi + 1, -1e12, 1e12}) variant(r.param, v);
  for (const sEventParamRef& r : info.refs) {
    switch (r.kind) {
      case eSavedRef::kCountry:
        for (const double v : {0.0, 99.0}) variant(r.param, v);
        break;
      case eSavedRef::kSeaNode:
        for (const double v : {0.0, 9999.0}) variant(r.param, v);
        break;
      default:
        // Outside the map; Berlin, a city that is no port; open land.
        for (const auto& [x, y] : {std::pair{-1.0, -1.0}, {9999.0, 9999.0}, {42.0, 34.0}, {40.0, 30.0}})
          variant(r.param, x, r.param + 1, y);
        break;
    }
  }
  if (info.texts > 0) {
    auto e = sampleCall(info);
    for (int t = 0; t < info.texts; ++t) e->paramStrings[t] = std::wstring(100000, L'W');
    out.push_back(std::move(e));
  }
  for (int k = 0; k < 300; ++k) out.push_back(sampleCall(info));
  return out;
}

// Each effect of the table played with hostile values of every kind its
// parameters have, with a save after each effect that the game's own
// loader must take back (the next effect plays on the game loaded): no path
// of an effect makes a save the game cannot load.
TEST(EffectSamples, EveryEffectWithHostileValuesLeavesALoadableSave) {
  vsk::test::EditableScenario s;
  LogCapture log;
  vsk::test::RecordingPresentation screen;
  vsk::FatalErrorsThrow throws;
  auto game = std::unique_ptr<cGra>(loadGame({s.scenario, load_mode::kNewGame}));
  ASSERT_TRUE(game);
  int n = 0;
  for (const sEventMethodInfo& info : effectMethodTable()) {
    SCOPED_TRACE(vsk::toUtf8(info.name));
    for (const std::unique_ptr<sEventEffect>& e : hostileCalls(info)) e->execute();
    {
      const std::lock_guard lock(LogCapture::mutex());
      LogCapture::lines().clear();
    }
    const fs::path folder = s.dir.path() / ("save" + std::to_string(n++ % 2));
    fs::remove_all(folder);
    ASSERT_TRUE(game->saver->saveAll(folder));
    game.reset();
    try {
      game.reset(loadGame({folder, load_mode::kSavedGame}));
    } catch (const vsk::FatalError& e) {
      FAIL() << "the save after it was refused: " << vsk::toUtf8(e.message());
    }
    ASSERT_TRUE(game);
  }
}

}  // namespace
