/*
 * Shows one sea battle as a grid of hex cells and turns clicks, keys and frame time into calls on
 * the battle object, which decides the results. Opening takes over the map's global zoom, sets the
 * ships on their cells and frames them; closing puts the zoom back and then clears the flag shared
 * with the opener. A click selects a ship, moves it or fires, while the buttons for ending a turn
 * or the battle hand the shooting to the frame move. The cells' unit pointers, their mark bits and
 * the selection must stay in step, so each path that ends an action clears them together.
 */
#include "menus/sea_battle_menu.h"

#include <algorithm>
#include <cmath>

#include "core/fatal.h"
#include "core/format.h"
#include "core/textbase.h"
#include "framework/dialog_stack.h"
#include "framework/game_lock.h"
#include "framework/framework.h"
#include "framework/gui_layout.h"
#include "framework/skins.h"
#include "game/flying_texts.h"
#include "game/gra.h"
#include "game/input/map_actions.h"
#include "gui/control.h"
#include "gui/edit_box.h"
#include "gui/gui_state.h"
#include "platform/app.h"
#include "platform/gfx.h"
#include "platform/presentation.h"
#include "units/sea_battle.h"
#include "units/unit.h"
#include "world/country/country.h"
#include "world/map.h"

namespace {

// Gives a null string or text as the text base returns it, keyed by the name used in the text
// files.
const wchar_t* battleText(const char* key) { return textBase().getText(key); }

// Places of the ships: other ships (P1) and carriers (P2), as column and row
// offsets from the side's first column and row 16.
constexpr int kShipDx[] = {0, 0, 2, 2, 0, 0, 2, 4, 4, 4, 2, 0, 0, 2, 4, 6, 6, 6, 6, 4, 2, 0};
// Read in pairs with kShipDx: the third ship has offsets 2 and -1, so on side 1 it stands at
// column 13 - 2 = 11, row 16 - 1 = 15. Both tables need kShipPlaces entries.
constexpr int kShipDy[] = {0, -2, -1, 1, 2, -4, -3, -2, 0, 2, 3, 4, -6, -5, -4, -3, -1, 1, 3, 4, 5, 6};
// Fifteen rows fanned out from the middle, used twice: once for the front carrier column and once
// for the column behind it, which makes the 30 places. Rows run from 16 - 14 = 2 to 16 + 14 = 30,
// the last row of the grid.
constexpr int kCarrierDy[] = {0, -2, 2, -4, 4, -6, 6, -8, 8, -10, 10, -12, 12, -14, 14};
constexpr int kShipPlaces = 22, kCarrierPlaces = 30;
constexpr int kMiddleColumn = 15;
constexpr float kBattleZoom = 0.4f;
constexpr int kCameraLimitX = 2490, kCameraLimitY = 2940;

// Transports take no part in shots started by a click: clickCell turns the shot down when either
// side's selected ship is one.
bool isTransport(const cJednostkaMorska* s) {
  return s->type == unit_type::kCargoShip || s->type == unit_type::kAmphibiousShip;
}

// Falls back to 1024 x 768 while the application reports no size, so the zoom and camera sums do
// not work with a zero screen.
int battleScreenWidth() { return vsk::app().width() > 0 ? vsk::app().width() : 1024; }
int battleScreenHeight() { return vsk::app().height() > 0 ? vsk::app().height() : 768; }

}  // namespace

