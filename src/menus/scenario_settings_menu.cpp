/*
 * Sets up a loaded game before it starts: who controls each country, how hard it is and, in a PBEM
 * game, who the players are. Choices for countries and players go straight into the global game
 * gGra, and the rows are then rewritten from it; the PBEM game's name is read from its edit box
 * only at the start. The controls act on selected_ and selectedPlayerId_, which fillCountries and
 * fillPlayers reset, so each refill is followed by onCountrySelected or onPlayerSelected. OK runs
 * the checks of tryStart and preparePbemStart, and a refusal leaves the menu open; Back ends the
 * game and opens the list of tutorials or scenarios.
 */
#include "menus/scenario_settings_menu.h"

#include <algorithm>
#include <string>
#include <vector>

#include "core/fatal.h"
#include "core/format.h"
#include "core/paths.h"
#include "core/text.h"
#include "core/textbase.h"
#include "framework/framework.h"
#include "framework/gui_layout.h"
#include "framework/settings.h"
#include "framework/textures.h"
#include "game/gra.h"
#include "game/pbem_data.h"
#include "gui/control.h"
#include "gui/gui_state.h"
#include "gui/list_box.h"
#include "gui/tab_frame.h"
#include "menus/list_menus.h"
#include "menus/main_menu.h"
#include "platform/app.h"
#include "platform/presentation.h"
#include "gui/edit_box.h"
#include "gui/scroll_bar.h"
#include "world/country/country.h"
#include "world/country/country_stats.h"
#include "world/map.h"

namespace fs = std::filesystem;

namespace {

constexpr unsigned kSettingsEscape = 27;

const wchar_t* settingsText(const char* key) { return textBase().getText(key); }

// By difficulty 0 (very hard) .. 4 (very easy): the list rows' keys and the
// radios' captions (the first caption keeps its old spelling).
constexpr const char* kDifficultyKeys[] = {"scenario_settings_very_hard", "scenario_settings_hard",
                                           "scenario_settings_normal", "scenario_settings_easy",
                                           "scenario_settings_very_easy"};
// The constructor also appends "_hint" to these keys to find the radios' hints, so changing a key
// here changes two text lookups.
constexpr const char* kDifficultyRadioKeys[] = {"scenario_settings_vary_hard", "scenario_settings_hard",
                                                "scenario_settings_normal", "scenario_settings_easy",
                                                "scenario_settings_very_easy"};

// The clamp keeps a difficulty outside the table readable: -1 reads as very hard and 7 as very
// easy.
const wchar_t* difficultyText(int difficulty) { return settingsText(kDifficultyKeys[std::clamp(difficulty, 0, 4)]); }

// The fog-of-war range of a PBEM game (the PBEM data's; its default without).
int settingsFogRange() {
  // The data may be absent, so the result is read fresh on each call and falls back to the value
  // of a default-built sPBEMGameData.
  if (const sPBEMGameData* data = vsk::presentation().pbemGameData()) return data->fogOfWarRange;
  return sPBEMGameData().fogOfWarRange;
}

// The unit types of the statistics, in their order.
bool lessByCodeUnits(const std::wstring& a, const std::wstring& b) {
  // Orders by the number of each code unit, not by the user's locale: "Z" (90) comes before "a"
  // (97), and "Ä" (196) after "z" (122). A name that is a prefix of another comes first.
  return std::lexicographical_compare(a.begin(), a.end(), b.begin(), b.end(), [](wchar_t x, wchar_t y) {
    return static_cast<char16_t>(x) < static_cast<char16_t>(y);
  });
}

}  // namespace

// Picks the countries a player can be given: null, inactive and dummy entries are left out, and so
// is a political strength of exactly -1, while 0 stays in. The pointers still belong to the game.
std::vector<cCountry*> cScenarioSettingsMenu::listedCountries(const cGra& game) {
  std::vector<cCountry*> out;
  for (cCountry* c : game.countries)
    if (c && c->isActive && !c->isDummy() && c->politicalStrength != -1) out.push_back(c);
  // The stable sort keeps countries with equal names in the game's own order, so the rows do not
  // change places between two refills.
  std::stable_sort(out.begin(), out.end(), [](const cCountry* a, const cCountry* b) {
    return lessByCodeUnits(a->getLocalizedName(), b->getLocalizedName());
  });
  return out;
}

