#pragma once
// The computer player's kept move ranges of its land units (cCountryAI's
// attack series and operational moves), with the rule that says when a kept
// range has gone stale.
#include <algorithm>
#include <climits>
#include <cstdint>
#include <cstdlib>
#include <span>
#include <unordered_map>
#include <utility>
#include <vector>

#include "ai/country_ai.h"
#include "core/format.h"
#include "core/log.h"
#include "game/gra.h"
#include "units/unit.h"
#include "world/country/country.h"
#include "world/country/relations.h"
#include "world/hex_geometry.h"
#include "world/map.h"
#include "world/world_host.h"

// A land unit's move range (computer moves) reads only the unit itself (its
// key: ID, country, type, hex, action points, starting action points, freeze
// time, special move) and the window of hexes around it that computeMoveRange searches (half width
// action points + 1): their controllers, the land units of other countries
// standing there (blocks and zones of control), and whether anything stands
// on the unit's neighbours (the one-hex move), besides terrain, weather,
// relations and rules. So a range is kept until the unit's own state
// changes, or a hex of its window changes controller or the other country's
// land unit on it, or a neighbour of its hex changes occupant. The hexes
// that may have changed are those the map's log of hex writes names since
// the previous look; each is compared with the copy of what it held then.
// The ranges serve the series of one turn of the country: a new impulse
// (weather, rules) or a change of the country's wars and alliances starts
// afresh. The player's range of a unit (the one the plans' departures read)
// reads besides whether each enemy land unit of the window is seen: it is
// kept by the same rule while every other country's land unit of the window
// is seen or hidden as it was.
class cMoveRangeCache {
 public:
  cMoveRangeCache(const cMap& map, int countryId, std::vector<int> stamp)
      : map_(map), countryId_(countryId), stamp_(std::move(stamp)) {
    snapshot();
  }

  // The turn and the relations the ranges were computed under.
  static std::vector<int> stampOf(const cGra& game, const cCountry& country) {
    std::vector<int> out{game.turnCounter, game.date.impulse(), game.date.month(), game.date.year()};
    for (int k = 1; k <= game.relations.count(); ++k)
      out.push_back((game.relations.isAtWar(country.id, k) ? 1 : 0) | (country.isAlliedWith(k) ? 2 : 0));
    return out;
  }
  bool serves(const cMap& map, int countryId, const std::vector<int>& stamp) const {
    return watches(map, countryId) && stamp == stamp_;
  }
  bool watches(const cMap& map, int countryId) const { return &map == &map_ && countryId == countryId_; }
  // serves(map, country.id, stampOf(game, country)) without building the
  // stamp: asked before every look-up of the operational moves. The
  // country's alliance is found once and every other country's membership
  // read from the host's list, the answer isAlliedWith gives.
  bool servesNow(const cMap& map, const cGra& game, const cCountry& country) const {
    if (!watches(map, country.id)) return false;
    const int count = game.relations.count();
    if (stamp_.size() != static_cast<std::size_t>(4 + std::max(count, 0))) return false;
    if (stamp_[0] != game.turnCounter || stamp_[1] != game.date.impulse() || stamp_[2] != game.date.month() ||
        stamp_[3] != game.date.year())
      return false;
    int alliance = 0;
    for (int a = 1; a <= 3; ++a)
      if (country.isMemberOfAlliance(a)) alliance = a;
    cWorldHost* host = worldHost();
    const std::vector<cCountry*>* all = host ? &host->getCountries() : nullptr;
    const int known = all ? static_cast<int>(std::min<std::size_t>(all->size(), INT_MAX)) : 0;
    // The country's row of the relations table, read in place (an ID outside
    // the table takes isAtWar's check).
    const sRelationCell* wars =
        game.relations.isCountryId(country.id) ? &game.relations.cell(country.id, 1) : nullptr;
    const int* kept = stamp_.data() + 4;
    for (int k = 1; k <= count; ++k) {
      bool allied = k == country.id;
      if (!allied && alliance != 0 && k <= known) {
        const cCountry* other = (*all)[static_cast<std::size_t>(k - 1)];
        allied = other && other->isMemberOfAlliance(alliance);
      }
      const bool war = wars ? k != country.id && wars[k - 1].atWar : game.relations.isAtWar(country.id, k);
      if (kept[k - 1] != ((war ? 1 : 0) | (allied ? 2 : 0))) return false;
    }
    return true;
  }

  // Serves a new turn or new relations of the same country on the same map:
  // every kept range is dropped, the copy of the map is brought up to date.
  void restart(std::vector<int> stamp) {
    stamp_ = std::move(stamp);
    entries_.clear();
    playerEntries_.clear();
    catchUp(nullptr);
  }

