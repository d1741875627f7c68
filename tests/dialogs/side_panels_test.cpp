// The unit, attack, hex and diplomacy panels on a small game: what each
// shows for the selection, and what its buttons and dialog answers do.
#include "dialogs/side_panels.h"

#include <algorithm>
#include <filesystem>
#include <functional>
#include <fstream>
#include <iterator>
#include <regex>
#include <set>
#include <type_traits>

#include "core/textbase.h"
#include "dialog_fixture.h"
#include "dialogs/elections_dialog.h"
#include "dialogs/fleets_dialog.h"
#include "dialogs/small_dialogs.h"
#include "dialogs/text_dialog.h"
#include "dialogs/unit_action_dialogs.h"
#include "framework/random.h"
#include "core/delays.h"
#include "framework/settings.h"
#include "framework/ui_dump_file.h"
#include "game/actions.h"
#include "game/game_digest.h"
#include "game/input/map_actions.h"
#include "game/reports.h"
#include "game/split_rules.h"
#include "game/temp.h"
#include "gui/control.h"
#include "gui/edit_box.h"
#include "gui/list_box.h"
#include "support/english_texts.h"
#include "units/combat_fixture.h"
#include "support/europe1939.h"
#include "support/scoped_texts.h"
#include "units/attack_plan.h"
#include "dialogs/combat_result_dialog.h"
#include "units/fleet.h"
#include "units/unit.h"
#include "world/city.h"
#include "world/country/commander.h"
#include "world/country/country.h"
#include "world/country/rule_slots.h"
#include "world/map.h"
#include "world/saved_counts.h"
#include "world/sea_graph.h"

using namespace vsk;
using namespace vsk::test;

namespace {

// Draws from a list (then 0).
struct PanelDraws : DrawSource {
  explicit PanelDraws(std::vector<int> list) : draws(std::move(list)) { setDrawSource(this); }
  ~PanelDraws() override { setDrawSource(nullptr); }
  int nextDraw() override { return next < draws.size() ? draws[next++] : 0; }
  std::vector<int> draws;
  size_t next = 0;
};

void addPanelSeaNode(cGra& game, int kind, const wchar_t* name, int x, int y) {
  sWezelGrafuMorz node;
  node.id = static_cast<int>(game.seaGraph.size()) + 1;
  node.kind = kind;
  node.name = name;
  node.mainX = x;
  node.mainY = y;
  game.seaGraph.addNode(std::move(node));
}

// The delay of the human's combat reports for a test that reads the box
// (another test may have left "Don't show"), as it was afterwards.
struct ReportsShown {
  float kept = getDelay(kDelayHumanCombatResult);
  ReportsShown() { setDelay(kDelayHumanCombatResult, 2000.0f); }
  ~ReportsShown() { setDelay(kDelayHumanCombatResult, kept); }
};

// Panels that show themselves and a map at scale 1 (no zoom under way
// between two clicks) while it lives, then as they were, and no current
// game left behind.
struct ClicksOnAShowingMap {
  bool autoShowing = settings().autoShowingPanels;
  float scale = mapScale, target = mapTargetScale;
  ClicksOnAShowingMap() {
    settings().autoShowingPanels = true;
    mapScale = mapTargetScale = 1.0f;
  }
  ~ClicksOnAShowingMap() {
    settings().autoShowingPanels = autoShowing;
    mapScale = scale;
    mapTargetScale = target;
    setCurrentGame(nullptr);
  }
  ClicksOnAShowingMap(const ClicksOnAShowingMap&) = delete;
  ClicksOnAShowingMap& operator=(const ClicksOnAShowingMap&) = delete;
};

// Countries: 1 the player (Allies), 2 an ally, 3 a neutral. A 6 x 4 map of
// plain land held by 1, columns 4 and 5 sea.
class SidePanels : public GameDialogFixture {
 protected:
  void SetUp() override {
    GameDialogFixture::SetUp();
    gGra = &game;
    addCountries(game, {{.alliance = 1, .human = true}, {.alliance = 1}, {.alliance = 0}});
    game.relations.reset(3);
    game.temp.currentCountry = game.countries[0];
    game.setGameState(game_state::kHumanInput);  // the buttons act in the player's turn
    game.createPanels();
    for (Panel p : {Panel::Unit, Panel::Attack, Panel::Hex, Panel::Diplomacy}) presentation.setPanelHidden(p, false);
  }
  void TearDown() override {
    GameDialogFixture::TearDown();
    gGra = nullptr;
  }
  cUnitPanel* unitPanel() { return static_cast<cUnitPanel*>(panel(Panel::Unit)); }
  cAttackPanel* attackPanel() { return static_cast<cAttackPanel*>(panel(Panel::Attack)); }
  cHexPanel* hexPanel() { return static_cast<cHexPanel*>(panel(Panel::Hex)); }
  cDiplomacyPanel* diplomacyPanel() { return static_cast<cDiplomacyPanel*>(panel(Panel::Diplomacy)); }

  static CDXUTControl* in(cPanel* p, int id) { return p->gui().getControlById(id); }
  static std::wstring text(cPanel* p, int id) {
    CDXUTControl* c = in(p, id);
    if (!c) return L"<none>";
    if (c->getType() == DXUT_CONTROL_EDITBOX) return static_cast<CDXUTEditBox*>(c)->getText();
    if (c->getType() == DXUT_CONTROL_MEMO) return static_cast<CDXUTMemo*>(c)->getText();
    return static_cast<CDXUTStatic*>(c)->getText();
  }
  static std::wstring tip(cPanel* p, int id) { return in(p, id) ? in(p, id)->getTooltip() : L"<none>"; }

  void select(int x, int y) {
    game.temp.selectedHex = game.map->getHex(x, y);
    for (cPanel* p : {static_cast<cPanel*>(unitPanel()), static_cast<cPanel*>(attackPanel()),
                      static_cast<cPanel*>(hexPanel()), static_cast<cPanel*>(diplomacyPanel())})
      p->refresh();
  }
  template <class T = cJednostkaLadowa>
  T* addUnit(int type, int x, int y, int country = 1) {
    auto* u = new T();
    u->setType(type);
    u->countryId = country;
    u->name = format("Unit %d", x * 10 + y);
    u->hexX = x;
    u->hexY = y;
    u->visibility = 6;
    u->strength = 100;
    game.map->getHex(x, y)->unit = u;
    if constexpr (std::is_same_v<T, cJednostkaLotnicza>) game.airUnits.push_back(u);
    else game.landUnits.push_back(u);
    return u;
  }
  void setRule(int country, const std::string& name, float value) {
    game.countries[static_cast<size_t>(country - 1)]->rules.setFloatAt(ruleSlotByName(name), value);
  }
};

// --- unit panel --------------------------------------------------------------------

TEST_F(SidePanels, UnitPanelShowsWhatTheVisibilityAndTheOwnerAllow) {
  using P = cUnitPanel;
  struct Case {
    const char* what;
    int visibility, country;
    bool typeShown, compositionShown;
    const char* upgradeTip;  // the upgrade icon's tooltip when it is not the unit's own check
  };
  const Case cases[] = {
      {"hidden", 2, 1, false, false, "unitpanel_no_unit_selected"},
      {"seen from afar", 4, 1, false, false, "unitpanel_no_unit_selected"},
      {"own, in sight", 6, 1, true, true, nullptr},
      {"allied, in sight", 6, 2, true, true, "unitpanel_not_owned_unit"},
      {"neutral, in sight", 5, 3, true, false, "unitpanel_not_owned_unit"},
  };
  setRule(1, "MaxStrengthOfLandUnitsOnLevels/UnitType0[1]", 10);
  for (int c = 1; c <= 3; ++c) setRule(c, "UnitComposition/UnitType0_Level1[1]", 1000);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    cJednostkaLadowa* u = addUnit(0, 1, 1, c.country);
    u->visibility = c.visibility;
    select(1, 1);
    cUnitPanel* p = unitPanel();
    const bool named = c.visibility >= 3;
    EXPECT_EQ(text(p, cUnitPanel::kName) != L"-", named);
    EXPECT_EQ(in(p, cUnitPanel::kPicture)->getVisible(), named);
    EXPECT_EQ(text(p, cUnitPanel::kType) != L"-", c.typeShown);
    EXPECT_EQ(text(p, cUnitPanel::kLevel) != L"-", c.typeShown);
    EXPECT_EQ(p->gui().get<CDXUTListBox>(cUnitPanel::kComposition, DXUT_CONTROL_LISTBOX)->getSize() > 0,
              c.compositionShown);
    if (c.upgradeTip) {
      EXPECT_EQ(tip(p, cUnitPanel::kUpgrade), textBase().getText(c.upgradeTip));
      // Every action icon the player sees is disabled.
      for (int id : {P::kLargeUpgrade, P::kLargeLevelUp, P::kLargeSupplySource, P::kLargeCommander,
                     P::kLargeReplacements, P::kLargeDisband, P::kLargeUndo, P::kLargeStrategicMove})
        EXPECT_FALSE(in(p, id)->getEnabled()) << id;
      EXPECT_EQ(tip(p, P::kLargeDisband), tip(p, cUnitPanel::kDisband));
    } else {
      EXPECT_TRUE(in(p, P::kLargeDisband)->getEnabled()) << "disband is always possible for the own unit";
    }
    game.map->getHex(1, 1)->unit = nullptr;
    game.landUnits.remove(u);
    delete u;
  }
}

// The interception lock belongs to fighters: other units' panels do not
// show it at all.
TEST_F(SidePanels, UnitPanelShowsTheInterceptionLockForFightersOnly) {
  using P = cUnitPanel;
  addUnit(1, 1, 1);  // an infantry corps
  select(1, 1);
  EXPECT_FALSE(in(unitPanel(), P::kLockBox)->getVisible());
  EXPECT_FALSE(in(unitPanel(), P::kLockIcon)->getVisible());
  auto* fighter = addUnit<cJednostkaLotnicza>(unit_type::kFighter, 2, 1);
  select(2, 1);
  EXPECT_TRUE(in(unitPanel(), P::kLockBox)->getVisible());
  EXPECT_TRUE(in(unitPanel(), P::kLockBox)->getEnabled());
  EXPECT_TRUE(in(unitPanel(), P::kLockIcon)->getVisible());
  // The box locks the fighter out of interceptions and lets it in again.
  setCurrentGame(&game);
  click(P::kLockBox);
  EXPECT_TRUE(fighter->noInterception);
  click(P::kLockBox);
  EXPECT_FALSE(fighter->noInterception);
  // A fighter that changed hands under the panel is not locked by the box.
  fighter->countryId = 2;
  click(P::kLockBox);
  EXPECT_FALSE(fighter->noInterception);
  // Another country's fighter shows its lock, greyed: the lock and the
  // rename are their actions' test runs.
  select(2, 1);
  EXPECT_TRUE(in(unitPanel(), P::kLockBox)->getVisible());
  EXPECT_FALSE(in(unitPanel(), P::kLockBox)->getEnabled());
  expectButtonIsTheTest(in(unitPanel(), P::kLockBox),
                        actions::lockOutOfInterception(game, *fighter, true, actions::Mode::kTest));
  expectButtonIsTheTest(in(unitPanel(), P::kRename),
                        actions::renameUnit(game, *fighter, fighter->name, actions::Mode::kTest));
  EXPECT_EQ(actions::renameUnit(game, *fighter, fighter->name, actions::Mode::kTest).reason,
            vsk::Refusal::kNotOwnedUnit);
  fighter->countryId = 1;
  setCurrentGame(nullptr);
}

TEST_F(SidePanels, UnitPanelSupplyAndFreezeRows) {
  struct Case {
    const char* what;
    int supply, turnsWithout, sourceX, sourceY, freeze;
    const wchar_t *supplyText, *apText;
    const wchar_t* sourceIconTip;  // the supply-source icon says why it is greyed, or what it shows
  };
  addCity(game, 2, 2, cCity::kNormal, 1, 1.0f);
  game.rules.setIntAt(ruleSlotByName("TurnsWithoustSupplyModifier/NoSupply"), 3);
  const ScopedTexts texts({{"unitpanel_supply_out_of_supply_more", L"none (%i)"},
                           {"unitpanel_supply_out_of_supply", L"out %i"},
                           {"unitpanel_supply_value_from_city", L"%i from %s"},
                           {"unitpanel_supply_peace_time", L"peace %i"},
                           {"unitpanel_supply_no_city", L"%i, no city"},
                           {"unitpanel_supply_out_of_supply_hint", L"out for %i turns"},
                           {"unitpanel_supply_out_of_supply_hint_one", L"out for %i turn"},
                           {"unitpanel_ap_frozen", L"frozen %i"},
                           {"unitpanel_ap_frozen_unknown", L"frozen"}});
  const Case cases[] = {
      {"no supply", 0, 0, -1, -1, 0, L"none (3)", L"5", L"unitpanel_supply_out_of_supply_more_hint"},
      {"turns without supply", 4, 2, 2, 2, 0, L"out 2", L"5", L"out for 2 turns"},
      {"a turn without supply", 4, 1, 2, 2, 0, L"out 1", L"5", L"out for 1 turn"},
      {"from a city", 4, 0, 2, 2, 9999, L"4 from City2_2", L"frozen 9999", L"unitpanel_supply_icon_hint"},
      {"the source lost its city", 4, 0, 1, 2, 10000, L"-! BUG !-", L"frozen", L"No city at given coordinates (1, 2)"},
      {"peace time", 7, 0, -1, -1, 0, L"peace 7", L"5", L"unitpanel_supply_peace_time_hint"},
      {"at war, from the sea or the air", 7, 0, -1, -1, 0, L"7, no city", L"5", L"unitpanel_supply_no_city_hint"},
  };
  cJednostkaLadowa* u = addUnit(0, 1, 1);
  u->actionPoints = 5;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    u->supplyLevel = c.supply;
    u->turnsWithoutSupply = c.turnsWithout;
    u->supplySourceX = c.sourceX;
    u->supplySourceY = c.sourceY;
    u->freezeTime = c.freeze;
    const bool atWar = std::string_view(c.what).starts_with("at war");
    game.relations.setWar(1, 2, atWar);
    game.relations.setWar(2, 1, atWar);
    select(1, 1);
    EXPECT_EQ(text(unitPanel(), cUnitPanel::kSupply), c.supplyText);
    EXPECT_EQ(text(unitPanel(), cUnitPanel::kActionPoints), c.apText);
    if (c.sourceX == 1) {
      EXPECT_EQ(tip(unitPanel(), cUnitPanel::kSupply), L"No city at given coordinates (1, 2)");
    }
    EXPECT_EQ(tip(unitPanel(), cUnitPanel::kSupplySource), c.sourceIconTip);
    EXPECT_EQ(in(unitPanel(), cUnitPanel::kSupplySource)->getEnabled(), std::string_view(c.what) == "from a city");
  }
}

// A division worn down to a few per cent still stands: the strength row
// never reads 0.0 or 0%, and each figure of it, the bracket too, has one
// decimal, as the counter reads it.
TEST_F(SidePanels, UnitPanelNeverShowsAStandingUnitAtZero) {
  struct Case {
    int strength, effectiveness;
    const wchar_t* shown;
  };
  setRule(1, "MaxStrengthOfLandUnitsOnLevels/UnitType0[1]", 2.4f);
  cJednostkaLadowa* u = addUnit(0, 1, 1);
  for (const Case& c : {Case{1, 100, L"0.1 (1%) - [0.1]"}, Case{2, 50, L"0.1 (2%) - [0.1]"},
                        Case{4, 100, L"0.1 (4%) - [0.1]"}, Case{1, 1, L"0.1 (1%) - [0.1]"},
                        Case{50, 100, L"1.2 (50%) - [1.2]"}, Case{100, 75, L"2.4 (100%) - [1.8]"},
                        Case{60, 1, L"1.4 (60%) - [0.1]"}, Case{100, 2, L"2.4 (100%) - [0.1]"},
                        Case{100, 3, L"2.4 (100%) - [0.1]"}}) {
    u->strength = c.strength;
    u->effectiveness = c.effectiveness;
    game.temp.selectHex(1, 1);
    unitPanel()->refresh();
    EXPECT_EQ(text(unitPanel(), cUnitPanel::kStrength), c.shown) << c.strength << "% at " << c.effectiveness << "%";
  }
}

// The rail button's hint names the price before the click, in what the move
// charges: production points for an air unit, strategic move points for the
// others, also when the points are missing.
TEST_F(SidePanels, TheRailButtonNamesThePriceTheMoveCharges) {
  const EnglishTexts english;
  cCountry& me = *game.countries[0];
  me.rules.setIntAt(ruleSlotByName("AirUnitsStrategicMovement/CostUnitType20"), 3);
  me.rules.setIntAt(ruleSlotByName("StrategicMovementCost/UnitType0"), 4);
  me.productionPoints = 10;
  me.strategicMovePoints = 2;
  addCity(game, 0, 0, cCity::kNormal, 1, 1.0f);  // the fighter's supply source
  addCity(game, 3, 3, cCity::kNormal, 1, 1.0f);
  auto* fighter = addUnit<cJednostkaLotnicza>(unit_type::kFighter, 1, 1);
  fighter->actionPoints = fighter->startingActionPoints = 2;
  fighter->supplySourceX = fighter->supplySourceY = 0;
  fighter->supplyLevel = 30;
  cJednostkaLadowa* division = addUnit(0, 2, 1);
  division->actionPoints = division->startingActionPoints = 2;

  game.onMapClick(2, 1);
  step();
  EXPECT_EQ(tip(unitPanel(), cUnitPanel::kLargeStrategicMove),
            L"Not enough strategic move points for the move by rail: 4 needed, 2 left");

  game.cancelMapAction();  // the short right click
  game.onMapClick(1, 1);
  step();
  ASSERT_TRUE(in(unitPanel(), cUnitPanel::kLargeStrategicMove)->getEnabled());
  EXPECT_EQ(tip(unitPanel(), cUnitPanel::kLargeStrategicMove), L"Move the unit by railroad for 3.00 PP");
  setCurrentGame(&game);
  click(cUnitPanel::kLargeStrategicMove);
  setCurrentGame(nullptr);
  game.onMapClick(3, 3);
  EXPECT_EQ(fighter->hexX, 3) << "the fighter went by rail";
  EXPECT_DOUBLE_EQ(me.productionPoints, 7.0) << "the price named";
  EXPECT_EQ(me.strategicMovePoints, 2);
}

// The panel says what takes most off a unit's effectiveness, beside the
// number and at the head of its tooltip, whose parts are per cents like the
// number; the name box holds the name alone.
TEST_F(SidePanels, UnitPanelSaysWhatLowersTheEffectiveness) {
  struct Case {
    const char* what;
    int supply, turnsWithout;
    float bombarded;
    int events;
    const wchar_t* shown;
    const wchar_t* part = nullptr;  // of the tooltip, every figure with its unit
  };
  const EnglishTexts english;
  game.rules.setIntAt(ruleSlotByName("TurnsWithoustSupplyModifier/NoSupply"), 3);
  for (int level = 0; level <= 50; ++level)
    game.rules.setIntAt(cConsts::supplySlot(0, level), level >= 30 ? 100 : 2 * level - 20);
  for (cCountry* c : game.countries) c->rules = game.rules;
  const ScopedTexts texts({{"unitpanel_effectiveness_lowered_by", L"Lowered most by %s"},
                           {"unitpanel_effectiveness_low_supply", L"low supply"},
                           {"unitpanel_effectiveness_out_of_supply", L"out of supply"},
                           {"unitpanel_effectiveness_bombarded", L"bombarded"},
                           {"unitpanel_effectiveness_events", L"events"}});
  const Case cases[] = {
      {"nothing lowers it", 50, 0, 0.0f, 0, nullptr},
      {"a starving pocket", 3, 0, 0.0f, 0, L"low supply"},
      {"cut off two turns of three", 50, 2, 0.0f, 0, L"out of supply", L"\nOut of supply: -67%\n"},
      {"bombed this impulse", 50, 0, 12.0f, 0, L"bombarded", L"\nBombardment: -12%\n"},
      {"an event", 40, 0, 0.0f, -30, L"events"},
      {"the larger of two", 25, 0, 80.0f, 0, L"bombarded"},  // 80 points against the supply's 70
  };
  cJednostkaLadowa* u = addUnit(1, 1, 1);
  u->aiOrder = 7;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    u->supplyLevel = c.supply;
    u->turnsWithoutSupply = c.turnsWithout;
    u->airStrikeEffect = c.bombarded;
    u->eventsEffect = c.events;
    u->updateEffectiveness();
    select(1, 1);
    EXPECT_EQ(text(unitPanel(), cUnitPanel::kName), u->name);
    const std::wstring value = text(unitPanel(), cUnitPanel::kEffectiveness);
    const std::wstring number = format("%i%%", u->effectiveness);
    if (!c.shown) {
      EXPECT_EQ(value, number);
      EXPECT_EQ(tip(unitPanel(), cUnitPanel::kEffectiveness).find(L"Lowered"), std::wstring::npos);
      continue;
    }
    EXPECT_EQ(value, number + L" (" + c.shown + L")");
    EXPECT_TRUE(tip(unitPanel(), cUnitPanel::kEffectiveness).starts_with(std::wstring(L"Lowered most by ") + c.shown + L"\n"));
    if (c.part) {
      EXPECT_NE(tip(unitPanel(), cUnitPanel::kEffectiveness).find(c.part), std::wstring::npos)
          << vsk::toUtf8(tip(unitPanel(), cUnitPanel::kEffectiveness));
    }
  }
}

