/*
 * Keeps the countries' sea convoys, lets them be added, reordered and removed, and runs them
 * against the sea graph and the countries' stocks. The manager owns the convoys through raw
 * pointers, in one list per country at index country ID minus 1, with a results list of the same
 * length beside it. Changes reach a list through listOf, which checks the country and grows both
 * tables. An execution passes a convoy through checks that spend nothing, then through the voyage
 * and the arrival, and turns the outcome into results and reports. Saving and loading go through
 * the text of convoys.csv.
 */
#include "units/convoy.h"

#include <algorithm>
#include <climits>
#include <limits>
#include <unordered_map>
#include <unordered_set>

#include "core/csv.h"
#include "core/fatal.h"
#include "core/format.h"
#include "core/log_limit.h"
#include "core/numbers.h"
#include "core/text.h"
#include "core/textbase.h"
#include "framework/dialog_stack.h"
#include "framework/game_lock.h"
#include "units/air_common.h"
#include "units/naval_rules.h"
#include "units/saved_unit_ranges.h"
#include "units/unit.h"
#include "units/unit_host.h"
#include "world/city.h"
#include "world/country/country.h"
#include "world/country/relations.h"
#include "world/hex.h"
#include "world/map.h"
#include "world/saved_counts.h"
#include "world/sea_graph.h"
#include "world/turn_report.h"
#include "world/world_host.h"

using air_common::text;

namespace {

// The type the convoys' reports are kept under. repeatsLastReport finds the earlier ones by it, so
// writing and reading must use the same value.
constexpr int kConvoyReport = 24;
// Both bits are wiped before ports are marked, though only kPortMark is set below, so ports
// carrying the other bit lose it too.
constexpr std::uint32_t kPortMarks = 0x8000 | 0x4000;
constexpr std::uint32_t kPortMark = 0x8000;

// The game's sea graph (only asked for while a game is installed).
cSeaGraph& convoySeas() { return *unitHost()->getSeaGraph(); }

// Follows the installed game's country list when there is one and falls back to the general count
// otherwise; valid country IDs run from 1 to this number.
int numberOfCountries() { return unitHost() ? static_cast<int>(unitHost()->getCountries().size()) : countryCount(); }

std::wstring convoyCountryName(const cCountry* c) { return c ? c->getLocalizedName() : std::wstring(); }

// Null stands alike for no map, a position outside it and a hex without a city, so callers need
// one test only.
cCity* cityAt(int x, int y) {
  cMap* map = currentMap();
  return map && map->isInside(x, y) ? map->getHex(x, y)->city : nullptr;
}

// The port city on a node's main hex, or null.
cCity* portCityOfNode(int nodeId) {
  // The ID is tested before the node is fetched. A city on the node's main hex still has to be a
  // port itself, otherwise the node counts as having none.
  if (!unitHost() || !convoySeas().isValidId(nodeId)) return nullptr;
  const sWezelGrafuMorz& n = convoySeas().node(nodeId);
  cCity* city = cityAt(n.mainX, n.mainY);
  return city && city->isPort() ? city : nullptr;
}

// The port node standing on the city's hex, as the convoys file names it
// (its reader takes the city on the node's main hex); 0 when there is none.
// The hex's own sea node is the zone a coastal hex touches, not the port.
int seaNodeOfCityHex(const cCity* city) {
  if (!city || !unitHost()) return 0;
  const int id = convoySeas().findNodeIdAtHex(city->x, city->y);
  return convoySeas().isValidId(id) && convoySeas().node(id).isPort() ? id : 0;
}

// The city's table may be shorter than the country count, since supplyCity grows it on demand; a
// missing entry reads as 0. For country 0 the index wraps to a huge number, which the test on
// countryId keeps from mattering.
int supplyOf(const cCity& city, int countryId) {
  const auto i = static_cast<std::size_t>(countryId - 1);
  return countryId >= 1 && i < city.supplyByCountry.size() ? city.supplyByCountry[i] : 0;
}

// Tells whether supplyCity raised this city's supply for the country from a convoy. checkOrders
// uses it to bar such a city from sending supplies on.
bool convoyFlagOf(const cCity& city, int countryId) {
  const auto i = static_cast<std::size_t>(countryId - 1);
  return countryId >= 1 && i < city.convoyByCountry.size() && city.convoyByCountry[i];
}

// A controller below 1 is nobody and is friendly to no country, so a port without a controller
// never passes here.
bool friendlyTo(const cCountry& country, int controller) {
  return controller >= 1 && (controller == country.id || country.isAlliedWith(controller));
}

// Without a game there are no relations to ask, and the answer is that there is no war.
bool convoyAtWar(int a, int b) { return unitHost() && unitHost()->getRelations().isAtWarIfKnown(a, b); }

}  // namespace

// The lists hold plain pointers, so the convoys have to be deleted explicitly.
cConvoysManager::~cConvoysManager() { clearAll(); }

// Leaves no country lists at all: setCountryCount or the next listOf has to build them again.
// Clearing lastReportsRead_ makes the next comparison start from the game's kept reports instead
// of from news of the convoys just dropped.
void cConvoysManager::clearAll() {
  for (auto& list : convoys_)
    for (cKonwoj* c : list) delete c;
  convoys_.clear();
  results_.clear();
  lastReports_.clear();
  lastReportsRead_ = false;
}

namespace {
// The key of a convoy's reports: its country and the report's first line
// (cargo, departure and destination).
std::wstring convoyReportKey(int countryId, const std::wstring& text) {
  // For country 3 the key reads like "3|Convoy of 30 PP from Plymouth to Le Havre". A text without
  // a line break is taken whole, because substr accepts npos as a length.
  return std::to_wstring(countryId) + L"|" + text.substr(0, text.find(L'\n'));
}
}  // namespace

namespace {
// What a convoy's report tells anew: a refusal by its reason, a voyage by
// its cargo, route and result. A voyage's details end with the owner's
// balance, which moves every turn however the convoy fared.
std::wstring convoyNews(const std::wstring& report) {
  // The marker has to match the layout executeConvoys gives its reports. A report without it is
  // compared as a whole.
  const std::size_t details = report.find(L"\n\nDetails: ");
  if (details == std::wstring::npos) return report;
  // A refusal is known by its result line, the text executeConvoy sets before any check. Its
  // details hold the reason, so they stay in the comparison: a convoy refused for a new reason is
  // news, while one that sailed is compared only up to its result.
  const std::wstring refused = L"\n\nResult: " + text("convoy_not_executed") + L"\n\nDetails: ";
  if (report.find(refused) != std::wstring::npos) return report;
  return report.substr(0, details);
}
}  // namespace

// Answers whether the country's last report for the same heading said the same, and records the
// new one on the way. The question therefore changes the state: asked twice with one text, it says
// true the second time at the latest.
bool cConvoysManager::repeatsLastReport(int countryId, const std::wstring& text) {
  if (!unitHost()) return false;
  // The memory is filled once from the reports the game has kept, so repeats are still recognised
  // after clearAll. Where several kept reports share a key, the one latest in the list wins.
  if (!lastReportsRead_) {
    lastReportsRead_ = true;
    if (const std::vector<sReport>* kept = unitHost()->getKeptReports())
      for (const sReport& r : *kept)
        if (r.type == kConvoyReport) lastReports_[convoyReportKey(r.country, r.text)] = convoyNews(r.text);
  }
  // A key seen for the first time gets an empty entry here, which differs from the news of a
  // report with a heading, so a first report counts as new.
  std::wstring& last = lastReports_[convoyReportKey(countryId, text)];
  std::wstring news = convoyNews(text);
  if (last == news) return true;
  last = std::move(news);
  return false;
}

