/*
 * Builds the tabbed settings dialog and applies changes as they are made, not on OK. An event goes
 * through onGUIEvent to a handler, which updates the live settings, writes the value to the
 * settings store and refreshes whatever shows it. Resolution and window mode are the exception:
 * they go to the store alone and raise restartNeeded_, so the running program keeps its size. OK
 * saves the map zoom, announces a needed restart, and then leaves for the main menu, the pause
 * menu or the game. The tables at the top tie control ids to settings and tabs, and list rows are
 * indexes into the vectors they were filled from.
 */
#include "dialogs/settings_dialog.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <system_error>

#include "core/delays.h"
#include "core/fatal.h"
#include "core/format.h"
#include "core/ini.h"
#include "core/log.h"
#include "core/paths.h"
#include "dialogs/game_presentation.h"
#include "dialogs/panel.h"
#include "dialogs/small_dialogs.h"
#include "dialogs/text_dialog.h"
#include "framework/dialog_stack.h"
#include "framework/game_lock.h"
#include "framework/framework.h"
#include "framework/music.h"
#include "framework/settings.h"
#include "framework/skins.h"
#include "framework/textures.h"
#include "game/actions.h"
#include "game/gra.h"
#include "gui/gui_state.h"
#include "gui/list_box.h"
#include "gui/scroll_bar.h"
#include "gui/tab_frame.h"
#include "menus/main_menu.h"
#include "menus/pause_menu.h"
#include "platform/app.h"
#include "world/country/country.h"

