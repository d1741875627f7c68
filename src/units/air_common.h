#pragma once
// Helpers shared by the air-unit operations: the hexes within a range, the
// game's global rules, floating texts, turn reports and sounds.
#include <algorithm>
#include <string>
#include <string_view>
#include <vector>

#include "world/hex_geometry.h"
#include "world/map.h"

class cConsts;
class cLandBattleProbe;
class cUnit;
struct sCombatResultInfo;

namespace air_common {

// Calls f(hex) for every hex of the map whose hex distance from (cx, cy) is
// at most `range`, row by row over the rectangle around it clipped to the
// map; f returns false to stop.
template <class F>
void forEachHexInRange(cMap& map, int cx, int cy, int range, F&& f) {
  if (range < 0) return;
  const int c0 = std::max(0, cx - range), c1 = std::min(cx + range, map.getWidth() - 1);
  const int r0 = std::max(0, cy - range), r1 = std::min(cy + range, map.getHeight() - 1);
  for (int row = r0; row <= r1; ++row)
    for (int col = c0; col <= c1; ++col)
      if (vsk::hexDistance(cx, cy, col, row) <= range)
        if (!f(*map.getHex(col, row))) return;
}

// The game's rules block; a block of zeros without a game.
const cConsts& globalRules();
// A floating text (nothing without a game): over the unit when given, else
// over the hex.
void flyText(std::string_view appearance, std::wstring_view text, const cUnit* unit, int column, int row, float delayMs);
void waitForTexts();
void waitForTextsIfAdded();
// A turn report to the country at the hex, with the further integer.
void addReport(int type, int country, const std::wstring& text, int column, int row, int parameter = 0);
// The display name of a country, empty for an unknown ID.
std::wstring countryName(int countryId);
// Plays a sound effect when the unit is seen (visibility 5 or 6).
void playSoundIfVisible(const cUnit& unit, int sound);
// The text of a key.
std::wstring text(const char* key);
// What a unit has to fight with, as the reports count it: an air unit's
// strength (its combat value), a land unit's combat value, a ship's hit
// points; 0 for anything else, never below 0.
float standing(cUnit& unit);
// The line of a combat report's side that tells one unit's loss in the
// battle's words: "<name> (<country>) loses 1.50 combat value", a ship's in
// hit points ("... loses 2 HP").
std::wstring lossLine(const std::wstring& name, int countryId, float loss, bool ship);
std::wstring lossLine(const cUnit& unit, float loss);
// A loss of strength points or hit points as a unit can take it: from 0 to
// what it had, so that no report tells of more than the unit held.
inline int lossWithin(int loss, int had) { return std::clamp(loss, 0, std::max(had, 0)); }
// The headings of a strike's two sides: the attacking and the defending
// country, whose units each name themselves in the lines below.
std::wstring attackingSide(int countryId);
std::wstring defendingSide(int countryId);
// The defending side of several countries (the owners of the ships struck in
// a sea zone), named in their order.
std::wstring defendingSides(const std::vector<int>& countryIds);

// Tells the land-battle probe (where one is installed) of a strike for as
// long as it lives: its start on construction, its end on destruction.
class StrikeWatch {
 public:
  StrikeWatch(cUnit& attacker, int x, int y, const sCombatResultInfo& result);
  ~StrikeWatch();
  StrikeWatch(const StrikeWatch&) = delete;
  StrikeWatch& operator=(const StrikeWatch&) = delete;

 private:
  cLandBattleProbe* probe_;
  const sCombatResultInfo& result_;
};

}  // namespace air_common
