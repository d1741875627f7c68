/*
 * Drives the save dialog and the yes/no question dialog as a player would, with clicks, keys and
 * list selections. Each save test first creates a SaveDialogHome, which points the user folder at
 * a temporary one, then adds saves and opens the dialog, which lists them. A test saver stands
 * behind the dialog and records each request as text, so the tests can tell a save made, a save
 * asked about and a save refused apart. The global gGra points to the fixture's game while a test
 * runs. The question tests stack a plain dialog underneath to show that an answer closes no more
 * than the question.
 */
#include "dialogs/save_dialog.h"

#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>
#include <system_error>

#include <unistd.h>

#include "core/paths.h"
#include "core/text.h"
#include "core/textbase.h"
#include "dialog_fixture.h"
#include "dialogs/dialog_state.h"
#include "dialogs/small_dialogs.h"
#include "dialogs/text_dialog.h"
#include "gui/edit_box.h"
#include "gui/list_box.h"
#include "gui/control.h"
#include "menus/pause_menu.h"

using namespace vsk;
using namespace vsk::test;

namespace {

// A user folder of the test's own under the system's temporary folder: the
// saves of one test (or of another run at once) are not another's, and the
// folder goes with the test.
class SaveDialogHome {
 public:
  // The process id keeps runs at the same time apart, and the name keeps tests apart. The folder
  // is emptied first, since an earlier run that broke off could have left one under the same path.
  // Create this object before adding saves or opening the dialog, or they would use the folder
  // that was set before.
  explicit SaveDialogHome(const std::string& name)
      : path_(std::filesystem::temp_directory_path() /
              ("vsk_save_dialog_test_" + std::to_string(::getpid()) + "_" + name)) {
    std::filesystem::remove_all(path_);
    std::filesystem::create_directories(path_);
    // The old value is copied into a string at once, because the pointer from getenv may no longer
    // hold it after setenv.
    const char* old = std::getenv("XDG_DATA_HOME");
    if (old) old_ = old;
    setenv("XDG_DATA_HOME", path_.c_str(), 1);
  }
  ~SaveDialogHome() {
    // A variable that was not set is removed again rather than set to empty, which is a different
    // state for later code.
    if (old_)
      setenv("XDG_DATA_HOME", old_->c_str(), 1);
    else
      unsetenv("XDG_DATA_HOME");
    // With an error code remove_all reports a failure instead of throwing, which a destructor must
    // not do.
    std::error_code ignored;
    std::filesystem::remove_all(path_, ignored);
  }
  // A save folder with that Info.ini text (none when null).
  void addSave(const std::wstring& name, const char* info) const {
    const auto dir = getMyGamesFolder() / "Saves" / fsPath(name);
    std::filesystem::create_directories(dir);
    if (info) {
      // A failed assertion leaves only this method, not the calling test, though the test is still
      // marked as failed.
      ASSERT_TRUE(writeWholeFile(dir / "Info.ini", info));
    }
  }

 private:
  std::filesystem::path path_;
  std::optional<std::string> old_;
};

class SaveDialog : public GameDialogFixture {
 protected:
  // gGra is set once the base fixture is ready, and cleared only after the base TearDown, so the
  // pointer is still valid while the base cleans up.
  void SetUp() override {
    GameDialogFixture::SetUp();
    gGra = &game;
  }
  void TearDown() override {
    GameDialogFixture::TearDown();
    gGra = nullptr;
  }
  // Looks the control up at each call, so the result belongs to the dialog now open, even after it
  // was closed and opened again.
  CDXUTListBox* list() { return static_cast<CDXUTListBox*>(control(cDialogZapisuGry::kSaveList)); }
  CDXUTEditBox* edit() { return static_cast<CDXUTEditBox*>(control(cDialogZapisuGry::kSaveName)); }
  // Opens the dialog through the presentation, not by pushing it directly. The result is null when
  // another dialog is on top, which the callers assert against.
  cDialogZapisuGry* open() {
    presentation.showGameDialog(Presentation::GameDialog::SaveGame, 0, L"");
    return topAs<cDialogZapisuGry>();
  }
  // Joins the cells of each row with a bar after each one, so an empty last cell shows as two
  // bars: "a|Unknown name|1||".
  std::vector<std::wstring> rows() {
    std::vector<std::wstring> out;
    for (int i = 0; i < list()->getSize(); ++i) {
      std::wstring row;
      for (const std::wstring& t : list()->getItem(i)->texts) row += t + L"|";
      out.push_back(row);
    }
    return out;
  }
};

}  // namespace

