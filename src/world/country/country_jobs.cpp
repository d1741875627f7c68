// The country's turn jobs: surrender, upkeep, production, research, the
// land-warfare doctrine, the army size, amphibious points at sea, supply
// convoys to cut-off cities, joining an alliance and war on an alliance.
#include <algorithm>
#include <climits>
#include <cmath>
#include <list>
#include <string>
#include <utility>
#include <vector>

#include "core/fatal.h"
#include "core/format.h"
#include "core/log.h"
#include "core/numbers.h"
#include "core/textbase.h"
#include "framework/random.h"
#include "platform/presentation.h"
#include "rules/consts.h"
#include "units/convoy.h"
#include "units/unit.h"
#include "world/city.h"
#include "world/country/country.h"
#include "world/country/country_services.h"
#include "world/country/relations.h"
#include "world/country/rule_slots.h"
#include "world/country/saved_ranges.h"
#include "world/country/units_to_supply.h"
#include "world/hex.h"
#include "world/hex_geometry.h"
#include "world/map.h"
#include "world/sea_graph.h"
#include "world/strategic_moves.h"
#include "world/world_host.h"

namespace {

int ruleSlot(const std::string& name) { return ruleSlotByName(name); }

// The rule slots of the jobs, found once by their key names.
struct JobSlots {
  int upkeepPerPoint, armyModifier, maxArmySize[5], armyWeight[7];
  int ppOccupied, ppAnnexed, ppDistributed;
  int progressNeeded[kTechCount], maxLevel[kTechCount];
  int nukesPerMonth;
  int amphibiousCost[7];

  JobSlots() {
    upkeepPerPoint = ruleSlot("UpkeepCost/UpkeepPerOneStrengthPoint");
    armyModifier = ruleSlot("UpkeepCost/UpkeepCostModifierForArmy");
    // Only the first of the five army-size thresholds is looked up by name. The other four are
    // taken as the slots right after it, so the rules must keep the five next to each other and in
    // order.
    const int firstSize = ruleSlot("UpkeepCost/MaximumSupportedSizeOfArmy");
    for (int i = 0; i < 5; ++i) maxArmySize[i] = firstSize + i;
    for (int t = 0; t <= 6; ++t) {
      armyWeight[t] = ruleSlot("UpkeepCost/UpkeepValueUnitType" + std::to_string(t));
      amphibiousCost[t] = ruleSlot("AmphibiousInvasionCost/UnitType" + std::to_string(t));
    }
    ppOccupied = ruleSlot("ProductionPointsModifiers/PPFromOccupiedCity");
    ppAnnexed = ruleSlot("ProductionPointsModifiers/PPFromAnnexedCity");
    ppDistributed = ruleSlot("ProductionPointsModifiers/PPDistributedFromAnnexedCity");
    // The null entry marks a technology that has no progress or level rule. Its slots stay at -1
    // and must not be read, which is why doMonthlyResearch leaves that technology out of its list.
    static const char* const kAreas[kTechCount] = {"Infantry", "Tanks", nullptr, "Aircrafts", "Subs", "Naval", "Nuclear"};
    for (int t = 0; t < kTechCount; ++t) {
      progressNeeded[t] = maxLevel[t] = -1;
      if (!kAreas[t]) continue;
      progressNeeded[t] = ruleSlot(std::string("Technology/") + kAreas[t] + "ProgressNeeded");
      maxLevel[t] = ruleSlot(std::string("Technology/") + kAreas[t] + "MaxLevel");
    }
    nukesPerMonth = ruleSlot("Nuke/NukesPerMonth");
  }
};

const JobSlots& slots() {
  // Built on the first call and shared by every country from then on. It holds slot numbers only;
  // the values are read from each country's own rules at the time of use.
  static const JobSlots s;
  return s;
}

std::wstring text(const char* key) { return countryText(key); }

// Relations keep each direction of a war as its own entry, so the two are set together here and
// neither side can be at war alone.
void setWarBothWays(cRelations& relations, int a, int b) {
  if (a == b) return;  // nobody goes to war with itself
  relations.setWar(a, b, true);
  relations.setWar(b, a, true);
}

// Steps of a sea path up to the first time it reaches `target`.
std::size_t pathLength(const std::vector<int>& path, int target) {
  const auto it = std::find(path.begin(), path.end(), target);
  // The target itself is counted: on the path 4, 9, 7 the length to 9 is 2. A path without the
  // target counts in full.
  return it == path.end() ? path.size() : static_cast<std::size_t>(it - path.begin()) + 1;
}

bool isPortCity(const cCity* c) { return c->type == cCity::kPort || c->type == cCity::kSupplyPort; }

// The first isolated port city of the country's groups, skipping the groups
// in `skip` (groups already given a convoy in this pass).
cCity* findIsolatedCity(const cCountry& country, const std::vector<cCity*>& ports,
                        const std::vector<const sTopographyGroup*>& skip) {
  cWorldHost* host = worldHost();
  cStrategicMovesManager* moves = host ? host->getStrategicMoves() : nullptr;
  cSeaGraph* graph = host ? host->getSeaGraph() : nullptr;
  if (!moves || !graph) return nullptr;
  cConvoysManager* convoys = host->getConvoysManager();
  std::vector<int> path;
  for (const sTopographyGroup& group : moves->getGroups(country.id)) {
    // Groups are told apart by address, so the skip list works only while getGroups hands out the
    // same stored groups from one call to the next.
    if (std::find(skip.begin(), skip.end(), &group) != skip.end()) continue;
    const bool hasPort = std::any_of(ports.begin(), ports.end(), [&](const cCity* p) { return group.contains(p); });
    if (hasPort) continue;
    const bool hasConvoy = convoys && std::any_of(group.cities.begin(), group.cities.end(), [&](const cCity* c) {
                             return convoys->hasConvoyTo(c, country.id);
                           });
    // The unit check comes last because it is the dearest: it gathers and sorts the country's
    // units and then walks the map from the group's cities.
    if (hasConvoy || !country.hasUnitsToSupplyIn(group)) continue;
    for (cCity* city : group.cities) {
      if (!isPortCity(city)) continue;
      for (const cCity* port : ports) {
        path.clear();
        // Only reachability matters here and the path is thrown away.
        // connectIsolatedCitiesByConvoy searches again from every port to find the nearest one.
        if (graph->findPath(port->getSeaNodeId(), city->getSeaNodeId(), country.id, true, path)) return city;
      }
    }
  }
  return nullptr;
}

}  // namespace

