// Fronts: the chains of own, allied and enemy cities of the cities graph
// that border each other, their strengths and states; the two front-mending
// steps and the strategic move of the computer player; the front queries
// the other steps read.
#include <algorithm>
#include <array>
#include <bit>
#include <charconv>
#include <climits>
#include <cmath>
#include <cstdint>
#include <limits>
#include <set>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "ai/country_ai.h"
#include "core/delays.h"
#include "core/fatal.h"
#include "core/format.h"
#include "core/numbers.h"
#include "world/hex_geometry.h"
#include "game/actions.h"
#include "game/gra.h"
#include "platform/presentation.h"
#include "units/unit_cast.h"
#include "world/city.h"
#include "world/city_graph.h"
#include "world/country/country.h"
#include "world/map.h"
#include "world/strategic_moves.h"
#include "world/world_host.h"

namespace {

int frontDelayMs(int which) { return vsk::truncateToInt(static_cast<double>(getDelay(which))); }

float landValueOf(cUnit* u) { return asLandOrAir(u)->getEffectiveStrengthValue(); }

int airStrengthOf(cUnit* u) { return asLandOrAir(u)->getStrength(); }

// An ID of zero or below is no country, so an uncontrolled city is never a friend; neither is
// anything when country is null. The country counts as its own friend, which lets callers treat
// own and allied cities alike.
bool isFriendOf(const cCountry* country, int id) {
  return country && id > 0 && (id == country->id || country->isAlliedWith(id));
}

// Units of this type are left out of the air counts and air sums in computeNodeStrengths, for own,
// allied and enemy units alike.
constexpr int kStrategicBomberType = 22;

}  // namespace

bool cCountryAI::isFriendly(int countryId) const { return isFriendOf(country, countryId); }

// ---------------------------------------------------------------------------
// sFront

sCityGraphNode* sFront::getStrongestNode() const {
  // The strict comparison keeps the first of several equal nodes, and getWeakestNode does the
  // same. When the nodes are all equally strong both return the same node, which patchFronts takes
  // as nothing to mend. An empty front gives null.
  sCityGraphNode* best = nullptr;
  for (sCityGraphNode* n : nodes)
    if (!best || n->ownAndAlliedLandStrength > best->ownAndAlliedLandStrength) best = n;
  return best;
}

sCityGraphNode* sFront::getWeakestNode() const {
  sCityGraphNode* best = nullptr;
  for (sCityGraphNode* n : nodes)
    if (!best || n->ownAndAlliedLandStrength < best->ownAndAlliedLandStrength) best = n;
  return best;
}

// Cities of the country's allies are collected too, not just its own. An unknown country ID has no
// friends, so the list comes back empty.
std::vector<cCity*> sFront::collectCitiesOf(int countryId) const {
  std::vector<cCity*> out;
  const cCountry* c = countryById(countryId);
  for (sCityGraphNode* n : nodes)
    if (n->city && isFriendOf(c, n->city->getControllerId())) out.push_back(n->city);
  return out;
}

bool sFront::isLoneCityFront(int countryId) const {
  if (collectCitiesOf(countryId).size() != 1 || nodes.empty()) return false;
  // buildFronts puts a friendly city first in each front. For the country whose fronts these are,
  // the first node is therefore the one friendly city counted above, as long as no city has
  // changed hands since.
  const cCity* first = nodes.front()->city;
  return first && first->allLandNeighboursOccupied();
}

void sFront::print() const {
  vsk::logFormat("FRONT: %s", name);
  vsk::logFormat("Jedn lotn: Nasze=%i Wlasne=%i Wrogie=%i", ownAndAlliedAirCount, ownAirCount, enemyAirCount);
  vsk::logFormat("Sila lotn: Nasza=%i Wlasna=%i Wroga=%i", ownAndAlliedAirStrength, ownAirStrength, enemyAirStrength);
  vsk::logFormat(L"Si\u0142a l\u0105dowa: Nasza=%.2f Wlasna=%.2f Wroga=%.2f",
                 static_cast<double>(ownAndAlliedLandStrength), static_cast<double>(ownLandStrength),
                 static_cast<double>(enemyLandStrength));
  vsk::logFormat("Stan frontu = %i", state);
  vsk::logLine(L"MIASTA FRONTOWE:");
  for (const sCityGraphNode* n : nodes)
    vsk::logFormat("|- %s", n->city ? std::wstring_view(n->city->name) : std::wstring_view());
  vsk::logLine(L"-");
}

void sFront::printShort() const {
  const std::wstring_view first =
      nodes.empty() || !nodes.front()->city ? std::wstring_view() : std::wstring_view(nodes.front()->city->name);
  vsk::logFormat("Front (%s), miasta: %i, Przewaga=%.2f", first, static_cast<int>(nodes.size()),
                 static_cast<double>(ratio));
}

// ---------------------------------------------------------------------------
// Node strengths, fronts and states

