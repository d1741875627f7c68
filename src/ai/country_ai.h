#pragma once
// The computer player of one country. The game keeps one per country (ID k
// at element k - 1), whether a human or the computer plays it, and the
// worker thread asks it to play the country's turn (doTurn). It holds the
// working lists of one turn; what must outlive a turn or a save is the
// country's sCountryAIData. What a later turn reads of an earlier one (the
// fronts, the line of defence, the bordering sea zones, with the map's front
// grid and the city graph's scores) is written to the save by ai_memory.h.
//
// The steps of the turn script are members, grouped by what they do.
#include <chrono>
#include <cstdint>
#include <list>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "units/unit.h"
#include "world/hex.h"

class cGra;
class cCountryAI;
class cCountry;
class cCity;
class cCommander;
class cFleet;
class cMap;
class cRelations;
struct sCityGraphNode;
struct sCombatResultInfo;
struct sAttackPlan;
class cMoveRangeCache;
class cNodeStrengthLines;

// One position a unit can occupy this turn (the units' move-range element).
using sReachEntry = sReachableHex;

// One step of a strip of the line of defence while the best strip is
// searched: the best the strip can still gain from there and the direction
// of the hex after, -1 at the strip's end.
struct sLineStep {
  std::uint32_t search = 0;
  int value = 0;
  int next = -1;
};

// A front: a connected chain of own, allied and enemy cities of the cities
// graph, with its strengths and its state (0 sound, 1 weak, 2 critical).
struct sFront {
  std::wstring name;  // "Front miasta %s", at most 100 characters
  std::list<sCityGraphNode*> nodes;
  int state = 0;
  float ratio = 0;
  float ownAndAlliedLandStrength = 0;
  float ownLandStrength = 0;
  float enemyLandStrength = 0;
  int ownAndAlliedAirCount = 0;
  int ownAirCount = 0;
  int enemyAirCount = 0;
  int ownAndAlliedAirStrength = 0;
  int ownAirStrength = 0;
  int enemyAirStrength = 0;

  // The nodes with the largest and the smallest own-and-allied land
  // strength, the first of equals; null for a front without nodes.
  sCityGraphNode* getStrongestNode() const;
  sCityGraphNode* getWeakestNode() const;
  // The front's cities the country or its allies control, in node order.
  std::vector<cCity*> collectCitiesOf(int countryId) const;
  // Exactly one such city, and every land neighbour of the first node's city
  // holds a unit.
  bool isLoneCityFront(int countryId) const;
  void print() const;
  void printShort() const;
};

// A planned land attack on one enemy unit: who steps aside (departures) and
// who attacks from which neighbour (approaches), slots by hex direction.
struct sAIAttackPlan {
  sAIAttackPlan();
  // Before each target: no target, column 0, every slot's unit, column, row
  // and auxiliary value 0 and cost 9999.
  void reset();

  cUnit* target = nullptr;
  sReachEntry departures[6];
  sReachEntry approaches[6];
  int column = 0;  // combat-results column 1..7; 0 before computation
  bool hasAttacker = false;
  int cost = 0;
  int goodAirStrikes = 0;
  std::list<cUnit*> supporters;
  std::list<cUnit*> interceptors;
  int countryId = 0;

  // The air support: own tactical bombers able to strike the target and
  // enemy fighters able to intercept them (land targets only), each list
  // sorted by strength plus level; the strikes worth flying.
  void collectSupporters(const cCountryAI& player);
  void collectInterceptors(const cCountryAI& player);
  void countGoodAirStrikes();
  // The two vetoes: no friendly unit covers the target and every approach is
  // dear; the target is a city the country spares.
  bool isUnsafe() const;
  bool isSpared() const;
  // The order of the plan list: ascending, the best plan last.
  bool goesBefore(const sAIAttackPlan& other) const;
  // A series' thresholds {p0, p1, p2}: column p0, or column p1 with p2 good
  // air strikes.
  bool meetsThresholds(const int limits[3]) const;
  void print() const;
  void printShort() const;
};

