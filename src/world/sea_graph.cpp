#include "world/sea_graph.h"

#include <algorithm>
#include <array>
#include <climits>
#include <list>
#include <map>
#include <string>

#include "core/csv.h"
#include "core/fatal.h"
#include "core/format.h"
#include "core/log_limit.h"
#include "core/numbers.h"
#include "core/paths.h"
#include "core/text.h"
#include "framework/game_lock.h"
#include "units/fleet.h"
#include "units/unit.h"
#include "world/city.h"
#include "world/country/commander.h"
#include "world/country/country.h"
#include "world/country/relations.h"
#include "world/country/saved_ranges.h"
#include "world/line_reader.h"
#include "world/map.h"
#include "world/world_host.h"

namespace vsk {
std::atomic<bool> hideForeignShipsInPorts{true};
}

namespace {

// Whether `country` may pass a hex held by `controller`: the country itself or
// an ally; nobody's hex is closed.
bool isFriendlyController(int country, int controller) {
  if (controller == 0) return false;
  if (controller == country) return true;
  const cCountry* c = countryById(country);
  return c && c->isAlliedWith(controller);
}

// The controller of the hex (the hex at (0, 0) outside the map); 0 without a map.
int controllerAt(const cMap* map, int column, int row) {
  const cHex* h = map ? map->getHex(column, row) : nullptr;
  return h ? h->controller : 0;
}

bool seaGraphAtWar(int a, int b) {
  cWorldHost* host = worldHost();
  return host && host->getRelations().isAtWar(a, b);
}

// One search's verdicts on the controllers of the hexes it meets, by
// controller ID (a hex's controller is a byte): unknown until first asked.
class cControllerVerdicts {
 public:
  template <class Judge>
  bool judge(int controller, Judge&& judgeOf) {
    // An ID no hex holds is judged each time it is met.
    if (controller < 0 || controller >= kKept) return judgeOf();
    signed char& verdict = verdicts_[static_cast<std::size_t>(controller)];
    if (verdict == kUnknown) verdict = judgeOf() ? kYes : kNo;
    return verdict == kYes;
  }

 private:
  static constexpr int kKept = 256;
  static constexpr signed char kUnknown = -1, kNo = 0, kYes = 1;
  std::array<signed char, kKept> verdicts_ = makeUnknown();
  static constexpr std::array<signed char, kKept> makeUnknown() {
    std::array<signed char, kKept> all{};
    all.fill(kUnknown);
    return all;
  }
};

// sscanf("%d;%d;%d;%d") on one line: the number of integers matched.
int scanEdgeFields(std::string_view line, int out[4]) {
  std::size_t p = 0;
  for (int i = 0; i < 4; ++i) {
    if (i > 0) {
      if (p >= line.size() || line[p] != ';') return i;
      ++p;
    }
    while (p < line.size() && (line[p] == ' ' || line[p] == '\t' || line[p] == '\n' || line[p] == '\r')) ++p;
    std::size_t start = p;
    if (p < line.size() && (line[p] == '-' || line[p] == '+')) ++p;
    const std::size_t digits = p;
    while (p < line.size() && line[p] >= '0' && line[p] <= '9') ++p;
    if (p == digits) return i;
    out[i] = vsk::cAtoi(line.substr(start, p - start));
  }
  return 4;
}

}  // namespace

// ---------------------------------------------------------------------------
// Nodes

int sWezelGrafuMorz::hopsToFriendlyPort(int country) const {
  if (isPort()) return 0;
  if (!graph_) return -1;
  return seaHopsToFriendlyPort(*graph_, id, country, static_cast<int>(graph_->size()));
}

void sWezelGrafuMorz::collectFleets(std::vector<cFleet*>& out) const {
  out.clear();
  cWorldHost* host = worldHost();
  const std::list<cFleet*>* fleets = host ? host->getFleets() : nullptr;
  if (!fleets) return;
  for (cFleet* f : *fleets)
    if (f && f->seaNodeId == id) out.push_back(f);
}

