// The operations of a city that need the graphs, the units around it and the
// air cover: its sea node, its land hops to every other city, whether it
// reaches a supply city overland, and the siege check of a besieged city.
#include <algorithm>
#include <vector>

#include "core/fatal.h"
#include "core/format.h"
#include "core/textbase.h"
#include "framework/random.h"
#include "platform/presentation.h"
#include "rules/consts.h"
#include "units/unit.h"
#include "world/city.h"
#include "world/city_graph.h"
#include "world/country/commander.h"
#include "world/country/country.h"
#include "world/map.h"
#include "world/sea_graph.h"
#include "world/world_host.h"

namespace {

// CitySiege/CitySiegeBaseValue .. CitySiege/MaxOdds.
constexpr int kSlotSiegeBase = 1193;
// These slot numbers are positions in the rules table that resolveSiege passes to floatAt, so they
// must stay in step with the table's layout.
constexpr int kSlotSiegeOddsWeight = 1194;
constexpr int kSlotSiegeCommanderInfluence = 1195;
constexpr int kSlotSiegeSupplyModifier = 1196;
constexpr int kSlotSiegeAirWeight = 1197;
constexpr int kSlotSiegeMaxAirOdds = 1198;
constexpr int kSlotSiegeMaxOdds = 1199;

// The smallest defence a siege divides by.
constexpr float kMinimumDefence = 0.01f;

std::wstring siegeText(const char* key) { return textBase().getText(key); }

// The chance the player reads: the terms may add up past 1 or below 0, the
// roll of 1..1000 cannot. "certain" where no roll fails, else a per cent
// between 0 and 99.9 (the roll of 1000 fails at a chance of exactly 1).
std::wstring shownSiegeChance(float chance) {
  // This is the same comparison resolveSiege makes, with the highest roll put in: 1.2 reads as
  // certain, exactly 1 as 99.9% and -0.05 as 0.0%.
  if (chance * 1000 > 1000.0f) return siegeText("siege_chance_certain");
  return vsk::format("%.1f%%", std::clamp(chance * 100, 0.0f, 99.9f));
}

int commanderSkill(const cUnit* unit) { return unit && unit->commander ? unit->commander->skill : 0; }

}  // namespace

// A missing host or sea graph gives -1 and ends in the same fatal error as a hex without a node,
// because any ID below 1 counts as none.
int cCity::getSeaNodeId() const {
  cWorldHost* host = worldHost();
  const cSeaGraph* graph = host ? host->getSeaGraph() : nullptr;
  const int id = graph ? graph->findNodeIdAtHex(x, y) : -1;
  if (id < 1)
    vsk::fatalError(vsk::format("ERROR! Cannot find sea node for city %s (%i,%i). City type=%i", name, x, y, type), 1);
  return id;
}

// A breadth-first search over land edges that ignores who holds the cities, so -1 means no side
// has a land route; mayConnect relies on that to skip searches. The table is indexed by graph node
// and is out of date once the nodes or land edges change.
void cCity::computeLandHops() {
  cWorldHost* host = worldHost();
  cCityGraph* graph = host ? host->getCityGraph() : nullptr;
  std::vector<sCityGraphNode>* nodes = graph ? &graph->nodes() : nullptr;
  const int n = nodes ? static_cast<int>(nodes->size()) : 0;
  landHops.assign(static_cast<std::size_t>(n), -1);
  // The search skips marked cities, so marks left by an earlier run would hide reachable ones;
  // they are not cleared at the end.
  if (host) host->clearCityMarks();
  if (graphNodeIndex < 0 || graphNodeIndex >= n) return;

  struct sEntry {
    int node;
    int distance;
  };
  // The list is both queue and result. For a land chain A-B-C started at A it grows to (A,0),
  // (B,1), (C,2).
  std::vector<sEntry> list{{graphNodeIndex, 0}};
  searchMark = 1;
  for (std::size_t i = 0; i < list.size(); ++i) {
    // Copied, not referenced, because push_back below may move the list's storage.
    const sEntry entry = list[i];
    for (const sCityGraphEdge& e : (*nodes)[static_cast<std::size_t>(entry.node)].edges) {
      if (e.type != sCityGraphEdge::kLand || e.target < 0 || e.target >= n) continue;
      cCity* next = (*nodes)[static_cast<std::size_t>(e.target)].city;
      if (!next || next->searchMark) continue;
      next->searchMark = 1;
      list.push_back({e.target, entry.distance + 1});
    }
  }
  for (const sEntry& entry : list) landHops[static_cast<std::size_t>(entry.node)] = entry.distance;
}

int cCity::getLandHops(const cCity& other) const {
  const int i = other.graphNodeIndex;
  // A table not computed yet also gives -1 here, whereas mayConnect does not treat a missing entry
  // as unreachable.
  return i >= 0 && static_cast<std::size_t>(i) < landHops.size() ? landHops[static_cast<std::size_t>(i)] : -1;
}

