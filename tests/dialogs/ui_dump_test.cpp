// The developer's screen dump (VSK_UI_DUMP): what scripts driving the window
// read to find the controls, tabs and rows to click.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "core/paths.h"
#include "dialog_fixture.h"
#include "dialogs/dialog.h"
#include "framework/dialog_stack.h"
#include "framework/framework.h"
#include "framework/log_capture.h"
#include "framework/ui_dump_file.h"
#include "game/input/map_actions.h"
#include "gui/list_box.h"
#include "gui/scroll_bar.h"
#include "gui/tab_frame.h"
#include "menus/menu.h"
#include "support/ui_driver.h"
#include "world/map.h"

namespace {

namespace fs = std::filesystem;
using vsk::test::UiDriver;

std::vector<std::vector<std::string>> uiDumpRecords(const std::string& text, const std::string& kind) {
  std::vector<std::vector<std::string>> out;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) {
    std::vector<std::string> fields;
    std::string field;
    std::istringstream parts(line);
    while (std::getline(parts, field, '\t')) fields.push_back(field);
    if (line.back() == '\t') fields.emplace_back();
    if (!fields.empty() && fields[0] == kind) out.push_back(fields);
  }
  return out;
}

// control <owner> <owner id> <id> ...: the record of one control, empty when absent.
std::vector<std::string> uiDumpControlRecord(const std::string& text, const std::string& owner, int id) {
  for (auto& r : uiDumpRecords(text, "control"))
    if (r[1] == owner && r[3] == std::to_string(id)) return r;
  return {};
}

std::vector<std::string> uiDumpBoxFields(int x, int y, int w, int h) {
  return {std::to_string(x), std::to_string(y), std::to_string(w), std::to_string(h)};
}

// A screen with a tab frame over a long list, a hidden and a disabled
// control and a checked box.
class DumpedMenu : public cMenu {
 public:
  DumpedMenu() {
    dialog_.addButton(10, L"Start\tnow\r\n", 100, 200, 120, 30);
    dialog_.addStatic(11, L"hidden", 100, 240, 120, 30);
    dialog_.getControlById(11)->setVisible(false);
    dialog_.addButton(12, L"Off", 100, 280, 120, 30);
    dialog_.setControlEnabled(12, false);
    dialog_.addCheckBox(13, L"Box", 100, 320, 120, 20, true);
    dialog_.addComboBox(14, 700, 100, 200, 24, 0, false, &combo);
    combo->addItem(L"Player 1", nullptr);
    combo->addItem(L"Player 2", nullptr);
    dialog_.addTabFrameAt(185, &tabs);
    tabs->addTab(L"New game", nullptr, 186, 186);
    tabs->addTab(L"Saved games", nullptr, 186, 186);
    tabs->setSelectedTab(1, false);
    dialog_.addListBoxAt(186, 0, &list);
    for (int i = 0; i < 200; ++i) list->addItem(L"row " + std::to_wstring(i), nullptr);
    list->selectItem(2, false);
    dialog_.setVisible(true);
  }
  void onRender(float elapsed) override { dialog_.onRender(elapsed); }
  CDXUTTabFrame* tabs = nullptr;
  CDXUTListBox* list = nullptr;
  CDXUTComboBox* combo = nullptr;
};

