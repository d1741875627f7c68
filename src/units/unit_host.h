#pragma once
// What the units ask of the running game beyond the world's questions
// (world/world_host.h): the turn's countries, new IDs, the game's unit and
// fleet lists, the reports and flying texts of battles, the rules switches.
// The game object implements it; unitHost() answers null without a game, and
// while the installed host is only a world (the world's tests), and the units
// then act as if no game existed.
#include <vector>

#include "world/world_host.h"

class cCommander;
class cFleet;
class cUnit;
struct sAttackPlan;
struct sCombatResultInfo;
struct sReport;
struct sSeaBattleReport;

// What a tool or a test that checks land battles against the units sees of
// each: the plan as the battle starts (before anything is paid or drawn),
// and the plan and the filled result once it is over (the plan's slots of
// destroyed units then empty).
class cLandBattleProbe {
 public:
  virtual ~cLandBattleProbe() = default;
  virtual void battleBegins(const sAttackPlan& plan) = 0;
  virtual void battleEnded(const sAttackPlan& plan, const sCombatResultInfo& result) = 0;
  // A strike (from the air, a carrier's planes or a fleet's guns) on what
  // stands on hex (x, y): as it starts, past any interception, and once its
  // reports are kept. The parts of a strike on a hex (its unit, city and
  // port) are told as strikes within it.
  virtual void strikeBegins(cUnit& /*attacker*/, int /*x*/, int /*y*/) {}
  virtual void strikeEnded(const sCombatResultInfo& /*result*/) {}
};

class cUnitHost : public cWorldHost {
 public:
  // The probe of the land battles; null (the game's) for none. Not owned.
  cLandBattleProbe* landBattleProbe = nullptr;

  cUnitHost* asUnitHost() override { return this; }

  // --- the turn -----------------------------------------------------------------
  // The country whose turn it is, and the last human-controlled one; null
  // when there is none.
  virtual cCountry* getCurrentCountry() const = 0;
  virtual cCountry* getLastHumanCountry() const = 0;
  // The human country whose view the map shows; null in a game without one.
  virtual cCountry* getViewedHumanCountry() = 0;
  // A question for one player of a screen shared by several comes under his
  // own cover, over his own view: true when he was called to the screen, and
  // after the question the screen goes on to the player who comes next
  // (game/temp.h callPlayerToScreen).
  virtual bool callPlayerToScreen(int /*countryId*/) { return false; }
  virtual void handScreenOnAfterQuestion(int /*countryId*/) {}
  // The sea-battle screen is up (game state 5).
  virtual bool isSeaBattleScreenUp() const = 0;
  // Nothing is selected on the map any more.
  virtual void deselectUnit() = 0;
  // Alliance 1 Allies, 2 Axis, 3 Comintern; null when it has no leader.
  virtual cCountry* getAllianceLeader(int alliance) const = 0;
  // The country of an ID, null outside 1..count.
  virtual cCountry* getCountry(int id) const = 0;
  // The nearest city of a hex (by the grid built after loading); null off
  // the map, for sea and for land cut off from every city.
  virtual cCity* getNearestCityAt(int column, int row) const = 0;

  // --- new units ----------------------------------------------------------------
  // The next ID of a fleet, a land unit and an air unit (each counter is
  // the game's, saved with it).
  virtual int takeNextFleetId() = 0;
  virtual int takeNextLandUnitId() = 0;
  virtual int takeNextAirUnitId() = 0;
  virtual int takeNextNavalUnitId() = 0;
  virtual int takeNextConvoyId() = 0;
  // Whether one more unit of the kind (eUnitKind) stays within what a saved
  // game holds (world/saved_counts.h): whatever brings one into the game
  // asks first. A host without lists of its own has room.
  virtual bool roomForUnit(int /*kind*/) const { return true; }

  // --- the game's lists ---------------------------------------------------------
  virtual void addLandUnit(cJednostkaLadowa* unit) = 0;
  virtual void addAirUnit(cJednostkaLotnicza* unit) = 0;
  virtual void removeLandUnit(cJednostkaLadowa* unit) = 0;
  virtual void addNavalUnit(cJednostkaMorska* ship) = 0;
  virtual void addFleet(cFleet* fleet) = 0;
  virtual void removeFleet(cFleet* fleet) = 0;
  // A land unit joins the list of those aboard ships of the type (cargo or
  // amphibious).
  virtual void addCarriedUnit(cJednostkaLadowa* unit, int shipType) = 0;
  // A carried land unit goes ashore: out of the lists of carried units, into
  // the list of land units on the map.
  virtual void landCarriedUnit(cJednostkaLadowa* unit) = 0;
  // A unit leaves the map for its country's reserve pool.
  virtual void moveToReservePool(cJednostka* unit) = 0;
  // A unit leaves the game's lists and every reference kept to it.
  virtual void detachUnit(cUnit* unit) = 0;
  // The game drops every reference to a unit that is going away.
  virtual void forgetUnit(const cUnit* unit) = 0;
  virtual void forgetShip(const cJednostkaMorska* ship) = 0;
  // The game is tearing its units down (they need not leave its lists).
  virtual bool isDestroying() const = 0;
  virtual cCommander* findCommanderById(int id) const = 0;
  virtual cJednostkaMorska* findNavalUnitById(int id) const = 0;

  // --- battles ------------------------------------------------------------------
  // Stamps the report with the date and turn and keeps it.
  virtual void keepReport(sReport& report) = 0;
  // The reports kept so far, in order; null when the game keeps none.
  virtual const std::vector<sReport>* getKeptReports() const = 0;
  // Draws the flying texts tied to the unit, above its counter at (x, y).
  virtual void drawFlyingTextsOf(const cUnit& unit, float x, float y) const = 0;
  // The move in progress can no longer be taken back.
  virtual void clearUndo() = 0;
  // Keeps a sea battle of a PBEM game for the other player's replay.
  virtual void keepPbemSeaBattle(const sSeaBattleReport& battle) = 0;
  // The sea battles at the end of the impulse are over: the game goes on
  // with the end of the turn (state 3).
  virtual void goOnToEndOfTurn() = 0;

  // --- sight ----------------------------------------------------------------------
  // The fog-of-war range in force (0: no fog of war).
  virtual int getFogOfWarRange() const = 0;
  // Every land hex within `range` of (x, y) takes the fog-of-war state
  // `value` (nothing for a range of 0).
  virtual void discoverHexesInRange(int x, int y, int range, int value) = 0;

  // --- rules and settings -------------------------------------------------------
  // The player wants the computer's actions shown (moves centred, pauses).
  virtual bool isShowingComputerActions() const = 0;
  virtual bool isTechChangeDisabled() const = 0;
  virtual bool isLevelDisabled() const = 0;
  // The counter size markers of corps and of smaller units.
  virtual int getLargeUnitsSize() const = 0;
  virtual int getSmallUnitsSize() const = 0;
  virtual int getParadropInterval() const = 0;
  virtual int getMaximumSupplyOf(int countryId) const = 0;
};

// The installed host as the units' host; null without a game.
cUnitHost* unitHost();

// Whether the player watches what a computer unit does: the unit is seen
// (visibility 5 or 6), the player wants computer actions shown and there is
// a human country to watch. Only then is the map centred on it or a pause
// taken.
bool isShown(const cUnit& unit);
// The same for an action against a defender: also shown when the defender
// belongs to a human country (the player sees his own unit attacked).
bool isShown(const cUnit& unit, const cUnit* defender);
