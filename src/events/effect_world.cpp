// The handlers of the effects that act through the world's and the game's
// own operations: alliances, wars and peace, annexation, stripes and
// transfers of territory, and the operations on all units of a country or
// an area.
#include <utility>
#include <vector>

#include "core/fatal.h"
#include "core/format.h"
#include "core/numbers.h"
#include "core/text.h"
#include "core/textbase.h"
#include "events/effect_handlers.h"
#include "framework/random.h"
#include "game/gra.h"
#include "units/convoy.h"
#include "units/unit.h"
#include "world/country/commander.h"
#include "world/country/country.h"
#include "world/country/saved_ranges.h"
#include "world/country/diplomacy.h"
#include "world/hex.h"
#include "world/city.h"
#include "world/map.h"
#include "world/saved_counts.h"
#include "world/sea_graph.h"

namespace effects {

namespace {

// The alliance (1..3) an orientation leans to; 0 for none.
int allianceOfOrientation(int orientation) {
  switch (orientation) {
    case 0: case 3: return kAllies;
    case 1: case 4: return kAxis;
    case 2: case 5: return kComintern;
    default: return 0;
  }
}

void addMessage(const cEffectCall& call, std::wstring message) {
  if (call.game.events) call.game.events->effectMessages.push_back(std::move(message));
}

// Two distinct countries from p0 and p1; null (logged) otherwise.
std::pair<cCountry*, cCountry*> twoCountries(const cEffectCall& call) {
  cCountry* a = call.country(0);
  cCountry* b = a ? call.country(1) : nullptr;
  if (!b) return {nullptr, nullptr};
  if (a == b) {
    call.fail(L"param0 and param1 name the same country");
    return {nullptr, nullptr};
  }
  return {a, b};
}

// --- alliances, wars and peace --------------------------------------------------------

void setAlliance(const cEffectCall& call) {
  cCountry* c = call.country(0);
  int code = 0;
  if (!c || !call.integer(1, code)) return;
  // joinAlliance refuses (logged) a code outside 1..3 and an alliance with
  // no leader.
  c->joinAlliance(code);
}

void allianceEntry(const cEffectCall& call, bool change) {
  cCountry* c = call.country(0);
  int v = 0;
  if (!c || !call.integer(1, v)) return;
  if (change) {
    // The entry runs 0..100: a change beyond that is no game's.
    if (v < -100 || v > 100)
      call.warn(vsk::format(L"changes the alliance entry by %d, outside -100..100; the entry stays in 0..100", v));
    c->changeAllianceEntry(v);
  } else
    c->allianceEntry = v;
  if (c->allianceEntry < 100) return;
  const int target = allianceOfOrientation(c->orientation);
  if (target == 0) return call.fail(L"the country's orientation leans to no alliance: no join");
  if (!call.game.getAllianceLeader(target)) return call.fail(L"the target alliance has no leader: no join");
  std::wstring allianceName;
  c->getTargetAllianceText(allianceName, false);
  const std::wstring name = c->getLocalizedName();
  cTextBase& texts = textBase();
  addMessage(call, std::wstring(texts.getText("alliance_entry_level_in_")) + name +
                       texts.getText("_reaches_100%%_and_") +
                       vsk::format(texts.getText("%s_joins_%s"), name, allianceName));
  c->joinAlliance(target);
}

void declareWar(const cEffectCall& call) {
  auto [attacker, target] = twoCountries(call);
  if (!attacker) return;
  // As the diplomacy's own declaration: an ally is not fought.
  if (attacker->isAlliedWith(target->id))
    return call.skip(vsk::format(L"%s and %s are allies, and war is not declared on an ally",
                                 attacker->getLocalizedName(), target->getLocalizedName()));
  const bool wasAtWar = attacker->isAtWarWith(target->id);
  diplomacy::declareWar(attacker->id, target->id, false);
  // A war that stood already is no news; a human country in the war reads
  // of it at the start of its next turn, with the day it began.
  if (wasAtWar || attacker->isHumanControlled() || target->isHumanControlled()) return;
  addMessage(call, vsk::format("%s declares war on %s!", attacker->getLocalizedName(), target->getLocalizedName()));
}

// After a leader leaves its alliance with nobody to follow it, the countries
// that leaned to that alliance lean elsewhere: every country draws, in ID
// order, whether it changes or not.
void rerollOrientations(const cEffectCall& call, int leaderCode, const std::wstring& allianceName) {
  const int lost = leaderCode - 3;
  // New orientation for a draw of 1 and of 2.
  static constexpr int kNew[4][2] = {{0, 0}, {4, 5}, {3, 5}, {3, 4}};
  for (cCountry* c : call.game.countries) {
    const int r = vsk::randomInt(1, 2);
    if (allianceOfOrientation(c->orientation) != lost) continue;
    c->orientation = kNew[lost][r - 1];
    vsk::logFormat(textBase().getText("since_%s_is_eliminated_%s_changes_alignment_to_%i"), allianceName,
                             c->getLocalizedName(), c->orientation);
  }
}

void makePeace(const cEffectCall& call) {
  cCountry* c = call.country(0);
  int returnHexes = 0;
  if (!c || !call.integer(1, returnHexes)) return;
  const int code = c->alliance;
  std::wstring allianceName;
  c->getAllianceText(allianceName, true);
  c->makePeace(returnHexes == 1);
  // Only a leader that has left its alliance needs a successor: a member,
  // or a leader that was at no war and so kept its code, changes nothing.
  if (code < kAlliesLeader || code > kCominternLeader || c->alliance == code) return;
  if (cCountry* successor = call.game.chooseNewAllianceLeader(code)) {
    successor->alliance = code;
    return;
  }
  rerollOrientations(call, code, allianceName);
}

void annex(const cEffectCall& call) {
  auto [winner, loser] = twoCountries(call);
  cMap* map = call.game.getMap();
  if (!winner || !map) return;
  winner->addProductionPoints(loser->productionPoints);
  winner->addDiplomaticPoints(vsk::saturateToInt(static_cast<long long>(winner->diplomaticPoints) +
                                                 loser->diplomaticPoints) -
                              winner->diplomaticPoints);
  winner->nuclearBombs =
      saved_range::kNuclearBombs.heldInt(static_cast<long long>(winner->nuclearBombs) + loser->nuclearBombs);

  // The railroads stay as they were: a change of controller between
  // enemies would break them (and redraw the neighbours' tracks).
  struct sRail {
    std::uint8_t railroad, previous, repair;
  };
  const int width = map->getWidth(), height = map->getHeight();
  std::vector<sRail> rails;
  rails.reserve(static_cast<std::size_t>(width) * static_cast<std::size_t>(height));
  for (int row = 0; row < height; ++row)
    for (int col = 0; col < width; ++col) {
      const cHex* h = map->getHex(col, row);
      rails.push_back({h->railroad, h->previousRailroad, h->railRepairCounter});
    }
  for (int row = 0; row < height; ++row)
    for (int col = 0; col < width; ++col) {
      cHex* h = map->getHex(col, row);
      if (h->controller == loser->id) h->setController(winner->id);
      if (h->owner == loser->id) h->setOwner(winner->id);
      if (h->originalOwner == loser->id) h->originalOwner = static_cast<std::uint8_t>(winner->id);
    }
  auto rail = rails.begin();
  for (int row = 0; row < height; ++row)
    for (int col = 0; col < width; ++col, ++rail) {
      cHex* h = map->getHex(col, row);
      h->railroad = rail->railroad;
      h->previousRailroad = rail->previous;
      h->railRepairCounter = rail->repair;
    }

  for (cCommander* commander : call.game.commanders)
    if (commander->countryId == loser->id) commander->countryId = winner->id;
  const auto pass = [&](auto& units) {
    for (cUnit* u : units)
      if (u->countryId == loser->id) {
        u->countryId = winner->id;
        map->noteCountryChanged(*u);
      }
  };
  pass(call.game.landUnits);
  pass(call.game.airUnits);
  pass(call.game.reservePool);
  pass(call.game.landUnitsOnCargoShips);
  pass(call.game.landUnitsOnAmphibiousShips);
  // Ships pass with their fleets and the naval reserve pool, so that no
  // fleet of the annexed country is left holding the annexing one's ships.
  loser->transferNavalUnitsTo(winner->id);
}

// --- territory -----------------------------------------------------------------------------------

void stripe(const cEffectCall& call, bool originalOwnerToo) {
  int column = 0, row = 0, count = 0, country = 0;
  if (!call.integer(0, column) || !call.integer(1, row) || !call.integer(2, count) || !call.integer(3, country)) return;
  cMap* map = call.game.getMap();
  if (!map) return;
  const bool changed = originalOwnerToo ? map->changeHexStripeControllerOwnerAndOriginalOwner(column, row, count, country)
                                         : map->changeHexStripeControllerAndOwner(column, row, count, country);
  if (!changed) call.fail(L"the stripe leaves the map or names no country that holds territory");
}

void transferTerritory(const cEffectCall& call) {
  cCountry* from = call.country(0);
  cCountry* to = from ? call.country(1) : nullptr;
  cMap* map = call.game.getMap();
  if (to && map) map->transferCountryHexes(from->id, to->id);
}

// --- all units of a country or an area --------------------------------------------------

void transferUnits(const cEffectCall& call, bool naval) {
  auto [from, to] = twoCountries(call);
  if (!from) return;
  if (naval)
    from->transferNavalUnitsTo(to->id);
  else
    from->transferAirUnitsTo(to->id);
}

void freezeAll(const cEffectCall& call, bool setLevel) {
  cCountry* c = call.country(0);
  if (!c) return;
  if (!setLevel) return c->unfreezeAllUnits();
  int turns = 0;
  if (call.integer(1, turns)) c->setFreezeLevelOfFrozenUnits(turns);
}

void effectiveness(const cEffectCall& call, bool area) {
  if (!area) {
    cCountry* c = call.country(0);
    int side = 0, amount = 0;
    if (c && call.integer(1, side) && call.integer(2, amount))
      call.game.changeEventEffectivenessInTerritory(c->id, side, amount);
    return;
  }
  int v[6] = {};
  for (int i = 0; i < 6; ++i)
    if (!call.integer(i, v[i])) return;
  call.game.changeEventEffectivenessInArea(v[0], v[1], v[2], v[3], v[4], v[5]);
}

// "Country.AddConvoy" and "Country.RemoveConvoy". A convoy is saved by the
// port nodes of its two cities, so one between cities that are not ports
// with a node would leave a game that cannot be loaded again: such a convoy
// is refused.
void addConvoy(const cEffectCall& call) {
  cCountry* c = call.country(0);
  int type = 0, value = 0;
  if (!c || !call.integer(1, type) || !call.integer(2, value)) return;
  cHex* from = call.hex(3, 4);
  cHex* to = from ? call.hex(5, 6) : nullptr;
  if (!to) return;
  auto savable = [&](const cHex* h) {
    const int id = call.game.seaGraph.findNodeIdAtHex(h->x, h->y);
    return h->city && h->city->isPort() && call.game.seaGraph.isValidId(id) && call.game.seaGraph.node(id).isPort();
  };
  for (const cHex* h : {from, to})
    if (!savable(h))
      return call.fail(vsk::format("hex (%i, %i) holds no port city", h->x, h->y).c_str());
  // What the convoys file refuses at load is refused here too.
  if (from == to) return call.fail(L"the departure and the destination are the same port");
  if (type != cKonwoj::kSupply && type != cKonwoj::kProductionPoints)
    return call.fail(vsk::format("type %i is neither 0 (supplies) nor 1 (PP)", type).c_str());
  // Both cities are there: only the convoys' bound refuses it.
  if (call.game.getConvoys().addConvoy(c->id, type, value, from->x, from->y, to->x, to->y) == -1)
    call.skip(vsk::format(L"the game holds %hs %hs, the most a saved game keeps",
                          vsk::groupedThousands(saved_count::kConvoys.most), saved_count::kConvoys.what));
}

void removeConvoy(const cEffectCall& call) {
  cCountry* c = call.country(0);
  int v[5] = {};
  if (!c) return;
  for (int i = 0; i < 5; ++i)
    if (!call.integer(i + 1, v[i])) return;
  const bool all = v[1] == -1 && v[2] == -1 && v[3] == -1 && v[4] == -1;
  if (!all && (!call.hex(2, 3) || !call.hex(4, 5))) return;
  call.game.getConvoys().removeConvoy(c->id, v[0], v[1], v[2], v[3], v[4]);
}

}  // namespace

bool runWorldEffect(int index, const cEffectCall& call) {
  switch (index) {
    case kCountry_SetAlliance: setAlliance(call); break;
    case kCountry_ChangeAllianceEntry: allianceEntry(call, true); break;
    case kCountry_SetAllianceEntry: allianceEntry(call, false); break;
    case kCountry_DeclareWarOnCountry: declareWar(call); break;
    case kCountry_MakePeace: makePeace(call); break;
    case kCountry_AnnexOtherCountry: annex(call); break;
    case kHexStripe_ChangeControllerAndOwner: stripe(call, false); break;
    case kHexStripe_ChangeControllerOwnerAndOriginalOwner: stripe(call, true); break;
    case kCountry_ChangeTerritoryControllerOwnerAndOriginalOwner: transferTerritory(call); break;
    case kCountry_ChangeOwnershipOfAllNavalUnits: transferUnits(call, true); break;
    case kCountry_ChangeOwnershipOfAllAirUnits: transferUnits(call, false); break;
    case kCountry_UnFreezeAllUnits: freezeAll(call, false); break;
    case kCountry_SetFreezeLevelForAllFreezedUnits: freezeAll(call, true); break;
    case kCountry_ChangeEffectivityOfAllUnits: effectiveness(call, false); break;
    case kArea_ChangeEffectivityOfAllUnits: effectiveness(call, true); break;
    case kCountry_AddConvoy: addConvoy(call); break;
    case kCountry_RemoveConvoy: removeConvoy(call); break;
    default: return false;
  }
  return true;
}

}  // namespace effects
