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

// On a machine whose GL is Mesa's processor rasteriser (a VM, a remote
// desktop, Xvfb) the window draws with SDL's software renderer; a real GPU's
// driver keeps the accelerated one.
TEST(SdlRendererChoice, SoftwareWhereGlDrawsOnTheProcessor) {
  struct Case {
    const char* glRenderer;
    bool onProcessor;
  } cases[] = {
      {"llvmpipe (LLVM 15.0.6, 256 bits)", true},
      {"softpipe", true},
      {"Mesa DRI Intel(R) Software Rasterizer", true},
      {"SWR (LLVM 12.0.0, 256 bits)", true},
      {"Mesa Intel(R) UHD Graphics 620 (KBL GT2)", false},
      {"AMD Radeon RX 6600 (radeonsi, navi23, LLVM 15.0.6, DRM 3.49, 6.1.0-13-amd64)", false},
      {"NVIDIA GeForce GTX 1060 6GB/PCIe/SSE2", false},
      {"virgl", false},
      {"SWRX 9000", false},  // a word that only begins like one
      {"", false},           // not a GL renderer at all
  };
  for (const Case& c : cases) EXPECT_EQ(vsk::sdl::glDrawsOnProcessor(c.glRenderer), c.onProcessor) << c.glRenderer;
}
