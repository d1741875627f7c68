// Readers of the unit files of a scenario or saved game: "land_units.csv",
// "air_units.csv", "naval_units.csv" and "unit_names.csv". Saved games come
// from other people: a value that would put a unit outside its kind, its
// country list, its levels or the map ends the load with the file and line.
#include <algorithm>
#include <memory>

#include "core/csv.h"
#include "core/fatal.h"
#include "core/format.h"
#include "core/numbers.h"
#include "core/paths.h"
#include "game/gra.h"
#include "platform/presentation.h"
#include "units/unit.h"
#include "units/unit_rules.h"
#include "world/country/commander.h"
#include "world/country/country.h"
#include "world/map.h"

namespace {

// Callers check no result: fatalError does not return, so code after this call can count on an
// open file.
void openOrDie(cCsvReader& csv, const std::filesystem::path& path) {
  vsk::logLine(vsk::format("Otwieram plik %s", vsk::widePath(path)));
  if (!csv.openPath(path)) vsk::fatalError(L"Blad otwarcia pliku! (nie istnieje?)", 1);
  vsk::logLine(L"Otwarcie OK");
}

// One record of a unit file with its checks.
class Row {
 public:
  // f_ refers to the reader's own fields while the line number is copied, so a Row describes the
  // record just read and must not outlive the next readRecord. The loaders build a new one for
  // each record.
  Row(const cCsvReader& csv, const char* file) : f_(csv.fields), line_(csv.linesRead), file_(file) {}

  // The accessors do not check col against the field count. Each loader first compares the count
  // from readRecord with the number of columns it needs, and a new column has to raise that
  // minimum or be tested separately.
  int i(std::size_t col) const { return vsk::cAtoi(f_[col]); }
  float f(std::size_t col) const { return static_cast<float>(vsk::cAtof(f_[col])); }
  bool flag(std::size_t col) const { return i(col) != 0; }
  const std::wstring& text(std::size_t col) const { return f_[col]; }
  std::size_t size() const { return f_.size(); }

  // Ends the load, so the check methods need no result and code after them may rely on the value
  // being in range.
  [[noreturn]] void fail(const std::wstring& what) const {
    vsk::fatalError(vsk::format("ERROR: invalid data in %s line %i: %s", file_, line_, what), 1);
  }
  // Country IDs count from 1 while the vector counts from 0: with 40 countries, 1 to 40 pass and 0
  // or 41 ends the load.
  void checkCountry(std::size_t col, const cGra& game) const {
    const int id = i(col);
    if (id < 1 || id > static_cast<int>(game.countries.size())) fail(vsk::format("country ID %i", id));
  }
  void checkLevel(std::size_t col) const {
    const int level = i(col);
    if (level < 1 || level > 5) fail(vsk::format("level %i", level));
  }
  // (-1 in either coordinate marks the reserve pool.)
  void checkHex(std::size_t colX, const cGra& game) const {
    // colX names the x column and y is taken from the one after it, so the two must stay adjacent
    // in the file.
    const int x = i(colX), y = i(colX + 1);
    if (x == -1 || y == -1) return;
    // Without a map, a row with real coordinates fails here, so the map has to be in place before
    // units on hexes are loaded.
    if (!game.map || !game.map->isInside(x, y)) fail(vsk::format("hex (%i, %i) outside the map", x, y));
  }
  // The caller passes the test for its own kind of unit, so a type valid in one file, such as 20
  // for aircraft, still fails in another.
  void checkType(std::size_t col, bool (*allowed)(int)) const {
    const int type = i(col);
    if (!allowed(type)) fail(vsk::format("unit type %i", type));
  }

