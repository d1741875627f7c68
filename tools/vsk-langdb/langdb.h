#pragma once
// Reading the text source of the string base: one "key<TAB>text" per line,
// UTF-8; empty lines and lines starting with '#' are skipped. In the text,
// "\n" stands for a line break, "\t" for a tab and "\\" for a backslash.
// Refused: a line without a tab, a key that is empty, longer than 255 bytes
// or holds control characters, a key listed twice, bytes that are not UTF-8,
// a text holding a control character other than a tab (a NUL among them),
// a text longer than 65535 UTF-16 units, and a text whose conversions differ
// from those of its key where the key has conversions of its own
// ("supply_for_%i_units" needs one integer conversion in its text).
#include <string>
#include <string_view>
#include <vector>

#include "core/textbase.h"

namespace vsk::langdb {

// The printf conversions of a format as classes in order: 'i' integer (also
// for a '*' width or precision), 'c' character, 's' string, 'f' floating
// point, 'p' pointer, 'n' count, '?' anything else. "%%" counts for nothing.
std::string conversionSignature(std::wstring_view format);

struct Result {
  std::vector<StringBaseRecord> records;
  std::vector<std::string> errors;  // "<source>:<line>: <what>"
};

Result parseSource(std::string_view source, std::string_view sourceName);

}  // namespace vsk::langdb
