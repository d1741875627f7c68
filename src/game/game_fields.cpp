/*
 * Writes a game out as flat "record field=value" strings and compares two such listings.
 * gameFieldLines makes one Lines writer over its result vector and passes it through the add
 * functions, which open a record and then add fields under that name. The open record is state
 * shared by all of them: a field lands in whichever record was opened last, so record() has to
 * come before the add() calls that belong to it. Pointers are written as unit keys, ids or names,
 * which keeps listings from different runs comparable. gameFieldDifferences then matches lines by
 * the text before their first '='.
 */
#include "game/game_fields.h"

#include <algorithm>
#include <map>
#include <string_view>
#include <type_traits>

#include "core/numbers.h"
#include "core/text.h"
#include "game/ai_thread.h"
#include "game/gra.h"
#include "game/reports.h"
#include "units/convoy.h"
#include "units/fleet.h"
#include "units/unit.h"
#include "world/city.h"
#include "world/country/commander.h"
#include "world/country/country.h"
#include "world/hex.h"
#include "world/map.h"
#include "world/sea_graph.h"
#include "world/strategic_moves.h"

namespace {

// Appends to a vector owned by the caller, which must outlive the writer. The overloads of text()
// choose the format from the field's type, so callers pass fields as they are.
class Lines {
 public:
  explicit Lines(std::vector<std::string>& out) : out_(out) {}
  // The name stays in force until the next call, also across functions: addUnit opens a unit's
  // record and its callers go on filling it.
  void record(std::string name) { record_ = std::move(name); }
  template <class T>
  void add(std::string_view field, const T& value) {
    // With the record "country 3", the field "power" and the value 2 this gives "country 3
    // power=2".
    out_.push_back(record_ + " " + std::string(field) + "=" + text(value));
  }

 private:
  static std::string text(const std::string& v) { return v; }
  static std::string text(const std::wstring& v) { return vsk::toUtf8(v); }
  // Needed for literals such as "map": without this overload the pointer would convert to bool
  // ahead of std::string and be written as "1".
  static std::string text(const char* v) { return v; }
  static std::string text(bool v) { return v ? "1" : "0"; }
  static std::string text(float v) { return vsk::formatFloat(v); }
  static std::string text(double v) { return vsk::formatDouble(v); }
  // Widening to long long makes narrow types such as char come out as numbers, not as characters.
  template <class T>
  requires std::is_integral_v<T> static std::string text(T v) { return vsk::formatInt(static_cast<long long>(v)); }
  // Opens a wrapped field and picks the overload again by the type it holds.
  template <class T>
  requires requires { typename T::HeldValue; } static std::string text(const T& v) { return text(v.get()); }

