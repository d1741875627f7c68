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
# time (user and system) of the sanitized build on one core, measured on a
# busy machine whose wall time was up to four times that (hence the longer
# timeout). All of them together: about 600 s.
foreach(walked Info.ini:21 consts_Germany.ini:19 countries.csv:50 relations.csv:31 losses.csv:11 commanders.csv:13
               air_units.csv:31 naval_units.csv:25 fleets.csv:68 convoys.csv:29 sea_nodes.csv:11 unit_names.csv:9
               flags.txt:51 auto_events.csv:6 cities_supply_info.csv:24 cities_convoy_info.csv:26
               PlayerDefinedPlaces.txt:7 topography.csv:14 cities_diagram.csv:35 rail_topography.csv:14
               shown_ships.csv:13 convoy_passages.csv:6 ai_memory.csv:9 cities.csv:18 land_units.csv:18
               ai_data.csv@1-2:22 ai_data.csv@3-99:25)
  string(REPLACE ":" ";" walked "${walked}")
  list(GET walked 0 file)
  list(GET walked 1 cost)
  string(REGEX REPLACE "[^A-Za-z0-9]" "_" suffix "${file}")
  set_tests_properties("SaveSet/WalkSavedRecord.EveryFieldOfEveryRecordIsRefusedNamingItsLineOrLoadsBackTheSame/${suffix}  # GetParam() = \"${file}\""
                       PROPERTIES COST ${cost} TIMEOUT 1800)
endforeach()
