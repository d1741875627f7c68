#pragma once
// The game object: one running game from loading to its end. It owns the
// map, the cities, the countries and their computer players, every unit list,
// the fleets, the relations table, the turn state, the managers and the game
// state. One exists at a time, reached through gGra (null between games).
// Both threads read it; the members have no lock of their own.
#include <atomic>
#include <mutex>
#include <condition_variable>
#include <climits>
#include <filesystem>
#include <functional>
#include <list>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "core/gamedate.h"
#include "framework/frame_objects.h"
#include "framework/game_lock.h"
#include "game/game_end.h"
#include "game/temp.h"
#include "game/lost_countries.h"
#include "game/war_notices.h"
#include "rules/consts.h"
#include "world/city_graph.h"
#include "world/country/relations.h"
#include "world/sea_graph.h"
#include "units/sea_battle.h"
#include "units/unit_host.h"
#include "world/world_host.h"

class cMap;
class cCity;
class cCountry;
class cCountryAI;
class cCommander;
class cStrategicMovesManager;
class cEventsManager;
class cEventsRepository;
class cConvoysManager;
class cGameSaver;
class cIniFile;
class cTutorial;
class cFleet;
class cUnit;
class cJednostka;
class cJednostkaLadowa;
class cJednostkaLotnicza;
class cJednostkaMorska;
class cFlyingTextManager;
class cReportsManager;
class cAutoEventsList;
struct sPBEMGameData;
class cAutoEventsSink;

// Game states.
namespace game_state {
constexpr int kBuilt = 0;
constexpr int kLoaded = 1;
constexpr int kPaused = 2;
constexpr int kEndOfTurn = 3;
constexpr int kSeaBattlePhase = 4;
constexpr int kSeaBattleScreen = 5;
constexpr int kHumanInput = 7;
constexpr int kHumanMove = 8;
constexpr int kComputerTurn = 9;
constexpr int kComputerMove = 10;
constexpr int kCameraGlide = 12;
constexpr int kEnding = 15;
}  // namespace game_state

// Load modes of a load request.
namespace load_mode {
constexpr int kNewGame = 0;
constexpr int kTutorial = 1;
constexpr int kQuickComintern = 3;
constexpr int kQuickAxis = 4;
constexpr int kQuickAllies = 5;
constexpr int kSavedGame = 6;
constexpr int kSavedQuickGame = 7;
}  // namespace load_mode

// A player of a PBEM game; the player with ID k is element k - 1.
struct sPBEMPlayer {
  int id = 0;
  std::wstring name;   // at most 99 characters
  std::wstring email;  // at most 99 characters
};

struct sReport;

class cGra;
extern cGra* gGra;

// What loading is asked to read: the scenario or saved-game folder and the
// load mode. Every reader joins its file name to the folder.
struct sLoadRequest {
  std::filesystem::path folder;
  int mode = load_mode::kNewGame;
  // The folder the files are to stand in, when not `folder` (a save read
  // back before it takes its name): its name is checked as the save's.
  std::filesystem::path namedAs = {};
};

// The scripted events as the game object sees them. The events library, above
// the game, implements this; the game owns the one it is given and destroys
// it (with the events manager and the auto events repository) at its end.
class cGameEventsOwner {
 public:
  virtual ~cGameEventsOwner() = default;
  virtual void checkEvents(cGra& game) = 0;
  // Shows the news the computer players queued during their turns (their
  // declarations of war) and empties the queue.
  virtual void showQueuedMessages(cGra& /*game*/) {}
  virtual bool fireEvent(cGra& game, int eventId) = 0;
  // Loading and saving (the events come from the scenario named by the
  // game's Info.ini; the auto events repository from the loaded folder).
  virtual void loadScenarioEvents(cGra& /*game*/, const std::wstring& /*scenarioName*/) {}
  virtual void registerAutoEvents(cGra& /*game*/) {}
  virtual void loadAutoEvents(cGra& /*game*/, const std::filesystem::path& /*folder*/) {}
  // The bytes of "auto_events.csv"; empty when there is no repository.
  virtual std::string autoEventsFileText() const { return {}; }
  // How many events have fired since the game object was made.
  virtual int firedCount() const { return 0; }
};

class cGra : public cUnitHost, public vsk::GameHooks {
 public:
  static constexpr int kEventFlagCount = 60000;
  static constexpr int kMaxPbemPlayers = 8;

  // An empty game: no map, no countries, no units; date impulse 1 of
  // September 1939, state 0. Becomes the current game (gGra). The loader
  // fills it; tests and tools use it as it is.
  explicit cGra(int loadMode = load_mode::kNewGame);
  // The loading constructor: reads every file of the request's folder in
  // order (Info.ini first). Missing required files and damaged records are
  // fatal data errors. The post-load steps are afterLoad's.
  explicit cGra(const sLoadRequest& request);
  ~cGra() override;
  cGra(const cGra&) = delete;
  cGra& operator=(const cGra&) = delete;

