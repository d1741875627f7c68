#include "platform/sdl/sdl_app.h"

#include <gtest/gtest.h>

using vsk::sdl::centredWindowPosition;

// A windowed game as large as a small screen must start at the screen's
// corner: centring a 1024 x 768 window on a 1024 x 768 display with a stale
// 640 x 480 size put it at (192, 144), its right and bottom parts off screen.
TEST(SdlWindowPlacement, CentresOnTheDisplayAndNeverLeavesItsCorner) {
  struct Case {
    SDL_Rect display;
    int width, height;
    SDL_Point expected;
  } cases[] = {
      {{0, 0, 1024, 768}, 1024, 768, {0, 0}},
      {{0, 0, 1920, 1080}, 1024, 768, {448, 156}},
      {{0, 0, 800, 600}, 1024, 768, {0, 0}},            // larger than the display
      {{1920, 0, 1280, 1024}, 1024, 768, {2048, 128}},  // a second display to the right
  };
  for (const Case& c : cases) {
    const SDL_Point at = centredWindowPosition(c.display, c.width, c.height);
    EXPECT_EQ(at.x, c.expected.x) << c.display.w << "x" << c.display.h;
    EXPECT_EQ(at.y, c.expected.y) << c.display.w << "x" << c.display.h;
  }
}
