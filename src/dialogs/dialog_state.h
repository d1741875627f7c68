#pragma once
// The answers the in-game dialogs leave for their openers and the values the
// dialogs keep from one opening to the next. One record, owned by the game's
// presentation (created with the framework's objects); main thread only,
// except the event dialog's answer, which the waiting worker reads after the
// dialog has left the stack.
#include <string>
#include <vector>

class cUnit;

struct sDialogState {
  // The last confirmation: true for yes. Cleared by every new confirmation.
  bool confirmationAnswer = false;
  // The text-entry result: the initial text until OK replaces it.
  std::wstring enteredText;
  // The list pick: the data of the picked rows, in row order.
  std::vector<void*> pickedItems;
  // The developer console's event ID.
  int cheatEventId = 1000;
  // The event dialog: the save-and-exit button was used (after a good save),
  // and the option the player chose (1-based, 0 while none).
  bool eventSaveAndExit = false;
  int eventAnswer = 0;
  // The units manager: the listed types of each tab (bit type mod 20), the
  // auto-centre box, the list (0 on the map, 1 to deploy) and the unit of
  // the selected row.
  unsigned unitFilterLand = 0xFFFFFFFFu;
  unsigned unitFilterAir = 0xFFFFFFFFu;
  unsigned unitFilterNaval = 0xFFFFFFFFu;
  bool unitsAutoCenter = true;
  int unitsListMode = 0;
  cUnit* unitsSelectedUnit = nullptr;
  // The convoys manager: the selected convoy by ID (-1 none; its place in
  // the list is looked up at each use, as the list grows and is reordered),
  // the country it was opened for and the ports picked on the map (0 none).
  int convoySelectedId = -1;
  int convoyCountryId = 0;
  int convoyDepartureNode = 0;
  int convoyDestinationNode = 0;
  // The purchase window: what the country bought in this turn of this game,
  // one name per purchase, in order (cleared when any of the three changes).
  const void* boughtGame = nullptr;
  int boughtCountryId = 0;
  int boughtTurn = -1;
  std::vector<std::wstring> boughtThisTurn;
  // The elections dialog's choice: orientation 0 to 5, 6 for none.
  int chosenOrientation = 6;
};

// The state of the installed game presentation (a fatal error without one).
sDialogState& dialogState();