// Shrinking deletes the convoys of the countries that fall away before their lists go, as nothing
// else would free them. Both tables end at the same length, so that one index serves convoys and
// results; a negative count is taken as 0.
void cConvoysManager::setCountryCount(int count) {
  if (count < 0) count = 0;
  while (static_cast<int>(convoys_.size()) > count) {
    for (cKonwoj* c : convoys_.back()) delete c;
    convoys_.pop_back();
  }
  convoys_.resize(static_cast<std::size_t>(count));
  results_.resize(static_cast<std::size_t>(count));
}

// The common way to a country's list for the methods that change it. An unknown country is logged
// under the name in `operation` and gives null. The pointer leads into convoys_ itself, so it must
// not be kept across a call that resizes the table.
std::vector<cKonwoj*>* cConvoysManager::listOf(int countryId, const char* operation) {
  vsk::checkGameWrite("a convoy list");
  const int n = numberOfCountries();
  if (countryId < 1 || countryId > n) {
    vsk::logFormat("Convoys: %s for country ID=%i ignored, there's no such country", operation, countryId);
    return nullptr;
  }
  // The table only grows here. Lists beyond a reduced country count stay until setCountryCount is
  // called with the smaller number.
  if (static_cast<int>(convoys_.size()) < n) setCountryCount(n);
  return &convoys_[static_cast<std::size_t>(countryId - 1)];
}

// Takes ownership whatever the outcome: a refused convoy is deleted and -1 returned, so the caller
// must not touch its pointer afterwards. An accepted one goes to the end of its country's list and
// is thus executed last.
int cConvoysManager::append(cKonwoj* convoy) {
  std::vector<cKonwoj*>* list = listOf(convoy->countryId, "adding a convoy");
  // The limit is on the whole game, not on one country, so the convoys of all lists are added up.
  std::size_t held = 0;
  for (const std::vector<cKonwoj*>& kept : convoys_) held += kept.size();
  if (list && saved_count::kConvoys.reached(held)) {
    vsk::logFormat("New convoy of country %i refused: the game holds %hs convoys, the most a saved game keeps",
                   convoy->countryId, vsk::groupedThousands(saved_count::kConvoys.most));
    list = nullptr;
  }
  if (!list) {
    delete convoy;
    return -1;
  }
  // The game hands out the IDs. Without one the ID is counted from the country's own list: with
  // two convoys held, the new one gets 3.
  convoy->id = unitHost() ? unitHost()->takeNextConvoyId() : static_cast<int>(list->size()) + 1;
  // A supply convoy's value comes from the rules' maximum supply: it keeps
  // to what convoys.csv takes, as every convoy does.
  saved_range::hold(saved_range::kConvoyValue, convoy->value);
  list->push_back(convoy);
  return convoy->id;
}

// The value is what the destination lacks of the country's maximum supply. With a maximum of 10
// and 4 in the city it is 6; with 12 in the city the gap is -2 and the convoy is still added, with
// value 0. A null city or one that is no port gives -1.
int cConvoysManager::addSupplyConvoy(cCity* from, cCity* to, int countryId) {
  if (!from || !to || !from->isPort() || !to->isPort()) return -1;
  auto* convoy = new cKonwoj();
  convoy->type = cKonwoj::kSupply;
  convoy->countryId = countryId;
  convoy->from = from;
  convoy->to = to;
  const int maximum = unitHost() ? unitHost()->getMaximumSupplyOf(countryId) : 0;
  // Rule and supply come from files: the gap is worked out wide.
  const long long gap = static_cast<long long>(maximum) - supplyOf(*to, countryId);
  if (gap < 1) vsk::logFormat("Supply convoy to %s: no supply missing, value 0", to->name);
  convoy->value = gap < 1 ? 0 : vsk::saturateToInt(gap);
  return append(convoy);
}

// Compares the present controllers, not the owners of the hexes. cargoRefusal and checkOrders both
// ask here, so the orders dialog and the execution cannot disagree on this rule.
bool cConvoysManager::shipsResourcesWithinOneCountry(const cCity& from, const cCity& to) {
  return from.getControllerId() == to.getControllerId();
}

// Two convoys are identical when ports, direction and cargo type agree; the value does not count,
// so 10 and 30 points on one route are still the same convoy. `except` lets a convoy be tested
// without meeting itself.
const cKonwoj* cConvoysManager::identicalConvoy(int countryId, const cCity* from, const cCity* to, int type,
                                                const cKonwoj* except) const {
  if (countryId < 1 || countryId > static_cast<int>(convoys_.size())) return nullptr;
  for (const cKonwoj* c : convoys_[static_cast<std::size_t>(countryId - 1)])
    if (c != except && c->from == from && c->to == to && c->type == type) return c;
  return nullptr;
}

// Tells whether a standing convoy may change its cargo to `type`. A convoy lacking a port passes,
// since neither the twin nor the controllers could be judged. The twin is looked for first, so
// that reason wins when several apply.
vsk::Refusal cConvoysManager::cargoRefusal(const cKonwoj& convoy, int type) const {
  if (!convoy.from || !convoy.to) return vsk::Refusal::kNone;
  if (identicalConvoy(convoy.countryId, convoy.from, convoy.to, type, &convoy))
    return type == cKonwoj::kProductionPoints ? vsk::Refusal::kConvoySamePpConvoy
                                              : vsk::Refusal::kConvoySameSupplyConvoy;
  // Production points go from the owner to the destination's controller:
  // from a port the owner does not hold they never sail.
  if (type == cKonwoj::kProductionPoints && convoy.from->getControllerId() != convoy.countryId)
    return vsk::Refusal::kConvoyPpFromPortNotHeld;
  if (type == cKonwoj::kProductionPoints && shipsResourcesWithinOneCountry(*convoy.from, *convoy.to))
    return vsk::Refusal::kConvoyPpWithinOneCountry;
  return vsk::Refusal::kNone;
}

vsk::Refusal cConvoysManager::newConvoyRefusal(int departureNode, int destinationNode, int countryId, cCity** from,
                                               cCity** to) {
  // The two cities are collected locally and handed out after the verdict, whatever it is. A
  // caller can thus name them in a refusal for an identical convoy; after kConvoyNoRoute either
  // may be null.
  cCity* departure = nullptr;
  cCity* destination = nullptr;
  const vsk::Refusal why = [&] {
    // The convoys file refuses a convoy that leaves and arrives at one port.
    if (departureNode == destinationNode) return vsk::Refusal::kConvoyNoRoute;
    if (!unitHost() || !convoySeas().isValidId(departureNode) || !convoySeas().isValidId(destinationNode))
      return vsk::Refusal::kConvoyNoRoute;
    departure = portCityOfNode(departureNode);
    destination = portCityOfNode(destinationNode);
    if (!departure || !destination) return vsk::Refusal::kConvoyNoRoute;
    // Only a twin with supplies is looked for here. cargoRefusal asks again with the type wanted
    // when the cargo is changed.
    if (identicalConvoy(countryId, departure, destination, cKonwoj::kSupply))
      return vsk::Refusal::kConvoySameSupplyConvoy;
    return vsk::Refusal::kNone;
  }();
  if (from) *from = departure;
  if (to) *to = destination;
  return why;
}