// ---------------------------------------------------------------------------
// Surrender

void cCountry::surrender(sReportTexts& report) {
  // The victory is shared among the active enemies by the losses recorded for them, and the
  // largest share takes the country. Nothing but the loss records changes until a winner is known;
  // then units, land, wars and the active flag go in that order.
  cWorldHost* host = worldHost();
  if (!host) return;
  cRelations& relations = host->getRelations();
  const std::vector<cCountry*>& countries = host->getCountries();

  const auto activeEnemies = [&] {
    std::vector<cCountry*> out;
    for (cCountry* e : countries)
      if (e && e->isActive && e->id != id && relations.isAtWar(e->id, id)) out.push_back(e);
    return out;
  };
  // Gives every active enemy one recorded loss, so that four enemies make a total of 4 and 25 per
  // cent each. The entries stay in the relations after the surrender.
  const auto countOneEach = [&] {
    float total = 0.0f;
    for (cCountry* e : activeEnemies()) {
      relations.addLosses(e->id, id, 1.0f);
      total += 1.0f;
    }
    return total;
  };
  // The caller must pass a total above zero. The total can include losses from countries now out
  // of the game, so the shares need not add up to 100: with 30, 10 and an inactive country's 60
  // they are 30 and 10 per cent.
  const auto shares = [&](float total) {
    std::vector<std::pair<cCountry*, float>> out;
    for (cCountry* e : countries)
      if (e && e->isActive && e->id != id && relations.getLosses(e->id, id) > 0.0f)
        out.emplace_back(e, relations.getLosses(e->id, id) * 100.0f / total);
    return out;
  };

  float total = relations.getTotalLossesOf(id);
  if (total == 0.0f) total = countOneEach();
  std::vector<std::pair<cCountry*, float>> pairs;
  if (total > 0.0f) pairs = shares(total);
  if (pairs.empty()) {
    // The casualties came only from countries out of the game: every active
    // enemy counts as one, as when nobody fought.
    std::vector<cCountry*> enemies = activeEnemies();
    for (cCountry* e : enemies) pairs.emplace_back(e, 100.0f / static_cast<float>(enemies.size()));
    for (cCountry* e : enemies) relations.addLosses(e->id, id, 1.0f);
  }
  // Without an active enemy nobody can take the country, so it leaves here still active, with its
  // units and land untouched and the report unfilled.
  if (pairs.empty()) {
    vsk::logFormat("%s cannot surrender: no active country is at war with it", name);
    return;
  }
  // The sort is stable, so on equal shares the country that comes first in the host's list is the
  // winner.
  std::stable_sort(pairs.begin(), pairs.end(), [](const auto& a, const auto& b) { return a.second > b.second; });
  cCountry* winner = pairs.front().first;

  report.title = vsk::format(text("%s_surrenders_to_%s"), name, winner->getLocalizedName());
  report.text = vsk::format(text("distribution_of_effort_in_victory_over_%s:"), name);
  for (const auto& [country, share] : pairs)
    report.text += vsk::format(text("%s:_%.2f%%"), country->getLocalizedName(), share);

  removeAllUnits();

  if (cMap* map = host->getMap()) map->annexCountry(id, winner->id);
  host->markCitiesOfOriginalOwner(id);
  // The active enemies were picked from these wars, so the wars can end only after the winner is
  // settled.
  relations.endAllWars(id);
  isActive = false;
  host->noteCountryLeft(id, winner->id);
}

