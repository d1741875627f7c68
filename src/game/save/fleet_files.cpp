/*
 * Turns the records of the fleet table into cFleet objects and back into text. Loading from a file
 * and parsing from memory both end in readAll, which builds each record in a local fleet and adds
 * a heap copy to the list only after its checks pass. The list owns its fleets, and a refused
 * record empties it instead of leaving half a file. Sea nodes and hexes are not checked while
 * reading: checkFleetNodes does that afterwards, when the sea graph, the map and the ships are
 * loaded, using the line numbers loadFleets kept.
 */
#include "game/save/fleet_files.h"

#include <unordered_set>
#include <vector>

#include "core/csv.h"
#include "core/fatal.h"
#include "core/format.h"
#include "core/log_limit.h"
#include "core/numbers.h"
#include "core/paths.h"
#include "core/text.h"
#include "game/gra.h"
#include "game/save/saver.h"
#include "units/fleet.h"
#include "units/saved_unit_ranges.h"
#include "units/unit.h"
#include "world/line_reader.h"
#include "world/map.h"
#include "world/saved_counts.h"
#include "world/sea_graph.h"

namespace {
// The fields f[0] to f[10]. The writer ends each record with an empty twelfth field, and the
// reader accepts extra ones.
constexpr int kFields = 11;

// Deletes the fleets as well as emptying the list, so no pointer taken from it may be used
// afterwards.
template <class List>
void clearFleets(List& fleets) {
  for (cFleet* f : fleets) {
    f->clear();
    delete f;
  }
  fleets.clear();
}

// The number fields of a record after its ID.
void readNumbers(const vsk::NumberReader& numbers, const std::vector<std::wstring>& f, cFleet& fleet) {
  // The fields are indexed without a test here: readAll has already refused a record with fewer
  // than kFields. The order must match the one fleetsCsvText writes.
  fleet.countryId = numbers.anyInt(f[2], "Country ID");
  fleet.seaNodeId = numbers.anyInt(f[3], "Sea node ID");
  // The formation and the computer player's order (a wish it works out
  // again): one it does not know is read as 0 (regular, no order), with a
  // warning.
  const auto code = [&](const std::wstring& text, const sSavedRange& range, int none) {
    const int v = numbers.anyInt(text, range.field);
    if (range.holds(v)) return v;
    numbers.warn(vsk::format("%hs is %i, outside %lld..%lld; read as %i", range.field, v, range.lowest(),
                             range.highest(), none),
                 range.field);
    return none;
  };
  fleet.formation = code(f[4], saved_range::kFleetFormation, cFleet::kRegular);
  fleet.hasMoved = numbers.flag(f[5], "Has moved");
  fleet.aiOrder = code(f[6], saved_range::kFleetOrder, fleet_order::kNone);
  fleet.aiDestinationNode = numbers.anyInt(f[7], "Destination sea node ID (AI)");
  fleet.aiInvasionX = numbers.anyInt(f[8], "Invasion hex X (AI)");
  fleet.aiInvasionY = numbers.anyInt(f[9], "Invasion hex Y (AI)");
  fleet.isActive = numbers.flag(f[10], "Is active");
}

// Replaces the contents of target. When fleetLines is given, it gets one line number per fleet in
// the same order, so entry n belongs to the n-th fleet.
template <class List>
void readAll(cCsvReader& csv, List& target, int countryCount, std::vector<int>* fleetLines = nullptr) {
  clearFleets(target);
  if (fleetLines) fleetLines->clear();
  std::unordered_set<int> ids;
  vsk::LogLimit lines(L"fleets.csv");
  while (!csv.isAtEnd()) {
    const int n = csv.readRecord(false);
    if (n == 0) continue;
    const int line = csv.linesRead;
    // The list is emptied before the error is raised, because fatalError may throw and nothing
    // after it would run.
    const auto fail = [&](const std::wstring& what) {
      clearFleets(target);
      vsk::fatalError(L"ERROR: fleets.csv line " + std::to_wstring(line) + L": " + what, 1);
    };
    // Tested before the record is added, so the list never grows past the limit.
    if (saved_count::kFleets.reached(target.size())) {
      clearFleets(target);
      saved_count::refuseRecordPast(saved_count::kFleets, line);
    }
    if (n < kFields) fail(vsk::format("the line has %i fields, %i expected", n, kFields));
    if (csv.malformedText) fail(L"a field is not valid UTF-8 text");
    const auto& f = csv.fields;
    const vsk::NumberReader numbers("fleets.csv", line, &lines);
    cFleet fleet;
    // (A refusal under FatalErrorsThrow leaves the list empty, as fail does.)
    long long id = 0;
    try {
      const sSavedRange& range = saved_range::kFleetId;
      id = numbers.integer(f[0], range.field, range.lowest(), range.highest());
      readNumbers(numbers, f, fleet);
    } catch (...) {
      // The number reader raises its own errors without going through fail, so the list has to be
      // emptied here too before the error travels on.
      clearFleets(target);
      throw;
    }
    // insert reports false in its second member when the ID is already in the set. The ID has
    // passed its range by now.
    if (!ids.insert(static_cast<int>(id)).second) fail(vsk::format("ID %lld is used twice", id));
    fleet.id = static_cast<int>(id);
    fleet.name = vsk::nameWithin(f[1], cFleet::kMaxNameLength, line, lines);
    if (fleet.countryId < 1 || fleet.countryId > countryCount)
      fail(vsk::format("fleet %s (ID=%i): Country ID is %i, outside 1..%i", fleet.name, fleet.id, fleet.countryId,
                       countryCount));
    // The local fleet ends with this pass of the loop; the list keeps its own copy, which
    // clearFleets later deletes.
    target.push_back(new cFleet(fleet));
    if (fleetLines) fleetLines->push_back(line);
    lines.note("a fleet added", vsk::format("Added fleet %s (ID=%i CountryID=%i Location=%i)", fleet.name, fleet.id,
                                            fleet.countryId, fleet.seaNodeId));
  }
}
}  // namespace

