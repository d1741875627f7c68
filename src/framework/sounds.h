#pragma once
// Sound effects of the GUI and the game.

namespace vsk {

// The UI sound of a GUI event (event code, control id, the control). Silent
// until the sound effects are loaded.
void playGuiEventSound(int event, int controlId, const void* control);

}  // namespace vsk
