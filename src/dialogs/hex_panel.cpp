// The hex panel: what the selected hex holds, and the artificial harbour.
#include <algorithm>
#include <string>
#include <string_view>

#include "core/format.h"
#include "dialogs/side_panels.h"
#include "dialogs/small_dialogs.h"
#include "dialogs/text_dialog.h"
#include "framework/dialog_stack.h"
#include "framework/settings.h"
#include "game/actions.h"
#include "game/gra.h"
#include "game/temp.h"
#include "gui/control.h"
#include "units/land_rules.h"
#include "units/unit.h"
#include "units/unit_rules.h"
#include "world/city.h"
#include "world/country/country.h"
#include "world/country/rule_slots.h"
#include "world/hex.h"
#include "world/map.h"
#include "world/sea_graph.h"

namespace {

// One line of the panel: the control ids of its label and value, then the text keys for the label
// and for the value's tooltip.
struct HexRow {
  int label, value;
  const char *labelKey, *tooltipKey;
};
// The ids run in pairs from 402 to 419, inside the 401 to 421 range that moveBy() shifts. A row
// given an id outside that range would not be moved with the rest.
constexpr HexRow kHexRows[] = {
    {402, 403, "hex_panel_name", "hex_panel_name_hint"},
    {404, 405, "hex_panel_additional_info", "hex_panel_additional_info_hint"},
    {406, 407, "hex_panel_supply", "hex_panel_supply_hint"},
    {408, 409, "hex_panel_production_points", "hex_panel_production_points_hint"},
    {410, 411, "hex_panel_victory_points", "hex_panel_victory_points_hint"},
    {412, 413, "hex_panel_controller", "hex_panel_controller_hint"},
    {414, 415, "hex_panel_owner", "hex_panel_owner_hint"},
    {416, 417, "hex_panel_fortification", "hex_panel_fortification_hint"},
    {418, 419, "hex_panel_weather", "hex_panel_weather_hint"},
};
constexpr GuiRect kHarbourCell{1240, 345, 1280, 385};
// Indexed by a hex's terrain number, so the order matters: terrain 2 gives the key
// hex_panel_additional_info_forest. refresh() uses "unknown" for 8 and above.
constexpr const char* kHexTerrainKeys[8] = {"water", "plain", "forest", "rough", "swamp", "hill", "mountain", "desert"};

}  // namespace

// Makes the controls without any hex data; refresh() fills in the values later. The harbour icon
// starts disabled because no build has been tested yet.
cHexPanel::cHexPanel() : cPanel(kId) {
  for (const HexRow& row : kHexRows) {
    addLabel(row.label, row.labelKey);
    addValue(row.value, row.tooltipKey);
  }
  const vsk::sGuiLayoutRect r = vsk::layoutRect(kBuildHarbour);
  gui().addIcon(kBuildHarbour, kHarbourCell, r.x, r.y, r.w, r.h);
  setEnabledState(kBuildHarbour, false);
  setCollapsed(true);
  gui().setVisible(true);
}

void cHexPanel::moveBy(int dx, int dy) { moveIdRange(401, 421, dx, dy); }

