#include "dialogs/reports_dialog.h"

#include <cwchar>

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
