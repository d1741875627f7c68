// "ai_data.csv", the computer players' memory (each country's block of
// weights, thresholds, targets and purchase queue), with its reader and its
// writer. Every value is read whole; see the reader's rules below.
#include <algorithm>
#include <array>
#include <map>
#include <climits>
#include <cmath>
#include <string>
#include <string_view>
#include <vector>

#include "core/fatal.h"
#include "core/format.h"
#include "core/log_limit.h"
#include "core/numbers.h"
#include "core/paths.h"
#include "core/text.h"
#include "game/save/game_files_common.h"
#include "game/gra.h"
#include "game/save/saver.h"
#include "units/unit.h"
#include "world/city.h"
#include "world/country/country.h"
#include "world/country/saved_ranges.h"
#include "world/map.h"


namespace {
template <std::size_t N>
std::string joined(const int (&values)[N]) {
  std::string out;
  for (std::size_t i = 0; i < N; ++i) {
    if (i) out += ';';
    out += std::to_string(values[i]);
  }
  return out;
}

std::string fixed(double v, int digits) { return vsk::toUtf8(vsk::format(digits == 2 ? "%.2f" : digits == 4 ? "%.4f" : "%f", v)); }
}  // namespace

std::string cGameSaver::aiDataText() const {
  std::string out = "# ai data";
  const auto line = [&](const std::string& text) { out += "\r\n" + text; };
  const auto cities = [&](const char* key, const auto& list) {
    if (list.empty()) return;
    std::string text = key;
    for (const cCity* c : list) {
      text += ';';
      text += std::to_string(c->x);
      text += ';';
      text += std::to_string(c->y);
    }
    line(text);
  };
  for (const cCountry* c : gGra->countries) {
    const sCountryAIData& d = c->aiData;
    line("Country;" + std::to_string(c->id));
    line("MakesSeaInvasions;" + std::to_string(d.MakesSeaInvasions ? 1 : 0));
    line("MaxNumberOfFrontsForSeaInvasion;" + std::to_string(d.MaxNumberOfFrontsForSeaInvasion));
    cities("DoNotAttackCities", d.DoNotAttackCities);
    line("FortLevelToHoldAtAllCost;" + std::to_string(d.FortLevelToHoldAtAllCost));
    cities("ExtraCitiesToGarrison", d.ExtraCitiesToGarrison);
    if (!d.CurrentTargets.empty()) {
      std::string text = "CurrentTargets";
      for (const sAITarget& t : d.CurrentTargets)
        for (int field : {t.column, t.row, t.value}) {
          text += ';';
          text += std::to_string(field);
        }
      line(text);
    }
    cities("ObligatorySeaInvasionTargets", d.ObligatorySeaInvasionTargets);
    if (!d.SeaZonesToPatrol.empty()) {
      std::string text = "SeaZonesToPatrol";
      for (const auto& [zone, value] : d.SeaZonesToPatrol)
        for (int field : {zone, value}) {
          text += ';';
          text += std::to_string(field);
        }
      line(text);
    }
    line("DesiredLandForcesStructure;" + joined(d.DesiredLandForcesStructure));
    line("DesiredTechLevels;" + joined(d.DesiredTechLevels));
    line("DesiredStrategicMovementPoints;" + std::to_string(d.DesiredStrategicMovementPoints));
    line("NewUnitPurchasePreferences;" + joined(d.NewUnitPurchasePreferences));
    line("CurrentSeaInvasionTarget;" + std::to_string(d.CurrentSeaInvasionTarget));
    line("MultipleSideAttackPreferences;" + joined(d.MultipleSideAttackPreferences));
    line("OneSideAttackPreferences;" + joined(d.OneSideAttackPreferences));
    line("AllianceEntryPolicy;" + std::to_string(d.AllianceEntryPolicy));
    if (!d.CountriesToPress.empty()) {
      std::string text = "CountriesToPress";
      for (int id : d.CountriesToPress) {
        text += ';';
        text += std::to_string(id);
      }
      line(text);
    }
    line("TransportsUnitsToFrontsBySea;" + std::to_string(d.TransportsUnitsToFrontsBySea ? 1 : 0));
    if (!d.PurchaseQueue.empty()) {
      std::string text = "PurchaseQueue";
      for (int kind : d.PurchaseQueue) {
        text += ';';
        text += std::to_string(kind);
      }
      line(text);
    }
    std::string data = "NewUnitPurchaseData";
    for (const sPurchaseChoice& p : d.NewUnitPurchaseData) {
      data += ';';
      data += std::to_string(p.type);
      data += ';';
      data += fixed(p.price, 6);
    }
    line(data);
    line("MinRatioToPatchFront;" + fixed(d.MinRatioToPatchFront, 6));
    line("MaxUnitCountOnFront;" + std::to_string(d.MaxUnitCountOnFront));
    line("MaxCoveringUnitDistance;" + std::to_string(d.MaxCoveringUnitDistance));
    line("MaxSafeMoveCost;" + std::to_string(d.MaxSafeMoveCost));
    line("ShoreBombardmentSingleUse;" + fixed(d.ShoreBombardmentSingleUse[0] * 100.0f, 6) + ";" +
         fixed(d.ShoreBombardmentSingleUse[1] * 100.0f, 6));
    line("CarrierTargetsPriorities;" + joined(d.CarrierTargetsPriorities));
    line("DoNotAttackCitiesMode;" + std::to_string(d.DoNotAttackCitiesMode));
    line("SeaZoneToPatrolEnemyBomberMaxValue;" + fixed(d.SeaZoneToPatrolEnemyBomberMaxValue, 2));
    line("MaxPPPerUnitInInitialReinforcement;" + fixed(d.MaxPPPerUnitInInitialReinforcement, 2));
    line("SafeDistanceMultiplierForAirUnitWithdraw;" + fixed(d.SafeDistanceMultiplierForAirUnitWithdraw, 4));
    line("CoastDefense_ChanceForPatrolWhenEnemyShipPresent;" + joined(d.CoastDefense_ChanceForPatrolWhenEnemyShipPresent));
    line("OverrideNavalSupremacy;" + std::to_string(d.OverrideNavalSupremacy ? 1 : 0) + ";");
  }
  return out;
}

