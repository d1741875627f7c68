// The actions of the turns and the impulse's end: a turn begun, the
// selection and fog, the hand-over between players, the impulse's jobs and
// its bookkeeping.
#include "game/actions.h"

#include <algorithm>
#include <vector>

#include "core/fatal.h"
#include "core/log.h"
#include "core/textbase.h"
#include "framework/game_lock.h"
#include "game/gra.h"
#include "game/rule_slot.h"
#include "game/temp.h"
#include "platform/presentation.h"
#include "units/attack_plan.h"
#include "units/combat_result.h"
#include "units/convoy.h"
#include "units/fleet.h"
#include "units/sea_battle.h"
#include "units/unit.h"
#include "world/city.h"
#include "world/country/commander.h"
#include "world/country/country.h"
#include "world/country/saved_ranges.h"
#include "world/country/diplomacy.h"
#include "world/country/rule_slots.h"
#include "world/hex.h"
#include "world/map.h"
#include "world/sea_graph.h"
#include "world/supply.h"
#include "world/world_host.h"

namespace {

// The rules the impulse's bookkeeping reads, resolved once from their names.
struct BookkeepingRuleSlots {
  // Each field is a slot, not a value. The value is read later with intAt or floatAt from a
  // cConsts, so one slot serves every country even where their own rules differ.
  int maximumTrenchBonus = ruleSlot("Trenches/MaximumTrenchBonus");
  int unrestFall = ruleSlot("ProductionPointsModifiers/SocialUnrestFallTurnPercentage");
  int warEconomyDemocracies = ruleSlot("ProductionPointsModifiers/WarEconomyGrowthDemocraciesPercentage");
  int warEconomyRegimes = ruleSlot("ProductionPointsModifiers/WarEconomyGrowthRegimesPercentage");
  int growthBeyond100 = ruleSlot("ProductionPointsModifiers/MonthlyEconomyGrowthBeyond100Percentage");
};

// The static is built on the first call, so the rule names are looked up once, when the
// bookkeeping first needs them, and later calls get the same object.
const BookkeepingRuleSlots& bookkeepingRules() {
  static const BookkeepingRuleSlots s;
  return s;
}

}  // namespace

