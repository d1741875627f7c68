// The unit panel: the unit on the selected hex, and the player's actions on
// it.
#include <algorithm>
#include <filesystem>
#include <span>
#include <vector>
#include <string>

#include "core/format.h"
#include "core/log.h"
#include "core/paths.h"
#include "core/textbase.h"
#include "dialogs/commanders_dialog.h"
#include "dialogs/dialog_state.h"
#include "dialogs/side_panels.h"
#include "dialogs/small_dialogs.h"
#include "dialogs/unit_action_dialogs.h"
#include "framework/dialog_stack.h"
#include "framework/settings.h"
#include "game/actions.h"
#include "game/gra.h"
#include "game/input/map_actions.h"
#include "game/temp.h"
#include "gui/control.h"
#include "gui/edit_box.h"
#include "gui/list_box.h"
#include "platform/presentation.h"
#include "units/attack_plan.h"
#include "units/fleet.h"
#include "units/land_rules.h"
#include "units/strength_text.h"
#include "units/unit.h"
#include "world/city.h"
#include "world/country/commander.h"
#include "world/country/country.h"
#include "world/country/rule_slots.h"
#include "world/hex.h"
#include "world/map.h"
#include "world/sea_graph.h"
#include "world/strategic_moves.h"

namespace {

// One value line of the panel: the ids of its label and value box and the text keys of both. A
// row's position in the table is also its index in the arrays of UnitSheet. The rows with a null
// tooltipKey, supply and effectiveness, get a tooltip composed at refresh.
struct UnitRow {
  int label, value;
  const char *labelKey, *tooltipKey;
  bool labelShown, leftAligned;
};
constexpr UnitRow kUnitRows[] = {
    {cUnitPanel::kNameLabel, cUnitPanel::kName, "unitpanel_name", "unitpanel_name_hint", false, true},
    {cUnitPanel::kOwnerLabel, cUnitPanel::kOwner, "unitpanel_owner", "unitpanel_owner_hint", true, false},
    {cUnitPanel::kTypeLabel, cUnitPanel::kType, "unitpanel_size", "unitpanel_size_hint", false, false},
    {cUnitPanel::kLevelLabel, cUnitPanel::kLevel, "unitpanel_level", "unitpanel_level_hint", true, false},
    {cUnitPanel::kSupplyLabel, cUnitPanel::kSupply, "unitpanel_supply", nullptr, true, false},
    {cUnitPanel::kActionPointsLabel, cUnitPanel::kActionPoints, "unitpanel_ap", "unitpanel_ap_hint", true, false},
    {cUnitPanel::kCommanderLabel, cUnitPanel::kCommander, "unitpanel_commander", "unitpanel_commander_hint", true,
     true},
    {cUnitPanel::kStrengthLabel, cUnitPanel::kStrength, "unitpanel_strength", "unitpanel_strength_hint", true, false},
    {cUnitPanel::kEffectivenessLabel, cUnitPanel::kEffectiveness, "unitpanel_effectiveness", nullptr, true, false},
    {cUnitPanel::kBonusLabel, cUnitPanel::kBonus, "unitpanel_bonus", "unitpanel_bonus_hint", true, false},
    {cUnitPanel::kExperienceLabel, cUnitPanel::kExperience, "unitpanel_experience", "unitpanel_experience_hint", true,
     false},
};
// Sizes the text and tooltip arrays of UnitSheet, so a row added to the table needs no other count
// changed.
constexpr int kUnitValueCount = static_cast<int>(std::size(kUnitRows));

// The action icons whose state a refresh decides (the small ones, and the
// rebase icon, which has no small one).
constexpr int kUnitActionIcons[] = {
    cUnitPanel::kRename, cUnitPanel::kUpgrade, cUnitPanel::kLevelUp, cUnitPanel::kSupplySource,
    cUnitPanel::kCommanderIcon, cUnitPanel::kReplacements, cUnitPanel::kDisband, cUnitPanel::kUndo,
    cUnitPanel::kStrategicMove, cUnitPanel::kAirborne, cUnitPanel::kAmphibious, cUnitPanel::kSeaTransport,
    cUnitPanel::kRecon, cUnitPanel::kNuclear, cUnitPanel::kSplit, cUnitPanel::kMerge, cUnitPanel::kRebase};
// Sizes the icon arrays of UnitSheet. The position of an icon in the list is also its bit in the
// tutorial's refusal mask, see forEachUnitActingControl.
constexpr int kUnitIconCount = static_cast<int>(std::size(kUnitActionIcons));
// These controls are created with an empty cell and hidden, yet they are needed: a refresh writes
// their enabled state and tooltip, and copyToLargeIcons reads both back for the large icons the
// player sees.
constexpr int kUnitHiddenSmallIcons[] = {
    cUnitPanel::kUpgrade, cUnitPanel::kLevelUp, cUnitPanel::kSupplySource, cUnitPanel::kCommanderIcon,
    cUnitPanel::kReplacements, cUnitPanel::kDisband, cUnitPanel::kUndo, cUnitPanel::kStrategicMove,
    cUnitPanel::kAirborne, cUnitPanel::kAmphibious, cUnitPanel::kSeaTransport, cUnitPanel::kRecon,
    cUnitPanel::kNuclear};
// The shown small icons' cells on the GUI skin (each the first of three
// stacked states): rename, split, merge, interception lock.
constexpr GuiRect kUnitRenameCell{780, 740, 828, 784};
constexpr GuiRect kUnitSplitCell{840, 740, 888, 788};
constexpr GuiRect kUnitMergeCell{900, 740, 948, 788};
constexpr GuiRect kUnitLockCell{960, 740, 1008, 788};

// A large icon, the small icon whose state it mirrors, and its cell on the skin. The rebase icon
// names itself in `copies`, which marks it as having no small twin; loops that copy or count twins
// skip it by comparing the two ids.
struct LargeIcon {
  int id, copies;
  GuiRect cell;
};
constexpr LargeIcon kLargeIcons[] = {
    {cUnitPanel::kLargeUpgrade, cUnitPanel::kUpgrade, {1416, 896, 1514, 990}},
    {cUnitPanel::kLargeLevelUp, cUnitPanel::kLevelUp, {1514, 896, 1612, 990}},
    {cUnitPanel::kLargeSupplySource, cUnitPanel::kSupplySource, {1318, 896, 1416, 990}},
    {cUnitPanel::kLargeCommander, cUnitPanel::kCommanderIcon, {1122, 896, 1220, 990}},
    {cUnitPanel::kLargeReplacements, cUnitPanel::kReplacements, {1220, 896, 1318, 990}},
    {cUnitPanel::kLargeDisband, cUnitPanel::kDisband, {1612, 896, 1710, 990}},
    {cUnitPanel::kLargeUndo, cUnitPanel::kUndo, {1710, 896, 1808, 990}},
    {cUnitPanel::kLargeStrategicMove, cUnitPanel::kStrategicMove, {1220, 1178, 1318, 1272}},
    {cUnitPanel::kLargeAirborne, cUnitPanel::kAirborne, {1024, 1460, 1122, 1554}},
    {cUnitPanel::kLargeAmphibious, cUnitPanel::kAmphibious, {1612, 1178, 1710, 1272}},
    {cUnitPanel::kLargeSeaTransport, cUnitPanel::kSeaTransport, {1416, 1178, 1514, 1272}},
    {cUnitPanel::kRebase, cUnitPanel::kRebase, {1416, 1460, 1514, 1554}},
    {cUnitPanel::kLargeRecon, cUnitPanel::kRecon, {1220, 1460, 1318, 1554}},
    {cUnitPanel::kLargeNuclear, cUnitPanel::kNuclear, {1318, 1178, 1416, 1272}},
};

// The click ids of each action: its small icon and its large icon.
int unitActionOf(int controlId) {
  // A click on either twin ends up as the small icon's id, the one the switch in onGUIEvent knows.
  // An id that isn't in the table comes back unchanged, so the rename icon and the lock box pass
  // straight through.
  for (const LargeIcon& icon : kLargeIcons)
    if (icon.id == controlId) return icon.copies;
  return controlId;
}

int unitIconIndex(int id) {
  for (int i = 0; i < kUnitIconCount; ++i)
    if (kUnitActionIcons[i] == id) return i;
  // Not an action icon. The lock box lands here too, which is why onGUIEvent tests for it
  // separately.
  return -1;
}

// Turns a value box's control id into its index in the sheet, or -1 for an id that has no row.
int unitValueIndex(int id) {
  for (int i = 0; i < kUnitValueCount; ++i)
    if (kUnitRows[i].value == id) return i;
  return -1;
}

// Rules read every frame, by slot.
constexpr int kUnitNoSupplyTurnsSlot = 1225;         // "TurnsWithoustSupplyModifier/NoSupply", int
constexpr int kUnitTrenchBonusMultiplierSlot = 1232;  // "Trenches/TrenchBonusMultiplier", float

const std::filesystem::path kUnitGamePictures = std::filesystem::path("data") / "gfx" / "Units images";

// The candidate in the scenario's "Units images", then in the game's; empty
// when neither has it.
std::wstring unitFindPicture(const std::wstring& name) {
  // Without a loaded game there is no scenario folder; the path stays empty and the loop skips it.
  const std::filesystem::path scenario = gGra ? gGra->scenarioFolder() / "Units images" : std::filesystem::path();
  for (const std::filesystem::path& folder : {scenario, kUnitGamePictures}) {
    // An empty folder joined with the name would give a bare relative path and search the current
    // directory.
    if (folder.empty()) continue;
    const std::filesystem::path file = folder / vsk::fsPath(name);
    // With an error code the check reports a missing or unreadable folder as "no such file"
    // instead of throwing, and the search goes on to the next folder.
    std::error_code error;
    if (std::filesystem::is_regular_file(file, error)) return vsk::widePath(file);
  }
  return {};
}

// "Tadeusz Kutrzeba" as "T. Kutrzeba": every word but the last by its
// initial.
std::wstring commanderInitials(const std::wstring& name) {
  // The last space splits off the surname, which stays whole; a name of one word is returned as it
  // is. For "Ab Cd Ef" the last space is at 5, the loop over 0 to 4 takes A and C, and the result
  // is "A. C. Ef". Doubled spaces add nothing, since an initial is taken only at a letter that
  // follows a space or opens the name.
  const std::size_t last = name.find_last_of(L' ');
  if (last == std::wstring::npos) return name;
  std::wstring out;
  bool wordStart = true;
  for (std::size_t i = 0; i < last; ++i) {
    if (name[i] == L' ') {
      wordStart = true;
    } else if (wordStart) {
      (out += name[i]) += L". ";
      wordStart = false;
    }
  }
  return out + name.substr(last + 1);
}

// What a refresh decides before any control changes: the value texts and
// tooltips, the icons' states.
struct UnitSheet {
  // The arrays are indexed by position in kUnitRows and kUnitActionIcons, not by control id; the
  // setters below do the translation. Nothing here touches a control, so a later write simply
  // replaces an earlier one before showView runs.
  std::wstring text[kUnitValueCount];
  std::wstring valueTip[kUnitValueCount];
  bool enabled[kUnitIconCount] = {};
  std::wstring iconTip[kUnitIconCount];

