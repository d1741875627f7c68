/*
 * Lets the player write the game to a named save folder, and supplies a general yes/no dialog that
 * sizes itself to its text. The save dialog lists the folders found on disk; choosing a row copies
 * its name to the edit box, or with Ctrl held saves over it at once. When a typed name already
 * exists, a confirmation goes on top of the stack and the save continues in onTopAgain() after it
 * has gone. The list's rows carry indices into folders_, so the two must be cleared and filled
 * together. The yes/no dialog instead reports its answer through callbacks and then closes itself
 * if still on top.
 */
#include "dialogs/save_dialog.h"

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <string>
#include <system_error>

#include "core/fatal.h"
#include "core/format.h"
#include "core/ini.h"
#include "core/log.h"
#include "core/paths.h"
#include "core/save_folder.h"
#include "core/text.h"
#include "core/textbase.h"
#include "dialogs/dialog_state.h"
#include "dialogs/small_dialogs.h"
#include "dialogs/text_dialog.h"
#include "framework/dialog_stack.h"
#include "framework/framework.h"
#include "framework/gui_layout.h"
#include "game/gra.h"
#include "menus/pause_menu.h"
#include "game/save/saver.h"
#include "gui/edit_box.h"
#include "gui/gui_state.h"
#include "gui/list_box.h"
#include "platform/gfx.h"
#include "platform/messages.h"
#include "platform/presentation.h"

namespace {

sDialogRect saveDialogRect() { return dialogRect(cDialogZapisuGry::kId); }

std::filesystem::path savesFolder() { return vsk::getMyGamesFolder() / "Saves"; }

// Cuts blanks at both ends and keeps those inside: "  my save " becomes "my save". Text of blanks
// alone becomes empty.
std::wstring saveDialogTrimmed(std::wstring_view text) {
  const auto blank = [](wchar_t c) { return c == L' ' || c == L'\t' || c == L'\r' || c == L'\n'; };
  while (!text.empty() && blank(text.front())) text.remove_prefix(1);
  while (!text.empty() && blank(text.back())) text.remove_suffix(1);
  return std::wstring(text);
}

}  // namespace

// --- save dialog -----------------------------------------------------------------

cDialogZapisuGry::cDialogZapisuGry()
    : cDialog(kId, saveDialogRect().x, saveDialogRect().y, saveDialogRect().w, saveDialogRect().h) {
  // The check avoids pausing a second time when the dialog is opened from a game already paused.
  if (gGra && gGra->getGameState() != game_state::kPaused) gGra->pauseGame();
  // Noted now because close() needs it to choose between returning to the pause menu and resuming
  // the game.
  fromPauseMenu_ = dynamic_cast<cPauseMenu*>(vsk::currentMenu()) != nullptr;
  CDXUTStatic* title = addTitleStatic(gui(), kSaveTitle, dialogText("save_game_title"));
  if (title) title->textFormat = vsk::gfx::kTextCenter | vsk::gfx::kTextVCenter;
  gui().addStaticAt(kSaveListLabel, dialogText("save_game_list"));
  CDXUTListBox* list = nullptr;
  gui().addListBoxAt(kSaveList, 0, &list);
  // The widths add up to 100 and follow the order in which addSaveRow() fills the columns: folder,
  // scenario, turn, date.
  if (list) list->setColumns(dialogText("save_list_saved_game_columns"), {35, 40, 5, 20});
  gui().addStaticAt(kSaveNameLabel, dialogText("save_game_new_name"));
  gui().addEditBoxAt(kSaveName, dialogText("save_game_default_name"), dialogText("save_game_new_name_hint"));
  gui().addButtonAt(kSaveButton, dialogText("save_game_save"), dialogText("save_game_save_hint"));
  gui().addButtonAt(kSaveExit, dialogText("save_game_exit"), dialogText("save_game_exit_hint"));
  scanSaves();
  gui().setVisible(true);
}

