#pragma once
// The writer of the save set: the whole game into a saved-game folder. The
// game object owns one. Saving itself comes with the save-set code; until
// then a save is refused (false) with a log line.
#include <string>
#include <string_view>

class cGameSaver {
 public:
  virtual ~cGameSaver() = default;
  // Saves the whole game under the name; `silent` shows no success message.
  virtual bool saveGame(std::wstring_view name, bool silent);
  // Writes the PBEM save of the game under its PBEM game name.
  virtual bool savePBEMGame(std::wstring_view gameName);
  // Records in the PBEM repository that the player has played the game.
  virtual void recordPlayedTurn(int pbemPlayerId, std::wstring_view gameName);
  // Writes "fleets.csv" of the running game into the folder; a file that
  // cannot be written is a fatal error.
  bool writeFleets(const std::wstring& folder);
};