// pbemGame() can be called in the initializer list because it reads only gGra and no member of
// this object. pbemAtCreation_ then keeps that first answer, while pbemGame() follows the check
// box.
cScenarioSettingsMenu::cScenarioSettingsMenu(int loadMode) : loadMode_(loadMode), pbemAtCreation_(pbemGame()) {
  vsk::logLine(L"----- Scenario Settings Menu -----");
  loadWallpaper(vsk::texture_slot::kWallpaperScenarioSettings, L"data\\gfx\\wallpaper_scenariosettings.png");
  // The dialog stays hidden while the controls are added and filled, and is shown near the end of
  // the constructor.
  dialog_.setVisible(false);
  cGra* game = gGra;

  CDXUTStatic* title = nullptr;
  if (dialog_.addStaticAt(kTitle, vsk::menusState().scenarioSelection, &title) == S_OK) title->textFormat = 5;
  const vsk::sGuiLayoutRect frame = vsk::layoutRect(kFrame);
  dialog_.addFrame(kFrame, frame.x, frame.y, frame.w, frame.h);
  CDXUTTabFrame* tabs = nullptr;
  dialog_.addTabFrameAt(kTabs, &tabs);
  dialog_.addButtonAt(kOk, settingsText("scenario_settings_ok"), settingsText("scenario_settings_ok_hint"));
  dialog_.addButtonAt(kBack, settingsText("scenario_settings_back"), settingsText("scenario_settings_back_hint"));
  CDXUTListBox* countries = nullptr;
  // Three columns for the three cells that rowTexts returns: name, controller and difficulty. A
  // change to one needs the same change in the other.
  if (dialog_.addListBoxAt(kCountries, 0, &countries) == S_OK)
    countries->setColumns(settingsText("scenario_settings_countries_columns"), {40, 30, 30});
  CDXUTStatic* name = nullptr;
  if (dialog_.addStaticAt(kCountryName, L"", &name) == S_OK) name->textFormat = 20;
  // Only a first picture for the flag: showStatistics replaces it as soon as a country is
  // selected, so it stays only when the list is empty.
  const cCountry* first = game && !game->countries.empty() ? game->countries.front() : nullptr;
  dialog_.addImageAt(kFlag, first ? first->getFlagTexture() : nullptr, GuiRect{0, 0, 128, 85},
                     settingsText("scenario_settings_flag_hint"));
  CDXUTTabFrame* statsTabs = nullptr;
  dialog_.addTabFrameAt(kStatsTabs, &statsTabs);
  dialog_.addListBoxAt(kStats);
  // The position of a tab is the page number that showStatistics passes to countryStatsPage, so
  // the order of these keys has to agree with the pages there.
  if (statsTabs)
    for (const char* key : {"scenario_settings_tab_stats_general", "scenario_settings_tab_stats_resources",
                            "scenario_settings_tab_stats_units", "scenario_settings_tab_stats_technology"})
      statsTabs->addTab(settingsText(key), nullptr, 0, -1);
  dialog_.addStaticAt(kControlledBy, settingsText("scenario_settings_controlled_by"));
  dialog_.addRadioButtonAt(kComputer, 1, settingsText("scenario_settings_ai_controlled"),
                           settingsText("scenario_settings_ai_controlled_hint"), true);
  dialog_.addRadioButtonAt(kHuman, 1, settingsText("scenario_settings_human_controlled"),
                           settingsText("scenario_settings_human_controlled_hint"));
  CDXUTComboBox* combo = nullptr;
  // Created here without entries; fillPlayers adds the players, and syncPbemCombo decides when it
  // is seen.
  if (dialog_.addComboBoxAt(kPbemPlayer, settingsText("scenario_settings_pbem_player_hint"), &combo) == S_OK)
    combo->setVisible(false);
  dialog_.addStaticAt(kDifficultyLabel, settingsText(pbemGame() ? "pbem_FOW" : "scenario_settings_difficulty"));
  // The five radios have consecutive IDs from kVeryHard, so kVeryHard + d is the radio of
  // difficulty d. The event switch and the loops of other methods count on this too. Difficulty 2,
  // normal, starts checked.
  for (int d = 0; d < 5; ++d) {
    const std::string hint = std::string(kDifficultyRadioKeys[d]) + "_hint";
    CDXUTRadioButton* radio = nullptr;
    dialog_.addRadioButtonAt(kVeryHard + d, 2, settingsText(kDifficultyRadioKeys[d]), settingsText(hint.c_str()), d == 2, &radio);
    if (radio && pbemGame()) radio->setVisible(false);
  }

  // Has to come after the kPbemPlayer combo is added: this call ends in fillPlayers, which finds
  // the combo by its ID and would skip it if it were not there yet.
  addPbemControls();

  if (game && game->map) {
    // A saved game takes its minimap from the scenario's folder and loads the skin's map
    // decorations here; the other modes take the minimap from gameFolder.
    if (loadMode_ == load_mode::kSavedGame) {
      const std::wstring folder = vsk::widePath(game->scenarioFolder());
      game->map->loadEyecandiesOfSkin(folder, vsk::settings().mapSkin);
      vsk::presentation().loadMinimap(folder + L"/minimap.png");
    } else {
      vsk::presentation().loadMinimap(game->gameFolder + L"/minimap.png");
    }
    vsk::logLine(L"Minimap loaded");
  }

  addTitle(7010);
  // The two numbers are the first and last control ID that a tab shows. A new control needs an ID
  // inside its tab's range, or showCountryControls has to show and hide it by hand.
  if (tabs) {
    tabs->addTab(settingsText("scenario_settings_tab_countries"), nullptr, 213, 237);
    tabs->addTab(settingsText("scenario_settings_tab_pbem"), nullptr, 238, 249);
  }
  vsk::logLine(L"Tabs added");
  fillCountries();
  vsk::logLine(L"Countries updated");
  if (countries && countries->getSize() > 0) countries->selectItem(0, false);
  vsk::logLine(L"Country selected");
  onCountrySelected();
  dialog_.setVisible(true);
  updateRangeLabel();
  if (pbemGame())
    if (const sPBEMGameData* data = vsk::presentation().pbemGameData(); data && data->showSetupInfo)
      vsk::presentation().showPbemSetupInfo();
  vsk::logLine(L"Menu created");
}

