#pragma once
// The pause menu's two dialogs over a running game: the save dialog, which
// lists the user's saves and saves under a new or an existing name (asking
// before it overwrites one), and the yes/no question whose answers run the
// opener's callbacks.
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "dialogs/dialog.h"

class cDialogZapisuGry : public cDialog {
 public:
  static constexpr int kId = 254;
  static constexpr int kSaveTitle = 252, kSaveListLabel = 255, kSaveList = 256, kSaveNameLabel = 257, kSaveName = 258;
  static constexpr int kSaveExit = 259, kSaveButton = 260;
  cDialogZapisuGry();

  // Refills the list from the "Saves" folder (sorted by folder name) and
  // selects the row of the index selected before, when there is one.
  void scanSaves();
  // Adds the row of one save folder; its name, or empty when its Info.ini
  // cannot be read (no row).
  std::wstring addSaveRow(const std::wstring& folderName);
  // Saves under the name, first asking when a save of that name exists and
  // `overwrite` is false. A name that cannot be a folder name is refused
  // with a message and nothing is written. True when the game was saved.
  bool saveOrAsk(const std::wstring& name, bool overwrite);
  // Shows why the last save failed (the old save of that name is kept).
  static void reportSaveFailure();

  void onGUIEvent(int event, int controlId, void* control) override;
  void onTopAgain() override;
  void onKey(unsigned vk, bool down, bool alt) override;

  // 1 while the overwrite question is waiting for its answer.
  int overwritePending = 0;

 private:
  // Back, and a save made: the pause menu the dialog was opened from comes
  // back; opened from the game, the game resumes.
  void close();
  std::wstring selectedFolder() const;
  std::vector<std::wstring> folders_;  // list row data indexes into it
  bool fromPauseMenu_ = false;
  // A save made: the dialog closes as soon as it is on top again (the
  // message that the game was saved comes first).
  void closeOnceSaved();
  bool closeWhenOnTop_ = false;
};

class cDialogZapytania : public cDialog {
 public:
  static constexpr int kId = 8000;
  // The controls as offsets from the layout base: title, text, yes and no.
  static constexpr int kTitleOffset = 1, kTextOffset = 3, kYesOffset = 4, kNoOffset = 5;
  using Callback = std::function<void(cDialogZapytania&)>;
  // Laid out from the layout entries of `base`: base the dialog, base + 1
  // the title margins, base + 3 the text margins, base + 4 and base + 5 the
  // yes and no buttons.
  cDialogZapytania(std::wstring_view text, std::wstring_view title, int base, Callback yes, Callback no);

  void onGUIEvent(int event, int controlId, void* control) override;
  void onKey(unsigned vk, bool down, bool alt) override;

 private:
  int base_;
  Callback yes_, no_;
};