namespace {

// A check box that mirrors one boolean setting under one key.
struct sSettingsCheckBox {
  // Has to lie within the id range of the tab it belongs to in kSettingsTabs, since tabs show and
  // hide their controls by range.
  int id;
  const char* text;
  const char* hint;  // "" for none
  // Where onCheckBox writes the new state in the settings store.
  const char* key;
  bool vsk::sSettings::*value;
};

// Drives both ends: addControls creates one box per row and onCheckBox finds the row again by id
// to write the setting. Ids must be unique, as the lookup stops at the first match.
constexpr sSettingsCheckBox kSettingsCheckBoxes[] = {
    {115, "pref_advanced_recon", "pref_advanced_recon_hint", "Gameplay/AdvancedRecon", &vsk::sSettings::advancedRecon},
    {149, "pref_units_show_allies_actions", "pref_units_show_allies_actions_hint", "Gameplay/ShowAlliesActions",
     &vsk::sSettings::showAlliesActions},
    {150, "pref_reports_events_description", "pref_reports_events_description_hint",
     "Gameplay/ReportEventsDescription", &vsk::sSettings::reportEventsDescription},
    {151, "pref_units_show_allies_naval_actions", "pref_units_show_allies_naval_actions_hint",
     "Gameplay/ShowAlliesNavalActions", &vsk::sSettings::showAlliesNavalActions},
    {152, "pref_auto_set_convoys", "pref_units_auto_set_convoys_hint", "Gameplay/AutoConvoys",
     &vsk::sSettings::autoConvoys},
    {153, "pref_show_fow", "pref_show_fow_hint", "Gameplay/ShowFOW", &vsk::sSettings::showFOW},
    {154, "pref_auto_sea_battle", "pref_auto_sea_battle_hint", "Gameplay/AutoSeaBattle", &vsk::sSettings::autoSeaBattle},
    {92, "pref_units_dynamic_display", "", "UnitsDisplay/DynamicAppearance", &vsk::sSettings::dynamicAppearance},
    {95, "pref_show_unit_name", "", "UnitsDisplay/ShowName", &vsk::sSettings::showUnitName},
    {99, "pref_show_grid", "", "MapDisplay/ShowGrid", &vsk::sSettings::showGrid},
    {100, "pref_show_weather", "", "MapDisplay/ShowWeather", &vsk::sSettings::showWeather},
    {101, "pref_show_city_names", "", "MapDisplay/ShowCityName", &vsk::sSettings::showCityName},
    {102, "pref_show_sea_zones_names", "", "MapDisplay/ShowSeaZoneName", &vsk::sSettings::showSeaZoneName},
    {103, "pref_show_ap_left", "", "MapDisplay/ShowAPLeft", &vsk::sSettings::showAPLeft},
    {177, "pref_autoshowing_info_panels", "pref_autoshowing_info_panels_hint", "Gameplay/AutoShowingPanels",
     &vsk::sSettings::autoShowingPanels},
    {178, "pref_hide_fleet_popup", "pref_hide_fleet_popup_hint", "InterfaceSettings/Hidefleetpopup",
     &vsk::sSettings::hideFleetPopup},
    {179, "pref_show_animations", "pref_show_animations_hint", "InterfaceSettings/ShowAnimations",
     &vsk::sSettings::showAnimations},
};

// Null for a box outside the table, such as kWindowed and kConfirmEndTurn, which onCheckBox
// handles before it looks here.
const sSettingsCheckBox* settingsCheckBoxOf(int id) {
  for (const sSettingsCheckBox& b : kSettingsCheckBoxes)
    if (b.id == id) return &b;
  return nullptr;
}

struct sSettingsFpsItem {
  const char* text;
  int fps;
};
// The fps value travels as the item's data, with 0 for no limit; the row order is only the order
// shown.
constexpr sSettingsFpsItem kSettingsFpsItems[] = {{"fps_no_limit", 0}, {"fps_25", 25}, {"fps_30", 30}, {"fps_60", 60}};

// A tab owns the controls of an id range. The ranges must not overlap, or hiding one tab would
// hide controls of another.
struct sSettingsTab {
  const char* text;
  int firstId, lastId;
};
// The order here is the order of the tabs, and addTabs leaves the first one selected.
constexpr sSettingsTab kSettingsTabs[] = {
    {"pref_tab_general", 84, 88},     {"pref_tab_gameplay", 112, 154},   {"pref_tab_units", 90, 95},
    {"pref_tab_map", 97, 111},        {"pref_tab_interface", 161, 179}, {"pref_tab_audio", 155, 160},
};

// The border previews: the map skin's "others.png" pieces.
const GuiRect& settingsPreviewSource(int id) {
  // Three neighbouring pieces of one row of the texture, each starting where the one before ends:
  // 1, 167, 333.
  static const GuiRect kSettingsPreviewSources[3] = {{1, 669, 167, 835}, {167, 669, 333, 835}, {333, 669, 499, 835}};
  // Ids up to 107 take the first piece, 108 the second and all others the third, so the index
  // cannot leave the array.
  return kSettingsPreviewSources[id <= 107 ? 0 : id == 108 ? 1 : 2];
}

// Twenty steps make one volume step 5%; for the sea battle delay a step is one second.
constexpr int kSettingsSliderMax = 20;
constexpr int kSettingsColourDropHeight = 300;
constexpr int kSettingsMessageBase = 684;

// Packs a plain number into the item data pointer. It is never an address: the handlers cast it
// back to an integer and must not dereference it.
void* settingsItemData(std::intptr_t v) { return reinterpret_cast<void*>(v); }

}  // namespace

// Returns the folder names with the prefix cut off: "[MapSkin]Winter" gives "Winter", while a
// folder called just "[MapSkin]" is left out, having no name.
std::vector<std::wstring> listSkinFolders(std::wstring_view prefix) {
  std::vector<std::wstring> names;
  std::error_code ec;
  std::filesystem::directory_iterator it(vsk::fsPath(L"data\\gfx"), ec), end;
  // Uses the error code forms, so a missing or unreadable folder ends the loop instead of
  // throwing; names found until then are kept.
  for (; !ec && it != end; it.increment(ec)) {
    // Has its own error code: an entry whose type cannot be read is skipped without ending the
    // whole listing through `ec`.
    std::error_code typeError;
    if (!it->is_directory(typeError)) continue;
    const std::wstring name = vsk::fromUtf8(it->path().filename().string());
    // A plain comparison of the prefix: the brackets are part of the name.
    if (name.size() > prefix.size() && name.compare(0, prefix.size(), prefix) == 0)
      names.push_back(name.substr(prefix.size()));
  }
  if (ec) vsk::logFormat(L"WARNING: cannot list data\\gfx: %hs", ec.message());
  // Directory order is unspecified; sorting keeps the rows in the same order each time the dialog
  // opens.
  std::sort(names.begin(), names.end());
  return names;
}