// ---------------------------------------------------------------------------
// Upkeep and army size

void cCountry::payUnitUpkeep(sReportTexts* report) {
  // The army-size surcharge uses armySizeLevel as updateArmySize last left it, so a change in the
  // army shows in the cost only after that has run again.
  const JobSlots& s = slots();
  const double ppBefore = productionPoints;
  float totalStrength = 0.0f;
  float totalUpkeep = 0.0f;
  const float perPoint = rules.floatAt(s.upkeepPerPoint);
  // "UpkeepCostModifierForArmy" is the per cent each army-size level adds to
  // land upkeep (8 by default: a country past two thresholds pays 16 per cent
  // more), so it joins the country's own modifier as a fraction. Taken as a
  // plain factor, one unit past the first threshold made land upkeep nine
  // times dearer and drove the large armies' points far below zero.
  const float armyFactor = rules.floatAt(s.armyModifier) * static_cast<float>(armySizeLevel) / 100.0f;

  std::vector<cJednostka*> land;
  std::vector<cJednostka*> air;
  if (cWorldHost* host = worldHost()) {
    if (auto* list = host->getLandUnits())
      for (cJednostka* u : *list)
        if (u->countryId == id) land.push_back(u);
    if (auto* list = host->getAirUnits())
      for (cJednostka* u : *list)
        if (u->countryId == id) air.push_back(u);
    // Units waiting in the reserve pool are charged at the same rates as those in the land and air
    // lists. A reserve unit that is neither land nor air costs nothing here.
    if (auto* pool = host->getReservePool())
      for (cJednostka* u : *pool) {
        if (u->countryId != id) continue;
        if (u->isLand()) land.push_back(u);
        if (u->isAir()) air.push_back(u);
      }
  }
  const auto charge = [&](const std::vector<cJednostka*>& units, float factor) {
    for (auto it = units.rbegin(); it != units.rend(); ++it) {
      const float strength = (*it)->getStrengthValue();
      totalStrength += strength;
      const float cost = strength * perPoint * factor;
      totalUpkeep += cost;
      setProductionPoints(productionPoints - static_cast<double>(cost));
    }
  };
  // The surcharge is added to the country's modifier, not multiplied with it. With a modifier of
  // 1, 8 per cent per level and level 2 the factor is 1.16, so 10 strength points at 0.5 each cost
  // 5.8. Air units pay without the surcharge, 5.0 for the same strength.
  charge(land, armyFactor + unitUpkeepModifier);
  charge(air, unitUpkeepModifier);

  if (!report) return;
  report->title = vsk::format(text("unit_upkeep_summary_for_%s"), name);
  std::wstring& t = report->text;
  t = vsk::format(text("total_units'_strength:_%.2f"), totalStrength);
  t += vsk::format(text("total_upkeep:_%.2f"), totalUpkeep);
  // Worked out from the totals, while the next line reads the stored points. The two can differ
  // when setProductionPoints does not store exactly what it is given, or through rounding.
  t += vsk::format(text("pp_after_upkeep_substraction:_%.2f"), ppBefore - static_cast<double>(totalUpkeep));
  t += vsk::format(text("current_pp:_%.2f"), productionPoints);
  // Rounds up, so an army size of 12301 is shown as 124.
  const long long sizeInHundreds = static_cast<long long>(std::ceil(static_cast<double>(armySize) / 100.0));
  t += L"\n\n" + vsk::format(text("current_pp_size:_%d"), sizeInHundreds);
  t += L"\n" + vsk::format(text("current_pp_level:_%d"), armySizeLevel);
  for (int i = 1; i <= 5; ++i)
    t += L"\n" + vsk::format(text("level_pp_%d:_%d"), i, rules.intAt(s.maxArmySize[i - 1]) / 100);
}