bool sWezelGrafuMorz::hasCountryAtWarWith(int country) const {
  for (int owner : convoyOwnersLastImpulse)
    if (seaGraphAtWar(country, owner)) return true;
  return false;
}

void sWezelGrafuMorz::addConvoyPassage(int owner, int departure, int destination) {
  convoyOwnersThisImpulse.insert(owner);
  convoyPassagesThisImpulse.push_back({owner, departure, destination});
}

void sWezelGrafuMorz::rotateConvoyPassages() {
  convoyOwnersLastImpulse = convoyOwnersThisImpulse;
  convoyPassagesLastImpulse = convoyPassagesThisImpulse;
  convoyOwnersThisImpulse.clear();
  convoyPassagesThisImpulse.clear();
}

void sWezelGrafuMorz::shareBestAdmiral(int country) {
  std::vector<cFleet*> fleets;
  collectFleets(fleets);
  shareBestAdmiral(country, fleets);
}

void sWezelGrafuMorz::shareBestAdmiral(int country, const std::vector<cFleet*>& fleets) {
  if (country < 1) {
    std::set<int> countries;
    // A fleet without a valid country would bring the call back here forever.
    for (const cFleet* f : fleets)
      if (f->countryId >= 1) countries.insert(f->countryId);
    for (int c : countries) shareBestAdmiral(c, fleets);
    return;
  }
  const cCommander* best = nullptr;
  for (const cFleet* f : fleets) {
    if (f->countryId != country) continue;
    for (const cJednostkaMorska* ship : f->units)
      if (ship && ship->commander && (!best || ship->commander->skill > best->skill)) best = ship->commander;
  }
  const int bestId = best ? best->id : -1;
  for (const cFleet* f : fleets) {
    if (f->countryId != country) continue;
    for (cJednostkaMorska* ship : f->units)
      if (ship && !ship->commander) ship->commanderInRangeId = bestId;
  }
}

// ---------------------------------------------------------------------------
// The graph

void cSeaGraph::clear() {
  nodes_.clear();
  nodes_.shrink_to_fit();
  viewingCountry_ = 0;
  map_ = nullptr;
}

void cSeaGraph::shareBestAdmirals() {
  // Sharing changes no fleet's place: each node's fleets are those of the
  // game's list with its ID, in the list's order.
  std::map<int, std::vector<cFleet*>> fleetsAt;
  if (cWorldHost* host = worldHost())
    if (const std::list<cFleet*>* fleets = host->getFleets())
      for (cFleet* f : *fleets)
        if (f) fleetsAt[f->seaNodeId].push_back(f);
  static const std::vector<cFleet*> kNone;
  for (sWezelGrafuMorz& n : nodes_) {
    const auto at = fleetsAt.find(n.id);
    n.shareBestAdmiral(-1, at == fleetsAt.end() ? kNone : at->second);
  }
}

void cSeaGraph::relink() {
  for (auto& n : nodes_) n.graph_ = this;
}

sWezelGrafuMorz& cSeaGraph::addNode(sWezelGrafuMorz node) {
  node.id = static_cast<std::int32_t>(nodes_.size() + 1);
  const bool grows = nodes_.size() == nodes_.capacity();
  nodes_.push_back(std::move(node));
  if (grows) relink();
  nodes_.back().graph_ = this;
  return nodes_.back();
}

bool cSeaGraph::addEdge(int from, const sSeaEdge& edge) {
  if (!isValidId(from) || !isValidId(edge.to)) return false;
  sWezelGrafuMorz& a = node(from);
  for (const sSeaEdge& e : a.edges) {
    if (e.to == edge.to) {
      vsk::logFormat("ERROR: invalid entry in sea_edges.csv, edge entry %d-%d (%s-%s) is duplicated", from,
                     edge.to, a.name, node(edge.to).name);
      return false;
    }
  }
  a.edges.push_back(edge);
  return true;
}

void cSeaGraph::loadSeaNodes(const std::wstring& pathPattern, cMap& map, const std::vector<cCity*>& cities) {
  readSeaNodesFile(vsk::fsPath(vsk::toNativePath(vsk::fillPathPattern(pathPattern, L"sea_nodes.csv"))), map,
                   cities);
}

