#pragma once
// The HUD panels' base and the info panel.
//
// A panel is a permanent, non-modal dialog of a running game, drawn over the
// map before the dialog stack and asked for input before the map. Its
// collapsed flag is the toolkit dialog's minimised flag: a collapsed panel
// is neither drawn nor given input. The side panels (unit, hex, attack,
// diplomacy) carry ids 351, 401, 451 and 601 with a frame; the info and
// minimap panels carry -1 and no frame.
#include <set>
#include <string>
#include <string_view>

#include "dialogs/dialog.h"
#include "game/input/info_bar.h"

class cCountry;

class cPanel : public cDialog {
 public:
  // id > 0: a frame at the layout rectangle of that id; every panel's GUI
  // events go to the side panels' handlers.
  explicit cPanel(int id);

  bool collapsed() const { return gui().getMinimized(); }
  bool isCollapsed() const override { return collapsed(); }
  // Also forgets the hovered control, so no tooltip of a collapsed panel stays.
  // A side panel whose refresh waited while it was collapsed refreshes as it
  // opens.
  void setCollapsed(bool collapsed);

  void render(float elapsed) override;
  bool handleMessage(const vsk::Message& m) override;
  bool hasControlAt(int x, int y) const override;
  // Whether a running tutorial's gate refuses the control at its step (a
  // click on it would do nothing): such a control is drawn disabled until a
  // step or the lesson's end lets it through.
  static bool refusedByTutorialGate(int controlId);

 protected:
  // A side panel's refresh while it is collapsed only notes that one is due:
  // nothing of the game is read while the panel is not seen (the computer's
  // turn runs with the side panels collapsed). True when the refresh waits.
  bool deferRefreshWhileCollapsed() {
    if (!collapsed()) return false;
    refreshDue_ = true;
    return true;
  }
  // The mover of a side panel: each id of first..last, in ascending order,
  // moves its layout rectangle and its control (when the panel has one).
  void moveIdRange(int first, int last, int dx, int dy);
  // The localized name of a country by ID; "-" for 0 and for an ID outside
  // the countries, which is logged once per ID and panel.
  std::wstring countryName(int countryId);

  // Rows of label and value: a left-aligned label, a disabled edit box with a
  // thin border showing "-" (centred unless `leftAligned`).
  void addLabel(int id, const char* key, bool visible = true);
  void addValue(int id, const char* tooltipKey, bool leftAligned = false);
  void addFlagImage(int id, const char* tooltipKey);
  // The value's text and tooltip; each changes the control only when it
  // differs, so an unchanged refresh costs no allocation.
  void setValue(int id, std::wstring_view text);
  // Whether the text fits the value box on one line (main thread: it
  // measures; true without the box or a font).
  bool valueFits(int id, std::wstring_view text);
  void setTooltip(int id, std::wstring_view text);
  void setShown(int id, bool shown);
  void setEnabledState(int id, bool enabled);

 private:
  std::set<int> loggedBadCountryIds_;
  bool refreshDue_ = false;
};

class cInfoPanel : public cPanel {
 public:
  static constexpr int kStatus = 293, kFlag = 331, kCountryName = 332, kUnitsReady = 333, kAIIndicator = 7542;
  static constexpr int kSwitchIcons[4] = {350, 400, 600, 450};
  static constexpr int kToggleIcons = 1070;
  static constexpr int kConvoys = info_bar::kConvoys, kPurchase = info_bar::kPurchase, kResearch = info_bar::kResearch,
                       kPause = info_bar::kPause, kHotkeys = info_bar::kHotkeys;
  static constexpr int kUnitsManagement = info_bar::kUnitsManagement, kReports = info_bar::kReports;
  // The buttons that do nothing while the computer plays (the game takes
  // only the pause and the hotkeys' list then), besides purchase, research
  // and convoys: units ready, units management, reports, end of turn, the
  // previous and next unit, and the toggle of the panel switches, which are
  // hidden meanwhile. After the game's end they stay disabled, but for the
  // windows to read (`info_bar::isReadAfterTheEnd`).
  static constexpr int kInertWhileComputerPlays[] = {info_bar::kUnitsReady, kUnitsManagement, kReports,
                                                     info_bar::kFinishTurn, 328, 329, kToggleIcons};

  cInfoPanel();

  // The current country's flag and name; its counters while it is a human
  // country (a computer country's turn keeps the last human values shown).
  // Texts change only when their values do.
  void refresh() override;
  void refreshResources() { refresh(); }
  void setStatus(std::wstring_view text);
  void setUnitsReadyVisible(bool visible);
  void togglePanelButtons();
  void enterAIMode();
  void leaveAIMode();
  // The buttons' enabled states and tooltips that follow the settings, the
  // scenario's disabled features, the computer's turns and a running
  // tutorial's step (a button its gate refuses is drawn disabled).
  void refreshButtonStates();

  // Draws the status line fitted to its box first (fitStatusLine).
  void render(float elapsed) override;
  void describeControls(vsk::UiDump& dump) const override;

 private:
  void setCounter(int id, std::wstring& shown, const std::wstring& text);
  const cCountry* shownCountry_ = nullptr;
  bool aiMode_ = false;  // between enterAIMode and leaveAIMode
  std::wstring shownName_;
  std::wstring counters_[6];
  double shownPoints_ = 0.0;  // the balance counters_[0] shows
  // A line wider than the status box takes the bar's smaller font, and
  // wraps to a second line when that is not enough. Main thread: it
  // measures the text (the worker only sets it).
  void fitStatusLine();
  std::wstring fittedStatus_;
  // The buttons a running tutorial's gate refuses at its step, one bit per
  // entry of the panel's acting controls; followed before each frame.
  void followTutorialGate();
  unsigned refusedByTutorial_ = 0;
};

// The minimap's frame, the game date with the turn count and six buttons
// that zoom the map and switch its drawing modes (handled by the game like
// the info panel's). The map loads the minimap picture; the panel covers it
// with a clickable image and draws it.
class cMinimapPanel : public cPanel {
 public:
  static constexpr int kFrame = 310, kDate = 311, kMinimap = 315;
  cMinimapPanel();
  // Replaces the clickable minimap image (one control 315 at a time).
  void setMinimapRect(int x, int y, int width, int height);
  // "<date> (turn n/last)": the scenario's start day in the first turn.
  void refreshDateLabel();
  void render(float elapsed) override;
  void describeControls(vsk::UiDump& dump) const override;
  int minimapX = 0, minimapY = 0, minimapWidth = 0, minimapHeight = 0;

 private:
  // Its buttons are drawn disabled while a running tutorial's gate refuses
  // them, as the info panel's are.
  void followTutorialGate();
  unsigned refusedByTutorial_ = 0;
};