void cDialogZapisuGry::scanSaves() {
  auto* list = gui().get<CDXUTListBox>(kSaveList, DXUT_CONTROL_LISTBOX);
  if (!list) return;
  // Must be read before the list is emptied. The selection is kept by row number, not by name, so
  // a new save sorted in above it moves the selection to another save.
  const int remembered = list->getSelectedIndex();
  list->removeAllItems();
  folders_.clear();
  const std::filesystem::path folder = savesFolder();
  std::error_code ec;
  // The error code keeps a failure from throwing; if the folder cannot be read either, the list
  // just ends up empty.
  std::filesystem::create_directories(folder, ec);
  // Runs before the folder is listed, so that the scan sees the state after recovery.
  vsk::recoverSaveFolders(folder);  // what an interrupted save left
  std::vector<std::wstring> names;
  // An error in stepping through the folder ends the scan but keeps the names found so far. The
  // separate dirEc makes an entry that cannot be examined drop out alone, without ending the loop.
  for (std::filesystem::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec))
    if (std::error_code dirEc; it->is_directory(dirEc)) names.push_back(vsk::widePath(it->path().filename()));
  // File-system order differs between machines: the list is by name.
  std::sort(names.begin(), names.end());
  folders_.reserve(names.size());
  int chosen = -1;
  // addSaveRow() may skip a name, so the remembered row is matched against the list's size, not
  // the loop's count: row 2 is chosen when the list reaches three rows. With fewer rows nothing is
  // selected.
  for (const std::wstring& name : names) {
    addSaveRow(name);
    if (remembered >= 0 && list->getSize() == remembered + 1) chosen = remembered;
  }
  if (chosen >= 0) list->selectItem(chosen, false);
}

// Returns the folder name, or an empty string when no row was added: the list is missing, the name
// is not acceptable or Info.ini does not load.
std::wstring cDialogZapisuGry::addSaveRow(const std::wstring& folderName) {
  auto* list = gui().get<CDXUTListBox>(kSaveList, DXUT_CONTROL_LISTBOX);
  cIniFile ini;
  if (!list || !vsk::isSafeName(folderName)) return {};
  const std::filesystem::path folder = savesFolder() / vsk::fsPath(folderName);
  {
    // A save may come from someone else: its Info.ini is read without
    // following a link.
    const vsk::UntrustedFolder untrusted(folder);
    if (!ini.load(vsk::widePath(folder / "Info.ini"))) return {};
  }
  const std::wstring scenario = ini.getString("General_" + textBase().getLanguage() + "/Name", L"Unknown name");
  const std::wstring date = ini.hasKey("Save/Date") ? shownSaveTime(ini.getString("Save/Date", L"")) : L"";
  const int turn = ini.getInteger("Save/Turn", 1);
  // Stored before the row is added, so size() - 1 is this row's index. The row carries an index
  // rather than a pointer because the vector may move its strings as it grows; the first row's
  // data is therefore a null pointer and still valid.
  folders_.push_back(folderName);
  // A name may hold ';': each text stays in its own column.
  list->addRow({vsk::escapedText(folderName), vsk::escapedText(scenario), std::to_wstring(turn), vsk::escapedText(date)},
               reinterpret_cast<void*>(static_cast<std::intptr_t>(folders_.size() - 1)));
  return folderName;
}

// Returns true only when the save was written. False covers a refused name, a question now open
// and a failed save alike, so callers keep the dialog open in all these cases.
bool cDialogZapisuGry::saveOrAsk(const std::wstring& name, bool overwrite) {
  if (!gGra || !gGra->saver) return false;
  const std::wstring clean = saveDialogTrimmed(name);
  // The name becomes a folder of "Saves": "..", "a/b" and the like would
  // write elsewhere.
  if (!vsk::isSafeName(clean)) {
    vsk::logFormat("Save refused: \"%s\" cannot be a save name", vsk::escapedText(clean));
    vsk::presentation().showTextDialog(dialogText("save_game_invalid_name"), dialogText("save_game_title"),
                                       cDialogTekstowy::kDefaultBase);
    return false;
  }
  if (!overwrite && gGra->saver->saveExists(clean)) {
    auto* question = new cDialogPotwierdzenia(dialogText("save_overwrite_title"),
                                              vsk::format(dialogText("save_overwrite_question_%s"), clean),
                                              dialogText("save_overwrite_yes"), dialogText("save_overwrite_yes_hint"),
                                              dialogText("save_overwrite_no"), dialogText("save_overwrite_no_hint"));
    vsk::pushDialog(question, 0);
    // Tells onTopAgain() that the next return to the top brings an answer. The name is not kept:
    // it is read again from the edit box then.
    overwritePending = 1;
    return false;
  }
  if (gGra->saver->saveGame(clean, false)) return true;
  reportSaveFailure();
  return false;
}

void cDialogZapisuGry::reportSaveFailure() {
  // The old save of that name is kept; the player learns why the new one
  // was not written.
  vsk::presentation().showTextDialog(
      dialogText("save_game_failed") + (gGra && gGra->saver ? gGra->saver->failureLine() : std::wstring()),
      dialogText("save_game_title"), cDialogTekstowy::kDefaultBase);
}