// The battle may be null: the texts then fall back to empty or 0 and the grid stays without ships.
// The flag may be null too, in which case closing signals nobody.
cSeaBattleMenu::cSeaBattleMenu(cSeaBattle* battle, std::shared_ptr<std::atomic<bool>> openFlag)
    : battle_(battle), openFlag_(std::move(openFlag)), grid_(static_cast<std::size_t>(kSize * kSize)) {
  if (gGra) gGra->setGameState(game_state::kSeaBattleScreen);
  if (vsk::currentDialog()) vsk::popDialogs(-1);
  vsk::logLine(L"----- Sea Battle Screen -----");

  const vsk::sGuiLayoutRect frame = vsk::layoutRect(650);
  dialog_.addFrame(650, frame.x, frame.y, frame.w, frame.h);
  CDXUTStatic* s = nullptr;
  if (dialog_.addStaticAt(651, battleText("seabattle_title"), &s) == S_OK) s->setEnabled(false);
  if (dialog_.addStaticAt(652, battle_ ? battle_->location : L"", &s) == S_OK) s->setEnabled(false);
  addLabelledEditBox(&dialog_, kTurnsLeft, vsk::format(L"%i", battle_ ? battle_->turnsLeft : 0),
                     battleText("seabattle_turns_left_hint"), 653, battleText("seabattle_turns_left"));
  addLabelledEditBox(&dialog_, kTimeout, L"-", battleText("seabattle_next_turn_timeout_hint"), 662,
                     battleText("seabattle_next_turn_timeout"));
  addLabelledMemo(&dialog_, kLog, battle_ ? battle_->battleLog : L"", 655, battleText("seabattle_log"));
  dialog_.addButtonAt(kRetreat, battleText("seabattle_retreat"), battleText("seabattle_retreat_hint"));
  // Retreat needs a selected ship, so it stays off until clickCell accepts one that may act.
  dialog_.setControlEnabled(kRetreat, false);
  dialog_.addButtonAt(kAutoEnd, battleText("seabattle_auto_end"), battleText("seabattle_auto_end_hint"));
  dialog_.addButtonAt(kShot, battleText("seabattle_execute_shot"), battleText("seabattle_next_turn_hint"));
  dialog_.addButtonAt(kNextTurn, battleText("seabattle_next_turn"), battleText("seabattle_next_turn_hint"));
  dialog_.addButtonAt(kClose, battleText("seabattle_close"), battleText("seabattle_close_hint"));
  // The way out opens through enableCloseOnly; until then neither the button nor its key leaves
  // the battle.
  dialog_.setControlEnabled(kClose, false);

  // Row by row, the same order that cell() computes: index 100 is column 7, row 3, and 3 * 31 + 7
  // gives 100 again. The two must change together.
  for (int i = 0; i < kSize * kSize; ++i) {
    cHex& h = grid_[static_cast<std::size_t>(i)];
    h.x = static_cast<std::int16_t>(i % kSize);
    h.y = static_cast<std::int16_t>(i / kSize);
    h.unit = nullptr;
    h.terrain = kTerrainWater;
    // Columns 0 to 3 and 27 to 30 are the back strips, where placeShips puts the carriers.
    h.marks = (h.x < 4 || h.x > 26) ? kMarkBack : 0;
  }
  // Must come before the next line: mapScale is shared with the map, and its old value is needed
  // again in close().
  savedZoom_ = mapScale;
  mapScale = mapTargetScale = kBattleZoom;
  // Ships first, since frameShips finds them by looking through the cells.
  placeShips();
  frameShips();
  vsk::selectZoomSprites(1.0f);
  dialog_.setVisible(true);
}

cSeaBattleMenu::~cSeaBattleMenu() = default;

// Callers divide by this value, so a zoom of zero or less is replaced by the starting zoom.
float cSeaBattleMenu::zoom() const { return mapScale > 0 ? mapScale : kBattleZoom; }

// Mirrors the sides about column 15: other ships start at columns 13 and 17 and spread outwards,
// carriers stand at 3 and 1 or at 27 and 29. Carriers and other ships are counted apart, so one
// kind does not use up the other's places.
void cSeaBattleMenu::placeShips() {
  if (!battle_) return;
  for (int side = 0; side < 2; ++side) {
    const cSeaBattle::tShips* ships = side == 0 ? battle_->side1 : battle_->side2;
    if (!ships) continue;
    int carriers = 0, others = 0;
    for (cJednostkaMorska* ship : *ships) {
      // A ship beyond the last place keeps -1 for both, which is also written to its hex position:
      // it stays in the battle's list but has no cell to be drawn in or clicked on.
      int column = -1, row = -1;
      if (ship->type == unit_type::kCarrier) {
        if (carriers < kCarrierPlaces) {
          const int dx = carriers < 15 ? 0 : 2;
          column = side == 0 ? 3 - dx : 27 + dx;
          row = 16 + kCarrierDy[carriers % 15];
        }
        ++carriers;
      } else {
        if (others < kShipPlaces) {
          column = side == 0 ? 13 - kShipDx[others] : 17 + kShipDx[others];
          row = 16 + kShipDy[others];
        }
        ++others;
      }
      ship->hexX = column;
      ship->hexY = row;
      if (column >= 0 && row >= 0 && row < kSize) cell(column, row).unit = ship;
    }
  }
}