void cSeaGraph::readSeaNodesFile(const std::filesystem::path& path, cMap& map, const std::vector<cCity*>& cities) {
  vsk::logLine(L"Opening the sea nodes file " + vsk::shownPath(path));
  cCsvReader reader;
  if (!reader.openPath(path)) {
    clear();
    vsk::fatalCannotOpen(path);
  }

  nodes_.clear();
  nodes_.reserve(kReservedNodes);
  map_ = &map;
  int position = 0;
  vsk::LogLimit lines(L"sea_nodes.csv");
  // The line of each node, by ID - 1, and the first line skipped since the
  // last node read: a refusal that follows from a skipped or a misplaced
  // node names its line.
  std::vector<int> nodeLines;
  int skippedLine = 0, skippedFields = 0;
  while (!reader.isAtEnd()) {
    if (const int count = reader.readRecord(false); count < 10) {
      if (count == 0) continue;
      if (skippedLine == 0) skippedLine = reader.linesRead, skippedFields = count;
      if (lines.admit("too few fields"))
        vsk::logFormat("WARNING: sea_nodes.csv line %i has %i fields, 10 expected; skipped",
                                 int{reader.linesRead}, count);
      continue;
    }
    if (reader.malformedText)
      vsk::fatalError(
          vsk::format(L"ERROR: sea_nodes.csv line %i: a field is not valid UTF-8 text", int{reader.linesRead}), 1);
    const auto& f = reader.fields;
    ++position;
    sWezelGrafuMorz n;
    const vsk::NumberReader numbers("sea_nodes.csv", reader.linesRead);
    n.id = numbers.anyInt(f[0], "ID");
    if (n.id != position) {
      // A node out of place would make every ID name the wrong node. A
      // skipped line before it most likely held the node that is missing.
      if (skippedLine)
        vsk::fatalError(vsk::format("ERROR: sea_nodes.csv line %i has %i fields, 10 expected: skipped, it leaves "
                                    "sea node %i out (line %i has ID=%i)",
                                    skippedLine, skippedFields, position, int{reader.linesRead}, n.id),
                        1);
      vsk::fatalError(vsk::format("ERROR: sea_nodes.csv line %i: sea node %i has ID=%i (should be equal!)",
                                  int{reader.linesRead}, position, n.id),
                      1);
    }
    n.name = vsk::nameWithin(f[1], sWezelGrafuMorz::kMaxNameLength, reader.linesRead, lines);
    // A size picks the port's marker and the ships it takes, and 0 makes a
    // sea zone: one beyond the range ends the load.
    const auto size = [&](std::size_t col, const sSavedRange& range) {
      return static_cast<int>(numbers.integer(f[col], range.field, range.lowest(), range.highest()));
    };
    n.sizeMax = size(2, saved_range::kPortSizeMax);
    n.sizeCurrent = std::min(size(3, saved_range::kPortSizeCurrent), n.sizeMax);
    n.mainX = numbers.anyInt(f[4], "Main X");
    n.mainY = numbers.anyInt(f[5], "Main Y");
    n.playerUnitX = numbers.anyInt(f[6], "Player unit X");
    n.playerUnitY = numbers.anyInt(f[7], "Player unit Y");
    n.enemyUnitX = numbers.anyInt(f[8], "Enemy unit X");
    n.enemyUnitY = numbers.anyInt(f[9], "Enemy unit Y");
    if (n.name == L"-" && map.isInside(n.mainX, n.mainY)) {
      if (const cCity* city = map.getHex(n.mainX, n.mainY)->city)
        n.name = city->getName().substr(0, sWezelGrafuMorz::kMaxNameLength);
    }
    n.kind = n.sizeCurrent == 0 ? sWezelGrafuMorz::kSeaZone : sWezelGrafuMorz::kPort;

    const auto id = static_cast<std::uint16_t>(n.id);
    if (map.isInside(n.mainX, n.mainY))
      map.getHex(n.mainX, n.mainY)->seaNodeMarker = id;
    else
      vsk::logFormat("WARNING. Main hex for sea node %s (ID=%i) is placed outside the map!", n.name, n.id);
    if (map.isInside(n.playerUnitX, n.playerUnitY)) {
      cHex* h = map.getHex(n.playerUnitX, n.playerUnitY);
      h->seaNodeMarker = id;
      if (n.isPort()) h->seaNodeId = id;
    } else {
      vsk::logLine(
          vsk::format("WARNING. Player unit in sea node %s (ID=%i) is placed outside the map!", n.name, n.id));
    }
    if (map.isInside(n.enemyUnitX, n.enemyUnitY)) {
      cHex* h = map.getHex(n.enemyUnitX, n.enemyUnitY);
      h->seaNodeMarker = id;
      if (n.isPort()) h->seaNodeId = id;
    } else {
      vsk::logLine(
          vsk::format("WARNING. Enemy unit in sea node %s (ID=%i) is placed outside the map!", n.name, n.id));
    }
    nodes_.push_back(std::move(n));
    nodeLines.push_back(reader.linesRead);
    skippedLine = 0;
  }
  relink();
  // The ports' hexes took their node's ID above, after the map file built
  // its index of coastal hexes: build it again from what they hold now.
  map.buildCoastalIndex();

  refuseLostPorts(map, cities, nodeLines, skippedLine, skippedFields);
}

