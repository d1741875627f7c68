#include "framework/sounds.h"

namespace vsk {

// Does the least until the sound effects exist: no sound.
void playGuiEventSound(int, int, const void*) {}

}  // namespace vsk
