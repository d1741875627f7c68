// The core readers on damaged input: the ';'-separated reader, INI files,
// the string base and the rules files.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <cstdint>
#include <filesystem>

#include "core/csv.h"
#include "core/ini.h"
#include "core/paths.h"
#include "core/save_folder.h"
#include "core/text.h"
#include "core/textbase.h"
#include "fuzz/harness.h"
#include "langdb.h"
#include "rules/consts.h"

namespace {

const char* const kScenarioFolder = "data/scenarios/Europe1939";

// Every record of the file, as the data loaders walk it; the count a record
// returns never promises more fields than it holds.
bool readAllRecords(const std::string& bytes, bool keepEmpty) {
  cCsvReader csv;
  csv.openBytes(bytes);
  std::uint64_t last = 0;
  while (!csv.isAtEnd()) {
    const int n = csv.readRecord(keepEmpty);
    EXPECT_GE(n, 0);
    EXPECT_LE(static_cast<std::size_t>(n), csv.fields.size());
    EXPECT_GT(csv.position, last) << "the reader did not move on";
    if (csv.position <= last) return false;
    last = csv.position;
    for (int i = 0; i < n; ++i) (void)csv.fields[static_cast<std::size_t>(i)].size();
  }
  return true;
}

TEST(FuzzCore, SemicolonSeparatedReader) {
  fuzz::Options o;
  o.maxCuts = 100;
  o.seed = 101;
  o.mutations = 300;
  o.refusalLogs = false;
  const std::string cities = fuzz::readRepoFile(std::string(kScenarioFolder) + "/cities.csv");
  fuzz::run("csv", cities, o, [](const std::string& b) { return readAllRecords(b, false) && readAllRecords(b, true); });
}

// The mark recovery reads in a folder a save left (this version's, naming
// the save, and the earlier one's, naming the folder's inode): whatever it
// holds, the folder is either the game's (removed whole, as an unfinished
// save) or left with every file in it; the player's save beside it is never
// touched.
TEST(FuzzCore, SaveFolderMark) {
  fuzz::ScratchFolder dir;
  const std::filesystem::path saves = dir.path() / "Saves";
  std::filesystem::create_directories(saves / "game");
  dir.write("Saves/game/Info.ini", "save");
  fuzz::Options o;
  o.seed = 111;
  o.refusalLogs = false;
  for (const bool byInode : {false, true}) {
    // The folder the valid mark names, there before the first case.
    std::filesystem::create_directories(saves / ".game.new");
    struct stat st {};
    ASSERT_EQ(::stat((saves / ".game.new").c_str(), &st), 0);
    const std::string valid = "Voskara save folder\n" + (byInode ? std::to_string(st.st_ino) : "save game") + "\n";
    fuzz::run("save mark", valid, o, [&](const std::string& b) {
      std::filesystem::create_directories(saves / ".game.new");
      dir.write("Saves/.game.new/units.csv", "half a save");
      dir.write(std::string("Saves/.game.new/") + vsk::kSaveMarkName, b);
      vsk::recoverSaveFolders(saves, vsk::UnmarkedLeftovers::kLogged);
      std::string kept;
      EXPECT_TRUE(vsk::readWholeFile(saves / "game" / "Info.ini", kept) && kept == "save");
      const bool removed = !std::filesystem::exists(saves / ".game.new");
      EXPECT_TRUE(removed || std::filesystem::exists(saves / ".game.new" / "units.csv"));
      std::filesystem::remove_all(saves / ".game.new");
      return removed;
    });
  }
}

// The rules file as written, with lines ended by CR alone, and in UTF-16
// with its mark written twice: each reads the same entries, and each is
// mutated from there.
TEST(FuzzCore, IniFileLoadGetAndSave) {
  fuzz::ScratchFolder dir;
  const std::string valid = fuzz::readRepoFile(std::string(kScenarioFolder) + "/consts_Germany.ini");
  std::string crAlone;
  for (std::size_t i = 0; i < valid.size(); ++i)
    if (!(valid[i] == '\n' && i > 0 && valid[i - 1] == '\r')) crAlone += valid[i] == '\n' ? '\r' : valid[i];
  const std::string utf16 = "\xFF\xFE\xFF\xFE" + vsk::toUtf16le(vsk::fromUtf8(valid));
  cIniFile asWritten(vsk::widePath(dir.write("valid.ini", valid)));
  const struct {
    const char* name;
    const std::string& bytes;
    std::uint64_t seed;
  } shapes[] = {{"ini", valid, 102}, {"ini_cr", crAlone, 103}, {"ini_utf16", utf16, 104}};
  for (const auto& shape : shapes) {
    SCOPED_TRACE(shape.name);
    const cIniFile same(vsk::widePath(dir.write("same.ini", shape.bytes)));
    EXPECT_EQ(same.text(), asWritten.text());
    EXPECT_TRUE(same.damagedLines().empty());
    fuzz::Options o;
    o.seed = shape.seed;
    o.mutations = 300;
    fuzz::run(shape.name, shape.bytes, o, [&](const std::string& b) {
      const std::wstring path = vsk::widePath(dir.write("test.ini", b));
      cIniFile ini;
      if (!ini.load(path)) return false;
      (void)ini.getInteger("Technology/TanksCostOfInvestment", 0);
      (void)ini.getFloat("Technology/SubsCostOfInvestment", 0);
      (void)ini.getString("MovementPointsForLandUnitOnWarfareLevels/UnitType4", L"");
      (void)ini.getBoolean("Main/Fullscreen", false);
      ini.fileName = vsk::widePath(dir.path() / "saved.ini");
      EXPECT_TRUE(ini.save());
      cIniFile again;
      return again.load(ini.fileName);
    });
  }
}

TEST(FuzzCore, StringBase) {
  const vsk::langdb::Result source = vsk::langdb::parseSource(fuzz::readRepoFile("data/lang/ENG.txt"), "ENG.txt");
  ASSERT_TRUE(source.errors.empty());
  // The first hundred records: a built base, small enough for many cases.
  std::vector<vsk::StringBaseRecord> records(source.records.begin(),
                                             source.records.begin() + std::min<std::size_t>(100, source.records.size()));
  std::string db;
  ASSERT_TRUE(vsk::encodeStringBase(records, db));
  fuzz::Options o;
  o.kind = fuzz::Kind::Binary;
  o.seed = 103;
  o.mutations = 500;
  o.fields = {{1, 8}, {9, 1}, {10 + records[0].key.size(), 2}};
  const std::string key = records[0].key;
  fuzz::run("langdb", db, o, [&](const std::string& b) {
    cTextBase texts;
    if (!texts.loadBytes(b, true, L"lang_ENG.db")) return false;
    (void)texts.getText(key);
    return true;
  });
}

// The global rules file as the game loads it (rules left unfilled or bad
// impulses end the load as a fatal data error), then a country's file over
// the valid global rules.
TEST(FuzzCore, RulesFiles) {
  fuzz::ScratchFolder dir;
  const std::wstring pattern = vsk::widePath(dir.path()) + L"/%s";
  const std::string global = fuzz::readRepoFile(std::string(kScenarioFolder) + "/consts.ini");
  const std::string germany = fuzz::readRepoFile(std::string(kScenarioFolder) + "/consts_Germany.ini");
  cConsts none;

  fuzz::Options o;
  o.seed = 104;
  o.mutations = 70;
  o.maxCuts = 30;
  fuzz::run("consts", global, o, [&](const std::string& b) {
    dir.write("consts.ini", b);
    cConsts rules;
    return rules.load(pattern, nullptr, none);
  });

  dir.write("consts.ini", global);
  cConsts base;
  cConsts::LoadReport report;
  ASSERT_TRUE(base.loadWithReport(pattern, nullptr, none, report));
  const std::wstring name = L"Germany";
  o.maxCuts = 50;
  o.seed = 105;
  o.mutations = 150;
  o.refusalLogs = false;  // a country file that cannot be read is silently left out
  fuzz::run("consts_country", germany, o, [&](const std::string& b) {
    dir.write("consts_Germany.ini", b);
    cConsts rules = base;
    cConsts::LoadReport r;
    return rules.loadWithReport(pattern, &name, base, r);
  });
}

}  // namespace
