/*
 * Folds the state of a game into one running 64-bit FNV-1a hash. gameDigest creates the hasher and
 * hands it by reference to the helpers for units, ships, saver texts and computer players, which
 * append to the same stream. The order of the calls is therefore part of the result: the same
 * values fed in another order give another digest. Objects reached by pointer go in by their ids
 * or contents, never by address, since addresses change from run to run. For the reports the state
 * leaves as a plain number through hashReportsFile and comes back to be continued.
 */
#include "game/game_digest.h"

#include <cstdio>
#include <string_view>
#include <type_traits>

#include "game/ai_thread.h"
#include "game/gra.h"
#include "game/reports.h"
#include "game/save/saver.h"
#include "game/shown_ships.h"
#include "units/convoy.h"
#include "units/fleet.h"
#include "units/unit.h"
#include "world/city.h"
#include "world/country/commander.h"
#include "world/country/countries_file.h"
#include "world/country/country.h"
#include "world/map.h"
#include "world/strategic_moves.h"

namespace {

// Incremental hasher whose whole state is one 64-bit number. The multiplication wraps modulo 2^64,
// which unsigned arithmetic defines, so overflow here is part of the algorithm.
class Fnv1a {
 public:
  Fnv1a() = default;
  // Continues from an earlier result(). As nothing but the hash is carried between bytes, a stream
  // split this way ends with the same value as one fed in a single pass.
  explicit Fnv1a(std::uint64_t from) : hash_(from) {}
  void bytes(const void* data, std::size_t n) {
    const auto* p = static_cast<const unsigned char*>(data);
    for (std::size_t i = 0; i < n; ++i) {
      // XOR before multiply is what makes this FNV-1a; the reverse order is FNV-1 and gives other
      // digests.
      hash_ ^= p[i];
      hash_ *= 0x100000001B3ull;
    }
  }
  // Hashes the value's bytes as they lie in memory, so the width counts too: a bool adds one byte
  // and a 32-bit int four. Changing a field's type changes the digest even where its value stays
  // the same. Floats go in by their bits, so 0.0 and -0.0 differ.
  template <class T>
  requires std::is_arithmetic_v<T> void value(T v) { bytes(&v, sizeof v); }
  // Wrapped fields are opened with get() and passed back to value(), so they hash as the plain
  // number they hold.
  template <class T>
  requires requires { typename T::HeldValue; } void value(const T& v) { value(v.get()); }
  // The length goes in first to mark where a text ends: without it "ab" then "c" would feed the
  // same bytes as "a" then "bc".
  void text(std::string_view s) {
    value(s.size());
    bytes(s.data(), s.size());
  }
  void text(std::wstring_view s) {
    value(s.size());
    // Widened to 32 bits, so a character adds four bytes whether wchar_t has two or four.
    for (wchar_t c : s) value(static_cast<std::uint32_t>(c));
  }
  std::uint64_t result() const { return hash_; }

