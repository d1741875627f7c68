// What the player does in the window reaches the game: SDL events with the
// modifier state SDL holds, through the back-end's event translation, the
// framework's routing of the mouse to the map and the framework's
// presentation (no fake of the screen); the sounds reach the audio layer.
#include <gtest/gtest.h>

#include <SDL.h>

#include <cstdlib>
#include <optional>
#include <string>

#include "framework/frame_presentation.h"
#include "framework/framework.h"
#include "framework/settings.h"
#include "framework/sounds.h"
#include "game/input/map_actions.h"
#include "gui/gui_state.h"
#include "game_fixture.h"
#include "platform/recording_audio.h"
#include "platform/sdl/sdl_app.h"
#include "units/unit.h"
#include "world/hex.h"

namespace {

using vsk::test::addCountries;
using vsk::test::makeMap;

// A pair of ints that also serves in the fixture to keep the saved resolution, with the width in x
// and the height in y.
struct ScreenPoint {
  int x, y;
};

// The fixture hands pointers to its own members (app, screen, audio, game) to process-wide state,
// so TearDown has to unhook them before the members are destroyed.
class WindowDoor : public ::testing::Test {
 protected:
  // Runs once before the first test, so the driver is chosen before a window exists. The last
  // argument 0 keeps a value already set in the environment.
  static void SetUpTestSuite() { setenv("SDL_VIDEODRIVER", "offscreen", 0); }

  void SetUp() override {
    ASSERT_TRUE(app.createWindow(L"door"));
    savedResolution = {vsk::settings().resolutionX, vsk::settings().resolutionY};
    vsk::settings().resolutionX = 1024;
    vsk::settings().resolutionY = 768;
    // The hooks are copied before the calls below can change them, and TearDown puts the copy back
    // after detaching.
    savedHooks = vsk::frameworkHooks();
    vsk::attachFramework(app);
    vsk::installGuiFrameworkHooks();
    vsk::installGameCallbacks();
    vsk::setPresentation(&screen);
    // The recorder is in place before the sounds load; TearDown releases the sounds before taking
    // it away.
    vsk::audio::setAudio(&audio);
    vsk::loadSounds();

    addCountries(game, {{.alliance = 4, .human = true}, {.alliance = 5}});
    game.relations.reset(2);
    game.setMap(makeMap(5, 5));
    for (cCountry* c : game.countries) c->rules = game.rules;
    game.temp.currentCountry = game.countries[0];
    first = unit(2, 1);
    second = unit(2, 2);
    // The view on the middle of the map: every hex shows.
    game.map->viewX = game.map->targetX = 2.5f * cMap::kHexWidth;
    game.map->viewY = game.map->targetY = 2.5f * cMap::kHexHeight;
    game.setGameState(game_state::kHumanInput);
    vsk::setCurrentGame(&game);
  }
  void TearDown() override {
    vsk::setCurrentGame(nullptr);
    // SDL's modifier state outlives the test, and a test stopped in the middle of a Shift-click
    // would leave Shift held for the next one.
    SDL_SetModState(KMOD_NONE);
    vsk::releaseSounds();
    vsk::audio::setAudio(nullptr);
    vsk::setPresentation(nullptr);
    vsk::detachFramework();
    vsk::frameworkHooks() = savedHooks;
    vsk::resetGuiState();
    vsk::settings().resolutionX = savedResolution.x;
    vsk::settings().resolutionY = savedResolution.y;
  }

  // The unit's own coordinates and the hex's pointer must agree, so both are set here along with
  // the game's list. It starts with 4 action points, the value the swap test expects to find
  // untouched after a plain click.
  cJednostkaLadowa* unit(int x, int y) {
    auto* u = new cJednostkaLadowa();
    u->setType(unit_type::kInfantryDivision);
    u->countryId = 1;
    u->hexX = x;
    u->hexY = y;
    u->actionPoints = u->startingActionPoints = 4;
    u->strength = 100;
    u->visibility = 6;
    game.map->getHex(x, y)->unit = u;
    game.landUnits.push_back(u);
    return u;
  }

