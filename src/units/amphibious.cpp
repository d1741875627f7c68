// Amphibious operations: a unit carried by its own ship lands on an empty
// hex or assaults the unit standing there; the ship goes in every case.
#include "units/amphibious.h"

#include <list>

#include "core/delays.h"
#include "core/fatal.h"
#include "core/format.h"
#include "core/numbers.h"
#include "core/textbase.h"
#include "framework/framework.h"
#include "framework/random.h"
#include "framework/sounds.h"
#include "platform/presentation.h"
#include "rules/const_names.h"
#include "rules/consts.h"
#include "units/air_common.h"
#include "units/attack_plan.h"
#include "units/combat_result.h"
#include "units/fleet.h"
#include "units/land_common.h"
#include "units/land_rules.h"
#include "units/unit.h"
#include "units/unit_host.h"
#include "units/unit_steps.h"
#include "world/country/country.h"
#include "world/map.h"
#include "world/sea_graph.h"

namespace {

constexpr const char* kAppearanceAssault = "amphibious assault";
constexpr const char* kAppearanceLanding = "amphibious landing";
constexpr float kTextDelay = 600.0f;

int landingDelayMs(int which) { return vsk::truncateToInt(static_cast<double>(getDelay(which))); }

// The rules of amphibious operations, by slot.
struct Rules {
  int effectivenessModifier, advantage, landingLoss[6];
  static int slot(const std::string& name) {
    const int index = constIndexOf(name);
    const int s = index >= 0 ? constKeyTable()[static_cast<std::size_t>(index)].slot : -1;
    if (s < 0) vsk::fatalError(L"Internal error: unknown rule " + std::wstring(name.begin(), name.end()), 1);
    return s;
  }
  Rules() {
    effectivenessModifier = slot("AmphibiousInvasion/EffectivenessModifier");
    advantage = slot("AmphibiousInvasion/AttackersAdvantageModifier");
    for (int d = 1; d <= 6; ++d)
      landingLoss[d - 1] = slot("AmphibiousInvasion/StrengthLostPercentageForDiceRolls[" + std::to_string(d) + "]");
  }
};

const Rules& rules() {
  static const Rules r;
  return r;
}

// The hex beside a sea node where its own ships are drawn.
sHexCoord seaSideOf(const cJednostkaMorska* ship) {
  const sWezelGrafuMorz* node = ship && ship->fleet ? ship->fleet->getSeaNode() : nullptr;
  return node ? sHexCoord{node->playerUnitX, node->playerUnitY} : sHexCoord{-1, -1};
}

std::wstring seaNodeNameAt(const cHex& hex) {
  cUnitHost* host = unitHost();
  const cSeaGraph* graph = host ? host->getSeaGraph() : nullptr;
  return graph && graph->isValidId(hex.seaNodeId) ? graph->node(hex.seaNodeId).name : std::wstring();
}

void fly(bool show, const char* appearance, std::wstring_view text, sHexCoord at, float delay) {
  if (show) air_common::flyText(appearance, text, nullptr, at.x, at.y, delay);
}

// The unit leaves its ship: back in the list of land units on the map, and
// the ship (with a fleet of its own) is removed.
void disembark(cJednostkaLadowa& unit) {
  const actions::UnitStepScope step(actions::UnitStep::kLanding, "disembark");  // the lists and the ship are drawn
  cJednostkaMorska* ship = unit.transporter;
  if (cUnitHost* host = unitHost()) host->landCarriedUnit(&unit);
  if (ship) ship->kill(false);
  unit.transporter = nullptr;
}

// A landed unit: full supply, its hex and the hex's control, fresh action
// points, a look around.
void settleOnHex(cJednostkaLadowa& unit, int x, int y) {
  unit.setSupplyLevel(land_rules::maximumSupply(land_common::rulesOf(unit)));
  unit.updateEffectiveness();
  unit.transporter = nullptr;
  cMap* map = currentMap();
  {
    const actions::UnitStepScope step(actions::UnitStep::kLanding, "off the ship");
    unit.placeOnHex(x, y);
    if (map && map->isInside(x, y)) map->getHex(x, y)->setController(unit.countryId);
  }
  unit.resetActionPoints();
  unit.revealAround(true);
}

}  // namespace

