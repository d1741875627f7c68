/*
 * Works out which ships a viewing country sees at each node of the sea graph, and draws the
 * result. Fleets at a node are sorted into own, allied and enemy, ships are counted by type, and
 * enemy ships are rolled against a detection chance. One ship per side is then picked to stand for
 * the node on the map. The map markers and the hover box read these stored counts and picks, so a
 * calculation has to run before they show anything current.
 */
#include "world/naval_visibility.h"

#include "core/fatal.h"
#include "core/format.h"
#include "framework/game_lock.h"
#include "framework/random.h"
#include "rules/consts.h"
#include "units/fleet.h"
#include "units/unit.h"
#include "world/country/country.h"
#include "world/map.h"
#include "world/sea_graph.h"
#include "world/world_host.h"

namespace vsk {

sSeaNodeDrawing& seaNodeDrawing() {
  static sSeaNodeDrawing drawing;
  return drawing;
}

// Adds bonuses for whole groups of ships above a minimum; the division comes first, so a part
// group adds nothing. With a minimum of 10, an oversize of 5 and a bonus of 3, 22 ships give 12 /
// 5 = 2 groups and add 6. An oversize of 0 or less turns that bonus off, which also avoids
// dividing by zero.
int detectionChance(const cConsts& rules, int ownAndAllied, int enemies, int carriers, bool fogOfWar) {
  using namespace detection_slot;
  int chance = rules.intAt(kBasicChance);
  const int ownMinimum = rules.intAt(kOwnMinimumSize);
  const int ownOversize = rules.intAt(kOwnOversize);
  if (ownAndAllied > ownMinimum && ownOversize > 0)
    chance += (ownAndAllied - ownMinimum) / ownOversize * rules.intAt(kOwnBonusValue);
  const int enemyMinimum = rules.intAt(kEnemyMinimumSize);
  const int enemyOversize = rules.intAt(kEnemyOversize);
  if (enemies > enemyMinimum && enemyOversize > 0)
    chance += (enemies - enemyMinimum) / enemyOversize * rules.intAt(kEnemyBonusValue);
  chance += carriers * rules.intAt(kOwnCarrierBonus);
  // Without fog of war the chance is 100 whatever the sums gave; otherwise the result is held
  // between 0 and 100.
  if (chance > 100 || !fogOfWar) return 100;
  return chance < 0 ? 0 : chance;
}

}  // namespace vsk

namespace {

constexpr int kHidden = 0;
constexpr int kSeenOtherwise = 5;
constexpr int kSpottedAtSea = 6;

// The values 0 to 2 are also the row numbers in shipCounts, so their order must match it. Neutral
// is -1 and has to be filtered out before any indexing.
enum eRelation { kRelNeutral = -1, kOwn = 0, kAllied = 1, kEnemy = 2 };

eRelation relationTo(int fleetCountry, int viewer) {
  // No viewer yet (a game played by computers alone): nobody is seen.
  if (viewer < 1) return kRelNeutral;
  if (fleetCountry == viewer) return kOwn;
  const cCountry* c = countryById(fleetCountry);
  // A fleet of an unknown country counts as neutral and is left out. Alliance is tested before
  // war, so it wins if both should hold.
  if (!c) return kRelNeutral;
  if (c->isAlliedWith(viewer)) return kAllied;
  if (c->isAtWarWith(viewer)) return kEnemy;
  return kRelNeutral;
}

bool isNavalType(int type) {
  return type >= sWezelGrafuMorz::kNavalTypeFirst &&
         type < sWezelGrafuMorz::kNavalTypeFirst + sWezelGrafuMorz::kNavalTypes;
}

// column() turns the type into an index without a check of its own, so a type outside the naval
// range has to be caught before a ship is counted.
void checkNavalType(const cUnit& ship, int nodeId) {
  if (!isNavalType(ship.type))
    vsk::fatalError(vsk::format("ERROR: Unknown naval unit type (%i) while calculating ships for node id=%i", ship.type,
                                nodeId),
                    1);
}

int column(const cUnit& ship) { return ship.type - sWezelGrafuMorz::kNavalTypeFirst; }

bool fogOfWarOn() {
  const cWorldHost* host = worldHost();
  return host && host->isFogOfWarOn();
}

// The viewer's own rules come first, then the global ones. The result is null when there is
// neither a country nor a host, and the caller has to test for it.
const cConsts* rulesOf(int country) {
  if (const cCountry* c = countryById(country)) return &c->rules;
  const cWorldHost* host = worldHost();
  return host ? host->getGlobalRules() : nullptr;
}

// Keeps the ships whose state is not hidden and picks one of them at random.
cJednostkaMorska* pickVisible(std::vector<cJednostkaMorska*>& ships) {
  // This removes entries from the caller's list, so the list holds just the visible ships
  // afterwards.
  std::erase_if(ships, [](const cJednostkaMorska* s) { return s->visibility == kHidden; });
  // Without this check an empty list would ask for a random index up to -1.
  if (ships.empty()) return nullptr;
  return ships[static_cast<std::size_t>(vsk::randomInt(0, static_cast<int>(ships.size()) - 1))];
}

// Enemy ships are shown only once spotted (seen otherwise or at sea): a ship
// whose spotting roll failed keeps its earlier state, which must not show it.
cJednostkaMorska* pickSpotted(std::vector<cJednostkaMorska*>& ships) {
  std::erase_if(ships, [](const cJednostkaMorska* s) {
    return s->visibility != kSeenOtherwise && s->visibility != kSpottedAtSea;
  });
  if (ships.empty()) return nullptr;
  return ships[static_cast<std::size_t>(vsk::randomInt(0, static_cast<int>(ships.size()) - 1))];
}

}  // namespace

