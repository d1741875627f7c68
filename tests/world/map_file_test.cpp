/*
 * Checks how a map is written to bytes, read back and refused, and how the weather of its hexes is
 * rolled. The file tests build bytes by hand from a 268-byte header and 59-byte hex records, or
 * take them from serializeMapFile, and load them from memory or from a folder on disk. Damaged
 * input must give its reason, either in a fatal error or in a returned text. The weather tests
 * install scripted draws before they roll, so both the results and the number of draws are fixed.
 */
#include <gtest/gtest.h>

#include <cstring>

#include "core/fatal.h"
#include "core/format.h"
#include "core/test_files.h"
#include "core/text.h"
#include "framework/random.h"
#include "rules/log_capture.h"
#include "support/world_picture.h"
#include "world/map.h"

namespace {

// Builds a header of zeros with up to five characters of magic in front, the width at byte 264 and
// the height at byte 266, low byte first. A width of 101 gives the bytes 101 and 0. Callers append
// 59 bytes per hex, or fewer to make a broken file.
std::string header(int w, int h, const char* magic = "VSKv2") {
  std::string b(cMap::kHeaderSize, '\0');
  std::memcpy(b.data(), magic, std::min<std::size_t>(5, std::strlen(magic)));
  b[264] = static_cast<char>(w & 0xFF);
  b[265] = static_cast<char>(w >> 8);
  b[266] = static_cast<char>(h & 0xFF);
  b[267] = static_cast<char>(h >> 8);
  return b;
}

}  // namespace

TEST(MapFile, SaveLoadSaveGivesTheSameBytes) {
  cMap original;
  vsk::test::buildSampleMap(original);
  // Loading marks the mouths as well, so without this call the loaded map could save bits that the
  // first bytes lack.
  original.markRiverMouths();  // the file keeps the mouth bits as held in memory
  const std::string first = original.serializeMapFile();
  ASSERT_EQ(first.size(), 268u + 59u * 7 * 5);
  EXPECT_EQ(first.substr(0, 5), "VSKv2");
  EXPECT_EQ(std::string(first.c_str() + 5), "Map for Voskara v1.08 created by Drellmoor.");

  TempDir dir;
  ASSERT_TRUE(original.save(dir.path()));
  cMap loaded(dir.path());
  EXPECT_EQ(loaded.getWidth(), 7);
  EXPECT_EQ(loaded.getHeight(), 5);
  EXPECT_EQ(loaded.getHex(3, 2)->x, 3);
  EXPECT_EQ(loaded.getHex(3, 2)->y, 2);
  ASSERT_TRUE(loaded.save(dir.path(), L"again.ksx"));
  EXPECT_EQ(readFile(dir.path() / "again.ksx"), first);
  EXPECT_EQ(readFile(dir.path() / "map.ksx"), first);
}

TEST(MapFile, OneByOneMapOf327Bytes) {
  std::string bytes = header(1, 1) + std::string(59, '\0');
  bytes[268] = kTerrainPlain;
  ASSERT_EQ(bytes.size(), 327u);
  cMap m;
  std::wstring error;
  ASSERT_TRUE(m.parseMapFile(bytes, error)) << vsk::toUtf8(error);
  EXPECT_EQ(m.getHex(0, 0)->x, 0);
  EXPECT_EQ(m.getHex(0, 0)->terrain, kTerrainPlain);
  // The headers are left out because the hand-made one has no text after the magic, while the
  // written one does.
  EXPECT_EQ(m.serializeMapFile().substr(cMap::kHeaderSize), bytes.substr(cMap::kHeaderSize));
}