  std::vector<std::string>& out_;
  std::string record_;
};

// Names a unit by kind and id. The kind is needed because land, air and naval ids come from
// separate counters, so the same number can occur in each. A null pointer gives "-".
std::string unitKey(const cUnit* u) {
  if (!u) return "-";
  // Whatever is neither land nor air is named "naval".
  const char* kind = u->kind == kUnitKindLand ? "land" : u->kind == kUnitKindAir ? "air" : "naval";
  return std::string(kind) + " " + vsk::formatInt(u->id);
}

// Opens the unit's record and leaves it open for addJednostka or addShip. `where` is the list the
// unit was found in, so a unit that changes lists keeps its name and shows a changed "list" field.
void addUnit(Lines& l, const cUnit& u, const char* where) {
  l.record(unitKey(&u));
  l.add("list", where);
  l.add("type", u.type);
  l.add("name", u.name);
  l.add("countryId", u.countryId);
  l.add("commander", u.commander ? u.commander->id : -1);
  l.add("commanderInRangeId", u.commanderInRangeId);
  l.add("hexX", u.hexX);
  l.add("hexY", u.hexY);
  l.add("inReserve", u.inReserve);
  l.add("visibility", u.visibility);
  l.add("turnsWithoutSupply", u.turnsWithoutSupply);
  l.add("availableInTurns", u.availableInTurns);
  l.add("experience", u.experience);
}

// Continues the record opened by addUnit, so no other record may be opened in between. The casts
// below add the land or air fields, as a unit from the reserve pool arrives as the base type.
void addJednostka(Lines& l, const cJednostka& u, const char* where) {
  addUnit(l, u, where);
  l.add("supplySourceX", u.supplySourceX);
  l.add("supplySourceY", u.supplySourceY);
  l.add("level", u.level);
  l.add("effectiveness", u.effectiveness);
  l.add("actionPoints", u.actionPoints);
  l.add("startingActionPoints", u.startingActionPoints);
  l.add("supplyLevel", u.supplyLevel);
  l.add("attacked", u.attacked);
  l.add("wasAttacked", u.wasAttacked);
  l.add("shoreBombardmentEffect", u.shoreBombardmentEffect);
  l.add("enemySpotted", u.enemySpotted);
  l.add("airStrikeEffect", u.airStrikeEffect);
  l.add("strength", u.strength);
  if (const auto* land = dynamic_cast<const cJednostkaLadowa*>(&u)) {
    // Written as a key, for example "naval 12", and "-" without a transporter.
    l.add("transporter", unitKey(land->transporter));
    l.add("freezeTime", land->freezeTime);
    l.add("eventsEffect", land->eventsEffect);
    l.add("aiOrder", land->aiOrder);
    l.add("aiTargetX", land->aiTargetX);
    l.add("aiTargetY", land->aiTargetY);
    l.add("aiUltimateTargetX", land->aiUltimateTargetX);
    l.add("aiUltimateTargetY", land->aiUltimateTargetY);
    l.add("turnsSinceParadrop", land->turnsSinceParadrop);
    l.add("specialMoveUsed", land->specialMoveUsed);
    l.add("trenchBonusMultiplier", land->trenchBonusMultiplier);
    l.add("lastX", land->lastX);
    l.add("lastY", land->lastY);
    if (const auto* harbour = dynamic_cast<const cMulberry*>(land)) l.add("remainingMonths", harbour->remainingMonths);
  }
  if (const auto* air = dynamic_cast<const cJednostkaLotnicza*>(&u)) {
    l.add("noInterception", air->noInterception);
    l.add("reconDone", air->reconDone);
  }
}

void addShip(Lines& l, const cJednostkaMorska& u, const char* where) {
  addUnit(l, u, where);
  l.add("fleetId", u.fleetId);
  // The id reached through the pointer is listed beside the stored fleetId, so the two links can
  // be compared; -1 means no fleet pointer.
  l.add("fleet", u.fleet ? u.fleet->id : -1);
  l.add("hp", u.hp);
  l.add("maxHp", u.maxHp);
  l.add("carriedUnit", unitKey(u.carriedUnit));
  l.add("shoreBombardmentDone", u.shoreBombardmentDone);
  l.add("airstrikeDone", u.airstrikeDone);
  l.add("reconDone", u.reconDone);
  l.add("canBeRepaired", u.canBeRepaired);
  l.add("landingFailed", u.landingFailed);
  l.add("assignedSeaZone", u.assignedSeaZone);
  l.add("lastTurnInPort", u.lastTurnInPort);
  l.add("specialKind", u.specialKind);
}

// `globalRules` is the block the country's own rules are compared with at the end, so that just
// the deviating slots are listed.
void addCountry(Lines& l, const cCountry& c, const cConsts& globalRules) {
  l.record("country " + vsk::formatInt(c.id));
  l.add("isActive", c.isActive);
  l.add("name", c.name);
  l.add("skinsName", c.skinsName);
  l.add("alliance", c.alliance);
  l.add("orientation", c.orientation);
  l.add("zoneOfInfluence", c.zoneOfInfluence);
  l.add("allianceEntry", c.allianceEntry);
  l.add("politicalStrength", c.politicalStrength);
  l.add("finishedTurn", c.finishedTurn);
  l.add("humanControlled", c.humanControlled);
  for (int t = 0; t < kTechCount; ++t) {
    // The index becomes part of the field name, as in "techLevel 2", which gives the entries of an
    // array separate names to be matched by.
    const std::string n = vsk::formatInt(t);
    l.add("techLevel " + n, c.techLevel[t]);
    l.add("techInvestment " + n, c.techInvestment[t]);
    l.add("techProgress " + n, c.techProgress[t]);
  }
  l.add("socialUnrest", c.socialUnrest);
  // The slots are pointers and may be null; "(none)" marks those.
  for (int i = 0; i < cCountry::kUnitTypeSlots; ++i)
    l.add("unitTypeName " + vsk::formatInt(i), c.unitTypeNames[i] ? *c.unitTypeNames[i] : std::wstring(L"(none)"));
  for (int i = 0; i < 4; ++i) l.add("color " + vsk::formatInt(i), c.colors[i]);
  l.add("productionPoints", c.productionPoints);
  l.add("diplomaticPoints", c.diplomaticPoints);
  l.add("strategicMovePoints", c.strategicMovePoints);
  l.add("transportPoints", c.transportPoints);
  l.add("amphibiousPoints", c.amphibiousPoints);
  l.add("strategicMovePointsMax", c.strategicMovePointsMax);
  l.add("transportPointsInConvoys", c.transportPointsInConvoys);
  l.add("amphibiousPointsTotal", c.amphibiousPointsTotal);
  l.add("capitalX", c.capitalX);
  l.add("capitalY", c.capitalY);
  l.add("DoneDelayWarEntry", c.DoneDelayWarEntry);
  l.add("DoneHasteWarEntry", c.DoneHasteWarEntry);
  l.add("DoneParliamentaryElections", c.DoneParliamentaryElections);
  l.add("DoneTurnInOrientation", c.DoneTurnInOrientation);
  l.add("DoneExertPressureAxis", c.DoneExertPressureAxis);
  l.add("DoneExertPressureAllied", c.DoneExertPressureAllied);
  l.add("DoneExertPressureComintern", c.DoneExertPressureComintern);
  l.add("warEconomy", c.warEconomy);
  l.add("power", c.power);
  l.add("region", c.region);
  l.add("difficulty", c.difficulty);
  l.add("nuclearBombs", c.nuclearBombs);
  l.add("dpGrowthPerMonth", c.dpGrowthPerMonth);
  for (int i = 0; i < 5; ++i) l.add("monthsToDoctrineLevel " + vsk::formatInt(i), c.monthsToDoctrineLevel[i]);
  l.add("pbemPlayerId", c.pbemPlayerId);
  l.add("unitUpkeepModifier", c.unitUpkeepModifier);
  l.add("armySize", c.armySize);
  l.add("armySizeLevel", c.armySizeLevel);
  l.add("winterBattleModifier", c.winterBattleModifier);
  l.add("winterMoveModifier", c.winterMoveModifier);
  l.add("mudBattleModifier", c.mudBattleModifier);
  l.add("mudMoveModifier", c.mudMoveModifier);
  l.add("nuclearBombProgress", c.nuclearBombProgress);
  // The reports have no id of their own, so their position serves as the name.
  int i = 0;
  for (const std::wstring& r : c.airshipAttackReports) l.add("airshipAttackReport " + vsk::formatInt(i++), r);
  // Collected and sorted before writing, so the order does not depend on how the container orders
  // its units. The sort is by text: "land 10" comes before "land 9".
  std::vector<std::string> visible;
  for (const auto& [unit, value] : c.temporarilyVisibleUnits) visible.push_back(unitKey(unit) + ":" + vsk::formatInt(value));
  std::sort(visible.begin(), visible.end());
  for (const std::string& v : visible) l.add("temporarilyVisible", v);
  l.add("specialFlags", c.specialFlags);
  // The rules as bits, where they differ from the global block.
  for (int s = 0; s < cConsts::kSlotCount; ++s)
    if (c.rules.intAt(s) != globalRules.intAt(s)) l.add("rule " + vsk::formatInt(s), c.rules.intAt(s));
}

// Packs a hex's numbers into one "fields" line to keep the listing short, as this runs for the
// whole map. A change shows the entire string, so the position tells which field it was: 21
// numbers from the list below, then mud chances at 22 to 33 and winter chances at 34 to 45. A new
// field in the middle shifts those after it.
void addHex(Lines& l, const cHex& h) {
  l.record("hex " + vsk::formatInt(h.x) + "," + vsk::formatInt(h.y));
  std::string v;
  const auto put = [&](long long n) {
    v += vsk::formatInt(n);
    v += ';';
  };
  // The casts give all elements one type; the loop cannot deduce a braced list of mixed types.
  for (long long n : {static_cast<long long>(h.terrain), static_cast<long long>(h.riverSides),
                      static_cast<long long>(h.borderFlags), static_cast<long long>(h.spriteVariant),
                      static_cast<long long>(h.controller), static_cast<long long>(h.owner),
                      static_cast<long long>(h.originalOwner), static_cast<long long>(h.combatEffect),
                      static_cast<long long>(h.combatEffectFrame), static_cast<long long>(h.seaNodeId),
                      static_cast<long long>(h.coastal), static_cast<long long>(h.seaNodeMarker),
                      static_cast<long long>(h.fortLevel), static_cast<long long>(h.weather),
                      static_cast<long long>(h.marks), static_cast<long long>(h.markValue),
                      static_cast<long long>(h.weatherZone), static_cast<long long>(h.railroad),
                      static_cast<long long>(h.previousRailroad), static_cast<long long>(h.railRepairCounter),
                      static_cast<long long>(h.visibility)})
    put(n);
  for (int m = 0; m < 12; ++m) put(h.mudChance[m]);
  for (int m = 0; m < 12; ++m) put(h.winterChance[m]);
  l.add("fields", v);
  // The unit standing here is named by key, and its own record holds hexX and hexY, so both
  // directions of the link can be checked.
  l.add("unit", unitKey(h.unit));
  l.add("city", h.city ? h.city->name : std::wstring(L"-"));
}

void addGameRecord(Lines& l, const cGra& game) {
  l.record("game");
  l.add("impulse", game.date.impulse());
  l.add("month", game.date.month());
  l.add("year", game.date.year());
  l.add("turnCounter", game.turnCounter);
  l.add("turnsLeft", game.turnsLeft);
  l.add("gameOver", game.gameOver);
  l.add("gameOverReason", game.gameOverReason);
  l.add("gameOverResult", game.gameOverResult);
  l.add("lastMonthProcessed", game.lastMonthProcessed);
  l.add("calendarDay", game.calendarDay);
  l.add("scenarioName", game.scenarioName);
  l.add("purchaseDisabled", game.purchaseDisabled);
  l.add("levelDisabled", game.levelDisabled);
  l.add("techChangeDisabled", game.techChangeDisabled);
  l.add("researchDisabled", game.researchDisabled);
  l.add("smallUnitsSize", game.smallUnitsSize);
  l.add("largeUnitsSize", game.largeUnitsSize);
  l.add("pbemGame", game.pbemGame);
  l.add("pbemEventsByAI", game.pbemEventsByAI);
  l.add("pbemGameName", game.pbemGameName);
  for (int i = 0; i < 6; ++i) l.add("airSuperiorityColor " + vsk::formatInt(i), game.airSuperiorityColors[i]);
  l.add("convoyIdCounter", game.convoyIdCounter);
  l.add("fleetIdCounter", game.fleetIdCounter);
  l.add("navalUnitIdCounter", game.navalUnitIdCounter);
  l.add("landUnitIdCounter", game.landUnitIdCounter);
  l.add("airUnitIdCounter", game.airUnitIdCounter);
  // Here 0 stands for no country, unlike the -1 used for commanders and fleets.
  l.add("currentCountry", game.temp.currentCountry ? game.temp.currentCountry->id : 0);
  l.add("lastHumanCountry", game.temp.lastHumanCountry ? game.temp.lastHumanCountry->id : 0);
  // Zero flags get no line. In a comparison, flag 12 going from 1 to 0 therefore reads "game
  // eventFlag 12: 1 -> (none)".
  for (std::size_t i = 0; i < game.eventFlags.size(); ++i)
    if (game.eventFlags[i] != 0) l.add("eventFlag " + vsk::formatInt(static_cast<long long>(i)), game.eventFlags[i]);
}

// The record is named after the city, so a renamed city appears in a comparison as one record gone
// and another added.
void addCity(Lines& l, const cCity& c) {
  l.record("city " + vsk::toUtf8(c.name));
  l.add("x", c.x);
  l.add("y", c.y);
  l.add("type", c.type);
  l.add("victoryPoints", c.victoryPoints);
  l.add("productionPoints", c.productionPoints);
  l.add("supply", c.supply);
  std::string supply, convoy;
  // One entry per array slot, zeros included, so the position gives the index: 5, 0 and 3 become
  // "5;0;3;".
  for (int s : c.supplyByCountry) supply += vsk::formatInt(s) + ";";
  for (bool b : c.convoyByCountry) convoy += b ? "1;" : "0;";
  l.add("supplyByCountry", supply);
  l.add("convoyByCountry", convoy);
  l.add("productionPointsLostToBombing", c.productionPointsLostToBombing);
}

void addSeaNode(Lines& l, const sWezelGrafuMorz& n) {
  l.record("seaNode " + vsk::formatInt(n.id));
  l.add("sizeMax", n.sizeMax);
  l.add("sizeCurrent", n.sizeCurrent);
  l.add("shownOwnShip", unitKey(n.shownOwnShip));
  l.add("shownEnemyShip", unitKey(n.shownEnemyShip));
  l.add("playerUnit", vsk::formatInt(n.playerUnitX) + "," + vsk::formatInt(n.playerUnitY));
  l.add("enemyUnit", vsk::formatInt(n.enemyUnitX) + "," + vsk::formatInt(n.enemyUnitY));
  // This impulse's owners stand before the bar and the last impulse's after it: "3;7;|3;" means 3
  // and 7 now, 3 before.
  std::string owners;
  for (int o : n.convoyOwnersThisImpulse) owners += vsk::formatInt(o) + ";";
  owners += "|";
  for (int o : n.convoyOwnersLastImpulse) owners += vsk::formatInt(o) + ";";
  l.add("convoyOwners", owners);
  // A passage is owner:departure>destination, and a bar closes each impulse's list, even an empty
  // one. One passage of owner 3 from 12 to 15 this impulse and none in the last gives
  // "3:12>15;||".
  std::string passages;
  for (const auto* list : {&n.convoyPassagesThisImpulse, &n.convoyPassagesLastImpulse}) {
    for (const sConvoyPassage& p : *list)
      passages += vsk::formatInt(p.owner) + ":" + vsk::formatInt(p.departure) + ">" + vsk::formatInt(p.destination) + ";";
    passages += "|";
  }
  l.add("convoyPassages", passages);
  std::string counts;
  // The rows are joined without a mark between them, so a count's place has to be worked out from
  // the row length.
  for (const auto& row : n.shipCounts)
    for (int v : row) counts += vsk::formatInt(v) + ";";
  l.add("shipCounts", counts);
}

void addCommander(Lines& l, const cCommander& c) {
  l.record("commander " + vsk::formatInt(c.id));
  l.add("name", c.name);
  l.add("countryId", c.countryId);
  l.add("kind", c.kind);
  l.add("skill", c.skill);
  l.add("experience", c.experience);
  l.add("state", c.state);
  // The other end of the link that addUnit writes as "commander"; if just one side is lost, one of
  // the two lines changes.
  l.add("unit", unitKey(c.unit));
}

// Units by list; a unit's place in its list is a field of its own, as the
// lists' order decides who acts first.
void addPlace(Lines& l, const std::string& list, int index, const cUnit* u) {
  // Opens a record for the place itself, such as "landUnits 0", apart from the unit's own record.
  // When the first unit leaves a list, the places behind it change while the remaining units' own
  // fields stay as they were.
  l.record(list + " " + vsk::formatInt(index));
  l.add("unit", unitKey(u));
}

void addUnitLists(Lines& l, const cGra& game) {
  int i = 0;
  // The comma makes both calls the loop's body. The place is written first, and addJednostka then
  // opens the unit's record.
  for (const cJednostkaLadowa* u : game.landUnits) addPlace(l, "landUnits", i++, u), addJednostka(l, *u, "map");
  i = 0;
  for (const cJednostkaLadowa* u : game.landUnitsOnCargoShips)
    addPlace(l, "cargo", i++, u), addJednostka(l, *u, "cargo");
  i = 0;
  for (const cJednostkaLadowa* u : game.landUnitsOnAmphibiousShips)
    addPlace(l, "amphibious", i++, u), addJednostka(l, *u, "amphibious");
  i = 0;
  for (const cJednostkaLotnicza* u : game.airUnits) addPlace(l, "airUnits", i++, u), addJednostka(l, *u, "map");
  i = 0;
  // The pool holds base pointers, so the key's kind shows whether an entry is land or air.
  for (const cJednostka* u : game.reservePool) addPlace(l, "reservePool", i++, u), addJednostka(l, *u, "reserve");
  i = 0;
  for (const cJednostkaMorska* u : game.navalUnits) addPlace(l, "navalUnits", i++, u), addShip(l, *u, "map");
  i = 0;
  for (const cJednostkaMorska* u : game.navalReservePool)
    addPlace(l, "navalReserve", i++, u), addShip(l, *u, "reserve");
}

void addFleets(Lines& l, const cGra& game) {
  int i = 0;
  for (const cFleet* f : game.fleets) {
    // A fleet is no cUnit, so the place gets "unit=-" and the fleet's id is added to that same
    // record. This has to happen before record() below opens the fleet's own.
    addPlace(l, "fleets", i++, nullptr);
    l.add("fleet", f->id);
    l.record("fleet " + vsk::formatInt(f->id));
    l.add("countryId", f->countryId);
    l.add("name", f->name);
    l.add("seaNodeId", f->seaNodeId);
    l.add("formation", f->formation);
    std::string ships;
    // Keeps the order of ships within the fleet; an empty slot becomes "-;".
    for (const cJednostkaMorska* s : f->units) ships += unitKey(s) + ";";
    l.add("units", ships);
    l.add("hasMoved", f->hasMoved);
    l.add("aiOrder", f->aiOrder);
    l.add("aiDestinationNode", f->aiDestinationNode);
    l.add("aiInvasionX", f->aiInvasionX);
    l.add("aiInvasionY", f->aiInvasionY);
    l.add("isActive", f->isActive);
  }
}

// Reads game.convoys without a check, so the caller tests the pointer first.
void addConvoys(Lines& l, const cGra& game) {
  for (const cCountry* c : game.countries) {
    // Restarts for each country. The record is named by country and position, "convoy 3.0" being
    // the first of country 3, and the convoy's id is a field, so a changed order shows up as
    // changed fields.
    int i = 0;
    for (const cKonwoj* k : game.convoys->getConvoys(c->id)) {
      l.record("convoy " + vsk::formatInt(c->id) + "." + vsk::formatInt(i++));
      l.add("id", k->id);
      l.add("type", k->type);
      l.add("from", k->from ? k->from->name : std::wstring(L"-"));
      l.add("to", k->to ? k->to->name : std::wstring(L"-"));
      l.add("value", k->value);
      std::string route;
      for (int node : k->route) route += vsk::formatInt(node) + ";";
      l.add("route", route);
    }
  }
}

// The computer players' memory, by record kind and first field ("Line 3":
// country 3's line of defence, in order).
void addComputerMemory(Lines& l, const std::string& text) {
  // The map gathers the text for each key, while `order` remembers when a key first appeared, so
  // the output follows the source text and not the alphabet.
  std::map<std::string, std::string> byKey;
  std::vector<std::string> order;
  std::size_t start = 0;
  while (start < text.size()) {
    std::size_t end = text.find("\r\n", start);
    // A last line without a line break runs to the end of the text; `start` then passes the size
    // and ends the loop.
    if (end == std::string::npos) end = text.size();
    const std::string line = text.substr(start, end - start);
    start = end + 2;
    if (line.empty() || line[0] == '#') continue;
    const std::size_t first = line.find(';');
    const std::size_t second = first == std::string::npos ? std::string::npos : line.find(';', first + 1);
    std::string key = line.substr(0, second);
    std::replace(key.begin(), key.end(), ';', ' ');
    // Must come before byKey[key] below, which inserts the key: after that no key would look new
    // and `order` would stay empty.
    if (!byKey.count(key)) order.push_back(key);
    byKey[key] += (second == std::string::npos ? std::string() : line.substr(second + 1)) + "|";
  }
  l.record("aiMemory");
  for (const std::string& key : order) l.add(key, byKey[key]);
}

}  // namespace