bool cCity::canReachSupplyCity() const {
  if (isSupplySource()) return true;
  const int controller = getControllerId();
  cWorldHost* host = worldHost();
  cCityGraph* graph = host ? host->getCityGraph() : nullptr;
  if (!graph || controller == 0) return false;
  std::vector<sCityGraphNode>& nodes = graph->nodes();
  const int n = static_cast<int>(nodes.size());
  if (graphNodeIndex < 0 || graphNodeIndex >= n) return false;
  const cCountry* side = countryById(controller);
  // A city held by the controller or one of its allies.
  const auto friendly = [&](const cCity& c) {
    const int held = c.getControllerId();
    return held != 0 && (held == controller || (side && side->isAlliedWith(held)));
  };
  // The marks are wiped before the search, not after it, so the early return below may leave them
  // set.
  for (sCityGraphNode& node : nodes) node.searchMark = 0;
  std::vector<int> queue{graphNodeIndex};
  nodes[static_cast<std::size_t>(graphNodeIndex)].searchMark = 1;
  for (std::size_t i = 0; i < queue.size(); ++i)
    for (const sCityGraphEdge& e : nodes[static_cast<std::size_t>(queue[i])].edges) {
      if (e.type != sCityGraphEdge::kLand || e.target < 0 || e.target >= n) continue;
      sCityGraphNode& next = nodes[static_cast<std::size_t>(e.target)];
      // The holder is tested before the supply type, so a supply city in other hands neither
      // counts nor lets the search pass through.
      if (next.searchMark || !next.city || !friendly(*next.city)) continue;
      if (next.city->isSupplySource()) return true;
      next.searchMark = 1;
      queue.push_back(e.target);
    }
  return false;
}

void cCity::resolveSiege(std::wstring& report) {
  // Cleared first, so every early return leaves an empty report.
  report.clear();
  cWorldHost* host = worldHost();
  cMap* map = host ? host->getMap() : nullptr;
  const cConsts* rules = host ? host->getGlobalRules() : nullptr;
  // The map test must precede getHex, which can answer with another hex for coordinates outside
  // the map.
  if (!map || !rules || !map->isInside(x, y)) return;
  vsk::presentation().centerMapOnHex(x, y, true);

  cHex* hex = map->getHex(x, y);
  auto* defender = dynamic_cast<cJednostka*>(hex->unit);
  if (!defender) return;
  float attack = 0;
  int commanders = 0;
  for (int dir = 0; dir < 6; ++dir) {
    const cHex* n = map->getNeighbour(x, y, dir);
    auto* unit = n ? dynamic_cast<cJednostka*>(n->unit) : nullptr;
    if (!unit) continue;
    attack += unit->getEffectiveStrengthValue();
    commanders += commanderSkill(unit);
  }
  // The floor keeps the division below finite: an attack of 5 against a defence of 0 gives a ratio
  // of 500.
  const float defence = std::max(defender->getEffectiveStrengthValue(), kMinimumDefence);

  const float base = rules->floatAt(kSlotSiegeBase);
  const float oddsWeight = rules->floatAt(kSlotSiegeOddsWeight);
  const float commanderInfluence = rules->floatAt(kSlotSiegeCommanderInfluence);
  const float supplyModifier = rules->floatAt(kSlotSiegeSupplyModifier);
  const float airWeight = rules->floatAt(kSlotSiegeAirWeight);
  const float maxAirOdds = rules->floatAt(kSlotSiegeMaxAirOdds);
  const float maxOdds = rules->floatAt(kSlotSiegeMaxOdds);

  // The odds term rises with the ratio up to 1 and drops to 0 there; a
  // maximum of 0 or less gives no term (no division by it).
  const float r = attack / defence;
  float odds = 0;
  if (r < 1)
    odds = r * oddsWeight;
  else if (maxOdds > 0)
    odds = (r - 1) * oddsWeight / maxOdds;
  // This term and the supply term are in per cent, the others are fractions. Besiegers' skills 3
  // and 2 against a defender's 4, with influence 5, give (5 - 4) * 5 = 5, which adds 0.05 to the
  // chance.
  const float commanderTerm = static_cast<float>(commanders - commanderSkill(defender)) * commanderInfluence;
  const float supplyTerm = -static_cast<float>(supply) * supplyModifier;

  const cCountry* side = countryById(defender->countryId);
  const float ratio = side ? side->getAirSuperiorityRatio(x, y) : -1.0f;
  // A ratio of exactly -1, also used when the defender has no country, gives the full weight. With
  // weight 0.2 and maximum 4, a ratio of 0.25 adds 0.15, 1 adds nothing and 3 takes off 0.1.
  float air = 0;
  if (ratio == -1.0f)
    air = airWeight;
  else if (ratio > 1)
    air = maxAirOdds > 0 ? -(ratio - 1) * airWeight / maxAirOdds : 0;
  else
    air = (1 - ratio) * airWeight;

  const float chance = air + base + commanderTerm / 100 + odds + supplyTerm / 100;
  const std::wstring defenderName = defender->name;
  report = vsk::format(siegeText("siege_report"), defenderName, base * 100, odds * 100, supplyTerm, commanderTerm,
                       air * 100, shownSiegeChance(chance));

  const int roll = vsk::randomInt(1, 1000);
  // The comparison is strict: a chance of 0.25 succeeds on rolls 1 to 249, and one of 0.001 or
  // less never does.
  if (chance * 1000 > static_cast<float>(roll)) {
    if (defender->level > 1) {
      defender->addLevel(-1);
      report += vsk::format(siegeText("check_succeeded,_%s_loses_1_level"), defenderName);
    } else {
      // The message is added before kill(), and the defender is not touched after it.
      report += vsk::format(siegeText("check_succeeded,_%s_surrenders!"), defenderName);
      defender->kill();
    }
  } else {
    report += siegeText("check_failed,_siege_continues...");
  }
}
