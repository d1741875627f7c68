// Land attack planning of the computer player: the two attack series, the
// reach and approach lists, the obvious moves onto enemy railways, the plans
// against every enemy unit with their air support, and the order and vetoes
// that choose the plan to carry out.
#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <set>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "ai/country_ai.h"
#include "ai/move_range_cache.h"
#include "core/delays.h"
#include "core/fatal.h"
#include "core/format.h"
#include "core/numbers.h"
#include "core/stop_request.h"
#include "core/text.h"
#include "framework/game_lock.h"
#include "framework/random.h"
#include "world/hex_geometry.h"
#include "game/actions.h"
#include "game/gra.h"
#include "game/rule_slot.h"
#include "platform/presentation.h"
#include "units/attack_plan.h"
#include "units/unit_cast.h"
#include "world/city.h"
#include "world/country/country.h"
#include "world/map.h"
#include "world/world_host.h"

namespace {

int planDelayMs(int which) { return vsk::truncateToInt(static_cast<double>(getDelay(which))); }

constexpr int kSupportBomberType = 21;
constexpr int kInterceptorType = 20;
constexpr int kNoApproachCost = 666;

int airWorthOf(cUnit* u) {
  auto* j = asLandOrAir(u);
  return j->level + j->getStrength();
}

cMap* planMap(cGra& game) { return game.map; }

// The hex beside a hex of the map in direction d (0..5), null where the map
// ends: getNeighbour for a hex known to be on the map.
const cHex* planHexBeside(const cMap& map, int x, int y, int d) {
  const sHexCoord n = getNeighbourCoords(x, y, d);
  if (!map.isInside(n.x, n.y)) return nullptr;
  return &map.hexes[static_cast<std::size_t>(n.y) * static_cast<std::size_t>(map.getWidth()) +
                    static_cast<std::size_t>(n.x)];
}

// The interception and strike range of the planning country's aircraft.
float supportRange(const cCountry* c) {
  if (!c) return 0;
  static const int basic = ruleSlot("RangesBasicValue/FightersIntercept");
  // The multiplier's slot of each technology level, looked up by name once.
  static const std::array<int, 5> factors = [] {
    std::array<int, 5> out{};
    for (int level = 1; level <= 5; ++level)
      out[static_cast<std::size_t>(level - 1)] = ruleSlot(
          vsk::toUtf8(vsk::format("RangesMultiplierOfAirUnits/OnTechnologyLevels[%i]", level)).c_str());
    return out;
  }();
  const int level = std::clamp(c->techLevel[kTechAircraft], 1, 5);
  const int factor = factors[static_cast<std::size_t>(level - 1)];
  return c->rules.floatAt(factor) * static_cast<float>(c->rules.intAt(basic));
}

void sortByWorth(std::list<cUnit*>& list) { list.sort(greaterStrengthPlusLevel); }

}  // namespace

// ---------------------------------------------------------------------------
// sAIAttackPlan

void sAIAttackPlan::collectSupporters(const cCountryAI& player) {
  supporters.clear();
  if (!target || !target->isLand()) return;
  const float range = supportRange(countryById(countryId));
  for (cUnit* u : player.ownAirUnits) {
    auto* air = asLandOrAir(u);
    if (u->type != kSupportBomberType || air->actionPoints <= 0 || air->getStrength() <= 2) continue;
    if (static_cast<float>(vsk::hexDistance(u->hexX, u->hexY, target->hexX, target->hexY)) <= range)
      supporters.push_back(u);
  }
  sortByWorth(supporters);
}

void sAIAttackPlan::collectInterceptors(const cCountryAI& player) {
  interceptors.clear();
  if (!target || !target->isLand()) return;
  static const int maxStrength = ruleSlot("MaximumStrengthOfAirUnits/UnitType20");
  const float range = supportRange(countryById(countryId));
  for (cUnit* u : player.enemyAirUnits) {
    if (u->type != kInterceptorType) continue;
    // The distance first: most fighters are far from the target.
    if (static_cast<float>(vsk::hexDistance(u->hexX, u->hexY, target->hexX, target->hexY)) > range) continue;
    const cCountry* owner = u->getCountry();
    const int half = owner ? owner->rules.intAt(maxStrength) / 2 : 0;
    if (asLandOrAir(u)->getStrength() > half) interceptors.push_back(u);
  }
  sortByWorth(interceptors);
}

