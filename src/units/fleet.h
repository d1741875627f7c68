#pragma once
// A fleet: naval units that sail together over the sea graph. The game keeps
// all fleets in one list and owns them; a fleet does not own its ships (they
// are in the game's naval-unit list).
#include <string>
#include <vector>

class cJednostkaMorska;
class sWezelGrafuMorz;

class cFleet {
 public:
  enum Formation : int { kRegular = 0, kRaiders = 1 };

  cFleet() = default;

  // The sea-graph node of the fleet's node ID, null when it stands on none.
  sWezelGrafuMorz* getSeaNode() const;
  // Steps to the nearest friendly port; 0 when the fleet stands on no node.
  int hopsToFriendlyPort() const;
  // Leaves a port that became enemy-held for its sea zone; false when the
  // graph offers none.
  bool leaveEnemyPort();
  // Moves towards the node as far as the fleet reaches.
  void moveTo(int targetNodeId);
  // The cargo an enemy fleet destroys: the sum of its ships' rolls.
  int rollAttackSum() const;

  void addUnit(cJednostkaMorska* unit);
  // Takes the ship out of the fleet (nothing when it is not in it).
  void removeUnit(const cJednostkaMorska* unit);
  int getUnitCount() const { return static_cast<int>(units.size()); }

  int countryId = 0;
  int id = -1;
  std::wstring name;
  int seaNodeId = -1;
  int formation = kRegular;
  std::vector<cJednostkaMorska*> units;
  bool hasMoved = false;
  bool isActive = false;
};