// Adds up strength times the weight of the unit's type over the host's land list. Units in the
// reserve pool are not part of the size, though payUnitUpkeep charges for them.
void cCountry::updateArmySize() {
  const JobSlots& s = slots();
  long long sum = 0;
  cWorldHost* host = worldHost();
  if (auto* list = host ? host->getLandUnits() : nullptr)
    for (const cJednostkaLadowa* u : *list) {
      // The weights cover types 0 to 6 only; any other type would read past the slot table.
      if (u->countryId != id || u->type < 0 || u->type > 6) continue;
      sum += static_cast<long long>(u->strength) * rules.intAt(s.armyWeight[u->type]);
    }
  // The sum is kept in 64 bits and cut to the int range only at the end, so a huge army stops at
  // the largest int and does not wrap to a negative size.
  armySize = vsk::saturateToInt(sum);
  // The level is how many thresholds the size has passed, and reaching one exactly is not passing
  // it: with 100, 200 and 300, a size of 200 gives level 1 and 201 gives level 2. The count stops
  // at the first threshold not passed, so they must be in rising order.
  armySizeLevel = 0;
  while (armySizeLevel < 5 && rules.intAt(s.maxArmySize[armySizeLevel]) < armySize) ++armySizeLevel;
}

// ---------------------------------------------------------------------------
// Production

std::wstring cCountry::collectProductionIncome(sReportTexts& report) {
  // Each city falls into at most one case by the controller, owner and first owner of its hex. The
  // sum of all cases is then scaled once by civil order, war economy and difficulty.
  const JobSlots& s = slots();
  report.title = text("report_production_main_content");
  float resources = 0, own = 0, occupied = 0, annexed = 0, shares = 0;
  cWorldHost* host = worldHost();
  const std::vector<cCity*>* cities = host ? host->getCities() : nullptr;
  if (cities) {
    const cRelations& relations = host->getRelations();
    const float fromOccupied = rules.floatAt(s.ppOccupied);
    const float fromAnnexed = rules.floatAt(s.ppAnnexed);
    const float distributed = rules.floatAt(s.ppDistributed);
    const cMap* map = currentMap();
    for (const cCity* c : *cities) {
      const float pp = c->productionPoints;
      // The hex the city's controller, owner and first owner are read from.
      const cHex* h = map && map->getWidth() > 0 ? map->getHex(c->x, c->y) : nullptr;
      // A city whose hex cannot be read is taken as controlled by nobody.
      const int controller = h ? h->controller : 0;
      // A resource city pays its full points to whoever controls it. Its owner and first owner do
      // not matter, and it never enters the shares of annexed cities.
      if (c->type == cCity::kResources) {
        if (controller == id) resources += pp;
        continue;
      }
      const int owner = h ? h->owner : 0;
      const int original = h ? h->originalOwner : 0;
      if (controller == id) {
        if (original == id || original == 0) {
          own += pp;  // a city nobody owned first counts as the controller's own
        } else if (owner != id) {
          // Held but still owned by somebody else: the city counts as occupied until its hex names
          // this country as the owner.
          occupied += pp * fromOccupied;
        } else {
          // The annexing country gets the annexed rate and, on top, its own part of the
          // distributed points. A city of 10 points with rates 0.5 and 0.4 and a loss share of
          // 0.75 brings 5 + 3 = 8.
          annexed += pp * fromAnnexed;
          shares += relations.getLossShare(id, original) * pp * distributed;
        }
      } else if (controller > 0 && owner == controller && original != 0 && original != id &&
                 original != controller && isAlliedWith(controller)) {
        // The city was annexed by an ally, and this country is paid for its part in the first
        // owner's losses. Nothing is taken from the ally's own income for it.
        shares += relations.getLossShare(id, original) * pp * distributed;
      }
    }
  }
  const float total = own + resources + occupied + annexed + shares;
  const float civilOrder = 100.0f - socialUnrest;
  float difficultyFactor = 100.0f;
  // Difficulty touches only a human player's income; computer countries stay at 100 per cent.
  // Level 2, like any value not listed, also leaves 100.
  if (humanControlled) {
    switch (difficulty) {
      case 0: difficultyFactor = 50.0f; break;
      case 1: difficultyFactor = 75.0f; break;
      case 3: difficultyFactor = 150.0f; break;
      case 4: difficultyFactor = 200.0f; break;
      default: break;
    }
  }
  // Three percentages become one factor: unrest 20 leaves civil order 80, and with war economy 50
  // and difficulty 150 this is 150 * 40 / 10000 = 0.6, so 200 points bring 120.
  const float modifier = difficultyFactor * (warEconomy * civilOrder / 100.0f) / 100.0f / 100.0f;
  const float collected = modifier * total;
  setProductionPoints(productionPoints + static_cast<double>(collected));
  report.text = vsk::format(
      "Resources: %.2f PP\nOwn cities: %.2f PP\nOccupied cities: %.2f PP\nAnnexed cities: %.2f PP\nShare from "
      "annexed cities: %.2f PP\n\nTotal production: %.2f PP\n\n\nModifiers:\nCivil Order: %.1f%%\nWar Economy: "
      "%.1f%%\nDifficulty level: %.1f%%\n\nTotal modifier: %.1f%%\n\n\nCollected: %.2f PP",
      resources, own, occupied, annexed, shares, total, civilOrder, warEconomy, difficultyFactor, modifier * 100.0f,
      collected);
  return report.text;
}

