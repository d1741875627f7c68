#include <gtest/gtest.h>

#include <cstring>

#include "core/fatal.h"
#include "rules/log_capture.h"
#include "support/world_picture.h"

using vsk::test::WorldPicture;

TEST(HexRivers, MouthBitHidesEveryRiverAndSidesOutsideRangeAreDry) {
  struct Case {
    std::uint8_t sides;
    int side;
    bool expected;
  };
  const Case cases[] = {
      {2, 1, true},  {2, 0, false}, {63, 5, true}, {65, 0, false}, {66, 1, false},
      {64, 0, false}, {1, -1, false}, {1, 6, false},
  };
  for (const Case& c : cases) {
    cHex h;
    h.riverSides = c.sides;
    EXPECT_EQ(h.hasRiver(c.side), c.expected) << int(c.sides) << " side " << c.side;
  }
  cHex mouth;
  mouth.riverSides = 65;
  bool flags[6];
  mouth.ZwrocWektorRzek(flags);
  for (bool f : flags) EXPECT_FALSE(f);
  cHex river;
  river.riverSides = 0b100101;
  river.ZwrocWektorRzek(flags);
  EXPECT_TRUE(flags[0] && flags[2] && flags[5]);
  EXPECT_FALSE(flags[1] || flags[3] || flags[4]);
}

TEST(HexRecord, FlagsRailroadAndMarksFromTheMapRecord) {
  std::uint8_t rec[cHex::kMapRecordSize] = {};
  rec[0] = kTerrainForest;
  rec[1] = 0xAB;   // reserved, kept
  rec[3] = 0x34;   // sea node 0x1234
  rec[4] = 0x12;
  rec[35] = 3;     // coastal, outside the weather zones
  rec[37] = 1;     // railroad
  rec[38] = 2;
  for (int m = 0; m < 12; ++m) rec[10 + m] = static_cast<std::uint8_t>(m), rec[22 + m] = static_cast<std::uint8_t>(50 + m);
  cHex h;
  h.marks = 7;
  h.unit = reinterpret_cast<cUnit*>(&h);
  h.readMapRecord(rec);
  EXPECT_EQ(h.x, -1);
  EXPECT_EQ(h.seaNodeId, 0x1234);
  EXPECT_EQ(h.coastal, 1);
  EXPECT_EQ(h.weatherZone, 0);
  EXPECT_EQ(h.railroad, 1);
  EXPECT_EQ(h.previousRailroad, 1);
  EXPECT_EQ(h.railRepairCounter, 2);
  EXPECT_EQ(h.marks, 0u);
  EXPECT_EQ(h.markValue, -1);
  EXPECT_EQ(h.unit, nullptr);
  EXPECT_EQ(h.combatEffect, -1);

  std::uint8_t back[cHex::kMapRecordSize];
  h.railroad = 0x95;  // a picture code still writes as "has a railroad"
  h.writeMapRecord(back);
  EXPECT_EQ(std::memcmp(rec, back, sizeof rec), 0);
}

// 3 x 3 land owned by 1 with a sea hex at the bottom right.
constexpr const char* kSquare =
    "p1 p1 p1\n"
    "p1 p1 p1\n"
    "p1 p1 ~ \n";

TEST(HexBorders, SetOwnerUpdatesThisHexAndItsNeighboursInDirections045) {
  WorldPicture w({{}, {}}, kSquare);
  cHex& centre = w.hex(1, 1);  // odd column
  centre.setOwner(2);
  // Sides 1, 2, 3 of the centre: (2,0), (2,1), (1,2): all owned by 1, land.
  EXPECT_EQ(centre.borderFlags & 0x7, 0x7);
  // North (1,0) sees the centre on its side 3; south-west (0,1) on its side 1;
  // north-west (0,0) on its side 2.
  EXPECT_EQ(w.hex(1, 0).borderFlags & 0x7, 0x4);
  EXPECT_EQ(w.hex(0, 1).borderFlags & 0x7, 0x1);
  EXPECT_EQ(w.hex(0, 0).borderFlags & 0x7, 0x2);
  // Controllers did not change.
  EXPECT_EQ(centre.borderFlags & 0x38, 0);

  // A sea neighbour never yields a border bit; a sea hex's own bits stay.
  cHex& east = w.hex(2, 1);  // even column: side 3 is the sea hex (2,2)
  east.setOwner(2);
  EXPECT_EQ(east.borderFlags & 0x4, 0);
  cHex& sea = w.hex(2, 2);
  sea.borderFlags = 0x3F;
  sea.setOwner(1);
  EXPECT_EQ(sea.borderFlags, 0x3F);
}

