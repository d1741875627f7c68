// The player's keys and the buttons of the info bar and the side panels
// while a computer country plays on the real worker thread: only the view
// and the map's display answer, the game and the worker's turn stay as they
// are, and a pause waits for the hand-over, saying so on the status line.
#include <atomic>
#include <chrono>
#include <thread>

#include "content/content_fixture.h"
#include "core/stop_request.h"
#include "core/textbase.h"
#include "framework/game_lock.h"
#include "framework/settings.h"
#include "game/ai_thread.h"
#include "game/game_digest.h"
#include "gui/control.h"
#include "dialogs/panel.h"
#include "framework/ui_dump_file.h"
#include "menus/pause_menu.h"
#include "platform/messages.h"
#include "units/unit.h"
#include "world/country/country.h"
#include "world/map.h"

namespace {

using namespace vsk;

// The computer's turn script of these tests: it holds the worker inside the
// first computer country's turn until it is let go.
std::atomic<bool> g_letGo{false};
std::atomic<int> g_turnsStarted{0};

void heldTurn(cGra&, cCountryAI&) {
  ++g_turnsStarted;
  while (!g_letGo.load() && !workerStopRequested()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
}

struct ComputerTurnInput : test::ContentTest {
  // A quick game of Europe 1939 for the Allies: the Axis plays first, on the
  // worker, and is held in its first turn.
  void startHeldInAComputerTurn() {
    g_letGo = false;
    g_turnsStarted = 0;
    computerPlayerHooks().playTurn = heldTurn;
    open<cQuickGameMenu>();
    ASSERT_TRUE(selectRow(L"Europe 1939"));
    ui->click(cListMenu::kStartAllies);
    ASSERT_NE(gGra, nullptr);
    ASSERT_TRUE(waitFor([] { return g_turnsStarted.load() == 1; }));
    ASSERT_EQ(gGra->getGameState(), game_state::kComputerTurn);
  }
  void TearDown() override {
    g_letGo = true;
    test::ContentTest::TearDown();
    installComputerPlayers();
    settings() = savedSettings_;
  }
  static std::wstring statusLine() {
    auto* s = dynamic_cast<CDXUTStatic*>(test::UiDriver::findControl(cInfoPanel::kStatus));
    return s ? s->getText() : L"";
  }
  // Whether the screen dump gives the info bar's control as enabled (1) or
  // not (0); -1 when it lists no such control.
  static int dumpedEnabled(int id) {
    std::string dump;
    {
      GameLockGuard lock;
      dump = collectUiDump();
    }
    const std::string prefix = "control\tpanel\t-1\t" + std::to_string(id) + "\t";
    const std::size_t at = dump.find(prefix);
    if (at == std::string::npos || (at > 0 && dump[at - 1] != '\n')) return -1;
    // control panel -1 <id> <type> <x> <y> <w> <h> <enabled> ...
    std::size_t field = at;
    for (int i = 0; i < 9; ++i) field = dump.find('\t', field) + 1;
    return dump[field] - '0';
  }
  static int openDialogs() {
    int n = 0;
    for (const StackDialog* d : dialogStackCopy()) n += d->id() >= 0 ? 1 : 0;
    return n;
  }

 private:
  sSettings savedSettings_ = settings();
};

TEST_F(ComputerTurnInput, KeysDuringComputerTurnLeaveTheGameAndTheWorkersTurnAlone) {
  startHeldInAComputerTurn();
  cTemp& temp = gGra->temp;
  const std::uint64_t digest = gameDigest(*gGra);
  const cCountry* playing = temp.currentCountry;
  const cCountry* lastHuman = temp.lastHumanCountry;
  const cHex* selected = temp.selectedHex;
  ASSERT_FALSE(playing->isHumanControlled());

  // Every key of the keyboard (Esc last: it asks for the pause), with and
  // without Ctrl.
  for (bool ctrl : {false, true}) {
    if (ctrl) ui->keyDown(vk::Control);
    for (unsigned key = 8; key <= 0x7B; ++key)
      if (key != vk::Control && key != 27) ui->pressKey(key);
    if (ctrl) ui->keyUp(vk::Control);
  }
  // Every button of the info bar and the minimap panel, clicked and sent as
  // the keys send them.
  const int controls[] = {315, 316, 317, 318, 319, 320, 321, 328, 329, 333, 336, 337,
                          339, 340, 341, 343, 344, 350, 400, 450, 600, 1070};
  for (int id : controls) {
    ui->click(id);
    gGra->onInfoPanelEvent(0x101, id);
  }
  endHumanTurn();  // as the end-of-turn question's "End turn" does
  ui->runFrames(3);

  EXPECT_EQ(gameDigest(*gGra), digest);
  EXPECT_EQ(temp.currentCountry, playing);
  EXPECT_EQ(temp.lastHumanCountry, lastHuman);
  EXPECT_EQ(temp.selectedHex, selected);
  EXPECT_EQ(gGra->getGameState(), game_state::kComputerTurn);
  EXPECT_EQ(g_turnsStarted.load(), 1) << "the worker is still in the same turn";
  EXPECT_EQ(openDialogs(), 0);
  EXPECT_EQ(currentMenu(), nullptr);
  EXPECT_FALSE(temp.pauseRequested.load());
}

// The four side panels act on the unit, hex and country they last showed:
// while the computer plays, no button and no answer of theirs reaches the game.
TEST_F(ComputerTurnInput, SidePanelButtonsDuringComputerTurnLeaveTheGameAlone) {
  startHeldInAComputerTurn();
  cTemp& temp = gGra->temp;
  const cJednostkaLadowa* shown = nullptr;
  for (const cJednostkaLadowa* u : gGra->landUnits)
    if (u->countryId == temp.currentCountry->id && u->hexX >= 0 && !shown) shown = u;
  ASSERT_NE(shown, nullptr);
  const Panel panels[] = {Panel::Unit, Panel::Hex, Panel::Attack, Panel::Diplomacy};
  {
    GameLockGuard lock;  // the panels show what the player looked at last
    temp.selectedHex = gGra->map->getHex(shown->hexX, shown->hexY);
    for (Panel p : panels) panel(p)->refresh();
  }
  const std::uint64_t digest = gameDigest(*gGra);
  const cHex* selected = temp.selectedHex;
  for (Panel p : panels) {
    auto* side = static_cast<cPanel*>(panel(p));
    for (int id = 0; id < 1000; ++id) side->onGUIEvent(0x101, id, side->gui().getControlById(id));
  }
  ui->runFrames(3);

  EXPECT_EQ(gameDigest(*gGra), digest);
  EXPECT_EQ(temp.selectedHex, selected);
  EXPECT_EQ(openDialogs(), 0);
  EXPECT_EQ(g_turnsStarted.load(), 1) << "the worker is still in the same turn";
}

// Esc and a click on the info bar's pause button alike: the pause waits for
// the hand-over, the status line says so until it opens, and Resume leaves
// the line as the turn wrote it. Meanwhile the bar's buttons that do nothing
// look disabled, on the screen and in the screen dump.
TEST_F(ComputerTurnInput, PausePendingDuringComputerTurnOpensAtTheHandOver) {
  const std::wstring pending = textBase().getText("pause_pending_after_computer_turn");
  const int inert[] = {336, 337, 339, 340, 341, 343, 328, 329, 1070};  // and 333 when shown
  for (bool button : {false, true}) {
    SCOPED_TRACE(button ? "the pause button" : "Esc");
    startHeldInAComputerTurn();
    ui->runFrames(1);
    for (int id : inert) EXPECT_EQ(dumpedEnabled(id), 0) << id;
    EXPECT_EQ(dumpedEnabled(cInfoPanel::kPause), 1);
    EXPECT_EQ(dumpedEnabled(cInfoPanel::kHotkeys), 1);
    if (button)
      ASSERT_TRUE(ui->click(cInfoPanel::kPause));
    else
      ui->pressKey(27);
    ui->runFrames(2);
    EXPECT_TRUE(gGra->temp.pauseRequested.load());
    EXPECT_EQ(currentMenu(), nullptr) << "the worker is in the middle of its turn";
    EXPECT_NE(statusLine().find(pending), std::wstring::npos) << statusLine();
    // The computer countries finish; the first human country gets the game,
    // under the pause menu.
    g_letGo = true;
    ASSERT_TRUE(waitFor([] { return dynamic_cast<cPauseMenu*>(currentMenu()) != nullptr; }, 60000));
    EXPECT_TRUE(gGra->temp.currentCountry->isHumanControlled());
    EXPECT_FALSE(gGra->temp.pauseRequested.load());
    EXPECT_EQ(statusLine().find(pending), std::wstring::npos) << statusLine();
    ui->click(cPauseMenu::kResume);
    ASSERT_EQ(currentMenu(), nullptr);
    EXPECT_EQ(statusLine().find(pending), std::wstring::npos) << statusLine();
    for (int id : {336, 337, 340, 343}) EXPECT_EQ(dumpedEnabled(id), 1) << id;
    setCurrentMenu(nullptr);
    endGameAndReleaseTextures();
    clearDialogStack();
  }
}

}  // namespace
