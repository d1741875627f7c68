// A country's turn jobs: production, upkeep, army size, research and bombs,
// the doctrine, amphibious points, surrender, joining an alliance and the
// convoys to cities cut off overland.
#include <gtest/gtest.h>

#include <chrono>
#include <climits>
#include <string>
#include <vector>

#include "core/fatal.h"
#include "core/format.h"
#include "core/log.h"
#include "core/services.h"
#include "core/text.h"
#include "framework/random.h"
#include "platform/presentation.h"
#include "support/english_texts.h"
#include "support/world_picture.h"
#include "units/convoy.h"
#include "world/country/rule_slots.h"
#include "world/country/units_to_supply.h"
#include "world/sea_graph.h"
#include "world/strategic_moves.h"

namespace {

using vsk::test::CountrySpec;
using vsk::test::WorldPicture;

std::vector<std::wstring>& logged() {
  static std::vector<std::wstring> lines;
  return lines;
}
struct LogLines {
  LogLines() {
    vsk::startCoreServices();  // before the sink: starting the log takes the sink back
    logged().clear();
    vsk::setLogSink([](std::wstring_view line) { logged().emplace_back(line); });
  }
  ~LogLines() { vsk::setLogSink(nullptr); }
  int count(std::wstring_view text) const {
    int n = 0;
    for (const auto& l : logged()) n += l.find(text) != std::wstring::npos;
    return n;
  }
};

// Every draw of randomInt(a, b) gives the scripted value.
class JobDice : public vsk::DrawSource {
 public:
  JobDice(std::vector<int> values, int sides) : values_(std::move(values)), sides_(sides) { vsk::setDrawSource(this); }
  ~JobDice() override { vsk::setDrawSource(nullptr); }
  int nextDraw() override {
    if (next_ >= values_.size()) throw std::runtime_error("more dice rolled than scripted");
    return static_cast<int>((static_cast<long long>(values_[next_++] - 1) * 32768 + sides_ - 1) / sides_);
  }
  std::size_t used() const { return next_; }

