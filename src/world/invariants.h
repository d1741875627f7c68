#pragma once
// The world's invariants: what every accepted scenario or saved game holds,
// whatever its files said. A reader refuses or clamps what would break one;
// this check proves it after a load (and the damaged-input tests run it after
// every load they accept), so "accepted" always means "consistent".
#include <string>
#include <vector>

class cCity;
class cCommander;
class cCountry;
class cMap;
class cRelations;
class cSeaGraph;

// The parts of a world to check; a null part is not checked.
struct sWorldView {
  const cMap* map = nullptr;
  const std::vector<cCountry*>* countries = nullptr;
  const cRelations* relations = nullptr;
  const std::vector<cCity*>* cities = nullptr;
  const std::vector<cCommander*>* commanders = nullptr;
  const cSeaGraph* seaGraph = nullptr;
};

namespace vsk {

// Appends one line per broken rule, naming the file the value came from, the
// record (hex, line or ID), the field, the value and the allowed range.
// Returns true when nothing is broken.
bool checkWorldInvariants(const sWorldView& world, std::vector<std::wstring>& problems);

}  // namespace vsk