  // --- state and phase ------------------------------------------------------
  int getGameState() const { return gameState_.load(); }
  // What the frame loop asks of the running game.
  int gameState() const override { return getGameState(); }
  int gameMode() const override { return loadMode; }
  bool hasCurrentCountry() const override { return temp.currentCountry != nullptr; }
  // turn, date and the current country (id, human flag, name), the map's
  // view and the hexes on it that show something (framework/ui_dump.h).
  void describeGame(vsk::UiDump& dump) const override;
  void describeMapView(vsk::UiDump& dump) const;
  std::atomic<bool>* pauseRequest() override { return &temp.pauseRequested; }
  bool pauseMayOpen() const override { return temp.pauseMayOpen(getGameState()); }
  void releaseFlyingTextTextures() override;
  // Stores the state and logs "---- Game state = %i".
  void setGameState(int state);
  // A direct write of the state that logs the same line (loader, pause,
  // resume, end of impulse, destructor).
  void writeGameStateLogged(int state) { setGameState(state); }
  // A silent write (the animation tick lowering 8 to 7 and 10 to 9).
  void writeGameStateSilently(int state) {
    gameState_.store(state);
    noteStateChange();
  }
  // Waits until the state is no longer `state`, at most `ms` milliseconds:
  // every change of the state wakes the wait.
  void waitWhileState(int state, int ms);
  void pauseGame();
  // Back to the player's input (state 7), or to the worker (state 9) when
  // it held for the pause at the end of an impulse.
  void resumeGame();
  // Whether the main thread may change the game now: a human country's turn
  // (states 7 and 8), while the worker is idle. Every key, button and dialog
  // of the main thread that ends a turn, saves, moves, attacks, buys or
  // changes a setting the game reads asks here; what only moves the view or
  // changes how the map is drawn acts in every state (game_keys.cpp).
  bool humanTurnInHand() const;
  // The pause asked for while the computer plays: it opens at the next
  // human turn (with no human country at the end of the impulse), and the
  // status line says it is pending (cTemp::pauseRequested).
  void requestPauseAfterComputerTurn();
  // The per-frame drawing hook; the frame render calls it unless the state
  // is 0, 1 or 5.
  void render(float elapsedSeconds) override;
  void createPanels();
  void showUnitsReadyIndicator(bool show);
  vsk::TutorialHooks* getTutorial() const { return tutorial_; }
  vsk::TutorialHooks* tutorial() override { return tutorial_; }
  void selectMusicForHumanCountry();

  // --- the map on the screen (gra_view.cpp) ------------------------------------
  // Fills the hex drawers' and the sea nodes' inputs of this frame.
  void prepareMapDrawing();
  void scrollMap(float dx, float dy) override;
  // Takes the pending centring, view and minimap requests and the right
  // button's drag, then steps the view.
  void updateMap(float elapsedSeconds) override;
  // Every frame: the next step of a move in progress (game states 8 and 10),
  // so a move ends in the window as it does on its own.
  void tickMoveAnimation() override;
  double nextChangeIn() const override;
  float mapZoom() const override;
  void onMapMouse(bool click, bool right, bool middle, bool side1, bool side2, int wheel, int x, int y) override;
  void onKey(unsigned key, bool down, bool alt) override;
  int arrowKeys() const override { return arrowKeysHeld; }
  // The current country keeps the map's view as its saved view; a country
  // with a saved view gets it back (a glide) when its turn comes again.
  void storeViewOfCurrentCountry();
  bool restoreSavedView(const cCountry& country);

