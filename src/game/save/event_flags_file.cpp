// "flags.txt", the events' flags, with its reader and its writer.
#include <algorithm>
#include <climits>
#include <string>
#include <string_view>
#include <vector>

#include "core/fatal.h"
#include "core/format.h"
#include "core/log_limit.h"
#include "core/numbers.h"
#include "core/paths.h"
#include "game/save/game_files_common.h"
#include "game/gra.h"
#include "game/save/saver.h"
#include "world/country/saved_ranges.h"


// Replaces the whole flag table. The line "5;2;" sets flag 5 to 2, and a flag the file does not
// name ends at 0, which is what lets flagsText leave out the zeros.
void cGra::loadFlags(const std::filesystem::path& folder) {
  const std::filesystem::path path = folder / "flags.txt";
  vsk::logLine(L"Opening the event flags file " + vsk::shownPath(path));
  std::string bytes;
  if (!vsk::readWholeFile(path, bytes)) vsk::fatalCannotOpen(path);
  vsk::logLine(L"Otwarcie OK");
  // Sized before the loop, since the lines below store by index and never grow the table.
  eventFlags.assign(kEventFlagCount, 0);
  vsk::LogLimit lines(L"flags.txt");
  vsk::NumberReader numbers("flags.txt", 0, &lines);
  int lineNo = 0;
  // The line each flag was given at: the game writes each flag once.
  std::vector<int> flagLines(kEventFlagCount, 0);
  for (std::string_view line : game_files::splitLines(bytes)) {
    ++lineNo;
    if (line.empty() || line.front() == '#') continue;
    const auto fields = game_files::splitFields(line);
    // splitFields drops empty fields, so ";3;4" would come back as flag 3 with value 4. The test
    // of the first character catches such a line, whose flag number is missing.
    if (fields.size() < 2 || line.front() == ';') {
      if (lines.admit("no flag;value"))
        vsk::logFormat("WARNING: flags.txt line %i has no flag;value; skipped", lineNo);
      continue;
    }
    if (fields.size() > 2 && lines.admit("more than flag;value"))
      vsk::logFormat("WARNING: flags.txt line %i has %i fields, 2 expected; the rest is ignored", lineNo,
                               static_cast<int>(fields.size()));
    // The flags change what the events do: a number that is not one ends
    // the load.
    numbers.setLine(lineNo);
    // Read over the full long long range so that the test below, and not the number reader,
    // decides about a flag number outside the table: it costs its line, not the load.
    const long long flag = numbers.integer(fields[0], "Flag number", LLONG_MIN, LLONG_MAX, vsk::NumberReader::kClamp);
    if (flag < 0 || flag >= kEventFlagCount) {
      if (lines.admit("a flag number out of range"))
        vsk::logFormat("WARNING: flags.txt line %i: flag number %lli outside 0..%i; skipped", lineNo, flag,
                               kEventFlagCount - 1);
      continue;
    }
    // 0 means not given yet, which is free for that use because line numbers start at 1. The
    // reference writes through to the table, and only the first line is stored, so a third mention
    // still names the first.
    int& first = flagLines[static_cast<std::size_t>(flag)];
    if (first != 0 && lines.admit("a flag given again"))
      vsk::logFormat("WARNING: flags.txt line %i: flag %lli is given again (first at line %i); the later value holds",
                     lineNo, flag, first);
    if (first == 0) first = lineNo;
    // Events add to the flags: a value beyond the table's range is brought
    // to its nearer end.
    const sSavedRange& range = saved_range::kEventFlagValue;
    const long long value = numbers.integer(fields[1], range.field, LLONG_MIN, LLONG_MAX, vsk::NumberReader::kClamp);
    if (!range.holds(static_cast<double>(value)) && lines.admit("a flag value out of range"))
      vsk::logFormat("WARNING: flags.txt line %i: flag %lli is %lli, outside %lli..%lli; read as %i", lineNo,
                               flag, value, range.lowest(), range.highest(), range.heldInt(value));
    eventFlags[static_cast<std::size_t>(flag)] = range.heldInt(value);
  }
}

// Writes only the flags that are not 0: a table of 0, 3, 0, -1 gives the rows "1;3;" and "3;-1;".
// The closing ';' makes no third field when loadFlags splits the row.
std::string cGameSaver::flagsText() const {
  std::string out = "# flag no;flag value";
  const std::vector<int>& flags = gGra->eventFlags;
  for (std::size_t i = 0; i < flags.size(); ++i)
    if (flags[i] != 0) out += "\r\n" + std::to_string(i) + ";" + std::to_string(flags[i]) + ";";
  return out;
}

// flagsText dereferences gGra, so the pointer is tested before it.
bool cGameSaver::writeFlags(const std::filesystem::path& folder) {
  return gGra && writeSaveFile(folder, L"flags.txt", flagsText());
}
