// The running game's map on the screen: the frame's drawing of the map and
// the minimap, the view's step per frame with the centring requests of both
// threads and the right-button drag, and the input the map takes directly
// (wheel zoom, minimap click, arrow keys and Ctrl).
#include <algorithm>
#include <mutex>

#include "framework/dialog_stack.h"
#include "framework/framework.h"
#include "framework/gui_layout.h"
#include "framework/settings.h"
#include "framework/skins.h"
#include "framework/textures.h"
#include "game/flying_texts.h"
#include "game/gra.h"
#include "game/input/map_actions.h"
#include "game/temp.h"
#include "platform/app.h"
#include "platform/gfx.h"
#include "platform/messages.h"
#include "platform/presentation.h"
#include "units/attack_plan.h"
#include "units/unit.h"
#include "world/country/country.h"
#include "world/map.h"
#include "world/map_drawing.h"
#include "world/naval_visibility.h"

namespace {

// The right button as the hint box tracks it; released once on the frame
// after the button goes up.
bool g_wasDragging = false;

void readDragState() {
  sMapDragState& d = mapDragState();
  const vsk::FrameworkHooks& h = vsk::frameworkHooks();
  const bool dragging = h.rightDragging && h.rightDragging();
  if (h.rightDragOffset && (dragging || g_wasDragging)) h.rightDragOffset(d.dx, d.dy);
  if (g_wasDragging && !dragging) d.released = true;
  d.dragging = dragging;
  g_wasDragging = dragging;
}

int animationPhase() { return static_cast<int>((vsk::tickCountMs() / 100) % 6); }

}  // namespace

void installMapViewHooks() {
  sMapViewHooks& h = mapViewHooks();
  h.gameState = [] { return gGra ? gGra->getGameState() : 0; };
  h.setGameState = [](int state) {
    if (gGra) gGra->setGameState(state);
  };
  h.shortRightClick = [] {
    if (!gGra) return;
    gGra->cancelMapAction();
    // A fleets dialog hidden for a pick on the map closes with the pick: it
    // would come back a moment later over whatever the player clicked next.
    auto& p = vsk::presentation();
    if (const vsk::Presentation::DialogSelection top = p.topDialogSelection(); top.pickAbandoned) {
      p.closeDialog(top.dialogId);
      gGra->temp.setStatusText(L"");
      return;
    }
    if (vsk::StackDialog* d = vsk::currentDialog(); d && !d->isVisible()) d->onTopAgain();
  };
  h.animationPhase = animationPhase;
  vsk::frameworkHooks().centerMapOnHex = requestMapCentring;
  vsk::frameworkHooks().updateMinimapTexture = requestMinimapRepaint;
  // The loader asks on its own thread for the game it is building (the
  // current game object, not yet drawn): the picture's pixels load there.
  vsk::frameworkHooks().loadMinimap = [](std::wstring_view path) {
    if (gGra && gGra->map) gGra->map->loadMinimap(path);
  };
  vsk::frameworkHooks().selectZoomGraphics = [] {
    vsk::selectZoomSprites(mapScale);
    vsk::selectZoomFont(mapScale);
  };
  h.drawMovingUnit = [](int originX, int originY, float depth, int phase) {
    if (!gGra) return;
    cUnit* unit = gGra->temp.movingUnit.unit;
    if (!unit || unit->visibility == 0 || unit->isNaval()) return;
    const float x = static_cast<float>(unit->hexX * cMap::kHexWidth + originX);
    const float y = static_cast<float>(unit->hexY * cMap::kHexHeight + originY + (unit->hexX % 2 == 0 ? 49 : 0));
    static_cast<cJednostka*>(unit)->Rysuj(x, y, depth, phase);
  };
}

void cGra::prepareMapDrawing() {
  sMapDrawContext& ctx = mapDrawContext();
  const cCountry* current = temp.currentCountry;
  const cCountry* viewer = current && current->isHumanControlled() ? current : temp.lastHumanCountry;
  ctx.viewerId = viewer ? viewer->id : 0;
  ctx.fogOfWar = isFogOfWarOn();
  ctx.interactionMode = temp.mapActionMode;
  // The frame holds the game lock here; the worker replaces and frees the
  // plan only under it, so the copy is whole.
  ctx.attackArrows = sAttackArrows{};
  if (const sAttackPlan* plan = temp.attackPlan) {
    ctx.attackArrows.present = true;
    ctx.attackArrows.defender = plan->defender;
    ctx.attackArrows.targetX = plan->targetX;
    ctx.attackArrows.targetY = plan->targetY;
    for (int k = 0; k < sAttackPlan::kSlots; ++k)
      ctx.attackArrows.slots[static_cast<std::size_t>(k)] = plan->attackers[k] != nullptr;
  }
  ctx.tutorialMarks = [this](const cHex& hex) {
    vsk::TutorialHooks* t = static_cast<vsk::GameHooks*>(this)->tutorial();
    return t && t->isActive() && t->isExpectedHex(hex.x, hex.y);
  };
  ctx.drawFlyingTexts = [this](const cHex& hex, float x, float y) {
    if (flyingTexts) flyingTexts->drawTextsAt(hex.x, hex.y, nullptr, x, y);
  };
  for (int i = 0; i < 6; ++i) ctx.airSuperiorityColours[static_cast<std::size_t>(i)] = static_cast<vsk::gfx::Color>(airSuperiorityColors[i]);

  vsk::sSeaNodeDrawing& sea = vsk::seaNodeDrawing();
  const vsk::sSettings& set = vsk::settings();
  sea.othersPicture = vsk::sharedTexture(vsk::texture_slot::kOthers).get();
  sea.mapTransform = map ? &map->viewTransform : nullptr;
  sea.animationPhase = animationPhase();
  sea.showUnits = set.showUnit;
  sea.showSeaZoneNames = set.showSeaZoneName;
  sea.hideFleetPopup = set.hideFleetPopup;
  const vsk::sTextStyle& label = vsk::mapSkin().city().texts[vsk::city_text::kName];
  sea.labelFont = vsk::zoomedFont(label, mapScale);  // the labels follow the map's zoom
  sea.zoomShowsSeaZoneNames = label.present && sea.labelFont >= 0;
  sea.seaZoneLabelRect = label.rect;
  sea.shadowColor = label.shadow;
  sea.textColor = label.text;
  sea.hoverFont = 0;
  sea.layoutRect = [](int id, vsk::gfx::Rect& rect) {
    const vsk::sGuiLayoutRect r = vsk::layoutRect(id);
    if (r.w < 0 || r.h < 0) return false;
    rect = vsk::gfx::Rect{r.x, r.y, r.x + r.w, r.y + r.h};
    return true;
  };
}

