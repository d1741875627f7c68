#include "menus/scenario_settings_menu.h"

#include <algorithm>

#include "core/fatal.h"
#include "core/format.h"
#include "core/paths.h"
#include "core/textbase.h"
#include "framework/framework.h"
#include "framework/gui_layout.h"
#include "framework/settings.h"
#include "framework/textures.h"
#include "game/gra.h"
#include "gui/control.h"
#include "gui/gui_state.h"
#include "gui/list_box.h"
#include "gui/tab_frame.h"
#include "menus/list_menus.h"
#include "menus/main_menu.h"
#include "platform/app.h"
#include "platform/presentation.h"
#include "world/country/country.h"
#include "world/map.h"

namespace {

constexpr unsigned kVkEscape = 27;

const wchar_t* text(const char* key) { return textBase().getText(key); }

// By difficulty 0 (very hard) .. 4 (very easy): the list rows' keys and the
// radios' captions (the first caption keeps its old spelling).
constexpr const char* kDifficultyKeys[] = {"scenario_settings_very_hard", "scenario_settings_hard",
                                           "scenario_settings_normal", "scenario_settings_easy",
                                           "scenario_settings_very_easy"};
constexpr const char* kDifficultyRadioKeys[] = {"scenario_settings_vary_hard", "scenario_settings_hard",
                                                "scenario_settings_normal", "scenario_settings_easy",
                                                "scenario_settings_very_easy"};

const wchar_t* difficultyText(int difficulty) { return text(kDifficultyKeys[std::clamp(difficulty, 0, 4)]); }

// The unit types of the statistics, in their order.
constexpr int kStatUnitTypes[] = {0, 1, 2, 3, 4, 5, 6, 20, 21, 22, 40, 41, 42, 43, 44, 45};

bool lessByCodeUnits(const std::wstring& a, const std::wstring& b) {
  return std::lexicographical_compare(a.begin(), a.end(), b.begin(), b.end(), [](wchar_t x, wchar_t y) {
    return static_cast<char16_t>(x) < static_cast<char16_t>(y);
  });
}

}  // namespace

std::vector<cCountry*> cScenarioSettingsMenu::listedCountries(const cGra& game) {
  std::vector<cCountry*> out;
  for (cCountry* c : game.countries)
    if (c && c->isActive && !c->isDummy() && c->politicalStrength != -1) out.push_back(c);
  std::stable_sort(out.begin(), out.end(), [](const cCountry* a, const cCountry* b) {
    return lessByCodeUnits(a->getLocalizedName(), b->getLocalizedName());
  });
  return out;
}