void cSeaGraph::refuseLostPorts(const cMap& map, const std::vector<cCity*>& cities, const std::vector<int>& nodeLines,
                                int skippedLine, int skippedFields) const {
  // A port city's node is the port standing on its hex (the convoys and the
  // city's own port take it so).
  int missing = 0;
  const cCity* first = nullptr;
  for (const cCity* city : cities) {
    if (!city || !city->isPort()) continue;
    const int id = findNodeIdAtHex(city->x, city->y);
    if (id < 1 || !node(id).isPort()) {
      vsk::logLine(
          vsk::format("ERROR. There is no sea node for port city %s (%i, %i)", city->getName(), city->x, city->y));
      if (missing++ == 0) first = city;
    }
  }
  if (!first) return;
  const auto lineOf = [&](int id) { return nodeLines[static_cast<std::size_t>(id - 1)]; };
  const std::wstring lost = vsk::format(L"port cities without a sea node: %i, the first %s (%i, %i)", missing,
                                        first->getName(), first->x, first->y);
  // A sea zone on the port city's hex: its size made it one.
  if (const int id = findNodeIdAtHex(first->x, first->y); id >= 1)
    vsk::fatalError(vsk::format(L"ERROR: sea_nodes.csv line %i: sea node %i on the hex of port city %s (%i, %i) is "
                                L"a sea zone (Size max %i, Size current %i); %s",
                                lineOf(id), id, first->getName(), first->x, first->y, node(id).sizeMax,
                                node(id).sizeCurrent, lost),
                    1);
  // Else a port astray most likely lost it: one of the city's name first,
  // then a line skipped after the last node, then a port on no port city's
  // hex or behind another node on its hex, then one on a port city of another
  // name (an event may have made a port's city another kind).
  const std::wstring lostName = first->getName().substr(0, sWezelGrafuMorz::kMaxNameLength);
  const sWezelGrafuMorz* astray = nullptr;
  int astrayRank = 0;
  for (const sWezelGrafuMorz& n : nodes_) {
    if (!n.isPort()) continue;
    const cCity* city = map.isInside(n.mainX, n.mainY) ? map.getHex(n.mainX, n.mainY)->city : nullptr;
    const bool own = city && city->isPort() && findNodeIdAtHex(n.mainX, n.mainY) == n.id;
    const bool named = own && city->getName().substr(0, sWezelGrafuMorz::kMaxNameLength) == n.name;
    const int rank = own && named ? 0 : n.name == lostName ? 3 : !own ? 2 : 1;
    if (rank > astrayRank) astray = &n, astrayRank = rank;
  }
  if (skippedLine && astrayRank < 3)
    vsk::fatalError(vsk::format(L"ERROR: sea_nodes.csv line %i has %i fields, 10 expected: skipped, it leaves %s",
                                skippedLine, skippedFields, lost),
                    1);
  if (astray)
    vsk::fatalError(vsk::format(L"ERROR: sea_nodes.csv line %i: port %s (ID=%i) at (%i, %i) stands on no port city "
                                L"of its own; %s",
                                lineOf(astray->id), astray->name, astray->id, astray->mainX, astray->mainY, lost),
                    1);
  vsk::fatalError(L"ERROR: sea_nodes.csv: " + lost, 1);
}

