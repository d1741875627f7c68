// A move made as a player makes it: the program's start-up and frame loop
// over the SDL back-end (offscreen), the developer start of the bundled
// scenario, and mouse messages into the window. Nothing calls the game
// directly to select or move; the script only reads what the player sees.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <iostream>
#include <optional>
#include <string>

#include "core/delays.h"
#include "core/test_files.h"
#include "framework/framework.h"
#include "world/hex_geometry.h"
#include "framework/textures.h"
#include "game/dev_start.h"
#include "game/gra.h"
#include "game/input/map_actions.h"
#include "gui/gui_state.h"
#include "platform/messages.h"
#include "platform/presentation.h"
#include "platform/sdl/sdl_app.h"
#include "units/unit.h"
#include "world/country/country.h"
#include "world/map.h"

namespace {

namespace fs = std::filesystem;
namespace msg = vsk::msg;

// The SDL application with a script that runs after every frame; a picture
// asked for is taken of the next frame, before it is presented.
class ScriptedApp : public vsk::sdl::SdlApp {
 public:
  ScriptedApp() { setRestEnabled(false); }  // the script runs after every pass
  std::function<void()> script;
  fs::path nextPicture;

 protected:
  void afterFrame() override {
    vsk::sdl::SdlApp::afterFrame();
    if (script) script();
  }
  void present() override {
    if (!nextPicture.empty()) {
      EXPECT_TRUE(saveScreenshot(nextPicture)) << nextPicture;
      nextPicture.clear();
    }
    vsk::sdl::SdlApp::present();
  }
};

void click(vsk::AppFramework& app, int x, int y) {
  const std::intptr_t at = msg::makeLParam(x, y);
  app.dispatch({msg::MouseMove, 0, at});
  app.dispatch({msg::LButtonDown, msg::MkLButton, at});
  app.dispatch({msg::LButtonUp, 0, at});
}

struct Point {
  int x, y;
};

// A window point over the hex (the matching point nearest the middle of all
// that match), away from every control and the minimap; none when the hex is
// off the screen.
std::optional<Point> pointOnHex(const cMap& map, int column, int row) {
  auto& p = vsk::presentation();
  const int w = p.screenWidth(), h = p.screenHeight();
  const vsk::sGuiLayoutRect& m = map.minimapRect;
  std::vector<Point> hits;
  for (int y = 0; y < h; y += 3)
    for (int x = 0; x < w; x += 3) {
      if (m.w > 0 && x >= m.x && x < m.x + m.w && y >= m.y && y < m.y + m.h) continue;
      const sHexUnderCursor hex = cursorToHex(x, y, w, h, mapScale, map.viewX, map.viewY, map.width, map.height);
      if (hex.valid && hex.column == column && hex.row == row && !p.controlUnderCursor(x, y)) hits.push_back({x, y});
    }
  if (hits.size() < 20) return std::nullopt;  // only a sliver shows
  long long sx = 0, sy = 0;
  for (const Point& q : hits) sx += q.x, sy += q.y;
  const Point mid{static_cast<int>(sx / static_cast<long long>(hits.size())),
                  static_cast<int>(sy / static_cast<long long>(hits.size()))};
  const Point* best = &hits.front();
  for (const Point& q : hits)
    if ((q.x - mid.x) * (q.x - mid.x) + (q.y - mid.y) * (q.y - mid.y) <
        (best->x - mid.x) * (best->x - mid.x) + (best->y - mid.y) * (best->y - mid.y))
      best = &q;
  return *best;
}

// The pictures before and after the move stay in the test's build folder.
fs::path picture(const char* name) { return fs::path(VSK_TEST_OUTPUT_DIR) / name; }

bool isCorps(const cJednostkaLadowa& u) { return u.type == 1 || u.type == 3 || u.type == 5; }

struct Script {
  enum Phase { kWaitForGame, kSelectCorps, kClickTarget, kMoving, kClickOther, kSelectOther, kDone };
  Phase phase = kWaitForGame;
  cUnit* corps = nullptr;
  cUnit* other = nullptr;
  int startX = -1, startY = -1, targetX = -1, targetY = -1;
  long moveClickFrame = -1, moveEndFrame = -1;
  bool corpsSelected = false, sawMoveState = false, arrived = false, otherSelected = false;
  std::string failure;
};

class MoveInWindow : public ::testing::Test {
 protected:
  void SetUp() override {
    // The window opens on the offscreen driver unless the caller named one
    // (the program refuses a driver it fell back to, and a test run by hand
    // has none named).
    videoDriverSet_ = std::getenv("SDL_VIDEODRIVER") != nullptr;
    if (!videoDriverSet_) setenv("SDL_VIDEODRIVER", "offscreen", 1);
    const char* xdg = std::getenv("XDG_DATA_HOME");
    oldXdg_ = xdg ? xdg : "";
    setenv("XDG_DATA_HOME", (home_.path() / "home").c_str(), 1);
    setenv("VSK_START_SCENARIO", "Europe1939", 1);
    oldCwd_ = fs::current_path();
    fs::current_path(VSK_GAME_DIR);
  }
  void TearDown() override {
    fs::current_path(oldCwd_);
    unsetenv("VSK_START_SCENARIO");
    if (!videoDriverSet_) unsetenv("SDL_VIDEODRIVER");
    if (oldXdg_.empty())
      unsetenv("XDG_DATA_HOME");
    else
      setenv("XDG_DATA_HOME", oldXdg_.c_str(), 1);
  }

