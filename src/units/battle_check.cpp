/*
 * Takes a snapshot before a land battle or a strike and, once it is over, holds the live units,
 * the result's figures and the printed lines against it. For a battle, battleBegins stores unit
 * values and odds in members, and battleEnded checks losses first, then figures, then texts, as
 * the later steps lean on the one defender the first has confirmed. For a strike, strikeBegins and
 * strikeEnded count nesting, so that the outermost pair frames one check. Each begin must come
 * before the units change, each end after the losses are applied and the reports kept. Differences
 * go through one recorder, and the text checks are skipped when the game's texts are not loaded.
 */
#include "units/battle_check.h"

#include <algorithm>
#include <cmath>
#include <string_view>

#include "core/format.h"
#include "core/numbers.h"
#include "core/text.h"
#include "core/textbase.h"
#include "units/air_common.h"
#include "units/attack_plan.h"
#include "units/combat_result.h"
#include "units/fleet.h"
#include "units/unit.h"
#include "world/city.h"
#include "world/hex.h"
#include "world/map.h"
#include "world/turn_report.h"

namespace {

// The unit's combat value now, 0 when it is no longer in the game's lists.
float valueNow(int id, int kind) {
  // Without a host the answer is also 0, so the callers read the unit as gone.
  cWorldHost* host = worldHost();
  if (!host) return 0.0f;
  // The kind picks the lists to search, because inside them a unit is matched by its id alone.
  if (kind == kUnitKindAir) {
    if (const auto* air = host->getAirUnits())
      for (cJednostkaLotnicza* u : *air)
        if (u && u->id == id) return u->getStrengthValue();
    return 0.0f;
  }
  // Land units aboard ships are held in lists of their own; searching the map's list alone would
  // make an embarked unit look destroyed.
  for (const auto* list : {host->getLandUnits(), host->getLandUnitsOnCargoShips(), host->getLandUnitsOnAmphibiousShips()})
    if (list)
      for (cJednostkaLadowa* u : *list)
        if (u && u->id == id) return u->getStrengthValue();
  return 0.0f;
}

// A ship's hit points now, 0 when it is no longer in the game's list.
int shipHpNow(int id) {
  // Hit points below zero are raised to 0, so a sunk ship still listed and one already removed
  // read the same. checkStrikeTexts relies on this when it takes 0 as sunk.
  cWorldHost* host = worldHost();
  if (const auto* ships = host ? host->getNavalUnits() : nullptr)
    for (cJednostkaMorska* u : *ships)
      if (u && u->id == id) return std::max(0, u->hp.get());
  return 0;
}

// What every loss line of that unit starts with, whatever its figure.
std::wstring lossLinePrefix(const std::wstring& name, int countryId, bool ship) {
  // The line is built for two different figures, and what both share at the start is the text
  // before the figure. If they read "A loses 0.00" and "A loses 1.00", the prefix would be "A
  // loses ". This way the wording need not be known here.
  const std::wstring a = air_common::lossLine(name, countryId, 0.0f, ship);
  const std::wstring b = air_common::lossLine(name, countryId, 1.0f, ship);
  std::size_t n = 0;
  while (n < a.size() && n < b.size() && a[n] == b[n]) ++n;
  return a.substr(0, n);
}

// A printed figure back as a number, with half its last digit.
struct Printed {
  // A printed figure stands for every value from value - half to value + half, since rounding
  // hides which of them was meant.
  double value = 0.0, half = 0.0;
};

Printed printedPercent(float factor) {
  // "136%" gives 1.36 with a half of 0.005; "2.0%" has a tenth, so it gives 0.02 with a half of
  // 0.0005. The point in the text tells the two precisions apart, so this must keep in step with
  // factorPercentText.
  const std::string text = vsk::toUtf8(factorPercentText(factor));
  const std::size_t dot = text.find('.');
  return {vsk::cAtof(text.c_str()) / 100.0, (dot == std::string::npos ? 0.5 : 0.05) / 100.0};
}

Printed printedHundredths(float value) {
  // Two decimals are printed, so the true figure lies within 0.005 of the one read back.
  return {vsk::cAtof(vsk::toUtf8(vsk::format("%.2f", value)).c_str()), 0.005};
}

// Whether strength x factors, each as printed, can make the printed
// effective figure.
bool printedProductHolds(const sLandBattleRecord::Side& side) {
  // Multiplies the lowest and the highest values the printed figures allow. Strength 10.00 with
  // one factor of 136% gives 9.995 x 1.355 = 13.543 to 10.005 x 1.365 = 13.657, so a printed 13.60
  // holds and 13.50 does not.
  const Printed s = printedHundredths(side.strength);
  double low = std::max(0.0, s.value - s.half), high = s.value + s.half;
  for (const sLandBattleRecord::Factor& f : side.factors) {
    const Printed p = printedPercent(f.value);
    // The lower bound is kept at 0 or above, for a factor printed as 0% would otherwise turn it
    // negative and upset the order of the bounds.
    low *= std::max(0.0, p.value - p.half);
    high *= p.value + p.half;
  }
  const Printed e = printedHundredths(side.effective);
  // The two ranges need only overlap. The 1e-9 absorbs the rounding of the double arithmetic at
  // their edges.
  return e.value + e.half >= low - 1e-9 && e.value - e.half <= high + 1e-9;
}

bool contains(const std::wstring& text, const std::wstring& piece) { return text.find(piece) != std::wstring::npos; }

template <class... A>
std::wstring printed(std::string_view key, const A&... args) {
  // The text found under the key is itself the format pattern, so the arguments must match its
  // placeholders in order and type.
  return vsk::format(std::wstring_view(textBase().getText(key)), args...);
}

}  // namespace