 private:
  std::vector<int> values_;
  int sides_;
  std::size_t next_ = 0;
};

class RecordingPresentation : public vsk::Presentation {
 public:
  RecordingPresentation() { vsk::setPresentation(this); }
  ~RecordingPresentation() override { vsk::setPresentation(nullptr); }
  void refreshResources() override { ++refreshes; }
  void showTextDialog(std::wstring_view text, std::wstring_view title, int layout) override {
    dialogs.push_back(vsk::format("%d [%s] %s", layout, title, text));
  }
  int refreshes = 0;
  std::vector<std::wstring> dialogs;
};

void setInt(cCountry& c, const std::string& key, int v) { c.rules.setIntAt(ruleSlotByName(key), v); }
void setFloat(cCountry& c, const std::string& key, float v) { c.rules.setFloatAt(ruleSlotByName(key), v); }

// A land unit whose strength value is set directly.
class ValuedLandUnit : public vsk::test::PictureLandUnit {
 public:
  using PictureLandUnit::PictureLandUnit;
  float getStrengthValue() override { return strengthValue; }
  float strengthValue = 0;
};

ValuedLandUnit* addValuedLand(WorldPicture& w, int country, float value, bool queued = false) {
  auto* u = new ValuedLandUnit(w);
  u->setType(unit_type::kInfantryDivision);
  u->countryId = country;
  u->strengthValue = value;
  if (queued)
    w.reservePool.push_back(u);
  else
    w.landUnits.push_back(u);
  return u;
}

// --- production -------------------------------------------------------------------

TEST(CountryJobsProduction, AnnexedCitySharesFollowTheLosses) {
  const vsk::test::EnglishTexts english;
  // 1 annexed 3's city; 1 dealt 60% of 3's casualties, its ally 2 dealt 40%.
  WorldPicture w({{.alliance = 4}, {.alliance = 1}, {.alliance = 2}}, "p1 p2");
  w.hex(0, 0).originalOwner = 3;
  w.hex(1, 0).originalOwner = 3;
  w.addCity(0, 0, cCity::kNormal, 0, 10.0f);
  w.addCity(1, 0, cCity::kNormal, 0, 0.0f);
  w.relations.addLosses(1, 3, 60.0f);
  w.relations.addLosses(2, 3, 40.0f);
  w.relations.computeLossShares();
  for (int id : {1, 2}) {
    cCountry& c = w.country(id);
    setFloat(c, "ProductionPointsModifiers/PPFromOccupiedCity", 0.3f);
    setFloat(c, "ProductionPointsModifiers/PPFromAnnexedCity", 0.5f);
    setFloat(c, "ProductionPointsModifiers/PPDistributedFromAnnexedCity", 0.2f);
    c.warEconomy = 100.0f;
  }
  RecordingPresentation screen;
  sReportTexts annexer, ally;
  const std::wstring tip = w.country(1).collectProductionIncome(annexer);
  w.country(2).collectProductionIncome(ally);
  EXPECT_EQ(tip, annexer.text);
  EXPECT_EQ(annexer.text,
            L"Resources: 0.00 PP\nOwn cities: 0.00 PP\nOccupied cities: 0.00 PP\nAnnexed cities: 5.00 PP\n"
            L"Share from annexed cities: 1.20 PP\n\nTotal production: 6.20 PP\n\n\nModifiers:\nCivil Order: 100.0%\n"
            L"War Economy: 100.0%\nDifficulty level: 100.0%\n\nTotal modifier: 100.0%\n\n\nCollected: 6.20 PP");
  EXPECT_NEAR(w.country(1).productionPoints, 6.2, 1e-5);
  EXPECT_NEAR(w.country(2).productionPoints, 0.8, 1e-5);
  EXPECT_EQ(screen.refreshes, 2);
}

TEST(CountryJobsProduction, CityCategoriesAndACityWithoutFirstOwner) {
  const vsk::test::EnglishTexts english;
  // Row: own city, occupied city (owner 2), resources, a city whose original
  // owner is 0 (booked as own, no loss-share lookup with ID 0), an enemy's.
  WorldPicture w({{.alliance = 4}, {.alliance = 2}}, "p1 p1/2 p1 p1 p2");
  w.hex(3, 0).originalOwner = 0;
  const float pp[5] = {4, 10, 3, 7, 50};
  const int types[5] = {cCity::kNormal, cCity::kNormal, cCity::kResources, cCity::kSupply, cCity::kSupply};
  for (int x = 0; x < 5; ++x) w.addCity(x, 0, types[x], 0, pp[x]);
  w.relations.computeLossShares();
  cCountry& c = w.country(1);
  setFloat(c, "ProductionPointsModifiers/PPFromOccupiedCity", 0.5f);
  setFloat(c, "ProductionPointsModifiers/PPFromAnnexedCity", 0.5f);
  setFloat(c, "ProductionPointsModifiers/PPDistributedFromAnnexedCity", 0.2f);
  c.warEconomy = 50.0f;
  c.socialUnrest = 20.0f;
  sReportTexts r;
  c.collectProductionIncome(r);
  EXPECT_EQ(r.title, L"Production");
  EXPECT_NE(r.text.find(L"Resources: 3.00 PP\nOwn cities: 11.00 PP\nOccupied cities: 5.00 PP\n"), std::wstring::npos);
  EXPECT_NE(r.text.find(L"Civil Order: 80.0%\nWar Economy: 50.0%"), std::wstring::npos);
  EXPECT_NEAR(c.productionPoints, 19.0 * 0.4, 1e-4);
}

TEST(CountryJobsProduction, DifficultyFactorsOfHumanAndComputer) {
  const vsk::test::EnglishTexts english;
  struct Case {
    bool human;
    int difficulty;
    double collected;
  };
  const Case cases[] = {{true, 0, 50}, {true, 1, 75}, {true, 2, 100}, {true, 3, 150},
                        {true, 4, 200}, {true, 7, 100}, {false, 0, 100}, {false, 4, 100}};
  for (const Case& k : cases) {
    WorldPicture w({{.alliance = 4}}, "p1");
    w.addCity(0, 0, cCity::kSupply, 0, 100.0f);
    w.relations.computeLossShares();
    cCountry& c = w.country(1);
    c.humanControlled = k.human;
    c.difficulty = k.difficulty;
    c.warEconomy = 100.0f;
    sReportTexts r;
    c.collectProductionIncome(r);
    EXPECT_NEAR(c.productionPoints, k.collected, 1e-4) << k.human << " " << k.difficulty;
  }
}

// --- upkeep and army size ----------------------------------------------------------

// The army modifier is the per cent each size level adds to land upkeep: with
// the bundled 8, a country one level up pays 8 per cent more, not nine times
// as much (which sank the large armies' points within a few impulses).
TEST(CountryJobsUpkeep, ArmyFactorOnlyForLandUnitsAndTheReport) {
  const vsk::test::EnglishTexts english;
  struct Case {
    float modifierPercent;
    int level;
    double landFactor;
  };
  for (const Case& k : {Case{25.0f, 0, 1.0}, Case{25.0f, 2, 1.5}, Case{8.0f, 1, 1.08}, Case{8.0f, 5, 1.4}}) {
    const int level = k.level;
    WorldPicture w({{.alliance = 4}, {.alliance = 2}}, "p1");
    cCountry& c = w.country(1);
    setFloat(c, "UpkeepCost/UpkeepPerOneStrengthPoint", 0.5f);
    setFloat(c, "UpkeepCost/UpkeepCostModifierForArmy", k.modifierPercent);
    for (int i = 0; i < 5; ++i) c.rules.setIntAt(ruleSlotByName("UpkeepCost/MaximumSupportedSizeOfArmy") + i, 1000 * (i + 1) + 50);
    c.armySizeLevel = level;
    c.armySize = 1201;
    c.unitUpkeepModifier = 1.0f;
    c.productionPoints = 100.0;
    addValuedLand(w, 1, 10.0f);
    addValuedLand(w, 1, 6.0f, true);   // queued: pays too
    addValuedLand(w, 2, 50.0f);        // another country's
    w.addAirUnit(1, -1, -1)->strength = 4;
    RecordingPresentation screen;
    sReportTexts r;
    c.payUnitUpkeep(&r);
    const double land = 16 * 0.5 * k.landFactor;
    const double air = 4 * 0.5;
    EXPECT_NEAR(c.productionPoints, 100.0 - land - air, 1e-5) << level;
    EXPECT_EQ(screen.refreshes, 3);
    EXPECT_EQ(r.title, L"Unit upkeep summary for C1");
    const std::wstring expected =
        vsk::format("Total combat value of the units: 20.00\nTotal upkeep: %.2f\nPP after upkeep subtraction: %.2f\n"
                    "Current PP: %.2f\n\nCurrent army size: 13\nCurrent army size level: %d\n"
                    "Army size of level 1: 10\nArmy size of level 2: 20\nArmy size of level 3: 30\n"
                    "Army size of level 4: 40\nArmy size of level 5: 50",
                    land + air, 100.0 - land - air, 100.0 - land - air, level);
    EXPECT_EQ(r.text, expected);
    c.payUnitUpkeep(nullptr);  // no report wanted: charges all the same
    EXPECT_NEAR(c.productionPoints, 100.0 - 2 * (land + air), 1e-5);
  }
}

TEST(CountryJobsUpkeep, ArmySizeLevelsAtAndAboveEachThreshold) {
  const vsk::test::EnglishTexts english;
  WorldPicture w({{.alliance = 4}}, "p1");
  cCountry& c = w.country(1);
  const int first = ruleSlotByName("UpkeepCost/MaximumSupportedSizeOfArmy");
  for (int i = 0; i < 5; ++i) c.rules.setIntAt(first + i, 100 * (i + 1));
  for (int t = 0; t <= 6; ++t) setInt(c, "UpkeepCost/UpkeepValueUnitType" + std::to_string(t), t == 0 ? 1 : 2);
  auto* infantry = w.addLandUnit(1, -1, -1, unit_type::kInfantryDivision);
  auto* harbour = w.addLandUnit(1, -1, -1, unit_type::kMulberry);  // no weight of its own: adds nothing
  harbour->strength = 100;
  for (int level = 0; level <= 4; ++level) {
    infantry->strength = 100 * (level + 1);
    c.updateArmySize();
    EXPECT_EQ(c.armySize, 100 * (level + 1));
    EXPECT_EQ(c.armySizeLevel, level) << "at threshold " << level + 1;
    ++infantry->strength;
    c.updateArmySize();
    EXPECT_EQ(c.armySizeLevel, level + 1) << "just above threshold " << level + 1;
  }
  infantry->strength = INT_MAX;
  infantry->setType(unit_type::kArmouredDivision);
  c.updateArmySize();
  EXPECT_EQ(c.armySize, INT_MAX) << "the sum saturates";
}

// --- research ------------------------------------------------------------------------

class CountryJobsResearch : public ::testing::Test {
 protected:
  CountryJobsResearch() : w({{.alliance = 4, .name = L"Ruritania"}}, "p1") {
    cCountry& c = w.country(1);
    for (const char* area : {"Infantry", "Tanks", "Aircrafts", "Subs", "Naval", "Nuclear"}) {
      setInt(c, std::string("Technology/") + area + "ProgressNeeded", 20);
      setInt(c, std::string("Technology/") + area + "MaxLevel", 5);
    }
    setFloat(c, "Nuke/NukesPerMonth", 0.25f);
    for (int& i : c.techInvestment) i = 0;
    c.techInvestment[kTechDoctrine] = c.techProgress[kTechDoctrine] = -1;
  }
  cCountry& country() { return w.country(1); }
  const vsk::test::EnglishTexts english;
  WorldPicture w;
};

TEST_F(CountryJobsResearch, LevelUpEstimateMaximumAndNoInvestment) {
  cCountry& c = country();
  c.techInvestment[kTechArtillery] = 2;  // 7 + 6 = 13: below 20
  c.techProgress[kTechArtillery] = 0;
  c.techInvestment[kTechTanks] = 3;  // 15 + 5 = 20 exactly: level up
  c.techProgress[kTechTanks] = 15;
  c.techLevel[kTechTanks] = 2;
  c.techInvestment[kTechAircraft] = 1;  // at the maximum level: no roll
  c.techLevel[kTechAircraft] = 5;
  c.techInvestment[kTechSubmarines] = -4;  // a damaged save: counts as none
  JobDice dice({3, 4, 2, 1, 2}, 6);
  sReportTexts r;
  const std::wstring text = c.doMonthlyResearch(r);
  EXPECT_EQ(dice.used(), 5u);
  EXPECT_EQ(r.title, L"Monthly research report for Ruritania");
  EXPECT_EQ(text, r.text);
  // Artillery: (20 - 7) / (2 x 3.5) = 1.86 -> 2 months.
  EXPECT_EQ(text,
            L"\nArtillery: progress increased from 0 to 7. Estimated completion time: 2 months."
            L"\nTanks: level 3 reached!\nAircraft: maximum level reached.\nSubmarines: no investments."
            L"\nWarships: no investments.\nNuclear weapons: no investments.");
  EXPECT_EQ(c.techLevel[kTechTanks], 3);
  EXPECT_EQ(c.techInvestment[kTechTanks], 0);
  EXPECT_EQ(c.techProgress[kTechTanks], 0);
  EXPECT_EQ(c.techProgress[kTechArtillery], 7);
  EXPECT_EQ(c.techProgress[kTechSubmarines], 0);
}

TEST_F(CountryJobsResearch, BombsAtTheMaximumNuclearLevel) {
  cCountry& c = country();
  c.techLevel[kTechNuclear] = 5;
  sReportTexts r;
  for (int month = 1; month <= 3; ++month) c.doMonthlyResearch(r);
  EXPECT_EQ(c.nuclearBombs, 0);
  EXPECT_EQ(r.text.find(L"acquires"), std::wstring::npos);
  c.doMonthlyResearch(r);
  EXPECT_EQ(c.nuclearBombs, 1) << "the fourth month";
  EXPECT_NE(r.text.find(L"Nuclear weapons: Ruritania acquires a new nuclear bomb."), std::wstring::npos);
  EXPECT_EQ(c.nuclearBombProgress, 0.0f);

  setFloat(c, "Nuke/NukesPerMonth", 2.5f);
  c.doMonthlyResearch(r);
  EXPECT_EQ(c.nuclearBombs, 3) << "two a month";
  // Reaching the last level by research produces at once.
  c.techLevel[kTechNuclear] = 4;
  c.techInvestment[kTechNuclear] = 1;
  c.techProgress[kTechNuclear] = 19;
  JobDice dice({6}, 6);
  c.doMonthlyResearch(r);
  EXPECT_EQ(c.techLevel[kTechNuclear], 5);
  EXPECT_EQ(c.nuclearBombs, 5);
}

// A month rolls at most three dice a track, the most an investment holds,
// whatever put more there (a countries file's 2147483647 reads as 3): six
// tracks at the top of an int end the month at once, with the estimate of
// three dice.
TEST_F(CountryJobsResearch, AMonthRollsAtMostThreeDiceATrack) {
  cCountry& c = country();
  for (int t : {kTechArtillery, kTechTanks, kTechAircraft, kTechSubmarines, kTechNavy, kTechNuclear})
    c.techInvestment[t] = INT_MAX;
  JobDice dice(std::vector<int>(18, 1), 6);  // one more die throws
  sReportTexts r;
  const auto start = std::chrono::steady_clock::now();
  const std::wstring text = c.doMonthlyResearch(r);
  EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(1));
  EXPECT_EQ(dice.used(), 18u);
  EXPECT_EQ(c.techProgress[kTechArtillery], 3);
  // (20 - 3) / (3 x 3.5) = 1.62 -> 2 months.
  EXPECT_NE(text.find(L"Artillery: progress increased from 0 to 3. Estimated completion time: 2 months."),
            std::wstring::npos)
      << vsk::toUtf8(text);
}