void sAIAttackPlan::countGoodAirStrikes() {
  static const int effective = ruleSlot("AirstrikeConsideredEffective/StrengthAndLevel");
  goodAirStrikes = 0;
  // A first interceptor without level and strength stops nothing: every
  // strike counts (and nothing is divided by 0).
  const int against = interceptors.empty() ? 0 : airWorthOf(interceptors.front());
  for (cUnit* s : supporters) {
    const int points = asLandOrAir(s)->actionPoints;
    if (against <= 0) {
      goodAirStrikes += points;
      continue;
    }
    const cCountry* owner = s->getCountry();
    const float needed = owner ? owner->rules.floatAt(effective) : 0.0f;
    if (static_cast<float>(airWorthOf(s)) / static_cast<float>(against) >= needed) goodAirStrikes += points;
  }
}

bool sAIAttackPlan::isUnsafe() const {
  const cCountry* planner = countryById(countryId);
  cMap* map = currentMap();
  if (!target || !planner || !map) return false;
  int cheapest = kNoApproachCost;
  for (const sReachEntry& a : approaches) cheapest = std::min(cheapest, a.cost);
  const int maxCost = planner->aiData.MaxSafeMoveCost;
  if (cheapest < maxCost) return false;
  // The hexes within MaxCoveringUnitDistance of the target: a friendly unit
  // there covers it.
  const int reach = planner->aiData.MaxCoveringUnitDistance;
  const int tx = target->hexX, ty = target->hexY;
  for (int x = tx - reach - 1; x <= tx + reach + 1; ++x)
    for (int y = ty - reach - 1; y <= ty + reach + 1; ++y) {
      if (!map->isInside(x, y) || vsk::hexDistance(tx, ty, x, y) > reach) continue;
      const cUnit* u = map->getHex(x, y)->unit;
      if (u && u->countryId > 0 && (u->countryId == countryId || planner->isAlliedWith(u->countryId))) return false;
    }
  return true;
}

bool sAIAttackPlan::isSpared() const {
  const cCountry* planner = countryById(countryId);
  if (!target || !planner) return false;
  const int mode = planner->aiData.DoNotAttackCitiesMode;
  if (mode != 1 && mode != 2) return false;
  for (const cCity* c : planner->aiData.DoNotAttackCities) {
    if (!c) continue;
    if (c->x == target->hexX && c->y == target->hexY) return true;
    if (mode == 2 && !target->isNaval()) {
      const auto* j = asLandOrAir(target);
      if (c->x == j->supplySourceX && c->y == j->supplySourceY) return true;
    }
  }
  return false;
}

namespace {

bool targetStandsInCity(const cUnit* target) {
  const cMap* map = currentMap();
  return target && map && map->isInside(target->hexX, target->hexY) && map->getHex(target->hexX, target->hexY)->city;
}

}  // namespace

bool sAIAttackPlan::goesBefore(const sAIAttackPlan& other) const {
  if (column != other.column) return column < other.column;
  const bool city = targetStandsInCity(target), otherCity = targetStandsInCity(other.target);
  if (city != otherCity) return !city;
  return cost > other.cost;
}

bool sAIAttackPlan::meetsThresholds(const int limits[3]) const {
  return column >= limits[0] || (column >= limits[1] && goodAirStrikes >= limits[2]);
}

namespace {

// A plan's log line put together in place: the text the formatter gives for
// %s of a name and %i of a number, without parsing a format for each line.
class cPlanLogLine {
 public:
  cPlanLogLine& operator<<(std::wstring_view text) {
    text_ += text;
    return *this;
  }
  cPlanLogLine& operator<<(int value) {
    vsk::appendDecimal(text_, value);
    return *this;
  }
  void write() {
    vsk::logLine(text_);
    text_.clear();
  }

