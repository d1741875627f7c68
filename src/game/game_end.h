#pragma once
// A game's end: why it ended and its result, each by the text key the game
// shows it by beside the name Info.ini saves it under (Save/GameOver,
// Save/GameResult). The end of the impulse takes its keys from here and the
// save reads and writes by the same rows, so a key cannot drift from its
// saved name.
namespace game_end {

struct sName {
  const char* saved;
  const char* key;
};

enum Reason : int { kAllAlliancesEliminated, kOneAllianceLeft, kNoHumanCountry, kTimeRanOut, kReasonCount };
inline constexpr sName kReasons[kReasonCount] = {
    {"AllAlliancesEliminated", "game_over:_all_alliances_eliminated_(uncommon_ending)"},
    {"OneAllianceLeft", "game_over:_only_one_major_alliance_left"},
    {"NoHumanCountryInTheWar", "game_over:_all_human-controlled_countries_annexed"},
    {"TimeRanOut", "game_over:_time_has_run_out"},
};

enum Result : int {
  kDraw,
  kNoResult,
  kAxisAlliedDrawCominternDefeat,
  kAlliedCominternDrawAxisDefeat,
  kAxisCominternDrawAlliedDefeat,
  kAxisVictory,
  kAlliedVictory,
  kCominternVictory,
  kResultCount
};
inline constexpr sName kResults[kResultCount] = {
    {"Draw", "result:_draw"},
    {"NoResult", "result:_all_major_alliances_eliminated,_no_result!"},
    {"AxisAlliedDrawCominternDefeat", "result:_axis-allied_draw_comintern_defeat"},
    {"AlliedCominternDrawAxisDefeat", "result:_allied-comintern_draw_axis_defeat"},
    {"AxisCominternDrawAlliedDefeat", "result:_axis-comintern_draw_allied_defeat"},
    {"AxisVictory", "result:_axis_victory"},
    {"AlliedVictory", "result:_allied_victory"},
    {"CominternVictory", "result:_comintern_victory"},
};

constexpr const char* key(Reason reason) { return kReasons[reason].key; }
constexpr const char* key(Result result) { return kResults[result].key; }

}  // namespace game_end
