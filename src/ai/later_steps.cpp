// The steps the later pieces of the computer opponent fill. Each does the
// least: nothing, or the answer "none".
#include "ai/country_ai.h"


// Computer opponent VI: air operations, strategic bombing, paratroops and
// nuclear strikes, the line of defence.
void cCountryAI::rebaseAirUnits() {}
void cCountryAI::airFights() {}
void cCountryAI::fighterSweep() {}
void cCountryAI::tacticalBomberStrikes() {}
void cCountryAI::antiShipStrikes() {}
void cCountryAI::strategicBombing() {}
void cCountryAI::paratroopDrops() {}
void cCountryAI::nuclearStrike() {}
bool cCountryAI::hasWeakFront() const { return false; }
void cCountryAI::computeLineOfDefence() {}
void cCountryAI::moveToLineOfDefence() {}
