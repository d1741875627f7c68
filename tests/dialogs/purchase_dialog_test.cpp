#include <chrono>
#include <cstdio>
#include <cwchar>
#include <string>
#include <vector>

#include "dialog_fixture.h"
#include "dialogs/purchase_dialog.h"
#include "core/text.h"
#include "dialogs/panel.h"
#include "framework/sounds.h"
#include "game/purchase_rules.h"
#include "framework/random.h"
#include "gui/edit_box.h"
#include "gui/list_box.h"
#include "gui/tab_frame.h"
#include "support/english_texts.h"
#include "platform/recording_audio.h"
#include "world/saved_counts.h"

using namespace vsk;
using namespace vsk::test;

namespace {

// The game's presentation over the recording audio layer: the effects it
// played, by their files (the controls' own sounds left out).
struct SoundPresentation : cGamePresentation {
  SoundPresentation() {
    audio::setAudio(&speakers);
    loadSounds();
  }
  ~SoundPresentation() override {
    releaseSounds();
    audio::setAudio(nullptr);
  }
  std::vector<std::wstring> played() const {
    std::vector<std::wstring> files;
    for (const std::wstring& call : speakers.calls) {
      int channel = 0, sample = -1, volume = 0;
      if (std::swscanf(call.c_str(), L"play %d sample %d volume %d", &channel, &sample, &volume) != 3) continue;
      if (sample < 0 || sample >= kSoundCount || sample == kSoundButtonClick || sample == kSoundListboxSelection ||
          sample == kSoundItemClick)
        continue;
      files.push_back(format(L"data\\sound\\%hs", kSoundEffects[static_cast<size_t>(sample)].file));
    }
    return files;
  }
  audio::RecordingAudio speakers;
};

// A small rules fixture: land type t has strength 10 + 2 (L - 1) at level L
// and costs 2 PP per point, plus 10 % per level; air 8 points at 3 PP, plus
// 20 % per level; a battleship 100 PP in 5 turns, a battlecruiser 1.5 times
// that; SMP 10 + 5 per point bought, STP 4 + 1 per 10 points held.
class PurchaseDialog : public GameDialogFixture {
 protected:
  void SetUp() override {
    GameDialogFixture::SetUp();
    setPresentation(&sounds);
    addCountries(game, {{.alliance = 1, .human = true}});
    game.temp.currentCountry = game.countries[0];
    cCountry& c = country();
    for (int t = 0; t <= 6; ++t) {
      for (int l = 1; l <= 5; ++l)
        rule("MaxStrengthOfLandUnitsOnLevels/UnitType" + std::to_string(t) + "[" + std::to_string(l) + "]",
             std::to_string(10 + 2 * (l - 1)));
      rule("CostOfNewStrengthPointForLandUnit/UnitType" + std::to_string(t), "2");
      rule("UnitsBuildTime/UnitType" + std::to_string(t), "3");
    }
    rule("AdditionalCostOfStrengthPointsPerUnitLevel/LandUnits", "10");
    rule("AdditionalCostOfStrengthPointsPerUnitLevel/AirUnits", "20");
    for (int t = 20; t <= 22; ++t) {
      rule("MaximumStrengthOfAirUnits/UnitType" + std::to_string(t), "8");
      rule("CostOfNewStrengthPointForAirUnit/UnitType" + std::to_string(t), "3");
    }
    for (int t = 40; t <= 43; ++t) {
      rule("CostOfNavalUnit/UnitType" + std::to_string(t), "100");
      rule("UnitsBuildTime/UnitType" + std::to_string(t), "5");
      rule("MaximumStrengthOfNavalUnits/UnitType" + std::to_string(t), "12");
    }
    rule("SpecialNavalUnitTypes/CostMod_Battlecruiser", "1.5");
    rule("SpecialNavalUnitTypes/HP_Battlecruiser", "14");
    rule("CostOfOperationalMovementPoints/SMP", "10");
    rule("CostOfAdditionalOperationalPoint/SMP", "5");
    rule("CostOfOperationalMovementPoints/STP", "4");
    rule("CostOfAdditionalOperationalPoint/STP", "1");
    rule("SupplyLevels/MaximumSupply", "10");
    c.techLevel[kTechArtillery] = 3;
    c.techLevel[kTechTanks] = 5;
    c.techLevel[kTechAircraft] = 2;
    c.productionPoints = 1000;
  }
  void TearDown() override {
    setPresentation(&presentation);
    GameDialogFixture::TearDown();
  }
  void rule(const std::string& name, const std::string& value) { country().rules.setFromText(name, value); }
  cCountry& country() { return *game.countries[0]; }
  cDialogZakupow* open() {
    pushDialog(new cDialogZakupow());
    return topAs<cDialogZakupow>();
  }
  CDXUTListBox* list() const { return static_cast<CDXUTListBox*>(control(cDialogZakupow::kList)); }
  void row(int r) {
    top()->gui().enableNonUserEvents(true);
    list()->selectItem(r, true);
  }
  void tab(int t) {
    top()->gui().enableNonUserEvents(true);
    static_cast<CDXUTTabFrame*>(control(cDialogZakupow::kTabs))->setSelectedTab(t, true);
  }
  SoundPresentation sounds;
};

TEST_F(PurchaseDialog, PricesPerTypeAndLevelAndTheSpecialBuildTime) {
  cDialogZakupow* d = open();
  struct Case {
    const char* what;
    float price, expected;
  };
  const Case cases[] = {
      {"land level 1: 10 x 2", d->landPrice(0, 1), 20.0f},
      {"land level 2: 12 x 2 x 1.1", d->landPrice(3, 2), 26.4f},
      {"land level 5: 18 x 2 x 1.4", d->landPrice(6, 5), 50.4f},
      {"air level 1: 8 x 3", d->airPrice(21, 1), 24.0f},
      {"air level 3: 8 x 3 x 1.4", d->airPrice(22, 3), 33.6f},
      {"battleship", d->navalPrice(41), 100.0f},
      {"battlecruiser: 1.5 x battleship", d->specialPrice(4), 150.0f},
      {"SMP with none bought", d->smpPrice(), 10.0f},
      {"STP with none held", d->stpPrice(), 4.0f},
  };
  for (const Case& c : cases) EXPECT_NEAR(c.price, c.expected, 1e-4f) << c.what;
  EXPECT_EQ(cDialogZakupow::specialNavalBuildTime(country(), 4), 7);  // int(5 x 1.5)
  // Artillery research 3: levels 4 and 5 of the non-armoured rows are not sold.
  EXPECT_EQ(list()->getItem(0)->texts[4], L"33.60");
  EXPECT_EQ(list()->getItem(0)->texts[5], L"-");
  EXPECT_EQ(list()->getItem(4)->texts[6], L"50.40");
  // The types by their names in the game's language (the country's own names
  // are for its new units).
  EXPECT_EQ(list()->getItem(0)->texts[0], unitTypeName(0));
}

TEST_F(PurchaseDialog, CappingLowersTheSelectedLevel) {
  cDialogZakupow* d = open();
  row(4);  // tanks: research 5
  key('5');
  EXPECT_EQ(d->selectedLevel(), 5);
  row(0);  // artillery research 3
  EXPECT_EQ(d->selectedLevel(), 3);
  EXPECT_FALSE(control(cDialogZakupow::kFirstLevel + 3)->getEnabled());
  // A greyed level names the research it waits for, the others what they buy.
  EXPECT_EQ(control(cDialogZakupow::kFirstLevel + 3)->getTooltip(),
            L"purchase_level_needs_country_stats_technology_artillery_4_3");
  EXPECT_EQ(control(cDialogZakupow::kFirstLevel + 2)->getTooltip(), L"purchase_level3_hint");
  row(4);
  EXPECT_EQ(control(cDialogZakupow::kFirstLevel + 4)->getTooltip(), L"purchase_level5_hint");
  row(0);
  key('5');  // a disabled level is not taken
  EXPECT_EQ(d->selectedLevel(), 3);
  EXPECT_NEAR(d->currentPrice(), d->landPrice(0, 3), 1e-4f);
  tab(2);  // the level survives the naval tab with its buttons hidden
  EXPECT_FALSE(control(cDialogZakupow::kFirstLevel)->getVisible());
  tab(0);
  EXPECT_EQ(d->selectedLevel(), 3);
}

TEST_F(PurchaseDialog, NoTechnologySellsNothingOfTheClass) {
  country().techLevel[kTechAircraft] = 0;
  open();
  tab(1);
  EXPECT_EQ(list()->getItem(0)->texts[2], L"-");
  EXPECT_FALSE(control(cDialogZakupow::kBuy)->getEnabled());
  EXPECT_EQ(control(cDialogZakupow::kBuy)->getTooltip(), L"purchase_buy_hint_no_technology");
  for (int i = 0; i < 5; ++i) EXPECT_FALSE(control(cDialogZakupow::kFirstLevel + i)->getEnabled());
}

TEST_F(PurchaseDialog, PriceEqualToPPBuysAndOneLessDisablesTheButton) {
  struct Case {
    double pp;
    bool buys;
  };
  for (const Case& c : {Case{19.0, false}, Case{20.0, true}}) {
    SCOPED_TRACE(c.pp);
    country().productionPoints = c.pp;
    open();  // artillery level 1: 20 PP
    EXPECT_EQ(control(cDialogZakupow::kBuy)->getEnabled(), c.buys);
    expectButtonIsTheTest(control(cDialogZakupow::kBuy),
                          actions::purchase(game, country(), cDialogZakupow::purchaseOf(0, 1),
                                            actions::Actor::kPlayer, actions::Mode::kTest));
    key(13);
    EXPECT_EQ(game.reservePool.size(), c.buys ? 1u : 0u);
    EXPECT_DOUBLE_EQ(country().productionPoints, c.buys ? 0.0 : c.pp);
    clearDialogStack();
  }
}

// A game holding as many land units as a saved game keeps sells no more of
// them: Buy is greyed with the reason, Enter buys nothing and pays nothing;
// an air unit, of a kind with room left, is still sold.
TEST_F(PurchaseDialog, AtTheLandUnitsBoundBuyIsGreyedWithItsReason) {
  for (int n = 0; n < saved_count::kLandUnits.most; ++n) {
    auto* u = new cJednostkaLadowa();
    u->id = n + 1;
    u->setType(unit_type::kInfantryDivision);
    u->countryId = 1;
    u->inReserve = true;
    u->hexX = u->hexY = -1;
    game.reservePool.push_back(u);
  }
  open();  // artillery level 1: 20 PP
  EXPECT_FALSE(control(cDialogZakupow::kBuy)->getEnabled());
  EXPECT_EQ(control(cDialogZakupow::kBuy)->getTooltip(), L"units_at_limit_hint");
  key(13);
  EXPECT_EQ(game.reservePool.size(), static_cast<std::size_t>(saved_count::kLandUnits.most));
  EXPECT_DOUBLE_EQ(country().productionPoints, 1000.0);
  tab(1);
  EXPECT_TRUE(control(cDialogZakupow::kBuy)->getEnabled());
  key(13);
  EXPECT_EQ(game.reservePool.size(), static_cast<std::size_t>(saved_count::kLandUnits.most) + 1);
  EXPECT_EQ(game.reservePool.back()->kind, kUnitKindAir);
}

TEST_F(PurchaseDialog, BuyingAppendsACopyWithANewIdPaysAndPlaysTheSound) {
  game.landUnitIdCounter = 40;
  game.navalUnitIdCounter = 7;
  open();
  row(2);
  click(cDialogZakupow::kBuy);
  click(cDialogZakupow::kBuy);
  ASSERT_EQ(game.reservePool.size(), 2u);
  cJednostka* first = game.reservePool[0];
  EXPECT_EQ(first->type, 2);
  EXPECT_EQ(first->countryId, 1);
  EXPECT_TRUE(first->inReserve);
  EXPECT_EQ(first->availableInTurns, 3);
  EXPECT_EQ(first->supplyLevel, 10);
  EXPECT_NE(first->id, game.reservePool[1]->id);
  EXPECT_GE(first->id, 40);
  EXPECT_NEAR(country().productionPoints, 1000.0 - 40.0, 1e-4);
  const std::vector<std::wstring> played = sounds.played();
  ASSERT_EQ(played.size(), 2u) << ::testing::PrintToString(played);
  EXPECT_EQ(played[0], L"data\\sound\\Buying.wav");

  tab(2);
  row(8);  // special kind 4: a battlecruiser on a battleship hull
  click(cDialogZakupow::kBuy);
  ASSERT_EQ(game.navalReservePool.size(), 1u);
  const cJednostkaMorska* ship = game.navalReservePool[0];
  EXPECT_EQ(ship->type, 41);
  EXPECT_EQ(ship->specialKind, 4);
  EXPECT_EQ(ship->hp, 14);
  EXPECT_EQ(ship->maxHp, 14);
  EXPECT_EQ(ship->availableInTurns, 7);
  EXPECT_GE(ship->id, 7);
}

// A bought unit's name is numbered inside the purchase by the game's
// generator: a game of the same seed buys the same names, whatever the
// screen drew meanwhile.
TEST_F(PurchaseDialog, BoughtNamesReplayWithTheGamesSeed) {
  const auto buy = [&](std::uint32_t seed) {
    std::vector<std::wstring> names;
    vsk::seedRandom(seed);
    open();
    row(2);
    vsk::ScreenRandom().draw();
    click(cDialogZakupow::kBuy);
    tab(2);
    row(1);
    click(cDialogZakupow::kBuy);
    clearDialogStack();
    names.push_back(game.reservePool.back()->name);
    names.push_back(game.navalReservePool.back()->name);
    return names;
  };
  const std::vector<std::wstring> first = buy(3);
  EXPECT_EQ(buy(3), first);
  EXPECT_NE(buy(11), first);
  for (const std::wstring& name : first) {
    const int number = std::stoi(name);
    EXPECT_TRUE(number >= 10 && number <= 99) << vsk::toUtf8(name);
    EXPECT_EQ(name.substr(0, 3), std::to_wstring(number) + L" ") << vsk::toUtf8(name);
  }
}

// A price with a fraction is paid whole: 26.4 PP off 1000.7 leaves 974.3
// (974 in the info panel), where a price rounded down left 974.7 (975).
// A Buy still lit after the points fell (another change while the dialog
// was open) buys nothing and greys with the reason.
TEST_F(PurchaseDialog, AFractionalPriceIsPaidWholeAndAStaleBuyBuysNothing) {
  game.createPanels();
  country().productionPoints = 1000.7;
  open();
  row(3);
  key('2');  // level 2: 12 x 2 x 1.1 = 26.4 PP
  EXPECT_EQ(static_cast<CDXUTEditBox*>(control(cDialogZakupow::kCost))->getText(), L"26.40_pp");
  click(cDialogZakupow::kBuy);
  ASSERT_EQ(game.reservePool.size(), 1u);
  EXPECT_NEAR(country().productionPoints, 974.3, 1e-4);
  EXPECT_EQ(static_cast<CDXUTEditBox*>(control(cDialogZakupow::kAvailable))->getText(), L"974.30_pp");
  sounds.renderPanels(0.02f);
  EXPECT_EQ(static_cast<CDXUTStatic*>(sounds.infoPanel()->gui().getControlById(294))->getText(), L"974.30");

  country().productionPoints = 26.3;  // spent elsewhere; the dialog still shows the lit Buy
  ASSERT_TRUE(control(cDialogZakupow::kBuy)->getEnabled());
  click(cDialogZakupow::kBuy);
  EXPECT_EQ(game.reservePool.size(), 1u);
  EXPECT_DOUBLE_EQ(country().productionPoints, 26.3);
  EXPECT_FALSE(control(cDialogZakupow::kBuy)->getEnabled());
  EXPECT_EQ(control(cDialogZakupow::kBuy)->getTooltip(), L"purchase_buy_hint_not_enough_pp_26.40_26.30");
  EXPECT_EQ(sounds.played().size(), 1u) << "no purchase sound for a refused purchase";
}

// What the player reads: the purchases of this turn under the list, kept
// from one opening to the next and gone in the next turn; a greyed Buy
// names the price and the points in hand; the classes and the points by the
// names the info panel and the unit panel use.
TEST_F(PurchaseDialog, TheTurnsPurchasesAreListedAndAGreyedBuySaysWhy) {
  const EnglishTexts english;
  country().productionPoints = 100;
  const auto bought = [&] { return static_cast<CDXUTStatic*>(control(cDialogZakupow::kBought))->getText(); };
  open();
  EXPECT_EQ(bought(), L"Bought this turn: nothing yet");
  EXPECT_EQ(list()->getItem(2)->texts[0], unitTypeName(2));
  EXPECT_EQ(unitTypeName(2), L"Motorised division");
  EXPECT_EQ(unitTypeName(4), L"Armoured division");
  game.largeUnitsSize = 1;  // as the scenario's "Map/LargeUnitsSize" 2 gives
  EXPECT_EQ(unitTypeName(5), L"Armoured corps");
  click(cDialogZakupow::kBuy);  // infantry, level 1: 20 PP
  click(cDialogZakupow::kBuy);
  tab(3);
  EXPECT_EQ(list()->getItem(0)->texts[0], L"1 strategic move point");
  EXPECT_EQ(list()->getItem(1)->texts[0], L"10 sea transport points");
  EXPECT_EQ(list()->getItem(2)->texts[0], L"1 sea invasion point");
  row(0);
  click(cDialogZakupow::kBuy);  // 10 PP
  const std::wstring both = format("Bought this turn: %s, level 1 (x2), 1 strategic move point", unitTypeName(0));
  EXPECT_EQ(bought(), both);
  EXPECT_EQ(static_cast<CDXUTEditBox*>(control(cDialogZakupow::kAvailable))->getText(), L"50.00 PP");

  tab(2);  // a carrier: 100 PP against 50
  EXPECT_FALSE(control(cDialogZakupow::kBuy)->getEnabled());
  EXPECT_EQ(control(cDialogZakupow::kBuy)->getTooltip(),
            L"Not enough production points: 100.00 PP needed, 50.00 PP available");
  click(cDialogZakupow::kBuy);
  EXPECT_EQ(bought(), both) << "a greyed Buy buys nothing";

  clearDialogStack();
  open();
  EXPECT_EQ(bought(), both) << "kept while the turn lasts";
  clearDialogStack();
  ++game.turnCounter;
  open();
  EXPECT_EQ(bought(), L"Bought this turn: nothing yet");
}

// The purchase charges the price of the lot it buys: each lot of operational
// points raises the next one's, and the cost, the list and the Buy button
// show the next price at once.
TEST_F(PurchaseDialog, OperationalPointsRiseWithEachLotBought) {
  open();
  tab(3);
  row(1);  // STP: 4 with none held
  click(cDialogZakupow::kBuy);
  EXPECT_EQ(country().transportPoints, 10);
  row(0);  // SMP: 10, then 15, then 20
  for (int i = 0; i < 3; ++i) click(cDialogZakupow::kBuy);
  EXPECT_EQ(country().strategicMovePoints, 3);
  EXPECT_NEAR(country().productionPoints, 1000.0 - 4.0 - 45.0, 1e-4);
  EXPECT_EQ(static_cast<CDXUTEditBox*>(control(cDialogZakupow::kCost))->getText(), L"25.00_pp");
  EXPECT_EQ(list()->getItem(0)->texts[1], L"25.00");
  EXPECT_EQ(list()->getItem(1)->texts[1], L"5.00");
  EXPECT_EQ(list()->getSelectedIndex(), 0) << "the row bought stays selected";
}

// Each price rule once, for its buyer: the player pays the level's surcharge;
// the computer chooses a unit at the level of its research (1 at least) for
// the price of its strength alone, and pays that price, kept with its choice
// while it saves up, whatever its research does meanwhile. Ships and points
// cost both the same. The expected figures are the old screens' and the old
// computer's own arithmetic, so that a slip in the shared rule shows.
TEST_F(PurchaseDialog, ThePlayersAndTheComputersPrices) {
  using B = actions::Actor;
  const float landStep = 10.0f, airStep = 20.0f;
  // Research: artillery 3, tanks 5, aircraft 2.
  struct Case {
    const char* what;
    actions::Purchase bought;
    float player, computerChoice;
  };
  const Case cases[] = {
      {"infantry, level 1", {.type = 0, .level = 1}, 10.0f * 2.0f * (1.0f + 0.0f * landStep / 100.0f), 14.0f * 2.0f},
      {"motorised corps, level 2", {.type = 3, .level = 2}, 12.0f * 2.0f * (1.0f + 1.0f * landStep / 100.0f),
       14.0f * 2.0f},
      {"armoured corps, level 5", {.type = 5, .level = 5}, 18.0f * 2.0f * (1.0f + 4.0f * landStep / 100.0f),
       18.0f * 2.0f},
      {"tactical bomber, level 1", {.type = 21, .level = 1}, 8.0f * 3.0f * (1.0f + 0.0f * airStep / 100.0f),
       8.0f * 3.0f},
      {"strategic bomber, level 3", {.type = 22, .level = 3}, 8.0f * 3.0f * (1.0f + 2.0f * airStep / 100.0f),
       8.0f * 3.0f},
      {"battleship", {.type = 41}, 100.0f, 100.0f},
      {"battlecruiser", {.type = 41, .specialKind = 4}, 100.0f * 1.5f, 100.0f},
      {"a battlecruiser on a carrier hull", {.type = 40, .specialKind = 4}, -1.0f, 100.0f},
      {"a level past 5", {.type = 0, .level = 6}, -1.0f, 14.0f * 2.0f},
      {"no such type", {.type = 7, .level = 1}, -1.0f, -1.0f},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(purchase_rules::unitPrice(country(), c.bought, B::kPlayer), c.player) << c.what;
    EXPECT_EQ(purchase_rules::computerChoicePrice(country(), c.bought.type), c.computerChoice) << c.what;
  }
  for (const auto points : {actions::BoughtPoints::kStrategicMove, actions::BoughtPoints::kTransport}) {
    const float price = points == actions::BoughtPoints::kStrategicMove ? 10.0f : 4.0f;
    EXPECT_EQ(purchase_rules::unitPrice(country(), {.points = points}, B::kPlayer), price);
    EXPECT_EQ(purchase_rules::unitPrice(country(), {.points = points}, B::kComputer), price);
  }
  // The computer's choice keeps its price; another type has none for it.
  country().aiData.NewUnitPurchaseData[0] = {3, purchase_rules::computerChoicePrice(country(), 3)};
  country().techLevel[kTechArtillery] = 4;
  EXPECT_EQ(purchase_rules::unitPrice(country(), {.type = 3, .level = 4}, B::kComputer), 28.0f);
  EXPECT_EQ(purchase_rules::unitPrice(country(), {.type = 0, .level = 4}, B::kComputer), -1.0f);
  // The research: the player's share of the investment his progress lacks,
  // the computer's full cost.
  rule("Technology/AircraftsProgressNeeded", "80");
  rule("Technology/AircraftsCostOfInvestment", "50");
  country().techProgress[kTechAircraft] = 20;
  EXPECT_EQ(purchase_rules::researchPrice(country(), kTechAircraft, B::kPlayer), 60.0f * 50.0f / 80.0f);
  EXPECT_EQ(purchase_rules::researchPrice(country(), kTechAircraft, B::kComputer), 50.0f);
}

// Each refusal of the purchase for both buyers. The player meets it on the
// Buy button (its state and hint the test run; its click buys nothing
// refused); the computer calls the same action. The computer's new units
// come at level 1 without research, where the player's wait for it.
TEST_F(PurchaseDialog, EachRefusalForThePlayerAndTheComputer) {
  using R = vsk::Refusal;
  using B = actions::Actor;
  struct Case {
    const char* what;
    int item, level;  // the dialog's item; -1: none the list offers
    actions::Purchase bought;
    void (*set)(cCountry& c);
    R player, computer;
    bool chosen = true;  // the computer chose the type (its price kept with the choice)
  };
  const auto none = [](cCountry&) {};
  const Case cases[] = {
      {"infantry", 0, 1, {.type = 0, .level = 1}, none, R::kNone, R::kNone},
      {"armour without its research", 4, 1, {.type = 4, .level = 1},
       [](cCountry& c) { c.techLevel[kTechTanks] = 0; }, R::kPurchaseNoTechnology, R::kNone},
      {"a level past the research", -1, 0, {.type = 0, .level = 4}, none, R::kPurchaseNoTechnology,
       R::kPurchaseNoTechnology},
      {"a price below nothing", 0, 1, {.type = 0, .level = 1},
       [](cCountry& c) { c.rules.setFromText("CostOfNewStrengthPointForLandUnit/UnitType0", "-2"); },
       R::kPurchaseNoPrice, R::kPurchaseNoPrice},
      {"no item of the list", -1, 0, {.type = 30, .level = 1}, none, R::kPurchaseNoPrice, R::kPurchaseNoPrice},
      {"one point short", 0, 1, {.type = 0, .level = 1}, [](cCountry& c) { c.productionPoints = 19.99; },
       R::kPurchaseNotEnoughPoints, R::kPurchaseNotEnoughPoints},
      {"a battleship", 11, 1, {.type = 41}, none, R::kNone, R::kNone},
      {"a point short of a ship", 11, 1, {.type = 41}, [](cCountry& c) { c.productionPoints = 99.0; },
       R::kPurchaseNotEnoughPoints, R::kPurchaseNotEnoughPoints},
      {"a strategic move point", cDialogZakupow::kItemSMP, 1, {.points = actions::BoughtPoints::kStrategicMove}, none,
       R::kNone, R::kNone},
      {"a unit the computer has not chosen", 0, 1, {.type = 0, .level = 1}, none, R::kNone, R::kPurchaseNoPrice, false},
  };
  for (const Case& c : cases) {
    for (const B who : {B::kPlayer, B::kComputer}) {
      SCOPED_TRACE(std::string(c.what) + (who == B::kPlayer ? ", the player" : ", the computer"));
      country().productionPoints = 1000;
      country().techLevel[kTechTanks] = 5;
      rule("CostOfNewStrengthPointForLandUnit/UnitType0", "2");
      c.set(country());
      const actions::Purchase& b = c.bought;
      if (b.type >= 0)
        country().aiData.NewUnitPurchaseData[b.type <= 6 ? 0 : b.type < 40 ? 1 : 2] = {
            c.chosen ? b.type : 99, purchase_rules::computerChoicePrice(country(), b.type)};
      const double before = country().productionPoints;
      const std::size_t pool = game.reservePool.size() + game.navalReservePool.size();
      const int ids = game.landUnitIdCounter + game.airUnitIdCounter + game.navalUnitIdCounter;
      const actions::Result test =
          actions::purchase(game, country(), c.bought, who, actions::Mode::kTest);
      EXPECT_EQ(test.reason, who == B::kPlayer ? c.player : c.computer);
      if (who == B::kPlayer && c.item >= 0) {
        open();
        tab(c.item <= 6 ? 0 : c.item <= 9 ? 1 : c.item <= 13 || c.item >= cDialogZakupow::kFirstSpecial ? 2 : 3);
        row(c.item <= 6 ? c.item : c.item <= 9 ? c.item - 7 : c.item <= 13 ? c.item - 10 : c.item - 14);
        ASSERT_EQ(topAs<cDialogZakupow>()->selectedItem(), c.item);
        expectButtonIsTheTest(control(cDialogZakupow::kBuy), test);
        click(cDialogZakupow::kBuy);
      } else {
        EXPECT_EQ(actions::purchase(game, country(), c.bought, who).reason, test.reason);
      }
      EXPECT_DOUBLE_EQ(country().productionPoints, test ? before - test.cost : before);
      const bool unit = test && c.bought.type >= 0;
      EXPECT_EQ(game.reservePool.size() + game.navalReservePool.size(), pool + (unit ? 1u : 0u));
      EXPECT_EQ(game.landUnitIdCounter + game.airUnitIdCounter + game.navalUnitIdCounter, ids + (unit ? 1 : 0))
          << "an ID is taken by a unit bought alone";
      clearDialogStack();
    }
  }
}

// The dialog's previews take no ID: opening it and looking through every
// tab, row and level leaves the game's counters as they were; the unit
// bought takes the next ID of its kind.
TEST_F(PurchaseDialog, BrowsingTakesNoIdTheUnitBoughtTakesTheNext) {
  game.landUnitIdCounter = 40;
  game.airUnitIdCounter = 9;
  game.navalUnitIdCounter = 7;
  game.fleetIdCounter = 3;
  const auto counters = [&] {
    return std::vector<int>{game.landUnitIdCounter, game.airUnitIdCounter, game.navalUnitIdCounter,
                            game.fleetIdCounter};
  };
  open();
  for (int t : {0, 1, 2, 3, 2, 1, 0}) {
    tab(t);
    for (int r = 0; r < list()->getSize(); ++r) {
      row(r);
      for (unsigned level = '1'; level <= '5'; ++level) key(level);
    }
  }
  step();
  clearDialogStack();
  open();
  EXPECT_EQ(counters(), (std::vector<int>{40, 9, 7, 3}));
  row(0);
  click(cDialogZakupow::kBuy);
  tab(1);
  click(cDialogZakupow::kBuy);
  tab(2);
  click(cDialogZakupow::kBuy);
  ASSERT_EQ(game.reservePool.size(), 2u);
  EXPECT_EQ(game.reservePool[0]->id, 40);
  EXPECT_EQ(game.reservePool[1]->id, 9);
  ASSERT_EQ(game.navalReservePool.size(), 1u);
  EXPECT_EQ(game.navalReservePool[0]->id, 7);
  EXPECT_EQ(counters(), (std::vector<int>{41, 10, 8, 3}));
}

TEST_F(PurchaseDialog, OpeningTakesLittleTime) {
  const auto start = std::chrono::steady_clock::now();
  open();
  const double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
  std::fprintf(stderr, "purchase dialog opening: %.2f ms\n", ms);
  EXPECT_LT(ms, 10.0 * 5);  // generous under the sanitizers; the release figure goes to the note
}

}  // namespace