 private:
  std::wstring text_;
};

}  // namespace

// A print for every plan weighed: only for a log that keeps it.
void sAIAttackPlan::print() const {
  if (!vsk::logKeepsLines()) return;
  const cCountry* current = gGra ? gGra->temp.currentCountry : nullptr;
  cPlanLogLine line;
  (line << L"[AI " << (current ? current->getLocalizedName() : std::wstring()) << L"] == Wydruk planu ataku ==")
      .write();
  if (target) {
    (line << L"Cel: " << target->name << L" (" << target->hexX << L"," << target->hexY << L"). KOSZT=" << cost
          << L", KOL=" << column << L":1")
        .write();
  }
  vsk::logLine(L"Ruchy:");
  const auto step = [&](const wchar_t* what, const sReachEntry& e, int d) {
    (line << what << e.unit->name << L" -> (" << e.x << L"," << e.y << L"), kier " << d << L", koszt " << e.cost)
        .write();
  };
  for (int d = 0; d < 6; ++d)
    if (const sReachEntry& e = departures[d]; e.unit) step(L"Odejscie ", e, d);
  for (int d = 0; d < 6; ++d)
    if (const sReachEntry& e = approaches[d]; e.unit) step(L"Podejscie ", e, d);
  const auto air = [&](cUnit* u) {
    auto* j = asLandOrAir(u);
    (line << u->name << L": sila=" << j->getStrength() << L", level=" << j->level << L", PA=" << j->actionPoints)
        .write();
  };
  vsk::logLine(L"W\u0142asne jednostki zdolne do wspomagaj\u0105cego air-strike'u:");
  for (cUnit* u : supporters) air(u);
  vsk::logLine(L"Wrogie jednostki zdolne do intercepcji air-strike'u:");
  for (cUnit* u : interceptors) air(u);
  (line << L"Ilosc dobrych nalotow = " << goodAirStrikes).write();
  vsk::logLine(L"[AI] == Koniec wydruku planu ataku ==");
}

void sAIAttackPlan::printShort() const {
  if (!vsk::logKeepsLines()) return;
  cPlanLogLine line;
  (line << L"Cel=" << (target ? std::wstring_view(target->name) : std::wstring_view()) << L" Kolumna=" << column
        << L":1 Miasto=" << (targetStandsInCity(target) ? L"TAK" : L"NIE") << L" Koszt=" << cost)
      .write();
}

// ---------------------------------------------------------------------------
// The series

void cCountryAI::operationalMoveRange(cJednostkaLadowa& unit) {
  cMap* map = planMap(game_);
  if (country && map && moveRangeCache_ && moveRangeCache_->servesNow(*map, game_, *country))
    moveRangeCache_->lookUp(unit, moveRangeCacheStats);
  else
    unit.computeMoveRange(true);
}

void cCountryAI::tallyAttack(const cCountry* defender, const std::string& what, long long count) const {
  if (!attackTally || !country) return;
  const std::string key = vsk::toUtf8(country->name) + ">" + (defender ? vsk::toUtf8(defender->name) : "?");
  (*attackTally)[key + "|" + what] += count;
}

void cCountryAI::attackFromSeveralSides() { runAttackSeries(true); }

void cCountryAI::attackFromOneSide() { runAttackSeries(false); }

bool cCountryAI::nothingToAttack() const {
  if (!country || !enemyLandUnits.empty() || !enemyAirUnits.empty()) return false;
  for (int k = 1; k <= game_.relations.count(); ++k)
    if (game_.relations.isAtWar(country->id, k)) return false;
  return true;
}

