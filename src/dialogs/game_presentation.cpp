#include "dialogs/game_presentation.h"

#include <functional>
#include <typeinfo>

#include "core/fatal.h"
#include "core/log.h"
#include "dialogs/chatbox_dialog.h"
#include "dialogs/cheats_dialog.h"
#include "dialogs/combat_result_dialog.h"
#include "dialogs/convoys_dialog.h"
#include "dialogs/event_dialog.h"
#include "dialogs/fleets_dialog.h"
#include "dialogs/panel.h"
#include "dialogs/game_over_dialog.h"
#include "dialogs/hotkeys_dialog.h"
#include "dialogs/purchase_dialog.h"
#include "dialogs/reports_dialog.h"
#include "dialogs/research_dialog.h"
#include "dialogs/save_dialog.h"
#include "dialogs/settings_dialog.h"
#include "dialogs/small_dialogs.h"
#include "dialogs/units_dialog.h"
#include "dialogs/text_dialog.h"
#include "dialogs/unit_action_dialogs.h"
#include "framework/dialog_stack.h"
#include "framework/game_lock.h"
#include "framework/worker_thread.h"
#include "game/gra.h"
#include "game/pbem_data.h"
#include "game/temp.h"
#include "units/convoy.h"
#include "units/unit.h"
#include "menus/menu.h"
#include "menus/pause_menu.h"
#include "world/country/country.h"
#include "world/map_drawing.h"

namespace {

// The cover on top still calls its player to the screen: what is shown
// meanwhile goes under it.
bool coverAwaitsItsPlayer() {
  const auto* cover = dynamic_cast<const cDialogNowejTury*>(vsk::currentDialog());
  return cover && cover->waitsForItsPlayer();
}

// The computer plays behind the cover of a hand-over between players,
// answered or not: the map and what happens on it do not show.
bool behindHandOverCover() { return gGra && gGra->temp.handOverCoverFor.load() != 0; }

// The dialog stack and the dialogs' answers change under the game lock, from
// either thread (the frame draws and reads them under it): its one take here.
template <class F>
auto underDialogLock(F&& body, const char* sourceFile = nullptr, const char* sourceStep = nullptr) {
  vsk::GameLockGuard lock(sourceFile, sourceStep);
  return body();
}

// Makes the dialog and pushes it, under the game lock; the dialog made. What
// the worker shows while a hand-over cover is up goes under the cover: the
// next player reads it once he has the screen.
vsk::StackDialog* pushDialogLocked(const std::function<vsk::StackDialog*()>& make, const char* sourceFile = nullptr,
                                   const char* sourceStep = nullptr) {
  return underDialogLock(
      [&] {
        vsk::StackDialog* dialog = make();
        vsk::pushDialog(dialog, onWorkerThread() && coverAwaitsItsPlayer() ? -1 : 0);
        return dialog;
      },
      sourceFile, sourceStep);
}

// The cover of a hand-over between players of one screen, for that
// country's player; a cover still up for another player whose turn did not
// come gives way to it, one up for the same player stays (he is called once).
void pushHandOverCover(int countryId) {
  bool up = false;
  for (vsk::StackDialog* d : vsk::dialogStackCopy()) {
    auto* cover = dynamic_cast<cDialogNowejTury*>(d);
    if (!cover || !cover->coversScreen()) continue;
    if (cover->countryId == countryId && !up) up = true;
    else vsk::closeDialog(cover);
  }
  if (gGra) gGra->temp.handOverCoverFor.store(countryId);
  if (!up) vsk::pushDialog(new cDialogNowejTury(countryId, true), 0);
}

}  // namespace

sDialogState& dialogState() {
  auto* p = dynamic_cast<cGamePresentation*>(&vsk::presentation());
  if (!p) vsk::fatalError(L"ERROR: a game dialog was opened without the game's presentation", 1);
  return p->dialogState();
}

cGamePresentation::cGamePresentation() : mainThread_(std::this_thread::get_id()) {}

