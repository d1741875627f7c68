#pragma once
// The graph of the seas: sea zones and ports joined by edges, some of which
// pass a gate hex (a strait) that only its holder and allies may use. Fleets
// stand on nodes, convoys travel between ports along node paths.
//
// The path searches keep their scratch (distance, predecessor) in the nodes,
// and the ship counts describe one viewing country at a time: none of these
// operations may run on both threads at once.
#include <atomic>
#include <cstdint>
#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "framework/game_lock.h"
#include "world/hoverable.h"

class cCity;
class cFleet;
class cHex;
class cUnit;
struct sCombatResultInfo;
struct sConvoyResult;
class cJednostkaMorska;
class cMap;
class cSeaGraph;

namespace vsk {
inline constexpr char kWhatShownShip[] = "a sea zone's shown ship";
inline constexpr char kWhatShipCount[] = "a sea zone's ship count";
}  // namespace vsk

struct sSeaEdge {
  std::int32_t to = 0;  // node ID
  std::int32_t gateX = -1;  // -1: no gate
  std::int32_t gateY = -1;
  bool hasGate() const { return gateX != -1; }
};

// One convoy's passage through a node: owner, departure node, destination node.
struct sConvoyPassage {
  std::int32_t owner = 0;
  std::int32_t departure = 0;
  std::int32_t destination = 0;
  bool operator==(const sConvoyPassage&) const = default;
};

class sWezelGrafuMorz : public cHoverable {
 public:
  enum Kind : std::int32_t { kPort = 0, kSeaZone = 1 };
  // Rows of shipCounts: the viewer's own ships, allied ships, spotted enemies.
  enum Row { kRowOwn = 0, kRowAllied = 1, kRowEnemy = 2 };
  static constexpr int kNavalTypeFirst = 40;  // carrier; 41 battleship ... 45 amphibious ship
  static constexpr int kNavalTypes = 6;
  static constexpr std::size_t kMaxNameLength = 127;

  std::int32_t id = 0;
  std::int32_t kind = kSeaZone;
  std::int32_t sizeMax = 0;
  std::int32_t sizeCurrent = 0;
  std::wstring name;
  std::int32_t mainX = 0, mainY = 0;
  // The ships the frame draws on the node and the counts its hover shows:
  // their writes keep the game lock's rule.
  vsk::GameField<cJednostkaMorska*, vsk::kWhatShownShip> shownOwnShip = nullptr;
  std::int32_t playerUnitX = 0, playerUnitY = 0;
  vsk::GameField<cJednostkaMorska*, vsk::kWhatShownShip> shownEnemyShip = nullptr;
  std::int32_t enemyUnitX = 0, enemyUnitY = 0;
  std::vector<sSeaEdge> edges;
  std::set<std::int32_t> convoyOwnersThisImpulse;
  std::set<std::int32_t> convoyOwnersLastImpulse;
  std::vector<sConvoyPassage> convoyPassagesLastImpulse;
  std::vector<sConvoyPassage> convoyPassagesThisImpulse;
  vsk::GameField<std::int32_t, vsk::kWhatShipCount> shipCounts[3][kNavalTypes] = {};
  // Scratch of cSeaGraph::findPath: the distance and the predecessor hold
  // only while searchMark is the graph's latest search, so a search starts
  // without a pass over every node. cFleet's reach search uses the distance
  // on its own.
  std::int32_t searchDistance = 0;
  std::int32_t searchPredecessor = 0;  // node ID; 0 at the start
  std::uint32_t searchMark = 0;

  bool isPort() const { return kind == kPort; }
  bool isSeaZone() const { return kind == kSeaZone; }

  // Hops to the nearest port held by the country or an ally: 0 in a port,
  // -1 when none can be reached.
  int hopsToFriendlyPort(int country) const;
  // The game's fleets on this node, in fleet-list order.
  void collectFleets(std::vector<cFleet*>& out) const;
  // Whether the country is at war with an owner of last impulse's convoys here.
  bool hasCountryAtWarWith(int country) const;
  // Whether a convoy of the country passed through here in the latest convoy
  // execution.
  bool hadConvoyOfCountry(int country) const { return convoyOwnersLastImpulse.count(country) != 0; }
  void addConvoyPassage(int owner, int departure, int destination);
  void rotateConvoyPassages();
  // Gives every ship of the country's fleets here that has no commander the
  // best commander among them as its commander in range. Below 1: every
  // country with a fleet here.
  void shareBestAdmiral(int country);
  // The same over the fleets of this node, given in the game's fleet order.
  void shareBestAdmiral(int country, const std::vector<cFleet*>& fleets);