// Read anew at each call, since setPbemGame can change the flag while the menu is open.
bool cScenarioSettingsMenu::pbemGame() const { return gGra && gGra->pbemGame; }

CDXUTListBox* cScenarioSettingsMenu::countriesList() const {
  return dialog_.get<CDXUTListBox>(kCountries, DXUT_CONTROL_LISTBOX);
}

// Builds the cells from the country's present state, so a row is brought up to date by calling
// this again after the country has changed.
std::vector<std::wstring> cScenarioSettingsMenu::rowTexts(const cCountry& c) const {
  std::wstring controller = settingsText("scenario_settings_ai_controlled");
  if (c.isHumanControlled()) {
    // In a PBEM game the column names the country's player, none when it has none.
    if (pbemGame()) {
      const sPBEMPlayer* p = gGra ? gGra->findPbemPlayer(c.pbemPlayerId) : nullptr;
      controller = p ? vsk::escapedText(p->name) : std::wstring();
    } else {
      controller = settingsText("scenario_settings_human_controlled");
    }
  }
  // A name from a saved game keeps its ';' in its own column.
  return {L" " + vsk::escapedText(c.getLocalizedName()), controller, difficultyText(c.difficulty)};
}

// Rebuilds the rows and moves the selection to the first country, so an earlier selection is lost.
// Each row carries a pointer to its country, which the game owns. With no rows selected_ becomes
// null, and the other methods test for that.
void cScenarioSettingsMenu::fillCountries() {
  CDXUTListBox* l = countriesList();
  if (!l) return;
  l->removeAllItems();
  if (gGra)
    for (cCountry* c : listedCountries(*gGra)) l->addRow(rowTexts(*c), c);
  selected_ = l->getSize() > 0 ? static_cast<cCountry*>(l->getItem(0)->data) : nullptr;
  // The callers show the selected country's controls.
  if (selected_) l->selectItem(0, false);
}

// Takes selected_ from the list before anything is shown, because the calls below read the country
// from that member and not from the list.
void cScenarioSettingsMenu::onCountrySelected() {
  const CDXUTListBox* l = countriesList();
  selected_ = l ? static_cast<cCountry*>(l->getSelectedData()) : nullptr;
  showStatistics();
  showCountryControls();
  if (pbemGame()) syncDifficultySlider();
}

void cScenarioSettingsMenu::showStatistics() {
  if (!selected_) return;
  cCountry& c = *selected_;
  if (auto* s = dialog_.get<CDXUTStatic>(kCountryName, DXUT_CONTROL_STATIC)) s->setText(c.getLocalizedName());
  if (auto* flag = dialog_.get<CDXUTImage>(kFlag, DXUT_CONTROL_IMAGE)) flag->texture = c.getFlagTexture();
  auto* stats = dialog_.get<CDXUTListBox>(kStats, DXUT_CONTROL_LISTBOX);
  const auto* tabs = dialog_.get<CDXUTTabFrame>(kStatsTabs, DXUT_CONTROL_TABFRAME);
  if (!stats) return;
  stats->removeAllItems();
  // Each page brings its own column titles and widths, so the columns are set again before the
  // rows are added, even when only the country has changed.
  const sCountryStatsPage page = countryStatsPage(c, tabs ? tabs->getSelectedTab() : 0, false);
  stats->setColumns(settingsText(page.columnsKey), page.widths);
  for (const sCountryStatsRow& row : page.rows) stats->addRow(countryStatsRowTexts(row), nullptr);
}