// The log lines of the node strengths, one per unit of the six lists (own,
// allied, enemy; land, air), each kept with the strength added and the
// node's sum it was formatted from: a unit's line whose figures, unit name
// and city name (read in the kept text itself) are all the same again is
// written from its kept text, the same characters formatting would give.
// When only the node's sum differs (a unit before it in the node changed),
// the sum alone, at the line's end, is formatted again.
// The step runs several times a turn over units that mostly stand still.
class cNodeStrengthLines {
  // "%5.2f" of a strength. A float times 100 is exact in a double, so the
  // hundredths of a positive value below 2^53 round to nearest without
  // doubt and are written straight; a value halfway between two hundredths
  // (ties go to even), zero, a negative value, NaN, an infinity or a larger
  // value goes through std::to_chars (which rounds as the formatter does)
  // or, for what that does not write as digits, the formatter.
  static void appendFixed2(std::wstring& text, float strength) {
    const double hundredths = static_cast<double>(strength) * 100.0;
    if (strength > 0.0f && hundredths < 9.0e15) {
      // Worked through: 3.14159 gives 314.159, so whole is 314 and rest about 0.159. The number
      // written is 314, split into "3", "1" and "4" around the point; "3.14" has four characters
      // and gets one space in front to reach the width of five.
      double whole = std::floor(hundredths);
      const double rest = hundredths - whole;
      // A tie such as 0.125 gives exactly 12.5 hundredths. It is left to std::to_chars below,
      // which writes 0.12.
      if (rest != 0.5) {
        // Rounding on the hundredths before splitting them carries into the whole part: 0.999
        // gives 99.9, then 100, written as "1.00".
        if (rest > 0.5) whole += 1.0;
        const auto n = static_cast<std::uint64_t>(whole);
        char digits[24];
        // The three characters held back from std::to_chars are for the point and the two decimals
        // appended after it.
        char* end = std::to_chars(digits, digits + sizeof digits - 3, n / 100).ptr;
        *end++ = '.';
        *end++ = static_cast<char>('0' + n % 100 / 10);
        *end++ = static_cast<char>('0' + n % 10);
        for (auto k = end - digits; k < 5; ++k) text.push_back(L' ');
        for (const char* c = digits; c != end; ++c) text.push_back(static_cast<wchar_t>(*c));
        return;
      }
    }
    const auto value = static_cast<double>(strength);
    // The longest text is that of the largest negative float: a sign, 39 digits, the point and two
    // decimals, 43 characters in all.
    char digits[48];
    const auto [end, ec] = std::to_chars(digits, digits + sizeof digits, value, std::chars_format::fixed, 2);
    if (!std::isfinite(value) || value == 0.0 || ec != std::errc()) {
      const vsk::FormatArg args[] = {value, vsk::FormatArg()};
      vsk::formatArgsTo(text, std::string_view("%5.2f"), args, 1);
      return;
    }
    for (auto n = end - digits; n < 5; ++n) text.push_back(L' ');
    for (const char* c = digits; c != end; ++c) text.push_back(static_cast<wchar_t>(*c));
  }
  // "<who> <unit> Wezel <city><what>", in place of the line's old text.
  static void headOf(std::wstring& text, std::string_view who, std::wstring_view name, std::wstring_view city,
                     std::wstring_view what) {
    text.clear();
    // Each byte becomes exactly one wide character. write() relies on this when it takes
    // who.size() + 1 as the place where the unit's name starts.
    for (const char c : who) text.push_back(static_cast<wchar_t>(static_cast<unsigned char>(c)));
    text += L' ';
    text += name;
    text += L" Wezel ";
    text += city;
    text += what;
  }

 public:
  static constexpr int kLists = 6;
  // Forgets a list's kept lines once they outgrow its units (units are
  // destroyed and their memory used again).
  void trim(int list, std::size_t units) {
    sTable& t = tables_[static_cast<std::size_t>(list)];
    // With 50 units a table may hold up to 164 entries before it is replaced by an empty one.
    // Dropping it loses no information: the next line of each unit finds an empty text and is
    // formatted in full.
    if (t.used > 2 * units + 64) t = sTable{};
  }
  void land(int list, std::string_view who, const cUnit* u, std::wstring_view city, float added, float sum) {
    // The two floats are compared as bit patterns, so a kept text is used again just for the
    // identical value: a NaN matches itself, while 0 and -0 count as different. The lambdas
    // capture by reference, which holds because write() calls them before it returns.
    write(
        list, who, u, city, std::bit_cast<std::uint32_t>(added), std::bit_cast<std::uint32_t>(sum),
        [&](std::wstring& text) {
          headOf(text, who, u->name, city, L". Dod.sile ");
          appendFixed2(text, added);
          text += L". Silawezla=";
        },
        [&](std::wstring& text) { appendFixed2(text, sum); });
  }
  void air(int list, std::string_view who, const cUnit* u, std::wstring_view city, int added, int sum) {
    write(
        list, who, u, city, static_cast<std::uint32_t>(added), static_cast<std::uint32_t>(sum),
        [&](std::wstring& text) {
          headOf(text, who, u->name, city, L". Dod.PS ");
          vsk::appendDecimal(text, added);
          text += L". Silawezla=";
        },
        [&](std::wstring& text) { vsk::appendDecimal(text, sum); });
  }

