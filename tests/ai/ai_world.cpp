/*
 * Sets up the small game the AI tests play in, on top of AirWorld: computer players, units read
 * from a text picture, links between cities, sea zones, fleets and carried units. Cities come
 * first, then finishCities(), which builds the city graph; landLink() and seaLink() look up nodes
 * in that graph and so follow it. The helpers write straight into the game's own lists and hand
 * back plain pointers to what they added.
 */
#include "ai/ai_world.h"

#include <sstream>
#include <string>

#include "game/ai_thread.h"
#include "units/fleet.h"
#include "world/city_graph.h"
#include "world/strategic_moves.h"

namespace ai_test {

AiWorld::AiWorld(std::string_view picture, std::initializer_list<int> alliances) : AirWorld(picture, alliances) {
  installComputerPlayers();
  createCountryAIs(game);
  // Some worlds may have no strategicMoves, and the setup then goes on without it; railGroup() and
  // connect() do need it.
  if (game.strategicMoves) game.strategicMoves->init();
}

// Ids count from 1 and the list from 0, so country 3 is found at index 2. An id outside the list
// makes at() throw.
cCountryAI& AiWorld::ai(int countryId) {
  cCountryAI* player = game.countryAIs.at(static_cast<std::size_t>(countryId - 1));
  EXPECT_NE(player, nullptr);
  return *player;
}

// Sets the game's current country and the AI's own country pointer together, so that a test can
// call a single step such as resetTurn() without playing a whole turn.
cCountryAI& AiWorld::current(int countryId) {
  game.temp.currentCountry = &country(countryId);
  cCountryAI& player = ai(countryId);
  player.country = &country(countryId);
  return player;
}

// Each text line is a row y and each token a column x: a letter for the type, then the owner's
// number. ". i1" over "F2 ." gives an infantry division of country 1 at (1, 0) and a fighter of
// country 2 at (0, 1). The result follows reading order.
std::vector<cUnit*> AiWorld::units(std::string_view picture) {
  std::vector<cUnit*> out;
  std::istringstream rows{std::string(picture)};
  std::string row;
  for (int y = 0; std::getline(rows, row); ++y) {
    std::istringstream tokens(row);
    std::string token;
    for (int x = 0; tokens >> token; ++x) {
      // A dot still takes up its column, because continue runs ++x.
      if (token == ".") continue;
      EXPECT_GE(token.size(), 2u) << token;
      const int owner = std::stoi(token.substr(1));
      switch (token[0]) {
        case 'i': out.push_back(land(owner, x, y, 6, unit_type::kInfantryDivision)); break;
        case 'c': out.push_back(land(owner, x, y, 6, unit_type::kInfantryCorps)); break;
        case 'm': out.push_back(land(owner, x, y, 6, unit_type::kMechanizedDivision)); break;
        case 'a': out.push_back(land(owner, x, y, 6, unit_type::kArmouredDivision)); break;
        case 'p': out.push_back(land(owner, x, y, 6, unit_type::kAirborne)); break;
        case 'F': out.push_back(air(owner, x, y, unit_type::kFighter)); break;
        case 'T': out.push_back(air(owner, x, y, unit_type::kTacticalBomber)); break;
        case 'S': out.push_back(air(owner, x, y, unit_type::kStrategicBomber)); break;
        default: ADD_FAILURE() << "unknown unit letter " << token;
      }
    }
  }
  return out;
}

void AiWorld::finishCities() {
  game.cityGraph.build(game.cities);
  game.temp.buildCityGroups();
  game.temp.buildNearestCityGrid();
  // Each pair of neighbours comes up twice, as (a, b) and as (b, a), so one edge per visit links
  // them both ways.
  for (cCity* a : game.cities)
    for (cCity* b : game.cities)
      if (a != b && vsk::hexDistance(a->x, a->y, b->x, b->y) == 1) {
        auto& edges = game.cityGraph.nodes()[static_cast<std::size_t>(game.cityGraph.nodeOf(a))].edges;
        edges.push_back({game.cityGraph.nodeOf(b), sCityGraphEdge::kLand});
      }
  for (cCity* c : game.cities) c->computeLandHops();
}

// Adds an edge in each direction without looking for an existing one. The hops are computed anew
// for all cities, since one link can shorten the way between two others.
void AiWorld::landLink(const cCity* a, const cCity* b) {
  auto& nodes = game.cityGraph.nodes();
  nodes[static_cast<std::size_t>(game.cityGraph.nodeOf(a))].edges.push_back({game.cityGraph.nodeOf(b), sCityGraphEdge::kLand});
  nodes[static_cast<std::size_t>(game.cityGraph.nodeOf(b))].edges.push_back({game.cityGraph.nodeOf(a), sCityGraphEdge::kLand});
  for (cCity* c : game.cities) c->computeLandHops();
}

void AiWorld::seaLink(const cCity* a, const cCity* b) {
  auto& nodes = game.cityGraph.nodes();
  nodes[static_cast<std::size_t>(game.cityGraph.nodeOf(a))].edges.push_back({game.cityGraph.nodeOf(b), sCityGraphEdge::kSea});
  nodes[static_cast<std::size_t>(game.cityGraph.nodeOf(b))].edges.push_back({game.cityGraph.nodeOf(a), sCityGraphEdge::kSea});
}

// Takes the present groups, adds one and sets the whole list again, so groups from earlier calls
// stay.
void AiWorld::railGroup(int countryId, const std::vector<cCity*>& cities) {
  tTopographyList groups = game.strategicMoves->getGroups(countryId);
  groups.push_back({cities});
  game.strategicMoves->setRailTopography(countryId, groups);
}

void AiWorld::connect(int countryId, const std::vector<cCity*>& cities) {
  railGroup(countryId, cities);
  tTopographyList groups = game.strategicMoves->getTopography(countryId);
  groups.push_back({cities});
  game.strategicMoves->setTopography(countryId, groups);
}

int AiWorld::zone(int x, int y) {
  sWezelGrafuMorz n;
  n.kind = sWezelGrafuMorz::kSeaZone;
  // The number is taken before the node is added, hence the + 1: the first zone in an empty graph
  // is "Zone1".
  n.name = L"Zone" + std::to_wstring(game.seaGraph.nodes().size() + 1);
  n.mainX = n.playerUnitX = n.enemyUnitX = x;
  n.mainY = n.playerUnitY = n.enemyUnitY = y;
  const int id = game.seaGraph.addNode(n).id;
  game.map->getHex(x, y)->seaNodeId = static_cast<std::uint16_t>(id);
  return id;
}

// Every ship is entered both in its fleet and in the game's list of naval units. An empty list of
// types gives a fleet without ships.
cFleet* AiWorld::fleet(int countryId, int zoneId, std::initializer_list<int> types) {
  auto* f = new cFleet();
  f->countryId = countryId;
  f->id = ++game.fleetIdCounter;
  f->seaNodeId = zoneId;
  f->name = L"Fleet" + std::to_wstring(f->id);
  for (int t : types) {
    auto* s = new cJednostkaMorska();
    s->countryId = countryId;
    s->setType(t);
    s->id = ++game.navalUnitIdCounter;
    s->hp = s->maxHp = 3;
    s->name = L"Ship" + std::to_wstring(s->id);
    f->addUnit(s);
    game.navalUnits.push_back(s);
  }
  game.fleets.push_back(f);
  return f;
}

cJednostkaLadowa* AiWorld::carried(int countryId) {
  cFleet* f = fleet(countryId, -1, {unit_type::kCargoShip});
  // The fleet was made with one ship, and fleet() appends it last, so back() is that cargo ship.
  auto* ship = game.navalUnits.back();
  (void)f;
  auto* u = new cJednostkaLadowa();
  u->setType(unit_type::kInfantryDivision);
  u->countryId = countryId;
  u->strength = 100;
  // Ship and unit point at each other, and both ends have to be set for the unit to count as
  // aboard from either side.
  u->transporter = ship;
  ship->carriedUnit = u;
  game.landUnitsOnCargoShips.push_back(u);
  return u;
}

}  // namespace ai_test
