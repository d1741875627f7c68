#pragma once
// Sea battles: the generator that looks for naval contacts at the end of
// every impulse, and one battle between two lists of ships - an opening
// stage of carrier strikes and submarine attacks, then single shots over one
// to five battle turns. Battles with a human side are fought on the
// sea-battle screen when there is one; every other battle at once.
#include <map>
#include <set>
#include <string>
#include <unordered_map>
#include <vector>

class cCountry;
class cFleet;
class cJednostkaMorska;

// One sea battle fought in a PBEM game: the ship names of each side (one per
// line), the texts of the opening-stage attacks, the involved countries that
// have a PBEM player (and a second set kept empty).
struct sSeaBattleReport {
  std::wstring side1Names;
  std::wstring side2Names;
  std::wstring stageTexts;
  std::set<int> pbemCountries;
  std::set<int> otherCountries;
};

// One attack of the opening stage.
struct sSeaBattleStageRecord {
  int kind = 0;  // 0 carrier strike, 1 submarine attack
  std::wstring attacker;  // "name (country)"
  std::wstring target;
  float damage = 0;
  int unused = 0;
  bool destroyed = false;
};

// The number of battle turns, 1..5, drawn by the global weights.
int rollSeaBattleTurns();

class cSeaBattle {
 public:
  using tShips = std::vector<cJednostkaMorska*>;

  // The battle reads and changes both lists while it runs; `message` is the
  // generator's message buffer (the closing text goes there).
  cSeaBattle(tShips& side1, tShips& side2, std::wstring* message = nullptr);
  cSeaBattle(const cSeaBattle&) = delete;
  cSeaBattle& operator=(const cSeaBattle&) = delete;

  void run();
  // The next shot of the side to move; true while the battle goes on or when
  // it has just ended.
  bool nextShot();
  void tryRetreat(cJednostkaMorska* ship);
  bool selectShooter(int unitId);
  bool selectTarget(int unitId);
  void requestAutoEnd();
  void requestTurnEnd();

  // The stages (public for the screen and the tests).
  void openingStage();
  void carrierAttacks(tShips& attackers, tShips& defenders);
  void submarineAttacks(tShips& attackers, tShips& defenders);
  void chooseShips();
  void fireShot();
  void nextBattleTurn();
  void removeSunkShips();
  void endBattle();
  // The battle's report to every country in it: its log, then the ships
  // destroyed and damaged.
  void reportOutcome();

  // --- fields, in order ---------------------------------------------------
  std::wstring stageText;
  std::wstring location;
  std::wstring battleLog;
  bool regularPartCancelled = false;
  std::vector<sSeaBattleStageRecord> stageRecords;
  int turnsLeft = 0;
  bool side1MovesFirst = false;
  bool side1ToMove = false;
  bool side1Human = false, side2Human = false;
  bool automatic = false;
  bool autoToEnd = false;
  bool autoToTurnEnd = false;
  cJednostkaMorska* selected1 = nullptr;
  cJednostkaMorska* selected2 = nullptr;
  float shotTimer = 0;
  float textDelay = 0;
  // Every ship's HP at the start, by unit ID, with the name and country name
  // the end report lists (a ship may be gone by then).
  struct sStart {
    int hp = 0;
    std::wstring name;
    std::wstring countryName;
  };
  std::map<int, sStart> startingHp;
  tShips* side1;
  tShips* side2;
  std::set<int> countries;
  bool finished = false;

 private:
  void prepareShips(bool addCountries);
  void recomputeHumanSides();
  // The one human country with ships in the battle, or 0 (none, or several).
  int onlyHumanCountry() const;
  bool screenShown() const;
  // One hit of the opening stage (0 carriers, 1 submarines): `damage` HP off
  // targets[index], the line, the stage record and, for a sinking, the ship's
  // report; a sunk target leaves `targets`.
  void openingHit(cJednostkaMorska* attacker, tShips& targets, std::size_t index, int stage, int damage);
  std::wstring* message_;
  // The PBEM record of this battle, when it has PBEM countries.
  std::wstring pbemSide1_, pbemSide2_, pbemStage_;
  std::set<int> pbemCountries_;
  bool hasPbemRecord_ = false;
  std::wstring ownMessage_;
  bool onScreen_ = false;
  // Each shooter's hit chance, worked out at its first shot: its fleet's
  // node and time at sea do not change during the battle, and the distance
  // to a friendly port is a search over the sea graph, made once per fleet.
  int hitChance(const cJednostkaMorska* shooter);
  // No ship or fleet is created during a battle, so their addresses stay
  // unique keys (IDs from a damaged save may repeat).
  std::unordered_map<const cJednostkaMorska*, int> hitChances_;
  std::unordered_map<const cFleet*, int> fleetHops_;
};

// A flying text over a ship at the delay, which then grows by 500 ms.
void addSeaBattleFlyingText(const wchar_t* appearance, const std::wstring& text, float& delay,
                            const cJednostkaMorska* ship);
cJednostkaMorska* findShipByName(const std::wstring& name, const std::vector<cJednostkaMorska*>& ships);

// The generator of one end of impulse (worker thread): raider activity,
// removal of sunk ships, then the contacts of every sea zone. Its three lists
// and message buffer serve one battle at a time.
class cSeaBattleGenerator {
 public:
  void run();

  cSeaBattle::tShips side1, side2, raiders;
  std::wstring message;

 private:
  void fight(const std::wstring& announcement);
  void rebuildZoneIndex();
  // A ship's detecting ability does not change while the generator runs
  // (ships do not move): worked out once per ship until a battle.
  int detectingAbility(const cJednostkaMorska* ship);
  // The zone's ships, the index rebuilt first when a battle made it stale.
  const std::vector<cJednostkaMorska*>& shipsIn(int zone);
  bool joinsSide2(const cJednostkaMorska* s) const;
  // Whether the sides found in a zone meet: a roll against their detecting
  // chance, logged.
  bool contactHolds(const std::wstring& zoneName, long long chance);
  // The steps of run(): the raiders' surprise attacks, then in one zone the
  // alliances' and the neutrals' contacts and their hunts for raiders.
  void launchRaids();
  void allianceContacts(int zone, const std::wstring& zoneName, cCountry* const leaders[3]);
  void neutralContacts(int zone, const std::wstring& zoneName);
  void allianceRaiderHunts(int zone, const std::wstring& zoneName, cCountry* const leaders[3]);
  void neutralRaiderHunts(int zone, const std::wstring& zoneName);
  std::vector<std::vector<cJednostkaMorska*>> zoneShips_;  // by node ID, map-list order
  std::unordered_map<const cJednostkaMorska*, int> detecting_;
  bool indexStale_ = true;
};

void runSeaBattlesAtEndOfImpulse();
