#include "world/city_graph.h"

#include <algorithm>
#include <string_view>
#include <vector>

#include "core/fatal.h"
#include "core/format.h"
#include "core/log_limit.h"
#include "core/numbers.h"
#include "core/paths.h"
#include "core/text.h"
#include "core/textbase.h"
#include "world/city.h"
#include "world/country/country.h"
#include "world/line_reader.h"
#include "world/map.h"
#include "world/world_host.h"

namespace {

// The longest line of cities_diagram.csv read: a connection is five numbers.
constexpr std::size_t kMaxDiagramLine = 499;

// The text of a key in the text base; the English sentence where the text
// base has none (a tool without the string base), never the bare key.
std::wstring graphText(const char* key, const wchar_t* english) {
  const wchar_t* text = textBase().findText(key);
  return text ? text : english;
}

// A city whose controller is the country or one of its allies.
bool isHeldByFriend(const cCity& city, int country) {
  const int controller = city.getControllerId();
  if (controller == 0) return false;
  if (controller == country) return true;
  const cCountry* c = countryById(controller);
  return c && c->isAlliedWith(country);
}

// The city on the hex; outside the map the hex at (0, 0) answers.
const cCity* cityAt(const cMap& map, int column, int row) {
  const cHex* h = map.getHex(column, row);
  return h ? h->city : nullptr;
}

// The ';'-separated fields of a line without the blanks around them; empty
// fields after the last one that holds text (a trailing ';') are dropped.
std::vector<std::string_view> diagramFields(std::string_view line) {
  std::vector<std::string_view> out;
  std::size_t start = 0;
  for (;;) {
    const std::size_t end = line.find(';', start);
    std::string_view field = line.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start);
    const std::size_t first = field.find_first_not_of(" \t\r\n");
    field = first == std::string_view::npos ? std::string_view() : field.substr(first, field.find_last_not_of(" \t\r\n") - first + 1);
    out.push_back(field);
    if (end == std::string_view::npos) break;
    start = end + 1;
  }
  while (out.size() > 1 && out.back().empty()) out.pop_back();
  return out;
}

}  // namespace

void cCityGraph::clear() {
  cityIndex_.clear();
  nodes_.clear();
}

void cCityGraph::build(const std::vector<cCity*>& cities) {
  nodes_.reserve(nodes_.size() + cities.size());
  for (cCity* city : cities) {
    const int index = static_cast<int>(nodes_.size());
    sCityGraphNode node;
    node.city = city;
    nodes_.push_back(std::move(node));
    cityIndex_.emplace_back(index, city);
    if (city) city->graphNodeIndex = index;
  }
}

int cCityGraph::nodeOf(const cCity* city) const {
  // The city's own record of its node is its latest entry: every entry made
  // sets it (a record left from an earlier graph names another city's entry).
  if (city && city->graphNodeIndex >= 0 && static_cast<std::size_t>(city->graphNodeIndex) < cityIndex_.size()) {
    const auto& [index, entered] = cityIndex_[static_cast<std::size_t>(city->graphNodeIndex)];
    if (entered == city && index == city->graphNodeIndex) return index;
  }
  for (auto it = cityIndex_.rbegin(); it != cityIndex_.rend(); ++it)
    if (it->second == city) return it->first;
  return -1;
}

void cCityGraph::loadCitiesDiagram(const std::wstring& pathPattern) {
  cMap* map = currentMap();
  if (!map) {
    const std::wstring text = graphText("error_while_reading_cities_diagram._cannot_retrieve_map_pointer._end.",
                                        L"Error while reading cities_diagram.csv: the map is not loaded yet.");
    vsk::fatalError(text, 1);
  }
  readCitiesDiagramFile(vsk::fsPath(vsk::toNativePath(vsk::fillPathPattern(pathPattern, L"cities_diagram.csv"))),
                        *map);
}

