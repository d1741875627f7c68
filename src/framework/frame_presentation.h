#pragma once
// What the game logic asks of the screen while the window is up: the
// framework's answers to the presentation interface.
#include "platform/presentation.h"

namespace vsk {

class FramePresentation : public Presentation {
 public:
  int screenWidth() const override;
  int screenHeight() const override;
  void messageBox(std::wstring_view title, std::wstring_view text) override;
  void warningBox(std::wstring_view title, std::wstring_view text) override;
  void requestQuit() override;
  void installGameInput() override;
  void installPausedInput() override;
  bool hasDialogs() const override;
  void closeAllDialogs() override;
  void setHoverable(cHoverable* object) override;
  void screenChanged() override;
  void playSound(int sound) override;
  // The effect of the sound table that the file names; a file outside the
  // table plays nothing.
  void playSoundFile(std::wstring_view file, int volume) override;
  // The music manager's specific track, played once.
  void playMusic(std::wstring_view track) override;
  // The Shift key as the last key or mouse message left it: a click reads
  // the modifier state it came with.
  bool shiftHeld() const override;
  // The GUI's control drag ends (main thread; elsewhere nothing is dragged).
  void cancelGuiDrag() override;
  void stopSpecificMusic() override;
  bool switchToPlaylist(int playlistId) override;
  void centerMapOnHex(int column, int row, bool immediately) override;
  void updateMinimapTexture() override;
  void loadGameSkins(bool tutorial) override;
  void loadMinimap(std::wstring_view path) override;
  void selectZoomGraphics() override;
  void pause(int milliseconds) override;
  // Forwarded to the menus' hooks (FrameworkHooks); without a hook the
  // headless answer stands.
  void progress(int percent) override;
  void startWorkerThread() override;
  void stopWorkerThread() override;
  void openScenarioSettings(int mode) override;
  void reloadPauseWallpaper() override;
  void enterGameScreen() override;
  void startTutorial() override;
  bool openSeaBattleScreen(cSeaBattle* battle) override;
  bool isSeaBattleScreenOpen() const override;
  void enableSeaBattleCloseOnly() override;
  void clearSeaBattleGridCell(int column, int row) override;
  // The pause menu; the other kinds belong to the dialogs.
  void showGameDialog(GameDialog kind, int id, std::wstring_view text) override;
};

}  // namespace vsk
