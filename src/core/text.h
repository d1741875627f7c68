#pragma once
// Text conversions. Text in memory is std::wstring (UTF-32 on Linux). Files the
// game writes as "Unicode" are UTF-16LE on disk; 8-bit data files are UTF-8.
#include <cstddef>
#include <string>
#include <string_view>

namespace vsk {

// UTF-8 <-> wide. Malformed input never fails: bad bytes become U+FFFD.
std::string toUtf8(std::wstring_view text);
std::wstring fromUtf8(std::string_view bytes);
// Appends the decoded text to out (reuses its buffer; readers of many fields);
// false when some bytes were malformed (they became U+FFFD).
bool appendFromUtf8(std::wstring& out, std::string_view bytes);

// Wide <-> UTF-16LE bytes (surrogate pairs above U+FFFF). No BOM is added or
// expected; a lone surrogate or an odd trailing byte becomes U+FFFD.
std::string toUtf16le(std::wstring_view text);
// The same appended to `out`.
void appendUtf16le(std::string& out, std::wstring_view text);
std::wstring fromUtf16le(std::string_view bytes);

// ASCII-only helpers for keys and fixed texts.
std::wstring widenAscii(std::string_view ascii);

// The text as a message or a log line shows it: control characters (a
// newline in a folder name) written as escapes ("\\n", "\\t", "\\r",
// "\\x1b"), so that one name never splits or rewrites a line.
std::wstring escapedText(std::wstring_view text);

}  // namespace vsk