// ---------------------------------------------------------------------------
// Research and the doctrine

namespace {

// The line of a new bomb, one blank after the field's heading or the level
// reached before it.
void addNewBombLine(const cCountry& c, std::wstring& out) {
  std::wstring line = vsk::format(text("_%s_aquires_new_nuclear_bomb."), c.name);
  if (!out.empty() && out.back() == L' ' && line.starts_with(L' ')) line.erase(0, 1);
  out += line;
}

// A rate of 1 or more adds its whole part every time, so 2.5 gives two bombs under a single report
// line. A smaller rate gathers in nuclearBombProgress: 0.4 gives a bomb on the third call, and the
// progress then restarts from zero without the 0.2 left over.
void produceBombs(cCountry& c, float rate, std::wstring& out) {
  if (rate >= 1.0f) {
    addNewBombLine(c, out);
    c.nuclearBombs = vsk::saturateToInt(static_cast<long long>(c.nuclearBombs) + static_cast<long long>(rate));
    return;
  }
  c.nuclearBombProgress += rate;
  if (c.nuclearBombProgress >= 1.0f) {
    addNewBombLine(c, out);
    c.nuclearBombs = vsk::saturateToInt(static_cast<long long>(c.nuclearBombs) + 1);
    c.nuclearBombProgress = 0.0f;
  }
}

}  // namespace

// Goes through the technologies one by one: each either rolls dice for progress, rises a level or
// reports why it stands still. The same text is put in the report and returned.
std::wstring cCountry::doMonthlyResearch(sReportTexts& report) {
  const JobSlots& s = slots();
  static const char* const kHeaders[kTechCount] = {"artillery:_", "tanks:_",    "", "aircrafts:_",
                                                   "submarines:_", "warships:_", "nuclear_bomb:_"};
  report.title = vsk::format(text("monthly_research_report_for_%s"), name);
  std::wstring out;
  const float bombRate = rules.floatAt(s.nukesPerMonth);
  for (int t : {kTechArtillery, kTechTanks, kTechAircraft, kTechSubmarines, kTechNavy, kTechNuclear}) {
    out += text(kHeaders[t]);
    const int maxLevel = rules.intAt(s.maxLevel[t]);
    // This comes before the investment check, so a country at the highest nuclear level gets its
    // bombs without investing anything.
    if (t == kTechNuclear && techLevel[t] >= maxLevel) {
      produceBombs(*this, bombRate, out);
      continue;
    }
    // A month rolls at most the dice an investment may hold, whatever put
    // more there.
    const int investment = saved_range::kTechInvestment.heldInt(techInvestment[t]);
    if (investment <= 0) {
      out += text("no_investments.");
      continue;
    }
    if (techLevel[t] >= maxLevel) {
      out += text("maximum_level_reached.");
      continue;
    }
    const int old = techProgress[t];
    // Each point invested rolls one six-sided die, so an investment of 4 adds between 4 and 24.
    // The sum is made in 64 bits and held to the int range.
    techProgress[t] = vsk::saturateToInt(static_cast<long long>(old) + vsk::rollDiceSum(investment, 1, 6));
    const int needed = rules.intAt(s.progressNeeded[t]);
    // 3.5 is the average of a six-sided die. With 100 needed, 58 reached and an investment of 4,
    // the estimate is 42 / 14 = 3 months. The value is used only while the goal is not reached.
    const float months = static_cast<float>(static_cast<long long>(needed) - techProgress[t]) /
                         (static_cast<float>(investment) * 3.5f);
    if (techProgress[t] < needed) {
      // Rounds to the nearest month, so an estimate below half a month is shown as 0.
      const int monthsShown = static_cast<int>(months + 0.5f);
      const std::string key =
          vsk::keyForCount("progress_increased_from_%i_to_%i._estimated_completion_time:_%i_months.", monthsShown);
      out += vsk::format(text(key.c_str()), old, techProgress[t], monthsShown);
    } else {
      techLevel[t] = vsk::saturateToInt(static_cast<long long>(techLevel[t]) + 1);
      // A new level starts from nothing: progress beyond the need is dropped, and the area stands
      // still until it is invested in again.
      techInvestment[t] = 0;
      techProgress[t] = 0;
      out += vsk::format(text("level_%i_reached!"), techLevel[t]);
      // The month that raises the nuclear level already yields bombs, by the same rule as the
      // later months at the highest level.
      if (t == kTechNuclear) produceBombs(*this, bombRate, out);
    }
  }
  report.text = out;
  return out;
}

