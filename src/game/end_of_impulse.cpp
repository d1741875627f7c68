// The end of an impulse: weather, entrenchment, repairs, the country jobs,
// the events and the game-over test, supply, the refresh of every unit and
// fleet, the country values, the sea battles and the calendar.
#include <algorithm>
#include <string>
#include <vector>

#include "core/fatal.h"
#include "core/format.h"
#include "core/textbase.h"
#include "framework/game_lock.h"
#include "framework/random.h"
#include "framework/settings.h"
#include "game/actions.h"
#include "game/gra.h"
#include "platform/presentation.h"
#include "game/rule_slot.h"
#include "units/fleet.h"
#include "units/unit.h"
#include "world/city.h"
#include "world/country/commander.h"
#include "world/country/country.h"
#include "world/map.h"
#include "world/sea_graph.h"
#include "world/supply.h"

namespace {

// The rules the end of impulse reads, resolved once from their names.
struct EndOfImpulseSlots {
  int maximumTrenchBonus = ruleSlot("Trenches/MaximumTrenchBonus");
  int unrestFall = ruleSlot("ProductionPointsModifiers/SocialUnrestFallTurnPercentage");
  int warEconomyDemocracies = ruleSlot("ProductionPointsModifiers/WarEconomyGrowthDemocraciesPercentage");
  int warEconomyRegimes = ruleSlot("ProductionPointsModifiers/WarEconomyGrowthRegimesPercentage");
  int growthBeyond100 = ruleSlot("ProductionPointsModifiers/MonthlyEconomyGrowthBeyond100Percentage");
};

const EndOfImpulseSlots& slots() {
  static const EndOfImpulseSlots s;
  return s;
}

void clearSpotting(cUnit* u) {
  if (u->visibility == 1 || u->visibility == 3 || u->visibility == 5) u->visibility = 0;
}

std::wstring impulseEndText(const char* key) { return textBase().getText(key); }

}  // namespace

bool cGra::isFirstImpulseOfMonth() const { return date.impulse() == 1; }

// 19-22: every unit and fleet made ready for the next impulse (one action:
// the drawing never sees a unit half refreshed).
void cGra::refreshUnitsForNextImpulse() {
  // 19. No commander is given or taken before 20 ends.
  const cCommandersByCountry leaders(landUnits);
  vsk::logLine(L"Refreshuje wspolczynniki dla jednostek ladowych");
  for (cJednostkaLadowa* u : landUnits) {
    if (u->freezeTime < 10000) u->freezeTime = std::max(0, u->freezeTime - 1);
    u->shoreBombardmentEffect = 0;
    u->airStrikeEffect = 0;
    u->resetActionPoints();
    u->findCommanderInRange(leaders);
    u->updateEffectiveness();
    u->attacked = u->wasAttacked = u->enemySpotted = false;
    clearSpotting(u);
  }
  // 20.
  vsk::logLine(L"Refreshuje wspolczynniki dla jednostek lotniczych");
  for (cJednostkaLotnicza* u : airUnits) {
    u->resetActionPoints();
    u->findCommanderInRange(leaders);
    u->updateEffectiveness();
    u->attacked = u->wasAttacked = u->enemySpotted = false;
    u->reconDone = false;
    clearSpotting(u);
  }
  // 21.
  vsk::logLine(L"Refreshuje wspolczynniki dla jednostek morskich");
  for (cJednostkaMorska* u : navalUnits) {
    u->shoreBombardmentDone = u->airstrikeDone = u->reconDone = false;
    u->canBeRepaired = true;
    if (u->fleet && seaGraph.isValidId(u->fleet->seaNodeId) && seaGraph.node(u->fleet->seaNodeId).isPort())
      u->lastTurnInPort = turnCounter + 1;
    const cCountry* owner = getCountry(u->countryId);
    if (owner && !owner->isHumanControlled() && turnCounter - u->lastTurnInPort > 20 &&
        vsk::randomInt(0, 100) >= 60)
      u->lastTurnInPort = turnCounter - vsk::randomInt(2, 5);
  }
  // 22.
  vsk::logLine(L"Refreshuje wspolczynniki dla flot");
  for (cFleet* f : fleets) f->hasMoved = false;
}