// Returns the new convoy's ID or -1. `why` is written only for the identical convoy, the one
// refusal worded for the player; the other refusals go to the log alone and leave it as it was.
int cConvoysManager::addConvoyBetweenNodes(int departureNode, int destinationNode, int countryId,
                                           std::wstring* why) {
  cCity* from = nullptr;
  cCity* to = nullptr;
  switch (newConvoyRefusal(departureNode, destinationNode, countryId, &from, &to)) {
    case vsk::Refusal::kNone: break;
    // newConvoyRefusal reaches this verdict only after finding both cities, so their names can be
    // read without a null test.
    case vsk::Refusal::kConvoySameSupplyConvoy:
      vsk::logFormat("New convoy of country %i from %s to %s refused: the country has one already", countryId,
                     from->name, to->name);
      if (why) *why = vsk::format(text("convoys_refused_same_supply_convoy_%s_%s"), from->name, to->name);
      return -1;
    default:
      vsk::logFormat("ERROR: New convoy between sea nodes %i and %i refused: they are no two port cities' nodes",
                     departureNode, destinationNode);
      return -1;
  }
  auto* convoy = new cKonwoj();
  convoy->countryId = countryId;
  convoy->from = from;
  convoy->to = to;
  return append(convoy);
}

// The coordinates are the hexes of the two cities. When either holds no city, nothing is created
// and -1 is returned; the value is brought into the allowed range by append.
int cConvoysManager::addConvoy(int countryId, int type, int value, int fromX, int fromY, int toX, int toY) {
  cCity* from = cityAt(fromX, fromY);
  cCity* to = cityAt(toX, toY);
  if (!from || !to) return -1;
  auto* convoy = new cKonwoj();
  convoy->countryId = countryId;
  convoy->type = type;
  convoy->value = value;
  convoy->from = from;
  convoy->to = to;
  return append(convoy);
}

// Four coordinates of -1 mean every convoy of the given type, whatever its route. Otherwise both
// ports have to match as well, so one call may remove several convoys or none.
void cConvoysManager::removeConvoy(int countryId, int type, int fromX, int fromY, int toX, int toY) {
  std::vector<cKonwoj*>* list = listOf(countryId, "removing convoys");
  if (!list) return;
  const bool all = fromX == -1 && fromY == -1 && toX == -1 && toY == -1;
  const cCity* from = all ? nullptr : cityAt(fromX, fromY);
  const cCity* to = all ? nullptr : cityAt(toX, toY);
  // Without this stop a position with no city would become a null port and match convoys whose own
  // port is null.
  if (!all && (!from || !to)) return;
  auto gone = [&](const cKonwoj* c) { return c->type == type && (all || (c->from == from && c->to == to)); };
  // Deleting inside the predicate works because erase_if asks it exactly once per element and
  // afterwards moves only the pointers that stay.
  std::erase_if(*list, [&](cKonwoj* c) {
    if (!gone(c)) return false;
    delete c;
    return true;
  });
}

// An unknown country and an empty list both leave everything as it is.
void cConvoysManager::removeFirstConvoy(int countryId) {
  std::vector<cKonwoj*>* list = listOf(countryId, "removing the first convoy");
  if (!list || list->empty()) return;
  delete list->front();
  list->erase(list->begin());
}

// The country keeps its list, now empty, and the results of its last execution.
void cConvoysManager::removeAllConvoys(int countryId) {
  std::vector<cKonwoj*>* list = listOf(countryId, "removing the convoys");
  if (!list) return;
  for (cKonwoj* c : *list) delete c;
  list->clear();
}

// Shifts a convoy by `delta` places. The order matters because executeConvoys goes through the
// list from the front, so earlier convoys have first call on transport points and production
// points. A move past either end is refused, not cut short.
bool cConvoysManager::moveConvoy(int countryId, int convoyId, int delta) {
  std::vector<cKonwoj*>* list = listOf(countryId, "moving a convoy");
  if (!list) return false;
  const auto at = std::find_if(list->begin(), list->end(), [&](const cKonwoj* c) { return c->id == convoyId; });
  if (at == list->end()) return false;
  const long index = at - list->begin();
  const long target = index + delta;
  if (delta == 0 || target < 0 || target >= static_cast<long>(list->size())) return false;
  // The pointer is saved first because erase makes `at` invalid. `target` is the place in the
  // finished list and needs no correction: in A, B, C, moving A by 2 leaves B, C, and inserting at
  // 2 gives B, C, A.
  cKonwoj* moved = *at;
  list->erase(at);
  list->insert(list->begin() + target, moved);
  return true;
}

bool cConvoysManager::deleteConvoy(int countryId, int convoyId) {
  std::vector<cKonwoj*>* list = listOf(countryId, "deleting a convoy");
  if (!list) return false;
  const auto at = std::find_if(list->begin(), list->end(), [&](const cKonwoj* c) { return c->id == convoyId; });
  if (at == list->end()) return false;
  // The convoy is freed while the iterator still points at it; after erase it would name another
  // element or the end.
  delete *at;
  list->erase(at);
  return true;
}

// Counts convoys of either cargo. Being const it does not grow the table, so a country whose list
// does not exist yet simply has none.
bool cConvoysManager::hasConvoyTo(const cCity* city, int countryId) const {
  if (countryId < 1 || countryId > static_cast<int>(convoys_.size())) return false;
  const auto& list = convoys_[static_cast<std::size_t>(countryId - 1)];
  return std::any_of(list.begin(), list.end(), [&](const cKonwoj* c) { return c->to == city; });
}

// Marks the ports held by the country or its allies and returns how many there are, so that 0
// tells the caller there is nothing to choose from. Marks of an earlier choice are cleared first.
int cConvoysManager::markFriendlyPorts(const cCountry& country) {
  cMap* map = currentMap();
  if (!map || !unitHost()) return 0;
  map->clearMarks(kPortMarks, false);
  int marked = 0;
  for (const sWezelGrafuMorz& n : convoySeas().nodes()) {
    // Both the main hex and the hex for the player's unit have to lie on the map; a port with
    // either outside is passed over.
    if (!n.isPort() || !map->isInside(n.mainX, n.mainY) || !map->isInside(n.playerUnitX, n.playerUnitY)) continue;
    cHex* port = map->getHex(n.mainX, n.mainY);
    if (!friendlyTo(country, port->controller)) continue;
    port->addMark(kPortMark, -1);
    ++marked;
  }
  return marked;
}

