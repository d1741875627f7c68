// Unit counters: land, air and naval units drawn on the map from the layers
// of the unit skin's current zoom set, and scaled into a rectangle (panels
// and lists) with the skin's panel set.
#include <algorithm>
#include <cmath>

#include "core/fatal.h"
#include "core/format.h"
#include "framework/settings.h"
#include "framework/skins.h"
#include "framework/textures.h"
#include "platform/gfx.h"
#include "units/fleet.h"
#include "units/strength_text.h"
#include "units/unit.h"
#include "units/unit_host.h"
#include "world/country/country.h"
#include "world/map.h"
#include "world/world_host.h"

using vsk::gfx::Color;
using vsk::gfx::Rect;
using vsk::gfx::Texture;

namespace {

namespace slot = vsk::texture_slot;

// Source rectangles in texture pixels: left, top, right, bottom. The first four are cut from the
// units texture, kRoundel and kFlag from a country's flag texture. The counter cells are all 128
// by 100, so background, type icon and unidentified picture land on one placement at the same
// scale.
constexpr Rect kLandBackground{640, 500, 768, 600};
constexpr Rect kAirBackground{768, 500, 896, 600};
constexpr Rect kNavalBackground{896, 500, 1024, 600};
constexpr Rect kUnidentified{512, 900, 640, 1000};
constexpr Rect kRoundel{0, 90, 38, 128};
constexpr Rect kFlag{0, 0, 128, 85};
constexpr int kSlotLargestNavalStrength = 857;  // the largest "MaximumStrengthOfNavalUnits/UnitType4x"

constexpr std::uint32_t kTextFlags = vsk::gfx::kTextCenter | vsk::gfx::kTextVCenter | vsk::gfx::kTextNoClip;

// A layout rectangle without width or height counts as absent, and the layer it places is skipped.
bool present(const vsk::sGuiLayoutRect& r) { return r.w > 0 && r.h > 0; }

// The part of a texture drawn scaled into the placement moved by (x, y),
// through the map batch and on top of its current transform.
void drawScaled(const Texture* t, const Rect& source, const vsk::sGuiLayoutRect& placement, float x, float y,
                float depth, Color tint = vsk::gfx::kWhite) {
  if (!t || source.width() <= 0 || source.height() <= 0 || !present(placement)) return;
  // A 128 by 100 source on a 64 by 50 placement gives a scale of 0.5 both ways. The check above
  // keeps these divisions from meeting a zero.
  const float sx = static_cast<float>(placement.w) / static_cast<float>(source.width());
  const float sy = static_cast<float>(placement.h) / static_cast<float>(source.height());
  vsk::gfx::SpriteBatch& batch = vsk::gfx::mapBatch();
  const vsk::gfx::Transform saved = batch.transform();
  batch.setTransform(vsk::gfx::Transform{saved.sx * sx, saved.sy * sy, saved.tx, saved.ty});
  // The position is divided by the scale just multiplied in, so it ends up in the caller's units:
  // with sx 0.5, x 100 and placement.x 10 the sprite gets 220, which the transform brings back to
  // 110.
  batch.drawSprite(t, &source, {(x + static_cast<float>(placement.x)) / sx, (y + static_cast<float>(placement.y)) / sy},
                   depth, tint);
  // The batch is shared by all layers, so the scale of this one must not stay for the next.
  batch.setTransform(saved);
}

// A marker's source moved down by `frames` of its own height, never below
// the bottom of its picture.
Rect framed(const Texture* t, const Rect& source, int frames) {
  const int h = source.height();
  if (h <= 0 || !t) return source;
  // Counts the whole frames that fit below the first: a picture 200 high with a source from 100 to
  // 120 leaves (200 - 120) / 20 = 4. A source reaching past the bottom gives 0.
  const int most = std::max(0, (t->height() - source.bottom) / h);
  const int f = std::clamp(frames, 0, most);
  return Rect{source.left, source.top + f * h, source.right, source.bottom + f * h};
}

// Draws one skin layer from the shared unit info texture. If that texture is missing, framed()
// returns the source unchanged and drawScaled() draws nothing.
void marker(const vsk::sSkinPart& part, int frames, float x, float y, float depth) {
  if (!part.present) return;
  const Texture* info = vsk::sharedTexture(slot::kUnitInfo).get();
  drawScaled(info, framed(info, part.source, frames), part.placement, x, y, depth);
}

// In the style's font at the batch's scale: the text shrinks with the counter.
void shadowedText(const vsk::sTextStyle& s, const std::wstring& text, float x, float y, float depth) {
  if (!s.present || text.empty()) return;
  vsk::gfx::SpriteBatch& batch = vsk::gfx::mapBatch();
  // The font is picked for the current vertical scale; a negative result means there is none to
  // draw with.
  const int font = vsk::zoomedFont(s, batch.transform().sy);
  if (font < 0) return;
  const int ix = static_cast<int>(x), iy = static_cast<int>(y);
  const Rect r{s.rect.left + ix, s.rect.top + iy, s.rect.right + ix, s.rect.bottom + iy};
  // A label ends where its box ends: a long name from a save never runs
  // across the map over the other labels.
  const std::wstring shown = vsk::gfx::fittedLine(vsk::gfx::renderer(), font, text,
                                                  static_cast<int>(static_cast<float>(r.width()) * batch.transform().sx));
  // The shadow is the same fitted text, one unit right and down, and is drawn before the text
  // itself.
  batch.drawText(font, shown, Rect{r.left + 1, r.top + 1, r.right + 1, r.bottom + 1}, kTextFlags, s.shadow, depth);
  batch.drawText(font, shown, r, kTextFlags, s.text, depth);
}

// A country without a skin texture of its own, or no country at all, falls back to the shared
// units texture.
const Texture* unitsTexture(const cCountry* c) {
  if (c && c->unitSkinTexture) return c->unitSkinTexture.get();
  return vsk::sharedTexture(slot::kUnits).get();
}

// The alpha byte is forced to full, so 0x00336699 becomes 0xFF336699; without a country the result
// is opaque black.
Color countryColour(const cCountry* c) { return (c ? c->colors[0] : 0u) | 0xFF000000u; }

// The country whose units count as the player's own: the current country
// when a human plays it, else the last human-controlled one.
const cCountry* ownCountry() {
  const cUnitHost* host = unitHost();
  if (!host) return nullptr;
  const cCountry* current = host->getCurrentCountry();
  if (current && current->isHumanControlled()) return current;
  return host->getLastHumanCountry();
}

// The atlas cell of a land type and level (levels clamped to the atlas rows).
Rect landTypeCell(int type, int level) {
  const int row = (std::clamp(level, 1, 5) - 1) * 100;
  int x = 0, y = row;
  switch (type) {
    case unit_type::kMulberry: return Rect{512, 600, 640, 700};
    case unit_type::kAirborne: x = 384; break;
    default:
      // Types 0 to 5 share three columns, the even type in the upper block and the odd one 500
      // lower. Type 3 at level 2 gives x = 3 / 2 * 128 = 128 and y = 500 + 100 = 600.
      x = std::clamp(type, 0, 5) / 2 * 128;
      if (type % 2 == 1) y = 500 + row;
      break;
  }
  return Rect{x, y, x + 128, y + 100};
}

// One column per type and one row per level: type 21 at level 3 gives x 640 and y 200. Values
// outside the ranges take the nearest cell.
Rect airTypeCell(int type, int level) {
  const int x = 512 + 128 * (std::clamp(type, 20, 22) - 20);
  const int y = (std::clamp(level, 1, 5) - 1) * 100;
  return Rect{x, y, x + 128, y + 100};
}

// Ships have no level rows; the types run down a column of five and then on to the next. Type 43
// gives (384, 800), type 45 gives (512, 500).
Rect navalTypeCell(int type) {
  const int t = std::clamp(type, 40, 45) - 40;
  const int x = (t / 5 + 3) * 128, y = (t % 5) * 100 + 500;
  return Rect{x, y, x + 128, y + 100};
}

// The floating texts tied to a unit, above its counter.
void unitFlyingTexts(const cUnit& unit, float x, float y) {
  if (const cUnitHost* host = unitHost()) host->drawFlyingTextsOf(unit, x, y);
}

// What land and air counters share; `land` adds the size, experience and
// frozen layers and keeps the type icon at the counter's depth.
void drawCounter(cJednostka& u, const vsk::sUnitSet& set, bool land, float x, float y, float depth, int phase,
                 bool showName, const char* caller) {
  const cUnitHost* host = unitHost();
  if (!host || !host->getLastHumanCountry()) {
    vsk::logFormat("OstatniePanstwoKontrolowanePrzezCzlowieka == NULL!!! (%hs::Rysuj)\n", caller);
    return;
  }
  // Guards the indexing below: a set with too few entries draws nothing. Land needs three pairs
  // more than air, for the size, experience and frozen layers.
  if (set.rects.size() < 2 || set.styles.size() < 3 || set.pairs.size() < (land ? 10u : 7u)) return;
  const cCountry* country = countryById(u.countryId);
  const Texture* units = unitsTexture(country);
  const vsk::sGuiLayoutRect& counter = set.rects[vsk::unit_rect::kCounter];
  const Rect background = land ? kLandBackground : kAirBackground;
  // At these visibilities only an untinted background and the unidentified picture are drawn.
  // Returning here keeps the owner's colour, flag, type, strength and name from showing.
  if (u.visibility == 1 || u.visibility == 2) {
    drawScaled(units, background, counter, x, y, depth);
    drawScaled(units, kUnidentified, counter, x, y, depth);
    return;
  }
  const float front = depth - 0.001f;
  drawScaled(units, background, counter, x, y, depth, countryColour(country));
  drawScaled(units, land ? landTypeCell(u.type, u.level) : airTypeCell(u.type, u.level), counter, x, y,
             land ? depth : front);
  // Other visibilities still get the background, type icon, roundel and name, but none of the
  // layers that tell the unit's condition.
  const bool seen = u.visibility == 5 || u.visibility == 6;
  const auto& p = set.pairs;
  using namespace vsk;
  const int decoration = land ? land_part::kDecoration : air_part::kDecoration;
  if (seen) marker(p[decoration], 0, x, y, front);
  if (country && present(set.rects[unit_rect::kRoundel]))
    drawScaled(country->getFlagTexture(), kRoundel, set.rects[unit_rect::kRoundel], x, y, front);
  if (seen) {
    const cCountry* own = ownCountry();
    const bool mine = own && u.countryId == own->id;
    // Odd phases pick the second frame of a marker, so alternating phases make it blink. Panels
    // pass phase 0 and stay steady.
    const int blink = phase % 2 != 0 ? 1 : 0;
    // Levels count from 1 and frames from 0; framed() holds a level outside the picture to the
    // nearest frame.
    marker(p[land ? land_part::kLevel : air_part::kLevel], u.level - 1, x, y, front);
    if (land) {
      const int size = u.isCorps() ? host->getLargeUnitsSize() : host->getSmallUnitsSize();
      marker(p[land_part::kSize], size, x, y, front);
    }
    const int state = land ? land_part::kState : air_part::kState;
    // An own unit shows the blinking state marker while it has not attacked and still has action
    // points. Any other unit shows it steady until it has been attacked.
    if (mine ? (!u.attacked && u.actionPoints > 0) : !u.wasAttacked) marker(p[state], mine ? blink : 0, x, y, front);
    const int commander = land ? land_part::kCommander : air_part::kCommander;
    // Frame 0 stands for a commander with the unit, frame 1 for one merely in range; an ID of -1
    // means nobody is in range.
    if (u.commander) marker(p[commander], 0, x, y, front);
    else if (u.commanderInRangeId != -1) marker(p[commander], 1, x, y, front);
    if (land && u.experience > 0 && p[land_part::kExperience].present) {
      const sSkinPart& bar = p[land_part::kExperience];
      // Source and placement are cut by the same share, so the bar is cropped and not squeezed:
      // experience 25 shows the left quarter of both. Anything from 100 up shows the full bar. The
      // cut is made on a copy, as the skin's part is used again for other units.
      const float share = std::min(1.0f, static_cast<float>(u.experience) / 100.0f);
      sSkinPart scaled = bar;
      scaled.source.right = bar.source.left + static_cast<int>(static_cast<float>(bar.source.width()) * share);
      scaled.placement.w = static_cast<int>(static_cast<float>(bar.placement.w) * share);
      if (scaled.placement.w > 1) marker(scaled, 0, x, y, front);
    }
    // This marker and the supply and reinforcement ones appear only on the player's own units,
    // since they hint at what he can do with them.
    if (mine && u.actionPoints > 0) marker(p[land ? land_part::kAp : air_part::kAp], blink, x, y, front);
    if (mine && u.supplyLevel < 10) marker(p[land ? land_part::kSupply : air_part::kSupply], blink, x, y, front);
    if (mine && u.canReinforce(nullptr))
      marker(p[land ? land_part::kReinforce : air_part::kReinforce], blink, x, y, front);
    shadowedText(set.styles[unit_style::kStrength], counterStrengthText(u.getEffectiveStrengthValue()), x, y, front);
    // The cast holds because `land` is passed as true only by the methods of cJednostkaLadowa.
    if (land && static_cast<cJednostkaLadowa&>(u).freezeTime > 0) marker(p[land_part::kFrozen], 0, x, y, front);
    shadowedText(set.styles[unit_style::kApNumber], format(L"%i", u.actionPoints), x, y, front);
  }
  if (showName && settings().showUnitName) shadowedText(set.styles[unit_style::kName], u.name, x, y, front);
  // Flying texts follow the set's name style, not the setting for names, so they also show when
  // names are switched off.
  if (set.styles[unit_style::kName].present) unitFlyingTexts(u, x, y);
}

// Draws a counter scaled into a rectangle: the transform scales by the
// rectangle's width over a hex cell's 166 pixels.
template <class Draw>
void drawScaledIntoRect(const Rect& rect, Draw draw) {
  if (rect.width() <= 0) return;
  // Only the width sets the scale, the height is not used: a rectangle 83 wide gives 0.5.
  const float s = static_cast<float>(rect.width()) / 166.0f;
  vsk::gfx::SpriteBatch& batch = vsk::gfx::mapBatch();
  // A batch the caller has already begun is used as it is and left open; otherwise it is begun and
  // ended here.
  const bool own = !batch.active();
  if (own) batch.begin();
  const vsk::gfx::Transform saved = batch.transform();
  // This replaces the transform instead of multiplying it, so the map's zoom and offset do not
  // reach panels. The corner is divided by the scale in turn: left 100 at scale 0.5 is passed as
  // 200 and lands on 100.
  batch.setTransform(vsk::gfx::Transform{s, s, 0, 0});
  draw(static_cast<float>(rect.left) / s, static_cast<float>(rect.top) / s);
  batch.setTransform(saved);
  if (own) batch.end();
}

}  // namespace

