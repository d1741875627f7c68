/*
 * Keeps the game's reports in memory, oldest first, and stores them in reports.dat. A new report
 * passes through addReport or appendStamped into push, which cuts its text and drops old reports,
 * so that the list stays within the limits parse accepts. The running size serializedSize_ stands
 * for the file's length, which spares push from serializing to check the limit. On loading, parse
 * checks the structure of the bytes, and load then corrects or drops reports whose values no game
 * gives.
 */
#include "game/reports.h"

#include <algorithm>
#include <cstdint>
#include <cstring>

#include "core/fatal.h"
#include "core/format.h"
#include "core/log_limit.h"
#include "core/paths.h"
#include "core/text.h"
#include "game/gra.h"
#include "world/country/country.h"

namespace {

constexpr std::size_t kTagSize = 5;
constexpr std::size_t kRecordFixedSize = 8 * 4;  // seven fields and the text length

// The UTF-16 code units of a text as the file holds it.
std::size_t utf16Units(std::wstring_view text) {
  std::size_t n = text.size();
  // Where wchar_t has 32 bits, a character above U+FFFF is one element but two units in the file;
  // with 16 bits no element reaches 0x10000 and the count is the size.
  for (wchar_t w : text)
    if (static_cast<char32_t>(w) >= 0x10000 && static_cast<char32_t>(w) <= 0x10FFFF) ++n;
  return n;
}

void putInt(std::string& out, std::int32_t v) {
  const auto u = static_cast<std::uint32_t>(v);
  const char b[4] = {static_cast<char>(u & 0xFF), static_cast<char>((u >> 8) & 0xFF),
                     static_cast<char>((u >> 16) & 0xFF), static_cast<char>((u >> 24) & 0xFF)};
  out.append(b, 4);
}

// Whether UTF-16LE bytes (an even count) hold no lone surrogate.
bool wellFormedUtf16(std::string_view bytes) {
  const auto unit = [&](std::size_t i) {
    return static_cast<unsigned>(static_cast<unsigned char>(bytes[i])) |
           static_cast<unsigned>(static_cast<unsigned char>(bytes[i + 1])) << 8;
  };
  for (std::size_t i = 0; i + 1 < bytes.size(); i += 2) {
    const unsigned u = unit(i);
    if (u >= 0xDC00 && u <= 0xDFFF) return false;
    if (u >= 0xD800 && u <= 0xDBFF) {
      // A high surrogate needs the two bytes of the next unit as well, at i + 2 and i + 3.
      if (i + 3 >= bytes.size()) return false;
      const unsigned next = unit(i + 2);
      if (next < 0xDC00 || next > 0xDFFF) return false;
      // Steps over the second half of the pair, which the next round would otherwise take for a
      // lone low surrogate.
      i += 2;
    }
  }
  return true;
}

// Reads little-endian values from a byte range, never past its end.
class Reader {
 public:
  explicit Reader(std::string_view bytes) : bytes_(bytes) {}
  // pos_ moves only after a check against this value, so the subtraction cannot wrap.
  std::size_t left() const { return bytes_.size() - pos_; }
  // On failure neither v nor the position changes.
  bool getInt(std::int32_t& v) {
    if (left() < 4) return false;
    const auto* p = reinterpret_cast<const unsigned char*>(bytes_.data() + pos_);
    v = static_cast<std::int32_t>(static_cast<std::uint32_t>(p[0]) | static_cast<std::uint32_t>(p[1]) << 8 |
                                  static_cast<std::uint32_t>(p[2]) << 16 | static_cast<std::uint32_t>(p[3]) << 24);
    pos_ += 4;
    return true;
  }
  // The result is a view into the source bytes, not a copy, and is valid only as long as they are.
  bool getBytes(std::size_t n, std::string_view& out) {
    if (left() < n) return false;
    out = bytes_.substr(pos_, n);
    pos_ += n;
    return true;
  }

 private:
  std::string_view bytes_;
  std::size_t pos_ = 0;
};

}  // namespace

