// The map file "map.ksx": a 268-byte header ("VSKv", '2', a text, a float,
// width and height) and one 59-byte record per hex, row by row.
#include <cstring>

#include "core/fatal.h"
#include "core/format.h"
#include "core/paths.h"
#include "core/text.h"
#include "core/textbase.h"
#include "core/version.h"
#include "platform/presentation.h"
#include "world/country/saved_ranges.h"
#include "world/map.h"
#include "world/world_host.h"

namespace {

// Header layout, with no gaps: signature in bytes 0..4, text in 5..259, float in 260..263, width
// in 264..265, height in 266..267. The records start right after, at byte 268 (cMap::kHeaderSize),
// so changing one size here shifts everything behind it.
constexpr std::size_t kTextOffset = 5;
constexpr std::size_t kTextSize = 255;
constexpr std::size_t kScaleOffset = 260;
constexpr std::size_t kWidthOffset = 264;
constexpr std::size_t kHeightOffset = 266;

// Reads the low byte first: bytes 0x64 0x00 give 100. Each char is made unsigned before it is
// widened, or a byte of 0x80 and above would spread its sign into the high half. There is no
// bounds check, so the caller must have checked the size first.
std::uint16_t u16At(std::string_view b, std::size_t at) {
  return static_cast<std::uint16_t>(static_cast<std::uint8_t>(b[at]) | (static_cast<std::uint8_t>(b[at + 1]) << 8));
}

// The header's bytes as 8-bit text up to the first zero, never past the
// bytes that were read nor past the header.
std::wstring headerText(std::string_view bytes) {
  const std::size_t limit = std::min<std::size_t>(bytes.size(), cMap::kHeaderSize);
  // Without a zero byte, find answers npos, the largest size_t, and the min falls back to the
  // limit.
  const std::size_t end = std::min(limit, bytes.substr(0, limit).find('\0'));
  return vsk::fromUtf8(bytes.substr(0, end));
}

}  // namespace

// Empties the grid before looking at a single byte, so the early refusals need no cleanup. The
// checks build on each other: signature, header length, dimensions, then the total length those
// dimensions ask for. Only after that are records read, with each one checked as it arrives.
bool cMap::parseMapFile(std::string_view bytes, std::wstring& error, bool loadPasses) {
  error.clear();
  hexes.clear();
  hexWrites.restart();
  // The marks are raw pointers into the hex array and would dangle once it is cleared.
  markedHexes.clear();
  width = height = 0;
  if (bytes.size() < 5 || std::memcmp(bytes.data(), "VSKv2", 5) != 0) {
    // One line that says what the file begins with instead.
    if (bytes.empty())
      error = L"ERROR: Wrong map file version: map.ksx is empty (a map file begins with \"VSKv2\")";
    else if (bytes.substr(0, 3) == "\xEF\xBB\xBF")
      error = L"ERROR: Wrong map file version: map.ksx begins with a byte-order mark, as a text file does (a map "
              L"file begins with \"VSKv2\")";
    else
      error = vsk::format("ERROR: Wrong map file version: map.ksx begins with \"%s\" (\"VSKv2\" expected)",
                          vsk::escapedText(headerText(bytes).substr(0, 40)));
    return false;
  }
  if (bytes.size() < static_cast<std::size_t>(kHeaderSize)) {
    error = vsk::format("ERROR: Map file is shorter than its header (%i of %i bytes)", static_cast<int>(bytes.size()),
                        kHeaderSize);
    return false;
  }
  const int w = u16At(bytes, kWidthOffset);
  const int h = u16At(bytes, kHeightOffset);
  // The fields are 16 bits wide and could name up to 65535; this limit also keeps the size
  // computed below small enough for the int casts of the error text.
  if (w > kMaxSize || h > kMaxSize) {
    error = vsk::format("ERROR: map.ksx: the map is %ix%i hexes; a map may have at most %ix%i", w, h, kMaxSize,
                        kMaxSize);
    return false;
  }
  if (w == 0 || h == 0) {
    error = L"ERROR: Map cannot have 0 heigth or 0 width";
    return false;
  }
  // A 100 x 100 map needs 268 + 59 * 10000 = 590268 bytes. Only a shorter file is refused; bytes
  // after the last record are ignored.
  const std::size_t expected = kHeaderSize + static_cast<std::size_t>(cHex::kMapRecordSize) * w * h;
  if (bytes.size() < expected) {
    error = vsk::format("ERROR: Map file is shorter than its header promises (%i of %i bytes for %ix%i hexes)",
                        static_cast<int>(bytes.size()), static_cast<int>(expected), w, h);
    return false;
  }
  if (loadPasses) {
    vsk::logFormat("Map size: %ix%i", w, h);
    vsk::logLine(L"Loading hexes data...");
  }
  setWidth(w);
  setHeight(h);
  hexes.assign(static_cast<std::size_t>(w) * h, cHex());
  resetDecorations();
  const auto* p = reinterpret_cast<const std::uint8_t*>(bytes.data()) + kHeaderSize;
  for (int row = 0; row < h; ++row)
    for (int col = 0; col < w; ++col, p += cHex::kMapRecordSize) {
      cHex& hex = hexes[static_cast<std::size_t>(row) * w + col];
      hex.readMapRecord(p);
      // The position comes from the record's place in the file and is set after the read, so it
      // holds whatever the record reader left there.
      hex.x = static_cast<std::int16_t>(col);
      hex.y = static_cast<std::int16_t>(row);
      // Terrain, weather and the countries index the rules' tables.
      const int countries = countryCount();
      // Formats the message, then empties the map. The reference `hex` is dead after the clear, so
      // each use must return at once; the offending value is passed by copy and survives.
      auto bad = [&](const char* field, int value, int hi) {
        error = vsk::format("ERROR: map.ksx: hex (%i, %i): %hs is %i, outside 0..%i", col, row, field, value, hi);
        hexes.clear();
        width = height = 0;
        return false;
      };
      if (hex.terrain > 7) return bad("terrain", hex.terrain, 7);
      // Weather is signed, unlike terrain, hence the test below 0 as well.
      if (hex.weather < 0 || hex.weather > 2) return bad("weather", hex.weather, 2);
      // A fort's level beyond the last one would weigh in every battle there.
      if (!saved_range::kHexFortLevel.holds(hex.fortLevel))
        return bad(saved_range::kHexFortLevel.field, hex.fortLevel, static_cast<int>(saved_range::kHexFortLevel.highest()));
      // A country count of 0 gives nothing to compare with, so the three ids are then taken as
      // stored. Otherwise 0 up to and including the count passes.
      if (countries > 0) {
        if (hex.controller > countries) return bad("controller", hex.controller, countries);
        if (hex.owner > countries) return bad("owner", hex.owner, countries);
        if (hex.originalOwner > countries) return bad("original owner", hex.originalOwner, countries);
      }
    }
  allocateFrontGrid();
  // Tools stop here, which also leaves the process-wide mapScale untouched.
  if (!loadPasses) return true;
  markRiverMouths();
  buildCoastalIndex();
  const float sw = static_cast<float>(vsk::presentation().screenWidth());
  const float sh = static_cast<float>(vsk::presentation().screenHeight());
  // The smaller ratio makes both dimensions fit. On a 1920 x 1080 screen, 100 x 100 hexes give
  // 1920 / 8300 = 0.231 and 1080 / 9800 = 0.110, so the height decides.
  fitScale = std::min(sw / static_cast<float>(w * kHexWidth), sh / static_cast<float>(h * kHexHeight));
  mapScale = fitScale;
  return true;
}