 private:
  // "<who> <unit> Wezel <city>. ...": where the names stand in a line.
  static constexpr std::size_t kBetweenNames = 7;  // " Wezel "
  // A null unit marks a free slot. The pointer serves as a key and is never followed, so a slot
  // may outlive its unit. If a new unit gets the same address it takes over the slot, and the
  // comparisons in write() decide whether the old text still fits.
  struct sSlot {
    const cUnit* unit = nullptr;
    // For the land lists these are the bits of floats, for the air lists the bits of ints. They
    // are tested for equality and not used as numbers.
    std::uint32_t added = 0, sum = 0;
    std::size_t nameLength = 0, cityLength = 0;
    std::size_t sumAt = 0;  // where the sum's text starts
    std::wstring text;
  };
  // Open addressing by the unit's address, at most half full.
  struct sTable {
    std::vector<sSlot> slots;
    std::size_t used = 0;
  };
  static std::size_t hashOf(const cUnit* u, std::size_t mask) {
    // The multiplication binds tighter than the shift by 32, so the index comes from the upper
    // half of the product. The mask is the table size less one and works as a modulus because
    // slotOf keeps the size a power of two.
    return static_cast<std::size_t>((reinterpret_cast<std::uintptr_t>(u) >> 4) * 0x9E3779B97F4A7C15ULL >> 32) & mask;
  }
  static sSlot& slotOf(sTable& t, const cUnit* u) {
    // An empty table gets 64 slots on first use, and later sizes double, so they stay powers of
    // two. With 32 units in 64 slots the next call grows the table to 128, even when it asks for a
    // unit already there. Growth moves the slots, so a returned reference must not be kept across
    // another call on the same table.
    if (2 * (t.used + 1) > t.slots.size()) {
      std::vector<sSlot> old = std::move(t.slots);
      t.slots = std::vector<sSlot>(std::max<std::size_t>(64, 2 * old.size()));
      for (sSlot& o : old)
        if (o.unit) {
          // A slot's place depends on the table size, so each kept entry is hashed again with the
          // new mask and moved along to the next free slot.
          std::size_t i = hashOf(o.unit, t.slots.size() - 1);
          while (t.slots[i].unit) i = (i + 1) & (t.slots.size() - 1);
          t.slots[i] = std::move(o);
        }
    }
    const std::size_t mask = t.slots.size() - 1;
    std::size_t i = hashOf(u, mask);
    while (t.slots[i].unit && t.slots[i].unit != u) i = (i + 1) & mask;
    if (!t.slots[i].unit) {
      t.slots[i].unit = u;
      ++t.used;
    }
    // A slot just taken has an empty text, which write() reads as a line still to be formatted.
    return t.slots[i];
  }
  template <class Head, class Sum>
  void write(int list, std::string_view who, const cUnit* u, std::wstring_view city, std::uint32_t added,
             std::uint32_t sum, const Head& head, const Sum& appendSum) {
    // Three outcomes follow: the whole line is formatted, just its sum is replaced, or the kept
    // text goes out unchanged. The line is logged in each case.
    sSlot& k = slotOf(tables_[static_cast<std::size_t>(list)], u);
    const std::wstring_view name = u->name;
    const std::size_t nameAt = who.size() + 1;
    // With "Wlasna" as who and a unit name of four characters, the name starts at 7 and the city
    // at 7 + 4 + 7 = 18.
    const std::size_t cityAt = nameAt + name.size() + kBetweenNames;
    // This view looks into the kept text itself and is stale once head() or resize() below changes
    // that text. It must not be read after the comparison.
    const std::wstring_view text = k.text;
    // The kept text is long enough to hold both names where they stand.
    using traits = std::char_traits<wchar_t>;
    // The word in who is not compared, because each list has its own table and is always written
    // with the same word. The length checks come before the two text comparisons and keep these
    // inside the kept text.
    const bool sameHead = !text.empty() && k.added == added && k.nameLength == name.size() &&
                          k.cityLength == city.size() && text.size() >= cityAt + city.size() &&
                          traits::compare(text.data() + nameAt, name.data(), name.size()) == 0 &&
                          traits::compare(text.data() + cityAt, city.data(), city.size()) == 0;
    if (!sameHead) {
      k.added = added;
      k.nameLength = name.size();
      k.cityLength = city.size();
      head(k.text);
      // The position is taken between head() and appendSum(), so it marks the end of the part that
      // stays when the sum alone changes.
      k.sumAt = k.text.size();
      k.sum = sum;
      appendSum(k.text);
    } else if (k.sum != sum) {
      k.sum = sum;
      // Cutting at sumAt removes the old sum whatever its length, so going from 12.50 to 100.25
      // leaves no stray characters.
      k.text.resize(k.sumAt);
      appendSum(k.text);
    }
    vsk::logLine(k.text);
  }
  // Entries 0 to 2 belong to the own, allied and enemy land units, 3 to 5 to the air units in the
  // same order. The list numbers passed in computeNodeStrengths must agree with this.
  sTable tables_[kLists];
};

