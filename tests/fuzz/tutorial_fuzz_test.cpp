// Damaged tutorial files (the bundled tutorial's markers.csv and
// tutorial.csv): the tutorial loads them or refuses them, and a loaded one
// walks through every step it read.
#include <gtest/gtest.h>

#include "fuzz/harness.h"
#include "menus/tutorial.h"

namespace {

// Loads the pair from a scratch folder and walks the steps: true when
// the tutorial has steps to play.
bool loadTutorialPair(const fuzz::ScratchFolder& dir, const std::string& markers, const std::string& steps) {
  dir.write("markers.csv", markers);
  dir.write("tutorial.csv", steps);
  cTutorial t(dir.path(), nullptr);
  if (t.steps().empty()) return false;
  t.start();
  for (std::size_t i = 0; i <= t.steps().size() && t.isActive(); ++i) {
    t.render();
    t.isExpectedHex(0, 0);
    t.isControlAllowed(t.getExpectedControl());
    t.nextStep();
  }
  return true;
}

TEST(FuzzTutorial, DamagedMarkersAndSteps) {
  fuzz::ScratchFolder dir;
  const std::string markers = fuzz::readRepoFile("data/scenarios/Tutorial/markers.csv");
  const std::string steps = fuzz::readRepoFile("data/scenarios/Tutorial/tutorial.csv");
  fuzz::Options o;
  o.refusalLogs = false;  // a file of comments only is a tutorial without steps
  o.seed = 5101;
  fuzz::run("markers.csv", markers, o, [&](const std::string& b) { return loadTutorialPair(dir, b, steps); });
  o.seed = 5102;
  fuzz::run("tutorial.csv", steps, o, [&](const std::string& b) { return loadTutorialPair(dir, markers, b); });
}

}  // namespace
