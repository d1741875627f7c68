// The computer player's diplomacy, its war declarations and the fixed
// scenario rule.
#include <gtest/gtest.h>

#include <functional>
#include <sstream>

#include "ai/ai_world.h"
#include "core/format.h"
#include "events/events.h"
#include "game/actions.h"
#include "world/country/country.h"

namespace ai_test {
namespace {

using Roll = Dice::Roll;

// Country 1 (alliance 1) watched by the human country 2 (alliance 2);
// 3 is its ally, 4 and 5 are neutral.
struct DiplomacyWorld : AiWorld {
  // The game gets only a raw pointer to this manager, so the world owns it and must unhook it
  // before it goes.
  cEventsManager events;
  // Column x of the picture is the land of country x + 1 on both rows, so (4, 0) and (4, 1) belong
  // to country 5. Everyone starts with 1000 points, so that a lack of them refuses an action only
  // where a test lowers them.
  DiplomacyWorld() : AiWorld("p1 p2 p3 p4 p5\np1 p2 p3 p4 p5\n", {1, 2, 1, 0, 0}) {
    game.events = &events;
    game.temp.lastHumanCountry = &country(2);
    for (cCountry* c : game.countries) c->diplomaticPoints = 1000;
  }
  // Members are destroyed before the base class, and the game lives in the AiWorld base: without
  // this line it would hold a dangling pointer during its own teardown.
  ~DiplomacyWorld() { game.events = nullptr; }
  // Counts only the dialogs country 1 put up; rfind from position 0 matches a call only when the
  // text stands at its very start.
  int dialogs() const {
    int n = 0;
    for (const auto& c : screen.calls) n += c.rfind(L"text dialog 684 [C1]", 0) == 0 ? 1 : 0;
    return n;
  }
};

// Policy 0 delays only above an entry of 20 (20 does nothing, 21 delays), policy 1 hastens, and
// policy 2 does neither even at 50. Whichever action is taken must also be shown to the human
// witness.
TEST(AiDiplomacy, AllianceEntryPolicy) {
  struct Case {
    int policy, entry;
    bool delayed, hastened;
  } cases[] = {{0, 20, false, false}, {0, 21, true, false}, {1, 20, false, true}, {2, 50, false, false}};
  for (const Case& k : cases) {
    DiplomacyWorld w;
    cCountry& c = w.country(4);
    c.aiData.AllianceEntryPolicy = k.policy;
    c.allianceEntry = k.entry;
    w.current(4).doDiplomacy();
    EXPECT_EQ(c.DoneDelayWarEntry, k.delayed) << k.policy << " " << k.entry;
    EXPECT_EQ(c.DoneHasteWarEntry, k.hastened) << k.policy << " " << k.entry;
    EXPECT_EQ(w.screen.hasPrefix(L"text dialog 684 [C4]"), k.delayed || k.hastened) << k.policy << " " << k.entry;
  }
}

// Seen from country 1 with orientation 0, orientation 3 counts as the same bloc and is pressed
// even at entry 0. Orientation 1 does not, and there the entry decides: 30 is pressed, 29 is not.
TEST(AiDiplomacy, PressureNeedsTheBlocOrAnEntryOf30) {
  struct Case {
    const char* what;
    int orientation, entry;
    bool pressed;
  } cases[] = {{"same bloc", 3, 0, true}, {"entry 30", 1, 30, true}, {"neither", 1, 29, false}};
  for (const Case& k : cases) {
    DiplomacyWorld w;
    w.country(1).orientation = 0;
    w.country(5).orientation = k.orientation;
    w.country(5).allianceEntry = k.entry;
    // Under policy 2 the country leaves its own entry alone, so a dialog counted for C1 can only
    // come from the pressure.
    w.country(1).aiData.AllianceEntryPolicy = 2;
    w.country(1).aiData.CountriesToPress = {99, 0, 5};  // unknown IDs are skipped
    Dice dice({{1, 1, 100}, {1, 1, 100}});
    w.current(1).doDiplomacy();
    EXPECT_EQ(w.dialogs(), k.pressed ? 1 : 0) << k.what;
  }
}

// The witness decides only whether the dialog appears: the delay itself must still be carried out
// without one.
TEST(AiDiplomacy, NoWitnessNoAnnouncement) {
  DiplomacyWorld w;
  w.game.temp.lastHumanCountry = nullptr;
  w.country(4).allianceEntry = 50;
  w.current(4).doDiplomacy();
  EXPECT_TRUE(w.country(4).DoneDelayWarEntry);
  EXPECT_FALSE(w.screen.hasPrefix(L"text dialog"));
}

// The share of assembled units decides: 7 of 10 (70%) is too few, 8 of 11 (about 73%) is enough. A
// country with no such units at all, 0 of 0, must not declare, while a single assembled unit
// suffices.
TEST(AiDiplomacy, WarDeclaredOnceMostUnitsHaveAssembled) {
  struct Case {
    int assembled, assembling;
    bool declares;
  } cases[] = {{7, 3, false}, {8, 3, true}, {0, 0, false}, {1, 0, true}};
  for (const Case& k : cases) {
    DiplomacyWorld w;
    for (int i = 0; i < k.assembled + k.assembling; ++i) {
      cJednostkaLadowa* u = w.land(1, 0, i % 2);
      w.game.map->getHex(0, i % 2)->unit = nullptr;  // many on two hexes: only the orders count
      u->aiOrder = i < k.assembled ? ai_order::kAssembled : ai_order::kAssembling;
    }
    // The opponent is whoever controls the hex (4, 0), here country 5; the third value, 1, does
    // not name it.
    w.country(1).aiData.CurrentTargets = {{4, 0, 1}};
    cCountryAI& ai = w.current(1);
    // The lists are built once the orders are set, and declareWars follows on them.
    ai.buildUnitLists();
    ai.declareWars();
    EXPECT_EQ(w.country(1).isAtWarWith(5), k.declares) << k.assembled << "/" << k.assembling;
    EXPECT_EQ(w.events.effectMessages.size(), k.declares ? 1u : 0u);
    if (k.declares) {
      EXPECT_EQ(w.events.effectMessages.front(), L"C1 declares war on C5!");
    }
    // Each declaration pauses the screen once, so the list of pauses also shows how many were
    // made.
    EXPECT_EQ(w.screen.pauses, k.declares ? std::vector<int>{2000} : std::vector<int>{});
  }
}

TEST(AiDiplomacy, NoDeclarationOnItselfAlliesOrEnemies) {
  DiplomacyWorld w;
  w.war(1, 2);
  cJednostkaLadowa* u = w.land(1, 0, 0);
  u->aiOrder = ai_order::kAssembled;
  // Itself, its ally 3, its enemy 2, nobody, then neutral 5 twice.
  w.hex(3, 1).controller = 0;
  // The barred targets come first, so the loop has to pass over each of them, not stop, to reach
  // country 5. The hex (3, 1) was country 4's until its controller was cleared above.
  w.country(1).aiData.CurrentTargets = {{0, 1, 5}, {2, 0, 5}, {1, 0, 5}, {3, 1, 5}, {4, 0, 5}, {4, 1, 5}};
  const float unrest = w.country(1).socialUnrest;
  cCountryAI& ai = w.current(1);
  ai.buildUnitLists();
  ai.declareWars();
  EXPECT_FALSE(w.country(1).isAtWarWith(3));
  EXPECT_TRUE(w.country(1).isAtWarWith(5));
  EXPECT_EQ(w.events.effectMessages, std::vector<std::wstring>{L"C1 declares war on C5!"});
  EXPECT_EQ(w.screen.pauses, std::vector<int>{2000}) << "the second entry of 5 is an enemy by then";
  EXPECT_GE(w.country(1).socialUnrest, unrest);
  // The unit is still assembled, but without targets a second run must add no declaration and so
  // no pause.
  w.country(1).aiData.CurrentTargets.clear();
  ai.declareWars();
  EXPECT_EQ(w.screen.pauses.size(), 1u);
}

// The computer calls the player's actions: each refusal it can meet is the
// reason the action's test run names (the diplomacy panel greys its button
// for the same), and the computer then changes nothing, pays nothing and
// announces nothing; without the bar it acts.
TEST(AiDiplomacy, EachRefusalOfTheSharedActionsStopsTheComputer) {
  using vsk::Refusal;
  using actions::Mode;
  enum Step { kDelay, kHaste, kPressure, kWar };
  struct Case {
    const char* what;
    Step step;
    // Brings about the refusal by changing a world that would otherwise let the action through.
    std::function<void(DiplomacyWorld&)> bar;
    Refusal reason;
  };
  const auto none = [](DiplomacyWorld&) {};
  // The computer's country: 4 (neutral) delays or hastens its own entry, 1
  // presses the neutral 5 of its bloc and declares war on what holds (4, 0).
  const Case cases[] = {
      {"delay", kDelay, none, Refusal::kNone},
      {"delay in an alliance", kDelay, [](DiplomacyWorld& w) { w.country(4).alliance = 2; }, Refusal::kEntryInAlliance},
      {"delay twice", kDelay, [](DiplomacyWorld& w) { w.country(4).DoneDelayWarEntry = true; },
       Refusal::kDelayDoneThisTurn},
      {"delay without points", kDelay, [](DiplomacyWorld& w) { w.country(4).diplomaticPoints = 0; },
       Refusal::kDiplomacyNotEnoughPoints},
      {"haste", kHaste, none, Refusal::kNone},
      {"haste in an alliance", kHaste, [](DiplomacyWorld& w) { w.country(4).alliance = 2; }, Refusal::kEntryInAlliance},
      {"haste twice", kHaste, [](DiplomacyWorld& w) { w.country(4).DoneHasteWarEntry = true; },
       Refusal::kHasteDoneThisTurn},
      {"haste without points", kHaste, [](DiplomacyWorld& w) { w.country(4).diplomaticPoints = 0; },
       Refusal::kDiplomacyNotEnoughPoints},
      {"pressure", kPressure, none, Refusal::kNone},
      {"pressure on an alliance's member", kPressure, [](DiplomacyWorld& w) { w.country(5).alliance = 1; },
       Refusal::kPressureInAlliance},
      {"pressure twice", kPressure, [](DiplomacyWorld& w) { w.country(5).DoneExertPressureAllied = true; },
       Refusal::kPressureByAlliesThisTurn},
      {"pressure without points", kPressure, [](DiplomacyWorld& w) { w.country(1).diplomaticPoints = 39; },
       Refusal::kDiplomacyNotEnoughPoints},
      {"war", kWar, none, Refusal::kNone},
      {"war on an ally", kWar, [](DiplomacyWorld& w) { w.hex(4, 0).controller = 3; }, Refusal::kWarOnAlly},
      {"war on an enemy", kWar, [](DiplomacyWorld& w) { w.war(1, 5); }, Refusal::kWarAlreadyAtWar},
      {"war on a country out of the game", kWar, [](DiplomacyWorld& w) { w.country(5).isActive = false; },
       Refusal::kWarOutOfGame},
      {"war on no country", kWar, [](DiplomacyWorld& w) { w.hex(4, 0).controller = 9; }, Refusal::kWarNoCountry},
  };
  for (const Case& k : cases) {
    DiplomacyWorld w;
    cCountry& own = w.country(k.step == kDelay || k.step == kHaste ? 4 : 1);
    // Policy 2 keeps country 1 from touching its own entry while it presses or declares war.
    own.aiData.AllianceEntryPolicy = k.step == kDelay ? 0 : k.step == kHaste ? 1 : 2;
    // At 50 policy 0 wants the delay, so when the computer holds back it is the refusal that
    // stopped it, not its policy.
    w.country(4).allianceEntry = 50;
    w.country(1).orientation = 0;
    w.country(5).orientation = 3;
    // The case "pressure without points" leaves country 1 with 39 points, one less than this
    // figure.
    w.country(5).politicalStrength = 40;
    if (k.step == kPressure) own.aiData.CountriesToPress = {5};
    w.hex(4, 0).controller = 5;
    w.country(1).aiData.CurrentTargets = {{4, 0, 5}};
    // Runs after the common setup because some bars override it: "war on an ally" hands (4, 0) to
    // country 3, and "war on no country" to 9, an ID this world of five countries lacks.
    k.bar(w);
    // The test run is asked before the computer acts, since acting changes the answer: after a
    // delay the same question would give kDelayDoneThisTurn.
    const actions::Result test = [&] {
      switch (k.step) {
        case kDelay: return actions::delayAllianceEntry(own, Mode::kTest);
        case kHaste: return actions::hasteAllianceEntry(own, Mode::kTest);
        case kPressure: return actions::exertPressure(own, w.country(5), Mode::kTest);
        default: return actions::declareWarAsComputer(own, w.hex(4, 0).controller, Mode::kTest);
      }
    }();
    EXPECT_EQ(test.reason, k.reason) << k.what << ": " << (test.done() ? "done" : test.key());
    // Read after the bar, so that a case that lowers the points is compared with the lowered
    // figure.
    const int points = own.diplomaticPoints;
    const float unrest = own.socialUnrest;
    Dice dice({{1, 1, 100}, {1, 1, 100}});
    cCountryAI& ai = w.current(own.id);
    if (k.step == kWar) {
      w.land(1, 0, 0)->aiOrder = ai_order::kAssembled;
      ai.buildUnitLists();
      ai.declareWars();
    } else {
      ai.doDiplomacy();
    }
    // War alone does not prove that the computer acted: in "war on an enemy" 1 and 5 are at war
    // from the start, and only the missing message shows that nothing was declared.
    const bool acted = k.step == kWar ? w.country(1).isAtWarWith(5) && !w.events.effectMessages.empty()
                                      : w.screen.hasPrefix(vsk::format(L"text dialog 684 [C%i]", own.id));
    EXPECT_EQ(acted, test.done()) << k.what;
    if (!test.done()) {
      EXPECT_EQ(own.diplomaticPoints, points) << k.what;
      EXPECT_EQ(own.socialUnrest, unrest) << k.what;
    }
  }
}

// A declaration on a human country queues no box for the next event check:
// its player reads the war at the start of his next turn, with the day.
TEST(AiDiplomacy, ADeclarationOnAHumanCountryWaitsForItsTurn) {
  DiplomacyWorld w;
  w.country(5).humanControlled = true;
  w.land(1, 0, 0)->aiOrder = ai_order::kAssembled;
  w.country(1).aiData.CurrentTargets = {{4, 0, 5}};
  cCountryAI& ai = w.current(1);
  ai.buildUnitLists();
  ai.declareWars();
  EXPECT_TRUE(w.country(1).isAtWarWith(5));
  EXPECT_TRUE(w.events.effectMessages.empty());
  // C1's alliance goes to war with it too: one notice per enemy.
  std::vector<int> enemies;
  // The human's news travels as war notices, not as effect messages. Country 3 shares alliance 1
  // with the declarer, so country 5 gets a notice for 1 and then one for 3.
  for (const sWarNotice& n : w.game.warNotices.all()) {
    EXPECT_EQ(n.country, 5);
    enemies.push_back(n.enemy);
  }
  EXPECT_EQ(enemies, (std::vector<int>{1, 3}));
}

// The fixed rule of the European scenarios moves country 53's western air
// units to (37, 78) while that hex is free.
TEST(AiDiplomacy, ScenarioRuleForCountry53) {
  // The map is 40 hexes wide and 80 high, just enough to contain the rule's destination (37, 78).
  std::ostringstream picture;
  for (int y = 0; y < 80; ++y) {
    for (int x = 0; x < 40; ++x) picture << (x ? " " : "") << "p53";
    picture << "\n";
  }
  // The second case keeps country 53 and changes the scenario name; the third plays another
  // country.
  struct Case {
    const wchar_t* scenario;
    int country;
    bool moved;
  } cases[] = {{L"EUROPE 1940", 53, true}, {L"Europe1939", 53, false}, {L"EUROPE 1941", 52, false}};
  for (const Case& k : cases) {
    // The list gives the alliance of each country and has to be long enough for the IDs 52 and 53
    // to exist.
    AiWorld w(picture.str(), {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0});
    w.game.scenarioName = k.scenario;
    cJednostkaLotnicza* west = w.air(k.country, 15, 70);
    // Lies farther west than the first unit, yet must stay: by its turn the destination is
    // occupied.
    cJednostkaLotnicza* second = w.air(k.country, 2, 70);
    cJednostkaLotnicza* east = w.air(k.country, 16, 70);
    cCountryAI ai(w.game, &w.country(k.country));
    ai.buildUnitLists();
    ai.applyScenarioRules();
    // Compared with the expected flag, so the cases without the rule also check that the unit has
    // not reached the destination.
    EXPECT_EQ(west->hexX == 37 && west->hexY == 78, k.moved) << k.country;
    EXPECT_EQ(second->hexX, 2) << "the hex is taken after the first";
    EXPECT_EQ(east->hexX, 16);
  }
}

}  // namespace
}  // namespace ai_test