std::string fleetsCsvText(const std::list<cFleet*>& fleets) {
  std::string out =
      "#Fleets\r\n#ID;Name;Country ID;Sea node ID;Formation [0=regular 1=raiders];Has Moved? [0=false 1=true];Order "
      "(AI);Destination sea node ID (AI);Invasion hex X(AI);Invasion hex Y (AI);Is active? [0=false 1=true]\r\n";
  vsk::CsvWriter w;
  for (const cFleet* f : fleets) {
    w.field(f->id).field(std::wstring_view(f->name)).field(f->countryId).field(f->seaNodeId).field(f->formation);
    w.field(f->hasMoved ? 1 : 0).field(f->aiOrder).field(f->aiDestinationNode).field(f->aiInvasionX);
    w.field(f->aiInvasionY).field(f->isActive ? 1 : 0).field("").endRecord();
  }
  return vsk::withoutFinalLineBreak(out + w.bytes());
}

// Keeps no line numbers and checks no sea nodes; a caller that needs valid nodes has to test them
// itself.
void parseFleets(std::string_view text, std::list<cFleet*>& target, int countryCount) {
  cCsvReader csv;
  csv.openBytes(std::string(text));
  readAll(csv, target, countryCount);
}

// The countries must be loaded first: their count is the highest Country ID accepted, so with none
// loaded every fleet would be refused.
void cGra::loadFleets(const std::wstring& pathFormat, vsk::GameList<cFleet*>& target) {
  const std::filesystem::path path = vsk::fsPath(vsk::toNativePath(vsk::fillPathPattern(pathFormat, L"fleets.csv")));
  vsk::logLine(L"Opening the fleets file " + vsk::shownPath(path));
  cCsvReader csv;
  if (!csv.openPath(path)) vsk::fatalCannotOpen(path);
  vsk::logLine(L"Otwarcie OK");
  readAll(csv, target, static_cast<int>(countries.size()), &loadedFleetLines);
}

// Pairs fleets with loadedFleetLines by position, so it has to run before a fleet is added,
// removed or moved in the list.
void cGra::checkFleetNodes() {
  vsk::LogLimit lines(L"fleets.csv");
  std::size_t n = 0;
  for (cFleet* f : fleets) {
    const int line = n < loadedFleetLines.size() ? loadedFleetLines[n] : 0;
    ++n;
    // -1 is allowed and means no node. Any other unknown node ends the load, unlike the plans
    // below, since a fleet's position cannot be worked out again.
    if (f->seaNodeId != -1 && !seaGraph.isValidId(f->seaNodeId))
      vsk::NumberReader("fleets.csv", line)
          .fail(vsk::format("fleet %s (ID=%i) lies at sea node ID=%i, which does not exist", f->name, f->id,
                            f->seaNodeId));
    // The computer player's destination and invasion hex are only its plan:
    // one that names no sea node or no map hex is forgotten with a warning.
    if (f->aiDestinationNode != -1 && !seaGraph.isValidId(f->aiDestinationNode)) {
      if (lines.admit("no such destination node"))
        vsk::logFormat("WARNING: fleets.csv: fleet %s (ID=%i): Destination sea node ID (AI) is %i, which does "
                               "not exist; read as -1",
                               f->name, f->id, f->aiDestinationNode);
      f->aiDestinationNode = -1;
    }
    // Only the pair (-1, -1) means no invasion hex. With (-1, 5) the map is asked, and without a
    // map any other pair is forgotten.
    const bool noHex = f->aiInvasionX == -1 && f->aiInvasionY == -1;
    if (!noHex && !(map && map->isInside(f->aiInvasionX, f->aiInvasionY))) {
      if (lines.admit("an invasion hex outside the map"))
        vsk::logFormat("WARNING: fleets.csv: fleet %s (ID=%i): Invasion hex (AI) (%i, %i) is outside the map; "
                               "read as (-1, -1)",
                               f->name, f->id, f->aiInvasionX, f->aiInvasionY);
      f->aiInvasionX = f->aiInvasionY = -1;
    }
  }
  // The numbers serve only this check and would no longer match once the fleets change.
  loadedFleetLines.clear();
  // A ship's patrol zone is only a wish of its computer player: one that
  // names no sea node is dropped.
  vsk::LogLimit shipLines(L"naval_units.csv");
  for (cJednostkaMorska* ship : navalUnits)
    if (ship->assignedSeaZone != -1 && !seaGraph.isValidId(ship->assignedSeaZone)) {
      if (shipLines.admit("no such patrol zone"))
        vsk::logFormat("WARNING: naval_units.csv: ship %s (ID=%i) patrols sea node ID=%i, which does not "
                               "exist; it patrols none",
                               ship->name, ship->id, ship->assignedSeaZone);
      ship->assignedSeaZone = -1;
    }
}

// Unlike the writers that only answer false, a failed write here raises a fatal error; false is
// returned after it only if fatalError comes back.
bool cGameSaver::writeFleets(const std::wstring& folder) {
  if (!gGra) return false;
  const std::filesystem::path path = vsk::fsPath(vsk::toNativePath(folder + L"\\fleets.csv"));
  vsk::logFormat("Opening file for writing... %s", vsk::shownPath(path));
  if (!vsk::writeWholeFile(path, fleetsCsvText(gGra->fleets))) {
    vsk::fatalError(L"Error opening file for writing", 1);
    return false;
  }
  vsk::logLine(L"File opened OK");
  return true;
}
