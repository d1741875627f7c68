/*
 * Converts string base bytes to records and back, and answers lookups of texts by key. load finds
 * and reads the file; loadBytes decodes all of it into a local list and only then merges that list
 * into texts_ under the exclusive lock, so a refused file changes nothing. Each text is its own
 * heap string, and one that is replaced or forgotten moves to replaced_ instead of being freed,
 * which keeps pointers already handed out usable. mutex_ guards texts_, replaced_ and language_.
 */
#include "core/textbase.h"

#include <algorithm>
#include <cstdint>
#include <string>
#include <utility>

#include "core/fatal.h"
#include "core/format.h"
#include "core/numbers.h"
#include "core/paths.h"
#include "core/text.h"

namespace vsk {

namespace {

void putU16(std::string& out, unsigned v) {
  out += static_cast<char>(v & 0xFF);
  out += static_cast<char>((v >> 8) & 0xFF);
}

// The first code unit of a UTF-16LE text that no text of the game holds (a
// control character other than tab, line feed and carriage return, or half
// of a surrogate pair), described; empty when there is none.
std::string badTextUnit(std::string_view text) {
  const auto unit = [&](size_t u) {
    return static_cast<unsigned>(static_cast<unsigned char>(text[u])) |
           static_cast<unsigned>(static_cast<unsigned char>(text[u + 1])) << 8;
  };
  for (size_t u = 0; u + 1 < text.size(); u += 2) {
    const unsigned c = unit(u);
    if ((c < 0x20 && c != '\t' && c != '\n' && c != '\r') || c == 0x7F)
      return formatUtf8("the control character U+%04X", c);
    if (c >= 0xD800 && c <= 0xDBFF) {
      // A high half passes only with a whole low half right behind it: the bytes 3D D8 00 DE are
      // the pair D83D DE00. This step lands on the low half and the loop's own step passes it, so
      // it is not taken for a lone one.
      if (u + 3 < text.size() && unit(u + 2) >= 0xDC00 && unit(u + 2) <= 0xDFFF) {
        u += 2;
        continue;
      }
      return formatUtf8("the lone surrogate U+%04X", c);
    }
    if (c >= 0xDC00 && c <= 0xDFFF) return formatUtf8("the lone surrogate U+%04X", c);
  }
  return {};
}

}  // namespace

// Lengths are checked record by record while writing, so after false `out` holds the header and
// the records before the refused one, not a usable file.
bool encodeStringBase(const std::vector<StringBaseRecord>& records, std::string& out) {
  out.assign(1, '\0');
  const std::uint64_t n = records.size();
  for (int i = 0; i < 8; ++i) out += static_cast<char>((n >> (8 * i)) & 0xFF);
  for (const auto& r : records) {
    const std::string text = toUtf16le(r.text);
    if (r.key.size() > 255 || text.size() / 2 > 65535) return false;
    out += static_cast<char>(r.key.size());
    out += r.key;
    putU16(out, static_cast<unsigned>(text.size() / 2));
    out += text;
  }
  return true;
}

bool decodeStringBase(std::string_view bytes, std::vector<StringBaseRecord>& out, std::string& error) {
  out.clear();
  const auto* p = reinterpret_cast<const unsigned char*>(bytes.data());
  const size_t size = bytes.size();
  if (size < 9) {
    error = "shorter than its header";
    return false;
  }
  std::uint64_t n = 0;
  // Skips byte 0 and builds the count from its highest byte down: 02 01 and six zero bytes give
  // 0x0102, or 258.
  for (int i = 7; i >= 0; --i) n = (n << 8) | p[1 + i];
  size_t pos = 9;
  // Nothing is reserved from the count: each record is checked against the
  // bytes that remain before it is read.
  for (std::uint64_t i = 0; i < n; ++i) {
    if (pos + 1 > size) {
      error = "ends after " + std::to_string(i) + " of " + std::to_string(n) + " records";
      return false;
    }
    const size_t k = p[pos++];
    // The key and the two length bytes behind it must fit: K = 3 with 4 bytes left is refused, as
    // 5 are needed. pos never exceeds size here, so the unsigned subtraction cannot wrap.
    if (size - pos < k + 2) {
      error = "record " + std::to_string(i) + " runs past the end";
      return false;
    }
    std::string_view key(bytes.data() + pos, k);
    pos += k;
    const size_t t = p[pos] | (static_cast<size_t>(p[pos + 1]) << 8);
    pos += 2;
    if (size - pos < 2 * t) {
      error = "record " + std::to_string(i) + " runs past the end";
      return false;
    }
    std::string_view text(bytes.data() + pos, 2 * t);
    pos += 2 * t;
    // pos has already moved by the full stored lengths, so cutting the key and the text at a NUL
    // does not shift the start of the next record.
    if (const size_t nul = key.find('\0'); nul != std::string_view::npos) key = key.substr(0, nul);
    // Steps by whole units: in 41 00 00 01 the two zeros in the middle belong to different units
    // and do not end the text.
    for (size_t u = 0; u + 1 < text.size(); u += 2) {
      if (text[u] == '\0' && text[u + 1] == '\0') {
        text = text.substr(0, u);
        break;
      }
    }
    // Keys are printable ASCII without blanks, texts are UTF-16 without
    // control characters but line breaks and tabs: anything else is a
    // damaged file (or a file read out of step after damage).
    const bool keyOk = std::all_of(key.begin(), key.end(), [](char c) { return c > 0x20 && c < 0x7F; });
    if (!keyOk) {
      error = "record " + std::to_string(i) + " has a key that is not printable ASCII: " +
              toUtf8(quotedField(fromUtf8(key)));
      return false;
    }
    if (const std::string bad = badTextUnit(text); !bad.empty()) {
      error = "the text of \"" + std::string(key) + "\" (record " + std::to_string(i) + ") holds " + bad;
      return false;
    }
    out.push_back({std::string(key), fromUtf16le(text)});
  }
  if (pos != size) {
    error = std::to_string(size - pos) + " bytes follow the last of its " + std::to_string(n) + " records";
    return false;
  }
  return true;
}

// findText also returns entries that getText added after a miss, so the text is compared with the
// widened key. A loaded text equal to its key therefore counts as not known.
const wchar_t* knownText(std::string_view key) {
  const wchar_t* text = textBase().findText(key);
  return text && std::wstring_view(text) != widenAscii(key) ? text : nullptr;
}

// Asks through knownText, so a missing singular is not added to the text base. With the key
// "days", a count of 1 gives "days_one" if that has a text; 0, 2 and -1 give "days".
std::string keyForCount(std::string_view key, long long count) {
  std::string singular(key);
  singular += "_one";
  return count == 1 && knownText(singular) ? singular : std::string(key);
}

}  // namespace vsk