// --- doctrine, amphibious points ---------------------------------------------------------

TEST(CountryJobsDoctrine, CountersRaiseLevelsAndTellOnlyAHuman) {
  const vsk::test::EnglishTexts english;
  for (bool human : {false, true}) {
    WorldPicture w({{.alliance = 4, .name = L"Ruritania"}}, "p1");
    cCountry& c = w.country(1);
    c.humanControlled = human;
    const int months[5] = {3, 5, 8, 12, 20};
    std::copy(std::begin(months), std::end(months), c.monthsToDoctrineLevel);
    RecordingPresentation screen;
    std::vector<int> levels;
    for (int call = 1; call <= 20; ++call) {
      c.advanceLandDoctrine();
      levels.push_back(c.techLevel[kTechDoctrine]);
    }
    EXPECT_EQ(levels[1], 0);
    EXPECT_EQ(levels[2], 1) << "third call";
    EXPECT_EQ(levels[18], 4);
    EXPECT_EQ(levels[19], 5) << "twentieth call";
    if (human) {
      ASSERT_EQ(screen.dialogs.size(), 5u);
      EXPECT_EQ(screen.dialogs[0],
                L"684 [New doctrine level!] Ruritania reached level 1 of land warfare doctrine. All land units will "
                L"now have higher effectiveness.");
    } else {
      EXPECT_TRUE(screen.dialogs.empty());
    }
  }
}