void cCountry::advanceLandDoctrine() {
  // All five counters run down together on each call, not only the one of the current level. The
  // level is read again on each pass, so when several counters have run out the country can rise
  // more than one level in one call.
  for (int i = 0; i <= 4; ++i) {
    if (monthsToDoctrineLevel[i] > saved_range::kDoctrineMonths.lowest()) --monthsToDoctrineLevel[i];
    const int level = techLevel[kTechDoctrine];
    // A level outside 0..4 (a damaged saved game) has no counter to read.
    if (level < 0 || level > 4 || monthsToDoctrineLevel[level] > 0) continue;
    // From level 4 this gives 5, which has no counter, so the check above then stops any further
    // rise.
    techLevel[kTechDoctrine] = level + 1;
    if (!isHumanControlled()) continue;
    const std::wstring message =
        vsk::format(text("%s_reached_level_%i_of_land_warfare_doctrine._all_land_units_will_now_have_higher_"
                         "effectivity."),
                    getLocalizedName(), level + 1);
    vsk::presentation().showCountryNews(id, message, text("new_doctrine_level!"), 684);
  }
}

// Adds to amphibiousPointsTotal and does not reset it, so a second call without a reset in between
// counts the same ships twice.
void cCountry::addAmphibiousPointsInUse() {
  const JobSlots& s = slots();
  cWorldHost* host = worldHost();
  auto* naval = host ? host->getNavalUnits() : nullptr;
  if (!naval) return;
  long long total = amphibiousPointsTotal;
  for (const cJednostkaMorska* ship : *naval) {
    // The cost belongs to the unit on board and depends on its type; an empty ship uses no points.
    if (ship->countryId != id || ship->type != unit_type::kAmphibiousShip || !ship->carriedUnit) continue;
    const int type = ship->carriedUnit->type;
    if (type >= 0 && type <= 6) total += rules.intAt(s.amphibiousCost[type]);
  }
  amphibiousPointsTotal = vsk::saturateToInt(total);
}

// ---------------------------------------------------------------------------
// Supply convoys to cities cut off overland

void cCountry::findConnectedPorts(std::vector<cCity*>& out) const {
  // A port qualifies when it is joined, by the country's own strategic links, to a supply source
  // owned by the country or by the leader of its alliance. The output list is emptied first, so it
  // is empty too when the world is not there.
  out.clear();
  cWorldHost* host = worldHost();
  const std::vector<cCity*>* cities = host ? host->getCities() : nullptr;
  const cStrategicMovesManager* moves = host ? host->getStrategicMoves() : nullptr;
  if (!cities || !moves) return;
  int leaderId = 0;
  // Codes 1 to 3 are members and the code plus 3 is the leader, so a member of alliance 2 looks
  // for code 5. For any other code no leader is sought and only the country's own sources count.
  if (alliance >= 1 && alliance <= 3)
    for (const cCountry* c : host->getCountries())
      if (c && c->alliance == alliance + 3) {
        leaderId = c->id;
        break;
      }
  std::vector<const cCity*> sources;
  for (const cCity* c : *cities) {
    if (!c->isSupplySource()) continue;
    const int owner = c->getOwnerId();
    if (owner == id || (leaderId != 0 && owner == leaderId)) sources.push_back(c);
  }
  for (cCity* port : *cities) {
    if (!isPortCity(port)) continue;
    // Sources are chosen by owner but ports by controller, so an allied country's port can serve
    // as a start.
    const int controller = port->getControllerId();
    if (controller < 1 || !isAlliedWith(controller)) continue;
    if (std::any_of(sources.begin(), sources.end(),
                    [&](const cCity* source) { return moves->areConnected(id, port, source); }))
      out.push_back(port);
  }
}

cCity* cCountry::findIsolatedCities(const std::vector<cCity*>& connectedPorts) const {
  return findIsolatedCity(*this, connectedPorts, {});
}

// Builds the unit index for this one question. To ask about many groups, keep one cUnitsToSupply
// and call inGroup on it, which gathers the units only once.
bool cCountry::hasUnitsToSupplyIn(const sTopographyGroup& group) const { return cUnitsToSupply(*this).inGroup(group); }

