/*
 * Turns the players and chat of a PBEM game, and the list of who the local user is in each game,
 * into file bytes and back. The loaders read a whole file and pass it to readPlayers or readChat,
 * which work on memory alone; saveChat writes what chatFileBytes builds. The repo.dat functions
 * first turn the game name into UTF-16LE bytes and then search the records for it. Changing one
 * record rewrites the whole file. Failures are logged and come back as false or -1.
 */
#include "game/pbem_data.h"

#include <algorithm>
#include <charconv>
#include <cstring>
#include <system_error>

#include "core/format.h"
#include "core/log_limit.h"
#include "core/fatal.h"
#include "core/paths.h"
#include "core/text.h"

namespace {

// Three int32 values; the message count is the middle one, at offset 4.
constexpr std::size_t kChatHeaderBytes = 12;
constexpr std::size_t kChatTextOffset = 5;
constexpr std::size_t kChatTextField = 256;
constexpr std::size_t kRepoNameBytes = 500;
// needChatboxShow stops after this many bytes of messages.
constexpr std::size_t kPbemLargeQueueBytes = 17301240;

std::int32_t pbemReadInt32(const char* p) {
  std::uint32_t v = 0;
  // Goes from the highest byte down; the unsigned char cast keeps a byte of 0x80 or more from
  // spreading its sign. Bytes 01 02 00 00 give 513.
  for (int i = 3; i >= 0; --i) v = (v << 8) | static_cast<unsigned char>(p[i]);
  return static_cast<std::int32_t>(v);
}

void pbemAppendInt32(std::string& out, std::int32_t value) {
  const auto v = static_cast<std::uint32_t>(value);
  for (int i = 0; i < 4; ++i) out.push_back(static_cast<char>((v >> (8 * i)) & 0xFF));
}

// The game name as it stands in a record's name field; empty when refused.
std::string pbemRepoName(std::wstring_view gameName) {
  const std::string units = vsk::toUtf16le(gameName);
  // 249 units take 498 bytes, which leaves two of the field's 500 for the NUL. A refused name
  // comes back empty, so callers also look at gameName to tell it from a game whose name is empty.
  if (units.size() / 2 > kMaxRepoNameUnits) {
    vsk::logFormat("ERROR: PBEM game name longer than %i characters; repo.dat not used",
                             static_cast<int>(kMaxRepoNameUnits));
    return {};
  }
  return units;
}

// Whether the record's name field holds exactly `units` followed by a NUL;
// a field without a NUL matches nothing.
bool pbemRepoNameMatches(const char* field, const std::string& units) {
  for (std::size_t i = 0; i + 1 < kRepoNameBytes; i += 2) {
    // The first NUL unit has to stand exactly where the name ends, so a record "AB" does not match
    // the name "ABC", nor the other way round.
    if (field[i] == 0 && field[i + 1] == 0) return i == units.size() && std::memcmp(field, units.data(), i) == 0;
    if (i >= units.size()) return false;
  }
  return false;
}

// The index of the first whole record named `units`; -1 when none.
long pbemRepoIndex(std::string_view bytes, const std::string& units) {
  // The integer division leaves out a partial record at the end, so the name and ID of a found
  // record are in range.
  const std::size_t records = bytes.size() / kRepoRecordBytes;
  for (std::size_t r = 0; r < records; ++r)
    if (pbemRepoNameMatches(bytes.data() + r * kRepoRecordBytes, units)) return static_cast<long>(r);
  return -1;
}

bool pbemReadRepo(const std::filesystem::path& folder, std::string& bytes) {
  std::error_code ec;
  std::filesystem::create_directories(folder, ec);
  const std::filesystem::path path = folder / "repo.dat";
  bytes.clear();
  // A file that does not exist yet is a success with no records. If its existence cannot be
  // determined, the read below decides.
  if (!std::filesystem::exists(path, ec) && !ec) return true;
  if (vsk::readWholeFile(path, bytes)) return true;
  vsk::logLine(L"ERROR: unable to open repo.dat");
  return false;
}

}  // namespace

// Restores only these two settings; players, messages and the local player's ID stay as they are.
void sPBEMGameData::reset() {
  fogOfWarRange = 3;
  showSetupInfo = 1;
}

int sPBEMGameData::playerIdByName(std::string_view name) const {
  for (const sPBEMDataPlayer& p : players)
    if (p.name == name) return p.id;
  return -1;
}

std::string sPBEMGameData::playerNameById(int id) const {
  for (const sPBEMDataPlayer& p : players)
    if (p.id == id) return p.name;
  return {};
}