TEST(MapFile, CorruptFilesAreFatalDataErrors) {
  std::string longText = header(2, 2, "XXXX2");
  // The fill also covers the width and height bytes. Code that took this text to end in a zero
  // would run on past the header into the records.
  std::memset(longText.data() + 5, 'A', cMap::kHeaderSize - 5);  // no zero anywhere in the header
  const std::string fullRecords = std::string(59 * 4, '\0');
  struct Case {
    const char* what;
    std::string bytes;
    const wchar_t* logged;
  };
  // Records run along x first, so in a 2 x 2 map the second one, 59 bytes in, is hex (1, 0) and
  // the fourth is (1, 1). Terrain is byte 0 of a record and weather byte 34: 59 * 3 + 34 zeros,
  // the bad byte and 24 more zeros make up the full 236 bytes.
  const Case cases[] = {
      {"empty file", "", L"ERROR: Wrong map file version: map.ksx is empty (a map file begins with \"VSKv2\")"},
      {"byte-order mark", "\xEF\xBB\xBFVSKv2" + header(2, 2).substr(5),
       L"ERROR: Wrong map file version: map.ksx begins with a byte-order mark"},
      {"bad magic", header(2, 2, "VSKv1") + fullRecords,
       L"ERROR: Wrong map file version: map.ksx begins with \"VSKv1"},
      {"header text without a zero", longText + fullRecords, L"Wrong map file version"},
      {"header cut short", header(2, 2).substr(0, 100), L"shorter than its header"},
      {"width 101", header(101, 1) + std::string(59 * 101, '\0'), L"the map is 101x1 hexes; a map may have at most"},
      {"height 101", header(1, 101) + std::string(59 * 101, '\0'), L"the map is 1x101 hexes; a map may have at most"},
      {"terrain 255", header(2, 2) + std::string(59, '\0') + std::string(1, '\xFF') + std::string(59 * 3 - 1, '\0'),
       L"map.ksx: hex (1, 0): terrain is 255, outside 0..7"},
      {"weather 3", header(2, 2) + std::string(59 * 3 + 34, '\0') + std::string(1, '\x03') + std::string(24, '\0'),
       L"map.ksx: hex (1, 1): weather is 3, outside 0..2"},
      {"width 0", header(0, 5), L"0 heigth or 0 width"},
      {"height 0", header(5, 0), L"0 heigth or 0 width"},
      {"records missing", header(2, 2) + std::string(59 * 3, '\0'), L"shorter than its header promises"},
      {"one byte short", header(2, 2) + std::string(59 * 4 - 1, '\0'), L"shorter than its header promises"},
  };
  // While this lives, a fatal error arrives as an exception the test can catch. The missing-file
  // check at the end needs it too.
  vsk::FatalErrorsThrow guard;
  for (const Case& c : cases) {
    TempDir dir;
    writeFile(dir.path() / "map.ksx", c.bytes);
    LogCapture log;
    try {
      cMap m(dir.path());
      ADD_FAILURE() << c.what << ": loaded";
    } catch (const vsk::FatalError& e) {
      EXPECT_EQ(e.exitCode(), 1) << c.what;
      // The whole reason is in the message the player sees, on one line.
      EXPECT_NE(e.message().find(c.logged), std::wstring::npos) << c.what << ": " << vsk::toUtf8(e.message());
      EXPECT_EQ(e.message().find(L'\n'), std::wstring::npos) << c.what;
    }
    for (const auto& line : log.lines) EXPECT_LE(line.size(), 300u) << c.what;  // the header text stays bounded
  }
  TempDir missing;
  EXPECT_THROW(cMap m(missing.path()), vsk::FatalError);
}

