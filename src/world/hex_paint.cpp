// The three hex drawers of the map (full, plain, political) and the small
// hex of the sea-battle screen. Every piece is a source rectangle of a skin
// picture drawn through the map's sprite batch at the hex position with a
// depth from the skin's layer table.
#include <algorithm>
#include <cstdint>

#include "core/numbers.h"
#include "core/format.h"
#include "framework/settings.h"
#include "framework/skins.h"
#include "framework/textures.h"
#include "units/attack_plan.h"
#include "units/unit.h"
#include "world/city.h"
#include "world/country/country.h"
#include "world/eyecandy.h"
#include "world/hex.h"
#include "world/map.h"
#include "world/map_drawing.h"
#include "world/sea_graph.h"
#include "world/world_host.h"

using vsk::gfx::Color;
using vsk::gfx::Rect;

sMapDrawContext& mapDrawContext() {
  static sMapDrawContext context;
  return context;
}

namespace {

namespace slot = vsk::texture_slot;

// Layer roles of the depth table.
enum Layer {
  kWaterBase = 0, kUnderlay = 1, kPlainBase = 2, kDesertBase = 3, kSwampBase = 4, kHillOverlay = 5,
  kMountainOverlay = 6, kRivers = 7, kRoughOverlay = 8, kForestOverlay = 9, kMarks = 10, kOwnership = 11,
  kGridFog = 12, kCities = 13, kUnits = 14, kMovingUnit = 15, kWeatherOverlay = 16, kBorders = 17,
};

float layerDepth(int layer) { return vsk::mapSkin().depth[static_cast<std::size_t>(layer)].depth; }
int layerKey(int layer) { return vsk::mapSkin().depth[static_cast<std::size_t>(layer)].key; }

Rect cell(int c, int r) { return Rect{167 * c + 1, 167 * r + 1, 167 * c + 167, 167 * r + 167}; }

void put(int textureSlot, const Rect& source, float x, float y, float depth, Color tint = vsk::gfx::kWhite) {
  const vsk::gfx::Texture* t = vsk::sharedTexture(textureSlot).get();
  if (!t) return;
  vsk::gfx::mapBatch().drawSprite(t, &source, {x, y}, depth, tint);
}

// Terrain cell of terrain t, variant v and row offset o.
Rect terrainCell(int t, int v, int o) { return cell(6 * (t / 4) + v % 6, 3 * (t % 4) + o); }

// The decoration replaces the layer of this entry on its hex.
bool replaces(const sEyecandy* deco, int layer) { return deco && deco->layerKey == layerKey(layer); }

// Weather outside 0..2 reads as fair.
int weatherOf(const cHex& h) { return h.weather >= 0 && h.weather <= 2 ? h.weather : 0; }

// The base layer of a terrain; false for a terrain outside 0..7.
bool baseOf(int t, int& baseTerrain, int& layer) {
  switch (t) {
    case kTerrainWater: baseTerrain = 0; layer = kWaterBase; return true;
    case kTerrainPlain: case kTerrainForest: case kTerrainRough: case kTerrainHill: case kTerrainMountain:
      baseTerrain = kTerrainPlain; layer = kPlainBase; return true;
    case kTerrainSwamp: baseTerrain = kTerrainSwamp; layer = kSwampBase; return true;
    case kTerrainDesert: baseTerrain = kTerrainDesert; layer = kDesertBase; return true;
    default: return false;
  }
}

int overlayLayer(int t) {
  switch (t) {
    case kTerrainForest: return kForestOverlay;
    case kTerrainRough: return kRoughOverlay;
    case kTerrainHill: return kHillOverlay;
    case kTerrainMountain: return kMountainOverlay;
    default: return -1;
  }
}

// A country's first colour with alpha forced to FF; none for an ID without a country.
bool countryColour(int id, Color& out) {
  cCountry* c = countryById(id);
  if (!c) return false;
  out = c->colors[0] | 0xFF000000u;
  return true;
}

void drawRailCode(std::uint8_t code, float x, float y, float depth) {
  if (!(code & 0x80)) return;
  if (code & 0x40) {
    const int s = code & 0x3F;
    put(slot::kOthers, Rect{167 * (s % 12) + 1, 1336 + 167 * (s / 12), 167 * (s % 12) + 167, 1502 + 167 * (s / 12)}, x, y,
        depth);
    return;
  }
  for (int k = 0; k < 6; ++k)
    if (code & (1 << k)) put(slot::kOthers, Rect{167 * k + 1, 1336, 167 * k + 167, 1502}, x, y, depth);
}

void drawRivers(const cHex& h, const sEyecandy* deco, float x, float y) {
  if (replaces(deco, kRivers) || h.riverSides == 0) return;
  const int v = h.spriteVariant;
  float depth = layerDepth(kRivers);
  if (h.riverSides & 0x40) {
    depth -= 0.0001f;
    for (int k = 0; k < 6; ++k)
      if (h.riverSides & (1 << k)) put(slot::kTerrain, cell(k, 1 + v % 2), x, y, depth);
    return;
  }
  if (h.riverSides & 0x02) put(slot::kOthers, cell(v % 2, 0), x, y, depth);
  if (h.riverSides & 0x04) put(slot::kOthers, cell(2 + v % 2, 0), x, y, depth);
  if (h.riverSides & 0x08) put(slot::kOthers, cell(4 + v % 2, 0), x, y, depth);
}

void drawTerrain(const cHex& h, const sEyecandy* deco, float x, float y, bool fairOnly) {
  const int t = h.terrain, v = h.spriteVariant, w = weatherOf(h);
  const int row = fairOnly ? 0 : w;
  const int overlay = overlayLayer(t);
  if (overlay >= 0 && !replaces(deco, overlay)) put(slot::kTerrain, terrainCell(t, v, row), x, y, layerDepth(overlay));
  int baseTerrain = 0, layer = 0;
  if (baseOf(t, baseTerrain, layer) && !replaces(deco, layer))
    put(slot::kTerrain, terrainCell(baseTerrain, v, t != kTerrainWater ? row : 0), x, y,
        layerDepth(layer) - static_cast<float>(w) / 100.0f);
}

void drawDecoration(const cHex& h, const sEyecandy* deco, float x, float y) {
  if (!deco || !vsk::sharedTexture(slot::kDecorations).isLoaded() || !(deco->depth > 0.5f)) return;
  const int w = weatherOf(h);
  const int sx = w == 1 ? deco->snowX : w == 2 ? deco->mudX : deco->fairX;
  const int sy = w == 1 ? deco->snowY : w == 2 ? deco->mudY : deco->fairY;
  put(slot::kDecorations, Rect{sx, sy, vsk::saturateToInt(sx + 166LL), vsk::saturateToInt(sy + 166LL)}, x, y, deco->depth);
}

// Text drawn twice, shadow one pixel right and down, then in its colour, in
// the style's font at the batch's scale (none when too small to read).
void shadowedText(const vsk::sTextStyle& s, const std::wstring& text, float x, float y, float depth) {
  vsk::gfx::SpriteBatch& batch = vsk::gfx::mapBatch();
  const int font = vsk::zoomedFont(s, batch.transform().sy);
  if (font < 0) return;
  const int ix = static_cast<int>(x), iy = static_cast<int>(y);
  Rect r{s.rect.left + ix, s.rect.top + iy, s.rect.right + ix, s.rect.bottom + iy};
  constexpr std::uint32_t kFlags = vsk::gfx::kTextCenter | vsk::gfx::kTextVCenter | vsk::gfx::kTextNoClip;
  // A label ends where its box ends (a city's name from a save too).
  const std::wstring shown = vsk::gfx::fittedLine(vsk::gfx::renderer(), font, text,
                                                  static_cast<int>(static_cast<float>(r.width()) * batch.transform().sx));
  batch.drawText(font, shown, Rect{r.left + 1, r.top + 1, r.right + 1, r.bottom + 1}, kFlags, s.shadow, depth);
  batch.drawText(font, shown, r, kFlags, s.text, depth);
}

// Marks what is queued while it lives as the map's static picture: what a
// hex shows the same from frame to frame until the hex, the skin or the view
// changes (the map keeps it drawn, see cMap::draw).
class StaticPieces {
 public:
  StaticPieces() { vsk::gfx::mapBatch().setStatic(true); }
  ~StaticPieces() { vsk::gfx::mapBatch().setStatic(false); }
  StaticPieces(const StaticPieces&) = delete;
  StaticPieces& operator=(const StaticPieces&) = delete;
};

// The hex's ground, static: the underlay, the terrain, the railroads (and a
// rail under repair), the rivers, the weather, the decoration and the
// ownership colours.
void drawGround(const cHex& h, const sEyecandy* deco, float x, float y) {
  const vsk::sSettings& set = vsk::settings();
  const int v = h.spriteVariant, w = weatherOf(h);
  const bool land = h.isLand();
  StaticPieces fixed;
  if (land && !replaces(deco, kUnderlay)) put(slot::kOthers, cell(v % 6, 6), x, y, layerDepth(kUnderlay));
  drawTerrain(h, deco, x, y, false);
  const float railDepth = layerDepth(kRivers) - 0.0003f;
  drawRailCode(h.railroad, x, y, railDepth);
  drawRailCode(h.previousRailroad, x, y, railDepth);
  if (h.railroad == 0 && h.railRepairCounter != 0) put(slot::kGui, Rect{1237, 510, 1401, 673}, x, y, railDepth);
  drawRivers(h, deco, x, y);
  if (set.showWeather && land) put(slot::kOthers, cell(2 * w + v % 2, 7), x, y, layerDepth(kWeatherOverlay));
  drawDecoration(h, deco, x, y);

  // Ownership colours.
  if (set.ownershipMode != 0 && h.controller != 0 && h.owner != 0) {
    Color c = 0;
    if ((set.ownershipMode == 1 || set.ownershipMode == 3) && countryColour(h.controller, c))
      put(slot::kOthers, cell(1, 2), x, y, layerDepth(kOwnership), c);
    if ((set.ownershipMode == 2 || set.ownershipMode == 3) && countryColour(h.owner, c))
      put(slot::kOthers, cell(2, 2), x, y, layerDepth(kOwnership), c);
  }
}

// Marks: the lowest set bit, then the action points left; then the coastal
// marker.
void drawHexMarks(const cHex& h, float x, float y) {
  const vsk::sSettings& set = vsk::settings();
  if (h.marks != 0) {
    int i = 0;
    while (!(h.marks & (1u << i))) ++i;
    put(slot::kOthers, Rect{1003 + 167 * (i % 6), 167 * (i / 6), 1169 + 167 * (i % 6), 166 + 167 * (i / 6)}, x, y,
        layerDepth(kMarks));
    if (set.showAPLeft && h.markValue >= 0)
      shadowedText(vsk::mapSkin().apText, vsk::format(L"%i", h.markValue), x, y, layerDepth(kMarks));
  }
  if (mapDrawContext().showCoastalMarkers && h.coastal)
    put(slot::kOthers, Rect{1840, 840, 2016, 1016}, x, y, layerDepth(kMarks));
}

// Borders, static: the countries' (by the border mode), the sea zones' and
// the grid.
void drawHexBorders(const cHex& h, float x, float y) {
  const vsk::sSettings& set = vsk::settings();
  StaticPieces fixed;
  const int borderShift = set.borderMode == 2 ? 0 : set.borderMode == 1 ? 3 : -1;
  if (borderShift >= 0)
    for (int s = 0; s < 3; ++s)
      if (h.borderFlags & (1u << (borderShift + s)))
        put(slot::kOthers, cell(s, 4), x, y, layerDepth(kBorders), set.borderColor);
  if (set.showSeaZonesBorders)
    for (int s = 0; s < 3; ++s)
      if (h.borderFlags & (1u << (6 + s))) put(slot::kOthers, cell(3 + s, 4), x, y, layerDepth(kBorders));
  if (set.showGrid && h.isLand()) put(slot::kOthers, cell(5, 2), x, y, layerDepth(kGridFog));
}

// The city, or the fortification of a hex without one.
void drawCityOrFort(const cHex& h, const sEyecandy* deco, float x, float y, int phase) {
  if (h.city) h.city->draw(x, y, layerDepth(kCities), !replaces(deco, kCities), phase % 2, h, h.spriteVariant);
  if (h.fortLevel > 0 && !h.city && !replaces(deco, kCities))
    put(slot::kOthers, cell(h.fortLevel - 1, 10), x, y, layerDepth(kCities));
}

// The sea-graph node shown on this hex.
void drawSeaNodeMarker(const cHex& h, float x, float y) {
  if (h.seaNodeMarker == 0) return;
  cWorldHost* host = worldHost();
  cSeaGraph* graph = host ? host->getSeaGraph() : nullptr;
  if (graph && graph->isValidId(h.seaNodeMarker)) {
    const int mode = mapDrawContext().interactionMode;
    const bool hide = mode == 3 || mode == 13 || mode == 14 || mode == 15;
    graph->node(h.seaNodeMarker).drawAtHex(x, y, layerDepth(kUnits), h.x, h.y, hide, false);
  }
}

// The land or air unit and the arrows of the attack plan against it.
void drawUnitAndArrows(const cHex& h, float x, float y, int phase) {
  cUnit* unit = h.unit;
  if (!unit || unit->kind == kUnitKindNaval || unit->visibility == 0 || !vsk::settings().showUnit) return;
  static_cast<cJednostka*>(unit)->Rysuj(x, y, layerDepth(kUnits), phase % 2);
  const sAttackArrows& plan = mapDrawContext().attackArrows;
  if (plan.present && plan.defender == static_cast<const void*>(unit) && plan.targetX == h.x && plan.targetY == h.y)
    for (int k = 0; k < static_cast<int>(plan.slots.size()); ++k)
      if (plan.slots[static_cast<std::size_t>(k)]) put(slot::kOthers, cell(k, 5), x, y, layerDepth(kUnits));
}

// Explosion: 26 drawn frames, then none; each drawn frame advances it.
void drawExplosion(cHex& h, float x, float y) {
  int kind = 0, frame = 0;
  if (!vsk::settings().showAnimations || !h.nextCombatEffectFrame(kind, frame)) return;
  unsigned largest = 0;
  for (const vsk::sSpriteDepth& d : vsk::mapSkin().depth)
    if (static_cast<unsigned>(d.key) > largest) largest = static_cast<unsigned>(d.key);
  const float depth = static_cast<float>(38.0 - static_cast<double>(largest)) / 100.0f + 0.6f;
  put(slot::kExplosions, Rect{64 * frame, 64 * kind, 64 * frame + 64, 64 * kind + 64}, x + 48, y + 56, depth);
}

// Air superiority over an unfogged land hex, else the fog of war; the depth
// of the last of them, for the tutorial's mark.
float drawFogAndAirSuperiority(const cHex& h, float x, float y) {
  const sMapDrawContext& ctx = mapDrawContext();
  const bool unfogged = h.isShownUnfogged();
  if (unfogged && h.isLand() && vsk::settings().showAirSuperiority) {
    float own = 0, enemy = 0;
    if (ctx.airCover) ctx.airCover(h, own, enemy);
    int index = 0;
    if (enemy == 0) {
      index = own > 0 ? 5 : 0;
    } else {
      const float r = own / enemy;
      index = r < 0 ? 1 : r < 0.5f ? 2 : r < 2 ? 3 : r < 3 ? 4 : 5;
    }
    put(slot::kOthers, cell(1, 2), x, y, layerDepth(kOwnership),
        ctx.airSuperiorityColours[static_cast<std::size_t>(index)] | 0xFF000000u);
  }
  if (unfogged) return layerDepth(kOwnership);
  put(slot::kOthers, cell(6, 4), x, y, layerDepth(kGridFog));
  return layerDepth(kGridFog);
}

}  // namespace