TEST(HexBorders, SetControllerMovesControllerBitsOnly) {
  WorldPicture w({{.alliance = 1}, {.alliance = 1}}, kSquare);
  cHex& h = w.hex(0, 0);  // even column: sides 1,2,3 = (1,0), (1,1), (0,1)
  h.setController(2);
  EXPECT_EQ(h.borderFlags, 0x38);
  h.setController(1);
  EXPECT_EQ(h.borderFlags, 0);
}

TEST(HexRailroad, HostileCaptureDestroysTheRailroadOthersKeepIt) {
  struct Case {
    const char* what;
    int newController;
    bool atWar;
    bool railroadStays;
  };
  const Case cases[] = {
      {"enemy", 3, true, false},
      {"ally", 2, false, true},
      {"neutral, not at war", 4, false, true},
  };
  for (const Case& c : cases) {
    WorldPicture w({{.alliance = 1}, {.alliance = 1}, {.alliance = 2}, {}}, "p1= p1=\np1 p1\n");
    if (c.atWar) w.war(1, 3);
    cHex& h = w.hex(0, 0);
    h.railroad = 0x83;
    h.setController(c.newController);
    EXPECT_EQ(h.controller, c.newController) << c.what;
    if (c.railroadStays) {
      EXPECT_EQ(h.railroad, 0x83) << c.what;
      EXPECT_EQ(h.railRepairCounter, 0) << c.what;
    } else {
      EXPECT_EQ(h.railroad, 0) << c.what;
      EXPECT_EQ(h.previousRailroad, 0x83) << c.what;
      EXPECT_EQ(h.railRepairCounter, 3) << c.what;
    }
    EXPECT_EQ(h.owner, 1) << c.what;
  }
}

TEST(HexRailroad, RailroadHexWithoutControllerIsAFatalDataError) {
  vsk::FatalErrorsThrow guard;
  WorldPicture w({{}, {}}, "p0= p1\n");
  try {
    w.hex(0, 0).setController(1);
    FAIL() << "no fatal error";
  } catch (const vsk::FatalError& e) {
    EXPECT_EQ(e.exitCode(), 1);
    EXPECT_NE(e.message().find(L"was 0 while checking relations"), std::wstring::npos);
  }
}

TEST(HexFriends, ControlHoldAndEntryTests) {
  // 1 and 2 allies, 3 the enemy of 1, 4 neutral.
  WorldPicture w({{.alliance = 1}, {.alliance = 4}, {.alliance = 2}, {}},
                 "p1 p2/0 p2/1 p3 m1 ~ p0 p4\n");
  w.war(1, 3);
  const int kAll = 8;
  struct Case {
    int column;
    bool controlledByFriendOf1, heldByFriendOf1, enterableBy1;
  };
  const Case cases[kAll] = {
      {0, true, true, true},     // own
      {1, true, false, true},    // ally's, owned by nobody
      {2, true, true, true},     // ally controls, own owner
      {3, false, false, true},   // enemy: may be entered (at war)
      {4, true, true, false},    // mountain
      {5, false, false, false},  // water
      {6, false, false, true},   // no controller
      {7, false, false, false},  // neutral, not at war
  };
  for (const Case& c : cases) {
    const cHex& h = w.hex(c.column, 0);
    EXPECT_EQ(h.isControlledByFriendOf(1), c.controlledByFriendOf1) << c.column;
    EXPECT_EQ(h.isHeldByFriendOf(1), c.heldByFriendOf1) << c.column;
    EXPECT_EQ(h.canBeEnteredBy(w.country(1)), c.enterableBy1) << c.column;
  }
  EXPECT_TRUE(w.hex(3, 0).isPassableFor(w.country(1)));
  EXPECT_FALSE(w.hex(7, 0).isPassableFor(w.country(1)));
  EXPECT_FALSE(w.hex(5, 0).isPassableFor(w.country(1)));
  vsk::FatalErrorsThrow guard;
  EXPECT_THROW(w.hex(6, 0).isPassableFor(w.country(1)), vsk::FatalError);
}

TEST(HexMarks, FirstMarkListsTheHexOnceAndRemovalDropsItWhateverStays) {
  WorldPicture w({{}}, "p1 p1\n");
  cHex& h = w.hex(1, 0);
  h.addMark(mark::kAttack, 4);
  h.addMark(mark::kRecon, 7);
  ASSERT_EQ(w.map.getMarkedHexes().size(), 1u);
  EXPECT_EQ(h.markValue, 7);
  h.clearMark(mark::kRecon, true);
  EXPECT_TRUE(w.map.getMarkedHexes().empty());
  EXPECT_EQ(h.marks, mark::kAttack);
  EXPECT_EQ(h.markValue, -1);

  cHex loose;  // a cell of another grid never joins the map's list
  loose.addMark(mark::kAttack, 0);
  EXPECT_TRUE(w.map.getMarkedHexes().empty());
}