 private:
  const std::vector<std::wstring>& f_;
  int line_;
  const char* file_;
};

bool isLandFileType(int t) { return (t >= 0 && t <= 6) || t == unit_type::kMulberry; }
bool isAirFileType(int t) { return t >= 20 && t <= 22; }
bool isNavalFileType(int t) { return t >= 40 && t <= 45; }

// The list owns its units through raw pointers, so emptying it also deletes them.
template <class T>
void emptyList(std::list<T*>& target) {
  // The units leave the list before they are deleted: deleting one takes it
  // out of the game's lists, which may be this one.
  std::list<T*> old;
  old.swap(target);
  for (T* u : old) delete u;
}

// Looks in the game's units and then in the list being filled, so an ID repeated within the file
// is found even if the game's lookup does not cover that list.
bool landIdUsed(const cGra& game, const std::list<cJednostkaLadowa*>& target, int id) {
  if (game.isLandUnitIdUsed(id)) return true;
  return std::any_of(target.begin(), target.end(), [&](const cJednostkaLadowa* u) { return u->id == id; });
}

bool airIdUsed(const cGra& game, const std::list<cJednostkaLotnicza*>& target, int id) {
  if (game.isAirUnitIdUsed(id)) return true;
  return std::any_of(target.begin(), target.end(), [&](const cJednostkaLotnicza* u) { return u->id == id; });
}

}  // namespace

// ---------------------------------------------------------------------------

void cGra::loadLandUnits(const std::filesystem::path& folder, std::list<cJednostkaLadowa*>& target) {
  cCsvReader csv;
  openOrDie(csv, folder / "land_units.csv");
  emptyList(target);
  // One template is refilled for each row and then copied. A field that the loop does not assign
  // keeps the value of the row before, so a new member needs its assignment here, even if it is a
  // plain reset.
  cJednostkaLadowa tmpl;
  while (!csv.isAtEnd()) {
    // The highest column read below is 35, hence 36 fields. Shorter records, blank lines among
    // them, are passed over without a message.
    if (csv.readRecord(false) < 36) continue;
    const Row r(csv, "land_units.csv");
    r.checkCountry(2, *this);
    r.checkHex(3, *this);
    r.checkType(5, &isLandFileType);
    r.checkLevel(6);
    const int id = r.i(0);
    // A repeated ID is logged and the unit is loaded all the same. The test has to come before the
    // unit joins the list, or it would find itself.
    if (landIdUsed(*this, target, id)) vsk::logLine(vsk::format("Blad: Numer ID=%i sie powtarza.", id));
    const int type = r.i(5);
    if (type != unit_type::kMulberry) {
      tmpl.id = id;
      tmpl.setName(r.text(1));
      tmpl.countryId = r.i(2);
      tmpl.hexX = r.i(3);
      tmpl.hexY = r.i(4);
      tmpl.setType(type);
      tmpl.level = r.i(6);
      tmpl.strength = r.i(7);
      tmpl.actionPoints = r.i(8);
      tmpl.attacked = r.flag(9);
      tmpl.wasAttacked = r.flag(10);
      tmpl.supplySourceX = r.i(11);
      tmpl.supplySourceY = r.i(12);
      tmpl.startingActionPoints = r.i(13);
      tmpl.transporterId = r.i(14);
      tmpl.commander = findCommanderById(r.i(15));
      tmpl.inReserve = r.flag(16);
      tmpl.shoreBombardmentEffect = r.f(17);
      tmpl.freezeTime = r.i(18);
      tmpl.aiOrder = r.i(19);
      tmpl.aiTargetX = r.i(20);
      tmpl.aiTargetY = r.i(21);
      tmpl.aiUltimateTargetX = r.i(22);
      tmpl.aiUltimateTargetY = r.i(23);
      tmpl.supplyLevel = r.i(24);
      tmpl.eventsEffect = r.i(25);
      tmpl.turnsSinceParadrop = r.i(26);
      // Column 27 is left out here: it holds the remaining months of a harbour, which the branch
      // further down reads.
      tmpl.turnsWithoutSupply = r.i(28);
      tmpl.trenchBonusMultiplier = r.i(29);
      tmpl.lastX = r.i(30);
      tmpl.lastY = r.i(31);
      tmpl.availableInTurns = r.i(32);
      tmpl.specialMoveUsed = r.flag(33);
      tmpl.experience = r.i(34);
      tmpl.airStrikeEffect = r.f(35);
      // The values from here to enemySpotted do not come from the file; they start afresh for each
      // unit.
      tmpl.commanderInRangeId = -1;
      tmpl.transporter = nullptr;
      tmpl.visibility = 0;
      tmpl.enemySpotted = false;
      // Called once the fields are filled and before the copy, so that the new unit takes the
      // result with it.
      tmpl.updateEffectiveness();
      auto* unit = new cJednostkaLadowa(tmpl);
      target.push_back(unit);
      // The commander is given the unit in the list, not the template, which the next row
      // overwrites and which ends with this function.
      if (unit->commander) unit->commander->assignUnit(unit);
      continue;
    }
    // An artificial harbour keeps the ID of the file: an ID drawn now would
    // collide with the file's IDs and change on every reload.
    auto harbour = std::make_unique<cMulberry>();
    harbour->id = id;
    harbour->setName(r.text(1));
    harbour->countryId = r.i(2);
    harbour->hexX = r.i(3);
    harbour->hexY = r.i(4);
    harbour->setType(unit_type::kMulberry);
    harbour->level = r.i(6);
    harbour->setStrength(r.i(7));
    harbour->wasAttacked = r.flag(10);
    harbour->transporterId = r.i(14);
    harbour->shoreBombardmentEffect = r.f(17);
    harbour->airStrikeEffect = r.f(35);
    harbour->freezeTime = r.i(18);
    harbour->aiOrder = r.i(19);
    harbour->aiTargetX = r.i(20);
    harbour->aiTargetY = r.i(21);
    harbour->aiUltimateTargetX = r.i(22);
    harbour->eventsEffect = r.i(25);
    harbour->turnsSinceParadrop = r.i(26);
    const int months = r.i(27);
    // -1 means that the file gives no count, and the harbour then gets the running time from its
    // owner's rules. Any other number is kept as it stands, so 4 stays 4.
    if (months == -1) {
      const cCountry* owner = getCountry(harbour->countryId);
      harbour->remainingMonths = vsk::truncateToInt(owner->rules.floatAt(unit_rules::kMulberryMonthsRunning));
    } else {
      harbour->remainingMonths = months;
    }
    // Unlike other land units, a harbour ignores the supply source in columns 11 and 12 and starts
    // with none.
    harbour->setSupplySourceX(-1);
    harbour->setSupplySourceY(-1);
    harbour->setSupplyLevel(r.i(24));
    harbour->setStartingActionPoints(r.i(13));
    // The action points in column 8 are not read for a harbour. They are reset here, after the
    // starting points of column 13 are set.
    harbour->resetActionPoints();
    harbour->visibility = 6;
    // Whatever columns 16 and 32 say, a harbour is loaded outside the reserve and available at
    // once.
    harbour->inReserve = false;
    harbour->availableInTurns = 0;
    harbour->updateEffectiveness();
    // Ownership passes from the unique_ptr to the list, which deletes its units in emptyList.
    target.push_back(harbour.release());
  }
}

