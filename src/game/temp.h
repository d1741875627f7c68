#pragma once
// The turn-interaction state held by the game object: the current country,
// the moving unit and its path, the attack plan, the undo record of the last
// move, the city groups, the selection and the map-action mode. Also the
// turn order of an impulse, the hand-over between the human player and the
// computer, and the fog of war the human player sees.
#include <array>
#include <atomic>
#include <cstdint>
#include <functional>
#include <list>
#include <map>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

#include "game/split_rules.h"  // sSplitOrder
#include "world/hex.h"         // sHexCoord
#include "units/unit_host.h"  // isShown
#include "world/world_host.h"  // sUndoHex

class cCountry;
class cGra;
class cCity;
class cHex;
class cUnit;
class cJednostka;
class cSupplyCalculator;
struct sAttackPlan;

// One step of a move path.
struct sPathStep {
  int x = -1;
  int y = -1;
  int cost = 0;
};

// The unit moving along a path.
struct sMovingUnit {
  cUnit* unit = nullptr;
  int capturerCountryId = 0;
  std::list<sPathStep> path;
  // The hexes the unit has stood on during the move, its start first.
  std::vector<sHexCoord> passed;
};

// The last move of a human unit.
struct sUndoRecord {
  cUnit* unit = nullptr;
  int actionPoints = 0;
  int hexX = -1;
  int hexY = -1;
  std::vector<sUndoHex> hexes;
};

class cTemp {
 public:
  cTemp() = default;
  ~cTemp();
  cTemp(const cTemp&) = delete;
  cTemp& operator=(const cTemp&) = delete;

  // The next country of the impulse: Axis, Allies, Comintern, neutral; in a
  // group the greatest political strength (above -5), ties by vector order.
  // Null when every active country has finished.
  cCountry* getNextCountry(const std::vector<cCountry*>& countries);
  // The human country whose view the screen shows now (never the current
  // country), or null.
  cCountry* getViewedHumanCountry(const std::vector<cCountry*>& countries);
  void beginCountryTurn(cCountry* country);
  // The status line every turn begins with: "[<country>] New turn".
  void showNewTurnLine();

  // Puts the text on the info panel's status line (line breaks become
  // blanks), followed by the notice of a pause asked for while the computer
  // plays for as long as one is pending.
  void setStatusText(std::wstring_view text);
  // The last text of setStatusText again, with or without the notice as the
  // pause is pending now: when it is asked for, and when it opens.
  void showStatusAgain();
  // setStatusText's last text, without the pause notice.
  std::wstring statusText();
  void centerOnCountry(bool glide);
  // The changes of the drawn state below are made through their actions
  // (game/actions.h: deselect, planAttack, clearAttackPlan, resetFog,
  // discoverHexes), which hold the game lock for them.
  void deselectUnit();

  // Takes ownership of nothing: builds a new plan from the arguments.
  void setAttackPlan(cUnit* defender, int targetX, int targetY, cJednostka* const attackers[6]);
  void clearAttackPlan();
  void checkAttackPlan();
  sAttackPlan* getAttackPlan() const { return attackPlan; }

  void clearUndo();
  void setPointedHex(cHex* hex);

  // Fog of war: sea hexes 1, land hexes 0 (without `all` land hexes keep 2
  // and 4).
  void resetMap(bool all);
  // Gives `value` to every land hex within `range` of (x, y).
  void discoverHexesInRange(int x, int y, int range, int value);

  // The supply calculator (empty, its grids and city tables sized), the
  // groups of cities joined over land (resources cities in none), and for
  // every land hex its nearest city over land (a tie goes to the city earlier
  // in the game's list). The groups come first: they copy the map size the
  // grid uses.
  void createSupplyCalculator();
  void buildCityGroups();
  void collectCityGroup(cCity* city, std::vector<cCity*>& group);
  void buildNearestCityGrid();

  // Drops every reference to a unit that leaves the game.
  void forgetUnit(const cUnit* unit);

  // --- moving a unit along its path ------------------------------------------
  // Starts the undo record of a move and builds the path of single steps to
  // (x, y) from the unit's reachable-hex list; plays the move sound. The
  // caller then sets game state 8 or 10.
  void findPath(cJednostka* unit, int x, int y);
  // Moves the unit one step, taking or liberating the hex it enters; true
  // while steps remain.
  bool stepMovingUnit();
  // Makes the hex at (column, row) the selected hex (outside the map: the
  // first hex): the panels, the hex description in the status line, the
  // marks, the unit standing there, and on a sea hex with own ships the
  // fleets dialog (game/input/hex_selection.cpp).
  void selectHex(int column, int row);
  // Takes back the last move of `unit`: back to its start hex with its
  // action points, and every hex it captured back to its former state.
  // Another unit than the last mover only gets a log line.
  void undoLastMove(cUnit* unit);

  // The animation clock in milliseconds (the platform's clock when empty).
  std::function<std::uint32_t()> moveClock;
  std::uint32_t lastMoveStepTime = 0;
  // How the worker waits while a computer move runs (state 10). Empty: a
  // move the player does not watch, or one whose steps take no time, is
  // walked through at once, and the worker sleeps through a watched one
  // until the main thread's animation ends the state. Tests install their
  // own.
  std::function<void()> computerMoveWaiter;
  // The headless driver's dummy country is human (the game needs one), but
  // nobody sits at it: its hand-over is the event check alone and the worker
  // goes on at once, as when the driver plays every country itself.
  bool dummyGoesOnAtOnce = false;
  // Called by the worker at the end of every impulse, before the next one's
  // first turn (the headless driver fingerprints the game there and may hold
  // the worker for a save). Empty: nothing.
  std::function<void()> onImpulseEnd;

