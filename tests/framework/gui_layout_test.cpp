/*
 * Checks how the text of a screen layout table becomes rectangles and fonts, how faults in it are
 * reported, and how a rectangle is moved at run time. The first tests parse short strings with
 * known results. The next ones find the shipped tables under the source folder, take the screen
 * size from the file name and compare rectangles with it, with the 1024x768 table and with one
 * another. The damage test edits the bundled text, then loads files from a temporary working
 * folder. The last test works on the global settings, layout and panel registry.
 */
#include "framework/gui_layout.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "core/fatal.h"
#include "core/text.h"
#include "core/paths.h"
#include "framework/dialog_stack.h"
#include "framework/settings.h"

using namespace vsk;

namespace {

// Two '#' lines in a row leave the coordinate section empty, so the records after them are read as
// fonts. Font n is 10 + n high, which lets a test tell from the height which record an entry came
// from.
std::string fontsFile(int count) {
  std::string s = "#\n#\n";
  for (int n = 1; n <= count; ++n) s += std::to_string(n) + ";Arial;" + std::to_string(10 + n) + ";75;1;2;3;4;5;6\n";
  return s;
}

}  // namespace

TEST(GuiLayout, RecordsFieldsAndRightBottomIds) {
  GuiLayout l;
  int hashes = parseGuiLayout(
      "1;1;1;1;1\r\n"          // before the first '#': ignored
      "# rectangles\r\n"
      "5;10;20;30;40\r\n"      // a right/bottom id
      "7;;15\r\n"              // empty fields are skipped: x = 15
      "100;1;2;3;4;99;98\r\n"  // further fields ignored
      "101;8\n"                // missing fields keep -1
      "3000;1;2;3;4\n"         // outside the table
      "-1;1;2;3;4\n"
      "315;800;600;200;150\n"
      "#\n",
      l);
  EXPECT_EQ(hashes, 2);
  // A right/bottom id holds edges in its last two values, made by adding the size to the position:
  // 10 + 30 = 40 and 20 + 40 = 60. Id 100 below is an ordinary one and keeps its numbers as
  // written.
  EXPECT_EQ(l.rects[5], (sGuiLayoutRect{10, 20, 40, 60}));
  EXPECT_EQ(l.rects[7].x, 15);
  EXPECT_EQ(l.rects[100], (sGuiLayoutRect{1, 2, 3, 4}));
  EXPECT_EQ(l.rects[101], (sGuiLayoutRect{8, -1, -1, -1}));
  EXPECT_EQ(l.rects[2], (sGuiLayoutRect{}));
  EXPECT_EQ(l.rects[1], (sGuiLayoutRect{-1, -1, -2, -2})) << "an unset right/bottom id still converts";
  // The frame is derived from entry 315: 2 pixels out at the left and top (800 - 2, 600 - 2), then
  // position plus size plus 4 for the other two values (800 + 200 + 4, 600 + 150 + 4).
  EXPECT_EQ(l.minimapFrame, (gfx::Rect{798, 598, 1004, 754}));
  for (int id : {1, 3, 9, 16, 56}) EXPECT_TRUE(isRightBottomLayoutId(id)) << id;
  for (int id : {0, 2, 10, 15, 57, 315}) EXPECT_FALSE(isRightBottomLayoutId(id)) << id;
}

TEST(GuiLayout, HugeNumbersAreCutDownBeforeTheEdgesAreComputed) {
  GuiLayout l;
  parseGuiLayout("#\n"
                 "5;2147483647;99999999999;2147483647;-2147483648\n"
                 "315;-2147483648;-2147483648;2147483647;2147483647\n"
                 "#\n"
                 "1;Arial;2147483647;2147483647\n",
                 l);
  // Each number is limited to this size in either direction before any sum, so the results fit an
  // int: entry 5 gets the right edge big + big and the bottom edge big - big = 0. Added as
  // written, 2147483647 + 2147483647 would overflow.
  const int big = 1 << 20;
  EXPECT_EQ(l.rects[5], (sGuiLayoutRect{big, big, 2 * big, 0}));
  EXPECT_EQ(l.minimapFrame, (gfx::Rect{-big - 2, -big - 2, 4, 4}));
  EXPECT_EQ(l.fonts[0].height, big);
  EXPECT_EQ(l.fonts[0].weight, big * 8 + 100);
}

