// The bundled scenario's scripted events: they load and validate with the
// whole scenario, every effect of every option runs on the bundled world with
// parameters that name existing countries, hexes and sea nodes, and a
// headless game from September 1939 fires the dated events in order, each at
// most once, the same way twice.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <stdexcept>
#include <string>
#include <vector>

#include "core/fatal.h"
#include "core/paths.h"
#include "core/textbase.h"
#include "core/test_files.h"
#include "events/events.h"
#include "game/game_fixture.h"
#include "game/gra.h"
#include "game/save/saver.h"
#include "game/sim.h"
#include "support/europe1939.h"
#include "units/convoy.h"
#include "units/fleet.h"
#include "units/unit.h"
#include "world/city.h"
#include "world/map.h"
#include "world/sea_graph.h"
#include "world/country/country.h"
#include "world/country/relations.h"
#include "world/hex.h"

namespace vsk::test {
namespace {

namespace fs = std::filesystem;

fs::path sourceDir() {
  const char* root = std::getenv("VSK_SOURCE_DIR");
  return fs::path(root ? root : VSK_SOURCE_DIR);
}

// The source tree as the working folder (event files are named relative to
// it), the user folder in a temporary one.
struct SourceTreeCwd {
  TempDir dir;
  fs::path oldCwd = fs::current_path();
  std::string oldXdg = std::getenv("XDG_DATA_HOME") ? std::getenv("XDG_DATA_HOME") : "";
  SourceTreeCwd() {
    setenv("XDG_DATA_HOME", (dir.path() / "home").c_str(), 1);
    fs::current_path(sourceDir());
  }
  ~SourceTreeCwd() {
    fs::current_path(oldCwd);
    if (oldXdg.empty())
      unsetenv("XDG_DATA_HOME");
    else
      setenv("XDG_DATA_HOME", oldXdg.c_str(), 1);
  }
};

// The IDs of "Condition for event with ID=%i is true. Firing..." in log order.
std::vector<int> firings(const std::vector<std::wstring>& lines) {
  const std::wstring head = L"Condition for event with ID=";
  std::vector<int> out;
  for (const std::wstring& l : lines)
    if (l.starts_with(head) && l.ends_with(L"is true. Firing...")) out.push_back(std::stoi(l.substr(head.size())));
  return out;
}

TEST(BundledEvents, EveryEffectRunsOnTheBundledWorld) {
  SourceTreeCwd cwd;
  LogCapture log;
  RecordingPresentation screen;
  vsk::FatalErrorsThrow throws;
  std::unique_ptr<cGra> game;
  ASSERT_NO_THROW(game.reset(loadGame({europe1939Folder(), load_mode::kNewGame}, &installEvents)));
  ASSERT_NE(game->events, nullptr);
  const auto& events = game->events->getEvents();
  ASSERT_GE(events.size(), 30u);
  // The validation logs no error (the countries without rules of their own
  // log theirs while loading).
  for (const std::wstring& line : LogCapture::lines())
    if (line.find(L"ERROR") != std::wstring::npos) {
      EXPECT_NE(line.find(L"INI file"), std::wstring::npos) << vsk::toUtf8(line);
    }

  const int countries = static_cast<int>(game->countries.size());
  std::set<int> ids;
  int visibleWithChoice = 0;
  for (const cEvent& e : events) {
    SCOPED_TRACE(e.eventID);
    EXPECT_TRUE(ids.insert(e.eventID).second) << "ID used twice";
    EXPECT_GE(e.eventID, 1000);
    EXPECT_TRUE(e.countryID >= 1 && e.countryID <= countries);
    EXPECT_FALSE(e.options.empty());
    int weights = 0;
    for (const sEventOption& o : e.options) weights += o.chanceAI;
    EXPECT_GT(weights, 0) << "the computer can always choose";
    if (e.visibleByPlayer && e.options.size() >= 2) ++visibleWithChoice;
  }
  EXPECT_GE(visibleWithChoice, 3);

  // Every option's effects, event by event in list order, on the loaded
  // world: no fatal error, and every parameter names something that exists
  // (a bad country, hex, node or number logs "[EVENT ERROR]").
  LogCapture::lines().clear();
  std::set<std::wstring> methods;
  for (const cEvent& e : events)
    for (const sEventOption& o : e.options)
      for (const sEventEffect& effect : o.effects) {
        SCOPED_TRACE(vsk::toUtf8(effect.method) + " at line " + std::to_string(effect.line));
        methods.insert(effect.method);
        ASSERT_NO_THROW(effect.execute());
      }
  for (const std::wstring& line : LogCapture::lines()) {
    EXPECT_EQ(line.find(L"[EVENT ERROR]"), std::wstring::npos) << vsk::toUtf8(line);
    EXPECT_EQ(line.find(L"is not defined!"), std::wstring::npos) << vsk::toUtf8(line);
  }
  // Every effect the executor knows is used somewhere but the removal of a
  // random unit anywhere on the map (Unit.Remove, which event_effects_test
  // runs): no event of the war takes a unit from a front it stands far from.
  EXPECT_EQ(methods.size(), 123u);
  EXPECT_EQ(methods.count(L"Unit.Remove"), 0u);
  // A few results that show the effects reached the bundled world.
  const cCountry& denmark = *game->getCountry(countryIdByName(*game, L"Denmark"));
  EXPECT_FALSE(denmark.isActive);
  EXPECT_EQ(game->eventFlags[1000], 1);
  EXPECT_EQ(game->eventFlags[1031], 1);  // the partisans count their own firings
}

// The bundled world with its events, to ask single events' conditions about
// a state set by hand.
struct BundledConditions {
  SourceTreeCwd cwd;
  LogCapture log;
  RecordingPresentation screen;
  vsk::FatalErrorsThrow throws;
  std::unique_ptr<cGra> game{loadGame({europe1939Folder(), load_mode::kNewGame}, &installEvents)};

