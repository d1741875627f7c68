#include "units/battle_check.h"

#include <algorithm>
#include <cmath>
#include <string_view>

#include "core/format.h"
#include "core/numbers.h"
#include "core/text.h"
#include "core/textbase.h"
#include "units/attack_plan.h"
#include "units/combat_result.h"
#include "units/unit.h"
#include "world/turn_report.h"

namespace {

// The unit's combat value now, 0 when it is no longer in the game's lists.
float valueNow(int id, int kind) {
  cWorldHost* host = worldHost();
  if (!host) return 0.0f;
  if (kind == kUnitKindAir) {
    if (const auto* air = host->getAirUnits())
      for (cJednostkaLotnicza* u : *air)
        if (u && u->id == id) return u->getStrengthValue();
    return 0.0f;
  }
  for (const auto* list : {host->getLandUnits(), host->getLandUnitsOnCargoShips(), host->getLandUnitsOnAmphibiousShips()})
    if (list)
      for (cJednostkaLadowa* u : *list)
        if (u && u->id == id) return u->getStrengthValue();
  return 0.0f;
}

// A printed figure back as a number, with half its last digit.
struct Printed {
  double value = 0.0, half = 0.0;
};

Printed printedPercent(float factor) {
  const std::string text = vsk::toUtf8(factorPercentText(factor));
  const std::size_t dot = text.find('.');
  return {vsk::cAtof(text.c_str()) / 100.0, (dot == std::string::npos ? 0.5 : 0.05) / 100.0};
}

Printed printedHundredths(float value) {
  return {vsk::cAtof(vsk::toUtf8(vsk::format("%.2f", value)).c_str()), 0.005};
}

// Whether strength x factors, each as printed, can make the printed
// effective figure.
bool printedProductHolds(const sLandBattleRecord::Side& side) {
  const Printed s = printedHundredths(side.strength);
  double low = std::max(0.0, s.value - s.half), high = s.value + s.half;
  for (const sLandBattleRecord::Factor& f : side.factors) {
    const Printed p = printedPercent(f.value);
    low *= std::max(0.0, p.value - p.half);
    high *= p.value + p.half;
  }
  const Printed e = printedHundredths(side.effective);
  return e.value + e.half >= low - 1e-9 && e.value - e.half <= high + 1e-9;
}

bool contains(const std::wstring& text, const std::wstring& piece) { return text.find(piece) != std::wstring::npos; }

template <class... A>
std::wstring printed(std::string_view key, const A&... args) {
  return vsk::format(std::wstring_view(textBase().getText(key)), args...);
}

}  // namespace

void cLandBattleCheck::fault(const std::string& what) {
  ++faultCount;
  if (faults.size() < 50) faults.push_back("battle " + std::to_string(battles) + ": " + what);
}

void cLandBattleCheck::battleBegins(const sAttackPlan& plan) {
  before_.clear();
  for (cJednostka* a : plan.attackers)
    if (a) before_.push_back({a->id, a->kind, a->getStrengthValue()});
  if (cJednostka* d = plan.getDefendingUnit()) before_.push_back({d->id, d->kind, d->getStrengthValue()});
  // What the attack panel shows for the plan.
  const sAttackOdds odds = plan.weighOdds();
  shownRatio_ = odds.shownRatio;
  column_ = odds.column;
  roundedColumn_ = vsk::truncateToInt(odds.ratio) != vsk::truncateToInt(odds.shownRatio);
}

