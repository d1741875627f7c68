// The game's and the framework's readers on damaged input: the reports file,
// the GUI layout table, the settings and the seed file.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdlib>

#include "core/ini.h"
#include "core/paths.h"
#include "core/text.h"
#include "framework/framework.h"
#include "framework/gui_layout.h"
#include "framework/settings.h"
#include "fuzz/harness.h"
#include "game/save/fleet_files.h"
#include "game/game_fixture.h"
#include "game/gra.h"
#include "units/convoy.h"
#include "world/city.h"
#include "world/map.h"
#include "game/reports.h"
#include "units/fleet.h"

namespace {

namespace fs = std::filesystem;

TEST(FuzzGame, ReportsFile) {
  cReportsManager valid;
  // The texts cover the lengths that matter: an empty one, and one whose last character lies
  // outside the 16-bit range and takes two UTF-16 units, so its 12 characters fill 26 bytes.
  const std::wstring texts[] = {L"Warsaw captured", L"", L"\u0141\u00F3d\u017A holds \U0001F600", L"x"};
  int i = 0;
  for (const std::wstring& t : texts) {
    sReport r;
    r.type = i;
    r.year = 1939;
    r.month = 9 + i;
    r.day = 1;
    r.turn = i;
    // The third report is for every country; the others belong to 1, 2 and 4.
    r.country = i == 2 ? sReport::kEveryCountry : i + 1;
    r.parameter = 7 * i;
    r.text = t;
    valid.appendStamped(r);
    ++i;
  }
  const std::string bytes = valid.serialize();
  // The count, then each record's seven fields and its text length.
  std::vector<fuzz::BinaryField> fields = {{5, 4}};
  // Finds where each record starts, since texts differ in length. The first is at 9, after 5 bytes
  // and the 4-byte count. A record takes 28 bytes of fields, 4 of text length and then the text,
  // so with the 30 bytes of "Warsaw captured" the second starts at 9 + 32 + 30 = 71.
  for (std::size_t at = 9, k = 0; k < std::size(texts); ++k) {
    fields.push_back({at + 28, 4});  // text length
    fields.push_back({at + 4, 4});   // year
    at += 32 + vsk::toUtf16le(texts[k]).size();
  }
  fuzz::Options o;
  o.kind = fuzz::Kind::Binary;
  o.seed = 301;
  o.mutations = 600;
  o.denseCuts = 120;
  o.fields = fields;
  fuzz::run("reports", bytes, o, [](const std::string& b) {
    cReportsManager m;
    const auto result = m.parse(b);
    if (result == cReportsManager::ParseResult::Corrupt) {
      // A refused file must leave the manager empty, not filled with the records read before the
      // damage.
      EXPECT_EQ(m.getCount(), 0);
      return false;
    }
    std::vector<sReport> out;
    m.copyFiltered(out, 1, 0);
    m.copyAll(out);
    // What was read is written back as it was read.
    cReportsManager again;
    EXPECT_EQ(again.parse(m.serialize()), cReportsManager::ParseResult::Ok);
    EXPECT_EQ(again.getReports(), m.getReports());
    return true;
  });
}

TEST(FuzzFramework, GuiLayout) {
  fuzz::Options o;
  o.seed = 302;
  o.mutations = 400;
  o.refusalLogs = false;
  // One layout for all cases, so each file is parsed over what the last one left.
  auto layout = std::make_unique<vsk::GuiLayout>();
  fuzz::run("gui_layout", fuzz::readRepoFile("data/GUI_1024x768.csv"), o, [&](const std::string& b) {
    vsk::parseGuiLayout(b, *layout);
    return true;
  });
}

// The settings file is read from the user folder, here a scratch folder of
// the test's own (and its working folder beside it).
TEST(FuzzFramework, SettingsFile) {
  fuzz::ScratchFolder dir;
  fs::create_directories(dir.path() / "work");
  const char* home = std::getenv("XDG_DATA_HOME");
  // Copied at once, because the setenv below may invalidate the pointer getenv gave.
  const std::string oldHome = home ? home : "";
  const fs::path oldCwd = fs::current_path();
  setenv("XDG_DATA_HOME", dir.path().c_str(), 1);
  // The variable, the working folder and the switch to the user folder are all set before
  // userFolder is asked for the path, so the settings file lands in the scratch folder.
  fs::current_path(dir.path() / "work");
  vsk::setSavesInUserFolder(true);
  const fs::path file = vsk::userFolder() / "Settings.ini";

  const std::string valid =
      "[Main]\r\nResolutionX = 1024\r\nResolutionY = 768\r\nFullscreen = false\r\nFPSLimit = 60\r\n"
      "[UnitsDisplay]\r\nSkin = Counters\r\n[MapDisplay]\r\nZoom = 100\r\nMode = 1\r\nSkin = Normal\r\n[Border]\r\nColorA = 255\r\nColorR = 10\r\n"
      "[Audio]\r\nMusicVolume = 80\r\nSFXVolume = 90\r\n[InterfaceSettings]\r\nSeaBattleTimeout = 2\r\n"
      "DelayAICombatResult = 1500\r\n[Gameplay]\r\nFogOfWar = 1\r\n";
  fuzz::Options o;
  o.seed = 303;
  o.mutations = 300;
  // As written, and as an editor's "Unicode" (UTF-16 with its mark).
  std::string utf16 = "\xFF\xFE";
  // A zero byte after each character makes correct UTF-16 only because the settings text is plain
  // ASCII: "[" becomes 5B 00.
  for (char c : valid) utf16 += std::string{c, '\0'};
  for (const std::string& seed : {valid, utf16})
    fuzz::run("settings", seed, o, [&](const std::string& b) {
      vsk::writeWholeFile(file, b);
      // Back to the defaults, so that a key missing from this case does not keep the value an
      // earlier case loaded.
      vsk::settings() = vsk::sSettings{};
      vsk::loadSettings();
      vsk::saveMapZoom(vsk::settings().zoomFactor);
      return true;
    });

  // The process must leave the scratch folder before dir goes out of scope, and later tests expect
  // the old working folder.
  fs::current_path(oldCwd);
  setenv("XDG_DATA_HOME", oldHome.c_str(), 1);
}

TEST(FuzzFramework, SeedFile) {
  fuzz::ScratchFolder dir;
  // The length is given so that the string holds exactly eight bytes, the two 4-byte fields listed
  // below.
  const std::string valid("\x01\x02\x03\x04\xF0\xFF\xFF\x7F", 8);
  fuzz::Options o;
  o.kind = fuzz::Kind::Binary;
  o.seed = 304;
  o.mutations = 100;
  o.fields = {{0, 4}, {4, 4}};
  o.refusalLogs = false;
  fuzz::run("seed", valid, o, [&](const std::string& b) {
    const fs::path file = dir.write("seed.txt", b);
    // Starts from the same two numbers in each case, so nothing read earlier is carried over.
    vsk::Seeds seeds{11, 22};
    vsk::readSeedFile(file, seeds);
    return true;
  });
}

}  // namespace

