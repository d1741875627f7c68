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
long long cAtoll(std::wstring_view text);
double cAtof(std::wstring_view text);

// Integers at the ends of the int range: a wider sum or a floating value
// (truncated toward zero) held at INT_MIN..INT_MAX; NaN gives 0. For values
// that come from files, where a sum must saturate rather than overflow.
int saturateToInt(long long v);
int truncateToInt(double v);

// Printing. formatFloat with precision -1 writes the shortest text that reads
// back to the same float ("round trip"); otherwise printf "%.Nf".
std::string formatInt(long long v);
std::string formatFloat(float v, int precision = -1);
std::string formatDouble(double v, int precision = -1);
// For fractional values in saved files: the fixed text with `decimals`
// decimals ("%f" for 6) when it reads back (cAtof) to the same bits, else the
// shortest text that does. Exact values keep the text files always had;
// no value loses digits.
std::string formatFixedOrExact(float v, int decimals = 6);
std::string formatFixedOrExact(double v, int decimals = 6);

}  // namespace vsk
