// The map view: the camera over the hex map (scroll, zoom, glide, drag),
// the per-frame drawing loop over the visible hexes and the minimap.
#include <algorithm>
#include <cmath>

#include <mutex>

#include "core/format.h"
#include "core/fatal.h"
#include "core/textbase.h"
#include "framework/gui_layout.h"
#include "framework/settings.h"
#include "framework/skins.h"
#include "framework/textures.h"
#include "platform/presentation.h"
#include "world/country/country.h"
#include "world/map.h"
#include "world/map_drawing.h"
#include "world/world_host.h"

// Keeps a camera over the hex map and draws the hexes around it. The camera is a map point shown
// at the screen centre plus a scale, and both have a target that scrolling, zooming, centring and
// dragging set and that update() approaches step by step. From the result come the reference hex,
// the scroll limits, the count of hexes to draw and the minimap frame, which the drawing code
// reads. Requests to centre, place the view or repaint the minimap wait in single slots under one
// mutex until a take function collects them.
float mapTargetScale = 1.0f;
float mapZoomFactor = 0.0f;

// One drag state is shared by the input side that fills it and by update(), viewMoving() and
// centerAtMinimapPoint() that read it. update() also clears its released flag.
sMapDragState& mapDragState() {
  static sMapDragState state;
  return state;
}

namespace {
std::mutex g_requestLock;
bool g_centringPending = false;
int g_centringColumn = 0, g_centringRow = 0;
bool g_centringFlag = false;
}  // namespace

// There is one slot, not a queue: a second request made before the first is taken replaces it.
void requestMapCentring(int column, int row, bool flag) {
  std::lock_guard<std::mutex> lock(g_requestLock);
  g_centringPending = true;
  g_centringColumn = column;
  g_centringRow = row;
  g_centringFlag = flag;
  // This runs with the lock held and the mutex is not recursive, so screenChanged() must not call
  // back into the request functions on the same thread.
  vsk::presentation().screenChanged();
}

// Hands a request out once and clears it. On false the three outputs keep whatever the caller had
// in them.
bool takeMapCentringRequest(int& column, int& row, bool& flag) {
  std::lock_guard<std::mutex> lock(g_requestLock);
  if (!g_centringPending) return false;
  g_centringPending = false;
  column = g_centringColumn;
  row = g_centringRow;
  flag = g_centringFlag;
  return true;
}

namespace {
// These slots are guarded by g_requestLock as well, so dropMapRequests() can clear all three kinds
// in one step.
bool g_viewPending = false, g_repaintPending = false;
float g_viewX = 0, g_viewY = 0, g_viewZoom = 0;
}  // namespace

void requestMapView(float x, float y, float zoomFactor) {
  std::lock_guard<std::mutex> lock(g_requestLock);
  g_viewPending = true;
  g_viewX = x;
  g_viewY = y;
  g_viewZoom = zoomFactor;
  vsk::presentation().screenChanged();
}

bool takeMapViewRequest(float& x, float& y, float& zoomFactor) {
  std::lock_guard<std::mutex> lock(g_requestLock);
  if (!g_viewPending) return false;
  g_viewPending = false;
  x = g_viewX;
  y = g_viewY;
  zoomFactor = g_viewZoom;
  return true;
}

// Clears just the pending flags. The stored coordinates stay but are not read again until a new
// request overwrites them.
void dropMapRequests() {
  std::lock_guard<std::mutex> lock(g_requestLock);
  g_centringPending = g_viewPending = g_repaintPending = false;
}

void requestMinimapRepaint() {
  std::lock_guard<std::mutex> lock(g_requestLock);
  g_repaintPending = true;
  vsk::presentation().screenChanged();
}

bool takeMinimapRepaintRequest() {
  std::lock_guard<std::mutex> lock(g_requestLock);
  const bool pending = g_repaintPending;
  g_repaintPending = false;
  return pending;
}

// Hooks may be left unset, so the code here tests each one before calling it.
sMapViewHooks& mapViewHooks() {
  static sMapViewHooks hooks;
  return hooks;
}