// Finds the box around the ships' cells, chooses the zoom that fits it into the free field, then
// places the camera. With one ship at column 13 and one at 17, both in row 16, the middles are
// 1159 and 1491, so spanX is 332 + 249 = 581; a field 1024 wide would allow 1.76, which is cut to
// 1.
void cSeaBattleMenu::frameShips() {
  // Where a cell's middle lies on the grid picture (world pixels).
  const auto middleX = [](int column) { return kCellWidth * column + 80; };
  // Even columns sit half a cell lower than odd ones; onRender shifts them the same way, and the
  // two must agree.
  const auto middleY = [](int column, int row) { return kCellHeight * row + (column % 2 == 0 ? kCellHeight / 2 : 0) + 85; };
  // Right below left means that no ship has been met yet; the first one sets all four edges.
  int left = 0, right = -1, top = 0, bottom = -1;
  for (const cHex& h : grid_) {
    if (!h.unit) continue;
    const int x = middleX(h.x), y = middleY(h.x, h.y);
    if (right < left) {
      left = right = x;
      top = bottom = y;
    }
    left = std::min(left, x);
    right = std::max(right, x);
    top = std::min(top, y);
    bottom = std::max(bottom, y);
  }
  // Without ships the view keeps the zoom and camera it had.
  if (right < left) return;
  const float w = static_cast<float>(battleScreenWidth()), h = static_cast<float>(battleScreenHeight());
  // The field: the screen left of the control frame when the frame stands at its right.
  const vsk::sGuiLayoutRect frame = vsk::layoutRect(650);
  // A frame in the left half or starting at the middle does not narrow the field; the ships are
  // then centred on the whole screen.
  const float field = frame.x > battleScreenWidth() / 2 ? static_cast<float>(frame.x) : w;
  // A cell and a half of sea around the outermost ships.
  const float spanX = static_cast<float>(right - left) + 3.0f * kCellWidth;
  const float spanY = static_cast<float>(bottom - top) + 3.0f * kCellHeight;
  const float z = std::clamp(std::min(field / spanX, h / spanY), kBattleZoom, 1.0f);
  mapScale = mapTargetScale = z;
  // The middle of the ships at the middle of the field.
  float camX = static_cast<float>(left + right) / 2.0f + (w - field) / (2.0f * z);
  // Only the horizontal middle is shifted for the frame. With a screen of 1024, a field of 800 and
  // zoom 1, the camera goes 112 to the right, which puts the ships' middle at screen x 512 - 112 =
  // 400, half the field.
  float camY = static_cast<float>(top + bottom) / 2.0f;
  // The grid's hexes span about 30 to 2627 and 36 to 3074 world pixels:
  // where the grid is wider than the view, no dark shows beside it.
  const auto keepInside = [](float& cam, float half, float lo, float hi) {
    // The test also keeps the clamp valid: with a view wider than the grid the lower bound would
    // exceed the upper one, which std::clamp does not allow.
    if (hi - lo >= 2.0f * half) cam = std::clamp(cam, lo + half, hi - half);
  };
  keepInside(camX, w / (2.0f * z), 30.0f, 2627.0f);
  keepInside(camY, h / (2.0f * z), 36.0f, 3074.0f);
  // Camera and target get the same value, so no glide starts on opening.
  camX_ = targetX_ = static_cast<int>(camX);
  camY_ = targetY_ = static_cast<int>(camY);
}

// Positions off the grid are ignored, which covers ships that got no place and carry -1. The
// selection is dropped with the unit, so a later click does not start from an emptied cell.
void cSeaBattleMenu::clearGridCell(int column, int row) {
  if (column < 0 || column >= kSize || row < 0 || row >= kSize) return;
  cHex& h = cell(column, row);
  h.unit = nullptr;
  if (selected_ == &h) selected_ = nullptr;
  if (previous_ == &h) previous_ = nullptr;
}

