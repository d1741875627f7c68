// vsk-sim: plays a scenario headless, every country by its computer player.
//
//   vsk-sim [-v] [--game-log <file>] [--scenario <folder>] [--impulses N] [--seed S]
//           [--reload-every K] [--save <dir>] [--differences 1] [--profile]
//           [--consecutive] [--fields-at N] [--threaded] [--human <country>]
//           [--check-caches] [--check-battles] [--delays <ms>] [--war]
//
// -v writes the game's log lines to standard error as they come; without it
// no line is kept, and the lines that cost the most are not even formatted.
// --game-log <file> logs as the game does: the game's log object writes
// every line to <file>, in the game's format and encoding ("ConsoleOut.txt"),
// switched off and on where the game switches it. The player's game keeps
// every line, so speed figures are taken in this mode.
// Loads the scenario (default data/scenarios/Europe1939 below the working
// folder) as a new game, seeds the random generator with S (default 0) and
// plays N impulses (default 24). Prints one line per impulse: its number,
// the date it was played on, milliseconds, reports added, events fired and
// the game's digest; then the total, mean and maximum time, the final
// digest, and (unthreaded) the mean, 95th percentile and maximum processor
// time of an impulse, which waiting for a busy processor does not inflate,
// with the count over 300 ms. The scenario's scripted events come from data/scenarios/<name>
// below the working folder, as in the game. The same scenario and seed print
// the same digests. With K, the game is saved into <dir> (default: a
// temporary folder) and loaded back every K impulses; the line then also
// shows the reloaded game's digest, and with --differences 1 every field the
// reload changed follows it, one line each (gameFieldDifferences).
// --fields-at N lists every field of the game at the end of impulse N,
// before any reload, one "field: name=value" line each (gameFieldLines):
// two runs' listings side by side show where they part.
// --consecutive plays game after game, each from the next seed, until N
// impulses are played; every game but the last must end by its game-over
// rules, else the run fails. Each game's line shows the process's memory.
// --profile times every step of the computer players' turn script and ends
// with the steps' times summed per step and country, and per step, the
// costliest first, then the mean, 95th percentile and maximum of the ends
// of impulse.
// --threaded plays the computer turns on the game's worker thread while the
// main thread runs a frame loop without a window (runThreadedSimulation):
// the same seed prints the same digests as without it. A reload then holds
// the worker at the impulse end, saves, loads the save in mode 6 and starts
// a new worker. A watchdog ends the run with exit code 3 after 120 s
// without progress, printing both threads' states.
// --human <country> (implies --threaded) makes that country human and the
// viewer; its turns are ended at once through the end-of-turn road, with
// the autosave (into the user folder's Saves), so hand-overs, banners and
// shown dialogs cross the threads. The run ends with the count of dialogs.
// --check-caches computes afresh, beside every move range an attack series
// kept (read by the series or by the computer's other moves), the range it
// stands for, and beside every unit's supply source read
// from its country's search from the cities, the walk from the unit; it
// ends with the counts of both and of the differences (any difference is an
// error: exit code 4).
// --check-battles checks every land battle against the units
// (cLandBattleCheck, units/battle_check.h): each loss its record and
// texts give is the fall of that unit's combat value, each side's factors
// make its effective figure, the ratio and the column are the attack
// panel's; and every strike: each of its reports gives both sides' losses
// as the units', the city's or the ships' fall, and says who was destroyed;
// it ends with the counts of battles and strikes and of differences, each
// difference on a line (any is an error: exit code 5). Run it in a folder
// with the game's texts (lang_ENG.db) to check the printed lines too.
// --war prints, after every impulse, the figures of the war behind the
// digests (developer use): "out:" the countries out of the game, "war:" per
// country at war, its land units on the map (count, strength, their mean
// supply level, those on garrison or hold-city orders, by type),
// those in the reserve pool and of them the ready ones, air units,
// production points, the computer's purchase waiting for points and cities
// of victory points held; "front: A>B" per
// pair of countries at war, A's land strength within 2 hexes of B's land
// units, how many of B's units stand there and how many of those on a fort
// or behind a river side facing A; "attacks: A>B" what A's attack series
// planned and carried out against B in the impulse (cCountryAI::attackTally);
// "abroad: A on B" A's land units on land first owned by B, by that land's
// nearest city of victory points, and "home: A on A" those on its own land;
// "weather: A" A's first-owned land hexes, those under snow and under mud
// and those outside the weather roll (no weather zone on the map, or taken
// out of it by an event);
// "units: A" A's land units lost since the last impulse (on the map, on
// ships or in the reserve then, and now nowhere or another country's) and
// those new to it (bought, placed by an event or taken over);
// "orders: A" A's land units by the computer's operational order: by the
// city a garrison, hold-city or fort order keeps, the others by the country
// whose land they stand on;
// "taken: city by A" each city of victory points whose controller changed in
// the impulse; "hexes: A<B n" the land hexes A took from B in the impulse;
// "lost: A units n strength s" A's land units gone from the map, the ships
// and the reserve pool since the last impulse, with the strength they had
// then; "flag: N=v" each event flag the impulse changed (a firing sets its
// event's flag to the option taken).
// Every delay is 0 (--delays <ms> sets them all for a threaded run, which
// then sleeps them as the window does, the pause before each battle the
// human country sees included): the tool reads no "Settings.ini".
// --allies-actions 0|1 sets the "show allies' actions" setting (on by
// default): what the viewer is shown of the computer's turns, never what
// they do, so the digests are the same either way.
// A threaded run ends with the worker's wall time split into its computing,
// the delays it slept and its other waits.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <ctime>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <string>
#include <utility>
#include <vector>
#include <string_view>