// Out of range volumes are clamped first, so 1.3 gives 100. Rounding instead of cutting off keeps
// a step such as 7/20, which a float holds only nearly, at 35.
int volumePercent(float volume) {
  return static_cast<int>(std::lround(std::clamp(volume, 0.0f, 1.0f) * 100.0f));
}

// The order of the steps matters: sizes are detected before the box is filled, controls exist
// before their labels are written, and the tabs come last.
cDialogUstawien::cDialogUstawien()
    : cDialog(kId, dialogRect(kId).x, dialogRect(kId).y, dialogRect(kId).w, dialogRect(kId).h) {
  detectResolutions();
  // With no game running the dialog's frame is fixed in place.
  if (!gGra)
    if (auto* frame = dynamic_cast<CDXUTFrame*>(gui().getControlById(kId))) frame->setDraggable(false);
  gui().addTabFrameAt(kTabs);
  addControls();
  fillResolutions();
  fillBorderColours();
  updateDelayLabels();
  updateVisibilityLabel();
  updateVolumeLabels();
  updateSeaBattleDelayLabel();
  // Selecting tabs hides controls by id range, so every control has to exist by now.
  addTabs();
  gui().setVisible(true);
}

// The leading :: picks the free function; the bare name would find this member instead.
void cDialogUstawien::detectResolutions() { resolutions_ = ::detectResolutions(); }