  // Attacks on this node (units/sea_attacks.cpp).
  // The carrier or fighter at war with the attacker that intercepts an air
  // attack here (the strongest; carriers win ties), or null.
  cUnit* findInterceptor(int attackerCountryId) const;
  // Bombardment of this port or sea zone by the attacker, aimed at the hex:
  // port damage, ships hit and sunk, the result's texts and the reports.
  void bombard(sCombatResultInfo* result, cUnit* attacker, cHex* target);
  // A nuclear strike on this port: size 1, each ship here sunk at 50 per cent.
  void nuclearStrikeOnPort(sCombatResultInfo* result);

  // Naval visibility for the graph's viewing country (naval_visibility.cpp).
  void calcNavalVisibility(bool update);
  void calcNavalVisibilityFor(int viewer, bool update);
  void resetShipCounts(bool keepEnemy);
  void removeFleetShips(const cFleet& fleet);
  void pickShownShips(bool pickOwn, bool pickEnemy);
  int countOwnShips() const;
  int countEnemyShipsSeen() const;
  void drawAtHex(float x, float y, float depth, int column, int row, bool hideMarkers, bool skip) const;
  void getHoverSize(int& width, int& height) const override;
  void drawHover(int x, int y) override;

 private:
  friend class cSeaGraph;
  void calcNavalVisibilityOver(const std::vector<cFleet*>& fleetsHere, bool update);
  cSeaGraph* graph_ = nullptr;
};

class cSeaGraph {
 public:
  static constexpr std::size_t kReservedNodes = 512;

  cSeaGraph() = default;
  cSeaGraph(const cSeaGraph&) = delete;
  cSeaGraph& operator=(const cSeaGraph&) = delete;

  // Reads "sea_nodes.csv" from the folder of the pattern (one "%s" for the
  // file name), sets the marker hexes on the map and checks that every port
  // city has a port standing on its hex. Data errors are fatal.
  void loadSeaNodes(const std::wstring& pathPattern, cMap& map, const std::vector<cCity*>& cities);
  // Reads "data\scenarios\<scenario>\sea_edges.csv".
  void loadSeaEdges(const std::wstring& scenarioName);
  // The readers on an explicit file (tests and tools).
  void readSeaNodesFile(const std::filesystem::path& path, cMap& map, const std::vector<cCity*>& cities);
  void readSeaEdgesFile(const std::filesystem::path& path);
  // The bytes of "sea_nodes.csv" and its writer (fatal when it cannot be written).
  std::string seaNodesFileText() const;
  void writeSeaNodes(const std::filesystem::path& folder) const;

  void clear();
  // Every node shares its best admiral with each country's fleets there
  // (shareBestAdmiral(-1) of each node), the fleets sorted to their nodes in
  // one pass.
  void shareBestAdmirals();

  // Breadth-first path from `from` to `to` for the country; `out` gets the
  // node IDs from start to target, both included.
  bool findPath(int from, int to, int country, bool friendlyPortsOnly, std::vector<int>& out);
  bool isEdgeOpen(int a, int b, int country) const;
  int findNodeIdAtHex(int column, int row) const;
  int getSeaZoneOfPort(int id) const;
  void rotateConvoyRecords();
  // "convoy_passages.csv" of a saved game: every node's convoy passages of
  // this impulse and the last (the owners follow from them). Reading
  // replaces them all; a record naming no node, no country or an impulse
  // other than 0 or 1 is skipped with a warning naming the file and line.
  std::string convoyPassagesFileText() const;
  void readConvoyPassages(std::string_view bytes, int countryCount, std::wstring_view fileName);

  // Convoy attacks (units/sea_attacks.cpp). The base per-cent chance of
  // intercepting the convoy, by the cargo it has left.
  int convoyInterceptionChance(const sConvoyResult& convoy) const;
  // The convoy of the owner passes the node: in a sea zone enemy fleets and
  // raiders there may attack it (at most once each) while it has cargo left.
  void attackConvoyInZone(int owner, int nodeId, sConvoyResult& convoy, bool lastNode);