namespace {

int screenW() { return vsk::presentation().screenWidth(); }
int screenH() { return vsk::presentation().screenHeight(); }
// Without a hook the state is 0, which matches none of the states tested in this code, so zooming
// then does not follow the pointer.
int gameState() { return mapViewHooks().gameState ? mapViewHooks().gameState() : 0; }

// Truncating towards zero, as the view's integer fields are filled.
int truncInt(double v) {
  // Converting an out-of-range double to int is undefined, so large values are capped at two
  // thousand million. The negated test also catches NaN, which ends up as the negative cap.
  if (!(v > -2.0e9 && v < 2.0e9)) return v > 0 ? 2000000000 : -2000000000;
  return static_cast<int>(v);
}

}  // namespace

// Turns the view centre into the hex around which draw() lays its window. With viewX and viewY
// both 1000 this gives column 834 / 83 = 10 and row 834 / 98 = 8. It must run after each change of
// the view, or the wrong hexes are drawn.
void cMap::recomputeReference() {
  refColumn = (truncInt(viewX) - 166) / 83;
  refRow = truncInt((viewY - 166.0f) / 98.0f);
}

void cMap::scrollBy(float dx, float dy, float rate) {
  centring = false;
  // std::clamp needs its lower bound not to exceed the upper one, hence the std::min on the
  // limits.
  targetX = std::clamp(targetX + dx, static_cast<float>(std::min(minViewX, maxViewX)), static_cast<float>(maxViewX));
  targetY = std::clamp(targetY + dy, static_cast<float>(std::min(minViewY, maxViewY)), static_cast<float>(maxViewY));
  // The velocity comes from the clamped target, so it is 0 at a map edge. update() multiplies it
  // by 50 x elapsed, so with rate 1 an elapsed of 0.02 covers the whole distance.
  scrollVelocityX = (targetX - viewX) * rate;
  scrollVelocityY = (targetY - viewY) * rate;
  if (scrollVelocityX > 0 && scrollVelocityX < 0.1f) scrollVelocityX = 0.1f;
  if (scrollVelocityX < 0 && scrollVelocityX > -0.1f) scrollVelocityX = -0.1f;
  if (scrollVelocityY > 0 && scrollVelocityY < 0.1f) scrollVelocityY = 0.005f;
  if (scrollVelocityY < 0 && scrollVelocityY > -0.1f) scrollVelocityY = -0.1f;
}

void cMap::clampView() {
  viewX = std::clamp(viewX, static_cast<float>(std::min(minViewX, maxViewX)), static_cast<float>(maxViewX));
  viewY = std::clamp(viewY, static_cast<float>(std::min(minViewY, maxViewY)), static_cast<float>(maxViewY));
}

// Jumps without a glide. The order matters: the reference hex comes from the clamped view, and the
// minimap frame from the reference hex. The limits must already fit the current scale, so
// recomputeZoomWindow() goes first when that has changed.
void cMap::setViewPosition(float x, float y) {
  targetX = viewX = x;
  targetY = viewY = y;
  clampView();
  recomputeReference();
  computeMinimapFrame();
}