TEST(ScreenDump, NamesTheMenuItsVisibleControlsTabsRowsAndTheDialogs) {
  UiDriver ui;
  auto* menu = new DumpedMenu();
  vsk::setCurrentMenu(menu);
  auto* dialog = new cDialog(4321, 300, 150, 200, 100);
  dialog->gui().setLocation(300, 150);
  dialog->gui().addButton(7, L"Yes", 20, 30, 60, 24);
  vsk::pushDialog(dialog);
  ui.runFrames(1);
  const std::string text = vsk::collectUiDump();

  EXPECT_EQ(uiDumpRecords(text, "state")[0], (std::vector<std::string>{"state", "-1"})) << "no game";
  EXPECT_NE(uiDumpRecords(text, "menu")[0][1].find("DumpedMenu"), std::string::npos) << "the menu's class";

  // control owner ownerId id type x y w h enabled value text
  std::vector<std::string> start = uiDumpControlRecord(text, "menu", 10);
  ASSERT_EQ(start.size(), 12u) << text;
  EXPECT_EQ(std::vector<std::string>(start.begin() + 5, start.begin() + 9), uiDumpBoxFields(100, 200, 120, 30));
  EXPECT_EQ(start[9], "1");
  EXPECT_EQ(start[11], "Start now  ") << "tabs and line breaks would break the line format";
  EXPECT_TRUE(uiDumpControlRecord(text, "menu", 11).empty()) << "hidden controls are left out";
  ASSERT_FALSE(uiDumpControlRecord(text, "menu", 12).empty());
  EXPECT_EQ(uiDumpControlRecord(text, "menu", 12)[9], "0") << "disabled";
  EXPECT_EQ(uiDumpControlRecord(text, "menu", 13)[10], "1") << "checked";
  EXPECT_EQ(uiDumpControlRecord(text, "menu", 185)[10], "1") << "the selected tab";
  EXPECT_EQ(uiDumpControlRecord(text, "menu", 186)[10], "2") << "the selected row";

  // The dialog's controls are on the screen where its own offset puts them.
  const auto dialogs = uiDumpRecords(text, "dialog");
  ASSERT_EQ(dialogs.size(), 1u);
  EXPECT_EQ(dialogs[0], (std::vector<std::string>{"dialog", "0", "4321", "1"}));
  std::vector<std::string> yes = uiDumpControlRecord(text, "dialog", 7);
  ASSERT_FALSE(yes.empty()) << text;
  EXPECT_EQ(yes[2], "4321");
  EXPECT_EQ(std::vector<std::string>(yes.begin() + 5, yes.begin() + 9), uiDumpBoxFields(320, 180, 60, 24));

  // Tabs at getTabRect, with their captions and the selected one.
  const auto tabs = uiDumpRecords(text, "tab");
  ASSERT_EQ(tabs.size(), 2u);
  for (int i = 0; i < 2; ++i) {
    const GuiBox b = menu->tabs->getTabRect(i);
    EXPECT_EQ(std::vector<std::string>(tabs[i].begin() + 5, tabs[i].begin() + 9), uiDumpBoxFields(b.x, b.y, b.w, b.h));
    EXPECT_EQ(tabs[i][9], i == 1 ? "1" : "0");
  }
  EXPECT_EQ(tabs[1][10], "Saved games");

  // Only the rows the list shows, each at getRowRect, scrolled or not.
  auto checkRows = [&](const std::string& dumped, int first) {
    const auto rows = uiDumpRecords(dumped, "row");
    ASSERT_GT(rows.size(), 3u);
    ASSERT_LT(rows.size(), 200u) << "rows below the list's bottom are not visible";
    EXPECT_EQ(rows[0][4], std::to_string(first));
    for (const auto& r : rows) {
      const int index = std::stoi(r[4]);
      const GuiBox b = menu->list->getRowRect(index);
      EXPECT_EQ(std::vector<std::string>(r.begin() + 5, r.begin() + 9), uiDumpBoxFields(b.x, b.y, b.w, b.h));
      EXPECT_LE(b.y + b.h, menu->list->textRect().bottom);
      EXPECT_EQ(r[10], "row " + r[4]);
      EXPECT_EQ(r[9], index == 2 ? "1" : "0");
    }
  };
  checkRows(text, 0);
  menu->list->scrollBar().setTrackPos(50);
  checkRows(vsk::collectUiDump(), 50);

  // An open combo box lists its items as rows of its own id.
  for (const auto& r : uiDumpRecords(text, "row")) EXPECT_NE(r[3], "14") << "closed: no items";
  vsk::popDialogs(1);
  ASSERT_TRUE(ui.click(14));
  ui.runFrames(1);
  ASSERT_TRUE(menu->combo->isOpened());
  std::vector<std::string> items;
  for (const auto& r : uiDumpRecords(vsk::collectUiDump(), "row"))
    if (r[3] == "14") items.push_back(r[10]);
  EXPECT_EQ(items, (std::vector<std::string>{"Player 1", "Player 2"}));
}

// A screen fading in says so until its controls have their full colours:
// a script takes its picture once the record is gone.
TEST(ScreenDump, NamesTheScreenStillFadingIn) {
  UiDriver ui;
  ui.frameStepMs = 20;
  vsk::setCurrentMenu(new DumpedMenu());
  ui.runFrames(1);
  const auto fading = uiDumpRecords(vsk::collectUiDump(), "fading");
  ASSERT_EQ(fading.size(), 1u);
  EXPECT_GT(std::stoi(fading[0][1]), 0);
  ui.runFrames(60);  // 1.2 s: the colours have arrived
  EXPECT_TRUE(uiDumpRecords(vsk::collectUiDump(), "fading").empty()) << vsk::collectUiDump();
}