void cGra::loadAirUnits(const std::filesystem::path& folder, std::list<cJednostkaLotnicza*>& target) {
  cCsvReader csv;
  openOrDie(csv, folder / "air_units.csv");
  emptyList(target);
  cJednostkaLotnicza tmpl;
  // Rejected rows are collected so that the player gets one message box after the whole file, not
  // one for each row.
  std::vector<std::wstring> rejected;
  while (!csv.isAtEnd()) {
    // The count is kept because the 21st field is optional and is tested again further down.
    const int n = csv.readRecord(false);
    if (n < 20) continue;
    const Row r(csv, "air_units.csv");
    r.checkCountry(2, *this);
    r.checkHex(3, *this);
    r.checkType(5, &isAirFileType);
    r.checkLevel(6);
    const int id = r.i(0);
    if (airIdUsed(*this, target, id))
      vsk::logLine(vsk::format("Blad: Numer ID=%i jednostki lotniczej sie powtarza.", id));
    tmpl.id = id;
    tmpl.setName(r.text(1));
    tmpl.countryId = r.i(2);
    tmpl.hexX = r.i(3);
    tmpl.hexY = r.i(4);
    tmpl.setType(r.i(5));
    tmpl.level = r.i(6);
    tmpl.strength = r.i(7);
    tmpl.commander = findCommanderById(r.i(8));
    tmpl.commanderInRangeId = -1;
    tmpl.attacked = r.flag(9);
    tmpl.wasAttacked = r.flag(10);
    tmpl.supplySourceX = r.i(11);
    tmpl.supplySourceY = r.i(12);
    tmpl.actionPoints = r.i(13);
    tmpl.startingActionPoints = r.i(14);
    tmpl.inReserve = r.flag(15);
    tmpl.supplyLevel = r.i(16);
    // Just the value 1 counts as done here, whereas flag() would accept any number other than 0.
    tmpl.reconDone = r.i(17) == 1;
    tmpl.availableInTurns = r.i(18);
    tmpl.experience = r.i(19);
    // With 20 fields the unit may be intercepted as usual, and the count test keeps column 20 from
    // being read. Column 20 counts when the record has exactly 21 fields.
    tmpl.noInterception = n == 21 && r.flag(20);
    tmpl.visibility = 0;
    tmpl.enemySpotted = false;
    tmpl.updateEffectiveness();
    // Being in reserve and standing at (-1, -1) must go together. A reserve unit at (12, 7) is
    // rejected, and so is one at (-1, -1) that is not in reserve. The row is dropped before a unit
    // is created or a commander assigned, and the load goes on.
    const bool offMap = tmpl.hexX == -1 && tmpl.hexY == -1;
    if (tmpl.inReserve != offMap) {
      rejected.push_back(vsk::format("%s;%d;%d;%d", tmpl.name, tmpl.hexX, tmpl.hexY, tmpl.countryId));
      vsk::logLine(
          L"Invalid entry in air_units.csv: jednostka moze byc w rezerwie tylko, jesli ma wspolrzedne (-1, -1)");
      continue;
    }
    auto* unit = new cJednostkaLotnicza(tmpl);
    vsk::logLine(vsk::format("Air unit %s (ID=%i CountryID=%i) added", unit->name, unit->id, unit->countryId));
    target.push_back(unit);
    if (unit->commander) unit->commander->assignUnit(unit);
  }
  if (!rejected.empty()) {
    vsk::logLine(L"Invalid entries from air_units.csv:");
    for (const std::wstring& t : rejected) vsk::logLine(t);
    vsk::presentation().messageBox(L"air_units.csv",
                                   L"There where invalid entries in air_units.csv, see ConsoleOut for details. This "
                                   L"does not break the game, click OK to continue");
  }
}