void sWezelGrafuMorz::resetShipCounts(bool keepEnemy) {
  shownOwnShip = nullptr;
  shownEnemyShip = nullptr;
  // Rows 0 and 1, own and allied, are always cleared because they are counted afresh. The enemy
  // row is kept for an update, which adds newly spotted ships to it.
  for (int row = 0; row < (keepEnemy ? 2 : 3); ++row)
    for (auto& c : shipCounts[row]) c = 0;
}

// Counts the viewer's own ships without the allied ones, which calcNavalVisibilityOver() adds
// itself.
int sWezelGrafuMorz::countOwnShips() const {
  int sum = 0;
  for (int c : shipCounts[kOwn]) sum += c;
  return sum;
}

int sWezelGrafuMorz::countEnemyShipsSeen() const {
  int sum = 0;
  for (int c : shipCounts[kEnemy]) sum += c;
  return sum;
}

void sWezelGrafuMorz::calcNavalVisibilityFor(int viewer, bool update) {
  // The viewer is stored in the graph, not in the node, so this changes it for the other nodes of
  // the graph as well.
  if (graph_) graph_->setViewingCountry(viewer);
  calcNavalVisibility(update);
}

// Gathers the fleets for this one node. cSeaGraph::calcNavalVisibility() sorts the fleets for all
// nodes in one pass and calls calcNavalVisibilityOver() directly.
void sWezelGrafuMorz::calcNavalVisibility(bool update) {
  std::vector<cFleet*> fleets;
  collectFleets(fleets);
  calcNavalVisibilityOver(fleets, update);
}