  // Sets text and tooltip together. An id without a row is ignored, as in the other two setters.
  void value(int id, std::wstring t, std::wstring tip) {
    const int i = unitValueIndex(id);
    if (i < 0) return;
    text[i] = std::move(t);
    valueTip[i] = std::move(tip);
  }
  // Sets the text alone and leaves the tooltip the sheet already holds.
  void valueText(int id, std::wstring t) {
    if (const int i = unitValueIndex(id); i >= 0) text[i] = std::move(t);
  }
  // The last call for an icon wins. fillView relies on that when it overrides the icons of a unit
  // the player doesn't own.
  void icon(int id, bool on, std::wstring tip) {
    const int i = unitIconIndex(id);
    if (i < 0) return;
    enabled[i] = on;
    iconTip[i] = std::move(tip);
  }
};

// Picks the first case that fits, in this order: no supply level, turns without supply, a supply
// city, war, peace. The order matters because a unit cut off from supply may still carry old
// source coordinates. sourceX and sourceY are written only when a city is found, so the caller
// must have set them to -1 beforehand.
void unitFillSupply(UnitSheet& sheet, cJednostka& unit, int& sourceX, int& sourceY) {
  constexpr int kSupplyValue = cUnitPanel::kSupply, kSupplyIcon = cUnitPanel::kSupplySource;
  if (unit.supplyLevel == 0) {
    // The number shown here comes from the game's rules, not from the unit's own count of turns,
    // which the next case shows.
    const int turns = gGra->rules.intAt(kUnitNoSupplyTurnsSlot);
    sheet.value(kSupplyValue, vsk::format(dialogText("unitpanel_supply_out_of_supply_more"), turns),
                vsk::format(dialogText("unitpanel_supply_out_of_supply_more_hint"), turns));
    sheet.icon(kSupplyIcon, false, vsk::format(dialogText("unitpanel_supply_out_of_supply_more_hint"), turns));
  } else if (unit.turnsWithoutSupply >= 1) {
    // The string made by keyForCount is a temporary that lives to the end of the full expression,
    // so its c_str() is still valid while dialogText reads it.
    const std::wstring why =
        vsk::format(dialogText(vsk::keyForCount("unitpanel_supply_out_of_supply_hint", unit.turnsWithoutSupply).c_str()),
                    unit.turnsWithoutSupply);
    sheet.value(kSupplyValue, vsk::format(dialogText("unitpanel_supply_out_of_supply"), unit.turnsWithoutSupply), why);
    sheet.icon(kSupplyIcon, false, why);
  } else if (unit.supplySourceX != -1 && unit.supplySourceY != -1) {
    // A missing map, coordinates off the map and a hex without a city all leave the pointer null
    // and end in the diagnostic text below rather than in a bad access.
    const cMap* map = gGra->map;
    const cCity* city = map && map->isInside(unit.supplySourceX, unit.supplySourceY)
                            ? map->getHex(unit.supplySourceX, unit.supplySourceY)->city
                            : nullptr;
    if (city) {
      sheet.icon(kSupplyIcon, true, dialogText("unitpanel_supply_icon_hint"));
      // These two feed the click on the supply icon, which centres the map on the city; enabling
      // the icon and setting them belong together.
      sourceX = unit.supplySourceX;
      sourceY = unit.supplySourceY;
      sheet.value(kSupplyValue, vsk::format(dialogText("unitpanel_supply_value_from_city"), unit.supplyLevel, city->name),
                  vsk::format(dialogText("unitpanel_supply_value_from_city_hint"), unit.supplyLevel, city->name));
    } else {
      const std::wstring why =
          vsk::format("No city at given coordinates (%i, %i)", unit.supplySourceX, unit.supplySourceY);
      sheet.value(kSupplyValue, L"-! BUG !-", why);
      sheet.icon(kSupplyIcon, false, why);
    }
  } else if (const cCountry* owner = gGra->getCountry(unit.countryId); owner && owner->isAtWarWithAnyone()) {
    // At war a unit without a supply city is supplied by ships, a harbour
    // or bombers: no peace time.
    const std::wstring why = vsk::format(dialogText("unitpanel_supply_no_city_hint"), unit.supplyLevel);
    sheet.value(kSupplyValue, vsk::format(dialogText("unitpanel_supply_no_city"), unit.supplyLevel), why);
    sheet.icon(kSupplyIcon, false, why);
  } else {
    // Also reached when the owner isn't found, since the war test above needs a country to ask.
    const std::wstring why = vsk::format(dialogText("unitpanel_supply_peace_time_hint"), unit.supplyLevel);
    sheet.value(kSupplyValue, vsk::format(dialogText("unitpanel_supply_peace_time"), unit.supplyLevel), why);
    sheet.icon(kSupplyIcon, false, why);
  }
}

void unitFillUndo(UnitSheet& sheet, cUnit& unit) {
  // A test run of the action that the undo click performs. The one result decides both whether the
  // icon is on and which text explains it, so the two can't disagree.
  const actions::Result test = actions::undoMove(*gGra, unit, actions::Mode::kTest);
  sheet.icon(cUnitPanel::kUndo, test.done(), dialogText(test ? "unitpanel_undo_move_icon_hint" : test.key()));
}

}  // namespace

