/*
 * Finds and fights the sea battles at the end of an impulse. The generator launches the raiders'
 * surprise attacks, then goes through the sea zones, fills two lists of ships and hands them to a
 * cSeaBattle. The battle works on those same lists: an opening stage of carrier and submarine
 * strikes may cancel the rest, otherwise nextShot is repeated, by a loop here or with the battle
 * screen open, until a side is gone or the turns run out. Sunk ships leave the lists before they
 * are killed, and the generator then rebuilds its index of ships by zone.
 */
#include "units/sea_battle.h"

#include <algorithm>
#include <cstdlib>

#include "core/fatal.h"
#include "core/format.h"
#include "core/numbers.h"
#include "core/stop_request.h"
#include "core/textbase.h"
#include "framework/game_lock.h"
#include "framework/framework.h"
#include "framework/random.h"
#include "framework/settings.h"
#include "platform/presentation.h"
#include "units/air_common.h"
#include "units/fleet.h"
#include "units/naval_rules.h"
#include "units/unit.h"
#include "units/unit_host.h"
#include "world/country/commander.h"
#include "world/country/country.h"
#include "world/country/relations.h"
#include "world/sea_graph.h"

using air_common::text;

namespace {

constexpr int kReportBattle = 20;
constexpr int kBattleReportShipLost = 34;
constexpr int kReportRaiders = 18;
constexpr int kFleetDetectedLayout = 684;

// Null without a host, so the small helpers below each have an answer for a ship whose country
// can't be found.
cCountry* countryOf(const cJednostkaMorska* ship) {
  const cUnitHost* host = unitHost();
  return host ? host->getCountry(ship->countryId) : nullptr;
}
std::wstring battleCountryName(int id) {
  const cCountry* c = unitHost() ? unitHost()->getCountry(id) : nullptr;
  return c ? c->getLocalizedName() : std::wstring();
}
// A rule of the ship's own country, 0 when that country is missing.
int rule(const cJednostkaMorska* ship, int slot) {
  const cCountry* c = countryOf(ship);
  return c ? c->rules.intAt(slot) : 0;
}
std::wstring label(const cJednostkaMorska* ship) {
  return ship->name + L" (" + battleCountryName(ship->countryId) + L")";
}
std::wstring nodeName(const cFleet* fleet) {
  const sWezelGrafuMorz* n = fleet ? fleet->getSeaNode() : nullptr;
  return n ? n->name : std::wstring();
}
void addBattleReport(int kind, int country, const std::wstring& body, int x = -1, int y = -1) {
  if (unitHost()) unitHost()->addTurnReport(kind, country, body, x, y);
}
bool isHuman(const cJednostkaMorska* ship) {
  const cCountry* c = countryOf(ship);
  return c && c->isHumanControlled();
}
bool battleAtWar(int a, int b) { return unitHost() && unitHost()->getRelations().isAtWarIfKnown(a, b); }
int navyTech(const cJednostkaMorska* ship) {
  const cCountry* c = countryOf(ship);
  return c ? c->getTechLevel(kTechNavy) : 0;
}
int countType(const cSeaBattle::tShips& ships, int type) {
  return static_cast<int>(std::count_if(ships.begin(), ships.end(), [&](const auto* s) { return s->type == type; }));
}
// An empty side is not "only" of a type, so a side that has been wiped out doesn't count as a
// submarine force.
bool onlyType(const cSeaBattle::tShips& ships, int type) {
  return !ships.empty() && countType(ships, type) == static_cast<int>(ships.size());
}
bool isPbem() { return unitHost() && unitHost()->isPbemGame(); }

// Kills every ship of the map with no HP left (collected first).
void killSunkShips(cSeaBattle* battle) {
  // Looks at the whole map, not just at the two sides of a battle. The battle may be null, as it
  // is after the raids, when there is no selection to clear.
  if (!unitHost()) return;
  std::vector<cJednostkaMorska*> sunk;
  for (cJednostkaMorska* ship : *unitHost()->getNavalUnits())
    if (ship->hp <= 0) sunk.push_back(ship);
  for (cJednostkaMorska* ship : sunk) {
    if (battle) {
      // The selection is dropped before the kill, so the battle isn't left pointing at a ship that
      // is gone.
      if (battle->selected1 == ship) battle->selected1 = nullptr;
      if (battle->selected2 == ship) battle->selected2 = nullptr;
    }
    ship->kill(true);
  }
}

}  // namespace

// Draws the length of a battle from five weights in the global rules. With weights 10, 20, 40, 20,
// 10 the roll is 1 to 100; a 35 is above 10 and above 30 but within 70, so the battle lasts 3
// turns.
int rollSeaBattleTurns() {
  const cConsts* rules = unitHost() ? unitHost()->getGlobalRules() : nullptr;
  long long weights[5] = {};
  long long sum = 0;
  for (int n = 1; n <= 5; ++n) {
    // A negative weight counts as 0, as it would otherwise pull the running sum down. Missing
    // rules leave all five at 0.
    weights[n - 1] = rules ? std::max(0, rules->intAt(naval_rules::chanceForTurnsSlot(n))) : 0;
    sum += weights[n - 1];
  }
  // Weights summing below 1 leave nothing to draw from: the longest battle.
  if (sum < 1) return 5;
  const int r = vsk::randomInt(1, vsk::saturateToInt(sum));
  long long upTo = 0;
  // Only four bounds are tested: a roll above all of them belongs to the fifth weight.
  for (int n = 1; n <= 4; ++n) {
    upTo += weights[n - 1];
    if (r <= upTo) return n;
  }
  return 5;
}

void addSeaBattleFlyingText(const wchar_t* appearance, const std::wstring& body, float& delay,
                            const cJednostkaMorska* ship) {
  if (cUnitHost* host = unitHost(); host && ship)
    host->addFlyingText(appearance, body, ship, ship->hexX, ship->hexY, delay);
  // The delay moves on even when no text could be shown, so the texts that follow keep their
  // spacing.
  delay += 500;
}

// The first match wins when two ships share a name, and null means no ship has it.
cJednostkaMorska* findShipByName(const std::wstring& name, const std::vector<cJednostkaMorska*>& ships) {
  for (cJednostkaMorska* s : ships)
    if (s->name == name) return s;
  return nullptr;
}

// ---------------------------------------------------------------------------

cSeaBattle::cSeaBattle(tShips& a, tShips& b, std::wstring* message)
    : side1(&a), side2(&b), message_(message ? message : &ownMessage_) {
  // The sides are held as pointers to the caller's lists, which must outlive the battle and are
  // thinned out by it. Without a message from the caller the battle writes into its own.
  turnsLeft = rollSeaBattleTurns();
  autoToEnd = isPbem();
  // Taken now, from the first ship of side 1, since that ship may be sunk or gone by the time the
  // place is reported.
  if (!a.empty() && a.front()->fleet) location = nodeName(a.front()->fleet);
  recomputeHumanSides();
}

