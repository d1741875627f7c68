/*
 * Checks path and name handling, whole-file reads and writes, and the errors that end a load,
 * against real files made under the system's temporary folder. Reads run both plainly and while an
 * `UntrustedFolder` object is alive; for that scope, links inside the named folder are refused.
 * The link tests share one fixture, `LinkFolder`, which lays out the files and sends log lines to
 * `g_logged`, where `logged` searches them. `FatalErrorsThrow` works by scope too: while it lives,
 * a fatal error arrives as an exception the test can inspect, and without it the process exits.
 */
#include "core/paths.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include "core/fatal.h"

using namespace vsk;

TEST(Paths, MapsGameSeparators) {
  EXPECT_EQ(toNativePath(L"data\\gfx\\GUI.png"), L"data/gfx/GUI.png");
  // Beyond the separators, the bytes must be UTF-8: U+00C9 becomes C3 89 and U+00E9 becomes C3 A9.
  EXPECT_EQ(fsPath(L"data\\scenarios\\\u00c9t\u00e9").string(), "data/scenarios/\xc3\x89t\xc3\xa9");
}

TEST(Paths, NameCheck) {
  struct Case { std::wstring name; bool ok; };
  // The NUL case gives its length, 3, because a string built from the bare literal would stop at
  // the NUL and become the acceptable name "a". The last two cases pin the limit as inclusive:
  // `kMaxNameLength` characters pass, one more fails.
  const Case cases[] = {
      {L"Europe 1939", true}, {L"Save-01_final", true}, {L"Polska \u0141\u00f3d\u017a", true},
      {L"a.b", true},         {L"", false},             {L".", false},
      {L"..", false},         {L".hidden", false},      {L"a/b", false},
      {L"a\\b", false},       {L"../etc", false},       {L"c:x", false},
      {std::wstring(L"a\0b", 3), false}, {L"tab\there", false}, {L"bell\x7f", false},
      {std::wstring(kMaxNameLength, L'x'), true}, {std::wstring(kMaxNameLength + 1, L'x'), false},
  };
  for (const auto& c : cases) EXPECT_EQ(isSafeName(c.name), c.ok) << testing::PrintToString(c.name);
  // A refused name gives an empty path, so callers must test for that before using the result.
  EXPECT_TRUE(joinSafe("/tmp", L"../x", "save name").empty());
  EXPECT_EQ(joinSafe("/tmp", L"x", "save name"), std::filesystem::path("/tmp/x"));
}

TEST(Paths, UserFolderFollowsXdgDataHome) {
  const char* old = std::getenv("XDG_DATA_HOME");
  // Copied at once, since the `setenv` calls below may invalidate the pointer from `getenv`.
  // Afterwards `old` serves only to tell an unset variable from an empty one.
  std::string saved = old ? old : "";
  auto dir = std::filesystem::temp_directory_path() / "vsk-paths-test";
  setenv("XDG_DATA_HOME", dir.c_str(), 1);
  EXPECT_EQ(userFolder(), dir / "Voskara");
  // The test makes neither folder itself, so `userFolder` has to create the whole path.
  EXPECT_TRUE(std::filesystem::is_directory(dir / "Voskara"));
  // A relative value is passed over in favour of the default under the home folder. Only the tail
  // of that path is compared, as the home folder differs between machines.
  setenv("XDG_DATA_HOME", "relative/ignored", 1);
  EXPECT_NE(userFolder().string().find(".local/share/Voskara"), std::string::npos);
  if (old) setenv("XDG_DATA_HOME", saved.c_str(), 1); else unsetenv("XDG_DATA_HOME");
  std::filesystem::remove_all(dir);
}

