/*
 * Converts a map to a readable text and back. Reading splits the text into lines, and one cursor
 * walks them: every statement reader starts at the cursor and leaves it behind the last line it
 * used. The size must come before the first layer, and a set of chances before the layer row that
 * names it; a failure empties the map and reports the line. Writing produces the same statements
 * in an order the reader accepts. Both directions share the table of numeric layers and the
 * terrain letters, so a change there alters reading and writing together.
 */
#include "world/map_text.h"

#include <array>
#include <map>
#include <sstream>
#include <vector>

#include "core/numbers.h"
#include "world/country/saved_ranges.h"
#include "world/map.h"

namespace vsk {

namespace {

// A letter's position is its terrain code: '~' is 0, 'p' is 1, 'd' is 7. Reordering the letters
// would change the meaning of texts already written.
constexpr char kTerrainChars[] = "~pfrshmd";

// Describes one numeric layer by plain function pointers, which the captureless lambdas of
// VSK_LAYER convert to. The setter narrows without checking: 300 put into an 8-bit field would
// become 44, so callers compare with maxValue first.
struct sLayer {
  const char* name;
  int maxValue;
  int (*get)(const cHex&);
  void (*set)(cHex&, int);
};

#define VSK_LAYER(NAME, MAX, FIELD, TYPE)                              \
  sLayer {                                                             \
    NAME, MAX, [](const cHex& h) { return static_cast<int>(h.FIELD); }, \
        [](cHex& h, int v) { h.FIELD = static_cast<TYPE>(v); }          \
  }

// The order here is the order mapToText writes. Terrain and chances are absent because their rows
// have forms of their own. The array size must match the entries: a spare element would have a
// null name, which findLayer would then compare.
const std::array<sLayer, 13> kLayers = {
    VSK_LAYER("controller", 255, controller, std::uint8_t),
    VSK_LAYER("owner", 255, owner, std::uint8_t),
    VSK_LAYER("original", 255, originalOwner, std::uint8_t),
    VSK_LAYER("river", 255, riverSides, std::uint8_t),
    VSK_LAYER("seanode", 65535, seaNodeId, std::uint16_t),
    VSK_LAYER("sprite", 255, spriteVariant, std::uint8_t),
    VSK_LAYER("fort", static_cast<int>(saved_range::kHexFortLevel.highest()), fortLevel, std::uint8_t),
    VSK_LAYER("weather", 255, weather, std::int32_t),
    VSK_LAYER("coastal", 1, coastal, std::uint8_t),
    VSK_LAYER("weatherzone", 1, weatherZone, std::uint8_t),
    VSK_LAYER("rail", 1, railroad, std::uint8_t),
    VSK_LAYER("repair", 255, railRepairCounter, std::uint8_t),
    VSK_LAYER("reserved", 255, reserved, std::uint8_t),
};
#undef VSK_LAYER

// Null is also the answer for "terrain" and "chances", so the caller has to tell these from an
// unknown name.
const sLayer* findLayer(std::string_view name) {
  for (const sLayer& l : kLayers)
    if (name == l.name) return &l;
  return nullptr;
}

// The ordering compares all 24 values, which lets mapToText use the set as a map key and give
// equal sets one name.
struct sChances {
  std::array<std::uint8_t, 24> v{};  // mud January..December, winter January..December
  bool operator<(const sChances& o) const { return v < o.v; }
  bool operator==(const sChances& o) const { return v == o.v; }
};

// Any run of blanks or tabs separates, so no token is ever empty and a blank line gives an empty
// list.
std::vector<std::string> split(const std::string& line) {
  std::istringstream in(line);
  std::vector<std::string> out;
  std::string t;
  while (in >> t) out.push_back(t);
  return out;
}

// The text's lines, without their line ends; a last line without one too.
std::vector<std::string> mapTextLines(std::string_view text) {
  std::vector<std::string> lines;
  std::string cur;
  // Dropping '\r' makes Windows line ends work. Blank lines stay in the list, so indexes still
  // match the line numbers in error messages.
  for (char c : text) {
    if (c == '\n') {
      lines.push_back(cur);
      cur.clear();
    } else if (c != '\r') {
      cur += c;
    }
  }
  if (!cur.empty()) lines.push_back(cur);
  return lines;
}

// Reads the map text's statements in turn ("size", "chances", "layer" and
// its rows) into the map. Each reader returns false after `fail`, which
// leaves the map empty and the error naming the line.
class cMapTextReader {
 public:
  // Keeps references to the map and the error text, so both must outlive the reader. The cursor is
  // never rewound: one reader serves one read.
  cMapTextReader(std::string_view text, cMap& map, std::string& error)
      : lines_(mapTextLines(text)), map_(map), error_(error) {}

