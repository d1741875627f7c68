#include "units/convoy.h"

#include <algorithm>
#include <limits>

#include "game/gra.h"
#include "world/city.h"
#include "world/supply.h"
#include "world/world_host.h"

cConvoysManager::~cConvoysManager() {
  for (auto& list : convoys_)
    for (cKonwoj* c : list) delete c;
}

void cConvoysManager::setCountryCount(int count) {
  if (count < 0) count = 0;
  while (static_cast<int>(convoys_.size()) > count) {
    for (cKonwoj* c : convoys_.back()) delete c;
    convoys_.pop_back();
  }
  convoys_.resize(static_cast<std::size_t>(count));
}

void cConvoysManager::addSupplyConvoy(cCity* from, cCity* to, int countryId) {
  if (!from || !to || !from->isPort() || !to->isPort() || countryId < 1) return;
  if (countryId > static_cast<int>(convoys_.size())) setCountryCount(std::max(countryId, countryCount()));
  auto* convoy = new cKonwoj();
  convoy->id = gGra ? ++gGra->convoyIdCounter : -1;
  convoy->type = cKonwoj::kSupply;
  convoy->countryId = countryId;
  convoy->from = from;
  convoy->to = to;
  const int maximum = gGra ? gGra->maximumSupplyOf(countryId) : 0;
  const auto index = static_cast<std::size_t>(countryId - 1);
  const int current = index < to->supplyByCountry.size() ? to->supplyByCountry[index] : 0;
  // Rule and supply come from files: the gap is worked out wide.
  convoy->value = static_cast<int>(
      std::clamp(static_cast<long long>(maximum) - current, 0LL, static_cast<long long>(std::numeric_limits<int>::max())));
  convoys_[index].push_back(convoy);
}

bool cConvoysManager::hasConvoyTo(const cCity* city, int countryId) const {
  if (countryId < 1 || countryId > static_cast<int>(convoys_.size())) return false;
  const auto& list = convoys_[static_cast<std::size_t>(countryId - 1)];
  return std::any_of(list.begin(), list.end(),
                     [&](const cKonwoj* c) { return c->countryId == countryId && c->to == city; });
}

void cConvoysManager::removeFirstConvoy(int countryId) {
  if (countryId < 1 || countryId > static_cast<int>(convoys_.size())) return;
  auto& list = convoys_[static_cast<std::size_t>(countryId - 1)];
  auto it = std::find_if(list.begin(), list.end(), [&](const cKonwoj* c) { return c->countryId == countryId; });
  if (it == list.end()) return;
  delete *it;
  list.erase(it);
}

const std::vector<cKonwoj*>& cConvoysManager::getConvoys(int countryId) const {
  static const std::vector<cKonwoj*> kNone;
  if (countryId < 1 || countryId > static_cast<int>(convoys_.size())) return kNone;
  return convoys_[static_cast<std::size_t>(countryId - 1)];
}

void cConvoysManager::executeConvoys(int /*countryId*/, const std::vector<sTopographyGroup>& /*groups*/,
                                     const std::vector<sSupplySource>& /*sources*/) {}

const std::vector<sConvoyResult>& cConvoysManager::getConvoyResults(int /*countryId*/) const {
  static const std::vector<sConvoyResult> kNone;
  return kNone;
}
