/*
 * Turns the computer players' memory into semicolon-separated records and back. Writing walks the
 * front grid, the city graph and then each player, leaving out zero cells and all-zero nodes;
 * reading therefore clears the whole memory first and fills in what the records name. Each record
 * is checked in full before it changes anything, and a bad one costs only itself. Order counts in
 * one place: a front's nodes follow the front, because the reader adds them to the country's
 * latest one. Fronts are named only after the last record, when their nodes are known.
 */
#include "ai/ai_memory.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <vector>

#include "ai/country_ai.h"
#include "core/csv.h"
#include "core/fatal.h"
#include "core/format.h"
#include "core/log_limit.h"
#include "core/numbers.h"
#include "core/text.h"
#include "game/gra.h"
#include "world/city.h"
#include "world/city_graph.h"
#include "world/country/country.h"
#include "world/map.h"
#include "world/sea_graph.h"

namespace {

// The overload follows the argument's type, so a float keeps its value in text and an int is
// written plainly. A std::size_t would be ambiguous between the two, hence the casts to int in the
// writer.
std::string memoryNumber(float v) { return vsk::formatFixedOrExact(v); }
std::string memoryNumber(int v) { return vsk::formatInt(v); }

template <class... T>
std::string memoryRecord(const char* kind, const T&... values) {
  // The line break comes first and every value ends with a semicolon: kind Grid with 3, 4, 2 gives
  // "Grid;3;4;2;" on a new line. The comma fold below keeps the values in argument order.
  std::string out = "\r\n";
  out += kind;
  out += ';';
  ((out += memoryNumber(values), out += ';'), ...);
  return out;
}

// Country ids start at 1 and the vector at 0. Null stands both for an id out of range and for a
// country without a computer player.
cCountryAI* memoryPlayer(cGra& game, int countryId) {
  if (countryId < 1 || countryId > static_cast<int>(game.countryAIs.size())) return nullptr;
  return game.countryAIs[static_cast<std::size_t>(countryId - 1)];
}

// The fields of one record after its kind, as numbers; false when one does
// not read.
bool memoryInts(const std::vector<std::wstring>& fields, std::size_t first, std::size_t count, std::vector<int>& out) {
  // Emptied first and filled one by one, so after a failure it holds fewer than count values.
  // readCountryEntryRecord tells unreadable numbers from an unknown country by that size.
  out.clear();
  if (fields.size() < first + count) return false;
  for (std::size_t i = first; i < first + count; ++i) {
    long long v = 0;
    // Read as long long and checked against the int range before the cast, so a number too large
    // for int is refused and not cut.
    if (vsk::readWholeInteger(fields[i], v) != vsk::NumberFault::kNone || v < INT_MIN || v > INT_MAX) return false;
    out.push_back(static_cast<int>(v));
  }
  return true;
}

bool memoryFloat(const std::wstring& field, float& out) {
  // Read whole and finite ("inf", "nan" and 1e999 are no memory); the float
  // itself is read as a float, bit for bit as it was written.
  double whole = 0;
  // The text is parsed twice: the double proves that the entire field is a number, the direct
  // float parse avoids rounding twice. A value such as 1e39 fits a double but no float, and is
  // refused.
  float v = 0;
  if (vsk::readWholeReal(field, whole) != vsk::NumberFault::kNone || !vsk::parseFloat(vsk::toUtf8(field), v) ||
      !std::isfinite(v))
    return false;
  out = v;
  return true;
}

// Tells the writer which nodes to leave out. A score added to the node must be added here too, or
// a node with only that score set would be lost on saving.
bool nodeScoresAreZero(const sCityGraphNode& n) {
  return n.visited == 0 && n.ownAndAlliedLandStrength == 0 && n.ownLandStrength == 0 && n.enemyLandStrength == 0 &&
         n.ownAndAlliedAirCount == 0 && n.ownAirCount == 0 && n.enemyAirCount == 0 && n.ownUnitCount == 0 &&
         n.ownAndAlliedAirStrength == 0 && n.ownAirStrength == 0 && n.enemyAirStrength == 0;
}

}  // namespace