// Creates the controls once; refreshes later change only their state. The pointers handed back by
// the gui are checked because an add may leave them null. Picture, hidden small icons and large
// icons start invisible, and the panel starts collapsed.
cUnitPanel::cUnitPanel() : cPanel(kId) {
  CDXUTImage* image = nullptr;
  gui().addImageAt(kPicture, nullptr, GuiRect{0, 0, 256, 128}, L"", vsk::gfx::kWhite, &image);
  if (image) image->setVisible(false);
  for (const UnitRow& row : kUnitRows) {
    addLabel(row.label, row.labelKey, row.labelShown);
    addValue(row.value, row.tooltipKey, row.leftAligned);
  }
  addFlagImage(kFlag, nullptr);
  for (int id : {kStrengthBar, kExperienceBar}) gui().addProgressBarAt(id, 0, 100, 0);
  CDXUTListBox* list = nullptr;
  gui().addListBoxAt(kComposition, 0, &list);
  if (list) list->setColumns(dialogText("unitpanel_statlistbox_columns"), {65, 35});
  // Places an icon by the layout entry of its id and returns it, or null, so the caller can hide
  // or disable it in the same statement.
  const auto addUnitIcon = [&](int id, const GuiRect& cell, std::wstring_view tip) {
    const vsk::sGuiLayoutRect r = vsk::layoutRect(id);
    CDXUTIcon* icon = nullptr;
    gui().addIcon(id, cell, r.x, r.y, r.w, r.h, 0, false, &icon);
    if (icon) icon->setTooltip(tip);
    return icon;
  };
  addUnitIcon(kRename, kUnitRenameCell, L"");
  for (int id : kUnitHiddenSmallIcons)
    if (CDXUTIcon* icon = addUnitIcon(id, GuiRect{}, L"")) icon->setVisible(false);
  addUnitIcon(kSplit, kUnitSplitCell, L"");
  addUnitIcon(kMerge, kUnitMergeCell, L"");
  if (CDXUTIcon* lock = addUnitIcon(kLockIcon, kUnitLockCell, dialogText("lock_interception"))) lock->setEnabled(false);
  gui().addCheckBoxAt(kLockBox, L"", dialogText("lock_interception"), false);
  // The large icons stay hidden until layoutActionIcons knows the unit's type and shows the ones
  // that suit it.
  for (const LargeIcon& icon : kLargeIcons)
    if (CDXUTIcon* large = addUnitIcon(icon.id, icon.cell, L"")) large->setVisible(false);

  // The default picture: the scenario's, else the game's.
  std::wstring fallback = unitFindPicture(L"default.png");
  // The image points at picture_ whether or not a default was found; showPicture sets the texture
  // again whenever it changes the file.
  if (!fallback.empty()) picture_.load(fallback, cTexture::kFromFile, 1);
  if (image) image->texture = picture_.get();
  setCollapsed(true);
  gui().setVisible(true);
}

void cUnitPanel::moveBy(int dx, int dy) { moveIdRange(kId, kNuclear, dx, dy); }

// Called by the actions before they alter or move the unit, while shownUnit still points to it. It
// does nothing without a plan or when the unit isn't among the attackers, so callers need no test
// of their own.
void cUnitPanel::removeFromAssaultPlan() {
  sAttackPlan* plan = gGra ? gGra->temp.getAttackPlan() : nullptr;
  if (!plan || !shownUnit || !plan->hasAttacker(shownUnit)) return;
  plan->removeAttacker(shownUnit);
  // With other attackers left the plan stands; only an empty one is cancelled. Clearing comes
  // before the attack panel's refresh so that the panel finds no plan.
  if (plan->countAttackers() > 0) return;
  vsk::logLine(L"Player action: Last unit removed from assault plan / assault plan canceled");
  actions::clearAttackPlan(gGra->temp);
  // Nothing left to show: the attack panel closes, as after a click that ends the plan.
  vsk::presentation().refreshPanel(vsk::Panel::Attack);
  vsk::presentation().setPanelHidden(vsk::Panel::Attack, true);
}

// Finds the unit's picture, but searches the disk only when something the choice depends on has
// changed: name, type, level or country. The address alone wouldn't do, since a rename or a
// level-up changes the picture of the same unit.
void cUnitPanel::showPicture(const cUnit& unit) {
  if (&unit == pictureUnit_ && unit.name == pictureName_ && unit.type == pictureType_ &&
      unit.countryId == pictureCountry_) {
    // A unit that isn't a cJednostka has no level and counts as level 1, here and in the file
    // names below.
    const auto* j = dynamic_cast<const cJednostka*>(&unit);
    if ((j ? j->level : 1) == pictureLevel_) return;
  }
  const auto* j = dynamic_cast<const cJednostka*>(&unit);
  const int level = j ? j->level : 1;
  pictureUnit_ = &unit;
  pictureName_ = unit.name;
  pictureType_ = unit.type;
  pictureLevel_ = level;
  pictureCountry_ = unit.countryId;
  // Counts the searches that got past the check above.
  ++pictureLookups;
  std::wstring named = unit.name;
  // A slash would be read as a folder separator, so a unit named "1/2 Guards" looks for "1_2
  // Guards.png".
  std::replace(named.begin(), named.end(), L'/', L'_');
  std::wstring candidates[4];
  int count = 0;
  // A name from a saved game that cannot stand as a file name is skipped.
  if (vsk::checkSafeName(named + L".png", "unit picture")) candidates[count++] = named + L".png";
  // From the particular to the general: type 3, level 2, country 7 tries "3_2_7.png", then
  // "3_2.png", then the default. With the unit's own name in front that makes four at most, the
  // size of the array.
  candidates[count++] = vsk::format("%i_%i_%i.png", unit.type, level, unit.countryId);
  candidates[count++] = vsk::format("%i_%i.png", unit.type, level);
  candidates[count++] = L"default.png";
  std::wstring file;
  // Stops at the first hit. Each name is looked up in both folders before the next name is tried,
  // so a picture by unit name in the game's folder goes before a picture by type in the
  // scenario's.
  for (int i = 0; i < count && file.empty(); ++i) file = unitFindPicture(candidates[i]);
  // Many units share a file; when the search ends at the file already loaded, the texture is kept.
  // No file at all releases it, and the image then gets whatever picture_ holds after that.
  if (file != pictureFile_) {
    pictureFile_ = file;
    if (file.empty()) picture_.release();
    else picture_.load(file, cTexture::kFromFile, 1);
    if (auto* image = gui().get<CDXUTImage>(kPicture, DXUT_CONTROL_IMAGE)) image->texture = picture_.get();
  }
}