// Creates the controls of all tabs at once, with their starting values. The resolution and colour
// boxes stay empty here, and most value labels start blank; the constructor's later steps fill
// them.
void cDialogUstawien::addControls() {
  vsk::sSettings& s = vsk::settings();
  cIniFile& store = vsk::settingsStore();
  CDXUTDialog& g = gui();

  // General.
  g.addStaticAt(84, dialogText("pref_resolution"));
  g.addComboBoxAt(kResolution, dialogText("pref_resolution_hint"));
  // What the next start will use: a change waiting for the restart shows.
  const bool windowed = !store.getBoolean("Main/Fullscreen", s.fullscreen);
  // The box is the reverse of the stored key: Fullscreen true shows it unticked. The live setting
  // counts only when the key is absent.
  g.addCheckBoxAt(kWindowed, dialogText("pref_windowed"), dialogText("pref_windowed_hint"), windowed);
  g.addStaticAt(87, dialogText("pref_fps_limit"));
  CDXUTComboBox* fps = nullptr;
  g.addComboBoxAt(kFpsLimit, dialogText("pref_fps_limit_hint"), &fps);
  if (fps) {
    for (const sSettingsFpsItem& item : kSettingsFpsItems)
      fps->addItem(dialogText(item.text).c_str(), settingsItemData(item.fps));
    // Row 0 goes first and the limit in use second; the other way round, "no limit" would replace
    // the user's choice.
    fps->setSelectedByIndex(0);
    fps->setSelectedByData(settingsItemData(s.fpsLimit));
  }

  // Gameplay.
  addLabelledSlider(&g, kVisibility, 0, kSettingsSliderMax, s.fogOfWar, 112, dialogText("pref_visibility_range"),
                    kVisibilityLabel, L"");
  // A game by e-mail keeps the range it was set up with: the slider says so.
  if (gGra && gGra->pbemGame)
    if (CDXUTControl* c = g.getControlById(kVisibility)) {
      c->setEnabled(false);
      c->setTooltip(dialogText("pref_visibility_range_pbem_hint"));
    }
  for (const sSettingsCheckBox& b : kSettingsCheckBoxes) {
    // The sea battle box asks isAutoSeaBattle for its state instead of reading the field, though a
    // click still writes the field through the table.
    const bool on = b.id == kAutoSeaBattle ? vsk::isAutoSeaBattle() : s.*(b.value);
    // An empty hint is passed on as an empty text and not looked up as a text key.
    g.addCheckBoxAt(b.id, dialogText(b.text), *b.hint ? dialogText(b.hint) : std::wstring(), on);
  }
  for (int row = 0; row < kDelayCount; ++row) {
    // Each delay takes three ids in a row: caption, value label, slider. A slider with id 120
    // would have its caption at 118 and its value at 119; updateDelayLabels relies on the same
    // spacing.
    const int id = delaySettings[row].controlId;
    addLabelledSlider(&g, id, delaySliderMin(row), kDelaySliderMax, delaySliderValue(getDelay(row)), id - 2,
                      dialogText(delaySettings[row].textKey), id - 1, L"");
  }
  addLabelledSlider(&g, kSeaBattleDelay, 0, kSettingsSliderMax, s.seaBattleTimeout, 146,
                    dialogText("pref_seabattle_delay"), kSeaBattleDelayLabel, L"");

  // Units.
  g.addStaticAt(90, dialogText("pref_units_skin"));
  CDXUTListBox* unitSkins = nullptr;
  g.addListBoxAt(kUnitSkins, 0, &unitSkins);
  unitSkins_ = listSkinFolders(L"[UnitsSkin]");
  if (unitSkins) {
    // The list's top line is its header: it names the rows, where it stood
    // empty above the first one.
    unitSkins->setColumns(dialogText("pref_skins_installed"), {100});
    // Rows are added in the vector's order, so row i is unitSkins_[i]; onUnitSkinChosen depends on
    // that.
    for (const std::wstring& name : unitSkins_) unitSkins->addItem(name, nullptr);
    const auto at = std::find(unitSkins_.begin(), unitSkins_.end(), s.unitSkin);
    // A skin in use whose folder is gone selects no row.
    if (at != unitSkins_.end()) unitSkins->selectItem(static_cast<int>(at - unitSkins_.begin()), false);
    // One set is no choice: the list shows it, greyed, and says why.
    if (unitSkins_.size() <= 1) {
      unitSkins->setEnabled(false);
      unitSkins->setTooltip(dialogText("pref_units_skin_only_one_hint"));
    }
  }

  // Map.
  g.addStaticAt(97, dialogText("pref_map_skin"));
  CDXUTListBox* mapSkins = nullptr;
  g.addListBoxAt(kMapSkins, 0, &mapSkins);
  mapSkins_ = listSkinFolders(L"[MapSkin]");
  if (mapSkins) {
    mapSkins->setColumns(dialogText("pref_skins_installed"), {100});
    // Same pairing of rows and vector as for the unit skins, used by onMapSkinChosen.
    for (const std::wstring& name : mapSkins_) mapSkins->addItem(name, nullptr);
    const auto at = std::find(mapSkins_.begin(), mapSkins_.end(), s.mapSkin);
    if (at != mapSkins_.end()) mapSkins->selectItem(static_cast<int>(at - mapSkins_.begin()), false);
  }
  // The colour shows only in the border modes that draw the countries'
  // lines (F6 or the minimap's button): the box's tooltip says so.
  g.addStaticAt(104, dialogText("pref_border_color"));
  g.addComboBoxAt(kBorderColour, dialogText("pref_border_color_hint"));
  // The previews get a bare pointer to the map skin's texture, so onMapSkinChosen has to hand them
  // the new one after a skin change.
  const vsk::gfx::Texture* others = vsk::sharedTexture(vsk::texture_slot::kOthers).get();
  for (int id = kFirstPreview; id <= kLastPreview; ++id)
    g.addImageAt(id, others, settingsPreviewSource(id), L"", s.borderColor);

  // Interface.
  g.addCheckBoxAt(kConfirmEndTurn, dialogText("pref_show_end_turn_confirm"), L"", !s.dontConfirmEndTurn);

  // Audio.
  addLabelledSlider(&g, kSoundVolume, 0, kSettingsSliderMax,
                    static_cast<int>(std::lround(s.sfxVolume * static_cast<float>(kSettingsSliderMax))), 155,
                    dialogText("pref_sound_volume"), kSoundVolumeLabel, L"");
  // Volumes are fractions from 0 to 1, slider positions run from 0 to 20: 0.35 goes to position 7.
  // Rounding keeps a float just below 7 from landing on 6.
  addLabelledSlider(&g, kMusicVolume, 0, kSettingsSliderMax,
                    static_cast<int>(std::lround(s.musicVolume * static_cast<float>(kSettingsSliderMax))), 158,
                    dialogText("pref_music_volume"), kMusicVolumeLabel, L"");

  g.addButtonAt(kOk, dialogText("pref_ok"), dialogText("pref_ok_hint"));
}