void cReportsManager::push(const sReport& report) {
  reports_.push_back(report);
  // A text no longer than the reader takes whole.
  std::wstring& text = reports_.back().text;
  std::size_t units = utf16Units(text);
  if (units > kMaxTextUnits) {
    std::size_t kept = 0, keptUnits = 0;
    for (const wchar_t w : text) {
      // Counts element by element, so that a character of two units held in one wchar_t is kept
      // whole or left out when only one unit of room remains.
      const std::size_t n = utf16Units(std::wstring_view(&w, 1));
      if (keptUnits + n > kMaxTextUnits) break;
      keptUnits += n;
      ++kept;
    }
    text.resize(kept);
    units = keptUnits;
  }
  // A text of 10 units adds 32 + 20 = 52 bytes. dropOldest must subtract by the same formula.
  serializedSize_ += kRecordFixedSize + 2 * units;
  // The new report is already in the list, so it is the old ones in front that give way. The
  // reference text must not be used after this call, since erasing moves the elements.
  if (reports_.size() > static_cast<std::size_t>(kMaxReports) || serializedSize_ > kMaxFileBytes) dropOldest();
}

void cReportsManager::dropOldest() {
  // A hundredth below the reader's limits, so that the list is not moved
  // again with every report.
  const std::size_t mostReports = static_cast<std::size_t>(kMaxReports) - kMaxReports / 100;
  const std::size_t mostBytes = kMaxFileBytes - kMaxFileBytes / 100;
  std::size_t dropped = 0;
  // Only counts what has to go; the single erase below then moves the remaining reports once.
  while (dropped < reports_.size() &&
         (reports_.size() - dropped > mostReports || serializedSize_ > mostBytes)) {
    serializedSize_ -= kRecordFixedSize + 2 * utf16Units(reports_[dropped].text);
    ++dropped;
  }
  reports_.erase(reports_.begin(), reports_.begin() + static_cast<std::ptrdiff_t>(dropped));
  vsk::logFormat("WARNING: reports: the game keeps at most %hs reports of %hs bytes in all, as a saved "
                           "game's reports.dat holds; the oldest %hs dropped",
                           vsk::groupedThousands(kMaxReports),
                           vsk::groupedThousands(static_cast<long long>(kMaxFileBytes)),
                           vsk::groupedThousands(static_cast<long long>(dropped)));
}

void cReportsManager::addReport(sReport& report) {
  // Comes before the test below, so the caller's object is stamped even when the report is not
  // stored.
  if (gGra) gGra->stampReport(report);
  // Nobody reads a report to a neutral at peace played by the computer: the
  // reports window shows the player's own country and its allies, and such a
  // country is nobody's ally. (Its production and upkeep, every impulse of a
  // long neutrality, were a good part of a late save.)
  if (const cCountry* to = gGra ? gGra->getCountry(report.country) : nullptr;
      to && to->alliance == 0 && !to->isHumanControlled() && !to->isAtWarWithAnyone())
    return;
  // Also reached without a game, or when getCountry gives no country for the report.
  push(report);
}

// Keeps the date and turn the report carries and skips the test for neutral countries; the limits
// of push still apply.
void cReportsManager::appendStamped(const sReport& report) { push(report); }

void cReportsManager::clear() {
  reports_.clear();
  // Not zero, because a file without reports still holds the tag and the count.
  serializedSize_ = kEmptySize;
}

// The country must match exactly, so reports addressed to kEveryCountry are not included for a
// single country. What out held before is discarded.
void cReportsManager::copyFiltered(std::vector<sReport>& out, int country, int type) const {
  out.clear();
  for (const sReport& r : reports_)
    if (r.country == country && r.type == type) out.push_back(r);
}

// Despite the name, takes only the reports of nuclear bombardments, whichever country they are
// addressed to.
void cReportsManager::copyAll(std::vector<sReport>& out) const {
  out.clear();
  for (const sReport& r : reports_)
    if (r.type == sReport::kNuclearBombardment) out.push_back(r);
}

// The sink gets the header first and then one piece per report. The buffer is reused, so a sink
// must copy what it wants to keep. The order of the fields has to match the order parse reads them
// in.
void cReportsManager::writeBytes(const std::function<void(std::string_view)>& sink) const {
  std::string piece(kFileTag, kTagSize);
  putInt(piece, static_cast<std::int32_t>(reports_.size()));
  sink(piece);
  for (const sReport& r : reports_) {
    piece.clear();
    putInt(piece, r.type);
    putInt(piece, r.year);
    putInt(piece, r.month);
    putInt(piece, r.day);
    putInt(piece, r.turn);
    putInt(piece, r.parameter);
    putInt(piece, r.country);
    // The length is in UTF-16 units, not wchar_t elements, and must agree with what is appended
    // next, or the reader would lose its place in the following records.
    putInt(piece, static_cast<std::int32_t>(utf16Units(r.text)));
    vsk::appendUtf16le(piece, r.text);
    sink(piece);
  }
}

