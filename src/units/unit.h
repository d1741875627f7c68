#pragma once
// The unit class tree: every land, air and naval unit and the artificial
// harbour is an object of one of these classes.
//
//   cUnit < cJednostka < cJednostkaLadowa < cMulberry
//           cJednostka < cJednostkaLotnicza
//   cUnit < cJednostkaMorska
//
// The virtual operations keep the order of the game's operation table (the
// slot number is given with each declaration). Units are created with new and
// owned by the game's unit containers; a unit is in exactly one of them.
// Copies are made by the copy constructors, which copy every field.
#include <climits>
#include <functional>
#include <list>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "framework/game_lock.h"
#include "rules/refusal.h"
#include "units/composition.h"
#include "units/fleet_order.h"

class cCommander;
class cCountry;
class cCity;
class cHex;
class cFleet;
class cJednostka;
class cJednostkaLadowa;
class cJednostkaMorska;
class sWezelGrafuMorz;
struct sCombatResultInfo;

namespace vsk {
inline constexpr char kWhatUnitPlace[] = "a unit's place";
inline constexpr char kWhatUnitStrength[] = "a unit's strength";
inline constexpr char kWhatShipHp[] = "a ship's hit points";
}  // namespace vsk

namespace vsk::gfx {
struct Rect;
}

// Unit kinds, derived from the type by cUnit::setType.
enum eUnitKind : int { kUnitKindLand = 0, kUnitKindAir = 1, kUnitKindNaval = 2 };

// Unit type codes.
namespace unit_type {
constexpr int kInfantryDivision = 0;
constexpr int kInfantryCorps = 1;
constexpr int kMechanizedDivision = 2;
constexpr int kMechanizedCorps = 3;
constexpr int kArmouredDivision = 4;
constexpr int kArmouredCorps = 5;
constexpr int kAirborne = 6;
constexpr int kFighter = 20;
constexpr int kTacticalBomber = 21;
constexpr int kStrategicBomber = 22;
constexpr int kCarrier = 40;
constexpr int kBattleship = 41;
constexpr int kCruiser = 42;
constexpr int kSubmarine = 43;
constexpr int kCargoShip = 44;
constexpr int kAmphibiousShip = 45;
constexpr int kMulberry = 60;
constexpr int kUnset = 99;
}  // namespace unit_type

// The values a loaded unit, fleet or convoy may hold: the readers of the
// scenario and saved-game files refuse or clamp what lies outside, and the
// game's invariants check them after every load.
namespace unit_limits {
// IDs run from 1 to kMaxId: counting on from the highest never overflows.
constexpr int kMaxId = 1000000000;
constexpr int kMaxStrength = 10000;
constexpr int kMaxActionPoints = 1000;  // the lowest is its negative
constexpr int kMaxExperience = 100;
constexpr int kMaxHp = 1000;
// Turn and month counters (freeze time, turns in reserve, without supply...):
// within +-kMaxCounter, so counting on or adding two never overflows.
constexpr int kMaxCounter = 1000000000;
constexpr float kMaxEffect = 1.0e6f;  // bombardment and air strike effects
}  // namespace unit_limits

// The computer opponent's operational orders of a land unit (cJednostkaLadowa::
// aiOrder, saved in the land-units file as these numbers). An order names
// what the unit does with its target and ultimate target.
namespace ai_order {
constexpr int kNone = 0;
constexpr int kGarrison = 1;          // holds the target city
constexpr int kHoldTemporarily = 2;   // holds the target city until the next planning
constexpr int kIdle = 3;              // no front city to reach over land
constexpr int kAdvance = 4;           // on to the enemy target city
constexpr int kReinforceFront = 5;    // to the line of defence of a weak front
constexpr int kMoveToFront = 6;       // towards the best front city
constexpr int kCityTaken = 7;         // took the target city: holds it next turn
constexpr int kFrontFull = 8;         // on an attacking front with no city to advance on
constexpr int kHoldFort = 9;          // stays in its fort
constexpr int kToTransportPort = 10;  // to the port of a sea transport to a front
constexpr int kAtTransportPort = 11;  // waits there to be loaded
constexpr int kAssembling = 12;       // to an assembly city near a current target
constexpr int kAssembled = 13;        // can get no closer to it
constexpr int kToInvasionPort = 14;   // to the embarkation port of a sea invasion
constexpr int kInvasionReady = 15;    // waits there to be loaded
}  // namespace ai_order

// The kind of a type code, or -1 for a code outside the table.
int unitKindOfType(int type);
// The translated name of a unit type (land types with the scenario's unit
// size).
std::wstring unitTypeName(int type);

// The ceiling of a float, as a float.
float ceilFloat(float value);

// Naval special kinds 0..10 (11: none) and the text keys of their names.
constexpr int kNavalSpecialKindNone = 11;
const char* navalSpecialKindKey(int specialKind);  // nullptr outside 0..10

// Made without an ID from the game's counters (id -1): a screen's preview,
// or a new unit whose ID the action that puts it into the game takes
// (actions::purchase).
struct sWithoutId {};
inline constexpr sWithoutId kWithoutId{};

// One element of a unit's reachable-hex list: the move range of slot 4 and
// the threat list of the computer opponent.
struct sReachableHex {
  cJednostka* unit = nullptr;
  int x = -1;
  int y = -1;
  int backDirection = 0;  // 0..5, towards the hex it was reached from
  int cost = 0;           // action points
  bool operator==(const sReachableHex&) const = default;
};