// Has to be called again whenever sunk ships leave the lists, as a side may have lost its last
// human ship. In a PBEM game neither side counts as human, so no screen is opened for the battle.
void cSeaBattle::recomputeHumanSides() {
  side1Human = !isPbem() && std::any_of(side1->begin(), side1->end(), isHuman);
  side2Human = !isPbem() && std::any_of(side2->begin(), side2->end(), isHuman);
}

bool cSeaBattle::screenShown() const { return onScreen_; }

// Gives 0 both when no human country takes part and when two different ones do: in either case
// there is no single player to call to the screen.
int cSeaBattle::onlyHumanCountry() const {
  int found = 0;
  for (const tShips* side : {side1, side2})
    for (const cJednostkaMorska* s : *side) {
      if (!isHuman(s)) continue;
      if (found != 0 && found != s->countryId) return 0;
      found = s->countryId;
    }
  return found;
}

// Fights the battle from start to end: the starting HP are noted, the opening stage is fought and
// shown, and the regular part follows if both sides still have ships and it wasn't cancelled.
void cSeaBattle::run() {
  battleLog = vsk::format("Sea battle at %s\n\n", location);
  vsk::logLine(battleLog);
  // Must come before the opening stage. Names are copied along with the HP, because reportOutcome
  // has to name ships that no longer exist.
  for (const tShips* side : {side1, side2})
    for (const cJednostkaMorska* s : *side) startingHp[s->id] = {s->hp, s->name, battleCountryName(s->countryId)};
  openingStage();

  if (!stageRecords.empty() || regularPartCancelled) {
    // The box says where the fleets met before what the first stage did.
    stageText = vsk::format(text("seabattle_stage_where_%s"), location) + L"Aircraft carrier groups\n-----------------\n";
    // Writes the records of one kind, 0 for carriers and 1 for submarines, or a "none" line if
    // there are no such records.
    auto list = [&](int kind, const char* hits, const char* destroys) {
      bool any = false;
      for (const sSeaBattleStageRecord& r : stageRecords) {
        if (r.kind != kind) continue;
        any = true;
        stageText += r.destroyed ? vsk::format(text(destroys), r.attacker, r.target, vsk::truncateToInt(r.damage))
                                 : vsk::format(text(hits), r.attacker, r.target, vsk::truncateToInt(r.damage));
      }
      if (!any) stageText += text("___(none)");
    };
    list(0, "___%s_attacked_%s_and_inflicted_%i_hp_loss", "___%s_destroyed_%s_(inflicted_%i_hp_loss)");
    stageText += L"\nSubmarines\n-----------------\n";
    list(1, "___%s_attacked_%s_and_inflicted_%i_hp_loss", "___%s_destroyed_%s_(inflicted_%i_hp_loss)");
    if (regularPartCancelled)
      stageText += text("due_to_the_result_of_this_stage_of_the_battle,_regular_part_has_been_cancelled.");
    // With no strike recorded there is no box, even if the regular part was cancelled.
    if (!stageRecords.empty()) vsk::presentation().showTextDialog(stageText, L"Fleet detected", kFleetDetectedLayout);
  }
  // A battle that ends with its first stage is reported as one fought to the
  // end is: what the carriers and submarines did, and who lost what.
  if (regularPartCancelled && !stageRecords.empty()) {
    battleLog += text("due_to_the_result_of_this_stage_of_the_battle,_regular_part_has_been_cancelled.");
    reportOutcome();
  }

  if (!side1->empty() && !side2->empty() && !regularPartCancelled) {
    // Ends because each step uses up a ship's shot, each completed battle turn lowers turnsLeft,
    // and endBattle sets finished.
    auto fightAtOnce = [&] {
      while (!finished) nextShot();
    };
    if (isPbem() || (!side1Human && !side2Human)) {
      vsk::logLine(L"AUTOBATTLE start");
      fightAtOnce();
      vsk::logLine(L"AUTOBATTLE end");
    } else if (vsk::isAutoSeaBattle()) {
      vsk::logLine(L"AUTOBATTLE");
      // Also keeps fireShot from playing sounds and showing texts, as nobody watches this battle.
      autoToEnd = true;
      shotTimer = 0;
      fightAtOnce();
    } else {
      // The screen is the question of the one human country in the battle,
      // for its own player.
      const int player = onlyHumanCountry();
      cUnitHost* host = unitHost();
      // The player is called only when exactly one human country fights. The answer is kept so
      // that the screen is handed on afterwards only if it was really taken.
      const bool called = player != 0 && host && host->callPlayerToScreen(player);
      bool opened;
      {
        opened = vsk::presentation().openSeaBattleScreen(this);
        onScreen_ = opened;
      }
      if (opened) {
        const vsk::WorkerWaitsFor wait(vsk::RoundPart::kSeaBattles);  // the main thread fights the battle
        // This thread fires no shots while the screen is open. It looks every 200 ms whether the
        // screen was closed or the worker was told to stop, and a stop leaves the loop even if the
        // battle isn't finished.
        while (vsk::presentation().isSeaBattleScreenOpen() && !vsk::workerStopRequested())
          vsk::sleepLogged(200, "seabattle", "sea battle screen");
        onScreen_ = false;
      } else {
        // No screen to show: fought as with automatic sea battles on.
        autoToEnd = true;
        shotTimer = 0;
        fightAtOnce();
      }
      if (called) host->handScreenOnAfterQuestion(player);
    }
  }
  textDelay = 0;
}

// Readies both sides for a battle turn. The countries are gathered only at the start of the
// battle, while all ships are still there, so that a country which loses every ship still gets the
// report.
void cSeaBattle::prepareShips(bool addCountries) {
  for (tShips* side : {side2, side1})
    for (cJednostkaMorska* s : *side) {
      s->prepareForBattleTurn();
      s->selected = false;
      // chooseShips takes targets only among shown ships, so a ship that is hard to see and whose
      // fleet isn't active can't be drawn as a target this turn.
      s->shownInBattle = s->visibility >= 5 || (s->fleet && s->fleet->isActive);
      if (addCountries) countries.insert(s->countryId);
    }
}