void cScenarioSettingsMenu::showCountryControls() {
  const auto* tabs = dialog_.get<CDXUTTabFrame>(kTabs, DXUT_CONTROL_TABFRAME);
  // Two conditions are kept apart here: the radios need a country and the countries tab, while the
  // PBEM sliders further down need only the tab.
  const bool show = selected_ && (!tabs || tabs->getSelectedTab() == 0);
  dialog_.getControlById(kComputer)->setVisible(show);
  dialog_.getControlById(kHuman)->setVisible(show);
  for (int id = kVeryHard; id <= kVeryEasy; ++id) dialog_.getControlById(id)->setVisible(show && !pbemGame());
  // The PBEM sliders lie outside both tabs' ranges: they go with the
  // countries tab here.
  const bool countriesTab = !tabs || tabs->getSelectedTab() == 0;
  for (int id : {kPbemDifficultyLabel, kPbemDifficultyText, kPbemDifficulty, kPbemRangeLabel, kPbemRangeText, kPbemRange})
    if (CDXUTControl* c = dialog_.getControlById(id)) c->setVisible(pbemAtCreation_ && countriesTab);
  // Both calls come before the early return, so the combo and the range text are also brought up
  // to date on the other tab or without a country.
  syncPbemCombo();
  updateRangeLabel();
  if (!show) return;
  const bool human = selected_->isHumanControlled();
  dialog_.get<CDXUTRadioButton>(human ? kHuman : kComputer, DXUT_CONTROL_RADIOBUTTON)
      ->setCheckedInternal(true, true, false, false);
  // Clamped because the value becomes a control ID: a difficulty of 6 would otherwise point past
  // the last radio; it checks very easy instead.
  const int d = std::clamp(selected_->difficulty, 0, 4);
  dialog_.get<CDXUTRadioButton>(kVeryHard + d, DXUT_CONTROL_RADIOBUTTON)->setCheckedInternal(true, true, false, false);
}

void cScenarioSettingsMenu::syncPbemCombo() {
  // The countries tab shows its whole range after its event; the PBEM
  // player's combo only belongs to a human country of a PBEM game.
  const auto* tabs = dialog_.get<CDXUTTabFrame>(kTabs, DXUT_CONTROL_TABFRAME);
  const bool countriesTab = !tabs || tabs->getSelectedTab() == 0;
  if (CDXUTControl* combo = dialog_.getControlById(kPbemPlayer))
    combo->setVisible(countriesTab && selected_ && pbemGame() && selected_->isHumanControlled());
}

void cScenarioSettingsMenu::onRender(float elapsed) {
  // Done in every frame because the tab frame shows its whole range after the tab event was
  // handled. Without it the combo would reappear for a country led by the computer.
  syncPbemCombo();
  renderWallpaper(vsk::texture_slot::kWallpaperScenarioSettings, elapsed);
}

// Copies the state of both radio groups and the combo into the selected country, whichever of them
// was clicked. The radios must therefore already show this country, which showCountryControls sees
// to.
void cScenarioSettingsMenu::applyRadios() {
  if (!selected_) return;
  const bool human = dialog_.get<CDXUTRadioButton>(kHuman, DXUT_CONTROL_RADIOBUTTON)->getChecked();
  selected_->humanControlled = human;
  if (pbemGame()) {
    // A human country of a PBEM game is played by the combo's player.
    auto* combo = dialog_.get<CDXUTComboBox>(kPbemPlayer, DXUT_CONTROL_COMBOBOX);
    // fillPlayers stores the player's ID itself in the item's data pointer, so the cast turns it
    // back into a number. A computer country gets 0, which means no player.
    selected_->pbemPlayerId =
        human && combo ? static_cast<int>(reinterpret_cast<std::intptr_t>(combo->getSelectedData())) : 0;
  }
  syncPbemCombo();
  // Only the radios 0 to 3 are asked; when none of them is checked, the answer is very easy, 4.
  int difficulty = 4;
  for (int d = 0; d < 4; ++d)
    if (dialog_.get<CDXUTRadioButton>(kVeryHard + d, DXUT_CONTROL_RADIOBUTTON)->getChecked()) {
      difficulty = d;
      break;
    }
  selected_->difficulty = difficulty;
  rewriteSelectedRow();
}

// Replaces only the texts of the selected row. The selection stays where it is, which a call to
// fillCountries would not allow.
void cScenarioSettingsMenu::rewriteSelectedRow() {
  CDXUTListBox* l = countriesList();
  const int row = l ? l->getSelectedIndex() : -1;
  if (row < 0 || !selected_) return;
  l->getItem(row)->texts = rowTexts(*selected_);
}

