#pragma once
// The developer start: a scenario's new game loaded by the game loader
// (country 1 human) and shown at once while the program has no menus; and
// a scenario's game built straight from its world and unit files, for tests
// and benchmarks that need no more.
#include <filesystem>
#include <string_view>

class cGra;

// Builds the game of a scenario folder: rules, countries, relations, map,
// cities and their graph, the sea graph, commanders and the unit files the
// folder holds, units placed on their hexes; country 1 human and current.
cGra* buildScenarioGame(const std::filesystem::path& folder, std::wstring_view name);

// With no current menu or game and "VSK_START_SCENARIO" naming a folder in
// "data\scenarios", loads its new game, loads the skins, flags and minimap,
// centres the view on country 1's main city and enters the game's input
// phase in game state 7. `installEvents` (the events library's, given by the
// program) gives the game its scripted events, as the menus' starts do.
// "VSK_START_SAVE" naming a saved game's folder takes its place: the save
// is loaded and started as the scenario settings' Start starts it (country 1
// human when the save has none).
// False (with a log line for a bad name) otherwise.
bool startGameFromEnvironment(void (*installEvents)(cGra&) = nullptr);
