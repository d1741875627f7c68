#pragma once
// A saved-game folder written as one transaction. Every file of the new save
// goes into a fresh sibling folder (".NAME.new", created exclusively; a name
// with a leading dot is never listed as a save), each file and the folder are
// flushed to disk, then the old folder steps aside (".NAME.old"), the new one
// takes the name, the parent is flushed, and only then is the old one
// removed. Until the swap the old save is untouched; a failure leaves it as
// it was and says why. A crash leaves at most a ".new" folder (removed by the
// next recoverSaveFolders) or, between the two renames, the old save under
// ".NAME.old" (put back under its name by recoverSaveFolders).
#include <filesystem>
#include <functional>
#include <string>
#include <string_view>

namespace vsk {

class SaveFolderTransaction {
 public:
  // Called before each file is written (with its name) and before each step
  // of the commit ("sync", "aside", "swap", "remove-old"); a nonzero errno
  // fails that step as if the system had returned it. Tests inject faults
  // and stop a child process through it.
  using StepHook = std::function<int(std::string_view step)>;

  // Starts the transaction for `target` (parent/NAME): the parent folder is
  // made when missing, leftovers of an earlier crash of that name are
  // recovered, and the fresh folder is created. ok() says whether it was.
  explicit SaveFolderTransaction(std::filesystem::path target, StepHook hook = {});
  // Abandons an uncommitted transaction: the fresh folder goes, the old save
  // stays.
  ~SaveFolderTransaction();
  SaveFolderTransaction(const SaveFolderTransaction&) = delete;
  SaveFolderTransaction& operator=(const SaveFolderTransaction&) = delete;

  bool ok() const { return stagingFd_ >= 0 && failure_.empty(); }
  // The folder the writers write into while the transaction lives: every
  // writeWholeFile of this thread into it writes the file straight into the
  // fresh folder (relative to its descriptor, no link followed, flushed).
  const std::filesystem::path& folder() const { return staging_; }
  // Copies the old save's files that the new one did not write (a PBEM
  // game's players, say), except its rules files ("*.ini"), which the new
  // save writes whole; then flushes and swaps. False (failure() says why)
  // when any step fails: the old save is then as it was.
  bool commit();
  // Why the transaction failed, for the player: "cannot write ai_data.csv:
  // No space left on device". Empty while nothing failed.
  const std::wstring& failure() const { return failure_; }

  // Used by writeWholeFile: when `path` lies directly in the folder of a live
  // transaction of this thread, writes it there and returns true with `ok`
  // set; false when no transaction holds the path.
  static bool writeIfInside(const std::filesystem::path& path, std::string_view bytes, bool& ok);

 private:
  bool writeFile(const std::string& name, std::string_view bytes);
  bool fail(std::wstring_view what, int error);
  bool carryOldFiles();

  std::filesystem::path target_, staging_, aside_;
  StepHook hook_;
  int parentFd_ = -1;
  int stagingFd_ = -1;
  bool committed_ = false;
  std::wstring failure_;
  const SaveFolderTransaction* outer_ = nullptr;
};

// Whether a folder name is one a save transaction uses on the way (".NAME.new",
// ".NAME.old"); such a folder is never a save.
bool isSaveTransactionLeftover(std::wstring_view folderName);

// Mends what a crash in the middle of a save left in `parent` (the "Saves"
// or "PBEM Saves" folder): a ".NAME.old" whose NAME is missing is put back
// under its name (the old save, whole), any other ".NAME.old" and every
// ".NAME.new" is removed. Logs what it did; missing folders are fine.
void recoverSaveFolders(const std::filesystem::path& parent);

}  // namespace vsk