std::string cReportsManager::serialize() const {
  std::string out;
  out.reserve(serializedSize_);
  writeBytes([&out](std::string_view piece) { out += piece; });
  return out;
}

cReportsManager::ParseResult cReportsManager::parse(std::string_view bytes) {
  // Every failure below therefore leaves an empty list; reports are gathered apart and taken over
  // only when the whole file has been read.
  clear();
  Reader in(bytes);
  std::string_view tag;
  // The tag is tested before the size, so a large file of another kind is reported as OtherTag,
  // not as Corrupt.
  if (!in.getBytes(kTagSize, tag) || std::memcmp(tag.data(), kFileTag, kTagSize) != 0) return ParseResult::OtherTag;
  vsk::logLine(L"Reports file opened OK");

  if (bytes.size() > kMaxFileBytes) {
    vsk::logFormat("ERROR: reports.dat holds %hs bytes, more than the %hs a game writes",
                             vsk::groupedThousands(static_cast<long long>(bytes.size())),
                             vsk::groupedThousands(static_cast<long long>(kMaxFileBytes)));
    return ParseResult::Corrupt;
  }
  std::int32_t count = 0;
  if (!in.getInt(count)) {
    vsk::logLine(L"ERROR: Reports file is too short for its report count");
    return ParseResult::Corrupt;
  }
  if (count > kMaxReports) {
    vsk::logFormat("ERROR: reports.dat holds %hs reports, more than the %hs a game writes",
                             vsk::groupedThousands(count), vsk::groupedThousands(kMaxReports));
    return ParseResult::Corrupt;
  }
  // A report takes at least 32 bytes, so 100 bytes left allow 3 at most. This keeps a damaged
  // count from reserving a huge amount of memory below.
  if (count < 0 || static_cast<std::size_t>(count) > in.left() / kRecordFixedSize) {
    vsk::logFormat("ERROR: Reports file claims %d reports but holds %u bytes after its header", count,
                             static_cast<unsigned>(in.left()));
    return ParseResult::Corrupt;
  }
  std::vector<sReport> read;
  read.reserve(static_cast<std::size_t>(count));
  vsk::LogLimit lines(L"reports.dat");
  for (std::int32_t i = 0; i < count; ++i) {
    sReport r;
    std::int32_t length = 0;
    if (!in.getInt(r.type) || !in.getInt(r.year) || !in.getInt(r.month) || !in.getInt(r.day) ||
        !in.getInt(r.turn) || !in.getInt(r.parameter) || !in.getInt(r.country) || !in.getInt(length)) {
      vsk::logFormat("ERROR: Reports file ends inside report %d of %d", i + 1, count);
      return ParseResult::Corrupt;
    }
    std::string_view text;
    // Comparing with half of what is left comes before the doubling: with 7 bytes left, a length
    // of 3 passes and 4 does not.
    if (length < 0 || static_cast<std::size_t>(length) > in.left() / 2 ||
        !in.getBytes(static_cast<std::size_t>(length) * 2, text)) {
      vsk::logFormat("ERROR: Reports file: text length %d of report %d exceeds the %u bytes left", length,
                               i + 1, static_cast<unsigned>(in.left()));
      return ParseResult::Corrupt;
    }
    if (text.size() > kMaxTextUnits * 2) {
      if (lines.admit("a text longer than the game writes"))
        vsk::logFormat("WARNING: reports.dat: the text of report %d of %d has %d characters, more than %d; "
                                 "cut",
                                 i + 1, count, length, static_cast<int>(kMaxTextUnits));
      // The reader has already moved past the full text, so the cut does not disturb the next
      // record.
      text = text.substr(0, kMaxTextUnits * 2);
    }
    r.text = vsk::fromUtf16le(text);
    // Looks at the text after the cut, which may itself have separated a surrogate pair.
    if (!wellFormedUtf16(text) && lines.admit("a text that is not valid UTF-16"))
      vsk::logFormat("WARNING: reports.dat: the text of report %d of %d is not valid UTF-16; its damaged "
                               "characters show as U+FFFD",
                               i + 1, count);
    read.push_back(std::move(r));
  }
  if (in.left() > 0)
    vsk::logFormat("WARNING: reports.dat: %u bytes after its last report are no report; ignored",
                             static_cast<unsigned>(in.left()));
  reports_ = std::move(read);
  serializedSize_ = kEmptySize;
  // Counted from the decoded texts, not taken from the file's size, because cut text and ignored
  // trailing bytes will not be written again.
  for (const sReport& r : reports_) serializedSize_ += kRecordFixedSize + 2 * utf16Units(r.text);
  return ParseResult::Ok;
}