void cCityGraph::readCitiesDiagramFile(const std::filesystem::path& path, cMap& map) {
  vsk::logLine(L"Opening the cities diagram " + vsk::shownPath(path));
  std::string bytes;
  if (!vsk::readWholeFile(path, bytes)) {
    clear();
    vsk::fatalCannotOpen(path);
  }

  vsk::cLineReader lines(bytes, kMaxDiagramLine);
  std::string line;
  int connections = 0;
  vsk::LogLimit said(L"cities_diagram.csv");
  while (lines.next(line)) {
    // The last line counts too when the file does not end with a line end.
    if (line.empty() || line[0] == '#') continue;
    if (lines.cut())
      vsk::fatalError(vsk::format("ERROR: cities_diagram.csv line %i is longer than %zu characters, which no connection "
                                  "is",
                                  lines.lineNumber(), kMaxDiagramLine),
                      1);
    if (line.size() <= 2) {
      // Too short for a connection: a blank line passes, anything else is said.
      if (line.find_first_not_of(" \t\r\n") != std::string::npos && said.admit("a line too short"))
        vsk::logFormat("WARNING: cities_diagram.csv line %i: %s is too short to be a connection; skipped",
                                 lines.lineNumber(), vsk::quotedField(vsk::fromUtf8(std::string_view(line).substr(0, line.find_first_of("\r\n")))));
      continue;
    }
    // Every field is one whole number: trailing text ends the load.
    const std::vector<std::string_view> fields = diagramFields(line);
    if (fields.size() < 5)
      vsk::fatalError(vsk::format("ERROR: cities_diagram.csv line %i: fewer than 5 fields, a connection needs 5",
                                  lines.lineNumber()),
                      1);
    if (fields.size() > 5)
      vsk::fatalError(vsk::format("ERROR: cities_diagram.csv line %i has %i fields, 5 expected", lines.lineNumber(),
                                  static_cast<int>(fields.size())),
                      1);
    const vsk::NumberReader numbers("cities_diagram.csv", lines.lineNumber());
    static const char* const kFieldNames[4] = {"City 1 X", "City 1 Y", "City 2 X", "City 2 Y"};
    int v[5] = {};
    for (int i = 0; i < 4; ++i) v[i] = numbers.anyInt(fields[static_cast<std::size_t>(i)], kFieldNames[i]);
    v[4] = static_cast<int>(numbers.integer(fields[4], "Connection type", 0, 1));
    const cCity* city1 = cityAt(map, v[0], v[1]);
    const cCity* city2 = city1 ? cityAt(map, v[2], v[3]) : nullptr;
    if (!city1 || !city2) {
      vsk::fatalError(
          vsk::format(graphText("critical_error_at_line_%i._no_city_at_given_coordinates",
                                L"Critical error in cities_diagram.csv at line %i: there is no city at the given "
                                L"coordinates."), lines.lineNumber()), 1);
    }
    const int target = nodeOf(city2);
    if (target < 0) {
      vsk::fatalError(vsk::format(graphText("critical_error._cannot_find_node_index_for_city_%s_(line_%i)",
                                          L"Critical error in cities_diagram.csv: the city %s has no node in the "
                                          L"cities graph (line %i)."),
                                  city2->getName(), lines.lineNumber()),
                      1);
    }
    for (auto& node : nodes_)
      if (node.city == city1) node.edges.push_back({target, v[4]});
    ++connections;
  }
  // Cities without a single connection cannot supply or move by rail: the
  // diagram was lost, not left out on purpose.
  if (connections == 0 && nodes_.size() >= 2)
    vsk::fatalError(vsk::format("ERROR: cities_diagram.csv holds no connection between the map's %i cities",
                                static_cast<int>(nodes_.size())),
                    1);
}

