#include "core/paths.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>

#include <sys/stat.h>
#include <unistd.h>

#include "core/fatal.h"

using namespace vsk;

TEST(Paths, MapsGameSeparators) {
  EXPECT_EQ(toNativePath(L"data\\gfx\\GUI.png"), L"data/gfx/GUI.png");
  EXPECT_EQ(fsPath(L"data\\scenarios\\\u00c9t\u00e9").string(), "data/scenarios/\xc3\x89t\xc3\xa9");
}

TEST(Paths, NameCheck) {
  struct Case { std::wstring name; bool ok; };
  const Case cases[] = {
      {L"Europe 1939", true}, {L"Save-01_final", true}, {L"Polska \u0141\u00f3d\u017a", true},
      {L"a.b", true},         {L"", false},             {L".", false},
      {L"..", false},         {L".hidden", false},      {L"a/b", false},
      {L"a\\b", false},       {L"../etc", false},       {L"c:x", false},
      {std::wstring(L"a\0b", 3), false}, {L"tab\there", false}, {L"bell\x7f", false},
      {std::wstring(kMaxNameLength, L'x'), true}, {std::wstring(kMaxNameLength + 1, L'x'), false},
  };
  for (const auto& c : cases) EXPECT_EQ(isSafeName(c.name), c.ok) << testing::PrintToString(c.name);
  EXPECT_TRUE(joinSafe("/tmp", L"../x", "save name").empty());
  EXPECT_EQ(joinSafe("/tmp", L"x", "save name"), std::filesystem::path("/tmp/x"));
}

TEST(Paths, UserFolderFollowsXdgDataHome) {
  const char* old = std::getenv("XDG_DATA_HOME");
  std::string saved = old ? old : "";
  auto dir = std::filesystem::temp_directory_path() / "vsk-paths-test";
  setenv("XDG_DATA_HOME", dir.c_str(), 1);
  EXPECT_EQ(userFolder(), dir / "Voskara");
  EXPECT_TRUE(std::filesystem::is_directory(dir / "Voskara"));
  setenv("XDG_DATA_HOME", "relative/ignored", 1);
  EXPECT_NE(userFolder().string().find(".local/share/Voskara"), std::string::npos);
  if (old) setenv("XDG_DATA_HOME", saved.c_str(), 1); else unsetenv("XDG_DATA_HOME");
  std::filesystem::remove_all(dir);
}

TEST(Paths, WholeFileWriteAndRead) {
  auto file = std::filesystem::temp_directory_path() / "vsk-paths-file.bin";
  const std::string bytes("a\0b\r\n", 5);
  ASSERT_TRUE(writeWholeFile(file, bytes));
  std::string back;
  ASSERT_TRUE(readWholeFile(file, back));
  EXPECT_EQ(back, bytes);
  std::filesystem::remove(file);
  // A file larger than any game file is refused, not read (sparse: no disk used).
  { std::ofstream create(file, std::ios::binary); }
  std::filesystem::resize_file(file, kMaxDataFileSize + 1);
  EXPECT_FALSE(readWholeFile(file, back));
  std::filesystem::remove(file);
  EXPECT_FALSE(writeWholeFile("/nonexistent-dir/x.bin", bytes));
  EXPECT_FALSE(readWholeFile("/nonexistent-dir/x.bin", back));
}

// A save folder from someone else may hold something else under a data
// file's name: reading it fails at once instead of reserving 2^63 bytes or
// waiting for a writer.
TEST(Paths, WholeFileReadRefusesWhatIsNotAFile) {
  const auto dir = std::filesystem::temp_directory_path() / ("vsk-paths-" + std::to_string(::getpid()));
  std::filesystem::create_directories(dir / "map.ksx");
  ASSERT_EQ(::mkfifo((dir / "countries.csv").c_str(), 0600), 0);
  std::string back = "kept";
  EXPECT_FALSE(readWholeFile(dir / "map.ksx", back));
  EXPECT_FALSE(readWholeFile(dir / "countries.csv", back));
  std::filesystem::remove_all(dir);
}

TEST(Fatal, ThrowsInTestsAndNeverReportsSuccess) {
  FatalErrorsThrow guard;
  try {
    fatalError(L"bad data", 0);
    FAIL();
  } catch (const FatalError& e) {
    EXPECT_EQ(e.exitCode(), 1);
    EXPECT_EQ(e.message(), L"bad data");
  }
}

TEST(FatalDeath, ExitsWithCodeOne) {
  EXPECT_EXIT(fatalError(L"ERROR: fatal", 0), testing::ExitedWithCode(1), "");
}