// Ends the player's part in the battle; the keys follow, because onKeyboard asks whether the
// button is enabled.
void cSeaBattleMenu::enableCloseOnly() {
  for (int id : {kRetreat, kNextTurn, kShot, kAutoEnd}) dialog_.setControlEnabled(id, false);
  dialog_.setControlEnabled(kClose, true);
}

// Goes through the same path as a real press, so the buttons are locked and the timer is reset
// just as for a click.
void cSeaBattleMenu::pressAutoEndIfAuto() {
  if (battle_ && battle_->automatic) onGuiEvent(EVENT_BUTTON_CLICKED, kAutoEnd, dialog_.getControlById(kAutoEnd));
}

// Takes a mask, so several kinds of mark can go in one pass while the others, such as the back
// strips, stay.
void cSeaBattleMenu::clearMarks(std::uint32_t marks) {
  for (cHex& h : grid_) h.marks &= ~marks;
}

// Marks the free cells a ship may move to within its own half. Carriers also reach the outer
// columns: 1 to 13 on the left against 5 to 13 for others, 17 to 29 on the right against 17 to 25.
void cSeaBattleMenu::markMoves(const cJednostkaMorska& ship) {
  clearMarks(kMarkMove);
  // Checked after the clearing, so a ship that has moved leaves no marks of the one selected
  // before.
  if (ship.movedInBattle) return;
  const bool carrier = ship.type == unit_type::kCarrier;
  int first = 0, last = 0;
  if (ship.hexX < kMiddleColumn) {
    first = carrier ? 1 : 5;
    last = 13;
  } else {
    first = 17;
    last = carrier ? 29 : 25;
  }
  for (int c = first; c <= last; c += 2)
    for (int r0 = 0; r0 <= 28; r0 += 2) {
      // Only odd columns are visited, and every second one is shifted by a row: column 5 gives 5 %
      // 4 / 2 = 0 and even rows, column 7 gives 1 and odd rows. The highest row is 28 + 1 = 29,
      // inside the grid.
      cHex& h = cell(c, r0 + (c % 4) / 2);
      if (!h.unit) h.marks |= kMarkMove;
    }
}

// Goes by the selected cell's country, so selected_ must be set before the call. Ships that are
// not shown get no mark, and clickCell refuses them as well.
void cSeaBattleMenu::markTargets() {
  clearMarks(kMarkTarget);
  if (!selected_ || !selected_->unit || !gGra) return;
  const int own = selected_->unit->countryId;
  for (cHex& h : grid_) {
    const auto* ship = static_cast<const cJednostkaMorska*>(h.unit);
    if (ship && ship->shownInBattle && gGra->relations.isAtWar(own, ship->countryId)) h.marks |= kMarkTarget;
  }
}

void cSeaBattleMenu::refreshLog() {
  if (auto* m = dialog_.get<CDXUTMemo>(kLog, DXUT_CONTROL_MEMO)) {
    m->setText(battle_ ? battle_->battleLog : L"");
    m->scrollToEnd();
  }
}

// Fires one shot and brings the turn counter and log up to date. Clicks, the button and the
// automatic runs all come through here. The lock ends with its block, before the controls are
// touched.
void cSeaBattleMenu::executeShot() {
  if (!battle_) return;
  {
    // A shot may sink ships: the game's lists change while the worker,
    // whose battle it is, waits for the screen.
    vsk::GameLockGuard lock;
    battle_->nextShot();
  }
  if (auto* e = dialog_.get<CDXUTEditBox>(kTurnsLeft, DXUT_CONTROL_EDITBOX))
    e->setText(vsk::format(L"%i", battle_->turnsLeft));
  refreshLog();
}

