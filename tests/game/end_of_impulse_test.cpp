// The end of an impulse on a small game: the order of its steps, what the
// short form of a new game skips, harbours, trenches, freezes, the calendar,
// the game lock the worker holds for each step, and the first impulse of a
// month on the bundled scenario.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <thread>

#include "framework/game_lock.h"
#include "framework/worker_thread.h"
#include "game/game_fixture.h"
#include "game/reports.h"
#include "support/europe1939.h"
#include "support/game_lock.h"
#include "units/unit.h"

namespace vsk::test {
namespace {

class EndOfImpulse : public ::testing::Test {
 protected:
  EndOfImpulse() {
    addCountries(game, {{.alliance = 4, .human = true}, {.alliance = 5}});
    game.relations.reset(2);
    game.setMap(makeMap(6, 2));
    for (int m = 1; m <= 12; ++m) game.rules.setIntAt(m, m == 10 ? 3 : 4);  // impulses per month
    for (cCountry* c : game.countries) {
      c->rules = game.rules;
      setRule(*c, "Trenches/MaximumTrenchBonus", 3);
    }
    game.turnsLeft = 100;
  }
  static void setRule(cCountry& c, const char* name, int value) { c.rules.setFromText(name, std::to_string(value)); }
  template <class T = cJednostkaLadowa>
  T* unit(int x, int y, int type = unit_type::kInfantryDivision) {
    auto* u = new T();
    u->setType(type);
    u->countryId = 1;
    u->hexX = u->lastX = x;
    u->hexY = u->lastY = y;
    game.map->getHex(x, y)->unit = u;
    game.landUnits.push_back(u);
    return u;
  }
  bool logged(std::wstring_view text) const { return log.contains(text); }