namespace amphibious {

bool settleAssault(cJednostkaLadowa& unit, cJednostka* defender, const sCombatResultInfo& result,
                   float defenderValueBefore, sHexCoord target, sHexCoord seaSide, bool showTexts) {
  const std::wstring destroyed = air_common::text("destroyed_!_");
  if (result.flag(sCombatResultInfo::kAttackerDestroyed)) {
    fly(showTexts, kAppearanceAssault, destroyed, seaSide, kTextDelay);
    return false;
  }
  if (result.flag(sCombatResultInfo::kDefenderDestroyed) || !defender) {
    fly(showTexts, kAppearanceAssault, destroyed, target, kTextDelay);
    unit.effectiveness = 100;
    return true;
  }
  const float advantage = static_cast<float>(unit.getEffectiveStrengthValue());
  const float needed = static_cast<float>(land_common::rulesOf(*defender).intAt(rules().advantage)) *
                       defender->getEffectiveStrengthValue();
  if (advantage >= needed) {
    fly(showTexts, kAppearanceAssault, destroyed, target, kTextDelay);
    defender->kill();
    return true;
  }
  const float change = defender->getStrengthValue() - defenderValueBefore;
  if (change != 0.0f)
    fly(showTexts, kAppearanceAssault, vsk::format("%.1f", static_cast<double>(change)), {defender->hexX, defender->hexY},
        kTextDelay);
  fly(showTexts, kAppearanceAssault, destroyed, seaSide, kTextDelay);
  unit.kill();
  return false;
}

}  // namespace amphibious