cScenarioSettingsMenu::cScenarioSettingsMenu(int loadMode) : loadMode_(loadMode) {
  vsk::logLine(L"----- Scenario Settings Menu -----");
  loadWallpaper(vsk::texture_slot::kWallpaperScenarioSettings, L"data\\gfx\\wallpaper_scenariosettings.png");
  dialog_.setVisible(false);
  cGra* game = gGra;

  CDXUTStatic* title = nullptr;
  if (dialog_.addStaticAt(kTitle, vsk::menusState().scenarioSelection, &title) == S_OK) title->textFormat = 5;
  const vsk::sGuiLayoutRect frame = vsk::layoutRect(kFrame);
  dialog_.addFrame(kFrame, frame.x, frame.y, frame.w, frame.h);
  CDXUTTabFrame* tabs = nullptr;
  dialog_.addTabFrameAt(kTabs, &tabs);
  dialog_.addButtonAt(kOk, text("scenario_settings_ok"), text("scenario_settings_ok_hint"));
  dialog_.addButtonAt(kBack, text("scenario_settings_back"), text("scenario_settings_back_hint"));
  CDXUTListBox* countries = nullptr;
  if (dialog_.addListBoxAt(kCountries, 0, &countries) == S_OK)
    countries->setColumns(text("scenario_settings_countries_columns"), {40, 30, 30});
  CDXUTStatic* name = nullptr;
  if (dialog_.addStaticAt(kCountryName, L"", &name) == S_OK) name->textFormat = 20;
  const cCountry* first = game && !game->countries.empty() ? game->countries.front() : nullptr;
  dialog_.addImageAt(kFlag, first ? first->getFlagTexture() : nullptr, GuiRect{0, 0, 128, 85},
                     text("scenario_settings_flag_hint"));
  CDXUTTabFrame* statsTabs = nullptr;
  dialog_.addTabFrameAt(kStatsTabs, &statsTabs);
  dialog_.addListBoxAt(kStats);
  if (statsTabs)
    for (const char* key : {"scenario_settings_tab_stats_general", "scenario_settings_tab_stats_resources",
                            "scenario_settings_tab_stats_units", "scenario_settings_tab_stats_technology"})
      statsTabs->addTab(text(key), nullptr, 0, -1);
  dialog_.addStaticAt(kControlledBy, text("scenario_settings_controlled_by"));
  dialog_.addRadioButtonAt(kComputer, 1, text("scenario_settings_ai_controlled"),
                           text("scenario_settings_ai_controlled_hint"), true);
  dialog_.addRadioButtonAt(kHuman, 1, text("scenario_settings_human_controlled"),
                           text("scenario_settings_human_controlled_hint"));
  CDXUTComboBox* combo = nullptr;
  if (dialog_.addComboBoxAt(kPbemPlayer, text("scenario_settings_pbem_player_hint"), &combo) == S_OK)
    combo->setVisible(false);
  dialog_.addStaticAt(kDifficultyLabel, text(pbemGame() ? "pbem_FOW" : "scenario_settings_difficulty"));
  for (int d = 0; d < 5; ++d) {
    const std::string hint = std::string(kDifficultyRadioKeys[d]) + "_hint";
    CDXUTRadioButton* radio = nullptr;
    dialog_.addRadioButtonAt(kVeryHard + d, 2, text(kDifficultyRadioKeys[d]), text(hint.c_str()), d == 2, &radio);
    if (radio && pbemGame()) radio->setVisible(false);
  }

  if (game && game->map) {
    if (loadMode_ == load_mode::kSavedGame) {
      const std::wstring folder = vsk::widePath(game->scenarioFolder());
      if (!game->map->loadEyecandies(folder, vsk::settings().mapSkin.c_str()))
        game->map->loadEyecandies(folder, nullptr);
      vsk::presentation().loadMinimap(folder + L"/minimap.png");
    } else {
      vsk::presentation().loadMinimap(game->gameFolder + L"/minimap.png");
    }
    vsk::logLine(L"Minimap loaded");
  }

  const int screenH = vsk::app().height() > 0 ? vsk::app().height() : 768;
  dialog_.addStatic(7010, vsk::windowTitle(), 30, screenH - 30, 1024, 30);
  if (tabs) {
    tabs->addTab(text("scenario_settings_tab_countries"), nullptr, 213, 237);
    tabs->addTab(text("scenario_settings_tab_pbem"), nullptr, 238, 249);
  }
  vsk::logLine(L"Tabs added");
  fillCountries();
  vsk::logLine(L"Countries updated");
  if (countries && countries->getSize() > 0) countries->selectItem(0, false);
  vsk::logLine(L"Country selected");
  onCountrySelected();
  dialog_.setVisible(true);
  vsk::logLine(L"Menu created");
}

bool cScenarioSettingsMenu::pbemGame() const { return gGra && gGra->pbemGame; }

CDXUTListBox* cScenarioSettingsMenu::countriesList() const {
  return dialog_.get<CDXUTListBox>(kCountries, DXUT_CONTROL_LISTBOX);
}

std::wstring cScenarioSettingsMenu::rowText(const cCountry& c) const {
  std::wstring controller = text("scenario_settings_ai_controlled");
  if (c.isHumanControlled()) {
    controller = text("scenario_settings_human_controlled");
    if (pbemGame() && gGra)
      if (const sPBEMPlayer* p = gGra->findPbemPlayer(c.pbemPlayerId)) controller = p->name;
  }
  return vsk::format(L" %s;%s;%s", c.getLocalizedName(), controller, difficultyText(c.difficulty));
}

