#pragma once
// The steps of the units' own multi-step actions. A landing, a rebase, a
// strategic move, a deployment, a retreat and a unit's removal are taken
// inside the units, between their pauses and map waits, so the actions of
// game/actions.h that are made of them (land, rebase, strategic move,
// deploy, remove) take nothing themselves and each write of theirs is one
// of these steps. The units sit below the game: this is the actions'
// home they reach, and game/actions.h includes it.
//
// A logged step takes the game lock as a named take does, under the name the
// game's log has always given it and the label of its place in the step
// ("AC:jednostka_ladowa.cpp:<label>"), even when nested; a quiet step takes
// it only when the thread holds none (vsk::GameAction).
#include "framework/game_lock.h"

namespace actions {

enum class UnitStep {
  kLanding,         // a land unit's landing from its ship (land)
  kRebase,          // an air unit leaving its hex and taking the new one
  kRetreat,         // a defender's retreat after a battle
  kStrategicMove,   // a unit leaving its hex and entering the new one
  kDeployment,      // a reserve unit placed next to a city
  kLandUnitRemoval, // a land unit off its hex, the lists and the countries' sight
  kAirUnitRemoval,  // the same for an air unit
};

// One step for its scope.
class UnitStepScope {
 public:
  // Logged under the step's source name and `label` (a fixed text naming
  // the place of the take, never a source line).
  UnitStepScope(UnitStep step, const char* label);
  // Quiet: no line in the log.
  explicit UnitStepScope(UnitStep step);
  UnitStepScope(const UnitStepScope&) = delete;
  UnitStepScope& operator=(const UnitStepScope&) = delete;

 private:
  vsk::GameAction action_;
};

}  // namespace actions
