/*
 * Builds an enum of reasons and the lookup from reason to text key out of one macro list, so the
 * two cannot drift apart. VSK_REFUSALS takes another macro as X and applies it to each row: the
 * first pass keeps the name and makes an enumerator, the second keeps both parts and makes a
 * switch case. Code passes a Refusal around and calls refusalKey when it needs the key. Adding a
 * reason therefore means adding one row, above the closing comment of the list. VSK_REFUSALS stays
 * defined for whoever includes the header, and as a macro it ignores the namespace.
 */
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
  X(kPurchaseNoTechnology, "purchase_buy_hint_no_technology")                                                  \
  /* Research */                                                                                               \
  X(kResearchGameOver, "research_invest_hint_game_over")                                                       \
  X(kResearchNoTrack, "research_invest_hint_no_track")                                                         \
  X(kResearchNothingToResearch, "research_invest_hint_nothing_to_research")                                    \
  X(kResearchNoPrice, "research_invest_hint_no_price")                                                         \
  X(kResearchHighestLevel, "research_invest_hint_max_level_reached")                                           \
  X(kResearchTurnsInvestmentsMade, "research_invest_hint_max_investment")                                      \
  X(kResearchNotEnoughPoints, "research_invest_hint_not_enough_pp")                                            \
  /* Splits and merges */                                                                                      \
  X(kSplitAirUnit, "unitpanel_split_icon_hint_split_not_possible_for_air_units")                               \
  X(kSplitLevelAboveTechnology, "too_high_level_to_split")                                                     \
  X(kSplitActedOrFrozen, "unitpanel_strength_icon_hint_other_action_performed_or_frozen")                      \
  X(kSplitNotEnoughPoints, "unitpanel_split_icon_hint_%.2f_pp_needed")                                         \
  X(kSplitNoFreeHex, "unitpanel_split_icon_hint_no_dest_hexes_available")                                      \
  X(kSplitTooWeak, "unitpanel_split_icon_hint_unit_too_weak_to_split")                                         \
  X(kSplitNotSupplied, "unitpanel_split_icon_hint_unit_has_to_be_supplied_to_split")                           \
  X(kSplitAmountOutsideRange, "unit_split_hint_amount_outside_range")                                          \
  X(kSplitTargetNotFree, "unit_split_hint_target_not_free_friendly_neighbour")                                 \
  X(kMergeAirUnit, "unitpanel_merge_icon_not_available_for_air_units")                                         \
  X(kMergeActedOrFrozen, "unitpanel_mergeicon_unit_acted_this_turn_or_frozen")                                 \
  X(kMergeNoNeighbour, "unitpanel_mergeicon_no_neighbours_suitable_for_merge")                                 \
  X(kMergeTargetUnsuitable, "unit_merge_hint_target_unsuitable")                                               \
  X(kSwapNotOwnNeighbour, "unit_swap_hint_not_own_neighbour")                                                  \
  X(kSwapActedOrFrozen, "unit_swap_hint_acted_or_frozen")                                                      \
  X(kSwapHarbour, "unit_swap_hint_artificial_harbour")                                                         \
  /* Upgrades and disbands */                                                                                  \
  X(kCorpsAirUnit, "unitpanel_upgrade_hint_air_unit")                                                          \
  X(kCorpsHarbour, "unitpanel_upgrade_hint_mulberry")                                                          \
  X(kCorpsAirborne, "unitpanel_upgrade_hint_airborne_division")                                                \
  X(kCorpsAlready, "unitpanel_upgrade_hint_already_corp")                                                      \
  X(kCorpsNotOwnLand, "unitpanel_upgrade_hint_not_in_owned_hex")                                               \
  X(kCorpsNotFullActionPoints, "unitpanel_upgrade_hint_not_full_ap_or_frozen")                                 \
  X(kCorpsNotEnoughPoints, "unitpanel_upgrade_hint_not_enough_pp")                                             \
  X(kCorpsDisabled, "upgrade_disabled")                                                                        \
  X(kDisbandNotOnMap, "unitpanel_disband_hint_not_on_map")                                                     \
  /* Moves, deployments and drops */                                                                           \
  X(kStrategicMoveNotEnoughPoints, "unitpanel_strategic_move_icon_hint_no_smp")                                \
  X(kStrategicMoveNotEnoughProductionPoints, "unitpanel_strategic_move_icon_hint_no_pp")                       \
  X(kStrategicMoveNotFullActionPoints, "unitpanel_strategic_move_icon_hint_not_full_ap_or_frozen")             \
  X(kStrategicMoveNoSupplySource,                                                                              \
    "unitpanel_strategic_move_icon_hint_no_supply_source_or_peace-time_supply")                                \
  X(kStrategicMoveOutOfSupply, "unitpanel_strategic_move_icon_out_of_supply")                                  \
  X(kStrategicMoveNotOnRailroad, "unitpanel_strategic_move_icon_not_on_railroad")                              \
  X(kStrategicMoveNoDestination, "unitpanel_strategic_move_icon_no_destination_hex")                           \
  X(kStrategicMoveNotADestination, "unitpanel_strategic_move_hint_not_a_destination")                          \
  X(kDropNotAirborne, "unitpanel_airborne_assault_icon_hint_not_airborne")                                     \
  X(kDropNotFullActionPoints, "unitpanel_airborne_assault_hint_not_full_ap_or_frozen")                         \
  X(kDropLowSupply, "unitpanel_airborne_assault_hint_supply_too_low")                                          \
  X(kDropNotPrepared, "unitpanel_airborne_assault_hint_not_prepared")                                          \
  X(kDropOutOfRange, "unitpanel_airborne_assault_hint_out_of_range")                                           \
  X(kDropTargetNotFree, "unitpanel_airborne_assault_hint_target_not_free")                                     \
  X(kRebaseNoActionPoints, "unitpanel_rebase_icon_hint_not_enough_ap_or_frozen")                               \
  X(kRebaseActed, "unitpanel_rebase_icon_hint_not_enough_ap")                                                  \
  X(kRebaseLowSupply, "unitpanel_rebase_icon_hint_low_supply")                                                 \
  X(kRebaseSea, "air_rebase_refused_sea_%s")                                                                   \
  X(kRebaseOccupied, "air_rebase_refused_occupied_%s")                                                         \
  X(kRebaseNotFriendly, "air_rebase_refused_not_friendly_%s")                                                  \
  X(kRebaseOutOfRange, "air_rebase_refused_range_%s")                                                          \
  X(kUndoNothing, "unitpanel_undo_move_icon_hint_no_undo_possible")                                            \
  X(kUndoOtherUnit, "unitpanel_undo_move_icon_hint_wrong_unit_selected")                                       \
  X(kUndoEnemySpotted, "unitpanel_undo_move_icon_hint_enemy_unit_discovered")                                  \
  X(kDeployGameOver, "units_mgr_deploy_hint_game_over")                                                        \
  X(kDeployNotInReserve, "units_mgr_deploy_hint_not_in_reserve")                                               \
  X(kDeployNotReady, "units_mgr_deploy_hint_not_ready_to_deploy")                                              \
  X(kDeployNoDestination, "units_mgr_deploy_hint_no_destination_hexes")                                        \
  X(kDeployNotADestination, "units_mgr_deploy_hint_not_a_destination")                                         \
  X(kAttackNoPlan, "attack_refused_no_plan")                                                                   \
  X(kAttackNoDefender, "attack_refused_no_defender")                                                           \
  X(kAttackNoAttacker, "attack_refused_no_attacker")                                                           \
  X(kAttackNotLandUnit, "attack_refused_not_land_unit")                                                        \
  X(kAttackNoActionPoints, "attack_refused_no_action_points")                                                  \
  X(kAttackAttackedThisTurn, "attack_refused_attacked_this_turn")                                              \
  X(kAttackNotAtWar, "attack_refused_not_at_war")                                                              \
  X(kAttackNotAdjacent, "attack_refused_not_adjacent")                                                         \
  X(kAttackPlanOpen, "attack_refused_plan_open")                                                               \
  X(kUnloadNotATransport, "fleets_unload_hint_not_a_transport_unit")                                           \
  X(kUnloadNothingAboard, "fleets_unload_hint_nothing_aboard")                                                 \
  X(kUnloadNotADestination, "fleets_unload_hint_not_a_destination")                                            \
  X(kLandingFailedThisTurn, "fleets_unload_hint_landing_failed_this_turn")                                     \
  /* Strikes and reconnaissance */                                                                             \
  X(kAirFightNotFighter, "unitpanel_airfight_icon_hint_not_airfighter_unit")                                   \
  X(kAirFightNoActionPoints, "unitpanel_airfight_icon_hint_not_enough_ap_or_frozen")                           \
  X(kAirFightNoTarget, "unitpanel_airfight_icon_hint_no_target")                                               \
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
  X(kFleetAlreadyMoved, "fleets_move_fleet_hint_already_moved")                                               \
  X(kFleetNoPath, "fleets_move_refused_no_path")                                                               \
  X(kFleetOutOfReach, "fleets_move_refused_out_of_reach")                                                      \
  X(kFleetNoDestination, "fleets_move_refused_no_destination")                                                 \
  X(kShipsNoneSelected, "fleets_no_unit_selected")                                                             \
  X(kShipsFleetMoved, "fleets_move_group_hint_fleet_already_moved")                                            \
  X(kShipsNoDestination, "fleets_move_group_hint_no_possible_destination_fleets")                              \
  X(kShipsWholeFleet, "fleets_create_fleet_hint_whole_fleet")                                                  \
  X(kConvoyNoRoute, "convoys_refused_no_route")                                                                \
  X(kConvoySameSupplyConvoy, "convoys_refused_same_supply_convoy_%s_%s")                                       \
  X(kConvoySamePpConvoy, "convoys_refused_same_pp_convoy_%s_%s")                                               \
  X(kConvoyPpFromPortNotHeld, "convoys_refused_pp_from_port_not_held_%s_%s")                                   \
  X(kConvoyPpWithinOneCountry, "convoys_refused_pp_within_one_country_%s_%s_%s")                               \
  X(kConvoyMissing, "convoys_moveup_hint_no_selection")                                                        \
  X(kConvoyFirst, "convoys_moveup_hint_is_topmost")                                                            \
  X(kConvoyLast, "convoys_movedown_hint_is_bottommost")                                                        \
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
  /* Limits */                                                                                                 \
  X(kUnitsAtLimit, "units_at_limit_hint")                                                                      \
  /* end of the reasons */