void cScenarioSettingsMenu::onGuiEvent(int event, int controlId, void*) {
  switch (controlId) {
    case kCountries: onCountrySelected(); return;
    case kStatsTabs:
      if (event == EVENT_TAB_CHANGED) onCountrySelected();
      return;
    case kTabs:
      if (event != EVENT_TAB_CHANGED) return;
      showCountryControls();
      // The players may have changed the selected country on the other tab.
      if (pbemGame()) syncDifficultySlider();
      return;
    case kComputer:
    case kHuman:
    case kVeryHard:
    case kVeryHard + 1:
    case kVeryHard + 2:
    case kVeryHard + 3:
    case kVeryEasy: applyRadios(); return;
    case kPbemPlayer: applyRadios(); return;
    case kPbemGame:
      if (auto* box = dialog_.get<CDXUTCheckBox>(kPbemGame, DXUT_CONTROL_CHECKBOX)) setPbemGame(box->getChecked());
      return;
    case kPlayers: onPlayerSelected(); return;
    case kSavePlayer: savePlayer(); return;
    case kRemovePlayer: removePlayer(); return;
    case kPbemDifficulty:
      if (event == EVENT_SLIDER_VALUE_CHANGED) onDifficultySlider();
      return;
    case kEventsByAi:
      if (auto* box = dialog_.get<CDXUTCheckBox>(kEventsByAi, DXUT_CONTROL_CHECKBOX); box && gGra)
        gGra->pbemEventsByAI = box->getChecked();
      return;
    case kOk: tryStart(); return;
    case kBack: back(); return;
    default: return;
  }
}

void cScenarioSettingsMenu::onKeyboard(unsigned vk, bool down, bool) {
  // A message box over the menu gets the keys first (the framework's routing).
  if (vk == kSettingsEscape && down) back();
}

void cScenarioSettingsMenu::tryStart() {
  cGra* game = gGra;
  if (!game) return;
  auto refuse = [](const char* message, const char* title) {
    vsk::presentation().showTextDialog(settingsText(message), settingsText(title), 684);
  };
  // Applies to new games only: with program version 5 a scenario of version 4 is refused, and one
  // of version 5 passes. Saved games and tutorials are not compared here.
  if (loadMode_ == load_mode::kNewGame && vsk::getGameVersion() > game->gameVersion) {
    refuse("save_incompatible_version", "save_incompatible_version");
    return;
  }
  // A finished game is only looked at: the player's country may be out of
  // the war (the very reason it ended).
  if (!game->hasHumanCountry() && !game->gameOver) {
    refuse("one_country_must_be_human_controlled", "game_settings");
    return;
  }
  // Comes after the other checks because it can create the game's folder and change the game. It
  // shows its own message when it refuses.
  if (!preparePbemStart()) return;
  // The wallpaper is released only when nothing can refuse any more, since this menu goes on
  // drawing it after a refusal.
  vsk::sharedTexture(vsk::texture_slot::kWallpaperScenarioSettings).release();
  game->startGame();
}

void cScenarioSettingsMenu::back() {
  // The mode is read first, into a local. After setCurrentMenu has replaced this menu, the code
  // below uses no member of it, and later changes should keep to that.
  const bool tutorial = loadMode_ == load_mode::kTutorial;
  vsk::endGameAndReleaseTextures();
  cListMenu* list = tutorial ? static_cast<cListMenu*>(new cTutorialMenu()) : new cScenarioMenu();
  vsk::setCurrentMenu(list);
  list->fillList();
  vsk::sharedTexture(vsk::texture_slot::kWallpaperScenarioSettings).release();
}

// ---------------------------------------------------------------------------
// PBEM set-up

