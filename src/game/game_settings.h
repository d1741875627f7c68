#pragma once
// The player's settings that the game logic reads, in one place. The
// framework installs a view over its settings store; without one every
// setting has its default (a run without settings, tests).
#include <string_view>

class cGameSettingsView {
 public:
  virtual ~cGameSettingsView() = default;
  virtual bool autoShowingPanels() const { return true; }   // "Gameplay/AutoShowingPanels"
  virtual bool showAlliesActions() const { return true; }   // "Gameplay/ShowAlliesActions"
  virtual bool autoConvoys() const { return false; }        // "Gameplay/AutoConvoys"
  virtual bool showFlyingLettersAI() const { return true; } // "MapDisplay/ShowFlyingLettersAI"
  virtual bool confirmEndTurn() const { return true; }      // "InterfaceSettings/ConfirmEndTurn"
  virtual int fogOfWar() const { return 0; }                 // "Gameplay/FogOfWar"
  // The PBEM game data's fog-of-war value, used in its place in a PBEM game.
  virtual int pbemFogOfWar() const { return 0; }
};

// Never null: the defaults when nothing is installed.
const cGameSettingsView& gameSettings();
void setGameSettings(const cGameSettingsView* view);  // nullptr restores the defaults
