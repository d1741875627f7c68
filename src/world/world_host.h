#pragma once
// What the world model asks of the running game. The game object implements
// this interface and installs itself with setWorldHost while it exists; tests
// install a small in-memory world (tests/support/world_picture.h). With no
// host installed, the world answers as if no game existed (no countries).
#include <list>
#include <vector>

class cMap;
class cFleet;
class cCountry;
class cRelations;
class cConsts;
class cSeaGraph;

class cWorldHost {
 public:
  virtual ~cWorldHost() = default;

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
};

cWorldHost* worldHost();
void setWorldHost(cWorldHost* host);  // nullptr: no game

// Helpers over the installed host.
cMap* currentMap();
int countryCount();
// The country of an ID 1..N, null for 0 or an ID without a country.
cCountry* countryById(int id);
