// The turn reports and flying texts that world operations hand to the game.
#include "game/flying_texts.h"
#include "game/gra.h"
#include "game/reports.h"

void cGra::addTurnReport(int kind, int countryId, const std::wstring& text, int column, int row) {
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