// What the player reads of a bomber after its strike: the unit panel, as
// the frames refresh it, shows the action point the strike took, while the
// strike stays armed and after the selection was dropped and taken again.
TEST_F(SidePanels, TheUnitPanelShowsTheBombersPointsAfterEachStrike) {
  game.relations.setWar(1, 3, true);
  game.relations.setWar(3, 1, true);
  bombersReachTwoHexes();
  auto* bomber = addUnit<cJednostkaLotnicza>(unit_type::kTacticalBomber, 1, 1);
  bomber->actionPoints = bomber->startingActionPoints = 3;
  addCity(game, 3, 1, cCity::kNormal, 1, 5);
  game.map->getHex(3, 1)->controller = 3;
  const auto shown = [&] {
    for (int i = 0; i < 3; ++i) step(1.0f);  // the result box, its delay and the panel's refresh
    return text(unitPanel(), cUnitPanel::kActionPoints);
  };

  game.onMapClick(1, 1);
  ASSERT_EQ(game.temp.mapActionMode, map_action::kAirStrike);
  EXPECT_EQ(shown(), L"3");
  game.onMapClick(3, 1);
  ASSERT_EQ(bomber->actionPoints, 2) << "the bomber struck";
  EXPECT_EQ(shown(), L"2") << "the strike stays armed";
  game.cancelMapAction();  // the short right click
  game.onMapClick(1, 1);
  EXPECT_EQ(shown(), L"2") << "selected again";
  game.onMapClick(3, 1);
  ASSERT_EQ(bomber->actionPoints, 1);
  EXPECT_EQ(shown(), L"1");
}

TEST_F(SidePanels, UnitPanelLaysOutTheLargeIconsByType) {
  using P = cUnitPanel;
  struct Case {
    int type;
    std::vector<int> shown;
    std::vector<std::pair<int, int>> slotOf;  // icon, slot in the column (0 = the upgrade icon's place)
  };
  const int step = layoutRect(P::kLargeLevelUp).y - layoutRect(P::kLargeUpgrade).y;
  const Case cases[] = {
      {0,
       {P::kLargeUpgrade, P::kLargeLevelUp, P::kLargeSupplySource, P::kLargeCommander, P::kLargeReplacements,
        P::kLargeDisband, P::kLargeUndo, P::kLargeStrategicMove, P::kLargeAmphibious, P::kLargeSeaTransport},
       {{P::kLargeUpgrade, 0}, {P::kLargeStrategicMove, 7}, {P::kLargeAmphibious, 8}, {P::kLargeSeaTransport, 9}}},
      {5,
       {P::kLargeLevelUp, P::kLargeSupplySource, P::kLargeCommander, P::kLargeReplacements, P::kLargeDisband,
        P::kLargeUndo, P::kLargeStrategicMove, P::kLargeAmphibious, P::kLargeSeaTransport},
       {{P::kLargeLevelUp, 0}, {P::kLargeStrategicMove, 6}, {P::kLargeAmphibious, 7}, {P::kLargeSeaTransport, 8}}},
      {6,
       {P::kLargeUpgrade, P::kLargeLevelUp, P::kLargeSupplySource, P::kLargeCommander, P::kLargeReplacements,
        P::kLargeDisband, P::kLargeUndo, P::kLargeStrategicMove, P::kLargeAirborne, P::kLargeAmphibious,
        P::kLargeSeaTransport},
       {{P::kLargeUpgrade, 0}, {P::kLargeLevelUp, 2}, {P::kLargeSeaTransport, 11}}},
      {20,
       {P::kLargeLevelUp, P::kLargeSupplySource, P::kLargeCommander, P::kLargeReplacements, P::kLargeDisband,
        P::kLargeUndo, P::kLargeStrategicMove, P::kRebase, P::kLargeRecon},
       {{P::kLargeLevelUp, 0}, {P::kRebase, 7}, {P::kLargeRecon, 8}}},
      {22,
       {P::kLargeLevelUp, P::kLargeSupplySource, P::kLargeCommander, P::kLargeReplacements, P::kLargeDisband,
        P::kLargeUndo, P::kLargeStrategicMove, P::kRebase, P::kLargeRecon, P::kLargeNuclear},
       {{P::kRebase, 7}, {P::kLargeRecon, 8}, {P::kLargeNuclear, 9}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.type);
    cJednostka* u = c.type >= 20 ? static_cast<cJednostka*>(addUnit<cJednostkaLotnicza>(c.type, 1, 1))
                                 : static_cast<cJednostka*>(addUnit(c.type, 1, 1));
    for (int pass = 0; pass < 3; ++pass) select(1, 1);  // the same places however often
    std::vector<int> shown;
    for (int id : {P::kLargeUpgrade, P::kLargeLevelUp, P::kLargeSupplySource, P::kLargeCommander, P::kLargeReplacements,
                   P::kLargeDisband, P::kLargeUndo, P::kLargeStrategicMove, P::kLargeAirborne, P::kLargeAmphibious,
                   P::kLargeSeaTransport, P::kRebase, P::kLargeRecon, P::kLargeNuclear})
      if (in(unitPanel(), id)->getVisible()) shown.push_back(id);
    EXPECT_EQ(shown, c.shown);
    for (const auto& [id, slot] : c.slotOf)
      EXPECT_EQ(in(unitPanel(), id)->y(), layoutRect(P::kLargeUpgrade).y + slot * step) << id;
    game.map->getHex(1, 1)->unit = nullptr;
    delete u;
  }
  select(0, 0);  // no unit: no large icon
  for (int id : {P::kLargeUpgrade, P::kLargeLevelUp, P::kRebase}) EXPECT_FALSE(in(unitPanel(), id)->getVisible());
}

TEST_F(SidePanels, UnitPanelLooksForThePictureOncePerUnitAndName) {
  cJednostkaLadowa* u = addUnit(0, 1, 1);
  cUnitPanel* p = unitPanel();
  for (int frame = 0; frame < 5; ++frame) p->refresh();
  select(1, 1);
  EXPECT_EQ(p->pictureLookups, 1);
  u->setName(L"Guards / 1st");
  p->refresh();
  p->refresh();
  EXPECT_EQ(p->pictureLookups, 2);
}

// Every unit type the bundled scenario prices, and the artificial harbour the
// game builds, has a picture of its own (at every level of a land or air
// unit), not the picture of last resort.
TEST_F(SidePanels, EveryTypeOfTheBundledScenarioHasItsOwnPicture) {
  InSourceTree inTree;
  std::ifstream consts(europe1939Folder() / "consts.ini");
  const std::string text((std::istreambuf_iterator<char>(consts)), std::istreambuf_iterator<char>());
  std::set<int> types = {unit_type::kMulberry};
  const std::regex typeName("UnitType([0-9]+)");
  for (auto it = std::sregex_iterator(text.begin(), text.end(), typeName); it != std::sregex_iterator(); ++it)
    types.insert(std::stoi((*it)[1].str()));
  ASSERT_EQ(types.size(), 17u) << "seven land, three air and six naval types, and the harbour";
  cUnitPanel* p = unitPanel();
  std::set<std::wstring> files;
  const auto pictureName = [](const std::wstring& file) { return std::filesystem::path(file).filename().wstring(); };
  for (int type : types) {
    SCOPED_TRACE(type);
    if (type >= 40 && type < unit_type::kMulberry) {
      // A ship's picture shows in the fleets dialog (the unit panel folds
      // away for a ship).
      cFleet fleet;
      cJednostkaMorska ship;
      ship.kind = kUnitKindNaval;
      ship.type = type;
      ship.countryId = 1;
      ship.name = L"Ship";
      ship.fleet = &fleet;
      const std::wstring file = pictureName(cDialogFlot::shipPictureFile(ship));
      EXPECT_EQ(file, format("%d_1.png", type));
      files.insert(file);
      continue;
    }
    cJednostka* u = type == unit_type::kMulberry ? addUnit<cMulberry>(type, 1, 1)
                    : type >= 20      ? static_cast<cJednostka*>(addUnit<cJednostkaLotnicza>(type, 1, 1))
                                      : static_cast<cJednostka*>(addUnit(type, 1, 1));
    for (int level = 1; level <= 5; ++level) {
      u->level = level;
      select(1, 1);
      const std::wstring file = pictureName(p->pictureFile());
      EXPECT_EQ(file, format("%d_%d.png", type, level)) << "level " << level;
      files.insert(file);
    }
    game.map->getHex(1, 1)->unit = nullptr;
    select(0, 0);
    delete u;
  }
  EXPECT_EQ(files.count(L"default.png"), 0u);
}

// The commander's box shows skill and experience as figures: its tooltip
// says which is which.
TEST_F(SidePanels, TheCommandersFiguresAreNamedInTheTooltip) {
  cCommander leader;
  leader.name = L"Kutrzeba";
  leader.skill = 5;
  leader.experience = 2;
  cJednostkaLadowa* u = addUnit(0, 1, 1);
  u->visibility = 6;
  u->commander = &leader;
  select(1, 1);
  EXPECT_EQ(text(unitPanel(), cUnitPanel::kCommander), L"Kutrzeba (5/2)");
  EXPECT_EQ(tip(unitPanel(), cUnitPanel::kCommander), L"unitpanel_commander_Kutrzeba_skill_5_experience_2");
  u->commander = nullptr;
  game.map->getHex(1, 1)->unit = nullptr;
  game.landUnits.remove(u);
  delete u;
  select(0, 0);
}

// The harbour's type has no unit-type name ("unknown" in the reports): the
// panel names it for what it is.
TEST_F(SidePanels, TheUnitPanelNamesTheArtificialHarbour) {
  cMulberry* harbour = addUnit<cMulberry>(unit_type::kMulberry, 1, 1);
  harbour->visibility = 6;
  select(1, 1);
  EXPECT_EQ(text(unitPanel(), cUnitPanel::kType), L"unitpanel_type_artificial_harbour");
  EXPECT_EQ(harbour->getTypeName(), L"unit_subtype_unknown");
  game.map->getHex(1, 1)->unit = nullptr;
  select(0, 0);
  delete harbour;
}

TEST_F(SidePanels, DisbandAsksOnceAndRefundsHalfTheRepairCost) {
  using P = cUnitPanel;
  setRule(1, "MaxStrengthOfLandUnitsOnLevels/UnitType0[1]", 8);
  setRule(1, "CostOfRepairingOneStrengthPointInLandUnit/UnitType0", 10);
  cJednostkaLadowa* u = addUnit(0, 1, 1);
  game.countries[0]->productionPoints = 100;
  const EnglishTexts english;
  select(1, 1);
  ASSERT_FLOAT_EQ(u->getStrengthValue(), 8.0f);
  cUnitPanel* p = unitPanel();
  // The refund is read before the click, on the icon and in the question,
  // which asks about the unit, not about ships.
  EXPECT_EQ(tip(p, P::kLargeDisband), L"Disband the unit: 40.00 PP come back (half of its repair cost)");
  // The player clicks the large icon on the screen.
  game.setGameState(7);
  setCurrentGame(&game);
  click(P::kLargeDisband);
  setCurrentGame(nullptr);
  p->onGUIEvent(0, cUnitPanel::kDisband, nullptr);  // the pending question blocks a second one
  EXPECT_EQ(dialogStackCopy().size(), 1u);
  EXPECT_EQ(p->pendingDialog, cUnitPanel::kDisbandQuestion);
  ASSERT_NE(topAs<cDialogPotwierdzenia>(), nullptr);
  EXPECT_EQ(static_cast<CDXUTStatic*>(control(cDialogPotwierdzenia::kQuestion))->getText(),
            L"Disband Unit 11? 40.00 PP come back.");
  EXPECT_EQ(control(cDialogPotwierdzenia::kYes)->getTooltip(), L"Disband the unit for good and take back 40.00 PP");
  EXPECT_EQ(control(cDialogPotwierdzenia::kNo)->getTooltip(), L"Keep the unit");
  key(13);  // yes
  EXPECT_DOUBLE_EQ(game.countries[0]->productionPoints, 140.0);
  EXPECT_EQ(game.map->getHex(1, 1)->unit, nullptr);
  EXPECT_TRUE(game.landUnits.empty());
  EXPECT_EQ(p->pendingDialog, cUnitPanel::kNoDialog);
}

// The disband icon is its action's test run, the refund its cost; the
// player's click and his yes disband exactly where the icon allows it, and
// the question answered yes for a greyed icon changes nothing. A unit off
// the map (in the reserve), which no panel shows, is refused too.
TEST_F(SidePanels, TheDisbandIconIsItsActionsTest) {
  using P = cUnitPanel;
  using vsk::Refusal;
  setRule(1, "MaxStrengthOfLandUnitsOnLevels/UnitType0[1]", 8);
  setRule(1, "CostOfRepairingOneStrengthPointInLandUnit/UnitType0", 10);
  setRule(1, "CostOfRepairingOneStrengthPointInAirUnit/UnitType20", 6);
  struct Case {
    const char* what;
    bool air;
    int country;
    Refusal reason;
    double refund;
  };
  const Case cases[] = {
      {"a division: 8 x 0.5 x 10", false, 1, Refusal::kNone, 40.0},
      {"a fighter: 4 x 0.5 x 6", true, 1, Refusal::kNone, 12.0},
      {"another country's", false, 2, Refusal::kNotOwnedUnit, 0.0},
  };
  cCountry& me = *game.countries[0];
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    me.productionPoints = 100;
    cJednostka* u = c.air ? static_cast<cJednostka*>(addUnit<cJednostkaLotnicza>(unit_type::kFighter, 1, 1, c.country))
                          : addUnit(0, 1, 1, c.country);
    if (c.air) u->strength = 4;
    select(1, 1);
    unitPanel()->setCollapsed(false);  // as the click on the unit's hex opens it
    const actions::Result test = actions::disband(game, *u, actions::Mode::kTest);
    EXPECT_EQ(test.reason, c.reason);
    EXPECT_DOUBLE_EQ(test.cost, c.refund);
    expectButtonIsTheTest(unitPanel()->gui().getControlById(P::kDisband), test);
    if (test) {
      game.setGameState(7);
      setCurrentGame(&game);
      click(P::kLargeDisband);
      setCurrentGame(nullptr);
      game.setGameState(game_state::kHumanInput);
    } else {
      unitPanel()->onGUIEvent(0, P::kDisband, nullptr);  // the greyed icon's action, called for itself
    }
    ASSERT_EQ(unitPanel()->pendingDialog, P::kDisbandQuestion);
    key(13);  // yes
    EXPECT_DOUBLE_EQ(me.productionPoints, 100.0 + c.refund);
    EXPECT_EQ(game.map->getHex(1, 1)->unit == nullptr, test.done());
    if (!test) {
      game.map->getHex(1, 1)->unit = nullptr;
      game.landUnits.remove(dynamic_cast<cJednostkaLadowa*>(u));
      delete u;
    }
    game.temp.selectedHex = nullptr;
    game.temp.selectedUnit = nullptr;
  }
  cJednostkaLadowa* reserve = addUnit(0, 1, 1);
  game.moveToReservePool(reserve);
  EXPECT_EQ(actions::disband(game, *reserve).reason, Refusal::kDisbandNotOnMap);
  EXPECT_DOUBLE_EQ(me.productionPoints, 100.0);
  EXPECT_EQ(game.reservePool.size(), 1u);
}

// The upgrade icon offers the corps upgrade where no type upgrade is open:
// it is the corps upgrade's test run, one state of the unit per refusal
// (the scenario's switch greys it with its own hint), and the click upgrades
// and pays exactly where it allows.
TEST_F(SidePanels, TheUpgradeIconIsTheCorpsUpgradesTest) {
  using P = cUnitPanel;
  using vsk::Refusal;
  // Cost: 1 x (16 - 8) + 8 x (1 - 1) = 8 PP.
  setRule(1, "MaxStrengthOfLandUnitsOnLevels/UnitType0[1]", 8);
  setRule(1, "MaxStrengthOfLandUnitsOnLevels/UnitType1[1]", 16);
  setRule(1, "CostOfNewStrengthPointForLandUnit/UnitType0", 1);
  setRule(1, "CostOfNewStrengthPointForLandUnit/UnitType1", 1);
  setRule(1, "UnitsBuildTime/UpgradeCostModifier", 1);
  struct Case {
    const char* what;
    int type;
    void (*set)(cGra& game, cJednostka& unit);
    Refusal reason;
  };
  const auto none = [](cGra&, cJednostka&) {};
  const Case cases[] = {
      {"a division becomes a corps", 0, none, Refusal::kNone},
      {"an air unit", unit_type::kFighter, none, Refusal::kCorpsAirUnit},
      {"the harbour", unit_type::kMulberry, none, Refusal::kCorpsHarbour},
      {"an airborne division", unit_type::kAirborne, none, Refusal::kCorpsAirborne},
      {"a corps", 1, none, Refusal::kCorpsAlready},
      {"off its country's land", 0, [](cGra& g, cJednostka&) { g.map->getHex(1, 1)->owner = 3; },
       Refusal::kCorpsNotOwnLand},
      {"moved", 0, [](cGra&, cJednostka& u) { u.actionPoints = 1; }, Refusal::kCorpsNotFullActionPoints},
      {"poor", 0, [](cGra& g, cJednostka&) { g.countries[0]->productionPoints = 7.5; }, Refusal::kCorpsNotEnoughPoints},
      {"another country's", 0, [](cGra&, cJednostka& u) { u.countryId = 2; }, Refusal::kNotOwnedUnit},
      {"upgrades switched off", 0, [](cGra& g, cJednostka&) { g.techChangeDisabled = true; }, Refusal::kCorpsDisabled},
  };
  cCountry& me = *game.countries[0];
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    me.productionPoints = 100;
    game.techChangeDisabled = false;
    game.map->getHex(1, 1)->owner = 1;
    cJednostka* u = c.type == unit_type::kFighter ? static_cast<cJednostka*>(addUnit<cJednostkaLotnicza>(c.type, 1, 1))
                    : c.type == unit_type::kMulberry ? addUnit<cMulberry>(c.type, 1, 1)
                                                     : addUnit(c.type, 1, 1);
    u->actionPoints = u->startingActionPoints = 4;
    if (c.type == 0) u->strength = 100;
    c.set(game, *u);
    select(1, 1);
    const actions::Result test = actions::upgradeToCorps(game, *u, actions::Mode::kTest);
    EXPECT_EQ(test.reason, c.reason);
    CDXUTControl* icon = unitPanel()->gui().getControlById(P::kUpgrade);
    if (c.reason == Refusal::kCorpsDisabled) {
      EXPECT_FALSE(icon->getEnabled());  // the scenario's switch greys every upgrade
    } else {
      expectButtonIsTheTest(icon, test);
    }
    if (c.reason == Refusal::kCorpsNotFullActionPoints) {
      // Both upgrades want the whole action points: one reason, said once.
      EXPECT_EQ(icon->getTooltip(), L"unitpanel_upgrade_hint_not_full_ap_or_frozen");
    }
    if (test) {  // the player's click on the large icon
      unitPanel()->setCollapsed(false);
      game.setGameState(7);
      setCurrentGame(&game);
      click(P::kLargeUpgrade);
      setCurrentGame(nullptr);
      game.setGameState(game_state::kHumanInput);
    } else {
      unitPanel()->onGUIEvent(0, P::kUpgrade, nullptr);  // the greyed icon's action, called for itself
    }
    EXPECT_EQ(u->type, test ? 1 : c.type);
    EXPECT_DOUBLE_EQ(me.productionPoints, test ? 100.0 - 8.0 : c.reason == Refusal::kCorpsNotEnoughPoints ? 7.5 : 100.0);
    if (test) {
      EXPECT_EQ(u->actionPoints, 0);
    }
    game.map->getHex(1, 1)->unit = nullptr;
    if (auto* air = dynamic_cast<cJednostkaLotnicza*>(u)) game.airUnits.remove(air);
    else game.landUnits.remove(dynamic_cast<cJednostkaLadowa*>(u));
    delete u;
    game.temp.selectedHex = nullptr;
    game.temp.selectedUnit = nullptr;
  }
}

TEST_F(SidePanels, LeavingTheAssaultPlanCancelsAPlanWithoutAttackers) {
  cJednostkaLadowa* a = addUnit(0, 1, 1);
  cJednostkaLadowa* b = addUnit(0, 0, 1);
  cJednostkaLadowa* target = addUnit(0, 1, 2, 3);
  cJednostka* attackers[6] = {a, nullptr, nullptr, b, nullptr, nullptr};
  game.temp.setAttackPlan(target, 1, 2, attackers);
  select(1, 1);
  unitPanel()->removeFromAssaultPlan();
  ASSERT_NE(game.temp.getAttackPlan(), nullptr);
  EXPECT_EQ(game.temp.getAttackPlan()->countAttackers(), 1);
  select(0, 1);
  unitPanel()->removeFromAssaultPlan();
  EXPECT_EQ(game.temp.getAttackPlan(), nullptr);
  EXPECT_TRUE(log.contains(L"Last unit removed from assault plan / assault plan canceled"));
}

TEST_F(SidePanels, LoadingOntoAShipChecksFirstAndPaysOnSuccess) {
  using P = cUnitPanel;
  cCountry* me = game.countries[0];
  me->transportPoints = 20;
  me->rules.setIntAt(ruleSlotByName("SeaTransportCost/UnitType0"), 5);
  me->rules.setIntAt(ruleSlotByName("MaximumStrengthOfNavalUnits/UnitType44"), 7);
  cJednostkaLadowa* first = addUnit(0, 3, 1);
  first->actionPoints = 1;
  select(3, 1);
  unitPanel()->onGUIEvent(0, P::kLargeSeaTransport, nullptr);
  EXPECT_TRUE(log.contains(L"isn't in or near friendle port"));
  EXPECT_EQ(me->transportPoints, 20) << "a refused load costs nothing";
  EXPECT_EQ(game.map->getHex(3, 1)->unit, first);

  // A port next to the sea node of column 4.
  cCity* port = addCity(game, 3, 2, cCity::kPort, 1, 1.0f);
  port->supplyByCountry.assign(3, 0);
  addPanelSeaNode(game, sWezelGrafuMorz::kPort, L"Port", 3, 2);
  for (int y = 0; y < 4; ++y) game.map->getHex(3, y)->seaNodeId = 1;
  select(3, 1);
  unitPanel()->onGUIEvent(0, P::kLargeSeaTransport, nullptr);
  EXPECT_EQ(me->transportPoints, 15);
  ASSERT_EQ(game.fleets.size(), 1u);
  cFleet* fleet = game.fleets.front();
  ASSERT_EQ(fleet->units.size(), 1u);
  EXPECT_EQ(fleet->units.front()->carriedUnit, first);
  EXPECT_EQ(fleet->units.front()->maxHp, 7);
  EXPECT_EQ(first->hexX, -1);
  EXPECT_EQ(game.landUnitsOnCargoShips.size(), 1u);

  // A second unit joins the transport fleet at the node.
  addUnit(0, 3, 3)->actionPoints = 1;
  presentation.setPanelHidden(Panel::Unit, false);  // the load closed it with the selection
  select(3, 3);
  unitPanel()->onGUIEvent(0, cUnitPanel::kSeaTransport, nullptr);
  EXPECT_EQ(game.fleets.size(), 1u);
  EXPECT_EQ(fleet->units.size(), 2u);
  EXPECT_TRUE(log.contains(L"Loading unit: transport will be added to existing fleet"));
}

