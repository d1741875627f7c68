/*
 * Pins down the rules of a single country: who its allies are, which row and column it takes when
 * declaring war, how a coup moves its orientation, what a copy carries over and where its flag
 * comes from. Rules that depend on the country's own fields use a bare cCountry, while those that
 * need other countries, wars, hexes or a PBEM game build a WorldPicture, whose countries are
 * numbered from 1 in list order. Expected results are mostly tables indexed by code. The flag test
 * changes the renderer, placeholder and current directory for the whole process and puts them back
 * at its end.
 */
#include <gtest/gtest.h>

#include "core/fatal.h"
#include "core/format.h"
#include "core/test_files.h"
#include "core/textbase.h"
#include "support/scoped_texts.h"
#include "platform/recording_renderer.h"
#include "world/country/country_services.h"
#include "rules/log_capture.h"
#include "support/world_picture.h"

using vsk::test::WorldPicture;

// Codes 1 to 6 form the pairs 1 and 4, 2 and 5, 3 and 6. With a = 1 and b = 4 the table gives
// kAllied[1][4] = '1', so the two are allied although their codes differ.
TEST(CountryAlliance, AlliedWithOverAllAllianceCodes) {
  // Row: this country's code 0..6; column: the other's code 0..6.
  const char* const kAllied[7] = {
      "0000000",  // neutral: allied with itself only
      "0100100", "0010010", "0001001", "0100100", "0010010", "0001001",
  };
  for (int a = 0; a <= 6; ++a)
    for (int b = 0; b <= 6; ++b) {
      WorldPicture w({{.alliance = a}, {.alliance = b}});
      EXPECT_EQ(w.country(1).isAlliedWith(2), kAllied[a][b] == '1') << a << " with " << b;
      // Holds for code 0 as well, where the table says '0': two different neutrals are not allied,
      // but a neutral is allied with itself.
      EXPECT_TRUE(w.country(1).isAlliedWith(1)) << a;
    }
  WorldPicture w({{.alliance = 1}, {.alliance = 4}});
  EXPECT_FALSE(w.country(1).isAlliedWith(3));  // above the country count
  // The capture starts after the call with 3, so only the call with 0 is checked for its message.
  // Both answer false.
  LogCapture log;
  EXPECT_FALSE(w.country(1).isAlliedWith(0));
  EXPECT_TRUE(log.contains(L"ERROR: Country ID parameter was 0 while checking alliance!"));
}

TEST(CountryAlliance, MembershipTurnOrderAndAnyAlliance) {
  // Row: the country's code; column: the code asked 0..6.
  const char* const kMember[7] = {"0000000", "0100100", "0010010", "0001001", "0100100", "0010010", "0001001"};
  // Paired codes share a turn group: 2 and 5 are in group 1, 1 and 4 in group 2, 3 and 6 in group
  // 3, and neutrals come out as 4.
  const int kGroup[7] = {4, 2, 1, 3, 2, 1, 3};
  for (int code = 0; code <= 6; ++code) {
    cCountry c;
    c.alliance = code;
    // Asking for code 0 gives false even for a neutral country, so this call can't be used to test
    // for neutrality.
    for (int asked = 0; asked <= 6; ++asked)
      EXPECT_EQ(c.isMemberOfAlliance(asked), kMember[code][asked] == '1') << code << " asked " << asked;
    EXPECT_EQ(c.getTurnOrderGroup(), kGroup[code]) << code;
  }
  // Code 7 is not zero but lies outside 1..6, so a plain "not 0" check would wrongly count country
  // 3 as a member.
  WorldPicture w({{.alliance = 2}, {.alliance = 0}, {.alliance = 7}});
  EXPECT_TRUE(w.country(1).isInAnyAlliance());
  EXPECT_FALSE(w.country(2).isInAnyAlliance());
  EXPECT_FALSE(w.country(3).isInAnyAlliance());
}