void cScenarioSettingsMenu::fillCountries() {
  CDXUTListBox* l = countriesList();
  if (!l) return;
  l->removeAllItems();
  if (gGra)
    for (cCountry* c : listedCountries(*gGra)) l->addItem(rowText(*c), c);
  selected_ = l->getSize() > 0 ? static_cast<cCountry*>(l->getItem(0)->data) : nullptr;
}

void cScenarioSettingsMenu::onCountrySelected() {
  const CDXUTListBox* l = countriesList();
  selected_ = l ? static_cast<cCountry*>(l->getSelectedData()) : nullptr;
  showStatistics();
  showCountryControls();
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
  auto row = [&](const char* key, const std::wstring& value) {
    stats->addItem(std::wstring(text(key)) + L";" + value, nullptr);
  };
  std::wstring t;
  switch (tabs ? tabs->getSelectedTab() : 0) {
    case 0:
      stats->setColumns(text("scenario_settings_country_stats_general_columns"), {50, 50});
      if (c.alliance != kNeutral) {
        c.getAllianceText(t, true);
        row("country_stats_alliance", t);
      } else {
        row("country_stats_alliance_entry", vsk::format(L"%i%%", c.allianceEntry));
      }
      c.getOrientationText(t, true);
      row("country_stats_political_orientation", t);
      c.getZoneOfInfluenceText(t, true);
      row("country_stats_zone_of_influence", t);
      row("country_stats_political_strength", vsk::format(L"%i", c.politicalStrength));
      row("country_stats_social_unrest", vsk::format(L"%.0f%%", c.socialUnrest));
      row("country_stats_war_economy", vsk::format(L"%.0f%%", c.warEconomy));
      row("country_stats_land_warfare_doctrine_level", vsk::format(L"%i", c.techLevel[kTechDoctrine]));
      row("country_stats_nuclear_bombs", vsk::format(L"%i", c.nuclearBombs));
      break;
    case 1:
      stats->setColumns(text("scenario_settings_country_stats_resources_columns"), {50, 50});
      row("country_stats_production_points", vsk::format(L"%.0f", c.productionPoints));
      row("country_stats_diplomacy_points",
          vsk::format(text("country_stats_diplomacy_points_value"), c.diplomaticPoints, c.dpGrowthPerMonth));
      row("country_stats_strategic_movement_points", vsk::format(L"%i", c.strategicMovePoints));
      row("country_stats_sea_transport_points", vsk::format(L"%i", c.transportPoints));
      row("country_stats_amphibious_invasion_points", vsk::format(L"%i", c.amphibiousPoints));
      break;
    case 2: {
      stats->setColumns(text("scenario_settings_country_stats_units_columns"), {60, 20, 20});
      sUnitTypeCounts counts;
      c.countUnitsByType(counts);
      for (int i = 0; i < 16; ++i)
        stats->addItem(vsk::format(L"%s;%i;%i", c.getUnitTypeName(kStatUnitTypes[i]), counts.typeOrder[i][0],
                                   counts.typeOrder[i][1]),
                       nullptr);
      break;
    }
    default: {
      stats->setColumns(text("scenario_settings_country_stats_technology_columns"), {50, 50});
      static constexpr const char* kTech[] = {
          "country_stats_technology_artillery",  "country_stats_technology_tanks",
          "country_stats_technology_aircrafts",  "country_stats_technology_submarines",
          "country_stats_technology_warships",   "country_stats_technology_nuclear_bomb"};
      static constexpr int kTracks[] = {kTechArtillery, kTechTanks, kTechAircraft, kTechSubmarines, kTechNavy,
                                        kTechNuclear};
      for (int i = 0; i < 6; ++i) row(kTech[i], vsk::format(L"%i", c.techLevel[kTracks[i]]));
      break;
    }
  }
}