namespace {

// Sets the icon from a test that writes its hint (the reason it refuses).
template <class Test>
void unitCheck(UnitSheet& sheet, int id, Test&& test) {
  std::wstring hint;
  const bool ok = test(&hint);
  sheet.icon(id, ok, hint);
}

// The type with the upgrade icon, the level with the level-up icon.
void unitFillTypeAndLevel(UnitSheet& sheet, cUnit& unit, cJednostka& j) {
  // The harbour's type has no name of its own among the unit types: the
  // panel names it, where "Unknown" would stand.
  sheet.valueText(cUnitPanel::kType, unit.type == unit_type::kMulberry
                                         ? std::wstring(dialogText("unitpanel_type_artificial_harbour"))
                                         : unit.getTypeName());
  // With technology changes disabled the upgrade icon is off without asking the unit. The level-up
  // icon below is still tested.
  if (gGra->techChangeDisabled) {
    sheet.icon(cUnitPanel::kUpgrade, false, dialogText("unitpanel_size_disabled"));
  } else {
    // One icon for both upgrades: the type upgrade's dialog when it is
    // offered, else the corps upgrade's test run; refused, both say why,
    // each reason once: both want the unit's whole action points unfrozen,
    // which the type upgrade's refusal says in other words.
    std::wstring typeHint, corpsHint;
    // Both tests run before the choice, because a refusal may have to quote both reasons.
    const bool typeUpgrade = unit.canUpgradeType(&typeHint);
    const actions::Result corps = actions::upgradeToCorps(*gGra, j, actions::Mode::kTest, &corpsHint);
    const bool oneReason = typeHint == corpsHint || corps.reason == vsk::Refusal::kCorpsNotFullActionPoints;
    // The type upgrade goes first, and cUnitPanel::upgrade asks in the same order. The two must
    // stay in step, or the icon would describe one upgrade and the click perform the other.
    if (typeUpgrade) sheet.icon(cUnitPanel::kUpgrade, true, typeHint);
    else if (corps) sheet.icon(cUnitPanel::kUpgrade, true, corpsHint);
    else sheet.icon(cUnitPanel::kUpgrade, false, oneReason ? corpsHint : corpsHint + L"\n" + typeHint);
  }
  sheet.valueText(cUnitPanel::kLevel, vsk::format("%i", j.level));
  std::wstring levelHint;
  // The test run fills levelHint for consent and refusal alike; the icon takes it as it stands.
  const actions::Result level = actions::levelUp(*gGra, j, actions::Actor::kPlayer, actions::Mode::kTest, &levelHint);
  sheet.icon(cUnitPanel::kLevelUp, level.done(), levelHint);
}

// Action points, or the freeze of a land unit; a land unit's trench bonus.
void unitFillActionPoints(UnitSheet& sheet, const cJednostka& j, const cJednostkaLadowa* land,
                          const cCountry* owner) {
  constexpr int kActionPoints = cUnitPanel::kActionPoints;
  // Written first as the normal case; a frozen land unit overwrites it below.
  sheet.value(kActionPoints, vsk::format("%i", j.actionPoints), dialogText("unitpanel_ap_hint"));
  // Over 9999 the freeze is shown as one of unknown length, without a figure. This test must come
  // before the one for 1 or more, which such a value would also pass.
  if (land && land->freezeTime > 9999)
    sheet.value(kActionPoints, dialogText("unitpanel_ap_frozen_unknown"), dialogText("unitpanel_ap_frozen_unknown_hint"));
  else if (land && land->freezeTime >= 1)
    sheet.value(kActionPoints, vsk::format(dialogText("unitpanel_ap_frozen"), land->freezeTime),
                vsk::format(dialogText(vsk::keyForCount("unitpanel_ap_frozen_hint", land->freezeTime).c_str()),
                            land->freezeTime));

  // Other units, and units without a known owner, keep the "-" that refresh put there.
  if (land && owner) {
    const float multiplier = owner->rules.floatAt(kUnitTrenchBonusMultiplierSlot);
    // The multiplier comes from the owner's rules, not the game's. The cast cuts the fraction: 3
    // times 2.5 is 7.5 and reads 7%.
    const int bonus = static_cast<int>(static_cast<float>(land->trenchBonusMultiplier) * multiplier);
    sheet.value(cUnitPanel::kBonus, vsk::format("%i%%", bonus), dialogText("unitpanel_bonus_hint"));
  }
}

// The unit's commander, or in brackets the one in range. A name too long for
// the box (`fits` measures) shows its first names as initials; the tooltip
// has it whole.
template <class Fits>
void unitFillCommander(UnitSheet& sheet, cUnit& unit, Fits&& fits) {
  std::wstring commander = L"-", commanderTip = dialogText("unitpanel_commander_hint");
  const cCommander* c = unit.commander;
  // The unit's own commander goes first; one in range is considered only when there is none. If
  // the lookup by that id finds nobody, the pointer stays null and the line keeps its "-".
  const bool inRange = !c && unit.commanderInRangeId >= 1;
  if (inRange) c = unit.getCommanderInRange();
  if (c) {
    // Builds the line for any form of the name, so that the full and the shortened one carry the
    // same figures: "Name (3/12)", or "[ Name (3/12) ]" for a commander in range.
    const auto shown = [&](const std::wstring& name) {
      return vsk::format(inRange ? "[ %s (%i/%i) ]" : "%s (%i/%i)", name, c->skill, c->experience);
    };
    commander = shown(c->name);
    // The tooltip says what the figures and the brackets are.
    commanderTip = vsk::format(dialogText(inRange ? "unitpanel_commander_in_range_%s_skill_%i_experience_%i"
                                                  : "unitpanel_commander_%s_skill_%i_experience_%i"),
                               c->name, c->skill, c->experience);
    // The whole line is measured, figures and brackets included. The shortened line is not
    // measured again; it is the last resort.
    if (!fits(cUnitPanel::kCommander, commander)) commander = shown(commanderInitials(c->name));
  }
  sheet.value(cUnitPanel::kCommander, commander, commanderTip);
  // On even without a commander, since the dialog it opens is where one is chosen; fillView
  // switches it off for a unit of another country.
  sheet.icon(cUnitPanel::kCommanderIcon, true, dialogText("unitpanel_commander_icon_hint"));
}

// The strength line; the answer is the strength bar's per cent.
int unitFillStrength(UnitSheet& sheet, cJednostka& j) {
  const float strength = j.getStrengthValue(), most = j.getMaxStrengthValue();
  // A maximum of zero would divide by zero, so it counts as 0%. 45 of 60 gives 75. The bar gets
  // the whole part only, 99.9 as 99, while the text is formatted from the unrounded figure.
  const float percent = most > 0.0f ? strength / most * 100.0f : 0.0f;
  // A unit that stands never reads 0.0 or 0%.
  const auto [strengthText, effectiveText] = vsk::strengthValueTexts(strength, j.getEffectiveStrengthValue());
  sheet.value(cUnitPanel::kStrength,
              vsk::format("%s (%s%%) - [%s]", strengthText, vsk::strengthPercentText(percent), effectiveText),
              dialogText("unitpanel_strength_hint"));
  return static_cast<int>(percent);
}

// What takes most off a land unit's effectiveness stands beside it (when it
// fits the box), and heads the tooltip that gives every part.
template <class Fits>
void unitFillEffectiveness(UnitSheet& sheet, cJednostka& j, const cJednostkaLadowa* land, Fits&& fits) {
  std::wstring effectivenessHint;
  j.getEffectivenessHint(&effectivenessHint);
  std::wstring effectiveness = vsk::format("%i%%", j.effectiveness);
  // Null for a unit that isn't a land unit and for a land unit with no cause to name; then the
  // plain percentage and hint stand.
  if (const char* cause = land ? land->lowEffectivenessCauseKey() : nullptr) {
    const std::wstring why = dialogText(cause);
    // The cause goes in front of the hint already fetched, so the tooltip keeps its full breakdown
    // even when the cause doesn't fit beside the figure.
    effectivenessHint = vsk::format(dialogText("unitpanel_effectiveness_lowered_by"), why) + L"\n" + effectivenessHint;
    const std::wstring withCause = effectiveness + L" (" + why + L")";
    if (fits(cUnitPanel::kEffectiveness, withCause)) effectiveness = withCause;
  }
  sheet.value(cUnitPanel::kEffectiveness, effectiveness, effectivenessHint);
}

// The replacements icon: whether the unit would take one point now.
void unitCheckReplacements(UnitSheet& sheet, cJednostka& j) {
  // Asks for a single point, the least that can be bought, so the icon is on as soon as any
  // purchase is possible. The cost is passed to the refusal's text too, so that it can quote the
  // price.
  const actions::Result test = actions::buyReplacements(*gGra, j, 1, actions::Actor::kPlayer, actions::Mode::kTest);
  sheet.icon(cUnitPanel::kReplacements, test.done(),
             test ? dialogText("unitpanel_strength_icon_hint") : vsk::format(dialogText(test.key()), test.cost));
}

// A load icon: what the loading would do, with the points it costs.
void unitCheckLoading(UnitSheet& sheet, cJednostka& j, bool amphibious) {
  const int id = amphibious ? cUnitPanel::kAmphibious : cUnitPanel::kSeaTransport;
  // The action takes a land unit only. For others the unit's own check supplies the reason for the
  // refusal.
  auto* land = dynamic_cast<cJednostkaLadowa*>(&j);
  if (!land) {
    unitCheck(sheet, id, [&](std::wstring* h) { return amphibious ? j.canAmphibiousTransport(h) : j.canSeaTransport(h); });
    return;
  }
  const actions::Result test = actions::loadOntoShip(*gGra, *land, amphibious, actions::Mode::kTest);
  // The points are shown whole, and the same whole number selects the text's form for the count.
  const auto cost = static_cast<long long>(test.cost);
  // Kept in a variable because the pointer from c_str() is chosen by the conditional below and
  // read by dialogText; the string has to outlive that.
  const std::string done = vsk::keyForCount(
      amphibious ? "unitpanel_amph_transport_icon_hint" : "unitpanel_sea_transport_icon_hint", cost);
  sheet.icon(id, test.done(), vsk::format(dialogText(test ? done.c_str() : test.key()), cost));
}

// An air unit's target-picking icon: its action's test run before a target
// is picked.
void unitCheckStrike(UnitSheet& sheet, int id, const actions::Result& test, const char* offered) {
  sheet.icon(id, test.done(), dialogText(test ? offered : test.key()));
}

// The action icons each asked of the unit; the moves, the drop, the
// rebase, the nuclear strike and the recon by their actions' tests before a
// hex is picked.
void unitCheckActions(UnitSheet& sheet, cJednostka& j) {
  using actions::kAnyHex;
  constexpr actions::Mode kTest = actions::Mode::kTest;
  constexpr actions::Actor kPlayer = actions::Actor::kPlayer;
  auto* land = dynamic_cast<cJednostkaLadowa*>(&j);
  auto* air = dynamic_cast<cJednostkaLotnicza*>(&j);
  // kAnyHex for both coordinates asks whether the action is possible at all, before a target
  // exists. markForMapAction repeats the same question on the click, so icon and click follow the
  // same rule.
  unitCheck(sheet, cUnitPanel::kStrategicMove, [&](std::wstring* h) {
    return actions::moveStrategically(*gGra, j, kAnyHex, kAnyHex, kPlayer, kTest, {}, h).done();
  });
  std::wstring hint;
  const actions::Result split = actions::split(*gGra, j, nullptr, nullptr, kTest, &hint);
  sheet.icon(cUnitPanel::kSplit, split.done(), hint);
  const actions::Result merge = actions::merge(*gGra, j, nullptr, kTest, &hint);
  sheet.icon(cUnitPanel::kMerge, merge.done(), hint);
  unitCheck(sheet, cUnitPanel::kAirborne, [&](std::wstring* h) {
    return land ? actions::drop(*gGra, *land, kAnyHex, kAnyHex, kPlayer, kTest, nullptr, nullptr, h).done()
                : j.canAirborneAssault(h);
  });
  unitCheckLoading(sheet, j, false);
  unitCheckLoading(sheet, j, true);
  // The strike and recon actions take an air unit. For the rest the unit's own checks answer, so
  // the icon still has a reason to show.
  if (air) {
    unitCheckStrike(sheet, cUnitPanel::kNuclear, actions::nuclearStrike(*gGra, *air, nullptr, nullptr, kTest),
                    "unitpanel_nuclear_icon_hint");
    unitCheckStrike(sheet, cUnitPanel::kRecon, actions::reconByAir(*gGra, *air, nullptr, nullptr, kTest),
                    "unitpanel_recon_icon_hint");
  } else {
    unitCheck(sheet, cUnitPanel::kNuclear, [&](std::wstring* h) { return j.canNuclearAttack(h); });
    unitCheck(sheet, cUnitPanel::kRecon, [&](std::wstring* h) { return j.canRecon(h); });
  }
  unitCheck(sheet, cUnitPanel::kRebase, [&](std::wstring* h) {
    return air ? actions::rebaseAtOnce(*gGra, *air, kAnyHex, kAnyHex, kTest, h).done() : j.canRebase(h);
  });
}

}  // namespace