  int id(const wchar_t* country) const { return countryIdByName(*game, country); }
  const cCity& city(std::wstring_view name) const {
    for (const cCity* c : game->cities)
      if (c->name == name) return *c;
    throw std::runtime_error("no city " + vsk::toUtf8(std::wstring(name)));
  }
  cHex* hex(std::wstring_view name) const { return game->map->getHex(city(name).x, city(name).y); }
  void control(std::wstring_view name, const wchar_t* country) const { hex(name)->controller = id(country); }
  void atWar(const wchar_t* a, const wchar_t* b) const {
    game->relations.setWar(id(a), id(b), true);
    game->relations.setWar(id(b), id(a), true);
  }
  // A land unit of the country on the hex, which it takes.
  void stand(cHex* h, const wchar_t* country) const {
    auto* u = new cJednostkaLadowa();
    u->setType(1);
    u->countryId = id(country);
    u->hexX = h->x;
    u->hexY = h->y;
    game->landUnits.push_back(u);
    h->unit = u;
    h->controller = id(country);
  }
  // France out of the war after its armistice, Torch under way and the
  // British at war with Italy: the state the French army of Africa's
  // cease-fire (1076) waits in.
  void torchUnderWay() const {
    game->getCountry(id(L"France"))->alliance = 0;
    game->getCountry(id(L"France"))->isActive = false;
    game->eventFlags[1012] = 1;
    game->eventFlags[1036] = 1;
    game->relations.setWar(id(L"United Kingdom"), id(L"Italy"), true);
  }
  bool holds(int eventId) const {
    for (const cEvent& e : game->events->getEvents())
      if (e.eventID == eventId) {
        cEvent copy = e;  // a condition's evaluation keeps its own state
        return copy.condition.evaluate();
      }
    throw std::runtime_error("no event " + std::to_string(eventId));
  }
};

// The events that hand out armies, land or losses ask for the state of the
// war, not for one city a player may give up or spare.
TEST(BundledEvents, ConditionsAskForTheWarsState) {
  BundledConditions w;
  ASSERT_NE(w.game, nullptr);
  const int germany = w.id(L"Germany"), soviet = w.id(L"Soviet Union");
  w.game->relations.setWar(germany, soviet, true);

  // The second call-up: Minsk given up in the first days of the war raises
  // nothing; three weeks of war with Minsk lost do, and so does September
  // with no city lost.
  EXPECT_FALSE(w.holds(1053));
  w.control(L"Minsk", L"Germany");
  w.game->eventFlags[1100] = 1;
  EXPECT_FALSE(w.holds(1053));
  w.game->eventFlags[1100] = 2;
  EXPECT_TRUE(w.holds(1053));
  w.control(L"Minsk", L"Soviet Union");
  EXPECT_FALSE(w.holds(1053));
  w.game->eventFlags[1100] = 8;
  EXPECT_TRUE(w.holds(1053));
  // The evacuation of industry, which the factories beyond the Urals follow,
  // comes whether or not the enemy reaches the cities that set it off.
  w.game->eventFlags[1100] = 5;
  EXPECT_FALSE(w.holds(1026));
  w.game->eventFlags[1100] = 6;
  EXPECT_TRUE(w.holds(1026));

  // Romania changes sides with the Red Army on its soil after a long war in
  // the east, not for a border battle of the first summer.
  w.game->getCountry(w.id(L"Romania"))->alliance = 2;
  w.control(L"Iasi", L"Soviet Union");
  w.control(L"Galati", L"Soviet Union");
  EXPECT_FALSE(w.holds(1044));
  w.game->eventFlags[1100] = 60;
  EXPECT_TRUE(w.holds(1044));
  w.control(L"Galati", L"Romania");
  EXPECT_FALSE(w.holds(1044)) << "Iasi alone is a border town";

  // Germany's last defences on the Vistula: not for a counter-attack that
  // takes Lublin, by the border of 1939, in the first summer.
  w.game->eventFlags[1100] = 4;
  w.control(L"Lublin", L"Soviet Union");
  EXPECT_FALSE(w.holds(1073));
  EXPECT_FALSE(w.holds(1077));
  w.game->eventFlags[1100] = 60;
  EXPECT_TRUE(w.holds(1073));
  EXPECT_TRUE(w.holds(1077));

  // Stalingrad: an empty city held escapes the ring, and so does an army in
  // it with no Soviet unit beside it.
  w.control(L"Stalingrad", L"Germany");
  EXPECT_FALSE(w.holds(1038));
  w.stand(w.hex(L"Stalingrad"), L"Germany");
  EXPECT_FALSE(w.holds(1038));
  w.stand(w.game->map->getHex(w.city(L"Stalingrad").x, w.city(L"Stalingrad").y + 1), L"Soviet Union");
  EXPECT_TRUE(w.holds(1038));

  // Morocco and Algeria change sides only with the landing ashore.
  w.torchUnderWay();
  EXPECT_FALSE(w.holds(1076));
  w.stand(w.hex(L"Oran"), L"United Kingdom");
  EXPECT_TRUE(w.holds(1076));

  // The Levant: British troops in Palestine and an Axis air route by Greece.
  w.game->relations.setWar(w.id(L"United Kingdom"), germany, true);
  EXPECT_FALSE(w.holds(1075));
  w.stand(w.hex(L"Haifa"), L"United Kingdom");
  EXPECT_FALSE(w.holds(1075));
  w.control(L"Athens", L"Germany");
  EXPECT_TRUE(w.holds(1075));

  // Overlord: not while a German battleship is in the Channel (node 7).
  w.control(L"Paris", L"Germany");
  constexpr int kChannel = 7;
  for (cFleet* f : w.game->fleets)
    if (f->seaNodeId == kChannel) f->seaNodeId = 1;
  EXPECT_TRUE(w.holds(1042));
  auto* fleet = new cFleet();
  fleet->seaNodeId = kChannel;
  fleet->countryId = germany;
  auto* ship = new cJednostkaMorska();
  ship->setType(41);
  ship->countryId = germany;
  w.game->navalUnits.push_back(ship);
  fleet->addUnit(ship);
  w.game->fleets.push_back(fleet);
  EXPECT_FALSE(w.holds(1042));
  fleet->seaNodeId = 1;
  EXPECT_TRUE(w.holds(1042));
  w.game->relations.setWar(w.id(L"United Kingdom"), germany, false);
  EXPECT_FALSE(w.holds(1042)) << "no landing at peace";
}

// Campaigns that wait for the state of the war, not their dates: the attacks
// in the west and in the east for the army's deployment on the border,
// France's armistice and the Greek capitulation for the cities and the army
// lost.
TEST(BundledEvents, TheAttacksWaitForTheArmyAndTheDefeatedForTheirLosses) {
  SourceTreeCwd cwd;
  LogCapture log;
  RecordingPresentation screen;
  vsk::FatalErrorsThrow throws;
  std::unique_ptr<cGra> game;
  ASSERT_NO_THROW(game.reset(loadGame({europe1939Folder(), load_mode::kNewGame}, &installEvents)));
  const auto condition = [&](int id) -> sEventCondition& {
    for (const cEvent& e : game->events->getEvents())
      if (e.eventID == id) return const_cast<cEvent&>(e).condition;
    throw std::runtime_error("no event " + std::to_string(id));
  };
  const auto city = [&](const wchar_t* name) -> cCity& {
    for (cCity* c : game->cities)
      if (c->name == name) return *c;
    throw std::runtime_error("no city " + vsk::toUtf8(name));
  };
  const int germany = countryIdByName(*game, L"Germany");
  const int greece = countryIdByName(*game, L"Greece");
  game->getCountry(countryIdByName(*game, L"Poland"))->isActive = false;

  const auto armyTo = [&](const cCity& c) {
    for (cJednostkaLadowa* u : game->landUnits)
      if (u->countryId == germany && u->hexX >= 0) {
        u->hexX = c.x;
        u->hexY = c.y;
      }
  };
  armyTo(city(L"Berlin"));
  EXPECT_FALSE(condition(1009).evaluate()) << "the army in the east";
  armyTo(city(L"Cologne"));
  EXPECT_TRUE(condition(1009).evaluate()) << "the army on the Belgian border";
  armyTo(city(L"Stuttgart"));
  EXPECT_TRUE(condition(1009).evaluate()) << "the army against France on the Upper Rhine";

  // The attack in the east waits for the army on the Soviet border too; from
  // September a quarter of it there will do (1094), before that two fifths.
  const int soviets = countryIdByName(*game, L"Soviet Union");
  game->map->getHex(city(L"Paris").x, city(L"Paris").y)->controller = static_cast<std::uint8_t>(germany);
  armyTo(city(L"Berlin"));
  EXPECT_FALSE(condition(1022).evaluate()) << "the army in Germany";
  EXPECT_FALSE(condition(1094).evaluate()) << "the army in Germany";
  const auto partTo = [&](const cCity& c, int perCent) {
    std::vector<cJednostkaLadowa*> army;
    for (cJednostkaLadowa* u : game->landUnits)
      if (u->countryId == germany && u->hexX >= 0) army.push_back(u);
    for (std::size_t i = 0; i * 100 < army.size() * static_cast<std::size_t>(perCent); ++i) {
      army[i]->hexX = c.x;
      army[i]->hexY = c.y;
    }
  };
  partTo(city(L"Wilno"), 30);
  EXPECT_FALSE(condition(1022).evaluate()) << "three tenths on the border";
  EXPECT_TRUE(condition(1094).evaluate()) << "three tenths on the border";
  partTo(city(L"Wilno"), 45);
  EXPECT_TRUE(condition(1022).evaluate()) << "more than two fifths on the border";
  game->relations.setWar(germany, soviets, true);
  game->relations.setWar(soviets, germany, true);
  armyTo(city(L"Berlin"));
  EXPECT_TRUE(condition(1022).evaluate()) << "the war begun by the army's own declaration";
  EXPECT_FALSE(condition(1094).evaluate());
  game->relations.setWar(germany, soviets, false);
  game->relations.setWar(soviets, germany, false);
  game->map->getHex(city(L"Paris").x, city(L"Paris").y)->controller =
      static_cast<std::uint8_t>(countryIdByName(*game, L"France"));

  // France's armistice: Paris lost, or the north lost with the army down to
  // fewer than ten corps.
  const int france = countryIdByName(*game, L"France");
  game->relations.setWar(germany, france, true);
  game->relations.setWar(france, germany, true);
  game->map->getHex(city(L"Lille").x, city(L"Lille").y)->controller = static_cast<std::uint8_t>(germany);
  EXPECT_FALSE(condition(1012).evaluate()) << "the army whole";
  int corps = 0;
  for (cJednostkaLadowa* u : game->landUnits)
    if (u->countryId == france && u->type == 1 && ++corps > 9) u->setType(0);
  ASSERT_GE(corps, 10);
  EXPECT_TRUE(condition(1012).evaluate()) << "nine corps left";

  game->relations.setWar(germany, greece, true);
  game->relations.setWar(greece, germany, true);
  EXPECT_FALSE(condition(1092).evaluate());
  game->map->getHex(city(L"Athens").x, city(L"Athens").y)->controller = static_cast<std::uint8_t>(germany);
  EXPECT_FALSE(condition(1092).evaluate()) << "Salonika still Greek";
  game->map->getHex(city(L"Salonika").x, city(L"Salonika").y)->controller = static_cast<std::uint8_t>(germany);
  EXPECT_TRUE(condition(1092).evaluate());
}

// Italy's armistice waits for the Mediterranean war: an Allied foothold in
// Sicily or the south, or the last ports in Africa lost.
TEST(BundledEvents, ItalysArmisticeWaitsForSicilyOrTheLossOfAfrica) {
  SourceTreeCwd cwd;
  LogCapture log;
  RecordingPresentation screen;
  vsk::FatalErrorsThrow throws;
  std::unique_ptr<cGra> game;
  ASSERT_NO_THROW(game.reset(loadGame({europe1939Folder(), load_mode::kNewGame}, &installEvents)));
  sEventCondition* armistice = nullptr;
  for (const cEvent& e : game->events->getEvents())
    if (e.eventID == 1039) armistice = &const_cast<cEvent&>(e).condition;
  ASSERT_NE(armistice, nullptr);
  const int italy = countryIdByName(*game, L"Italy");
  const int uk = countryIdByName(*game, L"United Kingdom");
  const auto take = [&](const wchar_t* name, int by) {
    for (cCity* c : game->cities)
      if (c->name == name) {
        game->map->getHex(c->x, c->y)->controller = static_cast<std::uint8_t>(by);
        return;
      }
    FAIL() << "no city " << vsk::toUtf8(name);
  };

  take(L"Palermo", uk);
  EXPECT_FALSE(armistice->evaluate()) << "Italy at peace";
  game->relations.setWar(italy, uk, true);
  game->relations.setWar(uk, italy, true);
  EXPECT_TRUE(armistice->evaluate()) << "the Allies in Sicily";
  take(L"Palermo", italy);
  EXPECT_FALSE(armistice->evaluate());

  take(L"Tripoli", uk);
  take(L"Tobruk", uk);
  EXPECT_FALSE(armistice->evaluate()) << "Benghazi still Italian";
  take(L"Benghazi", uk);
  EXPECT_TRUE(armistice->evaluate()) << "Africa lost";
  take(L"Benghazi", italy);
  EXPECT_FALSE(armistice->evaluate());

  // Whichever enemy has come: the Red Army in Naples, or the last ports of
  // Africa shared between the Allies and the Comintern.
  const int soviet = countryIdByName(*game, L"Soviet Union");
  game->getCountry(soviet)->alliance = 3;
  take(L"Naples", soviet);
  EXPECT_TRUE(armistice->evaluate()) << "the Red Army in the south";
  take(L"Naples", italy);
  take(L"Benghazi", soviet);
  EXPECT_TRUE(armistice->evaluate()) << "Africa lost to both";
}

// Italy's surrender once Germany has fallen: also when it chose to fight on
// beside Germany at the armistice, not when it signed it.
TEST(BundledEvents, ItalySurrendersAfterGermanyHasFallenEvenIfItFoughtOn) {
  BundledConditions w;
  ASSERT_NE(w.game, nullptr);
  w.atWar(L"Italy", L"United Kingdom");
  w.control(L"Syracuse", L"United Kingdom");
  EXPECT_FALSE(w.holds(1080)) << "Germany still fights";
  w.game->getCountry(w.id(L"Germany"))->isActive = false;
  const std::pair<int, bool> cases[] = {{0, true}, {2, true}, {1, false}};
  for (const auto& [armistice, surrenders] : cases) {
    SCOPED_TRACE(armistice);
    w.game->eventFlags[1039] = armistice;
    EXPECT_EQ(w.holds(1080), surrenders);
  }
}

// An Italy that fought on at the armistice is offered it again once the
// enemy has stood on its soil for eight more impulses; signing it lets the
// German occupation follow as after the first offer.
TEST(BundledEvents, ItalysArmisticeComesAgainWhenTheEnemyStaysOnItsSoil) {
  BundledConditions w;
  ASSERT_NE(w.game, nullptr);
  w.atWar(L"Italy", L"United Kingdom");
  w.control(L"Syracuse", L"United Kingdom");
  struct Case {
    int armistice, impulsesOnItalianSoil;
    bool held, counts, offered;
  };
  const Case cases[] = {
      {2, 0, true, true, false},   // the count begins
      {2, 7, true, true, false},   // not yet
      {2, 8, true, false, true},   // the offer
      {2, 8, false, false, false}, // the foothold lost
      {0, 8, true, false, false},  // never refused
      {1, 8, true, false, false},  // signed already
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.armistice << " " << c.impulsesOnItalianSoil << " " << c.held);
    w.game->eventFlags[1039] = c.armistice;
    w.game->eventFlags[1103] = c.impulsesOnItalianSoil;
    w.control(L"Syracuse", c.held ? L"United Kingdom" : L"Italy");
    EXPECT_EQ(w.holds(1103), c.counts);
    EXPECT_EQ(w.holds(1102), c.offered);
  }

