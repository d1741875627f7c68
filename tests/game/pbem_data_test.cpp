/*
 * Checks what a PBEM game keeps on disk and in memory: the players from pbem_players.csv, the chat
 * in pbem_chat.cbf and the player id recorded per game name in repo.dat. Helpers build file bytes
 * by hand, so the readers are tested against the layout itself and not only against what the
 * writers produce. Round trips then run in scratch folders, and the last tests reach the same data
 * through cGameSaver and cGra, with a presentation object as the screen.
 */
#include "game/pbem_data.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "core/paths.h"
#include "framework/settings.h"
#include "game/game_fixture.h"
#include "game/save/saver.h"

using vsk::test::LogCapture;

namespace {

std::filesystem::path pbemTestFolder(const std::string& name) {
  const auto dir = std::filesystem::temp_directory_path() / "vsk_pbem_data_test" / name;
  std::filesystem::remove_all(dir);
  std::filesystem::create_directories(dir);
  return dir;
}

// Low byte first on every machine. Casting to unsigned before the shift keeps the bits of negative
// values: 1 gives 01 00 00 00, -1 gives four FF bytes.
std::string pbemLe32(std::int32_t v) {
  std::string s;
  for (int i = 0; i < 4; ++i) s.push_back(static_cast<char>((static_cast<std::uint32_t>(v) >> (8 * i)) & 0xFF));
  return s;
}

// One record by hand: four bytes of sender, one flag byte, the text from offset 5, then NULs up to
// the fixed size. A text too long for the record would be cut by the resize.
std::string chatRecord(std::int32_t sender, char notified, const std::string& text) {
  std::string r = pbemLe32(sender) + notified + text;
  r.resize(sPBEMMessage::kRecordBytes, '\0');
  return r;
}

std::string chatFile(std::int32_t count, const std::string& records) {
  return pbemLe32(0) + pbemLe32(count) + pbemLe32(0) + records;
}

std::string fileBytes(const std::filesystem::path& path) {
  std::string s;
  // EXPECT and not ASSERT: gtest's ASSERT macros return without a value, which does not compile in
  // a function that returns a string.
  EXPECT_TRUE(vsk::readWholeFile(path, s));
  return s;
}

}  // namespace

TEST(PbemData, ResetAndLookups) {
  sPBEMGameData d;
  EXPECT_EQ(d.fogOfWarRange, 3);
  EXPECT_EQ(d.showSetupInfo, 1);
  // Two players share a name so the lookup has to choose: the first entry wins, giving 1 and not
  // 3. A miss gives -1 for an id and an empty string for a name.
  d.players = {{1, "Anna"}, {2, "Bruno"}, {3, "Anna"}};
  EXPECT_EQ(d.playerIdByName("Anna"), 1);
  EXPECT_EQ(d.playerIdByName("anna"), -1);
  EXPECT_EQ(d.playerIdByName("Ann"), -1);
  EXPECT_EQ(d.playerNameById(2), "Bruno");
  EXPECT_EQ(d.playerNameById(7), "");
}

// The query changes state: it sets notified on the messages it reports, so a second call in a row
// is false. Calling it just to look would use up the notice.
TEST(PbemData, NeedChatboxShowMarksOnlyTheOtherPlayersMessages) {
  sPBEMGameData d;
  d.myPlayerId = 1;
  d.messages = {{1, 0, "mine"}, {1, 0, "mine too"}};
  EXPECT_FALSE(d.needChatboxShow());
  EXPECT_EQ(d.messages[0].notified, 0);  // own messages keep their flag
  d.messages.push_back({2, 0, "theirs"});
  EXPECT_TRUE(d.needChatboxShow());
  EXPECT_EQ(d.messages[2].notified, 1);
  EXPECT_FALSE(d.needChatboxShow());  // nothing new since
}

