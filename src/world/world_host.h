#pragma once
// What the world model asks of the running game. The game object implements
// this interface and installs itself with setWorldHost while it exists; tests
// install a small in-memory world (tests/support/world_picture.h). With no
// host installed, the world answers as if no game existed (no countries).
#include <list>
#include <string>
#include <string_view>
#include <vector>

class cMap;
class cFleet;
class cCountry;
class cRelations;
class cConsts;
class cSeaGraph;
class cCity;
class cCityGraph;
class cJednostka;
class cJednostkaLadowa;
class cJednostkaLotnicza;
class cJednostkaMorska;
class cStrategicMovesManager;
class cConvoysManager;
class cUnit;
class cUnitHost;

// A hex taken during the last move, with what it had before (the undo record
// of a move keeps one per captured hex, in the order of capture).
struct sUndoHex {
  int x = -1;
  int y = -1;
  int previousController = 0;
  int previousRailroad = 0;
  int previousRepairCounter = 0;
};

class cWorldHost {
 public:
  virtual ~cWorldHost() = default;

  // The same host as the units see it (units/unit_host.h); null for a host
  // that is only a world.
  virtual cUnitHost* asUnitHost() { return nullptr; }

  virtual cMap* getMap() = 0;
  // Country ID k at element k - 1.
  virtual std::vector<cCountry*>& getCountries() = 0;
  virtual cRelations& getRelations() = 0;

  // The game's global rules block, null when none is loaded.
  virtual const cConsts* getGlobalRules() const { return nullptr; }
  // A PBEM game (the human flag of a neutral country never holds there).
  virtual bool isPbemGame() const { return false; }
  // The country whose turn it is (0 none).
  virtual int getCurrentCountryId() const { return 0; }
  // The sea graph of the game; null when none is loaded.
  virtual cSeaGraph* getSeaGraph() { return nullptr; }
  // Ends the current map action: clears the selected unit, deselects,
  // drops the attack plan, refreshes the attack panel, interaction mode 0.
  virtual void cancelMapAction() {}

  // The game's fleets in list order; null when there are none.
  virtual const std::list<cFleet*>* getFleets() const { return nullptr; }
  // Fog of war in force: the PBEM data's switch in a PBEM game, else the
  // setting "Gameplay/FogOfWar".
  virtual bool isFogOfWarOn() const { return false; }

  // --- the game's containers that the world walks ---------------------------
  // Each is null when the host keeps none. The unit lists hold land units on
  // the map, land units aboard cargo ships, land units aboard amphibious
  // ships, air units and naval units; the reserve pools are the production
  // queues (land and air together, naval apart).
  virtual const std::list<cJednostkaLadowa*>* getLandUnits() { return nullptr; }
  virtual const std::list<cJednostkaLadowa*>* getLandUnitsOnCargoShips() { return nullptr; }
  virtual const std::list<cJednostkaLadowa*>* getLandUnitsOnAmphibiousShips() { return nullptr; }
  virtual const std::list<cJednostkaLotnicza*>* getAirUnits() { return nullptr; }
  virtual const std::list<cJednostkaMorska*>* getNavalUnits() { return nullptr; }
  // Takes an air unit out of the air unit list (the unit stays).
  virtual void removeFromAirUnits(cJednostkaLotnicza*) {}
  virtual std::vector<cCity*>* getCities() { return nullptr; }
  virtual std::vector<cJednostka*>* getReservePool() { return nullptr; }
  virtual std::vector<cJednostkaMorska*>* getNavalReservePool() { return nullptr; }
  virtual cCityGraph* getCityGraph() { return nullptr; }
  // The hexes captured by the move in progress (the undo record's list).
  virtual std::vector<sUndoHex>* getCaptureRecord() { return nullptr; }
  // The groups of cities joined over land whatever their control, and the
  // nearest city of every hex (row * map width + column; null for sea and for
  // land cut off from every city), both built after loading.
  virtual const std::list<std::vector<cCity*>>* getCityGroups() const { return nullptr; }
  virtual const std::vector<cCity*>* getNearestCityGrid() const { return nullptr; }
  // Clears the search mark of every city.
  virtual void clearCityMarks();

  // --- game-wide unit operations --------------------------------------------
  // Each kills the first unit of the country in its list (a carried unit dies
  // with its ship) and answers whether it found one.
  virtual bool killOneLandUnitOfCountry(int /*countryId*/) { return false; }
  virtual bool killOneCarriedUnitOfCountry(int /*countryId*/) { return false; }
  virtual bool killOneCarriedUnitOfCountry2(int /*countryId*/) { return false; }
  virtual bool killOneAirUnitOfCountry(int /*countryId*/) { return false; }
  virtual bool killOneNavalUnitOfCountry(int /*countryId*/) { return false; }
  // Removes the country's entries from the land and air production queue,
  // and from the naval one.
  virtual void removeQueuedLandAirUnitsOfCountry(int /*countryId*/) {}
  virtual void removeQueuedNavalUnitsOfCountry(int /*countryId*/) {}
  // Every convoy of the country, from the game's convoy manager.
  virtual void removeConvoysOfCountry(int /*countryId*/) {}
  // The country's commanders become free.
  virtual void detachCommandersOfCountry(int /*countryId*/) {}
  // Supply cities originally owned by the country lose their supply.
  virtual void markCitiesOfOriginalOwner(int /*countryId*/) {}

  // The game's strategic-moves manager and convoy manager; null when none.
  virtual cStrategicMovesManager* getStrategicMoves() { return nullptr; }
  virtual cConvoysManager* getConvoysManager() { return nullptr; }
  // Turn reports and flying texts of world operations; the game stamps and
  // keeps them. Without a game they go nowhere.
  virtual void addTurnReport(int /*kind*/, int /*countryId*/, const std::wstring& /*text*/, int /*column*/,
                             int /*row*/) {}
  virtual void addFlyingText(std::wstring_view /*appearance*/, std::wstring_view /*text*/, const cUnit* /*unit*/,
                             int /*column*/, int /*row*/, float /*delayMs*/) {}
  // Waits (worker thread) until the flying texts are gone; with
  // `onlyIfAdded`, only when a text was added since.
  virtual void waitForFlyingTexts(bool /*onlyIfAdded*/) {}
  virtual int getTurnCounter() const { return 0; }
  // Two countries that were at peace are now at war: `a` set its war on `b`
  // (the relations table calls it once per direction that changes).
  virtual void noteWarBegun(int /*a*/, int /*b*/) {}
  // The country has left the game (a surrender, an event): `taker` took it
  // (0: none named).
  virtual void noteCountryLeft(int /*country*/, int /*taker*/) {}

 protected:
  // A host whose country list and map pointer are members that getCountries
  // and getMap answer with names them once: countryById, countryCount and
  // currentMap, which nearly every step asks, then read them without a
  // virtual call.
  void keepLookups(std::vector<cCountry*>* countries, cMap* const* map) {
    keptCountries_ = countries;
    keptMap_ = map;
  }

 private:
  friend cMap* currentMap();
  friend int countryCount();
  friend cCountry* countryById(int id);
  std::vector<cCountry*>* keptCountries_ = nullptr;
  cMap* const* keptMap_ = nullptr;
};

cWorldHost* worldHost();
void setWorldHost(cWorldHost* host);  // nullptr: no game

// Helpers over the installed host.
cMap* currentMap();
int countryCount();
// The country of an ID 1..N, null for 0 or an ID without a country.
cCountry* countryById(int id);
