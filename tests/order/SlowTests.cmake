# The slow tests and their cost: CTest starts the dearest first (COST), so
# that they run beside the many short ones instead of after them and none
# starts last. The figures are seconds of a fresh clone's .ci/run on two
# cores of a busy machine (the sanitized test build; a quieter or slower
# machine scales them all); only their order matters. Every test of 10 s or
# more is listed; a test not built here is passed over.
set_tests_properties(e2e_main_road PROPERTIES COST 140)
set_tests_properties(e2e_pbem PROPERTIES COST 130)
set_tests_properties(e2e_air_clicks PROPERTIES COST 150)
set_tests_properties(e2e_desktop PROPERTIES COST 40)
set_tests_properties(ReloadIdentity.ReloadingAfterEveryImpulsePlaysTheSameGame PROPERTIES COST 96)
set_tests_properties(SupplySources.SearchesFromTheCitiesGiveEveryUnitTheWalksSourceInSeededGames PROPERTIES COST 72)
# 134 s on a quiet core: 124 saves of a whole game, each loaded back.
set_tests_properties(EffectSamples.EveryEffectWithHostileValuesLeavesALoadableSave PROPERTIES COST 130)
set_tests_properties(AttackSeriesCache.KeptRangesEqualFreshOnesAfterEveryAttackOfSeededGames PROPERTIES COST 59)
# 28 s in that run, 170 s in another on a busier machine: it starts early.
set_tests_properties(CampaignHistory.FranceFallsBy1941Apr PROPERTIES COST 100)
set_tests_properties(PauseDuringComputerTurn.OpensAtTheNextHumanTurnWhateverEndedTheComputersTurn PROPERTIES COST 46)
set_tests_properties(AiFleets.PatrolsOnTheBundledMap PROPERTIES COST 41)
set_tests_properties(AiSoak.AGameReloadedEveryFourImpulsesPlaysOnAsTheSavedGame PROPERTIES COST 35)
set_tests_properties(AiPurchaseEconomy.TheGreatPowersStayInFundsAndBuyLandAndAirUnits PROPERTIES COST 34)
set_tests_properties(AiSoak.TheWorkerThreadPlaysTheSingleThreadedGame PROPERTIES COST 25)
set_tests_properties(AiSoak.AWatchedHumanCountryTakesTheGameAcrossTheThreads PROPERTIES COST 24)
set_tests_properties(PanelThreads.ComputerImpulsesOnTheWorkerWhileTheSixPanelsRender PROPERTIES COST 19)
set_tests_properties(SaveTransaction.AKillAnywhereLeavesTheOldSaveOrTheNewNeverAMix PROPERTIES COST 15)
# 15 s on a quiet core: two games saving at once.
set_tests_properties(SaveTransaction.TwoGamesSavingOneNameEachLeaveAWholeSave PROPERTIES COST 15)
# 36 s on a busy machine (24 s of processor time): 69 whole loads.
set_tests_properties(DamagedSave.ManyBadRecordsInAnyFileWriteAHandfulOfLines PROPERTIES COST 30)
set_tests_properties(Screens.EveryScreenHasItsPicture PROPERTIES COST 14)
set_tests_properties(SimDriver.ComputerPlayersPlayEveryTurnBetweenTheirLines PROPERTIES COST 14)
# 14 s on a quiet core: twelve impulses of two players of one screen.
set_tests_properties(HotseatTurns.TheComputerPlaysOnBehindACoverWhetherOrNotItIsAnswered PROPERTIES COST 14)
set_tests_properties(CampaignHistory.PolandFallsBy1939Dec PROPERTIES COST 13)
set_tests_properties(BattleReports.EveryFigureOfEveryBattleIsWhatTheBattleDidInSeededGames PROPERTIES COST 13)
# The programs run whole (tests/CMakeLists.txt), longest first.
foreach(program vsk_game_tests vsk_ai_tests vsk_dialogs_tests vsk_units_tests vsk_content_tests vsk_world_tests
                vsk_fuzz_tests vsk_menus_tests vsk_events_tests vsk_framework_tests vsk_core_tests)
  set_tests_properties(${program}.whole PROPERTIES COST 200)
endforeach()
set_tests_properties(AiSoak.WhatTheScreensDrawNeverReachesTheGamesRolls PROPERTIES COST 20)
# The walk of a played game's save, one test a file: seconds of processor
# time of the sanitized build on one core, measured on a busy machine whose
# wall time was up to six times that (hence the longer timeout); those of
# cities, the land and air units and ai_data were not measured whole yet.
foreach(walked Info.ini:30 consts_Germany.ini:20 countries.csv:60 relations.csv:35 losses.csv:25 cities.csv:180
               commanders.csv:15 land_units.csv:180 air_units.csv:180 naval_units.csv:25 fleets.csv:150 convoys.csv:40
               unit_names.csv:10 flags.txt:50 ai_data.csv:180 auto_events.csv:10 cities_supply_info.csv:30
               cities_convoy_info.csv:40 PlayerDefinedPlaces.txt:10 topography.csv:20 sea_nodes.csv:20
               cities_diagram.csv:35 rail_topography.csv:20 shown_ships.csv:70 convoy_passages.csv:10 ai_memory.csv:40)
  string(REPLACE ":" ";" walked "${walked}")
  list(GET walked 0 file)
  list(GET walked 1 cost)
  string(REGEX REPLACE "[^A-Za-z0-9]" "_" suffix "${file}")
  set_tests_properties("SaveSet/WalkSavedRecord.EveryFieldOfEveryRecordIsRefusedNamingItsLineOrLoadsBackTheSame/${suffix}  # GetParam() = \"${file}\""
                       PROPERTIES COST ${cost} TIMEOUT 1800)
endforeach()
