// The committed art against the places the drawing code reads it from:
// picture sizes, every rectangle the map, unit and GUI drawing name lies
// inside its picture and shows something, every unit type and level has its
// cell, every Europe1939 country its flag, terrain bases cover the hex.
#include <SDL.h>
#include <SDL_image.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "gui/dialog.h"

namespace {

namespace fs = std::filesystem;

fs::path sourceDir() { return fs::path(VSK_SOURCE_DIR); }
fs::path gfx() { return sourceDir() / "data" / "gfx"; }
fs::path mapSkin(const std::string& name = "Normal") { return gfx() / ("[MapSkin]" + name); }
// The skins drawn from the same sources: Normal, and the flat Modern that
// tutorials load.
const char* const kMapSkins[] = {"Normal", "Modern"};
fs::path unitSkin() { return gfx() / "[UnitsSkin]Counters"; }

struct Picture {
  int w = 0, h = 0;
  std::vector<std::uint32_t> argb;
  std::uint8_t alpha(int x, int y) const { return static_cast<std::uint8_t>(argb[static_cast<size_t>(y) * w + x] >> 24); }
};

const Picture& load(const fs::path& p) {
  static std::map<std::string, std::unique_ptr<Picture>> cache;
  auto& slot = cache[p.string()];
  if (!slot) {
    slot = std::make_unique<Picture>();
    SDL_Surface* s = IMG_Load(p.string().c_str());
    if (s) {
      SDL_Surface* c = SDL_ConvertSurfaceFormat(s, SDL_PIXELFORMAT_ARGB8888, 0);
      SDL_FreeSurface(s);
      if (c) {
        slot->w = c->w;
        slot->h = c->h;
        slot->argb.resize(static_cast<size_t>(c->w) * c->h);
        SDL_LockSurface(c);
        for (int y = 0; y < c->h; ++y)
          std::memcpy(&slot->argb[static_cast<size_t>(y) * c->w],
                      static_cast<const char*>(c->pixels) + static_cast<size_t>(y) * c->pitch,
                      static_cast<size_t>(c->w) * 4);
        SDL_UnlockSurface(c);
        SDL_FreeSurface(c);
      }
    }
  }
  return *slot;
}

struct R {
  int l, t, r, b;
};

// Inside the picture and at least one pixel not fully transparent.
::testing::AssertionResult shows(const Picture& p, R r, const std::string& what) {
  if (p.w == 0) return ::testing::AssertionFailure() << what << ": picture not loaded";
  if (r.l < 0 || r.t < 0 || r.r > p.w || r.b > p.h || r.l >= r.r || r.t >= r.b)
    return ::testing::AssertionFailure() << what << ": (" << r.l << "," << r.t << ")-(" << r.r << "," << r.b
                                         << ") outside " << p.w << " x " << p.h;
  for (int y = r.t; y < r.b; ++y)
    for (int x = r.l; x < r.r; ++x)
      if (p.alpha(x, y) != 0) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << what << ": (" << r.l << "," << r.t << ")-(" << r.r << "," << r.b
                                       << ") is fully transparent";
}

R cell(int c, int r) { return {167 * c + 1, 167 * r + 1, 167 * c + 167, 167 * r + 167}; }

std::vector<std::vector<std::string>> readRecords(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  std::stringstream ss;
  ss << in.rdbuf();
  std::vector<std::vector<std::string>> out;
  std::string line;
  for (char ch : ss.str() + "\n") {
    if (ch == '\r') continue;
    if (ch != '\n') {
      line += ch;
      continue;
    }
    if (!line.empty()) {
      std::vector<std::string> fields;
      std::string f;
      for (char c : line) {
        if (c == ';') {
          fields.push_back(f);
          f.clear();
        } else {
          f += c;
        }
      }
      fields.push_back(f);
      out.push_back(fields);
    }
    line.clear();
  }
  return out;
}

int num(const std::string& s) { return std::stoi(s); }

TEST(ArtLayout, PictureSizes) {
  struct Case {
    fs::path path;
    int w, h;
  };
  const std::vector<Case> cases = {
      {mapSkin() / "terrain.png", 2004, 2004},     {mapSkin() / "others.png", 2016, 2004},
      {unitSkin() / "units.png", 1024, 1000},      {gfx() / "explosions.png", 1664, 576},
      {gfx() / "GUI.png", 2048, 2048},             {gfx() / "Flags" / "unknown.png", 128, 128},
      {gfx() / "wallpaper_main.png", 1024, 768},   {gfx() / "wallpaper_preferences.png", 1024, 768},
      {gfx() / "wallpaper_scenario.png", 1024, 768}, {gfx() / "wallpaper_scenariosettings.png", 1024, 768},
      {gfx() / "wallpaper_loading.png", 1024, 768}, {gfx() / "wallpaper_pause.png", 1024, 768},
      {gfx() / "logof.png", 600, 400},             {gfx() / "logog.png", 600, 400},
      {mapSkin("Modern") / "terrain.png", 2004, 2004}, {mapSkin("Modern") / "others.png", 2016, 2004},
      {gfx() / "tutorial_markers.png", 256, 256},
      {sourceDir() / "data" / "scenarios" / "Europe1939" / "image.png", 512, 512},
      {sourceDir() / "data" / "scenarios" / "Tutorial" / "image.png", 512, 512},
  };
  for (const Case& c : cases) {
    const Picture& p = load(c.path);
    EXPECT_EQ(p.w, c.w) << c.path;
    EXPECT_EQ(p.h, c.h) << c.path;
  }
  for (const char* name : {"cur.png", "console.png", "Units images/default.png"})
    EXPECT_GT(load(gfx() / name).w, 0) << name;
  EXPECT_GT(load(unitSkin() / "info.png").w, 0);
  for (const char* skin : kMapSkins) EXPECT_GT(load(mapSkin(skin) / "eyecandies.png").w, 0) << skin;
}

// Every default element of the GUI toolkit's dialogs (the code's own table),
// the caption, the hint box frame and the broken-railroad marker of the map.
TEST(ArtLayout, GuiRectanglesShow) {
  const Picture& gui = load(gfx() / "GUI.png");
  std::vector<std::pair<std::string, R>> rects = {
      {"caption", {17, 269, 241, 287}},
      {"hint box frame", {190, 1895, 220, 1925}},
      {"broken railroad", {1237, 510, 1401, 673}},
  };
  CDXUTDialog dialog;
  int elements = 0;
  for (int type = 0; type <= 15; ++type)
    for (int index = 0; index < 40; ++index) {
      const CDXUTSkinElement* e = dialog.getDefaultElement(type, index);
      if (!e || e->source.width() == 0) continue;  // statics have no picture
      rects.push_back({"element " + std::to_string(type) + "/" + std::to_string(index),
                       {e->source.left, e->source.top, e->source.right, e->source.bottom}});
      ++elements;
    }
  EXPECT_GT(elements, 100);
  for (const auto& [what, r] : rects) EXPECT_TRUE(shows(gui, r, what));
  // The hint box frame's nine 10 x 10 tiles.
  for (int j = 0; j < 3; ++j)
    for (int i = 0; i < 3; ++i)
      EXPECT_TRUE(shows(gui, {190 + 10 * i, 1895 + 10 * j, 200 + 10 * i, 1905 + 10 * j}, "hint box tile"));
}

// The menus' regions of GUI.png: the main menu's four picture buttons in
// their three states (disabled, normal, mouse-over one cell height apart),
// the icon sheet of layout entry 58 (icon n 120 right per ten, 120 down per
// unit) and the list panel's frame style 0; each cell all but opaque at its
// centre.
TEST(ArtLayout, MenuRegionsShow) {
  const Picture& gui = load(gfx() / "GUI.png");
  std::vector<std::pair<std::string, R>> rects;
  const R pictures[4] = {
      {400, 1186, 534, 1323}, {543, 1186, 677, 1323}, {683, 1186, 818, 1323}, {821, 1186, 956, 1323}};
  for (int i = 0; i < 4; ++i)
    for (int state = 0; state < 3; ++state) {
      const R& p = pictures[i];
      const int dy = state * (p.b - p.t);
      rects.push_back({"picture button " + std::to_string(873 + i) + " state " + std::to_string(state),
                       {p.l, p.t + dy, p.r, p.b + dy}});
    }
  const auto layout = readRecords(sourceDir() / "data" / "GUI_1024x768.csv");
  R entry58{-1, -1, -1, -1};
  for (const auto& f : layout)
    if (f.size() >= 5 && f[0] == "58") entry58 = {num(f[1]), num(f[2]), num(f[1]) + num(f[3]), num(f[2]) + num(f[4])};
  ASSERT_NE(entry58.l, -1);
  for (int n = 0; n < 10; ++n)
    rects.push_back({"icon " + std::to_string(n),
                     {entry58.l + 120 * (n / 10), entry58.t + 120 * (n % 10), entry58.r + 120 * (n / 10),
                      entry58.b + 120 * (n % 10)}});
  for (int j = 0; j < 3; ++j)
    for (int i = 0; i < 3; ++i)
      rects.push_back({"frame style 0 cell", {45 * i, 1913 + 45 * j, 45 * i + 45, 1958 + 45 * j}});
  for (const auto& [what, r] : rects) {
    EXPECT_TRUE(shows(gui, r, what));
    if (r.r <= gui.w && r.b <= gui.h) {
      EXPECT_GE(gui.alpha((r.l + r.r) / 2, (r.t + r.b) / 2), 200) << what;
    }
  }
}

// The game screen's panels: every GUI.png cell an icon of the info, minimap,
// unit or hex panel reads, in each of its three stacked states (disabled,
// normal, pointed, one cell height apart); the skin rectangles of layout
// entries 3-6 and the window buttons' grid of entry 14; the two frames of the
// computer-turn indicator.
TEST(ArtLayout, PanelCellsShow) {
  const Picture& gui = load(gfx() / "GUI.png");
  std::vector<std::pair<std::string, R>> icons = {
      {"333 units ready", {1634, 421, 1708, 492}}, {"350 unit panel", {1040, 100, 1130, 190}},
      {"1070 toggle", {553, 492, 624, 564}},       {"400 hex panel", {1130, 100, 1220, 190}},
      {"450 attack panel", {950, 100, 1040, 190}}, {"600 diplomacy panel", {950, 460, 1040, 550}},
      {"328 previous unit", {1708, 421, 1754, 492}}, {"329 next unit", {1777, 421, 1821, 492}},
      {"316 zoom in", {560, 375, 585, 400}},       {"317 zoom out", {590, 375, 615, 400}},
      {"319 ownership", {620, 375, 645, 400}},     {"318 borders", {650, 375, 675, 400}},
      {"320 map", {680, 375, 705, 400}},           {"321 air", {710, 375, 735, 400}},
      {"355 rename", {780, 740, 828, 784}},        {"396 split", {840, 740, 888, 788}},
      {"397 merge", {900, 740, 948, 788}},         {"398 lock", {960, 740, 1008, 788}},
      {"421 harbour", {1240, 345, 1280, 385}},     {"973", {1416, 896, 1514, 990}},
      {"974", {1514, 896, 1612, 990}},             {"975", {1318, 896, 1416, 990}},
      {"976", {1122, 896, 1220, 990}},             {"977", {1220, 896, 1318, 990}},
      {"978", {1612, 896, 1710, 990}},             {"979", {1710, 896, 1808, 990}},
      {"980", {1220, 1178, 1318, 1272}},           {"981", {1024, 1460, 1122, 1554}},
      {"982", {1612, 1178, 1710, 1272}},           {"983", {1416, 1178, 1514, 1272}},
      {"985", {1416, 1460, 1514, 1554}},           {"987", {1220, 1460, 1318, 1554}},
      {"989", {1318, 1178, 1416, 1272}},
  };
  // The rectangles lie between the first and the second line that begins
  // with the hash sign (the fonts follow).
  std::map<int, R> entry;
  int hashLines = 0;
  for (const auto& f : readRecords(sourceDir() / "data" / "GUI_1024x768.csv")) {
    if (!f[0].empty() && f[0][0] == '#') ++hashLines;
    else if (hashLines == 1 && f.size() >= 5) entry[num(f[0])] = {num(f[1]), num(f[2]), num(f[3]), num(f[4])};
  }
  ASSERT_TRUE(entry.count(14));
  // The window buttons' cells (column, row) on the grid of entry 14.
  const R grid = entry[14];
  const std::pair<int, int> buttons[] = {{2, 0}, {4, 0}, {2, 3}, {0, 3}, {1, 0}, {1, 3}, {0, 0}, {3, 3}};
  for (const auto& [c, r] : buttons)
    icons.push_back({"window button cell " + std::to_string(c) + "," + std::to_string(r),
                     {grid.l + c * grid.r, grid.t + r * grid.b, grid.l + (c + 1) * grid.r, grid.t + (r + 1) * grid.b}});
  std::vector<std::pair<std::string, R>> rects;
  for (const auto& [what, r] : icons)
    for (int state = 0; state < 3; ++state) {
      const int dy = state * (r.b - r.t);
      rects.push_back({what + " state " + std::to_string(state), {r.l, r.t + dy, r.r, r.b + dy}});
    }
  // Entries 3-6 hold width and height in the file.
  for (int id : {3, 4, 5, 6}) {
    ASSERT_TRUE(entry.count(id)) << id;
    const R& e = entry[id];
    rects.push_back({"skin rectangle " + std::to_string(id), {e.l, e.t, e.l + e.r, e.t + e.b}});
  }
  rects.push_back({"7542 frame 0", {0, 1390, 200, 1590}});
  rects.push_back({"7542 frame 1", {200, 1390, 400, 1590}});
  for (const auto& [what, r] : rects) {
    EXPECT_TRUE(shows(gui, r, what));
    if (r.r <= gui.w && r.b <= gui.h) {
      EXPECT_GE(gui.alpha((r.l + r.r) / 2, (r.t + r.b) / 2), 200) << what;
    }
  }
}

// Every marker of the tutorial lies inside its picture and shows there.
TEST(ArtLayout, TutorialMarkersShow) {
  const auto markers = readRecords(sourceDir() / "data" / "scenarios" / "Tutorial" / "markers.csv");
  int count = 0;
  for (const auto& f : markers) {
    if (f.empty() || f[0].empty() || f[0][0] == '#' || f.size() < 11) continue;
    ++count;
    EXPECT_TRUE(shows(load(sourceDir() / f[1]), {num(f[3]), num(f[5]), num(f[4]), num(f[6])}, f[0]));
  }
  EXPECT_GE(count, 5);
}

TEST(ArtLayout, MapSkinRectanglesShow) {
  for (const char* skin : kMapSkins) {
    SCOPED_TRACE(skin);
    const Picture& others = load(mapSkin(skin) / "others.png");
    const Picture& terrain = load(mapSkin(skin) / "terrain.png");
    std::vector<std::pair<std::string, R>> o;
    auto add = [&](const std::string& what, R r) { o.push_back({what, r}); };
    for (int k = 0; k < 6; ++k) {
      add("river", cell(k, 0));
      add("alliance colour", cell(k, 1));
      add("border", cell(k, 4));
      add("attack arrow", cell(k, 5));
      add("underlay", cell(k, 6));
      add("weather overlay", cell(k, 7));
      add("rail half-track", {167 * k + 1, 1336, 167 * k + 167, 1502});
    }
    for (int c : {0, 1, 2, 5}) add("row 2 colour / tint / grid", cell(c, 2));
    add("fog", cell(6, 4));
    for (int w = 0; w < 3; ++w)
      for (int c = 6; c <= 10; ++c) add("city marker", cell(c, 5 + w));
    for (int s = 6; s <= 20; ++s)
      add("rail sprite " + std::to_string(s),
          {167 * (s % 12) + 1, 1336 + 167 * (s / 12), 167 * (s % 12) + 167, 1502 + 167 * (s / 12)});
    for (int f = 1; f <= 5; ++f) add("fort", cell(f - 1, 10));
    for (int size = 0; size <= 9; ++size) add("sea zone / port size", {size * 167 + 1, 1838, size * 167 + 167, 2004});
    add("coastal marker", {1840, 840, 2016, 1016});
    for (int i = 0; i < 32; ++i)
      add("mark " + std::to_string(i),
          {1003 + 167 * (i % 6), 167 * (i / 6), 1169 + 167 * (i % 6), 166 + 167 * (i / 6)});
    add("tutorial marker", {1170, 0, 1336, 166});
    for (const auto& [what, r] : o) EXPECT_TRUE(shows(others, r, what));

    // Every terrain cell: t at column 6 (t / 4) + v, row 3 (t mod 4) + w; water
    // uses only its fair row, its rows 1-2 hold the river mouths by side.
    for (int t = 0; t < 8; ++t)
      for (int w = 0; w < 3; ++w)
        for (int v = 0; v < 6; ++v)
          EXPECT_TRUE(shows(terrain, cell(6 * (t / 4) + v, 3 * (t % 4) + w),
                            "terrain " + std::to_string(t) + " weather " + std::to_string(w)));
  }
}

// A pixel whose centre lies inside the hex (30,85) (54,36) (113,36) (137,85)
// (113,134) (54,134) is opaque in every base cell: water, plain, swamp and
// desert in every weather (water: fair only).
TEST(ArtLayout, TerrainBasesAreOpaqueInsideTheHex) {
  for (const char* skin : kMapSkins) {
    SCOPED_TRACE(skin);
    const Picture& terrain = load(mapSkin(skin) / "terrain.png");
    ASSERT_EQ(terrain.w, 2004);
    const double px[6] = {30, 54, 113, 137, 113, 54}, py[6] = {85, 36, 36, 85, 134, 134};
    auto inside = [&](double x, double y) {
      for (int i = 0; i < 6; ++i) {
        int j = (i + 1) % 6;
        // Corners run clockwise on screen (y down): inside is to the right.
        double cross = (px[j] - px[i]) * (y - py[i]) - (py[j] - py[i]) * (x - px[i]);
        if (cross < 0) return false;
      }
      return true;
    };
    for (int t : {0, 1, 4, 7})
      for (int w = 0; w < (t == 0 ? 1 : 3); ++w)
        for (int v = 0; v < 6; ++v) {
          R c = cell(6 * (t / 4) + v, 3 * (t % 4) + w);
          int holes = 0;
          for (int y = 0; y < 166; ++y)
            for (int x = 0; x < 166; ++x)
              if (inside(x + 0.5, y + 0.5) && terrain.alpha(c.l + x, c.t + y) != 255) ++holes;
          EXPECT_EQ(holes, 0) << "terrain " << t << " weather " << w << " variant " << v;
        }
  }
}

TEST(ArtLayout, EveryUnitTypeAndLevelHasItsCell) {
  const Picture& units = load(unitSkin() / "units.png");
  std::vector<std::pair<std::string, R>> cells;
  auto add = [&](const std::string& what, int x, int y) { cells.push_back({what, {x, y, x + 128, y + 100}}); };
  for (int level = 1; level <= 5; ++level) {
    const std::string l = " level " + std::to_string(level);
    for (int x : {0, 128, 256}) {
      add("land division" + l, x, (level - 1) * 100);
      add("land corps" + l, x, 500 + (level - 1) * 100);
    }
    add("airborne" + l, 384, (level - 1) * 100);
    for (int x : {512, 640, 768}) add("air" + l, x, (level - 1) * 100);
  }
  for (int type = 40; type <= 45; ++type)
    add("ship " + std::to_string(type), ((type - 40) / 5 + 3) * 128, ((type - 40) % 5) * 100 + 500);
  add("artificial harbour", 512, 600);
  add("land background", 640, 500);
  add("air background", 768, 500);
  add("naval background", 896, 500);
  add("unidentified", 512, 900);
  for (const auto& [what, r] : cells) EXPECT_TRUE(shows(units, r, what));
}

// The appearance files name source rectangles in info.png (units) and
// others.png (cities); each one in use shows something.
TEST(ArtLayout, SkinFilesPointAtPixels) {
  const Picture& info = load(unitSkin() / "info.png");
  struct File {
    const char* name;
    int records;
    std::vector<int> sources;  // records of a set holding source rectangles
  };
  const std::vector<File> files = {
      {"land_units.csv", 27, {2, 4, 6, 8, 10, 12, 14, 16, 18, 25}},
      {"air_units.csv", 21, {2, 4, 6, 8, 10, 12, 14}},
      {"naval_units.csv", 15, {2, 4, 6, 8}},
  };
  for (const File& f : files) {
    auto recs = readRecords(unitSkin() / f.name);
    ASSERT_FALSE(recs.empty()) << f.name;
    EXPECT_EQ(recs[0][0], "Game version");
    EXPECT_EQ(recs[0][1], "1.03");
    ASSERT_EQ((recs.size() - 1) % f.records, 0u) << f.name;
    const size_t sets = (recs.size() - 1) / f.records;
    EXPECT_EQ(sets, 5u) << f.name;
    bool panel = false;
    for (size_t s = 0; s < sets; ++s) {
      const auto* set = &recs[1 + s * f.records];
      panel = panel || set[0][0] == "Panel";
      for (int k : f.sources) {
        const auto& rec = set[k];
        ASSERT_GE(rec.size(), 4u);
        int x = num(rec[0]), y = num(rec[1]), w = num(rec[2]), h = num(rec[3]);
        const auto& placement = set[k + 1];
        if (w == 0 || h == 0 || num(placement[2]) == 0) continue;
        EXPECT_TRUE(shows(info, {x, y, x + w, y + h}, std::string(f.name) + " record " + std::to_string(k)));
      }
    }
    EXPECT_TRUE(panel) << f.name << " has no set named Panel";
  }

  // appearance.csv: the six city parts of every block, the fortification
  // element at each level a hex may hold.
  const Picture& others = load(mapSkin() / "others.png");
  auto recs = readRecords(mapSkin() / "appearance.csv");
  int block = 0, line = 0;
  for (const auto& rec : recs) {
    if (rec[0].empty() || rec[0][0] == ';') continue;
    if (rec[0][0] == '#') {
      if (rec[0].rfind("#AP", 0) != 0) {
        ++block;
        line = 0;
      }
      continue;
    }
    if (line >= 1 && line <= 12 && line % 2 == 1) {
      int x = num(rec[0]), y = num(rec[1]), w = num(rec[2]), h = num(rec[3]);
      const int frames = line == 3 ? 6 : 1;  // the fortification element moves down by level
      for (int f = 0; f < frames; ++f)
        EXPECT_TRUE(shows(others, {x, y + f * h, x + w, y + (f + 1) * h},
                          "appearance block " + std::to_string(block) + " line " + std::to_string(line)));
    }
    ++line;
  }
  EXPECT_EQ(block, 5);

  auto depths = readRecords(mapSkin() / "sprites_depth.csv");
  int keys = 0;
  for (const auto& rec : depths)
    if (rec[0][0] != '#') {
      int key = num(rec[0]);
      EXPECT_TRUE(key >= 0 && key <= 39) << key;
      ++keys;
    }
  EXPECT_EQ(keys, 18);
}

TEST(ArtLayout, ExplosionFramesShow) {
  const Picture& ex = load(gfx() / "explosions.png");
  for (int kind = 0; kind < 9; ++kind)
    for (int f = 0; f < 26; ++f)
      EXPECT_TRUE(shows(ex, {64 * f, 64 * kind, 64 * f + 64, 64 * kind + 64},
                        "explosion " + std::to_string(kind) + " frame " + std::to_string(f)));
}

TEST(ArtLayout, EveryCountryHasItsFlag) {
  auto recs = readRecords(sourceDir() / "data" / "scenarios" / "Europe1939" / "countries.csv");
  int countries = 0;
  for (const auto& rec : recs) {
    if (rec[0].empty() || rec[0][0] == '#') continue;
    ASSERT_GT(rec.size(), 2u);
    const Picture& flag = load(gfx() / "Flags" / (rec[2] + ".png"));
    EXPECT_EQ(flag.w, 128) << rec[2];
    EXPECT_EQ(flag.h, 128) << rec[2];
    EXPECT_TRUE(shows(flag, {0, 0, 128, 85}, rec[2] + " flag"));
    EXPECT_TRUE(shows(flag, {0, 90, 38, 128}, rec[2] + " roundel"));
    ++countries;
  }
  EXPECT_GT(countries, 30);
}

TEST(ArtLayout, DecorationsPointAtPixels) {
  const Picture& deco = load(mapSkin() / "eyecandies.png");
  auto recs = readRecords(sourceDir() / "data" / "scenarios" / "Europe1939" / "eyecandies.csv");
  int placed = 0;
  for (const auto& rec : recs) {
    if (rec[0].empty() || rec[0][0] == '#') continue;
    ASSERT_EQ(rec.size(), 9u);
    EXPECT_LT(num(rec[2]), 49) << "a decoration with key 49 or more is never drawn";
    for (int w = 0; w < 3; ++w) EXPECT_TRUE(shows(deco, cell(num(rec[3 + 2 * w]), num(rec[4 + 2 * w])), "decoration"));
    ++placed;
  }
  EXPECT_GT(placed, 0);
}

}  // namespace
