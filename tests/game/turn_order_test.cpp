#include <gtest/gtest.h>

#include "game/gra.h"
#include "game_fixture.h"

using namespace vsk::test;

namespace {

// The order in which getNextCountry hands out the countries of one impulse,
// marking each finished as the worker does.
std::vector<int> impulseOrder(cGra& game) {
  std::vector<int> order;
  while (cCountry* c = game.temp.getNextCountry(game.countries)) {
    order.push_back(c->id);
    c->finishedTurn = true;
    if (order.size() > game.countries.size()) break;
  }
  return order;
}

TEST(TurnOrder, ImpulseOrderTable) {
  LogCapture log;
  struct Case {
    const char* what;
    std::initializer_list<CountryInit> countries;
    std::vector<int> order;
  };
  const Case cases[] = {
      {"greater strength first within a group", {{.alliance = 2, .strength = 30}, {.alliance = 5, .strength = 50}}, {2, 1}},
      {"equal strength: lower ID first", {{.alliance = 2, .strength = 40}, {.alliance = 2, .strength = 40}}, {1, 2}},
      {"Axis, Allies, Comintern, neutral",
       {{.alliance = 0, .strength = 90}, {.alliance = 3, .strength = 10}, {.alliance = 1, .strength = 10},
        {.alliance = 2, .strength = 1}, {.alliance = 6, .strength = 5}, {.alliance = 4, .strength = 20}},
       {4, 6, 3, 2, 5, 1}},
      {"the dummy country ends the impulse",
       {{.alliance = 0, .strength = -1, .special = 1}, {.alliance = 0, .strength = 0}, {.alliance = 1, .strength = 3}},
       {3, 2, 1}},
      {"strength -5 and below never plays",
       {{.alliance = 2, .strength = -5}, {.alliance = 0, .strength = -4}, {.alliance = 0, .strength = -90}}, {2}},
      {"inactive countries never play", {{.alliance = 2, .strength = 50, .active = false}, {.alliance = 1}}, {2}},
      {"no countries", {}, {}},
  };
  for (const Case& c : cases) {
    cGra game;
    addCountries(game, c.countries);
    EXPECT_EQ(impulseOrder(game), c.order) << c.what;
  }
  EXPECT_TRUE(log.contains(L"--=== KONIEC IMPULSU ===--"));
  EXPECT_TRUE(log.contains(L"Alianci. Aktualne panstwo = C"));
  EXPECT_TRUE(log.contains(L"Neutralni. Aktualne panstwo = C"));
  EXPECT_TRUE(log.contains(L"Komintern. Aktualne panstwo = C"));
  EXPECT_TRUE(log.contains(L"Wyznaczam aktualne panstwo..."));
}

TEST(TurnOrder, ViewedHumanCountry) {
  LogCapture log;
  {  // the only human country has finished and is current: nobody else to show
    cGra game;
    addCountries(game, {{.alliance = 2, .strength = 10, .human = true}, {.alliance = 1}});
    game.temp.currentCountry = game.countries[0];
    game.countries[0]->finishedTurn = true;
    EXPECT_EQ(game.temp.getViewedHumanCountry(game.countries), nullptr);
  }
  {  // two finished humans A (Axis) and B (Allies), current A: B
    cGra game;
    addCountries(game, {{.alliance = 2, .human = true}, {.alliance = 1, .human = true}, {.alliance = 0}});
    for (cCountry* c : game.countries) c->finishedTurn = true;
    game.temp.currentCountry = game.countries[0];
    EXPECT_EQ(game.temp.getViewedHumanCountry(game.countries), game.countries[1]);
    // current B: nobody after B, so the first one before it (next impulse's A)
    game.temp.currentCountry = game.countries[1];
    EXPECT_EQ(game.temp.getViewedHumanCountry(game.countries), game.countries[0]);
  }
  {  // an unfinished human comes first, in turn order, whoever is current
    cGra game;
    addCountries(game, {{.alliance = 1, .human = true}, {.alliance = 0, .human = true}, {.alliance = 5}});
    game.temp.currentCountry = game.countries[2];
    EXPECT_EQ(game.temp.getViewedHumanCountry(game.countries), game.countries[0]);
    game.countries[0]->finishedTurn = true;
    EXPECT_EQ(game.temp.getViewedHumanCountry(game.countries), game.countries[1]);
  }
}

TEST(TurnOrder, BeginTurnShowsActionsUnlessAlliesAreHidden) {
  LogCapture log;
  RecordingPresentation screen;
  cGra game;
  addCountries(game, {{.alliance = 2}, {.alliance = 0}});
  game.temp.beginCountryTurn(game.countries[0]);
  EXPECT_EQ(game.temp.currentCountry, game.countries[0]);
  EXPECT_TRUE(game.temp.showActions);  // allies' actions shown by default
  EXPECT_TRUE(screen.has(L"resources"));
  EXPECT_TRUE(screen.has(L"status [C1] New turn"));
}

}  // namespace