// Stable-sort predicates of the unit lists: whether a goes before b.
bool greaterEffectiveStrength(const cUnit* a, const cUnit* b);
bool greaterStrengthPlusLevel(const cUnit* a, const cUnit* b);
// The level field; ships hold their hull points there.
bool greaterLevel(const cUnit* a, const cUnit* b);
// City-graph nodes by own-and-allied land strength, weakest first.
bool lessNodeStrength(const sCityGraphNode* a, const sCityGraphNode* b);
bool lessStrengthPlusLevel(const cUnit* a, const cUnit* b);
bool lessEffectiveStrength(const cUnit* a, const cUnit* b);
// Fronts by their status ratio, weakest first.
bool lessFrontRatio(const sFront& a, const sFront& b);

class cCountryAI : public cAirRebaseAdvisor {
 public:
  // The country is (re)set by every turn; the game passes it at once so
  // that the queries work between turns too.
  cCountryAI(cGra& game, cCountry* country) : game_(game), country(country) {}
  cCountry* getCountry() const { return country; }

  // --- the turn script -------------------------------------------------------
  // The whole turn of the country current in cTemp. Between two steps the
  // script returns early when the worker is asked to stop.
  void doTurn();
  // Every city of the game may be attacked again, except the country's
  // DoNotAttackCities.
  void resetTurn();

  // --- unit lists and queries -------------------------------------------------
  // Empties the seven unit lists and refills them from the game's lists (a
  // unit carried by a ship is in none); the own land list ends sorted by
  // effective strength, strongest first.
  void buildUnitLists();
  // The land and air units of the countries neither allied nor at war with
  // this one, by the same rules as the lists; no step reads them, so they
  // are gathered only when asked.
  void collectNeutralUnits(std::list<cUnit*>& land, std::list<cUnit*>& air) const;
  // Hex distance to the nearest unit of the enemy land list; 2147483647
  // when the list is empty.
  int getDistanceToNearestEnemyLandUnit(int x, int y) override;
  // Enemy land units within `range` hexes whose hex has a fort level below 5.
  int countEnemyLandUnitsNear(int x, int y, int range) override;
  // The rebase choices among the candidates {x, y, distance to the nearest
  // enemy land unit, score}; x and y -1 when none qualifies.
  sRebaseCandidate pickWithdrawBase(const std::vector<sRebaseCandidate>& candidates) const;
  sRebaseCandidate pickForwardBase(const std::vector<sRebaseCandidate>& candidates) const;
  // A ship on the map in a fleet at that sea node whose owner is at war
  // with the country.
  bool hasEnemyShipsInZone(int seaZoneId) const;
  // Appends, in set order, the zones with enemy ships.
  void filterZonesWithEnemyShips(const std::set<int>& zones, std::vector<int>& out) const;
  // The ports from which the country's supply convoys can start.
  void collectSupplyPorts(std::vector<cCity*>& out) const;

  // The collectors shared by the steps (each appends to the list).
  void collectOwnFleets(std::list<cFleet*>& out) const;
  void collectOwnShips(std::list<cUnit*>& out) const;
  // Units of the reserve pool available now (available-in-turns 0).
  void collectReserveLandUnits(std::list<cUnit*>& out) const;
  void collectReserveAirUnits(std::list<cUnit*>& out) const;
  // The country's free commanders (state 0) of the kind (0 land, 1 air, 2 naval).
  void collectFreeCommanders(std::list<cCommander*>& out, int kind) const;

