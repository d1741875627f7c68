#include "game/saver.h"

#include "core/fatal.h"
#include "core/format.h"

bool cGameSaver::saveGame(std::wstring_view name, bool /*silent*/) {
  vsk::logLine(vsk::format("WARNING: saving \"%s\" is not available", name));
  return false;
}

bool cGameSaver::savePBEMGame(std::wstring_view gameName) {
  vsk::logLine(vsk::format("WARNING: saving the PBEM game \"%s\" is not available", gameName));
  return false;
}

void cGameSaver::recordPlayedTurn(int /*pbemPlayerId*/, std::wstring_view /*gameName*/) {}