bool cCountryAI::runAttackSeries(bool severalSides, bool reachListStands) {
  vsk::logLine(severalSides ? L"[AI] ATAKI WIELOKIERUNKOWE" : L"[AI] ATAKI JEDNOKIERUNKOWE");
  if (!country) return false;
  const int* limits =
      severalSides ? country->aiData.MultipleSideAttackPreferences : country->aiData.OneSideAttackPreferences;
  spentTargets.clear();
  cMap* map = planMap(game_);
  if (!map) return false;
  std::vector<int> stamp = cMoveRangeCache::stampOf(game_, *country);
  if (moveRangeCache_ && moveRangeCache_->watches(*map, country->id)) {
    if (!moveRangeCache_->serves(*map, country->id, stamp)) moveRangeCache_->restart(std::move(stamp));
  } else {
    moveRangeCache_ = std::make_shared<cMoveRangeCache>(*map, country->id, std::move(stamp));
  }
  struct Scope {
    bool& running;
    ~Scope() { running = false; }
  } scope{inAttackSeries_ = true};
  // Every pass that starts again has spent action points or dropped a
  // target; the bound only guards against a pass that does neither.
  long long guard = static_cast<long long>(enemyLandUnits.size() + enemyAirUnits.size()) + 1;
  for (cUnit* u : ownLandUnits) guard += std::max(0, asLandOrAir(u)->actionPoints);
  for (long long pass = 0;; ++pass) {
    if (vsk::workerStopRequested()) return false;
    if (pass > guard) {
      vsk::logFormat("ERROR: [AI] %s: attack series stopped after %lld passes", countryName(), pass);
      return false;
    }
    obviousMoveOffered.clear();
    if (pass > 0 || !reachListStands) buildReachList(false);
    // The reach list of the last build stands while no obvious move has
    // been tried since (a refused one may still have changed something).
    bool listStands = true;
    for (;;) {
      const std::size_t offered = obviousMoveOffered.size();
      if (findObviousMove()) {
        buildReachList(false);
        continue;
      }
      listStands = obviousMoveOffered.size() == offered;
      break;
    }
    // With nothing to attack the rest of the pass would only build the reach
    // list again (the move ranges as they are) and find no plan: no unit is
    // an enemy's and no hex to approach borders one.
    if (nothingToAttack()) {
      attackPlans.clear();
      return true;
    }
    // A list that stands is the one a new build would give, less the units
    // that attacked when those are left out.
    if (!listStands)
      buildReachList(severalSides);
    else if (severalSides)
      std::erase_if(reachList, [](const sReachEntry& e) { return e.unit->attacked; });
    clearApproachLists();
    fillApproachLists();
    attackPlans.clear();
    if (severalSides)
      searchMultiSidePlans();
    else
      searchOneSidePlans();
    if (attackPlans.empty()) return false;
    attackPlans.sort([](const sAIAttackPlan& a, const sAIAttackPlan& b) { return a.goesBefore(b); });
    vsk::logLine(severalSides ? L"================= LISTA ATAK\u00d3W WIELOKIER SORT !!!!============="
                              : L"================= LISTA ATAK\u00d3W JEDN. SORT !!!!=============");
    for (const sAIAttackPlan& p : attackPlans) p.printShort();
    bool attacked = false;
    for (auto it = attackPlans.rbegin(); it != attackPlans.rend(); ++it) {
      sAIAttackPlan& plan = *it;
      if (!plan.meetsThresholds(limits) || plan.isUnsafe() || plan.isSpared()) continue;
      const bool done = executeAttack(plan);
      buildUnitLists();
      if (done) {
        attacked = true;
        break;
      }
    }
    if (!attacked) {
      if (attackTally)
        for (const sAIAttackPlan& plan : attackPlans)
          tallyAttack(plan.target ? plan.target->getCountry() : nullptr, !plan.meetsThresholds(limits) ? "left-low"
                                   : plan.isUnsafe()             ? "left-unsafe"
                                   : plan.isSpared()             ? "left-spared"
                                                                 : "left-refused");
      if (severalSides)
        vsk::logLine(L"Nie by\u0142o mozliwosci zrobienia ataku wielokier. na 5:1 lub lepiej, ko\u0144cze wiec");
      return false;
    }
  }
}

