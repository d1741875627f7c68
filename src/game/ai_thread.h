#pragma once
// The worker side of the turn sequence: the computer countries' turns, the
// end of every impulse and the hand-over back to a human player, run by one
// worker thread per game.
class cGra;

// How runComputerTurns drives the game.
struct sComputerTurnsOptions {
  // Every country is played by its computer player, human-controlled or not
  // (the headless driver); the human flags stay as they are.
  bool playHumanCountries = false;
  // Return after the next end of impulse.
  bool stopAtImpulseEnd = false;
};

// Gives every country without one its computer player, in country order
// (the loader's job; the driver and the tools call it too).
void createCountryAIs(cGra& game);

// The worker's loop in game state 9 as one call: plays the current country
// (or logs the dummy country's line), marks it finished and takes the next;
// when none is left ends the impulse (state 3, endOfImpulse(true), state 9)
// and begins the next one. Returns at a human-controlled country (after the
// hand-over: state 7) or when the game is over, or as the options say.
void runComputerTurns(cGra& game, const sComputerTurnsOptions& options = {});

// Starts and stops the worker thread of the running game (gGra). The thread
// idles while the state is not 9, running the event check when it is
// requested, and runs runComputerTurns in state 9. stopAIThread waits for a
// turn in progress to end; true when a thread was running.
void startAIThread();
bool stopAIThread();