void cLandBattleCheck::battleEnded(const sAttackPlan&, const sCombatResultInfo& result) {
  ++battles;
  const sLandBattleRecord& r = result.landBattle;
  if (!r.fought) {
    fault("no record");
    return;
  }
  columnsFromRoundedRatio += roundedColumn_;
  overruns += r.overrun;
  const bool surrendered = result.flag(sCombatResultInfo::kDefenderSurrendered);
  surrenders += surrendered;
  const auto lossOf = [&](const sLandBattleRecord::Unit& u, bool surrenderedUnit) {
    const Before* b = nullptr;
    for (const Before& x : before_)
      if (x.id == u.id && x.kind == u.kind) b = &x;
    if (!b) return fault(vsk::toUtf8(u.name) + ": not in the plan");
    if (std::fabs(b->value - u.value) > 1e-4f)
      fault(vsk::toUtf8(u.name) + vsk::toUtf8(vsk::format(": combat value %.4f, the unit had %.4f", u.value, b->value)));
    // A unit that surrendered left the game with what the battle left it.
    if (surrenderedUnit) return;
    const float now = valueNow(u.id, u.kind);
    const float fall = b->value - now;
    destroyed += u.destroyed;
    if (u.destroyed != (now <= 0.0f))
      fault(vsk::toUtf8(u.name) + (u.destroyed ? ": reported destroyed, still there" : ": gone, not reported destroyed"));
    if (std::fabs(fall - u.lost) > 1e-4f)
      fault(vsk::toUtf8(u.name) + vsk::toUtf8(vsk::format(": reported loss %.4f, its value fell by %.4f", u.lost, fall)));
  };
  double attackersLost = 0.0;
  for (const sLandBattleRecord::Unit& u : r.attack.units) {
    lossOf(u, false);
    attackersLost += u.lost;
  }
  if (r.defence.units.size() != 1) return fault("not one defender");
  lossOf(r.defence.units.front(), surrendered);
  if (std::fabs(attackersLost - result.attackerLosses) > 1e-4)
    fault(vsk::toUtf8(vsk::format("the attackers' total %.4f, their losses sum to %.4f", result.attackerLosses,
                                  attackersLost)));
  if (std::fabs(r.defence.units.front().lost - result.defenderLosses) > 1e-4f)
    fault(vsk::toUtf8(vsk::format("the defender's total %.4f, its loss %.4f", result.defenderLosses,
                                  r.defence.units.front().lost)));

  for (const sLandBattleRecord::Side* side : {&r.attack, &r.defence}) {
    const char* name = side == &r.attack ? "attack" : "defence";
    // A defence of 0 is fought as 0.001.
    const double product = std::max(static_cast<double>(side->strength) * side->modifiers(),
                                    side == &r.defence ? 0.001 : 0.0);
    if (side->strength > 0.0f && std::fabs(product - side->effective) > 1e-4 * std::max(1.0, product))
      fault(vsk::toUtf8(vsk::format("%hs: strength %.4f x factors %.4f is not %.4f", name, side->strength,
                                    side->modifiers(), side->effective)));
    if (side->strength > 0.0f && !printedProductHolds(*side))
      fault(vsk::toUtf8(vsk::format("%hs: the printed factors of %.2f do not make the printed %.2f", name,
                                    side->strength, side->effective)));
  }
  if (r.ratio != shownRatio_ || r.column != column_)
    fault(vsk::toUtf8(vsk::format("odds %.2f column %i, the panel's %.2f column %i", r.ratio, r.column, shownRatio_,
                                  column_)));
  const Printed a = printedHundredths(r.attack.effective), d = printedHundredths(r.defence.effective);
  if (d.value - d.half > 0.0) {
    const double low = (a.value - a.half) / (d.value + d.half), high = (a.value + a.half) / (d.value - d.half);
    if (r.ratio + 0.005 < low - 1e-9 || r.ratio - 0.005 > high + 1e-9)
      fault(vsk::toUtf8(vsk::format("odds %.2f from %.2f against %.2f", r.ratio, r.attack.effective, r.defence.effective)));
  }

  // The printed lines, where the game's texts are loaded.
  if (!textBase().findText("combatresult_land_battle_odds")) return;
  const std::vector<sReport>* kept = unitHost() ? unitHost()->getKeptReports() : nullptr;
  if (!kept || kept->size() < 2) return fault("no reports kept");
  const std::wstring& attackerReport = (*kept)[kept->size() - 2].text;
  const std::wstring& defenderReport = (*kept)[kept->size() - 1].text;
  const std::wstring box = result.attackerText + result.attackDetails + result.defenderText + result.defenceDetails;
  const std::wstring oddsLine = printed("combatresult_land_battle_odds", shownRatio_, column_);
  std::vector<std::wstring> lines = {
      oddsLine,
      printed("combatresult_land_battle_att_strength", r.attack.strength, factorPercentText(r.attack.modifiers()),
              r.attack.effective),
      printed("combatresult_land_battle_def_strength", r.defence.strength, factorPercentText(r.defence.modifiers()),
              r.defence.effective),
      printed("combatresult_land_battle_support", r.support)};
  for (const std::wstring& line : lines)
    for (const std::wstring* text : {&box, &attackerReport, &defenderReport})
      if (!contains(*text, line)) fault("a text lacks \"" + vsk::toUtf8(line) + "\"");
  for (const auto* side : {&r.attack, &r.defence})
    for (const sLandBattleRecord::Unit& u : side->units)
      if (side == &r.defence || (u.kind == kUnitKindLand && r.defence.units.front().kind == kUnitKindLand))
        for (const std::wstring* text : {&attackerReport, &defenderReport})
          if (!contains(*text, printed("combatresult_land_battle_losses_strength", u.name, u.lost)))
            fault("a report lacks the loss of " + vsk::toUtf8(u.name));
  if (!contains(result.attackerText, printed("combatresult_land_battle_strength_lost", result.attackerLosses)))
    fault("the box lacks the attackers' total");
  if (!contains(result.defenderText, printed("combatresult_land_battle_strength_lost", result.defenderLosses)))
    fault("the box lacks the defender's total");
}