TEST_F(SaveDialog, ListsReadableSavesByNameWithTheirDefaults) {
  SaveDialogHome home("list");
  // The save's display name is read from a section named after the current language, so the test
  // builds that section name instead of fixing one.
  const std::string lang = textBase().getLanguage();
  // "b" is added before "a", so the expected order comes from sorting and not from the order of
  // creation.
  home.addSave(L"b",
               ("[General_" + lang + "]\r\nName = Europe\r\n[Save]\r\nTurn = 7\r\nDate = 26.12.16 17:32\r\n").c_str());
  // Has neither name, turn nor date, so the row shows the defaults: "Unknown name", turn 1 and an
  // empty time.
  home.addSave(L"a", "[Save]\r\n");
  // A folder without Info.ini is not a readable save and must not appear in the list.
  home.addSave(L"c no info", nullptr);
  // Opening the dialog pauses the game, and leaving it has to bring back the state set here.
  game.setGameState(game_state::kHumanInput);
  ASSERT_TRUE(open());
  EXPECT_EQ(game.getGameState(), game_state::kPaused);
  // The time of a save reads year first, in full; none is an empty cell.
  EXPECT_EQ(rows(), (std::vector<std::wstring>{L"a|Unknown name|1||", L"b|Europe|7|2026-12-16 17:32|"}));
  EXPECT_EQ(edit()->getText(), textBase().getText("save_game_default_name"));

  // A picked row's name goes into the box; after a rescan the same index is
  // selected again.
  list()->selectItem(1, true);
  EXPECT_EQ(edit()->getText(), L"b");
  // This name sorts ahead of the other two, so index 1 moves from "b" to "a": the selection keeps
  // its place, not its save.
  home.addSave(L"0 first", "[Save]\r\n");
  topAs<cDialogZapisuGry>()->scanSaves();
  EXPECT_EQ(list()->getSize(), 3);
  EXPECT_EQ(list()->getSelectedIndex(), 1);

  click(cDialogZapisuGry::kSaveExit);
  EXPECT_EQ(currentDialog(), nullptr);
  EXPECT_EQ(game.getGameState(), game_state::kHumanInput);
}

// A save's folder name and Info.ini texts stay in their own columns, with a
// control character shown escaped.
TEST_F(SaveDialog, TextsWithASeparatorStayInTheirColumns) {
  SaveDialogHome home("separator");
  // The name holds a semicolon and the date a bar. The date is not in the usual form and is shown
  // as it stands. The cells are compared directly, because the bars that rows() adds could not be
  // told from the one in the date.
  home.addSave(L"d;e", ("[General_" + textBase().getLanguage() + "]\r\nName = E;F\x01\r\n[Save]\r\nDate = 1|2\r\n").c_str());
  ASSERT_TRUE(open());
  ASSERT_EQ(list()->getSize(), 1);
  EXPECT_EQ(list()->getItem(0)->texts, (std::vector<std::wstring>{L"d;e", L"E;F\\x01", L"1", L"1|2"}));
  click(cDialogZapisuGry::kSaveExit);
}

// A save made closes the dialog and the game goes on; the overwrite
// question's No leads back to the dialog.
TEST_F(SaveDialog, SavingOverAnExistingSaveAsksFirst) {
  SaveDialogHome home("overwrite");
  home.addSave(L"Old", "[Save]\r\n");
  game.setGameState(game_state::kHumanInput);
  ASSERT_TRUE(open());
  edit()->setText(L"Fresh");
  click(cDialogZapisuGry::kSaveButton);
  // The saver notes the name and a flag, which is 0 for a save from the button and 1 for one made
  // with Ctrl held.
  EXPECT_EQ(saver->calls, (std::vector<std::wstring>{L"save Fresh 0"}));
  EXPECT_EQ(currentDialog(), nullptr);
  EXPECT_EQ(game.getGameState(), game_state::kHumanInput);

  ASSERT_TRUE(open());
  // No has to come first: it leaves the save dialog open for the second pass, while Yes saves and
  // closes it.
  for (int answer : {cDialogPotwierdzenia::kNo, cDialogPotwierdzenia::kYes}) {
    SCOPED_TRACE(answer);
    saver->calls.clear();
    edit()->setText(L"Old");
    click(cDialogZapisuGry::kSaveButton);
    ASSERT_NE(topAs<cDialogPotwierdzenia>(), nullptr);
    EXPECT_EQ(findDialogOnStack(cDialogZapisuGry::kId) ? 1 : 0, 1);
    // Nothing may reach the saver before the question is answered.
    EXPECT_TRUE(saver->calls.empty());
    click(answer);
    if (answer == cDialogPotwierdzenia::kNo) {
      auto* dialog = topAs<cDialogZapisuGry>();
      ASSERT_NE(dialog, nullptr);
      EXPECT_EQ(dialog->overwritePending, 0);
      EXPECT_TRUE(saver->calls.empty());
    } else {
      EXPECT_EQ(saver->calls, std::vector<std::wstring>{L"save Old 0"});
      EXPECT_EQ(currentDialog(), nullptr);
    }
  }
}

