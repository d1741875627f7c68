// The sea-battle screen: where the ships stand, what a click on a cell does,
// the keys, the close, and the hand-over with the worker that fights.
#include <chrono>
#include <future>
#include <thread>

#include "framework/dialog_stack.h"
#include "framework/framework.h"
#include "framework/settings.h"
#include "menus/sea_battle_menu.h"
#include "screen_fixture.h"
#include "support/game_lock.h"
#include "units/naval_fixture.h"
#include "units/sea_battle.h"
#include "world/map.h"

namespace {

using namespace vsk;
using naval_test::NavalGame;
using BattleMenu = cSeaBattleMenu;

struct SeaBattleScreen : vsk::test::ScreenTest {
  std::unique_ptr<NavalGame> world;
  cSeaBattle::tShips side1, side2;
  std::unique_ptr<cSeaBattle> battle;
  BattleMenu* menu = nullptr;
  const float savedScale = mapScale;
  const float savedTargetScale = mapTargetScale;

  void SetUp() override {
    ScreenTest::SetUp();
    world = std::make_unique<NavalGame>(std::vector<std::string>{"...", "1.2"},
                                        std::initializer_list<vsk::test::CountryInit>{{.alliance = 4, .human = true},
                                                                                       {.alliance = 5}});
    world->finishMap();
    world->war(1, 2);
    mapScale = mapTargetScale = 0.8f;
  }
  void TearDown() override {
    setCurrentMenu(nullptr);
    ui->runFrames(1);
    battle.reset();
    world.reset();
    // The map's zoom is the process's: the tests after these find it as
    // they would without them.
    mapScale = savedScale;
    mapTargetScale = savedTargetScale;
    ScreenTest::TearDown();
  }
  cJednostkaMorska* ship(int country, int type, std::vector<cJednostkaMorska*>& side) {
    cJednostkaMorska* s = world->ship(country, type, 10, 10);
    s->visibility = 6;
    s->shownInBattle = true;
    s->mayFire = true;
    side.push_back(s);
    world->game.navalUnits.push_back(s);  // the game deletes them
    return s;
  }
  void open() {
    battle = std::make_unique<cSeaBattle>(side1, side2);
    battle->turnsLeft = 3;
    menu = new BattleMenu(battle.get());
    setCurrentMenu(menu);
    ui->runFrames(1);
  }
  // A screen point inside cell (c, r), away from its slanted edges.
  std::pair<int, int> pointOf(int c, int r) const {
    const float z = menu->zoom();
    const float px = 83.0f * static_cast<float>(c) + 50.0f + 30.0f - static_cast<float>(menu->cameraX());
    const float py = 98.0f * static_cast<float>(r) + (c % 2 == 0 ? 49.0f : 0.0f) + 49.0f + 36.0f -
                     static_cast<float>(menu->cameraY());
    return {static_cast<int>(px * z) + 512, static_cast<int>(py * z) + 384};
  }
  void clickCell(int c, int r) {
    const auto [x, y] = pointOf(c, r);
    menu->onMouse(true, false, false, false, false, 0, x, y);
  }
  std::vector<std::pair<int, int>> marked(std::uint32_t mark) {
    std::vector<std::pair<int, int>> out;
    for (int r = 0; r < BattleMenu::kSize; ++r)
      for (int c = 0; c < BattleMenu::kSize; ++c)
        if (menu->cell(c, r).marks & mark) out.emplace_back(c, r);
    return out;
  }
  bool enabled(int id) { return menu->dialog().getControlById(id)->getEnabled(); }
};

TEST_F(SeaBattleScreen, ShipsTakeTheirPlacesUntilThePlacesRunOut) {
  for (int i = 0; i < 31; ++i) ship(1, unit_type::kCarrier, side1);
  for (int i = 0; i < 23; ++i) ship(2, unit_type::kBattleship, side2);
  open();
  struct Case {
    cJednostkaMorska* ship;
    int column, row;
  };
  const Case cases[] = {{side1[0], 3, 16},  {side1[1], 3, 14},  {side1[14], 3, 30}, {side1[15], 1, 16},
                        {side1[29], 1, 30}, {side1[30], -1, -1}, {side2[0], 17, 16}, {side2[7], 21, 14},
                        {side2[21], 17, 22}, {side2[22], -1, -1}};
  for (const Case& c : cases) {
    EXPECT_EQ(c.ship->hexX, c.column);
    EXPECT_EQ(c.ship->hexY, c.row);
    if (c.column >= 0) {
      EXPECT_EQ(menu->cell(c.column, c.row).unit, c.ship);
    }
  }
  EXPECT_EQ(menu->cell(0, 5).marks, BattleMenu::kMarkBack);
  EXPECT_EQ(menu->cell(27, 5).marks, BattleMenu::kMarkBack);
  EXPECT_EQ(menu->cell(26, 5).marks, 0u);
  EXPECT_EQ(mapScale, 0.4f);
  EXPECT_EQ(world->game.getGameState(), game_state::kSeaBattleScreen);
}

// The view opens on the ships, as large as the field left of the controls
// allows, with the grid reaching the screen's edges: a small battle is not
// two specks in a wide sea beside a dark strip.
TEST_F(SeaBattleScreen, TheViewOpensCloseOnTheShipsInTheFieldLeftOfTheControls) {
  struct Case {
    const char* what;
    int ships;  // battleships a side
    float lowest, highest;
  };
  for (const Case& c : {Case{"one a side", 1, 0.9f, 1.0f}, Case{"fifteen a side", 15, 0.4f, 0.7f}}) {
    SCOPED_TRACE(c.what);
    side1.clear();
    side2.clear();
    for (int i = 0; i < c.ships; ++i) {
      ship(1, unit_type::kBattleship, side1);
      ship(2, unit_type::kBattleship, side2);
    }
    mapScale = mapTargetScale = 0.8f;
    open();
    EXPECT_GE(menu->zoom(), c.lowest);
    EXPECT_LE(menu->zoom(), c.highest);
    const int field = menu->dialog().getControlById(650)->boundingBox().left + menu->dialog().getX();
    for (const auto* side : {&side1, &side2})
      for (cJednostkaMorska* s : *side) {
        const auto [x, y] = pointOf(s->hexX, s->hexY);
        EXPECT_GT(x, 0);
        EXPECT_LT(x, field);
        EXPECT_GT(y, 0);
        EXPECT_LT(y, 768);
        EXPECT_EQ(menu->cellAt(x, y), &menu->cell(s->hexX, s->hexY));
      }
    // The grid's first hexes begin 30 and 36 pixels in: nothing left of or above them shows.
    const float z = menu->zoom();
    EXPECT_GE(static_cast<float>(menu->cameraX()) - 512.0f / z, 29.0f);
    EXPECT_GE(static_cast<float>(menu->cameraY()) - 384.0f / z, 35.0f);
    setCurrentMenu(nullptr);
    ui->runFrames(1);
  }
}

TEST_F(SeaBattleScreen, MoveCellsStayInTheOwnHalf) {
  cJednostkaMorska* own = ship(1, unit_type::kBattleship, side1);
  cJednostkaMorska* carrier = ship(1, unit_type::kCarrier, side1);
  cJednostkaMorska* enemy = ship(2, unit_type::kBattleship, side2);
  open();
  struct Case {
    bool firstActs;
    cJednostkaMorska* ship;
    int lowest, highest;
  };
  world->country(2).humanControlled = true;
  for (const Case& c : {Case{true, own, 5, 13}, Case{true, carrier, 1, 13}, Case{false, enemy, 17, 25}}) {
    battle->side1ToMove = c.firstActs;
    menu->onMouse(false, true, false, false, false, 0, 5, 5);  // right click: nothing selected
    clickCell(c.ship->hexX, c.ship->hexY);
    ASSERT_EQ(menu->selectedCell(), &menu->cell(c.ship->hexX, c.ship->hexY));
    const auto moves = marked(BattleMenu::kMarkMove);
    ASSERT_FALSE(moves.empty());
    for (const auto& [col, row] : moves) {
      EXPECT_GE(col, c.lowest);
      EXPECT_LE(col, c.highest);
      EXPECT_NE(col, 15);
    }
  }
}

TEST_F(SeaBattleScreen, ClicksSelectMoveAndFire) {
  cJednostkaMorska* own = ship(1, unit_type::kBattleship, side1);
  cJednostkaMorska* own2 = ship(1, unit_type::kCruiser, side1);
  cJednostkaMorska* enemy = ship(2, unit_type::kBattleship, side2);
  open();
  battle->side1ToMove = true;
  battle->selected2 = enemy;

  // a: an own ship in the acting half is selected and may retreat.
  clickCell(own->hexX, own->hexY);
  EXPECT_EQ(battle->selected1, own);
  EXPECT_TRUE(enabled(BattleMenu::kRetreat));
  EXPECT_EQ(marked(BattleMenu::kMarkSelected), (std::vector<std::pair<int, int>>{{own->hexX, own->hexY}}));
  EXPECT_EQ(marked(BattleMenu::kMarkTarget), (std::vector<std::pair<int, int>>{{enemy->hexX, enemy->hexY}}));

  // c: it moves to a marked empty cell of its half.
  const int fromColumn = own->hexX, fromRow = own->hexY;
  clickCell(11, 15);
  ASSERT_EQ(own->hexX, 11);
  EXPECT_EQ(own->hexY, 15);
  EXPECT_EQ(menu->cell(11, 15).unit, own);
  EXPECT_EQ(menu->cell(fromColumn, fromRow).unit, nullptr);
  EXPECT_TRUE(own->movedInBattle);
  EXPECT_FALSE(own->mayFire);
  EXPECT_FALSE(enabled(BattleMenu::kRetreat));
  EXPECT_TRUE(marked(BattleMenu::kMarkMove).empty());
  // A moved ship is not selected again.
  clickCell(11, 15);
  EXPECT_TRUE(marked(BattleMenu::kMarkSelected).empty());
  EXPECT_FALSE(enabled(BattleMenu::kRetreat));

  // b: another own ship, then the enemy: the shot is fired.
  clickCell(own2->hexX, own2->hexY);
  ASSERT_EQ(battle->selected1, own2);
  const std::wstring log = battle->battleLog;
  clickCell(enemy->hexX, enemy->hexY);
  EXPECT_NE(battle->battleLog, log);
  EXPECT_TRUE(marked(BattleMenu::kMarkSelected | BattleMenu::kMarkMove | BattleMenu::kMarkTarget).empty());

  // A click left of or above the grid selects nothing (no column 0 or row 0).
  menu->onMouse(false, true, false, false, false, 0, 5, 5);
  for (const auto& [x, y] : {pointOf(-1, 16), pointOf(0, -1)}) {
    menu->onMouse(true, false, false, false, false, 0, x, y);
    EXPECT_EQ(menu->selectedCell(), nullptr) << x << "," << y;
  }
}

TEST_F(SeaBattleScreen, KeysActOnlyOnEnabledButtonsAndCloseRestoresTheZoom) {
  ship(1, unit_type::kBattleship, side1);
  ship(2, unit_type::kBattleship, side2);
  auto flag = std::make_shared<std::atomic<bool>>(true);
  battle = std::make_unique<cSeaBattle>(side1, side2);
  menu = new BattleMenu(battle.get(), flag);
  setCurrentMenu(menu);
  ui->runFrames(1);
  ui->pressKey('C');
  EXPECT_EQ(currentMenu(), menu);
  menu->enableCloseOnly();
  EXPECT_FALSE(enabled(BattleMenu::kShot));
  ui->pressKey('M');  // disabled: no shot
  ui->pressKey('C');
  EXPECT_EQ(currentMenu(), nullptr);
  EXPECT_FALSE(flag->load());
  EXPECT_EQ(world->game.getGameState(), game_state::kSeaBattlePhase);
  EXPECT_EQ(mapScale, 0.8f);
  EXPECT_EQ(mapTargetScale, 0.8f);
}

// The arrow keys scroll the battle as the screen's margins do: 1000 pixels
// a second over the zoom, while the cursor rests on the grid.
using SeaBattleKeys = SeaBattleScreen;

TEST_F(SeaBattleKeys, ArrowsScrollTheCameraByTimeOverZoom) {
  ship(1, unit_type::kBattleship, side1);
  ship(2, unit_type::kBattleship, side2);
  setCurrentGame(&world->game);
  open();
  const int startX = menu->cameraX();
  mapScale = mapTargetScale = 0.5f;
  menu->onMouse(false, false, false, false, false, 0, 512, 384);
  const struct {
    unsigned key;
    int dx, dy;
  } cases[] = {{39, 500, 0}, {37, -500, 0}, {40, 0, 500}, {38, 0, -500}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.key);
    menu->onFrameMove(10.0, 0.0f);
    const int x = menu->cameraX(), y = menu->cameraY();
    menu->onKeyboard(c.key, true, false);
    menu->onFrameMove(10.25, 0.25f);
    menu->onKeyboard(c.key, false, false);
    EXPECT_EQ(menu->cameraX(), x + c.dx);
    EXPECT_EQ(menu->cameraY(), y + c.dy);
    menu->onFrameMove(10.5, 0.25f);  // released: the camera stays
    EXPECT_EQ(menu->cameraX(), x + c.dx);
    EXPECT_EQ(menu->cameraY(), y + c.dy);
  }
  EXPECT_EQ(menu->cameraX(), startX);
  setCurrentGame(nullptr);
}

