// Where the program finds its data: beside itself (a build tree, the working
// folder first when it holds the data too), then installed relative to
// itself; the log line that says which, and the error in the game's window
// that names the folders tried.
#include "framework/game_folder.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "core/paths.h"
#include "core/text.h"
#include "framework/framework.h"
#include "platform/app.h"

using namespace vsk;
namespace fs = std::filesystem;

namespace {

// A tree with a build's game folder, an installed tree and an empty working
// folder; a case names which of them hold "data".
struct FolderTree {
  // One folder per test: CTest runs the tests of this file side by side.
  fs::path root = fs::absolute(fs::path("game-folder-test") /
                               ::testing::UnitTest::GetInstance()->current_test_info()->name());
  fs::path build = root / "build" / "game";
  fs::path working = root / "work";
  fs::path program = root / "usr" / "games";
  fs::path installed = root / "usr" / "share" / "games" / "voskara";
  FolderTree() {
    fs::remove_all(root);
    for (const fs::path& p : {build, working, program, installed}) fs::create_directories(p);
  }
  ~FolderTree() { fs::remove_all(root); }
  static void giveData(const fs::path& folder) { fs::create_directories(folder / "data"); }
};

TEST(GameFolder, FoundBesideTheProgramThenInstalled) {
  using S = GameFolder::Source;
  struct Case {
    const char* name;
    bool buildData, workingData, installedData, programIsBuild;
    S source;
  };
  const Case cases[] = {
      {"build tree started in its folder's copy", true, true, false, true, S::kWorkingFolder},
      {"build tree started from elsewhere", true, false, false, true, S::kBesideProgram},
      {"installed, started anywhere", false, false, true, false, S::kInstalled},
      {"installed, a data folder in the working folder is not read", false, true, true, false, S::kInstalled},
      {"nothing installed", false, true, false, false, S::kNone},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    FolderTree t;
    if (c.buildData) FolderTree::giveData(t.build);
    if (c.workingData) FolderTree::giveData(t.working);
    if (c.installedData) FolderTree::giveData(t.installed);
    const fs::path program = c.programIsBuild ? t.build : t.program;
    const GameFolder found = findGameFolder(t.working, program, "../share/games/voskara");
    EXPECT_EQ(found.source, c.source);
    switch (c.source) {
      case S::kWorkingFolder: EXPECT_EQ(found.folder, t.working); break;
      case S::kBesideProgram: EXPECT_EQ(found.folder, t.build); break;
      case S::kInstalled: EXPECT_EQ(fs::canonical(found.folder), fs::canonical(t.installed)); break;
      case S::kNone: EXPECT_TRUE(found.folder.empty()); break;
    }
  }
}

TEST(GameFolder, TheLogSaysWhichFolderAndTheErrorNamesEveryFolderTried) {
  FolderTree t;
  FolderTree::giveData(t.installed);
  const GameFolder installed = findGameFolder(t.working, t.program, "../share/games/voskara");
  EXPECT_EQ(toUtf8(gameFolderLogLine(installed)),
            "Game data: " + (fs::canonical(t.installed) / "data").string() + " (installed with the program)");

  fs::remove_all(t.installed / "data");
  const GameFolder none = findGameFolder(t.working, t.program, "../share/games/voskara");
  ASSERT_EQ(none.source, GameFolder::Source::kNone);
  // Both folders, as paths without ".." (the installed one does not exist).
  const std::string message = toUtf8(gameFolderMissingMessage(none));
  EXPECT_EQ(message, "ERROR: the game's data folder is missing; looked for " +
                         (fs::canonical(t.program) / "data").string() + ", " +
                         (fs::canonical(t.installed) / "data").string() + " (reinstall the game)");
}

// The whole way: without its data the program opens its window and shows the
// error there (the screen dump has it), then ends with code 1 and the message
// on standard error.
TEST(GameFolderDeath, MissingDataIsAFatalErrorInTheWindow) {
  const fs::path root = fs::absolute("game-folder-missing-test");
  fs::remove_all(root);
  fs::create_directories(root / "home");
  const fs::path dump = root / "dump.txt";
  GameFolder missing;
  missing.tried = {"/nowhere/games/data", "/nowhere/share/games/voskara/data"};
  EXPECT_EXIT(
      {
        setenv("XDG_DATA_HOME", (root / "home").c_str(), 1);
        setenv("VSK_UI_DUMP", dump.c_str(), 1);
        fs::current_path(root);
        HeadlessApp a;
        a.framesToRun = 5;
        gameMain(a, nullptr, &missing);
      },
      ::testing::ExitedWithCode(1), "data folder is missing; looked for /nowhere/games/data, /nowhere/share");
  std::string text;
  ASSERT_TRUE(readWholeFile(dump, text));
  EXPECT_NE(text.find("fatal\tERROR: the game's data folder is missing"), std::string::npos) << text;
  fs::remove_all(root);
}

}  // namespace