cGamePresentation::~cGamePresentation() {
  for (vsk::Panel p : {vsk::Panel::Info, vsk::Panel::Unit, vsk::Panel::Attack, vsk::Panel::Diplomacy, vsk::Panel::Hex,
                       vsk::Panel::Minimap})
    if (panelExists(p)) vsk::setPanel(p, nullptr);
  if (panelExists(vsk::Panel::Minimap)) mapViewHooks().minimapRectChanged = nullptr;
}

void cGamePresentation::pushAndMaybeWait(const std::function<vsk::StackDialog*()>& make, const char* sourceFile) {
  // Made under the lock too: a dialog fills its controls from the layout
  // and the skin, which the frame reads meanwhile.
  vsk::StackDialog* dialog = pushDialogLocked(make, sourceFile, "push dialog");
  if (onWorker()) vsk::waitUntilDialogClosed(dialog, sourceFile);
}

void cGamePresentation::showNewTurnBanner(int countryId) {
  // The worker hands the turn over while it holds the game lock and does not
  // wait for the banner: the player closes it on the main thread.
  pushDialogLocked([&]() -> vsk::StackDialog* { return new cDialogNowejTury(countryId); });
}

void cGamePresentation::showHandOverScreen(int countryId) {
  // From here until the next player confirms, the game draws nothing of
  // itself (cGra::render).
  underDialogLock([&] { pushHandOverCover(countryId); });
}

namespace {

// A box of the turn's start goes under the cover of a hand-over between
// players, which stays on top until the next player confirms.
void pushUnderHandOverCover(vsk::StackDialog* dialog) {
  vsk::pushDialog(dialog, coverAwaitsItsPlayer() ? -1 : 0);
}

}  // namespace

void cGamePresentation::showTurnStartNotice(std::wstring_view text, std::wstring_view title) {
  underDialogLock([&] { pushUnderHandOverCover(new cDialogTekstowy(text, title, cDialogTekstowy::kDefaultBase)); });
}

void cGamePresentation::showConvoyResultsAtTurnStart(int countryId) {
  const cCountry* country = gGra ? gGra->getCountry(countryId) : nullptr;
  if (!country || !gGra->convoys || gGra->convoys->getResults(countryId).empty()) return;
  underDialogLock([&] { pushUnderHandOverCover(new cDialogWynikuKonwojow(*country, gGra->convoys->getResults(countryId))); });
}

void cGamePresentation::showLostCountryNotice(int countryId, std::wstring_view text, std::wstring_view title,
                                              bool cover) {
  vsk::StackDialog* box = underDialogLock([&] {
    if (cover) pushHandOverCover(countryId);
    auto* notice = new cDialogTekstowy(text, title, cDialogTekstowy::kDefaultBase);
    pushUnderHandOverCover(notice);
    return notice;
  });
  if (onWorker()) vsk::waitUntilDialogClosed(box, "lost_country");
}

void cGamePresentation::showCombatResult(const sCombatResultInfo& result, float delay) {
  if (delay == 0.0f) return;
  // Behind a hand-over cover nothing of the computer's turns shows: a report
  // there would count down unseen or wait for a click in a turn that is not
  // the player's. The reports window keeps the battle.
  if (onWorker() && behindHandOverCover()) return;
  // The main thread shows the reports of the player's own actions; the
  // computer's come from the worker.
  const bool playersOwn = !onWorker();
  pushAndMaybeWait([&] { return new cDialogWynikuWalki(result, delay, playersOwn); }, "theads");
}

void cGamePresentation::showTextDialog(std::wstring_view text, std::wstring_view title, int layoutId) {
  showCountryNews(0, text, title, layoutId);
}

