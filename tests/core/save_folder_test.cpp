#include "core/save_folder.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <functional>
#include <map>
#include <string>
#include <thread>
#include <vector>

#include "core/fatal.h"

#include "core/paths.h"
#include "core/test_files.h"
#include "core/text.h"

namespace {

namespace fs = std::filesystem;

std::map<std::string, std::string> savedFiles(const fs::path& folder) {
  std::map<std::string, std::string> out;
  std::error_code ec;
  for (fs::recursive_directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
    const std::string name = it->path().lexically_relative(folder).string();
    if (fs::is_symlink(it->symlink_status()))
      out[name] = "<link>";
    else if (!it->is_directory())
      out[name] = readFile(it->path());
  }
  return out;
}

std::vector<std::string> entries(const fs::path& folder) {
  std::vector<std::string> out;
  for (const auto& e : fs::directory_iterator(folder)) out.push_back(e.path().filename().string());
  std::sort(out.begin(), out.end());
  return out;
}

// The old save "game" in "Saves": its files, its rules, files the save set
// does not write (a PBEM game's players) and the player's own things: a
// temporary file, a hidden file, a rules-like file of their own and a
// subfolder.
struct OldSave {
  TempDir dir;
  fs::path saves = dir.path() / "Saves";
  fs::path game = saves / "game";
  OldSave() {
    fs::create_directories(game / "mail");
    writeFile(game / "Info.ini", "old info");
    writeFile(game / "units.csv", "old units");
    writeFile(game / "consts_Stale.ini", "old rules");
    writeFile(game / "pbem_players.csv", "players");
    writeFile(game / "units.csv.tmp", "mine");
    writeFile(game / ".notes", "hidden");
    writeFile(game / "notes.ini", "my notes");
    writeFile(game / "mail" / "turn1.eml", "mail");
  }
  // The new save's two files through writeWholeFile, as the save set writes.
  static bool writeNew(const vsk::SaveFolderTransaction& t) {
    return vsk::writeWholeFile(t.folder() / "Info.ini", "new info") &&
           vsk::writeWholeFile(t.folder() / "units.csv", "new units");
  }
  const std::map<std::string, std::string> before = {
      {"Info.ini", "old info"}, {"units.csv", "old units"}, {"consts_Stale.ini", "old rules"},
      {"pbem_players.csv", "players"}, {"units.csv.tmp", "mine"}, {".notes", "hidden"},
      {"notes.ini", "my notes"}, {"mail/turn1.eml", "mail"}};
  const std::map<std::string, std::string> after = {
      {"Info.ini", "new info"}, {"units.csv", "new units"}, {"pbem_players.csv", "players"},
      {"units.csv.tmp", "mine"}, {".notes", "hidden"}, {"notes.ini", "my notes"}, {"mail/turn1.eml", "mail"}};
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
  EXPECT_EQ(savedFiles(s.game), s.after);  // the mark of the save's folders too is gone
  EXPECT_EQ(entries(s.saves), std::vector<std::string>{"game"});