  // --- fronts, front mending and strategic moves; land attacks
  void computeNodeStrengths();
  void buildFronts();
  void updateFrontStates();
  void savePoorlyDefendedFronts();
  void patchFronts();
  // The strategic move's action to (x, y) near `city`, shown with its
  // pauses where it is watched; false (and nothing done) when the action's
  // test refuses it.
  bool moveUnitStrategically(cUnit* unit, cCity* city, int x, int y);
  bool tryStrategicMoveTowards(cUnit* unit, int x, int y, int minimumHops);
  bool isCityOnFrontWithState(const cCity* city, int state) const;
  bool isCityOnAnyFront(const cCity* city) const;
  bool getFrontNodeStrength(const cCity* city, int& value) const;
  cCity* findBestFrontCityForUnit(cUnit* unit);
  void attackFromSeveralSides();
  void attackFromOneSide();
  void buildReachList(bool excludeUnitsThatAttacked);
  void clearApproachLists();
  void fillApproachLists();
  bool findObviousMove();
  void collectDepartures(int x, int y);
  // The plan added, or null.
  const sAIAttackPlan* addAdjacentPlan(cUnit* target);
  void searchMultiSidePlans();
  void searchOneSidePlans();
  // Carries out the plan; false when it was refused before anything
  // happened.
  bool executeAttack(sAIAttackPlan& plan);

  // Of the cities given, the one on a front whose node is weakest, else the
  // richest; and the richest off every front, else the richest of all.
  cCity* pickCityOnWeakestFront(const std::vector<cCity*>& cities) const;
  cCity* pickRichestCityOffFront(const std::vector<cCity*>& cities) const;

  // Whether the unit is the country's or an ally's (ID above 0).
  bool isFriendly(int countryId) const;
  // What the last collectDepartures found in direction d (0..5); see
  // departureFlags below.
  int departureFlag(int d) const { return departureFlags[d]; }
  const sReachEntry& departureEntry(int d) const { return departureEntries[d]; }
  // Whether the target's attack ended without a battle in the running series.
  bool isSpentTarget(const cUnit* target) const { return spentTargets.count(target) != 0; }
  // How many units were offered an obvious move in the running pass.
  std::size_t obviousMovesOffered() const { return obviousMoveOffered.size(); }

 private:
  // The working state of the attack series. What collectDepartures found
  // around the target, by direction: 1 an own unit that can step aside to
  // departureEntries[d], 2 an empty neighbour, 0 blocked or no neighbour.
  int departureFlags[6] = {};
  sReachEntry departureEntries[6];
  // Targets of the running attack series whose attack ended without a
  // battle: not planned against again in that series.
  std::set<const cUnit*> spentTargets;
  // Units offered an obvious move in the running pass (once each).
  std::set<const cUnit*> obviousMoveOffered;
  // One attack series: from several sides, else from one side. True when it
  // ended at a pass with nothing to attack (nothingToAttack), which leaves
  // the reach list and every move range as they stand. `reachListStands`:
  // the series before it ended so and nothing has happened since, so the
  // first pass starts from what it left instead of building it again.
  bool runAttackSeries(bool severalSides, bool reachListStands = false);
  // Whether the country is at war with no one and its unit lists hold no
  // enemy: a pass then finds no obvious move and no plan.
  bool nothingToAttack() const;
  // A computer move of a land unit to a free hex over its move range; true
  // when the unit's hex changed.
  bool moveUnitTo(cUnit* unit, int x, int y);
  // Steps of the plan searches.
  void freshPlan(sAIAttackPlan& plan, cUnit* target) const;
  void startPlan(cUnit* target, sAIAttackPlan& plan, sAttackPlan& attack, bool rivers[6]);
  void applyDepartures(cUnit* target, sAIAttackPlan& plan);
  const sReachEntry* chooseApproach(cUnit* target, sAIAttackPlan& plan, sAttackPlan& attack, const bool rivers[6]);
  // The air support is taken from `sameTarget`, a plan against the same
  // target made in the same look, when given.
  void finishPlan(sAIAttackPlan& plan, bool withAirSupport, const sAIAttackPlan* sameTarget = nullptr);
  // The steps of executeAttack: whether two attackers would each have to
  // take the other's hex; the target shown to a player who sees it (true
  // when shown); a fleet off the coast bombarding the target; the supporting
  // air strikes (true when they destroyed the defender); the moves of the
  // units that step aside and of the attackers; the battle (true when
  // fought).
  bool attackersBlockEachOther(const sAIAttackPlan& plan, const cMap& map) const;
  bool showAttackTarget(const cUnit& target, const cCountry* defender, cHex& targetHex);
  void bombardBeforeAttack(const sAIAttackPlan& plan, cHex& targetHex, bool shown);
  bool strikeBeforeAttack(sAIAttackPlan& plan, cHex& targetHex, int tx, int ty, bool shown);
  void moveAttackers(sAIAttackPlan& plan);
  bool fightPlannedBattle(sAIAttackPlan& plan, int tx, int ty, const cCountry* defender, bool shown,
                          bool seenByViewer);
  // Shows a combat report when someone watches and the delay asks for it.
  void showReport(const sCombatResultInfo& report) const;