void cCountryAI::buildReachList(bool excludeUnitsThatAttacked) {
  reachList.clear();
  cMap* map = planMap(game_);
  if (!map || !country) return;
  const int holdLevel = country->aiData.FortLevelToHoldAtAllCost;
  cMoveRangeCache* cache = inAttackSeries_ ? moveRangeCache_.get() : nullptr;
  if (cache) cache->sync();
  for (cUnit* u : ownLandUnits) {
    auto* land = asLand(u);
    if (!map->isInside(u->hexX, u->hexY)) continue;
    const cHex* hex = map->getHex(u->hexX, u->hexY);
    if (hex->city || hex->fortLevel >= holdLevel) continue;
    if (excludeUnitsThatAttacked && land->attacked) continue;
    if (cache)
      cache->computeFor(*land, moveRangeCacheStats);
    else
      land->computeMoveRange(true);
    for (sReachEntry e : land->reachableHexes) {
      e.unit = land;
      reachList.push_back(e);
    }
    if (land->actionPoints > 0) reachList.push_back({land, u->hexX, u->hexY, 0, 0});
  }
}

void cCountryAI::clearApproachLists() {
  for (cUnit* u : enemyLandUnits) asLandOrAir(u)->threats.clear();
  for (cUnit* u : enemyAirUnits) asLandOrAir(u)->threats.clear();
}

void cCountryAI::fillApproachLists() {
  cMap* map = planMap(game_);
  if (!map || !country) return;
  // The enemies beside a hex, in the order of the directions, are looked up
  // once per hex: the units reach many hexes in common.
  const std::size_t cells = map->hexes.size();
  sApproachWork& work = approachWork;
  if (work.first.size() != cells) {
    work.first.assign(cells, -1);
    work.count.assign(cells, 0);
  }
  int* const first = work.first.data();
  std::uint8_t* const count = work.count.data();
  std::vector<cJednostka*>& beside = work.beside;
  beside.clear();
  work.looked.clear();
  for (const sReachEntry& e : reachList) {
    if (!e.unit || e.cost >= e.unit->actionPoints || !map->isInside(e.x, e.y)) continue;
    const auto at = static_cast<std::size_t>(e.y) * static_cast<std::size_t>(map->getWidth()) + static_cast<std::size_t>(e.x);
    if (first[at] < 0) {
      work.looked.push_back(at);
      first[at] = static_cast<int>(beside.size());
      for (int d = 0; d < 6; ++d) {
        const cHex* n = planHexBeside(*map, e.x, e.y, d);
        if (!n) continue;
        cUnit* other = n->unit;
        if (!other || other->isNaval() || other->countryId <= 0 ||
            !game_.relations.isAtWar(country->id, other->countryId))
          continue;
        beside.push_back(asLandOrAir(other));
        ++count[at];
      }
    }
    for (int k = 0; k < count[at]; ++k) beside[static_cast<std::size_t>(first[at] + k)]->threats.push_back(e);
  }
  for (const std::size_t at : work.looked) {
    first[at] = -1;
    count[at] = 0;
  }
}

