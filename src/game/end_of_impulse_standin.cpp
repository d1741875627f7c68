// The end of an impulse comes with the turn flow; until then it does the
// least: nothing. Weak, so that the real one replaces it when both are built.
#include "game/gra.h"

__attribute__((weak)) void cGra::endOfImpulse(bool /*normal*/) {}
