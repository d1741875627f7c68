#pragma once
// A fleet: naval units that sail together over the sea graph. The game keeps
// all fleets in one list and owns them; a fleet does not own its ships (they
// are in the game's naval-unit list).
#include <string>
#include <vector>

#include "rules/refusal.h"
#include "units/fleet_order.h"

class cCommander;
class cHex;
class cJednostkaMorska;
class sWezelGrafuMorz;
struct sCombatResultInfo;

class cFleet {
 public:
  enum Formation : int { kRegular = 0, kRaiders = 1 };
  static constexpr int kMaxNameLength = 99;

  cFleet() = default;

  // Fills this new fleet from the source's selected ships: state copied from
  // the source, ID from the game's fleet counter, name "fleet_#<ID>". The
  // source keeps listing the ships until its removeSelectedShips.
  void splitFrom(const cFleet& source);
  // Empties both lists (a fleet being destroyed).
  void clear();

  // The sea-graph node of the fleet's node ID, null when it stands on none.
  sWezelGrafuMorz* getSeaNode() const;
  // Steps to the nearest friendly port; 0 when the fleet stands on no node.
  int hopsToFriendlyPort() const;
  // Leaves a port that became enemy-held for its sea zone; false when the
  // graph offers none.
  bool leaveEnemyPort();

  // Ship selection (fleets dialog, sea-battle screen).
  void clearShipSelection();
  void selectShipsInZone(int zoneId);
  void removeSelectedShips();
  void transferSelectedShips(cFleet& target);

  // Sums over the ships.
  int rollAttackSum() const;  // the cargo the fleet destroys in a convoy attack
  int getTotalHp();           // also clears every ship's assigned sea zone
  int getTotalMaxHp() const;
  float getAttackStrength() const;
  // True (out -1) when every ship is assigned to the same sea zone; else
  // false with the first zone that differs from the ship before it.
  bool getCommonSeaZone(int& out) const;
  // The most skilled commander of the ships' own commanders (first wins ties).
  cCommander* getBestCommander() const;

  // Movement over the sea graph for the country whose turn it is. The step
  // counts of the walk are kept in the nodes' search scratch: one thread at a
  // time, as for the path search.
  int computeReachableNodes();
  bool canReach(int nodeId);
  // Moves towards the node, as far along the path as the fleet reaches.
  void moveTo(int targetNodeId);

  // Targets around the fleet's node for the fleets dialog: the count, and
  // with `mark` the hexes marked.
  int markCarrierStrikeTargets(bool mark);
  int markShoreBombardmentTargets(bool mark);
  int markReconTargets(bool mark);
  // Whether the hex is one markReconTargets offers: a land hex within the
  // carriers' reach of the fleet's coast, or a hex of its own sea zone or of
  // a zone next to it.
  bool isReconTarget(const cHex& hex);
  // Whether the hex is one markCarrierStrikeTargets marks (a land hex within
  // the carriers' reach with an enemy's unit seen, or a hex of its own sea
  // zone or a zone next to it where enemy ships are seen), and one
  // markShoreBombardmentTargets marks (a land hex within the guns' reach with
  // an enemy's unit seen that no fleet has bombarded this turn).
  bool isCarrierStrikeTarget(const cHex& hex);
  bool isShoreBombardmentTarget(const cHex& hex);
  // What a target must be, the one rule of the marks and of the tests
  // above: a land hex the carriers strike, a sea zone they strike, a land
  // hex the guns fire at (the reach aside).
  bool carrierStrikesHex(const cHex& hex) const;
  bool carrierStrikesZone(int zone);
  bool shellsHex(const cHex& hex) const;
  // What the carrier's strike refuses of its ship (no carrier, its strength
  // below the rules' minimum, its strike of the turn made), what the
  // fleet's shore bombardment refuses of its ships (no battleship or cruiser
  // among the selected ships, or among all with `allShips`; each of them has
  // fired this turn), and what a recon by the selected carriers refuses
  // (none selected, each has scouted); kNone when allowed. The targets are
  // the actions' to check (game/actions_units.h). The recon names the
  // carrier that scouts.
  vsk::Refusal carrierStrikeRefusal(const cJednostkaMorska& carrier);
  vsk::Refusal shoreBombardmentRefusal(bool allShips);
  vsk::Refusal reconRefusal(cJednostkaMorska** scout = nullptr);
  // The fleet's battleships and cruisers fire at the land unit on the hex;
  // false when there is none to fire at.
  bool bombardShore(cHex* hex, sCombatResultInfo* result, bool allShips);

  void addUnit(cJednostkaMorska* unit);
  // Takes the ship out of the fleet (nothing when it is not in it).
  void removeUnit(const cJednostkaMorska* unit);
  int getUnitCount() const { return static_cast<int>(units.size()); }
  // Whether the computer opponent sails the fleet as an invasion this turn.
  bool isInvasion() const {
    return aiOrder == fleet_order::kInvasion ||
           (aiOrder == fleet_order::kInvasionOnArrival && seaNodeId == aiDestinationNode);
  }

  // --- fields, in order ---------------------------------------------------
  int countryId = 0;
  std::vector<int> reachableNodes;  // filled by computeReachableNodes
  int id = -1;
  std::wstring name;  // at most 99 characters
  int seaNodeId = -1;
  int formation = kRegular;
  std::vector<cJednostkaMorska*> units;
  bool hasMoved = false;
  int aiOrder = fleet_order::kNone;
  int aiDestinationNode = -1;
  int aiInvasionX = -1;
  int aiInvasionY = -1;
  bool isActive = true;

 private:
  void goTo(int nodeId);
  template <class Visit>
  void visitTargetHexes(int range, Visit&& visit);
};

// Removes the fleet from the game's list and deletes it; its ships stay (they
// lose their link to it). An open fleets dialog drops it first.
void deleteFleet(cFleet* fleet);
// The fleet at the index, the last one past the end, null for no fleets.
cFleet* getFleetClamped(const std::vector<cFleet*>& fleets, int index);
// Clears the fleet-node and sea-zone marks, then marks the node hex of every
// fleet of the list.
void markFleetNodes(const std::vector<cFleet*>& fleets);