TEST(CountryJobsDoctrine, LevelsFromADamagedSaveRaiseNothing) {
  const vsk::test::EnglishTexts english;
  WorldPicture w({{.alliance = 4}}, "p1");
  cCountry& c = w.country(1);
  c.monthsToDoctrineLevel[0] = INT_MIN;
  for (int level : {-3, 5, 9}) {
    c.techLevel[kTechDoctrine] = level;
    c.advanceLandDoctrine();
    EXPECT_EQ(c.techLevel[kTechDoctrine], level);
  }
}

TEST(CountryJobsAmphibious, CarriedLandUnitsOfKnownTypes) {
  const vsk::test::EnglishTexts english;
  WorldPicture w({{.alliance = 4}, {.alliance = 2}}, "p1");
  cCountry& c = w.country(1);
  for (int t = 0; t <= 6; ++t) setInt(c, "AmphibiousInvasionCost/UnitType" + std::to_string(t), 10 + t);
  const auto carry = [&](int country, int shipType, int unitType) {
    cJednostkaMorska* ship = w.addNavalUnit(country, shipType);
    auto* u = w.addLandUnit(country, -1, -1, unitType);
    w.landUnits.remove(u);
    w.landUnitsOnAmphibiousShips.push_back(u);
    ship->carriedUnit = u;
  };
  carry(1, unit_type::kAmphibiousShip, 2);
  carry(1, unit_type::kAmphibiousShip, unit_type::kMulberry);  // no cost of its own
  carry(1, unit_type::kCargoShip, 0);                          // not an amphibious ship
  carry(2, unit_type::kAmphibiousShip, 0);                     // another country's
  w.addNavalUnit(1, unit_type::kAmphibiousShip);               // empty
  c.amphibiousPointsTotal = 5;
  c.addAmphibiousPointsInUse();
  EXPECT_EQ(c.amphibiousPointsTotal, 17);
}