// Runs in two modes. A full calculation first counts all enemy ships as spotted, then hides those
// whose roll fails. An update keeps the earlier enemy counts and rolls only for ships not yet
// spotted, so it can add sightings but not take them away.
void sWezelGrafuMorz::calcNavalVisibilityOver(const std::vector<cFleet*>& fleets, bool update) {
  // One action: the frame draws the node's counts and shown ships, which are
  // cleared first and picked again at the end.
  vsk::logFormatted("Calculating naval units visibility for zone %s (ID=%i)", name, id);
  const int viewer = graph_ ? graph_->viewingCountry() : 0;
  resetShipCounts(update);

  std::vector<cJednostkaMorska*> own, enemy;
  for (const cFleet* fleet : fleets) {
    const eRelation relation = relationTo(fleet->countryId, viewer);
    if (relation == kRelNeutral) continue;
    for (cJednostkaMorska* ship : fleet->units) {
      if (!ship) continue;
      checkNavalType(*ship, id);
      if (relation == kEnemy) {
        enemy.push_back(ship);
        if (!update) {
          // Set for now, so that the chance below is based on the full number of enemies; the roll
          // further down may take it back.
          ship->visibility = kSpottedAtSea;
          ++shipCounts[kEnemy][column(*ship)];
        }
      } else {
        own.push_back(ship);
        ship->visibility = kSpottedAtSea;
        ++shipCounts[relation][column(*ship)];
      }
    }
  }

  vsk::logLine(L" - Calculating detection chance");
  int chance = 0;
  const int ownAndAllied = countOwnShips() + [&] {
    int s = 0;
    for (int c : shipCounts[kAllied]) s += c;
    return s;
  }();
  // Column 0, the first naval type, is the one that earns the carrier bonus.
  const int carriers = shipCounts[kOwn][0] + shipCounts[kAllied][0];
  // With no rules to be found the chance stays 0 under fog of war and is 100 without it.
  if (const cConsts* rules = rulesOf(viewer))
    chance = vsk::detectionChance(*rules, ownAndAllied, countEnemyShipsSeen(), carriers, fogOfWarOn());
  else if (!fogOfWarOn())
    chance = 100;
  vsk::logFormatted("Chance of spotting enemy unit = %i", chance);

  for (cJednostkaMorska* ship : enemy) {
    if (!update) {
      // Higher rolls fail: with a chance of 30, a roll of 31 hides the ship. The count is lowered
      // along with the state, so the enemy row again holds just the ships seen.
      if (vsk::randomInt(0, 100) > chance) {
        ship->visibility = kHidden;
        --shipCounts[kEnemy][column(*ship)];
      }
    } else if (ship->visibility != kSeenOtherwise && ship->visibility != kSpottedAtSea) {
      if (vsk::randomInt(0, 100) <= chance) {
        ship->visibility = kSpottedAtSea;
        ++shipCounts[kEnemy][column(*ship)];
      }
    }
  }

  shownEnemyShip = nullptr;
  // An enemy ship is picked to be shown only in a sea zone; in a port the enemy counts exist but
  // no ship is shown.
  if (isSeaZone()) shownEnemyShip = pickSpotted(enemy);
  shownOwnShip = pickVisible(own);
}

void sWezelGrafuMorz::removeFleetShips(const cFleet& fleet) {
  // Fleets of allies and enemies leave the counts untouched.
  if (!graph_ || fleet.countryId != graph_->viewingCountry()) return;
  for (const cJednostkaMorska* ship : fleet.units)
    if (ship && isNavalType(ship->type)) --shipCounts[kOwn][column(*ship)];
  // The shown ship may have belonged to this fleet, so a new one is picked from the fleets that
  // collectFleets() now gives for the node. The enemy pick stays.
  pickShownShips(true, false);
}

// Picks again from the present visibility states, without new rolls and without touching the
// counts. The two flags let one side keep its ship.
void sWezelGrafuMorz::pickShownShips(bool pickOwn, bool pickEnemy) {
  const int viewer = graph_ ? graph_->viewingCountry() : 0;
  std::vector<cFleet*> fleets;
  collectFleets(fleets);
  std::vector<cJednostkaMorska*> own, enemy;
  // With the setting on, a port considers the viewer's own fleets alone, so allied ships are left
  // out as well.
  const bool ownOnly = isPort() && vsk::hideForeignShipsInPorts.load();
  for (const cFleet* fleet : fleets) {
    const eRelation relation = relationTo(fleet->countryId, viewer);
    if (relation == kRelNeutral || (ownOnly && relation != kOwn)) continue;
    auto& list = relation == kEnemy ? enemy : own;
    for (cJednostkaMorska* ship : fleet->units)
      if (ship) list.push_back(ship);
  }
  if (pickEnemy) {
    shownEnemyShip = nullptr;
    if (isSeaZone()) shownEnemyShip = pickSpotted(enemy);
  }
  if (pickOwn) shownOwnShip = pickVisible(own);
}