TEST(MapFile, RiverMouthsAndSeaHexesWithoutOwners) {
  // Land (1,1) odd column with a river on side 1; its neighbour in direction
  // 0 is the sea hex (1,0).
  cMap m;
  m.allocate(3, 3);
  for (cHex& h : m.hexes) h.terrain = kTerrainPlain;
  cHex& sea = *m.getHex(1, 0);
  sea.terrain = kTerrainWater;
  sea.controller = sea.owner = sea.originalOwner = 4;
  sea.fortLevel = 2;
  m.getHex(1, 1)->riverSides = 2;
  std::wstring error;
  cMap loaded;
  ASSERT_TRUE(loaded.parseMapFile(m.serializeMapFile(), error));
  const cHex& s = *loaded.getHex(1, 0);
  // 66 is 64 + 2. Bit 1 by itself would mean a river on side 1, yet with 64 added hasRiver must
  // deny all six sides.
  EXPECT_EQ(s.riverSides, 66);
  for (int side = 0; side < 6; ++side) EXPECT_FALSE(s.hasRiver(side));
  EXPECT_EQ(s.controller, 0);
  EXPECT_EQ(s.owner, 0);
  EXPECT_EQ(s.originalOwner, 0);
  EXPECT_EQ(s.fortLevel, 0);
  // Running the pass again over the saved value changes nothing.
  cMap again;
  ASSERT_TRUE(again.parseMapFile(loaded.serializeMapFile(), error));
  EXPECT_EQ(again.getHex(1, 0)->riverSides, 66);
}

TEST(MapFile, UnwritableFolderReportsFailure) {
  cMap m;
  m.allocate(2, 2);
  TempDir dir;
  LogCapture log;
  EXPECT_FALSE(m.save(dir.path() / "no" / "such" / "folder"));
  EXPECT_TRUE(log.contains(L"Saving map to"));
  EXPECT_TRUE(log.contains(L"FAILED"));
}

namespace {
// Scripted draws: randomInt(1, 100) yields the listed values in turn.
class Dice : public vsk::DrawSource {
 public:
  // Becomes the draw source at once, so the object has to exist before rollWeather runs and stay
  // alive during it.
  explicit Dice(std::vector<int> rolls) : rolls_(std::move(rolls)) { vsk::setDrawSource(this); }
  // Sets the source to null, not back to an earlier one, so the lifetimes of two such objects must
  // not overlap.
  ~Dice() override { vsk::setDrawSource(nullptr); }
  int nextDraw() override {
    // Draws past the end of the list give 100 and still count, so a surplus draw shows up in used.
    const int v = used < rolls_.size() ? rolls_[used] : 100;
    ++used;
    // Rounds (v - 1) * 32768 / 100 up. For v = 41 that is 1310819 / 100 = 13108, and 13108 * 100 /
    // 32768 gives 40, one less than the roll.
    return ((v - 1) * 32768 + 99) / 100;  // the smallest draw that rolls v
  }
  std::size_t used = 0;

 private:
  std::vector<int> rolls_;
};
}  // namespace

TEST(Weather, RollsOnceInFullWinterTwiceOtherwiseInColumnOrder) {
  cMap m;
  m.allocate(2, 3);
  for (cHex& h : m.hexes) {
    h.terrain = kTerrainPlain;
    h.winterChance[1] = 40;
    h.mudChance[1] = 30;
  }
  m.getHex(0, 1)->winterChance[1] = 100;  // one draw only
  m.getHex(1, 0)->terrain = kTerrainWater;  // no draw
  m.getHex(1, 1)->weatherZone = 0;          // no draw
  m.getHex(1, 1)->weather = kWeatherMud;
  // Visit order: (0,0) (0,1) (0,2) (1,0) (1,1) (1,2).
  Dice dice({41, 30,   // (0,0): no snow, mud
             100,      // (0,1): snow with the first draw
             41, 31,   // (0,2): fair
             40});     // (1,2): snow
  // The first draw is held against the winter chance and the second, made just when the first
  // brings no snow, against the mud chance. A roll equal to the chance counts: 40 gives snow and
  // 41 does not, 30 gives mud and 31 does not.
  m.rollWeather(1);
  EXPECT_EQ(dice.used, 6u);
  EXPECT_EQ(m.getHex(0, 0)->weather, kWeatherMud);
  EXPECT_EQ(m.getHex(0, 1)->weather, kWeatherSnow);
  EXPECT_EQ(m.getHex(0, 2)->weather, kWeatherFair);
  EXPECT_EQ(m.getHex(1, 0)->weather, kWeatherFair);
  EXPECT_EQ(m.getHex(1, 1)->weather, kWeatherMud);
  EXPECT_EQ(m.getHex(1, 2)->weather, kWeatherSnow);
}

