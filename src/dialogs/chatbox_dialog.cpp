/*
 * Shows the messages held in data_ in a memo and adds the ones the player enters. Sending goes
 * through the kAccept branch of onGUIEvent, which checks the text, stores it with data_.addMessage
 * and has fillMemo rebuild the whole memo from the list.
 */
#include "dialogs/chatbox_dialog.h"

#include "core/log.h"
#include "core/text.h"
#include "dialogs/small_dialogs.h"
#include "dialogs/text_dialog.h"
#include "framework/dialog_stack.h"
#include "game/pbem_data.h"
#include "gui/edit_box.h"
#include "platform/presentation.h"

cDialogPBEMChatbox::cDialogPBEMChatbox(sPBEMGameData& data)
    : cDialog(kId, vsk::layoutRect(kLayout).x, vsk::layoutRect(kLayout).y, vsk::layoutRect(kLayout).w, vsk::layoutRect(kLayout).h), data_(data) {
  if (CDXUTControl* frame = gui().getControlById(kId)) frame->setDraggable(false);
  addTitleStatic(gui(), kChatTitle, dialogText("pbem_chatbox_title"), 0x25);
  gui().addMemoAt(kMemo, L"");
  gui().addEditBoxAt(kEdit, L"", L"");
  CDXUTButton* accept = nullptr;
  gui().addButtonAt(kAccept, dialogText("pbem_chatbox_accept_text_button"),
                    dialogText("pbem_chatbox_accept_text_button_hint"), 0, &accept);
  // Hidden but kept, because onKey passes kAccept to clickOnKey and the sending code hangs on that
  // id.
  if (accept) accept->setVisible(false);
  gui().addButtonAt(kChatOk, dialogText("pbem_chatbox_ok_button"), dialogText("pbem_chatbox_ok_button_hint"));
  // Must come after addMemoAt: fillMemo looks the memo up by id and shows nothing if it is not
  // there.
  fillMemo();
  gui().setVisible(true);
}

void cDialogPBEMChatbox::fillMemo() {
  std::wstring text;
  text.reserve(4096);
  for (const sPBEMMessage& m : data_.messages) {
    text += L"<";
    text += vsk::fromUtf8(data_.playerNameById(m.senderId));
    text += L">\n";
    text += vsk::fromUtf8(m.text);
    text += L"\n\n";
  }
  if (auto* memo = gui().get<CDXUTMemo>(kMemo, DXUT_CONTROL_MEMO)) {
    memo->setText(text);
    memo->scrollToEnd();
  }
}

void cDialogPBEMChatbox::onGUIEvent(int, int controlId, void*) {
  if (controlId == kAccept) {
    auto* edit = gui().get<CDXUTEditBox>(kEdit, DXUT_CONTROL_EDITBOX);
    if (!edit || edit->getText().empty()) return;
    std::string bytes = vsk::toUtf8(edit->getText());
    // The limit counts UTF-8 bytes, not characters, so it is tested after the conversion: "é"
    // takes 2. A text of exactly kMaxTextBytes passes. A longer one stays in the edit box for the
    // player to shorten, as the box is cleared only further down.
    if (bytes.size() > sPBEMMessage::kMaxTextBytes) {
      vsk::presentation().showTextDialog(dialogText("entered_text_too_long_must_be_<_256_char"),
                                         dialogText("pbem_chatbox_error"), cDialogTekstowy::kDefaultBase);
      return;
    }
    edit->setText(L"");
    sPBEMMessage message;
    message.senderId = data_.myPlayerId;
    message.notified = 0;
    message.text = std::move(bytes);
    data_.addMessage(std::move(message));
    fillMemo();
  } else if (controlId == kChatOk) {
    // The look and the close are one action under the stack's own lock (the
    // game lock), never under the network lock, which comes after it.
    vsk::popDialogIfCurrent(this);
  }
}

void cDialogPBEMChatbox::onKey(unsigned vk, bool down, bool) { clickOnKey(vk, down, kAccept, kChatOk); }
