// Readers of the unit files of a scenario or saved game: "land_units.csv",
// "air_units.csv", "naval_units.csv" and "unit_names.csv". Saved games come
// from other people: a value that would put a unit outside its kind, its
// country list, its levels or the map ends the load with the file and line.
#include <algorithm>
#include <climits>
#include <cmath>
#include <memory>
#include <unordered_set>

#include "core/csv.h"
#include "core/fatal.h"
#include "core/format.h"
#include "core/log_limit.h"
#include "core/numbers.h"
#include "core/paths.h"
#include "core/text.h"
#include "game/gra.h"
#include "platform/presentation.h"
#include "units/fleet.h"
#include "units/saved_unit_ranges.h"
#include "units/unit.h"
#include "units/unit_rules.h"
#include "world/country/commander.h"
#include "world/country/country.h"
#include "world/hex.h"
#include "world/map.h"
#include "world/saved_counts.h"

namespace {

void openOrDie(cCsvReader& csv, const std::filesystem::path& path) {
  vsk::logLine(L"Opening " + vsk::shownPath(path));
  if (!csv.openPath(path)) vsk::fatalCannotOpen(path);
}

// One record of a unit file with its checks. A value that would index a
// table, change the game or cannot be repaired ends the load naming the
// file, the line, the field, the value and its range; a harmless one is
// clamped with a warning naming the same.
class Row {
 public:
  // Warnings pass the file's log limit: a handful of each kind.
  Row(const cCsvReader& csv, const char* file, std::size_t expected, vsk::LogLimit& lines)
      : f_(csv.fields), line_(csv.linesRead), file_(file), numbers_(file, csv.linesRead, &lines), lines_(lines) {
    if (f_.size() < expected)
      vsk::fatalError(vsk::format("ERROR: %hs line %i has %i fields, %i expected", file_, line_,
                                  static_cast<int>(f_.size()), static_cast<int>(expected)),
                      1);
    if (csv.malformedText) fail(L"a field is not valid UTF-8 text");
  }

  // A field without a range of its own: any int, the whole field a number.
  int i(std::size_t col) const { return numbers_.anyInt(f_[col], fieldName(col)); }
  bool flag(std::size_t col) const { return numbers_.flag(f_[col], fieldName(col)); }
  const std::wstring& text(std::size_t col) const { return f_[col]; }
  // The unit's name, cut to the game's limit with a warning.
  std::wstring name(std::size_t col) const {
    return vsk::nameWithin(f_[col], cUnit::kMaxNameLength, line_, lines_);
  }
  std::size_t size() const { return f_.size(); }
  // The optional trailing visibility column (0..6; saves of older versions
  // lack it): the fallback when absent, held in range when not.
  int visibility(std::size_t col, int fallback) const {
    return col < f_.size() ? within(col, saved_range::kUnitVisibility) : fallback;
  }
  // The optional trailing effectiveness column: what the unit held when it
  // was saved (the fallback, computed now, when absent).
  int effectiveness(std::size_t col, int fallback) const {
    return col < f_.size() ? within(col, saved_range::kUnitEffectiveness) : fallback;
  }
  // The optional trailing reserve-position column; -1 when absent.
  int reservePosition(std::size_t col) const {
    return col < f_.size() ? within(col, saved_range::kUnitReservePosition) : -1;
  }
  // The optional trailing commander-in-range column (an ID; -1 none, as
  // when absent).
  int commanderInRange(std::size_t col) const {
    return col < f_.size() ? within(col, saved_range::kUnitCommanderInRange) : -1;
  }
  // An optional trailing flag; false when absent.
  bool optionalFlag(std::size_t col) const { return col < f_.size() && flag(col); }
  int line() const { return line_; }
  const char* file() const { return file_; }