TEST(Paths, WholeFileWriteAndRead) {
  auto file = std::filesystem::temp_directory_path() / "vsk-paths-file.bin";
  // The explicit length keeps the NUL inside the string. With CR LF at the end, the round trip
  // shows that reading neither stops at a NUL nor translates line ends.
  const std::string bytes("a\0b\r\n", 5);
  ASSERT_TRUE(writeWholeFile(file, bytes));
  std::string back;
  ASSERT_TRUE(readWholeFile(file, back));
  EXPECT_EQ(back, bytes);
  std::filesystem::remove(file);
  // A file larger than any game file is refused, not read (sparse: no disk used).
  { std::ofstream create(file, std::ios::binary); }
  // One byte past the limit, the smallest size that must be refused.
  std::filesystem::resize_file(file, kMaxDataFileSize + 1);
  EXPECT_FALSE(readWholeFile(file, back));
  std::filesystem::remove(file);
  // Missing parent folders are not created by a write; it fails instead.
  EXPECT_FALSE(writeWholeFile("/nonexistent-dir/x.bin", bytes));
  EXPECT_FALSE(readWholeFile("/nonexistent-dir/x.bin", back));
}

// A save folder from someone else may hold something else under a data
// file's name: reading it fails at once instead of reserving 2^63 bytes or
// waiting for a writer.
TEST(Paths, WholeFileReadRefusesWhatIsNotAFile) {
  const auto dir = std::filesystem::temp_directory_path() / ("vsk-paths-" + std::to_string(::getpid()));
  std::filesystem::create_directories(dir / "map.ksx");
  // No writer ever opens this FIFO, so a read that waited for one would hang the test.
  ASSERT_EQ(::mkfifo((dir / "countries.csv").c_str(), 0600), 0);
  std::string back = "kept";
  EXPECT_FALSE(readWholeFile(dir / "map.ksx", back));
  EXPECT_FALSE(readWholeFile(dir / "countries.csv", back));
  std::filesystem::remove_all(dir);
}