// A unit boards a ship of its own: in a game holding as many naval units as
// a saved game keeps, both load icons are greyed with the reason, and a
// click loads nothing and costs nothing.
TEST_F(SidePanels, AtTheNavalUnitsBoundTheLoadIconsSayWhyAndLoadNothing) {
  using P = cUnitPanel;
  cCountry* me = game.countries[0];
  me->transportPoints = 20;
  me->amphibiousPoints = 20;
  me->rules.setIntAt(ruleSlotByName("SeaTransportCost/UnitType0"), 5);
  me->rules.setIntAt(ruleSlotByName("AmphibiousInvasionCost/UnitType0"), 4);
  cCity* port = addCity(game, 3, 2, cCity::kPort, 1, 1.0f);
  port->supplyByCountry.assign(3, 0);
  addPanelSeaNode(game, sWezelGrafuMorz::kPort, L"Port", 3, 2);
  for (int y = 0; y < 4; ++y) game.map->getHex(3, y)->seaNodeId = 1;
  for (int n = 0; n < saved_count::kNavalUnits.most; ++n) {
    auto* ship = new cJednostkaMorska();
    ship->id = n + 1;
    ship->setType(unit_type::kSubmarine);
    ship->countryId = 1;
    ship->inReserve = true;
    game.navalReservePool.push_back(ship);
  }
  cJednostkaLadowa* u = addUnit(0, 3, 1);
  u->actionPoints = u->startingActionPoints = 4;
  select(3, 1);
  for (const int icon : {P::kSeaTransport, P::kAmphibious}) {
    CDXUTControl* button = unitPanel()->gui().getControlById(icon);
    ASSERT_NE(button, nullptr);
    EXPECT_FALSE(button->getEnabled());
    EXPECT_EQ(button->getTooltip(), L"units_at_limit_hint");
    unitPanel()->onGUIEvent(0, icon, nullptr);
  }
  unitPanel()->onGUIEvent(0, P::kLargeSeaTransport, nullptr);
  EXPECT_EQ(me->transportPoints, 20);
  EXPECT_EQ(me->amphibiousPoints, 20);
  EXPECT_TRUE(game.fleets.empty());
  EXPECT_EQ(game.map->getHex(3, 1)->unit, u);
  EXPECT_EQ(game.navalReservePool.size(), static_cast<std::size_t>(saved_count::kNavalUnits.most));
}

// A split makes a new land unit: in a game holding as many as a saved game
// keeps, the split icon is greyed with the reason, and the split itself,
// asked for all the same, makes none.
TEST_F(SidePanels, AtTheLandUnitsBoundTheSplitIconSaysWhyAndSplitsNothing) {
  cJednostkaLadowa* u = addUnit(0, 1, 1);
  u->actionPoints = u->startingActionPoints = 4;
  u->strength = 80;
  u->supplyLevel = 10;
  game.countries[0]->productionPoints = 1000;
  for (int n = game.unitsHeld(kUnitKindLand); n < saved_count::kLandUnits.most; ++n) {
    auto* reserve = new cJednostkaLadowa();
    reserve->id = 1000 + n;
    reserve->setType(unit_type::kInfantryDivision);
    reserve->countryId = 1;
    reserve->inReserve = true;
    game.reservePool.push_back(reserve);
  }
  select(1, 1);
  CDXUTControl* icon = unitPanel()->gui().getControlById(cUnitPanel::kSplit);
  ASSERT_NE(icon, nullptr);
  EXPECT_FALSE(icon->getEnabled());
  EXPECT_EQ(icon->getTooltip(), L"units_at_limit_hint");
  const sSplitOrder order{30, L"Part"};
  EXPECT_EQ(actions::split(game, *u, &order, game.map->getHex(2, 1)).reason, vsk::Refusal::kUnitsAtLimit);
  EXPECT_EQ(game.unitsHeld(kUnitKindLand), saved_count::kLandUnits.most);
  EXPECT_EQ(u->strength, 80);
  EXPECT_EQ(game.map->getHex(2, 1)->unit, nullptr);
}