void cHex::drawFull(float x, float y, const sEyecandy* deco, int phase) {
  drawGround(*this, deco, x, y);
  drawHexMarks(*this, x, y);
  drawHexBorders(*this, x, y);
  drawCityOrFort(*this, deco, x, y, phase);
  drawSeaNodeMarker(*this, x, y);
  drawUnitAndArrows(*this, x, y, phase);
  drawExplosion(*this, x, y);
  const float lastDepth = drawFogAndAirSuperiority(*this, x, y);
  const sMapDrawContext& ctx = mapDrawContext();
  if (ctx.tutorialMarks && ctx.tutorialMarks(*this)) put(slot::kOthers, Rect{1170, 0, 1336, 166}, x, y, lastDepth);
  if (ctx.drawFlyingTexts) ctx.drawFlyingTexts(*this, x, y);
}

bool cHex::nextCombatEffectFrame(int& kind, int& frame) {
  if (combatEffect == -1) return false;
  // A kind or frame out of the picture (from a damaged state) ends the explosion.
  if (combatEffect < 0 || combatEffect > 8 || combatEffectFrame < 0 || combatEffectFrame > 25) {
    combatEffect = -1;
    return false;
  }
  kind = combatEffect;
  frame = combatEffectFrame;
  if (++combatEffectFrame > 25) combatEffect = -1;
  return true;
}