  // A first save of a name (its parent made too) has nothing to replace.
  {
    vsk::SaveFolderTransaction t(s.dir.path() / "PBEM Saves" / "duel");
    ASSERT_TRUE(OldSave::writeNew(t));
    EXPECT_TRUE(fs::exists(t.folder() / vsk::kSaveMarkName)) << "marked from the start";
    ASSERT_TRUE(t.commit());
  }
  EXPECT_EQ(entries(s.dir.path() / "PBEM Saves" / "duel"), (std::vector<std::string>{"Info.ini", "units.csv"}));
}

// Every step may fail (an injected errno, as a full disk gives): the old save
// stays as it was, nothing is left beside it, and the failure says why.
TEST(SaveFolder, AFailureAtAnyStepKeepsTheOldSave) {
  for (const char* failing : {"Info.ini", "units.csv", "sync", "aside", "swap"}) {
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
  // Stopped right after the swap: the new save stands, and the next
  // recovery moves the player's files into it and removes the rest.
  OldSave s;
  {
    vsk::SaveFolderTransaction t(s.game, [](std::string_view step) { return step == "remove-old" ? EIO : 0; });
    ASSERT_TRUE(OldSave::writeNew(t) && t.commit());
  }
  EXPECT_EQ(savedFiles(s.game), (std::map<std::string, std::string>{{"Info.ini", "new info"}, {"units.csv", "new units"}}));
  vsk::recoverSaveFolders(s.saves);
  EXPECT_EQ(savedFiles(s.game), s.after);
  EXPECT_EQ(entries(s.saves), std::vector<std::string>{"game"});
}

// What the save did not write moves into the new save by rename: the same
// files (their inodes), never copies, whatever their number.
TEST(SaveFolder, ThePlayersFilesMoveAcrossUntouched) {
  OldSave s;
  constexpr int kExtra = 2000;
  for (int i = 0; i < kExtra; ++i) writeFile(s.game / ("extra" + std::to_string(i) + ".txt"), "x");
  const auto inode = [](const fs::path& p) {
    struct stat st {};
    EXPECT_EQ(::lstat(p.c_str(), &st), 0) << p;
    return st.st_ino;
  };
  const auto notes = inode(s.game / ".notes"), mail = inode(s.game / "mail"), last = inode(s.game / "extra1999.txt");
  {
    vsk::SaveFolderTransaction t(s.game);
    ASSERT_TRUE(OldSave::writeNew(t) && t.commit());
  }
  EXPECT_EQ(inode(s.game / ".notes"), notes);
  EXPECT_EQ(inode(s.game / "mail"), mail);
  EXPECT_EQ(inode(s.game / "extra1999.txt"), last);
  EXPECT_EQ(savedFiles(s.game).size(), s.after.size() + kExtra);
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
  // The old save holds a link and a hard link (which the loader refuses):
  // neither is carried over, and what they name is untouched. Two names of
  // one file both in the folder keep the file under one of them.
  fs::create_symlink(elsewhere, s.game / "linked.csv");
  writeFile(elsewhere / "theirs.csv", "theirs");
  fs::create_hard_link(elsewhere / "theirs.csv", s.game / "hard.csv");
  writeFile(s.game / "twice.txt", "twice");
  fs::create_hard_link(s.game / "twice.txt", s.game / "twice2.txt");
  {
    vsk::SaveFolderTransaction t(s.game);
    ASSERT_TRUE(OldSave::writeNew(t) && t.commit());
  }
  auto kept = savedFiles(s.game);
  EXPECT_EQ(kept.count("twice.txt") + kept.count("twice2.txt"), 1u);
  kept.erase("twice.txt");
  kept.erase("twice2.txt");
  EXPECT_EQ(kept, s.after);
  EXPECT_EQ(readFile(elsewhere / "theirs.csv"), "theirs");
  EXPECT_EQ(fs::hard_link_count(elsewhere / "theirs.csv"), 1u);
}

TEST(SaveFolder, LeftoverNames) {
  struct Case {
    const wchar_t* name;
    bool leftover;
  };
  for (const Case& c : {Case{L".game.new", true}, Case{L".a b.old", true}, Case{L".game.old12", true},
                        Case{L".game.lock", true}, Case{L"game.new", false}, Case{L".new", false},
                        Case{L".hidden", false}, Case{L"game", false}, Case{L".game.old1234567", false}})
    EXPECT_EQ(vsk::isSaveTransactionLeftover(c.name), c.leftover) << vsk::toUtf8(c.name);
}

// A save of the name is being written (its lock held, here by another open
// of the lock file, as another game holds it): its folders are left alone,
// and a second save of the name waits for it.
TEST(SaveFolder, ASaveInProgressIsNeverTouched) {
  OldSave s;
  fs::create_directories(s.saves / ".game.new");
  writeFile(s.saves / ".game.new" / "Info.ini", "being written");
  fs::rename(s.game, s.saves / ".game.old");
  const int held = ::open((s.saves / ".game.lock").c_str(), O_RDONLY | O_CREAT | O_CLOEXEC, 0644);
  ASSERT_GE(held, 0);
  ASSERT_EQ(::flock(held, LOCK_EX), 0);
  vsk::recoverSaveFolders(s.saves);
  EXPECT_EQ(entries(s.saves), (std::vector<std::string>{".game.lock", ".game.new", ".game.old"}));
  EXPECT_EQ(readFile(s.saves / ".game.new" / "Info.ini"), "being written");
  // The other save finishes after a moment; this one then goes ahead.
  std::thread other([&] {
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    fs::rename(s.saves / ".game.old", s.game);
    fs::remove_all(s.saves / ".game.new");
    ::unlink((s.saves / ".game.lock").c_str());
    ::close(held);
  });
  const auto start = std::chrono::steady_clock::now();
  {
    vsk::SaveFolderTransaction t(s.game);
    EXPECT_GE(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(150));
    ASSERT_TRUE(OldSave::writeNew(t) && t.commit());
  }
  other.join();
  EXPECT_EQ(savedFiles(s.game), s.after);
  EXPECT_EQ(entries(s.saves), std::vector<std::string>{"game"});
}

// An old save that cannot be removed (here it holds a folder under the name
// of a file the save writes) is said so, never "Removed", and the next save
// of the name goes ahead beside it.
TEST(SaveFolder, AnOldSaveThatCannotGoNeverBlocksTheNext) {
  OldSave s;
  fs::remove(s.game / "units.csv");
  fs::create_directories(s.game / "units.csv" / "inside");
  static std::vector<std::wstring> lines;
  lines.clear();
  vsk::setLogSink([](std::wstring_view line) { lines.emplace_back(line); });
  for (int i = 0; i < 2; ++i) {
    vsk::SaveFolderTransaction t(s.game);
    ASSERT_TRUE(t.ok()) << vsk::toUtf8(t.failure());
    ASSERT_TRUE(OldSave::writeNew(t) && t.commit());
  }
  EXPECT_EQ(readFile(s.game / "units.csv"), "new units");
  EXPECT_EQ(entries(s.saves), (std::vector<std::string>{".game.old", "game"}));
  EXPECT_TRUE(fs::is_directory(s.saves / ".game.old" / "units.csv" / "inside"));
  // Recovery says it could not remove it, and leaves it as it is.
  lines.clear();
  vsk::recoverSaveFolders(s.saves);
  vsk::setLogSink(nullptr);
  const auto said = [&](std::wstring_view text) {
    return std::any_of(lines.begin(), lines.end(), [&](const std::wstring& l) { return l.find(text) != l.npos; });
  };
  EXPECT_TRUE(said(L"ERROR: cannot remove ")) << lines.size();
  EXPECT_TRUE(said(L"it is left as it is"));
  EXPECT_FALSE(said(L"Removed"));
  EXPECT_EQ(entries(s.saves), (std::vector<std::string>{".game.old", "game"}));
}

namespace {

// The files of one whole save: every one says which process and which round
// wrote it.
constexpr int kRaceFiles = 12;
constexpr int kRaceRounds = 30;

bool writeTaggedSave(const vsk::SaveFolderTransaction& t, const std::string& tag) {
  for (int i = 0; i < kRaceFiles; ++i)
    if (!vsk::writeWholeFile(t.folder() / ("part" + std::to_string(i) + ".csv"), tag)) return false;
  return true;
}

// Whether the folder holds one whole save (every part of one tag) and the
// player's own file; its tag in `tag`.
bool wholeSave(const fs::path& folder, std::string& tag) {
  tag = readFile(folder / "part0.csv");
  if (tag.empty() || readFile(folder / "mine.txt") != "mine") return false;
  for (int i = 1; i < kRaceFiles; ++i)
    if (readFile(folder / ("part" + std::to_string(i) + ".csv")) != tag) return false;
  return true;
}

// Runs `body` in a child process; its exit code (0 for success) comes back.
template <class Body>
pid_t inChild(Body body) {
  const pid_t child = ::fork();
  if (child == 0) {
    ::alarm(120);  // never outlives the test
    ::_exit(body());
  }
  return child;
}

int exitCodeOf(pid_t child) {
  int status = 0;
  if (::waitpid(child, &status, 0) != child) return -1;
  return WIFEXITED(status) ? WEXITSTATUS(status) : 100 + (WIFSIGNALED(status) ? WTERMSIG(status) : 0);
}

// Each step of a save gives the other process a moment, as a slow disk does.
int slowStep(std::string_view) {
  std::this_thread::sleep_for(std::chrono::microseconds(300));
  return 0;
}

}  // namespace

// Two games save one name at once, 30 times each: each save waits for the
// other's, every one is reported as done, and the name then holds one whole
// save with the player's file beside it.
TEST(SaveFolder, TwoProcessesSavingOneNameTakeTurns) {
  OldSave s;
  writeFile(s.game / "mine.txt", "mine");
  const auto saver = [&](char who) {
    return [&s, who] {
      for (int round = 0; round < kRaceRounds; ++round) {
        const std::string tag = std::string(1, who) + std::to_string(round);
        vsk::SaveFolderTransaction t(s.game, slowStep);
        if (!t.ok() || !writeTaggedSave(t, tag) || !t.commit()) return 1;  // the message would say it failed
      }
      return 0;
    };
  };
  const pid_t a = inChild(saver('a')), b = inChild(saver('b'));
  ASSERT_GT(a, 0);
  ASSERT_GT(b, 0);
  EXPECT_EQ(exitCodeOf(a), 0);
  EXPECT_EQ(exitCodeOf(b), 0);
  std::string tag;
  EXPECT_TRUE(wholeSave(s.game, tag));
  EXPECT_TRUE(tag == "a29" || tag == "b29") << tag;
  EXPECT_EQ(entries(s.saves), std::vector<std::string>{"game"});
}

// A game saves 30 times while another lists the saves (which mends what a
// crash left) over and over: the list never takes the save's folders from
// under it, and each save is the one just written, whole.
TEST(SaveFolder, ASaveRacingAnotherGamesListStaysWhole) {
  OldSave s;
  writeFile(s.game / "mine.txt", "mine");
  const fs::path done = s.dir.path() / "done";
  const pid_t lister = inChild([&] {
    for (int round = 0; !fs::exists(done) || round < kRaceRounds; ++round) {
      vsk::recoverSaveFolders(s.saves);
      std::error_code ec;
      for (fs::directory_iterator it(s.saves, ec), end; !ec && it != end; it.increment(ec)) (void)it->path();
    }
    return 0;
  });
  ASSERT_GT(lister, 0);
  const pid_t saver = inChild([&] {
    int code = 0;
    for (int round = 0; round < kRaceRounds && code == 0; ++round) {
      std::string tag(1, 's');
      tag += std::to_string(round);
      vsk::SaveFolderTransaction t(s.game, slowStep);
      if (!t.ok() || !writeTaggedSave(t, tag) || !t.commit()) code = 1;
      std::string now;
      if (code == 0 && (!wholeSave(s.game, now) || now != tag)) code = 2;
    }
    writeFile(done, "");
    return code;
  });
  ASSERT_GT(saver, 0);
  EXPECT_EQ(exitCodeOf(saver), 0);
  EXPECT_EQ(exitCodeOf(lister), 0);
  std::string tag;
  EXPECT_TRUE(wholeSave(s.game, tag));
  EXPECT_EQ(tag, "s29");
  EXPECT_EQ(entries(s.saves), std::vector<std::string>{"game"});
}

namespace {

// A save of the old save's name that stops dead (as in a crash) at `step`.
void crashSavingAt(const fs::path& target, const char* step) {
  const pid_t child = inChild([&] {
    vsk::SaveFolderTransaction t(target, [step](std::string_view at) {
      if (at == step) ::_exit(0);
      return 0;
    });
    OldSave::writeNew(t);
    t.commit();
    return 1;  // the step never came
  });
  ASSERT_GT(child, 0);
  ASSERT_EQ(exitCodeOf(child), 0) << step;
}

struct RecoveryLog {
  static std::vector<std::wstring>& lines() {
    static std::vector<std::wstring> kept;
    return kept;
  }
  RecoveryLog() {
    lines().clear();
    vsk::setLogSink([](std::wstring_view line) { lines().emplace_back(line); });
  }
  ~RecoveryLog() { vsk::setLogSink(nullptr); }
  int count(std::wstring_view text) const {
    return static_cast<int>(std::count_if(lines().begin(), lines().end(),
                                          [&](const std::wstring& l) { return l.find(text) != l.npos; }));
  }
};

}  // namespace

// A save stopped dead at any step leaves what the next recovery mends: the
// old save as it was until the swap, the new one with the player's files
// after it; nothing beside it, no mark in it.
TEST(SaveFolder, RecoveryMendsASaveStoppedAtAnyStep) {
  struct Case {
    const char* step;
    bool newSave;
  };
  for (const Case& c : {Case{"units.csv", false}, Case{"sync", false}, Case{"aside", false}, Case{"swap", false},
                        Case{"remove-old", true}}) {
    SCOPED_TRACE(c.step);
    OldSave s;
    crashSavingAt(s.game, c.step);
    EXPECT_NE(entries(s.saves), std::vector<std::string>{"game"}) << "something to mend";
    vsk::recoverSaveFolders(s.saves);
    EXPECT_EQ(savedFiles(s.game), c.newSave ? s.after : s.before);
    EXPECT_EQ(entries(s.saves), std::vector<std::string>{"game"});
  }
}

// A save killed between two calls no step reaches: after making its folder
// and before marking it, or after the old save's mark went and before its
// empty folder did. Beside the lock file the killed save left, the empty
// folder goes; the save stays as it was.
TEST(SaveFolder, RecoveryRemovesAnEmptyFolderAKilledSaveLeft) {
  for (const auto& [step, leftover] : {std::pair{"units.csv", ".game.new"}, std::pair{"remove-old", ".game.old"}}) {
    SCOPED_TRACE(step);
    OldSave s;
    crashSavingAt(s.game, step);
    ASSERT_TRUE(fs::exists(s.saves / ".game.lock"));
    for (const auto& e : fs::directory_iterator(s.saves / leftover)) fs::remove_all(e.path());
    const auto save = savedFiles(s.game);
    const RecoveryLog log;
    vsk::recoverSaveFolders(s.saves, vsk::UnmarkedLeftovers::kLogged);
    EXPECT_EQ(savedFiles(s.game), save);
    EXPECT_EQ(entries(s.saves), std::vector<std::string>{"game"});
    EXPECT_EQ(log.count(vsk::fromUtf8(std::string(leftover) + ", an empty folder left by an interrupted save")), 1);
  }
}

// Under a leftover's name, only a folder carrying its own mark is the game's:
// another program's folder, one of an earlier version, a mark copied from
// elsewhere or damaged, a lock-named file with something in it all stay as
// they are, each said once in the log of the start.
TEST(SaveFolder, RecoveryLeavesWhatItDidNotWriteAlone) {
  struct Case {
    const char* what;
    std::function<void(OldSave&)> make;
    const char* left;  // the entry left as it is
  };
  const auto copyMark = [](OldSave& s, const fs::path& to) {
    crashSavingAt(s.saves / "other", "units.csv");
    fs::copy_file(s.saves / ".other.new" / vsk::kSaveMarkName, to / vsk::kSaveMarkName);
    vsk::recoverSaveFolders(s.saves);  // the real one goes
  };
  const Case cases[] = {
      {"another program's hidden folder", [](OldSave& s) {
         fs::create_directories(s.saves / ".holiday.new");
         writeFile(s.saves / ".holiday.new" / "beach.jpg", "photo");
       }, ".holiday.new"},
      {"a folder under an old save's name, no save of that name", [](OldSave& s) {
         fs::create_directories(s.saves / ".archive.old");
         writeFile(s.saves / ".archive.old" / "Info.ini", "mine");
       }, ".archive.old"},
      {"an earlier version's old save beside the save", [](OldSave& s) {
         fs::create_directories(s.saves / ".game.old");
         writeFile(s.saves / ".game.old" / "chat.txt", "chat");
       }, ".game.old"},
      {"a mark copied from another save's folder", [&](OldSave& s) {
         fs::create_directories(s.saves / ".game.new");
         writeFile(s.saves / ".game.new" / "Info.ini", "mine");
         copyMark(s, s.saves / ".game.new");
       }, ".game.new"},
      {"a damaged mark of an interrupted save", [](OldSave& s) {
         crashSavingAt(s.game, "swap");
         fs::remove(s.saves / ".game.lock");  // a stale lock file, which recovery removes
         writeFile(s.saves / ".game.old" / vsk::kSaveMarkName, "Voskara save folder\n1 2\n");
         writeFile(s.saves / ".game.new" / vsk::kSaveMarkName, "junk");
       }, ".game.old"},
      {"a file of someone else's under a lock's name", [](OldSave& s) {
         writeFile(s.saves / ".photos.lock", "photo");
         fs::create_directories(s.saves / ".photos.new");
       }, ".photos.new"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    OldSave s;
    c.make(s);
    const auto before = entries(s.saves);
    std::map<std::string, std::map<std::string, std::string>> contents;
    for (const std::string& e : before) contents[e] = savedFiles(s.saves / e);
    const RecoveryLog log;
    vsk::recoverSaveFolders(s.saves, vsk::UnmarkedLeftovers::kLogged);
    vsk::recoverSaveFolders(s.saves);  // as a list of the saves does: quiet
    EXPECT_EQ(entries(s.saves), before);
    for (const std::string& e : before) EXPECT_EQ(savedFiles(s.saves / e), contents[e]) << e;
    EXPECT_EQ(log.count(vsk::fromUtf8(std::string(c.left) + " is left alone: it carries no mark")), 1);
  }
}

// An old save that could not go (it held a folder under the name of a file
// the save writes) keeps its mark; a later save stopped after setting the
// save aside leaves two: the newest is put back, the other still settled.
TEST(SaveFolder, RecoveryPutsBackTheNewestOldSave) {
  OldSave s;
  fs::remove(s.game / "units.csv");
  fs::create_directories(s.game / "units.csv" / "inside");
  {
    vsk::SaveFolderTransaction t(s.game);
    ASSERT_TRUE(OldSave::writeNew(t) && t.commit());
  }
  const auto firstSave = savedFiles(s.game);
  crashSavingAt(s.game, "swap");
  EXPECT_EQ(entries(s.saves), (std::vector<std::string>{".game.lock", ".game.new", ".game.old", ".game.old2"}));
  vsk::recoverSaveFolders(s.saves);
  EXPECT_EQ(savedFiles(s.game), firstSave);
  EXPECT_EQ(entries(s.saves), (std::vector<std::string>{".game.old", "game"}));
  EXPECT_TRUE(fs::is_directory(s.saves / ".game.old" / "units.csv" / "inside"));
}

namespace {
std::string inodeOf(const fs::path& folder) {
  struct stat st {};
  EXPECT_EQ(::stat(folder.c_str(), &st), 0);
  return std::to_string(st.st_ino);
}
std::string deviceOf(const fs::path& folder) {
  struct stat st {};
  EXPECT_EQ(::stat(folder.c_str(), &st), 0);
  return std::to_string(st.st_dev);
}
}  // namespace

// A save killed between its two renames, then its disk numbered anew (a
// reboot, a remount), the user folder copied to another disk (every inode
// new), or its marks cut short by the kill where the file system has no
// unnamed files: recovery still knows both folders for the game's and puts
// the save back. Marks of earlier versions (the inode, once after the device
// number) are read by their inode.
TEST(SaveFolder, RecoveryKnowsMarksOfAnotherDiskAndCutMarks) {
  const std::string heading = "Voskara save folder\n";
  struct Case {
    const char* what;
    std::function<std::string(const fs::path&)> mark;  // of the folder
  };
  const Case cases[] = {
      {"as written", [](const fs::path&) { return std::string(); }},
      {"an earlier version's mark", [&](const fs::path& f) { return heading + inodeOf(f) + "\n"; }},
      {"the first version's mark, the disk numbered anew",
       [&](const fs::path& f) { return heading + std::to_string(std::stoull(deviceOf(f)) + 1) + " " + inodeOf(f) + "\n"; }},
      {"cut in the heading", [&](const fs::path&) { return heading.substr(0, 7); }},
      {"cut in the name", [&](const fs::path&) { return heading + "save ga"; }},
      {"cut before its line end", [&](const fs::path&) { return heading + "save game"; }},
      {"cut as it was made", [](const fs::path&) { return std::string(); }},
      {"an earlier version's, cut in the inode", [&](const fs::path& f) { return heading + inodeOf(f).substr(0, 1); }},
      {"the first version's, cut in the device", [&](const fs::path&) { return heading + "17"; }},
      {"the first version's, cut in the inode",
       [&](const fs::path& f) { return heading + "1794 " + inodeOf(f).substr(0, 1); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    OldSave s;
    crashSavingAt(s.game, "swap");
    ASSERT_FALSE(fs::exists(s.game));
    for (const char* leftover : {".game.old", ".game.new"}) {
      const fs::path folder = s.saves / leftover;
      const fs::path mark = folder / vsk::kSaveMarkName;
      if (&c == &cases[0]) {
        EXPECT_EQ(readFile(mark), heading + "save game\n") << "the save's name, no inode";
        continue;
      }
      fs::remove(mark);
      writeFile(mark, c.mark(folder));
    }
    vsk::recoverSaveFolders(s.saves);
    EXPECT_EQ(savedFiles(s.game), s.before);
    EXPECT_EQ(entries(s.saves), std::vector<std::string>{"game"});
  }

  // The user folder copied to another disk after the kill: every inode is
  // new, the save is put back all the same (the player's files with it).
  for (const char* step : {"swap", "remove-old"}) {
    SCOPED_TRACE(step);
    OldSave s;
    crashSavingAt(s.game, step);
    const fs::path copy = s.dir.path() / "restored" / "Saves";
    fs::create_directories(copy.parent_path());
    fs::copy(s.saves, copy, fs::copy_options::recursive);
    ASSERT_NE(inodeOf(copy / ".game.old"), inodeOf(s.saves / ".game.old"));
    const RecoveryLog log;
    vsk::recoverSaveFolders(copy, vsk::UnmarkedLeftovers::kLogged);
    EXPECT_EQ(savedFiles(copy / "game"), std::string_view(step) == "swap" ? s.before : s.after);
    EXPECT_EQ(entries(copy), std::vector<std::string>{"game"});
    EXPECT_EQ(log.count(L"carries no mark"), 0);
  }
}

// A kill while the old save's mark was written leaves it cut short in the
// save: the next start takes it out, and it is not carried into later saves.
TEST(SaveFolder, ACutMarkInTheSaveItselfGoes) {
  OldSave s;
  writeFile(s.saves / ".game.lock", "");
  writeFile(s.game / vsk::kSaveMarkName, "Voskara save fo");
  vsk::recoverSaveFolders(s.saves);
  EXPECT_EQ(savedFiles(s.game), s.before);
  EXPECT_EQ(entries(s.saves), std::vector<std::string>{"game"});

  writeFile(s.game / vsk::kSaveMarkName, "Voskara save folder\n" + inodeOf(s.game).substr(0, 2));
  {
    vsk::SaveFolderTransaction t(s.game);
    ASSERT_TRUE(OldSave::writeNew(t) && t.commit());
  }
  EXPECT_EQ(savedFiles(s.game), s.after);
}
