#pragma once
// Numbers in text, always in the C locale (a '.' decimal point, no grouping),
// whatever the user's locale is.
#include <string>
#include <string_view>

namespace vsk {

// Strict parsers: the whole text (surrounding blanks allowed) must be the number.
bool parseInt(std::string_view text, int& out);
bool parseInt64(std::string_view text, long long& out);
bool parseFloat(std::string_view text, float& out);
bool parseDouble(std::string_view text, double& out);

// The C library's lenient rules (atoi/atof/strtol): leading blanks, an optional
// sign, the longest valid prefix; 0 when there is none. Out-of-range integers
// saturate instead of overflowing.
int cAtoi(std::string_view text);
long long cAtoll(std::string_view text);
double cAtof(std::string_view text);
int cAtoi(std::wstring_view text);
double cAtof(std::wstring_view text);

// Printing. formatFloat with precision -1 writes the shortest text that reads
// back to the same float ("round trip"); otherwise printf "%.Nf".
std::string formatInt(long long v);
std::string formatFloat(float v, int precision = -1);
std::string formatDouble(double v, int precision = -1);

}  // namespace vsk
