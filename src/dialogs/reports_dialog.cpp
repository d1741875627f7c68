/*
 * Shows a country's reports and statistics, chosen from a list of types and a list of countries.
 * The choice is held in type_ and country_. When the type changes, fillCountries runs next, since
 * the type decides which countries are listed and country_ may have to change, and buildPage comes
 * last. buildPage then either shows one text report at a time, picked by the slider, or fills a
 * table with optional sub-tabs. The two kinds of page swap their controls' visibility. Rows of
 * cities and commanders carry their object as row data, which lets a click centre the map on it.
 */
#include "dialogs/reports_dialog.h"

#include <algorithm>
#include <cwchar>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "core/format.h"
#include "core/gamedate.h"
#include "core/text.h"
#include "dialogs/small_dialogs.h"
#include "framework/dialog_stack.h"
#include "game/gra.h"
#include "game/temp.h"
#include "gui/edit_box.h"
#include "gui/list_box.h"
#include "gui/scroll_bar.h"
#include "gui/skin.h"
#include "gui/tab_frame.h"
#include "platform/presentation.h"
#include "units/fleet.h"
#include "units/unit.h"
#include "world/city.h"
#include "world/country/commander.h"
#include "world/country/country.h"
#include "world/country/country_stats.h"
#include "world/sea_graph.h"

// Numbers below 1000, negative ones included, are printed whole. One decimal is kept from 1000 to
// 9999 and from one to ten million, and it is rounded, so 9999 reads 10.0k. The other ranges cut
// the remainder off: 12900 reads 12k and 12900000 reads 12 mln.
std::wstring formatShortNumber(int n) {
  // The fractions are the single-precision values of 0.001 and 0.000001,
  // computed in double: 1250 shows as 1.3k.
  wchar_t text[64];
  if (n < 1000) std::swprintf(text, 64, L"%d", n);
  else if (n < 10000) std::swprintf(text, 64, L"%.1fk", n * 0.0010000000474974513);
  else if (n < 1000000) std::swprintf(text, 64, L"%dk", n / 1000);
  else if (n < 10000000) std::swprintf(text, 64, L"%.1f mln", n * 9.999999974752427e-07);
  else std::swprintf(text, 64, L"%d mln", n / 1000000);
  return text;
}

