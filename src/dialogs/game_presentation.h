#pragma once
// The game's dialogs behind presentation(): what game code asks of the screen
// answered with real dialogs on the dialog stack. main.cpp creates it and
// hands it to the framework; tests install their own.
//
// Shows called on the worker thread push their dialog under the game lock
// and wait without it until the dialog has left the stack; on the main thread
// they push and return at once.
#include <atomic>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "dialogs/dialog_state.h"
#include "framework/frame_objects.h"
#include "framework/frame_presentation.h"

class cDialogFlot;
class cInfoPanel;
class cMinimapPanel;
class cPanel;
struct sPBEMGameData;

class cGamePresentation : public vsk::FramePresentation {
 public:
  cGamePresentation();
  ~cGamePresentation() override;

  sDialogState& dialogState() { return state_; }
  // The PBEM game data of the chat box (not owned; null: no chat box).
  void setPbemGameData(sPBEMGameData* data) { pbemData_ = data; }
  sPBEMGameData* pbemGameData() const override { return pbemData_; }

  void showNewTurnBanner(int countryId) override;
  void showHandOverScreen(int countryId) override;
  void showTurnStartNotice(std::wstring_view text, std::wstring_view title) override;
  void showConvoyResultsAtTurnStart(int countryId) override;
  void showLostCountryNotice(int countryId, std::wstring_view text, std::wstring_view title, bool cover) override;
  // On the worker behind a hand-over cover (answered or not), a report is
  // not shown and a text box is held for the next player's turn
  // (showNewsHeldBehindCover): nothing the computer's turns show there waits
  // for a click.
  void showCombatResult(const sCombatResultInfo& result, float delay) override;
  void showTextDialog(std::wstring_view text, std::wstring_view title, int layoutId) override;
  void showCountryNews(int countryId, std::wstring_view text, std::wstring_view title, int layoutId) override;
  void showNewsHeldBehindCover(int countryId) override;
  // No pause of the computer's actions behind a cover.
  void pause(int milliseconds) override;
  // A new game starts without the boxes an earlier one held back.
  void enterGameScreen() override;
  void showTutorialStep(std::wstring_view text) override;
  void showPbemSetupInfo() override;
  void showGameDialog(GameDialog kind, int id, std::wstring_view text) override;
  int runEventDialog(const cEvent& event) override;
  void refreshDialog(int dialogId) override;
  void toggleDialog(int dialogId, int mode) override;
  void pickConvoyPort(int seaNodeId, bool departure) override;
  void resetUnitsManager() override;
  // Pushes the split, upgrade or replacement dialog for the unit with the
  // unit panel (when there is one) as its owner.
  bool showUnitDialog(UnitDialog kind, cUnit* unit) override;
  DialogSelection topDialogSelection() const override;
  void closeDialog(int dialogId) override;
  void forgetFleet(const cFleet* fleet) override;
  // The other player's messages come after the turn's banner: while a
  // banner is up, or before the worker has handed the turn over (it shows
  // one then), they wait for the banner to close (chatBoxAfterBanner).
  void showPbemChatBoxIfUnread() override;
  // Called as a turn's banner closes: the messages that waited for it.
  void chatBoxAfterBanner();

  // The six HUD panels, owned by the presentation. Refresh requests only
  // set a flag; the frame render refreshes on the main thread.
  void createPanels() override;
  bool panelExists(vsk::Panel panel) const override;
  bool isPanelHidden(vsk::Panel panel) const override;
  void setPanelHidden(vsk::Panel panel, bool hidden) override;
  void dropHoveredControl(vsk::Panel panel) override;
  void refreshPanel(vsk::Panel panel) override;
  void refreshPanels() override;
  void renderPanels(float elapsedSeconds) override;
  void refreshResources() override;
  void setStatusLine(std::wstring_view text) override;
  void enterAIMode() override;
  void leaveAIMode() override;
  void setUnitsReadyVisible(bool visible) override;
  void togglePanelButtons() override;
  bool controlUnderCursor(int x, int y) const override;
  void holdMapClicks(double seconds) override;
  bool mapClicksHeld() const override;
  void refreshDateLabel() override;
  cInfoPanel* infoPanel() const;
  cMinimapPanel* minimapPanel() const;

  // The fleets dialog when it is the current dialog, else null.
  static cDialogFlot* currentFleetsDialog();

 private:
  bool onWorker() const { return std::this_thread::get_id() != mainThread_; }
  // Makes and pushes the dialog under the game lock; on the worker waits
  // until it has closed.
  void pushAndMaybeWait(const std::function<vsk::StackDialog*()>& make, const char* sourceFile);
  // The held boxes for the country's player (0: all) pushed under the
  // cover, the first told on top (under the game lock).
  void pushHeldNews(int countryId);

  cPanel* panelOf(vsk::Panel panel) const;
  // The six panels made anew, under the game lock.
  void makePanels();

  sDialogState state_;
  // Text boxes of the computer's turns held for a player's turn, in the
  // order told (under the game lock): the game they belong to, the country
  // whose player reads them (0: the next player).
  struct sHeldNews {
    const void* game;
    int countryId;
    std::wstring text, title;
    int layoutId;
  };
  std::vector<sHeldNews> heldNews_;
  std::unique_ptr<cPanel> panels_[6];
  std::atomic<unsigned> refreshRequests_{0};  // bit per vsk::Panel
  sPBEMGameData* pbemData_ = nullptr;
  bool chatWaitsForBanner_ = false;
  double mapClicksHeldUntil_ = -1.0;  // monotonic seconds; main thread
  std::thread::id mainThread_;
};
