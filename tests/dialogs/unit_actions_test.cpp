// The unit panel's split, upgrade and replacement dialogs: the slider ranges
// the rules give, what OK does to the unit, the country and the map, and the
// one answer the owner panel receives.
#include <functional>
#include <set>

#include "dialog_fixture.h"
#include "dialogs/unit_action_dialogs.h"
#include "framework/random.h"
#include "game/actions.h"
#include "game/flying_texts.h"
#include "gui/edit_box.h"
#include "gui/list_box.h"
#include "gui/scroll_bar.h"
#include "support/scoped_texts.h"
#include "units/unit.h"
#include "world/country/country.h"

using namespace vsk;
using namespace vsk::test;

namespace {

// The unit panel: records the answers forwarded to its toolkit dialog.
class UnitActionsOwner : public cDialog {
 public:
  UnitActionsOwner() : cDialog(-1) {
    gui().setCallback([this](int, int id, CDXUTControl*) { seen.push_back(id); });
  }
  std::vector<int> seen;
};

struct UnitActionsDraws : DrawSource {
  std::vector<int> draws;
  size_t next = 0;
  int nextDraw() override { return next < draws.size() ? draws[next++] : 0; }
};

// Country 1 (the player, alliance 1) holds the whole 6 x 4 map but the sea
// columns 4 and 5; country 2 is an enemy, country 3 neutral. A land point of
// infantry costs 1 PP (strength 10, 10 PP per hundred per cent), an air point
// of a fighter 3 PP (strength 10).
class UnitActionsFixture : public GameDialogFixture {
 protected:
  void SetUp() override {
    GameDialogFixture::SetUp();
    addCountries(game, {{.alliance = 1, .human = true}, {.alliance = 2}, {.alliance = 0}});
    game.relations.reset(3);
    game.temp.currentCountry = game.countries[0];
    cCountry& c = *game.countries[0];
    c.setUnitTypeName(cCountry::unitTypeSlot(0), L"Infantry");
    c.setUnitTypeName(cCountry::unitTypeSlot(20), L"Fighters");
    rule("MaxStrengthOfLandUnitsOnLevels/UnitType0[1]", "10");
    rule("MaximumStrengthOfAirUnits/UnitType20", "10");
    rule("CostOfRepairingOneStrengthPointInLandUnit/UnitType0", "10");
    rule("CostOfRepairingOneStrengthPointInAirUnit/UnitType20", "3");
    rule("SupplyLevels/LandUnitMaxSupplyAtEnemyTerritory", "10");
    rule("SupplyLevels/AirUnitMaxSupplyAtEnemyTerritory", "4");
    rule("UnitExperience/ExpCostForOneReinforcementPoint_Land", "0.5");
    rule("UnitExperience/ExpCostForOneReinforcementPoint_Air", "2");
    supplyCap(30, 20);
    c.productionPoints = 100;
  }
  void TearDown() override {
    setDrawSource(nullptr);
    for (cJednostka* u : units) delete u;
    GameDialogFixture::TearDown();
  }
  void rule(const std::string& name, const std::string& value) { game.countries[0]->rules.setFromText(name, value); }
  void supplyCap(int land, int air) {
    for (int level = 0; level <= 50; ++level) {
      game.countries[0]->rules.setIntAt(cConsts::supplySlot(4, level), land);
      game.countries[0]->rules.setIntAt(cConsts::supplySlot(5, level), air);
    }
  }
  template <class T>
  T* place(int x, int y, int type, int strength) {
    auto* u = new T();
    u->setType(type);
    u->countryId = 1;
    u->name = L"Unit";
    u->hexX = x;
    u->hexY = y;
    u->strength = strength;
    u->actionPoints = u->startingActionPoints = 4;
    u->supplyLevel = 10;
    u->turnsWithoutSupply = 0;  // supplied: the panel offers its replacements
    u->experience = 50;
    game.map->getHex(x, y)->unit = u;
    units.push_back(u);
    return u;
  }
  cJednostkaLadowa* infantry(int strength, int x = 1, int y = 1) {
    return place<cJednostkaLadowa>(x, y, unit_type::kInfantryDivision, strength);
  }
  cJednostkaLotnicza* fighters(int strength, int x = 1, int y = 1) { return place<cJednostkaLotnicza>(x, y, 20, strength); }
  // Pushes the dialog with the owner panel set, as the panel does.
  template <class D, class U>
  D* open(U* unit) {
    pushDialog(new D(unit));
    top()->owner = &owner;
    return topAs<D>();
  }
  CDXUTSlider* slider(int id) const { return static_cast<CDXUTSlider*>(control(id)); }
  std::pair<int, int> range(int id) const {
    std::pair<int, int> r;
    slider(id)->getRange(r.first, r.second);
    return r;
  }
  void slide(int id, int value) { slider(id)->setValueInternal(value, true, true); }
  std::wstring editText(int id) const { return static_cast<CDXUTEditBox*>(control(id))->getText(); }