namespace actions {

// ---- Turns, selection and sight

void beginTurn(cTemp& temp, cCountry* country) {
  // The action object lives until the function returns, so the write falls inside its scope.
  // Functions that may have nothing to do test for that first and return before they open one.
  const vsk::GameAction action("begin a turn");
  temp.currentCountry = country;
}

void markTurnPlayed(cCountry& country, bool played) {
  const vsk::GameAction action("turn played");
  country.finishedTurn = played;
}

// Clears the flag of inactive countries too, unlike clearTurnFlags, which skips them.
void reopenTurnOrder(cGra& game) {
  const vsk::GameAction action("turn order");
  for (cCountry* country : game.countries) country->finishedTurn = false;
}

void deselect(cTemp& temp) {
  const vsk::GameAction action("deselect");
  temp.deselectUnit();
}

void resetFog(cTemp& temp, bool all) {
  const vsk::GameAction action("fog");
  temp.resetMap(all);
}

void discoverHexes(cTemp& temp, int x, int y, int range, int value) {
  // A range of 0 uncovers nothing, not even the hex (x, y) itself.
  if (range == 0) return;
  const vsk::GameAction action("fog");
  temp.discoverHexesInRange(x, y, range, value);
}

// ---- The hand-over

void showMapTo(cTemp& temp, cCountry* viewer) {
  const vsk::GameAction action("show the map");
  // The whole map is reset before the viewer's sight is worked out, so that sight is laid on a
  // reset map. With a null viewer the map simply stays reset.
  temp.resetMap(true);
  if (viewer) viewer->recalculateUnitsVisibility();
}

void viewAfterTheEnd(cTemp& temp, cCountry& viewer, const char* sourceFile, const char* sourceStep) {
  const vsk::GameAction action("hand over", sourceFile, sourceStep);
  temp.currentCountry = &viewer;
}

// Only the address is kept, so the country must outlive its use through temp.
void rememberHumanCountry(cTemp& temp, cCountry& country) {
  const vsk::GameAction action("hand over");
  temp.lastHumanCountry = &country;
}

void tellTurnStartNews(cGra& game, cCountry& country, const char* sourceFile, const char* sourceStep) {
  const vsk::GameAction action("hand over", sourceFile, sourceStep);
  game.tellTurnStartNews(country);
}

// ---- The impulse's end

void finishComputerMove() {
  const vsk::GameAction action("move");
  waitForComputerMove();
}

void rollWeather(cMap& map, int month) {
  // Months count from 0 to 11. Any other number leaves the weather as it is.
  if (month < 0 || month > 11) return;
  const vsk::GameAction action("weather");
  map.rollWeather(month);
}

void repairPorts(cSeaGraph& graph) {
  const vsk::GameAction action("repair the ports");
  // A damaged port regains one point of size per call and stops at its maximum: 3 of 5 becomes 4,
  // then 5, then stays.
  for (sWezelGrafuMorz& n : graph.nodes())
    if (n.isPort() && n.sizeCurrent < n.sizeMax) ++n.sizeCurrent;
  // The computer's new and recalled admirals reach the other fleets of their node here, while the
  // player's are shared at once when the order is given.
  graph.shareBestAdmirals();
}

void connectIsolatedCities(cCountry& country) {
  const vsk::GameAction action("transfer");
  country.connectIsolatedCitiesByConvoy();
}

void repairRailroads(cMap& map) {
  const vsk::GameAction action("repair the railroads");
  map.repairRailroads();
}

// The general calculation runs first, then the harbours, the ships and the air units add their
// part. supplyForNextImpulse calls this with its own action still open, so actions must be able to
// nest.
void supply(cSupplyCalculator& supply) {
  const vsk::GameAction action("supply");
  supply.calculate();
  supply.supplyFromMulberries();
  supply.supplyFromShips();
  supply.supplyFromAirUnits();
}

void absorbUnsuppliedHexes(cMap& map) {
  const vsk::GameAction action("absorb unsupplied hexes");
  map.absorbUnsuppliedHexes();
}

void refreshUnits(cGra& game) {
  // The drawing never sees a unit half refreshed.
  const vsk::GameAction action("refresh the units");
  game.refreshUnitsForNextImpulse();
}

void fightSeaBattles() {
  const vsk::GameAction action("sea battles");
  runSeaBattlesAtEndOfImpulse();
}

// ---- The impulse's bookkeeping

bool countDownHarbours(cGra& game) {
  // Called more than once in a month, it works only the first time: with 4 stored and month 5 it
  // counts down and stores 5, and the next call in month 5 returns false. Testing for a difference
  // rather than a larger number lets the change from December to January count as well.
  if (game.date.month() == game.lastMonthProcessed) return false;
  const vsk::GameAction action("count down the harbours");
  vsk::logLine(L"Zmniejszam liczniki zycia mulberry");
  game.lastMonthProcessed = game.date.month();
  // All are counted down before the spent ones go.
  std::vector<cJednostkaLadowa*> spent;
  for (cJednostkaLadowa* u : game.landUnits)
    if (auto* harbour = dynamic_cast<cMulberry*>(u)) {
      --harbour->remainingMonths;
      // A harbour with 2 months left drops to 1 and stays; one with 1 left drops to 0 and is
      // spent.
      if (harbour->remainingMonths < 1) spent.push_back(u);
    }
  // The kills walk the separate list, so a kill that takes a unit out of game.landUnits cannot
  // upset a loop running over it.
  for (cJednostkaLadowa* u : spent) kill(*u);
  return true;
}

void entrench(cGra& game) {
  const vsk::GameAction action("entrench");
  vsk::logLine(L"Modyfikuje jednostkam bonusy z okopania");
  const int maximumSlot = bookkeepingRules().maximumTrenchBonus;
  for (cJednostkaLadowa* u : game.landUnits) {
    // A unit has held its place if it spent none of its action points (4 of 4, not 3 of 4), or if
    // it starts with none and made no special move. This reads the points as the impulse left
    // them, so whatever restores them has to run later.
    const bool held = (u->startingActionPoints == 0 && !u->specialMoveUsed) ||
                      (u->actionPoints == u->startingActionPoints && u->startingActionPoints > 0);
    // There are three outcomes. From a multiplier of 2, a unit that held goes to 3, one that spent
    // points but stands on the same hex keeps 2, and one that changed hex falls to 0.
    if (held)
      ++u->trenchBonusMultiplier;
    else if (u->hexX != u->lastX || u->hexY != u->lastY)
      u->trenchBonusMultiplier = 0;
    // Stored only after the comparison above, as the starting place for the next call. Stored
    // earlier, no unit would ever seem to have moved.
    u->lastX = u->hexX;
    u->lastY = u->hexY;
    const cCountry* owner = game.getCountry(u->countryId);
    // A unit whose country is not found is capped by the game's general rules.
    const cConsts& rules = owner ? owner->rules : game.rules;
    // The cap is applied to every unit, not just those that gained: with a maximum of 3, a unit
    // that held at 3 rises to 4 and is cut back to 3.
    u->trenchBonusMultiplier = std::min(u->trenchBonusMultiplier, rules.intAt(maximumSlot));
  }
}

void commandersReachHeadquarters(cGra& game) {
  const vsk::GameAction action("commanders");
  vsk::logLine(L"Dowodcy docieraja do kwater");
  // The journey has no length of its own: whoever is on the way when this runs arrives and can be
  // assigned again.
  for (cCommander* c : game.commanders)
    if (c->state == cCommander::kOnWayToHQ) c->state = cCommander::kNotAssigned;
}

void clearTurnFlags(cGra& game) {
  const vsk::GameAction action("turn flags");
  vsk::logLine(L"Zeruje flagi panstw");
  for (cCountry* c : game.countries) {
    if (!c->isActive) continue;
    c->finishedTurn = false;
    c->DoneDelayWarEntry = c->DoneHasteWarEntry = c->DoneTurnInOrientation = false;
    c->DoneExertPressureAxis = c->DoneExertPressureAllied = c->DoneExertPressureComintern = false;
  }
}

void rebuildBombedProduction(cGra& game) {
  const vsk::GameAction action("rebuild production");
  vsk::logLine(L"Odbudowuje zniszczenia produkcji");
  // One point moves from the lost count back to production per call, so their sum stays the same:
  // 3 lost and 7 produced become 2 and 8.
  for (cCity* c : game.cities)
    if (c->productionPointsLostToBombing > 0) {
      --c->productionPointsLostToBombing;
      c->productionPoints += 1.0f;
    }
}

void countArmySizes(cGra& game) {
  const vsk::GameAction action("army sizes");
  vsk::logLine(L"Upkeep cost for army size");
  for (cCountry* c : game.countries)
    if (c->isActive) c->updateArmySize();
}

void supplyForNextImpulse(cGra& game) {
  const vsk::GameAction action("supply");
  game.seaGraph.rotateConvoyRecords();
  // The calculator is made on first use and kept in temp, so later impulses work with the same
  // object.
  if (!game.temp.supplyCalculator) game.temp.supplyCalculator = new cSupplyCalculator();
  if (game.map) supply(*game.temp.supplyCalculator);
}

void supplyUnitsAboard(cGra& game) {
  const vsk::GameAction action("supply");
  vsk::logLine(L"MOR: Sprawdzam liste jednostek ladowaych");
  // Being aboard counts as being supplied. A unit in the list with no transporter (-1) keeps its
  // count.
  for (cJednostkaLadowa* u : game.landUnitsOnCargoShips)
    if (u->transporterId != -1) u->turnsWithoutSupply = 0;
}

void keepConvoyResults(cGra& game) {
  const vsk::GameAction action("convoy results");
  vsk::logLine(L"Rozgrywam dodatkowe");
  game.temp.setStatusText(textBase().getText("statusbar_hint_convoys_results"));
  game.showConvoyResults();
}

void shortenProductionTimes(cGra& game) {
  const vsk::GameAction action("production times");
  vsk::logLine(L"Zmniejszam czas produkcji...");
  // The count stops at 0, which means ready: a unit with 2 turns left can be deployed after two
  // calls. Ships wait in a pool of their own and are counted the same way.
  for (cJednostka* u : game.reservePool)
    if (u->availableInTurns > 0) --u->availableInTurns;
  for (cJednostkaMorska* u : game.navalReservePool)
    if (u->availableInTurns > 0) --u->availableInTurns;
}

void forgetSpottedUnits(cGra& game) {
  const vsk::GameAction action("fog");
  vsk::logLine(L"Czyszcze listy odkrytych jednostek");
  for (cCountry* c : game.countries) c->temporarilyVisibleUnits.clear();
}

void renewCountryValues(cGra& game, bool warEconomyGrows) {
  const vsk::GameAction action("country values");
  vsk::logLine(L"Odnawiam wartosci panstw");
  const BookkeepingRuleSlots& rule = bookkeepingRules();
  for (cCountry* c : game.countries) {
    if (!c->isActive) continue;
    // Unrest falls by the country's own rule and is then held between 0 and 100, so 2 less a fall
    // of 5 ends at 0.
    c->socialUnrest -= c->rules.floatAt(rule.unrestFall);
    if (c->socialUnrest <= 0.0f) c->socialUnrest = 0.0f;
    if (c->socialUnrest >= 100.0f) c->socialUnrest = 100.0f;
    // Refilled to the maximum rather than added to, so unspent points do not carry over.
    c->strategicMovePoints = c->strategicMovePointsMax;
    // The total restarts from the points in hand before those in use are added: 4 in hand and 2
    // aboard give 6. Without this restart the 2 would be added again every impulse.
    c->amphibiousPointsTotal = c->amphibiousPoints;
    // The total counts the points bound in units aboard amphibious ships as
    // well as those in hand, for every country: the info bar shows it, and
    // the computer prices its purchases of points by it.
    c->addAmphibiousPointsInUse();
    c->addCarrierAirPointsUsed();
    if (warEconomyGrows && c->isAtWarWithAnyone()) {
      // A step that starts below 100 ends at 100 at most, whatever the rate: 98 and 5 give 100,
      // not 103. The separate rate beyond 100 applies from the next growth on.
      if (c->warEconomy < 100.0f) {
        // Both regimes share one rate; every other orientation grows at the democracies' rate.
        const bool regime = c->orientation == kNationalistRegime || c->orientation == kCommunistRegime;
        c->warEconomy += c->rules.floatAt(regime ? rule.warEconomyRegimes : rule.warEconomyDemocracies);
        c->warEconomy = std::min(c->warEconomy, 100.0f);
      } else {
        // Growing beyond 100 per cent, it stops where a save stops it.
        c->warEconomy = saved_range::kWarEconomy.heldFloat(c->warEconomy + c->rules.floatAt(rule.growthBeyond100));
      }
    }
  }
}

void nextImpulse(cGra& game) {
  const vsk::GameAction action("the next impulse");
  // The two counters run in opposite directions and the date moves on with them. countDownHarbours
  // compares the month of this date, so it sees a new month only after this call.
  --game.turnsLeft;
  ++game.turnCounter;
  vsk::logLine(L"Zmieniam date");
  game.date.nextImpulse();
}

// ---- A country's jobs of the impulse's end

bool surrender(cCountry& country, sReportTexts& report) {
  // An inactive country is passed over, so one that is out of the game does not surrender. On
  // false the report is untouched.
  if (!country.isActive || !country.hasLostAllCities()) return false;
  const vsk::GameAction action("surrender");
  country.surrender(report);
  return true;
}

bool resolveSiege(cCity& city, std::wstring& outcome) {
  // False means there was no siege to settle, and the outcome text is left as it was.
  if (!city.isBesieged()) return false;
  const vsk::GameAction action("siege");
  city.resolveSiege(outcome);
  return true;
}

void collectProduction(cCountry& country, sReportTexts& report) {
  const vsk::GameAction action("production");
  country.collectProductionIncome(report);
}

void payUpkeep(cCountry& country, sReportTexts& report) {
  const vsk::GameAction action("upkeep");
  country.payUnitUpkeep(&report);
}

void researchMonthly(cCountry& country, sReportTexts& report) {
  const vsk::GameAction action("research");
  // The monthly diplomatic points are added before the research is done. Nothing here checks the
  // month, so the caller must see to it that this runs once in each.
  country.addDiplomaticPoints(country.dpGrowthPerMonth);
  country.doMonthlyResearch(report);
}

void clearEventEffects(cGra& game) {
  // The unit panel reads the effectiveness.
  const vsk::GameAction action("event effectiveness");
  vsk::logLine(L"Zeruje efektywnosci z eventu dla jedn ladowych");
  for (cJednostkaLadowa* u : game.landUnits) u->eventsEffect = 0;
}

}  // namespace actions
