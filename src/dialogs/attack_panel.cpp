// The attack panel: the preview of the land attack being assembled.
#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "core/format.h"
#include "dialogs/side_panels.h"
#include "dialogs/small_dialogs.h"
#include "framework/dialog_stack.h"
#include "framework/gui_layout.h"
#include "game/gra.h"
#include "game/input/map_actions.h"
#include "game/temp.h"
#include "gui/control.h"
#include "gui/edit_box.h"
#include "platform/presentation.h"
#include "units/attack_plan.h"
#include "units/unit.h"
#include "world/country/country.h"
#include "world/hex_geometry.h"
#include "world/map.h"

namespace {

struct AttackRow {
  int label, value;
  const char *labelKey, *tooltipKey;
};
constexpr AttackRow kAttackRows[] = {
    {466, 467, "attack_panel_att_strength", "attack_panel_att_strength_hint"},
    {468, 469, "attack_panel_att_mod", "attack_panel_att_mod_hint"},
    {470, 471, "attack_panel_att_effective_strength", "attack_panel_att_effective_strength_hint"},
    {456, 457, "attack_panel_def_strength", "attack_panel_def_strength_hint"},
    {458, 459, "attack_panel_def_mod", "attack_panel_def_mod_hint"},
    {460, 461, "attack_panel_def_effective_strength", "attack_panel_def_effective_strength_hint"},
    {472, 473, "attack_panel_def_column", "attack_panel_def_column_hint"},
};

// A side's modifiers tooltip: one line a factor, the translated name and the
// factor as a per cent; the product of the lines is the side's modifiers.
std::wstring factorLines(const std::vector<sOddsFactor>& factors, const std::wstring& armouredUnits,
                         float defenceValue) {
  std::wstring tip;
  for (const sOddsFactor& f : factors) {
    if (!tip.empty()) tip += L"\n";
    const std::wstring name = dialogText(oddsFactorNames(f.kind).panel);
    if (f.kind == sOddsFactor::kArmourAgainstCity)
      tip += vsk::format(std::wstring_view(dialogText("mod_armouredincity_on")), name, factorPercentText(f.onUnits),
                         armouredUnits, factorPercentText(f.value));
    else if (f.kind == sOddsFactor::kOnTheGround)
      tip += vsk::format(std::wstring_view(dialogText("mod_on_the_ground_value")), name, factorPercentText(f.value),
                         defenceValue);
    else
      tip += vsk::format("%s: %s", name, factorPercentText(f.value));
  }
  return tip;
}

// What the odds mean for the defender before the click: nothing lost below
// 1 : 1, destroyed at 8 : 1 and above; empty otherwise.
std::wstring oddsWarning(const sAttackOdds& odds) {
  if (odds.weaker) return dialogText("attack_below_one");
  if (odds.overrun) return dialogText("attack_overrun");
  return {};
}

}  // namespace

cAttackPanel::cAttackPanel() : cPanel(kId) {
  addLabel(463, "attack_panel_att_name");
  addLabel(kOddsWarning, "attack_below_one", false);
  // Up to six attackers, one a line: more than the box shows at once, so it
  // takes the wheel and its scroll bar.
  gui().addMemoAt(kAttackers, L"");
  addFlagImage(kAttackerFlag, nullptr);
  for (const AttackRow& row : kAttackRows) {
    addLabel(row.label, row.labelKey);
    addValue(row.value, row.tooltipKey);
  }
  // The defender's name has its row to itself, beside its flag.
  addValue(kDefender, "attack_panel_def_name_hint", true);
  addFlagImage(kDefenderFlag, nullptr);
  for (int id : {kAttackModifiers, kDefender, kDefenceModifiers}) setValue(id, L"");
  setCollapsed(true);
  gui().setVisible(true);
}

void cAttackPanel::moveBy(int dx, int dy) { moveIdRange(451, 473, dx, dy); }