bool sPBEMGameData::needChatboxShow() {
  bool result = false;
  for (std::size_t i = 0; i < messages.size(); ++i) {
    sPBEMMessage& m = messages[i];
    // The local player's own messages are passed over and keep their flag.
    if (m.notified == 0 && m.senderId != myPlayerId) {
      m.notified = 1;
      result = true;
    }
    // The limit is 65535 records of 264 bytes. The test follows the marking, so the message at
    // index 65536 is still handled before the loop stops.
    if (i * sPBEMMessage::kRecordBytes > kPbemLargeQueueBytes) {
      vsk::logLine(
          L"!!!!!!!!!sPBEMGameData::needChatboxShow: very large "
          L"message queue!!!!!!!!!");
      break;
    }
  }
  return result;
}

// Rows are added to the players already held, and those count towards the limit of two. Rows
// accepted before a bad one stay in the list when this returns false.
bool sPBEMGameData::readPlayers(std::string_view text) {
  while (!text.empty()) {
    const std::size_t end = text.find('\n');
    std::string_view line = text.substr(0, end);
    text = end == std::string_view::npos ? std::string_view() : text.substr(end + 1);
    // The carriage return goes first, so that a blank line of a CRLF file counts as empty.
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    if (line.empty() || line.front() == '#' || line.front() == ';') continue;
    const std::size_t split = line.find(';');
    if (split == std::string_view::npos) {
      vsk::logLine(L"PBEM ERROR: File \"pbem_players.csv\" corrupted");
      return false;
    }
    // Tested before the ID is parsed: a third row ends the reading with success, even if its ID is
    // malformed.
    if (players.size() >= 2) {
      vsk::logLine(
          L"PBEM WARNING: \"pbem_players.csv\" contains more than 2 "
          L"players! Strange!");
      return true;
    }
    std::string_view idField = line.substr(split + 1);
    // Further columns are ignored: "Anna;2;x" gives the name "Anna" and the ID 2.
    idField = idField.substr(0, idField.find(';'));
    int id = 0;
    const auto [ptr, ec] = std::from_chars(idField.data(), idField.data() + idField.size(), id);
    // The number must fill the whole field: "2a", " 2", an empty field and a value too large for
    // int are all refused.
    if (ec != std::errc() || ptr != idField.data() + idField.size() || idField.empty()) {
      vsk::logLine(L"PBEM ERROR: File \"pbem_players.csv\" corrupted");
      return false;
    }
    // The name is cut as wide text, because cutting the UTF-8 bytes could split a character.
    std::wstring name = vsk::fromUtf8(line.substr(0, split));
    if (name.size() > sPBEMDataPlayer::kMaxNameChars) {
      name.resize(sPBEMDataPlayer::kMaxNameChars);
      vsk::logFormat("WARNING: PBEM player name longer than %i characters; cut",
                               static_cast<int>(sPBEMDataPlayer::kMaxNameChars));
    }
    players.push_back({id, vsk::toUtf8(name)});
  }
  return true;
}

bool sPBEMGameData::loadPlayers(const std::filesystem::path& folder) {
  std::string text;
  if (!vsk::readWholeFile(folder / "pbem_players.csv", text)) {
    vsk::logLine(L"ERROR: Unable to open \"pbem_players.csv\"");
    return false;
  }
  return readPlayers(text);
}

bool sPBEMGameData::readChat(std::string_view bytes) {
  if (bytes.empty()) {
    vsk::logLine(L"ERROR: File is empty");
    return false;
  }
  // A file shorter than the header gets -1, which the next test refuses before its subtraction
  // could wrap around.
  const std::int32_t count = bytes.size() >= kChatHeaderBytes ? pbemReadInt32(bytes.data() + 4) : -1;
  // Checked before anything is appended. A file of 540 bytes has room for (540 - 12) / 264 = 2
  // messages, so a count of 3 is refused; bytes beyond the counted records are accepted.
  if (count < 0 || (bytes.size() - kChatHeaderBytes) / sPBEMMessage::kRecordBytes < static_cast<std::size_t>(count)) {
    vsk::logLine(L"ERROR: File \"pbem_chat.cbf\" corrupted");
    return false;
  }
  // The newest messages a game keeps; the oldest of a longer file are left out.
  std::int32_t first = 0;
  if (static_cast<std::size_t>(count) > kMaxMessages) {
    // With a count of 20500 the first 500 records are skipped.
    first = count - static_cast<std::int32_t>(kMaxMessages);
    vsk::logFormat("WARNING: pbem_chat.cbf holds %hs messages, more than the %hs a game keeps; the oldest "
                             "%hs are left out",
                             vsk::groupedThousands(count), vsk::groupedThousands(kMaxMessages),
                             vsk::groupedThousands(first));
  }
  for (std::int32_t i = first; i < count; ++i) {
    const char* r = bytes.data() + kChatHeaderBytes + static_cast<std::size_t>(i) * sPBEMMessage::kRecordBytes;
    sPBEMMessage m;
    m.senderId = pbemReadInt32(r);
    m.notified = static_cast<std::uint8_t>(r[4]);
    // The last byte of the text field counts as its NUL.
    const std::string_view field(r + kChatTextOffset, kChatTextField - 1);
    m.text = std::string(field.substr(0, field.find('\0')));
    messages.push_back(std::move(m));
  }
  // Messages held before the load count too, and being in front they are the first to go.
  if (messages.size() > kMaxMessages) messages.erase(messages.begin(), messages.end() - kMaxMessages);
  return true;
}