void cDialogUstawien::addTabs() {
  auto* tabs = gui().get<CDXUTTabFrame>(kTabs, DXUT_CONTROL_TABFRAME);
  if (!tabs) return;
  for (const sSettingsTab& t : kSettingsTabs) tabs->addTab(dialogText(t.text), nullptr, t.firstId, t.lastId);
  // Each selection hides the range of the one before: every tab but the
  // first ends hidden.
  for (int i = tabs->getNumTabs() - 1; i >= 0; --i) tabs->setSelectedTab(i, false);
}

// Runs when the dialog is built and again when the window mode changes, each time asking for the
// desktop size anew.
void cDialogUstawien::fillResolutions() {
  auto* combo = gui().get<CDXUTComboBox>(kResolution, DXUT_CONTROL_COMBOBOX);
  if (!combo) return;
  // The items go first: their data points into offered_, and the next line replaces that vector.
  combo->removeAllItems();
  offered_ = offeredResolutions(resolutions_);
  cIniFile& store = vsk::settingsStore();
  // The stored size is preferred over the running one, so a choice waiting for the restart stays
  // selected when the list is rebuilt.
  const int wantX = store.getInteger("Main/ResolutionX", vsk::settings().resolutionX);
  const int wantY = store.getInteger("Main/ResolutionY", vsk::settings().resolutionY);
  // A wanted size that is not offered leaves the first row selected.
  int selected = 0;
  for (size_t i = 0; i < offered_.size(); ++i) {
    const sResolution& r = offered_[i];
    // The item keeps the element's address, so offered_ must not grow, shrink or be reassigned
    // while the box has items.
    combo->addItem(vsk::format(L"%ix%i", r.width, r.height).c_str(), &offered_[i]);
    if (r.width == wantX && r.height == wantY) selected = static_cast<int>(i);
  }
  if (!offered_.empty()) combo->setSelectedByIndex(selected);
}

void cDialogUstawien::fillBorderColours() {
  auto* combo = gui().get<CDXUTComboBox>(kBorderColour, DXUT_CONTROL_COMBOBOX);
  if (!combo) return;
  combo->removeAllItems();
  const auto& rows = namedColours();
  // The data is the row number, not the colour; onBorderColourChosen looks the colour up in the
  // table.
  for (size_t i = 0; i < rows.size(); ++i) combo->addItem(rows[i].name, settingsItemData(static_cast<std::intptr_t>(i)));
  combo->setSelectedByIndex(namedColourRow(vsk::settings().borderColor));
  combo->setDropHeight(kSettingsColourDropHeight);
}

// Does nothing when the id is missing or is not a static text.
void cDialogUstawien::setStatic(int id, std::wstring_view text) {
  if (auto* s = gui().get<CDXUTStatic>(id, DXUT_CONTROL_STATIC)) s->setText(text);
}

// Rewrites every delay row, whichever slider moved; the value label is one id below its slider.
void cDialogUstawien::updateDelayLabels() {
  for (int row = 0; row < kDelayCount; ++row)
    setStatic(delaySettings[row].controlId - 1, delayValueText(row, getDelay(row)));
}

void cDialogUstawien::updateVisibilityLabel() {
  const int range = vsk::settings().fogOfWar;
  setStatic(kVisibilityLabel, vsk::fogRangeText(range));
  // Without a fog of war there is none to show: its box waits, greyed, and
  // its tooltip says why.
  if (CDXUTControl* showFog = gui().getControlById(kShowFOW)) {
    // Only the box is greyed. The showFOW setting keeps its value, so the user's choice returns
    // when the range is raised from 0.
    showFog->setEnabled(range >= 1);
    showFog->setTooltip(dialogText(range >= 1 ? "pref_show_fow_hint" : "pref_show_fow_hint_no_fog"));
  }
}

// Shows the live fractions as whole percents, 0.35 as "35%".
void cDialogUstawien::updateVolumeLabels() {
  const vsk::sSettings& s = vsk::settings();
  setStatic(kSoundVolumeLabel, vsk::format(L"%.0f%%", static_cast<double>(s.sfxVolume * 100.0f)));
  setStatic(kMusicVolumeLabel, vsk::format(L"%.0f%%", static_cast<double>(s.musicVolume * 100.0f)));
}