// Works like markFriendlyPorts but leaves out `excludedNode` and, for some countries, admits
// foreign ports as well.
int cConvoysManager::markDestinationPorts(const cCountry& country, int excludedNode) {
  cMap* map = currentMap();
  if (!map || !unitHost()) return 0;
  map->clearMarks(kPortMarks, false);
  int marked = 0;
  for (const sWezelGrafuMorz& n : convoySeas().nodes()) {
    if (!n.isPort() || n.id == excludedNode || !map->isInside(n.mainX, n.mainY) ||
        !map->isInside(n.playerUnitX, n.playerUnitY))
      continue;
    const int controller = map->getHex(n.mainX, n.mainY)->controller;
    // A country with alliance 0 may also choose ports of others it is not at war with; a member of
    // an alliance gets friendly ports only. The controller is held to the country count before
    // isAtWarWith is asked about it.
    const bool open = friendlyTo(country, controller) ||
                      (country.alliance == 0 && controller >= 1 && controller != country.id &&
                       controller <= numberOfCountries() && !country.isAtWarWith(controller));
    if (!open) continue;
    map->getHex(n.mainX, n.mainY)->addMark(kPortMark, -1);
    ++marked;
  }
  return marked;
}

// ---------------------------------------------------------------------------
// Execution

namespace {

// A convoy report's first line names the cargo as the convoys manager does
// ("Convoy of 30 PP from Plymouth to Le Havre"). Without a string base (the
// simulator, whose digests read the reports) the line keeps the words it had
// before the string base held it.
std::wstring convoyReportHeading(const cKonwoj& convoy, const sConvoyResult& result) {
  // The value is read after the execution, which has put the ordered amount back by then. A convoy
  // ordered with 30 points and lowered to 12 still says 30, which also keeps the key of its
  // reports the same from turn to turn.
  const bool pp = convoy.type == cKonwoj::kProductionPoints;
  if (const wchar_t* heading = vsk::knownText(pp ? "convoy_report_pp_%.2f_%s_%s" : "convoy_report_supplies_%i_%s_%s"))
    return vsk::format(heading, convoy.value, result.departureName, result.destinationName);
  return vsk::format("Convoy with %i of %s from %s to %s", convoy.value, pp ? "PP" : "supply", result.departureName,
                     result.destinationName);
}

}  // namespace

// Runs the country's convoys from the front of the list, each drawing on what the earlier ones
// left. `groups` and `sources` tell which cities hang together and which units are fed from which
// city; only supply convoys use them.
void cConvoysManager::executeConvoys(int countryId, const std::vector<sTopographyGroup>& groups,
                                     const std::vector<sSupplySource>& sources) {
  // The list may grow to the country count here; the passages leave it as
  // it is.
  std::vector<cKonwoj*>* list = nullptr;
  {
    list = listOf(countryId, "executing convoys");
  }
  if (!list || !unitHost()) return;
  cCountry* country = unitHost()->getCountry(countryId);
  if (!country) return;
  vsk::logFormat(text("executing_all_convoys_for_%s"), country->getLocalizedName());
  // The points that survived the previous voyages become free again before any convoy pays. With 3
  // of them tied up the call passes 3 and -3; later convoys would otherwise be priced against too
  // small a stock.
  country->addTransportPoints(country->transportPointsInConvoys, -country->transportPointsInConvoys);
  // The index is valid because listOf has checked the country and sized results_ along with
  // convoys_. The list holds this execution only, one entry per convoy in list order.
  std::vector<sConvoyResult>& results = results_[static_cast<std::size_t>(countryId - 1)];
  results.clear();
  // The computer gives up a convoy that can never sail; one refused for a
  // reason that can pass (an enemy port, no sea transport points) stands,
  // its unchanged failure reported once. A player keeps its orders.
  // Not at the start of a new game: the players have not chosen their
  // countries yet.
  const bool cancelsForGood = unitHost()->getTurnCounter() > 0 && !country->isHumanControlled();
  // Convoys to be given up are only collected during the loop, because erasing from the list while
  // it is being walked would break the iteration.
  std::vector<cKonwoj*> cancelled;
  for (cKonwoj* convoy : *list) {
    sConvoyResult result;
    executeConvoy(*convoy, result, groups, sources);
    results.push_back(result);
    // Before the first turn the results are kept but no report is written and nothing is compared
    // with earlier ones.
    if (unitHost()->getTurnCounter() > 0) {
      sReport report;
      report.type = kConvoyReport;
      report.country = countryId;
      report.parameter = 1;
      // convoyReportKey relies on the heading being the first line, and convoyNews on the words
      // before the result and the details. A change of this layout has to be made there too.
      report.text = convoyReportHeading(*convoy, result) +
                    vsk::format("\n\nResult: %s\n\nDetails: %s", result.resultText, result.details);
      // The same result as last time tells the player nothing new: the box
      // of the convoys' results leaves it out. A convoy that sailed is in
      // the reports every time; the same refusal again is not.
      const bool repeated = repeatsLastReport(countryId, report.text);
      if (repeated) results.back().toldBefore = true;
      if (!result.refused || !repeated) unitHost()->keepReport(report);
      // The receiver of production points reads of them in its own reports.
      if (cCountry* receiver = result.receiverId > 0 ? unitHost()->getCountry(result.receiverId) : nullptr) {
        // By now the cargo has been handed over, so the balance in the receiver's text already
        // includes the delivery. receiverId is set only when the points went to another country,
        // so supplies never lead to this second report.
        sReport received = report;
        received.country = receiver->id;
        received.text = vsk::format(text("convoy_of_%s_from_%s_to_%s_brings_%.2f_pp._%s_has_%.2f_pp."),
                                    country->getLocalizedName(), result.departureName, result.destinationName,
                                    result.deliveredPP, receiver->getLocalizedName(), receiver->productionPoints);
        unitHost()->keepReport(received);
      }
    }
    if (cancelsForGood && result.refusedForGood) cancelled.push_back(convoy);
  }
  if (cancelled.empty()) return;
  for (cKonwoj* convoy : cancelled) {
    vsk::logFormat("%s cancels its convoy from %s to %s, which cannot sail", country->getLocalizedName(),
                             convoy->from ? convoy->from->name : std::wstring(), convoy->to ? convoy->to->name : std::wstring());
    // The pointer leaves the list before the convoy is freed. Its entry in the results stays, so
    // the reason can still be shown.
    std::erase(*list, convoy);
    delete convoy;
  }
}

namespace {

// One convoy's execution: the orders checked, the route, the cargo and its
// price in sea transport points, the passage and the arrival. A check that
// fails ends the execution: nothing is spent.
class cConvoyExecution {
 public:
  // Both ports are dereferenced here, so executeConvoy has to rule out null ports before building
  // the object. valueAtEntry keeps the ordered amount, which checkCargo may lower for the length
  // of the execution.
  cConvoyExecution(cKonwoj& convoy, sConvoyResult& result, cCountry& owner)
      : convoy(convoy),
        result(result),
        owner(owner),
        valueAtEntry(convoy.value),
        resources(convoy.type == cKonwoj::kProductionPoints),
        ownerName(owner.getLocalizedName()),
        from(*convoy.from),
        to(*convoy.to) {}