  w.game->eventFlags[1039] = 2;
  w.control(L"Syracuse", L"United Kingdom");
  EXPECT_FALSE(w.holds(1040));
  const cEvent* again = nullptr;
  for (const cEvent& e : w.game->events->getEvents())
    if (e.eventID == 1102) again = &e;
  ASSERT_NE(again, nullptr);
  ASSERT_TRUE(again->executeOption(1));
  EXPECT_FALSE(w.game->getCountry(w.id(L"Italy"))->isActive);
  EXPECT_EQ(w.game->eventFlags[1039], 1);
  EXPECT_TRUE(w.holds(1040)) << "the German occupation follows";
}

// Torch: three convoys sail from Gibraltar for Algiers, Oran and Casablanca
// as transports (which sail and unload; an order to land on arrival never
// sailed), and their passage sets off the French cease-fire that opens the
// ports to them.
TEST(BundledEvents, TorchConvoysSailFromGibraltarAndSetOffTheCeaseFire) {
  BundledConditions w;
  ASSERT_NE(w.game, nullptr);
  w.torchUnderWay();
  EXPECT_FALSE(w.holds(1076));

  const cEvent* torch = nullptr;
  for (const cEvent& e : w.game->events->getEvents())
    if (e.eventID == 1036) torch = &e;
  ASSERT_NE(torch, nullptr);
  std::set<int> before;
  for (const cFleet* f : w.game->fleets) before.insert(f->id);
  ASSERT_TRUE(torch->executeOption(1));

  const auto node = [&](const wchar_t* name) {
    return w.game->seaGraph.findNodeIdAtHex(w.city(name).x, w.city(name).y);
  };
  const int gibraltar = node(L"Gibraltar");
  std::set<int> bound;
  for (const cFleet* f : w.game->fleets) {
    if (before.count(f->id) || f->units.empty() || f->units.front()->type != unit_type::kCargoShip) continue;
    EXPECT_EQ(f->countryId, w.id(L"United Kingdom"));
    EXPECT_EQ(f->seaNodeId, gibraltar);
    EXPECT_EQ(f->aiOrder, fleet_order::kTransport);
    bound.insert(f->aiDestinationNode);
  }
  EXPECT_EQ(bound, (std::set<int>{node(L"Algiers"), node(L"Oran"), node(L"Casablanca")}));
  EXPECT_TRUE(w.holds(1076));
}

// Romania refusing the Soviet ultimatum fights the Soviet Union alone: it
// neither joins the Allies nor brings Britain and France into a war with
// the Comintern, as a neutral of the Allied zone attacked would.
TEST(BundledEvents, ARomaniaThatRefusesBessarabiaFightsTheSovietUnionAlone) {
  BundledConditions w;
  ASSERT_NE(w.game, nullptr);
  const cEvent* ultimatum = nullptr;
  for (const cEvent& e : w.game->events->getEvents())
    if (e.eventID == 1014) ultimatum = &e;
  ASSERT_NE(ultimatum, nullptr);
  const cCountry& romania = *w.game->getCountry(w.id(L"Romania"));
  ASSERT_EQ(romania.alliance, 0);
  ASSERT_TRUE(romania.isInOwnZoneOfInfluence()) << "the case that drew the Allies in";
  ASSERT_TRUE(ultimatum->executeOption(2));

  const auto atWar = [&](const wchar_t* a, const wchar_t* b) { return w.game->relations.isAtWar(w.id(a), w.id(b)); };
  EXPECT_TRUE(atWar(L"Soviet Union", L"Romania"));
  EXPECT_TRUE(atWar(L"Romania", L"Soviet Union"));
  EXPECT_EQ(romania.alliance, 0);
  for (const wchar_t* ally : {L"United Kingdom", L"France"}) {
    SCOPED_TRACE(vsk::toUtf8(ally));
    EXPECT_FALSE(atWar(ally, L"Soviet Union"));
    EXPECT_FALSE(atWar(L"Soviet Union", ally));
  }
}

// The computer declares war on whoever holds the hex it gathers its units
// for: a Normandy beach the Red Army reached first must leave the British
// target list rather than bring a war with the Soviet Union.
TEST(BundledEvents, TheRedArmyOnTheNormandyBeachesEndsTheBritishLanding) {
  BundledConditions w;
  ASSERT_NE(w.game, nullptr);
  cHex* beach = w.game->map->getHex(24, 37);
  w.game->eventFlags[1042] = 1;
  beach->controller = w.id(L"Germany");
  EXPECT_FALSE(w.holds(1095)) << "the beach still German";
  beach->controller = w.id(L"Soviet Union");
  EXPECT_TRUE(w.holds(1095));
  w.game->eventFlags[1042] = 0;
  EXPECT_FALSE(w.holds(1095)) << "no landing made";

  cCountry& britain = *w.game->getCountry(w.id(L"United Kingdom"));
  britain.aiData.CurrentTargets.push_back({24, 37, 1});
  const cEvent* standDown = nullptr;
  for (const cEvent& e : w.game->events->getEvents())
    if (e.eventID == 1095) standDown = &e;
  ASSERT_NE(standDown, nullptr);
  ASSERT_TRUE(standDown->executeOption(1));
  EXPECT_TRUE(std::none_of(britain.aiData.CurrentTargets.begin(), britain.aiData.CurrentTargets.end(),
                           [](const sAITarget& t) { return t.column == 24 && t.row == 37; }));
}

// The autumn mud and the winter of the war in the east lie on Russia west of
// the Volga, Moscow within it, and not beyond.
TEST(BundledEvents, TheMudAndTheWinterOfTheEastLieOnRussia) {
  BundledConditions w;
  ASSERT_NE(w.game, nullptr);
  const auto option = [&](int id) {
    for (const cEvent& e : w.game->events->getEvents())
      if (e.eventID == id) return e.executeOption(1);
    return false;
  };
  cHex* moscow = w.hex(L"Moscow");
  cHex* berlin = w.hex(L"Berlin");
  moscow->weather = berlin->weather = 0;
  ASSERT_TRUE(option(1028)) << "Rasputitsa";
  EXPECT_EQ(moscow->weather, 2) << "mud";
  EXPECT_EQ(berlin->weather, 0);
  ASSERT_TRUE(option(1029)) << "General Winter";
  EXPECT_EQ(moscow->weather, 1) << "snow";
  EXPECT_EQ(berlin->weather, 0);
}

TEST(BundledEvents, HeadlessGameFiresTheDatedEventsInOrder) {
  SourceTreeCwd cwd;
  // The begin dates of the bundled events, read as the game reads them.
  std::map<int, int> begins;  // ID -> yyyymmdd
  {
    LogCapture quiet;
    vsk::FatalErrorsThrow throws;
    cGra game;
    loadEurope1939(game);
    installEvents(game);
    game.events->loadScenarioEvents("Europe1939");
    for (const cEvent& e : game.events->getEvents())
      begins[e.eventID] = e.beginYear * 10000 + e.beginMonth * 100 + e.beginDay;
  }
  sSimOptions options;
  options.scenario = europe1939Folder();
  options.impulses = 30;
  options.seed = 1;
  options.installEvents = &installEvents;
  std::vector<int> fired[2];
  sSimResult results[2];
  for (int run = 0; run < 2; ++run) {
    LogCapture log;
    results[run] = runSimulation(options);
    ASSERT_TRUE(results[run].ok) << vsk::toUtf8(results[run].error);
    fired[run] = firings(LogCapture::lines());
  }
  EXPECT_EQ(results[0].finalDigest, results[1].finalDigest);
  EXPECT_EQ(fired[0], fired[1]);
  int counted = 0;
  for (const sSimImpulse& i : results[0].impulses) counted += i.eventsFired;
  EXPECT_EQ(counted, static_cast<int>(fired[0].size())) << "the per-impulse counts";

  std::set<int> seen;
  for (int id : fired[0]) EXPECT_TRUE(seen.insert(id).second) << id << " fired twice";
  // The events of September 1939 to June 1940 that wait for their date
  // alone (or for a war that only events start) fire in the order of their
  // dates; events that wait for a city to fall or for the computer players'
  // diplomacy (the Moscow Peace for Viipuri, Iceland for Denmark) may come
  // later than theirs.
  const int dated[] = {1000, 1002, 1003, 1004};
  std::vector<int> order;
  for (int id : fired[0])
    if (std::find(std::begin(dated), std::end(dated), id) != std::end(dated)) order.push_back(id);
  EXPECT_EQ(order, std::vector<int>(std::begin(dated), std::end(dated)));
  for (std::size_t i = 1; i < std::size(dated); ++i) EXPECT_LE(begins[dated[i - 1]], begins[dated[i]]) << dated[i];
}


// ---------------------------------------------------------------------------
// A country out of the game

// Every unit of the country, wherever it stands, by where it stands; and
// its convoys.
std::map<std::string, int> unitsOf(const cGra& game, int country) {
  std::map<std::string, int> out;
  const auto count = [&](const char* where, const auto& list) {
    for (const auto* u : list) out[where] += u->countryId == country;
  };
  count("on the map", game.landUnits);
  count("aboard a cargo ship", game.landUnitsOnCargoShips);
  count("aboard a landing ship", game.landUnitsOnAmphibiousShips);
  count("in the air", game.airUnits);
  count("at sea or in port", game.navalUnits);
  count("fleets", game.fleets);
  count("in the reserve", game.reservePool);
  count("in the naval reserve", game.navalReservePool);
  if (game.convoys) out["convoys"] = static_cast<int>(game.convoys->getConvoys(country).size());
  std::erase_if(out, [](const auto& kv) { return kv.second == 0; });
  return out;
}

// Denmark leaves the game by Germany's invasion: whatever of it stands
// anywhere goes with it, it is at war with nobody, and a save made after
// the fall brings none of it back.
TEST(BundledEvents, ACountryOutOfTheGameKeepsNoUnitAnywhere) {
  BundledConditions w;
  ASSERT_NE(w.game, nullptr);
  cGra& g = *w.game;
  const int denmark = w.id(L"Denmark");
  const auto land = [&](bool reserve) {
    auto* u = new cJednostkaLadowa();
    u->setType(1);
    u->id = g.takeNextLandUnitId();
    u->countryId = denmark;
    u->level = 1;
    u->strength = 100;
    u->inReserve = reserve;
    return u;
  };
  const auto ship = [&](int type, cFleet* fleet) {
    auto* s = new cJednostkaMorska();
    s->setType(type);
    s->id = g.takeNextNavalUnitId();
    s->countryId = denmark;
    s->hp = s->maxHp = 4;
    if (fleet) {
      fleet->addUnit(s);
      s->fleet = fleet;
      g.addNavalUnit(s);
    }
    return s;
  };
  // Another country's squadron, out in the first sea zone.
  cFleet* atSea = nullptr;
  for (cFleet* f : g.fleets)
    if (!atSea && f->countryId != denmark && !f->units.empty()) atSea = f;
  for (const sWezelGrafuMorz& n : g.seaGraph.nodes())
    if (atSea && !n.isPort()) {
      atSea->seaNodeId = n.id;
      break;
    }
  cJednostkaLotnicza* plane = nullptr;
  for (cJednostkaLotnicza* a : g.airUnits)
    if (!plane && a->countryId == w.id(L"Germany")) plane = a;
  const struct {
    const char* where;
    std::function<bool()> put;
  } places[] = {
      {"in port (its own squadron at Copenhagen)", [&] { return unitsOf(g, denmark)["at sea or in port"] == 1; }},
      {"at sea (a squadron it took over)",
       [&] {
         if (!atSea || g.seaGraph.node(atSea->seaNodeId).isPort()) return false;
         atSea->countryId = denmark;
         for (cJednostkaMorska* s : atSea->units) s->countryId = denmark;
         return true;
       }},
      {"aboard a cargo ship at sea",
       [&] {
         if (!atSea) return false;
         cJednostkaMorska* carrier = ship(unit_type::kCargoShip, atSea);
         cJednostkaLadowa* cargo = land(false);
         cargo->transporter = carrier;
         carrier->carriedUnit = cargo;
         g.landUnitsOnCargoShips.push_back(cargo);
         return true;
       }},
      {"in the air (a squadron it took over)",
       [&] {
         if (plane) plane->countryId = denmark;
         return plane != nullptr;
       }},
      {"in the reserve",
       [&] {
         g.reservePool.push_back(land(true));
         cJednostkaMorska* s = ship(41, nullptr);
         s->inReserve = true;
         g.navalReservePool.push_back(s);
         return true;
       }},
      {"in two convoys",
       [&] {
         const cCity& copenhagen = w.city(L"Copenhagen");
         const cCity& aarhus = w.city(L"Aarhus");
         return g.convoys->addConvoy(denmark, 0, 5, copenhagen.x, copenhagen.y, aarhus.x, aarhus.y) >= 0 &&
                g.convoys->addConvoy(denmark, 1, 5, aarhus.x, aarhus.y, copenhagen.x, copenhagen.y) >= 0;
       }},
  };
  for (const auto& p : places) EXPECT_TRUE(p.put()) << p.where;
  std::set<std::string> standing;
  for (const auto& [where, count] : unitsOf(g, denmark)) standing.insert(where);
  const std::set<std::string> everywhere = {"aboard a cargo ship", "at sea or in port", "convoys", "fleets",
                                            "in the air", "in the naval reserve", "in the reserve", "on the map"};
  ASSERT_EQ(standing, everywhere);

  const cEvent* invasion = nullptr;
  for (const cEvent& e : g.events->getEvents())
    if (e.eventID == 1006) invasion = &e;
  ASSERT_NE(invasion, nullptr);
  ASSERT_TRUE(invasion->executeOption(1));
  const cCountry& fallen = *g.getCountry(denmark);
  EXPECT_FALSE(fallen.isActive);
  EXPECT_EQ(unitsOf(g, denmark), (std::map<std::string, int>{}));
  EXPECT_FALSE(fallen.isAtWarWithAnyone()) << "nobody fights a country out of the game";
  const auto anyWithDenmark = [&](const cGra& game) {
    for (int k = 1; k <= game.relations.count(); ++k)
      if (game.relations.isAtWar(k, denmark)) return true;
    return false;
  };
  EXPECT_FALSE(anyWithDenmark(g));

  ASSERT_TRUE(g.saver->saveGame(L"after the fall", true));
  std::unique_ptr<cGra> again;
  ASSERT_NO_THROW(again.reset(
      loadGame({vsk::getMyGamesFolder() / "Saves" / "after the fall", load_mode::kSavedGame}, &installEvents)));
  ASSERT_NE(again, nullptr);
  EXPECT_FALSE(again->getCountry(denmark)->isActive);
  EXPECT_EQ(unitsOf(*again, denmark), (std::map<std::string, int>{}));
  EXPECT_FALSE(anyWithDenmark(*again));
}

// A country an event takes out of the game while it still holds its land
// is no target any more: the bomber beside its capital that could strike
// the city and the division in it finds nothing, and its bombing button
// says so.
TEST(BundledEvents, ACountryOutOfTheGameIsNoTarget) {
  BundledConditions w;
  ASSERT_NE(w.game, nullptr);
  cGra& g = *w.game;
  const int denmark = w.id(L"Denmark"), germany = w.id(L"Germany");
  w.atWar(L"Germany", L"Denmark");
  cHex* capital = w.hex(L"Copenhagen");
  if (!capital->unit) w.stand(capital, L"Denmark");
  cJednostkaLotnicza* bomber = nullptr;
  for (cJednostkaLotnicza* a : g.airUnits)
    if (!bomber && a->countryId == germany && a->type == unit_type::kTacticalBomber) bomber = a;
  ASSERT_NE(bomber, nullptr);
  // Onto the Danish islands' neighbour to the south, well in reach.
  cHex* from = g.map->getHex(bomber->hexX, bomber->hexY);
  from->unit = nullptr;
  cHex* base = nullptr;
  for (int dy = -3; dy <= 3 && !base; ++dy)
    for (int dx = -3; dx <= 3 && !base; ++dx) {
      cHex* h = g.map->getHex(capital->x + dx, capital->y + dy);
      if (h && h->isLand() && !h->unit && h != capital) base = h;
    }
  ASSERT_NE(base, nullptr);
  base->unit = bomber;
  base->controller = static_cast<std::uint8_t>(germany);
  bomber->hexX = base->x;
  bomber->hexY = base->y;
  bomber->actionPoints = 1;
  std::wstring hint;
  ASSERT_GT(bomber->markBombardmentTargets(false), 0);
  ASSERT_TRUE(bomber->canBombard(&hint));

  sEventEffect leaves;
  leaves.method = L"Country.SetActive";
  leaves.params[0] = denmark;
  leaves.params[1] = 0;
  ASSERT_TRUE(leaves.validate());
  leaves.execute();
  EXPECT_FALSE(g.getCountry(denmark)->isActive);
  EXPECT_EQ(capital->controller, denmark) << "the event left its land to it";
  EXPECT_EQ(capital->unit, nullptr);
  EXPECT_EQ(bomber->markBombardmentTargets(false), 0);
  EXPECT_FALSE(bomber->canBombard(&hint));
  EXPECT_EQ(hint, textBase().getText("unitpanel_bombardment_icon_hint_no_target"));
}

}  // namespace
}  // namespace vsk::test