void cLandBattleCheck::fault(const std::string& what) {
  // The count goes on past the 50 lines kept, so faultCount, not the size of faults, tells how
  // many differences there were.
  ++faultCount;
  if (faults.size() >= 50) return;
  // Battle faults are numbered from 1, since battleEnded raises the counter before it checks.
  // Strike faults go without this prefix, as the strike's text check appends its own number and
  // striker.
  faults.push_back(inStrikeCheck_ ? what : "battle " + std::to_string(battles) + ": " + what);
}

void cLandBattleCheck::battleBegins(const sAttackPlan& plan) {
  // The values must be taken now: the battle lowers them and empties the plan's slots of destroyed
  // attackers, so neither could be recovered from the plan afterwards.
  before_.clear();
  for (cJednostka* a : plan.attackers)
    if (a) before_.push_back({a->id, a->kind, a->getStrengthValue()});
  if (cJednostka* d = plan.getDefendingUnit()) before_.push_back({d->id, d->kind, d->getStrengthValue()});
  // What the attack panel shows for the plan.
  const sAttackOdds odds = plan.weighOdds();
  // Kept for battleEnded, where the record must show these same odds. Weighing the plan again
  // after the battle would use the weakened units.
  shownRatio_ = odds.shownRatio;
  column_ = odds.column;
  // A ratio of 2.997 is shown as 3.00: it truncates to 2 but the shown figure to 3, so the
  // rounding decided the column.
  roundedColumn_ = vsk::truncateToInt(odds.ratio) != vsk::truncateToInt(odds.shownRatio);
}

void cLandBattleCheck::battleEnded(const sAttackPlan&, const sCombatResultInfo& result) {
  // Raised before any check, so that a fault names this battle; a battle without a record is
  // counted too.
  ++battles;
  const sLandBattleRecord& r = result.landBattle;
  if (!r.fought) {
    fault("no record");
    return;
  }
  // The flag was set by battleBegins and is added as 0 or 1, like the other outcomes counted here.
  columnsFromRoundedRatio += roundedColumn_;
  overruns += r.overrun;
  const bool surrendered = result.flag(sCombatResultInfo::kDefenderSurrendered);
  surrenders += surrendered;
  retreats += result.flag(sCombatResultInfo::kDefenderRetreated);
  // The later checks read the first defending unit without asking whether there is one, so they
  // must not run when this one answers false.
  if (!checkBattleLosses(result, surrendered)) return;
  checkBattleFigures(r);
  checkBattleTexts(result, surrendered);
}