TEST(GuiLayout, WithoutHashLinesEveryEntryStaysUnset) {
  GuiLayout l;
  // Filled beforehand to show that parsing resets the whole entry: without a '#' line the record
  // for 200 is ignored, yet the old values must not survive either.
  l.rects[200] = {1, 2, 3, 4};
  EXPECT_EQ(parseGuiLayout("200;5;5;5;5\n1;Arial;12\n", l), 0);
  EXPECT_EQ(l.rects[200], (sGuiLayoutRect{}));
  EXPECT_TRUE(l.fonts[0].face.empty());
}

TEST(GuiLayout, FontsAndTheEighthFont) {
  GuiLayout seven;
  parseGuiLayout(fontsFile(7), seven);
  EXPECT_EQ(seven.fonts[0].face, L"Arial");
  // The file's weight field is scaled, not copied: 75 * 8 + 100 = 700. The colours are packed as
  // alpha, red, green, blue with the alpha set to FF, so 1;2;3 gives FF010203.
  EXPECT_EQ(seven.fonts[0].weight, 75 * 8 + 100);
  EXPECT_EQ(seven.fonts[0].color1, 0xFF010203u);
  EXPECT_EQ(seven.fonts[0].color2, 0xFF040506u);
  EXPECT_EQ(seven.fonts[7].face, L"Arial");
  // With seven records the eighth entry is made from the seventh: 17 * 3 / 4 = 12.75, cut to 12.
  // With eight records, as below, the file's own height of 18 stays.
  EXPECT_EQ(seven.fonts[7].height, 12) << "font 7 is 17 high: three quarters, rounded toward zero";

  GuiLayout eight;
  parseGuiLayout(fontsFile(8), eight);
  EXPECT_EQ(eight.fonts[7].height, 18);

  GuiLayout odd;
  // Covers the odd cases in one text: 300 becomes FF and -4 becomes 00 in the first colour, the
  // second colour is absent, and a record numbered 9 comes last, which keeps the eighth font from
  // being derived.
  parseGuiLayout("#\n#\n7;Arial;20;50;300;-4;9\n# skipped\n9;X;1\n", odd);
  EXPECT_EQ(odd.fonts[6].color1, 0xFFFF0009u) << "channels outside 0..255 are clamped";
  EXPECT_EQ(odd.fonts[6].color2, 0xFF000000u) << "a missing second colour keeps the default";
  EXPECT_TRUE(odd.fonts[7].face.empty()) << "the last record was number 9, not 1 to 7";
}

TEST(GuiLayout, BundledLayoutHasWhatTheFrameUses) {
  std::string text;
  ASSERT_TRUE(readWholeFile(std::string(VSK_SOURCE_DIR) + "/data/GUI_1024x768.csv", text));
  GuiLayout l;
  EXPECT_EQ(parseGuiLayout(text, l), 2);
  for (int id : {0, 1, 291, 315}) EXPECT_NE(l.rects[static_cast<size_t>(id)].x, -1) << id;
  EXPECT_EQ(l.rects[1], (sGuiLayoutRect{0, 0, 1024, 768}));
  // Includes the eighth font, so the bundled table must either give it or end in a way that lets
  // it be derived.
  for (const sGuiFont& f : l.fonts) {
    EXPECT_FALSE(f.face.empty());
    EXPECT_GT(f.height, 0);
  }
}

namespace {

// Declared here because the test below calls it before its definition. Both unnamed namespaces in
// this file are the same one, so the later definition matches.
void checkGameScreenPanels(const std::filesystem::path& file);

// The layout tables the game folder ships, by file name.
std::vector<std::filesystem::path> shippedLayouts() {
  std::vector<std::filesystem::path> files;
  for (const auto& e : std::filesystem::directory_iterator(std::filesystem::path(VSK_SOURCE_DIR) / "data")) {
    const std::string name = e.path().filename().string();
    if (name.rfind("GUI_", 0) == 0 && e.path().extension() == ".csv") files.push_back(e.path());
  }
  // A directory iterator gives its entries in no set order; sorting makes the order of checks and
  // failure messages the same on each run.
  std::sort(files.begin(), files.end());
  return files;
}

}  // namespace