void cSeaGraph::calcNavalVisibility(int viewer, bool update) {
  viewingCountry_ = viewer;
  // One pass over the fleet list sorts the fleets by node, in list order.
  std::vector<std::vector<cFleet*>> fleetsAt(nodes_.size());
  cWorldHost* host = worldHost();
  // Node ids start at 1 while the vector starts at 0, so node 1 goes to index 0. Fleets with an
  // invalid node id, such as those not on any node, are passed over.
  if (const std::list<cFleet*>* fleets = host ? host->getFleets() : nullptr)
    for (cFleet* f : *fleets)
      if (f && isValidId(f->seaNodeId)) fleetsAt[static_cast<std::size_t>(f->seaNodeId - 1)].push_back(f);
  // Nodes without fleets are calculated too, as this is what clears the counts and shown ships of
  // fleets that have left. Without a host all lists are empty.
  for (std::size_t i = 0; i < nodes_.size(); ++i) nodes_[i].calcNavalVisibilityOver(fleetsAt[i], update);
}

// ---------------------------------------------------------------------------
// Drawing

namespace {

constexpr int kCell = 167;
constexpr int kMarkerRowTop = 1838;
constexpr int kMarkerRowBottom = 2004;

void drawShadowedText(int font, const std::wstring& text, const vsk::gfx::Rect& rect, std::uint32_t flags,
                      vsk::gfx::Color shadow, vsk::gfx::Color color) {
  auto& r = vsk::gfx::renderer();
  const vsk::gfx::Rect moved{rect.left + 1, rect.top + 1, rect.right + 1, rect.bottom + 1};
  // The shadow goes first, one pixel right and down, so that the text covers it.
  r.drawText(font, text, moved, flags, shadow);
  r.drawText(font, text, rect, flags, color);
}

vsk::gfx::Rect offset(const vsk::gfx::Rect& r, int dx, int dy) {
  return {r.left + dx, r.top + dy, r.right + dx, r.bottom + dy};
}

// False when no layout source is set or it has no such rectangle; callers then leave that part
// out.
bool layout(int id, vsk::gfx::Rect& rect) {
  const auto& d = vsk::seaNodeDrawing();
  return d.layoutRect && d.layoutRect(id, rect);
}

}  // namespace

void sWezelGrafuMorz::drawAtHex(float x, float y, float depth, int col, int row, bool hideMarkers, bool skip) const {
  if (skip) return;
  const auto& d = vsk::seaNodeDrawing();
  // Inside the map's batch the markers and labels keep their depth among
  // the hexes' layers; outside it they are drawn at once.
  vsk::gfx::SpriteBatch& batch = vsk::gfx::mapBatch();
  auto& r = vsk::gfx::renderer();
  const auto drawMarkerCell = [&](int size) {
    if (!d.othersPicture) return;
    // The marker cells lie side by side, 167 apart, and the size picks the cell: size 2 covers 335
    // to 501.
    const vsk::gfx::Rect src{size * kCell + 1, kMarkerRowTop, size * kCell + kCell, kMarkerRowBottom};
    if (batch.active()) batch.drawSprite(d.othersPicture, &src, {x, y}, depth, vsk::gfx::kWhite);
    else r.drawSprite(d.othersPicture, &src, {x, y}, depth, vsk::gfx::kWhite, d.mapTransform);
  };
  // The tests run in order and the first match wins, so if two positions share a hex, the own
  // ship's place comes before the enemy's, and both before the zone's marker and name.
  if (col == playerUnitX && row == playerUnitY) {
    if (shownOwnShip && d.showUnits) shownOwnShip->draw(x, y, depth, 0, false, d.animationPhase);
    if (isPort() && !hideMarkers) drawMarkerCell(sizeCurrent);
  } else if (col == enemyUnitX && row == enemyUnitY) {
    if (shownEnemyShip && d.showUnits) shownEnemyShip->draw(x, y, depth, 0, false, d.animationPhase);
  } else if (col == mainX && row == mainY && isSeaZone() && !hideMarkers) {
    drawMarkerCell(0);
    if (d.showSeaZoneNames && d.zoomShowsSeaZoneNames) {
      // The label's rectangle is relative to the hex and is raised by 98, the height of one row of
      // hexes.
      const vsk::gfx::Rect label = offset(d.seaZoneLabelRect, static_cast<int>(x), static_cast<int>(y) - 98);
      // A sea zone is wider than a hex: its name reaches past the label's
      // rectangle, up to three times its width (a name from a save stops
      // there, cut with an ellipsis).
      const std::uint32_t flags = vsk::gfx::kTextCenter | vsk::gfx::kTextVCenter | vsk::gfx::kTextNoClip;
      // The label is measured in map pixels but the text is fitted in screen pixels, so the scale
      // in use is needed: a label 80 wide at scale 0.5 allows 120. Without any transform the scale
      // is 1.
      const float scale = batch.active() ? batch.transform().sx : (d.mapTransform ? d.mapTransform->sx : 1.0f);
      const std::wstring text = vsk::gfx::fittedLine(vsk::gfx::renderer(), d.labelFont, name,
                                                     static_cast<int>(3.0f * static_cast<float>(label.width()) * scale));
      if (batch.active()) {
        batch.drawText(d.labelFont, text, offset(label, 1, 1), flags, d.shadowColor, depth);
        batch.drawText(d.labelFont, text, label, flags, d.textColor, depth);
      } else {
        drawShadowedText(d.labelFont, text, label, flags, d.shadowColor, d.textColor);
      }
    }
  }
}

