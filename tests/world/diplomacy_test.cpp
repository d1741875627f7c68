// Diplomatic actions: the dice rules, the checks' first failing condition,
// the actions' outcomes with scripted rolls and the six cases of a war
// declaration.
#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <functional>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "core/fatal.h"
#include "core/log.h"
#include "core/services.h"
#include "framework/random.h"
#include "support/english_texts.h"
#include "support/world_picture.h"
#include "world/country/diplomacy.h"
#include "world/country/rule_slots.h"

namespace {

using vsk::test::CountrySpec;
using vsk::test::WorldPicture;
namespace dip = diplomacy;
using vsk::Refusal;

// Each draw gives the scripted value of randomInt(1, sides).
class Rolls : public vsk::DrawSource {
 public:
  Rolls(std::vector<std::pair<int, int>> valueAndSides) : rolls_(std::move(valueAndSides)) {
    vsk::setDrawSource(this);
  }
  ~Rolls() override { vsk::setDrawSource(nullptr); }
  int nextDraw() override {
    if (next_ >= rolls_.size()) throw std::runtime_error("more dice rolled than scripted");
    const auto [value, sides] = rolls_[next_++];
    return static_cast<int>((static_cast<long long>(value - 1) * 32768 + sides - 1) / sides);
  }
  std::size_t used() const { return next_; }

 private:
  std::vector<std::pair<int, int>> rolls_;
  std::size_t next_ = 0;
};

std::vector<std::wstring>& diplomacyLog() {
  static std::vector<std::wstring> lines;
  return lines;
}

// Countries with plain rules of their own and a global block; every country
// has 100 DP and political strength 40 unless a test says otherwise.
class DiplomacyWorld : public WorldPicture {
 public:
  DiplomacyWorld(std::initializer_list<CountrySpec> specs) : WorldPicture(specs, "p1") {
    for (cCountry* c : countries) {
      c->diplomaticPoints = 100;
      c->politicalStrength = 40;
      for (const char* k : {"ForDemoCrasiesAndProallies", "ForProaxisAndProcommies", "ForRegimes"}) {
        own(*c, std::string("Diplomacy/DelayWarEntryModifier") + k, 0.5f);
        own(*c, std::string("Diplomacy/HasteWarEntryModifier") + k, 0.25f);
      }
      for (const char* d : {"DelayWarEntry", "HasteWarEntry", "Elections", "OrientationChangeEntryDropdown",
                            "OrientationChangeSocialUnrest", "OrientationNotChangeSocialUnrest"})
        dice(c->rules, std::string("Diplomacy/") + d, 1, 6, 0);
    }
    for (int row = 0; row < 9; ++row)
      for (int column = 0; column < 6; ++column) {
        const std::string pair = std::string(kWarDeclarationAttackers[row]) + "On" + kWarDeclarationTargets[column];
        global.setIntAt(ruleSlotByName("WarDeclarationCost/" + pair), 50);
        global.setIntAt(ruleSlotByName("RiseOfSocialUnrestAfterWarDeclaration/" + pair), 3);
      }
    dice(global, "ExertPressure/", 1, 6, 0);
    setGlobal("ExertPressure/SuccessModifierForFirm", 0.5f);
    setGlobal("ExertPressure/SuccessModifierForNonFirm", 1.0f);
    setGlobal("ExertPressure/SuccessModifierForDifferent", 2.0f);
    setGlobal("CoupDEtat/ModifierForTargetWithFirm", 0.5f);
    setGlobal("CoupDEtat/ModifierForTargetWithNonFirm", 1.0f);
    setGlobal("CoupDEtat/CostModifier", 1.5f);
    setGlobal("CoupDEtat/PoliticalStrenghtInTargetGrowthInCaseOfFail", 10.7f);
    dice(global, "CoupDEtat/GrowthOfAlianceEntryInCaseOfFail", 1, 6, 0);
    dice(global, "CoupDEtat/LossOfAlianceEntryInCaseOfFail", 1, 6, 0);
  }
  const cConsts* getGlobalRules() const override { return &global; }

  static void own(cCountry& c, const std::string& key, float v) { c.rules.setFloatAt(ruleSlotByName(key), v); }
  static void dice(cConsts& rules, const std::string& prefix, float n, float sides, float add) {
    rules.setFloatAt(ruleSlotByName(prefix + "NumberOfDices"), n);
    rules.setFloatAt(ruleSlotByName(prefix + "SidesOfDice"), sides);
    rules.setFloatAt(ruleSlotByName(prefix + "Add"), add);
  }
  void setGlobal(const std::string& key, float v) { global.setFloatAt(ruleSlotByName(key), v); }