// Sets the target scale only; update() animates mapScale towards it. Positive steps lower the
// factor and so zoom in. Calling it with 0 steps just derives the target scale again from the
// current factor.
void cMap::zoom(float steps, int pointerDx, int pointerDy) {
  const float oldTarget = mapTargetScale;
  const float step = mapZoomFactor >= 0.75f ? 0.2f : 0.05f;
  mapZoomFactor = std::clamp(mapZoomFactor - steps * step, std::min(minZoomFactor, 0.0f), 1.0f);
  const float sw = static_cast<float>(screenW());
  const float full = static_cast<float>(width * kHexWidth);
  const float denominator = sw + (full - sw) * mapZoomFactor;
  // Factor 0 gives scale 1 and factor 1 fits the whole map width on the screen. With a screen of
  // 1000, a map of 3000 and factor 0.5, the scale is 1000 / 2000 = 0.5. A negative factor gives a
  // scale above 1.
  mapTargetScale = denominator > 0 ? sw / denominator : 1.0f;
  const int state = gameState();
  if (state == 7 || state == 8) {
    if (oldTarget > 0 && mapTargetScale > 0) {
      // Moves the centre so that the map point at this offset from it stays in place on the
      // screen. At offset 100, going from scale 0.5 to 1, the shift is 200 - 100 = 100 map pixels.
      // It is added up because more zoom steps can arrive before the animation has used the
      // earlier shift.
      zoomShiftX += static_cast<float>(pointerDx) / oldTarget - static_cast<float>(pointerDx) / mapTargetScale;
      zoomShiftY += static_cast<float>(pointerDy) / oldTarget - static_cast<float>(pointerDy) / mapTargetScale;
    }
  } else {
    zoomShiftX = zoomShiftY = 0;
  }
}

void cMap::update(float elapsed) {
  bool moved = false, zoomChanged = false;
  // 1. Zoom animation.
  const float step = 50.0f * elapsed;
  const float d = mapScale - mapTargetScale;
  if (d != 0) {
    // The change is limited to one step in either direction, and the last one is cut to the
    // remaining distance so the scale does not swing around its target.
    const float change = d > step ? -step : d < -step ? step : -d;
    mapScale += change;
    zoomChanged = true;
    // The share of the remaining zoom done in this update. The same share of the pointer shift is
    // applied, so both finish together: with 1.0 to go and a step of 0.5, half the shift is used
    // now and the rest next time.
    const float ratio = std::fabs(change / d);
    if (zoomShiftY != 0) {
      viewY += ratio * zoomShiftY;
      zoomShiftY -= ratio * zoomShiftY;
      moved = true;
    }
    if (zoomShiftX != 0) {
      viewX += ratio * zoomShiftX;
      zoomShiftX -= ratio * zoomShiftX;
      moved = true;
    }
  }
  // 2. Glide steps.
  const float stepX = scrollVelocityX * elapsed * 50.0f, stepY = scrollVelocityY * elapsed * 50.0f;
  // Measured after the zoom shift has moved the view. With no velocity, the glide below then takes
  // a step of 0 and lets the target catch up with the view.
  const float gapX = targetX - viewX, gapY = targetY - viewY;
  // 3.-5. Dragging with the right button.
  sMapDragState& drag = mapDragState();
  const float f = drag.ctrl ? 2.0f : 1.0f;
  if (drag.dragging) {
    // During a drag the target stays at the point where the drag began, and the view is that point
    // minus the total offset. Nothing accumulates from frame to frame. Dividing by the scale turns
    // screen pixels into map pixels.
    viewX = targetX - f * static_cast<float>(drag.dx) / mapScale;
    viewY = targetY - f * static_cast<float>(drag.dy) / mapScale;
    scrollVelocityX = scrollVelocityY = zoomShiftX = zoomShiftY = 0;
    clampView();
    recomputeReference();
    moved = true;
  } else if (drag.released) {
    // On release the dragged position becomes the new target too, so the view does not spring back
    // to where the drag began.
    targetX = viewX = targetX - f * static_cast<float>(drag.dx) / mapScale;
    targetY = viewY = targetY - f * static_cast<float>(drag.dy) / mapScale;
    scrollVelocityX = scrollVelocityY = zoomShiftX = zoomShiftY = 0;
    clampView();
    drag.released = false;
    recomputeReference();
    moved = true;
    const int state = gameState();
    // A release within 9 pixels of the start on both axes also counts as a click. The hook is
    // called after the released flag is cleared and the view is settled.
    if (drag.dx >= -9 && drag.dx <= 9 && drag.dy >= -9 && drag.dy <= 9 && (state == 7 || state == 8) &&
        mapViewHooks().shortRightClick)
      mapViewHooks().shortRightClick();
  } else {
    // 6. Gliding, each axis on its own. A centring glide keeps its target
    // until the view arrives; other glides follow the view.
    auto glide = [&](float& view, float& target, float& velocity, float& shift, float gap, float s) {
      if (gap == 0) return;
      // A step that would pass the target lands on it instead: with a gap of 5 and a step of 8 the
      // view moves 5 and stops.
      if ((gap > 0 && s > gap) || (gap < 0 && s < gap)) {
        view = target;
        velocity = 0;
        shift = 0;
      } else {
        view += s;
        // Pulling the target to the view drops the rest of the distance, so an ordinary scroll
        // goes on only while scrollBy() keeps being called.
        if (!centring) target = view;
      }
      moved = true;
    };
    glide(viewX, targetX, scrollVelocityX, zoomShiftX, gapX, stepX);
    glide(viewY, targetY, scrollVelocityY, zoomShiftY, gapY, stepY);
    if (moved) recomputeReference();
  }
  // 7. Arrival.
  if (std::fabs(viewX - targetX) <= 1 && std::fabs(viewY - targetY) <= 1) {
    // Reached whenever the view is within one map pixel of its target on both axes, also when it
    // has not moved at all. States 12 and 13 therefore end here even if the view was already in
    // place.
    centring = false;
    const int state = gameState();
    if (mapViewHooks().setGameState) {
      if (state == 12) mapViewHooks().setGameState(7);
      if (state == 13) mapViewHooks().setGameState(3);
    }
  }
  // 8.-9.
  if (!moved && !zoomChanged) return;
  // The draw window and limits depend on the scale alone, while the minimap frame depends on the
  // scale and the reference hex, so it is redone after either change.
  if (zoomChanged) recomputeZoomWindow();
  computeMinimapFrame();
}