// Each unit's value before the battle and its fall, and the sides' totals.
bool cLandBattleCheck::checkBattleLosses(const sCombatResultInfo& result, bool surrendered) {
  const sLandBattleRecord& r = result.landBattle;
  // Compares one unit's record with its snapshot and with its live value. A unit worth 5.0 before
  // and 3.5 now must be reported as losing 1.5; one that is gone reads 0 now, so its reported loss
  // must be the whole 5.0.
  const auto lossOf = [&](const sLandBattleRecord::Unit& u, bool surrenderedUnit) {
    const Before* b = nullptr;
    // Id and kind are compared together, so an air unit and a land unit with equal ids are not
    // confused.
    for (const Before& x : before_)
      if (x.id == u.id && x.kind == u.kind) b = &x;
    // Without a snapshot there is no fall to measure, so the rest is skipped for this unit.
    if (!b) return fault(vsk::toUtf8(u.name) + ": not in the plan");
    if (std::fabs(b->value - u.value) > 1e-4f)
      fault(vsk::toUtf8(u.name) + vsk::toUtf8(vsk::format(": combat value %.4f, the unit had %.4f", u.value, b->value)));
    // A unit that surrendered left the game with what the battle left it.
    if (surrenderedUnit) return;
    const float now = valueNow(u.id, u.kind);
    const float fall = b->value - now;
    // Counts what the record claims; the next test then checks that claim against the live value.
    destroyed += u.destroyed;
    if (u.destroyed != (now <= 0.0f))
      fault(vsk::toUtf8(u.name) + (u.destroyed ? ": reported destroyed, still there" : ": gone, not reported destroyed"));
    if (std::fabs(fall - u.lost) > 1e-4f)
      fault(vsk::toUtf8(u.name) + vsk::toUtf8(vsk::format(": reported loss %.4f, its value fell by %.4f", u.lost, fall)));
  };
  // Summed from the losses the record reports, so a wrong total shows up apart from a wrong loss
  // of one unit.
  double attackersLost = 0.0;
  for (const sLandBattleRecord::Unit& u : r.attack.units) {
    lossOf(u, false);
    attackersLost += u.lost;
  }
  if (r.defence.units.size() != 1) {
    fault("not one defender");
    return false;
  }
  // With a surrender, just the defender's value before the battle is checked, and it does not
  // enter the destroyed count.
  lossOf(r.defence.units.front(), surrendered);
  if (std::fabs(attackersLost - result.attackerLosses) > 1e-4)
    fault(vsk::toUtf8(vsk::format("the attackers' total %.4f, their losses sum to %.4f", result.attackerLosses,
                                  attackersLost)));
  if (std::fabs(r.defence.units.front().lost - result.defenderLosses) > 1e-4f)
    fault(vsk::toUtf8(vsk::format("the defender's total %.4f, its loss %.4f", result.defenderLosses,
                                  r.defence.units.front().lost)));
  return true;
}

// The strengths, factors and odds: as fought, as printed, as the panel showed.
void cLandBattleCheck::checkBattleFigures(const sLandBattleRecord& r) {
  for (const sLandBattleRecord::Side* side : {&r.attack, &r.defence}) {
    const char* name = side == &r.attack ? "attack" : "defence";
    // A defence of 0 is fought as 0.001.
    const double product = std::max(static_cast<double>(side->strength) * side->modifiers(),
                                    side == &r.defence ? 0.001 : 0.0);
    // The tolerance is 0.0001 up to a product of 1 and grows with it above that: a product of 50
    // may be off by 0.005. A side without strength has no factors to multiply and is passed over.
    if (side->strength > 0.0f && std::fabs(product - side->effective) > 1e-4 * std::max(1.0, product))
      fault(vsk::toUtf8(vsk::format("%hs: strength %.4f x factors %.4f is not %.4f", name, side->strength,
                                    side->modifiers(), side->effective)));
    if (side->strength > 0.0f && !printedProductHolds(*side))
      fault(vsk::toUtf8(vsk::format("%hs: the printed factors of %.2f do not make the printed %.2f", name,
                                    side->strength, side->effective)));
  }
  // The comparison is exact on purpose: both figures come from weighing the same plan, so any
  // difference means the battle was fought at other odds than those shown.
  if (r.ratio != shownRatio_ || r.column != column_)
    fault(vsk::toUtf8(vsk::format("odds %.2f column %i, the panel's %.2f column %i", r.ratio, r.column, shownRatio_,
                                  column_)));
  // Printed strengths of 13.60 and 6.40 allow a quotient from 13.595 / 6.405 = 2.123 to 13.605 /
  // 6.395 = 2.127. A printed ratio of 2.12 or 2.13 overlaps that range once its own 0.005 is
  // added.
  const Printed a = printedHundredths(r.attack.effective), d = printedHundredths(r.defence.effective);
  // A defence printed as 0.00 could be as low as nothing, which leaves the quotient without an
  // upper bound, so the test is left out.
  if (d.value - d.half > 0.0) {
    const double low = (a.value - a.half) / (d.value + d.half), high = (a.value + a.half) / (d.value - d.half);
    if (r.ratio + 0.005 < low - 1e-9 || r.ratio - 0.005 > high + 1e-9)
      fault(vsk::toUtf8(vsk::format("odds %.2f from %.2f against %.2f", r.ratio, r.attack.effective, r.defence.effective)));
  }
}