TEST(CountryDiplomacy, DeclareWarRowsAndColumns) {
  struct Case {
    int alliance, orientation, row, column;
  };
  // A member's row is 6 minus its alliance code; a neutral's row, 6 to 8, follows its orientation.
  // For codes 4 to 6 the listed columns equal the rows. For the others the column comes from the
  // orientation: 2 and 5 give 3, 1 and 4 give 4, 0 and 3 give 5. So alliance 3 with orientation 3
  // has row 3 but column 5.
  const Case cases[] = {
      {6, 2, 0, 0}, {5, 1, 1, 1}, {4, 0, 2, 2},
      {3, 2, 3, 3}, {2, 1, 4, 4}, {1, 0, 5, 5}, {1, 4, 5, 4}, {3, 3, 3, 5},
      {0, 2, 6, 3}, {0, 5, 6, 3}, {0, 1, 7, 4}, {0, 4, 7, 4}, {0, 0, 8, 5}, {0, 3, 8, 5},
  };
  for (const Case& c : cases) {
    cCountry k;
    k.alliance = c.alliance;
    k.orientation = c.orientation;
    EXPECT_EQ(k.getDeclareWarRow(), c.row) << c.alliance << "/" << c.orientation;
    EXPECT_EQ(k.getDeclareWarColumn(), c.column) << c.alliance << "/" << c.orientation;
  }
}

TEST(CountryDiplomacy, UnknownCodesAreFatal) {
  // While this guard lives a fatal error is thrown as an exception, which lets the catch below
  // read its exit code.
  vsk::FatalErrorsThrow guard;
  struct Case {
    const char* what;
    int alliance, orientation;
    int (cCountry::*call)() const;
    int exitCode;
  };
  // The exit code tells the cause apart: an unknown orientation ends with 1, an unknown alliance
  // with -1.
  const Case cases[] = {
      {"row of a neutral with orientation 6", 0, 6, &cCountry::getDeclareWarRow, 1},
      {"row of alliance 7", 7, 0, &cCountry::getDeclareWarRow, -1},
      {"column of a member with orientation 9", 2, 9, &cCountry::getDeclareWarColumn, 1},
      {"target alliance of orientation 6", 0, 6, &cCountry::getTargetAlliance, 1},
  };
  for (const Case& c : cases) {
    cCountry k;
    k.alliance = c.alliance;
    k.orientation = c.orientation;
    try {
      (k.*c.call)();
      // Reached only when the call returned normally, that is, when the unknown code was accepted.
      ADD_FAILURE() << c.what;
    } catch (const vsk::FatalError& e) {
      EXPECT_EQ(e.exitCode(), c.exitCode) << c.what;
    }
  }
}

// A target at 0, 1 or 2 that differs from the stager drops to its own code plus 3. One at 3, 4 or
// 5 moves towards the stager, and reaches 0, 1 or 2 only if the stager is there itself and the
// target already leans its way. Under stager 1 a target at 0 thus goes to 3, then 4, then 1 in
// three coups.
TEST(CountryDiplomacy, CoupShiftsOrientation) {
  // Rows: the stager's orientation; columns: this country's before.
  const int kAfter[6][6] = {
      {0, 4, 5, 0, 3, 3}, {3, 1, 5, 4, 1, 4}, {3, 4, 2, 5, 5, 2},
      {3, 4, 5, 3, 3, 3}, {3, 4, 5, 4, 4, 4}, {3, 4, 5, 5, 5, 5},
  };
  for (int s = 0; s < 6; ++s)
    for (int t = 0; t < 6; ++t) {
      cCountry stager, target;
      stager.orientation = s;
      target.orientation = t;
      target.shiftOrientationAfterCoup(stager);
      EXPECT_EQ(target.orientation, kAfter[s][t]) << s << " on " << t;
    }
  // A stager with orientation 6 is outside the table and leaves the target as it was.
  cCountry stager, target;
  stager.orientation = 6;
  target.orientation = 1;
  target.shiftOrientationAfterCoup(stager);
  EXPECT_EQ(target.orientation, 1);
}

TEST(CountryBlocs, SameBlocAndOwnZone) {
  cCountry a, b;
  a.orientation = 0;
  b.orientation = 3;
  EXPECT_TRUE(a.hasSameBloc(b));
  b.orientation = 4;
  EXPECT_FALSE(a.hasSameBloc(b));
  // Equal codes are not enough: two countries with orientation 6 belong to no common bloc, nor is
  // either in a zone of its own.
  b.orientation = 6;
  a.orientation = 6;
  EXPECT_FALSE(a.hasSameBloc(b));
  EXPECT_FALSE(a.isInOwnZoneOfInfluence());
  // Orientation 4 matches zone 2 and not zone 1, so the two fields can't be compared as plain
  // numbers.
  a.orientation = 4;
  a.zoneOfInfluence = 2;
  EXPECT_TRUE(a.isInOwnZoneOfInfluence());
  a.zoneOfInfluence = 1;
  EXPECT_FALSE(a.isInOwnZoneOfInfluence());
}