// --- surrender ------------------------------------------------------------------------

// Records the order of the surrender's removal steps.
class SurrenderWorld : public WorldPicture {
 public:
  using WorldPicture::WorldPicture;
  bool killOneLandUnitOfCountry(int id) override { return record("land", WorldPicture::killOneLandUnitOfCountry(id)); }
  bool killOneCarriedUnitOfCountry(int id) override {
    return record("cargo", WorldPicture::killOneCarriedUnitOfCountry(id));
  }
  bool killOneCarriedUnitOfCountry2(int id) override {
    return record("amphibious", WorldPicture::killOneCarriedUnitOfCountry2(id));
  }
  bool killOneAirUnitOfCountry(int id) override { return record("air", WorldPicture::killOneAirUnitOfCountry(id)); }
  bool killOneNavalUnitOfCountry(int id) override {
    return record("naval", WorldPicture::killOneNavalUnitOfCountry(id));
  }
  void removeQueuedLandAirUnitsOfCountry(int) override { steps.push_back("queue"); }
  void removeQueuedNavalUnitsOfCountry(int) override { steps.push_back("naval queue"); }
  void detachCommandersOfCountry(int) override { steps.push_back("commanders"); }
  void markCitiesOfOriginalOwner(int) override { steps.push_back("cities"); }
  cConvoysManager* getConvoysManager() override { return &convoys; }
  void removeConvoysOfCountry(int id) override { convoys.removeAllConvoys(id); }

  bool record(const char* step, bool killed) {
    if (killed) steps.push_back(step);
    return killed;
  }
  std::vector<std::string> steps;
  cConvoysManager convoys;
};