// The box's and the reports' lines.
void cLandBattleCheck::checkBattleTexts(const sCombatResultInfo& result, bool surrendered) {
  const sLandBattleRecord& r = result.landBattle;
  // The printed lines, where the game's texts are loaded.
  if (!textBase().findText("combatresult_land_battle_odds")) return;
  const std::vector<sReport>* kept = unitHost() ? unitHost()->getKeptReports() : nullptr;
  if (!kept || kept->size() < 2) return fault("no reports kept");
  // The battle's two reports are taken to be the last kept, the attacker's before the defender's.
  // This check must therefore run before anything else adds a report.
  const std::wstring& attackerReport = (*kept)[kept->size() - 2].text;
  const std::wstring& defenderReport = (*kept)[kept->size() - 1].text;
  const std::wstring box = result.attackerText + result.attackDetails + result.defenderText + result.defenceDetails;
  // Built from the odds stored before the battle, so the texts are held to what the panel showed.
  const std::wstring oddsLine = printed("combatresult_land_battle_odds", shownRatio_, column_);
  std::vector<std::wstring> lines = {
      oddsLine,
      printed("combatresult_land_battle_att_strength", r.attack.strength, factorPercentText(r.attack.modifiers()),
              r.attack.effective),
      printed("combatresult_land_battle_def_strength", r.defence.strength, factorPercentText(r.defence.modifiers()),
              r.defence.effective),
      printed("combatresult_land_battle_support", r.support)};
  // Each of these lines must stand in all three texts; each text that lacks one is a fault of its
  // own.
  for (const std::wstring& line : lines)
    for (const std::wstring* text : {&box, &attackerReport, &defenderReport})
      if (!contains(*text, line)) fault("a text lacks \"" + vsk::toUtf8(line) + "\"");
  // The defender's loss line is expected in every battle, an attacker's only when both it and the
  // defender are land units.
  for (const auto* side : {&r.attack, &r.defence})
    for (const sLandBattleRecord::Unit& u : side->units)
      if (side == &r.defence || (u.kind == kUnitKindLand && r.defence.units.front().kind == kUnitKindLand))
        for (const std::wstring* text : {&attackerReport, &defenderReport})
          if (!contains(*text, printed("combatresult_land_battle_losses_strength", u.name, u.lost)))
            fault("a report lacks the loss of " + vsk::toUtf8(u.name));
  // Each attacker's own loss in the box, and every unit that left the map
  // said so in words, in the box and both reports.
  const std::vector<const std::wstring*> everyText = {&box, &attackerReport, &defenderReport};
  // Stops at the first text that lacks the line, so one missing announcement makes one fault and
  // not three.
  const auto said = [&](const std::wstring& line, const std::string& what) {
    for (const std::wstring* text : everyText)
      if (!contains(*text, line)) return fault("a text does not say " + what);
  };
  // Looks in the attackers' part of the box alone, where the joined text would also accept a line
  // from the defender's part.
  for (const sLandBattleRecord::Unit& u : r.attack.units) {
    if (u.kind == kUnitKindLand && r.defence.units.front().kind == kUnitKindLand &&
        !contains(result.attackerText, printed("combatresult_land_battle_losses_strength", u.name, u.lost)))
      fault("the box lacks the loss of " + vsk::toUtf8(u.name));
    if (u.destroyed) {
      const std::wstring line = printed("combatresult_land_battle_unit_destroyed", u.name);
      for (const std::wstring* text : {&result.attackerText, &attackerReport, &defenderReport})
        if (!contains(*text, line)) fault("a text does not say " + vsk::toUtf8(u.name) + " was destroyed");
    }
  }
  const sLandBattleRecord::Unit& defender = r.defence.units.front();
  if (defender.destroyed) {
    // An overrun has its own wording, which carries the ratio, so the plain destruction line is
    // not looked for then.
    const std::wstring line = r.overrun ? printed("combatresult_land_battle_def_destroyed_by_overrun", shownRatio_)
                                        : printed("combatresult_land_battle_def_destroyed");
    for (const std::wstring* text : {&box, &attackerReport, &defenderReport})
      if (!contains(*text, line)) fault("a text does not say " + vsk::toUtf8(defender.name) + " was destroyed");
  }
  if (surrendered) said(printed("combatresult_land_battle_def_surrenders", defender.name), "the surrender");
  if (result.flag(sCombatResultInfo::kDefenderRetreated))
    said(printed("combatresult_land_battle_def_retreats", defender.name), "the retreat");
  // Both totals use the same wording, so each is sought in its own side's text; in the joined box
  // an equal figure of the other side would satisfy the test.
  if (!contains(result.attackerText, printed("combatresult_land_battle_strength_lost", result.attackerLosses)))
    fault("the box lacks the attackers' total");
  if (!contains(result.defenderText, printed("combatresult_land_battle_strength_lost", result.defenderLosses)))
    fault("the box lacks the defender's total");
}