  [[noreturn]] void fail(const std::wstring& what) const { numbers_.fail(what); }
  // Whether a warning of that kind may still be logged.
  bool admit(std::string_view kind) const { return lines_.admit(kind); }
  // A value refused outside lo..hi.
  int ranged(std::size_t col, const char* field, long long lo, long long hi) const {
    return static_cast<int>(numbers_.integer(f_[col], field, lo, hi));
  }
  // A value clamped into lo..hi with a warning.
  int clamped(std::size_t col, const char* field, long long lo, long long hi) const {
    return static_cast<int>(numbers_.integer(f_[col], field, lo, hi, vsk::NumberReader::kClamp));
  }
  // A field of the units' table, refused or clamped as its range says.
  int within(std::size_t col, const sSavedRange& range) const {
    return static_cast<int>(numbers_.integer(f_[col], range.field, range.lowest(), range.highest(),
                                             range.refused ? vsk::NumberReader::kRefuse : vsk::NumberReader::kClamp));
  }
  // Strength: above the limit the file cannot be repaired; below 0 the unit
  // is read as destroyed (0), and the load takes it off afterwards.
  int strength(std::size_t col) const {
    const sSavedRange& range = saved_range::kUnitStrength;
    if (numbers_.integer(f_[col], range.field, LLONG_MIN, LLONG_MAX) > range.highest())
      return ranged(col, range.field, range.lowest(), range.highest());
    return clamped(col, range.field, range.lowest(), range.highest());
  }
  int counter(std::size_t col, const char* field) const {
    return clamped(col, field, -unit_limits::kMaxCounter, unit_limits::kMaxCounter);
  }
  // A supply level: 0 (cut off) or more; below 0 it would count as supply
  // where the game reads "no supply" as 0.
  int supplyLevel(std::size_t col) const { return within(col, saved_range::kUnitSupplyLevel); }
  // An effect: not a number is refused, a number out of range clamped.
  float effect(std::size_t col, const char* field) const {
    const double hi = unit_limits::kMaxEffect;
    return static_cast<float>(numbers_.real(f_[col], field, -hi, hi, vsk::NumberReader::kClamp));
  }
  // A hex the unit only remembers (supply source, AI target, last place):
  // each coordinate -1 (none) or within the map; another pair is forgotten
  // with a warning.
  void hexOrNone(std::size_t colX, const char* field, const cGra& game, int& x, int& y) const {
    x = i(colX);
    y = i(colX + 1);
    const auto fits = [](int v, int size) { return v == -1 || (v >= 0 && v < size); };
    if (!game.map || (fits(x, game.map->width) && fits(y, game.map->height))) return;
    if (admit(field))
      vsk::logFormat("WARNING: %hs line %i: %hs (%i, %i) is outside the map; read as (-1, -1)", file_, line_,
                             field, x, y);
    x = y = -1;
  }
  int id(std::size_t col) const { return within(col, saved_range::kUnitId); }
  void checkCountry(std::size_t col, const cGra& game) const {
    const int id = i(col);
    if (id < 1 || id > static_cast<int>(game.countries.size())) fail(vsk::format("country ID %i", id));
  }
  void checkLevel(std::size_t col) const {
    const int level = i(col);
    if (!saved_range::kUnitLevel.holds(level)) fail(vsk::format("level %i", level));
  }
  // A map hex, or (-1, -1), the reserve pool (or aboard a ship).
  void checkHex(std::size_t colX, const cGra& game) const {
    const int x = i(colX), y = i(colX + 1);
    if (x == -1 && y == -1) return;
    if (!game.map || !game.map->isInside(x, y))
      fail(vsk::format("hex (%i, %i) outside the map (a unit stands on a map hex or at (-1, -1), the reserve)", x, y));
  }
  // The unit's commander: -1 none, else one of commanders.csv (the game
  // never removes a commander, so a save names only those it wrote).
  cCommander* commander(std::size_t col, const cGra& game) const {
    const int id = i(col);
    if (id == -1) return nullptr;
    cCommander* c = nullptr;
    for (cCommander* k : game.commanders)
      if (k->id == id) c = k;
    if (!c) fail(vsk::format("CommanderID is %i, which is neither -1 nor in commanders.csv", id));
    return c;
  }
  // Turns until a bought unit arrives: never below 0 (a unit below would
  // never arrive).
  int availableInTurns(std::size_t col) const { return within(col, saved_range::kUnitAvailableInTurns); }
  void checkType(std::size_t col, bool (*allowed)(int)) const {
    const int type = i(col);
    if (!allowed(type)) fail(vsk::format("unit type %i", type));
  }

 private:
  static std::string fieldName(std::size_t col) { return "field " + std::to_string(col + 1); }