// A rebase destination the computer opponent weighs for an air unit.
struct sRebaseCandidate {
  int x = -1;
  int y = -1;
  int distanceToEnemy = 0;  // to the nearest enemy land unit
  int enemiesNear = 0;      // enemy land units within the unit's attack range
  bool operator==(const sRebaseCandidate&) const = default;
};

// The bases the air units of one country may rebase to, kept for a step in
// which no hex changes hands nor any relation changes: for each city of the
// game's list, once it has been read, whether it is a base (a city of the
// country or an ally, no resource city) and its land hexes of the country
// or an ally up to two steps from it, in the order the walk first meets
// them. Whether a hex is free is asked when the bases are read.
struct sRebaseBases {
  struct sCity {
    std::size_t first = 0;  // its hexes: hexes[first, last)
    std::size_t last = 0;
    bool listed = false;
  };
  int countryId = 0;
  std::vector<sCity> cities;  // by place in the game's list of cities
  std::vector<const cHex*> hexes;
};

// The two questions an air unit's rebase search asks the computer opponent.
class cAirRebaseAdvisor {
 public:
  virtual ~cAirRebaseAdvisor() = default;
  virtual int getDistanceToNearestEnemyLandUnit(int x, int y) = 0;
  virtual int countEnemyLandUnitsNear(int x, int y, int range) = 0;
};

// The result of slot 7 (type upgrades). Every byte is 0 before it is filled.
struct sTypeUpgradeInfo {
  int currentType = 0;
  int possibleCount = 0;
  int notAffordableCount = 0;
  float missingProductionPoints[99] = {};
  bool possible[100] = {};
};

// The land units that lead a commander, country by country, each country's
// in the order of the land-unit list they were taken from: the candidates
// findCommanderInRange weighs. Make it once for a pass that finds the
// commander in range of many units (the end of the impulse); it holds while
// no commander is given or taken and no land unit joins or leaves the list
// (the leaders' hexes are read when asked).
class cCommandersByCountry {
 public:
  explicit cCommandersByCountry(const std::list<cJednostkaLadowa*>& landUnits);
  // The country's leaders; empty for a country without one.
  const std::vector<const cJednostkaLadowa*>& of(int countryId) const;

 private:
  std::vector<std::vector<const cJednostkaLadowa*>> byCountry_;  // index country ID
};

// ---------------------------------------------------------------------------
class cUnit {
 public:
  static constexpr int kMaxNameLength = 99;

  cUnit();
  cUnit(const cUnit&) = default;
  cUnit& operator=(const cUnit&) = default;
  // Removing a unit tells the game, which drops every reference to it kept by
  // the turn state and the flying texts.
  virtual ~cUnit();

  // --- virtual operations, slots 0-8 --------------------------------------
  /* 0 */ virtual void findCommanderInRange();
  // The same from leaders listed beforehand (cCommandersByCountry).
  void findCommanderInRange(const cCommandersByCountry& leaders);
  /* 1 */ virtual bool tryToIntercept(cUnit* interceptor, sCombatResultInfo* result);
  /* 2 */ virtual void updateEffectiveness();
  /* 3 */ virtual int markAttackableHexes(bool mark) = 0;
  /* 4 */ virtual int computeMoveRange(bool computer) = 0;
  /* 5 */ virtual void receiveAttack(sCombatResultInfo* result, cUnit* attacker, cHex* target);
  /* 6 */ virtual void kill();
  /* 7 */ virtual void getTypeUpgradeOptions(sTypeUpgradeInfo* info);
  /* 8 */ virtual bool canUpgradeType(std::wstring* hint);

  // --- plain members ------------------------------------------------------
  // Stores the type and derives the kind; an unknown type keeps the kind and
  // raises a warning box.
  void setType(int newType);
  // At most 99 characters are kept.
  void setName(std::wstring_view newName);
  // The unit's own commander; the commander in range is then none.
  void setCommander(cCommander* newCommander);
  // The owning country; null for an ID outside 1..number of countries.
  cCountry* getCountry() const;
  cCommander* getCommanderInRange() const;
  void setCommanderInRange(int commanderId);
  void setCommanderInRange(const cCommander* inRange);  // -1 for null
  // Adds to the experience, clamped to 0..100; returns the new value.
  int addExperience(int amount);
  // Land and air units: changes the level when the result stays above 0,
  // then recomputes the effectiveness (slot 2).
  void addLevel(int delta);
  // Moves the unit to a free hex of the current map (the old hex lets it
  // go); onto an occupied hex or off the map nothing happens.
  void placeOnHex(int x, int y);
  cCity* getCityOnHex() const;
  std::wstring getTypeName() const;
  bool isCorps() const { return type == 1 || type == 3 || type == 5; }
  bool isLand() const { return kind == kUnitKindLand; }
  bool isAir() const { return kind == kUnitKindAir; }
  bool isNaval() const { return kind == kUnitKindNaval; }
  bool isVisible() const { return visibility >= 5; }
  // Reveals the surroundings of the unit after it moved or landed: the
  // game's fog map around it and the units in range; with `enemySpotting`
  // an enemy unit that was hidden sets this unit's enemy-spotted flag.
  void revealAround(bool enemySpotting);
  // Raises what the viewing country knows of this unit when one of its (or
  // an ally's) land or air units lies within the fog-of-war range.
  void updateVisibility(int viewingCountryId);