bool cCountryAI::findObviousMove() {
  vsk::logLine(L"[AI-RO] SZUKANIE RUCH\u00d3W OCZYWISTYCH");
  cMap* map = planMap(game_);
  if (!map || !country) return false;
  const int holdLevel = country->aiData.FortLevelToHoldAtAllCost;
  const sReachEntry* best = nullptr;
  int bestScore = 0;
  // The cheapest test first: of a unit's entries at most six are beside it
  // (a neighbour is at most one column and one row away); then the hex,
  // where most entries are no free railway hex.
  for (const sReachEntry& e : reachList) {
    cJednostka* u = e.unit;
    if (!u || std::abs(e.x - u->hexX) > 1 || std::abs(e.y - u->hexY) > 1) continue;
    if (vsk::hexDistance(u->hexX, u->hexY, e.x, e.y) != 1 || !map->isInside(e.x, e.y)) continue;
    const cHex* to = map->getHex(e.x, e.y);
    if (!to->railroad || to->unit || to->controller == 0) continue;
    if (obviousMoveOffered.count(u) || !map->isInside(u->hexX, u->hexY)) continue;
    if (!game_.relations.isAtWar(country->id, to->controller)) continue;
    const cHex* from = map->getHex(u->hexX, u->hexY);
    if (from->city || from->fortLevel >= holdLevel || u->actionPoints != u->startingActionPoints) continue;
    int score = 1;
    for (int d = 0; d < 6; ++d)
      if (const cHex* n = planHexBeside(*map, e.x, e.y, d); n && n->railroad) ++score;
    if (!best || score > bestScore || (score == bestScore && vsk::crtRand() % 2 == 1)) {
      best = &e;
      bestScore = score;
    }
  }
  if (!best || !best->unit->isLand()) return false;
  auto* unit = asLand(best->unit);
  const int x = best->x, y = best->y;
  // Offered once a pass: a refused path leaves the unit where it stands.
  obviousMoveOffered.insert(unit);
  const bool shown = isShown(*unit);
  if (shown) {
    vsk::presentation().centerMapOnHex(x, y, true);
    vsk::presentation().pause(planDelayMs(kDelayAIMoveBefore));
  }
  const bool moved = moveUnitTo(unit, x, y);
  if (shown) vsk::presentation().pause(planDelayMs(kDelayAIMoveAfter));
  return moved;
}

bool cCountryAI::moveUnitTo(cUnit* unit, int x, int y) {
  if (!unit || !unit->isLand()) return false;
  auto* land = asLand(unit);
  operationalMoveRange(*land);
  if (land->hexX == x && land->hexY == y) return false;
  cMap* map = planMap(game_);
  if (!map || !map->isInside(x, y) || map->getHex(x, y)->unit) return false;
  return actions::moveLandAlongPath(*land, x, y);
}

void cCountryAI::collectDepartures(int x, int y) {
  cMap* map = planMap(game_);
  cHex* chosen[6] = {};
  for (int d = 0; d < 6; ++d) {
    departureFlags[d] = 0;
    departureEntries[d] = {nullptr, -1, -1, 0, -1};
    if (!map || !map->isInside(x, y)) continue;
    const cHex* n = planHexBeside(*map, x, y, d);
    if (!n) continue;
    cUnit* u = n->unit;
    if (!u) {
      departureFlags[d] = 2;
      continue;
    }
    // Only land units step aside: an air unit standing there blocks.
    if (!country || u->countryId != country->id || !u->isLand()) continue;
    sReachEntry out;
    bool found = false;
    if (cMoveRangeCache* cache = inAttackSeries_ ? moveRangeCache_.get() : nullptr; cache && map) {
      cache->playerRangeFor(*asLand(u), moveRangeCacheStats);
      found = u->chooseFreeHexAmongListed(x, y, chosen, out, d);
    } else {
      found = u->findBestFreeHexAmong(x, y, chosen, out, d);
    }
    if (found) {
      out.unit = asLandOrAir(u);
      departureFlags[d] = 1;
      departureEntries[d] = out;
    }
  }
}

namespace {

// The direction from the target's hex to the entry's hex, -1 when they are
// not neighbours.
int directionFromTarget(const cUnit* target, const sReachEntry& e) {
  return cMap::getAdjacentDirection(target->hexX, target->hexY, e.x, e.y) - 1;
}

// Whether a land unit of the country stands beside the target. A target
// with no approach and no such neighbour gets no plan, and looking at it
// changes nothing: no unit of the country steps aside or attacks from where
// it stands.
bool ownLandUnitBesideTarget(const cMap* map, const cUnit* target, int countryId) {
  if (!map || !map->isInside(target->hexX, target->hexY)) return false;
  for (int d = 0; d < 6; ++d) {
    const cHex* n = planHexBeside(*map, target->hexX, target->hexY, d);
    if (n && n->unit && n->unit->countryId == countryId && n->unit->isLand()) return true;
  }
  return false;
}

}  // namespace