void cCountryAI::computeNodeStrengths() {
  cCityGraph& graph = game_.cityGraph;
  // The loops below add to the nodes' figures, so without this reset a repeated call would count
  // the units again. patchFronts and savePoorlyDefendedFronts both call this method repeatedly.
  graph.resetNodeScores();
  const cTemp& temp = game_.temp;
  // The node of the city whose area holds the unit's hex; null outside
  // every area.
  const auto nodeOf = [&](const cUnit* u) -> sCityGraphNode* {
    if (u->hexX < 0 || u->hexY < 0 || u->hexX >= temp.mapWidth || u->hexY >= temp.mapHeight) return nullptr;
    // Cells are stored row by row: on a map 100 hexes wide, hex (5, 2) is cell 205. The size check
    // that follows covers a nearestCity table shorter than the map.
    const auto cell = static_cast<std::size_t>(u->hexY) * static_cast<std::size_t>(temp.mapWidth) +
                      static_cast<std::size_t>(u->hexX);
    if (cell >= temp.nearestCity.size() || !temp.nearestCity[cell]) return nullptr;
    const int index = graph.nodeOf(temp.nearestCity[cell]);
    if (index < 0 || index >= static_cast<int>(graph.nodes().size())) return nullptr;
    return &graph.nodes()[static_cast<std::size_t>(index)];
  };
  const auto cityName = [](const sCityGraphNode* n) {
    return n->city ? std::wstring_view(n->city->name) : std::wstring_view();
  };
  // A line per unit and node: written only to a log that keeps it, from
  // the kept lines.
  const bool logged = vsk::logKeepsLines();
  if (logged && !nodeStrengthLines_) nodeStrengthLines_ = std::make_shared<cNodeStrengthLines>();
  // With no log that keeps lines, this is null and the line helpers do nothing; the strengths are
  // summed either way. The object is a member, so the texts survive from one call to the next.
  cNodeStrengthLines* const lines = logged ? nodeStrengthLines_.get() : nullptr;
  if (lines) {
    // The order here must match the list numbers given to landLine and airLine below, or a table
    // would be trimmed by the size of another list.
    const std::list<cUnit*>* lists[cNodeStrengthLines::kLists] = {&ownLandUnits, &alliedLandUnits, &enemyLandUnits,
                                                                  &ownAirUnits,  &alliedAirUnits,  &enemyAirUnits};
    for (int k = 0; k < cNodeStrengthLines::kLists; ++k) lines->trim(k, lists[k]->size());
  }
  const auto landLine = [&](int list, std::string_view who, const cUnit* u, const sCityGraphNode* n, float added,
                            float sum) {
    if (lines) lines->land(list, who, u, cityName(n), added, sum);
  };
  const auto airLine = [&](int list, std::string_view who, const cUnit* u, const sCityGraphNode* n, int added,
                           int sum) {
    if (lines) lines->air(list, who, u, cityName(n), added, sum);
  };

  for (cUnit* u : ownLandUnits) {
    sCityGraphNode* n = nodeOf(u);
    if (!n) {
      vsk::logFormat(L"Wlasna %s nie ma po\u0142\u0105czenia z zadnym miastem", u->name);
      continue;
    }
    const float v = landValueOf(u);
    n->ownLandStrength += v;
    // Own strength goes into both sums, so ownAndAlliedLandStrength is the total of the friendly
    // side and not the allies' share. An allied unit adds to that total alone.
    n->ownAndAlliedLandStrength += v;
    n->ownUnitCount += 1;
    landLine(0, "Wlasna", u, n, v, n->ownLandStrength);
  }
  for (cUnit* u : alliedLandUnits) {
    sCityGraphNode* n = nodeOf(u);
    if (!n) continue;
    const float v = landValueOf(u);
    n->ownAndAlliedLandStrength += v;
    // The sum logged for an ally is the joint one. It already contains the own units of the node,
    // because their loop ran first.
    landLine(1, "Nasza", u, n, v, n->ownAndAlliedLandStrength);
  }
  for (cUnit* u : enemyLandUnits) {
    // The threats are cleared before the node is looked up, so an enemy outside every city's area
    // also starts with an empty list.
    asLandOrAir(u)->threats.clear();
    sCityGraphNode* n = nodeOf(u);
    if (!n) continue;
    const float v = landValueOf(u);
    n->enemyLandStrength += v;
    landLine(2, "Wroga", u, n, v, n->enemyLandStrength);
  }
  vsk::logLine(L"==Lotnicze:");
  for (cUnit* u : ownAirUnits) {
    if (u->type == kStrategicBomberType) continue;
    sCityGraphNode* n = nodeOf(u);
    if (!n) continue;
    const int v = airStrengthOf(u);
    n->ownAndAlliedAirCount += 1;
    n->ownAirCount += 1;
    // This count covers own land and own air units together, unlike ownAirCount.
    n->ownUnitCount += 1;
    n->ownAndAlliedAirStrength += v;
    n->ownAirStrength += v;
    airLine(3, "Wlasna", u, n, v, n->ownAirStrength);
  }
  for (cUnit* u : alliedAirUnits) {
    if (u->type == kStrategicBomberType) continue;
    sCityGraphNode* n = nodeOf(u);
    if (!n) continue;
    const int v = airStrengthOf(u);
    n->ownAndAlliedAirCount += 1;
    n->ownAndAlliedAirStrength += v;
    airLine(4, "Nasza", u, n, v, n->ownAndAlliedAirStrength);
  }
  for (cUnit* u : enemyAirUnits) {
    // This stands before the type test, so the strategic bombers, which add nothing to the sums,
    // lose their old threats as well.
    asLandOrAir(u)->threats.clear();
    if (u->type == kStrategicBomberType) continue;
    sCityGraphNode* n = nodeOf(u);
    if (!n) continue;
    const int v = airStrengthOf(u);
    n->enemyAirCount += 1;
    n->enemyAirStrength += v;
    airLine(5, "Wroga", u, n, v, n->enemyAirStrength);
  }
}