// The translated text serves as the format string, so each translation must keep exactly one
// floating point placeholder.
void cDialogUstawien::updateSeaBattleDelayLabel() {
  // Seconds written as the delay rows beside it write them.
  setStatic(kSeaBattleDelayLabel, vsk::format(dialogText("pref_delay_%.1f"), static_cast<double>(vsk::settings().seaBattleTimeout)));
}

// False for a missing control or one that is no check box, as the cast then gives null.
bool cDialogUstawien::checked(int id) const {
  const auto* box = dynamic_cast<const CDXUTCheckBox*>(gui().getControlById(id));
  return box && box->getChecked();
}

// Falls back to 0 in the same way, which a caller cannot tell from a slider at its lowest
// position.
int cDialogUstawien::sliderValue(int id) const {
  const auto* slider = dynamic_cast<const CDXUTSlider*>(gui().getControlById(id));
  return slider ? slider->getValue() : 0;
}

void cDialogUstawien::onKey(unsigned vk, bool down, bool) { clickOnKey(vk, down, 0, kOk); }

// The event carries no new value, so check box and slider states are read from the control before
// the handler is called.
void cDialogUstawien::onGUIEvent(int event, int controlId, void*) {
  switch (event) {
    case EVENT_CHECKBOX_CHANGED: onCheckBox(controlId, checked(controlId)); return;
    case EVENT_SLIDER_VALUE_CHANGED: onSlider(controlId, sliderValue(controlId)); return;
    case EVENT_COMBOBOX_SELECTION_CHANGED:
      if (controlId == kResolution) onResolutionChosen();
      else if (controlId == kFpsLimit) onFpsLimitChosen();
      else if (controlId == kBorderColour) onBorderColourChosen();
      return;
    case EVENT_LISTBOX_SELECTION:
      if (controlId == kUnitSkins) onUnitSkinChosen();
      else if (controlId == kMapSkins) onMapSkinChosen();
      return;
    case EVENT_BUTTON_CLICKED:
      if (controlId == kOk) onOk();
      return;
    default: return;
  }
}

// Leaves settings().resolutionX and resolutionY alone: they go on describing the running size,
// which offeredResolutions needs to keep that size in the list.
void cDialogUstawien::onResolutionChosen() {
  auto* combo = gui().get<CDXUTComboBox>(kResolution, DXUT_CONTROL_COMBOBOX);
  const auto* r = combo ? static_cast<const sResolution*>(combo->getSelectedData()) : nullptr;
  if (!r) return;
  cIniFile& store = vsk::settingsStore();
  store.setInteger("Main/ResolutionX", r->width);
  store.setInteger("Main/ResolutionY", r->height);
  restartNeeded_ = true;
}

void cDialogUstawien::onWindowedChanged() {
  // The tick means windowed and the key means full screen, hence the negation.
  vsk::settingsStore().setBoolean("Main/Fullscreen", !checked(kWindowed));
  restartNeeded_ = true;
  fillResolutions();
}

void cDialogUstawien::onFpsLimitChosen() {
  auto* combo = gui().get<CDXUTComboBox>(kFpsLimit, DXUT_CONTROL_COMBOBOX);
  // Without this check an empty selection with null data would read as 0 and lift the limit.
  if (!combo || combo->getSelectedIndex() < 0) return;
  const int fps = static_cast<int>(reinterpret_cast<std::intptr_t>(combo->getSelectedData()));
  vsk::sSettings& s = vsk::settings();
  s.fpsLimit = fps;
  // Whole milliseconds per frame: 60 fps gives 16, 30 gives 33, 25 gives 40. The test for 0 also
  // avoids dividing by zero, and a pause of 0 stands for no limit.
  s.framePauseMs = fps > 0 ? 1000 / fps : 0;
  vsk::app().setFrameLimitMs(s.framePauseMs);
  vsk::settingsStore().setInteger("Main/FPSLimit", fps);
}

