// The turn reports and flying texts that world operations and units hand to
// the game.
#include <cstddef>
#include <mutex>

#include "game/flying_texts.h"
#include "game/gra.h"
#include "game/reports.h"
#include "units/unit.h"

void cGra::addTurnReport(int kind, int countryId, const std::wstring& text, int column, int row) {
  // Without a report manager the report is dropped silently.
  if (!reports) return;
  sReport report;
  report.type = kind;
  report.country = countryId;
  report.text = text;
  report.column = column;
  report.row = row;
  reports->addReport(report);
}

void cGra::addFlyingText(std::wstring_view appearance, std::wstring_view text, const cUnit* unit, int column, int row,
                         float delayMs) {
  if (flyingTexts) flyingTexts->addText(appearance, text, unit, column, row, delayMs);
}

void cGra::waitForFlyingTexts(bool onlyIfAdded) {
  if (!flyingTexts) return;
  if (onlyIfAdded)
    flyingTexts->waitForTextsIfAdded();
  else
    flyingTexts->waitForTexts();
}

void cGra::keepReport(sReport& report) {
  if (reports) reports->addReport(report);
}

void cGra::drawFlyingTextsOf(const cUnit& unit, float x, float y) const {
  if (!flyingTexts) return;
  const cFlyingTextManager& m = *flyingTexts;
  // The lock is held for the whole loop, since the texts are walked in place and not copied.
  std::lock_guard<std::mutex> lock(m.getLock());
  // The unit is matched by address, and a text whose delay has not run out is not drawn yet.
  for (const sFlyingText& t : m.getTexts())
    if (t.unit == &unit && t.remainingDelay <= 0) cFlyingTextManager::drawText(t, x, y);
}

cCity* cGra::getNearestCityAt(int column, int row) const {
  const cTemp& t = temp;
  if (column < 0 || row < 0 || column >= t.mapWidth || row >= t.mapHeight) return nullptr;
  // Row by row: on a map 100 wide, column 5 of row 2 is entry 205. The casts come before the
  // product, so it cannot overflow an int.
  const std::size_t i =
      static_cast<std::size_t>(row) * static_cast<std::size_t>(t.mapWidth) + static_cast<std::size_t>(column);
  // The table may be shorter than the map, for instance still empty; such a square has no nearest
  // city.
  return i < t.nearestCity.size() ? t.nearestCity[i] : nullptr;
}

void cGra::addCarriedUnit(cJednostkaLadowa* unit, int shipType) {
  (shipType == unit_type::kCargoShip ? landUnitsOnCargoShips : landUnitsOnAmphibiousShips).push_back(unit);
}

void cGra::landCarriedUnit(cJednostkaLadowa* unit) {
  // The ship type is not passed here, so the unit is taken off both lists before it joins the land
  // units.
  landUnitsOnCargoShips.remove(unit);
  landUnitsOnAmphibiousShips.remove(unit);
  landUnits.push_back(unit);
}

const std::vector<sReport>* cGra::getKeptReports() const { return reports ? &reports->getReports() : nullptr; }
