// The statistics pages of a country, which the reports window and the
// scenario settings both list. Without a loaded text base a key's text is
// the key itself.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/world_picture.h"
#include "world/country/country.h"
#include "world/country/country_stats.h"

using vsk::test::WorldPicture;

namespace {

// A row may have a null key, as on the units page, and building a std::string from a null pointer
// is undefined, so such a row is listed as "-".
std::vector<std::string> statsKeys(const sCountryStatsPage& page) {
  std::vector<std::string> keys;
  for (const sCountryStatsRow& row : page.rows) keys.push_back(row.key ? row.key : "-");
  return keys;
}

TEST(CountryStats, TheGeneralPageWithAndWithoutTheDoctrineRow) {
  WorldPicture w({{.alliance = 0}, {.alliance = 1}});
  cCountry& neutral = w.country(1);
  neutral.allianceEntry = 40;
  neutral.techLevel[kTechDoctrine] = 5;  // the last level: no months left
  const std::vector<std::string> settingsKeys = {"country_stats_alliance_entry",
                                                 "country_stats_political_orientation",
                                                 "country_stats_zone_of_influence",
                                                 "country_stats_political_strength",
                                                 "country_stats_social_unrest",
                                                 "country_stats_war_economy",
                                                 "country_stats_land_warfare_doctrine_level",
                                                 "country_stats_nuclear_bombs"};
  std::vector<std::string> reportsKeys = settingsKeys;
  // The months row goes in front of the last entry, at index 7: doctrine level stays at 6 and
  // nuclear bombs moves to 8. The rows[7] check below relies on that place.
  reportsKeys.insert(reportsKeys.end() - 1, "country_stats_months_to_reach_new_doctrine_level");

  const sCountryStatsPage settings = countryStatsPage(neutral, kStatsGeneral, false);
  EXPECT_EQ(std::string(settings.columnsKey), "scenario_settings_country_stats_general_columns");
  EXPECT_EQ(settings.widths, (std::vector<int>{50, 50}));
  EXPECT_EQ(statsKeys(settings), settingsKeys);
  // The row's texts are the key's text followed by the cells, so an entry value of 40 gives two
  // strings, the second with its percent sign.
  EXPECT_EQ(countryStatsRowTexts(settings.rows[0]), (std::vector<std::wstring>{L"country_stats_alliance_entry", L"40%"}));
  EXPECT_EQ(countryStatsRowTexts(settings.rows[6]),
            (std::vector<std::wstring>{L"country_stats_land_warfare_doctrine_level", L"5"}));

  const sCountryStatsPage reports = countryStatsPage(neutral, kStatsGeneral, true);
  EXPECT_EQ(statsKeys(reports), reportsKeys);
  // At level 5 there is no next level to count down to, so the cell reads "max" in place of a
  // number of months.
  EXPECT_EQ(reports.rows[7].cells, std::vector<std::wstring>{L"max"});

  // Country 2 has alliance code 1, so the same first slot carries a different key than it did for
  // the neutral country.
  EXPECT_EQ(statsKeys(countryStatsPage(w.country(2), kStatsGeneral, false))[0], "country_stats_alliance")
      << "a member shows its alliance instead of its entry";
}

TEST(CountryStats, TheResourcesUnitsAndTechnologyPages) {
  WorldPicture w({{.alliance = 1}});
  cCountry& c = w.country(1);
  c.productionPoints = 123.4;
  c.techLevel[kTechNavy] = 3;
  const sCountryStatsPage resources = countryStatsPage(c, kStatsResources, true);
  EXPECT_EQ(statsKeys(resources),
            (std::vector<std::string>{"country_stats_production_points", "country_stats_diplomacy_points",
                                      "country_stats_strategic_movement_points",
                                      "country_stats_sea_transport_points",
                                      "country_stats_amphibious_invasion_points"}));
  // 123.4 points are shown without their fraction.
  EXPECT_EQ(resources.rows[0].cells, std::vector<std::wstring>{L"123"});

  const sCountryStatsPage units = countryStatsPage(c, kStatsUnits, true);
  EXPECT_EQ(units.widths, (std::vector<int>{60, 20, 20}));
  // 7 land, 3 air and 6 naval types make 16 rows. This is an ASSERT because indexing rows[0] of an
  // empty page would be undefined.
  ASSERT_EQ(units.rows.size(), 16u) << "land 0..6, air 20..22, naval 40..45";
  EXPECT_EQ(units.rows[0].key, nullptr);
  EXPECT_EQ(countryStatsRowTexts(units.rows[0]), units.rows[0].cells) << "the cells are the whole row";
  // A type's name from a saved game's unit names keeps its separators in its
  // own cell, its control characters escaped.
  c.setUnitTypeName(0, L"Volks;grenadier|\n");
  // The row is copied because the page is a temporary that ends with this statement; a reference
  // to its rows[0] would dangle.
  const sCountryStatsRow named = countryStatsPage(c, kStatsUnits, true).rows[0];
  ASSERT_EQ(named.cells.size(), 3u);
  EXPECT_EQ(named.cells[0], L"Volks;grenadier|\\n");

  // Page 9 shows the technology page too, so a number that names no other page falls back to it
  // instead of giving an empty page. The int{} gives both list elements one type, which the loop's
  // initializer list needs.
  for (int page : {int{kStatsTechnology}, 9}) {
    const sCountryStatsPage technology = countryStatsPage(c, page, false);
    EXPECT_EQ(std::string(technology.columnsKey), "scenario_settings_country_stats_technology_columns") << page;
    ASSERT_EQ(technology.rows.size(), 6u);
    // Row 4 reads the level stored under kTechNavy, the 3 set at the top.
    EXPECT_EQ(countryStatsRowTexts(technology.rows[4]),
              (std::vector<std::wstring>{L"country_stats_technology_warships", L"3"}));
  }
}

}  // namespace
