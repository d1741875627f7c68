// Convoy execution: the checks in order, sailing with attacks on the way,
// PP delivery, supply spread, STP bookkeeping, the store's operations and
// "convoys.csv".
#include <gtest/gtest.h>

#include <functional>
#include <set>
#include <string>
#include <vector>

#include "game/gra.h"
#include "game/reports.h"
#include "units/convoy.h"
#include "units/naval_fixture.h"
#include "core/text.h"
#include "world/city.h"
#include "world/hex.h"

namespace {

using naval_test::NavalGame;

// Countries: 1 Allied leader, 2 Allied member, 3 Axis (at war with 1 and 2),
// 4 neutral. Row 0: Portsmouth (1), Channel, Biscay, Gibraltar (2), Brest (3);
// row 1: Cadiz (2) inland next to Gibraltar, Lisbon (4).
struct ConvoyWorld : NavalGame {
  // Each sea route runs through both zones, Channel and then Biscay, where the ports of three
  // countries fan out. Tests can therefore put fleets in either zone and know that a convoy from
  // Portsmouth has to pass them.
  ConvoyWorld() : NavalGame({"1..23", "...24"}, {{.alliance = 4}, {.alliance = 1}, {.alliance = 5}, {.alliance = 0}}) {
    war(1, 3);
    war(2, 3);
    portsmouth = city(L"Portsmouth", 0, 0, cCity::kSupplyPort);
    gibraltar = city(L"Gibraltar", 3, 0, cCity::kPort);
    brest = city(L"Brest", 4, 0, cCity::kPort);
    cadiz = city(L"Cadiz", 3, 1, cCity::kNormal);
    lisbon = city(L"Lisbon", 4, 1, cCity::kPort);
    pPortsmouth = portAt(L"Portsmouth port", 0, 0);
    channel = zone(L"Channel", 1, 0);
    biscay = zone(L"Biscay", 2, 0);
    pGibraltar = portAt(L"Gibraltar port", 3, 0);
    pBrest = portAt(L"Brest port", 4, 0);
    pLisbon = portAt(L"Lisbon port", 4, 1);
    link(pPortsmouth, channel);
    link(channel, biscay);
    link(biscay, pGibraltar);
    link(biscay, pBrest);
    link(biscay, pLisbon);
    finishMap();
    for (cCountry* c : game.countries) {
      // Supply convoys need this full 20 in the departure city. The costs are unequal and partly
      // fractional, so that truncation and a mix-up between them show: a type 0 unit needs 3 sea
      // transport points (STP), and one production point (PP) needs 1.5.
      c->rules.setIntAt(naval_rules::kMaximumSupply, 20);
      c->rules.setFloatAt(naval_rules::convoyUnitCostSlot(0), 3.0f);
      c->rules.setFloatAt(naval_rules::convoyUnitCostSlot(20), 2.0f);
      c->rules.setFloatAt(naval_rules::kConvoyProductionPointCost, 1.5f);
      c->rules.setFloatAt(naval_rules::kRailSupplyPart, 0.5f);
      c->transportPoints = 50;
      c->productionPoints = 100.0;
    }
    // The store keeps its convoys per country, so the count is set before a test adds the first
    // one.
    game.convoys->setCountryCount(4);
    // Only country 1 has supply in Portsmouth at the start, so supply convoys of the other
    // countries cannot leave from there.
    portsmouth->supplyByCountry = {20, 0, 0, 0};
    // Gibraltar and Cadiz form one group joined over land; supplies landed at the first can spread
    // to the second.
    group.cities = {gibraltar, cadiz};
  }
  cCity* city(const wchar_t* name, int x, int y, int type) {
    auto* c = new cCity();
    c->name = name;
    c->x = x;
    c->y = y;
    c->type = type;
    // One entry for each of the four countries, with country N at index N - 1.
    c->supplyByCountry.assign(4, 0);
    c->convoyByCountry.assign(4, false);
    game.map->getHex(x, y)->city = c;
    game.cities.push_back(c);
    return c;
  }
  int portAt(const wchar_t* name, int x, int y) {
    const int id = port(name, x, y, 3);
    // The hex needs the node's ID as well as the node itself, because convoys are given by city
    // coordinates and have to find their sea node from there.
    game.map->getHex(x, y)->seaNodeId = static_cast<std::uint16_t>(id);
    return id;
  }
  cKonwoj& convoy(int owner, int type, int value, cCity* from, cCity* to) {
    // addConvoy returns an ID or -1. A builder with bad arguments is reported here, but the next
    // line still runs and would return an older convoy or fail on an empty list.
    const int id = game.convoys->addConvoy(owner, type, value, from->x, from->y, to->x, to->y);
    EXPECT_GT(id, 0);
    return *game.convoys->getConvoys(owner).back();
  }
  cJednostkaLadowa* unitAt(int country, cCity* c, int type = 0) {
    // All units stand on the same hex (0,1). What ties a unit to a city for the convoys is the
    // entry in sources, not its position.
    cJednostkaLadowa* u = landUnit(country, 0, 1);
    u->setType(type);
    sources.push_back({u, c, 0});
    return u;
  }
  // Executes one convoy directly and hands back its result. It does not go through the country's
  // whole turn, so no STP are returned first and no result is stored for getResults.
  sConvoyResult run(cKonwoj& c) {
    sConvoyResult r;
    game.convoys->executeConvoy(c, r, {group}, sources);
    return r;
  }