std::string aiMemoryFileText(const cGra& game) {
  std::string out =
      "#Computer players' memory\r\n#Grid;X;Y;Value | Node;Index;Visited;7 strengths and counts... | Line;Country ID;X;Y"
      " | Zone;Country ID;Sea node ID | Front;Country ID;State;Ratio;9 strengths and counts | FrontNode;Country ID;"
      "City node index";
  if (const cMap* map = game.map)
    for (int y = 0; y < map->getHeight(); ++y)
      for (int x = 0; x < map->getWidth(); ++x)
        if (const int v = map->getFrontGridCell(x, y)) out += memoryRecord("Grid", x, y, v);
  // The index in this vector is the node's identity in the file, so a save fits only a city graph
  // with the same nodes in the same order.
  const auto& nodes = game.cityGraph.nodes();
  for (std::size_t i = 0; i < nodes.size(); ++i) {
    const sCityGraphNode& n = nodes[i];
    if (nodeScoresAreZero(n)) continue;
    out += memoryRecord("Node", static_cast<int>(i), static_cast<int>(n.visited), n.ownAndAlliedLandStrength,
                        n.ownLandStrength, n.enemyLandStrength, n.ownAndAlliedAirCount, n.ownAirCount, n.enemyAirCount,
                        n.ownUnitCount, n.ownAndAlliedAirStrength, n.ownAirStrength, n.enemyAirStrength);
  }
  for (std::size_t c = 0; c < game.countryAIs.size(); ++c) {
    const cCountryAI* player = game.countryAIs[c];
    if (!player) continue;
    // The inverse of memoryPlayer: index 0 is written as country 1.
    const int id = static_cast<int>(c) + 1;
    for (const sHexCoord& h : player->lineOfDefence) out += memoryRecord("Line", id, h.x, h.y);
    for (int zone : player->borderingSeaZones) out += memoryRecord("Zone", id, zone);
    for (const sFront& f : player->fronts) {
      // The reader goes by position, so this order must match readFrontRecord: with the kind there
      // are 13 fields, which is the count it asks for.
      out += memoryRecord("Front", id, f.state, f.ratio, f.ownAndAlliedLandStrength, f.ownLandStrength,
                          f.enemyLandStrength, f.ownAndAlliedAirCount, f.ownAirCount, f.enemyAirCount,
                          f.ownAndAlliedAirStrength, f.ownAirStrength, f.enemyAirStrength);
      // The node's index is its distance from the start of the vector, so each pointer in a front
      // must point into this graph's node vector.
      for (const sCityGraphNode* n : f.nodes)
        out += memoryRecord("FrontNode", id, static_cast<int>(n - nodes.data()));
    }
  }
  return out;
}

