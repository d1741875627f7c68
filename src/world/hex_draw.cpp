// The parts of hex drawing that change the hex itself: the railroad picture
// codes built from the neighbours, and the start of a combat explosion.
#include "framework/settings.h"
#include "world/hex.h"
#include "world/map.h"
#include "world/world_host.h"

namespace {

// First sprite of the curved pieces that leave a hex through side a towards a
// later side b: pairs (0, b) are sprites 6..10, (1, b) 11..14, (2, b)
// 15..17, (3, b) 18..19, (4, 5) 20.
constexpr int kFirstCurve[5] = {6, 11, 15, 18, 20};

// 128 plus one bit per side whose neighbour passes `joins`; exactly two
// sides give the single curved sprite instead: 192 + sprite number.
template <class Joins>
std::uint8_t railCode(const cHex& hex, Joins joins) {
  cMap* m = currentMap();
  const bool onMap = m && m->indexOf(&hex) >= 0;
  int bits = 0, count = 0, first = -1, second = -1;
  for (int k = 0; k < 6 && onMap; ++k) {
    const cHex* n = m->getNeighbour(hex.x, hex.y, k);
    if (!n || !n->isLand() || !joins(*n)) continue;
    bits |= 1 << k;
    if (count == 0) first = k;
    if (count == 1) second = k;
    ++count;
  }
  if (count == 2) return static_cast<std::uint8_t>(192 + kFirstCurve[first] + (second - first) - 1);
  return static_cast<std::uint8_t>(128 | bits);
}

}  // namespace

void cHex::computeRailroadSprites() {
  if (railroad != 0) railroad = railCode(*this, [](const cHex& n) { return n.railroad != 0; });
  if (railroad != 0 || railRepairCounter != 0)
    previousRailroad = railCode(*this, [](const cHex& n) {
      return n.railroad != 0 || n.previousRailroad != 0 || n.railRepairCounter != 0;
    });
}

void cHex::startCombatEffect(int kind) {
  if (!vsk::settings().showAnimations) return;
  combatEffectFrame = 0;
  combatEffect = kind;
}