// Looks at the control's number alone, not at the event, which lets keys and pressAutoEndIfAuto
// call it directly.
void cSeaBattleMenu::onGuiEvent(int, int controlId, void*) {
  switch (controlId) {
    case kRetreat:
      // The retreat comes before the selection is cleared, because the ship is taken from the
      // selected cell.
      if (battle_ && selected_ && selected_->unit)
        battle_->tryRetreat(static_cast<cJednostkaMorska*>(selected_->unit));
      selected_ = previous_ = nullptr;
      dialog_.setControlEnabled(kRetreat, false);
      clearMarks(kMarkSelected | kMarkMove | kMarkTarget);
      shooterChosen_ = 0;
      refreshLog();
      return;
    case kClose: close(); return;
    case kNextTurn:
    case kAutoEnd:
      // Locked for the whole automatic run; onFrameMove turns three of them on again after a
      // finished turn, while retreat waits for a new selection.
      for (int id : {kShot, kNextTurn, kAutoEnd, kRetreat}) dialog_.setControlEnabled(id, false);
      selected_ = previous_ = nullptr;
      clearMarks(kMarkSelected | kMarkMove | kMarkTarget);
      shooterChosen_ = 0;
      if (battle_) {
        if (controlId == kNextTurn) battle_->requestTurnEnd();
        else battle_->requestAutoEnd();
        // From zero, the next frame with time elapsed makes the timer negative, so an automatic
        // run begins with a shot at once.
        battle_->shotTimer = 0;
      }
      return;
    case kShot: executeShot(); return;
    default: return;
  }
}

void cSeaBattleMenu::close() {
  vsk::setCurrentMenu(nullptr);
  vsk::installGameCallbacks();
  if (gGra) gGra->setGameState(game_state::kSeaBattlePhase);
  // Current and target zoom are both restored, otherwise the map would start zooming towards this
  // screen's last target.
  mapScale = mapTargetScale = savedZoom_;
  // Last: the waiting worker goes on from here.
  if (openFlag_) openFlag_->store(false);
}

void cSeaBattleMenu::onKeyboard(unsigned vk, bool down, bool alt) {
  // The arrow keys are held in the game's key state, which the frame move
  // scrolls by; the game keeps them while this screen has the keyboard.
  constexpr unsigned kLeft = 37, kDown = 40;
  // Codes 37 to 40 are left, up, right and down. Releases must be passed on too, so this stands
  // before the test that drops them; otherwise a key would stay held and the view would go on
  // scrolling.
  if (vk >= kLeft && vk <= kDown) {
    if (vsk::GameHooks* game = vsk::currentGame()) game->onKey(vk, down, alt);
    return;
  }
  if (!down) return;
  int id = 0;
  switch (vk) {
    case 'R': id = kRetreat; break;
    case 'C': id = kClose; break;
    case 'T': id = kNextTurn; break;
    case 'M': id = kShot; break;
    case 'E': id = kAutoEnd; break;
    default: return;
  }
  CDXUTControl* button = dialog_.getControlById(id);
  // A key does no more than its button could: while the button is disabled, the key is ignored.
  if (button && button->getEnabled()) onGuiEvent(EVENT_BUTTON_CLICKED, id, button);
}

// The frame, 650, does not count, since it is only the background of the controls. Points are made
// relative to the dialog before the test.
bool cSeaBattleMenu::overControl(int x, int y) {
  for (CDXUTControl* c : dialog_.controls())
    if (c->getVisible() && c->getID() != 650 && c->containsPoint(x - dialog_.getX(), y - dialog_.getY()))
      return true;
  return false;
}

cHex* cSeaBattleMenu::cellAt(int x, int y) {
  const int w = battleScreenWidth(), h = battleScreenHeight();
  if (x < 0 || y < 0 || x >= w || y >= h || overControl(x, y)) return nullptr;
  const sHexUnderCursor at = cursorToHex(x, y, w, h, zoom(), static_cast<float>(camX_), static_cast<float>(camY_),
                                         kSize, kSize);
  return at.valid ? &cell(at.column, at.row) : nullptr;
}

// Zooming works at any time, while selecting and acting wait until no automatic run is going on
// and turns are left.
void cSeaBattleMenu::onMouse(bool left, bool right, bool, bool, bool, int wheel, int x, int y) {
  mouseX_ = x;
  mouseY_ = y;
  const bool onControl = overControl(x, y);
  if (wheel != 0 && !onControl) {
    // The smallest zoom at which the grid's cells fit the screen both ways: at 1024 x 768 it is
    // the lesser of 1024 / 2573 and 768 / 3038, about 0.25. A wheel value of 120 changes the
    // target by 0.05; onFrameMove then follows it.
    const float least = std::min(static_cast<float>(battleScreenWidth()) / (kSize * kCellWidth),
                                 static_cast<float>(battleScreenHeight()) / (kSize * kCellHeight));
    mapTargetScale = std::clamp(mapTargetScale + static_cast<float>(wheel) / 24.0f / 100.0f, least, 1.0f);
  }
  cHex* target = cellAt(x, y);
  const bool accepting = battle_ && !battle_->autoToEnd && !battle_->autoToTurnEnd && battle_->turnsLeft > 0;
  const bool tutorial = vsk::currentGame() && vsk::currentGame()->tutorial();
  if (right && !onControl && accepting && !tutorial) {
    selected_ = previous_ = nullptr;
    dialog_.setControlEnabled(kRetreat, false);
    clearMarks(kMarkSelected | kMarkMove | kMarkTarget);
  }
  if (left && !onControl && accepting && target) clickCell(target);
  if (right && !onControl && !tutorial) {
    selected_ = previous_ = nullptr;
    shooterChosen_ = 0;
  }
}