// True while another update() still has work to do: an unfinished zoom, a gap to the target, a
// centring glide, a drag or a release not yet handled.
bool cMap::viewMoving() const {
  const sMapDragState& drag = mapDragState();
  return mapScale != mapTargetScale || viewX != targetX || viewY != targetY || centring || drag.dragging ||
         drag.released;
}

// Derives all that depends on mapScale and must follow each change of it. The limits let the
// screen edge pass the map edge by a margin: with a screen of 1000 at scale 0.5, half the screen
// is 1000 map pixels, so minViewX is 1000 - 415 = 585.
void cMap::recomputeZoomWindow() {
  const float sw = static_cast<float>(screenW()), sh = static_cast<float>(screenH());
  const float scale = mapScale > 0 ? mapScale : 1.0f;
  drawColumns = truncInt(screenColumns / scale + 2);
  drawRows = truncInt(screenRows / scale + 2);
  maxViewX = truncInt((width + 5) * kHexWidth - sw / (2 * scale));
  maxViewY = truncInt((height + 5) * kHexHeight - sh / (2 * scale));
  minViewX = truncInt(sw / (2 * scale) - 415);
  minViewY = truncInt(sh / (2 * scale) - 490);
  // When the map with its margins is smaller than the screen the limits cross. Both then become
  // their midpoint, which holds the view centred on that axis.
  if (minViewX > maxViewX) minViewX = maxViewX = truncInt((minViewX + maxViewX) * 0.5);
  if (minViewY > maxViewY) minViewY = maxViewY = truncInt((minViewY + maxViewY) * 0.5);
  viewTransform = vsk::gfx::Transform{mapScale, mapScale, 0, 0};
  vsk::selectZoomSprites(mapScale);
  vsk::selectZoomFont(mapScale);
}

// zoom() with no steps sets the target scale from the factor; the limits must then be ready before
// setViewPosition() clamps with them. mapScale itself is not set here, so update() still animates
// it to the target.
void cMap::startView() {
  mapZoomFactor = std::clamp(mapZoomFactor, std::min(minZoomFactor, 0.0f), 1.0f);
  zoom(0, 0, 0);
  recomputeZoomWindow();
  setViewPosition(viewX, viewY);
}