// The unit panel's load icons and its replacements icon read their actions'
// test runs, on a table of the unit's states; a greyed icon's action called
// for itself (a key, a stale panel) changes nothing.
TEST_F(SidePanels, TheLoadAndReplacementIconsReadTheirActionsTests) {
  using P = cUnitPanel;
  cCountry* me = game.countries[0];
  me->rules.setIntAt(ruleSlotByName("SeaTransportCost/UnitType0"), 5);
  me->rules.setIntAt(ruleSlotByName("AmphibiousInvasionCost/UnitType0"), 4);
  me->rules.setIntAt(ruleSlotByName("SupplyLevels/MaximumSupply"), 30);
  setRule(1, "CostOfRepairingOneStrengthPointInLandUnit/UnitType0", 10.0f);
  for (int level = 0; level <= 50; ++level) me->rules.setIntAt(cConsts::supplySlot(4, level), 100);
  cCity* port = addCity(game, 3, 2, cCity::kPort, 1, 1.0f);
  port->supplyByCountry.assign(3, 0);
  addPanelSeaNode(game, sWezelGrafuMorz::kPort, L"Port", 3, 2);
  for (int y = 0; y < 4; ++y) game.map->getHex(3, y)->seaNodeId = 1;
  struct Case {
    const char* what;
    int x, y;
    void (*set)(cJednostkaLadowa& unit, cCountry& country);
  };
  const Case cases[] = {
      {"beside the port, weakened", 3, 1, [](cJednostkaLadowa&, cCountry&) {}},
      {"frozen", 3, 1, [](cJednostkaLadowa& u, cCountry&) { u.freezeTime = 3; }},
      {"no action points", 3, 1, [](cJednostkaLadowa& u, cCountry&) { u.actionPoints = 0; }},
      {"too little supply for a landing", 3, 1, [](cJednostkaLadowa& u, cCountry&) { u.supplyLevel = 10; }},
      {"out of supply", 3, 1, [](cJednostkaLadowa& u, cCountry&) { u.supplyLevel = 0; }},
      {"no points, no money", 3, 1,
       [](cJednostkaLadowa&, cCountry& c) {
         c.transportPoints = 0;
         c.amphibiousPoints = 0;
         c.productionPoints = 0.5;
       }},
      {"whole", 3, 1, [](cJednostkaLadowa& u, cCountry&) { u.strength = 100; }},
      {"far from the port", 0, 0, [](cJednostkaLadowa&, cCountry&) {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    me->transportPoints = 20;
    me->amphibiousPoints = 20;
    me->productionPoints = 100;
    cJednostkaLadowa* u = addUnit(0, c.x, c.y);
    u->actionPoints = u->startingActionPoints = 4;
    u->strength = 50;
    u->supplyLevel = 30;
    u->turnsWithoutSupply = 0;
    game.map->getHex(c.x, c.y)->owner = 1;
    c.set(*u, *me);
    select(c.x, c.y);
    const actions::Result sea = actions::loadOntoShip(game, *u, false, actions::Mode::kTest);
    const actions::Result amphibious = actions::loadOntoShip(game, *u, true, actions::Mode::kTest);
    const actions::Result replacements =
        actions::buyReplacements(game, *u, 1, actions::Actor::kPlayer, actions::Mode::kTest);
    expectButtonIsTheTest(unitPanel()->gui().getControlById(P::kSeaTransport), sea);
    expectButtonIsTheTest(unitPanel()->gui().getControlById(P::kAmphibious), amphibious);
    expectButtonIsTheTest(unitPanel()->gui().getControlById(P::kReplacements), replacements);
    const int points = me->transportPoints, strength = u->strength;
    if (!sea) {
      EXPECT_FALSE(actions::loadOntoShip(game, *u, false));
    }
    if (!replacements) {
      EXPECT_FALSE(actions::buyReplacements(game, *u, 1, actions::Actor::kPlayer));
    }
    EXPECT_EQ(me->transportPoints, points);
    EXPECT_EQ(u->strength, strength);
    game.temp.selectedHex = nullptr;
    game.temp.selectedUnit = nullptr;
    if (u->hexX >= 0) {
      game.map->getHex(u->hexX, u->hexY)->unit = nullptr;
      game.landUnits.remove(u);
      delete u;
    }
  }
}

// The level-up icon is its action's test run, on a table of the unit's
// states, one per refusal; the click buys the level only where the icon
// allows it (a greyed icon's action, called for itself, changes nothing),
// and the computer's test of the same unit answers the same.
TEST_F(SidePanels, TheLevelUpIconIsItsActionsTest) {
  using P = cUnitPanel;
  using vsk::Refusal;
  cCountry* me = game.countries[0];
  me->rules.setFromText("CostOfNewStrengthPointForLandUnit/UnitType0", "1");
  me->rules.setFromText("MaxStrengthOfLandUnitsOnLevels/UnitType0[1]", "10");
  me->rules.setFromText("MaxStrengthOfLandUnitsOnLevels/UnitType0[2]", "12");
  me->rules.setFromText("AdditionalCostOfStrengthPointsPerUnitLevel/LandUnits", "0");
  struct Case {
    const char* what;
    bool air;
    void (*set)(cGra& game, cJednostka& unit, cCountry& country);
    Refusal reason;
  };
  const auto none = [](cGra&, cJednostka&, cCountry&) {};
  const Case cases[] = {
      {"a level bought", false, none, Refusal::kNone},
      {"levels switched off", false, [](cGra& g, cJednostka&, cCountry&) { g.levelDisabled = true; },
       Refusal::kLevelDisabled},
      {"an air unit, levels switched off", true, [](cGra& g, cJednostka&, cCountry&) { g.levelDisabled = true; },
       Refusal::kLevelDisabled},
      {"the highest level", false, [](cGra&, cJednostka& u, cCountry&) { u.level = 5; }, Refusal::kLevelHighest},
      {"no research", false, [](cGra&, cJednostka&, cCountry& c) { c.techLevel[kTechArtillery] = 1; },
       Refusal::kLevelNoTechnology},
      {"moved", false, [](cGra&, cJednostka& u, cCountry&) { u.actionPoints = 1; },
       Refusal::kLevelNotFullActionPoints},
      {"poor", false, [](cGra&, cJednostka&, cCountry& c) { c.productionPoints = 1.5; },
       Refusal::kLevelNotEnoughPoints},
      {"another country's unit", false, [](cGra&, cJednostka& u, cCountry&) { u.countryId = 2; },
       Refusal::kNotOwnedUnit},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    game.levelDisabled = false;
    me->productionPoints = 100;
    me->techLevel[kTechArtillery] = me->techLevel[kTechAircraft] = 3;
    cJednostka* u = c.air ? static_cast<cJednostka*>(addUnit<cJednostkaLotnicza>(unit_type::kFighter, 2, 1))
                          : addUnit(0, 2, 1);
    u->level = 1;
    u->actionPoints = u->startingActionPoints = 4;
    c.set(game, *u, *me);
    select(2, 1);
    const actions::Result test = actions::levelUp(game, *u, actions::Actor::kPlayer, actions::Mode::kTest);
    EXPECT_EQ(test.reason, c.reason);
    expectButtonIsTheTest(unitPanel()->gui().getControlById(P::kLevelUp), test);
    const int level = u->level;
    unitPanel()->onGUIEvent(0, P::kLevelUp, nullptr);
    EXPECT_EQ(u->level, test ? level + 1 : level);
    const double before = c.reason == Refusal::kLevelNotEnoughPoints ? 1.5 : 100.0;
    EXPECT_DOUBLE_EQ(me->productionPoints, test ? before - test.cost : before);
    game.map->getHex(2, 1)->unit = nullptr;
    if (auto* air = dynamic_cast<cJednostkaLotnicza*>(u)) game.airUnits.remove(air);
    else game.landUnits.remove(dynamic_cast<cJednostkaLadowa*>(u));
    delete u;
    game.temp.selectedHex = nullptr;
    game.temp.selectedUnit = nullptr;
  }
}

// The rail, drop, rebase and undo icons are their actions' tests before a
// hex is picked, on a table of the unit's states, one per refusal; the
// action called for itself with a hex where its icon is greyed (a key, a
// stale panel) changes nothing.
TEST_F(SidePanels, TheRailDropRebaseAndUndoIconsAreTheirActionsTests) {
  using P = cUnitPanel;
  using vsk::Refusal;
  constexpr actions::Mode kTest = actions::Mode::kTest;
  cCountry* me = game.countries[0];
  me->rules.setFromText("StrategicMovementCost/UnitType0", "3");
  me->rules.setFromText("AirUnitsStrategicMovement/CostUnitType20", "4");
  me->rules.setFromText("SupplyLevels/MaximumSupply", "30");
  me->rules.setFromText("Paratroopers/NumberOfTurnsBetweenParadrop", "2");
  me->rules.setFromText("AirUnitsRebase/SupplyToRebaseUnitType20", "50");
  for (int x = 0; x < 4; ++x) game.map->setRailroad(x, 1, 1);
  setCurrentGame(&game);
  enum Icon { kRail, kDrop, kRebase, kUndo };
  struct Case {
    const char* what;
    Icon icon;
    int type;
    void (*set)(cGra& game, cJednostka& unit, cCountry& country);
    Refusal reason;
  };
  const auto none = [](cGra&, cJednostka&, cCountry&) {};
  const Case cases[] = {
      {"by rail", kRail, 0, none, Refusal::kNone},
      {"by rail, another country's", kRail, 0, [](cGra&, cJednostka& u, cCountry&) { u.countryId = 2; },
       Refusal::kNotOwnedUnit},
      {"by rail, no points", kRail, 0, [](cGra&, cJednostka&, cCountry& c) { c.strategicMovePoints = 2; },
       Refusal::kStrategicMoveNotEnoughPoints},
      {"by rail, moved", kRail, 0, [](cGra&, cJednostka& u, cCountry&) { u.actionPoints = 1; },
       Refusal::kStrategicMoveNotFullActionPoints},
      {"by rail, frozen", kRail, 0, [](cGra&, cJednostka& u, cCountry&) { static_cast<cJednostkaLadowa&>(u).freezeTime = 2; },
       Refusal::kStrategicMoveNotFullActionPoints},
      {"by rail, no source", kRail, 0, [](cGra&, cJednostka& u, cCountry&) { u.supplySourceX = -1; },
       Refusal::kStrategicMoveNoSupplySource},
      {"by rail, out of supply", kRail, 0, [](cGra&, cJednostka& u, cCountry&) { u.turnsWithoutSupply = 1; },
       Refusal::kStrategicMoveOutOfSupply},
      {"by rail, off the railroad", kRail, 0, [](cGra& g, cJednostka&, cCountry&) { g.map->setRailroad(1, 1, 0); },
       Refusal::kStrategicMoveNotOnRailroad},
      {"by rail, the line full", kRail, 0,
       [](cGra& g, cJednostka&, cCountry&) {
         for (int x : {0, 2, 3}) g.map->getHex(x, 1)->controller = 3;
       },
       Refusal::kStrategicMoveNoDestination},
      {"by rail, a fighter short of PP", kRail, unit_type::kFighter,
       [](cGra&, cJednostka&, cCountry& c) { c.productionPoints = 3.5; },
       Refusal::kStrategicMoveNotEnoughProductionPoints},
      {"drop", kDrop, unit_type::kAirborne, none, Refusal::kNone},
      {"drop, no paratroops", kDrop, 0, none, Refusal::kDropNotAirborne},
      {"drop, moved", kDrop, unit_type::kAirborne, [](cGra&, cJednostka& u, cCountry&) { u.actionPoints = 3; },
       Refusal::kDropNotFullActionPoints},
      {"drop, supply low", kDrop, unit_type::kAirborne, [](cGra&, cJednostka& u, cCountry&) { u.supplyLevel = 18; },
       Refusal::kDropLowSupply},
      {"drop, just dropped", kDrop, unit_type::kAirborne,
       [](cGra&, cJednostka& u, cCountry&) { static_cast<cJednostkaLadowa&>(u).turnsSinceParadrop = 1; },
       Refusal::kDropNotPrepared},
      {"drop, another country's", kDrop, unit_type::kAirborne, [](cGra&, cJednostka& u, cCountry&) { u.countryId = 2; },
       Refusal::kNotOwnedUnit},
      {"rebase", kRebase, unit_type::kFighter, none, Refusal::kNone},
      {"rebase, no action points", kRebase, unit_type::kFighter,
       [](cGra&, cJednostka& u, cCountry&) { u.actionPoints = 0; }, Refusal::kRebaseNoActionPoints},
      {"rebase, acted", kRebase, unit_type::kFighter, [](cGra&, cJednostka& u, cCountry&) { u.actionPoints = 1; },
       Refusal::kRebaseActed},
      {"rebase, supply low", kRebase, unit_type::kFighter, [](cGra&, cJednostka& u, cCountry&) { u.supplyLevel = 14; },
       Refusal::kRebaseLowSupply},
      {"undo", kUndo, 0, [](cGra& g, cJednostka& u, cCountry&) { g.temp.undo.unit = &u; }, Refusal::kNone},
      {"undo, no move", kUndo, 0, none, Refusal::kUndoNothing},
      {"undo, another unit moved", kUndo, 0,
       [](cGra& g, cJednostka&, cCountry&) { g.temp.undo.unit = g.landUnits.front(); },
       Refusal::kUndoOtherUnit},
      {"undo, an enemy found", kUndo, 0,
       [](cGra& g, cJednostka& u, cCountry&) {
         g.temp.undo.unit = &u;
         u.enemySpotted = true;
       },
       Refusal::kUndoEnemySpotted},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    me->strategicMovePoints = 10;
    me->productionPoints = 100;
    game.temp.undo = {};
    for (int x = 0; x < 4; ++x) game.map->getHex(x, 1)->controller = 1;
    game.map->setRailroad(1, 1, 1);
    cJednostkaLadowa* other = addUnit(0, 0, 3);  // the unit that moved last, for the undo
    cJednostka* u = c.type >= unit_type::kFighter
                        ? static_cast<cJednostka*>(addUnit<cJednostkaLotnicza>(c.type, 1, 1))
                        : addUnit(c.type, 1, 1);
    u->actionPoints = u->startingActionPoints = 4;
    u->supplySourceX = u->supplySourceY = 0;
    u->supplyLevel = 30;
    u->turnsWithoutSupply = 0;
    if (auto* l = dynamic_cast<cJednostkaLadowa*>(u)) l->turnsSinceParadrop = 2;
    c.set(game, *u, *me);
    select(1, 1);
    auto* air = dynamic_cast<cJednostkaLotnicza*>(u);
    auto* para = dynamic_cast<cJednostkaLadowa*>(u);
    actions::Result test;
    int icon = 0;
    switch (c.icon) {
      case kRail:
        test = actions::moveStrategically(game, *u, actions::kAnyHex, actions::kAnyHex, actions::Actor::kPlayer, kTest);
        icon = P::kStrategicMove;
        break;
      case kDrop:
        test = actions::drop(game, *para, actions::kAnyHex, actions::kAnyHex, actions::Actor::kPlayer, kTest);
        icon = P::kAirborne;
        break;
      case kRebase:
        test = actions::rebaseAtOnce(game, *air, actions::kAnyHex, actions::kAnyHex, kTest);
        icon = P::kRebase;
        break;
      case kUndo:
        test = actions::undoMove(game, *u, kTest);
        icon = P::kUndo;
        break;
    }
    EXPECT_EQ(test.reason, c.reason);
    expectButtonIsTheTest(unitPanel()->gui().getControlById(icon), test);
    if (c.icon == kUndo) {
      // The move took the unit from (2, 2); the icon takes it back only
      // where its test allows it.
      game.temp.undo.hexX = game.temp.undo.hexY = 2;
      unitPanel()->onGUIEvent(0, P::kUndo, nullptr);
      EXPECT_EQ(u->hexX, test ? 2 : 1);
    }
    // Where the icon is greyed the action itself refuses a hex it would
    // take: the unit stays, nothing is paid.
    if (!test && c.icon != kUndo) {
      bool done = false;
      if (c.icon == kRail) done = actions::moveStrategically(game, *u, 2, 1, actions::Actor::kPlayer).done();
      if (c.icon == kDrop && para) done = actions::drop(game, *para, 2, 1, actions::Actor::kPlayer).done();
      if (c.icon == kRebase) done = actions::rebaseAtOnce(game, *air, 2, 1).done();
      EXPECT_FALSE(done);
      EXPECT_EQ(u->hexX, 1);
      EXPECT_EQ(me->strategicMovePoints, c.reason == Refusal::kStrategicMoveNotEnoughPoints ? 2 : 10);
    }
    game.temp.undo = {};
    game.temp.selectedHex = nullptr;
    game.temp.selectedUnit = nullptr;
    for (cJednostka* gone : {static_cast<cJednostka*>(other), u}) {
      game.map->getHex(gone->hexX, gone->hexY)->unit = nullptr;
      if (auto* a = dynamic_cast<cJednostkaLotnicza*>(gone)) game.airUnits.remove(a);
      else game.landUnits.remove(dynamic_cast<cJednostkaLadowa*>(gone));
      delete gone;
    }
  }
  setCurrentGame(nullptr);
}

// The recon and nuclear icons of an air unit are their actions' test runs
// before a hex is picked, one case per refusal; a click on an icon the test
// refuses starts no pick, and with the pick started only a hex the action
// takes is struck (a click on the bomber's own hex scouts or bombs
// nothing). The computer's aim meets the same refusals of the unit, but for
// the action points of its nuclear bomber.
TEST_F(SidePanels, TheReconAndNuclearIconsAreTheirActionsTests) {
  using P = cUnitPanel;
  using vsk::Refusal;
  bombersReachTwoHexes();
  for (cCountry* c : game.countries) c->rules.setFromText("RangesBasicValue/StrategicAttack", "2");
  cCountry* me = game.countries[0];
  game.map->getHex(3, 1)->controller = 3;
  struct Case {
    const char* what;
    int icon;
    int type;
    void (*set)(cGra& game, cJednostkaLotnicza& unit, cCountry& country);
    Refusal player, computer;
  };
  const auto none = [](cGra&, cJednostkaLotnicza&, cCountry&) {};
  const auto peace = [](cGra& g, cJednostkaLotnicza&, cCountry&) {
    g.relations.setWar(1, 3, false);
    g.relations.setWar(3, 1, false);
  };
  const auto spent = [](cGra&, cJednostkaLotnicza& u, cCountry&) { u.actionPoints = 0; };
  const auto foreign = [](cGra&, cJednostkaLotnicza& u, cCountry&) { u.countryId = 2; };
  const int fighter = unit_type::kFighter, bomber = unit_type::kStrategicBomber;
  const Case cases[] = {
      {"a recon", P::kRecon, fighter, none, Refusal::kNone, Refusal::kNone},
      {"a recon without action points", P::kRecon, fighter, spent, Refusal::kReconNoActionPoints,
       Refusal::kReconNoActionPoints},
      {"a second recon", P::kRecon, fighter, [](cGra&, cJednostkaLotnicza& u, cCountry&) { u.reconDone = true; },
       Refusal::kReconDone, Refusal::kReconDone},
      {"a recon with nothing in range", P::kRecon, fighter, peace, Refusal::kReconNoTarget, Refusal::kReconNoTarget},
      {"another country's recon", P::kRecon, fighter, foreign, Refusal::kNotOwnedUnit, Refusal::kNotOwnedUnit},
      {"a nuclear strike", P::kNuclear, bomber, none, Refusal::kNone, Refusal::kNone},
      {"a tactical bomber's", P::kNuclear, unit_type::kTacticalBomber, none, Refusal::kNuclearNotStrategicBomber,
       Refusal::kNuclearNotStrategicBomber},
      {"no bomb", P::kNuclear, bomber, [](cGra&, cJednostkaLotnicza&, cCountry& c) { c.nuclearBombs = 0; },
       Refusal::kNuclearNoBomb, Refusal::kNuclearNoBomb},
      {"a spent bomber", P::kNuclear, bomber, spent, Refusal::kNuclearNoActionPoints, Refusal::kNone},
      {"nothing in reach", P::kNuclear, bomber, peace, Refusal::kNuclearNoTarget, Refusal::kNuclearNoTarget},
      {"another country's bomber", P::kNuclear, bomber, foreign, Refusal::kNotOwnedUnit, Refusal::kNotOwnedUnit},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    game.relations.setWar(1, 3, true);
    game.relations.setWar(3, 1, true);
    me->nuclearBombs = 1;
    auto* u = addUnit<cJednostkaLotnicza>(c.type, 1, 1);
    u->actionPoints = u->startingActionPoints = 3;
    c.set(game, *u, *me);
    game.onMapClick(1, 1);
    select(1, 1);
    const bool recon = c.icon == P::kRecon;
    cHex& target = *game.map->getHex(3, 1);
    const auto test = [&](actions::Actor aim) {
      return recon ? actions::reconByAir(game, *u, aim == actions::Actor::kPlayer ? nullptr : &target, nullptr,
                                         actions::Mode::kTest)
                   : actions::nuclearStrike(game, *u, aim == actions::Actor::kPlayer ? nullptr : &target, nullptr,
                                            actions::Mode::kTest, aim);
    };
    const actions::Result player = test(actions::Actor::kPlayer);
    EXPECT_EQ(player.reason, c.player);
    expectButtonIsTheTest(unitPanel()->gui().getControlById(c.icon), player);
    if (!recon) {
      EXPECT_EQ(test(actions::Actor::kComputer).reason, c.computer);
    }

    unitPanel()->onGUIEvent(0, c.icon, nullptr);
    const int mode = recon ? map_action::kRecon : map_action::kNuclear;
    EXPECT_EQ(game.temp.mapActionMode == mode, player.done()) << "the pick starts only where the icon offers it";
    if (player) {
      game.temp.mapActionMode = mode;
      game.map->getHex(1, 1)->addMark(recon ? mark::kRecon : mark::kNuclear, -1);  // a stale mark
      EXPECT_FALSE(recon ? actions::reconByAir(game, *u, game.map->getHex(1, 1), nullptr)
                         : actions::nuclearStrike(game, *u, game.map->getHex(1, 1), nullptr));
      EXPECT_EQ(recon ? u->reconDone : me->nuclearBombs == 0, false) << "the own hex is no target";
      ASSERT_TRUE(target.marks & (recon ? mark::kRecon : mark::kNuclear));
      game.onMapClick(3, 1);
      EXPECT_TRUE(recon ? u->reconDone : me->nuclearBombs == 0) << "the marked enemy hex is";
    } else {
      // The action called for itself refuses what the icon refuses.
      const int bombs = me->nuclearBombs;
      const bool done = u->reconDone;
      EXPECT_FALSE(recon ? actions::reconByAir(game, *u, &target, nullptr)
                         : actions::nuclearStrike(game, *u, &target, nullptr));
      EXPECT_EQ(me->nuclearBombs, bombs);
      EXPECT_EQ(u->reconDone, done);
    }
    clearDialogStack();
    game.map->clearMarks(~0u, true);
    game.temp.mapActionMode = map_action::kNone;
    game.temp.selectedHex = nullptr;
    game.temp.selectedUnit = nullptr;
    if (std::find(game.airUnits.begin(), game.airUnits.end(), u) != game.airUnits.end()) {
      game.map->getHex(u->hexX, u->hexY)->unit = nullptr;
      game.airUnits.remove(u);
      delete u;
    }
  }
}

// The player's click on a load icon boards the unit at the port: the panel
// empties, the points are paid, and the fleets dialog at the port lists the
// player's transport fleet there and its ships under the player's names (the
// second ship joins the first one's fleet).
// The split and merge icons read their actions' tests; a click on one starts
// what the test allows (the split dialog, the merge's marks) and nothing
// else. Infantry at (2, 1) at half strength, another beside it at (3, 1).
TEST_F(SidePanels, TheSplitAndMergeIconsAreTheirActionsTests) {
  using P = cUnitPanel;
  using vsk::Refusal;
  cCountry* me = game.countries[0];
  me->rules.setFromText("MaxStrengthOfLandUnitsOnLevels/UnitType0[1]", "10");
  me->rules.setFromText("CostOfNewStrengthPointForLandUnit/UnitType0", "1");
  me->rules.setFromText("UnitSplitting/CostModifierOfUnitSplit_Land", "0.5");
  struct Case {
    const char* what;
    void (*set)(cGra& game, cJednostka& unit, cCountry& country);
    Refusal split, merge;
  };
  const auto none = [](cGra&, cJednostka&, cCountry&) {};
  const Case cases[] = {
      {"both", none, Refusal::kNone, Refusal::kNone},
      {"moved", [](cGra&, cJednostka& u, cCountry&) { u.actionPoints = 1; }, Refusal::kSplitActedOrFrozen,
       Refusal::kMergeActedOrFrozen},
      {"frozen", [](cGra&, cJednostka& u, cCountry&) { static_cast<cJednostkaLadowa&>(u).freezeTime = 1; },
       Refusal::kSplitActedOrFrozen, Refusal::kMergeActedOrFrozen},
      {"above the technology", [](cGra&, cJednostka& u, cCountry&) { u.level = 2; },
       Refusal::kSplitLevelAboveTechnology, Refusal::kMergeNoNeighbour},
      {"poor", [](cGra&, cJednostka&, cCountry& c) { c.productionPoints = 4; }, Refusal::kSplitNotEnoughPoints,
       Refusal::kNone},
      {"hemmed in", [](cGra& g, cJednostka&, cCountry&) {
         for (int dir = 0; dir < 6; ++dir)
           if (cHex* n = g.map->getNeighbour(2, 1, dir); !n->unit) n->controller = 3;
       }, Refusal::kSplitNoFreeHex, Refusal::kNone},
      {"too weak", [](cGra&, cJednostka& u, cCountry&) { u.strength = 2; }, Refusal::kSplitTooWeak, Refusal::kNone},
      {"out of supply", [](cGra&, cJednostka& u, cCountry&) { u.turnsWithoutSupply = 1; },
       Refusal::kSplitNotSupplied, Refusal::kNone},
      {"another country's unit", [](cGra&, cJednostka& u, cCountry&) { u.countryId = 2; }, Refusal::kNotOwnedUnit,
       Refusal::kNotOwnedUnit},
  };
  setCurrentGame(&game);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    me->productionPoints = 100;
    me->techLevel[kTechArtillery] = 1;
    for (int y = 0; y < 4; ++y)
      for (int x = 0; x < 4; ++x) game.map->getHex(x, y)->controller = 1;
    cJednostkaLadowa* u = addUnit(0, 2, 1);
    cJednostkaLadowa* other = addUnit(0, 3, 1);
    for (cJednostkaLadowa* unit : {u, other}) {
      unit->strength = 50;
      unit->actionPoints = unit->startingActionPoints = 4;
      unit->supplyLevel = 10;
      unit->turnsWithoutSupply = 0;
    }
    c.set(game, *u, *me);
    select(2, 1);
    const actions::Result split = actions::split(game, *u, nullptr, nullptr, actions::Mode::kTest);
    const actions::Result merge = actions::merge(game, *u, nullptr, actions::Mode::kTest);
    EXPECT_EQ(split.reason, c.split);
    EXPECT_EQ(merge.reason, c.merge);
    expectButtonIsTheTest(in(unitPanel(), P::kSplit), split);
    expectButtonIsTheTest(in(unitPanel(), P::kMerge), merge);
    if (split) {
      EXPECT_EQ(tip(unitPanel(), P::kSplit), L"unitpanel_split_icon_hint");
    }

    click(P::kSplit);
    EXPECT_EQ(topAs<cDialogUnitSplit>() != nullptr, split.done());
    if (split) key(27);
    EXPECT_EQ(currentDialog(), nullptr);
    click(P::kMerge);
    EXPECT_EQ(game.temp.mapActionMode, merge ? map_action::kMerge : map_action::kNone);
    EXPECT_EQ((game.map->getHex(3, 1)->marks & 64u) != 0, merge.done());
    game.temp.mapActionMode = map_action::kNone;
    game.map->clearMarks(~1u, true);
    for (cJednostkaLadowa* unit : {u, other}) {
      game.map->getHex(unit->hexX, unit->hexY)->unit = nullptr;
      game.landUnits.erase(std::find(game.landUnits.begin(), game.landUnits.end(), unit));
      delete unit;
    }
  }
  setCurrentGame(nullptr);
}

// The player's split from the icon to the map: the dialog offers the name
// the split will give, OK marks the free friendly hexes beside the unit, and
// the click on one makes the unit there, numbered by the game's one draw.
TEST_F(SidePanels, ASplitOrderedInItsDialogIsMadeOnTheClickedHex) {
  using P = cUnitPanel;
  const ClicksOnAShowingMap view;
  game.setMap(makeMap(16, 10));
  cCountry* me = game.countries[0];
  me->setUnitTypeName(cCountry::unitTypeSlot(0), L"Infantry");
  me->rules.setFromText("MaxStrengthOfLandUnitsOnLevels/UnitType0[1]", "10");
  me->techLevel[kTechArtillery] = 1;
  cJednostkaLadowa* u = addUnit(0, 6, 4);
  u->actionPoints = u->startingActionPoints = 4;
  u->supplyLevel = 10;
  u->turnsWithoutSupply = 0;
  addUnit(0, 7, 4);
  game.map->setViewPosition(7.0f * cMap::kHexWidth, 5.0f * 98.0f);
  setCurrentGame(&game);
  constexpr std::uint32_t kSeed = 4242;
  vsk::seedRandom(kSeed);
  vsk::ScreenRandom same(kSeed);  // the game's draws, told in advance
  const int number = same.intIn(0, 89);
  const std::wstring numbered = format(L"%d Infantry", number);

  const auto clickHex = [&](int column, int row) {
    const sScreenPoint at = hexMiddleOnScreen(column, row, presentation.screenWidth(), presentation.screenHeight(),
                                              mapScale, game.map->viewX, game.map->viewY);
    ASSERT_FALSE(presentation.controlUnderCursor(at.x, at.y)) << column << "|" << row;
    clickAt(at.x, at.y);
    step();
  };
  for (Panel p : {Panel::Unit, Panel::Attack, Panel::Hex, Panel::Diplomacy}) presentation.setPanelHidden(p, true);
  clickHex(6, 4);  // the unit selected, its panel shown
  ASSERT_EQ(game.temp.selectedUnit, u);
  click(P::kSplit);
  ASSERT_NE(topAs<cDialogUnitSplit>(), nullptr);
  EXPECT_EQ(static_cast<CDXUTEditBox*>(control(cDialogUnitSplit::kName))->getText(), numbered);
  static_cast<CDXUTSlider*>(control(cDialogUnitSplit::kSlider))->setValueInternal(40, true, true);
  click(cDialogUnitSplit::kOk);
  EXPECT_EQ(currentDialog(), nullptr);
  EXPECT_EQ(game.temp.mapActionMode, map_action::kSplit);
  std::set<std::pair<int, int>> marked, free;
  for (cHex* hex : u->getFreeFriendlyNeighbourHexes()) free.insert({hex->x, hex->y});
  for (int y = 0; y < 10; ++y)
    for (int x = 0; x < 16; ++x)
      if (game.map->getHex(x, y)->marks & 64u) marked.insert({x, y});
  EXPECT_EQ(marked, free);
  EXPECT_FALSE(free.count({7, 4})) << "a held hex is no target";

  ASSERT_TRUE(free.count({6, 5}));
  clickHex(6, 5);
  auto* part = dynamic_cast<cJednostkaLadowa*>(game.map->getHex(6, 5)->unit);
  ASSERT_NE(part, nullptr);
  EXPECT_EQ(part->name, numbered);
  EXPECT_EQ(part->strength, 40);
  EXPECT_EQ(u->strength, 60);
  EXPECT_EQ(u->actionPoints, 0);
  EXPECT_EQ(u->splitAmount, 0);
  EXPECT_EQ(u->splitName, L"");
  EXPECT_EQ(game.temp.mapActionMode, map_action::kNone);
  EXPECT_EQ(vsk::crtRand(), same.draw()) << "the split drew its number and nothing else";
}

// A split given up, in its dialog or on the map, changes nothing the game
// saves and draws nothing from the game's generator.
TEST_F(SidePanels, AnAbandonedSplitChangesNothingOfTheGame) {
  using P = cUnitPanel;
  const ClicksOnAShowingMap view;
  game.setMap(makeMap(16, 10));
  cCountry* me = game.countries[0];
  me->rules.setFromText("MaxStrengthOfLandUnitsOnLevels/UnitType0[1]", "10");
  me->techLevel[kTechArtillery] = 1;
  cJednostkaLadowa* u = addUnit(0, 6, 4);
  u->actionPoints = u->startingActionPoints = 4;
  u->supplyLevel = 10;
  u->turnsWithoutSupply = 0;
  game.map->setViewPosition(7.0f * cMap::kHexWidth, 5.0f * 98.0f);
  setCurrentGame(&game);
  constexpr std::uint32_t kSeed = 99;
  vsk::seedRandom(kSeed);
  const std::uint64_t digest = gameDigest(game);

  const auto clickHex = [&](int column, int row) {
    const sScreenPoint at = hexMiddleOnScreen(column, row, presentation.screenWidth(), presentation.screenHeight(),
                                              mapScale, game.map->viewX, game.map->viewY);
    ASSERT_FALSE(presentation.controlUnderCursor(at.x, at.y)) << column << "|" << row;
    clickAt(at.x, at.y);
    step();
  };
  for (Panel p : {Panel::Unit, Panel::Attack, Panel::Hex, Panel::Diplomacy}) presentation.setPanelHidden(p, true);
  clickHex(6, 4);  // the unit selected, its panel shown
  ASSERT_EQ(game.temp.selectedUnit, u);
  click(P::kSplit);
  ASSERT_NE(topAs<cDialogUnitSplit>(), nullptr);
  static_cast<CDXUTEditBox*>(control(cDialogUnitSplit::kName))->setText(L"");
  key('M');
  key(27);
  EXPECT_EQ(currentDialog(), nullptr);
  EXPECT_NE(game.temp.mapActionMode, map_action::kSplit);
  EXPECT_EQ(game.temp.splitUnit, nullptr);

  // OK, then a click on a hex that is no target.
  click(P::kSplit);
  click(cDialogUnitSplit::kOk);
  ASSERT_EQ(game.temp.mapActionMode, map_action::kSplit);
  clickHex(9, 6);
  EXPECT_EQ(game.map->getHex(9, 6)->unit, nullptr);

  EXPECT_EQ(gameDigest(game), digest);
  EXPECT_EQ(u->strength, 100);
  EXPECT_EQ(u->actionPoints, 4);
  EXPECT_EQ(u->splitAmount, 0);
  EXPECT_EQ(u->splitName, L"");
  EXPECT_EQ(game.landUnits.size(), 1u);
  EXPECT_DOUBLE_EQ(me->productionPoints, 0.0);
  EXPECT_EQ(vsk::crtRand(), vsk::ScreenRandom(kSeed).draw()) << "no draw was spent";
}

TEST_F(SidePanels, TheLoadIconsBoardAShipTheFleetsDialogNames) {
  using P = cUnitPanel;
  EnglishTexts texts;
  struct Case {
    const char* what;
    int icon;
    int transportPaid, amphibiousPaid;
    std::vector<std::wstring> ships;
  };
  const Case cases[] = {
      {"sea transport", P::kLargeSeaTransport, 5, 0, {L"Transport #1"}},
      {"amphibious", P::kLargeAmphibious, 0, 4, {L"Transport #1", L"Landing task force #2"}},
  };
  cCity* port = addCity(game, 3, 2, cCity::kPort, 1, 1.0f);
  port->supplyByCountry.assign(3, 0);
  addPanelSeaNode(game, sWezelGrafuMorz::kPort, L"Port", 3, 2);
  for (int y = 0; y < 4; ++y) game.map->getHex(3, y)->seaNodeId = 1;
  cCountry* me = game.countries[0];
  me->rules.setIntAt(ruleSlotByName("SeaTransportCost/UnitType0"), 5);
  me->rules.setIntAt(ruleSlotByName("AmphibiousInvasionCost/UnitType0"), 4);
  me->rules.setIntAt(ruleSlotByName("SupplyLevels/MaximumSupply"), 10);
  for (const char* ship : {"MaximumStrengthOfNavalUnits/UnitType44", "MaximumStrengthOfNavalUnits/UnitType45"})
    me->rules.setIntAt(ruleSlotByName(ship), 7);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    me->transportPoints = 20;
    me->amphibiousPoints = 20;
    cJednostkaLadowa* u = addUnit(0, 3, 1);
    u->actionPoints = u->startingActionPoints = 3;
    u->supplyLevel = 10;  // full: enough for a landing
    presentation.setPanelHidden(Panel::Unit, false);
    select(3, 1);
    ASSERT_TRUE(in(unitPanel(), c.icon)->getEnabled()) << toUtf8(tip(unitPanel(), c.icon));
    game.setGameState(7);
    setCurrentGame(&game);
    click(c.icon);
    setCurrentGame(nullptr);
    EXPECT_TRUE(presentation.isPanelHidden(Panel::Unit)) << "the panel closes with the selection";
    EXPECT_EQ(game.temp.selectedHex, nullptr);
    EXPECT_EQ(me->transportPoints, 20 - c.transportPaid);
    EXPECT_EQ(me->amphibiousPoints, 20 - c.amphibiousPaid);
    EXPECT_EQ(game.map->getHex(3, 1)->unit, nullptr);
    EXPECT_EQ(u->transporter ? u->transporter->carriedUnit : nullptr, u);

    presentation.showGameDialog(Presentation::GameDialog::Fleets, 1, L"");
    ASSERT_NE(topAs<cDialogFlot>(), nullptr);
    auto* fleets = static_cast<CDXUTListBox*>(control(cDialogFlot::kFleetsList));
    auto* ships = static_cast<CDXUTListBox*>(control(cDialogFlot::kShipsList));
    ASSERT_EQ(fleets->getSize(), 1);
    EXPECT_EQ(fleets->getItem(0)->texts[0], L"Fleet #1");
    ASSERT_EQ(ships->getSize(), static_cast<int>(c.ships.size()));
    for (int i = 0; i < ships->getSize(); ++i) EXPECT_EQ(ships->getItem(i)->texts[0], c.ships[static_cast<size_t>(i)]);
    clearDialogStack();
  }
  EXPECT_EQ(game.landUnitsOnCargoShips.size(), 1u);
  EXPECT_EQ(game.landUnitsOnAmphibiousShips.size(), 1u);
}