// Carriers strike first, then submarines, side 1 before side 2 each time. In between come rolls
// that may cancel the regular part. What is left decides which side moves first and which ships
// open the fight.
void cSeaBattle::openingStage() {
  prepareShips(true);
  regularPartCancelled = false;
  if (isPbem()) {
    // The names are noted before the first strike, so the PBEM record also lists the ships that
    // are sunk in this stage.
    pbemSide1_.clear();
    pbemSide2_.clear();
    for (const cJednostkaMorska* s : *side1) pbemSide1_ += s->name + L"\n";
    for (const cJednostkaMorska* s : *side2) pbemSide2_ += s->name + L"\n";
    pbemCountries_.clear();
    // Relies on prepareShips having filled the countries just above. Without a PBEM player among
    // them no record is kept.
    for (int id : countries)
      if (const cCountry* c = unitHost()->getCountry(id); c && c->pbemPlayerId > 0) pbemCountries_.insert(id);
    hasPbemRecord_ = !pbemCountries_.empty();
  }
  stageText.clear();
  stageRecords.clear();
  // Taken before any strike and not updated: the rolls below ask whether a side came with a
  // carrier, even if that carrier has since been sunk.
  const bool c1 = countType(*side1, unit_type::kCarrier) > 0;
  const bool c2 = countType(*side2, unit_type::kCarrier) > 0;
  carrierAttacks(*side1, *side2);
  // Clearing between the two strikes means a carrier sunk by side 1 doesn't strike back.
  removeSunkShips();
  carrierAttacks(*side2, *side1);
  removeSunkShips();

  auto highestTech = [](const tShips& ships) {
    int best = 0;
    for (const cJednostkaMorska* s : ships) best = std::max(best, navyTech(s));
    return best;
  };
  const int t1 = highestTech(*side1), t2 = highestTech(*side2);
  if (c1 && !side1->empty() && !side2->empty()) {
    // A tech gap of 3 gives 15, so a roll of 0 to 14 out of 0..100 brings one more carrier strike.
    if (vsk::randomInt(0, 100) < std::abs(t1 - t2) * 5) {
      if (c2)
        carrierAttacks(*side2, *side1);
      else
        carrierAttacks(*side1, *side2);
      removeSunkShips();
    }
  }
  // Counted after the strikes, unlike c1 and c2, so only carriers still afloat add to the chances
  // below.
  const int k1 = countType(*side1, unit_type::kCarrier), k2 = countType(*side2, unit_type::kCarrier);
  if (c1 && !side1->empty() && !side2->empty()) {
    // If only side 1 came with carriers, its carriers and its tech lead count: 2 carriers, tech 8
    // against 7, give 2 + 20 + 20 = 42. If both did, side 2's figures are used. Each level of tech
    // difference moves the chance by 20.
    const int e = !c2 ? k1 + (t1 - t2) * 20 + 20 : k2 + (t2 - t1) * 20 + 20;
    if (vsk::randomInt(0, 100) < e) regularPartCancelled = true;
  }
  // A further roll when both sides brought carriers: 3 and 2 still afloat give 25.
  if (c1 && c2 && vsk::randomInt(0, 100) < k1 + k2 + 20) regularPartCancelled = true;

  // The submarines strike even when the regular part is already cancelled.
  submarineAttacks(*side1, *side2);
  removeSunkShips();
  submarineAttacks(*side2, *side1);
  removeSunkShips();

  const int s1 = countType(*side1, unit_type::kSubmarine), s2 = countType(*side2, unit_type::kSubmarine);
  const bool subs1 = onlyType(*side1, unit_type::kSubmarine), subs2 = onlyType(*side2, unit_type::kSubmarine);
  // A side of submarines alone may break off, less likely the more it has: 6 of them give a chance
  // of 44. If both sides are such, side 1's count is used.
  if ((subs1 || subs2) && s1 + s2 > 0 && vsk::randomInt(0, 100) < (subs1 ? 50 - s1 : 50 - s2))
    regularPartCancelled = true;
  // Unlike onlyType, this treats an empty side as holding nothing else. That makes no difference
  // in the end, as a battle with an empty side is cancelled below.
  auto holdsOther = [](const tShips& ships, auto&& isKind) {
    return std::any_of(ships.begin(), ships.end(), [&](const cJednostkaMorska* s) { return !isKind(s->type); });
  };
  auto isSub = [](int t) { return t == unit_type::kSubmarine; };
  auto isTransport = [](int t) { return t == unit_type::kCargoShip || t == unit_type::kAmphibiousShip; };
  // Submarines against submarines seldom fight on: with 5 on each side the regular part is
  // cancelled at a chance of 90.
  if (!holdsOther(*side1, isSub) && !holdsOther(*side2, isSub) && vsk::randomInt(0, 100) < 100 - s1 - s2)
    regularPartCancelled = true;
  // Two sides made up of transports alone don't fight a regular part, and no roll is made.
  if (!holdsOther(*side1, isTransport) && !holdsOther(*side2, isTransport)) regularPartCancelled = true;

  if (!side1->empty() && !side2->empty()) {
    if (holdsOther(*side1, isTransport) || holdsOther(*side2, isTransport)) {
      const int a = countType(*side1, unit_type::kCarrier), b = countType(*side2, unit_type::kCarrier);
      const cJednostkaMorska* f1 = side1->front();
      const cJednostkaMorska* f2 = side2->front();
      // The first move goes by more carriers, then the higher navy tech of the first ships, then
      // more ships, and last the lower country ID, so that two sides equal in all else still get a
      // fixed order.
      if (a != b)
        side1MovesFirst = a > b;
      else if (navyTech(f1) != navyTech(f2))
        side1MovesFirst = navyTech(f1) > navyTech(f2);
      else if (side1->size() != side2->size())
        side1MovesFirst = side1->size() > side2->size();
      else
        side1MovesFirst = f1->countryId < f2->countryId;
    }
    side1ToMove = side1MovesFirst;
    chooseShips();
    // Nothing is selected when the side to move has no ship that may fire, or the other side has
    // none that is shown.
    if (!selected1 || !selected2) regularPartCancelled = true;
  } else {
    regularPartCancelled = true;
  }
  automatic = !((side1Human || side2Human) && !isPbem());
}

void cSeaBattle::carrierAttacks(tShips& attackers, tShips& defenders) {
  tShips targets;
  for (cJednostkaMorska* d : defenders)
    if (d->hp > 0) targets.push_back(d);
  for (cJednostkaMorska* attacker : attackers) {
    // An earlier carrier may have sunk the last target, and the draw of an index below needs a
    // list that isn't empty.
    if (targets.empty()) break;
    if (attacker->type != unit_type::kCarrier) continue;
    const int t = navyTech(attacker);
    for (int attempt = 0; attempt < t && !targets.empty(); ++attempt) {
      if (vsk::randomInt(0, 1000) >= t * 30) continue;
      const auto index = static_cast<std::size_t>(vsk::randomInt(0, static_cast<int>(targets.size()) - 1));
      openingHit(attacker, targets, index, 0, t);
    }
  }
}

