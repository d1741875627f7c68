// The control id index while two threads make dialogs: the worker builds a
// result dialog under the game lock while the main thread builds and deletes
// its own dialogs without it (input handlers, the retired dialogs deleted at
// the end of a pass). A thread-sanitizer build selects this test by its name.
#include <memory>
#include <thread>
#include <vector>

#include "gui_fixture.h"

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

}  // namespace