  LogCapture log;
  RecordingPresentation screen;
  cGra game;
};

TEST_F(EndOfImpulse, StepsRunInOrderAndTheShortFormSkipsTheEconomy) {
  const wchar_t* const order[] = {L"Zaczynam wykonywanie konca impulsu",
                                  L"Zmniejszam liczniki zycia mulberry",
                                  L"Losuje pogode",
                                  L"Modyfikuje jednostkam bonusy z okopania",
                                  L"Odbudowuje zniszczenia produkcji",
                                  L"Odbudowuje zniszczenia z portow",
                                  L"Upkeep cost for army size",
                                  L"CHECKING FOR SURRENDERS...",
                                  L"CHECKING FOR SIEGES...",
                                  L"CALCULATING PRODUCTION...",
                                  L"CALCULATING UNITS UPKEEP COSTS...",
                                  L"CALCULATING RESEARCH...",
                                  L"CHECKING FOR GAME OVER...",
                                  L"Zmniejszanie licznikow powrotu torow",
                                  L"MOR: Sprawdzam liste jednostek ladowaych",
                                  L"Rozgrywam dodatkowe",
                                  L"Refreshuje wspolczynniki dla jednostek ladowych",
                                  L"Refreshuje wspolczynniki dla jednostek lotniczych",
                                  L"Refreshuje wspolczynniki dla jednostek morskich",
                                  L"Refreshuje wspolczynniki dla flot",
                                  L"Zmniejszam czas produkcji...",
                                  L"Czyszcze listy odkrytych jednostek",
                                  L"Rozgrywam bitwy morskie",
                                  L"---- Game state = 4",
                                  L"Zmieniam date",
                                  L"Koniec impulsu wykonany"};
  {
    SCOPED_TRACE("normal");
    game.endOfImpulse(true);
    std::size_t at = 0;
    for (const auto& line : LogCapture::lines())
      if (at < std::size(order) && line.find(order[at]) != std::wstring::npos) ++at;
    EXPECT_EQ(at, std::size(order)) << "missing or out of order: " << std::string(order[at], order[at] + wcslen(order[at]));
    EXPECT_EQ(game.getGameState(), game_state::kEndOfTurn);
    EXPECT_TRUE(screen.has(L"status "));
    EXPECT_EQ(game.date.impulse(), 2);
    EXPECT_EQ(game.turnCounter, 1);
    EXPECT_EQ(game.turnsLeft, 99);
  }
  {
    SCOPED_TRACE("short form");
    LogCapture::lines().clear();
    game.endOfImpulse(false);
    for (const wchar_t* skipped : {L"Zeruje efektywnosci", L"CHECKING FOR SURRENDERS", L"CHECKING FOR GAME OVER",
                                   L"Zmniejszanie licznikow powrotu torow", L"Rozgrywam dodatkowe",
                                   L"Zmniejszam czas produkcji", L"Rozgrywam bitwy morskie"})
      EXPECT_FALSE(logged(skipped)) << std::string(skipped, skipped + wcslen(skipped));
    EXPECT_TRUE(logged(L"Losuje pogode"));
    EXPECT_TRUE(logged(L"Refreshuje wspolczynniki dla jednostek ladowych"));
    EXPECT_EQ(game.date.impulse(), 3);
    EXPECT_EQ(game.turnCounter, 2);
    EXPECT_EQ(game.turnsLeft, 98);
  }
}

TEST_F(EndOfImpulse, AnEventsEffectivenessHoldsUntilTheNextDummyCheck) {
  // Given at the dummy's check or at the end of the impulse, it must reach
  // the next impulse's battles: the end of the impulse keeps it, and the
  // next dummy check clears it before its own events.
  cJednostkaLadowa* u = unit(0, 0);
  u->eventsEffect = -30;
  game.endOfImpulse(true);
  EXPECT_EQ(u->eventsEffect, -30);
  game.checkEventsOfDummyTurn();
  EXPECT_EQ(u->eventsEffect, 0);
}

TEST_F(EndOfImpulse, HarboursTrenchesAndFreezes) {
  unit<cMulberry>(0, 0, unit_type::kMulberry)->remainingMonths = 1;
  auto* keeps = unit<cMulberry>(1, 0, unit_type::kMulberry);
  keeps->remainingMonths = 2;
  struct Case {
    const char* what;
    int start, points, freeze, trench, lastX;  // lastX -1: stayed
    int wantTrench, wantFreeze;
  };
  const Case cases[] = {
      {"held its ground", 5, 5, 0, 3, -1, 3, 0},  // +1, cut to the rule's 3
      {"held, below the cut", 5, 5, 0, 1, -1, 2, 0},
      {"moved away", 5, 1, 0, 2, 0, 0, 0},
      {"spent points in place", 5, 1, 0, 2, -1, 2, 0},
      {"no points, special move unused", 0, 0, 0, 0, -1, 1, 0},
      {"frozen for ever", 0, 0, 10000, 0, -1, 1, 10000},
      {"thawing", 0, 0, 2, 0, -1, 1, 1},
      {"thawed", 0, 0, 0, 0, -1, 1, 0},
  };
  std::vector<cJednostkaLadowa*> units;
  int x = 2, y = 0;
  for (const Case& c : cases) {
    cJednostkaLadowa* u = unit(x, y);
    u->startingActionPoints = c.start;
    u->actionPoints = c.points;
    u->freezeTime = c.freeze;
    u->trenchBonusMultiplier = c.trench;
    if (c.lastX >= 0) u->lastX = c.lastX == x ? x + 1 : c.lastX;
    units.push_back(u);
    if (++x == 6) x = 0, ++y;
  }
  game.endOfImpulse(true);
  EXPECT_EQ(game.landUnits.size(), std::size(cases) + 1) << "the harbour with 1 month is gone";
  EXPECT_EQ(keeps->remainingMonths, 1);
  EXPECT_EQ(game.lastMonthProcessed, 9);
  for (std::size_t i = 0; i < std::size(cases); ++i) {
    SCOPED_TRACE(cases[i].what);
    EXPECT_EQ(units[i]->trenchBonusMultiplier, cases[i].wantTrench);
    EXPECT_EQ(units[i]->freezeTime, cases[i].wantFreeze);
    EXPECT_EQ(units[i]->lastX, units[i]->hexX);
  }
  // The same month again: no countdown.
  game.endOfImpulse(true);
  EXPECT_EQ(keeps->remainingMonths, 1);
}

TEST_F(EndOfImpulse, DecemberIntoJanuaryAndTheFirstImpulseOfAMonth) {
  game.date.set(4, 12, 1939);
  EXPECT_FALSE(game.isFirstImpulseOfMonth());
  game.endOfImpulse(true);
  EXPECT_EQ(game.date.impulse(), 1);
  EXPECT_EQ(game.date.month(), 1);
  EXPECT_EQ(game.date.year(), 1940);
  EXPECT_TRUE(game.isFirstImpulseOfMonth());
}

TEST_F(EndOfImpulse, GameOverKeepsDateAndTurn) {
  game.countries[1]->alliance = 2;  // one leader left
  game.turnCounter = 7;
  game.endOfImpulse(true);
  EXPECT_TRUE(game.gameOver);
  EXPECT_EQ(game.date.impulse(), 1);
  EXPECT_EQ(game.turnCounter, 7);
  EXPECT_EQ(game.turnsLeft, 100);
  EXPECT_FALSE(logged(L"Zmieniam date"));
  EXPECT_FALSE(logged(L"Refreshuje wspolczynniki"));
}

// Each line the worker logs at the end of an impulse, and whether it held
// the game lock inside an action then.
struct LineOfTheEnd {
  std::wstring text;
  bool underLock;
};
std::vector<LineOfTheEnd>& linesOfTheEnd() {
  static std::vector<LineOfTheEnd> lines;
  return lines;
}
void recordLineOfTheEnd(std::wstring_view line) {
  linesOfTheEnd().push_back({std::wstring(line), vsk::currentGameAction() && vsk::gameLockHeldHere() > 0});
}

// A frame drawn while the worker ends the impulse never meets a step of its
// bookkeeping half done: each step logs its line inside an action that holds
// the game lock. Between the steps the lock is free for the frame, and the
// sea battles, which wait for the screen, start without it. (Debug builds
// also abort on a checked write outside an action: the spent harbour's
// removal from the unit list.)
TEST_F(EndOfImpulse, TheWorkerHoldsTheLockForEachBookkeepingStepAndNotBetween) {
  unit<cMulberry>(0, 0, unit_type::kMulberry)->remainingMonths = 1;
  unit(1, 0);
  const vsk::test::GameLockOn lockOn;
  linesOfTheEnd().clear();
  vsk::setLogSink(&recordLineOfTheEnd);
  std::thread worker([&] {
    setWorkerThreadId(std::this_thread::get_id());
    game.endOfImpulse(true);
    EXPECT_EQ(vsk::gameLockHeldHere(), 0);
    setWorkerThreadId(std::thread::id());
  });
  worker.join();
  vsk::setLogSink(nullptr);

  const struct {
    const wchar_t* line;
    bool underLock;
  } steps[] = {
      {L"Zaczynam wykonywanie konca impulsu", false},
      {L"Zmniejszam liczniki zycia mulberry", true},
      {L"Modyfikuje jednostkam bonusy z okopania", true},
      {L"Dowodcy docieraja do kwater", true},
      {L"Zeruje flagi panstw", true},
      {L"Odbudowuje zniszczenia produkcji", true},
      {L"Upkeep cost for army size", true},
      {L"MOR: Sprawdzam liste jednostek ladowaych", true},
      {L"Rozgrywam dodatkowe", true},
      {L"Refreshuje wspolczynniki dla jednostek ladowych", true},
      {L"Zmniejszam czas produkcji...", true},
      {L"Czyszcze listy odkrytych jednostek", true},
      {L"Odnawiam wartosci panstw", true},
      {L"Rozgrywam bitwy morskie", false},
      {L"Zmieniam date", true},
      {L"Koniec impulsu wykonany", false},
  };
  for (const auto& step : steps) {
    SCOPED_TRACE(std::string(step.line, step.line + wcslen(step.line)));
    const auto& lines = linesOfTheEnd();
    const auto found = std::find_if(lines.begin(), lines.end(), [&](const LineOfTheEnd& l) {
      return l.text.find(step.line) != std::wstring::npos;
    });
    ASSERT_NE(found, lines.end());
    EXPECT_EQ(found->underLock, step.underLock)
        << (step.underLock ? "logged outside an action's lock" : "logged holding the lock");
  }
  EXPECT_EQ(game.landUnits.size(), 1u) << "the spent harbour is gone";
  EXPECT_EQ(game.turnCounter, 1);
  EXPECT_EQ(game.date.impulse(), 2);
}

// From the bundled start (September, turn 1) the short form of a new game
// and then normal impulses: research runs on the first impulse of October,
// November, December and January.
TEST(EndOfImpulseScenario, ResearchOnTheFirstImpulseOfEachMonth) {
  LogCapture log;
  vsk::FatalErrorsThrow fatal;
  cGra game;
  loadEurope1939(game);
  game.turnCounter = 1;
  game.turnsLeft = 229;
  cCountry& germany = *game.countries[static_cast<std::size_t>(countryIdByName(game, L"Germany") - 1)];
  germany.humanControlled = true;
  ASSERT_GT(germany.dpGrowthPerMonth, 0);
  game.endOfImpulse(false);
  // The research job gives each country its diplomatic points of the month
  // (a research report that repeats the last one word for word is not
  // stored again, so the reports do not tell every month).
  std::set<int> turns;
  while (game.turnCounter <= 13) {
    const int turn = game.turnCounter;
    const int before = germany.diplomaticPoints;
    game.endOfImpulse(true);
    if (germany.diplomaticPoints > before) turns.insert(turn);
  }
  EXPECT_EQ(turns, (std::set<int>{5, 8, 11, 13}));
}

}  // namespace
}  // namespace vsk::test
