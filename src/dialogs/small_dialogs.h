#pragma once
// Small dialogs other parts of the game open and mostly wait on: the banner
// of a human country's turn, the yes/no confirmation, the end-of-turn
// confirmation, text entry and list pick. The three questions answer their
// owner (when set) and leave their answer in the dialog state.
#include <functional>
#include <string>
#include <string_view>

#include "dialogs/dialog.h"

// The banner of a human country's turn. `coverScreen`: the turn passes
// between two players of one screen, and the banner covers the whole map and
// the panels until the next player closes it.
class cDialogNowejTury : public cDialog {
 public:
  static constexpr int kId = 730;
  // kPrompt: the line that says how the player goes on.
  static constexpr int kFlag = 732, kTitle = 733, kPrompt = 734;
  explicit cDialogNowejTury(int countryId, bool coverScreen = false);
  // A cover closed some other way (the game's end) shows the game again.
  ~cDialogNowejTury() override;
  // Enter, Space or a click close it. On the plain banner Esc does too; on
  // the cover Esc opens the pause menu over it (a key the leaving player
  // presses never shows the next player's map). The plain banner leaves the
  // view's keys and the wheel beside it to the map.
  void onKey(unsigned vk, bool down, bool alt) override;
  void onMouse(bool click, bool right, bool middle, bool side1, bool side2, int wheel, int x, int y) override;
  void render(float elapsed) override;
  // A covering banner is under the pointer everywhere: the map does not
  // scroll at the screen's edges behind it.
  bool hasControlAt(int x, int y) const override;
  // The cover stays on the stack under the pause menu and its dialogs, out
  // of sight and input while the game is paused (the game draws no map
  // meanwhile), and is back when the game resumes; one whose player said he
  // is there steps aside the same way for the sea-battle screen (his ships'
  // battle: another player's comes under that player's own cover).
  bool isVisible() const override;
  int countryId;
  bool coversScreen() const override { return coverScreen_; }
  // A cover still calling its player to the screen: what the computer shows
  // meanwhile goes under it. Once he said he is there while the computer
  // still plays, the cover stays until his turn begins (under the reports
  // the computer shows meanwhile); a question for him under it lifts it.
  bool waitsForItsPlayer() const { return coverScreen_ && !playerPresent_; }
  bool playerPresent() const { return playerPresent_; }

 private:
  // The next player is at the screen: the game shows again, or, while the
  // computer still plays before his turn, once his turn begins.
  void confirm();
  // The computer still plays before the turn of the cover's country.
  bool turnStillAhead() const;
  // A dialog stands under the cover on the stack.
  bool coversABox() const;
  bool coverScreen_;
  bool playerPresent_ = false;
};

// Enter clicks yes, Esc no; shared by both confirmations.
class cDialogPotwierdzenia : public cDialog {
 public:
  static constexpr int kId = 701;
  static constexpr int kQuestion = 704, kYes = 705, kNo = 706, kDontAsk = 707;
  cDialogPotwierdzenia(std::wstring_view title, std::wstring_view question, std::wstring_view yesText,
                       std::wstring_view yesTooltip, std::wstring_view noText, std::wstring_view noTooltip);
  void onGUIEvent(int event, int controlId, void* control) override;
  void onKey(unsigned vk, bool down, bool alt) override;

 protected:
  struct EndTurnTag {};
  explicit cDialogPotwierdzenia(EndTurnTag);
};

// Yes stores the "don't ask" box, ends the human turn; no closes.
class cDialogPotwKoncaTury : public cDialogPotwierdzenia {
 public:
  cDialogPotwKoncaTury();
  void onGUIEvent(int event, int controlId, void* control) override;
};

class cDialogPobraniaTekstu : public cDialog {
 public:
  static constexpr int kId = 694;
  static constexpr int kEdit = 698, kOk = 699, kCancel = 700;
  static constexpr int kMaxLength = 99;  // characters kept of the entered text
  // Why a text is not taken (the player's text of the reason), or empty.
  using Refusal = std::function<std::wstring(std::wstring_view text)>;
  cDialogPobraniaTekstu(std::wstring_view title, std::wstring_view label, std::wstring_view initialText);
  // OK is greyed, its hint the reason, while `refusal` refuses the text in
  // the box; OK (or Enter) then leaves the dialog open and answers nothing.
  void refuseWith(Refusal refusal);
  void onGUIEvent(int event, int controlId, void* control) override;
  void onKey(unsigned vk, bool down, bool alt) override;

 private:
  // The box's text as OK would take it, cut to kMaxLength.
  std::wstring enteredText();
  // OK's state and hint for the text in the box; true when it is taken.
  bool refreshOk();
  Refusal refusal_;
};

// The opener fills the list (kList) after the push and selects a row itself.
class cDialogPobraniaListy : public cDialog {
 public:
  static constexpr int kId = 722;
  static constexpr int kList = 726, kOk = 727, kCancel = 728;
  cDialogPobraniaListy(std::wstring_view title, std::wstring_view label);
  void onGUIEvent(int event, int controlId, void* control) override;
  void onKey(unsigned vk, bool down, bool alt) override;
};

// Helpers of every dialog: the layout rectangle of an id as the base
// constructor takes it; a centred title static (text element 1).
struct sDialogRect {
  int x, y, w, h;
};
sDialogRect dialogRect(int layoutId);
CDXUTStatic* addTitleStatic(CDXUTDialog& gui, int id, std::wstring_view text, unsigned format = 5);
std::wstring dialogText(const char* key);