 private:
  // The standard 64-bit FNV offset basis.
  std::uint64_t hash_ = 0xCBF29CE484222325ull;
};

// The part common to land, air and naval units; hashJednostka and hashShip both begin with it.
void hashUnit(Fnv1a& h, const cUnit& u) {
  h.value(u.kind);
  h.value(u.type);
  h.text(u.name);
  h.value(u.countryId);
  h.value(u.id);
  h.value(u.hexX);
  h.value(u.hexY);
  h.value(u.inReserve);
  h.value(u.visibility);
  // -1 stands for no commander, so the field takes the same number of bytes either way.
  h.value(u.commander ? u.commander->id : -1);
  h.value(u.turnsWithoutSupply);
  h.value(u.availableInTurns);
  h.value(u.experience);
}

// Takes the base type because the reserve pool mixes kinds; the casts below find out which extra
// fields the unit has.
void hashJednostka(Fnv1a& h, const cJednostka& u) {
  hashUnit(h, u);
  h.value(u.supplySourceX);
  h.value(u.supplySourceY);
  h.value(u.level);
  h.value(u.actionPoints);
  h.value(u.startingActionPoints);
  h.value(u.supplyLevel);
  h.value(u.effectiveness);
  h.value(u.attacked);
  h.value(u.wasAttacked);
  h.value(u.shoreBombardmentEffect);
  h.value(u.enemySpotted);
  h.value(u.airStrikeEffect);
  h.value(u.strength);
  h.value(u.commanderInRangeId);
  if (const auto* land = dynamic_cast<const cJednostkaLadowa*>(&u)) {
    h.value(land->freezeTime);
    h.value(land->eventsEffect);
    h.value(land->turnsSinceParadrop);
    h.value(land->specialMoveUsed);
    h.value(land->trenchBonusMultiplier);
    h.value(land->lastX);
    h.value(land->lastY);
    h.value(land->transporter ? land->transporter->id : -1);
    // Tested inside the land branch, since the cast starts from the land type.
    if (const auto* harbour = dynamic_cast<const cMulberry*>(land)) h.value(harbour->remainingMonths);
  }
  if (const auto* air = dynamic_cast<const cJednostkaLotnicza*>(&u)) {
    h.value(air->reconDone);
    h.value(air->noInterception);
  }
}

void hashShip(Fnv1a& h, const cJednostkaMorska& u) {
  hashUnit(h, u);
  h.value(u.fleetId);
  h.value(u.hp);
  h.value(u.maxHp);
  h.value(u.shoreBombardmentDone);
  h.value(u.airstrikeDone);
  h.value(u.reconDone);
  h.value(u.canBeRepaired);
  h.value(u.assignedSeaZone);
  h.value(u.lastTurnInPort);
  h.value(u.commanderInRangeId);
  h.value(u.specialKind);
}

// The files the saver writes from the current game (it reads gGra): the fog
// of war, the units seen for the rest of the impulse, the airship reports,
// the cities' supply and convoy tables, the sea zones' convoys and shown
// ships, the
// overland and railroad groups, the unit names and the automatic events.
void hashSaverFiles(Fnv1a& h, const cGra& game) {
  h.text(game.seaGraph.convoyPassagesFileText());
  h.text(shownShipsFileText(game));
  h.text(game.unitNames);
  // A null object adds nothing to the stream, not even a marker.
  if (game.strategicMoves) {
    h.text(game.strategicMoves->topographyFileText());
    h.text(game.strategicMoves->railTopographyFileText());
  }
  if (game.eventsOwner) h.text(game.eventsOwner->autoEventsFileText());
  // The saver's texts below describe the game gGra points to. For another cGra they would mix a
  // different game into the digest, so that one ends here.
  if (!game.saver || gGra != &game) return;
  h.text(game.saver->fowFileBytes());
  h.text(game.saver->temporaryVisibleText());
  h.text(game.saver->airshipAttacksBytes());
  h.text(game.saver->citiesSupplyInfoText());
  h.text(game.saver->citiesConvoyInfoText());
}

// What the save carries of the computer players: their parameters
// ("ai_data.csv"), their memory between turns ("ai_memory.csv"), the land
// units' orders and the fleets' orders.
void hashComputerPlayers(Fnv1a& h, const cGra& game) {
  // The hook may be unset; the memory is then left out of the digest.
  if (const auto memory = computerPlayerHooks().memoryText) h.text(memory(game));
  if (game.saver) h.text(game.saver->aiDataText());
  for (const auto* list : {&game.landUnits, &game.landUnitsOnCargoShips, &game.landUnitsOnAmphibiousShips})
    for (const cJednostkaLadowa* u : *list)
      for (int v : {u->aiOrder, u->aiTargetX, u->aiTargetY, u->aiUltimateTargetX, u->aiUltimateTargetY}) h.value(v);
  for (const cFleet* f : game.fleets)
    for (int v : {f->aiOrder, f->aiDestinationNode, f->aiInvasionX, f->aiInvasionY}) h.value(v);
  // The values themselves, not only their text: a value the file rounds
  // would reload as another one.
  for (const cCountry* c : game.countries) {
    const sCountryAIData& d = c->aiData;
    for (float v : {d.MinRatioToPatchFront, d.ShoreBombardmentSingleUse[0], d.ShoreBombardmentSingleUse[1],
                    d.SeaZoneToPatrolEnemyBomberMaxValue, d.MaxPPPerUnitInInitialReinforcement,
                    d.SafeDistanceMultiplierForAirUnitWithdraw})
      h.value(v);
    for (const sPurchaseChoice& p : d.NewUnitPurchaseData) h.value(p.price);
  }
}

}  // namespace

