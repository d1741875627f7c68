#pragma once
// The reports and statistics window: the turn reports the game collected for
// a country, one at a time, and statistics pages built from the running game
// (country figures, victory points, cities, commanders, naval losses,
// composition losses, nuclear strikes). It only reads the game, except that
// choosing a report, a city or a commander centres the map on it.
#include <string>
#include <vector>

#include "dialogs/dialog.h"
#include "game/reports.h"

class cCountry;

// A count in few characters: 999, 1.3k, 10k, 999k, 1.0 mln, 12 mln; counts
// below 1000 (negative ones too) as they are.
std::wstring formatShortNumber(int n);

class cDialogStatystyk : public cDialog {
 public:
  static constexpr int kId = 810;
  static constexpr int kTypeTabs = 813;
  static constexpr int kTypes = 815;
  static constexpr int kCountries = 817;
  static constexpr int kCount = 818;
  static constexpr int kSlider = 819;
  static constexpr int kPageTabs = 820;
  static constexpr int kPageList = 821;
  static constexpr int kDate = 823;
  static constexpr int kText = 824;
  static constexpr int kExit = 826;
  static constexpr int kPrevious = 827;
  static constexpr int kNext = 828;

  // The statistics pages; every other type shows the turn reports of that
  // type one at a time.
  enum Page : int {
    kGeneralSummary = 29,
    kVictoryPoints = 30,
    kNavalLosses = 34,
    kCities = 35,
    kCommanders = 36,
    kCompositionLosses = 38,
    kNuclearStrikes = 39,
  };
  static bool isStatisticsPage(int type);

  // Opens on the first row of the statistics group (the general summary)
  // for the current country.
  cDialogStatystyk();
  void onGUIEvent(int event, int controlId, void* control) override;
  void onKey(unsigned vk, bool down, bool alt) override;

  // List 815 with the rows of group 0 (statistics) or 1 (events); no row
  // selected.
  void fillReportTypes(int group);
  // List 817: the active, non-dummy countries with a political strength of
  // 0 or more; for every page but the naval losses only the current country
  // and its allies. Sorted by name; the selected country stays selected when
  // it is listed, else the first row becomes the selected country.
  void fillCountries();
  // Rebuilds the page of the selected type for the selected country; with
  // `reset` a report page opens on the last report.
  void buildPage(bool reset);

  // Shows a type as choosing its row does: its group's tab and row
  // selected, the countries refilled, the page built from the last report.
  void showType(int type);

  int selectedType() const { return type_; }
  cCountry* selectedCountry() const { return country_; }
  const std::vector<sReport>& shownReports() const { return reports_; }

 private:
  void buildReportPage(bool reset);
  void buildStatisticsPage();
  void setReportControlsVisible(bool visible);
  void fillGeneralSummary(int tab);
  void fillVictoryPoints(int tab);
  void fillNavalLosses();
  void fillCities(int tab);
  void fillCommanders(int tab);
  void fillCompositionLosses();
  void fillNuclearStrikes();
  void centreOnPageRow();

  std::vector<sReport> reports_;
  cCountry* country_ = nullptr;  // not owned
  int type_ = kGeneralSummary;
  int lastPage_ = -1;
};