#include "ai/country_ai.h"
#include "core/delays.h"
#include "core/log.h"
#include "core/numbers.h"
#include "core/services.h"
#include "core/text.h"
#include "core/textbase.h"
#include "events/events.h"
#include "framework/settings.h"
#include "game/game_digest.h"
#include "game/game_fields.h"
#include "game/gra.h"
#include "game/save/save_door.h"
#include "game/sim.h"
#include "game/temp.h"
#include "world/hex_geometry.h"
#include "units/battle_check.h"
#include "units/unit.h"
#include "world/city.h"
#include "world/country/country.h"
#include "world/map.h"
#include "world/supply.h"

namespace {

int usage() {
  std::fprintf(stderr,
               "usage: vsk-sim [-v] [--game-log <file>] [--scenario <folder>] [--impulses N] [--seed S] [--reload-every K] [--save <dir>] "
               "[--differences 1] [--profile] [--consecutive] [--fields-at N] [--threaded] [--human <country>] "
               "[--check-caches] [--check-battles] [--delays <ms>] [--war] [--allies-actions 0|1]\n");
  return 2;
}

bool number(const char* text, long long min, long long max, long long& out) {
  const std::string_view s(text);
  if (s.empty() || s.size() > 12) return false;
  for (char c : s)
    if (c < '0' || c > '9') return false;
  out = std::stoll(std::string(s));
  return out >= min && out <= max;
}

void quiet(std::wstring_view) {}

// --profile: the wall times of the ends of impulse, from the log lines that
// open and close them.
struct ImpulseEndTimes {
  bool verbose = false;
  bool gameLog = false;
  std::chrono::steady_clock::time_point started;
  std::clock_t cpuStarted = 0;
  bool open = false;
  std::vector<double> milliseconds, cpuMilliseconds;
};
ImpulseEndTimes& impulseEndTimes() {
  static ImpulseEndTimes times;
  return times;
}
void timingSink(std::wstring_view line) {
  ImpulseEndTimes& t = impulseEndTimes();
  if (t.verbose) vsk::stderrLogSink(line);
  if (t.gameLog) consoleLog().writeShowingNul(line);
  if (line == L"Zaczynam wykonywanie konca impulsu") {
    t.started = std::chrono::steady_clock::now();
    t.cpuStarted = std::clock();
    t.open = true;
  } else if (t.open && line == L"Updatuje minimape po koncu impulsu") {
    t.milliseconds.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t.started).count());
    t.cpuMilliseconds.push_back(1000.0 * static_cast<double>(std::clock() - t.cpuStarted) / CLOCKS_PER_SEC);
    t.open = false;
  }
}

// The process's resident memory now and at its peak, in MB ("VmRSS" and
// "VmHWM" of /proc/self/status); empty where the file is not there.
std::string memoryText() {
  std::FILE* f = std::fopen("/proc/self/status", "r");
  if (!f) return {};
  long rss = -1, peak = -1;
  char line[256];
  while (std::fgets(line, sizeof line, f)) {
    long kb = 0;
    if (std::sscanf(line, "VmRSS: %ld kB", &kb) == 1) rss = kb;
    if (std::sscanf(line, "VmHWM: %ld kB", &kb) == 1) peak = kb;
  }
  std::fclose(f);
  if (rss < 0 || peak < 0) return {};
  char text[64];
  std::snprintf(text, sizeof text, "  memory %ld MB (peak %ld MB)", rss / 1024, peak / 1024);
  return text;
}

// The summed times, the costliest first.
void printProfile(const char* title, const std::map<std::string, double>& times) {
  std::vector<std::pair<std::string, double>> rows(times.begin(), times.end());
  std::stable_sort(rows.begin(), rows.end(), [](const auto& a, const auto& b) { return a.second > b.second; });
  std::printf("%s\n", title);
  for (const auto& [name, ms] : rows) std::printf("  %10.2f ms  %s\n", ms, name.c_str());
}

// --war: the figures of the war after an impulse.
// What --war remembers from one impulse to the next: the controller of each
// city of victory points (by name), the event flags, the controller of each
// hex and each land unit's owner and strength (by its id).
struct sWarMemory {
  std::map<std::wstring, int> holders;
  std::vector<int> flags;
  std::vector<std::uint8_t> controllers;  // per hex of the map
  std::map<int, std::pair<int, int>> landUnits;  // id -> country, strength (0 in the reserve)
};

// A country's name by its id, "-" for none.
std::string countryName(const cGra& game, int id) {
  const cCountry* c = game.getCountry(id);
  return c ? vsk::toUtf8(c->name) : std::string("-");
}

// A country in the war: active and at war with someone.
bool inTheWar(const cCountry* c) { return c->isActive && c->isAtWarWithAnyone(); }