// The sea invasion points the info bar shows, in hand and in all: a
// boarding pays them out of the hand, and they stay in the total while the
// unit is aboard, at the next turn too.
TEST_F(SidePanels, SeaInvasionPointsAboardStayInTheTotalAtTheNextTurn) {
  using P = cUnitPanel;
  cCity* port = addCity(game, 3, 2, cCity::kPort, 1, 1.0f);
  port->supplyByCountry.assign(3, 0);
  addPanelSeaNode(game, sWezelGrafuMorz::kPort, L"Port", 3, 2);
  for (int y = 0; y < 4; ++y) game.map->getHex(3, y)->seaNodeId = 1;
  cCountry* me = game.countries[0];
  me->rules.setIntAt(ruleSlotByName("AmphibiousInvasionCost/UnitType0"), 2);
  me->rules.setIntAt(ruleSlotByName("SupplyLevels/MaximumSupply"), 10);
  me->rules.setIntAt(ruleSlotByName("MaximumStrengthOfNavalUnits/UnitType45"), 7);
  me->amphibiousPoints = me->amphibiousPointsTotal = 3;
  const auto shown = [&] {
    presentation.refreshResources();
    presentation.renderPanels(0.02f);
    return static_cast<CDXUTStatic*>(presentation.infoPanel()->gui().getControlById(302))->getText();
  };
  EXPECT_EQ(shown(), L"3/3");
  cJednostkaLadowa* u = addUnit(0, 3, 1);
  u->actionPoints = u->startingActionPoints = 3;
  u->supplyLevel = 10;
  select(3, 1);
  ASSERT_TRUE(in(unitPanel(), P::kLargeAmphibious)->getEnabled()) << toUtf8(tip(unitPanel(), P::kLargeAmphibious));
  game.setGameState(7);
  setCurrentGame(&game);
  click(P::kLargeAmphibious);
  setCurrentGame(nullptr);
  ASSERT_NE(u->transporter, nullptr);
  EXPECT_EQ(shown(), L"1/3") << "after boarding";
  actions::renewCountryValues(game, false);
  EXPECT_EQ(shown(), L"1/3") << "at the next turn, the unit still aboard";
  u->transporter->carriedUnit = nullptr;  // landed: the points are spent
  actions::renewCountryValues(game, false);
  EXPECT_EQ(shown(), L"1/1") << "at the turn after the landing";
}

// A load icon pressed after the unit spent its points (the panel not yet
// refreshed) asks what the rule refuses: nothing is paid or boarded.
TEST_F(SidePanels, AStaleLoadIconChangesNothing) {
  using P = cUnitPanel;
  cCity* port = addCity(game, 3, 2, cCity::kPort, 1, 1.0f);
  port->supplyByCountry.assign(3, 0);
  addPanelSeaNode(game, sWezelGrafuMorz::kPort, L"Port", 3, 2);
  for (int y = 0; y < 4; ++y) game.map->getHex(3, y)->seaNodeId = 1;
  cCountry* me = game.countries[0];
  me->transportPoints = 20;
  me->rules.setIntAt(ruleSlotByName("SeaTransportCost/UnitType0"), 5);
  cJednostkaLadowa* u = addUnit(0, 3, 1);
  u->actionPoints = u->startingActionPoints = 3;
  select(3, 1);
  ASSERT_TRUE(in(unitPanel(), P::kLargeSeaTransport)->getEnabled());
  u->actionPoints = 0;  // it moved meanwhile
  game.setGameState(7);
  setCurrentGame(&game);
  click(P::kLargeSeaTransport);
  setCurrentGame(nullptr);
  EXPECT_EQ(me->transportPoints, 20);
  EXPECT_EQ(game.map->getHex(3, 1)->unit, u);
  EXPECT_EQ(u->hexX, 3);
  EXPECT_TRUE(game.fleets.empty());
  EXPECT_TRUE(game.navalUnits.empty());
  EXPECT_TRUE(game.landUnitsOnCargoShips.empty());
  EXPECT_FALSE(presentation.isPanelHidden(Panel::Unit));
  EXPECT_EQ(text(unitPanel(), P::kName), u->name) << "the unit stays selected";
}