namespace {

constexpr int kReportsTitle = 811, kReportsTypeLabel = 814, kReportsCountryLabel = 816, kReportsDateLabel = 822;

// Ties a text key to a report type. The lists keep a pointer to the type member, so these rows
// have to be static and must not be copied into a temporary.
struct sReportsRow {
  const char* key;
  int type;
};

// Row data of list 815 points at the type of its entry.
constexpr sReportsRow kReportsStatistics[] = {
    {"reports_general_summary", 29}, {"reports_production", 22}, {"reports_units_upkeep", 26},
    {"reports_research", 23},        {"reports_convoys", 24},    {"victory_points", 30},
    {"reports_cities", 35},          {"reports_commanders", 36}, {"lost_naval_units", 34},
    {"unit_composition_losses", 38}, {"nuclear_strikes", 39},
};
// The first row is the page that opens when the Events tab is chosen. The types here must not also
// appear in the statistics table, as showType looks there first to decide the group.
constexpr sReportsRow kReportsEvents[] = {
    {"reports_raider_activity", 18},
    {"reports_destroyed_convoys", 37},
    {"reports_battles_at_seas", 20},
    {"reports_sea_zone_attacks", 16},
    {"reports_land_combat_(attack)", 0},
    {"reports_land_combat_(defence)", 1},
    {"reports_air_strikes", 8},
    {"reports_air_to_air_combat", 2},
    {"reports_air_to_air_combat_defender", 3},
    {"reports_shore_bombardment", 14},
    {"reports_failed_disembarks", 28},
    {"reports_strategic_bombardment", 12},
    {"reports_strategic_bombardment_losses", 13},
    {"reports_sieges", 21},
    {"reports_event_results", 25},
    {"reports_cheating", 31},
};

// The cells of a report that lists itself (a ship lost, a nuclear strike):
// its writer separates them with ';' alone, so a '|' in a name it holds is
// shown, not a separator.
std::vector<std::wstring> reportCells(std::wstring_view text) { return splitListColumns(text, L";"); }

// Gives an empty name when there is no game or no country with this ID, so callers need no check
// of their own.
std::wstring reportsCountryName(int id) {
  const cCountry* c = gGra ? gGra->getCountry(id) : nullptr;
  return c ? c->getLocalizedName() : std::wstring();
}

// The sub-tabs of each statistics page (none for the losses and the strikes).
std::vector<std::wstring> reportsSubTabs(int page) {
  // Collects text keys for the pages that have sub-tabs. A type without a case ends with no keys
  // and therefore no tabs. The order of the keys sets the tab numbers that the fill functions
  // receive.
  std::vector<const char*> keys;
  switch (page) {
    case cDialogStatystyk::kGeneralSummary:
      keys = {"scenario_settings_tab_stats_general", "scenario_settings_tab_stats_resources",
              "scenario_settings_tab_stats_units", "scenario_settings_tab_stats_technology"};
      break;
    case cDialogStatystyk::kVictoryPoints:
      keys = {"reports_victory_points_tab_alliances", "reports_victory_points_tab_countries"};
      break;
    case cDialogStatystyk::kNavalLosses: return {L"Naval units"};
    case cDialogStatystyk::kCities:
      keys = {"reports_cities_tab_controlled", "reports_cities_tab_owned", "reports_cities_tab_all"};
      break;
    case cDialogStatystyk::kCommanders:
      keys = {"reports_commanders_tab_land", "reports_commanders_tab_air", "reports_commanders_tab_naval"};
      break;
    default: break;
  }
  std::vector<std::wstring> texts;
  for (const char* k : keys) texts.push_back(dialogText(k));
  return texts;
}

// A report reads the date the HUD showed in its turn, in the HUD's form.
std::wstring reportDate(const sReport& r) {
  // The game decides how the date reads; without one the plain calendar date is used.
  return gGra ? gGra->shownDateText(r.turn, r.day, r.month, r.year) : cGameDate::textOf(r.day, r.month, r.year);
}

}  // namespace

// Decides between a table and a text report. This is not the same as being listed under
// Statistics: that table has eleven rows and only seven types are named here, so the rest are
// browsed as text reports. A new table page needs a case here and another in buildStatisticsPage.
bool cDialogStatystyk::isStatisticsPage(int type) {
  switch (type) {
    case kGeneralSummary:
    case kVictoryPoints:
    case kNavalLosses:
    case kCities:
    case kCommanders:
    case kCompositionLosses:
    case kNuclearStrikes: return true;
    default: return false;
  }
}