void cReportsManager::save(std::wstring_view folder) const {
  std::wstring path(folder);
  path += L"\\reports.dat";
  if (!vsk::writeWholeFile(vsk::fsPath(vsk::toNativePath(path)), serialize()))
    vsk::fatalError(L"ERROR: Opening reports file for writing");
  vsk::logLine(L"Reports file opened OK");
}

bool cReportsManager::load(std::wstring_view pathFormat, int countryCount, const cGra* game) {
  std::wstring path(pathFormat);
  // The file name stands last: the save folder before it may hold "%s" itself.
  const auto at = path.rfind(L"%s");
  // A path without "%s" is used as it stands.
  if (at != std::wstring::npos) path.replace(at, 2, L"reports.dat");
  std::string bytes;
  const std::filesystem::path file = vsk::fsPath(vsk::toNativePath(path));
  if (!vsk::readWholeFile(file, bytes)) {
    // Larger than a game writes: damaged, as a file of too many reports is.
    std::error_code ec;
    const std::uintmax_t size = std::filesystem::file_size(file, ec);
    // Only a file whose size is known and over the limit counts as damaged; any other failure to
    // read is fatal.
    if (ec || size <= kMaxFileBytes) vsk::fatalCannotOpen(file);
    clear();
    vsk::logLine(L"WARNING: " + vsk::shownPath(file) + L" is damaged; the game goes on without its reports");
    return false;
  }
  const ParseResult result = parse(bytes);
  if (result == ParseResult::OtherTag)
    vsk::logLine(L"WARNING: " + vsk::shownPath(file) + L" is not a reports file; the game goes on without its reports");
  else if (result == ParseResult::Corrupt)
    vsk::logLine(L"WARNING: " + vsk::shownPath(file) + L" is damaged; the game goes on without its reports");
  // The date and turn a report shows: a value no game gives (a flipped bit)
  // is brought to the nearer end, named.
  std::size_t number = 0;
  vsk::LogLimit lines(L"reports.dat");
  for (sReport& r : reports_) {
    ++number;
    // A month of 13 becomes 12. Year and month are brought into range before savedDayFault is
    // asked about the date.
    const auto clampField = [&](int& v, const char* field, int lo, int hi) {
      if (v >= lo && v <= hi) return;
      const int used = std::clamp(v, lo, hi);
      if (lines.admit(field))
        vsk::logFormat("WARNING: reports.dat: report %zu: %hs is %i, outside %i..%i; read as %i", number, field, v,
                               lo, hi, used);
      v = used;
    };
    clampField(r.year, "the year", 0, 9999);
    clampField(r.month, "the month", 1, 12);
    // With a game at hand the day is left alone here, since the next step drops a report with an
    // impossible date instead of changing it.
    if (!game) clampField(r.day, "the day", 0, 31);
    clampField(r.turn, "the turn", 0, 1000000);
  }
  // The day: one the game could have stamped a report with.
  if (game) {
    std::size_t index = 0;
    std::erase_if(reports_, [&](const sReport& r) {
      ++index;
      const char* wrong = game->savedDayFault(r.day, r.month, r.year);
      if (!wrong) return false;
      if (lines.admit(wrong))
        vsk::logFormat("WARNING: reports.dat: report %zu is dated %i.%i.%i, %hs; dropped", index, r.day,
                                 r.month, r.year, wrong);
      return true;
    });
  }
  if (countryCount > 0) {
    // Numbers the reports the previous step left, so it can be lower than the position in the
    // file.
    std::size_t index = 0;
    std::erase_if(reports_, [&](const sReport& r) {
      ++index;
      // With 30 countries, 1 to 30 pass, and so does kEveryCountry. A countryCount of 0 skips this
      // whole check.
      const bool country = r.country == sReport::kEveryCountry || (r.country >= 1 && r.country <= countryCount);
      if (country && r.type >= 0 && r.type <= cReportsManager::kMaxType) return false;
      if (lines.admit("a report of no type or to no country"))
        vsk::logFormat("WARNING: reports.dat: report %zu is of type %i to country %i (types 0..%i, countries "
                               "1..%i or %i, every country); dropped",
                               index, r.type, r.country, cReportsManager::kMaxType, countryCount, sReport::kEveryCountry);
      return true;
    });
  }
  // A file with another tag also gives true, with an empty list; false means damaged.
  return result != ParseResult::Corrupt;
}