namespace {

bool overlaps(const GuiRect& a, const GuiRect& b) {
  return a.left < b.right && b.left < a.right && a.top < b.bottom && b.top < a.bottom;
}

GuiRect layoutBox(int id) {
  const vsk::sGuiLayoutRect& r = vsk::guiLayout().rects[static_cast<std::size_t>(id)];
  return GuiRect{r.x, r.y, r.x + r.w, r.y + r.h};
}

}  // namespace

cAttackPanel::~cAttackPanel() {
  // The layout outlives the game: it keeps the panel's own place for the
  // next one, unless it changed under the panel (another screen size).
  if (shiftX_ != 0 && vsk::guiLayout().rects[kId].x == shiftedX_) moveBy(-shiftX_, 0);
}

void cAttackPanel::shiftBy(int dx) {
  if (dx == 0) return;
  moveBy(dx, 0);
  shiftX_ += dx;
  shiftedX_ = vsk::guiLayout().rects[kId].x;
}

void cAttackPanel::keepClearOf(const sAttackPlan& plan) {
  if (!gGra || !gGra->map) return;
  const cMap& map = *gGra->map;
  const vsk::Presentation& p = vsk::presentation();
  const int sw = p.screenWidth(), sh = p.screenHeight();
  const float zoom = mapScale > 0.0f ? mapScale : 1.0f;
  // A hex spans 107 x 98 map pixels around its middle.
  const int halfW = static_cast<int>(std::lround(54.0f * zoom)), halfH = static_cast<int>(std::lround(49.0f * zoom));
  std::vector<GuiRect> hexes;
  const auto addHex = [&](int column, int row) {
    const sScreenPoint m = hexMiddleOnScreen(column, row, sw, sh, zoom, map.viewX, map.viewY);
    hexes.push_back(GuiRect{m.x - halfW, m.y - halfH, m.x + halfW, m.y + halfH});
  };
  // The target and every hex beside it: a click there fires the plan, or
  // adds or takes out the unit standing there, so none of them lies under
  // the panel (the plan's attackers stand among them).
  addHex(plan.targetX, plan.targetY);
  for (int d = 0; d < 6; ++d) {
    const sHexCoord n = getNeighbourCoords(plan.targetX, plan.targetY, d);
    if (map.isInside(n.x, n.y)) addHex(n.x, n.y);
  }
  int unitsLeft = sw, unitsRight = 0;
  for (const GuiRect& h : hexes) {
    unitsLeft = std::min(unitsLeft, h.left);
    unitsRight = std::max(unitsRight, h.right);
  }

  const GuiRect now = layoutBox(kId);
  const int w = now.right - now.left, home = now.left - shiftX_;
  constexpr int kGap = 8;
  const int candidates[] = {home, sw - home - w, unitsLeft - kGap - w, unitsRight + kGap};
  std::vector<GuiRect> panels;
  for (const auto& [which, id] : {std::pair{vsk::Panel::Unit, 351}, std::pair{vsk::Panel::Hex, 401},
                                  std::pair{vsk::Panel::Diplomacy, 601}})
    if (const vsk::HudPanel* other = vsk::panel(which); other && !other->isCollapsed()) panels.push_back(layoutBox(id));
  const auto clearOf = [](const GuiRect& box, const std::vector<GuiRect>& rects) {
    return std::none_of(rects.begin(), rects.end(), [&](const GuiRect& r) { return overlaps(box, r); });
  };
  int chosen = home;
  bool found = false;
  for (const bool besidePanels : {true, false}) {
    for (const int x : candidates) {
      if (x < 0 || x + w > sw) continue;
      const GuiRect box{x, now.top, x + w, now.bottom};
      if (clearOf(box, hexes) && (!besidePanels || clearOf(box, panels))) {
        chosen = x;
        found = true;
        break;
      }
    }
    if (found) break;
  }
  shiftBy(chosen - now.left);
}