bool cGameSaver::writeAIData(const std::filesystem::path& folder) {
  return gGra && writeSaveFile(folder, L"ai_data.csv", aiDataText());
}

namespace {
// The most values a key of a short array may hold, wrapped around.
constexpr std::size_t kMaxWrappedValues = 100;

// One line of ai_data.csv being read: its number, key and values. Every value
// is read whole; a value that would index a table (a city, a hex, a sea node,
// a country, a purchase kind) or that is no number ends the load; a weight, a
// threshold or a distance out of its range is clamped with a warning.
struct AiLine {
  int number;
  std::string key;
  std::vector<std::string_view> values;
  vsk::LogLimit& lines;  // the file's: a handful of warnings of each kind

  [[noreturn]] void fail(const std::wstring& message) const { vsk::fatalError(message, 1, true); }
  std::string field(std::size_t k) const { return key + " value " + std::to_string(k + 1); }
  vsk::NumberReader numbers() const { return vsk::NumberReader("ai_data.csv", number, &lines); }
  int i(std::size_t k) const { return numbers().anyInt(values[k], field(k)); }
  bool flag(std::size_t k) const { return numbers().flag(values[k], field(k)); }
  int ranged(std::size_t k, long long lo, long long hi) const {
    return static_cast<int>(numbers().integer(values[k], field(k), lo, hi));
  }
  // A ratio, a price or a per cent (-1 marks none): not a number, or one
  // beyond its range, ends the load.
  float f(std::size_t k) const {
    const sSavedRange& range = saved_range::kAiRatio;
    double v = 0.0;
    if (vsk::readWholeReal(values[k], v) != vsk::NumberFault::kNone || !range.holds(v))
      fail(vsk::format("ERROR: ai_data.csv line %i: %s value %i is not a number within +-1e9: %s", number,
                       vsk::fromUtf8(key), static_cast<int>(k) + 1, vsk::quotedField(vsk::fromUtf8(values[k]))));
    return static_cast<float>(v);
  }
  // A fraction of the table's range, given in per cent: not a number ends
  // the load, one beyond the range is brought to its nearer end.
  float perCent(std::size_t k, const sSavedRange& range) const {
    const double v = numbers().real(values[k], field(k), range.lo * 100.0, range.hi * 100.0,
                                    range.refused ? vsk::NumberReader::kRefuse : vsk::NumberReader::kClamp);
    return static_cast<float>(v) / 100.0f;
  }
  // A value of the table's range, refused or clamped as it says.
  int within(std::size_t k, const sSavedRange& range) const {
    return static_cast<int>(numbers().integer(values[k], field(k), range.lowest(), range.highest(),
                                              range.refused ? vsk::NumberReader::kRefuse : vsk::NumberReader::kClamp));
  }
  template <std::size_t N>
  void wrap(int (&array)[N], const sSavedRange& range) const {
    if (values.size() < N && lines.admit("a short array given fewer values"))
      vsk::logFormat("WARNING: ai_data.csv line %i: %s has %i values, %i expected; the rest keep theirs",
                               number, vsk::fromUtf8(key), static_cast<int>(values.size()), static_cast<int>(N));
    // Values past the array's end wrap around over the first ones; a list
    // far longer than any the game writes is a damaged file.
    checkLength(values.size(), kMaxWrappedValues, "a short array");
    if (values.size() > N && lines.admit("a short array given more values"))
      vsk::logFormat("WARNING: ai_data.csv line %i: %s has %i values, %i expected; the later ones wrap "
                               "around over the first",
                               number, vsk::fromUtf8(key), static_cast<int>(values.size()), static_cast<int>(N));
    for (std::size_t k = 0; k < values.size(); ++k) array[k % N] = within(k, range);
  }
  // A key of a fixed number of values given more: the rest are ignored.
  void ignoreBeyond(std::size_t most) const {
    if (values.size() > most && lines.admit("a key given more values"))
      vsk::logFormat("WARNING: ai_data.csv line %i: %s has %zu values, %zu expected; the rest are ignored",
                               number, vsk::fromUtf8(key), values.size(), most);
  }
  // A list longer than anything the game writes (more entries than there are
  // things to list) is a damaged file.
  void checkLength(std::size_t entries, std::size_t most, const char* what) const {
    if (entries > most)
      fail(vsk::format("ERROR: ai_data.csv line %i: %s has %zu entries, more than %zu (%hs)", number,
                       vsk::fromUtf8(key), entries, most, what));
  }
  cCity* city(cGra& game, std::size_t k) const {
    const int x = i(k), y = i(k + 1);
    cCity* c = game_files::cityAt(game, x, y);
    if (!c) fail(vsk::format("ERROR (ai_data.csv, line %i): There is no city at coords (%i,%i)", number, x, y));
    return c;
  }
  // A list of cities by their hexes, at most one entry per city.
  void cities(cGra& game, std::vector<cCity*>& list) const {
    checkLength(values.size() / 2, game.cities.size(), "one per city");
    for (std::size_t k = 0; k + 1 < values.size(); k += 2) list.push_back(city(game, k));
  }
  // A sea node ID (-1 none where `noneAllowed`); checked when the sea graph
  // is read (a test world may have none).
  int seaNode(const cGra& game, std::size_t k, bool noneAllowed) const {
    const int id = i(k);
    if ((noneAllowed && id == -1) || game.seaGraph.size() == 0 || game.seaGraph.isValidId(id)) return id;
    fail(vsk::format("ERROR: ai_data.csv line %i: %s value %i is sea node ID %i, which does not exist", number,
                     vsk::fromUtf8(key), static_cast<int>(k) + 1, id));
  }
};

// The purchase request kinds of the computer player's queue.
constexpr int kMaxPurchaseKind = 10;
constexpr std::size_t kMaxPurchaseQueue = 1000;

// The keys every country's block of a file the game writes holds.
const char* const kAlwaysWritten[] = {"MakesSeaInvasions", "OverrideNavalSupremacy"};

// What a key's reader sets and checks against: the game, the country's block
// and the map's size.
struct AiRead {
  cGra& game;
  sCountryAIData& d;
  std::size_t hexCount;
};

// The keys of ai_data.csv: each with how many values it takes (the rest of
// the line is ignored with a warning) or a list, and how they are read.
constexpr std::size_t kAList = 0;
struct sAiKey {
  const char* key;
  std::size_t values;
  void (*read)(const AiLine& l, AiRead& r);
};
const sAiKey kAiKeys[] = {
    {"MakesSeaInvasions", 1, [](const AiLine& l, AiRead& r) { r.d.MakesSeaInvasions = l.flag(0); }},
    {"MaxNumberOfFrontsForSeaInvasion", 1,
     [](const AiLine& l, AiRead& r) { r.d.MaxNumberOfFrontsForSeaInvasion = l.within(0, saved_range::kAiWeight); }},
    {"CurrentSeaInvasionTarget", 1,
     [](const AiLine& l, AiRead& r) { r.d.CurrentSeaInvasionTarget = l.seaNode(r.game, 0, true); }},
    {"ObligatorySeaInvasionTargets", kAList,
     [](const AiLine& l, AiRead& r) {
       l.checkLength(l.values.size() / 2, r.game.cities.size(), "one per city");
       for (std::size_t k = 0; k + 1 < l.values.size(); k += 2) {
         cCity* c = l.city(r.game, k);
         if (c->type != cCity::kSupplyPort && c->type != cCity::kPort)
           l.fail(vsk::format("ERROR(ai_data.csv, line %i): City at coords (%i, %i) is not a port", l.number, c->x,
                              c->y));
         r.d.ObligatorySeaInvasionTargets.push_back(c);
       }
     }},
    {"CurrentTargets", kAList,
     [](const AiLine& l, AiRead& r) {
       const std::size_t n = l.values.size();
       l.checkLength(n / 3, std::max<std::size_t>(r.hexCount, 1), "one per hex");
       for (std::size_t k = 0; k + 2 < n; k += 3) {
         const int x = l.i(k), y = l.i(k + 1);
         if (r.game.map && !r.game.map->isInside(x, y))
           l.fail(vsk::format("ERROR: ai_data.csv line %i: CurrentTargets value %i is the hex (%i, %i), outside the "
                              "map",
                              l.number, static_cast<int>(k) + 1, x, y));
         r.d.CurrentTargets.push_back({x, y, l.i(k + 2)});
       }
     }},
    {"DoNotAttackCities", kAList, [](const AiLine& l, AiRead& r) { l.cities(r.game, r.d.DoNotAttackCities); }},
    {"ExtraCitiesToGarrison", kAList,
     [](const AiLine& l, AiRead& r) { l.cities(r.game, r.d.ExtraCitiesToGarrison); }},
    {"SeaZonesToPatrol", kAList,
     [](const AiLine& l, AiRead& r) {
       l.checkLength(l.values.size() / 2, std::max<std::size_t>(r.game.seaGraph.size(), 1), "one per sea node");
       for (std::size_t k = 0; k + 1 < l.values.size(); k += 2)
         r.d.SeaZonesToPatrol.emplace_back(l.seaNode(r.game, k, false), l.i(k + 1));
     }},
    {"PurchaseQueue", kAList,
     [](const AiLine& l, AiRead& r) {
       l.checkLength(l.values.size(), kMaxPurchaseQueue, "a queue of requests");
       for (std::size_t k = 0; k < l.values.size(); ++k) r.d.PurchaseQueue.push_back(l.ranged(k, 0, kMaxPurchaseKind));
     }},
    {"FortLevelToHoldAtAllCost", 1,
     [](const AiLine& l, AiRead& r) { r.d.FortLevelToHoldAtAllCost = l.within(0, saved_range::kAiWeight); }},
    {"DesiredLandForcesStructure", kAList,
     [](const AiLine& l, AiRead& r) { l.wrap(r.d.DesiredLandForcesStructure, saved_range::kAiPerCent); }},
    {"DesiredTechLevels", kAList,
     [](const AiLine& l, AiRead& r) { l.wrap(r.d.DesiredTechLevels, saved_range::kAiDesiredTechLevel); }},
    {"DesiredStrategicMovementPoints", 1,
     [](const AiLine& l, AiRead& r) {
       r.d.DesiredStrategicMovementPoints = l.within(0, saved_range::kAiDesiredStrategicMovePoints);
     }},
    {"NewUnitPurchasePreferences", kAList,
     [](const AiLine& l, AiRead& r) { l.wrap(r.d.NewUnitPurchasePreferences, saved_range::kAiWeight); }},
    {"NewUnitPurchaseData", 6,
     [](const AiLine& l, AiRead& r) {
       for (std::size_t k = 0; k < l.values.size() && k < 6; ++k) {
         sPurchaseChoice& p = r.d.NewUnitPurchaseData[k / 2];
         if (k % 2 == 0) p.type = l.i(k);
         else p.price = l.f(k);
       }
     }},
    {"MultipleSideAttackPreferences", kAList,
     [](const AiLine& l, AiRead& r) { l.wrap(r.d.MultipleSideAttackPreferences, saved_range::kAiWeight); }},
    {"OneSideAttackPreferences", kAList,
     [](const AiLine& l, AiRead& r) { l.wrap(r.d.OneSideAttackPreferences, saved_range::kAiWeight); }},
    {"AllianceEntryPolicy", 1, [](const AiLine& l, AiRead& r) { r.d.AllianceEntryPolicy = l.i(0); }},
    {"CountriesToPress", kAList,
     [](const AiLine& l, AiRead& r) {
       const std::size_t countries = r.game.countries.size();
       l.checkLength(l.values.size(), countries, "one per country");
       for (std::size_t k = 0; k < l.values.size(); ++k)
         r.d.CountriesToPress.push_back(l.ranged(k, 1, static_cast<long long>(countries)));
     }},
    {"TransportsUnitsToFrontsBySea", 1,
     [](const AiLine& l, AiRead& r) { r.d.TransportsUnitsToFrontsBySea = l.flag(0); }},
    {"MinRatioToPatchFront", 1, [](const AiLine& l, AiRead& r) { r.d.MinRatioToPatchFront = l.f(0); }},
    {"MaxUnitCountOnFront", 1,
     [](const AiLine& l, AiRead& r) { r.d.MaxUnitCountOnFront = l.within(0, saved_range::kAiWeight); }},
    {"MaxCoveringUnitDistance", 1,
     [](const AiLine& l, AiRead& r) { r.d.MaxCoveringUnitDistance = l.within(0, saved_range::kAiWeight); }},
    {"MaxSafeMoveCost", 1,
     [](const AiLine& l, AiRead& r) { r.d.MaxSafeMoveCost = l.within(0, saved_range::kAiWeight); }},
    {"ShoreBombardmentSingleUse", 2,
     [](const AiLine& l, AiRead& r) {
       const sSavedRange& range = saved_range::kAiShoreBombardmentSingleUse;
       for (std::size_t k = 0; k < l.values.size() && k < 2; ++k) r.d.ShoreBombardmentSingleUse[k] = l.perCent(k, range);
     }},
    {"CarrierTargetsPriorities", kAList,
     [](const AiLine& l, AiRead& r) {
       // Values past the ninth have no element: they are ignored.
       const std::size_t n = l.values.size();
       for (std::size_t k = 0; k < n && k < 9; ++k)
         r.d.CarrierTargetsPriorities[k] = l.within(k, saved_range::kAiWeight);
       if (n > 9 && l.lines.admit("CarrierTargetsPriorities given more values"))
         vsk::logFormat("WARNING (ai_data.csv, line %i): CarrierTargetsPriorities holds 9 values; %i ignored",
                                  l.number, static_cast<int>(n - 9));
     }},
    {"DoNotAttackCitiesMode", 1,
     [](const AiLine& l, AiRead& r) {
       const int mode = l.i(0);
       if (mode < 0 || mode > 2)
         l.fail(vsk::format("ERROR (ai_data.csv, line %i): DoNotAttackCitiesMode is %d, outside 0..2", l.number, mode));
       r.d.DoNotAttackCitiesMode = mode;
     }},
    {"SeaZoneToPatrolEnemyBomberMaxValue", 1,
     [](const AiLine& l, AiRead& r) { r.d.SeaZoneToPatrolEnemyBomberMaxValue = l.f(0); }},
    {"MaxPPPerUnitInInitialReinforcement", 1,
     [](const AiLine& l, AiRead& r) { r.d.MaxPPPerUnitInInitialReinforcement = l.f(0); }},
    {"SafeDistanceMultiplierForAirUnitWithdraw", 1,
     [](const AiLine& l, AiRead& r) { r.d.SafeDistanceMultiplierForAirUnitWithdraw = l.f(0); }},
    {"CoastDefense_ChanceForPatrolWhenEnemyShipPresent", kAList,
     [](const AiLine& l, AiRead& r) {
       l.wrap(r.d.CoastDefense_ChanceForPatrolWhenEnemyShipPresent, saved_range::kAiPerCent);
     }},
    {"OverrideNavalSupremacy", 1, [](const AiLine& l, AiRead& r) { r.d.OverrideNavalSupremacy = l.flag(0); }},
};

const sAiKey* aiKey(std::string_view key) {
  for (const sAiKey& k : kAiKeys)
    if (key == k.key) return &k;
  return nullptr;
}
}  // namespace

