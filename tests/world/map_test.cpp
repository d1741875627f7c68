#include <gtest/gtest.h>

#include <cstdint>
#include <deque>
#include <span>
#include <vector>

#include "world/hex_geometry.h"
#include "world/hex_write_log.h"
#include "support/world_picture.h"

using vsk::test::WorldPicture;

TEST(MapNeighbours, EdgesForEvenAndOddColumns) {
  cMap m;
  m.allocate(4, 3);
  struct Case {
    int x, y, dir;
    bool exists;
    int nx, ny;
  };
  const Case cases[] = {
      // (0, 0): even column, top-left corner.
      {0, 0, 0, false, 0, -1}, {0, 0, 1, true, 1, 0}, {0, 0, 2, true, 1, 1},
      {0, 0, 3, true, 0, 1},   {0, 0, 4, false, -1, 1}, {0, 0, 5, false, -1, 0},
      // (1, 0): odd column, top edge.
      {1, 0, 0, false, 1, -1}, {1, 0, 1, false, 2, -1}, {1, 0, 2, true, 2, 0},
      {1, 0, 3, true, 1, 1},   {1, 0, 4, true, 0, 0},   {1, 0, 5, false, 0, -1},
      // (2, 2): even column, bottom edge.
      {2, 2, 2, false, 3, 3},  {2, 2, 3, false, 2, 3},  {2, 2, 4, false, 1, 3},
      {2, 2, 1, true, 3, 2},   {2, 2, 5, true, 1, 2},
      // (3, 2): odd column, bottom-right corner.
      {3, 2, 1, false, 4, 1},  {3, 2, 2, false, 4, 2},  {3, 2, 3, false, 3, 3},
      {3, 2, 4, true, 2, 2},   {3, 2, 5, true, 2, 1},   {3, 2, 0, true, 3, 1},
      // (3, 0): odd column, top-right corner.
      {3, 0, 5, false, 2, -1}, {3, 0, 4, true, 2, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "(" << c.x << "," << c.y << ") dir " << c.dir);
    EXPECT_EQ(m.hasNeighbour(c.x, c.y, c.dir), c.exists);
    const sHexCoord n = getNeighbourCoords(c.x, c.y, c.dir);
    EXPECT_EQ(n, (sHexCoord{c.nx, c.ny}));
    const cHex* h = m.getNeighbour(c.x, c.y, c.dir);
    if (c.exists) {
      ASSERT_NE(h, nullptr);
      EXPECT_EQ(h->x, c.nx);
      EXPECT_EQ(h->y, c.ny);
    } else {
      EXPECT_EQ(h, nullptr);
    }
  }
  for (int bad : {-1, 6}) {
    EXPECT_FALSE(m.hasNeighbour(1, 1, bad));
    EXPECT_EQ(m.getNeighbour(1, 1, bad), nullptr);
    int ox = 99, oy = 99;
    m.getNeighbourXY(1, 1, bad, ox, oy);
    EXPECT_EQ(ox, 99);
  }
  EXPECT_EQ(m.getHex(-1, 0), m.getHex(0, 0));
  EXPECT_EQ(m.getHex(4, 2), m.getHex(0, 0));
}

TEST(MapNeighbours, AdjacentDirection) {
  EXPECT_EQ(cMap::getAdjacentDirection(2, 5, 3, 5), 2);
  EXPECT_EQ(cMap::getAdjacentDirection(3, 5, 2, 5), 5);
  EXPECT_EQ(cMap::getAdjacentDirection(2, 5, 4, 5), 0);
  EXPECT_EQ(cMap::getAdjacentDirection(2, 5, 2, 5), 0);
}

// The neighbour table and the shared hex distance describe one grid: a
// breadth-first walk over neighbours gives hexDistance for every pair, and
// direction d and d + 3 are inverse steps.
TEST(MapNeighbours, AgreeWithHexDistanceOverAGrid) {
  const int W = 11, H = 9;
  cMap m;
  m.allocate(W, H);
  for (int sy = 0; sy < H; ++sy)
    for (int sx = 0; sx < W; ++sx) {
      std::vector<int> dist(W * H, -1);
      std::deque<sHexCoord> queue{{sx, sy}};
      dist[sy * W + sx] = 0;
      while (!queue.empty()) {
        const sHexCoord c = queue.front();
        queue.pop_front();
        for (int d = 0; d < 6; ++d) {
          if (!m.hasNeighbour(c.x, c.y, d)) continue;
          const sHexCoord n = getNeighbourCoords(c.x, c.y, d);
          ASSERT_EQ(getNeighbourCoords(n.x, n.y, (d + 3) % 6), c);
          int& nd = dist[n.y * W + n.x];
          if (nd < 0) {
            nd = dist[c.y * W + c.x] + 1;
            queue.push_back(n);
          }
        }
      }
      for (int y = 0; y < H; ++y)
        for (int x = 0; x < W; ++x)
          ASSERT_EQ(vsk::hexDistance(sx, sy, x, y), dist[y * W + x])
              << "(" << sx << "," << sy << ") to (" << x << "," << y << ")";
    }
}

