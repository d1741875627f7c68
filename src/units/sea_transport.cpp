// Sea transport: the port a land unit boards at, the boarding of a new ship
// (the player's and the computer's one rule), and putting carried units back
// on their ships after loading.
#include <list>

#include "core/fatal.h"
#include "core/format.h"
#include "core/textbase.h"
#include "framework/game_lock.h"
#include "rules/const_names.h"
#include "rules/consts.h"
#include "units/fleet.h"
#include "units/land_common.h"
#include "units/land_rules.h"
#include "units/saved_unit_ranges.h"
#include "units/unit.h"
#include "units/unit_host.h"
#include "world/country/country.h"
#include "world/city.h"
#include "world/hex.h"
#include "world/map.h"
#include "world/world_host.h"

namespace {

// The order of the tests matters: the city pointer is checked before isPort() reads it, so a hex
// without a city is simply no port.
bool isFriendlyPort(const cHex& hex, int countryId) {
  return hex.city && hex.city->isPort() && hex.isControlledByFriendOf(countryId);
}

}  // namespace

// Searches the unit's own hex first, then the six directions in order 0 to 5, and stops at the
// first friendly port; with two ports next to the unit, the lower direction wins. The outputs are
// -1, -1 whenever the result is false, so no earlier coordinates survive a failed search.
bool cUnit::findAdjacentFriendlyPort(int& outColumn, int& outRow) const {
  outColumn = -1;
  outRow = -1;
  cMap* map = currentMap();
  if (!map || !map->isInside(hexX, hexY)) return false;
  if (isFriendlyPort(*map->getHex(hexX, hexY), countryId)) {
    outColumn = hexX;
    outRow = hexY;
    return true;
  }
  for (int d = 0; d < 6; ++d) {
    // At the map's edge some directions have no hex; they are skipped here because the neighbour
    // is dereferenced below without a null check.
    if (!map->hasNeighbour(hexX, hexY, d)) continue;
    const cHex* n = map->getNeighbour(hexX, hexY, d);
    if (!isFriendlyPort(*n, countryId)) continue;
    outColumn = n->x;
    outRow = n->y;
    return true;
  }
  return false;
}

// ---------------------------------------------------------------------------
// Boarding and re-attachment

namespace {

// The two slots are looked up by key once, at the first call, and kept. Any type other than the
// cargo ship reads the second slot, so callers must pass one of the two transport types, as
// boardShip() has checked.
int naturalShipStrength(const cConsts& rules, int shipType) {
  static const int slots[2] = {
      constKeyTable()[static_cast<std::size_t>(constIndexOf("MaximumStrengthOfNavalUnits/UnitType44"))].slot,
      constKeyTable()[static_cast<std::size_t>(constIndexOf("MaximumStrengthOfNavalUnits/UnitType45"))].slot};
  return rules.intAt(slots[shipType == unit_type::kCargoShip ? 0 : 1]);
}

}  // namespace

// All refusals come before the first change, so a null result leaves unit, country and host as
// they were. After that the ship is built, a fleet is found or made for it, and the land unit goes
// from its hex and the host's land units to the carried units.
cFleet* cJednostkaLadowa::boardShip(const sBoarding& how) {
  cUnitHost* host = unitHost();
  const int shipType = how.shipType;
  if (!host || (shipType != unit_type::kCargoShip && shipType != unit_type::kAmphibiousShip)) return nullptr;
  if (!host->roomForUnit(kUnitKindNaval)) {
    vsk::logFormat("Unit %s (ID=%i) boards no ship: the game holds as many naval units as a saved game keeps", name,
                   id);
    return nullptr;
  }
  cCountry* country = land_common::countryOf(*this);
  const cConsts& rules = land_common::rulesOf(*this);
  // The price is paid by adding a negative amount: a cost of 3 adds -3. The balance is not tested
  // here, so whether the country can pay is for the caller to settle.
  if (country) {
    if (shipType == unit_type::kCargoShip)
      country->addTransportPoints(-land_rules::seaTransportCost(rules, type));
    else
      country->addAmphibiousInvasionPoints(-land_rules::amphibiousInvasionCost(rules, type));
  }
  // One action: the unit boards a new ship in its fleet, all drawn.
  inReserve = false;
  visibility = 0;

  auto* ship = new cJednostkaMorska();
  ship->id = host->takeNextNavalUnitId();
  ship->countryId = countryId;
  ship->carriedUnit = this;
  ship->fleetId = -1;
  ship->selected = ship->shoreBombardmentDone = ship->airstrikeDone = ship->reconDone = false;
  ship->canBeRepaired = true;
  ship->inReserve = false;
  ship->availableInTurns = 0;
  ship->commander = nullptr;
  ship->commanderInRangeId = -1;
  ship->setType(shipType);
  ship->lastTurnInPort = host->getTurnCounter();  // it boards in port: no time at sea yet
  // Current and maximum HP get the same value, so the new ship starts undamaged.
  ship->hp = ship->maxHp = naturalShipStrength(rules, shipType);
  holdNewUnitValues(*ship);
  // The naming callback receives the ship itself, so it runs after the ID and type are set;
  // loadOntoNewFleet() builds its name from the ID.
  if (how.shipName) ship->setName(how.shipName(*ship));
  host->addNavalUnit(ship);

  // When a fleet to join is given, the node, order and fleet name in `how` are not read; they
  // serve only a new fleet.
  cFleet* fleet = how.joins;
  if (fleet) {
    vsk::logLine(L"Loading unit: transport will be added to existing fleet");
  } else {
    vsk::logLine(L"Loading unit: new fleet will be created");
    fleet = new cFleet();
    fleet->id = host->takeNextFleetId();
    fleet->countryId = countryId;
    fleet->seaNodeId = how.seaNodeId;
    fleet->formation = cFleet::kRegular;
    fleet->hasMoved = true;
    fleet->aiOrder = how.aiOrder;
    // A fleet made by boarding never searches for battles.
    fleet->isActive = false;
    if (how.fleetName) fleet->name = saved_range::kFleetName.held(how.fleetName(fleet->id));
    host->addFleet(fleet);
  }
  // Membership is kept in three places that must agree: the fleet's list, the ship's pointer and
  // the ship's fleet ID.
  fleet->units.push_back(ship);
  ship->fleet = fleet;
  ship->fleetId = fleet->id;

  // The hex is found through the unit's coordinates, so it must be cleared before they become -1.
  // It is cleared only if it still holds this unit, so another unit standing there is left alone.
  if (cMap* map = currentMap(); map && map->isInside(hexX, hexY) && map->getHex(hexX, hexY)->unit == this)
    map->getHex(hexX, hexY)->setUnit(nullptr);
  hexX = hexY = -1;
  transporter = ship;
  host->removeLandUnit(this);
  host->addCarriedUnit(this, shipType);
  return fleet;
}