TEST(PbemData, PlayersFile) {
  LogCapture log;
  struct Case {
    const char* text;
    bool ok;
    std::vector<sPBEMDataPlayer> players;
    const wchar_t* logged;
  };
  // A bad line fails the read but keeps the players before it, as with Anna ahead of the line
  // without an id. Surplus players only cause a log line. Spaces around a name are kept and fields
  // after the id are ignored.
  const Case cases[] = {
      {"Anna;1\nBruno;2\nCarl;3\n", true, {{1, "Anna"}, {2, "Bruno"}}, L"more than 2 players"},
      {"Anna;1\nBruno\nCarl;3\n", false, {{1, "Anna"}}, L"corrupted"},
      {"# comment\r\n; another\r\n\r\n Anna ;1;x\r\nBruno;2\r\n", true, {{1, " Anna "}, {2, "Bruno"}}, nullptr},
      {"Anna;one\n", false, {}, L"corrupted"},
      {"Anna;\n", false, {}, L"corrupted"},
      {";5\n", true, {}, nullptr},  // a leading ";" makes a comment, not an empty name
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    // Captured lines carry over between cases; without this an earlier "corrupted" would satisfy a
    // later case.
    LogCapture::lines().clear();
    sPBEMGameData d;
    EXPECT_EQ(d.readPlayers(c.text), c.ok);
    EXPECT_EQ(d.players, c.players);
    if (c.logged) {
      EXPECT_TRUE(log.contains(c.logged));
    }
  }
}

TEST(PbemData, PlayerNamesAreUtf8CutTo99Characters) {
  LogCapture log;
  sPBEMGameData d;
  std::string longName;
  for (int i = 0; i < 120; ++i) longName += "\xC5\xBB";  // Ż
  ASSERT_TRUE(d.readPlayers(longName + ";1\n\xFF\xFE;2\n"));
  EXPECT_EQ(d.players[0].name.size(), 99u * 2);
  EXPECT_TRUE(log.contains(L"cut"));
  EXPECT_EQ(d.players[1].name,
            "\xEF\xBF\xBD\xEF\xBF\xBD");  // malformed bytes as U+FFFD
}

TEST(PbemData, LoadPlayersFromFolder) {
  LogCapture log;
  const auto dir = pbemTestFolder("players");
  sPBEMGameData d;
  EXPECT_FALSE(d.loadPlayers(dir));
  EXPECT_TRUE(log.contains(L"ERROR: Unable to open \"pbem_players.csv\""));
  ASSERT_TRUE(vsk::writeWholeFile(dir / "pbem_players.csv", "Anna;1\r\nBruno;2\r\n"));
  EXPECT_TRUE(d.loadPlayers(dir));
  EXPECT_EQ(d.playerIdByName("Bruno"), 2);
}

