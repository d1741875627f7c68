#include "world/world_host.h"

#include <atomic>

#include "world/city.h"
#include "world/country/country.h"

namespace {
std::atomic<cWorldHost*> gHost{nullptr};
}

cWorldHost* worldHost() { return gHost.load(std::memory_order_acquire); }
void setWorldHost(cWorldHost* host) { gHost.store(host, std::memory_order_release); }

cMap* currentMap() {
  cWorldHost* h = worldHost();
  return h ? h->getMap() : nullptr;
}

int countryCount() {
  cWorldHost* h = worldHost();
  return h ? static_cast<int>(h->getCountries().size()) : 0;
}

cCountry* countryById(int id) {
  cWorldHost* h = worldHost();
  if (!h || id < 1) return nullptr;
  auto& v = h->getCountries();
  return id <= static_cast<int>(v.size()) ? v[static_cast<std::size_t>(id - 1)] : nullptr;
}

void cWorldHost::clearCityMarks() {
  if (std::vector<cCity*>* cities = getCities())
    for (cCity* c : *cities) c->searchMark = 0;
}