TEST(CountryJobsSurrender, NoCasualtiesSplitsEquallyAndRemovesInOrder) {
  const vsk::test::EnglishTexts english;
  // 3 surrenders; 2 and 4 are at war with it, 5 was but is out of the game.
  SurrenderWorld w({{.alliance = 4}, {.alliance = 5, .name = L"Beta"}, {.alliance = 1, .name = L"Gamma"},
                    {.alliance = 2, .name = L"Delta"}, {.alliance = 2, .active = false}},
                   "p3 p3 p2 p4");
  w.war(2, 3);
  w.war(3, 4);
  w.war(3, 5);
  w.relations.addLosses(5, 3, 30.0f);  // dealt by a country now out of the game: not counted
  w.addLandUnit(3, 0, 0);
  w.addAirUnit(3, 1, 0);
  cJednostkaMorska* ship = w.addNavalUnit(3, unit_type::kCargoShip);
  auto* cargo = w.addLandUnit(3, -1, -1);
  w.landUnits.remove(cargo);
  w.landUnitsOnCargoShips.push_back(cargo);
  ship->carriedUnit = cargo;
  cargo->transporter = ship;
  w.addNavalUnit(3);
  cCity port;
  port.type = cCity::kPort;
  cCity other;
  other.type = cCity::kPort;
  w.convoys.setCountryCount(5);
  w.convoys.addSupplyConvoy(&port, &other, 3);
  LogLines log;
  sReportTexts r;
  w.country(3).surrender(r);
  EXPECT_EQ(r.title, L"Gamma surrenders to Beta");
  EXPECT_EQ(r.text, L"Distribution of effort in the victory over Gamma:\nBeta: 50.00%\nDelta: 50.00%");
  EXPECT_EQ(w.relations.getLosses(2, 3), 1.0f);
  EXPECT_EQ(w.relations.getLosses(4, 3), 1.0f);
  EXPECT_EQ(w.relations.getLosses(5, 3), 30.0f);
  // The cargo ship goes down with its cargo; the other ship with the navy.
  const std::vector<std::string> order = {"land",  "cargo",       "air",   "queue", "commanders",
                                          "naval", "naval queue", "cities"};
  EXPECT_EQ(w.steps, order);
  EXPECT_FALSE(w.convoys.hasConvoyTo(&other, 3));
  EXPECT_FALSE(w.country(3).isActive);
  EXPECT_FALSE(w.country(3).isAtWarWithAnyone());
  for (int x = 0; x < 2; ++x) {
    EXPECT_EQ(w.hex(x, 0).controller, 2) << "the winner annexes";
    EXPECT_EQ(w.hex(x, 0).owner, 2);
  }
}

TEST(CountryJobsSurrender, LargestShareWinsTiesByIdAndNobodyToSurrenderTo) {
  const vsk::test::EnglishTexts english;
  WorldPicture w({{.alliance = 0}, {.alliance = 5}, {.alliance = 4}, {.alliance = 2}}, "p1 p1");
  w.war(1, 2);
  w.war(1, 3);
  w.war(1, 4);
  w.relations.addLosses(2, 1, 10.0f);
  w.relations.addLosses(3, 1, 30.0f);
  w.relations.addLosses(4, 1, 10.0f);
  sReportTexts r;
  w.country(1).surrender(r);
  EXPECT_EQ(r.title, L"C1 surrenders to C3");
  EXPECT_EQ(r.text, L"Distribution of effort in the victory over C1:\nC3: 60.00%\nC2: 20.00%\nC4: 20.00%");

  WorldPicture alone({{.alliance = 0}, {.alliance = 0}}, "p1");
  LogLines log;
  sReportTexts none;
  alone.country(1).surrender(none);
  EXPECT_TRUE(alone.country(1).isActive) << "no enemy: nothing happens";
  EXPECT_TRUE(none.title.empty());
  EXPECT_EQ(log.count(L"cannot surrender"), 1);
}

// --- alliances --------------------------------------------------------------------------

TEST(CountryJobsAlliance, JoiningSpreadsWarsBothWays) {
  const vsk::test::EnglishTexts english;
  // 1 leads the Allies, 2 is a member; 3 joins. 1 is at war with 4 and 5;
  // 3 is at war with 6.
  WorldPicture w({{.alliance = 4, .name = L"Lead"}, {.alliance = 1, .name = L"Member"}, {.name = L"Joiner"},
                  {.name = L"E4"}, {.name = L"E5"}, {.name = L"E6"}},
                 "p1");
  w.war(1, 4);
  w.war(1, 5);
  w.war(3, 6);
  LogLines log;
  EXPECT_TRUE(w.country(3).joinAlliance(1));
  EXPECT_EQ(w.country(3).alliance, 1);
  EXPECT_EQ(w.country(3).allianceEntry, 100);
  for (int m : {1, 2, 3}) {
    EXPECT_TRUE(w.relations.isAtWar(m, 6) && w.relations.isAtWar(6, m)) << m;
  }
  for (int x : {4, 5}) EXPECT_TRUE(w.relations.isAtWar(3, x) && w.relations.isAtWar(x, 3)) << x;
  EXPECT_FALSE(w.relations.isAtWar(2, 4)) << "a member does not take over the leader's wars";
  EXPECT_EQ(log.count(L"Joiner is joining alliance 1"), 1);
  EXPECT_EQ(log.count(L"own war Joiner-E6 causes war Lead-E6"), 1);
  EXPECT_EQ(log.count(L"own war Joiner-E6 causes war Member-E6"), 1);
  EXPECT_EQ(log.count(L"leader's war Lead-E4 causes war Joiner-E4"), 1);
  EXPECT_EQ(log.count(L"leader's war Lead-E5 causes war Joiner-E5"), 1);
  for (int k = 1; k <= 6; ++k) EXPECT_FALSE(w.relations.cell(k, k).atWar);
}