TEST(CountryFields, TechUnrestNamesAndDoctrine) {
  cCountry c;
  // The setter takes a slot and the getter a unit type. Land types 0..6 fill slots 0..6 and air
  // types start at 20 in slot 7, so type 21 is slot 8. Type 7 falls in the gap and gives
  // "Unknown", while 60 gives an empty name.
  c.setUnitTypeName(8, L"Stuka");
  EXPECT_EQ(c.getUnitTypeName(21), L"Stuka");
  EXPECT_EQ(c.getUnitTypeName(7), L"Unknown");
  EXPECT_EQ(c.getUnitTypeName(60), L"");
  c.setTechLevel(7, 3);
  EXPECT_EQ(c.getTechLevel(7), 0);
  // Unrest is held within 0..100 by the setter; writing the field directly would bypass that.
  c.setSocialUnrest(-5.0f);
  EXPECT_EQ(c.socialUnrest, 0.0f);
  c.setSocialUnrest(250.0f);
  EXPECT_EQ(c.socialUnrest, 100.0f);
  // The entries become 10, 20, 30, 40, 50. The current level is the index of the wait for the next
  // one, so level 2 reads 30; level 5 would read past the last entry and gives -1 instead.
  for (int i = 0; i < 5; ++i) c.monthsToDoctrineLevel[i] = 10 * (i + 1);
  c.techLevel[kTechDoctrine] = 2;
  EXPECT_EQ(c.getMonthsToNextDoctrineLevel(), 30);
  c.techLevel[kTechDoctrine] = 5;
  EXPECT_EQ(c.getMonthsToNextDoctrineLevel(), -1);
  // Starting values of a new country that are not zero; filling the object with zeros would lose
  // them.
  EXPECT_EQ(c.savedViewZoom, -100.0f);
  EXPECT_EQ(c.aiData.CurrentSeaInvasionTarget, -1);
  EXPECT_EQ(c.aiData.NewUnitPurchaseData[2].type, 99);
}

TEST(CountryFields, CopyIsDeepAndLeavesArmySize) {
  cCountry c;
  c.id = 4;
  c.name = L"Ruritania";
  c.armySize = 77;
  c.armySizeLevel = 3;
  c.setUnitTypeName(0, L"Landwehr");
  c.aiData.SeaZonesToPatrol.push_back({12, 1});
  c.rules.setIntAt(916, 42);
  // Copied before the original is changed, so any later change that shows up in the copy means the
  // two share storage.
  cCountry copy(c);
  c.setUnitTypeName(0, L"changed");
  c.aiData.SeaZonesToPatrol.clear();
  EXPECT_EQ(copy.getUnitTypeName(0), L"Landwehr");
  EXPECT_EQ(copy.getUnitTypeName(1), L"");
  EXPECT_EQ(copy.aiData.getSeaZonePatrolValue(12), 1);
  EXPECT_EQ(copy.aiData.getSeaZonePatrolValue(13), 0);
  EXPECT_EQ(copy.rules.intAt(916), 42);
  // armySize is not carried over and starts at 0 in the copy, although armySizeLevel beside it is.
  EXPECT_EQ(copy.armySize, 0);
  EXPECT_EQ(copy.armySizeLevel, 3);
  EXPECT_EQ(copy.name, L"Ruritania");
}

TEST(CountryTexts, LocalisedNamesAndFixedTexts) {
  const vsk::test::ScopedTexts texts({{"ruritania_key", L"Ruritania"}, {"grand_fenwick_key", L"Grand Fenwick"}});
  cCountry a, b, c;
  a.name = L"ruritania_key";
  b.name = L"grand_fenwick_key";
  c.name = L"no_such_country_key";
  // All three names are fetched for one call, so a getter that returned a shared buffer would
  // print one country three times. The key without a text stands for itself.
  const std::wstring message = vsk::format("%s declares war on %s and %s", a.getLocalizedName(), b.getLocalizedName(),
                                           c.getLocalizedName());
  EXPECT_EQ(message, L"Ruritania declares war on Grand Fenwick and no_such_country_key");

  std::wstring text = L"kept";
  c.orientation = 9;
  // An unknown orientation leaves the caller's string untouched, so callers must give it a value
  // first.
  c.getOrientationText(text, false);
  EXPECT_EQ(text, L"kept");
  c.orientation = 4;
  c.getOrientationText(text, true);
  EXPECT_EQ(text, L"Pro-axis");
}

