// Condition evaluation: groups, comparisons and the table of condition
// methods (their names, what they take and their values over the running
// game), which the validation reads too.
#include <algorithm>
#include <cmath>
#include <type_traits>
#include <utility>
#include <vector>

#include "core/fatal.h"
#include "core/format.h"
#include "core/text.h"
#include "events/events.h"
#include "events/events_internal.h"
#include "framework/random.h"
#include "game/gra.h"
#include "rules/consts.h"
#include "units/convoy.h"
#include "units/fleet.h"
#include "units/unit.h"
#include "world/city.h"
#include "world/country/commander.h"
#include "world/country/country.h"
#include "world/hex.h"
#include "world/hex_geometry.h"
#include "world/map.h"
#include "world/sea_graph.h"

using namespace events_detail;

// Two overloads because the reserve pools are vectors of different pointer types. Both hand over
// to the counter used for the units' other lists, so a unit in a pool is counted by the same rule
// as one in the field.
int countUnitsOfTypeInPool(const std::vector<cJednostka*>& pool, int countryId, int type) {
  return countUnitsOfTypeInList(pool, countryId, type);
}

int countUnitsOfTypeInPool(const std::vector<cJednostkaMorska*>& pool, int countryId, int type) {
  return countUnitsOfTypeInList(pool, countryId, type);
}

// Comparisons are tried before the nested groups, and the first one that settles the answer ends
// the search. What follows is then neither validated nor evaluated, so a System.GetRandomNumber
// operand further on makes no draw.
bool sEventCondition::evaluate() {
  // An empty condition holds whatever isOr says. Without this return an empty "or" would run
  // through both loops and end as false.
  if (isEmpty()) return true;
  // With isOr at 0 all parts must hold: for true, true, false the third part gives false. Any
  // other value of isOr takes the loops below, where the first true part is enough.
  if (isOr == 0) {
    for (sEventComparison& c : comparisons)
      if (!c.evaluate()) return false;
    for (sEventCondition& g : groups)
      if (!g.evaluate()) return false;
    return true;
  }
  for (sEventComparison& c : comparisons)
    if (c.evaluate()) return true;
  for (sEventCondition& g : groups)
    if (g.evaluate()) return true;
  return false;
}

bool sEventComparison::evaluate() {
  // The three checks are run into variables rather than chained with &&, so that each can log its
  // own errors before the program is ended.
  const bool leftOk = left.validate();
  const bool rightOk = right.validate();
  const bool opOk = validateOperator();
  if (!leftOk || !rightOk || !opOk)
    vsk::fatalError(L"CRITICAL: Expression was incorrect. Terminating program. See errors above.", 1);
  vsk::logLine(L"Expression OK, starting resolving it...");
  // Two separate statements fix the order, left before right, which matters when both sides draw
  // random numbers.
  const double l = left.evaluate();
  const double r = right.evaluate();
  // The doubles are compared exactly, with no tolerance. That suits counts, flags and IDs, but a
  // share of one unit in three is 33.33..., which does not equal 33; fractional values are better
  // tested with greater or less.
  if (op == L"equals") return l == r;
  if (op == L"notEquals") return l != r;
  if (op == L"greater") return l > r;
  if (op == L"less") return l < r;
  if (op == L"greaterOrEqual") return l >= r;
  return l <= r;  // "lessOrEqual"; validateOperator admitted nothing else
}

namespace {

// The operand's parameters read for one method; every failed read has logged
// its line, and the method then gives its fallback value.
class cOperandReader {
 public:
  // Keeps references only, so the operand and the game must outlive the reader;
  // sEventOperand::evaluate makes one for a single call.
  cOperandReader(const sEventOperand& o, cGra& g) : op(o), game(g) {}

