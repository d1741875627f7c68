/*
 * Checks that the text form of a map and its binary file form carry the same data. bytesOf and
 * textOf are the two halves of the conversion, each working through a fresh cMap, and the tests
 * chain them to compare bytes with bytes and text with text after a round trip. Other tests feed
 * malformed text or a bad terrain code and look for the expected message. The last one runs the
 * command-line tool and holds its output against the same two helpers.
 */
#include <gtest/gtest.h>

#include <cstdlib>

#include "core/test_files.h"
#include "core/text.h"
#include "support/world_picture.h"
#include "world/map.h"
#include "world/map_text.h"

namespace {

// Values run by column within a line and lines run by row, so getHex(2, 1) is the third entry of
// the second line: m in terrain, 2 in controller. There is no owner layer here, which is what lets
// the test see owner filled in from the controller.
const char* const kSource =
    "# a small test map\n"
    "size 4 3\n"
    "layer terrain\n"
    "~~pf\n"
    "~pmh\n"
    "~prd\n"
    "layer controller\n"
    "0 0 1 1\n"
    "0 2 2 1\n"
    "0 2 2 2\n"
    "layer river\n"
    "0 0 2 0\n"
    "0 8 0 0\n"
    "0 0 0 0\n"
    "layer seanode\n"
    "7 7 7 0\n"
    "7 7 0 0\n"
    "9 9 0 0\n"
    "layer rail\n"
    "0 0 1 1\n"
    "0 0 0 1\n"
    "0 1 1 1\n"
    "layer weatherzone\n"
    "1 1 1 1\n"
    "1 1 0 1\n"
    "1 1 1 1\n"
    "chances north 0 0 10 20 10 0 0 0 10 20 30 10 90 80 30 0 0 0 0 0 0 10 50 80\n"
    "layer chances\n"
    "- - north north\n"
    "- north north north\n"
    "- - - -\n";

std::string bytesOf(const std::string& text) {
  cMap m;
  std::string error;
  // EXPECT, not ASSERT: a failing ASSERT returns without a value, which a function returning a
  // string cannot do.
  EXPECT_TRUE(vsk::mapFromText(text, m, error)) << error;
  return m.serializeMapFile();
}

std::string textOf(const std::string& bytes) {
  cMap m;
  std::wstring error;
  EXPECT_TRUE(m.parseMapFile(bytes, error, false)) << vsk::toUtf8(error);
  return vsk::mapToText(m);
}

}  // namespace

TEST(MapText, TextToFileAndBackIsStable) {
  cMap m;
  std::string error;
  ASSERT_TRUE(vsk::mapFromText(kSource, m, error)) << error;
  const cHex& h = *m.getHex(2, 1);
  EXPECT_EQ(h.terrain, kTerrainMountain);
  EXPECT_EQ(h.controller, 2);
  EXPECT_EQ(h.owner, 2);          // from the controller
  EXPECT_EQ(h.originalOwner, 2);  // from the owner
  EXPECT_EQ(h.weatherZone, 0);
  // The 24 numbers of "chances north" are two runs of twelve. mudChance[3] is the fourth of the
  // first run, 20, and winterChance[11] the last of the second, 80.
  EXPECT_EQ(m.getHex(3, 0)->winterChance[11], 80);
  EXPECT_EQ(m.getHex(3, 0)->mudChance[3], 20);
  EXPECT_EQ(m.getHex(2, 0)->railroad, 1);

  const std::string bytes = m.serializeMapFile();
  const std::string text = textOf(bytes);
  EXPECT_EQ(bytesOf(text), bytes);
  EXPECT_EQ(textOf(bytesOf(text)), text);
}

TEST(MapText, EveryRecordFieldSurvivesTheText) {
  cMap sample;
  vsk::test::buildSampleMap(sample, 9, 6);
  const std::string bytes = sample.serializeMapFile();
  EXPECT_EQ(bytesOf(textOf(bytes)), bytes);

  // A terrain code outside the rules' table is refused by the reader, naming the hex.
  sample.getHex(3, 3)->terrain = 12;
  cMap refused;
  std::wstring error;
  EXPECT_FALSE(refused.parseMapFile(sample.serializeMapFile(), error, false));
  EXPECT_NE(error.find(L"hex (3, 3): terrain is 12"), std::wstring::npos) << vsk::toUtf8(error);
}

TEST(MapText, BadSourcesNameTheirLine) {
  struct Case {
    const char* source;
    const char* error;
  };
  // The numeric cases sit just past a limit: 256 for owner, 65536 for seanode, 2 for coastal.
  // Lines count from 1, and each expected text is matched as a substring.
  const Case cases[] = {
      {"layer terrain\n~\n", "line 1: layer before size"},
      {"size 101 2\n", "line 1: size needs"},
      {"size 0 2\n", "line 1: size needs"},
      {"size 2 1\nlayer terrain\n~x\n", "line 3: layer terrain row needs 2 values"},
      {"size 2 2\nlayer terrain\n~~\n", "layer terrain needs 2 rows"},
      {"size 2 1\nlayer owner\n1 256\n", "line 3: bad value 256"},
      {"size 2 1\nlayer seanode\n65536 1\n", "line 3: bad value 65536"},
      {"size 2 1\nlayer coastal\n0 2\n", "line 3: bad value 2"},
      {"size 2 1\nlayer colour\n0 0\n", "line 2: unknown layer colour"},
      {"size 2 1\nlayer chances\n- south\n", "line 3: unknown chances south"},
      {"size 2 1\nchances x 1 2 3\n", "line 2: chances needs"},
      {"# nothing\n", "no size"},
  };
  for (const Case& c : cases) {
    cMap m;
    std::string error;
    EXPECT_FALSE(vsk::mapFromText(c.source, m, error)) << c.source;
    EXPECT_NE(error.find(c.error), std::string::npos) << c.source << " gave: " << error;
    // A refused source must leave the map without a size, not half filled.
    EXPECT_EQ(m.getWidth(), 0);
  }
}

#ifdef VSK_MAP_TOOL
TEST(MapText, ToolWritesAndPrints) {
  TempDir dir;
  writeFile(dir.path() / "map.txt", kSource);
  const std::string tool = VSK_MAP_TOOL;
  const auto ksx = dir.path() / "map.ksx";
  const auto printed = dir.path() / "printed.txt";
  // ASSERT here because the comparisons that follow read the file this command creates.
  ASSERT_EQ(std::system((tool + " write '" + (dir.path() / "map.txt").string() + "' '" + ksx.string() + "'").c_str()), 0);
  EXPECT_EQ(readFile(ksx), bytesOf(kSource));
  ASSERT_EQ(std::system((tool + " print '" + ksx.string() + "' > '" + printed.string() + "'").c_str()), 0);
  EXPECT_EQ(readFile(printed), textOf(readFile(ksx)));
  writeFile(dir.path() / "bad.txt", "size 2 2\nlayer terrain\n~q\n");
  EXPECT_NE(std::system((tool + " write '" + (dir.path() / "bad.txt").string() + "' '" + ksx.string() + "' 2>/dev/null").c_str()), 0);
  EXPECT_NE(std::system((tool + " 2>/dev/null").c_str()), 0);
}
#endif