// The game screen at every shipped size: the six panels keep apart and on
// the screen, and within the info and minimap panels every control the
// player sees has its own place inside its panel (a counter's tooltip icon,
// id + 1, lies over its counter by design). The side panels' controls stay
// inside their frames.
TEST(GuiLayout, BundledGameScreenPanelsKeepApart) {
  for (const std::filesystem::path& file : shippedLayouts()) {
    SCOPED_TRACE(file.filename().string());
    // The checks sit in a void function of their own, so an ASSERT that fails there leaves only
    // that function and the loop goes on to the next size.
    checkGameScreenPanels(file);
  }
}

TEST(ResolutionLayouts, EveryCommonSizeShipsAndFollowsItsEdges) {
  std::vector<std::string> names;
  for (const std::filesystem::path& file : shippedLayouts()) names.push_back(file.filename().string());
  // These sizes are the minimum. Further GUI_ tables in the folder are welcome, and the loop below
  // holds them to the same rules.
  for (const char* size : {"GUI_1024x768.csv", "GUI_1280x720.csv", "GUI_1366x768.csv", "GUI_1600x900.csv",
                           "GUI_1920x1080.csv"})
    EXPECT_NE(std::find(names.begin(), names.end(), size), names.end()) << size;

  std::string text;
  ASSERT_TRUE(readWholeFile(std::string(VSK_SOURCE_DIR) + "/data/GUI_1024x768.csv", text));
  GuiLayout base;
  ASSERT_EQ(parseGuiLayout(text, base), 2);
  for (const std::filesystem::path& file : shippedLayouts()) {
    SCOPED_TRACE(file.filename().string());
    int w = 0, h = 0;
    // The expected screen size comes from the file name, so a table saved under the wrong size
    // fails the edge checks below.
    ASSERT_EQ(std::sscanf(file.filename().string().c_str(), "GUI_%dx%d.csv", &w, &h), 2);
    ASSERT_TRUE(readWholeFile(file.string(), text));
    GuiLayout l;
    std::wstring problem;
    ASSERT_EQ(parseGuiLayout(text, l, &problem), 2);
    EXPECT_EQ(problem, L"");
    EXPECT_EQ(l.fonts, base.fonts);
    const auto at = [&](int id) { return l.rects[static_cast<size_t>(id)]; };
    const auto was = [&](int id) { return base.rects[static_cast<size_t>(id)]; };
    // Pictures' source rectangles stay; the scroll edges keep 4 pixels in.
    for (int id : {1, 3, 57, 58}) EXPECT_EQ(at(id), was(id)) << id;
    // At 1280x720 this is {4, 4, 1275, 715}.
    EXPECT_EQ(at(291), (sGuiLayoutRect{4, 4, w - 5, h - 5}));
    // Corners: the unit panel top left, the hex panel top right, the info
    // bar bottom left, the minimap bottom right.
    EXPECT_EQ(at(351), was(351));
    // The hex panel stops 4 pixels short of the right screen edge, while the info bar and the
    // minimap below must touch their edges exactly.
    EXPECT_EQ(at(401).x + at(401).w, w - 4);
    EXPECT_EQ(at(401).y, was(401).y);
    EXPECT_EQ(at(292).x, 0);
    EXPECT_EQ(at(292).y + at(292).h, h);
    EXPECT_EQ(at(310).x + at(310).w, w);
    EXPECT_EQ(at(310).y + at(310).h, h);
    // Dialogs are centred (the settings dialog with its controls).
    const int dx = (w - 1024) / 2;
    // Centred entries move by half the extra width: at 1366 pixels dx is 342 / 2 = 171, added to
    // the x of the 1024x768 table.
    for (int id : {82, 84, 181, 701, 704, 930}) EXPECT_EQ(at(id).x, was(id).x + dx) << id;
    // Vertically only the distance between 701 and 704 is fixed, so the two must move together.
    // The centre of 930 may lie up to 30 pixels from the middle of the screen.
    EXPECT_EQ(at(704).y - at(701).y, was(704).y - was(701).y);
    const int middle = at(930).y + at(930).h / 2;
    EXPECT_NEAR(middle, h / 2, 30);
    // The list menus' icon beside the game's name on the wallpaper, which
    // the menus stretch over the screen, keeps its place on the picture: it
    // never stands over the name.
    EXPECT_NEAR(at(183).x * 1024.0 / w, was(183).x, 1.0);
    EXPECT_NEAR(at(183).y * 768.0 / h, was(183).y, 1.0);
    EXPECT_EQ(at(183).w, was(183).w);
  }
}

