#pragma once
// What the screen shows as the game changes hands between the computer's
// turns and a player's: the worker changes the screen under the game lock,
// and nothing here changes the game (the changes are the actions of
// game/actions_end_of_impulse.h). A source file and line name the lock's
// take in the log, as the hand-over's actions do.
class cCountry;
class cGra;
class cTemp;

namespace hand_over_screen {

// The side panels the computer turns hid shown again as they were.
void restoreSidePanels(cTemp& temp, const char* sourceFile = nullptr, const char* sourceStep = nullptr);
// The cover between two players of one screen, for the next one.
void coverForNextPlayer(int countryId, const char* sourceFile = nullptr, const char* sourceStep = nullptr);
// The info bar of a human turn: the ready units' mark of `country` and,
// with `banner`, the new turn's banner.
void showHumanTurn(cGra& game, const cCountry& country, bool banner, const char* sourceFile = nullptr,
                   const char* sourceStep = nullptr);
// The info bar after the game's end: no ready units' mark, the resources
// shown again.
void showTheEnd(cGra& game, const char* sourceFile = nullptr, const char* sourceStep = nullptr);
// The date label after the impulse's end.
void showDate(const char* sourceFile = nullptr, const char* sourceStep = nullptr);

}  // namespace hand_over_screen