void cScenarioSettingsMenu::addPbemControls() {
  cGra* game = gGra;
  // The countries tab's range and difficulty of a PBEM game.
  CDXUTSlider* range = nullptr;
  dialog_.addStaticAt(kPbemRangeLabel, settingsText("pbem_visibility_range"));
  dialog_.addStaticAt(kPbemRangeText, L"");
  // The slider only displays the range and is disabled. Its position is clamped to 0 to 20, while
  // updateRangeLabel writes the unclamped value.
  if (dialog_.addSliderAt(kPbemRange, 0, 20, std::clamp(settingsFogRange(), 0, 20), &range) == S_OK)
    range->setEnabled(false);
  dialog_.addStaticAt(kPbemDifficultyLabel, settingsText("pbem_settings_difficulty"));
  dialog_.addStaticAt(kPbemDifficultyText, difficultyText(2));
  // This slider runs opposite to the difficulty numbers: 0 is very easy and 4 very hard. The start
  // value 2 is normal either way.
  dialog_.addSliderAt(kPbemDifficulty, 0, 4, 2);
  for (int id : {kPbemDifficultyLabel, kPbemDifficultyText, kPbemDifficulty, kPbemRangeLabel, kPbemRangeText, kPbemRange})
    if (CDXUTControl* c = dialog_.getControlById(id)) c->setVisible(pbemAtCreation_);

  dialog_.addCheckBoxAt(kPbemGame, settingsText("scenario_settings_pbem_game"), settingsText("scenario_settings_pbem_game_hint"),
                        pbemGame());
  CDXUTEditBox* name = nullptr;
  dialog_.addStaticAt(239, settingsText("scenario_settings_pbem_game_name"));
  if (dialog_.addEditBoxAt(kPbemName, L"New pbem", settingsText("scenario_settings_pbem_game_name_hint"), &name) == S_OK) {
    // Only a new game can be named. The other modes show the name stored in the game, in a
    // disabled box.
    if (loadMode_ != load_mode::kNewGame && game) name->setText(game->pbemGameName);
    name->setEnabled(loadMode_ == load_mode::kNewGame);
    // preparePbemStart uses the name as a folder name, so path separators and wildcards are
    // refused while typing; the name is checked once more at the start.
    name->setRefusedCharacters(L"\\/:*?<>;#&|");
  }
  dialog_.addStaticAt(241, settingsText("scenario_settings_pbem_players"));
  CDXUTListBox* players = nullptr;
  if (dialog_.addListBoxAt(kPlayers, 0, &players) == S_OK)
    players->setColumns(settingsText("scenario_settings_pbem_players_columns"), {40, 60});
  dialog_.addStaticAt(243, settingsText("scenario_settings_pbem_player_name"));
  dialog_.addEditBoxAt(kPlayerName, L"", settingsText("scenario_settings_pbem_player_name_hint"));
  dialog_.addStaticAt(245, settingsText("scenario_settings_pbem_player_mail"));
  dialog_.addEditBoxAt(kPlayerMail, L"", settingsText("scenario_settings_pbem_player_mail_hint"));
  dialog_.addButtonAt(kSavePlayer, settingsText("scenario_settings_pbem_player_save"),
                      settingsText("scenario_settings_pbem_player_save_hint"));
  dialog_.addButtonAt(kRemovePlayer, settingsText("scenario_settings_pbem_player_remove"),
                      settingsText("scenario_settings_pbem_player_remove_hint"));
  dialog_.addCheckBoxAt(kEventsByAi, settingsText("scenario_settings_pbem_events_by_ai"),
                        settingsText("scenario_settings_pbem_events_by_ai_hint"), game && game->pbemEventsByAI);
  fillPlayers();
  onPlayerSelected();
}

// Refills the player list and the combo together so that both offer the same players. IDs start at
// 1, which leaves 0 free for the row that stands for a new player; the combo has no such row.
void cScenarioSettingsMenu::fillPlayers() {
  auto* list = dialog_.get<CDXUTListBox>(kPlayers, DXUT_CONTROL_LISTBOX);
  auto* combo = dialog_.get<CDXUTComboBox>(kPbemPlayer, DXUT_CONTROL_COMBOBOX);
  if (list) list->removeAllItems();
  if (combo) combo->removeAllItems();
  if (gGra)
    for (const sPBEMPlayer& p : gGra->pbemPlayers) {
      void* id = reinterpret_cast<void*>(static_cast<std::intptr_t>(p.id));
      if (list) list->addRow({vsk::escapedText(p.name), vsk::escapedText(p.email)}, id);
      if (combo) combo->addItem(p.name.c_str(), id);
    }
  if (list) list->addItem(settingsText("scenario_settings_pbem_player_new"), nullptr);
  // The rows have been replaced, so no player counts as selected until onPlayerSelected reads the
  // list again.
  selectedPlayerId_ = 0;
}

// Shows the selected player in the edit boxes. For the "new" row the ID is 0, no player is looked
// up, the boxes get sample texts and the remove button is disabled.
void cScenarioSettingsMenu::onPlayerSelected() {
  const auto* list = dialog_.get<CDXUTListBox>(kPlayers, DXUT_CONTROL_LISTBOX);
  selectedPlayerId_ = list ? static_cast<int>(reinterpret_cast<std::intptr_t>(list->getSelectedData())) : 0;
  const sPBEMPlayer* p = gGra && selectedPlayerId_ > 0 ? gGra->findPbemPlayer(selectedPlayerId_) : nullptr;
  if (auto* e = dialog_.get<CDXUTEditBox>(kPlayerName, DXUT_CONTROL_EDITBOX)) e->setText(p ? p->name : L"new player name");
  if (auto* e = dialog_.get<CDXUTEditBox>(kPlayerMail, DXUT_CONTROL_EDITBOX))
    e->setText(p ? p->email : L"player@example.com");
  dialog_.setControlEnabled(kRemovePlayer, p != nullptr);
}