// The kinds of report a strike keeps.
constexpr int kStrikeAirFightAttacker = 2, kStrikeUnitStruck = 8, kStrikeCityAttacker = 12, kStrikeCityDefender = 13,
              kStrikeShoreAttacker = 14, kStrikeShoreDefender = 15, kStrikePortOrSeaZone = 16;

void cLandBattleCheck::strikeBegins(cUnit& attacker, int x, int y) {
  // The parts of a strike on a hex are checked with the whole.
  if (strike_.depth++ > 0) return;
  // Built afresh and moved into strike_ at the end, so nothing of the strike before remains, such
  // as an old target or city.
  Strike s;
  s.depth = 1;
  s.attackerId = attacker.id;
  s.attackerKind = attacker.kind;
  s.attackerCountry = attacker.countryId;
  // Decides the measure of the striker later on: hit points for a ship, combat value for any other
  // unit.
  s.attackerShip = dynamic_cast<cJednostkaMorska*>(&attacker) != nullptr;
  s.attackerName = attacker.name;
  s.attackerValue = air_common::standing(attacker);
  if (cMap* map = currentMap(); map && map->isInside(x, y)) {
    const cHex* hex = map->getHex(x, y);
    // Another sort of unit on the hex, or none, leaves targetId at -1, which turns the target's
    // checks off.
    if (auto* unit = dynamic_cast<cJednostkaLadowa*>(hex->unit)) {
      s.targetId = unit->id;
      s.targetCountry = unit->countryId;
      s.targetName = unit->name;
      s.targetValue = unit->getStrengthValue();
    }
    if (hex->city) {
      s.cityName = hex->city->name;
      s.cityX = x;
      s.cityY = y;
      s.cityController = hex->controller;
      s.cityPoints = hex->city->productionPoints;
    }
  }
  cWorldHost* host = worldHost();
  // Which ships will be hit is not known yet, so all but the striker are noted with what their
  // loss line needs. A sunk ship may be gone from the list afterwards.
  if (const auto* ships = host ? host->getNavalUnits() : nullptr)
    for (cJednostkaMorska* u : *ships)
      if (u && u->id != attacker.id)
        s.ships.push_back({u->id, std::max(0, u->hp.get()), u->countryId, u->name, u->getTypeName(),
                           u->fleet ? u->fleet->name : std::wstring()});
  const std::vector<sReport>* kept = unitHost() ? unitHost()->getKeptReports() : nullptr;
  // The number of reports kept so far marks where this strike's own begin.
  s.reports = kept ? kept->size() : 0;
  strike_ = std::move(s);
}

void cLandBattleCheck::strikeEnded(const sCombatResultInfo& result) {
  // An end without a begin is ignored, and the end of an inner part only lowers the depth; the
  // outermost one brings it to 0 and starts the check.
  if (strike_.depth == 0 || --strike_.depth > 0) return;
  // Tells the fault recorder to leave out the battle number while the strike is checked.
  inStrikeCheck_ = true;
  checkStrike(result);
  inStrikeCheck_ = false;
}

