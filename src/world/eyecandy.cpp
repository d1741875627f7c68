// Map decorations from the scenario's "eyecandies_<skin>.csv" or
// "eyecandies.csv": one record per hex.
#include <filesystem>
#include <string>
#include <vector>

#include "core/fatal.h"
#include "core/format.h"
#include "core/numbers.h"
#include "core/paths.h"
#include "core/text.h"
#include "framework/textures.h"
#include "world/map.h"

namespace {

constexpr const wchar_t* kBadNumber = L"bad lexical cast: source type value could not be interpreted as target";

// The ';'-separated fields of a line; a run of ';' counts as one separator.
std::vector<std::string> splitDecorFields(std::string_view line) {
  std::vector<std::string> out;
  std::string field;
  for (char c : line) {
    // A field is stored only when it holds text, so an empty column shifts the later ones left:
    // "12;7;;5" gives three fields, 12, 7 and 5.
    if (c == ';') {
      if (!field.empty()) out.push_back(field);
      field.clear();
    } else {
      field += c;
    }
  }
  if (!field.empty()) out.push_back(field);
  return out;
}

// Top-left pixel of a decoration cell; file values saturate, never overflow.
int cellPixel(int cell) { return vsk::saturateToInt(167LL * cell + 1); }

}  // namespace

// Returns true only when the skin's own file was loaded; after falling back to the common file the
// answer is false, even if that file loaded well.
bool cMap::loadEyecandiesOfSkin(std::wstring_view folder, std::wstring_view skin) {
  if (!skin.empty()) {
    const std::wstring own = L"eyecandies_" + std::wstring(skin) + L".csv";
    const std::filesystem::path file = vsk::joinSafe(vsk::fsPath(folder), own, "decorations file");
    // Testing for the file first keeps a skin without one from logging a load error; the
    // error_code overload reports a failed test as false instead of throwing.
    std::error_code ec;
    if (!file.empty() && std::filesystem::is_regular_file(file, ec) &&
        loadEyecandies(folder, std::wstring(skin).c_str()))
      return true;
  }
  loadEyecandies(folder, nullptr);
  return false;
}

// Old decorations are cleared before anything can fail, so a false return leaves none behind. Bad
// rows are logged and don't change the true result.
bool cMap::loadEyecandies(std::wstring_view folder, const wchar_t* skin) {
  resetDecorations();
  if (!vsk::sharedTexture(vsk::texture_slot::kDecorations).isLoaded()) return false;

  std::wstring fileName = L"eyecandies.csv";
  if (skin) fileName = L"eyecandies_" + std::wstring(skin) + L".csv";
  std::wstring path = std::wstring(folder) + L"\\" + fileName;
  std::string bytes;
  std::filesystem::path file = vsk::joinSafe(vsk::fsPath(folder), fileName, "decorations file");
  if (file.empty() || !vsk::readWholeFile(file, bytes)) {
    vsk::logLine(L"ERROR unable to load eyecandies data:");
    vsk::logLine(vsk::escapedText(path));
    return false;
  }

  std::size_t start = 0;
  while (start <= bytes.size()) {
    std::size_t end = bytes.find('\n', start);
    if (end == std::string::npos) end = bytes.size();
    std::string_view line(bytes.data() + start, end - start);
    start = end + 1;
    // A file written with CR LF keeps its last field a number.
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    if (line.empty() || line.front() == '#') {
      // The last line ends at the buffer's end rather than at a newline, so the loop must stop
      // here too, also for an empty file.
      if (end == bytes.size()) break;
      continue;
    }
    const std::vector<std::string> f = splitDecorFields(line);
    if (f.size() < 9) {
      // Lines with fewer than nine numbers name no complete decoration.
      vsk::logFormat(L"WARNING incorrect entry in %s/eyecandies.csv:\n%s", vsk::escapedText(folder),
                               vsk::escapedText(vsk::fromUtf8(line)));
    } else {
      int v[9];
      // Counts the leading fields that are numbers, stopping at the first bad one; fields after
      // the ninth are ignored. The record takes just the complete groups before that point: with a
      // bad sixth field, layer, depth and fair cell are set, while snow and mud stay as they were.
      int parsed = 0;
      while (parsed < 9 && vsk::parseInt(f[static_cast<std::size_t>(parsed)], v[parsed])) ++parsed;
      sEyecandy* rec = nullptr;
      if (parsed >= 2) {
        // The position must be checked before it becomes an index, since both numbers come
        // straight from the file.
        if (isInside(v[0], v[1])) {
          rec = &decorations[static_cast<std::size_t>(v[1]) * width + v[0]];
        } else {
          vsk::logFormat(L"WARNING decoration outside the map at (%i,%i) in %s", v[0], v[1],
                                   vsk::escapedText(folder));
        }
      }
      if (rec) {
        if (parsed >= 3) {
          rec->layerKey = v[2];
          // A higher layer key gives a smaller depth: key 0 gives 0.99, key 39 gives 0.6. The long
          // long subtraction can't overflow for any int in the file.
          rec->depth = static_cast<float>(39LL - v[2]) / 100.0f + 0.6f;
        }
        // The file holds cell numbers, the record pixels: cell 3 becomes 167 * 3 + 1 = 502.
        if (parsed >= 5) rec->fairX = cellPixel(v[3]), rec->fairY = cellPixel(v[4]);
        if (parsed >= 7) rec->snowX = cellPixel(v[5]), rec->snowY = cellPixel(v[6]);
        if (parsed >= 9) rec->mudX = cellPixel(v[7]), rec->mudY = cellPixel(v[8]);
      }
      if (parsed < 9) vsk::logFormat(L"ERROR incorrect entry data format: %s", kBadNumber);
    }
    if (end == bytes.size()) break;
  }
  return true;
}