// Changes the selected player or, when none is selected, adds one. Both texts are cut to
// kMaxPlayerText characters. When the game already has kMaxPbemPlayers players, nothing is added
// and the lists are only refilled.
void cScenarioSettingsMenu::savePlayer() {
  cGra* game = gGra;
  if (!game) return;
  const auto* name = dialog_.get<CDXUTEditBox>(kPlayerName, DXUT_CONTROL_EDITBOX);
  const auto* mail = dialog_.get<CDXUTEditBox>(kPlayerMail, DXUT_CONTROL_EDITBOX);
  const std::wstring n = name ? name->getText().substr(0, kMaxPlayerText) : L"";
  const std::wstring m = mail ? mail->getText().substr(0, kMaxPlayerText) : L"";
  sPBEMPlayer* p = nullptr;
  for (sPBEMPlayer& q : game->pbemPlayers)
    if (q.id == selectedPlayerId_) p = &q;
  if (p) {
    p->name = n;
    p->email = m;
  } else if (game->pbemPlayers.size() < static_cast<std::size_t>(cGra::kMaxPbemPlayers)) {
    // IDs are positions: the new player is the last one.
    game->pbemPlayers.push_back({static_cast<int>(game->pbemPlayers.size()) + 1, n, m});
  }
  // Country rows show player names in a PBEM game, so the country list is rebuilt after the
  // players. Each refill comes before its selection handler, which reads the new rows.
  fillPlayers();
  onPlayerSelected();
  fillCountries();
  onCountrySelected();
}

void cScenarioSettingsMenu::removePlayer() {
  cGra* game = gGra;
  if (!game || selectedPlayerId_ <= 0) return;
  const int removed = selectedPlayerId_;
  std::erase_if(game->pbemPlayers, [removed](const sPBEMPlayer& p) { return p.id == removed; });
  // IDs stay positions: the later players move down, and their countries
  // with them; the removed player's countries lose their human player.
  for (std::size_t i = 0; i < game->pbemPlayers.size(); ++i) game->pbemPlayers[i].id = static_cast<int>(i) + 1;
  // Countries still hold the old numbers here, so they are compared with the removed ID. With
  // players 1, 2 and 3 and player 2 removed, a country of player 3 now gets 2, and one of player 1
  // keeps 1.
  for (cCountry* c : game->countries) {
    if (c->pbemPlayerId == removed) {
      c->pbemPlayerId = 0;
      c->humanControlled = false;
    } else if (c->pbemPlayerId > removed) {
      --c->pbemPlayerId;
    }
  }
  fillPlayers();
  onPlayerSelected();
  fillCountries();
  onCountrySelected();
}

// Switching in either direction takes every country away from its human player, so the assignments
// have to be made again.
void cScenarioSettingsMenu::setPbemGame(bool on) {
  cGra* game = gGra;
  if (!game) return;
  dialog_.setControlEnabled(kPbemPlayer, on);
  // Set before the refill because rowTexts and showCountryControls ask pbemGame() what to show.
  game->pbemGame = on;
  for (cCountry* c : game->countries) {
    c->humanControlled = false;
    c->pbemPlayerId = 0;
  }
  fillCountries();
  CDXUTListBox* l = countriesList();
  if (l && l->getSize() > 0) l->selectItem(0, false);
  onCountrySelected();
}

void cScenarioSettingsMenu::syncDifficultySlider() {
  const auto* tabs = dialog_.get<CDXUTTabFrame>(kTabs, DXUT_CONTROL_TABFRAME);
  // On the PBEM tab nothing is done; the tab event calls this again when the countries tab comes
  // back.
  if (!selected_ || (tabs && tabs->getSelectedTab() != 0)) return;
  const int d = selected_->difficulty;
  if (auto* slider = dialog_.get<CDXUTSlider>(kPbemDifficulty, DXUT_CONTROL_SLIDER))
    slider->setValueInternal(d >= 0 && d <= 3 ? 4 - d : 0, false, false);
  if (auto* text = dialog_.get<CDXUTStatic>(kPbemDifficultyText, DXUT_CONTROL_STATIC)) text->setText(difficultyText(d));
}

void cScenarioSettingsMenu::onDifficultySlider() {
  const auto* slider = dialog_.get<CDXUTSlider>(kPbemDifficulty, DXUT_CONTROL_SLIDER);
  if (!selected_ || !slider) return;
  selected_->difficulty = 4 - std::clamp(slider->getValue(), 0, 4);
  if (auto* text = dialog_.get<CDXUTStatic>(kPbemDifficultyText, DXUT_CONTROL_STATIC))
    text->setText(difficultyText(selected_->difficulty));
  const auto* human = dialog_.get<CDXUTRadioButton>(kHuman, DXUT_CONTROL_RADIOBUTTON);
  // The country's controller is taken from the radio here as well. A human country keeps its
  // player, and a computer country loses it.
  if (human && human->getChecked()) {
    selected_->humanControlled = true;
  } else {
    selected_->humanControlled = false;
    selected_->pbemPlayerId = 0;
  }
  rewriteSelectedRow();
}

void cScenarioSettingsMenu::updateRangeLabel() {
  auto* text = dialog_.get<CDXUTStatic>(kPbemRangeText, DXUT_CONTROL_STATIC);
  if (!text) return;
  const int range = settingsFogRange();
  text->setText(vsk::fogRangeText(range));
}