void cLandBattleCheck::checkStrike(const sCombatResultInfo& result) {
  ++strikes;
  const Strike& s = strike_;
  const std::vector<sReport>* kept = unitHost() ? unitHost()->getKeptReports() : nullptr;
  StrikeOutcome o;
  std::vector<const sReport*>& made = o.made;
  // With 12 reports before and 15 now, those at 12 to 14 are the strike's. The smaller of the two
  // sizes guards against a list that has shrunk, which then yields none.
  if (kept)
    for (std::size_t i = std::min(s.reports, kept->size()); i < kept->size(); ++i) made.push_back(&(*kept)[i]);
  const auto any = [&](int type) {
    return std::any_of(made.begin(), made.end(), [type](const sReport* r) { return r->type == type; });
  };
  // A shore bombardment is told by the result's kind, the other parts by the types of report the
  // strike kept.
  o.shore = result.kind == sCombatResultInfo::kShoreBombardment;
  o.unitStruck = any(kStrikeUnitStruck);
  o.cityStruck = any(kStrikeCityAttacker) || any(kStrikeCityDefender);
  o.shipsStruck = any(kStrikePortOrSeaZone);
  o.airFight = any(kStrikeAirFightAttacker);
  shoreBombardments += o.shore;
  unitStrikes += o.unitStruck;
  cityStrikes += o.cityStruck;
  shipStrikes += o.shipsStruck;

  o.strikerLeft = std::max(0.0f, s.attackerShip ? static_cast<float>(shipHpNow(s.attackerId))
                                                : valueNow(s.attackerId, s.attackerKind));
  // A ship counts as destroyed below 1 hit point, another unit below a value of 0.1, so a remnant
  // of 0.05 is an end too. The firing side of a shore bombardment is not judged.
  o.strikerDestroyed = !o.shore && (s.attackerShip ? o.strikerLeft < 1.0f : o.strikerLeft < 0.1f);
  strikersDestroyed += o.strikerDestroyed;
  o.targetNow = s.targetId >= 0 ? valueNow(s.targetId, kUnitKindLand) : 0.0f;
  // The target must also have been struck: a strike that hit just the city on its hex does not
  // count the unit as destroyed.
  o.targetDestroyed = s.targetId >= 0 && (o.unitStruck || o.shore) && o.targetNow < 0.1f;
  struckDestroyed += o.targetDestroyed;
  checkStrikeTexts(result, o);
}

