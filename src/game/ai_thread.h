#pragma once
// The worker side of the turn sequence: the computer countries' turns, the
// end of every impulse and the hand-over back to a human player, run by one
// worker thread per game.
#include <string>
#include <string_view>

class cGra;
class cCountry;
class cCountryAI;

// The computer players as the game sees them. The computer-opponent library,
// above the game, fills the table (installComputerPlayers); the game makes
// one player per country through it, plays turns through it and deletes the
// players at its end. Without the table no player is made and a computer
// turn ends at once (the game's own tests run that way).
struct sComputerPlayerHooks {
  cCountryAI* (*create)(cGra& game, cCountry* country) = nullptr;
  void (*playTurn)(cGra& game, cCountryAI& player) = nullptr;
  void (*destroy)(cCountryAI* player) = nullptr;
  // What the players keep between turns, as the text of "ai_memory.csv" of
  // the save set, and its reader (which logs and skips bad records).
  std::string (*memoryText)(const cGra& game) = nullptr;
  void (*readMemory)(cGra& game, std::string_view bytes, std::wstring_view fileName) = nullptr;
};
sComputerPlayerHooks& computerPlayerHooks();

// How runComputerTurns drives the game.
struct sComputerTurnsOptions {
  // Every country is played by its computer player, human-controlled or not
  // (the headless driver); the human flags stay as they are.
  bool playHumanCountries = false;
  // Return after the next end of impulse.
  bool stopAtImpulseEnd = false;
};

// Gives every country without one its computer player, in country order
// (the loader's job; the driver and the tools call it too). The vector
// always gets one element per country; without the hooks they stay null.
void createCountryAIs(cGra& game);

// The worker's loop in game state 9 as one call: plays the current country
// (or logs the dummy country's line), marks it finished and takes the next;
// when none is left ends the impulse (state 3, endOfImpulse(true), state 9)
// and begins the next one. Returns at a human-controlled country (after the
// hand-over: state 7) or when the game is over, or as the options say; at
// once, without a hand-over, on the worker's stop request. A pause asked for
// meanwhile (cTemp::pauseRequested) is the main thread's to open, at the
// first frame after the hand-over; in a game without a human country the
// loop holds for it at the end of the impulse (cTemp::pauseHoldsWorker)
// until the game is resumed.
void runComputerTurns(cGra& game, const sComputerTurnsOptions& options = {});

// Starts and stops the worker thread of the running game (gGra). The thread
// idles while the state is not 9, running the event check when it is
// requested, and runs runComputerTurns in state 9. stopAIThread raises the
// worker's stop request (core/stop_request.h), which ends every wait of the
// worker and the turn in progress between two steps, and joins it; 1 when
// that took over 5000 ms (logged), else 0 (also with no thread running).
void startAIThread();
int stopAIThread();
