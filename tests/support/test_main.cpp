// The main of the test programs that hold the game: a save a test makes is
// read back by the test program itself, started again in its read-back mode
// (game/save/save_door.h), before GoogleTest sees the command line.
//
// The libraries above the game are taken where the program has them: the
// references are weak, so a program that never links the events or the
// computer players gets null, and then no test of it loads a game with them.
#include <gtest/gtest.h>

#include "game/save/save_door.h"

class cGra;
void installEvents(cGra& game) __attribute__((weak));
void installComputerPlayers() __attribute__((weak));

int main(int argc, char** argv) {
  if (auto code = runSaveReadBackIfAsked(argc, argv, {&installEvents, &installComputerPlayers})) return *code;
  testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