  bool read() {
    while (nextDataLine(at_)) {
      const auto t = split(lines_[at_]);
      if (t[0] == "size") {
        if (!readSize(t)) return false;
      } else if (t[0] == "chances") {
        if (!readChances(t)) return false;
      } else if (!readLayer(t)) {
        return false;
      }
    }
    if (w_ == 0) return fail(lines_.size() ? lines_.size() - 1 : 0, "no size");
    // The owner defaults to the controller, the original owner to the owner.
    for (cHex& hex : map_.hexes) {
      if (!haveOwner_) hex.owner = hex.controller;
      // Runs after the owner is filled in, so a default passes through both steps: controller 3
      // with neither layer gives 3 for all three, while an owner layer saying 5 makes the original
      // owner 5.
      if (!haveOriginal_) hex.originalOwner = hex.owner;
    }
    error_.clear();
    return true;
  }

 private:
  // Takes a zero-based index and reports it counted from 1. The size 0 x 0 lies outside the
  // allowed range, which is how allocate is made to leave the map empty.
  bool fail(std::size_t line, const std::string& what) {
    error_ = "line " + std::to_string(line + 1) + ": " + what;
    map_.allocate(0, 0);
    return false;
  }

  // Moves `at` to the next line that is neither empty nor a comment; false
  // at the end of the text.
  bool nextDataLine(std::size_t& at) const {
    while (at < lines_.size()) {
      const auto t = split(lines_[at]);
      if (!t.empty() && t[0][0] != '#') return true;
      ++at;
    }
    return false;
  }

  bool readSize(const std::vector<std::string>& t) {
    if (t.size() != 3 || !parseInt(t[1], w_) || !parseInt(t[2], h_) || w_ < 1 || h_ < 1 || w_ > cMap::kMaxSize ||
        h_ > cMap::kMaxSize)
      return fail(at_, "size needs a width and a height of 1 to 100");
    map_.allocate(w_, h_);
    for (cHex& hex : map_.hexes) hex.markValue = -1;
    ++at_;
    return true;
  }

  bool readChances(const std::vector<std::string>& t) {
    // The 26 words are the keyword, the name and the 24 values, so value k stands at word 2 + k.
    if (t.size() != 26) return fail(at_, "chances needs a name and 24 percentages");
    sChances c;
    for (int k = 0; k < 24; ++k) {
      int v;
      if (!parseInt(t[2 + k], v) || v < 0 || v > 255) return fail(at_, "bad percentage " + t[2 + k]);
      c.v[static_cast<std::size_t>(k)] = static_cast<std::uint8_t>(v);
    }
    // Defining a name again replaces the set for later rows only, since rows already read copied
    // the numbers into their hexes.
    chances_[t[1]] = c;
    ++at_;
    return true;
  }

  // "layer <name>" and its rows; the rail layer also sets the railroads as
  // they were before.
  bool readLayer(const std::vector<std::string>& t) {
    if (t[0] != "layer" || t.size() != 2) return fail(at_, "expected size, chances or layer");
    if (w_ == 0) return fail(at_, "layer before size");
    const std::string name = t[1];
    const sLayer* layer = findLayer(name);
    if (!layer && name != "terrain" && name != "chances") return fail(at_, "unknown layer " + name);
    haveOwner_ |= name == "owner";
    haveOriginal_ |= name == "original";
    ++at_;
    // Blank and comment lines may stand between rows: the cursor skips them while the row count
    // does not move.
    for (int row = 0; row < h_; ++row, ++at_) {
      if (!nextDataLine(at_)) return fail(at_, "layer " + name + " needs " + std::to_string(h_) + " rows");
      if (!readLayerRow(name, layer, row)) return false;
    }
    if (name == "rail")
      for (cHex& hex : map_.hexes) hex.previousRailroad = hex.railroad;
    return true;
  }

