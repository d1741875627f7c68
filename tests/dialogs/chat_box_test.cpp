/*
 * Drives the play-by-mail chat box through key presses and clicks on a real dialog stack. The
 * fixture's game data is shared with the presentation, so messages put into it appear when the box
 * opens, and lines sent from the box show up in it. Text dialogs the box asks for are recorded as
 * strings instead of being shown. Opening at the start of play is covered too, including the wait
 * behind the turn's banner.
 */
#include <chrono>

#include "dialog_fixture.h"
#include "dialogs/chatbox_dialog.h"
#include "dialogs/small_dialogs.h"
#include "game/pbem_data.h"
#include "gui/edit_box.h"

using namespace vsk;
using namespace vsk::test;

namespace {

// Records the text dialogs the chat box asks for.
class ChatScreen : public cGamePresentation {
 public:
  void showTextDialog(std::wstring_view text, std::wstring_view title, int layout) override {
    // Keeps layout, title and text in one line, so a test compares a whole request at once.
    textDialogs.push_back(format("%d [%s] %s", layout, title, text));
  }
  std::vector<std::wstring> textDialogs;
};

class ChatBox : public DialogFixture {
 protected:
  void SetUp() override {
    DialogFixture::SetUp();
    setPresentation(&screen);
    // Player 1, Ann, is the local player: sent messages carry her id, and her own messages do not
    // count as unread.
    data.myPlayerId = 1;
    data.players = {{1, "Ann"}, {2, "Zoë"}};
    screen.setPbemGameData(&data);
  }
  void open() { screen.showGameDialog(Presentation::GameDialog::PbemChatbox, 0, L""); }
  std::wstring memo() const { return static_cast<CDXUTMemo*>(control(cDialogPBEMChatbox::kMemo))->getText(); }
  CDXUTEditBox* edit() const { return static_cast<CDXUTEditBox*>(control(cDialogPBEMChatbox::kEdit)); }
  ChatScreen screen;
  sPBEMGameData data;
};

TEST_F(ChatBox, ShowsTheConversationWithSenderNames) {
  open();
  EXPECT_EQ(memo(), L"");  // no messages
  popDialogs(1);
  data.messages = {{2, 0, "Hello"}, {7, 0, "Who?"}, {1, 1, "żółw"}};
  open();
  // Each message is the sender's name in angle brackets, the text and an empty line. Sender 7 is
  // not among the players and gets an empty name.
  EXPECT_EQ(memo(), L"<Zoë>\nHello\n\n<>\nWho?\n\n<Ann>\nżółw\n\n");
}

// The limit applies to the UTF-8 bytes, not the characters: 128 times é is 256 bytes and is
// refused, though it is far below 255 characters.
TEST_F(ChatBox, EnterSendsUpTo255BytesAndRefusesLongerKeepingTheText) {
  struct Case {
    const char* what;
    std::wstring text;
    bool accepted;
  };
  const Case cases[] = {
      {"empty: nothing", L"", false},
      {"255 bytes", std::wstring(255, L'a'), true},
      {"256 bytes", std::wstring(256, L'b'), false},
      {"two-byte characters count twice", std::wstring(128, L'é'), false},
      {"non-ASCII text survives", L"żółw é", true},
  };
  open();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Accepted lines pile up over the cases, so each compares against the counts before its own
    // Enter.
    const std::size_t before = data.messages.size();
    const std::size_t dialogsBefore = screen.textDialogs.size();
    edit()->setText(c.text);
    key(13);
    ASSERT_NE(topAs<cDialogPBEMChatbox>(), nullptr);
    if (c.accepted) {
      ASSERT_EQ(data.messages.size(), before + 1);
      EXPECT_EQ(fromUtf8(data.messages.back().text), c.text);
      EXPECT_EQ(data.messages.back().senderId, 1);
      EXPECT_EQ(edit()->getText(), L"");
      EXPECT_NE(memo().find(L"<Ann>\n" + c.text + L"\n\n"), std::wstring::npos);
    } else {
      EXPECT_EQ(data.messages.size(), before);
      EXPECT_EQ(edit()->getText(), c.text);
      // Empty input is ignored without an error dialog; a line that is too long gets one and stays
      // in the edit box to be shortened.
      if (!c.text.empty()) {
        ASSERT_EQ(screen.textDialogs.size(), dialogsBefore + 1);
        EXPECT_EQ(screen.textDialogs.back(),
                  L"684 [pbem_chatbox_error] entered_text_too_long_must_be_<_256_char");
      }
    }
  }
  key(27);
  EXPECT_EQ(currentDialog(), nullptr);
}

TEST_F(ChatBox, OpensAtTheStartOnlyWithUnreadMessagesAndQuicklyWithAThousand) {
  screen.showPbemChatBoxIfUnread();
  EXPECT_EQ(currentDialog(), nullptr);
  // A message of the player's own must not open the box.
  data.messages = {{1, 0, "mine"}};
  screen.showPbemChatBoxIfUnread();
  EXPECT_EQ(currentDialog(), nullptr);
  for (int i = 0; i < 1000; ++i) data.messages.push_back({2, 0, "A message of some length, " + std::to_string(i)});
  const auto start = std::chrono::steady_clock::now();
  screen.showPbemChatBoxIfUnread();
  const auto took = std::chrono::steady_clock::now() - start;
  ASSERT_NE(topAs<cDialogPBEMChatbox>(), nullptr);
  std::printf("chat box with 1001 messages opened in %.2f ms\n",
              std::chrono::duration<double, std::milli>(took).count());
  EXPECT_LT(took, std::chrono::milliseconds(500));  // sanitized build; the figure is taken from a release run
  click(cDialogPBEMChatbox::kChatOk);
  EXPECT_EQ(currentDialog(), nullptr);
}

// The second player's turn begins with its banner; the messages come after
// it, never drawn under it.
TEST_F(ChatBox, TheOtherPlayersMessagesComeAfterTheTurnsBanner) {
  data.messages = {{2, 0, "your move"}};
  screen.showNewTurnBanner(0);
  screen.showPbemChatBoxIfUnread();
  // The request made while the banner is up is kept, and closing the banner carries it out.
  EXPECT_EQ(topAs<cDialogPBEMChatbox>(), nullptr);
  ASSERT_NE(topAs<cDialogNowejTury>(), nullptr);
  key(13);
  ASSERT_NE(topAs<cDialogPBEMChatbox>(), nullptr);
  EXPECT_EQ(findDialogOnStack(cDialogNowejTury::kId), nullptr);
  click(cDialogPBEMChatbox::kChatOk);
  screen.showNewTurnBanner(0);  // a later banner brings no messages of its own
  key(13);
  EXPECT_EQ(currentDialog(), nullptr);
}

}  // namespace