enum class Refusal {
#define VSK_REFUSAL_NAME(name, key) name,
  // Values follow the order of the rows: kNone is 0, kNotOwnedUnit 1, kLevelDisabled 2,
  // kLevelHarbour 3. A row inserted after kLevelDisabled would take 3 and push kLevelHarbour and
  // everything below it up by one, so a number stored outside the program would change its
  // meaning; the names do not. Keep kNone first, so that a value-initialised Refusal{} means no
  // reason. The enum is scoped, so a Refusal does not convert to bool and has to be compared with
  // Refusal::kNone. A name used in two rows fails to compile.
  VSK_REFUSALS(VSK_REFUSAL_NAME)
#undef VSK_REFUSAL_NAME
};

// The text key of a reason ("" for kNone).
constexpr const char* refusalKey(Refusal reason) {
  // The result points to a string literal, so it is never null, lives as long as the program and
  // must not be freed. Keys come back exactly as listed, with nothing filled in:
  // kPurchaseNotEnoughPoints still carries its two "%.2f" marks and kConvoyPpWithinOneCountry its
  // three "%s" marks. A key does not always identify one reason: kReplacementsActedOrFrozen and
  // kSplitActedOrFrozen share the same text, so branch on the Refusal and not on the string. Being
  // constexpr, the function can also be used in constant expressions, for example to check a key
  // in a static_assert.
  switch (reason) {
// Here both parts of a row are used. X(kCorpsDisabled, "upgrade_disabled") becomes "case
// Refusal::kCorpsDisabled: return "upgrade_disabled";". The Refusal:: prefix is needed because the
// names of a scoped enum are not visible without it. Each case returns at once, so no break is
// needed and the order of the rows has no effect on the result. The macro body ends with its own
// semicolon, which is why the expansion below has none.
#define VSK_REFUSAL_KEY(name, key) \
  case Refusal::name:              \
    return key;
    // Expands the same rows that made the enumerators, so each named reason has exactly one case,
    // and a new row gets its case without an edit here. Two rows may share a key, as that only
    // gives two cases returning equal text, but two rows cannot share a name, which would repeat a
    // case label. For kNone the matching case returns the empty key, so a caller that must tell
    // "no reason" from a reason can test the enum value before it looks up any text.
    VSK_REFUSALS(VSK_REFUSAL_KEY)
#undef VSK_REFUSAL_KEY
  }
  // No listed reason gets this far, kNone included, since each has a case that returns. It catches
  // a Refusal holding a number outside the list, for example static_cast<Refusal>(-1), which the
  // language allows for an enum with int beneath it. Such a value then gives the same empty key as
  // kNone, so an empty result alone does not prove that the value was kNone. Without this line,
  // control would run off the end of a function that must return a pointer, which is undefined
  // behaviour.
  return "";
}

}  // namespace vsk
