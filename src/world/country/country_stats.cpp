/*
 * Turns one country's figures into a page of display text: a key for the column titles, the column
 * widths, and rows made of a label key plus finished cells. countryStatsPage picks the page, sets
 * its titles and widths, then hands the row list to one of the fill functions, which append to it
 * and change nothing in the country. Labels stay as keys until countryStatsRowTexts looks them up,
 * while the cells are formatted at once, so a page is a snapshot that does not follow later
 * changes.
 */
#include "world/country/country_stats.h"

#include <string>
#include <vector>

#include "core/format.h"
#include "core/text.h"
#include "core/textbase.h"
#include "world/country/country.h"

namespace {

// The unit types of the units page, in type order (sUnitTypeCounts::typeOrder).
constexpr int kStatsUnitTypes[16] = {0, 1, 2, 3, 4, 5, 6, 20, 21, 22, 40, 41, 42, 43, 44, 45};

void fillGeneral(const cCountry& c, bool withDoctrineMonths, std::vector<sCountryStatsRow>& rows) {
  std::wstring t;
  // Both branches add one row, so the rows below keep their places whether or not the country is
  // in an alliance. An entry of 45 shows as "45%".
  if (c.isInAnyAlliance()) {
    c.getAllianceText(t, true);
    rows.push_back({"country_stats_alliance", {t}});
  } else {
    rows.push_back({"country_stats_alliance_entry", {vsk::format(L"%i%%", c.allianceEntry)}});
  }
  c.getOrientationText(t, true);
  rows.push_back({"country_stats_political_orientation", {t}});
  c.getZoneOfInfluenceText(t, true);
  rows.push_back({"country_stats_zone_of_influence", {t}});
  rows.push_back({"country_stats_political_strength", {vsk::format(L"%i", c.politicalStrength)}});
  rows.push_back({"country_stats_social_unrest", {vsk::format(L"%.0f%%", c.socialUnrest)}});
  rows.push_back({"country_stats_war_economy", {vsk::format(L"%.0f%%", c.warEconomy)}});
  rows.push_back({"country_stats_land_warfare_doctrine_level", {vsk::format(L"%i", c.techLevel[kTechDoctrine])}});
  if (withDoctrineMonths) {
    const int months = c.getMonthsToNextDoctrineLevel();
    // The value -1 means there is no further level to wait for and is shown as the word for "max"
    // instead of a number.
    rows.push_back({"country_stats_months_to_reach_new_doctrine_level",
                    {months == -1 ? std::wstring(textBase().getText("max")) : vsk::format(L"%i", months)}});
  }
  rows.push_back({"country_stats_nuclear_bombs", {vsk::format(L"%i", c.nuclearBombs)}});
}

void fillResources(const cCountry& c, std::vector<sCountryStatsRow>& rows) {
  rows.push_back({"country_stats_production_points", {vsk::format(L"%.0f", c.productionPoints)}});
  const wchar_t* points = textBase().getText("country_stats_diplomacy_points_value");
  // The format string itself comes from the text base, so the text in each language must fit these
  // two arguments.
  rows.push_back({"country_stats_diplomacy_points", {vsk::format(points, c.diplomaticPoints, c.dpGrowthPerMonth)}});
  rows.push_back({"country_stats_strategic_movement_points", {vsk::format(L"%i", c.strategicMovePoints)}});
  rows.push_back({"country_stats_sea_transport_points", {vsk::format(L"%i", c.transportPoints)}});
  rows.push_back({"country_stats_amphibious_invasion_points", {vsk::format(L"%i", c.amphibiousPoints)}});
}

void fillUnits(const cCountry& c, std::vector<sCountryStatsRow>& rows) {
  sUnitTypeCounts counts;
  // Column 0 counts units in play, those aboard ships included, and column 1 those in the reserve
  // pools; the cells below follow that order.
  c.countUnitsByType(counts);
  // A type's name may come from a saved game's unit names: shown escaped, in
  // its own cell.
  for (int i = 0; i < 16; ++i)
    rows.push_back({nullptr,
                    {vsk::escapedText(c.getUnitTypeName(kStatsUnitTypes[i])), std::to_wstring(counts.typeOrder[i][0]),
                     std::to_wstring(counts.typeOrder[i][1])}});
}

void fillTechnology(const cCountry& c, std::vector<sCountryStatsRow>& rows) {
  static constexpr const char* kKeys[] = {
      "country_stats_technology_artillery",  "country_stats_technology_tanks",
      "country_stats_technology_aircrafts",  "country_stats_technology_submarines",
      "country_stats_technology_warships",   "country_stats_technology_nuclear_bomb"};
  // Runs parallel to kKeys: entry i here is the tech track shown under label i. A new track needs
  // an entry in both arrays and a higher loop bound below.
  static constexpr int kTracks[] = {kTechArtillery, kTechTanks, kTechAircraft,
                                    kTechSubmarines, kTechNavy, kTechNuclear};
  for (int i = 0; i < 6; ++i) rows.push_back({kKeys[i], {vsk::format(L"%i", c.techLevel[kTracks[i]])}});
}

}  // namespace

sCountryStatsPage countryStatsPage(const cCountry& country, int page, bool withDoctrineMonths) {
  sCountryStatsPage out;
  switch (page) {
    case kStatsGeneral:
      // The assignment replaces the whole page, rows included, so the fill call has to come after
      // it.
      out = {"scenario_settings_country_stats_general_columns", {50, 50}, {}};
      fillGeneral(country, withDoctrineMonths, out.rows);
      break;
    case kStatsResources:
      out = {"scenario_settings_country_stats_resources_columns", {50, 50}, {}};
      fillResources(country, out.rows);
      break;
    case kStatsUnits:
      out = {"scenario_settings_country_stats_units_columns", {60, 20, 20}, {}};
      fillUnits(country, out.rows);
      break;
    default:
      out = {"scenario_settings_country_stats_technology_columns", {50, 50}, {}};
      fillTechnology(country, out.rows);
      break;
  }
  return out;
}

std::vector<std::wstring> countryStatsRowTexts(const sCountryStatsRow& row) {
  // Unit rows carry their name as the first cell, so there is no label to look up.
  if (!row.key) return row.cells;
  std::vector<std::wstring> texts = {textBase().getText(row.key)};
  texts.insert(texts.end(), row.cells.begin(), row.cells.end());
  return texts;
}