namespace {

TEST(FuzzGame, ConvoysFile) {
  // Three countries; ports on nodes 1 and 3, a sea zone (node 2) between.
  cGra game;
  vsk::test::addCountries(game, {{4}, {5}, {0}});
  game.setMap(vsk::test::makeMap(3, 1, 1, {1}));
  game.seaGraph.setMap(game.map);
  // Builds a row of port, sea zone, port. Each hex is given the ID of its node, so map and graph
  // point to each other, and a port city is added on the two outer hexes.
  for (int x = 0; x < 3; ++x) {
    sWezelGrafuMorz n;
    n.kind = x == 1 ? sWezelGrafuMorz::kSeaZone : sWezelGrafuMorz::kPort;
    n.mainX = x;
    const int id = game.seaGraph.addNode(n).id;
    game.map->getHex(x, 0)->seaNodeId = static_cast<std::uint16_t>(id);
    if (x != 1) vsk::test::addCity(game, x, 0, cCity::kPort, 0, 0.0f);
  }
  cConvoysManager& m = *game.convoys;
  m.setCountryCount(3);
  // The seed is made by the manager itself, so it has exactly the form its own writer gives.
  m.addConvoy(1, 0, 5, 0, 0, 2, 0);
  m.addConvoy(3, 1, 12, 2, 0, 0, 0);
  const std::string bytes = m.convoysCsvText();
  fuzz::Options o;
  o.seed = 1907;
  o.mutations = 300;
  fuzz::run("convoys", bytes, o, [&m, &game](const std::string& b) {
    m.parseConvoys(b);
    (void)m.convoysCsvText();
    std::vector<std::wstring> problems;
    // The real check of this test: the reader may drop or accept what it likes, but the game must
    // stay consistent afterwards. The first problem found is reported and the run goes on.
    if (!game.checkInvariants(problems)) ADD_FAILURE() << "accepted, yet " << vsk::toUtf8(problems[0]);
    return true;
  });
}

TEST(FuzzGame, FleetsFile) {
  std::list<cFleet*> valid;
  // The three fleets differ: the second has a name with letters outside ASCII, the third is at no
  // sea node (-1) and only the first has moved.
  for (int i = 1; i <= 3; ++i) {
    auto* f = new cFleet();
    f->id = i;
    f->name = i == 2 ? L"\u0141\u00F3d\u017A Flotilla" : L"Fleet";
    f->countryId = i;
    f->seaNodeId = i == 3 ? -1 : 10 * i;
    f->formation = i % 2;
    f->hasMoved = i == 1;
    valid.push_back(f);
  }
  const std::string bytes = fleetsCsvText(valid);
  for (cFleet* f : valid) delete f;
  fuzz::Options o;
  o.seed = 311;
  o.mutations = 300;
  fuzz::run("fleets", bytes, o, [](const std::string& b) {
    // parseFleets fills the list with fleets the caller owns, so they are deleted below, after
    // they have been written out once more.
    std::list<cFleet*> fleets;
    parseFleets(b, fleets, 3);
    (void)fleetsCsvText(fleets);
    for (cFleet* f : fleets) delete f;
    return true;
  });
}

}  // namespace
