#pragma once
// The writer of the save set: the whole game into a saved-game folder. The
// game object owns one. Saving itself comes with the save-set code; until
// then a save is refused (false) with a log line.
#include <filesystem>
#include <list>
#include <string>
#include <string_view>

class cJednostkaLadowa;

class cGameSaver {
 public:
  virtual ~cGameSaver() = default;
  // Saves the whole game under the name; `silent` shows no success message.
  virtual bool saveGame(std::wstring_view name, bool silent);
  // Writes the PBEM save of the game under its PBEM game name.
  virtual bool savePBEMGame(std::wstring_view gameName);
  // Records in the PBEM repository that the player has played the game.
  virtual void recordPlayedTurn(int pbemPlayerId, std::wstring_view gameName);

  // The unit files of the current game into a folder. False (logged) when
  // the file cannot be written.
  bool writeLandUnits(const std::filesystem::path& folder);
  bool writeAirUnits(const std::filesystem::path& folder);
  bool writeNavalUnits(const std::filesystem::path& folder);
  bool writeUnitNames(const std::filesystem::path& folder);
  // The rows of one land-unit list and of the land units of the reserve pool.
  void writeLandUnitList(std::wstring& out, const std::list<cJednostkaLadowa*>& units);
  void writeQueuedLandUnits(std::wstring& out);
  // Writes "fleets.csv" of the running game into the folder; a file that
  // cannot be written is a fatal error.
  bool writeFleets(const std::wstring& folder);
  // Writes "convoys.csv" of the running game into the folder; a file that
  // cannot be written is a fatal error.
  bool writeConvoys(const std::wstring& folder);
};
