#pragma once
// What game logic asks of the screen, the speakers and the player: the one
// place where a run without a window differs from a run with one.
//
// Every operation has a headless default here (answers at once, shows and
// plays nothing), so this base class *is* the headless implementation. The
// framework installs its own subclass when the window is up. Subsystems add
// the operations they need here, always with a headless default.
#include <string>
#include <string_view>
#include <vector>

struct sCombatResultInfo;
class cEvent;
class cHoverable;
class cFleet;
class cSeaBattle;
class cJednostkaMorska;
class cUnit;
struct sPBEMGameData;

namespace vsk {

// The six HUD panels.
enum class Panel { Info, Unit, Attack, Diplomacy, Hex, Minimap };

class Presentation {
 public:
  virtual ~Presentation() = default;

  // Screen size in pixels (the configured resolution).
  virtual int screenWidth() const { return 1024; }
  virtual int screenHeight() const { return 768; }

  // A sound effect by its index in the sound table; music by track name.
  virtual void playSound(int /*sound*/) {}
  // A sound effect file played once at a volume in hundredths of decibels
  // (0 full, -10000 silent).
  virtual void playSoundFile(std::wstring_view /*file*/, int /*volume*/) {}
  virtual void playMusic(std::wstring_view /*track*/) {}

  // A modal message for the player; headless: nothing to show.
  virtual void messageBox(std::wstring_view /*title*/, std::wstring_view /*text*/) {}

  // Refresh requests for the HUD panels and the status line.
  virtual void refreshPanels() {}
  // The current country's flag, name and points on the info panel.
  virtual void refreshResources() {}
  virtual void setStatusLine(std::wstring_view /*text*/) {}

