// The GUI state while two threads make dialogs: the worker builds a result
// dialog under the game lock while the main thread builds and deletes its own
// dialogs without it (input handlers, the retired dialogs deleted at the end
// of a pass), and the pointer state stays the main thread's. A
// thread-sanitizer build selects these tests by their names.
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "framework/dialog_stack.h"
#include "framework/framework.h"
#include "framework/worker_thread.h"
#include "gui/skin.h"
#include "gui_fixture.h"
#include "platform/hoverable.h"

using namespace vsk;
using namespace vsk::testing;

namespace {

using GuiThreads = GuiTest;

constexpr int kRounds = 300;
constexpr int kControls = 16;
constexpr int kWorkerIds = 5000;  // the worker's controls, apart from the main thread's

void fillDialog(CDXUTDialog& d, int firstId) {
  for (int i = 0; i < kControls; ++i) d.addStatic(firstId + i, L"x", 0, 0, 10, 10);
}

TEST_F(GuiThreads, DialogsMadeOnBothThreadsKeepTheIdIndexWhole) {
  std::vector<std::unique_ptr<CDXUTDialog>> made(kRounds);
  std::thread worker([&] {
    for (int r = 0; r < kRounds; ++r) {
      made[static_cast<size_t>(r)] = std::make_unique<CDXUTDialog>();
      fillDialog(*made[static_cast<size_t>(r)], kWorkerIds);
    }
  });
  for (int r = 0; r < kRounds; ++r) {
    CDXUTDialog mine;
    fillDialog(mine, 0);
  }
  worker.join();

  for (int i = 0; i < kControls; ++i) {
    EXPECT_TRUE(guiState().idIndex.find(i).empty()) << "id " << i;
    EXPECT_EQ(guiState().idIndex.find(kWorkerIds + i).size(), static_cast<size_t>(kRounds)) << "id " << i;
  }
  made.clear();
  EXPECT_TRUE(guiState().idIndex.find(kWorkerIds).empty());
}

// The shared fonts and textures while both threads ask for faces the manager
// does not have yet: every record is kept once, under its own index, and a
// record already handed out stays where it is.
TEST_F(GuiThreads, FontsAndTexturesAskedForOnBothThreadsStayWhole) {
  CDXUTGuiResources& res = CDXUTGuiResources::get();
  const int first = res.fontCount();
  const CDXUTGuiResources::Font* kept = res.fontRecord(res.addFont(L"Kept", 11, 400));
  ASSERT_NE(kept, nullptr);
  constexpr int kFaces = 200;
  auto ask = [&res](const wchar_t* prefix, std::vector<int>& fonts, std::vector<int>& textures) {
    for (int i = 0; i < kFaces; ++i) {
      const std::wstring name = prefix + std::to_wstring(i);
      fonts.push_back(res.addFont(name, 10, 400));
      textures.push_back(res.addTexture(name + L".png"));
      const CDXUTGuiResources::Font* f = res.fontRecord(fonts.front());
      EXPECT_TRUE(f && f->height == 10);
    }
  };
  std::vector<int> workerFonts, workerTextures, mainFonts, mainTextures;
  std::thread worker([&] { ask(L"w", workerFonts, workerTextures); });
  ask(L"m", mainFonts, mainTextures);
  worker.join();

  EXPECT_EQ(kept->face, L"Kept");
  EXPECT_EQ(res.fontCount(), first + 1 + 2 * kFaces);
  for (int i = 0; i < kFaces; ++i) {
    const size_t at = static_cast<size_t>(i);
    EXPECT_EQ(res.fontRecord(workerFonts[at])->face, L"w" + std::to_wstring(i));
    EXPECT_EQ(res.fontRecord(mainFonts[at])->face, L"m" + std::to_wstring(i));
    EXPECT_EQ(res.addFont(L"w" + std::to_wstring(i), 10, 400), workerFonts[at]);
    EXPECT_EQ(res.addTexture(L"m" + std::to_wstring(i) + L".png"), mainTextures[at]);
    EXPECT_NE(workerTextures[at], mainTextures[at]);
  }
}

// A dialog the worker pushes or pops leaves the drag, the hint box and its
// hoverable to the main thread, which reads them without the game lock: they
// are reset on the main thread before its next message.
TEST_F(GuiThreads, AWorkerDialogLeavesThePointerResetToTheMainThread) {
  installGuiFrameworkHooks();
  CDXUTButton* b = nullptr;
  dialog->addButton(1, L"b", 0, 0, 100, 30, 0, false, &b);
  b->setTooltip(L"tip");
  cHoverable hover;
  GuiState& g = guiState();
  auto onWorker = [](auto body) {
    std::thread worker([body] {
      setWorkerThreadId(std::this_thread::get_id());
      body();
      setWorkerThreadId(std::thread::id());
    });
    return worker;
  };
  auto nextMessage = [] {
    bool noFurther = false;
    mainMsgProc(Message{msg::MouseMove, 0, msg::makeLParam(5, 5)}, noFurther);
  };

  g.hintBox.setControl(b);
  g.hintBox.setHoverable(&hover);
  g.controlDragging = true;
  onWorker([] {
    pushDialog(new StackDialog(5));
    popDialogs(1);
    pushDialog(new StackDialog(6));
  }).join();
  EXPECT_TRUE(g.controlDragging);
  EXPECT_EQ(g.hintBox.control(), b);
  EXPECT_EQ(g.hintBox.hoverable(), &hover);
  nextMessage();
  EXPECT_FALSE(g.controlDragging);
  EXPECT_EQ(g.hintBox.control(), nullptr);
  EXPECT_EQ(g.hintBox.hoverable(), nullptr);

  // Both threads at once: the main thread tracks the pointer and hovers the
  // button while the worker opens and closes dialogs (the thread checks find
  // a write of the worker's here).
  std::thread worker = onWorker([] {
    for (int r = 0; r < kRounds; ++r) {
      pushDialog(new StackDialog(7));
      popDialogs(1);
    }
  });
  for (int r = 0; r < kRounds; ++r) {
    g.hintBox.onMouse(r % 2 == 0, false, r, r);
    g.hintBox.setControl(b, true);
    g.controlDragging = true;
    nextMessage();
  }
  worker.join();

  clearDialogStack();
  deleteRetiredDialogs();
  frameworkHooks() = FrameworkHooks{};
  setPointerInputReset(nullptr);
  setHoverableReset(nullptr);
}

}  // namespace