 public:

  // --- purchases, deployment, replacements, commanders, diplomacy
  // What one purchase step chose: the units to level up with their costs,
  // the research area (-1 none) and its cost.
  struct sPurchaseDecision {
    cUnit* airUnit = nullptr;
    float airCost = 0;
    cUnit* landUnit = nullptr;
    float landCost = 0;
    float researchCost = 0;
    int researchArea = -1;
  };
  void doPurchases();
  void decidePurchase(sPurchaseDecision& decision);
  // Carries out the first affordable request; false when none was.
  bool executePurchaseQueue(sPurchaseDecision& decision);
  // What one request came to: carried out or removed (another pass), refused
  // (the step ends), or not affordable yet (the next request is looked at).
  enum class ePurchaseOutcome { kGoOn, kEnd, kNextRequest };
  ePurchaseOutcome refusePurchase(int kind, const char* why);
  ePurchaseOutcome buyOperationalPoints(int kind, float points);
  ePurchaseOutcome buyLevelOrResearch(int kind, sPurchaseDecision& decision, float points);
  ePurchaseOutcome buyNewUnit(int kind, float points);
  // The new units the purchase step may still buy (doPurchases sets it).
  std::size_t newUnitPlaces = static_cast<std::size_t>(-1);
  // Set by doPurchases: the places are counted when a new unit is first
  // affordable (nothing bought before changes them), not in every step.
  bool newUnitPlacesUncounted_ = false;
  // The land or the air reserve units onto the map, one at a time.
  void deployReserveUnits(bool air);
  // Replacement points bought for the unit (actions::buyReplacements), and
  // how many the budget `limit` buys within the unit's limit.
  void applyReplacement(cJednostka& unit, int points);
  int replacementPoints(cJednostka& unit, float limit) const;
  // A diplomatic action's outcome shown to the player; returns once closed.
  void announceDiplomacy(const std::wstring& text);
  void deployLandUnits();
  void deployAirUnits();
  void deployNavalUnits();
  int chooseResearchArea();
  int chooseUnitKind();
  void collectDeployCities(std::vector<cCity*>& out) const;
  void collectOwnPorts(std::vector<cCity*>& out) const;
  void collectReadyNavalUnits(std::list<cUnit*>& out) const;
  cUnit* pickLandUnitToLevelUp();
  cUnit* pickArmourUnitToLevelUp();
  cUnit* pickAirUnitToLevelUp();
  void assignCommanders();
  // Replacements up to `ratio` of full strength, at most `limit` production
  // points per unit.
  void reinforceAirUnits(float ratio, float limit);
  void reinforceLandUnits(float ratio, float limit);
  void repairShips();
  void doDiplomacy();
  void declareWars();
  void applyScenarioRules();