// Tells three cases apart: a ship in the acting half is selected, a ship elsewhere is shot at, and
// an empty cell receives the ship selected before. The caller has checked that there is a battle
// and a cell.
void cSeaBattleMenu::clickCell(cHex* target) {
  previous_ = selected_;
  selected_ = target;
  const bool firstActs = battle_->side1ToMove;
  // Side 1 holds the columns below 15 and side 2 those above; column 15 belongs to neither.
  const bool inActingHalf = firstActs ? target->x < kMiddleColumn : target->x > kMiddleColumn;
  auto* ship = static_cast<cJednostkaMorska*>(target->unit);
  if (ship && inActingHalf) {
    const cCountry* owner = gGra ? gGra->getCountry(ship->countryId) : nullptr;
    const bool mayAct = owner && owner->isHumanControlled() && !ship->movedInBattle;
    dialog_.setControlEnabled(kRetreat, mayAct);
    if (!mayAct) {
      // A refused ship leaves the earlier selection in place.
      selected_ = previous_;
      return;
    }
    // The battle's two selection calls go by side, not by role: selectShooter takes side 1's ship
    // and selectTarget side 2's, whichever side is acting. The shot below therefore swaps them in
    // the same way.
    if (firstActs) {
      if (previous_) previous_->marks &= ~kMarkSelected;
      battle_->selectShooter(ship->id);
    } else {
      clearMarks(kMarkSelected);
      battle_->selectTarget(ship->id);
    }
    target->marks |= kMarkSelected;
    shooterChosen_ = 1;
    markMoves(*ship);
    markTargets();
    return;
  }
  if (ship) {
    // The selected cell now holds a ship of the other half, which must not be sent into retreat.
    dialog_.setControlEnabled(kRetreat, false);
    const cJednostkaMorska* acting = firstActs ? battle_->selected1 : battle_->selected2;
    const cJednostkaMorska* clickedSide = firstActs ? battle_->selected2 : battle_->selected1;
    if (!ship->shownInBattle || !acting || isTransport(acting) || shooterChosen_ != 1 || !clickedSide ||
        isTransport(clickedSide))
      return;
    // The clicked ship has to be handed over before executeShot, which fires with the battle's
    // current selection.
    if (firstActs) battle_->selectTarget(ship->id);
    else battle_->selectShooter(ship->id);
    clearMarks(kMarkSelected | kMarkMove | kMarkTarget);
    executeShot();
    shooterChosen_ = 0;
    return;
  }
  auto* moving = previous_ ? static_cast<cJednostkaMorska*>(previous_->unit) : nullptr;
  // A refused click on an enemy leaves that enemy's cell as the previous one while shooterChosen_
  // is still 1. Without this test, a click on a marked cell would then move the enemy ship across.
  const bool sameHalf =
      previous_ && ((previous_->x < kMiddleColumn && target->x < kMiddleColumn) ||
                    (previous_->x > kMiddleColumn && target->x > kMiddleColumn));
  if (shooterChosen_ != 1 || !moving || moving->movedInBattle || !sameHalf || !(target->marks & kMarkMove)) return;
  clearMarks(kMarkSelected | kMarkTarget);
  {
    // The ship's place is game state, while the worker waits for this screen.
    vsk::GameLockGuard lock;
    moving->hexX = target->x;
    moving->hexY = target->y;
  }
  // The target is empty at this point and the previous cell holds the ship, so the two differ and
  // clearing the old cell cannot wipe the new one.
  target->unit = moving;
  previous_->unit = nullptr;
  // Moving costs the ship its shot and further moves, and also hides it: markTargets and clickCell
  // pass over ships that are not shown.
  moving->mayFire = false;
  moving->movedInBattle = true;
  moving->shownInBattle = false;
  shooterChosen_ = 0;
  clearMarks(kMarkMove);
  dialog_.setControlEnabled(kRetreat, false);
}