  // Drops every kept range that read a hex changed since the last call.
  void sync() {
    changed_.clear();
    if (!catchUp(&changed_)) {
      entries_.clear();
      playerEntries_.clear();
      return;
    }
    if (changed_.empty()) return;
    for (auto* kept : {&entries_, &playerEntries_})
      for (auto& [unit, e] : *kept) {
        if (!e.valid) continue;
        for (const Change& c : changed_) {
          if (staleBy(e, c)) {
            e.valid = false;
            break;
          }
        }
      }
  }

  // Right after a sync, with nothing moved since: sets the unit's reachable
  // hexes to its player's move range, kept (its marks set again) or computed
  // now. A unit without action points has it computed each time.
  void playerRangeFor(cJednostkaLadowa& unit, cCountryAI::sMoveRangeCacheStats& stats) {
    if (unit.actionPoints <= 0) {
      unit.computeMoveRange(false);
      return;
    }
    Entry& e = playerEntries_[&unit];
    const Key key = keyOf(unit);
    // The kept range given to the unit (or, checking, held to a fresh one).
    const auto serveKept = [&] {
      ++stats.kept;
      if (stats.check) {
        checkAgainstFresh(unit, e, false, stats);
        return;
      }
      unit.reachableHexes = e.range;
      unit.markPlayerMoveRange();
    };
    if (e.valid && e.key == key && seenAsBefore(e)) {
      serveKept();
      return;
    }
    e.key = key;
    e.x = unit.hexX;
    e.y = unit.hexY;
    e.half = static_cast<int>(std::min<long long>(static_cast<long long>(unit.actionPoints) + 1, INT_MAX));
    e.player = true;
    e.seen.clear();
    // The window computeMoveRange searches, within the map.
    const int reach = static_cast<int>(
        std::min<long long>(e.half, std::max(map_.getWidth(), map_.getHeight())));
    bool allSeen = true;
    for (int y = std::max(0, e.y - reach); y <= std::min(map_.getHeight() - 1, e.y + reach); ++y)
      for (int x = std::max(0, e.x - reach); x <= std::min(map_.getWidth() - 1, e.x + reach); ++x) {
        const cUnit* other = map_.getHex(x, y)->unit;
        if (other && other->isLand() && other->countryId != countryId_) {
          e.seen.push_back({other, other->visibility != 0});
          allSeen = allSeen && other->visibility != 0;
        }
      }
    e.valid = true;
    // With every other country's land unit of the window seen, the player's
    // range blocks the hexes the computer's does: the two are the same.
    if (const auto computers = entries_.find(&unit);
        allSeen && computers != entries_.end() && computers->second.valid && computers->second.key == key) {
      e.range = computers->second.range;
      serveKept();
      return;
    }
    ++stats.computed;
    unit.computeMoveRange(false);
    e.range = unit.reachableHexes;
  }

  // Outside the series (the operational moves), without a sync: the unit's
  // kept range when none of the hexes it read changed since the last sync,
  // by the same rule sync applies; else its range computed now, not kept
  // (it would not match the copy of the map the next sync compares with).
  void lookUp(cJednostkaLadowa& unit, cCountryAI::sMoveRangeCacheStats& stats) {
    const auto it = entries_.find(&unit);
    if (it == entries_.end() || !it->second.valid || !(it->second.key == keyOf(unit)) || !stillHolds(it->second)) {
      ++stats.computed;
      unit.computeMoveRange(true);
      return;
    }
    Entry& e = it->second;
    ++stats.kept;
    if (!stats.check) {
      unit.reachableHexes = e.range;
      return;
    }
    unit.computeMoveRange(true);
    if (unit.reachableHexes != e.range) {
      ++stats.differed;
      vsk::logFormat("ERROR: [AI] the kept move range of %s at (%i,%i) differs from a fresh one",
                               unit.name, unit.hexX, unit.hexY);
    }
  }

  // Sets the unit's reachable hexes to its move range, kept or computed now.
  void computeFor(cJednostkaLadowa& unit, cCountryAI::sMoveRangeCacheStats& stats) {
    Entry& e = entries_[&unit];
    const Key key = keyOf(unit);
    if (e.valid && e.key == key) {
      ++stats.kept;
      if (stats.check) {
        checkAgainstFresh(unit, e, true, stats);
        return;
      }
      unit.reachableHexes = e.range;
      return;
    }
    ++stats.computed;
    unit.computeMoveRange(true);
    e.key = key;
    e.x = unit.hexX;
    e.y = unit.hexY;
    e.half = std::max(unit.actionPoints, 0) + 1;
    e.range = unit.reachableHexes;
    e.valid = true;
  }

 private:
  struct HexState {
    const cUnit* unit = nullptr;
    int unitCountry = 0;
    bool unitLand = false;
    int controller = 0;
    bool operator==(const HexState&) const = default;
  };
  // What a unit's own state gives its range.
  struct Key {
    int id, countryId, type, x, y, actionPoints, startingActionPoints, freezeTime;
    bool specialMoveUsed;
    bool operator==(const Key&) const = default;
  };
  struct Entry {
    Key key{};
    int x = 0, y = 0, half = 0;
    bool valid = false;
    std::vector<sReachableHex> range;
    // The player's range: the other countries' land units of the window, and
    // whether each was seen (a unit of another country coming, going or
    // changing on a hex of the window is a strong change: the list stays the
    // window's).
    bool player = false;
    std::vector<std::pair<const cUnit*, bool>> seen;
  };
  struct Change {
    int x, y;
    bool strong;  // controller or another country's land unit; else only the occupant
  };