void cMap::startViewAtScale(float scale) {
  viewShown = true;
  const float sw = static_cast<float>(screenW());
  const float full = static_cast<float>(width * kHexWidth);
  // This also keeps the division by full - sw below from being a division by zero.
  if (!(full > sw) || !(sw > 0)) {
    // A map narrower than the screen has no zoom range to speak of.
    minZoomFactor = 0.0f;
    startView();
    return;
  }
  const float widest = sw / full;  // zoom factor 1
  // NaN is replaced first because std::clamp would pass it through.
  const float start = std::isnan(scale) ? 1.0f : std::clamp(scale, widest, kMaxStartScale);
  // The inverse of the zoom's target scale: sw / (sw + (full - sw) x factor).
  const float factor = std::clamp((sw / start - sw) / (full - sw), -1.0f, 1.0f);
  // A start closer than scale 1 needs a negative factor, and the zoom range is widened to reach
  // it. For a screen of 1000, a map of 3000 and start 2 the factor is (500 - 1000) / 2000 = -0.25.
  minZoomFactor = std::min(factor, 0.0f);
  mapZoomFactor = factor;
  zoom(0, 0, 0);
  // Setting both scales makes the view open at this scale without a zoom animation.
  mapScale = mapTargetScale = start;
  recomputeZoomWindow();
  setViewPosition(viewX, viewY);
}

void cMap::computeMinimapFrame() {
  if (width <= 0 || height <= 0 || mapScale <= 0) return;
  const float mx = static_cast<float>(minimapRect.x), my = static_cast<float>(minimapRect.y);
  const float mw = static_cast<float>(minimapRect.w), mh = static_cast<float>(minimapRect.h);
  const float sw = static_cast<float>(screenW()), sh = static_cast<float>(screenH());
  // Half the frame's width is half the visible share of the map, in minimap pixels. With a minimap
  // of 200, a screen of 1000 at scale 0.5 and a map 8000 pixels wide, a quarter is visible and
  // halfW is 25.
  const float halfW = (mw * sw / mapScale) / static_cast<float>(width * kHexWidth) * 0.5f;
  const float halfH = (mh * sh / mapScale) / static_cast<float>(height * kHexHeight) * 0.5f;
  float left = static_cast<float>(refColumn + 1) / static_cast<float>(width) * mw + mx - halfW;
  float right = left + 2 * halfW;
  float top = static_cast<float>(refRow + 1) / static_cast<float>(height) * mh + my - halfH;
  float bottom = top + 2 * halfH;
  left = std::clamp(left, mx, mx + mw);
  right = std::clamp(right, mx, mx + mw);
  top = std::clamp(top, my, my + mh);
  bottom = std::clamp(bottom, my, my + mh);
  // The first corner is repeated as the fifth point so that the line strip closes.
  minimapFrame = {vsk::gfx::PointF{left, top}, {right, top}, {right, bottom}, {left, bottom}, {left, top}};
}

// A hex outside the map is logged and the view stays as it is. The flag has no effect on the
// glide; it is just written to the log.
void cMap::CenterAtHex(int column, int row, bool flag) {
  if (!isInside(column, row)) {
    vsk::logFormat(
        textBase().getText("warning:_attempt_to_center_map_on_hex_(%i,%i)_which_is_out_of_range!"), column, row);
    return;
  }
  vsk::logLine(L"CenterAtHex");
  vsk::logFormat(L" (%i,%i) %i", column, row, flag ? 1 : 0);
  glideTo(static_cast<float>(column * kHexWidth), static_cast<float>(row * kHexHeight));
}

void cMap::glideTo(float x, float y) {
  // scrollBy() takes a distance from the current target, so the difference puts the new target on
  // the point, within the limits. It also clears centring, which is why that is set afterwards.
  scrollBy(x - targetX, y - targetY, 1.0f);
  // The glide keeps this target until the view arrives, at any frame rate.
  centring = true;
}