std::uint64_t hashReportsFile(const cReportsManager& reports, std::uint64_t hash) {
  // As h.text(serialize()) would take the file, without building it.
  Fnv1a h(hash);
  // The size precedes the bytes just as in text(). The pieces may be cut anywhere, because the
  // hash advances byte by byte and does not see where one piece ends.
  h.value(reports.serializedSize());
  reports.writeBytes([&h](std::string_view piece) { h.bytes(piece.data(), piece.size()); });
  return h.result();
}

std::uint64_t gameDigest(const cGra& game) {
  Fnv1a h;
  // Date, counters and flags.
  h.value(game.date.impulse());
  h.value(game.date.month());
  h.value(game.date.year());
  h.value(game.turnCounter);
  h.value(game.turnsLeft);
  h.value(game.gameOver);
  h.value(game.lastMonthProcessed);
  h.value(game.calendarDay);
  for (int counter : {game.convoyIdCounter, game.fleetIdCounter, game.navalUnitIdCounter, game.landUnitIdCounter,
                      game.airUnitIdCounter})
    h.value(counter);
  // Zero flags are skipped, so the index has to go in with the value: otherwise flag 3 set to 1
  // and flag 4 set to 1 would hash alike.
  for (std::size_t i = 0; i < game.eventFlags.size(); ++i)
    if (game.eventFlags[i] != 0) {
      h.value(i);
      h.value(game.eventFlags[i]);
    }
  // Countries, relations, commanders, cities, the map and the sea nodes, as
  // their files hold them.
  h.text(countriesCsvText(game.countries, game.pbemGame));
  h.text(game.relations.relationsCsvText(game.countries));
  h.text(game.relations.lossesCsvText(game.countries));
  h.text(game.relations.writeCmpLosses());
  h.text(commandersCsvText(game.commanders));
  h.text(vsk::citiesFileText(game.cities));
  if (game.map) h.text(game.map->serializeMapFile());
  h.text(game.seaGraph.seaNodesFileText());
  // Units in list order, then the pools.
  for (const auto* list : {&game.landUnits, &game.landUnitsOnCargoShips, &game.landUnitsOnAmphibiousShips}) {
    // The count separates neighbouring lists: moving the last unit of one list to the front of the
    // next changes the digest although the units follow in the same order.
    h.value(list->size());
    for (const cJednostkaLadowa* u : *list) hashJednostka(h, *u);
  }
  h.value(game.airUnits.size());
  for (const cJednostkaLotnicza* u : game.airUnits) hashJednostka(h, *u);
  h.value(game.reservePool.size());
  for (const cJednostka* u : game.reservePool) hashJednostka(h, *u);
  h.value(game.navalUnits.size());
  for (const cJednostkaMorska* u : game.navalUnits) hashShip(h, *u);
  h.value(game.navalReservePool.size());
  for (const cJednostkaMorska* u : game.navalReservePool) hashShip(h, *u);
  h.value(game.fleets.size());
  for (const cFleet* f : game.fleets) {
    h.value(f->countryId);
    h.value(f->id);
    h.text(f->name);
    h.value(f->seaNodeId);
    h.value(f->formation);
    h.value(f->hasMoved);
    h.value(f->isActive);
    h.value(f->units.size());
    // Ships are hashed in full from the lists above, so their ids in fleet order are enough here.
    // An empty slot adds -1 and keeps its place.
    for (const cJednostkaMorska* ship : f->units) h.value(ship ? ship->id : -1);
  }
  for (const cCountry* c : game.countries)
    for (const cKonwoj* k : game.getConvoys().getConvoys(c->id)) {
      h.value(k->id);
      h.value(k->type);
      h.value(k->countryId);
      h.value(k->from ? k->from->x : -1);
      h.value(k->from ? k->from->y : -1);
      h.value(k->to ? k->to->x : -1);
      h.value(k->to ? k->to->y : -1);
      h.value(k->value);
      // The length keeps a route's last nodes apart from the fields of the next convoy.
      h.value(k->route.size());
      for (int node : k->route) h.value(node);
    }
  h = Fnv1a(hashReportsFile(game.getReports(), h.result()));
  hashSaverFiles(h, game);
  hashComputerPlayers(h, game);
  return h.result();
}

std::string digestText(std::uint64_t digest) {
  // Sixteen digits and the terminating zero. The format pads on the left, so a digest of 255
  // becomes "00000000000000ff".
  char buffer[17];
  std::snprintf(buffer, sizeof buffer, "%016llx", static_cast<unsigned long long>(digest));
  return buffer;
}