// A country's land units on the map, its reserve, air units and cities of
// victory points.
struct sWarSide {
  int units = 0, strength = 0, reserve = 0, ready = 0, air = 0, cities = 0, garrisons = 0;
  long long supply = 0;  // the land units' supply levels, summed
  std::map<int, int> byType;
};

std::map<int, sWarSide> countWarSides(const cGra& game) {
  std::map<int, sWarSide> sides;
  for (const cJednostkaLadowa* u : game.landUnits) {
    if (!u || u->hexX < 0) continue;
    sWarSide& s = sides[u->countryId];
    ++s.units;
    s.strength += const_cast<cJednostkaLadowa*>(u)->getStrength();
    s.supply += u->supplyLevel;
    ++s.byType[u->type];
    if (u->aiOrder == ai_order::kGarrison || u->aiOrder == ai_order::kHoldTemporarily) ++s.garrisons;
  }
  for (const cJednostkaLotnicza* u : game.airUnits)
    if (u) ++sides[u->countryId].air;
  for (const cJednostka* u : game.reservePool)
    if (u) {
      ++sides[u->countryId].reserve;
      if (u->availableInTurns == 0) ++sides[u->countryId].ready;
    }
  for (const cCity* c : game.cities)
    if (c->victoryPoints > 0) ++sides[c->getControllerId()].cities;
  return sides;
}

// The computer's purchase waiting for points: its kind (5 land, 6 air,
// 7 naval unit, 4 research, 10 strategic point) and, for a unit, its
// type and price.
std::string purchaseQueueText(const cCountry& c) {
  std::string queue = "-";
  if (!c.aiData.PurchaseQueue.empty()) {
    const int kind = c.aiData.PurchaseQueue.front();
    char one[64];
    if (kind >= 5 && kind <= 7) {
      const sPurchaseChoice& choice = c.aiData.NewUnitPurchaseData[kind - 5];
      std::snprintf(one, sizeof one, "%d:%d@%.0f", kind, choice.type, static_cast<double>(choice.price));
    } else {
      std::snprintf(one, sizeof one, "%d", kind);
    }
    queue = one;
  }
  return queue;
}

// "war:" per country at war, then "out:" the countries no longer active.
void printWarSides(const cGra& game, const char* when) {
  std::map<int, sWarSide> sides = countWarSides(game);
  for (const cCountry* c : game.countries) {
    if (!inTheWar(c)) continue;
    const sWarSide& s = sides[c->id];
    std::string types;
    for (const auto& [t, n] : s.byType) {
      char one[32];
      std::snprintf(one, sizeof one, " %d:%d", t, n);
      types += one;
    }
    const std::string queue = purchaseQueueText(*c);
    std::printf(
        "war: %s %s units %d strength %d supply %.1f garrisons %d reserve %d ready %d air %d pp %.0f queue %s cities "
        "%d types%s\n",
        when, vsk::toUtf8(c->name).c_str(), s.units, s.strength,
        s.units == 0 ? 0.0 : static_cast<double>(s.supply) / static_cast<double>(s.units), s.garrisons, s.reserve,
        s.ready, s.air, static_cast<double>(c->productionPoints), queue.c_str(), s.cities, types.c_str());
  }
  std::string out;
  for (const cCountry* c : game.countries)
    if (!c->isActive) out.append(" ").append(vsk::toUtf8(c->name)).append(";");
  std::printf("out: %s%s\n", when, out.c_str());
}

// "front:" per pair of enemies: A's land units within two hexes of B's and
// their strength, B's land units next to A's (on a fort, behind a river).
void printFront(const cGra& game, const cMap& map, const char* when, const cCountry& a, const cCountry& b) {
  int near = 0, nearUnits = 0, facing = 0, onFort = 0, behindRiver = 0;
  for (const cJednostkaLadowa* d : game.landUnits) {
    if (!d || d->countryId != b.id || d->hexX < 0) continue;
    bool faced = false, river = false;
    for (int dir = 0; dir < 6; ++dir) {
      if (!map.hasNeighbour(d->hexX, d->hexY, dir)) continue;
      const cHex* n = map.getNeighbour(d->hexX, d->hexY, dir);
      if (n->unit && n->unit->countryId == a.id && n->unit->isLand()) {
        faced = true;
        river = river || map.getHex(d->hexX, d->hexY)->hasRiver(dir);
      }
    }
    if (!faced) continue;
    ++facing;
    if (map.getHex(d->hexX, d->hexY)->fortLevel > 0) ++onFort;
    if (river) ++behindRiver;
  }
  for (const cJednostkaLadowa* u : game.landUnits) {
    if (!u || u->countryId != a.id || u->hexX < 0) continue;
    for (const cJednostkaLadowa* d : game.landUnits)
      if (d && d->countryId == b.id && d->hexX >= 0 && vsk::hexDistance(u->hexX, u->hexY, d->hexX, d->hexY) <= 2) {
        ++nearUnits;
        near += const_cast<cJednostkaLadowa*>(u)->getStrength();
        break;
      }
  }
  if (nearUnits == 0 && facing == 0) return;
  std::printf("front: %s %s>%s near %d units %d; facing %d, on a fort %d, behind a river %d\n", when,
              vsk::toUtf8(a.name).c_str(), vsk::toUtf8(b.name).c_str(), near, nearUnits, facing, onFort, behindRiver);
}