// Adds the controls, then opens the general summary of the current country. The fill functions
// look controls up by ID, so the controls have to be added before them.
cDialogStatystyk::cDialogStatystyk()
    : cDialog(kId, dialogRect(kId).x, dialogRect(kId).y, dialogRect(kId).w, dialogRect(kId).h) {
  addTitleStatic(gui(), kReportsTitle, dialogText("reports_title"));
  CDXUTTabFrame* typeTabs = nullptr;
  gui().addTabFrameAt(kTypeTabs, &typeTabs);
  gui().addStaticAt(kReportsTypeLabel, dialogText("reports_type"));
  gui().addListBoxAt(kTypes, 0);
  gui().addStaticAt(kReportsCountryLabel, dialogText("reports_country"));
  gui().addListBoxAt(kCountries, 0);
  gui().addMemoAt(kText, L"");
  gui().addStaticAt(kCount, L"");
  gui().addSliderAt(kSlider, 0, 0, 0);
  const auto icon = [&](int id, const GuiRect& source, const char* tooltip) {
    const sDialogRect r = dialogRect(id);
    CDXUTIcon* created = nullptr;
    gui().addIcon(id, source, r.x, r.y, r.w, r.h, 0, false, &created);
    if (created) created->setTooltip(dialogText(tooltip));
  };
  // The previous arrow starts at x 500: the columns left of it belong to the
  // list separators in the rows of its other two states.
  icon(kPrevious, GuiRect{500, 1914, 512, 1935}, "previous_report");
  icon(kNext, GuiRect{512, 1914, 529, 1935}, "next_report");
  addLabelledEditBox(&gui(), kDate, L"", dialogText("reports_date_hint"), kReportsDateLabel, dialogText("reports_date"));
  CDXUTTabFrame* pageTabs = nullptr;
  gui().addTabFrameAt(kPageTabs, &pageTabs);
  if (pageTabs)
    for (const std::wstring& t : reportsSubTabs(kGeneralSummary)) pageTabs->addTab(t, nullptr, 0, 0);
  gui().addListBoxAt(kPageList, 0);
  if (typeTabs) {
    typeTabs->addTab(dialogText("reports_main_type_tab_statistics"), nullptr, 0, 0);
    typeTabs->addTab(dialogText("reports_main_type_tab_events"), nullptr, 0, 0);
    typeTabs->setSelectedTab(0, false);
  }
  gui().addButtonAt(kExit, dialogText("reports_exit"), dialogText("reports_exit_hint"));
  fillReportTypes(0);
  // The first page is the general summary of the current country, its row
  // selected so that the list and the page agree.
  if (auto* types = gui().get<CDXUTListBox>(kTypes, DXUT_CONTROL_LISTBOX)) types->selectItem(0, false);
  // Both members are set before fillCountries, which filters by type_ and tries to keep country_
  // selected.
  type_ = kGeneralSummary;
  country_ = gGra ? gGra->temp.currentCountry : nullptr;
  fillCountries();
  buildPage(true);
}

// Lists one group of report types: group 0 is the statistics, any other number the events. It
// changes neither type_ nor the selection; that is left to the caller.
void cDialogStatystyk::fillReportTypes(int group) {
  auto* list = gui().get<CDXUTListBox>(kTypes, DXUT_CONTROL_LISTBOX);
  if (!list) return;
  list->removeAllItems();
  const auto add = [&](const auto& rows) {
    // The row data is the address of the type inside the static table, so it outlives the list's
    // rows. It is read back through a const pointer.
    for (const sReportsRow& row : rows) list->addItem(dialogText(row.key), const_cast<int*>(&row.type));
  };
  if (group == 0) add(kReportsStatistics);
  else add(kReportsEvents);
}

// Opens the page of a given type and brings the tab, the type list and the country list into line
// with it. A type missing from the statistics table counts as an event. If it is in neither table
// no row matches, but type_ is still set and its page built.
void cDialogStatystyk::showType(int type) {
  const bool statistics = std::any_of(std::begin(kReportsStatistics), std::end(kReportsStatistics),
                                      [&](const sReportsRow& r) { return r.type == type; });
  if (auto* tabs = gui().get<CDXUTTabFrame>(kTypeTabs, DXUT_CONTROL_TABFRAME)) tabs->setSelectedTab(statistics ? 0 : 1, false);
  fillReportTypes(statistics ? 0 : 1);
  if (auto* list = gui().get<CDXUTListBox>(kTypes, DXUT_CONTROL_LISTBOX))
    for (int r = 0; r < list->getSize(); ++r)
      if (*static_cast<const int*>(list->getItem(r)->data) == type) list->selectItem(r, false);
  type_ = type;
  fillCountries();
  buildPage(true);
}