// Each front grows from a friendly city with an enemy land neighbour, by a breadth-first search
// along land edges. The search sets the nodes' visited marks but does not clear them, so they must
// be clear when this method starts; otherwise cities would be missing from the fronts.
void cCountryAI::buildFronts() {
  // Clearing comes before the check for a country, so without one the list ends up empty and not
  // stale.
  fronts.clear();
  if (!country) return;
  const int id = country->id;
  auto& nodes = game_.cityGraph.nodes();
  // Each node's controller and whether that is a friend, read once: the
  // search asks for them at every edge. Whether a controller is a friend is
  // asked once for each controller.
  frontNodeSides_.resize(nodes.size());
  std::array<std::int8_t, 256> friends;
  // -1 stands for not asked yet, 0 for no friend and 1 for a friend. A controller ID outside 0 to
  // 255 has no entry here and is asked about at each of its nodes.
  friends.fill(-1);
  for (std::size_t i = 0; i < nodes.size(); ++i) {
    const int controller = nodes[i].city ? nodes[i].city->getControllerId() : 0;
    bool friendly = false;
    if (controller >= 0 && controller < static_cast<int>(friends.size())) {
      std::int8_t& known = friends[static_cast<std::size_t>(controller)];
      if (known < 0) known = isFriendly(controller) ? 1 : 0;
      friendly = known == 1;
    } else {
      friendly = isFriendly(controller);
    }
    frontNodeSides_[i] = {controller, friendly};
  }
  // Zero means a node without a controller or city. It is at war with nobody, and the relations
  // are not asked about it.
  const auto atWar = [&](int a, int b) { return a > 0 && b > 0 && game_.relations.isAtWar(a, b); };
  // The index is the distance from the start of the node array, so the reference must be to an
  // element of that array and not to a copy.
  const auto indexOf = [&](const sCityGraphNode& n) { return static_cast<std::size_t>(&n - nodes.data()); };
  const auto valid = [&](int index) { return index >= 0 && index < static_cast<int>(nodes.size()); };
  for (sCityGraphNode& start : nodes) {
    if (start.visited || !frontNodeSides_[indexOf(start)].second) continue;
    for (const sCityGraphEdge& edge : start.edges) {
      if (edge.type != sCityGraphEdge::kLand || !valid(edge.target)) continue;
      sCityGraphNode* enemy = &nodes[static_cast<std::size_t>(edge.target)];
      if (enemy->visited || !atWar(id, frontNodeSides_[static_cast<std::size_t>(edge.target)].first)) continue;
      start.visited = 1;
      sFront front;
      front.name = vsk::format("Front miasta %s", start.city ? start.city->name : std::wstring()).substr(0, 100);
      front.nodes.push_back(&start);
      // The loop appends to front.nodes while walking it, and the nodes added are visited in turn.
      // The container must keep its iterators valid on push_back, as a linked list does.
      for (auto it = front.nodes.begin(); it != front.nodes.end(); ++it) {
        const sCityGraphNode& d = **it;
        const auto [cd, friendD] = frontNodeSides_[indexOf(d)];
        for (const sCityGraphEdge& e : d.edges) {
          if (e.type != sCityGraphEdge::kLand || !valid(e.target)) continue;
          sCityGraphNode* h = &nodes[static_cast<std::size_t>(e.target)];
          if (h->visited) continue;
          const auto [ch, friendH] = frontNodeSides_[static_cast<std::size_t>(e.target)];
          // An edge is followed between two cities whose controllers are at war, with a friend on
          // at least one side. Two own neighbours therefore join one front through a shared enemy:
          // from own A to enemy X, then from X to own B. If they share no enemy, directly or
          // through such a chain, they belong to separate fronts.
          if (!atWar(cd, ch) || !(friendD || friendH)) continue;
          h->visited = 1;
          front.nodes.push_back(h);
        }
      }
      fronts.push_back(std::move(front));
    }
  }
  vsk::logFormat("Kraj ID = %d (%s) zaktualizowal liste frontow do liczby %d", id, countryName(),
                 static_cast<int>(fronts.size()));
}