// Owns the result and the writer. The blocks may be moved around as long as each opens its record
// before adding fields; gameFieldDifferences sorts by name and does not depend on their order.
std::vector<std::string> gameFieldLines(const cGra& game) {
  std::vector<std::string> out;
  Lines l(out);
  addGameRecord(l, game);
  for (const cCountry* c : game.countries) addCountry(l, *c, game.rules);
  l.record("relations");
  l.add("table", game.relations.relationsCsvText(game.countries));
  l.add("losses", game.relations.lossesCsvText(game.countries));
  l.add("cmpLosses", game.relations.writeCmpLosses());
  for (const cCity* c : game.cities) addCity(l, *c);
  // The listing goes column by column, y running fastest; without a map no hex lines are written.
  if (game.map)
    for (int x = 0; x < game.map->getWidth(); ++x)
      for (int y = 0; y < game.map->getHeight(); ++y) addHex(l, *game.map->getHex(x, y));
  l.record("seaGraph");
  l.add("viewingCountry", game.seaGraph.viewingCountry());
  for (const sWezelGrafuMorz& n : game.seaGraph.nodes()) addSeaNode(l, n);
  for (const cCommander* c : game.commanders) addCommander(l, *c);
  addUnitLists(l, game);
  addFleets(l, game);
  if (game.convoys) addConvoys(l, game);
  if (game.strategicMoves) {
    l.record("groups");
    l.add("overland", game.strategicMoves->topographyFileText());
    l.add("railroad", game.strategicMoves->railTopographyFileText());
  }
  // With no hook set there is no memory to list, and the aiMemory record is left out.
  if (const auto memory = computerPlayerHooks().memoryText) addComputerMemory(l, memory(game));
  if (game.reports) {
    l.record("reports");
    // Lists the length of the serialized reports, not their content.
    l.add("bytes", vsk::formatInt(static_cast<long long>(game.reports->serialize().size())));
  }
  return out;
}