namespace {

// Empties the memory the file replaces: the front grid, the city graph's
// scores, and each computer player's line of defence, bordering sea zones
// and fronts.
void clearAIMemory(cGra& game) {
  cMap* map = game.map;
  if (map) {
    // A map without a front grid gets one here, so that the Grid records have cells to write to.
    if (map->frontGrid.empty()) map->allocateFrontGrid();
    map->clearFrontGrid();
  }
  game.cityGraph.resetNodeScores();
  for (cCountryAI* player : game.countryAIs)
    if (player) {
      player->lineOfDefence.clear();
      player->borderingSeaZones.clear();
      player->fronts.clear();
    }
}

// The readers of one record by its kind, after the kind: what is wrong with
// it (the record then changes nothing), or null when it was taken.
using tMemoryFields = std::vector<std::wstring>;

const char* readGridRecord(cGra& game, const tMemoryFields& f) {
  cMap* map = game.map;
  std::vector<int> v;
  // The first failing test decides the message. The order also protects the reads: v is indexed
  // only once three numbers are known to be there. Zero is refused because the writer leaves out
  // empty cells, and 255 is the most a cell's byte can hold.
  const char* wrong = !memoryInts(f, 1, 3, v)                              ? "three whole numbers expected"
                      : !map || !map->isInside(v[0], v[1])                 ? "no such hex"
                      : v[2] < 1 || v[2] > 255                             ? "the value is outside 1..255"
                                                                           : nullptr;
  if (!wrong) map->setFrontGridCell(v[0], v[1], static_cast<std::uint8_t>(v[2]));
  return wrong;
}

const char* readNodeRecord(cGra& game, const tMemoryFields& f, int count) {
  auto& nodes = game.cityGraph.nodes();
  const int nodeCount = static_cast<int>(nodes.size());
  std::vector<int> v;
  float land[3] = {};
  std::vector<int> counts;
  // Field 0 is the kind, 1 and 2 the index and the visited flag, 3 to 5 the land strengths, 6 to
  // 12 the seven whole numbers. The count is tested before f[3] is touched, so a short record
  // fails without reading past its end.
  const bool read = memoryInts(f, 1, 2, v) && count >= 13 && memoryFloat(f[3], land[0]) &&
                    memoryFloat(f[4], land[1]) && memoryFloat(f[5], land[2]) && memoryInts(f, 6, 7, counts);
  const char* wrong = !read                           ? "two whole numbers, three numbers and seven whole numbers expected"
                      : v[0] < 0 || v[0] >= nodeCount ? "no such city node"
                      : v[1] < 0 || v[1] > 1          ? "the visited flag is neither 0 nor 1"
                                                      : nullptr;
  if (wrong) return wrong;
  // The node is touched only from here on, after every field has been read and checked; a refused
  // record leaves no half-written node.
  sCityGraphNode& n = nodes[static_cast<std::size_t>(v[0])];
  n.visited = static_cast<std::uint8_t>(v[1]);
  n.ownAndAlliedLandStrength = land[0];
  n.ownLandStrength = land[1];
  n.enemyLandStrength = land[2];
  n.ownAndAlliedAirCount = counts[0];
  n.ownAirCount = counts[1];
  n.enemyAirCount = counts[2];
  n.ownUnitCount = counts[3];
  n.ownAndAlliedAirStrength = counts[4];
  n.ownAirStrength = counts[5];
  n.enemyAirStrength = counts[6];
  return nullptr;
}

// "Line", "Zone" and "FrontNode": a country's hex of its line of defence,
// sea zone it borders, or city node of its last front.
const char* readCountryEntryRecord(cGra& game, const std::string& kind, const tMemoryFields& f) {
  cMap* map = game.map;
  auto& nodes = game.cityGraph.nodes();
  const int nodeCount = static_cast<int>(nodes.size());
  std::vector<int> v;
  // A Line record carries country, x and y; the other two kinds carry the country and one id or
  // index.
  const std::size_t wanted = kind == "Line" ? 3 : 2;
  cCountryAI* player = memoryInts(f, 1, wanted, v) ? memoryPlayer(game, v[0]) : nullptr;
  // The size is tested first because unreadable numbers also leave player null, and would
  // otherwise be reported as a missing country.
  const char* wrong = v.size() != wanted ? "whole numbers expected" : !player ? "no such country" : nullptr;
  if (!wrong && kind == "Line") {
    if (!map || !map->isInside(v[1], v[2]))
      wrong = "no such hex";
    else
      player->lineOfDefence.push_back({v[1], v[2]});
  } else if (!wrong && kind == "Zone") {
    if (!game.seaGraph.isValidId(v[1]))
      wrong = "no such sea node";
    else
      player->borderingSeaZones.insert(v[1]);
  } else if (!wrong) {
    // The front stores the address of the vector's element, so the node vector must not grow or be
    // replaced while fronts exist.
    if (v[1] < 0 || v[1] >= nodeCount)
      wrong = "no such city node";
    else if (player->fronts.empty())
      wrong = "a front node before any front";
    else
      player->fronts.back().nodes.push_back(&nodes[static_cast<std::size_t>(v[1])]);
  }
  return wrong;
}

const char* readFrontRecord(cGra& game, const tMemoryFields& f, int count) {
  std::vector<int> v;
  float value[4] = {};
  std::vector<int> air;
  // Fields 1 and 2 are country and state, 3 to 6 the ratio and three land strengths, 7 to 12 the
  // air counts and strengths.
  const bool read = memoryInts(f, 1, 2, v) && count >= 13 && memoryFloat(f[3], value[0]) &&
                    memoryFloat(f[4], value[1]) && memoryFloat(f[5], value[2]) && memoryFloat(f[6], value[3]) &&
                    memoryInts(f, 7, 6, air);
  cCountryAI* player = read ? memoryPlayer(game, v[0]) : nullptr;
  const char* wrong = !read                  ? "two whole numbers, four numbers and six whole numbers expected"
                      : !player              ? "no such country"
                      : v[1] < 0 || v[1] > 2 ? "the state is outside 0..2"
                                             : nullptr;
  if (wrong) return wrong;
  // Built apart and added at the end, still without nodes or a name: the FrontNode records and
  // nameMemoryFronts supply those.
  sFront front;
  front.state = v[1];
  front.ratio = value[0];
  front.ownAndAlliedLandStrength = value[1];
  front.ownLandStrength = value[2];
  front.enemyLandStrength = value[3];
  front.ownAndAlliedAirCount = air[0];
  front.ownAirCount = air[1];
  front.enemyAirCount = air[2];
  front.ownAndAlliedAirStrength = air[3];
  front.ownAirStrength = air[4];
  front.enemyAirStrength = air[5];
  player->fronts.push_back(std::move(front));
  return nullptr;
}

// A front is named after the city of its first node, as when it was found;
// one left without nodes is dropped.
void nameMemoryFronts(cGra& game) {
  for (cCountryAI* player : game.countryAIs) {
    if (!player) continue;
    // Must come before the naming loop, which takes the first node of each front without asking
    // whether there is one.
    player->fronts.remove_if([](const sFront& front) { return front.nodes.empty(); });
    for (sFront& front : player->fronts) {
      const cCity* city = front.nodes.front()->city;
      // A node without a city leaves the name part empty. The whole text is cut to 100 characters;
      // a shorter one stays as it is.
      front.name = vsk::format("Front miasta %s", city ? city->name : std::wstring()).substr(0, 100);
    }
  }
}

}  // namespace