  // --- commander links ----------------------------------------------------
  // Hex distance to the unit of the own commander, else of the commander in
  // range; 100 when that commander does not exist or leads no unit.
  int getDistanceToCommander() const;
  // The in-range commander's bonus at the distance to his unit; 0 without.
  float getCommanderInRangeBonus() const;
  // 1 with an own commander or no in-range ID; else the country's indirect
  // effectivity (a per cent) / 100 / the distance to the commander.
  float getCommanderDistanceFactor() const;
  // True when a neighbouring hex on the map holds no unit and has a
  // controller that is the unit's country, an enemy or an ally.
  bool hasEnterableNeighbourHex() const;
  // Commander skill rolls shared by land, air and naval combat.
  bool rollAvoidAirCombatDamage() const;
  bool rollDoubleDamageToLandUnit() const;
  int getPortStrikeSkillBonus() const;
  // A port city held by the unit's country or an ally on the unit's hex or
  // next to it; (-1, -1) and false when there is none.
  bool findAdjacentFriendlyPort(int& outColumn, int& outRow) const;
  // The production points of a type upgrade to the target type, and the
  // freeze time it adds.
  float getTypeUpgradeCost(int targetType) const;
  int getTypeUpgradeDelay(int targetType) const;
  // The two units exchange their hexes; both end with no action points.
  void swapPositionWith(cUnit* other);
  // The land unit on a hex takes the fire of the fleet's battleships and
  // cruisers (the selected ones, or all of them).
  void resolveShoreBombardment(cFleet* fleet, sCombatResultInfo* result, bool allShips);

  // Asks slot 7 and upgrades through slot 9 when the target is possible;
  // otherwise logs the refused upgrade.
  void upgradeTypeChecked(int targetType);
  // The three steps of a strategic move (actions::moveStrategically checks
  // it and may show the move between them): off the old hex; onto the new
  // one with no action points left (both under the game lock); the country
  // pays the type's cost.
  void leaveHexForStrategicMove();
  void enterHexForStrategicMove(int x, int y);
  void payStrategicMove();
  // The price of a strategic move, the one the checks and their hints name
  // and payStrategicMove takes: the type's rule, in production points for an
  // air unit and in strategic move points for the others.
  int strategicMovePrice() const;
  bool paysStrategicMoveInProductionPoints() const { return kind == kUnitKindAir; }
  // The computer opponent's search: the cheapest reachable free hex that is
  // neither adjacent to (ax, ay) nor one of the six chosen hexes. On success
  // the record is copied to `out`, its hex stored at chosen[index] and the
  // answer is true.
  bool findBestFreeHexAmong(int ax, int ay, cHex* chosen[6], sReachableHex& out, int index);
  // The same choice among the hexes reachableHexes lists now.
  bool chooseFreeHexAmongListed(int ax, int ay, cHex* chosen[6], sReachableHex& out, int index);

  // --- fields, in order ---------------------------------------------------
  int kind = kUnitKindLand;
  int type = unit_type::kUnset;
  std::wstring name;
  int countryId = -1;
  cCommander* commander = nullptr;  // belongs to the game's commander list
  int commanderInRangeId = -1;
  int id = -1;
  // The hex the unit stands on (-1: none), which the frame draws it at.
  vsk::GameField<int, vsk::kWhatUnitPlace> hexX = -1;
  vsk::GameField<int, vsk::kWhatUnitPlace> hexY = -1;
  bool inReserve = false;
  int visibility = 2;  // 0..6; 5 and 6 are visible
  int turnsWithoutSupply = 0;
  int availableInTurns = 0;
  int experience = 0;

 private:
  static int specialKindOf(const cUnit& unit);
};

// ---------------------------------------------------------------------------
// Base of land and air units.
class cJednostka : public cUnit {
 public:
  cJednostka() = default;
  cJednostka(const cJednostka&) = default;
  cJednostka& operator=(const cJednostka&) = default;
  ~cJednostka() override = default;

  void updateEffectiveness() override;  // slot 2

