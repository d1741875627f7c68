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
namespace vsk {
class SaveFolderTransaction;
}

class cGra;

class cGameSaver {
 public:
  virtual ~cGameSaver() = default;
  // Saves the whole game under the name (base\Saves\NAME); `silent` shows no
  // success message. False (logged, failure() says why) for a refused name
  // or a failed write, the old save of that name then kept as it was.
  virtual bool saveGame(std::wstring_view name, bool silent);
  // Writes the PBEM save of the running game, its chat with it, into
  // pbemTurnFolder(game). False (logged, failure() says why) on failure.
  virtual bool savePBEMGame();
  // The one folder the turns of a PBEM game end in, as a full path: the
  // folder the game was loaded from (cGra::pbemSaveFolder), else (a new
  // game) base\PBEM Saves\<its PBEMGameName>. Empty for a refused name.
  static std::filesystem::path pbemTurnFolder(const cGra& game);
  // base\PBEM Saves\NAME as a full path; empty for a refused name.
  static std::filesystem::path pbemGameFolder(std::wstring_view gameName);
  // Records in the PBEM repository that the player has played the game.
  virtual void recordPlayedTurn(int pbemPlayerId, std::wstring_view gameName);

  // The whole save set (and what `extra` writes into the folder it is
  // given) as one transaction replacing `folder` (core/save_folder.h): the
  // old folder stays as it was unless every file was written. Entries of
  // the old folder the set does not write (a PBEM game's players, the
  // player's own files) are moved into the new one, its rules files
  // ("Info.ini", "consts_*.ini") are not. False (logged, failure() says why)
  // on failure.
  bool saveAll(const std::filesystem::path& folder,
               const std::function<bool(const std::filesystem::path&)>& extra = {});
  // Whether base\Saves\NAME exists (false for a refused name).
  bool saveExists(std::wstring_view name);
  // Why the last save failed, for the player ("cannot write ai_data.csv: No
  // space left on device"); empty after a save that worked.
  const std::wstring& failure() const { return failure_; }
  // The failure as a line to add to a message: "\n" + failure(), or empty.
  std::wstring failureLine() const;

  // Called before each file of a save is written and each step of its
  // commit (SaveFolderTransaction::StepHook): tests inject faults here.
  std::function<int(std::string_view step)> faultHook;

  // The events the game was loaded with (the events library's
  // installEvents), which the read-back of each save loads too; null: none.
  void (*readBackEvents)(cGra&) = nullptr;
  // Called with the written folder before its read-back: tests make a save
  // unloadable here.
  std::function<void(const std::filesystem::path&)> beforeReadBack;
  // Whether each save is read back before it replaces the last one. Only
  // tests turn it off: those of the save transaction itself, which write one
  // game's state many times over after its first save has passed, and those
  // of a world made in the test, of no scenario a loader could read it by.
  bool readBackEachSave = true;
  // Where the last save the read-back refused was kept; empty when none was.
  const std::filesystem::path& refusedSave() const { return refused_; }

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
 protected:
  // The read-back of the written folder (game/save/save_door.h): false when it
  // was refused, the folder then kept aside and failure_ saying why.
  bool readBackPasses(vsk::SaveFolderTransaction& transaction, const std::filesystem::path& target);

  std::wstring failure_;
  std::filesystem::path refused_;
};

// Writes the bytes as the folder's file with the save-set log lines; false
// (logged) when it cannot.
bool writeSaveFile(const std::filesystem::path& folder, std::wstring_view fileName, std::string_view bytes);

// The time of a save as the lists show it: Info.ini's "Save/Date" is the
// local time written "yy.mm.dd hh:mm" (the year of this century), shown
// "yyyy-mm-dd hh:mm"; a text of another form (an older or a hand-made file)
// as it stands.
std::wstring shownSaveTime(std::wstring_view stored);