  const std::vector<std::wstring>& f_;
  int line_;
  const char* file_;
  vsk::NumberReader numbers_;
  vsk::LogLimit& lines_;
};

// A file the save set always writes holds at least its header lines.
void refuseEmpty(const cCsvReader& csv, const char* file) {
  if (csv.size == 0) vsk::fatalError(vsk::format("ERROR: %hs is empty (not even its header lines)", file), 1);
}

// A whole number of the int range, else 0 (no country, no type: skipped
// with a line by the names reader).
int wholeIntOr0(std::wstring_view text) {
  long long v = 0;
  return vsk::readWholeInteger(text, v) == vsk::NumberFault::kNone && v >= INT_MIN && v <= INT_MAX ? static_cast<int>(v)
                                                                                                   : 0;
}

// Whether a land unit may stand on the map hex: land that a country holds.
bool isHeldLand(const cGra& game, int x, int y) {
  const cHex* hex = game.map->getHex(x, y);
  return !hex->isSea() && game.getCountry(hex->controller) != nullptr;
}

bool isLandFileType(int t) { return (t >= 0 && t <= 6) || t == unit_type::kMulberry; }
bool isAirFileType(int t) { return t >= 20 && t <= 22; }
bool isNavalFileType(int t) { return t >= 40 && t <= 45; }

template <class T>
void emptyList(vsk::GameList<T*>& target) {
  // The units leave the list before they are deleted: deleting one takes it
  // out of the game's lists, which may be this one.
  std::list<T*> old;
  target.swap(old);
  for (T* u : old) delete u;
}

// Each ID once per file: a second holder would make every lookup by ID find
// the first.
void checkUnique(std::unordered_set<int>& seen, const Row& r, int id) {
  if (!seen.insert(id).second) r.fail(vsk::format("ID %i is used twice", id));
}

// The unit takes the commander its record names. A commander leads one unit:
// a second unit naming him takes him from the first, with a warning.
void takeCommander(cUnit& unit, const Row& r) {
  cCommander* c = unit.commander;
  if (!c) return;
  if (c->unit) {
    if (r.admit("a commander who leads another unit"))
      vsk::logFormat("WARNING: %hs line %i: commander %s (ID=%i) leads the unit %s (ID=%i) already; he "
                               "leads the unit of this line instead",
                               r.file(), r.line(), c->name, c->id, c->unit->name, c->unit->id);
    c->assignUnit(nullptr);
  }
  c->assignUnit(&unit);
}

// A land unit's record read into `unit`, a template that keeps what a
// record does not set from the record before.
void readLandUnit(const Row& r, cGra& game, cJednostkaLadowa& unit, int id, int strength, int transporterId) {
  using namespace unit_limits;
  unit.id = id;
  unit.setName(r.name(1));
  unit.countryId = r.i(2);
  unit.hexX = r.i(3);
  unit.hexY = r.i(4);
  unit.setType(r.i(5));
  unit.level = r.i(6);
  unit.strength = strength;
  unit.actionPoints = r.within(8, saved_range::kUnitActionPoints);
  unit.attacked = r.flag(9);
  unit.wasAttacked = r.flag(10);
  r.hexOrNone(11, "Supply source", game, unit.supplySourceX, unit.supplySourceY);
  unit.startingActionPoints = r.within(13, saved_range::kUnitStartingActionPoints);
  unit.transporterId = transporterId;
  unit.commander = r.commander(15, game);
  unit.inReserve = r.flag(16);
  if (!unit.inReserve && transporterId == -1 && unit.hexX == -1) {
    // Off the map and aboard nothing: the unit can only wait in the reserve.
    if (r.admit("a unit at (-1, -1) aboard no ship outside the reserve"))
      vsk::logFormat("WARNING: land_units.csv line %i: a unit at (-1, -1) aboard no ship with InReserve "
                             "0; read into the reserve",
                             r.line());
    unit.inReserve = true;
  }
  if (unit.inReserve && unit.hexX != -1)
    r.fail(vsk::format("InReserve is 1 for a unit on the map hex (%i, %i); a reserve unit stands at (-1, -1)",
                       unit.hexX, unit.hexY));
  if (unit.hexX != -1 && transporterId == -1 && !isHeldLand(game, unit.hexX, unit.hexY)) {
    // A land unit stands on land some country holds (one of another side
    // too: a landing or a war leaves units there in play); on water, or
    // on land of no country, it goes to the reserve, where a unit the
    // game cannot place waits.
    if (r.admit("a unit on water or on land no country holds"))
      vsk::logFormat("WARNING: land_units.csv line %i: the unit %s stands on the hex (%i, %i), which is %hs; "
                             "read into the reserve",
                             r.line(), vsk::escapedText(r.text(1)), unit.hexX, unit.hexY,
                             game.map->getHex(unit.hexX, unit.hexY)->isSea() ? "water" : "land no country holds");
    unit.hexX = unit.hexY = -1;
    unit.inReserve = true;
  }
  unit.shoreBombardmentEffect = r.effect(17, "Shore bombardment effect");
  unit.freezeTime = r.within(18, saved_range::kUnitFreezeTime);
  unit.aiOrder = r.within(19, saved_range::kLandUnitAiOrder);
  r.hexOrNone(20, "AI target", game, unit.aiTargetX, unit.aiTargetY);
  r.hexOrNone(22, "AI ultimate target", game, unit.aiUltimateTargetX, unit.aiUltimateTargetY);
  unit.supplyLevel = r.supplyLevel(24);
  unit.eventsEffect = r.within(25, saved_range::kUnitEventsEffect);
  unit.turnsSinceParadrop = r.within(26, saved_range::kUnitTurnsSinceParadrop);
  unit.turnsWithoutSupply = r.within(28, saved_range::kUnitTurnsWithoutSupply);
  unit.trenchBonusMultiplier = r.within(29, saved_range::kUnitTrenchBonus);
  r.hexOrNone(30, "Last position", game, unit.lastX, unit.lastY);
  unit.availableInTurns = r.availableInTurns(32);
  unit.specialMoveUsed = r.flag(33);
  unit.experience = r.within(34, saved_range::kUnitExperience);
  unit.airStrikeEffect = r.effect(35, "Air strike effect");
  unit.commanderInRangeId = r.commanderInRange(39);
  unit.transporter = nullptr;
  unit.visibility = r.visibility(36, 0);
  unit.enemySpotted = r.optionalFlag(40);
  unit.updateEffectiveness();
  unit.effectiveness = r.effectiveness(37, unit.effectiveness);
  unit.reservePosition = r.reservePosition(38);
}

// An artificial harbour's record.
std::unique_ptr<cMulberry> readHarbour(const Row& r, cGra& game, int id, int strength, int transporterId) {
  using namespace unit_limits;
  // An artificial harbour keeps the ID of the file: an ID drawn now would
  // collide with the file's IDs and change on every reload.
  auto harbour = std::make_unique<cMulberry>();
  harbour->id = id;
  harbour->setName(r.name(1));
  harbour->countryId = r.i(2);
  harbour->hexX = r.i(3);
  harbour->hexY = r.i(4);
  harbour->setType(unit_type::kMulberry);
  harbour->level = r.i(6);
  harbour->setStrength(strength);
  harbour->wasAttacked = r.flag(10);
  harbour->transporterId = transporterId;
  harbour->shoreBombardmentEffect = r.effect(17, "Shore bombardment effect");
  harbour->airStrikeEffect = r.effect(35, "Air strike effect");
  harbour->freezeTime = r.within(18, saved_range::kUnitFreezeTime);
  harbour->aiOrder = r.within(19, saved_range::kLandUnitAiOrder);
  int ignoredY = -1;
  r.hexOrNone(20, "AI target", game, harbour->aiTargetX, harbour->aiTargetY);
  r.hexOrNone(22, "AI ultimate target", game, harbour->aiUltimateTargetX, ignoredY);
  harbour->eventsEffect = r.within(25, saved_range::kUnitEventsEffect);
  harbour->turnsSinceParadrop = r.within(26, saved_range::kUnitTurnsSinceParadrop);
  const int months = r.within(27, saved_range::kMulberryMonthsLeft);
  if (months == -1) {
    const cCountry* owner = game.getCountry(harbour->countryId);
    harbour->remainingMonths =
        saved_range::kMulberryMonthsLeft.heldInt(vsk::truncateToInt(owner->rules.floatAt(unit_rules::kMulberryMonthsRunning)));
  } else {
    harbour->remainingMonths = months;
  }
  harbour->setSupplySourceX(-1);
  harbour->setSupplySourceY(-1);
  harbour->setSupplyLevel(r.supplyLevel(24));
  harbour->setStartingActionPoints(r.within(13, saved_range::kUnitStartingActionPoints));
  harbour->resetActionPoints();
  // What the harbour's play changes comes back as it was saved.
  harbour->attacked = r.flag(9);
  harbour->turnsWithoutSupply = r.within(28, saved_range::kUnitTurnsWithoutSupply);
  harbour->trenchBonusMultiplier = r.within(29, saved_range::kUnitTrenchBonus);
  r.hexOrNone(30, "Last position", game, harbour->lastX, harbour->lastY);
  harbour->specialMoveUsed = r.flag(33);
  harbour->experience = r.within(34, saved_range::kUnitExperience);
  harbour->commanderInRangeId = r.commanderInRange(39);
  harbour->enemySpotted = r.optionalFlag(40);
  harbour->visibility = r.visibility(36, 6);
  harbour->inReserve = false;
  harbour->availableInTurns = 0;
  harbour->updateEffectiveness();
  harbour->effectiveness = r.effectiveness(37, harbour->effectiveness);
  harbour->reservePosition = r.reservePosition(38);
  return harbour;
}

}  // namespace