// The reset of a plan before each target, and what the reset leaves: a plan
// carries no attacker, cost or air support of an earlier target.
void cCountryAI::freshPlan(sAIAttackPlan& plan, cUnit* target) const {
  plan.reset();
  plan.hasAttacker = false;
  plan.cost = 0;
  plan.goodAirStrikes = 0;
  plan.supporters.clear();
  plan.interceptors.clear();
  plan.countryId = country ? country->id : 0;
  plan.target = target;
}

// Steps 1 and 2 of a plan against the target: departures, the river sides,
// a fresh plan and the blocked directions' entries dropped.
void cCountryAI::startPlan(cUnit* target, sAIAttackPlan& plan, sAttackPlan& attack, bool rivers[6]) {
  collectDepartures(target->hexX, target->hexY);
  for (int d = 0; d < 6; ++d) rivers[d] = false;
  if (cMap* map = planMap(game_); map && map->isInside(target->hexX, target->hexY))
    map->getHex(target->hexX, target->hexY)->ZwrocWektorRzek(rivers);
  freshPlan(plan, target);
  attack = sAttackPlan{};
  attack.defender = target;
  attack.targetX = target->hexX;
  attack.targetY = target->hexY;
}

void cCountryAI::applyDepartures(cUnit* target, sAIAttackPlan& plan) {
  auto& threats = asLandOrAir(target)->threats;
  cMap* map = planMap(game_);
  for (int d = 0; d < 6; ++d) {
    if (departureFlags[d] == 0) {
      if (!map || !map->hasNeighbour(target->hexX, target->hexY, d)) continue;
      const sHexCoord n = getNeighbourCoords(target->hexX, target->hexY, d);
      std::erase_if(threats, [&](const sReachEntry& e) { return e.x == n.x && e.y == n.y; });
    } else if (departureFlags[d] == 1) {
      plan.departures[d] = departureEntries[d];
    }
  }
}

// Steps 3 and 4: the strongest approach (rivers weaken it), the cheaper of
// equals, joins the plan. The chosen entry, or none.
const sReachEntry* cCountryAI::chooseApproach(cUnit* target, sAIAttackPlan& plan, sAttackPlan& attack,
                                              const bool rivers[6]) {
  static const int riverSlot = ruleSlot("LandCombatAttackerModifiers/RiverPenalty");
  const cCountry* defender = target->getCountry();
  const float penalty = defender ? defender->rules.floatAt(riverSlot) : 1.0f;
  const sReachEntry* best = nullptr;
  float bestValue = 0;
  // A unit's entries follow each other in the list: its strength is worked
  // out once for them.
  const cJednostka* valued = nullptr;
  float strength = 0;
  for (const sReachEntry& e : asLandOrAir(target)->threats) {
    const int d = directionFromTarget(target, e);
    if (d < 0 || !e.unit) continue;
    if (e.unit != valued) {
      valued = e.unit;
      strength = e.unit->getEffectiveStrengthValue();
    }
    float value = strength;
    if (rivers[d]) value *= penalty;
    if (!best || value > bestValue || (value == bestValue && e.cost < best->cost)) {
      best = &e;
      bestValue = value;
    }
  }
  if (best && bestValue > 0) {
    const int d = directionFromTarget(target, *best);
    attack.setAttacker(d, best->unit);
    plan.cost += best->cost;
    plan.hasAttacker = true;
    if (!plan.approaches[d].unit) plan.approaches[d] = *best;
  }
  return best;
}

void cCountryAI::finishPlan(sAIAttackPlan& plan, bool withAirSupport, const sAIAttackPlan* sameTarget) {
  if (!plan.hasAttacker) return;
  if (withAirSupport && sameTarget && sameTarget->target == plan.target) {
    // Planning moves no aircraft: the support of the same target stands.
    plan.supporters = sameTarget->supporters;
    plan.interceptors = sameTarget->interceptors;
    plan.goodAirStrikes = sameTarget->goodAirStrikes;
  } else if (withAirSupport) {
    plan.collectSupporters(*this);
    plan.collectInterceptors(*this);
    plan.countGoodAirStrikes();
  } else {
    plan.supporters.clear();
    plan.interceptors.clear();
    plan.goodAirStrikes = 0;
  }
  plan.print();
  attackPlans.push_back(plan);
}

