// The per-country rules writer: what a country's block holds apart from the
// global block, as "consts_<name>.ini" in a saved game's folder, in the form
// the loader reads back.
#include <string>

#include "core/fatal.h"
#include "core/format.h"
#include "core/ini.h"
#include "core/log.h"
#include "core/numbers.h"
#include "core/paths.h"
#include "rules/const_names.h"
#include "rules/consts.h"

namespace {

std::string valueText(const cConsts& c, int type, int slot) {
  return type == cConsts::kInt ? vsk::formatInt(c.intAt(slot)) : vsk::formatFloat(c.floatAt(slot));
}

// Cuts at the last bracket, so "x[3]" gives "x" and "x[1][2]" gives "x[1]". An empty result means
// a plain value, which is how saveCountryFile tells the two apart.
std::string arrayOf(const std::string& name) {
  const auto b = name.rfind('[');
  return b == std::string::npos ? std::string() : name.substr(0, b);
}

}  // namespace

cConsts::FileWrite cConsts::saveCountryFile(std::wstring_view folder, const std::wstring* countryName,
                                            const cConsts& global) {
  // The null test comes before countryName is dereferenced below.
  if (!modified || !countryName) return FileWrite::kNothingToWrite;
  cIniFile ini;
  // The name becomes part of the path, so it is checked before the path is built.
  if (!vsk::checkSafeName(*countryName, "country name")) return FileWrite::kFailed;

  std::wstring fileName(folder);
  fileName += L"\\consts_";
  fileName += *countryName;
  fileName += L".ini";

  bool anything = false;
  consoleLog().setEnabled(false);
  const auto& keys = constKeyTable();
  for (int i = 0; i < kConstNameCount;) {
    const sConstKeyInfo& k = keys[i];
    // A key equal to the global block is left out, so the file holds differences.
    if (!k.hasEntry() || !keyDiffers(i, global)) {
      ++i;
      continue;
    }
    // One differing element writes the whole array under its bare name. If elements sit at 10 to
    // 14 and 12 is the first to differ, the array is written once and i resumes at 15. This needs
    // an array's elements to be adjacent in the table.
    const std::string array = arrayOf(k.name);
    if (array.empty()) {
      ini.setStringNarrow(k.name, valueText(*this, k.type, k.slot));
      ++i;
    } else {
      int count = 0;
      ini.setStringNarrow(array, joinArrayValues(array, &count));
      // Resume after the array's last element.
      while (i < kConstNameCount && arrayOf(keys[i].name) == array) ++i;
    }
    anything = true;
  }
  // These keys are compared as a whole: a list with one changed slot is written in full, as
  // "1;2;3", while a non-list key takes its last slot and so needs at least one.
  for (const sFileKeyInfo& f : constFileKeys()) {
    if (!fileKeyDiffers(f, global)) continue;
    std::string text;
    if (f.isList) {
      for (std::size_t e = 0; e < f.slots.size(); ++e) {
        if (e) text += ';';
        text += valueText(*this, f.type, f.slots[e]);
      }
    } else {
      text = valueText(*this, f.type, f.slots.back());
    }
    ini.setStringNarrow(f.key, text);
    anything = true;
  }
  consoleLog().setEnabled(true);

  if (!anything) {
    // The values match the global block again, so the next call can return at the top without
    // comparing.
    modified = false;
    return FileWrite::kNothingToWrite;
  }
  ini.fileName = fileName;
  ini.loaded = true;
  return ini.save() ? FileWrite::kWritten : FileWrite::kFailed;
}