namespace {

void checkGameScreenPanels(const std::filesystem::path& file) {
  std::string text;
  ASSERT_TRUE(readWholeFile(file.string(), text));
  GuiLayout l;
  ASSERT_EQ(parseGuiLayout(text, l), 2);
  const auto rect = [&](int id) { return l.rects[static_cast<size_t>(id)]; };
  // Rectangles that only touch do not overlap: one from x = 0 with width 100 and one starting at x
  // = 100 are apart, since 100 < 100 is false.
  const auto overlap = [](const sGuiLayoutRect& a, const sGuiLayoutRect& b) {
    return a.x < b.x + b.w && b.x < a.x + a.w && a.y < b.y + b.h && b.y < a.y + a.h;
  };
  // Shared edges count as inside, so a panel may end exactly at the screen's edge.
  const auto inside = [](const sGuiLayoutRect& a, const sGuiLayoutRect& outer) {
    return a.x >= outer.x && a.y >= outer.y && a.x + a.w <= outer.x + outer.w && a.y + a.h <= outer.y + outer.h;
  };
  const auto apart = [&](const std::vector<int>& ids) {
    for (size_t i = 0; i < ids.size(); ++i)
      for (size_t j = i + 1; j < ids.size(); ++j)
        EXPECT_FALSE(overlap(rect(ids[i]), rect(ids[j]))) << ids[i] << " and " << ids[j];
  };
  sGuiLayoutRect screenRect{0, 0, 0, 0};
  ASSERT_EQ(std::sscanf(file.filename().string().c_str(), "GUI_%dx%d.csv", &screenRect.w, &screenRect.h), 2);
  const std::vector<int> panels = {292, 310, 351, 401, 451, 601};
  apart(panels);
  for (int id : panels) EXPECT_TRUE(inside(rect(id), screenRect)) << id;

  // Each id listed here has to be set in the table: an unset one has x = -1 and fails the inside
  // check against the panel. 331 is left out because it lies within 330, which is checked
  // separately below.
  const std::vector<int> info = {330, 332, 335, 293, 294, 296, 298, 300, 302, 304, 336, 337, 339, 340,
                                 341, 342, 343, 344, 328, 329, 333, 350, 400, 450, 600, 1070};
  apart(info);
  for (int id : info) EXPECT_TRUE(inside(rect(id), rect(292))) << id;
  EXPECT_TRUE(inside(rect(331), rect(330)));
  const std::vector<int> minimap = {311, 315, 316, 317, 318, 319, 320, 321};
  apart(minimap);
  for (int id : minimap) EXPECT_TRUE(inside(rect(id), rect(310))) << id;

  struct Side {
    int frame, first, last;
  };
  // Panel 351 appears twice because its controls use two separate id ranges. The ranges have gaps,
  // so ids whose x is still -1 are passed over instead of being reported.
  for (const Side& side : {Side{351, 352, 399}, Side{401, 402, 421}, Side{451, 453, 473}, Side{601, 602, 627},
                           Side{351, 973, 989}})
    for (int id = side.first; id <= side.last; ++id)
      if (rect(id).x != -1) {
        EXPECT_TRUE(inside(rect(id), rect(side.frame))) << id << " in " << side.frame;
      }
}

}  // namespace