void cGamePresentation::showCountryNews(int countryId, std::wstring_view text, std::wstring_view title,
                                        int layoutId) {
  // What the computer's turns tell behind a cover waits for the next
  // player's turn (a country's own news for its player's), where he reads it
  // with the rest of his turn's news; so does a country's news while another
  // player of the screen holds it. The computer plays on.
  if (onWorker() && underDialogLock([&] {
        const cCountry* holder = gGra ? gGra->temp.lastHumanCountry : nullptr;
        const bool othersScreen = countryId != 0 && gGra && !gGra->pbemGame && holder && holder->id != countryId;
        if (!behindHandOverCover() && !othersScreen) return false;
        heldNews_.push_back({gGra, countryId, std::wstring(text), std::wstring(title), layoutId});
        return true;
      }))
    return;
  pushAndMaybeWait([&] { return new cDialogTekstowy(text, title, layoutId); }, "text_dialog");
}

void cGamePresentation::showNewsHeldBehindCover(int countryId) {
  underDialogLock([&] { pushHeldNews(countryId); });
}

void cGamePresentation::pushHeldNews(int countryId) {
  // Each goes just under the cover (or on top without one), over the one
  // before: the last told is pushed first, so the first told is read first.
  // Another country's own news waits for its player; an earlier game's goes.
  std::vector<sHeldNews> news, kept;
  for (sHeldNews& n : heldNews_) {
    if (n.game != gGra) continue;
    (countryId == 0 || n.countryId == 0 || n.countryId == countryId ? news : kept).push_back(std::move(n));
  }
  heldNews_.swap(kept);
  for (auto it = news.rbegin(); it != news.rend(); ++it)
    pushUnderHandOverCover(new cDialogTekstowy(it->text, it->title, it->layoutId));
}

void cGamePresentation::pause(int milliseconds) {
  // Nobody follows the computer's actions behind a cover.
  if (onWorker() && behindHandOverCover()) return;
  FramePresentation::pause(milliseconds);
}

void cGamePresentation::enterGameScreen() {
  // An earlier game left behind a cover (abandoned in the computer's turns)
  // may have held boxes; a new game may even stand where it stood.
  underDialogLock([&] { heldNews_.clear(); });
  FramePresentation::enterGameScreen();
}

void cGamePresentation::showTutorialStep(std::wstring_view text) {
  pushAndMaybeWait([&] { return new cDialogTutorialStep(text); }, "tutorial");
}

void cGamePresentation::showPbemSetupInfo() {
  const sDialogRect r = dialogRect(680);
  pushAndMaybeWait(
      [&] {
        return new cDialogTekstowyEx(dialogText("pbem_scenario_settings_1"), dialogText("info_dialog"),
                                     cDialogTekstowy::kDefaultBase, r.x, r.y, r.w, r.h, 12,
                                     [data = pbemData_](cDialogTekstowyEx&) {
                                       vsk::closeTopDialogLocked();
                                       // Read once: not shown again in this run.
                                       if (data) data->showSetupInfo = 0;
                                       return false;
                                     });
      },
      "pbem_setup");
}

