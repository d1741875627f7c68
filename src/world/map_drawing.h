#pragma once
// What the hex drawers need from the running game each frame, besides the
// hex itself, the skins and the settings: the viewing country and its fog,
// the current map action, the tutorial's marked hexes, the floating texts
// and the air cover. The game fills it before drawing the map; the defaults
// draw a plain map with no viewer.
#include <array>
#include <functional>

#include "platform/gfx.h"

class cHex;
struct sAttackPlan;

struct sMapDrawContext {
  // The country the map is drawn for: the current country when human, else
  // the last human country; 0 for none.
  int viewerId = 0;
  // Fog of war in force (the PBEM data's switch in a PBEM game, else the
  // setting "Gameplay/FogOfWar").
  bool fogOfWar = false;
  // The map action of the turn: its interaction mode and attack plan.
  int interactionMode = 0;
  const sAttackPlan* attackPlan = nullptr;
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