  // The ports, the kind of cargo and the sides; false when one refuses.
  bool checkOrders() {
    // Both controllers are read once for all the checks; deliverSupplies uses the destination's
    // again for the rail connection.
    fromController = from.getControllerId();
    toController = to.getControllerId();
    if (&from == &to) return refuseForGood(text("convoy_not_executed:_departure_city_is_the_same_like_arrival_city!"));
    if (!resources && owner.alliance == 0 && !owner.isAtWarWithAnyone())
      return refuse(fmt("convoy_not_executed:_supply_convoys_are_not_executed_for_neutral_countries_not_waging_war_("
                        "like_%s),_all_units_owned_by_such_countries_recieve_peace-time_supply_(half_of_max_supply)_"
                        "automatically.",
                        ownerName));
    if (resources && fromController != owner.id)
      return refuse(fmt("convoy_not_executed:_for_resource_convoys,_departure_city_must_be_controlled_by_convoy's_"
                        "owner._%s_is_not_controlled_by_%s.",
                        from.name, ownerName));
    // A destination without a controller is not enemy-held.
    if (convoyAtWar(owner.id, toController))
      return refuse(fmt("convoy_not_executed:_%s_is_controlled_by_enemy.", to.name));
    // The owner is known to hold the departure port from the check above, so a match means that
    // the owner holds both ends, as the message says.
    if (resources && cConvoysManager::shipsResourcesWithinOneCountry(from, to))
      return refuse(fmt("convoy_not_executed:_both_%s_and_%s_are_controlled_by_%s._transporting_resources_within_one_"
                        "country_is_not_needed.",
                        from.name, to.name, ownerName));
    // A convoy of production points has already shown that its owner holds the port, so this test
    // decides for supplies, which may also leave from an ally's port.
    if (!friendlyTo(owner, fromController))
      return refuse(fmt("convoy_not_executed:_invalid_departure_city._%s_must_be_friendly_controlled_to_serve_as_a_"
                        "departure_city_for_a_convoy",
                        from.name));
    // Kept in a member because deliverSupplies scales what arrives by it.
    maximumSupply = owner.rules.intAt(naval_rules::kMaximumSupply);
    // The departure must have the full supply of this owner, and by land: a city fed by a convoy
    // is refused, so supplies cannot be handed on from port to port by one convoy after another.
    if (!resources && (supplyOf(from, owner.id) < maximumSupply || convoyFlagOf(from, owner.id) ||
                       !from.canReachSupplyCity()))
      return refuse(fmt("convoy_not_executed:_invalid_departure_city._%s_must_have_land_connection_with_valid_supply_"
                        "source_to_serve_as_a_departure_city_for_a_convoy",
                        from.name));
    if (!resources && !friendlyTo(owner, toController))
      return refuse(text("convoy_not_executed:_cannot_send_supplies_to_enemy_or_neutral_countries"));
    return true;
  }

  // The sea route, ending at the destination's node.
  bool findRoute() {
    fromNode = from.getSeaNodeId();
    toNode = to.getSeaNodeId();
    // Both nodes are tested before the path is searched. The search is told whether supplies are
    // carried, so the two cargoes may get different routes.
    const bool found = convoySeas().isValidId(fromNode) && convoySeas().isValidId(toNode) &&
                       convoySeas().findPath(fromNode, toNode, owner.id, !resources, route);
    if (found) {
      // Whatever follows the destination is cut off, because sail() treats the last step as the
      // arrival.
      const auto end = std::find(route.begin(), route.end(), toNode);
      if (end != route.end()) route.erase(end + 1, route.end());
    }
    if (!found || route.empty())
      return refuse(fmt("convoy_not_executed:_there_is_no_sea_connection_between_%s_and_%s_(at_least_one_strait_on_the_"
                        "way_is_not_friendly_controlled)",
                        from.name, to.name));
    return true;
  }

  // Resources the owner has: a cargo above them is lowered to them.
  bool checkCargo() {
    std::wstring note;
    if (resources) {
      // An order for less than 1 point can never sail, whatever the treasury holds, so it is
      // refused for good. An empty treasury can fill again and gives an ordinary refusal.
      if (convoy.value < 1)
        return refuseForGood(text("convoy_not_executed:_convoy_cannot_transport_0_production_points"));
      if (owner.productionPoints < 1.0)
        return refuse(fmt("convoy_not_executed:_%s_has_no_production_points!", ownerName));
      if (static_cast<double>(convoy.value) > owner.productionPoints) {
        // The treasury is cut to whole points: with 30 ordered and 12.7 at hand, 12 are loaded.
        // The convoy carries the lowered value only until refuse() or arrive() restores the order.
        const int lowered = vsk::saturateToInt(static_cast<long long>(owner.productionPoints));
        note = fmt("note:_this_convoy_was_supposed_to_carry_resources_worth_%.2f_pp,_while_%s_has_only_%.2f_pp._amount_of_"
                   "pp_carried_by_convoy_has_been_set_to_%.2f._",
                   convoy.value, ownerName, owner.productionPoints, lowered);
        convoy.value = lowered;
      }
    }
    // The details start afresh here, with the note or empty. Later steps append to them, while a
    // refusal replaces them.
    result.details = note;
    result.departureName = from.name;
    result.destinationName = to.name;
    return true;
  }

  // The sea transport points the cargo needs.
  bool priceCargo(const std::vector<sTopographyGroup>& groups, const std::vector<sSupplySource>& sources) {
    if (resources) {
      result.cargoText = fmt("resources_(%.2f_pp)", convoy.value);
      // The price is cut to a whole number but is at least 1. At a cost of 0.5 a point, 5
      // production points need 2 transport points, and a single one gives 0 and is raised to 1.
      needed = std::max(1LL, static_cast<long long>(vsk::truncateToInt(static_cast<double>(
                                 owner.rules.floatAt(naval_rules::kConvoyProductionPointCost) *
                                 static_cast<float>(convoy.value)))));
      return true;
    }
    return priceSupplies(groups, sources);
  }

  // What the owner has of them: a supply convoy takes what there is.
  bool payTransport() {
    // Only settles what will be paid; sail() takes it. After this step `used` is at least 1 and at
    // most stpNeeded, on which the divisions at the arrival depend.
    stpNeeded = vsk::saturateToInt(needed);
    used = stpNeeded;
    if (owner.transportPoints <= 0)
      return refuse(fmt("convoy_not_executed:_%s_has_no_sea_transport_points", ownerName));
    // Too few points stop a cargo of production points but not supplies. With 8 needed and 5
    // available, the supply convoy sails with 5 and arrives with a lower supply level.
    if (owner.transportPoints < stpNeeded) {
      if (resources)
        return refuse(fmt("convoy_not_executed:_%s_doesn't_have_enough_sea_transport_points_to_execute_this_convoy_(%i_"
                          "available,_%i_needed)",
                          ownerName, owner.transportPoints, stpNeeded));
      used = owner.transportPoints;
      result.details += fmt("warning:_%s_doesn't_have_enough_sea_transport_points_to_carry_all_needed_supplies_(%i_"
                            "available,_%i_needed)._all_available_sea_transport_points_have_been_used._",
                            ownerName, owner.transportPoints, stpNeeded);
    }
    return true;
  }