void cSeaGraph::loadSeaEdges(const std::wstring& scenarioName) {
  // The scenario name comes from the loaded folder's "Info.ini": a saved game
  // from someone else must not lead the reader out of "data\scenarios".
  if (!vsk::checkSafeName(scenarioName, "scenario name"))
    vsk::fatalError(L"ERROR: Info.ini names an unusable scenario \"" + scenarioName + L"\": no sea_edges.csv", 1);
  readSeaEdgesFile(vsk::fsPath(L"data") / "scenarios" / vsk::fsPath(scenarioName) / "sea_edges.csv");
}

void cSeaGraph::readSeaEdgesFile(const std::filesystem::path& path) {
  vsk::logLine(L"Opening the sea edges file " + vsk::shownPath(path));
  std::string bytes;
  if (!vsk::readWholeFile(path, bytes)) vsk::fatalCannotOpen(path);

  vsk::cLineReader lines(bytes);
  std::string line;
  int edges = 0;
  while (lines.next(line)) {
    if (line.empty() || line[0] == '#' || line.size() <= 5) continue;
    if (lines.cut()) {
      vsk::logFormat("ERROR: invalid entry in sea_edges.csv at line %i: longer than any edge, skipped",
                     lines.lineNumber());
      continue;
    }
    int v[4] = {0, 0, -1, -1};
    if (scanEdgeFields(line, v) < 4) {
      vsk::logFormat("ERROR: invalid entry in sea_edges.csv at line %i: fewer than 4 fields, skipped",
                     lines.lineNumber());
      continue;
    }
    if (!isValidId(v[0]) || !isValidId(v[1])) {
      vsk::logFormat("ERROR: invalid entry in sea_edges.csv at line %i: edge %d-%d names no sea node "
                     "(1 to %i), skipped",
                     lines.lineNumber(), v[0], v[1], static_cast<int>(nodes_.size()));
      continue;
    }
    if (v[0] == v[1]) {
      vsk::logFormat("ERROR: invalid entry in sea_edges.csv at line %i: edge %d-%d leads back to its node, "
                     "skipped",
                     lines.lineNumber(), v[0], v[1]);
      continue;
    }
    if (v[2] != -1 && map_ && !map_->isInside(v[2], v[3])) {
      vsk::logFormat("ERROR: invalid entry in sea_edges.csv at line %i: the gate (%d, %d) of edge %d-%d is "
                     "outside the map, skipped",
                     lines.lineNumber(), v[2], v[3], v[0], v[1]);
      continue;
    }
    if (addEdge(v[0], sSeaEdge{v[1], v[2], v[3]})) ++edges;
  }
  if (edges == 0 && nodes_.size() > 1)
    vsk::fatalError(vsk::format(L"ERROR: sea_edges.csv holds no edge between the %i sea nodes",
                                static_cast<int>(nodes_.size())),
                    1);
}

std::string cSeaGraph::seaNodesFileText() const {
  std::wstring text =
      L"#ID;Name (seas only);Size max (0-sea / 1 to 9-port);Size current;Hex X (city hex X for ports);Hex Y (city hex Y "
      L"for ports);Player unit hex X;Player unit hex Y;Enemy unit hex X;Enemy unit hex Y";
  for (const auto& n : nodes_) {
    text += L"\r\n";
    text += vsk::format("%i;%s;%i;%i;%i;%i;%i;%i;%i;%i;", n.id, n.name, n.sizeMax, n.sizeCurrent, n.mainX, n.mainY,
                        n.playerUnitX, n.playerUnitY, n.enemyUnitX, n.enemyUnitY);
  }
  return vsk::toUtf8(text);
}

