#pragma once
// The writer of the save set: the whole game into a saved-game folder. The
// game object owns one. Every file is replaced through a temporary file and
// a rename (a link planted in a folder is replaced, never followed); a file
// that cannot be written ends the save with false, and the game goes on.
#include <chrono>
#include <filesystem>
#include <functional>
#include <list>
#include <string>
#include <string_view>

class cJednostkaLadowa;

class cGameSaver {
 public:
  virtual ~cGameSaver() = default;
  // Saves the whole game under the name (base\Saves\NAME); `silent` shows no
  // success message. False (logged) for a refused name or a failed write.
  virtual bool saveGame(std::wstring_view name, bool silent);
  // Writes the PBEM save of the game: into the folder it was loaded from
  // (cGra::pbemSaveFolder), else base\PBEM Saves\NAME.
  virtual bool savePBEMGame(std::wstring_view gameName);
  // The folder savePBEMGame writes (base\PBEM Saves\NAME) as a full path,
  // which the player sends to the other player; empty for a refused name.
  static std::filesystem::path pbemGameFolder(std::wstring_view gameName);
  // Records in the PBEM repository that the player has played the game.
  virtual void recordPlayedTurn(int pbemPlayerId, std::wstring_view gameName);

  // Every file of the save set into the folder, in order. False (logged) at
  // the first file that cannot be written.
  bool saveAll(const std::filesystem::path& folder);
  // Whether base\Saves\NAME exists (false for a refused name).
  bool saveExists(std::wstring_view name);
  // Deletes the folder's "*.ini" files (no directories, no names beginning
  // with '.', links removed and never followed). 0, or the error code of the
  // first failure.
  int deleteIniFiles(const std::filesystem::path& folder);

  // The save's clock ("Save/Date"); the system clock when empty.
  std::function<std::chrono::system_clock::time_point()> clock;

  // The files of the game object, each as its bytes and written alone.
  std::string infoIniText();
  std::string fowFileBytes() const;
  std::string playerDefinedPlacesText() const;
  std::string flagsText() const;
  std::string temporaryVisibleText() const;
  std::string airshipAttacksBytes() const;
  std::string citiesSupplyInfoText() const;
  std::string citiesConvoyInfoText() const;
  std::string aiDataText() const;
  bool writeInfoIni(const std::filesystem::path& folder);
  bool writeFOW(const std::filesystem::path& folder);
  bool writePlayerDefinedPlaces(const std::filesystem::path& folder);
  bool writeFlags(const std::filesystem::path& folder);
  bool writeTemporaryVisible(const std::filesystem::path& folder);
  bool writeAirshipAttacks(const std::filesystem::path& folder);
  bool writeCitiesSupplyInfo(const std::filesystem::path& folder);
  bool writeCitiesConvoyInfo(const std::filesystem::path& folder);
  bool writeAIData(const std::filesystem::path& folder);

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
  // Writes "convoys.csv" of the running game into the folder; false (logged)
  // when the file cannot be written.
  bool writeConvoys(const std::wstring& folder);
};

// Writes the bytes as the folder's file with the save-set log lines; false
// (logged) when it cannot.
bool writeSaveFile(const std::filesystem::path& folder, std::wstring_view fileName, std::string_view bytes);
