/*
 * Keeps the installed host in one atomic pointer and answers map and country lookups through it,
 * with null or zero when there is none.
 */
#include "world/world_host.h"

#include <atomic>

#include "world/city.h"
#include "world/country/country.h"

namespace {
std::atomic<cWorldHost*> gHost{nullptr};
}

cWorldHost* worldHost() { return gHost.load(std::memory_order_acquire); }
// Pairs with the acquire load: a thread that sees the new pointer also sees what was written to
// the host before this call.
void setWorldHost(cWorldHost* host) { gHost.store(host, std::memory_order_release); }

cMap* currentMap() {
  cWorldHost* h = worldHost();
  if (!h) return nullptr;
  // The map pointer is read through keptMap_ at each call, so a map swapped by the host is seen at
  // once.
  return h->keptMap_ ? *h->keptMap_ : h->getMap();
}

int countryCount() {
  cWorldHost* h = worldHost();
  if (!h) return 0;
  return static_cast<int>((h->keptCountries_ ? *h->keptCountries_ : h->getCountries()).size());
}

cCountry* countryById(int id) {
  cWorldHost* h = worldHost();
  if (!h || id < 1) return nullptr;
  const std::vector<cCountry*>& v = h->keptCountries_ ? *h->keptCountries_ : h->getCountries();
  // With 3 countries, ID 3 reads element 2 and ID 4 gives null.
  return id <= static_cast<int>(v.size()) ? v[static_cast<std::size_t>(id - 1)] : nullptr;
}

void cWorldHost::clearCityMarks() {
  if (std::vector<cCity*>* cities = getCities())
    for (cCity* c : *cities) c->searchMark = 0;
}