void cGra::endOfImpulse(bool normal) {
  vsk::logLine(L"Zaczynam wykonywanie konca impulsu");
  const EndOfImpulseSlots& rule = slots();

  // 1.
  temp.setStatusText(impulseEndText("end_of_turn"));

  // 2. A new month: every artificial harbour loses a month; the spent ones
  // are removed once all have been counted down.
  if (date.month() != lastMonthProcessed) {
    vsk::logLine(L"Zmniejszam liczniki zycia mulberry");
    lastMonthProcessed = date.month();
    std::vector<cJednostkaLadowa*> spent;
    for (cJednostkaLadowa* u : landUnits)
      if (auto* harbour = dynamic_cast<cMulberry*>(u)) {
        --harbour->remainingMonths;
        if (harbour->remainingMonths < 1) spent.push_back(u);
      }
    for (cJednostkaLadowa* u : spent) actions::kill(*u);
  }

  // 3.
  vsk::logLine(L"Losuje pogode");
  if (map) actions::rollWeather(*map, date.month() - 1);

  // 4. Entrenchment.
  vsk::logLine(L"Modyfikuje jednostkam bonusy z okopania");
  for (cJednostkaLadowa* u : landUnits) {
    const bool held = (u->startingActionPoints == 0 && !u->specialMoveUsed) ||
                      (u->actionPoints == u->startingActionPoints && u->startingActionPoints > 0);
    if (held)
      ++u->trenchBonusMultiplier;
    else if (u->hexX != u->lastX || u->hexY != u->lastY)
      u->trenchBonusMultiplier = 0;
    u->lastX = u->hexX;
    u->lastY = u->hexY;
    const cCountry* owner = getCountry(u->countryId);
    const cConsts& rules = owner ? owner->rules : this->rules;
    u->trenchBonusMultiplier = std::min(u->trenchBonusMultiplier, rules.intAt(rule.maximumTrenchBonus));
  }

  // 5. Commanders on their way reach their headquarters.
  vsk::logLine(L"Dowodcy docieraja do kwater");
  for (cCommander* c : commanders)
    if (c->state == cCommander::kOnWayToHQ) c->state = cCommander::kNotAssigned;

  // 6. The turn and once-per-impulse diplomacy flags.
  vsk::logLine(L"Zeruje flagi panstw");
  for (cCountry* c : countries) {
    if (!c->isActive) continue;
    c->finishedTurn = false;
    c->DoneDelayWarEntry = c->DoneHasteWarEntry = c->DoneTurnInOrientation = false;
    c->DoneExertPressureAxis = c->DoneExertPressureAllied = c->DoneExertPressureComintern = false;
  }

  // 7. Production repair.
  vsk::logLine(L"Odbudowuje zniszczenia produkcji");
  for (cCity* c : cities)
    if (c->productionPointsLostToBombing > 0) {
      --c->productionPointsLostToBombing;
      c->productionPoints += 1.0f;
    }

  // 8. Port repair; each node shares its best admiral.
  vsk::logLine(L"Odbudowuje zniszczenia z portow");
  actions::repairPorts(seaGraph);

  // 9.
  vsk::logLine(L"Upkeep cost for army size");
  for (cCountry* c : countries)
    if (c->isActive) c->updateArmySize();

  if (normal) {
    // 10. The events' effectiveness is set to 0 at the dummy country's
    // event check (cGra::checkEventsOfDummyTurn), before the checks that
    // give the next impulse's: cleared here, what the dummy's check gave
    // would never reach a battle.
    // 11.
    if (vsk::settings().autoConvoys)
      for (cCountry* c : countries)
        if (c->isActive && c->isHumanControlled())
          actions::connectIsolatedCities(*c);
    // 12.
    checkSurrenders();
    checkSieges();
    calculateProduction();
    calculateUpkeep();
    calculateResearch();
    checkEvents();
    if (pbemGame)
      checkGameOverPBEM();
    else
      checkGameOver();
    // 13.
    if (gameOver) return;
    // 14. (logs its own line)
    if (map) actions::repairRailroads(*map);
  }

  // 15. Supply.
  seaGraph.rotateConvoyRecords();
  if (!temp.supplyCalculator) temp.supplyCalculator = new cSupplyCalculator();
  if (map) actions::supply(*temp.supplyCalculator);  // the counters show the supply the units get

  // 16. Units aboard a cargo ship lack no supply.
  vsk::logLine(L"MOR: Sprawdzam liste jednostek ladowaych");
  for (cJednostkaLadowa* u : landUnitsOnCargoShips)
    if (u->transporterId != -1) u->turnsWithoutSupply = 0;

  // 17.
  if (map) actions::absorbUnsuppliedHexes(*map);

  // 18.
  if (normal) {
    vsk::logLine(L"Rozgrywam dodatkowe");
    temp.setStatusText(impulseEndText("statusbar_hint_convoys_results"));
    showConvoyResults();
  }

  actions::refreshUnits(*this);  // 19-22

  // 23.
  if (normal) {
    vsk::logLine(L"Zmniejszam czas produkcji...");
    for (cJednostka* u : reservePool)
      if (u->availableInTurns > 0) --u->availableInTurns;
    for (cJednostkaMorska* u : navalReservePool)
      if (u->availableInTurns > 0) --u->availableInTurns;
  }

  // 24.
  vsk::logLine(L"Czyszcze listy odkrytych jednostek");
  for (cCountry* c : countries) c->temporarilyVisibleUnits.clear();

  // 25.
  vsk::logLine(L"Odnawiam wartosci panstw");
  const bool firstOfMonth = isFirstImpulseOfMonth();
  for (cCountry* c : countries) {
    if (!c->isActive) continue;
    c->socialUnrest -= c->rules.floatAt(rule.unrestFall);
    if (c->socialUnrest <= 0.0f) c->socialUnrest = 0.0f;
    if (c->socialUnrest >= 100.0f) c->socialUnrest = 100.0f;
    c->strategicMovePoints = c->strategicMovePointsMax;
    c->amphibiousPointsTotal = c->amphibiousPoints;
    c->addCarrierAirPointsUsed();
    if (normal && firstOfMonth && c->isAtWarWithAnyone()) {
      if (c->warEconomy < 100.0f) {
        const bool regime = c->orientation == kNationalistRegime || c->orientation == kCommunistRegime;
        c->warEconomy += c->rules.floatAt(regime ? rule.warEconomyRegimes : rule.warEconomyDemocracies);
        c->warEconomy = std::min(c->warEconomy, 100.0f);
      } else {
        c->warEconomy += c->rules.floatAt(rule.growthBeyond100);
      }
    }
  }

  // 26.
  if (normal) {
    vsk::logLine(L"Rozgrywam bitwy morskie");
    temp.setStatusText(impulseEndText("statusbar_hint_determining_sea_battles"));
    writeGameStateLogged(game_state::kSeaBattlePhase);
    actions::fightSeaBattles();
    if (getGameState() == game_state::kSeaBattlePhase) writeGameStateLogged(game_state::kEndOfTurn);
  }

  // 27.
  --turnsLeft;
  ++turnCounter;
  // 28.
  vsk::logLine(L"Zmieniam date");
  date.nextImpulse();

  // 29.
  temp.setStatusText(L"");
  vsk::presentation().refreshResources();
  vsk::logLine(L"Koniec impulsu wykonany");
}