namespace {

// The error line of a failed load: the caller's to report, else the log's.
// "Failed opening string base" is always logged.
bool failedLoad(std::wstring line, std::wstring* failure) {
  if (failure) *failure = std::move(line);
  else vsk::logLine(line);
  vsk::logLine(L"Failed opening string base");
  return false;
}

}  // namespace

bool cTextBase::load(std::string_view pattern, bool overwrite, std::wstring* failure) {
  std::string name(pattern);
  const std::string lang = getLanguage();
  if (const size_t at = name.find("LANGID"); at != std::string::npos) name.replace(at, 6, lang);
  vsk::logLine(L"Loading string base");
  std::string bytes;
  const std::filesystem::path path = vsk::fsPath(vsk::fromUtf8(name));
  if (!vsk::readWholeFile(path, bytes)) {
    const std::wstring why = vsk::whyUnreadable(path);
    return failedLoad(L"ERROR: cannot open the string base " + vsk::shownPath(path) +
                          (why.empty() ? L" (is it missing?)" : L": " + why),
                      failure);
  }
  return loadBytes(bytes, overwrite, vsk::fromUtf8(name), failure);
}

// When a file holds a key twice, the first text stays without overwrite and the last one wins with
// it. A key that getText added after a miss counts as present, so a load without overwrite leaves
// it showing as itself.
bool cTextBase::loadBytes(std::string_view bytes, bool overwrite, std::wstring_view name, std::wstring* failure) {
  std::vector<vsk::StringBaseRecord> records;
  std::string error;
  if (!vsk::decodeStringBase(bytes, records, error))
    return failedLoad(vsk::format("ERROR: the string base %s is damaged: %hs", vsk::escapedText(name), error), failure);
  size_t count = 0;
  {
    std::unique_lock lock(mutex_);
    for (auto& r : records) {
      auto it = texts_.find(r.key);
      if (it == texts_.end()) {
        texts_.emplace(std::move(r.key), std::make_unique<std::wstring>(std::move(r.text)));
      } else if (overwrite) {
        replaced_.push_back(std::move(it->second));
        it->second = std::make_unique<std::wstring>(std::move(r.text));
      }
    }
    count = texts_.size();
  }
  vsk::logFormat("Loaded %i strings", count);
  vsk::logLine(L"Loaded string base");
  return true;
}

const wchar_t* cTextBase::getText(std::string_view key) {
  {
    std::shared_lock lock(mutex_);
    auto it = texts_.find(key);
    if (it != texts_.end()) return it->second->c_str();
  }
  // A shared_mutex cannot go from shared to exclusive, so the first lock is released before this
  // one. Another thread may add the key in between, hence the second lookup.
  std::unique_lock lock(mutex_);
  auto it = texts_.find(key);
  if (it == texts_.end()) {
    // The key shows as itself, each byte widened.
    auto text = std::make_unique<std::wstring>();
    text->reserve(key.size());
    for (char c : key) text->push_back(static_cast<wchar_t>(static_cast<unsigned char>(c)));
    it = texts_.emplace(std::string(key), std::move(text)).first;
  }
  return it->second->c_str();
}

const wchar_t* cTextBase::findText(std::string_view key) const {
  std::shared_lock lock(mutex_);
  auto it = texts_.find(key);
  return it == texts_.end() ? nullptr : it->second->c_str();
}

void cTextBase::forget(std::string_view key) {
  std::unique_lock lock(mutex_);
  auto it = texts_.find(key);
  if (it == texts_.end()) return;
  replaced_.push_back(std::move(it->second));
  texts_.erase(it);
}

std::string cTextBase::getLanguage() const {
  std::shared_lock lock(mutex_);
  return language_;
}

// L"PÖL" gives "P?L", and a NUL becomes '?' too.
void cTextBase::setLanguage(std::wstring_view code) {
  std::string lang;
  for (wchar_t c : code) lang += (c > 0 && c < 0x80) ? static_cast<char>(c) : '?';
  std::unique_lock lock(mutex_);
  language_ = std::move(lang);
}

size_t cTextBase::size() const {
  std::shared_lock lock(mutex_);
  return texts_.size();
}