void cAttackPanel::refresh() {
  if (deferRefreshWhileCollapsed()) return;
  shownPlan = gGra ? gGra->temp.getAttackPlan() : nullptr;
  const sAttackPlan* plan = shownPlan;
  // Refreshed as the plan changes or the panel opens, never by the frame:
  // the place follows the units where the view shows them now.
  if (plan) keepClearOf(*plan);
  else shiftBy(-shiftX_);
  const auto showFlag = [&](int id, const cCountry* country) {
    auto* flag = gui().get<CDXUTImage>(id, DXUT_CONTROL_IMAGE);
    if (!flag) return;
    flag->texture = country ? country->getFlagTexture() : nullptr;
    setTooltip(id, country ? country->getLocalizedName() : std::wstring());
    setShown(id, true);
  };
  bool dropHover = false;

  const bool attackers = plan && plan->countAttackers() > 0;
  const cJednostka* defender = plan ? plan->getDefendingUnit() : nullptr;
  // The figures the battle will fight with: strength x modifiers is the
  // effective figure on each side, every factor in the tooltips.
  const sAttackOdds odds = plan ? plan->weighOdds() : sAttackOdds{};
  if (attackers) {
    std::wstring names;
    for (const cJednostka* unit : plan->attackers) {
      if (!unit) continue;
      if (!names.empty()) names += L",\n";
      names += unit->name;
    }
    setValue(kAttackers, names);
    showFlag(kAttackerFlag, plan->getAttackerCountry());
    setValue(kAttackStrength, vsk::format("%.2f", odds.attackValue));
    setValue(kAttackModifiers, factorPercentText(odds.attackModifiers()));
    setTooltip(kAttackModifiers, factorLines(odds.attackFactors(), plan->armouredAttackerNames(), odds.defenceValue));
    setValue(kAttackEffective, vsk::format("%.2f", odds.attack));
  } else {
    setValue(kAttackers, L"");
    setShown(kAttackerFlag, false);
    setValue(kAttackStrength, L"-");
    setValue(kAttackEffective, L"-");
    setValue(kAttackModifiers, L"-");
    setTooltip(kAttackModifiers, L"");
    dropHover = true;
  }

  if (defender) {
    setValue(kDefender, defender->name);
    // A name too long for its box is read whole in the tooltip.
    setTooltip(kDefender, valueFits(kDefender, defender->name) ? dialogText("attack_panel_def_name_hint")
                                                                : defender->name);
    showFlag(kDefenderFlag, defender->getCountry());
    setValue(kDefenceStrength, vsk::format("%.2f", odds.defenderValue));
    setValue(kDefenceModifiers, factorPercentText(odds.defenceModifiers()));
    std::wstring tip = factorLines(odds.defenceFactors(), {}, odds.defenceValue);
    // The neighbours' support is listed and marked: it does not enter the
    // defence.
    tip += L"\n" + vsk::format(std::wstring_view(dialogText("mod_allies_not_counted")), plan->getAllianceBonus());
    setTooltip(kDefenceModifiers, tip);
    setValue(kDefenceEffective, vsk::format("%.2f", odds.defence));
  } else {
    setValue(kDefender, L"");
    setTooltip(kDefender, dialogText("attack_panel_def_name_hint"));
    setShown(kDefenderFlag, false);
    setValue(kDefenceStrength, L"-");
    setValue(kDefenceEffective, L"-");
    setValue(kDefenceModifiers, L"-");
    setTooltip(kDefenceModifiers, L"");
    dropHover = true;
  }

  const bool both = attackers && defender;
  // The odds as the battle's reports print them; the column in the tooltip.
  setValue(kColumn, both ? vsk::format("%.2f : 1", odds.shownRatio) : std::wstring(L"-"));
  setTooltip(kColumn, both ? vsk::format(std::wstring_view(dialogText("attack_panel_odds_column_hint")), odds.column)
                           : std::wstring(dialogText("attack_panel_def_column_hint")));
  const std::wstring warning = both ? oddsWarning(odds) : std::wstring();
  setValue(kOddsWarning, warning);
  setShown(kOddsWarning, !warning.empty());
  // No stale tooltip of an emptied side stays up (only a panel under the
  // pointer has one).
  if (dropHover && gui().hoveredControl()) gui().refresh();
}