  // --- owned parts ----------------------------------------------------------
  cMap* getMap() override { return map; }
  const cMap* getMap() const { return map; }
  // Takes ownership of the map (loader, tests); deletes the previous one.
  void setMap(cMap* newMap);
  std::vector<cCountry*>& getCountries() override { return countries; }
  const std::vector<cCountry*>& getCountries() const { return countries; }
  cCountry* getCountry(int id) const override;  // null outside 1..count
  cRelations& getRelations() override { return relations; }
  cConsts& getRules() { return rules; }
  const cConsts* getGlobalRules() const override { return &rules; }
  bool isPbemGame() const override { return pbemGame; }
  int getCurrentCountryId() const override;
  const std::list<cFleet*>* getFleets() const override { return &fleets.items(); }
  bool isFogOfWarOn() const override;
  const std::list<cJednostkaLadowa*>* getLandUnits() override { return &landUnits.items(); }
  const std::list<cJednostkaLadowa*>* getLandUnitsOnCargoShips() override { return &landUnitsOnCargoShips.items(); }
  const std::list<cJednostkaLadowa*>* getLandUnitsOnAmphibiousShips() override { return &landUnitsOnAmphibiousShips.items(); }
  const std::list<cJednostkaLotnicza*>* getAirUnits() override { return &airUnits.items(); }
  const std::list<cJednostkaMorska*>* getNavalUnits() override { return &navalUnits.items(); }
  void removeFromAirUnits(cJednostkaLotnicza* unit) override { airUnits.remove(unit); }
  std::vector<cCity*>* getCities() override { return &cities; }
  std::vector<cJednostka*>* getReservePool() override { return &reservePool; }
  std::vector<cJednostkaMorska*>* getNavalReservePool() override { return &navalReservePool; }
  std::vector<sUndoHex>* getCaptureRecord() override { return &temp.undo.hexes; }
  const std::list<std::vector<cCity*>>* getCityGroups() const override { return &temp.cityGroups; }
  const std::vector<cCity*>* getNearestCityGrid() const override { return &temp.nearestCity; }
  cGameDate& getDate() { return date; }
  // The date the game shows its player: in the first turn the scenario's
  // start day in the date's month and year, from the second turn on the day
  // of the current impulse.
  struct sShownDate {
    int day, month, year;
  };
  sShownDate shownDate() const;
  // Why a day read from a save cannot be one the game wrote there (its
  // notices and lost countries are dated shownDate()): "no such day" for a
  // day no calendar has, "a day outside the game's turns" for one after the
  // game's month or before its first turn; null for a day it could have
  // written.
  const char* savedDayFault(int day, int month, int year) const;
  // The same for a report stamped in a turn with that impulse's day, month
  // and year; and the date's text as every screen shows it.
  sShownDate shownDateOf(int turn, int day, int month, int year) const;
  std::wstring shownDateText(int turn, int day, int month, int year) const;
  cCityGraph* getCityGraph() override { return &cityGraph; }
  cSeaGraph* getSeaGraph() override { return &seaGraph; }
  // Ends the current map action: no selected unit, nothing selected, no
  // attack plan, map-action mode 0.
  void cancelMapAction() override;
  cTemp& getTemp() { return temp; }
  cFlyingTextManager& getFlyingTexts() const { return *flyingTexts; }
  cReportsManager& getReports() const { return *reports; }
  cConvoysManager& getConvoys() const { return *convoys; }
  cStrategicMovesManager* getStrategicMoves() override { return strategicMoves; }
  cConvoysManager* getConvoysManager() override { return convoys; }
  void addTurnReport(int kind, int countryId, const std::wstring& text, int column, int row) override;
  void addFlyingText(std::wstring_view appearance, std::wstring_view text, const cUnit* unit, int column, int row,
                     float delayMs) override;
  void waitForFlyingTexts(bool onlyIfAdded) override;
  int getTurnCounter() const override { return turnCounter; }
  // What the units ask of the game (units/unit_host.h).
  cCountry* getCurrentCountry() const override { return temp.currentCountry; }
  cCountry* getLastHumanCountry() const override { return temp.lastHumanCountry; }
  cCity* getNearestCityAt(int column, int row) const override;
  int takeNextFleetId() override { return takeNextId(fleetIdCounter); }
  int takeNextLandUnitId() override { return takeNextId(landUnitIdCounter); }
  int takeNextAirUnitId() override { return takeNextId(airUnitIdCounter); }
  int takeNextNavalUnitId() override { return takeNextId(navalUnitIdCounter); }
  int takeNextConvoyId() override { return takeNextId(convoyIdCounter); }
  // The units of the kind (eUnitKind) the game holds, as its save writes
  // them into the kind's file: on the map, aboard ships and in the reserve.
  int unitsHeld(int kind) const;
  bool roomForUnit(int kind) const override;
  cCountry* getViewedHumanCountry() override { return temp.getViewedHumanCountry(countries); }
  bool callPlayerToScreen(int countryId) override;
  void handScreenOnAfterQuestion(int countryId) override;
  bool isSeaBattleScreenUp() const override { return getGameState() == game_state::kSeaBattleScreen; }
  void deselectUnit() override;
  void removeLandUnit(cJednostkaLadowa* unit) override { landUnits.remove(unit); }
  void addFleet(cFleet* fleet) override { fleets.push_back(fleet); }
  void addCarriedUnit(cJednostkaLadowa* unit, int shipType) override;
  void landCarriedUnit(cJednostkaLadowa* unit) override;
  void addLandUnit(cJednostkaLadowa* unit) override { landUnits.push_back(unit); }
  void addAirUnit(cJednostkaLotnicza* unit) override { airUnits.push_back(unit); }
  void removeFleet(cFleet* fleet) override { fleets.remove(fleet); }
  void keepReport(sReport& report) override;
  const std::vector<sReport>* getKeptReports() const override;
  void drawFlyingTextsOf(const cUnit& unit, float x, float y) const override;
  void clearUndo() override { temp.clearUndo(); }
  void keepPbemSeaBattle(const sSeaBattleReport& battle) override { pbemSeaBattles.push_back(battle); }
  void goOnToEndOfTurn() override { setGameState(game_state::kEndOfTurn); }
  void discoverHexesInRange(int x, int y, int range, int value) override;
  bool isShowingComputerActions() const override { return temp.showActions; }
  bool isTechChangeDisabled() const override { return techChangeDisabled; }
  bool isLevelDisabled() const override { return levelDisabled; }
  int getLargeUnitsSize() const override { return largeUnitsSize; }
  int getSmallUnitsSize() const override { return smallUnitsSize; }
  int getParadropInterval() const override { return paradropInterval(); }
  int getMaximumSupplyOf(int countryId) const override { return maximumSupplyOf(countryId); }