std::string cCityGraph::citiesDiagramFileText() const {
  std::string text = "# City 1 X coord.;City 1 Y coord.;City 2 X coord.;City 2 Y coord.;Connection type (0-land 1-sea)\r\n";
  for (const auto& node : nodes_) {
    if (!node.city) continue;
    for (const auto& e : node.edges) {
      const cCity* to = nodes_[static_cast<std::size_t>(e.target)].city;
      if (!to) continue;
      text += vsk::toUtf8(vsk::format("%i;%i;%i;%i;%i", node.city->x, node.city->y, to->x, to->y, e.type));
      text += "\r\n";
    }
  }
  return text;
}

void cCityGraph::writeCitiesDiagram(const std::filesystem::path& folder) const {
  const std::filesystem::path path = folder / "cities_diagram.csv";
  vsk::logLine(L"Opening file for writing...");
  vsk::logLine(vsk::shownPath(path));
  if (!vsk::writeWholeFile(path, citiesDiagramFileText())) {
    vsk::fatalError(L"Error opening file for writing", 1);
  }
  vsk::logLine(L"File opened OK");
}

bool cCityGraph::mayConnect(const cCity& from, const cCity& to) const {
  const int start = from.graphNodeIndex;
  const int goal = to.graphNodeIndex;
  const int n = static_cast<int>(nodes_.size());
  if (start < 0 || start >= n || goal < 0 || goal >= n) return false;
  const auto g = static_cast<std::size_t>(goal);
  return !(g < from.landHops.size() && from.landHops[g] == -1);
}

bool cCityGraph::findPath(const cCity* from, const cCity* to, int country, std::vector<cCity*>& out) {
  if (!from || !to) return false;
  out.clear();

  if (!mayConnect(*from, *to)) return false;
  const int start = from->graphNodeIndex;
  if (!isHeldByFriend(*from, country)) return false;

  // A new stamp marks nothing seen; when the stamps wrap round, every old
  // mark is wiped.
  if (seenStamp_.size() != nodes_.size() || ++stamp_ == 0) {
    seenStamp_.assign(nodes_.size(), 0);
    friendStamp_.assign(nodes_.size(), 0);
    friendHeld_.assign(nodes_.size(), 0);
    stamp_ = 1;
  }
  const std::uint32_t stamp = stamp_;
  // Nothing changes hands during the search: a city's answer holds for it
  // (a country below 1 is asked each time, as each asking logs its error).
  const auto heldByFriend = [&](std::size_t node) {
    if (country < 1) return isHeldByFriend(*nodes_[node].city, country);
    if (friendStamp_[node] != stamp) {
      friendStamp_[node] = stamp;
      friendHeld_[node] = isHeldByFriend(*nodes_[node].city, country) ? 1 : 0;
    }
    return friendHeld_[node] != 0;
  };

  std::vector<std::pair<int, int>>& queue = pathQueue_;
  queue.clear();
  seenStamp_[static_cast<std::size_t>(start)] = stamp;
  queue.emplace_back(start, -1);
  for (std::size_t head = 0; head < queue.size(); ++head) {
    const sCityGraphNode& current = nodes_[static_cast<std::size_t>(queue[head].first)];
    for (const sCityGraphEdge& e : current.edges) {
      if (e.type != sCityGraphEdge::kLand) continue;
      if (e.target < 0 || e.target >= static_cast<int>(nodes_.size())) continue;
      const auto next = static_cast<std::size_t>(e.target);
      if (seenStamp_[next] == stamp || !nodes_[next].city || !heldByFriend(next)) continue;
      seenStamp_[next] = stamp;
      queue.emplace_back(e.target, static_cast<int>(head));
      if (nodes_[next].city == to) {
        for (int i = static_cast<int>(queue.size()) - 1; queue[static_cast<std::size_t>(i)].second != -1;
             i = queue[static_cast<std::size_t>(i)].second)
          out.push_back(nodes_[static_cast<std::size_t>(queue[static_cast<std::size_t>(i)].first)].city);
        std::reverse(out.begin(), out.end());
        return true;
      }
    }
  }
  return false;
}