// Applies one strike of the opening stage and records it in the log, the stage records and the
// PBEM text. Stage 0 is a carrier's strike, otherwise a submarine's. The caller must give an index
// inside targets.
void cSeaBattle::openingHit(cJednostkaMorska* attacker, tShips& targets, std::size_t index, int stage, int damage) {
  const bool carrier = stage == 0;
  cJednostkaMorska* target = targets[index];
  const int before = target->hp;
  {
    target->hp = std::max(0, target->hp - damage);
  }
  // The recorded damage is what the target really lost: 8 points on a ship with 5 HP are recorded
  // as 5.
  sSeaBattleStageRecord record{stage, label(attacker), label(target), static_cast<float>(before - target->hp), 0,
                               target->hp == 0};
  std::wstring line;
  if (target->hp == 0) {
    line = vsk::format(text(carrier ? "seabattle_aircraft_carrier_attack_destroys" : "seabattle_submarine_attack_destroys"),
                       record.attacker, record.target);
    addBattleReport(kBattleReportShipLost, target->fleet ? target->fleet->countryId : target->countryId,
              vsk::format("%s\n%s;%s\n%s;%s\n%hs", target->name, target->fleet ? target->fleet->name : std::wstring(),
                          attacker->name, battleCountryName(attacker->countryId), nodeName(target->fleet),
                          carrier ? "Aircraft carrier attack" : "Submarine attack"));
    // Taken only from the caller's working list, so that it isn't struck again. The side itself
    // keeps the ship at 0 HP until removeSunkShips runs.
    targets.erase(targets.begin() + static_cast<std::ptrdiff_t>(index));
  } else {
    line = vsk::format(text(carrier ? "seabattle_aircraft_carrier_attack_hits" : "seabattle_submarine_attack_hits"),
                       record.attacker, record.target, damage);
  }
  battleLog += line + L"\n";
  if (hasPbemRecord_) pbemStage_ += line + L"\n";
  stageRecords.push_back(record);
}

// Each submarine gets a single attempt, with the country's submarine tech as both chance and
// damage.
void cSeaBattle::submarineAttacks(tShips& attackers, tShips& defenders) {
  tShips targets;
  for (cJednostkaMorska* d : defenders)
    if (d->hp > 0) targets.push_back(d);
  // Submarines find each other half as easily: at tech 8 the roll out of 0..1000 has to be below
  // 40 when both sides have nothing but submarines, and below 80 otherwise.
  const int m = onlyType(attackers, unit_type::kSubmarine) && onlyType(defenders, unit_type::kSubmarine) ? 5 : 10;
  for (cJednostkaMorska* attacker : attackers) {
    if (targets.empty()) break;
    if (attacker->type != unit_type::kSubmarine) continue;
    const cCountry* c = countryOf(attacker);
    const int t = c ? c->getTechLevel(kTechSubmarines) : 0;
    if (vsk::randomInt(0, 1000) >= t * m) continue;
    const auto index = static_cast<std::size_t>(vsk::randomInt(0, static_cast<int>(targets.size()) - 1));
    openingHit(attacker, targets, index, 1, t);
  }
}

// Draws a shooter from the side to move and a target from the other. Either may come out null,
// which nextShot takes as the end of the battle.
void cSeaBattle::chooseShips() {
  tShips& moving = side1ToMove ? *side1 : *side2;
  tShips& other = side1ToMove ? *side2 : *side1;
  tShips shooters, targets;
  for (cJednostkaMorska* s : moving)
    if (s->hp > 0 && s->mayFire) shooters.push_back(s);
  for (cJednostkaMorska* s : other)
    if (s->hp > 0 && s->shownInBattle) targets.push_back(s);
  auto pick = [](const tShips& list) -> cJednostkaMorska* {
    if (list.empty()) return nullptr;
    return list[static_cast<std::size_t>(vsk::randomInt(0, static_cast<int>(list.size()) - 1))];
  };
  cJednostkaMorska* shooter = pick(shooters);
  cJednostkaMorska* target = pick(targets);
  // selected1 belongs to side 1 and selected2 to side 2, whichever side moves. The shooter is
  // therefore found through side1ToMove, not by position.
  selected1 = side1ToMove ? shooter : target;
  selected2 = side1ToMove ? target : shooter;
}

// One step of the regular part: the selected ship fires or tries to get away, then the move passes
// on and new ships are drawn. When no ship may fire, a battle turn is over. The battle ends when a
// side is empty, the turns are used up or no pair of ships can be drawn.
bool cSeaBattle::nextShot() {
  textDelay = 0;
  bool end = !selected1 || !selected2;
  if (!end) {
    cJednostkaMorska* acting = side1ToMove ? selected1 : selected2;
    // A human country's ship fires here without weighing a retreat. The other ships decide by the
    // two rules below.
    if (isHuman(acting)) {
      fireShot();
      removeSunkShips();
    } else {
      long long own = 0, enemy = 0;
      for (const cJednostkaMorska* s : side1ToMove ? *side1 : *side2) own += s->hp;
      for (const cJednostkaMorska* s : side1ToMove ? *side2 : *side1) enemy += s->hp;
      // The HP limit is a percentage of the ship's full HP: 30 percent of 50 is 15, so a ship with
      // 14 HP tries to leave.
      const long long threshold =
          static_cast<long long>(rule(acting, naval_rules::kRetreatBelowPercentage)) * acting->maxHp / 100;
      // The second reason is being outmatched. With an advantage rule of 3, a side with 40 HP in
      // all tries to leave once the enemy has more than 120. The sums are long long, so the
      // product has room.
      if (acting->hp < threshold || own * rule(acting, naval_rules::kRetreatEnemyAdvantage) < enemy) {
        tryRetreat(acting);
      } else {
        fireShot();
        removeSunkShips();
      }
    }
    if (side1->empty() || side2->empty()) {
      end = true;
    } else {
      const auto canFire = [](const tShips& ships) {
        return static_cast<int>(std::count_if(ships.begin(), ships.end(), [](const auto* s) { return s->mayFire; }));
      };
      const int f1 = canFire(*side1), f2 = canFire(*side2);
      if (f1 + f2 > 0) {
        // The sides alternate while both have ships that may fire. When only one has any left, it
        // goes on alone: with 3 against 0, side 1 keeps the move.
        side1ToMove = f1 > 0 && f2 > 0 ? !side1ToMove : f1 > 0;
        // Must follow the change of side, because the draw reads side1ToMove. It also replaces a
        // selected ship that has just retreated.
        chooseShips();
        return true;
      }
      nextBattleTurn();
      if (turnsLeft > 0) return true;
      end = true;
    }
  }
  *message_ = text("seabattle_end");
  battleLog += L"\n" + *message_;
  endBattle();
  return true;
}

