#pragma once
// The price of one lot of operational points (actions::purchase), the one
// rule the player's purchase dialog shows and charges and the computer
// player pays: the rule's base price, plus its rise for each lot the country
// holds already. Strategic move points count their maximum, sea transport
// points their total in tens (on ships and in convoys too), amphibious
// points their total bought.

class cCountry;
namespace actions {
enum class BoughtPoints;
}

// Slots of the rules block: "CostOfOperationalMovementPoints/SMP", "/STP",
// "/AIP" (the base prices) and "CostOfAdditionalOperationalPoint/..." (the
// rise per lot held), floats.
namespace operational_point_rules {
constexpr int kBaseCostSMP = 921;
constexpr int kBaseCostSTP = 922;
constexpr int kBaseCostAIP = 923;
constexpr int kAdditionalCostSMP = 924;
constexpr int kAdditionalCostSTP = 925;
constexpr int kAdditionalCostAIP = 926;
}  // namespace operational_point_rules

// The price in production points of the next lot for the country; 0 for
// BoughtPoints::kNone.
float operationalPointsPrice(const cCountry& country, actions::BoughtPoints lot);