  TempDir home_;
  std::string oldXdg_;
  fs::path oldCwd_;
  bool videoDriverSet_ = false;
};

TEST_F(MoveInWindow, ACorpsSentByTwoClicksArrivesAndTheNextClickSelectsAnotherUnit) {
  ScriptedApp app;
  vsk::installGuiFrameworkHooks();
  vsk::installTextureHooks();
  auto first = vsk::frameworkHooks().showFirstScreen;
  vsk::frameworkHooks().showFirstScreen = [first] {
    if (first) first();
    startGameFromEnvironment();
  };
  Script run;
  app.script = [&] {
    const long frame = app.frameCount();
    if (frame > 2000) {  // a safety net far above the budget below
      run.failure = "the script did not end";
      app.requestClose();
      return;
    }
    cGra* game = gGra;
    if (!game || !game->map) return;
    cMap& map = *game->map;
    const cCountry* player = game->temp.currentCountry;
    switch (run.phase) {
      case Script::kWaitForGame:
        if (game->getGameState() != game_state::kHumanInput || !player || frame < 3) return;
        // One step a tenth of a second (the player's "Delay/HumanMoveBetween").
        setDelay(kDelayHumanMoveBetween, 100.0f);
        run.phase = Script::kSelectCorps;
        return;
      case Script::kSelectCorps: {
        for (cJednostkaLadowa* u : game->landUnits) {
          if (u->countryId != player->id || !isCorps(*u) || u->actionPoints <= 0) continue;
          const std::optional<Point> at = pointOnHex(map, u->hexX, u->hexY);
          if (!at) continue;
          run.corps = u;
          run.startX = u->hexX;
          run.startY = u->hexY;
          click(app, at->x, at->y);
          app.nextPicture = picture("move_in_window_before.png");
          run.phase = Script::kClickTarget;
          return;
        }
        // No corps of the player's on the screen: bring the first into view.
        for (cJednostkaLadowa* u : game->landUnits)
          if (u->countryId == player->id && isCorps(*u) && u->actionPoints > 0) {
            map.CenterAtHex(u->hexX, u->hexY, false);
            return;
          }
        run.failure = "the player has no corps with action points";
        app.requestClose();
        return;
      }
      case Script::kClickTarget: {
        run.corpsSelected = game->temp.selectedUnit == run.corps;
        if (!run.corpsSelected) {
          run.failure = "the click did not select the corps";
          app.requestClose();
          return;
        }
        // The highlighted hex farthest from the corps that shows on the screen.
        std::optional<Point> best;
        int bestDistance = 0;
        for (int y = 0; y < map.getHeight(); ++y)
          for (int x = 0; x < map.getWidth(); ++x) {
            const cHex& h = *map.getHex(x, y);
            if (!(h.marks & (mark::kMoveFar | mark::kMoveNear | mark::kMoveZero)) || h.unit) continue;
            const int d = vsk::hexDistance(run.startX, run.startY, x, y);
            if (d <= bestDistance) continue;
            if (const std::optional<Point> at = pointOnHex(map, x, y)) {
              best = at;
              bestDistance = d;
              run.targetX = x;
              run.targetY = y;
            }
          }
        if (!best) {
          run.failure = "no highlighted hex shows on the screen";
          app.requestClose();
          return;
        }
        click(app, best->x, best->y);
        run.moveClickFrame = frame;
        run.phase = Script::kMoving;
        return;
      }
      case Script::kMoving:
        if (game->getGameState() == game_state::kHumanMove) run.sawMoveState = true;
        if (game->getGameState() != game_state::kHumanInput) {
          if (frame - run.moveClickFrame > 400) {
            run.failure = "the move did not end in 400 frames";
            app.requestClose();
          }
          return;
        }
        run.moveEndFrame = frame;
        run.arrived = run.corps->hexX == run.targetX && run.corps->hexY == run.targetY &&
                      map.getHex(run.targetX, run.targetY)->unit == run.corps &&
                      map.getHex(run.startX, run.startY)->unit == nullptr;
        app.nextPicture = picture("move_in_window_after.png");
        run.phase = Script::kClickOther;
        return;
      case Script::kClickOther:
        for (cJednostkaLadowa* u : game->landUnits) {
          if (u == run.corps || u->countryId != player->id || u->actionPoints <= 0) continue;
          const std::optional<Point> at = pointOnHex(map, u->hexX, u->hexY);
          if (!at) continue;
          run.other = u;
          click(app, at->x, at->y);
          run.phase = Script::kSelectOther;
          return;
        }
        run.failure = "no other unit of the player's shows on the screen";
        app.requestClose();
        return;
      case Script::kSelectOther:
        run.otherSelected = game->temp.selectedUnit == run.other;
        run.phase = Script::kDone;
        app.requestClose();
        return;
      case Script::kDone:
        return;
    }
  };
  const float delay = getDelay(kDelayHumanMoveBetween);
  const int code = vsk::gameMain(app);
  vsk::frameworkHooks() = vsk::FrameworkHooks{};
  setDelay(kDelayHumanMoveBetween, delay);

  EXPECT_EQ(code, 0);
  ASSERT_EQ(run.failure, "");
  ASSERT_EQ(run.phase, Script::kDone);
  EXPECT_TRUE(run.corpsSelected);
  EXPECT_GE(vsk::hexDistance(run.startX, run.startY, run.targetX, run.targetY), 2);
  EXPECT_TRUE(run.sawMoveState);
  EXPECT_TRUE(run.arrived) << "the corps stands on (" << run.targetX << "," << run.targetY << ")";
  EXPECT_LE(run.moveEndFrame - run.moveClickFrame, 200) << "frames from the click to the end of the move";
  EXPECT_TRUE(run.otherSelected);
  RecordProperty("move_frames", static_cast<int>(run.moveEndFrame - run.moveClickFrame));
  std::cout << "the move of " << vsk::hexDistance(run.startX, run.startY, run.targetX, run.targetY) << " hexes took "
            << run.moveEndFrame - run.moveClickFrame << " frames\n";
}

}  // namespace
