#include "units/air_common.h"

#include "core/textbase.h"
#include "game/flying_texts.h"
#include "game/gra.h"
#include "game/reports.h"
#include "platform/presentation.h"
#include "rules/consts.h"
#include "units/unit.h"
#include "world/country/country.h"
#include "world/world_host.h"

namespace air_common {

const cConsts& globalRules() {
  if (cWorldHost* host = worldHost())
    if (const cConsts* rules = host->getGlobalRules()) return *rules;
  static const cConsts zeros;
  return zeros;
}

void flyText(std::string_view appearance, std::wstring_view text, const cUnit* unit, int column, int row, float delayMs) {
  if (!gGra || !gGra->flyingTexts) return;
  const std::wstring look(appearance.begin(), appearance.end());
  gGra->getFlyingTexts().addText(look, text, unit, column, row, delayMs);
}

void waitForTexts() {
  if (gGra && gGra->flyingTexts) gGra->getFlyingTexts().waitForTexts();
}

void waitForTextsIfAdded() {
  if (gGra && gGra->flyingTexts) gGra->getFlyingTexts().waitForTextsIfAdded();
}

void addReport(int type, int country, const std::wstring& text, int column, int row, int parameter) {
  if (!gGra || !gGra->reports) return;
  sReport report;
  report.type = type;
  report.country = country;
  report.text = text;
  report.column = column;
  report.row = row;
  report.parameter = parameter;
  gGra->getReports().addReport(report);
}

std::wstring countryName(int countryId) {
  const cCountry* c = countryById(countryId);
  return c ? c->getLocalizedName() : std::wstring();
}

void playSoundIfVisible(const cUnit& unit, int sound) {
  if (unit.isVisible()) vsk::presentation().playSound(sound);
}

std::wstring text(const char* key) { return textBase().getText(key); }

}  // namespace air_common
