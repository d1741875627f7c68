#pragma once
// The sea-battle screen: the ships of both sides on a 31 x 31 grid of hex
// cells, the turns left, the battle log and the buttons retreat, close, next
// turn, execute shot and auto end. The worker thread builds it under the game
// lock and waits until it is closed.
#include <atomic>
#include <memory>
#include <vector>

#include "menus/menu.h"
#include "world/hex.h"

class cSeaBattle;
class cJednostkaMorska;

class cSeaBattleMenu : public cMenu {
 public:
  static constexpr int kSize = 31;  // cells per row and per column
  static constexpr int kCellWidth = 83, kCellHeight = 98;
  static constexpr int kRetreat = 657, kClose = 658, kNextTurn = 659, kShot = 660, kAutoEnd = 661;
  static constexpr int kTurnsLeft = 654, kLog = 656, kTimeout = 663;
  static constexpr std::uint32_t kMarkSelected = 0x20000, kMarkMove = 0x40000, kMarkTarget = 0x80000,
                                 kMarkBack = 0x100000;

  // `openFlag` is set by the opener and cleared as the close's last step.
  cSeaBattleMenu(cSeaBattle* battle, std::shared_ptr<std::atomic<bool>> openFlag = nullptr);
  ~cSeaBattleMenu() override;

  void clearGridCell(int column, int row);
  void enableCloseOnly();
  void pressAutoEndIfAuto();

  void onGuiEvent(int event, int controlId, void* control) override;
  void onKeyboard(unsigned vk, bool down, bool alt) override;
  void onMouse(bool left, bool right, bool middle, bool side1, bool side2, int wheel, int x, int y) override;
  void onFrameMove(double time, float elapsed) override;
  void onRender(float elapsed) override;

  cHex& cell(int column, int row) { return grid_[static_cast<std::size_t>(row * kSize + column)]; }
  cHex* selectedCell() const { return selected_; }
  float zoom() const;
  int cameraX() const { return camX_; }
  int cameraY() const { return camY_; }
  // The cell under a screen point, or null (off the grid, or over a control).
  cHex* cellAt(int x, int y);

 private:
  void placeShips();
  // Zooms and centres the view on the ships, in the field left of the
  // controls, without showing the dark beyond the grid where it can.
  void frameShips();
  void clearMarks(std::uint32_t marks);
  void markMoves(const cJednostkaMorska& ship);
  void markTargets();
  void executeShot();
  void clickCell(cHex* target);
  void close();
  void refreshLog();
  bool overControl(int x, int y);

  cSeaBattle* battle_;
  std::shared_ptr<std::atomic<bool>> openFlag_;
  std::vector<cHex> grid_;
  cHex* selected_ = nullptr;
  cHex* previous_ = nullptr;
  int shooterChosen_ = 0;
  int camX_ = 1245, camY_ = 1470, targetX_ = 1245, targetY_ = 1470;
  float velX_ = 0, velY_ = 0;
  double lastTime_ = -1;
  float savedZoom_ = 1.0f;
  int mouseX_ = -1, mouseY_ = -1;
};

namespace vsk {
// The screen's presentation operations (the opener runs on the worker thread
// under the game lock): installed by installMenuHooks.
void installSeaBattleHooks();
}  // namespace vsk
