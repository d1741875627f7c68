// The pause menu over a game and the preferences screen.
#include "core/text.h"
#include "core/textbase.h"
#include "framework/dialog_stack.h"
#include "framework/framework.h"
#include "framework/gui_layout.h"
#include "framework/settings.h"
#include "game/gra.h"
#include "menus/list_menus.h"
#include "menus/main_menu.h"
#include "menus/pause_menu.h"
#include "screen_fixture.h"
#include "gui/control.h"
#include "gui/dialog.h"
#include "gui/gui_state.h"
#include "gui/hint_box.h"
#include "support/english_texts.h"

#include <cwchar>
#include <thread>

namespace {

using namespace vsk;
using vsk::testing::LogCapture;
using Dialog = Presentation::GameDialog;

struct PauseMenu : vsk::test::ScreenTest {
  cGra* startGame(int mode = load_mode::kNewGame) {
    auto* game = new cGra(mode);
    setCurrentGame(game);
    installGameCallbacks();
    game->setGameState(game_state::kHumanInput);
    ui->runFrames(1);
    return game;
  }
  void pauseWithEsc() {
    ui->pressKey(0x1B);
    ASSERT_NE(current<cPauseMenu>(), nullptr);
  }
};

TEST_F(PauseMenu, EscPausesTheGameAndClosesAnOpenDialog) {
  cGra* game = startGame();
  pauseWithEsc();
  EXPECT_EQ(game->getGameState(), game_state::kPaused);
  ui->click(cPauseMenu::kResume);

  pushDialog(new StackDialog(500));
  presentation.showGameDialog(Dialog::PauseMenu, 0, L"");  // the info panel's pause button
  EXPECT_NE(current<cPauseMenu>(), nullptr);
  EXPECT_EQ(currentDialog(), nullptr);
  EXPECT_EQ(game->getGameState(), game_state::kPaused);
}

// The game's name and version stand inside the menu's frame under its
// buttons: clear of the info bar and its flag at the screen's foot, where
// they lay over the flag, and of the map, where they crossed units' labels.
TEST_F(PauseMenu, TheVersionLineStandsClearOfTheInfoBar) {
  startGame();
  pauseWithEsc();
  ui->clearDrawn();
  ui->runFrames(1);
  const std::wstring quoted = L"\"" + windowTitle() + L"\" ";
  int found = 0;
  for (const std::wstring& call : ui->drawn(L"text ")) {
    const std::size_t at = call.find(quoted);
    if (at == std::wstring::npos) continue;
    ++found;
    int left = 0, top = 0, right = 0, bottom = 0;
    ASSERT_EQ(std::swscanf(call.c_str() + at + quoted.size(), L"%d,%d-%d,%d", &left, &top, &right, &bottom), 4) << call;
    const auto clearOf = [&](int id) {
      const sGuiLayoutRect r = layoutRect(id);
      return right <= r.x || left >= r.x + r.w || bottom <= r.y || top >= r.y + r.h;
    };
    EXPECT_TRUE(clearOf(331)) << "over the flag: " << toUtf8(call);
    EXPECT_TRUE(clearOf(292)) << "over the info bar: " << toUtf8(call);
    const sGuiLayoutRect buttons = layoutRect(276);
    EXPECT_GE(top, buttons.y + buttons.h) << "under the last button";
    const auto* frame = current<cPauseMenu>()->dialog().getControlById(270);
    ASSERT_NE(frame, nullptr);
    EXPECT_TRUE(left >= frame->x() && right <= frame->x() + frame->width() && bottom <= frame->y() + frame->height())
        << "inside the menu's frame: " << toUtf8(call);
  }
  EXPECT_GE(found, 1);  // with its shadow
  endGameAndReleaseTextures();
}

// A game in a move animation: the unit reaches its last hex after a few
// frames, and only then the game is in state 7 again.
struct MovingGame : GameHooks {
  int state = 8, framesLeft = 3;
  bool unitOnLastHex = false;
  std::atomic<bool> pauseAskedFor{false};
  int gameState() const override { return state; }
  std::atomic<bool>* pauseRequest() override { return &pauseAskedFor; }
  void onKey(unsigned vk, bool down, bool) override {
    if (vk == 0x1B && down && (state == 7 || state == 8))
      presentation().showGameDialog(Presentation::GameDialog::PauseMenu, 0, L"");
  }
  void tickMoveAnimation() override {
    if (state == 8 && --framesLeft == 0) {
      unitOnLastHex = true;
      state = 7;
    }
  }
};

// A button's hint never covers the menu's other buttons: the Preferences
// hint lay over "Abandon game" below it.
TEST_F(PauseMenu, AButtonsHintLeavesTheOtherButtonsInSight) {
  const vsk::test::EnglishTexts english;
  startGame();
  pauseWithEsc();
  struct KeptDelay {
    int kept = guiState().hintBox.delay();
    KeptDelay() { guiState().hintBox.setDelay(0); }
    ~KeptDelay() { guiState().hintBox.setDelay(kept); }
  } delay;
  CDXUTDialog& menu = current<cPauseMenu>()->dialog();
  const int buttons[] = {cPauseMenu::kResume, cPauseMenu::kSave, cPauseMenu::kPreferences, cPauseMenu::kAbandon,
                         cPauseMenu::kExit};
  for (int id : buttons) {
    SCOPED_TRACE(id);
    CDXUTControl* button = menu.getControlById(id);
    ASSERT_NE(button, nullptr);
    const GuiRect at = menu.toScreen(button->boundingBox());
    ui->post(Message{msg::MouseMove, 0, msg::makeLParam((at.left + at.right) / 2, (at.top + at.bottom) / 2)});
    ui->runFrames(2);
    ui->clearDrawn();
    ui->runFrames(1);
    const std::wstring quoted = L"\"" + button->getTooltip() + L"\" ";
    GuiRect hint{};
    for (const std::wstring& call : ui->drawn(L"text ")) {
      const std::size_t found = call.find(quoted);
      if (found == std::wstring::npos) continue;
      ASSERT_EQ(std::swscanf(call.c_str() + found + quoted.size(), L"%d,%d-%d,%d", &hint.left, &hint.top, &hint.right,
                             &hint.bottom),
                4)
          << toUtf8(call);
    }
    ASSERT_GT(hint.bottom, hint.top) << "the hint is drawn";
    for (int other : buttons) {
      if (other == id) continue;
      const GuiRect r = menu.toScreen(menu.getControlById(other)->boundingBox());
      EXPECT_TRUE(hint.right <= r.left || hint.left >= r.right || hint.bottom <= r.top || hint.top >= r.bottom)
          << "over button " << other;
    }
  }
}

TEST_F(PauseMenu, EscDuringAMoveOpensTheMenuOnceTheUnitStandsOnItsLastHex) {
  auto* game = new MovingGame();
  setCurrentGame(game);
  installGameCallbacks();
  ui->pressKey(0x1B);
  EXPECT_EQ(currentMenu(), nullptr);
  EXPECT_TRUE(ui->waitFor([&] { return current<cPauseMenu>() != nullptr; }, 5));
  EXPECT_TRUE(game->unitOnLastHex);
  ui->runFrames(3);
  EXPECT_NE(current<cPauseMenu>(), nullptr) << "one menu, opened once";

  // Other states than 7 and 8 ignore the request.
  setCurrentMenu(nullptr);
  game->state = 9;
  presentation.showGameDialog(Dialog::PauseMenu, 0, L"");
  ui->runFrames(2);
  EXPECT_EQ(currentMenu(), nullptr);
}

// The game keeps one pending-pause flag, whoever set it: the pause asked for
// during the player's move animation is the one the computer's turns keep,
// and it opens once, at the first frame of the player's turn.
TEST_F(PauseMenu, APauseAskedForDuringAMoveIsTheGamesOnePendingPause) {
  cGra* game = startGame();
  game->setGameState(game_state::kHumanMove);
  presentation.showGameDialog(Dialog::PauseMenu, 0, L"");
  EXPECT_TRUE(game->temp.pauseRequested.load());
  // The move's end led to the computer's turns: the pause waits for the next
  // human turn and opens there.
  game->setGameState(game_state::kComputerTurn);
  ui->runFrames(2);
  EXPECT_EQ(currentMenu(), nullptr);
  game->setGameState(game_state::kHumanInput);
  ui->runFrames(1);
  EXPECT_NE(current<cPauseMenu>(), nullptr);
  EXPECT_FALSE(game->temp.pauseRequested.load());
  setCurrentMenu(nullptr);
  endGameAndReleaseTextures();
}

// The worker hands the game back with a pause kept through the computer
// turns: the menu is made on the main thread, at its next frame.
TEST_F(PauseMenu, APauseAskedForOnTheWorkerOpensOnTheMainThread) {
  auto* game = new MovingGame();
  game->state = 7;
  setCurrentGame(game);
  installGameCallbacks();
  std::thread worker([&] { presentation.showGameDialog(Dialog::PauseMenu, 0, L""); });
  worker.join();
  EXPECT_EQ(currentMenu(), nullptr) << "no menu made on the worker";
  EXPECT_TRUE(ui->waitFor([&] { return current<cPauseMenu>() != nullptr; }, 2));
}

// A pause asked for while the computer plays opens at the first frame of a
// human turn; in a game without a human country the worker holds for it at
// the end of the impulse (state 9), and Resume gives the game back to it.
TEST_F(PauseMenu, APauseAskedForDuringComputerTurnsOpensWhereTheGameStops) {
  struct Case {
    const char* what;
    int state;
    bool workerHolds, opens;
    int resumedState;
  };
  const Case cases[] = {
      {"computer turn", game_state::kComputerTurn, false, false, 0},
      {"end of impulse", game_state::kEndOfTurn, false, false, 0},
      {"human turn", game_state::kHumanInput, false, true, game_state::kHumanInput},
      {"worker holding, no human", game_state::kComputerTurn, true, true, game_state::kComputerTurn},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    cGra* game = startGame();
    game->setGameState(c.state);
    game->temp.pauseHoldsWorker = c.workerHolds;
    if (c.state == game_state::kHumanInput)
      game->temp.pauseRequested = true;  // asked for before the worker handed the turn over
    else
      game->onInfoPanelEvent(0x101, 342);  // the pause button while the computer plays
    ui->runFrames(2);
    ASSERT_EQ(current<cPauseMenu>() != nullptr, c.opens);
    if (c.opens) {
      EXPECT_EQ(game->getGameState(), game_state::kPaused);
      EXPECT_FALSE(game->temp.pauseRequested.load());
      ui->click(cPauseMenu::kResume);
      EXPECT_EQ(game->getGameState(), c.resumedState);
      EXPECT_FALSE(game->temp.pauseHoldsWorker.load()) << "the worker goes on";
    } else {
      EXPECT_TRUE(game->temp.pauseRequested.load()) << "kept for the next human turn";
    }
    game->temp.pauseRequested = false;
    setCurrentMenu(nullptr);
    endGameAndReleaseTextures();
  }
}

TEST_F(PauseMenu, ResumeGivesTheGameBackItsInput) {
  cGra* game = startGame();
  pauseWithEsc();
  LogCapture log;
  ui->click(cPauseMenu::kResume);
  EXPECT_EQ(currentMenu(), nullptr);
  EXPECT_EQ(game->getGameState(), game_state::kHumanInput);
  ui->runFrames(1);
  EXPECT_EQ(LogCapture::count(log.take(), ">GameFrameMoveCallback end"), 2) << "the game's frame move runs";
  // Esc on the menu leads back as resume does.
  pauseWithEsc();
  ui->pressKey(0x1B);
  EXPECT_EQ(currentMenu(), nullptr);
  EXPECT_EQ(game->getGameState(), game_state::kHumanInput);
}

TEST_F(PauseMenu, SaveAndPreferencesHandOverToTheirDialogs) {
  struct Case {
    int button, mode;
    bool dialogComesUp, handsOver;
    Dialog dialog;
  };
  // The preferences come on their own screen, which asks for the dialog.
  const Case cases[] = {{cPauseMenu::kSave, load_mode::kNewGame, true, true, Dialog::SaveGame},
                        {cPauseMenu::kPreferences, load_mode::kNewGame, true, false, Dialog::Settings},
                        {cPauseMenu::kPreferences, load_mode::kTutorial, true, false, Dialog::Settings},
                        // Without the dialog the menu stays: the paused game keeps a way on.
                        {cPauseMenu::kSave, load_mode::kNewGame, false, false, Dialog::SaveGame}};
  for (const Case& c : cases) {
    presentation.shown.clear();
    if (c.dialogComesUp) presentation.shown = {Dialog::SaveGame, Dialog::Settings};
    cGra* game = startGame(c.mode);
    pauseWithEsc();
    presentation.asked.clear();
    ui->click(c.button);
    EXPECT_EQ(currentMenu() == nullptr, c.handsOver) << c.button << " mode " << c.mode;
    const bool preferences = c.button == cPauseMenu::kPreferences && c.mode != load_mode::kTutorial;
    if (preferences) {
      EXPECT_NE(current<cSettingsMenu>(), nullptr);
    }
    const bool asked = c.dialogComesUp ? c.handsOver || preferences : true;
    ASSERT_EQ(presentation.asked.size(), asked ? 1u : 0u);
    if (asked) {
      EXPECT_EQ(presentation.asked[0].kind, c.dialog);
    }
    EXPECT_EQ(game->getGameState(), game_state::kPaused);
    popDialogs(-1);
    setCurrentMenu(nullptr);
    endGameAndReleaseTextures();
  }
}

TEST_F(PauseMenu, AbandonAsksFirstThenLeadsToTheListTheGameCameFrom) {
  for (int mode : {load_mode::kTutorial, load_mode::kNewGame}) {
    startGame(mode);
    pauseWithEsc();
    presentation.asked.clear();
    ui->click(cPauseMenu::kAbandon);
    ASSERT_EQ(presentation.asked.size(), 1u);
    EXPECT_EQ(presentation.asked[0].kind, Dialog::AbandonQuestion);
    EXPECT_EQ(presentation.asked[0].id, cPauseMenu::kQuestionBase);
    EXPECT_NE(currentGame(), nullptr) << "abandoned before the answer";
    EXPECT_NE(current<cPauseMenu>(), nullptr);
    abandonRunningGame();  // "yes"
    EXPECT_EQ(currentGame(), nullptr);
    EXPECT_EQ(gGra, nullptr);
    if (mode == load_mode::kTutorial) EXPECT_NE(current<cTutorialMenu>(), nullptr);
    else EXPECT_NE(current<cScenarioMenu>(), nullptr);
  }
}

TEST_F(PauseMenu, ExitAsksFirstAndYesEndsTheProgram) {
  vsk::test::EnglishTexts texts;
  startGame();
  pauseWithEsc();
  ui->click(cPauseMenu::kExit);
  ASSERT_EQ(presentation.asked.size(), 2u);  // the pause menu, then the question
  EXPECT_EQ(presentation.asked[1].kind, Dialog::ExitQuestion);
  EXPECT_EQ(presentation.asked[1].id, cPauseMenu::kQuestionBase);
  // Quitting loses the unsaved part of the game as abandoning does, and the
  // question says so as Abandon's does.
  const std::wstring lost = L"What you did since the last save is lost.";
  EXPECT_NE(presentation.asked[1].text.find(lost), std::wstring::npos) << vsk::toUtf8(presentation.asked[1].text);
  EXPECT_NE(std::wstring(textBase().getText("abandon_game_are_you_sure")).find(lost), std::wstring::npos);
  ui->runFrames(2);  // "no" only closes the question
  EXPECT_NE(current<cPauseMenu>(), nullptr);

  destroyCurrentMenu();  // "yes"
  EXPECT_FALSE(ui->runFrames(1));
  EXPECT_EQ(currentMenu(), nullptr);
  EXPECT_EQ(currentGame(), nullptr);
}

// After the PBEM hand-over the game stays at the end of the turn: Esc opens
// the pause menu, which only leaves the game. At the end of a turn that was
// not handed over (the computer plays next) Esc still waits.
TEST_F(PauseMenu, AfterThePbemHandOverEscLeadsOutOfTheGame) {
  for (bool handedOver : {false, true}) {
    cGra* game = startGame();
    game->pbemGame = true;
    game->pbemTurnHandedOver = handedOver;
    game->setGameState(game_state::kEndOfTurn);
    ui->pressKey(0x1B);
    ui->runFrames(1);
    if (!handedOver) {
      EXPECT_EQ(current<cPauseMenu>(), nullptr);
      EXPECT_EQ(game->getGameState(), game_state::kEndOfTurn);
      game->temp.pauseRequested.store(false);
      setCurrentMenu(nullptr);
      endGameAndReleaseTextures();
      continue;
    }
    auto* menu = current<cPauseMenu>();
    ASSERT_NE(menu, nullptr);
    for (int id : {cPauseMenu::kResume, cPauseMenu::kSave, cPauseMenu::kPreferences}) {
      EXPECT_FALSE(menu->dialog().getControlById(id)->getEnabled()) << id;
      menu->onGuiEvent(EVENT_BUTTON_CLICKED, id, nullptr);
      EXPECT_EQ(current<cPauseMenu>(), menu) << id;
      EXPECT_EQ(game->getGameState(), game_state::kPaused) << id;
    }
    EXPECT_TRUE(menu->dialog().getControlById(cPauseMenu::kAbandon)->getEnabled());
    EXPECT_TRUE(menu->dialog().getControlById(cPauseMenu::kExit)->getEnabled());
    ui->pressKey(0x1B);  // Esc leads back only where resume is possible
    EXPECT_EQ(current<cPauseMenu>(), menu);
    ui->click(cPauseMenu::kAbandon);
    abandonRunningGame();  // the question's "yes"
    EXPECT_EQ(gGra, nullptr);
    EXPECT_NE(current<cScenarioMenu>(), nullptr);
  }
}

struct SettingsMenu : vsk::test::ScreenTest {};

TEST_F(SettingsMenu, OthersPictureOnlyWithoutAGameAndOnlyFromASafeSkin) {
  struct Case {
    bool game;
    const wchar_t* skin;
    const wchar_t* slot15;  // empty: not loaded
  };
  const Case cases[] = {{false, L"Normal", L"data\\gfx\\[MapSkin]Normal\\others.png"},
                        {false, L"Winter", L"data\\gfx\\[MapSkin]Winter\\others.png"},
                        {false, L"..\\..\\secret", L"data\\gfx\\[MapSkin]Normal\\others.png"},
                        {true, L"Winter", L""}};
  for (const Case& c : cases) {
    sharedTexture(15).release();
    if (c.game) setCurrentGame(new cGra());
    settings().mapSkin = c.skin;
    LogCapture log;
    setCurrentMenu(new cSettingsMenu());
    ui->runFrames(1);
    EXPECT_EQ(sharedTexture(15).path(), c.slot15) << toUtf8(c.skin);
    EXPECT_EQ(sharedTexture(7).path(), L"data\\gfx\\wallpaper_preferences.png");
    EXPECT_EQ(presentation.asked.back().kind, Dialog::Settings);
    if (c.game) endGameAndReleaseTextures();
  }
  // Without a settings dialog open, Esc leads back to the main menu.
  ui->pressKey(0x1B);
  EXPECT_NE(current<cMainMenu>(), nullptr);
  int titles = 0;  // centred across the screen
  for (const auto& c : ui->drawn(L"text "))
    titles += c.find(L"\"Preferences\" 0,") != std::wstring::npos && c.find(L"-1024,") != std::wstring::npos &&
              c.find(L" flags 5 ") != std::wstring::npos;
  EXPECT_GE(titles, 1);
}

}  // namespace
