#pragma once
// Numbers in text, always in the C locale (a '.' decimal point, no grouping),
// whatever the user's locale is.
#include <string>
#include <string_view>

namespace vsk {

class LogLimit;

// Why a field of a data file is not the number asked for; kNone when it is.
enum class NumberFault { kNone, kEmpty, kNotANumber, kNotFinite, kOutOfRange };
// The fault in words ("is empty", "is not a number", ...).
const char* describe(NumberFault fault);

// The number reader's rule for a field of a scenario, a saved game or a rules
// file: the whole field must be one decimal number (blanks around it are
// allowed, as a hand-edited file may have them; no other character, no NUL,
// no hexadecimal); a floating value must be finite ("nan", "inf" and 1e999
// are not). An integer beyond long long gives kOutOfRange with `out` held at
// the nearer end, so that a caller may clamp it.
NumberFault readWholeInteger(std::string_view text, long long& out);
NumberFault readWholeInteger(std::wstring_view text, long long& out);
NumberFault readWholeReal(std::string_view text, double& out);
NumberFault readWholeReal(std::wstring_view text, double& out);

// Reads the number fields of one data file, naming the file, the line and the
// field in every message. A field that is no finite number (empty, trailing
// text, NaN, 1e999) ends the load; a number outside its range ends the load
// under kRefuse and is brought to the nearer end with a warning under kClamp
// (an integer beyond long long included). Flags accept 0 and 1 only.
// Line 0 names no line (INI keys, records of binary files).
class NumberReader {
 public:
  enum Policy { kRefuse, kClamp };

  explicit NumberReader(std::string file, int line = 0, LogLimit* limit = nullptr)
      : file_(std::move(file)), line_(line), limit_(limit) {}
  void setLine(int line) { line_ = line; }
  // The warnings (a value clamped) of a file's records pass this limit: a
  // handful a field, then a count (core/log_limit.h).
  void setLogLimit(LogLimit* limit) { limit_ = limit; }
  int line() const { return line_; }
  const std::string& file() const { return file_; }

  long long integer(std::string_view text, std::string_view field, long long lo, long long hi,
                    Policy policy = kRefuse) const;
  long long integer(std::wstring_view text, std::string_view field, long long lo, long long hi,
                    Policy policy = kRefuse) const;
  // An int field over the whole int range.
  int anyInt(std::string_view text, std::string_view field) const;
  int anyInt(std::wstring_view text, std::string_view field) const;
  double real(std::string_view text, std::string_view field, double lo, double hi, Policy policy = kRefuse) const;
  double real(std::wstring_view text, std::string_view field, double lo, double hi, Policy policy = kRefuse) const;
  bool flag(std::string_view text, std::string_view field) const;
  bool flag(std::wstring_view text, std::string_view field) const;

  // "<file> line N: " (or "<file>: " without a line), the start of a message.
  std::wstring where() const;
  // Ends the load with "ERROR: <file> line N: <what>".
  [[noreturn]] void fail(std::wstring_view what) const;
  // Logs "WARNING: <file> line N: <what>", through the log limit when there
  // is one, as a line of that kind (a text of the code).
  void warn(std::wstring_view what, std::string_view kind = "warning") const;

 private:
  std::string file_;
  int line_;
  LogLimit* limit_ = nullptr;
};

// A field's text as a message shows it: at most 40 characters, control
// characters and NUL as \xNN, in double quotes.
std::wstring quotedField(std::wstring_view text);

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