  // The window point in the middle of the hex.
  std::optional<ScreenPoint> pointOn(int column, int row) const {
    const auto& p = vsk::presentation();
    const cMap& map = *game.map;
    const sScreenPoint at =
        hexMiddleOnScreen(column, row, p.screenWidth(), p.screenHeight(), mapScale, map.viewX, map.viewY);
    // At a width of 1024 the valid x runs from 0 to 1023; a middle outside the screen gives no
    // point rather than a clamped one, which could hit another hex.
    if (at.x < 0 || at.y < 0 || at.x >= p.screenWidth() || at.y >= p.screenHeight()) return std::nullopt;
    return ScreenPoint{at.x, at.y};
  }

  // A result of 1 means the event was queued; 0 means a filter dropped it and a negative value is
  // an error. A failed assertion leaves only this helper, and the caller goes on.
  void push(SDL_Event e) { ASSERT_EQ(SDL_PushEvent(&e), 1) << SDL_GetError(); }
  // A pushed key event does not change SDL's own modifier state, which is why clickHex sets that
  // separately.
  void shiftKey(bool down) {
    SDL_Event e{};
    e.type = down ? SDL_KEYDOWN : SDL_KEYUP;
    e.key.state = down ? SDL_PRESSED : SDL_RELEASED;
    e.key.keysym.sym = SDLK_LSHIFT;
    e.key.keysym.scancode = SDL_SCANCODE_LSHIFT;
    e.key.keysym.mod = static_cast<Uint16>(down ? KMOD_LSHIFT : KMOD_NONE);
    push(e);
  }
  // A left click on the hex as SDL delivers it, with Shift held or not
  // (SDL's own modifier state, which the translation reads, and the key).
  void clickHex(int column, int row, bool shift = false) {
    const std::optional<ScreenPoint> at = pointOn(column, row);
    ASSERT_TRUE(at) << "hex " << column << "," << row << " is off the screen";
    SDL_SetModState(shift ? KMOD_LSHIFT : KMOD_NONE);
    if (shift) shiftKey(true);
    // The motion is queued before the button, as with a real mouse, so the pointer is on the hex
    // when the press arrives.
    SDL_Event e{};
    e.type = SDL_MOUSEMOTION;
    e.motion.x = at->x;
    e.motion.y = at->y;
    push(e);
    e = SDL_Event{};
    e.type = SDL_MOUSEBUTTONDOWN;
    e.button.button = SDL_BUTTON_LEFT;
    e.button.state = SDL_PRESSED;
    e.button.clicks = 1;
    e.button.x = at->x;
    e.button.y = at->y;
    push(e);
    // The press event is reused, so the release keeps the same button, position and click count.
    e.type = SDL_MOUSEBUTTONUP;
    e.button.state = SDL_RELEASED;
    push(e);
    // The click is pumped while Shift is still held. Events are translated here and not when
    // pushed, so clearing the modifier state earlier would turn a Shift-click into a plain one.
    app.pumpMessages();
    if (shift) {
      shiftKey(false);
      SDL_SetModState(KMOD_NONE);
      app.pumpMessages();
    }
  }

