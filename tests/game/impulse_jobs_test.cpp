// The end-of-impulse jobs: the game result table, the choice of a new
// alliance leader and the end of an alliance, the score list, sieges and
// the game-over reasons.
#include <gtest/gtest.h>

#include <functional>

#include "core/text.h"
#include "game/game_fixture.h"
#include "game/reports.h"
#include "units/unit.h"
#include "world/sea_world_fixture.h"

namespace vsk::test {
namespace {

TEST(ImpulseJobs, ResultTable) {
  struct Case {
    int a, x, c;
    const char* key;
  };
  const Case cases[] = {
      {5, 5, 5, "result:_draw"},
      {0, 0, 0, "result:_all_major_alliances_eliminated,_no_result!"},
      {10, 10, 5, "result:_axis-allied_draw_comintern_defeat"},
      {10, 5, 10, "result:_allied-comintern_draw_axis_defeat"},
      {5, 10, 10, "result:_axis-comintern_draw_allied_defeat"},
      {5, 20, 10, "result:_axis_victory"},
      {20, 5, 10, "result:_allied_victory"},
      {10, 10, 20, "result:_comintern_victory"},
      {10, 5, 5, "result:_allied_victory"},  // leads both, the other two tie
  };
  for (const Case& c : cases) EXPECT_STREQ(gameResultKey(c.a, c.x, c.c), c.key) << c.a << " " << c.x << " " << c.c;
}

class ImpulseJobsGame : public ::testing::Test {
 protected:
  LogCapture log;
  RecordingPresentation screen;
  cGra game;
};

TEST_F(ImpulseJobsGame, NewLeaderIsTheStrongestMemberTiesToTheLater) {
  addCountries(game, {{.alliance = 4, .strength = 50},
                      {.alliance = 1, .strength = -1},
                      {.alliance = 1, .strength = 0},
                      {.alliance = 1, .strength = 7},
                      {.alliance = 1, .strength = 7, .active = false},
                      {.alliance = 1, .strength = 7},
                      {.alliance = 2, .strength = 90}});
  EXPECT_EQ(game.chooseNewAllianceLeader(4), game.countries[5]);
  game.countries[3]->alliance = game.countries[5]->alliance = 0;
  EXPECT_EQ(game.chooseNewAllianceLeader(4), game.countries[2]) << "strength 0 counts";
  game.countries[2]->alliance = 0;
  EXPECT_EQ(game.chooseNewAllianceLeader(4), nullptr) << "negative strength never leads";
  EXPECT_TRUE(log.contains(L"Could not determine new leader - no countries left in alliance!"));
}

// A leader with no city left surrenders: with a member left it passes on the
// lead; without one the alliance ends and its loyal countries realign by roll.
TEST_F(ImpulseJobsGame, SuccessionAndDissolution) {
  addCountries(game, {{.alliance = 6, .strength = 50},  // Comintern leader, no cities
                      {.alliance = 5, .strength = 50},
                      {.alliance = 4, .strength = 50},
                      {.alliance = 3, .strength = 0},
                      {.strength = 10},
                      {.strength = 10},
                      {.strength = 10, .active = false}});
  game.relations.reset(7);
  game.relations.setWar(1, 2, true);
  game.relations.setWar(2, 1, true);
  game.countries[4]->orientation = kProCommunist;
  game.countries[5]->orientation = kCommunistRegime;
  game.countries[6]->orientation = kProCommunist;
  game.setMap(makeMap(2, 2, 2));
  addCity(game, 0, 0, 1, 5, 1.0f);  // Axis city with victory points

  game.checkSurrenders();
  EXPECT_EQ(game.countries[0]->alliance, 0);
  EXPECT_EQ(game.countries[3]->alliance, 6) << "the member with strength 0 leads";
  EXPECT_TRUE(screen.has(L"text dialog 684 [leader_of_comintern_eliminated!] with_C1_surrendered,_C4_becomes_new_leader_of_comintern"));

  // Now the new leader falls too, and nobody is left.
  game.relations.setWar(4, 2, true);
  game.relations.setWar(2, 4, true);
  game.countries[0]->isActive = false;
  game.countries[0]->orientation = kProAllied;
  ::test::ScriptedDice dice({{1, 1, 2}, {2, 1, 2}, {1, 1, 2}});
  game.checkSurrenders();
  EXPECT_EQ(game.countries[3]->alliance, 0);
  EXPECT_EQ(game.countries[4]->orientation, kProAllied);
  EXPECT_EQ(game.countries[5]->orientation, kProAxis);
  EXPECT_EQ(game.countries[6]->orientation, kProAllied) << "inactive countries realign too";
  EXPECT_EQ(game.countries[0]->orientation, kProAllied) << "not loyal to the lost alliance";
  EXPECT_EQ(dice.used(), 3u);
  EXPECT_TRUE(screen.has(
      L"text dialog 684 [comintern2_eliminated!] "
      L"last_country_in_alliance_C4_has_surrendered._alliance_ceases_to_exist."));
}

TEST_F(ImpulseJobsGame, GameOverReasonsAndTheTopTwentyScores) {
  std::vector<CountryInit> init(23, CountryInit{});
  init[0] = {.alliance = 4, .human = true};
  init[1] = {.alliance = 5};
  init[22] = {.strength = -1};
  for (const CountryInit& c : init) addCountries(game, {c});
  game.turnsLeft = 3;
  game.checkGameOver();
  EXPECT_FALSE(game.gameOver);
  EXPECT_FALSE(screen.hasPrefix(L"game over"));

  struct Case {
    const char* what;
    std::function<void()> change;
    const wchar_t* reason;
  };
  const Case cases[] = {
      {"time", [&] { game.turnsLeft = 0; }, L"game_over:_time_has_run_out"},
      {"no human", [&] { game.countries[0]->humanControlled = false; }, L"game_over:_all_human-controlled_countries_annexed"},
      {"one alliance", [&] { game.countries[1]->alliance = 2; }, L"game_over:_only_one_major_alliance_left"},
      {"none", [&] { game.countries[0]->alliance = 1; }, L"game_over:_all_alliances_eliminated_(uncommon_ending)"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    c.change();
    game.gameOver = false;
    game.checkGameOver();
    EXPECT_TRUE(game.gameOver);
    ASSERT_FALSE(screen.gameOverTexts.empty());
    const std::wstring& text = screen.gameOverTexts.back();
    EXPECT_NE(text.find(c.reason), std::wstring::npos) << vsk::toUtf8(text);
    EXPECT_EQ(text, game.gameOverMessage()) << "a loaded finished game shows the same box";
    EXPECT_NE(text.find(L"result:_all_major_alliances_eliminated,_no_result!"), std::wstring::npos);
    // Equal scores keep the vector order; 22 countries count, 20 are listed.
    EXPECT_NE(text.find(L"1._C1:_0"), std::wstring::npos);
    EXPECT_NE(text.find(L"20._C20:_0"), std::wstring::npos);
    EXPECT_EQ(text.find(L"21._"), std::wstring::npos);
    EXPECT_EQ(text.find(L"C23"), std::wstring::npos);
  }
}

// The player's country left the war (an armistice, a surrender): the box
// names it rather than saying it was annexed.
TEST_F(ImpulseJobsGame, GameOverNamesTheHumanCountriesOutOfTheWar) {
  addCountries(game, {{.alliance = 4, .human = true, .active = false},
                      {.alliance = 5},
                      {.human = true, .active = false},
                      {.strength = -1, .special = 1}});
  game.turnsLeft = 3;
  game.checkGameOver();
  ASSERT_TRUE(game.gameOver);
  EXPECT_EQ(game.gameOverReason, "game_over:_all_human-controlled_countries_annexed");
  EXPECT_NE(screen.gameOverTexts.back().find(L"game_over:_no_human-controlled_country_left_in_the_war:_C1, C3"),
            std::wstring::npos)
      << vsk::toUtf8(screen.gameOverTexts.back());
}

TEST_F(ImpulseJobsGame, PbemWinnerAndAMissingPlayerRecord) {
  addCountries(game, {{.alliance = 4, .pbemPlayer = 1}, {.alliance = 5, .active = false, .pbemPlayer = 2}});
  game.pbemGame = true;
  game.turnCounter = 12;
  game.pbemPlayers = {{1, L"Ann", L""}};
  game.pbemOutcome.localPlayerId = 2;
  game.checkGameOverPBEM();
  EXPECT_TRUE(game.gameOver);
  EXPECT_TRUE(game.pbemOutcome.finished);
  EXPECT_EQ(game.pbemOutcome.lastTurn, 12);
  EXPECT_NE(screen.gameOverTexts.back().find(L"result:_Ann_win"), std::wstring::npos);

  game.pbemOutcome.localPlayerId = 1;
  game.checkGameOverPBEM();
  EXPECT_NE(screen.gameOverTexts.back().find(L"result:_you_win"), std::wstring::npos);
  EXPECT_EQ(game.pbemOutcome.otherPlayerName, L"should_not_see_this");
  EXPECT_EQ(game.pbemOutcome.result[0], 0.0f);
  EXPECT_EQ(game.pbemOutcome.result[1], 1.0f);
}

// A city ringed by two enemies and the sea: one siege report for each
// country ID, then the dialog. A neutral at peace played by the computer (5),
// whose reports nobody can open, gets none.
TEST_F(ImpulseJobsGame, OneSiegeReportPerCountry) {
  addCountries(game, {{}, {}, {.human = true}, {.alliance = 1}, {}});
  game.relations.reset(5);
  game.relations.setWar(1, 2, true);
  game.relations.setWar(2, 1, true);
  // Column 1 holds the city; columns 0 and 2 are sea but for two enemy hexes.
  game.setMap(makeMap(3, 3, 1, {0, 2}));
  cCity* city = addCity(game, 1, 1, 1, 1, 1.0f);
  auto place = [&](int country, int x, int y) {
    auto* u = new cJednostkaLadowa();
    u->setType(0);
    u->countryId = country;
    u->hexX = x;
    u->hexY = y;
    cHex* h = game.map->getHex(x, y);
    h->terrain = kTerrainPlain;
    h->controller = h->owner = static_cast<std::uint8_t>(country);
    h->unit = u;
    game.landUnits.push_back(u);
  };
  place(1, 1, 1);
  place(2, 1, 0);
  place(2, 1, 2);
  ASSERT_TRUE(city->isBesieged());
  game.checkSieges();
  std::vector<int> ids;
  for (const sReport& r : game.getReports().getReports()) {
    EXPECT_EQ(r.type, 21);
    EXPECT_EQ(r.text.rfind(L"Siege of City1_1 (C1)\n\n", 0), 0u);
    ids.push_back(r.country);
  }
  EXPECT_EQ(ids, (std::vector<int>{1, 2, 3, 4}));
  EXPECT_TRUE(screen.hasPrefix(L"text dialog 684 [Siege of City1_1 (C1)]"));
}

}  // namespace
}  // namespace vsk::test
