// Map decorations read from a scenario folder.
#include <gtest/gtest.h>

#include "core/fatal.h"
#include "core/paths.h"
#include "core/test_files.h"
#include "framework/textures.h"
#include "platform/recording_renderer.h"
#include "world/map.h"

namespace {

// Loads decoration records from CSV text into a 20 by 10 map and checks the stored records, the
// return value and the log. SetUp installs the recording renderer, gives the decorations slot a
// picture and sends log lines to the fixture's vector; the loader reads nothing while that slot is
// empty. The load helper writes a file into the temporary folder and calls the loader, and at()
// fetches a record by column and row.
struct Eyecandy : ::testing::Test {
  vsk::gfx::RecordingRenderer r;
  TempDir dir;
  cMap map;
  std::vector<std::wstring> log;
  void SetUp() override {
    vsk::gfx::setRenderer(&r);
    vsk::sharedTexture(vsk::texture_slot::kDecorations).load(L"eyecandies.png", cTexture::kFromFile, 1);
    map.allocate(20, 10);
    sink() = &log;
    vsk::setLogSink([](std::wstring_view line) { sink()->emplace_back(line); });
  }
  void TearDown() override {
    vsk::setLogSink(nullptr);
    vsk::sharedTexture(vsk::texture_slot::kDecorations).release();
    vsk::gfx::setRenderer(nullptr);
  }
  static std::vector<std::wstring>*& sink() {
    static std::vector<std::wstring>* s = nullptr;
    return s;
  }
  bool load(std::string_view text, const wchar_t* skin = nullptr, const char* name = "eyecandies.csv") {
    writeFile(dir.path() / name, text);
    return map.loadEyecandies(vsk::widePath(dir.path()), skin);
  }
  const sEyecandy& at(int c, int r) { return map.decorations[static_cast<size_t>(r) * map.width + c]; }
};

TEST_F(Eyecandy, LinesBecomeRecords) {
  struct Case {
    const char* line;
    int layerKey;
    float depth;
    int fairX, fairY, snowY, mudY;
    int logLines;
  };
  // Picture cells are 167 pixels apart and start at 1, so cell 3 gives 3 * 167 + 1 = 502 and cell
  // 2 gives 335. Depth falls by 0.01 per layer key: key 20 gives 0.79.
  const Case cases[] = {
      {"12;7;20;3;0;3;1;3;2\n", 20, 0.79f, 502, 1, 168, 335, 0},
      {"12;;7;20;3;0;3;1;3;2\n", 20, 0.79f, 502, 1, 168, 335, 0},      // a run of ';' is one separator
      {"12;7;20;3;0;3;1;3;2\r\n", 20, 0.79f, 502, 1, 168, 335, 0},     // CR LF keeps the mud cell
      {"12;7;10;1;x;1;1;1;1\n", 10, 0.89f, 0, 0, 0, 0, 1},             // stored up to the bad field
      {"12;7;10;1\n", 100, -1.0f, 0, 0, 0, 0, 1},                       // too short: nothing stored
      {"12;7;10;1;2;3;4;5\n", 100, -1.0f, 0, 0, 0, 0, 1},               // eight fields: nothing stored
      {"# comment\n\n12;7;48;0;0;0;0;0;0\n", 48, 0.51f, 1, 1, 1, 1, 0},  // 48 is drawn (above 0.5)
      {"12;7;49;0;0;0;0;0;0\n", 49, 0.5f, 1, 1, 1, 1, 0},              // 49 is not
  };
  // The map is shared by the cases, so the expected 100 and -1 after a stored key 10 also show
  // that each load resets old records.
  for (const Case& c : cases) {
    log.clear();
    EXPECT_TRUE(load(c.line)) << c.line;
    const sEyecandy& e = at(12, 7);
    EXPECT_EQ(e.layerKey, c.layerKey) << c.line;
    EXPECT_NEAR(e.depth, c.depth, 1e-5) << c.line;
    EXPECT_EQ(e.fairX, c.fairX) << c.line;
    EXPECT_EQ(e.fairY, c.fairY) << c.line;
    EXPECT_EQ(e.snowY, c.snowY) << c.line;
    EXPECT_EQ(e.mudY, c.mudY) << c.line;
    EXPECT_EQ(static_cast<int>(log.size()), c.logLines) << c.line;
  }
}

TEST_F(Eyecandy, HexesOutsideTheMapAndHugeNumbersAreHarmless) {
  EXPECT_TRUE(load("20;0;10;0;0;0;0;0;0\n-1;3;10;0;0;0;0;0;0\n0;10;10;0;0;0;0;0;0\n"
                   "1;1;-2147483648;2147483647;2147483647;0;0;0;0\n"));
  // One line for each hex off the map: column 20, column -1 and row 10.
  EXPECT_EQ(log.size(), 3u);
  for (const sEyecandy& e : map.decorations) {
    if (&e != &at(1, 1)) {
      EXPECT_EQ(e.layerKey, 100);
    }
  }
  // Cell 2147483647 times 167 does not fit an int, so the expected pixel is the largest int.
  EXPECT_EQ(at(1, 1).fairX, 2147483647);
}

TEST_F(Eyecandy, SkinFileFirstDefaultFileAfter) {
  writeFile(dir.path() / "eyecandies.csv", "1;1;10;0;0;0;0;0;0\n");
  writeFile(dir.path() / "eyecandies_Normal.csv", "2;2;10;0;0;0;0;0;0\n");
  EXPECT_TRUE(map.loadEyecandies(vsk::widePath(dir.path()), L"Normal"));
  EXPECT_EQ(at(2, 2).layerKey, 10);
  EXPECT_EQ(at(1, 1).layerKey, 100);

  log.clear();
  // A named skin without its own file fails, although eyecandies.csv is in the folder.
  EXPECT_FALSE(map.loadEyecandies(vsk::widePath(dir.path()), L"Winter"));
  ASSERT_EQ(log.size(), 2u);
  EXPECT_EQ(log[0], L"ERROR unable to load eyecandies data:");
  EXPECT_EQ(at(2, 2).layerKey, 100);  // reset even when nothing is read

  // Without the decorations picture nothing is read and nothing logged.
  vsk::sharedTexture(vsk::texture_slot::kDecorations).release();
  log.clear();
  EXPECT_FALSE(map.loadEyecandies(vsk::widePath(dir.path()), nullptr));
  EXPECT_TRUE(log.empty());
}

}  // namespace