// Land units by the land they stand on: per country at war, those on land
// first owned by any country, counted by that land's nearest city of
// victory points ("home" on its own land, "abroad" on another's).
void printAbroad(const cGra& game, const cMap& map, const char* when) {
  std::map<std::pair<int, int>, std::map<const cCity*, int>> abroad;
  for (const cJednostkaLadowa* u : game.landUnits) {
    if (!u || u->hexX < 0 || !map.isInside(u->hexX, u->hexY)) continue;
    const int land = map.getHex(u->hexX, u->hexY)->originalOwner;
    if (land == 0) continue;
    const cCity* nearest = nullptr;
    int best = 0;
    for (const cCity* c : game.cities) {
      if (c->victoryPoints <= 0 || !map.isInside(c->x, c->y) || map.getHex(c->x, c->y)->originalOwner != land)
        continue;
      const int d = vsk::hexDistance(u->hexX, u->hexY, c->x, c->y);
      if (!nearest || d < best) {
        nearest = c;
        best = d;
      }
    }
    if (nearest) ++abroad[{u->countryId, land}][nearest];
  }
  for (const auto& [pair, byCity] : abroad) {
    const cCountry *who = nullptr, *where = nullptr;
    for (const cCountry* c : game.countries) {
      if (c->id == pair.first) who = c;
      if (c->id == pair.second) where = c;
    }
    if (!who || !where || !inTheWar(who)) continue;
    std::string text;
    for (const auto& [c, n] : byCity)
      text.append(" ").append(vsk::toUtf8(c->name)).append("=").append(std::to_string(n));
    std::printf("%s: %s %s on %s%s\n", pair.first == pair.second ? "home" : "abroad", when,
                vsk::toUtf8(who->name).c_str(), vsk::toUtf8(where->name).c_str(), text.c_str());
  }
}

// The weather on the land first owned by each country at war: its land
// hexes under snow and under mud, and those the weather roll leaves be
// (land of no weather zone, and what an event took out of its zone).
void printWeather(const cGra& game, const cMap& map, const char* when) {
  struct Weather {
    int land = 0, snow = 0, mud = 0, outside = 0;
  };
  std::map<int, Weather> weather;
  for (const cHex& h : map.hexes) {
    if (h.isSea() || h.originalOwner == 0) continue;
    Weather& w = weather[h.originalOwner];
    ++w.land;
    if (h.weather == kWeatherSnow) ++w.snow;
    if (h.weather == kWeatherMud) ++w.mud;
    if (!h.weatherZone) ++w.outside;
  }
  for (const cCountry* c : game.countries) {
    if (!inTheWar(c)) continue;
    const auto found = weather.find(c->id);
    if (found == weather.end()) continue;
    const Weather& w = found->second;
    std::printf("weather: %s %s land %d snow %d mud %d outside %d\n", when, vsk::toUtf8(c->name).c_str(), w.land,
                w.snow, w.mud, w.outside);
  }
}

// Land units lost and new per country since the last impulse (the first
// impulse only remembers them): "units:" counts a unit gone or taken over
// as lost by its owner then and new to its owner now, "lost:" the units
// gone, with their strength.
void printUnitChanges(const cGra& game, const char* when, sWarMemory& memory) {
  std::map<int, std::pair<int, int>> now;
  for (const auto* list : {&game.landUnits, &game.landUnitsOnCargoShips, &game.landUnitsOnAmphibiousShips})
    for (const cJednostkaLadowa* u : *list)
      if (u) now[u->id] = {u->countryId, const_cast<cJednostkaLadowa*>(u)->getStrength()};
  for (const cJednostka* u : game.reservePool)
    if (u && u->isLand()) now[u->id] = {u->countryId, 0};
  if (!memory.landUnits.empty()) {
    std::map<int, std::pair<int, int>> change;  // country: lost, new
    std::map<int, std::pair<int, int>> gone;    // country: units, strength
    for (const auto& [id, was] : memory.landUnits) {
      const auto is = now.find(id);
      if (is == now.end()) {
        ++gone[was.first].first;
        gone[was.first].second += was.second;
      }
      if (is == now.end() || is->second.first != was.first) ++change[was.first].first;
    }
    for (const auto& [id, is] : now) {
      const auto was = memory.landUnits.find(id);
      if (was == memory.landUnits.end() || was->second.first != is.first) ++change[is.first].second;
    }
    for (const cCountry* c : game.countries) {
      if (!inTheWar(c)) continue;
      const auto found = change.find(c->id);
      if (found == change.end()) continue;
      std::printf("units: %s %s lost %d new %d\n", when, vsk::toUtf8(c->name).c_str(), found->second.first,
                  found->second.second);
    }
    for (const auto& [country, n] : gone)
      std::printf("lost: %s %s units %d strength %d\n", when, countryName(game, country).c_str(), n.first, n.second);
  }
  memory.landUnits = std::move(now);
}

