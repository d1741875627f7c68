#pragma once
// The screen between loading and playing: who plays each country (computer
// or human) and at which difficulty, each country's statistics, then the
// start of the game or the way back to the list it came from.
#include <string>
#include <vector>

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
  // On the countries tab of a PBEM game: the difficulty slider and the
  // fog-of-war range (shown, not changed here), each with a label and its
  // value's text.
  static constexpr int kPbemDifficultyLabel = 265, kPbemDifficultyText = 266, kPbemDifficulty = 267;
  static constexpr int kPbemRangeLabel = 284, kPbemRangeText = 285, kPbemRange = 286;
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
  void rewriteSelectedRow();
  // The PBEM tab: its controls, the players in list 242 and combo 230, and
  // the checks and preparation of a PBEM start (false: refused, said).
  void addPbemControls();
  void fillPlayers();
  void onPlayerSelected();
  void savePlayer();
  void removePlayer();
  void setPbemGame(bool on);
  void syncDifficultySlider();
  void onDifficultySlider();
  void updateRangeLabel();
  // Whether this user may move in the opened PBEM save ("repo.dat" says who
  // the user is in that game); false: refused, said.
  bool mayMoveInPbemSave(int& playerId) const;
  bool preparePbemStart();
  void onCountrySelected();
  void tryStart();
  void back();
  bool pbemGame() const;
  std::vector<std::wstring> rowTexts(const cCountry& c) const;
  CDXUTListBox* countriesList() const;

  int loadMode_;
  // The difficulty and range sliders belong to a game that was a PBEM game
  // when the menu was made.
  bool pbemAtCreation_ = false;
  cCountry* selected_ = nullptr;
  int selectedPlayerId_ = 0;  // 0: the "new player" row
};
