// Writers of the unit files of a saved game. Every row begins with its line
// break; the file ends without one.
#include <algorithm>

#include "core/fatal.h"
#include "core/format.h"
#include "core/numbers.h"
#include "core/paths.h"
#include "core/text.h"
#include "game/gra.h"
#include "game/save/saver.h"
#include "units/fleet.h"
#include "units/unit.h"
#include "world/country/commander.h"

namespace {

// A ';', CR, LF or NUL in a name would shift the columns or split the record
// when the file is read back: each becomes a blank.
std::wstring cleanName(const std::wstring& name) {
  std::wstring out = name;
  std::replace_if(out.begin(), out.end(), [](wchar_t c) { return c == L';' || c == L'\r' || c == L'\n' || c == 0; },
                  L' ');
  return out;
}

int commanderIdOf(const cUnit& u) { return u.commander ? u.commander->id : -1; }

// The unit's index in the land and air reserve pool, -1 outside it. (The
// writers of the pool itself count it as they walk it: a search for each
// unit would cost the square of a large pool.)
int reservePosition(const cJednostka& u) {
  if (!gGra || !u.inReserve) return -1;
  const auto& pool = gGra->reservePool;
  const auto it = std::find(pool.begin(), pool.end(), &u);
  return it == pool.end() ? -1 : static_cast<int>(it - pool.begin());
}

// A unit in the reserve pool at `pooled` (the index), -1 outside it.
int pooledPosition(const cJednostka& u, int pooled) { return u.inReserve ? pooled : -1; }

void appendLandRow(std::wstring& out, const cJednostkaLadowa& u, int reservePos) {
  const auto* harbour = dynamic_cast<const cMulberry*>(&u);
  const int months = u.type == unit_type::kMulberry && harbour ? harbour->remainingMonths : -1;
  out += vsk::format(
      "\r\n%i;%s;%i;%i;%i;%i;%i;%i;%i;%i;%i;%i;%i;%i;%i;%i;%i;%s;%i;%i;%i;%i;%i;%i;%i;%i;%i;%i;%i;%i;%i;%i;%i;%i;%i;%s;%i;%i;%i;%i;%i;",
      u.id, cleanName(u.name), u.countryId, u.hexX, u.hexY, u.type, u.level,
      const_cast<cJednostkaLadowa&>(u).getStrength(), u.actionPoints, static_cast<int>(u.attacked),
      static_cast<int>(u.wasAttacked), u.supplySourceX, u.supplySourceY, u.startingActionPoints,
      u.transporter ? u.transporter->id : -1, commanderIdOf(u), static_cast<int>(u.inReserve),
      vsk::formatFixedOrExact(u.shoreBombardmentEffect), u.freezeTime, u.aiOrder, u.aiTargetX, u.aiTargetY, u.aiUltimateTargetX,
      u.aiUltimateTargetY, u.supplyLevel, u.eventsEffect, u.turnsSinceParadrop, months, u.turnsWithoutSupply,
      u.trenchBonusMultiplier, u.lastX, u.lastY, u.availableInTurns, static_cast<int>(u.specialMoveUsed),
      u.experience, vsk::formatFixedOrExact(u.airStrikeEffect, 2), u.visibility, u.effectiveness, reservePos,
      u.commanderInRangeId, static_cast<int>(u.enemySpotted));
}

// Map and reserve rows alike carry the no-interception flag, so a reserve
// fighter keeps it through a save. Land and air rows end with five columns
// the headers do not name (the headers stay those of the scenario files):
// visibility and effectiveness, so that a unit aboard a ship or in the
// reserve comes back as it left; the place in the reserve pool (-1 outside
// it), which spans both files; the commander in range the effectiveness was
// worked out with; whether the unit spotted an enemy this impulse; air rows
// then the shore bombardment effect. Ship rows end with the visibility, the
// admiral in range, the sea zone the computer player gave the ship to patrol
// (-1 none) and the ship's place in its fleet (-1 none).
void appendAirRow(std::wstring& out, const cJednostkaLotnicza& u, int reservePos) {
  out += vsk::format("\r\n%i;%s;%i;%i;%i;%i;%i;%i;%i;%i;%i;%i;%i;%i;%i;%i;%i;%i;%i;%i;%i;%i;%i;%i;%i;%i;%s;", u.id,
                     cleanName(u.name),
                     u.countryId, u.hexX, u.hexY, u.type, u.level, u.strength, commanderIdOf(u),
                     static_cast<int>(u.attacked), static_cast<int>(u.wasAttacked), u.supplySourceX, u.supplySourceY,
                     u.actionPoints, u.startingActionPoints, static_cast<int>(u.inReserve), u.supplyLevel,
                     static_cast<int>(u.reconDone), u.availableInTurns, u.experience,
                     static_cast<int>(u.noInterception), u.visibility, u.effectiveness, reservePos,
                     u.commanderInRangeId, static_cast<int>(u.enemySpotted),
                     vsk::formatFixedOrExact(u.shoreBombardmentEffect));
}

// The ship's place in its fleet's list; -1 outside a fleet.
int fleetPositionOf(const cJednostkaMorska& u) {
  if (!u.fleet) return -1;
  const auto& ships = u.fleet->units;
  const auto at = std::find(ships.begin(), ships.end(), &u);
  return at == ships.end() ? -1 : static_cast<int>(at - ships.begin());
}

void appendNavalRow(std::wstring& out, const cJednostkaMorska& u, bool reserve) {
  const int fleetId = reserve || !u.fleet ? -1 : u.fleet->id;
  const int commanderId = reserve ? -1 : commanderIdOf(u);
  const int kind = u.specialKind == kNavalSpecialKindNone ? 0 : u.specialKind + 1;
  out += vsk::format("\r\n%i;%s;%i;%i;%i;%i;%i;%i;%i;%i;%i;%i;%i;%i;%i;%i;%i;%i;%i;%i;%i;", u.id, cleanName(u.name), u.countryId,
                     u.type, fleetId, u.hp, u.maxHp, commanderId, static_cast<int>(u.inReserve),
                     static_cast<int>(u.shoreBombardmentDone), static_cast<int>(u.airstrikeDone), u.availableInTurns,
                     static_cast<int>(u.reconDone), static_cast<int>(u.canBeRepaired), u.experience, kind,
                     u.lastTurnInPort, u.visibility, u.commanderInRangeId, u.assignedSeaZone,
                     reserve ? -1 : fleetPositionOf(u));
  // A failed landing of this turn, in a column of its own only then: the
  // rows of every other save stay as they were.
  if (u.landingFailed) out += L"1;";
}

}  // namespace