// This reads the node figures of computeNodeStrengths and the fronts of buildFronts, so both must
// have run first. The sums are set anew and not carried over from an earlier call.
void cCountryAI::updateFrontStates() {
  for (sFront& f : fronts) {
    f.ownAndAlliedLandStrength = f.ownLandStrength = f.enemyLandStrength = 0;
    f.ownAndAlliedAirCount = f.ownAirCount = f.enemyAirCount = 0;
    f.ownAndAlliedAirStrength = f.ownAirStrength = f.enemyAirStrength = 0;
    for (const sCityGraphNode* n : f.nodes) {
      f.ownAndAlliedLandStrength += n->ownAndAlliedLandStrength;
      f.ownLandStrength += n->ownLandStrength;
      f.enemyLandStrength += n->enemyLandStrength;
      f.ownAndAlliedAirCount += n->ownAndAlliedAirCount;
      f.ownAirCount += n->ownAirCount;
      f.enemyAirCount += n->enemyAirCount;
      f.ownAndAlliedAirStrength += n->ownAndAlliedAirStrength;
      f.ownAirStrength += n->ownAirStrength;
      f.enemyAirStrength += n->enemyAirStrength;
    }
    // A front without enemy strength cannot be divided through. It counts as even, ratio 1, when
    // the friendly side has nothing there either, and as overwhelming otherwise; both give state
    // 0.
    if (f.enemyLandStrength == 0.0f)
      f.ratio = f.ownAndAlliedLandStrength == 0.0f ? 1.0f : 99999.0f;
    else
      f.ratio = f.ownAndAlliedLandStrength / f.enemyLandStrength;
    // A higher state is worse for the friendly side: 30 against 100 gives 0.3 and state 2, 50
    // against 100 gives state 1, and 90 against 100 gives state 0.
    f.state = f.ratio < 0.33f ? 2 : f.ratio < 0.8f ? 1 : 0;
  }
  // State 3 means on no front. It is given to every city first and then overwritten for those on a
  // front, enemy cities included; in the opposite order the front states would be lost.
  for (cCity* c : game_.cities) c->frontState = 3;
  for (const sFront& f : fronts)
    for (sCityGraphNode* n : f.nodes)
      if (n->city) n->city->frontState = f.state;
}

// ---------------------------------------------------------------------------
// Front queries

bool cCountryAI::isCityOnFrontWithState(const cCity* city, int state) const {
  for (const sFront& f : fronts)
    if (f.state == state)
      for (const sCityGraphNode* n : f.nodes)
        if (n->city == city) return true;
  return false;
}

bool cCountryAI::isCityOnAnyFront(const cCity* city) const {
  for (const sFront& f : fronts)
    for (const sCityGraphNode* n : f.nodes)
      if (n->city == city) return true;
  return false;
}

bool cCountryAI::getFrontNodeStrength(const cCity* city, int& value) const {
  for (const sFront& f : fronts)
    for (const sCityGraphNode* n : f.nodes)
      if (n->city == city) {
        // Own strength is contained in both terms and so weighs double. With 10.5 own and 5.25
        // allied the sum is 10.5 + 15.75 = 26.25, returned as 26.
        value = static_cast<int>(n->ownLandStrength + n->ownAndAlliedLandStrength);
        return true;
      }
  // A city on no front gives -1 along with false. Callers must test the result, since -1 would
  // otherwise pass for the weakest value.
  value = -1;
  return false;
}

cCity* cCountryAI::findBestFrontCityForUnit(cUnit* unit) {
  const cCity* from = unit ? unit->getCityOnHex() : nullptr;
  // A unit that is not standing on a city's hex has no starting city to count land hops from, so
  // it gets no suggestion.
  if (!from) return nullptr;
  const cStrategicMovesManager* moves = game_.strategicMoves;
  // A front city's neighbour is often another front city: each city's answer
  // is asked of the strategic moves once.
  std::vector<std::pair<const cCity*, bool>> answered;
  const auto reachable = [&](const cCity* c) {
    for (const auto& [city, yes] : answered)
      if (city == c) return yes;
    const bool yes = moves && moves->canMoveStrategically(asLandOrAir(unit), c);
    answered.emplace_back(c, yes);
    return yes;
  };
  const auto& nodes = game_.cityGraph.nodes();
  cCity* best = nullptr;
  int bestHops = INT_MAX, bestDistance = INT_MAX;
  const auto improves = [&](const cCity* c) {
    const int hops = from->getLandHops(*c);
    const int distance = vsk::hexDistance(unit->hexX, unit->hexY, c->x, c->y);
    // Land hops decide first and the distance in hexes breaks ties. On a complete tie the city
    // found earlier stays.
    return hops < bestHops || (hops == bestHops && distance < bestDistance);
  };
  const auto consider = [&](cCity* c) {
    if (!improves(c)) return;
    best = c;
    bestHops = from->getLandHops(*c);
    bestDistance = vsk::hexDistance(unit->hexX, unit->hexY, c->x, c->y);
  };
  for (const sFront& f : fronts)
    for (const sCityGraphNode* n : f.nodes) {
      // The strategic move is asked about only for a city nearer than the best so far.
      if (!n->city || !isFriendly(n->city->getControllerId()) || !improves(n->city)) continue;
      if (reachable(n->city)) {
        consider(n->city);
        continue;
      }
      // A front city the unit cannot reach by strategic move still qualifies when a friendly land
      // neighbour can be reached. The answer is then the front city itself, not the neighbour, so
      // the caller may get a city that takes a further move.
      for (const sCityGraphEdge& e : n->edges) {
        if (e.type != sCityGraphEdge::kLand || e.target < 0 || e.target >= static_cast<int>(nodes.size())) continue;
        const cCity* neighbour = nodes[static_cast<std::size_t>(e.target)].city;
        if (neighbour && isFriendly(neighbour->getControllerId()) && reachable(neighbour)) {
          consider(n->city);
          break;
        }
      }
    }
  return best;
}

