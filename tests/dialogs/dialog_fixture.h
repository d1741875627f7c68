#pragma once
// The in-game dialogs on a headless application frame: the game's input
// callbacks and message routing installed, the game's presentation, the
// recording renderer, a settable GUI clock; clicks by control id, keys and
// frames of a chosen length go through the framework as a player's would.
#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "dialogs/dialog.h"
#include "dialogs/game_presentation.h"
#include "framework/dialog_stack.h"
#include "framework/game_lock.h"
#include "framework/framework.h"
#include "framework/gui_layout.h"
#include "game/actions.h"
#include "game/game_fixture.h"
#include "game/gra.h"
#include "game/save/saver.h"
#include "gui/gui_state.h"
#include "platform/app.h"
#include "platform/messages.h"
#include "platform/recording_renderer.h"
#include "core/textbase.h"
#include "support/ui_driver.h"
#include "units/fleet.h"
#include "units/unit.h"

namespace vsk::test {

class DialogFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    driver.frameStepMs = 20;
    setGameLockOn(true);  // as the program has it: the worker waits on dialogs
    installGameCallbacks();
    setPresentation(&presentation);
  }
  void TearDown() override {
    clearDialogStack();
    setPresentation(nullptr);
    setGameLockOn(false);
  }

  cDialog* top() const { return dynamic_cast<cDialog*>(currentDialog()); }
  template <class T>
  T* topAs() const { return dynamic_cast<T*>(currentDialog()); }
  CDXUTControl* control(int id) const { return top() ? top()->gui().getControlById(id) : nullptr; }

  // Input through the framework's routing; each runs one pass.
  void clickAt(int x, int y) { driver.clickAt(x, y); }
  bool click(int id) {
    const bool found = driver.click(id);
    EXPECT_TRUE(found) << "no visible control " << id;
    return found;
  }
  void key(unsigned vk) { driver.pressKey(vk); }
  void type(std::wstring_view text) { driver.type(text); }
  // One pass of the loop lasting `elapsed` seconds.
  void step(float elapsed = 0.02f) {
    driver.frameStepMs = static_cast<std::uint32_t>(elapsed * 1000.0f + 0.5f);
    driver.runFrames(1);
    driver.frameStepMs = 20;
  }
  std::vector<std::wstring> drawn(std::wstring_view prefix) const { return driver.drawn(prefix); }
  // Passes until the predicate holds or `ms` of real time have gone (another
  // thread is at work): true when it held.
  bool waitForWorker(const std::function<bool()>& predicate, int ms = 5000) {
    const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
    while (std::chrono::steady_clock::now() < end) {
      if (predicate()) return true;
      driver.runFrames(1);
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return predicate();
  }

  LogCapture log;
  UiDriver driver;
  cGamePresentation presentation;
};

}  // namespace vsk::test

namespace vsk::test {

// A running game under the dialogs: countries, a map, a saver that records.
struct RecordingGameSaver : cGameSaver {
  std::vector<std::wstring> calls;
  bool pbemSaveWorks = true;
  bool saveWorks = true;
  bool saveGame(std::wstring_view name, bool silent) override {
    calls.push_back(format("save %s %d", name, silent ? 1 : 0));
    failure_ = saveWorks ? L"" : L"cannot write Info.ini: No space left on device";
    return saveWorks;
  }
  bool savePBEMGame() override {
    calls.push_back(format("pbem save %s", gGra ? gGra->pbemGameName : std::wstring()));
    return pbemSaveWorks;
  }
  void recordPlayedTurn(int, std::wstring_view) override {}
};

class GameDialogFixture : public DialogFixture {
 protected:
  void SetUp() override {
    DialogFixture::SetUp();
    delete game.saver;
    game.saver = saver;  // the game owns it
    game.setMap(makeMap(6, 4, 1, {4, 5}));
  }
  // A ship of the fleet's country in the fleet, at full hit points unless
  // told; the game owns it.
  cJednostkaMorska* shipIn(cFleet* fleet, int id, int type, std::wstring name, int hp = 10) {
    auto* s = new cJednostkaMorska();
    s->kind = kUnitKindNaval;
    s->id = id;
    s->type = type;
    s->countryId = fleet->countryId;
    s->name = std::move(name);
    s->hp = hp;
    s->maxHp = 10;
    s->fleet = fleet;
    s->fleetId = fleet->id;
    game.navalUnits.push_back(s);
    fleet->units.push_back(s);
    return s;
  }
  // Every country's tactical bombers reach two hexes, its carriers none, and
  // a strike earns no experience (which would change the figures read).
  void bombersReachTwoHexes() {
    for (cCountry* c : game.countries) {
      for (int level = 1; level <= 5; ++level)
        c->rules.setFromText("RangesMultiplierOfAirUnits/OnTechnologyLevels[" + std::to_string(level) + "]", "1");
      c->rules.setFromText("RangesBasicValue/TacticalAttack", "2");
      c->rules.setFromText("RangesBasicValue/ShipsAirAttack", "0");
      c->rules.setFromText("UnitExperience/Air_PointsForAirStrike", "0");
    }
  }
  // A tactical bomber of country 1 with two action points on the hex; the
  // game owns it.
  cJednostkaLotnicza* bomberAt(int id, std::wstring name, int x, int y) {
    auto* bomber = new cJednostkaLotnicza();
    bomber->setType(unit_type::kTacticalBomber);
    bomber->id = id;
    bomber->countryId = 1;
    bomber->name = std::move(name);
    bomber->actionPoints = bomber->startingActionPoints = 2;
    game.airUnits.push_back(bomber);
    bomber->placeOnHex(x, y);
    return bomber;
  }
  FatalErrorsThrow fatal;
  cGra game;
  RecordingGameSaver* saver = new RecordingGameSaver();
};


// A button reads its action's test run: enabled exactly when the action
// would be done, and when refused its hint opens with the text of the
// refusal's key (up to the key's first figure).
inline void expectButtonIsTheTest(CDXUTControl* button, const actions::Result& test) {
  ASSERT_NE(button, nullptr);
  EXPECT_EQ(button->getEnabled(), test.done()) << (test.done() ? "done" : test.key());
  if (test.done()) return;
  std::wstring reason(textBase().getText(test.key()));
  reason = reason.substr(0, reason.find(L'%'));
  EXPECT_EQ(button->getTooltip().substr(0, reason.size()), reason) << test.key();
}

}  // namespace vsk::test