void cDialogUstawien::onCheckBox(int controlId, bool on) {
  vsk::sSettings& s = vsk::settings();
  cIniFile& store = vsk::settingsStore();
  // The two boxes without a table row are dealt with first; the lookup below would ignore them.
  if (controlId == kWindowed) {
    onWindowedChanged();
    return;
  }
  if (controlId == kConfirmEndTurn) {
    // The key is stored in the positive sense and the field in the negative one: a tick writes
    // true here and sets dontConfirmEndTurn to false.
    store.setBoolean("InterfaceSettings/ConfirmEndTurn", on);
    s.dontConfirmEndTurn = !on;
    return;
  }
  const sSettingsCheckBox* box = settingsCheckBoxOf(controlId);
  if (!box) return;
  s.*(box->value) = on;
  store.setBoolean(box->key, on);
  // What follows refreshes the panels of a running game; from the main menu, saving the setting is
  // enough.
  if (!gGra) return;
  if (controlId == kAutoConvoys) {
    // The cast gives null when the presentation is of another type, and the info panel can be
    // absent too; either way the refresh is skipped.
    auto* shown = dynamic_cast<cGamePresentation*>(&vsk::presentation());
    if (cInfoPanel* info = shown ? shown->infoPanel() : nullptr) info->refreshButtonStates();
  } else if (controlId == kAutoShowingPanels) {
    hideSidePanels(on);
  }
}

void cDialogUstawien::onSlider(int controlId, int value) {
  vsk::sSettings& s = vsk::settings();
  cIniFile& store = vsk::settingsStore();
  switch (controlId) {
    case kVisibility:
      // Changes the setting and its label only. A running game works out its fog again in
      // resumeAfterSettings, not at every step of the slider.
      s.fogOfWar = value;
      store.setInteger("Gameplay/FogOfWar", value);
      updateVisibilityLabel();
      return;
    case kSeaBattleDelay:
      s.seaBattleTimeout = value;
      store.setInteger("InterfaceSettings/SeaBattleTimeout", value);
      updateSeaBattleDelayLabel();
      return;
    case kSoundVolume:
    case kMusicVolume: onVolumeChanged(); return;
    default: break;
  }
  // The remaining sliders are the delay rows, found by control id; an id that matches none has no
  // effect.
  for (int row = 0; row < kDelayCount; ++row) {
    if (delaySettings[row].controlId != controlId) continue;
    setDelayFromSlider(row, value, store);
    // The hint box holds a delay of its own, so it is set again after any row moves, not just the
    // hint row.
    vsk::guiState().hintBox.setDelay(static_cast<int>(getDelay(kDelayControlHint)));
    updateDelayLabels();
    return;
  }
}

void cDialogUstawien::onVolumeChanged() {
  vsk::sSettings& s = vsk::settings();
  cIniFile& store = vsk::settingsStore();
  const float slider = static_cast<float>(kSettingsSliderMax);
  s.sfxVolume = static_cast<float>(sliderValue(kSoundVolume)) / slider;
  store.setInteger("Audio/SFXVolume", volumePercent(s.sfxVolume));
  s.musicVolume = static_cast<float>(sliderValue(kMusicVolume)) / slider;
  store.setInteger("Audio/MusicVolume", volumePercent(s.musicVolume));
  // Only the music needs its new volume passed on here, and only when there is a music manager.
  if (vsk::MusicManager* music = vsk::musicManager()) music->setVolume(s.musicVolume);
  updateVolumeLabels();
}

void cDialogUstawien::onUnitSkinChosen() {
  auto* list = gui().get<CDXUTListBox>(kUnitSkins, DXUT_CONTROL_LISTBOX);
  // A missing list counts as no selection, and the range check below turns both away before the
  // vector is indexed.
  const int row = list ? list->getSelectedIndex() : -1;
  if (row < 0 || row >= static_cast<int>(unitSkins_.size())) return;
  const std::wstring& name = unitSkins_[static_cast<size_t>(row)];
  vsk::sSettings& s = vsk::settings();
  // Choosing the skin already in use stops here, before the textures are loaded again.
  if (name == s.unitSkin) return;
  s.unitSkin = name;
  vsk::loadUnitSkin(name);
  vsk::settingsStore().setString("UnitsDisplay/Skin", name);
}