// Tells whether this user may play the saved turn, and returns the user's ID in playerId on each
// path. gGra must not be null; preparePbemStart checks that first.
bool cScenarioSettingsMenu::mayMoveInPbemSave(int& playerId) const {
  cGra& game = *gGra;
  const cCountry* viewed = game.temp.getViewedHumanCountry(game.countries);
  const int toMoveId = viewed ? viewed->pbemPlayerId : 0;
  // A user without a record in this game is taken for the player to move.
  playerId = pbemPlayerIdForGame(game.pbemGameName, toMoveId);
  if (playerId < 0) {
    // "repo.dat" cannot be read: this user's turns cannot be told apart, and
    // the game goes on as the player to move, as it does when the record
    // cannot be written at the end of a turn.
    playerId = toMoveId;
    return true;
  }
  const cCountry* current = game.temp.currentCountry;
  // Refuses only when a human country is to move, it belongs to another player and the current
  // country is not a dummy. For example, user 1 is stopped when player 2 is to move.
  if (!viewed || playerId == toMoveId || (current && current->isDummy())) return true;
  vsk::logFormat("PBEM game \"%s\": player %d has played this turn, player %d is to move", game.pbemGameName,
                           playerId, toMoveId);
  vsk::presentation().showTextDialog(settingsText("pbem_already_played_turn"), settingsText("pbem_saved_game"), 684);
  return false;
}

// Returns true when the game may start, which includes games without PBEM. A saved PBEM game only
// has its turn checked and the user's ID set; a new one also gets its folder and settings.
bool cScenarioSettingsMenu::preparePbemStart() {
  cGra* game = gGra;
  if (!game) return true;
  auto refuse = [](const char* message, const char* title) {
    vsk::presentation().showTextDialog(settingsText(message), settingsText(title), 684);
    return false;
  };
  sPBEMGameData* data = vsk::presentation().pbemGameData();
  if (loadMode_ == load_mode::kSavedGame && game->pbemGame) {
    int me = 0;
    if (!mayMoveInPbemSave(me)) return false;
    if (data) data->myPlayerId = me;
    return true;
  }
  const auto* box = dialog_.get<CDXUTCheckBox>(kPbemGame, DXUT_CONTROL_CHECKBOX);
  // Tutorials, ordinary saved games and new games with the box unticked leave here unchanged.
  if (loadMode_ != load_mode::kNewGame || !box || !box->getChecked()) return true;
  // Players 1 and 2 must each have at least one human country, and dummies do not count. Countries
  // for players 1 and 3 alone are refused.
  bool has1 = false, has2 = false;
  for (const cCountry* c : game->countries) {
    if (!c->isHumanControlled() || c->isDummy()) continue;
    has1 = has1 || c->pbemPlayerId == 1;
    has2 = has2 || c->pbemPlayerId == 2;
  }
  if (!has1 || !has2) return refuse("pbem_settings_incorrect", "pbem_game_settings");
  const auto* nameEdit = dialog_.get<CDXUTEditBox>(kPbemName, DXUT_CONTROL_EDITBOX);
  const std::wstring name = nameEdit ? nameEdit->getText() : L"";
  // Checked before the name is joined to the path below, so that an unsuitable name never reaches
  // the file system calls.
  if (!vsk::checkSafeName(name, "PBEM game name")) return refuse("pbem_problems_directory", "pbem_game_settings");
  const fs::path folder = vsk::getMyGamesFolder() / "PBEM Saves" / vsk::fsPath(name);
  std::error_code ec;
  // A folder counts as taken only when it holds "Info.ini"; one without that file is used again.
  if (fs::exists(folder / "Info.ini", ec)) return refuse("pbem_game_name_taken", "pbem_game_settings");
  // The error code overload does not throw. Its result is not used because it is also false for a
  // folder that already exists; the next line tests what matters.
  fs::create_directories(folder, ec);
  if (!fs::is_directory(folder, ec)) return refuse("pbem_problems_directory", "pbem_game_settings");
  const auto* events = dialog_.get<CDXUTCheckBox>(kEventsByAi, DXUT_CONTROL_CHECKBOX);
  // The game is changed only from here on, after the last possible refusal, so a refused start
  // leaves the player's settings as they were.
  game->pbemGame = true;
  game->pbemEventsByAI = events && events->getChecked();
  game->pbemGameName = name;
  // This user plays the first turn: the player of the first human country in
  // turn order, before the dummy country joins the human ones.
  const cCountry* first = game->temp.getViewedHumanCountry(game->countries);
  // Without a human country to view, player 1 takes the first turn.
  const int me = first ? first->pbemPlayerId : 1;
  for (cCountry* c : game->countries)
    if (c->isDummy()) c->humanControlled = true;
  if (data) {
    game->sharePbemPlayers(*data);
    data->messages.clear();
    data->myPlayerId = me;
  }
  // A record that cannot be written is logged; the game goes on.
  writeRepoRecord(me, name);
  return true;
}
