/*
 * Works out the price linearly from two rule values for each kind of points and the country's
 * present holdings; the country itself is not changed.
 */
#include "game/operational_points.h"

#include "game/actions.h"
#include "rules/consts.h"
#include "world/country/country.h"

float operationalPointsPrice(const cCountry& country, actions::BoughtPoints lot) {
  namespace slots = operational_point_rules;
  const cConsts& rules = country.rules;
  switch (lot) {
    case actions::BoughtPoints::kStrategicMove:
      return rules.floatAt(slots::kBaseCostSMP) +
             static_cast<float>(country.strategicMovePointsMax) * rules.floatAt(slots::kAdditionalCostSMP);
    case actions::BoughtPoints::kTransport:
      // The division by ten comes before the cast, so an integer total of 29 counts as 2 lots, not
      // 2.9.
      return rules.floatAt(slots::kBaseCostSTP) +
             static_cast<float>(country.getTotalTransportPoints() / 10) * rules.floatAt(slots::kAdditionalCostSTP);
    case actions::BoughtPoints::kAmphibious:
      return rules.floatAt(slots::kBaseCostAIP) +
             static_cast<float>(country.amphibiousPointsTotal) * rules.floatAt(slots::kAdditionalCostAIP);
    case actions::BoughtPoints::kNone: break;
  }
  return 0.0f;
}