// Stores the hexes of the country's land and air units as row * width + column, so column 7 in row
// 3 of a map 100 wide is 307. They are a snapshot: a unit that moves later is not followed.
cUnitsToSupply::cUnitsToSupply(const cCountry& country) : countryId_(country.id) {
  cWorldHost* host = worldHost();
  const cMap* map = host ? host->getMap() : nullptr;
  if (!map || map->getWidth() <= 0 || map->getHeight() <= 0) return;
  map_ = map;
  const auto width = static_cast<std::size_t>(map->getWidth());
  const auto mark = [&](const cJednostka* unit) {
    if (!unit || unit->countryId != countryId_ || !map->isInside(unit->hexX, unit->hexY)) return;
    unitHexes_.push_back(static_cast<std::size_t>(unit->hexY) * width + static_cast<std::size_t>(unit->hexX));
  };
  if (const auto* land = host->getLandUnits())
    for (const cJednostka* u : *land) mark(u);
  if (const auto* air = host->getAirUnits())
    for (const cJednostka* u : *air) mark(u);
  // inGroup looks hexes up by binary search, which needs them sorted.
  std::sort(unitHexes_.begin(), unitHexes_.end());
}

// Walks outward from the group's cities over hexes held by friends, nearest first, and stops at
// the first one where the country has a unit.
bool cUnitsToSupply::inGroup(const sTopographyGroup& group) {
  if (!map_ || unitHexes_.empty()) return false;
  const cMap& map = *map_;
  const auto width = static_cast<std::size_t>(map.getWidth());
  const auto at = [&](int column, int row) {
    return static_cast<std::size_t>(row) * width + static_cast<std::size_t>(column);
  };
  if (seen_.empty()) seen_.assign(width * static_cast<std::size_t>(map.getHeight()), 0);
  walk_.clear();
  // City hexes start the walk whoever controls them; only the hexes reached from them must be
  // friendly. The mark keeps a hex from being entered twice.
  for (const cCity* city : group.cities)
    if (city && map.isInside(city->x, city->y) && !seen_[at(city->x, city->y)]) {
      seen_[at(city->x, city->y)] = 1;
      walk_.emplace_back(city->x, city->y);
    }
  bool found = false;
  for (std::size_t i = 0; i < walk_.size() && !found; ++i) {
    // The position is copied because the walk grows inside this loop, and adding to the vector may
    // move its storage.
    const auto [column, row] = walk_[i];
    if (std::binary_search(unitHexes_.begin(), unitHexes_.end(), at(column, row))) {
      found = true;
      break;
    }
    for (int d = 0; d < 6; ++d) {
      if (!map.hasNeighbour(column, row, d)) continue;
      const sHexCoord n = getNeighbourCoords(column, row, d);
      char& visited = seen_[at(n.x, n.y)];
      if (visited) continue;
      const cHex* hex = map.getHex(n.x, n.y);
      if (!hex || !hex->isControlledByFriendOf(countryId_)) continue;
      visited = 1;
      walk_.emplace_back(n.x, n.y);
    }
  }
  // Every hex marked is on the walk: clearing those leaves the scratch clear
  // for the next group.
  for (const auto& [column, row] : walk_) seen_[at(column, row)] = 0;
  return found;
}

void cCountry::connectIsolatedCitiesByConvoy() {
  cWorldHost* host = worldHost();
  cConvoysManager* convoys = host ? host->getConvoysManager() : nullptr;
  cSeaGraph* graph = host ? host->getSeaGraph() : nullptr;
  cStrategicMovesManager* moves = host ? host->getStrategicMoves() : nullptr;
  if (!convoys || !graph || !moves) return;
  // Done before the search, because findIsolatedCity passes over groups that still have a convoy.
  // The group this one served can then be considered again.
  convoys->removeFirstConvoy(id);
  std::vector<cCity*> ports;
  findConnectedPorts(ports);
  // Each group gets at most one convoy in a pass: a convoy the manager
  // refuses leaves the group as it was, and it is not tried again.
  std::vector<const sTopographyGroup*> served;
  std::vector<int> path;
  cCity* city = findIsolatedCity(*this, ports, served);
  while (city && !ports.empty()) {
    cCity* start = nullptr;
    std::size_t shortest = 0;
    const int target = city->getSeaNodeId();
    for (cCity* port : ports) {
      path.clear();
      if (!graph->findPath(port->getSeaNodeId(), target, id, true, path)) continue;
      const std::size_t length = pathLength(path, target);
      // Only a strictly shorter path replaces the choice, so the earlier port wins a tie.
      if (!start || length < shortest) {
        start = port;
        shortest = length;
      }
    }
    if (!start) break;
    convoys->addSupplyConvoy(start, city, id);
    // The group is noted whether or not the convoy was accepted. Otherwise the next search could
    // return the same city again and the loop would not end.
    for (const sTopographyGroup& group : moves->getGroups(id))
      if (group.contains(city)) served.push_back(&group);
    city = findIsolatedCity(*this, ports, served);
  }
}

// ---------------------------------------------------------------------------
// Alliances and wars