  // Only the first bad param is logged. Later failures are often its consequence, and they would
  // bury the line that names the cause.
  void outOfRange(int index) {
    if (!failed)
      vsk::logFormat("ERROR: condition %s at line %i: param %i = %s is out of range", op.method, op.line,
                               index, paramText(op.params[index]));
    failed = true;
  }
  // param(i) as an integer in lo..hi.
  int integer(int i, int lo, int hi) {
    // A failed read returns lo, which can be a valid value, so the caller must test `failed`
    // before using the result. In computerPlayerTableEntry lo is 1, and an unchecked failure would
    // read the table's first entry.
    int v = 0;
    if (!toInt(op.params[i], v) || v < lo || v > hi) {
      outOfRange(i);
      return lo;
    }
    return v;
  }
  cCountry* country(int i) {
    // std::max keeps the range from turning into 1..0 when the game holds no countries; getCountry
    // then decides about ID 1.
    const int id = integer(i, 1, std::max(1, static_cast<int>(game.countries.size())));
    // A failure of an earlier param also gives null here, even if this ID is good. A null from any
    // read is therefore enough for a method to give up.
    cCountry* c = failed ? nullptr : game.getCountry(id);
    // An ID within the range that yields no country counts as a failed read too.
    if (!c) outOfRange(i);
    return c;
  }
  cHex* hex(int column, int row) {
    cMap* map = game.getMap();
    // The whole int range is let through, because the map's own isInside decides the bounds below.
    const int x = integer(column, INT_MIN, INT_MAX);
    const int y = integer(row, INT_MIN, INT_MAX);
    // This branch logs nothing itself: a bad number was already logged by integer(), and a game
    // without a map is no error of a param.
    if (failed || !map) {
      failed = true;
      return nullptr;
    }
    if (!map->isInside(x, y)) {
      // Finds the param to blame by testing the column with row 0. On a map 10 wide and 8 high,
      // (12, 3) blames the column and (4, 9) the row; when both are outside, the column is named.
      outOfRange(map->isInside(x, 0) ? row : column);
      return nullptr;
    }
    return map->getHex(x, y);
  }
  sWezelGrafuMorz* node(int i) {
    // Node IDs start at 1 and run to the graph's size, like the country IDs; isValidId has the
    // last word before the node is fetched by reference.
    const int id = integer(i, 1, std::max(1, static_cast<int>(game.seaGraph.size())));
    if (failed || !game.seaGraph.isValidId(id)) {
      outOfRange(i);
      return nullptr;
    }
    return &game.seaGraph.node(id);
  }