// ---------------------------------------------------------------------------

int cGra::unitsHeld(int kind) const {
  const auto reserved = [&] {
    return static_cast<int>(std::count_if(reservePool.begin(), reservePool.end(),
                                          [&](const cJednostka* u) { return u->kind == kind; }));
  };
  switch (kind) {
    case kUnitKindLand:
      return static_cast<int>(landUnits.size() + landUnitsOnCargoShips.size() + landUnitsOnAmphibiousShips.size()) +
             reserved();
    case kUnitKindAir: return static_cast<int>(airUnits.size()) + reserved();
    case kUnitKindNaval: return static_cast<int>(navalUnits.size() + navalReservePool.size());
    default: return 0;
  }
}

static_assert(kUnitKindLand == 0 && kUnitKindAir == 1 && kUnitKindNaval == 2, "saved_count::ofUnitKind's kinds");

bool cGra::roomForUnit(int kind) const {
  return !saved_count::ofUnitKind(kind).reached(static_cast<std::size_t>(unitsHeld(kind)));
}

void cGra::loadLandUnits(const std::filesystem::path& folder, vsk::GameList<cJednostkaLadowa*>& target) {
  cCsvReader csv;
  openOrDie(csv, folder / "land_units.csv");
  refuseEmpty(csv, "land_units.csv");
  emptyList(target);
  loadedLandUnitLines.clear();
  cJednostkaLadowa tmpl;
  std::unordered_set<int> ids;
  vsk::LogLimit lines(L"land_units.csv");
  using namespace unit_limits;
  while (!csv.isAtEnd()) {
    if (csv.readRecord(false) == 0) continue;
    if (saved_count::kLandUnits.reached(target.size()))
      saved_count::refuseRecordPast(saved_count::kLandUnits, csv.linesRead);
    const Row r(csv, "land_units.csv", 36, lines);
    const int id = r.id(0);
    checkUnique(ids, r, id);
    r.checkCountry(2, *this);
    r.checkHex(3, *this);
    r.checkType(5, &isLandFileType);
    r.checkLevel(6);
    const int strength = r.strength(7);
    const int transporterId = r.i(14);
    if (transporterId != -1 && (transporterId < 1 || transporterId > kMaxId))
      r.fail(vsk::format("Transporter ID is %i, neither -1 nor within 1..%i", transporterId, kMaxId));
    const int type = r.i(5);
    if (type != unit_type::kMulberry) {
      readLandUnit(r, *this, tmpl, id, strength, transporterId);
      auto* unit = new cJednostkaLadowa(tmpl);
      target.push_back(unit);
      loadedLandUnitLines.push_back(r.line());
      takeCommander(*unit, r);
      continue;
    }
    target.push_back(readHarbour(r, *this, id, strength, transporterId).release());
    loadedLandUnitLines.push_back(r.line());
  }
}

