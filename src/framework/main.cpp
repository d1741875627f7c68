// The game program's entry point. The program parses no command line.
#include "core/fatal.h"

int main() {
  vsk::logLine(L"Voskara starting");
  vsk::logLine(L"Voskara exiting");
  return 0;
}
