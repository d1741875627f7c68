#pragma once
// The settings dialog: six tabs of display, gameplay, unit, map, interface
// and audio settings. Every change goes at once into the in-memory settings
// and the settings store; OK writes "Settings.ini". A new resolution or
// window mode takes effect after a restart, which OK announces first.
//
// Opened over the preferences screen (no game: OK leads back to the main
// menu), from the pause menu and by the in-game key (OK resumes the game).
#include <string>
#include <string_view>
#include <vector>

#include "dialogs/dialog.h"
#include "dialogs/settings_choices.h"

class cDialogTekstowyEx;

class cDialogUstawien : public cDialog {
 public:
  static constexpr int kId = 82;
  static constexpr int kTabs = 83;
  // General.
  static constexpr int kResolution = 85, kWindowed = 86, kFpsLimit = 88;
  // Units and map.
  static constexpr int kUnitSkins = 91, kDynamicAppearance = 92, kShowUnitName = 95;
  static constexpr int kMapSkins = 98, kShowGrid = 99, kShowWeather = 100, kShowCityName = 101,
                       kShowSeaZoneName = 102, kShowAPLeft = 103, kBorderColour = 105, kFirstPreview = 106,
                       kLastPreview = 111;
  // Gameplay.
  static constexpr int kVisibility = 114, kVisibilityLabel = 113, kAdvancedRecon = 115, kSeaBattleDelay = 148,
                       kSeaBattleDelayLabel = 147, kShowAlliesActions = 149, kReportEventsDescription = 150,
                       kShowAlliesNavalActions = 151, kAutoConvoys = 152, kShowFOW = 153, kAutoSeaBattle = 154;
  // Audio.
  static constexpr int kSoundVolume = 157, kSoundVolumeLabel = 156, kMusicVolume = 160, kMusicVolumeLabel = 159;
  // Interface.
  static constexpr int kConfirmEndTurn = 161, kAutoShowingPanels = 177, kHideFleetPopup = 178,
                       kShowAnimations = 179;
  static constexpr int kOk = 181;

  cDialogUstawien();
  void onGUIEvent(int event, int controlId, void* control) override;
  // Esc closes as OK does: every change is already applied, OK only
  // writes the file and leads back (to the main menu or the game).
  void onKey(unsigned vk, bool down, bool alt) override;

  // The display's modes that have a layout file (see detectResolutions in
  // settings_choices.h), read again each time the dialog is built.
  void detectResolutions();
  // Combo box 85: the detected resolutions (in a window only those smaller
  // than the desktop), the configured one selected, else the first.
  void fillResolutions();
  // Combo box 105: the named colours, the current border colour selected.
  void fillBorderColours();
  void updateDelayLabels();
  void updateVisibilityLabel();
  void updateVolumeLabels();
  void updateSeaBattleDelayLabel();

  const std::vector<sResolution>& resolutions() const { return resolutions_; }
  bool restartNeeded() const { return restartNeeded_; }

  // The OK functions of the restart message and of OK itself: each pops the
  // top dialog only. Without a game the main menu replaces the preferences
  // screen; in a game the map is redrawn for the current country and the
  // game resumes.
  static bool returnToMainMenu(cDialogTekstowyEx* message);
  static bool resumeAfterSettings(cDialogTekstowyEx* message);

 private:
  void addControls();
  void addTabs();
  void onResolutionChosen();
  void onWindowedChanged();
  void onFpsLimitChosen();
  void onCheckBox(int controlId, bool checked);
  void onSlider(int controlId, int value);
  void onVolumeChanged();
  void onUnitSkinChosen();
  void onMapSkinChosen();
  void onBorderColourChosen();
  void onOk();
  bool checked(int id) const;
  int sliderValue(int id) const;
  void setStatic(int id, std::wstring_view text);

  bool restartNeeded_ = false;
  std::vector<sResolution> resolutions_;
  std::vector<sResolution> offered_;  // the rows of combo box 85
  std::vector<std::wstring> unitSkins_, mapSkins_;
};

// The skin folders of "data\gfx": the names after `prefix` ("[UnitsSkin]",
// "[MapSkin]") of the folders whose names begin with it, sorted.
std::vector<std::wstring> listSkinFolders(std::wstring_view prefix);

// A volume (0..1) as the settings store keeps it: the nearest whole per cent,
// so that a slider step written and read back is the same step.
int volumePercent(float volume);