// What a refresh shows: the sheet of values and icons, and the controls
// beside it.
struct cUnitPanel::View {
  // The defaults describe an empty panel: nothing shown, bars at zero, lock refused. fillView may
  // therefore return early at any point and leave a state that showView can display.
  UnitSheet sheet;
  bool pictureShown = false, flagShown = false, lockShown = false, lockChecked = false;
  // The interception lock's test run: it acts for the player's own fighter.
  actions::Result lockTest{vsk::Refusal::kNotOwnedUnit};
  int strengthBar = 0, experienceBar = 0;
  std::vector<std::wstring> composition;
};

void cUnitPanel::refresh() {
  // A collapsed panel does no work here; the code below may assume the panel is open.
  if (deferRefreshWhileCollapsed()) return;
  cTemp* temp = gGra ? &gGra->temp : nullptr;
  // Without a game or a selected hex the unit becomes null and the refresh goes on, which clears
  // the fields.
  const cHex* hex = temp ? temp->selectedHex : nullptr;
  // The unit it opened for left the selected hex (a retreat, its end): it
  // closes, as for an empty hex, where it stayed with every field "-".
  const bool unitLeft = shownUnit && hex && hex == shownHex_ && !hex->unit;
  // Must follow the test for unitLeft, which compares the hex of the previous refresh with the
  // present one.
  shownHex_ = hex;
  shownUnit = hex ? hex->unit : nullptr;
  cUnit* unit = shownUnit;
  if (unitLeft && vsk::settings().autoShowingPanels) setCollapsed(true);
  // Land is 1, air is 2; ships and no unit are 0, for which showView hides the large icons
  // altogether.
  iconSet = !unit ? 0 : unit->isLand() ? 1 : unit->isAir() ? 2 : 0;
  if (unit && unit->isNaval()) setCollapsed(vsk::settings().autoShowingPanels);

  const std::wstring none = dialogText("unitpanel_no_unit_selected");
  View view;
  // Every field starts as "-" with the no-unit tooltip, so whatever fillView doesn't reach still
  // reads sensibly and no text of the previous unit remains.
  for (int i = 0; i < kUnitValueCount; ++i) {
    view.sheet.text[i] = L"-";
    view.sheet.valueTip[i] = none;
  }
  for (int i = 0; i < kUnitIconCount; ++i) view.sheet.iconTip[i] = none;
  // Reset before fillView: unitFillSupply sets them only for a supply city, and a leftover pair
  // would let the icon jump to the last unit's city.
  supplySourceX = supplySourceY = -1;
  // From 3 the unit's identity is shown, from 5 its details, which fillView decides; below 3 the
  // panel looks as if the hex were empty.
  if (unit && temp && unit->visibility >= 3 && unit->visibility <= 6) fillView(view, *unit, *temp);
  showView(view, unit);
}

// Fills the view in two stages. Picture, name, rename icon, owner and flag need the visibility
// that refresh checked; everything after the early return needs 5 or more and a cJednostka. Apart
// from the picture, the flag's texture and the supply coordinates, results go into the view and
// reach the controls in showView.
void cUnitPanel::fillView(View& view, cUnit& unit, const cTemp& temp) {
  UnitSheet& sheet = view.sheet;
  const int ownerId = unit.countryId;
  const cCountry* owner = gGra->getCountry(ownerId);
  // The null test on the owner matters: with no current country, two null pointers would otherwise
  // compare equal and count as the player's own.
  const bool own = owner && owner == temp.currentCountry;
  auto* j = dynamic_cast<cJednostka*>(&unit);
  auto* land = dynamic_cast<cJednostkaLadowa*>(&unit);

  showPicture(unit);
  view.pictureShown = true;
  // The name alone: the computer's order code that once stood beside it
  // in brackets told the player nothing.
  sheet.valueText(kName, unit.name);
  // The name the rename box offers first, as the test run's name.
  const actions::Result rename = actions::renameUnit(*gGra, unit, unit.name, actions::Mode::kTest);
  sheet.icon(kRename, rename.done(), dialogText(rename ? "unitpanel_rename_hint_allowed" : rename.key()));
  sheet.valueText(kOwner, countryName(ownerId));
  if (owner) {
    if (auto* flag = gui().get<CDXUTImage>(kFlag, DXUT_CONTROL_IMAGE)) flag->texture = owner->getFlagTexture();
    view.flagShown = true;
  }
  if (unit.visibility < 5 || !j) return;

  // Lets the free functions above ask whether a text fits its box without knowing the panel.
  const auto fits = [this](int id, std::wstring_view text) { return valueFits(id, text); };
  unitFillTypeAndLevel(sheet, unit, *j);
  unitFillSupply(sheet, *j, supplySourceX, supplySourceY);
  unitFillActionPoints(sheet, *j, land, owner);
  unitFillCommander(sheet, unit, fits);
  view.experienceBar = unit.experience;
  sheet.value(kExperience, vsk::format("%i", unit.experience), dialogText("unitpanel_experience_hint"));
  // The composition is shown for the player's own and allied units. For others the view's list
  // stays empty, and showComposition then clears the rows of the unit shown before.
  if (own || (temp.currentCountry && temp.currentCountry->isAlliedWith(ownerId)))
    formatCompositionCsv(j->getComposition(), view.composition, false);
  view.strengthBar = unitFillStrength(sheet, *j);
  unitCheckReplacements(sheet, *j);
  unitFillEffectiveness(sheet, *j, land, fits);
  unitFillUndo(sheet, unit);
  unitCheckActions(sheet, *j);
  if (unit.type == unit_type::kFighter) {
    // Shown for every fighter seen; only the player's own takes a click.
    view.lockShown = true;
    if (auto* air = dynamic_cast<cJednostkaLotnicza*>(&unit)) {
      view.lockChecked = air->noInterception;
      // Tests the opposite of the present state, which is what a click on the box would ask for.
      view.lockTest = actions::lockOutOfInterception(*gGra, *air, !view.lockChecked, actions::Mode::kTest);
    }
  }
  const actions::Result disband = actions::disband(*gGra, *j, actions::Mode::kTest);
  sheet.icon(kDisband, disband.done(),
             disband ? vsk::format(dialogText("unitpanel_disband_icon_hint_%.2f"), disband.cost)
                     : dialogText(disband.key()));
  // Has to stay last: it replaces the states and hints that the tests above gave the icons, so a
  // foreign unit offers no action whatever those tests answered.
  if (!own) {
    const std::wstring notOwned = dialogText("unitpanel_not_owned_unit");
    for (int id : kUnitActionIcons) sheet.icon(id, false, notOwned);
  }
}

