#pragma once
// Why the game refuses an action: a name the code branches on, and the
// text key the player reads (data/lang/ENG.txt). The units' checks, the
// actions (game/actions_shape.h) and the computer name a reason; only the
// screens turn it into text, through refusalKey.

namespace vsk {

// X(name, text key): each reason once, in the order of its subject.
#define VSK_REFUSALS(X)                                                                                          \
  X(kNone, "")                                                                                                 \
  /* Who acts */                                                                                               \
  X(kNotOwnedUnit, "unitpanel_not_owned_unit")                                                                 \
  /* Levels */                                                                                                 \
  X(kLevelDisabled, "unitpanel_level_disabled")                                                                \
  X(kLevelHarbour, "unitpanel_levelup_hint_mulberry")                                                          \
  X(kLevelHighest, "unitpanel_levelup_hint_max_level")                                                         \
  X(kLevelNoTechnology, "unitpanel_levelup_hint_no_technology")                                                \
  X(kLevelNotFullActionPoints, "unitpanel_levelup_hint_not_full_ap_or_frozen")                                 \
  X(kLevelNotEnoughPoints, "unitpanel_levelup_hint_not_enough_pp")                                             \
  /* Replacements */                                                                                           \
  X(kReplacementsNoPoints, "unit_replacement_hint_no_points")                                                  \
  X(kReplacementsOverLimit, "unit_replacement_hint_over_limit")                                                \
  X(kReplacementsNotEnoughPoints, "unit_replacement_hint_not_enough_pp")                                       \
  X(kReplacementsFullStrength, "unitpanel_strength_icon_hint_max_strength")                                    \
  X(kReplacementsNoSupply, "unitpanel_strength_icon_hint_no_supply")                                           \
  X(kReplacementsFrozenOffOwnLand,                                                                             \
    "unitpanel_strength_icon_frozen_units_reinforcement_possible_only_on_owned_terrrain")                      \
  X(kReplacementsActedOrFrozen, "unitpanel_strength_icon_hint_other_action_performed_or_frozen")               \
  X(kReplacementsActedOrNoActionPoints, "unitpanel_strength_icon_hint_other_action_performed_or_no_ap")        \
  /* Boarding */                                                                                               \
  X(kShipNoPort, "unitpanel_sea_transport_icon_hint_not_in_or_near_friendly_port")                             \
  X(kShipNoActionPoints, "unitpanel_sea_transport_hint_not_enough_ap_or_frozen")                               \
  X(kShipNotEnoughPoints, "unitpanel_sea_transport_icon_hint_not_enough_sea_transport_points")                 \
  X(kLandingNoPort, "unitpanel_amph_transport_icon_hint_not_in_or_near_friendly_port")                         \
  X(kLandingNoActionPoints, "unitpanel_amph_transport_hint_not_enough_ap_or_frozen")                           \
  X(kLandingNotEnoughPoints, "unitpanel_amph_transport_icon_hint_not_enough_sea_invasion_points")              \
  X(kLandingNotEnoughSupply, "unitpanel_amph_transport_icon_hint_not_enough_supply")                           \
  /* Ship repairs */                                                                                           \
  X(kRepairNotInPort, "fleets_repair_group_hint_move_to_port")                                                 \
  X(kRepairWhole, "fleets_repair_group_hint_full_hp")                                                          \
  X(kRepairDoneThisTurn, "fleets_repair_group_hint_already_repaired")                                          \
  X(kRepairNotEnoughPoints, "fleets_repair_group_hint_not_enough_pp")                                          \
  X(kRepairPortTooSmall, "fleets_repair_group_hint_port_to_small")                                             \
  /* Artificial harbours */                                                                                    \
  X(kHarbourNotLand, "hexpanel_mulberry_hint_not_land_hex")                                                    \
  X(kHarbourNotCoastal, "hexpanel_mulberry_hint_not_coastal_hex")                                              \
  X(kHarbourOccupied, "hexpanel_mulberry_hint_occupied")                                                       \
  X(kHarbourNotFriendly, "hexpanel_mulberry_hint_not_friendly_hex")                                            \
  X(kHarbourNotEnoughPoints, "hexpanel_mulberry_hint_not_enough_pp")                                           \
  /* Purchases */                                                                                              \
  X(kPurchaseNoPrice, "purchase_buy_hint_no_price")                                                            \
  X(kPurchaseNotEnoughPoints, "purchase_buy_hint_not_enough_pp_%.2f_%.2f")                                     \
  /* Research */                                                                                               \
  X(kResearchGameOver, "research_invest_hint_game_over")                                                       \
  X(kResearchNoTrack, "research_invest_hint_no_track")                                                         \
  X(kResearchNothingToResearch, "research_invest_hint_nothing_to_research")                                    \
  X(kResearchNoPrice, "research_invest_hint_no_price")                                                         \
  X(kResearchHighestLevel, "research_invest_hint_max_level_reached")                                           \
  X(kResearchTurnsInvestmentsMade, "research_invest_hint_max_investment")                                      \
  X(kResearchNotEnoughPoints, "research_invest_hint_not_enough_pp")                                            \
  /* Splits and merges */                                                                                      \
  /* Upgrades and disbands */                                                                                  \
  /* Moves, deployments and drops */                                                                           \
  /* Strikes and reconnaissance */                                                                             \
  X(kStrikeNotBomber, "unitpanel_bombardment_icon_hint_not_bomber_unit")                                       \
  X(kStrikeNoActionPoints, "unitpanel_bombardment_icon_hint_not_enough_ap_or_frozen")                          \
  X(kStrikeNoTarget, "unitpanel_bombardment_icon_hint_no_target")                                              \
  X(kCarrierStrikeNotCarrier, "fleets_attack_hex_hint_not_a_carrier_unit")                                     \
  X(kCarrierStrikeTooWeak, "fleets_attack_hex_hint_hp_to_low")                                                 \
  X(kCarrierStrikeDone, "fleets_attack_hex_hint_already_attacked_using_planes")                                \
  X(kCarrierStrikeNoTarget, "fleets_attack_hex_hint_no_target_hexes_in_range")                                 \
  X(kNuclearNotStrategicBomber, "unitpanel_nuclear_icon_hint_not_strategic_bomber")                            \
  X(kNuclearNoBomb, "unitpanel_nuclear_icon_hint_no_nuclear_bomb")                                             \
  X(kNuclearNoActionPoints, "unitpanel_nuclear_icon_hint_not_enough_ap_or_frozen")                             \
  X(kNuclearNoTarget, "unitpanel_nuclear_icon_hint_no_target")                                                 \
  X(kBombardNoGunship, "fleets_shorebombardment_hint_no_battleship_or_cruiser_selected")                       \
  X(kBombardShipsDone, "fleets_shorebombardment_hint_all_selected_battleships_and_cruisers_already_bombed")    \
  X(kBombardNoTarget, "fleets_shorebombardment_hint_no_target_hexes_in_range")                                 \
  X(kReconNoActionPoints, "unitpanel_recon_icon_hint_not_enough_ap")                                           \
  X(kReconDone, "unitpanel_recon_icon_hint_already_performed")                                                 \
  X(kReconNoTarget, "unitpanel_recon_icon_hint_no_hexes_in_range")                                             \
  X(kShipReconNoCarrier, "fleets_recon_hint_no_aircraft_carrier_selected")                                     \
  X(kShipReconDone, "fleets_recon_hint_all_selected_aircraft_carriers_already_used_recon")                     \
  X(kShipReconNoTarget, "fleets_recon_hint_no_target_hexes_in_range")                                          \
  /* Fleets and convoys */                                                                                     \
  X(kShipsNoneSelected, "fleets_no_unit_selected")                                                             \
  X(kShipsFleetMoved, "fleets_move_group_hint_fleet_already_moved")                                            \
  X(kShipsNoDestination, "fleets_move_group_hint_no_possible_destination_fleets")                              \
  X(kConvoyNoRoute, "convoys_refused_no_route")                                                                \
  X(kConvoySameSupplyConvoy, "convoys_refused_same_supply_convoy_%s_%s")                                       \
  X(kConvoyMissing, "convoys_moveup_hint_no_selection")                                                        \
  X(kConvoyFirst, "convoys_moveup_hint_is_topmost")                                                            \
  X(kConvoyLast, "convoys_movedown_hint_is_bottommost")                                                        \
  /* Diplomacy */                                                                                              \
  /* Names and orders */                                                                                       \
  /* end of the reasons */

enum class Refusal {
#define VSK_REFUSAL_NAME(name, key) name,
  VSK_REFUSALS(VSK_REFUSAL_NAME)
#undef VSK_REFUSAL_NAME
};

// The text key of a reason ("" for kNone).
constexpr const char* refusalKey(Refusal reason) {
  switch (reason) {
#define VSK_REFUSAL_KEY(name, key) \
  case Refusal::name:              \
    return key;
    VSK_REFUSALS(VSK_REFUSAL_KEY)
#undef VSK_REFUSAL_KEY
  }
  return "";
}

}  // namespace vsk