// Wraps boardShip() with log text and generated names. The type is tested here too, so that a
// refused call writes no loading message.
cFleet* cJednostkaLadowa::loadOntoNewFleet(int shipType, int seaNodeId, int aiOrder) {
  if (!unitHost() || (shipType != unit_type::kCargoShip && shipType != unit_type::kAmphibiousShip)) return nullptr;
  vsk::logFormat(std::wstring_view(textBase().getText("loading_%s_onto_transport/amphibious_fleet...")), name);
  const cCountry* country = land_common::countryOf(*this);
  sBoarding how;
  how.shipType = shipType;
  how.seaNodeId = seaNodeId;
  how.aiOrder = aiOrder;
  // The callback captures locals by reference, which holds because boardShip() calls it before
  // returning. It must not be stored for later.
  how.shipName = [&](const cJednostkaMorska& ship) {
    return vsk::format("#%i %s %s", ship.id, name, country ? country->getUnitTypeName(shipType) : std::wstring());
  };
  how.fleetName = [shipType](int fleetId) {
    return vsk::format(std::wstring_view(textBase().getText(shipType == unit_type::kCargoShip ? "fleet_transporter_#%i"
                                                                                              : "fleet_amphibious_#%i")),
                       fleetId);
  };
  return boardShip(how);
}

// Restores the link between unit and ship from the saved transporter ID, so the ships must be in
// the host before this runs. Unlike boardShip() it creates nothing and costs no points. A missing
// ship, a wrong ship type or a ship that holds another unit ends in a fatal error; the code after
// each check relies on fatalError() not returning.
void cJednostkaLadowa::loadInto() {
  cUnitHost* host = unitHost();
  if (!host) return;
  cJednostkaMorska* ship = host->findNavalUnitById(transporterId);
  if (!ship) {
    vsk::logFormat("Land unit %s (ID=%d) is carried by ship ID %d, which does not exist", name, id, transporterId);
    vsk::fatalError(vsk::format("Data integrity error: unit %s (ID=%d) names a missing ship (ID=%d)", name, id, transporterId), 1);
  }
  if (ship->type != unit_type::kCargoShip && ship->type != unit_type::kAmphibiousShip) {
    vsk::logLine(textBase().getText("but_this_isn't_transport_or_amphib._fleet._data_integrity_error!_game_terminated."));
    vsk::fatalError(vsk::format("Data integrity error: unit %s (ID=%d) is carried by ship %d of type %d", name, id,
                                transporterId, ship->type),
                    1);
  }
  if (ship->carriedUnit && ship->carriedUnit != this) {
    vsk::logFormat("Ship ID %d carries %s already", transporterId, ship->carriedUnit->name);
    vsk::fatalError(vsk::format("Data integrity error: unit %s (ID=%d) and %s share ship %d", name, id,
                                ship->carriedUnit->name, transporterId),
                    1);
  }
  // Both directions of the link are set together, and the unit is taken off the map whatever
  // coordinates it was loaded with.
  ship->carriedUnit = this;
  transporter = ship;
  inReserve = false;
  hexX = hexY = -1;
  visibility = 0;
  host->addCarriedUnit(this, ship->type);
}
