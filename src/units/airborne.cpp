// Airborne assault: the drop range and its marks, and the drop itself with
// the air situation over the target, the paratroopers' losses and the report.
#include <algorithm>

#include "core/numbers.h"
#include "core/textbase.h"
#include "framework/dialog_stack.h"
#include "framework/game_lock.h"
#include "framework/random.h"
#include "framework/sounds.h"
#include "platform/presentation.h"
#include "rules/consts.h"
#include "units/air_common.h"
#include "units/air_rules.h"
#include "units/land_common.h"
#include "units/unit.h"
#include "units/unit_host.h"
#include "world/country/country.h"
#include "world/map.h"

namespace {

// Works out how far a land unit can be dropped, marks the hexes open to it, and carries out the
// drop. The drop sorts the air superiority ratio over the target into a band, shifts a die by that
// band, and looks up the strength lost for the result. A surviving unit moves to the target, takes
// the hex from a country it is at war with, pays an action point and reveals its surroundings. The
// report and the landed flag leave through optional pointers.
const char* const kActivityWords[6] = {"none", "very_low", "low", "medium", "high", "very_high"};

const char* lossWord(int loss) {
  if (loss <= 0) return "none";
  if (loss <= 32) return "light";
  if (loss <= 65) return "medium";
  return "high";
}

struct Band {
  const char* key;
  int shift;
};

// Bands of own over enemy air cover, compared as floats.
Band bandOf(float ratio) {
  // A ratio equal to a bound belongs to the next band up: exactly 0.5 gives shift 0, exactly 2.0
  // gives shift -1.
  if (ratio < 1.0f / 3.0f) return {"enemy_has_total_air_superiority_over_target_hex", 2};
  if (ratio < 0.5f) return {"enemy_has_an_air_superiority_over_target_hex", 1};
  if (ratio < 2.0f) return {"neither_side_has_an_air_superiority_over_target_hex", 0};
  if (ratio < 3.0f) return {"you_have_an_air_superiority_over_target_hex", -1};
  return {"you_have_total_air_superiority_over_target_hex", -2};
}

cCountry* currentCountryOf(const cUnit& unit) {
  if (const cUnitHost* host = unitHost(); host && host->getCurrentCountry()) return host->getCurrentCountry();
  return land_common::countryOf(unit);
}

}  // namespace

int cJednostkaLadowa::getParadropRange() const {
  const cConsts& rules = land_common::rulesOf(*this);
  const cCountry* country = land_common::countryOf(*this);
  const float factor = air_rules::rangeMultiplier(rules, country ? country->techLevel[kTechAircraft] : 0);
  // The product is cut toward zero, so 7.9 hexes of range count as 7.
  return vsk::truncateToInt(static_cast<double>(factor * static_cast<float>(air_rules::basicAttackRange(rules, 22))));
}

void cJednostkaLadowa::markParadropHexes() {
  cMap* map = currentMap();
  const cCountry* current = currentCountryOf(*this);
  if (!map || !current) return;
  const int range = getParadropRange();
  // The drop costs one action point, so a unit holding just one would land with none left; its
  // hexes get the other mark.
  const std::uint32_t bits = actionPoints >= 2 ? mark::kMoveFar : mark::kMoveZero;
  air_common::forEachHexInRange(*map, hexX, hexY, range, [&](cHex& h) {
    if (h.canBeEnteredBy(*current)) h.addMark(bits, -1);
    return true;
  });
}

void cJednostkaLadowa::airborneAssault(int x, int y, std::wstring* report, bool* landed) {
  std::wstring text;
  bool down = false;
  cMap* map = currentMap();
  if (!map || !map->isInside(x, y)) {
    // An off-map target clears the flag but leaves the caller's report text untouched.
    if (landed) *landed = false;
    return;
  }
  if (isVisible()) vsk::presentation().playSound(vsk::kSoundParadrop);
  const cCountry* current = currentCountryOf(*this);
  // -1 stands for "no ratio", also when there is no current country, and skips the die and the
  // losses altogether.
  const float ratio = current ? current->getAirSuperiorityRatio(x, y) : -1.0f;
  bool alive = true;
  if (ratio == -1.0f) {
    text = air_common::text("enemy_has_no_air_forces_over_this_hexlanding_was_successful");
  } else {
    const Band band = bandOf(ratio);
    // The clamp keeps die - 1 inside the six activity words: a roll of 5 with shift 2 makes 7 and
    // counts as 6.
    const int die = std::clamp(band.shift + vsk::randomInt(1, 6), 1, 6);
    const int loss = air_rules::paratrooperLoss(air_common::globalRules(), die);
    text = air_common::text(band.key);
    text += air_common::text("enemy_air_activity:_") + L" " + air_common::text(kActivityWords[die - 1]);
    text += air_common::text("paratroops_losses:_") + L" " + air_common::text(lossWord(loss));
    vsk::checkGameWrite("a unit's strength");
    // Subtracting in long long keeps the difference from wrapping before it is floored at zero.
    strength = std::max(0, vsk::saturateToInt(static_cast<long long>(strength) - loss));
    alive = getStrengthValue() >= 0.1f;
  }
  cHex* target = map->getHex(x, y);
  // A unit the player could not see may stand on the target: the drop then
  // fails, as two units never share a hex.
  if (alive && target->unit && target->unit != this) alive = false;
  if (!alive) {
    text += air_common::text("airborne_unit_eliminated");
  } else {
    if (ratio != -1.0f) text += air_common::text("troops_have_landed");
    // Must run before hexX and hexY change, and clears the old hex only if it still holds this
    // unit.
    if (map->isInside(hexX, hexY) && map->getHex(hexX, hexY)->unit == this) map->getHex(hexX, hexY)->setUnit(nullptr);
    hexX = x;
    hexY = y;
    target->setUnit(this);
    // A hex without a controller is at war with no one.
    if (target->controller != 0 && land_common::atWar(countryId, target->controller)) target->setController(countryId);
    addActionPoints(-1);
    revealAround(true);
    down = true;
  }
  if (report) *report = text;
  if (landed) *landed = down;
}
