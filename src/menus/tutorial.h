#pragma once
// The tutorial of a tutorial game: the steps of "tutorial.csv" with the
// markers of "markers.csv" (pictures that highlight what the player is to
// use). While a step is open the tutorial gates the player's input: only the
// expected control, click or hex takes effect, and the map is held still.
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "framework/frame_objects.h"
#include "framework/textures.h"

class cMap;

struct sTutorialMarker {
  std::string name;
  cTexture* picture = nullptr;  // shared by the markers of one picture file
  int left = 0, top = 0, right = 0, bottom = 0;
  int left2 = 0, top2 = 0, right2 = 0, bottom2 = 0;  // kept, not drawn
  bool flag = false;                                 // kept, not used
};

struct sTutorialStep {
  enum Kind { kHex = 0, kControl = 1, kText = 2, kTab = 3, kRow = 4, kWait = 666 };
  const sTutorialMarker* marker = nullptr;
  bool swallow = false;
  bool done = false;
  int kind = kHex;
  int controlId = 0;
  float hexX = 0, hexY = 0;
  float cameraX = -1, cameraY = -1;
  std::string key;
  int highlightX = 0, highlightY = 0, highlightW = 0, highlightH = 0;
  bool camera = false;
};

class cTutorial : public vsk::TutorialHooks {
 public:
  // Reads both files of the scenario folder.
  cTutorial(const std::filesystem::path& folder, cMap* map);
  ~cTutorial() override;

  bool loadMarkers(const std::filesystem::path& folder);
  bool loadSteps(const std::filesystem::path& folder);

  void start() override;
  void destroy() override;
  void showFirstStep();
  void nextStep() override;
  // After a dialog closed out of the lesson's order (its Esc, or the pause
  // menu, which closes them all in a tutorial game): a text step shows its
  // text again; a step whose control went with a dialog goes back to the
  // control step that opens that dialog, and the status line says so.
  void restoreStep();

  bool isActive() const override { return active_; }
  bool isFinished() const { return finished_; }
  bool holdsMapStill() const override { return mapHeld_; }
  int getExpectedControl() const;
  bool isControlAllowed(int controlId) const override;
  bool isAlwaysAllowed(int controlId) const override;
  bool isExpectedControl(int controlId) const override;
  bool isExpectedHex(int column, int row) const override;
  // The latest text step's box, shown again over the current step (its OK
  // only closes it); nothing when such a box is on the screen.
  bool showInstructionAgain() override;
  void escapeDialog(const std::function<void()>& deliver) override;
  bool onMouse(bool left, bool right, bool middle, bool side1, bool side2, int wheel, int x, int y) override;
  void render() override;

  const std::vector<sTutorialStep>& steps() const { return steps_; }
  const sTutorialStep* currentStep() const;
  const std::map<std::string, sTutorialMarker>& markers() const { return markers_; }

 private:
  void enterStep();
  // The status line: what the current step waits for, or after a click that
  // did not do it, why nothing happened.
  void tellWhatTheStepWaitsFor(bool afterAWrongClick);
  void moveCamera(const sTutorialStep& step, bool first);

  cMap* map_;
  bool active_ = false, finished_ = false, mapHeld_ = false, controlClick_ = false;
  bool escaping_ = false;  // a dialog takes its Esc: its way back passes the gate
  int waitCounter_ = 0;
  std::vector<sTutorialStep> steps_;
  std::size_t current_ = 0;
  std::map<std::string, sTutorialMarker> markers_;
  std::map<std::wstring, std::unique_ptr<cTexture>> pictures_;
};

namespace vsk {
// The menus' start of a tutorial game: the tutorial of the running game's
// scenario, made, handed to the game and started.
void startTutorialOfCurrentGame();
}  // namespace vsk