// Each control changes only where its state differs.
void cUnitPanel::showView(const View& view, const cUnit* unit) {
  const UnitSheet& sheet = view.sheet;
  setShown(kPicture, view.pictureShown);
  setShown(kFlag, view.flagShown);
  for (int i = 0; i < kUnitValueCount; ++i) {
    setValue(kUnitRows[i].value, sheet.text[i]);
    setTooltip(kUnitRows[i].value, sheet.valueTip[i]);
  }
  // The small icons are set first, hidden ones included, because the large ones are copied from
  // them further down.
  for (int i = 0; i < kUnitIconCount; ++i) setIcon(kUnitActionIcons[i], sheet.enabled[i], sheet.iconTip[i]);
  if (auto* bar = gui().get<CDXUTProgressBar>(kStrengthBar, DXUT_CONTROL_PROGRESSBAR);
      bar && bar->getValue() != view.strengthBar)
    bar->setValue(view.strengthBar);
  if (auto* bar = gui().get<CDXUTProgressBar>(kExperienceBar, DXUT_CONTROL_PROGRESSBAR);
      bar && bar->getValue() != view.experienceBar)
    bar->setValue(view.experienceBar);
  showComposition(view.composition);
  showLock(view.lockShown, view.lockTest.done(), view.lockChecked);
  // The hint follows the test run, so a lock that can't be changed says why, on the icon as well
  // as on the box.
  const std::wstring lockHint = dialogText(view.lockTest ? "lock_interception" : view.lockTest.key());
  for (int id : {kLockIcon, kLockBox}) setTooltip(id, lockHint);

  // The order to the end is fixed: copy the states, show and place the icons for the type, then
  // let the tutorial disable some. Copying after the tutorial step would overwrite what it did to
  // the large icons.
  copyToLargeIcons();
  if (iconSet == 0 || !unit) {
    for (const LargeIcon& icon : kLargeIcons) setShown(icon.id, false);
  } else {
    layoutActionIcons(unit->type);
  }
  disableRefusedByTutorial();
}

void cUnitPanel::showComposition(const std::vector<std::wstring>& composition) {
  auto* list = gui().get<CDXUTListBox>(kComposition, DXUT_CONTROL_LISTBOX);
  if (!list) return;
  // Compares before rebuilding: first the number of rows, then each row, whose columns are joined
  // again with ";" to match the form the composition comes in. An unchanged list is left alone.
  bool same = list->getSize() == static_cast<int>(composition.size());
  for (int i = 0; same && i < list->getSize(); ++i) {
    std::wstring row;
    for (size_t k = 0; k < list->getItem(i)->texts.size(); ++k) {
      if (k) row += L';';
      row += list->getItem(i)->texts[k];
    }
    same = row == composition[static_cast<size_t>(i)];
  }
  if (!same) {
    list->removeAllItems();
    for (const std::wstring& row : composition) list->addItem(row, nullptr);
  }
}

void cUnitPanel::showLock(bool shown, bool enabled, bool checked) {
  setEnabledState(kLockIcon, enabled);
  setEnabledState(kLockBox, enabled);
  // Only a fighter has an interception lock: no other unit shows it.
  setShown(kLockIcon, shown);
  setShown(kLockBox, shown);
  if (auto* box = gui().get<CDXUTCheckBox>(kLockBox, DXUT_CONTROL_CHECKBOX); box && box->getChecked() != checked)
    box->setCheckedInternal(checked, false, false);
}

namespace {

// Every control of the panel that acts on a click: the small action icons,
// the large ones and the interception lock (at most 64).
template <class F>
void forEachUnitActingControl(F&& f) {
  // Numbers the controls in a fixed order, so a control has the same bit in both functions that
  // use the mask. The 17 action icons take 0 to 16, the 13 large icons with a small twin 17 to 29,
  // and the lock box 30.
  int bit = 0;
  for (int id : kUnitActionIcons) f(id, bit++);
  // The rebase icon is already among the action icons and would otherwise get a second bit, and
  // its tooltip would be wrapped twice.
  for (const LargeIcon& icon : kLargeIcons)
    if (icon.id != icon.copies) f(icon.id, bit++);
  f(cUnitPanel::kLockBox, bit);
}

}  // namespace

// Disables what the tutorial refuses and wraps the tooltip in the lesson's text. It reads the
// tooltip back from the control, so it must run once after showView has written the plain one; a
// second run alone would wrap the wrapped text.
void cUnitPanel::disableRefusedByTutorial() {
  std::uint64_t refused = 0;
  forEachUnitActingControl([&](int id, int bit) {
    if (!refusedByTutorialGate(id)) return;
    refused |= std::uint64_t{1} << bit;
    setEnabledState(id, false);
    // The greyed icon names its action and says that the lesson waits.
    if (CDXUTControl* c = gui().getControlById(id))
      setTooltip(id, vsk::format(dialogText("lesson_refuses_%s"), c->getTooltip()));
  });
  // Remembered for followTutorialGate, which compares the gate's current answer with what the
  // panel shows.
  refusedByTutorial_ = refused;
}

// The gate can change without any change to the unit. This asks it again and refreshes only when
// the set of refused controls differs; the refresh then stores the new set, so the next call finds
// them equal.
void cUnitPanel::followTutorialGate() {
  std::uint64_t refused = 0;
  forEachUnitActingControl([&](int id, int bit) {
    if (refusedByTutorialGate(id)) refused |= std::uint64_t{1} << bit;
  });
  if (refused != refusedByTutorial_) refresh();
}

void cUnitPanel::render(float elapsed) {
  // Only while open: a collapsed panel defers its refresh, the stored mask would stay old, and the
  // difference would be found again on each frame.
  if (!collapsed()) followTutorialGate();
  cPanel::render(elapsed);
}

void cUnitPanel::describeControls(vsk::UiDump& dump) const {
  if (!collapsed()) const_cast<cUnitPanel*>(this)->followTutorialGate();  // as the frame draws it
  cPanel::describeControls(dump);
}

void cUnitPanel::setIcon(int id, bool enabled, std::wstring_view tooltip) {
  setEnabledState(id, enabled);
  setTooltip(id, tooltip);
}

// Gives the visible large icons the enabled state and tooltip of their small twins, so the
// decisions are made once. It reads the controls themselves, not the sheet, and so must run after
// they are set.
void cUnitPanel::copyToLargeIcons() {
  for (const LargeIcon& icon : kLargeIcons) {
    if (icon.id == icon.copies) continue;
    const CDXUTControl* small = gui().getControlById(icon.copies);
    if (!small) continue;
    // The cast is there because getEnabled can't be called on a const control; nothing is changed
    // through it.
    setIcon(icon.id, const_cast<CDXUTControl*>(small)->getEnabled(), small->getTooltip());
  }
}

