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
  /* Fleets and convoys */                                                                                     \
  /* Diplomacy */                                                                                              \
  X(kDiplomacyNotEnoughPoints, "diplomacy_not_enough_dp")                                                      \
  X(kEntryInAlliance, "diplomacy_country_already_in_alliance")                                                 \
  X(kDelayEntryAtLeast, "diplomacy_alliance_already_at_minimum_level")                                         \
  X(kDelayDoneThisTurn, "diplomacy_delaying_alliance_entry_only_once_per_turn")                                \
  X(kHasteDoneThisTurn, "diplomacy_hasting_alliance_entry_only_once_per_turn")                                 \
  X(kElectionsInRegime, "diplomacy_elections_not_possible_in_regimes")                                         \
  X(kElectionsHeld, "diplomacy_elections_only_once_per_game")                                                  \
  X(kElectionsAtWar, "diplomacy_elections_not_possible_during_war")                                            \
  X(kElectionsInAlliance, "diplomacy_elections_not_possible_only_neutral")                                     \
  X(kOrientationDoneThisTurn, "diplomacy_can_change_orientation_only_once_per_turn")                           \
  X(kOrientationAtWar, "diplomacy_can_change_orientation_not_possible_during_war")                             \
  X(kOrientationInAlliance, "diplomacy_can_change_orientation_not_possible_in_alliance")                       \
  X(kOrientationUnrest, "diplomacy_can_change_orientation_not_possible_social_unrest")                         \
  X(kOrientationNotOffered, "diplomacy_orientation_not_offered")                                               \
  X(kWarNoCountry, "diplomacy_can_declare_war_no_such_country")                                                \
  X(kWarOutOfGame, "diplomacy_can_declare_war_country_out_of_game")                                            \
  X(kWarOnAlly, "diplomacy_can_declare_war_not_on_ally")                                                       \
  X(kWarSameBloc, "diplomacy_can_declare_war_similar_orientation")                                             \
  X(kWarAlreadyAtWar, "diplomacy_can_declare_war_already_war_with_country")                                    \
  X(kWarOnAllianceMember, "diplomacy_can_declare_war_country_is_member_of_alliance_declare_war_on_leader")     \
  X(kPressureInAlliance, "diplomacy_can_extern_pressure_country_already_in_alliance")                          \
  X(kPressureByAlliesThisTurn, "diplomacy_can_exert_pressure_only_once_per_turn_note_allies")                  \
  X(kPressureByAxisThisTurn, "diplomacy_can_exert_pressure_only_once_per_turn_note_axis")                      \
  X(kPressureByCominternThisTurn, "diplomacy_can_exert_pressure_only_once_per_turn_note_comintern")            \
  X(kPressureEntryAtZero, "diplomacy_can_exert_pressure_entry_already_0")                                      \
  X(kCoupInAlliance, "diplomacy_can_coup_detat_only_in_neutral")                                               \
  X(kCoupAtWar, "diplomacy_can_coup_detat_only_in_countries_not_at_war")                                       \
  X(kCoupSameOrientation, "diplomacy_can_coup_detat_same_orientation_of_country")                              \
  /* Names and orders */                                                                                       \
  X(kNameBlank, "rename_hint_blank_name")                                                                      \
  X(kFleetNotOwned, "fleets_hint_not_owned_fleet")                                                             \
  X(kFleetFormationUnknown, "fleets_formation_hint_unknown")                                                   \
  X(kFleetRaidersPassive, "fleets_passive_hint")                                                               \
  X(kCommanderUnitLed, "commander_assign_hint_unit_led")                                                       \
  X(kCommanderNotFree, "commander_assign_hint_not_free")                                                       \
  X(kCommanderOtherCountry, "commander_assign_hint_other_country")                                             \
  X(kCommanderOtherKind, "commander_assign_hint_other_kind")                                                   \
  X(kCommanderNone, "commander_recall_hint_no_commander")                                                      \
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