  /* 9 */ virtual void upgradeType(int targetType) = 0;
  /* 11 */ virtual void setSupplySourceX(int x);
  /* 12 */ virtual void setSupplySourceY(int y);
  /* 13 */ virtual void setSupplyLevel(int level);
  /* 14 */ virtual void addActionPoints(int delta);
  /* 15 */ virtual void setStartingActionPoints(int points);
  /* 16 */ virtual void setActionPoints(int points) = 0;
  /* 17 */ virtual void resetActionPoints() = 0;
  /* 18 */ virtual void getEffectivenessHint(std::wstring* hint) = 0;
  /* 19 */ virtual float getStrengthValue() = 0;
  /* 20 */ virtual int getStrength() = 0;
  /* 21 */ virtual void addStrength(int delta) = 0;
  /* 22 */ virtual float getMaxStrengthValue() = 0;
  /* 23 */ virtual bool isInMoveRange(int x, int y) = 0;
  /* 24 */ virtual float getEffectiveStrengthValue() = 0;
  /* 25 */ virtual bool moveToNearestFreeHex() = 0;
  /* 26 */ virtual void Rysuj(float x, float y, float depth, int phase) = 0;
  /* 27 */ virtual void drawInRect(const vsk::gfx::Rect& rect) = 0;
  // The corps upgrade's rule: why the unit cannot become its corps now (an
  // air unit, the harbour, an airborne division, a corps, off its country's
  // land, the action points, the price, upgrades switched off), or kNone;
  // the hint when asked (actions::upgradeToCorps checks the owner too).
  /* 28 */ virtual vsk::Refusal corpsUpgradeRefusal(std::wstring* hint) = 0;
  bool canUpgradeToCorps(std::wstring* hint) { return corpsUpgradeRefusal(hint) == vsk::Refusal::kNone; }
  /* 29 */ virtual float getUpgradeToCorpsCost() = 0;
  /* 30 */ virtual void upgradeToCorps() = 0;
  // The level-up's rule: why the unit cannot gain a level now (the scenario
  // switched levels off, the harbour, the highest level, the research, the
  // action points, the price), or kNone; the hint when asked
  // (actions::levelUp checks the owner too).
  /* 31 */ virtual vsk::Refusal levelUpRefusal(std::wstring* hint) = 0;
  bool canLevelUp(std::wstring* hint) { return levelUpRefusal(hint) == vsk::Refusal::kNone; }
  /* 32 */ virtual float getLevelUpCost() = 0;
  // The level gained and paid for (actions::levelUp, after its check): the
  // player's unit loses its move range and marks; the computer's is shown
  // with the replacements' pauses.
  /* 33 */ virtual void levelUp(bool byComputer) = 0;
  /* 34 */ virtual bool canReinforce(std::wstring* hint) = 0;
  // What canReinforce refuses, or kNone when the unit may take replacements
  // now.
  virtual vsk::Refusal reinforceRefusal() = 0;
  // The strategic move's rule: why the unit cannot go by rail now (the
  // price, in strategic move points or an air unit's production points; its
  // action points and freeze; its supply source and supply), or kNone; the
  // hint when asked (actions::moveStrategically checks the owner and the
  // destination too). The computer names its own destination: only for
  // the player's pick (`playersPick`) must a land unit be in supply and
  // stand on the railroad with a free hex at its other end.
  /* 35 */ virtual vsk::Refusal strategicMoveRefusal(bool playersPick, std::wstring* hint) = 0;
  bool canMoveStrategically(std::wstring* hint) { return strategicMoveRefusal(true, hint) == vsk::Refusal::kNone; }
  // The airborne drop's rule: why the unit cannot drop now (no airborne
  // unit, its action points, the turns since its last drop and, for the
  // player's drop (`playersPick`), its freeze and supply), or kNone; the
  // hint when asked (actions::drop checks the owner and the target too).
  /* 36 */ virtual vsk::Refusal airborneAssaultRefusal(bool playersPick, std::wstring* hint) = 0;
  bool canAirborneAssault(std::wstring* hint) { return airborneAssaultRefusal(true, hint) == vsk::Refusal::kNone; }
  /* 37 */ virtual bool canSeaTransport(std::wstring* hint) = 0;
  /* 38 */ virtual bool canAmphibiousTransport(std::wstring* hint) = 0;
  /* 39 */ virtual bool canAirFight(std::wstring* hint) = 0;
  /* 40 */ virtual bool canBombard(std::wstring* hint) = 0;
  /* 41 */ virtual bool canNuclearAttack(std::wstring* hint) = 0;
  /* 42 */ virtual bool canRecon(std::wstring* hint) = 0;
  /* 43 */ virtual bool canRebase(std::wstring* hint) = 0;
  // Why the unit cannot split now (kNone: it can), the hint written.
  /* 44 */ virtual vsk::Refusal splitRefusal(std::wstring* hint) = 0;
  bool canSplit(std::wstring* hint) { return splitRefusal(hint) == vsk::Refusal::kNone; }
  /* 45 */ virtual float getSplitCost() = 0;
  /* 46 */ virtual std::vector<cHex*> getFreeFriendlyNeighbourHexes();
  /* 47 */ virtual void split(int x, int y) = 0;
  /* 48 */ virtual void moveToReservePool() = 0;
  // Why the unit cannot merge into any neighbour now (kNone: it can).
  /* 49 */ virtual vsk::Refusal mergeRefusal(std::wstring* hint) = 0;
  bool canMerge(std::wstring* hint) { return mergeRefusal(hint) == vsk::Refusal::kNone; }
  /* 50 */ virtual bool canMergeInto(cJednostka* other) = 0;
  /* 51 */ virtual void mergeInto(cJednostka* other) = 0;
  /* 52 */ virtual void computeEffectiveness() = 0;

  // Sets the freeze time (land units) to 0 and recomputes the action points.
  void unfreeze();
  // Empties the reachable-hex list.
  void clearReachableHexes() { reachableHexes.clear(); }

  // The men and equipment of the unit at full strength (empty for type 60),
  // and at its present strength.
  sComposition getFullComposition() const;
  sComposition getComposition() const;
  // Puts a unit of the reserve pool on the map at (x, y), supplied by the
  // city there or by a qualifying neighbouring city. False (logged, the unit
  // stays in the pool) when no city qualifies.
  bool deployNearCity(int x, int y);
  // The city that supplies a unit deployed at (x, y): the city on the hex,
  // else the last neighbouring city of the unit's country that is no
  // resource (at war only one with half the unit's supply for it and, for
  // a player, no convoy to feed); null when none qualifies.
  const cCity* deployCityNear(int x, int y) const;

  // --- fields, in order ---------------------------------------------------
  int supplySourceX = -1;
  int supplySourceY = -1;
  int level = 1;
  int effectiveness = 100;
  int actionPoints = 0;
  int startingActionPoints = 0;
  int supplyLevel = 0;
  bool attacked = false;     // took part in a combined land attack this turn
  bool wasAttacked = false;  // defended against a combined land attack this turn
  std::vector<sReachableHex> reachableHexes;
  std::vector<sReachableHex> threats;
  float shoreBombardmentEffect = 0;
  bool enemySpotted = false;
  float airStrikeEffect = 0;
  int splitAmount = 0;
  std::wstring splitName;
  vsk::GameField<int, vsk::kWhatUnitStrength> strength = 0;
  // The unit's place in the reserve pool as read from a unit file (-1: none),
  // so the pool comes back in its saved order across both files.
  int reservePosition = -1;
};