  // --- lookups (null or false when nothing matches) -------------------------
  // Alliance 1 Allies, 2 Axis, 3 Comintern (4..6 mean the same).
  cCountry* getAllianceLeader(int alliance) const override;
  bool hasHumanCountry() const;
  bool hasActiveCountryOfPlayer(int pbemPlayerId) const;
  bool countryHasReadyUnits(int countryId) const;
  cCommander* findCommanderById(int id) const override;
  cJednostkaMorska* findNavalUnitById(int id) const override;
  cFleet* findTransportFleet(int seaNodeId, int countryId) const;
  bool isLandUnitIdUsed(int id) const;
  bool isAirUnitIdUsed(int id) const;
  void clearCityMarks() override;
  // The PBEM player with that ID, or null.
  const sPBEMPlayer* findPbemPlayer(int id) const;
  // The PBEM data's players become the game's (their names in UTF-8).
  void sharePbemPlayers(sPBEMGameData& data) const;

  // Stamps the game date and the turn counter into a report.
  void stampReport(sReport& report) const;

  // --- tallies ---------------------------------------------------------------
  int countAllianceVictoryPoints(int alliance) const;
  int countCountryVictoryPoints(int countryId) const;
  int computeCountryScore(int countryId) const;
  // The scores of the countries with these IDs, in their order.
  std::vector<int> computeCountryScores(const std::vector<int>& countryIds) const;

  // --- units ----------------------------------------------------------------
  // Called by every unit's destructor: drops the references that the turn
  // state, the flying texts, the countries' visible-unit maps and its hex
  // keep to it.
  void forgetUnit(const cUnit* unit) override;
  // The sea graph's nodes stop showing a ship that leaves the game.
  void forgetShip(const cJednostkaMorska* ship) override;
  // True while the destructor deletes the game's parts.
  bool isDestroying() const override { return destroying_; }
  // Takes a unit out of every game container and off its hex (the unit's
  // removal operations call it before deleting the unit).
  void detachUnit(cUnit* unit) override;
  // Takes a land or air unit off the map into the reserve pool.
  void moveToReservePool(cJednostka* unit) override;
  // --- scripted events -------------------------------------------------------
  // The event check: fires every event that is due (nothing without events).
  void checkEvents();
  // The event check of the dummy country's turn, after every country has
  // fought the impulse: the effectiveness events gave for this impulse's
  // fighting ends here, and what this check and the end of the impulse's
  // give holds through the next impulse's fighting.
  void checkEventsOfDummyTurn();
  // Fires the first event with that ID as the event check fires a found
  // event (dialog or computer choice), without its date and condition tests
  // (the developer console). False when no event has that ID.
  bool fireEvent(int eventId);

  // --- the game's own files (info_ini_file.cpp, *_game_files.cpp, *_file.cpp) --
  // Info.ini: date, turn, scenario name, colours, disabled features, PBEM
  // players, version, calendar day and unit sizes. A missing file leaves
  // every default. `namedAs`, when given, is the folder the files are to
  // stand in, whose name is checked in place of the folder's (a save read
  // back before it takes its name).
  void loadInfoIni(const std::filesystem::path& folder) { loadInfoIni(folder, folder); }
  void loadInfoIni(const std::filesystem::path& folder, const std::filesystem::path& namedAs);
  // A saved game's "Save/GameOver" and "Save/GameResult": absent, the game
  // goes on; a reason no game ends by ends the load; an unknown result is
  // worked out again with a warning.
  void loadGameOver(cIniFile& ini);
  // A saved game's folder name, and a PBEM game's name against the folder it
  // was loaded from (sets pbemSaveFolder); a refused name ends the load.
  void checkSavedGameName(const std::filesystem::path& folder);
  // Brings the impulse read from Info.ini under its month's impulse count
  // (once the rules are read).
  void clampDateToRules();
  int loadedImpulse = 1;
  // "fow.dat"; false (logged, nothing applied) when missing, empty or damaged.
  bool ZaladujFOW(const std::filesystem::path& folder);
  void loadPlayerDefinedPlaces(const std::filesystem::path& folder);
  // "flags.txt" is required: a missing file is fatal.
  void loadFlags(const std::filesystem::path& folder);
  void loadTemporaryVisible(const std::filesystem::path& folder);
  void loadAirshipAttacks(const std::filesystem::path& folder);
  // Both city tables of a saved game; missing files are fatal.
  void loadCitiesSupplyInfo(const std::filesystem::path& folder);
  // "ai_data.csv": a missing file and a content error are fatal.
  void loadAIData(const std::filesystem::path& folder);