// The running best is kept as a whole number: a later city replaces it when
// its points exceed that number. Both start below every value, so a list of
// cities without points gives its first.
cCity* cCountryAI::pickCityOnWeakestFront(const std::vector<cCity*>& cities) const {
  cCity* best = nullptr;
  int weakest = INT_MAX;
  for (cCity* c : cities) {
    int value = 0;
    // A city on a front wins over any city off the fronts, whatever its production. Null entries
    // and cities on no front are passed over here.
    if (c && getFrontNodeStrength(c, value) && value < weakest) {
      weakest = value;
      best = c;
    }
  }
  if (best) return best;
  int richest = INT_MIN;
  for (cCity* c : cities)
    if (c && c->productionPoints > static_cast<float>(richest)) {
      // The fraction is dropped from the kept value: after a city with 7.9 points the mark is 7,
      // so a later city with 7.5 replaces it.
      richest = static_cast<int>(c->productionPoints);
      best = c;
    }
  return best;
}

cCity* cCountryAI::pickRichestCityOffFront(const std::vector<cCity*>& cities) const {
  cCity* best = nullptr;
  int richest = INT_MIN;
  for (cCity* c : cities)
    if (c && !isCityOnAnyFront(c) && c->productionPoints > static_cast<float>(richest)) {
      richest = static_cast<int>(c->productionPoints);
      best = c;
    }
  if (best) return best;
  // This pass over the whole list runs just when no city off the fronts was found. Nothing has
  // raised richest by then, so it still holds its starting value and needs no reset.
  for (cCity* c : cities)
    if (c && c->productionPoints > static_cast<float>(richest)) {
      richest = static_cast<int>(c->productionPoints);
      best = c;
    }
  return best;
}

// ---------------------------------------------------------------------------
// Strategic moves and front mending

bool cCountryAI::moveUnitStrategically(cUnit* unit, cCity* city, int x, int y) {
  auto* mover = dynamic_cast<cJednostka*>(unit);
  if (!mover) return false;
  // The test runs before anything is shown, so a refused move costs no map scrolling and no pause.
  // The hex (x, y) decides where the unit goes; city only supplies a name for the log and may be
  // null.
  if (const actions::Result test =
          actions::moveStrategically(game_, *mover, x, y, actions::Actor::kComputer, actions::Mode::kTest);
      !test) {
    vsk::logFormat("[AI] %s: %s - no strategic move to (%i, %i): %s", countryName(), unit->name, x, y, test.key());
    return false;
  }
  vsk::logLine(L"[AI] PrzeniesStrategicznieJednostke");
  vsk::logFormat("[AI] %s: %s - strategic move to %s (%i SMP left)", countryName(), unit->name,
                 city ? city->name : std::wstring(), country ? country->strategicMovePoints : 0);
  vsk::Presentation& screen = vsk::presentation();
  // Whether to show the move is settled once, before the unit leaves, so the pauses before, during
  // and after it agree with each other.
  const bool shown = isShown(*unit);
  if (shown) {
    screen.centerMapOnHex(unit->hexX, unit->hexY, true);
    screen.pause(frontDelayMs(kDelayAIMoveBefore));
  }
  actions::moveStrategically(game_, *mover, x, y, actions::Actor::kComputer, actions::Mode::kExecute, [&] {
    if (!shown) return;
    screen.pause(frontDelayMs(kDelayAIMoveBetween));
    screen.centerMapOnHex(x, y, true);
    screen.pause(frontDelayMs(kDelayAIMoveBetween));
  });
  if (shown) screen.pause(frontDelayMs(kDelayAIMoveAfter));
  return true;
}

