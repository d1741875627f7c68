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
#include "game/split_rules.h"
#include "gui/edit_box.h"
#include "gui/list_box.h"
#include "gui/scroll_bar.h"
#include "support/english_texts.h"
#include "support/scoped_texts.h"
#include "units/unit.h"
#include "world/country/country.h"

using namespace vsk;
using namespace vsk::test;

namespace {

// The unit panel: records the answers forwarded to its toolkit dialog.
class UnitActionsOwner : public cDialog {
 public:
  // The callback keeps the control id and drops the event and the control. A test reads the whole
  // answer from seen, in the order sent, so a second or missing answer shows up as a different
  // vector.
  UnitActionsOwner() : cDialog(-1) {
    gui().setCallback([this](int, int id, CDXUTControl*) { seen.push_back(id); });
  }
  std::vector<int> seen;
};

// A scripted source: draws are handed out in order and, once the list is used up, 0 is returned.
// Peeking leaves next where it is, so next counts the draws really taken and tells a preview from
// a draw.
struct UnitActionsDraws : DrawSource {
  std::vector<int> draws;
  size_t next = 0;
  int nextDraw() override { return next < draws.size() ? draws[next++] : 0; }
  int peekDraw() override { return next < draws.size() ? draws[next] : 0; }
};

// Country 1 (the player, alliance 1) holds the whole 6 x 4 map but the sea
// columns 4 and 5; country 2 is an enemy, country 3 neutral. A land point of
// infantry costs 1 PP (strength 10, 10 PP per hundred per cent), an air point
// of a fighter 3 PP (strength 10).
class UnitActionsFixture : public GameDialogFixture {
 protected:
  // The base set-up comes first, because the lines after it work on its game. The rules go into
  // the player's own table, and the caps and prices in the tests below follow from these numbers.
  void SetUp() override {
    GameDialogFixture::SetUp();
    // The list position gives the country id less one: countries[0] is country 1, the one that
    // place() gives its units to.
    addCountries(game, {{.alliance = 1, .human = true}, {.alliance = 2}, {.alliance = 0}});
    game.relations.reset(3);
    game.temp.currentCountry = game.countries[0];
    cCountry& c = *game.countries[0];
    c.setUnitTypeName(cCountry::unitTypeSlot(0), L"Infantry");
    c.setUnitTypeName(cCountry::unitTypeSlot(20), L"Fighters");
    // A land unit's strength is a percentage of this maximum, so 57 reads as 5.70 of 10. An air
    // unit's strength is counted in points: 10 is full.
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
    c.techLevel[kTechArtillery] = 1;  // level 1 infantry may split
  }
  // A test's draw source is a local that is already gone when this runs, so the pointer to it is
  // dropped before anything else. The units listed by place() are owned here; a test that deletes
  // one itself has to take it off the list, or it is freed twice.
  void TearDown() override {
    setDrawSource(nullptr);
    for (cJednostka* u : units) delete u;
    GameDialogFixture::TearDown();
  }
  void rule(const std::string& name, const std::string& value) { game.countries[0]->rules.setFromText(name, value); }
  // Slot 4 holds the land caps and slot 5 the air caps. All levels from 0 to 50 get one value, so
  // the cap in a test does not depend on the supply level the hex happens to have.
  void supplyCap(int land, int air) {
    for (int level = 0; level <= 50; ++level) {
      game.countries[0]->rules.setIntAt(cConsts::supplySlot(4, level), land);
      game.countries[0]->rules.setIntAt(cConsts::supplySlot(5, level), air);
    }
  }
  // Puts the unit on the map by hand: coordinates and the hex's pointer are set here, and the unit
  // is not entered in game.landUnits or game.airUnits. T has to suit the type number, as nothing
  // here checks it.
  template <class T>
  T* place(int x, int y, int type, int strength) {
    auto* u = new T();
    u->setType(type);
    u->countryId = 1;
    u->name = L"Unit";
    u->hexX = x;
    u->hexY = y;
    u->strength = strength;
    // Points equal to the starting points mark a unit that has not acted yet. Tests lower
    // actionPoints alone to make one that has.
    u->actionPoints = u->startingActionPoints = 4;
    u->supplyLevel = 10;
    u->turnsWithoutSupply = 0;  // supplied: the panel offers its replacements
    u->experience = 50;
    // Replaces whatever the hex pointed to. The former unit stays in the list and lives until
    // TearDown.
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
    // The owner can be set only after the push, since top() is then the new dialog. The pointer
    // returned is to be used only while that dialog is still on the stack.
    pushDialog(new D(unit));
    top()->owner = &owner;
    return topAs<D>();
  }
  // The cast is unchecked: the id must be that of a slider in the open dialog.
  CDXUTSlider* slider(int id) const { return static_cast<CDXUTSlider*>(control(id)); }
  std::pair<int, int> range(int id) const {
    std::pair<int, int> r;
    slider(id)->getRange(r.first, r.second);
    return r;
  }
  // Moves the slider so that the dialog hears of it: tests read the strength box or press OK right
  // after this call and expect the new value there.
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
  // The strength and the expected cap are percentages for land and points for air. A hexOwner of 0
  // means that no country owns the hex.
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
  // The cap is the least of the strength missing, the supply limit and what the PP pay for. At 95
  // % that is min(5, 20, 100) = 5. Off allied ground the territory rule takes the place of the
  // supply cap: 10 for land, and for air 10 / 4 = 2.5, cut to 2. The purse is cut to whole points
  // as well: 5 PP at 3 PP buy 1. A price of zero or less takes the purse out of the comparison,
  // leaving 30.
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
    // The round before has deleted its unit, so the stale pointers in the list and on the hex go
    // before a new unit is placed. Otherwise TearDown would free the unit again.
    units.clear();
    game.map->getHex(1, 1)->unit = nullptr;
    game.map->getHex(1, 1)->owner = static_cast<std::uint8_t>(c.hexOwner);
    game.countries[0]->productionPoints = c.pp;
    rule("CostOfRepairingOneStrengthPointInLandUnit/UnitType0", c.price);
    // Both prices are set whatever the kind of unit; the unit's own kind decides which one is
    // read.
    rule("CostOfRepairingOneStrengthPointInAirUnit/UnitType20", c.price);
    rule("SupplyLevels/AirUnitMaxSupplyAtEnemyTerritory", c.airRule);
    supplyCap(c.landSupplyCap, 20);
    // The two branches have different pointer types, so one is cast to the common base for the
    // conditional to compile.
    cJednostka* u = c.air ? static_cast<cJednostka*>(fighters(c.strength)) : infantry(c.strength);
    cDialogUzupelnien* d = open<cDialogUzupelnien>(u);
    EXPECT_EQ(d->maximumPoints(), c.cap);
    EXPECT_EQ(range(cDialogUzupelnien::kSlider), std::make_pair(0, c.cap));
    // The dialog goes without OK, so strength and PP are still the case's own when the key buys.
    // At 95 % the cap of 5 then has to give exactly 100.
    clearDialogStack();
    // The L key reads the same rule: it buys the dialog's whole cap, and asks
    // no alliance of a hex without an owner.
    game.setGameState(game_state::kHumanInput);
    game.temp.selectHex(1, 1);
    game.onKey('L', true);
    EXPECT_EQ(u->strength, c.strength + c.cap);
    EXPECT_FALSE(log.contains(L"Country ID parameter was 0"));
    // The selection is dropped before the unit is deleted, so that the game does not keep a
    // pointer to freed memory.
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
  // At level 3 the maximum is 20, so one per cent costs 10 x 20 / 100 = 2 PP. The two levels above
  // the first add 10 % each, which makes 2.4 PP.
  EXPECT_FLOAT_EQ(open<cDialogUzupelnien>(land)->pricePerPoint(), 2.0f * 1.2f);
  clearDialogStack();
  // Placed on another hex, as the infantry still stands on (1, 1). Level 2 is one step above the
  // first and adds 20 % to the 3 PP: 3.6 PP.
  cJednostkaLotnicza* air = fighters(5, 2, 1);
  air->level = 2;
  EXPECT_FLOAT_EQ(open<cDialogUzupelnien>(air)->pricePerPoint(), 3.0f * 1.2f);
}

TEST_F(Replacements, OkPaysAddsStrengthAndCostsExperience) {
  cJednostkaLadowa* u = infantry(50);
  // Three dummy entries, so that the list being empty after the purchase proves it was cleared.
  u->reachableHexes.resize(3);
  open<cDialogUzupelnien>(u);
  EXPECT_EQ(editText(cDialogUzupelnien::kStrength), L"5.00 (50%)");
  slide(cDialogUzupelnien::kSlider, 7);
  EXPECT_EQ(editText(cDialogUzupelnien::kStrength), L"5.70 (57%)");
  click(cDialogUzupelnien::kOk);
  // Seven points at 1 PP take the strength from 50 to 57 and the PP from 100 to 93. The purchase
  // also uses up the unit's action points, and the move hexes computed before it are dropped.
  EXPECT_EQ(u->strength, 57);
  EXPECT_NEAR(game.countries[0]->productionPoints, 93.0, 1e-4);
  EXPECT_EQ(u->actionPoints, 0);
  EXPECT_EQ(u->experience, 47) << "7 x 0.5 = 3.5 costs 3 points, truncated toward zero";
  EXPECT_TRUE(u->reachableHexes.empty());
  ASSERT_EQ(game.flyingTexts->getTexts().size(), 1u);
  // The text shows strength and not per cent: 7 % of the maximum of 10 is 0.7.
  EXPECT_EQ(game.flyingTexts->getTexts()[0].text, L"+0.7");
  EXPECT_EQ(game.flyingTexts->getTexts()[0].unit, u);
  EXPECT_EQ(owner.seen, std::vector<int>{cDialogUzupelnien::kOk});
  EXPECT_EQ(currentDialog(), nullptr);

  // Max then Enter on an air unit: 3 points of 3 PP, 6 experience.
  owner.seen.clear();
  // Three points are missing to the maximum of 10, fewer than the supply cap of 20 or the 31
  // points that 93 PP would pay for. They cost 9 PP, leaving 84, and 3 x 2 experience, leaving 44.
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

// Buy is the purchase's test for the slider's points: greyed with the
// reason when the country cannot pay one point or none is chosen, when a
// click or Enter buys nothing and leaves the dialog open; Esc buys nothing.
TEST_F(Replacements, BuyIsGreyedWithItsReasonAndNothingIsBoughtWithoutPointsOrOnCancel) {
  // The hints are compared as whole English sentences, so the texts have to be in place before a
  // dialog is opened.
  const EnglishTexts english;
  struct Case {
    const char* what;
    double pp;
    int points;
    bool buy;
    const wchar_t* hint;
  };
  const Case cases[] = {
      {"0 PP", 0.0, 0, false, L"Not enough production points: 1.00 PP needed"},
      {"less than a point's price", 0.5, 0, false, L"Not enough production points: 1.00 PP needed"},
      {"no point chosen", 100.0, 0, false, L"No replacement points chosen"},
      {"five points", 100.0, 5, true, L"Buy the replacements (Enter)"},
  };
  // One unit serves all the cases, because each ends with Esc. Even the case with Buy enabled has
  // to leave it at 50.
  cJednostkaLadowa* u = infantry(50);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    owner.seen.clear();
    game.countries[0]->productionPoints = c.pp;
    open<cDialogUzupelnien>(u);
    if (c.points > 0) slide(cDialogUzupelnien::kSlider, c.points);
    EXPECT_EQ(control(cDialogUzupelnien::kOk)->getEnabled(), c.buy);
    EXPECT_EQ(control(cDialogUzupelnien::kOk)->getTooltip(), c.hint);
    if (!c.buy) {
      click(cDialogUzupelnien::kOk);
      key(13);
      EXPECT_NE(topAs<cDialogUzupelnien>(), nullptr) << "a greyed Buy leaves the dialog open";
    }
    key(27);
    EXPECT_EQ(u->strength, 50);
    EXPECT_EQ(u->actionPoints, 4);
    EXPECT_EQ(u->experience, 50);
    EXPECT_NEAR(game.countries[0]->productionPoints, c.pp, 1e-9);
    EXPECT_TRUE(game.flyingTexts->getTexts().empty());
    // One single answer: the click and the Enter on a greyed Buy must not have reached the owner.
    EXPECT_EQ(owner.seen, std::vector<int>{cDialogUzupelnien::kCancel});
    EXPECT_EQ(currentDialog(), nullptr);
  }
}

// A dialog left open while the unit acted or the points went elsewhere
// (its figures stale) buys nothing at OK: no strength, points or experience
// change, and no strength flies up.
TEST_F(Replacements, AStaleDialogBuysNothing) {
  struct Case {
    const char* what;
    // Runs between the choice of points and the click on OK, when the dialog's figures are already
    // set.
    std::function<void(cJednostkaLadowa&, cCountry&)> meanwhile;
  };
  // Each change defeats the purchase in its own way: action points below the starting 4, 6.5 PP
  // against the 7 PP that the chosen points cost, or a unit that now belongs to country 3.
  const Case cases[] = {
      {"the unit moved", [](cJednostkaLadowa& u, cCountry&) { u.actionPoints = 2; }},
      {"the points were spent", [](cJednostkaLadowa&, cCountry& c) { c.productionPoints = 6.5; }},
      {"the unit changed hands", [](cJednostkaLadowa& u, cCountry&) { u.countryId = 3; }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    cCountry& me = *game.countries[0];
    // The second case leaves 6.5 PP behind, so the purse is filled anew for each round.
    me.productionPoints = 100;
    cJednostkaLadowa* u = infantry(50);
    open<cDialogUzupelnien>(u);
    slide(cDialogUzupelnien::kSlider, 7);
    c.meanwhile(*u, me);
    // Read after the change, so that the comparison below shows the effect of OK alone and not
    // that of the case.
    const double points = me.productionPoints;
    const int actionPoints = u->actionPoints;
    click(cDialogUzupelnien::kOk);
    EXPECT_EQ(u->strength, 50);
    EXPECT_EQ(u->experience, 50);
    EXPECT_EQ(u->actionPoints, actionPoints);
    EXPECT_DOUBLE_EQ(me.productionPoints, points);
    EXPECT_TRUE(game.flyingTexts->getTexts().empty());
    EXPECT_EQ(currentDialog(), nullptr) << "the dialog closes";
    // Frees the hex for the next round's unit. This one stays in the list, as TearDown deletes it.
    game.map->getHex(1, 1)->unit = nullptr;
  }
}

TEST_F(Replacements, NullUnitIsFatal) {
  // The error comes from the constructor, so no dialog exists to be pushed or closed. Without
  // ADD_FAILURE the test would pass silently if nothing were thrown.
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
  using vsk::Refusal;
  struct Case {
    const char* what;
    bool air;
    const char* maxStrength;
    int strength;
    int minimum, maximum;
    Refusal reason;  // OK's test at the minimum
  };
  // For land the minimum is the whole per cent above 10 / maximum: 2.5 gives 3, and exactly 1
  // gives 2; it stops at 100. The upper end is the strength less the minimum, as in 50 - 2 = 48.
  // With a strength of 3 that would be 1, below the minimum of 2, so both ends become 2 and the
  // split is refused.
  const Case cases[] = {
      {"maximum 4: 10 / 4 = 2.5, so 3 %", false, "4", 100, 3, 97, Refusal::kNone},
      {"maximum 10: 2 %", false, "10", 100, 2, 98, Refusal::kNone},
      {"half strength: what it holds above the minimum", false, "10", 50, 2, 48, Refusal::kNone},
      {"maximum 0.05: the minimum is 100 %", false, "0.05", 100, 100, 100, Refusal::kSplitTooWeak},
      {"maximum 0 never divides", false, "0", 100, 100, 100, Refusal::kSplitTooWeak},
      {"too weak for the range: the minimum alone", false, "10", 3, 2, 2, Refusal::kSplitAmountOutsideRange},
      {"air: 11 %, but an air unit never splits", true, "10", 10, 11, 89, Refusal::kSplitAirUnit},
      {"weak air", true, "10", 2, 11, 11, Refusal::kSplitAirUnit},
      {"air with maximum 0", true, "0", 5, 11, 11, Refusal::kSplitAirUnit},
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
    // The order is taken from the dialog with the slider untouched, so the test below judges the
    // minimum share. No target is passed, as the hex is chosen on the map later.
    const sSplitOrder order = d->order();
    const actions::Result test = actions::split(game, *u, &order, nullptr, actions::Mode::kTest);
    EXPECT_EQ(test.reason, c.reason);
    // The button has to agree with the rule's own answer, so that the dialog and the split itself
    // cannot give different verdicts.
    expectButtonIsTheTest(control(cDialogUnitSplit::kOk), test);
    if (!test) {
      key(13);
      EXPECT_EQ(currentDialog(), d) << "Enter does nothing while OK is disabled";
      // A null splitUnit means that no order waits for a click on the map.
      EXPECT_EQ(game.temp.splitUnit, nullptr);
    }
    clearDialogStack();
  }
}

TEST_F(UnitSplit, AirAmountRoundsTheSinglePrecisionPercent) {
  EXPECT_EQ(split_rules::airAmount(10.0f, 45), 4) << "4.4999999 + 0.5 stays below 5";
  EXPECT_EQ(split_rules::airAmount(10.0f, 46), 5);
  cJednostkaLotnicza* u = fighters(10);
  EXPECT_EQ(split_rules::amount(*u, 45), 4);
  open<cDialogUnitSplit>(u);
  slide(cDialogUnitSplit::kSlider, 45);
  // The box shows the share before rounding, 4.5, although the split would take 4 points.
  EXPECT_EQ(editText(cDialogUnitSplit::kStrength), L"4.5 (45%)");
  clearDialogStack();
  cJednostkaLadowa* land = infantry(100, 2, 1);
  EXPECT_EQ(split_rules::amount(*land, 98), 98) << "a land unit keeps the percentage";
  open<cDialogUnitSplit>(land);
  // M moves the slider to its upper end: 100 less the minimum of 2.
  key('M');
  EXPECT_EQ(slider(cDialogUnitSplit::kSlider)->getValue(), 98);
  key(13);
  EXPECT_EQ(game.temp.splitUnit, land);
  EXPECT_EQ(game.temp.splitOrder.percent, 98);
}

// OK leaves the player's order for the map's click and nothing in the unit;
// the name offered is the one the split then gives, drawn by the split.
TEST_F(UnitSplit, OkLeavesTheOrderAndTheOfferedNameIsTheSplits) {
  UnitActionsDraws draws;
  // The first draw gives 89. A second one would give 0, so a number drawn too often would show in
  // the name.
  draws.draws = {32767, 0};  // randomInt(0, 89): 89, then 0
  setDrawSource(&draws);
  cJednostkaLadowa* u = infantry(100, 2, 1);
  // Marks on a hex away from the unit, to be found unchanged after OK: 1 | 4 is 5.
  game.map->getHex(0, 3)->addMark(1 | 4, 7);
  // Looks the box up at each call, because each opening makes a new dialog with its own controls.
  const auto box = [&] { return static_cast<CDXUTEditBox*>(control(cDialogUnitSplit::kName)); };

  open<cDialogUnitSplit>(u);
  // The number is only peeked at, so the coming split draws the same one.
  EXPECT_EQ(editText(cDialogUnitSplit::kName), L"89 Infantry");
  slide(cDialogUnitSplit::kSlider, 30);
  click(cDialogUnitSplit::kOk);
  EXPECT_EQ(owner.seen, std::vector<int>{cDialogUnitSplit::kOk});
  EXPECT_EQ(currentDialog(), nullptr);
  EXPECT_EQ(game.temp.splitUnit, u);
  EXPECT_EQ(game.temp.splitOrder.percent, 30);
  EXPECT_EQ(game.temp.splitOrder.name, L"") << "the offer is the split's own number";
  EXPECT_EQ(draws.next, 0u) << "nothing drawn before the split";
  EXPECT_EQ(u->splitAmount, 0);
  EXPECT_EQ(u->splitName, L"");
  EXPECT_EQ(game.map->getHex(0, 3)->marks, 5u) << "the dialog marks nothing";

  cHex* target = u->getFreeFriendlyNeighbourHexes().front();
  // Without a mode the split is carried out. 30 of the 100 per cent go to the new unit and 70
  // stay.
  ASSERT_TRUE(actions::split(game, *u, &game.temp.splitOrder, target));
  auto* part = dynamic_cast<cJednostkaLadowa*>(target->unit);
  ASSERT_NE(part, nullptr);
  EXPECT_EQ(part->name, L"89 Infantry");
  EXPECT_EQ(part->strength, 30);
  EXPECT_EQ(u->strength, 70);
  // Exactly one draw has been taken, the one peeked at for the offer.
  EXPECT_EQ(draws.next, 1u);

  // What the box holds instead: a name typed is the player's, a box emptied
  // or left blank is the split's to number.
  const std::pair<const wchar_t*, const wchar_t*> typed[] = {
      {L"Kampfgruppe", L"Kampfgruppe"}, {L"", L""}, {L"   ", L""}, {L"0 Infantry", L""}};
  // The next draw is now 0, so the dialog offers "0 Infantry". Typing that very name equals the
  // offer and gives an empty name, as a blank box does.
  for (const auto& [text, name] : typed) {
    SCOPED_TRACE(testing::PrintToString(std::wstring(text)));
    cDialogUnitSplit* d = open<cDialogUnitSplit>(u);
    box()->setText(text);
    EXPECT_EQ(d->order().name, name);
    clearDialogStack();
  }
  open<cDialogUnitSplit>(u);
  key(27);
  // The dialogs closed by clearDialogStack() in the loop sent no answer: only the OK and this Esc
  // are listed.
  EXPECT_EQ(owner.seen, (std::vector<int>{cDialogUnitSplit::kOk, cDialogUnitSplit::kCancel}));
  EXPECT_EQ(currentDialog(), nullptr);
}

// The orders' own refusals, past what the panel's icons ask of the unit:
// the test and the execution give one reason, and a refused order changes
// nothing. Infantry A at (2, 1) at half strength; its neighbours (2, 0),
// (3, 1) and (3, 2) hold what a case puts there.
TEST_F(UnitSplit, SplitsMergesAndSwapsRefuseTheirOrders) {
  using vsk::Refusal;
  // What a case may change. The cases are plain function pointers and cannot capture the fixture,
  // so the game and the two unit makers are carried in here.
  struct Orders {
    cJednostkaLadowa* a = nullptr;
    cJednostkaLadowa* b = nullptr;  // on (3, 1)
    // 30 lies inside the range of 2 to 48 that a unit at half strength has. The cases with 1, 49
    // and 0 step just outside it.
    sSplitOrder order{30, L""};
    cHex* target = nullptr;  // (2, 0), free
    cGra* game = nullptr;
    std::function<cJednostkaLadowa*(int strength, int x, int y)> infantry;
    std::function<cJednostkaLadowa*(int x, int y)> harbour;
  };
  struct Case {
    const char* what;
    void (*set)(Orders& o);
    actions::Result (*act)(cGra& game, Orders& o, actions::Mode mode);
    Refusal reason;
  };
  // These lambdas must stay without captures, or they no longer convert to the function pointer in
  // Case.
  const auto split = [](cGra& g, Orders& o, actions::Mode m) { return actions::split(g, *o.a, &o.order, o.target, m); };
  const auto merge = [](cGra& g, Orders& o, actions::Mode m) { return actions::merge(g, *o.a, o.b, m); };
  const auto swap = [](cGra& g, Orders& o, actions::Mode m) { return actions::swap(g, *o.a, *o.b, m); };
  const auto none = [](Orders&) {};
  const Case cases[] = {
      {"a split", none, split, Refusal::kNone},
      {"a split of another country's unit", [](Orders& o) { o.a->countryId = 2; }, split,
       Refusal::kNotOwnedUnit},
      {"below the least share", [](Orders& o) { o.order.percent = 1; }, split,
       Refusal::kSplitAmountOutsideRange},
      {"more than the unit keeps its least share of", [](Orders& o) { o.order.percent = 49; },
       split, Refusal::kSplitAmountOutsideRange},
      {"a share of nothing", [](Orders& o) { o.order.percent = 0; }, split,
       Refusal::kSplitAmountOutsideRange},
      {"onto a hex that is no neighbour", [](Orders& o) { o.target = o.game->map->getHex(0, 3); },
       split, Refusal::kSplitTargetNotFree},
      {"onto a neighbour that is held", [](Orders& o) { o.target = o.game->map->getHex(3, 1); },
       split, Refusal::kSplitTargetNotFree},
      {"onto an enemy's neighbour", [](Orders& o) { o.target->controller = 2; }, split,
       Refusal::kSplitTargetNotFree},
      {"a merge", none, merge, Refusal::kNone},
      {"a merge into a unit at full strength", [](Orders& o) {
         // A full unit has no room to take the other. The extra neighbour below makes sure that a
         // merge as such is possible, so the refusal is about this target.
         o.b->strength = 100;
         o.infantry(50, 3, 2);  // a neighbour that could take it
       }, merge, Refusal::kMergeTargetUnsuitable},
      {"a merge into a unit far away", [](Orders& o) {
         o.infantry(50, 3, 2);
         // Stands on a hex that does not touch (2, 1), while suitable neighbours remain beside it.
         o.b = o.infantry(50, 0, 3);
       }, merge, Refusal::kMergeTargetUnsuitable},
      {"a swap", none, swap, Refusal::kNone},
      {"a swap of another country's unit", [](Orders& o) { o.a->countryId = 2; }, swap,
       Refusal::kNotOwnedUnit},
      {"a swap with an enemy", [](Orders& o) { o.b->countryId = 2; }, swap,
       Refusal::kSwapNotOwnNeighbour},
      {"a swap with a unit far away", [](Orders& o) { o.b = o.infantry(50, 0, 3); }, swap,
       Refusal::kSwapNotOwnNeighbour},
      {"a swap with a unit that moved", [](Orders& o) { o.b->actionPoints = 1; }, swap,
       Refusal::kSwapActedOrFrozen},
      {"a swap with a frozen unit", [](Orders& o) { o.b->freezeTime = 2; }, swap,
       Refusal::kSwapActedOrFrozen},
      {"a swap with an artificial harbour", [](Orders& o) {
         o.game->map->getHex(3, 1)->unit = nullptr;
         o.b = o.harbour(3, 1);
       }, swap, Refusal::kSwapHarbour},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Cases leave units behind, and one hands a hex to country 2, so the land columns 0 to 3 are
    // reset before each round. The former units wait in the list for TearDown.
    for (int y = 0; y < 4; ++y)
      for (int x = 0; x < 4; ++x) {
        game.map->getHex(x, y)->unit = nullptr;
        game.map->getHex(x, y)->controller = 1;
      }
    game.countries[0]->productionPoints = 100;
    Orders o;
    o.a = infantry(50, 2, 1);
    o.b = infantry(50, 3, 1);
    o.target = game.map->getHex(2, 0);
    o.game = &game;
    o.infantry = [this](int strength, int x, int y) { return infantry(strength, x, y); };
    o.harbour = [this](int x, int y) { return place<cMulberry>(x, y, unit_type::kMulberry, 100); };
    // Runs once the default position is complete, so that a case needs to state only what differs
    // from it.
    c.set(o);
    EXPECT_EQ(c.act(game, o, actions::Mode::kTest).reason, c.reason);
    // An order that is allowed ends here: carrying it out would change the units, and the checks
    // below are for refusals.
    if (c.reason == Refusal::kNone) continue;
    // Taken after set(), as the case itself may have altered the unit.
    const int strength = o.a->strength, points = o.a->actionPoints;
    const cUnit* there = game.map->getHex(2, 1)->unit;
    // A refused split must not leave a new unit in the game's list.
    const std::size_t landUnits = game.landUnits.size();
    EXPECT_EQ(c.act(game, o, actions::Mode::kExecute).reason, c.reason);
    EXPECT_EQ(o.a->strength, strength);
    EXPECT_EQ(o.a->actionPoints, points);
    EXPECT_EQ(game.map->getHex(2, 1)->unit, there);
    EXPECT_EQ(game.landUnits.size(), landUnits);
    EXPECT_DOUBLE_EQ(game.countries[0]->productionPoints, 100.0);
  }
  // Without an order, a target or a unit to merge into, the test answers
  // for the unit (the panel's icons), and nothing is done.
  for (int y = 0; y < 4; ++y)
    for (int x = 0; x < 4; ++x) game.map->getHex(x, y)->unit = nullptr;
  cJednostkaLadowa* a = infantry(50, 2, 1);
  infantry(50, 3, 1);
  const sSplitOrder order{30, L""};
  // With no order and no target the test asks only whether the unit could split at all. Carrying
  // it out needs both, and the share is judged before the target.
  EXPECT_TRUE(actions::split(game, *a, nullptr, nullptr, actions::Mode::kTest));
  EXPECT_EQ(actions::split(game, *a, nullptr, game.map->getHex(2, 0)).reason, Refusal::kSplitAmountOutsideRange);
  EXPECT_EQ(actions::split(game, *a, &order, nullptr).reason, Refusal::kSplitTargetNotFree);
  EXPECT_TRUE(actions::merge(game, *a, nullptr, actions::Mode::kTest));
  EXPECT_EQ(actions::merge(game, *a, nullptr).reason, Refusal::kMergeTargetUnsuitable);
  EXPECT_EQ(a->strength, 50);
}

TEST_F(UnitSplit, OkTooltipNamesTheSplitCostOrADash) {
  // The unit's 10 points at 2 PP each, times the modifier of 0.5, come to the 10.00 PP expected
  // below.
  rule("CostOfNewStrengthPointForLandUnit/UnitType0", "2");
  rule("UnitSplitting/CostModifierOfUnitSplit_Land", "0.5");
  cJednostkaLadowa* u = infantry(100);
  {
    // Held in a block of its own, so that this text is withdrawn before the next one takes its
    // place. The format gets one floating-point number.
    ScopedTexts texts({{"unit_split_ok_hint", L"Split for %.2f PP"}});
    open<cDialogUnitSplit>(u);
    EXPECT_EQ(control(cDialogUnitSplit::kOk)->getTooltip(), L"Split for 10.00 PP");
    clearDialogStack();
  }
  // The width pads the number to at least 300 characters. The result must be the dash and an entry
  // in the log, not a shortened text.
  ScopedTexts texts({{"unit_split_ok_hint", L"%300.2f"}});
  open<cDialogUnitSplit>(u);
  EXPECT_EQ(control(cDialogUnitSplit::kOk)->getTooltip(), L"-") << "a text too long for the tooltip";
  EXPECT_TRUE(log.contains(L"Invalid value of format string unit_split_ok_hint"));
}

TEST_F(UnitSplit, ThePresentationOpensEachUnitDialog) {
  using Kind = Presentation::UnitDialog;
  cJednostkaLadowa* u = infantry(100);
  // The three dialogs are stacked without closing the one before, and topAs looks at the uppermost
  // each time.
  EXPECT_TRUE(presentation.showUnitDialog(Kind::Split, u));
  EXPECT_NE(topAs<cDialogUnitSplit>(), nullptr);
  EXPECT_TRUE(presentation.showUnitDialog(Kind::Upgrade, u));
  EXPECT_NE(topAs<cDialogUpgradu>(), nullptr);
  EXPECT_TRUE(presentation.showUnitDialog(Kind::Replacements, u));
  EXPECT_NE(topAs<cDialogUzupelnien>(), nullptr);
  clearDialogStack();
  // Lives on the test's own stack and is not in the list, as TearDown would otherwise delete it.
  // For a ship the call returns false and opens nothing.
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
  // Here just the throw is checked, not the message.
  EXPECT_THROW(cDialogUpgradu(nullptr), FatalError);
}

// --- upgrade -----------------------------------------------------------------

// Infantry that may become types 2 and 5; the upgrade it is given is kept.
class UpgradableUnit : public cJednostkaLadowa {
 public:
  // The struct is reset first, so flags left by the caller cannot add types. The count has to
  // match the number of flags set.
  void getTypeUpgradeOptions(sTypeUpgradeInfo* info) override {
    *info = sTypeUpgradeInfo{};
    info->possible[2] = info->possible[5] = true;
    info->possibleCount = 2;
  }
  // Records the target and leaves the unit as it is, so the same unit can be offered the same
  // types again below.
  void upgradeType(int target) override { upgrades.push_back(target); }
  std::vector<int> upgrades;
};

TEST_F(UnitUpgrade, OkNeedsASelectedRowAndUpgradesToItsType) {
  // The country gets names of its own for both types, to be told apart from the names the list is
  // expected to show.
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
  // The tooltip is compared with the text's key, as this test loads no English texts.
  EXPECT_EQ(control(cDialogUpgradu::kOk)->getTooltip(), L"upgrade_select_path");
  key(13);
  EXPECT_NE(currentDialog(), nullptr) << "Enter without a row does nothing";

  // A selection made from code is not user input, and the dialog is told of it only with these
  // events switched on. Without this line OK would stay disabled.
  top()->gui().enableNonUserEvents(true);
  list->selectItem(1, true);
  EXPECT_TRUE(control(cDialogUpgradu::kOk)->getEnabled());
  EXPECT_EQ(control(cDialogUpgradu::kOk)->getTooltip(), L"");
  click(cDialogUpgradu::kOk);
  // Row 1 stands for type 5: the row number must not be taken for the type.
  EXPECT_EQ(u->upgrades, std::vector<int>{5});
  EXPECT_EQ(owner.seen, std::vector<int>{cDialogUpgradu::kOk});
  EXPECT_EQ(currentDialog(), nullptr);

  open<cDialogUpgradu>(u);
  key(27);
  // Still the one upgrade from before: Esc adds none, although the owner hears of the cancel.
  EXPECT_EQ(u->upgrades, std::vector<int>{5});
  EXPECT_EQ(owner.seen, (std::vector<int>{cDialogUpgradu::kOk, cDialogUpgradu::kCancel}));
  EXPECT_EQ(currentDialog(), nullptr);
}

}  // namespace