  // --- operational planning and moves, sea invasions ---
  // Every land unit's operational order: garrisons first, then the fronts.
  void planOperations();
  struct sGarrisonEntry;
  void clearOperationalOrders();
  // The cities the country garrisons, and whether each wants a corps.
  std::vector<sGarrisonEntry> garrisonList();
  void keepGarrisonsInPlace(std::vector<sGarrisonEntry>& list);
  void sendGarrisons(std::vector<sGarrisonEntry>& list);
  void giveFrontTasks();
  void buildUpForcesForTargets();
  void executeOperationalMoves();
  // Its steps: the checks every order's move shares, then each order's move.
  bool staysToHoldFort(cJednostkaLadowa& u, int fortLimit);
  bool approachUltimateTarget(cJednostkaLadowa& u);
  void operationalMoveTowards(cJednostkaLadowa& u, int x, int y);
  void moveGarrison(cJednostkaLadowa& u, int fortLimit, const std::vector<cUnit*>& units);
  void moveToCityHeldForNow(cJednostkaLadowa& u);
  void advanceOnTarget(cJednostkaLadowa& u, int fortLimit);
  void moveToFront(cJednostkaLadowa& u, int fortLimit);
  void assembleForTarget(cJednostkaLadowa& u, int fortLimit);
  // True when it gave at least one new order.
  bool retargetIdleUnits();
  void planSeaInvasion();
  void collectEmbarkationPorts(int countryId, cCity* target, std::vector<cCity*>& out) const;
  void executeLandings();

  // --- fleets, sea transport to fronts, supply convoys ---
  void doFleetActions();
  void updateBorderingSeaZones();
  void assignFleetsToPatrolZones();
  void cancelPatrolsUnderBomberThreat();
  void planCoastalDefence();
  void carrierStrikes();
  // The hexes a carrier of the fleet may strike for the target category, in
  // map order. Categories 5 to 8 pick among the land hexes of the fleet's
  // zone that hold an enemy unit: given `zoneHexes`, those are found on the
  // call that first needs them (`*zoneFound` false) and read again by later
  // calls for the same fleet, which the caller makes only while no unit has
  // moved and no war has changed.
  void collectCarrierTargets(cFleet* fleet, std::vector<sHexCoord>& out, int category,
                             std::vector<sHexCoord>* zoneHexes = nullptr, bool* zoneFound = nullptr) const;
  bool hasNavalSuperiority(int seaNodeId) const;
  // Sails the transport fleet to its destination and unloads it there; the
  // fleet may be gone afterwards.
  void moveTransportFleet(cFleet* fleet);
  // Presents a strike (when shown and the computer's actions are shown),
  // then resets the record and clears the hex's mark.
  void showStrikeResult(sCombatResultInfo& result, cHex* hex, bool shown);
  void transportUnitsToFronts();
  void planSupplyConvoys();
  cCity* findCityToSupply(const std::vector<cCity*>& supplyPorts) const;

  // --- air, strategic bombing, paratroops, nuclear strikes, line of defence
  void rebaseAirUnits();
  void airFights();
  // One sweep of the own fighters against enemy air units of the type; true
  // when a unit was lost or an interception succeeded.
  bool fighterSweep(const std::list<cUnit*>& ownAir, int enemyType);
  void tacticalBomberStrikes();
  void antiShipStrikes();
  void strategicBombing();
  void paratroopDrops();
  void nuclearStrike();
  bool hasWeakFront() const;
  void computeLineOfDefence();
  // The line marked on the front grid, then its spurs and corners cut.
  void trimLineOfDefence();
  // The best strip of hexes from a to b along good defensive ground, empty
  // when there is none; flags name the directions of the enemy.
  std::list<sHexCoord> findBestLineSegment(int ax, int ay, int bx, int by, const bool flags[6]) const;
  int scoreLinePath(const std::vector<sHexCoord>& path, int limit, const bool flags[6]) const;
  void moveToLineOfDefence();
  sHexCoord nearestFreeLineHex(int x, int y) const;
  sHexCoord nearestReachableLineHex(const cUnit* unit, int x, int y) const;
  // Whether the computer's actions are shown to a watching human.
  bool actionsShown() const;

  // --- fields, in order ---------------------------------------------------------
 private:
  cGra& game_;

