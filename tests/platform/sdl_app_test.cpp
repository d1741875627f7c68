#include "platform/sdl/sdl_app.h"

#include <gtest/gtest.h>

using vsk::sdl::centredWindowPosition;
using vsk::sdl::fittedWindowSize;
using vsk::sdl::WindowFrame;
using vsk::sdl::windowFitsUsableArea;

// A windowed game as large as a small screen must start at the usable area's
// corner with its title bar on the screen: centring a 1024 x 768 window on a
// 1024 x 768 display with a stale 640 x 480 size put it at (192, 144), and
// centring it on the whole display under a 20-pixel title bar hid the
// bottom row of the HUD.
TEST(SdlWindowPlacement, CentresInTheUsableAreaWithTheFrameAndNeverLeavesItsCorner) {
  const WindowFrame none, titled{20, 1, 1, 1};
  struct Case {
    SDL_Rect usable;
    WindowFrame frame;
    int width, height;
    SDL_Point expected;
    bool fits;
  } cases[] = {
      {{0, 0, 1024, 768}, none, 1024, 768, {0, 0}, true},
      {{0, 0, 1920, 1080}, none, 1024, 768, {448, 156}, true},
      {{0, 0, 800, 600}, none, 1024, 768, {0, 0}, false},             // larger than the display
      {{1920, 0, 1280, 1024}, none, 1024, 768, {2048, 128}, true},    // a second display to the right
      {{0, 0, 1024, 768}, titled, 1024, 768, {1, 20}, false},         // the title bar pushes it off
      {{0, 0, 1920, 1080}, titled, 1024, 768, {448, 165}, true},      // centred with its frame
      {{0, 30, 1920, 1050}, titled, 1920, 1080, {1, 50}, false},      // a panel on top
      {{0, 0, 1366, 740}, titled, 1280, 720, {43, 20}, false},        // a panel below: one pixel short
      {{0, 0, 1366, 742}, titled, 1280, 720, {43, 20}, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.usable.w << "x" << c.usable.h << " frame top " << c.frame.top);
    const SDL_Point at = centredWindowPosition(c.usable, c.frame, c.width, c.height);
    EXPECT_EQ(at.x, c.expected.x);
    EXPECT_EQ(at.y, c.expected.y);
    EXPECT_EQ(windowFitsUsableArea(c.usable, c.frame, c.width, c.height), c.fits);
  }
}

// A window that does not fit the usable area with its frame keeps the
// layout's shape at the largest size that does: a layout as large as the
// screen, asked for in Settings.ini or left by the window manager's full
// screen, had its bottom rows under the screen's edge.
TEST(SdlWindowPlacement, AWindowTooLargeTakesTheLargestSizeOfItsShapeThatFits) {
  const WindowFrame none, titled{20, 1, 1, 1};
  struct Case {
    const char* what;
    SDL_Rect usable;
    WindowFrame frame;
    int width, height;
    SDL_Point expected;
  } cases[] = {
      {"fits: as asked", {0, 0, 1920, 1080}, titled, 1024, 768, {1024, 768}},
      {"fits exactly without a frame", {0, 0, 1024, 768}, none, 1024, 768, {1024, 768}},
      {"the screen's own size under a title bar", {0, 0, 1024, 768}, titled, 1024, 768, {996, 747}},
      {"a wide layout limited by the height", {0, 0, 1366, 768}, titled, 1366, 768, {1328, 747}},
      {"limited by the width", {0, 0, 1000, 1000}, titled, 1366, 768, {998, 561}},
      {"a panel below", {0, 0, 1366, 740}, titled, 1280, 720, {1278, 719}},
      {"no room known: as asked", {0, 0, 0, 0}, titled, 1024, 768, {1024, 768}},
      {"a frame wider than the area", {0, 0, 10, 10}, WindowFrame{20, 8, 8, 8}, 1024, 768, {1024, 768}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const SDL_Point size = fittedWindowSize(c.usable, c.frame, c.width, c.height);
    EXPECT_EQ(size.x, c.expected.x);
    EXPECT_EQ(size.y, c.expected.y);
    if (c.usable.w > c.frame.left + c.frame.right && c.usable.h > c.frame.top + c.frame.bottom) {
      EXPECT_TRUE(windowFitsUsableArea(c.usable, c.frame, size.x, size.y));
      const SDL_Point at = centredWindowPosition(c.usable, c.frame, size.x, size.y);
      EXPECT_GE(at.y - c.frame.top, c.usable.y) << "the title bar on the screen";
    }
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