// Turns the selected row's data back into a folder name. The selection is tested first because the
// data of the first row is null too and could not be told from no row. Empty means nothing usable
// is selected.
std::wstring cDialogZapisuGry::selectedFolder() const {
  const auto* list = gui().get<CDXUTListBox>(kSaveList, DXUT_CONTROL_LISTBOX);
  if (!list || list->getSelectedIndex() < 0) return {};
  const auto index = reinterpret_cast<std::intptr_t>(list->getSelectedData());
  return index >= 0 && static_cast<std::size_t>(index) < folders_.size() ? folders_[static_cast<std::size_t>(index)]
                                                                         : std::wstring();
}

void cDialogZapisuGry::close() {
  // Copied before the pop so that nothing of the dialog is read after it. From the pause menu the
  // game stays paused and a new menu is set; otherwise it resumes.
  const bool toPauseMenu = fromPauseMenu_;
  vsk::popDialogs(1);
  if (!gGra) return;
  if (toPauseMenu)
    vsk::setCurrentMenu(new cPauseMenu());
  else
    gGra->resumeGame();
}

namespace {
std::wstring saveDialogEditText(CDXUTDialog& gui) {
  auto* edit = gui.get<CDXUTEditBox>(cDialogZapisuGry::kSaveName, DXUT_CONTROL_EDITBOX);
  return edit ? edit->getText() : std::wstring();
}
}  // namespace

void cDialogZapisuGry::onGUIEvent(int, int controlId, void*) {
  switch (controlId) {
    case kSaveButton:
      // A save made closes the dialog; a question or a refusal keeps it.
      if (saveOrAsk(saveDialogEditText(gui()), false)) {
        closeOnceSaved();
        return;
      }
      // Reached after a refusal, a failure or an opened question; the list is read again in case
      // the folders have changed.
      scanSaves();
      return;
    case kSaveExit:
      close();
      return;
    case kSaveList: {
      const std::wstring folder = selectedFolder();
      if (folder.empty()) return;
      // The Ctrl key as it is now: a flag kept from before the pause would
      // turn a plain click into an unasked overwrite.
      if (vsk::guiState().isKeyDown(vsk::vk::Control)) {
        // A missing game or saver counts as a failed save. The result is held until the dialog has
        // closed, and passing the existing folder name directly skips saveOrAsk() and its
        // question.
        const bool saved = gGra && gGra->saver && gGra->saver->saveGame(folder, true);
        // The dialog goes before a failure's message is shown, which stays up.
        close();
        if (!saved) reportSaveFailure();
        return;
      }
      if (auto* edit = gui().get<CDXUTEditBox>(kSaveName, DXUT_CONTROL_EDITBOX)) edit->setText(folder);
      return;
    }
    default:
      return;
  }
}

// close() pops whatever is on top of the stack. If another dialog lies over this one, popping now
// would remove the wrong one, so the close is put off until onTopAgain().
void cDialogZapisuGry::closeOnceSaved() {
  if (vsk::currentDialog() == this) {
    close();
    return;
  }
  closeWhenOnTop_ = true;
}

// Called when the dialog above has gone, which may mean a put-off close, an answered overwrite
// question or just a dismissed message. The put-off close comes first, as the save is already
// made.
void cDialogZapisuGry::onTopAgain() {
  if (closeWhenOnTop_) {
    close();
    return;
  }
  // The answer lives in state shared between dialogs and may stem from an earlier question, so it
  // counts only while this dialog's own question is pending.
  const bool overwrite = overwritePending == 1 && dialogState().confirmationAnswer;
  // Cleared before saving: a failure message shown over this dialog would otherwise bring it back
  // here with the old answer and save again.
  overwritePending = 0;
  if (!overwrite) return;
  if (saveOrAsk(saveDialogEditText(gui()), true)) {
    closeOnceSaved();
    return;
  }
  scanSaves();
}

// Passes 0 where the question dialog passes its yes button, so no key is tied to saving; the exit
// button is the one named.
void cDialogZapisuGry::onKey(unsigned vk, bool down, bool) { clickOnKey(vk, down, 0, kSaveExit); }

// --- question dialog -------------------------------------------------------------

namespace {

sDialogRect questionRect(int base) { return dialogRect(base); }

// Height the text needs when broken to the given width. The 20 is only a starting height, as the
// measuring call works out the real one; a missing font index falls back to 0.
int questionTextHeight(CDXUTDialog& gui, std::wstring_view text, int width, std::uint32_t flags) {
  using namespace vsk::gfx;
  const int font = std::max(gui.fontIndex(0), 0);
  const Rect r = renderer().measureText(font, text, Rect{0, 0, std::max(width, 1), 20}, flags | kTextCalcRect);
  return std::max(r.height(), 0);
}

// Measured as a single line in a rectangle 4000 wide, so the dialog's present width does not limit
// the result.
int questionTextWidth(CDXUTDialog& gui, std::wstring_view text) {
  using namespace vsk::gfx;
  const int font = std::max(gui.fontIndex(0), 0);
  const Rect r = renderer().measureText(font, text, Rect{0, 0, 4000, 20}, kTextSingleLine | kTextCalcRect);
  return std::max(r.width(), 0);
}

}  // namespace