 public:
  cCountry* country = nullptr;
  std::list<sFront> fronts;
  std::list<cUnit*> ownLandUnits;
  std::list<cUnit*> alliedLandUnits;
  std::list<cUnit*> enemyLandUnits;
  std::list<cUnit*> ownAirUnits;
  std::list<cUnit*> alliedAirUnits;
  std::list<cUnit*> enemyAirUnits;
  std::list<cUnit*> ownNavalUnits;
  std::vector<sReachEntry> reachList;
  // fillApproachLists' work, kept from call to call: for each hex looked at,
  // its first enemy in `beside` (-1 before the look) and their count; the
  // hexes looked at are reset at the end of each call.
  struct sApproachWork {
    std::vector<int> first;
    std::vector<std::uint8_t> count;
    std::vector<cJednostka*> beside;
    std::vector<std::size_t> looked;
  } approachWork;
  std::list<sAIAttackPlan> attackPlans;
  std::list<sHexCoord> lineOfDefence;
  std::set<int> borderingSeaZones;
  // updateBorderingSeaZones' record of the map at its last look: which
  // hexes the country held, and for each sea zone how many times a held
  // hex borders a land hex of that zone. The next look reads only the hexes
  // the map's log of hex writes names since (a log that no longer reaches
  // back, another map or another country walk the whole grid again), and
  // the zones are listed again when a count moved or when the set no
  // longer holds what was last listed.
  struct sBorderingZonesWork {
    const cMap* map = nullptr;
    int countryId = 0;
    int width = 0, height = 0;
    std::uint64_t seen = 0;
    std::vector<std::uint8_t> held;  // by hex index
    std::vector<int> borders;        // by sea zone ID
    std::set<int> listed;
  } borderingZonesWork;

  // Tests: when set, the turn script appends each step it enters, with the
  // arguments it passes ("reinforceLandUnits 0.5 60").
  std::vector<std::string>* stepTrace = nullptr;
  // Tools: when set, the wall time of each step of the script is added to
  // the entry "<step> <country name>", in milliseconds.
  std::map<std::string, double>* stepProfile = nullptr;
  // Tools: when set, the attack series count what they plan and carry out,
  // by the entry "<attacker>><defender>|<what>": "done" attacks carried out
  // (and "column N" their odds, "fought", "destroyed", "surrendered",
  // "retreated", "attacker-destroyed" their outcome), and for the plans left
  // when a series ends, "left-low" (below the odds wanted), "left-unsafe" and
  // "left-spared". Nothing in the game reads it.
  std::map<std::string, long long>* attackTally = nullptr;
  // The move ranges an attack series keeps between its passes. With `check`
  // set (tests, vsk-sim --check-caches) every kept range is also computed
  // afresh and compared; a difference is logged and the fresh one is used.
  struct sMoveRangeCacheStats {
    bool check = false;
    long long kept = 0;
    long long computed = 0;
    long long differed = 0;
  } moveRangeCacheStats;

