/*
 * Turns the files of a skin folder into the shared map and unit skin records, and picks the look
 * and fonts for a map scale out of them. A loader checks the name, fills the texture slots, has a
 * parser cut the CSV text into records and fields, makes the fonts and then selects for scale 1.0.
 * The results live in g_mapSkin and g_unitSkin, which the accessors hand out by reference and a
 * full load rewrites in place. Fonts have to be made after parsing, since a parsed style starts
 * with font -1 and zoomedFont draws nothing for it.
 */
#include "framework/skins.h"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <initializer_list>

#include "core/fatal.h"
#include "core/format.h"
#include "core/numbers.h"
#include "core/paths.h"
#include "core/text.h"
#include "framework/settings.h"
#include "framework/textures.h"

namespace vsk {

namespace {

sMapSkin g_mapSkin;
sUnitSkin g_unitSkin;
SkinHooks g_skinHooks;
// Set once the depth table has been given real values. Until then each layer has the struct's
// default depth of 0, so loadMapSkin fills in the defaults even when the skin's folder is missing.
bool g_depthsReset = false;

// Records of a text file: CR or LF ends one, empty records are dropped.
std::vector<std::string_view> records(std::string_view text) {
  // The results are views into the caller's text, which must outlive them. Since empty records are
  // dropped, the parsers may call front() on a record without a check.
  std::vector<std::string_view> out;
  std::size_t start = 0;
  // Runs one step past the last character, so a final record without a line end is kept too.
  for (std::size_t i = 0; i <= text.size(); ++i) {
    if (i == text.size() || text[i] == '\r' || text[i] == '\n') {
      if (i > start) out.push_back(text.substr(start, i - start));
      start = i + 1;
    }
  }
  return out;
}

std::vector<std::string_view> fields(std::string_view record) {
  // Unlike records, this keeps empty fields, because position gives a field its meaning: "a;;b"
  // gives three. The result has at least one field, so f[0] is valid.
  std::vector<std::string_view> out;
  std::size_t start = 0;
  for (std::size_t i = 0; i <= record.size(); ++i) {
    if (i == record.size() || record[i] == ';') {
      out.push_back(record.substr(start, i - start));
      start = i + 1;
    }
  }
  return out;
}

// Field i as a number; a missing field reads as 0.
int num(const std::vector<std::string_view>& f, std::size_t i) { return i < f.size() ? cAtoi(f[i]) : 0; }

std::wstring fieldText(const std::vector<std::string_view>& f, std::size_t i) {
  return i < f.size() ? fromUtf8(f[i]) : std::wstring();
}

gfx::Color rgb(const std::vector<std::string_view>& f, std::size_t i) {
  // Clamping keeps an out-of-range component from spilling into its neighbour's bits. The fields
  // 300, 128, 0 give 0xFFFF8000, and missing fields count as 0.
  auto byte = [&](std::size_t k) { return static_cast<gfx::Color>(std::clamp(num(f, k), 0, 255)); };
  return 0xFF000000u | (byte(i) << 16) | (byte(i + 1) << 8) | byte(i + 2);
}

// x, y, w, h as left, top, right, bottom (saturating).
gfx::Rect ltrb(const std::vector<std::string_view>& f, std::size_t i) {
  // The sums are made in 64 bits, as two large int fields could overflow before saturateToInt sees
  // them.
  const long long x = num(f, i), y = num(f, i + 1), w = num(f, i + 2), h = num(f, i + 3);
  return gfx::Rect{static_cast<int>(x), static_cast<int>(y), saturateToInt(x + w), saturateToInt(y + h)};
}

sGuiLayoutRect xywh(const std::vector<std::string_view>& f, std::size_t i) {
  return sGuiLayoutRect{num(f, i), num(f, i + 1), num(f, i + 2), num(f, i + 3)};
}

// A text style: placement in fields first..first+3, then face, height,
// weight step (weight = step x 8 + 100), first and second colour.
sTextStyle style(const std::vector<std::string_view>& f, std::size_t first) {
  sTextStyle s;
  s.rect = ltrb(f, first);
  s.face = fieldText(f, first + 4);
  s.height = num(f, first + 5);
  // A step of 75 gives 75 x 8 + 100 = 700, and an empty field gives 100.
  s.weight = saturateToInt(static_cast<long long>(num(f, first + 6)) * 8 + 100);
  s.shadow = rgb(f, first + 7);
  s.text = rgb(f, first + 10);
  s.present = s.rect.width() != 0 && s.rect.height() != 0;
  return s;
}

void setPresent(sSkinPart& p) { p.present = p.placement.w != 0 && p.placement.h != 0; }

bool readFile(const std::filesystem::path& p, std::string& out) {
  std::error_code ec;
  return std::filesystem::is_regular_file(p, ec) && readWholeFile(p, out);
}

// Makes the renderer fonts of every text style, numbered from kSkinFontBase.
void createFonts() {
  // The scaled copies were made for the old styles' faces and weights, so they go whenever the
  // skin fonts are made anew.
  g_mapSkin.zoomFonts.clear();
  int n = kSkinFontBase;
  auto make = [&](sTextStyle& s) {
    // The number advances even for a style without a face or height, which gets a number but no
    // renderer font. The map skin takes 200 for the AP text and 201 to 215 for its five blocks of
    // three texts; the unit styles follow from 216 and end far below kZoomFontBase.
    s.font = n++;
    if (!s.face.empty() && s.height > 0) gfx::renderer().createFont(s.font, s.face, s.height, s.weight);
  };
  make(g_mapSkin.apText);
  for (auto& b : g_mapSkin.blocks)
    for (auto& t : b.texts) make(t);
  for (auto& kind : g_unitSkin.sets)
    for (auto& set : kind)
      for (auto& s : set.styles) make(s);
}

// The slot holds the picture of that file (loaded, not since released).
bool holds(int slot, const std::wstring& path) {
  const cTexture& t = sharedTexture(slot);
  return t.isLoaded() && t.kind() == cTexture::kFromFile && t.path() == path;
}

int zoomOf(float scale) {
  const float z = scale * 100.0f;
  // Written as a negated range test so that NaN fails it as well; converting NaN or a value beyond
  // int would be undefined.
  if (!(z > -2.0e9f && z < 2.0e9f)) return 0;
  return static_cast<int>(z);
}

}  // namespace

sMapSkin& mapSkin() { return g_mapSkin; }
sUnitSkin& unitSkin() { return g_unitSkin; }
SkinHooks& skinHooks() { return g_skinHooks; }

const sUnitSet& sUnitSkin::panelSet(UnitKind kind) const {
  for (const sUnitSet& s : sets[static_cast<std::size_t>(kind)])
    if (s.name == L"Panel") return s;
  return set(kind);
}

void resetSpriteDepths(std::array<sSpriteDepth, kSpriteDepthCount>& depth) {
  // The defaults run from key 0 at depth 1.0 to key 34 at depth 0.66, so later layers lie further
  // in front.
  for (int i = 0; i < kSpriteDepthCount; ++i)
    depth[static_cast<std::size_t>(i)] = sSpriteDepth{2 * i, 1.0f - 0.02f * static_cast<float>(i)};
}

void parseSpriteDepths(std::string_view text, std::array<sSpriteDepth, kSpriteDepthCount>& depth) {
  // Counts the layers filled, not the records read: comment records take no slot, and layers the
  // file does not reach keep the values they had, which is why the loader resets the table first.
  std::size_t i = 0;
  for (std::string_view rec : records(text)) {
    if (i >= depth.size()) break;
    if (rec.front() == '#') continue;
    int key = num(fields(rec), 0);
    // Key 39 is the front-most at 0.6, and larger keys share it. Key 10 gives 29 / 100 + 0.6 =
    // 0.89.
    if (key >= 40) key = 39;
    depth[i++] = sSpriteDepth{key, static_cast<float>(39LL - key) / 100.0f + 0.6f};
  }
}

void parseAppearance(std::string_view text, sMapSkin& skin) {
  // A '#' record ends a block rather than heading it, so the data before the first one belongs to
  // block 0. `line` counts the data records within the block; comment and "#AP" records do not
  // move it.
  std::size_t block = 0;
  int line = 0;
  bool blockStarted = false;
  auto finishBlock = [&] {
    if (block < skin.blocks.size())
      for (sSkinPart& p : skin.blocks[block].parts) setPresent(p);
  };
  for (std::string_view rec : records(text)) {
    if (rec.front() == ';') continue;
    const auto f = fields(rec);
    // Must be tested before the plain '#', or the AP text's record would end the current block.
    if (rec.size() >= 3 && rec.substr(0, 3) == "#AP") {
      skin.apText = style(f, 1);
      continue;
    }
    if (rec.front() == '#') {
      if (blockStarted) finishBlock();
      ++block;
      line = 0;
      blockStarted = false;
      if (block >= skin.blocks.size()) break;
      continue;
    }
    if (block >= skin.blocks.size()) break;
    sCityAppearance& b = skin.blocks[block];
    blockStarted = true;
    if (line == 0) {
      b.threshold = num(f, 0);
    } else if (line <= 12) {
      // Records 1 to 12 are six pairs of source and placement: records 5 and 6 both give index 2,
      // the port, with the odd one as its source.
      sSkinPart& p = b.parts[static_cast<std::size_t>((line - 1) / 2)];
      if (line % 2 == 1) p.source = ltrb(f, 0);
      else p.placement = xywh(f, 0);
    } else if (line <= 15) {
      // Records 13 to 15 are the three texts. Their field 0 is skipped, so the style starts at
      // field 1.
      b.texts[static_cast<std::size_t>(line - 13)] = style(f, 1);
    }
    ++line;  // lines after the sixteenth of a block are ignored
  }
  // The last block may end with the file instead of a '#'. Advancing past it keeps the loop below
  // from wiping it.
  if (blockStarted) {
    finishBlock();
    ++block;
  }
  // Blocks the file did not reach are never chosen.
  for (std::size_t b = block; b < skin.blocks.size(); ++b) {
    // A scale of 0 or more never truncates below 0, so no such scale selects a threshold of -100.
    // The cleared faces make createFonts skip these texts.
    skin.blocks[b].threshold = -100;
    for (auto& t : skin.blocks[b].texts) t.face.clear();
  }
}

void parseUnitSets(std::string_view text, UnitKind kind, sUnitSkin& skin) {
  auto& sets = skin.sets[static_cast<std::size_t>(kind)];
  // The lists below are filled with push_back, so old entries have to go first. Sets the file does
  // not fill keep empty lists, in which fixed indices such as land_part::kFrozen are not valid.
  for (auto& s : sets) s = sUnitSet();
  std::vector<std::vector<std::string_view>> recs;
  // No comment records are skipped here: each set is found by counting, so one extra record would
  // shift all that follow.
  for (std::string_view rec : records(text)) recs.push_back(fields(rec));
  std::size_t r = 0;
  bool longNaval = false;
  if (!recs.empty() && recs[0][0] == "Game version") {
    double version = recs[0].size() > 1 ? cAtof(recs[0][1]) : 0.0;
    // The small tolerance lets a parsed 1.03 pass even if it comes out a hair low.
    longNaval = version >= 1.03 - 1e-9;
    r = 1;
  }
  // Only the naval file decides this flag; a version record in the land or air file is just
  // stepped over.
  if (kind == kNavalUnits) skin.longNavalLayout = longNaval;
  const int pairs = kind == kLandUnits ? 9 : kind == kAirUnits ? 7 : (longNaval ? 4 : 3);
  // Must match what the loop body consumes. Land: name and threshold 2, nine pairs 18, styles 3,
  // rects 2, frozen 2, together 27. Long naval: 2, four pairs 8, HP bar 1, styles 2, rects 2,
  // together 15.
  const std::size_t perSet = kind == kLandUnits ? 27 : kind == kAirUnits ? 21 : (longNaval ? 15 : 13);
  // A set cut short by the end of the file is dropped whole, which keeps rec(k) within range.
  for (std::size_t s = 0; s < sets.size() && r + perSet <= recs.size(); ++s, r += perSet) {
    sUnitSet& set = sets[s];
    auto rec = [&](std::size_t k) -> const std::vector<std::string_view>& { return recs[r + k]; };
    set.name = fieldText(rec(0), 0);
    set.threshold = num(rec(1), 0);
    std::size_t k = 2;
    for (int p = 0; p < pairs; ++p, k += 2) {
      sSkinPart part;
      part.source = ltrb(rec(k), 0);
      part.placement = xywh(rec(k + 1), 0);
      set.pairs.push_back(part);
    }
    if (kind == kNavalUnits) set.rects.push_back(xywh(rec(k++), 0));  // HP bar
    const int styles = kind == kNavalUnits ? 2 : 3;
    for (int t = 0; t < styles; ++t) set.styles.push_back(style(rec(k++), 0));
    set.rects.push_back(xywh(rec(k++), 0));  // counter
    set.rects.push_back(xywh(rec(k++), 0));  // roundel or flag
    // The frozen pair stands at the end of a land set, after the rects, and is pushed last to land
    // at index 9.
    if (kind == kLandUnits) {
      sSkinPart frozen;
      frozen.source = ltrb(rec(k), 0);
      frozen.placement = xywh(rec(k + 1), 0);
      set.pairs.push_back(frozen);
    }
    for (sSkinPart& p : set.pairs) setPresent(p);
  }
}

std::map<int, std::pair<gfx::Color, gfx::Color>> parseCountryColours(std::string_view text, int countryCount,
                                                                     bool scenarioFile) {
  std::map<int, std::pair<gfx::Color, gfx::Color>> out;
  // Reads up to the first character that is not a hex digit; an empty field gives 0. Unlike rgb it
  // adds no alpha, so "FF8000" gives 0x00FF8000.
  auto hex = [](std::string_view s) {
    gfx::Color v = 0;
    for (char c : s) {
      int d = c >= '0' && c <= '9' ? c - '0' : c >= 'a' && c <= 'f' ? c - 'a' + 10 : c >= 'A' && c <= 'F' ? c - 'A' + 10 : -1;
      if (d < 0) break;
      v = (v << 4) | static_cast<gfx::Color>(d);
    }
    return v;
  };
  const std::size_t minFields = scenarioFile ? 5 : 4;
  const std::size_t first = scenarioFile ? 3 : 2;
  for (std::string_view rec : records(text)) {
    if (rec.front() == '#') continue;
    const auto f = fields(rec);
    if (f.size() < minFields || f[0] == "Game version") continue;
    int id = 0;
    if (!parseInt(f[0], id) || id < 1 || id > countryCount) continue;
    // When an id occurs twice, the later record wins.
    out[id] = {hex(f[first]), hex(f[first + 1])};
  }
  return out;
}

namespace {
std::wstring firstMissingFile(const std::wstring& folder, std::initializer_list<const wchar_t*> files) {
  for (const wchar_t* file : files) {
    // With an error code, a path that cannot be examined counts as missing instead of throwing.
    std::error_code ec;
    if (!std::filesystem::is_regular_file(fsPath(folder + L"\\" + file), ec)) return file;
  }
  return {};
}
}  // namespace

std::wstring missingMapSkinFile(const std::wstring& folder) {
  // "sprites_depth.csv" is not required, since loadMapSkin falls back on the default depths.
  return firstMissingFile(folder, {L"terrain.png", L"others.png", L"eyecandies.png", L"appearance.csv"});
}

std::wstring missingUnitSkinFile(const std::wstring& folder) {
  return firstMissingFile(folder,
                          {L"units.png", L"info.png", L"land_units.csv", L"air_units.csv", L"naval_units.csv"});
}

void loadMapSkin(std::wstring_view name) {
  if (!isSafeName(name)) {
    checkSafeName(name, "map skin");
    return;
  }
  const std::wstring folder = L"data\\gfx\\[MapSkin]" + std::wstring(name);
  // The folder name alone is not enough, because the slot may have been released or refilled
  // since. The fonts and parsed blocks are still valid here, so only the decorations and the zoom
  // choice are renewed.
  if (g_mapSkin.folder == folder && holds(texture_slot::kTerrain, folder + L"\\terrain.png")) {
    if (g_skinHooks.reloadDecorations) g_skinHooks.reloadDecorations(name);
    selectZoomFont(1.0f);
    return;
  }
  // Cleared before loading and set again only if the terrain picture is in its slot, so a failed
  // load is tried in full at the next request.
  g_mapSkin.folder.clear();
  std::error_code ec;
  if (std::filesystem::is_directory(fsPath(folder), ec)) {
    loadSharedTextures({{texture_slot::kTerrain, folder + L"\\terrain.png"},
                        {texture_slot::kOthers, folder + L"\\others.png"},
                        {texture_slot::kDecorations, folder + L"\\eyecandies.png"}});
    if (g_skinHooks.reloadDecorations) g_skinHooks.reloadDecorations(name);
    resetSpriteDepths(g_mapSkin.depth);
    g_depthsReset = true;
    std::string bytes;
    if (readFile(fsPath(folder + L"\\sprites_depth.csv"), bytes)) parseSpriteDepths(bytes, g_mapSkin.depth);
  }
  if (!g_depthsReset) {
    resetSpriteDepths(g_mapSkin.depth);
    g_depthsReset = true;
  }
  const std::wstring appearance = folder + L"\\appearance.csv";
  logLine(L"Opening file with cities appearance definition...");
  logLine(appearance);
  std::string bytes;
  // Without a readable file the city blocks stay as they were.
  if (readFile(fsPath(appearance), bytes)) parseAppearance(bytes, g_mapSkin);
  createFonts();
  selectZoomFont(1.0f);
  if (holds(texture_slot::kTerrain, folder + L"\\terrain.png")) g_mapSkin.folder = folder;
}

void loadUnitSkin(std::wstring_view name) {
  if (!isSafeName(name)) {
    checkSafeName(name, "unit skin");
    return;
  }
  const std::wstring folder = L"data\\gfx\\[UnitsSkin]" + std::wstring(name);
  if (g_unitSkin.folder == folder && holds(texture_slot::kUnits, folder + L"\\units.png")) {
    if (g_skinHooks.loadCountryUnitPictures) g_skinHooks.loadCountryUnitPictures(name);
    if (g_skinHooks.loadCountryColours) g_skinHooks.loadCountryColours(folder);
    selectZoomSprites(1.0f);
    return;
  }
  g_unitSkin.folder.clear();
  std::error_code ec;
  if (std::filesystem::is_regular_file(fsPath(folder + L"\\units.png"), ec)) {
    loadSharedTextures({{texture_slot::kUnits, folder + L"\\units.png"}, {texture_slot::kUnitInfo, folder + L"\\info.png"}});
    // The countries' unit pictures are asked for only when the skin has its own "units.png"; their
    // colours, further down, are taken in either case.
    if (g_skinHooks.loadCountryUnitPictures) g_skinHooks.loadCountryUnitPictures(name);
  }
  const std::pair<const wchar_t*, UnitKind> files[] = {
      {L"\\land_units.csv", kLandUnits}, {L"\\air_units.csv", kAirUnits}, {L"\\naval_units.csv", kNavalUnits}};
  // Each kind stands alone: a file that cannot be read empties its own sets, so none of the
  // previous skin's remain, and the other kinds still load.
  for (const auto& [file, kind] : files) {
    std::string bytes;
    if (readFile(fsPath(folder + file), bytes)) {
      parseUnitSets(bytes, kind, g_unitSkin);
    } else {
      logLine(format(L"ERROR during opening CSV file %s", escapedText(folder + file)));
      for (auto& s : g_unitSkin.sets[static_cast<std::size_t>(kind)]) s = sUnitSet();
    }
  }
  if (g_skinHooks.loadCountryColours) g_skinHooks.loadCountryColours(folder);
  createFonts();
  selectZoomSprites(1.0f);
  if (holds(texture_slot::kUnits, folder + L"\\units.png")) g_unitSkin.folder = folder;
}

void loadGameSkins(bool tutorial) {
  loadMapSkin(tutorial ? std::wstring_view(L"Modern") : std::wstring_view(settings().mapSkin));
  loadUnitSkin(tutorial ? std::wstring_view(L"Counters") : std::wstring_view(settings().unitSkin));
  if (!holds(texture_slot::kExplosions, L"data\\gfx\\explosions.png"))
    sharedTexture(texture_slot::kExplosions).load(L"data\\gfx\\explosions.png", cTexture::kFromFile, 1);
}

void selectZoomSprites(float scale) {
  // With the setting off, the current sets stay as they are, even right after a skin is loaded.
  if (!settings().dynamicAppearance) return;
  const int z = zoomOf(scale);
  for (std::size_t kind = 0; kind < 3; ++kind) {
    const auto& sets = g_unitSkin.sets[kind];
    // The last match wins, so thresholds are expected to fall from set to set: with 300, 150 and
    // 75, scale 1.0 gives z = 100 and picks the second. If none lies above z, the earlier choice
    // stays.
    for (std::size_t s = 0; s < sets.size(); ++s)
      if (sets[s].threshold > z) g_unitSkin.current[kind] = static_cast<int>(s);
  }
}

int zoomedFont(const sTextStyle& style, float scale) {
  if (!style.present || style.font < 0) return -1;
  // Without a face and a height there is nothing to scale: the font as it is.
  if (style.face.empty() || style.height <= 0) return style.font;
  const float scaled = static_cast<float>(style.height) * scale;
  // Tested before rounding: height 12 at scale 0.49 is 5.88 and draws nothing, although it would
  // round to 6.
  if (!(scaled >= static_cast<float>(kMinMapTextHeight))) return -1;  // NaN too
  if (scaled > 1000.0f) return -1;
  const int px = static_cast<int>(std::lround(scaled));
  // Height 12 at scale 1.04 is 12.48, rounds to 12 and uses the style's own font.
  if (px == style.height) return style.font;
  auto& fonts = g_mapSkin.zoomFonts;
  // A font made on an earlier renderer is unknown to this one.
  if (g_mapSkin.zoomFontsRenderer != gfx::rendererSerial()) {
    fonts.clear();
    g_mapSkin.zoomFontsRenderer = gfx::rendererSerial();
  }
  // Keyed by the rounded height rather than the scale, so nearby zoom steps and styles with the
  // same face and weight share a font.
  const auto key = std::make_tuple(style.face, style.weight, px);
  if (auto it = fonts.find(key); it != fonts.end()) return it->second;
  // The map's size serves as the next free number. That works because entries are only ever
  // cleared all together; removing a single one would hand out a number still in use.
  const int n = kZoomFontBase + static_cast<int>(fonts.size());
  gfx::renderer().createFont(n, style.face, px, style.weight);
  fonts.emplace(key, n);
  return n;
}

void selectZoomFont(float scale) {
  const int z = zoomOf(scale);
  // Same rule as selectZoomSprites, but it does not depend on the dynamicAppearance setting.
  for (std::size_t b = 0; b < g_mapSkin.blocks.size(); ++b)
    if (g_mapSkin.blocks[b].threshold > z) g_mapSkin.currentBlock = static_cast<int>(b);
}

}  // namespace vsk
