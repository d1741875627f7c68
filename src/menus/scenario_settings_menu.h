#pragma once
// The screen between loading and playing: who plays each country (computer
// or human) and at which difficulty, each country's statistics, then the
// start of the game or the way back to the list it came from.
#include <string>

#include "menus/menu.h"

class cCountry;
class cGra;
class CDXUTListBox;

class cScenarioSettingsMenu : public cMenu {
 public:
  static constexpr int kTitle = 209, kFrame = 211, kTabs = 212, kOk = 250, kBack = 251;
  static constexpr int kCountries = 220, kCountryName = 222, kFlag = 223, kStatsTabs = 224, kStats = 225;
  static constexpr int kControlledBy = 226, kComputer = 228, kHuman = 229, kPbemPlayer = 230, kDifficultyLabel = 231;
  static constexpr int kVeryHard = 233, kVeryEasy = 237;
  // The PBEM tab.
  static constexpr int kPbemGame = 238, kPbemName = 240, kPlayers = 242, kPlayerName = 244, kPlayerMail = 246;
  static constexpr int kSavePlayer = 247, kRemovePlayer = 248, kEventsByAi = 249;
  // Longest player name and e-mail address.
  static constexpr std::size_t kMaxPlayerText = 99;

  // Built over the loaded game (gGra) in the loader's mode.
  explicit cScenarioSettingsMenu(int loadMode);

  void onGuiEvent(int event, int controlId, void* control) override;
  void onKeyboard(unsigned vk, bool down, bool alt) override;
  void onRender(float elapsed) override;

  cCountry* selectedCountry() const { return selected_; }
  int loadMode() const { return loadMode_; }

  // The listed countries in their order: active, not the dummy, political
  // strength not -1, by their localised names.
  static std::vector<cCountry*> listedCountries(const cGra& game);

 private:
  void fillCountries();
  void showStatistics();
  void showCountryControls();
  void applyRadios();
  void syncPbemCombo();
  // The PBEM tab: its controls, the players in list 242 and combo 230, and
  // the checks and preparation of a PBEM start (false: refused, said).
  void addPbemControls();
  void fillPlayers();
  void onPlayerSelected();
  void savePlayer();
  void removePlayer();
  void setPbemGame(bool on);
  bool preparePbemStart();
  void onCountrySelected();
  void tryStart();
  void back();
  bool pbemGame() const;
  std::wstring rowText(const cCountry& c) const;
  CDXUTListBox* countriesList() const;

  int loadMode_;
  cCountry* selected_ = nullptr;
  int selectedPlayerId_ = 0;  // 0: the "new player" row
};
