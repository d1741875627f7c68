// "convoys.csv" of a scenario or saved game: read through the convoy store,
// written by the game saver.
#include "core/fatal.h"
#include "core/format.h"
#include "core/paths.h"
#include "game/gra.h"
#include "game/save/saver.h"
#include "units/convoy.h"
#include "world/line_reader.h"

void cConvoysManager::loadConvoys(const std::wstring& pathFormat) {
  const std::filesystem::path path = vsk::fsPath(vsk::toNativePath(vsk::fillPathPattern(pathFormat, L"convoys.csv")));
  vsk::logLine(L"Opening the convoys file " + vsk::shownPath(path));
  std::string bytes;
  if (!vsk::readWholeFile(path, bytes)) vsk::fatalCannotOpen(path);
  vsk::logLine(L"Otwarcie OK");
  parseConvoys(bytes);
}

// A file that cannot be written is logged and answered false: the save set
// reports it and the game goes on.
bool cGameSaver::writeConvoys(const std::wstring& folder) {
  if (!gGra || !gGra->convoys) return false;
  return writeSaveFile(vsk::fsPath(vsk::toNativePath(folder)), L"convoys.csv", gGra->convoys->convoysCsvText());
}
