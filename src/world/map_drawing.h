#pragma once
// What the hex drawers need from the running game each frame, besides the
// hex itself, the skins and the settings: the viewing country and its fog,
// the current map action, the tutorial's marked hexes, the floating texts
// and the air cover. The game fills it before drawing the map; the defaults
// draw a plain map with no viewer.
#include <array>
#include <functional>

#include "framework/gui_layout.h"
#include "platform/gfx.h"

class cHex;

// The arrows of the turn's attack plan as the frame draws them: a copy taken
// under the game lock when the frame starts, so that the plan itself may be
// replaced or freed while the frame draws. The defender is only compared,
// never dereferenced.
struct sAttackArrows {
  bool present = false;
  const void* defender = nullptr;
  int targetX = -1;
  int targetY = -1;
  std::array<bool, 6> slots{};
};

struct sMapDrawContext {
  // The country the map is drawn for: the current country when human, else
  // the last human country; 0 for none.
  int viewerId = 0;
  // Fog of war in force (the PBEM data's switch in a PBEM game, else the
  // setting "Gameplay/FogOfWar").
  bool fogOfWar = false;
  // The map action of the turn: its interaction mode and attack plan.
  int interactionMode = 0;
  sAttackArrows attackArrows;
  // The coastal-marker toggle of the game's keys.
  bool showCoastalMarkers = false;
  // The tutorial marks a hex (none while no tutorial runs).
  std::function<bool(const cHex&)> tutorialMarks;
  // Draws the floating texts of a hex at a position.
  std::function<void(const cHex&, float x, float y)> drawFlyingTexts;
  // Own and allied fighter cover and enemy cover over a hex for the current
  // country (zero while no one answers).
  std::function<void(const cHex&, float& own, float& enemy)> airCover;
  // The six air-superiority tints of the game.
  std::array<vsk::gfx::Color, 6> airSuperiorityColours{0x00000000, 0xFFFF0000, 0xFFFF8000, 0xFFFFFF00, 0xFF80FF00,
                                                       0xFF00FF00};
};

sMapDrawContext& mapDrawContext();

// The right-button drag and pointer state the view reads (filled by the
// input layer): held, released once, the offset since the press, Ctrl.
struct sMapDragState {
  bool dragging = false;
  bool released = false;
  int dx = 0, dy = 0;
  bool ctrl = false;
  int pointerX = 0, pointerY = 0;
};
sMapDragState& mapDragState();

// What the view asks of the game: its state and the state change on
// arrival, the short right click, the animation phase, the moving unit and
// the minimap panel's rectangle.
struct sMapViewHooks {
  std::function<int()> gameState;
  std::function<void(int)> setGameState;
  std::function<void()> shortRightClick;
  std::function<int()> animationPhase;
  std::function<void(int originX, int originY, float depth, int phase)> drawMovingUnit;
  std::function<void(const vsk::sGuiLayoutRect&)> minimapRectChanged;
};
sMapViewHooks& mapViewHooks();

// A centring request from any thread (the worker's computer turn, sieges,
// scripted events): one pending request, the latest wins; the main thread's
// frame move takes it and glides the view (cMap::CenterAtHex).
void requestMapCentring(int column, int row, bool flag);
bool takeMapCentringRequest(int& column, int& row, bool& flag);
// The same for a stored view (map point and zoom factor) and for a repaint
// of the minimap's ownership layer.
void requestMapView(float x, float y, float zoomFactor);
bool takeMapViewRequest(float& x, float& y, float& zoomFactor);
void requestMinimapRepaint();
bool takeMinimapRepaintRequest();
// Forgets every pending request: they were for a game that ends.
void dropMapRequests();
