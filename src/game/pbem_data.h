#pragma once
// The PBEM state of the running program: who the local player is, the two
// players of the loaded PBEM game, its chat messages, its fog-of-war range.
// main.cpp creates one record, alive until exit, and hands it to the
// presentation; the game reaches it through presentation().pbemGameData().
//
// The files of a PBEM save folder ("pbem_players.csv", "pbem_chat.cbf") come
// from the other player and are read as untrusted input. "repo.dat" in the
// "PBEM Saves" folder remembers which player the local user is in each game.
// Texts and names are UTF-8 in their 8-bit fields; a display decodes them
// with malformed bytes as U+FFFD.
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

// One chat message; stored as a 264-byte record: sender ID (int32 LE),
// notified flag (byte), text field of 256 bytes NUL-terminated, 3 unused.
struct sPBEMMessage {
  std::int32_t senderId = 0;
  std::uint8_t notified = 0;
  std::string text;  // the stored bytes before the NUL, at most kMaxTextBytes
  static constexpr std::size_t kMaxTextBytes = 255;
  static constexpr std::size_t kRecordBytes = 264;
  bool operator==(const sPBEMMessage&) const = default;
};

// A player of the PBEM game as "pbem_players.csv" lists it (the game's own
// player record with e-mail is sPBEMPlayer in the game object).
struct sPBEMDataPlayer {
  std::int32_t id = 0;
  std::string name;  // UTF-8, at most kMaxNameChars characters
  static constexpr std::size_t kMaxNameChars = 99;
  bool operator==(const sPBEMDataPlayer&) const = default;
};

struct sPBEMGameData {
  std::vector<sPBEMDataPlayer> players;
  std::vector<sPBEMMessage> messages;
  std::int32_t myPlayerId = 0;
  std::string localPlayerName;
  // Visibility range in hexes of the PBEM game; below 1: no fog of war.
  std::int32_t fogOfWarRange = 3;
  // While set, the PBEM scenario settings show their information text.
  std::uint8_t showSetupInfo = 1;

  sPBEMGameData() { reset(); }
  void reset();

  // The ID of the first player whose name equals `name` byte for byte; -1.
  int playerIdByName(std::string_view name) const;
  // The name of the first player with that ID; empty when there is none.
  std::string playerNameById(int id) const;
  // Whether the other player left messages not yet shown; marks them shown.
  bool needChatboxShow();

  // A game keeps the newest kMaxMessages of its chat (dozens a turn for a
  // long game's turns, 5 MB in the file): the chat box adds through
  // addMessage, which lets the oldest go, and a file holding more has its
  // oldest left out, with a warning naming the file.
  static constexpr std::size_t kMaxMessages = 20000;
  void addMessage(sPBEMMessage message);

  // The two files of a PBEM save folder. Both log and answer false on a
  // missing or damaged file; a damaged chat file appends nothing.
  bool loadPlayers(const std::filesystem::path& folder);
  bool loadChat(const std::filesystem::path& folder);
  // Writes every message to "pbem_chat.cbf" in the folder, the layout
  // loadChat reads.
  bool saveChat(const std::filesystem::path& folder) const;

  // The readers on bytes in memory (the loaders above and the fuzz tests).
  bool readPlayers(std::string_view text);
  bool readChat(std::string_view bytes);
  std::string chatFileBytes() const;
};

// "repo.dat": 504-byte records of a game name (UTF-16LE, NUL-terminated in
// 500 bytes, at most kMaxRepoNameUnits units) and the local player's ID.
constexpr std::size_t kRepoRecordBytes = 504;
constexpr std::size_t kMaxRepoNameUnits = 249;
// The folder of "repo.dat": "PBEM Saves" in the user's folder.
std::filesystem::path pbemSavesFolder();
// Records the local player's ID in that game: overwrites the game's record or
// appends one. False (logged) for a name over 249 UTF-16 units or a file
// that cannot be opened or written.
bool writeRepoRecord(int playerId, std::wstring_view gameName, const std::filesystem::path& folder = pbemSavesFolder());
// The local player's ID in that game; a game without a record gets
// `fallbackId`, which is recorded. -1 (logged) when "repo.dat" cannot be
// opened or the name is refused.
int pbemPlayerIdForGame(std::wstring_view gameName, int fallbackId,
                        const std::filesystem::path& folder = pbemSavesFolder());
// The ID of the first whole record whose name is `gameName`; -1 when none.
int findRepoRecord(std::string_view repoBytes, std::wstring_view gameName);