void cGra::loadNavalUnits(const std::filesystem::path& folder, std::list<cJednostkaMorska*>& target) {
  cCsvReader csv;
  openOrDie(csv, folder / "naval_units.csv");
  emptyList(target);
  // As with the other kinds, the template carries its values from row to row, so each field must
  // be assigned in the loop.
  cJednostkaMorska tmpl;
  while (!csv.isAtEnd()) {
    if (csv.readRecord(false) < 17) continue;
    const Row r(csv, "naval_units.csv");
    r.checkCountry(2, *this);
    // Naval rows have neither hex nor level columns, so country and type are the checks that can
    // end the load.
    r.checkType(3, &isNavalFileType);
    tmpl.id = r.i(0);
    tmpl.setName(r.text(1));
    tmpl.countryId = r.i(2);
    tmpl.setType(r.i(3));
    tmpl.fleetId = r.i(4);
    tmpl.hp = r.i(5);
    tmpl.maxHp = r.i(6);
    tmpl.commander = findCommanderById(r.i(7));
    tmpl.commanderInRangeId = -1;
    tmpl.inReserve = r.flag(8);
    tmpl.shoreBombardmentDone = r.flag(9);
    tmpl.airstrikeDone = r.flag(10);
    tmpl.availableInTurns = r.i(11);
    tmpl.reconDone = r.flag(12);
    tmpl.canBeRepaired = r.flag(13);
    tmpl.experience = r.i(14);
    // The file holds the kind plus one, with 0 for none: 1 becomes kind 0 and 11 becomes kind 10.
    // A 12 gives 11, which is logged, and the ship is still loaded, without a special kind.
    const int fileKind = r.i(15);
    int kind = kNavalSpecialKindNone;
    if (fileKind != 0) {
      // In 64 bits: the file value may lie at the bottom of the int range.
      const long long wanted = static_cast<long long>(fileKind) - 1;
      if (wanted < 0 || wanted > 10) {
        vsk::logLine(vsk::format("ERROR: invalid naval unit kind %d (%d in file) of naval unit %s (ID=%d)", wanted,
                                 fileKind, tmpl.name, tmpl.id));
      } else {
        kind = static_cast<int>(wanted);
      }
    }
    tmpl.specialKind = kind;
    tmpl.lastTurnInPort = r.i(16);
    tmpl.carriedUnit = nullptr;
    // The row supplies just the fleet's ID; the pointer starts empty.
    tmpl.fleet = nullptr;
    tmpl.selected = false;
    tmpl.mayFire = false;
    tmpl.movedInBattle = false;
    tmpl.shownInBattle = false;
    auto* ship = new cJednostkaMorska(tmpl);
    vsk::logLine(vsk::format("Naval unit %s (ID=%i CountryID=%i) added", ship->name, ship->id, ship->countryId));
    target.push_back(ship);
    if (ship->commander) ship->commander->assignUnit(ship);
  }
}

