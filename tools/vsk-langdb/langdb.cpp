/*
 * Turns the text source of a string base into records and gathers an error for each line it
 * refuses, so one run reports them all. parseSource takes each line through its checks in turn;
 * the first that fails logs an error and drops the line. The text is unescaped before its length
 * and conversions are checked, so both apply to the text as stored. conversionSignature reduces
 * key and text to strings that can be compared.
 */
#include "langdb.h"

#include <algorithm>
#include <cstdio>
#include <unordered_map>

#include "core/text.h"

namespace vsk::langdb {

// Reads each conversion in the order printf writes it: flags, width, precision, length, letter.
// Length is dropped, so "%s %5.2f" and "%ls %g" both give "sf".
std::string conversionSignature(std::wstring_view f) {
  std::string sig;
  size_t i = 0;
  const size_t n = f.size();
  while (i < n) {
    if (f[i++] != L'%') continue;
    if (i < n && f[i] == L'%') {
      ++i;
      continue;
    }
    while (i < n && (f[i] == L'-' || f[i] == L'+' || f[i] == L' ' || f[i] == L'#' || f[i] == L'0')) ++i;
    // A '*' takes an integer argument of its own ahead of the value: "%*.*f" gives "iif".
    if (i < n && f[i] == L'*') {
      sig += 'i';
      ++i;
    }
    while (i < n && f[i] >= L'0' && f[i] <= L'9') ++i;
    if (i < n && f[i] == L'.') {
      ++i;
      if (i < n && f[i] == L'*') {
        sig += 'i';
        ++i;
      }
      while (i < n && f[i] >= L'0' && f[i] <= L'9') ++i;
    }
    // Length modifiers, the I64 and I32 forms included.
    for (;;) {
      if (i < n && (f[i] == L'h' || f[i] == L'l' || f[i] == L'L' || f[i] == L'z' || f[i] == L'j' ||
                    f[i] == L't' || f[i] == L'q' || f[i] == L'w')) {
        ++i;
      } else if (i < n && f[i] == L'I') {
        ++i;
        // The digits must go with the I, or the switch would take '6' or '3' for the conversion
        // letter.
        if (i + 1 < n && ((f[i] == L'6' && f[i + 1] == L'4') || (f[i] == L'3' && f[i + 1] == L'2'))) i += 2;
      } else {
        break;
      }
    }
    // The format ends inside a conversion, as "100%" does.
    if (i >= n) {
      sig += '?';
      break;
    }
    switch (f[i++]) {
      case L'd': case L'i': case L'u': case L'x': case L'X': case L'o': sig += 'i'; break;
      case L'c': case L'C': sig += 'c'; break;
      case L's': case L'S': sig += 's'; break;
      case L'f': case L'F': case L'e': case L'E': case L'g': case L'G': case L'a': case L'A': sig += 'f'; break;
      case L'p': sig += 'p'; break;
      case L'n': sig += 'n'; break;
      default: sig += '?'; break;
    }
  }
  return sig;
}

namespace {

// Goes left to right and consumes both characters of an escape, so an escaped backslash followed
// by 'n' stays a backslash and an 'n'. Unknown escapes and a backslash at the end are kept as
// written.
std::wstring unescape(std::wstring_view t) {
  std::wstring out;
  out.reserve(t.size());
  for (size_t i = 0; i < t.size(); ++i) {
    if (t[i] == L'\\' && i + 1 < t.size()) {
      const wchar_t c = t[i + 1];
      if (c == L'n' || c == L't' || c == L'\\') {
        out += c == L'n' ? L'\n' : c == L't' ? L'\t' : L'\\';
        ++i;
        continue;
      }
    }
    out += t[i];
  }
  return out;
}

}  // namespace

Result parseSource(std::string_view source, std::string_view sourceName) {
  Result result;
  std::unordered_map<std::string, size_t> firstLine;
  size_t lineNo = 0;
  auto error = [&](const std::string& what) {
    result.errors.push_back(std::string(sourceName) + ":" + std::to_string(lineNo) + ": " + what);
  };
  // Left in place, the byte order mark would become part of the first key or hide a leading '#'.
  if (source.substr(0, 3) == "\xEF\xBB\xBF") source.remove_prefix(3);
  while (!source.empty()) {
    ++lineNo;
    const size_t lf = source.find('\n');
    std::string_view line = source.substr(0, lf);
    source = lf == std::string_view::npos ? std::string_view() : source.substr(lf + 1);
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    if (line.empty() || line.front() == '#') continue;

    const size_t tab = line.find('\t');
    if (tab == std::string_view::npos) {
      error("no tab between key and text");
      continue;
    }
    const std::string key(line.substr(0, tab));
    const std::string_view rawText = line.substr(tab + 1);
    bool keyOk = !key.empty() && key.size() <= 255;
    // Read as unsigned, so bytes from 0x80 up fail the upper bound instead of turning negative.
    for (unsigned char c : key) keyOk = keyOk && c > 0x20 && c < 0x7F;
    if (!keyOk) {
      error("key \"" + key + "\" must be 1 to 255 printable ASCII characters without blanks");
      continue;
    }
    const std::wstring wide = fromUtf8(rawText);
    // Malformed bytes are found by the round trip: they do not come back the same.
    if (toUtf8(wide) != rawText) {
      error("text of \"" + key + "\" is not valid UTF-8");
      continue;
    }
    // A NUL would end the text where the game reads it; other control
    // characters no text holds (line breaks and tabs are written escaped).
    if (const auto bad = std::find_if(rawText.begin(), rawText.end(),
                                      [](char c) { return (c >= 0 && c < 0x20 && c != '\t') || c == 0x7F; });
        bad != rawText.end()) {
      char code[8];
      std::snprintf(code, sizeof code, "%02X", static_cast<unsigned>(static_cast<unsigned char>(*bad)));
      error("text of \"" + key + "\" holds the control character U+00" + code + " at byte " +
            std::to_string(bad - rawText.begin() + 1));
      continue;
    }
    const std::wstring text = unescape(wide);
    // Two bytes make one unit; exactly 65535 units still pass.
    if (toUtf16le(text).size() / 2 > 65535) {
      error("text of \"" + key + "\" is longer than 65535 UTF-16 units");
      continue;
    }
    const std::string keySig = conversionSignature(widenAscii(key));
    if (!keySig.empty()) {
      const std::string textSig = conversionSignature(text);
      if (textSig != keySig) {
        error("text of \"" + key + "\" has the conversions \"" + textSig + "\" where its key has \"" + keySig +
              "\"");
        continue;
      }
    }
    // Reached only by lines that passed the checks above, so a refused line does not reserve its
    // key.
    auto [it, inserted] = firstLine.emplace(key, lineNo);
    if (!inserted) {
      error("key \"" + key + "\" listed twice (first on line " + std::to_string(it->second) + ")");
      continue;
    }
    result.records.push_back({key, text});
  }
  return result;
}

}  // namespace vsk::langdb
