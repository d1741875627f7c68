#pragma once
// A saved-game folder written as one transaction.
//
// A save of NAME holds the save lock of that name for its whole life (an
// flock on ".NAME.lock" beside the save). Two games saving one name take
// turns, and nothing mends or removes the folders of a save in progress.
// Every file of the new save goes into a fresh folder ".NAME.new", made
// exclusively and flushed with each file. The old folder then steps aside as
// ".NAME.old", and the fresh one takes the name. Before it does, it is
// checked to be the very folder this save made. What the old folder holds
// that the save did not write (a PBEM game's players, the player's own
// files) then moves into the new one by rename; only the game's own files of
// the old save go with it. Until the swap the old save is untouched, and a
// failure says why.
//
// A crash leaves a ".new" folder, which the next recovery removes, or the
// old save standing aside, which recovery puts back or settles into the new
// save. A leftover that cannot be removed takes a name of its own
// (".NAME.old2", ".NAME.new3"), so it never stops a later save.
//
// A name is no proof. Each folder a save makes or sets aside carries a mark
// (kSaveMarkName) naming the save it belongs to, from its first moment to
// its last, and recovery touches only a folder whose mark names the save its
// name is a leftover of. The mark survives a copy of the user folder to
// another disk, which changes every inode. A finished save holds no mark. A name with a leading dot is never listed as a save.
#include <filesystem>
#include <functional>
#include <string>
#include <string_view>

namespace vsk {

// The name of the mark in a folder a save made or set aside.
inline constexpr char kSaveMarkName[] = ".voskara-save";

class SaveFolderTransaction {
 public:
  // Called before each file is written (with its name) and before each step
  // of the commit ("sync", "aside", "swap", "remove-old"); a nonzero errno
  // fails that step as if the system had returned it. Tests inject faults
  // and stop a child process through it.
  using StepHook = std::function<int(std::string_view step)>;

  // Starts the transaction for `target` (parent/NAME): the parent folder is
  // made when missing, the save lock of NAME is taken (waiting while another
  // game saves that name, up to kLockWaitSeconds), leftovers of an earlier
  // crash of that name are recovered, and the fresh folder is created. ok()
  // says whether it was.
  explicit SaveFolderTransaction(std::filesystem::path target, StepHook hook = {});
  // Abandons an uncommitted transaction: the fresh folder goes, the old save
  // stays. The lock is given back.
  ~SaveFolderTransaction();
  SaveFolderTransaction(const SaveFolderTransaction&) = delete;
  SaveFolderTransaction& operator=(const SaveFolderTransaction&) = delete;

  static constexpr int kLockWaitSeconds = 30;

  bool ok() const { return stagingFd_ >= 0 && failure_.empty(); }
  // The folder the writers write into while the transaction lives: every
  // writeWholeFile of this thread into it writes the file straight into the
  // fresh folder (relative to its descriptor, no link followed, flushed).
  const std::filesystem::path& folder() const { return staging_; }
  // Flushes and swaps, then moves the old save's entries that the new one
  // did not write into it, except the game's own rules files of the old save
  // ("Info.ini", "consts_*.ini"), which the new save writes whole. False
  // (failure() says why) when a step up to the swap fails: the old save is
  // then as it was.
  bool commit();
  // Why the transaction failed, for the player: "cannot write ai_data.csv:
  // No space left on device". Empty while nothing failed.
  const std::wstring& failure() const { return failure_; }
  // A save that must not replace the old one (its read-back was refused)
  // steps aside whole as ".NAME.refused", with "refusal.txt" saying why, in
  // place of an earlier refused save of that name the game made; the old
  // save stays as it was. The path it lies at, or empty when it could not be
  // kept (it then goes with the transaction). Nothing is committed after.
  std::filesystem::path keepAside(std::string_view why);
  // Where keepAside keeps a refused save.
  std::filesystem::path refusedFolder() const;

  // Used by writeWholeFile: when `path` lies directly in the folder of a live
  // transaction of this thread, writes it there and returns true with `ok`
  // set; false when no transaction holds the path.
  static bool writeIfInside(const std::filesystem::path& path, std::string_view bytes, bool& ok);

 private:
  bool writeFile(const std::string& name, std::string_view bytes);
  bool fail(std::wstring_view what, int error);
  bool stagingIsOurs() const;

  std::filesystem::path target_, staging_;
  std::string stagedName_;
  StepHook hook_;
  int parentFd_ = -1;
  int lockFd_ = -1;
  int stagingFd_ = -1;
  unsigned long long stagingDevice_ = 0, stagingInode_ = 0;
  bool committed_ = false;
  std::wstring failure_;
  const SaveFolderTransaction* outer_ = nullptr;
};

// Whether a name in a saves folder is one a save transaction uses on the way
// (".NAME.new", ".NAME.old", either with a number after it, ".NAME.lock");
// such an entry is never a save.
bool isSaveTransactionLeftover(std::wstring_view folderName);

// Whether recovery logs the folders it leaves alone under a leftover's name
// (at the start of the program, once; quiet where it runs again and again).
enum class UnmarkedLeftovers { kQuiet, kLogged };

// Mends what a crash in the middle of a save left in `parent` (the "Saves"
// or "PBEM Saves" folder), name by name, each under its save lock: a name
// another game is saving right now is left alone. Only a leftover that
// carries the game's mark (see above) is touched: anything else under such a
// name, another program's folder or one left by an earlier version, stays as
// it is. An old save standing aside with nothing under its name is put back;
// one beside a newer save has its entries that the newer save lacks moved
// into it and is then removed; an unfinished fresh folder is removed. Logs
// what it did and what it could not do; a missing folder is fine.
void recoverSaveFolders(const std::filesystem::path& parent, UnmarkedLeftovers notes = UnmarkedLeftovers::kQuiet);

}  // namespace vsk