// How a land unit boards a ship (cJednostkaLadowa::boardShip): what the
// player or the computer chooses. The ship joins `joins` (a fleet at the
// node) or, when null, a new fleet at `seaNodeId` with the computer's
// `aiOrder` (a fleet_order); the new ship and the new fleet are named
// by `shipName` and `fleetName`, given the ship and the fleet's ID.
struct sBoarding {
  int shipType = 0;  // unit_type::kCargoShip or kAmphibiousShip
  int seaNodeId = -1;
  cFleet* joins = nullptr;
  int aiOrder = fleet_order::kNone;
  std::function<std::wstring(const cJednostkaMorska& ship)> shipName;
  std::function<std::wstring(int fleetId)> fleetName;
};

// ---------------------------------------------------------------------------
class cJednostkaLadowa : public cJednostka {
 public:
  // Draws the next land-unit ID from the game's counter.
  cJednostkaLadowa();
  explicit cJednostkaLadowa(sWithoutId);
  cJednostkaLadowa(const cJednostkaLadowa&) = default;
  cJednostkaLadowa& operator=(const cJednostkaLadowa&) = default;
  // A unit deleted in a running game leaves the game's containers, its hex,
  // its commander and its ship.
  ~cJednostkaLadowa() override;

  int markAttackableHexes(bool mark) override;
  int computeMoveRange(bool computer) override;
  // Marks the listed hexes as the player's move range (computeMoveRange(false))
  // marks them, for a unit with action points whose reachableHexes hold the
  // player's range computed while the map stood as it stands now.
  void markPlayerMoveRange();
  void receiveAttack(sCombatResultInfo* result, cUnit* attacker, cHex* target) override;
  void kill() override;
  void getTypeUpgradeOptions(sTypeUpgradeInfo* info) override;
  bool canUpgradeType(std::wstring* hint) override;
  void upgradeType(int targetType) override;
  void setActionPoints(int points) override;
  void resetActionPoints() override;
  void getEffectivenessHint(std::wstring* hint) override;
  // The text key of what takes most off the unit's effectiveness (its
  // supply, the turns without supply, the bombardments of this impulse, the
  // events), or null when nothing takes anything off.
  const char* lowEffectivenessCauseKey() const;
  float getStrengthValue() override;
  int getStrength() override;
  void addStrength(int delta) override;
  float getMaxStrengthValue() override;
  bool isInMoveRange(int x, int y) override;
  float getEffectiveStrengthValue() override;
  bool moveToNearestFreeHex() override;
  void Rysuj(float x, float y, float depth, int phase) override;
  void drawInRect(const vsk::gfx::Rect& rect) override;
  vsk::Refusal corpsUpgradeRefusal(std::wstring* hint) override;
  float getUpgradeToCorpsCost() override;
  void upgradeToCorps() override;
  vsk::Refusal levelUpRefusal(std::wstring* hint) override;
  float getLevelUpCost() override;
  void levelUp(bool byComputer) override;
  bool canReinforce(std::wstring* hint) override;
  vsk::Refusal reinforceRefusal() override;
  vsk::Refusal strategicMoveRefusal(bool playersPick, std::wstring* hint) override;
  vsk::Refusal airborneAssaultRefusal(bool playersPick, std::wstring* hint) override;
  bool canSeaTransport(std::wstring* hint) override;
  bool canAmphibiousTransport(std::wstring* hint) override;
  // What canSeaTransport (`amphibious`: canAmphibiousTransport) refuses: its
  // text key, or null; `cost` is the transport (invasion) points it costs.
  vsk::Refusal seaTransportRefusal(bool amphibious, int& cost);
  bool canAirFight(std::wstring* hint) override;
  bool canBombard(std::wstring* hint) override;
  bool canNuclearAttack(std::wstring* hint) override;
  bool canRecon(std::wstring* hint) override;
  bool canRebase(std::wstring* hint) override;
  vsk::Refusal splitRefusal(std::wstring* hint) override;
  float getSplitCost() override;
  void split(int x, int y) override;
  void moveToReservePool() override;
  vsk::Refusal mergeRefusal(std::wstring* hint) override;
  bool canMergeInto(cJednostka* other) override;
  void mergeInto(cJednostka* other) override;
  void computeEffectiveness() override;
  /* 53 */ virtual void setStrength(int value);
  // Why the two cannot trade places (kNone: they can).
  /* 54 */ virtual vsk::Refusal swapRefusal(const cJednostka* other);
  bool canSwapWith(const cJednostka* other) { return swapRefusal(other) == vsk::Refusal::kNone; }

  // Takes the unit out of its hex and list and deletes it (the computer
  // opponent calls it while it walks the land-unit list).
  void removeAndDelete();
  // The neighbour hexes (direction order) of land holding a friendly unit
  // this unit can merge into (slot 50).
  std::vector<cHex*> getMergeCandidateHexes();