TEST(CountryControl, HumanFlagInPbemGames) {
  WorldPicture w({{.alliance = 0}, {.alliance = 2}});
  w.country(1).humanControlled = true;
  w.country(2).humanControlled = true;
  EXPECT_TRUE(w.country(1).isHumanControlled());
  // In a PBEM game the flag no longer counts for the neutral country 1, while country 2, a member
  // of an alliance, stays human controlled.
  w.pbem = true;
  EXPECT_FALSE(w.country(1).isHumanControlled());
  EXPECT_TRUE(w.country(2).isHumanControlled());
  w.war(2, 1);
  EXPECT_TRUE(w.country(1).isAtWarWithAnyone());
  EXPECT_TRUE(w.country(2).isAtWarWith(1));
}

TEST(CountryAiBlock, DoNotAttackCityIsFoundThroughItsHex) {
  WorldPicture w({{}}, "p1 p1\n");
  auto* city = reinterpret_cast<cCity*>(&w);  // identity only; never dereferenced
  auto* other = reinterpret_cast<cCity*>(&w.map);
  w.hex(1, 0).city = city;
  auto& list = w.country(1).aiData.DoNotAttackCities;
  // The city is listed twice and one call removes one entry, so a single copy must remain.
  list = {other, city, city};
  w.country(1).removeDoNotAttackCity(1, 0);
  EXPECT_EQ(list, (std::vector<cCity*>{other, city}));
  w.country(1).removeDoNotAttackCity(0, 0);  // no city there
  w.country(1).removeDoNotAttackCity(5, 5);  // off the map
  EXPECT_EQ(list.size(), 2u);
  w.country(1).aiData.ExtraCitiesToGarrison = {city};
  EXPECT_TRUE(w.country(1).isExtraCityToGarrison(city));
  EXPECT_FALSE(w.country(1).isExtraCityToGarrison(other));
}

TEST(CountryPictures, FlagFromTheScenarioThenTheSharedFolderThenThePlaceholder) {
  TempDir dir;
  const auto previous = std::filesystem::current_path();
  // The flag paths are relative, so the test runs inside its own folder tree.
  std::filesystem::current_path(dir.path());
  std::filesystem::create_directories("data/gfx/Flags");
  std::filesystem::create_directories("data/scenarios/Europe/Flags");
  // One flag exists only in the shared folder, one in both places and the third country's in
  // neither, which covers each step of the search.
  writeFile("data/gfx/Flags/ruritania.png", "png");
  writeFile("data/gfx/Flags/fenwick.png", "png");
  writeFile("data/scenarios/Europe/Flags/fenwick.png", "png");
  vsk::gfx::RecordingRenderer renderer;
  vsk::gfx::setRenderer(&renderer);

  cCountry a, b, c;
  a.name = L"ruritania";
  b.name = L"fenwick";
  c.name = L"nowhere";
  a.loadFlagTexture(L"Europe");
  b.loadFlagTexture(L"Europe");
  c.loadFlagTexture(L"Europe");
  // Nothing is loaded for the third country, so a missing file never reaches the renderer.
  EXPECT_EQ(renderer.calls,
            (std::vector<std::wstring>{L"load data\\gfx\\Flags\\ruritania.png",
                                       L"load data\\scenarios\\Europe\\Flags\\fenwick.png"}));
  EXPECT_NE(a.getFlagTexture(), nullptr);
  EXPECT_EQ(c.flagTexture, nullptr);
  // Loaded only after the calls were compared, so this load can't disturb that list.
  auto placeholder = renderer.loadTexture(L"data\\gfx\\Flags\\unknown.png");
  setPlaceholderFlag(placeholder);
  EXPECT_EQ(c.getFlagTexture(), placeholder.get());
  setPlaceholderFlag(nullptr);

  // The renderer is a local object, so the global pointer to it must be cleared before the test
  // returns.
  vsk::gfx::setRenderer(nullptr);
  std::filesystem::current_path(previous);
}