  // --- loading (loader.cpp) ---------------------------------------------------
  // The post-load steps, in order.
  void afterLoad(const sLoadRequest& request);
  // The completion of a new game (end of impulse 0 and the auto events) or of
  // a saved game (city tables, topography, reports, auto events).
  void completeNewGame();
  void completeSavedGame(const sLoadRequest& request);
  // Quick-game modes make the active non-dummy countries of their alliance
  // human.
  void setupQuickGameControllers();
  // The start of the game on the map (main thread): through the scenario
  // settings (startGame) or at once (startGameDirectly).
  void startGame();
  void startGameDirectly();
  // The player's combat-result delay, set to 0 for the tutorial and given back
  // when the game ends (-1: not changed).
  float savedHumanCombatDelay = -1.0f;
  // The scenario folder the rules, sea edges and events come from.
  std::filesystem::path scenarioFolder() const;

  // --- the game's invariants (game_invariants.cpp) ----------------------------
  // The world's rules, then every unit, fleet and convoy reference: units of
  // existing countries and known types, commanders of the game, placed
  // units linked from their hexes, carried units aboard the ships that name
  // them, ships in fleets of the game, convoys between cities of the game.
  // Appends one line per broken rule; true when nothing is broken.
  bool checkInvariants(std::vector<std::wstring>& problems) const;
  // The check at a stage of the load: every broken rule is logged and the
  // load ends with a fatal data error naming the first.
  void enforceInvariants(const char* stage) const;

  // --- after loading (post_load.cpp) ------------------------------------------
  // Logs every land hex whose controller, owner or original owner is no
  // country, then shows one message box; the game goes on.
  void validateHexOwners();
  // A city on a sea hex or on a hex without a controller is a data error.
  void checkCityHexes();
  // Kills the units whose strength value is 0 or less, with a warning line.
  void killUnitsWithoutStrength(const std::list<cJednostkaLadowa*>& list);
  void killUnitsWithoutStrength(const std::list<cJednostkaLotnicza*>& list);
  // Puts the loaded units into their hexes; a unit with a -1 coordinate goes
  // to the reserve (its commander to state 1) unless a ship carries it. A hex
  // held twice ends the process after the whole list.
  void placeLoadedLandUnits();
  void placeLoadedAirUnits();
  void moveReserveLandAirUnitsToPool();
  void moveReserveNavalUnitsToPool();
  // Land units with a transporter ID go aboard that ship; one naming a ship
  // that cannot carry it is a fatal data error, naming the unit's line.
  void boardCarriedLandUnits();
  // The line of land_units.csv of each unit loadLandUnits read, in list
  // order, until boardCarriedLandUnits has named them.
  std::vector<int> loadedLandUnitLines;
  // Ships join their fleets; a ship without one is a fatal data error.
  void checkFleetMembership();
  // The five ID counters: the highest ID in use plus 1, or 1; at least the
  // next ID the saved game carried.
  void computeNextIds();
  // The fleet at the node with the most battleships and cruisers of the
  // country that have not bombarded (lower ID on ties); those ships become
  // selected. Null (and no mark changed) when there is none.
  cFleet* findFleetWithMostShipsOfTypes(int countryId, int seaNodeId);

  // The global rule "Paratroopers/NumberOfTurnsBetweenParadrop".
  int paradropInterval() const;
  // The country's rule "SupplyLevels/MaximumSupply".
  int maximumSupplyOf(int countryId) const;
  // The fog-of-war range in force (0: no fog of war).
  int getFogOfWarRange() const override;

  // --- unit files (a folder; the reader joins the file name) ------------------
  // Each reader empties the target list first; a file that cannot be opened
  // and a damaged row are fatal data errors naming the file and line.
  void loadLandUnits(const std::filesystem::path& folder, vsk::GameList<cJednostkaLadowa*>& target);
  void loadAirUnits(const std::filesystem::path& folder, vsk::GameList<cJednostkaLotnicza*>& target);
  void loadNavalUnits(const std::filesystem::path& folder, vsk::GameList<cJednostkaMorska*>& target);
  // Sets the countries' unit-type names and keeps the file's bytes.
  void loadUnitNames(const std::filesystem::path& folder);