  // --- sea transport (units/sea_transport.cpp) ------------------------------
  // The boarding's one rule: the country pays the sea transport points (the
  // amphibious invasion points for an amphibious ship) and the unit leaves
  // its hex aboard a new ship of `how.shipType` in the fleet `how.joins`, or
  // in a new fleet at `how.seaNodeId`; null (nothing changed) for a type
  // that is no transport or without a game. The caller checks the port and
  // the points.
  cFleet* boardShip(const sBoarding& how);
  // The computer's boarding: a new cargo (44) or amphibious (45) ship in a
  // new fleet of its own at the sea node, of the computer's order and names.
  cFleet* loadOntoNewFleet(int shipType, int seaNodeId, int aiOrder);
  // After loading: back onto the ship its transporter ID names. A missing
  // ship, one that is no transport or one that carries another unit is a
  // fatal data error.
  void loadInto();
  // An amphibious operation on (x, y) from the unit's ship: a landing on an
  // empty hex, else an assault on the unit there. The ship goes in every
  // case. The human player's on the main thread, the computer's on the
  // worker (units/amphibious.cpp).
  void amphibiousAssault(int x, int y);
  void amphibiousAssaultAI(int x, int y);

  // --- airborne assault (units/airborne.cpp) --------------------------------
  // The drop range: the strategic attack range of the country's aircraft.
  int getParadropRange() const;
  // Marks the hexes the unit may drop on (4 with 2 or more action points
  // left, else 16).
  void markParadropHexes();
  // Drops the unit on (x, y): the report gets the outcome text, `landed`
  // (may be null) whether the unit stands there now. An eliminated unit is
  // left to the caller.
  void airborneAssault(int x, int y, std::wstring* report, bool* landed);

  // --- computer-opponent moves ----------------------------------------------
  // The moves below run on the worker: each hands the move animation to the
  // main thread (game state 10) and returns once it has ended.
  // Moves to (x, y), or to the free listed hex nearest to it; false when
  // the target is the unit's own hex or no listed hex is nearer.
  bool moveTo(int x, int y);
  // Moves to the reachable hex nearest to (x, y), the costlier on equal
  // distance.
  void moveTowards(int x, int y);
  // True when a greedy land walk reaches the AI ultimate target's
  // neighbourhood; then moves towards it over its computer move range.
  bool moveTowardsUltimateTarget();
  // The walk alone: true when it reaches a neighbour of the ultimate target.
  // Reads only the map (terrain and controllers).
  bool greedyWalkReachesUltimateTarget() const;
  // Sets the AI order and targets, through the cities graph when hops > 1.
  void planOrderPath(int order, int x, int y, int hops);
  // Land hops from the unit's city to the city on (x, y); -1 without a city
  // there (the AI order is then cleared) or when unreachable.
  int getHopsToCity(int x, int y);
  // A strategic-move destination near the city for the computer opponent.
  bool tryStrategicMoveNearCity(const cCity* city, int& outX, int& outY);

  // --- fields, in order ---------------------------------------------------
  cJednostkaMorska* transporter = nullptr;  // the ship carrying the unit
  int freezeTime = 0;
  int eventsEffect = 0;
  int aiOrder = ai_order::kNone;
  int aiTargetX = -1;
  int aiTargetY = -1;
  int aiUltimateTargetX = -1;
  int aiUltimateTargetY = -1;
  int turnsSinceParadrop = 0;
  bool specialMoveUsed = false;
  int trenchBonusMultiplier = 0;
  int lastX = -1;
  int lastY = -1;
  int transporterId = -1;  // as read from the land-units file
};

// A computer move of the unit to (x, y) over its computed move range: off
// its hex, the path built, the animation handed to the main thread (game
// state 10); returns when the move has ended.
void runComputerMove(cJednostkaLadowa& unit, int x, int y);

// ---------------------------------------------------------------------------
// The artificial harbour (type 60).
class cMulberry : public cJednostkaLadowa {
 public:
  cMulberry();
  cMulberry(const cMulberry&) = default;
  cMulberry& operator=(const cMulberry&) = default;
  ~cMulberry() override = default;

  void getTypeUpgradeOptions(sTypeUpgradeInfo* info) override;  // the type only
  void setSupplySourceX(int x) override;       // always -1
  void setSupplySourceY(int y) override;       // always -1
  void setSupplyLevel(int level) override;     // the country's maximum supply
  void addActionPoints(int delta) override;    // always 0
  void setStartingActionPoints(int points) override;
  void setActionPoints(int points) override;
  void resetActionPoints() override;
  float getStrengthValue() override;
  float getMaxStrengthValue() override;
  bool canMergeInto(cJednostka* other) override;  // never
  vsk::Refusal swapRefusal(const cJednostka* other) override;  // never

  // A harbour's name: the scenario's type name with its first number mark
  // (%i or %d) given `number`, cut to the names' limit.
  static std::wstring nameFor(std::wstring_view typeName, int number);

  int remainingMonths = 0;
};

// ---------------------------------------------------------------------------
class cJednostkaLotnicza : public cJednostka {
 public:
  // Draws the next air-unit ID from the game's counter.
  cJednostkaLotnicza();
  explicit cJednostkaLotnicza(sWithoutId);
  cJednostkaLotnicza(const cJednostkaLotnicza&) = default;
  cJednostkaLotnicza& operator=(const cJednostkaLotnicza&) = default;
  // A unit deleted in a running game leaves the game's containers, its hex
  // and its commander.
  ~cJednostkaLotnicza() override;