// The base picks the set of layout entries, and the controls' ids are the same base plus offsets.
// Sizes are worked out first, since the frame needs the final width and height, and the height
// depends on how the text wraps at that width.
cDialogZapytania::cDialogZapytania(std::wstring_view text, std::wstring_view title, int base, Callback yes, Callback no)
    : cDialog(kId, questionRect(base).x, questionRect(base).y, questionRect(base).w, questionRect(base).h),
      base_(base),
      yes_(std::move(yes)),
      no_(std::move(no)) {
  const sDialogRect d = dialogRect(base), t = dialogRect(base + kTitleOffset), q = dialogRect(base + kTextOffset);
  const sDialogRect yesRect = dialogRect(base + kYesOffset), noRect = dialogRect(base + kNoOffset);
  int x = d.x, w = d.w;
  // A long title widens the dialog on both sides.
  const int titleWidth = questionTextWidth(gui(), title);
  // Here t.x and t.w are the margins left and right of the title, not its position and width. With
  // w 300, margins of 10 and a title of 315, 335 are needed: grow is 18, x moves 18 left and w
  // becomes 336.
  if (w < t.x + titleWidth + t.w) {
    const int grow = (t.x + titleWidth + t.w - w + 1) / 2;  // an odd shortfall rounds up
    x -= grow;
    w += 2 * grow;
  }
  // Likewise q.x and q.w are side margins, and q.y and q.h the gaps above and below the text. The
  // widened w is used, so a long title also gives the text longer lines.
  const int textWidth = w - q.x - q.w;
  const int textHeight = questionTextHeight(gui(), text, textWidth, vsk::gfx::kTextWordBreak);
  const int textTop = d.y + t.y + t.h + q.y;
  // yesRect.y serves as the margin under the buttons. With title 5 + 20, gap 10, text 60, gap 10
  // and button 8 + 25, the height is 138; the buttons span 105 to 130 and leave 8 below.
  const int h = t.y + t.h + q.y + textHeight + q.h + yesRect.y + yesRect.h;
  // The frame standing under this id has the layout's size, so it is replaced by one of the
  // computed size under the same id.
  gui().removeControl(kId);
  CDXUTFrame* frame = nullptr;
  gui().addFrame(kId, x, d.y, w, h, 0, &frame);
  if (frame) frame->setDraggable(false);
  CDXUTStatic* titleStatic = nullptr;
  gui().addStatic(base + kTitleOffset, title, x + t.x, d.y + t.y, w - t.x - t.w, t.h, false, &titleStatic);
  if (titleStatic) {
    titleStatic->textElement = 1;
    titleStatic->textFormat = vsk::gfx::kTextCenter | vsk::gfx::kTextVCenter | vsk::gfx::kTextSingleLine;
  }
  CDXUTStatic* textStatic = nullptr;
  gui().addStatic(base + kTextOffset, text, x + q.x, textTop, textWidth, textHeight, false, &textStatic);
  if (textStatic) textStatic->textFormat = vsk::gfx::kTextWordBreak;
  const int buttonTop = textTop + textHeight + q.h;
  // The buttons keep the layout's x without adding the dialog's own. As widening is equal on both
  // sides, they hold their place about the middle.
  gui().addButton(base + kYesOffset, dialogText("question_dialog_yes"), yesRect.x, buttonTop, yesRect.w, yesRect.h);
  gui().addButton(base + kNoOffset, dialogText("question_dialog_no"), noRect.x, buttonTop, noRect.w, noRect.h);
}

void cDialogZapytania::onKey(unsigned vk, bool down, bool) {
  clickOnKey(vk, down, base_ + kYesOffset, base_ + kNoOffset);
}

void cDialogZapytania::onGUIEvent(int, int controlId, void*) {
  // Ids are relative to the base, so the same code serves each layout set. Other controls are
  // ignored and leave the dialog open.
  const bool isYes = controlId == base_ + kYesOffset;
  if (!isYes && controlId != base_ + kNoOffset) return;
  const Callback& callback = isYes ? yes_ : no_;
  // An empty callback is allowed: the answer then merely closes the dialog.
  if (callback) callback(*this);
  // The callback may have closed this dialog already (or ended the game):
  // close it only while it is still the top of the stack. The look and the
  // close are one action under the stack's own lock (the game lock), never
  // under the network lock, which comes after the game lock.
  vsk::popDialogIfCurrent(this);
}