void cGra::scrollMap(float dx, float dy) {
  if (map) map->scrollBy(dx, dy, 1.0f);
}

void cGra::updateMap(float elapsedSeconds) {
  if (!map) return;
  int column = 0, row = 0;
  bool flag = false;
  if (takeMapCentringRequest(column, row, flag)) map->CenterAtHex(column, row, flag);
  float x = 0, y = 0, zoomFactor = 0;
  if (takeMapViewRequest(x, y, zoomFactor)) {
    mapZoomFactor = zoomFactor;
    map->zoom(0, 0, 0);
    map->glideTo(x, y);
  }
  if (takeMinimapRepaintRequest()) map->updateMinimapTexture();
  readDragState();
  map->update(elapsedSeconds);
}

void cGra::tickMoveAnimation() {
  if (gGra == this) ::tickMoveAnimation();
}

double cGra::nextChangeIn() const {
  switch (getGameState()) {
    case game_state::kHumanInput:
    case game_state::kPaused:
      break;
    case game_state::kEndOfTurn:
    case game_state::kComputerTurn:
    case game_state::kSeaBattlePhase:
    case game_state::kEnding:
      // The worker changes the game as it goes: shown at a bounded rate.
      return 0.05;
    default:  // a move or a camera glide under way, the sea-battle screen, a load
      return 0.0;
  }
  if (map && map->viewMoving()) return 0.0;
  if (flyingTexts && flyingTexts->getCount() > 0) return 0.0;
  // The counters blink with the animation phase, a step of 100 ms.
  return static_cast<double>(100 - vsk::tickCountMs() % 100) / 1000.0;
}

float cGra::mapZoom() const { return mapScale; }

void cGra::onMapMouse(bool click, bool, bool, bool, bool, int wheel, int x, int y) {
  // The right button drags the view through the framework's drag state and
  // a short right click cancels the map action (installMapViewHooks); the
  // middle and side buttons do nothing on the map. A left click in the
  // minimap centres the view there; one on the map clicks its hex.
  sMapDragState& d = mapDragState();
  d.pointerX = x;
  d.pointerY = y;
  if (!map) return;
  auto& p = vsk::presentation();
  // A click meant for a box that has just closed, or the second click of a
  // double click that has already acted, is no click on the map.
  if (click && p.mapClicksHeld()) click = false;
  const vsk::sGuiLayoutRect& m = map->minimapRect;
  const bool inMinimap = m.w > 0 && m.h > 0 && x >= m.x && x < m.x + m.w && y >= m.y && y < m.y + m.h;
  const bool overControl = p.controlUnderCursor(x, y);
  if (wheel != 0 && !overControl)
    map->zoom(static_cast<float>(wheel) / vsk::msg::WheelDelta, x - p.screenWidth() / 2, y - p.screenHeight() / 2);
  if (click && inMinimap) {
    map->centerAtMinimapPoint();
    map->update(100.0f);
  }
  sHexUnderCursor hex;
  if (!overControl && !inMinimap)
    hex = cursorToHex(x, y, p.screenWidth(), p.screenHeight(), mapScale, map->viewX, map->viewY, map->width,
                      map->height);
  temp.setPointedHex(hex.valid ? map->getHex(hex.column, hex.row) : nullptr);
  if (click && hex.valid && getGameState() == game_state::kHumanInput && humanTurnInHand())
    onMapClick(hex.column, hex.row);
}

void cGra::onKey(unsigned key, bool down, bool) {
  // Either Ctrl is Ctrl to the game; the map's drag follows it too.
  if (key == vsk::vk::LControl || key == vsk::vk::RControl) key = vsk::vk::Control;
  if (key == vsk::vk::Control) mapDragState().ctrl = down;
  onKey(static_cast<int>(key), down);
}

void cGra::storeViewOfCurrentCountry() {
  cCountry* current = temp.currentCountry;
  // A view zoomed in past scale 1 (a start from the settings) is kept as
  // fully in: a negative zoom factor reads as "no view stored".
  if (current && map) current->setSavedView(map->viewX, map->viewY, std::max(mapZoomFactor, 0.0f));
}

bool cGra::restoreSavedView(const cCountry& country) {
  if (!map || country.savedViewZoom < 0) return false;
  requestMapView(country.savedViewX, country.savedViewY, country.savedViewZoom);
  return true;
}