// Shows the large icons that suit the unit type and closes the gaps left by the others. The step
// between slots is taken from the first two icons of the layout: with those at (20, 300) and (20,
// 350), sx is 0, sy is -50 and t is 50. A `back` of 2 then moves an icon up by 100, and -1 moves
// it down by 50.
void cUnitPanel::layoutActionIcons(int unitType) {
  const vsk::sGuiLayoutRect first = vsk::layoutRect(kLargeUpgrade), second = vsk::layoutRect(kLargeLevelUp);
  const int sx = first.x - second.x, sy = first.y - second.y;  // one slot back
  const int t = second.y - first.y;
  // Per shown icon: slots moved back (or -1 for the airborne's shift down).
  struct Place {
    int id, back;
  };
  // No upgrade icon here, so the rest move one slot back to fill its place. Tactical bombers use
  // this list as well.
  static constexpr Place kFighter[] = {{kLargeLevelUp, 1}, {kLargeSupplySource, 1}, {kLargeCommander, 1},
                                       {kLargeReplacements, 1}, {kLargeDisband, 1}, {kLargeUndo, 1},
                                       {kLargeStrategicMove, 1}, {kRebase, 1}, {kLargeRecon, 2}};
  // The fighter's list with the nuclear strike added; no other list has it.
  static constexpr Place kBomber[] = {{kLargeLevelUp, 1}, {kLargeSupplySource, 1}, {kLargeCommander, 1},
                                      {kLargeReplacements, 1}, {kLargeDisband, 1}, {kLargeUndo, 1},
                                      {kLargeStrategicMove, 1}, {kRebase, 1}, {kLargeRecon, 2}, {kLargeNuclear, 2}};
  // The drop adds an icon to the usual set, so all but the upgrade icon move one step down.
  static constexpr Place kAirborne[] = {{kLargeUpgrade, 0}, {kLargeLevelUp, -1}, {kLargeSupplySource, -1},
                                        {kLargeCommander, -1}, {kLargeReplacements, -1}, {kLargeDisband, -1},
                                        {kLargeUndo, -1}, {kLargeStrategicMove, -1}, {kLargeAirborne, -1},
                                        {kLargeAmphibious, -1}, {kLargeSeaTransport, -1}};
  static constexpr Place kCorps[] = {{kLargeLevelUp, 1}, {kLargeSupplySource, 1}, {kLargeCommander, 1},
                                     {kLargeReplacements, 1}, {kLargeDisband, 1}, {kLargeUndo, 1},
                                     {kLargeStrategicMove, 1}, {kLargeAmphibious, 2}, {kLargeSeaTransport, 2}};
  static constexpr Place kOther[] = {{kLargeUpgrade, 0}, {kLargeLevelUp, 0}, {kLargeSupplySource, 0},
                                     {kLargeCommander, 0}, {kLargeReplacements, 0}, {kLargeDisband, 0},
                                     {kLargeUndo, 0}, {kLargeStrategicMove, 0}, {kLargeAmphibious, 1},
                                     {kLargeSeaTransport, 1}};
  // The default for types without a list of their own.
  std::span<const Place> places = kOther;
  if (unitType == unit_type::kFighter || unitType == unit_type::kTacticalBomber) places = kFighter;
  else if (unitType == unit_type::kStrategicBomber) places = kBomber;
  else if (unitType == unit_type::kAirborne) places = kAirborne;
  else if (unitType == unit_type::kArmouredCorps) places = kCorps;
  for (const LargeIcon& icon : kLargeIcons) {
    const Place* place = nullptr;
    for (const Place& p : places)
      if (p.id == icon.id) place = &p;
    CDXUTControl* c = gui().getControlById(icon.id);
    if (!c) continue;
    // An icon missing from the type's list is hidden, which also removes one left from a unit of
    // another type.
    if (!place) {
      setShown(icon.id, false);
      continue;
    }
    // Counted from the layout, not from where the icon stands now; otherwise the shift would add
    // up with every refresh.
    const vsk::sGuiLayoutRect r = vsk::layoutRect(icon.id);
    const int x = place->back >= 0 ? r.x + place->back * sx : r.x;
    const int y = place->back >= 0 ? r.y + place->back * sy : r.y + t;
    if (c->x() != x || c->y() != y) c->setLocation(x, y);
    setShown(icon.id, true);
  }
}

// The mask selects marks by bit: ~1u takes in all but the lowest bit, 28u is 4 + 8 + 16. The split
// and merge targets are marked with 64u, which ~1u covers.
void cUnitPanel::clearMarks(std::uint32_t mask) {
  if (gGra && gGra->map) gGra->map->clearMarks(mask, true);
}

// Common start of the actions that pick a hex on the map. Callers mark their target hexes after
// this call, since it clears the marks. Those that test the action do so before it, so that a
// refusal leaves plan, marks and mode as they were.
void cUnitPanel::startMapAction(int mode) {
  removeFromAssaultPlan();
  clearMarks(~1u);
  gGra->temp.mapActionMode = mode;
}

void cUnitPanel::loadOntoShip(bool amphibious) {
  auto* unit = dynamic_cast<cJednostkaLadowa*>(shownUnit);
  removeFromAssaultPlan();
  clearMarks(28u);
  if (!unit || !actions::loadOntoShip(*gGra, *unit, amphibious)) return;
  // Only after a successful loading: the panel lets go of the unit and takes its next one from the
  // selected hex at the following refresh.
  shownUnit = nullptr;
}

void cUnitPanel::disband() {
  removeFromAssaultPlan();
  pendingDialog = kNoDialog;
  auto* unit = dynamic_cast<cJednostka*>(shownUnit);
  // The test comes first because the pointers below are dropped before the real call; a refusal
  // must leave the panel with its unit.
  if (!unit || !actions::disband(*gGra, *unit, actions::Mode::kTest)) return;
  vsk::logFormat("Player action: unit %s disbanded", unit->name);
  shownUnit = nullptr;
  // showPicture compares this address, so it must not outlast the unit: another unit could later
  // be created at the same place in memory.
  pictureUnit_ = nullptr;
  // The local pointer still serves for this call, while the panel no longer refers to the unit
  // should anything ask it meanwhile. The log line above needs the name and so comes before.
  actions::disband(*gGra, *unit);
  actions::deselect(gGra->temp);
}

// Handles the buttons of the dialogs this panel opens. True means the id belonged to a dialog and
// is dealt with, even when nothing was done; false passes it on as a control of the panel.
bool cUnitPanel::answerDialog(int controlId) {
  cTemp& temp = gGra->temp;
  switch (controlId) {
    case cDialogPobraniaTekstu::kOk:
      // The button id alone doesn't say what was asked; pendingDialog does. An answer that doesn't
      // match is swallowed without effect.
      if (pendingDialog != kRenameOrUpgrade) return true;
      pendingDialog = kNoDialog;
      // The unit may be gone by the time the name is entered, hence the test.
      if (shownUnit) actions::renameUnit(*gGra, *shownUnit, dialogState().enteredText);
      refresh();
      return true;
    case cDialogPobraniaTekstu::kCancel:
    case cDialogPotwierdzenia::kNo: pendingDialog = kNoDialog; return true;
    case cDialogPotwierdzenia::kYes:
      // disband clears pendingDialog itself.
      if (pendingDialog == kDisbandQuestion) disband();
      return true;
    case cDialogUzupelnien::kOk:
    case cDialogUzupelnien::kCancel:
      if (pendingDialog != kReplacementsDialog) return true;
      pendingDialog = kNoDialog;
      // OK also ends a map action in progress and removes its marks; Cancel leaves those and only
      // refreshes.
      if (controlId == cDialogUzupelnien::kOk) {
        temp.mapActionMode = map_action::kNone;
        clearMarks(~1u);
      }
      refresh();
      return true;
    case cDialogDowodcow::kExit:
      if (pendingDialog != kCommanders) return true;
      pendingDialog = kNoDialog;
      refresh();
      return true;
    case cDialogUpgradu::kOk:
      pendingDialog = kNoDialog;
      temp.mapActionMode = map_action::kNone;
      clearMarks(~1u);
      refresh();
      return true;
    case cDialogUpgradu::kCancel: pendingDialog = kNoDialog; return true;
    case cDialogUnitSplit::kOk:
      // The split's targets: the free friendly hexes beside the unit, which
      // the action takes.
      startMapAction(map_action::kSplit);
      // The marks follow startMapAction, which clears that bit. The unit is the one stored for the
      // split, not shownUnit; a null pointer passes through the cast as null and marks nothing.
      if (auto* j = dynamic_cast<cJednostka*>(temp.splitUnit))
        for (cHex* hex : j->getFreeFriendlyNeighbourHexes()) hex->addMark(64u, -1);
      refresh();
      return true;
    default: return false;
  }
}

void cUnitPanel::openRenameDialog() {
  // Here and in the other dialog openers shownUnit must not be null; onGUIEvent has checked it.
  pendingDialog = kRenameOrUpgrade;
  auto* d = new cDialogPobraniaTekstu(dialogText("rename_title"),
                                      vsk::format(dialogText("rename_label_%s"), shownUnit->name), shownUnit->name);
  vsk::pushDialog(d);
  d->owner = this;
  // Checks the name with the same test the action uses. An empty answer accepts, other text is the
  // reason for refusing. The unit is captured at opening, so the check stays with it even if the
  // panel turns to another.
  d->refuseWith([unit = shownUnit](std::wstring_view name) {
    const actions::Result test = actions::renameUnit(*gGra, *unit, name, actions::Mode::kTest);
    return test ? std::wstring() : dialogText(test.key());
  });
}