void cGra::loadAIData(const std::filesystem::path& folder) {
  const std::filesystem::path path = folder / "ai_data.csv";
  vsk::logLine(L"Opening the computer players' data " + vsk::shownPath(path));
  std::string bytes;
  if (!vsk::readWholeFile(path, bytes)) vsk::fatalCannotOpen(path);
  vsk::logLine(L"Otwarcie OK");
  cCountry* current = nullptr;
  // Per country: whether its block was read, and whether it held the first
  // and the last key the writer writes.
  std::vector<std::array<bool, 3>> seen(countries.size(), {false, false, false});
  // Per country: the line of each key its block gave, and of its Country
  // line. A list is bounded as a whole, so a key given twice (which would
  // join two lists) ends the load, as a second block of a country does.
  std::vector<std::map<std::string, int, std::less<>>> keyLines(countries.size());
  std::vector<int> blockLines(countries.size(), 0);
  const std::size_t hexCount = map ? static_cast<std::size_t>(map->getWidth()) * map->getHeight() : 0;
  int number = 0;
  vsk::LogLimit lines(L"ai_data.csv");
  for (std::string_view text : game_files::splitLines(bytes)) {
    ++number;
    if (text.empty() || text.front() == '#') continue;
    auto fields = game_files::splitFields(text);
    if (fields.empty()) continue;
    // The writer starts every line with its key: a line that starts with a
    // value lost its key, and its values would be read as another key's.
    if (text.front() == ';')
      vsk::fatalError(vsk::format("ERROR: line %i in ai_data.csv has values but no variable name", number), 1, true);
    // Nor does it write an empty value: the values after one would each be
    // read one place earlier (a price as a unit's type).
    if (const std::size_t empty = text.find(";;"); empty != std::string_view::npos)
      vsk::fatalError(vsk::format("ERROR: ai_data.csv line %i: value %i of %s is empty", number,
                                  static_cast<int>(std::count(text.begin(), text.begin() + empty, ';')) + 1,
                                  vsk::quotedField(vsk::fromUtf8(fields[0]))),
                      1, true);
    AiLine l{number, std::string(fields[0]), {fields.begin() + 1, fields.end()}, lines};
    const std::string& key = l.key;
    const std::size_t n = l.values.size();
    if (key == "Country") {
      long long id = 0;
      if (n == 0 || vsk::readWholeInteger(l.values[0], id) != vsk::NumberFault::kNone || id < 1 ||
          id > static_cast<long long>(countries.size()))
        l.fail(vsk::format("ERROR (ai_data.csv, line %i): country ID %s outside 1..%i", number,
                           n ? vsk::fromUtf8(l.values[0]) : std::wstring(L"(none)"),
                           static_cast<int>(countries.size())));
      current = getCountry(static_cast<int>(id));
      int& first = blockLines[static_cast<std::size_t>(id - 1)];
      if (first != 0)
        l.fail(vsk::format("ERROR: ai_data.csv line %i: a second block of country %i (the first at line %i)", number,
                           static_cast<int>(id), first));
      first = number;
      seen[static_cast<std::size_t>(id - 1)][0] = true;
      continue;
    }
    const sAiKey* entry = aiKey(key);
    if (n == 0) {
      // A key alone on its line sets nothing (the writer writes no line for an
      // empty list); a known one was cut from its values.
      if (entry && lines.admit("a key without a value"))
        vsk::logFormat("WARNING: ai_data.csv line %i: %s has no value; it keeps its value", number,
                                 vsk::fromUtf8(key));
      else if (!entry && lines.admit("no key and no value"))
        vsk::logFormat("WARNING: ai_data.csv line %i: %s is no key and has no value; skipped", number,
                                 vsk::quotedField(vsk::fromUtf8(key)));
      continue;
    }
    if (!entry)
      l.fail(vsk::format("ERROR: line %i in ai_data.csv has incorrect variable name (%s)!", number,
                         vsk::escapedText(vsk::fromUtf8(std::string_view(key).substr(0, 60))) +
                             (key.size() > 60 ? L"..." : L"")));
    if (entry->values != kAList) l.ignoreBeyond(entry->values);
    if (!current) l.fail(vsk::format("ERROR (ai_data.csv, line %i): no country selected", number));
    if (const auto [at, added] = keyLines[static_cast<std::size_t>(current->id - 1)].emplace(key, number); !added) {
      if (entry->values == kAList)
        l.fail(vsk::format("ERROR: ai_data.csv line %i: %s is given again in the block of country %i (first at line "
                           "%i); a list is given on one line",
                           number, vsk::fromUtf8(key), current->id, at->second));
      if (lines.admit("a key given twice in a block"))
        vsk::logFormat("WARNING: ai_data.csv line %i: %s is given again in the block of country %i (first at line "
                       "%i); the later value holds",
                       number, vsk::fromUtf8(key), current->id, at->second);
    }
    if (key == kAlwaysWritten[0]) seen[static_cast<std::size_t>(current->id - 1)][1] = true;
    if (key == kAlwaysWritten[1]) seen[static_cast<std::size_t>(current->id - 1)][2] = true;
    AiRead read{*this, current->aiData, hexCount};
    entry->read(l, read);
  }
  // The writer writes a block for every country, from MakesSeaInvasions to
  // OverrideNavalSupremacy: a file without any block is damaged; a block
  // without its ends was cut or written by hand (its other values keep their
  // defaults).
  if (std::none_of(seen.begin(), seen.end(), [](const auto& s) { return s[0]; }))
    vsk::fatalError(L"ERROR: ai_data.csv holds no Country line (an empty or damaged file)", 1, true);
  for (std::size_t k = 0; k < seen.size(); ++k) {
    if (!seen[k][0]) {
      vsk::logFormat("WARNING: ai_data.csv has no block of country %i; it keeps the default values",
                               static_cast<int>(k) + 1);
    } else if (!seen[k][1] || !seen[k][2]) {
      vsk::logFormat("WARNING: ai_data.csv: the block of country %i lacks its %hs line (the file may be "
                               "cut); the values it lacks keep their defaults",
                               static_cast<int>(k) + 1, seen[k][1] ? kAlwaysWritten[1] : kAlwaysWritten[0]);
    }
  }
}