void cJednostkaLadowa::Rysuj(float x, float y, float depth, int phase) {
  drawCounter(*this, vsk::unitSkin().set(vsk::kLandUnits), true, x, y, depth, phase, true, "cJednostkaLadowa");
}

// Uses the panel set at depth 0 and without the name, so the counter looks the same at any map
// zoom.
void cJednostkaLadowa::drawInRect(const vsk::gfx::Rect& rect) {
  drawScaledIntoRect(rect, [&](float x, float y) {
    drawCounter(*this, vsk::unitSkin().panelSet(vsk::kLandUnits), true, x, y, 0.0f, 0, false, "cJednostkaLadowa");
  });
}

void cJednostkaLotnicza::Rysuj(float x, float y, float depth, int phase) {
  drawCounter(*this, vsk::unitSkin().set(vsk::kAirUnits), false, x, y, depth, phase, true, "cJednostkaLotnicza");
}

void cJednostkaLotnicza::drawInRect(const vsk::gfx::Rect& rect) {
  drawScaledIntoRect(rect, [&](float x, float y) {
    drawCounter(*this, vsk::unitSkin().panelSet(vsk::kAirUnits), false, x, y, 0.0f, 0, false, "cJednostkaLotnicza");
  });
}

namespace {

// Layers a ship's counter much as drawCounter() does, but tests neither visibility nor a human
// country: whoever calls decides whether the ship may be shown.
void drawShip(cJednostkaMorska& ship, const vsk::sUnitSet& set, float x, float y, float depth, bool inBattle,
              bool viewerSide, bool withHpBar, bool showName) {
  using namespace vsk;
  if (set.rects.size() < 3 || set.styles.size() < 2 || set.pairs.size() < 3) return;
  const cCountry* country = countryById(ship.countryId);
  const Texture* units = unitsTexture(country);
  const sGuiLayoutRect& counter = set.rects[unit_rect::kNavalCounter];
  const float front = depth - 0.001f;
  // A ship still some turns from being available gets a grey background instead of its country's
  // colour.
  const bool ready = ship.availableInTurns < 1;
  drawScaled(units, kNavalBackground, counter, x, y, depth, ready ? countryColour(country) : 0xFFCCCCCC);
  drawScaled(units, navalTypeCell(ship.type), counter, x, y, front);
  marker(set.pairs[naval_part::kDecoration], 0, x, y, front);

  // The HP bar: its full length is the ship's share of the country's largest
  // naval maximum; nothing to draw without either maximum.
  const sGuiLayoutRect& bar = set.rects[unit_rect::kHpBar];
  const int largest = country ? country->rules.intAt(kSlotLargestNavalStrength) : 0;
  if (withHpBar && bar.w > 0 && ship.maxHp > 0 && largest > 0) {
    // With a bar 100 wide, maxHp 50 and a largest of 200, the full length is 25 and starts 37.5
    // in, which centres it on the placement.
    const float full = static_cast<float>(bar.w) * static_cast<float>(ship.maxHp) / static_cast<float>(largest);
    const float left = x + static_cast<float>(bar.x) + (static_cast<float>(bar.w) - full) * 0.5f;
    const float row = y + static_cast<float>(bar.y);
    // Rounding up keeps the bar from thinning away when zoomed out: a height of 3 at scale 0.25
    // gives 1, not 0.75.
    const float width = std::ceil(static_cast<float>(bar.h) * mapScale);
    const float share = std::clamp(static_cast<float>(ship.hp) / static_cast<float>(ship.maxHp), 0.0f, 1.0f);
    gfx::SpriteBatch& batch = gfx::mapBatch();
    batch.drawLine({left, row}, {left + full, row}, 0xFFFF0000, width, front);
    // The red line spans the full length, and the green one for the HP left lies over it at a
    // slightly smaller depth, so lost HP shows as red.
    batch.drawLine({left, row}, {left + full * share, row}, 0xFF00FF00, width, front - 0.0001f);
  }
  if (country && present(set.rects[unit_rect::kFlag]))
    drawScaled(country->getFlagTexture(), kFlag, set.rects[unit_rect::kFlag], x, y, front);
  if (ship.commander) marker(set.pairs[naval_part::kCommander], 0, x, y, front);
  else if (ship.commanderInRangeId != -1) marker(set.pairs[naval_part::kCommander], 1, x, y, front);
  if (inBattle) {
    const int column = ship.hexX;
    // Column 15 is the middle of the battle: the firing marker needs the ship on one side of it
    // and the shown marker the other, with the sides swapped by viewerSide. A ship on column 15
    // itself gets neither.
    if (ship.mayFire && (viewerSide ? column < 15 : column > 15)) marker(set.pairs[naval_part::kMayFire], 0, x, y, front);
    // A set may hold only the three pairs checked at the start, so this one needs its own size
    // test.
    if (set.pairs.size() > naval_part::kShown && ship.shownInBattle && (viewerSide ? column > 15 : column < 15))
      marker(set.pairs[naval_part::kShown], 0, x, y, front);
  }
  if (showName && settings().showUnitName) {
    shadowedText(set.styles[unit_style::kShipName], ship.name, x, y, front);
    if (ship.fleet) shadowedText(set.styles[unit_style::kFleetName], ship.fleet->name, x, y, front);
  }
  if (set.styles[unit_style::kShipName].present) unitFlyingTexts(ship, x, y);
}

}  // namespace

void cJednostkaMorska::draw(float x, float y, float depth, int /*unused*/, bool inBattle, int viewerSide) {
  drawShip(*this, vsk::unitSkin().set(vsk::kNavalUnits), x, y, depth, inBattle, viewerSide != 0, true, true);
}

// The panel picture leaves out the HP bar, the names and the battle markers.
void cJednostkaMorska::drawInRect(const vsk::gfx::Rect& rect) {
  drawScaledIntoRect(rect, [&](float x, float y) {
    drawShip(*this, vsk::unitSkin().panelSet(vsk::kNavalUnits), x, y, 0.0f, false, false, false, false);
  });
}