// A file a game must hold that cannot be read ends the load naming what
// stands under its name, not "is it missing?" for everything.
TEST(Paths, ARefusedFileIsNamedForWhatItIs) {
  const auto dir = std::filesystem::temp_directory_path() / ("vsk-why-" + std::to_string(::getpid()));
  // Leftovers of an interrupted run with the same process id would make `mkfifo` and `bind` fail,
  // as both need an unused name.
  std::filesystem::remove_all(dir);
  std::filesystem::create_directories(dir / "folder.csv");
  ASSERT_EQ(::mkfifo((dir / "fifo.csv").c_str(), 0600), 0);
  // Gives a device under a game file's name without the rights needed to make a device node. The
  // link lies outside the untrusted folder, so it is followed and the message speaks of the
  // device.
  std::filesystem::create_symlink("/dev/null", dir / "device.csv");
  const int sock = ::socket(AF_UNIX, SOCK_STREAM, 0);
  sockaddr_un address{};
  address.sun_family = AF_UNIX;
  const std::string socketPath = (dir / "socket.csv").string();
  // Strictly less, to leave room for the closing NUL: `copy` adds none, and the zeroed `address`
  // supplies it.
  ASSERT_LT(socketPath.size(), sizeof address.sun_path);
  socketPath.copy(address.sun_path, socketPath.size());
  // Binding is what creates the socket's entry in the folder. Closing the descriptor does not
  // remove it; `remove_all` does.
  ASSERT_EQ(::bind(sock, reinterpret_cast<const sockaddr*>(&address), sizeof address), 0);
  // The left side of the comma creates the empty file, and the right side hands its path to
  // `resize_file`.
  std::filesystem::resize_file((std::ofstream(dir / "huge.csv"), dir / "huge.csv"), kMaxDataFileSize + 1);  // sparse
  std::filesystem::create_directories(dir / "saved");
  std::ofstream(dir / "saved" / "own.csv") << "own";
  // The target is in the same folder, yet the link must still be refused: being a link decides,
  // not where it leads.
  std::filesystem::create_symlink(dir / "saved" / "own.csv", dir / "saved" / "linked.csv");
  struct Case {
    std::filesystem::path path;
    const wchar_t* says;
  };
  // The 300-character name exceeds the usual limit of 255 bytes for one name. The huge file's
  // message shows both numbers, 268435456 + 1 and the limit.
  const Case cases[] = {
      {dir / "missing.csv", L" (is it missing?)"},
      {dir / "folder.csv", L": it is a folder, not a file"},
      {dir / "fifo.csv", L": it is a FIFO (a named pipe), not a file"},
      {dir / "device.csv", L": it is a device, not a file"},
      {dir / "socket.csv", L": it is a socket, not a file"},
      {dir / "huge.csv", L": it is 268435457 bytes long, larger than any game file (at most 268435456)"},
      {dir / std::string(300, 'a'), L": the path is too long"},
      {dir / "saved" / "linked.csv", L": it is a link; a saved game's files are read only from its own folder"},
      {dir / "line\nbreak.csv", L" (is it missing?)"},
  };
  setLogSink([](std::wstring_view) {});
  for (const Case& c : cases) {
    // Cut to 20 characters so that the 300-character name does not flood the trace.
    SCOPED_TRACE(c.path.filename().string().substr(0, 20));
    // Covers only `saved`; the other cases lie above it and are judged by the ordinary rules.
    UntrustedFolder saved(dir / "saved");
    std::string bytes;
    EXPECT_FALSE(readWholeFile(c.path, bytes));
    FatalErrorsThrow guard;
    try {
      fatalCannotOpen(c.path);
      // Reached only if `fatalCannotOpen` returns. `FAIL` would leave the test here and skip the
      // cleanup below.
      ADD_FAILURE();
    } catch (const FatalError& e) {
      EXPECT_EQ(e.message(), L"ERROR: cannot open " + shownPath(c.path) + c.says);
      // The expected text is itself built with `shownPath`, so a line break let through there
      // would match on both sides. This check catches it.
      EXPECT_EQ(e.message().find(L'\n'), std::wstring::npos);
    }
  }
  setLogSink(nullptr);
  // A control character in a name is shown escaped: one line, whatever the name.
  EXPECT_EQ(shownPath(dir / "a\nb\tc\x1b"), widePath(dir) + L"/a\\nb\\tc\\x1b");
  ::close(sock);
  std::filesystem::remove_all(dir);
}