void sPBEMGameData::addMessage(sPBEMMessage message) {
  // Makes room for one, so the list ends at kMaxMessages after the push.
  if (messages.size() >= kMaxMessages) messages.erase(messages.begin(), messages.end() - (kMaxMessages - 1));
  messages.push_back(std::move(message));
}

bool sPBEMGameData::loadChat(const std::filesystem::path& folder) {
  vsk::logLine(L"Info: Loading \"pbem_chat.cbf\"...");
  std::string bytes;
  if (!vsk::readWholeFile(folder / "pbem_chat.cbf", bytes)) {
    vsk::logLine(L"ERROR: Loading \"pbem_chat.cbf\" failed");
    return false;
  }
  return readChat(bytes);
}

std::string sPBEMGameData::chatFileBytes() const {
  std::string out;
  out.reserve(kChatHeaderBytes + messages.size() * sPBEMMessage::kRecordBytes);
  pbemAppendInt32(out, 0);
  pbemAppendInt32(out, static_cast<std::int32_t>(messages.size()));
  pbemAppendInt32(out, 0);
  for (const sPBEMMessage& m : messages) {
    const std::size_t start = out.size();
    pbemAppendInt32(out, m.senderId);
    out.push_back(static_cast<char>(m.notified));
    // Stops at the first NUL, as the reader does, or at 255 bytes; without a NUL, find gives npos
    // and the minimum picks 255.
    const std::string_view text =
        std::string_view(m.text).substr(0, std::min(m.text.find('\0'), sPBEMMessage::kMaxTextBytes));
    out.append(text);
    // Pads to the fixed record size. Even a text of 255 bytes after the 5 bytes of sender and flag
    // leaves 4 zero bytes, the first of them its NUL.
    out.resize(start + sPBEMMessage::kRecordBytes, '\0');
  }
  return out;
}

bool sPBEMGameData::saveChat(const std::filesystem::path& folder) const {
  if (vsk::writeWholeFile(folder / "pbem_chat.cbf", chatFileBytes())) return true;
  vsk::logLine(L"ERROR: Saving \"pbem_chat.cbf\" failed");
  return false;
}

std::filesystem::path pbemSavesFolder() { return vsk::getMyGamesFolder() / "PBEM Saves"; }

int findRepoRecord(std::string_view repoBytes, std::wstring_view gameName) {
  const std::string units = pbemRepoName(gameName);
  if (units.empty() && !gameName.empty()) return -1;
  const long r = pbemRepoIndex(repoBytes, units);
  return r < 0 ? -1 : pbemReadInt32(repoBytes.data() + r * kRepoRecordBytes + kRepoNameBytes);
}

bool writeRepoRecord(int playerId, std::wstring_view gameName, const std::filesystem::path& folder) {
  const std::string units = pbemRepoName(gameName);
  if (units.empty() && !gameName.empty()) return false;
  std::string bytes;
  if (!pbemReadRepo(folder, bytes)) return false;
  // A trailing part shorter than a record is not a record.
  bytes.resize(bytes.size() / kRepoRecordBytes * kRepoRecordBytes);
  std::string record = units;
  // The zero fill ends the name; with the 4 bytes of the ID the record comes to 504.
  record.resize(kRepoNameBytes, '\0');
  pbemAppendInt32(record, playerId);
  const long r = pbemRepoIndex(bytes, units);
  if (r >= 0)
    bytes.replace(static_cast<std::size_t>(r) * kRepoRecordBytes, kRepoRecordBytes, record);
  else
    bytes += record;
  if (vsk::writeWholeFile(folder / "repo.dat", bytes)) return true;
  vsk::logLine(L"ERROR: unable to open repo.dat");
  return false;
}

int pbemPlayerIdForGame(std::wstring_view gameName, int fallbackId, const std::filesystem::path& folder) {
  const std::string units = pbemRepoName(gameName);
  if (units.empty() && !gameName.empty()) return -1;
  std::string bytes;
  if (!pbemReadRepo(folder, bytes)) return -1;
  const long r = pbemRepoIndex(bytes, units);
  if (r >= 0) return pbemReadInt32(bytes.data() + r * kRepoRecordBytes + kRepoNameBytes);
  // writeRepoRecord reads the file afresh and appends the record. The fallback is returned only
  // once it is stored, so the next call finds the same ID.
  if (!writeRepoRecord(fallbackId, gameName, folder)) return -1;
  return fallbackId;
}