// Runs the automatic shooting first, then scrolling, zoom and glide, all measured by time rather
// than by frames.
void cSeaBattleMenu::onFrameMove(double time, float elapsed) {
  if (battle_ && battle_->autoToEnd) {
    battle_->shotTimer -= elapsed;
    if (battle_->shotTimer < 0) {
      executeShot();
      if (battle_->turnsLeft <= 0) {
        battle_->autoToEnd = false;
        if (auto* e = dialog_.get<CDXUTEditBox>(kTimeout, DXUT_CONTROL_EDITBOX)) e->setText(L"-");
      }
      // Stays negative, so the next frame fires again: one shot a frame, unless the timer is set
      // anew in between. The countdown is shown only while it is not negative.
      battle_->shotTimer = -1;
    } else if (auto* e = dialog_.get<CDXUTEditBox>(kTimeout, DXUT_CONTROL_EDITBOX)) {
      e->setText(vsk::format(L"%.1f", battle_->shotTimer));
    }
  }
  if (battle_ && battle_->autoToTurnEnd) {
    battle_->shotTimer -= elapsed;
    if (battle_->shotTimer < 0) {
      const int turns = battle_->turnsLeft;
      executeShot();
      // A change in the turn count is the sign that the turn is over; until then the run goes on
      // shooting.
      if (battle_->turnsLeft != turns) {
        battle_->autoToTurnEnd = false;
        for (int id : {kNextTurn, kShot, kAutoEnd}) dialog_.setControlEnabled(id, battle_->turnsLeft > 0);
        if (auto* e = dialog_.get<CDXUTEditBox>(kTimeout, DXUT_CONTROL_EDITBOX)) e->setText(L"-");
      }
      battle_->shotTimer = -1;
    } else if (auto* e = dialog_.get<CDXUTEditBox>(kTimeout, DXUT_CONTROL_EDITBOX)) {
      e->setText(vsk::format(L"%.1f", battle_->shotTimer));
    }
  }

  // Scrolling by the margins of layout entry 291 and by the arrow keys (bits
  // left 1, up 2, right 4, down 8 of the game's held keys).
  const float z = zoom();
  // One screen pixel per millisecond at any zoom: 16 ms at zoom 0.4 give 40 world pixels. The
  // first frame has no earlier time and scrolls by nothing.
  const double step = lastTime_ < 0 ? 0.0 : (time - lastTime_) * 1000.0 / z;
  // The mouse position starts at -1, so nothing scrolls before the first mouse report. The arrow
  // keys are under the same condition and rest while the pointer is over a control.
  if (mouseX_ >= 0 && mouseY_ >= 0 && mouseX_ < battleScreenWidth() && mouseY_ < battleScreenHeight() &&
      !overControl(mouseX_, mouseY_)) {
    const vsk::sGuiLayoutRect m = vsk::layoutRect(291);
    const int arrows = vsk::currentGame() ? vsk::currentGame()->arrowKeys() : 0;
    // The entry's w and h are compared as the right and bottom edges, not as sizes. Right wins
    // over left when both apply, as down does over up.
    const double dx = (mouseX_ >= m.w || (arrows & 4)) ? step : (mouseX_ <= m.x || (arrows & 1)) ? -step : 0.0;
    const double dy = (mouseY_ >= m.h || (arrows & 8)) ? step : (mouseY_ <= m.y || (arrows & 2)) ? -step : 0.0;
    if (dx != 0 || dy != 0) {
      camY_ = std::clamp(static_cast<int>(camY_ + dy), 0, kCameraLimitY);
      camX_ = std::clamp(static_cast<int>(camX_ + dx), 0, kCameraLimitX);
      targetX_ = std::clamp(static_cast<int>(targetX_ + dx), kCellWidth, kCameraLimitX);
      targetY_ = std::clamp(static_cast<int>(targetY_ + dy), kCellWidth, kCameraLimitY);
      // Twice the remaining distance per second, so a gap of 83 pixels is closed in about half a
      // second.
      velX_ = static_cast<float>(targetX_ - camX_) * 2.0f;
      velY_ = static_cast<float>(targetY_ - camY_) * 2.0f;
      if (velX_ > 0 && velX_ < 0.1f) velX_ = 0.1f;
      if (velX_ < 0 && velX_ > -0.1f) velX_ = -0.1f;
      if (velY_ > 0 && velY_ < 0.1f) velY_ = 0.05f;
      if (velY_ < 0 && velY_ > -0.1f) velY_ = -0.1f;
    }
  }
  // The zoom moves towards its target; the camera glides to its target.
  const float dz = mapTargetScale - mapScale, most = elapsed * 0.5f;
  // At most 0.5 per second without passing the target: from 0.4 to 1 takes 1.2 seconds.
  mapScale += std::clamp(dz, -most, most);
  auto glide = [elapsed](int& cam, int target, float& vel) {
    const float next = static_cast<float>(cam) + elapsed * vel;
    // A step that would reach or pass the target lands on it and stops, so the camera does not
    // swing back and forth.
    if ((vel > 0 && next >= static_cast<float>(target)) || (vel < 0 && next <= static_cast<float>(target))) {
      cam = target;
      vel = 0;
    } else {
      cam = static_cast<int>(next);
    }
  };
  glide(camX_, targetX_, velX_);
  glide(camY_, targetY_, velY_);
  if (gGra && gGra->flyingTexts) gGra->flyingTexts->update(elapsed);
  lastTime_ = time;
}