class ScreenDumpFile : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = fs::temp_directory_path() / ("vsk_ui_dump_" + std::to_string(::getpid()));
    fs::remove_all(dir_);
    fs::create_directories(dir_);
  }
  void TearDown() override { fs::remove_all(dir_); }
  fs::path dir_;
};

TEST_F(ScreenDumpFile, IsRewrittenOnlyWhenTheScreenChangedAndAFailedWriteIsLoggedOnce) {
  UiDriver ui;
  auto* menu = new DumpedMenu();
  vsk::setCurrentMenu(menu);
  ui.runFrames(1);
  const fs::path file = dir_ / "dump.txt";
  vsk::UiDumpFile dump(file);
  ASSERT_TRUE(dump.update());
  std::string first;
  ASSERT_TRUE(vsk::readWholeFile(file, first));
  EXPECT_EQ(first, vsk::collectUiDump());

  fs::remove(file);
  ASSERT_TRUE(dump.update());
  EXPECT_FALSE(fs::exists(file)) << "nothing changed: not rewritten";

  menu->dialog().setControlEnabled(10, false);
  ASSERT_TRUE(dump.update());
  std::string second;
  ASSERT_TRUE(vsk::readWholeFile(file, second));
  EXPECT_NE(second, first);

  vsk::testing::LogCapture log;
  vsk::UiDumpFile broken(dir_ / "missing" / "dump.txt");
  EXPECT_FALSE(broken.update());
  EXPECT_FALSE(broken.update());
  int warnings = 0;
  for (const std::string& line : log.take()) warnings += line.find("WARNING: cannot write the screen dump") == 0;
  EXPECT_EQ(warnings, 1);
}

}  // namespace

namespace {

// The screen dump names each text that passes its box, measured in the font
// and the format it is drawn with (here the test renderer's 7 pixels a
// character): a static, a button, and a check box's text beside its box.
TEST(TextFits, TheDumpNamesATextWiderThanItsBox) {
  UiDriver ui;
  auto* dialog = new cDialog(4322, 100, 100, 400, 200);
  CDXUTDialog& g = dialog->gui();
  g.addStatic(20, L"Fits", 10, 10, 100, 22);                     // 28 pixels
  g.addStatic(21, L"Far too long for this box", 10, 40, 100, 22);  // 175
  g.addButton(22, L"Seventeen letters", 10, 70, 119, 24);          // 119: just fits
  g.addButton(23, L"Eighteen letters!!", 10, 100, 119, 24);        // 126
  g.addCheckBox(24, L"Twelve chars", 10, 130, 100, 20, false);     // 84 beside a 25-pixel box
  vsk::pushDialog(dialog);
  ui.runFrames(1);
  const auto overflows = uiDumpRecords(vsk::collectUiDump(), "overflow");
  std::vector<std::string> ids;
  for (const auto& r : overflows) ids.push_back(r[3]);
  EXPECT_EQ(ids, (std::vector<std::string>{"21", "23", "24"}));
  ASSERT_EQ(overflows.size(), 3u);
  // overflow owner ownerId id width x y w h height text
  EXPECT_EQ(overflows[0], (std::vector<std::string>{"overflow", "dialog", "4322", "21", "175", "10", "40", "100",
                                                    "22", "14", "Far too long for this box"}));
  vsk::popDialogs(-1);
}

}  // namespace