  vsk::test::LogCapture log;
  // Members are destroyed in reverse order, so the application outlives the screen, the audio and
  // the game declared after it.
  vsk::sdl::SdlApp app;
  vsk::FramePresentation screen;
  vsk::audio::RecordingAudio audio;
  cGra game;
  cJednostkaLadowa *first = nullptr, *second = nullptr;
  ScreenPoint savedResolution{};
  vsk::FrameworkHooks savedHooks;
};

TEST_F(WindowDoor, AShiftClickSwapsTheSelectedUnitWithItsNeighbour) {
  struct Case {
    const char* what;
    bool shift;
    bool swapped;
  };
  // Both cases run on the same game, so the order matters: the plain click leaves the units in
  // place with their points, while the swap moves them and spends the points.
  for (const Case c : {Case{"a plain click selects the neighbour", false, false},
                       Case{"a Shift-click swaps the two", true, true}}) {
    SCOPED_TRACE(c.what);
    clickHex(2, 1);
    ASSERT_EQ(game.temp.selectedUnit, first);
    clickHex(2, 2, c.shift);
    EXPECT_EQ(game.map->getHex(2, 1)->unit, c.swapped ? second : first);
    EXPECT_EQ(game.map->getHex(2, 2)->unit, c.swapped ? first : second);
    EXPECT_EQ(game.temp.selectedUnit, c.swapped ? nullptr : second);
    EXPECT_EQ(first->actionPoints, c.swapped ? 0 : 4) << "a swap spends both units' points";
    EXPECT_FALSE(screen.shiftHeld()) << "the Shift let go is let go";
  }
}

TEST_F(WindowDoor, TheRebasePreviewFollowsTheShiftKey) {
  clickHex(2, 1);
  ASSERT_EQ(game.temp.selectedUnit, first);
  // The mode and the mark are set by hand, so the test depends only on how the click is handled
  // and not on the way into the preview.
  game.temp.mapActionMode = map_action::kRebasePreview;
  game.map->getHex(3, 3)->addMark(mark::kRebase, -1);
  clickHex(3, 3, true);
  EXPECT_EQ(game.temp.mapActionMode, map_action::kRebasePreview) << "with Shift held the click only previews";
  EXPECT_EQ(game.temp.selectedUnit, first);
  // The hex is marked again so that the second click meets the same conditions as the first,
  // whatever that one did to the marks; Shift is then the only difference.
  game.map->getHex(3, 3)->addMark(mark::kRebase, -1);
  clickHex(3, 3);
  EXPECT_EQ(game.temp.mapActionMode, map_action::kNone) << "without it the preview ends";
}

TEST_F(WindowDoor, AMoveOrderedByClicksSoundsItsMarch) {
  clickHex(2, 1);
  ASSERT_EQ(game.temp.selectedUnit, first);
  // The target must be marked for a move by the selection, and one of the three marks is enough.
  ASSERT_TRUE(game.map->getHex(3, 1)->marks & (mark::kMoveFar | mark::kMoveNear | mark::kMoveZero));
  // Drops what setup and the selecting click recorded, so that the count below covers the move
  // alone.
  audio.calls.clear();
  clickHex(3, 1);
  ASSERT_EQ(audio.calls.size(), 1u) << "one sound for the move";
  // The spaces around the number keep a sample 3 from matching a sample 30.
  EXPECT_NE(audio.calls[0].find(vsk::format(L" sample %d ", static_cast<int>(vsk::kSoundInfantryMarching))),
            std::wstring::npos)
      << audio.calls[0];
}

// A map action that is over ends a drag the GUI had under way.
TEST_F(WindowDoor, AFinishedMapActionEndsTheGuisDrag) {
  vsk::GuiState& g = vsk::guiState();
  g.controlDragging = true;
  // Any value but zero would do: the reset to 0 has to be visible.
  g.dragStartX = g.dragStartY = 10;
  clickHex(0, 4);  // an empty hex, nothing selected: the click is over
  EXPECT_FALSE(g.controlDragging);
  EXPECT_EQ(g.dragStartX, 0);
}

// Every file the game plays is an effect of the sound table, at the level
// asked for; a file outside it plays nothing.
TEST_F(WindowDoor, TheGamesSoundFilesPlayTheirEffects) {
  struct Case {
    const wchar_t* file;
    int levelMb;
    int effect;  // -1: none
    int volume;
  };
  // The expected volume is 128 times 10 to the power of level / 2000: level 0 gives 128, -2000
  // gives 12.8, rounded to 13, and -10000 gives about 0.001, so 0. The effect is still played at
  // volume 0. The TANKROLLING row shows that neither letter case nor the kind of slash matters.
  const Case cases[] = {
      {L"data\\sound\\Buying.wav", 0, vsk::kSoundBuying, 128},
      {L"data\\sound\\drum_roll.wav", -2000, vsk::kSoundDrumRoll, 13},
      {L"data\\sound\\NavalGun.wav", -10000, vsk::kSoundNavalGun, 0},
      {L"data/sound/TANKROLLING.WAV", 0, vsk::kSoundTankRolling, 128},
      {L"data\\sound\\TruckDriving.wav", 0, vsk::kSoundTruckDriving, 128},
      {L"data\\sound\\Fanfare.wav", 0, -1, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(vsk::format(L"%s at %d", c.file, c.levelMb));
    audio.calls.clear();
    vsk::presentation().playSoundFile(c.file, c.levelMb);
    // A file without an effect must leave no call at all, not even a silent one, so there is no
    // entry to look into.
    if (c.effect < 0) {
      EXPECT_TRUE(audio.calls.empty());
      continue;
    }
    ASSERT_EQ(audio.calls.size(), 1u);
    EXPECT_NE(audio.calls[0].find(vsk::format(L" sample %d volume %d", c.effect, c.volume)), std::wstring::npos)
        << audio.calls[0];
  }
}

}  // namespace