TEST(Weather, ChanceExtremes) {
  struct Case {
    int winter, mud;
    int expected;
    std::size_t draws;
  };
  const Case cases[] = {{100, 0, kWeatherSnow, 1}, {0, 100, kWeatherMud, 2}, {0, 0, kWeatherFair, 2}};
  for (const Case& c : cases) {
    cMap m;
    m.allocate(1, 1);
    cHex& h = *m.getHex(0, 0);
    h.terrain = kTerrainForest;
    h.winterChance[11] = static_cast<std::uint8_t>(c.winter);
    h.mudChance[11] = static_cast<std::uint8_t>(c.mud);
    // 1 is the lowest roll, so a chance of 0 must fail even against that.
    Dice dice({1, 1});
    m.rollWeather(11);
    EXPECT_EQ(h.weather, c.expected);
    EXPECT_EQ(dice.used, c.draws);
  }
}

// The countries on a hex index the country list: a value above the
// scenario's countries refuses the map, naming the hex and the field.
TEST(MapFile, CountriesOutsideTheScenarioAreRefused) {
  // Not named again below, but the limit 0..2 in the expected messages comes from these two
  // countries.
  vsk::test::WorldPicture world({{}, {}});  // two countries
  struct Case {
    const char* what;
    void (*damage)(cHex&);
    const wchar_t* message;
  };
  const Case cases[] = {
      {"controller 200", [](cHex& h) { h.controller = 200; }, L"hex (2, 1): controller is 200, outside 0..2"},
      {"owner 3", [](cHex& h) { h.owner = 3; }, L"hex (2, 1): owner is 3, outside 0..2"},
      {"original owner 255", [](cHex& h) { h.originalOwner = 255; }, L"hex (2, 1): original owner is 255, outside 0..2"},
  };
  for (const Case& c : cases) {
    cMap sample;
    vsk::test::buildSampleMap(sample, 4, 3);
    for (int x = 0; x < 4; ++x)
      for (int y = 0; y < 3; ++y) {
        cHex& h = *sample.getHex(x, y);
        h.controller = h.owner = h.originalOwner = static_cast<std::uint8_t>((x + y) % 3);
      }
    c.damage(*sample.getHex(2, 1));
    cMap read;
    std::wstring error;
    // With false as the last argument a refusal comes back as the return value, with its reason in
    // error.
    EXPECT_FALSE(read.parseMapFile(sample.serializeMapFile(), error, false)) << c.what;
    EXPECT_NE(error.find(c.message), std::wstring::npos) << c.what << ": " << vsk::toUtf8(error);
    EXPECT_EQ(read.getWidth(), 0) << "a refused map keeps no hexes";
  }
}

// A fort's level weighs in every battle on its hex: the map takes the nine
// levels an event may set and refuses one past them.
TEST(MapFile, AFortPastTheLastLevelIsRefused) {
  // 9 is the last level accepted and 10 the first refused. 255 is the largest value a byte holds,
  // and it must be reported as 255, not as the -1 of a signed char.
  for (const int level : {9, 10, 255}) {
    std::string bytes = header(1, 1) + std::string(59, '\0');
    bytes[268] = kTerrainPlain;
    bytes[268 + 9] = static_cast<char>(level);
    cMap m;
    std::wstring error;
    const bool read = m.parseMapFile(bytes, error, false);
    EXPECT_EQ(read, level <= 9) << level;
    if (level > 9) {
      EXPECT_EQ(error, vsk::format(L"ERROR: map.ksx: hex (0, 0): fort level is %i, outside 0..9", level));
    }
  }
}
