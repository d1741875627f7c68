#pragma once
// The cities graph: the cities joined by the land and sea connections of
// "cities_diagram.csv". It answers whether a country can go overland from one
// city to another through cities that it or its allies hold.
//
// The search marks and the computer opponent's working values live in the
// nodes (findPath's marks in the graph): two searches, or a search and the
// opponent's scoring, must never run at the same time.
#include <cstdint>
#include <filesystem>
#include <map>
#include <string>
#include <utility>
#include <vector>

class cCity;
class cMap;

struct sCityGraphEdge {
  enum Type : std::int32_t { kLand = 0, kSea = 1 };
  std::int32_t target = 0;  // node index in the same graph
  std::int32_t type = kLand;
  bool operator==(const sCityGraphEdge&) const = default;
};

struct sCityGraphNode {
  cCity* city = nullptr;
  std::vector<sCityGraphEdge> edges;
  // The computer opponent's scratch values (cleared by resetNodeScores): the
  // visited flag of the front search, the land strengths of the units in the
  // city's area, and the air units there other than strategic bombers.
  std::uint8_t visited = 0;
  std::uint8_t searchMark = 0;
  float ownAndAlliedLandStrength = 0;
  float ownLandStrength = 0;
  float enemyLandStrength = 0;
  std::int32_t ownAndAlliedAirCount = 0;
  std::int32_t ownAirCount = 0;
  std::int32_t enemyAirCount = 0;
  std::int32_t ownUnitCount = 0;  // own land units and air units
  std::int32_t ownAndAlliedAirStrength = 0;
  std::int32_t ownAirStrength = 0;
  std::int32_t enemyAirStrength = 0;
};

class cCityGraph {
 public:
  cCityGraph() = default;

  void clear();
  // One node per city, in list order; each city learns its node index.
  void build(const std::vector<cCity*>& cities);
  // Reads "cities_diagram.csv" from the folder of the pattern (one "%s" for
  // the file name) against the game's map. Data errors are fatal.
  void loadCitiesDiagram(const std::wstring& pathPattern);
  void readCitiesDiagramFile(const std::filesystem::path& path, cMap& map);
  std::string citiesDiagramFileText() const;
  void writeCitiesDiagram(const std::filesystem::path& folder) const;

  // Overland path from `from` to `to` through cities held by the country or
  // its allies; `out` gets the cities after the start up to `to`.
  bool findPath(const cCity* from, const cCity* to, int country, std::vector<cCity*>& out);
  // Whether findPath finds a path. Within a reach scope (opened by a caller
  // under which no city changes hands and no alliance changes) each start's
  // reachable cities are worked out once for the country; outside one, or
  // for a country below 1, findPath answers.
  bool reaches(const cCity* from, const cCity* to, int country);
  void openReachScope();
  void closeReachScope();
  // Opens a reach scope for its own lifetime.
  class cReachScope {
   public:
    explicit cReachScope(cCityGraph& graph) : graph_(graph) { graph_.openReachScope(); }
    ~cReachScope() { graph_.closeReachScope(); }
    cReachScope(const cReachScope&) = delete;
    cReachScope& operator=(const cReachScope&) = delete;

   private:
    cCityGraph& graph_;
  };
  // --check-caches: every answer of a reach scope is compared with findPath's.
  struct {
    bool check = false;
    long long compared = 0, differed = 0;
  } reachCheck;
  bool hasSeaLinkToFriendlyCity(int nodeIndex, int country) const;
  void resetNodeScores();

  std::vector<sCityGraphNode>& nodes() { return nodes_; }
  const std::vector<sCityGraphNode>& nodes() const { return nodes_; }
  // Node index of a city, -1 when it has none.
  int nodeOf(const cCity* city) const;

 private:
  // Both cities are nodes of the graph, and the land between them does not
  // rule a path out already (their hop table says unreachable).
  bool mayConnect(const cCity& from, const cCity& to) const;
  std::vector<sCityGraphNode> nodes_;
  std::vector<std::pair<int, cCity*>> cityIndex_;
  // findPath's scratch, kept from call to call: a node is seen in the
  // search under way when its stamp is the search's; its city's answer to
  // "held by a friend" is known when its friend stamp is.
  std::vector<std::uint32_t> seenStamp_, friendStamp_;
  std::vector<std::uint8_t> friendHeld_;
  std::vector<std::pair<int, int>> pathQueue_;  // (node, index of the entry it came from, -1 for the start)
  std::uint32_t stamp_ = 0;
  bool reachScope_ = false;
  std::map<std::pair<int, int>, std::vector<std::uint8_t>> reachable_;  // (start node, country) -> by node
  // Within a reach scope, for reachFriendCountry_: per node 0 not read yet,
  // 1 held by no friend, 2 held by a friend. The queue of reaches' search.
  std::vector<std::uint8_t> reachFriend_;
  int reachFriendCountry_ = 0;
  std::vector<int> reachQueue_;
};