void cSeaGraph::writeSeaNodes(const std::filesystem::path& folder) const {
  const std::filesystem::path path = folder / "sea_nodes.csv";
  vsk::logLine(L"Opening file for writing...");
  vsk::logLine(vsk::shownPath(path));
  if (!vsk::writeWholeFile(path, seaNodesFileText())) {
    vsk::fatalError(L"Error opening file for writing", 1);
  }
  vsk::logLine(L"File opened OK");
}

bool cSeaGraph::isGateOpen(const sSeaEdge& edge, int country) const {
  if (!edge.hasGate()) return true;
  return isFriendlyController(country, controllerAt(map_, edge.gateX, edge.gateY));
}

int cSeaGraph::searchFrom(int from, int country, bool friendlyPortsOnly) {
  // A new mark for this search: the nodes reached by an earlier one carry an
  // older mark and count as unreached. Only when the mark wraps round are
  // the old marks cleared.
  if (++searchMark_ == 0) {
    for (auto& n : nodes_) n.searchMark = 0;
    searchMark_ = 1;
  }
  const std::uint32_t mark = searchMark_;

  // The queue holds each node at most once, so a vector with a read index is
  // all it needs.
  thread_local std::vector<int> queue;
  queue.clear();
  queue.reserve(nodes_.size());
  // Whether a gate or a port lets the country through follows from the
  // hex's controller alone, and no controller or relation changes during a
  // search: each controller is judged once. A country below 1 is judged at
  // every hex, as the alliance test logs each such question.
  cControllerVerdicts gates, ports;
  const bool judgedOnce = country >= 1;
  const auto gateOpen = [&](const sSeaEdge& e) {
    if (!e.hasGate()) return true;
    const int controller = controllerAt(map_, e.gateX, e.gateY);
    if (!judgedOnce) return isFriendlyController(country, controller);
    return gates.judge(controller, [&] { return isFriendlyController(country, controller); });
  };
  const auto portClosed = [&](const cHex& port) {
    const auto closed = [&] {
      return friendlyPortsOnly ? !port.isControlledByFriendOf(country) : seaGraphAtWar(country, port.controller);
    };
    return judgedOnce ? ports.judge(port.controller, closed) : closed();
  };
  node(from).searchDistance = 0;
  node(from).searchPredecessor = 0;
  node(from).searchMark = mark;
  queue.push_back(from);
  int last = 0;
  for (std::size_t head = 0; head < queue.size(); ++head) {
    const int currentId = queue[head];
    const sWezelGrafuMorz& current = node(currentId);
    last = currentId;
    for (const sSeaEdge& e : current.edges) {
      if (!gateOpen(e)) continue;
      sWezelGrafuMorz& next = node(e.to);
      if (next.searchMark == mark) continue;
      if (next.isPort()) {
        const cHex* port = map_ ? map_->getHex(next.mainX, next.mainY) : nullptr;
        if (!port || portClosed(*port)) continue;
      } else if (!next.isSeaZone()) {
        continue;
      }
      next.searchDistance = current.searchDistance + 1;
      next.searchPredecessor = currentId;
      next.searchMark = mark;
      queue.push_back(e.to);
    }
  }
  return last;
}

void cSeaGraph::lastExpandedLine(int last, int country, std::wstring& line) const {
  // The neighbours of the last node expanded, "+" after those it entered:
  // " <last> ( | <name>+ | <name>)".
  const sWezelGrafuMorz& lastNode = node(last);
  line.assign(L" ").append(lastNode.name).append(L" (");
  for (const sSeaEdge& e : lastNode.edges) {
    if (!isGateOpen(e, country)) continue;
    const sWezelGrafuMorz& next = node(e.to);
    line.append(L" | ").append(next.name);
    if (next.searchMark == searchMark_ && next.searchPredecessor == last) line.push_back(L'+');
  }
  line.push_back(L')');
}

