// The end of an impulse comes with the turn flow; until then it does the
// least: nothing.
#include "game/gra.h"

void cGra::endOfImpulse(int /*pass*/) {}
