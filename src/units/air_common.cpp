/*
 * Gives the air operations one route to the game for rules, floating texts, turn reports and
 * report wording. Game state is looked up through the world or unit host at each call, so without
 * a host the text and report helpers do nothing. The wording helpers build on each other: a loss
 * line or side heading takes its pattern from the text base and its country from countryName.
 */
#include "units/air_common.h"

#include <algorithm>

#include "core/format.h"
#include "core/numbers.h"
#include "core/textbase.h"
#include "platform/presentation.h"
#include "rules/consts.h"
#include "units/unit.h"
#include "units/unit_host.h"
#include "world/country/country.h"
#include "world/turn_report.h"
#include "world/world_host.h"

namespace air_common {

const cConsts& globalRules() {
  if (cWorldHost* host = worldHost())
    if (const cConsts* rules = host->getGlobalRules()) return *rules;
  // Static, so the returned reference stays valid after the call.
  static const cConsts zeros;
  return zeros;
}

void flyText(std::string_view appearance, std::wstring_view text, const cUnit* unit, int column, int row, float delayMs) {
  cUnitHost* host = unitHost();
  if (!host) return;
  // Widens char by char without decoding, so appearance names must be plain ASCII.
  const std::wstring look(appearance.begin(), appearance.end());
  host->addFlyingText(look, text, unit, column, row, delayMs);
}

void waitForTexts() {
  if (cUnitHost* host = unitHost()) host->waitForFlyingTexts(false);
}

void waitForTextsIfAdded() {
  if (cUnitHost* host = unitHost()) host->waitForFlyingTexts(true);
}

void addReport(int type, int country, const std::wstring& text, int column, int row, int parameter) {
  cUnitHost* host = unitHost();
  if (!host) return;
  sReport report;
  report.type = type;
  report.country = country;
  report.text = text;
  report.column = column;
  report.row = row;
  report.parameter = parameter;
  host->keepReport(report);
}

std::wstring countryName(int countryId) {
  const cCountry* c = countryById(countryId);
  return c ? c->getLocalizedName() : std::wstring();
}

void playSoundIfVisible(const cUnit& unit, int sound) {
  if (unit.isVisible()) vsk::presentation().playSound(sound);
}

std::wstring text(const char* key) { return textBase().getText(key); }

float standing(cUnit& unit) {
  // Ships are tested first, so hit points decide for them; a ship at -3 counts as 0.
  if (const auto* ship = dynamic_cast<const cJednostkaMorska*>(&unit)) return static_cast<float>(std::max(0, ship->hp.get()));
  if (auto* fighting = dynamic_cast<cJednostka*>(&unit)) return std::max(0.0f, fighting->getStrengthValue());
  return 0.0f;
}

std::wstring lossLine(const std::wstring& name, int countryId, float loss, bool ship) {
  // Hit points are reported as an integer, while combat value below keeps its fraction.
  if (ship)
    return vsk::format(text("report_unit_loses_hp"), name, countryName(countryId), vsk::truncateToInt(loss)) + L"\n";
  return vsk::format(text("report_unit_loses_combat_value"), name, countryName(countryId), static_cast<double>(loss)) +
         L"\n";
}

std::wstring lossLine(const cUnit& unit, float loss) {
  return lossLine(unit.name, unit.countryId, loss, dynamic_cast<const cJednostkaMorska*>(&unit) != nullptr);
}

std::wstring attackingSide(int countryId) { return vsk::format(text("report_side_attacking"), countryName(countryId)); }

std::wstring defendingSide(int countryId) { return vsk::format(text("report_side_defending"), countryName(countryId)); }

std::wstring defendingSides(const std::vector<int>& countryIds) {
  std::wstring names;
  for (int id : countryIds) {
    // The separator goes before every name but the first: three countries give "A, B, C".
    if (!names.empty()) names += L", ";
    names += countryName(id);
  }
  return vsk::format(text("report_side_defending"), names);
}

StrikeWatch::StrikeWatch(cUnit& attacker, int x, int y, const sCombatResultInfo& result)
    : probe_(unitHost() ? unitHost()->landBattleProbe : nullptr), result_(result) {
  // The probe is fetched once, so start and end reach the same one; it must outlive this object.
  if (probe_) probe_->strikeBegins(attacker, x, y);
}

StrikeWatch::~StrikeWatch() {
  // The result is held by reference and passed on here, so it carries what the strike filled in,
  // even after an early return. It must outlive the watch.
  if (probe_) probe_->strikeEnded(result_);
}

}  // namespace air_common
