// vsk-history: plays the all-computer campaign on a list of seeds and tells
// how its war went against the real one.
//
//   vsk-history [-v] [--scenario <folder>] [--seeds <list>] [--jobs N]
//               [--impulses N] [--milestones <file>] [--out <dir>]
//               [--require <id>[,<id>...]]
//
// Run it from the game folder, as vsk-sim. Every seed of the list ("1-10",
// "1,3,5-7"; default 1-10) plays a new game of the scenario (default
// data/scenarios/Europe1939) with every country played by the computer, as
// vsk-sim plays it: the same seed plays the same game, and prints the same
// digests. The game goes on until its game-over test ends it, or N impulses
// (default 1000). Every game plays on one thread in a process of its own;
// --jobs N plays up to N of them at once (default 1).
//
// The report (standard output, and report.md in <dir>) gives per seed how the
// game ended: the game-over dialog's reason, the date, the result and the
// alliances' victory points, with the dialog's whole text at the end (in the
// texts of the game folder's lang_ENG.db, which a game loads only once it
// has ended: they enter the digest); the date each country fell, or
// "stands"; and one table over the seeds, per milestone of the real war (the
// table in <file>, default tools/history/milestones.csv of the repository):
// how many seeds meet it, the 95 % interval of the share that count allows
// (a binomial count's Wilson interval, in games), its median date and
// whether that count reaches the milestone's target.
//
// A milestone of the kind "peace-inside-alliances" is met when no two
// members of one alliance are at war with each other at the end of any
// impulse played (checked after every impulse); the report gives the first
// such war's date, and the record its pair. The kinds "never-at-war" (the
// countries listed), "never-taken-by" (the cities listed, by a country or
// its alliance), "holds" (the cities listed at the end) and "keeps-half"
// (half of the cities a country held on a date) are watched after every
// impulse as well; the report lists per seed where one was missed, and when.
//
// A country falls when it leaves the game: it surrenders at the end of an
// impulse because it holds no city that counts (the winner annexes it), or a
// scripted event makes it inactive (an annexation, an armistice). The date
// is that of the impulse at whose end it fell. A country that comes back
// into the game later keeps its first fall and stands if it is in at the end.
//
// With <dir>, cities.csv there holds for every seed and impulse the cities
// each country holds (every city but the resource sites, by its controller),
// impulse 0 being the start; tools/history/plot.py draws it.
//
// --require names milestones that every seed must meet: each game stops as
// soon as all of them are decided (met, or past their date), and the exit
// code is 1 when a seed misses one. Exit code 1 also when a game failed
// (a data error, or lang_ENG.db missing or damaged at its end: the tool
// checks it before any game plays too), 2 for a bad command line or
// milestones file.
#include <sys/types.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "ai/country_ai.h"
#include "core/delays.h"
#include "core/format.h"
#include "core/services.h"
#include "core/text.h"
#include "core/textbase.h"
#include "events/events.h"
#include "game/game_digest.h"
#include "game/gra.h"
#include "game/save/save_door.h"
#include "game/sim.h"
#include "platform/presentation.h"
#include "world/city.h"
#include "world/country/country.h"

namespace fs = std::filesystem;