void cMap::centerAtMinimapPoint() {
  const sMapDragState& m = mapDragState();
  if (minimapRect.w <= 0 || minimapRect.h <= 0) return;
  // Scales the pointer's place in the minimap to a hex: 50 pixels into a minimap 200 wide, on a
  // map of 120 columns, is column 30. A pointer on the far edge gives a column equal to the width,
  // which CenterAtHex() refuses.
  const int row = truncInt(static_cast<double>(m.pointerY - minimapRect.y) / minimapRect.h * height);
  const int column = truncInt(static_cast<double>(m.pointerX - minimapRect.x) / minimapRect.w * width);
  CenterAtHex(column, row, false);
}

void cMap::draw() {
  vsk::gfx::SpriteBatch& batch = vsk::gfx::mapBatch();
  const vsk::gfx::Transform saved = batch.transform();
  batch.setTransform(viewTransform);
  // The static pieces of the hexes (terrain, rivers, rails, decorations,
  // colours, borders, grid) that lie under everything else come from a kept
  // picture while they stay the same, and counters, cities, marks and the
  // fog are drawn over it; a map on which nothing changes at all is one
  // kept picture.
  const int originX = truncInt(screenW() / (2.0 * mapScale) - viewX);
  // The origin is what must be added to a map position to put the view centre in the middle of the
  // screen after scaling. Whole numbers keep the hexes on a common grid.
  const int originY = truncInt(screenH() / (2.0 * mapScale) - viewY);
  // A scroll moves the hexes with the origin: the kept picture is moved and
  // only the strip the scroll uncovers is drawn.
  if (batch.active()) {
    batch.setKeptPictures(&keptPictures);
    batch.setOrigin({static_cast<float>(originX), static_cast<float>(originY)});
  }
  const int phase = mapViewHooks().animationPhase ? mapViewHooks().animationPhase() : 0;
  const int mode = std::min(vsk::settings().mapMode, 2);
  // The window reaches past the visible hexes on all sides, so hexes that are partly on screen are
  // drawn too; positions off the map are skipped.
  for (int row = refRow - drawRows / 2 - 1; row <= refRow + drawRows / 2 + 1; ++row)
    for (int column = refColumn - drawColumns / 2; column <= refColumn + drawColumns / 2 + 1; ++column) {
      if (!isInside(column, row)) continue;
      cHex& h = hexes[static_cast<std::size_t>(row) * width + column];
      const float x = static_cast<float>(column * kHexWidth + originX);
      // Even columns sit 49 lower, half of the row height of 98, which gives the staggered hex
      // pattern.
      const float y = static_cast<float>(row * kHexHeight + originY + (column % 2 == 0 ? 49 : 0));
      // Decorations are either absent altogether or stored in the same row-by-row order as the
      // hexes.
      const sEyecandy* deco = decorations.empty() ? nullptr : &decorations[static_cast<std::size_t>(row) * width + column];
      if (mode == 0) h.drawFull(x, y, deco, phase);
      else if (mode == 1) h.drawPlain(x, y, deco, phase);
      else h.drawPolitical(x, y);
    }
  if (mode == 0 && mapViewHooks().drawMovingUnit) {
    const float depth = vsk::mapSkin().depth[15].depth;
    mapViewHooks().drawMovingUnit(originX, originY, depth, phase);
  }
  // The batch is shared, so its earlier transform is put back for whoever draws next.
  batch.setTransform(saved);
}