TEST_F(SaveDialog, NamesThatAreNoFolderNameAreRefused) {
  SaveDialogHome home("names");
  ASSERT_TRUE(open());
  // The name becomes a folder under Saves, so ".." would lead out to the user folder itself and
  // "a/b" to a folder inside another. Empty, blank and hidden names and one with a colon are
  // refused too, before the saver is called.
  for (const wchar_t* name : {L"..", L"a/b", L"", L"  ", L".hidden", L"c:d"}) {
    SCOPED_TRACE(testing::PrintToString(std::wstring(name)));
    edit()->setText(name);
    click(cDialogZapisuGry::kSaveButton);
    EXPECT_TRUE(saver->calls.empty());
    EXPECT_TRUE(log.contains(L"cannot be a save name"));
    // The refusal's message box comes up over the save dialog; its OK
    // leads back to the name.
    auto* box = topAs<cDialogTekstowy>();
    ASSERT_NE(box, nullptr);
    click(box->okId());
    ASSERT_NE(topAs<cDialogZapisuGry>(), nullptr);
  }
  // The user folder holds no settings file after all the refusals.
  EXPECT_FALSE(std::filesystem::exists(getMyGamesFolder() / "Settings.ini"));
}

TEST_F(SaveDialog, OnlyTheCtrlKeyHeldAtTheClickSavesAtOnce) {
  SaveDialogHome home("ctrl");
  home.addSave(L"Kept", "[Save]\r\n");
  game.ctrlHeld = true;  // held when the game was paused, released since
  ASSERT_TRUE(open());
  list()->selectItem(0, true);
  EXPECT_TRUE(saver->calls.empty());
  EXPECT_EQ(edit()->getText(), L"Kept");
  ASSERT_NE(topAs<cDialogZapisuGry>(), nullptr);

  // Now the key is down in the driver at the moment of the click. The save named by the row is
  // overwritten at once, without the question that the button would bring up.
  driver.keyDown(vk::Control);
  list()->selectItem(0, true);
  driver.keyUp(vk::Control);
  EXPECT_EQ(saver->calls, (std::vector<std::wstring>{L"save Kept 1"}));
  EXPECT_EQ(currentDialog(), nullptr);
  EXPECT_EQ(game.getGameState(), game_state::kHumanInput);
}

// A save that fails (a full disk) says why, from the button and from a
// Ctrl-click alike; the old save is the saver's to keep.
TEST_F(SaveDialog, AFailedSaveSaysWhy) {
  SaveDialogHome home("failed");
  home.addSave(L"Kept", "[Save]\r\n");
  // The test saver still records each request but reports a failure, so the calls can be checked
  // along with the messages.
  saver->saveWorks = false;
  // Gives a placeholder when no message box is on top, so a missing message shows up as a failed
  // comparison and not as a crash.
  const auto shownText = [&] {
    auto* box = topAs<cDialogTekstowy>();
    const auto* text = box ? dynamic_cast<CDXUTStatic*>(control(cDialogTekstowy::kDefaultText)) : nullptr;
    return text ? text->getText() : std::wstring(L"<no message>");
  };
  ASSERT_TRUE(open());
  edit()->setText(L"Fresh");
  click(cDialogZapisuGry::kSaveButton);
  EXPECT_NE(shownText().find(L"No space left on device"), std::wstring::npos) << toUtf8(shownText());
  click(topAs<cDialogTekstowy>()->okId());
  ASSERT_NE(topAs<cDialogZapisuGry>(), nullptr);

  driver.keyDown(vk::Control);
  list()->selectItem(0, true);
  driver.keyUp(vk::Control);
  EXPECT_EQ(saver->calls, (std::vector<std::wstring>{L"save Fresh 0", L"save Kept 1"}));
  // After a failed Ctrl-click the save dialog is gone and only the message remains, unlike the
  // button, whose message leads back to the dialog.
  EXPECT_EQ(findDialogOnStack(cDialogZapisuGry::kId) ? 1 : 0, 0);
  EXPECT_NE(shownText().find(L"No space left on device"), std::wstring::npos) << toUtf8(shownText());
}