// Refills the country list for the current type_ and settles country_. Inactive countries, dummies
// and those with negative political strength are left out.
void cDialogStatystyk::fillCountries() {
  auto* list = gui().get<CDXUTListBox>(kCountries, DXUT_CONTROL_LISTBOX);
  if (!list) return;
  list->removeAllItems();
  const cCountry* current = gGra ? gGra->temp.currentCountry : nullptr;
  std::vector<std::pair<std::wstring, cCountry*>> rows;
  if (gGra)
    for (cCountry* c : gGra->countries) {
      if (!c || !c->isActive || c->politicalStrength < 0 || c->isDummy()) continue;
      // Naval losses may be viewed for any listed country, the other pages just for the current
      // country and its allies. Without a current country those other pages list nobody.
      if (type_ != kNavalLosses && !(current && (c == current || current->isAlliedWith(c->id)))) continue;
      rows.emplace_back(c->getLocalizedName(), c);
    }
  // Sorts by the localized name. The stable sort leaves countries with equal names in the game's
  // order.
  std::stable_sort(rows.begin(), rows.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
  // The first row is the fallback, and the loop replaces it if the earlier country is still
  // listed. Going from an enemy's naval losses to the cities page thus moves to the first country
  // in the list.
  int selected = rows.empty() ? -1 : 0;
  for (size_t i = 0; i < rows.size(); ++i) {
    list->addRow({vsk::escapedText(rows[i].first)}, rows[i].second);
    if (rows[i].second == country_) selected = static_cast<int>(i);
  }
  if (selected >= 0) list->selectItem(selected, false);
  // An empty list makes country_ null, and the page builders below check for that.
  country_ = selected >= 0 ? rows[static_cast<size_t>(selected)].second : nullptr;
}

// Shows either the controls for stepping through reports or the sub-tabs and table, never both
// sets. A page without sub-tabs hides the tab frame again afterwards.
void cDialogStatystyk::setReportControlsVisible(bool visible) {
  for (int id : {kCount, kSlider, kReportsDateLabel, kDate, kText, kPrevious, kNext})
    if (CDXUTControl* c = gui().getControlById(id)) c->setVisible(visible);
  if (CDXUTControl* c = gui().getControlById(kPageTabs)) c->setVisible(!visible);
  if (CDXUTControl* c = gui().getControlById(kPageList)) c->setVisible(!visible);
}

// The reset flag matters for text reports alone: true jumps to the last report of the list, false
// keeps the slider's place.
void cDialogStatystyk::buildPage(bool reset) {
  if (isStatisticsPage(type_)) buildStatisticsPage();
  else buildReportPage(reset);
}

void cDialogStatystyk::buildReportPage(bool reset) {
  setReportControlsVisible(true);
  if (!country_) return;
  reports_.clear();
  // The matching reports are copied anew on each call, so the reference taken below is good until
  // the next build.
  if (gGra && gGra->reports) gGra->reports->copyFiltered(reports_, country_->id, type_);
  auto* slider = gui().get<CDXUTSlider>(kSlider, DXUT_CONTROL_SLIDER);
  auto* count = gui().get<CDXUTStatic>(kCount, DXUT_CONTROL_STATIC);
  auto* date = gui().get<CDXUTEditBox>(kDate, DXUT_CONTROL_EDITBOX);
  auto* text = gui().getControlById(kText) ? static_cast<CDXUTMemo*>(gui().getControlById(kText)) : nullptr;
  const int n = static_cast<int>(reports_.size());
  if (n == 0) {
    if (slider) {
      // With no reports the range shrinks to a single position and the slider is disabled, so no
      // old range is left behind.
      slider->setRange(0, 0);
      slider->setEnabled(false);
    }
    if (count) count->setText(dialogText("reports_count_no_reports"));
    if (date) date->setText(L"-");
    if (text) text->setText(L"");
    return;
  }
  if (slider) {
    slider->setEnabled(n > 1);
    // With 5 reports a reset gives the range 0 to 4 and the value 4, shown as report 5 of 5. When
    // the slider itself caused the call its value must stay, or it could not be moved.
    if (reset) {
      slider->setRange(0, n - 1);
      slider->setValue(n - 1);
    }
  }
  // The clamp keeps the index inside the fresh copy even if the slider's value does not fit it.
  // Without a slider the last report is shown.
  const int i = std::clamp(slider ? slider->getValue() : n - 1, 0, n - 1);
  const sReport& r = reports_[static_cast<size_t>(i)];
  if (count) count->setText(vsk::format(dialogText("reports_count"), i + 1, n));
  if (text) text->setText(r.text);
  // A column or row of -1 means that the report has no place on the map. Otherwise the map follows
  // as the user steps through the reports.
  if (r.column != -1 && r.row != -1) vsk::presentation().centerMapOnHex(r.column, r.row, false);
  if (date) date->setText(vsk::format(L"%s - turn %i", reportDate(r), r.turn));
}

// Fills the table for the current statistics type. The sub-tabs are prepared first, because the
// selected one decides the contents.
void cDialogStatystyk::buildStatisticsPage() {
  setReportControlsVisible(false);
  auto* tabs = gui().get<CDXUTTabFrame>(kPageTabs, DXUT_CONTROL_TABFRAME);
  const bool tabbed = type_ != kCompositionLosses && type_ != kNuclearStrikes;
  if (tabs) {
    if (!tabbed) {
      // The call at the top has just made the tab frame visible, so hiding it for these two pages
      // has to come after that call.
      tabs->setVisible(false);
      tabs->removeAllTabs();
    }
    // The tabs are rebuilt only when the page type changes. Rebuilding on each call would jump
    // back to the first tab, even while handling a click on another one, and would lose the tab
    // when the country changes.
    if (type_ != lastPage_) {
      tabs->removeAllTabs();
      for (const std::wstring& t : reportsSubTabs(type_)) tabs->addTab(t, nullptr, 0, 0);
      tabs->setSelectedTab(0, false);
      lastPage_ = type_;
    }
  }
  auto* list = gui().get<CDXUTListBox>(kPageList, DXUT_CONTROL_LISTBOX);
  // The fill functions use the list without checking it, and this return is what allows them to.
  if (!list) return;
  list->removeAllItems();
  // A page without tabs gets 0.
  const int tab = tabs && tabs->getNumTabs() > 0 ? tabs->getSelectedTab() : 0;
  switch (type_) {
    case kGeneralSummary: fillGeneralSummary(tab); break;
    case kVictoryPoints: fillVictoryPoints(tab); break;
    case kNavalLosses: fillNavalLosses(); break;
    case kCities: fillCities(tab); break;
    case kCommanders: fillCommanders(tab); break;
    case kCompositionLosses: fillCompositionLosses(); break;
    case kNuclearStrikes: fillNuclearStrikes(); break;
    default: break;
  }
}

// Takes the headings, widths and rows ready made from countryStatsPage, with the sub-tab as the
// page number.
void cDialogStatystyk::fillGeneralSummary(int tab) {
  auto* list = gui().get<CDXUTListBox>(kPageList, DXUT_CONTROL_LISTBOX);
  // The list is shared by all the pages, so each fill function sets the style itself; otherwise
  // tall rows from an earlier page would remain.
  list->setStyle(0);
  if (!country_) return;
  const sCountryStatsPage page = countryStatsPage(*country_, tab, true);
  list->setColumns(dialogText(page.columnsKey), page.widths);
  for (const sCountryStatsRow& row : page.rows) list->addRow(countryStatsRowTexts(row), nullptr);
}

// Tab 0 adds up the three alliances, and the other tab lists the countries. Neither depends on the
// country selected in the dialog.
void cDialogStatystyk::fillVictoryPoints(int tab) {
  auto* list = gui().get<CDXUTListBox>(kPageList, DXUT_CONTROL_LISTBOX);
  list->setStyle(0);
  if (!gGra) return;
  if (tab == 0) {
    list->setColumns(dialogText("reports_victory_points_alliances_columns"), {50, 50});
    list->setColumnSortTypes({1, 3});
    const char* const names[] = {"allies2", "axis2", "comintern2"};
    // Alliance numbers start at 1 while the names start at 0, so alliance 2 reads names[1].
    for (int a = 1; a <= 3; ++a)
      list->addItem(vsk::format(L"%s|%d", dialogText(names[a - 1]), gGra->countAllianceVictoryPoints(a)), nullptr);
    return;
  }
  list->setColumns(dialogText("reports_victory_points_countries_columns"), {50, 30, 20});
  list->setColumnSortTypes({1, 1, 3});
  // The country whose ID equals the number of countries is left out.
  const int last = static_cast<int>(gGra->countries.size());
  for (const cCountry* c : gGra->countries) {
    // Skips empty slots, inactive countries and those with special flags.
    if (!c || !c->isActive || c->specialFlags != 0 || c->id == last) continue;
    std::wstring alliance;
    c->getAllianceText(alliance, true);
    list->addRow({vsk::escapedText(c->getLocalizedName()), alliance, std::to_wstring(gGra->countCountryVictoryPoints(c->id))},
                 nullptr);
  }
}

void cDialogStatystyk::fillNavalLosses() {
  auto* list = gui().get<CDXUTListBox>(kPageList, DXUT_CONTROL_LISTBOX);
  list->setStyle(CDXUTListBox::TALLROWS);
  list->setColumns(dialogText("reports_killed_units_naval_columns"), {30, 24, 24, 22});
  // The copy is shared with the text report pages, so it is emptied even when the return below
  // leaves the table blank.
  reports_.clear();
  if (!country_ || !gGra || !gGra->reports) return;
  gGra->reports->copyFiltered(reports_, country_->id, type_);
  for (const sReport& r : reports_) {
    std::vector<std::wstring> cells = reportCells(r.text);
    // The report's own text supplies the first cells, and the date is added as the last. It takes
    // two lines, which is why this page uses tall rows.
    cells.push_back(vsk::format(L"%s\nTurn %i", reportDate(r), r.turn));
    list->addRow(std::move(cells), nullptr);
  }
}

// Lists cities by controller on tab 0, by owner on tab 1, and all of them on tab 2. The last tab
// does not need a selected country.
void cDialogStatystyk::fillCities(int tab) {
  auto* list = gui().get<CDXUTListBox>(kPageList, DXUT_CONTROL_LISTBOX);
  static constexpr const char* kHeaders[] = {"reports_cities_tab_controlled_columns", "reports_cities_tab_owned_columns",
                                             "reports_cities_tab_all_columns"};
  const int t = std::clamp(tab, 0, 2);
  list->setStyle(t == 2 ? static_cast<unsigned>(CDXUTListBox::TALLROWS) : 0u);
  list->setColumns(dialogText(kHeaders[t]), {20, 20, 18, 5, 7, 8, 12, 10});
  list->setColumnSortTypes({1, 1, 1, 3, 5, 3, 3, 7});
  if (!gGra || (t < 2 && !country_)) return;
  // Names are gathered once by country ID rather than looked up for each city. IDs start at 1,
  // hence the extra element, and slot 0 stays empty.
  std::vector<std::wstring> names(gGra->countries.size() + 1);
  for (size_t i = 1; i < names.size(); ++i) names[i] = reportsCountryName(static_cast<int>(i));
  // An ID outside the known range, such as 0, gives an empty name instead of reading past the
  // vector.
  const auto nameOf = [&](int id) { return id >= 1 && id < static_cast<int>(names.size()) ? names[static_cast<size_t>(id)] : std::wstring(); };
  for (cCity* city : gGra->cities) {
    if (!city) continue;
    const int controller = city->getControllerId();
    const int owner = city->getOwnerId();
    // country_ is read here only on the first two tabs, for which the return above has ruled out
    // null.
    if (t == 0 && controller != country_->id) continue;
    if (t == 1 && owner != country_->id) continue;
    // Supply is stored by country ID minus 1, so controller 3 reads element 2. A city whose
    // controller is outside the range shows 0.
    const int supplyForController =
        controller >= 1 && controller <= static_cast<int>(city->supplyByCountry.size())
            ? city->supplyByCountry[static_cast<size_t>(controller - 1)]
            : 0;
    // Names from the scenario keep their ';' in their own columns; the tall
    // rows of all cities show the owner over the controller.
    const std::wstring countries =
        t == 2 ? vsk::escapedText(nameOf(owner)) + L"\n" + vsk::escapedText(nameOf(controller))
               : vsk::escapedText(nameOf(t == 0 ? owner : controller));
    // On the first two tabs the second cell shows the other side of the relation: the owner of a
    // controlled city, the controller of an owned one. The city itself is the row data that
    // centreOnPageRow reads.
    list->addRow({vsk::escapedText(city->name), countries, vsk::escapedText(city->getTypeText()),
                  std::to_wstring(city->victoryPoints), vsk::shownPoints(city->productionPoints),
                  std::to_wstring(supplyForController), std::to_wstring(city->supply),
                  vsk::format(L"(%d, %d)", city->x, city->y)},
                 city);
  }
}

// The tab number is compared directly with the commander's kind, so the tabs have to stay in the
// order land, air, naval.
void cDialogStatystyk::fillCommanders(int tab) {
  auto* list = gui().get<CDXUTListBox>(kPageList, DXUT_CONTROL_LISTBOX);
  static constexpr const char* kHeaders[] = {"reports_commanders_tab_land_columns", "reports_commanders_tab_air_columns",
                                             "reports_commanders_tab_naval_columns"};
  const int kind = std::clamp(tab, 0, 2);
  list->setStyle(0);
  list->setColumns(dialogText(kHeaders[kind]), {25, 10, 10, 55});
  list->setColumnSortTypes({1, 3, 3, 1});
  if (!gGra || !country_) return;
  for (cCommander* c : gGra->commanders) {
    if (!c || c->countryId != country_->id || c->kind != kind) continue;
    // Stays empty for a commander who is neither at headquarters nor on the way there and has no
    // unit.
    std::wstring state;
    if (c->state == cCommander::kNotAssigned) state = dialogText("commander_status_in_hq");
    else if (c->state == cCommander::kOnWayToHQ) state = dialogText("commander_status_heading_to_hq");
    else if (c->unit) state = vsk::escapedText(c->unit->name);
    list->addRow({vsk::escapedText(c->name), std::to_wstring(c->skill), std::to_wstring(c->experience), state}, c);
  }
}

void cDialogStatystyk::fillCompositionLosses() {
  auto* list = gui().get<CDXUTListBox>(kPageList, DXUT_CONTROL_LISTBOX);
  list->setStyle(CDXUTListBox::TALLROWS);
  list->setColumns(dialogText("reports_composition_losses_country|Men|Tanks|Guns|AFV|Planes"), {20, 16, 16, 16, 16, 16});
  if (!gGra || !country_) return;
  const cRelations& relations = gGra->relations;
  const int self = country_->id;
  // IDs index the table of relations from 1, so both countries are checked against its size before
  // their counters are fetched.
  if (self < 1 || self > relations.count()) return;
  for (const cCountry* other : gGra->countries) {
    if (!other || other == country_ || other->id < 1 || other->id > relations.count()) continue;
    // The counters are kept for each direction, so each pair of countries is read both ways round.
    const std::int32_t* a = relations.getLossCounters(self, other->id);
    const std::int32_t* b = relations.getLossCounters(other->id, self);
    const auto empty = [](const std::int32_t* v) { return std::all_of(v, v + 5, [](std::int32_t x) { return x == 0; }); };
    // A country is left out only if all ten counters are zero; one loss on either side is enough
    // for a row.
    if (empty(a) && empty(b)) continue;
    std::vector<std::wstring> row = {vsk::escapedText(other->getLocalizedName())};
    // Each cell joins the two directions, the selected country's counter first: 1250 and 800 read
    // 1.3k/800.
    for (int k = 0; k < 5; ++k) row.push_back(formatShortNumber(a[k]) + L"/" + formatShortNumber(b[k]));
    list->addRow(std::move(row), nullptr);
  }
}

// Lists the strikes of the whole game, whichever country is selected, from a local copy that
// leaves reports_ alone.
void cDialogStatystyk::fillNuclearStrikes() {
  auto* list = gui().get<CDXUTListBox>(kPageList, DXUT_CONTROL_LISTBOX);
  list->setStyle(CDXUTListBox::TALLROWS);
  list->setColumns(dialogText("reports_nuclear_strikes_columns"), {18, 14, 12, 8, 48});
  if (!gGra || !gGra->reports) return;
  std::vector<sReport> all;
  gGra->reports->copyAll(all);
  for (const sReport& r : all)
    if (r.type == sReport::kNuclearBombardment) list->addRow(reportCells(r.text), nullptr);
}

// Centres the map on the object behind the selected table row. Rows without data, as on the pages
// other than cities and commanders, do nothing.
void cDialogStatystyk::centreOnPageRow() {
  const auto* list = gui().get<CDXUTListBox>(kPageList, DXUT_CONTROL_LISTBOX);
  void* data = list ? list->getSelectedData() : nullptr;
  if (!data || !gGra) return;
  // The data pointer has no type of its own, and type_ says what it points to. The table must
  // therefore be refilled whenever type_ changes, or the cast would be wrong.
  if (type_ == kCities) {
    const auto* city = static_cast<const cCity*>(data);
    vsk::presentation().centerMapOnHex(city->x, city->y, false);
    return;
  }
  if (type_ != kCommanders) return;
  const auto* c = static_cast<const cCommander*>(data);
  // A commander at headquarters or on the way there has no place to show.
  if (c->state != cCommander::kAssigned || !c->unit) return;
  // A ship is located by its fleet's sea node, not by the hex fields used for other units. If it
  // has no fleet or node the map stays where it is.
  if (const auto* ship = dynamic_cast<const cJednostkaMorska*>(c->unit)) {
    const sWezelGrafuMorz* node = ship->fleet ? ship->fleet->getSeaNode() : nullptr;
    if (node) vsk::presentation().centerMapOnHex(node->mainX, node->mainY, false);
    return;
  }
  vsk::presentation().centerMapOnHex(c->unit->hexX, c->unit->hexY, false);
}

void cDialogStatystyk::onGUIEvent(int, int controlId, void*) {
  auto* slider = gui().get<CDXUTSlider>(kSlider, DXUT_CONTROL_SLIDER);
  switch (controlId) {
    case kTypeTabs: {
      // A group opens on its first row, its page shown: never on the page
      // of the other group's row.
      const auto* tabs = gui().get<CDXUTTabFrame>(kTypeTabs, DXUT_CONTROL_TABFRAME);
      const bool events = tabs && tabs->getSelectedTab() == 1;
      showType(events ? kReportsEvents[0].type : kReportsStatistics[0].type);
      return;
    }
    case kTypes: {
      const auto* list = gui().get<CDXUTListBox>(kTypes, DXUT_CONTROL_LISTBOX);
      const auto* type = list ? static_cast<const int*>(list->getSelectedData()) : nullptr;
      if (!type) return;
      type_ = *type;
      // The type is already set here, as the country filter depends on it.
      fillCountries();
      buildPage(true);
      return;
    }
    case kCountries: {
      const auto* list = gui().get<CDXUTListBox>(kCountries, DXUT_CONTROL_LISTBOX);
      auto* country = list ? static_cast<cCountry*>(list->getSelectedData()) : nullptr;
      if (!country) return;
      country_ = country;
      // A new country has its own set of reports, so the slider's range is reset and its last
      // report is shown.
      buildPage(true);
      return;
    }
    case kSlider:
    // No reset here: the slider's new value or the tab just clicked is what the page has to show.
    case kPageTabs: buildPage(false); return;
    case kPageList: centreOnPageRow(); return;
    case kExit: vsk::popDialogs(1); return;
    case kPrevious:
    case kNext:
      if (slider) {
        int low = 0, high = 0;
        slider->getRange(low, high);
        // Moves one report back or forward and stops at the ends: Previous at 0 stays at 0. The
        // value is set before buildPage, which reads the slider to choose the report.
        slider->setValue(std::clamp(slider->getValue() + (controlId == kNext ? 1 : -1), low, high));
      }
      buildPage(false);
      return;
    default: return;
  }
}

void cDialogStatystyk::onKey(unsigned vk, bool down, bool) {
  // Enter and Esc both close the window, by way of the Exit button.
  if (down && (vk == 13 || vk == 27)) clickButton(kExit);
}