bool cSeaGraph::findPath(int from, int to, int country, bool friendlyPortsOnly, std::vector<int>& out) {
  out.clear();
  if (!isValidId(from) || !isValidId(to)) return false;
  vsk::logFormatted("SCIEZKA: Wyznaczanie sciezki miedzy %s a %s", node(from).name, node(to).name);
  const int last = searchFrom(from, country, friendlyPortsOnly);
  // The last line is put together only for a log that keeps it.
  if (vsk::logKeepsLines()) {
    thread_local std::wstring line;
    lastExpandedLine(last, country, line);
    vsk::logLine(line);
  }
  if (node(to).searchMark != searchMark_) return false;
  for (int id = to; id != 0; id = node(id).searchPredecessor) out.push_back(id);
  std::reverse(out.begin(), out.end());
  return true;
}

cSeaReach::cSeaReach(cSeaGraph& graph, int from, int country, bool friendlyPortsOnly)
    : graph_(graph), from_(from) {
  if (!graph.isValidId(from)) return;
  const int last = graph.searchFrom(from, country, friendlyPortsOnly);
  // A path holds its start, so a reached node's length is its distance + 1.
  lengths_.assign(graph.size() + 1, 0);
  for (std::size_t i = 0; i < graph.size(); ++i) {
    const sWezelGrafuMorz& n = graph.nodes()[i];
    if (n.searchMark == graph.searchMark_) lengths_[i + 1] = n.searchDistance + 1;
  }
  if (vsk::logKeepsLines()) {
    graph.lastExpandedLine(last, country, lastLine_);
    hasLastLine_ = true;
  }
}

int cSeaReach::onlyZoneOf(const cSeaGraph& graph, int port, int country) {
  if (country < 1 || !graph.isValidId(port)) return 0;
  const sWezelGrafuMorz& start = graph.node(port);
  if (!start.isPort() || start.edges.size() != 1) return 0;
  const sSeaEdge& out = start.edges.front();
  if (!graph.isValidId(out.to) || !graph.node(out.to).isSeaZone() || !graph.isGateOpen(out, country)) return 0;
  // A search from the zone must never come back into the port.
  const cHex* hex = graph.map_ ? graph.map_->getHex(start.mainX, start.mainY) : nullptr;
  if (hex && hex->isControlledByFriendOf(country)) return 0;
  return out.to;
}

cSeaReach::cSeaReach(const cSeaReach& zoneReach, int port)
    : graph_(zoneReach.graph_),
      from_(port),
      lengths_(zoneReach.lengths_),
      lastLine_(zoneReach.lastLine_),
      hasLastLine_(zoneReach.hasLastLine_) {
  // The port's search takes the port first, then the zone's search in its
  // order: one more node on every path, and the same last node expanded.
  if (lengths_.empty() || static_cast<std::size_t>(port) >= lengths_.size()) {
    lengths_.clear();
    return;
  }
  for (std::int32_t& length : lengths_)
    if (length > 0) ++length;
  lengths_[static_cast<std::size_t>(port)] = 1;
}

int cSeaReach::pathLength(int to) const {
  if (lengths_.empty() || !graph_.isValidId(to) || static_cast<std::size_t>(to) >= lengths_.size()) return 0;
  vsk::logFormatted("SCIEZKA: Wyznaczanie sciezki miedzy %s a %s", graph_.node(from_).name, graph_.node(to).name);
  if (hasLastLine_ && vsk::logKeepsLines()) vsk::logLine(lastLine_);
  return lengths_[static_cast<std::size_t>(to)];
}

