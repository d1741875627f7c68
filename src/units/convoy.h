#pragma once
// Convoys between ports and the per-country convoy lists: standing orders to
// ship supplies (type 0) or production points (type 1) every impulse over the
// sea graph, their execution at the end of impulse and "convoys.csv".
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "world/strategic_moves.h"
#include "world/supply.h"
#include "rules/refusal.h"

class cCity;
class cCountry;

// One convoy: supplies (type 0) or production points (type 1) from one port
// city to another.
class cKonwoj {
 public:
  enum Type : int { kSupply = 0, kProductionPoints = 1 };

  int id = -1;
  int countryId = 0;     // the owner (1-based)
  cCity* from = nullptr;  // departure port city
  cCity* to = nullptr;    // destination port city
  int type = kSupply;
  // Type 1: the PP to ship; type 0: the most STP one execution may spend.
  int value = 0;
  // Working fields of the last execution.
  int suppliedUnits = 0;
  float supplyCost = 0.0f;
  const sTopographyGroup* group = nullptr;  // valid only during an execution
  std::vector<int> route;                   // node IDs, departure port first
};

// The outcome of one convoy execution.
struct sConvoyResult {
  std::wstring departureName;
  std::wstring destinationName;
  std::wstring cargoText;
  int stpNeeded = 0;
  int stpUsed = 0;  // the amount carried
  int stpLost = 0;  // the amount lost on the way
  std::wstring resultText;
  std::wstring details;
  bool refused = false;  // a check failed: nothing sailed
  // The check that failed can never pass: the convoy itself is wrong (its
  // two ports are one city, its cargo is no production points). A port's
  // side, a war, the sea transport points or the supply can all change.
  bool refusedForGood = false;
  // A result the country was told of at the convoy's last execution, word
  // for word (a success or a failure alike): nothing changed since, so the
  // box at the turn's start does not tell it again.
  bool toldBefore = false;
  // A convoy of production points that arrived: the country that collected
  // them (0 none) and how many.
  int receiverId = 0;
  long long deliveredPP = 0;
};

class cConvoysManager {
 public:
  cConvoysManager() = default;
  ~cConvoysManager();
  cConvoysManager(const cConvoysManager&) = delete;
  cConvoysManager& operator=(const cConvoysManager&) = delete;

  // Sizes the per-country lists (country ID k at element k - 1).
  void setCountryCount(int count);

  // The creating operations answer the new convoy's ID, or -1.
  // A supply convoy of the country between two port cities; its value is the
  // gap between the maximum supply and the destination's supply.
  int addSupplyConvoy(cCity* from, cCity* to, int countryId);
  // A supply convoy of value 0 between the port cities of two sea nodes: the
  // player's new convoy. One the country already has (the same ports and
  // cargo) is refused, with the reason in `why` for the player.
  int addConvoyBetweenNodes(int departureNode, int destinationNode, int countryId, std::wstring* why = nullptr);
  // What addConvoyBetweenNodes refuses: no route (one node at both ends, a
  // node that is none, or no port city at an end) or the same supply convoy
  // again; kNone when it would add the convoy. `from` and `to` (when given)
  // are the port cities found.
  vsk::Refusal newConvoyRefusal(int departureNode, int destinationNode, int countryId, cCity** from = nullptr,
                                cCity** to = nullptr);
  // A convoy of the type and value between the cities of two hexes.
  int addConvoy(int countryId, int type, int value, int fromX, int fromY, int toX, int toY);
  // Removes the country's convoys of the type between the two cities; all
  // four coordinates -1 remove every convoy of the type.
  void removeConvoy(int countryId, int type, int fromX, int fromY, int toX, int toY);
  void removeFirstConvoy(int countryId);
  // Every convoy of the country, of either cargo (a country out of the game).
  void removeAllConvoys(int countryId);
  // The player's edits of a country's list, by convoy ID: a move by `delta`
  // places within the list, and a deletion. False when nothing changed.
  bool moveConvoy(int countryId, int convoyId, int delta);
  bool deleteConvoy(int countryId, int convoyId);
  bool hasConvoyTo(const cCity* city, int countryId) const;

  // The rules a convoy's kind must keep, written once for the player's
  // convoys manager and the execution at the end of impulse.
  // Production points are not shipped between two cities of one controller.
  static bool shipsResourcesWithinOneCountry(const cCity& from, const cCity& to);
  // Another convoy of the country (not `except`) with the same ports and
  // cargo, or null.
  const cKonwoj* identicalConvoy(int countryId, const cCity* from, const cCity* to, int type,
                                 const cKonwoj* except = nullptr) const;
  // Why the player may not give the convoy the cargo `type` (already a
  // convoy of the country, production points from a port the country does
  // not hold or within one country); kNone when it may.
  vsk::Refusal cargoRefusal(const cKonwoj& convoy, int type) const;

  // Mark 0x8000 on the port's own hex (the one the player clicks) of the
  // ports a convoy may leave from (held by the country or an ally), or, for
  // the destinations, of the ports other than the excluded node it may sail
  // to. Each gives the number of ports marked.
  int markFriendlyPorts(const cCountry& country);
  int markDestinationPorts(const cCountry& country, int excludedNode);

  // Runs the country's convoys inside the supply calculation, with the city
  // groups of its side and the supply sources of the side's units; the
  // results replace the country's result list.
  void executeConvoys(int countryId, const std::vector<sTopographyGroup>& groups,
                      const std::vector<sSupplySource>& sources);
  void executeConvoy(cKonwoj& convoy, sConvoyResult& result, const std::vector<sTopographyGroup>& groups,
                     const std::vector<sSupplySource>& sources);

  // Reads "convoys.csv" through the path format (one "%s" for the file
  // name). A missing file or a record naming an unknown country, sea node or
  // a node without a port city is a fatal data error.
  void loadConvoys(const std::wstring& pathFormat);
  // The same over the file's bytes (tests, tools).
  void parseConvoys(std::string_view text);
  // The bytes of "convoys.csv" for every country's list.
  std::string convoysCsvText() const;

  const std::vector<cKonwoj*>& getConvoys(int countryId) const;
  const std::vector<sConvoyResult>& getResults(int countryId) const;

 private:
  // The list of a country ID, or null (logged) outside 1..number of countries.
  std::vector<cKonwoj*>* listOf(int countryId, const char* operation);
  int append(cKonwoj* convoy);
  void clearAll();

  // Whether a report of the convoy adds nothing to the last one the country
  // holds for the same convoy (a failure unchanged since); remembers the
  // text when it is new.
  bool repeatsLastReport(int countryId, const std::wstring& text);

  std::vector<std::vector<cKonwoj*>> convoys_;
  std::vector<std::vector<sConvoyResult>> results_;
  // The last report text of each convoy (country and the report's first
  // line), read from the game's reports at the first execution after a load.
  std::unordered_map<std::wstring, std::wstring> lastReports_;
  bool lastReportsRead_ = false;
};