void cDialogUstawien::onMapSkinChosen() {
  auto* list = gui().get<CDXUTListBox>(kMapSkins, DXUT_CONTROL_LISTBOX);
  const int row = list ? list->getSelectedIndex() : -1;
  if (row < 0 || row >= static_cast<int>(mapSkins_.size())) return;
  const std::wstring& name = mapSkins_[static_cast<size_t>(row)];
  // Held until the method returns, so the skin change and the new preview pointers happen under
  // one lock.
  vsk::GameLockGuard lock("dialog_ustawien", "settings");
  vsk::sSettings& s = vsk::settings();
  if (name == s.mapSkin) return;
  s.mapSkin = name;
  vsk::loadMapSkin(name);
  vsk::settingsStore().setString("MapDisplay/Skin", name);
  const vsk::gfx::Texture* others = vsk::sharedTexture(vsk::texture_slot::kOthers).get();
  // The images still hold the pointer fetched before the load, so each gets the current texture.
  for (int id = kFirstPreview; id <= kLastPreview; ++id)
    if (auto* image = gui().get<CDXUTImage>(id, DXUT_CONTROL_IMAGE)) image->texture = others;
}

void cDialogUstawien::onBorderColourChosen() {
  auto* combo = gui().get<CDXUTComboBox>(kBorderColour, DXUT_CONTROL_COMBOBOX);
  if (!combo || combo->getSelectedIndex() < 0) return;
  // A negative value turns into a huge size_t, so the single comparison below catches both ends of
  // the range.
  const auto row = static_cast<size_t>(reinterpret_cast<std::intptr_t>(combo->getSelectedData()));
  if (row >= namedColours().size()) return;
  const std::uint32_t colour = namedColours()[row].colour;
  vsk::settings().borderColor = colour;
  cIniFile& store = vsk::settingsStore();
  // Stored channel by channel: 0xFFF5A52C becomes 255, 245, 165 and 44. As one number, a colour
  // with full alpha would not fit a signed 32-bit integer.
  store.setInteger("Border/ColorA", static_cast<int>((colour >> 24) & 0xFF));
  store.setInteger("Border/ColorR", static_cast<int>((colour >> 16) & 0xFF));
  store.setInteger("Border/ColorG", static_cast<int>((colour >> 8) & 0xFF));
  store.setInteger("Border/ColorB", static_cast<int>(colour & 0xFF));
  for (int id = kFirstPreview; id <= kLastPreview; ++id)
    if (auto* image = gui().get<CDXUTImage>(id, DXUT_CONTROL_IMAGE)) image->color = colour;
}

void cDialogUstawien::onOk() {
  vsk::GameHooks* game = vsk::currentGame();
  // The zoom of the running game wins when it is positive; otherwise the zoom from the settings is
  // saved again.
  vsk::saveMapZoom(game && game->mapZoom() > 0 ? game->mapZoom() : vsk::settings().zoomFactor);
  // The way out is chosen once, as a plain function pointer, so the restart message can run it
  // later without needing this dialog object.
  bool (*close)(cDialogTekstowyEx*) = gGra ? &cDialogUstawien::resumeAfterSettings : &cDialogUstawien::returnToMainMenu;
  if (!restartNeeded_) {
    close(nullptr);
    return;
  }
  // Cleared before the message opens, so a further OK would close the dialog without announcing
  // the restart twice.
  restartNeeded_ = false;
  // The settings dialog stays open beneath the message; leaving happens in the message's callback.
  vsk::pushDialog(new cDialogTekstowyEx(dialogText("you_must_restart_game"), dialogText("info_dialog"),
                                        kSettingsMessageBase, 0, 0, 0, 0, -1,
                                        [close](cDialogTekstowyEx& message) { return close(&message); }),
                  0);
}

// Used when no game is running. It ignores its argument, which is null when OK closes without a
// message.
bool cDialogUstawien::returnToMainMenu(cDialogTekstowyEx*) {
  vsk::popDialogs(1);
  vsk::setCurrentMenu(new cMainMenu());
  return true;
}

bool cDialogUstawien::resumeAfterSettings(cDialogTekstowyEx*) {
  vsk::popDialogs(1);
  // The dialog is off the stack by now; without a game there is nothing to recompute or resume.
  if (!gGra) return true;
  // The fog is reset first and visibility is worked out after it, so a range changed in the dialog
  // takes effect before play goes on.
  actions::resetFog(gGra->temp, false);
  if (cCountry* current = gGra->temp.currentCountry) current->recalculateUnitsVisibility();
  // Opened from the pause menu (its preferences screen), OK leads back to it.
  if (dynamic_cast<cSettingsMenu*>(vsk::currentMenu()))
    vsk::setCurrentMenu(new cPauseMenu());
  else
    gGra->resumeGame();
  return true;
}