void cGra::loadAirUnits(const std::filesystem::path& folder, vsk::GameList<cJednostkaLotnicza*>& target) {
  cCsvReader csv;
  openOrDie(csv, folder / "air_units.csv");
  refuseEmpty(csv, "air_units.csv");
  emptyList(target);
  cJednostkaLotnicza tmpl;
  std::vector<std::wstring> rejected;
  std::unordered_set<int> ids;
  vsk::LogLimit lines(L"air_units.csv");
  using namespace unit_limits;
  while (!csv.isAtEnd()) {
    const int n = csv.readRecord(false);
    if (n == 0) continue;
    if (saved_count::kAirUnits.reached(target.size()))
      saved_count::refuseRecordPast(saved_count::kAirUnits, csv.linesRead);
    const Row r(csv, "air_units.csv", 20, lines);
    const int id = r.id(0);
    checkUnique(ids, r, id);
    r.checkCountry(2, *this);
    r.checkHex(3, *this);
    r.checkType(5, &isAirFileType);
    r.checkLevel(6);
    tmpl.id = id;
    tmpl.setName(r.name(1));
    tmpl.countryId = r.i(2);
    tmpl.hexX = r.i(3);
    tmpl.hexY = r.i(4);
    tmpl.setType(r.i(5));
    tmpl.level = r.i(6);
    tmpl.strength = r.strength(7);
    tmpl.commander = r.commander(8, *this);
    tmpl.commanderInRangeId = r.commanderInRange(24);
    tmpl.attacked = r.flag(9);
    tmpl.wasAttacked = r.flag(10);
    r.hexOrNone(11, "Supply source", *this, tmpl.supplySourceX, tmpl.supplySourceY);
    tmpl.actionPoints = r.within(13, saved_range::kUnitActionPoints);
    tmpl.startingActionPoints = r.within(14, saved_range::kUnitStartingActionPoints);
    tmpl.inReserve = r.flag(15);
    tmpl.supplyLevel = r.supplyLevel(16);
    tmpl.reconDone = r.i(17) == 1;
    tmpl.availableInTurns = r.availableInTurns(18);
    tmpl.experience = r.within(19, saved_range::kUnitExperience);
    tmpl.noInterception = n >= 21 && r.flag(20);
    tmpl.visibility = r.visibility(21, 0);
    tmpl.enemySpotted = r.optionalFlag(25);
    tmpl.shoreBombardmentEffect = r.size() > 26 ? r.effect(26, "Shore bombardment effect") : 0.0f;
    tmpl.updateEffectiveness();
    tmpl.effectiveness = r.effectiveness(22, tmpl.effectiveness);
    tmpl.reservePosition = r.reservePosition(23);
    const bool offMap = tmpl.hexX == -1 && tmpl.hexY == -1;
    if (tmpl.inReserve != offMap) {
      if (r.admit("a reserve unit on the map or one off it outside the reserve")) {
        rejected.push_back(vsk::format("%s;%d;%d;%d", tmpl.name, tmpl.hexX, tmpl.hexY, tmpl.countryId));
        vsk::logLine(
          vsk::format("Invalid entry in air_units.csv line %i: a unit is in the reserve exactly when its hex "
                      "is (-1, -1); the unit is left out",
                      r.line()));
      } else {
        rejected.emplace_back();  // counted, not listed
      }
      continue;
    }
    auto* unit = new cJednostkaLotnicza(tmpl);
    lines.note("a unit added",
               vsk::format("Air unit %s (ID=%i CountryID=%i) added", unit->name, unit->id, unit->countryId));
    target.push_back(unit);
    takeCommander(*unit, r);
  }
  if (!rejected.empty()) {
    vsk::logLine(L"Invalid entries from air_units.csv:");
    for (const std::wstring& t : rejected)
      if (!t.empty()) vsk::logLine(t);
    vsk::presentation().messageBox(L"air_units.csv",
                                   L"There were invalid entries in air_units.csv, see ConsoleOut for details. This "
                                   L"does not break the game, click OK to continue");
  }
}

