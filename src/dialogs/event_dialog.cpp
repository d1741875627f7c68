/*
 * Shows a scripted event with its texts, picture, flag and a column of answer buttons, and records
 * which one was clicked. The constructor first loads the picture and measures the content, then
 * places every control with one common vertical offset and fits the frame to the result.
 * onGUIEvent turns the control id back into an option number counted from 1 and leaves it in the
 * shared dialog state before closing. In a PBEM game the button after the last option saves
 * instead, and closes the dialog only if the save succeeded.
 */
#include "dialogs/event_dialog.h"

#include <algorithm>

#include "core/format.h"
#include "core/fatal.h"
#include "core/log.h"
#include "core/paths.h"
#include "dialogs/dialog_state.h"
#include "dialogs/small_dialogs.h"
#include "events/events.h"
#include "framework/dialog_stack.h"
#include "framework/gui_layout.h"
#include "framework/textures.h"
#include "game/gra.h"
#include "game/save/saver.h"
#include "gui/edit_box.h"
#include "platform/app.h"
#include "platform/presentation.h"
#include "world/country/country.h"

namespace {

const GuiRect kGuiPieceSource{1041, 465, 1185, 569};

int optionCount(const cEvent& e) { return static_cast<int>(e.options.size()); }

bool isPbem() { return gGra && gGra->isPbemGame(); }

// The event picture into texture slot 5: the name is one component of
// "data\events"; a name that could leave the folder loads nothing.
bool loadEventPicture(const std::wstring& name) {
  if (name.empty()) return false;
  if (!vsk::checkSafeName(name, "event picture")) return false;
  // load reports success as 0. On any failure the dialog is built without the picture and its
  // frame.
  return vsk::sharedTexture(vsk::texture_slot::kEventPicture).load(L"data\\events\\" + name, cTexture::kFromFile, 1) == 0;
}

}  // namespace

cDialogEventu::cDialogEventu(const cEvent& e) : cDialog(kId, vsk::layoutRect(kId).x, vsk::layoutRect(kId).y, vsk::layoutRect(kId).w, vsk::layoutRect(kId).h), event(e) {
  CDXUTControl* frame = gui().getControlById(kId);
  if (frame) frame->setDraggable(false);

  // Stays all zero when there is no picture, so the description alone then decides where the
  // content ends.
  vsk::sGuiLayoutRect picture{0, 0, 0, 0};
  hasPicture_ = loadEventPicture(e.image);
  if (hasPicture_) {
    picture = vsk::layoutRect(kPicture);
    vsk::fitSquareInRect(picture, 1, 1);
  }
  const vsk::sGuiLayoutRect title = vsk::layoutRect(kEventTitle), description = vsk::layoutRect(kDescription);
  const vsk::sGuiLayoutRect first = vsk::layoutRect(kFirstOptionLayout);
  const vsk::sGuiLayoutRect area = vsk::layoutRect(kId), pitch = vsk::layoutRect(kOptionPitch);
  const int contentBottom = std::max(picture.y + picture.h, description.y + description.h);
  // The extra PBEM button is counted here so that the height leaves room for it.
  const int buttons = optionCount(e) + (isPbem() ? 1 : 0);
  // The layout gives a start and a step: 3 buttons with a step of 40 from y 300 end at 420, and a
  // description ending at 380 then leaves the height at 420.
  const int buttonBottom = buttons * pitch.h + first.y;
  const int height = static_cast<unsigned>(buttonBottom) > static_cast<unsigned>(contentBottom) ? buttonBottom
                                                                                                : contentBottom;
  // Adds the title's top margin once more, as an equal gap below the content.
  const int total = height + title.y;
  const int offset = (area.y + area.h) / 2 - total / 2;

  // May be null, in which case the flag image is added without a texture.
  const cCountry* country = gGra ? gGra->getCountry(e.countryID) : nullptr;
  CDXUTStatic* t = nullptr;
  gui().addStatic(kEventTitle, e.title, title.x, offset + title.y, title.w, title.h, false, &t);
  if (t) {
    t->textElement = 1;
    t->textFormat = 5;
  }
  gui().addMemo(kDescription, e.description, description.x, offset + description.y, description.w, description.h);
  const vsk::gfx::Texture* guiPicture = vsk::sharedTexture(vsk::texture_slot::kGui).get();
  if (hasPicture_) {
    const vsk::sGuiLayoutRect p5 = vsk::layoutRect(kPictureFrame);
    gui().addImage(kPictureFrame, guiPicture, kGuiPieceSource, p5.x, offset + p5.y, p5.w, p5.h);
    gui().addImage(kPicture, vsk::sharedTexture(vsk::texture_slot::kEventPicture).get(), GuiRect{0, 0, 512, 512},
                   picture.x, offset + picture.y, picture.w, picture.h);
  }
  const vsk::sGuiLayoutRect p2 = vsk::layoutRect(kGuiPiece), flag = vsk::layoutRect(kFlag);
  gui().addImage(kGuiPiece, guiPicture, kGuiPieceSource, p2.x, offset + p2.y, p2.w, p2.h);
  gui().addImage(kFlag, country ? country->getFlagTexture() : nullptr, GuiRect{0, 0, 128, 85}, flag.x,
                 offset + flag.y, flag.w, flag.h);
  // k counts from 1, as getOptionTexts expects and as the answer is stored, while the control ids
  // start at kFirstOption for k = 1.
  for (int k = 1; k <= buttons; ++k) {
    std::wstring text, tooltip;
    if (k <= optionCount(e)) {
      e.getOptionTexts(k, text, tooltip);
    } else {
      text = dialogText("event_save_and_exit");
      tooltip = dialogText("event_save_and_exit_hint");
    }
    CDXUTButton* b = nullptr;
    gui().addButton(kFirstOption + k - 1, text, first.x, offset + first.y + (k - 1) * pitch.h, first.w, first.h, 0,
                    false, &b);
    if (b) b->setTooltip(tooltip);
  }
  if (frame) {
    frame->setLocation(area.x, offset);
    frame->setSize(area.w, total);
  }
}

void cDialogEventu::onGUIEvent(int, int controlId, void*) {
  // Title, pictures and description have ids below the first option and are no answers.
  if (controlId < kFirstOption) return;
  const int k = controlId - kFirstOption + 1;
  sDialogState& state = dialogState();
  // With 3 options the ids 4001 to 4003 give k 1 to 3, and 4004 gives 4, the save button. The int
  // parameter is unnamed, so event here is the member.
  if (k > optionCount(event)) {
    if (!isPbem()) return;
    // Save and exit: only a game that was saved ends; a failed save keeps
    // the dialog and the turn.
    const bool saved = gGra->saver && gGra->saver->savePBEMGame();
    // Returning without touching the state or closing leaves the player free to answer or to try
    // again.
    if (!saved) {
      vsk::logLine(L"Event dialog: the PBEM game could not be saved");
      vsk::presentation().showTextDialog(vsk::format(dialogText("pbem_save_failed_%s"), gGra->pbemGameName) +
                                             (gGra->saver ? gGra->saver->failureLine() : std::wstring()),
                                         dialogText("pbem_save_failed_title"), 684);
      return;
    }
    state.eventSaveAndExit = true;
    // Options count from 1, so 0 means that none was chosen.
    state.eventAnswer = 0;
    vsk::popDialogs(1);
    return;
  }
  // Drops a flag that an earlier event's dialog may have left set.
  state.eventSaveAndExit = false;
  state.eventAnswer = k;
  vsk::popDialogs(1);
}
