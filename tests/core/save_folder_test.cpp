#include "core/save_folder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <map>
#include <string>
#include <vector>

#include "core/paths.h"
#include "core/test_files.h"
#include "core/text.h"

namespace {

namespace fs = std::filesystem;

std::map<std::string, std::string> savedFiles(const fs::path& folder) {
  std::map<std::string, std::string> out;
  std::error_code ec;
  for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec))
    out[it->path().filename().string()] = fs::is_symlink(it->symlink_status()) ? "<link>" : readFile(it->path());
  return out;
}

std::vector<std::string> entries(const fs::path& folder) {
  std::vector<std::string> out;
  for (const auto& e : fs::directory_iterator(folder)) out.push_back(e.path().filename().string());
  std::sort(out.begin(), out.end());
  return out;
}

// The old save "game" in "Saves": its files, its rules, a file the save set
// does not write (a PBEM game's players) and a stale temporary file.
struct OldSave {
  TempDir dir;
  fs::path saves = dir.path() / "Saves";
  fs::path game = saves / "game";
  OldSave() {
    fs::create_directories(game);
    writeFile(game / "Info.ini", "old info");
    writeFile(game / "units.csv", "old units");
    writeFile(game / "consts_Stale.ini", "old rules");
    writeFile(game / "pbem_players.csv", "players");
    writeFile(game / "units.csv.tmp", "stale");
  }
  // The new save's two files through writeWholeFile, as the save set writes.
  static bool writeNew(const vsk::SaveFolderTransaction& t) {
    return vsk::writeWholeFile(t.folder() / "Info.ini", "new info") &&
           vsk::writeWholeFile(t.folder() / "units.csv", "new units");
  }
  const std::map<std::string, std::string> before = {{"Info.ini", "old info"},
                                                     {"units.csv", "old units"},
                                                     {"consts_Stale.ini", "old rules"},
                                                     {"pbem_players.csv", "players"},
                                                     {"units.csv.tmp", "stale"}};
  const std::map<std::string, std::string> after = {
      {"Info.ini", "new info"}, {"units.csv", "new units"}, {"pbem_players.csv", "players"}};
};

}  // namespace

TEST(SaveFolder, ACommittedSaveReplacesTheFolderWhole) {
  OldSave s;
  {
    vsk::SaveFolderTransaction t(s.game);
    ASSERT_TRUE(t.ok());
    EXPECT_EQ(t.folder(), s.saves / ".game.new");
    ASSERT_TRUE(OldSave::writeNew(t));
    EXPECT_EQ(savedFiles(s.game), s.before);  // untouched until the commit
    ASSERT_TRUE(t.commit());
  }
  EXPECT_EQ(savedFiles(s.game), s.after);
  EXPECT_EQ(entries(s.saves), std::vector<std::string>{"game"});

  // A first save of a name (its parent made too) has nothing to replace.
  {
    vsk::SaveFolderTransaction t(s.dir.path() / "PBEM Saves" / "duel");
    ASSERT_TRUE(OldSave::writeNew(t));
    ASSERT_TRUE(t.commit());
  }
  EXPECT_EQ(readFile(s.dir.path() / "PBEM Saves" / "duel" / "units.csv"), "new units");
}

