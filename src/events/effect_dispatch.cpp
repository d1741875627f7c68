// The handlers of the effect table, by table position: country values and
// research, the game rules, flags, hexes, weather areas, cities and ports,
// the view, removing units, commanders and the computer opponent's
// parameters.
#include <algorithm>
#include <climits>
#include <cmath>

#include "core/fatal.h"
#include "core/format.h"
#include "core/numbers.h"
#include "core/text.h"
#include "core/textbase.h"
#include "events/effect_handlers.h"
#include "framework/random.h"
#include "game/gra.h"
#include "game/reports.h"
#include "platform/presentation.h"
#include "rules/const_names.h"
#include "rules/consts.h"
#include "units/fleet.h"
#include "units/unit.h"
#include "world/city.h"
#include "world/country/commander.h"
#include "world/country/country.h"
#include "world/country/relations.h"
#include "world/country/saved_ranges.h"
#include "world/hex.h"
#include "world/map.h"
#include "world/saved_counts.h"
#include "world/sea_graph.h"

namespace effects {

namespace {

// Both operands are long long, so adding two ints cannot overflow before saturateToInt narrows the
// result: 2147483000 + 1000 is formed as 2147484000 and only then brought into the int range.
int saturatingSum(long long a, long long b) { return vsk::saturateToInt(a + b); }

// The most one effect moves a country's diplomatic or strategic move points,
// or a flag: no game gains or spends a million at once. A value beyond it
// is brought to the nearer end, with a warning naming the event.
constexpr int kMostPointsChanged = 1'000'000;

// The phrase in `what` opens the warning, so it must read on into the number. With limits of
// -1000000..1000000 a value of 5000000 gives 1000000 and a warning, while 250 comes back untouched
// and silent. As std::clamp requires, lo must not exceed hi.
int reachableAmount(const cEffectCall& call, const std::wstring& what, int v, int lo, int hi) {
  if (v >= lo && v <= hi) return v;
  const int used = std::clamp(v, lo, hi);
  call.warn(vsk::format(L"%s %d, outside %d..%d; %d used", what, v, lo, hi, used));
  return used;
}

// --- countries ------------------------------------------------------------------

using saved_range::shownValue;

// A change of a field that would take it past its saved range (a billion
// production points, a war economy of a million per cent) is held at the
// nearer end, with a warning: the value to set.
double changeWithinSave(const cEffectCall& call, const sSavedRange& range, const char* what, double value,
                        double change) {
  // The sum is made in double, so an int field near its limit cannot overflow before the range is
  // checked. It is the result that is tested, not the change: a large change passes without a
  // warning as long as it lands inside the range.
  const double target = value + change;
  if (range.holds(target)) return target;
  const double used = range.held(target);
  call.warn(vsk::format(L"changes the %hs by %s to %s, outside %hs..%hs; %hs used", what, vsk::formatDouble(change),
                        vsk::formatDouble(target), shownValue(range.lo), shownValue(range.hi), shownValue(used)));
  return used;
}

// A value set beyond the field's saved range is brought to the nearer end,
// with a warning.
double setWithinSave(const cEffectCall& call, const sSavedRange& range, const char* what, double value) {
  // Only the new value counts here. The helper never sees the field's old value, and the caller
  // has to store what is returned.
  if (range.holds(value)) return value;
  const double used = range.held(value);
  call.warn(vsk::format(L"sets %hs %hs, outside %hs..%hs; %hs used", what, shownValue(value), shownValue(range.lo),
                        shownValue(range.hi), shownValue(used)));
  return used;
}

// An int field the same way.
int setIntWithinSave(const cEffectCall& call, const sSavedRange& range, const char* what, long long value) {
  // A double carries every int exactly, so the detour through the double version loses nothing for
  // int fields. The cast back relies on the range's ends lying within int.
  return static_cast<int>(setWithinSave(call, range, what, static_cast<double>(value)));
}
int changeIntWithinSave(const cEffectCall& call, const sSavedRange& range, const char* what, int value,
                        long long change) {
  // The int and the change are added as doubles inside changeWithinSave, so callers can pass a
  // full int change without widening the sum themselves.
  return static_cast<int>(changeWithinSave(call, range, what, value, static_cast<double>(change)));
}
float setFloatWithinSave(const cEffectCall& call, const sSavedRange& range, const char* what, float value) {
  return static_cast<float>(setWithinSave(call, range, what, static_cast<double>(value)));
}

// A code (an orientation, a zone of influence) names one of a few states:
// one outside them is no state to bring it nearer to, and the effect is
// skipped.
bool isCode(const cEffectCall& call, const sSavedRange& range, const char* what, int value) {
  // The caller stores the code only on true, so a skipped effect leaves the old state in the
  // field.
  if (range.holds(value)) return true;
  call.skip(vsk::format(L"%hs %d is outside %lld..%lld", what, value, range.lowest(), range.highest()));
  return false;
}

// The effects on a country whose parameter is a real number (a fraction of
// production points, a modifier, a flag); false for the others.
bool countryRealValue(const cEffectCall& call, int method, cCountry& c, double p1) {
  namespace r = saved_range;
  // Narrowing a double beyond float's range is undefined in C++, so p1 is clamped first; 3.0e38
  // lies just inside the largest float, about 3.4e38. The caller has already refused NaN, which a
  // clamp would let through. Production points are kept out of this and use p1 at full precision.
  const float f = static_cast<float>(std::clamp(p1, -3.0e38, 3.0e38));
  // Returning true tells countryValue that the effect is done. A new real-valued effect must
  // return true as well, or its parameter would be read a second time as a whole number.
  switch (method) {
    case kCountry_ChangeProductionPoints:
      c.setProductionPoints(changeWithinSave(call, r::kProductionPoints, "production points", c.productionPoints, p1));
      return true;
    case kCountry_SetProductionPoints:
      c.setProductionPoints(setWithinSave(call, r::kProductionPoints, "production points", p1));
      return true;
    case kCountry_ChangeSocialUnrest:
      // This check only warns. The sum is passed on unclamped, so keeping the unrest in 0..100, as
      // the message says, is the setter's part.
      if (!(f >= -100.0f && f <= 100.0f))
        call.warn(vsk::format(L"changes social unrest by %s, outside -100..100; the unrest stays in 0..100",
                              vsk::formatDouble(p1)));
      c.setSocialUnrest(c.socialUnrest + f);
      return true;
    case kCountry_SetSocialUnrest:
      // Again only a warning: the clamped figure is worked out for the message, and the setter
      // receives f as it came.
      if (!(f >= 0.0f && f <= 100.0f))
        call.warn(vsk::format(L"sets social unrest %s, outside 0..100; %s used", vsk::formatDouble(p1),
                              vsk::formatFloat(std::clamp(f, 0.0f, 100.0f))));
      c.setSocialUnrest(f);
      return true;
    case kCountry_ChangeWarEconomy:
      // The sum is formed and held in double and narrowed only afterwards, so the range is applied
      // to the exact sum rather than to a rounded one.
      c.warEconomy = static_cast<float>(changeWithinSave(call, r::kWarEconomy, "war economy", c.warEconomy, f));
      return true;
    case kCountry_SetWarEconomy:
      c.warEconomy = setFloatWithinSave(call, r::kWarEconomy, "the war economy", f);
      return true;
    case kCountry_SetActive: {
      // Must be worked out before isActive is overwritten below. It is true only for the step from
      // active to inactive, so setting 0 on a country already out neither removes units nor notes
      // the departure again.
      const bool left = c.isActive && p1 == 0;
      if (left) {
        // Out of the game as by a surrender: none of its units stays to be
        // fought, and it is at peace with everyone for good. Its land is
        // what the event's other effects made of it.
        c.removeAllUnits();
        call.game.relations.endAllWars(c.id);
      }
      // Anything but 0 activates the country, fractions and negative numbers included. Activating
      // only sets the flag: nothing that was removed when the country left is brought back here.
      c.isActive = p1 != 0;
      if (left) call.game.noteCountryLeft(c.id, 0);
      return true;
    }
    // The winter and mud modifiers, for battle and for movement, share one saved range, so a
    // change to kWeatherModifier reaches all of these cases.
    case kCountry_SetWinterBattle:
      c.winterBattleModifier = setFloatWithinSave(call, r::kWeatherModifier, "the winter battle modifier", f);
      return true;
    case kCountry_SetWinterMove:
      c.winterMoveModifier = setFloatWithinSave(call, r::kWeatherModifier, "the winter move modifier", f);
      return true;
    case kCountry_SetMudBattle:
      c.mudBattleModifier = setFloatWithinSave(call, r::kWeatherModifier, "the mud battle modifier", f);
      return true;
    case kCountry_SetMudMove:
      c.mudMoveModifier = setFloatWithinSave(call, r::kWeatherModifier, "the mud move modifier", f);
      return true;
    case kCountry_ChangeUpkeepCost:
      c.unitUpkeepModifier =
          static_cast<float>(changeWithinSave(call, r::kUpkeepModifier, "upkeep modifier", c.unitUpkeepModifier, f));
      return true;
    case kCountry_SetUpkeepCost:
      c.unitUpkeepModifier = setFloatWithinSave(call, r::kUpkeepModifier, "the upkeep modifier", f);
      return true;
    default: return false;
  }
}

// The effects on a country whose parameter is a whole number.
void countryWholeValue(const cEffectCall& call, int method, cCountry& c, int v) {
  namespace r = saved_range;
  switch (method) {
    case kCountry_ChangeDiplomaticPoints: {
      // Two limits apply in turn: first the change is cut to a million either way, then the
      // resulting total is held in the saved range. With 10 points and a change of 3000000 the
      // change becomes 1000000, and 1000010 is the total tested against the range.
      v = reachableAmount(call, L"changes diplomatic points by", v, -kMostPointsChanged, kMostPointsChanged);
      const int target = changeIntWithinSave(call, r::kDiplomaticPoints, "diplomatic points", c.diplomaticPoints, v);
      // The adder takes a difference, so the held target is turned back into one: going from 40
      // points to a target of 100 passes 60. Passing v itself would bypass the range.
      c.addDiplomaticPoints(target - c.diplomaticPoints);
      break;
    }
    case kCountry_SetDiplomaticPoints: {
      const int target = setIntWithinSave(call, r::kDiplomaticPoints, "diplomatic points", v);
      // Setting also goes through the adder: with 70 points and a wanted 50, -20 is passed.
      c.addDiplomaticPoints(target - c.diplomaticPoints);
      break;
    }
    case kCountry_ChangeSTP: {
      // Transport and amphibious points have no separate limit on the change; only the resulting
      // total is held in its saved range.
      const int target = changeIntWithinSave(call, r::kTransportPoints, "transport points", c.transportPoints, v);
      c.addTransportPoints(target - c.transportPoints);
      break;
    }
    case kCountry_ChangeAIP: {
      const int target =
          changeIntWithinSave(call, r::kAmphibiousPoints, "amphibious invasion points", c.amphibiousPoints, v);
      c.addAmphibiousInvasionPoints(target - c.amphibiousPoints);
      break;
    }
    case kCountry_ChangeSMP: {
      v = reachableAmount(call, L"changes strategic move points by", v, -kMostPointsChanged, kMostPointsChanged);
      // Whatever the saved range allows, strategic move points do not go below 0. With 5 points
      // and a change of -8 the sum is -3, the target ends at 0 and the adder gets -5.
      const int target = std::max(
          0, changeIntWithinSave(call, r::kStrategicMovePoints, "strategic move points", c.strategicMovePoints, v));
      c.addStrategicMovePoints(target - c.strategicMovePoints);
      break;
    }
    case kCountry_ChangePoliticalStrength:
      // Held in 0..100 without a warning: 95 with a change of 20 makes 115 and ends at 100.
      // Setting the strength, by contrast, uses the saved range and warns.
      c.politicalStrength = std::clamp(saturatingSum(c.politicalStrength, v), 0, 100);
      break;
    case kCountry_SetPoliticalStrength:
      c.politicalStrength = setIntWithinSave(call, r::kPoliticalStrength, "political strength", v);
      break;
    case kCountry_SetZoneOfInfluence:
      if (isCode(call, r::kZoneOfInfluence, "zone of influence", v)) c.zoneOfInfluence = v;
      break;
    case kCountry_SetOrientation:
      if (isCode(call, r::kOrientation, "orientation", v)) c.orientation = v;
      break;
    default: break;
  }
}

// Param1 is read as a real number first, and countryRealValue gets the first try. Only when it
// does not know the method is the same parameter read again as a whole number, so effects that
// accept fractions never pass through the integer reader.
void countryValue(const cEffectCall& call, int method) {
  cCountry* c = call.country(0);
  if (!c) return;
  const double p1 = call.param(1);
  // NaN and infinity are refused here for both groups, because the clamps and range checks further
  // on count on a finite number.
  if (!std::isfinite(p1)) {
    call.fail(L"param1 is not a number");
    return;
  }
  if (countryRealValue(call, method, *c, p1)) return;
  int v = 0;
  if (call.integer(1, v)) countryWholeValue(call, method, *c, v);
}

// Country, track and amount are all checked before the switch, so a bad parameter leaves every
// research value unchanged.
void research(const cEffectCall& call, int method) {
  namespace r = saved_range;
  cCountry* c = call.country(0);
  int track = 0, amount = 0;
  if (!c || !call.integer(1, track)) return;
  // The track is used below as a plain index into techProgress and techInvestment, so nothing may
  // get past this test with a value outside 0..kTechCount - 1.
  if (track < 0 || track >= kTechCount) {
    call.fail(vsk::format("param1(%i) invalid. Valid range [0,7]", track).c_str());
    return;
  }
  if (!call.integer(2, amount)) return;
  // The doctrine track has a level range of its own and the other tracks share one. Only the two
  // level effects use this; progress and investment have the same ranges for every track.
  const sSavedRange& level = track == kTechDoctrine ? r::kDoctrine : r::kTechLevel;
  switch (method) {
    case kCountry_SetTechLevel: c->setTechLevel(track, setIntWithinSave(call, level, "the level", amount)); break;
    case kCountry_ChangeTechLevel:
      // The present level is read through getTechLevel and the new one written through
      // setTechLevel, while progress and investment are written straight into their arrays.
      c->setTechLevel(track, changeIntWithinSave(call, level, "level", c->getTechLevel(track), amount));
      break;
    case kCountry_SetTechResearchProgress:
      c->techProgress[track] = setIntWithinSave(call, r::kTechProgress, "the research progress", amount);
      break;
    case kCountry_SetTechInvestment:
      c->techInvestment[track] = setIntWithinSave(call, r::kTechInvestment, "the research investment", amount);
      break;
    // The test widens to long long so the sum cannot overflow. A progress of 30 with a change of
    // -50 becomes 0 silently; only sums of 0 or more reach the range helper and its warning.
    case kCountry_ChangeTechResearchProgress:
      // A progress below 0 is none; one above the range stops at its end.
      c->techProgress[track] =
          static_cast<long long>(c->techProgress[track]) + amount < 0
              ? 0
              : changeIntWithinSave(call, r::kTechProgress, "research progress", c->techProgress[track], amount);
      break;
    case kCountry_ChangeTechInvestment:
      // Unlike the other research effects this one holds the sum in its range without a warning.
      // The long long sum keeps two large ints from overflowing first.
      c->techInvestment[track] = r::kTechInvestment.heldInt(static_cast<long long>(c->techInvestment[track]) + amount);
      break;
    default: break;
  }
}

// A negative amount brings every counter nearer, stopping at 0; a positive one delays only
// counters still running. Counters of 0, 3 and 10 become 0, 0 and 6 with -4, and 0, 7 and 14 with
// +4 if the range allows it. A counter at 0 must not be raised, or a level already reached would
// start counting again.
void doctrineMonths(const cEffectCall& call) {
  cCountry* c = call.country(0);
  int months = 0;
  if (!c || !call.integer(1, months)) return;
  const sSavedRange& range = saved_range::kDoctrineMonths;
  for (int& counter : c->monthsToDoctrineLevel) {
    if (months < 0)
      counter = std::max(0, saturatingSum(counter, months));
    else if (counter >= 1)
      counter = changeIntWithinSave(call, range, "months to a doctrine level", counter, months);
  }
  // Raising the doctrine level when its months are reached belongs to the
  // monthly research of the turn jobs, which runs it at the month's end.
}

// The first string parameter names the rule for both variants. Setting takes its value as text
// from the second string, while changing takes the number from param1 and adds it to the value the
// country has now.
void rules(const cEffectCall& call, bool change) {
  cCountry* c = call.country(0);
  if (!c) return;
  const std::string key = vsk::toUtf8(call.effect.paramStrings[0]);
  // The name is tested before anything is looked up or written, so an unknown key cannot add an
  // entry to the country's rules.
  if (!isSettableConstName(key)) {
    call.skip(vsk::format(L"paramString0 %s names no rule", vsk::quotedField(call.effect.paramStrings[0])));
    return;
  }
  if (!change) {
    // The value is read whole: "nan", "inf", 1e999 or trailing text would set
    // a rule no formula can use. An integer rule takes a fraction toward
    // zero, as a rules file's integer key does.
    const std::string text = vsk::toUtf8(call.effect.paramStrings[1]);
    if (const auto ref = c->rules.find(key)) {
      // For an integer rule the open bounds allow for the later cut toward zero: 2147483647.9 is
      // accepted because it still becomes 2147483647, and 2147483648 is refused. For a real rule
      // the bound is the largest float. NaN fails both tests, since every comparison with it is
      // false.
      double value = 0;
      const bool read = vsk::readWholeReal(text, value) == vsk::NumberFault::kNone &&
                        (ref->type == cConsts::kInt ? value > -2147483649.0 && value < 2147483648.0
                                                    : std::fabs(value) <= 3.4028234663852886e38);
      if (!read) {
        call.fail(L"param1 is not a number");
        return;
      }
    }
    c->rules.setFromText(key, text);
    return;
  }
  // A change needs a present value to add to, so a rule the country does not hold is left alone
  // without a message.
  const auto ref = c->rules.find(key);
  if (!ref) return;
  const double amount = call.param(1);
  // Type 1 marks a rule held as a float; everything else is handled as an int below. The two slots
  // must not be mixed up, as each getter reads only its own kind.
  if (ref->type == 1) {
    if (!std::isfinite(amount)) {
      call.fail(L"param1 is not a number");
      return;
    }
    // Added in double and clamped before narrowing, so the sum cannot leave float's range. It goes
    // back as text because setFromText is the one way this method writes a rule.
    const double sum = std::clamp(static_cast<double>(ref->slot.getFloat()) + amount, -3.0e38, 3.0e38);
    c->rules.setFromText(key, vsk::formatFloat(static_cast<float>(sum)));
  } else {
    // For an integer rule the amount is read again as a whole number, and the sum stops at the
    // ends of int instead of wrapping round.
    int v = 0;
    if (!call.integer(1, v)) return;
    c->rules.setFromText(key, vsk::formatInt(saturatingSum(ref->slot.getInt(), v)));
  }
}

// --- flags ----------------------------------------------------------------------------

void flagValue(const cEffectCall& call, bool change) {
  int index = 0, value = 0;
  if (!call.integer(0, index)) return;
  // The index is tested against the fixed count and against the array's real size, since the array
  // may be shorter than the count. The test for a negative index has to come before the cast,
  // which would turn -1 into a huge unsigned number.
  if (index < 0 || index >= cGra::kEventFlagCount || static_cast<std::size_t>(index) >= call.game.eventFlags.size()) {
    if (!change)
      vsk::logFormat("ERR: Flag.SetValue arg out of range: %d, max is %d", index, cGra::kEventFlagCount);
    return call.skip(vsk::format(L"flag %d is outside 0..%d", index, cGra::kEventFlagCount - 1));
  }
  if (!call.integer(1, value)) return;
  // A reference, so both branches below write into the game's own flag.
  int& flag = call.game.eventFlags[static_cast<std::size_t>(index)];
  const sSavedRange& range = saved_range::kEventFlagValue;
  if (!change) {
    flag = setIntWithinSave(call, range, "the flag", value);
    return;
  }
  // The change is cut to a million either way first, and then the new total is held in the flag's
  // range. Each of the two steps can give its own warning.
  value = reachableAmount(call, vsk::format(L"changes flag %d by", index), value, -kMostPointsChanged,
                          kMostPointsChanged);
  flag = changeIntWithinSave(call, range, "flag", flag, value);
}

// --- hexes, weather, cities, ports -------------------------------------------------------

void fort(const cEffectCall& call, bool change) {
  cHex* hex = call.hex(0, 1);
  int v = 0;
  if (!hex || !call.integer(2, v)) return;
  // A sea hex keeps no fort: the map reads every one there as none.
  if (hex->isSea()) return call.skip(vsk::format(L"hex (%i, %i) is a sea hex, where no fort stands", hex->x, hex->y));
  // Both variants use one range; they differ only in whether the present level is added. With
  // level 3 and a parameter of 2, changing aims at 5 and setting at 2.
  const sSavedRange& range = saved_range::kHexFortLevel;
  const int level = change ? changeIntWithinSave(call, range, "fort level", hex->fortLevel, v)
                           : setIntWithinSave(call, range, "the fort level", v);
  // The field is a single unsigned byte. The level has been held in its range by now, so the cast
  // loses nothing as long as that range stays within 0..255.
  hex->fortLevel = static_cast<std::uint8_t>(level);
}

void railroad(const cEffectCall& call, bool on) {
  cHex* hex = call.hex(0, 1);
  if (!hex) return;
  call.game.map->setRailroad(hex->x, hex->y, on ? 1 : 0);
}

// One method starts and ends weather areas: the caller passes the weather to write, and param4 is
// read only when an area starts. The rectangle is given by two corners, both included.
void weatherArea(const cEffectCall& call, int weather, bool start) {
  int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
  if (!call.integer(0, x0) || !call.integer(1, y0) || !call.integer(2, x1) || !call.integer(3, y1)) return;
  cMap* map = call.game.getMap();
  if (!map) return;
  // Ending an area always leaves the zone mark set to 1; starting one sets it to 1 or 0 by param4.
  const bool zone = start ? call.boolean(4) : true;
  // The rectangle is clipped to the map.
  x0 = std::max(x0, 0);
  y0 = std::max(y0, 0);
  // On a map 50 hexes wide, columns 45 to 60 become 45 to 49. A rectangle wholly off the map, or
  // one with its corners swapped, ends up with its start past its end, and the loops below do
  // nothing.
  x1 = std::min(x1, map->getWidth() - 1);
  y1 = std::min(y1, map->getHeight() - 1);
  for (int x = x0; x <= x1; ++x)
    for (int y = y0; y <= y1; ++y) {
      cHex* hex = map->getHex(x, y);
      // Sea hexes keep the weather and zone mark they had.
      if (hex->isSea()) continue;
      hex->weather = weather;
      hex->weatherZone = zone ? 1 : 0;
    }
}

// A hex without a city is passed over in silence. Param2 is read once as a real number for the
// effects that take fractions; the others read it again as an integer.
void cityValue(const cEffectCall& call, int method) {
  cHex* hex = call.hex(0, 1);
  cCity* city = hex ? hex->city : nullptr;
  if (!city) return;
  const double p2 = call.param(2);
  int v = 0;
  switch (method) {
    case kCity_SetProductionPoints:
    case kCity_ChangeProductionPoints: {
      if (!std::isfinite(p2)) {
        call.fail(L"param2 is not a number");
        return;
      }
      // Setting is treated as a change from 0, so one call serves both effects. For a city with 12
      // points and a parameter of 5, setting gives 0 + 5 = 5 and changing gives 12 + 5 = 17.
      const double base = method == kCity_SetProductionPoints ? 0.0 : city->productionPoints;
      city->productionPoints = static_cast<float>(
          changeWithinSave(call, saved_range::kCityProduction, "production points", base, p2));
      break;
    }
    case kCity_SetOwnSupply:
      if (call.integer(2, v)) city->supply = setIntWithinSave(call, saved_range::kCitySupply, "the supply", v);
      break;
    case kCity_ChangeOwnSupply:
      if (!std::isfinite(p2)) {
        call.fail(L"param2 is not a number");
        return;
      }
      // The parameter may be a fraction, but the supply is an int: the sum is held in its range
      // and then cut toward zero, so 7 with a change of 1.5 makes 8.5 and is stored as 8.
      city->supply = static_cast<int>(
          changeWithinSave(call, saved_range::kCitySupply, "supply", city->supply, p2));
      break;
    case kCity_SetType: {
      if (!call.integer(2, v)) return;
      const int type = setIntWithinSave(call, saved_range::kCityType, "the type", v);
      // A port city has its port's sea node on its hex (its ships, convoys
      // and sieges go through it): a city without one stays what it is.
      if ((type == cCity::kSupplyPort || type == cCity::kPort) && !city->isPort()) {
        // Checked only when a city that is not yet a port is to become one. isValidId must come
        // first in the test, because node() may only be asked for an ID the graph has.
        const int nodeId = call.game.seaGraph.findNodeIdAtHex(city->x, city->y);
        if (!call.game.seaGraph.isValidId(nodeId) || !call.game.seaGraph.node(nodeId).isPort()) {
          call.fail(vsk::format("city %s at (%i, %i) has no port's sea node on its hex: it cannot become a port",
                                city->name, city->x, city->y)
                        .c_str());
          return;
        }
      }
      // Written only after the port check has passed, so a refused change leaves the city as it
      // was. When the new type is no port, the city is then taken off every country's list of
      // obligatory targets, since any of them may name it.
      city->type = type;
      // A computer player's obligatory invasion targets are ports (a saved
      // game's ai_data.csv holds no other).
      if (city->type != cCity::kSupplyPort && city->type != cCity::kPort)
        for (cCountry* c : call.game.countries) c->aiData.ObligatorySeaInvasionTargets.remove(city);
      break;
    }
    default: break;
  }
}

void portSize(const cEffectCall& call, bool change) {
  sWezelGrafuMorz* node = call.node(0);
  // Sea zones are nodes too but have no port size, so the effect passes over them without a
  // message.
  if (!node || !node->isPort()) return;
  const double p1 = call.param(1);
  // Only NaN is refused here. An infinite value goes on to the range helpers like any other value
  // that is too large.
  if (std::isnan(p1)) {
    call.fail(L"param1 is not a number");
    return;
  }
  const sSavedRange& range = saved_range::kPortSize;
  const double size = change ? changeWithinSave(call, range, "port's size", node->sizeMax, p1)
                             : setWithinSave(call, range, "the port's size", p1);
  // The size is kept as a whole number and a fraction is dropped, so 4.7 becomes 4. The maximum
  // has to be stored before the current size is compared with it below.
  node->sizeMax = vsk::truncateToInt(size);
  // The port's current size never exceeds its maximum (a saved game reads
  // it so).
  node->sizeCurrent = std::min(node->sizeCurrent, node->sizeMax);
}

// Moves the map on the screen and then stores the same place as the viewed country's saved view,
// leaving its zoom alone. The stored position is the column times 83 and the row times 98, so hex
// (10, 20) gives 830 and 1960. With no viewed human country only the map moves.
void centerView(const cEffectCall& call) {
  cHex* hex = call.hex(0, 1);
  if (!hex) return;
  vsk::presentation().centerMapOnHex(hex->x, hex->y, true);
  if (cCountry* viewed = call.game.temp.getViewedHumanCountry(call.game.countries))
    viewed->setSavedView(static_cast<float>(hex->x * 83), static_cast<float>(hex->y * 98), viewed->savedViewZoom);
}

// Works in two passes: the first hands over every hex and notes which units must go, the second
// moves them. Nothing leaves the map while it is still being scanned.
void territoryController(const cEffectCall& call) {
  cCountry* from = call.country(0);
  cCountry* to = call.country(1);
  cMap* map = call.game.getMap();
  if (!from || !to || !map) return;
  std::vector<cJednostka*> leaving;
  for (int y = 0; y < map->getHeight(); ++y)
    for (int x = 0; x < map->getWidth(); ++x) {
      cHex* hex = map->getHex(x, y);
      if (hex->controller != from->id) continue;
      hex->setController(to->id);
      // Units of the new controller and of its allies stay where they are. All others found on the
      // transferred hexes are sent off, including those of the old controller unless the two are
      // allied. An empty hex gives a null pointer and is passed over.
      if (auto* unit = dynamic_cast<cJednostka*>(hex->unit))
        if (unit->countryId != to->id && !to->isAlliedWith(unit->countryId)) leaving.push_back(unit);
    }
  // Runs only after every hex has changed hands, so each unit goes to the reserve with the whole
  // territory already under its new controller.
  for (cJednostka* unit : leaving) unit->moveToReservePool();
}

// --- units -----------------------------------------------------------------------------------

bool passes(const cUnit* u, int country, int type) {
  // A country below 1 matches any owner and a type of -1 any type, so passes(u, 0, -1) is true for
  // every unit. Callers that must not act on all countries have to refuse a low country ID
  // themselves.
  return (country < 1 || u->countryId == country) && (type == -1 || u->type == type);
}

void killOnHex(const cEffectCall& call) {
  cHex* hex = call.hex(0, 1);
  // An empty hex is no error: the effect simply has nothing to kill.
  if (hex && hex->unit) hex->unit->kill();
}

// A negative ID asks for one random unit among those that match country and type. With an ID of 0
// or more the filters still apply, so a unit with the right ID but the wrong owner or type is left
// alone. Units in the reserve or aboard ships are not searched.
void removeUnit(const cEffectCall& call) {
  int country = 0, type = 0, id = 0;
  if (!call.integer(0, country) || !call.integer(1, type) || !call.integer(2, id)) return;
  if (id < 0) {
    std::vector<cUnit*> found;
    for (cUnit* u : call.game.landUnits)
      if (passes(u, country, type)) found.push_back(u);
    for (cUnit* u : call.game.airUnits)
      if (passes(u, country, type)) found.push_back(u);
    // With no match there is no index to draw, so the list is tested before the random number is
    // taken.
    if (!found.empty()) found[static_cast<std::size_t>(vsk::randomInt(0, static_cast<int>(found.size()) - 1))]->kill();
    return;
  }
  // The method returns right after the kill because killing changes the list being walked. Land
  // units are searched first, so if a land and an air unit share an ID, it is the land unit that
  // goes.
  for (cUnit* u : call.game.landUnits)
    if (u->id == id && passes(u, country, type)) return u->kill();
  for (cUnit* u : call.game.airUnits)
    if (u->id == id && passes(u, country, type)) return u->kill();
}

void killNavalById(const cEffectCall& call) {
  int id = 0;
  if (!call.integer(0, id)) return;
  // Here too the return ends the walk at once, as the kill may take the ship out of this very
  // list.
  for (cJednostkaMorska* s : call.game.navalUnits)
    if (s->id == id) return s->kill(true);
}

void killRandomNaval(const cEffectCall& call) {
  int type = 0, country = 0;
  if (!call.integer(0, type)) return;
  // The country is optional. Without it ships of every owner are candidates, which is why the
  // filter below tests byCountry before comparing owners.
  const bool byCountry = call.effect.requireParam(1);
  if (byCountry && !call.integer(1, country)) return;
  std::vector<cJednostkaMorska*> found;
  for (cJednostkaMorska* s : call.game.navalUnits)
    if (s->type == type && (!byCountry || s->countryId == country)) found.push_back(s);
  // This must come before the draw below, where the remainder of a division by the list's size
  // gives an index from 0 to size - 1; an empty list would mean dividing by zero.
  if (found.empty()) return;
  found[static_cast<std::size_t>(vsk::crtRand()) % found.size()]->kill(true);
}

void killAllOfCountry(const cEffectCall& call, int method) {
  cCountry* c = call.country(0);
  if (!c) return;
  std::vector<cUnit*> doomed;  // collected first: killing changes the lists
  // Generic because the lists hold different unit types; each element only has to convert to
  // cUnit*.
  auto collect = [&](const auto& list) {
    for (cUnit* u : list)
      if (u->countryId == c->id) doomed.push_back(u);
  };
  // Land units at sea are kept in two lists of their own, so all three are collected. Those in the
  // reserve pool are not touched here; killReserve deals with them.
  if (method == kCountry_KillAllLandUnits) {
    collect(call.game.landUnits);
    collect(call.game.landUnitsOnCargoShips);
    collect(call.game.landUnitsOnAmphibiousShips);
  } else if (method == kCountry_KillAllAirUnits) {
    collect(call.game.airUnits);
  }
  // Ships are gathered as their own type, because they are killed with an argument that the plain
  // kill() used for land and air units does not take. The return leaves the other list, still
  // empty, unused.
  if (method == kCountry_KillAllNavalUnits) {
    std::vector<cJednostkaMorska*> ships;
    for (cJednostkaMorska* s : call.game.navalUnits)
      if (s->countryId == c->id) ships.push_back(s);
    for (cJednostkaMorska* s : ships) s->kill(true);
    return;
  }
  for (cUnit* u : doomed) u->kill();
}

// Reserve units are not killed like those in play but detached from the game and deleted here.
// They are copied into a list first, since detaching changes the pool.
void killReserve(const cEffectCall& call) {
  cCountry* c = call.country(0);
  if (!c) return;
  std::vector<cJednostka*> doomed;
  for (cJednostka* u : call.game.reservePool)
    if (u->countryId == c->id) doomed.push_back(u);
  for (cJednostka* u : doomed) {
    // Detaching must come before the delete, or the game would keep a pointer to freed memory.
    call.game.detachUnit(u);
    delete u;
  }
}

void moveKindToReserve(const cEffectCall& call) {
  int id = 0, type = 0;
  // The ID must name a real country: passes() takes anything below 1 as every country, so a 0 let
  // through here would send all countries' units to the reserve.
  if (!call.integer(0, id) || id < 1 || id > static_cast<int>(call.game.countries.size())) return;
  if (!call.integer(1, type)) return;
  std::vector<cJednostka*> moving;
  for (cJednostka* u : call.game.landUnits)
    if (passes(u, id, type)) moving.push_back(u);
  for (cJednostka* u : call.game.airUnits)
    if (passes(u, id, type)) moving.push_back(u);
  // Moved only after both lists have been walked, because going to the reserve takes a unit out of
  // the list it was found in.
  for (cJednostka* u : moving) u->moveToReservePool();
}

void teleport(const cEffectCall& call) {
  cHex* from = call.hex(0, 1);
  cHex* to = call.hex(2, 3);
  if (!from || !to || !from->unit) return;
  // Only a naval unit may be placed on a sea hex. Naming the same hex as start and target also
  // ends here, since the unit itself already occupies it.
  if (to->unit || (to->isSea() && !from->unit->isNaval())) {
    call.fail(L"the target hex is not free land");
    return;
  }
  from->unit->placeOnHex(to->x, to->y);
}

void freeze(const cEffectCall& call, int method) {
  cHex* hex = call.hex(0, 1);
  auto* land = hex ? dynamic_cast<cJednostkaLadowa*>(hex->unit) : nullptr;
  if (!land) return;
  // Unfreezing returns before param2 is read, so that effect needs nothing beyond the hex.
  if (method == kUnit_Unfreeze) return land->unfreeze();
  int turns = 0, owner = 0;
  if (!call.integer(2, turns)) return;
  // The owner in param3 is read only for the conditional variant, and a unit of another country is
  // left as it is without a message.
  if (method == kUnit_FreezeIfOwnedByCountry && (!call.integer(3, owner) || land->countryId != owner)) return;
  // The new number of turns replaces what was left of an earlier freeze; the two are not added.
  land->freezeTime = turns;
}

// Damages every ship of the fleets at one node, each by its own random share of its present
// strength, then reports and kills those with nothing left. The node comes from param1, and the
// shares are fractions: 0.25 means a quarter.
void damageShips(const cEffectCall& call) {
  sWezelGrafuMorz* node = call.node(1);
  if (!node) return;
  const double low = call.param(2), high = call.param(3);
  if (!std::isfinite(low) || !std::isfinite(high)) {
    call.fail(L"param2 and param3 must be numbers");
    return;
  }
  // Sunk ships are only noted during the walk, because killing them at once would change the list
  // the loop is going through.
  std::vector<cJednostkaMorska*> sunk;
  for (cJednostkaMorska* s : call.game.navalUnits) {
    if (!s->fleet || s->fleet->seaNodeId != node->id) continue;
    // Drawn anew for each ship, so ships in one fleet can suffer differently.
    const double u = vsk::randomUnit();
    // With limits of 0.25 and 0.75 and a draw of 0.5 the share is 0.5 * 0.5 + 0.25 = 0.5. A ship
    // with 25 points then has 12.5 to lose, cut to 12, so weak ships may lose nothing at a small
    // share.
    s->addHP(-vsk::truncateToInt((u * (high - low) + low) * s->hp));
    if (s->hp < 1) sunk.push_back(s);
  }
  // The report is filled in and handed over before the kill, while the ship's name and its fleet
  // can still be read.
  for (cJednostkaMorska* s : sunk) {
    sReport report;
    report.type = 34;
    report.country = s->fleet ? s->fleet->countryId : s->countryId;
    report.parameter = 1;
    report.text = vsk::format("%s\n%s;(no data);%s\nEvent", s->name, s->fleet ? s->fleet->name : std::wstring(),
                              node->name);
    call.game.getReports().addReport(report);
    s->kill(true);
  }
  // The node's ship counts are kept for the country the screen shows.
  const int viewer = call.game.seaGraph.viewingCountry();
  // Done last, so that the counts are taken once the sunk ships have been killed. With no viewing
  // country there is nothing to count for.
  if (call.game.getCountry(viewer)) node->calcNavalVisibilityFor(viewer, true);
}

// --- commanders ---------------------------------------------------------------------------

void addCommander(const cEffectCall& call) {
  cCountry* c = call.country(0);
  int skill = 0, experience = 0;
  if (!c || !call.integer(1, skill) || !call.integer(2, experience)) return;
  // Checked before the commander is created, so a skipped effect leaves no stray object behind.
  if (saved_count::kCommanders.reached(call.game.commanders.size()))
    return call.skip(vsk::format(L"the game holds %hs commanders, the most a saved game keeps",
                                 vsk::groupedThousands(saved_count::kCommanders.most)));
  auto* commander = new cCommander();
  // Reset comes before the fields are filled in; afterwards it could undo them.
  commander->reset();
  // The highest ID plus 1: the list need not be in ascending order (a hand-edited scenario, a
  // commander added and another killed), and an ID already taken would hide the new commander.
  int highest = 0;
  for (const cCommander* other : call.game.commanders) highest = std::max(highest, other->id);
  // With IDs 3, 9 and 5 in the list the new one is 10, and in an empty list it is 1. The sum stops
  // at the largest int instead of wrapping to a negative ID.
  commander->id = saturatingSum(highest, 1);
  commander->countryId = c->id;
  commander->skill = setIntWithinSave(call, saved_range::kCommanderSkill, "the skill", skill);
  commander->experience = setIntWithinSave(call, saved_range::kCommanderExperience, "the experience", experience);
  // The new commander starts without a post; this effect assigns it to no unit.
  commander->state = cCommander::kNotAssigned;
  commander->setName(call.name(0, saved_range::kCommanderName));
  call.game.commanders.push_back(commander);
}

// Setting takes param1 as the level, changing adds it to the present skill. A skill of 2 with a
// change of -5 gives -3, which becomes 0 silently, while a result above the range is held at its
// end with a warning. The sum is made in long long so that it cannot overflow.
void commanderLevel(const cEffectCall& call, bool change) {
  int id = 0, v = 0;
  if (!call.integer(0, id) || !call.integer(1, v)) return;
  cCommander* commander = call.game.findCommanderById(id);
  if (!commander) {
    call.fail(vsk::format("param0(%i) names no commander", id).c_str());
    return;
  }
  // A level below 0 is none; one above the range stops at its end.
  const long long level = std::max(0LL, change ? static_cast<long long>(commander->skill) + v : v);
  commander->skill = setIntWithinSave(call, saved_range::kCommanderSkill, "the skill", level);
}

// --- the computer opponent's parameters -----------------------------------------------------

cCity* cityOn(const cEffectCall& call, int column, int row) {
  // A null answer means either no valid hex or a hex without a city; callers cannot tell the two
  // apart.
  cHex* hex = call.hex(column, row);
  return hex ? hex->city : nullptr;
}

void aiParameter(const cEffectCall& call, int method) {
  // Handled ahead of the rest because its param0 is already the first priority, not a country, and
  // it applies to all countries at once. The nine values are read completely before the first is
  // copied, so one bad parameter changes nothing.
  if (method == kCountry_SetAICarrierTargetsPriorities) {
    int values[9];
    for (int i = 0; i < 9; ++i)
      if (!call.integer(i, values[i])) return;
    for (cCountry* c : call.game.countries) std::copy(values, values + 9, c->aiData.CarrierTargetsPriorities);
    return;
  }
  cCountry* c = call.country(0);
  if (!c) return;
  sCountryAIData& ai = c->aiData;
  // Shared by the cases below. Each case reads what it needs before it stores anything, so a
  // failed read leaves the country's parameters as they were.
  int v1 = 0, v2 = 0, v3 = 0;
  switch (method) {
    case kAI_SetMakesSeaInvasionsParameter: ai.MakesSeaInvasions = call.param(1) != 0; break;
    case kAI_TransportUnitsToFrontsBySea: ai.TransportsUnitsToFrontsBySea = call.param(1) != 0; break;
    case kCountry_SetOverrideNavalSupremacy: ai.OverrideNavalSupremacy = call.boolean(1); break;
    case kAI_SetSeaZoneToPatrolEnemyBomberMaxValue:
    case kCountry_SetMinRatioToPatchFront: {
      const double p1 = call.param(1);
      if (!std::isfinite(p1)) return call.fail(L"param1 is not a number");
      // Clamped before narrowing, for the same reason as in countryRealValue: a double beyond
      // float's range has no defined conversion.
      const float f = static_cast<float>(std::clamp(p1, -3.0e38, 3.0e38));
      // Held as the saved game's file carries it ("%f" and "%.2f").
      if (method == kCountry_SetMinRatioToPatchFront)
        ai.MinRatioToPatchFront = sCountryAIData::heldAsInFile(f, 6);
      else
        ai.SeaZoneToPatrolEnemyBomberMaxValue = sCountryAIData::heldAsInFile(f, 2);
      break;
    }
    case kAI_SetMaxNumberOfFrontsForSeaInvasion:
      // This and the similar whole-number parameters that follow are stored as given, with no
      // range applied; an unreadable number keeps the old value.
      if (call.integer(1, v1)) ai.MaxNumberOfFrontsForSeaInvasion = v1;
      break;
    case kAI_SetDesiredStrategicMovementPoints:
      if (call.integer(1, v1)) ai.DesiredStrategicMovementPoints = v1;
      break;
    case kAI_SetFortLevelToHoldAtAllCost:
      if (call.integer(1, v1)) ai.FortLevelToHoldAtAllCost = v1;
      break;
    case kCountry_SetMaxSafeMoveCost:
      if (call.integer(1, v1)) ai.MaxSafeMoveCost = v1;
      break;
    case kCountry_SetMaxUnitCountOnFront:
      if (call.integer(1, v1)) ai.MaxUnitCountOnFront = v1;
      break;
    case kCountry_SetMaxCoveringUnitDistance:
      if (call.integer(1, v1)) ai.MaxCoveringUnitDistance = v1;
      break;
    case kAI_SetDesiredTechLevel:
      if (!call.integer(1, v1) || !call.integer(2, v2)) return;
      // The track becomes an array index just below, so it has to be tested first.
      if (v1 < 0 || v1 >= kTechCount) return call.fail(vsk::format("param1(%i) invalid. Valid range [0,6]", v1).c_str());
      ai.DesiredTechLevels[v1] = v2;
      break;
    case kCountry_SetDesiredLandForcesStructure:
      if (!call.integer(1, v1) || !call.integer(2, v2)) return;
      if (v1 < 1 || v1 > 5) return call.fail(vsk::format("param1(%i) invalid. Valid range [1,5]", v1).c_str());
      // The parameter counts from 1 and the array from 0, so 1 goes to the first entry and 5 to
      // the last one allowed.
      ai.DesiredLandForcesStructure[v1 - 1] = v2;
      break;
    case kCountry_ChangeAICarrierTargetsPriorities:
      if (!call.integer(1, v1) || !call.integer(2, v2)) return;
      if (v1 < 1 || v1 > 9) return call.fail(vsk::format("param1(%i) invalid. Valid range [1,9]", v1).c_str());
      // Also counted from 1. The effect that sets all nine takes them in array order, so its
      // param0 is the entry numbered 1 here.
      ai.CarrierTargetsPriorities[v1 - 1] = v2;
      break;
    case kAI_SetMultipleSideAttackPreferences:
    case kAI_SetOneSideAttackPreferences: {
      if (!call.integer(1, v1) || !call.integer(2, v2) || !call.integer(3, v3)) return;
      // Both effects read the same three numbers and differ only in the array they fill, so a
      // pointer picks it.
      int* target = method == kAI_SetOneSideAttackPreferences ? ai.OneSideAttackPreferences
                                                              : ai.MultipleSideAttackPreferences;
      target[0] = v1, target[1] = v2, target[2] = v3;
      break;
    }
    case kCountry_NewUnitPurchasePreferences: {
      if (!call.integer(1, v1) || !call.integer(2, v2)) return;
      // Three separate number ranges are packed into consecutive positions: 0-6 stay as they are,
      // 20-22 become 7-9 and 40-43 become 10-13. So 21 goes to position 8 and 42 to position 12. A
      // number in none of them leaves -1 and is refused.
      int position = -1;
      if (v1 >= 0 && v1 <= 6) position = v1;
      else if (v1 >= 20 && v1 <= 22) position = v1 - 13;
      else if (v1 >= 40 && v1 <= 43) position = v1 - 30;
      if (position < 0)
        return call.fail(vsk::format("param1(%i) invalid. Valid value ranges [0-6,20-22,40-43]", v1).c_str());
      ai.NewUnitPurchasePreferences[position] = v2;
      break;
    }
    case kAI_AddInvasionTarget: {
      // One target a hex: a hex listed already keeps its value.
      cHex* hex = call.hex(1, 2);
      if (!hex || !call.integer(3, v3)) return;
      const bool listed = std::any_of(ai.CurrentTargets.begin(), ai.CurrentTargets.end(),
                                      [&](const sAITarget& t) { return t.column == hex->x && t.row == hex->y; });
      if (!listed) ai.CurrentTargets.push_back({hex->x, hex->y, v3});
      break;
    }
    case kAI_RemoveInvasionTarget:
      if (!call.integer(1, v1) || !call.integer(2, v2)) return;
      // Compares the plain numbers and looks up no hex, so coordinates that match no entry simply
      // remove nothing.
      ai.CurrentTargets.remove_if([&](const sAITarget& t) { return t.column == v1 && t.row == v2; });
      break;
    case kAI_AddDoNotAttackCity:
    case kAI_AddExtraCityToGarrison: {
      cCity* city = cityOn(call, 1, 2);
      // A reference to the country's own list, so one piece of code serves both effects. A hex
      // without a city is ignored, and a city already listed is not added twice.
      auto& list = method == kAI_AddDoNotAttackCity ? ai.DoNotAttackCities : ai.ExtraCitiesToGarrison;
      if (city && std::find(list.begin(), list.end(), city) == list.end()) list.push_back(city);
      break;
    }
    case kAI_RemoveDoNotAttackCity:
      // Takes the hex's coordinates rather than its city, so unlike adding it does not need a city
      // to be found there first.
      if (cHex* hex = call.hex(1, 2)) c->removeDoNotAttackCity(hex->x, hex->y);
      break;
    case kAI_AddCountryToPress: {
      const cCountry* pressed = call.country(1);
      if (!pressed) return;
      auto& list = ai.CountriesToPress;
      // Stored by ID, not by pointer, and only once however often the effect runs.
      if (std::find(list.begin(), list.end(), pressed->id) == list.end()) list.push_back(pressed->id);
      break;
    }
    case kAI_AddSeaZoneToPatrolList: {
      // A node of the sea graph, as ai_data.csv's reader takes (a world
      // without one takes any).
      if (!call.integer(1, v1) || !call.integer(2, v2)) return;
      if (call.game.seaGraph.size() > 0 && !call.game.seaGraph.isValidId(v1))
        return call.fail(vsk::format("param1 = %i is no sea node", v1).c_str());
      // Entries are pairs of a node and a value, and only the node is compared. A node already
      // listed keeps its old value, so giving it a new one means removing it first.
      const bool listed = std::any_of(ai.SeaZonesToPatrol.begin(), ai.SeaZonesToPatrol.end(),
                                      [&](const auto& e) { return e.first == v1; });
      if (!listed) ai.SeaZonesToPatrol.emplace_back(v1, v2);
      break;
    }
    case kAI_RemoveSeaZoneFromPatrolList: {
      if (!call.integer(1, v1)) return;
      auto it = std::find_if(ai.SeaZonesToPatrol.begin(), ai.SeaZonesToPatrol.end(),
                             [&](const auto& e) { return e.first == v1; });
      // erase() must not be given the end iterator, so a node that is not listed is passed over.
      // Removing one entry is enough, as the adding effect lists a node once.
      if (it != ai.SeaZonesToPatrol.end()) ai.SeaZonesToPatrol.erase(it);
      break;
    }
    case kAI_AddPortForObligatoryInvasion: {
      cCity* city = cityOn(call, 1, 2);
      if (!city)
        return call.fail(L"Error in event method: AI.AddPortForObligatoryInvasion [there is no city or invalid hex "
                         L"coordinates]");
      // Only ports may enter this list; cityValue keeps the same rule by taking a city off it when
      // its type stops being a port.
      if (!city->isPort())
        return call.fail(vsk::format("the city at (%i, %i) is no port", city->x, city->y).c_str());
      auto& list = ai.ObligatorySeaInvasionTargets;
      // A listed port keeps its place: asking for the front by param3 does not move one that is
      // already further back.
      if (std::find(list.begin(), list.end(), city) != list.end()) return;
      if (call.boolean(3)) list.push_front(city);
      else list.push_back(city);
      break;
    }
    case kAI_RemovePortForObligatoryInvasion:
      // No port check is needed to remove a city, and one that is not listed changes nothing.
      if (cCity* city = cityOn(call, 1, 2)) ai.ObligatorySeaInvasionTargets.remove(city);
      break;
    default: break;
  }
}

}  // namespace

// Picks the handler by the effect's index. Effects that share their parameters share a handler,
// which gets the index and tells them apart itself; pairs such as set and change pass a bool
// instead. An effect added to a group here also needs its case in that handler, whose default does
// nothing or returns false.
void runEffect(int index, const cEffectCall& call) {
  switch (index) {
    case kCountry_ChangeDiplomaticPoints: case kCountry_ChangeProductionPoints: case kCountry_ChangePoliticalStrength:
    case kCountry_ChangeSocialUnrest: case kCountry_ChangeWarEconomy: case kCountry_SetDiplomaticPoints:
    case kCountry_SetProductionPoints: case kCountry_SetPoliticalStrength: case kCountry_SetSocialUnrest:
    case kCountry_SetWarEconomy: case kCountry_SetActive: case kCountry_SetZoneOfInfluence:
    case kCountry_SetOrientation: case kCountry_ChangeSTP: case kCountry_ChangeAIP: case kCountry_ChangeSMP:
    case kCountry_SetWinterBattle: case kCountry_SetWinterMove: case kCountry_SetMudBattle: case kCountry_SetMudMove:
    case kCountry_ChangeUpkeepCost: case kCountry_SetUpkeepCost:
      return countryValue(call, index);
    case kCountry_SetTechLevel: case kCountry_ChangeTechLevel: case kCountry_SetTechResearchProgress:
    case kCountry_SetTechInvestment: case kCountry_ChangeTechResearchProgress: case kCountry_ChangeTechInvestment:
      return research(call, index);
    case kCountry_ChangeMonthsToReachWarfareDoctrineLevel: return doctrineMonths(call);
    case kCountry_SetConst: return rules(call, false);
    case kCountry_ChangeConst: return rules(call, true);
    case kFlag_SetValue: return flagValue(call, false);
    case kFlag_ChangeValue: return flagValue(call, true);
    case kHex_SetFortLevel: return fort(call, false);
    case kHex_ChangeFortLevel: return fort(call, true);
    case kHex_AddRailroads: return railroad(call, true);
    case kHex_RemoveRailroads: return railroad(call, false);
    // The weather written is 1 for winter, 2 for mud and 0 at the end of either. The two ending
    // effects are therefore the same call: each clears whatever weather the land hexes of its
    // rectangle have.
    case kNew_StartWinterArea: return weatherArea(call, 1, true);
    case kNew_EndWinterArea: return weatherArea(call, 0, false);
    case kNew_StartMudArea: return weatherArea(call, 2, true);
    case kNew_EndMudArea: return weatherArea(call, 0, false);
    case kCity_SetProductionPoints: case kCity_ChangeProductionPoints: case kCity_SetOwnSupply:
    case kCity_ChangeOwnSupply: case kCity_SetType:
      return cityValue(call, index);
    case kPort_SetSize: return portSize(call, false);
    case kPort_ChangeSize: return portSize(call, true);
    case kView_CenterAt: return centerView(call);
    case kCountry_ChangeTerritoryController: return territoryController(call);
    case kHex_KillUnit: return killOnHex(call);
    case kUnit_Remove: return removeUnit(call);
    case kUnit_KillNavalUnitByID: return killNavalById(call);
    case kUnit_KillRandomNavalUnitOfKind: return killRandomNaval(call);
    case kCountry_KillAllLandUnits: case kCountry_KillAllAirUnits: case kCountry_KillAllNavalUnits:
      return killAllOfCountry(call, index);
    case kCountry_KillAllUnitsInReserve: return killReserve(call);
    case kCountry_MoveAllUnitsOfKindToReserve: return moveKindToReserve(call);
    case kUnit_Teleport: return teleport(call);
    case kUnit_Freeze: case kUnit_FreezeIfOwnedByCountry: case kUnit_Unfreeze: return freeze(call, index);
    case kCountry_DamageRandomShipsInSeaZone: return damageShips(call);
    case kCommander_AddNew: return addCommander(call);
    case kCommander_SetLevel: return commanderLevel(call, false);
    case kCommander_ChangeLevel: return commanderLevel(call, true);
    case kAI_SetMakesSeaInvasionsParameter: case kAI_TransportUnitsToFrontsBySea:
    case kCountry_SetOverrideNavalSupremacy: case kAI_SetSeaZoneToPatrolEnemyBomberMaxValue:
    case kCountry_SetMinRatioToPatchFront: case kAI_SetMaxNumberOfFrontsForSeaInvasion:
    case kAI_SetDesiredStrategicMovementPoints: case kAI_SetFortLevelToHoldAtAllCost: case kCountry_SetMaxSafeMoveCost:
    case kCountry_SetMaxUnitCountOnFront: case kCountry_SetMaxCoveringUnitDistance: case kAI_SetDesiredTechLevel:
    case kCountry_SetDesiredLandForcesStructure: case kCountry_ChangeAICarrierTargetsPriorities:
    case kCountry_SetAICarrierTargetsPriorities: case kAI_SetMultipleSideAttackPreferences:
    case kAI_SetOneSideAttackPreferences: case kCountry_NewUnitPurchasePreferences: case kAI_AddInvasionTarget:
    case kAI_RemoveInvasionTarget: case kAI_AddDoNotAttackCity: case kAI_AddExtraCityToGarrison:
    case kAI_RemoveDoNotAttackCity: case kAI_AddCountryToPress: case kAI_AddSeaZoneToPatrolList:
    case kAI_RemoveSeaZoneFromPatrolList: case kAI_AddPortForObligatoryInvasion:
    case kAI_RemovePortForObligatoryInvasion:
      return aiParameter(call, index);
    // The order matters: runAddUnitEffect is asked only when runWorldEffect returns false. Its own
    // answer is not used, so an index that neither knows ends here without a message.
    default:
      // Convoys, ships and artificial harbours validate and do nothing until
      // their operations exist.
      if (!runWorldEffect(index, call)) runAddUnitEffect(index, call);
      break;
  }
}

}  // namespace effects