void cSeaBattleMenu::onRender(float elapsed) {
  if (!dialog_.getVisible()) return;
  if (gGra && gGra->flyingTexts) gGra->flyingTexts->update(elapsed);
  const float z = zoom();
  // Offsets are in world pixels, as the batch scales afterwards. At width 1024, zoom 0.5 and
  // camera 1000, ox is 24, and world x 1000 lands on (24 + 1000) * 0.5 = 512, the middle of the
  // screen.
  const float ox = static_cast<float>(battleScreenWidth()) / (2.0f * z) - static_cast<float>(camX_);
  const float oy = static_cast<float>(battleScreenHeight()) / (2.0f * z) - static_cast<float>(camY_);
  vsk::gfx::SpriteBatch& batch = vsk::gfx::mapBatch();
  const vsk::gfx::Transform saved = batch.transform();
  batch.setTransform({z, z, 0, 0});
  batch.begin();
  const int phase = battle_ && battle_->side1ToMove ? 1 : 0;
  for (cHex& h : grid_) {
    const float x = static_cast<float>(kCellWidth * h.x);
    const float y = static_cast<float>(kCellHeight * h.y + (h.x % 2 == 0 ? kCellHeight / 2 : 0));
    h.drawForSeaBattle(ox + x, oy + y, phase);
  }
  batch.end();
  // The batch is shared with the map, so its transform is put back; the controls are drawn after
  // the grid and lie over it.
  batch.setTransform(saved);
  dialog_.onRender(elapsed);
}

namespace vsk {

void installSeaBattleHooks() {
  FrameworkHooks& h = frameworkHooks();
  // Shared by the hooks and the screens they open, so it can still be read after a screen is gone.
  auto open = std::make_shared<std::atomic<bool>>(false);
  h.openSeaBattleScreen = [open](cSeaBattle* battle) {
    auto* screen = new cSeaBattleMenu(battle, open);
    // Set before the screen becomes current, so that a close which follows is not overwritten by
    // this store.
    open->store(true);
    setCurrentMenu(screen);
    screen->pressAutoEndIfAuto();
    return true;
  };
  h.isSeaBattleScreenOpen = [open] { return open->load(); };
  h.enableSeaBattleCloseOnly = [] {
    // The cast gives null when another menu or none is current, and the request is then dropped.
    if (auto* s = dynamic_cast<cSeaBattleMenu*>(currentMenu())) s->enableCloseOnly();
  };
  h.clearSeaBattleGridCell = [](int column, int row) {
    if (auto* s = dynamic_cast<cSeaBattleMenu*>(currentMenu())) s->clearGridCell(column, row);
  };
}

}  // namespace vsk
