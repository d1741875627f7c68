/*
 * Answers the game logic's requests mostly by passing them on, either straight to the application
 * frame, dialog stack, sounds, music and settings, or through frameworkHooks(). Each hook is
 * tested before its call, so an unset one makes the request do nothing, answer false or, for
 * progress, fall back to the base class. The pause is the exception: it does its own timing and
 * blocks the calling thread.
 */
#include "framework/frame_presentation.h"

#include <algorithm>
#include <chrono>
#include <thread>

#include "core/stop_request.h"
#include "core/text.h"
#include "framework/dialog_stack.h"
#include "framework/game_lock.h"
#include "framework/framework.h"
#include "framework/music.h"
#include "framework/settings.h"
#include "framework/skins.h"
#include "framework/sounds.h"
#include "platform/app.h"
#include "platform/messages.h"

namespace vsk {

int FramePresentation::screenWidth() const { return settings().resolutionX; }
int FramePresentation::screenHeight() const { return settings().resolutionY; }
void FramePresentation::messageBox(std::wstring_view title, std::wstring_view text) { app().messageBox(title, text); }
// Warnings and plain messages open the same box.
void FramePresentation::warningBox(std::wstring_view title, std::wstring_view text) { app().messageBox(title, text); }
void FramePresentation::requestQuit() { app().requestClose(); }
void FramePresentation::installGameInput() { installGameCallbacks(); }
void FramePresentation::installPausedInput() { installPausedCallbacks(); }
// Reads one atomic pointer without the game lock, so another thread may change the answer right
// after. A negative-id panel on top counts too, through its placeholder.
bool FramePresentation::hasDialogs() const { return currentDialog() != nullptr; }
// Each dialog uncovered on the way down gets onTopAgain before it is popped in turn: closing A, B,
// C from the top C calls it on B, then on A. The dialogs are only retired here, so one of them may
// ask for this from its own handler.
void FramePresentation::closeAllDialogs() { popDialogs(-1); }
void FramePresentation::playSound(int sound) { playSoundEffect(sound); }
void FramePresentation::playSoundFile(std::wstring_view file, int volume) { playSoundEffectFile(file, volume); }
void FramePresentation::playMusic(std::wstring_view track) {
  // Without a music manager the request is dropped.
  if (MusicManager* m = musicManager()) m->playSpecificFile(toUtf8(track), false);
}
bool FramePresentation::shiftHeld() const { return app().isKeyDown(vk::Shift); }
void FramePresentation::cancelGuiDrag() {
  // The thread test comes first, so a worker never reaches the drag state, which belongs to the
  // main thread.
  if (onMainThread() && frameworkHooks().cancelControlDrag) frameworkHooks().cancelControlDrag();
}
void FramePresentation::stopSpecificMusic() {
  if (MusicManager* m = musicManager()) m->stopSpecificFile();
}
bool FramePresentation::switchToPlaylist(int playlistId) {
  MusicManager* m = musicManager();
  return m && m->switchToPlaylist(playlistId);
}
// Short steps, so that a stopping worker leaves the pause at once, each to
// a time on the clock: the steps' late wake-ups (a millisecond or more each
// on a busy machine, forty steps a second) do not lengthen the pause.
void FramePresentation::pause(int milliseconds) {
  // An empty pause returns before it is counted.
  if (milliseconds <= 0) return;
  app().roundTimes().count(RoundCount::kPauses);
  const WorkerWaitsFor wait(RoundPart::kDelays);  // the frame draws on meanwhile
  using Clock = std::chrono::steady_clock;
  constexpr auto kStep = std::chrono::milliseconds(25);
  // The end is fixed once. For 60 ms, a first step due at 25 that wakes at 27 is followed by one
  // due at 52; if that wakes at 53, the last is cut to 60 instead of running to 78.
  const Clock::time_point end = Clock::now() + std::chrono::milliseconds(milliseconds);
  // The stop request is looked at before each step, so a stop already asked for skips the sleep
  // entirely, and a later one waits for about one step at most.
  for (Clock::time_point now = Clock::now(); now < end && !workerStopRequested(); now = Clock::now())
    std::this_thread::sleep_until(std::min(end, now + kStep));
}
void FramePresentation::centerMapOnHex(int column, int row, bool immediately) {
  // Counts requests from off the main thread, whether or not a hook then carries them out.
  if (!onMainThread()) app().roundTimes().count(RoundCount::kCentrings);
  if (frameworkHooks().centerMapOnHex) frameworkHooks().centerMapOnHex(column, row, immediately);
}
void FramePresentation::updateMinimapTexture() {
  if (frameworkHooks().updateMinimapTexture) frameworkHooks().updateMinimapTexture();
}
// The qualifier is needed: the bare name would find this method and call it again without end.
void FramePresentation::loadGameSkins(bool tutorial) { vsk::loadGameSkins(tutorial); }
void FramePresentation::loadMinimap(std::wstring_view path) {
  if (frameworkHooks().loadMinimap) frameworkHooks().loadMinimap(path);
}
void FramePresentation::selectZoomGraphics() {
  if (frameworkHooks().selectZoomGraphics) frameworkHooks().selectZoomGraphics();
}
void FramePresentation::progress(int percent) {
  if (frameworkHooks().progress) frameworkHooks().progress(percent);
  else Presentation::progress(percent);
}
void FramePresentation::startWorkerThread() {
  if (frameworkHooks().startWorkerThread) frameworkHooks().startWorkerThread();
}
void FramePresentation::stopWorkerThread() {
  if (frameworkHooks().stopWorkerThread) frameworkHooks().stopWorkerThread();
}
void FramePresentation::openScenarioSettings(int mode) {
  if (frameworkHooks().openScenarioSettings) frameworkHooks().openScenarioSettings(mode);
}
void FramePresentation::reloadPauseWallpaper() {
  if (frameworkHooks().reloadPauseWallpaper) frameworkHooks().reloadPauseWallpaper();
}
void FramePresentation::enterGameScreen() {
  if (frameworkHooks().enterGameScreen) frameworkHooks().enterGameScreen();
}
void FramePresentation::startTutorial() {
  if (frameworkHooks().startTutorial) frameworkHooks().startTutorial();
}
bool FramePresentation::openSeaBattleScreen(cSeaBattle* battle) {
  // False means either that no hook is set or that the hook itself answered false.
  return frameworkHooks().openSeaBattleScreen && frameworkHooks().openSeaBattleScreen(battle);
}
bool FramePresentation::isSeaBattleScreenOpen() const {
  return frameworkHooks().isSeaBattleScreenOpen && frameworkHooks().isSeaBattleScreenOpen();
}
void FramePresentation::enableSeaBattleCloseOnly() {
  if (frameworkHooks().enableSeaBattleCloseOnly) frameworkHooks().enableSeaBattleCloseOnly();
}
void FramePresentation::clearSeaBattleGridCell(int column, int row) {
  if (frameworkHooks().clearSeaBattleGridCell) frameworkHooks().clearSeaBattleGridCell(column, row);
}
void FramePresentation::showGameDialog(GameDialog kind, int id, std::wstring_view text) {
  if (kind == GameDialog::PauseMenu) {
    if (frameworkHooks().openPauseMenu) frameworkHooks().openPauseMenu();
    // Returns even when no hook is set, so a pause menu request never reaches the base class; its
    // id and text are ignored.
    return;
  }
  Presentation::showGameDialog(kind, id, text);
}
// The frame loop may be resting, so a changed picture has to ask for its frame.
void FramePresentation::screenChanged() { app().requestFrame(); }
void FramePresentation::setHoverable(cHoverable* object) {
  if (frameworkHooks().setHoverable) frameworkHooks().setHoverable(object);
}

}  // namespace vsk