void cGra::loadNavalUnits(const std::filesystem::path& folder, vsk::GameList<cJednostkaMorska*>& target) {
  cCsvReader csv;
  openOrDie(csv, folder / "naval_units.csv");
  refuseEmpty(csv, "naval_units.csv");
  emptyList(target);
  cJednostkaMorska tmpl;
  const int unsetVisibility = tmpl.visibility;
  std::unordered_set<int> ids;
  vsk::LogLimit lines(L"naval_units.csv");
  using namespace unit_limits;
  while (!csv.isAtEnd()) {
    if (csv.readRecord(false) == 0) continue;
    if (saved_count::kNavalUnits.reached(target.size()))
      saved_count::refuseRecordPast(saved_count::kNavalUnits, csv.linesRead);
    const Row r(csv, "naval_units.csv", 17, lines);
    const int id = r.id(0);
    checkUnique(ids, r, id);
    r.checkCountry(2, *this);
    r.checkType(3, &isNavalFileType);
    tmpl.id = id;
    tmpl.setName(r.name(1));
    tmpl.countryId = r.i(2);
    tmpl.setType(r.i(3));
    tmpl.fleetId = r.i(4);
    tmpl.maxHp = r.within(6, saved_range::kShipMaxHp);
    tmpl.hp = r.ranged(5, saved_range::kShipHp.field, saved_range::kShipHp.lowest(), tmpl.maxHp);
    tmpl.commander = r.commander(7, *this);
    tmpl.commanderInRangeId = -1;
    tmpl.inReserve = r.flag(8);
    // A ship in the reserve sails in no fleet: the writer gives it fleet -1.
    if (tmpl.inReserve && tmpl.fleetId != -1)
      r.fail(vsk::format("InReserve is 1 for a ship of fleet %i; a ship in the reserve has Fleet ID -1", tmpl.fleetId));
    if (!tmpl.inReserve) {
      // The fleets are read first: a ship at sea sails in one of its own
      // country's.
      if (tmpl.fleetId < 1 || tmpl.fleetId > kMaxId)
        r.fail(vsk::format("Fleet ID is %i, outside 1..%i for a ship at sea", tmpl.fleetId, kMaxId));
      const auto f = std::find_if(fleets.begin(), fleets.end(), [&](const cFleet* x) { return x->id == tmpl.fleetId; });
      if (f == fleets.end()) r.fail(vsk::format("Fleet ID is %i, which is not in fleets.csv", tmpl.fleetId));
      if ((*f)->countryId != tmpl.countryId)
        r.fail(vsk::format("a ship of country %i in fleet %i of country %i", tmpl.countryId, tmpl.fleetId,
                           (*f)->countryId));
    }
    tmpl.shoreBombardmentDone = r.flag(9);
    tmpl.airstrikeDone = r.flag(10);
    tmpl.availableInTurns = r.availableInTurns(11);
    tmpl.reconDone = r.flag(12);
    tmpl.canBeRepaired = r.flag(13);
    tmpl.experience = r.within(14, saved_range::kUnitExperience);
    const int fileKind = r.i(15);
    int kind = kNavalSpecialKindNone;
    const sSavedRange& kinds = saved_range::kShipSpecialKind;
    if (fileKind != 0) {
      // In 64 bits: the file value may lie at the bottom of the int range.
      const long long wanted = static_cast<long long>(fileKind) - 1;
      if (!kinds.holds(static_cast<double>(fileKind)) && r.admit("a special kind out of range")) {
        vsk::logFormat("ERROR: invalid naval unit kind %d (%d in file) of naval unit %s (ID=%d)", wanted,
                                 fileKind, tmpl.name, tmpl.id);
        vsk::logLine(vsk::format("WARNING: naval_units.csv line %i: %hs is %d, outside %lld..%lld; read as 0 (none)",
                                 r.line(), kinds.field, fileKind, kinds.lowest(), kinds.highest()));
      } else if (kinds.holds(static_cast<double>(fileKind))) {
        kind = static_cast<int>(wanted);
      }
    }
    tmpl.specialKind = kind;
    tmpl.lastTurnInPort = r.within(16, saved_range::kShipLastTurnInPort);
    tmpl.visibility = r.visibility(17, unsetVisibility);
    // The admiral of the node the ship last shared (saves of older versions
    // lack it: the next end of impulse shares again).
    if (r.size() > 18) tmpl.commanderInRangeId = std::max(-1, r.i(18));
    // The sea zone the computer player gave the ship to patrol (older saves
    // lack it: the next turn assigns again); checked against the sea graph
    // once it is loaded (checkFleetNodes).
    tmpl.assignedSeaZone = r.size() > 19 ? std::max(-1, r.i(19)) : -1;
    // The place in its fleet (older saves lack it: the fleet keeps the ships
    // in file order).
    tmpl.fleetPosition = r.size() > 20 ? std::max(-1, r.i(20)) : -1;
    // Whether its landing failed this turn (older saves lack it: none did).
    tmpl.landingFailed = r.optionalFlag(21);
    tmpl.carriedUnit = nullptr;
    tmpl.fleet = nullptr;
    tmpl.selected = false;
    tmpl.mayFire = false;
    tmpl.movedInBattle = false;
    tmpl.shownInBattle = false;
    auto* ship = new cJednostkaMorska(tmpl);
    lines.note("a unit added",
               vsk::format("Naval unit %s (ID=%i CountryID=%i) added", ship->name, ship->id, ship->countryId));
    target.push_back(ship);
    takeCommander(*ship, r);
  }
}