// Column 0 of the table holds the unit type index, column 1 the default name, and the columns from
// 2 on hold one country's names each. The header says which country a column belongs to.
void cGra::loadUnitNames(const std::filesystem::path& folder) {
  const std::filesystem::path path = folder / "unit_names.csv";
  cCsvReader csv;
  openOrDie(csv, path);
  const int countryCount = static_cast<int>(countries.size());
  const auto blank = [&] { return csv.fields.empty() || (csv.fields.size() == 1 && csv.fields[0].empty()); };
  // The header row: the first record whose first field is empty (a blank
  // line is not one).
  bool haveHeader = false;
  std::vector<int> columnCountry;
  while (!csv.isAtEnd()) {
    // Records before the header are passed over, whatever they hold. If none has an empty first
    // field, this loop uses up the file and no names are set.
    if (csv.readRecord(true) == 0 || blank() || !csv.fields[0].empty()) continue;
    haveHeader = true;
    // An empty header cell stands for the country its position suggests, column number minus one:
    // column 2 is country 1, column 3 is country 2.
    for (std::size_t i = 0; i < csv.fields.size(); ++i)
      columnCountry.push_back(csv.fields[i].empty() ? static_cast<int>(i) - 1 : vsk::cAtoi(csv.fields[i]));
    break;
  }
  // A line for each header column that names no country (columns counted
  // from 1).
  for (std::size_t i = 2; i < columnCountry.size(); ++i) {
    const int id = columnCountry[i];
    if (id >= 1 && id <= countryCount) continue;
    vsk::logLine(vsk::format("unit_names.csv: column %i names country ID %i, which is no country; its names are skipped",
                             static_cast<int>(i) + 1, id));
    // 0 is no valid ID, so the row loop below skips this column without logging it again for each
    // row.
    columnCountry[i] = 0;
  }
  while (haveHeader && !csv.isAtEnd()) {
    // Two fields are the least a row needs, as the default name is read from the second.
    if (csv.readRecord(true) == 0 || blank() || csv.fields.size() < 2) continue;
    const int index = vsk::cAtoi(csv.fields[0]);
    // The file counts types from 1 and setUnitTypeName from 0, so index 1 goes to slot 0.
    if (index < 1 || index > cCountry::kUnitTypeSlots) {
      vsk::logLine(vsk::format("unit_names.csv line %i: type index %i outside 1..17; the row is skipped",
                               static_cast<int>(csv.linesRead), index));
      continue;
    }
    const std::wstring& defaultName = csv.fields[1];
    // A row shorter than the header sets nothing for the countries of its missing columns; the
    // default name fills cells that are present but empty.
    for (std::size_t i = 2; i < csv.fields.size(); ++i) {
      const int id = i < columnCountry.size() ? columnCountry[i] : static_cast<int>(i) - 1;
      // (Columns past the header's mean country i - 1.)
      if (id < 1 || id > countryCount) continue;
      const std::wstring& cell = csv.fields[i];
      // For a row of 3, Tank, an empty cell and Panzer, with countries 1 and 2 in the header,
      // country 1 gets Tank and country 2 gets Panzer, both in slot 2.
      countries[static_cast<std::size_t>(id - 1)]->setUnitTypeName(index - 1, cell.empty() ? defaultName : cell);
    }
  }
  // The file's whole content is kept in unitNames as well. If this second read fails, it is left
  // empty rather than holding old or partial content.
  if (!vsk::readWholeFile(path, unitNames)) unitNames.clear();
}