// Worked out once for a ship and kept for the rest of the battle, so later changes to the ship
// don't alter it. The way to a friendly port is likewise looked up once for a fleet and shared by
// its ships.
int cSeaBattle::hitChance(const cJednostkaMorska* shooter) {
  const auto [it, added] = hitChances_.try_emplace(shooter, 0);
  if (added) {
    int hops = 0;
    if (shooter->fleet) {
      const auto [f, first] = fleetHops_.try_emplace(shooter->fleet, 0);
      if (first) f->second = shooter->fleet->hopsToFriendlyPort();
      hops = f->second;
    }
    it->second = shooter->getSeaBattleHitChance(hops);
  }
  return it->second;
}

// The shooter's chance is lowered by the target's circumstances, then one roll decides. A chance
// of 60 against a commander of skill 2 under a rule of 5 becomes 50, and for a carrier in column 2
// it is halved to 25.
void cSeaBattle::fireShot() {
  cJednostkaMorska* shooter = side1ToMove ? selected1 : selected2;
  cJednostkaMorska* target = side1ToMove ? selected2 : selected1;
  if (!shooter || !target) return;
  long long chance = hitChance(shooter);
  if (target->commander)
    chance -= static_cast<long long>(target->commander->skill) * rule(target, naval_rules::kAvoidNavalDamagePerSkill);
  // A carrier in the outer columns, below 4 or above 26, is half as easy to hit.
  if (target->type == unit_type::kCarrier && (target->hexX < 4 || target->hexX > 26)) chance /= 2;
  // Halved when visibility and fleet activity disagree: a plainly visible ship in an inactive
  // fleet, or a poorly visible one in an active fleet.
  if ((target->visibility >= 5) != (target->fleet && target->fleet->isActive)) chance /= 2;
  // However good the defence, a roll of 1 still hits.
  chance = std::max(chance, 1LL);
  battleLog += L"\n";
  // Sounds and texts are only for a battle with a human side that hasn't been set to run to its
  // end.
  const bool presentation = (side1Human || side2Human) && !autoToEnd;
  // The volume setting is mapped to a scale that ends at 0: a setting of 1 gives 0, 0.5 gives
  // -5000 and 0 gives -10000.
  if (presentation)
    vsk::presentation().playSoundFile(
        L"data\\sound\\NavalGun.wav",
        vsk::truncateToInt(static_cast<double>(vsk::settings().sfxVolume * 10000.0f - 10000.0f)));
  const bool planes = shooter->type == unit_type::kCarrier;
  std::wstring line;
  if (vsk::randomInt(1, 100) > chance) {
    line = vsk::format(text(planes ? "seabattle_planes_shot_misses" : "seabattle_shot_misses"), shooter->name,
                       target->name);
    if (presentation)
      addSeaBattleFlyingText(planes ? L"missed by planes" : L"missed", text(planes ? "missed_by_planes" : "missed"),
                             textDelay, target);
  } else {
    const int damage = shooter->rollSurpriseDamage();
    // The line for a sunk ship gives the HP it still had, not the rolled damage, which may be
    // higher.
    const int hpBefore = target->hp;
    {
      target->hp = std::max(0, target->hp - damage);
    }
    if (target->hp > 0 && damage == 0) {
      // The roll hit, but the hit did nothing: said so, not "0 HP lost".
      line = vsk::format(text(planes ? "seabattle_planes_shot_hits_no_damage" : "seabattle_shot_hits_no_damage"),
                         shooter->name, target->name);
      if (presentation)
        addSeaBattleFlyingText(planes ? L"hit by planes" : L"hit", text(planes ? "hit_by_planes" : "hit"), textDelay,
                               target);
    } else if (target->hp > 0) {
      line = vsk::format(text(planes ? "seabattle_planes_shot_hits" : "seabattle_shot_hits"), shooter->name,
                         target->name, damage);
      if (presentation)
        addSeaBattleFlyingText(planes ? L"hit by planes" : L"hit", text(planes ? "hit_by_planes" : "hit"), textDelay,
                               target);
    } else {
      line = vsk::format(text(planes ? "seabattle_planes_shot_sinks" : "seabattle_shot_sinks"), shooter->name,
                         target->name, hpBefore);
      // Reported while the target and its fleet still exist: the caller's removeSunkShips kills it
      // right after this shot.
      addBattleReport(kBattleReportShipLost, target->fleet ? target->fleet->countryId : target->countryId,
                vsk::format("%s\n%s;%s\n%s;%s\nRegular battle", target->name,
                            target->fleet ? target->fleet->name : std::wstring(), shooter->name,
                            battleCountryName(shooter->countryId), nodeName(target->fleet)));
      if (presentation) addSeaBattleFlyingText(L"sunk", text("sunk"), textDelay, target);
    }
  }
  battleLog += line;
  // A miss uses up the shot as well. nextShot counts on this to reach the end of the battle turn.
  shooter->mayFire = false;
}

// prepareShips has to run before the draw, since chooseShips looks at who may fire and who is
// shown. The side to move isn't reset, so the side that moved last also opens the new turn.
void cSeaBattle::nextBattleTurn() {
  --turnsLeft;
  battleLog += L"\nTurn completed\n";
  prepareShips(false);
  chooseShips();
  textDelay = 0;
}

// The order matters: sunk ships first leave both lists, then the human sides are worked out from
// those left, and only then are the ships killed. Killing first would leave the lists with
// pointers to ships that are gone.
void cSeaBattle::removeSunkShips() {
  vsk::logLine(L"Sea battle turn cleanup...");
  for (tShips* side : {side1, side2})
    std::erase_if(*side, [](const cJednostkaMorska* s) { return s->hp <= 0; });
  recomputeHumanSides();
  killSunkShips(this);
  vsk::logLine(L"Done");
}

