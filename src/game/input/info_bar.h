// The info bar's buttons (the layout tables' control ids) that the game's
// keys and the HUD's info panel share, and which of them still work after
// the game's end.
#pragma once

namespace info_bar {

constexpr int kUnitsReady = 333, kPurchase = 336, kUnitsManagement = 337, kResearch = 339, kReports = 340,
              kConvoys = 341, kPause = 342, kFinishTurn = 343, kHotkeys = 344;

// The windows to read (the reports and statistics, research, the units
// manager) and their keys. After the game's end they still open, from their
// buttons and their keys, and what in them would change the game is
// disabled; every other button but the pause and the view's stays inert.
struct sReadingWindow {
  int control;
  int key;
};
inline constexpr sReadingWindow kReadAfterTheEnd[] = {{kReports, 'R'}, {kResearch, 'T'}, {kUnitsManagement, 'U'}};

constexpr bool isReadAfterTheEnd(int control) {
  for (const sReadingWindow& w : kReadAfterTheEnd)
    if (w.control == control) return true;
  return false;
}

// The window to read that `key` opens, or 0.
constexpr int readingWindowOfKey(int key) {
  for (const sReadingWindow& w : kReadAfterTheEnd)
    if (w.key == key) return w.control;
  return 0;
}

}  // namespace info_bar