void cGamePresentation::showGameDialog(GameDialog kind, int id, std::wstring_view text) {
  switch (kind) {
    case GameDialog::GameOver: {
      // What the computer's turns told behind a cover comes first, over it.
      vsk::StackDialog* box = pushDialogLocked([&] { return new cDialogGameOver(text); }, "impulse_jobs", "game over box");
      underDialogLock([&] { pushHeldNews(0); });
      if (onWorker()) vsk::waitUntilDialogClosed(box, "impulse_jobs");
      return;
    }
    case GameDialog::ConfirmEndTurn: vsk::pushDialog(new cDialogPotwKoncaTury(), 0); return;
    case GameDialog::ConvoyResults: {
      const cCountry* country = gGra ? gGra->getCountry(id) : nullptr;
      if (!country || !gGra->convoys || gGra->convoys->getResults(id).empty()) return;
      pushAndMaybeWait([&] { return new cDialogWynikuKonwojow(*country, gGra->convoys->getResults(id)); }, "theads");
      return;
    }
    case GameDialog::Fleets: vsk::pushDialog(new cDialogFlot(id), 0); return;
    case GameDialog::Cheats: vsk::pushDialog(new cDialogCheatow(), 0); return;
    case GameDialog::Settings: vsk::pushDialog(new cDialogUstawien(), 0); return;
    case GameDialog::SaveGame: vsk::pushDialog(new cDialogZapisuGry(), 0); return;
    case GameDialog::ExitQuestion:
      vsk::pushDialog(new cDialogZapytania(text, dialogText("exit_game_question_title"), id,
                                           [](cDialogZapytania&) { vsk::destroyCurrentMenu(); }, nullptr),
                      0);
      return;
    case GameDialog::AbandonQuestion:
      vsk::pushDialog(new cDialogZapytania(text, dialogText("abandon_game_question_title"), id,
                                           [](cDialogZapytania&) {
                                             vsk::popDialogs(1);  // the question goes before the game it asks about
                                             vsk::abandonRunningGame();
                                           },
                                           nullptr),
                      0);
      return;
    case GameDialog::PbemChatbox:
      if (pbemData_) vsk::pushDialog(new cDialogPBEMChatbox(*pbemData_), 0);
      return;
    default: FramePresentation::showGameDialog(kind, id, text); return;
  }
}

int cGamePresentation::runEventDialog(const cEvent& event) {
  // The player answers on the main thread while the worker waits; the main
  // thread itself cannot wait for a click.
  if (!onWorker()) {
    vsk::logLine(L"Event dialog asked for on the main thread: the first option is taken");
    return FramePresentation::runEventDialog(event);
  }
  vsk::StackDialog* dialog = pushDialogLocked(
      [&]() -> vsk::StackDialog* {
        state_.eventSaveAndExit = false;
        state_.eventAnswer = 0;
        return new cDialogEventu(event);
      },
      "theads", "event dialog");
  vsk::waitUntilDialogClosed(dialog, "theads");
  // The answer is read under the lock the dialog's buttons wrote it under;
  // 0 (nothing chosen: the dialog was closed by the game) runs nothing.
  return underDialogLock([&] { return state_.eventSaveAndExit ? kEventDialogSaveAndExit : state_.eventAnswer; });
}

void cGamePresentation::refreshDialog(int dialogId) {
  vsk::StackDialog* top = vsk::currentDialog();
  if (top && top->id() == dialogId) top->onTopAgain();
}

void cGamePresentation::toggleDialog(int dialogId, int mode) {
  if (vsk::findDialogOnStack(dialogId)) {
    vsk::popDialogsToId(dialogId);
    return;
  }
  const int country = gGra && gGra->temp.currentCountry ? gGra->temp.currentCountry->id : 0;
  if (country <= 0) return;
  switch (dialogId) {
    // The units-ready indicator (mode 0) opens the reserve list, the units
    // button (mode 1) the list in the mode last used.
    case cDialogJednostek::kId: vsk::pushDialog(new cDialogJednostek(country, mode == 0), 0); return;
    case cDialogKonwojow::kId: vsk::pushDialog(new cDialogKonwojow(), 0); return;
    case cDialogZakupow::kId: vsk::pushDialog(new cDialogZakupow(), 0); return;
    case cDialogResearchu::kId: vsk::pushDialog(new cDialogResearchu(), 0); return;
    case cDialogSkrotowKlawiszowych::kId: vsk::pushDialog(new cDialogSkrotowKlawiszowych(), 0); return;
    case cDialogStatystyk::kId: vsk::pushDialog(new cDialogStatystyk(), 0); return;
    default: return;
  }
}