  // The pairs at war, each once with the lower ID first; a one-way war or a
  // country at war with itself shows as (a, -b).
  std::set<std::pair<int, int>> wars() const {
    std::set<std::pair<int, int>> out;
    const int n = relations.count();
    for (int a = 1; a <= n; ++a)
      for (int b = a; b <= n; ++b) {
        const bool ab = relations.cell(a, b).atWar, ba = relations.cell(b, a).atWar;
        if (ab && ba && a != b) out.insert({a, b});
        else if (ab || ba) out.insert({a, -b});
      }
    return out;
  }

  cConsts global;
};

// --- dice -------------------------------------------------------------------------

TEST(DiplomacyDice, RuleARoundsTheCountUpRuleBDown) {
  struct Case {
    bool ruleA;
    float count, sides, add;
    std::vector<std::pair<int, int>> rolls;
    int total;
  };
  const Case cases[] = {
      {true, 2.5f, 6.9f, 0.7f, {{1, 6}, {2, 6}, {3, 6}}, 6},  // three rolls, trunc(6 + 0.7)
      {false, 2.5f, 6.9f, 0.7f, {{1, 6}, {2, 6}}, 3},         // two rolls, trunc(0.7) added
      {true, 0.0f, 6.0f, 4.5f, {}, 4},
      {false, 0.9f, 6.0f, 4.5f, {}, 4},
      {true, 1.0f, 6.0f, -2.5f, {{1, 6}}, -1},
  };
  for (const Case& k : cases) {
    Rolls rolls(k.rolls);
    EXPECT_EQ(k.ruleA ? dip::rollRuleA(k.count, k.sides, k.add) : dip::rollRuleB(k.count, k.sides, k.add), k.total);
    EXPECT_EQ(rolls.used(), k.rolls.size());
  }
}

// --- costs ------------------------------------------------------------------------

TEST(DiplomacyCosts, WarCostPerHundredStrengthAndTheOthers) {
  DiplomacyWorld w({{.alliance = 5, .orientation = 1}, {.alliance = 0, .orientation = 0}});
  cCountry& a = w.country(1);
  cCountry& t = w.country(2);
  t.politicalStrength = 40;
  EXPECT_EQ(dip::getWarDeclarationCost(a, t), 20);
  t.politicalStrength = 45;
  EXPECT_EQ(dip::getWarDeclarationCost(a, t), 22);
  w.global.setIntAt(ruleSlotByName("WarDeclarationCost/AxisLeaderOnNeutralWithDemocracyOrProallied"), INT_MAX);
  t.politicalStrength = 100;
  EXPECT_EQ(dip::getWarDeclarationCost(a, t), INT_MAX) << "worked out wide";
  EXPECT_EQ(dip::getWarDeclarationUnrest(a, t), 3);
  t.politicalStrength = 40;
  EXPECT_EQ(dip::getDelayAllianceEntryCost(t), 20);
  EXPECT_EQ(dip::getHasteAllianceEntryCost(t), 10);
  t.politicalStrength = 1;
  EXPECT_EQ(dip::getHasteAllianceEntryCost(t), 1) << "at least 1";
  t.politicalStrength = 40;
  EXPECT_EQ(dip::getExertPressureCost(a, t), 80) << "another bloc pays double here";
  EXPECT_EQ(dip::getExertPressureChance(a, t), 30) << "(100 - 40) x 0.5 for a firm orientation";
  EXPECT_EQ(dip::getCoupChance(a, t), 30);
  EXPECT_EQ(dip::getCoupCost(a, t), 60);
  t.orientation = 4;
  EXPECT_EQ(dip::getExertPressureCost(a, t), 40);
  EXPECT_EQ(dip::getExertPressureChance(a, t), 100) << "same bloc";
}

// --- the checks ---------------------------------------------------------------------

TEST(DiplomacyChecks, FirstFailingConditionAnswers) {
  using Setup = std::function<void(DiplomacyWorld&)>;
  using Check = std::function<Refusal(DiplomacyWorld&, std::wstring*)>;
  const Check delay = [](DiplomacyWorld& w, std::wstring* t) { return dip::canDelayAllianceEntry(w.country(2), t); };
  const Check haste = [](DiplomacyWorld& w, std::wstring* t) { return dip::canHasteAllianceEntry(w.country(2), t); };
  const Check elections = [](DiplomacyWorld& w, std::wstring* t) { return dip::canHoldElections(w.country(2), t); };
  const Check orientation = [](DiplomacyWorld& w, std::wstring* t) {
    return dip::canChangeOrientation(w.country(2), t);
  };
  const Check war = [](DiplomacyWorld& w, std::wstring* t) { return dip::canDeclareWar(w.country(1), w.country(2), t); };
  const Check press = [](DiplomacyWorld& w, std::wstring* t) {
    return dip::canExertPressure(w.country(1), w.country(2), t);
  };
  const Check coup = [](DiplomacyWorld& w, std::wstring* t) { return dip::canStageCoup(w.country(1), w.country(2), t); };
  const auto c2 = [](auto fn) { return [fn](DiplomacyWorld& w) { fn(w.country(2)); }; };
  const auto c1 = [](auto fn) { return [fn](DiplomacyWorld& w) { fn(w.country(1)); }; };
  struct Case {
    const char* what;
    Check check;
    Setup setup;
    Refusal reason;
    // The offer the player reads while the action is open.
    const wchar_t* offer = L"untouched";
  };
  // Country 1 is the Axis leader (nationalist), 2 a pro-allied neutral with
  // entry 50, 3 a bystander.
  const Case cases[] = {
      {"delay: in an alliance", delay, c2([](cCountry& c) { c.alliance = 1; c.allianceEntry = 0; }),
       Refusal::kEntryInAlliance},
      {"delay: entry 0 before once a turn", delay, c2([](cCountry& c) { c.allianceEntry = 0; c.DoneDelayWarEntry = true; }),
       Refusal::kDelayEntryAtLeast},
      {"delay: once a turn", delay, c2([](cCountry& c) { c.DoneDelayWarEntry = true; }),
       Refusal::kDelayDoneThisTurn},
      {"delay: points", delay, c2([](cCountry& c) { c.diplomaticPoints = 19; }), Refusal::kDiplomacyNotEnoughPoints},
      {"delay: possible", delay, nullptr, Refusal::kNone, L"diplomacy_attempt_to_keep_away_from_joining_alliance"},
      {"haste: in an alliance", haste, c2([](cCountry& c) { c.alliance = 4; c.DoneHasteWarEntry = true; }),
       Refusal::kEntryInAlliance},
      {"haste: once a turn", haste, c2([](cCountry& c) { c.DoneHasteWarEntry = true; c.diplomaticPoints = 0; }),
       Refusal::kHasteDoneThisTurn},
      {"haste: points", haste, c2([](cCountry& c) { c.diplomaticPoints = 9; }), Refusal::kDiplomacyNotEnoughPoints},
      {"haste: possible", haste, nullptr, Refusal::kNone, L"diplomacy_attempt_to_bring_closer_to_alliance"},
      {"elections: regime", elections, c2([](cCountry& c) { c.orientation = 2; c.DoneParliamentaryElections = true; }),
       Refusal::kElectionsInRegime},
      {"elections: held", elections, c2([](cCountry& c) { c.DoneParliamentaryElections = true; }),
       Refusal::kElectionsHeld},
      {"elections: war", elections, [](DiplomacyWorld& w) { w.war(2, 3); w.country(2).alliance = 1; },
       Refusal::kElectionsAtWar},
      {"elections: alliance", elections, c2([](cCountry& c) { c.alliance = 1; }),
       Refusal::kElectionsInAlliance},
      {"elections: firm democracy", elections, c2([](cCountry& c) { c.orientation = 0; }),
       Refusal::kNone, L"diplomacy_elections_firm_democracies_only_to_weaker"},
      {"elections: pro-allied", elections, nullptr, Refusal::kNone, L"diplomacy_elections_choose_winning_orientation"},
      {"orientation: once a turn", orientation, c2([](cCountry& c) { c.DoneTurnInOrientation = true; c.diplomaticPoints = 0; }),
       Refusal::kOrientationDoneThisTurn},
      {"orientation: points", orientation, c2([](cCountry& c) { c.diplomaticPoints = 39; }),
       Refusal::kDiplomacyNotEnoughPoints},
      // A war or an alliance is the bar whatever the points: it is named first.
      {"orientation: war", orientation, [](DiplomacyWorld& w) {
         w.war(2, 3);
         w.country(2).alliance = 1;
         w.country(2).diplomaticPoints = 0;
       }, Refusal::kOrientationAtWar},
      {"orientation: alliance", orientation, c2([](cCountry& c) {
         c.alliance = 1;
         c.socialUnrest = 80;
         c.diplomaticPoints = 0;
       }), Refusal::kOrientationInAlliance},
      {"orientation: unrest", orientation, c2([](cCountry& c) { c.socialUnrest = 75; }),
       Refusal::kOrientationUnrest},
      {"orientation: possible, text untouched", orientation, nullptr, Refusal::kNone, L"untouched"},
      {"war: ally", war, c2([](cCountry& c) { c.alliance = 2; c.orientation = 0; }),
       Refusal::kWarOnAlly},
      {"war: same bloc", war, c2([](cCountry& c) { c.orientation = 4; }),
       Refusal::kWarSameBloc},
      {"war: at war", war, [](DiplomacyWorld& w) { w.war(1, 2); w.country(2).alliance = 1; },
       Refusal::kWarAlreadyAtWar},
      {"war: a member", war, c2([](cCountry& c) { c.alliance = 1; }),
       Refusal::kWarOnAllianceMember},
      {"war: out of the game", war, c2([](cCountry& c) { c.isActive = false; }), Refusal::kWarOutOfGame},
      {"war: points", war, c1([](cCountry& c) { c.diplomaticPoints = 19; }), Refusal::kDiplomacyNotEnoughPoints},
      {"war: neutral in its zone joins", war, c2([](cCountry& c) { c.zoneOfInfluence = 1; }),
       Refusal::kNone, L"diplomacy_can_declare_war_on_country_social_unrest_increase_country_join_alliance"},
      {"war: plain", war, nullptr, Refusal::kNone, L"diplomacy_can_declare_war_on_country_social_unrest_increase"},
      {"press: in an alliance", press, c2([](cCountry& c) { c.alliance = 1; }),
       Refusal::kPressureInAlliance},
      {"press: axis pressed", press, c2([](cCountry& c) { c.DoneExertPressureAxis = true; }),
       Refusal::kPressureByAxisThisTurn},
      {"press: allies pressed, axis may", press, c2([](cCountry& c) { c.DoneExertPressureAllied = true; }),
       Refusal::kNone, L"diplomacy_can_exert_pressure_decrease_alliance_entry_of_country_cost_chance"},
      {"press: points", press, c1([](cCountry& c) { c.diplomaticPoints = 79; }), Refusal::kDiplomacyNotEnoughPoints},
      {"press: same bloc", press, c2([](cCountry& c) { c.orientation = 4; }),
       Refusal::kNone, L"diplomacy_can_exert_pressure_hasten_alliance_entry_of_country_cost"},
      // Nothing left to lower: no pressure is offered for nothing.
      {"press: entry already 0", press, c2([](cCountry& c) { c.allianceEntry = 0; }),
       Refusal::kPressureEntryAtZero},
      {"press: same bloc at entry 0", press, c2([](cCountry& c) {
         c.orientation = 4;
         c.allianceEntry = 0;
       }), Refusal::kNone, L"diplomacy_can_exert_pressure_hasten_alliance_entry_of_country_cost"},
      {"coup: in an alliance", coup, c2([](cCountry& c) { c.alliance = 1; c.orientation = 1; }),
       Refusal::kCoupInAlliance},
      {"coup: at war", coup, [](DiplomacyWorld& w) { w.war(2, 3); w.country(2).orientation = 1; },
       Refusal::kCoupAtWar},
      {"coup: same orientation", coup, c2([](cCountry& c) { c.orientation = 1; }),
       Refusal::kCoupSameOrientation},
      {"coup: points", coup, c1([](cCountry& c) { c.diplomaticPoints = 59; }), Refusal::kDiplomacyNotEnoughPoints},
      {"coup: possible", coup, nullptr, Refusal::kNone, L"diplomacy_can_coup_detat_try_to_stage_in_country_cost_chance"},
  };
  for (const Case& k : cases) {
    DiplomacyWorld w({{.alliance = 5, .orientation = 1}, {.alliance = 0, .orientation = 3}, {}});
    w.country(2).allianceEntry = 50;
    if (k.setup) k.setup(w);
    std::wstring text = L"untouched";
    EXPECT_EQ(k.check(w, &text), k.reason) << k.what;
    // A refusal reads as its reason's text (the key, without the English texts).
    const std::string key = vsk::refusalKey(k.reason);
    EXPECT_EQ(text, k.reason == Refusal::kNone ? std::wstring(k.offer) : std::wstring(key.begin(), key.end())) << k.what;
  }
}

// --- delaying, hastening, elections, orientation ---------------------------------------

TEST(DiplomacyEntry, DelayToZeroThenRefusedAndHasteJoins) {
  const vsk::test::EnglishTexts english;
  DiplomacyWorld w({{.alliance = 4}, {.alliance = 0, .orientation = 3, .name = L"Neutralia"}});
  cCountry& c = w.country(2);
  c.allianceEntry = 2;
  DiplomacyWorld::dice(c.rules, "Diplomacy/DelayWarEntry", 1, 7, 0);
  std::wstring text;
  {
    Rolls rolls({{7, 7}});
    dip::delayAllianceEntry(c, text);
  }
  EXPECT_EQ(c.allianceEntry, 0);
  EXPECT_EQ(c.diplomaticPoints, 80);
  EXPECT_TRUE(c.DoneDelayWarEntry);
  EXPECT_EQ(text, L"Neutralia delays its alliance entry from 2% to 0%.");
  EXPECT_EQ(dip::canDelayAllianceEntry(c, &text), Refusal::kDelayEntryAtLeast);
  EXPECT_EQ(text, L"Alliance entry is already at its minimum level");

  c.allianceEntry = 97;
  DiplomacyWorld::dice(c.rules, "Diplomacy/HasteWarEntry", 1, 6, 0);
  {
    Rolls rolls({{5, 6}});
    dip::hasteAllianceEntry(c, text);
  }
  EXPECT_EQ(c.alliance, 1);
  EXPECT_EQ(c.allianceEntry, 100);
  EXPECT_EQ(c.diplomaticPoints, 70);
  EXPECT_EQ(text, L"Neutralia joins the Allies!");
}

TEST(DiplomacyEntry, HasteBelowTheTopAndAnUnknownOrientation) {
  const vsk::test::EnglishTexts english;
  DiplomacyWorld w({{.alliance = 0, .orientation = 1, .name = L"Neutralia"}});
  cCountry& c = w.country(1);
  c.allianceEntry = 40;
  std::wstring text;
  {
    Rolls rolls({{4, 6}});
    dip::hasteAllianceEntry(c, text);
  }
  EXPECT_EQ(text, L"Neutralia raises its alliance entry from 40% to 44%.");
  // No Axis leader: the country stays neutral and is told its entry rose.
  c.allianceEntry = 99;
  {
    Rolls rolls({{4, 6}});
    dip::hasteAllianceEntry(c, text);
  }
  EXPECT_EQ(c.alliance, 0);
  EXPECT_EQ(text, L"Neutralia raises its alliance entry from 99% to 100%.");
  for (int bad : {6, -1}) {
    c.orientation = bad;
    c.allianceEntry = 99;
    vsk::FatalErrorsThrow throws;
    Rolls rolls({{4, 6}});
    EXPECT_THROW(dip::hasteAllianceEntry(c, text), vsk::FatalError) << bad;
  }
}

TEST(DiplomacyElections, OnlyMovesBetweenProOrientationsDropTheEntry) {
  struct Case {
    int from, winner, entry;
    const wchar_t* text;
  };
  const Case cases[] = {
      {4, 3, 45, L"Elections in Neutralia: the orientation changes to pro-allied, alliance entry drops from 50% to 45%."},
      {4, 4, 50, L"Elections in Neutralia: the orientation changes to pro-axis."},
      {3, 5, 45,
       L"Elections in Neutralia: the orientation changes to pro-communist, alliance entry drops from 50% to 45%."},
      {0, 3, 50, L"Elections in Neutralia: the orientation changes to pro-allied."},
      {3, 1, 50, L"Elections in Neutralia: Neutralia becomes a nationalist regime."},
  };
  const vsk::test::EnglishTexts english;
  for (const Case& k : cases) {
    DiplomacyWorld w({{.alliance = 0, .orientation = k.from, .name = L"Neutralia"}});
    cCountry& c = w.country(1);
    c.allianceEntry = 50;
    std::wstring text;
    Rolls rolls({{5, 6}});  // always rolled
    dip::holdElections(c, k.winner, text);
    EXPECT_EQ(c.orientation, k.winner);
    EXPECT_EQ(c.allianceEntry, k.entry) << k.from << " to " << k.winner;
    EXPECT_EQ(text, k.text);
    EXPECT_TRUE(c.DoneParliamentaryElections);
  }
  DiplomacyWorld w({{.alliance = 0, .orientation = 3}});
  for (int bad : {6, -1}) {
    vsk::FatalErrorsThrow throws;
    Rolls rolls({{5, 6}});
    std::wstring text;
    EXPECT_THROW(dip::holdElections(w.country(1), bad, text), vsk::FatalError) << bad;
  }
}

TEST(DiplomacyOrientation, InBlocAndOutOfBlocChanges) {
  struct Case {
    int from, asked, to;
    float unrest;
    int entry;
  };
  // Scripted totals: entry drop 6, unrest out of the bloc 5, in the bloc 2.
  const Case cases[] = {
      {1, 3, 4, 12, 50},  // a regime always becomes its own pro- orientation
      {4, 1, 1, 12, 50},
      {4, 3, 3, 15, 44},
      {0, 5, 3, 12, 50},
      {5, 2, 2, 12, 50},
  };
  for (const Case& k : cases) {
    DiplomacyWorld w({{.alliance = 0, .orientation = k.from}});
    cCountry& c = w.country(1);
    c.allianceEntry = 50;
    c.socialUnrest = 10;
    std::wstring text;
    Rolls rolls({{6, 6}, {5, 6}, {2, 6}});
    dip::changeOrientation(c, k.asked, text);
    EXPECT_EQ(c.orientation, k.to) << k.from << " asked " << k.asked;
    EXPECT_FLOAT_EQ(c.socialUnrest, k.unrest) << k.from << " asked " << k.asked;
    EXPECT_EQ(c.allianceEntry, k.entry) << k.from << " asked " << k.asked;
    EXPECT_EQ(c.diplomaticPoints, 60);
    EXPECT_TRUE(c.DoneTurnInOrientation);
  }
  const vsk::test::EnglishTexts english;
  DiplomacyWorld w({{.alliance = 0, .orientation = 4, .name = L"Neutralia"}});
  w.country(1).allianceEntry = 50;
  std::wstring text;
  Rolls rolls({{6, 6}, {5, 6}, {2, 6}});
  dip::changeOrientation(w.country(1), 3, text);
  EXPECT_EQ(text, L"Neutralia becomes pro-allied. Social unrest rises from 0.0% to 5.0%, alliance entry drops from 50% to 44%.");
}

// --- declaring war ---------------------------------------------------------------------

TEST(DiplomacyDeclareWar, SixCasesAndTheWarsThatFollow) {
  // 1 Allies leader, 2 Allies member, 3 Axis leader, 4 Axis member, 5 a
  // pro-allied neutral in the allied zone, 6 a democracy outside every zone,
  // 7 a nationalist neutral outside every zone.
  using Wars = std::set<std::pair<int, int>>;
  struct Case {
    int attacker, target, kase;
    Wars wars;
    int targetAlliance;
  };
  const Case cases[] = {
      {7, 6, 1, {{6, 7}}, 0},
      {7, 5, 2, {{5, 7}, {1, 7}, {2, 7}}, 1},
      {7, 3, 3, {{3, 7}, {4, 7}}, 5},
      {3, 6, 4, {{3, 6}, {4, 6}}, 0},
      {4, 5, 5, {{1, 3}, {1, 4}, {2, 3}, {2, 4}, {3, 5}, {4, 5}}, 1},
      {3, 1, 6, {{1, 3}, {1, 4}, {2, 3}, {2, 4}}, 4},
  };
  for (const Case& k : cases) {
    DiplomacyWorld w({{.alliance = 4, .orientation = 0}, {.alliance = 1, .orientation = 0},
                      {.alliance = 5, .orientation = 1}, {.alliance = 2, .orientation = 1},
                      {.alliance = 0, .orientation = 3}, {.alliance = 0, .orientation = 0},
                      {.alliance = 0, .orientation = 1}});
    w.country(5).zoneOfInfluence = 1;
    vsk::startCoreServices();  // before the sink: starting the log takes the sink back
    diplomacyLog().clear();
    vsk::setLogSink([](std::wstring_view line) { diplomacyLog().emplace_back(line); });
    EXPECT_EQ(dip::declareWar(k.attacker, k.target, false), k.kase);
    vsk::setLogSink(nullptr);
    EXPECT_EQ(w.wars(), k.wars) << "case " << k.kase;
    EXPECT_EQ(w.country(k.target).alliance, k.targetAlliance) << "case " << k.kase;
    EXPECT_EQ(w.country(k.attacker).diplomaticPoints, 100) << "no payment";
    const std::wstring line = vsk::format("C%d declares war on C%d (CASE %d)", k.attacker, k.target, k.kase);
    EXPECT_NE(std::find(diplomacyLog().begin(), diplomacyLog().end(), line), diplomacyLog().end()) << line;
  }
}

// A country out of the game (2, an allied member that surrendered) is at
// peace for good: no declaration reaches it, its alliance's wars do not
// spread to it, and it declares none.
TEST(DiplomacyDeclareWar, ACountryOutOfTheGameIsDrawnIntoNoWar) {
  using Wars = std::set<std::pair<int, int>>;
  const struct {
    int attacker, target, kase;
    Wars wars;
  } cases[] = {
      {3, 1, 6, {{1, 3}, {1, 4}}},                  // on its alliance's leader
      {4, 5, 5, {{1, 3}, {1, 4}, {3, 5}, {4, 5}}},  // a neutral joins its alliance
      {3, 2, 0, {}},                                // on it
      {2, 3, 0, {}},                                // by it
  };
  for (const auto& k : cases) {
    DiplomacyWorld w({{.alliance = 4, .orientation = 0}, {.alliance = 1, .orientation = 0, .active = false},
                      {.alliance = 5, .orientation = 1}, {.alliance = 2, .orientation = 1},
                      {.alliance = 0, .orientation = 3}, {.alliance = 0, .orientation = 0},
                      {.alliance = 0, .orientation = 1}});
    w.country(5).zoneOfInfluence = 1;
    EXPECT_EQ(dip::declareWar(k.attacker, k.target, false), k.kase) << k.attacker << " on " << k.target;
    EXPECT_EQ(w.wars(), k.wars) << k.attacker << " on " << k.target;
  }
}

TEST(DiplomacyDeclareWar, PaymentAndBadIds) {
  DiplomacyWorld w({{.alliance = 0, .orientation = 1}, {.alliance = 0, .orientation = 0}});
  w.country(1).socialUnrest = 98.5f;
  EXPECT_EQ(dip::declareWar(1, 2, true), 1);
  EXPECT_EQ(w.country(1).diplomaticPoints, 80);
  EXPECT_EQ(w.country(1).socialUnrest, 100.0f) << "clamped";
  for (auto [a, t] : {std::pair{1, 1}, {0, 2}, {1, 9}}) EXPECT_EQ(dip::declareWar(a, t, true), 0);
  EXPECT_FALSE(w.relations.cell(1, 1).atWar);
  EXPECT_EQ(w.country(1).diplomaticPoints, 80);
}

// --- no war inside an alliance --------------------------------------------------------------

// 1 leads the Allies, 2 is an allied member, 3 leads the Axis, 4 is an Axis
// member, 5 a pro-Axis neutral that asks to join the Axis, 6 a neutral. A
// country at war with a member stays out; a war between members is never
// spread, whoever joins; members never declare war on each other.
TEST(DiplomacyAllianceWars, JoinsRefusedAtWarWithAMemberAndNoWarSpreadInside) {
  using Wars = std::set<std::pair<int, int>>;
  struct Case {
    const char* what;
    Wars before;
    bool joins;
    Wars after;
  };
  const Case cases[] = {
      {"own war spreads", {{5, 6}}, true, {{5, 6}, {3, 6}, {4, 6}}},
      {"at war with the leader", {{3, 5}}, false, {{3, 5}}},
      {"at war with a member", {{4, 5}, {1, 3}}, false, {{4, 5}, {1, 3}}},
      {"the leader's war with a member is not taken over", {{3, 4}, {1, 5}}, true,
       {{3, 4}, {1, 5}, {1, 3}, {1, 4}}},
      {"the leader's war with an outsider is", {{1, 3}, {5, 6}}, true,
       {{1, 3}, {1, 5}, {5, 6}, {3, 6}, {4, 6}}},
  };
  for (const Case& k : cases) {
    DiplomacyWorld w({{.alliance = 4, .orientation = 0}, {.alliance = 1, .orientation = 0},
                      {.alliance = 5, .orientation = 1}, {.alliance = 2, .orientation = 1},
                      {.alliance = 0, .orientation = 4}, {.alliance = 0, .orientation = 0}});
    for (auto [a, b] : k.before) w.war(a, b);
    w.country(5).allianceEntry = 60;
    EXPECT_EQ(w.country(5).joinAlliance(2), k.joins) << k.what;
    EXPECT_EQ(w.country(5).alliance, k.joins ? 2 : 0) << k.what;
    EXPECT_EQ(w.country(5).allianceEntry, k.joins ? 100 : 60) << k.what;
    EXPECT_EQ(w.wars(), k.after) << k.what;
  }
  // Hastening the entry of a country at war with the alliance's leader
  // raises it to the top and no further.
  DiplomacyWorld w({{.alliance = 5, .orientation = 1}, {.alliance = 0, .orientation = 4, .name = L"Neutralia"}});
  w.war(1, 2);
  cCountry& c = w.country(2);
  c.allianceEntry = 99;
  std::wstring text;
  {
    Rolls rolls({{4, 6}});
    dip::hasteAllianceEntry(c, text);
  }
  EXPECT_EQ(c.alliance, 0);
  EXPECT_EQ(c.allianceEntry, 100);
  // Declarations between members of one alliance: none, and no war spread.
  DiplomacyWorld v({{.alliance = 4, .orientation = 0}, {.alliance = 1, .orientation = 0},
                    {.alliance = 5, .orientation = 1}, {.alliance = 2, .orientation = 1}});
  EXPECT_EQ(dip::declareWar(4, 3, false), 0);
  EXPECT_EQ(dip::declareWar(1, 2, false), 0);
  v.country(4).declareWarOnAlliance(2);
  v.country(3).declareWarOnAlliance(5);
  EXPECT_EQ(v.wars(), Wars{});
  EXPECT_EQ(v.country(4).diplomaticPoints, 100);
}

// --- pressure and coups ------------------------------------------------------------------

TEST(DiplomacyPressure, OncePerBlocAndTheDirectionByBloc) {
  const vsk::test::EnglishTexts english;
  // 1 and 2 are pro-axis pressers, 3 a pro-allied one, 4 the pro-axis
  // neutral target, 5 the Axis leader.
  DiplomacyWorld w({{.orientation = 4, .name = L"P1"}, {.orientation = 1, .name = L"P2"},
                    {.orientation = 0, .name = L"P3"}, {.orientation = 4, .name = L"Target"},
                    {.alliance = 5, .orientation = 1}});
  cCountry& target = w.country(4);
  target.allianceEntry = 90;
  std::wstring text;
  {
    Rolls rolls({{100, 100}, {4, 6}});  // chance 100: even the highest roll succeeds
    dip::exertPressure(w.country(1), target, text);
  }
  EXPECT_EQ(target.allianceEntry, 94);
  EXPECT_TRUE(target.DoneExertPressureAxis);
  EXPECT_EQ(w.country(1).diplomaticPoints, 60);
  EXPECT_EQ(text, L"Alliance entry of Target changes from 90% to 94% under pressure from P1.");
  EXPECT_EQ(dip::canExertPressure(w.country(2), target), Refusal::kPressureByAxisThisTurn) << "the same bloc again";
  EXPECT_EQ(dip::canExertPressure(w.country(3), target), Refusal::kNone) << "another bloc";
  {
    Rolls rolls({{31, 100}, {3, 6}});  // chance (100 - 40) x 1.0 for a pro- target: 60
    dip::exertPressure(w.country(3), target, text);
  }
  EXPECT_EQ(target.allianceEntry, 91) << "another bloc pushes away";
  {
    Rolls rolls({{61, 100}});
    dip::exertPressure(w.country(3), target, text);
  }
  EXPECT_EQ(text, L"P3 tries to exert pressure on Target but fails.");
  target.DoneExertPressureAxis = false;
  {
    Rolls rolls({{1, 100}, {6, 6}});
    target.allianceEntry = 95;
    dip::exertPressure(w.country(2), target, text);
  }
  EXPECT_EQ(target.alliance, 2);
  EXPECT_EQ(text, L"Target joins the Axis under pressure from P2.");
}

TEST(DiplomacyCoup, SuccessAndBothFailures) {
  const vsk::test::EnglishTexts english;
  struct Case {
    int stager, roll;
    int orientation, entry, strength;
    const wchar_t* text;
  };
  // The target: a pro-axis neutral, entry 50, strength 40; chance 60.
  const Case cases[] = {
      {0, 60, 3, 46, 40,
       L"Coup d'\u00e9tat in Target: the orientation changes from pro-axis to pro-allied, alliance entry drops from 50% to "
       L"46%."},
      {0, 61, 4, 54, 50,
       L"The coup d'\u00e9tat in Target failed. The political strength of Target rises by 10, alliance entry rises from 50% "
       L"to 54%."},
      {1, 61, 4, 50, 50, L"The coup d'\u00e9tat in Target failed. The political strength of Target rises by 10."},
  };
  for (const Case& k : cases) {
    DiplomacyWorld w({{.orientation = k.stager}, {.orientation = 4, .name = L"Target"}});
    cCountry& t = w.country(2);
    t.allianceEntry = 50;
    std::wstring text;
    Rolls rolls({{k.roll, 100}, {4, 6}});
    dip::stageCoup(w.country(1), t, text);
    EXPECT_EQ(w.country(1).diplomaticPoints, 40);
    EXPECT_EQ(t.orientation, k.orientation) << k.stager << " " << k.roll;
    EXPECT_EQ(t.allianceEntry, k.entry) << k.stager << " " << k.roll;
    EXPECT_EQ(t.politicalStrength, k.strength) << k.stager << " " << k.roll;
    EXPECT_EQ(text, k.text);
    EXPECT_EQ(rolls.used(), k.stager == 1 && k.roll > 60 ? 1u : 2u);
  }
}

}  // namespace