  // Sailing: each sea zone of the route may attack the convoy.
  void sail() {
    result.stpNeeded = stpNeeded;
    result.stpUsed = used;
    result.stpLost = 0;
    // The points are paid before the passage, so losses on the way are counted against points
    // already spent. The loss is set to 0 above because arrive() reads it as the total of this
    // voyage.
    owner.addTransportPoints(-used);
    result.details += text("convoy_route:_");
    // The convoy keeps the route after the voyage, and convoysCsvText writes it to the optional
    // last column.
    convoy.route = route;
    for (std::size_t step = 0; step < route.size(); ++step) {
      const int nodeId = route[step];
      // The passage is entered in the zone before that zone's attack is worked out. The whole
      // route is gone through, and the last flag of the attack is true only at the destination's
      // node.
      convoySeas().node(nodeId).addConvoyPassage(owner.id, fromNode, toNode);
      convoySeas().attackConvoyInZone(owner.id, nodeId, result, step + 1 == route.size());
    }
  }

  // What arrives of the cargo; the points not lost come back at the end of
  // the turn.
  void arrive() {
    // Some cargo is left as long as fewer points were lost than paid. With 5 paid and 2 lost, 3 go
    // on to the delivery and the result is a partial success.
    if (result.stpLost < used) {
      result.resultText = text(result.stpLost == 0 ? "success" : "partial_success");
      const long long arrived = static_cast<long long>(used) - result.stpLost;
      if (resources)
        deliverResources(arrived);
      else
        deliverSupplies(arrived);
    } else {
      // The attacks may add up to more than was paid; levelling the loss to `used` keeps the
      // number of returning points at 0 instead of below it.
      result.stpLost = used;
      result.details += text("convoy_was_destroyed_and_did_not_reach_its_destination._");
      result.resultText = text("failure");
    }
    // The surviving points are booked as tied up in convoys, not as free, so the convoys after
    // this one cannot spend them. executeConvoys releases them at its next run.
    owner.addTransportPoints(0, used - result.stpLost);
    // The group belongs to the caller's list and may be gone after the execution, so the pointer
    // is not kept.
    convoy.group = nullptr;
    // Has to follow the deliveries, which still work with the lowered cargo.
    convoy.value = valueAtEntry;
  }

 private:
  template <class... A>
  static std::wstring fmt(const char* key, const A&... args) {
    return vsk::format(text(key), args...);
  }

  // Undoes what the checks have changed and returns false, so that a check can end with it
  // directly. The result text needs no setting: executeConvoy has already filled in that of a
  // convoy not executed.
  bool refuse(const std::wstring& message) {
    result.stpNeeded = result.stpUsed = result.stpLost = 0;
    result.details = message;
    result.refused = true;
    convoy.value = valueAtEntry;
    return false;
  }

  // For orders that no change of circumstances can mend. executeConvoys lets the computer's
  // countries drop such a convoy; a player's order stays.
  bool refuseForGood(const std::wstring& message) {
    refuse(message);
    result.refusedForGood = true;
    return false;
  }

  // Supplies are priced by the owner's units of the destination's city
  // group, each by its type.
  bool priceSupplies(const std::vector<sTopographyGroup>& groups, const std::vector<sSupplySource>& sources) {
    const sTopographyGroup* group = nullptr;
    // The first group holding the destination is taken.
    for (const sTopographyGroup& g : groups)
      if (g.contains(&to)) {
        group = &g;
        break;
      }
    if (!group) {
      vsk::logFormat("CRITICAL ERROR! City %s has not been found in any city group while determining supply "
                     "convoy cost. Country id=%i. Report this as a bug.",
                     to.name, owner.id);
      return refuse(text("convoy_not_executed"));
    }
    // deliverSupplies goes through the cities of this group, so it has to be set before the
    // arrival.
    convoy.group = group;
    int count = 0;
    float cost = 0.0f;
    // The cost is summed in float, where the order of adding can change the last digits;
    // unitsOfGroup fixes that order, so equal input gives an equal price.
    for (const auto& units : unitsOfGroup(*group, sources))
      for (const cJednostka* unit : units) {
        ++count;
        const int slot = naval_rules::convoyUnitCostSlot(unit->type);
        // A type without a cost slot adds nothing to the price but is still counted as a unit to
        // be supplied.
        if (slot >= 0) cost += owner.rules.floatAt(slot);
      }
    convoy.suppliedUnits = count;
    convoy.supplyCost = cost;
    if (count == 0)
      return refuse(
          text("convoy_not_executed:_there_aren't_any_units_that_could_use_supplies_provided_by_this_convoy!"));
    result.cargoText = fmt(vsk::keyForCount("supply_for_%i_units", count).c_str(), count);
    // The convoy's value caps the price, and the result is at least 1. A cost of 7.8 with value 5
    // needs 5 points; with value 10 it needs 7; a cost of 0.6 is cut to 0 and raised to 1.
    needed = std::max(1LL, std::min(static_cast<long long>(vsk::truncateToInt(static_cast<double>(cost))),
                                    static_cast<long long>(convoy.value)));
    return true;
  }

  // The owner's units of each city of the group, city by city in group
  // order and in source order within a city.
  std::vector<std::vector<const cJednostka*>> unitsOfGroup(const sTopographyGroup& group,
                                                           const std::vector<sSupplySource>& sources) const {
    // The index of the cities spares a search of the group for every source. A city named twice
    // keeps its first place, since emplace does not overwrite.
    std::unordered_map<const cCity*, std::size_t> position;
    position.reserve(group.cities.size());
    for (std::size_t i = 0; i < group.cities.size(); ++i) position.emplace(group.cities[i], i);
    std::vector<std::vector<const cJednostka*>> unitsOfCity(group.cities.size());
    for (const sSupplySource& s : sources) {
      // Sources without a unit or a city are skipped, and so are the units of allies: the convoy
      // is priced for its owner's units alone.
      if (!s.unit || !s.city || s.unit->countryId != owner.id) continue;
      const auto it = position.find(s.city);
      if (it != position.end()) unitsOfCity[it->second].push_back(s.unit);
    }
    return unitsOfCity;
  }

  void deliverResources(long long arrived) {
    // The cargo shrinks with the points lost, rounded down. Of 30 points carried with 4 transport
    // points, 3 arriving bring 30 * 3 / 4 = 22. The wide type keeps the product from overflowing
    // before the division.
    const long long delivered = arrived * convoy.value / used;
    // The owner pays for the whole cargo, including the part lost at sea, while the receiver is
    // credited with what arrived.
    owner.addProductionPoints(-static_cast<double>(convoy.value));
    cCountry* receiver = unitHost()->getCountry(to.getControllerId());
    if (receiver) receiver->addProductionPoints(static_cast<double>(delivered));
    result.details += fmt("convoy_arrives,_carrying_resources_worth_%.2f_production_points._%s_collects_%.2f_pp._",
                          static_cast<double>(delivered), convoyCountryName(receiver), static_cast<double>(delivered));
    // The owner's treasury after the whole cargo left it: the figure the
    // reports of the end of turn end with.
    result.details += fmt("%s_pays_%.2f_pp_for_the_convoy_and_has_%.2f_pp_left._", ownerName, convoy.value,
                          owner.productionPoints);
    // Leads executeConvoys to write a report for the receiver as well.
    if (receiver && receiver != &owner) {
      result.receiverId = receiver->id;
      result.deliveredPP = delivered;
    }
  }