// On success the ship leaves the battle but stays on the map with its HP. The roll has to be below
// the rule's chance, so a chance of 0 never succeeds.
void cSeaBattle::tryRetreat(cJednostkaMorska* ship) {
  if (!ship) return;
  vsk::GameLockGuard lock;
  const int chance = rule(ship, naval_rules::kRetreatChance);
  if (vsk::randomInt(1, 100) < chance) {
    battleLog += L"\n" + vsk::format("%s (%s) tried to retreat with chance %d%%: success", ship->name,
                                     battleCountryName(ship->countryId), chance);
    if (screenShown()) vsk::presentation().clearSeaBattleGridCell(ship->hexX, ship->hexY);
    for (tShips* side : {side1, side2}) std::erase(*side, ship);
    // Without this, reportOutcome would find the ship in neither list and name it among the
    // destroyed.
    startingHp.erase(ship->id);
  } else {
    battleLog += L"\n" + vsk::format("%s (%s) tried to retreat: failed", ship->name, battleCountryName(ship->countryId));
  }
  // The attempt costs the ship its shot whether or not it succeeds, so a failed try can't be
  // repeated in the same battle turn.
  ship->mayFire = false;
  ship->movedInBattle = true;
}

// Picks a ship of side 1 by its ID. When side 1 moves, the ship is the shooter and must still have
// its shot. When side 2 moves, it is the target, and whether it may fire doesn't matter.
bool cSeaBattle::selectShooter(int unitId) {
  for (cJednostkaMorska* s : *side1) {
    if (s->id != unitId) continue;
    if (side1ToMove) {
      if (!s->mayFire) return false;
      selected1 = s;
      return true;
    }
    selected1 = s;
    return true;
  }
  return false;
}

// The counterpart for side 2. With side 1 to move the ship becomes the target and the answer is
// true. With side 2 to move it is selected only if it may fire, and the answer is false either
// way.
bool cSeaBattle::selectTarget(int unitId) {
  for (cJednostkaMorska* s : *side2) {
    if (s->id != unitId) continue;
    if (side1ToMove) {
      selected2 = s;
      return true;
    }
    if (s->mayFire) selected2 = s;
    return false;
  }
  return false;
}

void cSeaBattle::requestAutoEnd() {
  // From now on fireShot also leaves out its sounds and texts.
  autoToEnd = true;
  shotTimer = 0;
}

void cSeaBattle::requestTurnEnd() {
  autoToTurnEnd = true;
  shotTimer = 0;
}

// Closes the regular part. The report must come before the lists are cleared, because it tells
// survivors from losses by looking them up there. Clearing also empties the caller's own lists.
void cSeaBattle::endBattle() {
  turnsLeft = 0;
  vsk::logLine(L"Ending sea battle");
  reportOutcome();
  side1->clear();
  side2->clear();
  // Only a PBEM game with at least one PBEM player among the countries hands a record to the host.
  if (isPbem() && unitHost() && hasPbemRecord_) {
    sSeaBattleReport record;
    record.side1Names = pbemSide1_;
    record.side2Names = pbemSide2_;
    record.stageTexts = pbemStage_;
    record.pbemCountries = pbemCountries_;
    unitHost()->keepPbemSeaBattle(record);
  }
  // Set once everything is reported, as it ends the loop in run.
  finished = true;
  if (screenShown()) vsk::presentation().enableSeaBattleCloseOnly();
}

// Compares the HP noted at the start with the ships still in the lists. A ship in neither list
// counts as destroyed, so sunk ships must have been removed and retreated ones erased from
// startingHp before this runs.
void cSeaBattle::reportOutcome() {
  std::wstring report = battleLog;
  // In name order, ties by unit ID.
  std::vector<std::pair<int, const sStart*>> entries;
  for (const auto& [id, start] : startingHp) entries.push_back({id, &start});
  std::sort(entries.begin(), entries.end(), [](const auto& a, const auto& b) {
    return a.second->name != b.second->name ? a.second->name < b.second->name : a.first < b.first;
  });
  std::wstring damaged1, damaged2, destroyed;
  auto holder = [](const tShips& ships, int id) -> const cJednostkaMorska* {
    for (const cJednostkaMorska* s : ships)
      if (s->id == id) return s;
    return nullptr;
  };
  for (const auto& [id, start] : entries) {
    if (const cJednostkaMorska* s = holder(*side2, id)) {
      // A ship that went from 20 HP to 13 is listed as having lost 7, and an undamaged ship isn't
      // listed.
      if (start->hp - s->hp > 0)
        damaged2 += vsk::format("%s (%s) lost %d HP\n", start->name, start->countryName, start->hp - s->hp);
    } else if (const cJednostkaMorska* s1 = holder(*side1, id)) {
      if (start->hp - s1->hp > 0)
        damaged1 += vsk::format("%s (%s) lost %d HP\n", start->name, start->countryName, start->hp - s1->hp);
    } else {
      destroyed += start->name + L"\n";
    }
  }
  if (!destroyed.empty()) report += L"\n\nDestroyed ships:\n" + destroyed;
  if (!damaged1.empty() || !damaged2.empty()) report += L"\n\nDamaged ships:\n" + damaged2 + damaged1;
  // Goes to each country that had a ship in the battle at its start, including one that has none
  // left.
  for (int country : countries) addBattleReport(kReportBattle, country, report);
  vsk::logLine(report);
}

// ---------------------------------------------------------------------------
// The generator

void runSeaBattlesAtEndOfImpulse() {
  cSeaBattleGenerator generator;
  generator.message = text("please_wait");
  generator.run();
}

// Sorts the ships of the whole map into lists by node ID, so that each zone needs only one lookup.
// Ships without a fleet, or whose fleet has no valid node, are left out.
void cSeaBattleGenerator::rebuildZoneIndex() {
  cUnitHost& host = *unitHost();
  // IDs are used directly as indexes, and the extra slot makes room for an ID equal to the number
  // of nodes.
  zoneShips_.assign(host.getSeaGraph()->size() + 1, {});
  for (cJednostkaMorska* ship : *host.getNavalUnits())
    if (ship->fleet && host.getSeaGraph()->isValidId(ship->fleet->seaNodeId))
      zoneShips_[static_cast<std::size_t>(ship->fleet->seaNodeId)].push_back(ship);
  indexStale_ = false;
}

// Kept because the same ships are asked several times in a zone. The store is emptied after the
// raids and after each fight, which can change or remove ships.
int cSeaBattleGenerator::detectingAbility(const cJednostkaMorska* ship) {
  const auto [it, added] = detecting_.try_emplace(ship, 0);
  if (added) it->second = ship->getDetectingAbility();
  return it->second;
}

// The battle takes the generator's own side1 and side2, so the callers fill them anew before the
// next fight. The announcement goes to all countries, not only to those taking part.
void cSeaBattleGenerator::fight(const std::wstring& announcement) {
  message = announcement;
  vsk::logLine(message);
  const int countries = static_cast<int>(unitHost()->getCountries().size());
  for (int id = 1; id <= countries; ++id) addBattleReport(kReportBattle, id, message);
  cSeaBattle battle(side1, side2, &message);
  battle.run();
  // The lists by zone may now hold pointers to killed ships, so they are rebuilt at the next
  // shipsIn.
  indexStale_ = true;  // ships may have sunk
  detecting_.clear();
}