bool cHex::isShownUnfogged() const {
  if (visibility != 0) return true;
  const vsk::sSettings& set = vsk::settings();
  const sMapDrawContext& ctx = mapDrawContext();
  if (!set.showFOW || !ctx.fogOfWar) return true;
  const cCountry* viewer = countryById(ctx.viewerId);
  if (!viewer) return false;
  const auto friendly = [&](const cHex& h) {
    return h.controller != 0 && (h.controller == ctx.viewerId || viewer->isAlliedWith(h.controller));
  };
  if (friendly(*this) && isLand()) return true;
  // A friendly neighbour across a border (border modes 1 and 2) shows this hex.
  if (set.borderMode != 1 && set.borderMode != 2) return false;
  const std::uint16_t mask = set.borderMode == 2 ? 0x07 : 0x38;
  const cMap* m = currentMap();
  if (!m || m->indexOf(this) < 0) return false;
  for (int k = 0; k < 6; ++k)
    if (const cHex* n = m->getNeighbour(this->x, this->y, k))
      if (friendly(*n) && ((borderFlags & mask) || (n->borderFlags & mask))) return true;
  return false;
}

void cHex::drawPlain(float x, float y, const sEyecandy* deco, int /*phase*/) {
  StaticPieces fixed;
  drawTerrain(*this, deco, x, y, true);
  drawRivers(*this, deco, x, y);
  drawDecoration(*this, deco, x, y);
}