void sWezelGrafuMorz::getHoverSize(int& width, int& height) const {
  vsk::gfx::Rect box;
  if (layout(vsk::hover_layout::kBox, box)) {
    // Gives the size of the same box that drawHover() fills, so a caller can place the popup
    // before drawing it. Without a layout the size is 0 by 0.
    width = box.width();
    height = box.height();
  } else {
    width = 0;
    height = 0;
  }
}

void sWezelGrafuMorz::drawHover(int x, int y) {
  using namespace vsk::hover_layout;
  const auto& d = vsk::seaNodeDrawing();
  if (d.hideFleetPopup) return;
  auto& r = vsk::gfx::renderer();
  vsk::gfx::Rect rect;
  if (layout(kBox, rect)) r.fillRect(offset(rect, x, y), d.hoverBoxColor);

  const int viewer = graph_ ? graph_->viewingCountry() : 0;
  bool friendlyPort = false;
  if (isPort() && graph_ && graph_->map()) {
    const cHex* hex = graph_->map()->getHex(mainX, mainY);
    const int controller = hex ? hex->controller : 0;
    const cCountry* c = countryById(viewer);
    // A controller of 0 means no country, and must not match a viewer that is also 0.
    friendlyPort = controller != 0 && (controller == viewer || (c && c->isAlliedWith(controller)));
  }
  int nameId, firstRow, rowCount, sizeId = -1;
  if (isSeaZone()) {
    // The three cases choose which rows of shipCounts appear: all three for a sea zone, own and
    // allied for a friendly port, and just the enemy row for another port.
    nameId = kSeaZoneName, firstRow = kOwn, rowCount = 3;
  } else if (friendlyPort) {
    nameId = kFriendlyPortName, firstRow = kOwn, rowCount = 2, sizeId = kFriendlyPortSize;
  } else {
    nameId = kOtherPortName, firstRow = kEnemy, rowCount = 1, sizeId = kOtherPortSize;
  }
  constexpr auto flags = vsk::gfx::kTextCenter | vsk::gfx::kTextVCenter | vsk::gfx::kTextSingleLine;
  if (layout(nameId, rect))
    drawShadowedText(d.hoverFont, vsk::format("%s", name), offset(rect, x, y), flags, d.shadowColor, d.textColor);
  for (int c = 0; c < kNavalTypes; ++c) {
    for (int k = 0; k < rowCount; ++k) {
      // Cells are numbered type by type, with the rows of one type next to each other. In a sea
      // zone, type 2 and row 1 use cell 3 x 2 + 1 = 7 after the first; the layout ids must follow
      // this order.
      const int cell = isSeaZone() ? kSeaZoneCells + 3 * c + k
                       : friendlyPort ? kFriendlyPortCells + 2 * c + k
                                      : kOtherPortCells + c;
      if (layout(cell, rect))
        drawShadowedText(d.hoverFont, vsk::format("%i", shipCounts[firstRow + k][c]), offset(rect, x, y), flags,
                         d.shadowColor, d.textColor);
    }
  }
  // A sea zone leaves sizeId at -1, so the current and maximum size appear for ports alone.
  if (sizeId != -1 && layout(sizeId, rect))
    drawShadowedText(d.hoverFont, vsk::format("%i/%i", sizeCurrent, sizeMax), offset(rect, x, y), flags,
                     d.shadowColor, d.textColor);
}
