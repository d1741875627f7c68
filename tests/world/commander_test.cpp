/*
 * Checks the bonus a commander gives by distance, the two-way link between commander and unit, and
 * the reading and writing of commanders.csv. The bonus comes from the rules of the commander's
 * country, known to it only by ID, so a WorldPicture with that country has to exist first. The
 * file tests fill lists of raw pointers that they own, and either round-trip them or feed in
 * damaged rows.
 */
#include <gtest/gtest.h>

#include "core/fatal.h"
#include "core/test_files.h"
#include "rules/log_capture.h"
#include "support/world_picture.h"
#include "units/unit.h"
#include "world/country/commander.h"

using vsk::test::WorldPicture;

namespace {
// Owns the commanders the parser puts into v and deletes them even when an ASSERT leaves the test
// early. It must not be copied, as both copies would delete the same pointers.
struct Commanders {
  std::vector<cCommander*> v;
  ~Commanders() {
    for (cCommander* c : v) delete c;
  }
};
}  // namespace

TEST(Commander, BonusByDistance) {
  WorldPicture w({{}});
  cConsts& r = w.country(1).rules;
  // The bonus rules count in percent: skill 3 x 10 plus experience 4 x 5 gives 50, or 0.5. At
  // distance 0 the result is 1 + 0.5 = 1.5. At 1 to 3 hexes it is 0.5 x 50% divided by the
  // distance, and at 4, past the range of 3, it is 0.
  r.setIntAt(916, 10);   // bonus for skill
  r.setIntAt(1190, 5);   // bonus for each experience point
  r.setIntAt(1182, 50);  // maximum effectivity for indirect
  r.setIntAt(1181, 3);   // influence range
  cCommander c;
  c.countryId = 1;
  c.skill = 3;
  c.experience = 4;
  const struct {
    int distance;
    float bonus;
  } cases[] = {{0, 1.5f}, {1, 0.25f}, {2, 0.125f}, {3, 0.5f * 0.5f / 3.0f}, {4, 0.0f}};
  for (const auto& k : cases) EXPECT_NEAR(c.getBonus(k.distance), k.bonus, 1e-6) << k.distance;

  // Skill and experience as a damaged commanders file may give them.
  c.skill = 300000000;
  c.experience = -2147483647 - 1;
  // 3e8 x 10 is beyond an int, so the terms have to be worked out as floats: 3e7 from skill
  // against about -1.07e8 from experience. Floats near the sum are 8 apart, too coarse for a tight
  // tolerance.
  EXPECT_NEAR(c.getBonus(0), 1.0f + 3e7f - 2147483648.0f * 0.05f, 1e3f);
}

TEST(Commander, AssigningMovesTheLinkBetweenUnits) {
  cJednostkaMorska first, second;  // the kind does not matter to the link
  cCommander c;
  c.name = L"Rommel";
  LogCapture log;
  c.assignUnit(nullptr);  // nothing to do, nothing logged
  EXPECT_TRUE(log.lines.empty());

  first.commanderInRangeId = 7;
  c.assignUnit(&first);
  EXPECT_EQ(first.commander, &c);
  EXPECT_EQ(first.commanderInRangeId, -1);
  // The link is held at both ends, so moving it must clear first.commander as well as set the new
  // one. The warning does not stop the move.
  c.assignUnit(&second);
  EXPECT_TRUE(log.contains(L"WARNING: Commander Rommel already have assigned unit!"));
  EXPECT_EQ(first.commander, nullptr);
  EXPECT_EQ(second.commander, &c);
  // Unlike the first call with null, a unit is linked now, so both ends and the state are reset.
  c.assignUnit(nullptr);
  EXPECT_EQ(second.commander, nullptr);
  EXPECT_EQ(c.unit, nullptr);
  EXPECT_EQ(c.state, cCommander::kNotAssigned);
}