// The strike's printed lines, where the game's texts are loaded.
void cLandBattleCheck::checkStrikeTexts(const sCombatResultInfo& result, const StrikeOutcome& o) {
  const Strike& s = strike_;
  const std::vector<const sReport*>& made = o.made;
  const bool shore = o.shore, unitStruck = o.unitStruck, cityStruck = o.cityStruck, shipsStruck = o.shipsStruck;
  const bool strikerDestroyed = o.strikerDestroyed, targetDestroyed = o.targetDestroyed;
  const float strikerLeft = o.strikerLeft, targetNow = o.targetNow;
  constexpr int kUnitStruck = kStrikeUnitStruck, kCityAttacker = kStrikeCityAttacker,
                kCityDefender = kStrikeCityDefender, kShoreAttacker = kStrikeShoreAttacker,
                kShoreDefender = kStrikeShoreDefender, kPortOrSeaZone = kStrikePortOrSeaZone;

  // The strike counters have already been raised by checkStrike, so they are right even without
  // texts.
  if (!textBase().findText("report_unit_loses_combat_value")) return;
  const std::string where = vsk::toUtf8(vsk::format(" (strike %i, by %s)", strikes, s.attackerName));
  if (made.empty()) return fault("a strike kept no report" + where);
  const std::wstring killed = textBase().getText("report_unit_killed");
  const auto reportsOf = [&](std::initializer_list<int> types) {
    std::vector<const std::wstring*> texts;
    for (const sReport* r : made)
      if (std::find(types.begin(), types.end(), r->type) != types.end()) texts.push_back(&r->text);
    return texts;
  };
  // An empty list passes without a fault, so a part of the strike that kept no report demands
  // nothing. Otherwise the first text lacking the line is reported and the rest are left.
  const auto allSay = [&](const std::vector<const std::wstring*>& texts, const std::wstring& line,
                          const std::string& what) {
    for (const std::wstring* text : texts)
      if (!contains(*text, line)) return fault("a report lacks " + what + where);
  };

  // For a shore bombardment only the words for a destroyed target are checked, and the lines about
  // a striker's loss below do not apply.
  if (shore) {
    if (targetDestroyed) allSay(reportsOf({kShoreAttacker, kShoreDefender}), killed, "the target's destruction");
    return;
  }
  // The striker: every report of the strike names its loss; the report of
  // the whole strike (or of its one part) gives the fall of its strength.
  const std::wstring lost = air_common::lossLine(s.attackerName, s.attackerCountry,
                                                 std::max(0.0f, s.attackerValue - strikerLeft), s.attackerShip);
  // Only the start of the line is asked for, as a report on one part of the strike may give
  // another figure than the whole fall.
  allSay(reportsOf({kUnitStruck, kCityAttacker, kCityDefender, kPortOrSeaZone}),
         lossLinePrefix(s.attackerName, s.attackerCountry, s.attackerShip), "the striker's loss");
  // An air unit on the struck hex fights the striker in the air: that part
  // is the air fight's reports', and the box's.
  std::vector<const std::wstring*> whole = reportsOf({kUnitStruck});
  // Without a report on a struck unit, the city's or the ships' reports can stand for the whole
  // only if exactly one of the two parts took place and no air fight took a share of the loss.
  if (whole.empty() && cityStruck != shipsStruck && !o.airFight)
    whole = reportsOf(cityStruck ? std::initializer_list<int>{kCityAttacker, kCityDefender}
                                 : std::initializer_list<int>{kPortOrSeaZone});
  if (!result.attackerText.empty()) whole.push_back(&result.attackerText);
  // The shortened line is for the message alone; the search uses the full one.
  allSay(whole, lost, "\"" + vsk::toUtf8(lost.substr(0, lost.size() - 1)) + "\"");
  if (strikerDestroyed) allSay(whole, killed, "the striker's destruction");

  // The land unit struck: its fall, or its whole value and its end.
  if (unitStruck && s.targetId >= 0) {
    std::vector<const std::wstring*> texts = reportsOf({kUnitStruck});
    texts.push_back(&result.defenderText);
    // A destroyed target is reported with all it had: from 2.0 down to a remnant of 0.05 the line
    // must say 2.0, not 1.95.
    const std::wstring line = air_common::lossLine(s.targetName, s.targetCountry,
                                                   targetDestroyed ? s.targetValue : s.targetValue - targetNow, false);
    allSay(texts, line, "\"" + vsk::toUtf8(line.substr(0, line.size() - 1)) + "\"");
    if (targetDestroyed) allSay(texts, killed, "the target's destruction");
  }
  // The city: its production points lost.
  if (cityStruck && s.cityX >= 0) {
    cMap* map = currentMap();
    const cHex* hex = map && map->isInside(s.cityX, s.cityY) ? map->getHex(s.cityX, s.cityY) : nullptr;
    // If the city can no longer be found its old points are used, which makes the expected loss 0.
    const float now = hex && hex->city ? hex->city->productionPoints : s.cityPoints;
    // Rounds to the nearest whole point, halves upward: a fall from 10.0 to 7.4 is 2.6, and
    // floor(3.1) gives 3.
    const int points = vsk::truncateToInt(std::floor(static_cast<double>(s.cityPoints - now) + 0.5));
    allSay(reportsOf({kCityAttacker, kCityDefender}), vsk::format("%.2f PP", points), "the city's loss");
    allSay({&result.defenderText},
           vsk::format(std::wstring_view(textBase().getText("report_city_loses_pp")), s.cityName,
                       air_common::countryName(s.cityController), points),
           "the city's loss");
  }
  // The ships struck: each one's hit points, and its sinking.
  if (shipsStruck)
    for (const Ship& ship : s.ships) {
      const int now = shipHpNow(ship.id);
      // A ship whose hit points did not fall was not hit and needs no line. One that went from 8
      // to 5 must be reported with 3.
      if (now >= ship.hp) continue;
      const std::vector<const std::wstring*> texts = reportsOf({kPortOrSeaZone});
      allSay(texts,
             vsk::format(std::wstring_view(textBase().getText("report_bombardment_naval_unit_loses_hp")),
                         ship.typeName, ship.name, ship.fleetName, air_common::countryName(ship.countryId),
                         ship.hp - now),
             "the loss of " + vsk::toUtf8(ship.name));
      if (now == 0) allSay(texts, ship.name + L" destroyed!", "the sinking of " + vsk::toUtf8(ship.name));
    }
}