TEST(ChatFile, DamagedFilesAppendNothing) {
  LogCapture log;
  const std::string two = chatRecord(1, 0, "a") + chatRecord(2, 0, "b");
  struct Case {
    const char* what;
    std::string bytes;
    const wchar_t* logged;
  };
  // The two records make 528 bytes. A cut at 300 leaves one whole record and 36 bytes of the next,
  // and even the whole one must not be taken. The huge count times the record size exceeds 32
  // bits.
  const Case cases[] = {
      {"empty", "", L"ERROR: File is empty"},
      {"short header", std::string(7, '\0'), L"corrupted"},
      {"N too large", chatFile(3, two), L"corrupted"},
      {"N negative", chatFile(-1, two), L"corrupted"},
      {"N huge", chatFile(0x7FFFFFFF, two), L"corrupted"},
      {"record cut", chatFile(2, two.substr(0, 300)), L"corrupted"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    sPBEMGameData d;
    d.messages = {{9, 1, "kept"}};
    EXPECT_FALSE(d.readChat(c.bytes));
    EXPECT_EQ(d.messages.size(), 1u);
    EXPECT_TRUE(log.contains(c.logged));
  }
}

TEST(ChatFile, RecordsAreReadInOrderWithTheirTextEndingInsideTheField) {
  sPBEMGameData d;
  // Of the 264 bytes, 4 are the sender, 1 the flag and 259 are filled with x. Only 255 come back
  // as text, so reading must stop without finding a NUL.
  std::string noNul = pbemLe32(2) + '\0' + std::string(259, 'x');
  ASSERT_EQ(noNul.size(), sPBEMMessage::kRecordBytes);
  std::string afterNul = chatRecord(1, 1, "hi");
  afterNul[10] = 'g';  // bytes after the NUL are not text
  ASSERT_TRUE(d.readChat(chatFile(3, afterNul + noNul + chatRecord(2, 0, "")) + "trailing"));
  ASSERT_EQ(d.messages.size(), 3u);
  EXPECT_EQ(d.messages[0], (sPBEMMessage{1, 1, "hi"}));
  EXPECT_EQ(d.messages[1].text, std::string(255, 'x'));  // the last byte of the field is its end
  EXPECT_EQ(d.messages[2], (sPBEMMessage{2, 0, ""}));
  sPBEMGameData none;
  EXPECT_TRUE(none.readChat(chatFile(0, "")));
  EXPECT_TRUE(none.messages.empty());
}

// A chat longer than a game keeps: the newest messages, a warning naming the
// file; a message the chat box adds past the bound lets the oldest go.
TEST(ChatFile, AChatLongerThanAGameKeepsHasItsOldestLeftOut) {
  LogCapture log;
  const std::size_t most = sPBEMGameData::kMaxMessages;
  std::string records;
  // Each text is its own index, so the ends of the list show what was dropped: of 0 to 20001 the
  // newest 20,000 start at 2. The message held beforehand goes too, but the warning counts only
  // the file's.
  for (std::size_t i = 0; i < most + 2; ++i) records += chatRecord(1, 1, std::to_string(i));
  sPBEMGameData d;
  d.messages = {{9, 1, "kept until the file's own fill the chat"}};
  ASSERT_TRUE(d.readChat(chatFile(static_cast<std::int32_t>(most + 2), records)));
  ASSERT_EQ(d.messages.size(), most);
  EXPECT_EQ(d.messages.front().text, "2");
  EXPECT_EQ(d.messages.back().text, std::to_string(most + 1));
  EXPECT_TRUE(log.contains(L"WARNING: pbem_chat.cbf holds 20,002 messages, more than the 20,000 a game keeps; the "
                           L"oldest 2 are left out"));
  d.addMessage({2, 0, "newest"});
  ASSERT_EQ(d.messages.size(), most);
  EXPECT_EQ(d.messages.front().text, "3");
  EXPECT_EQ(d.messages.back().text, "newest");
}

TEST(ChatFile, SaveThenLoadKeepsEveryRecord) {
  LogCapture log;
  const auto dir = pbemTestFolder("chat");
  sPBEMGameData a;
  // The second text ends in a byte that is not valid UTF-8. Chat text comes back byte for byte,
  // unlike player names, where such bytes are replaced. The third text has the full 255 bytes.
  a.messages = {
      {1, 1, "Your move."}, {2, 0, "\xC5\xBB\xC3\xB3\xC5\x82w \xFF"}, {1, 0, std::string(255, 'z')}, {2, 1, ""}};
  ASSERT_TRUE(a.saveChat(dir));
  const std::string bytes = fileBytes(dir / "pbem_chat.cbf");
  EXPECT_EQ(bytes.size(), 12 + 4 * sPBEMMessage::kRecordBytes);
  sPBEMGameData b;
  ASSERT_TRUE(b.loadChat(dir));
  EXPECT_EQ(b.messages, a.messages);
  EXPECT_EQ(b.chatFileBytes(), bytes);
  EXPECT_FALSE(b.loadChat(dir / "missing"));
  EXPECT_TRUE(log.contains(L"ERROR: Loading \"pbem_chat.cbf\" failed"));
}

// A's turn ends with a message, B (another machine) reads it and answers, A
// reads both: each side sees only the other's messages as new.
TEST(PbemTwoFolders, ChatTravelsBetweenTwoFolders) {
  const auto folderA = pbemTestFolder("two_a");
  const auto folderB = pbemTestFolder("two_b");
  sPBEMGameData a;
  a.myPlayerId = 1;
  a.messages.push_back({1, 0, "Your move."});
  ASSERT_TRUE(a.saveChat(folderA));
  std::filesystem::copy_file(folderA / "pbem_chat.cbf", folderB / "pbem_chat.cbf");

  sPBEMGameData b;
  b.myPlayerId = 2;
  ASSERT_TRUE(b.loadChat(folderB));
  EXPECT_TRUE(b.needChatboxShow());
  b.messages.push_back({2, 0, "Thanks."});
  ASSERT_TRUE(b.saveChat(folderB));
  std::filesystem::copy_file(folderB / "pbem_chat.cbf", folderA / "pbem_chat.cbf",
                             std::filesystem::copy_options::overwrite_existing);

  // Emptied so that the two messages counted below can come only from the file.
  a.messages.clear();
  ASSERT_TRUE(a.loadChat(folderA));
  ASSERT_EQ(a.messages.size(), 2u);
  EXPECT_EQ(a.messages[0].text, "Your move.");
  EXPECT_EQ(a.messages[1].text, "Thanks.");
  EXPECT_TRUE(a.needChatboxShow());
  EXPECT_EQ(a.messages[1].notified, 1);
  EXPECT_FALSE(a.needChatboxShow());
}

TEST(RepoDat, RecordsAreKeptOnePerGame) {
  LogCapture log;
  const auto dir = pbemTestFolder("repo");
  ASSERT_TRUE(writeRepoRecord(1, L"Game", dir));
  ASSERT_TRUE(writeRepoRecord(2, L"Game", dir));
  EXPECT_EQ(fileBytes(dir / "repo.dat").size(), kRepoRecordBytes);
  ASSERT_TRUE(writeRepoRecord(7, L"Game two", dir));
  ASSERT_TRUE(writeRepoRecord(5, L"Gam", dir));
  std::string bytes = fileBytes(dir / "repo.dat");
  EXPECT_EQ(bytes.size(), 3 * kRepoRecordBytes);
  EXPECT_EQ(findRepoRecord(bytes, L"Game"), 2);
  EXPECT_EQ(findRepoRecord(bytes, L"Game two"), 7);
  EXPECT_EQ(findRepoRecord(bytes, L"Gam"), 5);
  EXPECT_EQ(findRepoRecord(bytes, L"Ga"), -1);
  EXPECT_EQ(findRepoRecord(bytes, L"game"), -1);

  // A trailing part shorter than a record is no record; a write drops it.
  ASSERT_TRUE(vsk::writeWholeFile(dir / "repo.dat", bytes + std::string(100, 'G')));
  // The id passed in is only a fallback: the recorded 7 wins over 1. For a name without a record
  // the fallback is written and returned, which makes the fourth record.
  EXPECT_EQ(pbemPlayerIdForGame(L"Game two", 1, dir), 7);
  EXPECT_EQ(pbemPlayerIdForGame(L"New", 4, dir), 4);  // recorded on the way
  bytes = fileBytes(dir / "repo.dat");
  EXPECT_EQ(bytes.size(), 4 * kRepoRecordBytes);
  EXPECT_EQ(findRepoRecord(bytes, L"New"), 4);
}

TEST(RepoDat, NamesStayInsideTheirField) {
  LogCapture log;
  const auto dir = pbemTestFolder("repo_names");
  const std::wstring longest(kMaxRepoNameUnits, L'n');
  ASSERT_TRUE(writeRepoRecord(3, longest, dir));
  EXPECT_EQ(findRepoRecord(fileBytes(dir / "repo.dat"), longest), 3);
  EXPECT_FALSE(writeRepoRecord(3, longest + L"n", dir));
  // A name that cannot be recorded gives -1, not the fallback 1, and the file stays at one record.
  EXPECT_EQ(pbemPlayerIdForGame(longest + L"n", 1, dir), -1);
  EXPECT_EQ(fileBytes(dir / "repo.dat").size(), kRepoRecordBytes);
  // Characters beyond the 16-bit range take two units each.
  EXPECT_FALSE(writeRepoRecord(1, std::wstring(125, L'\U0001F600'), dir));

  // A field without a NUL matches nothing, not even its own 250 units.
  std::string noNul;
  for (int i = 0; i < 250; ++i) noNul += "n";
  std::string field;
  for (char c : noNul) field += std::string{c, '\0'};
  field += pbemLe32(9);
  EXPECT_EQ(findRepoRecord(field, std::wstring(250, L'n')), -1);
  EXPECT_EQ(findRepoRecord(field, longest), -1);
}

TEST(RepoDat, AnUnwritableFileFailsTheStepNotTheGame) {
  LogCapture log;
  const auto dir = pbemTestFolder("repo_blocked");
  std::filesystem::create_directory(dir / "repo.dat");  // a folder in its place
  EXPECT_FALSE(writeRepoRecord(1, L"Game", dir));
  EXPECT_EQ(pbemPlayerIdForGame(L"Game", 1, dir), -1);
  EXPECT_TRUE(log.contains(L"ERROR: unable to open repo.dat"));
}

TEST(RepoDat, TheEndOfTurnRecordIsShownWhenItFails) {
  LogCapture log;
  struct WarningScreen : vsk::test::RecordingPresentation {
    int warnings = 0;
    void warningBox(std::wstring_view, std::wstring_view) override { ++warnings; }
  } screen;
  // recordPlayedTurn takes no folder, so the test uses the PBEM saves folder itself and clears
  // this path before, between and after. remove_all copes with it being a file first and a folder
  // later.
  const auto repo = pbemSavesFolder() / "repo.dat";
  std::filesystem::remove_all(repo);
  cGameSaver saver;
  saver.recordPlayedTurn(2, L"Turns");
  EXPECT_EQ(findRepoRecord(fileBytes(repo), L"Turns"), 2);
  EXPECT_EQ(screen.warnings, 0);
  std::filesystem::remove_all(repo);
  std::filesystem::create_directories(repo);
  saver.recordPlayedTurn(2, L"Turns");
  EXPECT_EQ(screen.warnings, 1);
  std::filesystem::remove_all(repo);
}

TEST(PbemData, APbemGamePlaysWithItsOwnFogOfWarRange) {
  LogCapture log;
  struct PbemScreen : vsk::test::RecordingPresentation {
    sPBEMGameData data;
    // Inside a const method &data points to const; the cast lets the game store what it loads,
    // here the range from Info.ini, in this object.
    sPBEMGameData* pbemGameData() const override { return const_cast<sPBEMGameData*>(&data); }
  } screen;
  const auto dir = pbemTestFolder("fow");
  ASSERT_TRUE(vsk::writeWholeFile(dir / "Info.ini",
                                  "[Save]\r\nGameMonth = 5\r\nGameYear = 1940\r\nTurn = "
                                  "3\r\nPBEMGameName = g\r\nPBEMFOW = 0\r\n"));
  cGra game;
  game.loadInfoIni(dir);
  ASSERT_TRUE(game.pbemGame);
  EXPECT_EQ(screen.data.fogOfWarRange, 0);
  EXPECT_EQ(game.getFogOfWarRange(), 0);
  EXPECT_FALSE(game.isFogOfWarOn());
  // Changed without loading again: the game reads the range from the shared data at each call, and
  // a range of 0 is what turns fog off.
  screen.data.fogOfWarRange = 5;
  EXPECT_EQ(game.getFogOfWarRange(), 5);
  EXPECT_TRUE(game.isFogOfWarOn());
  game.pbemGame = false;  // an ordinary game keeps the local setting
  EXPECT_EQ(game.getFogOfWarRange(), vsk::settings().fogOfWar);
}
