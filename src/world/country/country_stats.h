#pragma once
// The statistics of one country in four pages (general, resources, units,
// technology), as the reports window and the scenario settings list them.
#include <string>
#include <vector>

class cCountry;

struct sCountryStatsRow {
  // The text key of the first cell; null on the units page, whose cells are
  // all in `cells`.
  const char* key = nullptr;
  std::vector<std::wstring> cells;  // the other cells, each as shown
};

struct sCountryStatsPage {
  const char* columnsKey = nullptr;  // the text key of the column titles
  std::vector<int> widths;
  std::vector<sCountryStatsRow> rows;
};

enum eCountryStatsPage : int { kStatsGeneral = 0, kStatsResources = 1, kStatsUnits = 2, kStatsTechnology = 3 };

// The page (any other number is the technology page). With
// `withDoctrineMonths` the general page also gives the months to the next
// doctrine level (the reports window; the scenario settings leave it out).
sCountryStatsPage countryStatsPage(const cCountry& country, int page, bool withDoctrineMonths);
// The row's cells as a list box shows them: the key's text, then the cells.
std::vector<std::wstring> countryStatsRowTexts(const sCountryStatsRow& row);