  // The hexes written since the last look, when the map's log holds them
  // all; its writes are logged only while it is the current map.
  bool writtenSinceLastLook(std::span<const int>& written) const {
    return currentMap() == &map_ && hexes_.size() == map_.hexes.size() && map_.hexWrites.since(seen_, written);
  }

  // Brings the copy of the map up to date from the hexes written since the
  // last look, adding what changed to `changes` when given; false when the
  // log cannot name them (the copy is then taken anew from the whole map).
  bool catchUp(std::vector<Change>* changes) {
    std::span<const int> written;
    if (!writtenSinceLastLook(written)) {
      snapshot();
      return false;
    }
    seen_ = map_.hexWrites.end();
    const int width = map_.getWidth();
    for (const int i : written) {
      const auto at = static_cast<std::size_t>(i);
      if (at >= hexes_.size()) continue;
      const HexState now = stateOf(map_.hexes[at]);
      HexState& was = hexes_[at];
      if (now == was) continue;
      if (changes) changes->push_back({i % width, i / width, strongChange(now, was)});
      was = now;
    }
    return true;
  }

  // Whether the map still holds, for every hex the kept range read, what the
  // copy of the last look holds.
  bool stillHolds(const Entry& e) const {
    std::span<const int> written;
    if (!writtenSinceLastLook(written)) return false;
    const int width = map_.getWidth();
    for (const int i : written) {
      const auto at = static_cast<std::size_t>(i);
      if (at >= hexes_.size()) continue;
      const HexState now = stateOf(map_.hexes[at]);
      const HexState& was = hexes_[at];
      if (now != was && staleBy(e, {i % width, i / width, strongChange(now, was)})) return false;
    }
    return true;
  }

  // The rule of staleness, for sync and lookUp alike: a kept range goes
  // stale when a hex of its window changes controller or the other
  // country's land unit on it (a strong change), or when its own hex or a
  // neighbour changes occupant.
  bool strongChange(const HexState& now, const HexState& was) const {
    return now.controller != was.controller || blocksOf(now) != blocksOf(was);
  }
  // The check mode's comparison: the range computed afresh (the computer's
  // or the player's version) against the kept one; a difference is logged
  // and the fresh range kept.
  static void checkAgainstFresh(cJednostkaLadowa& unit, Entry& e, bool computers,
                                cCountryAI::sMoveRangeCacheStats& stats) {
    unit.computeMoveRange(computers);
    if (unit.reachableHexes == e.range) return;
    ++stats.differed;
    vsk::logFormat("ERROR: [AI] the kept move range of %s at (%i,%i) differs from a fresh one", unit.name,
                             unit.hexX, unit.hexY);
    e.range = unit.reachableHexes;
  }

  static bool staleBy(const Entry& e, const Change& c) {
    const bool inWindow = std::abs(c.x - e.x) <= e.half && std::abs(c.y - e.y) <= e.half;
    return (c.strong && inWindow) || vsk::hexDistance(c.x, c.y, e.x, e.y) <= 1;
  }

  // A valid entry's units still stand where they stood (another country's
  // unit coming or going on a hex of its window made the entry stale).
  static bool seenAsBefore(const Entry& e) {
    for (const auto& [unit, seen] : e.seen)
      if ((unit->visibility != 0) != seen) return false;
    return true;
  }

  static HexState stateOf(const cHex& h) {
    return {h.unit, h.unit ? h.unit->countryId : 0, h.unit && h.unit->isLand(), h.controller};
  }
  // The country of a land unit of another country on the hex, else 0.
  int blocksOf(const HexState& s) const {
    return s.unit && s.unitLand && s.unitCountry != countryId_ ? s.unitCountry : 0;
  }
  static Key keyOf(const cJednostkaLadowa& u) {
    return {u.id, u.countryId, u.type, u.hexX, u.hexY, u.actionPoints, u.startingActionPoints, u.freezeTime,
            u.specialMoveUsed};
  }
  void snapshot() {
    hexes_.resize(map_.hexes.size());
    for (std::size_t i = 0; i < hexes_.size(); ++i) hexes_[i] = stateOf(map_.hexes[i]);
    seen_ = map_.hexWrites.end();
  }

  const cMap& map_;
  int countryId_;
  std::vector<int> stamp_;
  std::vector<HexState> hexes_;  // what each hex held at the last look
  std::uint64_t seen_ = 0;       // the place in the map's log of that look
  std::vector<Change> changed_;
  std::unordered_map<const cUnit*, Entry> entries_;
  std::unordered_map<const cUnit*, Entry> playerEntries_;
};