void cCountryAI::searchOneSidePlans() {
  sAIAttackPlan plan;
  sAttackPlan attack;
  bool rivers[6];
  const cMap* map = planMap(game_);
  const int own = country ? country->id : 0;
  for (cUnit* target : enemyLandUnits) {
    if (spentTargets.count(target)) continue;
    if (asLandOrAir(target)->threats.empty() && !ownLandUnitBesideTarget(map, target, own)) continue;
    startPlan(target, plan, attack, rivers);
    applyDepartures(target, plan);
    chooseApproach(target, plan, attack, rivers);
    // The odds read only the units and hexes of the plan: without an
    // attacker there is no column to weigh.
    if (!plan.hasAttacker) continue;
    plan.column = attack.computeCrtColumn();
    plan.print();
    plan.collectSupporters(*this);
    plan.collectInterceptors(*this);
    plan.countGoodAirStrikes();
    attackPlans.push_back(plan);
  }
}

const sAIAttackPlan* cCountryAI::addAdjacentPlan(cUnit* target) {
  cMap* map = planMap(game_);
  if (!target || !map || !country || !map->isInside(target->hexX, target->hexY)) return nullptr;
  sAIAttackPlan plan;
  sAttackPlan attack;
  freshPlan(plan, target);
  attack.defender = target;
  attack.targetX = target->hexX;
  attack.targetY = target->hexY;
  for (int d = 0; d < 6 && plan.column < 7; ++d) {
    const cHex* n = planHexBeside(*map, target->hexX, target->hexY, d);
    cUnit* u = n ? n->unit : nullptr;
    if (!u || !u->isLand() || u->countryId != country->id) continue;
    auto* land = asLand(u);
    if (land->attacked || land->actionPoints <= 0) continue;
    plan.approaches[d] = {land, u->hexX, u->hexY, d, 0};
    attack.setAttacker(d, land);
    plan.hasAttacker = true;
    plan.column = attack.computeCrtColumn();
  }
  if (!plan.hasAttacker) return nullptr;
  plan.collectSupporters(*this);
  plan.collectInterceptors(*this);
  plan.countGoodAirStrikes();
  plan.print();
  attackPlans.push_back(plan);
  return &attackPlans.back();
}

void cCountryAI::searchMultiSidePlans() {
  const cMap* map = planMap(game_);
  const int own = country ? country->id : 0;
  const auto planAgainst = [&](cUnit* target, bool withAirSupport) {
    if (spentTargets.count(target) || asLandOrAir(target)->wasAttacked) return;
    if (asLandOrAir(target)->threats.empty() && !ownLandUnitBesideTarget(map, target, own)) return;
    // Air targets get no air support: collectSupporters keeps land targets.
    const sAIAttackPlan* adjacent = addAdjacentPlan(target);
    sAIAttackPlan plan;
    sAttackPlan attack;
    bool rivers[6];
    startPlan(target, plan, attack, rivers);
    auto& threats = asLandOrAir(target)->threats;
    while (!threats.empty() && plan.column < 7) {
      applyDepartures(target, plan);
      const sReachEntry* chosen = chooseApproach(target, plan, attack, rivers);
      // Without a new approach the attackers, and so the column, stay.
      if (!chosen) break;
      plan.column = attack.computeCrtColumn();
      const cJednostka* unit = chosen->unit;
      const int x = chosen->x, y = chosen->y;
      std::erase_if(threats, [&](const sReachEntry& e) { return e.unit == unit || (e.x == x && e.y == y); });
    }
    finishPlan(plan, withAirSupport, adjacent);
  };
  // Planning moves no unit and rebuilds no list: the lists are walked as
  // they stand.
  for (cUnit* t : enemyLandUnits) planAgainst(t, true);
  for (cUnit* t : enemyAirUnits) planAgainst(t, false);
}