TEST(MapMarks, ClearMarksKeepsWhatTheMaskSpares) {
  WorldPicture w({{}});
  // Use the picture's map as the current map for the marked list.
  cMap& map = w.map;
  map.allocate(3, 3);
  map.getHex(0, 0)->addMark(mark::kSelected, -1);
  map.getHex(1, 0)->addMark(mark::kAttack, -1);
  map.getHex(2, 0)->addMark(mark::kAttack | mark::kSeaZone, -1);
  map.getHex(0, 0)->addMark(mark::kMoveFar, 5);
  map.shadeAllForRebase();  // every hex, not listed

  map.clearMarks(mark::kAllButSelectionAndZone, false);
  ASSERT_EQ(map.getMarkedHexes().size(), 2u);
  EXPECT_EQ(map.getMarkedHexes()[0], map.getHex(0, 0));
  EXPECT_EQ(map.getMarkedHexes()[1], map.getHex(2, 0));
  EXPECT_EQ(map.getHex(1, 1)->marks, mark::kRebaseShade);

  map.clearMarks(mark::kAllButSelection, true);
  ASSERT_EQ(map.getMarkedHexes().size(), 1u);
  EXPECT_EQ(map.getHex(0, 0)->marks, mark::kSelected);
  EXPECT_EQ(map.getHex(1, 1)->marks, 0u);

  map.clearMarks(mark::kAll, false);
  EXPECT_TRUE(map.getMarkedHexes().empty());
}

TEST(MapMarks, RangeMarksEveryHexWithinTheDistance) {
  WorldPicture w({{}});
  w.map.allocate(12, 10);
  w.map.markHexesWithinRange(6, 4, 3);
  int expected = 0;
  for (int y = 0; y < 10; ++y)
    for (int x = 0; x < 12; ++x) {
      const bool in = vsk::hexDistance(6, 4, x, y) <= 3;
      expected += in;
      EXPECT_EQ((w.map.getHex(x, y)->marks & mark::kAirRange) != 0, in) << x << "," << y;
    }
  EXPECT_EQ(expected, 37);  // 1 + 6 + 12 + 18
  EXPECT_EQ(static_cast<int>(w.map.getMarkedHexes().size()), expected);
}

TEST(MapCoast, CoastalIndexAndSeaZoneBorders) {
  // Zones 1 and 2 at sea, 3 a port; land touching zones 1 and 2.
  WorldPicture w({{}},
                 "~#1 ~#2 ~#2 p1#2\n"
                 "p1#1 ~#1 ~#3 p1#1\n");
  w.map.buildCoastalIndex();
  const auto& z1 = w.map.getCoastalHexes(1);
  ASSERT_EQ(z1.size(), 2u);
  EXPECT_EQ(z1[0], (sHexCoord{0, 1}));
  EXPECT_EQ(z1[1], (sHexCoord{3, 1}));
  EXPECT_TRUE(w.map.getCoastalHexes(7).empty());

  w.map.computeSeaZoneBorders([](int id) { return id != 3; }, [](int id) { return id == 3; });
  // (0,0) even: side 1 (1,0) zone 2 -> bit 6; side 2 (1,1) zone 1 -> same zone;
  // side 3 (0,1) land.
  EXPECT_EQ(w.hex(0, 0).borderFlags & 0x1C0, 0x40);
  // (1,1) odd: side 1 (2,0) zone 2 -> bit 6; side 2 (2,1) a port -> no bit.
  EXPECT_EQ(w.hex(1, 1).borderFlags & 0x1C0, 0x40);
  // (1,0) odd: side 2 (2,0) same zone; side 3 (1,1) zone 1 -> bit 8.
  EXPECT_EQ(w.hex(1, 0).borderFlags & 0x1C0, 0x100);
  // A port hex keeps its bits as they were.
  EXPECT_EQ(w.hex(2, 1).borderFlags, 0);
}

TEST(MapMarks, SeaZoneMarksOnlyItsSeaHexes) {
  WorldPicture w({{}},
                 "~#1 ~#2 p1#1\n"
                 "~#1 ~#1 ~#2\n");
  w.map.markSeaZone(1, mark::kSeaZone, true);  // no sea graph: nothing is reachable
  int marked = 0;
  for (const cHex& h : w.map.hexes) {
    EXPECT_EQ((h.marks & mark::kSeaZone) != 0, h.isSea() && h.seaNodeId == 1) << h.x << "," << h.y;
    EXPECT_EQ(h.marks & mark::kReachableZone, 0u);
    marked += h.marks != 0;
  }
  EXPECT_EQ(marked, 3);
  EXPECT_EQ(static_cast<int>(w.map.getMarkedHexes().size()), 3);
  // Without a sea graph no sea-zone border is drawn.
  w.map.computeSeaZoneBorders();
  for (const cHex& h : w.map.hexes) EXPECT_EQ(h.borderFlags & 0x1C0, 0) << h.x << "," << h.y;
}