// Cities taken since the last impulse (the first impulse only remembers
// them).
void printTakenCities(const cGra& game, const char* when, sWarMemory& memory) {
  for (const cCity* c : game.cities) {
    if (c->victoryPoints <= 0) continue;
    const int holder = c->getControllerId();
    const auto known = memory.holders.find(c->name);
    if (known != memory.holders.end() && known->second != holder) {
      std::printf("taken: %s %s by %s\n", when, vsk::toUtf8(c->name).c_str(), countryName(game, holder).c_str());
    }
    memory.holders[c->name] = holder;
  }
}

// Land hexes that changed hands in the impulse, by the pair (A took them
// from B).
void printTakenHexes(const cGra& game, const cMap& map, const char* when, sWarMemory& memory) {
  std::map<std::pair<int, int>, int> taken;
  if (memory.controllers.size() == map.hexes.size())
    for (std::size_t i = 0; i < map.hexes.size(); ++i) {
      const cHex& h = map.hexes[i];
      if (!h.isSea() && h.controller != memory.controllers[i]) ++taken[{h.controller, memory.controllers[i]}];
    }
  memory.controllers.resize(map.hexes.size());
  for (std::size_t i = 0; i < map.hexes.size(); ++i) memory.controllers[i] = map.hexes[i].controller;
  for (const auto& [pair, n] : taken)
    std::printf("hexes: %s %s<%s %d\n", when, countryName(game, pair.first).c_str(),
                countryName(game, pair.second).c_str(), n);
}

// The computer's operational orders of each country at war's land units
// (as its last planning left them): for the garrisons (1), the cities held
// until a garrison comes (2) and the forts held (9) the city they keep
// (the destination of a garrison on its way, "-" for a hex without one),
// for the other orders the country whose land the unit stands on.
void printOrders(const cGra& game, const cMap& map, const char* when) {
  for (const cCountry* c : game.countries) {
    if (!inTheWar(c)) continue;
    std::map<std::string, int> held;
    for (const cJednostkaLadowa* u : game.landUnits) {
      if (!u || u->countryId != c->id || u->hexX < 0) continue;
      const int order = u->aiOrder;
      std::string where = "-";
      if (order == ai_order::kGarrison || order == ai_order::kHoldTemporarily || order == ai_order::kHoldFort) {
        int x = order == ai_order::kHoldFort ? static_cast<int>(u->hexX) : static_cast<int>(u->aiTargetX);
        int y = order == ai_order::kHoldFort ? static_cast<int>(u->hexY) : static_cast<int>(u->aiTargetY);
        if (order != ai_order::kHoldFort && u->aiUltimateTargetX >= 0) {
          x = u->aiUltimateTargetX;
          y = u->aiUltimateTargetY;
        }
        const cCity* city = map.isInside(x, y) ? map.getHex(x, y)->city : nullptr;
        if (city) where = vsk::toUtf8(city->name);
      } else if (map.isInside(u->hexX, u->hexY)) {
        where = countryName(game, map.getHex(u->hexX, u->hexY)->originalOwner);
      }
      ++held[std::to_string(order) + ":" + where];
    }
    std::string text;
    for (const auto& [key, n] : held) text.append(" ").append(key).append("=").append(std::to_string(n));
    std::printf("orders: %s %s%s\n", when, vsk::toUtf8(c->name).c_str(), text.c_str());
  }
}

// The event flags changed since the last impulse, then the impulse's
// attacks by pair of countries.
void printFlagsAndAttacks(const cGra& game, const char* when, std::map<std::string, long long>& tally,
                          sWarMemory& memory) {
  for (std::size_t i = 0; i < game.eventFlags.size() && i < memory.flags.size(); ++i)
    if (memory.flags[i] != game.eventFlags[i]) std::printf("flag: %s %zu=%d\n", when, i, game.eventFlags[i]);
  memory.flags = game.eventFlags;
  std::map<std::string, std::string> lines;
  for (const auto& [key, n] : tally) {
    const std::size_t space = key.find('|');
    std::string& line = lines[key.substr(0, space)];
    line.append(" ").append(key, space + 1, std::string::npos).append("=").append(std::to_string(n));
  }
  for (const auto& [pair, text] : lines) std::printf("attacks: %s %s%s\n", when, pair.c_str(), text.c_str());
  tally.clear();
}

void printWar(const cGra& game, std::map<std::string, long long>& tally, sWarMemory& memory) {
  const cGra::sShownDate d = game.shownDate();
  char when[16];
  std::snprintf(when, sizeof when, "%04d-%02d-%02d", d.year, d.month, d.day);
  printWarSides(game, when);
  const cMap* map = game.map;
  if (map)
    for (const cCountry* a : game.countries) {
      if (!inTheWar(a)) continue;
      for (const cCountry* b : game.countries)
        if (b != a && b->isActive && a->isAtWarWith(b->id)) printFront(game, *map, when, *a, *b);
    }
  if (map) printAbroad(game, *map, when);
  if (map) printWeather(game, *map, when);
  printUnitChanges(game, when, memory);
  printTakenCities(game, when, memory);
  if (map) printTakenHexes(game, *map, when, memory);
  if (map) printOrders(game, *map, when);
  printFlagsAndAttacks(game, when, tally, memory);
}