namespace {

int usage() {
  std::fprintf(stderr,
               "usage: vsk-history [-v] [--scenario <folder>] [--seeds <list>] [--jobs N] [--impulses N] "
               "[--milestones <file>] [--out <dir>] [--require <id>[,<id>...]]\n");
  return 2;
}

void quiet(std::wstring_view) {}

// ---------------------------------------------------------------------------
// Days

// A day of the game's calendar (every month of 30 days) or of the real one.
struct Day {
  int year = 0, month = 0, day = 0;
  bool known() const { return year != 0; }
  auto operator<=>(const Day&) const = default;
};

Day dayOf(const cGameDate& date) { return {date.year(), date.month(), date.getDayOfMonth()}; }

std::string dayText(Day d) {
  static const char* const kMonths[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                        "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
  if (!d.known() || d.month < 1 || d.month > 12) return "-";
  return std::to_string(d.day) + " " + kMonths[d.month - 1] + " " + std::to_string(d.year);
}

bool wholeNumber(std::string_view s, long long min, long long max, long long& out) {
  if (s.empty() || s.size() > 12) return false;
  for (char c : s)
    if (c < '0' || c > '9') return false;
  out = std::stoll(std::string(s));
  return out >= min && out <= max;
}

// "YYYY-MM-DD".
bool parseDay(std::string_view s, Day& out) {
  long long y = 0, m = 0, d = 0;
  if (s.size() != 10 || s[4] != '-' || s[7] != '-') return false;
  if (!wholeNumber(s.substr(0, 4), 1, 9999, y) || !wholeNumber(s.substr(5, 2), 1, 12, m) ||
      !wholeNumber(s.substr(8, 2), 1, 31, d))
    return false;
  out = {static_cast<int>(y), static_cast<int>(m), static_cast<int>(d)};
  return true;
}

// ---------------------------------------------------------------------------
// Milestones

enum class Kind { Falls, Stands, AlliancePeace, Holds, KeepsHalf, NeverTakenBy, NeverAtWar, FallsAfter };

// The kinds by their names in the table.
constexpr std::pair<std::string_view, Kind> kKinds[] = {
    {"falls", Kind::Falls},
    {"stands", Kind::Stands},
    {"peace-inside-alliances", Kind::AlliancePeace},
    {"holds", Kind::Holds},
    {"keeps-half", Kind::KeepsHalf},
    {"never-taken-by", Kind::NeverTakenBy},
    {"never-at-war", Kind::NeverAtWar},
    {"falls-after", Kind::FallsAfter}};

struct Milestone {
  std::string id, title;
  Kind kind = Kind::Falls;
  std::vector<std::string> countries, cities;
  Day by;          // falls: unknown means any time before the end
  int target = -1;  // of 10 seeds; -1: none
  std::string realDate, source;
  bool falls() const { return kind == Kind::Falls; }
  // Kinds the game watches impulse by impulse: the seed's record holds
  // their breach (its date and what it was) when there is one.
  bool watched() const {
    return kind == Kind::Holds || kind == Kind::KeepsHalf || kind == Kind::NeverTakenBy || kind == Kind::NeverAtWar;
  }
};

std::vector<std::string> split(const std::string& s, char separator) {
  std::vector<std::string> out;
  std::string field;
  std::istringstream in(s);
  while (std::getline(in, field, separator)) out.push_back(field);
  if (!s.empty() && s.back() == separator) out.emplace_back();
  return out;
}

std::string trimmed(std::string s) {
  const auto blank = [](unsigned char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; };
  while (!s.empty() && blank(s.back())) s.pop_back();
  std::size_t start = 0;
  while (start < s.size() && blank(s[start])) ++start;
  return s.substr(start);
}

// False, with the reason on standard error, for a file that cannot be read
// or a line that is not a milestone.
bool readMilestones(const fs::path& file, std::vector<Milestone>& out) {
  std::ifstream in(file);
  if (!in) {
    std::fprintf(stderr, "vsk-history: cannot read the milestones %s\n", file.string().c_str());
    return false;
  }
  std::string line;
  int number = 0;
  bool header = true;
  std::set<std::string> ids;
  while (std::getline(in, line)) {
    ++number;
    line = trimmed(line);
    if (line.empty() || line[0] == '#') continue;
    if (header) {  // the column names
      header = false;
      continue;
    }
    const auto bad = [&](const std::string& why) {
      std::fprintf(stderr, "vsk-history: %s line %d: %s\n", file.string().c_str(), number, why.c_str());
      return false;
    };
    std::vector<std::string> f = split(line, ';');
    if (f.size() != 9) return bad("9 fields expected, found " + std::to_string(f.size()));
    for (std::string& field : f) field = trimmed(field);
    Milestone m;
    m.id = f[0];
    m.title = f[1];
    if (m.id.empty() || !ids.insert(m.id).second) return bad("the id \"" + m.id + "\" is empty or not unique");
    const auto kind =
        std::find_if(std::begin(kKinds), std::end(kKinds), [&](const auto& k) { return k.first == f[2]; });
    if (kind == std::end(kKinds)) {
      std::string names;
      for (const auto& k : kKinds) names += (names.empty() ? "" : ", ") + std::string(k.first);
      return bad("the kind \"" + f[2] + "\" is none of " + names);
    }
    m.kind = kind->second;
    for (std::string& name : split(f[3], '+'))
      if (!trimmed(name).empty()) m.countries.push_back(trimmed(name));
    for (std::string& name : split(f[4], '+'))
      if (!trimmed(name).empty()) m.cities.push_back(trimmed(name));
    const bool alliancePeace = m.kind == Kind::AlliancePeace;
    const bool oneCountry = m.kind == Kind::Holds || m.kind == Kind::KeepsHalf || m.kind == Kind::NeverTakenBy;
    const bool namesCities = m.kind == Kind::Holds || m.kind == Kind::NeverTakenBy;
    if (alliancePeace && !m.countries.empty()) return bad("a \"peace-inside-alliances\" milestone names no country");
    if (!alliancePeace && m.countries.empty()) return bad("no country named");
    if (oneCountry && m.countries.size() != 1) return bad("a \"" + f[2] + "\" milestone names one country");
    if (m.kind == Kind::NeverAtWar && m.countries.size() < 2)
      return bad("a \"never-at-war\" milestone names two countries or more");
    if (namesCities && m.cities.empty()) return bad("a \"" + f[2] + "\" milestone names its cities");
    if (!namesCities && !m.cities.empty()) return bad("a \"" + f[2] + "\" milestone names no city");
    if (!f[5].empty() && !parseDay(f[5], m.by)) return bad("the date \"" + f[5] + "\" is not YYYY-MM-DD");
    if ((alliancePeace || m.kind == Kind::NeverTakenBy || m.kind == Kind::NeverAtWar) && m.by.known())
      return bad("a \"" + f[2] + "\" milestone takes no date");
    if ((m.kind == Kind::KeepsHalf || m.kind == Kind::FallsAfter) && !m.by.known())
      return bad("a \"" + f[2] + "\" milestone takes a date");
    long long target = 0;
    if (!f[6].empty()) {
      if (!wholeNumber(f[6], 0, 10, target)) return bad("the target \"" + f[6] + "\" is not 0 to 10");
      m.target = static_cast<int>(target);
    }
    m.realDate = f[7];
    m.source = f[8];
    out.push_back(std::move(m));
  }
  if (out.empty()) {
    std::fprintf(stderr, "vsk-history: %s holds no milestone\n", file.string().c_str());
    return false;
  }
  return true;
}

// ---------------------------------------------------------------------------
// One game

struct CountryRecord {
  int id = 0;
  std::string name;
  bool activeAtStart = false, activeAtEnd = false;
  Day fell;         // the first fall
  std::string how;  // "to <winner>" or "by an event"
};

struct SeedRecord {
  std::uint32_t seed = 0;
  bool ok = false;
  std::string error;
  int impulses = 0;
  bool gameOver = false;
  Day end;  // the date of the last impulse played
  double seconds = 0;
  std::string digest;
  // The result text and the victory points of the Allies, the Axis and the
  // Comintern, from the game's own functions after the last impulse.
  std::string reason, result;
  int vp[3] = {};
  std::vector<std::string> dialog;  // the game-over dialog's lines
  std::vector<CountryRecord> countries;
  std::vector<std::pair<Day, std::vector<int>>> cities;  // per impulse, from 0 (the start)
  // The first war seen between two members of one alliance: its date and
  // the pair; unknown when none.
  Day insideWar;
  std::string insideWarPair;
  // Per watched milestone (by its id) that the game breached: the date and
  // what happened ("London held by Germany"). "holds" and "keeps-half" are
  // breached while the city is lost or the country below half (the date of
  // the last loss); the others from the first breach on.
  std::map<std::string, std::pair<Day, std::string>> breaches;
  std::vector<std::string> missingCities;  // named by a milestone, not in the scenario
};

// A name on one line of a record or a table.
std::string oneLine(std::string s) {
  for (char& c : s)
    if (c == '\t' || c == '\n' || c == '\r' || c == '|') c = ' ';
  return s;
}

std::string serialise(const SeedRecord& r) {
  std::ostringstream o;
  o << "seed\t" << r.seed << "\n";
  o << "ok\t" << r.ok << "\t" << oneLine(r.error) << "\n";
  o << "played\t" << r.impulses << "\t" << r.gameOver << "\t" << r.end.year << "\t" << r.end.month << "\t"
    << r.end.day << "\t" << r.seconds << "\t" << r.digest << "\n";
  o << "result\t" << r.vp[0] << "\t" << r.vp[1] << "\t" << r.vp[2] << "\t" << oneLine(r.reason) << "\t"
    << oneLine(r.result) << "\n";
  for (const std::string& line : r.dialog) o << "dialog\t" << oneLine(line) << "\n";
  if (r.insideWar.known())
    o << "inside\t" << r.insideWar.year << "\t" << r.insideWar.month << "\t" << r.insideWar.day << "\t"
      << oneLine(r.insideWarPair) << "\n";
  for (const auto& [id, breach] : r.breaches)
    o << "breach\t" << oneLine(id) << "\t" << breach.first.year << "\t" << breach.first.month << "\t"
      << breach.first.day << "\t" << oneLine(breach.second) << "\n";
  for (const std::string& name : r.missingCities) o << "missing\t" << oneLine(name) << "\n";
  for (const CountryRecord& c : r.countries)
    o << "country\t" << c.id << "\t" << c.activeAtStart << "\t" << c.activeAtEnd << "\t" << c.fell.year << "\t"
      << c.fell.month << "\t" << c.fell.day << "\t" << oneLine(c.name) << "\t" << oneLine(c.how) << "\n";
  for (const auto& [day, held] : r.cities) {
    o << "cities\t" << day.year << "\t" << day.month << "\t" << day.day;
    for (int n : held) o << "\t" << n;
    o << "\n";
  }
  return o.str();
}

// The record a process wrote; a record cut short reads as a failed game.
SeedRecord parseRecord(const std::string& text, std::uint32_t seed) {
  SeedRecord r;
  r.seed = seed;
  r.error = "the game's process left no whole record";
  std::istringstream in(text);
  std::string line;
  const auto number = [](const std::string& s) { return std::atoi(s.c_str()); };
  while (std::getline(in, line)) {
    const std::vector<std::string> f = split(line, '\t');
    if (f.empty()) continue;
    const std::string& kind = f[0];
    if (kind == "ok" && f.size() >= 3) {
      r.ok = f[1] == "1";
      r.error = f[2];
    } else if (kind == "played" && f.size() >= 8) {
      r.impulses = number(f[1]);
      r.gameOver = f[2] == "1";
      r.end = {number(f[3]), number(f[4]), number(f[5])};
      r.seconds = std::atof(f[6].c_str());
      r.digest = f[7];
    } else if (kind == "result" && f.size() >= 6) {
      for (int i = 0; i < 3; ++i) r.vp[i] = number(f[1 + i]);
      r.reason = f[4];
      r.result = f[5];
    } else if (kind == "inside" && f.size() >= 5) {
      r.insideWar = {number(f[1]), number(f[2]), number(f[3])};
      r.insideWarPair = f[4];
    } else if (kind == "breach" && f.size() >= 6) {
      r.breaches[f[1]] = {Day{number(f[2]), number(f[3]), number(f[4])}, f[5]};
    } else if (kind == "missing" && f.size() >= 2) {
      r.missingCities.push_back(f[1]);
    } else if (kind == "dialog" && f.size() >= 2) {
      r.dialog.push_back(f[1]);
    } else if (kind == "country" && f.size() >= 9) {
      CountryRecord c;
      c.id = number(f[1]);
      c.activeAtStart = f[2] == "1";
      c.activeAtEnd = f[3] == "1";
      c.fell = {number(f[4]), number(f[5]), number(f[6])};
      c.name = f[7];
      c.how = f[8];
      r.countries.push_back(c);
    } else if (kind == "cities" && f.size() >= 4) {
      std::vector<int> held;
      for (std::size_t i = 4; i < f.size(); ++i) held.push_back(number(f[i]));
      r.cities.emplace_back(Day{number(f[1]), number(f[2]), number(f[3])}, std::move(held));
    }
  }
  return r;
}

// What the game shows: the titles of its text dialogs (a surrender's names
// the winner) and the game-over dialog's message.
class HistoryPresentation : public vsk::Presentation {
 public:
  std::vector<std::wstring> titles;
  std::wstring gameOverMessage;
  void showTextDialog(std::wstring_view, std::wstring_view title, int) override { titles.emplace_back(title); }
  void showGameDialog(GameDialog kind, int, std::wstring_view text) override {
    if (kind == GameDialog::GameOver) gameOverMessage = text;
  }
};

const CountryRecord* findCountry(const SeedRecord& r, const std::string& name) {
  for (const CountryRecord& c : r.countries)
    if (c.name == name) return &c;
  return nullptr;
}

// Whether the seed meets the milestone; `when` gets the date that decides
// it (a "falls" milestone: the last of its countries' falls; a "stands" one:
// the first fall among them; "falls-after": the last fall; a watched one:
// its breach), unknown when there is none.
bool meets(const Milestone& m, const SeedRecord& r, Day& when) {
  when = {};
  if (m.kind == Kind::AlliancePeace) {
    when = r.insideWar;
    return !when.known();
  }
  if (m.watched()) {
    const auto breach = r.breaches.find(m.id);
    if (breach == r.breaches.end()) return true;
    when = breach->second.first;
    return false;
  }
  bool all = true;
  const bool falls = m.kind == Kind::Falls || m.kind == Kind::FallsAfter;
  for (const std::string& name : m.countries) {
    const CountryRecord* c = findCountry(r, name);
    if (!c) return false;
    if (falls) {
      if (!c->fell.known()) {
        all = false;
        continue;
      }
      if (c->fell > when) when = c->fell;
      // "falls-after": fallen, but not on or before the date.
      if (m.by.known() && (m.kind == Kind::Falls ? c->fell > m.by : c->fell <= m.by)) all = false;
    } else {
      if (c->fell.known() && (!when.known() || c->fell < when)) when = c->fell;
      // With a date: not fallen on or before it; else: in the game at the end.
      if (m.by.known() ? c->fell.known() && c->fell <= m.by : !c->activeAtEnd) all = false;
    }
  }
  if (falls && !all) {
    // The date counts only when every country fell.
    for (const std::string& name : m.countries)
      if (!findCountry(r, name)->fell.known()) when = {};
  }
  return all;
}

// Whether a game can stop for the milestone: met, or its date has passed.
// The milestones that forbid something at every impulse hold over the
// impulses played, however few; what a country holds at the end, only at
// the end.
bool decided(const Milestone& m, const SeedRecord& r, Day today) {
  switch (m.kind) {
    case Kind::AlliancePeace:
    case Kind::NeverTakenBy:
    case Kind::NeverAtWar: return true;
    case Kind::Holds: return m.by.known() && today > m.by;
    case Kind::KeepsHalf: return false;
    case Kind::FallsAfter:
      return std::any_of(m.countries.begin(), m.countries.end(), [&](const std::string& name) {
        const CountryRecord* c = findCountry(r, name);
        return c && c->fell.known() && c->fell <= m.by;
      }) || std::all_of(m.countries.begin(), m.countries.end(), [&](const std::string& name) {
        const CountryRecord* c = findCountry(r, name);
        return c && c->fell.known();
      });
    case Kind::Falls:
    case Kind::Stands: break;
  }
  Day when;
  if (meets(m, r, when)) return m.falls() || (m.by.known() && today > m.by);
  return m.by.known() && (m.falls() ? today > m.by : true);
}

struct RunOptions {
  sSimOptions sim;
  std::vector<const Milestone*> required;
  // Every country the milestones name: a game whose scenario lacks one stops
  // after its first impulse, and the run fails.
  std::set<std::string> named;
  // The milestones the game watches impulse by impulse.
  std::vector<const Milestone*> watched;
};

// The game's side of the watched milestones: after the start and after
// every impulse, what each one forbids and whether it happened.
class Watch {
 public:
  explicit Watch(const std::vector<const Milestone*>& milestones) : milestones_(milestones) {}

  // False when a milestone names a city or country the game lacks (listed
  // in the record's missing cities; a missing country is found by the
  // caller).
  bool start(const cGra& game, SeedRecord& r) {
    cities_.clear();
    for (const Milestone* m : milestones_) {
      std::vector<const cCity*>& found = cities_[m->id];
      for (const std::string& name : m->cities) {
        const auto it = std::find_if(game.cities.begin(), game.cities.end(),
                                     [&](const cCity* c) { return vsk::toUtf8(c->name) == name; });
        if (it == game.cities.end())
          r.missingCities.push_back(name);
        else
          found.push_back(*it);
      }
    }
    return r.missingCities.empty();
  }

  // `first`: the game's start, which counts as the state on a date before it.
  void look(const cGra& game, Day day, bool first, SeedRecord& r) {
    const auto countryNamed = [&](const std::string& name) -> const cCountry* {
      for (const cCountry* c : game.countries)
        if (vsk::toUtf8(c->name) == name) return c;
      return nullptr;
    };
    for (const Milestone* m : milestones_) {
      const bool open = first || !m->by.known() || day <= m->by;  // "holds", "keeps-half": still counting
      // The first breach's date; what a city or count lost is now, for the
      // kinds that look at the end.
      const auto breach = [&](const std::string& what) {
        const auto [it, fresh] = r.breaches.try_emplace(m->id, day, what);
        if (!fresh && (m->kind == Kind::Holds || m->kind == Kind::KeepsHalf)) it->second.second = what;
      };
      switch (m->kind) {
        case Kind::NeverTakenBy: {
          const cCountry* taker = countryNamed(m->countries.front());
          for (const cCity* city : cities_[m->id]) {
            const cCountry* holder = game.getCountry(city->getControllerId());
            if (taker && holder &&
                (holder == taker || (taker->alliance != 0 && holder->isMemberOfAlliance(taker->alliance))))
              breach(vsk::toUtf8(city->name) + " held by " + vsk::toUtf8(holder->name));
          }
          break;
        }
        case Kind::NeverAtWar:
          for (std::size_t i = 0; i < m->countries.size(); ++i)
            for (std::size_t j = i + 1; j < m->countries.size(); ++j) {
              const cCountry* a = countryNamed(m->countries[i]);
              const cCountry* b = countryNamed(m->countries[j]);
              if (a && b && a->isActive && b->isActive && game.relations.isAtWar(a->id, b->id))
                breach(m->countries[i] + " and " + m->countries[j] + " at war");
            }
          break;
        case Kind::Holds: {
          if (!open) break;
          const cCountry* holder = countryNamed(m->countries.front());
          std::string lost;
          for (const cCity* city : cities_[m->id])
            if (!holder || city->getControllerId() != holder->id) {
              const cCountry* now = game.getCountry(city->getControllerId());
              lost = vsk::toUtf8(city->name) + " held by " + (now ? vsk::toUtf8(now->name) : std::string("nobody"));
              break;
            }
          if (lost.empty())
            r.breaches.erase(m->id);
          else
            breach(lost);
          break;
        }
        case Kind::KeepsHalf: {
          const cCountry* country = countryNamed(m->countries.front());
          if (!country) break;
          std::vector<const cCity*>& kept = cities_[m->id];
          if (open) {  // what it holds on the date
            kept.clear();
            for (const cCity* city : game.cities)
              if (city->type != cCity::kResources && city->getControllerId() == country->id) kept.push_back(city);
          }
          const auto held = std::count_if(kept.begin(), kept.end(),
                                          [&](const cCity* city) { return city->getControllerId() == country->id; });
          if (2 * static_cast<std::size_t>(held) >= kept.size())
            r.breaches.erase(m->id);
          else
            breach(std::to_string(held) + " of the " + std::to_string(kept.size()) + " cities held on " +
                   dayText(m->by));
          break;
        }
        case Kind::Falls:
        case Kind::Stands:
        case Kind::AlliancePeace:
        case Kind::FallsAfter: break;
      }
    }
  }

 private:
  const std::vector<const Milestone*>& milestones_;
  std::map<std::string, std::vector<const cCity*>> cities_;  // per milestone id
};

// One seed's game as the tool follows it: the record taken at the start,
// after every impulse and at the end, where the game-over dialog is read.
class SeedPlay {
 public:
  SeedPlay(const RunOptions& run, std::uint32_t seed) : run_(run), watch_(run.watched) { r_.seed = seed; }

  SeedRecord play() {
    vsk::setPresentation(&shown_);
    sSimOptions options = run_.sim;
    options.seed = r_.seed;
    options.onGameLoaded = [this](cGra& game) { gameLoaded(game); };
    options.afterImpulse = [this](int impulse, const cGra& game) { impulseEnded(impulse, game); };
    options.stopAfter = [this](int impulse, const cGra& game) { return stops(impulse, game); };
    const auto started = std::chrono::steady_clock::now();
    const sSimResult result = runSimulation(options);
    vsk::setPresentation(nullptr);
    r_.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
    r_.ok = result.ok && textsFailure_.empty();
    r_.error = vsk::toUtf8(textsFailure_.empty() ? result.error : textsFailure_);
    r_.gameOver = result.gameOver;
    r_.digest = digestText(result.finalDigest);
    readDialog();
    return r_;
  }

 private:
  void countCities(const cGra& game, Day day) {
    std::vector<int> held(game.countries.size(), 0);
    for (const cCity* city : game.cities) {
      const int id = city->getControllerId();
      if (city->type != cCity::kResources && id >= 1 && id <= static_cast<int>(held.size())) ++held[id - 1];
    }
    r_.cities.emplace_back(day, std::move(held));
  }

  void gameLoaded(cGra& game) {
    // The tool reloads nothing: this is the start.
    live_ = &game;
    impulseDay_ = dayOf(game.date);
    for (const cCountry* c : game.countries) {
      CountryRecord cr;
      cr.id = c->id;
      cr.name = vsk::toUtf8(c->name);
      cr.activeAtStart = cr.activeAtEnd = c->isActive && !c->isDummy();
      r_.countries.push_back(cr);
    }
    countCities(game, impulseDay_);
    for (const std::string& name : run_.named)
      if (!findCountry(r_, name)) lacksNamed_ = true;
    if (!watch_.start(game, r_)) lacksNamed_ = true;
    watch_.look(game, impulseDay_, true, r_);
  }

  void impulseEnded(int impulse, const cGra& game) {
    r_.impulses = impulse;
    r_.end = impulseDay_;
    noteFalls(game);
    shown_.titles.clear();
    countCities(game, impulseDay_);
    if (!r_.insideWar.known()) noteWarInsideAlliance(game);
    watch_.look(game, impulseDay_, false, r_);
    impulseDay_ = dayOf(game.date);
  }

  // The countries that left the game in this impulse, and how.
  void noteFalls(const cGra& game) {
    for (const cCountry* c : game.countries) {
      if (c->id < 1 || c->id > static_cast<int>(r_.countries.size()) || c->isDummy()) continue;
      CountryRecord& cr = r_.countries[c->id - 1];
      if (cr.activeAtEnd && !c->isActive && !cr.fell.known()) {
        cr.fell = impulseDay_;
        cr.how = "by an event";
        // The surrender's dialog names the winner.
        const std::wstring format = textBase().getText("%s_surrenders_to_%s");
        for (const cCountry* winner : game.countries)
          if (std::find(shown_.titles.begin(), shown_.titles.end(),
                        vsk::format(format, c->name, winner->getLocalizedName())) != shown_.titles.end())
            cr.how = "to " + vsk::toUtf8(winner->name);
      }
      cr.activeAtEnd = c->isActive;
    }
  }

  // The first two members of one alliance at war with each other.
  void noteWarInsideAlliance(const cGra& game) {
    for (const cCountry* a : game.countries)
      for (const cCountry* b : game.countries)
        if (a->id < b->id && a->isActive && b->isActive && a->alliance != 0 && b->isMemberOfAlliance(a->alliance) &&
            game.relations.isAtWar(a->id, b->id) && !r_.insideWar.known()) {
          r_.insideWar = impulseDay_;
          r_.insideWarPair = vsk::toUtf8(a->name) + "-" + vsk::toUtf8(b->name);
        }
  }

  bool stops(int impulse, const cGra& game) {
    const Day today = dayOf(game.date);
    const bool stop =
        game.gameOver || impulse >= run_.sim.impulses || lacksNamed_ ||
        (!run_.required.empty() && std::all_of(run_.required.begin(), run_.required.end(),
                                               [&](const Milestone* m) { return decided(*m, r_, today); }));
    if (stop && live_ == &game) ending(*live_);
    return stop;
  }

  // The game ends here: the game-over dialog and the result in the game's
  // English texts. The game plays without them, as vsk-sim plays it (the
  // texts enter the digest), so they come only now; the game-over test is
  // run again for its message, on a game whose end of impulse stopped at
  // that test and so left it as the first run saw it.
  void ending(cGra& game) {
    if (!textBase().load("lang_ENG.db", true, &textsFailure_)) return;
    if (game.gameOver) {
      shown_.gameOverMessage.clear();
      game.checkGameOver();
    }
    r_.vp[0] = game.countAllianceVictoryPoints(1);
    r_.vp[1] = game.countAllianceVictoryPoints(2);
    r_.vp[2] = game.countAllianceVictoryPoints(3);
    r_.result = vsk::toUtf8(textBase().getText(gameResultKey(r_.vp[0], r_.vp[1], r_.vp[2])));
  }

  // The dialog's lines without the blank ones and its closing hint.
  void readDialog() {
    std::wstring message = shown_.gameOverMessage;
    const std::wstring hint = textBase().getText("___press_esc_to_finish");
    if (const std::size_t at = message.rfind(hint); !hint.empty() && at != std::wstring::npos) message.erase(at);
    for (const std::string& line : split(vsk::toUtf8(message), '\n'))
      if (!trimmed(line).empty()) r_.dialog.push_back(trimmed(line));
    if (r_.gameOver && !r_.dialog.empty()) r_.reason = r_.dialog.front();
    for (std::string* text : {&r_.result, &r_.reason}) *text = trimmed(*text);
  }

  const RunOptions& run_;
  SeedRecord r_;
  HistoryPresentation shown_;
  Watch watch_;
  Day impulseDay_;          // the date of the impulse being played
  cGra* live_ = nullptr;    // the game playing, for its game-over test at the end
  bool lacksNamed_ = false;
  std::wstring textsFailure_;
};

SeedRecord playSeed(const RunOptions& run, std::uint32_t seed) { return SeedPlay(run, seed).play(); }

// ---------------------------------------------------------------------------
// The seeds, one process each

bool parseSeeds(std::string_view text, std::vector<std::uint32_t>& out) {
  for (const std::string& part : split(std::string(text), ',')) {
    const std::size_t dash = part.find('-');
    long long first = 0, last = 0;
    if (dash == std::string::npos) {
      if (!wholeNumber(part, 0, 0xFFFFFFFFll, first)) return false;
      last = first;
    } else if (!wholeNumber(std::string_view(part).substr(0, dash), 0, 0xFFFFFFFFll, first) ||
               !wholeNumber(std::string_view(part).substr(dash + 1), 0, 0xFFFFFFFFll, last) || last < first ||
               last - first > 10000) {
      return false;
    }
    for (long long s = first; s <= last; ++s) out.push_back(static_cast<std::uint32_t>(s));
  }
  return !out.empty();
}

std::string readText(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  std::ostringstream all;
  all << in.rdbuf();
  return all.str();
}

void noteDone(const SeedRecord& r) {
  if (r.ok)
    std::fprintf(stderr, "seed %u: %d impulses to %s, %s, %.0f s\n", r.seed, r.impulses, dayText(r.end).c_str(),
                 r.gameOver ? "game over" : "stopped", r.seconds);
  else
    std::fprintf(stderr, "seed %u: failed: %s\n", r.seed, r.error.c_str());
}

std::vector<SeedRecord> playSeeds(const RunOptions& run, const std::vector<std::uint32_t>& seeds, int jobs) {
  std::vector<SeedRecord> records;
  // Each game plays in a process of its own (the end of a game loads the
  // texts, which the next game must not see) and writes its record into a
  // file of its own.
  std::string folderName = (fs::temp_directory_path() / "vsk-history-XXXXXX").string();
  if (!mkdtemp(folderName.data())) {
    std::fprintf(stderr, "vsk-history: cannot make a temporary folder in %s\n",
                 fs::temp_directory_path().string().c_str());
    for (std::uint32_t seed : seeds) {
      SeedRecord failed;
      failed.seed = seed;
      failed.error = "no temporary folder";
      records.push_back(failed);
    }
    return records;
  }
  const fs::path folder = folderName;
  std::fflush(nullptr);
  std::map<pid_t, std::size_t> running;
  std::map<std::size_t, SeedRecord> done;
  std::size_t next = 0;
  const auto fileOf = [&](std::size_t i) { return folder / ("seed-" + std::to_string(seeds[i]) + ".txt"); };
  while (next < seeds.size() || !running.empty()) {
    while (next < seeds.size() && static_cast<int>(running.size()) < jobs) {
      const pid_t child = fork();
      if (child == 0) {
        const std::string record = serialise(playSeed(run, seeds[next]));
        std::ofstream out(fileOf(next), std::ios::binary);
        out << record;
        out.close();
        std::_Exit(out ? 0 : 1);
      }
      if (child < 0) {
        SeedRecord failed;
        failed.seed = seeds[next];
        failed.error = "cannot start a process";
        done[next] = failed;
      } else {
        running[child] = next;
      }
      ++next;
    }
    int status = 0;
    const pid_t ended = wait(&status);
    if (ended < 0) break;
    const auto it = running.find(ended);
    if (it == running.end()) continue;
    const std::size_t i = it->second;
    running.erase(it);
    SeedRecord r = parseRecord(readText(fileOf(i)), seeds[i]);
    if (!(WIFEXITED(status) && WEXITSTATUS(status) == 0) && r.ok) {
      r.ok = false;
      r.error = "the game's process ended abnormally";
    }
    if (!WIFEXITED(status)) r.error = "the game's process was killed by signal " + std::to_string(WTERMSIG(status));
    noteDone(r);
    done[i] = std::move(r);
  }
  std::error_code ignored;
  fs::remove_all(folder, ignored);
  for (auto& [i, r] : done) records.push_back(std::move(r));
  return records;
}

// ---------------------------------------------------------------------------
// The report

std::string seedList(const std::vector<std::uint32_t>& seeds) {
  std::string out;
  for (std::size_t i = 0; i < seeds.size();) {
    std::size_t j = i;
    while (j + 1 < seeds.size() && seeds[j + 1] == seeds[j] + 1) ++j;
    if (!out.empty()) out += ",";
    out += std::to_string(seeds[i]);
    if (j > i) out += "-" + std::to_string(seeds[j]);
    i = j + 1;
  }
  return out;
}

// The 95 % Wilson score interval of the share `met` of `seeds`, in games
// ("31-38"): the shares of the whole population of games that this count
// does not rule out. It is not where a second run lands: that run's count
// has a noise of its own, so a second run of forty seeds lands inside it
// about 0.89-0.94 of the time, not 19 times in 20. A change whose count
// stays inside the interval has not been told from the noise.
std::string chanceInterval(int met, int seeds) {
  if (seeds <= 0) return "-";
  const double n = seeds, p = met / n, z = 1.959964, z2 = z * z;
  const double centre = (p + z2 / (2 * n)) / (1 + z2 / n);
  const double half = z * std::sqrt(p * (1 - p) / n + z2 / (4 * n * n)) / (1 + z2 / n);
  const int lo = static_cast<int>(std::floor(std::max(0.0, centre - half) * n));
  const int hi = static_cast<int>(std::ceil(std::min(1.0, centre + half) * n));
  return std::to_string(lo) + "-" + std::to_string(hi);
}

void reportEndings(std::ostringstream& o, const std::vector<SeedRecord>& records) {
  o << "## How each game ended\n\n";
  o << "| seed | impulses | ended | last impulse | result | Allies VP | Axis VP | Comintern VP | digest |\n";
  o << "|---|---|---|---|---|---|---|---|---|\n";
  for (const SeedRecord& r : records) {
    if (!r.ok) {
      o << "| " << r.seed << " | " << r.impulses << " | failed: " << oneLine(r.error) << " | | | | | | |\n";
      continue;
    }
    o << "| " << r.seed << " | " << r.impulses << " | "
      << (r.gameOver ? oneLine(r.reason) : std::string("stopped, no game over")) << " | " << dayText(r.end) << " | "
      << oneLine(r.result) << (r.gameOver ? "" : " (at the stop)") << " | " << r.vp[0] << " | " << r.vp[1] << " | "
      << r.vp[2] << " | " << r.digest << " |\n";
  }
}

// A country's cell of the falls table: when and how it fell, or "stands".
std::string fallCell(const CountryRecord* c) {
  std::string cell = "-";
  if (c && c->fell.known()) {
    cell = dayText(c->fell) + " " + c->how;
    if (c->activeAtEnd) cell += ", back at the end";
  } else if (c && c->activeAtStart) {
    cell = "stands";
  }
  return cell;
}

void reportFalls(std::ostringstream& o, const std::vector<SeedRecord>& records) {
  o << "\n## When each country fell\n\n";
  o << "The date of the impulse at whose end it fell; \"to X\": it surrendered and X annexed it; "
       "\"by an event\": a scripted event took it out; \"stands\": in the game at the end.\n\n";
  o << "| country |";
  for (const SeedRecord& r : records) o << " seed " << r.seed << " |";
  o << "\n|---|";
  for (std::size_t i = 0; i < records.size(); ++i) o << "---|";
  o << "\n";
  std::vector<std::pair<int, std::string>> names;  // every country in play in some seed
  for (const SeedRecord& r : records)
    for (const CountryRecord& c : r.countries)
      if (c.activeAtStart &&
          std::none_of(names.begin(), names.end(), [&](const auto& n) { return n.second == c.name; }))
        names.emplace_back(c.id, c.name);
  std::sort(names.begin(), names.end());
  for (const auto& [id, name] : names) {
    o << "| " << oneLine(name) << " |";
    for (const SeedRecord& r : records) o << " " << oneLine(fallCell(findCountry(r, name))) << " |";
    o << "\n";
  }
}

void reportWarsInsideAlliances(std::ostringstream& o, const std::vector<SeedRecord>& records) {
  bool insideWars = false;
  for (const SeedRecord& r : records) insideWars = insideWars || r.insideWar.known();
  if (!insideWars) return;
  o << "\n## Wars inside an alliance\n\n";
  o << "The first impulse at whose end two members of one alliance were at war with each other.\n\n";
  o << "| seed | date | countries |\n|---|---|---|\n";
  for (const SeedRecord& r : records)
    if (r.insideWar.known())
      o << "| " << r.seed << " | " << dayText(r.insideWar) << " | " << oneLine(r.insideWarPair) << " |\n";
}

void reportBreaches(std::ostringstream& o, const std::vector<SeedRecord>& records,
                    const std::vector<Milestone>& milestones) {
  bool breached = false;
  for (const Milestone& m : milestones)
    for (const SeedRecord& r : records) breached = breached || r.breaches.count(m.id) > 0;
  if (!breached) return;
  o << "\n## Where a city was lost or a war came that the milestones forbid\n\n";
  o << "Per seed that misses such a milestone: the date (for a city or cities held at the end, the last loss) "
       "and what happened.\n\n";
  o << "| milestone | seed | date | what |\n|---|---|---|---|\n";
  for (const Milestone& m : milestones)
    for (const SeedRecord& r : records)
      if (const auto breach = r.breaches.find(m.id); breach != r.breaches.end())
        o << "| " << oneLine(m.title) << " | " << r.seed << " | " << dayText(breach->second.first) << " | "
          << oneLine(breach->second.second) << " |\n";
}

// When a milestone is looked at, in the words of the table.
std::string milestoneWindow(const Milestone& m) {
  switch (m.kind) {
    case Kind::AlliancePeace:
    case Kind::NeverTakenBy:
    case Kind::NeverAtWar: return "every impulse";
    case Kind::KeepsHalf: return "the end against " + dayText(m.by);
    case Kind::FallsAfter: return "after " + dayText(m.by) + ", by the end";
    case Kind::Falls:
    case Kind::Stands:
    case Kind::Holds:
      return m.by.known() ? (m.falls() ? "by " : "on ") + dayText(m.by) : m.falls() ? "by the end" : "at the end";
  }
  return std::string();
}

// A milestone's row: the seeds that meet it, its median date, its target.
void reportMilestoneRow(std::ostringstream& o, const std::vector<SeedRecord>& records, const Milestone& m) {
  int met = 0;
  std::vector<Day> dates;
  for (const SeedRecord& r : records) {
    Day when;
    met += r.ok && meets(m, r, when);
    if (r.ok && when.known()) dates.push_back(when);
  }
  std::sort(dates.begin(), dates.end());
  const std::string median = dates.empty() ? "-" : dayText(dates[(dates.size() - 1) / 2]);
  std::string target = "-", verdict = "-";
  if (m.target >= 0) {
    const int needed =
        static_cast<int>(std::ceil(static_cast<double>(m.target) * static_cast<double>(records.size()) / 10.0));
    target = std::to_string(needed);
    verdict = met >= needed ? "yes" : "no";
  }
  o << "| " << oneLine(m.title) << " | " << oneLine(m.realDate) << " | " << oneLine(m.source) << " | "
    << milestoneWindow(m) << " | " << met << "/" << records.size() << " | "
    << chanceInterval(met, static_cast<int>(records.size())) << " | " << median << " | " << dates.size() << " | "
    << target << " | " << verdict << " |\n";
}

void reportMilestones(std::ostringstream& o, const std::vector<SeedRecord>& records,
                      const std::vector<Milestone>& milestones) {
  o << "\n## Milestones of the real war\n\n";
  o << "Seeds: those of the " << records.size()
    << " that meet the milestone. Median: the median date (the lower middle one of an even count) "
       "over the seeds where it happened at any time (a \"stands\" milestone: where the country fell; "
       "peace inside the alliances: where two members of one alliance were at war, its first date; "
       "a milestone looked at every impulse or on the cities held: where it was missed, the date above); "
       "fell at all: how many those are. "
       "By chance: the 95 % Wilson interval of the share of games that meet it, in games of as many "
       "seeds: the shares this count does not rule out. A second run of as many other seeds has a "
       "noise of its own and lands inside it less often than 19 times in 20 (about 9 in 10 on forty "
       "seeds); a change that keeps a row inside it has not shown that it moved that row. "
       "Target: the seeds that must meet it (of 10, scaled to the seeds played).\n\n";
  int stopped = 0;
  for (const SeedRecord& r : records) stopped += r.ok && !r.gameOver;
  if (stopped > 0)
    o << stopped << " of the games stopped before their game over: what came after is not in the table.\n\n";
  o << "| milestone | real date | source | window | seeds | by chance | median | fell at all | target | met |\n";
  o << "|---|---|---|---|---|---|---|---|---|---|\n";
  for (const Milestone& m : milestones) reportMilestoneRow(o, records, m);
}

void reportDialogs(std::ostringstream& o, const std::vector<SeedRecord>& records) {
  o << "\n## The game-over dialogs\n";
  for (const SeedRecord& r : records) {
    o << "\n### Seed " << r.seed << "\n\n";
    if (r.dialog.empty()) {
      o << "No game over: the game stopped after impulse " << r.impulses << " (" << dayText(r.end) << ").\n";
      continue;
    }
    o << "```\n";
    for (const std::string& line : r.dialog) o << line << "\n";
    o << "```\n";
  }
}

std::string report(const std::vector<SeedRecord>& records, const std::vector<Milestone>& milestones,
                   const fs::path& scenario, const std::vector<std::uint32_t>& seeds) {
  std::ostringstream o;
  o << "# History of the all-computer campaign\n\n";
  o << "Scenario " << scenario.filename().string() << ", seeds " << seedList(seeds)
    << ", every country played by the computer.\n\n";
  reportEndings(o, records);
  reportFalls(o, records);
  reportWarsInsideAlliances(o, records);
  reportBreaches(o, records, milestones);
  reportMilestones(o, records, milestones);
  reportDialogs(o, records);
  return o.str();
}

// cities.csv: seed;impulse;year;month;day and a column per country.
std::string citiesTable(const std::vector<SeedRecord>& records) {
  std::ostringstream o;
  o << "seed;impulse;year;month;day";
  std::vector<std::string> names;
  for (const SeedRecord& r : records)
    if (r.countries.size() > names.size()) {
      names.clear();
      for (const CountryRecord& c : r.countries) names.push_back(c.name);
    }
  for (const std::string& name : names) o << ";" << oneLine(name);
  o << "\n";
  for (const SeedRecord& r : records)
    for (std::size_t i = 0; i < r.cities.size(); ++i) {
      const auto& [day, held] = r.cities[i];
      o << r.seed << ";" << i << ";" << day.year << ";" << day.month << ";" << day.day;
      for (std::size_t c = 0; c < names.size(); ++c) o << ";" << (c < held.size() ? held[c] : 0);
      o << "\n";
    }
  return o.str();
}

bool writeText(const fs::path& file, const std::string& text) {
  std::ofstream out(file, std::ios::binary);
  out << text;
  out.close();
  if (!out) std::fprintf(stderr, "vsk-history: cannot write %s\n", file.string().c_str());
  return static_cast<bool>(out);
}

// ---------------------------------------------------------------------------
// The command line and the run's end

struct CommandLine {
  // The repository's table, through the game folder's link to its data.
  fs::path milestonesFile = fs::path("data") / ".." / "tools" / "history" / "milestones.csv";
  fs::path outDir;
  std::vector<std::uint32_t> seeds;
  std::vector<std::string> required;
  int jobs = 1;
};

// The options after the program's name ("-v" aside); false for a bad one.
bool readCommandLine(int argc, char** argv, RunOptions& run, CommandLine& line) {
  for (int i = 1; i < argc; ++i) {
    const std::string_view arg = argv[i];
    if (arg == "-v") continue;
    if (i + 1 >= argc) return false;
    const char* value = argv[++i];
    long long n = 0;
    if (arg == "--scenario") {
      run.sim.scenario = value;
    } else if (arg == "--seeds") {
      line.seeds.clear();
      if (!parseSeeds(value, line.seeds)) return false;
    } else if (arg == "--jobs" && wholeNumber(value, 1, 256, n)) {
      line.jobs = static_cast<int>(n);
    } else if (arg == "--impulses" && wholeNumber(value, 1, 1000000, n)) {
      run.sim.impulses = static_cast<int>(n);
    } else if (arg == "--milestones") {
      line.milestonesFile = value;
    } else if (arg == "--out") {
      line.outDir = value;
    } else if (arg == "--require") {
      for (const std::string& id : split(value, ',')) line.required.push_back(trimmed(id));
    } else {
      return false;
    }
  }
  if (line.seeds.empty()) parseSeeds("1-10", line.seeds);
  return true;
}

// The milestones the run requires, the countries they name and those it
// watches every impulse; false (said) for a required one the table lacks.
bool chooseMilestones(const std::vector<Milestone>& milestones, const CommandLine& line, RunOptions& run) {
  for (const std::string& id : line.required) {
    const auto it = std::find_if(milestones.begin(), milestones.end(), [&](const Milestone& m) { return m.id == id; });
    if (it == milestones.end()) {
      std::fprintf(stderr, "vsk-history: no milestone \"%s\" in %s\n", id.c_str(), line.milestonesFile.string().c_str());
      return false;
    }
    run.required.push_back(&*it);
  }
  for (const Milestone& m : milestones) {
    run.named.insert(m.countries.begin(), m.countries.end());
    if (m.watched()) run.watched.push_back(&m);
  }
  return true;
}

// A milestone that names a country or a city the scenario lacks is a mistake
// of the table, not a miss: false, said.
bool scenarioHasNamed(const std::vector<Milestone>& milestones, const std::vector<SeedRecord>& records) {
  for (const Milestone& m : milestones)
    for (const std::string& name : m.countries)
      for (const SeedRecord& r : records)
        if (r.ok && !findCountry(r, name)) {
          std::fprintf(stderr, "vsk-history: milestone %s names %s, which the scenario lacks\n", m.id.c_str(),
                       name.c_str());
          return false;
        }
  for (const SeedRecord& r : records)
    if (!r.missingCities.empty()) {
      std::fprintf(stderr, "vsk-history: a milestone names the city %s, which the scenario lacks\n",
                   r.missingCities.front().c_str());
      return false;
    }
  return true;
}

// report.md and cities.csv in the folder; false (said) when they cannot be
// written.
bool writeOutput(const fs::path& outDir, const std::string& text, const std::vector<SeedRecord>& records) {
  std::error_code error;
  fs::create_directories(outDir, error);
  if (error || !writeText(outDir / "report.md", text) || !writeText(outDir / "cities.csv", citiesTable(records))) {
    std::fprintf(stderr, "vsk-history: cannot write into %s\n", outDir.string().c_str());
    return false;
  }
  return true;
}

// Whether a seed misses a required milestone (each miss said).
bool missesRequired(const RunOptions& run, const std::vector<SeedRecord>& records) {
  bool missed = false;
  for (const Milestone* m : run.required)
    for (const SeedRecord& r : records) {
      Day when;
      if (r.ok && !meets(*m, r, when)) {
        std::fprintf(stderr, "vsk-history: seed %u misses \"%s\"\n", r.seed, m->title.c_str());
        missed = true;
      }
    }
  return missed;
}

}  // namespace

int main(int argc, char** argv) {
  // A save of this program is read back by this program (game/save/save_door.h).
  if (auto code = runSaveReadBackIfAsked(argc, argv, {&installEvents, &installComputerPlayers})) return *code;
  bool verbose = false;
  for (int i = 1; i < argc; ++i)
    if (std::string_view(argv[i]) == "-v") verbose = true;
  vsk::startToolServices(verbose ? &vsk::stderrLogSink : &quiet);
  RunOptions run;
  run.sim.scenario = fs::path("data") / "scenarios" / "Europe1939";
  run.sim.installEvents = &installEvents;
  run.sim.impulses = 1000;
  installComputerPlayers();
  for (int i = 0; i < kDelayCount; ++i) setDelay(i, 0.0f);
  CommandLine line;
  if (!readCommandLine(argc, argv, run, line)) return usage();
  std::vector<Milestone> milestones;
  if (!readMilestones(line.milestonesFile, milestones) || !chooseMilestones(milestones, line, run)) return 2;
  // The texts come only at a game's end; one that could not have them would
  // play to its end for nothing.
  if (std::wstring failure; !cTextBase().load("lang_ENG.db", true, &failure)) {
    std::fprintf(stderr, "vsk-history: %s\n", vsk::toUtf8(failure).c_str());
    return 1;
  }

  const std::vector<SeedRecord> records = playSeeds(run, line.seeds, line.jobs);
  bool failed = false;
  for (const SeedRecord& r : records) failed = failed || !r.ok;
  if (!scenarioHasNamed(milestones, records)) return 2;
  const std::string text = report(records, milestones, run.sim.scenario, line.seeds);
  std::fwrite(text.data(), 1, text.size(), stdout);
  if (!line.outDir.empty() && !writeOutput(line.outDir, text, records)) return 1;
  if (missesRequired(run, records)) failed = true;
  return failed ? 1 : 0;
}