  // --- game-wide unit operations ----------------------------------------------
  // Each kills the first matching unit and answers whether there was one.
  bool killOneLandUnitOfCountry(int countryId) override;
  bool killOneCarriedUnitOfCountry(int countryId) override;   // on a cargo ship: the ship dies
  bool killOneCarriedUnitOfCountry2(int countryId) override;  // on an amphibious ship
  bool killOneAirUnitOfCountry(int countryId) override;
  bool killOneNavalUnitOfCountry(int countryId) override;
  void removeQueuedLandAirUnitsOfCountry(int countryId) override;
  void removeQueuedNavalUnitsOfCountry(int countryId) override;
  void removeConvoysOfCountry(int countryId) override;
  // Turn-order group 1 Axis, 2 Allies, 3 Comintern, 4 neutral.
  void changeEventEffectivenessInTerritory(int originalOwnerId, int turnOrderGroup, int delta);
  void changeEventEffectivenessInArea(int x1, int y1, int x2, int y2, int turnOrderGroup, int delta);
  // The ships at a sea node that join an action, each with its country's
  // chance; the list is emptied first; the answer is their power ratings.
  float collectAlliedShipsAtNode(int countryId, int seaNodeId, std::list<cJednostkaMorska*>& out, int& transportCount);
  float collectEnemyShipsAtNode(int countryId, int seaNodeId, std::list<cJednostkaMorska*>& out);
  void detachCommandersOfCountry(int countryId) override;
  void markCitiesOfOriginalOwner(int countryId) override;
  // Enters for each automatic event its option with the greatest chanceAI.
  void registerAutoEvents(const cAutoEventsList& events, cAutoEventsSink& repository);

  // --- end of impulse ---------------------------------------------------------
  // The whole end of an impulse. `normal` false is the short form run once
  // when a new game is built: no economy, events, game-over test, countdowns,
  // convoy results or sea battles.
  void endOfImpulse(bool normal);
  // Every unit and fleet made ready for the next impulse: action points,
  // commanders in range, effects, spotting (through actions::refreshUnits).
  void refreshUnitsForNextImpulse();
  // Whether the date stands on the first impulse of its month (research and
  // war-economy growth).
  bool isFirstImpulseOfMonth() const;
  // The country jobs and the game-over tests of the end of impulse.
  void checkSurrenders();
  void checkSieges();
  void calculateProduction();
  void calculateUpkeep();
  void calculateResearch();
  void checkGameOver();
  void checkGameOverPBEM();
  // The game-over box's text from the reason and the result kept: the
  // reason, the result, the alliances' and the countries' scores.
  std::wstring gameOverMessage() const;
  // Marks the convoy results of the impulse just ended for the players
  // whose convoys sailed: each reads his at the start of his next turn.
  void showConvoyResults();

  // --- the start of a human turn (turn_start_news.cpp) ------------------------
  // A war that began involving a human country is noted for it, unless it
  // came of that country's own action in its own turn.
  void noteWarBegun(int a, int b) override;
  // What happened to the country since its last turn, in boxes over the
  // turn's banner (under the cover of a hand-over between players): the wars
  // it was drawn into and its convoys' results. Each is told once.
  void tellTurnStartNews(const cCountry& country);
  cWarNotices warNotices;
  // A human country that left the game is noted for its player; with no
  // taker named, the country holding most of its cities took it.
  void noteCountryLeft(int country, int taker) override;
  // Whether the country's place in the turn order is kept for its player to
  // be told there that it is lost (a game of one screen; a PBEM player reads
  // it at the start of his next turn).
  bool lostCountryToldAtItsPlace(const cCountry& country) const;
  // Tells the player that his country is lost, who took it and when, and
  // how the game goes on: between players of one screen under the hand-over
  // cover. Waits on the worker until he has read it. False when nothing
  // waited to be told.
  bool tellLostCountry(cCountry& country);
  // The country fell while its own player is called to the screen (the
  // cover of a hand-over waits for him or holds for his turn): he is told
  // now, under that cover, and not at its place. False otherwise.
  bool tellLostCountryUnderItsCover(cCountry& country);
  // Every lost country not told yet, before the game-over box.
  void tellLostCountriesBeforeTheEnd();
  // A PBEM player's lost countries, over the banner of his next turn.
  void tellLostCountriesOfPlayer(int pbemPlayerId);
  cLostCountries lostCountries;
  // The countries whose convoy results of the impulse just ended wait to be
  // shown at their next turn (not saved: the reports keep the convoys).
  std::vector<int> convoyResultsDue;
  // Among the active members of the alliance of a leader code 4..6 with a
  // political strength of 0 or more, the strongest; ties to the later one.
  cCountry* chooseNewAllianceLeader(int leaderCode);