// Every step may fail (an injected errno, as a full disk gives): the old save
// stays as it was, nothing is left beside it, and the failure says why.
TEST(SaveFolder, AFailureAtAnyStepKeepsTheOldSave) {
  for (const char* failing : {"Info.ini", "units.csv", "pbem_players.csv", "sync", "aside", "swap"}) {
    SCOPED_TRACE(failing);
    OldSave s;
    bool committed = true;
    {
      vsk::SaveFolderTransaction t(s.game, [&](std::string_view step) { return step == failing ? ENOSPC : 0; });
      committed = OldSave::writeNew(t) && t.commit();
      EXPECT_NE(t.failure().find(L"No space left on device"), std::wstring::npos) << vsk::toUtf8(t.failure());
    }
    EXPECT_FALSE(committed);
    EXPECT_EQ(savedFiles(s.game), s.before);
    EXPECT_EQ(entries(s.saves), std::vector<std::string>{"game"});
  }
  // The old folder cannot be removed after the swap: the new save stands,
  // and the next recovery removes the old one.
  OldSave s;
  {
    vsk::SaveFolderTransaction t(s.game, [](std::string_view step) { return step == "remove-old" ? EIO : 0; });
    ASSERT_TRUE(OldSave::writeNew(t) && t.commit());
  }
  EXPECT_EQ(savedFiles(s.game), s.after);
  vsk::recoverSaveFolders(s.saves);
  EXPECT_EQ(entries(s.saves), std::vector<std::string>{"game"});
}

TEST(SaveFolder, ALinkOrAFileUnderTheNameIsNeverReplaced) {
  OldSave s;
  const fs::path elsewhere = s.dir.path() / "elsewhere";
  fs::create_directories(elsewhere);
  fs::create_directory_symlink(elsewhere, s.saves / "linked");
  writeFile(s.saves / "plain", "a file");
  for (const char* name : {"linked", "plain"}) {
    SCOPED_TRACE(name);
    vsk::SaveFolderTransaction t(s.saves / name);
    EXPECT_FALSE(t.ok());
    EXPECT_FALSE(t.commit());
  }
  EXPECT_TRUE(fs::is_symlink(s.saves / "linked"));
  EXPECT_TRUE(fs::is_empty(elsewhere));
  EXPECT_EQ(readFile(s.saves / "plain"), "a file");
  // The old save holds a link and a hard link: neither is carried over.
  fs::create_symlink(elsewhere, s.game / "linked.csv");
  writeFile(elsewhere / "theirs.csv", "theirs");
  fs::create_hard_link(elsewhere / "theirs.csv", s.game / "hard.csv");
  {
    vsk::SaveFolderTransaction t(s.game);
    ASSERT_TRUE(OldSave::writeNew(t) && t.commit());
  }
  EXPECT_EQ(savedFiles(s.game), s.after);
  EXPECT_EQ(readFile(elsewhere / "theirs.csv"), "theirs");
}

// What a crash leaves: the fresh folder alone (removed), the old save aside
// with the new one not yet in place (put back), the old save aside with the
// new one in place (removed). Leftovers are never names of saves.
TEST(SaveFolder, RecoveryMendsWhatACrashLeft) {
  OldSave s;
  fs::create_directories(s.saves / ".half.new");
  writeFile(s.saves / ".half.new" / "Info.ini", "half");
  fs::rename(s.game, s.saves / ".game.old");
  fs::create_directories(s.saves / ".game.new");
  writeFile(s.saves / ".game.new" / "Info.ini", "new info");
  fs::create_directories(s.saves / "done");
  writeFile(s.saves / "done" / "Info.ini", "new");
  fs::create_directories(s.saves / ".done.old");
  fs::create_directories(s.saves / ".hidden");
  vsk::recoverSaveFolders(s.saves);
  EXPECT_EQ(entries(s.saves), (std::vector<std::string>{".hidden", "done", "game"}));
  EXPECT_EQ(savedFiles(s.game), s.before);
  EXPECT_EQ(readFile(s.saves / "done" / "Info.ini"), "new");
  vsk::recoverSaveFolders(s.dir.path() / "missing");

  struct Case {
    const wchar_t* name;
    bool leftover;
  };
  for (const Case& c : {Case{L".game.new", true}, Case{L".a b.old", true}, Case{L"game.new", false},
                        Case{L".new", false}, Case{L".hidden", false}, Case{L"game", false}})
    EXPECT_EQ(vsk::isSaveTransactionLeftover(c.name), c.leftover) << vsk::toUtf8(c.name);
}
