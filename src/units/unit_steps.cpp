#include "units/unit_steps.h"

namespace actions {
namespace {

struct sUnitStepName {
  const char* action;  // the action it is a step of
  const char* source;  // the name of its takes in the game's log
};

sUnitStepName nameOf(UnitStep step) {
  switch (step) {
    case UnitStep::kLanding: return {"land", "jednostka_ladowa.cpp"};
    case UnitStep::kRebase: return {"rebase", "jednostka_lotnicza.cpp"};
    case UnitStep::kRetreat: return {"retreat", "land_combat.cpp"};
    case UnitStep::kStrategicMove: return {"strategic move", "unit_common.cpp"};
    case UnitStep::kDeployment: return {"deploy", "unit_common.cpp"};
    case UnitStep::kLandUnitRemoval: return {"remove", "jednostka_ladowa.cpp"};
    case UnitStep::kAirUnitRemoval: return {"remove", "jednostka_lotnicza.cpp"};
  }
  return {"unit step", "units"};
}

}  // namespace

UnitStepScope::UnitStepScope(UnitStep step, const char* label)
    : action_(nameOf(step).action, nameOf(step).source, label) {}

UnitStepScope::UnitStepScope(UnitStep step) : action_(nameOf(step).action) {}

}  // namespace actions