void cMap::loadMinimap(std::wstring_view path) {
  cTexture& picture = vsk::sharedTexture(vsk::texture_slot::kMinimap);
  picture.release();
  // On failure the minimap's sizes and rectangle keep their earlier values, and the old picture is
  // already released.
  if (picture.load(path, cTexture::kFromFile, 1) < 0) return;
  const int pw = picture.width(), ph = picture.height();
  cTexture& layer = vsk::sharedTexture(vsk::texture_slot::kMapPicture);
  layer.release();
  layer.create(pw, ph);
  if (width <= 0 || height <= 0 || pw <= 0 || ph <= 0) return;
  // The map's proportions in floating point.
  const double r = static_cast<double>(width) / height;
  // The map fills the picture along its longer side and takes a proportional part of the other. A
  // map of 200 x 100 in a picture of 256 x 256 uses 256 x 128.
  if (r > 1) {
    minimapPictureWidth = pw;
    minimapPictureHeight = truncInt(static_cast<double>(pw) * height / width);
  } else {
    minimapPictureHeight = ph;
    minimapPictureWidth = truncInt(ph * r);
  }
  if (minimapPictureWidth <= 0 || minimapPictureHeight <= 0) return;
  const vsk::sGuiLayoutRect a = vsk::layoutRect(315);
  if (a.w <= 0 || a.h <= 0) return;
  // Fits the picture into the layout area and centres it on the side with room left. For 256 x 128
  // in an area of 300 x 200 the width decides: the scale is about 1.17, the height 150, and the
  // top moves down by 25.
  if (static_cast<double>(a.w) / a.h < r) {
    minimapScale = static_cast<float>(a.w) / static_cast<float>(minimapPictureWidth);
    minimapRect = {a.x, truncInt(a.y + (a.h - minimapPictureHeight * minimapScale) * 0.5), a.w,
                   truncInt(minimapPictureHeight * minimapScale)};
  } else {
    minimapScale = static_cast<float>(a.h) / static_cast<float>(minimapPictureHeight);
    minimapRect = {truncInt(a.x + (a.w - minimapPictureWidth * minimapScale) * 0.5), a.y,
                   truncInt(minimapPictureWidth * minimapScale), a.h};
  }
  minimapTransform = vsk::gfx::Transform{minimapScale, minimapScale, 0, 0};
  // The transform multiplies positions by the scale, so the origin is divided by it beforehand.
  minimapOriginX = truncInt(minimapRect.x / minimapScale);
  minimapOriginY = truncInt(minimapRect.y / minimapScale);
  if (mapViewHooks().minimapRectChanged) mapViewHooks().minimapRectChanged(minimapRect);
}

// Paints a colour layer over the minimap, by controller in mode 1 and by owner in other non-zero
// modes. Mode 0 leaves the layer's pixels as they were.
void cMap::updateMinimapTexture() {
  const int mode = vsk::settings().minimapOwnershipMode;
  if (mode == 0) return;
  cTexture& layer = vsk::sharedTexture(vsk::texture_slot::kMapPicture);
  vsk::gfx::Texture* t = layer.get();
  if (!t || minimapPictureWidth <= 0 || minimapPictureHeight <= 0 || width <= 0 || height <= 0) return;
  int pitch = 0;
  std::uint32_t* pixels = t->lock(pitch);
  if (!pixels) return;
  const int w = std::min(minimapPictureWidth, t->width()), h = std::min(minimapPictureHeight, t->height());
  for (int i = 0; i < h; ++i) {
    // Picks the hex behind each pixel row by proportion. The product is taken in 64 bits so it
    // cannot overflow, and the result stays below height because i is below the picture height.
    const int row = static_cast<int>(static_cast<long long>(i) * height / minimapPictureHeight);
    for (int j = 0; j < w; ++j) {
      const int column = static_cast<int>(static_cast<long long>(j) * width / minimapPictureWidth);
      const cHex& hex = hexes[static_cast<std::size_t>(row) * width + column];
      std::uint32_t value = 0;
      if (hex.isLand()) {
        // A land hex without a country to take a colour from stays clear.
        const cCountry* c = countryById(mode == 1 ? hex.controller : hex.owner);
        // The country's own top byte is replaced by 0x80, so the layer is half transparent and the
        // picture shows through.
        if (c) value = 0x80000000u | (c->colors[0] & 0x00FFFFFFu);
      }
      // The pitch is used as a count of 32-bit pixels, not bytes.
      pixels[static_cast<std::size_t>(i) * pitch + j] = value;
    }
  }
  t->unlock();
}

// Draws just the outline of the visible part, as last computed by computeMinimapFrame().
void cMap::drawMinimap() { vsk::gfx::renderer().drawLineStrip(minimapFrame.data(), 5, 0xFFFF0000, 1.0f); }
