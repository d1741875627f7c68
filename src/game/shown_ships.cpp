/*
 * Turns what each sea node currently shows, its own and enemy ship and its ship counts, into CSV
 * text for the save, and restores it from that text. Ships are stored by ID and turned back into
 * pointers by searching the game's naval lists, so the ships, countries and sea nodes must be in
 * place before reading. A record is checked in full before it touches its node; a bad one is
 * logged and skipped, and reading goes on.
 */
#include "game/shown_ships.h"

#include <algorithm>
#include <vector>

#include "core/csv.h"
#include "core/format.h"
#include "core/fatal.h"
#include "core/log_limit.h"
#include "core/numbers.h"
#include "core/text.h"
#include "game/gra.h"
#include "units/unit.h"
#include "world/sea_graph.h"

namespace {

// Three rows of counts per node, in the order own, allied, enemy; with the 18 counts of the file
// header, that is six types a row.
constexpr std::size_t kShownCounts = 3 * sWezelGrafuMorz::kNavalTypes;
// A count never exceeds the ships of the game; this bound only keeps sums
// from overflowing.
constexpr int kShownCountLimit = 1000000;

int shownShipId(const cJednostkaMorska* ship) { return ship ? ship->id : -1; }

// The ship of that ID; null (and `found` false) when there is none. A node
// keeps showing a ship that has sailed on until it is counted again, so the
// ship need not be at the node.
cJednostkaMorska* shownShipOf(const cGra& game, int id, bool& found) {
  // -1 stands for no ship and counts as found, so the caller can tell an empty slot from an ID
  // that matches nothing.
  found = id == -1;
  if (id == -1) return nullptr;
  const auto byId = [id](const cJednostkaMorska* ship) { return ship->id == id; };
  cJednostkaMorska* ship = nullptr;
  if (auto it = std::find_if(game.navalUnits.begin(), game.navalUnits.end(), byId); it != game.navalUnits.end())
    ship = *it;
  else if (auto r = std::find_if(game.navalReservePool.begin(), game.navalReservePool.end(), byId);
           r != game.navalReservePool.end())
    ship = *r;
  found = ship != nullptr;
  return ship;
}

}  // namespace

std::string shownShipsFileText(const cGra& game) {
  std::string out = "#Ships shown in the sea zones\r\n#Viewer;Country ID\r\n#Sea node ID;Own ship ID;Enemy ship ID;"
                    "Own, allied and enemy ships by type (18 counts)";
  out += vsk::formatUtf8("\r\nViewer;%i;", game.seaGraph.viewingCountry());
  for (const sWezelGrafuMorz& n : game.seaGraph.nodes()) {
    // A node with no shown ship and only zero counts gets no row; the reader resets every node
    // first, so nothing is lost.
    bool any = n.shownOwnShip || n.shownEnemyShip;
    for (const auto& row : n.shipCounts)
      for (int c : row) any = any || c != 0;
    if (!any) continue;
    out += vsk::formatUtf8("\r\n%i;%i;%i;", n.id, shownShipId(n.shownOwnShip), shownShipId(n.shownEnemyShip));
    for (const auto& row : n.shipCounts)
      for (int c : row) out += vsk::formatUtf8("%i;", c);
  }
  return out;
}

void readShownShips(cGra& game, std::string_view bytes, std::wstring_view fileName) {
  cSeaGraph& graph = game.seaGraph;
  for (sWezelGrafuMorz& n : graph.nodes()) n.resetShipCounts(false);
  cCsvReader csv;
  csv.openView(bytes);
  vsk::LogLimit lines(fileName);
  while (!csv.isAtEnd()) {
    const int count = csv.readRecord(false);
    if (count == 0) continue;
    const auto& f = csv.fields;
    const char* wrong = nullptr;
    if (vsk::toUtf8(f[0]) == "Viewer") {
      int viewer = 0;
      wrong = count < 2 || !vsk::parseInt(vsk::toUtf8(f[1]), viewer)         ? "a whole number expected"
              : viewer < 0 || viewer > static_cast<int>(game.countries.size()) ? "no such country"
                                                                               : nullptr;
      if (!wrong) graph.setViewingCountry(viewer);
    } else {
      std::vector<int> v;
      // Extra fields are tolerated, missing ones are not. The loop stops at the first field that
      // is not a number, leaving v short, so v may be indexed only while numbers is true.
      bool numbers = static_cast<std::size_t>(count) >= 3 + kShownCounts;
      for (std::size_t i = 0; numbers && i < 3 + kShownCounts; ++i) {
        int x = 0;
        numbers = vsk::parseInt(vsk::toUtf8(f[i]), x);
        v.push_back(x);
      }
      bool ownFound = false, enemyFound = false;
      cJednostkaMorska* own = numbers ? shownShipOf(game, v[1], ownFound) : nullptr;
      cJednostkaMorska* enemy = numbers ? shownShipOf(game, v[2], enemyFound) : nullptr;
      bool countsInRange = numbers;
      for (std::size_t i = 3; countsInRange && i < v.size(); ++i)
        countsInRange = v[i] > -kShownCountLimit && v[i] < kShownCountLimit;
      // The order matters: v[0] is read only once the numbers are known to be good.
      wrong = !numbers                   ? "21 whole numbers expected"
              : !graph.isValidId(v[0])   ? "no such sea node"
              : !ownFound || !enemyFound ? "no such ship"
              : !countsInRange           ? "a count is out of range"
                                         : nullptr;
      if (!wrong) {
        sWezelGrafuMorz& n = graph.node(v[0]);
        n.shownOwnShip = own;
        n.shownEnemyShip = enemy;
        // Unfolds the flat list row by row, as the writer laid it out: with six types, i = 8 takes
        // v[11] into row 1, column 2.
        for (std::size_t i = 0; i < kShownCounts; ++i)
          n.shipCounts[i / sWezelGrafuMorz::kNavalTypes][i % sWezelGrafuMorz::kNavalTypes] = v[3 + i];
      }
    }
    if (wrong && lines.admit(wrong))
      vsk::logFormat("WARNING: %s line %i: %hs; the record is skipped", fileName,
                               static_cast<int>(csv.linesRead), wrong);
  }
}