void cGameSaver::writeLandUnitList(std::wstring& out, const std::list<cJednostkaLadowa*>& units) {
  for (const cJednostkaLadowa* u : units) appendLandRow(out, *u, reservePosition(*u));
}

void cGameSaver::writeQueuedLandUnits(std::wstring& out) {
  if (!gGra) return;
  int pooled = 0;
  for (const cJednostka* u : gGra->reservePool) {
    if (u->kind == kUnitKindLand)
      if (const auto* land = dynamic_cast<const cJednostkaLadowa*>(u))
        appendLandRow(out, *land, pooledPosition(*land, pooled));
    ++pooled;
  }
}

bool cGameSaver::writeLandUnits(const std::filesystem::path& folder) {
  if (!gGra) return false;
  std::wstring out =
      L"#Land units\r\n#ID;Name;Country ID;Hex X;Hex Y;Type;Level (1-5);Current strength (1-100);Action "
      L"Points;Attacked [0=false 1=true];Was attacked [0=false 1=true];Supply source X;Supply source Y;Starting "
      L"AP;TransporterID (-1=not on transporter);CommanderID (-1=no commander assigned);InReserve [0=false "
      L"1=true];ShoreBombEffect;Freeze time;AI - order;AI - targetX;AI - targetY;AI- ultimate target X;AI - "
      L"ultimate targetY;Supply;EventsEffect;Number of turns from last paradrop;mulberry remaining time "
      L"(months);Turns without supply;Trench bonus multiplier;Last X;Last Y;Available in turns;Special move "
      L"used;Exp;Air strike effect;";
  writeLandUnitList(out, gGra->landUnits);
  writeLandUnitList(out, gGra->landUnitsOnCargoShips);
  writeLandUnitList(out, gGra->landUnitsOnAmphibiousShips);
  writeQueuedLandUnits(out);
  return writeSaveFile(folder, L"land_units.csv", vsk::toUtf8(out));
}

bool cGameSaver::writeAirUnits(const std::filesystem::path& folder) {
  if (!gGra) return false;
  std::wstring out =
      L"#Air units\r\n#ID;Name;Country ID;Hex X;Hex Y;Type;Level (1-5);Strength;Commander ID (-1 = no commander "
      L"assigned);Attacked [0=false 1=true];Was attacked [0=false 1=true];Supply source X;Supply source Y;Action "
      L"Points;Starting AP;In reserve [0=false 1=true];Supply;Air recon done? [0=false 1=true];Available in "
      L"turns;Exp\r\n#On map";
  for (const cJednostkaLotnicza* u : gGra->airUnits) appendAirRow(out, *u, reservePosition(*u));
  out += L"\r\n#In reserve";
  int pooled = 0;
  for (const cJednostka* u : gGra->reservePool) {
    if (u->kind == kUnitKindAir)
      if (const auto* air = dynamic_cast<const cJednostkaLotnicza*>(u))
        appendAirRow(out, *air, pooledPosition(*air, pooled));
    ++pooled;
  }
  return writeSaveFile(folder, L"air_units.csv", vsk::toUtf8(out));
}

bool cGameSaver::writeNavalUnits(const std::filesystem::path& folder) {
  if (!gGra) return false;
  std::wstring out =
      L"#Naval units\r\n#ID;Name;Country ID;Type;Fleet ID;HP;Max HP;Commander ID (-1 = no commander assigned);In "
      L"reserve [0=false 1=true];Shore bombardment done? [0=false 1=true];Airstrike done? [0=false 1=true];Available "
      L"in turns;Recon done? [0=false 1=true] ;Can be repaired? [0=false 1=true];Exp;Special naval unit kind;Last "
      L"turn in port\r\n#On map";
  for (const cJednostkaMorska* u : gGra->navalUnits) appendNavalRow(out, *u, false);
  out += L"\r\n#In reserve";
  for (const cJednostkaMorska* u : gGra->navalReservePool) appendNavalRow(out, *u, true);
  return writeSaveFile(folder, L"naval_units.csv", vsk::toUtf8(out));
}

bool cGameSaver::writeUnitNames(const std::filesystem::path& folder) {
  if (!gGra) return false;
  return writeSaveFile(folder, L"unit_names.csv", gGra->unitNames);
}
