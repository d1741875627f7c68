#pragma once
// The computer opponent's orders of a fleet (cFleet::aiOrder, saved in the
// fleets file as these numbers).
namespace fleet_order {
constexpr int kNone = 0;
constexpr int kInvasionOnArrival = 1;  // an invasion fleet once it is at its destination
constexpr int kInvasion = 2;           // carries a sea invasion
constexpr int kTransport = 3;          // carries units to a front
constexpr int kEscort = 4;             // sails with this turn's invasion
constexpr int kPatrol = 5;             // patrols its destination zone
}  // namespace fleet_order