void cHex::drawPolitical(float x, float y) {
  StaticPieces fixed;
  const int v = spriteVariant;
  if (isSea()) {
    put(slot::kTerrain, cell(v % 6, 0), x, y, layerDepth(kWaterBase));
    return;
  }
  const cCountry* c = countryById(controller);
  int a = c ? c->alliance : 0;
  if (a < 0 || a > 6) a = 0;
  put(slot::kOthers, a == 0 ? cell(0, 2) : cell(a - 1, 1), x, y, layerDepth(kPlainBase));
  const vsk::sSkinPart& flag = vsk::mapSkin().city().parts[vsk::city_part::kBase];
  if (city && c && flag.present) {
    const vsk::gfx::Texture* t = c->getFlagTexture();
    if (!t) return;
    const Rect source{0, 0, 128, 85};
    const float sx = static_cast<float>(flag.placement.w) / 128.0f, sy = static_cast<float>(flag.placement.h) / 85.0f;
    vsk::gfx::SpriteBatch& batch = vsk::gfx::mapBatch();
    const vsk::gfx::Transform saved = batch.transform();
    // Scaled into the flag rectangle, combined with the view's scaling.
    batch.setTransform(vsk::gfx::Transform{saved.sx * sx, saved.sy * sy, saved.tx, saved.ty});
    batch.drawSprite(t, &source, {(x + static_cast<float>(flag.placement.x)) / sx, (y + static_cast<float>(flag.placement.y)) / sy},
                     layerDepth(kPlainBase) - 0.0001f, vsk::gfx::kWhite);
    batch.setTransform(saved);
  }
}