// The logging the options ask for: the game's own log (--game-log), the
// lines on stderr (-v), the impulse ends timed (--profile). False when the
// log cannot be created.
bool startLogging(int argc, char** argv) {
  bool verbose = false;
  bool timeImpulseEnds = false;
  const char* gameLog = nullptr;
  for (int i = 1; i < argc; ++i) {
    if (std::string_view(argv[i]) == "-v") verbose = true;
    if (std::string_view(argv[i]) == "--profile") timeImpulseEnds = true;
    if (std::string_view(argv[i]) == "--game-log" && i + 1 < argc) gameLog = argv[++i];
  }
  impulseEndTimes().verbose = verbose;
  if (gameLog) {
    // The game's own log at that path; the timing sink passes every line on to it.
    vsk::startCoreServices(std::filesystem::path(gameLog));
    if (!consoleLog().isOpen()) {
      std::fprintf(stderr, "vsk-sim: cannot create the log %s\n", gameLog);
      return false;
    }
    impulseEndTimes().gameLog = true;
    // Its lines reach the log as they are, NULs shown there, unless they
    // also go to standard error.
    if (timeImpulseEnds || verbose) vsk::setLogSink(&timingSink, true, !verbose);
  } else {
    // Without -v no line is kept: the computer player skips its costly lines.
    vsk::startToolServices(timeImpulseEnds ? &timingSink : verbose ? &vsk::stderrLogSink : &quiet, verbose);
  }
  return true;
}

// The game's texts, as the game loads them from its folder: what the game
// names (new fleets, reports) reads as the player would see it in a save.
// Without one (a folder holding only the data) it plays on, named by the
// keys; one that is there but damaged ends the run (false), as the game's
// start.
bool loadTexts() {
  if (std::wstring failure; !textBase().load("lang_LANGID.db", true, &failure)) {
    std::error_code ec;
    if (std::filesystem::exists(std::filesystem::symlink_status("lang_ENG.db", ec))) {
      std::fprintf(stderr, "%s\n", vsk::toUtf8(failure).c_str());
      return false;
    }
    std::fprintf(stderr,
                 "vsk-sim: no string base (lang_ENG.db) in this folder: new fleets and reports are named by their "
                 "keys, and the digests differ from the game's\n");
  }
  return true;
}

// The switches of the tool itself, beside the simulation's options.
struct sToolSwitches {
  bool profile = false;
  bool consecutive = false;
  bool checkCaches = false;
  bool checkBattles = false;
  bool war = false;
};

// The command line into the options and the switches; false on a word it
// does not know or a value out of range.
bool readOptions(int argc, char** argv, sSimOptions& options, sToolSwitches& switches) {
  for (int i = 1; i < argc; ++i) {
    const std::string_view arg = argv[i];
    if (arg == "-v") continue;
    if (arg == "--game-log") {
      ++i;
      continue;
    }
    if (arg == "--profile") {
      switches.profile = true;
      continue;
    }
    if (arg == "--consecutive") {
      switches.consecutive = true;
      continue;
    }
    if (arg == "--check-caches") {
      switches.checkCaches = true;
      continue;
    }
    if (arg == "--check-battles") {
      switches.checkBattles = true;
      continue;
    }
    if (arg == "--threaded") {
      options.threaded = true;
      continue;
    }
    if (arg == "--war") {
      switches.war = true;
      continue;
    }
    if (i + 1 >= argc) return false;
    const char* value = argv[++i];
    long long n = 0;
    if (arg == "--scenario") {
      options.scenario = value;
    } else if (arg == "--save") {
      options.saveDir = value;
    } else if (arg == "--human" && value[0] != '\0') {
      options.humanCountry = vsk::fromUtf8(value);
      options.threaded = true;
    } else if (arg == "--allies-actions" && number(value, 0, 1, n)) {
      vsk::settings().showAlliesActions = n != 0;
    } else if (arg == "--delays" && number(value, 0, 20000, n)) {
      options.delayMs = static_cast<float>(n);
      options.threaded = true;
    } else if (arg == "--impulses" && number(value, 0, 1000000, n)) {
      options.impulses = static_cast<int>(n);
    } else if (arg == "--seed" && number(value, 0, 0xFFFFFFFFll, n)) {
      options.seed = static_cast<std::uint32_t>(n);
    } else if (arg == "--reload-every" && number(value, 0, 1000000, n)) {
      options.reloadEvery = static_cast<int>(n);
    } else if (arg == "--differences" && number(value, 0, 1, n)) {
      options.listReloadDifferences = n != 0;
    } else if (arg == "--fields-at" && number(value, 1, 1000000, n)) {
      const int at = static_cast<int>(n);
      options.afterImpulse = [at](int impulse, const cGra& game) {
        if (impulse != at) return;
        for (const std::string& line : gameFieldLines(game)) std::printf("field: %s\n", line.c_str());
      };
    } else {
      return false;
    }
  }
  return true;
}