  // The destination and the cities of its group take the supply that
  // arrived (a part of it without a rail connection) where theirs is lower.
  void deliverSupplies(long long arrived) {
    // The divisor is what was needed, not what was paid, so missing points and lost points lower
    // the level alike. With a maximum of 10, 8 points needed and 5 arriving, the level is 50 / 8 =
    // 6.
    const int level = vsk::saturateToInt(arrived * maximumSupply / stpNeeded);
    result.details += fmt("convoy_arrives,_carrying_supplies_worth_%i._%s_and_all_cities_with_land_connection_"
                          "recieve_supply_%i_unless_their_own_supply_value_is_higher._",
                          level, to.name, level);
    for (cCity* city : convoy.group->cities) {
      int cityLevel = level;
      // The destination itself gets the full level. A city without a rail link to it gets the part
      // set by the rules of the country owning its hex: level 6 and part 0.5 give 3. Without such
      // a country the part is 0.
      if (city != &to && !areCitiesRailConnected(city, &to, toController)) {
        const cCountry* hexOwner = unitHost()->getCountry(city->getOwnerId());
        const float part = hexOwner ? hexOwner->rules.floatAt(naval_rules::kRailSupplyPart) : 0.0f;
        cityLevel = vsk::truncateToInt(static_cast<double>(static_cast<float>(level) * part));
      }
      supplyCity(*city, cityLevel);
    }
  }

  // Only ever raises a city's supply. An equal level changes nothing and leaves the convoy flag as
  // it was.
  void supplyCity(cCity& city, int cityLevel) {
    const auto index = static_cast<std::size_t>(owner.id - 1);
    const int old = supplyOf(city, owner.id);
    if (old < cityLevel) {
      // The tables are lengthened up to this country when they are too short; the countries in
      // between get 0 and no flag, which is how supplyOf and convoyFlagOf read missing entries.
      if (city.supplyByCountry.size() <= index) city.supplyByCountry.resize(index + 1, 0);
      if (city.convoyByCountry.size() <= index) city.convoyByCountry.resize(index + 1, false);
      city.supplyByCountry[index] = cityLevel;
      city.convoyByCountry[index] = true;
      vsk::logLine(fmt("%s_takes_supply_from_convoy_(%i)_because_its_own_supply_is_lower_(%i)", city.name, cityLevel,
                       old));
    } else {
      vsk::logLine(fmt("%s_does_not_take_supply_from_convoy_(%i)_because_its_own_supply_is_already_higher_(%i)",
                       city.name, cityLevel, old));
    }
  }

  // References into the caller's objects: the execution must not outlive the call that built it.
  cKonwoj& convoy;
  sConvoyResult& result;
  cCountry& owner;
  const int valueAtEntry;
  const bool resources;
  const std::wstring ownerName;
  const cCity& from;
  const cCity& to;
  int fromController = 0;
  int toController = 0;
  int maximumSupply = 0;
  int fromNode = 0;
  int toNode = 0;
  std::vector<int> route;
  // The price is kept wide until payTransport fits it into int as stpNeeded; `used` is the part of
  // it really paid.
  long long needed = 0;
  int stpNeeded = 0;
  int used = 0;
};

}  // namespace

// Runs one convoy and describes the outcome in `result`, whose earlier content is dropped. The
// result starts out as not executed, so a check that fails only has to supply the reason.
void cConvoysManager::executeConvoy(cKonwoj& convoy, sConvoyResult& result,
                                    const std::vector<sTopographyGroup>& groups,
                                    const std::vector<sSupplySource>& sources) {
  const bool resources = convoy.type == cKonwoj::kProductionPoints;
  result = sConvoyResult();
  result.departureName = convoy.from ? convoy.from->name : std::wstring();
  result.destinationName = convoy.to ? convoy.to->name : std::wstring();
  result.cargoText = resources ? vsk::format(text("resources_(%.2f_pp)"), convoy.value) : text("supplies");
  result.resultText = text("convoy_not_executed");
  // A group left from an earlier execution may no longer exist.
  convoy.group = nullptr;
  cCountry* owner = unitHost() ? unitHost()->getCountry(convoy.countryId) : nullptr;
  if (!owner || !convoy.from || !convoy.to) {
    result.details = L"convoy_not_executed";
    return;
  }
  cConvoyExecution execution(convoy, result, *owner);
  // The order is binding, and the first refusal stops the chain. checkOrders supplies the maximum
  // supply, findRoute the route, checkCargo the amount that priceCargo prices, and payTransport
  // needs that price. Up to here no points have left the owner's stock.
  if (!execution.checkOrders() || !execution.findRoute() || !execution.checkCargo() ||
      !execution.priceCargo(groups, sources) || !execution.payTransport())
    return;
  // From here on nothing is refused: the points are paid and the voyage ends in a delivery or a
  // loss.
  execution.sail();
  execution.arrive();
}

// ---------------------------------------------------------------------------
// "convoys.csv"

std::string cConvoysManager::convoysCsvText() const {
  // The header has no line break of its own; each row begins with one, so the text ends without an
  // empty line.
  std::string out = "#Convoys\r\n#ID;Owner ID;Type [0=supplies 1=PP];Value (PP amount);Departure port ID;Destination "
                    "port ID;";
  for (const auto& list : convoys_)
    for (const cKonwoj* c : list) {
      const std::wstring line = vsk::format("\r\n%i;%i;%i;%i;%i;%i;", c->id, c->countryId, c->type, c->value,
                                            seaNodeOfCityHex(c->from), seaNodeOfCityHex(c->to));
      // The row holds only digits, signs and semicolons, so copying wide characters into narrow
      // ones loses nothing.
      out.append(line.begin(), line.end());
      // A trailing column: the sea nodes of the last execution's route,
      // separated by spaces (the computer players weigh enemy routes).
      if (!c->route.empty()) {
        // A convoy that has not sailed gets no seventh column. One that went through nodes 12, 13
        // and 40 ends its row with "12 13 40;".
        std::string route;
        for (int node : c->route) {
          if (!route.empty()) route += ' ';
          route += std::to_string(node);
        }
        out += route;
        out += ';';
      }
    }
  return out;
}

namespace {
// The optional route column of convoys.csv: sea node IDs separated by
// spaces. A bad route is dropped with a warning: the convoy keeps its place
// and finds its route at its next execution.
std::vector<int> convoyRouteField(const std::wstring& field, int nodes, int line, int id, vsk::LogLimit& lines) {
  // Reads "12 13 40" as three nodes; an empty field gives an empty route.
  std::vector<int> route;
  const std::string text = vsk::toUtf8(field);
  std::size_t start = 0;
  while (start < text.size()) {
    std::size_t end = text.find(' ', start);
    if (end == std::string::npos) end = text.size();
    int node = 0;
    // An empty piece comes from a leading or doubled space. The length is held to the number of
    // nodes in the graph, which bounds what a long field can store.
    if (end == start || !vsk::parseInt(text.substr(start, end - start), node) || node < 1 || node > nodes ||
        static_cast<int>(route.size()) >= nodes) {
      if (lines.admit("a route that is no list of sea nodes"))
        vsk::logFormat("WARNING: convoys.csv line %i: convoy %i: the route is not a list of sea nodes; dropped",
                     line, id);
      return {};
    }
    route.push_back(node);
    start = end + 1;
  }
  return route;
}
}  // namespace

