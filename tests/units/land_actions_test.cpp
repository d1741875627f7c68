// What a land unit may do now (the unit panel's questions and hints), what
// it costs, and doing it.
#include <gtest/gtest.h>

#include <functional>
#include <span>

#include "core/fatal.h"
#include "core/textbase.h"
#include "game/game_fixture.h"
#include "units/land_fixture.h"
#include "support/scoped_texts.h"
#include "world/city.h"
#include "world/country/commander.h"
#include "world/strategic_moves.h"

using vsk::test::LandWorld;
using vsk::test::LogCapture;
using vsk::test::setRule;

namespace {

// Texts that show their key and the arguments they were given, while the
// answer lives.
vsk::test::ScopedTexts echoTexts() {
  // Each entry pairs a key with the placeholders its text gets, in the order the hint passes its
  // arguments. A hint then reads as the key followed by its numbers, such as
  // "unitpanel_upgrade_hint_not_enough_pp 1.0 0.5", so a wrong or swapped argument fails the
  // comparison. research_tanks takes none, because it is itself inserted as the %s of the
  // missing-technology hint.
  const std::vector<std::pair<const char*, const char*>> formats = {
      {"unitpanel_upgrade_hint_not_enough_pp", " %.1f %.1f"},
      {"unitpanel_upgrade_hint", " %s|%s %.1f %.1f"},
      {"unitpanel_levelup_hint_no_technology", " %i %s"},
      {"unitpanel_levelup_hint_not_enough_pp", " %.1f %.1f"},
      {"unitpanel_levelup_icon_hint", " %.1f"},
      {"unitpanel_airborne_assault_hint_not_prepared", " %i"},
      {"unitpanel_strategic_move_icon_hint_no_smp", " %i %i"},
      {"unitpanel_strategic_move_icon_hint", " %i"},
      {"unitpanel_effectiveness_land_hint", " %.0f %.0f %.0f %.0f %.2f %.0f %.0f"},
      {"research_tanks", ""},
  };
  std::vector<vsk::StringBaseRecord> records;
  for (auto [key, args] : formats)
    records.push_back({key, vsk::fromUtf8(std::string(key) + args)});
  return vsk::test::ScopedTexts(std::move(records));
}

// A world of one country (and a foreign one) with a type-0 division on
// (1,0) at full action points, technology 3 and 100 PP. Full strength costs
// 12 PP at level 1 (MaxStrength 12, one PP a point).
struct ActionWorld : LandWorld {
  // Initialised after the LandWorld base and before the constructor body, and held as a member so
  // that the texts last as long as the world that a case queries.
  vsk::test::ScopedTexts texts = echoTexts();
  cJednostkaLadowa* u;
  // The map is three hexes wide and two high. Only (2,1) belongs to country 2, so the cases about
  // foreign and allied land move the unit there.
  ActionWorld() : LandWorld("p1 p1 p1\np1 p1 p2", {1, 0}) {
    cCountry& c = country(1);
    c.productionPoints = 100;
    // Level 3 is the limit the level checks run into: a type-4 unit at level 3 cannot go to 4, and
    // a type-0 unit at level 4 cannot split.
    c.techLevel[kTechArtillery] = c.techLevel[kTechTanks] = 3;
    // Enough for one strategic move at the price of 3 set below; the case without enough points
    // lowers it to 2.
    c.strategicMovePoints = 5;
    for (int t = 0; t <= 6; ++t) {
      setRule(c.rules, "CostOfNewStrengthPointForLandUnit/UnitType" + std::to_string(t), 1);
      // Build times grow with the type, 2 for type 0, 3 for type 1 and 6 for type 4, so the freeze
      // after an upgrade can be read off as their difference.
      setRule(c.rules, "UnitsBuildTime/UnitType" + std::to_string(t), 2 + t);
      setRule(c.rules, "StrategicMovementCost/UnitType" + std::to_string(t), 3);
    }
    // With both upgrade modifiers at 1, a cost is just the strength points times their price.
    // Tests that need a modifier to show set it themselves.
    setRule(c.rules, "UnitUpgrade/CostModifierOfTypeUpgrade", 1);
    setRule(c.rules, "UnitsBuildTime/UpgradeCostModifier", 1);
    setRule(c.rules, "UnitSplitting/CostModifierOfUnitSplit_Land", 0.5);
    setRule(c.rules, "UnitSplitting/FreezeTimeModifierAfterUnitSplit_Land", 0.5);
    // With 3 turns required, a unit whose last drop was 1 turn ago is told that 2 are left.
    setRule(c.rules, "Paratroopers/NumberOfTurnsBetweenParadrop", 3);
    u = land(1, 1, 0, 6);
    // A valid source is needed for the strategic move cases; the one without a source sets the Y
    // coordinate to -1 and is refused.
    u->supplySourceX = u->supplySourceY = 0;
  }
};

// One question put to a fresh world: setup bends the default division into the situation, op is
// the query, and answer and hint are what it must give.
struct CanCase {
  const char* name;
  std::function<void(ActionWorld&)> setup;
  // A pointer to member, so that one loop can put every query through the same checks; a query
  // listed here needs exactly this signature.
  bool (cJednostkaLadowa::*op)(std::wstring*);
  bool answer;
  const wchar_t* hint;
};

// Pins which reason is named when several apply. The strategic move cases without points, source
// or supply, and the frozen one, also stand off the railroad, yet each expects its own hint, so
// the railroad check has to come after those four. Reordering checks in a query can break a case
// even if its answer stays false.
TEST(LandActions, CanOperationsInTheirOrder) {
  using L = cJednostkaLadowa;
  // Leaves the world as built, for cases where the default division itself is the situation.
  auto none = [](ActionWorld&) {};
  const CanCase cases[] = {
      // type upgrade
      {"moved", [](ActionWorld& w) { w.u->actionPoints = 2; }, &L::canUpgradeType, false,
       L"unitpanel_strength_icon_hint_other_action_performed_or_frozen"},
      {"no points, not frozen", [](ActionWorld& w) { w.u->actionPoints = w.u->startingActionPoints = 0; },
       &L::canUpgradeType, false, L"unitpanel_strength_icon_hint_other_action_performed_or_frozen"},
      {"foreign land", [](ActionWorld& w) { w.u->placeOnHex(2, 1); }, &L::canUpgradeType, false,
       L"unitpanel_upgrade_hint_not_in_owned_hex"},
      {"ally's land is fine", [](ActionWorld& w) {
         // A shared alliance number makes country 2 an ally. The type upgrade accepts allied land,
         // while the corps upgrade below refuses the same setup.
         w.country(1).alliance = w.country(2).alliance = 2;
         w.u->placeOnHex(2, 1);
         // The permission index is seven times the present type plus the wanted type, so this
         // allows 0 to 2. Without such a flag the query ends in the hint that no upgrade is
         // available.
         w.country(1).rules.setFlagByte(7 * 0 + 2, 1);
       }, &L::canUpgradeType, true, L"unitpanel_typeupgrade_icon_hint"},
      {"too dear", [](ActionWorld& w) {
         w.country(1).rules.setFlagByte(7 * 0 + 2, 1);
         w.country(1).rules.setFlagByte(7 * 0 + 4, 1);
         // The hint names what is missing for the cheapest allowed type: 14 - 5 = 9, not the 11
         // that type 4 would need.
         w.country(1).productionPoints = 5;  // type 2 costs 14, type 4 costs 16
       }, &L::canUpgradeType, false, L"not_enough_pp_for_upgrade:_at_least_9.00_needed"},
      {"nothing allowed", none, &L::canUpgradeType, false, L"no_type_upgrades_available_for_this_unit_type"},
      // upgrade to corps (MaxStrength 12 -> 13 at level 1, costs 1 + 0 = 1)
      {"harbour", [](ActionWorld& w) { w.u->type = 60; }, &L::canUpgradeToCorps, false,
       L"unitpanel_upgrade_hint_mulberry"},
      {"airborne", [](ActionWorld& w) { w.u->type = 6; }, &L::canUpgradeToCorps, false,
       L"unitpanel_upgrade_hint_airborne_division"},
      {"corps", [](ActionWorld& w) { w.u->type = 3; }, &L::canUpgradeToCorps, false,
       L"unitpanel_upgrade_hint_already_corp"},
      {"ally's land", [](ActionWorld& w) {
         // Same setup as the allowed type upgrade above, but becoming a corps needs the country's
         // own hex.
         w.country(1).alliance = w.country(2).alliance = 2;
         w.u->placeOnHex(2, 1);
       }, &L::canUpgradeToCorps, false, L"unitpanel_upgrade_hint_not_in_owned_hex"},
      {"moved", [](ActionWorld& w) { w.u->actionPoints = 1; }, &L::canUpgradeToCorps, false,
       L"unitpanel_upgrade_hint_not_full_ap_or_frozen"},
      {"poor", [](ActionWorld& w) { w.country(1).productionPoints = 0.5; }, &L::canUpgradeToCorps, false,
       L"unitpanel_upgrade_hint_not_enough_pp 1.0 0.5"},
      {"disabled", [](ActionWorld& w) { w.game.techChangeDisabled = true; }, &L::canUpgradeToCorps, false,
       L"upgrade_disabled"},
      {"corps upgrade", none, &L::canUpgradeToCorps, true,
       L"unitpanel_upgrade_hint unit_subtype_infantry_size_0|unit_subtype_infantry_size_0 1.0 99.0"},
      // level up (12 -> 14 at level 2: 14 - 12 = 2 PP)
      {"harbour", [](ActionWorld& w) { w.u->type = 60; }, &L::canLevelUp, false, L"unitpanel_levelup_hint_mulberry"},
      {"top level", [](ActionWorld& w) { w.u->level = 5; }, &L::canLevelUp, false, L"unitpanel_levelup_hint_max_level"},
      {"tanks behind", [](ActionWorld& w) {
         w.u->type = 4;
         w.u->level = 3;
       }, &L::canLevelUp, false, L"unitpanel_levelup_hint_no_technology 4 research_tanks"},
      {"frozen without points", [](ActionWorld& w) {
         // Current and starting points are both 0, so comparing the two would find nothing spent;
         // the refusal must not depend on that comparison alone.
         w.u->actionPoints = w.u->startingActionPoints = 0;
         w.u->freezeTime = 2;
       }, &L::canLevelUp, false, L"unitpanel_levelup_hint_not_full_ap_or_frozen"},
      {"poor", [](ActionWorld& w) { w.country(1).productionPoints = 1.5; }, &L::canLevelUp, false,
       L"unitpanel_levelup_hint_not_enough_pp 2.0 0.5"},
      {"disabled", [](ActionWorld& w) { w.game.levelDisabled = true; }, &L::canLevelUp, false,
       L"unitpanel_level_disabled"},
      {"level up", none, &L::canLevelUp, true, L"unitpanel_levelup_icon_hint 2.0"},
      // reinforcement
      {"full", [](ActionWorld& w) { w.u->strength = 100; }, &L::canReinforce, false,
       L"unitpanel_strength_icon_hint_max_strength"},
      {"unsupplied", [](ActionWorld& w) {
         w.u->strength = 50;
         w.u->turnsWithoutSupply = 1;
       }, &L::canReinforce, false, L"unitpanel_strength_icon_hint_no_supply"},
      {"frozen abroad", [](ActionWorld& w) {
         w.u->strength = 50;
         w.u->freezeTime = 1;
         w.u->placeOnHex(2, 1);
       }, &L::canReinforce, false,
       L"unitpanel_strength_icon_frozen_units_reinforcement_possible_only_on_owned_terrrain"},
      {"frozen at home, moved", [](ActionWorld& w) {
         w.u->strength = 50;
         w.u->freezeTime = 1;
         // Being frozen on own land lifts the demand for action points. The next case has the same
         // strength and points without the freeze and is refused.
         w.u->actionPoints = 0;
       }, &L::canReinforce, true, L"unitpanel_strength_icon_hint"},
      {"moved", [](ActionWorld& w) {
         w.u->strength = 50;
         w.u->actionPoints = 0;
       }, &L::canReinforce, false, L"unitpanel_strength_icon_hint_other_action_performed_or_frozen"},
      // strategic move
      // The price of the move (3 points) is named whether or not it is paid.
      {"no points", [](ActionWorld& w) { w.country(1).strategicMovePoints = 2; }, &L::canMoveStrategically, false,
       L"unitpanel_strategic_move_icon_hint_no_smp 3 2"},
      {"frozen", [](ActionWorld& w) { w.u->freezeTime = 1; }, &L::canMoveStrategically, false,
       L"unitpanel_strategic_move_icon_hint_not_full_ap_or_frozen"},
      {"no source", [](ActionWorld& w) { w.u->supplySourceY = -1; }, &L::canMoveStrategically, false,
       L"unitpanel_strategic_move_icon_hint_no_supply_source_or_peace-time_supply"},
      {"no supply", [](ActionWorld& w) { w.u->supplyLevel = 0; }, &L::canMoveStrategically, false,
       L"unitpanel_strategic_move_icon_out_of_supply"},
      {"off the railroad", none, &L::canMoveStrategically, false, L"unitpanel_strategic_move_icon_not_on_railroad"},
      {"every rail hex taken", [](ActionWorld& w) {
         // The line has just two hexes, the unit's own and (0,0). The unit placed next takes the
         // second, which leaves the railroad check satisfied but no destination.
         w.hex(1, 0).railroad = w.hex(0, 0).railroad = 1;
         w.land(1, 0, 0);
       }, &L::canMoveStrategically, false, L"unitpanel_strategic_move_icon_no_destination_hex"},
      {"rail line", [](ActionWorld& w) { w.hex(1, 0).railroad = w.hex(0, 0).railroad = w.hex(0, 1).railroad = 1; },
       &L::canMoveStrategically, true, L"unitpanel_strategic_move_icon_hint 3"},
      // The panel asks again while the destinations are shown on the map.
      {"rail line, destinations shown", [](ActionWorld& w) {
         w.hex(1, 0).railroad = w.hex(0, 0).railroad = w.hex(0, 1).railroad = 1;
         // The marks are left on the map on purpose: the two free rail hexes must still count as
         // destinations when the query runs over them a second time.
         EXPECT_EQ(w.game.strategicMoves->markDestinations(w.u, true), 2);
       }, &L::canMoveStrategically, true, L"unitpanel_strategic_move_icon_hint 3"},
      // airborne assault (two thirds of 50 is 33)
      {"not airborne", none, &L::canAirborneAssault, false, L"unitpanel_airborne_assault_icon_hint_not_airborne"},
      {"moved", [](ActionWorld& w) {
         w.u->type = 6;
         w.u->actionPoints = 3;
       }, &L::canAirborneAssault, false, L"unitpanel_airborne_assault_hint_not_full_ap_or_frozen"},
      {"low supply", [](ActionWorld& w) {
         // One below the limit of 33, the whole part of two thirds of 50. The next case sits
         // exactly on 33 and gets past this check to the readiness one.
         w.u->type = 6;
         w.u->supplyLevel = 32;
       }, &L::canAirborneAssault, false, L"unitpanel_airborne_assault_hint_supply_too_low"},
      {"not ready", [](ActionWorld& w) {
         w.u->type = 6;
         w.u->supplyLevel = 33;
         w.u->turnsSinceParadrop = 1;
       }, &L::canAirborneAssault, false, L"unitpanel_airborne_assault_hint_not_prepared 2"},
      {"assault", [](ActionWorld& w) {
         w.u->type = 6;
         // Three turns out of the three required is already enough.
         w.u->turnsSinceParadrop = 3;
       }, &L::canAirborneAssault, true, L"unitpanel_airborne_assault_icon_hint"},
      // transport needs a port first
      {"no port", none, &L::canSeaTransport, false, L"unitpanel_sea_transport_icon_hint_not_in_or_near_friendly_port"},
      {"no port", none, &L::canAmphibiousTransport, false,
       L"unitpanel_amph_transport_icon_hint_not_in_or_near_friendly_port"},
      // the air-only icons, whatever the state
      {"air fight", none, &L::canAirFight, false, L"unitpanel_airfight_icon_hint_not_airfighter_unit"},
      {"bombard", [](ActionWorld& w) { w.u->type = 60; }, &L::canBombard, false,
       L"unitpanel_bombardment_icon_hint_not_bomber_unit"},
      {"nuclear", none, &L::canNuclearAttack, false, L"unitpanel_nuclear_icon_hint_not_strategic_bomber"},
      {"recon", none, &L::canRecon, false, L"unitpanel_recon_icon_hint_not_air_unit"},
      {"rebase", none, &L::canRebase, false, L"unitpanel_rebase_icon_hint_not_air_unit"},
      // split (costs 12 x 0.5 = 6) and merge: the checks before the neighbours
      {"level above technology", [](ActionWorld& w) { w.u->level = 4; }, &L::canSplit, false,
       L"too_high_level_to_split"},
      {"moved", [](ActionWorld& w) { w.u->actionPoints = 5; }, &L::canSplit, false,
       L"unitpanel_strength_icon_hint_other_action_performed_or_frozen"},
      {"poor", [](ActionWorld& w) { w.country(1).productionPoints = 5; }, &L::canSplit, false,
       L"unitpanel_split_icon_hint_6.00_pp_needed"},
      {"frozen", [](ActionWorld& w) { w.u->freezeTime = 1; }, &L::canMerge, false,
       L"unitpanel_mergeicon_unit_acted_this_turn_or_frozen"},
  };
  for (const CanCase& c : cases) {
    // A new world for each case, since setups change rules, owners and map marks that would leak
    // into the next one.
    ActionWorld w;
    c.setup(w);
    // Old content in the buffer shows up in the comparison if a query leaves the hint unwritten or
    // appends to it.
    std::wstring hint = L"old text";
    // The query runs twice on the same world, with and without a buffer, so it must not alter the
    // state its own answer depends on.
    EXPECT_EQ((w.u->*c.op)(&hint), c.answer) << c.name;
    EXPECT_EQ(hint, c.hint) << c.name;
    // Without a buffer only the answer is computed.
    EXPECT_EQ((w.u->*c.op)(nullptr), c.answer) << c.name;
  }
}

// Follows one upgrade through cost, strength, freeze and range, then repeats it on the resulting
// corps, and last tries a corps type whose full strength is 0.
TEST(LandActions, UpgradeToCorps) {
  ActionWorld w;
  cConsts& r = w.country(1).rules;
  // The index in brackets is the unit level. The rules are set for level 2 because the unit is
  // raised to it below.
  setRule(r, "MaxStrengthOfLandUnitsOnLevels/UnitType0[2]", 10);
  setRule(r, "MaxStrengthOfLandUnitsOnLevels/UnitType1[2]", 15);
  setRule(r, "CostOfNewStrengthPointForLandUnit/UnitType1", 2);
  // Works as a percentage: at level 2 it adds 1.5 to the sum of 15 in the cost worked out below.
  setRule(r, "AdditionalCostOfStrengthPointsPerUnitLevel/LandUnits", 10);
  setRule(r, "UnitsBuildTime/UpgradeCostModifier", 1.5);
  w.u->level = 2;
  w.u->strength = 50;
  // A left-over freeze longer than the new one, so that replacing it (1) can be told from adding
  // to it (8).
  w.u->freezeTime = 7;
  w.u->reachableHexes = {{w.u, 0, 0, 0, 1}};
  // Two marks on one hex: the upgrade must clear the movement mark, which belongs to the outdated
  // range, and leave the selection alone.
  w.hex(0, 0).addMark(mark::kMoveFar | mark::kSelected, 3);
  // S = 2 x (15 - 10) + 5 x (2 - 1) = 15; (15 + 1.5) x 1.5 = 24.75 -> 24.
  EXPECT_FLOAT_EQ(w.u->getUpgradeToCorpsCost(), 24.0f);
  w.u->upgradeToCorps();
  EXPECT_EQ(w.u->type, 1);
  // Half of 10 is 5 points, and the upgrade adds the 5 by which the corps is larger: 10 of 15 is
  // 66.7 percent, cut to 66.
  EXPECT_EQ(w.u->strength, 66);  // trunc(33.3 + 33.3)
  EXPECT_EQ(w.u->actionPoints, 0);
  EXPECT_EQ(w.u->freezeTime, 1);  // replaced: build times 3 - 2
  EXPECT_DOUBLE_EQ(w.country(1).productionPoints, 76.0);
  EXPECT_TRUE(w.u->reachableHexes.empty());
  EXPECT_EQ(w.hex(0, 0).marks, mark::kSelected);

  // A corps (or any type without one) has no corps cost and stays as it is.
  LogCapture log;
  EXPECT_FLOAT_EQ(w.u->getUpgradeToCorpsCost(), 0.0f);
  EXPECT_TRUE(log.contains(L"error:_wrong_land_unit_type_(1)_while_calculating_upgrade_to_corps_cost"));
  // The refused call must also be free of charge: production points stay at the 76 left by the
  // first upgrade.
  w.u->upgradeToCorps();
  EXPECT_EQ(w.u->type, 1);
  EXPECT_EQ(w.u->strength, 66);
  EXPECT_DOUBLE_EQ(w.country(1).productionPoints, 76.0);

  // No full-strength value for the corps: the strength stays, nothing divides by 0.
  ActionWorld z;
  setRule(z.country(1).rules, "MaxStrengthOfLandUnitsOnLevels/UnitType1[1]", 0);
  z.u->strength = 40;
  z.u->upgradeToCorps();
  EXPECT_EQ(z.u->type, 1);
  EXPECT_EQ(z.u->strength, 40);
}

// Checks how strength carries over to a larger maximum, that the top level is a full stop, and how
// levelUp(true) differs from levelUp(false).
TEST(LandActions, LevelUpAndTypeUpgrade) {
  struct Case {
    int strength;
    int expected;
  };
  // Level 1 -> 2 of type 0: MaxStrength 12 -> 14.
  const Case cases[] = {{100, 100}, {50, 58}, {0, 15}};
  // Strength is a percentage of the level's maximum. At 50 the unit has 6 of 12 points, gains 2
  // and holds 8 of 14, which is 57.1 and becomes 58; from 0 it holds 2 of 14, 14.3, which becomes
  // 15. The result goes up here, whereas upgradeToCorps cuts it off.
  for (const Case& c : cases) {
    ActionWorld w;
    w.u->strength = c.strength;
    w.u->levelUp(false);
    EXPECT_EQ(w.u->strength, c.expected) << c.strength;
    EXPECT_EQ(w.u->level, 2);
    EXPECT_EQ(w.u->actionPoints, 0);
    // The price is the 2 points between the two maximums, whatever strength the unit has.
    EXPECT_DOUBLE_EQ(w.country(1).productionPoints, 98.0);
  }
  // At level 5 there is no stronger level: nothing changes.
  ActionWorld w;
  w.u->level = 5;
  w.u->levelUp(false);
  w.u->levelUp(true);
  EXPECT_EQ(w.u->level, 5);
  EXPECT_EQ(w.u->strength, 100);
  EXPECT_DOUBLE_EQ(w.country(1).productionPoints, 100.0);
  // The computer's level up pays the same and keeps the range.
  LogCapture log;
  // The unit is still at level 5 from the check above, so level and strength are set back to
  // repeat the 50 to 58 step.
  w.u->level = 1;
  w.u->strength = 50;
  w.u->reachableHexes = {{w.u, 0, 0, 0, 1}};
  w.u->levelUp(true);
  EXPECT_EQ(w.u->level, 2);
  EXPECT_EQ(w.u->strength, 58);
  // Unlike upgradeToCorps, which empties the list, this path must leave it as it was.
  EXPECT_EQ(w.u->reachableHexes.size(), 1u);
  EXPECT_TRUE(log.contains(L"[AI]: C1 - upgrading"));

  // Type upgrade 0 -> 4: cost 16 x 1 x 1, freeze + (6 - 2).
  ActionWorld t;
  t.u->freezeTime = 1;
  t.u->upgradeType(4);
  EXPECT_EQ(t.u->type, 4);
  EXPECT_EQ(t.u->kind, kUnitKindLand);
  // The delay is added to the freeze already running, 1 + 4 = 5, while the corps upgrade replaces
  // it.
  EXPECT_EQ(t.u->freezeTime, 5);
  EXPECT_EQ(t.u->actionPoints, 0);
  EXPECT_DOUBLE_EQ(t.country(1).productionPoints, 84.0);
  // The unit is now type 4. Going back to type 0 would give 2 - 6 = -4 turns, and the delay stops
  // at 0 instead.
  EXPECT_EQ(t.u->getTypeUpgradeDelay(0), 0);
}

// Covers dividing one unit into two, joining two units, and trading places, with the amounts at
// which each is cut short or refused.
TEST(LandActions, SplitAndMerge) {
  ActionWorld w;
  // The split cost does not depend on the amount.
  w.u->splitAmount = 10;
  const float cost = w.u->getSplitCost();
  w.u->splitAmount = 90;
  EXPECT_FLOAT_EQ(w.u->getSplitCost(), cost);
  EXPECT_FLOAT_EQ(cost, 6.0f);

  w.u->experience = 30;
  w.u->splitAmount = 30;
  w.u->splitName = L"Part";
  const std::size_t before = w.game.landUnits.size();
  w.u->split(2, 0);
  ASSERT_EQ(w.game.landUnits.size(), before + 1);
  // The hex holds a pointer to the general unit type, so the cast also proves that a land unit was
  // placed there.
  auto* part = dynamic_cast<cJednostkaLadowa*>(w.hex(2, 0).unit);
  ASSERT_NE(part, nullptr);
  EXPECT_EQ(w.u->strength, 70);
  EXPECT_EQ(w.u->actionPoints, 0);
  EXPECT_EQ(part->strength, 30);
  EXPECT_EQ(part->name, L"Part");
  // Experience is copied whole to the new unit, not shared out by strength.
  EXPECT_EQ(part->experience, 30);
  EXPECT_EQ(part->startingActionPoints, 6);
  EXPECT_EQ(part->supplyLevel, 50);
  EXPECT_EQ(part->freezeTime, 1);  // trunc(2 x 0.5) = 1
  EXPECT_TRUE(part->specialMoveUsed);
  EXPECT_NE(part->id, w.u->id);
  EXPECT_DOUBLE_EQ(w.country(1).productionPoints, 94.0);

  // An amount that would leave either unit at 0 or below is refused.
  for (int amount : {0, 70, 71, -5}) {
    w.u->splitAmount = amount;
    w.u->split(2, 1);
    EXPECT_EQ(w.u->strength, 70) << amount;
  }
  EXPECT_EQ(w.game.landUnits.size(), before + 1);

  // Merge: O at 50 (value 6 of 12) takes 25 (value 3): O 75, the source dies.
  ActionWorld m;
  cJednostkaLadowa* o = m.land(1, 0, 0);
  o->strength = 50;
  o->experience = 10;
  m.u->strength = 25;
  m.u->experience = 40;
  m.u->mergeInto(o);
  EXPECT_EQ(o->strength, 75);
  // The average is weighted by strength points, not by the number of units: 120/9 + 60/9 = 20, and
  // the added 0.5 rounds to the nearest whole number when the rest is cut off.
  EXPECT_EQ(o->experience, 20);  // trunc(3 x 40 / 9 + 6 x 10 / 9 + 0.5)
  EXPECT_EQ(o->actionPoints, 0);
  EXPECT_EQ(m.hex(1, 0).unit, nullptr);
  EXPECT_EQ(m.game.landUnits.size(), 1u);

  // O at 50 takes 75: only 6 fits, 3 stay behind.
  ActionWorld k;
  cJednostkaLadowa* o2 = k.land(1, 0, 0);
  o2->strength = 50;
  k.u->strength = 75;
  k.u->mergeInto(o2);
  EXPECT_EQ(o2->strength, 100);
  // 75 percent is 9 points, and the target has room for 6 of its 12. The 3 left over are 25
  // percent, so the source survives, but both units have used up their turn.
  EXPECT_EQ(k.u->strength, 25);
  EXPECT_EQ(k.u->actionPoints, 0);
  EXPECT_EQ(o2->actionPoints, 0);

  // Nothing to merge into nothing: the target keeps its experience.
  ActionWorld z;
  cJednostkaLadowa* o3 = z.land(1, 0, 0);
  // With both strengths at 0 the weights of the experience average add up to 0, so the division
  // has to be skipped.
  o3->strength = 0;
  o3->experience = 44;
  z.u->strength = 0;
  z.u->mergeInto(o3);
  EXPECT_EQ(o3->experience, 44);
  EXPECT_EQ(o3->strength, 0);

  // Merge and swap tests.
  ActionWorld s;
  cJednostkaLadowa* n = s.land(1, 0, 0);
  // 60 and 100 do not fit into one unit, yet the merge is allowed, since a merge may be partial. A
  // differing level is what refuses it below.
  n->strength = 60;
  EXPECT_TRUE(s.u->canMergeInto(n));
  n->level = 2;
  EXPECT_FALSE(s.u->canMergeInto(n));
  n->level = 1;
  EXPECT_TRUE(s.u->canSwapWith(n));
  n->freezeTime = 1;
  EXPECT_FALSE(s.u->canSwapWith(n));
  n->freezeTime = 0;
  // Remembers the current end of the write log, so that only the writes made by the swap are read
  // back.
  const std::uint64_t writesBefore = s.game.map->hexWrites.end();
  s.u->swapPositionWith(n);
  std::span<const int> written;
  ASSERT_TRUE(s.game.map->hexWrites.since(writesBefore, written));
  EXPECT_EQ(written.size(), 2u) << "the computer's kept ranges learn of both hexes";
  EXPECT_EQ(s.u->hexX, 0);
  EXPECT_EQ(n->hexX, 1);
  EXPECT_EQ(s.hex(0, 0).unit, s.u);
  EXPECT_EQ(s.hex(1, 0).unit, n);
  EXPECT_EQ(n->actionPoints, 0);
  EXPECT_FALSE(s.u->canSwapWith(n));  // no points left
}

// A unit that leaves the map must be dropped from every place that points to it: its hex, the unit
// list, the visibility table, the selection and its commander.
TEST(LandActions, RemovalAndReservePool) {
  ActionWorld w;
  auto* general = new cCommander();
  general->id = 5;
  general->state = cCommander::kAssigned;
  w.game.commanders.push_back(general);
  general->assignUnit(w.u);
  // The table is keyed by the unit's pointer, so an entry left behind would outlive the unit it
  // stands for.
  w.country(1).temporarilyVisibleUnits[w.u] = 4;
  w.game.temp.selectedUnit = w.u;
  w.u->kill();
  EXPECT_EQ(w.hex(1, 0).unit, nullptr);
  EXPECT_TRUE(w.game.landUnits.empty());
  EXPECT_TRUE(w.country(1).temporarilyVisibleUnits.empty());
  EXPECT_EQ(w.game.temp.selectedUnit, nullptr);
  EXPECT_EQ(general->unit, nullptr);
  EXPECT_EQ(general->state, cCommander::kOnWayToHQ);

  // The reserve pool releases the commander too.
  LogCapture log;
  cJednostkaLadowa* v = w.land(1, 0, 0);
  // The same commander is used again. The kill sent him on his way to headquarters, so his state
  // is set back first; otherwise the later check would pass without the release.
  general->state = cCommander::kAssigned;
  general->assignUnit(v);
  v->moveToReservePool();
  EXPECT_TRUE(log.contains(L"map --> reserve pool: " + v->name));
  EXPECT_EQ(general->state, cCommander::kOnWayToHQ);
  EXPECT_EQ(v->commander, nullptr);
  EXPECT_EQ(w.hex(0, 0).unit, nullptr);
  ASSERT_EQ(w.game.reservePool.size(), 1u);
  // In contrast to a kill, the unit object lives on in the pool, which is why the test may still
  // read it here.
  EXPECT_TRUE(v->inReserve);

  // A unit on a ship that carries no cargo is a data error.
  vsk::FatalErrorsThrow throws;
  auto* ship = new cJednostkaMorska();
  ship->setType(unit_type::kBattleship);
  w.game.navalUnits.push_back(ship);
  cJednostkaLadowa* aboard = w.land(1, 2, 0);
  // The link is one-sided: the unit names the ship, but the ship has no such cargo. That mismatch
  // is what kill reports as fatal.
  aboard->transporter = ship;
  EXPECT_THROW(aboard->kill(), vsk::FatalError);
  // Removes the broken link before the world is torn down at the end of the test.
  aboard->transporter = nullptr;
}

TEST(LandActions, DeployHexesAroundOwnCities) {
  ActionWorld w;
  w.land(1, 0, 1);  // occupies a neighbour
  cCity* city = vsk::test::addCity(w.game, 1, 1, cCity::kNormal, 1, 1);
  vsk::test::addCity(w.game, 0, 0, cCity::kResources, 1, 1);
  // Never placed on the map or added to the game's lists, so the test owns it and deletes it at
  // the end.
  cJednostkaLadowa* r = new cJednostkaLadowa();
  r->countryId = 1;
  r->setType(0);
  // City (1,1): of its neighbours (1,0) holds u, (2,1) is foreign, (0,1) is
  // occupied and (1,2) is off the map: the city, (2,0) and (0,0).
  EXPECT_EQ(r->markAttackableHexes(true), 3);
  EXPECT_EQ(w.hex(1, 1).marks, mark::kAttack);
  EXPECT_EQ(w.hex(1, 1).markValue, -1);
  EXPECT_EQ(w.hex(2, 1).marks, 0u);
  // At war, the city needs half the maximum supply and no convoy supply.
  w.war(1, 2);
  // The first entry belongs to country 1. Half of the maximum of 50 is 25, so 24 fails by one and
  // 25 below passes.
  city->supplyByCountry = {24, 0};
  EXPECT_EQ(r->markAttackableHexes(false), 0);
  city->supplyByCountry = {25, 0};
  EXPECT_EQ(r->markAttackableHexes(false), 3);
  // Supply is still at the sufficient 25, so the convoy flag alone brings the count down to 0.
  city->convoyByCountry = {true, false};
  EXPECT_EQ(r->markAttackableHexes(false), 0);
  delete r;
}

// Gives each source of effectiveness its own value, so that every figure in the hint can be traced
// back to one rule or field.
TEST(LandActions, EffectivenessHint) {
  ActionWorld w;
  // 10 percent for each doctrine level; the two levels set next make the 20 that opens the hint.
  setRule(w.country(1).rules, "EffectivityBonusForEachWarfareDoctrineLevel/EffectivityBonusPercentage", 10);
  w.country(1).techLevel[kTechDoctrine] = 2;
  // The slot for type 0 at supply 50 holds 90 percent, which the hint shows as the loss against
  // 100: -10.
  w.country(1).rules.setIntAt(cConsts::supplySlot(0, 50), 90);
  w.u->experience = 12;
  w.u->turnsWithoutSupply = 1;
  // Shore bombardment and air strike are stored as positive losses and shown as one figure, -(3 +
  // 4) = -7. The events effect carries its own sign and appears unchanged as -5.
  w.u->shoreBombardmentEffect = 3;
  w.u->airStrikeEffect = 4;
  w.u->eventsEffect = -5;
  std::wstring hint;
  w.u->getEffectivenessHint(&hint);
  EXPECT_EQ(hint, L"unitpanel_effectiveness_land_hint 20 0 12 -10 -25.00 -7 -5");  // a quarter of 100 points
  w.u->getEffectivenessHint(nullptr);  // nothing to write
  // Only the fifth figure may change, from -25.00 to 0.00, which shows that the loss comes from
  // this rule and is read anew at each call.
  setRule(w.country(1).rules, "TurnsWithoustSupplyModifier/NoSupply", 0);
  w.u->getEffectivenessHint(&hint);
  EXPECT_EQ(hint, L"unitpanel_effectiveness_land_hint 20 0 12 -10 0.00 -7 -5");
}

}  // namespace