  // One row: terrain as letters, the names of chances, or numbers.
  bool readLayerRow(const std::string& name, const sLayer* layer, int row) {
    const auto cells = split(lines_[at_]);
    // Letters are recognised row by row: one word, exactly as long as the map is wide, made only
    // of terrain letters. Anything else is read as numbers, so on a map one hex wide "p" is a
    // letter and "7" a number.
    if (name == "terrain" && cells.size() == 1 && static_cast<int>(cells[0].size()) == w_ &&
        cells[0].find_first_not_of(kTerrainChars) == std::string::npos) {
      for (int col = 0; col < w_; ++col)
        map_.getHex(col, row)->terrain =
            static_cast<std::uint8_t>(std::string_view(kTerrainChars).find(cells[0][static_cast<std::size_t>(col)]));
      return true;
    }
    if (static_cast<int>(cells.size()) != w_)
      return fail(at_, "layer " + name + " row needs " + std::to_string(w_) + " values");
    for (int col = 0; col < w_; ++col) {
      const std::string& cell = cells[static_cast<std::size_t>(col)];
      cHex& hex = *map_.getHex(col, row);
      if (name == "chances") {
        auto it = chances_.find(cell);
        if (it == chances_.end()) return fail(at_, "unknown chances " + cell);
        for (int m = 0; m < 12; ++m) {
          hex.mudChance[m] = it->second.v[static_cast<std::size_t>(m)];
          hex.winterChance[m] = it->second.v[static_cast<std::size_t>(12 + m)];
        }
        continue;
      }
      int v;
      // Terrain given as numbers has no table entry and may use the whole byte, as mapToText needs
      // for codes above 7.
      const int maxValue = layer ? layer->maxValue : 255;
      if (!parseInt(cell, v) || v < 0 || v > maxValue) return fail(at_, "bad value " + cell + " in layer " + name);
      if (layer)
        layer->set(hex, v);
      else
        hex.terrain = static_cast<std::uint8_t>(v);
    }
    return true;
  }

  const std::vector<std::string> lines_;
  cMap& map_;
  std::string& error_;
  std::size_t at_ = 0;
  int w_ = 0, h_ = 0;
  // "-" stands for 24 zeros from the start. mapToText relies on this and writes no definition for
  // it.
  std::map<std::string, sChances> chances_{{"-", sChances{}}};
  bool haveOwner_ = false, haveOriginal_ = false;
};

}  // namespace

bool mapFromText(std::string_view text, cMap& map, std::string& error) {
  return cMapTextReader(text, map, error).read();
}

std::string mapToText(const cMap& map) {
  std::ostringstream out;
  const int w = map.getWidth(), h = map.getHeight();
  out << "size " << w << ' ' << h << '\n';
  bool plainTerrain = true;
  // One code above 7 switches the whole layer to numbers, because kTerrainChars has no letter for
  // it.
  for (const cHex& hex : map.hexes) plainTerrain &= hex.terrain < 8;
  out << "layer terrain\n";
  for (int row = 0; row < h; ++row) {
    for (int col = 0; col < w; ++col) {
      const int t = map.getHex(col, row)->terrain;
      if (plainTerrain)
        out << kTerrainChars[t];
      else
        out << (col ? " " : "") << t;
    }
    out << '\n';
  }
  for (const sLayer& layer : kLayers) {
    const std::string name = layer.name;
    // These three are written even when all zero, because the reader fills a missing one from
    // another: with controller 3 and owner 0 everywhere, a text without the owner layer would read
    // back as owner 3.
    const bool always = name == "controller" || name == "owner" || name == "original";
    // A layer holding only this value is left out, so it must equal what a freshly allocated hex
    // holds, or the map would change on the way back.
    const int def = name == "weatherzone" ? 1 : 0;
    bool used = always;
    for (const cHex& hex : map.hexes) used |= layer.get(hex) != def;
    if (!used) continue;
    out << "layer " << name << '\n';
    for (int row = 0; row < h; ++row) {
      for (int col = 0; col < w; ++col) out << (col ? " " : "") << layer.get(*map.getHex(col, row));
      out << '\n';
    }
  }
  std::map<sChances, std::string> names{{sChances{}, std::string(1, '-')}};
  std::vector<const sChances*> order;
  std::vector<std::string> cellNames(map.hexes.size());
  for (std::size_t k = 0; k < map.hexes.size(); ++k) {
    sChances c;
    for (int m = 0; m < 12; ++m) {
      c.v[static_cast<std::size_t>(m)] = map.hexes[k].mudChance[m];
      c.v[static_cast<std::size_t>(12 + m)] = map.hexes[k].winterChance[m];
    }
    auto it = names.find(c);
    if (it == names.end()) {
      std::string name(1, 'c');
      // The size already counts "-", so the first new set is called c1 and the next c2.
      name += std::to_string(names.size());
      it = names.emplace(c, std::move(name)).first;
      // Keys of a std::map stay in place as it grows, so the pointer remains valid. The list keeps
      // the order of first appearance, which the map sorted by content would lose.
      order.push_back(&it->first);
    }
    cellNames[k] = it->second;
  }
  if (!order.empty()) {
    // The definitions go out before the layer, as the reader looks each name up at once.
    for (const sChances* c : order) {
      out << "chances " << names[*c];
      // Without the cast the stream would print the byte as a character.
      for (std::uint8_t v : c->v) out << ' ' << static_cast<int>(v);
      out << '\n';
    }
    out << "layer chances\n";
    for (int row = 0; row < h; ++row) {
      for (int col = 0; col < w; ++col) out << (col ? " " : "") << cellNames[static_cast<std::size_t>(row * w + col)];
      out << '\n';
    }
  }
  return out.str();
}

}  // namespace vsk