int seaHopsToFriendlyPort(const cSeaGraph& graph, int start, int country, int nodeCount) {
  const int n = std::min(nodeCount, static_cast<int>(graph.size()));
  if (start < 1 || start > n) return -1;
  const cMap* map = graph.map();
  // A breadth-first search takes the nodes in order of their hops, so the
  // first friendly port it takes is the nearest.
  std::vector<int> distance(static_cast<std::size_t>(n) + 1, INT_MAX);
  std::vector<int> queue;
  queue.reserve(static_cast<std::size_t>(n));
  distance[static_cast<std::size_t>(start)] = 0;
  queue.push_back(start);
  for (std::size_t head = 0; head < queue.size(); ++head) {
    const int id = queue[head];
    const int d = distance[static_cast<std::size_t>(id)];
    const sWezelGrafuMorz& node = graph.node(id);
    if (node.isPort() && isFriendlyController(country, controllerAt(map, node.mainX, node.mainY))) return d;
    for (const sSeaEdge& e : node.edges) {
      if (e.to < 1 || e.to > n || d + 1 >= distance[static_cast<std::size_t>(e.to)]) continue;
      if (e.hasGate() && !isFriendlyController(country, controllerAt(map, e.gateX, e.gateY)))
        continue;
      distance[static_cast<std::size_t>(e.to)] = d + 1;
      queue.push_back(e.to);
    }
  }
  return -1;
}

bool cSeaGraph::isEdgeOpen(int a, int b, int country) const {
  if (!isValidId(a)) return false;
  for (const sSeaEdge& e : node(a).edges)
    if (e.to == b) return isGateOpen(e, country);
  return false;
}

int cSeaGraph::findNodeIdAtHex(int column, int row) const {
  for (const auto& n : nodes_)
    if (n.mainX == column && n.mainY == row) return n.id;
  return -1;
}

int cSeaGraph::getSeaZoneOfPort(int id) const {
  if (!isValidId(id)) return -1;
  for (const sSeaEdge& e : node(id).edges)
    if (isValidId(e.to) && node(e.to).isSeaZone()) return e.to;
  return -1;
}

void cSeaGraph::rotateConvoyRecords() {
  for (auto& n : nodes_) n.rotateConvoyPassages();
}

std::string cSeaGraph::convoyPassagesFileText() const {
  std::string out =
      "#Convoy passages\r\n#Sea node ID;Impulse [0=this 1=last];Owner country ID;Departure node ID;Destination "
      "node ID";
  for (const auto& n : nodes_)
    for (int last = 0; last <= 1; ++last)
      for (const sConvoyPassage& p : last ? n.convoyPassagesLastImpulse : n.convoyPassagesThisImpulse)
        out += vsk::formatUtf8("\r\n%i;%i;%i;%i;%i;", n.id, last, p.owner, p.departure, p.destination);
  return out;
}

void cSeaGraph::readConvoyPassages(std::string_view bytes, int countryCount, std::wstring_view fileName) {
  for (auto& n : nodes_) {
    n.convoyOwnersThisImpulse.clear();
    n.convoyOwnersLastImpulse.clear();
    n.convoyPassagesThisImpulse.clear();
    n.convoyPassagesLastImpulse.clear();
  }
  cCsvReader csv;
  csv.openView(bytes);
  vsk::LogLimit lines(fileName);
  while (!csv.isAtEnd()) {
    const int count = csv.readRecord(false);
    if (count == 0) continue;
    int v[5] = {};
    bool numbers = count >= 5;
    for (std::size_t i = 0; numbers && i < 5; ++i) numbers = vsk::parseInt(vsk::toUtf8(csv.fields[i]), v[i]);
    const auto nodeOrNone = [&](int id) { return id == -1 || isValidId(id); };
    const char* wrong = !numbers                         ? "five whole numbers expected"
                        : !isValidId(v[0])               ? "no such sea node"
                        : v[1] != 0 && v[1] != 1         ? "the impulse is neither 0 nor 1"
                        : v[2] < 1 || v[2] > countryCount ? "no such country"
                        : !nodeOrNone(v[3]) || !nodeOrNone(v[4]) ? "no such departure or destination node"
                                                         : nullptr;
    if (wrong) {
      if (lines.admit(wrong))
        vsk::logFormat("WARNING: %s line %i: %hs; the record is skipped", fileName, static_cast<int>(csv.linesRead),
                       wrong);
      continue;
    }
    sWezelGrafuMorz& n = node(v[0]);
    (v[1] ? n.convoyOwnersLastImpulse : n.convoyOwnersThisImpulse).insert(v[2]);
    (v[1] ? n.convoyPassagesLastImpulse : n.convoyPassagesThisImpulse).push_back({v[2], v[3], v[4]});
  }
}