namespace {

// What the generator asks of a ship in a zone: whether it engages (a roll),
// searches (a regular, active fleet's), can be found (a regular fleet's), or
// raids there.
bool rollEngagement(const cJednostkaMorska* s) {
  // Each call is a new roll. The callers therefore ask it last, after the tests that need no luck,
  // so a ship that doesn't qualify costs no roll.
  return vsk::randomInt(1, 100) <= rule(s, naval_rules::kEngagementChance);
}

bool searches(const cJednostkaMorska* s, int zone) {
  return s->fleet && s->fleet->seaNodeId == zone && s->fleet->formation == cFleet::kRegular && s->fleet->isActive;
}

bool isFound(const cJednostkaMorska* s, int zone) {
  // The fleet needn't be active to be found, while searching needs an active one.
  return s->fleet && s->fleet->seaNodeId == zone && s->fleet->formation == cFleet::kRegular;
}

bool isRaider(const cJednostkaMorska* s, int zone) {
  return s->fleet && s->fleet->seaNodeId == zone && s->fleet->formation == cFleet::kRaiders;
}

}  // namespace

const std::vector<cJednostkaMorska*>& cSeaBattleGenerator::shipsIn(int zone) {
  // The rebuild replaces the lists, so an answer given earlier must not be used after a fight. The
  // callers finish their walk first and ask again.
  if (indexStale_) rebuildZoneIndex();
  return zoneShips_[static_cast<std::size_t>(zone)];
}

// Side 2 never holds two countries at war with each other.
bool cSeaBattleGenerator::joinsSide2(const cJednostkaMorska* s) const {
  return std::none_of(side2.begin(), side2.end(),
                      [&](const cJednostkaMorska* o) { return battleAtWar(s->countryId, o->countryId); });
}

bool cSeaBattleGenerator::contactHolds(const std::wstring& zoneName, long long chance) {
  vsk::logFormat("Possible battle (att=%s, def=%i). Chance=%i. Checking.", zoneName, static_cast<int>(side2.size()),
                 chance);
  // The chance is in thousandths: 250 holds on rolls 1 to 250, one time in four, and 1000 or more
  // holds every time.
  if (chance < vsk::randomInt(1, 1000)) {
    vsk::logLine(text("check_failed._no_battle_here_this_time."));
    return false;
  }
  return true;
}

// Lets the carriers and raiding submarines try a surprise attack before any fleets meet. Each
// attack that comes off is reported to the attacker's country and may be shown to the player.
void cSeaBattleGenerator::launchRaids() {
  cUnitHost* host = unitHost();
  for (cJednostkaMorska* ship : *host->getNavalUnits()) {
    // A carrier may try in any formation, a submarine only in a raiding fleet.
    const bool candidate = ship->fleet && (ship->type == unit_type::kCarrier ||
                                           (ship->type == unit_type::kSubmarine && ship->fleet->formation == cFleet::kRaiders));
    if (!candidate || !ship->tryLaunchSurpriseAttack(&message)) continue;
    // A node that can't be found gives an empty name and the position -1, -1 in the report.
    const sWezelGrafuMorz* node = ship->fleet->getSeaNode();
    const std::wstring body = L"Raiders activity - " + (node ? node->name : std::wstring()) + L"\n\n" + message;
    addBattleReport(kReportRaiders, ship->countryId, body, node ? node->playerUnitX : -1, node ? node->playerUnitY : -1);
    const cCountry* owner = countryOf(ship);
    // The allies' raids are shown to the player who watches the end of the
    // impulse, the one who played last: the country whose turn stands then
    // is already the next impulse's first, whoever plays it.
    const cCountry* viewer = host->getLastHumanCountry();
    const bool human = owner && owner->isHumanControlled();
    // A human country's own raid is shown in any case. With the setting on, so is that of a
    // country allied with the last human player, if that player is still active.
    const bool show = vsk::settings().showAlliesNavalActions
                          ? human || (owner && viewer && viewer->isActive && owner->isAlliedWith(viewer->id))
                          : human;
    if (show) {
      vsk::logLine(L"Bede pokazywal raport o raiderach komunikujacy:");
      vsk::logLine(message);
      vsk::logLine(body);
      vsk::presentation().showTextDialog(message, L"Raiders", kFleetDetectedLayout);
    }
  }
  // Ships sunk by the raids are killed only now, after the walk over the naval units is done.
  killSunkShips(nullptr);
  detecting_.clear();
}

void cSeaBattleGenerator::allianceContacts(int zone, const std::wstring& zoneName, cCountry* const leaders[3]) {
  static const char* const kMet[3] = {"allied_fleets_have_met_enemy_formations_in_%s",
                                      "axis_fleets_have_met_enemy_formations_in_%s",
                                      "comintern_fleets_have_met_enemy_formations_in_%s"};
  // The walk stops at the first alliance without a leader.
  for (int a = 1; a <= 3 && leaders[a - 1]; ++a) {
    const int leader = leaders[a - 1]->id;
    side1.clear();
    side2.clear();
    long long chance = 0;
    // One walk fills both sides. The searchers make up side 1, and regular fleets at war with the
    // alliance's leader make up side 2. Each ship joins only if its own engagement roll succeeds.
    for (cJednostkaMorska* u : shipsIn(zone)) {
      const cCountry* c = countryOf(u);
      if (c && c->isMemberOfAlliance(a) && searches(u, zone)) {
        // Every searcher adds to the chance of contact, even one whose engagement roll then keeps
        // it out of the battle.
        chance += detectingAbility(u);
        if (rollEngagement(u)) side1.push_back(u);
      }
      if (isFound(u, zone) && battleAtWar(u->fleet->countryId, leader) && joinsSide2(u) && rollEngagement(u))
        side2.push_back(u);
    }
    // Tested before the contact roll, so no roll is made when one side has nobody to fight.
    if (side1.empty() || side2.empty()) continue;
    if (!contactHolds(zoneName, chance)) continue;
    vsk::logLine(L"Check succeeded, starting battle");
    fight(vsk::format(text(kMet[a - 1]), zoneName));
  }
}

