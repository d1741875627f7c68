// vsk-rules: developer checks of a scenario's game rules.
//
//   vsk-rules check <folder>
//     Loads <folder>/consts.ini as the game loads the global rules and prints
//     every slot that no value reached, by key name; then loads each
//     consts_<country>.ini of the folder over the global rules. Exit code 0
//     when nothing is unfilled and every file loads, 1 otherwise.
#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "core/fatal.h"
#include "core/paths.h"
#include "core/services.h"
#include "core/text.h"
#include "rules/const_names.h"
#include "rules/consts.h"

namespace {

bool g_verbose = false;

// Drops the services' lines unless -v was given; standard error keeps them apart from the report
// on standard output.
void quietSink(std::wstring_view line) {
  if (g_verbose) std::fprintf(stderr, "%s\n", vsk::toUtf8(line).c_str());
}

int usage() {
  std::fprintf(stderr, "usage: vsk-rules check <scenario folder> [-v]\n");
  return 2;
}

// Returns the exit code. Without consts.ini it stops at once, since the country files are loaded
// over the global rules; a country file that fails is only counted, and the rest are still tried.
int check(const std::filesystem::path& folder) {
  const std::wstring pattern = vsk::widePath(folder) + L"/%s";
  cConsts global;
  cConsts::LoadReport report;
  if (!global.loadWithReport(pattern, nullptr, global, report)) {
    std::printf("%s: cannot open consts.ini\n", folder.string().c_str());
    return 1;
  }
  const auto& slots = constSlotTable();
  for (int s : report.unfilledSlots) std::printf("unfilled slot %d: %s\n", s, slots[s].name.c_str());
  for (int m : report.badImpulseMonths)
    std::printf("ImpulsesPerMonth of month %d is %d, outside 1 to 30\n", m, global.intAt(m));
  std::printf("%zu unfilled slots\n", report.unfilledSlots.size());
  int failures = static_cast<int>(report.unfilledSlots.size() + report.badImpulseMonths.size());

  std::vector<std::filesystem::path> countryFiles;
  std::error_code ec;
  for (const auto& entry : std::filesystem::directory_iterator(folder, ec)) {
    const std::string name = entry.path().filename().string();
    // "consts_" and ".ini" take 11 characters, so a longer name has at least one left for the
    // country; consts.ini itself lacks the underscore.
    if (name.size() > 11 && name.rfind("consts_", 0) == 0 && name.substr(name.size() - 4) == ".ini")
      countryFiles.push_back(entry.path());
  }
  // The directory iterator gives no fixed order; sorting keeps the output the same from run to
  // run.
  std::sort(countryFiles.begin(), countryFiles.end());
  for (const auto& file : countryFiles) {
    const std::string fileName = file.filename().string();
    // "consts_POL.ini" has 14 characters: 3 from position 7 give "POL".
    const std::wstring country = vsk::fromUtf8(fileName.substr(7, fileName.size() - 11));
    // A fresh copy for each country, so values from one file do not reach the next.
    cConsts block = global;
    const bool ok = block.load(pattern, &country, global);
    std::printf("%s: %s\n", fileName.c_str(),
                !ok ? "cannot be loaded" : block.modified ? "loaded, differs from the global rules"
                                                          : "loaded, same as the global rules");
    // Differing from the global rules is no failure.
    if (!ok) ++failures;
  }
  return failures == 0 ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv) {
  std::vector<std::string> args(argv + 1, argv + argc);
  for (auto it = args.begin(); it != args.end();) {
    if (*it == "-v") {
      g_verbose = true;
      // erase returns the element after the removed one, so the iterator must not advance here as
      // well. This lets -v stand anywhere among the arguments.
      it = args.erase(it);
    } else {
      ++it;
    }
  }
  if (args.size() != 2 || args[0] != "check") return usage();
  // Started after -v is read, so lines logged during the start obey it too.
  vsk::startToolServices(&quietSink);
  return check(std::filesystem::path(args[1]));
}