namespace {

// Whether the viewer sees the landing at (x, y): always a player's (and any
// without a game to ask); the computer's when its unit, standing at the
// target meanwhile, is seen by the viewed human country, and then shown (the
// map centred on it) when the computer's actions are. The unit is left off
// the map, shown; the computer's as the viewed country sees it, the same
// whether its landing was shown or not.
bool landingSeen(cJednostkaLadowa& unit, int x, int y, bool computer) {
  unit.visibility = 6;
  bool visible = true;
  int seen = 6;
  cUnitHost* host = unitHost();
  if (computer && host) {
    // The frame draws the unit at its place and as it is seen, so each
    // change is one step of the landing, never across a pause.
    {
      const actions::UnitStepScope step(actions::UnitStep::kLanding);
      unit.visibility = 0;
      unit.hexX = x;
      unit.hexY = y;
      if (const cCountry* viewer = host->getViewedHumanCountry()) unit.updateVisibility(viewer->id);
      visible = unit.visibility != 0;
      seen = unit.visibility;
      if (visible && host->isShowingComputerActions()) unit.visibility = 0;
    }
    if (visible && host->isShowingComputerActions()) {
      vsk::presentation().centerMapOnHex(x, y, false);
      vsk::presentation().pause(landingDelayMs(kDelayAIMoveBefore));
      {
        const actions::UnitStepScope step(actions::UnitStep::kLanding);
        unit.visibility = seen;
      }
      vsk::presentation().pause(landingDelayMs(kDelayAIMoveAfter));
    }
    const actions::UnitStepScope step(actions::UnitStep::kLanding);
    unit.hexX = unit.hexY = -1;
  }
  return visible;
}

// The assault on the enemy unit standing on the hex: the unit attacks from
// the sea at an effectiveness lowered by the defender's rules, in a land
// battle of its own, then settles the assault. True when it landed.
bool assaultOccupiedHex(cJednostkaLadowa& unit, cHex& hex, sHexCoord target, sHexCoord seaSide, bool visible,
                        bool computer) {
  cUnit* d = hex.unit;
  if (!land_common::atWar(unit.countryId, d->countryId)) {
    vsk::logLine(L"Critical Error: Cannot assault with a friendly unit during the amphibious invasion!");
    vsk::fatalError(L"Critical Error: Cannot assault with a friendly unit during the amphibious invasion!", 2);
  }
  auto* defender = dynamic_cast<cJednostka*>(d);
  if (visible) {
    vsk::presentation().playSound(vsk::kSoundInvasion);
    fly(true, kAppearanceAssault, air_common::text("amphibious_assault"), target, 0);
    hex.startCombatEffect(7);
  }
  const float modifier = land_common::rulesOf(*d).floatAt(rules().effectivenessModifier);
  unit.effectiveness = vsk::truncateToInt(static_cast<double>(100.0f - 100.0f * modifier));
  const float before = defender ? defender->getStrengthValue() : 0.0f;
  if (computer && visible) {
    hex.addMark(mark::kAiAction, -1);
    vsk::presentation().pause(landingDelayMs(kDelayAICombatBefore));
  }
  sCombatResultInfo result;
  sAttackPlan plan;
  plan.defender = defender;
  plan.targetX = target.x;
  plan.targetY = target.y;
  plan.setAttacker(0, &unit);
  {
    const actions::UnitStepScope step(actions::UnitStep::kLanding, "landing plan");
    plan.resolveLandBattle(result);
  }
  // The battle may have removed the defender: it is read only through
  // the plan, which forgets a removed unit.
  const bool landed = amphibious::settleAssault(unit, dynamic_cast<cJednostka*>(plan.defender), result, before,
                                                target, seaSide, visible);
  if (computer && visible) vsk::presentation().pause(landingDelayMs(kDelayAICombatAfter));
  const float resultDelay = getDelay(kDelayHumanCombatResult);
  if (resultDelay != 0.0f && (!computer || visible)) vsk::presentation().showCombatResult(result, resultDelay);
  return landed;
}

// The landing on an empty hex: a die of the rules' losses unless a player
// lands where a friend holds the hex (the computer's loss is shown, then
// given back); a unit left without strength is lost. A player is told
// what it cost. True when it landed.
bool landOnEmptyHex(cJednostkaLadowa& unit, cHex& hex, sHexCoord target, sHexCoord seaSide, bool visible,
                    bool computer) {
  bool landed = false;
  fly(visible, kAppearanceLanding, air_common::text("amphibious_landing"), target, 0);
  const std::wstring name = unit.name;
  const float before = unit.getStrengthValue();
  int loss = 0;
  if (computer || !hex.isHeldByFriendOf(unit.countryId)) {
    const int d = vsk::randomInt(1, 6);
    loss = land_common::rulesOf(unit).intAt(rules().landingLoss[d - 1]);
    const actions::UnitStepScope step(actions::UnitStep::kLanding, "landing loss");  // the counters show the strength
    unit.addStrength(-loss);
  }
  const float after = std::max(0.0f, unit.getStrengthValue());
  const char* key = "invasion_no_enemy_success_unit_losses_strength";
  if (after < 0.1f) {
    fly(visible, kAppearanceLanding, air_common::text("destroyed_!_"), seaSide, kTextDelay);
    unit.kill();
    key = "invasion_no_enemy_fail_unit_losses_strength";
  } else {
    if (after != before)
      fly(visible, kAppearanceLanding, vsk::format("%.1f", static_cast<double>(after - before)), target, kTextDelay);
    // The computer's landing loss is shown, then given back.
    if (computer) {
      const actions::UnitStepScope step(actions::UnitStep::kLanding, "loss given back");
      unit.addStrength(loss);
    }
    landed = true;
  }
  if (!computer) {
    const std::wstring message =
        vsk::format(std::wstring_view(textBase().getText(key)), name, static_cast<double>(before - after));
    const std::wstring title =
        vsk::format(std::wstring_view(textBase().getText("invasion_no_enemy_title")), seaNodeNameAt(hex));
    vsk::presentation().messageBox(title, message);
  }
  return landed;
}

// The operation: the unit leaves its ship, the landing is seen or not, the
// unit assaults the hex's unit or lands on the empty hex, and settles there
// when it landed.
void operate(cJednostkaLadowa& unit, int x, int y, bool computer) {
  cMap* map = currentMap();
  if (!map || !map->isInside(x, y) || !unit.transporter) return;
  air_common::waitForTexts();
  if (computer)
    vsk::logFormat(std::wstring_view(textBase().getText("ai_unloading_amphib_unit_%s_to_hex_(%i,_%i)")),
                   unit.name, x, y);
  const sHexCoord target{x, y};
  const sHexCoord seaSide = seaSideOf(unit.transporter);
  disembark(unit);
  const bool visible = landingSeen(unit, x, y, computer);

  cHex* hex = map->getHex(x, y);
  const bool landed = hex->unit ? assaultOccupiedHex(unit, *hex, target, seaSide, visible, computer)
                                : landOnEmptyHex(unit, *hex, target, seaSide, visible, computer);
  if (landed) {
    settleOnHex(unit, x, y);
    if (computer && visible) vsk::presentation().pause(landingDelayMs(kDelayAIMoveAfter));
  }
  if (cUnitHost* own = unitHost(); !computer && own) own->deselectUnit();
  air_common::waitForTextsIfAdded();
}

}  // namespace

void cJednostkaLadowa::amphibiousAssault(int x, int y) { operate(*this, x, y, false); }
void cJednostkaLadowa::amphibiousAssaultAI(int x, int y) { operate(*this, x, y, true); }