// The cache counts of the game playing now and of the games before it
// (a reload makes new players and a new supply calculator).
struct sCacheCounts {
  long long kept = 0, computed = 0, differed = 0, sourcesCompared = 0, sourcesDiffered = 0, reachesCompared = 0,
            reachesDiffered = 0;
  void add(const sCacheCounts& o) {
    kept += o.kept;
    computed += o.computed;
    differed += o.differed;
    sourcesCompared += o.sourcesCompared;
    sourcesDiffered += o.sourcesDiffered;
    reachesCompared += o.reachesCompared;
    reachesDiffered += o.reachesDiffered;
  }
  // The counts the game's players and calculators hold now.
  static sCacheCounts of(const cGra& game) {
    sCacheCounts now;
    for (const cCountryAI* player : game.countryAIs)
      if (player) {
        now.kept += player->moveRangeCacheStats.kept;
        now.computed += player->moveRangeCacheStats.computed;
        now.differed += player->moveRangeCacheStats.differed;
      }
    if (const cSupplyCalculator* supply = game.temp.supplyCalculator) {
      now.sourcesCompared = supply->sourceCheck.compared;
      now.sourcesDiffered = supply->sourceCheck.differed;
    }
    now.reachesCompared = game.cityGraph.reachCheck.compared;
    now.reachesDiffered = game.cityGraph.reachCheck.differed;
    return now;
  }
};

void printImpulse(const sSimImpulse& s) {
  std::printf("%4d  %-18s %9.2f ms  reports %4d  events %3d  %s", s.number, vsk::toUtf8(s.date).c_str(),
              s.milliseconds, s.reportsAdded, s.eventsFired, digestText(s.digest).c_str());
  if (s.reloadedDigest != 0) std::printf("  reloaded %s", digestText(s.reloadedDigest).c_str());
  std::printf("\n");
  for (const std::string& d : s.reloadDifferences) std::printf("      changed by the reload: %s\n", d.c_str());
  std::fflush(stdout);
}

// Game after game from successive seeds; the totals cover them all.
sSimResult runConsecutiveGames(sSimOptions& options) {
  sSimResult result;
  const int wanted = options.impulses;
  int played = 0;
  for (int game = 1; played < wanted; ++game) {
    options.impulses = wanted - played;
    const sSimResult one = runSimulation(options, printImpulse);
    if (!one.ok) {
      result = one;
      break;
    }
    const int n = static_cast<int>(one.impulses.size());
    played += n;
    std::printf("game %d  seed %u  impulses %d  %s%s\n", game, options.seed, n,
                one.gameOver ? "ended: game over" : "cut at the impulse limit", memoryText().c_str());
    result.ok = true;
    result.impulses.insert(result.impulses.end(), one.impulses.begin(), one.impulses.end());
    result.totalMilliseconds += one.totalMilliseconds;
    result.maxMilliseconds = std::max(result.maxMilliseconds, one.maxMilliseconds);
    result.finalDigest = one.finalDigest;
    result.dialogsShown += one.dialogsShown;
    result.bannersShown += one.bannersShown;
    if (!one.gameOver && played < wanted) {
      result.ok = false;
      result.error = L"a game stopped before its end";
      break;
    }
    if (n == 0) break;
    ++options.seed;
  }
  return result;
}

// The impulses' times and the final digest; the processor time of an
// unthreaded run.
void printTotals(const sSimResult& result, bool threaded) {
  const std::size_t n = result.impulses.size();
  std::printf("impulses %zu  total %.2f ms  mean %.2f ms  max %.2f ms\n", n, result.totalMilliseconds,
              n ? result.totalMilliseconds / static_cast<double>(n) : 0.0, result.maxMilliseconds);
  std::printf("digest %s%s\n", digestText(result.finalDigest).c_str(), memoryText().c_str());
  if (threaded || n == 0) return;
  std::vector<double> cpu;
  double cpuTotal = 0;
  for (const sSimImpulse& s : result.impulses) {
    cpu.push_back(s.cpuMilliseconds);
    cpuTotal += s.cpuMilliseconds;
  }
  std::sort(cpu.begin(), cpu.end());
  const std::size_t p95 = std::min(n - 1, (n * 95 + 99) / 100 - 1);
  int over300 = 0;
  for (double ms : cpu) over300 += ms > 300.0;
  std::printf("processor time: mean %.2f ms  p95 %.2f ms  max %.2f ms  over 300 ms %d\n",
              cpuTotal / static_cast<double>(n), cpu[p95], cpu.back(), over300);
}

void printCaches(const sCacheCounts& counts, bool checkCaches) {
  std::printf("move ranges kept %lld  computed %lld  different %lld\n", counts.kept, counts.computed, counts.differed);
  if (checkCaches) {
    std::printf("supply sources compared %lld  different %lld\n", counts.sourcesCompared, counts.sourcesDiffered);
    std::printf("overland reaches compared %lld  different %lld\n", counts.reachesCompared, counts.reachesDiffered);
  }
}

void printThreaded(const sSimResult& result) {
  std::printf("dialogs shown %d  new-turn banners %d\n", result.dialogsShown, result.bannersShown);
  std::printf("frames %lld  longest wait of a frame for the game lock %.2f ms\n", result.frames,
              result.maxFrameLockWaitMs);
  std::printf("worker: wall %.0f ms = computing %.0f ms + delays slept %.0f ms + other waits %.0f ms\n",
              result.workerWallMs, result.workerCpuMs, result.workerSleptMs,
              result.workerWallMs - result.workerCpuMs - result.workerSleptMs);
}