// The rename icon's dialog names the player's unit; a name of blanks, and a
// dialog left open while the selection moved to another country's unit,
// change no name.
TEST_F(SidePanels, RenameNamesTheOwnUnitOnly) {
  using P = cUnitPanel;
  struct Case {
    const char* what;
    std::wstring typed;
    bool selectsTheEnemy;
    std::wstring ownName, enemyName;
  };
  const Case cases[] = {
      {"a new name", L"Desert Rats", false, L"Desert Rats", L"Unit 31"},
      {"blanks only", L"   ", false, L"Unit 11", L"Unit 31"},
      {"the selection moved on", L"Desert Rats", true, L"Unit 11", L"Unit 31"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    cJednostkaLadowa* own = addUnit(0, 1, 1);
    cJednostkaLadowa* enemy = addUnit(0, 3, 1, 3);
    select(1, 1);
    game.setGameState(7);
    setCurrentGame(&game);
    click(P::kRename);
    setCurrentGame(nullptr);
    ASSERT_NE(topAs<cDialogPobraniaTekstu>(), nullptr);
    type(L"\x01\b" + c.typed);  // Ctrl+A and Backspace empty the box first
    if (c.selectsTheEnemy) select(3, 1);
    const bool refused = c.typed == L"   ";
    // A name of blanks is refused as it is typed: OK greyed with the reason,
    // and its click leaves the box open; Esc closes it.
    EXPECT_EQ(control(cDialogPobraniaTekstu::kOk)->getEnabled(), !refused);
    if (refused) {
      EXPECT_EQ(control(cDialogPobraniaTekstu::kOk)->getTooltip(), L"rename_hint_blank_name");
    }
    click(cDialogPobraniaTekstu::kOk);
    EXPECT_EQ(topAs<cDialogPobraniaTekstu>() != nullptr, refused);
    if (refused) key(27);
    EXPECT_EQ(unitPanel()->pendingDialog, P::kNoDialog);
    EXPECT_EQ(own->name, c.ownName);
    EXPECT_EQ(enemy->name, c.enemyName);
    EXPECT_EQ(text(unitPanel(), P::kName), c.selectsTheEnemy ? c.enemyName : c.ownName) << "what the panel shows";
    clearDialogStack();
    for (cJednostkaLadowa* u : {own, enemy}) {
      game.map->getHex(u->hexX, u->hexY)->unit = nullptr;
      game.landUnits.remove(u);
      delete u;
    }
    select(0, 0);
  }
}

// The recon icon and a click on a marked enemy hex: the bomber spends its
// recon and a point, and the hidden unit there shows in the panel. A click
// after the bomber acted meanwhile scouts nothing.
TEST_F(SidePanels, ReconFromThePanelShowsTheHiddenUnitAndAStaleClickScoutsNothing) {
  using P = cUnitPanel;
  game.relations.setWar(1, 3, true);
  game.relations.setWar(3, 1, true);
  bombersReachTwoHexes();
  for (const bool stale : {false, true}) {
    SCOPED_TRACE(stale ? "stale" : "fresh");
    auto* bomber = addUnit<cJednostkaLotnicza>(unit_type::kTacticalBomber, 1, 1);
    bomber->actionPoints = bomber->startingActionPoints = 3;
    cJednostkaLadowa* hidden = addUnit(0, 3, 1, 3);
    hidden->visibility = 0;
    game.map->getHex(3, 1)->controller = 3;
    game.onMapClick(1, 1);
    select(1, 1);
    game.setGameState(7);
    setCurrentGame(&game);
    click(P::kLargeRecon);
    setCurrentGame(nullptr);
    ASSERT_TRUE(game.map->getHex(3, 1)->marks & mark::kRecon) << "the enemy's hex is offered";
    if (stale) bomber->actionPoints = 0;
    game.setGameState(game_state::kHumanInput);
    game.onMapClick(3, 1);
    step();
    EXPECT_EQ(bomber->reconDone, !stale);
    EXPECT_EQ(bomber->actionPoints, stale ? 0 : 2);
    EXPECT_EQ(hidden->visibility, stale ? 0 : 3);
    if (!stale) {
      EXPECT_EQ(text(unitPanel(), P::kActionPoints), L"2") << "the bomber stays selected";
      EXPECT_EQ(tip(unitPanel(), P::kRecon), L"unitpanel_recon_icon_hint_already_performed");
    }
    select(3, 1);
    EXPECT_EQ(text(unitPanel(), P::kName), stale ? L"-" : hidden->name);
    for (cUnit* u : std::initializer_list<cUnit*>{bomber, hidden}) game.map->getHex(u->hexX, u->hexY)->unit = nullptr;
    game.airUnits.remove(bomber);
    game.landUnits.remove(hidden);
    delete bomber;
    delete hidden;
    game.countries[0]->temporarilyVisibleUnits.clear();
    select(0, 0);
  }
}

TEST_F(SidePanels, AnOwnerOutsideTheCountriesShowsADashAndIsLoggedOnce) {
  cJednostkaLadowa* u = addUnit(0, 1, 1, 9);
  game.map->getHex(1, 1)->controller = 12;
  for (int frame = 0; frame < 3; ++frame) select(1, 1);
  EXPECT_EQ(text(unitPanel(), cUnitPanel::kOwner), L"-");
  EXPECT_EQ(text(hexPanel(), cHexPanel::kController), L"-");
  EXPECT_EQ(log.count(L"country ID 9 is not a country of the game"), 1);
  EXPECT_EQ(log.count(L"country ID 12 is not a country of the game"), 1);
  game.map->getHex(1, 1)->unit = nullptr;
  delete u;
}

// --- attack panel ------------------------------------------------------------------

// A bomber's strike on an enemy city where no unit stands hits nothing: the
// box says there was no unit, and the status line says what the strike did.
TEST_F(SidePanels, AStrikeOnACityWithoutAUnitSaysItHitNothing) {
  EnglishTexts texts;
  ReportsShown shown;
  game.relations.setWar(1, 3, true);
  game.relations.setWar(3, 1, true);
  bombersReachTwoHexes();
  auto* bomber = addUnit<cJednostkaLotnicza>(unit_type::kTacticalBomber, 1, 1);
  bomber->name = L"Advanced Air Striking Force";
  bomber->actionPoints = bomber->startingActionPoints = 3;
  addCity(game, 3, 1, cCity::kNormal, 1, 5)->name = L"D\u00fcsseldorf";
  game.map->getHex(3, 1)->controller = 3;
  const auto status = [&] {
    return static_cast<CDXUTStatic*>(presentation.infoPanel()->gui().getControlById(cInfoPanel::kStatus))->getText();
  };

  game.onMapClick(1, 1);
  ASSERT_TRUE(game.map->getHex(3, 1)->marks & mark::kBombardment) << "the city is offered";
  game.onMapClick(3, 1);
  EXPECT_EQ(bomber->actionPoints, 2) << "the bomber struck";
  ASSERT_NE(topAs<cDialogWynikuWalki>(), nullptr) << "the strike's box";
  const std::wstring defender = dynamic_cast<CDXUTMemo*>(control(cDialogWynikuWalki::kCombatDefenderMemo))->getText();
  EXPECT_NE(defender.find(L"No unit on the hex."), std::wstring::npos) << toUtf8(defender);
  step();
  EXPECT_EQ(status(), L"Advanced Air Striking Force struck D\u00fcsseldorf and hit nothing: no unit stands there.");
}


TEST_F(SidePanels, AttackPanelPreviewsThePlan) {
  cJednostkaLadowa* north = addUnit(4, 1, 1);
  cJednostkaLadowa* southWest = addUnit(0, 0, 2);
  cJednostkaLadowa* target = addUnit(0, 1, 2, 3);
  addCity(game, 1, 2, cCity::kNormal, 1, 1.0f);
  // Added south-west first: the list follows the slots.
  cJednostka* attackers[6] = {};
  attackers[4] = southWest;
  attackers[0] = north;
  game.temp.setAttackPlan(target, 1, 2, attackers);
  sAttackPlan* plan = game.temp.getAttackPlan();
  attackPanel()->refresh();
  cAttackPanel* p = attackPanel();
  EXPECT_EQ(text(p, cAttackPanel::kAttackers), north->name + L",\n" + southWest->name);
  const std::wstring attackTip = tip(p, cAttackPanel::kAttackModifiers);
  ASSERT_TRUE(plan->hasArmorAgainstCity());
  EXPECT_EQ(std::count(attackTip.begin(), attackTip.end(), L'\n'), 6) << "seven lines with the armoured-city one";
  EXPECT_NE(attackTip.find(L"mod_armouredincity"), std::wstring::npos);
  EXPECT_EQ(text(p, cAttackPanel::kAttackEffective), format("%.2f", plan->weighOdds().attack));
  EXPECT_EQ(text(p, cAttackPanel::kColumn), format("%.2f : 1", plan->weighOdds().shownRatio));

  // The last attacker leaves: the defender stays, the column goes.
  plan->removeAttacker(north);
  plan->removeAttacker(southWest);
  p->refresh();
  EXPECT_EQ(text(p, cAttackPanel::kAttackers), L"");
  EXPECT_FALSE(in(p, cAttackPanel::kAttackerFlag)->getVisible());
  EXPECT_EQ(text(p, cAttackPanel::kAttackStrength), L"-");
  EXPECT_EQ(tip(p, cAttackPanel::kAttackModifiers), L"");
  EXPECT_EQ(text(p, cAttackPanel::kDefender), target->name);
  EXPECT_EQ(text(p, cAttackPanel::kColumn), L"-");
}

// Text measured a line to each '\n', 14 pixels a line, as the window's
// renderer measures the attackers' names (each fits its line).
class AttackerLinesRenderer : public gfx::RecordingRenderer {
 public:
  gfx::Rect measureText(int, std::wstring_view text, const gfx::Rect& b, std::uint32_t) override {
    const int lines = 1 + static_cast<int>(std::count(text.begin(), text.end(), L'\n'));
    return gfx::Rect{b.left, b.top, b.right, b.top + 14 * lines};
  }
};

// Every attacker of a full plan can be read in the box: the names it cannot
// show at once scroll into view under the wheel.
TEST_F(SidePanels, TheAttackersBoxScrollsToEveryAttacker) {
  AttackerLinesRenderer lines;
  gfx::Renderer& before = gfx::renderer();
  gfx::setRenderer(&lines);
  cJednostkaLadowa* target = addUnit(0, 1, 2, 3);
  cJednostka* attackers[6] = {};
  std::wstring names;
  const int spots[6][2] = {{1, 1}, {1, 2}, {0, 0}, {0, 2}, {2, 1}, {2, 2}};
  for (int i = 0; i < 6; ++i) {
    attackers[i] = addUnit(0, spots[i][0], spots[i][1]);
    names += (i ? L",\n" : L"") + attackers[i]->name;
  }
  game.temp.setAttackPlan(target, 1, 2, attackers);
  attackPanel()->refresh();
  driver.runFrames(1);
  auto* memo = static_cast<CDXUTMemo*>(in(attackPanel(), cAttackPanel::kAttackers));
  ASSERT_EQ(memo->getType(), DXUT_CONTROL_MEMO);
  EXPECT_EQ(memo->getText(), names);
  ASSERT_TRUE(memo->needsScrolling()) << "six names are more than the box shows";
  CDXUTScrollBar& bar = memo->scrollBar();
  ASSERT_EQ(bar.getTrackPos(), 0);
  const GuiRect r = memo->dialog()->toScreen(memo->boundingBox());
  const auto at = msg::makeLParam((r.left + r.right) / 2, (r.top + r.bottom) / 2);
  setCurrentGame(&game);  // the window's messages reach the side panels
  driver.post({msg::MouseMove, 0, at});
  for (int notch = 0; notch < 6; ++notch)
    driver.post({msg::MouseWheel, static_cast<std::uintptr_t>(0xFFFF & -msg::WheelDelta) << 16, at});
  driver.runFrames(1);
  setCurrentGame(nullptr);
  EXPECT_GT(bar.getTrackPos(), 0) << "the wheel scrolls the box";
  EXPECT_GE(bar.getTrackPos() + bar.getPageSize(), bar.trackEnd()) << "down to the last attacker";
  gfx::setRenderer(&before);
}

// The odds the player reads on the panel are the computer's column and the
// battle's, and the battle's box and its two Events reports print the same
// figures: on each side strength x modifiers = effective, each factor listed
// on the side it multiplies (armour against a city on the attack alone,
// named on the tanks it cuts; an air unit caught on the ground at its
// defence value), the neighbours' support listed, not counted, and one ratio
// rounded one way. Below 1 : 1 and at an overrun the panel says before the
// click what the defender will lose, and the report says it again; an
// overrun's box gives the attackers' losses.
TEST_F(SidePanels, ThePanelTheComputerAndTheBattleReadOneColumn) {
  EnglishTexts texts;
  ReportsShown shown;
  game.relations.setWar(1, 3, true);
  game.relations.setWar(3, 1, true);
  combat_test::CombatWorld::roundCombatRules(game.rules);
  for (cCountry* c : game.countries) {
    combat_test::CombatWorld::roundCombatRules(c->rules);
    combat_test::setRuleIn(c->rules, "LandCombatDefenderModifiers/City", 1.05);
    combat_test::setRuleIn(c->rules, "LandCombatDefenderModifiers/NearbyDefendersValue", 0.1);
    combat_test::setRuleIn(c->rules, "LandCombatAttackerModifiers/ArmoredCityModifier", 0.5);
    combat_test::setRuleIn(c->rules, "LandCombatAttackerModifiers/PercentageOverrunLossesForAttackers", 2);
    combat_test::setRuleIn(c->rules, "AirUnitAttackedByLandUnit/EffectiveStrenghtModifier", 2);
  }
  addCity(game, 1, 2, cCity::kNormal, 1, 1.0f);
  struct Case {
    const char* what;
    int attackerType, attackerEffectiveness;
    bool infantryBeside;  // a second attacker, an infantry division south of the target
    bool airDefender;     // an air unit on the ground, its defence value 2
    int defenderStrength, defenderEffectiveness;  // of a full 10 (a land defender)
    bool neighbour;  // an allied neighbour of the defender worth 4.70
    const wchar_t *attackStrength, *attackModifiers, *attackEffective;
    const wchar_t *defenceModifiers, *defenceEffective;  // the defence's strength is the unit's combat value
    const wchar_t* odds;
    int column;
    const wchar_t* tipLine;   // a line of a modifiers tooltip
    const wchar_t* warning;   // the panel's line before the click
    const wchar_t* reported;  // a line of the battle's reports
    const wchar_t* attackersLost;
  } cases[] = {
      {"the neighbours' support is listed, not counted", 0, 100, false, false, 44, 100, true, L"10.00", L"100%",
       L"10.00", L"105%", L"4.62", L"2.16 : 1", 2, L"Neighbours' support: 0.47, not counted", nullptr,
       L"Neighbours' support 0.47, not counted", L"0.00"},
      {"armour against a city", 4, 100, false, false, 44, 100, false, L"10.00", L"50%", L"5.00", L"105%", L"4.62",
       L"1.08 : 1", 1, L"Armour against a city: 50% on Unit 11, 50% on the whole attack", nullptr,
       L"armour against a city 50% on Unit 11, 50% on the whole attack", L"0.00"},
      {"armour and infantry against a city: the factor on the tanks", 4, 100, true, false, 44, 100, false, L"20.00",
       L"75%", L"15.00", L"105%", L"4.62", L"3.25 : 1", 3, L"Armour against a city: 50% on Unit 11, 75% on the whole attack",
       nullptr, L"armour against a city 50% on Unit 11, 75% on the whole attack", L"0.00"},
      {"an air unit on the ground defends at its defence value", 0, 100, false, true, 0, 0, false, L"10.00", L"100%",
       L"10.00", nullptr, L"2.10", L"4.76 : 1", 4, nullptr, nullptr, L"on the ground", L"0.00"},
      {"weaker than 1 : 1", 0, 100, false, false, 100, 100, false, L"10.00", L"100%", L"10.00", L"105%", L"10.50",
       L"0.95 : 1", 1, nullptr, L"Below 1 : 1: the defender loses nothing",
       L"The attack was weaker than 1 : 1: the defender lost nothing.", L"0.00"},
      {"an overrun at 8.98 : 1: the attackers lose 2 of each 100 points", 0, 100, false, false, 53, 20, false,
       L"10.00", L"100%", L"10.00", L"21%", L"1.11", L"8.98 : 1", 7, nullptr,
       L"8 : 1 or more: the defender is overrun", L"The defender was destroyed by overrun (odds 8.98 : 1)!", L"0.20"},
      {"both sides cut by their effectiveness", 0, 1, false, false, 40, 2, false, L"10.00", L"1.0%", L"0.10",
       L"2.1%", L"0.08", L"1.19 : 1", 1, L"Effectiveness, with supply: 2.0%", nullptr,
       L"Defence modifiers: effectiveness 2.0%, terrain 100%, city 105%", L"0.00"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    cJednostkaLadowa* attacker = addUnit(c.attackerType, 1, 1);
    attacker->effectiveness = c.attackerEffectiveness;
    attacker->actionPoints = attacker->startingActionPoints = 5;
    cJednostka* target = nullptr;
    if (c.airDefender) {
      target = addUnit<cJednostkaLotnicza>(unit_type::kFighter, 1, 2, 3);
    } else {
      cJednostkaLadowa* land = addUnit(0, 1, 2, 3);
      land->strength = c.defenderStrength;
      land->effectiveness = c.defenderEffectiveness;
      target = land;
    }
    if (c.neighbour) addUnit(0, 0, 2, 3)->strength = 47;
    cJednostkaLadowa* beside = nullptr;
    if (c.infantryBeside) {
      beside = addUnit(0, 1, 3);
      beside->actionPoints = beside->startingActionPoints = 5;
    }
    const float defenderValue = target->getStrengthValue();
    const std::wstring defenceStrength = format("%.2f", defenderValue);
    // An air unit worth v defends with 2: on the ground 2 / v, in a city 105 %.
    const std::wstring defenceModifiers =
        c.defenceModifiers ? std::wstring(c.defenceModifiers) : factorPercentText(2.0f / defenderValue * 1.05f);
    const std::wstring groundLine =
        format("On the ground: %s (it defends with a combat value of 2.00)", factorPercentText(2.0f / defenderValue));

    game.onMapClick(1, 1);
    game.onMapClick(1, 2);  // the plan
    sAttackPlan* plan = game.temp.getAttackPlan();
    ASSERT_NE(plan, nullptr);
    if (beside) game.onMapClick(1, 3);  // joins the plan
    ASSERT_EQ(plan->countAttackers(), beside ? 2 : 1);
    cAttackPanel* p = attackPanel();
    p->refresh();  // as the frame does
    EXPECT_EQ(text(p, cAttackPanel::kAttackStrength), c.attackStrength);
    EXPECT_EQ(text(p, cAttackPanel::kAttackModifiers), c.attackModifiers);
    EXPECT_EQ(text(p, cAttackPanel::kAttackEffective), c.attackEffective);
    EXPECT_EQ(text(p, cAttackPanel::kDefenceStrength), defenceStrength) << "the unit's combat value, as the report's";
    EXPECT_EQ(text(p, cAttackPanel::kDefenceModifiers), defenceModifiers);
    EXPECT_EQ(text(p, cAttackPanel::kDefenceEffective), c.defenceEffective);
    const std::wstring attackTip = tip(p, cAttackPanel::kAttackModifiers);
    const std::wstring defenceTip = tip(p, cAttackPanel::kDefenceModifiers);
    EXPECT_EQ(attackTip.substr(0, attackTip.find(L'\n')),
              L"Effectiveness, with supply: " + factorPercentText(c.attackerEffectiveness / 100.0f));
    EXPECT_EQ(defenceTip.substr(0, defenceTip.find(L'\n')),
              c.airDefender ? groundLine
                            : L"Effectiveness, with supply: " + factorPercentText(c.defenderEffectiveness / 100.0f));
    EXPECT_EQ(defenceTip.substr(defenceTip.rfind(L'\n') + 1),
              format("Neighbours' support: %.2f, not counted", c.neighbour ? 0.47 : 0.0));
    if (c.tipLine) {
      EXPECT_NE((attackTip + L"\n" + defenceTip).find(c.tipLine), std::wstring::npos) << toUtf8(attackTip + L"\n" + defenceTip);
    }
    EXPECT_EQ(defenceTip.find(L"Armour"), std::wstring::npos) << "armour against a city is the attack's";
    EXPECT_EQ(text(p, cAttackPanel::kColumn), c.odds);
    EXPECT_EQ(tip(p, cAttackPanel::kColumn), format("The odds: column %i of the combat results table", c.column));
    EXPECT_EQ(plan->computeCrtColumn(), c.column) << "the computer's column";
    EXPECT_EQ(in(p, cAttackPanel::kOddsWarning)->getVisible(), c.warning != nullptr);
    EXPECT_EQ(text(p, cAttackPanel::kOddsWarning), c.warning ? c.warning : L"");

    game.onMapClick(1, 2);  // the attack
    ASSERT_NE(topAs<cDialogWynikuWalki>(), nullptr) << "the battle's report";
    const std::wstring attackerText = dynamic_cast<CDXUTMemo*>(control(cDialogWynikuWalki::kCombatAttackerMemo))->getText();
    const std::wstring defenderText = dynamic_cast<CDXUTMemo*>(control(cDialogWynikuWalki::kCombatDefenderMemo))->getText();
    const std::vector<sReport>& kept = game.reports->getReports();
    ASSERT_EQ(kept.size(), 2u);
    SCOPED_TRACE(toUtf8(attackerText + L"\n---\n" + defenderText + L"\n---\n" + kept[0].text + L"\n---\n" + kept[1].text));
    const std::wstring oddsLine = format("Odds %s, column %i", c.odds, c.column);
    const std::wstring attackLine =
        format("Attack: combat value %s x modifiers %s = attack %s", c.attackStrength, c.attackModifiers,
               c.attackEffective);
    const std::wstring defenceLine = format("Defence: combat value %s x modifiers %s = defence %s",
                                            defenceStrength, defenceModifiers, c.defenceEffective);
    const std::wstring supportLine = format("Neighbours' support %.2f, not counted", c.neighbour ? 0.47 : 0.0);
    EXPECT_NE(attackerText.find(oddsLine), std::wstring::npos) << "the panel's ratio and the battle's column";
    EXPECT_NE(attackerText.find(attackLine), std::wstring::npos);
    EXPECT_NE(defenderText.find(defenceLine), std::wstring::npos);
    EXPECT_NE(defenderText.find(supportLine), std::wstring::npos);
    EXPECT_NE(attackerText.find(format("Combat value lost: %s", c.attackersLost)), std::wstring::npos);
    for (const sReport& r : kept) {  // the attacker's and the defender's: the whole battle
      for (const std::wstring& line : {oddsLine, attackLine, defenceLine, supportLine})
        EXPECT_NE(r.text.find(line), std::wstring::npos) << toUtf8(line);
      EXPECT_NE(r.text.find(c.reported), std::wstring::npos);
      const std::size_t defence = r.text.find(L"Defence modifiers:");
      ASSERT_NE(defence, std::wstring::npos);
      EXPECT_EQ(r.text.substr(defence, r.text.find(L'\n', defence) - defence).find(L"armour"), std::wstring::npos);
    }
    if (c.warning) {
      EXPECT_NE(defenderText.find(c.reported), std::wstring::npos) << "the box the player reads at once";
    }
    if (c.airDefender) {
      EXPECT_NE(defenderText.find(format("on the ground %s (it defends with a combat value of 2.00)",
                                         factorPercentText(2.0f / defenderValue))),
                std::wstring::npos);
    }

    game.reports->clear();
    clearDialogStack();
    actions::clearAttackPlan(game.temp);
    actions::deselect(game.temp);
    for (cJednostkaLadowa* u : std::vector<cJednostkaLadowa*>(game.landUnits.begin(), game.landUnits.end())) {
      game.map->getHex(u->hexX, u->hexY)->unit = nullptr;
      game.landUnits.remove(u);
      delete u;
    }
    for (cJednostkaLotnicza* u : std::vector<cJednostkaLotnicza*>(game.airUnits.begin(), game.airUnits.end())) {
      game.map->getHex(u->hexX, u->hexY)->unit = nullptr;
      game.airUnits.remove(u);
      delete u;
    }
  }
}

// Two clicks make a plan, the panel opens: wherever the view puts the two
// units under the panel's own place, the panel covers neither (nor the unit
// panel that opened), and a click on the defender reaches the map. Without a
// plan it goes back to its place.
TEST_F(SidePanels, TheAttackPanelOpensClearOfThePlansUnits) {
  const ClicksOnAShowingMap view;
  game.setMap(makeMap(16, 10));
  game.relations.setWar(1, 3, true);
  game.relations.setWar(3, 1, true);
  cJednostkaLadowa* own = addUnit(0, 6, 4);
  own->actionPoints = own->startingActionPoints = 3;
  cJednostkaLadowa* enemy = addUnit(0, 7, 4, 3);
  for (Panel p : {Panel::Unit, Panel::Attack, Panel::Hex, Panel::Diplomacy}) presentation.setPanelHidden(p, true);
  setCurrentGame(&game);
  const GuiRect home = in(attackPanel(), cAttackPanel::kId)->dialog()->toScreen(in(attackPanel(), cAttackPanel::kId)->boundingBox());
  const auto screenOf = [&](int column, int row) {
    return hexMiddleOnScreen(column, row, presentation.screenWidth(), presentation.screenHeight(), mapScale,
                             game.map->viewX, game.map->viewY);
  };
  struct Case {
    const char* what;
    int defenderX;  // where the view puts the defender's middle
  };
  const int w = presentation.screenWidth();
  const int middle = (home.left + home.right) / 2;
  const Case cases[] = {{"the defender under the panel's place", middle},
                        {"the attacker under the panel's place", middle + 83}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    actions::clearAttackPlan(game.temp);
    actions::deselect(game.temp);
    step();
    // The view: the defender's middle at the case's point, at the panel's height.
    const sScreenPoint at = screenOf(7, 4);
    game.map->viewX = game.map->targetX = game.map->viewX + static_cast<float>(at.x - c.defenderX);
    game.map->viewY = game.map->targetY = game.map->viewY + static_cast<float>(at.y - (home.top + home.bottom) / 2);
    step();
    const sScreenPoint a = screenOf(6, 4), d = screenOf(7, 4);
    ASSERT_FALSE(presentation.controlUnderCursor(a.x, a.y));
    clickAt(a.x, a.y);
    ASSERT_EQ(game.temp.selectedUnit, own);
    clickAt(d.x, d.y);
    ASSERT_NE(game.temp.getAttackPlan(), nullptr);
    ASSERT_FALSE(presentation.isPanelHidden(Panel::Attack));
    EXPECT_EQ(text(attackPanel(), cAttackPanel::kDefender), enemy->name);
    EXPECT_FALSE(presentation.controlUnderCursor(d.x, d.y)) << "the panel covers the defender";
    EXPECT_FALSE(presentation.controlUnderCursor(a.x, a.y)) << "the panel covers the attacker";
    CDXUTControl* frame = in(attackPanel(), cAttackPanel::kId);
    const GuiRect r = frame->dialog()->toScreen(frame->boundingBox());
    EXPECT_EQ(r.top, home.top);
    EXPECT_EQ(r.right - r.left, home.right - home.left);
    EXPECT_GE(r.left, 0);
    EXPECT_LE(r.right, w);
    ASSERT_FALSE(presentation.isPanelHidden(Panel::Unit));
    CDXUTControl* unitFrame = in(unitPanel(), cUnitPanel::kId);
    const GuiRect u = unitFrame->dialog()->toScreen(unitFrame->boundingBox());
    EXPECT_TRUE(r.left >= u.right || r.right <= u.left) << "over the unit panel";
  }
  // A short right click drops the plan: the panel opens at its own place.
  const auto at = msg::makeLParam(600, 100);
  driver.post(Message{msg::MouseMove, 0, at});
  driver.post(Message{msg::RButtonDown, msg::MkRButton, at});
  step();
  driver.post(Message{msg::RButtonUp, 0, at});
  step();
  step();
  ASSERT_EQ(game.temp.getAttackPlan(), nullptr);
  presentation.setPanelHidden(Panel::Attack, false);
  CDXUTControl* frame = in(attackPanel(), cAttackPanel::kId);
  const GuiRect back = frame->dialog()->toScreen(frame->boundingBox());
  EXPECT_EQ(back.left, home.left);
}

// A name longer than its box is cut at its end with an ellipsis where the
// box ends, the same way in every box that shows one: the info bar's
// country, the unit panel's owner and the unit's label on the map (which
// ran 700 pixels across the map for a name of 99 characters).
TEST_F(SidePanels, ALongNameIsCutAtItsEndWhereItsBoxEnds) {
  const ClicksOnAShowingMap view;
  game.setMap(makeMap(16, 10));
  const std::wstring country = L"United Kingdom of Great Britain and Northern Ireland and the Dominions";
  game.countries[0]->name = country;
  const std::wstring name(99, L'N');
  cJednostkaLadowa* unit = addUnit(0, 6, 4);
  unit->name = name;
  setCurrentGame(&game);
  const sScreenPoint at = hexMiddleOnScreen(6, 4, presentation.screenWidth(), presentation.screenHeight(), mapScale,
                                            game.map->viewX, game.map->viewY);
  clickAt(at.x, at.y);
  ASSERT_EQ(game.temp.selectedUnit, unit);
  presentation.refreshPanels();
  step();
  driver.clearDrawn();
  step();
  // Each drawn text of a name: its start, an ellipsis, and no more than its box.
  const auto drawnStarts = [&](const std::wstring& whole) {
    std::vector<std::wstring> shown;
    for (const std::wstring& call : drawn(L"text ")) {
      const std::size_t open = call.find(L'"'), close = call.find(L"\" ", open + 1);
      if (open == std::wstring::npos || close == std::wstring::npos) continue;
      const std::wstring text = call.substr(open + 1, close - open - 1);
      if (!text.empty() && text.size() >= 8 && whole.starts_with(text.substr(0, 8))) shown.push_back(text);
    }
    return shown;
  };
  const std::vector<std::wstring> countryTexts = drawnStarts(country);
  ASSERT_GE(countryTexts.size(), 2u) << "the info bar and the unit panel";
  for (const std::wstring& t : countryTexts) {
    EXPECT_TRUE(t.ends_with(L"\u2026")) << toUtf8(t);
    EXPECT_TRUE(country.starts_with(t.substr(0, t.size() - 1))) << "cut at its end only: " << toUtf8(t);
  }
  const std::vector<std::wstring> labels = drawnStarts(name);
  ASSERT_FALSE(labels.empty()) << "the label on the map";
  for (const std::wstring& t : labels) {
    EXPECT_TRUE(t.ends_with(L"\u2026")) << toUtf8(t);
    EXPECT_LT(7 * t.size(), 200u) << "bounded by its box, not 700 pixels";
  }
}

// A unit that leaves its hex by the player's order takes the selection with
// it: the frame, the unit panel and the status line stand on the hex it went
// to, never on the empty hex it left. A rebase by the panel's button, and
// one by the shift-free click of the preview the button opens.
TEST_F(SidePanels, TheSelectionFollowsAUnitThatLeavesItsHex) {
  const EnglishTexts english;
  const ClicksOnAShowingMap view;
  game.setMap(makeMap(16, 10));
  for (int x = 0; x < 16; ++x)
    for (int y = 0; y < 10; ++y) game.map->getHex(x, y)->controller = 1;
  for (cCountry* c : game.countries) {
    for (int level = 1; level <= 5; ++level)
      c->rules.setFromText("RangesMultiplierOfAirUnits/OnTechnologyLevels[" + std::to_string(level) + "]", "1");
    c->rules.setFromText("RangesBasicValue/TacticalRebase", "3");
    c->rules.setFromText("AirUnitsRebase/SupplyToRebaseUnitType21", "0");
  }
  cJednostkaLotnicza* bomber = bomberAt(1, L"Groupement de bombardement 6", 6, 4);
  bomber->visibility = 6;
  setCurrentGame(&game);
  step();
  const auto screenOf = [&](int column, int row) {
    return hexMiddleOnScreen(column, row, presentation.screenWidth(), presentation.screenHeight(), mapScale,
                             game.map->viewX, game.map->viewY);
  };
  const auto status = [&] {
    return static_cast<CDXUTStatic*>(presentation.infoPanel()->gui().getControlById(cInfoPanel::kStatus))->getText();
  };
  struct Case {
    int fromX, fromY, toX, toY;
  };
  for (const Case& c : {Case{6, 4, 8, 5}, Case{8, 5, 7, 3}}) {
    SCOPED_TRACE(format("%d|%d to %d|%d", c.fromX, c.fromY, c.toX, c.toY));
    bomber->actionPoints = 2;
    const sScreenPoint from = screenOf(c.fromX, c.fromY), to = screenOf(c.toX, c.toY);
    ASSERT_FALSE(presentation.controlUnderCursor(from.x, from.y));
    ASSERT_FALSE(presentation.controlUnderCursor(to.x, to.y));
    clickAt(from.x, from.y);
    ASSERT_EQ(game.temp.selectedUnit, bomber);
    ASSERT_TRUE(in(unitPanel(), cUnitPanel::kRebase)->getEnabled()) << toUtf8(tip(unitPanel(), cUnitPanel::kRebase));
    click(cUnitPanel::kRebase);
    ASSERT_EQ(game.temp.mapActionMode, map_action::kRebasePreview);
    ASSERT_NE(game.map->getHex(c.toX, c.toY)->marks & mark::kRebase, 0u) << "a destination";
    clickAt(to.x, to.y);
    ASSERT_EQ(game.map->getHex(c.toX, c.toY)->unit, bomber) << "rebased";
    EXPECT_EQ(game.temp.selectedHex, game.map->getHex(c.toX, c.toY));
    EXPECT_EQ(game.temp.selectedUnit, bomber);
    EXPECT_EQ(game.map->getHex(c.fromX, c.fromY)->marks & mark::kSelected, 0u) << "no frame on the hex it left";
    EXPECT_NE(game.map->getHex(c.toX, c.toY)->marks & mark::kSelected, 0u) << "the frame on its new hex";
    EXPECT_TRUE(status().starts_with(format("Hex %d|%d,", c.toX, c.toY))) << toUtf8(status());
    EXPECT_EQ(text(unitPanel(), cUnitPanel::kName), bomber->name);
  }
}

// A unit beside the plan's target that could join it never lies under the
// attack panel: the click meant for it reaches it. A click that cancels the
// plan closes the panel, where it stood open with every field "-".
TEST_F(SidePanels, TheAttackPanelLeavesTheTargetsNeighboursClickable) {
  const ClicksOnAShowingMap view;
  game.setMap(makeMap(16, 10));
  game.relations.setWar(1, 3, true);
  game.relations.setWar(3, 1, true);
  cJednostkaLadowa* own = addUnit(0, 6, 4);
  cJednostkaLadowa* corps = addUnit(0, 8, 4);  // south-east of the target
  for (cJednostkaLadowa* u : {own, corps}) u->actionPoints = u->startingActionPoints = 3;
  addUnit(0, 7, 4, 3);
  for (Panel p : {Panel::Unit, Panel::Attack, Panel::Hex, Panel::Diplomacy}) presentation.setPanelHidden(p, true);
  setCurrentGame(&game);
  CDXUTControl* frame = in(attackPanel(), cAttackPanel::kId);
  const GuiRect home = frame->dialog()->toScreen(frame->boundingBox());
  const auto screenOf = [&](int column, int row) {
    return hexMiddleOnScreen(column, row, presentation.screenWidth(), presentation.screenHeight(), mapScale,
                             game.map->viewX, game.map->viewY);
  };
  step();
  // The view puts the corps' middle in the middle of the panel's place.
  const sScreenPoint at = screenOf(8, 4);
  game.map->viewX = game.map->targetX = game.map->viewX + static_cast<float>(at.x - (home.left + home.right) / 2);
  game.map->viewY = game.map->targetY = game.map->viewY + static_cast<float>(at.y - (home.top + home.bottom) / 2);
  step();
  const sScreenPoint a = screenOf(6, 4), d = screenOf(7, 4), c = screenOf(8, 4);
  clickAt(a.x, a.y);
  clickAt(d.x, d.y);
  ASSERT_NE(game.temp.getAttackPlan(), nullptr);
  ASSERT_FALSE(presentation.isPanelHidden(Panel::Attack));
  EXPECT_FALSE(presentation.controlUnderCursor(c.x, c.y)) << "the panel covers the corps beside the target";
  clickAt(c.x, c.y);
  ASSERT_NE(game.temp.getAttackPlan(), nullptr);
  EXPECT_EQ(game.temp.getAttackPlan()->countAttackers(), 2) << "the corps joined";
  const sScreenPoint away = screenOf(2, 8);
  ASSERT_FALSE(presentation.controlUnderCursor(away.x, away.y));
  clickAt(away.x, away.y);
  EXPECT_EQ(game.temp.getAttackPlan(), nullptr) << "cancelled";
  EXPECT_TRUE(presentation.isPanelHidden(Panel::Attack)) << "nothing left to show";
}

// The panels that opened for an attack close once they have nothing left
// to show, where they stayed with every field "-": the attack panel after
// the attack, and the unit panel of an enemy unit that leaves its hex (as a
// retreat does).
TEST_F(SidePanels, PanelsLeftWithNothingToShowClose) {
  const ClicksOnAShowingMap view;
  const float delay = getDelay(kDelayHumanCombatResult);
  setDelay(kDelayHumanCombatResult, 0.0f);  // no report to close
  game.setMap(makeMap(16, 10));
  game.relations.setWar(1, 3, true);
  game.relations.setWar(3, 1, true);
  cJednostkaLadowa* own = addUnit(0, 6, 4);
  own->actionPoints = own->startingActionPoints = 3;
  addUnit(0, 7, 4, 3);
  cJednostkaLadowa* other = addUnit(0, 9, 6, 3);
  for (Panel p : {Panel::Unit, Panel::Attack, Panel::Hex, Panel::Diplomacy}) presentation.setPanelHidden(p, true);
  setCurrentGame(&game);
  game.map->setViewPosition(7.0f * cMap::kHexWidth, 5.0f * 98.0f);
  step();
  const auto clickHex = [&](int column, int row) {
    const sScreenPoint at = hexMiddleOnScreen(column, row, presentation.screenWidth(), presentation.screenHeight(),
                                              mapScale, game.map->viewX, game.map->viewY);
    ASSERT_FALSE(presentation.controlUnderCursor(at.x, at.y)) << column << "|" << row;
    clickAt(at.x, at.y);
    step();
  };
  clickHex(6, 4);
  clickHex(7, 4);
  ASSERT_NE(game.temp.getAttackPlan(), nullptr);
  ASSERT_FALSE(presentation.isPanelHidden(Panel::Attack));
  PanelDraws draws({3, 3, 3, 3, 3, 3});
  clickHex(7, 4);  // the attack
  EXPECT_EQ(game.temp.getAttackPlan(), nullptr);
  EXPECT_TRUE(presentation.isPanelHidden(Panel::Attack)) << "the spent plan's panel stayed with \"-\"";
  setDelay(kDelayHumanCombatResult, delay);

  clickHex(9, 6);
  ASSERT_FALSE(presentation.isPanelHidden(Panel::Unit));
  ASSERT_EQ(text(unitPanel(), cUnitPanel::kName), other->name);
  game.map->getHex(9, 6)->unit = nullptr;  // it retreats
  other->hexX = 10;
  game.map->getHex(10, 6)->unit = other;
  presentation.refreshPanel(Panel::Unit);
  step();
  EXPECT_TRUE(presentation.isPanelHidden(Panel::Unit)) << "the unit panel stayed with every field \"-\"";
}

// A click on a sea zone selects no unit: the unit panel that opened for a
// unit closes, where it stayed with every field "-".
TEST_F(SidePanels, AClickOnASeaZoneClosesTheUnitPanel) {
  const ClicksOnAShowingMap view;
  addUnit(0, 1, 1);
  addPanelSeaNode(game, sWezelGrafuMorz::kSeaZone, L"North Sea", 4, 1);
  for (int y = 0; y < 4; ++y)
    for (int x = 4; x < 6; ++x) game.map->getHex(x, y)->seaNodeId = 1;
  for (Panel p : {Panel::Unit, Panel::Attack, Panel::Hex, Panel::Diplomacy}) presentation.setPanelHidden(p, true);
  game.map->viewX = game.map->targetX = 300.0f;
  game.map->viewY = game.map->targetY = 250.0f;
  setCurrentGame(&game);
  step();
  const auto screenOf = [&](int column, int row) {
    return hexMiddleOnScreen(column, row, presentation.screenWidth(), presentation.screenHeight(), mapScale,
                             game.map->viewX, game.map->viewY);
  };
  const sScreenPoint land = screenOf(1, 1), sea = screenOf(4, 1);
  ASSERT_FALSE(presentation.controlUnderCursor(land.x, land.y));
  clickAt(land.x, land.y);
  ASSERT_FALSE(presentation.isPanelHidden(Panel::Unit)) << "the unit's panel opens";
  ASSERT_FALSE(presentation.controlUnderCursor(sea.x, sea.y));
  clickAt(sea.x, sea.y);
  ASSERT_EQ(game.temp.selectedHex, game.map->getHex(4, 1));
  EXPECT_TRUE(presentation.isPanelHidden(Panel::Unit));
}

// --- hex panel ---------------------------------------------------------------------

TEST_F(SidePanels, HexPanelDescribesCitiesPortsResourcesAndSeaZones) {
  const ScopedTexts texts({{"hex_panel_supply_main_source", L"main %i"}, {"hex_panel_city_name_port", L"%s [%i]"}});
  game.countries[0]->rules.setIntAt(ruleSlotByName("SupplyLevels/MaximumSupply"), 9);
  addPanelSeaNode(game, sWezelGrafuMorz::kPort, L"Baltic", 1, 1);
  game.seaGraph.node(1).sizeCurrent = 3;
  struct Case {
    const char* what;
    int type;  // -1 no city
    bool water;
    const wchar_t *label, *name, *supply, *production;
  };
  // A land hex on the coast carries its landing zone's ID: the zone is not the
  // hex's name.
  const Case cases[] = {
      {"sea zone", -1, true, L"hex_panel_name_sea_zone", L"Baltic", L"-", L"-"},
      {"supply city", cCity::kSupply, false, L"hex_panel_name_city", L"City1_1", L"main 9", L"2.50/4.50"},
      {"city", cCity::kNormal, false, L"hex_panel_name_city", L"City1_1", L"6 (8)", L"2.50/4.50"},
      {"supply port", cCity::kSupplyPort, false, L"hex_panel_name_port", L"City1_1 [3]", L"main 9", L"2.50/4.50"},
      {"port", cCity::kPort, false, L"hex_panel_name_port", L"City1_1 [3]", L"6 (8)", L"2.50/4.50"},
      {"resources", cCity::kResources, false, L"hex_panel_name_resources", L"City1_1", L"-", L"2.50"},
      {"coast", -1, false, L"-", L"-", L"-", L"-"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    cHex* hex = game.map->getHex(1, 1);
    const std::uint8_t land = hex->terrain;
    hex->city = nullptr;
    hex->seaNodeId = 1;
    if (c.water) hex->terrain = kTerrainWater;
    if (c.type >= 0) {
      cCity* city = addCity(game, 1, 1, c.type, 4, 2.5f);
      city->productionPointsLostToBombing = 2;
      city->supply = 8;
      city->supplyByCountry = {6, 0, 0};
    }
    select(1, 1);
    EXPECT_EQ(text(hexPanel(), cHexPanel::kNameLabel), c.label);
    EXPECT_EQ(text(hexPanel(), cHexPanel::kName), c.name);
    EXPECT_EQ(text(hexPanel(), cHexPanel::kSupply), c.supply);
    EXPECT_EQ(text(hexPanel(), cHexPanel::kProduction), c.production);
    EXPECT_EQ(text(hexPanel(), cHexPanel::kVictory), c.type >= 0 ? L"4" : L"-");
    hex->terrain = land;
  }
  EXPECT_EQ(text(hexPanel(), cHexPanel::kController), L"C1");
  EXPECT_EQ(text(hexPanel(), cHexPanel::kWeather), L"weather_good");
  game.temp.selectedHex = nullptr;
  hexPanel()->refresh();
  EXPECT_EQ(text(hexPanel(), cHexPanel::kName), L"-");
}

TEST_F(SidePanels, HarbourButtonFollowsTheHexAndTheMoney) {
  const ScopedTexts texts({{"hexpanel_mulberry_hint_not_enough_pp", L"costs %.0f"}});
  setRule(1, "Mulberry/CostOfInstallingMulberry", 50);
  setRule(2, "Mulberry/CostOfInstallingMulberry", 30);
  for (int y = 0; y < 4; ++y) game.map->getHex(3, y)->seaNodeId = 1;
  struct Case {
    const char* what;
    int x, y, controller;
    double pp;
    const wchar_t* tooltip;
  };
  const Case cases[] = {
      {"sea", 4, 1, 0, 100, L"hexpanel_mulberry_hint_not_land_hex"},
      {"inland", 1, 1, 1, 100, L"hexpanel_mulberry_hint_not_coastal_hex"},
      {"neutral's coast", 3, 1, 3, 100, L"hexpanel_mulberry_hint_not_friendly_hex"},
      {"one PP short", 3, 1, 1, 49, L"costs 50"},
      {"an ally's coast at peace", 3, 1, 2, 50, L"hexpanel_mulberry_hint"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    game.map->getHex(c.x, c.y)->controller = static_cast<std::uint8_t>(c.controller);
    game.countries[0]->productionPoints = c.pp;
    select(c.x, c.y);
    EXPECT_EQ(tip(hexPanel(), cHexPanel::kBuildHarbour), c.tooltip);
    expectButtonIsTheTest(
        hexPanel()->gui().getControlById(cHexPanel::kBuildHarbour),
        actions::buildHarbour(game, *game.map->getHex(c.x, c.y), *game.countries[0], actions::Mode::kTest));
  }
  // Built for the ally, paid by the player at the ally's price.
  game.countries[1]->setUnitTypeName(cCountry::unitTypeSlot(unit_type::kMulberry), L"unused");
  game.countries[0]->setUnitTypeName(cCountry::unitTypeSlot(unit_type::kMulberry), L"Harbour %s-%i");
  PanelDraws draws({0});
  // The button asks first: a No keeps the points and builds nothing.
  hexPanel()->onGUIEvent(0, cHexPanel::kBuildHarbour, nullptr);
  ASSERT_NE(topAs<cDialogPotwierdzenia>(), nullptr) << "the price is asked for";
  EXPECT_EQ(topAs<cDialog>()->owner, hexPanel());
  hexPanel()->onGUIEvent(0, cDialogPotwierdzenia::kNo, nullptr);
  popDialogs(1);
  EXPECT_EQ(game.map->getHex(3, 1)->unit, nullptr);
  EXPECT_DOUBLE_EQ(game.countries[0]->productionPoints, 50.0);
  hexPanel()->onGUIEvent(0, cDialogPotwierdzenia::kYes, nullptr);  // a stray answer does nothing
  EXPECT_EQ(game.map->getHex(3, 1)->unit, nullptr);
  // A Yes builds, and the player is told what was done.
  hexPanel()->onGUIEvent(0, cHexPanel::kBuildHarbour, nullptr);
  hexPanel()->onGUIEvent(0, cDialogPotwierdzenia::kYes, nullptr);
  popDialogs(1);  // the question closes itself after its answer
  auto* harbour = dynamic_cast<cMulberry*>(game.map->getHex(3, 1)->unit);
  ASSERT_NE(harbour, nullptr);
  EXPECT_EQ(harbour->countryId, 2);
  // Seen as a loaded harbour is: its counter drawn, its panel filled.
  EXPECT_EQ(harbour->visibility, 6);
  EXPECT_EQ(harbour->name, L"Harbour %s-10") << "only the number is put in; the name is no format";
  EXPECT_DOUBLE_EQ(game.countries[0]->productionPoints, 20.0);
  EXPECT_EQ(tip(hexPanel(), cHexPanel::kBuildHarbour), L"hexpanel_mulberry_hint_occupied");
  ASSERT_NE(topAs<cDialogTekstowy>(), nullptr) << "the build is reported";

  // A question answered after the hex stopped being friendly (the panel not
  // refreshed since) builds nothing and charges nothing.
  clearDialogStack();
  game.countries[0]->productionPoints = 100;
  game.map->getHex(3, 2)->controller = 1;
  select(3, 2);
  hexPanel()->onGUIEvent(0, cHexPanel::kBuildHarbour, nullptr);
  ASSERT_NE(topAs<cDialogPotwierdzenia>(), nullptr);
  game.map->getHex(3, 2)->controller = 3;
  hexPanel()->onGUIEvent(0, cDialogPotwierdzenia::kYes, nullptr);
  EXPECT_EQ(game.map->getHex(3, 2)->unit, nullptr);
  EXPECT_DOUBLE_EQ(game.countries[0]->productionPoints, 100.0);
}

// The button asks for the price the build charges, the one of the hex's
// controller, so an allowed build never leaves the treasury below 0; the
// number of the name is the generator's draw mod 90 + 10.
using HarbourPrice = SidePanels;

TEST_F(HarbourPrice, TheButtonChecksThePriceTheBuildCharges) {
  const ScopedTexts texts({{"hexpanel_mulberry_hint_not_enough_pp", L"costs %.0f"}});
  for (int y = 0; y < 4; ++y) game.map->getHex(3, y)->seaNodeId = 1;
  game.countries[0]->setUnitTypeName(cCountry::unitTypeSlot(unit_type::kMulberry), L"Mulberry %i");
  const struct {
    const char* what;
    int ownPrice, allyPrice;
    double pp;
    const wchar_t* tooltip;
    double ppAfter;
  } cases[] = {
      {"the ally's dearer hex is refused", 50, 80, 50, L"costs 80", 50},
      {"the ally's cheaper hex is allowed", 80, 30, 40, L"hexpanel_mulberry_hint", 10},
      {"exactly the ally's price", 10, 80, 80, L"hexpanel_mulberry_hint", 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    setRule(1, "Mulberry/CostOfInstallingMulberry", c.ownPrice);
    setRule(2, "Mulberry/CostOfInstallingMulberry", c.allyPrice);
    cHex* hex = game.map->getHex(3, 1);
    hex->controller = 2;
    if (hex->unit) {
      game.landUnits.remove_if([&](const cJednostkaLadowa* u) { return u == hex->unit; });
      delete hex->unit;
      hex->unit = nullptr;
    }
    game.countries[0]->productionPoints = c.pp;
    select(3, 1);
    EXPECT_EQ(tip(hexPanel(), cHexPanel::kBuildHarbour), c.tooltip);
    PanelDraws draws({32767});
    hexPanel()->onGUIEvent(0, cHexPanel::kBuildHarbour, nullptr);
    hexPanel()->onGUIEvent(0, cDialogPotwierdzenia::kYes, nullptr);
    clearDialogStack();
    EXPECT_DOUBLE_EQ(game.countries[0]->productionPoints, c.ppAfter);
    EXPECT_GE(game.countries[0]->productionPoints, 0.0);
    if (c.ppAfter != c.pp) {
      ASSERT_NE(hex->unit, nullptr);
      EXPECT_EQ(hex->unit->name, L"Mulberry 99") << "the game's randomInt(10, 99) of 32767";
    } else {
      EXPECT_EQ(hex->unit, nullptr);
    }
  }
}

TEST(HarbourName, ReplacesTheFirstNumberMarkOnly) {
  struct Case {
    const wchar_t *typeName, *expected;
  };
  const Case cases[] = {{L"Mulberry %i", L"Mulberry 42"},
                        {L"Mulberry", L"Mulberry"},
                        {L"%d/%i", L"42/%i"},
                        {L"%s %n %x", L"%s %n %x"},
                        {L"Port %n %i", L"Port %n 42"}};
  for (const Case& c : cases) EXPECT_EQ(cMulberry::nameFor(c.typeName, 42), c.expected) << toUtf8(c.typeName);
  EXPECT_EQ(cMulberry::nameFor(std::wstring(150, L'x'), 42).size(), 99u);
}

// --- diplomacy panel ---------------------------------------------------------------

TEST_F(SidePanels, DiplomacyButtonsFollowWhoseCountryIsShown) {
  const auto shownButtons = [&] {
    std::vector<int> out;
    for (int id = 602; id <= 608; ++id)
      if (in(diplomacyPanel(), id)->getVisible()) out.push_back(id);
    return out;
  };
  select(1, 1);  // the player's own hex
  EXPECT_EQ(shownButtons(), (std::vector<int>{605, 606, 607, 608}));
  EXPECT_EQ(text(diplomacyPanel(), cDiplomacyPanel::kCountry), L"C1");
  game.map->getHex(1, 1)->controller = 3;
  select(1, 1);
  EXPECT_EQ(shownButtons(), (std::vector<int>{602, 603, 604}));
  EXPECT_FALSE(tip(diplomacyPanel(), 602).empty()) << "the check explains the button";
  // A hex of no country (a sea, a pick in the convoys manager): the country
  // the player picked last stays, never a panel of "-".
  game.map->getHex(1, 1)->controller = 0;
  select(1, 1);
  EXPECT_EQ(text(diplomacyPanel(), cDiplomacyPanel::kCountry), L"C3");
  EXPECT_EQ(shownButtons(), (std::vector<int>{602, 603, 604}));
  EXPECT_TRUE(in(diplomacyPanel(), cDiplomacyPanel::kFlag)->getVisible());
  // Another player, who picked nothing yet, finds his own country.
  game.temp.currentCountry = game.countries[1];
  game.temp.selectedHex = nullptr;
  diplomacyPanel()->refresh();
  EXPECT_EQ(text(diplomacyPanel(), cDiplomacyPanel::kCountry), L"C2");
  EXPECT_EQ(shownButtons(), (std::vector<int>{605, 606, 607, 608}));
}

TEST_F(SidePanels, DiplomacyWarQuestionOpensOnceAndElectionsInAFirmDemocracyActAtOnce) {
  game.countries[0]->orientation = 1;  // pro-axis against a democracy: war may be declared
  game.countries[2]->orientation = 0;
  game.countries[0]->diplomaticPoints = 1000;
  game.map->getHex(1, 1)->controller = 3;
  select(1, 1);
  cDiplomacyPanel* p = diplomacyPanel();
  ASSERT_TRUE(in(p, cDiplomacyPanel::kDeclareWar)->getEnabled()) << tip(p, cDiplomacyPanel::kDeclareWar);
  p->onGUIEvent(0, cDiplomacyPanel::kDeclareWar, nullptr);
  p->onGUIEvent(0, cDiplomacyPanel::kDeclareWar, nullptr);
  EXPECT_EQ(dialogStackCopy().size(), 1u);
  EXPECT_EQ(p->pendingAction, cDiplomacyPanel::kWarQuestion);
  key(27);  // no
  EXPECT_EQ(p->pendingAction, cDiplomacyPanel::kNoAction);
  EXPECT_TRUE(dialogStackCopy().empty());
  p->onGUIEvent(0, cDiplomacyPanel::kDeclareWar, nullptr);
  key(13);  // yes: the result stays on screen once the question has gone
  EXPECT_NE(topAs<cDialogTekstowy>(), nullptr);
  EXPECT_TRUE(game.relations.isAtWar(1, 3));
  clearDialogStack();

  game.map->getHex(1, 1)->controller = 1;
  game.countries[0]->orientation = 0;
  select(1, 1);
  p->onGUIEvent(0, cDiplomacyPanel::kElections, nullptr);
  EXPECT_EQ(p->pendingAction, cDiplomacyPanel::kNoAction) << "no choice to wait for";
  EXPECT_EQ(topAs<cDialogWyborow>(), nullptr);
  EXPECT_NE(topAs<cDialogTekstowy>(), nullptr);
}

// Elections left to chance in the player's pro-axis neutral: chance draws
// from the game's generator in the action, so a game of the same seed gives
// the same outcome, whatever the screen drew meanwhile.
TEST_F(SidePanels, ElectionsLeftToChanceReplayWithTheGamesSeed) {
  cCountry& neutral = *game.countries[0];
  neutral.alliance = 0;
  game.map->getHex(1, 1)->controller = 1;
  setCurrentGame(&game);
  const auto electionsByChance = [&](std::uint32_t seed) {
    neutral.orientation = 4;
    neutral.DoneParliamentaryElections = false;
    vsk::seedRandom(seed);
    select(1, 1);
    EXPECT_TRUE(in(diplomacyPanel(), cDiplomacyPanel::kElections)->getEnabled())
        << tip(diplomacyPanel(), cDiplomacyPanel::kElections);
    click(cDiplomacyPanel::kElections);
    EXPECT_NE(topAs<cDialogWyborow>(), nullptr);
    vsk::ScreenRandom().draw();  // the screen's draws reach no game roll
    click(cDialogWyborow::kRandom);
    EXPECT_EQ(topAs<cDialogWyborow>(), nullptr);
    EXPECT_TRUE(neutral.DoneParliamentaryElections);
    clearDialogStack();
    return neutral.orientation;
  };
  std::set<int> outcomes;
  for (std::uint32_t seed : {1u, 777777u, 99999999u, 65536u, 424242u}) {
    const int first = electionsByChance(seed);
    EXPECT_EQ(electionsByChance(seed), first) << "seed " << seed;
    outcomes.insert(first);
  }
  EXPECT_GT(outcomes.size(), 1u);
  EXPECT_TRUE(std::ranges::includes(std::set<int>{1, 3, 5}, outcomes));
  setCurrentGame(nullptr);
}

// A neutral of the player's own bloc (as Ireland is to the United Kingdom):
// pressure says its price on the button and costs exactly that; its result
// and the panel give the alliance entry in per cent; war and a coup are
// greyed without a price, and their hints say why.
TEST_F(SidePanels, DiplomacyButtonsShowTheirPriceAndTheResultKeepsThePerCent) {
  const EnglishTexts english;
  for (const auto& [name, value] : {std::pair{"ExertPressure/NumberOfDices", 1.0f},
                                    std::pair{"ExertPressure/SidesOfDice", 6.0f}, std::pair{"ExertPressure/Add", 5.0f}})
    game.rules.setFloatAt(ruleSlotByName(name), value);
  cCountry& player = *game.countries[0];
  cCountry& neutral = *game.countries[2];
  player.orientation = neutral.orientation = 0;
  neutral.politicalStrength = 15;
  neutral.allianceEntry = 0;
  player.diplomaticPoints = 20;
  game.map->getHex(1, 1)->controller = 3;
  select(1, 1);
  setCurrentGame(&game);
  cDiplomacyPanel* p = diplomacyPanel();
  EXPECT_EQ(text(p, cDiplomacyPanel::kPressure), L"Exert pressure: 15 DP");
  EXPECT_EQ(tip(p, cDiplomacyPanel::kPressure), L"Hasten the alliance entry of C3. Cost: 15 DP.");
  EXPECT_FALSE(in(p, cDiplomacyPanel::kDeclareWar)->getEnabled());
  EXPECT_EQ(text(p, cDiplomacyPanel::kDeclareWar), L"Declare war");
  EXPECT_EQ(tip(p, cDiplomacyPanel::kDeclareWar), L"War cannot be declared on a country of a similar orientation");
  EXPECT_FALSE(in(p, cDiplomacyPanel::kCoup)->getEnabled());
  EXPECT_EQ(tip(p, cDiplomacyPanel::kCoup), L"C3 already has the same orientation");
  // The pointer on a greyed button brings its reason up.
  CDXUTControl* war = in(p, cDiplomacyPanel::kDeclareWar);
  const GuiRect r = war->dialog()->toScreen(war->boundingBox());
  driver.post(Message{msg::MouseMove, 0, msg::makeLParam((r.left + r.right) / 2, (r.top + r.bottom) / 2)});
  step();
  EXPECT_EQ(guiState().hintBox.text(), L"War cannot be declared on a country of a similar orientation");

  PanelDraws draws({0, 0});
  click(cDiplomacyPanel::kPressure);
  EXPECT_EQ(player.diplomaticPoints, 5);
  ASSERT_NE(topAs<cDialogTekstowy>(), nullptr);
  ASSERT_GT(neutral.allianceEntry, 0);
  EXPECT_EQ(static_cast<CDXUTStatic*>(control(cDialogTekstowy::kDefaultText))->getText(),
            format("Alliance entry of C3 changes from 0%% to %i%% under pressure from C1.", neutral.allianceEntry));
  EXPECT_EQ(text(p, 619), format("%i%%", neutral.allianceEntry));
  setCurrentGame(nullptr);
}

// Each diplomacy button is its action's test run, in every state that
// refuses it (the computer meets the same refusals through the same
// actions): greyed exactly when refused, its hint the reason's text; a click
// on a greyed button changes nothing.
TEST_F(SidePanels, TheDiplomacyButtonsAreTheirActionsTest) {
  using P = cDiplomacyPanel;
  using vsk::Refusal;
  using actions::Mode;
  const EnglishTexts english;
  cCountry& player = *game.countries[0];
  cCountry& other = *game.countries[2];
  const auto testRun = [&](int button) {
    cCountry& shown = *diplomacyPanel()->shownCountry;
    switch (button) {
      case P::kDeclareWar: return actions::declareWar(player, shown, Mode::kTest);
      case P::kPressure: return actions::exertPressure(player, shown, Mode::kTest);
      case P::kCoup: return actions::stageCoup(player, shown, Mode::kTest);
      case P::kDelayEntry: return actions::delayAllianceEntry(shown, Mode::kTest);
      case P::kHasteEntry: return actions::hasteAllianceEntry(shown, Mode::kTest);
      case P::kElections: return actions::holdElections(shown, actions::orientationAsked(shown), Mode::kTest);
      default: return actions::changeOrientation(shown, actions::orientationAsked(shown), Mode::kTest);
    }
  };
  struct Case {
    const char* what;
    bool own;  // the player's own country shown, or the neutral 3
    std::function<void()> setup;
    int button;
    Refusal reason;
  };
  const auto none = [] {};
  for (const char* attacker : kWarDeclarationAttackers)
    for (const char* target : kWarDeclarationTargets)
      game.rules.setIntAt(ruleSlotByName(std::string("WarDeclarationCost/") + attacker + "On" + target), 50);
  const auto war = [&](int a, int b) {
    game.relations.setWar(a, b, true);
    game.relations.setWar(b, a, true);
  };
  // The player: a nationalist regime with 1000 DP; the neutral: pro-allied,
  // entry 50, political strength 40. Shown as his own, the player is a
  // pro-axis neutral with entry 50.
  const Case cases[] = {
      {"foreign: war", false, none, P::kDeclareWar, Refusal::kNone},
      {"foreign: pressure", false, none, P::kPressure, Refusal::kNone},
      {"foreign: coup", false, none, P::kCoup, Refusal::kNone},
      {"war on the same bloc", false, [&] { player.orientation = 0; }, P::kDeclareWar, Refusal::kWarSameBloc},
      {"war on an ally", false, [&] { player.alliance = other.alliance = 1; }, P::kDeclareWar,
       Refusal::kWarOnAlly},
      {"war on an enemy", false, [&] { war(1, 3); }, P::kDeclareWar, Refusal::kWarAlreadyAtWar},
      {"war on a country out of the game", false, [&] { other.isActive = false; }, P::kDeclareWar,
       Refusal::kWarOutOfGame},
      {"war on an alliance's member", false, [&] { other.alliance = 2; }, P::kDeclareWar, Refusal::kWarOnAllianceMember},
      {"pressure on an alliance's member", false, [&] { other.alliance = 2; }, P::kPressure,
       Refusal::kPressureInAlliance},
      {"pressure twice", false, [&] { other.DoneExertPressureAxis = true; }, P::kPressure,
       Refusal::kPressureByAxisThisTurn},
      {"pressure on entry 0", false, [&] { other.allianceEntry = 0; }, P::kPressure, Refusal::kPressureEntryAtZero},
      {"pressure without points", false, [&] { player.orientation = 0; player.diplomaticPoints = 39; }, P::kPressure,
       Refusal::kDiplomacyNotEnoughPoints},
      {"coup in an alliance", false, [&] { other.alliance = 2; }, P::kCoup, Refusal::kCoupInAlliance},
      {"coup in a war", false, [&] { war(2, 3); }, P::kCoup, Refusal::kCoupAtWar},
      {"coup of the same orientation", false, [&] { player.orientation = 3; }, P::kCoup, Refusal::kCoupSameOrientation},
      {"own: delay", true, none, P::kDelayEntry, Refusal::kNone},
      {"own: haste", true, none, P::kHasteEntry, Refusal::kNone},
      {"own: elections", true, none, P::kElections, Refusal::kNone},
      {"own: orientation", true, none, P::kOrientation, Refusal::kNone},
      {"delay in an alliance", true, [&] { player.alliance = 1; }, P::kDelayEntry, Refusal::kEntryInAlliance},
      {"delay at entry 0", true, [&] { player.allianceEntry = 0; }, P::kDelayEntry, Refusal::kDelayEntryAtLeast},
      {"delay twice", true, [&] { player.DoneDelayWarEntry = true; }, P::kDelayEntry, Refusal::kDelayDoneThisTurn},
      {"delay without points", true, [&] { player.diplomaticPoints = 0; }, P::kDelayEntry,
       Refusal::kDiplomacyNotEnoughPoints},
      {"haste twice", true, [&] { player.DoneHasteWarEntry = true; }, P::kHasteEntry, Refusal::kHasteDoneThisTurn},
      {"elections in a regime", true, [&] { player.orientation = 1; }, P::kElections, Refusal::kElectionsInRegime},
      {"elections twice", true, [&] { player.DoneParliamentaryElections = true; }, P::kElections,
       Refusal::kElectionsHeld},
      {"elections in a war", true, [&] { war(1, 3); }, P::kElections,
       Refusal::kElectionsAtWar},
      {"elections in an alliance", true, [&] { player.alliance = 1; }, P::kElections, Refusal::kElectionsInAlliance},
      {"orientation twice", true, [&] { player.DoneTurnInOrientation = true; }, P::kOrientation,
       Refusal::kOrientationDoneThisTurn},
      {"orientation in a war", true, [&] { war(1, 3); }, P::kOrientation,
       Refusal::kOrientationAtWar},
      {"orientation in an alliance", true, [&] { player.alliance = 1; }, P::kOrientation,
       Refusal::kOrientationInAlliance},
      {"orientation without points", true, [&] { player.diplomaticPoints = 39; }, P::kOrientation,
       Refusal::kDiplomacyNotEnoughPoints},
      {"orientation in unrest", true, [&] { player.socialUnrest = 75; }, P::kOrientation, Refusal::kOrientationUnrest},
  };
  setCurrentGame(&game);
  for (const Case& k : cases) {
    SCOPED_TRACE(k.what);
    for (cCountry* c : {&player, &other}) {
      c->isActive = true;
      c->alliance = 0;
      c->allianceEntry = 50;
      c->politicalStrength = 40;
      c->socialUnrest = 0;
      c->DoneDelayWarEntry = c->DoneHasteWarEntry = c->DoneParliamentaryElections = false;
      c->DoneTurnInOrientation = c->DoneExertPressureAxis = false;
    }
    player.orientation = k.own ? 4 : 1;
    player.diplomaticPoints = 1000;
    other.orientation = 3;
    game.relations.reset(3);
    k.setup();
    game.map->getHex(1, 1)->controller = k.own ? 1 : 3;
    select(1, 1);
    ASSERT_EQ(diplomacyPanel()->shownCountry, k.own ? &player : &other);
    for (int button = P::kDeclareWar; button <= P::kOrientation; ++button)
      if (in(diplomacyPanel(), button)->getVisible()) expectButtonIsTheTest(in(diplomacyPanel(), button), testRun(button));
    const actions::Result test = testRun(k.button);
    EXPECT_EQ(test.reason, k.reason) << (test.done() ? "done" : test.key());
    if (k.reason == Refusal::kNone) continue;
    const int points = player.diplomaticPoints;
    click(k.button);
    EXPECT_TRUE(dialogStackCopy().empty()) << dialogStackCopy().size();
    EXPECT_EQ(player.diplomaticPoints, points);
    clearDialogStack();
  }
  setCurrentGame(nullptr);
}

// A greyed button's reason is one phrase and reads as a hint, without a full
// stop, under the pointer.
TEST_F(SidePanels, TooFewDiplomaticPointsIsAHintOfOnePhrase) {
  const EnglishTexts english;
  cCountry& player = *game.countries[0];
  cCountry& neutral = *game.countries[2];
  player.orientation = neutral.orientation = 0;
  neutral.politicalStrength = 15;
  neutral.allianceEntry = 0;
  player.diplomaticPoints = 6;
  game.map->getHex(1, 1)->controller = 3;
  select(1, 1);
  setCurrentGame(&game);
  cDiplomacyPanel* p = diplomacyPanel();
  CDXUTControl* pressure = in(p, cDiplomacyPanel::kPressure);
  ASSERT_FALSE(pressure->getEnabled());
  const GuiRect r = pressure->dialog()->toScreen(pressure->boundingBox());
  driver.post(Message{msg::MouseMove, 0, msg::makeLParam((r.left + r.right) / 2, (r.top + r.bottom) / 2)});
  step();
  step(2.0f);  // past the hint's delay
  EXPECT_EQ(guiState().hintBox.text(), L"Not enough diplomatic points: 15 needed, 6 available");
  setCurrentGame(nullptr);
}

// A pressure button still lit after the turn's one pressure of the bloc was
// made (the panel not yet refreshed) presses nothing: the box says why.
TEST_F(SidePanels, AStalePressureButtonIsRefusedWithItsReason) {
  const EnglishTexts english;
  cCountry& player = *game.countries[0];
  cCountry& neutral = *game.countries[2];
  player.orientation = neutral.orientation = 0;
  neutral.politicalStrength = 15;
  neutral.allianceEntry = 0;
  player.diplomaticPoints = 20;
  game.map->getHex(1, 1)->controller = 3;
  select(1, 1);
  setCurrentGame(&game);
  cDiplomacyPanel* p = diplomacyPanel();
  ASSERT_TRUE(in(p, cDiplomacyPanel::kPressure)->getEnabled());
  neutral.DoneExertPressureAllied = true;
  PanelDraws draws({0, 0});
  click(cDiplomacyPanel::kPressure);
  EXPECT_EQ(player.diplomaticPoints, 20);
  EXPECT_EQ(neutral.allianceEntry, 0);
  ASSERT_NE(topAs<cDialogTekstowy>(), nullptr);
  EXPECT_EQ(static_cast<CDXUTStatic*>(control(cDialogTekstowy::kDefaultText))->getText(),
            L"C3 has already been pressed by the Allies this turn");
  EXPECT_FALSE(in(p, cDiplomacyPanel::kPressure)->getEnabled());
  setCurrentGame(nullptr);
}

// Pressed once, the pressure button greys and its hint says why, under the
// pointer that pressed it, however the result box closes: by Enter (the
// pointer never left the button) or by its OK (the box took the hint).
TEST_F(SidePanels, ThePressureButtonPressedOnceSaysWhyItIsGreyed) {
  const EnglishTexts english;
  cCountry& player = *game.countries[0];
  cCountry& neutral = *game.countries[2];
  player.orientation = neutral.orientation = 0;
  game.map->getHex(1, 1)->controller = 3;
  select(1, 1);
  setCurrentGame(&game);
  cDiplomacyPanel* p = diplomacyPanel();
  CDXUTControl* pressure = in(p, cDiplomacyPanel::kPressure);
  const GuiRect r = pressure->dialog()->toScreen(pressure->boundingBox());
  const int x = (r.left + r.right) / 2, y = (r.top + r.bottom) / 2;
  for (const bool byEnter : {true, false}) {
    SCOPED_TRACE(byEnter ? "closed by Enter" : "closed by its OK");
    neutral.DoneExertPressureAllied = false;
    neutral.allianceEntry = 0;
    player.diplomaticPoints = 100;
    p->refresh();
    ASSERT_TRUE(pressure->getEnabled());
    PanelDraws draws({0, 0});
    clickAt(x, y);
    ASSERT_NE(topAs<cDialogTekstowy>(), nullptr);
    if (byEnter) key(13);
    else click(cDialogTekstowy::kDefaultOk);
    ASSERT_EQ(currentDialog(), nullptr);
    driver.post(Message{msg::MouseMove, 0, msg::makeLParam(x + 1, y)});
    step();
    step(2.0f);  // past the hint's delay
    EXPECT_FALSE(pressure->getEnabled());
    EXPECT_EQ(guiState().hintBox.text(), L"C3 has already been pressed by the Allies this turn");
    driver.post(Message{msg::MouseMove, 0, msg::makeLParam(1, 760)});  // off the panel
    step();
  }
  setCurrentGame(nullptr);
}

// The coup costs its points whatever comes of it: the button asks first,
// naming the price, the chance and the points left; No keeps them.
TEST_F(SidePanels, CoupAsksBeforeItSpendsTheDiplomaticPoints) {
  const ScopedTexts texts({{"diplomacy_coup_detat_in_country_question_%s_%i_%i_%i", L"coup in %s for %i, %i%%, have %i"}});
  for (cConsts* rules : {&game.rules, &game.countries[0]->rules}) {
    rules->setFloatAt(ruleSlotByName("CoupDEtat/CostModifier"), 0.5f);
    rules->setFloatAt(ruleSlotByName("CoupDEtat/ModifierForTargetWithNonFirm"), 1.0f);
    rules->setFloatAt(ruleSlotByName("CoupDEtat/ModifierForTargetWithFirm"), 1.0f);
  }
  cCountry& player = *game.countries[0];
  cCountry& neutral = *game.countries[2];
  player.orientation = 3;
  neutral.orientation = 1;
  neutral.politicalStrength = 40;  // costs 20 DP, chance 60%
  player.diplomaticPoints = 20;    // all the player has
  game.map->getHex(1, 1)->controller = 3;
  select(1, 1);
  setCurrentGame(&game);
  ASSERT_TRUE(in(diplomacyPanel(), cDiplomacyPanel::kCoup)->getEnabled());

  click(cDiplomacyPanel::kCoup);
  auto* question = topAs<cDialogPotwierdzenia>();
  ASSERT_NE(question, nullptr) << "the price is asked for";
  EXPECT_EQ(static_cast<CDXUTStatic*>(control(cDialogPotwierdzenia::kQuestion))->getText(), L"coup in C3 for 20, 60%, have 20");
  EXPECT_EQ(player.diplomaticPoints, 20);
  click(cDialogPotwierdzenia::kNo);
  EXPECT_EQ(top(), nullptr);
  EXPECT_EQ(player.diplomaticPoints, 20) << "No keeps the points";
  EXPECT_EQ(neutral.orientation, 1);

  // A modifier that takes the sum past 100 reads 100%, not more.
  for (cConsts* rules : {&game.rules, &game.countries[0]->rules}) {
    rules->setFloatAt(ruleSlotByName("CoupDEtat/ModifierForTargetWithNonFirm"), 2.5f);
    rules->setFloatAt(ruleSlotByName("CoupDEtat/ModifierForTargetWithFirm"), 2.5f);
  }
  click(cDiplomacyPanel::kCoup);
  EXPECT_EQ(static_cast<CDXUTStatic*>(control(cDialogPotwierdzenia::kQuestion))->getText(), L"coup in C3 for 20, 100%, have 20");
  click(cDialogPotwierdzenia::kNo);

  PanelDraws draws({0});  // the roll succeeds
  click(cDiplomacyPanel::kCoup);
  click(cDialogPotwierdzenia::kYes);
  EXPECT_EQ(player.diplomaticPoints, 0);
  EXPECT_NE(neutral.orientation, 1);
  ASSERT_NE(topAs<cDialogTekstowy>(), nullptr) << "the result stays on screen once the question has gone";
  setCurrentGame(nullptr);
}

TEST(WarMessages, EachCaseTakesItsArgumentsInOrder) {
  const ScopedTexts texts({
      {"diplomacy_country_declare_war_on_country_unknown", L"0:%s,%s"},
      {"diplomacy_country_declare_war_on_country", L"1:%s,%s"},
      {"diplomacy_country_declare_war_on_country_country_join_alliance", L"2:%s,%s,%s,%s"},
      {"diplomacy_country_declare_war_on_alliance", L"3:%s,%s"},
      {"diplomacy_country_declare_war_on_country_all_alliance_countries_at_war_with_country", L"4:%s,%s,%s,%s"},
      {"diplomacy_country_declare_war_on_country_country_join_alliance_alliance_at_war_with_alliance",
       L"5:%s,%s,%s,%s,%s,%s"},
      {"diplomacy_country_declare_war_on_country_alliance_at_war_with_alliance", L"6:%s,%s,%s,%s"},
      {"diplomacy_general_declare_war", L"war"},
  });
  LogCapture log;
  cCountry acting, shown;
  acting.id = 1;
  acting.name = L"A";
  acting.alliance = 2;
  shown.id = 2;
  shown.name = L"S";
  shown.alliance = 1;
  shown.orientation = 3;
  std::wstring l, s, t;
  acting.getAllianceText(l, false);
  shown.getAllianceText(s, false);
  shown.getTargetAllianceText(t, false);
  const std::wstring expected[] = {
      L"0:A,S", L"1:A,S", L"2:A,S,S," + t, L"3:A," + s, L"4:A,S," + l + L",S", L"5:A,S,S," + t + L"," + t + L"," + l,
      L"6:A,S," + t + L"," + l, L"war"};
  for (int c = 0; c <= 7; ++c) EXPECT_EQ(warDeclarationMessage(c, acting, shown), expected[c]) << c;
  EXPECT_TRUE(log.contains(L"0:A,S"));
}

// --- all panels --------------------------------------------------------------------

TEST_F(SidePanels, MoversShiftTheLayoutAndTheControlsOfTheirRange) {
  const sGuiLayoutRect before = layoutRect(cUnitPanel::kName), hexBefore = layoutRect(cHexPanel::kName);
  const int x = in(unitPanel(), cUnitPanel::kName)->x();
  unitPanel()->moveBy(5, -3);
  EXPECT_EQ(layoutRect(cUnitPanel::kName).x, before.x + 5);
  EXPECT_EQ(layoutRect(cUnitPanel::kName).y, before.y - 3);
  EXPECT_EQ(in(unitPanel(), cUnitPanel::kName)->x(), x + 5);
  EXPECT_EQ(layoutRect(cHexPanel::kName).x, hexBefore.x) << "another panel's range stays";
  unitPanel()->moveBy(-5, 3);
  EXPECT_EQ(layoutRect(cUnitPanel::kName).x, before.x);
  // The switch icon's move drags its panel along.
  const sGuiLayoutRect sw = layoutRect(400);
  moveLayoutRect(nullptr, 400, sw.x + 10, sw.y, sw.x + sw.w + 10, sw.y + sw.h, 10, 0);
  EXPECT_EQ(layoutRect(cHexPanel::kName).x, hexBefore.x + 10);
  moveLayoutRect(nullptr, 400, sw.x, sw.y, sw.x + sw.w, sw.y + sw.h, -10, 0);
  EXPECT_EQ(layoutRect(cHexPanel::kName).x, hexBefore.x);
}

TEST_F(SidePanels, CollapsedSidePanelsAreNotDrawnAndStartCollapsed) {
  game.createPanels();
  for (Panel p : {Panel::Unit, Panel::Attack, Panel::Hex, Panel::Diplomacy}) EXPECT_TRUE(presentation.isPanelHidden(p));
  driver.clearDrawn();
  presentation.renderPanels(0.02f);
  const size_t collapsedCalls = driver.drawn(L"").size();
  for (Panel p : {Panel::Unit, Panel::Attack, Panel::Hex, Panel::Diplomacy}) presentation.setPanelHidden(p, false);
  driver.clearDrawn();
  presentation.renderPanels(0.02f);
  EXPECT_GT(driver.drawn(L"").size(), collapsedCalls);
}

// The screen dump shows what is drawn: a collapsed unit panel keeps the
// texts of the unit it showed last, which the player no longer sees, and
// the dump names the panel as not shown and leaves its controls out.
TEST_F(SidePanels, TheScreenDumpLeavesACollapsedPanelsTextsOut) {
  addUnit(0, 1, 1)->actionPoints = 4;
  select(1, 1);
  ASSERT_EQ(text(unitPanel(), cUnitPanel::kActionPoints), L"4");
  const std::string record = "\t" + std::to_string(cUnitPanel::kActionPoints) + "\t";
  const std::string shown = vsk::collectUiDump();
  EXPECT_NE(shown.find("panel\tunit\t" + std::to_string(unitPanel()->id()) + "\t1"), std::string::npos) << shown;
  EXPECT_NE(shown.find("control\tpanel\t" + std::to_string(unitPanel()->id()) + record), std::string::npos);

  presentation.setPanelHidden(Panel::Unit, true);
  ASSERT_EQ(text(unitPanel(), cUnitPanel::kActionPoints), L"4") << "the texts stay in the collapsed panel";
  const std::string collapsed = vsk::collectUiDump();
  EXPECT_NE(collapsed.find("panel\tunit\t" + std::to_string(unitPanel()->id()) + "\t0"), std::string::npos);
  EXPECT_EQ(collapsed.find("control\tpanel\t" + std::to_string(unitPanel()->id()) + record), std::string::npos);
}

}  // namespace

namespace {

// Every panel's events reach all four: each acts on its own ids only.
TEST_F(SidePanels, NoPanelActsOnAnotherPanelsIds) {
  using P = cUnitPanel;
  addUnit(0, 1, 1);
  game.map->getHex(1, 1)->seaNodeId = 1;
  game.countries[0]->productionPoints = 1000;
  select(1, 1);
  const std::vector<int> unitIds = {P::kRename,       P::kUpgrade,        P::kLevelUp,          P::kCommanderIcon,
                                    P::kReplacements, P::kDisband,        P::kStrategicMove,    P::kSplit,
                                    P::kMerge,        P::kLockBox,        P::kLargeUpgrade,     P::kLargeCommander,
                                    P::kLargeReplacements, P::kLargeDisband, P::kLargeStrategicMove, P::kRebase};
  const std::vector<int> otherIds = {421, 602, 603, 604, 605, 606, 607, 608};
  for (int id : otherIds) unitPanel()->onGUIEvent(0, id, nullptr);
  for (int id : unitIds) {
    hexPanel()->onGUIEvent(0, id, nullptr);
    diplomacyPanel()->onGUIEvent(0, id, nullptr);
    attackPanel()->onGUIEvent(0, id, nullptr);
  }
  EXPECT_TRUE(dialogStackCopy().empty());
  EXPECT_EQ(unitPanel()->pendingDialog, cUnitPanel::kNoDialog);
  EXPECT_EQ(diplomacyPanel()->pendingAction, cDiplomacyPanel::kNoAction);
  EXPECT_EQ(game.temp.mapActionMode, map_action::kNone);
  EXPECT_DOUBLE_EQ(game.countries[0]->productionPoints, 1000.0);
}

}  // namespace