void cGra::loadUnitNames(const std::filesystem::path& folder) {
  const std::filesystem::path path = folder / "unit_names.csv";
  // Read once: the same bytes are parsed and kept for the save.
  vsk::logFormat("Otwieram plik %s", vsk::shownPath(path));
  if (!vsk::readWholeFile(path, unitNames)) vsk::fatalCannotOpen(path);
  vsk::logLine(L"Otwarcie OK");
  cCsvReader csv;
  csv.openBytes(unitNames);
  const int countryCount = static_cast<int>(countries.size());
  const auto blank = [&] { return csv.fields.empty() || (csv.fields.size() == 1 && csv.fields[0].empty()); };
  // The header row: the first record whose first field is empty (a blank
  // line is not one).
  bool haveHeader = false;
  std::vector<int> columnCountry;
  while (!csv.isAtEnd()) {
    if (csv.readRecord(true) == 0 || blank() || !csv.fields[0].empty()) continue;
    haveHeader = true;
    // The header's trailing ';' ends it: an empty field after it is no column.
    while (csv.fields.size() > 2 && csv.fields.back().empty()) csv.fields.pop_back();
    for (std::size_t i = 0; i < csv.fields.size(); ++i)
      columnCountry.push_back(csv.fields[i].empty() ? static_cast<int>(i) - 1 : wholeIntOr0(csv.fields[i]));
    break;
  }
  if (!haveHeader)
    vsk::logFormat("WARNING: %s has no header row (the file may be cut); no unit type names are read",
                             vsk::shownPath(path));
  // A line for each header column that names no country (columns counted
  // from 1).
  vsk::LogLimit lines(L"unit_names.csv");
  for (std::size_t i = 2; i < columnCountry.size(); ++i) {
    const int id = columnCountry[i];
    if (id >= 1 && id <= countryCount) continue;
    if (lines.admit("a column of no country"))
      vsk::logFormat("WARNING: unit_names.csv: column %i names country ID %i, which is no country; its names "
                             "are skipped",
                             static_cast<int>(i) + 1, id);
    columnCountry[i] = 0;
  }
  std::vector<bool> haveRow(cCountry::kUnitTypeSlots + 1, false);
  while (haveHeader && !csv.isAtEnd()) {
    if (csv.readRecord(true) == 0 || blank()) continue;
    if (csv.fields.size() < 2) {
      if (lines.admit("no name"))
        vsk::logFormat("WARNING: unit_names.csv line %i holds no name; skipped", static_cast<int>(csv.linesRead));
      continue;
    }
    if (csv.malformedText)
      vsk::fatalError(vsk::format("ERROR: unit_names.csv line %i: a field is not valid UTF-8 text",
                                  static_cast<int>(csv.linesRead)),
                      1);
    const int index = wholeIntOr0(csv.fields[0]);
    if (index < 1 || index > cCountry::kUnitTypeSlots) {
      if (lines.admit("a type index out of range"))
        vsk::logFormat("WARNING: unit_names.csv line %i: type index %s outside 1..17; the row is skipped",
                               static_cast<int>(csv.linesRead), vsk::quotedField(csv.fields[0]));
      continue;
    }
    haveRow[static_cast<std::size_t>(index)] = true;
    if (csv.fields.size() < columnCountry.size() && lines.admit("fewer columns than the header"))
      vsk::logFormat("WARNING: unit_names.csv line %i holds %i of the header's %i columns (the file may be "
                               "cut); the countries past them keep their names",
                               static_cast<int>(csv.linesRead), static_cast<int>(csv.fields.size()),
                               static_cast<int>(columnCountry.size()));
    const std::wstring& defaultName = csv.fields[1];
    for (std::size_t i = 2; i < csv.fields.size(); ++i) {
      const int id = i < columnCountry.size() ? columnCountry[i] : static_cast<int>(i) - 1;
      // (Columns past the header's mean country i - 1.)
      if (id < 1 || id > countryCount) continue;
      const std::wstring& cell = csv.fields[i];
      countries[static_cast<std::size_t>(id - 1)]->setUnitTypeName(index - 1, cell.empty() ? defaultName : cell);
    }
  }
  for (int index = 1; haveHeader && index <= cCountry::kUnitTypeSlots; ++index)
    if (!haveRow[static_cast<std::size_t>(index)])
      vsk::logFormat("WARNING: unit_names.csv: no row for type index %i (the file may be cut); its names "
                               "stay as they were",
                               index);
}