namespace {

using QuestionDialog = SaveDialog;

// A dialog with nothing on it, which serves as the one underneath that must survive the answer.
class Bottom : public cDialog {
 public:
  Bottom() : cDialog(41, 0, 0, 10, 10) {}
};

}  // namespace

TEST_F(QuestionDialog, AnswersByKeyAsByClickAndClosesOnlyItself) {
  // One way of answering: a key when the key is not 0, otherwise a click on the button. The calls
  // are the callbacks expected to run, so an answer that ran its callback twice would fail.
  struct Case {
    const char* what;
    unsigned key;  // 0: click the button
    int button;
    bool callbackCloses;
    std::vector<std::wstring> calls;
  };
  const Case cases[] = {
      {"yes button", 0, cPauseMenu::kQuestionYes, false, {L"yes"}},
      {"Enter", 13, 0, false, {L"yes"}},
      {"no button", 0, cPauseMenu::kQuestionNo, false, {L"no"}},
      {"Esc", 27, 0, false, {L"no"}},
      {"a callback that closes the question", 13, 0, true, {L"yes"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    clearDialogStack();
    auto* bottom = new Bottom();
    pushDialog(bottom);
    std::vector<std::wstring> calls;
    const bool closes = c.callbackCloses;
    pushDialog(new cDialogZapytania(
        L"Do you really want to quit the game?", L"Exit", cPauseMenu::kQuestionBase,
        [&calls, closes](cDialogZapytania&) {
          calls.push_back(L"yes");
          // The callback removes the question itself. The question must then not pop the stack
          // again, or the dialog below would go with it.
          if (closes) popDialogs(1);
        },
        [&calls](cDialogZapytania&) { calls.push_back(L"no"); }));
    ASSERT_NE(topAs<cDialogZapytania>(), nullptr);
    if (c.key)
      key(c.key);
    else
      click(c.button);
    EXPECT_EQ(calls, c.calls);
    EXPECT_EQ(currentDialog(), bottom);  // the dialog below stays
  }
}

TEST_F(QuestionDialog, GrowsForItsTitleAndText) {
  // The laid-out rectangle is the starting size: a short question keeps its left edge, while a
  // long title moves that edge left and widens the frame.
  const sDialogRect base = dialogRect(cPauseMenu::kQuestionBase);
  pushDialog(new cDialogZapytania(L"Short?", L"Exit", cPauseMenu::kQuestionBase, nullptr, nullptr));
  const CDXUTControl* frame = control(cDialogZapytania::kId);
  ASSERT_NE(frame, nullptr);
  // Copied as a number before the stack is cleared, since the frame belongs to the first question
  // and is looked up again for the second.
  const int shortHeight = frame->height();
  EXPECT_EQ(frame->x(), base.x);
  clearDialogStack();
  const std::wstring longTitle(200, L'T');
  pushDialog(new cDialogZapytania(std::wstring(400, L'q'), longTitle, cPauseMenu::kQuestionBase, nullptr, nullptr));
  frame = control(cDialogZapytania::kId);
  EXPECT_LT(frame->x(), base.x);
  EXPECT_GT(frame->width(), base.w);
  EXPECT_GE(frame->height(), shortHeight);
  // The buttons sit below the text.
  const CDXUTControl* text = control(cPauseMenu::kQuestionBase + cDialogZapytania::kTextOffset);
  EXPECT_GE(control(cPauseMenu::kQuestionYes)->y(), text->y() + text->height());
  EXPECT_EQ(control(cPauseMenu::kQuestionYes)->y(), control(cPauseMenu::kQuestionNo)->y());
}

TEST_F(QuestionDialog, PauseMenuExitQuestion) {
  // The base id passed here numbers the question's controls, which is why the pause menu's own
  // kQuestionNo finds the button below.
  presentation.showGameDialog(Presentation::GameDialog::ExitQuestion, cPauseMenu::kQuestionBase,
                              L"Do you really want to quit the game?");
  ASSERT_NE(topAs<cDialogZapytania>(), nullptr);
  EXPECT_NE(control(cPauseMenu::kQuestionBase + cDialogZapytania::kTitleOffset), nullptr);
  click(cPauseMenu::kQuestionNo);
  EXPECT_EQ(currentDialog(), nullptr);
}