  bool tryToIntercept(cUnit* interceptor, sCombatResultInfo* result) override;
  int markAttackableHexes(bool mark) override;
  int computeMoveRange(bool computer) override;
  void receiveAttack(sCombatResultInfo* result, cUnit* attacker, cHex* target) override;
  void kill() override;
  void upgradeType(int targetType) override;  // does nothing
  void setActionPoints(int points) override;
  void resetActionPoints() override;
  void getEffectivenessHint(std::wstring* hint) override;
  float getStrengthValue() override;  // the strength
  int getStrength() override;
  void addStrength(int delta) override;
  float getMaxStrengthValue() override;
  bool isInMoveRange(int x, int y) override;  // false
  float getEffectiveStrengthValue() override;  // the strength
  bool moveToNearestFreeHex() override;       // false
  void Rysuj(float x, float y, float depth, int phase) override;
  void drawInRect(const vsk::gfx::Rect& rect) override;
  vsk::Refusal corpsUpgradeRefusal(std::wstring* hint) override;  // never
  float getUpgradeToCorpsCost() override;
  void upgradeToCorps() override;
  vsk::Refusal levelUpRefusal(std::wstring* hint) override;
  float getLevelUpCost() override;
  void levelUp(bool byComputer) override;
  bool canReinforce(std::wstring* hint) override;
  vsk::Refusal reinforceRefusal() override;
  vsk::Refusal strategicMoveRefusal(bool playersPick, std::wstring* hint) override;
  vsk::Refusal airborneAssaultRefusal(bool playersPick, std::wstring* hint) override;
  bool canSeaTransport(std::wstring* hint) override;        // never
  bool canAmphibiousTransport(std::wstring* hint) override; // never
  bool canAirFight(std::wstring* hint) override;
  bool canBombard(std::wstring* hint) override;
  bool canNuclearAttack(std::wstring* hint) override;
  bool canRecon(std::wstring* hint) override;
  bool canRebase(std::wstring* hint) override;
  vsk::Refusal splitRefusal(std::wstring* hint) override;
  float getSplitCost() override;
  void split(int x, int y) override;
  void moveToReservePool() override;
  vsk::Refusal mergeRefusal(std::wstring* hint) override;
  bool canMergeInto(cJednostka* other) override;  // false
  void mergeInto(cJednostka* other) override;     // does nothing
  void computeEffectiveness() override;           // sets 100

  // Attack range and rebase range in hexes: the basic range of the type
  // times the country's aircraft-technology factor, truncated.
  int getRange() const;
  int getRebaseRange() const;
  // True when a sea hex of the node lies within the unit's ship-strike range.
  bool isSeaNodeInShipStrikeRange(int seaNodeId) const;
  // The sea nodes with a sea hex within that range, sorted, each once.
  std::vector<int> seaNodesInShipStrikeRange() const;
  bool markShipStrikeHexes(int seaNodeId) const { return isSeaNodeInShipStrikeRange(seaNodeId); }

  // Targets and destinations: each returns how many there are and, with
  // `mark`, marks them on the map (air_unit.cpp).
  int markRebaseHexes(bool mark);
  int markReconHexes(bool mark);
  // Whether the hex is one markReconHexes offers: an enemy's land hex in
  // range, or a hex of a sea zone with a hex in range.
  bool isReconTarget(const cHex& hex);
  int markAirFightTargets(bool mark);
  int markNuclearTargets(bool mark);
  int markBombardmentTargets(bool mark);
  // Whether the hex is one markNuclearTargets offers (an enemy's land hex in
  // range), and one markBombardmentTargets offers (a land hex in range with
  // an enemy's land unit seen or an enemy's city, or a hex of a sea zone
  // within the ships' strike range where enemy ships are seen).
  bool isNuclearTarget(const cHex& hex);
  bool isBombardmentTarget(const cHex& hex);
  // What a target hex must hold, the one rule of the marks and of the tests
  // above: an enemy's land hex (the nuclear strike); a land hex with an
  // enemy's land unit seen or an enemy's city, and a hex of a sea zone (not
  // a port: its ships are struck through their city) where enemy ships are
  // seen (the strike).
  bool nuclearStrikesHex(const cHex& hex) const;
  bool bombsLandHex(const cHex& hex) const;
  bool bombsSeaHex(const cHex& hex) const;
  // Whether the hex lies within the unit's range.
  bool isInReach(const cHex& hex);
  // An enemy's air unit seen on a land hex (the air fight's target, its
  // marks and its test), and the hex in range as well.
  bool fightsOverHex(const cHex& hex) const;
  bool isAirFightTarget(const cHex& hex);
  // What the air-fight icon refuses of the unit itself (no fighter, no
  // action points), or kNone; the icon adds "no target at all".
  vsk::Refusal airFightRefusal();
  // What the strike, nuclear and recon icons refuse of the unit itself (the
  // unit's type, its action points, the bombs, the recon of the turn), or
  // kNone; the icons (canBombard...) add "no target at all", the actions
  // (game/actions_units.h) the owner and the hex.
  vsk::Refusal bombardRefusal();
  vsk::Refusal nuclearRefusal();
  vsk::Refusal reconRefusal();

  // The rebase's rule: why the unit cannot rebase now (no action points,
  // acted this turn, too little supply), or kNone; the hint when asked.
  // And why the hex is no destination for a rebase by `actingCountryId` (a
  // sea hex, one a unit holds, one held by neither that country nor an
  // ally, one beyond the rebase range), or kNone. actions::rebaseAtOnce
  // checks both and the owner.
  vsk::Refusal rebaseRefusal(std::wstring* hint);
  vsk::Refusal rebaseTargetRefusal(const cHex& hex, int actingCountryId) const;
  bool hasSupplyToRebase() const;
  // Rebase by the player (returns the destination hex) and by the computer.
  cHex* rebase(int x, int y);
  void rebaseAI(int x, int y);
  // Queries of the computer opponent.
  cJednostkaLotnicza* findWeakestEnemyAirInRange(int airType);
  // The free hexes of the bases (above) of the cities nearer than the
  // rebase range less two, read from `bases` and added to them where a
  // city has not been read yet (a new country's start them afresh), or
  // listed for this call alone without them. Hexes nearer the enemy than
  // minDistanceToEnemy are left out, and their count of enemies near is
  // never asked.
  void collectRebaseCandidates(std::vector<sRebaseCandidate>& out, cAirRebaseAdvisor* ai,
                               int minDistanceToEnemy = INT_MIN, sRebaseBases* bases = nullptr);
  void collectStrikeTargets(std::set<int>& seaNodeIds);