  // --- the player's hand on the map ---------------------------------------------
  // A left click on the hex (column, row) of the map in game state 7: the
  // selection and the action of the map-action mode (game/input/map_click.cpp).
  void onMapClick(int column, int row);
  // What a click on one of the current country's units starts, its hex
  // selected already: a land unit marks where it moves (mode 4), a fighter
  // its air-fight targets (mode 9), a bomber its strike targets (mode 8),
  // and an air unit its range; a ship leaves the mode as it is.
  void enterOwnUnitMode(cUnit& unit);
  // A key of the game (virtual-key code) going down or up (game/input/game_keys.cpp).
  void onKey(int virtualKey, bool down);
  // The control whose click a key stands for (0 for none), and what the key
  // does once let through.
  int controlOfKey(int virtualKey) const;
  void actOnKey(int virtualKey);
  // A GUI event of the info panel (0x101: a button clicked) on the control.
  void onInfoPanelEvent(int eventCode, int controlId);
  // The same event as the info and minimap panels' GUI callback delivers it.
  void onInfoPanelEvent(int eventCode, int controlId, void*) override { onInfoPanelEvent(eventCode, controlId); }
  // Selects the next (or previous) own land or air unit with action points
  // left after the selected one, wrapping around; never the start itself.
  void selectNextUnit(bool backwards);
  // Reinforces the selected unit with as many strength points as the
  // country can pay, its supply allows and its territory permits.
  void reinforceSelectedUnit();
  // Held keys: Ctrl, and the arrow keys 37..40 as bits (key - 37).
  bool ctrlHeld = false;
  int arrowKeysHeld = 0;
  // F9: the coastal-hex marks of the map drawing.
  bool showCoastalMarks = false;

  // --- fleets (fleet_files.cpp) ---------------------------------------------
  // Reads "fleets.csv" through the path pattern (one "%s" for the file name)
  // into the list, replacing its fleets. A missing file or a fleet of a
  // country that does not exist is a fatal data error.
  void loadFleets(const std::wstring& pathFormat, vsk::GameList<cFleet*>& target);
  // Once the sea graph is read: a fleet at a node that is neither -1 nor a
  // node of the graph is a fatal data error, naming the fleet's line.
  void checkFleetNodes();
  // The line of fleets.csv of each fleet loadFleets read, in list order,
  // until checkFleetNodes has named them.
  std::vector<int> loadedFleetLines;

  // --- members, in order ----------------------------------------------------
  // Owned parts whose classes come with later code (computer players,
  // strategic moves, tutorial, events, auto events) stay null until then.
  cMap* map = nullptr;
  std::vector<cCity*> cities;
  vsk::GameList<cJednostkaLadowa*> landUnits{"the land unit list"};
  vsk::GameList<cJednostkaLadowa*> landUnitsOnCargoShips{"the list of land units on cargo ships"};
  vsk::GameList<cJednostkaLadowa*> landUnitsOnAmphibiousShips{"the list of land units on amphibious ships"};
  vsk::GameList<cJednostkaLotnicza*> airUnits{"the air unit list"};
  vsk::GameList<cJednostkaMorska*> navalUnits{"the naval unit list"};
  // Puts a ship on the map's list in the order of IDs, the order a loaded
  // game's list has: a ship deployed, bought or made during play stands
  // where it stands after a save and a load.
  void addNavalUnit(cJednostkaMorska* ship) override;
  std::vector<cJednostka*> reservePool;  // land and air; the kind tells them apart
  std::vector<cJednostkaMorska*> navalReservePool;
  vsk::GameList<cFleet*> fleets{"the fleet list"};
  std::vector<cCountry*> countries;
  std::vector<cCountryAI*> countryAIs;
  cGameDate date;  // impulse 1 of September 1939
  cRelations relations;
  cTemp temp;
  cStrategicMovesManager* strategicMoves = nullptr;
  cCityGraph cityGraph;
  cSeaGraph seaGraph;
  std::vector<cCommander*> commanders;
  int lastMonthProcessed = -666;
  std::list<sSeaBattleReport> pbemSeaBattles;
  // The tutorial of a tutorial game (made by the menus when it starts); the
  // game destroys it.
  vsk::TutorialHooks* tutorial_ = nullptr;
  std::string unitNames;  // the unit-names file as read
  std::wstring gameFolder;
  std::wstring scenarioPathFormat;
  int loadMode = load_mode::kNewGame;
  bool purchaseDisabled = false;
  bool levelDisabled = false;
  bool techChangeDisabled = false;
  bool researchDisabled = false;
  int turnCounter = 0;
  int turnsLeft = 0;
  bool gameOver = false;
  // How the game ended, the text keys of its reason and result (empty while
  // it goes on); a save keeps them ("Save/GameOver", "Save/GameResult"), so
  // a finished game loads finished.
  std::string gameOverReason;
  std::string gameOverResult;
  // A finished game loaded from a save shows its game-over box once, when
  // the start hands the game over.
  bool gameOverBoxDue = false;
  cEventsManager* events = nullptr;
  std::vector<int> eventFlags;  // kEventFlagCount entries
  std::wstring scenarioName;
  // The line of Info.ini that named it (0 when none did), for the message
  // that refuses a name of no scenario folder.
  int scenarioNameLine = 0;
  int smallUnitsSize = 0;
  int largeUnitsSize = 0;
  bool pbemGame = false;
  // The turn went to the other PBEM player at this machine's end of turn:
  // the game stays in state 3 and the player can only leave it.
  bool pbemTurnHandedOver = false;
  bool pbemEventsByAI = false;
  std::vector<sPBEMPlayer> pbemPlayers;
  std::wstring pbemGameName;
  // The folder a PBEM game was loaded from, into which the end of its turns
  // saves; empty for a new PBEM game or one resumed from a named save, whose
  // turns go to "PBEM Saves" under the game's name.
  std::filesystem::path pbemSaveFolder;
  float gameVersion = 0;
  int airSuperiorityColors[6] = {};
  int calendarDay = 1;
  cFlyingTextManager* flyingTexts = nullptr;
  cReportsManager* reports = nullptr;
  cEventsRepository* autoEvents = nullptr;
  std::unique_ptr<cGameEventsOwner> eventsOwner;  // owns events and autoEvents
  cConsts rules;
  // The next ID of each kind: what the next convoy, fleet, ship, land or air
  // unit made gets (takeNextId), whether the game was played on from its
  // start or loaded (computeNextIds: the highest ID in use plus 1).
  int convoyIdCounter = 1;
  int fleetIdCounter = 1;
  int navalUnitIdCounter = 1;
  int landUnitIdCounter = 1;
  int airUnitIdCounter = 1;
  // The counter's ID (one of the five counters above), the counter moving
  // on to the next. IDs stay within 1..unit_limits::kMaxId, what a saved
  // game's readers take: once the counter has passed the last, each new
  // thing of the kind gets the lowest ID no other of its kind holds, from
  // the one after the last given so (`reusedIdCursors_`).
  int takeNextId(int& counter);
  // Calls `see` with every ID in use of the counter's kind.
  void forEachIdInUse(const int& counter, const std::function<void(int)>& see) const;
  // The next IDs a saved game's Info.ini carries (0: none), for
  // computeNextIds.
  struct sSavedNextIds {
    int fleet = 0, naval = 0, land = 0, air = 0, convoy = 0;
  };
  sSavedNextIds savedNextIds;
  // Past the last ID, where the search for a free one of each counter's kind
  // starts next (by the counters' order above).
  int reusedIdCursors_[5] = {1, 1, 1, 1, 1};
  cConvoysManager* convoys = nullptr;
  cGameSaver* saver = nullptr;

