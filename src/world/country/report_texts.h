#pragma once
// The title and text of a turn report that a country job fills for its
// caller (surrender, unit upkeep, production, monthly research). Both stay
// empty until a job fills them; the caller turns them into a turn report or a
// text dialog.
#include <string>

struct sReportTexts {
  std::wstring title;
  std::wstring text;
};