TEST(CountryJobsAlliance, NoLeaderOrNoSuchAllianceChangesNothing) {
  const vsk::test::EnglishTexts english;
  WorldPicture w({{.alliance = 2}, {.alliance = 0, .name = L"Joiner"}}, "p1");
  cCountry& c = w.country(2);
  c.allianceEntry = 40;
  LogLines log;
  EXPECT_FALSE(c.joinAlliance(2));
  EXPECT_EQ(c.alliance, 0);
  EXPECT_EQ(c.allianceEntry, 100);
  EXPECT_EQ(log.count(L"Cannot find the leader of alliance 5 while trying to add Joiner to that alliance"), 1);
  c.allianceEntry = 40;
  for (int bad : {0, 4, 7, -1}) EXPECT_FALSE(c.joinAlliance(bad));
  EXPECT_EQ(c.alliance, 0);
  EXPECT_EQ(c.allianceEntry, 40);
  // The only leader asked to join its own alliance stays its leader.
  c.alliance = 5;
  EXPECT_FALSE(c.joinAlliance(2));
  EXPECT_EQ(c.alliance, 5);
}

// --- convoys to isolated cities ------------------------------------------------------------

// Country 1 (Allies leader) holds a supply city S and port A joined by rail,
// a second rail-joined port B, and two cut-off port cities I and J in groups
// of their own. Sea: A - z1 - z2 - I, B - z2, A - z3, B - z3, z3 - J. So B
// reaches I in fewer nodes than A, and both reach J in three.
class ConvoyWorld : public WorldPicture {
 public:
  ConvoyWorld() : WorldPicture({{.alliance = 4}, {.alliance = 2}}, "p1 p1 p1 p1 p1 p1") {
    S = addCity(0, 0, cCity::kSupply);
    A = addCity(1, 0, cCity::kPort);
    B = addCity(2, 0, cCity::kPort);
    I = addCity(3, 0, cCity::kPort);
    J = addCity(4, 0, cCity::kPort);
    const auto port = [&](const cCity* c) {
      sWezelGrafuMorz n;
      n.kind = sWezelGrafuMorz::kPort;
      n.mainX = c->x;
      n.mainY = c->y;
      return graph.addNode(n).id;
    };
    const auto zone = [&] {
      sWezelGrafuMorz n;
      n.kind = sWezelGrafuMorz::kSeaZone;
      n.mainX = n.mainY = 50;
      return graph.addNode(n).id;
    };
    const int a = port(A), b = port(B), i = port(I), j = port(J);
    const int z1 = zone(), z2 = zone(), z3 = zone();
    for (auto [p, q] : {std::pair{a, z1}, {z1, z2}, {z2, i}, {b, z2}, {a, z3}, {b, z3}, {z3, j}}) {
      graph.addEdge(p, {q, -1, -1});
      graph.addEdge(q, {p, -1, -1});
    }
    graph.setMap(&map);
    seaGraph = &graph;
    moves.init();
    moves.setRailTopography(1, {{{S, A, B}}, {{I}}, {{J}}});
    convoys.setCountryCount(2);
    corps = addLandUnit(1, 5, 0);  // over country 1's land every city reaches it
  }
  cStrategicMovesManager* getStrategicMoves() override { return &moves; }
  cConvoysManager* getConvoysManager() override { return &convoys; }

  cSeaGraph graph;
  cStrategicMovesManager moves;
  cConvoysManager convoys;
  cCity *S, *A, *B, *I, *J;
  cJednostka* corps = nullptr;
};

TEST(CountryJobsConvoys, ShortestPortServesEachIsolatedGroupOnce) {
  const vsk::test::EnglishTexts english;
  ConvoyWorld w;
  cCountry& c = w.country(1);
  std::vector<cCity*> ports;
  c.findConnectedPorts(ports);
  EXPECT_EQ(ports, (std::vector<cCity*>{w.A, w.B}));
  EXPECT_EQ(c.findIsolatedCities(ports), w.I);
  c.connectIsolatedCitiesByConvoy();
  const auto& list = w.convoys.getConvoys(1);
  ASSERT_EQ(list.size(), 2u);
  EXPECT_EQ(list[0]->from, w.B) << "B reaches I in fewer nodes";
  EXPECT_EQ(list[0]->to, w.I);
  EXPECT_EQ(list[1]->from, w.A) << "a tie keeps the earlier port";
  EXPECT_EQ(list[1]->to, w.J);
  EXPECT_EQ(c.findIsolatedCities(ports), nullptr) << "a group with a convoy gets none";

  // Another pass drops the first convoy and sets up the one it served again.
  c.connectIsolatedCitiesByConvoy();
  ASSERT_EQ(list.size(), 2u);
  EXPECT_EQ(list[0]->to, w.J);
  EXPECT_EQ(list[1]->to, w.I);
}

