#pragma once
// Paths. The game names its files with '\' separators ("data\gfx\GUI.png");
// toNativePath maps them to '/'. A name that comes from a file or from the
// player and becomes one path component (a scenario, a save, a PBEM game, a
// country) must pass isSafeName first. Paths are joined from parts, never
// formatted from a name read from a file.
#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>

namespace vsk {

// "data\\gfx\\a.png" -> "data/gfx/a.png" (wide in, wide out).
std::wstring toNativePath(std::wstring_view gamePath);

// A filesystem path from wide text (UTF-8 on disk) and back.
std::filesystem::path fsPath(std::wstring_view path);
std::wstring widePath(const std::filesystem::path& path);
// The path as messages and log lines show it: widePath with control
// characters escaped (vsk::escapedText).
std::wstring shownPath(const std::filesystem::path& path);

// True when `name` may stand as one component of a path: not empty, at most
// kMaxNameLength characters, no '/', '\\' or ':' , not "." or "..", no leading
// dot, no control characters or NUL.
constexpr std::size_t kMaxNameLength = 120;
bool isSafeName(std::wstring_view name);

// isSafeName plus a log line naming `what` (e.g. "save name") when refused.
bool checkSafeName(std::wstring_view name, std::string_view what);

// base / component after checkSafeName(component); empty path when refused.
std::filesystem::path joinSafe(const std::filesystem::path& base, std::wstring_view component, std::string_view what);

// Ends the load with "ERROR: cannot open <path> (is it missing?)" for a
// missing file, else "ERROR: cannot open <path>: <why>" ("it is a FIFO (a
// named pipe), not a file", "the path is too long", ...): a file a scenario
// or saved game must hold could not be read.
[[noreturn]] void fatalCannotOpen(const std::filesystem::path& path);
// Why `path` cannot be read: the reason of this thread's last failed
// readWholeFile of it, else what stands under the name now; empty when it
// is missing.
std::wstring whyUnreadable(const std::filesystem::path& path);

// The user folder: $XDG_DATA_HOME/Voskara, or ~/.local/share/Voskara when
// XDG_DATA_HOME is unset or not absolute. Created when missing.
std::filesystem::path userFolder();

// The folder of the user's own files ("Settings.ini", "ConsoleOut.txt", the
// saves): userFolder() while saves are kept in the user folder (the default),
// otherwise the working folder ".". The settings loader may switch it off.
std::filesystem::path getMyGamesFolder();
void setSavesInUserFolder(bool on);
bool savesInUserFolder();

// Reads a whole regular file; false when it cannot be opened or read, or when
// it is larger than kMaxDataFileSize (no game file comes near it; a huge file
// in a save from someone else must fail cleanly, not exhaust memory). A file
// inside an untrusted folder (below) is opened without following a link.
constexpr std::uintmax_t kMaxDataFileSize = 256u * 1024u * 1024u;
bool readWholeFile(const std::filesystem::path& path, std::string& out);
// The largest file a game writes under that name into a save or a PBEM
// folder (core/paths.cpp holds the table, each bound with its reason). A file
// inside an untrusted folder (below) that is larger is refused by
// readWholeFile as a file too large, naming it and its bound: what a game
// never writes is never read, and a reader's memory stays a small multiple
// of what the game writes. A name the table lacks has kMaxSavedFileSize.
std::uintmax_t savedFileBound(const std::filesystem::path& fileName);
constexpr std::uintmax_t kMaxSavedFileSize = 64u * 1024u * 1024u;
// Writes a whole file through a temporary sibling ("<name>.tmp") and a rename,
// so a failed write never leaves a half-written file under the real name. A
// stale temporary name is removed first (a link itself, never its target) and
// the temporary file is created anew (exclusive, no link followed, mode 0644).
// False (logged, naming the file) on failure.
bool writeWholeFile(const std::filesystem::path& path, std::string_view bytes);
// Writes every byte to an open descriptor, past interrupted writes: 0, or the
// errno of the failure (EIO for a write that wrote nothing).
int writeAllToDescriptor(int fd, std::string_view bytes);
// The system's text of an errno value, for log lines and the player's messages.
std::wstring errnoText(int error);

// A saved game or PBEM folder holds someone else's files. An instance opens
// the folder once (refusing a folder that is itself a link, however its path
// is spelled); while it lives, every file this thread reads through
// readWholeFile from inside that folder is opened relative to the folder's
// descriptor without following a link, whether the path names the folder as
// given, by another spelling or through a link to it. A file that is a
// symbolic link, or a hard link (a link count above 1), is refused with a log
// line naming it, and the read fails (an empty folder: no policy). Folders
// above it (the user's "PBEM Saves" on a shared drive, the bundled data
// folder) may be links.
class UntrustedFolder {
 public:
  explicit UntrustedFolder(const std::filesystem::path& folder);
  ~UntrustedFolder();
  UntrustedFolder(const UntrustedFolder&) = delete;
  UntrustedFolder& operator=(const UntrustedFolder&) = delete;
  // Whether `path` lies inside a folder of a live instance on this thread.
  static bool contains(const std::filesystem::path& path);
  // Opens `path` for reading when it lies inside a live instance's folder:
  // true with `fd` (-1 when refused, logged) if it does, false if it does not.
  static bool openInside(const std::filesystem::path& path, int& fd);

 private:
  std::filesystem::path folder_;
  const UntrustedFolder* outer_;
  int fd_ = -1;
  bool isLink_ = false;  // the folder itself is a link
  std::uint64_t device_ = 0, inode_ = 0;
};

// The folder itself when it is a link, else its first entry that is a link
// (a symbolic link, or a file with a link count above 1); empty when there is
// none (or the folder cannot be listed).
std::filesystem::path findLinkInFolder(const std::filesystem::path& folder);

}  // namespace vsk