  // --- fields, in order -----------------------------------------------------
  cCountry* currentCountry = nullptr;
  sMovingUnit movingUnit;
  sAttackPlan* attackPlan = nullptr;  // owned
  sUndoRecord undo;
  cSupplyCalculator* supplyCalculator = nullptr;  // owned
  std::list<std::vector<cCity*>> cityGroups;
  std::vector<cCity*> nearestCity;  // row * mapWidth + column
  std::vector<int> scratchGrid;
  int mapWidth = 0;
  int mapHeight = 0;
  cCountry* lastHumanCountry = nullptr;
  // No human turn has been handed over yet since the game started or loaded.
  bool firstHumanTurnPending = true;
  cHex* pointedHex = nullptr;
  cHex* selectedHex = nullptr;
  cUnit* selectedUnit = nullptr;
  int mapActionMode = 0;
  // The split the player ordered in the split dialog, waiting in map mode
  // 20 for its target hex; `splitUnit` is the unit it is for (null: none).
  sSplitOrder splitOrder;
  cUnit* splitUnit = nullptr;
  bool showActions = false;

  // The panels' hidden flags remembered by handOverToAI (hex, unit, attack,
  // diplomacy).
  // Collapsed until a hand-over remembers otherwise: the side panels start
  // collapsed, and a game whose first turns are the computer's restores
  // these at its first human turn.
  bool rememberedPanelHidden[4] = {true, true, true, true};
  // The same flags as each human country's player left them at his turn's
  // end: players of one screen each find their own panels, not the ones the
  // player before left open.
  std::map<int, std::array<bool, 4>> panelsLeftBy;
  // The flags the player of that country finds: his own as he left them,
  // collapsed at his first turn once another player left his; the
  // remembered ones while no player has left any (or without a country).
  std::array<bool, 4> sidePanelsFor(const cCountry* player) const;
  // Notes the side panels as the country's player leaves them.
  void notePanelsLeftBy(const cCountry& player);
  // The side panels shown again as handOverToAI found them (through
  // hand_over_screen::restoreSidePanels).
  void restoreSidePanels();
  // The pause asked for while the computer plays (Esc or the info panel's
  // pause button in states 3, 9 and 10). The main thread opens it at its
  // first frame of the next human turn (cTemp::pauseMayOpen), over the
  // hand-over cover when one is up; with no human country the worker holds
  // at the end of the impulse for it (pauseHoldsWorker).
  std::atomic<bool> pauseRequested{false};
  // The worker waits at the end of an impulse for the pause asked for in a
  // game without a human country; resuming lets it go on.
  std::atomic<bool> pauseHoldsWorker{false};
  // The hand-over cover between two players of one screen waits for the
  // next player to confirm it (that country's id; 0: no cover). Until then
  // the game draws no map and no panels, also under the pause menu and its
  // dialogs (cGra::render).
  std::atomic<int> handOverCoverFor{0};
  // Whether the pause asked for during the computer turns may open now
  // (main thread, once a frame): in a human turn (state 7), or with the
  // worker holding for it at the end of an impulse (state 9).
  bool pauseMayOpen(int gameState) const;

 private:
  // setStatusText's last text (both threads write the status line).
  std::mutex statusMutex_;
  std::wstring statusText_;
};

// The hand-over cover's colour: opaque, nothing of the map shows through.
constexpr std::uint32_t kHandOverCoverColour = 0xFF101418;

// The hex where the last move ended (read by the move-animation tick).
extern std::atomic<int> gMoveFinalX;
extern std::atomic<int> gMoveFinalY;

// The move animation, called by the game frame move every frame: one step
// of the moving unit per delay interval in game states 8 and 10.
void tickMoveAnimation();
// The worker's wait for the end of a computer move (state 10).
void waitForComputerMove();
// A waiter that runs the whole move at once on the calling thread.
void runComputerMoveAtOnce();

// Set by the main thread, read and cleared by the worker: run the event check.
extern std::atomic<bool> gEventCheckRequested;

// The hand-over of a turn and the human end of turn (main thread).
// `screenHolder`: the player who had the screen, whose view the computer's
// turns may not show to another (coverComputerTurns).
void handOverToAI(cCountry* screenHolder = nullptr);
void handOverToHuman();
void endHumanTurn();
// Whether the turn now passes between two players of one screen: outside a
// PBEM game, with two or more active human countries (the dummy country not
// counted; a player whose country is out of the game and who had the screen
// last counts too), to a human country other than `previous` or the first
// human turn shown since the game started. Such a turn's banner covers the
// screen (showHandOverScreen) before the view switches to the next player.
bool handsOverBetweenPlayers(const cGra& game, const cCountry* previous, const cCountry& next);
// Between players of one screen who are not all of one alliance, the
// computer's turns after `screenHolder`'s are played behind the next
// player's cover, on the map as that player sees it: nothing of one player's
// view shows to another. The next player may close the cover at once and
// watch; his turn then begins with the banner.
void coverComputerTurns(cGra& game, cCountry& screenHolder);
// A question the worker asks one player of a screen shared by several (an
// event of his country, a sea battle of his ships) comes under his own
// cover, over his own view: his cover is raised unless the screen is his
// already (his cover is up, or he watches the computer's turns uncovered);
// true when it was. Then `handScreenOnAfterQuestion` gives the screen to the
// player who comes next, behind his cover on his view (none when the next
// turn is the called player's own).
bool callPlayerToScreen(cGra& game, cCountry& player);
void handScreenOnAfterQuestion(cGra& game, const cCountry& player);
void autosave();
void checkHexOccupancy();