namespace {
std::vector<std::wstring> g_logged;
// Copies the line, because the view need not outlive the call.
void keepLine(std::wstring_view line) { g_logged.emplace_back(line); }
bool logged(std::wstring_view text) {
  for (const auto& l : g_logged)
    if (l.find(text) != std::wstring::npos) return true;
  return false;
}
// Reads with a plain stream, so links are followed and `UntrustedFolder` has no say. A file that
// cannot be opened gives an empty string.
std::string contents(const std::filesystem::path& p) {
  std::ifstream in(p, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}
// `game` is reached through the link `linked-saves`, while the real folder is `saves/duel`. It
// holds one ordinary file, `Info.ini`, and one link, `unit_names.csv`, to `outside.txt`. `root`
// must stay declared first, as the other two paths are built from it.
struct LinkFolder {
  std::filesystem::path root = std::filesystem::temp_directory_path() / ("vsk-links-" + std::to_string(::getpid()));
  std::filesystem::path game = root / "linked-saves" / "duel";
  std::filesystem::path outside = root / "outside.txt";
  LinkFolder() {
    std::filesystem::remove_all(root);
    std::filesystem::create_directories(root / "saves" / "duel");
    // The saves folder above the game is itself a link (a shared drive).
    std::filesystem::create_directory_symlink(root / "saves", root / "linked-saves");
    std::ofstream(outside, std::ios::binary) << "outside";
    std::ofstream(game / "Info.ini", std::ios::binary) << "own";
    std::filesystem::create_symlink(outside, game / "unit_names.csv");
    g_logged.clear();
    setLogSink(&keepLine);
  }
  // Also runs when an `ASSERT` leaves a test early, so the sink and the files do not leak into the
  // next test.
  ~LinkFolder() {
    setLogSink(nullptr);
    std::filesystem::remove_all(root);
  }
};
}  // namespace

// Inside a folder from someone else no link is followed; the game's own
// files, and the folders above the untrusted one, may be links.
TEST(Paths, AnUntrustedFolderIsReadWithoutFollowingLinks) {
  LinkFolder f;
  std::string back;
  ASSERT_TRUE(readWholeFile(f.game / "unit_names.csv", back));
  EXPECT_EQ(back, "outside");
  // The link above the folder is not reported, only the one in it, spelled from the path passed
  // in.
  EXPECT_EQ(findLinkInFolder(f.game), f.game / "unit_names.csv");
  // An empty path means no link. The one inside `duel` does not count, since subfolders are not
  // searched.
  EXPECT_EQ(findLinkInFolder(f.root / "saves"), std::filesystem::path());
  // A folder that is a link itself is returned as the find.
  EXPECT_EQ(findLinkInFolder(f.root / "linked-saves"), f.root / "linked-saves");
  {
    const UntrustedFolder untrusted(f.game);
    back = "kept";
    EXPECT_FALSE(readWholeFile(f.game / "unit_names.csv", back));
    // A refused read leaves the caller's string as it was.
    EXPECT_EQ(back, "kept");
    EXPECT_TRUE(logged(L"ERROR: " + widePath(f.game / "unit_names.csv") + L" is a link"));
    EXPECT_FALSE(readWholeFile(f.root / "linked-saves" / "duel" / "." / "unit_names.csv", back));
    ASSERT_TRUE(readWholeFile(f.game / "Info.ini", back));
    EXPECT_EQ(back, "own");
    // Outside the untrusted folder links are followed as before.
    std::filesystem::create_symlink(f.outside, f.root / "own-link");
    EXPECT_TRUE(readWholeFile(f.root / "own-link", back));
  }
  // The same read works again once `untrusted` has gone out of scope.
  EXPECT_TRUE(readWholeFile(f.game / "unit_names.csv", back));
}

// The rule holds however the path is spelled: relative, through a link to
// the folder, with "." in it; a hard link is refused as a symbolic one is.
TEST(Paths, AnUntrustedFolderRefusesLinksHoweverThePathIsSpelled) {
  LinkFolder f;
  const std::filesystem::path own = f.root / "saves" / "duel";
  std::filesystem::create_hard_link(f.outside, own / "hard.csv");
  std::filesystem::create_directory_symlink(own, f.root / "alias");
  const std::filesystem::path first = findLinkInFolder(own);
  // Directory order is unspecified, so either link may be found first. Removing the symbolic one
  // next leaves the hard link as the only possible find; it is put back afterwards for the reads
  // below.
  EXPECT_TRUE(first == own / "unit_names.csv" || first == own / "hard.csv") << first;
  std::filesystem::remove(own / "unit_names.csv");
  EXPECT_EQ(findLinkInFolder(own), own / "hard.csv");
  std::filesystem::create_symlink(f.outside, own / "unit_names.csv");

  const std::filesystem::path oldCwd = std::filesystem::current_path();
  // Lets the relative paths below resolve. It affects the whole process, so the old folder is
  // restored before `LinkFolder` deletes this one.
  std::filesystem::current_path(f.root);
  {
    const UntrustedFolder untrusted(own);
    std::string back = "kept";
    for (const std::filesystem::path& path :
         {std::filesystem::path("saves/duel/unit_names.csv"), std::filesystem::path("saves/./duel/hard.csv"),
          f.root / "alias" / "unit_names.csv", f.root / "alias" / "hard.csv", own / "hard.csv"}) {
      SCOPED_TRACE(path.string());
      // Without this, a message from an earlier spelling would satisfy the check for the current
      // one.
      g_logged.clear();
      EXPECT_FALSE(readWholeFile(path, back));
      EXPECT_TRUE(logged(L" is a link; a saved game's files are read only from its own folder"));
    }
    EXPECT_EQ(back, "kept");
    // `alias` leads to the folder but is not inside it, so an ordinary file read through it is
    // accepted.
    ASSERT_TRUE(readWholeFile("alias/Info.ini", back));
    EXPECT_EQ(back, "own");
  }
  {
    // The untrusted folder named through a link, or as "folder/.", is refused.
    const UntrustedFolder untrusted(f.root / "alias" / ".");
    std::string back;
    g_logged.clear();
    // `Info.ini` is an ordinary file; the refusal comes from how the untrusted folder itself was
    // named.
    EXPECT_FALSE(readWholeFile(f.root / "alias" / "Info.ini", back));
    EXPECT_TRUE(logged(L" is a link"));
  }
  std::filesystem::current_path(oldCwd);
  std::string back;
  EXPECT_TRUE(readWholeFile(own / "hard.csv", back));  // outside the scope: the user's own business
}

TEST(Paths, WholeFileWriteCreatesItsTemporaryFileAfresh) {
  LinkFolder f;
  const std::filesystem::path target = f.game / "land_units.csv";
  // A link under the temporary name: removed, never written through.
  std::filesystem::create_symlink(f.outside, f.game / "land_units.csv.tmp");
  ASSERT_TRUE(writeWholeFile(target, "rows"));
  EXPECT_EQ(contents(f.outside), "outside");
  EXPECT_EQ(contents(target), "rows");
  // Uses `symlink_status` because a plain `exists` follows links and would miss a dangling one.
  EXPECT_FALSE(std::filesystem::exists(std::filesystem::symlink_status(f.game / "land_units.csv.tmp")));
  struct stat st {};
  ASSERT_EQ(::lstat(target.c_str(), &st), 0);
  // The mask can only be read by setting it, so it is put back at once. The new file must have the
  // usual rights under it: 0644 with a mask of 022, 0600 with 077.
  const mode_t mask = ::umask(0);
  ::umask(mask);
  EXPECT_EQ(st.st_mode & 0777, 0644 & ~mask);
  // The target itself a link: replaced by the new file, its target kept.
  ASSERT_TRUE(writeWholeFile(f.game / "unit_names.csv", "names"));
  EXPECT_FALSE(std::filesystem::is_symlink(f.game / "unit_names.csv"));
  EXPECT_EQ(contents(f.outside), "outside");
  // A temporary name that cannot go fails the write, naming it.
  std::filesystem::create_directories(f.game / "Info.ini.tmp" / "inside");
  // The folder under the temporary name is not empty, so it cannot simply be unlinked. The write
  // stops before the target is touched, and the old contents survive.
  EXPECT_FALSE(writeWholeFile(f.game / "Info.ini", "x"));
  EXPECT_TRUE(logged(L"ERROR: cannot write " + widePath(f.game / "Info.ini.tmp")));
  EXPECT_EQ(contents(f.game / "Info.ini"), "own");
}

TEST(Fatal, ThrowsInTestsAndNeverReportsSuccess) {
  FatalErrorsThrow guard;
  try {
    // The 0 passed here must come out as exit code 1, so a fatal error cannot look like success to
    // whoever started the program.
    fatalError(L"bad data", 0);
    FAIL();
  } catch (const FatalError& e) {
    EXPECT_EQ(e.exitCode(), 1);
    EXPECT_EQ(e.message(), L"bad data");
  }
}

TEST(FatalDeath, ExitsWithCodeOne) {
  // No `FatalErrorsThrow` is alive here, so the process really exits; `EXPECT_EXIT` runs the call
  // in a child process to observe it.
  EXPECT_EXIT(fatalError(L"ERROR: fatal", 0), testing::ExitedWithCode(1), "");
}