bool cCountryAI::tryStrategicMoveTowards(cUnit* unit, int x, int y, int minimumHops) {
  if (x == -1 || y == -1 || !unit || !unit->isLand()) return false;
  auto* land = asLand(unit);
  if (land->freezeTime > 0) return false;
  const int hops = land->getHopsToCity(x, y);
  // -1 means that no route was found. The minimum lets a caller leave units alone that are already
  // close: with 1, a unit at zero hops is not moved.
  if (hops == -1 || hops < minimumHops) return false;
  cCity* city = game_.map && game_.map->isInside(x, y) ? game_.map->getHex(x, y)->city : nullptr;
  int toX = -1, toY = -1;
  // The hex to move to is chosen near the city and returned in toX and toY, so it need not be the
  // hex (x, y) that was asked for.
  if (!city || !land->tryStrategicMoveNearCity(city, toX, toY)) return false;
  return moveUnitStrategically(unit, city, toX, toY);
}

void cCountryAI::savePoorlyDefendedFronts() {
  // The search below takes the first unit that can make the move, so this order makes it the
  // strongest one available.
  sortOwnLandUnitsStrongestFirst();
  // Each unit moves at most once a call: with a strategic move that costs
  // nothing a unit could otherwise shuttle between critical cities.
  std::set<const cUnit*> moved;
  // Each pass makes at most one move and then starts over with fresh figures. The loop ends
  // because a pass that repeats it has added a unit to moved, and such units are skipped from then
  // on.
  for (;;) {
    vsk::logFormat("[AI] %ls: Saving poorly defended fronts", countryName());
    // The order of these three calls matters: the states need both the node sums and the fronts,
    // and the choice of units below reads the frontState they set.
    computeNodeStrengths();
    buildFronts();
    updateFrontStates();
    vsk::logLine(L"----------------------------------------");
    for (const sFront& f : fronts) f.print();
    vsk::logLine(L"----------------------------------------");
    if (fronts.empty()) break;
    bool movedOne = false;
    for (sFront& f : fronts) {
      if (f.state != 2) continue;
      // The sort works on a copy, so the front keeps its own order with the friendly starting city
      // first.
      std::vector<sCityGraphNode*> nodes(f.nodes.begin(), f.nodes.end());
      std::stable_sort(nodes.begin(), nodes.end(), lessNodeStrength);
      for (sCityGraphNode* n : nodes) {
        for (cUnit* u : ownLandUnits) {
          if (moved.count(u)) continue;
          const cCity* standing = u->getCityOnHex();
          // Units in a city of a critical front stay, so that one such front is not emptied to
          // fill another. Units outside cities are not drawn on either.
          if (!standing || standing->frontState == 2) continue;
          auto* land = asLand(u);
          if (land->aiOrder == ai_order::kHoldTemporarily) continue;
          int x = -1, y = -1;
          if (!n->city || !land->tryStrategicMoveNearCity(n->city, x, y)) continue;
          if (!moveUnitStrategically(u, n->city, x, y)) continue;
          moved.insert(u);
          movedOne = true;
          break;
        }
        // After a move the sums, fronts and states no longer match the map. All the inner loops
        // are left at once and the next pass works them out again.
        if (movedOne) break;
      }
      if (movedOne) break;
    }
    if (!movedOne) break;
  }
  vsk::logLine(L"Cannot find other units. Ending saving poorly defended front procedure.");
}

void cCountryAI::patchFronts() {
  for (sFront& f : fronts) {
    // Both pointers are into the city graph, whose nodes computeNodeStrengths updates in place.
    // The ratio below therefore follows each move, though the choice of the two nodes stays fixed
    // for this front.
    sCityGraphNode* weak = f.getWeakestNode();
    sCityGraphNode* strong = f.getStrongestNode();
    if (!weak || !strong || weak == strong || !weak->city) continue;
    const float minRatio = country ? country->aiData.MinRatioToPatchFront : 0.0f;
    // A weakest node without strength: any strength beside it is an
    // unbounded advantage.
    const auto ratio = [&] {
      const float w = weak->ownAndAlliedLandStrength, s = strong->ownAndAlliedLandStrength;
      if (w > 0.0f) return s / w;
      return s > 0.0f ? std::numeric_limits<float>::max() : 0.0f;
    };
    if (!(minRatio < ratio())) continue;
    for (cUnit* u : ownLandUnits) {
      // With a minimum of 2 and a strong node of 30, a weak node of 10 gives 3 and draws in units;
      // once it reaches 15 the ratio is 2, no longer above the minimum, and the loop stops.
      if (!(ratio() > minRatio)) break;
      auto* land = asLand(u);
      int x = -1, y = -1;
      if (!land->tryStrategicMoveNearCity(weak->city, x, y) || !moveUnitStrategically(u, weak->city, x, y)) continue;
      // The unit's target becomes the hex it was just sent to, replacing the coordinates of any
      // earlier target.
      land->aiTargetX = x;
      land->aiTargetY = y;
      // The sums are renewed after each successful move, so the test at the top of the loop sees
      // its effect. The fronts and their states are not rebuilt here and keep the picture from
      // before the moves.
      computeNodeStrengths();
    }
  }
}