void cUnitPanel::upgrade() {
  removeFromAssaultPlan();
  if (shownUnit->canUpgradeType(nullptr)) {
    // Set before the dialog opens and taken back if none was shown; left standing, it would block
    // the guarded actions in onGUIEvent with no dialog there to answer.
    pendingDialog = kRenameOrUpgrade;
    if (!vsk::presentation().showUnitDialog(vsk::Presentation::UnitDialog::Upgrade, shownUnit))
      pendingDialog = kNoDialog;
  } else if (auto* j = dynamic_cast<cJednostka*>(shownUnit); j && actions::upgradeToCorps(*gGra, *j)) {
    refresh();
  }
}

void cUnitPanel::openCommanders() {
  pendingDialog = kCommanders;
  removeFromAssaultPlan();
  auto* d = new cDialogDowodcow(shownUnit);
  vsk::pushDialog(d);
  d->owner = this;
}

void cUnitPanel::askDisband() {
  // The question names what comes back, the figure the disbanding pays.
  auto* j = dynamic_cast<cJednostka*>(shownUnit);
  // A test run for the sake of its cost: nothing is disbanded and the attack plan isn't touched
  // until the answer is Yes.
  const actions::Result test = j ? actions::disband(*gGra, *j, actions::Mode::kTest) : actions::Result{};
  pendingDialog = kDisbandQuestion;
  auto* d = new cDialogPotwierdzenia(dialogText("disband_title"),
                                     vsk::format(dialogText("disband_unit_question_%s_%.2f"), shownUnit->name, test.cost),
                                     dialogText("disband_yes"),
                                     vsk::format(dialogText("disband_unit_yes_hint_%.2f"), test.cost),
                                     dialogText("disband_no"), dialogText("disband_unit_no_hint"));
  vsk::pushDialog(d);
  d->owner = this;
}

void cUnitPanel::markForMapAction(int action) {
  auto* j = dynamic_cast<cJednostka*>(shownUnit);
  auto* land = dynamic_cast<cJednostkaLadowa*>(shownUnit);
  auto* air = dynamic_cast<cJednostkaLotnicza*>(shownUnit);
  // A map action starts only where its action's test would allow a hex.
  using actions::kAnyHex;
  constexpr actions::Mode kTest = actions::Mode::kTest;
  constexpr actions::Actor kPlayer = actions::Actor::kPlayer;
  // The cases share one pattern: test the action, start the map action, mark the targets. The
  // casts above give null for the wrong kind of unit, and that case then returns without effect.
  switch (action) {
    case kStrategicMove:
      if (!j || !actions::moveStrategically(*gGra, *j, kAnyHex, kAnyHex, kPlayer, kTest)) return;
      startMapAction(map_action::kStrategicMove);
      if (gGra->strategicMoves) {
        // Land units get their destinations marked hex by hex through markDestinations, other
        // units the cities open to them.
        if (land) gGra->strategicMoves->markDestinations(j, true);
        else gGra->strategicMoves->markCityDestinations(j);
      }
      return;
    case kAirborne:
      if (!land || !actions::drop(*gGra, *land, kAnyHex, kAnyHex, kPlayer, kTest)) return;
      startMapAction(map_action::kAirborne);
      land->markParadropHexes();
      return;
    case kRecon:
      // The pick starts only where the icon offers it.
      if (!air || !actions::reconByAir(*gGra, *air, nullptr, nullptr, actions::Mode::kTest)) return;
      startMapAction(map_action::kRecon);
      air->markReconHexes(true);
      return;
    case kNuclear:
      if (!air || !actions::nuclearStrike(*gGra, *air, nullptr, nullptr, actions::Mode::kTest)) return;
      startMapAction(map_action::kNuclear);
      air->markNuclearTargets(true);
      return;
    case kRebase:
      if (!air || !actions::rebaseAtOnce(*gGra, *air, kAnyHex, kAnyHex, kTest)) return;
      startMapAction(map_action::kRebasePreview);
      air->markRebaseHexes(true);
      return;
    case kMerge:
      // A stale icon (the unit acted since the panel's refresh) starts nothing.
      if (!j || !actions::merge(*gGra, *j, nullptr, actions::Mode::kTest)) return;
      startMapAction(map_action::kMerge);
      if (land)
        for (cHex* hex : land->getMergeCandidateHexes()) hex->addMark(64u, -1);
      return;
    default: return;
  }
}

// Takes the answers of dialogs first, then clicks on the panel. A click is reduced to its action,
// dropped if it isn't one of the panel's or no unit is shown, held back while a dialog is open if
// it is guarded, and then carried out; what the switch doesn't name goes to markForMapAction.
void cUnitPanel::onGUIEvent(int, int controlId, void* control) {
  // Every action and answer here changes the game or its selection: only in
  // the player's turn.
  if (!gGra || !gGra->humanTurnInHand()) return;
  // The answers of the dialogs this panel opened.
  if (answerDialog(controlId)) return;

  const int action = unitActionOf(controlId);
  const bool ours = action == kRename || unitIconIndex(action) >= 0 || action == kLockBox;
  if (!ours || !shownUnit) return;
  // Actions that open a dialog or start a map action wait for the open one.
  const bool guarded = action == kRename || action == kCommanderIcon || action == kReplacements ||
                       action == kDisband || action == kAirborne || action == kSeaTransport ||
                       action == kAmphibious || action == kRecon || action == kNuclear || action == kRebase;
  if (guarded && pendingDialog != kNoDialog) return;
  cTemp& temp = gGra->temp;
  auto& p = vsk::presentation();
  switch (action) {
    case kRename: openRenameDialog(); return;
    case kUpgrade: upgrade(); return;
    case kLevelUp:
      // The unit leaves the attack plan only if the level-up succeeded; the refresh follows either
      // way, so a stale icon corrects itself.
      if (auto* j = dynamic_cast<cJednostka*>(shownUnit); j && actions::levelUp(*gGra, *j, actions::Actor::kPlayer))
        removeFromAssaultPlan();
      refresh();
      return;
    case kSupplySource:
      // Both stay at -1 unless the last refresh found a supply city.
      if (supplySourceX < 0 || supplySourceY < 0) return;
      if (gGra->map) gGra->map->CenterAtHex(supplySourceX, supplySourceY, false);
      temp.selectHex(supplySourceX, supplySourceY);
      return;
    case kCommanderIcon: openCommanders(); return;
    case kReplacements:
      pendingDialog = kReplacementsDialog;
      removeFromAssaultPlan();
      // Without a dialog on screen no answer will come, so the flag set above is taken back at
      // once.
      if (!p.showUnitDialog(vsk::Presentation::UnitDialog::Replacements, shownUnit)) pendingDialog = kNoDialog;
      return;
    case kDisband: askDisband(); return;
    case kUndo:
      // Before the undo, while the unit still stands where the plan has it. Visibility is
      // recalculated afterwards because the move back can change what the country's units see.
      removeFromAssaultPlan();
      actions::undoMove(*gGra, *shownUnit);
      if (temp.currentCountry) temp.currentCountry->recalculateUnitsVisibility();
      return;
    case kSeaTransport:
    case kAmphibious: loadOntoShip(action == kAmphibious); return;
    case kSplit:
      // Tested again on the click, because the icon shows the state of the last refresh.
      // pendingDialog isn't set for this dialog, and answerDialog accepts its OK without asking
      // for it.
      if (auto* j = dynamic_cast<cJednostka*>(shownUnit);
          !j || !actions::split(*gGra, *j, nullptr, nullptr, actions::Mode::kTest))
        return;
      removeFromAssaultPlan();
      p.showUnitDialog(vsk::Presentation::UnitDialog::Split, shownUnit);
      return;
    case kLockBox:
      // The control arrives as an untyped pointer, so its type is checked before the cast to a
      // check box. The box's state is passed as the wanted state of the lock.
      if (auto* air = dynamic_cast<cJednostkaLotnicza*>(shownUnit))
        if (auto* box = static_cast<CDXUTControl*>(control); box && box->getType() == DXUT_CONTROL_CHECKBOX)
          if (gGra) actions::lockOutOfInterception(*gGra, *air, static_cast<CDXUTCheckBox*>(box)->getChecked());
      return;
    default: markForMapAction(action); return;
  }
}