  const sEventOperand& op;
  cGra& game;
  // Set by the first bad read and never cleared, so a method can read all its params and test
  // once. The fallback is a plain number to the comparison: a method that fails with 0 still
  // satisfies "less than 10".
  bool failed = false;
};

// A rule that is not found gives 0 without a log line. The type decides which reading of the slot
// is valid: 1 is a float, anything else is taken as an int.
double globalRule(cGra& game, const char* name) {
  const auto ref = game.rules.find(name);
  if (!ref) return 0.0;
  return ref->type == 1 ? static_cast<double>(ref->slot.getFloat()) : static_cast<double>(ref->slot.getInt());
}

// Passes a null hex through, so that callers test once for both a failed hex read and a hex
// without a city.
cCity* cityAt(const cHex* hex) { return hex ? hex->city : nullptr; }

// The direction counts: a convoy from A to B does not match a question about B to A. With `typed`
// false the type is ignored.
bool convoyMatches(const cKonwoj& convoy, cGra& game, const int (&hexes)[4], double value, bool greater, bool typed,
                   int type) {
  // Both ends are dereferenced below, so a convoy lacking either one matches nothing.
  if (!convoy.from || !convoy.to) return false;
  (void)game;
  if (convoy.from->x != hexes[0] || convoy.from->y != hexes[1] || convoy.to->x != hexes[2] ||
      convoy.to->y != hexes[3])
    return false;
  if (typed && convoy.type != type) return false;
  // Both tests are strict. A convoy worth exactly 50 is neither greater nor less than 50, so
  // neither method finds it.
  return greater ? convoy.value > value : convoy.value < value;
}

// The two reserve pools are searched for every type; the type then selects which lists of units in
// the field are added.
int unitCount(cGra& game, int country, int type) {
  int n = countUnitsOfTypeInPool(game.reservePool, country, type) +
          countUnitsOfTypeInPool(game.navalReservePool, country, type);
  // Land units aboard ships are held in lists of their own, so a count from landUnits alone would
  // miss them. A type outside all three branches, such as 30, is counted in the pools only.
  if ((type >= 0 && type <= 6) || type == 60) {
    n += countUnitsOfTypeInList(game.landUnits, country, type);
    n += countUnitsOfTypeInList(game.landUnitsOnCargoShips, country, type);
    n += countUnitsOfTypeInList(game.landUnitsOnAmphibiousShips, country, type);
  } else if (type >= 20 && type <= 22) {
    n += countUnitsOfTypeInList(game.airUnits, country, type);
  } else if (type >= 40 && type <= 45) {
    n += countUnitsOfTypeInList(game.navalUnits, country, type);
  }
  return n;
}

// The farthest "Country.GetShareOfLandUnitsNearCountry" looks from a unit.
constexpr int kMaxNearReach = 12;

// Per cent of the country's land units on the map that stand within `reach`
// hexes of land controlled by `other` (0 without land units on the map): how
// far an army has deployed against a neighbour, read from the map alone, so
// that a human's army counts as the computer's does.
double shareOfLandUnitsNear(cGra& game, int country, int other, int reach) {
  const cMap* map = game.getMap();
  if (!map) return 0.0;
  int onMap = 0, near = 0;
  for (const cJednostkaLadowa* u : game.landUnits) {
    // Units whose position is off the map are left out of the total as well, so they do not lower
    // the percentage.
    if (!u || u->countryId != country || !map->isInside(u->hexX, u->hexY)) continue;
    ++onMap;
    // `found` stands in both loop conditions, so the first matching hex ends the whole search and
    // a unit is counted near once at most.
    bool found = false;
    // A hex within `reach` lies within `reach` columns and rows.
    for (int y = u->hexY - reach; y <= u->hexY + reach && !found; ++y)
      for (int x = u->hexX - reach; x <= u->hexX + reach && !found; ++x) {
        // The square around the unit has corners farther away than `reach`, which hexDistance
        // drops. isInside must come first, since near an edge the square runs off the map and
        // getHex is called below. At reach 2 at most 25 hexes are tested, at reach 0 only the
        // unit's own.
        if (!map->isInside(x, y) || vsk::hexDistance(u->hexX, u->hexY, x, y) > reach) continue;
        const cHex* h = map->getHex(x, y);
        // The land test keeps a sea hex from counting, whatever its controller field holds.
        found = h->isLand() && h->controller == other;
      }
    if (found) ++near;
  }
  // With 3 of 8 units near, the result is 37.5. The test for zero avoids dividing 0 by 0, whose
  // NaN would make every comparison but notEquals false.
  return onMap == 0 ? 0.0 : 100.0 * static_cast<double>(near) / static_cast<double>(onMap);
}

// --- a country's values --------------------------------------------------------

// A value of the country named by param 0 alone: a field of its own or of its
// computer player's data; 0 without the country.
template <auto kField>
double countryField(cOperandReader& in) {
  // The field is a template argument, so each row of the table gets a plain function of the common
  // signature. A bool field such as isActive becomes 1 or 0.
  const cCountry* c = in.country(0);
  return c ? static_cast<double>(c->*kField) : 0.0;
}

// The same pattern as countryField, one level deeper: the member is looked up in the country's
// aiData.
template <auto kField>
double computerPlayerField(cOperandReader& in) {
  const cCountry* c = in.country(0);
  return c ? static_cast<double>(c->aiData.*kField) : 0.0;
}

double countryVictoryPoints(cOperandReader& in) {
  const cCountry* c = in.country(0);
  return c ? in.game.countCountryVictoryPoints(c->id) : 0.0;
}

double countryComputerControlled(cOperandReader& in) {
  const cCountry* c = in.country(0);
  // A country that could not be read gives 0, the same answer as a human one, and is not taken for
  // a computer player.
  return c && !c->isHumanControlled() ? 1.0 : 0.0;
}

double countryAtWarWithAnyone(cOperandReader& in) {
  const cCountry* c = in.country(0);
  return c && c->isAtWarWithAnyone() ? 1.0 : 0.0;
}

double countryAtWarWithCountry(cOperandReader& in) {
  cCountry* c = in.country(0);
  cCountry* other = in.country(1);
  if (!c || !other) return 0.0;
  cGra& game = in.game;
  // The relations are asked only if they cover the larger of the two IDs. With a count of 5,
  // countries 3 and 7 give 0 without a lookup.
  return game.relations.count() >= std::max(c->id, other->id) && game.relations.isAtWar(c->id, other->id) ? 1.0 : 0.0;
}

// An entry 1..N (param 1) of one of the country's computer-player tables.
template <auto kTable>
double computerPlayerTableEntry(cOperandReader& in) {
  using tTable = std::remove_reference_t<decltype(std::declval<const sCountryAIData&>().*kTable)>;
  // The bound follows the table's declared size, so resizing a table needs no change here. It must
  // be a built-in array: std::extent_v is 0 for a class type, and then every index would be
  // refused.
  constexpr int kEntries = static_cast<int>(std::extent_v<tTable>);
  cCountry* c = in.country(0);
  const int index = in.integer(1, 1, kEntries);
  if (!c || in.failed) return 0.0;
  // Events count the entries from 1, so param 1 reads element 0 and kEntries reads the last.
  return (c->aiData.*kTable)[index - 1];
}

// A value of one technology track (param 1) of the country.
double techTrackValue(cOperandReader& in, double (*value)(const cCountry& c, int track)) {
  cCountry* c = in.country(0);
  // Tracks are numbered from 0, unlike the entries of computerPlayerTableEntry, which start at 1.
  const int track = in.integer(1, 0, kTechCount - 1);
  if (!c || in.failed) return 0.0;
  return value(*c, track);
}

double countryTechLevel(cOperandReader& in) {
  // The lambdas must capture nothing and return exactly double to convert to the function pointer;
  // hence the explicit return type, as an int result would otherwise make another signature.
  return techTrackValue(in, [](const cCountry& c, int track) -> double { return c.getTechLevel(track); });
}
double countryTechProgress(cOperandReader& in) {
  return techTrackValue(in, [](const cCountry& c, int track) -> double { return c.techProgress[track]; });
}
double countryTechInvestment(cOperandReader& in) {
  return techTrackValue(in, [](const cCountry& c, int track) -> double { return c.techInvestment[track]; });
}
double countryDesiredTechLevel(cOperandReader& in) {
  return techTrackValue(in, [](const cCountry& c, int track) -> double { return c.aiData.DesiredTechLevels[track]; });
}

// The country's rule named by paramString0; 0 for a name it lacks.
double countryRule(cOperandReader& in) {
  cCountry* c = in.country(0);
  if (!c) return 0.0;
  // The operand's text is wide while the rules are looked up by a UTF-8 name, hence the
  // conversion. The slot is read as in globalRule.
  const auto ref = c->rules.find(vsk::toUtf8(in.op.paramString0));
  if (!ref) return 0.0;
  return ref->type == 1 ? static_cast<double>(ref->slot.getFloat()) : static_cast<double>(ref->slot.getInt());
}

// --- hexes and their cities (the hex named by params 0 and 1) ------------------

// Whether the land hex's controller is of the alliance in param 2 (and, with
// `occupied`, a unit stands there); a sea hex is an error of the event.
double hexOfAlliance(cOperandReader& in, bool occupied) {
  cHex* h = in.hex(0, 1);
  // Any integer is accepted as an alliance; isMemberOfAlliance decides what it matches.
  const int alliance = in.integer(2, INT_MIN, INT_MAX);
  if (!h || in.failed) return 0.0;
  const cCountry* controller = h->isLand() ? h->getControllerCountry() : nullptr;
  if (!controller) {
    vsk::logFormat(
        !occupied ? "ERROR Hex.ControlledByAliance called with arg pointing hex (%d, %d) which is sea hex"
                  : "ERROR Hex.OccupiedAndControlledByAlliance called with arg pointing hex (%d, %d) which is sea hex",
        h->x, h->y);
    return 0.0;
  }
  if (!controller->isMemberOfAlliance(alliance)) return 0.0;
  // The condition groups as (!occupied || h->unit) ? 1 : 0. Any unit on the hex will do: its owner
  // is not compared with the alliance.
  return !occupied || h->unit ? 1.0 : 0.0;
}

double hexOccupied(cOperandReader& in) {
  cHex* h = in.hex(0, 1);
  return h && h->unit ? 1.0 : 0.0;
}

// Whether the country in param 2 controls the hex (`byUnit`: owns the unit
// standing there).
double hexOfCountry(cOperandReader& in, bool byUnit) {
  cHex* h = in.hex(0, 1);
  // Read as a plain number, not through country(), so an ID that names no country is simply
  // compared with the hex and not reported as an error.
  const int country = in.integer(2, INT_MIN, INT_MAX);
  if (!h || in.failed) return 0.0;
  if (!byUnit) return h->controller == country ? 1.0 : 0.0;
  return h->unit && h->unit->countryId == country ? 1.0 : 0.0;
}

double cityWasBombed(cOperandReader& in) {
  const cCity* city = cityAt(in.hex(0, 1));
  return city && city->productionPointsLostToBombing > 0 ? 1.0 : 0.0;
}

double cityOwnSupply(cOperandReader& in) {
  const cCity* city = cityAt(in.hex(0, 1));
  // -1 tells a hex without a city, or a failed read, from a city whose supply is 0. A test for
  // "less than 1" is true in both cases, so an event that needs the city there must also ask for
  // at least 0.
  return city ? city->supply : -1.0;
}

// --- units counted where they stand --------------------------------------------

double countryUnitCount(cOperandReader& in) {
  cCountry* c = in.country(0);
  const int type = in.integer(1, INT_MIN, INT_MAX);
  if (!c || in.failed) return 0.0;
  return unitCount(in.game, c->id, type);
}

double navalUnitAlive(cOperandReader& in) {
  const int id = in.integer(0, INT_MIN, INT_MAX);
  if (in.failed) return 0.0;
  // Ships on the map and ships in the reserve pool both count as alive, so both lists have to be
  // searched before the answer is 0.
  for (const cJednostkaMorska* s : in.game.navalUnits)
    if (s && s->id == id) return 1.0;
  for (const cJednostkaMorska* s : in.game.navalReservePool)
    if (s && s->id == id) return 1.0;
  return 0.0;
}

double countryShareOfLandUnitsNear(cOperandReader& in) {
  cCountry* c = in.country(0);
  cCountry* other = in.country(1);
  // A reach above kMaxNearReach is refused and logged, not cut down to 12. The limit bounds the
  // work: 12 means up to 25 by 25, or 625, hexes for one unit.
  const int reach = in.integer(2, 0, kMaxNearReach);
  if (!c || !other || in.failed) return 0.0;
  return shareOfLandUnitsNear(in.game, c->id, other->id, reach);
}

// --- sea zones, their ports and what sails there -------------------------------

double countryHadConvoyInSeaZone(cOperandReader& in) {
  cCountry* c = in.country(0);
  sWezelGrafuMorz* n = in.node(1);
  // No test of `failed` is needed, since country() and node() both return null after any failed
  // read.
  return c && n && n->hadConvoyOfCountry(c->id) ? 1.0 : 0.0;
}

double countryShipsInSeaZone(cOperandReader& in) {
  cCountry* c = in.country(0);
  sWezelGrafuMorz* n = in.node(1);
  const int type = in.integer(2, INT_MIN, INT_MAX);
  if (!c || !n || in.failed) return 0.0;
  int count = 0;
  for (const cFleet* f : in.game.fleets) {
    if (!f || f->seaNodeId != n->id) continue;
    // The ship's own countryId is compared, not anything of the fleet, so the count holds for a
    // fleet with ships of several countries.
    for (const cJednostkaMorska* s : f->units)
      if (s && s->countryId == c->id && s->type == type) ++count;
  }
  return count;
}

double seaZonePatrolled(cOperandReader& in) {
  cCountry* c = in.country(0);
  sWezelGrafuMorz* n = in.node(1);
  if (!c || !n) return 0.0;
  // Being on the list is what counts; the value paired with the zone is not looked at.
  for (const auto& [zone, value] : c->aiData.SeaZonesToPatrol)
    if (zone == n->id) return 1.0;
  return 0.0;
}

double portSizeNow(cOperandReader& in) {
  sWezelGrafuMorz* n = in.node(0);
  return n ? n->sizeCurrent : 0.0;
}

// Whether the country has a convoy between the ports at params 1..4 worth
// more (`greater`) or less than param 5, of the type in param 6 when given.
double countryConvoyWithValue(cOperandReader& in, bool greater) {
  cGra& game = in.game;
  cCountry* c = in.country(0);
  // A braced list is evaluated from left to right, so the first bad coordinate is the one logged.
  const int hexes[4] = {in.integer(1, INT_MIN, INT_MAX), in.integer(2, INT_MIN, INT_MAX),
                        in.integer(3, INT_MIN, INT_MAX), in.integer(4, INT_MIN, INT_MAX)};
  // Taken as the raw double, not through integer(), so an event may compare with a fraction such
  // as 2.5.
  const double value = in.op.params[5];
  // The type is optional: the table asks for six params, 0 to 5, and a seventh is used only if the
  // event gives it.
  const bool typed = in.op.isParamDefined(6);
  const int type = typed ? in.integer(6, INT_MIN, INT_MAX) : 0;
  // The pointer is tested before getConvoys() is called, so a game without convoys answers 0.
  if (!c || in.failed || !game.convoys) return 0.0;
  for (const cKonwoj* k : game.getConvoys().getConvoys(c->id))
    if (k && convoyMatches(*k, game, hexes, value, greater, typed, type)) return 1.0;
  return 0.0;
}

// --- the game's own values, no country's ---------------------------------------

double eventFlagValue(cOperandReader& in) {
  cGra& game = in.game;
  int index = 0;
  // toInt is called directly because a whole number outside the flags gets its own line below, one
  // that names the limit.
  if (!toInt(in.op.params[0], index)) {
    in.outOfRange(0);
    return 0.0;
  }
  // The negative test stands before the cast, which would turn -1 into a huge index. The size of
  // eventFlags is checked as well as the constant, as the vector may hold fewer flags.
  if (index < 0 || index >= cGra::kEventFlagCount || static_cast<std::size_t>(index) >= game.eventFlags.size()) {
    vsk::logFormat("ERR: Flag.GetValue arg out of range: %d, max is %d", index, cGra::kEventFlagCount);
    return 0.0;
  }
  return game.eventFlags[static_cast<std::size_t>(index)];
}

double commanderSkill(cOperandReader& in) {
  const int id = in.integer(0, INT_MIN, INT_MAX);
  const cCommander* commander = in.failed ? nullptr : in.game.findCommanderById(id);
  if (!commander) {
    // Reports an ID that no commander has. If the param was already refused by integer(), this
    // adds no second line.
    in.outOfRange(0);
    return 0.0;
  }
  return commander->skill;
}

double randomNumberBetween(cOperandReader& in) {
  const int a = in.integer(0, INT_MIN, INT_MAX);
  const int b = in.integer(1, INT_MIN, INT_MAX);
  if (in.failed) return 0.0;
  // The limits may come in either order: 6 and 1 draw from the same range as 1 and 6. Each
  // evaluation draws anew, so the same condition can change its answer from one check to the next.
  return vsk::randomInt(std::min(a, b), std::max(a, b));
}

// --- the table ------------------------------------------------------------------

// A condition method: its name, how many params and paramStrings it needs, and
// its value. A method's number is its place here (conditionMethodTable), so
// the name, the checks and the value of a method are written once, together.
struct sConditionMethod {
  const wchar_t* name;
  // The number of params a method needs, not the most it reads: the convoy methods state 6 and
  // look at an optional seventh.
  int params;
  int texts;
  // Called with a fresh reader; the function must return its own fallback when a read fails.
  double (*value)(cOperandReader& in);
};

using tAI = sCountryAIData;

// Rows are found by name and then used by position, so inserting one shifts the numbers of those
// after it. The names must match the events' text letter by letter, "Hex.ControlledByAliance"
// included. Methods that differ in one flag share a function, and a small lambda fixes the flag.
const sConditionMethod kConditionMethods[] = {
    {L"Country.GetProductionPoints", 1, 0, countryField<&cCountry::productionPoints>},
    {L"Country.GetDiplomaticPoints", 1, 0, countryField<&cCountry::diplomaticPoints>},
    {L"Country.GetVP", 1, 0, countryVictoryPoints},
    {L"Country.GetPoliticalStrength", 1, 0, countryField<&cCountry::politicalStrength>},
    {L"Country.GetAllianceEntry", 1, 0, countryField<&cCountry::allianceEntry>},
    {L"Country.GetSocialUnrest", 1, 0, countryField<&cCountry::socialUnrest>},
    {L"Country.HasWarWithCountry", 2, 0, countryAtWarWithCountry},
    {L"Country.HadConvoyInSeaZone", 2, 0, countryHadConvoyInSeaZone},
    {L"Country.IsActive", 1, 0, countryField<&cCountry::isActive>},
    {L"Country.GetZoneOfInfluence", 1, 0, countryField<&cCountry::zoneOfInfluence>},
    {L"Country.GetOrientation", 1, 0, countryField<&cCountry::orientation>},
    {L"Flag.GetValue", 1, 0, eventFlagValue},
    {L"Commander.GetLevel", 1, 0, commanderSkill},
    {L"System.GetRandomNumber", 2, 0, randomNumberBetween},
    {L"Hex.ControlledByAliance", 3, 0, [](cOperandReader& in) { return hexOfAlliance(in, false); }},
    {L"Hex.Occupied", 2, 0, hexOccupied},
    {L"Hex.OccupiedAndControlledByAlliance", 3, 0, [](cOperandReader& in) { return hexOfAlliance(in, true); }},
    {L"Country.IsAIControlled", 1, 0, countryComputerControlled},
    {L"Country.GetWarEconomy", 1, 0, countryField<&cCountry::warEconomy>},
    {L"Country.GetAlliance", 1, 0, countryField<&cCountry::alliance>},
    {L"Country.GetStrategicMovementPoints", 1, 0, countryField<&cCountry::strategicMovePointsMax>},
    {L"Country.IsAtWar", 1, 0, countryAtWarWithAnyone},
    {L"Country.GetShipsAmountInSeaZone", 3, 0, countryShipsInSeaZone},
    {L"Hex.ControlledByCountry", 3, 0, [](cOperandReader& in) { return hexOfCountry(in, false); }},
    {L"Country.GetUnitPurchasePreferences", 2, 0, computerPlayerTableEntry<&tAI::NewUnitPurchasePreferences>},
    {L"Country.GetTechLevel", 2, 0, countryTechLevel},
    {L"Country.GetSTP", 1, 0, countryField<&cCountry::transportPoints>},
    {L"Country.GetAIP", 1, 0, countryField<&cCountry::amphibiousPoints>},
    {L"Get.WinterBattle", 0, 0,
     [](cOperandReader& in) { return globalRule(in.game, "Weather/WinterBattleEffectivityDecreaseModifier"); }},
    {L"Get.WinterMove", 0, 0, [](cOperandReader& in) { return globalRule(in.game, "Weather/WinterMoveCostModifier"); }},
    {L"Country.GetWinterBattle", 1, 0, countryField<&cCountry::winterBattleModifier>},
    {L"Country.GetWinterMove", 1, 0, countryField<&cCountry::winterMoveModifier>},
    {L"Get.MudBattle", 0, 0,
     [](cOperandReader& in) { return globalRule(in.game, "Weather/MudBattleEffectivityDecreaseModifier"); }},
    {L"Get.MudMove", 0, 0, [](cOperandReader& in) { return globalRule(in.game, "Weather/MudMoveCostModifier"); }},
    {L"Country.GetMudBattle", 1, 0, countryField<&cCountry::mudBattleModifier>},
    {L"Country.GetMudMove", 1, 0, countryField<&cCountry::mudMoveModifier>},
    {L"Country.GetMaxNumberOfFrontsForSeaInvasion", 1, 0, computerPlayerField<&tAI::MaxNumberOfFrontsForSeaInvasion>},
    {L"Country.GetTechResearchProgress", 2, 0, countryTechProgress},
    {L"Country.GetTechInvestment", 2, 0, countryTechInvestment},
    {L"AI.IsSeaZonePatrolled", 2, 0, seaZonePatrolled},
    {L"Game.GetCurrentTurn", 0, 0, [](cOperandReader& in) -> double { return in.game.turnCounter; }},
    {L"Country.GetUpkeepCost", 1, 0, countryField<&cCountry::unitUpkeepModifier>},
    {L"Country.GetMaxSafeMoveCost", 1, 0, computerPlayerField<&tAI::MaxSafeMoveCost>},
    {L"Country.GetMaxCoveringUnitDistance", 1, 0, computerPlayerField<&tAI::MaxCoveringUnitDistance>},
    {L"Country.GetMaxUnitCountOnFront", 1, 0, computerPlayerField<&tAI::MaxUnitCountOnFront>},
    {L"Country.GetMinRatioToPatchFront", 1, 0, computerPlayerField<&tAI::MinRatioToPatchFront>},
    {L"Country.GetDesiredLandForcesStructure", 2, 0, computerPlayerTableEntry<&tAI::DesiredLandForcesStructure>},
    {L"Country.GetUnitCount", 2, 0, countryUnitCount},
    {L"Country.GetOverrideNavalSupremacy", 1, 0, computerPlayerField<&tAI::OverrideNavalSupremacy>},
    {L"City.WasBombed", 2, 0, cityWasBombed},
    {L"City.GetOwnSupply", 2, 0, cityOwnSupply},
    {L"Port.GetSize", 1, 0, portSizeNow},
    {L"Country.GetDifficultyLevel", 1, 0, countryField<&cCountry::difficulty>},
    {L"Hex.OccupiedByUnitOwnedByCountry", 3, 0, [](cOperandReader& in) { return hexOfCountry(in, true); }},
    {L"Country.GetConst", 1, 1, countryRule},
    {L"AI.GetSeaZoneToPatrolEnemyBomberMaxValue", 1, 0, computerPlayerField<&tAI::SeaZoneToPatrolEnemyBomberMaxValue>},
    {L"Unit.IsNavalUnitAlive", 1, 0, navalUnitAlive},
    {L"AI.GetDesiredTechLevel", 2, 0, countryDesiredTechLevel},
    {L"Country.ConvoyExistWithValueGreaterThan", 6, 0,
     [](cOperandReader& in) { return countryConvoyWithValue(in, true); }},
    {L"Country.ConvoyExistWithValueLessThan", 6, 0,
     [](cOperandReader& in) { return countryConvoyWithValue(in, false); }},
    {L"Country.GetShareOfLandUnitsNearCountry", 3, 0, countryShareOfLandUnitsNear},
};

}  // namespace

const std::vector<sEventMethodInfo>& conditionMethodTable() {
  // Built once, on the first call, and kept until the program ends, so callers may hold the
  // reference.
  static const std::vector<sEventMethodInfo> table = [] {
    std::vector<sEventMethodInfo> methods;
    // Copied in the same order, so an index into this table is also valid in kConditionMethods;
    // sorting or filtering here would make evaluate() run the wrong method.
    for (const sConditionMethod& m : kConditionMethods) methods.push_back({m.name, m.params, m.texts});
    return methods;
  }();
  return table;
}

double sEventOperand::evaluate() const {
  // A constant comes first, so it has its value even without a running game; a method needs gGra
  // and is worth 0 without it.
  if (isDefined(constValue)) return constValue;
  if (!gGra) return 0.0;
  // A new reader for each evaluation starts with `failed` false, so a bad param in one operand
  // does not affect the next.
  cOperandReader in(*this, *gGra);
  // An unknown method is worth 0.
  const int method = conditionMethodIndex(this->method);
  // Must stay ahead of the cast below, which would turn a negative index into one far past the
  // table.
  if (method < 0) return 0.0;
  return kConditionMethods[static_cast<std::size_t>(method)].value(in);
}