  // Every node for the viewer (naval_visibility.cpp).
  void calcNavalVisibility(int viewer, bool update);

  std::size_t size() const { return nodes_.size(); }
  bool isValidId(int id) const { return id >= 1 && static_cast<std::size_t>(id) <= nodes_.size(); }
  // The node of an ID (1-based); callers check the ID first.
  sWezelGrafuMorz& node(int id) { return nodes_[static_cast<std::size_t>(id - 1)]; }
  const sWezelGrafuMorz& node(int id) const { return nodes_[static_cast<std::size_t>(id - 1)]; }
  std::vector<sWezelGrafuMorz>& nodes() { return nodes_; }
  const std::vector<sWezelGrafuMorz>& nodes() const { return nodes_; }

  // Adds a node with the next ID (tests and tools; the loader does the same).
  sWezelGrafuMorz& addNode(sWezelGrafuMorz node);
  // Adds a directed edge; false (and a log line) when an edge a -> b exists.
  bool addEdge(int from, const sSeaEdge& edge);

  int viewingCountry() const { return viewingCountry_; }
  void setViewingCountry(int country) { viewingCountry_ = country; }
  cMap* map() const { return map_; }
  void setMap(cMap* map) { map_ = map; }

 private:
  friend class cSeaReach;
  bool isGateOpen(const sSeaEdge& edge, int country) const;
  void relink();
  // The end of the nodes' read: refuses the load when a port city has no
  // port on its hex, naming the line of the node that most likely lost it
  // (`nodeLines`: each node's line; `skippedLine`: a line of `skippedFields`
  // fields skipped after the last node, or 0).
  void refuseLostPorts(const cMap& map, const std::vector<cCity*>& cities, const std::vector<int>& nodeLines,
                       int skippedLine, int skippedFields) const;
  // findPath's breadth-first search from `from` under a new mark; returns
  // the last node it expanded.
  int searchFrom(int from, int country, bool friendlyPortsOnly);
  // findPath's log line on the last node expanded by the latest search.
  void lastExpandedLine(int last, int country, std::wstring& line) const;

  std::vector<sWezelGrafuMorz> nodes_;
  std::uint32_t searchMark_ = 0;  // findPath's latest search; nodes marked 0 were never reached
  int viewingCountry_ = 0;
  cMap* map_ = nullptr;
};

// Many findPath questions from one start, answered by a single search: each
// reaches(to) writes findPath's log lines for that destination and returns
// what findPath would. The answers hold only while nothing the search reads
// (the gates, the ports' controllers, the relations) changes: make one for a
// walk of destinations in which nothing moves, and a new one after a change.
class cSeaReach {
 public:
  cSeaReach(cSeaGraph& graph, int from, int country, bool friendlyPortsOnly);
  // A port whose one edge leads, open, to a sea zone and which the country
  // may not enter is searched as that zone is, with the port put first: the
  // zone, or 0 for any other start. (Friendly ports only, a country from 1.)
  static int onlyZoneOf(const cSeaGraph& graph, int port, int country);
  // The reach from such a port, made from the reach from its zone: the same
  // answers and log lines as a reach from the port.
  cSeaReach(const cSeaReach& zoneReach, int port);
  bool reaches(int to) const { return pathLength(to) != 0; }
  // The node count of the path findPath would give, 0 when it finds none.
  int pathLength(int to) const;

 private:
  const cSeaGraph& graph_;
  int from_;
  std::vector<std::int32_t> lengths_;  // by node ID, 0: not reached; empty when `from` is no node
  std::wstring lastLine_;
  bool hasLastLine_ = false;
};

// Hops from `start` to the nearest friendly port over the first `nodeCount`
// nodes of the graph; -1 when none.
int seaHopsToFriendlyPort(const cSeaGraph& graph, int start, int country, int nodeCount);

namespace vsk {
// While on (the default), a port lists only the viewing country's own ships
// for drawing; reconnaissance switches it off while it recomputes visibility.
extern std::atomic<bool> hideForeignShipsInPorts;
}  // namespace vsk