void cHex::drawForSeaBattle(float x, float y, int phase) {
  float depth = layerDepth(kWaterBase);
  put(slot::kTerrain, cell(spriteVariant % 6, 0), x, y, depth);
  if (marks != 0) {
    int i = 0;
    while (!(marks & (1u << i))) ++i;
    depth = layerDepth(kMarks);
    put(slot::kOthers, Rect{1003 + 167 * (i % 6), 167 * (i / 6), 1169 + 167 * (i % 6), 166 + 167 * (i / 6)}, x, y, depth);
  }
  const sMapDrawContext& ctx = mapDrawContext();
  if (ctx.tutorialMarks && ctx.tutorialMarks(*this)) put(slot::kOthers, Rect{1170, 0, 1336, 166}, x, y, depth);
  depth -= 0.1f;
  if (unit && unit->kind == kUnitKindNaval) static_cast<cJednostkaMorska*>(unit)->draw(x, y, depth, 0, true, phase);
}

void cCity::draw(float x, float y, float depth, bool drawMarker, int /*phaseParity*/, const cHex& hex, int variant) {
  const vsk::sCityAppearance& r = vsk::mapSkin().city();
  const int w = weatherOf(hex);
  if (drawMarker) put(slot::kOthers, type == kResources ? cell(10, 5 + w) : cell(6 + variant % 4, 5 + w), x, y, depth);
  auto element = [&](int part, int down) {
    const vsk::sSkinPart& p = r.parts[static_cast<std::size_t>(part)];
    if (!p.present) return;
    const vsk::gfx::Texture* t = vsk::sharedTexture(slot::kOthers).get();
    if (!t || p.source.width() <= 0 || p.source.height() <= 0) return;
    const int h = p.source.height();
    const Rect source{p.source.left, p.source.top + down * h, p.source.right, p.source.bottom + down * h};
    // Scaled from the source into the placement, combined with the view's scaling.
    const float sx = static_cast<float>(p.placement.w) / static_cast<float>(p.source.width());
    const float sy = static_cast<float>(p.placement.h) / static_cast<float>(p.source.height());
    vsk::gfx::SpriteBatch& batch = vsk::gfx::mapBatch();
    const vsk::gfx::Transform saved = batch.transform();
    batch.setTransform(vsk::gfx::Transform{saved.sx * sx, saved.sy * sy, saved.tx, saved.ty});
    batch.drawSprite(t, &source, {(x + static_cast<float>(p.placement.x)) / sx, (y + static_cast<float>(p.placement.y)) / sy},
                     depth, vsk::gfx::kWhite);
    batch.setTransform(saved);
  };
  element(vsk::city_part::kBase, 0);
  element(vsk::city_part::kFort, hex.fortLevel);
  if (type == kSupplyPort || type == kPort) element(vsk::city_part::kPort, 0);
  if (type == kSupply || type == kSupplyPort) element(vsk::city_part::kSupply, 0);
  if (type == kResources) element(vsk::city_part::kResources, 0);
  if (victoryPoints > 0) {
    element(vsk::city_part::kVictoryPoints, 0);
    const vsk::sTextStyle& s = r.texts[vsk::city_text::kVictoryPoints];
    if (s.present) shadowedText(s, vsk::format(L"%i", victoryPoints), x, y, depth);
  }
  const vsk::sTextStyle& pp = r.texts[vsk::city_text::kProduction];
  if (productionPoints > 0 && pp.present) shadowedText(pp, vsk::format(L"%.0f", productionPoints), x, y, depth);
  // The name lies below the city, where the counter of the hex below and
  // its name strip may be: it is drawn in front of the units.
  const vsk::sTextStyle& nm = r.texts[vsk::city_text::kName];
  const float nameDepth = std::min(depth, layerDepth(kUnits)) - 0.002f;
  if (nm.present && vsk::settings().showCityName) shadowedText(nm, vsk::format(L"%s", name), x, y, nameDepth);
}