// The worker fights the battle and opens the screen under the real game
// lock; the main thread plays it to its end and closes it.
TEST_F(SeaBattleScreen, HandOverWithTheWorker) {
  cJednostkaMorska* own = ship(1, unit_type::kBattleship, side1);
  ship(2, unit_type::kBattleship, side2);
  for (cJednostkaMorska* s : {own, side2[0]}) {
    auto* f = new cFleet();
    f->countryId = s->countryId;
    f->id = ++world->game.fleetIdCounter;
    f->seaNodeId = world->zone(s == own ? L"North Sea" : L"Baltic", 1, s == own ? 0 : 1);
    f->addUnit(s);
    world->game.fleets.push_back(f);
  }
  const bool autoBattles = settings().autoSeaBattle;
  settings().autoSeaBattle = false;
  vsk::test::GameLockOn lockOn;
  battle = std::make_unique<cSeaBattle>(side1, side2);
  auto worker = std::async(std::launch::async, [&] { battle->run(); });
  // Whatever fails below, the worker is let go: the screen is closed.
  struct Release {
    std::future<void>& worker;
    ~Release() {
      while (worker.wait_for(std::chrono::milliseconds(0)) != std::future_status::ready) {
        if (auto* open = dynamic_cast<BattleMenu*>(currentMenu()))
          open->onGuiEvent(EVENT_BUTTON_CLICKED, BattleMenu::kClose, nullptr);
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
      }
    }
  } release{worker};
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
  while (!dynamic_cast<BattleMenu*>(currentMenu()) && std::chrono::steady_clock::now() < deadline) {
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
    ui->runFrames(1);
  }
  menu = dynamic_cast<BattleMenu*>(currentMenu());
  ASSERT_NE(menu, nullptr);
  EXPECT_TRUE(presentation.isSeaBattleScreenOpen());
  for (int i = 0; i < 200 && !enabled(BattleMenu::kClose); ++i) {
    ui->pressKey('M');
    ui->runFrames(1);
  }
  ASSERT_TRUE(enabled(BattleMenu::kClose));
  ui->pressKey('C');
  EXPECT_EQ(worker.wait_for(std::chrono::seconds(20)), std::future_status::ready);
  EXPECT_FALSE(presentation.isSeaBattleScreenOpen());
  EXPECT_EQ(currentMenu(), nullptr);
  settings().autoSeaBattle = autoBattles;
}

}  // namespace