void cCityGraph::openReachScope() {
  reachScope_ = true;
  reachable_.clear();
  reachFriendCountry_ = 0;
}

void cCityGraph::closeReachScope() {
  reachScope_ = false;
  reachable_.clear();
  reachFriendCountry_ = 0;
}

bool cCityGraph::reaches(const cCity* from, const cCity* to, int country) {
  std::vector<cCity*> path;
  if (!reachScope_ || country < 1) return findPath(from, to, country, path) && !path.empty();
  if (!from || !to) return false;
  if (!mayConnect(*from, *to)) return false;
  const int start = from->graphNodeIndex;
  const int goal = to->graphNodeIndex;
  auto [at, added] = reachable_.try_emplace({start, country});
  std::vector<std::uint8_t>& seen = at->second;
  if (added) {
    // The whole search of findPath, run to its end: every city it could
    // reach, the start itself excepted (a path never ends where it began).
    seen.assign(nodes_.size(), 0);
    // No city changes hands within the scope: whether a city is held by a
    // friend of the country is read once for all its starts.
    if (reachFriendCountry_ != country || reachFriend_.size() != nodes_.size()) {
      reachFriend_.assign(nodes_.size(), 0);
      reachFriendCountry_ = country;
    }
    const auto heldByFriend = [&](std::size_t node) {
      std::uint8_t& known = reachFriend_[node];
      if (known == 0) known = isHeldByFriend(*nodes_[node].city, country) ? 2 : 1;
      return known == 2;
    };
    if (isHeldByFriend(*from, country)) {
      std::vector<int>& queue = reachQueue_;
      queue.assign(1, start);
      const auto first = static_cast<std::size_t>(start);
      for (std::size_t head = 0; head < queue.size(); ++head)
        for (const sCityGraphEdge& e : nodes_[static_cast<std::size_t>(queue[head])].edges) {
          if (e.type != sCityGraphEdge::kLand || e.target < 0 || e.target >= static_cast<int>(nodes_.size())) continue;
          const auto next = static_cast<std::size_t>(e.target);
          if (seen[next] || next == first || !nodes_[next].city || !heldByFriend(next)) continue;
          seen[next] = 1;
          queue.push_back(e.target);
        }
    }
  }
  const bool answer = seen[static_cast<std::size_t>(goal)] != 0;
  if (reachCheck.check) {
    ++reachCheck.compared;
    const bool fresh = findPath(from, to, country, path) && !path.empty();
    if (fresh != answer) {
      ++reachCheck.differed;
      vsk::logFormat("ERROR: the cities graph's kept reach from %s to %s differs from the search's",
                     from->getName(), to->getName());
      return fresh;
    }
  }
  return answer;
}

bool cCityGraph::hasSeaLinkToFriendlyCity(int nodeIndex, int country) const {
  if (nodeIndex < 0 || nodeIndex >= static_cast<int>(nodes_.size())) return false;
  const cCountry* c = countryById(country);
  for (const sCityGraphEdge& e : nodes_[static_cast<std::size_t>(nodeIndex)].edges) {
    if (e.type != sCityGraphEdge::kSea || e.target < 0 || e.target >= static_cast<int>(nodes_.size())) continue;
    const cCity* city = nodes_[static_cast<std::size_t>(e.target)].city;
    if (!city) continue;
    const int controller = city->getControllerId();
    if (controller != 0 && (controller == country || (c && c->isAlliedWith(controller)))) return true;
  }
  return false;
}

void cCityGraph::resetNodeScores() {
  for (auto& node : nodes_) {
    node.visited = 0;
    node.ownAndAlliedLandStrength = node.ownLandStrength = node.enemyLandStrength = 0;
    node.ownAndAlliedAirCount = node.ownAirCount = node.enemyAirCount = node.ownUnitCount = 0;
    node.ownAndAlliedAirStrength = node.ownAirStrength = node.enemyAirStrength = 0;
  }
}