  UnitActionsOwner owner;
  std::vector<cJednostka*> units;
};

using Replacements = UnitActionsFixture;
using UnitSplit = UnitActionsFixture;
using UnitUpgrade = UnitActionsFixture;

// --- replacements ------------------------------------------------------------

TEST_F(Replacements, CapTable) {
  struct Case {
    const char* what;
    bool air;
    int strength;
    int hexOwner;
    double pp;
    const char* price;    // the repair rule
    const char* airRule;  // "SupplyLevels/AirUnitMaxSupplyAtEnemyTerritory"
    int landSupplyCap;
    int cap;
  };
  const Case cases[] = {
      {"95 % with a supply cap of 20: the room left", false, 95, 1, 100, "10", "4", 20, 5},
      {"the supply cap", false, 50, 1, 100, "10", "4", 20, 20},
      {"enemy hex: the enemy-territory rule", false, 50, 2, 100, "10", "4", 30, 10},
      {"neutral hex", false, 50, 3, 100, "10", "4", 30, 10},
      {"unowned hex counts as not allied", false, 50, 0, 100, "10", "4", 30, 10},
      {"PP below one point", false, 50, 1, 0.5, "10", "4", 30, 0},
      {"7.9 PP buy 7 points", false, 50, 1, 7.9, "10", "4", 30, 7},
      {"negative PP", false, 50, 1, -20, "10", "4", 30, 0},
      {"free points: the purse sets no limit", false, 50, 1, 0, "0", "4", 30, 30},
      {"a negative price neither", false, 50, 1, 0, "-5", "4", 30, 30},
      {"air at home: the strength missing", true, 7, 1, 100, "3", "4", 30, 3},
      {"air abroad: maximum / rule", true, 2, 2, 100, "3", "4", 30, 2},
      {"air abroad, rule 0: none", true, 2, 2, 100, "3", "0", 30, 0},
      {"air abroad, negative rule: none", true, 2, 2, 100, "3", "-3", 30, 0},
      {"air, 5 PP at 3 PP a point", true, 2, 1, 5, "3", "4", 30, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    units.clear();
    game.map->getHex(1, 1)->unit = nullptr;
    game.map->getHex(1, 1)->owner = static_cast<std::uint8_t>(c.hexOwner);
    game.countries[0]->productionPoints = c.pp;
    rule("CostOfRepairingOneStrengthPointInLandUnit/UnitType0", c.price);
    rule("CostOfRepairingOneStrengthPointInAirUnit/UnitType20", c.price);
    rule("SupplyLevels/AirUnitMaxSupplyAtEnemyTerritory", c.airRule);
    supplyCap(c.landSupplyCap, 20);
    cJednostka* u = c.air ? static_cast<cJednostka*>(fighters(c.strength)) : infantry(c.strength);
    cDialogUzupelnien* d = open<cDialogUzupelnien>(u);
    EXPECT_EQ(d->maximumPoints(), c.cap);
    EXPECT_EQ(range(cDialogUzupelnien::kSlider), std::make_pair(0, c.cap));
    clearDialogStack();
    // The L key reads the same rule: it buys the dialog's whole cap, and asks
    // no alliance of a hex without an owner.
    game.setGameState(game_state::kHumanInput);
    game.temp.selectHex(1, 1);
    game.onKey('L', true);
    EXPECT_EQ(u->strength, c.strength + c.cap);
    EXPECT_FALSE(log.contains(L"Country ID parameter was 0"));
    game.temp.selectedHex = nullptr;
    game.temp.selectedUnit = nullptr;
    delete u;
  }
  units.clear();
}

TEST_F(Replacements, PriceGrowsWithTheLevel) {
  rule("AdditionalCostOfStrengthPointsPerUnitLevel/LandUnits", "10");
  rule("AdditionalCostOfStrengthPointsPerUnitLevel/AirUnits", "20");
  cJednostkaLadowa* land = infantry(50);
  land->level = 3;
  rule("MaxStrengthOfLandUnitsOnLevels/UnitType0[3]", "20");
  EXPECT_FLOAT_EQ(open<cDialogUzupelnien>(land)->pricePerPoint(), 2.0f * 1.2f);
  clearDialogStack();
  cJednostkaLotnicza* air = fighters(5, 2, 1);
  air->level = 2;
  EXPECT_FLOAT_EQ(open<cDialogUzupelnien>(air)->pricePerPoint(), 3.0f * 1.2f);
}

TEST_F(Replacements, OkPaysAddsStrengthAndCostsExperience) {
  cJednostkaLadowa* u = infantry(50);
  u->reachableHexes.resize(3);
  open<cDialogUzupelnien>(u);
  EXPECT_EQ(editText(cDialogUzupelnien::kStrength), L"5.00 (50%)");
  slide(cDialogUzupelnien::kSlider, 7);
  EXPECT_EQ(editText(cDialogUzupelnien::kStrength), L"5.70 (57%)");
  click(cDialogUzupelnien::kOk);
  EXPECT_EQ(u->strength, 57);
  EXPECT_NEAR(game.countries[0]->productionPoints, 93.0, 1e-4);
  EXPECT_EQ(u->actionPoints, 0);
  EXPECT_EQ(u->experience, 47) << "7 x 0.5 = 3.5 costs 3 points, truncated toward zero";
  EXPECT_TRUE(u->reachableHexes.empty());
  ASSERT_EQ(game.flyingTexts->getTexts().size(), 1u);
  EXPECT_EQ(game.flyingTexts->getTexts()[0].text, L"+0.7");
  EXPECT_EQ(game.flyingTexts->getTexts()[0].unit, u);
  EXPECT_EQ(owner.seen, std::vector<int>{cDialogUzupelnien::kOk});
  EXPECT_EQ(currentDialog(), nullptr);

  // Max then Enter on an air unit: 3 points of 3 PP, 6 experience.
  owner.seen.clear();
  cJednostkaLotnicza* air = fighters(7, 2, 1);
  open<cDialogUzupelnien>(air);
  key('M');
  EXPECT_EQ(slider(cDialogUzupelnien::kSlider)->getValue(), 3);
  EXPECT_EQ(editText(cDialogUzupelnien::kStrength), L"10");
  key(13);
  EXPECT_EQ(air->strength, 10);
  EXPECT_EQ(air->experience, 44);
  EXPECT_NEAR(game.countries[0]->productionPoints, 84.0, 1e-4);
  EXPECT_EQ(owner.seen, std::vector<int>{cDialogUzupelnien::kOk});
}

TEST_F(Replacements, NothingBoughtWithoutPointsOrOnCancel) {
  game.countries[0]->productionPoints = 0.5;
  cJednostkaLadowa* u = infantry(50);
  open<cDialogUzupelnien>(u);
  click(cDialogUzupelnien::kOk);
  game.countries[0]->productionPoints = 100;
  open<cDialogUzupelnien>(u);
  slide(cDialogUzupelnien::kSlider, 5);
  key(27);
  EXPECT_EQ(u->strength, 50);
  EXPECT_EQ(u->actionPoints, 4);
  EXPECT_EQ(u->experience, 50);
  EXPECT_NEAR(game.countries[0]->productionPoints, 100.0, 1e-9);
  EXPECT_TRUE(game.flyingTexts->getTexts().empty());
  EXPECT_EQ(owner.seen, (std::vector<int>{cDialogUzupelnien::kOk, cDialogUzupelnien::kCancel}));
  EXPECT_EQ(currentDialog(), nullptr);
}

// A dialog left open while the unit acted or the points went elsewhere
// (its figures stale) buys nothing at OK: no strength, points or experience
// change, and no strength flies up.
TEST_F(Replacements, AStaleDialogBuysNothing) {
  struct Case {
    const char* what;
    std::function<void(cJednostkaLadowa&, cCountry&)> meanwhile;
  };
  const Case cases[] = {
      {"the unit moved", [](cJednostkaLadowa& u, cCountry&) { u.actionPoints = 2; }},
      {"the points were spent", [](cJednostkaLadowa&, cCountry& c) { c.productionPoints = 6.5; }},
      {"the unit changed hands", [](cJednostkaLadowa& u, cCountry&) { u.countryId = 3; }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    cCountry& me = *game.countries[0];
    me.productionPoints = 100;
    cJednostkaLadowa* u = infantry(50);
    open<cDialogUzupelnien>(u);
    slide(cDialogUzupelnien::kSlider, 7);
    c.meanwhile(*u, me);
    const double points = me.productionPoints;
    const int actionPoints = u->actionPoints;
    click(cDialogUzupelnien::kOk);
    EXPECT_EQ(u->strength, 50);
    EXPECT_EQ(u->experience, 50);
    EXPECT_EQ(u->actionPoints, actionPoints);
    EXPECT_DOUBLE_EQ(me.productionPoints, points);
    EXPECT_TRUE(game.flyingTexts->getTexts().empty());
    EXPECT_EQ(currentDialog(), nullptr) << "the dialog closes";
    game.map->getHex(1, 1)->unit = nullptr;
  }
}

TEST_F(Replacements, NullUnitIsFatal) {
  try {
    cDialogUzupelnien dialog(nullptr);
    ADD_FAILURE() << "no fatal error";
  } catch (const FatalError& e) {
    EXPECT_EQ(e.message(), L"Critical error: cannot create replacements dialog - unit is NULL. Exiting.");
    EXPECT_EQ(e.exitCode(), 1);
  }
}

// --- split -------------------------------------------------------------------

TEST_F(UnitSplit, SliderRangeTable) {
  struct Case {
    const char* what;
    bool air;
    const char* maxStrength;
    int strength;
    int minimum, maximum;
    bool okEnabled;
  };
  const Case cases[] = {
      {"maximum 4: 10 / 4 = 2.5, so 3 %", false, "4", 100, 3, 97, true},
      {"maximum 10: 2 %", false, "10", 100, 2, 98, true},
      {"half strength: what it holds above the minimum", false, "10", 50, 2, 48, true},
      {"maximum 0.05: the minimum is 100 %", false, "0.05", 100, 100, 100, false},
      {"maximum 0 never divides", false, "0", 100, 100, 100, false},
      {"too weak: the minimum alone", false, "10", 3, 2, 2, false},
      {"air: 11 %", true, "10", 10, 11, 89, true},
      {"weak air", true, "10", 2, 11, 11, false},
      {"air with maximum 0", true, "0", 5, 11, 11, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    rule("MaxStrengthOfLandUnitsOnLevels/UnitType0[1]", c.maxStrength);
    rule("MaximumStrengthOfAirUnits/UnitType20", c.maxStrength);
    game.map->getHex(1, 1)->unit = nullptr;
    cJednostka* u = c.air ? static_cast<cJednostka*>(fighters(c.strength)) : infantry(c.strength);
    cDialogUnitSplit* d = open<cDialogUnitSplit>(u);
    EXPECT_EQ(range(cDialogUnitSplit::kSlider), std::make_pair(c.minimum, c.maximum));
    EXPECT_EQ(slider(cDialogUnitSplit::kSlider)->getValue(), c.minimum);
    EXPECT_EQ(d->canSplit(), c.okEnabled);
    EXPECT_EQ(control(cDialogUnitSplit::kOk)->getEnabled(), c.okEnabled);
    if (!c.okEnabled) {
      EXPECT_EQ(control(cDialogUnitSplit::kOk)->getTooltip(), L"unit_split_ok_hint_disabled");
      key(13);
      EXPECT_EQ(currentDialog(), d) << "Enter does nothing while OK is disabled";
      EXPECT_EQ(u->splitAmount, 0);
    } else {
      EXPECT_EQ(control(cDialogUnitSplit::kOk)->getTooltip(), L"unit_split_ok_hint");
    }
    clearDialogStack();
  }
}

TEST_F(UnitSplit, AirAmountRoundsTheSinglePrecisionPercent) {
  EXPECT_EQ(cDialogUnitSplit::airSplitAmount(10.0f, 45), 4) << "4.4999999 + 0.5 stays below 5";
  EXPECT_EQ(cDialogUnitSplit::airSplitAmount(10.0f, 46), 5);
  cJednostkaLotnicza* u = fighters(10);
  open<cDialogUnitSplit>(u);
  slide(cDialogUnitSplit::kSlider, 45);
  EXPECT_EQ(editText(cDialogUnitSplit::kStrength), L"4.5 (45%)");
  click(cDialogUnitSplit::kOk);
  EXPECT_EQ(u->splitAmount, 4);
  cJednostkaLadowa* land = infantry(100, 2, 1);
  open<cDialogUnitSplit>(land);
  key('M');
  EXPECT_EQ(slider(cDialogUnitSplit::kSlider)->getValue(), 98);
  key(13);
  EXPECT_EQ(land->splitAmount, 98) << "a land unit keeps the percentage";
}

TEST_F(UnitSplit, OkNamesTheUnitAndMarksItsFreeFriendlyNeighbours) {
  UnitActionsDraws draws;
  // 100 % 90 = 10 offered at opening (the screen's); a box left empty is
  // numbered by the game's randomInt(0, 89) when the split is made: 89 of
  // 32767, and nothing is drawn at OK.
  draws.draws = {100, 32767};
  setDrawSource(&draws);
  cJednostkaLadowa* u = infantry(100, 2, 1);
  // (2, 1)'s neighbours: (2, 0) (3, 1) (3, 2) (2, 2) (1, 2) (1, 1) on the
  // offset grid; one holds a unit, one is the enemy's.
  std::set<std::pair<int, int>> neighbours;
  for (int dir = 0; dir < 6; ++dir) {
    cHex* n = game.map->getNeighbour(2, 1, dir);
    neighbours.insert({n->x, n->y});
  }
  infantry(100, 3, 1);
  game.map->getHex(1, 1)->controller = 2;
  neighbours.erase({3, 1});
  neighbours.erase({1, 1});
  game.map->getHex(0, 3)->addMark(1 | 4, 7);

  open<cDialogUnitSplit>(u);
  EXPECT_EQ(editText(cDialogUnitSplit::kName), L"10 Infantry");
  static_cast<CDXUTEditBox*>(control(cDialogUnitSplit::kName))->setText(L"");
  slide(cDialogUnitSplit::kSlider, 30);
  click(cDialogUnitSplit::kOk);
  EXPECT_EQ(u->splitName, L"");
  EXPECT_EQ(u->splitAmount, 30);
  std::set<std::pair<int, int>> marked;
  for (int y = 0; y < 4; ++y)
    for (int x = 0; x < 6; ++x) {
      const cHex* h = game.map->getHex(x, y);
      if (h->marks & 64) {
        marked.insert({x, y});
        EXPECT_EQ(h->markValue, -1);
      }
    }
  EXPECT_EQ(marked, neighbours);
  EXPECT_EQ(game.map->getHex(0, 3)->marks, 1u) << "every mark but bit 0 cleared";
  EXPECT_EQ(owner.seen, std::vector<int>{cDialogUnitSplit::kOk});
  EXPECT_EQ(currentDialog(), nullptr);
  // The split made on a marked hex names the new unit with the game's draw.
  const auto [toX, toY] = *neighbours.begin();
  actions::split(*u, toX, toY);
  ASSERT_NE(game.map->getHex(toX, toY)->unit, nullptr);
  EXPECT_EQ(game.map->getHex(toX, toY)->unit->name, L"89 Infantry");

  open<cDialogUnitSplit>(u);
  static_cast<CDXUTEditBox*>(control(cDialogUnitSplit::kName))->setText(L"Kampfgruppe");
  click(cDialogUnitSplit::kOk);
  EXPECT_EQ(u->splitName, L"Kampfgruppe");
  open<cDialogUnitSplit>(u);
  key(27);
  EXPECT_EQ(owner.seen, (std::vector<int>{cDialogUnitSplit::kOk, cDialogUnitSplit::kOk, cDialogUnitSplit::kCancel}));
  EXPECT_EQ(currentDialog(), nullptr);
}

TEST_F(UnitSplit, OkTooltipNamesTheSplitCostOrADash) {
  rule("CostOfNewStrengthPointForLandUnit/UnitType0", "2");
  rule("UnitSplitting/CostModifierOfUnitSplit_Land", "0.5");
  cJednostkaLadowa* u = infantry(100);
  {
    ScopedTexts texts({{"unit_split_ok_hint", L"Split for %.2f PP"}});
    open<cDialogUnitSplit>(u);
    EXPECT_EQ(control(cDialogUnitSplit::kOk)->getTooltip(), L"Split for 10.00 PP");
    clearDialogStack();
  }
  ScopedTexts texts({{"unit_split_ok_hint", L"%300.2f"}});
  open<cDialogUnitSplit>(u);
  EXPECT_EQ(control(cDialogUnitSplit::kOk)->getTooltip(), L"-") << "a text too long for the tooltip";
  EXPECT_TRUE(log.contains(L"Invalid value of format string unit_split_ok_hint"));
}

TEST_F(UnitSplit, ThePresentationOpensEachUnitDialog) {
  using Kind = Presentation::UnitDialog;
  cJednostkaLadowa* u = infantry(100);
  EXPECT_TRUE(presentation.showUnitDialog(Kind::Split, u));
  EXPECT_NE(topAs<cDialogUnitSplit>(), nullptr);
  EXPECT_TRUE(presentation.showUnitDialog(Kind::Upgrade, u));
  EXPECT_NE(topAs<cDialogUpgradu>(), nullptr);
  EXPECT_TRUE(presentation.showUnitDialog(Kind::Replacements, u));
  EXPECT_NE(topAs<cDialogUzupelnien>(), nullptr);
  clearDialogStack();
  cJednostkaMorska ship;
  EXPECT_FALSE(presentation.showUnitDialog(Kind::Split, &ship));
  EXPECT_FALSE(presentation.showUnitDialog(Kind::Replacements, &ship));
  EXPECT_EQ(currentDialog(), nullptr);
}

TEST_F(UnitSplit, NullUnitIsFatal) {
  try {
    cDialogUnitSplit dialog(nullptr);
    ADD_FAILURE() << "no fatal error";
  } catch (const FatalError& e) {
    EXPECT_EQ(e.message(), L"Critical error: cannot create unit split dialog - unit is NULL. Exiting.");
  }
  EXPECT_THROW(cDialogUpgradu(nullptr), FatalError);
}

// --- upgrade -----------------------------------------------------------------

// Infantry that may become types 2 and 5; the upgrade it is given is kept.
class UpgradableUnit : public cJednostkaLadowa {
 public:
  void getTypeUpgradeOptions(sTypeUpgradeInfo* info) override {
    *info = sTypeUpgradeInfo{};
    info->possible[2] = info->possible[5] = true;
    info->possibleCount = 2;
  }
  void upgradeType(int target) override { upgrades.push_back(target); }
  std::vector<int> upgrades;
};

TEST_F(UnitUpgrade, OkNeedsASelectedRowAndUpgradesToItsType) {
  game.countries[0]->setUnitTypeName(cCountry::unitTypeSlot(2), L"Mountain");
  game.countries[0]->setUnitTypeName(cCountry::unitTypeSlot(5), L"Armour");
  auto* u = place<UpgradableUnit>(1, 1, 0, 100);
  open<cDialogUpgradu>(u);
  auto* list = static_cast<CDXUTListBox*>(control(cDialogUpgradu::kList));
  ASSERT_EQ(list->getSize(), 2);
  // The types by their names in the game's language, not the country's own.
  EXPECT_EQ(list->getItem(0)->texts.at(0), unitTypeName(2));
  EXPECT_EQ(list->getItem(1)->texts.at(0), unitTypeName(5));
  EXPECT_FALSE(control(cDialogUpgradu::kOk)->getEnabled());
  EXPECT_EQ(control(cDialogUpgradu::kOk)->getTooltip(), L"upgrade_select_path");
  key(13);
  EXPECT_NE(currentDialog(), nullptr) << "Enter without a row does nothing";

  top()->gui().enableNonUserEvents(true);
  list->selectItem(1, true);
  EXPECT_TRUE(control(cDialogUpgradu::kOk)->getEnabled());
  EXPECT_EQ(control(cDialogUpgradu::kOk)->getTooltip(), L"");
  click(cDialogUpgradu::kOk);
  EXPECT_EQ(u->upgrades, std::vector<int>{5});
  EXPECT_EQ(owner.seen, std::vector<int>{cDialogUpgradu::kOk});
  EXPECT_EQ(currentDialog(), nullptr);

  open<cDialogUpgradu>(u);
  key(27);
  EXPECT_EQ(u->upgrades, std::vector<int>{5});
  EXPECT_EQ(owner.seen, (std::vector<int>{cDialogUpgradu::kOk, cDialogUpgradu::kCancel}));
  EXPECT_EQ(currentDialog(), nullptr);
}

}  // namespace