namespace {

using vsk::test::GameDialogFixture;

// With a game, the dump gives the map's view and the hexes on the screen
// that show the player something, each at the point where a click picks
// it: a unit the map shows, a marked hex; a unit the fog hides and an
// empty hex are left out, and a point under a panel's control is covered.
class ScreenDumpMap : public GameDialogFixture {
 protected:
  void TearDown() override {
    vsk::setCurrentGame(nullptr);
    mapScale = savedScale_;
    GameDialogFixture::TearDown();
  }
  float savedScale_ = mapScale;
};

TEST_F(ScreenDumpMap, NamesTheHexesOnTheScreenWhereAClickPicksThem) {
  vsk::test::addCountries(game, {{.alliance = 1, .human = true}, {.alliance = 2}});
  game.temp.currentCountry = game.countries[0];
  auto* bomber = new cJednostkaLotnicza();
  bomber->setType(unit_type::kTacticalBomber);
  bomber->countryId = 1;
  bomber->name = L"2\tGroup";
  bomber->visibility = 6;
  game.airUnits.push_back(bomber);
  bomber->placeOnHex(1, 1);
  auto* hidden = new cJednostkaLadowa();
  hidden->setType(unit_type::kInfantryDivision);
  hidden->countryId = 2;
  hidden->visibility = 0;
  game.landUnits.push_back(hidden);
  hidden->placeOnHex(2, 2);
  game.map->getHex(3, 1)->addMark(mark::kBombardment, -1);
  // A zoom and a view that put the whole 6 x 4 map on the screen off its
  // corner, at a scale whose pixels do not fall on whole numbers.
  mapScale = 0.73f;
  game.map->viewX = 300.5f;
  game.map->viewY = 250.25f;
  vsk::setCurrentGame(&game);

  const int w = vsk::presentation().screenWidth(), h = vsk::presentation().screenHeight();
  const std::string text = vsk::collectUiDump();
  EXPECT_EQ(uiDumpRecords(text, "map_view"),
            (std::vector<std::vector<std::string>>{{"map_view", "730", "0", "0", "5", "3"}}));
  const auto hexes = uiDumpRecords(text, "hex");
  ASSERT_EQ(hexes.size(), 2u) << text;
  const sScreenPoint at = hexMiddleOnScreen(1, 1, w, h, mapScale, game.map->viewX, game.map->viewY);
  EXPECT_EQ(hexes[0], (std::vector<std::string>{"hex", "1", "1", std::to_string(at.x), std::to_string(at.y), "0",
                                                "0", "1", std::to_string(unit_type::kTacticalBomber), "0",
                                                "2 Group"}));
  const sHexUnderCursor picked = cursorToHex(at.x, at.y, w, h, mapScale, game.map->viewX, game.map->viewY, 6, 4);
  EXPECT_EQ(std::make_pair(picked.column, picked.row), std::make_pair(1, 1)) << "a click there picks the hex";
  EXPECT_EQ(hexes[1][1] + "," + hexes[1][2], "3,1");
  EXPECT_EQ(hexes[1][6], std::to_string(mark::kBombardment));
  EXPECT_EQ(hexes[1][7], "0") << "no unit";

  // The view moved to put the bomber under the info panel's Reports button:
  // a click there goes to the button, not to the hex.
  presentation.createPanels();
  const std::vector<std::string> button = uiDumpControlRecord(vsk::collectUiDump(), "panel", 340);
  ASSERT_FALSE(button.empty());
  const int buttonX = std::stoi(button[5]) + std::stoi(button[7]) / 2;
  const int buttonY = std::stoi(button[6]) + std::stoi(button[8]) / 2;
  mapScale = 1.0f;
  game.map->viewX = static_cast<float>(83 + 53 + 30 - (buttonX - w / 2));
  game.map->viewY = static_cast<float>(98 + 49 + 36 - (buttonY - h / 2));
  const auto covered = uiDumpRecords(vsk::collectUiDump(), "hex");
  ASSERT_FALSE(covered.empty());
  EXPECT_EQ(covered[0][3] + "," + covered[0][4], std::to_string(buttonX) + "," + std::to_string(buttonY));
  EXPECT_EQ(covered[0][5], "1");
}

}  // namespace

namespace {

// The info bar's "!" (units waiting to be deployed) is in the dump while it
// is drawn, at a box a click can reach, and leaves it when hidden.
TEST_F(ScreenDumpMap, NamesTheUnitsReadyButtonWhileItIsDrawn) {
  vsk::test::addCountries(game, {{.alliance = 1, .human = true}, {.alliance = 2}});
  game.temp.currentCountry = game.countries[0];
  vsk::setCurrentGame(&game);
  presentation.createPanels();
  constexpr int kUnitsReady = 333;
  EXPECT_TRUE(uiDumpControlRecord(vsk::collectUiDump(), "panel", kUnitsReady).empty());
  game.showUnitsReadyIndicator(true);
  step();
  const std::vector<std::string> ready = uiDumpControlRecord(vsk::collectUiDump(), "panel", kUnitsReady);
  ASSERT_FALSE(ready.empty()) << vsk::collectUiDump();
  EXPECT_GT(std::stoi(ready[7]), 0);
  EXPECT_GT(std::stoi(ready[8]), 0);
  game.showUnitsReadyIndicator(false);
  step();
  EXPECT_TRUE(uiDumpControlRecord(vsk::collectUiDump(), "panel", kUnitsReady).empty());
}

}  // namespace