// The steps' times, summed and by country, and the spread of the impulse
// ends' times.
void printProfiles(const std::map<std::string, double>& stepTimes) {
  std::map<std::string, double> perStep;
  for (const auto& [key, ms] : stepTimes) perStep[key.substr(0, key.find(' '))] += ms;
  printProfile("steps", perStep);
  printProfile("steps by country", stepTimes);
  const auto spread = [](const char* what, std::vector<double> ends) {
    if (ends.empty()) return;
    std::sort(ends.begin(), ends.end());
    double sum = 0;
    for (double ms : ends) sum += ms;
    const std::size_t p95 = std::min(ends.size() - 1, (ends.size() * 95 + 99) / 100 - 1);
    int over50 = 0;
    for (double ms : ends) over50 += ms > 50.0;
    std::printf("impulse ends (%s) %zu  mean %.2f ms  p95 %.2f ms  max %.2f ms  over 50 ms %d\n", what, ends.size(),
                sum / static_cast<double>(ends.size()), ends[p95], ends.back(), over50);
  };
  spread("wall", impulseEndTimes().milliseconds);
  spread("processor", impulseEndTimes().cpuMilliseconds);
}

}  // namespace

int main(int argc, char** argv) {
  // A save of this program is read back by this program (game/save/save_door.h).
  if (auto code = runSaveReadBackIfAsked(argc, argv, {&installEvents, &installComputerPlayers})) return *code;
  if (!startLogging(argc, argv)) return 1;
  if (!loadTexts()) return 1;
  sSimOptions options;
  options.scenario = std::filesystem::path("data") / "scenarios" / "Europe1939";
  options.installEvents = &installEvents;
  installComputerPlayers();
  for (int i = 0; i < kDelayCount; ++i) setDelay(i, 0.0f);
  sToolSwitches switches;
  if (!readOptions(argc, argv, options, switches)) return usage();
  std::map<std::string, double> stepTimes;
  std::map<std::string, long long> attackTally;
  sWarMemory warMemory;
  sCacheCounts cacheNow, cacheBefore;
  cLandBattleCheck battleCheck;
  options.onGameLoaded = [&](cGra& game) {
    if (switches.checkBattles) game.landBattleProbe = &battleCheck;
    cacheBefore.add(cacheNow);
    cacheNow = {};
    for (cCountryAI* player : game.countryAIs) {
      if (!player) continue;
      if (switches.profile) player->stepProfile = &stepTimes;
      if (switches.war) player->attackTally = &attackTally;
      player->moveRangeCacheStats.check = switches.checkCaches;
    }
    if (!game.temp.supplyCalculator) game.temp.supplyCalculator = new cSupplyCalculator();
    game.temp.supplyCalculator->sourceCheck.check = switches.checkCaches;
    game.cityGraph.reachCheck.check = switches.checkCaches;
  };
  const auto previous = options.afterImpulse;
  options.afterImpulse = [&, previous](int impulse, const cGra& game) {
    cacheNow = sCacheCounts::of(game);
    if (previous) previous(impulse, game);
    if (switches.war) printWar(game, attackTally, warMemory);
  };
  const sSimResult result = switches.consecutive ? runConsecutiveGames(options) : runSimulation(options, printImpulse);
  if (!result.ok) {
    std::fprintf(stderr, "vsk-sim: %s\n", vsk::toUtf8(result.error).c_str());
    return 1;
  }
  printTotals(result, options.threaded);
  if (switches.checkCaches || switches.profile) {
    cacheBefore.add(cacheNow);
    printCaches(cacheBefore, switches.checkCaches);
  }
  if (options.threaded) printThreaded(result);
  if (switches.checkBattles) {
    std::printf("land battles checked %d  overruns %d  surrenders %d  units destroyed %d  columns read from the "
                "rounded ratio %d  differences %d\n",
                battleCheck.battles, battleCheck.overruns, battleCheck.surrenders, battleCheck.destroyed,
                battleCheck.columnsFromRoundedRatio, battleCheck.faultCount);
    std::printf("land battles retreats %d  strikes checked %d  on a land unit %d  on a city %d  on a port or sea "
                "zone %d  shore bombardments %d  strikers destroyed %d  units struck destroyed %d\n",
                battleCheck.retreats, battleCheck.strikes, battleCheck.unitStrikes, battleCheck.cityStrikes,
                battleCheck.shipStrikes, battleCheck.shoreBombardments, battleCheck.strikersDestroyed,
                battleCheck.struckDestroyed);
    for (const std::string& f : battleCheck.faults) std::printf("  %s\n", f.c_str());
  }
  if (switches.profile) printProfiles(stepTimes);
  // The log is closed as the game closes it, with its last lines.
  vsk::stopCoreServices();
  if (switches.checkBattles && battleCheck.faultCount > 0) return 5;
  return switches.checkCaches &&
                 (cacheBefore.differed > 0 || cacheBefore.sourcesDiffered > 0 || cacheBefore.reachesDiffered > 0)
             ? 4
             : 0;
}