void cSeaBattleGenerator::neutralContacts(int zone, const std::wstring& zoneName) {
  for (cCountry* neutral : unitHost()->getCountries()) {
    // A country outside the alliances (alliance 0) fights for itself, and only if it is at war
    // with someone.
    if (neutral->alliance != 0 || !neutral->isAtWarWithAnyone()) continue;
    side1.clear();
    side2.clear();
    long long chance = 0;
    for (cJednostkaMorska* u : shipsIn(zone)) {
      // The same gathering as for an alliance, but side 1 holds only this country's ships and war
      // is judged against this country itself.
      if (u->countryId == neutral->id && searches(u, zone)) {
        chance += detectingAbility(u);
        if (rollEngagement(u)) side1.push_back(u);
      }
      if (isFound(u, zone) && battleAtWar(u->countryId, neutral->id) && joinsSide2(u) && rollEngagement(u))
        side2.push_back(u);
    }
    if (side1.empty() || side2.empty()) continue;
    if (!contactHolds(zoneName, chance)) continue;
    vsk::logLine(text("check_succeeded._starting_battle."));
    fight(vsk::format(text("fleets_of_%s_have_met_enemy_formations_in_%s"), neutral->getLocalizedName(), zoneName));
  }
}

// Raiders aren't met as a body: each is searched for on its own, and each one found is fought in a
// battle of its own.
void cSeaBattleGenerator::allianceRaiderHunts(int zone, const std::wstring& zoneName, cCountry* const leaders[3]) {
  static const char* const kMetRaider[3] = {"allied_fleets_have_met_enemy_raider_(%s)_in_%s",
                                            "axis_fleets_have_met_enemy_raider_(%s)_in_%s",
                                            "comintern_fleets_have_met_enemy_raider_(%s)_in_%s"};
  for (int a = 1; a <= 3 && leaders[a - 1]; ++a) {
    const int leader = leaders[a - 1]->id;
    raiders.clear();
    long long total = 0;
    for (cJednostkaMorska* u : shipsIn(zone)) {
      const cCountry* c = countryOf(u);
      if (c && c->isMemberOfAlliance(a) && searches(u, zone)) total += detectingAbility(u);
      if (isRaider(u, zone) && battleAtWar(u->countryId, leader)) raiders.push_back(u);
    }
    // Without raiders there is nothing to hunt, and the division below needs at least one.
    if (raiders.empty()) continue;
    // The searching ability is shared out among the raiders: 600 spread over 4 raiders gives 150,
    // so each is found on a roll of 1 to 150 out of 1000.
    const long long k = total / static_cast<long long>(raiders.size());
    const cSeaBattle::tShips found_raiders = raiders;
    for (cJednostkaMorska* r : found_raiders) {
      if (vsk::randomInt(1, 1000) > k) continue;
      side1.clear();
      // The hunters are gathered afresh for every raider, with new engagement rolls. After a fight
      // shipsIn rebuilds its lists, so hunters sunk by one raider don't join the hunt for the
      // next.
      for (cJednostkaMorska* u : shipsIn(zone)) {
        const cCountry* c = countryOf(u);
        if (c && c->isMemberOfAlliance(a) && searches(u, zone) && rollEngagement(u)) side1.push_back(u);
      }
      if (side1.empty()) continue;
      side2.assign(1, r);
      fight(vsk::format(text(kMetRaider[a - 1]), r->name, zoneName));
    }
  }
}

// The same hunt for each country outside the alliances that is at war, with only its own ships
// searching and its own wars deciding which raiders count.
void cSeaBattleGenerator::neutralRaiderHunts(int zone, const std::wstring& zoneName) {
  for (cCountry* neutral : unitHost()->getCountries()) {
    if (neutral->alliance != 0 || !neutral->isAtWarWithAnyone()) continue;
    raiders.clear();
    long long total = 0;
    for (cJednostkaMorska* u : shipsIn(zone)) {
      if (u->countryId == neutral->id && searches(u, zone)) total += detectingAbility(u);
      if (isRaider(u, zone) && battleAtWar(u->countryId, neutral->id)) raiders.push_back(u);
    }
    if (raiders.empty()) continue;
    // The number of raiders was fixed by the walk above, so a raider sunk in the loop below
    // doesn't raise the chance of finding the others.
    const long long k = total / static_cast<long long>(raiders.size());
    vsk::logFormat("Szansa wykrycia 1 rajdera na %s wynosi %i", zoneName, k);
    const cSeaBattle::tShips found_raiders = raiders;
    for (cJednostkaMorska* r : found_raiders) {
      if (vsk::randomInt(1, 1000) > k) {
        vsk::logFormat(text("check_for_raider_detection_(for_%s)_failed!"), r->name);
        continue;
      }
      vsk::logFormat(text("check_for_raider_detection_(for_%s)_succeeded!"), r->name);
      side1.clear();
      const int raiderCountry = r->countryId;
      for (cJednostkaMorska* u : shipsIn(zone))
        if (u->countryId == neutral->id && searches(u, zone) && battleAtWar(u->countryId, raiderCountry) &&
            rollEngagement(u))
          side1.push_back(u);
      if (side1.empty()) continue;
      side2.assign(1, r);
      fight(vsk::format(text("fleets_of_%s_have_met_enemy_raider_(%s)_in_%s"), neutral->getLocalizedName(), r->name,
                        zoneName));
    }
  }
}

// The raiders' surprise attacks, then in each sea zone with ships: the
// alliances' and the neutrals' fleets meeting their enemies, then hunting
// the raiders.
void cSeaBattleGenerator::run() {
  cUnitHost* host = unitHost();
  if (!host) return;
  vsk::logLine(text("sea_battles_generator_thread_started"));
  // Looked up once for the whole run; an entry may be null, which ends the walks over the
  // alliances.
  cCountry* leaders[3] = {host->getAllianceLeader(1), host->getAllianceLeader(2), host->getAllianceLeader(3)};
  launchRaids();
  for (std::size_t n = 0; n < host->getSeaGraph()->size(); ++n) {
    const sWezelGrafuMorz& zoneNode = host->getSeaGraph()->nodes()[n];
    if (!zoneNode.isSeaZone()) continue;
    const int zone = zoneNode.id;
    // Copied, since the name is used in the announcements of all four steps in this zone.
    const std::wstring zoneName = zoneNode.name;
    if (indexStale_) rebuildZoneIndex();
    // A zone without ships in fleets is passed over before any country is looked at.
    if (zoneShips_[static_cast<std::size_t>(zone)].empty()) continue;
    allianceContacts(zone, zoneName, leaders);
    neutralContacts(zone, zoneName);
    allianceRaiderHunts(zone, zoneName, leaders);
    neutralRaiderHunts(zone, zoneName);
  }
  vsk::logLine(text("ending_sea_battle_generator_thread"));
  // Reached once all zones are done, so the rest of the turn's end starts with the battles settled
  // and the sunk ships removed.
  host->goOnToEndOfTurn();
}