 private:
  // The move ranges the attack series of this turn keep; the series keep and
  // read them; the computer's other asks for a land unit's move range (its
  // operational moves, moves to a hex, invasions, transports, line of
  // defence, paratroops, idle units) only read them (operationalMoveRange).
  std::shared_ptr<cMoveRangeCache> moveRangeCache_;
  // The lines of the node strengths, kept with what they were formatted
  // from (computeNodeStrengths runs several times a turn).
  std::shared_ptr<cNodeStrengthLines> nodeStrengthLines_;
  // findBestLineSegment's scratch: the best rest of a strip from each step
  // of a search, stamped with the search that worked it out.
  mutable std::vector<sLineStep> lineSteps_;
  mutable std::uint32_t lineSearch_ = 0;
  // buildFronts' scratch: each city graph node's controller and whether it
  // is a friend, by node index.
  std::vector<std::pair<int, bool>> frontNodeSides_;
  // Sets the unit's reachable hexes to its move range: the one the series
  // kept while none of the hexes it read has changed, else computed now.
  void operationalMoveRange(cJednostkaLadowa& unit);
  bool inAttackSeries_ = false;
  // The nodes of the unit lists between two buildUnitLists: a build takes
  // them back instead of allocating a node per unit. The own land units'
  // strengths while they are sorted.
  std::list<cUnit*> spareListNodes_;
  std::vector<std::pair<float, cUnit*>> strengthKeys_;
  // The game's land, air and naval unit lists as buildUnitLists last read
  // them, each with the list's count of changes then: while the count is
  // the same the copy is walked in place of the list's scattered nodes
  // (the units themselves are read afresh each time).
  template <class T>
  struct sGameListCopy {
    const void* list = nullptr;
    std::uint64_t changes = 0;
    std::vector<T*> items;
  };
  sGameListCopy<cJednostkaLadowa> landUnitsCopy_;
  sGameListCopy<cJednostkaLotnicza> airUnitsCopy_;
  sGameListCopy<cJednostkaMorska> navalUnitsCopy_;
  // Sorts ownLandUnits by effective strength, strongest first, equals in
  // their order (a stable sort).
  void sortOwnLandUnitsStrongestFirst();
  // While the air units rebase no land unit moves: the distances to the
  // nearest enemy land unit and the counts of those near, by hex (and
  // range), are kept from their first asking; empty outside that step.
  struct sEnemyNearMemo {
    bool on = false;
    std::vector<int> distance;            // by hex index, -1 not asked yet
    // By range (a few distinct ones), then by hex index, -1 not asked yet.
    std::vector<std::pair<int, std::vector<int>>> count;
    // The enemy land units' hexes by column, each with whether it is
    // counted near (its hex's fort level below 5): read in place of the list.
    struct sEnemyHex {
      int x, y;
      bool counted;
    };
    std::vector<sEnemyHex> enemies;
  } enemyNearMemo_;
  void enterStep(const char* name);
  // Ends the timing of the step running now.
  void closeProfiledStep();
  std::string profiledStep_;
  std::chrono::steady_clock::time_point profiledSince_;
  void enterStep(const char* name, float ratio, float limit);
  // The script for a country at war and for one at peace.
  void runWarScript();
  void runPeaceScript();
  // The war script's phases, in order, after the fronts' assessment two of
  // them run; each phase but the last returns false when the turn stops
  // there. `name` is the country's for the log lines.
  void assessFronts();
  bool openWarTurn();
  bool reinforceAtTurnStart(const std::wstring& name);
  bool holdFronts();
  bool rebaseAirUnitsAndApplyRules(const std::wstring& name);
  bool purchaseAndDeploy(const std::wstring& name);
  bool fightAndAttack(const std::wstring& name);
  bool checkFrontsBeforePlanning(const std::wstring& name);
  bool planOperationalTurn(const std::wstring& name);
  bool executeOperationsAndTransports(const std::wstring& name);
  bool strikeSailAndSupply();
  void reinforceAtTurnEnd();
  // The steps of planSeaInvasion: the target; the candidates sent towards
  // the embarkation ports (false when there is none); the moves of the units
  // sent; the force once no unit is still on its way (false until then);
  // the loading onto amphibious fleets.
  cCity* chooseInvasionTarget();
  bool assembleInvasionForce(const cCity* target, const std::vector<cCity*>& ports);
  void moveInvasionForce(const std::vector<cUnit*>& units);
  bool collectReadyInvasionForce(const std::vector<cUnit*>& units, std::vector<cJednostkaLadowa*>& ready) const;
  void loadInvasionForce(const cCity& target, const std::vector<cJednostkaLadowa*>& ready);
  // The steps of executeLandings: one pass over the own invasion fleets,
  // true when a unit was unloaded (the passes go on until none is); for each
  // fleet, the bombardment of the landing area, the landing of one unit
  // (true, with the hex, when one was unloaded), the hex for an artificial
  // harbour (the landing hex, else the free own coast of the target) and
  // its build (true when built, at most one per sea node and call).
  bool landNextInvasion(int& harbourNode, std::set<int>& tried);
  void bombardLandingArea(const std::list<cFleet*>& fleets, int node, int ix, int iy);
  bool landFromFleet(cFleet& fleet, int node, int ix, int iy, std::set<int>& tried, sHexCoord& landed);
  bool harbourHexAfterLanding(bool unloaded, const sHexCoord& landed, int node, int ix, int iy, int& sx,
                              int& sy) const;
  bool buildInvasionHarbour(int sx, int sy);
  // The steps of assignFleetsToPatrolZones: the free ships spread over the
  // zones; the free fleets split by zone and each given its patrol (to the
  // zone, else to one it can reach, else none; its formation from the zone's
  // value, a submarine's raiding); the fleets the splits emptied removed;
  // the patrols sailing.
  void assignShipsToPatrolZones(const std::list<cFleet*>& fleets, const std::list<cUnit*>& ships);
  void splitFleetsIntoPatrols();
  void givePatrol(cFleet& f, int zone, bool& warned);
  bool canSailTo(const cFleet& f, int zone) const;
  int otherPatrolZone(cFleet& f, int zone);
  int patrolFormation(int zone, bool& warned) const;
  void removeEmptyOwnFleets();
  void sailPatrols();
  // The steps of transportUnitsToFronts: whether there are fronts and idle
  // land units (false, with the reason logged, when not); the fronts sorted
  // weakest first; the friendly ports in the game's city order; front by
  // front, the ports that serve the fronts, the ports with a sea way to one
  // of them and the idle units sent to the nearest of those (answering the
  // front ports); the marches to the embarkation ports; the loading there
  // onto cargo fleets bound for the first front port (true for a unit
  // loaded).
  bool hasUnitsToTransport() const;
  void sortFrontsForTransport();
  std::vector<cCity*> friendlyPorts() const;
  std::vector<cCity*> planTransportPorts(const std::vector<cCity*>& friendly);
  void addFrontPorts(const sFront& front, const std::vector<cCity*>& friendly, std::vector<cCity*>& frontPorts) const;
  void addEmbarkationPorts(const std::vector<cCity*>& friendly, const std::vector<cCity*>& frontPorts,
                           std::vector<cCity*>& embarkationPorts) const;
  void sendIdleUnitsToPorts(const std::vector<cCity*>& embarkationPorts);
  void marchToEmbarkationPorts();
  void loadUnitsAtPorts(int destination);
  bool loadOntoTransport(cJednostkaLadowa& land, int destination);
  // The localised name of the country for the log lines.
  std::wstring countryName() const;
  // Adds one to the attack tally's entry for the defending country (tools).
  // Callers name the country, not the target: a target destroyed in the
  // battle is freed before the battle's results are tallied.
  void tallyAttack(const cCountry* defender, const std::string& what, long long count = 1) const;
};

// The ship hit points still wanted in a patrol zone: those of every ship on
// the map of the countries at war with the country (at least `minimum`)
// minus those of the country's own ships, 0 when not positive.
int patrolHpQuota(const cGra& game, const cCountry& country, int zone, int minimum);

// The first city controlled by a country at war with `country` (by the
// relations given) on the hexes within `maximumDistance` of (x, y), nearest
// ring first; a resource city only when no other kind is found. Null when
// none.
cCity* findNearestEnemyCity(const cMap& map, const cRelations& relations, int x, int y, const cCountry& country,
                            int maximumDistance);

// The order of paradrop targets: more victory points, then more production
// points, then less strength assigned this turn.
bool compareDropTargets(const cCity* a, const cCity* b);

// The line of defence on the map's front grid (value 3): the number of line
// neighbours of a hex, the last one found in `neighbour`; whether exactly two
// line neighbours lie in consecutive directions (5 and 0 are not).
int countLineNeighbours(const cMap& map, int x, int y, sHexCoord& neighbour);
bool isLineCorner(const cMap& map, int x, int y);

// Fills the game's computer-player hooks (game/ai_thread.h) with this
// library's player.
void installComputerPlayers();
