#pragma once
// Convoys between ports and the per-country convoy lists.
#include <string>
#include <vector>

class cCity;
struct sTopographyGroup;
struct sSupplySource;

// One convoy: supplies (type 0) or production points (type 1) from one port
// city to another.
class cKonwoj {
 public:
  enum Type : int { kSupply = 0, kProductionPoints = 1 };

  int id = -1;
  int type = kSupply;
  int countryId = 0;
  cCity* from = nullptr;
  cCity* to = nullptr;
  int value = 0;
};

// The outcome of one convoy execution.
struct sConvoyResult {
  int countryId = 0;
  int carried = 0;
  int lost = 0;
  std::wstring details;
};

class cConvoysManager {
 public:
  cConvoysManager() = default;
  ~cConvoysManager();
  cConvoysManager(const cConvoysManager&) = delete;
  cConvoysManager& operator=(const cConvoysManager&) = delete;

  // Sizes the per-country lists (country ID k at element k - 1).
  void setCountryCount(int count);

  // A supply convoy of the country between two port cities (nothing when
  // either is not a port).
  void addSupplyConvoy(cCity* from, cCity* to, int countryId);
  bool hasConvoyTo(const cCity* city, int countryId) const;
  void removeFirstConvoy(int countryId);

  const std::vector<cKonwoj*>& getConvoys(int countryId) const;
  // The results of the country's last convoy execution. Empty (the least)
  // until convoy execution comes.
  const std::vector<sConvoyResult>& getConvoyResults(int countryId) const;

  // Runs the country's convoys inside the supply calculation, with the city
  // groups of its side and the supply sources of the side's units. Does the
  // least (nothing) until convoy execution comes.
  void executeConvoys(int countryId, const std::vector<sTopographyGroup>& groups,
                      const std::vector<sSupplySource>& sources);

 private:
  std::vector<std::vector<cKonwoj*>> convoys_;
};