void readAIMemory(cGra& game, std::string_view bytes, std::wstring_view fileName) {
  // Comes before any parsing, so empty input leaves the memory empty instead of keeping the
  // previous game's.
  clearAIMemory(game);
  cCsvReader csv;
  csv.openView(bytes);
  vsk::LogLimit lines(fileName);
  while (!csv.isAtEnd()) {
    const int count = csv.readRecord(false);
    // A record without fields is passed over silently; past this test f[0] exists.
    if (count == 0) continue;
    const auto& f = csv.fields;
    const std::string kind = vsk::toUtf8(f[0]);
    const char* wrong = nullptr;
    if (kind == "Grid")
      wrong = readGridRecord(game, f);
    else if (kind == "Node")
      wrong = readNodeRecord(game, f, count);
    else if (kind == "Line" || kind == "Zone" || kind == "FrontNode")
      wrong = readCountryEntryRecord(game, kind, f);
    else if (kind == "Front")
      wrong = readFrontRecord(game, f, count);
    else
      wrong = "unknown record kind";
    // The limiter decides only whether the warning is written. The record has been refused either
    // way, and reading goes on with the next one.
    if (wrong && lines.admit(wrong))
      vsk::logFormat("WARNING: %s line %i: %hs; the record is skipped", fileName,
                     static_cast<int>(csv.linesRead), wrong);
  }
  // Has to wait for the end of the input, since a front's nodes come in records after its own.
  nameMemoryFronts(game);
}