// Damaged screen layouts: each one is refused naming the line and the
// fault, and loading it is fatal naming the file; the bundled ones are sound.
TEST(DamagedInput, ScreenLayoutsAreRefusedNamingTheFault) {
  std::string bundled;
  ASSERT_TRUE(readWholeFile(std::string(VSK_SOURCE_DIR) + "/data/GUI_1024x768.csv", bundled));
  const std::size_t fonts = bundled.find("\n#;font");
  ASSERT_NE(fonts, std::string::npos);
  // Cuts off everything before entry 0, the first '#' line included. The font header is then the
  // only section line left and counts as the first, which is why the fault reported is a missing
  // font section.
  std::string noHeader = bundled.substr(bundled.find("\n0;") + 1);
  std::string farId = bundled;
  // Replaces just the id digit of entry 1 with a number too large for an int; the message must
  // still quote it as written.
  farId.replace(farId.find("\n1;0;0;") + 1, 1, "99999999999999");
  // The cuts are placed by searching the bundled text, so they depend on its wording. For the cut
  // within a coordinate line, 9 characters from the line break keep "1;0;0;10", which has 4 fields
  // instead of 5.
  const struct {
    const char* what;
    std::string text;
    const wchar_t* problem;
  } cases[] = {
      {"empty", "", L"no section line ('#') before the entries"},
      {"a picture's bytes", "\x89PNG\r\n\x1a\n;;;", L"no section line ('#') before the entries"},
      {"random bytes after a '#' line", "#\n\xC3\x28\x01;\xFF\xFE;7\n\x9D\x00\x11",
       L"is not a whole number"},
      {"section line only", "#\n", L"no entries"},
      {"coordinate id 3000", "#\n0;0;0;1024;768\n3000;1;1;1;1\n", L"line 3: the coordinate id \"3000\" is outside 0..2999"},
      {"coordinate id far out of range", farId, L"line 5: the coordinate id \"99999999999999\" is outside 0..2999"},
      {"font id 0", "#\n0;0;0;1024;768\n#\n0;Arial;12\n", L"line 4: the font id \"0\" is outside 1..8"},
      {"font line cut", "#\n0;0;0;1024;768\n#\n1;Arial;12\n",
       L"line 4: font 1 has 3 fields and the height \"12\", 10 fields and a height above 0 expected"},
      {"header missing", noHeader,
       L"no font section (a second '#' line after the coordinates): the file is cut or its header is missing"},
      {"cut in the coordinates", bundled.substr(0, bundled.find("\r\n", fonts / 2) + 2),
       L"no font section (a second '#' line after the coordinates): the file is cut or its header is missing"},
      {"cut within a coordinate line", bundled.substr(0, bundled.find("\n1;0;0;1024;768") + 9),
       L"line 5: the coordinates of id 1 have 4 fields, 5 expected (id;x;y;w;h)"},
      {"cut in the fonts", bundled.substr(0, bundled.find("\n4;Arial")), L"font 4 is missing: the file is cut"},
      {"a third section", bundled + "#\n1;Arial;14;38;255;255;255;200;200;200\n",
       L"a third section line ('#'): the table has two sections"},
      {"the bundled table", bundled, L""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    GuiLayout l;
    // Starts with a text of its own, so an empty result for the bundled table proves that the
    // parser cleared it.
    std::wstring problem = L"unset";
    parseGuiLayout(c.text, l, &problem);
    EXPECT_NE(problem.find(c.problem), std::wstring::npos) << vsk::toUtf8(problem);
    // An empty expected text is found in any string, so the sound case needs this exact comparison
    // as well.
    if (!*c.problem) {
      EXPECT_EQ(problem, L"");
    }
  }
  // Loading: a damaged file and a missing one end the start naming the file.
  const std::filesystem::path cwd = std::filesystem::current_path();
  const std::filesystem::path dir = std::filesystem::temp_directory_path() / ("vsk_layouts_" + std::to_string(getpid()));
  std::filesystem::create_directories(dir / "data");
  // The loader looks for data/ relative to the working folder, so the test moves into a folder of
  // its own. The process id in its name keeps test runs at the same time apart.
  std::filesystem::current_path(dir);
  ASSERT_TRUE(writeWholeFile("data/GUI_13x17.csv", bundled.substr(0, fonts)));
  // While this lives, a fatal error arrives as a FatalError exception, which lets the test read
  // the message and go on.
  FatalErrorsThrow guard;
  std::wstring message, missing;
  try {
    loadGuiLayoutFrom(13, 17);
  } catch (const FatalError& e) {
    message = e.message();
  }
  try {
    loadGuiLayoutFrom(13, 19);
  } catch (const FatalError& e) {
    missing = e.message();
  }
  // Goes back first, so that the folder being removed is no longer the working folder.
  std::filesystem::current_path(cwd);
  std::filesystem::remove_all(dir);
  EXPECT_EQ(message,
            L"ERROR: the screen layout data\\GUI_13x17.csv is damaged: no font section (a second '#' line after the "
            L"coordinates): the file is cut or its header is missing");
  EXPECT_EQ(missing, L"ERROR: cannot open data/GUI_13x19.csv (is it missing?)");
}

namespace {
// Records the offsets it is given instead of moving anything, so the test can tell both whether
// the panel was moved and by how much.
class MovedPanel : public HudPanel {
 public:
  using HudPanel::HudPanel;
  void moveBy(int dx, int dy) override { moves.push_back({dx, dy}); }
  std::vector<std::pair<int, int>> moves;
};
class Controls : public LayoutControls {
 public:
  void moveControlBy(int id, int, int) override { moved.push_back(id); }
  std::vector<int> moved;
};
}  // namespace

TEST(GuiLayout, MoveLayoutRect) {
  // The resolution sets the limits that the moves below are checked against.
  settings().resolutionX = 1024;
  settings().resolutionY = 768;
  MovedPanel unit(350);
  setPanel(Panel::Unit, &unit);
  GuiLayout& l = guiLayout();
  l.rects[350] = {10, 10, 100, 100};

  // After the id come the new left, top, right and bottom edges, then the offset. The right edge
  // of 1050 exceeds 1024, so the move is refused whole: neither the stored rectangle nor the panel
  // changes.
  EXPECT_FALSE(moveLayoutRect(nullptr, 350, 950, 10, 1050, 110, 940, 0)) << "past the right edge";
  EXPECT_EQ(l.rects[350], (sGuiLayoutRect{10, 10, 100, 100}));
  EXPECT_FALSE(moveLayoutRect(nullptr, 350, -1, 10, 99, 110, -11, 0));
  EXPECT_TRUE(unit.moves.empty());
  // Touching the screen's edges is allowed: right 1024 and bottom 768 fit exactly. The edges are
  // stored as position and size, and the panel gets the offset, 924 - 10 = 914 and 668 - 10 = 658.
  EXPECT_TRUE(moveLayoutRect(nullptr, 350, 924, 668, 1024, 768, 914, 658));
  EXPECT_EQ(l.rects[350], (sGuiLayoutRect{924, 668, 100, 100}));
  ASSERT_EQ(unit.moves.size(), 1u);
  EXPECT_EQ(unit.moves[0], (std::pair<int, int>{914, 658}));
  // The registry holds a pointer to the local panel, so it must be cleared before the test
  // returns.
  setPanel(Panel::Unit, nullptr);

  Controls c;
  EXPECT_TRUE(moveLayoutRect(&c, 254, 5, 6, 55, 66, 1, 1));
  EXPECT_EQ(l.rects[254], (sGuiLayoutRect{5, 6, 50, 60}));
  // Moving 254 stores its rectangle and takes the controls 255 to 260 along, in rising order.
  EXPECT_EQ(c.moved, (std::vector<int>{255, 256, 257, 258, 259, 260}));

  l.rects[780] = {1, 1, 1, 1};
  EXPECT_TRUE(moveLayoutRect(&c, 780, 5, 6, 55, 66, 1, 1));
  EXPECT_EQ(l.rects[780], (sGuiLayoutRect{1, 1, 1, 1})) << "780 is never stored";
  // Like 780, this id accepts the move but leaves its entry alone, and so does the negative id
  // below, which has no entry in the table at all. The return value therefore says that the move
  // is allowed, not that something was stored.
  l.rects[1500] = {2, 2, 2, 2};
  EXPECT_TRUE(moveLayoutRect(&c, 1500, 5, 6, 55, 66, 1, 1));
  EXPECT_EQ(l.rects[1500], (sGuiLayoutRect{2, 2, 2, 2}));
  EXPECT_TRUE(moveLayoutRect(&c, -4, 5, 6, 55, 66, 1, 1));
}