// Rewrites the rows from the selected hex: first the ones that depend on a city or sea zone, then
// those any hex has, and last the harbour icon, which is set from a trial run of the build.
void cHexPanel::refresh() {
  // When the refresh is deferred nothing below runs, so the rows keep their earlier contents.
  if (deferRefreshWhileCollapsed()) return;
  cHex* hex = gGra ? gGra->temp.selectedHex : nullptr;
  cCountry* current = gGra ? gGra->temp.currentCountry : nullptr;
  if (!hex) {
    setValue(kNameLabel, L"-");
    for (int id : {kName, kTerrain, kSupply, kProduction, kVictory, kController, kOwner, kFort, kWeather})
      setValue(id, L"-");
    setEnabledState(kBuildHarbour, false);
    // With nothing selected the panel folds away if autoShowingPanels is on; otherwise it stays
    // open and shows dashes.
    setCollapsed(vsk::settings().autoShowingPanels);
    return;
  }
  const cCity* city = hex->city;
  const cCountry* controller = gGra->getCountry(hex->controller);
  // This helper and the ones below that read the city dereference it unchecked, so call them only
  // inside the city branch. The text is current points, then what they would be without bombing: 6
  // points with 2 lost give 6 and 8 around the slash.
  const auto cityProduction = [&] {
    return vsk::shownPoints(city->productionPoints) + L"/" +
           vsk::shownPoints(city->productionPoints + static_cast<float>(city->productionPointsLostToBombing));
  };
  const auto mainSourceSupply = [&] {
    // A hex whose controller has no country object shows a maximum of 0.
    const int most = controller ? controller->rules.intAt(unit_rules::kMaximumSupply) : 0;
    return vsk::format(dialogText("hex_panel_supply_main_source"), most);
  };
  const auto citySupply = [&] {
    // Country ids start at 1 and the list at 0, so controller 3 reads slot 2. Controller 0 would
    // wrap round to a huge index, which the test for a positive id rules out.
    const size_t index = static_cast<size_t>(hex->controller) - 1;
    const int forController =
        hex->controller > 0 && index < city->supplyByCountry.size() ? city->supplyByCountry[index] : 0;
    // The controller's own supply comes first and the city's general figure in brackets, such as 4
    // (7).
    return vsk::format("%i (%i)", forController, city->supply);
  };
  const auto portName = [&] {
    // The port's own node; a port without one shows size 0 (no fatal error
    // from a panel).
    const int node = gGra->seaGraph.findNodeIdAtHex(city->x, city->y);
    const int size = gGra->seaGraph.isValidId(node) ? gGra->seaGraph.node(node).sizeCurrent : 0;
    return vsk::format(dialogText("hex_panel_city_name_port"), city->name, size);
  };
  if (city) {
    const int type = city->type;
    if (type >= cCity::kSupply && type <= cCity::kResources) {
      const bool port = type == cCity::kSupplyPort || type == cCity::kPort;
      setValue(kNameLabel, dialogText(type == cCity::kResources ? "hex_panel_name_resources"
                                      : port                    ? "hex_panel_name_port"
                                                                : "hex_panel_name_city"));
      setValue(kName, port ? portName() : city->name);
      if (type == cCity::kResources) {
        setValue(kSupply, L"-");
        setValue(kProduction, vsk::shownPoints(city->productionPoints));
      } else {
        setValue(kSupply, city->isSupplySource() ? mainSourceSupply() : citySupply());
        setValue(kProduction, cityProduction());
      }
      setValue(kVictory, vsk::format("%i", city->victoryPoints));
    }
  } else if (hex->isSea() && gGra->seaGraph.isValidId(hex->seaNodeId)) {  // a coast's zone is its landing zone
    setValue(kNameLabel, dialogText("hex_panel_name_sea_zone"));
    setValue(kName, gGra->seaGraph.node(hex->seaNodeId).name);
    for (int id : {kSupply, kProduction, kVictory}) setValue(id, L"-");
  } else {
    setValue(kNameLabel, L"-");
    for (int id : {kName, kSupply, kProduction, kVictory}) setValue(id, L"-");
  }

  setValue(kController, countryName(hex->controller));
  setValue(kOwner, countryName(hex->owner));
  setValue(kFort, hex->fortLevel > 0 ? vsk::format("%i", hex->fortLevel) : std::wstring(L"-"));
  // Sea hexes get no weather key, and a null key ends up as a dash.
  const char* weather = hex->isSea() ? nullptr : cHex::weatherKey(hex->weather);
  setValue(kWeather, weather ? dialogText(weather) : std::wstring(L"-"));
  const std::string terrainKey = std::string("hex_panel_additional_info_") +
                                 (hex->terrain < 8 ? kHexTerrainKeys[hex->terrain] : "unknown");
  setValue(kTerrain, vsk::format(dialogText(terrainKey.c_str()), static_cast<int>(hex->x), static_cast<int>(hex->y)));

  // The icon is what the build would do.
  const actions::Result test = current ? actions::buildHarbour(*gGra, *hex, *current, actions::Mode::kTest)
                                       : actions::Result{vsk::Refusal::kHarbourNotFriendly};
  // Without a current country the result is a ready-made refusal, so the icon is disabled and the
  // tooltip still has a reason to show.
  setEnabledState(kBuildHarbour, test.done());
  setTooltip(kBuildHarbour,
             test ? dialogText("hexpanel_mulberry_hint") : vsk::format(dialogText(test.key()), test.cost));
}

