#pragma once
// One turn report: a typed, dated text addressed to a country. The game keeps
// them (game/reports.h); the world and the units make them.
#include <string>

struct sReport {
  // Kinds named by the code that adds them.
  static constexpr int kLandBattleAttacker = 0;
  static constexpr int kLandBattleDefender = 1;
  static constexpr int kEventOutcome = 25;
  static constexpr int kFailedLanding = 28;
  static constexpr int kForcedEvent = 31;
  static constexpr int kNuclearBombardment = 39;
  static constexpr int kEveryCountry = -1;

  int type = 0;
  int year = 0;
  int month = 0;
  int day = 0;
  int turn = 0;
  int country = 0;  // kEveryCountry for a report to every country
  int parameter = 0;
  std::wstring text;
  int column = -1;  // not saved
  int row = -1;     // not saved

  bool operator==(const sReport&) const = default;
};