// Replaces all convoys by those of the text. The first bad row empties the lists and ends in a
// fatal error, so no half-read set stays behind; only a bad route and a port held by an enemy are
// let through with a warning.
void cConvoysManager::parseConvoys(std::string_view bytes) {
  clearAll();
  const int n = numberOfCountries();
  // The lists must exist before the first row, which is stored directly under its owner's index.
  setCountryCount(n);
  cCsvReader csv;
  csv.openView(bytes);
  // Without a game the count is 0 and no row can pass the checks of its sea nodes.
  const int nodes = unitHost() ? static_cast<int>(convoySeas().size()) : 0;
  std::unordered_set<long long> ids;
  vsk::LogLimit lines(L"convoys.csv");
  while (!csv.isAtEnd()) {
    const int count = csv.readRecord(false);
    if (count == 0) continue;
    // Copied because the messages have to name the row being checked, while the reader's own
    // counter moves on.
    const int line = csv.linesRead;
    const auto& f = csv.fields;
    // The lists are emptied but keep one per country, so the manager is in a usable state when the
    // error is raised.
    const auto refuse = [&](const std::wstring& what) {
      clearAll();
      setCountryCount(n);
      vsk::fatalError(L"ERROR: convoys.csv line " + std::to_wstring(line) + L": " + what, 1);
    };
    // The set of IDs doubles as the count of rows accepted so far, so the limit is tested before
    // the next row is looked at.
    if (saved_count::kConvoys.reached(ids.size())) {
      clearAll();
      setCountryCount(n);
      saved_count::refuseRecordPast(saved_count::kConvoys, line);
    }
    if (count < 6) return refuse(vsk::format("the line has %i fields, 6 expected", count));
    // Every field is a whole number of the int range.
    const auto number = [&](std::size_t k, const char* field) -> long long {
      long long v = 0;
      // The value is read wide and then held to the int range, which is why the casts to int
      // further down lose nothing.
      const vsk::NumberFault fault = vsk::readWholeInteger(f[k], v);
      if (fault != vsk::NumberFault::kNone || v < INT_MIN || v > INT_MAX)
        refuse(vsk::format("%hs %hs: %s", field, fault == vsk::NumberFault::kNone ? "is out of the int range"
                                                                                   : vsk::describe(fault),
                           vsk::quotedField(f[k])));
      return v;
    };
    const long long id = number(0, "ID");
    const int owner = static_cast<int>(number(1, "Country ID"));
    const long long type = number(2, "Type");
    const long long value = number(3, "Value");
    const int departure = static_cast<int>(number(4, "Departure sea node ID"));
    const int destination = static_cast<int>(number(5, "Destination sea node ID"));
    auto fail = [&](const char* message, int nodeId) { refuse(vsk::format(message, static_cast<int>(id), nodeId)); };
    namespace r = saved_range;
    if (!r::kConvoyId.holds(static_cast<double>(id)))
      return refuse(vsk::format("ID is %lld, outside %lld..%lld", id, r::kConvoyId.lowest(), r::kConvoyId.highest()));
    // IDs must be unique across all countries, not just within one, since a single set serves the
    // whole text.
    if (!ids.insert(id).second) return refuse(vsk::format("ID %lld is used twice", id));
    if (!r::kConvoyType.holds(static_cast<double>(type)))
      return refuse(vsk::format("convoy %lld: Type is %lld, outside %lld..%lld", id, type, r::kConvoyType.lowest(),
                                r::kConvoyType.highest()));
    if (!r::kConvoyValue.holds(static_cast<double>(value)))
      return refuse(vsk::format("convoy %lld: Value is %lld, outside %lld..%lld", id, value, r::kConvoyValue.lowest(),
                                r::kConvoyValue.highest()));
    // The same rule newConvoyRefusal applies to new convoys, so those it accepts are not turned
    // away here for it.
    if (departure == destination)
      return refuse(vsk::format("convoy %lld: departure and destination are the same sea node %i", id, departure));
    // Has to come before the row is stored, because the owner minus 1 is the index of the list.
    if (owner < 1 || owner > n) return fail("convoy %i belongs to country ID=%i, there's no such country!", owner);
    if (departure < 1 || departure > nodes)
      return fail("convoy %i has departure sea node with ID=%i, there's no such sea node!", departure);
    if (destination < 1 || destination > nodes)
      return fail("convoy %i has destination sea node with ID=%i, there's no such sea node!", destination);
    cCity* from = portCityOfNode(departure);
    if (!from)
      return fail("convoy %i has departure sea node with ID=%i, there's no port city for this sea node!", departure);
    cCity* to = portCityOfNode(destination);
    if (!to)
      return fail(
          "convoy %i has destination sea node with ID=%i, there's no port city for this sea "
          "node!",
          destination);
    // The game refuses to run a convoy from or to an enemy-held port; one
    // whose port changed hands since it was set up is kept, with a line.
    const cRelations* relations = unitHost() ? &unitHost()->getRelations() : nullptr;
    // Both countries are held to the size of the relations table before isAtWar is asked. The log
    // limit is asked last, so only rows that really deserve the warning use it up.
    if (relations && from->getControllerId() != owner && relations->count() >= owner && from->getControllerId() >= 1 &&
        from->getControllerId() <= relations->count() && relations->isAtWar(owner, from->getControllerId()) &&
        lines.admit("a convoy from an enemy's port"))
      vsk::logFormat("WARNING: convoys.csv line %i: convoy %i leaves %s, a port of an enemy", line,
                     static_cast<int>(id), from->name);
    // The convoy is built here rather than through append, so it keeps the ID of its row instead
    // of drawing a new one. Rows go to the end of their owner's list, which preserves the order of
    // execution.
    auto* convoy = new cKonwoj();
    convoy->id = static_cast<int>(id);
    convoy->countryId = owner;
    convoy->type = static_cast<int>(type);
    convoy->value = static_cast<int>(value);
    convoy->from = from;
    convoy->to = to;
    if (count > 6) convoy->route = convoyRouteField(f[6], nodes, line, static_cast<int>(id), lines);
    convoys_[static_cast<std::size_t>(owner - 1)].push_back(convoy);
  }
}

// An unknown country gets a shared empty list, so the reference is valid in either case. The
// convoys still belong to the manager: callers must neither delete them nor hold the pointers
// across a removal.
const std::vector<cKonwoj*>& cConvoysManager::getConvoys(int countryId) const {
  static const std::vector<cKonwoj*> kNone;
  if (countryId < 1 || countryId > static_cast<int>(convoys_.size())) return kNone;
  return convoys_[static_cast<std::size_t>(countryId - 1)];
}

// The entries follow the order the convoys had when they were executed. A later move, removal or
// addition does not touch them, so they need not match getConvoys place by place.
const std::vector<sConvoyResult>& cConvoysManager::getResults(int countryId) const {
  static const std::vector<sConvoyResult> kNone;
  if (countryId < 1 || countryId > static_cast<int>(results_.size())) return kNone;
  return results_[static_cast<std::size_t>(countryId - 1)];
}
