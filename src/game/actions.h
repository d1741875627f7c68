#pragma once
// The actions: every change of the state the frame draws is one of these,
// named, in this one place: the worker's (the computer players, the end of
// the impulse, the hand-over, the events) and the player's (the map's
// clicks, the panels and the dialogs), or a step of a unit's own multi-step
// action (units/unit_steps.h: a landing, a retreat, a rebase, a strategic
// move, a deployment, a removal), taken inside the action that calls it.
// Each checks what it can, holds the game lock once for its change
// (vsk::GameAction) and returns what happened; the worker writes drawn state
// nowhere else, and the lock's check says so when it does. An action given
// a source file and line logs its take and release as a named take of the
// game lock does. An action that waits (vsk::WorkerWaitsFor: a move the main
// thread animates, a pause, a dialog) sets the lock aside meanwhile and stays
// inside the action. An action called inside another takes nothing more.
// On the main thread, while the game is in its hands, the lock changes
// nothing. Defined by subject: actions_units.cpp (moves, battles, removals,
// marks, the player's unit orders), actions_economy.cpp (purchases,
// replacements, repairs, commanders, research, harbours, convoys),
// actions_diplomacy.cpp and actions_end_of_impulse.cpp (turns, fog, the
// hand-over, the impulse's jobs and its bookkeeping).
//
// Not an action, by design: the cheats dialog (a developer's tool), which
// sets a country's figures directly.
//
// The declarations, one header per subject, each beside its definitions:
// actions_shape.h (a checked action's mode and result), actions_units.h,
// actions_economy.h, actions_diplomacy.h and actions_end_of_impulse.h.
#include "game/actions_diplomacy.h"
#include "game/actions_economy.h"
#include "game/actions_end_of_impulse.h"
#include "game/actions_shape.h"
#include "game/actions_units.h"