TEST(MapCameraSlot, AnIndexOutsideTheTenSlotsReachesTheNearestSlot) {
  cMap map;
  map.clearSavedViews();
  struct Case {
    int index, slot;
  };
  const Case cases[] = {{-5, 0}, {-1, 0}, {0, 0}, {9, 9}, {10, 9}, {42, 9}, {4, 4}};
  int n = 0;
  for (const Case& c : cases) {
    ++n;
    map.saveView(c.index, n, 100 + n);
    int column = -1, row = -1;
    ASSERT_TRUE(map.getSavedView(c.slot, column, row)) << c.index;
    EXPECT_EQ(column, n) << c.index;
    EXPECT_EQ(row, 100 + n) << c.index;
    column = row = -1;
    ASSERT_TRUE(map.getSavedView(c.index, column, row)) << c.index;
    EXPECT_EQ(column, n) << c.index;
  }
  int column = 0, row = 0;
  map.getSavedView(5, column, row);  // untouched slots stay unset
  EXPECT_EQ(column, -1);
  EXPECT_EQ(row, -1);
}

TEST(HexDistance, KnownValuesAndSymmetry) {
  struct Case { int x1, y1, x2, y2, d; };
  const Case cases[] = {
      {3, 3, 3, 3, 0}, {0, 0, 1, 0, 1}, {0, 0, 1, 1, 1}, {1, 1, 0, 0, 1},
      {1, 1, 0, 1, 1}, {1, 1, 0, 2, 2}, {0, 0, 2, 1, 2}, {0, 0, 2, 2, 3},
  };
  for (const auto& c : cases) EXPECT_EQ(vsk::hexDistance(c.x1, c.y1, c.x2, c.y2), c.d) << c.x1 << "," << c.y1 << " -> " << c.x2 << "," << c.y2;
  for (int x1 = 0; x1 < 8; ++x1)
    for (int y1 = 0; y1 < 8; ++y1)
      for (int x2 = 0; x2 < 8; ++x2)
        for (int y2 = 0; y2 < 8; ++y2)
          ASSERT_EQ(vsk::hexDistance(x1, y1, x2, y2), vsk::hexDistance(x2, y2, x1, y1));
}

// The log of hex writes names, in order, every hex of the current map whose
// unit or controller was written, or whose unit changed country; a loose hex
// or a unit off the map names none, and a grid filled anew voids every
// earlier place in the log.
TEST(MapHexWrites, NameTheWrittenHexesOfTheCurrentMapInOrder) {
  WorldPicture w({{}, {}, {}}, "p1 p1 p2\np1 p2 p2\n");
  w.war(1, 2);
  auto* land = w.addLandUnit(1, 0, 0);
  auto* air = w.addAirUnit(3, 1, 0);  // on 1's own land, it stays
  auto* reserve = w.addAirUnit(3, -1, -1);
  cMap& map = w.map;
  const std::uint64_t from = map.hexWrites.end();
  const auto written = [&](std::uint64_t place) {
    std::span<const int> out;
    EXPECT_TRUE(map.hexWrites.since(place, out));
    return std::vector<int>(out.begin(), out.end());
  };
  const int width = map.getWidth();
  w.hex(0, 0).setUnit(nullptr);
  w.hex(1, 1).setUnit(land);
  w.hex(2, 0).setController(1);
  cHex loose;
  loose.setUnit(land);
  loose.setController(2);
  w.country(3).transferAirUnitsTo(1);  // the one on the map and the one in the reserve
  EXPECT_EQ(air->countryId, 1);
  EXPECT_EQ(reserve->countryId, 1);
  EXPECT_EQ(written(from), (std::vector<int>{0, width + 1, 2, 1}));
  EXPECT_EQ(written(map.hexWrites.end()), std::vector<int>{});

  std::span<const int> out;
  map.allocate(3, 2);
  EXPECT_FALSE(map.hexWrites.since(from, out));
  EXPECT_TRUE(map.hexWrites.since(map.hexWrites.end(), out));
  EXPECT_TRUE(out.empty());
}

// The log holds a bounded tail: a place it passed, or one beyond its end, is
// refused; one at the start of the tail still holds.
TEST(MapHexWrites, APlaceTheBoundedLogPassedIsRefused) {
  cHexWriteLog log;
  const std::uint64_t start = log.end();
  log.note(5);
  const std::uint64_t afterOne = log.end();
  for (std::size_t i = 1; i < cHexWriteLog::kHeld; ++i) log.note(7);
  const std::uint64_t full = log.end();
  log.note(9);  // the tail starts again here
  std::span<const int> out;
  EXPECT_FALSE(log.since(start, out));
  EXPECT_FALSE(log.since(afterOne, out));
  ASSERT_TRUE(log.since(full, out));
  EXPECT_EQ(std::vector<int>(out.begin(), out.end()), std::vector<int>{9});
  EXPECT_FALSE(log.since(log.end() + 1, out));
  log.restart();
  EXPECT_FALSE(log.since(full, out));
  ASSERT_TRUE(log.since(log.end(), out));
  EXPECT_TRUE(out.empty());
}
