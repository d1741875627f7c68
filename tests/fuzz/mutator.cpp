/*
 * Builds damaged copies of a valid input and lists the lengths to cut it at. text() and binary()
 * copy the base and apply one to four steps, each working on the result of the one before, so a
 * step must cope with a string that has become empty. The choices come from one generator state:
 * adding, dropping or reordering a draw, or resizing a table, changes the variants that follow for
 * the same seed. cutLengths() draws nothing.
 */
#include "fuzz/mutator.h"

#include <algorithm>
#include <set>

namespace fuzz {
namespace {

const char kSpecialChars[] = {';', '\r', '\n', '\0', '#', '-', '9', ' ', '%', '\\', '[', '=', '/', '\t'};
const char kSpecialBytes[] = {'\0', '\x01', '\x7F', '\x80', '\xFF', '\xC3', '\xED', '\xFE', ';', '\r', '\n'};

const char* const kNumbers[] = {
    "0",          "-1",          "1",           "2147483647", "-2147483648", "2147483648",
    "4294967295", "65535",       "65536",       "255",        "256",         "99999999999999999999999",
    "-99999999999999999999",     "1e309",       "-1e309",     "nan",         "inf",
    "1e-400",     "0x7fffffff",  "",            "100",        "101",         "-100000",
    "3.4e38",     "-0",          "18446744073709551616"};

const char* const kSeparators[] = {";", "\r\n", "\r", "\n", ";;", "\r\r", "\n\n", ";\r\n"};

bool isSeparator(char c) { return c == ';' || c == '\r' || c == '\n'; }

// The start of every line (positions after a line end), with 0.
std::vector<std::size_t> lineStarts(const std::string& s) {
  // Always holds 0, so a caller can pick from it even when the text is empty. "a\nb\n" gives 0 and
  // 2: the last line end starts no line.
  std::vector<std::size_t> starts{0};
  for (std::size_t i = 0; i < s.size(); ++i)
    if (s[i] == '\n' && i + 1 < s.size()) starts.push_back(i + 1);
  return starts;
}

}  // namespace

std::uint32_t Mutator::next() {
  // splitmix64: the same sequence on every platform and standard library.
  std::uint64_t z = (state_ += 0x9E3779B97F4A7C15ull);
  z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
  z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
  return static_cast<std::uint32_t>((z ^ (z >> 31)) >> 16);
}

void Mutator::byteStep(std::string& s) {
  // below(0) is 0, and s[0] of an empty string is its terminator, which must not be overwritten;
  // so the string grows instead.
  if (s.empty()) {
    s.push_back(kSpecialBytes[below(sizeof kSpecialBytes)]);
    return;
  }
  const std::size_t at = below(s.size());
  switch (below(3)) {
    case 0: s[at] = static_cast<char>(s[at] ^ (1u << below(8))); break;
    case 1: s[at] = kSpecialBytes[below(sizeof kSpecialBytes)]; break;
    default: s[at] = static_cast<char>(next() & 0xFF); break;
  }
}

void Mutator::textStep(std::string& s) {
  switch (below(14)) {
    case 0:
    case 1: byteStep(s); break;
    case 2:
      if (!s.empty()) s[below(s.size())] = kSpecialChars[below(sizeof kSpecialChars)];
      break;
    case 3: s.insert(below(s.size() + 1), kSeparators[below(std::size(kSeparators))]); break;
    case 4:
    case 5: {
      // Removes or doubles one of the separators.
      std::vector<std::size_t> at;
      // Each half of a \r\n is listed on its own, so a step can leave a lone \r or \n.
      for (std::size_t i = 0; i < s.size(); ++i)
        if (isSeparator(s[i])) at.push_back(i);
      if (at.empty()) break;
      const std::size_t i = at[below(at.size())];
      if (below(2) == 0)
        s.erase(i, 1);
      else
        s.insert(i, 1, s[i]);
      break;
    }
    case 6:
    case 7: {
      // Replaces a number (digits with an optional sign) by an awkward one.
      std::vector<std::size_t> at;
      // In "12;-3.5" the runs start at 0, 4 and 6. From 4 the end moves to 7 and the start back to
      // 3, so "-3.5" is replaced whole; from 6 only "5" is.
      for (std::size_t i = 0; i < s.size(); ++i)
        if (s[i] >= '0' && s[i] <= '9' && (i == 0 || s[i - 1] < '0' || s[i - 1] > '9')) at.push_back(i);
      if (at.empty()) break;
      std::size_t b = at[below(at.size())];
      std::size_t e = b;
      while (e < s.size() && ((s[e] >= '0' && s[e] <= '9') || s[e] == '.')) ++e;
      if (b > 0 && s[b - 1] == '-') --b;
      s.replace(b, e - b, kNumbers[below(std::size(kNumbers))]);
      break;
    }
    case 8: {
      // A very long field, of text, separators or digits.
      static const char kFill[] = {'A', ';', '9', '\xC4'};
      // Past 65535 now and then: counts of fields and lines are 16-bit.
      const std::size_t n = below(4) == 0 ? 70000 : 600;
      // The position may be the end itself. \xC4 opens a two-byte UTF-8 character, so a run of it
      // is invalid text.
      s.insert(below(s.size() + 1), std::string(n, kFill[below(sizeof kFill)]));
      break;
    }
    case 9:
    case 10:
    case 11: {
      // Deletes, doubles or swaps whole lines.
      const auto starts = lineStarts(s);
      const std::size_t k = below(starts.size());
      const std::size_t b = starts[k];
      // The line end belongs to its line, but a last line may have none: doubling "b" in "a\nb"
      // gives "a\nbb".
      const std::size_t e = k + 1 < starts.size() ? starts[k + 1] : s.size();
      const std::string line = s.substr(b, e - b);
      const std::size_t op = below(3);
      if (op == 0) {
        s.erase(b, e - b);
      } else if (op == 1) {
        s.insert(b, line);
      } else {
        const std::size_t j = below(starts.size());
        if (j == k) break;
        const std::size_t b2 = starts[j];
        const std::size_t e2 = j + 1 < starts.size() ? starts[j + 1] : s.size();
        const std::string other = s.substr(b2, e2 - b2);
        if (j < k) {
          // The later line is replaced first, since a line of another length would shift the
          // offsets of those after it.
          s.replace(b, e - b, other);
          s.replace(b2, e2 - b2, line);
        } else {
          s.replace(b2, e2 - b2, line);
          s.replace(b, e - b, other);
        }
      }
      break;
    }
    case 12: s.resize(below(s.size() + 1)); break;
    default: {
      const std::size_t at = below(s.size() + 1);
      const std::size_t n = std::min<std::size_t>(1 + below(16), s.size() - at);
      s.erase(at, n);
      break;
    }
  }
}

void Mutator::binaryStep(std::string& s, const std::vector<BinaryField>& fields) {
  // Lowest byte first, and never past the end: a field that is partly cut off is written as far as
  // it goes, and the file keeps its size.
  auto put = [&](std::size_t at, int width, std::uint64_t v) {
    for (int i = 0; i < width && at + static_cast<std::size_t>(i) < s.size(); ++i)
      s[at + static_cast<std::size_t>(i)] = static_cast<char>((v >> (8 * i)) & 0xFF);
  };
  auto awkward = [&](int width) -> std::uint64_t {
    // For width 4 this is 0xFFFFFFFF, and the halves below are 0x7FFFFFFF and 0x80000000. Width 8
    // is apart because shifting a 64-bit value by 64 is undefined.
    const std::uint64_t all = width >= 8 ? ~0ull : (1ull << (8 * width)) - 1;
    switch (below(9)) {
      case 0: return 0;
      case 1: return 1;
      case 2: return all;
      case 3: return all - 1;
      case 4: return all >> 1;          // the largest signed value
      case 5: return (all >> 1) + 1;    // the smallest signed value
      case 6: return s.size();          // a count as large as the file
      case 7: return s.size() / 4 + 1;  // plausible, still too large
      default: return next() & all;
    }
  };
  switch (below(8)) {
    case 0:
    case 1:
      // Without fields both cases fall through, which gives the four-byte overwrite 3 chances in 8
      // instead of 1.
      if (!fields.empty()) {
        const BinaryField& f = fields[below(fields.size())];
        put(f.offset, f.width, awkward(f.width));
        break;
      }
      [[fallthrough]];
    case 2: {
      // Any four bytes read as a count or a length.
      if (s.size() < 4) break;
      put(below(s.size() - 3), 4, awkward(4));
      break;
    }
    case 3:
    case 4: byteStep(s); break;
    case 5: s.resize(below(s.size() + 1)); break;
    case 6: {
      const std::size_t at = below(s.size() + 1);
      std::string junk(1 + below(64), '\0');
      for (char& c : junk) c = static_cast<char>(next() & 0xFF);
      s.insert(at, junk);
      break;
    }
    default: {
      const std::size_t at = below(s.size() + 1);
      s.erase(at, std::min<std::size_t>(1 + below(64), s.size() - at));
      break;
    }
  }
}

std::string Mutator::text(const std::string& base) {
  std::string s = base;
  const std::size_t steps = 1 + below(4);
  for (std::size_t i = 0; i < steps; ++i) textStep(s);
  return s;
}

std::string Mutator::binary(const std::string& base, const std::vector<BinaryField>& fields) {
  std::string s = base;
  const std::size_t steps = 1 + below(4);
  for (std::size_t i = 0; i < steps; ++i) binaryStep(s, fields);
  return s;
}

std::vector<std::size_t> cutLengths(const std::string& base, std::size_t dense, const std::vector<BinaryField>& fields) {
  // A set, since the sources overlap: the result is ascending and without repeats, and run()
  // relies on the shortest lengths coming first.
  std::set<std::size_t> at;
  for (std::size_t i = 0; i <= std::min(dense, base.size()); ++i) at.insert(i);
  for (std::size_t i = 0; i < base.size(); ++i)
    if (isSeparator(base[i])) {
      at.insert(i);
      at.insert(i + 1);
    }
  for (const BinaryField& f : fields) {
    for (std::size_t d = 0; d <= static_cast<std::size_t>(f.width); ++d) at.insert(f.offset + d);
  }
  for (std::size_t d = 1; d <= 16 && d <= base.size(); ++d) at.insert(base.size() - d);
  std::vector<std::size_t> out;
  // Drops the full length, which is the valid input itself, and field positions past the end; an
  // empty base yields no cuts.
  for (std::size_t n : at)
    if (n < base.size()) out.push_back(n);
  return out;
}

}  // namespace fuzz
