#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <set>
#include <string>
#include <vector>

#include "core/fatal.h"
#include "core/ini.h"
#include "core/log.h"
#include "rules/const_names.h"
#include "rules/consts.h"
#include "rules/log_capture.h"
#include "rules/rules_files.h"

namespace {

using rules_test::bundledGlobal;
using rules_test::bundledWith;
using rules_test::TempFolder;

std::set<int> slotRanges(std::initializer_list<std::pair<int, int>> ranges) {
  std::set<int> s;
  for (auto [a, b] : ranges)
    for (int i = a; i <= b; ++i) s.insert(i);
  return s;
}

TEST(RulesLoader, EmptyGlobalFileReportsExactlyTheUnreachedSlotsAndIsFatal) {
  TempFolder dir;
  dir.write("consts.ini", "");
  cConsts c;
  cConsts::LoadReport report;
  LogCapture log;
  ASSERT_TRUE(c.loadWithReport(dir.pattern(), nullptr, c, report));
  const std::set<int> expected =
      slotRanges({{13, 158}, {160, 256}, {269, 382}, {400, 407}, {470, 519}, {521, 570}, {572, 621}, {744, 780},
                  {791, 820}, {888, 893}, {1110, 1121}, {1238, 1247}, {1331, 1343}, {1366, 1615}, {1617, 1619},
                  {1633, 1637}});
  EXPECT_EQ(expected.size(), 881u);
  EXPECT_EQ(std::set<int>(report.unfilledSlots.begin(), report.unfilledSlots.end()), expected);
  EXPECT_TRUE(log.contains(
      L"ERROR: Uninitialized constant of MovementPointsForLandUnitOnWarfareLevels/UnitType0[1] on offset 13"));
  EXPECT_TRUE(log.contains(L"ERROR: Uninitialized constant of PossibleUnitUpgrade_Land/UnitType0 on offset 1331"));
  EXPECT_TRUE(log.contains(
      L"ERROR: Uninitialized constant of LandCombatAttackerModifiers/NoPanzersVsPanzers on offset 244"));

  // Defaults of the global mode reach the slots they name.
  EXPECT_EQ(c.intAt(1), 4);
  EXPECT_FLOAT_EQ(c.floatAt(267), 0.2f);
  EXPECT_EQ(c.intAt(1104), 5);
  EXPECT_EQ(c.intAt(1109), 35);
  EXPECT_EQ(c.intAt(1212), 2500);
  EXPECT_EQ(c.intAt(726), 100);
  EXPECT_FLOAT_EQ(c.floatAt(1269), 666.0f);
  EXPECT_EQ(c.intAt(1653), 5);
  EXPECT_EQ(c.intAt(1654), 1);
  EXPECT_EQ(c.intAt(1655), 2);
  EXPECT_EQ(c.intAt(1656), -1);
  for (int b = 0; b < 49; ++b) EXPECT_EQ(c.flagByte(b), 0) << b;

  vsk::FatalErrorsThrow fatalThrows;
  cConsts again;
  try {
    again.load(dir.pattern(), nullptr, again);
    FAIL() << "an incomplete global rules file must end the game";
  } catch (const vsk::FatalError& e) {
    EXPECT_EQ(e.exitCode(), 1);
  }
}

TEST(RulesLoader, MissingGlobalFileIsFatal) {
  TempFolder dir;
  cConsts c;
  cConsts::LoadReport report;
  LogCapture log;
  EXPECT_FALSE(c.loadWithReport(dir.pattern(), nullptr, c, report));
  EXPECT_TRUE(log.contains(L"ERROR unable to open consts.ini"));
  EXPECT_TRUE(c.sameSlots(cConsts()));

  vsk::FatalErrorsThrow fatalThrows;
  EXPECT_THROW(c.load(dir.pattern(), nullptr, c), vsk::FatalError);
}

TEST(RulesLoader, BundledRulesFillEverySlot) {
  const cConsts& g = bundledGlobal();
  for (int s = 1; s <= 1651; ++s) ASSERT_NE(g.bitsAt(s), cConsts::kMarker) << "slot " << s;
  EXPECT_EQ(g.intAt(857), 10);  // the largest naval strength
  EXPECT_EQ(g.supplyPerformance(1, 0), 100);
  EXPECT_EQ(g.supplyPerformance(2, 0), -4);
  EXPECT_EQ(g.supplyPerformance(3, 0), 50);
  EXPECT_EQ(g.supplyPerformance(0, 50), 100);
  EXPECT_FLOAT_EQ(g.floatAt(254), g.floatAt(268));  // one key fills both
  EXPECT_FLOAT_EQ(g.floatAt(244), g.floatAt(255));
  EXPECT_TRUE(g.canUpgradeLand(0, 2));
  EXPECT_FALSE(g.canUpgradeLand(0, 0));
}

// Values read as per cents: a fraction written in their place (0.1 for ten
// per cent) leaves the rule without weight, as the bundled forts, trenches
// and shore bombardments once were. A penalty per level, times its levels,
// may not take the whole attack or strike; a modifier lies between a quarter
// and four times the result.
TEST(RulesLoader, BundledPerCentValuesAreNoFractions) {
  cConsts g = bundledGlobal();
  struct Case {
    std::string key;
    float least;
    float most;  // for the value times its levels
    int levels;
  };
  const auto value = [&](const std::string& key) {
    const auto ref = g.find(key);
    if (!ref) return std::nanf("");
    return ref->type == cConsts::kFloat ? ref->slot.getFloat() : static_cast<float>(ref->slot.getInt());
  };
  // A missing key reads as no number; its level count then fails below.
  const float trenchLevels = value("Trenches/MaximumTrenchBonus");
  std::vector<Case> cases = {
      {"LandCombatAttackerModifiers/PercentagePenaltyForEachFortLevel", 5.0f, 100.0f, 5},
      {"AirStrikeEffectivenessModifiers/PercentagePenaltyForEachFortLevel", 5.0f, 100.0f, 5},
      {"Trenches/TrenchBonusMultiplier", 1.0f, 99.0f,
       std::isfinite(trenchLevels) && std::fabs(trenchLevels) < 1000.0f ? static_cast<int>(trenchLevels) : 0},
  };
  for (int level = 1; level <= 5; ++level) {
    const std::string element = "[" + std::to_string(level) + "]";
    cases.push_back({"ShoreBombardment/EffectivityModifierOnLevels" + element, 25.0f, 400.0f, 1});
    cases.push_back({"StrategicBombardment/BomberModifierOnLevels" + element, 25.0f, 400.0f, 1});
    cases.push_back({"AirStrikeEffectivenessModifiers/AttackerLevel" + std::to_string(level), 25.0f, 400.0f, 1});
  }
  // The air strike's other factors, each a per cent of the strike.
  for (const char* terrain : {"Plain", "Forest", "Rough", "Swamp", "Hills", "Mountain", "Desert", "City"})
    cases.push_back({std::string("AirStrikeEffectivenessModifiers/DefenderTerrain") + terrain, 25.0f, 400.0f, 1});
  for (const char* weather : {"Clear", "Snow", "Mud"})
    cases.push_back({std::string("AirStrikeEffectivenessModifiers/Weather") + weather, 25.0f, 400.0f, 1});
  for (int supply = 5; supply <= 50; supply += 5)
    cases.push_back({"UnitsPerformanceInRelationsToSupplyAt" + std::to_string(supply) + "/AirStrikeModifier", 25.0f,
                     400.0f, 1});
  // Shares of a whole: a city's production lost to a bombing by die, the
  // least strength an air strike leaves a land unit, the least health an
  // interception leaves a carrier, the chances of a strike on a sea zone.
  for (int die = 1; die <= 6; ++die)
    cases.push_back({"StrategicBombardment/StrengthLostPercentageForDiceRolls[" + std::to_string(die) + "]", 1.0f,
                     100.0f, 1});
  cases.push_back({"AirStrike/MinLandUnitBaseStrengthAfterAirStrike", 1.0f, 99.0f, 1});
  cases.push_back({"CarrierAirStrike/MinimumHealthPercentage", 1.0f, 99.0f, 1});
  cases.push_back({"SeaZoneStrike/ChanceForDoubleLosses", 1.0f, 100.0f, 1});
  for (const Case& c : cases) {
    SCOPED_TRACE(c.key);
    const float v = value(c.key);
    ASSERT_GE(c.levels, 1);
    EXPECT_GE(v, c.least);
    EXPECT_LE(v * static_cast<float>(c.levels), c.most);
  }
}

// The air strike's column is the defender's standing (its level less a point
// for each 20 strength it lacks: 1 for a green or battered unit, 5 for a
// veteran at full strength), and the air-combat column is the advantage of the
// side that takes the attacker's losses. Along its column a strike table
// written the other way round lets the weakest units fire hardest at the
// bombers, as the bundled one once did (a level-1 corps took 3 of a bomber's
// 10 strength points a strike, a veteran none).
TEST(RulesLoader, BundledStrikeTablesRunWithTheirColumns) {
  cConsts g = bundledGlobal();
  const auto value = [&](const std::string& key) {
    const auto ref = g.find(key);
    if (!ref) return std::nanf("");
    return ref->type == cConsts::kFloat ? ref->slot.getFloat() : static_cast<float>(ref->slot.getInt());
  };
  struct Case {
    std::string table;  // the key before its column
    int first, last;
    int rises;  // +1: no entry falls as the column rises; -1: none rises
  };
  const std::vector<Case> cases = {
      {"CRTInAirStrikeForDiceRolls/AttackerLossesColumn", 1, 5, +1},
      {"CRTInAirStrikeForDiceRolls/DefenderEffectivenessLossesColumn", 1, 5, -1},
      {"CRTAttackerLossesInAirCombatForDiceRolls/Column", -4, 4, -1},
      {"CRTDefenderLossesInAirCombatForDiceRolls/Column", -4, 4, +1},
  };
  for (const Case& c : cases) {
    const auto at = [&](int column, int die) {
      return value(c.table + std::to_string(column) + "[" + std::to_string(die) + "]");
    };
    float firstSum = 0, lastSum = 0;
    for (int die = 1; die <= 6; ++die) {
      firstSum += at(c.first, die);
      lastSum += at(c.last, die);
      for (int column = c.first; column < c.last; ++column) {
        SCOPED_TRACE(c.table + std::to_string(column) + " die " + std::to_string(die));
        EXPECT_GE(static_cast<float>(c.rises) * (at(column + 1, die) - at(column, die)), 0.0f);
      }
    }
    EXPECT_GT(static_cast<float>(c.rises) * (lastSum - firstSum), 0.0f) << c.table;
  }
}

TEST(RulesLoader, BundledRulesNameEveryKeyTheLoaderReads) {
  // The bundled file relies on no default: every key of the key table (an
  // array as one list key) and every rules-file key outside it is present.
  cIniFile ini;
  ASSERT_TRUE(ini.load(vsk::widePath(rules_test::bundledFolder() / "consts.ini")));
  ini.setAutoCreate(false);
  for (const sConstKeyInfo& k : constKeyTable()) {
    const std::string key = k.name.substr(0, k.name.rfind('[') == std::string::npos ? k.name.size() : k.name.rfind('['));
    EXPECT_TRUE(ini.hasKey(key)) << key;
  }
  for (const sFileKeyInfo& f : constFileKeys()) EXPECT_TRUE(ini.hasKey(f.key)) << f.key;
}

struct FormCase {
  const char* what;
  std::string extra;
  std::function<void(const cConsts& loaded, const cConsts& bundled, const LogCapture& log)> check;
};

std::string repeated(const char* element, int count) {
  std::string s;
  for (int i = 0; i < count; ++i) s += std::string(i ? ";" : "") + element;
  return s;
}

TEST(RulesLoader, ValueFormsOfTheGlobalFile) {
  const std::vector<FormCase> cases = {
      {"exactly-6 list with seven elements is refused",
       "[MovementPointsForLandUnitOnWarfareLevels]\r\nUnitType0 = 1;2;3;4;5;6;7",
       [](const cConsts& c, const cConsts&, const LogCapture&) {
         for (int k = 0; k < 6; ++k) EXPECT_EQ(c.bitsAt(13 + 7 * k), cConsts::kMarker);
       }},
      {"empty elements are skipped", "[MovementPointsForLandUnitOnWarfareLevels]\r\nUnitType0 = ;1;2;;3;4;5;6;",
       [](const cConsts& c, const cConsts&, const LogCapture&) {
         for (int k = 0; k < 6; ++k) EXPECT_EQ(c.intAt(13 + 7 * k), k + 1);
       }},
      {"at-least-5 list of six takes the first five",
       "[UnitComposition]\r\nKilledPartOnStrengthDecrease = 0.1;0.2;0.3;0.4;0.5;0.6",
       [](const cConsts& c, const cConsts&, const LogCapture&) {
         for (int k = 0; k < 5; ++k) EXPECT_FLOAT_EQ(c.floatAt(1633 + k), 0.1f * (k + 1));
       }},
      {"at-least-5 list of four is refused", "[UnitComposition]\r\nKilledPartOnStrengthDecrease = 0.1;0.2;0.3;0.4",
       [](const cConsts& c, const cConsts&, const LogCapture&) {
         for (int k = 0; k < 5; ++k) EXPECT_EQ(c.bitsAt(1633 + k), cConsts::kMarker);
       }},
      {"up-to-5 list over its presets", "[CRTInAirStrikeForDiceRolls]\r\nDefenderLossesLevelModSmall = 1;2",
       [](const cConsts& c, const cConsts&, const LogCapture&) {
         const int want[5] = {1, 2, 20, 40, 80};
         for (int k = 0; k < 5; ++k) EXPECT_EQ(c.intAt(781 + k), want[k]);
       }},
      {"first-6 list shorter than six fills only its own elements",
       "[CRTInAirStrikeForDiceRolls]\r\nAttackerLossesColumn1 = 9;8",
       [](const cConsts& c, const cConsts&, const LogCapture&) {
         EXPECT_EQ(c.intAt(791), 9);
         EXPECT_EQ(c.intAt(796), 8);
         for (int k = 2; k < 6; ++k) EXPECT_EQ(c.bitsAt(791 + 5 * k), cConsts::kMarker);
       }},
      {"lists far longer than any buffer",
       "[CRTInAirStrikeForDiceRolls]\r\nDefenderEffectivenessLossesColumn1 = " + repeated("7", 3000) +
           "\r\n[CRTDefenderLossesInLandCombatForDiceRolls]\r\nOdds1to1 = " + repeated("99.5", 3000),
       [](const cConsts& c, const cConsts&, const LogCapture&) {
         for (int k = 0; k < 6; ++k) EXPECT_EQ(c.intAt(750 + k), 7);
         for (int k = 0; k < 6; ++k) EXPECT_EQ(c.bitsAt(160 + 7 * k), cConsts::kMarker);
       }},
      {"identity upgrade is logged and stored as 0", "[PossibleUnitUpgrade_Land]\r\nUnitType2 = 0;0;1;0;0;0;0",
       [](const cConsts& c, const cConsts&, const LogCapture& log) {
         EXPECT_FALSE(c.canUpgradeLand(2, 2));
         EXPECT_TRUE(log.contains(
             L"ERROR: invalid value of PossibleUnitUpgrade_Land in const file of '(null)', identity upgrade"));
       }},
      {"non-boolean upgrade element", "[PossibleUnitUpgrade_Land]\r\nUnitType2 = 0;2;0;0;0;0;0",
       [](const cConsts& c, const cConsts&, const LogCapture& log) {
         EXPECT_FALSE(c.canUpgradeLand(2, 1));
         EXPECT_TRUE(log.contains(
             L"Warning: invalid value of PossibleUnitUpgrade_Land in const file of '(null)', non-boolean value 2"));
       }},
      {"short upgrade list leaves the rest of its flags at 0", "[PossibleUnitUpgrade_Land]\r\nUnitType0 = 1",
       [](const cConsts& c, const cConsts&, const LogCapture&) {
         EXPECT_TRUE(c.canUpgradeLand(0, 0) == false);
         for (int t = 1; t < 7; ++t) EXPECT_FALSE(c.canUpgradeLand(0, t)) << t;
       }},
      {"int-as-float and float-as-int keys",
       "[Weather]\r\nWinterMoveCostModifier = 1.5\r\n[UpkeepCost]\r\nUpkeepValueUnitType0 = 2.9",
       [](const cConsts& c, const cConsts&, const LogCapture&) {
         EXPECT_FLOAT_EQ(c.floatAt(1227), 1.0f);
         EXPECT_EQ(c.intAt(1218), 2);
       }},
      {"largest naval strength",
       "[MaximumStrengthOfNavalUnits]\r\nUnitType40 = 3\r\nUnitType41 = 7\r\nUnitType42 = 2\r\nUnitType43 = "
       "2\r\nUnitType44 = 2\r\nUnitType45 = 2",
       [](const cConsts& c, const cConsts&, const LogCapture&) { EXPECT_EQ(c.intAt(857), 7); }},
      {"largest naval strength is at least 1",
       "[MaximumStrengthOfNavalUnits]\r\nUnitType40 = 0\r\nUnitType41 = 0\r\nUnitType42 = 0\r\nUnitType43 = "
       "0\r\nUnitType44 = 0\r\nUnitType45 = 0",
       [](const cConsts& c, const cConsts&, const LogCapture&) { EXPECT_EQ(c.intAt(857), 1); }},
      {"ArmoredCityModifier fills both of its slots", "[LandCombatAttackerModifiers]\r\nArmoredCityModifier = 0.25",
       [](const cConsts& c, const cConsts&, const LogCapture&) {
         EXPECT_FLOAT_EQ(c.floatAt(254), 0.25f);
         EXPECT_FLOAT_EQ(c.floatAt(268), 0.25f);
       }},
  };
  for (const FormCase& fc : cases) {
    SCOPED_TRACE(fc.what);
    TempFolder dir;
    dir.write("consts.ini", bundledWith(fc.extra));
    cConsts c;
    LogCapture log;
    cConsts::LoadReport report;
    ASSERT_TRUE(c.loadWithReport(dir.pattern(), nullptr, c, report));
    fc.check(c, bundledGlobal(), log);
    // A refused list leaves its slots unfilled, which the global mode reports.
    for (int s = 1; s <= 1651; ++s)
      EXPECT_EQ(std::count(report.unfilledSlots.begin(), report.unfilledSlots.end(), s),
                c.bitsAt(s) == cConsts::kMarker ? 1 : 0)
          << s;
  }
}

TEST(RulesLoader, ImpulsesPerMonthOutsideOneToThirtyIsFatal) {
  vsk::FatalErrorsThrow fatalThrows;
  for (const char* value : {"0", "31", "-4"}) {
    SCOPED_TRACE(value);
    TempFolder dir;
    dir.write("consts.ini", bundledWith(std::string("[ImpulsesPerMonth]\r\nMarch = ") + value));
    cConsts c;
    EXPECT_THROW(c.load(dir.pattern(), nullptr, c), vsk::FatalError);
  }
  for (const char* value : {"1", "30"}) {
    TempFolder dir;
    dir.write("consts.ini", bundledWith(std::string("[ImpulsesPerMonth]\r\nMarch = ") + value));
    cConsts c;
    EXPECT_NO_THROW(c.load(dir.pattern(), nullptr, c));
  }
}

// A list element that is not a finite number ends the load naming the file,
// the line, the key, the element and its text, in the global and the country files.
TEST(RulesLoader, ListElementsThatAreNotNumbersAreFatal) {
  vsk::FatalErrorsThrow fatalThrows;
  struct Case {
    const char* list;
    const wchar_t* message;
  };
  const Case cases[] = {
      {"50;x;30", L"element 2 of Railroads/RepairChanceForWeather is \"x\""},
      {"50;20;%n", L"element 3 of Railroads/RepairChanceForWeather is \"%n\""},
      {"1e999;20;30", L"element 1 of Railroads/RepairChanceForWeather is \"1e999\""},
      {"50;nan;30", L"element 2 of Railroads/RepairChanceForWeather is \"nan\""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.list);
    const std::string extra = std::string("[Railroads]\r\nRepairChanceForWeather = ") + c.list;
    TempFolder dir;
    dir.write("consts.ini", bundledWith(extra));
    cConsts global;
    try {
      global.load(dir.pattern(), nullptr, global);
      ADD_FAILURE() << "accepted";
    } catch (const vsk::FatalError& e) {
      // The key's line, after the bundled file's.
      EXPECT_EQ(e.message().find(L"ERROR: consts.ini line "), 0u) << vsk::toUtf8(e.message());
      EXPECT_NE(e.message().find(std::wstring(L": ") + c.message), std::wstring::npos) << vsk::toUtf8(e.message());
    }
    dir.write("consts_Poland.ini", extra);
    const cConsts& g = bundledGlobal();
    cConsts country = g;
    const std::wstring name = L"Poland";
    try {
      country.load(dir.pattern(), &name, g);
      ADD_FAILURE() << "country file accepted";
    } catch (const vsk::FatalError& e) {
      EXPECT_NE(e.message().find(std::wstring(L"ERROR: consts_Poland.ini line 2: ") + c.message), std::wstring::npos)
          << vsk::toUtf8(e.message());
    }
    EXPECT_TRUE(consoleLog().isEnabled()) << "a refused country file turns the log back on";
  }
}

// ---- country mode

TEST(RulesLoader, EmptyCountryFileKeepsTheGlobalRules) {
  TempFolder dir;
  dir.write("consts_Poland.ini", "");
  const cConsts& g = bundledGlobal();
  cConsts c = g;
  const std::wstring name = L"Poland";
  EXPECT_TRUE(c.load(dir.pattern(), &name, g));
  EXPECT_TRUE(c.sameSlots(g));
  EXPECT_FALSE(c.modified);
  EXPECT_TRUE(consoleLog().isEnabled());
}

// A country file from a received save that the loader cannot use in part:
// each value that is no number, unknown key and unknown section is named
// (after the log is on again); what it can use still applies.
TEST(RulesLoader, CountryFileNamesWhatItCannotUse) {
  TempFolder dir;
  std::string noise;
  for (int i = 0; i < 200; ++i) noise += static_cast<char>((i * 73 + 11) % 251 + 1);
  dir.write("consts_Poland.ini", "[Technology]\r\nNavalMaxLevel = 7\r\nAircraftsMaxLevel = 5x\r\nNoSuchKey = 1\r\n"
                                 "[NoSuchSection]\r\nA = 1\r\n[SupplyFromShips]\r\nRange = nan\r\n" +
                                     noise + "\r\n");
  const cConsts& g = bundledGlobal();
  cConsts c = g;
  const std::wstring name = L"Poland";
  LogCapture log;
  EXPECT_TRUE(c.load(dir.pattern(), &name, g));
  EXPECT_EQ(c.intAt(934 + 5), 7);
  EXPECT_TRUE(log.contains(L"WARNING: consts_Poland.ini: Technology/AircraftsMaxLevel is not a number: \"5x\"; read as"));
  EXPECT_TRUE(log.contains(L"WARNING: consts_Poland.ini: SupplyFromShips/Range is not a number: \"nan\""));
  EXPECT_TRUE(log.contains(L"WARNING: consts_Poland.ini: unknown key \"Technology/NoSuchKey\""));
  EXPECT_TRUE(log.contains(L"WARNING: consts_Poland.ini: unknown section [\"NoSuchSection\"]"));
  EXPECT_TRUE(consoleLog().isEnabled());
}

TEST(RulesLoader, CountryFileOverridesButNeverTheCalendar) {
  TempFolder dir;
  dir.write("consts_United Kingdom.ini",
            "[ImpulsesPerMonth]\r\nJanuary = 9\r\n[Technology]\r\nNavalMaxLevel = 7\r\n"
            "[UnitsPerformanceInRelationsToSupplyAt45]\r\nEffectivityPenalty = 4\r\n"
            "[MovementPointsForLandUnitOnWarfareLevels]\r\nUnitType1 = 1;2;3;4;5;6;7\r\n");
  const cConsts& g = bundledGlobal();
  cConsts c = g;
  const std::wstring name = L"United Kingdom";
  EXPECT_TRUE(c.load(dir.pattern(), &name, g));
  EXPECT_TRUE(c.modified);
  EXPECT_EQ(c.intAt(1), g.intAt(1));
  EXPECT_EQ(c.intAt(934 + 5), 7);
  EXPECT_EQ(c.intAt(416), 4);
  // The supply table follows the changed point; the other points keep the global values.
  EXPECT_EQ(c.supplyPerformance(0, 45), g.supplyPerformance(0, 45) - 2);
  EXPECT_EQ(c.intAt(417), g.intAt(417));
  EXPECT_EQ(c.supplyPerformance(4, 50), g.supplyPerformance(4, 50));
  // A refused list keeps the global values.
  for (int k = 0; k < 6; ++k) EXPECT_EQ(c.intAt(14 + 7 * k), g.intAt(14 + 7 * k));
}

// A country's file from a received save with a month of 0 impulses: the
// calendar stays the global one, so the country's rules load and the game
// keeps its months.
TEST(RulesLoader, CountryFileWithImpossibleImpulsesKeepsTheGlobalCalendar) {
  vsk::FatalErrorsThrow fatalThrows;
  TempFolder dir;
  dir.write("consts_Poland.ini", "[ImpulsesPerMonth]\r\nJanuary = 0\r\nMarch = 2147483647\r\n");
  const cConsts& g = bundledGlobal();
  cConsts c = g;
  const std::wstring name = L"Poland";
  EXPECT_TRUE(c.load(dir.pattern(), &name, g));
  for (int m = 1; m <= 12; ++m) EXPECT_EQ(c.intAt(m), g.intAt(m)) << m;
}

// A saved game's folder is named by the player and may hold "%s" itself;
// the file name still goes where the pattern's own placeholder is.
TEST(RulesLoader, FolderNameWithPercentSignsKeepsItsPath) {
  TempFolder dir;
  const std::filesystem::path save = dir.path() / "my %s %d save";
  std::filesystem::create_directories(save);
  rules_test::writeText(save / "consts_Poland.ini", "[Technology]\r\nNavalMaxLevel = 7\r\n");
  const cConsts& g = bundledGlobal();
  cConsts c = g;
  const std::wstring name = L"Poland";
  EXPECT_TRUE(c.load(vsk::widePath(save) + L"/%s", &name, g));
  EXPECT_TRUE(c.modified);
  EXPECT_EQ(c.intAt(934 + 5), 7);
}

TEST(RulesLoader, CountryFileThatCannotBeLoaded) {
  TempFolder dir;
  dir.write("consts_..ini", "[Technology]\r\nNavalMaxLevel = 7\r\n");
  const cConsts& g = bundledGlobal();
  for (const wchar_t* n : {L"Italy", L"..", L"../Italy", L""}) {
    SCOPED_TRACE(vsk::toUtf8(n));
    cConsts c = g;
    const std::wstring name = n;
    EXPECT_FALSE(c.load(dir.pattern(), &name, g));
    EXPECT_TRUE(c.sameSlots(g));
    EXPECT_FALSE(c.modified);
    EXPECT_TRUE(consoleLog().isEnabled());
  }
}

TEST(RulesLoader, LogIsOffOnlyWhileACountryFileIsRead) {
  TempFolder dir;
  const std::string bad = "[PossibleUnitUpgrade_Land]\r\nUnitType3 = 0;0;0;1;0;0;0\r\n";
  dir.write("consts_Soviet Union.ini", bad);
  dir.write("consts.ini", bundledWith(bad));
  const std::wstring name = L"Soviet Union";
  {
    LogCapture log;
    cConsts c = bundledGlobal();
    EXPECT_TRUE(c.load(dir.pattern(), &name, bundledGlobal()));
    EXPECT_FALSE(log.contains(L"identity upgrade"));
    EXPECT_FALSE(c.canUpgradeLand(3, 3));
    EXPECT_TRUE(consoleLog().isEnabled());
  }
  {
    LogCapture log;
    cConsts c;
    EXPECT_TRUE(c.load(dir.pattern(), nullptr, c));
    EXPECT_TRUE(log.contains(L"identity upgrade"));
  }
}

// Every sink hears nothing of a country without a file (a developer tool's
// sink does not go through the switched-off log).
TEST(RulesLoader, MissingCountryFileLogsNothing) {
  const cConsts& g = bundledGlobal();
  cConsts c = g;
  TempFolder dir;
  static std::vector<std::wstring> heard;
  heard.clear();
  consoleLog();
  vsk::setLogSink([](std::wstring_view line) { heard.emplace_back(line); });
  const std::wstring name = L"Italy";
  EXPECT_FALSE(c.load(dir.pattern(), &name, g));
  vsk::setLogSink(nullptr);
  EXPECT_TRUE(heard.empty()) << vsk::toUtf8(heard.front());
  EXPECT_TRUE(c.sameSlots(g));
  EXPECT_TRUE(consoleLog().isEnabled());
}

TEST(RulesLoader, BundledCountryExampleLoads) {
  const cConsts& g = bundledGlobal();
  cConsts c = g;
  const std::wstring name = L"Germany";
  ASSERT_TRUE(c.load(vsk::widePath(rules_test::bundledFolder()) + L"/%s", &name, g));
  EXPECT_TRUE(c.modified);
  EXPECT_EQ(c.intAt(159), 7);
  EXPECT_TRUE(c.canUpgradeLand(2, 5));
}

TEST(RulesLists, ParseModes) {
  std::vector<int> ints;
  std::vector<float> floats;
  cConsts::parseIntList(ints, ";;1;-2;;3x;2.9;", 0);
  EXPECT_EQ(ints, (std::vector<int>{1, -2, 3, 2}));
  cConsts::parseIntList(ints, "2.9;-2.9", 1);
  EXPECT_EQ(ints, (std::vector<int>{2, -2}));
  cConsts::parseFloatList(floats, "2.9;abc", 0);
  EXPECT_EQ(floats, (std::vector<float>{2.0f, 0.0f}));
  cConsts::parseFloatList(floats, "2.5", 1);
  EXPECT_EQ(floats, (std::vector<float>{2.5f}));
  cConsts::parseIntList(ints, "1;2", 7);
  EXPECT_TRUE(ints.empty());
}

}  // namespace