  // Air operations (air_ops.cpp). airFight runs on the defending unit.
  void airFight(sCombatResultInfo* result, cUnit* attacker, cHex* hex);
  void recon(int x, int y, sCombatResultInfo* result);
  void reconSeaZone(int seaNodeId, sCombatResultInfo* result);
  void nuclearBombardment(cHex* target, sCombatResultInfo* result);

  // --- fields, in order ---------------------------------------------------
  bool noInterception = false;  // fighters: never chosen as interceptor
  bool reconDone = false;
};

// ---------------------------------------------------------------------------
class cJednostkaMorska : public cUnit {
 public:
  cJednostkaMorska();
  cJednostkaMorska(const cJednostkaMorska&) = default;
  cJednostkaMorska& operator=(const cJednostkaMorska&) = default;
  // A ship deleted in a running game leaves the game's containers, its fleet,
  // its cargo and the sea graph's shown ships.
  ~cJednostkaMorska() override;

  void findCommanderInRange() override;  // does nothing
  // Slot 1: the ship's strike is intercepted by a fighter or a carrier; true
  // when the interception succeeded (the strike stops).
  bool tryToIntercept(cUnit* interceptor, sCombatResultInfo* result) override;
  void updateEffectiveness() override;  // does nothing
  // Slot 3: the ports where the ship can be deployed (mark 64).
  int markAttackableHexes(bool mark) override;
  int computeMoveRange(bool computer) override;  // 0
  // Slot 5: the ship is hit from the air by an air unit or a carrier.
  void receiveAttack(sCombatResultInfo* result, cUnit* attacker, cHex* target) override;
  using cUnit::kill;  // slot 6 does nothing for ships

  // Removes the ship from the game and deletes it; with `killCargo` the land
  // unit it carries dies too, otherwise that unit loses its transporter.
  void kill(bool killCargo);

  // --- values (naval_unit.cpp) ------------------------------------------------
  // HP = trunc(HP + amount), then clamped to 0..max HP.
  void addHP(float amount);
  // Raises HP to the minimum health of an interception when below it.
  void applyMinimumHealth();
  float getPowerRating() const;
  // The STP the ship destroys in a convoy attack.
  int rollTypeValue() const;
  int getTurnsSinceInPort() const;
  int getZonesBeyondPortRange() const;
  int getSeaBattleHitChance() const;  // per cent
  // The same with the fleet's steps to a friendly port already known.
  int getZonesBeyondPortRange(int hopsToPort) const;
  int getSeaBattleHitChance(int hopsToPort) const;
  int getDetectingAbility() const;
  int rollSurpriseDamage() const;  // 0 or 1
  void prepareForBattleTurn();
  // The submarine technology for a submarine, the navy technology otherwise.
  int getNavalTechLevel() const;
  // From the reserve pool into a fleet of the ship's country at the node:
  // scripted placement joins any fleet there, deployment only one that has
  // not moved.
  void assignToSeaNode(int nodeId);
  void deployToSeaNode(int nodeId);
  // Whether the node is a port the ship deploys into: held by its country
  // and, with `bySize` (the player's), at least the size its type needs
  // (the deployment's marks).
  bool isDeployPort(const sWezelGrafuMorz& node, bool bySize = true) const;

  // --- operations (naval_ops.cpp) ---------------------------------------------
  // Puts the carried land unit onto the hex; its supply comes from the port.
  void unloadSeaTransport(int x, int y, int portX, int portY);
  // The computer's unloading at the fleet's node; true when the unit can be
  // (or was) unloaded.
  bool unloadSeaTransportAI(bool dryRun);
  int markLandingHexes(bool mark);
  void reconHex(cHex* target);
  void reconSeaZone(int nodeId);
  // A carrier's or raider submarine's surprise attack in its sea zone; true
  // when an attack was made (its outcome is in the text).
  bool tryLaunchSurpriseAttack(std::wstring* text);

  // The counter at a screen position; in a sea battle `viewerSide` (not 0)
  // tells which half of the grid the viewer's ships hold.
  void draw(float x, float y, float depth, int unused, bool inBattle, int viewerSide);
  // The counter scaled into a rectangle (panels and lists).
  void drawInRect(const vsk::gfx::Rect& rect);

  // --- fields, in order ---------------------------------------------------
  int fleetId = -1;
  cFleet* fleet = nullptr;
  vsk::GameField<int, vsk::kWhatShipHp> hp = 0;
  int maxHp = 0;
  cJednostkaLadowa* carriedUnit = nullptr;  // types 44 and 45
  bool selected = false;
  bool mayFire = false;
  bool movedInBattle = false;
  bool shownInBattle = false;
  bool shoreBombardmentDone = false;
  bool airstrikeDone = false;
  bool reconDone = false;
  bool canBeRepaired = false;
  // The landing of its cargo failed this turn: it lands nothing more until
  // the next.
  bool landingFailed = false;
  int assignedSeaZone = -1;
  int lastTurnInPort = 0;
  int specialKind = kNavalSpecialKindNone;
  // The ship's place in its fleet as read from a unit file (-1: none), so a
  // fleet's ships come back in their saved order.
  int fleetPosition = -1;
};