// The buffer starts as zeros, so unused text bytes need no filling. The record count comes from
// hexes.size() but the header from width and height; the two must agree, or parseMapFile finds too
// few bytes for the size.
std::string cMap::serializeMapFile() const {
  std::string out(kHeaderSize + static_cast<std::size_t>(cHex::kMapRecordSize) * hexes.size(), '\0');
  std::memcpy(out.data(), "VSKv2", 5);
  const std::string text = vsk::formatUtf8("Map for %s v%.2f created by Drellmoor.", vsk::kProductName, vsk::kGameVersion);
  // Copies at most 254 of the 255 bytes, which leaves a terminating zero for headerText to stop
  // at.
  std::memcpy(out.data() + kTextOffset, text.data(), std::min(text.size(), kTextSize - 1));
  const float one = 1.0f;
  std::uint8_t f[4];
  std::memcpy(f, &one, 4);  // little-endian hosts only, as the file is
  // parseMapFile never reads this value back.
  std::memcpy(out.data() + kScaleOffset, f, 4);
  out[kWidthOffset] = static_cast<char>(width & 0xFF);
  out[kWidthOffset + 1] = static_cast<char>((width >> 8) & 0xFF);
  out[kHeightOffset] = static_cast<char>(height & 0xFF);
  out[kHeightOffset + 1] = static_cast<char>((height >> 8) & 0xFF);
  auto* p = reinterpret_cast<std::uint8_t*>(out.data()) + kHeaderSize;
  for (const cHex& h : hexes) {
    h.writeMapRecord(p);
    p += cHex::kMapRecordSize;
  }
  return out;
}

bool cMap::save(const std::filesystem::path& folder, std::wstring_view fileName) const {
  const std::filesystem::path path = folder / vsk::fsPath(fileName);
  if (!vsk::writeWholeFile(path, serializeMapFile())) {
    vsk::logFormat("Saving map to \"%s\" FAILED", vsk::shownPath(path));
    return false;
  }
  return true;
}

cMap::cMap(const std::filesystem::path& folder) {
  const std::filesystem::path path = folder / "map.ksx";
  const std::wstring shown = vsk::shownPath(path);
  vsk::logLine(L"------ Loading map ------");
  std::string bytes;
  if (!vsk::readWholeFile(path, bytes)) {
    const std::wstring why = vsk::whyUnreadable(path);
    // An empty reason from whyUnreadable is reported as a missing file.
    vsk::fatalError(vsk::format("Loading from %s... FAILED: %s", vsk::shownPath(path), why.empty() ? L"it is missing" : why),
                    1);
  }
  std::wstring error;
  if (!parseMapFile(bytes, error)) vsk::fatalError(error, 1);
  // The text base entry serves as the format string, so its wording must keep exactly one
  // placeholder that suits the path.
  vsk::logFormat(std::wstring_view(textBase().getText("loading_map_from_%s..._ok")), shown);
}
