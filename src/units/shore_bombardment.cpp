// The target's side of a shore bombardment: the battleships and cruisers of a
// fleet fire at the land unit on a coastal hex.
#include <cmath>
#include <memory>

#include "core/fatal.h"
#include "core/format.h"
#include "core/numbers.h"
#include "core/textbase.h"
#include "framework/random.h"
#include "units/air_common.h"
#include "units/combat_result.h"
#include "units/fleet.h"
#include "units/naval_rules.h"
#include "units/unit.h"
#include "units/unit_host.h"
#include "world/country/country.h"
#include "world/map.h"
#include "world/turn_report.h"

namespace {
constexpr int kShoreBombardmentEffect = 8;
constexpr int kReportAttacker = 14;
constexpr int kReportDefender = 15;
constexpr const wchar_t* kAppearance = L"shore bombardment";

// An unknown country gives an empty name, so the reports then show empty brackets instead of
// failing.
std::wstring countryDisplayName(int countryId) {
  const cCountry* c = countryById(countryId);
  return c ? c->getLocalizedName() : std::wstring();
}
}  // namespace

// Adds up the fire of the chosen ships, caps it at the target's combat value, applies the fleet
// country's modifier and turns the loss into effectiveness points. These are stored on the unit,
// its effectiveness is updated, and only then is its destruction tested. The result is filled and
// both reports are kept before the unit is killed.
void cUnit::resolveShoreBombardment(cFleet* fleet, sCombatResultInfo* result, bool allShips) {
  auto* unit = dynamic_cast<cJednostka*>(this);
  if (!unit || !fleet || !result) return;
  cUnitHost* host = unitHost();
  const int x = hexX, y = hexY;
  // The fleet's first ship stands for it (the guns of its ships cost it
  // nothing).
  std::unique_ptr<air_common::StrikeWatch> watch;
  // The watch is held in a local variable, so it lasts until the method returns, after kill() too.
  if (!fleet->units.empty() && fleet->units.front())
    watch = std::make_unique<air_common::StrikeWatch>(*fleet->units.front(), x, y, *result);
  if (host) host->addFlyingText(kAppearance, textBase().getText("shore_bombardment"), nullptr, x, y, 0);
  if (cMap* map = currentMap(); map && map->isInside(x, y)) map->getHex(x, y)->startCombatEffect(kShoreBombardmentEffect);
  result->kind = sCombatResultInfo::kShoreBombardment;
  result->attackerCountry = fleet->countryId;
  result->defenderCountry = countryId;
  result->attackerUnits = air_common::attackingSide(fleet->countryId);
  result->defenderUnits = air_common::defendingSide(countryId);

  std::vector<cJednostkaMorska*> battleships, cruisers;
  for (cJednostkaMorska* ship : fleet->units) {
    // A ship that has already bombarded never fires again, even with allShips; that flag replaces
    // only the selection. The method reads shoreBombardmentDone but does not set it.
    if (ship->shoreBombardmentDone || !(ship->selected || allShips)) continue;
    if (ship->type == unit_type::kBattleship) battleships.push_back(ship);
    if (ship->type == unit_type::kCruiser) cruisers.push_back(ship);
  }
  // Both types count together for the reduction, which weakens each ship as more of them fire.
  // With 4 ships and a reduction of 2, k is 4^(-1/2) = 0.5, so four equal ships do the work of
  // two; a single ship keeps k = 1.
  const std::size_t n = battleships.size() + cruisers.size();
  const float reduction = host ? host->getGlobalRules()->floatAt(naval_rules::kBombardmentReduction) : 0.0f;
  // A reduction of 0 or below leaves the ships' fire undivided.
  const float k = reduction > 0 && n > 0 ? std::pow(static_cast<float>(n), -1.0f / reduction) : 1.0f;
  // One roll serves the whole bombardment: every ship looks up its loss with the same die.
  const int die = vsk::randomInt(1, 6);

  float strength = 0;
  for (const auto* group : {&battleships, &cruisers})
    for (const cJednostkaMorska* ship : *group) {
      // The full strength comes from the rules of the ship's own country, and HP is measured
      // against it, not against maxHp. A ship with 3 HP where the rules give 4 fires with weight
      // 0.75.
      const cCountry* owner = countryById(ship->countryId);
      const float full =
          owner ? static_cast<float>(owner->rules.intAt(naval_rules::maximumStrengthSlot(ship->type))) : 0.0f;
      // A ship without max HP, or a country without a full strength for the
      // type, fires with its whole weight.
      const float weight = ship->maxHp >= 1 && full > 0 ? static_cast<float>(ship->hp) / full : 1.0f;
      const float loss = host ? naval_rules::bombardmentLoss(*host->getGlobalRules(), ship->type, die) : 0.0f;
      strength += weight * loss * k;
    }

  const float combatValue = unit->getStrengthValue();
  // The cap comes before the modifier. With a combat value of 6, a strength of 9 becomes 6; a
  // modifier of 50 makes the loss 3, and at effectiveness 80 the effect is 3 / 6 * 80 = 40.
  if (strength > combatValue) strength = combatValue;
  const cCountry* fleetCountry = countryById(fleet->countryId);
  const float modifier =
      fleetCountry ? naval_rules::bombardmentModifier(fleetCountry->rules, fleetCountry->getTechLevel(kTechNavy)) : 0.0f;
  const float loss = strength * modifier / 100.0f;
  // A unit without combat value loses nothing here (it dies below).
  const float effect =
      combatValue != 0 ? loss / combatValue * static_cast<float>(unit->effectiveness) : 0.0f;
  // Only the shown figure loses its fraction: an effect of 40.7 reads 40, while the unit stores
  // 40.7.
  const int shownEffect = vsk::truncateToInt(effect);

  // Set before updateEffectiveness() so that the update can see it. The assignment replaces an
  // earlier effect and does not add to it.
  unit->shoreBombardmentEffect = effect;
  const std::wstring details = vsk::format(textBase().getText("report_details_shorebombardment_def"), shownEffect);
  if (host) host->addFlyingText(kAppearance, vsk::format("-%i%%", shownEffect), this, x, y, 600);
  updateEffectiveness();

  std::wstring header = vsk::format("Shore bombardment\n----------\n Fleet: %s\n", fleet->name);
  header += L" Battleships:\n  ";
  for (const cJednostkaMorska* ship : battleships) header += ship->name + L"\n  ";
  header += L" Cruisers:\n  ";
  for (const cJednostkaMorska* ship : cruisers) header += ship->name + L"\n  ";
  result->attackDetails += header;
  result->defenceDetails += details;

  const std::wstring unitName = name;
  const int unitCountry = countryId;
  // The strength is read again after the update instead of reusing combatValue. A unit at exactly
  // 0 falls under the limit as well.
  const bool destroyed = unit->getStrengthValue() < 0.1f;
  if (destroyed) {
    if (host) host->addFlyingText(kAppearance, textBase().getText("destroyed_!_"), nullptr, x, y, 1200);
    result->setFlag(sCombatResultInfo::kDefenderDestroyed);
    result->defenceDetails += L"\n" + std::wstring(textBase().getText("report_unit_killed"));
  }

  // Both sides get the same hex line and details; only the report type, the country and the
  // opening sentence differ. Without a host no report is kept, but the result is still complete.
  if (host) {
    const std::wstring head = vsk::format("Shore bombardment: hex (%d, %d)\n\n", x, y);
    const std::wstring tail = result->attackDetails + result->defenceDetails;
    sReport attacker;
    attacker.type = kReportAttacker;
    attacker.country = fleet->countryId;
    attacker.column = x;
    attacker.row = y;
    attacker.text = head + vsk::format("Attacked unit %s (%s) from sea with %s\n\n", unitName, countryDisplayName(unitCountry),
                                       fleet->name) + tail;
    host->keepReport(attacker);
    sReport defender;
    defender.type = kReportDefender;
    defender.country = unitCountry;
    defender.column = x;
    defender.row = y;
    defender.text = head + vsk::format("Unit %s was attacked from sea by %s (%s)\n\n", unitName, fleet->name,
                                       countryDisplayName(fleet->countryId)) + tail;
    host->keepReport(defender);
  }
  // Killing comes last because the texts, the flag and the reports above still need the unit;
  // nothing may read it after this call.
  if (destroyed) kill();
}