  cCity *portsmouth, *gibraltar, *brest, *cadiz, *lisbon;
  int pPortsmouth, channel, biscay, pGibraltar, pBrest, pLisbon;
  sTopographyGroup group;
  std::vector<sSupplySource> sources;
};

// Each case breaks one condition of an otherwise workable world. The cases follow the order of the
// checks, so a later one has to satisfy all the earlier ones, and a check moved forward would give
// another reason than the one expected.
TEST(Convoy, EachFailedCheckNamesItsReasonAndSpendsNothing) {
  struct Case {
    const char* what;
    int type;
    std::function<cKonwoj&(ConvoyWorld&)> make;
    const wchar_t* details;
  };
  const Case cases[] = {
      {"same city", 0, [](ConvoyWorld& w) -> cKonwoj& { return w.convoy(1, 0, 5, w.gibraltar, w.gibraltar); },
       L"convoy_not_executed:_departure_city_is_the_same_like_arrival_city!"},
      {"neutral at peace", 0, [](ConvoyWorld& w) -> cKonwoj& { return w.convoy(4, 0, 5, w.lisbon, w.gibraltar); },
       L"convoy_not_executed:_supply_convoys_are_not_executed_for_neutral_countries_not_waging_war_(like_C4)"},
      {"resources from a city of another", 1,
       [](ConvoyWorld& w) -> cKonwoj& { return w.convoy(1, 1, 5, w.gibraltar, w.portsmouth); },
       L"convoy_not_executed:_for_resource_convoys,_departure_city_must_be_controlled_by_convoy's_owner._Gibraltar_is_"
       L"not_controlled_by_C1."},
      {"enemy destination", 0, [](ConvoyWorld& w) -> cKonwoj& { return w.convoy(1, 0, 5, w.portsmouth, w.brest); },
       L"convoy_not_executed:_Brest_is_controlled_by_enemy."},
      {"resources within one country", 1,
       [](ConvoyWorld& w) -> cKonwoj& {
         // Hands Gibraltar to the owner: for production points, a trip between two cities of the
         // same country is pointless and refused.
         w.game.map->getHex(3, 0)->controller = 1;
         return w.convoy(1, 1, 5, w.portsmouth, w.gibraltar);
       },
       L"convoy_not_executed:_both_Portsmouth_and_Gibraltar_are_controlled_by_C1."},
      {"departure of a neutral", 0, [](ConvoyWorld& w) -> cKonwoj& { return w.convoy(1, 0, 5, w.lisbon, w.gibraltar); },
       L"convoy_not_executed:_invalid_departure_city._Lisbon_must_be_friendly_controlled"},
      {"departure below maximum supply", 0,
       [](ConvoyWorld& w) -> cKonwoj& {
         // One below the maximum of 20 is enough for a refusal.
         w.portsmouth->supplyByCountry[0] = 19;
         return w.convoy(1, 0, 5, w.portsmouth, w.gibraltar);
       },
       L"convoy_not_executed:_invalid_departure_city._Portsmouth_must_have_land_connection"},
      {"departure supplied by a convoy", 0,
       [](ConvoyWorld& w) -> cKonwoj& {
         // Supply stays at the full 20 here; the convoy mark alone rules the city out, so supply
         // brought by sea cannot be shipped on.
         w.portsmouth->convoyByCountry[0] = true;
         return w.convoy(1, 0, 5, w.portsmouth, w.gibraltar);
       },
       L"convoy_not_executed:_invalid_departure_city._Portsmouth_must_have_land_connection"},
      {"supplies to a neutral", 0, [](ConvoyWorld& w) -> cKonwoj& { return w.convoy(1, 0, 5, w.portsmouth, w.lisbon); },
       L"convoy_not_executed:_cannot_send_supplies_to_enemy_or_neutral_countries"},
      {"no sea path", 0,
       [](ConvoyWorld& w) -> cKonwoj& {
         // Cuts the Channel off on its own side only; the ports and cities stay valid, so the path
         // search is the first check to fail.
         w.game.seaGraph.node(w.channel).edges.clear();
         return w.convoy(1, 0, 5, w.portsmouth, w.gibraltar);
       },
       L"convoy_not_executed:_there_is_no_sea_connection_between_Portsmouth_and_Gibraltar"},
      {"no PP to ship", 1, [](ConvoyWorld& w) -> cKonwoj& { return w.convoy(1, 1, 0, w.portsmouth, w.gibraltar); },
       L"convoy_not_executed:_convoy_cannot_transport_0_production_points"},
      {"owner without PP", 1,
       [](ConvoyWorld& w) -> cKonwoj& {
         // Only whole points are shipped, so 0.9 counts as nothing.
         w.country(1).productionPoints = 0.9;
         return w.convoy(1, 1, 5, w.portsmouth, w.gibraltar);
       },
       L"convoy_not_executed:_C1_has_no_production_points!"},
      {"no units to supply", 0,
       [](ConvoyWorld& w) -> cKonwoj& {
         w.unitAt(2, w.gibraltar);  // another country's unit
         return w.convoy(1, 0, 5, w.portsmouth, w.gibraltar);
       },
       L"convoy_not_executed:_there_aren't_any_units_that_could_use_supplies_provided_by_this_convoy!"},
      {"destination in no group", 0,
       [](ConvoyWorld& w) -> cKonwoj& {
         w.group.cities = {w.cadiz};
         return w.convoy(1, 0, 5, w.portsmouth, w.gibraltar);
       },
       L"convoy_not_executed"},
      {"no STP", 0,
       [](ConvoyWorld& w) -> cKonwoj& {
         // Without this unit the check for units to supply would fail first and hide the one for
         // transport points.
         w.unitAt(1, w.gibraltar);
         w.country(1).transportPoints = 0;
         return w.convoy(1, 0, 5, w.portsmouth, w.gibraltar);
       },
       L"convoy_not_executed:_C1_has_no_sea_transport_points"},
      {"too few STP for resources", 1,
       [](ConvoyWorld& w) -> cKonwoj& {
         // Ten points need 1.5 x 10 = 15, one more than is available. A convoy with production
         // points is refused outright when STP fall short, while a supply convoy sails with what
         // there is.
         w.country(1).transportPoints = 14;
         return w.convoy(1, 1, 10, w.portsmouth, w.gibraltar);
       },
       L"convoy_not_executed:_C1_doesn't_have_enough_sea_transport_points_to_execute_this_convoy_(14_available,_15_"
       L"needed)"},
  };
  // The checks that can never pass, for which the computer gives the convoy
  // up; every other one may pass on a later turn.
  const std::set<std::string> forGood = {"same city", "no PP to ship"};
  for (const Case& c : cases) {
    ConvoyWorld w;
    cKonwoj& convoy = c.make(w);
    // Taken after the builder has run, because several builders change the owner's accounts
    // themselves.
    const int stp = w.country(convoy.countryId).transportPoints;
    const double pp = w.country(convoy.countryId).productionPoints;
    const int value = convoy.value;
    const sConvoyResult r = w.run(convoy);
    // rfind with position 0 tests for a prefix, so text following the reason does not matter.
    EXPECT_EQ(r.details.rfind(c.details, 0), 0u) << c.what << ": " << vsk::toUtf8(r.details);
    EXPECT_EQ(r.resultText, L"convoy_not_executed") << c.what;
    EXPECT_TRUE(r.refused) << c.what;
    EXPECT_EQ(r.refusedForGood, forGood.count(c.what) > 0) << c.what;
    EXPECT_EQ(r.stpUsed, 0) << c.what;
    EXPECT_EQ(r.stpLost, 0) << c.what;
    EXPECT_EQ(w.country(convoy.countryId).transportPoints, stp) << c.what;
    EXPECT_EQ(w.country(convoy.countryId).productionPoints, pp) << c.what;
    EXPECT_EQ(w.country(convoy.countryId).transportPointsInConvoys, 0) << c.what;
    EXPECT_EQ(convoy.value, value) << c.what;
    // A refused convoy must not show up as traffic in the sea zone either, or it could be taken
    // for one that sailed.
    EXPECT_TRUE(w.game.seaGraph.node(w.channel).convoyPassagesThisImpulse.empty()) << c.what;

    // A player's standing convoy that fails so is told once, naming it and
    // why, in the reports and the box at his turn's start; while nothing
    // changes, not again.
    const int owner = convoy.countryId;
    // Made human before the country's turn runs: a computer country would drop a convoy refused
    // for good, and the checks below still use this one. The direct run above stored nothing, so
    // turn 5 counts as the first telling.
    w.country(owner).humanControlled = true;
    for (const int turn : {5, 6}) {
      const bool again = turn == 6;
      w.game.turnCounter = turn;
      // Emptied each turn so that it shows only what this turn adds.
      w.game.convoyResultsDue.clear();
      const int reports = w.game.getReports().getCount();
      w.game.convoys->executeConvoys(owner, {w.group}, w.sources);
      w.game.showConvoyResults();
      const std::vector<sConvoyResult>& results = w.game.convoys->getResults(owner);
      ASSERT_EQ(results.size(), 1u) << c.what;
      // The result is stored on both turns; what changes is the mark that it was told before, and
      // this mark holds back the report and the box.
      EXPECT_EQ(results.front().toldBefore, again) << c.what << ", turn " << turn;
      EXPECT_EQ(w.game.getReports().getCount(), reports + (again ? 0 : 1)) << c.what << ", turn " << turn;
      EXPECT_EQ(w.game.convoyResultsDue, again ? std::vector<int>{} : std::vector<int>{owner}) << c.what << ", turn " << turn;
      if (!again) {
        const std::wstring told = w.game.getReports().getReports().back().text;
        EXPECT_NE(told.find(convoy.from->name + L" to " + convoy.to->name), std::wstring::npos) << c.what << ": the convoy named";
        EXPECT_NE(told.find(c.details), std::wstring::npos) << c.what << ": why";
      }
    }
  }
}

// A player's standing convoy brings the box of the convoys' results at his
// turn's start only with news: its first result, then a result that differs
// from the last one told. The same success or failure again is in the
// reports alone (a refusal not even there: its first report stands).
TEST(Convoy, TheResultsBoxComesOnlyWhenAConvoysResultIsNew) {
  struct Case {
    const char* what;
    std::function<cKonwoj&(ConvoyWorld&)> make;
    // Applied just before turn 8. It turns success into refusal or refusal and loss into success,
    // so the result differs from the one told on turn 5.
    std::function<void(ConvoyWorld&)> change;  // before the last turn: a new result
    bool refused;
  };
  const Case cases[] = {
      {"a working convoy", [](ConvoyWorld& w) -> cKonwoj& { return w.convoy(1, 1, 5, w.portsmouth, w.gibraltar); },
       [](ConvoyWorld& w) { w.country(1).productionPoints = 0.0f; }, false},
      {"a route refused", [](ConvoyWorld& w) -> cKonwoj& { return w.convoy(1, 1, 5, w.portsmouth, w.brest); },
       [](ConvoyWorld& w) { w.game.map->getHex(4, 0)->controller = 2; }, true},
      {"a route where the convoy is sunk",
       [](ConvoyWorld& w) -> cKonwoj& {
         w.game.rules.setFloatAt(naval_rules::kConvoyBaseChance, 100.0f);
         w.game.rules.setFloatAt(naval_rules::kConvoySmallModifier, 1.0f);
         // Minimum and maximum are equal, so the loss is fixed at 9. The convoy of 2 points needs
         // 3 STP and always goes down while the chance is 100.
         w.typeRule(naval_rules::minimalDestroyedStpSlot, 41, 9);
         w.typeRule(naval_rules::maximalDestroyedStpSlot, 41, 9);
         w.fleet(3, w.channel, {w.ship(3, 41)});
         return w.convoy(1, 1, 2, w.portsmouth, w.gibraltar);
       },
       [](ConvoyWorld& w) { w.game.rules.setFloatAt(naval_rules::kConvoyBaseChance, 0.0f); }, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ConvoyWorld w;
    w.country(1).humanControlled = true;
    c.make(w);
    std::vector<std::wstring> firstResults;
    // Turn 5 brings the first result, 6 and 7 repeat it, and 8 comes after the change. Two repeats
    // show that the memory of what was told survives a turn without news.
    for (const int turn : {5, 6, 7, 8}) {
      SCOPED_TRACE(turn);
      const bool news = turn == 5 || turn == 8;
      if (turn == 8) c.change(w);
      w.game.turnCounter = turn;
      w.game.convoyResultsDue.clear();
      std::vector<sReport> before;
      w.game.getReports().copyFiltered(before, 1, 24);  // the convoys' reports
      w.game.convoys->executeConvoys(1, {w.group}, w.sources);
      w.game.showConvoyResults();
      const std::vector<sConvoyResult>& results = w.game.convoys->getResults(1);
      ASSERT_EQ(results.size(), 1u);
      if (turn == 5) firstResults.push_back(results.front().resultText);
      if (!news) {
        EXPECT_EQ(results.front().resultText, firstResults.front()) << "the same result";
      }
      EXPECT_EQ(results.front().toldBefore, !news);
      EXPECT_EQ(w.game.convoyResultsDue, news ? std::vector<int>{1} : std::vector<int>{});
      std::vector<sReport> after;
      w.game.getReports().copyFiltered(after, 1, 24);
      // A convoy that sailed adds a report each turn, even with an old result. A refused one adds
      // a report only when its result is new.
      EXPECT_EQ(after.size(), before.size() + (news || !c.refused ? 1 : 0)) << "the reports window";
    }
  }
}

// The computer gives up a convoy that can never sail; one refused for a
// reason that can pass (an enemy port) stands, its unchanged failure reported
// once, and sails when the port is friendly again. A player keeps both.
TEST(Convoy, TheComputerKeepsAConvoyThatMaySailLaterAndCancelsOneThatNeverCan) {
  // The same steps run for both kinds of owner; the expected number of convoys is the only thing
  // that differs.
  for (const bool human : {false, true}) {
    SCOPED_TRACE(human ? "a player's convoys" : "the computer's convoys");
    ConvoyWorld w;
    w.country(1).humanControlled = human;
    w.game.turnCounter = 5;
    // Added first, so it is at the front of both the list and the results, which the checks below
    // rely on.
    w.convoy(1, 1, 5, w.portsmouth, w.brest);          // PP to an enemy port
    w.convoy(1, 1, 5, w.portsmouth, w.portsmouth);     // never sails
    w.game.convoys->executeConvoys(1, {w.group}, w.sources);
    ASSERT_EQ(w.game.convoys->getResults(1).size(), 2u);
    // Both convoys still give a result on this turn, and the computer's removal happens after
    // that: two results, but one convoy left.
    ASSERT_EQ(w.game.convoys->getConvoys(1).size(), human ? 2u : 1u);
    EXPECT_EQ(w.game.convoys->getConvoys(1).front()->to, w.brest);
    EXPECT_EQ(w.game.getReports().getCount(), 2);
    // Without a string base the report keeps the words the digests read.
    EXPECT_TRUE(w.game.getReports().getReports().front().text.starts_with(L"Convoy with 5 of PP from Portsmouth to Brest"))
        << w.game.getReports().getReports().front().text;

    w.game.turnCounter = 6;
    w.game.convoys->executeConvoys(1, {w.group}, w.sources);
    EXPECT_EQ(w.game.convoys->getConvoys(1).size(), human ? 2u : 1u);
    EXPECT_EQ(w.game.getReports().getCount(), 2) << "the same failures again";

    // Changing the controller of the hex is enough; the convoy is not added again, which shows
    // that the standing order itself sails.
    w.game.map->getHex(4, 0)->controller = 2;  // Brest taken by an ally
    w.game.turnCounter = 7;
    w.game.convoys->executeConvoys(1, {w.group}, w.sources);
    EXPECT_EQ(w.game.convoys->getResults(1).front().resultText, L"success");
    // The points go to whoever controls the destination now, country 2: 100 + 5 = 105.
    EXPECT_DOUBLE_EQ(w.country(2).productionPoints, 105.0);
    // Two reports from turn 5, none from turn 6 and two from turn 7: the owner's success and the
    // ally's receipt. A player's second convoy fails as before and adds nothing.
    EXPECT_EQ(w.game.getReports().getCount(), 4) << "the ally's report of the points it collects";
  }
}

// Asked to carry 30 with 12.7 in hand, the convoy takes the 12 whole points. The cut applies to
// this trip only.
TEST(Convoy, ResourcesCutToThePointsInHandAndTheValueComesBack) {
  ConvoyWorld w;
  w.country(1).productionPoints = 12.7;
  cKonwoj& c = w.convoy(1, 1, 30, w.portsmouth, w.gibraltar);
  const sConvoyResult r = w.run(c);
  EXPECT_EQ(r.resultText, L"success");
  EXPECT_EQ(r.cargoText, L"resources_(12.00_pp)");
  EXPECT_EQ(r.stpNeeded, 18);  // trunc(1.5 x 12)
  EXPECT_EQ(r.stpUsed, 18);
  // The note gives the balance as it is, not cut to the whole points carried.
  EXPECT_EQ(r.details.rfind(L"note:_this_convoy_was_supposed_to_carry_resources_worth_30.00_pp,_while_C1_has_only_12.70_pp._"
                            L"amount_of_pp_carried_by_convoy_has_been_set_to_12.00._convoy_route:_\n>>> Portsmouth port",
                            0),
            0u);
  EXPECT_NE(r.details.find(L"convoy_arrives,_carrying_resources_worth_12.00_production_points._C2_collects_12.00_pp._"),
            std::wstring::npos);
  // Compared with a tolerance because 12.7 has no exact binary form, so the rest is not exactly
  // 0.7.
  EXPECT_NEAR(w.country(1).productionPoints, 0.7, 1e-9);
  EXPECT_DOUBLE_EQ(w.country(2).productionPoints, 112.0);
  // The order keeps its 30, so it carries more again once the owner can pay.
  EXPECT_EQ(c.value, 30);
  // The 18 STP move from the free account, 50 to 32, into the one for points at sea, so the two
  // together still make 50.
  EXPECT_EQ(w.country(1).transportPoints, 32);
  EXPECT_EQ(w.country(1).transportPointsInConvoys, 18);
  // The route holds node IDs from port to port and includes both ends.
  EXPECT_EQ(c.route, (std::vector<int>{w.pPortsmouth, w.channel, w.biscay, w.pGibraltar}));
  // A zone on the way remembers the owner and the two end ports of each passage in this impulse.
  EXPECT_EQ(w.game.seaGraph.node(w.biscay).convoyPassagesThisImpulse,
            (std::vector<sConvoyPassage>{{1, w.pPortsmouth, w.pGibraltar}}));
}

TEST(Convoy, AnEnemyFleetAndARaiderTakeCargoOnceEachPerZone) {
  ConvoyWorld w;
  // On turn 0 no reports are written, as the second world below shows, and this part counts
  // reports.
  w.game.turnCounter = 3;
  w.game.rules.setFloatAt(naval_rules::kConvoyBaseChance, 100.0f);
  // All size and raider modifiers are 1, so the chance stays at 100 whatever class the convoy
  // falls into, and each attack hits.
  for (int s : {naval_rules::kConvoySmallModifier, naval_rules::kConvoyMediumModifier,
                naval_rules::kConvoyLargeModifier, naval_rules::kConvoyRaiderModifier})
    w.game.rules.setFloatAt(s, 1.0f);
  w.typeRule(naval_rules::minimalDestroyedStpSlot, 41, 4);
  w.typeRule(naval_rules::maximalDestroyedStpSlot, 41, 4);
  w.typeRule(naval_rules::minimalDestroyedStpSlot, 43, 3);
  w.typeRule(naval_rules::maximalDestroyedStpSlot, 43, 3);
  w.fleet(3, w.channel, {w.ship(3, 41)}, L"Hochseeflotte");
  cFleet* raiders = w.fleet(3, w.biscay, {w.ship(3, 43)}, L"Wolfpack");
  // The formation is what gives this fleet its second attack: it strikes once like any enemy fleet
  // and once more as a raider.
  raiders->formation = cFleet::kRaiders;
  // An escort of the owner in Biscay whose roll succeeds takes 1 off the raider.
  w.fleet(1, w.biscay, {w.ship(1, 42)}, L"Escort");
  // A chance of 100 makes the escort's roll succeed, and its reduction applies to the raider's
  // attack, not to the ordinary fleet attack.
  w.countryRule(naval_rules::raiderLossReductionSlot(kNavalSpecialKindNone, 42), 100);
  cKonwoj& c = w.convoy(1, 1, 10, w.portsmouth, w.gibraltar);  // 15 STP
  const sConvoyResult r = w.run(c);
  // Channel: the fleet takes 4. Biscay: the raider fleet is an enemy fleet
  // too (3), then the raider attacks once more, 3 less 1 for the escort.
  EXPECT_EQ(r.stpUsed, 15);
  EXPECT_EQ(r.stpLost, 4 + 3 + 2);
  EXPECT_EQ(r.resultText, L"partial_success");
  EXPECT_NE(r.details.find(L"\n>>> Channelattacked_by_enemy_fleet\n>>> Biscayattacked_by_enemy_fleetattacked_by_enemy_raider"),
            std::wstring::npos)
      << vsk::toUtf8(r.details);
  // The owner pays the whole value; the receiver gets (15 - 9) x 10 / 15 = 4.
  EXPECT_DOUBLE_EQ(w.country(1).productionPoints, 90.0);
  EXPECT_DOUBLE_EQ(w.country(2).productionPoints, 104.0);
  // Of the 15 STP sent, the 9 destroyed are gone for good, and the remaining 6 wait to be
  // returned.
  EXPECT_EQ(w.country(1).transportPointsInConvoys, 6);
  std::vector<sReport> toAttacker, toOwner;
  w.game.getReports().copyFiltered(toAttacker, 3, 18);
  w.game.getReports().copyFiltered(toOwner, 1, 37);
  // Three attacks, one in the Channel and two in Biscay, give three reports to the attacker and
  // three to the owner.
  EXPECT_EQ(toAttacker.size(), 3u);
  EXPECT_EQ(toOwner.size(), 3u);

  // All cargo lost: failure, nothing delivered, the STP are gone.
  ConvoyWorld v;
  v.game.rules.setFloatAt(naval_rules::kConvoyBaseChance, 100.0f);
  v.game.rules.setFloatAt(naval_rules::kConvoySmallModifier, 1.0f);
  v.typeRule(naval_rules::minimalDestroyedStpSlot, 41, 9);
  v.typeRule(naval_rules::maximalDestroyedStpSlot, 41, 9);
  v.fleet(3, v.channel, {v.ship(3, 41)});
  cKonwoj& lost = v.convoy(1, 1, 2, v.portsmouth, v.gibraltar);  // 3 STP
  const sConvoyResult f = v.run(lost);
  EXPECT_EQ(f.resultText, L"failure");
  // The fleet could destroy 9, but the loss stops at the 3 STP the convoy uses, so the balance
  // cannot go below zero.
  EXPECT_EQ(f.stpLost, 3);
  EXPECT_DOUBLE_EQ(v.country(2).productionPoints, 100.0);
  EXPECT_EQ(v.country(1).transportPoints, 47);
  EXPECT_EQ(v.country(1).transportPointsInConvoys, 0);
  EXPECT_EQ(v.game.getReports().getCount(), 0);  // turn 0: no reports
}

// Two units of the owner at 3 STP each would need 6, but the convoy's value caps this at 5. The
// level delivered scales with the share actually sent, and inland cities of the group get the rail
// part of it.
TEST(Convoy, SupplySpreadsOverTheGroupAndStpComeBackNextImpulse) {
  ConvoyWorld w;
  w.unitAt(1, w.gibraltar);
  w.unitAt(1, w.cadiz);
  w.unitAt(2, w.gibraltar);  // an ally's unit is not counted
  cKonwoj& c = w.convoy(1, 0, 5, w.portsmouth, w.gibraltar);
  // Cadiz starts with more than the rail part will bring, so the convoy must not lower it or mark
  // it as supplied by sea.
  w.cadiz->supplyByCountry[0] = 8;
  w.country(1).transportPoints = 3;
  sConvoyResult r = w.run(c);
  // Needed min(trunc(3 + 3), 5) = 5; only 3 in hand: level 3 x 20 / 5 = 12.
  EXPECT_EQ(r.cargoText, L"supply_for_2_units");
  EXPECT_EQ(r.stpNeeded, 5);
  EXPECT_EQ(r.stpUsed, 3);
  EXPECT_EQ(r.details.rfind(L"warning:_C1_doesn't_have_enough_sea_transport_points_to_carry_all_needed_supplies_(3_"
                            L"available,_5_needed)",
                            0),
            0u);
  EXPECT_EQ(w.gibraltar->supplyByCountry[0], 12);
  EXPECT_TRUE(w.gibraltar->convoyByCountry[0]);
  EXPECT_EQ(w.cadiz->supplyByCountry[0], 8);  // 12 x 0.5 = 6 is below its own 8
  EXPECT_FALSE(w.cadiz->convoyByCountry[0]);
  EXPECT_EQ(w.country(1).transportPoints, 0);
  EXPECT_EQ(w.country(1).transportPointsInConvoys, 3);

  // Next impulse: the 3 STP come back first; a value-0 convoy needs 1 STP.
  c.value = 0;
  w.game.convoys->executeConvoys(1, {w.group}, w.sources);
  ASSERT_EQ(w.game.convoys->getResults(1).size(), 1u);
  EXPECT_EQ(w.game.convoys->getResults(1)[0].stpNeeded, 1);
  // The account goes from 0 to 3 when the points return and then to 2 for the new trip. Returning
  // them after the trip would have left nothing to sail with.
  EXPECT_EQ(w.country(1).transportPoints, 2);
  EXPECT_EQ(w.country(1).transportPointsInConvoys, 1);
}

// The store refuses bad input with -1 on adding and ignores it on removing or executing. The count
// of convoys is checked after each group, so a refusal that still stored something would show.
TEST(Convoy, StoreOperationsAndBadCountries) {
  ConvoyWorld w;
  cConvoysManager& m = *w.game.convoys;
  EXPECT_EQ(m.addConvoyBetweenNodes(w.channel, w.pGibraltar, 1), -1);  // a zone has no port city
  EXPECT_EQ(m.addConvoyBetweenNodes(99, w.pGibraltar, 1), -1);
  // A convoy added between two nodes carries supplies and starts with a value of 0.
  const int a = m.addConvoyBetweenNodes(w.pPortsmouth, w.pGibraltar, 1);
  EXPECT_GT(a, 0);
  EXPECT_EQ(m.getConvoys(1).back()->value, 0);
  std::wstring why;
  // The reason is filled in only for a caller that passes a string. The match includes the cargo
  // type: a convoy of production points on the same route is accepted just below.
  EXPECT_EQ(m.addConvoyBetweenNodes(w.pPortsmouth, w.pGibraltar, 1, &why), -1);  // the same convoy again
  EXPECT_EQ(why, L"convoys_refused_same_supply_convoy_Portsmouth_Gibraltar");
  m.addConvoy(1, 1, 7, 0, 0, 3, 0);
  m.addConvoy(1, 1, 8, 0, 0, 4, 0);
  EXPECT_EQ(m.addConvoy(1, 1, 8, 1, 0, 4, 0), -1);  // no city on a sea hex
  EXPECT_EQ(m.addConvoy(9, 1, 8, 0, 0, 4, 0), -1);  // no such country
  EXPECT_EQ(m.addSupplyConvoy(w.portsmouth, w.cadiz, 1), -1);  // not a port
  EXPECT_EQ(m.getConvoys(1).size(), 3u);
  // A single -1 is not a wildcard: it matches no port, so nothing is removed. All four coordinates
  // at -1, as further down, select every convoy of that type.
  m.removeConvoy(1, 1, 0, 0, -1, 0);  // a coordinate off the map: nothing
  EXPECT_EQ(m.getConvoys(1).size(), 3u);
  m.removeConvoy(1, 1, 0, 0, 3, 0);
  EXPECT_EQ(m.getConvoys(1).size(), 2u);
  EXPECT_TRUE(m.hasConvoyTo(w.brest, 1));
  m.removeConvoy(1, 1, -1, -1, -1, -1);  // every PP convoy
  ASSERT_EQ(m.getConvoys(1).size(), 1u);
  // Of the three convoys the supply one is left, which shows that the wildcard keeps to the type
  // given.
  EXPECT_EQ(m.getConvoys(1)[0]->id, a);
  // Country IDs start at 1 and end at 4 here, so 0 and 7 must be ignored and not used as an index.
  m.removeConvoy(0, 0, -1, -1, -1, -1);
  m.executeConvoys(7, {}, {});
  EXPECT_EQ(m.getConvoys(1).size(), 1u);

  // Marks bit 0x8000 on the hexes of the owner's own and allied ports; Brest, held by the enemy,
  // stays unmarked.
  m.markFriendlyPorts(w.country(1));
  EXPECT_TRUE(w.game.map->getHex(0, 0)->marks & 0x8000);
  EXPECT_TRUE(w.game.map->getHex(3, 0)->marks & 0x8000);
  EXPECT_FALSE(w.game.map->getHex(4, 0)->marks & 0x8000);
  // Departure is Lisbon, which is left out as its own destination. The neutral may sail to both
  // sides, so Brest is marked now although the call above passed it over.
  m.markDestinationPorts(w.country(4), w.pLisbon);  // a neutral: any port not at war
  EXPECT_TRUE(w.game.map->getHex(0, 0)->marks & 0x8000);
  EXPECT_TRUE(w.game.map->getHex(4, 0)->marks & 0x8000);
  EXPECT_FALSE(w.game.map->getHex(4, 1)->marks & 0x8000);
}

// Writing, clearing, reading and writing again must give the same bytes, IDs included. Ports are
// stored by sea node ID, so Portsmouth is 1 and Gibraltar 4, not by their coordinates.
TEST(Convoy, FileRoundTripAndDamagedRecords) {
  ConvoyWorld w;
  cConvoysManager& m = *w.game.convoys;
  m.addConvoy(1, 0, 5, 0, 0, 3, 0);
  m.addConvoy(2, 1, 12, 3, 0, 0, 0);
  const std::string text = m.convoysCsvText();
  EXPECT_EQ(text,
            "#Convoys\r\n#ID;Owner ID;Type [0=supplies 1=PP];Value (PP amount);Departure port ID;Destination port "
            "ID;\r\n1;1;0;5;1;4;\r\n2;2;1;12;4;1;");
  // A file with just the header is valid and empties the store, so reading replaces the convoys
  // and does not add to them.
  m.parseConvoys("#Convoys\r\n");
  EXPECT_TRUE(m.getConvoys(1).empty());
  m.parseConvoys(text);
  EXPECT_EQ(m.convoysCsvText(), text);
  EXPECT_EQ(m.getConvoys(2)[0]->to, w.portsmouth);

  // In order: a country beyond the four, departure node 0, a destination node that does not exist,
  // and a sea zone as departure and as destination. Nodes 2 and 3 exist but are zones without a
  // port.
  for (const char* bad : {"1;5;0;5;1;4;", "1;1;0;5;0;4;", "1;1;0;5;1;77;", "1;1;0;5;2;4;", "1;1;0;5;1;3;"}) {
    EXPECT_THROW(m.parseConvoys(std::string("#Convoys\r\n") + bad), vsk::FatalError) << bad;
    EXPECT_TRUE(m.getConvoys(1).empty()) << bad;
  }
}

// Damaged convoy records after the header: each refused naming the file, the
// line, the field and its range.
TEST(DamagedInput, ConvoysFile) {
  ConvoyWorld w;
  vsk::FatalErrorsThrow throws;
  cConvoysManager& m = *w.game.convoys;
  const struct {
    const char* records;
    const wchar_t* message;
  } cases[] = {
      {"1;1;0;5;1;", L"ERROR: convoys.csv line 2: the line has 5 fields, 6 expected"},
      {"1;1;0;5;1;4;\r\n1;1;1;5;4;1;", L"ERROR: convoys.csv line 3: ID 1 is used twice"},
      {"2147483647;1;0;5;1;4;", L"ERROR: convoys.csv line 2: ID is 2147483647, outside 1..1000000000"},
      {"1;1;7;5;1;4;", L"ERROR: convoys.csv line 2: convoy 1: Type is 7, outside 0..1"},
      {"1;1;0;-5;1;4;", L"ERROR: convoys.csv line 2: convoy 1: Value is -5, outside 0..1000000000"},
      {"1;1;0;5;4;4;", L"ERROR: convoys.csv line 2: convoy 1: departure and destination are the same sea node 4"},
      {"1;9;0;5;1;4;", L"ERROR: convoys.csv line 2: convoy 1 belongs to country ID=9"},
      {"1;1;0;1e999;1;4;", L"ERROR: convoys.csv line 2: Value is not a number: \"1e999\""},
      {"1;1x;0;5;1;4;", L"ERROR: convoys.csv line 2: Country ID is not a number: \"1x\""},
      {"1;1;0;5;4294967297;4;", L"ERROR: convoys.csv line 2: Departure sea node ID is out of the int range"},
  };
  for (const auto& c : cases) {
    try {
      m.parseConvoys(std::string("#Convoys\r\n") + c.records);
      // Reached only when the damaged text was accepted; without it such a case would pass
      // unnoticed.
      ADD_FAILURE() << c.records;
    } catch (const vsk::FatalError& e) {
      // Position 0 means the message starts with the expected text; anything after it is left
      // open.
      EXPECT_EQ(e.message().find(c.message), 0u) << vsk::toUtf8(e.message());
    }
    // Loading is all or nothing. The second case has a good record before the bad one, and that
    // one must not stay behind either.
    EXPECT_TRUE(m.getConvoys(1).empty());
  }
  // Blank records are no records.
  m.parseConvoys("#Convoys\r\n\r\n;;\r\n1;1;0;5;1;4;\r\n");
  EXPECT_EQ(m.getConvoys(1).size(), 1u);
}

}  // namespace