TEST(Commander, FileRoundTrips) {
  Commanders c;
  parseCommanders(
      "#Commanders\r\n#ID;Name;...\r\n"
      "1;Guderian;2;0;4;10;2;\r\n"
      "3;Dowding;1;1;3;0;0;\r\n",
      c.v);
  ASSERT_EQ(c.v.size(), 2u);
  EXPECT_EQ(c.v[0]->name, L"Guderian");
  EXPECT_EQ(c.v[0]->experience, 10);
  EXPECT_EQ(c.v[0]->state, 2);
  EXPECT_EQ(c.v[1]->id, 3);
  // The file has no column for the unit, so a commander just read is linked to none.
  EXPECT_EQ(c.v[1]->unit, nullptr);

  TempDir dir;
  writeCommanders(dir.path(), c.v);
  const std::string first = readFile(dir.path() / "commanders.csv");
  EXPECT_NE(first.find("\r\n1;Guderian;2;0;4;10;2;\r\n"), std::string::npos);
  Commanders back;
  loadCommanders(dir.path(), back.v);
  ASSERT_EQ(back.v.size(), 2u);
  EXPECT_EQ(commandersCsvText(back.v), first);
}

// Damaged commander files: a row that would break the game ends the load
// naming the line; a harmless state is read as unassigned with a warning.
TEST(Commander, DamagedFilesAreRefusedOrClamped) {
  // The number of countries sets the upper end of the Country ID range, the 3 in 1..3.
  WorldPicture w({{}, {}, {}});  // three countries
  struct Case {
    const char* what;
    const char* row;
    const wchar_t* logged;
    bool fatal;
  };
  const Case cases[] = {
      {"short row", "2;Short;1;0;1;1\r\n", L"commanders.csv line 3 has 6 fields, 7 expected", true},
      {"malformed name", "2;Sh\xF0\x9Frt;1;0;1;1;0\r\n", L"commanders.csv line 3: a field is not valid UTF-8 text",
       true},
      {"second ID 1", "1;Twice;1;0;1;1;0;\r\n", L"line 3: the ID 1 is used twice", true},
      {"country 99", "2;Far;99;0;1;1;0;\r\n", L"line 3: Country ID is 99, outside 1..3", true},
      {"country -4", "2;Neg;-4;0;1;1;0;\r\n", L"line 3: Country ID is -4, outside 1..3", true},
      {"type 9", "2;Odd;1;9;1;1;0;\r\n", L"line 3: Type is 9, outside 0..2", true},
      {"state 5", "2;Late;1;0;1;1;5;\r\n", L"line 3: State is 5, outside 0..2; read as 0", false},
      {"ID at the int limit", "2147483647;Big;1;0;1;1;0;\r\n", L"line 3: ID is 2147483647, outside 1..1000000000",
       true},
      {"ID 0", "0;Zero;1;0;1;1;0;\r\n", L"line 3: ID is 0, outside 1..1000000000", true},
      {"skill with trailing text", "2;Text;1;0;1x;1;0;\r\n", L"line 3: Skill is not a number: \"1x\"", true},
      {"skill at the int limit", "2;Great;1;0;2147483647;1;0;\r\n",
       L"line 3: Skill is 2147483647, outside 0..100; read as 100", false},
      {"experience at the int limit", "2;Old;1;0;1;2147483647;0;\r\n",
       L"line 3: Experience is 2147483647, outside 0..100; read as 100", false},
      {"experience below 0", "2;Green;1;0;1;-1;0;\r\n", L"line 3: Experience is -1, outside 0..100; read as 0", false},
  };
  vsk::FatalErrorsThrow throws;
  for (const Case& c : cases) {
    LogCapture log;
    Commanders read;
    const std::string text = std::string("#h\r\n1;Guderian;2;0;4;10;0;\r\n") + c.row;
    try {
      parseCommanders(text, read.v);
      EXPECT_FALSE(c.fatal) << c.what;
      ASSERT_EQ(read.v.size(), 2u) << c.what;
      EXPECT_EQ(read.v[1]->state, 0) << c.what;
      EXPECT_TRUE(read.v[1]->skill >= 0 && read.v[1]->skill <= 100) << c.what;
      EXPECT_TRUE(read.v[1]->experience >= 0 && read.v[1]->experience <= 100) << c.what;
    } catch (const vsk::FatalError& e) {
      EXPECT_TRUE(c.fatal) << c.what;
      EXPECT_EQ(e.exitCode(), 1) << c.what;
      // The first record is good, yet a refused load must leave nothing in the list.
      EXPECT_TRUE(read.v.empty()) << c.what;
    }
    EXPECT_TRUE(log.contains(c.logged)) << c.what;
  }
  // An empty file (not even the header lines the writer always writes)
  // would take every unit's commander.
  LogCapture log;
  Commanders read;
  EXPECT_THROW(parseCommanders("", read.v), vsk::FatalError);
  EXPECT_TRUE(log.contains(L"ERROR: commanders.csv is empty"));
}