void cGamePresentation::pickConvoyPort(int seaNodeId, bool departure) {
  auto* convoys = dynamic_cast<cDialogKonwojow*>(vsk::currentDialog());
  if (!convoys) return;
  if (departure) {
    state_.convoyDepartureNode = seaNodeId;
    if (gGra) gGra->temp.setStatusText(dialogText("convoys_pick_destination"));
    return;
  }
  if (gGra) gGra->temp.setStatusText(L"");
  state_.convoyDestinationNode = seaNodeId;
  convoys->addConvoyToPickedNode();
  convoys->showAfterPick();
  convoys->fillList(state_.convoySelectedId);
  convoys->refreshButtons();
}

void cGamePresentation::resetUnitsManager() {
  state_.unitFilterLand |= 0x7Fu;
  state_.unitFilterAir |= 0x7u;
  state_.unitFilterNaval |= 0x7Fu;
  // A "to deploy" tab left from an earlier game of this run would leave the
  // tutorial's list of units on the map empty.
  state_.unitsListMode = 0;
}

bool cGamePresentation::showUnitDialog(UnitDialog kind, cUnit* unit) {
  cDialog* dialog = nullptr;
  if (kind == UnitDialog::Upgrade) {
    dialog = new cDialogUpgradu(unit);
  } else {
    // Split and replacements are for land and air units; a null unit goes on
    // to the dialog, which ends the game with its line.
    auto* j = dynamic_cast<cJednostka*>(unit);
    if (unit && !j) {
      vsk::logLine(L"ERROR: split or replacements asked for a naval unit");
      return false;
    }
    if (kind == UnitDialog::Split) dialog = new cDialogUnitSplit(j);
    else dialog = new cDialogUzupelnien(j);
  }
  vsk::pushDialog(dialog, 0);
  dialog->owner = panelOf(vsk::Panel::Unit);
  return true;
}

vsk::Presentation::DialogSelection cGamePresentation::topDialogSelection() const {
  DialogSelection selection;
  vsk::StackDialog* top = vsk::currentDialog();
  if (!top) return selection;
  selection.dialogId = top->id();
  if (auto* fleets = dynamic_cast<cDialogFlot*>(top)) {
    if (fleets->isVisible() || fleets->waitsForMapPick()) {
      selection.fleets = fleets->selectedFleets();
      selection.ships = fleets->selectedShips();
    }
    selection.pickAbandoned = !fleets->isVisible() && fleets->pendingAction != cDialogFlot::kNothing &&
                              !fleets->waitsForMapPick();
  }
  if (dynamic_cast<cDialogJednostek*>(top)) selection.unitToDeploy = state_.unitsSelectedUnit;
  if (dynamic_cast<cDialogKonwojow*>(top)) {
    selection.convoyCountryId = state_.convoyCountryId;
    selection.convoyDepartureNode = state_.convoyDepartureNode;
  }
  return selection;
}

void cGamePresentation::closeDialog(int dialogId) { vsk::popDialogsToId(dialogId); }

void cGamePresentation::forgetFleet(const cFleet* fleet) {
  for (vsk::StackDialog* d : vsk::dialogStackCopy())
    if (auto* fleets = dynamic_cast<cDialogFlot*>(d)) fleets->forgetFleet(fleet);
}

void cGamePresentation::showPbemChatBoxIfUnread() {
  if (!pbemData_) return;
  // Asked first: the question marks the messages as shown.
  const bool bannerUp = vsk::findDialogOnStack(cDialogNowejTury::kId) != nullptr;
  const int state = gGra ? gGra->getGameState() : game_state::kHumanInput;
  if (bannerUp || state == game_state::kComputerTurn || state == game_state::kComputerMove) {
    chatWaitsForBanner_ = true;
    return;
  }
  if (pbemData_->needChatboxShow()) vsk::pushDialog(new cDialogPBEMChatbox(*pbemData_), 0);
}

void cGamePresentation::chatBoxAfterBanner() {
  if (!chatWaitsForBanner_) return;
  chatWaitsForBanner_ = false;
  showPbemChatBoxIfUnread();
}

cDialogFlot* cGamePresentation::currentFleetsDialog() { return dynamic_cast<cDialogFlot*>(vsk::currentDialog()); }