void cScenarioSettingsMenu::showCountryControls() {
  const auto* tabs = dialog_.get<CDXUTTabFrame>(kTabs, DXUT_CONTROL_TABFRAME);
  const bool show = selected_ && (!tabs || tabs->getSelectedTab() == 0);
  dialog_.getControlById(kComputer)->setVisible(show);
  dialog_.getControlById(kHuman)->setVisible(show);
  for (int id = kVeryHard; id <= kVeryEasy; ++id) dialog_.getControlById(id)->setVisible(show && !pbemGame());
  syncPbemCombo();
  if (!show) return;
  const bool human = selected_->isHumanControlled();
  dialog_.get<CDXUTRadioButton>(human ? kHuman : kComputer, DXUT_CONTROL_RADIOBUTTON)
      ->setCheckedInternal(true, true, false, false);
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
  syncPbemCombo();
  renderWallpaper(vsk::texture_slot::kWallpaperScenarioSettings, elapsed);
}

void cScenarioSettingsMenu::applyRadios() {
  if (!selected_) return;
  const bool human = dialog_.get<CDXUTRadioButton>(kHuman, DXUT_CONTROL_RADIOBUTTON)->getChecked();
  // The PBEM player of a human country comes with the PBEM set-up; until
  // then the combo stays hidden.
  if (CDXUTControl* combo = dialog_.getControlById(kPbemPlayer)) combo->setVisible(false);
  selected_->humanControlled = human;
  int difficulty = 4;
  for (int d = 0; d < 4; ++d)
    if (dialog_.get<CDXUTRadioButton>(kVeryHard + d, DXUT_CONTROL_RADIOBUTTON)->getChecked()) {
      difficulty = d;
      break;
    }
  selected_->difficulty = difficulty;
  CDXUTListBox* l = countriesList();
  const int row = l ? l->getSelectedIndex() : -1;
  if (row < 0) return;
  DXUTListBoxItem* item = l->getItem(row);
  item->texts.clear();
  const std::wstring t = rowText(*selected_);
  std::size_t start = 0;
  for (std::size_t i = 0; i <= t.size(); ++i)
    if (i == t.size() || t[i] == L';' || t[i] == L'|') {
      item->texts.push_back(t.substr(start, i - start));
      start = i + 1;
    }
}

void cScenarioSettingsMenu::onGuiEvent(int event, int controlId, void*) {
  switch (controlId) {
    case kCountries: onCountrySelected(); return;
    case kStatsTabs:
      if (event == EVENT_TAB_CHANGED) onCountrySelected();
      return;
    case kTabs:
      if (event == EVENT_TAB_CHANGED) showCountryControls();
      return;
    case kComputer:
    case kHuman:
    case kVeryHard:
    case kVeryHard + 1:
    case kVeryHard + 2:
    case kVeryHard + 3:
    case kVeryEasy: applyRadios(); return;
    case kOk: tryStart(); return;
    case kBack: back(); return;
    default: return;
  }
}

void cScenarioSettingsMenu::onKeyboard(unsigned vk, bool down, bool) {
  if (vk == kVkEscape && down) back();
}

void cScenarioSettingsMenu::tryStart() {
  cGra* game = gGra;
  if (!game) return;
  auto refuse = [](const char* message, const char* title) {
    vsk::presentation().showTextDialog(text(message), text(title), 684);
  };
  if (loadMode_ == load_mode::kNewGame && vsk::getGameVersion() > game->gameVersion) {
    refuse("save_incompatible_version", "save_incompatible_version");
    return;
  }
  if (!game->hasHumanCountry()) {
    refuse("one_country_must_be_human_controlled", "game_settings");
    return;
  }
  vsk::sharedTexture(vsk::texture_slot::kWallpaperScenarioSettings).release();
  game->startGame();
}

void cScenarioSettingsMenu::back() {
  const bool tutorial = loadMode_ == load_mode::kTutorial;
  vsk::endGameAndReleaseTextures();
  cListMenu* list = tutorial ? static_cast<cListMenu*>(new cTutorialMenu()) : new cScenarioMenu();
  vsk::setCurrentMenu(list);
  list->fillList();
  vsk::sharedTexture(vsk::texture_slot::kWallpaperScenarioSettings).release();
}