// Handles two events: a click on the harbour icon, which only asks, and the later yes or no from
// that question, which reaches the panel as its owner. Only a yes leads to the build.
void cHexPanel::onGUIEvent(int, int controlId, void*) {
  if (controlId == cDialogPotwierdzenia::kYes || controlId == cDialogPotwierdzenia::kNo) {
    // Only the answer to this panel's own question.
    if (askedX_ < 0) return;
    const int x = askedX_, y = askedY_;
    // Cleared before the other checks, so an answer is used up even when it is no or comes too
    // late, and a repeated one stops at the test above.
    askedX_ = askedY_ = -1;
    if (controlId != cDialogPotwierdzenia::kYes || !gGra || !gGra->humanTurnInHand()) return;
    const cHex* hex = gGra->temp.selectedHex;
    // buildHarbour() works on whatever hex is selected now, so a selection that has moved since
    // the question cancels the build.
    if (!hex || hex->x != x || hex->y != y) return;
    const cCountry* current = gGra->temp.currentCountry;
    // Taken before the build because the report gives the price as a difference: 20 points before
    // and 15 after show 5. A null country is harmless to the report, since buildHarbour() then
    // returns null and the branch is skipped.
    const double before = current ? current->productionPoints : 0.0;
    if (cMulberry* harbour = buildHarbour()) {
      // The question is still on top and closes itself after its answer:
      // the report goes under it.
      vsk::pushDialog(new cDialogTekstowy(vsk::format(dialogText("hexpanel_mulberry_built_%s_%i_%i_%.2f_%.2f"),
                                                      harbour->name, x, y, before - current->productionPoints,
                                                      current->productionPoints),
                                          dialogText("hexpanel_mulberry_title")),
                      -1);
    }
    return;
  }
  if (controlId != kBuildHarbour) return;
  if (!gGra || !gGra->humanTurnInHand()) return;  // a purchase: only in the player's turn
  CDXUTControl* icon = gui().getControlById(kBuildHarbour);
  // The enabled state dates from the last refresh, so askForHarbour() tests the build again.
  if (icon && icon->getEnabled()) askForHarbour();
}

// Runs the build in test mode, which yields the cost for the question, and remembers the hex.
// Nothing is built here; that waits for onGUIEvent() to receive a yes.
void cHexPanel::askForHarbour() {
  cHex* hex = gGra ? gGra->temp.selectedHex : nullptr;
  cCountry* current = gGra ? gGra->temp.currentCountry : nullptr;
  if (!hex || !current) return;
  const actions::Result test = actions::buildHarbour(*gGra, *hex, *current, actions::Mode::kTest);
  if (!test) return;
  // These coordinates tie the answer to this hex; a negative askedX_ means no question is open.
  askedX_ = hex->x;
  askedY_ = hex->y;
  auto* question = new cDialogPotwierdzenia(
      dialogText("hexpanel_mulberry_title"),
      vsk::format(dialogText("hexpanel_mulberry_question_%i_%i_%.2f_%.2f"), static_cast<int>(hex->x),
                  static_cast<int>(hex->y), test.cost, current->productionPoints),
      dialogText("hexpanel_mulberry_yes"), dialogText("hexpanel_mulberry_yes_hint"), dialogText("hexpanel_mulberry_no"),
      dialogText("hexpanel_mulberry_no_hint"));
  vsk::pushDialog(question);
  // Makes this panel the owner, so that the answer comes back to its onGUIEvent().
  question->owner = this;
}

// Carries out the build on the selected hex and returns the new harbour, or null if there is no
// hex or country or the action refuses.
cMulberry* cHexPanel::buildHarbour() {
  cHex* hex = gGra ? gGra->temp.selectedHex : nullptr;
  cCountry* current = gGra ? gGra->temp.currentCountry : nullptr;
  if (!hex || !current || !actions::buildHarbour(*gGra, *hex, *current)) return nullptr;  // changed since
  // The action's result does not carry the harbour here, so it is read back from the hex as its
  // unit; a unit of another type gives null.
  auto* harbour = dynamic_cast<cMulberry*>(hex->unit);
  if (!harbour) return nullptr;
  vsk::logFormat("Player action: artificial harbour %s built at (%d, %d)", harbour->name,
                           static_cast<int>(hex->x), static_cast<int>(hex->y));
  // The hex and the country's points have changed, so the rows and the icon's trial run are
  // brought up to date.
  refresh();
  return harbour;
}