bool cCountry::joinAlliance(int allianceId) {
  // All refusals come before the alliance code changes. After it, wars spread in two passes: the
  // country's own wars go to the members, then the leader's wars come to the country.
  if (allianceId < 1 || allianceId > 3) {
    vsk::logFormat("ERROR: %s cannot join alliance %i: no such alliance, ignored", name, allianceId);
    return false;
  }
  cWorldHost* host = worldHost();
  // A country at war with a member stays out: it must make peace first.
  if (host)
    for (const cCountry* m : host->getCountries())
      if (m && m != this && m->isMemberOfAlliance(allianceId) && host->getRelations().isAtWar(id, m->id)) {
        vsk::logFormat("%s cannot join alliance %i: it is at war with %s, a member", name, allianceId,
                                 m->getLocalizedName());
        return false;
      }
  allianceEntry = 100;
  cCountry* leader = nullptr;
  // The country itself is never its new alliance's leader: it joins as a
  // member, so a leader asked to join keeps its code when no other leads.
  if (host)
    for (cCountry* c : host->getCountries())
      if (c && c != this && c->alliance == allianceId + 3) {
        leader = c;
        break;
      }
  if (!leader) {
    // An alliance can lose its last leader in play: the country stays out.
    vsk::logFormat(text("cannot_find_leader_for_alliance_%i_while_trying_to_add_%s_to_that_alliance"),
                             allianceId + 3, name);
    return false;
  }
  alliance = allianceId;
  vsk::logFormat(text("%s_is_joining_alliance_%i"), name, allianceId);
  // The host needs no check here: a leader was found, and leaders come only from its country list.
  cRelations& relations = host->getRelations();
  const std::vector<cCountry*>& countries = host->getCountries();
  // A country out of the game is at peace with everyone for good: no war
  // spreads to it or from it.
  for (cCountry* m : countries) {
    if (!m || !m->isActive || !m->isMemberOfAlliance(allianceId)) continue;
    for (cCountry* x : countries) {
      // A war between members is never spread.
      if (!x || !x->isActive || x == m || x->isMemberOfAlliance(allianceId) || !relations.isAtWar(id, x->id) ||
          relations.isAtWar(m->id, x->id))
        continue;
      vsk::logFormat("own war %s-%s causes war %s-%s", name, x->getLocalizedName(), m->getLocalizedName(),
                               x->getLocalizedName());
      setWarBothWays(relations, m->id, x->id);
    }
  }
  // Only the leader's wars are taken over, not those of other members. Wars the leader got from
  // this country in the first pass are skipped, since the country is already in them.
  for (cCountry* x : countries) {
    if (!x || !x->isActive || !isActive || x == this || x->isMemberOfAlliance(allianceId) ||
        !relations.isAtWar(leader->id, x->id) ||
        relations.isAtWar(id, x->id))
      continue;
    vsk::logFormat("leader's war %s-%s causes war %s-%s", leader->getLocalizedName(), x->getLocalizedName(),
                             name, x->getLocalizedName());
    setWarBothWays(relations, id, x->id);
  }
  return true;
}

// Only this country and the alliance's active members go to war. Its own allies are not drawn in
// here, unlike in joinAlliance, which passes wars on.
void cCountry::declareWarOnAlliance(int code) {
  // A country out of the game is at peace with everyone for good.
  if (!isActive) return;
  if (isMemberOfAlliance(code)) {
    vsk::logFormat("%s is a member of alliance %i: no war declared on it", name, code);
    return;
  }
  vsk::logFormat(text("%s_is_now_at_war_with_alliance_%i._wars_are_declared:"), name, code);
  cWorldHost* host = worldHost();
  if (!host) return;
  cRelations& relations = host->getRelations();
  for (cCountry* c : host->getCountries()) {
    // A member out of the game stays at peace.
    if (!c || c == this || !c->isActive || !c->isMemberOfAlliance(code)) continue;
    setWarBothWays(relations, id, c->id);
    vsk::logFormat("%s - %s", name, c->getLocalizedName());
    vsk::logFormat("%s - %s", c->getLocalizedName(), name);
  }
}

// ---------------------------------------------------------------------------
// Clamped adders

void cCountry::changeAllianceEntry(int delta) {
  // Added in 64 bits, so even an extreme delta cannot overflow before the clamp: 95 plus 10 gives
  // 100.
  allianceEntry = static_cast<int>(std::clamp(static_cast<long long>(allianceEntry) + delta, 0LL, 100LL));
}

// The range 0 to 100 also keeps civil order, 100 minus unrest, from going negative and turning
// income into a loss.
void cCountry::changeSocialUnrest(float delta) { socialUnrest = std::clamp(socialUnrest + delta, 0.0f, 100.0f); }

void cCountry::changePoliticalStrength(int delta) {
  politicalStrength = static_cast<int>(std::clamp(static_cast<long long>(politicalStrength) + delta, 0LL, 100LL));
}
