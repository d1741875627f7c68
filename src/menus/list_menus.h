#pragma once
// The scenario, quick-game and tutorial lists: a tab frame over a list of
// the entries found on disk (bundled scenarios, "Saves", "PBEM Saves"), the
// details of the selected entry's Info.ini, its preview, and the start of a
// game: the loading screen replaces the list and the loader runs on the main
// thread.
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "menus/menu.h"

class CDXUTListBox;

namespace vsk {

// What the menus remember for the whole run: the selected entry of each list
// (its display name; on the saved-game tabs it is matched against folder
// names). The scenario list's entry is also the scenario settings' title.
struct MenusState {
  std::wstring scenarioSelection, quickGameSelection, tutorialSelection;
};
MenusState& menusState();

}  // namespace vsk

class cListMenu : public cMenu {
 public:
  enum class Kind { Scenario, QuickGame, Tutorial };
  // List modes: which folder the list shows.
  static constexpr int kNewGames = 0, kTutorials = 1, kQuickGames = 2, kSaves = 6, kPbemSaves = 8;
  // Controls.
  static constexpr int kTitle = 182, kTabs = 185, kList = 186, kDisabledFeatures = 1166, kPreview = 206;
  static constexpr int kStart = 207, kBack = 208, kStartComintern = 1060, kStartAxis = 1061, kStartAllies = 1062;
  static constexpr int kAuthor = 189, kVersion = 191, kDuration = 193, kSaveDate = 195, kSaveTurn = 197;
  static constexpr int kDescription = 199, kGoals = 201, kMapSize = 205;

  // Builds the layout and shows the dialog; the opener then calls fillList.
  explicit cListMenu(Kind kind);
  ~cListMenu() override;

  // Empties the details and the list, lists the entries of the list mode's
  // folder (selecting the remembered one, else row 0) and enables the start
  // button when there is a row.
  void fillList();
  // One folder of the list mode's folder: whether a row was added, and the
  // text matched against the remembered selection (empty: no Info.ini).
  bool addEntry(const std::wstring& folderName, std::wstring& matchText);
  // Whether the list shows saved games or PBEM games (folders from others).
  bool listsSaves() const;

  void onGuiEvent(int event, int controlId, void* control) override;
  void onKeyboard(unsigned vk, bool down, bool alt) override;
  void onRender(float elapsed) override;

  Kind kind() const { return kind_; }
  int listMode() const { return listMode_; }
  // The folder of the selected row; empty without one.
  std::filesystem::path selectedFolder() const;

 private:
  std::wstring& remembered() const;
  int newGameMode() const;
  CDXUTListBox* list() const;
  // The folder listed in the current mode ("Saves" and "PBEM Saves" are
  // created when missing).
  std::filesystem::path listedFolder() const;
  void setColumns();
  void showDetails();
  void start(int loadMode);
  void startQuickGame(int loadMode);
  void backToMainMenu();
  void drawPanel() const;

  Kind kind_;
  int listMode_;
  // The rows' data: each row points at its entry's folder.
  std::vector<std::unique_ptr<std::filesystem::path>> rowFolders_;
  // The received folders the last fillList left out, each with its reason.
  std::vector<std::wstring> leftOut_;
};

class cScenarioMenu : public cListMenu {
 public:
  cScenarioMenu() : cListMenu(Kind::Scenario) {}
};

class cQuickGameMenu : public cListMenu {
 public:
  cQuickGameMenu() : cListMenu(Kind::QuickGame) {}
};

class cTutorialMenu : public cListMenu {
 public:
  cTutorialMenu() : cListMenu(Kind::Tutorial) {}
};