  // --- the game object and the turn hand-over -------------------------------
  // HUD panels. Headless: no panel exists, none is hidden, refreshes do
  // nothing.
  virtual void createPanels() {}
  virtual bool panelExists(Panel /*panel*/) const { return false; }
  virtual bool isPanelHidden(Panel /*panel*/) const { return false; }
  virtual void setPanelHidden(Panel /*panel*/, bool /*hidden*/) {}
  // A hidden panel forgets the control under the pointer.
  virtual void dropHoveredControl(Panel /*panel*/) {}
  virtual void refreshPanel(Panel /*panel*/) {}
  virtual void renderPanels(float /*elapsedSeconds*/) {}
  // The info panel's computer-turn look and units-ready indicator; the
  // minimap panel's date label.
  virtual void enterAIMode() {}
  virtual void leaveAIMode() {}
  virtual void setUnitsReadyVisible(bool /*visible*/) {}
  virtual void refreshDateLabel() {}
  // Input phases: the game's mouse, keyboard and frame move, or the paused
  // input of a menu over the game (no frame move).
  virtual void installGameInput() {}
  virtual void installPausedInput() {}
  // Dialogs pushed by game code. Called on the worker thread, a show returns
  // once its dialog has left the stack (pushed under the game lock, waited
  // for without it); on the main thread it returns at once. Headless: nothing
  // is shown and every show returns at once.
  virtual bool hasDialogs() const { return false; }
  virtual void closeAllDialogs() {}
  virtual void showTextDialog(std::wstring_view /*text*/, std::wstring_view /*title*/, int /*layoutId*/) {}
  virtual void showNewTurnBanner(int /*countryId*/) {}
  // The banner of a turn that passes from one player to another on this
  // screen: it covers the whole map and the panels until the next player
  // confirms. Headless: the plain banner.
  virtual void showHandOverScreen(int countryId) { showNewTurnBanner(countryId); }
  // What happened to the player's country since his last turn, shown as his
  // turn begins: pushed without waiting, over the new-turn banner but under
  // the cover of a hand-over between players, so that only the player it
  // tells reads it. A text box, and a country's convoy results.
  virtual void showTurnStartNotice(std::wstring_view /*text*/, std::wstring_view /*title*/) {}
  virtual void showConvoyResultsAtTurnStart(int /*countryId*/) {}
  // A text box for the player of one country (its new doctrine, a drop on
  // its city): a text dialog, but between players of one screen held for
  // his turn while another player holds the screen.
  virtual void showCountryNews(int /*countryId*/, std::wstring_view text, std::wstring_view title, int layoutId) {
    showTextDialog(text, title, layoutId);
  }
  // The text boxes the computer's turns showed behind a hand-over cover (and
  // the country's own held for its player), held for the player's turn:
  // pushed as the turn of `countryId` begins, under his cover, the first told
  // on top. Headless: none is held.
  virtual void showNewsHeldBehindCover(int /*countryId*/) {}
  // The player of a country out of the game is told so where its turn would
  // have been: a text box, under a hand-over cover for that country when
  // `cover` (several players of one screen). On the worker the call returns
  // once the box is closed.
  virtual void showLostCountryNotice(int /*countryId*/, std::wstring_view /*text*/, std::wstring_view /*title*/,
                                     bool /*cover*/) {}
  virtual void showCombatResult(const sCombatResultInfo& /*result*/, float /*delay*/) {}
  // The game's own dialogs other than text dialogs: the game-over dialog with
  // its message, a country's convoy results (id: the country), the fleets at
  // a sea node (id: the node). Same rules as the shows above.
  // Also the dialogs opened by keys and buttons: settings, cheats, the PBEM
  // chat box, the end-of-turn confirmation (whose yes ends the human turn)
  // and the pause menu; the pause menu's save dialog and its exit question
  // (whose yes ends the program).
  enum class GameDialog {
    GameOver, ConvoyResults, Fleets, Settings, Cheats, PbemChatbox, ConfirmEndTurn, PauseMenu, SaveGame, ExitQuestion,
    AbandonQuestion
  };
  virtual void showGameDialog(GameDialog /*kind*/, int /*id*/, std::wstring_view /*text*/) {}
  // What the map actions read of the top dialog: its id (0 without one),
  // the fleets and ships selected in the fleets dialog, the unit waiting to
  // be deployed from the units dialog, the country of the convoys dialog.
  // The fleets dialog gives its selection only while it is shown or hidden
  // for a pick on the map that the map's mode still serves; one hidden for a
  // pick the player left (another unit's action changed the mode) says so
  // with `pickAbandoned`. Headless: nothing.
  struct DialogSelection {
    int dialogId = 0;
    std::vector<cFleet*> fleets;
    std::vector<cJednostkaMorska*> ships;
    cUnit* unitToDeploy = nullptr;
    int convoyCountryId = 0;
    int convoyDepartureNode = 0;  // the departure port picked for a new convoy
    bool pickAbandoned = false;
  };
  virtual DialogSelection topDialogSelection() const { return {}; }
  // Closes the dialog of that layout id and every dialog over it.
  virtual void closeDialog(int /*dialogId*/) {}
  // The convoys dialog keeps the ports picked on the map: a departure port,
  // then a destination port, after which it creates the convoy between the
  // two, shows itself again and refills its list.
  virtual void pickConvoyPort(int /*seaNodeId*/, bool /*departure*/) {}
  // Refreshes an open dialog by its layout id (the fleets dialog 550, the
  // units dialog 480).
  virtual void refreshDialog(int /*dialogId*/) {}
  // Toggles a dialog by its layout id: closes it (and the dialogs above it)
  // when it is on the stack, else opens it (the units dialog in `mode`).
  virtual void toggleDialog(int /*dialogId*/, int /*mode*/) {}
  // The units dialog as a tutorial expects it (the tutorial's start): every
  // unit type listed, the units on the map shown.
  virtual void resetUnitsManager() {}
  // The unit dialogs the unit panel opens for a unit (split, type upgrade,
  // replacements), with the unit panel as their owner. False when no dialog
  // was opened; headless: none.
  enum class UnitDialog { Split, Upgrade, Replacements };
  virtual bool showUnitDialog(UnitDialog /*kind*/, cUnit* /*unit*/) { return false; }
  // Shows or hides the info panel's panel-switch buttons.
  virtual void togglePanelButtons() {}
  // Whether a control of the game's panels lies under the screen point (the
  // map then takes no wheel and no hex). Headless: none.
  virtual bool controlUnderCursor(int /*x*/, int /*y*/) const { return false; }
  // The tutorial's text step: a dialog with the text and its button (the
  // dialogs fill it in; until then nothing is shown).
  virtual void showTutorialStep(std::wstring_view /*text*/) {}
  // The PBEM game's set-up notice, a message box whose OK closes it.
  virtual void showPbemSetupInfo() {}
  // Whether the shift key is held.
  virtual bool shiftHeld() const { return false; }
  // The map takes no click for `seconds` from now (main thread): a click
  // meant for a box that has just closed, or the second click of a double
  // click that has already acted, never reaches it. Headless: never held.
  virtual void holdMapClicks(double /*seconds*/) {}
  virtual bool mapClicksHeld() const { return false; }
  // The event dialog of a scripted event that a human player decides.
  // Called on the worker thread; returns once the dialog has closed. A
  // window's dialog runs the chosen option and writes its report itself and
  // answers kEventDialogHandled; the answer kEventDialogSaveAndExit is the
  // PBEM save-and-exit button. Any other answer is the option the player
  // chose (1-based), which the event check then runs as the dialog would.
  // Headless: option 1.
  static constexpr int kEventDialogHandled = 0;
  static constexpr int kEventDialogSaveAndExit = -100;
  virtual int runEventDialog(const cEvent& /*event*/) { return 1; }
  // Ends the program as the quit button does, from either thread: the main
  // loop closes on its next pass. Headless: nothing.
  virtual void requestQuit() {}
  // A warning box (icon and title) on the main window.
  virtual void warningBox(std::wstring_view /*title*/, std::wstring_view /*text*/) {}
  // Music of the game: stop the specific track; switch to a country's
  // playlist (-1 the default one), false when it has none.
  virtual void stopSpecificMusic() {}
  virtual bool switchToPlaylist(int /*playlistId*/) { return false; }
  // A pause of the computer player's turn so that the player can follow
  // what is shown (worker thread). Headless: none. The window sleeps in short
  // steps and ends early on the worker's stop request; 0 ms or less: none.
  virtual void pause(int /*milliseconds*/) {}
  // The camera: centre the map view on a hex (at once or gliding).
  virtual void centerMapOnHex(int /*column*/, int /*row*/, bool /*immediately*/) {}
  // Redraw the minimap picture from the map.
  virtual void updateMinimapTexture() {}
  // The tooltip box shows this object (null: nothing).
  virtual void setHoverable(cHoverable* /*object*/) {}
  // What the screen shows changed (the game's state, a request of the map
  // view), from either thread: a resting frame loop draws the next frame.
  virtual void screenChanged() {}
  // The program's PBEM game data (chat, players, fog-of-war range of a PBEM
  // game). Headless: none.
  virtual sPBEMGameData* pbemGameData() const { return nullptr; }
  // Cancels a drag the GUI has under way (a finished map action ends it).
  virtual void cancelGuiDrag() {}

