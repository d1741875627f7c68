// One libFuzzer program per reader: VSK_FUZZ_READER names the reader the
// program feeds. A reader may accept the bytes, refuse them or end with a
// fatal data error (thrown here); libFuzzer and the sanitizers catch the rest.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include <unistd.h>

#include "core/csv.h"
#include "core/fatal.h"
#include "core/ini.h"
#include "core/paths.h"
#include "core/textbase.h"
#include "framework/gui_layout.h"
#include "game/gra.h"
#include "game/reports.h"
#include "game/war_notices.h"
#include "world/country/commander.h"
#include "world/country/countries_file.h"
#include "world/country/country.h"
#include "world/country/relations.h"
#include "world/map.h"
#include "world/map_text.h"

namespace {

// Readers that only take a file read it from here.
std::filesystem::path scratchFile(const char* name) {
  static const std::filesystem::path dir = [] {
    auto d = std::filesystem::temp_directory_path() / ("vsk_libfuzzer_" + std::to_string(::getpid()));
    std::filesystem::create_directories(d);
    return d;
  }();
  return dir / name;
}

void read(std::string_view reader, const std::string& bytes) {
  if (reader == "csv") {
    cCsvReader csv;
    csv.openBytes(bytes);
    while (!csv.isAtEnd()) csv.readRecord(true);
  } else if (reader == "ini") {
    const auto path = scratchFile("fuzz.ini");
    vsk::writeWholeFile(path, bytes);
    cIniFile ini(vsk::widePath(path));
    (void)ini.getInteger("Main/ResolutionX", 0);
  } else if (reader == "langdb") {
    cTextBase texts;
    texts.loadBytes(bytes, true, L"fuzz");
  } else if (reader == "map") {
    cMap map;
    std::wstring error;
    map.parseMapFile(bytes, error);
  } else if (reader == "maptext") {
    cMap map;
    std::string error;
    vsk::mapFromText(bytes, map, error);
  } else if (reader == "countries") {
    std::vector<cCountry*> countries;
    std::wstring error;
    parseCountries(bytes, sCountriesFileOptions{}, countries, error);
    for (cCountry* c : countries) delete c;
  } else if (reader == "relations") {
    cRelations r;
    std::wstring error;
    r.parse(bytes, bytes, nullptr, 40, error);
  } else if (reader == "cmplosses") {
    cRelations r;
    std::wstring error;
    r.parse("", "", &bytes, 40, error);
  } else if (reader == "commanders") {
    std::vector<cCommander*> commanders;
    parseCommanders(bytes, commanders);
    for (cCommander* c : commanders) delete c;
  } else if (reader == "reports") {
    cReportsManager reports;
    reports.parse(bytes);
  } else if (reader == "guilayout") {
    static vsk::GuiLayout layout;
    vsk::parseGuiLayout(bytes, layout);
  } else if (reader == "warnotices") {
    // Three countries, the first two at war with the third, in the 24th
    // turn of a game of July 1941.
    static cGra* game = [] {
      auto* g = new cGra();
      for (int id = 1; id <= 3; ++id) {
        auto* c = new cCountry();
        c->id = id;
        g->countries.push_back(c);
      }
      g->relations.reset(3);
      g->relations.setWar(1, 3, true);
      g->relations.setWar(2, 3, true);
      g->date.set(1, 7, 1941);
      g->turnCounter = 24;
      return g;
    }();
    game->warNotices.read(bytes, L"war_notices.csv", *game);
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const bool quiet = [] {
    vsk::setLogSink([](std::wstring_view) {});
    return true;
  }();
  (void)quiet;
  vsk::FatalErrorsThrow throws;
  try {
    read(VSK_FUZZ_READER, std::string(reinterpret_cast<const char*>(data), size));
  } catch (const vsk::FatalError&) {
    // A clean end for bad data.
  }
  return 0;
}