// A group gets a convoy only where a unit of the country could draw on it:
// its own land or air unit on a hex joined to the group's cities over land
// it or an ally holds. An ally's unit, or its own behind the enemy's land,
// would leave the convoy refused at every impulse.
TEST(CountryJobsConvoys, OnlyIntoAGroupWhereTheCountryHasUnitsToSupply) {
  const vsk::test::EnglishTexts english;
  struct Case {
    const char* what;
    int owner, column;  // owner 0: no unit
    bool air;
    int enemyHex;  // a hex the enemy holds, -1 none
    bool suppliesI;
  };
  const Case cases[] = {
      {"no unit", 0, 0, false, -1, false},
      {"the enemy's corps in I", 2, 3, false, -1, false},
      {"its own corps in I", 1, 3, false, -1, true},
      {"its own air unit beside I", 1, 4, true, -1, true},
      {"its own corps on the mainland, joined over its land", 1, 0, false, -1, true},
      {"its own corps beyond the enemy's hex", 1, 5, false, 4, false},
  };
  for (const Case& c : cases) {
    ConvoyWorld w;
    w.detach(w.corps);
    delete w.corps;
    if (c.owner != 0) {
      if (c.air) w.addAirUnit(c.owner, c.column, 0);
      else w.addLandUnit(c.owner, c.column, 0);
    }
    if (c.enemyHex >= 0) w.hex(c.enemyHex, 0).controller = 2;
    EXPECT_EQ(w.country(1).hasUnitsToSupplyIn(sTopographyGroup{{w.I}}), c.suppliesI) << c.what;
    w.country(1).connectIsolatedCitiesByConvoy();
    const bool convoyToI = w.convoys.hasConvoyTo(w.I, 1);
    EXPECT_EQ(convoyToI, c.suppliesI) << c.what;
  }
}

// One look at the units answers each group as a look of its own would,
// whichever group came before: the first group below finds its unit on its
// first city at once and leaves its second city, B's only way to a unit,
// unwalked.
//   0: A1 (unit)   1: the enemy's   2: B   3: A2   4: a unit
TEST(CountryJobsConvoys, OneLookAtTheUnitsAnswersEachGroupAsItsOwnLookWould) {
  WorldPicture w({{.alliance = 4}, {.alliance = 2}}, "p1 p2 p1 p1 p1");
  cCity* a1 = w.addCity(0, 0);
  cCity* b = w.addCity(2, 0);
  cCity* a2 = w.addCity(3, 0);
  w.addLandUnit(1, 0, 0);
  w.addLandUnit(1, 4, 0);
  const sTopographyGroup groupA{{a1, a2}}, groupB{{b}}, groupNone{{}};
  const std::vector<const sTopographyGroup*> orders[] = {
      {&groupA, &groupB}, {&groupB, &groupA}, {&groupNone, &groupB, &groupA, &groupB}};
  for (const auto& order : orders) {
    cUnitsToSupply units(w.country(1));
    for (const sTopographyGroup* g : order)
      EXPECT_EQ(units.inGroup(*g), w.country(1).hasUnitsToSupplyIn(*g)) << "group of " << g->cities.size();
  }
  EXPECT_TRUE(w.country(1).hasUnitsToSupplyIn(groupB));
  EXPECT_FALSE(w.country(1).hasUnitsToSupplyIn(groupNone));
}

TEST(CountryJobsConvoys, AnEnemyHeldPortIsNotReachedAndRailDecidesConnection) {
  const vsk::test::EnglishTexts english;
  ConvoyWorld w;
  w.hex(3, 0).controller = 2;  // I is in enemy hands: no friendly port to enter
  cCountry& c = w.country(1);
  c.connectIsolatedCitiesByConvoy();
  ASSERT_EQ(w.convoys.getConvoys(1).size(), 1u);
  EXPECT_EQ(w.convoys.getConvoys(1)[0]->to, w.J);

  // A source that is not rail-joined gives no connected port at all.
  w.moves.setRailTopography(1, {{{w.S}}, {{w.A, w.B}}, {{w.J}}});
  std::vector<cCity*> ports;
  c.findConnectedPorts(ports);
  EXPECT_TRUE(ports.empty());
}

}  // namespace