// Sorts both listings by name and walks them side by side like a merge, always handling the
// smaller name first. Because of this the listings may come in different orders and still match.
std::vector<std::string> gameFieldDifferences(const std::vector<std::string>& before,
                                              const std::vector<std::string>& after) {
  const auto split = [](const std::vector<std::string>& lines) {
    std::map<std::string, std::string> byName;
    for (const std::string& line : lines) {
      // Splits at the first '=', so a value may itself contain more of them. A line without one
      // becomes a name with an empty value.
      const std::size_t eq = line.find('=');
      byName[line.substr(0, eq)] = eq == std::string::npos ? std::string() : line.substr(eq + 1);
    }
    return byName;
  };
  const auto a = split(before);
  const auto b = split(after);
  std::vector<std::string> out;
  auto ia = a.begin();
  auto ib = b.begin();
  while (ia != a.end() || ib != b.end()) {
    // The end checks come before the comparison, so neither iterator is read past its end. A name
    // that sorts before the other side's current one cannot appear there later, which is why it
    // can be reported as missing at once.
    if (ib == b.end() || (ia != a.end() && ia->first < ib->first)) {
      out.push_back(ia->first + ": " + ia->second + " -> (none)");
      ++ia;
    } else if (ia == a.end() || ib->first < ia->first) {
      out.push_back(ib->first + ": (none) -> " + ib->second);
      ++ib;
    } else {
      // Same name on both sides: equal values write nothing, and both iterators move on together.
      if (ia->second != ib->second) out.push_back(ia->first + ": " + ia->second + " -> " + ib->second);
      ++ia;
      ++ib;
    }
  }
  return out;
}