  // What a PBEM game's end records for the PBEM game data: the local
  // player, the last turn tested, the end and the result.
  struct sPBEMOutcome {
    int localPlayerId = 0;
    int lastTurn = 0;
    bool finished = false;
    float result[2] = {};
    std::wstring otherPlayerName;
  };
  sPBEMOutcome pbemOutcome;

 private:
  // The result (its text key), the alliance scores and at most 20 country
  // scores of the game-over message.
  void appendResultAndScores(std::wstring& message, const char* result) const;
  // The reason's text: the human countries out of the war named where no
  // human country is left in it.
  std::wstring gameOverReasonText() const;

  std::atomic<int> gameState_{game_state::kBuilt};
  std::mutex stateMutex_;
  std::condition_variable stateChanged_;
  void noteStateChange();
  bool destroying_ = false;
};

// The text key of the game's result from the Allies', Axis' and Comintern's
// victory points.
const char* gameResultKey(int allies, int axis, int comintern);

// The text key of the game's end when no human country is left in the war.
inline constexpr const char* kGameOverNoHumanCountry = game_end::key(game_end::kNoHumanCountry);


// Whether a quick game of the mode has an active country of its alliance in
// the folder's countries.csv.
bool scenarioHasPlayableCountries(const sLoadRequest& request, int mode);

// Loads the game of the request and starts it (modes 1, 3, 4, 5, 7) or opens
// the scenario settings (modes 0, 6). `installEvents` gives the game its
// scripted events (the events library's installEvents); null: none. The game
// stays the current one (gGra) and belongs to the caller. Returns 0.
int loadGameThreadProc(const sLoadRequest& request, void (*installEvents)(cGra&) = nullptr);
// The same without the start: the game built, post-loaded and completed in
// state 1 (tools and tests).
cGra* loadGame(const sLoadRequest& request, void (*installEvents)(cGra&) = nullptr);
// Connects the map view to the running game (its state, the short right
// click, the moving unit) and the framework's centring and minimap requests
// to the view.
void installMapViewHooks();

// The element at index, the last element past the end, 0 for an empty vector.
int clampedElement(const std::vector<int>& values, int index);

// Hides (true) or shows (false) the unit and hex panels; the diplomacy and
// attack panels end hidden either way.
void hideSidePanels(bool hide);