  // A fleet is about to be deleted: a fleets dialog anywhere on the dialog
  // stack drops it.
  virtual void forgetFleet(const cFleet* /*fleet*/) {}
  // A ship leaves the game while the sea-battle screen is up: its grid cell
  // empties.
  virtual void clearSeaBattleGridCell(int /*column*/, int /*row*/) {}
  // --- loading and the start of a game ---------------------------------------
  // The loading screen's progress bar (and one frame); headless: the log line
  // " Progress = <percent>%".
  virtual void progress(int percent);
  // The map and unit skins of a game being loaded ("Modern" and "Counters" in
  // the tutorial, else the settings) and the explosions picture.
  virtual void loadGameSkins(bool /*tutorial*/) {}
  // The minimap picture of a scenario (a game path).
  virtual void loadMinimap(std::wstring_view /*path*/) {}
  // The game's worker thread: started once a game is loaded, stopped first
  // when it ends.
  virtual void startWorkerThread() {}
  virtual void stopWorkerThread() {}
  // The scenario-settings screen replaces the loading screen (modes 0, 6).
  virtual void openScenarioSettings(int /*mode*/) {}
  // The map's sprite sets and font for the current zoom.
  virtual void selectZoomGraphics() {}
  // The start of a game: the pause wallpaper reloaded; then, under the lock,
  // the current menu deleted and the game's callbacks installed.
  virtual void reloadPauseWallpaper() {}
  virtual void enterGameScreen() {}
  virtual void startTutorial() {}
  // A PBEM game's chat box when it has unread messages.
  virtual void showPbemChatBoxIfUnread() {}
  // The sea-battle screen of a battle (called on the worker thread): false
  // when there is no screen to show (headless), and the battle is then fought
  // automatically. While it is open the worker polls it; at the battle's end
  // only its close button stays enabled.
  virtual bool openSeaBattleScreen(cSeaBattle* /*battle*/) { return false; }
  virtual bool isSeaBattleScreenOpen() const { return false; }
  virtual void enableSeaBattleCloseOnly() {}
};

// The process-wide presentation; never null (the headless base by default).
Presentation& presentation();
void setPresentation(Presentation* p);  // nullptr restores the headless one

}  // namespace vsk
